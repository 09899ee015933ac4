/*
 * Builds the monthly report of employees whose hire date, termination date or both fall in the
 * chosen month and who have a payslip of that month. The constructor adds the two selector boxes,
 * the "Finiquito" button and a footer with the row count. It also routes the search button through
 * BtBuscarClick, which requires at least one ticked box before the frame's Buscar runs. LoadGrid
 * runs one query over employees joined to the month's summary. For terminations it then runs one
 * query per row for the cause and settlement of the movement ending on that date. The hidden id
 * column lets BtFiniquitoClick hand the row's employee to AbreFiniquito.
 */
#include "FrmFiniquitados.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmFiniquito.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "Rut.h"
#include "ValoresMes.h"

namespace {

// Eight columns; the last, kColId, has zero width and holds the employee id that BtFiniquitoClick
// reads.
constexpr int kCols = 8;
constexpr int kColTermino = 3;
constexpr int kColCausa = 5;
constexpr int kColFiniq = 6;
constexpr int kColId = 7;
// Alignment codes given to SetColAlignment in the column table of SetupGrid.
constexpr int kAlDerecha = 7;
constexpr int kAlIzquierda = 1;
// Format of the hire and termination dates in the grid.
const QString kFmtFecha = QStringLiteral("dd mmm yyyy");


}  // namespace

// The report definition is built by a lambda called on the spot; buscaAlAbrir is false, so nothing
// is listed until the user searches.
FrmFiniquitados::FrmFiniquitados(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmFiniquitados"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Lista de Empleados Finiquitados o Contratados del mes");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::A;
                   d.beepSinDatos = true;
                   d.empresaTrasPrt = true;
                   d.buscaAlAbrir = false;
                   return d;
                 }(),
                 parent),
      AbreFiniquito(ShowFrmFiniquito) {
  // This report has no totals grid.
  gridTot_->hide();
  Ck_Contrat = new CheckBox(QStringLiteral("Ck_Contrat"), QStringLiteral("Contratados"), this);
  Ck_Finiq = new CheckBox(QStringLiteral("Ck_Finiq"), QStringLiteral("Finiquitados"), this);
  // "Finiquitados" starts ticked, so a first search lists the month's terminations.
  Ck_Finiq->SetValue(1);
  AddSelector(Ck_Contrat);
  AddSelector(Ck_Finiq);
  // The search button after the boxes.
  if (auto* fl = qobject_cast<QBoxLayout*>(frame1_->layout())) {
    // Taking the search button out and adding it again moves it to the end of the frame's row,
    // after the selectors added above.
    fl->removeWidget(btBuscar_);
    fl->addWidget(btBuscar_);
  }
  bt_Finiquito = new CommandButton(QStringLiteral("bt_Finiquito"), QStringLiteral("Finiquito"), this);
  bt_Finiquito->setToolTip(QStringLiteral("Propuesta Finiquito"));
  AddBotonEstado(bt_Finiquito);
  btCopy_->setToolTip(QStringLiteral("Copiar para pegar en Excel"));
  auto* pie = new QHBoxLayout;
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  tx_Info->SetLocked(true);
  tx_N = new TextBox(QStringLiteral("tx_N"), this);
  tx_N->SetLocked(true);
  tx_N->SetAlignment(1);
  tx_N->setMaximumWidth(TwipsToPx(855));
  pie->addWidget(tx_Info, 1);
  pie->addWidget(tx_N);
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->addLayout(pie);

  for (CheckBox* c : {Ck_Finiq, Ck_Contrat}) connect(c, &CheckBox::Click, this, [this] { SetEstado(false); });
  // The frame's own handlers on the search button are dropped, so a click goes through
  // BtBuscarClick and its check of the boxes.
  btBuscar_->disconnect();
  connect(btBuscar_, &QPushButton::clicked, this, [this] { BtBuscarClick(); });
  connect(bt_Finiquito, &QPushButton::clicked, this, [this] { BtFiniquitoClick(); });
  // The footer shows the row's RUT and the text of the chosen cell.
  connect(grid_, &FlexGrid::SelChange, this, [this] {
    tx_Info->SetText(grid_->TextMatrix(grid_->Row(), 0) + QStringLiteral(" - ") + grid_->Text());
  });
  resize(TwipsToPx(15000), TwipsToPx(8400));
}

int ShowFrmFiniquitados(QWidget* parent) { return AbreReporte<FrmFiniquitados>(parent); }

