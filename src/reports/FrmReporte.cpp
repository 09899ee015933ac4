/*
 * Implements the report frame: the opening checks, the window built in the constructor, the load,
 * the button-state rule, copy and print. def_ steers every choice. The search button's enabled
 * state doubles as the "pending" flag read by Copiar, Imprimir and Ctrl+C mode AEnBusca. FormLoad
 * must run before exec, as Mostrar does. Inside FormLoad, SetupGrid runs after the fixed rows are
 * set and before the totals grid is matched to the grid's column count. Buscar runs the window's
 * Cargar under the wait cursor, then applies the button-state rule from sinResultado_.
 */
#include "FrmReporte.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "MesBusqueda.h"
#include "Msg.h"
#include "Nombres.h"
#include "PayrollCombos.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "TxtCtl.h"

namespace {

// CRLF separates the lines of messages and of the copied title block.
const QString kLf = QStringLiteral("\r\n");

}  // namespace

bool ChkEmpresaReporte() {
  if (gIdEmpresa > 0) return true;
  MsgAviso(QStringLiteral("Debe abrir una empresa."), MsgStyle::Exclamation);
  return false;
}

bool ChkAbreReporte() {
  if (!ChkEmpresaReporte()) return false;
  // The company is checked first, so a user with no open company sees only that message.
  if (!ChkPrivUsuario(PrivVerReportes)) {
    MsgAviso(QStringLiteral("Este usuario no tiene privilegio para ver reportes y planillas."), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

bool PreguntaOficio() {
  return MsgAviso(QStringLiteral("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la "
                                 "impresora para tal efecto.") +
                      kLf + kLf + QStringLiteral("¿Desea continuar?"),
                  MsgStyle::Question | MsgStyle::YesNo) == MsgResult::Yes;
}

FrmReporte::FrmReporte(const QString& name, const ReporteDef& def, QWidget* parent) : QDialog(parent), def_(def) {
  setObjectName(name);
  setWindowTitle(def_.caption);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::CustomizeWindowHint);
  auto* col = new QVBoxLayout(this);
  // The year/month/search bar of the month windows, with the cost centre and
  // the window's options added inside its frame.
  const MesBusqueda mb = AgregaMesBusqueda(this, col);
  cbAno_ = mb.ano;
  cbMes_ = mb.mes;
  btBuscar_ = mb.buscar;
  btBuscar_->setToolTip(QStringLiteral("Buscar"));
  // Frame1 is found as the search button's parent, so the cost-centre list and AddSelector's
  // widgets join the same bar.
  frame1_ = qobject_cast<Frame*>(btBuscar_->parentWidget());
  auto* fl = qobject_cast<QHBoxLayout*>(frame1_->layout());
  cbAno_->setMinimumWidth(TwipsToPx(1100));
  if (def_.conCCosto) {
    // The label and list go in before the search button, which stays last in the bar.
    const int at = fl->indexOf(btBuscar_);
    fl->insertWidget(at, new Label(QStringLiteral("Label1_2"), QStringLiteral("C. Costo:"), frame1_));
    cbCCosto_ = new ComboBox(QStringLiteral("Cb_CCosto"), frame1_);
    cbCCosto_->setMinimumWidth(TwipsToPx(3195));
    fl->insertWidget(at + 1, cbCCosto_);
  }
  // The buttons to the right of the bar.
  auto* top = qobject_cast<QHBoxLayout*>(col->itemAt(col->count() - 1)->layout());
  botones_ = new QHBoxLayout;
  btCopy_ = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  btPrt_ = new CommandButton(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"), this);
  btClose_ = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  botones_->addWidget(btCopy_);
  botones_->addWidget(btPrt_);
  botones_->addWidget(btClose_);
  if (top && !def_.botonesAbajo) top->addLayout(botones_);

  grid_ = new FlexGrid(QStringLiteral("Grid"), this);
  grid_->setMinimumHeight(TwipsToPx(1000));
  col->addWidget(grid_, 1);
  gridTot_ = new FlexGrid(QStringLiteral("GridTot"), this);
  col->addWidget(gridTot_);
  col->addSpacing(TwipsToPx(100));
  // When there is no row beside the selectors, or botonesAbajo is set, the buttons go under the
  // grid, pushed right by the stretch.
  if (!top || def_.botonesAbajo) {
    botones_->insertStretch(0, 1);
    col->addLayout(botones_);
  }
  // The timer is only started by Buscar, and only when timerTot is set.
  timer1_ = new Timer(QStringLiteral("Timer1"), 2000, this);

  // With autoDefault off, pressing Enter in the dialog does not press any of these buttons.
  for (CommandButton* b : {btBuscar_, btCopy_, btPrt_, btClose_}) b->setAutoDefault(false);
  connect(btBuscar_, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(btPrt_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
  // cbCCosto_ is null when conCCosto is false, hence the check.
  for (ComboBox* cb : {cbAno_, cbMes_, cbCCosto_})
    if (cb) connect(cb, &ComboBox::Click, this, [this] { SetEstado(false); });
  connect(grid_, &FlexGrid::Scroll, this, [this] { GridSyncColWidths(gridTot_, grid_); });
  connect(timer1_, &Timer::Tick, this, [this] { LayoutTot(); });
  grid_->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (!IsCtrlCopyKey(keyCode, shift)) return;
    switch (def_.ctrlC) {
      case CtrlCopia::A:
        Copiar();
        break;
      case CtrlCopia::AEnBusca:
        if (!btBuscar_->isEnabled()) Copiar();
        break;
      case CtrlCopia::P:
        PostBtnClick(btCopy_, true);
        break;
      case CtrlCopia::G:
        if (btCopy_->isEnabled()) CopiarGrid();
        break;
    }
  };
  resize(TwipsToPx(17010), TwipsToPx(7950));
}

void FrmReporte::AddSelector(QWidget* w) {
  w->setParent(frame1_);
  auto* fl = qobject_cast<QHBoxLayout*>(frame1_->layout());
  fl->addWidget(w);
}

void FrmReporte::AddBotonEstado(CommandButton* b) {
  b->setAutoDefault(false);
  botones_->insertWidget(botones_->indexOf(btPrt_) + 1, b);
  botonesEstado_.push_back(b);
}

void FrmReporte::FormLoad() {
  if (def_.captionEmpresa)
    setWindowTitle(def_.caption + QStringLiteral(" - ") + FmtNombrePropio(gEmprRazonSoc));
  cbMes_->Clear();
  if (def_.mesTodos) LstAddItem(cbMes_, QStringLiteral("(todos)"), 0, false);
  // The month comes from the last two digits of gAnoMesActual (…07 gives 7); without a working
  // month, today's month is used.
  const int mes = gAnoMesActual != 0 ? gAnoMesActual % 100 : QDate::currentDate().month();
  FillCbMeses(cbMes_, static_cast<int16_t>(mes));
  cbAno_->Clear();
  FillCbAnoEmpr(cbAno_, -1, 0);
  if (cbCCosto_) {
    cbCCosto_->Clear();
    FillCbCCostoUsuario(cbCCosto_, true);
  }
  grid_->SetFixedCols(0);
  // The row count is raised before the fixed rows are set, so the fixed rows always leave one data
  // row.
  grid_->SetRows(def_.fixedRows + 1);
  grid_->SetFixedRows(def_.fixedRows);
  gridTot_->SetRows(1);
  gridTot_->SetFixedRows(0);
  gridTot_->SetFixedCols(0);
  gridTot_->SetScrollBars(0);  // it follows the grid's scrolling
  SetupGrid();
  // The totals grid is matched to the grid's columns in case SetupGrid did not size it.
  if (gridTot_->Cols() != grid_->Cols()) gridTot_->SetCols(grid_->Cols());
  // Fixed columns are applied only after SetupGrid, which runs with none.
  grid_->SetFixedCols(def_.fixedCols);
  LayoutTot();
  if (def_.buscaAlAbrir)
    Buscar();
  else
    SetEstado(false);
}

void FrmReporte::Mostrar() {
  FormLoad();
  exec();
}

void FrmReporte::SetEstado(bool shown) {
  btCopy_->setEnabled(shown);
  btPrt_->setEnabled(shown);
  for (CommandButton* b : botonesEstado_) b->setEnabled(shown);
  btBuscar_->setEnabled(!shown);
}

bool FrmReporte::Pendiente() const { return btBuscar_->isEnabled(); }

void FrmReporte::Buscar() {
  // The flag is reset before each load; a loader sets it only to report that it found nothing.
  sinResultado_ = false;
  {
    // The inner scope ends the wait cursor before the buttons change state.
    CursorEspera wait(CursorEspera::Pinta::SinEntrada);
    Cargar();
  }
  SetEstado(!sinResultado_);
  if (def_.timerTot) timer1_->SetEnabled(true);
}

bool FrmReporte::SinDatos() const {
  // For example, a search that lists no employees leaves column 0 of the first data row blank, so
  // this returns true.
  return grid_->Rows() <= grid_->FixedRows() || grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty();
}

void FrmReporte::Beep() { Dialogs().beep(MsgStyle::Exclamation); }

void FrmReporte::LayoutTot() {
  bool below = true;
  GridTotLayout(grid_, gridTot_, below);
  GridSyncColWidths(gridTot_, grid_);
}

void FrmReporte::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // This guards resize events that arrive before the constructor has created both grids.
  if (!grid_ || !gridTot_) return;
  LayoutTot();
  GridFillRows(grid_, 1);
}

// ---------------------------------------------------------------- copy

QStringList FrmReporte::LineasCopia() const {
  QStringList l{QStringLiteral("Mes: \t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
  if (cbCCosto_) l << QStringLiteral("C. Costo: \t") + cbCCosto_->Text();
  return l;
}

QString FrmReporte::CopyText() const {
  QStringList titulo{def_.caption, gEmprRazonSoc};
  titulo << LineasCopia();
  // The grid is copied under the title block, keyed by colClave. The totals grid follows with no
  // title and no key column.
  return GridClipText(grid_, titulo.join(kLf), false, def_.colClave, false, false) +
         GridClipText(gridTot_, QString(), false, -1, false, false);
}

void FrmReporte::Copiar() {
  // While a selector change is pending, the window beeps instead of copying rows that no longer
  // match the selectors.
  if (Pendiente()) {
    Beep();
    return;
  }
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(CopyText());
}

QString FrmReporte::TituloCtrlC() const { return def_.caption; }

QString FrmReporte::CtrlCText() const { return GridClipText(grid_, TituloCtrlC(), false, -1, false, false); }

void FrmReporte::CopiarGrid() {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(CtrlCText());
}

// ---------------------------------------------------------------- print

QStringList FrmReporte::TitulosPrt() const {
  return {windowTitle(), cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
}

void FrmReporte::Imprimir() {
  // Printing is refused on an empty grid. With beepSinDatos it is also refused while the result is
  // pending, with a beep.
  if (SinDatos() || (def_.beepSinDatos && Pendiente())) {
    if (def_.beepSinDatos) Beep();
    return;
  }
  if (def_.oficio && !PreguntaOficio()) return;
  // Any nonzero result from the printer dialog stops printing.
  if (ShowPrinterDlg(false, false) != 0) return;
  if (!gPrtGrid) InitPrtObjects();
  // The orientation is saved so that a landscape print can put it back.
  const int orientacion = Printer().Orientation();
  CursorEspera wait(CursorEspera::Pinta::SinEntrada);
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos(TitulosPrt());
  std::vector<double> wi(grid_->Cols());
  for (int c = 0; c < grid_->Cols(); ++c) wi[c] = grid_->ColWidth(c);
  p.ColWi(wi);
  QStringList tot;
  for (int c = 0; c < gridTot_->Cols(); ++c) tot << gridTot_->TextMatrix(0, c);
  p.Total(tot);
  p.NTotLines = 1;
  // AjustaPrt runs after the frame's own settings, so the window's corrections override them.
  AjustaPrt(p);
  if (def_.apaisado) SetPrtLandscape();
  p.PrtFlexGrid(Printer());
  if (def_.apaisado) Printer().SetOrientation(orientacion);
  if (def_.empresaTrasPrt) SetPrtEmprNames();
  // The shared grid printer goes back to its defaults, so the next report starts clean.
  PrtGridDefaults(p);
}
