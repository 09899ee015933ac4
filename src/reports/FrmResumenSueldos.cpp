/*
 * Shows one employee's stored pay for one calendar year, one grid row per month, with a totals
 * row. The constructor hides the frame's month list and adds the employee list, the "Vigentes"
 * check and a locked RUT box. SetupGrid picks the default year, fills the employees and lays out
 * three heading rows plus twelve month rows. LoadResSueldosAno reads the employee's Resumen rows
 * for that year into the month rows and sums the amount columns into gridTot_. The ocupado_ flag
 * makes the Click handlers ignore list fills done by code, and cambioAno_/cambioActivos_ mark the
 * employee list as stale until the next search.
 */
#include "FrmResumenSueldos.h"

#include <algorithm>

#include "AppState.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KovEnv.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "PrtGridSrc.h"
#include "Rut.h"

namespace {

const QString kCaptionResumen = QStringLiteral("Remuneraciones  mensuales");
// January is grid row 3 because rows 0 to 2 hold the three-line headings (fixedRows = 3), so month
// m lands on row 3 + m - 1; for example, December is row 14.
constexpr int kColsResumen = 11, kFilaEneResumen = 3;

struct ColDefResumen {
  const char *h0, *h1, *h2;
  int width;
};
// Each column has three heading lines and a width in twips. Column 0 is the month name, columns 1
// to 9 are the amounts and column 10 is the days worked.
const ColDefResumen kColDefsResumen[kColsResumen] = {
    {"Mes", "", "", 900},
    {"Sueldo", "Base", "", 1100},
    {"Otros", "Tributables", "", 1000},
    {"Renta", "Total", "", 1100},
    {"Imponible", "Previsional", "", 1000},
    {"Cotización", "Previsional", "", 950},
    {"Renta Afecta", "al Impuesto", "Unico", 1100},
    {"Impuesto", "Unico", "Retenido", 900},
    {"Renta", "Total", "Exenta", 1000},
    {"Renta", "Total No", "Gravada", 900},
    {"Días", "Trab.", "", 500},
};

}  // namespace

FrmResumenSueldos::FrmResumenSueldos(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmResumenSueldos"),
                 [] {
                   ReporteDef d;
                   d.caption = kCaptionResumen;
                   d.conCCosto = false;
                   d.colClave = 0;
                   d.ctrlC = CtrlCopia::P;
                   d.fixedRows = 3;
                   return d;
                 }(),
                 parent) {
  // A year report: no month list.
  cbMes_->hide();
  // The label of the month list is hidden along with the list, only when the frame has one.
  if (auto* l = findChild<QWidget*>(QStringLiteral("Label1_1"))) l->hide();
  AddSelector(new Label(QStringLiteral("Label2"), QStringLiteral("Empleado:"), this));
  cb_Empleados = new ComboBox(QStringLiteral("cb_Empleados"), this);
  cb_Empleados->setMinimumWidth(TwipsToPx(3500));
  AddSelector(cb_Empleados);
  Ck_Activos = new CheckBox(QStringLiteral("Ck_Activos"), QStringLiteral("Vigentes"), this);
  AddSelector(Ck_Activos);
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("RUT:"), this));
  Tx_RUT = new TextBox(QStringLiteral("Tx_RUT"), this);
  Tx_RUT->setMinimumWidth(TwipsToPx(1300));
  Tx_RUT->SetLocked(true);
  AddSelector(Tx_RUT);
  // A year change only marks the employee list as stale. The list depends on the year, and
  // LoadResSueldosAno refills it at the next search.
  connect(cbAno_, &ComboBox::Click, this, [this] {
    if (!ocupado_) cambioAno_ = true;
  });
  connect(cb_Empleados, &ComboBox::Click, this, [this] {
    if (ocupado_) return;
    MuestraRut();
    SetEstado(false);
  });
  // This handler refills the list right away with inclNoLibro set to true, and it also sets
  // cambioActivos_, so the next search refills the list again with inclNoLibro set to false.
  connect(Ck_Activos, &CheckBox::Click, this, [this] {
    if (ocupado_) return;
    cambioActivos_ = true;
    FillEmpleados(LstCurItemDataDef(cbAno_, -1), true);
    MuestraRut();
    SetEstado(false);
  });
  resize(TwipsToPx(12500), TwipsToPx(6500));
}

int ShowFrmResumenSueldos(QWidget* parent) { return AbreReporte<FrmResumenSueldos>(parent); }

