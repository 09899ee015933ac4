/*
 * Collects one cheque's data, prints it through gPrtCheque and reports the number printed. FPrint
 * stores the caller's proposals in members, runs FormLoad to fill the controls and then runs the
 * dialog modally. BtPrtClick checks the data with ValidaDatos and copies it into gPrtCheque, then
 * prints. Only after a successful print does it store city, bank, voucher number and paper type in
 * the INI file and set result_. The loading_ flag keeps handlers from acting on the values
 * FormLoad writes.
 */
#include "FrmPrtCheque.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <cmath>

#include "AppState.h"
#include "ChequeDlgUtil.h"
#include "ChequePrinter.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EnvUtil.h"
#include "FechaTxt.h"
#include "FormBuilder.h"
#include "FrmCalendar.h"
#include "Ini.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Regional.h"
#include "TxtCtl.h"

namespace {

// Reads and writes are always in the "Cheques" section of the user INI file.
QString IniLee(const QString& key, const QString& def) {
  return ReadIniKey(gIniFile, kSeccionCheques, key, def);
}
void IniEscribe(const QString& key, const QString& value) {
  WriteIniKey(gIniFile, kSeccionCheques, key, value);
}

// A number as decimal text: whole numbers without decimals, others with the
// regional decimal sign.
QString DecText(double n) {
  // Whole numbers below 1e15 are written without decimals; for example 123.0 gives "123". The
  // bound keeps the long long cast exact.
  if (n == std::floor(n) && std::fabs(n) < 1e15) return QString::number(static_cast<long long>(n));
  QString s = QString::number(n, 'g', 15);
  // Other values take the regional decimal sign, or a comma when none is set; for example 12.5
  // gives "12,5".
  return s.replace(QLatin1Char('.'),
                   RegionalSettings().Decimal.isEmpty() ? QStringLiteral(",") : RegionalSettings().Decimal);
}

}  // namespace

FrmPrtCheque::FrmPrtCheque(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrtCheque"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, QStringLiteral("Imprimir Cheque"));
  cbTipo_ = fb.Combo(QStringLiteral("Cb_Tipo"), QStringLiteral("Tipo papel:"));
  fb.BeginFrame(QStringLiteral("Frame1"), QStringLiteral("Datos Cheque"));
  {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("FechaRow"));
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    txFecha_ = new TextBox(QStringLiteral("Tx_Fecha"), row);
    btSelFecha_ = new CommandButton(QStringLiteral("Bt_SelFecha"), QStringLiteral("..."), row);
    btSelFecha_->setAutoDefault(false);
    btSelFecha_->setToolTip(QStringLiteral("Calendario"));
    btSelFecha_->setFixedWidth(TwipsToPx(375));
    lay->addWidget(txFecha_, 1);
    lay->addWidget(btSelFecha_);
    fb.Add(row, QStringLiteral("Fecha:"));
  }
  txNombre_ = fb.Text(QStringLiteral("Tx_Nombre"), QStringLiteral("Nombre:"));
  txRef_ = fb.Text(QStringLiteral("Tx_Ref"), QStringLiteral("Ref.:"));
  txNumCheque_ = fb.Text(QStringLiteral("Tx_NumCheque"), QStringLiteral("N° Cheque:"));
  txBanco_ = fb.Text(QStringLiteral("Tx_Banco"), QStringLiteral("Banco:"));
  txValor_ = fb.Text(QStringLiteral("Tx_Valor"), QStringLiteral("Valor:"));
  txCiudad_ = fb.Text(QStringLiteral("Tx_Ciudad"), QStringLiteral("Ciudad:"));
  txNumEgreso_ = fb.Text(QStringLiteral("Tx_NumEgreso"), QStringLiteral("N° Egreso:"));
  fb.EndFrame();
  chPrtComp_ = fb.Check(QStringLiteral("Ch_PrtComp"), QStringLiteral("Imprimir Comprobante"));
  btPrt_ = fb.Button(QStringLiteral("Bt_Prt"), QStringLiteral("Imprimir"));
  btCancel_ = fb.Button(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  btPrt_->setAutoDefault(false);
  btCancel_->setAutoDefault(false);
  txValor_->SetAlignment(1);
  setMinimumWidth(TwipsToPx(5600));

  txValor_->SetKeyFilter(KeyFiltEntero);
  // With RelBancoNumCheque a cheque number belongs to its bank, so a new bank empties it; loading_
  // stops FormLoad's own bank text from doing so.
  connect(txBanco_, &TextBox::Change, this, [this] {
    if (!loading_ && relBancoNumCheque_) txNumCheque_->SetText(QString());
  });
  connect(txFecha_, &TextBox::GotFocus, this, [this] { DateTxtGotFocus(txFecha_); });
  connect(txFecha_, &TextBox::LostFocus, this, [this] { DateTxtLostFocus(txFecha_, false); });
  connect(txFecha_, &TextBox::Change, this, [this] { TxFechaChange(); });
  connect(btSelFecha_, &QPushButton::clicked, this, [this] {
    FrmCalendar cal(this);
    cal.TxSelDate(txFecha_, true, false);
  });
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
  // Only "Cancelar" sets result_ here; closing the window keeps the 0 that FPrint set before exec.
  connect(btCancel_, &QPushButton::clicked, this, [this] {
    result_ = 0;
    reject();
  });
}

