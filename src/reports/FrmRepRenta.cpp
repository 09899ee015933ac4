/*
 * Builds and fills the "Listado de Rentas" window on the report frame. The constructor gives the
 * frame two fixed rows, one fixed column and Ctrl+C mode G. SetupGrid adds "(Sub Totales)" to the
 * cost-centre list and lays out eight columns, the last two of zero width. LoadRentas runs one
 * query for the chosen year and month and writes the data rows, the subtotal rows and the totals
 * grid. Columns 6 and 7 carry per-row print marks: "." on every written row and "B" on subtotal
 * rows. AjustaPrt tells the printer which columns hold them.
 */
#include "FrmRepRenta.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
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

namespace {

const QString kCaptionRenta = QStringLiteral("Listado de Rentas");
// Columns 6 and 7 are the hidden mark columns that AjustaPrt hands to the printer as
// ColObligatoria and FmtCol.
constexpr int kColsRenta = 8, kColPrtRenta = 6, kColFmtRenta = 7;

}  // namespace

FrmRepRenta::FrmRepRenta(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmRepRenta"),
                 [] {
                   // Only these fields depart from ReporteDef's defaults, so the window keeps the
                   // cost-centre list and searches at load.
                   ReporteDef d;
                   d.caption = kCaptionRenta;
                   d.colClave = 1;
                   d.ctrlC = CtrlCopia::G;
                   d.fixedRows = 2;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
  resize(TwipsToPx(11610), TwipsToPx(6975));
}

int ShowFrmRepRenta(QWidget* parent) { return AbreReporte<FrmRepRenta>(parent); }

void FrmRepRenta::SetupGrid() {
  // "(todos)", the centres, "(sin Centro de Costo)" from the frame; the
  // subtotalled list last.
  LstAddItem(cbCCosto_, QStringLiteral("(Sub Totales)"), kSubTotales, false);
  grid_->SetCols(kColsRenta);
  GridStdAlign(grid_, true);
  const struct {
    const char* h;
    int width;
  } cols[kColsRenta] = {{"Nombre", 2800},
                        {"RUT", AnchoRutTwips(grid_)},
                        {"Fecha Ingreso", 1200},
                        {"Centro Costo", 2000},
                        {"Cargo", 2500},
                        {"Renta", 1200},
                        {"", 0},
                        {"", 0}};
  for (int c = 0; c < kColsRenta; ++c) {
    grid_->SetColWidth(c, cols[c].width);
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].h));
  }
  grid_->SetColAlignment(0, GridAlign::Left);
  grid_->SetColAlignment(1, GridAlign::Right);
  grid_->SetColAlignment(5, GridAlign::Right);
  grid_->SetFixedAlignment(0, GridAlign::Left);  // the fixed name column reads left
  gridTot_->SetCols(kColsRenta);
  LayoutTot();
}

