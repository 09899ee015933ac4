/*
 * Builds the Mutual annex for one month. LoadAnexoMutual reads the month's record (for its day
 * count) and the month's insurance rate. It then lists every employee with an accident-insurance
 * amount, placing the taxable pay in the ordinary or the independent column according to
 * SegAccPat, and keeps the totals in whole pesos. It can also add employees on leave for the whole
 * month who are not already listed. Three rows under the grid follow its columns on scroll and
 * resize: gridTot_ with counts, pay and the Sanna rate, GridTot1 with the Mutual's contributions,
 * and gr_21227. Copying includes all three rows; printing includes only the first two.
 */
#include "FrmAnexoMutual.h"

#include <algorithm>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>

#include "AnexosComun.h"
#include "AnoMesEmpr.h"
#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "PrtGridSrc.h"
#include "Rut.h"
#include "Tasas.h"

namespace {

const QString kCaptionMutual = QStringLiteral("Anexo Mutual");
// Column 6 is zero-width and stores each listed employee's idEmpl.
constexpr int kColsMutual = 7, kColIdMutual = 6;

struct ColDefMutual {
  const char* h;
  int width, align;
};
// Its alignment of -1 leaves that column's default alignment unchanged.
const ColDefMutual kColDefsMutual[kColsMutual] = {
    {"Nombre", 2800, GridAlign::Left},
    {"RUT", -1, GridAlign::Right},
    {"Imponible", 1400, GridAlign::Right},
    {"Independiente", 1400, GridAlign::Right},
    {"Impon. Sanna", 1300, GridAlign::Right},
    {"Ley Sanna", 1300, GridAlign::Right},
    {"", 0, -1},
};

}  // namespace

FrmAnexoMutual::FrmAnexoMutual(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmAnexoMutual"),
                 [] {
                   ReporteDef d;
                   d.caption = kCaptionMutual;
                   d.captionEmpresa = false;
                   // There is no cost-centre selector; key column 1 (RUT).
                   d.conCCosto = false;
                   d.colClave = 1;
                   d.ctrlC = CtrlCopia::P;
                   return d;
                 }(),
                 parent) {
  // The form runs as a dialog with only a title and a close button, and the frame's close button
  // is hidden.
  btClose_->hide();
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  Ck_Lic = new CheckBox(QStringLiteral("Ck_Lic"), QStringLiteral("Incluir empleados que tuvieron licencia todo el mes."),
                        this);
  AddSelector(Ck_Lic);
  // Ticking or unticking the leave option calls SetEstado(false), like any other selector change.
  connect(Ck_Lic, &CheckBox::Click, this, [this] { SetEstado(false); });
  GridTot1 = new FlexGrid(QStringLiteral("GridTot1"), this);
  gr_21227 = new FlexGrid(QStringLiteral("gr_21227"), this);
  // The two extra rows are inserted just under gridTot_, GridTot1 first, and only when the layout
  // is a QVBoxLayout.
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) {
    col->insertWidget(col->indexOf(gridTot_) + 1, GridTot1);
    col->insertWidget(col->indexOf(GridTot1) + 1, gr_21227);
  }
  // When the grid scrolls, the two extra rows copy grid_'s column widths so their cells stay under
  // the matching columns.
  connect(grid_, &FlexGrid::Scroll, this, [this] {
    GridSyncColWidths(GridTot1, grid_);
    GridSyncColWidths(gr_21227, grid_);
  });
  resize(TwipsToPx(10185), TwipsToPx(7680));
}

int ShowFrmAnexoMutual(QWidget* parent) { return AbreReporte<FrmAnexoMutual>(parent); }

void FrmAnexoMutual::SetupGrid() {
  // The caption names the Mutual of the month the program is working on.
  def_.caption = kCaptionMutual + QLatin1Char(' ') + gRegAnoMesEmpr.Mutual;
  // The title is set again because the caption has just changed.
  setWindowTitle(def_.caption);
  grid_->SetCols(kColsMutual);
  GridStdAlign(grid_, false);
  for (int c = 0; c < kColsMutual; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(kColDefsMutual[c].h));
    grid_->SetColWidth(
        c, kColDefsMutual[c].width < 0 ? AnchoRutTwips(grid_) : kColDefsMutual[c].width);  // -1: the RUTs
    if (kColDefsMutual[c].align >= 0) grid_->SetColAlignment(c, kColDefsMutual[c].align);
  }
  gridTot_->SetCols(kColsMutual);
  LayoutTot();
  // Each extra row is one non-fixed row with grid_'s column count and no scroll bars, placed under
  // grid_ by GridTotLayout.
  for (FlexGrid* g : {GridTot1, gr_21227}) {
    g->SetRows(1);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    g->SetCols(kColsMutual);
    g->SetScrollBars(0);
    bool below = false;
    GridTotLayout(grid_, g, below);
  }
}

