/*
 * Builds a fixed-size dialog that shows one month's contribution summary for a chosen year, month
 * and cost centre, and lets the user copy it for a spreadsheet or print it. FormLoad fills the
 * three lists, sets up the grid headers and runs the first search at once. The enabled state of
 * the search button doubles as a staleness flag. A search disables it and enables copy and print,
 * while a click on any list does the reverse. The copy handler refuses to run while the search
 * button is enabled.
 */
#include "FrmResIsapAFP.h"
#include "CursorEspera.h"
#include "FrmReporte.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "ResCotizaciones.h"

namespace {

const char* const kCaptionRes = "Resumen Cotizaciones Previsionales y de Salud";

constexpr int kPx = 15;  // twips a pixel

}  // namespace

FrmResIsapAFP::FrmResIsapAFP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmResIsapAFP"));
  setWindowTitle(QString::fromUtf8(kCaptionRes));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Sizes are given in twips and divided by kPx, so the window is 11715/15 = 781 by 8085/15 = 539
  // pixels.
  setFixedSize(11715 / kPx, 8085 / kPx);

  auto* frame = new Frame(QStringLiteral("Frame1"), QString(), this);
  frame->setGeometry(180 / kPx, 60 / kPx, 4755 / kPx, 1335 / kPx);
  // Frame children are placed relative to the frame, so the frame's own left and top (180 and 60
  // twips) are subtracted below; the year list at 1080 twips lands at 900/15 = 60 pixels inside
  // the frame.
  auto place = [](QWidget* w, int x, int y, int wi, int h) { w->setGeometry(x / kPx, y / kPx, wi / kPx, h / kPx); };
  auto* l0 = new Label(QStringLiteral("Label1_0"), QStringLiteral("Año:"), frame);
  place(l0, 720 - 180, 420 - 60, 330, 195);
  cbAno_ = new ComboBox(QStringLiteral("cb_Ano"), frame);
  place(cbAno_, 1080 - 180, 360 - 60, 1035, 315);
  auto* l1 = new Label(QStringLiteral("Label1_1"), QStringLiteral("Mes:"), frame);
  place(l1, 2220 - 180, 420 - 60, 345, 195);
  cbMes_ = new ComboBox(QStringLiteral("cb_Mes"), frame);
  place(cbMes_, 2580 - 180, 360 - 60, 1395, 315);
  btBuscar_ = new CommandButton(QStringLiteral("bt_Buscar"), QString(), frame);
  btBuscar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btBuscar_->setToolTip(QStringLiteral("Buscar"));
  place(btBuscar_, 4080 - 180, 360 - 60, 315, 315);
  auto* l2 = new Label(QStringLiteral("Label1_2"), QStringLiteral("C. Costo:"), frame);
  place(l2, 720 - 180, 840 - 60, 645, 195);
  cbCCosto_ = new ComboBox(QStringLiteral("Cb_CCosto"), frame);
  place(cbCCosto_, 1440 - 180, 780 - 60, 2535, 315);

  btCopy_ = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  place(btCopy_, 6540, 240, 855, 675);
  btPrt_ = new CommandButton(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"), this);
  place(btPrt_, 7440, 240, 855, 675);
  auto* btCerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), this);
  place(btCerrar, 9600, 240, 1095, 315);
  grid_ = new FlexGrid(QStringLiteral("Grid"), this);
  place(grid_, 180, 1620, 11175, 5955);
  auto* nota = new Label(QStringLiteral("Label1_3"),
                         QStringLiteral("El Seguro de Cesantía y el SIS incluye lo que le corresponde a la empresa."), this);
  nota->SetForeColor(0xFF0000);  // blue (BGR)
  place(nota, 180, 7680, 8115, 255);

  // Labels end just before their box, whatever the font's width.
  for (auto [l, box] : {std::pair<Label*, QWidget*>{l0, cbAno_}, {l1, cbMes_}, {l2, cbCCosto_}}) {
    const int w = l->sizeHint().width();
    // Each label is centred vertically on its box with a 4-pixel gap: a 315-twip box is 21 pixels
    // high, so a label 15 pixels high sits 3 pixels below the box's top.
    l->setGeometry(box->x() - w - 4, box->y() + (box->height() - l->sizeHint().height()) / 2, w, l->sizeHint().height());
  }
  connect(btBuscar_, &CommandButton::Click, this, [this] { BtBuscarClick(); });
  connect(btCopy_, &CommandButton::Click, this, [this] { BtCopyExcelClick(); });
  connect(btPrt_, &CommandButton::Click, this, [this] { BtPrtClick(); });
  connect(btCerrar, &CommandButton::Click, this, [this] { reject(); });
  // Any click on a list marks the grid as out of date, so copy and print stay disabled until the
  // next search.
  for (ComboBox* cb : {cbAno_, cbMes_, cbCCosto_}) connect(cb, &ComboBox::Click, this, [this] { EnabBotones(false); });
  // Ctrl-copy inside the grid goes through the same handler as the button, including its staleness
  // check.
  grid_->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) BtCopyExcelClick();
  };
}

