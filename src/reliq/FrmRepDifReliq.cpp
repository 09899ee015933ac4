/*
 * Builds the "Diferencias Reliquidaciones" report for one payment month. LoadReport reads the
 * accident insurer of the month, then each visible reliquidation row with its employee's AFP,
 * health and severance institutions for that month, and fills the detail grid and its totals line.
 * While loading, AddTotInst groups the difference amounts by institution kind and id into
 * totInst_. Resumen then turns totInst_ and totCol_ into the summary tab, split into employee
 * deductions and employer costs. The report has no print button; CopyText gives the detail, its
 * totals and the summary to the clipboard.
 */
#include "FrmRepDifReliq.h"

#include <QEvent>
#include <QVBoxLayout>

#include "AppState.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// "#,##0;(#,##0)": a negative amount in parentheses.
QString Parentesis(int64_t v) {
  return v < 0 ? QStringLiteral("(") + FmtMontoEntero(static_cast<double>(-v)) + QStringLiteral(")")
               : FmtMontoEntero(static_cast<double>(v));
}
// Column count shared by the detail grid and its totals grid; eventFilter compares the two counts.
constexpr int kColsDifReliq = 18;
// Kinds withheld from the employee (AFP, health, worker severance insurance, 3% retention, CCAF,
// tax). Kinds 3, 7 and 8 (SIS, employer severance insurance, accident insurance) are employer
// costs in the summary.
bool EsDescuento(int tipo) { return tipo == 2 || tipo == 4 || tipo == 5 || tipo == 6 || tipo == 9 || tipo == 10; }
}  // namespace

// Two fixed rows hold the two-line column titles, and the fixed first column holds the employee
// name.
FrmRepDifReliq::FrmRepDifReliq(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmRepDifReliq"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Diferencias Reliquidaciones");
                   d.captionEmpresa = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   d.fixedRows = 2;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  btPrt_->hide();  // the report copies; it has no print
  // The detail and its totals on the first tab, the summary on the second.
  auto* col = qobject_cast<QVBoxLayout*>(layout());
  // The tab strip takes the grid's old place in the layout with stretch 1, so it fills the space
  // the grid had.
  const int at = col->indexOf(grid_);
  col->removeWidget(grid_);
  col->removeWidget(gridTot_);
  SSTab1 = new TabStrip(QStringLiteral("SSTab1"), this);
  col->insertWidget(at, SSTab1, 1);
  QWidget* detalle = SSTab1->AddTab(QStringLiteral("Detalle"));
  auto* dl = new QVBoxLayout(detalle);
  grid_->setParent(detalle);
  gridTot_->setParent(detalle);
  dl->addWidget(grid_, 1);
  dl->addWidget(gridTot_);
  QWidget* resumen = SSTab1->AddTab(QStringLiteral("Resumen"));
  auto* rl = new QVBoxLayout(resumen);
  GridR = new FlexGrid(QStringLiteral("GridR"), resumen);
  rl->addWidget(GridR, 1);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), resumen);
  tx_Info->SetLocked(true);
  tx_Info->SetForeColor(VbRgb(0, 0, 128));
  tx_Info->SetBackColor(VbColors::ButtonFace);
  tx_Info->setMaximumHeight(TwipsToPx(700));
  tx_Info->hide();
  rl->addWidget(tx_Info);
  // Inside its tab the grid gets its size after the window's: the totals
  // follow the grid itself.
  grid_->installEventFilter(this);
  // The starting size is given in twips and converted to pixels.
  resize(TwipsToPx(15255), TwipsToPx(9495));
}

bool FrmRepDifReliq::eventFilter(QObject* o, QEvent* e) {
  // The column counts only match after SetupGrid has given both grids 18 columns, so earlier
  // resizes skip the totals layout.
  if (o == grid_ && e->type() == QEvent::Resize && gridTot_->Cols() == grid_->Cols()) {
    LayoutTot();
    GridFillRows(grid_, 1);
  }
  return FrmReporte::eventFilter(o, e);
}