// Titles, widths in twips and alignments come from one table; the RUT width depends on the grid,
// and the id column gets width 0.
void FrmFiniquitados::SetupGrid() {
  grid_->SetCols(kCols);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kCols] = {{"RUT", AnchoRutTwips(grid_), kAlDerecha},         {"Nombre", 3000, kAlIzquierda},  {"Ingreso", 1100, kAlDerecha},
                   {"Término", 1100, kAlDerecha},     {"Líquido", 1100, kAlDerecha},   {"Causal Finiquito", 4500, kAlIzquierda},
                   {"Finiquito", 1100, kAlDerecha},   {"", 0, kAlDerecha}};
  for (int c = 0; c < kCols; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alin);
  }
  GridFillRows(GridRef(grid_), 1);
}

// With neither box ticked there would be no condition for the OR clause in LoadGrid, so the search
// is refused with a message.
void FrmFiniquitados::BtBuscarClick() {
  if (Ck_Finiq->Value() == 0 && Ck_Contrat->Value() == 0) {
    MsgAviso(QStringLiteral("Debe seleccionar ") + Ck_Contrat->text() + QStringLiteral(" o ") + Ck_Finiq->text() +
                 QLatin1Char('.'),
             MsgStyle::Exclamation);
    return;
  }
  Buscar();
}

