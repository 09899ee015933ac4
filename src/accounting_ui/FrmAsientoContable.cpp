/*
 * Builds and runs the payroll journal-entry report window: a fixed-size dialog laid out in twips,
 * whose month, year and cost-centre lists and detail boxes feed GenAsiento, which fills the main
 * grid and its one-row totals grid. Any change to a choice disables printing and copying and
 * enables the search button, so output is only offered for a grid that matches the current
 * choices; a successful search reverses that. The month list and the annual box are kept in step
 * through the shared enMesAnual_ flag. ShowFrmAsientoContable checks the open company and report
 * access, then calls FormLoad before exec; the lists are filled there, not in the constructor.
 */
#include "FrmAsientoContable.h"

#include <QApplication>
#include <QDate>
#include <QStyle>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmReporte.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "ClsPrtFlxGrid.h"
#include "Rut.h"

namespace {

const char* const kCaptionAsiento = "Reporte para Asiento Contable de Remuneraciones";
constexpr int kPx = 15;  // twips a pixel

// Month taken from the last two digits of gAnoMesActual, e.g. 202603 % 100 gives 3; when that
// value is not positive, the system date's month is used instead.
int MesActual() { return gAnoMesActual > 0 ? int(gAnoMesActual % 100) : QDate::currentDate().month(); }

}  // namespace

FrmAsientoContable::FrmAsientoContable(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAsientoContable"));
  setWindowTitle(QString::fromUtf8(kCaptionAsiento));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Sizes are given in twips and divided by kPx with truncation: 10860 x 8400 twips becomes 724 x
  // 560 pixels.
  setFixedSize(10860 / kPx, 8400 / kPx);
  auto place = [](QWidget* w, int x, int y, int wi, int h) { w->setGeometry(x / kPx, y / kPx, wi / kPx, h / kPx); };

  auto* frame = new Frame(QStringLiteral("Frame1"), QString(), this);
  place(frame, 120, 45, 10620, 1620);
  auto* lMes = new Label(QStringLiteral("Label1_0"), QStringLiteral("Mes:"), frame);
  cbMes_ = new ComboBox(QStringLiteral("cb_Mes"), frame);
  place(cbMes_, 1020, 180, 1500, 315);
  auto* lAno = new Label(QStringLiteral("Label1_1"), QStringLiteral("Año:"), frame);
  cbAno_ = new ComboBox(QStringLiteral("cb_Ano"), frame);
  place(cbAno_, 3120, 180, 1035, 315);
  btBuscar_ = new CommandButton(QStringLiteral("bt_Buscar"), QString(), frame);
  btBuscar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btBuscar_->setToolTip(QStringLiteral("Buscar"));
  place(btBuscar_, 4260, 180, 315, 315);
  auto* lCC = new Label(QStringLiteral("Label1_2"), QStringLiteral("C. Costo:"), frame);
  cbCCosto_ = new ComboBox(QStringLiteral("Cb_CCosto"), frame);
  place(cbCCosto_, 1020, 600, 3555, 315);
  chResAnual_ = new CheckBox(QStringLiteral("Ch_ResAnual"), QStringLiteral("Generar Resumen Anual"), frame);
  place(chResAnual_, 1020, 1080, 3555, 255);

  ckDetAfp_ = new CheckBox(QStringLiteral("ck_DetAfp"), QStringLiteral("Separar por AFP"), frame);
  place(ckDetAfp_, 4860, 150, 2400, 255);
  ckDetIsapre_ = new CheckBox(QStringLiteral("ck_DetIsapre"), QStringLiteral("Separar por Isapre"), frame);
  place(ckDetIsapre_, 4860, 450, 2400, 255);
  ckAPV_ = new CheckBox(QStringLiteral("ck_APV"), QStringLiteral("APV por Empleado"), frame);
  place(ckAPV_, 4860, 750, 2400, 255);
  ckDesctos_ = new CheckBox(QStringLiteral("ck_Desctos"), QStringLiteral("Desctos por Empleado"), frame);
  place(ckDesctos_, 7440, 150, 2400, 255);
  chDetEmpl_ = new CheckBox(QStringLiteral("Ch_DetEmpl"), QStringLiteral("Remuneraciones por pagar Líquido por Empleado"),
                            frame);
  place(chDetEmpl_, 4860, 1050, 5600, 255);
  ckRUT_ = new CheckBox(QStringLiteral("Ck_RUT"), QStringLiteral("RUT"), frame);
  ckRUT_->setToolTip(QStringLiteral("Mostrar RUT en vez del nombre."));
  place(ckRUT_, 7440, 450, 1200, 255);
  // Starts disabled; SetCkRut enables it only while one of the two per-employee options (Desctos
  // or Líquido por Empleado) is ticked.
  ckRUT_->setEnabled(false);

  grid_ = new FlexGrid(QStringLiteral("Grid"), this);
  place(grid_, 120, 1770, 10620, 5700);
  gridTot_ = new FlexGrid(QStringLiteral("GridTot"), this);
  place(gridTot_, 120, 7500, 10620, 280);
  btPrt_ = new CommandButton(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"), this);
  place(btPrt_, 6840, 7920, 1215, 375);
  btCopy_ = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  place(btCopy_, 8160, 7920, 1215, 375);
  btClose_ = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  place(btClose_, 9480, 7920, 1215, 375);

  // Labels end just before their box, whatever the font's width.
  for (auto [l, box] : {std::pair<Label*, QWidget*>{lMes, cbMes_}, {lAno, cbAno_}, {lCC, cbCCosto_}}) {
    const int w = l->sizeHint().width();
    // The label's right edge sits 4 pixels left of its box, and the label is centred on the box's
    // height.
    l->setGeometry(box->x() - w - 4, box->y() + (box->height() - l->sizeHint().height()) / 2, w, l->sizeHint().height());
  }

  connect(btBuscar_, &CommandButton::Click, this, [this] { BtBuscarClick(); });
  connect(btPrt_, &CommandButton::Click, this, [this] { BtPrtClick(); });
  connect(btCopy_, &CommandButton::Click, this, [this] { BtCopyExcelClick(); });
  connect(btClose_, &CommandButton::Click, this, [this] { reject(); });
  // Each change of a choice marks the grid stale through EnabBotones(false): printing and copying
  // stop, and Buscar becomes the way to regenerate.
  for (ComboBox* cb : {cbAno_, cbCCosto_}) connect(cb, &ComboBox::Click, this, [this] { EnabBotones(false); });
  for (CheckBox* ck : {ckAPV_, ckDetIsapre_, ckDetAfp_, ckRUT_}) connect(ck, &CheckBox::Click, this, [this] { EnabBotones(false); });
  // These two options also decide whether the RUT box can be used.
  for (CheckBox* ck : {ckDesctos_, chDetEmpl_})
    connect(ck, &CheckBox::Click, this, [this] {
      EnabBotones(false);
      SetCkRut();
    });
  // The month list and the annual box stay in step: "(todos)" is the annual
  // summary. A month chosen while the box is on stays chosen.
  connect(cbMes_, &ComboBox::Click, this, [this] {
    EnabBotones(false);
    // The flag stops this handler from acting while the annual box's handler is changing the month
    // list, and the other way round.
    if (enMesAnual_) return;
    enMesAnual_ = true;
    chResAnual_->SetValue(LstCurItemDataDef(cbMes_, -1) == 0 ? 1 : 0);
    enMesAnual_ = false;
  });
  connect(chResAnual_, &CheckBox::Click, this, [this] {
    EnabBotones(false);
    if (enMesAnual_) return;
    enMesAnual_ = true;
    if (chResAnual_->Value() == 1)
      cbMes_->SetListIndex(0);
    else
      SelMesActual();
    enMesAnual_ = false;
  });
  // Ctrl-copy on the grid goes through the same handler, which ignores it while copying is
  // disabled.
  grid_->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) BtCopyExcelClick();
  };
}

