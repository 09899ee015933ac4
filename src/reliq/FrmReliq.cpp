/*
 * Dialog that recalculates one employee's tax and contributions over a range of past months and
 * shows the result month by month. Edit copies the caller's values into fields, and Carga builds
 * the grids and fills the combos. Carga then runs ChkReliquidar at once, which validates the
 * inputs and passes them to Reliquidar. Reliquidar asks RecalculaReliq for a DetalleReliq, writes
 * it into Grid and GridTot and keeps it in det_ for printing. The buttons of EnabReliq show
 * whether that result is current: any change to the period or type re-enables Reliquidar and
 * disables copy and print. Only Aceptar sets resultado_ to 1, and only then does Edit write the
 * edited values back to the caller.
 */
#include "FrmReliq.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <exception>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "EmplCombos.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "PayrollNum.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Regional.h"
#include "ReliqReglas.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// Columns 0 to 30 of the month grid. SetUpForm gives column 30 width 0.
constexpr int kColsReliq = 31;
// Two header rows, so the first month's data is in row kFijas.
constexpr int kFijas = 2;
// Columns whose widths "Sólo trabajador" takes away: the tax difference in
// pesos and in UTM, and the employer's concepts.
constexpr int kSoloTrab[] = {5, 6, 20, 21, 22, 23, 24, 25, 26, 27, 28};
// "0.00": two decimals with the regional decimal sign, no grouping.
QString Dec2(double v) {
  // QString::number never groups digits, so 1234.567 becomes "1234.57", and with a regional
  // decimal sign of "," it becomes "1234,57".
  QString t = QString::number(RedondeaDec(v, 2), 'f', 2);
  const QString dec = RegionalSettings().Decimal;
  if (!dec.isEmpty()) t.replace(QLatin1Char('.'), dec);
  return t;
}
// Turns a serial day into a year-month number y * 100 + m. Month 7 of year Y gives Y * 100 + 7,
// which is the form MesDe and RecalculaReliq compare.
long AnoMesDia(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(dia), &y, &m, &d);
  return y * 100L + m;
}
}  // namespace