void FrmResIsapAFP::FormLoad() {
  // The month defaults to the working month, for example 202403 % 100 = 3, or to today's month
  // when no working month is set.
  FillCbMeses(cbMes_, int16_t(gAnoMesActual > 0 ? gAnoMesActual % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cbAno_, -1, 1);
  FillCbCCostoUsuario(cbCCosto_, true);
  SetupGrid();
  // Searching at once makes the first view match the default selection, which enables copy and
  // print.
  BtBuscarClick();
}

void FrmResIsapAFP::keyPressEvent(QKeyEvent* e) {
  // The grid's own keys reach its KeyDown; Escape does not close the window.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

void FrmResIsapAFP::SetupGrid() {
  grid_->SetCols(kResCotCols);
  grid_->SetFixedCols(0);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  GridStdAlign(GridRef(grid_), false);
  // A width of -1 keeps the grid's own width for that column; columns 9 and 10 get width 0 and so
  // take no space on screen.
  const int widths[kResCotCols] = {2800, 1200, 1100, 900, 900, -1, -1, -1, 800, 0, 0};
  for (int c = 0; c < kResCotCols; ++c)
    if (widths[c] >= 0) grid_->SetColWidth(c, widths[c]);
  grid_->SetTextMatrix(0, 0, QStringLiteral("Institución"));
  grid_->SetTextMatrix(0, 1, QStringLiteral("Salud"));
  grid_->SetTextMatrix(0, 8, QStringLiteral("# Reg."));
  grid_->SetColAlignment(0, 1);  // left-centre
}

// matching true means the grid shows the current selection, so copy and print go on and search
// goes off; false flips all three.
void FrmResIsapAFP::EnabBotones(bool matching) {
  btCopy_->setEnabled(matching);
  btPrt_->setEnabled(matching);
  btBuscar_->setEnabled(!matching);
}

void FrmResIsapAFP::LoadResCotizaciones() {
  // Each list gives its item data, or -1 when nothing is selected; year and month form the period
  // key, so 2024 and 3 give 202403.
  const long ano = LstCurItemDataDef(cbAno_, -1), mes = LstCurItemDataDef(cbMes_, -1);
  ::LoadResCotizaciones(grid_, ano * 100 + mes, LstCurItemDataDef(cbCCosto_, -1));
}

void FrmResIsapAFP::BtBuscarClick() {
  CursorEspera wait;
  LoadResCotizaciones();
  EnabBotones(true);
}

void FrmResIsapAFP::BtCopyExcelClick() {
  // An enabled search button means the selection changed since the last search, so the grid would
  // be copied under the wrong heading.
  if (btBuscar_->isEnabled()) {
    Dialogs().beep(MsgStyle::Exclamation);
    return;
  }
  // The heading lines carry the caption, the company name, the month and year, and the cost
  // centre, separated by kCrLf, with tabs so the values fall in a second spreadsheet column.
  const QString titulo = windowTitle() + kCrLf + gEmprRazonSoc + kCrLf + QStringLiteral("Mes: \t") + cbMes_->Text() +
                         QStringLiteral(" ") + cbAno_->Text() + kCrLf + QStringLiteral("C. Costo: \t") + cbCCosto_->Text();
  const QString txt = GridClipText(GridRef(grid_), titulo, false, 0, false, false);
  // A nonzero result from CopyToClipbrd is reported to the user as a failure.
  if (CopyToClipbrd(txt) != 0) MsgAviso(QStringLiteral("Error al copiar al portapapeles."), MsgStyle::Exclamation);
}

void FrmResIsapAFP::SetPrtResumen() {
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos({windowTitle(), cbMes_->Text() + QStringLiteral(" ") + cbAno_->Text()});
  std::vector<double> wi;
  // Print widths are taken from the on-screen column widths, so the zero-width columns are also
  // passed as zero.
  for (int c = 0; c < kResCotCols; ++c) wi.push_back(grid_->ColWidth(c));
  p.ColWi(wi);
  p.NTotLines = 0;
  p.FmtCol = kResCotColFmt;
  p.ColObligatoria = 0;
}

void FrmResIsapAFP::BtPrtClick() {
  // Printing needs at least one data row whose first cell is not blank; otherwise it returns
  // without any message.
  if (grid_->Rows() <= grid_->FixedRows() || grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty()) return;
  // A nonzero answer from the printer dialog stops printing before the shared printer object is
  // touched.
  if (ShowPrinterDlg(false) != 0) return;
  if (!gPrtGrid) return;
  SetPrtResumen();
  CursorEspera wait;
  gPrtGrid->PrtFlexGrid(Printer());
  // SetPrtResumen changed the shared gPrtGrid, so PrtGridDefaults resets it after this print.
  PrtGridDefaults(*gPrtGrid);
}

int ShowFrmResIsapAFP(QWidget* parent) {
  // Returns 0 without making the window when ChkAbreReporte refuses, and 1 once the modal window
  // closes by any route.
  if (!ChkAbreReporte()) return 0;
  FrmResIsapAFP f(parent);
  f.FormLoad();
  f.exec();
  return 1;
}
