#pragma once
// The splash window: version and date of the program and a one-line progress
// text written by the start-up steps through Msg.
#include <QDialog>
#include <QString>

class QLabel;

class FrmStart : public QDialog {
  Q_OBJECT
 public:
  explicit FrmStart(QWidget* parent = nullptr);

  // Shows start-up progress: a new text replaces the line at once; each "."
  // adds a dot, and every tenth call shows the bare text again.
  void Msg(const QString& text);

  QLabel* La_Ver = nullptr;
  QLabel* La_Fecha = nullptr;
  QLabel* La_Msg = nullptr;
  QLabel* La_SegAcc = nullptr;

 private:
  QString msgActual_;
  short nPuntos_ = 0;
};

// The splash window of the run, loaded (not shown) on first use.
FrmStart* FrmStartForm();
// Unloads the splash window (after the main window is shown).
void FrmStartUnload();
