/*
 * Shows the payroll book of the open company for one month, or as a yearly summary. It runs one
 * grouped query over Resumen per load, reads the bonus sums in one pass, and writes one grid row
 * per employee, month or group. Cost-centre subtotals and a separate totals grid, gridTot_, are
 * added below. View options live in gOptLibroRem and in an INI section per company RUT, and they
 * show or hide columns. The book is stale whenever Buscar is enabled: changing any filter enables
 * it, a load disables it. Copy, print and summary refuse to act while the book is stale. Print can
 * reload and print each cost centre in turn.
 */
#include "FrmLRemuneraciones.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "AppState.h"
#include "Chequeos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "DiasTrab.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FormBuilder.h"
#include "FrmReporte.h"
#include "FrmResLibRemu.h"
#include "GridClip.h"
#include "GridFill.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Ini.h"
#include "KovEnv.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "RsCampo.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "PayrollCombos.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Rut.h"

namespace {

const QString kCaptionLibro = QStringLiteral("Libro de Remuneraciones");
// Column 36 is never shown (width 0). Cost-centre heading rows hold "B" in it, and the grid
// printer reads it as its format column.
constexpr int kColFmtLibro = 36;  // print-format column of the grid printer

// One view option: its number, caption, INI key (empty: none), the flag it
// keeps, its column (-1 none) and the width it gives the column when on.
struct OptLibroDef {
  int num;
  const char* caption;
  const char* key;
  // A pointer to the member of OptLibroRem that holds the option's on/off state.
  int16_t OptLibroRem::*flag;
  // The column the option shows or hides, or -1 for options that change printing or order only.
  int col;
  int width;
};

const std::vector<OptLibroDef>& OptDefs() {
  // Built once on first use. There are 25 options, numbered 1 to 25, which are both the list box
  // item data and the selectors used by SetOptLibro.
  static const std::vector<OptLibroDef> defs = {
      {1, "Imprimir Membrete", "PrtMembrete", &OptLibroRem::PrtMembrete, -1, 0},
      {2, "Imprimir Fecha", "PrtFecha", &OptLibroRem::PrtFecha, -1, 0},
      {3, "Ver Días No Trabajados", "VerValNoTrab", &OptLibroRem::VerValNoTrab, 8, 900},
      {4, "Ver Horas Extra", "VerHorasExtra", &OptLibroRem::VerHorasExtra, 9, 900},
      {5, "Ver Otros Imponible", "VerOtrImpon", &OptLibroRem::VerOtrImpon, 11, 1050},
      {6, "Ver Movilización", "VerMoviliz", &OptLibroRem::VerMoviliz, 13, 900},
      {7, "Ver Colación", "VerColac", &OptLibroRem::VerColac, 14, 900},
      {8, "Ver Otros No Imponible", "VerOtrosNoImp", &OptLibroRem::VerOtrosNoImp, 15, 900},
      {9, "Ver Regimen Antiguo", "VerRegAntiguo", &OptLibroRem::VerRegAntiguo, 24, 900},
      {10, "Ver Anticipos", "VerAnticipos", &OptLibroRem::VerAnticipos, 25, 900},
      {11, "Ver Prestamos", "VerPrestamos", &OptLibroRem::VerPrestamos, 26, 900},
      {12, "Ver APV", "VerAPV", &OptLibroRem::VerAPV, 27, 900},
      {13, "Ver Seguro de Cesantía", "VerSegCesantia", &OptLibroRem::VerSegCesantia, 29, 900},
      {14, "Ver Total Descuentos", "VerTotDescuentos", &OptLibroRem::VerTotDescuentos, 31, 900},
      {15, "Ver Otros Descuentos", "VerOtrosDesc", &OptLibroRem::VerOtrosDesc, 30, 900},
      {16, "Ver Gratificación", "VerGratif", &OptLibroRem::VerGratif, 10, 900},
      {17, "Ver Rebaja Zona", "VerRebZona", &OptLibroRem::VerRebZona, 19, 900},
      {18, "Ver Cargo", "VerCargo", &OptLibroRem::VerCargo, 2, 1500},
      {19, "Ver Trabajo Pesado", "VerTPesado", &OptLibroRem::VerTPesado, 23, 900},
      {20, "Ver Aporte Empleador", "VerAporteEmpr", &OptLibroRem::VerAporteEmpr, 34, 900},
      {21, "Ver Días Trab. en Liquidac.", "VerDiasLiq", &OptLibroRem::VerDiasLiq, 6, 800},
      {22, "Ver Asignación Familiar", "VerAsigFam", &OptLibroRem::VerAsigFam, 32, 800},
      {23, "Ver Base Impuesto", "VerBaseImpto", &OptLibroRem::VerBaseImpto, 35, 1100},
      {24, "Ordenar por C. Costo", "OrdCC", &OptLibroRem::OrdCC, -1, 0},
      {25, "Ver Depósito Conv.", "VerDepConv", &OptLibroRem::VerDepConv, 28, 900},
  };
  return defs;
}

const OptLibroDef* OptDef(int num) {
  // Linear search by option number; an unknown number gives nullptr, which SetOptLibro ignores.
  for (const auto& d : OptDefs())
    if (d.num == num) return &d;
  return nullptr;
}

// Order of the options in the check list.
constexpr int kOrdenOpt[] = {1, 2, 24, 3, 4, 5, 8, 6, 7, 9, 10, 11, 12, 25, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Headings of the columns (top line, bottom line).
const char* const kEncLibro[kLibCols][2] = {
    {"", "Nombre"},          {"", "RUT"},
    {"", "Cargo"},           {"", "C. Costo"},
    {"", ""},                {"Días", "Trab."},
    {"Días", "Liq."},        {"", "Sueldo Base"},
    {"Valor Días", "No Trabaj."}, {"Horas", "Extras"},
    {"", "Gratific."},       {"Otros", "Imponible"},
    {"Total", "Imponible"},  {"", "Moviliz."},
    {"", "Colac."},          {"Otros no", "Imponible"},
    {"Total no", "Imponible"}, {"Total", "Haberes"},
    {"Imponible", "Previsional"}, {"Rebaja", "Zona"},
    {"Impuesto", "Único"},   {"Cotización", "Previsional"},
    {"Cotización", "Salud"}, {"Trabajo", "Pesado"},
    {"Régimen", "Antiguo"},  {"", "Anticipos"},
    {"", "Prestamos"},       {"", "APV"},
    {"Dep.", "Conv."},       {"Seguro", "Cesantía"},
    {"Otros", "Desctos."},   {"Total", "Desctos."},
    {"Asignación", "Familiar"}, {"Sueldo", "Líquido"},
    {"Aporte", "Empleador"}, {"Base", "Impuesto"},
    {"", ""},
};

// Each company's options are kept under their own INI section, keyed by its RUT.
QString IniSeccion() { return QStringLiteral("Opt-LR-") + QString::number(gEmprRut); }

// Null reads as 0. Other values are rounded to the nearest integer (llround rounds halves away
// from zero, so 1234.5 becomes 1235) and narrowed to 32 bits.
int32_t L(const Field& f) {
  if (f.Value.isNull()) return 0;
  return static_cast<int32_t>(std::llround(f.Value.toDouble()));
}
bool IsNull(const Field& f) { return f.IsNull(); }
QString TextoRecortado(const Field& f) { return FldVal(f).toString().trimmed(); }
int32_t L(const RsPtr& rs, const char* name) { return L(RsCampo(rs, name)); }

// The book query's fields by name, each name's position found once per load:
// the names are this file's literals, so a name is known by its address.
class CamposLibro {
 public:
  explicit CamposLibro(const RsPtr& rs) : rs_(rs) {}
  // The first lookup of a name stores its field index. If the index is -1, every later call looks
  // the field up by name again. Entries are keyed by the literal's address, so two equal strings
  // stored at different addresses get separate entries, which only costs an extra lookup.
  Field operator()(const char* name) {
    auto [it, nuevo] = pos_.try_emplace(name, -1);
    if (nuevo) it->second = rs_->FieldIndex(QString::fromLatin1(name));
    return it->second >= 0 ? rs_->Fields(it->second) : rs_->Fields(QString::fromLatin1(name));
  }

 private:
  // Holds a reference, so the RsPtr passed in must outlive this object.
  const RsPtr& rs_;
  std::unordered_map<const char*, int> pos_;
};

void Beep() { Dialogs().beep(MsgStyle::Exclamation); }

}  // namespace

// ---------------------------------------------------------------- the form

FrmLRemuneraciones::FrmLRemuneraciones(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLRemuneraciones"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::CustomizeWindowHint);
  FormBuilder fb(this, kCaptionLibro);
  frame1_ = fb.BeginFrame(QStringLiteral("Frame1"), QString());
  fb.BeginRow();
  fb.Lbl(QString(), QStringLiteral("Año:"));
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QString());
  lbMes_ = fb.Lbl(QStringLiteral("Lb_Mes"), QStringLiteral("Mes:"));
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QString());
  fb.Lbl(QString(), QStringLiteral("C. Costo:"));
  cbCCosto_ = fb.Combo(QStringLiteral("Cb_CCosto"), QString());
  ckAgrup_ = fb.Check(QStringLiteral("Ck_Agrup"), QStringLiteral("Agrupar"));
  ckReliq_ = fb.Check(QStringLiteral("Ck_Reliq"), QStringLiteral("Incl. reliquidac."));
  btBuscar_ = fb.InlineButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"));
  fb.Stretch();
  fb.EndRow();
  fb.EndFrame();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  gridTot_ = new FlexGrid(QStringLiteral("GridTot"), this);
  fb.Add(gridTot_);
  btPrt_ = fb.Button(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"));
  btCopy_ = fb.Button(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  btResumen_ = fb.Button(QStringLiteral("Bt_Resumen"), QStringLiteral("&Resumen"));
  btOpciones_ = fb.Button(QStringLiteral("Bt_Opciones"), QStringLiteral("Opciones"));
  btClose_ = fb.Button(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  // With auto-default off, Enter in a combo does not press a button.
  for (CommandButton* b : {btBuscar_, btPrt_, btCopy_, btResumen_, btOpciones_, btClose_}) b->setAutoDefault(false);
  cbAno_->setMinimumWidth(TwipsToPx(900));
  cbMes_->setMinimumWidth(TwipsToPx(1400));
  cbCCosto_->setMinimumWidth(TwipsToPx(2600));
  grid_->setMinimumHeight(TwipsToPx(1000));

  // The options panel floats over the grid.
  frOpciones_ = new Frame(QStringLiteral("Fr_Opciones"), QStringLiteral("Opciones"), this);
  auto* lay = new QVBoxLayout(frOpciones_);
  lsOpt_ = new ListBox(QStringLiteral("ls_Opt"), frOpciones_, 0, true);
  lay->addWidget(lsOpt_);
  auto* row = new QHBoxLayout;
  btMvRight_ = new CommandButton(QStringLiteral("Bt_MvRight"), QStringLiteral(">"), frOpciones_);
  btCerarOpt_ = new CommandButton(QStringLiteral("Bt_CerarOpt"), QStringLiteral("X"), frOpciones_);
  btMvRight_->setAutoDefault(false);
  btCerarOpt_->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(btMvRight_);
  row->addWidget(btCerarOpt_);
  lay->addLayout(row);
  frOpciones_->resize(TwipsToPx(3600), TwipsToPx(5200));
  frOpciones_->setAutoFillBackground(true);
  frOpciones_->hide();

  connect(btBuscar_, &QPushButton::clicked, this, [this] { BtBuscarClick(); });
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { BtCopyClick(); });
  connect(btResumen_, &QPushButton::clicked, this, [this] { BtResumenClick(); });
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
  connect(btOpciones_, &QPushButton::clicked, this, [this] { ShowOpciones(true); });
  connect(btCerarOpt_, &QPushButton::clicked, this, [this] { frOpciones_->hide(); });
  connect(btMvRight_, &QPushButton::clicked, this, [this] {
    const QRect g = grid_->geometry();
    // Moves the panel to the grid's right edge, leaving room for a vertical scroll bar of KovEnv's
    // width.
    frOpciones_->move(g.right() - frOpciones_->width() - TwipsToPx(KovEnv.gTwipsPixel.AnchoScrollV), frOpciones_->y());
  });
  // Any change of year, month, cost centre or check box marks the book stale until Buscar is
  // pressed again.
  for (ComboBox* cb : {cbAno_, cbMes_, cbCCosto_})
    connect(cb, &ComboBox::Click, this, [this] { SetBotonesLibro(false); });
  for (CheckBox* ck : {ckAgrup_, ckReliq_})
    connect(ck, &CheckBox::Click, this, [this] { SetBotonesLibro(false); });
  connect(lsOpt_, &ListBox::ItemCheck, this, [this](int index) {
    // During FormLoad the options are checked by code. Skipping those events keeps SetOptLibro
    // from writing them back to the INI.
    if (cargando_) return;
    SetOptLibro(lsOpt_->ItemData(index), false);
  });
  // gridTot_ has no scroll bars of its own, so its column widths are re-synchronised with the grid
  // on each scroll.
  connect(grid_, &FlexGrid::Scroll, this, [this] { GridSyncColWidths(gridTot_, grid_); });
  grid_->keys.onKeyDown = [this](int& keyCode, int shift) {
    // Ctrl-copy works only while Imprimir is enabled, that is, while the book is fresh.
    if (IsCtrlCopyKey(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift)) && btPrt_->isEnabled()) BtCopyClick();
  };
  resize(TwipsToPx(14000), TwipsToPx(8000));
}

