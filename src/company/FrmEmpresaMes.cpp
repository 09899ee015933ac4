/*
 * Edits one month's row of AnoMesEmpr for the open company (gIdEmpresa), with months written as
 * year*100+month. The constructor lays out the controls, fills the lists from the database,
 * connects the events and loads the month taken from gAnoMesActual, or from today when that is 0.
 * Changing the year or month only arms the search button: Buscar checks again whether the month is
 * closed and LoadAll refills the controls, while Copiar fills them from the month before. Aceptar
 * validates, may ask before the month's Resumen rows are deleted, and writes everything through
 * one GrabaTx. While loading_ is set, events keep their messages quiet; gResForm carries the
 * outcome to ShowFrmEmpresaMes.
 */
#include "FrmEmpresaMes.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "Tasas.h"
#include "TxtCtl.h"

namespace {
// Passes 4 as the decimal count to FmtMontoRegional; LoadAll and the rate boxes' LostFocus use it
// for percentages, so a stored fraction of 0.0093 shows as 0.93 with four decimals.
QString Fmt4(double v) { return FmtMontoRegional(v, 4); }
// "0.00" / "0.00%" / "0.0%" with the regional decimal sign.
QString FmtDec(double v, int d) {
  // QString::number with 'f' always writes '.', so one replace is enough: FmtDec(0.93, 2) gives
  // "0.93", and "0,93" when the regional sign is a comma.
  QString s = QString::number(v, 'f', d);
  s.replace(QLatin1Char('.'), SepDecimalActual());
  return s;
}
// Rates go through text and a division by 100 before they are compared with stored doubles, so
// equality uses a 1e-9 tolerance and not ==.
bool Distintos(double a, double b) { return std::fabs(a - b) > 1e-9; }
}  // namespace

