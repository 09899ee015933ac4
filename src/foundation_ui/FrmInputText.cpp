/*
 * A modal dialog for editing one text. The constructor places a multi-line text box and two
 * buttons at fixed twip positions. Ok stores the text, trimmed of spaces, in kept_, sets result_
 * to 1 and accepts; Cancel only rejects. FEdit sets result_ to 2 before exec so that any close
 * other than Ok reports a cancel, and copies kept_ back only on 1.
 */
#include "FrmInputText.h"

#include "Controls.h"

namespace {
// Strips only the space character, unlike QString::trimmed, so tabs and line breaks at the ends
// stay: "  ab\n " becomes "ab\n".
QString TrimBlanks(const QString& s) {
  int b = 0, e = s.size();
  while (b < e && s[b] == QLatin1Char(' ')) ++b;
  while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
  return s.mid(b, e - b);
}
}  // namespace

FrmInputText::FrmInputText(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmInputText"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsToPx(8835), TwipsToPx(4455));

  texto_ = new TextBoxML(QStringLiteral("Texto"), this);
  CtlMove(texto_, 180, 180, 7155, 3855);
  texto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  btOk_ = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  CtlMove(btOk_, 7500, 300, 1095, 315);
  btOk_->setAutoDefault(false);
  btCancel_ = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  CtlMove(btCancel_, 7500, 720, 1095, 315);
  btCancel_->setAutoDefault(false);

  connect(btOk_, &QPushButton::clicked, this, [this] {
    kept_ = TrimBlanks(texto_->Text());
    result_ = 1;
    accept();
  });
  connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

short FrmInputText::FEdit(const QString& title, QString& text, int maxLen) {
  // Reset on each call because the dialog can be reused after an earlier accept, and Cancel, Esc
  // or the close button never write result_.
  result_ = 2;
  setWindowTitle(QStringLiteral("Ingreso de Texto - ") + title);
  texto_->SetMaxLength(maxLen);
  texto_->SetText(text);
  texto_->setFocus();
  exec();
  // The caller's text is overwritten only on Ok; a cancel leaves it as it was.
  if (result_ == 1) text = kept_;
  return result_;
}
