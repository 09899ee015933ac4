/*
 * Edits the open company's payroll options held in gEmprOpciones. A General tab holds check boxes,
 * and a second tab covers the payslip format, logo, signature image, footer and teacher salary
 * text. The constructor builds the controls and keeps every check box in ck_ under its object
 * name; Fill then copies the options into them. CkClick keeps dependent boxes consistent while the
 * user clicks. BtOkClick validates and copies the boxes into a copy of the options through the
 * Flags table. Grabar writes that copy as UPDATEs of the company's Param rows in one transaction,
 * and only then does the copy replace gEmprOpciones.
 */
#include "Archivos.h"
#include "CursorEspera.h"
#include "Err.h"
#include "FrmConfigEmpr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShowEvent>
#include <functional>
#include <vector>

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "DlgFile.h"
#include "FormBuilder.h"
#include "Ini.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TxtUtil.h"

namespace {
// Pairs of description and pattern separated by '|'. ElegirImagen also searches this text for a
// file's last four characters to decide whether its type is supported.
const QString kFiltro = QStringLiteral(
    "Todas (*.jpg,*.gif,*.dib,*.bmp)|*.jpg;*.gif;*.dib;*.bmp|Imágenes JPG(*.jpg)|*.jpg|Imágenes GIF(*.gif)|*.gif|"
    "Imágenes DIB (*.dib)|*.dib|Imágenes BMP (*.bmp)|*.bmp");
// Shown in Tx_Info when the extended format is chosen; kInfoRed is shown for the reduced one.
const QString kInfoExt = QStringLiteral(
    "Al usar este formato, se incluye el detalle de los bonos, APVs, préstamos, descuentos, etc. ");
const QString kInfoRed = QStringLiteral(
    "Al usar este formato, NO se incluye el detalle de bonos, APVs, préstamos, descuentos, etc. Al imprimir, algunos "
    "subtotales pueden no calzar con la suma de sus ítems, porque pueden haber valores que por espacio no se "
    "muestran.");

// A check box of the window: name, caption, tooltip.
struct CkDef {
  // The object name, which is also the key in ck_. Indexed names keep their "(n)" in the text.
  const char* name;
  const char* caption;
  // May be null, and then no tooltip is set.
  const char* tip;
};

// The boxes of the "General" tab, as they stand.
const CkDef kGeneral[] = {
    {"Ch_Rut", "Validar dígito verificador en Rut.", nullptr},
    {"Ck_NoFechaLiq", "No incluir fecha de emisión en Liquidación.", nullptr},
    {"Ck_NoCeroLiq", "No incluir valores en cero o blanco en la Liquidación.", nullptr},
    {"Ck_NoFechaIngr", "No incluir fecha de ingreso en la liquidación.", nullptr},
    {"Ck_FechaTerm", "Incluir fecha de término de contrato en Liquidación.", nullptr},
    {"Ck_DiasTrab(0)",
     "Mostrar días 'reales' trabajados en Liquidación (no modifica el cálculo). Incluye ajuste en libro de "
     "remuneraciones con tope de 30 días.",
     nullptr},
    {"Ck_DiasTrab(1)", "Mostrar días pagados en Liquidación, en base a meses de 30 días.", nullptr},
    {"Ck_DiasTrab(2)", "Mostrar días trabajados del Libro Remuneraciones en Liquidación.", nullptr},
    {"Ck_DiasGratif",
     "Si se ingresa el monto de la Gratificación, considerar todos los días no trabajados al calcular.",
     "Si no se marca, sólo usa días de licencia y previos o posteriores al contrato."},
    {"Ck_GratifFija",
     "Si se ingresa el monto de la Gratificación, no aplicar proporción por días no trabajados.",
     "Se aplica el monto ingresado, sin cambios."},
    {"ck_GratifFijaLic", "No aplicar proporción del Tope de la Gratificación cuando tenga licencia.", nullptr},
    {"Ck_GratifNoJornParc",
     "No reducir Tope de Gratificación para Jornadas Parciales (menos de 30 horas semanales)",
     "Sólo para jornadas de menos de 30 horas semanales. El tope puede variar si tiene Licencia."},
    {"Ck_DiasMes31Fin",
     "Para finiquitos o contratos en meses de 31 días, ajustar descuento para pagar días trabajados en vez de "
     "descontar días no trabajados.",
     nullptr},
    {"Ck_DiasMes31",
     "En meses de 31 días, ajustar descuento para pagar días trabajados en vez de descontar días no trabajados por "
     "Ausentismo o Persmiso sin Sueldo.",
     "Opción válida desde enero 2017."},
    {"Ck_DiasMes31Lic",
     "En meses de 31 días, ajustar descuento para pagar días trabajados en vez de descontar días no trabajados por "
     "Licencia.",
     "Opción válida desde enero 2022"},
    {"Ck_FinFebrero",
     "En febrero, si tiene ausencias o licencias, suma 2 o 1 días a los días no trabajados (2 para 28 días y 1 para "
     "29 días).",
     "Sólo se aplica si el día de término de contrato no es el último día de febrero."},
    {"Ck_FinFebrero2", "En febrero, si tiene licencias o finiquito, suma 2 días a los días no trabajados.",
     "Sólo se aplica si el día de término de contrato no es el último día de febrero."},
    {"Ck_Ley20281", "Aplicar Ley 20281 (sólo se consideran los bonos tributables e imponibles).",
     "Se aplica para sueldos menores a $159.000 y con contrato anterior al 21 jul 2008"},
    {"Ck_CodEmplSep", "Mostrar Código de Empleado en columna aparte en lista de empleados", nullptr},
    {"Ck_CuotasPrestLiq", "Mostrar  número de cuotas de los préstamos en liquidación", nullptr},
    {"Ck_SiempreGratif", "Incluir gratificación para contratos fijos de menos de 30 días.",
     "El dictamen 1230/70 indica que este tipo de contratos no tienen derecho a gratificación."},
    {"Ck_NoDescSISPatronal", "No descontar SIS en sueldos patronales, el pago lo hace la empresa.", nullptr},
    {"Ck_DescVacMovCol", "Descontar días de vacaciones en Movilización y Colación.", nullptr},
    {"Ck_PdfPassw", "Encriptar PDFs de las liquidaciones para que no pueda ser modificado.", nullptr},
    {"ck_NoVigAuto",
     "Al cerrar el mes, dejar como no vigente a los trabajadores con Retiro en el mes cerrado.",
     "Movimiento de Personal de Retiro"},
    {"ck_ContratoLiq", "Incluir cantidad de días y horas del contrato en la liquidación extendida.", nullptr},
    {"ck_MsgAsigFam", "Mostrar advertencia si los haberes no calzan con el tramo de Asignación Familiar.", nullptr},
};

// An option kept as a flag in Codigo: its key, its box, its field, and
// whether the box shows the opposite of the stored flag.
struct FlagOpt {
  // The Param row's Tipo text that Grabar uses in its WHERE clause.
  const char* key;
  const char* box;
  std::function<int(const EmprOpcionesRec&)> get;
  std::function<void(EmprOpcionesRec&, int)> set;
  bool inverse = false;
  // With inverse set, a stored 1 shows the box unchecked and a stored 0 shows it checked.
  int Box(const EmprOpcionesRec& o) const { return inverse ? 1 - get(o) : get(o); }
  void FromBox(EmprOpcionesRec& o, int box) const { set(o, inverse ? 1 - box : box); }
};

// get reads any member type as 0 or 1, and set writes back 0 or 1 cast to the member type. A
// stored 5 therefore reads as 1 and is saved again as 1.
template <class T>
FlagOpt Flag(const char* key, const char* box, T EmprOpcionesRec::*m, bool inverse = false) {
  return {key, box, [m](const EmprOpcionesRec& o) { return o.*m ? 1 : 0; },
          [m](EmprOpcionesRec& o, int v) { o.*m = static_cast<T>(v != 0 ? 1 : 0); }, inverse};
}

// Every flag option; FECHAINGR (show the hire date) is the inverse of its box.
const std::vector<FlagOpt>& Flags() {
  // Built once and shared. BtOkClick walks every entry to copy the boxes back into the options.
  static const std::vector<FlagOpt> flags = {
      Flag("FECHALIQ", "Ck_NoFechaLiq", &EmprOpcionesRec::FechaLiq),
      Flag("CEROLIQ", "Ck_NoCeroLiq", &EmprOpcionesRec::CeroLiq),
      Flag("FECHAINGR", "Ck_NoFechaIngr", &EmprOpcionesRec::FechaIngr, true),
      Flag("FECHATERM", "Ck_FechaTerm", &EmprOpcionesRec::FechaTerm),
      Flag("DIASTRABS", "Ck_DiasTrab(0)", &EmprOpcionesRec::DiasTrabS),
      Flag("DIASTRAB30", "Ck_DiasTrab(1)", &EmprOpcionesRec::DiasTrab30),
      Flag("DIASTRABLIB", "Ck_DiasTrab(2)", &EmprOpcionesRec::DiasTrabLib),
      Flag("DNOTRBGRT", "Ck_DiasGratif", &EmprOpcionesRec::DNoTrbGrt),
      Flag("GRATFIJA", "Ck_GratifFija", &EmprOpcionesRec::GratFija),
      Flag("GRATFIJALIC", "ck_GratifFijaLic", &EmprOpcionesRec::GratFijaLic),
      Flag("SIEMPREGRATIF", "Ck_SiempreGratif", &EmprOpcionesRec::SiempreGratif),
      Flag("GRATNOJORNPARC", "Ck_GratifNoJornParc", &EmprOpcionesRec::GratNoJornParc),
      Flag("DIASMESFIN", "Ck_DiasMes31Fin", &EmprOpcionesRec::DiasMesFin),
      Flag("DIASMES31", "Ck_DiasMes31", &EmprOpcionesRec::DiasMes31),
      Flag("DIASMES31LIC", "Ck_DiasMes31Lic", &EmprOpcionesRec::DiasMes31Lic),
      Flag("DIASMESFEB", "Ck_FinFebrero", &EmprOpcionesRec::DiasMesFeb),
      Flag("DIASMESFEB2", "Ck_FinFebrero2", &EmprOpcionesRec::DiasMesFeb2),
      Flag("LEY20281", "Ck_Ley20281", &EmprOpcionesRec::Ley20281),
      Flag("CODEMPLSEP", "Ck_CodEmplSep", &EmprOpcionesRec::CodEmplSep),
      Flag("CUOTASPRESTLIQ", "Ck_CuotasPrestLiq", &EmprOpcionesRec::CuotasPrestLiq),
      Flag("NODESCSISPAT", "Ck_NoDescSISPatronal", &EmprOpcionesRec::NoDescSisPat),
      Flag("PDFPASSW", "Ck_PdfPassw", &EmprOpcionesRec::PdfPassw),
      Flag("CCLIQ", "ck_CCLiq", &EmprOpcionesRec::CCLiq),
      Flag("CTABCO", "ck_CtaBanco", &EmprOpcionesRec::CtaBco),
      Flag("HHMM", "ck_HExtra", &EmprOpcionesRec::HHMM),
      Flag("NOVIGAUTO", "ck_NoVigAuto", &EmprOpcionesRec::NoVigAuto),
      Flag("CONTRLIQ", "ck_ContratoLiq", &EmprOpcionesRec::ContrLiq),
  };
  return flags;
}

// Searches by key in order. An unknown key falls back to the first entry, FECHALIQ, instead of
// failing.
const FlagOpt& FlagOf(const char* key) {
  for (const FlagOpt& f : Flags())
    if (qstrcmp(f.key, key) == 0) return f;
  return Flags().front();
}

// The leading number of a position box ('.' as the decimal point), 0 when none.
float NumeroInicial(const QString& text) {
  // Keeps an optional sign, then digits, then '.' and more digits, and stops at the first other
  // character. "12.5 cm" gives 12.5, "7,5" gives 7 because a comma ends the number, and "x" leaves
  // an empty prefix, which does not convert and gives 0.
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  while (i < t.size() && t[i].isDigit()) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
  }
  bool ok = false;
  const double v = t.left(i).toDouble(&ok);
  return ok ? static_cast<float>(v) : 0.0f;
}

