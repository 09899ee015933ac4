/*
 * One window class serves two reports, chosen by desctos_: bonuses, which read the Bonos rows
 * together with the typed BonosAdm rows joined to TiposBono, and miscellaneous deductions, which
 * read Descuentos. SetupGrid lays out the columns of the chosen kind and fills the employee combo.
 * Year, month and cost centre come from the FrmReporte frame, and a month below 1 means the whole
 * year. LoadRepBonos builds the SQL through Sql and writes one grid row per record. When the list
 * is ordered by employee or by description it also writes a subtotal row per group, and it ends
 * with a totals row. Changing the employee or the order only resets the shown state, and a new
 * search is needed.
 */
#include "FrmRepBonos.h"

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "ClsCombo.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtGridSrc.h"
#include "Rut.h"
#include "SisListas.h"
#include "ValoresMes.h"

namespace {

// Column of the month number. It has zero width except in yearly searches, where it tells the
// months apart.
constexpr int kColMes = 2;

// Classes of a bonus by how it is taxed and enters the contributions.
QString NomImponTrib(long c) {
  // Codes 1 to 4 index this table. Index 0 is never returned, and any other code gives an empty
  // text.
  static const char* const k[] = {"", "Trib. e Imp.", "No Trib. ni Imp.", "Trib. y no Imp.", "Imp. y no Trib."};
  return c >= 1 && c <= 4 ? QString::fromUtf8(k[c]) : QString();
}

QString NoSi(long v) { return v != 0 ? QStringLiteral("Si") : QStringLiteral("No"); }

// A proportionality code out of the known ones (below 0 or above 99) reads
// as 1, as the bonus windows take it.
QString TxtProporcRep(long v) {
  // For example -3 and 150 both print as code 1. Codes 0 to 2 use the TxtNoSiSinVac texts, and 3
  // to 99 print as their number.
  if (v < 0 || v > 99) v = 1;
  return v <= 2 ? TxtNoSiSinVac[static_cast<size_t>(v)] : QString::number(v);
}

// Units 0 to 4 take their TxtTipoValor text, and any other unit shows empty.
QString TxtTipoValorRep(long tv) { return tv >= 0 && tv <= 4 ? TxtTipoValor[static_cast<size_t>(tv)] : QString(); }

ReporteDef DefRep(bool desctos) {
  ReporteDef d;
  d.caption = desctos ? QStringLiteral("Reporte de Descuentos Varios") : QStringLiteral("Reporte de Bonos");
  d.captionEmpresa = false;
  d.mesTodos = true;
  d.colClave = -1;  // every row: one without a description is a bonus too
  d.ctrlC = CtrlCopia::P;
  return d;
}

}  // namespace

// Without a flag the window is the bonus report.
FrmRepBonos::FrmRepBonos(QWidget* parent) : FrmRepBonos(false, parent) {}

// The flag picks both the object name and the caption, so one class opens as either window.
FrmRepBonos::FrmRepBonos(bool desctos, QWidget* parent)
    : FrmReporte(desctos ? QStringLiteral("FrmRepDesctos") : QStringLiteral("FrmRepBonos"), DefRep(desctos), parent),
      desctos_(desctos),
      empl_(std::make_unique<ClsCombo>()) {
  gridTot_->hide();  // the totals are rows of the grid
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("Empleado:"), this));
  cb_Empl = new ComboBox(QStringLiteral("cb_Empl"), this);
  cb_Empl->setMinimumWidth(TwipsToPx(3000));
  AddSelector(cb_Empl);
  cb_Order = new ComboBox(QStringLiteral("cb_Order"), this);
  AddSelector(cb_Order);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  AddSelector(La_nRec);
  empl_->SetControl(cb_Empl);
  // The first order item has an empty caption and data 0, meaning no grouping. Item 1 groups by
  // employee and item 2 by description.
  LstAddItem(cb_Order, QString(), 0, true);
  LstAddItem(cb_Order, QStringLiteral("Nombre"), 1);
  LstAddItem(cb_Order, desctos_ ? QStringLiteral("Descto") : QStringLiteral("Bono"), 2);
  // A new period can change who is on the roll, so the employee list is rebuilt.
  for (ComboBox* cb : {cbAno_, cbMes_})
    connect(cb, &ComboBox::Click, this, [this] { FillCbEmpl(); });
  // A new employee or order invalidates what the grid shows until the next search.
  for (ComboBox* cb : {cb_Empl, cb_Order})
    connect(cb, &ComboBox::Click, this, [this] { SetEstado(false); });
  resize(TwipsToPx(15500), TwipsToPx(7950));
}

