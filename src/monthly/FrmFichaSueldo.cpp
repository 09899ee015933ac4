/*
 * Edits one employee's monthly salary row. The user picks year, month and employee, and Buscar
 * loads that month's Sueldos row into the boxes, or defaults when there is none. Aceptar and
 * Grabar validate and store the row in one transaction that also deletes the month's stale
 * payslip. Prepara must run before exec to fill the lists, as FEdit does. While unsaved changes
 * exist, SetModificado locks the selectors. mFila keeps the row as stored so columns the sheet
 * does not show survive an update. mVersion keeps what the search read, so a row changed elsewhere
 * is refused. A copy of the month before only loads; the replacement happens at the next save.
 */
#include "FrmFichaSueldo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "Chequeos.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DetalleMes.h"
#include "DialogService.h"
#include "EmplCompartido.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FechaTxt.h"
#include "FormBuilder.h"
#include "GrabaTx.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "MovPersonal.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "SisListas.h"
#include "SueldoFmt.h"
#include "Tasas.h"
#include "Topes.h"
#include "TxtCtl.h"
#include "TxtPayroll.h"
#include "TxtUtil.h"
#include "ValoresMes.h"

namespace {
// The view check passes both bits in one mask; entering and saving check only kPrivIngresa.
constexpr long kPrivVer = 8, kPrivIngresa = 16;
constexpr long kAmarilloFueraRango = 0x80FFFF;  // light yellow: a day count out of range
const QString kSinTrabajador = U("Debe seleccionar un trabajador(a).");

// Null is told apart from 0, so the masks below show an empty box for a missing value.
bool Nulo(const RsPtr& rs, const char* f) { return rs->Fields(QString::fromLatin1(f)).Value.isNull(); }
double DFicha(const RsPtr& rs, const char* f) { return FldVal(rs, QString::fromLatin1(f)).toDouble(); }
long L(const RsPtr& rs, const char* f) { return static_cast<long>(FldVal(rs, QString::fromLatin1(f)).toLongLong()); }
// "#,##0" style with dec decimals, Null empty.
QString MascaraFicha(const RsPtr& rs, const char* f, int dec) { return Nulo(rs, f) ? QString() : FmtMontoMes(DFicha(rs, f), dec); }
// "#,###" style, Null (and 0) empty.
QString MascaraOptFicha(const RsPtr& rs, const char* f, int dec) { return Nulo(rs, f) ? QString() : FmtMontoOpt(DFicha(rs, f), dec); }

// Returns no value for an empty box, so the amount is stored as absent rather than 0. Otherwise
// the number is rounded half away from zero: 99.5 gives 100.
std::optional<long> OpcionalFicha(const TextBox* t) {
  if (t->Text().trimmed().isEmpty()) return std::nullopt;
  return static_cast<long>(std::llround(TxtToDbl(t->Text())));
}

// The item data of the current item; def when none is current.
long DatoSel(ComboBox* cb, long def) { return cb->ListIndex() < 0 ? def : cb->ItemData(cb->ListIndex()); }

// Selects the item with the value; none when no item has it.
void SelPorDato(ComboBox* cb, long v) {
  const int i = LstFindItemData(cb, v);
  cb->SetListIndex(i);
}
}  // namespace

// Builds the widgets only; Prepara fills the lists and chooses the buttons.
FrmFichaSueldo::FrmFichaSueldo(QWidget* parent) : QDialog(parent) { Construye(); }

FrmFichaSueldo::~FrmFichaSueldo() = default;

