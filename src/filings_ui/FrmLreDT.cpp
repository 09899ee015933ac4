/*
 * Builds and exports a month's electronic pay book. After the privilege, period and liquidation
 * checks, Buscar has LreBuildRows fill libro_ with progress shown as a count. It keeps the
 * employees whose saved liquidation failed to load, and MuestraLibro copies libro_ into the grid.
 * EnableSearch switches between two states: search available, or export and copy available. A
 * search makes export and copy available, and a change of month or year makes search available
 * again. Exportar refuses while sinLiquidacion_ has names; otherwise LreEscribeArchivo writes
 * libro_ to RutaArchivo.
 */
#include "FrmLreDT.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QResizeEvent>

#include "AppState.h"
#include "Chequeos.h"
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
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "RegFiles.h"
#include "TxtCtl.h"

namespace {
// Shared by Buscar, Exportar and Copiar, each of which checks the right again before acting.
const QString kSinPrivilegio = QStringLiteral("Este usuario no tiene privilegio para exportar a Previred.");

}  // namespace

FrmLreDT::FrmLreDT(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLreDT"));
  FormBuilder fb(this, QStringLiteral("Libro de Remuneraciones Electrónico para la DT"), FormBuilder::ButtonsBottom);
  fb.BeginRow();
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QString());
  btSearch_ = fb.InlineButton(QStringLiteral("bt_Search"), QStringLiteral("Buscar"));
  txNReg_ = fb.Text(QStringLiteral("tx_nReg"), QString());
  btCopy_ = fb.InlineButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  ckParche_ = fb.Check(QStringLiteral("ck_Parche1"), QStringLiteral("Códigos Malos"));
  laLink_ = NuevoEnlaceDocs(this, QStringLiteral("la_LinkLRE"), QStringLiteral("Suplemento LRE"), QStringLiteral("LRESUP"));
  fb.Add(laLink_);
  fb.Stretch();
  btExport_ = fb.InlineButton(QStringLiteral("bt_Export"), QStringLiteral("Exportar"));
  btClose_ = fb.InlineButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  fb.EndRow();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  txInfo_ = fb.Text(QStringLiteral("tx_Info"), QString());
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  ckParche_->setToolTip(QStringLiteral("Genera el archivo con los últimos 3 códigos malos"));
  txNReg_->SetLocked(true);
  txNReg_->setMaximumWidth(70);
  txInfo_->SetLocked(true);
  grid_->setMinimumHeight(320);
  resize(1000, 600);

  connect(btSearch_, &CommandButton::Click, this, &FrmLreDT::Buscar);
  // The button is disabled while the file is written and enabled again whatever Exportar returns.
  connect(btExport_, &CommandButton::Click, this, [this] {
    CursorEspera reloj;
    btExport_->setEnabled(false);
    QCoreApplication::processEvents();
    Exportar();
    btExport_->setEnabled(true);
  });
  connect(btCopy_, &CommandButton::Click, this, &FrmLreDT::Copiar);
  connect(btClose_, &CommandButton::Click, this, &QDialog::reject);
  connect(ckParche_, &CheckBox::Click, this, &FrmLreDT::onParche);
  connect(grid_, &FlexGrid::RowColChange, this, &FrmLreDT::onCelda);
  connect(grid_, &FlexGrid::SelChange, this, &FrmLreDT::onCelda);
  GridCtrlCPulsa(grid_, btCopy_);

  // Load: the working month (else today's), the company's years.
  FillCbMesTrabajo(cbMes_);
  FillCbAnoEmpr(cbAno_, -1, 0);
  // Any change of month or year returns to the search state, so a book built for another month
  // cannot be exported or copied.
  connect(cbMes_, &ComboBox::Click, this, [this] { EnableSearch(true); });
  connect(cbAno_, &ComboBox::Click, this, [this] { EnableSearch(true); });
  SetupGrid();
  ckParche_->SetValue(0);
  // Starting state: search on when the user has the right; export and copy off.
  EnableSearch(true);
  if (!ChkPrivUsuario(PrivExpPrevired)) {
    // Only the month and "Cerrar" stay usable.
    EnableFormCtrls(this, false);
    // Unlocked after the blanket EnableFormCtrls call, so only the period combos come back.
    cbMes_->SetLocked(false);
    cbAno_->SetLocked(false);
  }
}

// kLreFijas header rows and one fixed column, with the first column wider than the rest.
// MuestraLibro then shows libro_ as it stands.
void FrmLreDT::SetupGrid() {
  grid_->SetCols(kLreCols);
  grid_->SetRows(kLreFijas + 1);
  grid_->SetFixedRows(kLreFijas);
  grid_->SetFixedCols(1);
  GridStdAlign(grid_, false);
  for (int c = 0; c < kLreCols; ++c) {
    grid_->SetFixedAlignment(c, 1);
    grid_->SetColWidth(c, c == 0 ? 1300 : 1100);
  }
  MuestraLibro();
}

void FrmLreDT::MuestraLibro() {
  grid_->SetRedraw(false);
  // Keeps at least one data row below the headers, even when libro_ has none.
  const int filas = std::max(libro_.Filas(), kLreFijas + 1);
  // Shrinking to the headers before growing removes rows left from a previous, longer book.
  grid_->SetRows(kLreFijas);
  grid_->SetRows(filas);
  // libro_ holds the header rows too, so copying starts at row 0.
  for (int f = 0; f < libro_.Filas(); ++f)
    for (int c = 0; c < kLreCols; ++c) grid_->SetTextMatrix(f, c, libro_.Texto(f, c));
  GridFillRows(grid_, 0);
  // Scrolls to the first data row.
  grid_->SetTopRow(kLreFijas);
  grid_->SetRedraw(true);
}