FrmRepBonos::~FrmRepBonos() = default;

int ShowFrmRepBonos(QWidget* parent) { return AbreReporteEmpresa<FrmRepBonos>(parent); }
int ShowFrmRepDesctos(QWidget* parent) { return AbreReporteEmpresa<FrmRepDesctos>(parent); }

void FrmRepBonos::SetupGrid() {
  struct Col {
    const char* titulo;
    int ancho, alin;
  };
  // Column 2 is the hidden month column, and the last column, also zero width, holds idEmpl for
  // each row. The counts set at 533 have to stay equal to the lengths of these two arrays.
  static const Col bonos[] = {
      {"Empleado", 2900, GridAlign::Left},     {"Rut", -1, GridAlign::Right},
      {"", 0, GridAlign::TextoNumero},         {"Sindicaliz.", 800, GridAlign::Center},
      {"Descripción", 4000, GridAlign::Left},  {"Tipo", 500, GridAlign::Center},
      {"Monto", 1200, GridAlign::Right},       {"Tipo bono", 1300, GridAlign::Center},
      {"Sem corrid.", 850, GridAlign::Center}, {"Gratific.", 850, GridAlign::Center},
      {"Val. Hora", 850, GridAlign::Center},   {"Proporc.", 850, GridAlign::Center},
      {"", 0, GridAlign::TextoNumero}};
  static const Col desc[] = {{"Empleado", 2900, GridAlign::Left}, {"Rut", -1, GridAlign::Right},
                             {"", 0, GridAlign::TextoNumero},     {"Descripción", 4000, GridAlign::Left},
                             {"Tipo", 500, GridAlign::Center},    {"Monto", 1200, GridAlign::Right},
                             {"", 0, GridAlign::TextoNumero}};
  const Col* cols = desctos_ ? desc : bonos;
  const int n = desctos_ ? 7 : 13;
  grid_->SetCols(n);
  GridStdAlign(GridRef(grid_), false);
  for (int c = 0; c < n; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho < 0 ? AnchoRutTwips(grid_) : cols[c].ancho);  // -1: the RUTs
    grid_->SetColAlignment(c, cols[c].alin);
  }
  // The employee list follows the period chosen when the window opens.
  FillCbEmpl();
  EnabBotones(false);
}

void FrmRepBonos::EnabBotones(bool shown) {
  // Choosing an employee or an order needs privilege 16; without it they stay
  // on their current choice.
  const bool priv = ChkPrivUsuario(PrivIngRemun);
  cb_Empl->setEnabled(priv);
  cb_Order->setEnabled(priv);
  SetEstado(shown);
}

void FrmRepBonos::FillCbEmpl() {
  if (cbMes_->ListCount() == 0 || cbAno_->ListCount() == 0) return;
  // The item data of the current choice is kept so it can be selected again after the refill.
  const QString antes = empl_->ListIndex() >= 0 ? empl_->ItemData() : QString();
  const long ano = LstCurItemDataDef(cbAno_, -1);
  const long mes = LstCurItemDataDef(cbMes_, -1);
  // Same rule as the search: with no month the year alone is the period, and the employee list
  // covers the whole year.
  const long periodo = mes <= 0 ? ano : ano * 100 + mes;
  // Without a cost-centre combo, -1 is passed.
  const long idCC = cbCCosto_ ? LstCurItemDataDef(cbCCosto_, -1) : -1;
  empl_->Clear();
  empl_->AddItem(QStringLiteral("(todos)"), QStringLiteral("0"));
  FillClsCbEmplSel(*empl_, false, false, !gVerRolPrivado, 0, idCC, periodo, true, QString(), false);
  // The employee chosen before, when he is still in the list; else "(todos)",
  // so that a search never runs on an employee the list no longer offers.
  if (antes.toLong() <= 0 || empl_->SelItem(antes) < 0) empl_->SetListIndex(0);
}