void FrmFichaSueldo::Construye() {
  setObjectName(QStringLiteral("FrmFichaSueldo"));
  setWindowTitle(QStringLiteral("Ficha Mensual Empleado"));
  FormBuilder fb(this, QString(), FormBuilder::ButtonsBottom);

  fb.BeginRow();
  Fr_Filtro = fb.BeginFrame(QStringLiteral("Fr_Filtro"), QStringLiteral("Filtrar Lista de Empleados por"));
  fb.BeginRow();
  Cb_CCosto = fb.Combo(QStringLiteral("Cb_CCosto"), QStringLiteral("C. Costo:"));
  Cb_CCosto->setMinimumWidth(220);
  bt_Calculadora = fb.InlineButton(QStringLiteral("bt_Calculadora"), QStringLiteral("Calc."));
  bt_Calculadora->setToolTip(QStringLiteral("Calculadora"));
  fb.EndRow();
  fb.EndFrame();
  cb_Ano = fb.Combo(QStringLiteral("cb_Ano"), U("Año:"));
  cb_Mes = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  cb_Empleado = fb.Combo(QStringLiteral("cb_Empleado"), QStringLiteral("Empleado:"));
  cb_Empleado->setMinimumWidth(300);
  bt_Buscar = fb.InlineButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"));
  fb.Stretch();
  fb.EndRow();
  // The tag "-" marks the selectors, so Aceptar's scan for changed controls ignores them.
  for (ComboBox* cb : {cb_Ano, cb_Mes, cb_Empleado, Cb_CCosto}) cb->SetTag(QStringLiteral("-"));

  auto texto = [&](TextBox*& t, const char* name, const char* label, int max) {
    t = fb.Text(QString::fromLatin1(name), U(label), max);
    t->setAlignment(Qt::AlignRight);
    t->setMaximumWidth(110);
  };

  fb.BeginRow();
  // The main fields.
  Fr_Datos[0] = fb.BeginFrame(QStringLiteral("Fr_Datos(0)"), QString());
  Cb_TipoSueldo = fb.Combo(QStringLiteral("Cb_TipoSueldo"), QStringLiteral("Tipo Sueldo:"));
  texto(Tx_SueldoBase, "Tx_SueldoBase", "Sueldo Base:", 10);
  texto(Tx_ImpSegCes, "Tx_ImpSegCes", "Impon. Seg. Ces.:", 10);
  texto(Tx_ImponSIS, "Tx_ImponSIS", "Impon. SIS:", 10);
  texto(Tx_Gratificacion, "Tx_Gratificacion", "Gratificación:", 10);
  texto(Tx_Bono, "Tx_Bono", "Bono:", 10);
  // The LRE combo and its label are created by hand in the first frame so that Prepara can hide
  // both.
  cb_LreBono = new ComboBox(QStringLiteral("cb_LreBono"), Fr_Datos[0]);
  la_cb_LreBono = new Label(QStringLiteral("la_cb_LreBono"), QStringLiteral("LRE Bono:"), Fr_Datos[0]);
  fb.BeginRow();
  fb.Add(la_cb_LreBono);
  fb.Add(cb_LreBono);
  fb.EndRow();
  texto(Tx_Comision, "Tx_Comision", "Comisión:", 10);
  texto(Tx_Colacion, "Tx_Colacion", "Colación:", 10);
  texto(Tx_Movilizacion, "Tx_Movilizacion", "Movilización:", 10);
  texto(Tx_MayorRet, "Tx_MayorRet", "Mayor Reten.:", 10);
  texto(tx_RebBImptoEx, "tx_RebBImptoEx", "Reb. Base Impto", 10);
  texto(Tx_DiasNoTrab, "Tx_DiasNoTrab", "Días No Trabajados:", 4);
  texto(Tx_DiasLicEmp, "Tx_DiasLicEmp", "Días Lic. x Empresa:", 2);
  Cb_CCostoEmpl = fb.Combo(QStringLiteral("Cb_CCostoEmpl"), QStringLiteral("Centro Costo:"));
  cb_Sucursal = fb.Combo(QStringLiteral("cb_Sucursal"), QStringLiteral("Sucursal:"));
  ck_AdicAfp = fb.Check(QStringLiteral("ck_AdicAfp"), QStringLiteral("1% adicional AFP"));
  ck_SegCovid = fb.Check(QStringLiteral("ck_SegCovid"), QStringLiteral("Seguro Covid-19"));
  ck_Afp_Fcs = fb.Check(QStringLiteral("ck_Afp_Fcs"), QStringLiteral("10% AFP con cargo al FCS"));
  ck_Retenc3P = fb.Check(QStringLiteral("ck_Retenc3P"), U("Retención 3%"));
  Ch_CCAF = fb.Check(QStringLiteral("Ch_CCAF"), QStringLiteral("CCAF"));
  fb.EndFrame();

  // Working time, lateness and overtime.
  auto* col1 = new QWidget(this);
  col1->setObjectName(QStringLiteral("Fr_Col1"));
  {
    FormBuilder c(col1);
    Fr_Datos[1] = c.BeginFrame(QStringLiteral("Fr_Datos(1)"), QStringLiteral("Horario Laboral"));
    Tx_DiasSem = c.Text(QStringLiteral("Tx_DiasSem"), U("Días Sem.:"), 1);
    Tx_DiasMes = c.Text(QStringLiteral("Tx_DiasMes"), U("Días Mens.:"), 2);
    Tx_HorasSem = c.Text(QStringLiteral("Tx_HorasSem"), QStringLiteral("Horas Sem.:"), 4);
    c.EndFrame();
    Fr_Datos[2] = c.BeginFrame(QStringLiteral("Fr_Datos(2)"), QStringLiteral("Atrasos"));
    Tx_MinAtraso = c.Text(QStringLiteral("Tx_MinAtraso"), QStringLiteral("min."), 4);
    c.EndFrame();
    Fr_Datos[3] = c.BeginFrame(QStringLiteral("Fr_Datos(3)"), QStringLiteral("Horas Extra"));
    Tx_HorasExtra50 = c.Text(QStringLiteral("Tx_HorasExtra50"), QStringLiteral("50% Hrs."), 5);
    Tx_HorasExtra100 = c.Text(QStringLiteral("Tx_HorasExtra100"), QStringLiteral("100% Hrs."), 5);
    Tx_nOtrasHorasExtra = c.Text(QStringLiteral("Tx_nOtrasHorasExtra"), QStringLiteral("Otras horas extra: Hrs."), 5);
    Tx_OtrasHorasExtra = c.Text(QStringLiteral("Tx_OtrasHorasExtra"), QStringLiteral("$"), 10);
    c.EndFrame();
    c.Stretch();
  }
  fb.Add(col1);
  // Family allowance, extreme zone and heavy work.
  auto* col2 = new QWidget(this);
  col2->setObjectName(QStringLiteral("Fr_Col2"));
  {
    FormBuilder c(col2);
    Fr_Datos[4] = c.BeginFrame(QStringLiteral("Fr_Datos(4)"), U("Asignación Familiar"));
    Cb_TramoAsigFam = c.Combo(QStringLiteral("Cb_TramoAsigFam"), QStringLiteral("Tramo:"));
    c.Lbl(QString(), U("Número de Cargas:"));
    Tx_NCargasFam = c.Text(QStringLiteral("Tx_NCargasFam"), QStringLiteral("Familiares:"), 2);
    Tx_NCargasMat = c.Text(QStringLiteral("Tx_NCargasMat"), QStringLiteral("Maternales:"), 2);
    Tx_NCargasInv = c.Text(QStringLiteral("Tx_NCargasInv"), U("Inválidas:"), 2);
    Tx_AsigFam = c.Text(QStringLiteral("Tx_AsigFam"), QStringLiteral("Monto:"), 10);
    c.EndFrame();
    Fr_Datos[5] = c.BeginFrame(QStringLiteral("Fr_Datos(5)"), QStringLiteral("Zona extrema  "));
    Cb_Zona = c.Combo(QStringLiteral("Cb_Zona"), QString());
    c.EndFrame();
    Fr_Datos[6] = c.BeginFrame(QStringLiteral("Fr_Datos(6)"), QStringLiteral("Trabajo Pesado"));
    Cb_PTPesado = c.Combo(QStringLiteral("Cb_PTPesado"), QString());
    c.EndFrame();
    c.Stretch();
  }
  fb.Add(col2);
  // The monthly windows of the employee.
  auto* col3 = new QWidget(this);
  col3->setObjectName(QStringLiteral("Fr_Col3"));
  {
    FormBuilder c(col3);
    auto bt = [&](CommandButton*& b, const QString& name, const char* caption) {
      b = c.InlineButton(name, U(caption));
      b->setMinimumWidth(190);
      b->setAutoDefault(false);
    };
    bt(Bt_Isapre, QStringLiteral("Bt_Isapre"), "Salud...");
    bt(Bt_Anticipos, QStringLiteral("Bt_Anticipos"), "Anticipos...");
    bt(Bt_Prestamos, QStringLiteral("Bt_Prestamos"), "Préstamos...");
    bt(Bt_Bonos[0], QStringLiteral("Bt_Bonos(0)"), "Bonos...");
    bt(Bt_Bonos[1], QStringLiteral("Bt_Bonos(1)"), "Bonos Centralizados...");
    bt(Bt_CargasRetroactivas, QStringLiteral("Bt_CargasRetroactivas"), "Cargas Retroactivas...");
    bt(Bt_Descuentos, QStringLiteral("Bt_Descuentos(1)"), "Descuentos...");
    bt(Bt_CredCCAF, QStringLiteral("Bt_CredCCAF"), "Desctos. CCAF...");
    bt(Bt_AfiliadoVoluntario, QStringLiteral("Bt_AfiliadoVoluntario"), "Afiliado Voluntario...");
    bt(Bt_APVC, QStringLiteral("Bt_APVC"), "APVC...");
    bt(BT_APVI, QStringLiteral("BT_APVI"), "APVI y Dep. Conv...");
    bt(Bt_AhorroVoluntario, QStringLiteral("Bt_AhorroVoluntario(1)"), "Ahorro Voluntario...");
    bt(Bt_DiasLibres, QStringLiteral("Bt_DíasLibres"), "Días Libres...");
    bt(Bt_Licencias, QStringLiteral("Bt_Licencias"), "Licencias Médicas...");
    bt(Bt_HrsDomingo, QStringLiteral("Bt_HrsDomingo"), "Horas en Domingo...");
    bt(Bt_MovPers, QStringLiteral("Bt_MovPers"), "Movs. Personal...");
    bt(Bt_FichaPers, QStringLiteral("Bt_FichaPers"), "Ficha Personal...");
    c.Stretch();
  }
  fb.Add(col3);
  fb.EndRow();

  // Right-aligns and narrows the text boxes of all columns, including those from the separate
  // builders. The note is created after this pass, so it keeps its width.
  for (TextBox* t : findChildren<TextBox*>()) {
    t->setAlignment(Qt::AlignRight);
    t->setMaximumWidth(110);
  }
  bt_Buscar->setAutoDefault(false);
  bt_Calculadora->setAutoDefault(false);

  Tx_Nota = fb.Memo(QStringLiteral("Tx_Nota"), QString());
  Tx_Nota->setMaximumHeight(64);

  bt_Ok = fb.Button(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"));
  bt_Save = fb.Button(QStringLiteral("bt_Save"), QStringLiteral("Grabar"));
  Bt_Copy = fb.Button(QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior"));
  bt_Cerrar = fb.Button(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), FormBuilder::Cancel);

  // Tool tips of the design.
  const QString tipSegCes =
      U("Dejar en blanco para que el sistema determine el imponible para calcular el Seguro de Cesantía");
  const QString tipHoras = QStringLiteral("Permite formato decimal h,hh o h:mm");
  Tx_SueldoBase->setToolTip(QStringLiteral("Ingresar -1 para usar el IMM del mes"));
  Tx_Gratificacion->setToolTip(U("Ingresar -1 para cálculo automático de gratificación, usando el IMM"));
  Tx_ImpSegCes->setToolTip(tipSegCes);
  Tx_ImponSIS->setToolTip(tipSegCes);
  Tx_DiasNoTrab->setToolTip(U("Días sin goce de sueldo"));
  Tx_DiasLicEmp->setToolTip(U("Días de Licencia que la empresa paga voluntariamente"));
  Tx_MinAtraso->setToolTip(QStringLiteral("Permite formato mmm o h:mm"));
  Tx_HorasExtra50->setToolTip(tipHoras);
  Tx_HorasExtra100->setToolTip(tipHoras);
  Tx_nOtrasHorasExtra->setToolTip(tipHoras);
  tx_RebBImptoEx->setToolTip(U("Rebaja cotizaciones pagadas en país origen (Ley 18.156)"));
  cb_LreBono->setToolTip(U("Clasificación LRE para el bono"));
  ck_Retenc3P->setToolTip(U("Retención Adicional por Préstamos a Tasa Cero (Resolución 110)."));
  ck_Afp_Fcs->setToolTip(U("AFP con cargo al Fondo de Cesantía Solidario"));
  ck_AdicAfp->setToolTip(QStringLiteral("Ley 21.330"));
  ck_SegCovid->setToolTip(QStringLiteral("Ley 21.330"));
  BT_APVI->setToolTip(U("APVI y Depósito Convenido"));

  // The wrappers are bound to their combos in Prepara.
  mCbEmpl = std::make_unique<ClsCombo>();
  mCbTramo = std::make_unique<ClsCombo>();
  mCbZona = std::make_unique<ClsCombo>();
  ConectaEventos();
}

void FrmFichaSueldo::ConectaEventos() {
  connect(bt_Buscar, &QPushButton::clicked, this, &FrmFichaSueldo::Buscar);
  connect(bt_Ok, &QPushButton::clicked, this, &FrmFichaSueldo::Aceptar);
  connect(bt_Save, &QPushButton::clicked, this, &FrmFichaSueldo::Grabar);
  connect(bt_Cerrar, &QPushButton::clicked, this, &FrmFichaSueldo::Cerrar);
  connect(Bt_Copy, &QPushButton::clicked, this, &FrmFichaSueldo::CopiarMesAnterior);
  connect(bt_Calculadora, &QPushButton::clicked, this, [] { RunCalculator(); });
  connect(Bt_FichaPers, &QPushButton::clicked, this, &FrmFichaSueldo::FichaPersonal);
  // Each button opens one of the employee's monthly windows by name; the title goes into
  // OpenDetalleMes's messages.
  const std::pair<CommandButton*, std::pair<const char*, const char*>> detalles[] = {
      {Bt_Isapre, {"FrmIsapreEmpl", "Isapre"}},
      {Bt_Anticipos, {"FrmAnticipo", "Anticipos"}},
      {Bt_Prestamos, {"FrmPrestamo", "Préstamos"}},
      {Bt_Bonos[0], {"FrmBonos", "Bonos"}},
      {Bt_Bonos[1], {"FrmBonosCentr", "Bonos"}},
      {Bt_CargasRetroactivas, {"FrmCargasRetroactivas", "Cargas Retroactivas"}},
      {Bt_Descuentos, {"FrmDescuentos", "Descuentos"}},
      {Bt_CredCCAF, {"FrmCredCajaComp", "Créditos CCAF"}},
      {Bt_AfiliadoVoluntario, {"FrmPorcAfilVoluntario", "Afiliado Voluntario"}},
      {Bt_APVC, {"FrmPorcAPVC", "APVC"}},
      {BT_APVI, {"FrmPorcAPVI", "APVI"}},
      {Bt_AhorroVoluntario, {"FrmPorcCuenta2", "Ahorro Voluntario"}},
      {Bt_DiasLibres, {"FrmDiasLibres", "Días libres"}},
      {Bt_Licencias, {"FrmLicencias", "Licencias"}},
      {Bt_HrsDomingo, {"FrmDomingo", "Horas en Domingo"}},
      {Bt_MovPers, {"FrmMovPersonal", "Mov. de Personal"}},
  };
  for (const auto& [b, d] : detalles) {
    const QString ventana = QString::fromLatin1(d.first), titulo = U(d.second);
    connect(b, &QPushButton::clicked, this, [this, ventana, titulo] { OpenDetalleMes(ventana, titulo); });
  }

  // Selectors.
  for (ComboBox* cb : {cb_Ano, cb_Mes, cb_Empleado})
    connect(cb, &ComboBox::Click, this, [this] { ActivarFicha(false); });
  // The cost-centre filter refills the employee list only when the window is not bound to one
  // employee.
  connect(Cb_CCosto, &ComboBox::Click, this, [this] {
    if (mIdEmpl < 1) LlenaEmpleados();
  });
  for (ComboBox* cb : {Cb_CCostoEmpl, cb_Sucursal, Cb_TipoSueldo, Cb_TramoAsigFam, Cb_Zona, Cb_PTPesado})
    connect(cb, &ComboBox::Click, this, [this] { SetModificado(true); });
  connect(Ch_CCAF, &CheckBox::Click, this, [this] { SetModificado(true); });
  connect(ck_AdicAfp, &CheckBox::Click, this, [this] {
    // The notices answer user clicks only, not the boxes set while loading.
    if (!mCargando && ck_AdicAfp->Value() == 1)
      MsgAviso(U("Verifique si el trabajador(a) cumple con lo necesario para usar esta opción, por ejemplo, si hizo "
                 "el tercer retiro de la AFP."),
               MsgStyle::Information);
  });
  connect(ck_SegCovid, &CheckBox::Click, this, [this] {
    // Counts the Covid notices and stays silent after the third.
    if (!mCargando && ck_SegCovid->Value() == 1 && mAvisosCovid < 3) {
      MsgAviso(U("Si ya compró este seguro directamente con una compañía de seguros no debería marcarlo ya que lo "
                 "pagará nuevamente."),
               MsgStyle::Information);
      ++mAvisosCovid;
    }
  });

  // Text boxes: key filters, entering, leaving, changes.
  auto plano = [this](TextBox* t) { connect(t, &TextBox::GotFocus, this, [t] { TxtFmtNum(t); }); };
  auto marca = [this](TextBox* t) { connect(t, &TextBox::Change, this, [this] { SetModificado(true); }); };
  auto monto = [this, plano](TextBox* t) {
    t->SetKeyFilter(KeyFiltEntero);
    plano(t);
    connect(t, &TextBox::LostFocus, this, [this, t] { FmtMontoChg(t, 0); });
  };
  for (TextBox* t : {Tx_ImpSegCes, Tx_ImponSIS, Tx_Bono, Tx_Colacion, Tx_Movilizacion, Tx_MayorRet, Tx_AsigFam,
                     Tx_OtrasHorasExtra, Tx_Comision})
    monto(t);
  // Commission is also marked on every keystroke, not only on leaving.
  marca(Tx_Comision);
  // Negative whole numbers are allowed so that -1, the automatic bonus, can be typed.
  Tx_Gratificacion->SetKeyFilter(KeyFiltEnteroNeg);
  plano(Tx_Gratificacion);
  connect(Tx_Gratificacion, &TextBox::LostFocus, this, [this] { FmtMontoChg(Tx_Gratificacion, 0); });
  // The base salary accepts decimals for UF amounts. On leaving it gets 2 decimals for type 1
  // below 3000 or type 2 below 100: type 1 with 35.5 keeps 2 decimals, 500000 gets none.
  Tx_SueldoBase->SetKeyFilter(KeyFiltDecimal);
  plano(Tx_SueldoBase);
  connect(Tx_SueldoBase, &TextBox::LostFocus, this, [this] {
    const long tipo = DatoSel(Cb_TipoSueldo, -1);
    const double v = TxtToDbl(Tx_SueldoBase->Text());
    const bool uf = (tipo == 1 && v < 3000) || (tipo == 2 && v < 100);
    FmtMontoChg(Tx_SueldoBase, uf ? 2 : 0);
  });
  tx_RebBImptoEx->SetKeyFilter(KeyFiltEntero);
  plano(tx_RebBImptoEx);
  connect(tx_RebBImptoEx, &TextBox::LostFocus, this, &FrmFichaSueldo::RebImptoPerdido);

  // ':' passes through so h:mm can be typed; every other key goes through the decimal filter.
  auto horas = [](int& k) {
    if (k != ':') KeyFiltDecimalPos(k);
  };
  for (TextBox* t : {Tx_HorasExtra50, Tx_HorasExtra100, Tx_nOtrasHorasExtra}) {
    t->keys.onKeyPress = horas;
    marca(t);
    // -2 selects the blank-on-zero format for the other overtime hours; the other two get 2
    // decimals.
    const int dec = t == Tx_nOtrasHorasExtra ? -2 : 2;
    connect(t, &TextBox::LostFocus, this, [t, dec] {
      const double v = TxtToDbl(HoraTxtADecimal(t->Text()));
      t->SetText(dec < 0 ? FmtMontoOpt(v, 2) : FmtMontoMes(v, dec));
    });
  }
  Tx_MinAtraso->SetKeyFilter(KeyFiltHora);
  marca(Tx_MinAtraso);
  // On leaving, the text is turned into minutes, so h:mm is accepted.
  connect(Tx_MinAtraso, &TextBox::LostFocus, this, [this] { Tx_MinAtraso->SetText(HoraTxtAMinutos(Tx_MinAtraso->Text())); });
  for (TextBox* t : {Tx_DiasSem, Tx_DiasMes, Tx_HorasSem, Tx_DiasLicEmp, Tx_NCargasFam, Tx_NCargasMat, Tx_NCargasInv}) {
    t->SetKeyFilter(KeyFiltEntero);
    marca(t);
  }
  // Out-of-range days are blanked and shown in yellow. The limits are 0 to 7 days a week, 0 to 30
  // monthly days, and 0 to the month's days for license days.
  connect(Tx_DiasSem, &TextBox::LostFocus, this, [this] { ChkRangoDias(Tx_DiasSem, 7); });
  connect(Tx_DiasMes, &TextBox::LostFocus, this, [this] { ChkRangoDias(Tx_DiasMes, 30); });
  connect(Tx_DiasLicEmp, &TextBox::LostFocus, this, [this] { ChkRangoDias(Tx_DiasLicEmp, mDiasMes); });
  Tx_DiasNoTrab->SetKeyFilter(KeyFiltDecimalPos);
  // From 201806 each key press warns that the days not worked belong in the Días no trabajados
  // menu; Buscar also locks the box for those months.
  Tx_DiasNoTrab->keys.onKeyPress = [this](int&) {
    if (mAnoMes >= 201806)
      MsgAviso(U("Debe ingresar este valor en el menú Empleados > Días no Trabajados."), MsgStyle::Information);
  };
  marca(Tx_DiasNoTrab);
  connect(Tx_DiasNoTrab, &TextBox::LostFocus, this, &FrmFichaSueldo::DiasNoTrabPerdido);
}

long FrmFichaSueldo::AnoMesSel() const {
  // Year 2024 and month 3 give 202403; -1 when either list has no current item.
  const long a = LstCurItemDataDef(cb_Ano, -1), m = LstCurItemDataDef(cb_Mes, -1);
  if (a < 0 || m < 0) return -1;
  return a * 100 + m;
}

long FrmFichaSueldo::IdEmplSel() const {
  bool ok = false;
  // -1 when the current item's data does not read as a number.
  const long id = mCbEmpl->ItemData().toLong(&ok);
  return ok ? id : -1;
}

// Returns 1 after Aceptar, 2 after Cancelar, and 0 when neither ran, because Prepara resets the
// result.
int FrmFichaSueldo::FEdit(long idEmpl) {
  Prepara(idEmpl);
  exec();
  return mResultado;
}

void FrmFichaSueldo::Prepara(long idEmpl) {
  mIdEmpl = idEmpl;
  mResultado = 0;
  mCargando = true;
  // 1. Caption with the company.
  setWindowTitle(QStringLiteral("Ficha Mensual Empleado - ") + FmtNombrePropio(gEmprRazonSoc));
  // 2. The buttons of the way the window was opened.
  if (mIdEmpl != 0) {
    bt_Save->setVisible(false);
    bt_Cerrar->SetCaption(QStringLiteral("Cancelar"));
    bt_Ok->setVisible(true);
  } else {
    bt_Ok->setVisible(false);
    bt_Cerrar->SetCaption(QStringLiteral("Cerrar"));
    bt_Save->setVisible(true);
  }
  // 3. The bonus and its LRE class follow the payslip layout.
  if (gEmprOpciones.PrtLiq != 0) {
    TxtSetLocked(Tx_Bono, true);
    la_cb_LreBono->setVisible(false);
    cb_LreBono->setVisible(false);
  } else {
    cb_LreBono->Clear();
    LstAddItem(cb_LreBono, QString(), 0);
    for (const LreCodigo& e : LreHaberes)
      if (e.Codigo / 100 == 21) LstAddItem(cb_LreBono, e.Texto, e.Codigo);
  }
  // 4. The employee list (tied to one employee: that one alone).
  mCbEmpl->SetControl(cb_Empleado);
  // 5. Lists of the row.
  mCbTramo->SetControl(Cb_TramoAsigFam);
  mCbTramo->AddItem(QStringLiteral(" "), QStringLiteral("0"));
  // Tramo A to D carry data 1 to 4; the blank item carries 0.
  for (int i = 1; i <= 4; ++i) mCbTramo->AddItem(QStringLiteral("Tramo ") + QChar('A' + i - 1), QString::number(i));
  mCbZona->SetControl(Cb_Zona);
  // "(no aplica)" is stored as -1 and the blank item as 0.
  mCbZona->AddItem(QStringLiteral("(no aplica)"), QStringLiteral("-1"));
  mCbZona->AddItem(QString(), QStringLiteral("0"), QString(), QString(), true);
  {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Zona, idZona FROM Zonas ORDER BY Zona"));
    for (; rs && !rs->Eof(); rs->MoveNext())
      mCbZona->AddItem(FmtNombrePropio(FldVal(rs, 0).toString()), QString::number(FldVal(rs, 1).toLongLong()));
    CloseRs(rs);
  }
  Cb_CCostoEmpl->Clear();
  FillCbCCostoUsuario(Cb_CCostoEmpl, false);
  // No cost centre is picked until a row is loaded.
  Cb_CCostoEmpl->SetListIndex(-1);
  cb_Sucursal->Clear();
  FillCbSucursal(cb_Sucursal, false);
  Cb_PTPesado->Clear();
  LstAddItem(Cb_PTPesado, QString(), 0, true);
  LstAddItem(Cb_PTPesado, QStringLiteral(" 2%"), 2);
  LstAddItem(Cb_PTPesado, QStringLiteral(" 4%"), 4);
  // 6. Month and year.
  const QDate hoy = QDate::currentDate();
  cb_Mes->Clear();
  FillCbMesTrabajo(cb_Mes);
  cb_Ano->Clear();
  // The year list starts from the working month's year, or from the current year when there is no
  // working month.
  FillCbAnoEmpr(cb_Ano, static_cast<int16_t>(gAnoMesActual > 0 ? gAnoMesActual / 100 : hoy.year()), 0);
  // 7. The cost-centre filter (the list of any employee follows it).
  Cb_CCosto->Clear();
  // LlenaEmpleados reads the filter's selection, so the filter is filled first. A bound window
  // fills the employee alone and leaves the filter empty and disabled.
  if (mIdEmpl < 1) {
    FillCbCCostoUsuario(Cb_CCosto, true);
    LlenaEmpleados();
  } else {
    LlenaEmpleados();
    Cb_CCosto->setEnabled(false);
  }
  // 8. Salary type.
  Cb_TipoSueldo->Clear();
  LstAddItem(Cb_TipoSueldo, TxtTipoSueldo[1], 1);
  LstAddItem(Cb_TipoSueldo, TxtTipoSueldo[2], 2);
  Cb_TipoSueldo->SetListIndex(0);
  // 9. The note.
  Tx_Nota->SetText(
      U("Para calcular automáticamente la gratificación, usando el IMM, ingrese un -1 en Gratificación. Si en Sueldo "
        "Base mensual se ingresa un -1 se usa el IMM. Si en Sueldo Base mensual se ingresa un -2 se usa el tope AFP.") +
      U(" Si se deja en blanco el campo \"Imponible Seg. Ces.\" o el campo \"Impon. SIS\" el sistema determina el "
        "imponible correspondiente para calcular el Seguro de Cesantía del empleador.") +
      QStringLiteral(" Si el Sueldo Base es menor que 3000 mensual o 100 diario, se entiende que es un monto en UF."));
  TxtSetLocked(Tx_Nota, true);
  // Cleared before SetModificado and ActivarFicha, so the Covid and AFP notices are not triggered
  // by the setup.
  mCargando = false;
  // 10. Inactive, waiting for the search.
  SetModificado(false);
  ActivarFicha(false);
}

void FrmFichaSueldo::LlenaEmpleados() {
  mCbEmpl->Clear();
  const QString empr = QString::number(gIdEmpresa);
  const QString priv = SqlEmplVisibles({.partes = Visible::RolPrivado});
  const QString nombre = SqlNombreEmpl(true, QStringLiteral("Empleados"), false);
  const long mes = AnoMesSel();
  // Each item keeps the employee's ConSegCes as its second value; LoadFichaMes reads it to enable
  // the unemployment-insurance base. unaVez drops repeated employees.
  auto agrega = [this](const QString& sql, bool propio, bool unaVez) {
    QStringList vistos;
    RsPtr rs = OpenRs(gDbConn, sql);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QString id = QString::number(FldVal(rs, QStringLiteral("idEmpl")).toLongLong());
      if (unaVez && vistos.contains(id)) continue;
      vistos << id;
      QString n = FldVal(rs, QStringLiteral("Nombre")).toString().trimmed();
      if (propio) n = FmtNombrePropio(n);
      mCbEmpl->AddItem(n, id, QString::number(FldVal(rs, QStringLiteral("ConSegCes")).toLongLong()));
    }
    CloseRs(rs);
  };
  if (mIdEmpl > 0) {
    // Lists the bound employee only when active and visible to the user, and selects it.
    agrega(QStringLiteral("SELECT ") + nombre + QStringLiteral(", Empleados.idEmpl, Empleados.ConSegCes FROM Empleados "
                                                              "WHERE Empleados.idEmpresa=") +
               empr + QStringLiteral(" AND Activo=1 AND Empleados.idEmpl=") + QString::number(mIdEmpl) + priv +
               QStringLiteral(" ORDER BY Nombre, Empleados.idEmpl"),
           true, false);
    if (mCbEmpl->ListCount() > 0) mCbEmpl->SetListIndex(0);
    return;
  }
  const long cc = LstCurItemDataDef(Cb_CCosto, -1);
  // Without a filter pick, all active employees are listed. A user restricted to cost centres sees
  // only employees with a row of the month in those centres.
  if (cc == -1) {
    QString sql = QStringLiteral("SELECT ") + nombre + QStringLiteral(", Empleados.idEmpl, Empleados.ConSegCes FROM Empleados");
    if (!gFiltroCCostoUsr.trimmed().isEmpty())
      sql += QStringLiteral(" INNER JOIN Sueldos ON Sueldos.idEmpresa=Empleados.idEmpresa AND "
                            "Sueldos.idEmpl=Empleados.idEmpl AND Sueldos.AnoMes=") +
             QString::number(mes) + SqlFiltroCCosto(-1, QStringLiteral("Sueldos"));
    sql += QStringLiteral(" WHERE Empleados.idEmpresa=") + empr + QStringLiteral(" AND Empleados.Activo=1") + priv +
           QStringLiteral(" ORDER BY Nombre, Empleados.Rut");
    agrega(sql, true, false);
  } else {
    // With a cost centre, an employee qualifies through a row in that centre in this month or the
    // month before. Sorting by AnoMes descending puts this month first, and unaVez drops the
    // second row.
    const long previo = AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100));
    agrega(QStringLiteral("SELECT ") + nombre +
               QStringLiteral(", Empleados.idEmpl, Empleados.ConSegCes, s.AnoMes FROM Empleados INNER JOIN Sueldos s "
                              "ON s.idEmpresa=Empleados.idEmpresa AND s.idEmpl=Empleados.idEmpl WHERE "
                              "Empleados.idEmpresa=") +
               empr + QStringLiteral(" AND Empleados.Activo=1 AND s.AnoMes IN (") + QString::number(mes) +
               QStringLiteral(", ") + QString::number(previo) + QStringLiteral(")") +
               SqlFiltroCCosto(cc, QStringLiteral("s")) + priv +
               QStringLiteral(" ORDER BY Nombre, Empleados.idEmpl, s.AnoMes DESC"),
           false, true);
  }
  // In the list modes no employee is preselected.
  mCbEmpl->SetListIndex(-1);
}

