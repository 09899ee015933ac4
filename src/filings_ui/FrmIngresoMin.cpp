/*
 * Lists a month's candidates below a maximum gross pay and sends them to the clipboard or to a
 * spreadsheet. The constructor builds and fills the controls, sets a starting maximum and then
 * wires the change signals to Cambio. Buscar checks the period and the saved liquidations.
 * LoadCandidatos checks the maximum, fetches IngresoMinCandidatos and fills the grid, enabling
 * Exportar and Copiar only when there are rows. GenPlanilla writes grid columns 1 to 9 into the
 * workbook at RutaPlanilla. The last grid column holds the employee id and marks which rows carry
 * a candidate.
 */
#include "FrmIngresoMin.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QResizeEvent>
#include <QFileInfo>
#include <cmath>

#include "AppState.h"
#include "Chequeos.h"
#include "ClsExcel.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "EnlaceDocs.h"
#include "FlexGrid.h"
#include "FormBuilder.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "IngresoMin.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "RegFiles.h"
#include "TxtCtl.h"

namespace {
// kColId is the last column; SetupGrid gives it no title and zero width, so the id stays out of
// sight.
constexpr int kCols = 11;
constexpr int kColId = 10;

}  // namespace

FrmIngresoMin::FrmIngresoMin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmIngresoMin"));
  FormBuilder fb(this, QStringLiteral("Ingreso Mínimo Garantizado"), FormBuilder::ButtonsBottom);
  fb.BeginFrame(QStringLiteral("Frame1"), QString());
  fb.BeginRow();
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QString());
  txMax_ = fb.Text(QStringLiteral("tx_SBrutoMax"), QStringLiteral("Sueldo Bruto máximo:"), 12);
  btSearch_ = fb.InlineButton(QStringLiteral("bt_Search"), QStringLiteral("Buscar"));
  txNReg_ = fb.Text(QStringLiteral("tx_nReg"), QString());
  fb.EndRow();
  fb.EndFrame();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  txInfo_ = fb.Text(QStringLiteral("tx_Info"), QString());
  laLink_ = NuevoEnlaceDocs(this, QStringLiteral("la_LinkLRE"), QStringLiteral("Suplemento"), QStringLiteral("INGMINGAR"));
  fb.Add(laLink_);
  btCopy_ = fb.Button(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  btExport_ = fb.Button(QStringLiteral("bt_Export"), QStringLiteral("Exportar"));
  btClose_ = fb.Button(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  txMax_->setToolTip(QStringLiteral("Sueldo Bruto máximo"));
  txMax_->setMaximumWidth(120);
  txNReg_->SetLocked(true);
  txNReg_->setMaximumWidth(70);
  txInfo_->SetLocked(true);
  grid_->setMinimumHeight(300);
  resize(960, 560);

  connect(btSearch_, &CommandButton::Click, this, &FrmIngresoMin::Buscar);
  // The button is disabled while the workbook is written, and processEvents lets that state paint.
  // It is enabled again whatever GenPlanilla returns.
  connect(btExport_, &CommandButton::Click, this, [this] {
    CursorEspera reloj;
    btExport_->setEnabled(false);
    QCoreApplication::processEvents();
    GenPlanilla();
    btExport_->setEnabled(true);
  });
  connect(btCopy_, &CommandButton::Click, this, &FrmIngresoMin::Copiar);
  connect(btClose_, &CommandButton::Click, this, &QDialog::reject);
  connect(grid_, &FlexGrid::RowColChange, this, &FrmIngresoMin::onCelda);
  connect(grid_, &FlexGrid::SelChange, this, &FrmIngresoMin::onCelda);
  connect(txMax_, &TextBox::GotFocus, this, [this] { TxtFmtNum(txMax_); });
  connect(txMax_, &TextBox::LostFocus, this, [this] { TxtFmtMonto(txMax_, 0); });
  GridCtrlCPulsa(grid_, btCopy_);

  FillCbMesTrabajo(cbMes_);
  FillCbAnoEmpr(cbAno_, -1, 0);
  SetupGrid();
  // A starting maximum the user may change; it is formatted like an amount straight away.
  txMax_->SetText(QStringLiteral("452477"));
  TxtFmtMonto(txMax_, 0);
  // Connected only after the combos and the maximum are filled. Cambio then runs once to set the
  // starting state: search on, export and copy off.
  connect(cbMes_, &ComboBox::Click, this, &FrmIngresoMin::Cambio);
  connect(cbAno_, &ComboBox::Click, this, &FrmIngresoMin::Cambio);
  connect(txMax_, &TextBox::Change, this, &FrmIngresoMin::Cambio);
  Cambio();
}

// Column table in display order; an alin of -1 leaves that column's alignment as GridStdAlign set
// it.
void FrmIngresoMin::SetupGrid() {
  grid_->SetCols(kCols);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  grid_->SetFixedCols(0);
  GridStdAlign(grid_, false);
  struct Col {
    const char* titulo;
    int ancho;
    int alin;
  };
  static const Col cols[kCols] = {{"Empleado", 3000, 1},   {"RUN", 900, 7},     {"DV", 400, 4},
                                  {"Teléfono", 1100, 1},   {"email", 3000, 1},  {"Horas", 700, 7},
                                  {"T. de Pago", 1500, 1}, {"Banco", 1500, 1},  {"T. Cuenta", 1500, 1},
                                  {"Nro. Cta.", 1500, 1},  {"", 0, -1}};
  for (int c = 0; c < kCols; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho);
    if (cols[c].alin >= 0) grid_->SetColAlignment(c, cols[c].alin);
  }
  GridFillRows(grid_, 0);
}