void FrmLRemuneraciones::FLibMensual() {
  Prepare(false);
  exec();
}

void FrmLRemuneraciones::FResAnual() {
  // Both entry points prepare the form, then run it modally; the book is loaded before the dialog
  // shows.
  Prepare(true);
  exec();
}

void FrmLRemuneraciones::Prepare(bool anual) {
  modoAnual_ = anual;
  FormLoad();
}

// Sets up the combos, columns and options for the chosen mode, then loads the book at once.
// cargando_ stays set until the options have been restored.
void FrmLRemuneraciones::FormLoad() {
  cargando_ = true;
  QString caption = kCaptionLibro + QStringLiteral(" - ") + FmtNombrePropio(gEmprRazonSoc);
  if (modoAnual_) {
    cbMes_->Clear();
    cbMes_->AddItem(QStringLiteral("(todos)"));
    cbMes_->SetItemData(cbMes_->NewIndex(), -1);
    cbMes_->SetListIndex(0);
    caption = QStringLiteral("Resumen Anual ") + caption;
    cbMes_->hide();
    lbMes_->hide();
    ckReliq_->show();
    ckAgrup_->show();
  } else {
    ckAgrup_->hide();
    ckReliq_->hide();
    // Month preselection comes from the working month (yyyymm), or from today's month when there
    // is none.
    const int32_t am = gAnoMesActual > 0 ? gAnoMesActual : QDate::currentDate().year() * 100 + QDate::currentDate().month();
    FillCbMeses(cbMes_, static_cast<int16_t>(am % 100));
  }
  setWindowTitle(caption);
  FillCbAnoEmpr(cbAno_, -1, 0);
  cbCCosto_->Clear();
  FillCbCCostoUsuario(cbCCosto_, true);
  SetColsLibro();
  lsOpt_->Clear();
  for (int n : kOrdenOpt) {
    lsOpt_->AddItem(QString::fromUtf8(OptDef(n)->caption));
    lsOpt_->SetItemData(lsOpt_->NewIndex(), n);
  }
  // Every option is restored from gOptLibroRem (restore = true). This checks its list item and
  // shows or hides its column without writing to the INI.
  for (const auto& d : OptDefs()) SetOptLibro(d.num, true);
  cargando_ = false;
  BtBuscarClick();
}

