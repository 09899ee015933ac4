/*
 * Edits where the cheque printer places each element of a cheque, for the paper type chosen in the
 * combo box. Eleven offset boxes and three check boxes are described once, in kBoxes and kOptions.
 * The constructor, LoadConfig and BtOkClick walk those tables by index, so the three keep the same
 * order. LoadConfig fills the boxes from gPrtCheque and the "Cheques" section of the INI file.
 * BtOkClick writes them back to both, for the chosen paper type only. Any edit locks the
 * paper-type combo until the next LoadConfig, so unsaved values are never shown against the other
 * paper type.
 */
#include "FrmConfigCheque.h"

#include <QHBoxLayout>
#include <QIcon>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "AppState.h"
#include "ChequeDlgUtil.h"
#include "ChequePrinter.h"
#include "Controls.h"
#include "EnvUtil.h"
#include "FormBuilder.h"
#include "Ini.h"
#include "LstUtil.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"

namespace {

// Prefix that turns a letter-sheet option key into its continuous-paper key; see Key.
const QString kPCont = QStringLiteral("PCont-");
const QString kTipBajar =
    QStringLiteral("Distancia a desplazar hacia Abajo (si es negativo, hacia Arriba) en twips");
const QString kTipMover =
    QStringLiteral("Distancia a desplazar hacia la derecha (si es negativo, hacia Izquierda) en twips");
const QString kTipSupCarta = QStringLiteral("Distancia en Twips desde el borde inferior de la hoja");
const QString kTipSupPCont = QStringLiteral("Distancia en Twips desde el borde superior del cheque");

// One offset box: its control, label, tooltip, INI key of the letter sheet
// (the continuous paper's key is "PCont-" and the key, except for the
// cheque's edges) and the printer's variable of each paper type.
struct OffsetBox {
  const char* name;
  const char* label;
  const QString* tip;
  const char* key;
  const char* keyPCont;
  // Pointers to members: c.*carta reaches the letter-sheet variable of any ClsPrtCheque c, and
  // c.*pcont the continuous-paper one, so one loop serves every box.
  long ClsPrtCheque::*carta;
  long ClsPrtCheque::*pcont;
};

const QString kTipIzq = QStringLiteral("Distancia en twips desde el borde izquierdo de la hoja");

// Index order matters: it matches the boxes arrays built in the constructor, LoadConfig and
// BtOkClick. The box at index 6 is the one the year check box follows.
const OffsetBox kBoxes[] = {
    {"Tx_Sup", "Borde superior cheque:", &kTipSupCarta, "Altura", "PCont-BordeSup",
     &ClsPrtCheque::AlturaCheque, &ClsPrtCheque::BordeSuperiorPCont},
    {"Tx_Izq", "Borde izquierdo cheque:", &kTipIzq, "BordeIzq", "PCont-BordeIzq",
     &ClsPrtCheque::BordeIzqCheque, &ClsPrtCheque::BordeIzqChequePCont},
    {"Tx_ValDig", "Bajar Valor en dígitos:", &kTipBajar, "BajarValDig", "PCont-BajarValDig",
     &ClsPrtCheque::BajarValDig, &ClsPrtCheque::BajarValDigPCont},
    {"Tx_ValDigMove", "Mover a izq./der. Valor:", &kTipMover, "MoverValDig", "PCont-MoverValDig",
     &ClsPrtCheque::MoverValDig, &ClsPrtCheque::MoverValDigPCont},
    {"Tx_Fecha", "Bajar Fecha en:", &kTipBajar, "BajarFecha", "PCont-BajarFecha", &ClsPrtCheque::BajarFecha,
     &ClsPrtCheque::BajarFechaPCont},
    {"Tx_FechaMove", "Mover a izq./der. Fecha:", &kTipMover, "MoverFecha", "PCont-MoverFecha",
     &ClsPrtCheque::MoverFecha, &ClsPrtCheque::MoverFechaPCont},
    {"Tx_AnoMove", "Mover a izq./der. año:", &kTipMover, "MoverAno", "PCont-MoverAno",
     &ClsPrtCheque::MoverAno, &ClsPrtCheque::MoverAnoPCont},
    {"Tx_OrdenDe", "Bajar Orden De en;", &kTipBajar, "BajarOrdenDe", "PCont-BajarOrdenDe",
     &ClsPrtCheque::BajarOrdenDe, &ClsPrtCheque::BajarOrdenDePCont},
    {"Tx_OrdenDeMove", "Mover izq./der. Orden De:", &kTipMover, "MoverOrdenDe", "PCont-MoverOrdenDe",
     &ClsPrtCheque::MoverOrdenDe, &ClsPrtCheque::MoverOrdenDePCont},
    {"Tx_LaSuma", "Bajar La Suma De en", &kTipBajar, "BajarLaSuma", "PCont-BajarLaSuma",
     &ClsPrtCheque::BajarLaSuma, &ClsPrtCheque::BajarLaSumaPCont},
    {"Tx_LaSumaMove", "Mover izq./der. La Suma De", &kTipMover, "MoverLaSuma", "PCont-MoverLaSuma",
     &ClsPrtCheque::MoverLaSuma, &ClsPrtCheque::MoverLaSumaPCont},
};
// Indexes of the two boxes that LoadConfig fills from gPrtCheque's variables instead of the INI
// file.
constexpr int kSup = 0, kIzq = 1;

// The three options: check box, caption, letter-sheet key, default text, variables.
struct OptionBox {
  const char* name;
  const char* caption;
  const char* key;
  const char* def;
  bool ClsPrtCheque::*carta;
  bool ClsPrtCheque::*pcont;
};
// Order matches the checks arrays in LoadConfig and BtOkClick and the check boxes made in the
// constructor; the default text is used only when the INI key is absent.
const OptionBox kOptions[] = {
    {"Ch_Omitir2DigAno", "Omitir primeros dos dígitos en el año", "Omitir2DigAno", "0",
     &ClsPrtCheque::Omitir2DigAno, &ClsPrtCheque::Omitir2DigAnoPCont},
    {"Ch_BorrarAlaOrden", "Borrar a la Orden De ", "BorrarOrden", "", &ClsPrtCheque::BorrarALaOrden,
     &ClsPrtCheque::BorrarALaOrdenPCont},
    {"Ch_BorrarAlPortador", "Borrar al Portador", "BorrarPortador", "", &ClsPrtCheque::BorrarAlPortador,
     &ClsPrtCheque::BorrarAlPortadorPCont},
};

// For example "Omitir2DigAno" gives itself for the letter sheet and "PCont-Omitir2DigAno" for
// continuous paper.
QString Key(const char* key, bool carta) {
  return carta ? QString::fromUtf8(key) : kPCont + QString::fromUtf8(key);
}
// Unlike Key, this takes the continuous-paper key whole from the table, because "Altura" and
// "PCont-BordeSup" do not share a stem.
QString OffsetKey(const OffsetBox& b, bool carta) {
  return QString::fromUtf8(carta ? b.key : b.keyPCont);
}

// Whole number of a stored value: the number at the start of the text, rounded.
long IniWhole(const QString& text) {
  // For example "120.6" gives 121; nearbyint rounds halves to even under the default rounding
  // mode.
  return long(std::nearbyint(zdrenv::ValNum(text)));
}

// A twips value kept within the 32-bit range of the printer's variables.
long ClampTwips(double v) {
  // The clamp comes before the cast, so an out-of-range value such as 3e9 is stored as 2147483647
  // and the conversion never overflows.
  return long(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

FrmConfigCheque::FrmConfigCheque(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmConfigCheque"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, QStringLiteral("Configuración Impresión de Cheques"));
  cbTipo_ = fb.Combo(QStringLiteral("Cb_Tipo"), QStringLiteral("Tipo papel:"));

  // Holds the new boxes in kBoxes order until they are copied into the named members below.
  TextBox* boxes[std::size(kBoxes)] = {};
  fb.BeginFrame(QStringLiteral("Frame1"), QStringLiteral("Posición esquina superior izquierda cheque"));
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    const OffsetBox& b = kBoxes[i];
    auto* row = new QWidget;
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* t = new TextBox(QString::fromUtf8(b.name), row);
    t->setFixedWidth(TwipsToPx(1100));
    t->SetAlignment(1);
    t->SetToolTipText(*b.tip);
    // Whole numbers only, negatives allowed, because an offset can move an element up or to the
    // left.
    t->SetKeyFilter(KeyFiltEnteroNeg);
    // Typing in any offset box locks the paper-type combo, so its values cannot be carried over to
    // the other paper type by switching.
    connect(t, &TextBox::Change, this, [this] { LockTipo(); });
    lay->addWidget(t);
    lay->addWidget(new Label(QString(), QStringLiteral("twips"), row));
    lay->addStretch(1);
    fb.Add(row, QString::fromUtf8(b.label));
    boxes[i] = t;
    // Index 6 is Tx_AnoMove in kBoxes, so the check box sits just below the year's offset row.
    if (i == 6) {  // the year option follows the year's offset
      chOmitir2DigAno_ =
          fb.Check(QString::fromUtf8(kOptions[0].name), QString::fromUtf8(kOptions[0].caption));
    }
  }
  fb.Lbl(QString(), QStringLiteral("Nota: 1 cm equivale a 567 twips"));
  fb.EndFrame();
  fb.BeginFrame(QStringLiteral("Frame2"), QStringLiteral("Cheque nominativo"));
  chBorrarAlaOrden_ = fb.Check(QString::fromUtf8(kOptions[1].name), QString::fromUtf8(kOptions[1].caption));
  chBorrarAlPortador_ = fb.Check(QString::fromUtf8(kOptions[2].name), QString::fromUtf8(kOptions[2].caption));
  fb.EndFrame();
  btOk_ = fb.Button(QStringLiteral("Bt_Ok"), QStringLiteral("Aceptar"));
  btCancel_ = fb.Button(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  btTest_ = fb.Button(QStringLiteral("Bt_Test"), QStringLiteral("Imprimir marca"));
  btTest_->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  btTest_->setToolTip(QStringLiteral("Imprime marca en el borde superior izquierdo del cheque"));
  for (CommandButton* b : {btOk_, btCancel_, btTest_}) b->setAutoDefault(false);

  // Same indexes as kBoxes; a new row needs its member added here and in both boxes arrays.
  txSup_ = boxes[0];
  txIzq_ = boxes[1];
  txValDig_ = boxes[2];
  txValDigMove_ = boxes[3];
  txFecha_ = boxes[4];
  txFechaMove_ = boxes[5];
  txAnoMove_ = boxes[6];
  txOrdenDe_ = boxes[7];
  txOrdenDeMove_ = boxes[8];
  txLaSuma_ = boxes[9];
  txLaSumaMove_ = boxes[10];

  for (CheckBox* c : {chOmitir2DigAno_, chBorrarAlaOrden_, chBorrarAlPortador_})
    connect(c, &CheckBox::Click, this, [this] { LockTipo(); });
  connect(cbTipo_, &ComboBox::Click, this, [this] { CbTipoClick(); });
  connect(btOk_, &QPushButton::clicked, this, [this] { BtOkClick(); });
  connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btTest_, &QPushButton::clicked, this, [this] { BtTestClick(); });
}

void FrmConfigCheque::FormLoad() {
  // gPrtCheque is dereferenced just below, so the printer objects are created on first use.
  if (!gPrtCheque) InitPrtObjects();
  cbTipo_->Clear();
  LstAddItem(cbTipo_, QStringLiteral("Hoja carta"), 1);
  LstAddItem(cbTipo_, QStringLiteral("Papel continuo"), 2);
  // Item data 1 is the letter sheet and 2 continuous paper; the paper type currently held by
  // gPrtCheque is preselected.
  LstSelItemData(cbTipo_, gPrtCheque->TipoPapel);
  LoadConfig();
}

void FrmConfigCheque::CbTipoClick() {
  // The top edge is measured from the sheet's edge on letter paper and from the cheque's top edge
  // on continuous paper, so its tooltip follows the type.
  txSup_->SetToolTipText(LstCurItemDataDef(cbTipo_, -1) == 1 ? kTipSupCarta : kTipSupPCont);
  LoadConfig();
}

void FrmConfigCheque::LockTipo() {
  cbTipo_->SetLocked(true);
}

void FrmConfigCheque::LoadConfig() {
  // With no item selected the data is -1, which loads the continuous-paper values.
  const bool carta = LstCurItemDataDef(cbTipo_, -1) == 1;
  const ClsPrtCheque& c = *gPrtCheque;
  TextBox* boxes[] = {txSup_,     txIzq_,     txValDig_,      txValDigMove_, txFecha_,     txFechaMove_,
                      txAnoMove_, txOrdenDe_, txOrdenDeMove_, txLaSuma_,     txLaSumaMove_};
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    const OffsetBox& b = kBoxes[i];
    // The two edges come from gPrtCheque's variables; the other offsets are read from the INI file
    // at each load.
    if (int(i) == kSup || int(i) == kIzq) {
      boxes[i]->SetText(QString::number(c.*(carta ? b.carta : b.pcont)));
    } else {
      const long v = IniWhole(ReadIniKey(gIniFile, kSeccionCheques, OffsetKey(b, carta), QString()));
      // A stored 0 shows as an empty box.
      boxes[i]->SetText(v == 0 ? QString() : QString::number(v));
    }
  }
  CheckBox* checks[] = {chOmitir2DigAno_, chBorrarAlaOrden_, chBorrarAlPortador_};
  for (size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionBox& o = kOptions[i];
    const QString v = ReadIniKey(gIniFile, kSeccionCheques, Key(o.key, carta), QString::fromUtf8(o.def));
    // Any nonzero number checks the box; for example "1" or "2" checks it and "0" clears it.
    checks[i]->SetValue(zdrenv::ValNum(v) != 0 ? 1 : 0);
  }
  // Unlocks only after the boxes and checks are filled, so if filling them raises Change or Click,
  // the lock set by LockTipo is cleared here.
  cbTipo_->SetLocked(false);
}

void FrmConfigCheque::BtOkClick() {
  const long tipo = LstCurItemDataDef(cbTipo_, -1);
  const bool carta = tipo == 1;
  ClsPrtCheque& c = *gPrtCheque;
  // The paper type is stored even when no offset has changed, and it becomes gPrtCheque's type at
  // once.
  WriteIniKey(gIniFile, kSeccionCheques, QStringLiteral("TipoPapel"), QString::number(tipo));
  c.TipoPapel = int(tipo);

  TextBox* boxes[] = {txSup_,     txIzq_,     txValDig_,      txValDigMove_, txFecha_,     txFechaMove_,
                      txAnoMove_, txOrdenDe_, txOrdenDeMove_, txLaSuma_,     txLaSumaMove_};
  CheckBox* checks[] = {chOmitir2DigAno_, chBorrarAlaOrden_, chBorrarAlPortador_};
  if (carta) {
    for (size_t i = 0; i < std::size(kBoxes); ++i)
      c.*(kBoxes[i].carta) = ClampTwips(std::floor(TxtToDbl(boxes[i]->Text())));
    for (size_t i = 0; i < std::size(kOptions); ++i) c.*(kOptions[i].carta) = checks[i]->Value() == 1;
    // The INI receives the stored whole numbers, not the typed text, so file and printer agree.
    for (const OffsetBox& b : kBoxes)
      WriteIniKey(gIniFile, kSeccionCheques, OffsetKey(b, true), QString::number(c.*(b.carta)));
    for (const OptionBox& o : kOptions)
      WriteIniKey(gIniFile, kSeccionCheques, Key(o.key, true),
                  c.*(o.carta) ? QStringLiteral("1") : QStringLiteral("0"));
  } else {
    // Continuous paper keeps the typed numbers as written in the INI file, decimals included.
    double v[std::size(kBoxes)];
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
      v[i] = TxtToDbl(boxes[i]->Text());
      WriteIniKey(gIniFile, kSeccionCheques, OffsetKey(kBoxes[i], false), StrNumPunto(v[i]));
    }
    for (size_t i = 0; i < std::size(kOptions); ++i)
      WriteIniKey(gIniFile, kSeccionCheques, Key(kOptions[i].key, false),
                  checks[i]->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    // The printer gets the rounded value instead, so "-12.5" is written as typed and becomes -12
    // in gPrtCheque (half to even).
    for (size_t i = 0; i < std::size(kBoxes); ++i) c.*(kBoxes[i].pcont) = ClampTwips(std::nearbyint(v[i]));
    for (size_t i = 0; i < std::size(kOptions); ++i) c.*(kOptions[i].pcont) = checks[i]->Value() == 1;
  }
  accept();
}

void FrmConfigCheque::BtTestClick() {
  // The mark uses gPrtCheque's values, that is, the last accepted ones; values typed but not yet
  // accepted do not move it.
  if (!ShowPrtSetupDlg(ChequePrtDlg(this))) return;
  PrtMarca(*gPrtCheque, Printer());
}

int ShowFrmConfigCheque(QWidget* parent) {
  FrmConfigCheque f(parent);
  f.FormLoad();
  // Accepted gives 1; rejection by "Cancelar" or the close box gives 2.
  return f.exec() == QDialog::Accepted ? 1 : 2;
}