// A change of year, month or maximum: a new search is needed before the
// list can be exported or copied again, or it would go out under the wrong
// month.
void FrmIngresoMin::Cambio() {
  btSearch_->setEnabled(true);
  btExport_->setEnabled(false);
  btCopy_->setEnabled(false);
}

// Both checks come before the search button is disabled. A rejected period therefore leaves the
// search available.
void FrmIngresoMin::Buscar() {
  const int ano = static_cast<int>(LstCurItemDataDef(cbAno_, -1));
  const int mes = static_cast<int>(LstCurItemDataDef(cbMes_, -1));
  if (ano <= 0 || mes <= 0) {
    MsgAviso(QStringLiteral("Seleccione el año y el mes."), MsgStyle::Exclamation);
    return;
  }
  if (!ChkCantLiqVsSueldos(static_cast<int16_t>(ano), static_cast<int16_t>(mes), 0)) return;
  CursorEspera reloj;
  // If LoadCandidatos then rejects the maximum, search stays off until the user edits the maximum,
  // because that edit fires Change and Cambio turns search back on.
  btSearch_->setEnabled(false);
  QCoreApplication::processEvents();
  LoadCandidatos();
}

void FrmIngresoMin::LoadCandidatos() {
  txNReg_->SetText(QString());
  // The text is rounded to a whole amount before the test: 999.6 becomes 1000 and passes, while
  // 999.4 becomes 999 and is refused.
  const double maximo = std::round(TxtToDbl(txMax_->Text()));
  if (maximo < 1000) {
    MsgAviso(QStringLiteral("Debe ingresar el Sueldo Bruto máximo que puede tener el trabajador para postular."),
             MsgStyle::Exclamation);
    txMax_->setFocus();
    return;
  }
  const int ano = static_cast<int>(LstCurItemDataDef(cbAno_, -1));
  const int mes = static_cast<int>(LstCurItemDataDef(cbMes_, -1));
  // A null result is handled the same as an empty list: zero rows, and export and copy stay off.
  const auto lista = IngresoMinCandidatos(ano, mes, maximo);
  grid_->SetRedraw(false);
  // Shrinking to the header before growing drops the previous list's rows instead of overwriting
  // them in place.
  grid_->SetRows(1);
  grid_->SetRows(2);
  const int n = lista ? static_cast<int>(lista->size()) : 0;
  if (lista) {
    // At least one data row is kept, even with no candidates.
    grid_->SetRows(std::max(2, n + 1));
    for (int i = 0; i < n; ++i) {
      const CandidatoIngMin& c = (*lista)[static_cast<size_t>(i)];
      const int f = i + 1;
      // The id goes in kColId, the hidden column GenPlanilla uses to find where the candidates
      // end.
      const QString celdas[kCols] = {c.nombre,     c.rut,   c.dv,      c.tel,    c.email,
                                     c.horas,      c.tipoPago, c.banco, c.tipoCta, c.nroCta,
                                     QString::number(c.idEmpl)};
      for (int k = 0; k < kCols; ++k) grid_->SetTextMatrix(f, k, celdas[k]);
    }
  }
  txNReg_->SetText(QString::number(n));
  btExport_->setEnabled(n > 0);
  btCopy_->setEnabled(n > 0);
  GridFillRows(grid_, 0);
  grid_->SetTopRow(1);
  grid_->SetRedraw(true);
  txInfo_->SetText(QStringLiteral("Sólo incluye trabajadores con Sueldo Bruto menor que ") +
                   QString::number(static_cast<long long>(maximo)) +
                   QStringLiteral(" y que dos meses antes hayan tenido una jornada de entre 30 y 45 horas semanales."));
  // Search stays off until Cambio reports a change of month, year or maximum.
  btSearch_->setEnabled(false);
}

