/*
 * Checks for the printer from Printer() and does small printing steps on it, and provides a holder
 * class that forwards calls to one kept PrintSurface. PrtTextInWidth trims characters from the end
 * of a text until it fits a column, then places it by alignment. The company header prints the
 * open company's lines in bold 9 points after three blank lines, then puts back the font it read
 * at its start. cls_PrinterUtilities does nothing until ClientPrinter has given it a printer.
 */
#include "PrtHelpers.h"

#include <cmath>

#include "DialogService.h"
#include "Msg.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "Rut.h"

bool ChkPrinterExists() {
  PrintSurface& p = Printer();
  // An empty device name or either of the two printer error numbers means no printer is set up;
  // any other failure is reported below by its number alone.
  if (p.DeviceName().isEmpty() || p.ErrNumber() == kErrNoPrinter || p.ErrNumber() == kErrPrinter) {
    MsgAviso(QStringLiteral("Error, no existe ninguna impresora configurada en su equipo"), MsgStyle::Exclamation);
    return false;
  }
  if (p.Failed()) {
    MsgAviso(QString::number(p.ErrNumber()), MsgStyle::OkOnly);
    return false;
  }
  return true;
}

void PrtTextInWidth(PrintSurface& s, const QString& text, int x, int width, int align) {
  QString t = text;
  // Widths are rounded before the comparison, so text a fraction too wide still fits: a width of
  // 1000.4 in a column of 1000 rounds to 1000 and is kept.
  double w = std::round(s.TextWidth(t));
  while (!t.isEmpty() && w > width) {
    t.chop(1);
    w = std::round(s.TextWidth(t));
  }
  // When nothing fits, the width counts as zero, so right alignment puts the position at the
  // column's right edge.
  if (t.isEmpty()) w = 0;
  switch (align) {
    case 0: s.SetCurrentX(x); break;
    case 1: s.SetCurrentX(x + width - w); break;
    // Centring example: x 100, width 1000 and text 400 wide give 100 + (1000 - 400) / 2 = 400.
    case 2: s.SetCurrentX(x + (width - w) / 2.0); break;
    default: break;
  }
  // false keeps the line open, so the next column can be printed on the same line.
  s.Print(t, false);
}

void PrtTextInWidth(const QString& text, int x, int width, int align) {
  PrtTextInWidth(Printer(), text, x, width, align);
}

void PrtBlankLines(int count) {
  for (int i = 1; i <= count; ++i) Printer().Print();
}

void PrtEmprHeader() {
  PrintSurface& p = Printer();
  p.SetFontName(QStringLiteral("Arial"));
  p.SetFontSize(10);
  p.SetFontBold(false);
  // The error is only reported; the header is still printed after the message.
  if (p.Failed() || p.DeviceName().isEmpty()) {
    const int n = p.Failed() ? p.ErrNumber() : kErrNoPrinter;
    const QString d = p.Failed() ? p.ErrDescription() : QStringLiteral("No hay ninguna impresora instalada");
    MsgAviso(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + d, MsgStyle::Exclamation);
  }
  // The font is read after the settings above, so the restore at the end brings back Arial 10 and
  // not the caller's font.
  const QString name = p.FontName();
  const bool bold = p.FontBold();
  const double size = p.FontSize();
  PrtBlankLines(3);
  p.SetFontSize(9);
  p.SetFontBold(true);
  const PrtEmprData e = PrtEmprActual();
  const QString lines[] = {e.RazonSoc, QStringLiteral("RUT: ") + FmtRut(e.Rut), e.Direccion,
                           e.Comuna + QStringLiteral(", ") + e.Ciudad, QStringLiteral("Giro: ") + e.Giro};
  for (const QString& l : lines) {
    // Every header line starts at tab column 7.
    p.PrintTab(7);
    p.Print(l);
  }
  p.SetFontBold(false);
  PrtBlankLines(10);
  p.SetFontName(name);
  p.SetFontBold(bold);
  p.SetFontSize(size);
}

void cls_PrinterUtilities::ClientPrinter(PrintSurface* printer) {
  if (printer) printer_ = printer;
}

void cls_PrinterUtilities::PutImage(double ImageLeft, double ImageTop, const QImage& image, bool ShowError) {
  QString err;
  // With no kept printer only the error text is set. The -1 sizes paint the image at its own size.
  if (!printer_) err = QStringLiteral("Objeto o variable no asignada");
  else if (!printer_->PaintPicture(image, ImageLeft, ImageTop, -1, -1, true)) err = printer_->ErrDescription();
  if (!err.isEmpty() && ShowError)
    MsgAviso(QStringLiteral("Error in Procedire PutImage: \r\n") + err, MsgStyle::Information);
}

bool cls_PrinterUtilities::EndDoc() { return printer_ && printer_->EndDoc(); }
double cls_PrinterUtilities::CurrentX() const { return printer_ ? printer_->CurrentX() : 0; }
double cls_PrinterUtilities::CurrentY(long Height) const {
  // Example: a page 15840.3 high and Height 500 give 15840 - 500 = 15340.
  return printer_ ? std::round(printer_->Height()) - Height : 0;
}
long cls_PrinterUtilities::Width() const { return printer_ ? std::lround(printer_->Width()) : 0; }