// Two fixed heading rows; widths are in twips. Columns 5 and 6 are narrow, the money columns from
// 7 on get 1050 by default, and some of them 900.
void FrmLRemuneraciones::SetColsLibro() {
  grid_->SetCols(kLibCols);
  grid_->SetFixedCols(0);
  grid_->SetRows(3);
  grid_->SetFixedRows(2);
  GridStdAlign(grid_, false);
  gridTot_->SetRows(1);
  gridTot_->SetFixedRows(0);
  gridTot_->SetFixedCols(0);
  gridTot_->SetCols(kLibCols);
  gridTot_->SetScrollBars(0);  // it follows the grid's scrolling
  grid_->SetColWidth(0, 2800);
  grid_->SetColWidth(1, AnchoRutTwips(grid_));
  if (modoAnual_) {
    // Column 4 holds the month or row count, so it is visible only in the annual view.
    grid_->SetColWidth(4, 500);
    grid_->SetColAlignment(4, 4);
  } else {
    grid_->SetColWidth(4, 0);
  }
  grid_->SetColWidth(5, 500);
  grid_->SetColWidth(6, 500);
  grid_->SetColAlignment(0, 1);
  for (int c : {1, 5, 6}) grid_->SetColAlignment(c, 7);
  for (int c = 7; c < kLibCols; ++c) {
    grid_->SetColWidth(c, 1050);
    grid_->SetColAlignment(c, 7);
  }
  for (int c : {9, 13, 14, 16, 21, 22, 25, 26, 27, 28, 29, 34}) grid_->SetColWidth(c, 900);
  grid_->SetColWidth(kColFmtLibro, 0);
  for (int c = 0; c < kLibCols; ++c) {
    encCols_[c][0] = QString::fromUtf8(kEncLibro[c][0]);
    encCols_[c][1] = QString::fromUtf8(kEncLibro[c][1]);
  }
  // encCols_ keeps every heading, so a column hidden by an option can get its heading back when
  // shown again.
  if (modoAnual_) encCols_[4][0] = QStringLiteral("Mes");
  for (int c = 0; c < kLibCols; ++c) {
    grid_->SetTextMatrix(0, c, encCols_[c][0]);
    grid_->SetTextMatrix(1, c, encCols_[c][1]);
  }
  LayoutTot();
}

void FrmLRemuneraciones::LayoutTot() {
  bool below = true;
  GridTotLayout(grid_, gridTot_, below);
}

