#pragma once
// "Ingreso de Texto": a modal dialog for editing a long text.
//
//   FrmInputText f(this);
//   if (f.FEdit("Observaciones", obs, 300) == 1) ...

#include <QDialog>

class CommandButton;
class TextBoxML;

class FrmInputText : public QDialog {
  Q_OBJECT
 public:
  explicit FrmInputText(QWidget* parent = nullptr);
  // Shows the dialog with text (at most maxLen characters, 0 = no limit).
  // 1 when accepted (text receives the edited text without leading and
  // trailing blanks), 2 when cancelled (text unchanged).
  short FEdit(const QString& title, QString& text, int maxLen);

 private:
  TextBoxML* texto_ = nullptr;
  CommandButton* btOk_ = nullptr;
  CommandButton* btCancel_ = nullptr;
  QString kept_;
  short result_ = 2;
};