int ShowFrmRepDifReliq(QWidget* parent) { return AbreReporte<FrmRepDifReliq>(parent); }

// Kinds 5, 9 and 10 have a single fixed entry each, so they get no type name and their Tipo cell
// stays blank.
QString FrmRepDifReliq::NomTipoInst(int tipo) {
  switch (tipo) {
    case 2: return QStringLiteral("AFP");
    case 3: return QStringLiteral("SIS");
    case 4: return QStringLiteral("Salud");
    case 6: return QStringLiteral("Seg. Ces. Trab.");
    case 7: return QStringLiteral("Seg. Ces. Empr.");
    case 8: return QStringLiteral("Seg. Accidente");
    default: return QString();
  }
}

void FrmRepDifReliq::SetupGrid() {
  grid_->SetCols(kColsDifReliq);
  const struct {
    const char *arriba, *abajo;
    int ancho, alinea;
  } cols[kColsDifReliq] = {{"", "Empleado", 2500, 1},
                           {"", "RUT", AnchoRutTwips(grid_), 7},
                           {"", "Desde", 900, 7},
                           {"", "Hasta", 900, 7},
                           {"", "Reliquid.", 1200, 7},
                           {"Difer.", "Impto.", 1100, 7},
                           {"Difer.", "AFP", 1000, 7},
                           {"Difer.", "Salud", 900, 7},
                           {"Difer.", "CCAF", -1, 7},
                           {"Dif. Seg.", "Ces Trab", 900, 7},
                           {"Difer.", "Ret. 3%", 900, 7},
                           {"Saldo", "", 1200, 7},
                           {"Difer.", "SIS", 900, 7},
                           {"Dif. Seg.", "Accidente", 900, 7},
                           {"Dif. Seg.", "Ces Empr", 900, 7},
                           {"", "AFP", 1200, 1},
                           {"", "Salud", 1200, 1},
                           {"", "Seg. Ces.", 1200, 1}};
  for (int c = 0; c < kColsDifReliq; ++c) {
    grid_->SetTextMatrix(0, c, U(cols[c].arriba));
    grid_->SetTextMatrix(1, c, U(cols[c].abajo));
    // A width of -1 (the CCAF column) keeps the grid's default width.
    if (cols[c].ancho >= 0) grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alinea);
  }
  GridStdAlign(grid_, false);
  gridTot_->SetCols(kColsDifReliq);
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("Totales"));

  // The summary grid starts with one fixed title row; Resumen rebuilds its rows on each load.
  GridR->SetCols(4);
  GridR->SetRows(2);
  GridR->SetFixedRows(1);
  GridR->SetFixedCols(1);
  const struct {
    const char* titulo;
    int ancho, alinea;
  } res[4] = {{"Institución", 2500, 1}, {"Tipo", 1400, 9}, {"Cant.", 800, 7}, {"Monto", 1200, 7}};
  for (int c = 0; c < 4; ++c) {
    GridR->SetTextMatrix(0, c, U(res[c].titulo));
    GridR->SetColWidth(c, res[c].ancho);
    GridR->SetColAlignment(c, res[c].alinea);
  }
  GridStdAlign(GridR, false);
  SSTab1->SetTab(0);
}

void FrmRepDifReliq::AddTotInst(uint8_t tipo, int32_t id, const QString& nombre, int64_t monto) {
  // Zero differences are skipped, so an institution appears in the summary only if at least one
  // row has a nonzero amount for it.
  if (monto == 0) return;
  // Linear search on the (kind, id) pair; the first match is added to and its count goes up by
  // one. Otherwise a new entry is appended, so the summary lists institutions in the order they
  // first appear.
  for (TotInstReliq& t : totInst_) {
    if (t.tipo == tipo && t.id == id) {
      t.total += monto;
      ++t.cantidad;
      return;
    }
  }
  totInst_.push_back(TotInstReliq{id, tipo, nombre, 1, monto});
}

