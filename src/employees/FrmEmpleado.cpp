/*
 * Edits one employee of the open company in a modal window. FNew, FEdit and FView set the mode and
 * call FormLoad, which fills the lists and loads the row. The signal handlers keep dependent
 * choices consistent and keep mModificado and mCambioContrato current. Aceptar first validates
 * (ValidaEmpleado) and asks every question. It then writes the employee row, the month's health
 * rows, the payroll deletions and the Previred movements in a single transaction. The photo file
 * and gLastSavedEmpl are touched only after a commit. mCargando silences the warnings that
 * handlers would give while values are being set by the code itself.
 */
#include "ArchivoNuevo.h"
#include "FrmEmpleado.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplCompartido.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "FormBuilder.h"
#include "FrmCalendar.h"
#include "FrmRegiones.h"
#include "DlgFile.h"
#include "PrtForm.h"
#include "PrintSurface.h"
#include <QImage>
#include <QBuffer>
#include "Fechas.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "Loaders.h"
#include "LstUtil.h"
#include "MovPersonal.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtUtil.h"
#include "ReglasEntrada.h"
#include "RegLiqEmpl.h"
#include "Rut.h"
#include "RrHhListas.h"
#include "SisListas.h"
#include "SueldoMes.h"
#include "GrabaTx.h"
#include "TablaMes.h"
#include "VersionMes.h"
#include "Tasas.h"
#include "TxtCtl.h"

namespace {
// Pattern used to show every date box; the dates themselves move as the serial numbers that
// DiaSerial, GetDateTxt and SetDateTxt use.
const QString kFmtFecha = QStringLiteral("dd mmm yyyy");
// A yes/no question; callers add DefaultButton2 where "No" must be the default answer.
constexpr int kAsk = MsgStyle::YesNo | MsgStyle::Question;

// The current item's data of a list, with -1 as the default; most rules below compare this value,
// not the visible text.
long Key(QObject* cb) { return LstCurItemDataDef(cb, -1); }
// The box's text as a quoted SQL literal, encoded by SqlEncStr; an empty box gives '' rather than
// NULL.
QString T(const TextBox* t) { return QStringLiteral("'") + SqlEncStr(t->Text()) + QStringLiteral("'"); }
// Any nonzero check value, negative included, is stored as 1.
int Flag(const CheckBox* c) { return std::abs(c->Value()) ? 1 : 0; }
// A box holding only spaces counts as empty.
bool Blank(const TextBox* t) { return t->Text().trimmed().isEmpty(); }
// The number at the start of a text, "." the only decimal point; 0 when none.
double NumAlInicio(const QString& text) {
  const QString s = text.trimmed();
  int i = 0;
  while (i < s.size() && (s[i].isDigit() || (s[i] == '.' && !s.left(i).contains('.')))) ++i;
  return s.left(i).toDouble();
}
void Foco(QWidget* w) {
  if (w) w->setFocus();
}
TextBox* Caja(const QString& name, QWidget* parent, int maxLen) {
  auto* t = new TextBox(name, parent);
  t->SetMaxLength(maxLen);
  return t;
}
// A column of the employee's row.
QVariant Campo(const RsPtr& rs, const char* col) { return FldVal(rs, QString::fromLatin1(col)); }
long CampoLng(const RsPtr& rs, const char* col) { return static_cast<long>(Campo(rs, col).toLongLong()); }
// One "column=value" of the employee's update.
void Pon(QStringList& a, const char* col, const QString& v) { a << QString::fromLatin1(col) + "=" + v; }
// No selection is written as -1, the default of LstCurItemDataDef here.
QString KeySql(QObject* c) { return StrNum(LstCurItemDataDef(c, -1)); }
QString FechaSql(TextBox* tb) { return StrNum(GetDateTxt(tb, false)); }
// A date box: its keys and its width.
TextBox* Fecha(TextBox* t) {
  t->SetKeyFilter(KeyFiltFecha);
  t->setMaximumWidth(110);
  return t;
}
// The small button beside a date box that opens the calendar.
CommandButton* Calendario(CommandButton* b) {
  b->SetStyle(1);
  b->setFixedWidth(22);
  return b;
}
// A control that takes the free width of its row.
template <class W>
W* Ancha(W* w) {
  QSizePolicy sp = w->sizePolicy();
  sp.setHorizontalStretch(1);
  w->setSizePolicy(sp);
  return w;
}
}  // namespace

// mCbExCaja is owned through unique_ptr. Construye runs before Conecta, so every control connected
// already exists.
FrmEmpleado::FrmEmpleado(QWidget* parent) : QDialog(parent), mCbExCaja(std::make_unique<ClsCombo>()) {
  setObjectName(QStringLiteral("FrmEmpleado"));
  setWindowTitle(QStringLiteral("Datos Empleado"));
  Construye();
  Conecta();
}

// Defined here, where ClsCombo is a complete type, so the unique_ptr member can be destroyed.
FrmEmpleado::~FrmEmpleado() = default;

// ----------------------------------------------------------------- layout
// The window from top to bottom: the identity beside the photo, the contract,
// the tabs and the buttons. Each part creates its controls in the order the
// tab key goes through them and then lays them out.
void FrmEmpleado::Construye() {
  FormBuilder fb(this);
  fb.SetLabelsFill(true);
  fb.BeginRow();
  fb.Add(ConstruyeIdentidad());
  fb.Add(ConstruyeFoto());
  fb.EndRow();
  ConstruyeContrato(fb);
  // Tab pages are added in the order of the calls below: 0 Previsión, 1 Seguro Cesantía, 2 Info.
  // Adicional, 3 Afiliado Voluntario, 4 Datos personales, 5 Otros. The page numbers passed to
  // Rehusa and SetTab in the validation depend on this order.
  Tab_Empl = fb.Tabs(QStringLiteral("Tab_Empl"));
  ConstruyePrevision(fb);
  ConstruyeSegCesantia(fb);
  ConstruyeInfoAdicional(fb);
  ConstruyeAfVoluntario(fb);
  ConstruyeDatosPersonales(fb);
  ConstruyeOtros(fb);
  ConstruyeBotones(fb);
}

QWidget* FrmEmpleado::ConstruyeIdentidad() {
  // Beside the photo, without margins of its own. The tab key reaches the
  // code last, after the civil status.
  auto* box = Ancha(new QWidget(this));
  FormBuilder fb(box);
  fb.SetLabelsFill(true);
  // The builder has installed box's layout by now, so the margins can be removed from it.
  box->layout()->setContentsMargins(0, 0, 0, 0);
  tx_Rut = Caja(QStringLiteral("tx_Rut"), box, 25);
  tx_Rut->SetKeyFilter(KeyFiltRut);
  Cb_Sr = new ComboBox(QStringLiteral("Cb_Sr"), box);
  Ch_Activo = new CheckBox(QStringLiteral("Ch_Activo"), QStringLiteral("Vigente"), box);
  tx_Nombre = Caja(QStringLiteral("tx_Nombre"), box, 25);
  tx_ApPaterno = Caja(QStringLiteral("tx_ApPaterno"), box, 25);
  tx_ApMaterno = Caja(QStringLiteral("tx_ApMaterno"), box, 25);
  for (TextBox* t : {tx_Nombre, tx_ApPaterno, tx_ApMaterno}) t->SetKeyFilter(KeyFiltTexto);
  Tx_FNacim = Fecha(Caja(QStringLiteral("Tx_FNacim"), box, 12));
  // Index 3 belongs to the birth date; CalendarioClick's table of boxes uses the same index.
  bt_Calendario[3] = Calendario(new CommandButton(QStringLiteral("bt_Calendario(3)"), QStringLiteral("v"), box));
  La_Edad = new Label(QStringLiteral("La_Edad"), QString(), box);
  Cb_Sexo = new ComboBox(QStringLiteral("Cb_Sexo"), box);
  Cb_Nacionalidad = new ComboBox(QStringLiteral("Cb_Nacionalidad"), box);
  cb_Pais = new ComboBox(QStringLiteral("cb_Pais"), box);
  Cb_EstCivil = new ComboBox(QStringLiteral("Cb_EstCivil"), box);
  Tx_Codigo = Caja(QStringLiteral("Tx_Codigo"), box, 10);
  Tx_Codigo->SetKeyFilter(KeyFiltAlfaNum);
  Tx_Codigo->SetToolTipText(QStringLiteral(
      "Código empleado. Puede ser utilizado para diferenciar dos contratos en paralelo de una misma persona."));

  fb.BeginFieldRow(QStringLiteral("RUT:"));
  fb.Add(tx_Rut);
  fb.Add(Cb_Sr);
  fb.Add(Ch_Activo);
  fb.Add(Tx_Codigo, QStringLiteral("Código:"));
  fb.EndRow();
  fb.Add(tx_Nombre, QStringLiteral("Nombres:"));
  fb.Add(tx_ApPaterno, QStringLiteral("Apell. Paterno:"));
  fb.Add(tx_ApMaterno, QStringLiteral("Apell. Materno:"));
  fb.BeginFieldRow(QStringLiteral("Fecha Nacimiento:"));
  fb.Add(Tx_FNacim);
  fb.Add(bt_Calendario[3]);
  fb.Add(La_Edad, QStringLiteral("Edad:"));
  fb.Add(Cb_Sexo, QStringLiteral("Sexo:"));
  fb.Stretch();
  fb.EndRow();
  fb.BeginFieldRow(QStringLiteral("Nacionalidad:"));
  fb.Add(Cb_Nacionalidad);
  fb.Add(cb_Pais);
  fb.Add(Cb_EstCivil);
  fb.EndRow();
  return box;
}

QWidget* FrmEmpleado::ConstruyeFoto() {
  auto* box = new QWidget(this);
  FormBuilder fb(box);
  box->layout()->setContentsMargins(0, 0, 0, 0);
  Pc_Foto = new PictureBox(QStringLiteral("Pc_Foto"), box);
  // Half the 270 x 320 announced by the label; stretching fits the loaded picture into this box.
  Pc_Foto->setFixedSize(135, 160);
  Pc_Foto->SetStretch(true);
  fb.Lbl(QString(), QStringLiteral("    Foto     270 x 320"));
  fb.Add(Pc_Foto);
  fb.BeginRow();
  Bt_Add = fb.InlineButton(QStringLiteral("Bt_Add"), QStringLiteral("..."));
  Bt_Add->setToolTip(QStringLiteral("Agregar foto"));
  bt_Del = fb.InlineButton(QStringLiteral("bt_Del"), QStringLiteral("X"));
  fb.EndRow();
  fb.Stretch();
  return box;
}

void FrmEmpleado::ConstruyeContrato(FormBuilder& fb) {
  Fr_Contrato = fb.BeginFrame(QStringLiteral("Fr_Contrato"), QStringLiteral("Contrato"));
  fb.BeginRow();
  // la_Antig, created next, shows ShowAntiguedad's years of service to three decimals, followed by
  // the "años" label.
  tx_FIngreso = Fecha(fb.Text(QStringLiteral("tx_FIngreso"), QStringLiteral("Fecha Contrato:"), 12));
  bt_Calendario[0] = Calendario(fb.InlineButton(QStringLiteral("bt_Calendario(0)"), QStringLiteral("v")));
  la_Antig = fb.Lbl(QStringLiteral("la_Antig"), QString());
  fb.Lbl(QString(), QStringLiteral("años"));
  tx_FTermino = Fecha(fb.Text(QStringLiteral("tx_FTermino"), QStringLiteral("Fecha Término:"), 12));
  bt_Calendario[1] = Calendario(fb.InlineButton(QStringLiteral("bt_Calendario(1)"), QStringLiteral("v")));
  // Item data 0, 1 and 2 are the contract's term kinds. TPlazoClick clears the end date for 1,
  // ValidaContrato requires an end date for 0 and only warns for 2.
  Cb_TPlazo = fb.Combo(QStringLiteral("Cb_TPlazo"), QString());
  Cb_TPlazo->setToolTip(QStringLiteral("Plazo del contrato"));
  bt_VacProp = fb.InlineButton(QStringLiteral("bt_VacProp"), QStringLiteral("V.P."));
  bt_VacProp->setToolTip(QStringLiteral("Cálculo de Vacaciones Proporcionales"));
  fb.Stretch();
  fb.EndRow();
  fb.BeginRow();
  Tx_Cargo = Ancha(fb.Text(QStringLiteral("Tx_Cargo"), QStringLiteral("Cargo:"), 50));
  cb_Sindic = fb.Combo(QStringLiteral("cb_Sindic"), QStringLiteral("Sindicato:"));
  cb_Sindic->setMinimumWidth(90);
  Tx_FDesdeSindic = Fecha(fb.Text(QStringLiteral("Tx_FDesdeSindic"), QStringLiteral("F. Ingreso:"), 12));
  Tx_FDesdeSindic->SetToolTipText(QStringLiteral("Fecha de ingreso al sindicato"));
  // Opens the calendar for the union's start date (see ConectaBotones); it is enabled only while a
  // union is chosen.
  bt_FDesdeSindic = fb.InlineButton(QStringLiteral("bt_FDesdeSindic"), QStringLiteral("?"));
  bt_FDesdeSindic->setFixedWidth(22);
  fb.EndRow();
  fb.BeginRow();
  cb_TipoJorn = Ancha(fb.Combo(QStringLiteral("cb_TipoJorn"), QStringLiteral("Tipo Jorn:")));
  cb_TipoJorn->setToolTip(QStringLiteral("Tipo de Jornada Laboral"));
  Ch_RolPrivado = fb.Check(QStringLiteral("Ch_RolPrivado"), QStringLiteral("Rol Privado"));
  Ck_ColMovFija = fb.Check(QStringLiteral("Ck_ColMovFija"), QStringLiteral("Colación y Movilizacion fija"));
  Ck_ColMovFija->setToolTip(QStringLiteral("No depende de los días de vacaciones"));
  fb.EndRow();
  fb.BeginRow();
  Tx_Obs = Ancha(fb.Text(QStringLiteral("Tx_Obs"), QStringLiteral("Observaciones:"), 60));
  Bt_MovPersonal = fb.InlineButton(QStringLiteral("Bt_MovPersonal"), QStringLiteral("Registrar Cambio Contrato..."));
  Bt_MovPersonal->setToolTip(QStringLiteral("Registrar movimiento de personal si hay cambio de contrato (Previred)"));
  fb.EndRow();
  fb.EndFrame();
}

void FrmEmpleado::ConstruyePrevision(FormBuilder& fb) {
  // The tab key goes from the AFP to the health insurer, then to the pension.
  QWidget* p = fb.BeginTab(Tab_Empl, QStringLiteral("Previsión"));
  // Index 0 is the current regime and 1 the old IPS one. RegimenClick receives this index and
  // stores it in mRegimen, which becomes the saved Regimen column.
  Op_Regimen[0] = new OptionButton(QStringLiteral("Op_Regimen(0)"), QStringLiteral("Regimen Actual"), p);
  Op_Regimen[1] = new OptionButton(QStringLiteral("Op_Regimen(1)"), QStringLiteral("Regimen Antiguo (IPS)"), p);
  Op_Regimen[1]->setToolTip(QStringLiteral("Afiliados al sistema de pensiones antiguo IPS (ex INP)"));
  cb_AFP = new ComboBox(QStringLiteral("cb_AFP"), p);
  cb_Isapre = new ComboBox(QStringLiteral("cb_Isapre"), p);
  Ck_Pension = new CheckBox(QStringLiteral("Ck_Pension"), QStringLiteral("  Pensionado"), p);
  Cb_ExCajaReg = new ComboBox(QStringLiteral("Cb_ExCajaReg"), p);
  // Editable only in the old regime. The rate is shown as a percent with two decimals and stored
  // divided by 100.
  tx_PorcRegAnt = Caja(QStringLiteral("tx_PorcRegAnt"), p, 8);
  tx_PorcRegAnt->SetAlignment(1);
  tx_PorcRegAnt->SetKeyFilter(KeyFiltDecimal);
  tx_PorcRegAnt->SetToolTipText(QStringLiteral("No debe incluir 7% de salud"));
  tx_PorcRegAnt->setMaximumWidth(90);

  fb.BeginRow();
  fb.Add(Op_Regimen[0]);
  fb.Add(Op_Regimen[1]);
  fb.Stretch();
  fb.EndRow();
  fb.BeginFieldRow(QStringLiteral("A.F.P.:"));
  fb.Add(cb_AFP);
  fb.Add(Ck_Pension);
  fb.Stretch();
  fb.EndRow();
  fb.Add(cb_Isapre, QStringLiteral("Salud:"));
  fb.Add(Cb_ExCajaReg, QStringLiteral("Ex caja regimen antiguo:"));
  fb.BeginFieldRow(QStringLiteral("Tasa:"));
  fb.Add(tx_PorcRegAnt);
  fb.Lbl(QString(), QStringLiteral("%"));
  fb.Stretch();
  fb.EndRow();
  fb.EndTab();
}

