/*
 * Shows and stores one company's master data. The company is either new (typed in, or prefilled
 * from a record handed over by the accounting or Vaskel windows) or the open company (gIdEmpresa),
 * opened for editing. The constructor builds the form and fills the month and region lists, then
 * loads the Empresas row or prefills from datos_. EnableCtrls then enables the controls according
 * to the user's privilege. Aceptar runs ValidaEmpresa and then SaveEmpresa, which writes
 * everything in one transaction and then copies the stored values into the open company's globals.
 * The end code kept in result_ is 1 only after a successful save and 2 otherwise.
 */
#include "FrmEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QIcon>
#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FormBuilder.h"
#include "KovEnv.h"
#include "ListasForm.h"
#include "Log.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "RegFiles.h"
#include "Rut.h"
#include "TxtPayroll.h"
#include "XData.h"

// Hook for the beneficial-institutions window, set from outside. While it is empty, BtInstClick
// shows MsgNoDisponible instead.
std::function<int(QWidget*)> gFrmEmpresaInstBen;
// Hook for the region, province and commune editor. While it is empty, BtRegionesClick only shows
// MsgNoDisponible.
std::function<int(QWidget*)> gFrmEmpresaComunas;

namespace {

// A question shown as a plain message box, without the beep of MsgAviso.
int PlainQuestion(const QString& text) {
  // Defaults to the second button (No), so pressing Enter by reflex does not confirm.
  return Dialogs().messageBox(text, MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2, MsgTitulo());
}

// Builds a quoted SQL literal: SqlEncStr treats the text, and this wraps it in single quotes.
// Every free-text field in the SELECT and UPDATE statements goes through it.
QString Enc(const QString& text) { return QStringLiteral("'") + SqlEncStr(text) + QStringLiteral("'"); }

// The entries of a cost-centre list that count: up to the first empty code.
int CCostosCount(const EmpresaDatosRec& d) {
  int n = 0;
  for (const EmpresaCCostoRec& c : d.CCostos) {
    if (c.Codigo.trimmed().isEmpty()) break;
    ++n;
  }
  return n;
}
}  // namespace

// ---------------------------------------------------------------- entries

int FrmEmpresa::FNew(QWidget* parent) {
  // Each entry point runs the window modally on the stack and hands back its end code: 1 after a
  // save, 2 otherwise.
  FrmEmpresa f(ModoNuevo, OrigenNinguno, nullptr, parent);
  f.exec();
  return f.Result();
}

int FrmEmpresa::FEdit(QWidget* parent) {
  FrmEmpresa f(ModoEditar, OrigenNinguno, nullptr, parent);
  f.exec();
  return f.Result();
}

// The accounting origin also makes SaveEmpresa insert the record's cost centres under the new
// company.
void FrmEmpresa::FNewFromContab(const EmpresaDatosRec& datos, int& result, QWidget* parent) {
  FrmEmpresa f(ModoNuevo, OrigenContab, &datos, parent);
  f.exec();
  result = f.Result();
}

// The Vaskel origin only prefills the fields; unlike the accounting origin, no cost centres are
// saved.
void FrmEmpresa::FNewFromVk(const EmpresaDatosRec& datos, int& result, QWidget* parent) {
  FrmEmpresa f(ModoNuevo, OrigenVk, &datos, parent);
  f.exec();
  result = f.Result();
}

// ---------------------------------------------------------------- window