QString FrmRepBonos::Sql(long periodo, bool anual, int orden, long idCCosto, long idEmpl) const {
  const QString nombre = SqlNombreEmpl(true, QStringLiteral("Empleados"), false);
  // The Ord column is the grouping key of LoadRepBonos: the RUT for order 1, the description for
  // order 2, and NULL otherwise.
  const auto ord = [orden](const QString& descrip) {
    return orden == 1 ? QStringLiteral(", Empleados.Rut as Ord")
                      : orden == 2 ? QStringLiteral(", ") + descrip + QStringLiteral(" as Ord")
                                   : QStringLiteral(", NULL as Ord");
  };
  // Sueldos is a LEFT JOIN, so a bonus or deduction is still listed when the employee has no
  // Sueldos row that month. The cost-centre filter is applied to that table's alias.
  QString cond = QStringLiteral(" INNER JOIN Empleados ON b.idEmpresa=Empleados.idEmpresa And b.idEmpl=Empleados.idEmpl)"
                                " LEFT JOIN Sueldos as s ON b.idEmpresa=s.idEmpresa AND b.idEmpl=s.idEmpl AND "
                                "b.AnoMes=s.AnoMes WHERE b.idEmpresa=") +
                 StrNum(gIdEmpresa);
  // A yearly search covers months 1 to 12. Year Y gives AnoMes BETWEEN Y*100+1 AND Y*100+12.
  if (anual)
    cond += QStringLiteral(" And ( b.AnoMes BETWEEN ") + StrNum(periodo * 100 + 1) + QStringLiteral(" And ") +
            StrNum(periodo * 100 + 12) + QStringLiteral(")");
  else
    cond += QStringLiteral(" And b.AnoMes=") + StrNum(periodo);
  cond += SqlFiltroCCosto(idCCosto, QStringLiteral("s"));
  if (idEmpl != 0) cond += QStringLiteral(" AND Empleados.IdEmpl = ") + StrNum(idEmpl);
  cond += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});

  // Deductions sort by employee only for order 1. Orders 0 and 2 both sort by description.
  if (desctos_) {
    return QStringLiteral("SELECT b.idDescuento, Empleados.idEmpl, Empleados.Rut, b.AnoMes, b.Descrip, b.TipoValor, "
                          "b.Monto, b.Valor, ") +
           nombre + ord(QStringLiteral("b.Descrip")) + QStringLiteral(" FROM (Descuentos as b") + cond +
           (orden == 1 ? QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, b.idEmpl, Empleados.Rut, b.AnoMes, "
                                        "b.Descrip, b.idDescuento")
                       : QStringLiteral(" ORDER BY b.Descrip, b.idDescuento, ApPaterno, Nombres, ApMaterno, b.idEmpl, "
                                        "Empleados.Rut, b.AnoMes"));
  }
  // Both kinds of bonus, every row of each (UNION ALL: two equal bonuses are
  // two bonuses).
  return QStringLiteral("SELECT b.idBono as idBono, Empleados.idEmpl as idEmpl, Empleados.Rut as Rut, b.AnoMes as "
                        "AnoMes, b.Descrip as Descrip, b.TipoValor, b.Monto, b.Valor, ") +
         nombre +
         QStringLiteral(", b.Imponible, Empleados.FDesdeSindic, b.SemCorrida, b.Gratif, b.HExtra, b.Proporc, "
                        "b.bInverso") +
         ord(QStringLiteral("b.Descrip")) + QStringLiteral(" FROM (Bonos as b") + cond +
         QStringLiteral(" UNION ALL SELECT b.idBonoAdm as idBono, Empleados.idEmpl as idEmpl, Empleados.Rut as Rut, "
                        "b.AnoMes as AnoMes, tb.Descrip as Descrip, b.TipoValor, b.Monto, b.Valor, ") +
         nombre +
         QStringLiteral(", tb.ImponTrib as Imponible, Empleados.FDesdeSindic, tb.SemCorrida, tb.Gratif, tb.HExtra, "
                        "tb.Proporc, 0 as bInverso") +
         ord(QStringLiteral("tb.Descrip")) +
         QStringLiteral(" FROM ((BonosAdm as b INNER JOIN TiposBono as tb ON b.idEmpresa=tb.idEmpresa And "
                        "b.idTBono=tb.idTBono)") +
         cond +
         (orden == 1 ? QStringLiteral(" ORDER BY Nombre, idEmpl, Rut, AnoMes, Descrip, idBono")
                     : QStringLiteral(" ORDER BY Descrip, idBono, Nombre, idEmpl, Rut, AnoMes"));
}

