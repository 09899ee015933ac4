/*
 * Shows a ready-made two-column table of concepts and values handed over by a caller, with
 * read-only boxes for the period and cost centre, and offers clipboard copy and printing through
 * the shared grid printer. The caller supplies everything through FView or Prepare, which store
 * the values and only then run FormLoad, because FormLoad reads those fields. The first show
 * schedules FormActivate once, after the window is on screen, to warn about reliquidations in the
 * period.
 */
#include "FrmResLibRemu.h"

#include <QApplication>
#include <QTimer>

#include "AppState.h"
#include "Chequeos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FormBuilder.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"

FrmResLibRemu::FrmResLibRemu(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmResLibRemu"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, QStringLiteral("Resumen Libro de Remuneraciones"), FormBuilder::ButtonsRight);
  fb.BeginFrame(QStringLiteral("Frame1"), QString());
  fb.BeginRow();
  laMes_ = fb.Lbl(QStringLiteral("La_Mes"), QStringLiteral("Mes:"));
  txMes_ = fb.Text(QStringLiteral("Tx_Mes"), QString());
  fb.Lbl(QStringLiteral("Label1(2)"), QStringLiteral("C. Costo:"));
  txCCosto_ = fb.Text(QStringLiteral("Tx_CCosto"), QString());
  fb.EndRow();
  fb.EndFrame();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  btClose_ = fb.Button(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  btCopy_ = fb.Button(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  btPrt_ = fb.Button(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"));
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  // Without auto-default, pressing Enter in the dialog does not trigger whichever button last had
  // focus.
  for (CommandButton* b : {btClose_, btCopy_, btPrt_}) b->setAutoDefault(false);
  TxtSetLocked(txMes_, true);
  TxtSetLocked(txCCosto_, true);
  txMes_->setMinimumWidth(TwipsToPx(1755));
  txCCosto_->setMinimumWidth(TwipsToPx(2175));
  grid_->setMinimumSize(TwipsToPx(6915), TwipsToPx(4635));
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { BtCopyClick(); });
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
  grid_->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) BtCopyClick();
  };
}

void FrmResLibRemu::FView(int16_t mes, int16_t ano, int16_t idCCosto, const QString& ccosto, const QString& titulo,
                          const ResLibConceptos& conceptos) {
  Prepare(mes, ano, idCCosto, ccosto, titulo, conceptos);
  exec();
}

void FrmResLibRemu::Prepare(int16_t mes, int16_t ano, int16_t idCCosto, const QString& ccosto, const QString& titulo,
                            const ResLibConceptos& conceptos) {
  mes_ = mes;
  ano_ = ano;
  idCCosto_ = idCCosto;
  ccosto_ = ccosto;
  titulo_ = titulo;
  conceptos_ = conceptos;
  // FormLoad must run after the fields above are set, because it reads all of them.
  FormLoad();
}

void FrmResLibRemu::FormLoad() {
  setWindowTitle(titulo_);
  SetupGrid();
  // A month of 0 or below means the whole year: the box shows only the year, and the label
  // switches to the year caption.
  if (mes_ <= 0) {
    txMes_->SetText(QString::number(ano_));
    laMes_->SetCaption(QStringLiteral("Año:"));
  } else {
    // For mes 3 and ano 2024 this shows the third entry of NomMeses, a space, and 2024.
    txMes_->SetText(KovEnv.NomMeses[mes_] + QLatin1Char(' ') + QString::number(ano_));
  }
  txCCosto_->SetText(ccosto_);
  // Cutting back to the fixed rows drops any data rows from an earlier Prepare before the concepts
  // are appended.
  grid_->SetRows(grid_->FixedRows());
  for (const auto& linea : conceptos_) {
    // The first empty concept ends the table, so later lines in the vector are never shown.
    if (linea[0].isEmpty()) break;
    const int r = grid_->Rows();
    grid_->SetRows(r + 1);
    grid_->SetTextMatrix(r, 0, linea[0]);
    grid_->SetTextMatrix(r, 1, linea[1]);
  }
  GridFillRows(grid_, 3);
  grid_->SelectCell(grid_->FixedRows(), 0);
  grid_->SetLeftCol(0);
}

void FrmResLibRemu::SetupGrid() {
  grid_->SetCols(2);
  grid_->SetFixedCols(0);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  GridStdAlign(grid_, true);
  grid_->SetColWidth(0, 4700);
  grid_->SetColWidth(1, 1800);
  grid_->SetTextMatrix(0, 0, QStringLiteral("Concepto"));
  grid_->SetTextMatrix(0, 1, QStringLiteral("Valor"));
  grid_->SetColAlignment(1, 7);
}

void FrmResLibRemu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // activado_ limits the warning to the first show; the zero-delay timer runs it after the show
  // event returns, so it appears over the visible window.
  if (activado_) return;
  activado_ = true;
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void FrmResLibRemu::FormActivate() {
  // The period key is the year alone for a whole-year table, for example 2024, or ano*100+mes
  // otherwise, for example 202403.
  AvisoReliqEnPeriodo(mes_ <= 0 ? ano_ : ano_ * 100 + mes_, idCCosto_);
}

QString FrmResLibRemu::CopyText() const {
  const QString enc = windowTitle() + QStringLiteral("\r\n") + gEmprRazonSoc + QStringLiteral("\r\nMes: \t") +
                      txMes_->Text() + QStringLiteral("\r\nC. Costo: \t") + txCCosto_->Text();
  // Builds the same heading as the copy button and returns the grid text without touching the
  // clipboard.
  return GridClipText(grid_, enc, false, -1, false, false);
}

void FrmResLibRemu::BtCopyClick() {
  const QString enc = windowTitle() + QStringLiteral("\r\n") + gEmprRazonSoc + QStringLiteral("\r\nMes: \t") +
                      txMes_->Text() + QStringLiteral("\r\nC. Costo: \t") + txCCosto_->Text();
  GridToClipboard(grid_, enc, false, false);
}

void FrmResLibRemu::SetPrtResumen() {
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  const QString cc = txCCosto_->Text();
  p.Titulos({titulo_, txMes_->Text(),
             !cc.isEmpty() && cc.toLower() != QStringLiteral("(todos)") ? QStringLiteral("Centro de Costo: ") + cc
                                                                          : QString()});
  p.ColWi({double(grid_->ColWidth(0)), double(grid_->ColWidth(1))});
  p.Total({QString(), QString()});
  p.NTotLines = 0;
}

void FrmResLibRemu::BtPrtClick() {
  // A blank concept in the first data row means an empty table, so the user hears a warning beep
  // instead of getting a print.
  if (grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty()) {
    Dialogs().beep(MsgStyle::Exclamation);
    return;
  }
  if (ShowPrinterDlg(false, false) != 0) return;
  // The shared printer objects are created on first use when gPrtGrid is still null.
  if (!gPrtGrid) InitPrtObjects();
  SetPrtResumen();
  // The wait cursor is set by hand and restored only after PrtGridDefaults has reset the shared
  // printer object.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  gPrtGrid->PrtFlexGrid(Printer());
  PrtGridDefaults(*gPrtGrid);
  QApplication::restoreOverrideCursor();
}