void FrmFichaSueldo::Buscar() {
  // 1. An employee first.
  if (IdEmplSel() <= 0) {
    MsgAviso(kSinTrabajador, MsgStyle::Exclamation);
    return;
  }
  // 2-4. The month, its length and whether this user may change it.
  mAnoMes = AnoMesSel();
  // A search drops any pending copy replacement.
  mReemplazar = false;
  mIdEmplReempl.clear();
  mIdReempl = 0;
  mDiasMes = DiasDelAnoMes(mAnoMes);
  // mMesLiberado is true when ChkMesCerrado lets the user through although the company's month is
  // closed; the save passes it on to MesCerradoEnGrabacion.
  mMesCerrado = ChkMesCerrado(mAnoMes, true);
  mMesLiberado = !mMesCerrado && MesEstaCerrado(gIdEmpresa, mAnoMes);
  // 5. Load.
  mCargando = true;
  LoadFichaMes(false);
  mCargando = false;
  // 6-8.
  const long mes = mAnoMes;
  ActivarFicha(true);
  mAnoMes = mes;
  // On a closed month the Previred notice counts as given, so it never shows.
  mMsgPreviredDado = mMesCerrado;
  // From 201806 the days not worked come from the Días no trabajados window, so the box is locked.
  if (mAnoMes > 201805) {
    TxtSetLocked(Tx_DiasNoTrab, true);
    Tx_DiasNoTrab->setToolTip(U("Debe ingresar este dato en el menú Empleados > Días no Trabajados."));
  } else {
    Tx_DiasNoTrab->setToolTip(U("Días sin goce de sueldo"));
  }
}

