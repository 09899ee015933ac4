#pragma once
// "Calendario": the small modal date and month picker that forms open from a
// button beside a date box. One instance serves one call:
//
//   FrmCalendar cal(this);
//   if (cal.TxSelDate(tx_FecIngreso, true, false) == 1) ...
//
// It shows one month as six weeks of seven days (Monday first), steps month by
// month with the scroll bar Hs_Fecha (70 years back, 20 ahead of today's
// month), and returns 1 when accepted ("Aceptar", Enter, double click on a
// day) or 2 when cancelled ("Cancelar", Esc, the close box).

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class TextBox;

class FrmCalendar : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCalendar(QWidget* parent = nullptr);

  // Lets the user pick a date starting at date (0 = today); date receives the
  // picked date when accepted and the starting date when cancelled.
  short SelDate(long& date, short yearsBefore = 70, short yearsAfter = 20);
  // Picks the date of a date box and writes it back in the box's conventions.
  short TxSelDate(TextBox* box, bool locate, bool monthLock);
  // The same for a month box ("mmm yyyy", day 1 of the month).
  short TxSelMonth(TextBox* box, bool locate);
  // Places the dialog at x, y (twips) of the client area of form.
  void Locate(QWidget* form, double x, double y);

  // The date under the cursor (the one "Aceptar" would return).
  long CursorDate() const { return cursorDate_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void showEvent(QShowEvent* ev) override;

 private:
  void FormLoad();
  void ShowMonth(long date);
  void OnScroll();
  void OnToday();
  void OnOk();
  void OnTimer();
  void DiaGotFocus(int index);
  void SetCursorCell(int index);
  void LocateUnder(QWidget* box);
  void PlaceOnScreen(QPoint topLeft);

  QLineEdit* txAnoMes_ = nullptr;
  QPushButton* btOk_ = nullptr;
  QPushButton* btCancel_ = nullptr;
  QPushButton* btToday_ = nullptr;
  QScrollBar* hsFecha_ = nullptr;
  QTimer* timer1_ = nullptr;
  std::array<QLabel*, 7> label1_{};
  std::array<QLineEdit*, 42> txDia_{};

  bool loaded_ = false;
  bool timerDone_ = false;
  short result_ = 2;
  long today_ = 0;
  long startDate_ = 0;
  long cursorDate_ = 0;
  long returnedDate_ = 0;
  int cursorCell_ = 0;
  bool lockMonth_ = false;
};
