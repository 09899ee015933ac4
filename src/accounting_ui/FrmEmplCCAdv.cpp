/*
 * Builds the monthly report of employees by advanced cost centre on top of the report frame. The
 * constructor hands the frame its definition and replaces the print button's handler. SetupGrid
 * lays out the five columns, and the frame's Cargar calls LoadEmplCCAdv, which queries the chosen
 * year and month and writes one grid row per record. TituloCtrlC and AjustaPrt adjust the copied
 * title and the shared printer (no total lines, format column 4). BtPrtClick picks paper and
 * orientation from the summed column widths before the frame prints.
 */
#include "FrmEmplCCAdv.h"

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmRepCCostosAdv.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Privilegios.h"
#include "Regional.h"
#include "Rut.h"

namespace {

// The five columns are RUT, name, centre, percentage and an untitled zero-width column at index 4,
// which AjustaPrt passes to the printer as kColFmt.
constexpr int kColsEmplCC = 5;
constexpr int kColFmt = 4;

// A percentage with only the decimals it has, in the regional decimal sign.
QString TxtPorcentaje(double v) {
  // The value is written with six decimals, then trailing zeros and a bare point are trimmed. For
  // example, 12.5 gives "12.500000", then "12.5", shown as "12,5" with a comma sign. 100 gives
  // "100.000000", then "100.", then "100".
  QString t = QString::number(v, 'f', 6);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  const QString dec = RegionalSettings().Decimal;
  // An empty regional decimal sign falls back to a comma.
  return t.replace(QLatin1Char('.'), dec.isEmpty() ? QStringLiteral(",") : dec);
}

}  // namespace

FrmEmplCCAdv::FrmEmplCCAdv(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmEmplCCAdv"),
                 [] {
                   // The definition is built in an immediately invoked lambda so the base class
                   // receives it complete in its initializer.
                   ReporteDef d;
                   d.caption = QStringLiteral("Empleados en C. Costo Avanzados");
                   d.conCCosto = false;
                   d.colClave = 0;
                   d.ctrlC = CtrlCopia::G;
                   d.empresaTrasPrt = true;
                   return d;
                 }(),
                 parent) {
  gridTot_->hide();  // no totals
  // disconnect() with no arguments drops every connection of the button's signals, the frame's own
  // print handler included, so a click runs only BtPrtClick.
  btPrt_->disconnect();
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
  // The size is given in twips and converted to pixels.
  resize(TwipsToPx(9345), TwipsToPx(7500));
}

// Returns -1 without building the window when ChkAbreRepCCostosAdv refuses. Otherwise it shows the
// window through the frame's Mostrar and returns 0.
int ShowFrmEmplCCAdv(QWidget* parent) {
  if (!ChkAbreRepCCostosAdv()) return -1;
  FrmEmplCCAdv f(parent);
  f.Mostrar();
  return 0;
}

void FrmEmplCCAdv::SetupGrid() {
  grid_->SetCols(kColsEmplCC);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsEmplCC] = {
      {"RUT", -1, 7}, {"Nombre", 3200, 1}, {"C. Costo", 1600, 1}, {"Porcentaje", 1000, 7}, {"", 0, 1}};
  for (int c = 0; c < kColsEmplCC; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho < 0 ? AnchoRutTwips(grid_) : cols[c].ancho);  // -1: the RUTs
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

void FrmEmplCCAdv::LoadEmplCCAdv() {
  // The key is year times 100 plus month, so the month is the last two digits: month 7 of year Y
  // gives Y*100 + 7. With nothing selected, both parts default to -1 and the key is -101.
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  QString sql = QStringLiteral("SELECT Empleados.RUT, ") + nombre +
                QStringLiteral(" as Nombre, CCostosAdv.Descripcion, EmplCCostosAdv.Porcentaje"
                               " FROM ((Empleados INNER JOIN EmplCCostosAdv ON Empleados.IdEmpresa = "
                               "EmplCCostosAdv.IdEmpresa and Empleados.idEmpl = EmplCCostosAdv.IdEmpl)"
                               " INNER JOIN CCostosAdv ON EmplCCostosAdv.IdEmpresa = CCostosAdv.IdEmpresa And "
                               "EmplCCostosAdv.IdCCostoAdv = CCostosAdv.IdCCostoAdv)"
                               " LEFT JOIN Sueldos as s ON EmplCCostosAdv.IdEmpresa = s.idEmpresa AND "
                               "EmplCCostosAdv.IdEmpl = s.idEmpl AND EmplCCostosAdv.AnoMes = s.AnoMes"
                               " WHERE Empleados.idEmpresa = ? AND EmplCCostosAdv.AnoMes = ?");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // The cost-centre filter is applied to the alias s, the LEFT JOINed salary rows of the same
  // employee and month.
  sql += SqlFiltroCCosto(-1, QStringLiteral("s"));
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", Empleados.RUT, CCostosAdv.Descripcion");

  grid_->SetRedraw(false);
  // The grid is reset to one cleared data row, so a month without records still shows a blank row.
  // Rows are added one at a time as records arrive.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kColsEmplCC; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int fila = grid_->FixedRows();
  // When the query cannot be opened, the grid keeps that single blank row.
  if (RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(anoMes)})) {
    for (; !rs->Eof(); rs->MoveNext(), ++fila) {
      if (fila >= grid_->Rows()) grid_->SetRows(fila + 1);
      grid_->SetTextMatrix(fila, 0, FmtRut(FldVal(rs, QStringLiteral("RUT")).toDouble()));
      grid_->SetTextMatrix(fila, 1, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
      grid_->SetTextMatrix(fila, 2, FldVal(rs, QStringLiteral("Descripcion")).toString());
      grid_->SetTextMatrix(fila, 3, TxtPorcentaje(FldVal(rs, QStringLiteral("Porcentaje")).toDouble()));
    }
    CloseRs(rs);
  }
  GridFillRows(GridRef(grid_), 1);
  grid_->SetRedraw(true);
}

// The copy's title is the caption followed by the month and year texts as shown in the combos.
QString FrmEmplCCAdv::TituloCtrlC() const {
  return def_.caption + QStringLiteral(" - ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
}

void FrmEmplCCAdv::AjustaPrt(ClsPrtFlxGrid& prt) {
  // No total lines and an empty totals list, since this report has no totals.
  prt.NTotLines = 0;
  prt.Total({});
  prt.FmtCol = kColFmt;
}

void FrmEmplCCAdv::BtPrtClick() {
  // Nothing is printed when the frame reports no data or a pending load.
  if (SinDatos() || Pendiente()) return;
  int ancho = 0;
  for (int c = 0; c < grid_->Cols(); ++c) ancho += grid_->ColWidth(c);
  // Wide lists go on legal-size paper, in landscape.
  def_.oficio = ancho >= 15000;
  def_.apaisado = ancho >= 12000;
  Imprimir();
}