void FrmFichaSueldo::ClearFichaMes() {
  // Gratificación -1 means automatic; 30 monthly days, the legal weekly hours and 5 days are the
  // defaults for a month without a row.
  Tx_Gratificacion->SetText(QStringLiteral("-1"));
  Tx_DiasMes->SetText(QStringLiteral("30"));
  Tx_HorasSem->SetText(QString::number(HorasSemLegal(mAnoMes > 0 ? mAnoMes : gAnoMesActual)));
  Tx_DiasSem->SetText(QStringLiteral("5"));
  for (TextBox* t : {Tx_SueldoBase, Tx_ImpSegCes, Tx_ImponSIS, Tx_Colacion, Tx_Movilizacion, Tx_Bono, Tx_Comision,
                     Tx_MayorRet, Tx_HorasExtra50, Tx_HorasExtra100, Tx_OtrasHorasExtra, Tx_nOtrasHorasExtra,
                     Tx_MinAtraso, tx_RebBImptoEx, Tx_DiasNoTrab, Tx_DiasLicEmp, Tx_AsigFam, Tx_NCargasFam,
                     Tx_NCargasMat, Tx_NCargasInv})
    t->SetText(QString());
  Cb_CCostoEmpl->SetListIndex(-1);
  Cb_TramoAsigFam->SetListIndex(-1);
  for (CheckBox* c : {ck_AdicAfp, ck_SegCovid, ck_Afp_Fcs, ck_Retenc3P}) c->SetValue(0);
  for (TextBox* t : {Tx_DiasMes, Tx_DiasSem, Tx_DiasLicEmp, Tx_DiasNoTrab}) t->SetBackColor(VbColors::WindowBackground);
  mIdSueldos = 0;
  // Without mFila a month without a row inserts from an empty row.
  mFila.reset();
}

