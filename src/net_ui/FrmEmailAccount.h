#pragma once
// "Configuración de Correo Saliente": the logged-in user edits the outgoing
// mail account, tries it with a test mail and saves it.
//
//   FrmEmailAccount f(parent);
//   if (f.FEditCuenta(MailAccountAct) == 1) ...   // saved and copied back
//
// The stored password never reaches the window: while it is kept, the
// password box holds a fixed 12-character stand-in.

#include <QDialog>

#include "MailAccount.h"

class CheckBox;
class ComboBox;
class CommandButton;
class Label;
class TextBox;
class TextCtl;

class FrmEmailAccount : public QDialog {
  Q_OBJECT
 public:
  explicit FrmEmailAccount(QWidget* parent = nullptr);
  // Edits a copy of the account modally. 1: accepted and saved, the account
  // receives the settings; 2: cancelled or closed, the account unchanged.
  short FEditCuenta(MailAccountCfg& account);

  // The steps FEditCuenta runs around the modal loop (tests drive the window
  // between them without a loop).
  void LoadCuenta(const MailAccountCfg& account);
  short EndCode() const { return endCode_; }
  const MailAccountCfg& Working() const { return work_; }
  bool NeedTest() const { return bNeedTest_; }

  // The fixed texts of the window.
  static QString DummyPassword();    // stands for a stored password
  static QString Office365Server();  // server of the "Office365" preset
  static QString GmailDomain();      // Gmail's mail domain

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void onPreset();
  void onPortChange();
  void updatePortHint();
  void onPasswChange();
  void clearDummy();
  void onVerClave();
  void onAceptar();
  void onTest();
  void googleNotice();
  // Trims the fields and checks them (messages shown, focus on the field).
  bool checkFields();
  // checkFields, then the fields into rec (takeFields).
  bool readFields(MailAccountCfg& rec);
  // The fields into rec, once checkFields passed.
  void takeFields(MailAccountCfg& rec);
  bool markChanged(TextCtl* box, QString* last, bool warnAccount);

  TextBox* txNombre_ = nullptr;
  TextBox* txEmail_ = nullptr;
  TextBox* txReplyTo_ = nullptr;
  ComboBox* cbTipoServ_ = nullptr;
  TextBox* txSmtp_ = nullptr;
  ComboBox* cbPort_ = nullptr;
  Label* laPort_ = nullptr;
  CheckBox* ckSsl_ = nullptr;
  TextBox* txAccount_ = nullptr;
  TextBox* txPassw_ = nullptr;
  CheckBox* ckVerClave_ = nullptr;
  CheckBox* ckRemember_ = nullptr;
  CheckBox* ckNtlm_ = nullptr;
  CheckBox* ckCopy_ = nullptr;
  Label* laGm_ = nullptr;
  ComboBox* cbTipo_ = nullptr;
  TextBox* txTo_ = nullptr;
  CommandButton* btTest_ = nullptr;
  CommandButton* btOk_ = nullptr;
  CommandButton* btCancel_ = nullptr;

  MailAccountCfg work_;
  MailAccountCfg test_;
  short endCode_ = 2;
  bool bNeedTest_ = false;
  bool bWarnAccount_ = false;
  bool avisoSinUsuario_ = false;  // the blank account has been warned of in this window
  bool bLoading_ = false;
  bool fixingText_ = false;
  bool dummyShown_ = false;  // the stand-in of a stored password shows
  // Last values (without the grey hint) of the boxes whose change counts.
  QString lastEmail_, lastReplyTo_, lastSmtp_, lastAccount_;
};

// The configuration menu's "Cuenta Correo...": edits MailAccountAct in the
// window; on "Aceptar" the saved settings are the logged-in user's from then on.
short OpenMailAccountWindow(QWidget* parent);