FrmEmpresaMes::FrmEmpresaMes(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEmpresaMes"));
  setWindowTitle(QStringLiteral("Parámetros mensuales para la Empresa"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  // Labels made here have an empty object name and are owned by the dialog.
  auto lbl = [this](const QString& t) { return new Label(QString(), t, this); };

  auto* top = new QHBoxLayout;
  top->addWidget(lbl(QStringLiteral("Año:")));
  cb_Ano = new ComboBox(QStringLiteral("cb_Ano"), this);
  top->addWidget(cb_Ano);
  top->addWidget(lbl(QStringLiteral("Mes:")));
  cb_Mes = new ComboBox(QStringLiteral("cb_Mes"), this);
  cb_Mes->setMinimumWidth(TwipsToPx(1500));
  top->addWidget(cb_Mes);
  bt_Buscar = new CommandButton(QStringLiteral("bt_Buscar"), QString(), this);
  bt_Buscar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  bt_Buscar->setToolTip(QStringLiteral("Buscar"));
  top->addWidget(bt_Buscar);
  top->addStretch();
  Tx_Cierre = new TextBox(QStringLiteral("Tx_Cierre"), this);
  Tx_Cierre->setFixedWidth(TwipsToPx(1200));
  top->addWidget(Tx_Cierre);
  v->addLayout(top);

  auto* frSeg = new Frame(QStringLiteral("Fr_Seguro"), QStringLiteral("Seguro de accidentes"), this);
  auto* gs = new QGridLayout(frSeg);
  Op_Seguro0 = new OptionButton(QStringLiteral("Op_Seguro(0)"), QStringLiteral("ISL"), frSeg);
  Op_Seguro0->setToolTip(QStringLiteral("Instituto de Seguridad Laboral"));
  Op_Seguro1 = new OptionButton(QStringLiteral("Op_Seguro(1)"), QStringLiteral("Mutual"), frSeg);
  Cb_Mutual = new ComboBox(QStringLiteral("Cb_Mutual"), frSeg);
  Tx_PorcSeg = new TextBox(QStringLiteral("Tx_PorcSeg"), frSeg);
  Tx_PorcSeg->SetAlignment(1);
  Tx_PorcSeg->setFixedWidth(TwipsToPx(1100));
  gs->addWidget(Op_Seguro0, 0, 0);
  gs->addWidget(Op_Seguro1, 1, 0);
  gs->addWidget(Cb_Mutual, 1, 1);
  gs->addWidget(Tx_PorcSeg, 0, 2);
  gs->addWidget(new Label(QString(), QStringLiteral("%"), frSeg), 0, 3);
  gs->setColumnStretch(1, 1);
  v->addWidget(frSeg);

  auto* caja = new QHBoxLayout;
  caja->addWidget(lbl(QStringLiteral("Caja de Compensación:")));
  Cb_Cajas = new ComboBox(QStringLiteral("Cb_Cajas"), this);
  caja->addWidget(Cb_Cajas, 1);
  Tx_PorCaja = new TextBox(QStringLiteral("Tx_PorCaja"), this);
  Tx_PorCaja->SetAlignment(1);
  Tx_PorCaja->setFixedWidth(TwipsToPx(1100));
  caja->addWidget(Tx_PorCaja);
  caja->addWidget(lbl(QStringLiteral("%")));
  v->addLayout(caja);

  Fr_NoGrilla = new Frame(QStringLiteral("Fr_NoGrilla"), QString(), this);
  auto* gb = new QHBoxLayout(Fr_NoGrilla);
  gb->addWidget(new Label(QString(), QStringLiteral("Texto del Bono:"), Fr_NoGrilla));
  // A dropdown combo, so any caption can be typed as well as picked; LoadAll caps its length at
  // the size of the TxBono column.
  Cb_TxBono = new ComboBox(QStringLiteral("Cb_TxBono"), Fr_NoGrilla, ComboBox::DropdownCombo);
  gb->addWidget(Cb_TxBono, 1);
  gb->addWidget(new Label(QString(), QStringLiteral("Ej: Producción, Navidad, etc."), Fr_NoGrilla));
  v->addWidget(Fr_NoGrilla);

  Fr_Zona = new Frame(QStringLiteral("Fr_Zona"), QStringLiteral("Rebaja por zona"), this);
  auto* gz = new QHBoxLayout(Fr_Zona);
  gz->addWidget(new Label(QString(), QStringLiteral("Zona:"), Fr_Zona));
  Cb_Zona = new ComboBox(QStringLiteral("Cb_Zona"), Fr_Zona);
  gz->addWidget(Cb_Zona, 1);
  gz->addWidget(new Label(QString(), QStringLiteral("Se aplica antes del cálculo del Impuesto Único Tributario."), Fr_Zona));
  v->addWidget(Fr_Zona);

  auto* frAF = new Frame(QStringLiteral("Fr_AsigFam"), QStringLiteral("Asignación familiar"), this);
  auto* ga = new QHBoxLayout(frAF);
  Op_AsigFamTramo = new OptionButton(QStringLiteral("Op_AsigFamTramo"), QStringLiteral("Por tramo y número de cargas"), frAF);
  Op_AsigFamMonto = new OptionButton(QStringLiteral("Op_AsigFamMonto"), QStringLiteral("Ingreso directo del monto"), frAF);
  ga->addWidget(Op_AsigFamTramo);
  ga->addWidget(Op_AsigFamMonto);
  ga->addStretch();
  v->addWidget(frAF);

  auto* frSis = new Frame(QStringLiteral("Fr_SIS"), QStringLiteral("Seguro de Invalidez y Sobrevivencia (SIS)  (desde jul 2009)"), this);
  auto* gsis = new QHBoxLayout(frSis);
  La_SIS1 = new Label(QStringLiteral("La_SIS1"), QStringLiteral("Rango trabajadores SIS:"), frSis);
  Cb_RangoSIS = new ComboBox(QStringLiteral("Cb_RangoSIS"), frSis);
  La_Sis2 = new Label(QStringLiteral("La_Sis2"), QStringLiteral("Desde Julio 2011, el costo de este seguro es de cargo del empleador."), frSis);
  gsis->addWidget(La_SIS1);
  gsis->addWidget(Cb_RangoSIS, 1);
  gsis->addWidget(La_Sis2, 1);
  v->addWidget(frSis);

  Fr_Covid = new Frame(QStringLiteral("Fr_Covid"), QStringLiteral(" Seguro COVID-19"), this);
  auto* gc = new QHBoxLayout(Fr_Covid);
  gc->addWidget(new Label(QString(), QStringLiteral("Compañia:"), Fr_Covid));
  cb_CiaCovid = new ComboBox(QStringLiteral("cb_CiaCovid"), Fr_Covid);
  gc->addWidget(cb_CiaCovid, 1);
  gc->addWidget(new Label(QString(), QStringLiteral("Prima:"), Fr_Covid));
  tx_PrimaCovid = new TextBox(QStringLiteral("tx_PrimaCovid"), Fr_Covid);
  tx_PrimaCovid->setFixedWidth(TwipsToPx(900));
  tx_PrimaCovid->setToolTip(QStringLiteral("Por trabajador al año. Si es más de 100, se asume que es en pesos."));
  gc->addWidget(tx_PrimaCovid);
  gc->addWidget(new Label(QString(), QStringLiteral("UF/ año"), Fr_Covid));
  v->addWidget(Fr_Covid);

  auto* bts = new QHBoxLayout;
  Bt_Copy = new CommandButton(QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior"), this);
  bts->addWidget(Bt_Copy);
  bts->addStretch();
  Bt_OK = new CommandButton(QStringLiteral("Bt_OK"), QStringLiteral("Aceptar"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  Bt_Cancel->SetCancel(true);
  bts->addWidget(Bt_OK);
  bts->addWidget(Bt_Cancel);
  v->addLayout(bts);

  // Opening.
  gResForm = 2;
  loading_ = true;
  const long am = gAnoMesActual;
  // gAnoMesActual is yyyymm: 202403 gives month 3 (am % 100) and year 2024 (am / 100).
  FillCbMeses(cb_Mes, static_cast<int16_t>(am ? am % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cb_Ano, static_cast<int16_t>(am ? am / 100 : QDate::currentDate().year()), 0);
  // "(ninguna)" carries data 0, and 0 is the value that locks the fund rate here, in CambioCaja
  // and at the end of the constructor, and that skips the fund checks in Aceptar.
  LstAddItem(Cb_Cajas, QStringLiteral("(ninguna)"), 0, false);
  FillListRs(Cb_Cajas, gDbConn, QStringLiteral("SELECT Caja,idCaja FROM Cajas ORDER BY Caja, idCaja"), -2, false);
  FillListRs(Cb_Mutual, gDbConn, QStringLiteral("SELECT Mutual, idMutual FROM Mutual ORDER BY Mutual, idMutual"), -2,
             false);
  for (const char* b : {"Producción", "Septiembre", "Navidad", "Vacaciones"}) Cb_TxBono->AddItem(QString::fromUtf8(b));
  // A blank first zone with data 0; LoadAll selects a zone only when the stored idZona is above 0.
  LstAddItem(Cb_Zona, QString(), 0, true);
  FillListRs(Cb_Zona, gDbConn, QStringLiteral("SELECT Zona, idZona FROM Zonas ORDER BY Zona"), -2, false);
  // The range data (1, 2) is what is stored in RangoSIS. From 201107 on, LoadAll forces 2.
  LstAddItem(Cb_RangoSIS, QStringLiteral("Menos de 100 trabajadores"), 1, false);
  LstAddItem(Cb_RangoSIS, QStringLiteral("100 trabajadores o más"), 2, false);
  LstAddItem(cb_CiaCovid, QString(), 0, true);
  FillListRs(cb_CiaCovid, gDbConn,
             QStringLiteral("SELECT CiaCovid, idCiaCovid FROM CiasCovid WHERE CodPrevired > 0 ORDER BY CiaCovid, idCiaCovid"),
             -2, false);
  // "(otra)" carries 255. That is at least 1, so Aceptar treats it as a chosen company when it
  // checks the premium.
  LstAddItem(cb_CiaCovid, QStringLiteral("(otra)"), 255, false);
  // When the options' PrtLiq is not 0, the bonus caption frame is turned off and its caption says
  // why.
  if (gEmprOpciones.PrtLiq != 0) {
    Fr_NoGrilla->setEnabled(false);
    Fr_NoGrilla->SetCaption(QStringLiteral("Sólo para liquidaciones reducidas."));
  }
  Tx_PorcSeg->SetKeyFilter(KeyFiltDecimalPos);
  tx_PrimaCovid->SetKeyFilter(KeyFiltDecimalPos);

  // Picking a year or month does not reload anything; Cambio only enables the search button.
  connect(cb_Ano, &ComboBox::Click, this, [this] { Cambio(); });
  connect(cb_Mes, &ComboBox::Click, this, [this] { Cambio(); });
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(Op_Seguro0, &OptionButton::Click, this, [this] { CambioSeguro(); });
  connect(Op_Seguro1, &OptionButton::Click, this, [this] { CambioSeguro(); });
  // Editing the mutual or the bonus caption locks the year, the month and the search button. They
  // stay locked until LoadAll runs again, which after that can only come from Copiar.
  connect(Cb_Mutual, &ComboBox::Click, this, [this] { ListasLibres(false); });
  connect(Cb_TxBono, &ComboBox::Click, this, [this] { ListasLibres(false); });
  connect(Cb_TxBono, &ComboBox::Change, this, [this] { ListasLibres(false); });
  connect(Cb_Cajas, &ComboBox::Click, this, [this] { CambioCaja(); });
  // The warning about Previred shows only outside loading_, so it does not appear when LoadAll
  // sets this option from the stored row.
  connect(Op_AsigFamMonto, &OptionButton::Click, this, [this] {
    asigFamCambio_ = true;
    if (!loading_)
      MsgAviso(QStringLiteral("Esta opción no es compatible con Previred porque ahí se exige el tramo y número de cargas."),
               MsgStyle::Exclamation);
  });
  connect(Op_AsigFamTramo, &OptionButton::Click, this, [this] { asigFamCambio_ = true; });
  // The same loading_ guard applies here; the notice appears only when the user picks the "(otra)"
  // entry (data 255).
  connect(cb_CiaCovid, &ComboBox::Click, this, [this] {
    if (!loading_ && LstCurItemData(cb_CiaCovid) == 255)
      MsgAviso(QStringLiteral("Al seleccionar esta opción está indicando que el pago lo hará directamente en la "
                              "compañia y no a través de Previred"),
               MsgStyle::Information);
  });
  // Reformats only a non-empty box. An empty one stays empty, and Aceptar then reads whatever
  // TxtToDbl gives for empty text.
  connect(Tx_PorcSeg, &TextBox::LostFocus, this, [this] {
    if (!Tx_PorcSeg->Text().trimmed().isEmpty()) Tx_PorcSeg->SetText(Fmt4(TxtToDbl(Tx_PorcSeg->Text())));
  });
  connect(Tx_PorCaja, &TextBox::LostFocus, this, [this] {
    if (!Tx_PorCaja->Text().trimmed().isEmpty()) Tx_PorCaja->SetText(Fmt4(TxtToDbl(Tx_PorCaja->Text())));
  });
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { Copiar(); });

  // The month shown at opening passes the same closed-month guard as a search.
  cerrado_ = ChkMesCerrado(AnoMesElegido(), true);
  // LoadAll runs with loading_ still true, so the Click events it raises show no messages.
  LoadAll();
  // Without the company-administration privilege, every control of the form is disabled.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpresas));
  // What the load decided stays: a closed month keeps its buttons off, a
  // month without a fund its fund rate locked.
  Bt_OK->setEnabled(!cerrado_ && ChkPrivUsuario(PrivAdmEmpresas));
  Bt_Copy->setEnabled(Bt_OK->isEnabled());
  // Search stays off until the year or month is changed.
  bt_Buscar->setEnabled(false);
  // With no fund selected (data 0), the fund rate box stays locked.
  if (LstCurItemDataDef(Cb_Cajas, 0) == 0) TxtSetLocked(Tx_PorCaja, true);
  TxtSetLocked(Tx_Cierre, true);
  // From 201107 on, the range combo stays locked; LoadAll has already set it to 2.
  if (anoMes_ > 201106) Cb_RangoSIS->SetLocked(true);
  // Cleared only after the whole opening, so later user events show their messages.
  loading_ = false;
  adjustSize();
  setFixedSize(sizeHint());
}

// For example, year 2024 and month 3 give 202403. With nothing selected, each part defaults to -1,
// which gives -101.
long FrmEmpresaMes::AnoMesElegido() const {
  return LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
}

// Aceptar writes to anoMes_, the month that was loaded. While the combos show a different month,
// OK and Copy stay off until Buscar reloads.
void FrmEmpresaMes::Cambio() {
  if (loading_) return;
  bt_Buscar->setEnabled(true);
  Bt_OK->setEnabled(false);
  Bt_Copy->setEnabled(false);
}

// Turns the month selection (year, month, search) on or off together.
void FrmEmpresaMes::ListasLibres(bool on) {
  cb_Ano->setEnabled(on);
  cb_Mes->setEnabled(on);
  bt_Buscar->setEnabled(on);
}

// Choosing ISL clears the mutual selection, so nothing stale remains in the combo. Choosing Mutual
// with no entry selected picks the first one, if the list has any.
void FrmEmpresaMes::CambioSeguro() {
  const bool mutual = Op_Seguro1->Value();
  Cb_Mutual->setEnabled(mutual);
  if (!mutual)
    Cb_Mutual->SetListIndex(-1);
  else if (Cb_Mutual->ListCount() > 0 && Cb_Mutual->ListIndex() < 0)
    Cb_Mutual->SetListIndex(0);
  ListasLibres(false);
}

// Locks the rate box when there is no fund. Outside loading_, a fund different from
// gRegAnoMesEmpr.idCCAF shows a notice. Choosing no fund empties the rate. Choosing a fund while
// the rate is 0 or less proposes PorcCCAFEsperado for the chosen month times 100 with two
// decimals; a fraction of 0.006, for example, would show as 0.60.
void FrmEmpresaMes::CambioCaja() {
  const long caja = LstCurItemDataDef(Cb_Cajas, 0);
  TxtSetLocked(Tx_PorCaja, caja == 0);
  ListasLibres(false);
  if (loading_) return;
  if (caja != gRegAnoMesEmpr.idCCAF)
    MsgAviso(QStringLiteral("No se consideran aquellos empleados con Sueldo Patronal."), MsgStyle::Information);
  if (caja == 0)
    Tx_PorCaja->SetText(QString());
  else if (TxtToDbl(Tx_PorCaja->Text()) <= 0)
    Tx_PorCaja->SetText(FmtDec(PorcCCAFEsperado(static_cast<int32_t>(AnoMesElegido())) * 100, 2));
}

// Reads the stored values whose change costs the month its payslips. existe stays false when there
// is no row or the query gives no recordset. asigFam is reduced to 0 or 1 so it can be compared
// with the option buttons.
FrmEmpresaMes::Guardado FrmEmpresaMes::LeeGuardado(long anoMes) const {
  Guardado g;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT PorcSeguro, PorcCaja, RangoSIS, AsigFamPorTramo FROM AnoMesEmpr WHERE "
                                         "idEmpresa=? AND AnoMes=?"),
                          {V(gIdEmpresa), V(anoMes)});
  if (rs && !rs->Eof()) {
    g.existe = true;
    g.porcSeg = FldVal(rs, 0).toDouble();
    g.porcCaja = FldVal(rs, 1).toDouble();
    g.rango = FldVal(rs, 2).toLongLong();
    g.asigFam = FldVal(rs, 3).toLongLong() != 0 ? 1 : 0;
  }
  CloseRs(rs);
  return g;
}

// Restores loading_ to its earlier value when it ends, so calls from the constructor and from
// Buscar behave alike. In copy mode it reads the month before (AnoMesPrevio), but anoMes_ keeps
// the chosen month, so Aceptar writes the copied values to the chosen month.
void FrmEmpresaMes::LoadAll() {
  const bool antes = loading_;
  anoMes_ = AnoMesElegido();
  const long leido = copia_ ? AnoMesPrevio(static_cast<int16_t>(anoMes_ / 100), static_cast<int16_t>(anoMes_ % 100))
                            : anoMes_;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idAnoMesEmp, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                                         "TxBono, DescZona, FactorZona, TopeZona, AsigFamPorTramo, RangoSIS, idZona, "
                                         "idCiaCovid, PrimaCovid FROM AnoMesEmpr WHERE idEmpresa=? AND AnoMes=?"),
                          {V(gIdEmpresa), V(leido)});
  if (rs) {
    // The size the recordset reports for the TxBono column caps the caption editor below; 0 when
    // the size is unknown.
    const int len = rs->Fields(QStringLiteral("TxBono")).DefinedSize;
    lenTxBono_ = len > 0 ? len : 0;
  }
  // With no stored row (or no recordset), rowId_ becomes -1, ISL is selected, no fund is selected,
  // and the rates, the caption and the closed status are cleared.
  if (!rs || rs->Eof()) {
    rowId_ = -1;
    Cb_RangoSIS->SetListIndex(-1);
    LstSelItemData(Cb_Cajas, 0);
    Tx_PorcSeg->SetText(QString());
    Tx_PorCaja->SetText(QString());
    Tx_Cierre->SetText(QString());
    Cb_TxBono->SetText(QString());
    Op_Seguro0->SetValue(true);
  } else {
    rowId_ = FldVal(rs, QStringLiteral("idAnoMesEmp")).toLongLong();
    // Kept for Aceptar, which checks employees of régimen 1 when the fund changes to or from none.
    idCajaCargada_ = FldVal(rs, QStringLiteral("idCaja")).toLongLong();
    LstSelItemData(Cb_Cajas, idCajaCargada_);
    // Rates are stored as fractions and shown as percentages: 0.0093 becomes 0.93 before
    // formatting.
    Tx_PorcSeg->SetText(Fmt4(FldVal(rs, QStringLiteral("PorcSeguro")).toDouble() * 100));
    Tx_PorCaja->SetText(Fmt4(FldVal(rs, QStringLiteral("PorcCaja")).toDouble() * 100));
    Cb_TxBono->SetText(FldVal(rs, QStringLiteral("TxBono")).toString());
    // Before 200907 the range has no value and cannot be changed, which matches the frame caption
    // "desde jul 2009".
    if (anoMes_ < 200907) {
      Cb_RangoSIS->SetListIndex(-1);
      Cb_RangoSIS->setEnabled(false);
    } else {
      LstSelItemData(Cb_RangoSIS, FldVal(rs, QStringLiteral("RangoSIS")).toLongLong());
      Cb_RangoSIS->setEnabled(true);
    }
    Tx_Cierre->SetText(FldVal(rs, QStringLiteral("Cierre")).toLongLong() != 0 ? QStringLiteral("Cerrado")
                                                                               : QStringLiteral("Abierto"));
    // A Seguro of 0 means ISL; any other value is the idMutual to select.
    const long seguro = FldVal(rs, QStringLiteral("Seguro")).toLongLong();
    if (seguro == 0) {
      Op_Seguro0->SetValue(true);
    } else {
      Op_Seguro1->SetValue(true);
      LstSelItemData(Cb_Mutual, seguro);
    }
    const long zona = FldVal(rs, QStringLiteral("idZona")).toLongLong();
    if (zona > 0) LstSelItemData(Cb_Zona, zona);
    if (FldVal(rs, QStringLiteral("AsigFamPorTramo")).toLongLong() != 0)
      Op_AsigFamTramo->SetValue(true);
    else
      Op_AsigFamMonto->SetValue(true);
    // The COVID-19 frame is active only from 202106 on. A NULL premium shows an empty box, not 0.
    if (anoMes_ < 202106) {
      Fr_Covid->setEnabled(false);
    } else {
      Fr_Covid->setEnabled(true);
      LstSelItemData(cb_CiaCovid, FldVal(rs, QStringLiteral("idCiaCovid")).toLongLong());
      const QVariant prima = rs->Fields(QStringLiteral("PrimaCovid")).Value;
      tx_PrimaCovid->SetText(prima.isNull() ? QString() : VarToTxt(FldVal(rs, QStringLiteral("PrimaCovid"))));
    }
  }
  CloseRs(rs);
  // 32767 applies when the column size is unknown.
  if (Cb_TxBono->lineEdit()) Cb_TxBono->lineEdit()->setMaxLength(lenTxBono_ > 0 ? lenTxBono_ : 32767);
  Bt_OK->setEnabled(!cerrado_ && ChkPrivUsuario(PrivAdmEmpresas));
  // Up to 201106 the range can be picked. From 201107 it is set to 2 ("100 trabajadores o más")
  // and hidden behind the explanatory label, and the one-time notice appears only for 201107
  // itself.
  if (anoMes_ < 201107) {
    Cb_RangoSIS->SetLocked(false);
    Cb_RangoSIS->setVisible(true);
    La_SIS1->setVisible(true);
    La_Sis2->setVisible(false);
  } else {
    LstSelItemData(Cb_RangoSIS, 2);
    Cb_RangoSIS->SetLocked(true);
    La_SIS1->setVisible(false);
    Cb_RangoSIS->setVisible(false);
    La_Sis2->setVisible(true);
    if (anoMes_ == 201107)
      MsgAviso(QStringLiteral("A contar de ") + FmtAnoMes(anoMes_, 0) +
                   QStringLiteral(" todo el costo del SIS pasa a ser de cargo del Empleador.") + kCrLf +
                   QStringLiteral("Por este motivo sólo se puede seleccionar la opción para '100 trabajadores o más'."),
               MsgStyle::Information);
  }
  // The changed flags are reset so that the loaded values count as unchanged.
  Tx_PorcSeg->SetDataChanged(false);
  Tx_PorCaja->SetDataChanged(false);
  Cb_RangoSIS->SetDataChanged(false);
  asigFamCambio_ = false;
  Bt_Copy->setEnabled(Bt_OK->isEnabled());
  // Re-enables the period combos that ListasLibres may have locked, and turns search off until the
  // next change.
  cb_Ano->setEnabled(true);
  cb_Mes->setEnabled(true);
  bt_Buscar->setEnabled(false);
  loading_ = antes;
}

// The closed check runs before the load because LoadAll uses cerrado_ to enable OK and Copy.
void FrmEmpresaMes::Buscar() {
  cerrado_ = ChkMesCerrado(AnoMesElegido(), true);
  LoadAll();
}

// Does nothing for a closed month or without the privilege. copia_ is set only for the duration of
// this one LoadAll.
void FrmEmpresaMes::Copiar() {
  if (cerrado_ || !ChkPrivUsuario(PrivAdmEmpresas)) return;
  copia_ = true;
  LoadAll();
  copia_ = false;
}

// Every stopping check shows a message, moves the focus to its control and returns false without
// writing. Checks that only warn go on. A closed month or a company id of 0 or less returns false
// with no message.
bool FrmEmpresaMes::Aceptar() {
  if (!ChkPrivUsuario(PrivAdmEmpresas)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (cerrado_ || gIdEmpresa <= 0) return false;
  const long anoMes = anoMes_;
  const double porcSeg = TxtToDbl(Tx_PorcSeg->Text());
  if (porcSeg <= 0) {
    MsgAviso(QStringLiteral("Debe ingresar porcentaje para seguro de accidentes."), MsgStyle::Exclamation);
    Tx_PorcSeg->setFocus();
    return false;
  }
  // Above 5 it only warns; the save goes on.
  if (porcSeg > 5)
    MsgAviso(QStringLiteral("Verifique que el porcentaje para seguro de accidentes sea el correcto, el valor es muy alto."),
             MsgStyle::Exclamation);
  const long rango = LstCurItemDataDef(Cb_RangoSIS, 0);
  // A range is required only after 200906 and while the combo is enabled; before 200907, LoadAll
  // has disabled it.
  if (rango < 1 && anoMes > 200906 && Cb_RangoSIS->isEnabled()) {
    MsgAviso(QStringLiteral("Deber seleccionar el rango de trabajadores SIS."), MsgStyle::Exclamation);
    Cb_RangoSIS->setFocus();
    return false;
  }
  if (Op_Seguro1->Value() && LstCurItemDataDef(Cb_Mutual, -1) < 1) {
    MsgAviso(QStringLiteral("Deber seleccionar el nombre de la Mutual."), MsgStyle::Exclamation);
    Cb_Mutual->setFocus();
    return false;
  }
  const long caja = LstCurItemDataDef(Cb_Cajas, 0);
  const double porcCaja = TxtToDbl(Tx_PorCaja->Text());
  // Fund checks apply only when a fund is chosen. A missing rate stops the save. A rate that
  // differs from the expected one after rounding to 4 decimals only warns (typed 0.6 is compared
  // as 0.006). Above 7% stops the save.
  if (caja > 0) {
    if (porcCaja <= 0) {
      MsgAviso(QStringLiteral("Falta ingresar porcentaje de la Caja de Compensación."), MsgStyle::Exclamation);
      Tx_PorCaja->setFocus();
      return false;
    }
    const double esperado = PorcCCAFEsperado(static_cast<int32_t>(anoMes));
    if (Distintos(RedondeaDec(porcCaja / 100, 4), esperado)) {
      MsgAviso(QStringLiteral("El porcentaje de la Caja de Compensación debería ser ") + FmtDec(esperado * 100, 2) +
                   QStringLiteral("%."),
               MsgStyle::Exclamation);
      Tx_PorCaja->setFocus();
    }
    // The 1e-12 slack lets exactly 7 pass despite floating-point error in 7/100.
    if (porcCaja / 100 > 0.07 + 1e-12) {
      MsgAviso(QStringLiteral("El porcentaje de la Caja de Compensación no puede ser más de ") + FmtDec(7, 1) +
                   QStringLiteral("%."),
               MsgStyle::Exclamation);
      Tx_PorCaja->setFocus();
      return false;
    }
  }
  // COVID-19 insurance, before anything is asked or deleted.
  const double prima = TxtToDbl(tx_PrimaCovid->Text());
  const long cia = LstCurItemDataDef(cb_CiaCovid, -1);
  // A premium and a company must be given together. Any company data of 1 or more counts as given,
  // including "(otra)"; a premium of 0 with no company passes.
  if (prima == 0 && cia >= 1) {
    MsgAviso(QStringLiteral("Falta la prima del Seguro COVID-19"), MsgStyle::Exclamation);
    tx_PrimaCovid->setFocus();
    return false;
  }
  if (prima != 0 && cia < 1) {
    MsgAviso(QStringLiteral("Falta seleccionar la compañia de seguros para COVID-19"), MsgStyle::Exclamation);
    cb_CiaCovid->setFocus();
    return false;
  }
  // Only a warning; the save goes on.
  if (prima >= 0.5) MsgAviso(QStringLiteral("La prima del seguro Covid-19 es muy alta, verifique que sea la correcta."), MsgStyle::Exclamation);

  // A stored month whose rates, SIS range or family-allowance entry change
  // loses its computed payslips (a copy included).
  const long asigFam = Op_AsigFamTramo->Value() ? 1 : 0;
  const Guardado g = LeeGuardado(anoMes);
  // Example: with 0.0093 stored and 0.95 typed, 0.0095 differs, so the payslips go. When no row is
  // stored, nothing is deleted.
  const bool borraLiq = g.existe && (Distintos(g.porcSeg, porcSeg / 100) || Distintos(g.porcCaja, porcCaja / 100) ||
                                     g.rango != rango || g.asigFam != asigFam);
  // No is the default button. Any answer other than Yes returns before anything is written.
  if (borraLiq &&
      MsgAviso(QStringLiteral("Los cambios hechos obligan a eliminar las remuneraciones calculadas para este mes.") +
                   kCrLf + QStringLiteral("¿ Desea continuar ?"),
               MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return false;

  // Only informs; the save goes on.
  if (porcSeg < 0.93)  // the percentage as typed
    MsgAviso(QStringLiteral("Verifique que la tasa del seguro de accidentes sea la correcta. No debería ser inferior a ") +
                 FmtDec(0.93, 2) + QStringLiteral("%."),
             MsgStyle::Information);
  // Runs only when the fund changes between none and some fund (for example 0 to 5, or 5 to 0),
  // not from one fund to another. It counts the company's employees with Regimen=1.
  if (caja != idCajaCargada_ && (caja == 0 || idCajaCargada_ == 0)) {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as N FROM Empleados WHERE idEmpresa=? And Regimen=1"),
                            {V(gIdEmpresa)});
    const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
    CloseRs(rs);
    if (n > 0)
      MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf + QStringLiteral("Debe revisar los porcentajes asignados para sus ") +
                   QString::number(n) + QStringLiteral(" empleados que pertenecen al Régimen Antiguo."),
               MsgStyle::Exclamation);
  }

  // The value for Seguro: 0 for ISL, otherwise the chosen idMutual.
  const long seguro = Op_Seguro0->Value() ? 0 : LstCurItemDataDef(Cb_Mutual, -1);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The existence count, the insert, the update and the delete all run through this transaction.
  // The insert is skipped once the transaction has failed or the row already exists.
  GrabaTx tx;
  RsPtr rs = tx.Open(QStringLiteral("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=? AND AnoMes=?"),
                     {V(gIdEmpresa), V(anoMes)});
  const bool existe = rs && !rs->Eof() && FldVal(rs, 0).toLongLong() > 0;
  CloseRs(rs);
  if (!tx.Failed() && !existe)
    tx.Exec(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes ) VALUES (?,?)"), {V(gIdEmpresa), V(anoMes)});
  const QString primaTxt = tx_PrimaCovid->Text().trimmed();
  // Rates are written back as fractions, FactorZona and TopeZona are reset to 0, an empty premium
  // is stored as NULL, and no zone is stored as -1.
  const long n = tx.Exec(
      QStringLiteral("UPDATE AnoMesEmpr SET Seguro=?, PorcSeguro=?, PorcCaja=?, idCaja=?, TxBono=?, RangoSIS=?, "
                     "FactorZona=0, TopeZona=0, AsigFamPorTramo=?, idZona=?, idCiaCovid=?, PrimaCovid=? "
                     "WHERE idEmpresa=? AND AnoMes=?"),
      {V(seguro), porcSeg / 100, porcCaja / 100, V(caja), Cb_TxBono->Text().trimmed(), V(rango), V(asigFam),
       V(LstCurItemDataDef(Cb_Zona, -1)), V(cia), primaTxt.isEmpty() ? QVariant() : QVariant(TxtToDbl(primaTxt)),
       V(gIdEmpresa), V(anoMes)});
  // An update that touched no row marks the transaction as failed with the month's name, so the
  // commit below does not succeed.
  if (n == 0) tx.MarcaFalla(QStringLiteral("No se encontró el mes ") + FmtAnoMes(anoMes, 0) + QStringLiteral(" de la empresa."));
  if (borraLiq) tx.Exec(QStringLiteral("DELETE FROM Resumen WHERE idEmpresa=? AND AnoMes=?"), {V(gIdEmpresa), V(anoMes)});
  // When the commit fails, the window stays open with what was typed, and gResForm stays 2.
  if (!tx.CommitVentana()) return false;
  rowId_ = rowId_ < 0 ? 0 : rowId_;
  // gResForm becomes 1 only here, after a successful commit.
  gResForm = 1;
  accept();
  return true;
}

// Returns gResForm: the constructor sets it to 2, and only a successful Aceptar sets it to 1.
int ShowFrmEmpresaMes(QWidget* parent) {
  FrmEmpresaMes f(parent);
  f.exec();
  return gResForm;
}