void FrmFiniquitados::LoadGrid() {
  // Year and month come from the combos' item data, with -1 when nothing is chosen.
  const long ano = LstCurItemDataDef(cbAno_, -1), mes = LstCurItemDataDef(cbMes_, -1);
  // Year-month key matched against Resumen.AnoMes, year times 100 plus month.
  const long m = ano * 100 + mes;
  const long d1 = DiaSerial(static_cast<int>(ano), static_cast<int>(mes), 1);
  // Last day of the month: the first day of the next month minus one; December rolls over to
  // January of the next year.
  const long d2 = (mes == 12 ? DiaSerial(static_cast<int>(ano) + 1, 1, 1) : DiaSerial(static_cast<int>(ano), static_cast<int>(mes) + 1, 1)) - 1;
  const bool finiq = Ck_Finiq->Value() != 0, contrat = Ck_Contrat->Value() != 0;
  QStringList cuando;
  if (contrat) cuando << QStringLiteral("e.FIngreso BETWEEN ? AND ?");
  if (finiq) cuando << QStringLiteral("e.FTermino BETWEEN ? AND ?");
  QVariantList par{V(gIdEmpresa), V(m)};
  // Parameters follow the placeholders: company and month, then one d1, d2 pair for each clause,
  // in the order the clauses were added.
  for (int i = 0; i < cuando.size(); ++i) par << V(d1) << V(d2);
  // An employee is listed with the payslip of the month: the month of the
  // hire or the termination, whichever the choice matched.
  QString sql = QStringLiteral(
      "SELECT e.idEmpl, e.Rut, e.Nombre, e.FIngreso, e.FTermino, r.Liquido, r.AnoMes"
      " FROM Empleados e INNER JOIN Resumen r ON r.idEmpresa=e.idEmpresa AND r.idEmpl=e.idEmpl"
      " WHERE e.idEmpresa=? AND r.AnoMes=?");
  sql += SqlEmplVisibles({.empl = QStringLiteral("e"), .ccosto = QStringLiteral("r")});
  sql += QStringLiteral(" AND (") + cuando.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY e.Nombre, e.idEmpl");

  grid_->SetRedraw(false);
  // Resets the grid to one blank data row, so an empty result still leaves one empty row under the
  // titles.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kCols; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int fila = grid_->FixedRows();
  // Kept in step with the grid rows, so that row r matches entry r minus FixedRows in the cause
  // lookup below.
  std::vector<std::pair<long, long>> terminos;  // employee and termination date of each row
  // When no box is ticked, no query runs and the loop below is skipped.
  RsPtr rs = cuando.isEmpty() ? RsPtr() : OpenRsParams(gDbConn, sql, par);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    if (fila >= grid_->Rows()) grid_->SetRows(fila + 1);
    grid_->SetTextMatrix(fila, 0, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    grid_->SetTextMatrix(fila, 1, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    grid_->SetTextMatrix(fila, 2, FmtDateOrEmpty(FldVal(rs, QStringLiteral("FIngreso")).toDouble(), kFmtFecha));
    grid_->SetTextMatrix(fila, kColTermino, FmtDateOrEmpty(FldVal(rs, QStringLiteral("FTermino")).toDouble(), kFmtFecha));
    grid_->SetTextMatrix(fila, 4, FmtMontoPayroll(FldVal(rs, QStringLiteral("Liquido")).toDouble(), 0));
    grid_->SetTextMatrix(fila, kColId, FldVal(rs, QStringLiteral("idEmpl")).toString());
    // The termination day number kept here is matched against MovPersonal.Hasta below.
    terminos.emplace_back(FldVal(rs, QStringLiteral("idEmpl")).toLongLong(),
                          FldVal(rs, QStringLiteral("FTermino")).toLongLong());
    ++fila;
  }
  if (rs) CloseRs(rs);
  // Count of listed employees, taken before GridFillRows adds filler rows.
  const int nEmpl = fila - grid_->FixedRows();
  // The cause and the settlement of the termination movement that ends on the
  // termination date.
  if (finiq) {
    // One query per listed row; hired-only rows have an empty or out-of-month termination date and
    // usually find nothing. Only the first record of each result is used.
    for (int r = grid_->FixedRows(); r < fila; ++r) {
      const auto [idEmpl, termino] = terminos[size_t(r - grid_->FixedRows())];
      RsPtr c = OpenRsParams(
          gDbConn,
          QStringLiteral("SELECT c.Causa, c.Descrip, f.Finiquito FROM (MovPersonal m INNER JOIN CausaFiniq f ON "
                         "m.idEmpresa=f.idEmpresa AND m.idMovPersonal=f.idMovPersonal) INNER JOIN CausalesFin c ON "
                         "f.CodArtic=c.CodCausal WHERE m.idEmpresa=? AND m.idEmpl=? AND m.Hasta=?"),
          {V(gIdEmpresa), V(idEmpl), V(termino)});
      if (c && !c->Eof()) {
        grid_->SetTextMatrix(r, kColCausa, FldVal(c, QStringLiteral("Causa")).toString() + QStringLiteral(": ") +
                                               FldVal(c, QStringLiteral("Descrip")).toString());
        grid_->SetTextMatrix(r, kColFiniq, FmtFldVal(c->Fields(QStringLiteral("Finiquito")), QStringLiteral("#,##0")));
      }
      if (c) CloseRs(c);
    }
  }
  tx_N->SetText(StrNum(nEmpl));
  // Filler rows are added after the count, so they never count as employees.
  GridFillRows(GridRef(grid_), 1);
  grid_->SetRedraw(true);
}

// The row must be a data row with a termination date and a positive id; otherwise it beeps.
// Nothing happens while Pendiente() is true.
void FrmFiniquitados::BtFiniquitoClick() {
  if (Pendiente()) return;
  const int r = grid_->Row();
  const long idEmpl = r >= grid_->FixedRows() ? grid_->TextMatrix(r, kColId).toLong() : 0;
  if (r < grid_->FixedRows() || grid_->TextMatrix(r, kColTermino).trimmed().isEmpty() || idEmpl <= 0) {
    Beep();
    return;
  }
  if (MsgAviso(QStringLiteral("La siguiente ventana permite calcular una propuesta de finiquito utilizando los datos "
                              "ingresados en el sistema, de acuerdo al Art. 9 del Código del Trabajo.") +
                   kCrLf + QStringLiteral("¿Desea continuar?"),
               MsgStyle::Question | MsgStyle::YesNo) != MsgResult::Yes)
    return;
  // AbreFiniquito can be replaced; when it is empty, the click does nothing after the question.
  if (AbreFiniquito) AbreFiniquito(StrNum(idEmpl));
}


// The month line added when the grid is copied.
QStringList FrmFiniquitados::LineasCopia() const {
  return {QStringLiteral("Mes: ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
}

// Print titles: a blank line, the caption, the ticked types joined by " y " (Finiquitados first),
// the month, and a blank line.
QStringList FrmFiniquitados::TitulosPrt() const {
  QStringList tipos;
  if (Ck_Finiq->Value() != 0) tipos << Ck_Finiq->text();
  if (Ck_Contrat->Value() != 0) tipos << Ck_Contrat->text();
  return {QStringLiteral(" "), def_.caption,
          tipos.join(QStringLiteral(" y ")) + QStringLiteral(" - Mes: ") + cbMes_->Text() + QLatin1Char(' ') +
              cbAno_->Text(),
          QString()};
}

void FrmFiniquitados::AjustaPrt(ClsPrtFlxGrid& prt) {
  prt.PrintFecha = false;
  // The company names on the print are cleared when the letterhead option is off.
  if (gOptLibroRem.PrtMembrete == 0) prt.Nombres({QString()});
  prt.ColObligatoria = 0;
  prt.Encabezados({QString()});
  prt.NTotLines = 0;
}
