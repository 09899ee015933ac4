/*
 * Printer dialogs and helpers over the program's print surface (Printer()). ShowPrinterDlg and
 * ShowPrtSetupDlg each set flags on a CommonDialog and call its ShowPrinter. ShowPrinter copies
 * the user's copies and orientation into the dialog and applies the set-up to the surface, ending
 * any open document first. The orientation helpers return the previous orientation so the caller
 * can restore it. GetPrtTextWidth measures text, or estimates it when the printer fails, and
 * FitPicture loads a picture box and sizes it to keep the image's proportions.
 */
#include "PrtUtil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "Controls.h"
#include "DialogService.h"
#include "Err.h"
#include "KovEnv.h"
#include "Log.h"
#include "MainLink.h"
#include "Msg.h"
#include "PrintSurface.h"

// Guarded pointers: each becomes null when its object is destroyed, and ShowPrinterDlg returns -1
// while gPrtDlg is null.
QPointer<QWidget> gFrmMain;
QPointer<CommonDialog> gPrtDlg;

namespace {
// The code the dialogs return on cancel; callers show no message for it.
constexpr long kErrCancel = 32755;
// Set once the no-printer warning has appeared, so GetPrtTextWidth shows it at most once per run.
bool gNoPrinterShown = false;
}  // namespace

long CommonDialog::ShowPrinter() {
  PrintSurface& prt = Printer();
  PrinterSetup setup = prt.Setup();
  // Any orientation other than 2 is handed to the dialog as 1, so the dialog only ever sees
  // portrait or landscape.
  if (setup.orientation != 2) setup.orientation = 1;
  // On cancel neither the dialog's properties nor the printer change.
  if (!Dialogs().printerDialog(setup, DialogTitle)) return kErrCancel;
  Copies = setup.copies;
  Orientation = setup.orientation;
  if (prt.DocOpen()) prt.EndDoc();  // a document in progress goes out as it was set up
  // When the surface rejects the set-up, the surface's error number is used, or 380 when it gives
  // none, and its description, or a fixed text when that is empty; Err.Number is returned, so
  // callers see a code that is neither 0 nor cancel.
  if (!prt.ApplySetup(setup)) {
    Err.Set(prt.ErrNumber() ? prt.ErrNumber() : 380,
            prt.ErrDescription().isEmpty() ? QStringLiteral("Valor de propiedad no válido") : prt.ErrDescription());
    return Err.Number;
  }
  return 0;
}

long ShowPrinterDlg(bool showError, bool driverCopies) {
  if (!gPrtDlg) return -1;
  PrintSurface& prt = Printer();
  if (prt.DocOpen()) prt.EndDoc();
  gPrtDlg->Flags = 268 + (driverCopies ? 262144 : 0);
  gPrtDlg->CancelError = true;
  gPrtDlg->PrinterDefault = false;
  // Cleared so that after the call Err holds only what this dialog set.
  Err.Clear();
  const long r = gPrtDlg->ShowPrinter();
  // Cancel is silent; other failures are shown only when showError is true.
  if (r != 0 && r != kErrCancel && showError) MsgErrorVB(QString(), MsgStyle::Exclamation);
  // Records the surface's device name after the dialog, whether it was confirmed or cancelled.
  KovEnv.PrinterInicio = prt.DeviceName();
  QCoreApplication::processEvents();
  return r;
}

bool ShowPrtSetupDlg(CommonDialog& dlg) {
  dlg.PrinterDefault = true;
  dlg.Flags = 64;
  dlg.CancelError = true;
  Err.Clear();
  const long r = dlg.ShowPrinter();
  if (r != 0) {
    // The message is built from the returned code and Err.Description, which ShowPrinter set on
    // failure.
    if (r != kErrCancel) MsgAviso(QStringLiteral("Error ") + QString::number(r) + QStringLiteral(", ") + Err.Description, MsgStyle::Exclamation);
    return false;
  }
  QCoreApplication::processEvents();
  return true;
}

namespace {
// With no device nothing changes and 0 is returned; otherwise the orientation is set only when it
// differs. Example: a printer in landscape, SetPrtPortrait() sets 1 and returns 2, which the
// caller later passes back to restore landscape.
short SetPrtOrientation(int wanted) {
  PrintSurface& prt = Printer();
  if (prt.DeviceName().isEmpty()) return 0;
  const short before = static_cast<short>(prt.Orientation());
  if (before != wanted) prt.SetOrientation(wanted);
  return before;
}
}  // namespace