long FrmPrtCheque::FPrint(bool Editable, ClsPrtFlxGrid* PrtGrid, long NumCheque, long Fecha,
                          const QString& Nombre, const QString& Ref, const QString& Banco, double Valor,
                          long NumEgreso, bool RelBancoNumCheque, bool SelPrt) {
  editable_ = Editable;
  prtGrid_ = PrtGrid;
  numCheque_ = NumCheque;
  fecha_ = Fecha;
  nombre_ = Nombre;
  ref_ = Ref;
  banco_ = Banco;
  valor_ = Valor;
  numEgreso_ = NumEgreso;
  relBancoNumCheque_ = RelBancoNumCheque;
  selPrt_ = SelPrt;
  // Reset before exec, so any way of leaving the dialog other than a successful print returns 0.
  result_ = 0;
  // Needed before any print, since BtPrtClick dereferences gPrtCheque.
  if (!gPrtCheque) InitPrtObjects();
  FormLoad();
  exec();
  return result_;
}

void FrmPrtCheque::FormLoad() {
  // Stays set until the end of this method, so the bank's Change handler ignores the values
  // written here.
  loading_ = true;
  SetEditable();

  cbTipo_->Clear();
  LstAddItem(cbTipo_, QStringLiteral("Hoja carta"), 1, true);
  LstAddItem(cbTipo_, QStringLiteral("Papel continuo"), 2);
  LstSelItemData(
      cbTipo_,
      long(std::nearbyint(zdrenv::ValNum(IniLee(QStringLiteral("TipoPapel"), QStringLiteral("1"))))));

  // A cheque number of 0 or less shows as a single space.
  txNumCheque_->SetText(numCheque_ > 0 ? QString::number(numCheque_) : QStringLiteral(" "));
  if (fecha_ > 0)
    SetDateTxt(txFecha_, fecha_, QStringLiteral("dd mmm yyyy"));
  else
    SetDateTxt(txFecha_, 0);

  txNombre_->SetText(nombre_);
  txRef_->SetText(ref_);
  txBanco_->SetText(banco_);
  // An empty proposed bank falls back to the last bank stored.
  if (txBanco_->Text().isEmpty()) txBanco_->SetText(IniLee(QStringLiteral("Banco"), QString()));

  txValor_->SetText(valor_ == 0 ? QString() : FmtMontoRegional(valor_, 0));

  txNumEgreso_->SetText(numEgreso_ > 0 ? QString::number(numEgreso_) : QString());
  if (txNumEgreso_->Text().isEmpty()) {
    const QString stored = IniLee(QStringLiteral("NumEgreso"), QString());
    // Proposes the next voucher: a stored "41" gives "42".
    if (!stored.isEmpty()) txNumEgreso_->SetText(DecText(zdrenv::ValNum(stored) + 1));
  }

  txCiudad_->SetText(IniLee(QStringLiteral("Ciudad"), QString()));

  // The voucher check box is usable only with a grid printer; with one it starts checked.
  if (!prtGrid_) {
    chPrtComp_->SetValue(0);
    chPrtComp_->setEnabled(false);
  } else {
    chPrtComp_->setEnabled(true);
    chPrtComp_->SetValue(1);
  }
  loading_ = false;
}