void FrmLreDT::EnableSearch(bool on) {
  // Search also needs the right. Export and copy take the opposite state: EnableSearch(false)
  // after a search turns search off and export and copy on.
  btSearch_->setEnabled(on && ChkPrivUsuario(PrivExpPrevired));
  btExport_->setEnabled(!on);
  btCopy_->setEnabled(!on);
}

void FrmLreDT::Buscar() {
  if (!ChkPrivUsuario(PrivExpPrevired)) {
    MsgAviso(kSinPrivilegio, MsgStyle::Exclamation);
    return;
  }
  const int ano = static_cast<int>(LstCurItemDataDef(cbAno_, -1));
  const int mes = static_cast<int>(LstCurItemDataDef(cbMes_, -1));
  if (ano <= 0 || mes <= 0) {
    MsgAviso(QStringLiteral("Seleccione el año y el mes."), MsgStyle::Exclamation);
    return;
  }
  if (!ChkCantLiqVsSueldos(static_cast<int16_t>(ano), static_cast<int16_t>(mes), 0)) return;
  {
    // The inner scope releases the wait cursor before the warning below appears.
    CursorEspera reloj;
    btSearch_->setEnabled(false);
    txNReg_->SetText(QString());
    QCoreApplication::processEvents();
    // The callback shows the running count, and processEvents repaints it during the build.
    const LreResultado r = LreBuildRows(libro_, ano, mes, [this](int n) {
      txNReg_->SetText(QString::number(n));
      QCoreApplication::processEvents();
    });
    // Kept for Exportar, which refuses while this list has names.
    sinLiquidacion_ = r.sinLiquidacion;
    MuestraLibro();
    // The final row count replaces the progress count.
    txNReg_->SetText(QString::number(r.filas));
    EnableSearch(false);
  }
  if (!sinLiquidacion_.isEmpty())
    MsgAviso(QStringLiteral("No se pudo cargar la liquidación guardada de:\r\n") + sinLiquidacion_.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\nNo tienen fila en el libro y no se podrá exportar hasta corregirlo."),
             MsgStyle::Exclamation);
}

QString FrmLreDT::RutaArchivo() const {
  return LreRutaArchivo(gAppPath, gEmprRut, static_cast<int>(LstCurItemDataDef(cbAno_, -1)),
                        static_cast<int>(LstCurItemDataDef(cbMes_, -1)));
}

bool FrmLreDT::Exportar() {
  if (!ChkPrivUsuario(PrivExpPrevired)) {
    MsgAviso(kSinPrivilegio, MsgStyle::Exclamation);
    return false;
  }
  // Checked before any file is written, so no partial book is saved.
  if (!sinLiquidacion_.isEmpty()) {
    MsgAviso(QStringLiteral("No se puede exportar el LRE: faltan las filas de\r\n") +
                 sinLiquidacion_.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\ncuya liquidación guardada no se pudo cargar."),
             MsgStyle::Exclamation);
    return false;
  }
  const QString ruta = RutaArchivo();
  QString error;
  // The error text comes from LreEscribeArchivo and is shown as it is.
  if (!LreEscribeArchivo(libro_, ruta, error)) {
    MsgAviso(error, MsgStyle::Exclamation);
    return false;
  }
  if (MsgAviso(QStringLiteral("Se generó el LRE con la información disponible en el sistema en\r\n") +
                   QDir::toNativeSeparators(ruta) + QStringLiteral("\r\n¿Desea abrir la carpeta?"),
               MsgStyle::YesNo + MsgStyle::Information) == MsgResult::Yes)
    OpenFolderShell(this, ruta, true);
  return true;
}

QString FrmLreDT::TituloCopia() const {
  return windowTitle() + QStringLiteral("\r\nMes\t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
}

// The privilege message comes before the enabled test, so a user without the right is told why
// nothing was copied.
void FrmLreDT::Copiar() {
  if (!ChkPrivUsuario(PrivExpPrevired)) {
    MsgAviso(kSinPrivilegio, MsgStyle::Exclamation);
    return;
  }
  if (!btCopy_->isEnabled()) return;
  GridToClipboard(grid_, TituloCopia(), false, false);
}

// The header text is taken from rows 0 and 1; a value appears only for rows below kLreFijas.
void FrmLreDT::onCelda() {
  const int f = grid_->Row(), c = grid_->Col();
  if (f < 0 || c < 0 || f >= grid_->Rows() || c >= grid_->Cols()) return;
  txInfo_->SetText(grid_->TextMatrix(0, c) + QStringLiteral(" [") + grid_->TextMatrix(1, c) + QStringLiteral("] = ") +
                   (f >= kLreFijas ? grid_->TextMatrix(f, c) : QString()));
}

// Only row 1 of the three listed columns is redrawn from libro_, after the setting has changed.
void FrmLreDT::onParche() {
  libro_.SetCodigosMalos(ckParche_->Value() != 0);
  for (int c : {64, 104, 105}) grid_->SetTextMatrix(1, c, libro_.Texto(1, c));
}

// The grid is refilled after each resize, once the base class has laid the window out.
void FrmLreDT::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (grid_) GridFillRows(grid_, 0);
}

// Returns whatever exec returns.
int ShowFrmLreDT(QWidget* parent) {
  FrmLreDT f(parent);
  return f.exec();
}