FrmReliq::FrmReliq(QWidget* parent, const CalcMesLiq& calc) : QDialog(parent), calc_(calc) {
  setObjectName(QStringLiteral("FrmReliq"));
  setWindowTitle(U("Detalle Reliquidación"));
  // CustomizeWindowHint keeps only the title, close and maximize hints listed here.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::CustomizeWindowHint);
  auto* col = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  col->addLayout(arriba);
  auto* datos = new QGridLayout;
  arriba->addLayout(datos);
  datos->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Empleado:"), this), 0, 0);
  cb_Empleados = new ComboBox(QStringLiteral("cb_Empleados"), this);
  cb_Empleados->setMinimumWidth(TwipsToPx(3600));
  datos->addWidget(cb_Empleados, 0, 1);
  datos->addWidget(new Label(QStringLiteral("Label2"), QStringLiteral("Año - Mes:"), this), 1, 0);
  Tx_AnoMes = new TextBox(QStringLiteral("Tx_AnoMes"), this);
  Tx_AnoMes->SetLocked(true);
  Tx_AnoMes->setMaximumWidth(TwipsToPx(1500));
  datos->addWidget(Tx_AnoMes, 1, 1);

  auto* periodo = new Frame(QStringLiteral("Frame1"), U("Periodo de reliquidación:"), this);
  auto* pg = new QGridLayout(periodo);
  pg->addWidget(new Label(QStringLiteral("Label3"), QStringLiteral("Desde:"), periodo), 0, 0);
  cb_MesD = new ComboBox(QStringLiteral("cb_MesD"), periodo);
  cb_AnoD = new ComboBox(QStringLiteral("cb_AnoD"), periodo);
  pg->addWidget(cb_MesD, 0, 1);
  pg->addWidget(cb_AnoD, 0, 2);
  pg->addWidget(new Label(QStringLiteral("Label4"), QStringLiteral("Hasta:"), periodo), 1, 0);
  Cb_MesH = new ComboBox(QStringLiteral("Cb_MesH"), periodo);
  Cb_AnoH = new ComboBox(QStringLiteral("Cb_AnoH"), periodo);
  pg->addWidget(Cb_MesH, 1, 1);
  pg->addWidget(Cb_AnoH, 1, 2);
  arriba->addWidget(periodo);

  auto* montoF = new Frame(QStringLiteral("Frame2"), QStringLiteral("Monto a reliquidar"), this);
  auto* mg = new QGridLayout(montoF);
  mg->addWidget(new Label(QStringLiteral("Label5"), QStringLiteral("Pesos:"), montoF), 0, 0);
  Tx_Monto = new TextBox(QStringLiteral("Tx_Monto"), montoF);
  Tx_Monto->SetAlignment(1);
  mg->addWidget(Tx_Monto, 0, 1);
  mg->addWidget(new Label(QStringLiteral("Label6"), QStringLiteral("$/UTM"), montoF), 0, 2);
  tx_UTM = new TextBox(QStringLiteral("tx_UTM"), montoF);
  tx_UTM->SetLocked(true);
  tx_UTM->SetAlignment(1);
  mg->addWidget(tx_UTM, 0, 3);
  mg->addWidget(new Label(QStringLiteral("Label7"), QStringLiteral("Tipo:"), montoF), 1, 0);
  cb_Tipo = new ComboBox(QStringLiteral("cb_Tipo"), montoF);
  mg->addWidget(cb_Tipo, 1, 1);
  mg->addWidget(new Label(QStringLiteral("Label8"), QStringLiteral("UTMs:"), montoF), 1, 2);
  Tx_MontoUTM = new TextBox(QStringLiteral("Tx_MontoUTM"), montoF);
  Tx_MontoUTM->SetLocked(true);
  Tx_MontoUTM->SetAlignment(1);
  mg->addWidget(Tx_MontoUTM, 1, 3);
  arriba->addWidget(montoF);

  auto* botonesArriba = new QVBoxLayout;
  Bt_Reliq = new CommandButton(QStringLiteral("Bt_Reliq"), QStringLiteral("Reliquidar"), this);
  Bt_CopyExcel = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  bt_Prt = new CommandButton(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"), this);
  for (CommandButton* b : {Bt_Reliq, Bt_CopyExcel, bt_Prt}) botonesArriba->addWidget(b);
  ck_SoloTrab = new CheckBox(QStringLiteral("ck_SoloTrab"), U("Sólo trabajador"), this);
  botonesArriba->addWidget(ck_SoloTrab);
  arriba->addLayout(botonesArriba);
  arriba->addStretch(1);

  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->setMinimumHeight(TwipsToPx(3000));
  col->addWidget(Grid, 1);
  GridTot = new FlexGrid(QStringLiteral("GridTot"), this);
  col->addWidget(GridTot);

  auto* abajo = new QHBoxLayout;
  abajo->addWidget(new Label(QStringLiteral("Label9"), QStringLiteral("Saldo a favor:"), this));
  Tx_Saldo = new TextBox(QStringLiteral("Tx_Saldo"), this);
  Tx_Saldo->SetLocked(true);
  Tx_Saldo->SetAlignment(1);
  Tx_Saldo->setMaximumWidth(TwipsToPx(1500));
  abajo->addWidget(Tx_Saldo);
  abajo->addStretch(1);
  Bt_OK = new CommandButton(QStringLiteral("Bt_OK"), QStringLiteral("Aceptar"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  abajo->addWidget(Bt_OK);
  abajo->addWidget(Bt_Cancel);
  col->addLayout(abajo);
  // With auto-default off, Enter in a text box does not press the nearest button.
  for (CommandButton* b : {Bt_Reliq, Bt_CopyExcel, bt_Prt, Bt_OK, Bt_Cancel}) b->setAutoDefault(false);

  connect(Bt_Reliq, &QPushButton::clicked, this, [this] { ChkReliquidar(); });
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(bt_Prt, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
  // A new period or type makes the shown result stale, so Reliquidar is enabled again and copy and
  // print are disabled.
  for (ComboBox* cb : {cb_MesD, cb_AnoD, Cb_MesH, Cb_AnoH, cb_Tipo})
    connect(cb, &ComboBox::Click, this, [this] { EnabReliq(true); });
  connect(Tx_Monto, &TextBox::Change, this, [this] {
    Bt_Reliq->setEnabled(true);
    // monto_ holds the amount of the last successful calculation. The UTM figure is cleared as
    // soon as the typed amount differs from it, so it never shows beside an amount it was not
    // computed from.
    if (std::llround(TxtToDbl(Tx_Monto->Text())) != monto_) Tx_MontoUTM->SetText(QString());
  });
  connect(Tx_Monto, &TextBox::GotFocus, this, [this] { TxtFmtNum(Tx_Monto); });
  connect(Tx_Monto, &TextBox::LostFocus, this, [this] { TxtFmtMonto(Tx_Monto, 0); });
  Tx_Monto->SetKeyFilter(KeyFiltEnteroNeg);
  connect(ck_SoloTrab, &CheckBox::Click, this, [this] { SoloTrabajador(ck_SoloTrab->Value() != 0); });
  // Ctrl+C in the grid reaches Copiar even when the copy button is disabled; Copiar checks that
  // itself.
  Grid->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) Copiar();
  };
  // Scrolling the month grid moves its visible columns, so the totals grid is realigned under
  // them.
  connect(Grid, &FlexGrid::Scroll, this, [this] { GridSyncColWidths(GridTot, Grid); });
  resize(TwipsToPx(15000), TwipsToPx(7000));
}

void FrmReliq::SetUpForm() {
  // Runs from Carga before any data is loaded. resizeEvent does nothing until the grid has
  // kColsReliq columns.
  Grid->SetCols(kColsReliq);
  Grid->SetRows(kFijas + 1);
  Grid->SetFixedRows(kFijas);
  Grid->SetFixedCols(1);
  GridStdAlign(Grid, false);
  for (int c = 0; c < kColsReliq; ++c) Grid->SetColAlignment(c, 7);
  const struct {
    int col, ancho;
  } anchos[] = {{0, 900},  {3, 900},  {4, 900},  {5, 900},  {6, 800},  {8, 900},  {9, 900},  {10, 750},
                {11, 900}, {12, 900}, {13, 750}, {17, 900}, {18, 900}, {19, 750}, {29, 700}, {30, 0}};
  for (const auto& a : anchos) Grid->SetColWidth(a.col, a.ancho);
  static const char* const t[kColsReliq][2] = {
      {"Año-Mes", ""},          {"Base Imp.", "Original"},  {"Base Imp.", "Nuevo"},      {"Impuesto", "Original"},
      {"Impuesto", "Nuevo"},    {"Diferen.", "Impuesto"},   {"Diferen.", "en UTM"},      {"Dif. Impto", "UTM -> CLP"},
      {"AFP", "Original"},      {"AFP", "Nuevo"},           {"Difer.", "AFP"},           {"Salud", "Original"},
      {"Salud", "Nuevo"},       {"Diferen.", "Salud"},      {"Seg. Ces.", "Trab. Orig."}, {"Seg. Ces.", "Trab. Nuevo"},
      {"Diferen.", "Tr. Seg. Ces."}, {"Ret. 3%", "Orig."},  {"Ret. 3%", "Nuevo"},        {"Diferen.", "Ret. 3%"},
      {"Seg. Acc.", "Trab. Orig."}, {"Seg. Acc.", "Trab. Nuevo"}, {"Diferen.", "Seg. Acc."}, {"SIS", "Orig."},
      {"SIS", "Nuevo"},         {"Diferen.", "SIS"},        {"Seg. Ces.", "Em. Orig."},  {"Seg. Ces.", "Em. Nuevo"},
      {"Diferen.", "Em. Seg. Ces."}, {"Valor", "UTM"},      {"", ""}};
  // t is indexed [column][header row], so row 0 holds the group name and row 1 the detail.
  for (int c = 0; c < kColsReliq; ++c)
    for (int r = 0; r < 2; ++r) Grid->SetTextMatrix(r, c, U(t[c][r]));
  // titulos_[r] keeps the headers of columns 3 to 28 at index column - 3. SoloTrabajador restores
  // blanked headers from it.
  for (int r = 0; r < 2; ++r) {
    titulos_[r].clear();
    for (int c = 3; c <= 28; ++c) titulos_[r] << U(t[c][r]);
  }
  GridTot->SetRows(1);
  GridTot->SetFixedRows(0);
  GridTot->SetFixedCols(0);
  GridTot->SetScrollBars(0);
  LayoutTot();
  cb_Tipo->Clear();
  // The three tax treatments in display order 1, 4, 3. The item data is the type number that
  // Reliquidar and Aceptar read back.
  for (int k : {1, 4, 3}) LstAddItem(cb_Tipo, TxtTipoReliq(k), k, k == 1);
}

// The totals grid under the month grid, with its columns and first column.
void FrmReliq::LayoutTot() {
  bool abajo = true;
  GridTotLayout(Grid, GridTot, abajo);
  GridSyncColWidths(GridTot, Grid);
}

void FrmReliq::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Skipped until SetUpForm has built the grid, for example during the constructor's own resize.
  if (!Grid || !GridTot || Grid->Cols() < kColsReliq) return;
  LayoutTot();
  if (isMaximized()) GridFillRows(Grid, 1);
}

void FrmReliq::Carga() {
  // 2 is the result when the dialog is closed without Aceptar.
  resultado_ = 2;
  SetUpForm();
  if (monto_ != 0) Tx_Monto->SetText(FmtMontoEntero(static_cast<double>(monto_)));
  if (impTrib_ != 0) LstSelItemData(cb_Tipo, TipoReliq(impTrib_));
  Tx_AnoMes->SetText(FmtMesAnoFecha(static_cast<double>(mesAct_), 0));
  FillCbEmplSel(cb_Empleados, false, false, true, idEmpl_, 0, 0, true, false, false, false);
  LstSelItemData(cb_Empleados, idEmpl_);
  // Splits the stored first day into month (am % 100) and year (am / 100) to preselect both
  // combos.
  auto pon = [](ComboBox* mes, ComboBox* ano, long dia) {
    const long am = AnoMesDia(dia);
    mes->Clear();
    FillCbMeses(mes, static_cast<int16_t>(am % 100));
    ano->Clear();
    FillCbAnoEmpr(ano, static_cast<int16_t>(am / 100), 0);
  };
  pon(cb_MesD, cb_AnoD, desde_);
  pon(Cb_MesH, Cb_AnoH, hasta_);
  Bt_Cancel->SetCaption(QStringLiteral("Cancelar"));
  // Computes at once with the loaded values. In print mode, Reliquidar also prints and closes the
  // form.
  ChkReliquidar();
  if (bPrt_) return;
  // A view of a closed period cannot change the amount or be accepted.
  TxtSetLocked(Tx_Monto, findCierre_);
  Bt_OK->setEnabled(!findCierre_);
}

long FrmReliq::MesDe(ComboBox* mes, ComboBox* ano) const {
  const long m = LstCurItemDataDef(mes, -1), a = LstCurItemDataDef(ano, -1);
  // 0 when either combo has no selection, which ChkReliquidar rejects as d <= 0.
  return m > 0 && a > 0 ? a * 100 + m : 0;
}

bool FrmReliq::ChkReliquidar() {
  const long d = MesDe(cb_MesD, cb_AnoD), h = MesDe(Cb_MesH, Cb_AnoH);
  const long pago = AnoMesDia(mesAct_);
  // The checks run in a fixed order and stop at the first failure with a message, returning false
  // without touching the grids.
  if (d <= 0 || h < d) {
    MsgAviso(U("El orden de los meses es inválido."), MsgStyle::Exclamation);
    return false;
  }
  // The range may end in the payment month but not after it. With pago = Y * 100 + 5, an end of Y
  // * 100 + 6 is refused.
  if (h > pago) {
    MsgAviso(U("El mes de término es posterior al de aplicación."), MsgStyle::Exclamation);
    return false;
  }
  const long monto = APesos(TxtToDbl(Tx_Monto->Text()));
  if (monto <= 0) {
    MsgAviso(U("El monto a reliquidar es inválido."), MsgStyle::Exclamation);
    return false;
  }
  const long empl = LstCurItemDataDef(cb_Empleados, -1);
  if (empl <= 0) {
    MsgAviso(U("Seleccione un empleado."), MsgStyle::Exclamation);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the wait cursor paint before the calculation, without handling clicks or keys in the
  // meantime.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Reliquidar(empl, PrimerDiaAnoMes(d), PrimerDiaAnoMes(h), monto, static_cast<int>(LstCurItemDataDef(cb_Tipo, 1)));
  // Stored even when Reliquidar failed, so the Tx_Monto change handler compares against this
  // amount.
  monto_ = monto;
  QApplication::restoreOverrideCursor();
  return det_.hecho;
}

void FrmReliq::Reliquidar(long IdEmpl, long DtD, long DtH, long Monto, int ImpTrib) {
  const long pago = AnoMesDia(mesAct_);
  DetalleReliq d = RecalculaReliq(static_cast<int32_t>(idReliq_), static_cast<int32_t>(IdEmpl),
                                  static_cast<int32_t>(pago), static_cast<int32_t>(AnoMesDia(DtD)),
                                  static_cast<int32_t>(AnoMesDia(DtH)), static_cast<int32_t>(Monto), ImpTrib, calc_);
  // On failure the previous grids and det_'s figures stay as they were. Only det_.hecho turns
  // false, which ChkReliquidar returns.
  if (!d.hecho) {
    // No UTM for the payment month (or none above 0): nothing is divided by it.
    MsgAviso(QStringLiteral("Falta ingresar el valor de la UTM de ") + FmtMesAnoFecha(static_cast<double>(mesAct_), 0),
             MsgStyle::Exclamation);
    det_.hecho = false;
    return;
  }
  det_ = d;
  tx_UTM->SetText(FmtMontoEntero(d.utmPago));
  // The amount in UTM of the payment month, with two decimals. For 150000 pesos and a UTM of 60000
  // it shows "2.50".
  Tx_MontoUTM->SetText(Dec2(static_cast<double>(Monto) / d.utmPago));
  GridClearRows(GridTot, false);
  Grid->SetRedraw(false);
  // Drops every data row but keeps the two header rows; each month then adds one row.
  Grid->SetRows(kFijas);
  for (const MesReliqDet& m : d.meses) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    set(0, FmtDatePattern(static_cast<double>(PrimerDiaAnoMes(m.anoMes)), QStringLiteral("mmm yyyy")));
    set(1, FmtMontoEntero(static_cast<double>(m.baseImp[0])));
    set(2, FmtMontoEntero(static_cast<double>(m.baseImp[1])));
    set(3, FmtMontoEntero(static_cast<double>(m.impto[0])));
    set(4, FmtMontoEntero(static_cast<double>(m.impto[1])));
    set(5, FmtMontoEntero(static_cast<double>(m.difImpto)));
    set(6, FmtMontoRegional(m.difUtm, 2));
    set(7, FmtMontoEntero(static_cast<double>(m.difClp)));
    // Concept k takes columns 8 + 3k (original), 9 + 3k (new) and 10 + 3k (new minus original),
    // matching the three-column header groups of SetUpForm.
    for (int k = 0; k < kConceptosReliq; ++k) {
      set(8 + 3 * k, FmtMontoEntero(static_cast<double>(m.conc[k][0])));
      set(9 + 3 * k, FmtMontoEntero(static_cast<double>(m.conc[k][1])));
      set(10 + 3 * k, FmtMontoEntero(static_cast<double>(m.conc[k][1] - m.conc[k][0])));
    }
    set(29, FmtMontoEntero(m.valorUtm));
  }
  GridTot->SetTextMatrix(0, 0, QStringLiteral("Totales  "));
  // The totals grid shares the month grid's columns: columns 3 to 5 hold the tax totals and column
  // 6 the UTM total.
  for (int i = 0; i < 3; ++i) GridTot->SetTextMatrix(0, 3 + i, FmtMontoEntero(static_cast<double>(d.totImpto[i])));
  GridTot->SetTextMatrix(0, 6, FmtMontoRegional(d.totUtm, 2));
  GridTot->SetTextMatrix(0, 7, FmtMontoEntero(static_cast<double>(d.totClp)));
  for (int k = 0; k < kConceptosReliq; ++k)
    for (int i = 0; i < 3; ++i)
      GridTot->SetTextMatrix(0, 8 + 3 * k + i, FmtMontoEntero(static_cast<double>(d.totConc[k][i])));
  Tx_Saldo->SetText(FmtMontoEntero(static_cast<double>(d.saldo)));
  GridFillRows(Grid, 1);
  Grid->SetRedraw(true);
  // Done after redraw is back on, so the totals take the final widths of the month grid.
  LayoutTot();
  EnabReliq(false);
  // Print mode (bPrt_) prints the freshly computed detail and closes the dialog without waiting
  // for the user.
  if (bPrt_) {
    Imprimir();
    close();
  }
}

// on = inputs changed: recalculation is possible, but the shown figures may not match, so copying
// and printing wait.
void FrmReliq::EnabReliq(bool on) {
  Bt_Reliq->setEnabled(on);
  Bt_CopyExcel->setEnabled(!on);
  bt_Prt->setEnabled(!on);
}

void FrmReliq::SoloTrabajador(bool on) {
  for (int c : kSoloTrab) {
    if (on) {
      Grid->SetColWidth(c, 0);
      GridTot->SetColWidth(c, 0);
      Grid->SetTextMatrix(0, c, QString());
      Grid->SetTextMatrix(1, c, QString());
    } else {
      // The width of the column in the same place of the group before it.
      const int ancho = Grid->ColWidth(c - 3);
      Grid->SetColWidth(c, ancho);
      GridTot->SetColWidth(c, ancho);
      Grid->SetTextMatrix(0, c, titulos_[0].value(c - 3));
      Grid->SetTextMatrix(1, c, titulos_[1].value(c - 3));
    }
  }
}

void FrmReliq::Aceptar() {
  // A read-only view hands nothing back, whatever its button shows.
  if (findCierre_) return;
  // Every value is read back from the controls, not from the last calculation, so the caller gets
  // what is shown even if Reliquidar was not pressed again.
  resultado_ = 1;
  monto_ = APesos(TxtToDbl(Tx_Monto->Text()));
  // The months go back to the caller as the serial first day of each month, the form Carga reads
  // them in.
  desde_ = PrimerDiaAnoMes(MesDe(cb_MesD, cb_AnoD));
  hasta_ = PrimerDiaAnoMes(MesDe(Cb_MesH, Cb_AnoH));
  impTrib_ = TipoReliq(static_cast<int>(LstCurItemDataDef(cb_Tipo, 1)));
  accept();
}

QString FrmReliq::CopyText() const {
  const QString lf = kCrLf;
  // Header lines of the copy: title, company, employee, and the period as shown in the combos,
  // separated by tabs so a spreadsheet puts them in cells.
  QString t = windowTitle() + lf + gEmprRazonSoc + lf + QStringLiteral("Nombre:\t") + cb_Empleados->Text() + lf +
              QStringLiteral("Desde: \t") + cb_MesD->Text() + QLatin1Char(' ') + cb_AnoD->Text() +
              QStringLiteral("\tHasta:\t") + Cb_MesH->Text() + QLatin1Char(' ') + Cb_AnoH->Text() + lf;
  t += GridClipText(Grid, QString(), false, 0, false, false);
  t += lf + GridClipText(GridTot, QString(), false, 0, false, false);
  t += QStringLiteral("Saldo a favor:\t\t") + Tx_Saldo->Text();
  return t;
}

void FrmReliq::Copiar() {
  // Guards the Ctrl+C path from the grid, which reaches here even while the button is disabled.
  if (!Bt_CopyExcel->isEnabled()) return;
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(CopyText());
}

void FrmReliq::PrtInforme(ClsPrtFlxGrid& p) const {
  p.SetGrid(PrtGridOf(Grid));
  // det_ is the last successful calculation. The instalment line uses its count, peso amount and
  // UTMs per month.
  const int n = det_.cuotas.n;
  p.Titulos({U("Informe de Reliquidación - ") + FmtMesAnoFecha(static_cast<double>(mesAct_), 2),
             cb_Empleados->Text() + QStringLiteral(" - RUT: ") + FmtRut(det_.rut),
             QStringLiteral("Monto a Reliquidar: ") + Tx_Monto->Text() + QStringLiteral(" pesos - ") +
                 Tx_MontoUTM->Text() + QStringLiteral(" UTMs"),
             QString::number(n) + QStringLiteral(" cuotas de ") + FmtMontoEntero(static_cast<double>(det_.cuotaPesos)) +
                 QStringLiteral(" pesos - ") + FmtMontoRegional(det_.cuotas.utmsMes, 2) + QStringLiteral(" UTMs")});
  std::vector<double> wi(kColsReliq);
  // Copies the grid's current widths, including the zeros SoloTrabajador sets.
  for (int c = 0; c < kColsReliq; ++c) wi[c] = Grid->ColWidth(c);
  p.ColWi(wi);
  QStringList tot;
  for (int c = 0; c < kColsReliq; ++c) tot << GridTot->TextMatrix(0, c);
  p.Total(tot);
  p.NTotLines = 1;
  p.ColObligatoria = 0;
  // Index 30, the last column, the one SetUpForm hides with width 0.
  p.FmtCol = kColsReliq - 1;
}

void FrmReliq::Imprimir() {
  // Prints nothing until a calculation has filled at least one month row.
  if (Grid->Rows() <= kFijas || Grid->TextMatrix(kFijas, 0).trimmed().isEmpty()) return;
  // Interactive printing first shows the printer dialog, and any nonzero answer abandons the
  // print. Print mode goes straight to the current printer.
  if (!bPrt_ && ShowPrinterDlg(false, false) != 0) return;
  // gPrtGrid is made on first use and is shared. PrtGridDefaults runs on it after each print.
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  PrtInforme(p);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  p.lbMsg = !bPrt_;
  p.PrtFlexGrid(Printer());
  PrtGridDefaults(p);
  QApplication::restoreOverrideCursor();
}

int FrmReliq::Edit(long idReliq, long IdEmpl, long MesAct, long& Desde, long& Hasta, long& Monto, uint8_t& ImpTrib,
                   bool FindCierre, bool bPrt) {
  // The in/out arguments are copied into fields. The caller's variables change only at the end,
  // and only when the dialog was accepted.
  idReliq_ = idReliq;
  idEmpl_ = IdEmpl;
  mesAct_ = MesAct;
  desde_ = Desde;
  hasta_ = Hasta;
  monto_ = Monto;
  impTrib_ = ImpTrib;
  findCierre_ = FindCierre;
  bPrt_ = bPrt;
  resultado_ = 2;
  try {
    Carga();
    // In print mode Carga has already calculated, printed and closed the form, so the dialog is
    // never shown and the result is 0.
    if (bPrt) return 0;
    exec();
  } catch (const std::exception& e) {
    MsgAviso(U("No se pudo mostrar el detalle de la reliquidación.") + kCrLf + QString::fromUtf8(e.what()),
             MsgStyle::Critical);
    return 2;
  }
  // resultado_ is 1 only after Aceptar. Cancel, the close button or a failed load leave it at 2.
  if (resultado_ == 1) {
    Desde = desde_;
    Hasta = hasta_;
    Monto = monto_;
    ImpTrib = static_cast<uint8_t>(impTrib_);
  }
  return resultado_;
}