FrmEmpresa::FrmEmpresa(Modo modo, Origen origen, const EmpresaDatosRec* datos, QWidget* parent)
    : QDialog(parent), modo_(modo), origen_(origen) {
  // Kept as a copy, since Prefill reads it during construction and SaveEmpresa reads its cost
  // centres later.
  if (datos) datos_ = *datos;
  setObjectName(QStringLiteral("FrmEmpresa"));
  // CustomizeWindowHint with only a title and a close button leaves the window without minimise or
  // maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

  FormBuilder fb(this, QStringLiteral("Datos Empresa"));
  fb.BeginRow();
  tx_Rut = new TextBox(QStringLiteral("tx_Rut"), this);
  tx_Rut->SetMaxLength(12);
  tx_Rut->setFixedWidth(120);
  fb.Add(tx_Rut, QStringLiteral("Rut:"));
  fb.Stretch();
  ck_Vigente = new CheckBox(QStringLiteral("ck_Vigente"), QStringLiteral("Vigente"), this);
  fb.Add(ck_Vigente);
  fb.EndRow();
  Tx_Razon = fb.Text(QStringLiteral("Tx_Razon"), QStringLiteral("Razón Social:"), 75);
  Tx_Giro = fb.Text(QStringLiteral("Tx_Giro"), QStringLiteral("Giro:"), 50);
  tx_Dir = fb.Text(QStringLiteral("tx_Dir"), QStringLiteral("Dirección:"), 50);
  fb.BeginRow();
  tx_DirNro = new TextBox(QStringLiteral("tx_DirNro"), this);
  tx_DirNro->SetMaxLength(15);
  fb.Add(tx_DirNro, QStringLiteral("Número:"));
  Tx_DirOfi = new TextBox(QStringLiteral("Tx_DirOfi"), this);
  Tx_DirOfi->SetMaxLength(15);
  fb.Add(Tx_DirOfi, QStringLiteral("Oficina:"));
  fb.EndRow();
  Cb_Region = fb.Combo(QStringLiteral("Cb_Region"), QStringLiteral("Región:"));
  Cb_Provinc = fb.Combo(QStringLiteral("Cb_Provinc"), QStringLiteral("Provincia:"));
  fb.BeginRow();
  Cb_Comuna = new ComboBox(QStringLiteral("Cb_Comuna"), this);
  Cb_Comuna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fb.Add(Cb_Comuna, QStringLiteral("Comuna:"));
  bt_Regiones = new CommandButton(QStringLiteral("bt_Regiones"), QStringLiteral("Provincias y Comunas..."), this);
  bt_Regiones->setToolTip(QStringLiteral("Administración de Regiones, Ciudades y Comunas"));
  fb.Add(bt_Regiones);
  fb.EndRow();
  fb.BeginRow();
  tx_Telefono = new TextBox(QStringLiteral("tx_Telefono"), this);
  tx_Telefono->SetMaxLength(50);
  fb.Add(tx_Telefono, QStringLiteral("Teléfono:"));
  tx_Fax = new TextBox(QStringLiteral("tx_Fax"), this);
  tx_Fax->SetMaxLength(12);
  fb.Add(tx_Fax, QStringLiteral("Fax:"));
  fb.EndRow();
  fb.BeginRow();
  tx_email = new TextBox(QStringLiteral("tx_email"), this);
  tx_email->SetMaxLength(150);
  fb.Add(tx_email, QStringLiteral("email:"));
  bt_Webemail[0] = new CommandButton(QStringLiteral("bt_Webemail(0)"), QString(), this);
  bt_Webemail[0]->setIcon(QIcon::fromTheme(QStringLiteral("mail-message-new")));
  bt_Webemail[0]->setToolTip(QStringLiteral("email"));
  fb.Add(bt_Webemail[0]);
  fb.EndRow();
  fb.BeginRow();
  tx_Web = new TextBox(QStringLiteral("tx_Web"), this);
  tx_Web->SetMaxLength(50);
  fb.Add(tx_Web, QStringLiteral("Web:"));
  bt_Webemail[1] = new CommandButton(QStringLiteral("bt_Webemail(1)"), QString(), this);
  bt_Webemail[1]->setIcon(QIcon::fromTheme(QStringLiteral("web-browser")));
  bt_Webemail[1]->setToolTip(QStringLiteral("Web"));
  fb.Add(bt_Webemail[1]);
  fb.EndRow();
  // A theme without the icon would leave a blank button, so it gets a "..." caption instead.
  for (CommandButton* b : bt_Webemail) {
    if (b->icon().isNull()) b->SetCaption(QStringLiteral("..."));
    b->setFixedWidth(36);
  }

  fb.BeginFrame(QStringLiteral("Frame_Rep"), QStringLiteral("  Representante Legal  "));
  fb.BeginRow();
  Tx_RutRep = new TextBox(QStringLiteral("Tx_RutRep"), this);
  Tx_RutRep->SetMaxLength(12);
  Tx_RutRep->setFixedWidth(120);
  fb.Add(Tx_RutRep, QStringLiteral("Rut:"));
  Tx_NomRep = new TextBox(QStringLiteral("Tx_NomRep"), this);
  Tx_NomRep->SetMaxLength(50);
  fb.Add(Tx_NomRep, QStringLiteral("Nombre:"));
  fb.EndRow();
  fb.EndFrame();

  fb.BeginRow();
  Cb_Ano = new ComboBox(QStringLiteral("Cb_Ano"), this);
  Cb_Ano->setToolTip(QStringLiteral("Mes de la primera remuneración con Tessaly"));
  fb.Add(Cb_Ano, QStringLiteral("Primera remuneración:"));
  cb_Mes = new ComboBox(QStringLiteral("cb_Mes"), this);
  cb_Mes->setToolTip(QStringLiteral("Mes de la primera remuneración con Tessaly"));
  fb.Add(cb_Mes);
  fb.Stretch();
  la_CCostos = new Label(QStringLiteral("la_CCostos"), QString(), this);
  fb.Add(la_CCostos);
  fb.EndRow();

  fb.BeginRow();
  auto* frBanco = new Frame(QStringLiteral("Frame_Banco"), QStringLiteral(" Banco  "), this);
  {
    auto* lay = new QHBoxLayout(frBanco);
    auto* la = new Label(QString(), QStringLiteral("Cta:"), frBanco);
    tx_CtaBanco = new TextBox(QStringLiteral("tx_CtaBanco"), frBanco);
    tx_CtaBanco->SetMaxLength(15);
    tx_CtaBanco->SetToolTipText(QStringLiteral("Para la nómina del banco"));
    la->setBuddy(tx_CtaBanco);
    lay->addWidget(la);
    lay->addWidget(tx_CtaBanco);
  }
  fb.Add(frBanco);
  auto* frXd = new Frame(QStringLiteral("Frame_XData"), QStringLiteral("  X-Data  o  Portal Isapres"), this);
  {
    auto* lay = new QHBoxLayout(frXd);
    auto* la = new Label(QString(), QStringLiteral("Convenio:"), frXd);
    tx_ConvenioXD = new TextBox(QStringLiteral("tx_ConvenioXD"), frXd);
    tx_ConvenioXD->SetMaxLength(14);
    tx_ConvenioXD->SetKeyFilter(KeyFiltEntero);
    la->setBuddy(tx_ConvenioXD);
    bt_GetConvenio = new CommandButton(QStringLiteral("bt_GetConvenio"), QStringLiteral("Obtener Convenio"), frXd);
    lay->addWidget(la);
    lay->addWidget(tx_ConvenioXD);
    lay->addWidget(bt_GetConvenio);
  }
  fb.Add(frXd);
  fb.EndRow();

  bt_Inst = fb.Button(QStringLiteral("bt_Inst"), QStringLiteral("Inst. Benéficas y Otros..."));
  bt_Aceptar = fb.Button(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"));
  bt_Cancelar = fb.Button(QStringLiteral("bt_Cancelar"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  // With autoDefault off, focusing one of these buttons never makes it the default. Enter in a
  // field therefore cannot press whichever button had focus last.
  for (CommandButton* b : {bt_Inst, bt_Aceptar, bt_Cancelar, bt_Regiones, bt_GetConvenio, bt_Webemail[0], bt_Webemail[1]})
    b->setAutoDefault(false);
  // Tab from the RUT goes on to the name, as the form reads; "Vigente", set
  // for a new company, comes after the data, so a name typed after a Tab
  // never toggles it.
  setTabOrder(bt_GetConvenio, ck_Vigente);

  connect(Cb_Region, &ComboBox::Click, this, [this] { CbRegionClick(); });
  connect(Cb_Provinc, &ComboBox::Click, this, [this] { CbProvincClick(); });
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { BtAceptarClick(); });
  // Cancel leaves result_ at 2, so callers see that nothing was stored.
  connect(bt_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(bt_Inst, &QPushButton::clicked, this, [this] { BtInstClick(); });
  connect(bt_Regiones, &QPushButton::clicked, this, [this] { BtRegionesClick(); });
  connect(bt_GetConvenio, &QPushButton::clicked, this, [this] { BtGetConvenioClick(); });
  connect(bt_Webemail[0], &QPushButton::clicked, this, [this] { BtWebemailClick(0); });
  connect(bt_Webemail[1], &QPushButton::clicked, this, [this] { BtWebemailClick(1); });
  // The RUT fields are checked and reformatted as soon as focus leaves them; each handler returns
  // at once while its box is locked.
  connect(tx_Rut, &TextBox::LostFocus, this, [this] { TxRutValidate(); });
  connect(Tx_RutRep, &TextBox::LostFocus, this, [this] { TxRutRepValidate(); });

  // Opening.
  result_ = 2;
  // The cost-centre caption stays empty unless Prefill has a record to count.
  la_CCostos->SetCaption(QString());
  // The month list starts on the current month. In edit mode LoadEmpresa later replaces it with
  // the stored month alone.
  FillCbMeses(cb_Mes, static_cast<int16_t>(QDate::currentDate().month()));
  // The region list comes first; the province and commune lists only get entries once a region is
  // chosen (see CbRegionClick).
  FillCbRegiones(Cb_Region, true);
  LstSelItemData(Cb_Region, 0);
  // Edit mode reads the row, so its first month comes from the database. New mode offers years
  // around the current one and a company marked vigente.
  if (modo_ == ModoEditar) {
    LoadEmpresa();
  } else {
    short year = static_cast<short>(QDate::currentDate().year());
    FillYearCombo(Cb_Ano, year, 10);
    ck_Vigente->SetValue(1);
    // Prefill runs only when another window handed over a record; a plain new company starts
    // blank.
    if (origen_ != OrigenNinguno) Prefill();
  }
  // Runs after loading so that the privilege check applies to the filled form and keeps the locks
  // LoadEmpresa set.
  EnableCtrls();
  // The RUT of a stored company cannot change here; with the box locked, TxRutValidate also skips
  // it.
  if (modo_ == ModoEditar) TxtSetLocked(tx_Rut, true);
}

// Clears both lower lists first, so a stale province or commune from the previous region never
// survives a region change.
void FrmEmpresa::CbRegionClick() {
  Cb_Provinc->Clear();
  Cb_Comuna->Clear();
  // -1 when nothing is chosen. Neither -1 nor 0 reaches FillCbCiudades, so the lower lists then
  // stay empty.
  const long cod = LstCurItemDataDef(Cb_Region, -1);
  if (cod > 0) {
    FillCbCiudades(Cb_Provinc, static_cast<int>(cod), true);
    LstSelItemData(Cb_Provinc, 0);
  }
}

void FrmEmpresa::CbProvincClick() {
  Cb_Comuna->Clear();
  // Same rule one level down: only a province code above 0 fills the commune list.
  const long cod = LstCurItemDataDef(Cb_Provinc, -1);
  if (cod > 0) {
    FillCbComunas(Cb_Comuna, cod, true);
    LstSelItemData(Cb_Comuna, 0);
  }
}

// Selects from the top down, because each lower list holds only the children of the choice above
// it.
void FrmEmpresa::SelGeografia(long codRegion, long codCiudad, long codComuna) {
  LstSelItemData(Cb_Region, codRegion);
  LstSelItemData(Cb_Provinc, codCiudad);
  LstSelItemData(Cb_Comuna, codComuna);
}

void FrmEmpresa::Prefill() {
  const EmpresaDatosRec& d = datos_;
  // The record carries the RUT as a number; FmtRut turns it into display text.
  tx_Rut->SetText(FmtRut(d.Rut));
  Tx_Razon->SetText(d.RazonSoc);
  Tx_Giro->SetText(d.Giro);
  tx_Dir->SetText(d.Direccion);
  tx_Telefono->SetText(d.Telefono);
  tx_Fax->SetText(d.Fax);
  tx_email->SetText(d.Email);
  tx_Web->SetText(d.Web);
  // A zero representative RUT is left blank rather than shown formatted.
  if (d.RutRep > 0) Tx_RutRep->SetText(FmtRut(d.RutRep));
  Tx_NomRep->SetText(d.NomRep);

  int16_t codRegion = 0;
  // The city is looked up by name. codRegion receives the region found with it, if any.
  long codCiudad = CodCiudadComuna(true, d.Ciudad, codRegion);
  // The city code is narrowed to int16_t to serve as the parent for the commune lookup.
  int16_t padre = static_cast<int16_t>(codCiudad);
  // When the commune is found under that parent, padre comes back holding its city, which then
  // wins over the lookup by city name.
  const long codComuna = CodCiudadComuna(false, d.Comuna, padre);
  if (codComuna > 0) codCiudad = padre;
  long region = codRegion;
  // When the city lookup gave no region, the region is taken from the city code instead.
  if (region <= 0 && codCiudad > 0) region = CodRegionCiudad(codCiudad);
  SelGeografia(region, codCiudad, codComuna);

  const int n = CCostosCount(d);
  // For example, three filled codes give "Incluye 3 C. Costos".
  la_CCostos->SetCaption(n == 0 ? QStringLiteral("No incluye C. Costos")
                                : QStringLiteral("Incluye ") + QString::number(n) + QStringLiteral(" C. Costos"));

  // A name that came in but matched no code means that part of the location was not selected, so
  // the user is asked to pick it by hand.
  if ((!d.Comuna.trimmed().isEmpty() && codComuna == 0) || (!d.Ciudad.trimmed().isEmpty() && codCiudad == 0)) {
    MsgAviso(QStringLiteral("Por favor, vuelva a seleccionar") + kCrLf + QStringLiteral("la provincia '") + d.Ciudad +
                 QStringLiteral("'") + kCrLf + QStringLiteral("y/o la comuna '") + d.Comuna + QStringLiteral("'."),
             MsgStyle::Exclamation);
  }
}

void FrmEmpresa::LoadEmpresa() {
  // Reads the open company by gIdEmpresa. If no row comes back, every field stays empty, but the
  // year and month lists are still locked below.
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Rut,RazonSoc,Direccion,Web,Email,Telefono,Fax,AnoMes,RutRep,NomRep,Giro,Region, "
                                   "Ciudad, Comuna, CodComuna,CodCiudad,CodRegion, xdtConvenio, idBanco, CtaBanco, "
                                   "Estado, DirecNro, DirecOfi FROM Empresas WHERE idEmpresa=%1")
                        .arg(gIdEmpresa),
                    true, QStringLiteral("FrmEmpresa"));
  if (rs && !rs->Eof()) {
    // Rut is stored as text; it goes through RutTextoNumero first, so it is always shown in the
    // standard format.
    tx_Rut->SetText(FmtRut(RutTextoNumero(FldVal(rs, QStringLiteral("Rut")).toString())));
    Tx_Razon->SetText(FldVal(rs, QStringLiteral("RazonSoc")).toString());
    Tx_Giro->SetText(FldVal(rs, QStringLiteral("Giro")).toString());
    tx_Dir->SetText(FldVal(rs, QStringLiteral("Direccion")).toString());
    tx_DirNro->SetText(FldVal(rs, QStringLiteral("DirecNro")).toString());
    Tx_DirOfi->SetText(FldVal(rs, QStringLiteral("DirecOfi")).toString());
    tx_Web->SetText(FldVal(rs, QStringLiteral("Web")).toString());
    tx_email->SetText(FldVal(rs, QStringLiteral("Email")).toString());
    tx_Telefono->SetText(FldVal(rs, QStringLiteral("Telefono")).toString());
    tx_Fax->SetText(FldVal(rs, QStringLiteral("Fax")).toString());
    Tx_NomRep->SetText(FldVal(rs, QStringLiteral("NomRep")).toString());
    const long rutRep = RutTextoNumero(FldVal(rs, QStringLiteral("RutRep")).toString());
    if (rutRep > 0) Tx_RutRep->SetText(FmtRut(rutRep));
    const long codRegion = FldLng(rs, QStringLiteral("CodRegion"));
    const long codCiudad = FldLng(rs, QStringLiteral("CodCiudad"));
    const long codComuna = FldLng(rs, QStringLiteral("CodComuna"));
    // The stored codes are selected in order; the names are only used for the warning below.
    SelGeografia(codRegion, codCiudad, codComuna);

    const QString region = FldVal(rs, QStringLiteral("Region")).toString();
    const QString ciudad = FldVal(rs, QStringLiteral("Ciudad")).toString();
    const QString comuna = FldVal(rs, QStringLiteral("Comuna")).toString();
    // A stored name without its code means the row predates the codes or lost them, so the user
    // must pick region, province and commune again.
    if ((!comuna.isEmpty() && codComuna == 0) || (!ciudad.isEmpty() && codCiudad == 0) ||
        (!region.isEmpty() && codRegion == 0)) {
      MsgAviso(QStringLiteral("Por favor, debe volver a seleccionar:") + kCrLf + QStringLiteral("región: '") + region +
                   QStringLiteral("'") + kCrLf + QStringLiteral("provincia: '") + ciudad + QStringLiteral("'") + kCrLf +
                   QStringLiteral("y comuna: '") + comuna + QStringLiteral("'") + kCrLf +
                   QStringLiteral("en los datos de la empresa."),
               MsgStyle::Information);
    }

    tx_ConvenioXD->SetText(FldVal(rs, QStringLiteral("xdtConvenio")).toString());
    const long anoMes = FldLng(rs, QStringLiteral("AnoMes"));
    Cb_Ano->Clear();
    // AnoMes packs year and month as year×100+month. For example, 202403 becomes the single year
    // 2024 and the single month 3.
    LstAddItem(Cb_Ano, QString::number(anoMes / 100), anoMes / 100, true);
    cb_Mes->Clear();
    const int mes = static_cast<int>(anoMes % 100);
    // A month outside 1..12 gets an empty name rather than an out-of-range NomMeses index.
    LstAddItem(cb_Mes, mes >= 1 && mes <= 12 ? KovEnv.NomMeses[mes] : QString(), mes, true);
    tx_CtaBanco->SetText(FldVal(rs, QStringLiteral("CtaBanco")).toString());
    // Estado 0 means vigente, so the box is checked only for 0; SaveEmpresa writes the inverse.
    ck_Vigente->SetValue(FldLng(rs, QStringLiteral("Estado")) == 0 ? 1 : 0);
  }
  CloseRs(rs);
  // The first payroll month of a stored company is fixed; ValidaEmpresa also skips its past-month
  // question while these lists are locked.
  Cb_Ano->SetLocked(true);
  cb_Mes->SetLocked(true);
}

void FrmEmpresa::EnableCtrls() {
  // The year list's lock is read before the form-wide pass and put back on both lists afterwards,
  // so that pass cannot unlock a stored first month.
  const bool anoLocked = Cb_Ano->Locked();
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpresas));
  // Opening the mail or web address and the institutions window stay available even without the
  // right to manage companies.
  bt_Webemail[0]->setEnabled(true);
  bt_Webemail[1]->setEnabled(true);
  bt_Inst->setEnabled(true);
  Cb_Ano->SetLocked(anoLocked);
  cb_Mes->SetLocked(anoLocked);
}