short SetPrtPortrait() { return SetPrtOrientation(1); }
short SetPrtLandscape() { return SetPrtOrientation(2); }

short GetPrtTextWidth(const QString& text, bool msg) {
  PrintSurface& prt = Printer();
  if (prt.DeviceName().isEmpty()) {
    if (msg && !gNoPrinterShown) {
      MsgAviso(QStringLiteral("No se detectó ninguna impresora."), MsgStyle::Exclamation);
      gNoPrinterShown = true;
    }
    return 0;
  }
  // The width is rounded and clamped to the short range, so a very wide text gives 32767 instead
  // of wrapping to a negative value.
  if (!prt.Failed()) {
    const double w = std::round(prt.TextWidth(text));
    return static_cast<short>(std::clamp(w, -32768.0, 32767.0));
  }
  // The printer is in trouble: estimate from the length of the text.
  const QString m = QStringLiteral("Problemas en la comunicación con la impresora \"") + prt.DeviceName() +
                    QStringLiteral("\".\r\nError ") + QString::number(prt.ErrNumber()) + QStringLiteral(", ") +
                    prt.ErrDescription();
  QString logLine = m;
  logLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  WriteLogMes(QStringLiteral("GetPrtTextWidth: ") + logLine);
  if (msg) {
    Err.Set(prt.ErrNumber(), prt.ErrDescription());
    MsgErrorVB(QStringLiteral("ATENCIÓN\r\n") + m + QStringLiteral("\r\nPruebe a cambiar la impresora por defecto de Windows."), MsgStyle::Exclamation);
  }
  // Example: 17 characters give 1350 twips; 10 give lround(794.1) = 794.
  return static_cast<short>(std::lround(1350.0 / 17.0 * text.size()));
}

// ---------------------------------------------------------------- pictures

short FitPicture(PictureBox* box, const QString& file, double maxWidth, double maxHeight, bool fit,
                 bool showError) {
  // A null box returns 91 and nothing else happens.
  if (!box) return 91;
  // The box is hidden while it loads and resizes and is shown only on success, so after a load
  // error it stays hidden.
  box->hide();
  double w = 0, h = 0;
  if (!file.isEmpty()) {
    box->ClearPicture();
    box->SetStretch(false);
    // Stretch is off and auto-size follows fit, so with fit the box takes the image's natural
    // size, which is then read as w and h.
    box->SetAutoSize(fit);
    if (!box->LoadPicture(file)) {
      // 481 when the file exists but did not load, 53 when it is missing.
      const long n = QFileInfo::exists(file) ? 481 : 53;
      const QString d = n == 53 ? QStringLiteral("Archivo no encontrado") : QStringLiteral("Imagen no válida");
      Err.Set(n, d);
      if (showError) {
        WriteLogMes(QStringLiteral("FitPicture: Error ") + QString::number(n) + QStringLiteral(", ") + d +
                    QLatin1Char('\t') + file);
        MsgAviso(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + d + QLatin1Char('\n') + file,
                 MsgStyle::Exclamation);
      }
      return static_cast<short>(n);
    }
    w = CtlWidth(box);
    h = CtlHeight(box);
  } else {
    // With no file, the picture already in the box is measured in pixels and converted to twips.
    const QPixmap p = box->Picture();
    w = PxToTwips(p.width());
    h = PxToTwips(p.height());
  }
  // The smaller ratio bounds the box. Example: image 2000 x 1000, limits 1500 x 1500: rw = 0.75,
  // rh = 1.5, so the box becomes 1500 x 750. A side of 0 gives ratio 1, and stretch then spreads
  // the image over the new size.
  if (fit && (w != maxWidth || h != maxHeight)) {
    const double rw = w > 0 ? maxWidth / w : 1;
    const double rh = h > 0 ? maxHeight / h : 1;
    box->SetAutoSize(false);
    if (rw > rh) CtlMove(box, CtlLeft(box), CtlTop(box), qRound(w * rh), qRound(maxHeight));
    else CtlMove(box, CtlLeft(box), CtlTop(box), qRound(maxWidth), qRound(h * rw));
    box->SetStretch(true);
  }
  box->show();
  return 0;
}