void FrmLRemuneraciones::SetOptLibro(int opcion, bool restore) {
  const OptLibroDef* d = OptDef(opcion);
  if (!d) return;
  const int idx = LstFindItemData(lsOpt_, opcion);
  // A reference into gOptLibroRem, so setting it changes the global option directly.
  int16_t& flag = gOptLibroRem.*(d->flag);
  int16_t estado;
  if (restore) {
    estado = flag;
    lsOpt_->SetSelected(idx, estado != 0);
  } else {
    estado = lsOpt_->Selected(idx) ? 1 : 0;
    // From the list: option 24 is stored as -1 when on, the others as 1. LoadLibroRemu tests != 0,
    // so both mean on. The INI always gets "1" or "0".
    flag = opcion == 24 ? static_cast<int16_t>(estado ? -1 : 0) : estado;
    WriteIniKey(gIniFile, IniSeccion(), QString::fromLatin1(d->key), estado ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // Ordering by cost centre changes the row order, so the book is marked stale.
  if (opcion == 24) SetBotonesLibro(false);
  if (d->col >= 0) {
    const bool on = estado != 0;
    // Width 0 hides the column and its headings are blanked; turning it on restores the
    // definition's width and the encCols_ headings. For example, option 4 on gives column 9 a
    // width of 900.
    grid_->SetColWidth(d->col, on ? d->width : 0);
    grid_->SetTextMatrix(0, d->col, on ? encCols_[d->col][0] : QString());
    grid_->SetTextMatrix(1, d->col, on ? encCols_[d->col][1] : QString());
    LayoutTot();
  }
}

void FrmLRemuneraciones::SetBotonesLibro(bool ready) {
  // ready enables the outputs and disables Buscar. Stale reads that Buscar state back.
  btPrt_->setEnabled(ready);
  btCopy_->setEnabled(ready);
  btResumen_->setEnabled(ready);
  btBuscar_->setEnabled(!ready);
}

bool FrmLRemuneraciones::Stale() const { return btBuscar_->isEnabled(); }

void FrmLRemuneraciones::BtBuscarClick() {
  LoadLibroRemu();
  SetBotonesLibro(true);
}

void FrmLRemuneraciones::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The panel's position depends on the old geometry, so it is hidden rather than left floating in
  // the wrong place.
  if (frOpciones_) frOpciones_->hide();
  if (grid_ && gridTot_) {
    LayoutTot();
    GridFillRows(grid_, 1);
  }
}

void FrmLRemuneraciones::ShowOpciones(bool toggle) {
  // Pressing the button again while the panel is open closes it.
  if (frOpciones_->isVisible()) {
    frOpciones_->hide();
    return;
  }
  const QRect b = btOpciones_->geometry();
  // Placed 4 pixels above the Opciones button and right-aligned with it. Near the top of the
  // window y is clamped to 0.
  int y = b.top() - frOpciones_->height() - 4;
  if (y < 0) y = 0;
  frOpciones_->move(b.right() - frOpciones_->width(), y);
  frOpciones_->raise();
  frOpciones_->show();
}

QString FrmLRemuneraciones::PeriodoTxt() const {
  // mesLibro_ is -1 in the annual view, so only the year is printed.
  if (mesLibro_ < 1) return QStringLiteral("Año: ") + QString::number(anoLibro_);
  return QStringLiteral("Mes: ") + KovEnv.NomMeses[mesLibro_] + QLatin1Char(' ') + QString::number(anoLibro_);
}

// ---------------------------------------------------------------- the load

namespace {
// Class-3 and class-4 bonus sums of one employee over a period (or one month).
struct BonosImpon {
  // Sum of the Bonos rows whose Imponible class is 3.
  int32_t tribNoImpon = 0;  // class 3
  // Sum of the Bonos rows whose Imponible class is 4.
  int32_t imponNoTrib = 0;  // class 4
};

// The key of an employee's sums in a book: the employee and the month (0: the
// whole period).
int64_t ClaveBonos(int32_t idEmpl, int32_t anoMes) { return (int64_t(idEmpl) << 32) | uint32_t(anoMes); }

// The class-3 and class-4 bonus sums of the months desde to hasta, grouped by
// employee and, with porMes, by month (else one sum over the period), keyed
// by ClaveBonos; only the employee idEmpl when it is given.
std::unordered_map<int64_t, BonosImpon> LeeBonosImpon(int32_t desde, int32_t hasta, bool porMes,
                                                      std::optional<int32_t> idEmpl) {
  // The key packs idEmpl in the high 32 bits and the month in the low ones. Employee 7 in 202405
  // is keyed as (7 << 32) | 202405. Sums over the whole period use month 0.
  std::unordered_map<int64_t, BonosImpon> sumas;
  QVariantList v = {QVariant::fromValue(gIdEmpresa)};
  // Without porMes, Mes is the constant 0 and AnoMes is left out of GROUP BY, so each employee
  // gets one sum over the range.
  QString sql = QStringLiteral("SELECT idEmpl, ") + (porMes ? QStringLiteral("AnoMes") : QStringLiteral("0")) +
                QStringLiteral(" as Mes, Imponible, Sum(Valor) as Bono FROM Bonos WHERE idEmpresa=?");
  if (idEmpl) {
    sql += QStringLiteral(" And idEmpl=?");
    v << *idEmpl;
  }
  sql += QStringLiteral(" And Imponible IN (3,4) And AnoMes Between ? And ? GROUP BY idEmpl, ") +
         (porMes ? QStringLiteral("AnoMes, ") : QString()) + QStringLiteral("Imponible");
  v << desde << hasta;
  RsPtr rs = OpenRsParams(gDbConn, sql, v, true);
  // A failed query gives an empty map, so every bonus reads as 0.
  if (!rs) return sumas;
  while (!rs->Eof()) {
    BonosImpon& b = sumas[ClaveBonos(L(rs, "idEmpl"), L(rs, "Mes"))];
    const int32_t bono = L(rs, "Bono");
    // The query returns at most one row per employee, month and class, so each value is assigned,
    // not added. Class 3 goes to tribNoImpon; the only other class allowed by IN (3,4) goes to
    // imponNoTrib.
    if (L(rs, "Imponible") == 3)
      b.tribNoImpon = bono;
    else
      b.imponNoTrib = bono;
    rs->MoveNext();
  }
  CloseRs(rs);
  return sumas;
}
}  // namespace

// Returns the class-3 sum for one employee and puts the class-4 sum in bonoImponNoTrib; both are 0
// when there are no bonuses. hasta <= 0 means the single month desde.
int32_t FrmLRemuneraciones::SumBonosImponible(int32_t idEmpl, int32_t desde, int32_t hasta, int32_t& bonoImponNoTrib) {
  const auto sumas = LeeBonosImpon(desde, hasta > 0 ? hasta : desde, false, idEmpl);
  const auto it = sumas.find(ClaveBonos(idEmpl, 0));
  bonoImponNoTrib = it != sumas.end() ? it->second.imponNoTrib : 0;
  return it != sumas.end() ? it->second.tribNoImpon : 0;
}

void FrmLRemuneraciones::LoadLibroRemu() {
  anoLibro_ = static_cast<int16_t>(LstCurItemDataDef(cbAno_, -1));
  mesLibro_ = static_cast<int16_t>(LstCurItemDataDef(cbMes_, -1));
  const int16_t idCCostoSel = static_cast<int16_t>(LstCurItemDataDef(cbCCosto_, -1));
  // The check boxes count only when visible, which is only in the annual view. A check left on in
  // the monthly view is ignored.
  const bool agrup = ckAgrup_->isVisibleTo(this) && ckAgrup_->Value() == 1;
  const bool reliq = ckReliq_->isVisibleTo(this) && ckReliq_->Value() == 1;
  const bool ordCC = gOptLibroRem.OrdCC != 0;
  const bool verTPesado = gOptLibroRem.VerTPesado != 0;

  const bool mensual = !modoAnual_ && mesLibro_ >= 1;
  int32_t desde, hasta;
  long primerDia;
  if (mensual) {
    // Monthly: May 2024 gives desde 202405 and hasta 0. primerDia is the serial of 1 May, used by
    // the termination test in the WHERE clause.
    desde = anoLibro_ * 100 + mesLibro_;
    hasta = 0;
    primerDia = DiaSerial(anoLibro_, mesLibro_, 1);
  } else {
    // Annual: months 01 to 12 of the year, and primerDia 0, so the termination test lets every
    // non-negative FTermino through.
    mesLibro_ = -1;
    desde = anoLibro_ * 100 + 1;
    hasta = anoLibro_ * 100 + 12;
    primerDia = 0;
  }
  // porEmpl is the grouped annual view: one row per employee, per regime and per cost centre for
  // the whole year.
  const bool porEmpl = !mensual && agrup;

  QString grupo = QStringLiteral(
      ", r.idEmpl, Empleados.RUT, r.Regimen, Empleados.FIngreso, Empleados.FTermino, Empleados.Cargo, cc.CCosto, "
      "cc.Descrip, r.idCCosto");
  // Without grouping, AnoMes is part of the grouping, so each month is its own row.
  if (!agrup) grupo += QStringLiteral(", r.AnoMes");
  // Column 4 holds the month count N when grouped and the month name otherwise, so its alignment
  // changes with it.
  grid_->SetColAlignment(4, agrup ? 7 : 4);

  ChkLiqFaltantesReporte(desde, hasta, idCCostoSel);

  const int dia = gDbDialect;
  QString sql = QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) + grupo;
  sql += QStringLiteral(
      ", Count(*) as N, Sum(r.SueldoBase) as SueldoBase, Sum(r.HorasExt100) as HorasExt100, Sum(r.HorasExt) as HorasExt, "
      "Sum(r.OtrasHrsExt) as OtrasHrsExt"
      ", Sum(r.TotTribut) as TotTribut, Sum(r.TotNoTribut) as TotNoTribut, Sum(r.ImponPrev) as ImponPrev, Sum(r.Impto) as "
      "Impto, Sum(r.AFP)+Sum(r.CotAfp21227) as CotPrevis"
      ", Sum(r.CotTPesado) as TPesado, Sum(r.Isapre)+Sum(r.CotSalud21227) as Isapre, Sum(r.AdicIsapre) as AdicIsapre, "
      "Sum(r.Anticipo) as Anticipo, Sum(r.Liquido) as Liquido, Sum(r.SubLiquido) as SubLiquido"
      ", Sum(r.ValNoTrab) as ValNoTrab, Sum(r.DescAtraso) as DescAtraso, Sum(r.DiasTrabLib) as DiasTrabLib, "
      "Sum(r.DiasTrabLiq) as DiasTrabLiq, Sum(r.DiasTrab) as DiasTrab"
      ", Sum(r.DiasTrabReal) as DiasTrabReal, Sum(r.APV) as APV, Sum(r.SegCes)+Sum(r.CotSCesTrab21227) as SegCes, "
      "Sum(r.SegAcc)+Sum(r.CotAcc21227) as SegAcc"
      ", Sum(r.Prestamo) as Prestamo, Sum(r.CredCCAFValor) as CredCCAFValor, Sum(r.Gratif) as Gratif, Sum(r.Moviliz) as "
      "Moviliz, Sum(r.Colac) as Colac"
      ", Sum(r.BImponImpUnic) as BImponImpUnic, Sum(r.RebZona) as RebZona, Sum(d.RelTotTrib) as RelTotTrib, "
      "Sum(d.RelImponPrev) as RelImponPrev, Sum(d.RelAfp) as RelCotPrevis"
      ", Sum(d.RelSegCesEmpl) as RelSegCesEmpl, Sum(d.RelSalud) as RelSalud, Sum(d.RelImpto) as RelImpto, "
      "Sum(d.RelBaseImpto) as RelBaseImpto, Sum(d.RelRebZona) as RelRebZona"
      ", Sum(r.DepConv) as DepConv"
      ", Sum(r.AsigFamiliar) + Sum(r.CargasRetro) as AsigFam");
  // NoAsig is the family allowance of the rows whose FVersion is below 44119, else 0. SqlIif
  // writes the conditional for the current dialect.
  sql += QStringLiteral(", Sum(") +
         SqlIif(dia, QStringLiteral("r.FVersion<44119"), QStringLiteral("r.AsigFamiliar+r.CargasRetro"), QStringLiteral("0")) +
         QStringLiteral(") as NoAsig");
  sql += QStringLiteral(
      ", Sum(r.SegCesEmpl)+Sum(r.CotSisEmpr)+Sum(r.SegAcc)+Sum(r.CotSCesEmpr21227)+Sum(r.CotSIS21227)+Sum(r.CotAcc21227)+"
      "Sum(r.CotTPesado)+Sum(r.IndemTE) as AporteEmpr");
  // Desc21227 adds up those three contributions only on months whose QMov21227 movement type is 13
  // or 14.
  sql += QStringLiteral(", Sum(") +
         SqlIif(dia, QStringLiteral("m.TipoMov=13 or m.TipoMov=14"),
                QStringLiteral("r.CotAfp21227+r.CotSalud21227+r.CotSCesTrab21227"), QStringLiteral("0")) +
         QStringLiteral(") as Desc21227");
  sql += QStringLiteral(
      ", Sum(r.IndemTE) as IndemTE"
      " FROM (((Resumen r LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND "
      "r.AnoMes=d.AnoMes)"
      " INNER JOIN Empleados ON r.idEmpresa=Empleados.idEmpresa And r.idEmpl=Empleados.idEmpl)"
      " LEFT JOIN CCostos as cc ON r.idEmpresa=cc.idEmpresa And r.idCCosto=cc.idCCosto)"
      " LEFT JOIN QMov21227 as m ON r.idEmpresa=m.idEmpresa AND r.idEmpl=m.idEmpl AND r.AnoMes=m.AnoMes"
      " WHERE r.idEmpresa=");
  sql += QString::number(gIdEmpresa);
  // Employees flagged NoLibroRemu never appear in the book.
  sql += QStringLiteral(" AND Empleados.NoLibroRemu=0");
  // An employee is kept if FTermino is below 1000, ends on or after the period's first day, or has
  // a positive base salary in the row.
  sql += QStringLiteral(" And (Empleados.FTermino < 1000 or Empleados.FTermino >=") + QString::number(primerDia) +
         QStringLiteral(" Or r.SueldoBase > 0)");
  if (mensual)
    sql += QStringLiteral(" AND r.AnoMes=") + QString::number(desde);
  else
    sql += QStringLiteral(" AND (r.AnoMes Between ") + QString::number(desde) + QStringLiteral(" And ") +
           QString::number(hasta) + QStringLiteral(")");
  sql += SqlFiltroCCosto(idCCostoSel, QStringLiteral("r"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  sql += QStringLiteral(" GROUP BY ") + SqlNombreEmpl(false, QStringLiteral("Empleados"), false) + grupo;
  sql += QStringLiteral(" ORDER BY ");
  // With OrdCC, rows are ordered by cost centre first, which the subtotal grouping below depends
  // on.
  if (ordCC) sql += QStringLiteral("cc.CCosto,");
  sql += SqlNombreEmpl(false, QStringLiteral("Empleados"), false) + QStringLiteral(", Empleados.RUT");
  if (!agrup) sql += QStringLiteral(", r.AnoMes");

  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("LoadLibroRemu"));
  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows());
  // An empty result gets a message. A query that failed (null rs) gets none and leaves the grid
  // empty.
  if (rs && rs->Eof())
    MsgAviso(QStringLiteral("No se han emitido las remuneraciones para el filtro seleccionado.") + QStringLiteral("\r\n") +
                 QStringLiteral("Emita las remuneraciones e intente nuevamente."),
             MsgStyle::Information);

  // The bonus sums of every row in one read: by month, or over the period in
  // the annual view by employee.
  std::unordered_map<int64_t, BonosImpon> bonos;
  // Bonuses are read once for all rows. Monthly reads desde to desde. Annual reads by month,
  // except the grouped view, which reads period sums under month 0.
  if (rs && !rs->Eof()) bonos = LeeBonosImpon(desde, mensual ? desde : hasta, !porEmpl, std::nullopt);
  const FmtMiles fmt;
  CamposLibro campo(rs);

  std::array<double, kLibCols> tot{};
  std::array<double, kLibCols> sub{};
  int fila = grid_->FixedRows();
  // -222 marks "no group started yet". It decides whether a subtotal is due before the first
  // heading and after the loop.
  int idGrupo = -222;
  QString nomGrupo;
  bool hayCC = false;
  // Subtotals are written only when ordering by cost centre with all centres selected (idCCostoSel
  // below 0).
  const bool agrupaCC = ordCC && idCCostoSel < 0;

  // Writes the open group's subtotal row. Column 1 shows its row count, and column 35 (tax base)
  // is left blank.
  auto escribeSubtotal = [&](const QString& rotulo) {
    grid_->SetTextMatrix(fila, 0, rotulo + nomGrupo);
    grid_->SetTextMatrix(fila, 1, QString::number(static_cast<long long>(sub[0])));
    for (int c = 7; c < kLibCols; ++c)
      if (c != 35) grid_->SetTextMatrix(fila, c, fmt.Fmt0(sub[c]));
    GridSetBackColor(grid_, fila, -1, grid_->BackColorFixed());
    ++fila;
  };

  while (rs && !rs->Eof()) {
    const int32_t sueldoBase = L(campo("SueldoBase"));
    const int32_t anoMesRow = agrup ? 0 : L(campo("AnoMes"));
    bool salta = false;
    // In the grouped annual view, rows with no base salary are skipped. In the per-month annual
    // view, a month with no base salary after the month of FTermino is skipped. For example,
    // FTermino in March 2024 skips the 202405 row with SueldoBase 0 but keeps 202403.
    if (porEmpl) {
      salta = sueldoBase <= 0;
    } else if (!mensual) {
      const int32_t fTerm = L(campo("FTermino"));
      int y = 0, m = 0, dd = 0;
      SerialYmd(fTerm, &y, &m, &dd);
      const int32_t amTerm = y * 100 + m;
      salta = sueldoBase <= 0 && amTerm < anoMesRow;
    }
    if (!salta) {
      // The grid grows 10 rows at a time, ahead of need, leaving room for a subtotal and a
      // heading. The extra rows are trimmed after the loop.
      if (fila + 2 >= grid_->Rows() - 1) grid_->SetRows(fila + 10);
      const int idCC = L(campo("idCCosto"));
      const QString ccCod = TextoRecortado(campo("CCosto"));
      // When the centre changes, the previous group's subtotal is written, then a heading row
      // named by the centre's description (or its code if blank), marked "B" for the printer.
      if (agrupaCC && idCC != idGrupo) {
        if (idGrupo != -222) escribeSubtotal(QStringLiteral("== Total CC: "));
        const QString desc = TextoRecortado(campo("Descrip"));
        nomGrupo = !desc.isEmpty() ? desc : ccCod;
        grid_->SetTextMatrix(fila, 0, QStringLiteral("C. Costo: ") + nomGrupo);
        grid_->SetTextMatrix(fila, kColFmtLibro, QStringLiteral("B"));
        ++fila;
        idGrupo = idCC;
        sub.fill(0);
      }

      // Reliquidation choice.
      const bool usaRel = reliq && L(campo("RelTotTrib")) > 0;
      int32_t totTribut = L(campo(usaRel ? "RelTotTrib" : "TotTribut"));
      int32_t cotPrevis = L(campo(usaRel ? "RelCotPrevis" : "CotPrevis"));
      const int32_t isapre = L(campo(usaRel ? "RelSalud" : "Isapre"));
      const int32_t bImpon = L(campo(usaRel ? "RelBaseImpto" : "BImponImpUnic"));
      const int32_t impto = L(campo(usaRel ? "RelImpto" : "Impto"));
      const int32_t rebZona = L(campo(usaRel ? "RelRebZona" : "RebZona"));
      const int32_t segCes = L(campo(usaRel ? "RelSegCesEmpl" : "SegCes"));
      int32_t tPesado = L(campo("TPesado"));
      // With the Trabajo Pesado column hidden, its contribution is added to the pension
      // contribution, so the deductions still add up.
      if (!verTPesado) {
        cotPrevis += tPesado;
        tPesado = 0;
      }
      const int32_t idEmpl = L(campo("idEmpl"));
      // Bonus key month: 0 for the grouped annual view, desde for a monthly book, and the row's
      // own month otherwise.
      const auto itBonos = bonos.find(ClaveBonos(idEmpl, porEmpl ? 0 : mensual ? desde : anoMesRow));
      const BonosImpon bono = itBonos != bonos.end() ? itBonos->second : BonosImpon{};
      const int32_t bonoTribNoImpon = bono.tribNoImpon;
      const int32_t bonoImponNoTrib = bono.imponNoTrib;
      const int32_t gratif = L(campo("Gratif"));
      const int32_t hExt = L(campo("HorasExt")), hExt100 = L(campo("HorasExt100")), hOtras = L(campo("OtrasHrsExt"));
      const int32_t valNoTrab = L(campo("ValNoTrab")), descAtraso = L(campo("DescAtraso"));
      const int32_t totNoTribut = L(campo("TotNoTribut"));
      const int32_t moviliz = L(campo("Moviliz")), colac = L(campo("Colac"));
      const int32_t apv = L(campo("APV")), anticipo = L(campo("Anticipo")), prestamo = L(campo("Prestamo"));
      const int32_t desc21227 = L(campo("Desc21227"));
      const int32_t liquido = L(campo("Liquido"));
      const int32_t asigFam = L(campo("AsigFam"));
      const int32_t noAsig = L(campo("NoAsig"));
      const int32_t aporte = L(campo("AporteEmpr"));
      const int32_t depConv = L(campo("DepConv"));
      const int32_t imponPrev = L(campo("ImponPrev"));
      const int regimen = L(campo("Regimen"));

      // Taxable pay left after gratification, overtime, and base salary net of absences and
      // lateness, adjusted by the class 3 and 4 bonuses. For example, 600000 - 50000 - 20000 -
      // (500000 - 10000) = 40000.
      const int32_t otrosImpon = (totTribut - gratif - hExt - hExt100 - hOtras) - (sueldoBase - valNoTrab - descAtraso) -
                                 bonoTribNoImpon + bonoImponNoTrib;
      const double descAntes =
          double(cotPrevis) + impto + isapre + apv + anticipo + prestamo + segCes - desc21227;
      // The residual that closes the book: haberes - NoAsig - listed deductions = Liquido -
      // AsigFam. With 600000 + 40000 - 0 - 150000 and a net of 480000 - 0, it is 10000.
      const int32_t otrosDesctos =
          static_cast<int32_t>((double(totTribut) + totNoTribut - noAsig - descAntes) - (double(liquido) - asigFam));
      const double totDesctos = descAntes + otrosDesctos;

      grid_->SetTextMatrix(fila, 0, FmtNombrePropio(TextoRecortado(campo("Nombre"))));
      grid_->SetTextMatrix(fila, 1, FmtRut(TextoRecortado(campo("RUT")).toDouble()));
      grid_->SetTextMatrix(fila, 2, TextoRecortado(campo("Cargo")));
      grid_->SetTextMatrix(fila, 3, ccCod);
      // Column 4 shows the month count in the grouped view and the month's first three letters per
      // month; it is blank in a monthly book.
      if (porEmpl)
        grid_->SetTextMatrix(fila, 4, QString::number(L(campo("N"))));
      else if (!mensual)
        grid_->SetTextMatrix(fila, 4, KovEnv.NomMeses[anoMesRow % 100].left(3));
      // A stored DiasTrabLib sum is used when present. Otherwise the days are worked out for the
      // row's month or, in the grouped view, summed over each Resumen month of the year.
      if (!IsNull(campo("DiasTrabLib"))) {
        grid_->SetTextMatrix(fila, 5, QString::number(L(campo("DiasTrabLib"))));
      } else if (mensual || !porEmpl) {
        grid_->SetTextMatrix(fila, 5, QString::number(DiasTrabajadosEmplMes(mensual ? desde : anoMesRow, idEmpl)));
      } else {
        // The row covers the year: the days of each of its months.
        const bool sinCC = IsNull(campo("idCCosto"));
        QVariantList v = {QVariant::fromValue(gIdEmpresa), idEmpl, desde, hasta, regimen};
        if (!sinCC) v << QVariant::fromValue(L(campo("idCCosto")));
        const QString q = QStringLiteral("SELECT AnoMes FROM Resumen WHERE idEmpresa=? AND idEmpl=? AND AnoMes Between ? "
                                         "And ? AND Regimen=? AND ") +
                          (sinCC ? QStringLiteral("idCCosto IS NULL") : QStringLiteral("idCCosto=?"));
        long dias = 0;
        RsPtr rm = OpenRsParams(gDbConn, q, v, true);
        while (rm && !rm->Eof()) {
          dias += DiasTrabajadosEmplMes(L(rm, "AnoMes"), idEmpl);
          rm->MoveNext();
        }
        if (rm) CloseRs(rm);
        grid_->SetTextMatrix(fila, 5, QString::number(dias));
      }
      if (!IsNull(campo("DiasTrabLiq"))) grid_->SetTextMatrix(fila, 6, QString::number(L(campo("DiasTrabLiq"))));
      grid_->SetTextMatrix(fila, 7, fmt.Fmt0(sueldoBase));
      grid_->SetTextMatrix(fila, 8, fmt.Fmt0(double(valNoTrab) + descAtraso));
      grid_->SetTextMatrix(fila, 9, fmt.FmtN(double(hExt) + hExt100 + hOtras));
      grid_->SetTextMatrix(fila, 10, fmt.FmtN(gratif));
      grid_->SetTextMatrix(fila, 11, fmt.FmtN(MaxOfDbl(otrosImpon, 0)));
      grid_->SetTextMatrix(fila, 12, fmt.Fmt0(double(totTribut) + bonoImponNoTrib - bonoTribNoImpon));
      grid_->SetTextMatrix(fila, 13, fmt.FmtN(moviliz));
      grid_->SetTextMatrix(fila, 14, fmt.FmtN(colac));
      grid_->SetTextMatrix(fila, 15, fmt.FmtN(double(totNoTribut) + bonoTribNoImpon - colac - moviliz));
      grid_->SetTextMatrix(fila, 16, fmt.FmtN(double(totNoTribut) + bonoTribNoImpon));
      grid_->SetTextMatrix(fila, 17, fmt.Fmt0(double(totTribut) + totNoTribut));
      grid_->SetTextMatrix(fila, 18, fmt.Fmt0(imponPrev));
      grid_->SetTextMatrix(fila, 19, fmt.Fmt0(rebZona));
      grid_->SetTextMatrix(fila, 20, fmt.Fmt0(impto));
      // The pension contribution goes to column 21 for regime 0 and to column 24 (Régimen Antiguo)
      // for any other regime.
      if (regimen == 0) grid_->SetTextMatrix(fila, 21, fmt.Fmt0(cotPrevis));
      grid_->SetTextMatrix(fila, 22, fmt.Fmt0(isapre));
      grid_->SetTextMatrix(fila, 23, fmt.Fmt0(tPesado));
      if (regimen != 0) grid_->SetTextMatrix(fila, 24, fmt.Fmt0(cotPrevis));
      grid_->SetTextMatrix(fila, 25, fmt.FmtN(anticipo));
      grid_->SetTextMatrix(fila, 26, fmt.FmtN(prestamo));
      grid_->SetTextMatrix(fila, 27, fmt.FmtN(apv));
      grid_->SetTextMatrix(fila, 28, fmt.FmtN(depConv));
      grid_->SetTextMatrix(fila, 29, fmt.FmtN(segCes));
      grid_->SetTextMatrix(fila, 30, fmt.FmtN(otrosDesctos));
      grid_->SetTextMatrix(fila, 31, fmt.FmtN(totDesctos));
      // A null family allowance stays blank instead of showing 0.
      grid_->SetTextMatrix(fila, 32, IsNull(campo("AsigFam")) ? QString() : fmt.FmtN(asigFam));
      grid_->SetTextMatrix(fila, 33, fmt.Fmt0(liquido));
      grid_->SetTextMatrix(fila, 34, fmt.FmtN(double(aporte) + desc21227));
      grid_->SetTextMatrix(fila, 35, fmt.Fmt0(bImpon));
      if (!ccCod.isEmpty()) hayCC = true;

      // Per-row values for the totals, by column. v[0] = 1 counts rows. Columns 1 to 6 and the tax
      // base (35) stay 0, so they are not totalled.
      std::array<double, kLibCols> v{};
      v[0] = 1;
      v[7] = sueldoBase;
      v[8] = double(valNoTrab) + descAtraso;
      v[9] = double(hExt) + hExt100 + hOtras;
      v[10] = gratif;
      v[11] = otrosImpon;
      v[12] = double(totTribut) - bonoTribNoImpon + bonoImponNoTrib;
      v[13] = moviliz;
      v[14] = colac;
      v[15] = double(totNoTribut) + bonoTribNoImpon - colac - moviliz;
      v[16] = double(totNoTribut) + bonoTribNoImpon;
      v[17] = double(totTribut) + totNoTribut;
      v[18] = imponPrev;
      v[19] = rebZona;
      v[20] = impto;
      v[21] = regimen == 0 ? cotPrevis : 0;
      v[22] = isapre;
      v[23] = tPesado;
      v[24] = regimen != 0 ? cotPrevis : 0;
      v[25] = anticipo;
      v[26] = prestamo;
      v[27] = apv;
      v[28] = depConv;
      v[29] = segCes;
      v[30] = otrosDesctos;
      v[31] = totDesctos;
      v[32] = asigFam;
      v[33] = liquido;
      v[34] = double(aporte) + desc21227;
      for (int c = 0; c < kLibCols; ++c) {
        tot[c] += v[c];
        // sub adds up whenever ordering by cost centre, but is only written out when agrupaCC
        // holds.
        if (ordCC) sub[c] += v[c];
      }
      ++fila;
    }
    rs->MoveNext();
    // Reading stops once GridCellLimit reports the grid is full.
    if (GridCellLimit(grid_, true)) break;
  }
  if (rs) CloseRs(rs);
  // The last group's subtotal is written here, as no centre change follows it.
  if (agrupaCC && idGrupo != -222) {
    if (fila >= grid_->Rows()) grid_->SetRows(fila + 1);
    escribeSubtotal(QStringLiteral("== Total CC. "));
  }
  // Counts book rows, so in the per-month annual view an employee with 12 months counts 12 times.
  nEmpleados_ = static_cast<int16_t>(tot[0]);
  // The cost-centre column shows only when all centres are selected and at least one row has a
  // code.
  const bool verCol3 = hayCC && idCCostoSel == -1;
  grid_->SetColWidth(3, verCol3 ? 900 : 0);
  grid_->SetTextMatrix(1, 3, verCol3 ? encCols_[3][1] : QString());
  gridTot_->SetColWidth(3, grid_->ColWidth(3));
  // The rows past the book are empty: the grid was grown ahead of the rows.
  grid_->SetRows(std::max(fila, grid_->FixedRows() + 1));
  GridFillRows(grid_, 1);
  grid_->SetTopRow(grid_->FixedRows());
  grid_->SetLeftCol(0);
  gridTot_->SetLeftCol(0);
  grid_->SetRedraw(true);

  for (int c = 0; c < kLibCols; ++c) gridTot_->SetTextMatrix(0, c, QString());
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("Totales"));
  gridTot_->SetTextMatrix(0, 1, fmt.Fmt0(nEmpleados_) + QLatin1Char(' '));
  for (int c = 7; c < kLibCols; ++c) gridTot_->SetTextMatrix(0, c, fmt.Fmt0(tot[c]));
  // The tax base is not totalled, so its cell stays empty.
  gridTot_->SetTextMatrix(0, 35, QString());
  GridTotAnchoTotales(grid_, gridTot_);
}