long FrmEmpresa::PrimerMes() const {
  // Same packing as AnoMes. For example, 2024 and March give 202403, and a missing selection
  // counts as 0.
  return LstCurItemDataDef(Cb_Ano, 0) * 100 + LstCurItemDataDef(cb_Mes, 0);
}

bool FrmEmpresa::ValidaEmpresa() {
  const QDate hoy = QDate::currentDate();
  // For example, May 2024 gives 202405, which is greater than a first month of 202403, so the
  // question is asked.
  const long hoyMes = hoy.year() * 100L + hoy.month();
  if (hoyMes > PrimerMes() && !Cb_Ano->Locked()) {
    if (PlainQuestion(QStringLiteral("¡Atención!") + kCrLf +
                      QStringLiteral("La primera remuneración se hará para un mes que ya pasó.") + kCrLf +
                      QStringLiteral("¿Desea continuar?")) != MsgResult::Yes)
      return false;
  }
  // The trimmed text is written back, so the checks below and the later save both see the cleaned
  // value.
  tx_Rut->SetText(tx_Rut->Text().trimmed());
  Tx_Razon->SetText(Tx_Razon->Text().trimmed());
  if (tx_Rut->Text().size() < 3) {
    if (PlainQuestion(QStringLiteral("¡Atención!. El RUT de esta empresa no ha sido ingresado.") + kCrLf +
                      QStringLiteral("¿ Desea continuar ?")) != MsgResult::Yes)
      return false;
  }
  // A RUT that yields no positive number stops here, even after the user agreed to go on with a
  // short one above.
  const long rut = RutNumero(tx_Rut->Text());
  if (rut <= 0) {
    MsgAviso(QStringLiteral("RUT inválido."), MsgStyle::Exclamation);
    tx_Rut->setFocus();
    return false;
  }
  if (Tx_Razon->Text().isEmpty()) {
    MsgAviso(QStringLiteral("Debe ingresar el nombre de la empresa."), MsgStyle::Exclamation);
    Tx_Razon->setFocus();
    return false;
  }
  // Edit mode skips the duplicate checks, since the RUT is locked and the row already exists.
  if (modo_ == ModoEditar) return true;

  // The RUT is compared as the quoted text of its number, which is also how SaveEmpresa stores it.
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT idEmpresa FROM Empresas WHERE Rut='%1' And RazonSoc=%2")
                        .arg(rut)
                        .arg(Enc(Tx_Razon->Text())),
                    true, QStringLiteral("FrmEmpresa"));
  // A failed query is treated as a refusal, so nothing is saved on doubt.
  if (!rs) return false;
  bool existe = !rs->Eof();
  CloseRs(rs);
  // RUT and business name together must be unique; only a change to the name lets a second company
  // with the same RUT through.
  if (existe) {
    MsgAviso(QStringLiteral("Este RUT y Razón Social, ya existe, si necesita mantener dos empresas con el mismo RUT "
                            "agregue alguna diferencia en la Razón Social."),
             MsgStyle::Exclamation);
    return false;
  }
  rs = OpenRs(gDbConn, QStringLiteral("SELECT idEmpresa FROM Empresas WHERE Rut='%1'").arg(rut), true,
              QStringLiteral("FrmEmpresa"));
  if (!rs) return false;
  existe = !rs->Eof();
  CloseRs(rs);
  // A repeated RUT with a different name is allowed, but only after the user confirms twice.
  if (existe) {
    constexpr int kStyle = MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2;
    if (MsgAviso(QStringLiteral("¡ATENCION!") + kCrLf + QStringLiteral("Ya existe otra empresa con este RUT ") +
                     tx_Rut->Text() + kCrLf + QStringLiteral("¿Desea continuar?"),
                 kStyle) != MsgResult::Yes)
      return false;
    if (MsgAviso(QStringLiteral("¡ATENCIÓN!") + kCrLf + kCrLf +
                     QStringLiteral("Estas empresas con Rut repetido NO serán compatible con ZD Contabilidad.") + kCrLf +
                     QStringLiteral("¿Desea continuar?"),
                 kStyle) != MsgResult::Yes)
      return false;
  }
  return true;
}