// The Mutual and Law 21.227 rows follow the totals row under the grid's columns.
void FrmAnexoMutual::resizeEvent(QResizeEvent* e) {
  FrmReporte::resizeEvent(e);
  for (FlexGrid* g : {GridTot1, gr_21227}) {
    // Skips rows that are not yet created or not yet set up by SetupGrid, whose column count still
    // differs from grid_'s.
    if (!g || g->Cols() != grid_->Cols()) continue;
    bool below = false;
    GridTotLayout(grid_, g, below);
    GridSyncColWidths(g, grid_);
  }
}

// Blanks the body and all three rows under the grid, so a failed search leaves nothing from the
// previous one.
void FrmAnexoMutual::Vacia() {
  grid_->SetRows(grid_->FixedRows() + 1);
  GridClearRows(grid_, false);
  for (FlexGrid* g : {gridTot_, GridTot1, gr_21227})
    for (int c = 0; c < g->Cols(); ++c) g->SetTextMatrix(0, c, QString());
}

void FrmAnexoMutual::LoadAnexoMutual() {
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  const bool conLic = Ck_Lic->Value() == 1;
  Vacia();
  // The month's own parameters (its number of days for the leave test).
  RegAnoMesEmprT mes;
  // Without the month's record, nothing is listed and the rate is not read.
  if (!LoadAnoMesEmpr(anoMes, mes)) {
    sinResultado_ = true;
    GridFillRows(grid_, 1);
    return;
  }
  // The rate stays 0, and shows as such in GridTot1, unless the month's row has Seguro set to a
  // non-zero value.
  double tasa = 0;
  RsPtr rt = OpenRsParams(gDbConn, QStringLiteral("SELECT PorcSeguro, Seguro FROM AnoMesEmpr WHERE idEmpresa=? AND AnoMes=?"),
                          {V(gIdEmpresa), V(anoMes)});
  if (rt && !rt->Eof() && FldNum(rt, "Seguro") != 0) tasa = FldNum(rt, "PorcSeguro");
  if (rt) CloseRs(rt);

  // The contributors.
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("e"), false);
  // Only employees whose summary has a non-zero employer, employee, Sanna or 21.227 accident
  // amount are listed. Visibility filters the employee and the summary's cost centre.
  QString sql = QStringLiteral("SELECT ") + nombre +
                QStringLiteral(
                    " as Nombre, e.idEmpl, e.Rut, r.ImponPrev, r.SegAcc, r.SegAccSanna, r.CotAcc21227, r.SegAccEmpl, "
                    "e.SegAccPat, r.ImponSanna FROM Empleados as e INNER JOIN Resumen as r ON e.idEmpresa=r.idEmpresa "
                    "And e.idEmpl=r.idEmpl WHERE r.AnoMes=? AND e.idEmpresa=? And (r.SegAcc <> 0 OR r.CotAcc21227 <> 0 "
                    "OR r.SegAccEmpl <> 0 OR r.SegAccSanna <> 0)");
  sql += SqlEmplVisibles({.empl = QStringLiteral("e"), .ccosto = QStringLiteral("r")});
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", e.Rut");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(anoMes), V(gIdEmpresa)});

  // Whole pesos, in 64 bits: a large company's month passes the 32-bit range.
  int64_t impon = 0, imponInd = 0, mutual = 0, mutualInd = 0, sanna = 0, ley21227 = 0;
  // The listed ids, used to keep them out of the leave query.
  QStringList ids;
  int row = grid_->FixedRows() - 1;
  grid_->SetRedraw(false);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    ++row;
    if (row >= grid_->Rows()) grid_->SetRows(row + 1);
    const long idEmpl = static_cast<long>(FldNum(rs, "idEmpl"));
    ids << StrNum(idEmpl);
    grid_->SetTextMatrix(row, kColIdMutual, StrNum(idEmpl));
    grid_->SetTextMatrix(row, 1, FmtRut(FldVal(rs, "Rut").toString().trimmed().toDouble()));
    grid_->SetTextMatrix(row, 0, FmtNombrePropio(FldVal(rs, "Nombre").toString().trimmed()));
    const int64_t pago = APesos(FldNum(rs, "ImponPrev"));
    // A non-zero SegAccPat sends the pay to column 3 and adds the employee's own insurance.
    // Otherwise, for example, 1000.6 − 30.2 + 0 is rounded term by term to 1001 − 30 + 0 = 971.
    if (FldNum(rs, "SegAccPat") != 0) {
      grid_->SetTextMatrix(row, 3, Fmt0(static_cast<double>(pago)));
      imponInd += pago;
      mutualInd += static_cast<int64_t>(RedondeaEntero(FldNum(rs, "SegAccEmpl")));
    } else {
      grid_->SetTextMatrix(row, 2, Fmt0(static_cast<double>(pago)));
      impon += pago;
      mutual += static_cast<int64_t>(RedondeaEntero(FldNum(rs, "SegAcc")) -
                                     RedondeaEntero(FldNum(rs, "SegAccSanna")) +
                                     RedondeaEntero(FldNum(rs, "CotAcc21227")));
    }
    // Both Sanna columns are filled for each listed employee, whichever pay column the pay went
    // to.
    grid_->SetTextMatrix(row, 4, FmtN(FldNum(rs, "ImponSanna")));
    grid_->SetTextMatrix(row, 5, FmtN(FldNum(rs, "SegAccSanna")));
    sanna += static_cast<int64_t>(RedondeaEntero(FldNum(rs, "SegAccSanna")));
    // The running total is rounded after every addition. For example, two amounts of 10.4 give 10
    // and then 20.
    ley21227 = static_cast<int64_t>(std::nearbyint(static_cast<double>(ley21227) + FldNum(rs, "CotAcc21227")));
  }
  if (rs) CloseRs(rs);

  // The employees on leave the whole month, not already listed.
  if (conLic) {
    const QString nom = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
    QString q = QStringLiteral("SELECT ") + nom +
                QStringLiteral(
                    " as Nombre, Empleados.Rut FROM Empleados INNER JOIN Licencias ON "
                    "Empleados.idEmpresa=Licencias.idEmpresa And Empleados.idEmpl=Licencias.idEmpl WHERE "
                    "Empleados.idEmpresa=? AND Licencias.AnoMes=? And Licencias.nDias >= ?");
    // Leave rows follow the user's cost centres through the month's salary row.
    q += SqlEmplVisibles(
        {.empl = QStringLiteral("Empleados"), .porSueldos = true, .mesSueldo = QStringLiteral("Licencias.AnoMes")});
    // The list holds only numbers joined by commas; the clause is left out when no contributor was
    // listed.
    if (!ids.isEmpty()) q += QStringLiteral(" And Not Empleados.idEmpl IN (") + ids.join(QLatin1Char(',')) + QStringLiteral(")");
    q += QStringLiteral(" ORDER BY ") + nom + QStringLiteral(", Empleados.Rut");
    RsPtr rl = OpenRsParams(gDbConn, q, {V(gIdEmpresa), V(anoMes), V(mes.DiasMes)});
    for (; rl && !rl->Eof(); rl->MoveNext()) {
      ++row;
      if (row >= grid_->Rows()) grid_->SetRows(row + 1);
      grid_->SetTextMatrix(row, 1, FmtRut(FldVal(rl, "Rut").toString().trimmed().toDouble()));
      grid_->SetTextMatrix(row, 0, FmtNombrePropio(FldVal(rl, "Nombre").toString().trimmed()));
      grid_->SetTextMatrix(row, 2, QStringLiteral("0"));
    }
    if (rl) CloseRs(rl);
  }
  // n counts both contributors and leave rows.
  const int n = row - grid_->FixedRows() + 1;

  gridTot_->SetTextMatrix(0, 0, QStringLiteral("TOTAL"));
  gridTot_->SetTextMatrix(0, 1, Fmt0(n) + QLatin1Char(' '));
  gridTot_->SetTextMatrix(0, 2, Fmt0(static_cast<double>(impon)));
  gridTot_->SetTextMatrix(0, 3, Fmt0(static_cast<double>(imponInd)));
  // The Sanna rate label appears only when some Sanna amount was summed.
  if (sanna > 0)
    gridTot_->SetTextMatrix(0, 5, QStringLiteral("Sanna ") + FmtTasaPct(TasaSanna(static_cast<int32_t>(anoMes))));
  GridTot1->SetTextMatrix(0, 0, QStringLiteral("MUTUAL ") + FmtTasaPct(tasa));
  GridTot1->SetTextMatrix(0, 2, Fmt0(static_cast<double>(mutual)));
  GridTot1->SetTextMatrix(0, 3, Fmt0(static_cast<double>(mutualInd)));
  GridTot1->SetTextMatrix(0, 5, FmtN(static_cast<double>(sanna)));
  gr_21227->SetTextMatrix(0, 0, QStringLiteral("Ley 21.227 "));
  gr_21227->SetTextMatrix(0, 2, Fmt0(static_cast<double>(ley21227)));
  grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
  grid_->SetRedraw(true);
}

QStringList FrmAnexoMutual::LineasCopia() const {
  // Only the month heads the copy, since this report has no cost centre.
  return {QStringLiteral("Mes: \t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
}

QString FrmAnexoMutual::CopyText() const {
  QString t = FrmReporte::CopyText();
  // Both extra rows are appended after the frame's own text, without a title.
  for (FlexGrid* g : {GridTot1, gr_21227}) t += GridClipText(g, QString(), false, -1, false, false);
  return t;
}

QStringList FrmAnexoMutual::TitulosPrt() const {
  return {windowTitle(), QStringLiteral("Remuneraciones mes de ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
}

void FrmAnexoMutual::AjustaPrt(ClsPrtFlxGrid& prt) {
  QStringList tot;
  // Two total lines of seven cells each, gridTot_ then GridTot1; the Law 21.227 row is not
  // printed.
  for (FlexGrid* g : {gridTot_, GridTot1})
    for (int c = 0; c < kColsMutual; ++c) tot << g->TextMatrix(0, c);
  prt.Total(tot);
  prt.NTotLines = 2;
}