void FrmAsientoContable::SelMesActual() {
  const int mes = MesActual();
  for (int i = 0; i < cbMes_->ListCount(); ++i)
    if (cbMes_->ItemData(i) == mes) cbMes_->SetListIndex(i);
}

void FrmAsientoContable::FormLoad() {
  SetColsAsiento();
  cbMes_->Clear();
  cbMes_->AddItem(QStringLiteral("(todos)"));
  cbMes_->SetItemData(cbMes_->NewIndex(), 0);
  FillCbMeses(cbMes_, int16_t(MesActual()));
  FillCbAnoEmpr(cbAno_, -1, 0);
  FillCbCCostoUsuario(cbCCosto_, true);
  {
    // The wait cursor lasts only for the generation; the buttons are then set to the current state
    // whatever GenAsiento returned.
    CursorEspera wait;
    GenAsiento();
  }
  EnabBotones(true);
}

void FrmAsientoContable::SetColsAsiento() {
  // Six columns under one fixed heading row; columns 0, 4 and 5 get width 0 and stay out of sight,
  // leaving Concepto, Debe and Haber visible.
  grid_->SetCols(6);
  grid_->SetFixedCols(0);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  GridStdAlign(grid_, true);
  const int widths[6] = {0, 5700, 1400, 1400, 0, 0};
  for (int c = 0; c < 6; ++c) grid_->SetColWidth(c, widths[c]);
  for (int c = 2; c < 6; ++c) grid_->SetColAlignment(c, 7);  // right-centre
  grid_->SetTextMatrix(0, 1, QStringLiteral("Concepto"));
  grid_->SetTextMatrix(0, 2, QStringLiteral("Debe"));
  grid_->SetTextMatrix(0, 3, QStringLiteral("Haber"));
  // The totals grid is one unscrolled row with the same six columns, so its cells line up with the
  // main grid's.
  gridTot_->SetCols(6);
  gridTot_->SetRows(1);
  gridTot_->SetFixedRows(0);
  gridTot_->SetFixedCols(0);
  gridTot_->SetScrollBars(0);
  bool below = true;
  GridTotLayout(grid_, gridTot_, below);
}

