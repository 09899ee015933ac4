/*
 * Lists, one row per employee, the gratification paid in a year against the prorated yearly cap.
 * The constructor hides the frame's year, month, search and print controls and puts its own year
 * box and "Buscar" button in their place. BtCalcClick checks the year before calling the frame's
 * Buscar. Cargar runs LoadReport, which first refuses any month in range that lacks a UTM, then
 * reads one grouped row per employee and computes the restated amount, the cap for the months
 * counted and their difference, and then fills the grid rows.
 */
#include "FrmDiferGratif.h"

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "PrtGridSrc.h"
#include "Rut.h"
#include "ValoresMes.h"

namespace {

// Nine columns; the last one, width 0 in SetupGrid, holds the hidden idEmpl of each row.
constexpr int kColsDiferGratif = 9;
constexpr int kColIdDiferGratif = 8;

}  // namespace

FrmDiferGratif::FrmDiferGratif(QWidget* parent, const QDate& hoy)
    : FrmReporte(QStringLiteral("FrmDiferGratif"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Diferencias de Gratificaciones");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   d.fixedCols = 1;
                   d.buscaAlAbrir = false;
                   return d;
                 }(),
                 parent) {
  gridTot_->hide();  // no totals
  // A year typed in a box of its own, searched with "Buscar"; no print.
  for (QWidget* w : {static_cast<QWidget*>(cbAno_), static_cast<QWidget*>(cbMes_),
                     static_cast<QWidget*>(btBuscar_), static_cast<QWidget*>(btPrt_)})
    w->hide();
  // The labels of the hidden year and month combos are hidden only when found by name.
  for (const char* l : {"Label1_0", "Label1_1"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(l))) w->hide();
  AddSelector(new Label(QStringLiteral("Label1"), QStringLiteral("Año:"), this));
  tx_Ano = new TextBox(QStringLiteral("tx_Ano"), this);
  tx_Ano->SetMaxLength(4);
  tx_Ano->SetKeyFilter(KeyFiltEntero);
  tx_Ano->setMaximumWidth(TwipsToPx(800));
  AddSelector(tx_Ano);
  bt_Calc = new CommandButton(QStringLiteral("bt_Calc"), QStringLiteral("Buscar"), this);
  bt_Calc->setAutoDefault(false);
  AddSelector(bt_Calc);
  // The year proposed is the one before until March: a hoy in March 2024 gives 2023, one in April
  // gives 2024.
  tx_Ano->SetText(StrNum(hoy.month() < 4 ? hoy.year() - 1 : hoy.year()));
  connect(bt_Calc, &QPushButton::clicked, this, [this] { BtCalcClick(); });
  resize(TwipsToPx(10740), TwipsToPx(7290));
}

int ShowFrmDiferGratif(QWidget* parent) { return AbreReporte<FrmDiferGratif>(parent); }