void FrmFichaSueldo::LoadFichaMes(bool copia) {
  const long idEmpl = IdEmplSel();
  // 1.
  if (idEmpl <= 0) {
    SetModificado(false);
    return;
  }
  // 2.
  ClearFichaMes();
  // 3. The employee's master data.
  {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT Nacional, FIngreso, FTermino FROM Empleados WHERE idEmpresa=? AND idEmpl=?"),
                            {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(idEmpl)});
    int nacional = 0;
    mFIngreso = mFTermino = 0;
    if (rs && !rs->Eof()) {
      nacional = static_cast<int>(L(rs, "Nacional"));
      mFIngreso = L(rs, "FIngreso");
      mFTermino = L(rs, "FTermino");
    }
    CloseRs(rs);
    // The tax-base rebate is editable only when ExtranjeroNoCotiza accepts the employee's
    // nationality code.
    mEditRebImpto = ExtranjeroNoCotiza(static_cast<int16_t>(nacional));
    TxtSetLocked(tx_RebBImptoEx, !mEditRebImpto);
  }
  // 4. The company's parameters of the month.
  const long m = AnoMesSel();
  // Loads the company's month parameters into gRegAnoMesEmpr; the bonus name and the
  // family-allowance mode below read them.
  LoadAnoMesEmpr(m, gRegAnoMesEmpr);
  // 5. Copy mode reads the month before.
  long r = m;
  const long p = AnoMesPrevio(static_cast<int16_t>(m / 100), static_cast<int16_t>(m % 100));
  double ufP = 0, ufM = 0;
  bool copiaBono = true;
  // A copy reads the UF of both months to move a salary that sat at the AFP cap.
  if (copia) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT AnoMes, ValorUF FROM UF WHERE AnoMes BETWEEN %1 AND %2").arg(p).arg(m));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      if (FldVal(rs, 0).toLongLong() == p) ufP = FldVal(rs, 1).toDouble();
      if (FldVal(rs, 0).toLongLong() == m) ufM = FldVal(rs, 1).toDouble();
    }
    CloseRs(rs);
    if (ufM <= 0)
      MsgAviso(U("¡¡ATENCION!!") + kCrLf + U("No se ha ingresado el valor de la UF para este mes.") + kCrLf +
                   U("Si tiene sueldos iguales al Sueldo Empresarial, no se actualizarán."),
               MsgStyle::Exclamation);
    // When the month's bonus name is set and the month before used a marked entry of TxtBonoMes,
    // the bonus amount is not copied and the month's name is cleared in memory.
    if (!gRegAnoMesEmpr.TxBono.trimmed().isEmpty()) {
      RsPtr rb = OpenRs(gDbConn, QStringLiteral("SELECT TxBono FROM AnoMesEmpr WHERE AnoMes=%1 AND idEmpresa=%2").arg(p).arg(gIdEmpresa));
      const QString prev = rb && !rb->Eof() ? FldVal(rb, 0).toString().trimmed() : QString();
      CloseRs(rb);
      for (size_t i = 1; i < TxtBonoMes.size() && !prev.isEmpty(); ++i)
        if (TxtBonoMes[i].Marca && prev.compare(TxtBonoMes[i].Nombre, Qt::CaseInsensitive) == 0) {
          copiaBono = false;
          gRegAnoMesEmpr.TxBono.clear();
        }
    }
    r = p;
  }
  // 6. Stored payslips of the month.
  mHayLiq = CuentaLiqEmplMes(static_cast<int32_t>(m), static_cast<int16_t>(gIdEmpresa), static_cast<int32_t>(idEmpl)) > 0;
  // 7. The row.
  QString sql = QStringLiteral(
                    "SELECT s.*, Empleados.idAFP AS EidAFP, Empleados.Regimen FROM Sueldos s INNER JOIN Empleados ON "
                    "s.idEmpresa=Empleados.idEmpresa AND s.idEmpl=Empleados.idEmpl WHERE s.AnoMes=%1 AND "
                    "s.idEmpresa=%2 AND s.idEmpl=%3")
                    .arg(r)
                    .arg(gIdEmpresa)
                    .arg(idEmpl);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  if (copia) sql += QStringLiteral(" AND Activo=1");
  bool alTope = false;
  mIdSueldos = 0;
  // A copy keeps what the search read of the month's row it replaces.
  if (mVersion.Tabla().isEmpty())
    mVersion.Define(QStringLiteral("Sueldos"), QStringLiteral("idSueldos"), SueldoMesColumnas(SueldoCols::Todas));
  if (!copia) mVersion.Olvida();
  RsPtr rs = OpenRs(gDbConn, sql);
  if (rs && !rs->Eof()) {
    // A copy leaves mIdSueldos at 0, so the save inserts.
    if (!copia) mIdSueldos = L(rs, "idSueldos");
    if (!copia) mVersion.Lee(mIdSueldos, rs);
    // The row as stored, for what the sheet does not show.
    SueldoMes fila;
    // On a copy this reads the month before, which supplies only the fallback cost centre, branch
    // and zone, because an insert starts from an empty row.
    if (SueldoMesLee(gIdEmpresa, r, idEmpl, fila)) mFila = fila;
    const int tSueldo = static_cast<int>(L(rs, "TSueldo"));
    // Type 0 is read as type 1.
    SelPorDato(Cb_TipoSueldo, tSueldo == 0 ? 1 : tSueldo);
    double base = DFicha(rs, "SueldoBase");
    // A base equal to last month's cap moves to this month's cap. With a cap of 80 UF and a UF of
    // 36000, a base of 2880000 counts as at the cap.
    if (copia && ufP > 0 && ufM > 0) {
      const int16_t reg = static_cast<int16_t>(L(rs, "Regimen"));
      if (base == RedondeaDec(TopeImpAFP(static_cast<int32_t>(p), reg) * ufP, 0)) {
        base = RedondeaDec(TopeImpAFP(static_cast<int32_t>(m), reg) * ufM, 0);
        alTope = true;
      }
    }
    if (mFila) mFila->SueldoBase = base;
    Tx_SueldoBase->SetText(FmtSueldoMoneda(static_cast<int16_t>(tSueldo == 0 ? 1 : tSueldo), base, false));
    // The unemployment-insurance base is open only for insured employees, whose list value is 1;
    // otherwise it is empty.
    const bool conSegCes = mCbEmpl->List2().toInt() == 1;
    Tx_ImpSegCes->setEnabled(conSegCes);
    Tx_ImpSegCes->SetText(conSegCes ? MascaraOptFicha(rs, "ImpSegCes", 0) : QString());
    Tx_ImponSIS->SetText(MascaraOptFicha(rs, "ImpSIS", 0));
    Tx_Gratificacion->SetText(MascaraFicha(rs, "Gratific", 0));
    Tx_Colacion->SetText(MascaraFicha(rs, "Colac", 0));
    Tx_Movilizacion->SetText(MascaraFicha(rs, "Moviliz", 0));
    Tx_Comision->SetText(MascaraFicha(rs, "Comision", 0));
    Tx_MayorRet->SetText(MascaraFicha(rs, "MayorRet", 0));
    Tx_Bono->SetText(copiaBono ? MascaraFicha(rs, "Bono", 0) : QString());
    Tx_HorasSem->SetText(FmtMontoMes(DFicha(rs, "HorasSem"), 1));
    Tx_DiasSem->SetText(StrNumPunto(DFicha(rs, "DiasSemana")));
    Tx_DiasMes->SetText(StrNumPunto(DFicha(rs, "DiasMensuales")));
    Tx_DiasLicEmp->SetText(StrNumPunto(DFicha(rs, "DiasLicenc")));
    // A copy leaves out what belongs to one month: days not worked, lateness and overtime.
    if (!copia) {
      Tx_DiasNoTrab->SetText(StrNumPunto(DFicha(rs, "DiasNoTrab")));
      Tx_MinAtraso->SetText(StrNumPunto(DFicha(rs, "MinAtrasos")));
      Tx_HorasExtra50->SetText(FmtMontoMes(DFicha(rs, "HorasExt"), 2));
      Tx_HorasExtra100->SetText(FmtMontoMes(DFicha(rs, "HorasExt100"), 2));
      Tx_OtrasHorasExtra->SetText(FmtMontoMes(DFicha(rs, "OtrasHrsExt"), 0));
      Tx_nOtrasHorasExtra->SetText(FmtMontoOpt(DFicha(rs, "nOtrasHrsExt"), 2));
    }
    SelPorDato(Cb_CCostoEmpl, L(rs, "idCCosto"));
    SelPorDato(cb_Sucursal, L(rs, "idSucursal"));
    mCbZona->SetListIndex(mCbZona->FindItem(QString::number(L(rs, "idZona")), 1));
    // In bracket mode the amount is blank and the bracket and counts are shown; otherwise the
    // amount is shown with no bracket.
    if (gRegAnoMesEmpr.AsigFamPorTramo) {
      Tx_AsigFam->SetText(QString());
      mCbTramo->SetListIndex(mCbTramo->FindItem(QString::number(L(rs, "TramoAsigFam")), 1));
      Tx_NCargasFam->SetText(StrNumPunto(DFicha(rs, "NCargasFam")));
      Tx_NCargasMat->SetText(StrNumPunto(DFicha(rs, "NCargasMat")));
      Tx_NCargasInv->SetText(StrNumPunto(DFicha(rs, "NCargasInv")));
    } else {
      Tx_AsigFam->SetText(MascaraFicha(rs, "AsigFamiliar", 0));
      mCbTramo->SetListIndex(-1);
      for (TextBox* t : {Tx_NCargasFam, Tx_NCargasMat, Tx_NCargasInv}) t->SetText(QString());
    }
    tx_RebBImptoEx->SetText(mEditRebImpto ? MascaraOptFicha(rs, "RebBImptoEx", 0) : QString());
    // Stored as a fraction: 0.02 selects the 2% item.
    SelPorDato(Cb_PTPesado, std::lround(100 * DFicha(rs, "PTPesado")));
    // Without an AFP the box is disabled. Before 202106 only the value 1 ticks it; later any
    // positive value does.
    if (L(rs, "EidAFP") <= 0) {
      ck_AdicAfp->setEnabled(false);
    } else if (r < 202106) {
      ck_AdicAfp->SetValue(L(rs, "AdicAfp") == 1 ? 1 : 0);
    } else {
      ck_AdicAfp->SetValue(L(rs, "AdicAfp") > 0 ? 1 : 0);
    }
    if (r >= 202106) {
      ck_SegCovid->SetValue(L(rs, "SegCovid") == 1 ? 1 : 0);
      ck_Afp_Fcs->SetValue(L(rs, "AFP_FCS") == 1 ? 1 : 0);
    }
    if (gEmprOpciones.PrtLiq == 0) SelPorDato(cb_LreBono, L(rs, "CodBonoLRE"));
    // The 3% retention is shown only from 202109.
    ck_Retenc3P->SetValue(L(rs, "Retenc3P") != 0 && r >= 202109 ? 1 : 0);
  } else {
    // A month without a row: the insured state still decides the box.
    const bool conSegCes = mCbEmpl->List2().toInt() == 1;
    Tx_ImpSegCes->setEnabled(conSegCes);
  }
  CloseRs(rs);
  // 9. Working time defaults.
  if (TxtToDbl(Tx_HorasSem->Text()) == 0) Tx_HorasSem->SetText(QString::number(HorasSemLegal(mAnoMes > 0 ? mAnoMes : gAnoMesActual)));
  if (TxtToDbl(Tx_DiasMes->Text()) == 0) Tx_DiasMes->SetText(QStringLiteral("30"));
  if (TxtToDbl(Tx_DiasSem->Text()) == 0) Tx_DiasSem->SetText(QStringLiteral("5"));
  // 10.
  if (copia && alTope) MsgAviso(U("Se actualizó remuneración de sueldo con tope."), MsgStyle::Information);
  // 11. What the load put into the boxes is no change of the user.
  SetModificado(copia);
  ClearDataChanged(this);
}

