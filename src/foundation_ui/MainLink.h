#pragma once
// What the form routines need of the main window while it is loaded: the
// window itself (gFrmMain, whose hidden picture "Im_Down" holds the shared
// arrow picture of graphical buttons) and its hidden printer dialog
// (gPrtDlg, "Cm_PrtDlg"). The main window sets both when it loads and clears
// them when it unloads; before that the routines that need them do nothing
// (or report that there is no dialog).

#include <QObject>
#include <QPointer>
#include <QWidget>

// The hidden common dialog used as the printer dialog: it remembers the
// copies and orientation of the last confirmed choice. Showing it goes
// through the dialog service.
class CommonDialog : public QObject {
  Q_OBJECT
 public:
  explicit CommonDialog(QObject* parent = nullptr) : QObject(parent) {}
  long Flags = 0;
  bool CancelError = false;
  bool PrinterDefault = true;
  int Copies = 1;
  int Orientation = 1;  // 1 portrait, 2 landscape
  QString DialogTitle;
  // Shows the printer dialog over the program's printer. 0 when confirmed
  // (the program's printer takes the choice), 32755 when cancelled.
  long ShowPrinter();
};

extern QPointer<QWidget> gFrmMain;
extern QPointer<CommonDialog> gPrtDlg;