// Built from the data root, the company RUT and the chosen year and month; -1 is passed when
// nothing is chosen.
QString FrmIngresoMin::RutaPlanilla() const {
  return IngresoMinRuta(gAppPath, gEmprRut, static_cast<int>(LstCurItemDataDef(cbAno_, -1)),
                        static_cast<int>(LstCurItemDataDef(cbMes_, -1)));
}

QString FrmIngresoMin::GenPlanilla() {
  QString ruta = RutaPlanilla();
  // The month folder's parent is created before the month folder itself. The first folder that
  // cannot be made stops the export with an empty path.
  const QString mesDir = QFileInfo(ruta).absolutePath();
  for (const QString& d : {QFileInfo(mesDir).absolutePath(), mesDir})
    if (!QDir().mkpath(d)) {
      MsgAviso(QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(d), MsgStyle::Exclamation);
      return QString();
    }
  ClsExcel x;
  if (!x.xlsCreate(QStringLiteral("Postulacion"), 9)) {
    MsgAviso(QStringLiteral("No se pudo crear la planilla Excel, por favor intente nuevamente."), MsgStyle::Exclamation);
    return QString();
  }
  x.SetTypeCol(1, 1);
  x.SetTypeCol(5, 1);
  // Grid columns 1 to 9, joined by tabs, go to the sheet; the name in column 0 and the id in
  // kColId are left out. The header row goes first, with the true flag.
  const auto linea = [this](int f) {
    QStringList campos;
    for (int c = 1; c <= 9; ++c) campos << grid_->TextMatrix(f, c);
    return campos.join(QLatin1Char('\t'));
  };
  x.xlsWrite(linea(0), true);
  for (int f = 1; f < grid_->Rows(); ++f) {
    // Rows below the candidates have no id, so the loop stops at the first one.
    if (grid_->TextMatrix(f, kColId).isEmpty()) break;
    x.xlsWrite(linea(f), false);
  }
  // Any nonzero result counts as failure; the message then tells the user that an existing file
  // was not changed.
  if (x.xlsSave(ruta, false, 51) != 0) {
    MsgAviso(QStringLiteral("No se pudo grabar la planilla ") + QDir::toNativeSeparators(ruta) + QStringLiteral(":\r\n") +
                 x.ErrorText() + QStringLiteral("\r\nEl archivo anterior, si existía, no fue modificado."),
             MsgStyle::Exclamation);
    return QString();
  }
  // The path is returned whether or not the user opens the folder.
  if (MsgAviso(QStringLiteral("Se generó el archivo con la información disponible en el sistema en\r\n") +
                   QDir::toNativeSeparators(ruta) + QStringLiteral("\r\n¿Desea abrir la carpeta?"),
               MsgStyle::YesNo + MsgStyle::Information) == MsgResult::Yes)
    OpenFolderShell(this, ruta, true);
  return ruta;
}

// Example: the title, a CRLF, then "Mes", a tab and the month and year texts separated by a space.
QString FrmIngresoMin::TituloCopia() const {
  return windowTitle() + QStringLiteral("\r\nMes\t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
}

void FrmIngresoMin::Copiar() {
  // Cambio disables the button after a change of period or maximum, and this test also stops calls
  // that do not come from the button. A list found for another month is therefore never copied.
  if (!btCopy_->isEnabled()) return;
  GridToClipboard(grid_, TituloCopia(), false, false);
}

// Shows "header = value" for the current cell. Header rows and positions outside the grid are
// ignored.
void FrmIngresoMin::onCelda() {
  const int f = grid_->Row(), c = grid_->Col();
  if (f < grid_->FixedRows() || c < 0 || f >= grid_->Rows() || c >= grid_->Cols()) return;
  txInfo_->SetText(grid_->TextMatrix(0, c) + QStringLiteral(" = ") + grid_->TextMatrix(f, c));
}

// The grid is refilled after each resize, once the base class has laid the window out.
void FrmIngresoMin::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (grid_) GridFillRows(grid_, 0);
}

// Unlike ShowFrmDJ1802, there is no check for an open company here.
int ShowFrmIngresoMin(QWidget* parent) {
  FrmIngresoMin f(parent);
  return f.exec();
}