void FrmRepBonos::LoadRepBonos() {
  const long ano = LstCurItemDataDef(cbAno_, -1);
  const long mes = LstCurItemDataDef(cbMes_, -1);
  const bool priv = ChkPrivUsuario(PrivIngRemun);
  // Without privilege 16 the order is forced to 0 and, further down, the employee to 0. The search
  // then lists everyone ungrouped, whatever the disabled combos show.
  const int orden = priv ? static_cast<int>(LstCurItemDataDef(cb_Order, -1)) : 0;
  const bool anual = mes < 1;
  const long periodo = anual ? ano : ano * 100 + mes;
  // Set before the period check, so the month column matches the period even when the search stops
  // there.
  grid_->SetColWidth(kColMes, anual ? 500 : 0);
  grid_->SetTextMatrix(0, kColMes, anual ? QStringLiteral("Mes") : QString());
  // Deductions need the company's parameters of the period.
  if (desctos_ && !ChkAnoMesEmpr(periodo)) {
    // Marks the search as giving no result and leaves the grid rows untouched.
    sinResultado_ = true;
    return;
  }
  const long idCC = LstCurItemDataDef(cbCCosto_, -1);
  const long idEmpl = priv ? empl_->ItemData().toLong() : 0;

  // Columns of the description, unit, amount and name of each window.
  const int cDesc = desctos_ ? 3 : 4;
  const int cTipo = cDesc + 1, cMonto = cDesc + 2;
  // The last column holds idEmpl in both layouts.
  const int cId = grid_->Cols() - 1;

  grid_->SetRedraw(false);
  // Starts from a single blank data row, so rows from an earlier search do not remain.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < grid_->Cols(); ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int r = grid_->FixedRows();
  RsPtr rs = OpenRs(gDbConn, Sql(periodo, anual, orden, idCC, idEmpl));
  QString grupo;
  bool abierto = false;
  double sumGrupo = 0, total = 0;
  bool grupoNoSum = false, totalNoSum = false;
  int nRec = 0;
  // Adds rows once fewer than three are left past r. With 10 rows and r at 8, the check 8 > 7
  // holds and the grid grows to 16 rows.
  const auto crece = [&](int extra) {
    if (r > grid_->Rows() - 3) grid_->SetRows(r + extra);
  };
  // When grouped by employee, the subtotal repeats the previous row's name and RUT. If any item of
  // the group was not summable, the subtotal shows "no calculado" and the grand total is marked
  // the same way. Otherwise the group's sum is added to the total.
  const auto subTotal = [&] {
    crece(8);
    if (orden == 1) {
      grid_->SetTextMatrix(r, 0, grid_->TextMatrix(r - 1, 0));
      grid_->SetTextMatrix(r, 1, grid_->TextMatrix(r - 1, 1));
    }
    grid_->SetTextMatrix(r, cDesc, QStringLiteral("Sub Total"));
    grid_->SetTextMatrix(r, cTipo, QStringLiteral(" $ "));
    if (grupoNoSum) {
      grid_->SetTextMatrix(r, cMonto, QStringLiteral("no calculado"));
      totalNoSum = true;
    } else {
      grid_->SetTextMatrix(r, cMonto, Fmt0(sumGrupo));
      total += sumGrupo;
    }
    GridSetBackColor(GridRef(grid_), r, -1, 0);
    ++r;
  };
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const auto fld = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)); };
      const QString clave = fld("Ord").toString();
      if (orden == 1 || orden == 2) {
        // A new key first closes the previous group, so its subtotal lands directly below that
        // group's last item.
        if (abierto && clave != grupo) subTotal();
        if (!abierto || clave != grupo) {
          abierto = true;
          grupo = clave;
          sumGrupo = 0;
          grupoNoSum = false;
        }
      }
      crece(8);
      grid_->SetTextMatrix(r, 0, FmtNombrePropio(fld("Nombre").toString()));
      if (anual) grid_->SetTextMatrix(r, kColMes, QString::number(fld("AnoMes").toLongLong() % 100));
      grid_->SetTextMatrix(r, 1, FmtRut(fld("Rut").toDouble()));
      grid_->SetTextMatrix(r, cId, fld("idEmpl").toString());
      if (!desctos_) grid_->SetTextMatrix(r, 3, fld("FDesdeSindic").toDouble() > 0 ? QStringLiteral("Si") : QStringLiteral("No"));
      QString descrip = fld("Descrip").toString();
      const long tv = fld("TipoValor").toLongLong();
      const double monto = fld("Monto").toDouble();
      const double valor = fld("Valor").toDouble();
      // A Valor of 0 or less means no peso amount was worked out. Only unit 2 is then added to the
      // sums. Any other unit shows the raw amount with two decimals and marks the group as not
      // summable. Unit 4 is multiplied by 100 first, so 0.125 shows as 12.50.
      if (valor <= 0) {
        grid_->SetTextMatrix(r, cTipo, TxtTipoValorRep(tv));
        if (tv == 2) {
          grid_->SetTextMatrix(r, cMonto, Fmt0(monto));
          sumGrupo += monto;
          // Ungrouped lists add to the total directly, because they have no subtotal rows to feed
          // it.
          if (orden == 0) total += monto;
        } else {
          grid_->SetTextMatrix(r, cMonto, FmtMontoPayroll(tv == 4 ? monto * 100 : monto, 2));
          grupoNoSum = true;
        }
      } else {
        // Worked out in pesos by the payroll: summed whatever the unit.
        grid_->SetTextMatrix(r, cTipo, QStringLiteral(" $ "));
        grid_->SetTextMatrix(r, cMonto, Fmt0(valor));
        sumGrupo += valor;
        if (orden == 0) total += valor;
      }
      if (!desctos_) {
        grid_->SetTextMatrix(r, 7, NomImponTrib(fld("Imponible").toLongLong()));
        grid_->SetTextMatrix(r, 8, NoSi(fld("SemCorrida").toLongLong()));
        grid_->SetTextMatrix(r, 9, NoSi(fld("Gratif").toLongLong()));
        grid_->SetTextMatrix(r, 10, NoSi(fld("HExtra").toLongLong()));
        grid_->SetTextMatrix(r, 11, TxtProporcRep(fld("Proporc").toLongLong()));
        // Bonos rows flagged bInverso get " (ajuste)" appended to their description.
        if (fld("bInverso").toLongLong() != 0) descrip += QStringLiteral(" (ajuste)");
      }
      grid_->SetTextMatrix(r, cDesc, descrip);
      ++r;
      ++nRec;
    }
    CloseRs(rs);
  }
  if (nRec > 0) {
    // The last group is closed here because the loop only closes a group when the key changes.
    if (orden == 1 || orden == 2) subTotal();
    // The shown count includes subtotal rows as well as items. For example, 5 items in 2 groups
    // show 7.
    const int nFilas = r - grid_->FixedRows();
    crece(3);
    grid_->SetTextMatrix(r, cDesc, QStringLiteral("Total"));
    grid_->SetTextMatrix(r, cTipo, QStringLiteral(" $ "));
    grid_->SetTextMatrix(r, cMonto, totalNoSum ? QStringLiteral("no calculado") : Fmt0(total));
    GridSetBackColor(GridRef(grid_), r, -1, 0);
    La_nRec->setText(Fmt0(nFilas) + QLatin1Char(' '));
  } else {
    La_nRec->setText(QStringLiteral("0 "));
  }
  GridFillRows(GridRef(grid_), desctos_ ? 5 : 2);
  // Bonus lists scroll back to the first data row.
  if (!desctos_ && grid_->Rows() > grid_->FixedRows()) grid_->SetTopRow(grid_->FixedRows());
  grid_->SetRedraw(true);
}

void FrmRepBonos::AjustaPrt(ClsPrtFlxGrid& prt) {
  // The subtotal and total rows print as rows of the grid.
  prt.Total({QString()});
  prt.NTotLines = 0;
}