void FrmPrtCheque::SetEditable() {
  // Ref and Ciudad are not in this list, so they stay editable even when the dialog is read-only.
  for (TextBox* t : {txFecha_, txNombre_, txNumCheque_, txBanco_, txValor_, txNumEgreso_})
    TxtLock(t, !editable_);
  btSelFecha_->setEnabled(editable_);
}

void FrmPrtCheque::TxFechaChange() {
  // A date typed over the one the box keeps replaces it.
  const QString field = txFecha_->DataField().trimmed();
  if (field.isEmpty()) return;
  // DataField holds the day number of the date set by code or the calendar.
  const long kept = field.toLong();
  const QString t = txFecha_->Text();
  // If the text matches the kept date in neither of its two formats, the kept number is dropped,
  // so the box no longer pairs old data with new text.
  if (t != FmtDatePattern(kept, QStringLiteral("dd mmm yyyy")) &&
      t != FmtDatePattern(kept, QStringLiteral("dd/mm/yyyy")))
    txFecha_->SetDataField(QString());
}

bool FrmPrtCheque::ValidaDatos() {
  struct Check {
    bool fails;
    const char* msg;
    QWidget* focus;
  };
  // Checked in this order; only the first failing check is reported, and focus goes to its box.
  const Check checks[] = {
      {GetDateTxt(txFecha_, false) == 0, "Falta ingresar la fecha de emisión del cheque.", txFecha_},
      {txNombre_->Text().trimmed().isEmpty(), "Falta ingresar a nombre de quién debe ser emitido el cheque.",
       txNombre_},
      // A number that rounds to 0 or below names no cheque.
      {std::nearbyint(TxtToDbl(txNumCheque_->Text())) <= 0, "Falta ingresar el número o serie del cheque.",
       txNumCheque_},
      {txBanco_->Text().trimmed().isEmpty(), "Falta ingresar el nombre del banco.", txBanco_},
      {TxtToDbl(txValor_->Text()) == 0, "Falta ingresar el valor del cheque.", txValor_},
  };
  for (const Check& c : checks) {
    if (!c.fails) continue;
    MsgAviso(QString::fromUtf8(c.msg), MsgStyle::Exclamation);
    c.focus->setFocus();
    return false;
  }
  return true;
}

void FrmPrtCheque::BtPrtClick() {
  if (!ValidaDatos()) return;
  ClsPrtCheque& c = *gPrtCheque;
  // The voucher grid is handed over only when its check box is checked.
  c.PrtGrid = chPrtComp_->Value() == 1 ? prtGrid_ : nullptr;
  const long tipo = LstCurItemDataDef(cbTipo_, -1);
  c.TipoPapel = int(tipo);
  const double n = TxtToDbl(txNumCheque_->Text());
  // For example "00123" becomes "123".
  c.NumCheque = DecText(n);
  c.Fecha = GetDateTxt(txFecha_, false);
  c.NominativoA = txNombre_->Text().trimmed();
  c.Ref = txRef_->Text().trimmed();
  c.Valor = TxtToDbl(txValor_->Text());
  c.Lugar = txCiudad_->Text().trimmed();
  c.NumEgreso = txNumEgreso_->Text().trimmed();

  // Cancelling the printer set-up returns with the dialog still open; gPrtCheque already holds the
  // typed data, but nothing is stored in the INI file.
  if (selPrt_ && !ShowPrtSetupDlg(ChequePrtDlg(this))) return;
  // A refused or failed print has told the user why: the dialog stays open
  // and nothing is stored.
  if (!PrintCheque(c, Printer())) return;

  // Stored only after a successful print, so the next dialog proposes these values.
  IniEscribe(QStringLiteral("Ciudad"), txCiudad_->Text());
  IniEscribe(QStringLiteral("Banco"), txBanco_->Text());
  IniEscribe(QStringLiteral("NumEgreso"), txNumEgreso_->Text());
  IniEscribe(QStringLiteral("TipoPapel"), QString::number(tipo));
  // Rounded, so "123" returns 123; this is FPrint's result.
  result_ = long(std::nearbyint(n));
  accept();
}
