#pragma once
// "Reporte de Problema" (help menu "&Reporte Problema...", MH_RepErr): facts
// about the program and the computer, a questionnaire the user fills in, and
// the report put on the clipboard ("Copiar"), into a file the user chooses
// ("Guardar...") or into a new message of the user's mail client to the
// support address ("Enviar"). Nothing is sent by the program itself and
// nothing is kept after the window closes. The support address is the setting
// "Email" of section "Soporte" of "ZdRemu.cfg"; with none, the window says so
// and where to set it, and "Enviar" tells the same instead of opening nothing.
#include <QDateTime>
#include <QDialog>
#include <QString>

class CommandButton;
class TextBoxML;

class FrmRepError : public QDialog {
  Q_OBJECT
 public:
  explicit FrmRepError(QWidget* parent = nullptr);

  // The report: the questionnaire as the user left it, a line of 30 "=",
  // then the basic information.
  QString GetRepText() const;
  // "Copiar", "Enviar" and "Guardar...".
  void Copiar();
  bool Enviar();
  bool Guardar();

  TextBoxML* Tx_Basico = nullptr;
  TextBoxML* tx_Info = nullptr;
  TextBoxML* Text1 = nullptr;
  CommandButton* bt_Cancel = nullptr;
  CommandButton* Bt_Send = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* Bt_Save = nullptr;
};

// The support address of the installation ("" when none is set).
QString MailSoporte();
// The hint under the questionnaire: how to send the report, or, without a
// usable support address, that none is configured, where to set it and what
// still works.
QString RepErrorAyuda();
// The basic information as of ahora.
QString RepErrorBasico(const QDateTime& ahora);
// MH_RepErr: the window, modal. 0 when shown.
int ShowFrmRepError(QWidget* parent);