// The employees of the year: active ones only with "Vigentes", the private
// roll only with its right; those with salary rows in the year when the
// company has any; those outside the salary book only when asked.
void FrmResumenSueldos::FillEmpleados(long ano, bool inclNoLibro) {
  // The list's Click handlers return early while ocupado_ is set, so clearing and refilling the
  // list does not trigger them.
  ocupado_ = true;
  cb_Empleados->Clear();
  FillCbEmplSel(cb_Empleados, Ck_Activos->Value() == 1, false, true, 0, -1, ano, inclNoLibro, false, false, false);
  ocupado_ = false;
}

void FrmResumenSueldos::MuestraRut() {
  // When the query finds no row or fails, the RUT box is cleared.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT RUT FROM Empleados WHERE idEmpl=?"),
                          {V(LstCurItemDataDef(cb_Empleados, -1))});
  Tx_RUT->SetText(rs && !rs->Eof() ? FmtRut(FldVal(rs, "RUT").toString().trimmed().toDouble()) : QString());
  if (rs) CloseRs(rs);
}

void FrmResumenSueldos::SetupGrid() {
  // The year: the working month's, the one before from January to April.
  long ano = -1;
  if (gAnoMesActual > 0) {
    // In January to April the default year is the one before. For example, 202403 gives 2024 - 1 =
    // 2023, and 202405 gives 2024. With no working month the year stays -1.
    ano = static_cast<long>(gAnoMesActual / 100) - (gAnoMesActual % 100 <= 4 ? 1 : 0);
    ocupado_ = true;
    cbAno_->Clear();
    FillCbAnoEmpr(cbAno_, static_cast<int16_t>(ano), 0);
    ocupado_ = false;
  }
  // Both flags are cleared because the list is filled fresh just below.
  cambioAno_ = cambioActivos_ = false;
  FillEmpleados(ano, false);
  MuestraRut();
  grid_->SetCols(kColsResumen);
  grid_->SetRows(kFilaEneResumen + 12);
  GridStdAlign(grid_, false);
  for (int c = 0; c < kColsResumen; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(kColDefsResumen[c].h0));
    grid_->SetTextMatrix(1, c, QString::fromUtf8(kColDefsResumen[c].h1));
    grid_->SetTextMatrix(2, c, QString::fromUtf8(kColDefsResumen[c].h2));
    grid_->SetColWidth(c, kColDefsResumen[c].width);
    grid_->SetColAlignment(c, c == 0 ? GridAlign::Left : GridAlign::Right);
  }
  gridTot_->SetCols(kColsResumen);
  LayoutTot();
}