// ElegirImagen creates this folder when needed and copies the chosen images into it.
QString DirLogos() { return gAppPath + QStringLiteral("/Logos"); }

}  // namespace

int ShowFrmConfigEmpr(QWidget* parent) {
  FrmConfigEmpr f(parent);
  // Returns 1 when Aceptar closed the window and 2 otherwise.
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

FrmConfigEmpr::FrmConfigEmpr(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmConfigEmpr"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, QStringLiteral("Configuración Empresa"));
  SSTab1 = fb.Tabs(QStringLiteral("SSTab1"));

  fb.BeginTab(SSTab1, QStringLiteral("General"));
  // The list is taller than a small screen: it scrolls there.
  fb.BeginScroll(QStringLiteral("Sc_General"));
  fb.BeginFrame(QStringLiteral("Frame1(0)"), QString());
  for (const CkDef& d : kGeneral) {
    CheckBox* c = fb.Check(QString::fromLatin1(d.name), QString::fromUtf8(d.caption));
    if (d.tip) c->setToolTip(QString::fromUtf8(d.tip));
    // Each box is keyed by its object name; Ck and CkClick look it up by that name.
    ck_.insert(QString::fromLatin1(d.name), c);
  }
  fb.EndFrame();
  fb.EndScroll();
  fb.EndTab();

  fb.BeginTab(SSTab1, QStringLiteral("Formato Liquidación"));
  fb.BeginFrame(QStringLiteral("Frame_Encab"), QStringLiteral(" Encabezado Liquidación "));
  const char* encab[] = {"Datos empresa a la izquierda", "Logo a la izquierda", "Logo a la derecha y datos a la izquierda",
                         "Logo a la izquierda y datos a la derecha"};
  // Each index equals a TipoEncab value from 0 to 3. Choice 0 has no logo, which is why bt_Logo is
  // enabled only for 1 to 3.
  for (int i = 0; i < 4; ++i) Op_Encab[i] = fb.Option(QStringLiteral("Op_Encab(%1)").arg(i), QString::fromUtf8(encab[i]));
  fb.BeginRow();
  bt_Logo = new CommandButton(QStringLiteral("bt_Logo"), QStringLiteral("Logo..."), this);
  bt_Logo->setToolTip(QStringLiteral("Asociar logo empresa"));
  fb.Add(bt_Logo);
  La_Logo = new Label(QStringLiteral("La_Logo"), QString(), this);
  fb.Add(La_Logo);
  fb.Stretch();
  fb.EndRow();
  fb.EndFrame();

  fb.BeginFrame(QStringLiteral("Frame_PrtLiq"), QStringLiteral("Formato de Impresión y Cálculo de Liquidación "));
  fb.BeginRow();
  // Each index equals a PrtLiq value: 1 is the extended format and 0 the reduced one. The extended
  // button is added first, so it shows on the left.
  Op_PrtLiq[1] = new OptionButton(QStringLiteral("Op_PrtLiq(1)"), QStringLiteral("Formato extendido"), this);
  Op_PrtLiq[1]->setToolTip(QStringLiteral("1 por página"));
  fb.Add(Op_PrtLiq[1]);
  Op_PrtLiq[0] = new OptionButton(QStringLiteral("Op_PrtLiq(0)"), QStringLiteral("Formato reducido"), this);
  Op_PrtLiq[0]->setToolTip(QStringLiteral("2 por página"));
  fb.Add(Op_PrtLiq[0]);
  fb.Stretch();
  fb.EndRow();
  Tx_Info = fb.Memo(QStringLiteral("Tx_Info"), QString());
  Tx_Info->setFixedHeight(60);
  fb.EndFrame();

  fb.BeginFrame(QStringLiteral("Frame_Pie"), QStringLiteral(" Pie de la liquidación "));
  Tx_PieLiq = fb.Memo(QStringLiteral("Tx_PieLiq"), QString(), 200);
  Tx_PieLiq->setFixedHeight(50);
  Tx_PieLiq->SetToolTipText(QStringLiteral("El sistema reemplaza %liquido% por el monto en palabras."));
  Label* nota = fb.Lbl(QString(), QStringLiteral("Si modifica este texto, es su responsabilidad verificar que al "
                                                 "imprimir, el pie de la liquidación se vea correctamente."));
  nota->SetWordWrap(true);
  fb.EndFrame();

  fb.BeginFrame(QStringLiteral("Frame_Profesor"), QStringLiteral(" Para Profesor: "));
  tx_SueldoBase = fb.Text(QStringLiteral("tx_SueldoBase"), QStringLiteral("Texto sueldo:"), 12);
  tx_SueldoBase->setFixedWidth(140);
  fb.EndFrame();

  fb.BeginFrame(QStringLiteral("Frame_Firma"), QString());
  // These boxes are also in the Flags table as HHMM and CCLIQ, so Fill and BtOkClick handle them
  // like the General ones.
  for (const char* n : {"ck_HExtra", "ck_CCLiq"}) ck_.insert(QString::fromLatin1(n), fb.Check(QString::fromLatin1(n), QString()));
  Ck("ck_HExtra")->SetCaption(QStringLiteral("Mostrar horas extra en formato hh:mm"));
  Ck("ck_CCLiq")->SetCaption(QStringLiteral("Guardar PDF de liquidaciones en carpeta C.Costo."));
  fb.BeginRow();
  auto* ckFirma = new CheckBox(QStringLiteral("ck_Firma"), QStringLiteral("Imagen de firma para el PDF"), this);
  ck_.insert(QStringLiteral("ck_Firma"), ckFirma);
  fb.Add(ckFirma);
  bt_Firma = new CommandButton(QStringLiteral("bt_Firma"), QStringLiteral("Firma...."), this);
  bt_Firma->setToolTip(QStringLiteral("Obtener archivo de firma"));
  fb.Add(bt_Firma);
  // Indices 1 and 2 hold the X and Y positions of the signature. Fill and BtOkClick read only
  // these two.
  for (int i = 1; i <= 2; ++i) {
    tx_FirmPos[i] = new TextBox(QStringLiteral("tx_FirmPos(%1)").arg(i), this);
    tx_FirmPos[i]->SetMaxLength(5);
    tx_FirmPos[i]->setFixedWidth(60);
    tx_FirmPos[i]->SetToolTipText(i == 1 ? QStringLiteral("Desde la izquierda") : QStringLiteral("Desde arriba"));
    fb.Add(tx_FirmPos[i], i == 1 ? QStringLiteral("posición  X:") : QStringLiteral("Y:"));
  }
  fb.Stretch();
  fb.EndRow();
  ck_.insert(QStringLiteral("ck_CtaBanco"), fb.Check(QStringLiteral("ck_CtaBanco"),
                                                     QStringLiteral("Incluir cuenta bancaria del empleado en la liquidación.")));
  fb.EndFrame();
  fb.EndTab();

  bt_Ok = fb.Button(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"));
  bt_Cerrar = fb.Button(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  // With autoDefault off, focusing a button does not make it the one that Enter presses.
  for (CommandButton* b : {bt_Ok, bt_Cerrar, bt_Logo, bt_Firma}) b->setAutoDefault(false);

  // Every box in ck_, on both tabs, sends its clicks to CkClick with its own name captured.
  for (auto it = ck_.begin(); it != ck_.end(); ++it) {
    const QString name = it.key();
    connect(it.value(), &CheckBox::Click, this, [this, name] { CkClick(name); });
  }
  for (int i = 0; i < 2; ++i)
    connect(Op_PrtLiq[i], &OptionButton::Click, this, [this, i] { OpPrtLiqClick(i); });
  for (int i = 0; i < 4; ++i) connect(Op_Encab[i], &OptionButton::Click, this, [this, i] { OpEncabClick(i); });
  connect(bt_Logo, &QPushButton::clicked, this, [this] { BtLogoClick(); });
  connect(bt_Firma, &QPushButton::clicked, this, [this] { BtFirmaClick(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { BtOkClick(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);

  // Runs last, once every box is in ck_ and every option button exists.
  Fill();
}

// A name not in ck_ yields a null pointer.
CheckBox* FrmConfigEmpr::Ck(const char* name) const { return ck_.value(QString::fromLatin1(name)); }

void FrmConfigEmpr::Fill() {
  const EmprOpcionesRec& o = gEmprOpciones;
  // A zero OptValidRut is switched on here with a notice. The box shows checked and disabled, and
  // Grabar always writes VALIDRUT as 1.
  if (OptValidRut == 0) {
    MsgAviso(QStringLiteral("Desde ahora es necesaria la validación del RUT.") + kCrLf +
                 QStringLiteral("Toda persona que recibe un sueldo debe tener RUT."),
             MsgStyle::Information);
    OptValidRut = 1;
  }
  // Marks the programmatic fill. While it is set, CkClick holds back some messages.
  llenando_ = true;
  Ck("Ch_Rut")->SetValue(OptValidRut != 0 ? 1 : 0);
  Ck("Ch_Rut")->setEnabled(false);

  // Any PrtLiq other than 0 selects the extended format. A TipoEncab outside 0 to 3 falls back to
  // 0.
  Op_PrtLiq[o.PrtLiq == 0 ? 0 : 1]->SetValue(true);
  Op_Encab[o.TipoEncab >= 0 && o.TipoEncab <= 3 ? o.TipoEncab : 0]->SetValue(true);

  auto flag = [&](const char* key) {
    const FlagOpt& f = FlagOf(key);
    Ck(f.box)->SetValue(f.Box(o));
  };
  for (const char* k : {"FECHALIQ", "CEROLIQ", "FECHAINGR", "FECHATERM", "DIASTRABS", "DIASTRAB30", "DIASTRABLIB",
                        "DNOTRBGRT", "GRATFIJA", "GRATFIJALIC", "SIEMPREGRATIF", "GRATNOJORNPARC", "DIASMESFIN",
                        "DIASMES31", "DIASMES31LIC", "DIASMESFEB", "DIASMESFEB2", "LEY20281", "CODEMPLSEP",
                        "CUOTASPRESTLIQ", "NODESCSISPAT", "PDFPASSW"})
    flag(k);
  Ck("ck_MsgAsigFam")->SetValue(o.MsgAsigFam ? 1 : 0);
  Ck("ck_Firma")->SetValue(o.Firma ? 1 : 0);
  // StrNumPunto writes '.' as the decimal point, the same form NumeroInicial reads back on saving.
  tx_FirmPos[1]->SetText(StrNumPunto(o.FirmaX));
  tx_FirmPos[2]->SetText(StrNumPunto(o.FirmaY));
  // The file names are kept trimmed in members. BtOkClick checks them for emptiness and stores
  // them as they are.
  archFirma_ = o.ArchFirma.trimmed();
  Ck("Ck_DescVacMovCol")->SetValue(o.DescVacMovCol != 0 ? 1 : 0);
  Tx_PieLiq->SetText(o.PieLiq);
  tx_SueldoBase->SetText(o.TxtSueldoBase);
  for (const char* k : {"CCLIQ", "CTABCO", "HHMM", "NOVIGAUTO", "CONTRLIQ"}) flag(k);
  archLogo_ = o.ArchLogo.trimmed();

  // bt_Logo, ck_Firma, bt_Firma and ck_CtaBanco follow encab_ and prtLiq_, the values recorded by
  // the option handlers.
  bt_Logo->setEnabled(encab_ != 0);
  const bool priv = ChkPrivUsuario(PrivAdmEmpresas);
  EnableFormCtrls(this, priv);
  Tx_Info->SetLocked(true);
  // The signature image goes with the extended format, and only for who may
  // configure the company.
  Ck("ck_Firma")->setEnabled(prtLiq_ == 1 && priv);
  bt_Firma->setEnabled(prtLiq_ == 1 && priv);
  if (priv) {
    Ck("ck_CtaBanco")->setEnabled(prtLiq_ == 1);
    bt_Logo->setEnabled(encab_ != 0);
  }
  SSTab1->SetTab(0);
  // Disabled once more because EnableFormCtrls ran after the first disabling.
  Ck("Ch_Rut")->setEnabled(false);
  llenando_ = false;
}

void FrmConfigEmpr::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void FrmConfigEmpr::FormActivate() {
  // Shows the message that CkClick held back during Fill, once, after the window is on screen.
  // aviso_ is cleared first so the message is not repeated.
  if (aviso_.isEmpty()) return;
  const QString t = aviso_;
  aviso_.clear();
  MsgAviso(t, MsgStyle::Exclamation);
}

void FrmConfigEmpr::OpPrtLiqClick(int i) {
  // Only the button that ends up selected acts.
  if (!Op_PrtLiq[i]->Value()) return;
  prtLiq_ = i;
  // The extended format allows the signature image and the bank account. La_Logo shows the logo
  // size in pixels, and bt_Firma's tooltip copies it.
  if (i == 1) {
    Tx_Info->SetText(kInfoExt);
    La_Logo->SetCaption(QStringLiteral("205 x 69 px"));
    Ck("ck_Firma")->setEnabled(true);
    bt_Firma->setEnabled(true);
    Ck("ck_CtaBanco")->setEnabled(true);
    bt_Firma->setToolTip(QStringLiteral("Tamaño: ") + La_Logo->text());
  } else {
    // The reduced format clears and disables the signature and bank account boxes, so neither can
    // be saved as checked.
    Tx_Info->SetText(kInfoRed);
    La_Logo->SetCaption(QStringLiteral("165 x 109 px"));
    Ck("ck_Firma")->SetValue(0);
    Ck("ck_Firma")->setEnabled(false);
    Ck("ck_CtaBanco")->SetValue(0);
    Ck("ck_CtaBanco")->setEnabled(false);
    bt_Firma->setEnabled(false);
  }
}

void FrmConfigEmpr::OpEncabClick(int i) {
  if (!Op_Encab[i]->Value()) return;
  encab_ = i;
  // Header 0 shows no logo, so the logo button is only enabled for choices 1 to 3.
  bt_Logo->setEnabled(i != 0);
}

void FrmConfigEmpr::CkClick(const QString& name) {
  CheckBox* c = ck_.value(name);
  // Reads the state after the click, so "on" means the box has just been checked.
  const bool on = c->Value() == 1;
  auto uncheck = [this](const char* n) { Ck(n)->SetValue(0); };

  // Gratification by all non-worked days and a fixed gratification exclude each other, and so do
  // the two February rules.
  if (name == QLatin1String("Ck_DiasGratif") && on) uncheck("Ck_GratifFija");
  if (name == QLatin1String("Ck_GratifFija") && on) uncheck("Ck_DiasGratif");
  if (name == QLatin1String("Ck_FinFebrero") && on) uncheck("Ck_FinFebrero2");
  if (name == QLatin1String("Ck_FinFebrero2") && on) uncheck("Ck_FinFebrero");
  // The three ways of showing days act like a radio group, but all three may be left unchecked.
  if (name.startsWith(QLatin1String("Ck_DiasTrab(")) && on) {
    for (int k = 0; k < 3; ++k) {
      const QString other = QStringLiteral("Ck_DiasTrab(%1)").arg(k);
      if (other != name) ck_.value(other)->SetValue(0);
    }
    // Showing days on a 30-day basis conflicts with the 31-day adjustment. The click is undone
    // with a message. If only the contract and settlement rule is on, the box stays checked and
    // the user is just told.
    if (name == QLatin1String("Ck_DiasTrab(1)")) {
      if (Ck("Ck_DiasMes31")->Value() == 1) {
        MsgAviso(QStringLiteral("No puede marcar esta opción si tiene marcada la opción:") + kCrLf +
                     Ck("Ck_DiasMes31")->Caption(),
                 MsgStyle::Exclamation);
        c->SetValue(0);
      } else if (Ck("Ck_DiasMes31Fin")->Value() == 1) {
        MsgAviso(QStringLiteral("Si el mes de contrato y finiquito tiene 31 días, se muestra en base a 31 días."),
                 MsgStyle::Exclamation);
      }
    }
  }
  // Checking the 31-day adjustment also checks the contract and settlement box. First it switches
  // a 30-day display to real days.
  if (name == QLatin1String("Ck_DiasMes31")) {
    if (on) {
      // The 30-day display goes first, so that checking the contract and
      // settlement box does not warn about it.
      const bool dias30 = Ck("Ck_DiasTrab(1)")->Value() == 1;
      if (dias30) {
        uncheck("Ck_DiasTrab(1)");
        Ck("Ck_DiasTrab(0)")->SetValue(1);
      }
      Ck("Ck_DiasMes31Fin")->SetValue(1);
      if (dias30) {
        const QString t = QStringLiteral("Se ha cambiado la opción de días a mostrar en la liquidación para que "
                                         "muestre los días reales.") +
                          kCrLf + QStringLiteral("Presione Cancelar para no aceptar este cambio.");
        // During Fill the notice is kept in aviso_, and FormActivate shows it after the window
        // appears.
        if (llenando_)
          aviso_ = t;
        else
          MsgAviso(t, MsgStyle::Information);
      }
    } else {
      MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf +
                   QStringLiteral("Verifique que la opción seleccionada sea la correcta según el Ordinario N° 3105 de "
                                  "22-06-2015,") +
                   QStringLiteral(" respecto del tratamiento de pago y descuento para meses distinto a 30 días.") +
                   kCrLf + QStringLiteral("Esta opción sólo aplica para sueldos desde enero 2017."),
               MsgStyle::Exclamation);
    }
  }
  if (name == QLatin1String("Ck_DiasMes31Fin")) {
    // Applies only when the saved option is on. If the 31-day adjustment is still checked, the box
    // is checked back because that option needs it; otherwise the user only gets the legal
    // reminder.
    if (!on && gEmprOpciones.DiasMesFin) {
      if (Ck("Ck_DiasMes31")->Value() == 1) {
        c->SetValue(1);
      } else {
        MsgAviso(QStringLiteral("Verifique que la opción seleccionada sea la correcta.") + kCrLf +
                     QStringLiteral("Según Dictamen 3754, cuando existe Contrato o Finiquito se paga días efectivos "
                                    "trabajados.") +
                     kCrLf + QStringLiteral("Articulo 63 bis del Código del Trabajo."),
                 MsgStyle::Information);
      }
    }
    // Whenever the box ends up checked while the 30-day display is chosen, the user is told that
    // 31-day contract and settlement months still show 31 days.
    if (c->Value() == 1 && Ck("Ck_DiasTrab(1)")->Value() == 1) {
      MsgAviso(QStringLiteral("Aunque tiene marcada la opción de mostrar los días trabajados en base a 30 días, al "
                              "marcar esta opción, si el mes de contrato y finiquito tiene 31 días, se muestra en base "
                              "a 31 días."),
               MsgStyle::Exclamation);
    }
  }
  // The SIS notice is skipped while Fill sets the boxes.
  if (name == QLatin1String("Ck_NoDescSISPatronal") && on && !llenando_) {
    MsgAviso(QStringLiteral("Atención") + kCrLf +
                 QStringLiteral("Debe verificar lo que indica el dictamen n° 1977/172 de la DT (17 may 2000) para ver "
                                "si cumple los requisitos.") +
                 kCrLf + QStringLiteral("Esta opción afectará a todos los que tienen sueldo patronal en esta empresa."),
             MsgStyle::Information);
  }
}

void FrmConfigEmpr::ElegirImagen(bool firma) {
  // Copying replaces the file that the company's PDFs use.
  if (!ChkPrivUsuario(PrivAdmEmpresas)) return;
  DlgFileRec rec;
  rec.Filter = kFiltro;
  rec.DialogTitle = firma ? QStringLiteral("Seleccionar imagen para firma")
                          : QStringLiteral("Seleccionar imagen para logo empresa");
  // An empty result ends here with no change.
  const QString elegido = DlgOpenFileRec(rec);
  if (elegido.isEmpty()) return;

  const QString nombre = QFileInfo(elegido).fileName();
  // The check uses the last four characters, compared without case: "logo.JPG" gives ".JPG" and
  // passes, while "firma.png" gives ".png", which is not in kFiltro, so the user is asked.
  if (!kFiltro.contains(nombre.right(4), Qt::CaseInsensitive)) {
    if (MsgAviso(QStringLiteral("El formato del archivo no está dentro de los soportados, es posible que la imagen no "
                                "se vea o no se imprima.") +
                     kCrLf + QStringLiteral("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
  }
  CursorEspera wait;
  // The name is "Firma_" or "Logo_", then the company RUT, then the chosen file's extension. A new
  // image of the same type therefore replaces the company's earlier file.
  const QString destNombre =
      (firma ? QStringLiteral("Firma_") : QStringLiteral("Logo_")) + QString::number(gEmprRut) + FileExtOf(nombre);
  QDir().mkpath(DirLogos());
  const QString dest = DirLogos() + '/' + destNombre;
  // Refers to the member being set. Only the file name is stored, relative to the logos folder.
  QString& arch = firma ? archFirma_ : archLogo_;
  // Paths are compared without case. Choosing the file that is already in the logos folder asks
  // the user instead of copying it onto itself.
  if (QFileInfo(dest).absoluteFilePath().compare(QFileInfo(elegido).absoluteFilePath(), Qt::CaseInsensitive) != 0) {
    // A failed copy leaves the old image.
    const long n = CopyFile(elegido, dest, true, false);
    // CopyFile returns -1 on success. Any other value is shown with Err.Description, and arch
    // keeps its previous name.
    if (n != -1) {
      MsgAviso(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + Err.Description + '\n' + elegido +
                   QStringLiteral("\n\n") + destNombre,
               MsgStyle::Exclamation);
      return;
    }
    arch = destNombre;
  } else {
    if (MsgAviso((firma ? QStringLiteral("La firma seleccionada ya existe en la carpeta del sistema.")
                        : QStringLiteral("El logo seleccionado ya existe en la carpeta del sistema.")) +
                     kCrLf + QStringLiteral("¿ Desea usar este archivo ?"),
                 MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes)
      arch = destNombre;
  }
  // Warns when an image was set but the option that uses it is off: the signature box is
  // unchecked, or the header is 0.
  const bool opcionOff = firma ? Ck("ck_Firma")->Value() != 1 : encab_ == 0;
  if (opcionOff)
    MsgAviso(firma ? QStringLiteral("Atención, no se ha marcado una opción para usar la firma.")
                   : QStringLiteral("Atención, no se ha marcado una opción para usar el logo."),
             MsgStyle::Information);
}

void FrmConfigEmpr::BtOkClick() {
  if (!ChkPrivUsuario(PrivAdmEmpresas)) return;
  // Headers 1 to 3 print a logo, so a file must be associated first.
  if (encab_ >= 1 && encab_ <= 3 && archLogo_.isEmpty()) {
    MsgAviso(QStringLiteral("Falta asociar el archivo para el logo."), MsgStyle::Exclamation);
    bt_Logo->setFocus();
    return;
  }
  if (Ck("ck_Firma")->Value() == 1 && archFirma_.isEmpty()) {
    MsgAviso(QStringLiteral("Falta asociar el archivo para la firma."), MsgStyle::Exclamation);
    Ck("ck_Firma")->setFocus();
    return;
  }
  // Works on a copy. gEmprOpciones changes only after Grabar succeeds, so a failed save leaves the
  // options in memory as they were.
  EmprOpcionesRec o = gEmprOpciones;
  o.TipoEncab = static_cast<int16_t>(encab_);
  o.PrtLiq = static_cast<int16_t>(prtLiq_);
  // Header 0 clears the logo file name.
  o.ArchLogo = encab_ == 0 ? QString() : archLogo_;
  // FromBox undoes the inversion, so FECHAINGR is stored as the opposite of its "No incluir" box.
  for (const FlagOpt& f : Flags()) f.FromBox(o, Ck(f.box)->Value() == 1 ? 1 : 0);
  o.Firma = Ck("ck_Firma")->Value() == 1;
  o.DescVacMovCol = Ck("Ck_DescVacMovCol")->Value() == 1 ? 1 : 0;
  o.PieLiq = Tx_PieLiq->Text().trimmed();
  o.TxtSueldoBase = tx_SueldoBase->Text().trimmed();
  // A typed position is cut at its first non-numeric character; text with no leading number
  // becomes 0.
  o.FirmaX = NumeroInicial(tx_FirmPos[1]->Text());
  o.FirmaY = NumeroInicial(tx_FirmPos[2]->Text());
  o.ArchFirma = archFirma_;
  o.MsgAsigFam = Ck("ck_MsgAsigFam")->Value() == 1;
  // Grabar shows its own message; the window stays open for another try or Cancelar.
  if (!Grabar(o)) return;

  gEmprOpciones = o;
  OptValidRut = 1;
  // MsgAsigFam is not among Grabar's statements. It is kept in the ini file, under a section named
  // after the company RUT.
  WriteIniKey(gIniFile, QStringLiteral("Opt-Msg-") + QString::number(gEmprRut), QStringLiteral("MsgAsigFam"),
              o.MsgAsigFam ? QStringLiteral("1") : QStringLiteral("0"));
  accept();
}

bool FrmConfigEmpr::Grabar(const EmprOpcionesRec& o) {
  const QString emp = QString::number(gIdEmpresa);
  // Numbers go into the SQL text as they are, while texts pass through SqlEncStr. Every statement
  // is limited to gIdEmpresa and the Tipo given by the key.
  auto codigo = [&](const char* key, int v) {
    return QStringLiteral("UPDATE Param SET Codigo=%1 WHERE idEmpresa=%2 AND Tipo='%3'")
        .arg(v)
        .arg(emp, QString::fromLatin1(key));
  };
  auto valor = [&](const char* key, int v, const QString& texto) {
    return QStringLiteral("UPDATE Param SET Codigo=%1, Valor='%2' WHERE idEmpresa=%3 AND Tipo='%4'")
        .arg(v)
        .arg(SqlEncStr(texto), emp, QString::fromLatin1(key));
  };
  // CONFIG rows are told apart by Codigo: 1 holds the holiday deduction on meal and travel
  // allowances as "1" or "0", 2 the payslip footer and 3 the teacher salary text.
  auto config = [&](int n, const QString& texto) {
    return QStringLiteral("UPDATE Param SET Valor='%1' WHERE idEmpresa=%2 AND Tipo='CONFIG' AND Codigo=%3")
        .arg(SqlEncStr(texto), emp)
        .arg(n);
  };
  // Writes the stored value, not the box state; the inversion was already applied by FromBox.
  auto flag = [&](const char* key) { return codigo(key, FlagOf(key).get(o)); };

  QStringList sqls;
  // DiasAdm is not edited here and is written back unchanged from the copy. The FIRMA row keeps
  // the X and Y positions ('.' decimals) and the file name in Valor, joined by ';'.
  sqls << codigo("VALIDRUT", 1) << codigo("DIASADM", o.DiasAdm) << codigo("PRTLIQ", o.PrtLiq)
       << valor("TIPOENCAB", o.TipoEncab, o.ArchLogo)
       << valor("FIRMA", o.Firma ? 1 : 0, StrNumPunto(o.FirmaX) + ';' + StrNumPunto(o.FirmaY) + ';' + o.ArchFirma);
  for (const char* k : {"FECHALIQ", "CEROLIQ", "FECHAINGR", "FECHATERM", "DIASTRABS", "DIASTRAB30", "DIASTRABLIB",
                        "DNOTRBGRT", "GRATFIJA", "GRATFIJALIC", "GRATNOJORNPARC", "DIASMESFIN", "DIASMES31",
                        "DIASMES31LIC", "DIASMESFEB", "DIASMESFEB2", "LEY20281", "CODEMPLSEP", "CUOTASPRESTLIQ",
                        "SIEMPREGRATIF", "NODESCSISPAT"})
    sqls << flag(k);
  sqls << config(1, o.DescVacMovCol ? QStringLiteral("1") : QStringLiteral("0")) << config(2, o.PieLiq)
       << config(3, o.TxtSueldoBase);
  for (const char* k : {"PDFPASSW", "CCLIQ", "CTABCO", "NOVIGAUTO", "CONTRLIQ", "HHMM"}) sqls << flag(k);

  QString err;
  // Without a connection or a started transaction nothing runs. Otherwise the loop stops at the
  // first statement that fails, keeping that statement's error text.
  bool ok = gDbConn && gDbConn->BeginTrans();
  if (!ok) err = gDbErrDesc;
  for (const QString& sql : sqls) {
    if (!ok) break;
    if (ExecSql(gDbConn, sql, false) < 0) {
      ok = false;
      err = gDbErrDesc;
    }
  }
  if (ok && !gDbConn->CommitTrans()) {
    ok = false;
    err = gDbErrDesc;
  }
  // Any failure rolls back, so no partial set of options stays in Param. The message adds the
  // database text when there is one.
  if (!ok) {
    if (gDbConn && gDbConn->InTrans()) gDbConn->RollbackTrans();
    MsgAviso(QStringLiteral("No se grabó la configuración de la empresa.") + (err.isEmpty() ? QString() : kCrLf + kCrLf + err),
             MsgStyle::Exclamation);
  }
  return ok;
}