// Row 0 takes the titles; widths are in twips, and the RUT width comes from AnchoRutTwips for this
// grid.
void FrmDiferGratif::SetupGrid() {
  grid_->SetCols(kColsDiferGratif);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsDiferGratif] = {{"Empleado", 3200, GridAlign::Left},
                              {"RUT", AnchoRutTwips(grid_), GridAlign::Right},
                              {"Pagado", 1000, GridAlign::Right},
                              {"Actualizado", 1000, GridAlign::Right},
                              {"Período", 1000, GridAlign::Right},
                              {"Diferencia", 900, GridAlign::Right},
                              {"Meses", 700, GridAlign::Right},
                              {"Ult. Mes", 900, GridAlign::Right},
                              {"", 0, GridAlign::Right}};
  for (int c = 0; c < kColsDiferGratif; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

void FrmDiferGratif::Cargar() {
  LoadReport();
  GridFillRows(GridRef(grid_), 1);
}

void FrmDiferGratif::BtCalcClick() {
  const long ano = tx_Ano->Text().trimmed().toLong();
  // The lowest year accepted is the year part of the company's MinAnoMes, for instance 2018 for
  // 201803; text that does not parse gives 0 and is refused.
  if (ano < gEmprRangoAnoMes.MinAnoMes / 100 || ano > 9999) {
    MsgAviso(QStringLiteral("Año inválido."), MsgStyle::Exclamation);
    return;
  }
  Buscar();
}

bool FrmDiferGratif::LoadReport() {
  const long ano = tx_Ano->Text().trimmed().toLong();
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("e"), false);
  // The rows the user may see: the open company, the private roll only with
  // that right, the payslips of the user's cost centres.
  QString filtro = QStringLiteral(" WHERE r.idEmpresa = ") + StrNum(gIdEmpresa) +
                   QStringLiteral(" and (r.AnoMes between ") + StrNum(ano * 100 + 1) + QStringLiteral(" and ") +
                   StrNum(ano * 100 + 12) + QStringLiteral(") and r.SueldoBase > 0");
  // Appended after the year and base-salary conditions so the visibility rules narrow the same
  // rows the sums use.
  filtro += SqlEmplVisibles({.empl = QStringLiteral("e"), .ccosto = QStringLiteral("r")});
  const QString desde = QStringLiteral(
      " FROM (Resumen as r INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa and r.idEmpl = e.idEmpl)"
      " INNER JOIN UF ON r.AnoMes=UF.AnoMes");

  // One blank data row is left in place, so a search that stops early or finds nothing still shows
  // an empty row and not stale data.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kColsDiferGratif; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  // A month counted without its UTM cannot be restated: stop before dividing by it.
  RsPtr rsUtm = OpenRs(gDbConn, QStringLiteral("SELECT Min(r.AnoMes) as M") + desde + filtro +
                                    QStringLiteral(" and (UF.ValorUTM IS NULL OR UF.ValorUTM <= 0)"));
  if (!rsUtm) return false;
  // A value above zero is the first month, among the rows the filter keeps, whose UTM is missing
  // or not positive; the grouped query divides by that value.
  const long sinUtm = rsUtm->Eof() ? 0 : FldVal(rsUtm, QStringLiteral("M")).toLongLong();
  CloseRs(rsUtm);
  if (sinUtm > 0) {
    MsgAviso(QStringLiteral("Falta la UTM de ") + FmtAnoMes(sinUtm, 0), MsgStyle::Exclamation);
    return false;
  }

  // Employees whose gratification sums to zero are left out, and rows come ordered by name, then
  // RUT and idEmpl.
  const QString sql = QStringLiteral("SELECT e.Rut, ") + nombre +
                      QStringLiteral(" as Nombre, e.idEmpl, Sum(r.Gratif) as Gratif, Sum(r.Gratif/ UF.ValorUTM) as "
                                     "GratifU, Count(*) as N, Max(r.AnoMes) as xAnoMes") +
                      desde + filtro + QStringLiteral(" GROUP BY e.Rut, e.idEmpl, ") + nombre +
                      QStringLiteral(" HAVING Sum(r.Gratif) > 0") + QStringLiteral(" ORDER BY ") + nombre +
                      QStringLiteral(", e.Rut, e.idEmpl");
  RsPtr rs = OpenRs(gDbConn, sql);
  if (!rs) return false;
  long ultMes = -1;
  int32_t utm = 0, tope = 0;
  int fila = grid_->FixedRows();
  bool completo = true;
  for (; !rs->Eof(); rs->MoveNext()) {
    const long xAnoMes = FldVal(rs, QStringLiteral("xAnoMes")).toLongLong();
    // The UTM and cap are looked up again only when the last month changes from the previous row.
    if (xAnoMes != ultMes) {
      ultMes = xAnoMes;
      const double u = ValorUTMMes(static_cast<int32_t>(xAnoMes), 0);
      // A missing value stops the whole loop and LoadReport returns false; rows already written
      // stay in the grid.
      if (u <= 0) {  // no row, or a row without its value
        MsgAviso(QStringLiteral("Falta la UTM de ") + FmtAnoMes(xAnoMes, 0), MsgStyle::Exclamation);
        completo = false;
        break;
      }
      utm = APesos(u);
      const int32_t imm = ValorIMMMes(static_cast<int32_t>(xAnoMes), 0, false);
      if (imm <= 0) {
        MsgAviso(QStringLiteral("Falta el IMM de ") + FmtAnoMes(xAnoMes, 0), MsgStyle::Exclamation);
        completo = false;
        break;
      }
      // The yearly cap is 4.75 times the month's IMM: an IMM of 500000 gives 2375000.
      tope = APesos(4.75 * imm);
    }
    if (fila >= grid_->Rows()) grid_->SetRows(fila + 5);
    const double gratif = FldVal(rs, QStringLiteral("Gratif")).toDouble();
    const double gratifU = FldVal(rs, QStringLiteral("GratifU")).toDouble();
    const long n = FldVal(rs, QStringLiteral("N")).toLongLong();
    // Each month was divided by its own UTM, so 100000 paid at a UTM of 50000 counts 2 UTM, and at
    // a last-month UTM of 60000 it becomes 120000.
    const int32_t actualizado = APesos(utm * gratifU);
    // The cap is prorated by months counted: 2375000 / 12 * 6 gives 1187500.
    const int32_t periodo = APesos(static_cast<double>(tope) / 12.0 * n);
    grid_->SetTextMatrix(fila, 0, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    grid_->SetTextMatrix(fila, 1, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    grid_->SetTextMatrix(fila, kColIdDiferGratif, FldVal(rs, QStringLiteral("idEmpl")).toString());
    grid_->SetTextMatrix(fila, 6, StrNum(n));
    grid_->SetTextMatrix(fila, 7, FmtAnoMes(xAnoMes, 0));
    grid_->SetTextMatrix(fila, 2, FmtMontoPayroll(gratif, 0));
    grid_->SetTextMatrix(fila, 3, FmtMontoPayroll(actualizado, 0));
    grid_->SetTextMatrix(fila, 4, FmtMontoPayroll(periodo, 0));
    // The difference is the cap minus the restated amount, so a positive value means the employee
    // was paid below the cap.
    grid_->SetTextMatrix(fila, 5, FmtMontoPayroll(static_cast<double>(periodo) - actualizado, 0));
    ++fila;
  }
  CloseRs(rs);
  if (fila > grid_->FixedRows()) grid_->SetRows(fila);
  return completo;
}

// The only heading line of the copy is the year as typed in the box.
QStringList FrmDiferGratif::LineasCopia() const { return {QStringLiteral("Año\t") + tx_Ano->Text()}; }
