/*
 * Builds the compensation-fund annex on the shared report frame, with a second totals row,
 * GridTot1, for the fund's contribution. The constructor places GridTot1 under the frame's totals
 * row and keeps its column widths with the grid's when scrolling and resizing; SetupGrid titles
 * the window with the fund and lays out the two header rows; LoadAnexoCaja reads the selected
 * month's fund and rate, then fills one row per employee and both totals rows. porcCaja_ keeps the
 * last loaded rate for the copied text.
 */
#include "FrmAnexoCaja.h"

#include <algorithm>
#include <QVBoxLayout>
#include <array>

#include "AnexosComun.h"
#include "AnoMesEmpr.h"
#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrtGridSrc.h"
#include "Rut.h"

namespace {

const QString kCaptionCaja = QStringLiteral("Anexo Caja Compensación");
constexpr int kColsCaja = 8;

struct ColDefCaja {
  const char *h0, *h1;
  int width, align;
};
const ColDefCaja kColDefsCaja[kColsCaja] = {
    {"Nombre", "", 2800, GridAlign::Left},          {"RUT", "", -1, GridAlign::Right},
    {"Monto Impon.", "Isapre", 1300, GridAlign::Right}, {"Monto Impon.", "AFP/ FONASA", 1300, GridAlign::Right},
    {"Monto Impon.", "Reg. Antiguo", 1300, GridAlign::Right}, {"Tramo", "Asig. Fam.", 900, GridAlign::Center},
    {"Cargas", "", 700, GridAlign::Right},              {"Asignac.", "Familiar", 900, GridAlign::Right},
};

}  // namespace

FrmAnexoCaja::FrmAnexoCaja(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmAnexoCaja"),
                 [] {
                   ReporteDef d;
                   d.caption = kCaptionCaja;
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = 1;
                   d.ctrlC = CtrlCopia::A;
                   // Two header rows: each column's heading and its second line.
                   d.fixedRows = 2;
                   return d;
                 }(),
                 parent) {
  // Closed from its title bar.
  btClose_->hide();
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  GridTot1 = new FlexGrid(QStringLiteral("GridTot1"), this);
  // GridTot1 goes right under the totals row only when the frame's layout is a vertical box.
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->insertWidget(col->indexOf(gridTot_) + 1, GridTot1);
  connect(grid_, &FlexGrid::Scroll, this, [this] { GridSyncColWidths(GridTot1, grid_); });
  resize(TwipsToPx(11325), TwipsToPx(6660));
}

int ShowFrmAnexoCaja(QWidget* parent) { return AbreReporte<FrmAnexoCaja>(parent); }

void FrmAnexoCaja::SetupGrid() {
  // The caption names the fund of the month the program is working on.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Caja FROM Cajas WHERE idCaja=?"),
                          {V(gRegAnoMesEmpr.idCCAF)});
  if (rs && !rs->Eof()) {
    def_.caption = QStringLiteral("Anexo ") + FldVal(rs, "Caja").toString().trimmed();
    setWindowTitle(def_.caption);
  }
  if (rs) CloseRs(rs);
  grid_->SetCols(kColsCaja);
  GridStdAlign(grid_, false);
  for (int c = 0; c < kColsCaja; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(kColDefsCaja[c].h0));
    grid_->SetTextMatrix(1, c, QString::fromUtf8(kColDefsCaja[c].h1));
    grid_->SetColWidth(c, kColDefsCaja[c].width < 0 ? AnchoRutTwips(grid_) : kColDefsCaja[c].width);  // -1: the RUTs
    grid_->SetColAlignment(c, kColDefsCaja[c].align);
  }
  gridTot_->SetCols(kColsCaja);
  // GridTot1 is a single plain row with no fixed rows or columns and no scroll bars, so it reads
  // as one more line under the grid.
  GridTot1->SetRows(1);
  GridTot1->SetFixedRows(0);
  GridTot1->SetFixedCols(0);
  GridTot1->SetCols(kColsCaja);
  GridTot1->SetScrollBars(0);
  LayoutTot();
  bool below = false;
  GridTotLayout(grid_, GridTot1, below);
}