// ---------------------------------------------------------------- outputs

QString FrmLRemuneraciones::CopyText() const {
  // The copy's title holds the window title, company, period, cost centre, and a "c/Reliq" mark
  // when reliquidations are checked. The book's grid and the totals row follow.
  QString t = windowTitle() + QStringLiteral("\r\n") + gEmprRazonSoc + QStringLiteral("\r\n");
  if (mesLibro_ < 1)
    t += QStringLiteral("Año: \t") + QString::number(anoLibro_);
  else
    t += QStringLiteral("Mes: \t") + KovEnv.NomMeses[mesLibro_] + QLatin1Char(' ') + QString::number(anoLibro_);
  t += QStringLiteral("\r\nC. Costo: \t") + cbCCosto_->Text();
  if (ckReliq_->Value() == 1) t += QStringLiteral("\t\tc/Reliq");
  return GridClipText(grid_, t, false, 1, false, false) + GridClipText(gridTot_, QString(), false, -1, false, false);
}

void FrmLRemuneraciones::BtCopyClick() {
  // Copying a stale book is refused with a beep.
  if (!btCopy_->isEnabled() || Stale()) {
    Beep();
    return;
  }
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(CopyText());
}

void FrmLRemuneraciones::BtResumenClick() {
  // A book whose first data row has no name, or a stale book, gets a beep instead of a summary.
  if (grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty() || Stale()) {
    Beep();
    return;
  }
  ResLibConceptos t(101);
  // Slot 0 is the row count; then up to 100 concepts, each a column from 7 on with its headings
  // and its total from gridTot_. Columns whose stored headings are both empty, such as 36, are
  // skipped.
  t[0] = {QStringLiteral("Número de empleados"), QString::number(nEmpleados_)};
  int n = 1;
  for (int c = 7; c < kLibCols && n <= 100; ++c) {
    if (encCols_[c][0].isEmpty() && encCols_[c][1].isEmpty()) continue;
    t[n] = {encCols_[c][0] + QLatin1Char(' ') + encCols_[c][1], gridTot_->TextMatrix(0, c)};
    ++n;
  }
  FrmResLibRemu f(this);
  f.FView(static_cast<int16_t>(LstCurItemDataDef(cbMes_, -1)), static_cast<int16_t>(cbAno_->Text().toInt()),
          static_cast<int16_t>(LstCurItemDataDef(cbCCosto_, -1)), cbCCosto_->Text(),
          QStringLiteral("Resumen ") + windowTitle(), t);
}

