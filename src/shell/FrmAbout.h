#pragma once
// "Acerca de" and the backup advice of the "Ayuda" menu.

#include <QDialog>
#include <functional>

class Label;

class FrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit FrmAbout(QWidget* parent = nullptr);
  // Opens a link label's target: its tag, else its caption; http(s) targets
  // in the browser, others with the desktop.
  void la_Link_Click(int index);

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  Label* links_[2] = {nullptr, nullptr};
};

class FrmBackup : public QDialog {
  Q_OBJECT
 public:
  explicit FrmBackup(QWidget* parent = nullptr);
  // The advice text shown in Tx_Msg.
  static QString MsgText();
};

// Shows FrmBackup modally; tests replace it.
extern std::function<void()> gShowFrmBackup;