void FrmEmpleado::ConstruyeSegCesantia(FormBuilder& fb) {
  fb.BeginTab(Tab_Empl, QStringLiteral("Seguro Cesantía"));
  Cb_SegCes = fb.Combo(QStringLiteral("Cb_SegCes"), QStringLiteral("Seguro de Cesantía:"));
  Cb_AFPRec = fb.Combo(QStringLiteral("Cb_AFPRec"), QStringLiteral("AFP Recaudadora:"));
  fb.BeginFieldRow();
  Ck_Patronal = fb.Check(QStringLiteral("Ck_Patronal"), QStringLiteral("Sueldo Patronal"));
  Ck_Patronal->setToolTip(QStringLiteral("Para socios."));
  Ck_SegAccPat = fb.Check(QStringLiteral("Ck_SegAccPat"), QStringLiteral("Acogido Seg. Accidentes"));
  fb.Stretch();
  fb.EndRow();
  fb.EndTab();
}

void FrmEmpleado::ConstruyeInfoAdicional(FormBuilder& fb) {
  QWidget* p = fb.BeginTab(Tab_Empl, QStringLiteral("Info. Adicional"));
  // The kinds of worker stand in a third column that starts one row above
  // the fields.
  fb.BeginRow();
  fb.EndRow();
  auto entero = [](TextBox* t, const QString& tip) {
    t->SetToolTipText(tip);
    t->SetKeyFilter(KeyFiltEntero);
    t->setMaximumWidth(50);
    return t;
  };
  fb.BeginFieldRow(QStringLiteral("Fecha primera cotización:"));
  Tx_FIngAFP = Fecha(fb.Text(QStringLiteral("Tx_FIngAFP"), QString(), 12));
  Tx_FIngAFP->SetToolTipText(QStringLiteral("En el sistema de AFPs"));
  bt_Calendario[2] = Calendario(fb.InlineButton(QStringLiteral("bt_Calendario(2)"), QStringLiteral("v")));
  fb.Stretch();
  fb.EndRow();
  fb.BeginFieldRow(QStringLiteral("Años/Meses anteriores cotizando:"));
  Tx_AnosPrevios = entero(fb.Text(QStringLiteral("Tx_AnosPrevios"), QString(), 2),
                          QStringLiteral("Años cotizados antes de ingresar a la empresa"));
  tx_MesesPrevios = entero(fb.Text(QStringLiteral("tx_MesesPrevios"), QString(), 2),
                           QStringLiteral("Meses cotizados antes de ingresar a la empresa"));
  fb.Stretch();
  fb.EndRow();
  Tx_VacaUsadas = entero(fb.Text(QStringLiteral("Tx_VacaUsadas"), QStringLiteral("Días de vacaciones ya usados:"), 3),
                         QStringLiteral("Días hábiles anteriores al uso de este sistema o de ingreso."));
  fb.BeginFieldRow(QStringLiteral("Fecha reconocimiento vacaciones:"));
  Tx_FRecVacac = Fecha(fb.Text(QStringLiteral("Tx_FRecVacac"), QString(), 12));
  Tx_FRecVacac->SetToolTipText(QStringLiteral("Para el cálculo de vacaciones devengadas"));
  bt_Calendario[4] = Calendario(fb.InlineButton(QStringLiteral("bt_Calendario(4)"), QStringLiteral("v")));
  fb.Stretch();
  fb.EndRow();
  tx_AjVacaProg = entero(fb.Text(QStringLiteral("tx_AjVacaProg"), QStringLiteral("Ajuste Vacaciones Progresivas:"), 2),
                         QStringLiteral("Días a descontar de las Vacaciones Progresivas calculadas"));
  tx_BaseVaca = entero(fb.Text(QStringLiteral("tx_BaseVaca"), QStringLiteral("Días vacaciones cada 12 meses:"), 2),
                       QStringLiteral("Días hábiles de vacaciones cada 12 meses de trabajo."));
  Ck_TrAgricola = new CheckBox(QStringLiteral("Ck_TrAgricola"), QStringLiteral("Trabajador Agrícola"), p);
  ck_Profe = new CheckBox(QStringLiteral("ck_Profe"), QStringLiteral("Profesor"), p);
  ck_TrCasaPart = new CheckBox(QStringLiteral("ck_TrCasaPart"), QStringLiteral("Trabajador casa particular"), p);
  Ck_SubTrabJoven = new CheckBox(QStringLiteral("Ck_SubTrabJoven"), QStringLiteral("Subsidio Trabajador Joven"), p);
  ck_SinImpto = new CheckBox(QStringLiteral("ck_SinImpto"), QStringLiteral("No paga impuesto (Isla de Pascua)"), p);
  ck_SinImpto->setToolTip(QStringLiteral("Residente de Isla de Pascua"));
  Ck_NoLibroRemu =
      new CheckBox(QStringLiteral("Ck_NoLibroRemu"), QStringLiteral("No incluir en Libro de Remuneraciones"), p);
  Ck_NoLibroRemu->setToolTip(QStringLiteral("Tampoco se incluye en las exportaciones."));
  // The page's layout is taken as the grid the builder made. The six kinds of worker go into
  // column 2, rows 0 to 5, beside the label and field columns.
  auto* g = static_cast<QGridLayout*>(p->layout());
  int r = 0;
  for (CheckBox* c : {Ck_TrAgricola, ck_Profe, ck_TrCasaPart, Ck_SubTrabJoven, ck_SinImpto, Ck_NoLibroRemu})
    g->addWidget(c, r++, 2);
  fb.EndTab();
}

void FrmEmpleado::ConstruyeAfVoluntario(FormBuilder& fb) {
  // The tab key reaches "Vigente" after the names.
  QWidget* p = fb.BeginTab(Tab_Empl, QStringLiteral("Afiliado Voluntario"));
  Tx_RutAfVol = Caja(QStringLiteral("Tx_RutAfVol"), p, 15);
  Tx_ApPaternoAfVol = Caja(QStringLiteral("Tx_ApPaternoAfVol"), p, 12);
  Tx_ApMaternoAfVol = Caja(QStringLiteral("Tx_ApMaternoAfVol"), p, 12);
  Tx_NombresAfVol = Caja(QStringLiteral("Tx_NombresAfVol"), p, 25);
  Ch_AfVolActivo = new CheckBox(QStringLiteral("Ch_AfVolActivo"), QStringLiteral("Vigente"), p);
  fb.BeginFieldRow(QStringLiteral("RUT:"));
  fb.Add(Tx_RutAfVol);
  fb.Add(Ch_AfVolActivo);
  fb.Stretch(0);
  fb.EndRow();
  fb.Add(Tx_ApPaternoAfVol, QStringLiteral("Apellido Paterno:"));
  fb.Add(Tx_ApMaternoAfVol, QStringLiteral("Apellido Materno:"));
  fb.Add(Tx_NombresAfVol, QStringLiteral("Nombres:"));
  fb.EndTab();
}

void FrmEmpleado::ConstruyeDatosPersonales(FormBuilder& fb) {
  QWidget* p = fb.BeginTab(Tab_Empl, QStringLiteral("Datos personales"));
  // The bank stands in a third column whose top is one row above the fields.
  fb.BeginRow();
  fb.EndRow();
  Tx_Dir = fb.Text(QStringLiteral("Tx_Dir"), QStringLiteral("Dirección:"), 60);
  fb.BeginFieldRow();
  tx_DirNro = fb.Text(QStringLiteral("tx_DirNro"), QStringLiteral("Número:"), 15);
  tx_DirDpto = fb.Text(QStringLiteral("tx_DirDpto"), QStringLiteral("Dpto:"), 15);
  fb.Stretch(0);
  fb.EndRow();
  fb.BeginFieldRow(QStringLiteral("Región:"));
  cb_Region = fb.Combo(QStringLiteral("cb_Region"), QString());
  bt_Regiones = fb.InlineButton(QStringLiteral("bt_Regiones"), QStringLiteral("..."));
  bt_Regiones->setToolTip(QStringLiteral("Administración de Regiones, Ciudades y Comunas"));
  bt_Regiones->setFixedWidth(30);
  fb.Stretch();
  fb.EndRow();
  cb_Provinc = fb.Combo(QStringLiteral("cb_Provinc"), QStringLiteral("Provincia:"));
  Cb_Comuna = fb.Combo(QStringLiteral("Cb_Comuna"), QStringLiteral("Comuna:"));
  fb.BeginFieldRow(QStringLiteral("Teléfono:"));
  Tx_Tel = fb.Text(QStringLiteral("Tx_Tel"), QString(), 12);
  Tx_Cel = fb.Text(QStringLiteral("Tx_Cel"), QStringLiteral("Celular:"), 12);
  for (TextBox* t : {Tx_Tel, Tx_Cel}) t->SetKeyFilter(KeyFiltFono);
  fb.Stretch(0);
  fb.EndRow();
  Tx_email = fb.Text(QStringLiteral("Tx_email"), QStringLiteral("e-mail:"), 50);
  // Made directly on the page rather than through fb, so it can be placed by hand once every field
  // row exists.
  Fr_Banco = new Frame(QStringLiteral("Fr_Banco"), QStringLiteral("Banco"), p);
  {
    FormBuilder b(Fr_Banco);
    b.SetLabelsFill(true);
    Cb_Banco = b.Combo(QStringLiteral("Cb_Banco"), QString());
    Cb_TCuenta = b.Combo(QStringLiteral("Cb_TCuenta"), QString());
    Tx_NroCta = b.Text(QStringLiteral("Tx_NroCta"), QStringLiteral("Nro. Cuenta:"), 20);
    b.Stretch();
  }
  auto* g = static_cast<QGridLayout*>(p->layout());
  // rowCount at this point covers every row the fields took, so the frame spans from the empty top
  // row down to the e-mail row.
  g->addWidget(Fr_Banco, 0, 2, g->rowCount(), 1);
  fb.EndTab();
}

void FrmEmpleado::ConstruyeOtros(FormBuilder& fb) {
  fb.BeginTab(Tab_Empl, QStringLiteral("Otros"));
  cb_TipoDiscap = fb.Combo(QStringLiteral("cb_TipoDiscap"), QStringLiteral("Tipo Discapacidad:"));
  cb_TipoDiscap->setToolTip(QStringLiteral("Tipo Jornada"));
  fb.BeginFieldRow(QStringLiteral("Tasa indemnización a todo evento:"));
  tx_TasaIndemTE = fb.Text(QStringLiteral("tx_TasaIndemTE"), QString(), 5);
  tx_TasaIndemTE->SetKeyFilter(KeyFiltDecimalPos);
  tx_TasaIndemTE->setMaximumWidth(70);
  fb.Lbl(QString(), QStringLiteral("%"));
  fb.Stretch();
  fb.EndRow();
  fb.EndTab();
}