void FrmFichaSueldo::ActivarFicha(bool activa) {
  // Deactivating zeroes mAnoMes, which ValidaFichaMes and SaveFichaMes treat as "not searched".
  if (!activa) mAnoMes = 0;
  for (Frame* f : Fr_Datos) f->setEnabled(activa);
  // Buscar stays enabled exactly while the sheet is inactive; the other methods use that state to
  // require a search.
  bt_Buscar->setEnabled(!activa);
  Bt_Copy->setEnabled(activa);
  EnableCtrls(activa);
}

void FrmFichaSueldo::EnableCtrls(bool activa) {
  // 1.
  if (cb_Ano->ListIndex() < 0 || cb_Mes->ListIndex() < 0 || mCbEmpl->ListIndex() < 0) return;
  // 2-3.
  const long m = AnoMesSel();
  const bool ver = ChkPrivUsuario(kPrivVer | kPrivIngresa);
  const bool ingresa = ChkPrivUsuario(kPrivIngresa);
  EnableFormCtrls(this, ver);
  // 4.
  bt_Save->setEnabled(ingresa && !mMesCerrado);
  bt_Ok->setEnabled(ingresa && !mMesCerrado);
  // 5.
  ck_Retenc3P->setEnabled(ver && m > 202108);
  // 6.
  bt_Buscar->setEnabled(!activa);
  Bt_Copy->setEnabled(activa && ver);
  // 7.
  for (ComboBox* cb : {cb_Empleado, cb_Ano, cb_Mes, Cb_CCosto}) {
    cb->setEnabled(true);
    cb->SetLocked(false);
  }
  if (mIdEmpl > 0) Cb_CCosto->setEnabled(false);
  // 8.
  bt_Calculadora->setEnabled(true);
  bt_Cerrar->setEnabled(true);
  // 9.
  TxtSetLocked(Tx_Nota, true);
  TxtSetLocked(tx_RebBImptoEx, !mEditRebImpto || !ver);
  if (gEmprOpciones.PrtLiq != 0) TxtSetLocked(Tx_Bono, true);
  // 10.
  for (CheckBox* c : {ck_AdicAfp, ck_SegCovid, ck_Afp_Fcs}) c->setEnabled(ver && m > 202105);
  // 11.
  if (activa) {
    if (gRegAnoMesEmpr.AsigFamPorTramo) {
      TxtSetLocked(Tx_AsigFam, true);
      Cb_TramoAsigFam->setEnabled(ver);
    } else {
      Cb_TramoAsigFam->setEnabled(false);
      for (TextBox* t : {Tx_NCargasFam, Tx_NCargasMat, Tx_NCargasInv}) TxtSetLocked(t, true);
    }
    if (mAnoMes > 201805 || AnoMesSel() > 201805) TxtSetLocked(Tx_DiasNoTrab, true);
  }
}

void FrmFichaSueldo::SetModificado(bool modif) {
  // Locking the selectors while changes are unsaved keeps the searched month and employee fixed
  // until a save or a new search.
  for (ComboBox* cb : {cb_Mes, cb_Ano, cb_Empleado, Cb_CCosto}) cb->SetLocked(modif);
  bt_Save->setEnabled(ChkPrivUsuario(kPrivIngresa) && !mMesCerrado);
  mModificado = modif;
}

void FrmFichaSueldo::ChkRangoDias(TextBox* box, double maximo) {
  const double v = TxtToDbl(box->Text());
  // With a maximum of 7, 7 stays and 8 is blanked and turns yellow.
  if (v >= 0 && v <= maximo) {
    box->SetBackColor(VbColors::WindowBackground);
  } else {
    box->SetBackColor(kAmarilloFueraRango);
    box->SetText(QString());
  }
}

bool FrmFichaSueldo::FmtMontoChg(TextBox* box, int decimales) {
  TxtFmtMonto(box, decimales);
  // Only a value that differs from the loaded one marks the sheet.
  const bool cambio = box->DataChanged();
  if (cambio) SetModificado(true);
  return cambio;
}

void FrmFichaSueldo::DiasNoTrabPerdido() {
  // A locked box is not checked. The Previred notice appears once per search, the first time a
  // positive value is left.
  if (Tx_DiasNoTrab->Locked()) return;
  ChkRangoDias(Tx_DiasNoTrab, mDiasMes);
  if (TxtToDbl(Tx_DiasNoTrab->Text()) > 0 && !mMsgPreviredDado) {
    MsgAviso(U("Si usa Previred para declarar, usted debe agregar en forma manual el movimiento para estos días. Si "
               "es el caso, le sugerimos usar el menú Empleados >> Días no trabajados."),
             MsgStyle::Information);
    mMsgPreviredDado = true;
  }
}

void FrmFichaSueldo::RebImptoPerdido() {
  if (!mEditRebImpto) return;
  const double v = TxtToDbl(tx_RebBImptoEx->Text());
  const bool cambio = FmtMontoChg(tx_RebBImptoEx, 0);
  // The cap is the AFP cap in UF times the month's UF, rounded. It applies only when above 100,
  // which means a UF value exists, and only to a changed value. With 80 UF at 36000, 3000000
  // becomes 2880000.
  const double topeUf = TopeImpAFP(static_cast<int32_t>(mAnoMes), 0);
  const double tope = std::round(topeUf * ValorUFMes(static_cast<int32_t>(mAnoMes), 0));
  if (v > tope && tope > 100 && cambio) {
    tx_RebBImptoEx->SetText(FmtMontoOpt(tope, 0));
    QString uf = QString::number(topeUf, 'f', 2);
    // The UF count is shown with the user's decimal separator.
    uf.replace(QLatin1Char('.'), SepDecimalActual());
    MsgAviso(QStringLiteral("El tope a rebajar son ") + uf + QStringLiteral(" UF."), MsgStyle::Exclamation);
  }
}

