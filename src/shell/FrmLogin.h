#pragma once
// "Identificación del Usuario": the login dialog of the start-up. It fills the
// logged-in user (AppState.h) and gLoginResult: 1 once a user was accepted,
// 2 when it was cancelled or closed.
//
// A user whose stored password is empty (the installation's "administ", or a
// user saved without one) chooses a password, typed twice, in FrmNuevaClave
// right after "Aceptar"; an empty password never logs in.
#include <QDialog>

class CheckBox;
class CommandButton;
class Label;
class TextBox;

class FrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLogin(QWidget* parent = nullptr);

  Label* Label1_1 = nullptr;  // Label1(1)
  Label* Label1_3 = nullptr;  // Label1(3)
  Label* Label1_0 = nullptr;  // Label1(0)
  TextBox* Tx_Nombre = nullptr;
  TextBox* Tx_Clave = nullptr;
  CheckBox* Ck_Link = nullptr;
  CommandButton* bt_OK = nullptr;
  CommandButton* bt_Cancel = nullptr;
  Label* PC_TessalyIco = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  bool ValidaUsuario();
  void Aceptar();
  bool placed_ = false;
};

// Chooses the first password of a user: "Ingrese clave:" and "Repita  clave:"
// must agree and not be empty. Exec() gives QDialog::Accepted with Clave().
class FrmNuevaClave : public QDialog {
  Q_OBJECT
 public:
  explicit FrmNuevaClave(const QString& usuario, QWidget* parent = nullptr);
  QString Clave() const { return clave_; }

  TextBox* Tx_Clave1 = nullptr;
  TextBox* Tx_Clave2 = nullptr;
  CommandButton* bt_OK = nullptr;
  CommandButton* bt_Cancel = nullptr;

 private:
  QString clave_;
};

// Shows the login modally; true when a user was accepted (gLoginResult 1).
bool RunLogin();