// Both running totals are reset first, so repeated searches do not add up.
void FrmRepDifReliq::LoadReport() {
  totInst_.clear();
  for (int64_t& t : totCol_) t = 0;
  // The month key is the year times 100 plus the month.
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  const QVariant emp = QVariant::fromValue<qlonglong>(gIdEmpresa);
  const QVariant mes = QVariant::fromValue<qlonglong>(anoMes);

  // The accident insurer of the month; without one, the public one.
  int32_t idSeguro = 0;
  // Without an AnoMesEmpr row for the month, accident differences go to id 0 under this name.
  QString seguro = QStringLiteral("ISL");
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT am.idEmpresa, am.AnoMes, am.Seguro, m.Mutual FROM AnoMesEmpr as am INNER "
                                         "JOIN Mutual as m ON am.Seguro = m.idMutual WHERE am.idEmpresa=? And am.AnoMes=?"),
                          {emp, mes});
  if (rs) {
    if (!rs->Eof()) {
      idSeguro = FldVal(rs, QStringLiteral("Seguro")).toInt();
      seguro = FldVal(rs, QStringLiteral("Mutual")).toString().trimmed();
    }
    CloseRs(rs);
  }

  QString sql =
      QStringLiteral("SELECT re.idReliq, re.idEmpl, AnoMesInicio, AnoMesTermino, re.Monto, re.Descrip, re.DifImpuesto, "
                     "re.DifAFP, re.DifIsapre, re.DifCCAF, re.DifSegCesEmpl, re.DifSegCesEmpr, re.DifSegAcc, re.DifSISEmpr, "
                     "re.DifRetenc3P, ") +
      SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
      QStringLiteral(", Empleados.Rut, h.idAFP, a.AFP, ie.idIsapre, i.Isapre, h.idAFPSegCes, asce.AFP as AfpSegCes"
                     " FROM ((((((Reliquidacion as re INNER JOIN Empleados ON re.idEmpresa=Empleados.idEmpresa And "
                     "re.idEmpl=Empleados.idEmpl)"
                     " LEFT JOIN Sueldos as s ON re.idEmpresa=s.idEmpresa AND re.idEmpl=s.idEmpl AND re.AnoMes=s.AnoMes)"
                     " LEFT JOIN EmplHist as h ON s.idEmpresa=h.idEmpresa AND s.idEmpl=h.idEmpl AND s.AnoMes=h.AnoMes)"
                     " LEFT JOIN AFP as a ON h.idAFP=a.idAFP)"
                     " LEFT JOIN AFP as asce ON h.idAFPSegCes=asce.idAFP)"
                     " LEFT JOIN IsapreEmp as ie ON s.idEmpresa=ie.idEmpresa AND s.idEmpl=ie.idEmpl AND s.AnoMes=ie.AnoMes)"
                     " LEFT JOIN Isapres as i ON ie.idIsapre=i.idIsapre"
                     " WHERE re.AnoMes=? AND re.idEmpresa=?");
  // Only the employees the user may see, then the chosen cost centre applied to the payslip alias
  // "s".
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += SqlFiltroCCosto(cbCCosto_ ? LstCurItemDataDef(cbCCosto_, -1) : -1, QStringLiteral("s"));
  // Ordering by name, then employee and reliquidation id, keeps several rows of one employee
  // together and stable.
  sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, re.idEmpl, re.idReliq");

  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows());
  int n = 0;
  rs = OpenRsParams(gDbConn, sql, {mes, emp});
  while (rs && !rs->Eof()) {
    auto num = [&](const char* f) { return static_cast<int64_t>(FldVal(rs, QString::fromLatin1(f)).toLongLong()); };
    auto txt = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toString().trimmed(); };
    // DifIsapre includes the CCAF part, so the Salud column shows it without CCAF.
    const int64_t monto = num("Monto"), impto = num("DifImpuesto"), afp = num("DifAFP"), ccaf = num("DifCCAF"),
                  salud = num("DifIsapre") - ccaf, scTrab = num("DifSegCesEmpl"), ret = num("DifRetenc3P"),
                  sis = num("DifSISEmpr"), acc = num("DifSegAcc"), scEmpr = num("DifSegCesEmpr");
    // Example: amount 100000, tax 5000, AFP 10000, DifIsapre 7000 (CCAF 1000), severance 600,
    // retention 1500 gives 100000-5000-10000-7000-600-1500 = 75900. Subtracting DifIsapre whole
    // takes out health and CCAF together.
    const int64_t saldo = monto - impto - afp - num("DifIsapre") - scTrab - ret;
    const int32_t idAfp = static_cast<int32_t>(num("idAFP"));
    const QString nomAfp = txt("AFP");
    // Without its own severance-insurance AFP, the severance amounts go to the employee's pension
    // AFP.
    const int32_t idSC = num("idAFPSegCes") > 0 ? static_cast<int32_t>(num("idAFPSegCes")) : idAfp;
    const QString nomSC = num("idAFPSegCes") > 0 ? txt("AfpSegCes") : nomAfp;
    const int r = grid_->Rows();
    grid_->SetRows(r + 1);
    const int64_t montos[] = {monto, impto, afp, salud, ccaf, scTrab, ret, saldo, sis, acc, scEmpr};
    grid_->SetTextMatrix(r, 0, FmtNombrePropio(txt("Nombre")));
    grid_->SetTextMatrix(r, 1, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    grid_->SetTextMatrix(r, 2, FmtAnoMes(num("AnoMesInicio"), 0));
    grid_->SetTextMatrix(r, 3, FmtAnoMes(num("AnoMesTermino"), 0));
    // The eleven amounts fill columns 4 to 14 in the order of montos and add to the matching
    // totCol_ slot.
    for (int i = 0; i < 11; ++i) {
      grid_->SetTextMatrix(r, 4 + i, FmtMontoEntero(static_cast<double>(montos[i])));
      totCol_[4 + i] += montos[i];
    }
    grid_->SetTextMatrix(r, 15, nomAfp);
    grid_->SetTextMatrix(r, 16, txt("Isapre"));
    grid_->SetTextMatrix(r, 17, nomSC);
    // The note is shown once, at the first row with no AFP name in the month's history.
    if (nomAfp.isEmpty() && tx_Info->isHidden()) {
      tx_Info->SetText(U("Si la AFP aparece en blanco puede ser porque actualmente está pensionado pero cuando recibió "
                         "el bono no lo estaba."));
      tx_Info->show();
    }
    // SIS goes to the same AFP as the pension difference; the health entry uses the CCAF-free
    // amount.
    AddTotInst(2, idAfp, nomAfp, afp);
    AddTotInst(3, idAfp, nomAfp, sis);
    AddTotInst(4, static_cast<int32_t>(num("idIsapre")), txt("Isapre"), salud);
    AddTotInst(6, idSC, nomSC, scTrab);
    AddTotInst(7, idSC, nomSC, scEmpr);
    AddTotInst(8, idSeguro, seguro, acc);
    // Fixed id 0 puts every row's retention, tax and CCAF into one entry per kind.
    AddTotInst(5, 0, U("Retención 3%"), ret);
    AddTotInst(10, 0, QStringLiteral("Impuestos"), impto);
    AddTotInst(9, 0, QStringLiteral("CCAF"), ccaf);
    ++n;
    rs->MoveNext();
  }
  if (rs) CloseRs(rs);
  GridFillRows(grid_, 1);
  grid_->SetRedraw(true);
  GridClearRows(gridTot_, false);
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("Totales"));
  // Only the amount columns 4 to 14 get totals; the name, RUT, month and institution columns stay
  // blank.
  for (int c = 4; c <= 14; ++c) gridTot_->SetTextMatrix(0, c, FmtMontoEntero(static_cast<double>(totCol_[c])));
  Resumen(n);
}