void FrmRepRenta::LoadRentas() {
  const long ano = LstCurItemDataDef(cbAno_, -1), mes = LstCurItemDataDef(cbMes_, -1);
  const long cc = LstCurItemDataDef(cbCCosto_, -1);
  const bool subTot = cc == kSubTotales;
  // Only one empty data row is kept and cleared, and bold left by earlier subtotal rows is
  // removed, so that nothing from the previous search remains.
  grid_->SetRows(grid_->FixedRows() + 1);
  GridClearRows(grid_, false);
  for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) GridSetBold(grid_, r, -1, false);
  for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());

  // Every active employee: the month's payslip joined when there is one, so
  // that an employee computed only in other months is listed too.
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  QString sql = QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(
                    ", Empleados.RUT, Empleados.FIngreso, Resumen.SueldoBase, Empleados.Cargo, Resumen.idCCosto, "
                    "CCostos.CCosto FROM (Empleados LEFT JOIN Resumen ON Resumen.idEmpl = Empleados.idEmpl AND "
                    "Resumen.idEmpresa = Empleados.idEmpresa AND Resumen.AnoMes=?)"
                    " LEFT JOIN CCostos ON Resumen.idEmpresa = CCostos.idEmpresa And Resumen.idCCosto = CCostos.idCCosto"
                    " WHERE Empleados.idEmpresa=? AND Empleados.Activo=1");
  // With subtotals the -3 marker is not passed on as a centre; -1 is passed in its place.
  sql += SqlFiltroCCosto(subTot ? -1 : cc, QStringLiteral("Resumen"));
  sql += SqlEmplVisibles({.empl = QStringLiteral("Empleados"), .ccosto = QStringLiteral("Resumen")});
  // Sorting by centre name first keeps each group's rows together, which the group-change test in
  // the loop needs. COALESCE puts null centres together under ''.
  if (subTot)
    sql += QStringLiteral(
        " ORDER BY COALESCE(CCostos.CCosto, ''), Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT");
  else
    sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", Empleados.RUT");
  // The parameters follow the placeholders: first AnoMes in the join (year times 100 plus month,
  // so month 7 ends the key in 07), then the company.
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(ano * 100 + mes), V(gIdEmpresa)});

  int64_t total = 0, totGrupo = 0;
  int n = 0, nGrupo = 0;
  QString ccGrupo;
  // row starts one above the first data row, so the first nuevaFila lands on it. nuevaFila grows
  // the grid whenever it is full.
  int row = grid_->FixedRows() - 1;
  auto nuevaFila = [&] {
    ++row;
    if (row >= grid_->Rows()) grid_->SetRows(row + 1);
  };
  // The subtotal of a cost centre, then a blank printed line.
  auto cierraGrupo = [&] {
    // No subtotal is written before the first group or for the group with an empty centre name,
    // such as employees without the month's payslip. Those employees still count in the grand
    // total.
    if (ccGrupo.isEmpty() || nGrupo == 0) return;
    nuevaFila();
    grid_->SetTextMatrix(row, 1, StrNum(nGrupo));
    grid_->SetTextMatrix(row, 2, QStringLiteral("Total"));
    grid_->SetTextMatrix(row, 3, ccGrupo);
    grid_->SetTextMatrix(row, 5, Fmt0(static_cast<double>(totGrupo)));
    // The "." keeps the row in print and "B" marks it for the printer's format column. The
    // following row holds only "." so that it prints as a blank line.
    grid_->SetTextMatrix(row, kColPrtRenta, QStringLiteral("."));
    grid_->SetTextMatrix(row, kColFmtRenta, QStringLiteral("B"));
    GridSetBold(grid_, row, -1, true);
    nuevaFila();
    grid_->SetTextMatrix(row, kColPrtRenta, QStringLiteral("."));
  };
  grid_->SetRedraw(false);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString ccod = FldVal(rs, "CCosto").toString().trimmed();
    // A change of centre closes the previous group and restarts its count and sum.
    if (subTot && ccod != ccGrupo) {
      cierraGrupo();
      ccGrupo = ccod;
      nGrupo = 0;
      totGrupo = 0;
    }
    nuevaFila();
    grid_->SetTextMatrix(row, 0, FmtNombrePropio(FldVal(rs, "Nombre").toString().trimmed()));
    grid_->SetTextMatrix(row, 1, FmtRut(FldVal(rs, "RUT").toString().trimmed().toDouble()));
    grid_->SetTextMatrix(row, 2, FmtDateOrEmpty(FldVal(rs, "FIngreso").toDouble(), QStringLiteral("dd mmm yyyy")));
    grid_->SetTextMatrix(row, 4, FmtNombrePropio(FldVal(rs, "Cargo").toString().trimmed()));
    grid_->SetTextMatrix(row, kColPrtRenta, QStringLiteral("."));
    // Without the month's payslip, the centre and salary cells stay empty, but the employee is
    // still counted in n and nGrupo.
    if (!rs->Fields(QStringLiteral("SueldoBase")).IsNull()) {
      const double sb = FldVal(rs, "SueldoBase").toDouble();
      grid_->SetTextMatrix(row, 3, ccod);
      grid_->SetTextMatrix(row, 5, Fmt0(sb));
      // Both sums add the salary rounded to 0 decimals as an integer, so 1500.6 adds 1501.
      total += static_cast<int64_t>(RedondeaDec(sb, 0));
      totGrupo += static_cast<int64_t>(RedondeaDec(sb, 0));
    }
    ++n;
    ++nGrupo;
  }
  if (rs) CloseRs(rs);
  // The last group has no following change of centre to close it, so it is closed here.
  if (subTot) cierraGrupo();
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("TOTAL"));
  gridTot_->SetTextMatrix(0, 1, Fmt0(n) + QLatin1Char(' '));
  gridTot_->SetTextMatrix(0, 5, Fmt0(static_cast<double>(total)));
  // The grid is never shrunk below the rows already written.
  grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
  grid_->SetRedraw(true);
}

QString FrmRepRenta::TituloCtrlC() const {
  // Mode G's title adds the chosen month and year to the caption.
  return kCaptionRenta + QStringLiteral(" - ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
}

void FrmRepRenta::AjustaPrt(ClsPrtFlxGrid& prt) {
  std::vector<double> wi(static_cast<size_t>(grid_->Cols()));
  for (int c = 0; c < grid_->Cols(); ++c) wi[static_cast<size_t>(c)] = grid_->ColWidth(c);
  // The printed Cargo column is made 200 twips narrower than on screen.
  wi[4] -= 200;
  prt.ColWi(wi);
  prt.ColObligatoria = kColPrtRenta;
  prt.FmtCol = kColFmtRenta;
}
