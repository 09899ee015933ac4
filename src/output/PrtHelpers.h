#pragma once
// Small services around the program's printer (Printer()): whether a printer
// exists, a text fitted into a column, the company block at the top of a
// report, blank lines, and a thin holder of one printer.

#include <QImage>
#include <QString>

class PrintSurface;

// True when a printer is set up; otherwise tells the user and gives false.
bool ChkPrinterExists();
// Prints text inside the column at x of the given width (0 left, 1 right,
// 2 centred; any other value prints at the current x), dropping characters
// from its end until it fits; the line is left open.
void PrtTextInWidth(const QString& text, int x, int width, int align);
void PrtTextInWidth(PrintSurface& s, const QString& text, int x, int width, int align);
// The open company's block: name, RUT, address, commune and city, activity.
void PrtEmprHeader();
// count empty lines on the printer.
void PrtBlankLines(int count);

// Keeps one printer and hands on a few of its operations.
class cls_PrinterUtilities {
 public:
  // Keeps printer (nullptr is ignored: the printer kept stays).
  void ClientPrinter(PrintSurface* printer);
  // Paints image at its own size with its top left corner at (left, top),
  // ANDed with the page (white leaves the page as it is). A failure is shown
  // when showError is set; it never reaches the caller.
  void PutImage(double ImageLeft, double ImageTop, const QImage& image, bool ShowError);
  // These need a kept printer: without one they do nothing and give 0/false.
  bool EndDoc();
  double CurrentX() const;
  // The page height less height.
  double CurrentY(long Height) const;
  long Width() const;

 private:
  PrintSurface* printer_ = nullptr;
};