bool FrmEmpresa::SaveEmpresa() {
  // The privilege is checked again here because BtGetConvenioClick and BtInstClick also call this
  // function.
  if (!ChkPrivUsuario(PrivAdmEmpresas)) return false;
  if (!gDbConn) return false;
  const long primerMes = PrimerMes();
  const long rut = RutNumero(tx_Rut->Text());
  long id = gIdEmpresa;

  // Everything below runs in one transaction: either the new row, its first month and its cost
  // centres are all stored, or none is.
  if (!gDbConn->BeginTrans()) {
    MsgAviso(QStringLiteral("No se grabaron los datos de la empresa.") + kCrLf + gDbErrDesc, MsgStyle::Exclamation);
    return false;
  }
  // Empty means success so far; each step runs only while it stays empty.
  QString falla;  // what went wrong, for the one message after the rollback
  if (modo_ == ModoNuevo) {
    // A new company first gets a minimal row, whose id the UPDATE below fills in. A new company
    // therefore goes through the same UPDATE as an edited one.
    id = InsertOutputId(gDbConn,
                        QStringLiteral("INSERT INTO Empresas ( Rut, AnoMes )  VALUES ( '%1',%2 ) ").arg(rut).arg(primerMes),
                        QStringLiteral("idEmpresa"), false);
    // An id below 1 means the insert gave no key.
    if (id < 1) {
      WriteLogMes(QStringLiteral("FrmEmpresa: Error al registrar la empresa."));
      falla = QStringLiteral("Error al registrar la empresa.");
    } else if (ExecSql(gDbConn,
                       QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES(%1,%2, 0, 1)")
                           .arg(id)
                           .arg(primerMes),
                       false) < 0) {
      falla = QStringLiteral("No se grabaron los datos de la empresa.");
    }
  }
  // An empty choice gives -1, which is written as is into the code columns.
  const long codRegion = LstCurItemDataDef(Cb_Region, -1);
  const long codCiudad = LstCurItemDataDef(Cb_Provinc, -1);
  const long codComuna = LstCurItemDataDef(Cb_Comuna, -1);
  if (falla.isEmpty()) {
    // Estado takes '0' for a checked Vigente box and '1' otherwise, the inverse of the checkbox.
    // The RUTs are written as quoted numbers, and an empty address number or office goes through
    // SqlQuoteOrNull.
    const QString sql =
        QStringLiteral("UPDATE Empresas SET Rut='") + QString::number(rut) + QStringLiteral("'") +
        QStringLiteral(",RazonSoc=") + Enc(Tx_Razon->Text()) + QStringLiteral(",Giro=") + Enc(Tx_Giro->Text()) +
        QStringLiteral(",Direccion=") + Enc(tx_Dir->Text()) + QStringLiteral(",DirecNro=") +
        SqlQuoteOrNull(tx_DirNro->Text().trimmed()) + QStringLiteral(",DirecOfi=") +
        SqlQuoteOrNull(Tx_DirOfi->Text().trimmed()) + QStringLiteral(",Telefono=") + Enc(tx_Telefono->Text()) +
        QStringLiteral(",Fax=") + Enc(tx_Fax->Text()) + QStringLiteral(",email=") + Enc(tx_email->Text()) +
        QStringLiteral(",Web=") + Enc(tx_Web->Text()) + QStringLiteral(",RutRep='") +
        QString::number(RutNumero(Tx_RutRep->Text())) + QStringLiteral("'") + QStringLiteral(",NomRep=") +
        Enc(Tx_NomRep->Text()) + QStringLiteral(",Region=") + Enc(Cb_Region->Text()) +
        QStringLiteral(",CodRegion=%1,CodCiudad=%2,CodComuna=%3").arg(codRegion).arg(codCiudad).arg(codComuna) +
        QStringLiteral(",xdtConvenio=") + Enc(tx_ConvenioXD->Text()) + QStringLiteral(",CtaBanco=") +
        Enc(tx_CtaBanco->Text()) + QStringLiteral(",Estado=") + (ck_Vigente->Value() == 1 ? '0' : '1') +
        QStringLiteral(" WHERE idEmpresa=") + QString::number(id);
    if (ExecSql(gDbConn, sql, false) < 0) falla = QStringLiteral("No se grabaron los datos de la empresa.");
  }
  // Only a company coming from accounting brings cost centres. The loop stops at the first failed
  // insert.
  if (falla.isEmpty() && origen_ == OrigenContab) {
    const int n = CCostosCount(datos_);
    for (int i = 0; i < n && falla.isEmpty(); ++i) {
      const EmpresaCCostoRec& c = datos_.CCostos[static_cast<size_t>(i)];
      if (ExecSql(gDbConn,
                  QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente ) VALUES ( %1, %2, %3, %4)")
                      .arg(id)
                      .arg(Enc(c.Codigo), Enc(c.Descrip))
                      .arg(c.Vigente ? 1 : 0),
                  false) < 0)
        falla = QStringLiteral("No se grabaron los datos de la empresa.");
    }
  }
  // The error text is kept from before the commit; the message prefers a newer non-empty
  // description and falls back to this one.
  const QString dbErr = gDbErrDesc;
  if (falla.isEmpty() && !gDbConn->CommitTrans()) falla = QStringLiteral("No se grabaron los datos de la empresa.");
  if (!falla.isEmpty()) {
    const QString err = gDbErrDesc.isEmpty() ? dbErr : gDbErrDesc;
    // Checks that a transaction is still open before rolling back, in case the failing commit
    // already closed it.
    if (gDbConn->InTrans()) gDbConn->RollbackTrans();
    MsgAviso(falla + (err.isEmpty() ? QString() : kCrLf + kCrLf + err), MsgStyle::Exclamation);
    return false;
  }

  // Stored: the open company's state follows the window.
  if (modo_ == ModoNuevo) {
    // A newly stored company becomes the open one, starting at its first payroll month.
    gAnoMesActual = primerMes;
    gIdEmpresa = id;
  }
  EmprDatosEncabRec& h = gEmprDatosEncab;
  gEmprRut = rut;
  gEmprRazonSoc = Tx_Razon->Text().trimmed();
  h.Direccion = tx_Dir->Text().trimmed();
  h.Comuna = Cb_Comuna->Text().trimmed();
  h.Ciudad = Cb_Provinc->Text().trimmed();
  h.Region = Cb_Region->Text().trimmed();
  h.Email = tx_email->Text().trimmed();
  h.Web = tx_Web->Text().trimmed();
  h.Fax = tx_Fax->Text().trimmed();
  h.Telefono = tx_Telefono->Text().trimmed();
  h.NomRep = Tx_NomRep->Text().trimmed();
  h.RutRep = RutNumero(Tx_RutRep->Text());
  // The convenio is kept in upper case in memory, while the row holds it as typed.
  h.xdtConvenio = tx_ConvenioXD->Text().trimmed().toUpper();
  h.CtaBanco = tx_CtaBanco->Text().trimmed();
  // Refreshes whatever SetPrtEmprNames derives from these company globals.
  SetPrtEmprNames();
  return true;
}

