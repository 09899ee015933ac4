/*
 * Lists the open company's employees who have a salary row in the chosen month and meet the chosen
 * filter: the 3% retention, the COVID insurance, or unemployment insurance codes 1 and 7.
 * FrmFiltroEmpleados sits on the report frame. The frame's Cargar runs LoadFiltroEmpl, which
 * builds one SQL string from the year, month and filter combos. It fills the grid, and with the
 * retention filter adds an amount column and a total row. CopyText, TitulosPrt and AjustaPrt read
 * the same combos for the copy and print titles. AjustaPrt hides the amount column in print unless
 * the retention filter is chosen.
 */
#include "FrmFiltroEmpleados.h"

#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"

namespace {

// kColMonto is the amount column, which is filled only by the retention filter. The filter codes
// below are the item data of cb_Filtro.
constexpr int kColsFiltro = 5;
constexpr int kColMonto = 4;
constexpr int kFiltroRetenc3 = 1;
constexpr int kFiltroCovid = 2;
constexpr int kFiltroSegCes = 4;

}  // namespace

FrmFiltroEmpleados::FrmFiltroEmpleados(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmFiltroEmpleados"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Filtro Trabajadores");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::A;
                   d.apaisado = true;
                   d.buscaAlAbrir = false;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  // The retention total is written as a grid row by LoadFiltroEmpl, so the frame's totals grid is
  // not needed.
  gridTot_->hide();  // the total is a row of the grid
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("Filtro:"), this));
  cb_Filtro = new ComboBox(QStringLiteral("cb_Filtro"), this);
  AddSelector(cb_Filtro);
  LstAddItem(cb_Filtro, QStringLiteral("Retenc. 3%"), kFiltroRetenc3, true);
  LstAddItem(cb_Filtro, QStringLiteral("Seg. Covid"), kFiltroCovid);
  LstAddItem(cb_Filtro, QStringLiteral("Seguro Censantía"), kFiltroSegCes);
  // Choosing another filter passes false to the frame's SetEstado.
  connect(cb_Filtro, &ComboBox::Click, this, [this] { SetEstado(false); });
  tx_N = new TextBox(QStringLiteral("tx_N"), this);
  tx_N->SetLocked(true);
  tx_N->setMaximumWidth(TwipsToPx(900));
  AddSelector(tx_N);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  tx_Info->SetLocked(true);
  // This note matches the query's INNER JOIN with Sueldos for the chosen month.
  tx_Info->SetText(QStringLiteral("Sólo se incluyen trabajadores con sueldo en el mes."));
  // Puts tx_Info below gridTot_ when the frame's layout is vertical.
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->insertWidget(col->indexOf(gridTot_) + 1, tx_Info);
  resize(TwipsToPx(10500), TwipsToPx(7200));
}

int ShowFrmFiltroEmpleados(QWidget* parent) { return AbreReporteEmpresa<FrmFiltroEmpleados>(parent); }

void FrmFiltroEmpleados::SetupGrid() {
  grid_->SetCols(kColsFiltro);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsFiltro] = {
      {"RUT", -1, 7}, {"Nombre", 3000, 1}, {"Ingreso", 1100, 7}, {"Término", 1100, 7}, {"", 1100, 7}};
  for (int c = 0; c < kColsFiltro; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho < 0 ? AnchoRutTwips(grid_) : cols[c].ancho);  // -1: the RUTs
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

