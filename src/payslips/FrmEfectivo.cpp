#include "FrmEfectivo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>

#include "Controls.h"
#include "Ctl.h"
#include "FlexGrid.h"
#include "FormBuilder.h"
#include "GridClip.h"
#include "GridLook.h"
#include "KeyFilters.h"
#include "LiqGridRows.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtGridReport.h"
#include "PrtHelpers.h"
#include "PrtUtil.h"
#include "SisListas.h"
#include "TxtCtl.h"

namespace {
const QString kCaptionEfectivo = QStringLiteral("Detalle Efectivo para pago de Sueldos");

// The denominations, filled at start-up; filled here when a caller comes first.
const std::array<int16_t, 11>& Denominaciones() {
  if (DenomEfectivo[0] == 0) FillListasSueldo();
  return DenomEfectivo;
}
}  // namespace

void SumaDesgloseEfectivo(CantEfectivo& cant, int64_t monto) {
  if (monto <= 0) return;
  const auto& d = Denominaciones();
  for (size_t k = 0; k < d.size(); ++k) {
    cant[k] += monto / d[k];
    monto %= d[k];
  }
}

FrmEfectivo::FrmEfectivo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEfectivo"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, kCaptionEfectivo, FormBuilder::ButtonsRight);
  grid_ = fb.Grid(QStringLiteral("GrEfect"));
  btPrt_ = fb.Button(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"));
  btCopy_ = fb.Button(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  btClose_ = fb.Button(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  btPrt_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  btCopy_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btCopy_->setToolTip(QStringLiteral("Copiar para pegar en Excel"));
  for (CommandButton* b : {btPrt_, btCopy_, btClose_}) b->setAutoDefault(false);
  SetCtlLocked(grid_, true);
  setFixedSize(TwipsToPx(5160), TwipsToPx(3975));
  connect(btPrt_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
  grid_->installEventFilter(this);
}

void FrmEfectivo::Carga(const CantEfectivo& cant, const QString& motivo) {
  cant_ = cant;
  motivo_ = motivo;
  if (!motivo_.isEmpty()) {
    setWindowTitle(QStringLiteral("Detalle Efectivo para pago de ") + motivo_);
    // Wide enough for the title beside the title bar's buttons.
    const int ancho = fontMetrics().horizontalAdvance(windowTitle()) * 11 / 10 + 90;
    if (ancho > width()) setFixedWidth(ancho);
  }
  FillGrEfect();
}

void FrmEfectivo::View(const CantEfectivo& cant, const QString& motivo) {
  Carga(cant, motivo);
  exec();
}

void FrmEfectivo::FillGrEfect() {
  const auto& d = Denominaciones();
  const int n = static_cast<int>(d.size());
  grid_->SetCols(4);
  grid_->SetFixedCols(0);
  grid_->SetRows(n + 2);
  grid_->SetFixedRows(1);
  grid_->SetTextMatrix(0, 0, QStringLiteral("Cantidad"));
  grid_->SetTextMatrix(0, 1, QStringLiteral("Moneda"));
  grid_->SetTextMatrix(0, 2, QStringLiteral("Total"));
  grid_->SetTextMatrix(0, 3, QString());
  grid_->SetColWidth(3, 0);
  for (int c = 0; c <= 2; ++c) grid_->SetColAlignment(c, 7);
  grid_->SetColWidth(2, 1200);
  GridStdAlign(grid_, false);
  double total = 0;
  for (int k = 0; k < n; ++k) {
    const int r = k + 1;
    const double valor = double(cant_[size_t(k)]) * d[size_t(k)];
    total += valor;
    grid_->SetTextMatrix(r, 0, FmtPat(double(cant_[size_t(k)]), QStringLiteral("#,###")));
    grid_->SetTextMatrix(r, 1, QStringLiteral("$ ") + FmtPat(d[size_t(k)], QStringLiteral("#,##0")));
    grid_->SetTextMatrix(r, 2, valor > 0 ? QStringLiteral("$ ") + FmtPat(valor, QStringLiteral("#,###")) : QString());
    grid_->SetTextMatrix(r, 3, QString());
  }
  const int t = n + 1;
  grid_->SetTextMatrix(t, 0, QString());
  grid_->SetTextMatrix(t, 1, QStringLiteral("Total: "));
  grid_->SetTextMatrix(t, 2, QStringLiteral("$ ") + FmtPat(total, QStringLiteral("#,###")));
  grid_->SetTextMatrix(t, 3, QStringLiteral("L"));
  GridSetBackColor(grid_, t, -1, grid_->BackColorFixed());
  // Large sums stay whole: the total column widens to its longest text.
  const QFontMetrics fm(grid_->font());
  int ancho = 1200;
  for (int r = 0; r < grid_->Rows(); ++r)
    ancho = std::max(ancho, PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(r, 2))) + 300);
  grid_->SetColWidth(2, ancho);
  grid_->SetLeftCol(0);
}

void FrmEfectivo::Imprimir() {
  if (ShowPrinterDlg() != 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  PrintSurface& p = Printer();
  const int orient = p.Orientation();
  p.SetOrientation(1);
  std::vector<int> anchos{grid_->ColWidth(0), grid_->ColWidth(1), grid_->ColWidth(2), 0};
  // Column 3 holds the row formats of the report printer (the total row's "L").
  grid_->SetTextMatrix(0, 3, QStringLiteral(".FMT"));
  PrtEmprHeader();
  auto src = PrtGridOf(grid_);
  PrtGridReport(*src, QString(), windowTitle(), QString(), QString(), anchos, QStringList());
  p.SetOrientation(orient);
  grid_->SetTextMatrix(0, 3, QString());
  QApplication::restoreOverrideCursor();
}

void FrmEfectivo::Copiar() { GridToClipboard(grid_, windowTitle(), false, false); }

bool FrmEfectivo::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    int shift = 0;
    if (k->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (k->modifiers() & Qt::ControlModifier) shift |= 2;
    if (k->modifiers() & Qt::AltModifier) shift |= 4;
    if (IsCtrlCopyKey(k->key() == Qt::Key_C ? 67 : (k->key() == Qt::Key_Insert ? 45 : k->key()), shift)) {
      PostBtnClick(btCopy_, false);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}
