/*
 * Builds the voluntary-savings annex on the shared report frame. The constructor adds an
 * institution selector at the start of the selectors' row, SetupGrid fills that selector and the
 * five column headers, and LoadAnexoApv runs one query for the chosen month and institution,
 * filling one row per registration and the totals line. LineasCopia, TitulosPrt and AjustaPrt
 * adapt the copied text and the printout to that selection.
 */
#include "FrmAnexoAPV.h"

#include <algorithm>
#include <QHBoxLayout>
#include <cmath>
#include <cstdint>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrtGridSrc.h"
#include "Rut.h"

namespace {

const QString kCaptionApv = QStringLiteral("Anexo Ahorro Previsional Voluntario");
constexpr int kColsApv = 5;

}  // namespace

FrmAnexoAPV::FrmAnexoAPV(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmAnexoAPV"),
                 [] {
                   ReporteDef d;
                   d.caption = kCaptionApv;
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   // Column 2 holds the RUT.
                   d.colClave = 2;
                   d.ctrlC = CtrlCopia::AEnBusca;
                   return d;
                 }(),
                 parent) {
  // Closed from its title bar; the flags below keep the title and its close button.
  btClose_->hide();
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // The institution first in the selectors' row.
  auto* fl = qobject_cast<QHBoxLayout*>(frame1_->layout());
  auto* la = new Label(QStringLiteral("Label3"), QStringLiteral("Entidad:"), frame1_);
  Cb_APV = new ComboBox(QStringLiteral("Cb_APV"), frame1_);
  Cb_APV->setMinimumWidth(TwipsToPx(2500));
  fl->insertWidget(0, la);
  fl->insertWidget(1, Cb_APV);
  connect(Cb_APV, &ComboBox::Click, this, [this] { SetEstado(false); });
  resize(TwipsToPx(9000), TwipsToPx(6660));
}

int ShowFrmAnexoAPV(QWidget* parent) { return AbreReporte<FrmAnexoAPV>(parent); }

void FrmAnexoAPV::SetupGrid() {
  Cb_APV->Clear();
  // Item data -1 stands for all institutions; LoadAnexoApv adds the institution filter only for an
  // id above 0.
  LstAddItem(Cb_APV, QStringLiteral("(Todas)"), -1, false);
  FillListRs(Cb_APV, gDbConn, QStringLiteral("SELECT APV, idAPV FROM NombresAPV ORDER BY APV"), -1, true);
  LstSelItemData(Cb_APV, -1);
  grid_->SetCols(kColsApv);
  GridStdAlign(grid_, false);
  const struct {
    const char* h;
    int width, align;
  } cols[kColsApv] = {{"Institución", 1200, GridAlign::Left},
                   {"Nombre", 2800, GridAlign::Left},
                   {"RUT", AnchoRutTwips(grid_), GridAlign::Right},
                   {"APV", 1200, GridAlign::Right},
                   {"Dep. Conv.", 1200, GridAlign::Right}};
  for (int c = 0; c < kColsApv; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].h));
    grid_->SetColWidth(c, cols[c].width);
    grid_->SetColAlignment(c, cols[c].align);
  }
  gridTot_->SetCols(kColsApv);
  LayoutTot();
}