void FrmFiltroEmpleados::LoadFiltroEmpl() {
  // The combos' item data give yyyymm: year 2024 and month 5 make 202405. With nothing selected
  // both default to -1, giving -101, which matches no month.
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  const int filtro = static_cast<int>(LstCurItemDataDef(cb_Filtro, -1));
  // Only the retention filter has an amount, so only it gets the column heading.
  grid_->SetTextMatrix(0, kColMonto, filtro == kFiltroRetenc3 ? QStringLiteral("Retención 3%") : QString());
  QString cond;
  switch (filtro) {
    case kFiltroRetenc3: cond = QStringLiteral(" And s.Retenc3P <> 0"); break;
    case kFiltroCovid: cond = QStringLiteral(" And s.SegCovid <> 0"); break;
    case kFiltroSegCes: cond = QStringLiteral(" And e.ConSegCes IN (1,7)"); break;
    // An unknown filter warns, sets sinResultado_ and returns before the grid is touched.
    default:
      MsgAviso(QStringLiteral("Filtro no soportado."), MsgStyle::Exclamation);
      sinResultado_ = true;
      return;
  }
  const bool ret3 = filtro == kFiltroRetenc3;
  QString sql = QStringLiteral("SELECT e.idEmpl, e.RUT, ") + SqlNombreEmpl(true, QStringLiteral("e"), false) +
                QStringLiteral(", e.FIngreso, e.FTermino");
  // The retention and its reliquidation part come from Resumen through a LEFT JOIN. A missing
  // Resumen row gives nulls, which read as 0 below.
  if (ret3) sql += QStringLiteral(", r.Retenc3P, r.RelRetenc3P");
  sql += QStringLiteral(" FROM (Empleados as e INNER JOIN Sueldos as s ON e.idEmpresa = s.idEmpresa AND e.idEmpl = s.idEmpl)");
  if (ret3)
    sql += QStringLiteral(" LEFT JOIN Resumen as r ON s.idEmpresa=r.idEmpresa And s.idEmpl = r.idEmpl AND s.AnoMes = "
                          "r.AnoMes");
  // The company and month are written into the SQL as numbers, not passed as parameters.
  sql += QStringLiteral(" WHERE e.idEmpresa=") + StrNum(gIdEmpresa) + QStringLiteral(" And s.AnoMes=") + StrNum(anoMes);
  // The cost-centre test applies to the month's salary row s, and the visibility test to the
  // employee e.
  sql += SqlFiltroCCosto(-1, QStringLiteral("s"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  sql += cond + QStringLiteral(" ORDER BY ") + SqlNombreEmpl(false, QStringLiteral("e"), false) +
         QStringLiteral(", e.idEmpl");

  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows() + 1);
  // Blanks the one remaining data row so an empty result shows nothing.
  for (int c = 0; c < kColsFiltro; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int r = grid_->FixedRows();
  double total = 0;
  if (RsPtr rs = OpenRs(gDbConn, sql)) {
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
      if (r >= grid_->Rows()) grid_->SetRows(r + 1);
      const auto n = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toDouble(); };
      grid_->SetTextMatrix(r, 0, FmtRut(n("RUT")));
      grid_->SetTextMatrix(r, 1, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
      grid_->SetTextMatrix(r, 2, FmtDateOrEmpty(n("FIngreso"), QStringLiteral("dd mmm yyyy")));
      grid_->SetTextMatrix(r, 3, FmtDateOrEmpty(n("FTermino"), QStringLiteral("dd mmm yyyy")));
      if (ret3) {
        // The amount shown is Retenc3P plus RelRetenc3P: 12000 and 3000 give 15000. The same sum
        // feeds the total.
        const double v = n("Retenc3P") + n("RelRetenc3P");
        grid_->SetTextMatrix(r, kColMonto, Fmt0(v));
        total += v;
      }
    }
    CloseRs(rs);
  }
  // nFilas counts data rows only, before any total row.
  const int nFilas = r - grid_->FixedRows();
  tx_N->SetText(QString::number(nFilas));
  // The retention's total, from two employees on.
  if (ret3 && nFilas > 1) {
    if (r >= grid_->Rows()) grid_->SetRows(r + 1);
    grid_->SetTextMatrix(r, 1, QStringLiteral("Total"));
    grid_->SetTextMatrix(r, kColMonto, Fmt0(total));
    GridSetBackColor(GridRef(grid_), r, -1, 0);
  }
  GridFillRows(GridRef(grid_), 0);
  // Scrolls back to the first data row after a reload.
  grid_->SetTopRow(grid_->FixedRows());
  grid_->SetRedraw(true);
}

QString FrmFiltroEmpleados::CopyText() const {
  // The copy's title names the month, year and filter, one per line, each with a tab after its
  // label.
  const QString titulo = def_.caption + QStringLiteral("\r\nMes: \t") + cbMes_->Text() + QLatin1Char(' ') +
                         cbAno_->Text() + QStringLiteral("\r\nFiltro:\t") + cb_Filtro->Text();
  return GridClipText(GridRef(grid_), titulo, false, -1, false, false);
}

QStringList FrmFiltroEmpleados::TitulosPrt() const {
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  // Print titles: the caption, then the filter and the month formatted by FmtAnoMes.
  return {def_.caption, cb_Filtro->Text() + QStringLiteral(" - ") + FmtAnoMes(anoMes)};
}

void FrmFiltroEmpleados::AjustaPrt(ClsPrtFlxGrid& prt) {
  std::vector<double> wi(static_cast<size_t>(grid_->Cols()));
  // Print widths are the screen widths times 1.3, rounded: 1100 twips print as 1430.
  for (int c = 0; c < grid_->Cols(); ++c) wi[static_cast<size_t>(c)] = std::round(grid_->ColWidth(c) * 1.3);
  // Without the retention filter the empty amount column is given width 0 in print.
  if (LstCurItemDataDef(cb_Filtro, -1) != kFiltroRetenc3) wi[kColMonto] = 0;
  prt.ColWi(wi);
  // One empty total line and NTotLines 0: the printer gets no totals of its own, because the
  // retention total is already a grid row.
  prt.Total({QString()});
  prt.NTotLines = 0;
}