void FrmEmpleado::ConstruyeBotones(FormBuilder& fb) {
  Bt_Print = fb.LeadButton(QStringLiteral("Bt_Print"), QStringLiteral("Imprimir"));
  Bt_Print->setToolTip(QStringLiteral("Imprimir Ficha"));
  Bt_PrtContr = fb.LeadButton(QStringLiteral("Bt_PrtContr"), QStringLiteral("Imprimir Contrato"));
  Bt_PrtFiniq = fb.LeadButton(QStringLiteral("Bt_PrtFiniq"), QStringLiteral("Imprimir Finiquito"));
  Bt_ViewMovPersonal = fb.LeadButton(QStringLiteral("Bt_ViewMovPersonal"), QStringLiteral("Mov. Personal..."));
  Bt_ViewMovPersonal->setToolTip(QStringLiteral("Movimiento personal"));
  Bt_InfoComplementaria = fb.LeadButton(QStringLiteral("Bt_InfoComplementaria"), QStringLiteral("Info. RRHH"));
  bt_Aceptar = fb.Button(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"));
  Bt_Cancelar = fb.Button(QStringLiteral("Bt_Cancelar"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
}

// The signals: the buttons, the lists' and choices' rules, the text boxes.
void FrmEmpleado::Conecta() {
  ConectaBotones();
  ConectaOpciones();
  ConectaCajas();
}

void FrmEmpleado::ConectaBotones() {
  // Cancelar writes nothing, and mResultado keeps the 2 that FormLoad set.
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(Bt_Print, &QPushButton::clicked, this, [this] { ImprimeFicha(); });
  connect(Bt_PrtContr, &QPushButton::clicked, this, [this] { ImprimeDoc(1); });
  connect(Bt_PrtFiniq, &QPushButton::clicked, this, [this] { ImprimeDoc(2); });
  connect(Bt_MovPersonal, &QPushButton::clicked, this, [this] { CambioContratoClick(); });
  // Fecha 0 positions the movement window on the working month, and no warning is shown.
  connect(Bt_ViewMovPersonal, &QPushButton::clicked, this, [this] { FrmMovPersonalFEdit(mIdEmpl, 0, false); });
  connect(Bt_InfoComplementaria, &QPushButton::clicked, this, [this] { FrmAdicEmplFEdit(mIdEmpl); });
  connect(bt_Regiones, &QPushButton::clicked, this, [this] { ShowFrmRegiones(this); });
  connect(bt_VacProp, &QPushButton::clicked, this, [this] { VacPropClick(); });
  connect(Bt_Add, &QPushButton::clicked, this, [this] { FotoAgrega(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { FotoQuita(); });
  // Each button passes its own index, which CalendarioClick maps to a date box.
  for (int i = 0; i < 5; ++i) connect(bt_Calendario[i], &QPushButton::clicked, this, [this, i] { CalendarioClick(i); });
  connect(bt_FDesdeSindic, &QPushButton::clicked, this, [this] {
    FrmCalendar cal(this);
    cal.TxSelDate(Tx_FDesdeSindic, true, false);
  });
}

void FrmEmpleado::ConectaOpciones() {
  // Shared handler that only marks the file changed.
  auto modif = [this] { mModificado = true; };
  connect(cb_Region, &ComboBox::Click, this, [this] { RegionClick(); });
  // The province choice refills the communes and marks the file changed; a region choice alone
  // does not (see RegionClick).
  connect(cb_Provinc, &ComboBox::Click, this, [this] {
    ProvincClick();
    mModificado = true;
  });
  for (ComboBox* c : {Cb_Comuna, Cb_Sr}) connect(c, &ComboBox::Click, this, modif);
  connect(Ch_Activo, &CheckBox::Click, this, modif);
  connect(Cb_Sexo, &ComboBox::Click, this, [this] {
    ChkEdadJubila();
    mModificado = true;
  });
  connect(Cb_Nacionalidad, &ComboBox::Click, this, [this] {
    NacionalidadClick();
    mModificado = true;
  });
  connect(cb_AFP, &ComboBox::Click, this, [this] {
    AfpClick();
    mModificado = true;
  });
  // Losing focus only warns; the AFP itself is enforced in ValidaPrevision.
  connect(cb_AFP, &ComboBox::LostFocus, this, [this] { AfpLostFocus(); });
  connect(cb_Isapre, &ComboBox::Click, this, [this] {
    // The proposed old-regime rate depends on the health insurer, so it is recomputed only in that
    // regime.
    if (Op_Regimen[1]->Value()) ResumenTasasCotiz();
    mModificado = true;
  });
  connect(cb_Isapre, &ComboBox::LostFocus, this, [this] { IsapreLostFocus(); });
  for (int i = 0; i < 2; ++i)
    connect(Op_Regimen[i], &OptionButton::Click, this, [this, i] {
      RegimenClick(i);
      mModificado = true;
    });
  // Recomputes the proposed rate but does not set mModificado itself.
  connect(Cb_ExCajaReg, &ComboBox::Click, this, [this] { ResumenTasasCotiz(); });
  connect(Ck_Pension, &CheckBox::Click, this, [this] {
    ChkPensionInvalidez();
    mModificado = true;
  });
  connect(cb_TipoDiscap, &ComboBox::Click, this, [this] {
    cb_TipoDiscap->setToolTip(cb_TipoDiscap->Text());
    ChkPensionInvalidez();
  });
  connect(cb_TipoJorn, &ComboBox::Click, this, [this] { cb_TipoJorn->setToolTip(cb_TipoJorn->Text()); });
  connect(Cb_SegCes, &ComboBox::Click, this, [this] {
    SegCesClick();
    mModificado = true;
  });
  connect(Ck_Patronal, &CheckBox::Click, this, [this] { PatronalClick(); });
  connect(Ck_SegAccPat, &CheckBox::Click, this, [this] {
    if (mCargando) return;
    // The warning comes only when the box is unticked, and only from working month 201801 on
    // (values are yyyymm).
    if (Ck_SegAccPat->Value() == 0 && gAnoMesActual >= 201801)
      MsgAviso(QStringLiteral("Ley 20894. Art. trigesimo. ( a partir del año 2018 obligatorio, para trabajadores "
                              "independientes del art.89 DL 3500)."),
               MsgStyle::Information);
  });
  connect(Ck_NoLibroRemu, &CheckBox::Click, this, [this] {
    // No warning while the box itself is hidden.
    if (Ck_NoLibroRemu->Value() == 1 && !Ck_NoLibroRemu->isHidden())
      MsgAviso(QStringLiteral("Al marcar esta opción este empleado tampoco será incluido otros listados o "
                              "exportaciones, por ejemplo, Previred."),
               MsgStyle::Exclamation);
  });
  connect(ck_SinImpto, &CheckBox::Click, this, [this] {
    if (mCargando || ck_SinImpto->Value() != 1) return;
    MsgAviso(QStringLiteral("De acuerdo al Artículo 2 de la Ley 20.809, los ingresos obtenidos en Isla de Pascua, por "
                            "los domiciliados y residentes en dicho lugar, son considerados ingresos no constitutivos de "
                            "renta (exentos)."),
             MsgStyle::Information);
  });
  // The three kinds of worker exclude each other through TipoTrabClick.
  for (CheckBox* c : {ck_Profe, Ck_TrAgricola, ck_TrCasaPart})
    connect(c, &CheckBox::Click, this, [this, c] { TipoTrabClick(c); });
  connect(Cb_TPlazo, &ComboBox::Click, this, [this] { TPlazoClick(); });
  connect(cb_Sindic, &ComboBox::Click, this, [this] { SindicClick(); });
}

void FrmEmpleado::ConectaCajas() {
  auto modif = [this] { mModificado = true; };
  for (TextBox* t : {tx_Rut, tx_Nombre, tx_ApPaterno, tx_ApMaterno, Tx_FNacim, Tx_FIngAFP, Tx_FRecVacac, tx_PorcRegAnt,
                     Tx_Tel, Tx_Cel, Tx_RutAfVol, Tx_NombresAfVol, Tx_ApPaternoAfVol, Tx_ApMaternoAfVol, Tx_Cargo,
                     Tx_Dir, Tx_email, Tx_Obs})
    connect(t, &TextBox::Change, this, modif);
  connect(tx_Rut, &TextBox::GotFocus, this, [this] {
    // With RUT validation on, the box shows the RUT in its editing form, without marking the file
    // changed.
    if (OptValidRut != 0) SinMarcarCambio([this] { TxtRutConDv(tx_Rut); });
  });
  connect(tx_Rut, &TextBox::LostFocus, this, [this] { RutLostFocus(); });
  connect(Tx_RutAfVol, &TextBox::GotFocus, this, [this] {
    if (OptValidRut != 0) SinMarcarCambio([this] { TxtRutConDv(Tx_RutAfVol); });
  });
  connect(Tx_RutAfVol, &TextBox::LostFocus, this, [this] { RutAfVolLostFocus(); });
  connect(Tx_FNacim, &TextBox::GotFocus, this, [this] { DateTxtGotFocus(Tx_FNacim); });
  connect(Tx_FNacim, &TextBox::LostFocus, this, [this] {
    DateTxtLostFocus(Tx_FNacim, false);
    // The age is recomputed only when a date is left in the box.
    if (!Blank(Tx_FNacim)) ShowEdad();
  });
  connect(tx_FIngreso, &TextBox::GotFocus, this, [this] { DateTxtGotFocus(tx_FIngreso); });
  connect(tx_FIngreso, &TextBox::LostFocus, this, [this] { FIngresoLostFocus(); });
  connect(tx_FTermino, &TextBox::GotFocus, this, [this] {
    // A locked end date is not switched to its editing form.
    if (!tx_FTermino->Locked()) DateTxtGotFocus(tx_FTermino);
  });
  connect(tx_FTermino, &TextBox::LostFocus, this, [this] { FTerminoLostFocus(); });
  for (TextBox* t : {Tx_FIngAFP, Tx_FRecVacac}) {
    // Tx_FIngAFP gets both focus handlers; Tx_FRecVacac only has its text checked when it loses
    // focus.
    if (t == Tx_FIngAFP) connect(t, &TextBox::GotFocus, this, [t] { DateTxtGotFocus(t); });
    connect(t, &TextBox::LostFocus, this, [t] {
      if (!Blank(t)) DateTxtLostFocus(t, false);
    });
  }
  connect(Tx_FDesdeSindic, &TextBox::GotFocus, this, [this] {
    if (!Tx_FDesdeSindic->Locked()) DateTxtGotFocus(Tx_FDesdeSindic);
  });
  connect(Tx_FDesdeSindic, &TextBox::LostFocus, this, [this] {
    if (!Tx_FDesdeSindic->Locked()) DateTxtLostFocus(Tx_FDesdeSindic, false);
  });
  connect(tx_PorcRegAnt, &TextBox::GotFocus, this, [this] {
    // On entry the rate is shown as a plain number for editing; on leaving it is formatted with
    // two decimals. A blank or locked box is left alone.
    if (!tx_PorcRegAnt->Locked() && !Blank(tx_PorcRegAnt)) TxtFmtNum(tx_PorcRegAnt);
  });
  connect(tx_PorcRegAnt, &TextBox::LostFocus, this, [this] {
    if (!tx_PorcRegAnt->Locked() && !Blank(tx_PorcRegAnt)) TxtFmtMonto(tx_PorcRegAnt, 2);
  });
  // Both boxes share one check, which adds them up into months.
  for (TextBox* t : {Tx_AnosPrevios, tx_MesesPrevios}) connect(t, &TextBox::LostFocus, this, [this] { ChkAnosPrevios(); });
}

// ----------------------------------------------------------------- opening
int FrmEmpleado::FNew() {
  // Modes: 1 new, 2 edit, 3 view. An mIdEmpl of 0 means no row yet, so LoadEmpleado opens no
  // recordset.
  mModo = 1;
  mIdEmpl = 0;
  FormLoad();
  exec();
  // 1 after a successful Aceptar, otherwise the 2 set by FormLoad.
  return mResultado;
}

int FrmEmpleado::FEdit(long idEmpl) {
  mModo = 2;
  mIdEmpl = idEmpl;
  FormLoad();
  exec();
  return mResultado;
}

void FrmEmpleado::FView(long idEmpl) {
  mModo = 3;
  mIdEmpl = idEmpl;
  FormLoad();
  exec();
}

void FrmEmpleado::FormLoad() {
  // Handlers fired while the code sets values check mCargando and skip their warnings and side
  // effects.
  mCargando = true;
  mResultado = 2;
  // Defaults come first, then the lists, because LoadEmpleado selects items by their data.
  // HabilitaControles runs last because it reads loaded values such as the regime, the union and
  // Patronal.
  ValoresIniciales();
  LlenaListas();
  LoadEmpleado();
  HabilitaControles();
  if (mModo == 3) {
    EnableFormCtrls(this, false);
    Bt_Print->setEnabled(true);
  }
  // Clears every control's DataChanged flag, so ChkCambioPrevision and the health question in
  // Aceptar see only the user's edits.
  ClearDataChanged(this);
  // A new employee's maternal surname counts as edited, so the check asks
  // about a short one.
  if (mModo == 1) tx_ApMaterno->SetDataChanged(true);
  mCargando = false;
}

// What a new file shows before its lists are filled.
void FrmEmpleado::ValoresIniciales() {
  for (CommandButton* b : bt_Calendario) SetBtnImDown(b);
  Tab_Empl->SetTab(0);
  Ch_Activo->SetValue(1);
  Op_Regimen[0]->SetValue(true);
  // Default base of 15 days; ValidaOtros refuses anything below 15.
  tx_BaseVaca->SetText(QStringLiteral("15"));
  // A new file's contract starts today; LoadEmpleado overwrites this for an existing employee.
  SetDateTxt(tx_FIngreso, HoyDayNum(), kFmtFecha);
}

// Fills the lists: the fixed ones and the database's (institutions,
// countries, the company's unions).
void FrmEmpleado::LlenaListas() {
  Cb_Sr->Clear();
  // Index 0 is the empty title, which ColsIdentidad stores as NULL.
  for (const char* s : {"", "Sr.", "Sra.", "Srta."}) Cb_Sr->AddItem(QString::fromLatin1(s));
  Cb_Sr->SetListIndex(0);
  cb_Region->Clear();
  FillCbRegiones(cb_Region, true);
  cb_Isapre->Clear();
  // "(sin Salud)" carries -1 and "(sin AFP)" carries -2, the values NacionalidadClick selects for
  // "none". A Key of 0 or less means no institution.
  LstAddItem(cb_Isapre, QStringLiteral("(sin Salud)"), -1);
  FillListRs(cb_Isapre, gDbConn, QStringLiteral("SELECT Isapre,idIsapre FROM Isapres ORDER BY Isapre,idIsapre"), -2, false);
  cb_AFP->Clear();
  LstAddItem(cb_AFP, QStringLiteral("(sin AFP)"), -2, true);
  FillListRs(cb_AFP, gDbConn, QStringLiteral("SELECT AFP,idAFP FROM AFP ORDER BY AFP, idAFP"), -2, false);
  Cb_AFPRec->Clear();
  // The collector's blank entry carries 0; ValidaPrevision treats a Key of 0 or less as no
  // collector.
  LstAddItem(Cb_AFPRec, QStringLiteral(" "), 0, true);
  FillListRs(Cb_AFPRec, gDbConn, QStringLiteral("SELECT AFP,idAFP FROM AFP ORDER BY AFP, idAFP"), -2, false);
  Cb_Nacionalidad->Clear();
  // Codes 0 (Chilena) and 1 (Extranjera) contribute. Codes 2, 3 and 16 do not, so a test such as
  // "Key > 1" also catches 16.
  LstAddItem(Cb_Nacionalidad, QStringLiteral("Chilena"), 0, true);
  LstAddItem(Cb_Nacionalidad, QStringLiteral("Chilena / no cotiza"), 16);
  LstAddItem(Cb_Nacionalidad, QStringLiteral("Extranjera"), 1);
  LstAddItem(Cb_Nacionalidad, QStringLiteral("Extranjera / no cotiza"), 2);
  LstAddItem(Cb_Nacionalidad, QStringLiteral("Extranjera / no cotiza - SIS"), 3);
  cb_Pais->Clear();
  FillListRs(cb_Pais, gDbConn, QStringLiteral("SELECT Pais, idPais FROM Paises ORDER BY Pais, idPais"), -1, false);
  Cb_Sexo->Clear();
  LstAddItem(Cb_Sexo, QStringLiteral("Masculino"), 0);
  LstAddItem(Cb_Sexo, QStringLiteral("Femenino"), 1);
  Cb_SegCes->Clear();
  LstAddItem(Cb_SegCes, QStringLiteral("Acogido al Seguro de Cesantía"), 1);
  // Option 7 is offered only after working month 201309. A file stored with 7 in an earlier month
  // finds no item to select.
  if (gAnoMesActual > 201309) LstAddItem(Cb_SegCes, QStringLiteral("Acogido al Seg. Ces. por más de 11 años"), 7);
  LstAddItem(Cb_SegCes, QStringLiteral("Contrato de aprendizaje sin Seg. Cesantía"), 3);
  LstAddItem(Cb_SegCes, QStringLiteral("Menor de 18 años sin Seg. Cesantía"), 4);
  LstAddItem(Cb_SegCes, QStringLiteral("Pensionado sin invalidez parcial sin Seg. Cesantía"), 5);
  LstAddItem(Cb_SegCes, QStringLiteral("Otros sin Seguro de Cesantía"), 6);
  // Option 2's text embeds the date 3 October 2002 formatted as "d mmm yyyy".
  LstAddItem(Cb_SegCes,
             QStringLiteral("Contrato anterior a ") + FmtDatePattern(DiaSerial(2002, 10, 3), QStringLiteral("d mmm yyyy")) +
                 QStringLiteral(", sin Seg. Cesantía"),
             2);
  Cb_TCuenta->Clear();
  for (int i = 1; i <= 2; ++i) LstAddItem(Cb_TCuenta, TxtTipoCuenta[i], i);
  Cb_TPlazo->Clear();
  // Term kinds 0 to 2; kind 1 is the default selection.
  for (int i = 0; i <= 2; ++i) LstAddItem(Cb_TPlazo, TxtTipoPlazo[i], i, i == 1);

  // With -1 before any load, a new employee's first term choice always differs from the original
  // in TPlazoClick.
  mTPlazoOrig = -1;
  TxtSetLocked(tx_PorcRegAnt, true);
  Cb_EstCivil->Clear();
  FillComboFromArray(Cb_EstCivil, RrHhListas.ListaEstadoCivil, true, false);
  Cb_EstCivil->AddItem(QStringLiteral("(estado civil)"), 0);
  Cb_EstCivil->SetItemData(0, 0);
  Cb_EstCivil->SetListIndex(0);
  // Two data lists per item: the fund id (ItemData) and its Previred code (List2), both read by
  // ResumenTasasCotiz. The blank entry is "0" and "S.S.S." is "-2", ahead of the database's funds.
  mCbExCaja->SetNumList(2);
  mCbExCaja->SetControl(Cb_ExCajaReg);
  mCbExCaja->AddItem(QStringLiteral(" "), QStringLiteral("0"), QString(), QString(), true);
  mCbExCaja->AddItem(QStringLiteral("S.S.S."), QStringLiteral("-2"));
  mCbExCaja->FillCombo(gDbConn,
                       QStringLiteral("SELECT ExCajaReg, IdExCajaReg, CodPrevired FROM ExCajasReg ORDER BY ExCajaReg, "
                                      "IdExCajaReg"),
                       QStringLiteral("-2"), false, 0);
  // A new employee always has a contract to register; an existing one gets the same when
  // LoadEmpleado finds no hiring movement in force.
  if (mModo == 1) mRegContrato = true;
  cb_TipoJorn->Clear();
  for (const LreCodigo& j : LreTipoJornada) LstAddItem(cb_TipoJorn, j.Texto, j.Codigo, j.Codigo == 0);
  cb_TipoDiscap->Clear();
  for (int i = 0; i < 4; ++i) LstAddItem(cb_TipoDiscap, LreDiscapacidad[i], i, i == 0);
  cb_Sindic->Clear();
  LstAddItem(cb_Sindic, QString(), 0, true);
  // Only the open company's unions with a RUT are listed, shown as "N° <code>" with the code as
  // data; SqlConcat builds the concatenation for the database's dialect.
  FillListRs(cb_Sindic, gDbConn,
             QStringLiteral("SELECT ") + SqlConcat(gDbDialect, QStringLiteral("'N° '"), QStringLiteral("CodSind")) +
                 QStringLiteral(", CodSind FROM Sindicatos WHERE RutSind > 0 AND idEmpresa=") + StrNum(gIdEmpresa) +
                 QStringLiteral(" ORDER BY CodSind"),
             -2, false);
}

void FrmEmpleado::LoadEmpleado() {
  // Photos are kept in <app path>/Fotos, named after the RUT; the folder is created if missing.
  mFotoDir = gAppPath + QStringLiteral("/Fotos");
  mFotoArch.clear();
  Pc_Foto->setVisible(false);
  QDir().mkpath(mFotoDir);
  Cb_Banco->Clear();
  LstAddItem(Cb_Banco, QString(), 0, true);
  FillListRs(Cb_Banco, gDbConn, QStringLiteral("SELECT Banco, idBanco FROM Bancos WHERE Banco <> ' ' ORDER BY Banco"), -2,
             false);

  QString sql = QStringLiteral(
      "SELECT Rut, Nombre, FIngreso, Cargo, idIsapre, idAFP, idEmpl, Sr, Nombres, ApPaterno, ApMaterno, FTermino, "
      "Indefinido, FIngAFP, Activo, FDesdeSindic, PorcRegAnt, Regimen, ConSegCes, Direc, CodRegion, CodComuna, CodCiudad, "
      "Comuna, Ciudad, Tel, Cel, FNacim, email, Pensionado, Nacional, Sexo, idAFPRecSegCes, FFiniquito, RutAfVol, "
      "NombresAfVol, ApPaternoAfVol, ApMaternoAfVol, AfVolActivo, RolPrivado, Codigo, Obs, EstCivil, IdExCajaReg, "
      "ColMovFija, AnosPrevios, MesesPrevios, NoLibroRemu, Banco, idBanco, TipoCta, NroCta, VacaUsadas, Patronal, "
      "SegAccPat, SubTrabJoven, TipoTrab, FRecVacac, TipoTrabajo, AjVacaProg, SinImpto, TipoJorn, TipoDiscap, "
      "TasaIndemTE, CodSind, BaseVacaAnual, idPais, DirecNro, DirecDpto FROM Empleados WHERE idEmpl=");
  sql += StrNum(mIdEmpl) + QStringLiteral(" AND idEmpresa=") + StrNum(gIdEmpresa);
  // Adds the private-roll visibility condition, so a user who may not see that roll gets no row
  // and the form stays empty.
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  RsPtr rs = mIdEmpl > 0 ? OpenRs(gDbConn, sql) : RsPtr();
  if (rs && !rs->Eof()) {
    // The RUT is read once, because both the identity and the photo's file name use it.
    const QString rut = TxtDesdeDb(rs->Fields(QStringLiteral("Rut")).Value.toString());
    CargaIdentidad(rs, rut);
    CargaPrevision(rs);
    CargaContrato(rs);
    CargaDatosPersonales(rs, rut);
    CargaAfVoluntario(rs);
    Ck_NoLibroRemu->SetValue(std::abs(CampoLng(rs, "NoLibroRemu")) ? 1 : 0);
    CargaBanco(rs);
    CargaOtros(rs);
    ShowAntiguedad();
  }
  CloseRs(rs);

  // A hiring movement still in force at the working month?
  const long d = DiaSerial(static_cast<int>(gAnoMesActual / 100), static_cast<int>(gAnoMesActual % 100), 1);
  RsPtr mv = OpenRs(gDbConn, QStringLiteral("SELECT count(*) FROM MovPersonal  WHERE idEmpl=") + StrNum(mIdEmpl) +
                                 QStringLiteral(" AND idEmpresa=") + StrNum(gIdEmpresa) +
                                 QStringLiteral(" AND TipoMov IN (7,1) And (Hasta = 0 Or Hasta >=") + StrNum(d) + ")");
  const long n = mv && !mv->Eof() ? FldVal(mv, 0).toLongLong() : 0;
  CloseRs(mv);
  // With none in force, the button offers to register the hiring and mRegContrato is set.
  if (n <= 0) {
    Bt_MovPersonal->SetCaption(QStringLiteral("Registrar contratación..."));
    mRegContrato = true;
  }
  // Loading marks nothing as changed. A contract change is pending only for a new employee, and
  // Patronal counts as untouched.
  ClearDataChanged(this);
  mModificado = false;
  mCambioContrato = mModo == 1;
  mPatronalClick = false;
}

// The name and title, the RUT, the position, the dates of the contract and of
// the first contribution, sex, nationality and country.
void FrmEmpleado::CargaIdentidad(const RsPtr& rs, const QString& rut) {
  tx_Rut->SetText(FmtRut(rut.toDouble()));
  FldToTextBox(Tx_Cargo, rs->Fields(QStringLiteral("Cargo")));
  FldToTextBox(tx_Nombre, rs->Fields(QStringLiteral("Nombres")));
  FldToTextBox(tx_ApPaterno, rs->Fields(QStringLiteral("ApPaterno")));
  FldToTextBox(tx_ApMaterno, rs->Fields(QStringLiteral("ApMaterno")));
  FldToTextBox(Tx_Codigo, rs->Fields(QStringLiteral("Codigo")));
  Tx_Codigo->SetText(Tx_Codigo->Text().trimmed());
  FldToTextBox(Tx_Obs, rs->Fields(QStringLiteral("Obs")));
  Tx_Obs->SetText(Tx_Obs->Text().trimmed());
  SetDateTxt(tx_FIngreso, CampoLng(rs, "FIngreso"), kFmtFecha);
  // The loaded start date is kept for DatosContrato, which compares it with the edited one.
  mFIngresoOrig = CampoLng(rs, "FIngreso");
  LstSelItemData(Cb_Sexo, CampoLng(rs, "Sexo"));
  LstSelItemData(Cb_Nacionalidad, CampoLng(rs, "Nacional"));
  LstSelItemData(cb_Pais, CampoLng(rs, "idPais"));
  SetDateTxt(Tx_FIngAFP, CampoLng(rs, "FIngAFP"), kFmtFecha);
  ApsrSelByText(Cb_Sr, Campo(rs, "Sr").toString().trimmed());
}

// The pension regime, the AFP and the health insurer.
void FrmEmpleado::CargaPrevision(const RsPtr& rs) {
  const long idAfp = CampoLng(rs, "idAFP");
  // An idAFP of -1 marks the old regime; ColsPrevision writes that same -1 when mRegimen is not 0.
  Op_Regimen[0]->SetValue(idAfp != -1);
  Op_Regimen[1]->SetValue(idAfp == -1);
  Ck_Pension->SetValue(CampoLng(rs, "Pensionado") != 0 ? 1 : 0);
  LstSelItemData(cb_Isapre, CampoLng(rs, "idIsapre"));
  LstSelItemData(cb_AFP, idAfp);
  if (CampoLng(rs, "Regimen") == 1) {
    mCbExCaja->SelItem(StrNum(CampoLng(rs, "IdExCajaReg")));
    // PorcRegAnt is stored as a fraction: 0.1234 is shown as 12.34 with the regional decimal
    // separator.
    tx_PorcRegAnt->SetText(FmtNumRegional(Campo(rs, "PorcRegAnt").toDouble() * 100, 2));
  } else {
    mCbExCaja->SetListIndex(0);
    Cb_ExCajaReg->setEnabled(false);
  }
  // The rate box is editable only when the stored regime is 1.
  TxtSetLocked(tx_PorcRegAnt, CampoLng(rs, "Regimen") == 0);
}

// The term of the contract, the private roll, the union, whether in force,
// the unemployment insurance and the years contributed before.
void FrmEmpleado::CargaContrato(const RsPtr& rs) {
  // The "Indefinido" column holds the term kind, not a yes/no flag.
  mTPlazoOrig = CampoLng(rs, "Indefinido");
  LstSelItemData(Cb_TPlazo, mTPlazoOrig);
  Ch_RolPrivado->SetValue(CampoLng(rs, "RolPrivado") != 0 ? 1 : 0);
  // The original end date is taken only for kinds other than 1 (indefinite); for kind 1 it is left
  // as it was.
  if (mTPlazoOrig != 1) mFTerminoOrig = CampoLng(rs, "FTermino");
  SetDateTxt(tx_FTermino, CampoLng(rs, "FTermino"), kFmtFecha);
  LstSelItemData(cb_Sindic, CampoLng(rs, "CodSind"));
  // Without a stored union date the date box and its button stay disabled.
  if (CampoLng(rs, "FDesdeSindic") > 0) {
    SetDateTxt(Tx_FDesdeSindic, CampoLng(rs, "FDesdeSindic"), kFmtFecha);
  } else {
    TxtSetLocked(Tx_FDesdeSindic, true);
    bt_FDesdeSindic->setEnabled(false);
  }
  Ch_Activo->SetValue(std::abs(CampoLng(rs, "Activo")) ? 1 : 0);
  Ck_Patronal->SetValue(std::abs(CampoLng(rs, "Patronal")) ? 1 : 0);
  // The accident insurance flag is loaded only when Patronal is ticked.
  if (Ck_Patronal->Value() == 1) Ck_SegAccPat->SetValue(std::abs(CampoLng(rs, "SegAccPat")) ? 1 : 0);
  LstSelItemData(Cb_SegCes, CampoLng(rs, "ConSegCes"));
  LstSelItemData(Cb_AFPRec, CampoLng(rs, "idAFPRecSegCes"));
  Ck_ColMovFija->SetValue(std::abs(CampoLng(rs, "ColMovFija")) ? 1 : 0);
  // Null years or months stay blank rather than showing 0.
  Tx_AnosPrevios->SetText(rs->Fields(QStringLiteral("AnosPrevios")).IsNull() ? QString() : StrNum(CampoLng(rs, "AnosPrevios")));
  tx_MesesPrevios->SetText(rs->Fields(QStringLiteral("MesesPrevios")).IsNull() ? QString() : StrNum(CampoLng(rs, "MesesPrevios")));
  Tx_VacaUsadas->SetText(CampoLng(rs, "VacaUsadas") > 0 ? StrNum(CampoLng(rs, "VacaUsadas")) : QString());
}

// Address, telephones, birth date, e-mail and the photo.
void FrmEmpleado::CargaDatosPersonales(const RsPtr& rs, const QString& rut) {
  FldToTextBox(Tx_Dir, rs->Fields(QStringLiteral("Direc")));
  Tx_Dir->SetText(Tx_Dir->Text().trimmed());
  FldToTextBox(tx_DirNro, rs->Fields(QStringLiteral("DirecNro")));
  FldToTextBox(tx_DirDpto, rs->Fields(QStringLiteral("DirecDpto")));
  LstSelItemData(cb_Region, CampoLng(rs, "CodRegion"));
  LstSelItemData(cb_Provinc, CampoLng(rs, "CodCiudad"));
  LstSelItemData(Cb_Comuna, CampoLng(rs, "CodComuna"));
  const QString comuna = Campo(rs, "Comuna").toString().trimmed(), ciudad = Campo(rs, "Ciudad").toString().trimmed();
  // Province or commune text stored without its code cannot be selected in the lists, so the user
  // is asked to pick both again.
  if ((!comuna.isEmpty() && CampoLng(rs, "CodComuna") == 0) || (!ciudad.isEmpty() && CampoLng(rs, "CodCiudad") == 0))
    MsgAviso(QStringLiteral("Por favor, debe volver a seleccionar:") + kCrLf + QStringLiteral("provincia: '") + ciudad +
                 "'" + kCrLf + QStringLiteral("y comuna: '") + comuna + "'" + kCrLf +
                 QStringLiteral("en los Datos Personales del empleado."),
             MsgStyle::Information);
  FldToTextBox(Tx_Tel, rs->Fields(QStringLiteral("Tel")));
  FldToTextBox(Tx_Cel, rs->Fields(QStringLiteral("Cel")));
  for (TextBox* t : {Tx_Tel, Tx_Cel}) t->SetText(t->Text().trimmed());
  SetDateTxt(Tx_FNacim, CampoLng(rs, "FNacim"), kFmtFecha);
  if (!Blank(Tx_FNacim)) ShowEdad();
  FldToTextBox(Tx_email, rs->Fields(QStringLiteral("email")));
  Tx_email->SetText(Tx_email->Text().trimmed());
  CargaFoto(rut);
}

// The voluntary affiliate.
void FrmEmpleado::CargaAfVoluntario(const RsPtr& rs) {
  // The voluntary affiliate's RUT is stored as text; only a value above 0 loads the affiliate's
  // fields.
  const double rutAf = TxtDesdeDb(Campo(rs, "RutAfVol").toString()).toDouble();
  if (rutAf > 0) {
    Tx_RutAfVol->SetText(FmtRut(rutAf));
    FldToTextBox(Tx_NombresAfVol, rs->Fields(QStringLiteral("NombresAfVol")));
    FldToTextBox(Tx_ApPaternoAfVol, rs->Fields(QStringLiteral("ApPaternoAfVol")));
    FldToTextBox(Tx_ApMaternoAfVol, rs->Fields(QStringLiteral("ApMaternoAfVol")));
    for (TextBox* t : {Tx_NombresAfVol, Tx_ApPaternoAfVol, Tx_ApMaternoAfVol}) t->SetText(t->Text().trimmed());
    Ch_AfVolActivo->SetValue(std::abs(CampoLng(rs, "AfVolActivo")) ? 1 : 0);
  }
}

// The bank account (a name stored before the bank list is offered for checking).
void FrmEmpleado::CargaBanco(const RsPtr& rs) {
  const QString banco = Campo(rs, "Banco").toString().trimmed();
  // A bank name stored as text is selected by id when an id exists, otherwise by matching text.
  // Once a bank is selected, ColsOtros writes Banco as NULL, so the text disappears at the next
  // save.
  if (!banco.isEmpty())
    MsgAviso(QStringLiteral("Verifique que el banco seleccionado sea '") + banco + QStringLiteral("'."), MsgStyle::Information);
  if (CampoLng(rs, "idBanco") > 0)
    LstSelItemData(Cb_Banco, CampoLng(rs, "idBanco"));
  else if (!banco.isEmpty()) {
    const int i = LstFindText(Cb_Banco, banco);
    if (i >= 0) Cb_Banco->SetListIndex(i);
  }
  LstSelItemData(Cb_TCuenta, CampoLng(rs, "TipoCta"));
  FldToTextBox(Tx_NroCta, rs->Fields(QStringLiteral("NroCta")));
  Tx_NroCta->SetText(Tx_NroCta->Text().trimmed());
}

// Civil status, the kinds of worker, vacation settings, working day, disability
// and the severance rate.
void FrmEmpleado::CargaOtros(const RsPtr& rs) {
  LstSelItemData(Cb_EstCivil, CampoLng(rs, "EstCivil"));
  Ck_SubTrabJoven->SetValue(std::abs(CampoLng(rs, "SubTrabJoven")) ? 1 : 0);
  const long tipoTrab = CampoLng(rs, "TipoTrab");
  Ck_TrAgricola->SetValue(tipoTrab == 1);
  ck_Profe->SetValue(tipoTrab == 2);
  ck_TrCasaPart->SetValue(tipoTrab == 3);
  SetDateTxt(Tx_FRecVacac, CampoLng(rs, "FRecVacac"), kFmtFecha);
  // An adjustment of 0 is shown blank.
  tx_AjVacaProg->SetText(CampoLng(rs, "AjVacaProg") != 0 ? FmtNumRegional(CampoLng(rs, "AjVacaProg"), 0) : QString());
  ck_SinImpto->SetValue(std::abs(CampoLng(rs, "SinImpto")) ? 1 : 0);
  LstSelItemData(cb_TipoJorn, CampoLng(rs, "TipoJorn"));
  LstSelItemData(cb_TipoDiscap, CampoLng(rs, "TipoDiscap"));
  if (!rs->Fields(QStringLiteral("TasaIndemTE")).IsNull()) {
    // The fraction times 100 with two decimals, then the locale's separator: 0.0111 becomes
    // "1.11", then "1,11" where the comma is the separator.
    QString s = QString::number(Campo(rs, "TasaIndemTE").toDouble() * 100, 'f', 2);
    tx_TasaIndemTE->SetText(s.replace('.', SepDecimalActual()));
  }
  tx_BaseVaca->SetText(rs->Fields(QStringLiteral("BaseVacaAnual")).IsNull() ? QString() : StrNum(CampoLng(rs, "BaseVacaAnual")));
}

void FrmEmpleado::CargaFoto(const QString& rut) {
  // Tries <rut>.jpg, then <rut>.gif. A nonzero FitPicture result counts as not found, so mFotoArch
  // ends as the file shown or empty, and the picture box is shown only in the first case.
  mFotoArch = rut + QStringLiteral(".jpg");
  if (FitPicture(Pc_Foto, mFotoDir + "/" + mFotoArch, 270 * 15, 320 * 15, true, false) != 0) {
    mFotoArch = rut + QStringLiteral(".gif");
    if (FitPicture(Pc_Foto, mFotoDir + "/" + mFotoArch, 270 * 15, 320 * 15, true, false) != 0) mFotoArch.clear();
  }
  Pc_Foto->setVisible(!mFotoArch.isEmpty());
}

void FrmEmpleado::HabilitaControles() {
  // EnableFormCtrls would override the collector AFP's state, which AfpClick and SegCesClick set
  // during load, so the state is saved and restored.
  const bool afpRec = Cb_AFPRec->isEnabled();
  // Every control is editable only with the employee-administration privilege; printing stays
  // available regardless.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpleados));
  Bt_Print->setEnabled(true);
  Cb_AFPRec->setEnabled(afpRec);
  TxtSetLocked(tx_PorcRegAnt, Op_Regimen[0]->Value());
  if (cb_Sindic->ListIndex() <= 0) {
    TxtSetLocked(Tx_FDesdeSindic, true);
    bt_FDesdeSindic->setEnabled(false);
  }
  Ck_SegAccPat->setEnabled(Ck_Patronal->Value() == 1);
  if (!gVerRolPrivado) Ch_RolPrivado->setEnabled(false);
  // Users with exactly this privilege value do not see the tabs, and the window shrinks to what
  // remains.
  if (gPrivilegios == 8192) {
    Tab_Empl->hide();
    adjustSize();
  }
}

// ----------------------------------------------------------------- text fields
// Runs what the window itself does to its boxes (a RUT shown in its editing
// form, without dots, or in its display form; a list filled): no change of the
// user's. What he typed has marked the file already.
void FrmEmpleado::SinMarcarCambio(const std::function<void()>& formato) {
  // Only mModificado is restored; the controls' own DataChanged flags are left as the formatting
  // set them.
  const bool modif = mModificado;
  formato();
  mModificado = modif;
}

void FrmEmpleado::RutLostFocus() {
  if (OptValidRut == 0 || Blank(tx_Rut)) return;
  SinMarcarCambio([this] { TxtValidaRut(tx_Rut, true); });
}

void FrmEmpleado::RutAfVolLostFocus() {
  if (OptValidRut == 0 || Blank(Tx_RutAfVol)) return;
  // A nonpositive number means the text is not a valid RUT; the box keeps focus.
  const int32_t n = RutNumero(Tx_RutAfVol->Text());
  if (n <= 0) {
    MsgAviso(QStringLiteral("Rut Afiliado Voluntario inválido."), MsgStyle::Exclamation);
    Foco(Tx_RutAfVol);
    return;
  }
  SinMarcarCambio([this, n] { Tx_RutAfVol->SetText(FmtRut(n)); });
  Ch_AfVolActivo->SetValue(1);
}

void FrmEmpleado::FIngresoLostFocus() {
  if (Blank(tx_FIngreso)) return;
  DateTxtLostFocus(tx_FIngreso, false);
  // Only a changed date counts as a contract change.
  if (!tx_FIngreso->DataChanged()) return;
  // The start date leaves the unemployment-insurance choice alone: the list
  // always holds the option of contracts before October 2002.
  mCambioContrato = true;
  mModificado = true;
  ShowAntiguedad();
}

void FrmEmpleado::FTerminoLostFocus() {
  if (tx_FTermino->Locked()) return;
  // A blank end date is rewritten as date 0 while keeping its DataChanged flag, so clearing the
  // date still counts as a change.
  if (Blank(tx_FTermino)) {
    const bool ch = tx_FTermino->DataChanged();
    SetDateTxt(tx_FTermino, 0, kFmtFecha);
    tx_FTermino->SetDataChanged(ch);
  } else {
    DateTxtLostFocus(tx_FTermino, false);
  }
  if (tx_FTermino->DataChanged()) {
    mCambioContrato = true;
    mModificado = true;
  }
  ShowAntiguedad();
}

void FrmEmpleado::ShowEdad() {
  const long b = GetDateTxt(Tx_FNacim, false);
  mEdadPension = false;
  const long hoy = HoyDayNum();
  // Accepted birth dates lie between 36525 days (about 100 years) and 3650 days (about 10 years)
  // before today; any other date is cleared.
  if (b < hoy - 36525 || b > hoy - 3650) {
    MsgAviso(QStringLiteral("Fecha de nacimiento inválida."), MsgStyle::Exclamation);
    SetDateTxt(Tx_FNacim, 0, kFmtFecha);
    La_Edad->SetCaption(QString());
    return;
  }
  La_Edad->SetCaption(StrNum(AgeInYears(b)));
  ChkEdadJubila();
}

void FrmEmpleado::ShowAntiguedad() {
  if (Blank(tx_FIngreso)) {
    la_Antig->SetCaption(QString());
    return;
  }
  // Up to the termination date or, without one, today: both days served.
  const long termino = GetDateTxt(tx_FTermino, false);
  short meses = 0;
  // Years served as a fraction, counted from the start date to the end date or to today.
  // FinTiempoServido gives the end used, and the month count is not used here.
  const double a =
      AnosServicioFrac(GetDateTxt(tx_FIngreso, false), meses, FinTiempoServido(termino > 0 ? termino : HoyDayNum()));
  // Rounded to three decimals with the regional separator: 2.5 years shows as 2,500.
  QString s = QString::number(RedondeaDec(a, 3), 'f', 3);
  la_Antig->SetCaption(s.replace('.', SepDecimalActual()));
}

// ----------------------------------------------------------------- choice rules
void FrmEmpleado::RegionClick() {
  // Both dependent lists are emptied first, so no province or commune of the previous region
  // remains.
  cb_Provinc->Clear();
  Cb_Comuna->Clear();
  const long cod = Key(cb_Region);
  // Filling the provinces selects one by code: the region alone does not
  // mark the file changed.
  if (cod > 0) SinMarcarCambio([this, cod] { FillCbCiudades(cb_Provinc, static_cast<int>(cod), true); });
}

void FrmEmpleado::ProvincClick() {
  Cb_Comuna->Clear();
  const long cod = Key(cb_Provinc);
  if (cod > 0) FillCbComunas(Cb_Comuna, cod, true);
}

void FrmEmpleado::NacionalidadClick() {
  const long n = Key(Cb_Nacionalidad);
  // Codes 0 and 1 contribute normally and need no hint.
  if (n < 2) {
    Cb_Nacionalidad->setToolTip(QString());
    return;
  }
  if (n == 2 || n == 16)
    Cb_Nacionalidad->setToolTip(QStringLiteral("Permite no cotizar Salud, AFP o Seguro Cesantía."));
  else if (n == 3)
    Cb_Nacionalidad->setToolTip(QStringLiteral("No cotiza SIS y permite no cotizar Salud, AFP o Seguro Cesantía."));
  // Codes 2, 3 and 16 select no health insurer (-1), no AFP (-2) and "Otros sin Seguro de
  // Cesantía" (6). The legal reminder is skipped while loading.
  if (n == 2 || n == 3 || n == 16) {
    LstSelItemData(cb_Isapre, -1);
    LstSelItemData(cb_AFP, -2);
    LstSelItemData(Cb_SegCes, 6);
    if (!mCargando)
      MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                   (n == 16 ? QStringLiteral("Esta opción sólo debería utilizarse si el trabajador ya cotiza por el tope "
                                             "en otro trabajo.")
                            : QStringLiteral("Usted debería revisar lo que indica la ley n° 18156 para verificar si el "
                                             "trabajador cumple los requisitos para no cotizar.")),
               MsgStyle::Exclamation);
  }
}

void FrmEmpleado::AfpClick() {
  // With no AFP (Key -2 or blank) a collector AFP may be chosen, given the privilege. With an AFP
  // the collector is cleared and disabled.
  if (Key(cb_AFP) <= 0) {
    Cb_AFPRec->setEnabled(ChkPrivUsuario(PrivAdmEmpleados));
  } else {
    Cb_AFPRec->SetListIndex(0);
    Cb_AFPRec->setEnabled(false);
  }
}

void FrmEmpleado::AfpLostFocus() {
  // The warning applies only to a contributing nationality (0 or 1), under pension age, not
  // pensioned and without an AFP. Ages 65 and 60 match ChkEdadJubila's thresholds.
  if (Key(Cb_Nacionalidad) > 1 || mEdadPension || Ck_Pension->Value() == 1 || Key(cb_AFP) > 0) return;
  MsgAviso(QStringLiteral("Si no está pensionado o tiene menos de ") + (Key(Cb_Sexo) == 0 ? "65" : "60") +
               QStringLiteral(" años,") + kCrLf + QStringLiteral("debe seleccionar una AFP."),
           MsgStyle::Exclamation);
}

void FrmEmpleado::IsapreLostFocus() {
  const long n = Key(Cb_Nacionalidad);
  if (Key(cb_Isapre) <= 0 && !NacionalNoCotiza(static_cast<int16_t>(n)))
    MsgAviso(QStringLiteral("Debe seleccionar una Isapre o FONASA"), MsgStyle::Exclamation);
}

// mRegimen is what gets saved. The old regime selects the health item with data 1, clears the AFP,
// enables the former fund and proposes a rate; the current regime resets the fund to its blank
// entry.
void FrmEmpleado::RegimenClick(int index) {
  mRegimen = index;
  cb_AFP->setEnabled(index == 0);
  SegCesClick();
  // Cleared first, so the current regime leaves no rate and the old one gets a fresh proposal.
  tx_PorcRegAnt->SetText(QString());
  if (index == 1) {
    LstSelItemData(cb_Isapre, 1);
    cb_AFP->SetListIndex(-1);
    Cb_ExCajaReg->setEnabled(true);
    ResumenTasasCotiz();
  } else {
    Cb_ExCajaReg->setEnabled(false);
    mCbExCaja->SetListIndex(0);
  }
  TxtSetLocked(tx_PorcRegAnt, index == 0);
}

void FrmEmpleado::SegCesClick() {
  const long c = Key(Cb_SegCes);
  // Kinds 1 and 7 are covered by the insurance; a collector can be chosen only while no AFP is
  // selected.
  if (c == 1 || c == 7) {
    Cb_AFPRec->setEnabled(cb_AFP->ListIndex() <= 0);
  } else {
    Cb_AFPRec->SetListIndex(0);
    Cb_AFPRec->setEnabled(false);
  }
  // Patronal with any kind other than 6 prompts a reminder, except while loading.
  if (!mCargando && c != 6 && Ck_Patronal->Value() == 1)
    MsgAviso(QStringLiteral("Al tener Sueldo Patronal, debería seleccionar 'Otros sin Seguro de Cesantía', verifique "
                            "que sea lo correcto."),
             MsgStyle::Information);
}

void FrmEmpleado::PatronalClick() {
  if (Ck_Patronal->Value() == 1) {
    Ck_SegAccPat->setEnabled(true);
    // From working month 201801 on, ticking Patronal also ticks the accident insurance.
    if (gAnoMesActual >= 201801) Ck_SegAccPat->SetValue(1);
    if (!mCargando)
      MsgAviso(QStringLiteral("Recuerde que los sueldos patronales deberían declararse como Independientes y no "
                              "incluirlos en la planilla de la empresa.") +
                   kCrLf + kCrLf +
                   QStringLiteral("Previred acepta incluir sueldos patronales dentro de la nómina, pero de acuerdo a lo "
                                  "indicado por la Superintendencia de Seguridad Social en el Compendio de Normas y en la "
                                  "Circular 3431, del 1/07/2019, los socios no podrán incorporarse como un trabajador en "
                                  "la planilla de la empresa.") +
                   kCrLf + QStringLiteral("Queda a su criterio seleccionar esta opción."),
               MsgStyle::Information);
  } else {
    Ck_SegAccPat->SetValue(0);
    Ck_SegAccPat->setEnabled(false);
  }
  // Tells ValidaPrevision that Patronal was touched in this session, so only then does it ask for
  // confirmation.
  mPatronalClick = true;
}

void FrmEmpleado::TipoTrabClick(CheckBox* ck) {
  // Unticking does nothing; ticking clears the other two kinds.
  if (mCargando || ck->Value() != 1) return;
  for (CheckBox* o : {ck_Profe, Ck_TrAgricola, ck_TrCasaPart})
    if (o != ck) o->SetValue(0);
  if (ck == ck_Profe) {
    MsgAviso(QStringLiteral("Al marcar esta opción, se puede modificar el texto 'Sueldo Base' en la liquidación de "
                            "sueldos."),
             MsgStyle::Information);
    mModificado = true;
  } else if (ck == Ck_TrAgricola) {
    MsgAviso(QStringLiteral("Al marcar esta opción, se modifica la forma de calcular el impuesto único para Trabajador "
                            "Agrícola.") +
                 kCrLf + QStringLiteral("Impuesto = (Haberes tributables - 10 UTM) * 3.5%") + kCrLf +
                 QStringLiteral("Esto se aplica desde ") + FmtAnoMes(201801, 0) +
                 QStringLiteral(", al recalcular podría cambiar el valor anterior."),
             MsgStyle::Information);
  } else {
    // House workers get insurance kind 1 and a compensation rate of 1.11 in the regional format.
    LstSelItemData(Cb_SegCes, 1);
    QString s = QStringLiteral("1.11");
    tx_TasaIndemTE->SetText(s.replace('.', SepDecimalActual()));
  }
}

void FrmEmpleado::TPlazoClick() {
  const long k = Key(Cb_TPlazo);
  if (k == 1) {
    // Choosing indefinite (1) clears the end date. The flag stays set if the date was edited or
    // not blank, so removing a date still counts as a change.
    const bool ch = tx_FTermino->DataChanged() || !Blank(tx_FTermino);
    SetDateTxt(tx_FTermino, 0, kFmtFecha);
    tx_FTermino->SetDataChanged(ch);
  }
  // Compared with the loaded kind; for a new employee the original -1 never matches.
  if (k != mTPlazoOrig) {
    mModificado = true;
    mCambioContrato = true;
  }
}

void FrmEmpleado::SindicClick() {
  if (cb_Sindic->ListIndex() > 0) {
    // A union chosen without a date gets the first day of the current calendar month, not of the
    // working month.
    if (GetDateTxt(Tx_FDesdeSindic, false) == 0) {
      const QDate hoy = QDate::currentDate();
      SetDateTxt(Tx_FDesdeSindic, DiaSerial(hoy.year(), hoy.month(), 1), kFmtFecha);
    }
    TxtSetLocked(Tx_FDesdeSindic, false);
    bt_FDesdeSindic->setEnabled(true);
  } else {
    SetDateTxt(Tx_FDesdeSindic, 0, kFmtFecha);
    TxtSetLocked(Tx_FDesdeSindic, true);
    bt_FDesdeSindic->setEnabled(false);
  }
}

void FrmEmpleado::ChkEdadJubila() {
  // The age is read back from the label; an empty label gives 0, which is never pension age.
  const int edad = La_Edad->Caption().trimmed().toInt();
  const long sexo = Key(Cb_Sexo);
  mEdadPension = (edad > 64 && sexo == 0) || (edad > 59 && sexo == 1);
}

void FrmEmpleado::ChkPensionInvalidez() {
  if (mCargando) return;
  const long t = Key(cb_TipoDiscap);
  // Disability kinds 2 and 3 cannot go with a pension, so the kind resets to 0.
  if ((t == 2 || t == 3) && Ck_Pension->Value() == 1) {
    MsgAviso(QStringLiteral("Si está Pensionado no puede tener pensión por Invalidez.") + kCrLf +
                 QStringLiteral("Vuelva a seleccionar el Tipo de Invalidez."),
             MsgStyle::Exclamation);
    cb_TipoDiscap->SetListIndex(0);
  }
}

void FrmEmpleado::ChkAnosPrevios() {
  // For example 9 years and 14 months gives 122 months; over 120 only informs.
  const long meses = Tx_AnosPrevios->Text().trimmed().toLong() * 12 + tx_MesesPrevios->Text().trimmed().toLong();
  if (meses > 120)
    MsgAviso(QStringLiteral("Para el cálculo de Vacaciones Progresivas a lo más se consideran 10 años anteriores "
                            "cotizando, es decir, 120 meses."),
             MsgStyle::Information);
}

void FrmEmpleado::ResumenTasasCotiz() {
  // Only the old regime has a rate; in the current one the box is emptied.
  if (!Op_Regimen[1]->Value()) {
    tx_PorcRegAnt->SetText(QString());
    return;
  }
  // Computed from the fund id, its Previred code and the company's mutual, CCAF and caja
  // percentage for the month. cajaExcede triggers the warning about the 7% maximum.
  const TasaRegAnt t = CalcTasaRegAnt(mCbExCaja->ItemData(), mCbExCaja->List2(), gRegAnoMesEmpr.idMutual,
                                      gRegAnoMesEmpr.idCCAF, gRegAnoMesEmpr.PorcCaja);
  if (t.cajaExcede) MsgAviso(QStringLiteral("El porcentaje de la CCAF no puede ser más de ") + FmtPctRegional(0.07, 1), MsgStyle::Exclamation);
  tx_PorcRegAnt->SetText(t.texto);
  // The proposal is explained only when a real fund (index above 0) is chosen, and not while
  // loading.
  if (Cb_ExCajaReg->ListIndex() > 0 && !mCargando)
    MsgAviso(QStringLiteral("El ") + t.texto +
                 QStringLiteral("% es sólo un porcentaje propuesto, debe verificarlo en el sitio web del IPS, porque es "
                                "diferente para cada Ex Caja.") +
                 kCrLf + t.resumen,
             MsgStyle::Information);
}

bool FrmEmpleado::ChkCambioPrevision() const {
  // Any of these edits requires recalculating the month's payroll.
  for (const QObject* c : std::initializer_list<const QObject*>{Cb_SegCes, cb_AFP, cb_Isapre, Ck_Pension, tx_PorcRegAnt,
                                                                  Cb_ExCajaReg, Cb_AFPRec, Cb_TPlazo, ck_SinImpto,
                                                                  tx_TasaIndemTE})
    if (CtlDataChanged(c)) return true;
  // A changed end date matters only inside the working month: with working month 202405, an end
  // date of 15 May 2024 gives 2024 * 100 + 5 = 202405 and returns true.
  if (tx_FTermino->DataChanged()) {
    const long t = GetDateTxt(tx_FTermino, false);
    int y = 0, m = 0, d = 0;
    SerialYmd(t, &y, &m, &d);
    if (t > 0 && y * 100L + m == gAnoMesActual) return true;
  }
  return false;
}

// ----------------------------------------------------------------- validation
// Refuses the file: the message, the tab (-1: none) and the box to correct.
bool FrmEmpleado::Rehusa(const QString& msg, int pagina, QWidget* foco) {
  MsgAviso(msg, MsgStyle::Exclamation);
  if (pagina >= 0) Tab_Empl->SetTab(pagina);
  Foco(foco);
  return false;
}

// The checks in their order, the questions among them; false at the first
// refusal (nothing is stored).
bool FrmEmpleado::ValidaEmpleado() {
  // Reset on every attempt, so a refused or repeated validation leaves no deletion pending from an
  // earlier answer.
  mBorraTrasTermino = false;
  mMesTermino = 0;
  // Short-circuit: later groups, and their questions, run only when the earlier ones pass.
  return ValidaIdentidad() && ValidaContrato() && ValidaPrevision() && ValidaOtros();
}

// The RUT and code against the other employees, the names, sex and nationality.
bool FrmEmpleado::ValidaIdentidad() {
  // 1. Same RUT and code
  if (!Blank(tx_Rut)) {
    // Duplicates are RUT plus code within the company, excluding this employee. Two files with the
    // same RUT and both codes empty ('' = '') collide.
    QString sql = QStringLiteral("SELECT idEmpl, ") + SqlNombreEmpl(false, QStringLiteral("Empleados"), false) +
                  QStringLiteral(" AS NombCompleto FROM Empleados WHERE Rut='") + StrNum(RutNumero(tx_Rut->Text())) +
                  QStringLiteral("' AND idEmpresa=") + StrNum(gIdEmpresa) + QStringLiteral(" AND Codigo=") + T(Tx_Codigo);
    if (mIdEmpl != 0) sql += QStringLiteral(" AND idEmpl<>") + StrNum(mIdEmpl);
    RsPtr rs = OpenRs(gDbConn, sql);
    if (rs && !rs->Eof()) {
      const QString nombre = FldVal(rs, QStringLiteral("NombCompleto")).toString().trimmed();
      CloseRs(rs);
      MsgAviso(QStringLiteral("Ya existe otro empleado con el mismo RUT y código (") + nombre + QStringLiteral(").") +
                   kCrLf + QStringLiteral("Si es la misma persona, puede utilizar el código para diferenciarlos."),
               MsgStyle::Exclamation);
      return false;
    }
    CloseRs(rs);
  } else if (Dialogs().messageBox(QStringLiteral("¡Atención!. El RUT de este empleado no ha sido ingresado.") + kCrLf +
                                      QStringLiteral("¿Desea continuar?"),
                                  kAsk | MsgStyle::DefaultButton2, QStringLiteral("Datos Empleado")) != MsgResult::Yes) {
    return false;
  }
  // 2. Names
  if (!TxtValidaNombre(tx_Nombre, QStringLiteral("Nombre"), false)) return false;
  if (!TxtValidaNombre(tx_ApPaterno, QStringLiteral("Apellido Paterno"), false)) return false;
  const bool extranjero = NacionalExtranjero(static_cast<uint8_t>(Key(Cb_Nacionalidad) & 0xFF));
  if (!TxtValidaNombre(tx_ApMaterno, QStringLiteral("Apellido Materno"), extranjero)) return false;
  // 3, 4
  if (Cb_Sexo->ListIndex() < 0) return Rehusa(QStringLiteral("Debe seleccionar el sexo."), -1, Cb_Sexo);
  if (Cb_Nacionalidad->ListIndex() < 0)
    return Rehusa(QStringLiteral("Debe seleccionar la nacionalidad."), -1, Cb_Nacionalidad);
  return true;
}

// The dates of the contract, of birth and of the first contribution, the position
// and the union.
bool FrmEmpleado::ValidaContrato() {
  const long hoy = HoyDayNum();
  // 5, 6
  const long f = GetDateTxt(tx_FIngreso, false);
  // A serial below 1000 is treated as no date.
  if (f < 1000) return Rehusa(QStringLiteral("Debe ingresar la fecha de inicio del contrato."), -1, tx_FIngreso);
  const long t = GetDateTxt(tx_FTermino, false);
  const long k = Key(Cb_TPlazo);
  // Fixed term (0) needs an end date; indefinite (1) and project (2) do not.
  if (k == 0 && t < 1000)
    return Rehusa(QStringLiteral("Si no tiene término indefinido y no es Por Proyecto, usted debe ingresar la fecha de "
                                 "término."),
                  -1, tx_FTermino);
  // The difference is in days: from 1 January to 1 March of the following year (about 425 days)
  // only warns and does not refuse.
  if (k == 0 && t - f > 365)
    MsgAviso(QStringLiteral("El contrato fijo no debería tener una duración de más de un año (Art 159 número 4). En el "
                            "caso de gerentes, profesionales o técnicos de instituciones del estado el plazo puede ser "
                            "hasta dos años. "),
             MsgStyle::Exclamation);
  if (k == 2 && t < 1000)
    MsgAviso(QStringLiteral("El Contrato por Proyecto o Faena no requiere fecha de término, sin embargo Previved no "
                            "soporta este tipo de contrato, por lo tanto al registrar el contrato para Previred debe "
                            "seleccionar Contrato a Plazo Fijo."),
             MsgStyle::Exclamation);
  // A non-empty text from ContratoFechasFuera is the refusal message.
  if (const QString fuera = ContratoFechasFuera(f, t); !fuera.isEmpty()) return Rehusa(fuera, -1, tx_FTermino);
  // 7
  if (t > 1000 && t < hoy && Ch_Activo->Value() == 1)
    MsgAviso(QStringLiteral("Este empleado está marcado como Vigente pero su contrato ya expiró.") + kCrLf +
                 QStringLiteral("Puede quitar la marca de Vigente para evitar que se muestre en algunas listas."),
             MsgStyle::Information);
  // 8, 9
  if (Blank(Tx_FNacim)) return Rehusa(QStringLiteral("Debe ingresar la fecha de nacimiento."), -1, Tx_FNacim);
  const long b = GetDateTxt(Tx_FNacim, false);
  // Validation uses 36500 days as the upper age limit, against 36525 in ShowEdad.
  if (b < hoy - 36500 || b > hoy - 3650) return Rehusa(QStringLiteral("Fecha de nacimiento inválida."), -1, Tx_FNacim);
  const long a = GetDateTxt(Tx_FIngAFP, false);
  // A first contribution date above 100 must fall between the birth date and today.
  if (a > 100 && (a < b || a > hoy))
    return Rehusa(QStringLiteral("Fecha de primera cotización inválida."), -1, Tx_FIngAFP);
  // 10, 11
  if (Blank(Tx_Cargo)) return Rehusa(QStringLiteral("Debe ingresar el cargo"), -1, Tx_Cargo);
  if (cb_Sindic->ListIndex() > 0 && GetDateTxt(Tx_FDesdeSindic, false) == 0)
    return Rehusa(QStringLiteral("Debe ingresar la fecha de ingreso al sindicato."), -1, Tx_FDesdeSindic);
  return true;
}

// The health insurer, the AFP or the old regime's fund, and the unemployment
// insurance.
bool FrmEmpleado::ValidaPrevision() {
  const long f = GetDateTxt(tx_FIngreso, false);
  const long t = GetDateTxt(tx_FTermino, false);
  // 12, 13
  const long nac = Key(Cb_Nacionalidad);
  if (mRegimen == 0) {
    // The health insurer is required only for nationalities 0 and 1.
    if (Key(cb_Isapre) <= 0 && nac < 2)
      return Rehusa(QStringLiteral("Debe seleccionar una Isapre o FONASA."), 0, cb_Isapre);
    const bool pension = Ck_Pension->Value() == 1;
    // Refused when the employee contributes, is under pension age, has no AFP (index 0 is "(sin
    // AFP)") and is not pensioned, or is pensioned with nothing selected at all. A pensioner may
    // therefore keep "(sin AFP)".
    if ((!NacionalNoCotiza(static_cast<int16_t>(nac)) && !mEdadPension && cb_AFP->ListIndex() <= 0 && !pension) ||
        (cb_AFP->ListIndex() < 0 && pension))
      return Rehusa(QStringLiteral("Debe seleccionar una AFP o puede seleccionar '") + cb_AFP->List(0) +
                        QStringLiteral("' si está pensionado o si tiene más de ") + (Key(Cb_Sexo) == 0 ? "65" : "60") +
                        QStringLiteral(" años."),
                    0, cb_AFP);
  } else if (mCbExCaja->ListIndex() <= 0) {
    // The old regime needs a fund past the blank entry; "S.S.S." at index 1 counts as chosen.
    return Rehusa(QStringLiteral("Debe seleccionar una Ex-Caja Régimen."), 0, Cb_ExCajaReg);
  }
  // 14, 15, 16
  if (Cb_SegCes->ListIndex() < 0)
    return Rehusa(QStringLiteral("Seleccione una opción para el Seguro de Cesantía."), 1, Cb_SegCes);
  const long s = Key(Cb_SegCes);
  {
    RegLiqEmpl r;
    const QDate d = QDate::currentDate();
    // Years of service are counted for today's calendar month, not the working month. Kind 7 needs
    // more than 11: someone hired 9 years ago is refused with "9.0 años".
    r.AnoMes = d.year() * 100 + d.month();
    r.FIngreso = f;
    r.FTermino = t;
    const double anos = AnosServicioEmpl(r);
    if (s == 7 && anos <= 11) {
      QString txt = QString::number(anos, 'f', 1);
      MsgAviso(QStringLiteral("El empleado no tiene más de 11 años cotizando en esta empresa, por lo tanto no corresponde "
                              "la opción seleccionada para el Seguro de Cesantía, sólo lleva ") +
                   txt.replace('.', SepDecimalActual()) + QStringLiteral(" años."),
               MsgStyle::Exclamation);
      return false;
    }
  }
  if (s == 1 || s == 7) {
    // The collector is required only when no AFP is selected.
    if (Key(Cb_AFPRec) <= 0 && cb_AFP->ListIndex() <= 0)
      return Rehusa(QStringLiteral("Debe seleccionar una AFP Recepcionadora del Seguro de Cesantía"), 1, Cb_AFPRec);
    // Either confirmation answered with anything but Yes stops the save.
    if (mPatronalClick && Ck_Patronal->Value() == 1 &&
        MsgAviso(QStringLiteral("Sueldo Patronal indica que es dueño o socio con facultades de administración.") + kCrLf +
                     QStringLiteral("Los trabajadores independientes o por cuenta propia no están incluídos en el "
                                    "Seguro de Cesantía ni de Accidentes a menos que se indique.") +
                     kCrLf + QStringLiteral("Verifique que está eligiendo la opción correcta.") + kCrLf + kCrLf +
                     QStringLiteral("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Information) != MsgResult::Yes)
      return false;
    if (Ck_Pension->Value() == 1 &&
        MsgAviso(QStringLiteral("Un trabajador pensionado no puede estar acogido a Seguro de Cesantía.") + kCrLf +
                     QStringLiteral("Verifique que está eligiendo la opción correcta.") + kCrLf + kCrLf +
                     QStringLiteral("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Information) != MsgResult::Yes)
      return false;
  }
  return true;
}

// The kind of worker, the voluntary affiliate, the months after the end of the
// contract, the e-mail, the severance rate and the vacation base.
bool FrmEmpleado::ValidaOtros() {
  const long t = GetDateTxt(tx_FTermino, false);
  const long s = Key(Cb_SegCes);
  // 17, 18
  if (ck_Profe->Value() == 1 && Ck_TrAgricola->Value() == 1) {
    MsgAviso(QStringLiteral("No puede marcar Agrícola y Profesor simultaneamente."), MsgStyle::Exclamation);
    return false;
  }
  if (Ch_AfVolActivo->Value() == 1) {
    const std::initializer_list<TextBox*> af = {Tx_RutAfVol, Tx_NombresAfVol, Tx_ApPaternoAfVol, Tx_ApMaternoAfVol};
    bool falta = false;
    // Once one field is blank the rest are not tested, but the loop below focuses every blank
    // field in turn, so the last blank one keeps the focus.
    for (TextBox* x : af) falta = falta || Blank(x);
    if (falta) {
      MsgAviso(QStringLiteral("Falta completar los datos del Afiliado Voluntario"), MsgStyle::Exclamation);
      Tab_Empl->SetTab(3);
      for (TextBox* x : af)
        if (Blank(x)) Foco(x);
      return false;
    }
  }
  // 19: the answer is kept; the rows go in the save's transaction.
  if (!Blank(tx_FTermino) && Ch_Activo->Value() == 0) {
    if (MsgAviso(QStringLiteral("¡ATENCIÓN!") + kCrLf + kCrLf + QStringLiteral("Este empleado ha cambiado su estado a NO Vigente") +
                     kCrLf +
                     QStringLiteral("¿ Desea eliminar todas sus posibles liquidaciones a partir del mes siguiente a la "
                                    "fecha de término de contrato?"),
                 kAsk | MsgStyle::DefaultButton2) == MsgResult::Yes) {
      int y = 0, m = 0, d = 0;
      SerialYmd(t, &y, &m, &d);
      mBorraTrasTermino = true;
      mMesTermino = y * 100L + m;
    }
  }
  // 20
  Tx_email->SetText(Tx_email->Text().trimmed());
  if (!Tx_email->Text().isEmpty() && !ChkEmailAddr(Tx_email->Text())) {
    MsgAviso(QStringLiteral("El mail del trabajador es inválido."), MsgStyle::Exclamation);
    return false;
  }
  // 21
  if (!Blank(tx_TasaIndemTE)) {
    // The percent becomes a fraction: 1.11 gives 0.0111. With the insurance, exactly 1.11% gives
    // the October 2020 notice and other values are checked against 1.11% to 5.33%. Without it, the
    // range is 4.11% to 8.33%.
    const double rr = TxtToDbl(tx_TasaIndemTE->Text()) / 100;
    const bool i = TieneSegCes(static_cast<int32_t>(s));
    if (std::fabs(RedondeaDec(rr, 4) - 0.0111) < 1e-9 && i)
      MsgAviso(QStringLiteral("Desde la remuneración de octubre 2020, la tasa de indemnización para Trabajadoras de "
                              "Casa Particular se cambió de 4,11% a 3,00% para la AFC más 1,11% como aporte obligatorio de "
                              "indemnización."),
               MsgStyle::Exclamation);
    else if (i && (rr < 0.0111 || rr > 0.0533))
      MsgAviso(QStringLiteral("La tasa indemnización a todo evento debería estar en el siguiente rango:") + kCrLf + "[" +
                   FmtPctRegional(0.0111, 2) + " ; " + FmtPctRegional(0.0533, 2) + "]" + kCrLf +
                   QStringLiteral("adicional a la cotización del Seguro de Cesantía."),
               MsgStyle::Exclamation);
    if (!i && (rr < 0.0411 || rr > 0.0833))
      MsgAviso(QStringLiteral("La tasa indemnización a todo evento debería estar en el rango") + kCrLf + "[" +
                   FmtPctRegional(0.0411, 2) + " ; " + FmtPctRegional(0.0833, 2) + "].",
               MsgStyle::Exclamation);
  }
  // 22
  if (!Blank(tx_BaseVaca) && NumAlInicio(tx_BaseVaca->Text()) < 15)
    return Rehusa(QStringLiteral("La base de vacaciones no puede ser menos de 15 días al año."), -1, tx_BaseVaca);
  // 23
  if (ck_TrCasaPart->Value() == 1 && (s != 6 || std::fabs(RedondeaDec(TxtToDbl(tx_TasaIndemTE->Text()), 2) - 1.11) > 1e-9))
    MsgAviso(QStringLiteral("Si seleccionó Trabajador de Casa Particular debería seleccionar 'Otros Sin Seguro de "
                            "Cesantía' y ") +
                 FmtPctRegional(0.0111, 2) + QStringLiteral(" en la Tasa de indemnización a todo evento."),
             MsgStyle::Exclamation);
  return true;
}

// ----------------------------------------------------------------- saving
QString FrmEmpleado::NombreProper() const {
  // Built with true, unlike the stored Nombre column (false), and used in messages and printed
  // documents.
  return ArmaNombreEmpl(tx_Nombre->Text(), tx_ApPaterno->Text(), tx_ApMaterno->Text(), true);
}

bool FrmEmpleado::PuedeGrabar() {
  // View mode or a missing privilege blocks every save, photo change, document and movement.
  if (mModo == 3 || !ChkPrivUsuario(PrivAdmEmpleados)) {
    MsgAviso(QStringLiteral("Usted no tiene autorización para crear o modificar empleados."), MsgStyle::Exclamation);
    return false;
  }
  if (!gVerRolPrivado && Ch_RolPrivado->Value() == 1) {
    MsgAviso(QStringLiteral("Usted no tiene autorización para modificar empleados del Rol Privado."), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

bool FrmEmpleado::SaveEmpleado() {
  if (!PuedeGrabar()) return false;
  // Inside a caller's transaction, nothing is committed here, and the photo and gLastSavedEmpl are
  // left to the caller. Only a transaction of its own is committed or rolled back here.
  const bool propia = !gDbConn->InTrans();
  if (propia && !gDbConn->BeginTrans()) {
    MsgAviso(QStringLiteral("No se pudo grabar el empleado, intente nuevamente."), MsgStyle::Exclamation);
    return false;
  }
  const long idAntes = mIdEmpl;
  const bool creadaAntes = mFilaCreada;
  const bool ok = SaveEmpleadoEnTrans();
  if (propia) {
    if (ok && gDbConn->CommitTrans()) {
      GrabaFoto();
      LlenaLastSaved();
      mModificado = false;
      return true;
    }
    gDbConn->RollbackTrans();
    // CreaFila may have set these inside the rolled-back transaction. Restoring them makes the
    // next attempt insert the row again instead of updating an id that no longer exists.
    mIdEmpl = idAntes;
    mFilaCreada = creadaAntes;
    MsgAviso(QStringLiteral("No se pudo grabar el empleado, intente nuevamente."), MsgStyle::Exclamation);
    return false;
  }
  return ok;
}

// The new employee's row, that the update then fills.
bool FrmEmpleado::CreaFila(long rut) {
  // Inserts only the company, RUT and code. InsertOutputId returns the new idEmpl, and a value
  // below 1 is a failure.
  const long id = InsertOutputId(gDbConn,
                                 QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Codigo) Values (") + StrNum(gIdEmpresa) +
                                     ",'" + StrNum(rut) + "'," + T(Tx_Codigo) + " )",
                                 QStringLiteral("idEmpl"), false);
  if (id < 1) {
    MsgAviso(QStringLiteral("No se pudo crear el Enpleado, intente nuevamente"), MsgStyle::Exclamation);
    return false;
  }
  mIdEmpl = id;
  mFilaCreada = true;
  return true;
}

bool FrmEmpleado::SaveEmpleadoEnTrans() {
  const long rut = RutNumero(tx_Rut->Text());
  // The row is created once. After a committed save (for example through GrabaPrimero) mFilaCreada
  // stays true, so a later save in mode 1 updates instead.
  if (mModo == 1 && !mFilaCreada && !CreaFila(rut)) return false;
  QStringList a;
  ColsIdentidad(a, rut);
  ColsContrato(a);
  ColsPrevision(a);
  ColsDatosPersonales(a);
  ColsOtros(a);
  // All columns from the Cols* helpers go into one UPDATE, limited to this employee of the
  // company.
  QString sql = QStringLiteral("UPDATE Empleados SET ") + a.join(QStringLiteral(", ")) + QStringLiteral(" WHERE idEmpl=") +
                StrNum(mIdEmpl) + QStringLiteral(" And idEmpresa=") + StrNum(gIdEmpresa);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  const long n = ExecSql(gDbConn, sql);
  // A negative result is a failed statement; 0 rows is explained below.
  if (n < 0) return false;
  if (n == 0) {
    // The row is gone, or belongs to the private roll this user cannot see.
    MsgAviso(QStringLiteral("No se encontró el empleado, no se grabaron los cambios."), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

// The name, the RUT and code, the position, the contract's start, sex,
// nationality, title and whether in force.
void FrmEmpleado::ColsIdentidad(QStringList& a, long rut) const {
  // The stored display name is cut to 50 characters after encoding.
  const QString nombre = ArmaNombreEmpl(tx_Nombre->Text(), tx_ApPaterno->Text(), tx_ApMaterno->Text(), false);
  Pon(a, "Rut", "'" + StrNum(rut) + "'");
  Pon(a, "Codigo", T(Tx_Codigo));
  Pon(a, "Nombres", T(tx_Nombre));
  Pon(a, "ApPaterno", T(tx_ApPaterno));
  Pon(a, "ApMaterno", T(tx_ApMaterno));
  Pon(a, "Nombre", "'" + SqlEncStr(nombre).left(50) + "'");
  Pon(a, "Obs", T(Tx_Obs));
  Pon(a, "Cargo", T(Tx_Cargo));
  Pon(a, "Sexo", KeySql(Cb_Sexo));
  Pon(a, "Nacional", KeySql(Cb_Nacionalidad));
  // No country selected is stored as 0.
  Pon(a, "idPais", StrNum(LstCurItemDataDef(cb_Pais, 0)));
  Pon(a, "FIngreso", FechaSql(tx_FIngreso));
  Pon(a, "Sr", Cb_Sr->Text().trimmed().isEmpty() ? QStringLiteral("NULL") : "'" + SqlEncStr(Cb_Sr->Text()) + "'");
  Pon(a, "Activo", StrNum(Flag(Ch_Activo)));
}

// The contract's term, the private roll, the union and the first contribution.
void FrmEmpleado::ColsContrato(QStringList& a) const {
  Pon(a, "Indefinido", KeySql(Cb_TPlazo));
  Pon(a, "RolPrivado", StrNum(Ch_RolPrivado->Value() == 1 ? 1 : 0));
  // Without a union (data below 1) the code and date are stored as 0, whatever the date box holds.
  if (LstCurItemDataDef(cb_Sindic, -1) < 1) {
    Pon(a, "CodSind", "0");
    Pon(a, "FDesdeSindic", "0");
  } else {
    Pon(a, "CodSind", KeySql(cb_Sindic));
    Pon(a, "FDesdeSindic", FechaSql(Tx_FDesdeSindic));
  }
  Pon(a, "FTermino", FechaSql(tx_FTermino));
  Pon(a, "FIngAFP", FechaSql(Tx_FIngAFP));
}

// The regime, the unemployment insurance, the health insurer, the pension and
// the AFP or the old regime's fund and rate.
void FrmEmpleado::ColsPrevision(QStringList& a) const {
  Pon(a, "Regimen", StrNum(mRegimen));
  Pon(a, "ConSegCes", KeySql(Cb_SegCes));
  Pon(a, "idAFPRecSegCes", KeySql(Cb_AFPRec));
  Pon(a, "idIsapre", KeySql(cb_Isapre));
  Pon(a, "Pensionado", StrNum(Flag(Ck_Pension)));
  // The old regime writes idAFP -1, the marker CargaPrevision reads back. The rate 12.34 is stored
  // as 0.1234. With no fund selected the id becomes -1.
  if (mRegimen != 0) {
    Pon(a, "idAFP", "-1");
    Pon(a, "PorcRegAnt", StrNumPunto(TxtToDbl(tx_PorcRegAnt->Text()) / 100));
    const QString caja = mCbExCaja->ListIndex() >= 0 ? mCbExCaja->ItemData() : QStringLiteral("-1");
    Pon(a, "IdExCajaReg", StrNum(caja.trimmed().toLong()));
  } else {
    Pon(a, "idAFP", KeySql(cb_AFP));
    Pon(a, "PorcRegAnt", "0");
    Pon(a, "IdExCajaReg", "0");
  }
}

// Address, telephones, birth date, e-mail and the voluntary affiliate.
void FrmEmpleado::ColsDatosPersonales(QStringList& a) const {
  Pon(a, "Direc", T(Tx_Dir));
  Pon(a, "DirecNro", SqlQuoteOrNull(tx_DirNro->Text()));
  Pon(a, "DirecDpto", SqlQuoteOrNull(tx_DirDpto->Text()));
  Pon(a, "CodComuna", KeySql(Cb_Comuna));
  Pon(a, "CodCiudad", KeySql(cb_Provinc));
  Pon(a, "CodRegion", KeySql(cb_Region));
  Pon(a, "Tel", T(Tx_Tel));
  Pon(a, "Cel", T(Tx_Cel));
  Pon(a, "FNacim", FechaSql(Tx_FNacim));
  Pon(a, "email", T(Tx_email));
  // An invalid or empty affiliate RUT gives a nonpositive number, stored as '0'.
  Pon(a, "RutAfVol", "'" + StrNum(std::max<long>(0, RutNumero(Tx_RutAfVol->Text()))) + "'");
  Pon(a, "NombresAfVol", T(Tx_NombresAfVol));
  Pon(a, "ApPaternoAfVol", T(Tx_ApPaternoAfVol));
  Pon(a, "ApMaternoAfVol", T(Tx_ApMaternoAfVol));
  Pon(a, "AfVolActivo", StrNum(Flag(Ch_AfVolActivo)));
}

// Vacations, the bank account, civil status, the kinds of worker, working day,
// disability and the severance rate.
void FrmEmpleado::ColsOtros(QStringList& a) const {
  Pon(a, "ColMovFija", StrNum(Flag(Ck_ColMovFija)));
  Pon(a, "AnosPrevios", SqlNumTxt(Tx_AnosPrevios->Text()));
  Pon(a, "MesesPrevios", SqlNumTxt(tx_MesesPrevios->Text()));
  Pon(a, "VacaUsadas", SqlNumTxt(Tx_VacaUsadas->Text()));
  Pon(a, "NoLibroRemu", StrNum(Flag(Ck_NoLibroRemu)));
  // Bank columns are written only when a bank is selected, which also drops the old free-text
  // name. Otherwise both columns are left as stored.
  if (LstCurItemDataDef(Cb_Banco, -1) > 0) {
    Pon(a, "Banco", "NULL");
    Pon(a, "idBanco", KeySql(Cb_Banco));
  }
  // No account kind is stored as 0.
  Pon(a, "TipoCta", StrNum(std::max<long>(0, LstCurItemDataDef(Cb_TCuenta, -1))));
  Pon(a, "NroCta", T(Tx_NroCta));
  Pon(a, "Patronal", StrNum(Flag(Ck_Patronal)));
  Pon(a, "SegAccPat", StrNum(Flag(Ck_SegAccPat)));
  Pon(a, "EstCivil", KeySql(Cb_EstCivil));
  Pon(a, "SubTrabJoven", StrNum(Flag(Ck_SubTrabJoven)));
  Pon(a, "FRecVacac", FechaSql(Tx_FRecVacac));
  // 1 agricultural, 2 teacher, 3 house worker, 0 none; the same codes CargaOtros reads.
  Pon(a, "TipoTrab", Ck_TrAgricola->Value() == 1 ? "1" : ck_Profe->Value() == 1 ? "2" : ck_TrCasaPart->Value() == 1 ? "3" : "0");
  Pon(a, "TipoTrabajo", "0");
  // The adjustment's leading number, without sign or fraction: "3.7" gives 3 and a blank box gives
  // 0.
  Pon(a, "AjVacaProg", StrNum(static_cast<long>(std::fabs(NumAlInicio(tx_AjVacaProg->Text())))));
  Pon(a, "SinImpto", StrNum(Flag(ck_SinImpto)));
  Pon(a, "TipoJorn", KeySql(cb_TipoJorn));
  Pon(a, "TipoDiscap", KeySql(cb_TipoDiscap));
  // A blank rate is NULL; otherwise a fraction, so 1.11 becomes 0.0111.
  Pon(a, "TasaIndemTE", Blank(tx_TasaIndemTE) ? QStringLiteral("NULL") : StrNumPunto(TxtToDbl(tx_TasaIndemTE->Text()) / 100));
  Pon(a, "BaseVacaAnual", SqlNumTxt(tx_BaseVaca->Text()));
}

void FrmEmpleado::LlenaLastSaved() {
  gLastSavedEmpl.Rut = RutNumero(tx_Rut->Text());
  QString nombre = ArmaNombreEmpl(tx_Nombre->Text(), tx_ApPaterno->Text(), tx_ApMaterno->Text(), false);
  if (!Blank(Tx_Codigo)) nombre += QStringLiteral(" (") + Tx_Codigo->Text().trimmed() + ")";
  gLastSavedEmpl.Nombre = nombre;
  gLastSavedEmpl.Cargo = Tx_Cargo->Text();
  if (mRegimen != 0) {
    gLastSavedEmpl.NomAfp = QStringLiteral("Regimen Antiguo");
    // In the old regime a health item with data 0 is shown as the regime's name instead of the
    // list's text.
    gLastSavedEmpl.NomSalud = Key(cb_Isapre) == 0 ? QStringLiteral("Regimen Antiguo") : cb_Isapre->Text();
  } else {
    gLastSavedEmpl.NomAfp = cb_AFP->Text();
    gLastSavedEmpl.NomSalud = cb_Isapre->Text();
  }
  gLastSavedEmpl.FIngreso = GetDateTxt(tx_FIngreso, false);
  gLastSavedEmpl.FTermino = GetDateTxt(tx_FTermino, false);
  // The term kind in one byte; no selection (-1) becomes 255.
  gLastSavedEmpl.TPlazo = static_cast<uint8_t>(LstCurItemDataDef(Cb_TPlazo, -1) & 0xFF);
}

void FrmEmpleado::GrabaFoto() {
  const QString rut = StrNum(RutNumero(tx_Rut->Text()));
  // Three cases: a newly chosen picture that is still shown is written; a hidden photo with a
  // stored file deletes that file; otherwise nothing is done.
  if (!Pc_Foto->isHidden() && !mFotoElegida.isEmpty()) {
    // A GIF is kept as it is; any other picture is stored as JPEG, the other
    // name the file's loader looks for. The other stored photo goes, so the
    // loader never finds the older one first.
    const bool gif = QFileInfo(mFotoElegida).suffix().compare(QStringLiteral("gif"), Qt::CaseInsensitive) == 0;
    const QString nombre = rut + (gif ? QStringLiteral(".gif") : QStringLiteral(".jpg"));
    const QString otra = rut + (gif ? QStringLiteral(".jpg") : QStringLiteral(".gif"));
    // The picture is read whole (a JPEG or GIF as it is, any other converted)
    // and then written in one go.
    QByteArray bytes;
    QFile src(mFotoElegida);
    bool ok = src.open(QIODevice::ReadOnly);
    if (ok) {
      bytes = src.readAll();
      ok = src.error() == QFileDevice::NoError;
    }
    // Only .gif and .jpg suffixes are kept byte for byte. Any other file, ".jpeg" included, is
    // decoded by content and re-encoded as JPEG, and a failed decode or encode counts as a
    // failure.
    if (ok && !gif && QFileInfo(mFotoElegida).suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0) {
      const QImage img = QImage::fromData(bytes);  // by content: ".dib" is a bitmap
      QBuffer jpg;
      jpg.open(QIODevice::WriteOnly);
      ok = !img.isNull() && img.save(&jpg, "JPG");
      bytes = jpg.data();
    }
    QString causa;
    // GrabaArchivo fills causa on failure, and the message includes it.
    if (ok && !GrabaArchivo(mFotoDir + "/" + nombre, bytes, &causa)) ok = false;
    if (!ok) {
      MsgAviso(QStringLiteral("No se pudo guardar la foto del empleado en ") + mFotoDir + "/" + nombre +
                   (causa.isEmpty() ? QString() : QStringLiteral(": ") + causa) + ".",
               MsgStyle::Exclamation);
      return;
    }
    if (QFile::exists(mFotoDir + "/" + otra) && !QFile::remove(mFotoDir + "/" + otra))
      MsgAviso(QStringLiteral("No se pudo eliminar la foto anterior ") + mFotoDir + "/" + otra + ".", MsgStyle::Exclamation);
    // mFotoElegida is cleared only after success, so a failed write is tried again at the next
    // save.
    mFotoArch = nombre;
    mFotoElegida.clear();
  } else if (Pc_Foto->isHidden() && !mFotoArch.isEmpty()) {
    const QString arch = mFotoDir + "/" + mFotoArch;
    if (QFile::exists(arch) && !QFile::remove(arch)) {
      MsgAviso(QStringLiteral("No se pudo eliminar la foto ") + arch + ".", MsgStyle::Exclamation);
      return;
    }
    mFotoArch.clear();
  }
}

// ----------------------------------------------------------------- buttons
void FrmEmpleado::FotoAgrega() {
  if (!PuedeGrabar()) return;
  DlgFileRec rec;
  rec.Filter = QStringLiteral(
      "Todas (*.jpg,*.gif)|*.jpg;*.gif|Imágenes JPG(*.jpg)|*.jpg|Imágenes GIF(*.gif)|*.gif|Imágenes DIB (*.dib)|*.dib|"
      "Imágenes BMP (*.bmp)|*.bmp");
  rec.DialogTitle = QStringLiteral("Seleccionar Foto para Proyecto/Propiedad");
  rec.Flags = 4108;
  const QString arch = DlgOpenFileRec(rec);
  if (arch.isEmpty()) return;
  // A file that cannot be shown leaves the photo as it was (and so the stored
  // one in place at the next save).
  const QPixmap antes = Pc_Foto->Picture();
  const QSize tam = Pc_Foto->size();
  const bool visible = !Pc_Foto->isHidden();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const short r = FitPicture(Pc_Foto, arch, 270 * 15, 320 * 15, true, true);
  QApplication::restoreOverrideCursor();
  if (r != 0) {
    Pc_Foto->SetPicture(antes);
    Pc_Foto->resize(tam);
    Pc_Foto->setVisible(visible);
    return;
  }
  // Only the path is kept; GrabaFoto writes the file after the save commits.
  mFotoElegida = arch;
  Pc_Foto->setVisible(true);
  mModificado = true;
}

void FrmEmpleado::FotoQuita() {
  if (!PuedeGrabar()) return;
  // The stored file stays on disk until the next successful save deletes it.
  Pc_Foto->ClearPicture();
  Pc_Foto->setVisible(false);
  mFotoElegida.clear();
  mModificado = true;
}

void FrmEmpleado::CalendarioClick(int index) {
  // Indexes follow the bt_Calendario buttons: 0 start, 1 end, 2 first contribution, 3 birth, 4
  // vacation recognition.
  TextBox* const cajas[5] = {tx_FIngreso, tx_FTermino, Tx_FIngAFP, Tx_FNacim, Tx_FRecVacac};
  FrmCalendar cal(this);
  // TxSelDate returns 1 when a date was chosen.
  const bool elegida = cal.TxSelDate(cajas[index], true, false) == 1;
  if (index == 0 && elegida) ShowAntiguedad();
  if (index == 1 && elegida) ShowAntiguedad();
  // The age is recomputed even when the calendar was cancelled.
  if (index == 3) ShowEdad();
  // Any calendar use, even a cancelled one or for the birth date, marks the file changed and a
  // contract change pending.
  mCambioContrato = true;
  mModificado = true;
}

void FrmEmpleado::ImprimeFicha() {
  // A nonzero result from the printer dialog stops printing.
  if (ShowPrinterDlg(false) != 0) return;
  PrintSurface* prt = nullptr;
  PrtFormCtls(this, true, 100, 500, prt);
}

bool FrmEmpleado::GrabaPrimero(const QString& motivo) {
  // An unchanged file goes on without saving. Otherwise the user must confirm, the file must
  // validate, and it is saved in its own transaction.
  if (!mModificado) return true;
  if (MsgAviso(motivo + kCrLf + kCrLf + QStringLiteral("¿Desea continuar?"), kAsk) != MsgResult::Yes) return false;
  if (!ValidaEmpleado()) return false;
  return SaveEmpleado();
}

void FrmEmpleado::ImprimeDoc(int tipoDoc) {
  if (!PuedeGrabar()) return;
  if (!GrabaPrimero(tipoDoc == 1
                        ? QStringLiteral("Antes de imprimir el contrato, es necesario grabar los datos de este empleado.")
                        : QStringLiteral("Antes de imprimir el finiquito, es necesario grabar los datos de este empleado.")))
    return;
  // Uses the working month and the saved id, which for a new employee is the one just created.
  FrmPrtDocFEdit(NombreProper(), mIdEmpl, gAnoMesActual, tipoDoc, true, QString());
}

void FrmEmpleado::CambioContratoClick() {
  if (!PuedeGrabar()) return;
  if (!GrabaPrimero(
          QStringLiteral("Antes de ingresar movimientos de personal, es necesario grabar los datos de este empleado.")))
    return;
  MsgAviso(QStringLiteral("ATENCIÓN: Recuerde modificar la fecha de cambio de contrato en la ventana de movimiento de "
                          "personal,") +
               kCrLf + QStringLiteral("con el fin de registrar adecuadamente este evento."),
           MsgStyle::Information);
  MovPersPorContrato();
}

void FrmEmpleado::VacPropClick() {
  // Needs a saved employee and an end date.
  if (mIdEmpl <= 0) return;
  const long e = GetDateTxt(tx_FTermino, false);
  if (e > 0)
    FrmVacaPropFView(mIdEmpl, e);
  else
    MsgAviso(QStringLiteral("Para realizar el cálculo se debe ingresar la fecha de término."), MsgStyle::Exclamation);
}

// Pairs the original contract values loaded from the row with the edited ones, so PlanMovContrato
// can decide which movements to add or delete.
MovContratoIn FrmEmpleado::DatosContrato() const {
  MovContratoIn in;
  in.modo = mModo;
  in.regContrato = mRegContrato;
  in.tipoNuevo = static_cast<int>(LstCurItemDataDef(Cb_TPlazo, -1));
  in.fIngNuevo = GetDateTxt(tx_FIngreso, false);
  in.fTerNuevo = GetDateTxt(tx_FTermino, false);
  in.tipoOrig = mTPlazoOrig;
  in.fIngOrig = mFIngresoOrig;
  in.fTerOrig = mFTerminoOrig;
  in.anoMesActual = gAnoMesActual;
  return in;
}

bool FrmEmpleado::EjecutaPlanMov(const MovContratoPlan& p) {
  // Only a plan that opens the window writes anything: its movements are added, then type-7 rows
  // in the given range are deleted. The first failure returns false and the caller rolls back.
  if (p.fin != MovContratoPlan::Abre) return true;
  for (const auto& m : p.agrega)
    if (AddMovPersonal(mIdEmpl, static_cast<int16_t>(m.tipo), m.desde, m.hasta) <= 0) return false;
  if (p.delDesde > 0 && !DelMovPersonalTipo7(mIdEmpl, p.delDesde, p.delHasta)) return false;
  return true;
}

void FrmEmpleado::CierraPlanMov(const MovContratoPlan& p) {
  // A refusal only shows its message. Other outcomes update mRegContrato, and only an opening plan
  // clears the pending change and shows the movement window.
  if (p.fin == MovContratoPlan::Rechazo) {
    MsgAviso(p.rechazo, MsgStyle::Exclamation);
    return;
  }
  mRegContrato = p.regContrato;
  if (p.fin != MovContratoPlan::Abre) return;
  mCambioContrato = false;
  FrmMovPersonalFEdit(mIdEmpl, p.fechaVentana, p.aviso);
}

void FrmEmpleado::MovPersPorContrato() {
  if (!PuedeGrabar()) return;
  const MovContratoPlan p = PlanMovContrato(DatosContrato());
  // The plan is written in a transaction of its own before the window opens. If BeginTrans fails,
  // nothing is written and no window opens. A plan that only deletes is committed or rolled back
  // silently, and the window still opens.
  if (p.fin == MovContratoPlan::Abre && !p.agrega.empty()) {
    if (!gDbConn->BeginTrans()) return;
    if (!EjecutaPlanMov(p)) {
      gDbConn->RollbackTrans();
      MsgAviso(QStringLiteral("No se pudo registrar el movimiento de personal."), MsgStyle::Exclamation);
      return;
    }
    gDbConn->CommitTrans();
  } else if (p.fin == MovContratoPlan::Abre && p.delDesde > 0) {
    if (!gDbConn->BeginTrans()) return;
    EjecutaPlanMov(p) ? gDbConn->CommitTrans() : gDbConn->RollbackTrans();
  }
  CierraPlanMov(p);
}

namespace {
// The employee's health rows of the working month as the question about them
// read them: rewritten or deleted only while they hold those values.
struct IsapreLeida {
  VersionMes version;
  QList<long> ids;
  long idIsapre = 0;  // the first row's institution (0 none)
};
bool LeeIsapreMes(long idEmpl, IsapreLeida& l) {
  // Each row's values are recorded as read, so a later write can detect another workstation's
  // change.
  l.version.Define(QStringLiteral("IsapreEmp"), QStringLiteral("idIsapreEmp"), VersionMes::CamposDe(TablaIsapreEmp()));
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT ") + TablaMesSelect(TablaIsapreEmp(), QString()) +
                              QStringLiteral(" FROM IsapreEmp WHERE idEmpresa=? And AnoMes=? And idEmpl=? ORDER BY idIsapreEmp"),
                          {V(gIdEmpresa), V(gAnoMesActual), V(idEmpl)});
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const long id = FldVal(rs, 0).toLongLong();
    // Rows come ordered by id, so the first row's institution is the one used for the question.
    if (l.ids.isEmpty()) l.idIsapre = FldVal(rs, QStringLiteral("idIsapre")).toLongLong();
    l.ids << id;
    l.version.Lee(id, rs);
  }
  CloseRs(rs);
  return true;
}

// Those rows after his institution changed: deleted (none chosen) or moved
// to the new one (FONASA takes the legal percentage alone: its plan goes to
// 0). Inside the caller's transaction; false when a statement failed, or
// (causa) when another workstation changed, deleted or added a row of the
// month since the question.
bool GrabaIsapreMes(long idEmpl, bool borra, long nIsapre, IsapreLeida& l, QString& causa) {
  FilaMes f;
  if (!borra) {
    f.valores[QStringLiteral("idIsapre")] = V(nIsapre);
    // FONASA (id 1) also sets the plan value ValorUf to 0.
    if (nIsapre == 1) f.valores[QStringLiteral("ValorUf")] = 0;
  }
  for (long id : l.ids) {
    f.id = id;
    // Each delete or update statement runs through l.version.Ejecuta, which returns an empty cause
    // on success; a cause stops the loop.
    if (!TablaMesGraba(TablaIsapreEmp(), borra ? QStringLiteral("D") : QStringLiteral("U"), gIdEmpresa, gAnoMesActual, f,
                       [&](const QString& sql, const QVariantList& vals, long fila) {
                         causa = l.version.Ejecuta(fila, sql, vals);
                         return causa.isEmpty();
                       }))
      return false;
  }
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) FROM IsapreEmp WHERE idEmpresa=? And AnoMes=? And idEmpl=?"),
                          {V(gIdEmpresa), V(gAnoMesActual), V(idEmpl)});
  // A count that cannot be read gives -1: the write fails with no cause text.
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : -1;
  CloseRs(rs);
  if (n < 0) return false;
  // A delete expects 0 rows and an update the number read. If 2 were read and another station
  // added one, 3 differs from 2 and the row-changed message is returned.
  if (n != (borra ? 0 : l.ids.size())) {
    causa = MsgFilaModificada();
    return false;
  }
  return true;
}
}  // namespace

void FrmEmpleado::Aceptar() {
  // Privilege and validation come first; then every question; then the single transaction.
  if (!PuedeGrabar()) return;
  if (!ValidaEmpleado()) return;
  const QString mes = FmtAnoMes(gAnoMesActual, 0);
  const QString origen = windowTitle();
  // The questions, all before anything is written.
  enum { IsapreNada, IsapreBorra, IsapreActualiza } isapre = IsapreNada;
  const long nIsapre = LstCurItemDataDef(cb_Isapre, -1);
  bool borraLiq = false;
  IsapreLeida isapreLeida;
  // Only for an existing employee whose health choice changed. The month's rows are read before
  // the question, so the later write can detect a concurrent change.
  if (mIdEmpl > 0 && cb_Isapre->DataChanged()) {
    if (!LeeIsapreMes(mIdEmpl, isapreLeida)) return;
    const long o = isapreLeida.idIsapre;
    // Asked only when the choice differs from the first row's institution; with no rows that is 0,
    // so any institution chosen asks. Yes means delete for none or update otherwise, and the
    // payroll must also be recalculated.
    if (nIsapre != o &&
        MsgAviso(QStringLiteral("¿ Desea actualizar la Institución de Salud para ") + mes + QStringLiteral(" ?") + kCrLf +
                     QStringLiteral("Recuerde ingresar el valor del plan de salud.") + kCrLf +
                     QStringLiteral("Esto requiere un recálculo de la liquidación."),
                 kAsk) == MsgResult::Yes) {
      isapre = nIsapre <= 0 ? IsapreBorra : IsapreActualiza;
      borraLiq = true;
    }
  }
  // A new employee has no payroll to recalculate.
  if (mModo != 1 && ChkCambioPrevision()) {
    if (MsgAviso(QStringLiteral("Los cambios realizados requieren un recálculo de la liquidación de ") + mes +
                     QStringLiteral(" para ") + NombreProper() + kCrLf + QStringLiteral("¿ Desea continuar ?"),
                 kAsk) != MsgResult::Yes)
      return;
    borraLiq = true;
  }
  MovContratoPlan plan;
  bool conPlan = false;
  if (mCambioContrato &&
      MsgAviso(mModo == 1 ? QStringLiteral("¿ Desea registrar el contrato para Previred ?")
                          : QStringLiteral("¿ Desea registrar el cambio de contrato para Previred ?"),
               kAsk) == MsgResult::Yes) {
    // Planned now, from the values about to be saved, and written inside the transaction below.
    plan = PlanMovContrato(DatosContrato());
    conPlan = true;
  }

  // One transaction for everything.
  const long idAntes = mIdEmpl;
  const bool creadaAntes = mFilaCreada;
  QString causa;
  // Undoes everything: rollback, drops the payroll warnings queued during the attempt, restores
  // the id and shows the cause when there is one.
  auto falla = [&] {
    gDbConn->RollbackTrans();
    BorraLiqDescartarAvisos();
    mIdEmpl = idAntes;
    mFilaCreada = creadaAntes;
    MsgAviso(QStringLiteral("No se pudo grabar el empleado, no se guardó ningún cambio.") +
                 (causa.isEmpty() ? QString() : kCrLf + causa),
             MsgStyle::Exclamation);
  };
  if (!gDbConn->BeginTrans()) {
    MsgAviso(QStringLiteral("No se pudo grabar el empleado, no se guardó ningún cambio."), MsgStyle::Exclamation);
    return;
  }
  // Order matters: the row first, since a new employee gets its id there, then the health rows,
  // the payroll deletion, the salaries after termination and the movements.
  if (!SaveEmpleadoEnTrans()) return falla();
  if (isapre != IsapreNada && !GrabaIsapreMes(mIdEmpl, isapre == IsapreBorra, nIsapre, isapreLeida, causa))
    return falla();
  if (borraLiq &&
      !BorraLiqPorCambio(origen, gIdEmpresa, mIdEmpl, gAnoMesActual, NombreProper(), true, true, false))
    return falla();
  if (mBorraTrasTermino && mIdEmpl > 0 && !BorraSueldosDespuesDe(gIdEmpresa, mIdEmpl, mMesTermino))
    return falla();
  if (conPlan && !EjecutaPlanMov(plan)) return falla();
  if (!gDbConn->CommitTrans()) return falla();
  // Warnings queued by BorraLiqPorCambio are shown only once the commit succeeded.
  BorraLiqMostrarAvisos();
  GrabaFoto();
  LlenaLastSaved();
  mModificado = false;
  // The movement window opens only after the commit, so it sees the saved employee and movements.
  if (conPlan) CierraPlanMov(plan);
  // FNew and FEdit return this 1.
  mResultado = 1;
  accept();
}