// actual true means the grid matches the choices, so output is on and Buscar off; false is the
// reverse.
void FrmAsientoContable::EnabBotones(bool actual) {
  btPrt_->setEnabled(actual);
  btCopy_->setEnabled(actual);
  btBuscar_->setEnabled(!actual);
}

void FrmAsientoContable::SetCkRut() { ckRUT_->setEnabled(ckDesctos_->Value() == 1 || chDetEmpl_->Value() == 1); }

void FrmAsientoContable::BtBuscarClick() {
  CursorEspera wait;
  // Lets the wait cursor show before the query starts. On failure the buttons stay as the last
  // choice change left them, so Buscar remains available for a retry.
  QApplication::processEvents();
  if (GenAsiento()) EnabBotones(true);
}

void FrmAsientoContable::BtCopyExcelClick() {
  // This check is needed because the grid's Ctrl-copy key calls here even while the button is
  // disabled.
  if (!btCopy_->isEnabled()) return;
  const QString crlf = QStringLiteral("\r\n");
  // Heading lines are joined with CRLF and each label is split from its value by a tab, so a
  // spreadsheet paste puts them in separate cells above the grid.
  QString titulo = windowTitle() + crlf + gEmprRazonSoc + crlf + QStringLiteral("RUT\t") + FmtRut(double(gEmprRut)) + crlf;
  if (chResAnual_->Value() == 1)
    titulo += QStringLiteral("Año: \t") + cbAno_->Text();
  else
    titulo += QStringLiteral("Mes: \t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
  titulo += crlf + QStringLiteral("C. Costo\t") + cbCCosto_->Text();
  GridToClipboard(grid_, titulo, false, false);
}

void FrmAsientoContable::SetPrtAsiento() {
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  QString periodo = LstCurItemDataDef(cbMes_, -1) != 0 ? cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()
                                                         : QStringLiteral("Año ") + cbAno_->Text();
  // Only a positive cost-centre id is named in the title.
  if (LstCurItemDataDef(cbCCosto_, -1) > 0) periodo += QStringLiteral(" - C.C.: ") + cbCCosto_->Text();
  p.Titulos({windowTitle(), periodo});
  std::vector<double> wi;
  QStringList tot;
  // All six widths are copied, zero-width columns included, so the printed columns and the totals
  // row line up as they do on screen.
  for (int c = 0; c < 6; ++c) {
    wi.push_back(grid_->ColWidth(c));
    tot << gridTot_->TextMatrix(0, c);
  }
  p.ColWi(wi);
  p.Total(tot);
  p.NTotLines = 1;
}

void FrmAsientoContable::BtPrtClick() {
  // Nothing is printed when there is no data row or when the first data row's hidden column 0 is
  // empty.
  if (grid_->Rows() <= grid_->FixedRows() || grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty()) return;
  // A non-zero result from the printer dialog ends here without printing.
  if (ShowPrinterDlg(false) != 0) return;
  if (!gPrtGrid) InitPrtObjects();
  SetPrtAsiento();
  {
    CursorEspera wait;
    gPrtGrid->PrtFlexGrid(Printer());
  }
  // The printer object is shared, so its heading buffer, notes and settings are reset for the next
  // report.
  gPrtGrid->BuffEnc.clear();
  gPrtGrid->Obs.clear();
  PrtGridDefaults(*gPrtGrid);
}

int ShowFrmAsientoContable(QWidget* parent) {
  // Returns 0 without a window when no company is open or ChkAbreReporte refuses; otherwise it
  // returns 1 after the modal dialog closes.
  if (gIdEmpresa <= 0) {
    MsgAviso(QStringLiteral("Debe abrir una empresa."), MsgStyle::Exclamation);
    return 0;
  }
  if (!ChkAbreReporte()) return 0;
  FrmAsientoContable f(parent);
  f.FormLoad();
  f.exec();
  return 1;
}