// The fund row follows the totals row under the grid's columns.
void FrmAnexoCaja::resizeEvent(QResizeEvent* e) {
  FrmReporte::resizeEvent(e);
  // Until SetupGrid gives GridTot1 as many columns as the grid, a resize leaves it alone.
  if (!GridTot1 || GridTot1->Cols() != grid_->Cols()) return;
  bool below = false;
  GridTotLayout(grid_, GridTot1, below);
  GridSyncColWidths(GridTot1, grid_);
}

void FrmAnexoCaja::Vacia() {
  grid_->SetRows(grid_->FixedRows() + 1);
  GridClearRows(grid_, false);
  for (FlexGrid* g : {gridTot_, GridTot1})
    for (int c = 0; c < g->Cols(); ++c) g->SetTextMatrix(0, c, QString());
}

void FrmAnexoCaja::LoadAnexoCaja() {
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  Vacia();
  // Reset first, so an early return leaves the copied rate at 0.
  porcCaja_ = 0;
  // The month's own fund and rate: never another month's.
  RegAnoMesEmprT mes;
  // A month that cannot be loaded, or one without a fund (warned below), ends with an empty grid
  // marked as without result.
  if (!LoadAnoMesEmpr(anoMes, mes)) {
    sinResultado_ = true;
    GridFillRows(grid_, 1);
    return;
  }
  if (mes.idCCAF == 0) {
    MsgAviso(QStringLiteral("No hay una CCAF para el mes ") + FmtAnoMes(anoMes, 0) + QStringLiteral("."),
             MsgStyle::Exclamation);
    sinResultado_ = true;
    GridFillRows(grid_, 1);
    return;
  }
  porcCaja_ = mes.PorcCaja;
  const double porc = mes.PorcCaja;

  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  // Every inner join needs that month's Sueldos, IsapreEmp and EmplHist rows, so an employee
  // lacking any of them is left out, as are EmplHist rows whose Patronal is not 0.
  QString sql =
      QStringLiteral("SELECT ") + nombre +
      QStringLiteral(
          " as Nombre, Empleados.Rut, Resumen.ImponPrev, Resumen.Regimen, IsapreEmp.idIsapre, Resumen.CCAF, "
          "Sueldos.TramoAsigFam, Sueldos.NCargasFam + Sueldos.NCargasMat + Sueldos.NCargasInv as nCargas, "
          "Resumen.AsigFamiliar"
          " FROM (((Empleados INNER JOIN Resumen ON Empleados.idEmpresa=Resumen.idEmpresa AND "
          "Empleados.idEmpl=Resumen.idEmpl)"
          " INNER JOIN Sueldos ON Resumen.idEmpresa=Sueldos.idEmpresa AND Resumen.idEmpl=Sueldos.idEmpl AND "
          "Resumen.AnoMes=Sueldos.AnoMes)"
          " INNER JOIN IsapreEmp ON Resumen.idEmpresa=IsapreEmp.idEmpresa AND Resumen.idEmpl=IsapreEmp.idEmpl AND "
          "Resumen.AnoMes=IsapreEmp.AnoMes)"
          " INNER JOIN EmplHist ON Resumen.idEmpresa=EmplHist.idEmpresa AND Resumen.idEmpl=EmplHist.idEmpl AND "
          "Resumen.AnoMes=EmplHist.AnoMes"
          " WHERE Resumen.AnoMes=? AND Empleados.idEmpresa=? AND EmplHist.Patronal = 0");
  sql += SqlEmplVisibles({.empl = QStringLiteral("Empleados"), .ccosto = QStringLiteral("Resumen")});
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", Empleados.Rut");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(anoMes), V(gIdEmpresa)});

  std::array<double, kColsCaja> totImpon{}, totCaja{};
  int row = grid_->FixedRows() - 1;
  grid_->SetRedraw(false);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    ++row;
    if (row >= grid_->Rows()) grid_->SetRows(row + 1);
    grid_->SetTextMatrix(row, 0, FmtNombrePropio(FldVal(rs, "Nombre").toString().trimmed()));
    grid_->SetTextMatrix(row, 1, FmtRut(FldVal(rs, "Rut").toString().trimmed().toDouble()));
    const double impon = FldNum(rs, "ImponPrev");
    // Regimen 1 goes to "Reg. Antiguo" (column 4); otherwise idIsapre 1 goes to "AFP/ FONASA"
    // (column 3) and any other health insurer to "Isapre" (column 2).
    const int col = static_cast<long>(FldNum(rs, "Regimen")) == 1
                        ? 4
                        : (static_cast<long>(FldNum(rs, "idIsapre")) == 1 ? 3 : 2);
    grid_->SetTextMatrix(row, col, Fmt0(impon));
    totImpon[static_cast<size_t>(col)] += impon;
    // The fund's contribution, rounded employee by employee.
    if (col == 3 || col == 4) totCaja[static_cast<size_t>(col)] += RedondeaDec(impon * porc, 0);
    const double nCargas = FldNum(rs, "nCargas");  // NULL when any count is NULL: no dependants
    // Bracket, dependants and allowance are shown only with at least one dependant; the allowance
    // total adds each amount rounded to whole pesos.
    if (nCargas > 0) {
      grid_->SetTextMatrix(row, 5, LetraTramo(static_cast<long>(FldNum(rs, "TramoAsigFam"))));
      grid_->SetTextMatrix(row, 6, Fmt0(nCargas));
      grid_->SetTextMatrix(row, 7, Fmt0(FldNum(rs, "AsigFamiliar")));
      totImpon[7] += RedondeaDec(FldNum(rs, "AsigFamiliar"), 0);
    }
  }
  if (rs) CloseRs(rs);
  // row starts just above the first data row, so n is 0 when the query returned nothing.
  const int n = row - grid_->FixedRows() + 1;

  gridTot_->SetTextMatrix(0, 0, QStringLiteral("TOTAL"));
  // Column 1 of the totals row carries the employee count, with a trailing space.
  gridTot_->SetTextMatrix(0, 1, Fmt0(n) + QLatin1Char(' '));
  for (int c : {2, 3, 4, 7}) gridTot_->SetTextMatrix(0, c, Fmt0(totImpon[static_cast<size_t>(c)]));
  // Example: a rate of 0.006 reads "TOTAL CAJA 0,60%" where the decimal sign is a comma.
  GridTot1->SetTextMatrix(0, 0, QStringLiteral("TOTAL CAJA ") + FmtTasaPct(porc));
  for (int c : {3, 4}) GridTot1->SetTextMatrix(0, c, Fmt0(totCaja[static_cast<size_t>(c)]));
  // Filler rows when the results leave the grid short; the grid never ends with fewer rows than
  // were filled.
  grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
  grid_->SetRedraw(true);
}

QStringList FrmAnexoCaja::LineasCopia() const {
  return {QStringLiteral("Mes: \t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text(),
          QStringLiteral("Porc: \t") + FmtTasaPct(porcCaja_)};
}

QStringList FrmAnexoCaja::TitulosPrt() const {
  return {windowTitle(), QStringLiteral("Remuneraciones mes de ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
}

void FrmAnexoCaja::AjustaPrt(ClsPrtFlxGrid& prt) {
  QStringList tot;
  for (FlexGrid* g : {gridTot_, GridTot1})
    for (int c = 0; c < kColsCaja; ++c) tot << g->TextMatrix(0, c);
  prt.Total(tot);
  prt.NTotLines = 2;
}