void FrmResumenSueldos::LoadResSueldosAno() {
  const long e = LstCurItemDataDef(cb_Empleados, -1);
  const long ano = LstCurItemDataDef(cbAno_, -1);
  // The list is rebuilt only when the year or the check changed since the last fill. The employee
  // read in e stays selected if it is still in the list; otherwise the selection is cleared.
  if (cambioAno_ || cambioActivos_) {
    FillEmpleados(ano, false);
    ocupado_ = true;
    if (LstSelItemData(cb_Empleados, e) < 0) cb_Empleados->SetListIndex(-1);
    ocupado_ = false;
    MuestraRut();
    cambioAno_ = cambioActivos_ = false;
  }
  // This test uses the id read before the refill.
  if (e <= 0) {
    MsgAviso(QStringLiteral("Falta seleccionar un empleado."), MsgStyle::Exclamation);
    return;
  }
  // The grid goes back to 15 rows and is emptied, so months with no stored row stay blank.
  grid_->SetRows(kFilaEneResumen + 12);
  GridClearRows(grid_, false);
  for (int c = 0; c < kColsResumen; ++c) gridTot_->SetTextMatrix(0, c, QString());
  for (int m = 1; m <= 12; ++m)
    grid_->SetTextMatrix(kFilaEneResumen + m - 1, 0, KovEnv.NomMeses[static_cast<size_t>(m)]);
  // The id is read again after the refill. An employee the refill dropped now reads as no
  // selection, so the search ends with only the month names written.
  const long id = LstCurItemDataDef(cb_Empleados, -1);
  if (id <= 0 || cb_Empleados->ListIndex() < 0) return;

  // With SinImpto, the taxable base moves from column 6 (affected by the single tax) to column 8
  // (exempt).
  bool sinImpto = false;
  RsPtr re = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT RUT, FIngreso, FTermino, SinImpto FROM Empleados WHERE idEmpl=? And "
                                         "idEmpresa=?"),
                          {V(id), V(gIdEmpresa)});
  if (re && !re->Eof()) {
    Tx_RUT->SetText(FmtRut(FldVal(re, "RUT").toString().trimmed().toDouble()));
    sinImpto = FldNum(re, "SinImpto") != 0;
  }
  if (re) CloseRs(re);

  // The year is selected by flooring AnoMes / 100. For example, 202307 / 100 floors to 2023.
  QString sql =
      QStringLiteral(
          "SELECT r.SueldoBase, r.TotTribut, r.AnoMes, r.AFP+r.CotTPesado as CotPrevis, r.Isapre, r.APV, r.SegCes, "
          "r.Impto, r.BImponImpUnic, r.TotNoTribut, r.ImponPrev, r.DiasTrab, r.DiasTrabReal, r.DiasTrabLib"
          " FROM Resumen as r WHERE r.idEmpresa=? And r.idEmpl=? AND ") +
      SqlFloor(QStringLiteral("r.AnoMes / 100"), gDbDialect) + QStringLiteral(" = ?");
  sql += SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = QStringLiteral("r")});
  sql += QStringLiteral(" ORDER BY r.AnoMes");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(id), V(ano)});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const long am = static_cast<long>(FldNum(rs, "AnoMes"));
    const int m = static_cast<int>(am % 100);
    // A stored month outside 1 to 12 would fall outside the month rows, so it is skipped.
    if (m < 1 || m > 12) continue;
    const int row = kFilaEneResumen + m - 1;
    const double base = FldNum(rs, "BImponImpUnic");
    // The values fill columns 1 to 9 in order. For example, with SueldoBase 500000 and TotTribut
    // 650000, "Otros Tributables" shows 150000.
    const double vals[9] = {FldNum(rs, "SueldoBase"),
                            FldNum(rs, "TotTribut") - FldNum(rs, "SueldoBase"),
                            FldNum(rs, "TotTribut"),
                            FldNum(rs, "ImponPrev"),
                            FldNum(rs, "CotPrevis") + FldNum(rs, "Isapre") + FldNum(rs, "APV") + FldNum(rs, "SegCes"),
                            sinImpto ? 0 : base,
                            FldNum(rs, "Impto"),
                            sinImpto ? base : 0,
                            FldNum(rs, "TotNoTribut")};
    for (int c = 1; c <= 9; ++c) grid_->SetTextMatrix(row, c, Fmt0(vals[c - 1]));
    // When DiasTrabLib is stored it is used as is. When it is null, the days are worked out by
    // DiasTrabajadosEmplMes for that month and employee.
    const int dias = rs->Fields(QStringLiteral("DiasTrabLib")).IsNull()
                         ? DiasTrabajadosEmplMes(static_cast<int32_t>(am), static_cast<int32_t>(id))
                         : static_cast<int>(FldNum(rs, "DiasTrabLib"));
    grid_->SetTextMatrix(row, 10, QString::number(dias));
  }
  if (rs) CloseRs(rs);

  // The totals add up the amounts as shown.
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("Totales"));
  // Only the nine amount columns are totalled; the days column is not. Each total is read back
  // from the cell text, so it adds the rounded figures as shown.
  for (int c = 1; c <= 9; ++c) {
    double t = 0;
    for (int r = kFilaEneResumen; r < kFilaEneResumen + 12; ++r) t += TxtToDbl(grid_->TextMatrix(r, c));
    gridTot_->SetTextMatrix(0, c, Fmt0(t));
  }
}

QStringList FrmResumenSueldos::LineasCopia() const {
  // These lines are the header placed above the grid when it is copied.
  return {QStringLiteral("Empleado: \t") + cb_Empleados->Text() + QStringLiteral("\tRUT: ") + Tx_RUT->Text(),
          QStringLiteral("Año: \t") + cbAno_->Text()};
}

QStringList FrmResumenSueldos::TitulosPrt() const {
  QString emp = cb_Empleados->Text();
  // The employee's text is cut at the first "(" for the printed title.
  if (const int p = emp.indexOf(QLatin1Char('(')); p >= 0) emp = emp.left(p);
  return {windowTitle(), QStringLiteral(" "), emp + QStringLiteral(" - RUT: ") + Tx_RUT->Text(),
          QStringLiteral("Año: ") + cbAno_->Text()};
}