// Layout: Total Haberes (the number of rows and the reliquidated total), a blank row, the
// Descuentos heading and its institutions, Total Descuentos and Total a Pagar, a blank row, the
// Gastos Empresa heading and its institutions, and Total Gastos Empresa.
void FrmRepDifReliq::Resumen(int nFilas) {
  GridR->SetRedraw(false);
  const int R = GridR->FixedRows();
  GridR->SetRows(R);
  // R+5 covers the first rows up to the Descuentos heading and the first deduction line. SetRows
  // is grown again before each later write.
  GridR->SetRows(R + 5);
  auto fila = [&](int r, const QString& inst, const QString& tipo, const QString& cant, const QString& monto) {
    GridR->SetTextMatrix(r, 0, inst);
    GridR->SetTextMatrix(r, 1, tipo);
    GridR->SetTextMatrix(r, 2, cant);
    GridR->SetTextMatrix(r, 3, monto);
  };
  fila(R, QStringLiteral("Total Haberes"), QString(), QString::number(nFilas), gridTot_->TextMatrix(0, 4));
  fila(R + 2, QStringLiteral("Descuentos"), QString(), QString(), QString());
  int r = R + 3;
  int64_t descuentos = 0, gastos = 0;
  for (const TotInstReliq& t : totInst_) {
    if (!EsDescuento(t.tipo)) continue;
    GridR->SetRows(r + 2);
    // Deductions are shown negated, so a total of 10000 gives Parentesis(-10000), which shows
    // 10000 in parentheses.
    fila(r, t.nombre, NomTipoInst(t.tipo), QString::number(t.cantidad), Parentesis(-t.total));
    descuentos += t.total;
    ++r;
  }
  GridR->SetRows(r + 4);
  fila(r, QStringLiteral("Total Descuentos"), QString(), QString(), Parentesis(-descuentos));
  fila(r + 1, QStringLiteral("Total a Pagar"), QString(), QString(),
       FmtMontoEntero(static_cast<double>(totCol_[4] - descuentos)));
  GridSetBackColor(GridR, r, -1, 0);
  GridSetBackColor(GridR, r + 1, -1, 0);
  fila(r + 3, QStringLiteral("Gastos Empresa"), QString(), QString(), QString());
  // Skips past the two total rows, the blank row and the Gastos Empresa heading.
  r += 4;
  for (const TotInstReliq& t : totInst_) {
    if (EsDescuento(t.tipo)) continue;
    GridR->SetRows(r + 2);
    fila(r, t.nombre, NomTipoInst(t.tipo), QString::number(t.cantidad), FmtMontoEntero(static_cast<double>(t.total)));
    gastos += t.total;
    ++r;
  }
  GridR->SetRows(r + 1);
  fila(r, QStringLiteral("Total Gastos Empresa"), QString(), QString(), FmtMontoEntero(static_cast<double>(gastos)));
  GridSetBackColor(GridR, r, -1, 0);
  GridFillRows(GridR, 1);
  GridR->SetRedraw(true);
}

// The heading gives the caption, the month and year, and the cost centre as shown in the combo
// boxes. Two blank lines separate the summary from the detail and its totals.
QString FrmRepDifReliq::CopyText() const {
  const QString titulo = def_.caption + kCrLf + QStringLiteral("Mes\t") + cbMes_->Text() + QLatin1Char(' ') +
                         cbAno_->Text() + kCrLf + QStringLiteral("C. Costo\t") + cbCCosto_->Text();
  return GridClipText(grid_, titulo, false, -1, false, false) + GridClipText(gridTot_, QString(), false, -1, false, false) +
         kCrLf + kCrLf + GridClipText(GridR, QStringLiteral("Resumen"), false, -1, false, false);
}