void FrmLRemuneraciones::SetPrtLibro() {
  // gPrtGrid is shared by every printed grid, so it is set up in full for each report.
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  p.PrintFecha = gOptLibroRem.PrtFecha != 0;
  if (gOptLibroRem.PrtMembrete == 0) p.Nombres({QString()});
  p.Titulos({QStringLiteral(" "), kCaptionLibro, PeriodoTxt(), QString()});
  p.ColObligatoria = 0;
  p.FmtCol = kColFmtLibro;
  const QString cc = cbCCosto_->Text();
  p.Encabezados({cbCCosto_->ListIndex() >= 0 && cc.toLower() != QStringLiteral("(todos)")
                     ? QStringLiteral("Centro de Costo ") + cc
                     : QString()});
  std::vector<double> wi(kLibCols);
  for (int c = 0; c < kLibCols; ++c) wi[c] = grid_->ColWidth(c);
  // In orientation 1 some widths are narrowed, but the RUT column never goes below AnchoRutTwips.
  if (Printer().Orientation() == 1) {
    wi[1] = std::max<double>(wi[1] - 40, AnchoRutTwips(grid_));
    wi[7] -= 60;
    wi[12] -= 60;
    for (int c : {17, 18, 20, 21, 22, 33}) wi[c] -= 90;
  }
  const std::pair<int, int> menos[] = {{16, 60}, {24, 100}, {20, 100}, {27, 100}, {9, 200}};
  // These columns are narrowed only when visible; hidden ones stay at 0. For example, column 9 at
  // 900 prints at 700.
  for (const auto& [c, m] : menos) wi[c] = grid_->ColWidth(c) > 0 ? wi[c] - m : 0;
  p.ColWi(wi);
  QStringList tot;
  for (int c = 0; c < kLibCols; ++c) tot << gridTot_->TextMatrix(0, c);
  p.Total(tot);
  p.NTotLines = 1;
}

