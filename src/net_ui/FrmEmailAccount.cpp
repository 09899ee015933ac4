/*
 * A modal dialog that edits one outgoing-mail account record (MailAccountCfg) and can send a test
 * message with it. FEditCuenta loads the record into the boxes through LoadCuenta, runs the
 * window, and copies the edited copy back only when "Aceptar" ends it with code 1; Cancel and the
 * close box give 2. Edits to the address, server, account, password, SSL or NTLM set bNeedTest_,
 * and "Aceptar" then suggests a test first; a successful test clears it. A stored password is
 * never put in the window: a fixed text is shown instead, and the stored value is kept unless the
 * box is edited. Reentrant Change events are held off by bLoading_ and fixingText_.
 */
#include "FrmEmailAccount.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QRegularExpression>

#include "Controls.h"
#include "FormBuilder.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "Log.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "SendMail.h"
#include "SysInfo.h"
#include "TxtCtl.h"

namespace {
// The answer codes MsgAviso returns for Yes and No, compared with its result in onAceptar and
// onTest.
constexpr int kYes = 6, kNo = 7;
constexpr int kMaxPort = 32767;  // the setting is a 16-bit number (column Email.Port is smallint)

const QString kHint = QStringLiteral("#PH");

// The kHint tag marks the box as one that shows a grey hint, which TrimBox checks; the hint text
// doubles as the tooltip.
void MakeHintBox(TextBox* box, const QString& hint) {
  box->SetTag(kHint);
  box->SetToolTipText(hint);
  QObject::connect(box, &TextBox::GotFocus, box, [box] { TxtPlaceholder(box, true); });
  QObject::connect(box, &TextBox::LostFocus, box, [box] { TxtPlaceholder(box, false); });
}

// Sets a box's text by program and trims it (a box showing its hint keeps it).
void TrimBox(TextBox* box) {
  if (box->Tag() == kHint && TxtValSinPH(box).isEmpty()) return;
  const QString t = box->Text().trimmed();
  if (t != box->Text()) box->SetText(t);
}

// Returns false so that a check can end with "return Warn(...)"; the box to fix gets the focus.
bool Warn(const QString& text, QWidget* focus) {
  MsgAviso(text, MsgStyle::Exclamation);
  if (focus) focus->setFocus();
  return false;
}

// Keeps the hourglass and the disabled button for the length of a test.
struct BusyTest {
  // processEvents runs before the send blocks, so the disabled button and the wait cursor are
  // painted; it excludes user input, so no click is taken meanwhile. The destructor undoes both on
  // every way out of onTest, including an early return after a failed readFields.
  explicit BusyTest(QWidget* button) : b(button) {
    b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ~BusyTest() {
    QApplication::restoreOverrideCursor();
    b->setEnabled(true);
  }
  QWidget* b;
};
}  // namespace

// The fixed text shown in the password box when a password is stored; onPasswChange looks for it
// to strip it from edited text.
QString FrmEmailAccount::DummyPassword() {
  return QStringLiteral("*Kv#8q!Zr2@w");
}
QString FrmEmailAccount::Office365Server() {
  return QStringLiteral("smtp.office365.com");
}
QString FrmEmailAccount::GmailDomain() {
  return QStringLiteral("gmail.com");
}

// Builds the rows with FormBuilder and then wires the events. The Test button is placed in txTo_'s
// parent so that it stays on the recipient's row. autoDefault is off on the buttons so that Enter
// in a box presses none of them.
FrmEmailAccount::FrmEmailAccount(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEmailAccount"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, QStringLiteral("Configuración de Correo Saliente"));

  txNombre_ = fb.Text(QStringLiteral("Tx_Nombre"), QStringLiteral("Nombre:"), 110);
  txEmail_ = fb.Text(QStringLiteral("Tx_email"), QStringLiteral("email:"), 110);
  txReplyTo_ = fb.Text(QStringLiteral("tx_ReplyTo"), QStringLiteral("Responder a:"), 110);
  txReplyTo_->SetToolTipText(QStringLiteral("Dejar en blanco si es igual al anterior (email)"));
  cbTipoServ_ = fb.Combo(QStringLiteral("cb_TipoServ"), QStringLiteral("Tipo de Serv:"));
  cbTipoServ_->setToolTip(QStringLiteral("Tipos de servidores conocidos"));
  txSmtp_ = fb.Text(QStringLiteral("Tx_SMTP"), QStringLiteral("Servidor SMTP:"), 110);
  MakeHintBox(txSmtp_, QStringLiteral("Servidor de correo saliente"));

  auto* portRow = new QWidget(this);
  auto* portLay = new QHBoxLayout(portRow);
  portLay->setContentsMargins(0, 0, 0, 0);
  cbPort_ = new ComboBox(QStringLiteral("cb_Port"), portRow, ComboBox::DropdownCombo);
  cbPort_->setMinimumContentsLength(6);
  laPort_ = new Label(QStringLiteral("la_Port"), QString(), portRow);
  laPort_->SetForeColor(0x0000C0);
  portLay->addWidget(cbPort_);
  portLay->addWidget(laPort_, 1);
  fb.Add(portRow, QStringLiteral("Puerto:"));
  ckSsl_ = fb.Check(QStringLiteral("Ck_SSL"), QStringLiteral("Usar SSL:"));
  ckSsl_->setLayoutDirection(Qt::RightToLeft);

  auto* accRow = new QWidget(this);
  auto* accLay = new QHBoxLayout(accRow);
  accLay->setContentsMargins(0, 0, 0, 0);
  txAccount_ = new TextBox(QStringLiteral("Tx_Account"), accRow);
  txAccount_->SetMaxLength(110);
  MakeHintBox(txAccount_, QStringLiteral("Cuenta del usuario de correo"));
  accLay->addWidget(txAccount_, 1);
  accLay->addWidget(
      new Label(QStringLiteral("la_Office"), QStringLiteral("(requerido por Office365)"), accRow));
  fb.Add(accRow, QStringLiteral("Cuenta:"));

  auto* pwRow = new QWidget(this);
  auto* pwLay = new QHBoxLayout(pwRow);
  pwLay->setContentsMargins(0, 0, 0, 0);
  txPassw_ = new TextBox(QStringLiteral("Tx_Passw"), pwRow);
  txPassw_->SetPasswordChar(QStringLiteral("*"));
  ckVerClave_ = new CheckBox(QStringLiteral("ck_VerClave"), QStringLiteral("Ver clave"), pwRow);
  ckVerClave_->setToolTip(QStringLiteral("Permite ver la clave que se está ingresando"));
  pwLay->addWidget(txPassw_, 1);
  pwLay->addWidget(ckVerClave_);
  fb.Add(pwRow, QStringLiteral("Clave:"));

  ckRemember_ =
      fb.Check(QStringLiteral("Ck_Remember"), QStringLiteral("Recordar la clave (se guarda encriptada)"));
  ckNtlm_ = fb.Check(QStringLiteral("Ck_NTLM"), QStringLiteral("Usar autentificación de contraseña segura:"));
  ckNtlm_->setLayoutDirection(Qt::RightToLeft);
  ckCopy_ = fb.Check(QStringLiteral("Ck_Copy"),
                     QStringLiteral("Enviar copia de los correos enviados a la casilla de la oficina:"));
  ckCopy_->setLayoutDirection(Qt::RightToLeft);
  laGm_ = fb.Lbl(QStringLiteral("La_GM"),
                 QStringLiteral("En el caso de Gmail debe autorizar el envío desde una aplicación"));
  laGm_->SetForeColor(0xFF0000);  // blue, as a link
  QFont f = laGm_->font();
  f.setUnderline(true);
  laGm_->setFont(f);
  laGm_->setCursor(Qt::PointingHandCursor);

  fb.BeginFrame(QStringLiteral("Fr_Test"),
                QStringLiteral(" Pruebe si la configuración de la cuenta quedó bien "));
  fb.BeginRow();
  cbTipo_ = fb.Combo(QStringLiteral("cb_Tipo"), QString());
  txTo_ = fb.Text(QStringLiteral("tx_To"), QStringLiteral("Destinatario:"), 110);
  MakeHintBox(txTo_, QStringLiteral("email de prueba"));
  btTest_ = new CommandButton(QStringLiteral("bt_Test"), QStringLiteral("Test"), txTo_->parentWidget());
  btTest_->setToolTip(QStringLiteral("Prueba de Envío de Correo"));
  btTest_->setAutoDefault(false);
  fb.Add(btTest_);
  fb.EndRow();
  fb.EndFrame();
  fb.Lbl(QStringLiteral("la_Nota"), QStringLiteral("Para Office 365 el servidor SMTP podría ser del tipo: ") +
                                        QStringLiteral("empresa-cl.mail.protection.outlook.com"));

  btOk_ = fb.Button(QStringLiteral("Bt_OK"), QStringLiteral("Aceptar"));
  btCancel_ = fb.Button(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  btOk_->setAutoDefault(false);
  btCancel_->setAutoDefault(false);

  // Port: digits only, at most 5; leaving it tells whether SSL is advisable.
  cbPort_->keys.keyFilter = KeyFiltEntero;
  connect(cbPort_, &ComboBox::Change, this, &FrmEmailAccount::onPortChange);
  connect(cbPort_, &ComboBox::Click, this, [this] {
    if (!bLoading_) updatePortHint();
  });
  connect(cbPort_, &ComboBox::LostFocus, this, &FrmEmailAccount::updatePortHint);

  // The address and the account pass true: a change to either of them re-arms the warning that the
  // two differ.
  connect(txEmail_, &TextBox::Change, this, [this] { markChanged(txEmail_, &lastEmail_, true); });
  connect(txAccount_, &TextBox::Change, this, [this] {
    if (markChanged(txAccount_, &lastAccount_, true)) avisoSinUsuario_ = false;
  });
  connect(txReplyTo_, &TextBox::Change, this, [this] { markChanged(txReplyTo_, &lastReplyTo_, false); });
  connect(txSmtp_, &TextBox::Change, this, [this] { markChanged(txSmtp_, &lastSmtp_, false); });
  connect(txPassw_, &TextBox::Change, this, &FrmEmailAccount::onPasswChange);
  // While the stand-in of a stored password shows, the first key typed or
  // pasted replaces it, and Backspace or Delete removes it whole.
  txPassw_->keys.onKeyPress = [this](int& key) {
    // Control keys other than Backspace (Tab, Enter) leave the shown text as it is. A printable
    // key clears it and then goes through, so it becomes the first character of the new password.
    // Backspace is swallowed (set to 0) after the clear, so it has nothing more to delete.
    if (!dummyShown_ || (key < 32 && key != VbKey::Back)) return;
    clearDummy();
    if (key == VbKey::Back) key = 0;
  };
  txPassw_->keys.onKeyDown = [this](int& code, int) {
    if (dummyShown_ && code == VbKey::Delete) {
      clearDummy();
      code = 0;
    }
  };
  connect(ckSsl_, &CheckBox::Click, this, [this] {
    bNeedTest_ = true;
    if (!bLoading_) updatePortHint();
  });
  connect(ckNtlm_, &CheckBox::Click, this, [this] { bNeedTest_ = true; });
  connect(ckVerClave_, &CheckBox::Click, this, &FrmEmailAccount::onVerClave);
  connect(cbTipoServ_, &ComboBox::Click, this, &FrmEmailAccount::onPreset);
  connect(laGm_, &Label::Click, this, [this] {
    if (!bLoading_) googleNotice();
  });
  connect(btOk_, &QPushButton::clicked, this, &FrmEmailAccount::onAceptar);
  connect(btCancel_, &QPushButton::clicked, this, [this] {
    endCode_ = 2;
    reject();
  });
  connect(btTest_, &QPushButton::clicked, this, &FrmEmailAccount::onTest);
}

// bLoading_ is set first so that the Click and Change handlers fired by filling the controls do
// not run presets or replace text. The preset list selects from the record: for example port 587
// with SSL selects "Seguro 587", and port 25 with SSL selects "Office365". Its item data 0, 1, 2
// and 5 are the cases of onPreset.
void FrmEmailAccount::LoadCuenta(const MailAccountCfg& account) {
  bLoading_ = true;
  endCode_ = 2;
  work_ = account;

  cbTipoServ_->Clear();
  LstAddItem(cbTipoServ_, QStringLiteral("Otro"), 0);
  LstAddItem(cbTipoServ_, QStringLiteral("Seguro 465"), 1, account.Port == 465 && account.SSL);
  LstAddItem(cbTipoServ_, QStringLiteral("Seguro 587"), 2, account.Port == 587 && account.SSL);
  LstAddItem(cbTipoServ_, QStringLiteral("Office365"), 5, account.Port == 25 && account.SSL);

  txNombre_->SetText(account.nFrom);
  txEmail_->SetText(account.eFrom);
  txReplyTo_->SetText(account.eReplyTo);
  txSmtp_->SetText(account.Smtp);
  txAccount_->SetText(account.Account);
  TxtPlaceholder(txSmtp_, false);
  TxtPlaceholder(txAccount_, false);
  // Clearing DataChanged makes takeFields keep the stored password until the user edits the box.
  txAccount_->SetDataChanged(false);

  ckRemember_->SetValue(account.Remember ? 1 : 0);
  if (!account.Passw.isEmpty()) {
    // The stored password itself never goes into the window.
    txPassw_->SetText(DummyPassword());
  } else {
    txPassw_->SetText(QString());
  }
  dummyShown_ = !account.Passw.isEmpty();
  txPassw_->SetPasswordChar(QStringLiteral("*"));
  txPassw_->SetDataChanged(false);
  ckVerClave_->SetValue(0);
  // "Ver clave" becomes usable only once clearDummy empties the box.
  ckVerClave_->setEnabled(false);

  ckSsl_->SetValue(account.SSL ? 1 : 0);
  ckCopy_->SetValue(account.Copy ? 1 : 0);
  ckNtlm_->SetValue(account.Autent == 2 ? 1 : 0);
  cbPort_->Clear();
  for (const char* p : {"25", "26", "465", "587"}) cbPort_->AddItem(QLatin1String(p));
  cbPort_->SetText(QString::number(account.Port));
  updatePortHint();

  cbTipo_->Clear();
  LstAddItem(cbTipo_, QStringLiteral("CDOSYS"), 1, true);
  // Item data 1 is one of the two kinds onTest accepts.
  cbTipo_->setVisible(cbTipo_->ListCount() > 1);  // hidden, the recipient box takes its room

  TxtPlaceholder(txTo_, false);
  // The snapshots are taken after every box is filled and its hint set, so markChanged compares
  // later edits with the loaded values. bNeedTest_ is then cleared, because filling the boxes set
  // it.
  lastEmail_ = TxtValSinPH(txEmail_);
  lastReplyTo_ = TxtValSinPH(txReplyTo_);
  lastSmtp_ = TxtValSinPH(txSmtp_);
  lastAccount_ = TxtValSinPH(txAccount_);
  bNeedTest_ = false;
  avisoSinUsuario_ = false;
  bLoading_ = false;
}

// Modal: returns 1 when the record was saved and copied into account, and 2 otherwise, with
// account untouched.
short FrmEmailAccount::FEditCuenta(MailAccountCfg& account) {
  LoadCuenta(account);
  txNombre_->setFocus();
  exec();
  if (endCode_ == 1) account = work_;
  return endCode_;
}

// The close box counts as Cancel unless onAceptar already set 1 before accept().
void FrmEmailAccount::closeEvent(QCloseEvent* e) {
  if (endCode_ != 1) endCode_ = 2;
  QDialog::closeEvent(e);
}

// True only when the value without its hint really changed. Focus moving in or out of a box that
// only toggles its hint returns false and sets no flag.
bool FrmEmailAccount::markChanged(TextCtl* box, QString* last, bool warnAccount) {
  // Showing or clearing the grey hint is no change of the value.
  const QString now = TxtValSinPH(box);
  if (now == *last) return false;
  *last = now;
  bNeedTest_ = true;
  if (warnAccount) bWarnAccount_ = true;
  return true;
}

// fixingText_ makes onPasswChange ignore the Change that the emptying raises.
void FrmEmailAccount::clearDummy() {
  fixingText_ = true;
  txPassw_->SetText(QString());
  fixingText_ = false;
  dummyShown_ = false;
  ckVerClave_->setEnabled(true);
}

// Handles edits that bypass the key hooks while the fixed text shows. If it survives whole, only
// it is removed: pasting "abc" after it leaves "abc". If part of it was cut away, the box is
// emptied. During loading the text is left alone, and bNeedTest_ is reset at the end of
// LoadCuenta.
void FrmEmailAccount::onPasswChange() {
  if (fixingText_) return;
  if (!bLoading_ && dummyShown_) {
    // Changed by other means (cut, drop): what is left of the stand-in goes.
    QString t = txPassw_->Text();
    const QString dummy = DummyPassword();
    if (t.contains(dummy))
      t.remove(dummy);
    else
      t.clear();
    clearDummy();
    fixingText_ = true;
    txPassw_->SetText(t);
    fixingText_ = false;
  }
  bNeedTest_ = true;
}

void FrmEmailAccount::onVerClave() {
  txPassw_->SetPasswordChar(ckVerClave_->Value() == 1 ? QString() : QStringLiteral("*"));
}

// Keeps at most five characters: "123456" becomes "12345". The guard stops the SetText from
// re-entering through its own Change.
void FrmEmailAccount::onPortChange() {
  if (fixingText_) return;
  const QString t = cbPort_->Text();
  if (t.size() > 5) {
    fixingText_ = true;
    cbPort_->SetText(t.left(5));
    fixingText_ = false;
  }
}

void FrmEmailAccount::updatePortHint() {
  // Text that is not a number reads as 0. Port 465 or 587 with SSL unchecked shows "Debería Usar
  // SSL"; any other case clears the label.
  const int port = cbPort_->Text().trimmed().toInt();
  laPort_->SetCaption(
      (port == 465 || port == 587) && ckSsl_->Value() == 0 ? QStringLiteral("Debería Usar SSL") : QString());
}

void FrmEmailAccount::onPreset() {
  if (bLoading_) return;
  TrimBox(txSmtp_);
  // "Otro" (data 0) falls to the default: port 25 without SSL.
  const long kind = LstCurItemDataDef(cbTipoServ_, 0);
  int port = 25;
  bool ssl = false;
  switch (kind) {
    case 1:
      port = 465, ssl = true;
      break;
    case 2:
      port = 587, ssl = true;
      break;
    case 5:
      port = 25, ssl = true;
      // Only a server box with fewer than 3 characters (empty included) is given the Office 365
      // server; a server the user typed is kept.
      if (TxtValSinPH(txSmtp_).size() < 3) {
        TxtPlaceholder(txSmtp_, true);
        txSmtp_->SetText(Office365Server());
      }
      break;
    default:
      break;
  }
  cbPort_->SetText(QString::number(port));
  ckSsl_->SetValue(ssl ? 1 : 0);
  updatePortHint();
}

void FrmEmailAccount::googleNotice() {
  MsgAviso(QStringLiteral(
               "Atención\r\nDesde el 2 de junio de 2022 Google ya no permite el envío de correos desde "
               "programas externos a través de GMail. Para seguir enviando correos debe usar un servidor "
               "propio o de otro tipo."),
           MsgStyle::Information);
}

// Trims the boxes and normalises the port, then stops at the first failing check, warns and
// focuses that box. Text that is not a port becomes 0 and passes the range check. "99999" fails,
// being above kMaxPort.
bool FrmEmailAccount::checkFields() {
  for (TextBox* b : {txNombre_, txEmail_, txTo_, txReplyTo_, txSmtp_, txAccount_}) TrimBox(b);
  bool ok = false;
  const qlonglong port = cbPort_->Text().trimmed().toLongLong(&ok);
  cbPort_->SetText(QString::number(ok ? port : 0));

  if (TxtValSinPH(txNombre_).isEmpty()) return Warn(QStringLiteral("Falta indicar su nombre."), txNombre_);
  const QString from = TxtValSinPH(txEmail_);
  if (from.isEmpty()) return Warn(QStringLiteral("Falta indicar el mail de origen (email)."), txEmail_);
  if (!ChkEmailAddr(from)) return Warn(QStringLiteral("El mail de origen es inválido (email)."), txEmail_);
  const QString reply = TxtValSinPH(txReplyTo_);
  if (!reply.isEmpty() && !ChkEmailAddr(reply))
    return Warn(QStringLiteral("El mail de respuesta es inválido (Responder a)."), txReplyTo_);
  if (TxtValSinPH(txSmtp_).isEmpty())
    return Warn(QStringLiteral("Falta el servidor de salida del correo (smtp)."), txSmtp_);
  // A port beyond 16 bits could not be stored.
  if (port < 0 || port > kMaxPort)
    return Warn(QStringLiteral("Debe indicar un puerto válido (ej. 25)."), cbPort_);
  // Said once for the window (the test and "Aceptar" check the same fields),
  // and again only after the account box has been changed.
  if (TxtValSinPH(txAccount_).isEmpty() && !avisoSinUsuario_) {
    MsgAviso(
        QStringLiteral("No se especificó el usuario de la cuenta, se asume que no requiere autenticación."),
        MsgStyle::Exclamation);
    avisoSinUsuario_ = true;
    txAccount_->setFocus();
  }
  // The password is checked only if edited, since otherwise the stored one is kept. An edited
  // password that is blank fails only while "Recordar la clave" is checked.
  if (txPassw_->DataChanged()) {
    const QString t = txPassw_->Text().trimmed();
    if (t != txPassw_->Text()) {
      fixingText_ = true;
      txPassw_->SetText(t);
      fixingText_ = false;
    }
    if (t.isEmpty() && ckRemember_->Value() == 1)
      return Warn(QStringLiteral("Falta la clave de la cuenta."), txPassw_);
  }
  return true;
}

// The checked read used by onTest; it shows the same warnings as onAceptar.
bool FrmEmailAccount::readFields(MailAccountCfg& rec) {
  if (!checkFields()) return false;
  takeFields(rec);
  return true;
}

// Server and account are read without their hints, so a shown hint is never stored as a value.
// Autent is 2 with NTLM, else 1 only when both the account and the password are non-blank. For
// example, an account with a blank password gives 0.
void FrmEmailAccount::takeFields(MailAccountCfg& rec) {
  rec.nFrom = txNombre_->Text().trimmed();
  rec.eFrom = txEmail_->Text().trimmed();
  rec.eReplyTo = txReplyTo_->Text().trimmed();
  rec.Smtp = TxtValSinPH(txSmtp_).trimmed();
  rec.Account = TxtValSinPH(txAccount_).trimmed();
  rec.Port = cbPort_->Text().toInt();
  // Unedited, the box holds the fixed text, so the record's own password is kept.
  rec.Passw = txPassw_->DataChanged() ? txPassw_->Text().trimmed() : work_.Passw;
  rec.SSL = ckSsl_->Value() == 1;
  if (ckNtlm_->Value() == 1)
    rec.Autent = 2;
  else
    rec.Autent = !rec.Passw.isEmpty() && !rec.Account.isEmpty() ? 1 : 0;
  rec.Remember = ckRemember_->Value() == 1;
  rec.Copy = ckCopy_->Value() == 1;
}

void FrmEmailAccount::onAceptar() {
  if (!checkFields()) return;
  if (bNeedTest_) {
    const int a =
        MsgAviso(QStringLiteral("ATENCIÓN\r\nPor favor ingrese un Destinatario y presione el botón Test para "
                                "verificar que la configuración es la correcta.\r\n\r\nSi no funciona no "
                                "podrá enviar correos en otra parte del programa.\r\n\r\n¿Desea probar el "
                                "envío de correos?"),
                 MsgStyle::Information | MsgStyle::YesNo);
    // Only No goes on to save. Yes, meaning the user wants to test, leaves the window open.
    if (a != kNo) return;
  }
  // Checked above: read once, so that each warning of the check is said once.
  MailAccountCfg rec = work_;
  takeFields(rec);
  // An account left blank has been warned of; it differs from no address.
  if (bWarnAccount_ && !rec.Account.isEmpty() && rec.Account.compare(rec.eFrom, Qt::CaseInsensitive) != 0) {
    MsgAviso(
        QStringLiteral(
            "El mail es diferente de la cuenta. En la mayoría de los casos ambos valores deben ser "
            "iguales, pero podrían ser diferentes.\r\nSólo se muestra esta advertencia como verificación."),
        MsgStyle::Information);
    bWarnAccount_ = false;
  }
  // A record without a user is kept in the INI file (SaveMailAccount says
  // false for it); a failed save keeps the window open and the caller's
  // record as it was (the failure has been shown).
  const bool saved = SaveMailAccount(rec) || rec.idUser <= 0;
  if (!saved) return;
  // work_ is what FEditCuenta hands back to the caller.
  work_ = rec;
  endCode_ = 1;
  accept();
}

// Validates the test's own fields first, then reads the whole form through readFields into test_
// and sends one message to the recipient box. Success clears bNeedTest_, so "Aceptar" no longer
// asks for a test.
void FrmEmailAccount::onTest() {
  const long kind = LstCurItemDataDef(cbTipo_, 0);
  // Only the single list item (data 1) exists, so this passes unless nothing is selected.
  if (kind != 1 && kind != 2) {
    Warn(QStringLiteral("Debe seleccionar un tipo de envío."), cbTipo_);
    return;
  }
  // Said before sending for any server containing the Gmail domain, and again after a failure for
  // a server ending in ".gmail.com".
  if (TxtValSinPH(txSmtp_).contains(GmailDomain(), Qt::CaseInsensitive)) googleNotice();
  TrimBox(txTo_);
  const QString to = TxtValSinPH(txTo_);
  if (to.isEmpty()) {
    Warn(QStringLiteral("Falta indicar el destinatario del correo de prueba."), txTo_);
    return;
  }
  if (!ChkEmailAddr(to)) {
    Warn(QStringLiteral("El correo del destinatario es inválido."), txTo_);
    return;
  }
  // A blank password is doubtful only for an account that logs in; one left
  // blank is sent without a login (the check says so).
  if (!TxtValSinPH(txAccount_).trimmed().isEmpty() && txPassw_->Text().trimmed().isEmpty() &&
      MsgAviso(QStringLiteral("¿Está seguro que no requiere clave?"), MsgStyle::Question | MsgStyle::YesNo) != kYes)
    return;

  BusyTest busy(btTest_);
  // Reset so that no value from an earlier test carries over into this one.
  test_ = MailAccountCfg();
  if (!readFields(test_)) return;
  // Unlike onAceptar, here the note needs an account that looks like an address, meaning it holds
  // '@'.
  if (test_.Account.contains(u'@') && test_.Account.compare(test_.eFrom, Qt::CaseInsensitive) != 0 &&
      bWarnAccount_) {
    MsgAviso(
        QStringLiteral(
            "El mail es diferente de la cuenta. En la mayoría de los casos ambos valores deben ser "
            "iguales, pero podrían ser diferentes.\r\nSólo se muestra esta advertencia como verificación."),
        MsgStyle::Information);
    bWarnAccount_ = false;
  }
  DbgTrace(QStringLiteral("TestMail: a Sendmail, tipo: ") +
           (kind == 1 ? QStringLiteral("Cdo") : QStringLiteral("Vbm")));
  // The application's title: the product name without the separator that
  // precedes its build date.
  QString title = KovEnv.ProductText;
  title.remove(QRegularExpression(QStringLiteral("[\\s-]+$")));
  if (title.isEmpty()) title = QApplication::applicationName();
  // The stored computer and Windows user names are used, or the system is asked when they are
  // empty.
  const QString pc = KovEnv.NomPc.isEmpty() ? GetPcName() : KovEnv.NomPc;
  const QString user = KovEnv.NomUsuarioWin.isEmpty() ? GetWinUserName() : KovEnv.NomUsuarioWin;
  const QString body = QStringLiteral("Prueba de envío de correo usando ") + title + QStringLiteral(" (") +
                       ProgramBaseName() + QStringLiteral(".exe) desde el equipo '") + pc +
                       QStringLiteral("' y usuario '") + user + QStringLiteral("'.\r\n") +
                       QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) +
                       QStringLiteral("\r\n");
  const int32_t rc =
      SendMail5(test_, to, QString(), QStringLiteral("Prueba de Correo"), body, QString(), true);
  if (rc == 0) {
    MsgAviso(QStringLiteral(
                 "Correo enviado.\r\nVerifique si el destinatario recibió el correo de prueba. Si no le "
                 "llega, que revise en la carpeta de SPAM o revise la configuración."),
             MsgStyle::Information);
    bNeedTest_ = false;
  } else if (test_.Smtp.right(10).compare(u'.' + GmailDomain(), Qt::CaseInsensitive) == 0) {
    googleNotice();
  }
}

// Edits the global MailAccountAct in place and returns 1 when it was saved, or 2 otherwise.
short OpenMailAccountWindow(QWidget* parent) {
  FrmEmailAccount f(parent);
  return f.FEditCuenta(MailAccountAct);
}