bool FrmFichaSueldo::ValidaFichaMes() {
  // Hard failures return false and focus the box. Too many weekly hours or days only warn and
  // focus, and validation goes on.
  auto rechaza = [](const QString& msg, QWidget* foco) {
    MsgAviso(msg, MsgStyle::Exclamation);
    if (foco) foco->setFocus();
    return false;
  };
  // 1-2.
  if (IdEmplSel() <= 0) return rechaza(kSinTrabajador, nullptr);
  // mAnoMes below 1000 means no search happened since the last selection change.
  if (bt_Buscar->isEnabled() || mAnoMes < 1000)
    return rechaza(U("Debe presionar el botón Buscar para ingresar los datos del sueldo del empleado."), nullptr);
  // 3. A salary read as UF is pointed out.
  FmtSueldoMoneda(static_cast<int16_t>(DatoSel(Cb_TipoSueldo, -1)), TxtToDbl(Tx_SueldoBase->Text()), true);
  // 4.
  if (TxtToDbl(Tx_Gratificacion->Text()) < -1) return rechaza(U("Valor de gratificación inválido."), Tx_Gratificacion);
  // 5-6.
  const double diasMes = TxtToDbl(Tx_DiasMes->Text());
  if (diasMes <= 0)
    return rechaza(U("Debe ingresar la cantidad de días mensuales, según contrato, que se consideran para el cálculo "
                     "de la remuneración del empelado.") +
                       kCrLf + U("El mes completo corresponde a 30 días."),
                   Tx_DiasMes);
  if (diasMes > 30) return rechaza(U("La cantidad de días mensuales supera a los 30 días."), Tx_DiasMes);
  // 7-8.
  const double horasSem = TxtToDbl(Tx_HorasSem->Text());
  if (horasSem == 0)
    return rechaza(U("Debe ingresar la cantidad de horas semanales, según contrato, que se consideran para el cálculo "
                     "de la remuneración del empleado."),
                   Tx_HorasSem);
  if (horasSem > 45) {
    MsgAviso(QStringLiteral("Advertencia") + kCrLf + QStringLiteral("La cantidad de horas semanales supera las 45 horas."),
             MsgStyle::Exclamation);
    Tx_HorasSem->setFocus();
  }
  // 9-10.
  const double diasSem = TxtToDbl(Tx_DiasSem->Text());
  // Zero weekly days asks: Yes returns to the box, No goes on.
  if (diasSem == 0) {
    if (MsgAviso(U("Si desea realizar el cálculo de semana corrida, debe ingresar la cantidad de días semanales.") +
                     kCrLf + kCrLf + U("¿Desea hacerlo antes de continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes) {
      Tx_DiasSem->setFocus();
      return false;
    }
  }
  if (diasSem > 7) {
    MsgAviso(U("La cantidad de días semanales es mayor que siete."), MsgStyle::Exclamation);
    Tx_DiasSem->setFocus();
  }
  // 11.
  if (TxtToDbl(Tx_HorasExtra50->Text()) + TxtToDbl(Tx_HorasExtra100->Text()) > 12 * diasMes)
    return rechaza(U("La cantidad de horas extra supera las horas del mes."), Tx_HorasExtra50);
  // 12.
  if (NumInicial(Tx_DiasNoTrab->Text()) > NumInicial(Tx_DiasMes->Text())) {
    if (MsgAviso(U("La cantidad de días no trabajados supera la cantidad de días mensuales.") + kCrLf +
                     U("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Exclamation) != MsgResult::Yes) {
      Tx_DiasNoTrab->setFocus();
      return false;
    }
  }
  // 13.
  if (gRegAnoMesEmpr.AsigFamPorTramo) {
    const double fam = TxtToDbl(Tx_NCargasFam->Text()), mat = TxtToDbl(Tx_NCargasMat->Text()),
                 inv = TxtToDbl(Tx_NCargasInv->Text());
    if (mCbTramo->ItemData().toLong() <= 0 && fam + mat + inv > 0)
      return rechaza(U("Falta seleccionar el tramo de asignación familiar."), Cb_TramoAsigFam);
    if (mat > 1) return rechaza(U("El número de cargas maternales no puede ser mayor que 1."), Tx_NCargasMat);
    if (inv > 1) return rechaza(U("El número de cargas inválidas no puede ser mayor que 1."), Tx_NCargasInv);
  }
  // 14.
  if (mAnoMes >= 202106 && ck_SegCovid->Value() == 1)
    ChkSegCovid12Meses(static_cast<int32_t>(IdEmplSel()), static_cast<int32_t>(mAnoMes),
                       static_cast<int32_t>(mFIngreso), cb_Empleado->currentText(), true);
  return true;
}

SueldoMes FrmFichaSueldo::FilaDesdeControles() const {
  const long mes = AnoMesSel();
  // An update keeps the columns the sheet does not show; an insert starts
  // from an empty row.
  SueldoMes s = mIdSueldos != 0 && mFila ? *mFila : SueldoMes();
  // The row's identity always comes from the selection and the search, never from mFila.
  s.idSueldos = mIdSueldos;
  s.idEmpresa = gIdEmpresa;
  s.AnoMes = mes;
  s.idEmpl = IdEmplSel();
  s.TSueldo = static_cast<int>(DatoSel(Cb_TipoSueldo, -1));
  s.SueldoBase = TxtToDbl(Tx_SueldoBase->Text());
  s.ImpSegCes = OpcionalFicha(Tx_ImpSegCes);
  s.Bono = OpcionalFicha(Tx_Bono);
  s.Comision = OpcionalFicha(Tx_Comision);
  s.Gratific = OpcionalFicha(Tx_Gratificacion);
  s.Colac = OpcionalFicha(Tx_Colacion);
  s.Moviliz = OpcionalFicha(Tx_Movilizacion);
  s.ImpSIS = OpcionalFicha(Tx_ImponSIS);
  s.MayorRet = OpcionalFicha(Tx_MayorRet);
  // Days not worked keep one decimal.
  s.DiasNoTrab = RedondeaDec(TxtToDbl(Tx_DiasNoTrab->Text()), 1);
  s.AsigFamiliar = OpcionalFicha(Tx_AsigFam);
  s.HorasSem = TxtToDbl(Tx_HorasSem->Text());
  s.DiasSemana = TxtToDbl(Tx_DiasSem->Text());
  s.HorasExt = TxtToDbl(Tx_HorasExtra50->Text());
  s.HorasExt100 = TxtToDbl(Tx_HorasExtra100->Text());
  s.OtrasHrsExt = std::lround(TxtToDbl(Tx_OtrasHorasExtra->Text()));
  s.MinAtrasos = std::lround(TxtToDbl(Tx_MinAtraso->Text()));
  s.DiasLicenc = static_cast<long>(NumInicial(Tx_DiasLicEmp->Text()));
  // A stored cost centre, branch or zone that the lists do not offer is
  // kept while the user picks nothing else.
  s.idCCosto = Cb_CCostoEmpl->ListIndex() < 0 && mFila ? mFila->idCCosto : DatoSel(Cb_CCostoEmpl, -1);
  s.NCargasFam = static_cast<int>(NumInicial(Tx_NCargasFam->Text()));
  s.NCargasMat = static_cast<int>(NumInicial(Tx_NCargasMat->Text()));
  s.NCargasInv = static_cast<int>(NumInicial(Tx_NCargasInv->Text()));
  const long tramo = mCbTramo->ItemData().toLong();
  // A negative bracket value is stored as 0.
  s.TramoAsigFam = tramo < 0 ? 0 : static_cast<int>(tramo);
  s.idZona = mCbZona->ListIndex() < 0 && mFila ? mFila->idZona : mCbZona->ItemData().toInt();
  s.DiasMensuales = static_cast<int>(NumInicial(Tx_DiasMes->Text()));
  // The 4% item stores 0.04.
  s.PTPesado = DatoSel(Cb_PTPesado, 0) / 100.0;
  s.idSucursal = cb_Sucursal->ListIndex() < 0 && mFila ? mFila->idSucursal : DatoSel(cb_Sucursal, -1);
  s.nOtrasHrsExt = TxtToDbl(Tx_nOtrasHorasExtra->Text());
  s.RebBImptoEx = std::lround(TxtToDbl(tx_RebBImptoEx->Text()));
  s.AdicAfp = ck_AdicAfp->Value() == 1 ? 1 : 0;
  s.SegCovid = ck_SegCovid->Value() == 1 ? 1 : 0;
  s.AFP_FCS = ck_Afp_Fcs->Value() == 1 ? 1 : 0;
  s.CodBonoLRE = static_cast<int>(DatoSel(cb_LreBono, -1));
  s.Retenc3P = ck_Retenc3P->Value() == 1 ? 1 : 0;
  return s;
}

bool FrmFichaSueldo::SaveFichaMes() {
  const long idEmpl = IdEmplSel();
  const long mes = AnoMesSel();
  // 1.
  if (idEmpl < 1 || mes < 200001) return false;
  // Rights and the month are checked here, not only by the buttons.
  if (!ChkPrivUsuario(kPrivIngresa)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // A closed month, or a selection changed since the search, saves nothing and shows no message.
  if (mMesCerrado || mes != mAnoMes) return false;
  // 2.
  const long dia1 = DateToDayNum(QDate(static_cast<int>(mes / 100), static_cast<int>(mes % 100), 1));
  SueldoMes s = FilaDesdeControles();
  const QString empr = QString::number(gIdEmpresa);
  bool ok = gDbConn->BeginTrans();
  // The loaded row is rewritten or deleted only while it holds what the
  // search read (another workstation may have changed it since).
  QString causa;
  // The month first, where a close can no longer slip in: another
  // workstation may have closed it since the search.
  bool cerrado = false;
  // Returns true to refuse. cerrado tells a close by another workstation apart from a database
  // error, whose text becomes the cause.
  if (ok && MesCerradoEnGrabacion(gIdEmpresa, mes, mMesLiberado, &cerrado)) {
    ok = false;
    causa = cerrado ? MsgSueldoMesCerrado() : gDbErrDesc.trimmed();
  }
  // Builds a callback for a row id that runs the statement through mVersion. The callback fails,
  // with the cause set, when the stored row no longer holds what was read.
  const auto comparada = [&](long id) {
    return [&, id](const QString& q, const QVariantList& v) {
      causa = mVersion.Ejecuta(id, q, v);
      return causa.isEmpty();
    };
  };
  // 3. The row that a copy of the previous month replaces (a row the search
  // did not show stays: the insert below then refuses the save).
  const bool reemplaza = ok && mReemplazar && !mIdEmplReempl.isEmpty();
  if (reemplaza && mIdReempl > 0)
    ok = SueldoMesBorraEmpl(gIdEmpresa, mes, mIdEmplReempl.toLong(), comparada(mIdReempl));
  if (ok && s.idSueldos != 0) {
    // 4. Update; a terminated employee gets the month's movement 12 (an
    // identical one is reused, so saving again adds none).
    ok = SueldoMesActualiza(s, SueldoCols::Todas, comparada(s.idSueldos));
    // Only a termination date later than 1000 and before the month's first day adds movement 12.
    if (ok && mFTermino > 1000 && mFTermino < dia1) ok = AddMovPersonal(idEmpl, 12, dia1, dia1) > 0;
  } else if (ok) {
    // 5. Insert (no movement): refused when another workstation stored the
    // employee's month meanwhile.
    s.SueldoUF = 0;
    ok = SueldoMesGrabaFila(QStringLiteral("I"), s);
    if (ok)
      mVersion.Relee(s.idSueldos);
    else
      causa = gDbErrDesc.trimmed();
  }
  // 6. The month's stored payslip is stale.
  ok = ok && BorraLiqPorCambio(windowTitle(), gIdEmpresa, idEmpl, mes, cb_Empleado->currentText(), true, true, false);
  if (ok) ok = gDbConn->CommitTrans();
  mVersion.Confirma(ok);
  if (!ok) {
    // The transaction may already be closed after a failed begin or commit, so it is rolled back
    // only while open.
    if (gDbConn->InTrans()) gDbConn->RollbackTrans();
    BorraLiqDescartarAvisos();
    // Closed since the search: the guard as a search of a closed month gives
    // it, its question asked with no transaction open. Yes saves; No, or a
    // user without the right, leaves the sheet as on a closed month, what
    // was typed still shown.
    if (cerrado && !mMesLiberado) {
      // The retry runs with mMesLiberado set, so this branch cannot repeat.
      if (!ChkMesCerradoAlGrabar(mes, windowTitle())) {
        mMesLiberado = true;
        return SaveFichaMes();
      }
      mMesCerrado = true;
      bt_Save->setEnabled(false);
      bt_Ok->setEnabled(false);
    }
    MsgAviso(U("No se pudo grabar la ficha mensual, no se guardó ningún cambio.") +
                 (causa.isEmpty() ? QString() : kCrLf + causa),
             MsgStyle::Critical);
    return false;
  }
  mIdSueldos = s.idSueldos;
  // The saved row becomes the base for the next update.
  mFila = s;
  if (reemplaza) {
    mReemplazar = false;
    mIdEmplReempl.clear();
    mIdReempl = 0;
  }
  BorraLiqMostrarAvisos();
  mHayLiq = false;
  // 7. The employee's days of the month.
  QString sql = QStringLiteral(
                    "SELECT Sum(DiasMensuales) as nDias FROM Sueldos INNER JOIN Empleados ON "
                    "Sueldos.idEmpresa=Empleados.idEmpresa And Sueldos.idEmpl=Empleados.idEmpl WHERE AnoMes=%1 AND "
                    "Sueldos.idEmpresa=%2 AND Activo=1 AND Empleados.IdEmpl=%3")
                    .arg(mes)
                    .arg(empr)
                    .arg(idEmpl);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  RsPtr rs = OpenRs(gDbConn, sql);
  const double dias = rs && !rs->Eof() ? FldVal(rs, 0).toDouble() : 0;
  CloseRs(rs);
  // Over 30 days warns and returns before the state is cleared, so the sheet stays marked as
  // changed.
  if (dias > 30) {
    MsgAviso(U("La cantidad de días mensuales de este empleado supera los 30 días."), MsgStyle::Exclamation);
    return true;
  }
  // 8.
  SetModificado(false);
  ClearDataChanged(this);
  return true;
}

void FrmFichaSueldo::Aceptar() {
  // 1-2.
  if (mMesCerrado) return;
  if (!ValidaFichaMes()) return;
  // 3. A change that no handler marked.
  if (!mModificado) {
    for (QWidget* w : findChildren<QWidget*>()) {
      if (!(qobject_cast<CheckBox*>(w) || qobject_cast<ComboBox*>(w) || AsTextCtl(w))) continue;
      if (CtlTag(w) == QLatin1String("-") || !CtlDataChanged(w)) continue;
      mModificado = true;
      break;
    }
  }
  // 4. Save, asking first when the month has a computed payslip.
  if (mModificado) {
    // Asks when the month has stored payslips; the default answer is No.
    if (mHayLiq &&
        MsgAviso(QStringLiteral("Al Aceptar se eliminará el la información del Libro de Remuneraciones de") + kCrLf +
                     cb_Empleado->currentText() + QStringLiteral(" para ") + cb_Mes->currentText() +
                     QStringLiteral(" ") + cb_Ano->currentText() + QStringLiteral(". Luego deberá volver") + kCrLf +
                     U("a realizar el cálculo.") + kCrLf + kCrLf + U("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
    // A save that did not reach the database keeps the window open.
    if (!SaveFichaMes()) return;
  }
  // 5.
  cerrar(1);
}

void FrmFichaSueldo::Grabar() {
  if (mMesCerrado) return;
  // Keeps the window open; callers read mModificado and mIdSueldos to learn the outcome.
  if (!ValidaFichaMes()) return;
  SaveFichaMes();
}

void FrmFichaSueldo::Cerrar() { cerrar(2); }

void FrmFichaSueldo::cerrar(int resultado) {
  mResultado = resultado;
  // A dialog that is not shown only records the result.
  if (isVisible())
    done(resultado);
  else
    setResult(resultado);
}

void FrmFichaSueldo::CopiarMesAnterior() {
  // 1-2.
  if (bt_Buscar->isEnabled()) {
    MsgAviso(U("Debe presionar el botón Buscar antes de ingresar a la ficha personal del empleado."),
             MsgStyle::Exclamation);
    return;
  }
  if (mMesCerrado) {
    MsgAviso(U("No puede copiar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha "
               "creado período."),
             MsgStyle::Exclamation);
    return;
  }
  if (!ChkPrivUsuario(kPrivIngresa)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  // 3-4. The previous month must have the employee's row.
  const long mes = AnoMesSel(), idEmpl = IdEmplSel();
  const long previo = AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100));
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Count(*) as n FROM Sueldos INNER JOIN Empleados ON "
                                            "Sueldos.idEmpresa=Empleados.idEmpresa And Sueldos.idEmpl=Empleados.idEmpl "
                                            "WHERE AnoMes=%1 AND Sueldos.idEmpresa=%2 AND Activo=1 AND "
                                            "Empleados.IdEmpl=%3")
                                 .arg(previo)
                                 .arg(gIdEmpresa)
                                 .arg(idEmpl));
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  // Counts only active employees' rows in the month before.
  if (n <= 0) {
    Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                         windowTitle());
    return;
  }
  // 5.
  if (mIdSueldos != 0 &&
      MsgAviso(U("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") + kCrLf + kCrLf +
                   U("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  // 6-7. The month's row is replaced by the next save, not now: a copy that
  // is abandoned leaves the month as it was.
  mReemplazar = true;
  mIdEmplReempl = QString::number(idEmpl);
  // With no row in the month, mIdReempl stays 0 and the save deletes nothing before inserting.
  if (mIdSueldos != 0) mIdReempl = mIdSueldos;
  // 8-10.
  mCargando = true;
  LoadFichaMes(true);
  mCargando = false;
  // License days come from the company option, overwriting the copied value.
  Tx_DiasLicEmp->SetText(QString::number(gEmprOpciones.DiasAdm));
  SetModificado(true);
}

int FrmFichaSueldo::OpenDetalleMes(const QString& ventana, const QString& titulo) {
  const long idEmpl = IdEmplSel();
  // 1-2.
  if (idEmpl <= 0) {
    MsgAviso(kSinTrabajador, MsgStyle::Exclamation);
    return 0;
  }
  if (bt_Buscar->isEnabled()) {
    MsgAviso(U("Debe presionar el botón Buscar antes de ingresar al detalle de ") + titulo + U(" del empleado."),
             MsgStyle::Exclamation);
    return 0;
  }
  // 3. The month needs its saved row first.
  if (mIdSueldos == 0) {
    if (MsgAviso(U("Antes de ingresar al detalle de ") + titulo + U(", se requiere guardar los datos ingresados.") +
                     kCrLf + kCrLf + U("¿Desea continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
      return 0;
    Grabar();
    if (mIdSueldos == 0) return 0;
  }
  // 4-5.
  const long ano = LstCurItemDataDef(cb_Ano, -1), mes = LstCurItemDataDef(cb_Mes, -1);
  // "Mov. de Personal" contains "personal", so it gets the month's first day as a date and 0. The
  // other windows get month and year.
  if (titulo.toLower().contains(QStringLiteral("personal"))) {
    const long dia1 = DateToDayNum(QDate(static_cast<int>(ano), static_cast<int>(mes), 1));
    return FEditDetalleMes(ventana, idEmpl, dia1, 0);
  }
  return FEditDetalleMes(ventana, idEmpl, mes, ano);
}

void FrmFichaSueldo::FichaPersonal() {
  const long idEmpl = IdEmplSel();
  // 1-2.
  if (idEmpl <= 0) {
    MsgAviso(kSinTrabajador, MsgStyle::Exclamation);
    return;
  }
  if (bt_Buscar->isEnabled()) {
    MsgAviso(U("Debe presionar el botón Buscar antes de ingresar a la ficha personal del empleado."),
             MsgStyle::Exclamation);
    return;
  }
  // 3. Unsaved changes are saved first; a refused or failed save stops here
  // so that the search afterwards cannot drop them.
  if (mModificado) {
    if (MsgAviso(U("Antes de ingresar a la ficha personal, se requiere guardar los datos ingresados.") + kCrLf + kCrLf +
                     U("¿Desea continuar?"),
                 MsgStyle::YesNo) != MsgResult::Yes)
      return;
    Grabar();
    // A refused or failed save leaves mModificado set.
    if (mModificado) return;
  }
  // 4-5.
  ClearLastEmplSaved();
  FEditDetalleMes(QStringLiteral("FrmEmpleado"), idEmpl, 0, 0);
  // 6. The employee may have changed: search again.
  ActivarFicha(false);
  Buscar();
}