void FrmLRemuneraciones::BtPrtClick() {
  if (grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty() || Stale()) {
    Beep();
    return;
  }
  bool porCC = false;
  // Printing by cost centre is offered only when all centres are shown.
  if (cbCCosto_->ListIndex() < 0 || LstCurItemDataDef(cbCCosto_, -1) == -1)
    porCC = MsgAviso(QStringLiteral("¿Desea imprimir cada Centro de Costo por separado?"),
                     MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2) == MsgResult::Yes;
  // A nonzero result from the printer dialog ends the print before anything is loaded.
  if (ShowPrinterDlg(false, false) != 0) return;
  if (!gPrtGrid) InitPrtObjects();
  // The printer's orientation is restored after printing.
  orientPrt_ = Printer().Orientation();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (porCC) {
    const int idxAntes = cbCCosto_->ListIndex();
    bool primero = true;
    for (int i = 0; i < cbCCosto_->ListCount(); ++i) {
      // Items with data 0 or below, like the "all" choice, are not centres to print.
      if (cbCCosto_->ItemData(i) <= 0) continue;
      cbCCosto_->SetListIndex(i);
      LoadLibroRemu();
      SetPrtLibro();
      // lbMsg is true only for the first centre's report.
      gPrtGrid->lbMsg = primero;
      primero = false;
      const int r = gPrtGrid->PrtFlexGrid(Printer());
      PrtGridDefaults(*gPrtGrid);
      // A report that failed or was refused ends the run: the printer has
      // said why, and the next centres would fail alike.
      if (r < 0) break;
    }
    gPrtGrid->lbMsg = true;
    // The user's centre is selected again and the book reloaded, so the screen shows what it
    // showed before printing.
    cbCCosto_->SetListIndex(idxAntes);
    LoadLibroRemu();
  } else {
    SetPrtLibro();
    gPrtGrid->PrtFlexGrid(Printer());
    PrtGridDefaults(*gPrtGrid);
  }
  QApplication::restoreOverrideCursor();
  Printer().SetOrientation(orientPrt_);
  SetPrtEmprNames();
}

// ---------------------------------------------------------------- entry

int OpenLibroRemu(QWidget* parent, bool anual) {
  // Returns -1 when ChkAbreReporte refuses, otherwise 0 once the modal dialog closes.
  if (!ChkAbreReporte()) return -1;
  FrmLRemuneraciones f(parent);
  if (anual)
    f.FResAnual();
  else
    f.FLibMensual();
  return 0;
}
