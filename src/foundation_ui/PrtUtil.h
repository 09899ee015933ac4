#pragma once
// The printer dialogs of the reports and small helpers over the program's
// printer (Printer(), the print surface in force).

#include <QString>

class CommonDialog;

// Printer dialog of every report: the user chooses the printer, copies and
// orientation that the program prints with. The desktop's default printer is
// never changed. 0 when a printer was chosen, 32755 when cancelled, -1 when
// there is no printer dialog (the main window is not loaded).
long ShowPrinterDlg(bool showError = false, bool driverCopies = false);

// Print set-up dialog (the cheque forms use it before printing): true when the
// user confirmed; the program's printer then prints with the chosen printer
// and orientation.
bool ShowPrtSetupDlg(CommonDialog& dlg);

// Turn the program's printer; both return the orientation before the call
// (1 portrait, 2 landscape, 0 when there is no printer) so that the caller
// can put it back after printing.
short SetPrtPortrait();
short SetPrtLandscape();

// Width of text in the printer's current font, in twips. No printer gives 0
// (with "No se detectó ninguna impresora." once per run when msg is true); a
// printer in trouble gives an estimate of 1350/17 twips a character, a log
// line, and with msg a warning.
short GetPrtTextWidth(const QString& text, bool msg);

class PictureBox;

// Loads an image file into a picture box (no file: keeps its picture) and,
// with fit, sizes the box to the largest size within maxWidth x maxHeight
// (twips) that keeps the image's proportions, the image stretched over it.
// 0, or the error number when the file could not be loaded (53 missing, 481
// not a picture); then the box stays hidden, and with showError the failure
// is logged and shown.
short FitPicture(PictureBox* box, const QString& file, double maxWidth, double maxHeight, bool fit,
                 bool showError);