void FrmAnexoAPV::LoadAnexoApv() {
  // Example: year 2026 and month 3 give 202603.
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  const long idApv = LstCurItemDataDef(Cb_APV, -1);
  // Back to one empty data row and a blank totals line before the query runs.
  grid_->SetRows(grid_->FixedRows() + 1);
  GridClearRows(grid_, false);
  for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());

  // Each registration shows its own amounts: an employee saving at two
  // institutions is not counted twice.
  QString sql = QStringLiteral("SELECT NombresAPV.APV as Entidad, Empleados.RUT, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(
                    ", APVEmp.ValorAPVPs as APV, APVEmp.ValorDepConvPs as DepConv"
                    " FROM ((APVEmp INNER JOIN Empleados ON APVEmp.idEmpresa = Empleados.idEmpresa And APVEmp.idEmpl = "
                    "Empleados.idEmpl)"
                    " INNER JOIN NombresAPV ON APVEmp.idAPV = NombresAPV.idAPV)"
                    " INNER JOIN Resumen ON Empleados.idEmpresa = Resumen.idEmpresa AND Resumen.AnoMes = APVEmp.AnoMes "
                    "AND Empleados.idEmpl = Resumen.idEmpl"
                    " WHERE Resumen.AnoMes=? AND Empleados.idEmpresa=?");
  // Bound in the order month, company, then the institution when one is chosen.
  QVariantList args{V(anoMes), V(gIdEmpresa)};
  if (idApv > 0) {
    sql += QStringLiteral(" AND APVEmp.idAPV=?");
    args << V(idApv);
  }
  sql += SqlEmplVisibles({.empl = QStringLiteral("Empleados"), .ccosto = QStringLiteral("Resumen")});
  sql += QStringLiteral(" ORDER BY NombresAPV.APV, Empleados.ApPaterno, Empleados.ApMaterno, Empleados.Nombres, "
                        "Empleados.RUT");
  // The inner join with Resumen keeps only registrations whose employee has a Resumen row for that
  // month.
  RsPtr rs = OpenRsParams(gDbConn, sql, args);

  int64_t totApv = 0, totDep = 0;
  // row starts just above the first data row, so after the loop it is the last row filled and n =
  // row - FixedRows + 1 is 0 when nothing came back.
  int row = grid_->FixedRows() - 1;
  grid_->SetRedraw(false);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    ++row;
    if (row >= grid_->Rows()) grid_->SetRows(row + 1);
    grid_->SetTextMatrix(row, 0, FldVal(rs, "Entidad").toString().trimmed());
    grid_->SetTextMatrix(row, 1, FmtNombrePropio(FldVal(rs, "Nombre").toString().trimmed()));
    grid_->SetTextMatrix(row, 2, FmtRut(FldVal(rs, "RUT").toString().trimmed().toDouble()));
    grid_->SetTextMatrix(row, 3, Fmt0(FldNum(rs, "APV")));
    grid_->SetTextMatrix(row, 4, Fmt0(FldNum(rs, "DepConv")));
    // The running totals are kept in whole pesos, rounding after each addition.
    totDep = static_cast<int64_t>(std::nearbyint(FldNum(rs, "DepConv") + static_cast<double>(totDep)));
    totApv = static_cast<int64_t>(std::nearbyint(FldNum(rs, "APV") + static_cast<double>(totApv)));
  }
  if (rs) CloseRs(rs);
  const int n = row - grid_->FixedRows() + 1;
  gridTot_->SetTextMatrix(0, 1, QStringLiteral("TOTAL"));
  // Column 2 of the totals line carries the number of rows, with a trailing space.
  gridTot_->SetTextMatrix(0, 2, Fmt0(n) + QLatin1Char(' '));
  gridTot_->SetTextMatrix(0, 3, Fmt0(static_cast<double>(totApv)));
  gridTot_->SetTextMatrix(0, 4, Fmt0(static_cast<double>(totDep)));
  // Filler rows when the results leave the grid short; the grid never ends with fewer rows than
  // were filled.
  grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
  grid_->SetRedraw(true);
}

QStringList FrmAnexoAPV::LineasCopia() const {
  return {QStringLiteral("Mes: \t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
}

QStringList FrmAnexoAPV::TitulosPrt() const {
  const QString mes = cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
  // The institution's name joins the subtitle only when one institution, not "(Todas)", is
  // selected.
  if (LstCurItemDataDef(Cb_APV, -1) > 0) return {windowTitle(), Cb_APV->Text() + QLatin1Char(' ') + mes};
  return {windowTitle(), mes};
}

void FrmAnexoAPV::AjustaPrt(ClsPrtFlxGrid& prt) {
  // One line: "Total" and the savings total.
  QStringList tot{QStringLiteral("Total"), QString(), QString(), gridTot_->TextMatrix(0, 3), QString()};
  prt.Total(tot);
  prt.NTotLines = 1;
}