// ---------------------------------------------------------------- events

void FrmEmpresa::BtAceptarClick() {
  // result_ becomes 1 only after both the checks and the save succeed; on failure the window stays
  // open.
  if (!ValidaEmpresa()) return;
  if (!SaveEmpresa()) return;
  result_ = 1;
  accept();
}

void FrmEmpresa::BtInstClick() {
  const bool puedeGrabar = ChkPrivUsuario(PrivAdmEmpresas);
  if (puedeGrabar) {
    // A disabled Aceptar means the form cannot be saved, so the institutions window is not opened
    // either.
    if (!bt_Aceptar->isEnabled()) return;
    if (MsgAviso(QStringLiteral("¡ Atención !") + kCrLf +
                     QStringLiteral("Antes de continuar se deben grabar los datos de la empresa.") + kCrLf +
                     QStringLiteral("¿ Continúa ?"),
                 MsgStyle::YesNo | MsgStyle::Exclamation) != MsgResult::Yes)
      return;
    if (!ValidaEmpresa()) return;
    if (!SaveEmpresa()) return;
  }
  // With gEmprSeparadas set, nothing opens here, but the window still closes below.
  if (!gEmprSeparadas) {
    if (gFrmEmpresaInstBen)
      gFrmEmpresaInstBen(this);
    else
      MsgNoDisponible();
  }
  // Only a save makes the end code 1: without the right nothing was stored.
  if (puedeGrabar) result_ = 1;
  // The window always closes here, after the institutions window or without it.
  done(result_ == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void FrmEmpresa::BtRegionesClick() {
  if (!gFrmEmpresaComunas) {
    MsgNoDisponible();
    return;
  }
  // The current choice is read before the editor runs, so it can be selected again if it still
  // exists afterwards.
  const long codRegion = LstCurItemDataDef(Cb_Region, -1);
  const long codCiudad = LstCurItemDataDef(Cb_Provinc, -1);
  const long codComuna = LstCurItemDataDef(Cb_Comuna, -1);
  gFrmEmpresaComunas(this);
  // The editor may have changed the lists: fill them again, keeping the choice.
  Cb_Region->Clear();
  FillCbRegiones(Cb_Region, true);
  LstSelItemData(Cb_Region, 0);
  SelGeografia(codRegion, codCiudad, codComuna);
}

void FrmEmpresa::BtGetConvenioClick() {
  // The full company checks and a save come first, since the convenio request works on the stored
  // company.
  if (!ValidaEmpresa()) return;
  short n = 2;
  // Address, mail, representative RUT and representative name are all required before a convenio
  // can be asked for.
  if (!ChkTxtRequired(tx_Dir, QStringLiteral("Debe ingresar la dirección"), n)) return;
  n = 5;
  if (!ChkTxtRequired(tx_email, QStringLiteral("Debe ingresar el mail"), n)) return;
  n = 4;
  if (!ChkTxtRequired(Tx_RutRep, QStringLiteral("Debe ingresar el RUT del representante legal."), n)) return;
  n = 3;
  if (!ChkTxtRequired(Tx_NomRep, QStringLiteral("Debe ingresar el nombre del representante legal"), n)) return;
  if (!tx_ConvenioXD->Text().trimmed().isEmpty()) {
    if (MsgAviso(QStringLiteral("Usted ya tiene ingresado un código de convenio.") + kCrLf +
                     QStringLiteral("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
  }
  // If the save fails, no convenio is requested.
  if (!SaveEmpresa()) return;
  QString conv;
  // A non-zero return or an empty code means no convenio could be fetched, so the user is sent to
  // the web form instead.
  if (xdtGetConv(conv, true) != 0 || conv.trimmed().isEmpty()) {
    // Without the page's address no page can open: say so instead of
    // announcing one.
    const QUrl pagina = xdtConvPageUrl();
    if (!pagina.isValid()) {
      MsgAviso(xdtConvPageSinDireccion(), MsgStyle::Exclamation);
      return;
    }
    MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                 QStringLiteral("A continuación se abrirá una página web donde debe completar la información y "
                                "presionar Grabar.") +
                 kCrLf + QStringLiteral("A vuelta de correo recibirá el número de convenio."),
             MsgStyle::Information);
    if (!xdtOpenConvPage())
      MsgAviso(QStringLiteral("No se pudo abrir el navegador con la página de convenios de FUNes:") + kCrLf +
                   pagina.toString(QUrl::RemoveQuery),
               MsgStyle::Exclamation);
    return;
  }
  // The code goes only into the box; it reaches the database with the next save.
  if (AvisoXData(QStringLiteral("Edit"), conv)) tx_ConvenioXD->SetText(conv.trimmed());
}

void FrmEmpresa::BtWebemailClick(int index) {
  if (index == 1) {
    const QString web = tx_Web->Text().trimmed();
    // QUrl::fromUserInput turns a bare host such as "example.cl" into an http address.
    if (!web.isEmpty()) ShellOpen(QUrl::fromUserInput(web));
    return;
  }
  const QString mail = tx_email->Text().trimmed();
  const QString nombre = Tx_Razon->Text().trimmed();
  // Mail needs an '@' and a company name; otherwise the click does nothing.
  if (mail.contains('@') && !nombre.isEmpty()) ShellMailTo(this, mail, nombre, QString(), QString(), QString());
}

bool FrmEmpresa::TxRutValidate() {
  if (tx_Rut->Locked()) return true;
  const QString t = tx_Rut->Text().trimmed();
  // An empty RUT passes here; ValidaEmpresa deals with it on save.
  if (t.isEmpty()) return true;
  const long n = RutNumero(t);
  if (n > 0 && RutEsValido(t)) {
    // A valid RUT is rewritten in the standard format, so the saved and displayed text always
    // match FmtRut.
    tx_Rut->SetText(FmtRut(n));
    return true;
  }
  MsgAviso(QStringLiteral("Rut inválido."), MsgStyle::Exclamation);
  tx_Rut->setFocus();
  return false;
}

bool FrmEmpresa::TxRutRepValidate() {
  if (Tx_RutRep->Locked()) return true;
  const QString t = Tx_RutRep->Text().trimmed();
  if (t.isEmpty()) return true;
  // Unlike the company RUT, only RutEsValido is checked here. An empty representative RUT is
  // allowed and is saved as 0.
  if (RutEsValido(t)) {
    Tx_RutRep->SetText(FmtRut(RutNumero(t)));
    return true;
  }
  MsgAviso(QStringLiteral("Rut inválido."), MsgStyle::Exclamation);
  Tx_RutRep->setFocus();
  return false;
}
