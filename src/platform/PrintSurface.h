#pragma once
// The page surface every printed report draws on, with the classic printer
// model: positions and sizes in twips (1440 per inch) from the top left corner
// of the printable page, a current position (CurrentX, CurrentY), a current
// font, text width and height, printing with or without a line end, tab
// columns, lines and boxes, pictures, new page, end of document.
//
// Every surface records what is drawn on the pages of the open document (a
// display list); EndDoc then delivers the document:
//   - QtPrinterSurface paints it on a QPrinter: a CUPS printer or a PDF file;
//   - PreviewSurface shows it in the print preview of the dialog service;
//   - RecordingSurface keeps it, so tests can read every text with its
//     position, font and page.
// Text is measured the same way on every backend (the font at one twip per
// pixel), so a report lays out alike on paper, in PDF and in a test.
//
// A failing step (no printer, a PDF file that cannot be written, a surface
// told to fail) sets the surface's error (ErrNumber, ErrDescription), which
// stays until ClearError; the failing call returns false.

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "DialogService.h"

class QPainter;
class QPrinter;
class QFont;

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

namespace PrtOrient {
constexpr int Portrait = 1, Landscape = 2;
}
// Line styles of DrawStyle.
namespace PrtDrawStyle {
constexpr int Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Transparent = 5, InsideSolid = 6;
}
// Printer errors: no printer can be reached, no printer is set up.
constexpr int kErrPrinter = 482;
constexpr int kErrNoPrinter = 484;

// A colour as a whole number: red + 256 * green + 65536 * blue.
long PrtRgb(int red, int green, int blue);
QColor PrtColor(long color);

// The font of the surface.
struct PrtFontState {
  QString name = QStringLiteral("Arial");
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};
// The Qt font of a font state, sized in twips (one pixel = one twip).
QFont PrtQFont(const PrtFontState& f);

// One thing drawn on a page.
struct PrtItem {
  enum Kind { Text, Line, Box, Picture } kind = Text;
  int page = 1;        // 1 = the first page of the document
  double x = 0, y = 0;  // text: top left of the text; line/box/picture: first corner
  double x2 = 0, y2 = 0;  // line: end point; box/picture: opposite corner
  QString text;
  PrtFontState font;   // text only
  long color = 0;
  int drawStyle = 0;   // line and box
  int drawWidth = 1;   // line and box
  bool filled = false;  // box
  bool andMode = false;  // picture: AND with the page (white leaves the page as it is)
  QImage image;
};

// One document: the page size and what each page holds.
struct PrtDoc {
  double width = 12240, height = 15840;  // paper, twips
  double printWidth = 11520, printHeight = 15120;  // printable area, twips
  int pages = 1;
  std::vector<PrtItem> items;
  bool hasContent = false;  // anything drawn, or a page started
};

// Paints one page of a recorded document; painter is set up in twips with the
// origin at the printable page's top left corner.
void PaintPrtPage(QPainter& painter, const PrtDoc& doc, int page);
// Paints the whole document on printer (new page between pages). False when
// the printer cannot be opened.
bool PaintPrtDoc(QPrinter& printer, const PrtDoc& doc);

class PrintSurface;

// What a report is handed to print on: the printer, which is its own page
// surface and makes new pages in place, or a preview that hands out one
// surface per page.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // Surface of the current page.
  virtual PrintSurface* CurPage() = 0;
  // Starts a new page; its surface, or nullptr when no page could be made.
  virtual PrintSurface* AddPage() = 0;
};

class PrintSurface : public PrintTarget {
 public:
  PrintSurface();
  ~PrintSurface() override;

  // The printer as a print target.
  PrintSurface* CurPage() override { return this; }
  PrintSurface* AddPage() override { return NewPage() ? this : nullptr; }

  // Position.
  double CurrentX() const { return x_; }
  double CurrentY() const { return y_; }
  void SetCurrentX(double x) { x_ = x; }
  void SetCurrentY(double y) { y_ = y; }

  // Font and drawing state.
  const PrtFontState& Font() const { return font_; }
  void SetFont(const PrtFontState& f) { font_ = f; }
  QString FontName() const { return font_.name; }
  double FontSize() const { return font_.size; }
  bool FontBold() const { return font_.bold; }
  bool FontItalic() const { return font_.italic; }
  bool FontUnderline() const { return font_.underline; }
  void SetFontName(const QString& name);
  void SetFontSize(double size);  // sizes of 0 or less are refused (error 380)
  void SetFontBold(bool on) { font_.bold = on; }
  void SetFontItalic(bool on) { font_.italic = on; }
  void SetFontUnderline(bool on) { font_.underline = on; }
  long ForeColor() const { return foreColor_; }
  void SetForeColor(long c) { foreColor_ = c; }
  int DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(int s) { drawStyle_ = s; }
  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }

  // Page: paper size and printable area in twips, orientation, page number.
  double Width() const { return doc_.width; }
  double Height() const { return doc_.height; }
  double ScaleWidth() const { return doc_.printWidth; }
  double ScaleHeight() const { return doc_.printHeight; }
  int Orientation() const { return setup_.orientation; }
  // Turns the paper; refused (false) while a document is open.
  bool SetOrientation(int orientation);
  int Page() const { return doc_.pages; }
  virtual QString DeviceName() const { return setup_.printerName; }
  double TwipsPerPixelX() const { return kTwipsPerInch / 600.0; }
  double TwipsPerPixelY() const { return kTwipsPerInch / 600.0; }
  // The printer that prints and its orientation (what the printer dialog edits).
  const PrinterSetup& Setup() const { return setup_; }
  virtual bool ApplySetup(const PrinterSetup& setup);

  // Measuring in the current font.
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QString()) const;  // one line: the font's line spacing

  // Prints text at the current position in the current font. With lineEnd
  // the position moves to x 0 one line lower; without it, it stays on the
  // line just after the text. A text with line breaks prints line by line.
  bool Print(const QString& text = QString(), bool lineEnd = true);
  // Moves to tab column n (1 = the left edge; each column as wide as the
  // font's average character); to the next line when already past it.
  void PrintTab(int column);
  // A line from (x1, y1) to (x2, y2); the position moves to (x2, y2).
  // color -1 = ForeColor.
  bool Line(double x1, double y1, double x2, double y2, long color = -1);
  // A box with corners (x1, y1) and (x2, y2), outlined or filled.
  bool Box(double x1, double y1, double x2, double y2, long color = -1, bool filled = false);
  // A picture at (x, y); width or height below 0 = the picture's own size at
  // the screen's 15 twips per pixel. andMode paints it ANDed with the page.
  bool PaintPicture(const QImage& image, double x, double y, double w = -1, double h = -1,
                    bool andMode = false);
  // Ends the page and starts the next one at the top left corner.
  bool NewPage();
  // Ends the document and delivers it (prints it, shows it, keeps it).
  bool EndDoc();
  // Drops the open document without delivering it.
  void KillDoc();

  // The open document as recorded so far.
  const PrtDoc& Doc() const { return doc_; }
  bool DocOpen() const { return doc_.hasContent; }

  // Error state of the last failing step.
  bool Failed() const { return errNumber_ != 0; }
  int ErrNumber() const { return errNumber_; }
  QString ErrDescription() const { return errDescription_; }
  void ClearError() { errNumber_ = 0; errDescription_.clear(); }

 protected:
  // Delivers a finished document; false (with SetError) when it fails.
  virtual bool Deliver(const PrtDoc& doc) = 0;
  // Whether drawing may go on; a surface told to fail says no.
  virtual bool Usable() { return true; }
  void SetError(int number, const QString& description);
  // Sets the paper and printable area of the next documents.
  void SetPageGeometry(double width, double height, double printWidth, double printHeight);
  PrinterSetup setup_;

 private:
  bool Add(PrtItem item);
  // A line or box item from (x1, y1) to (x2, y2); the position moves to its end.
  bool AddShape(int kind, double x1, double y1, double x2, double y2, long color, bool filled);
  void ResetDoc();
  double x_ = 0, y_ = 0;
  PrtFontState font_;
  long foreColor_ = 0;
  int drawStyle_ = 0;
  int drawWidth_ = 1;
  PrtDoc doc_;
  double paperW_ = 12240, paperH_ = 15840, printW_ = 11520, printH_ = 15120;  // portrait
  int errNumber_ = 0;
  QString errDescription_;
};

// Keeps every document; for tests. FailFrom(n) makes every drawing step fail
// from the n-th one on (0 = at once), as a printer that went away.
class RecordingSurface : public PrintSurface {
 public:
  RecordingSurface();
  QString DeviceName() const override { return deviceName_; }
  void SetDeviceName(const QString& name) { deviceName_ = name; }
  // A printer chosen by name becomes the device name.
  bool ApplySetup(const PrinterSetup& setup) override;
  // Documents ended so far, oldest first.
  const std::vector<PrtDoc>& Documents() const { return docs_; }
  // The last ended document, or the open one when none was ended yet.
  const PrtDoc& LastDoc() const { return docs_.empty() ? Doc() : docs_.back(); }
  void FailFrom(int step) { failFrom_ = step; }
  // Texts of a document, optionally of one page, in the order printed.
  static std::vector<const PrtItem*> Texts(const PrtDoc& doc, int page = 0);
  static const PrtItem* FindText(const PrtDoc& doc, const QString& text, int page = 0);

 protected:
  bool Deliver(const PrtDoc& doc) override;
  bool Usable() override;

 private:
  std::vector<PrtDoc> docs_;
  QString deviceName_ = QStringLiteral("Recorder");
  int failFrom_ = -1;
  int steps_ = 0;
};

// Prints on a CUPS printer, or writes a PDF file when setup.outputFile is set.
class QtPrinterSurface : public PrintSurface {
 public:
  // Default: the system's default printer.
  explicit QtPrinterSurface(const PrinterSetup& setup = PrinterSetup());
  bool ApplySetup(const PrinterSetup& setup) override;
  QString DeviceName() const override;

 protected:
  bool Deliver(const PrtDoc& doc) override;

 private:
  std::unique_ptr<QPrinter> MakePrinter() const;
};

// Shows each ended document in the print preview of the dialog service; from
// there the user may print it.
class PreviewSurface : public PrintSurface {
 public:
  explicit PreviewSurface(const QString& title = QString());
  QString DeviceName() const override { return QStringLiteral("Vista previa"); }
  const PrtDoc& LastShown() const { return shown_; }

 protected:
  bool Deliver(const PrtDoc& doc) override;

 private:
  QString title_;
  PrtDoc shown_;
};

// A preview target that keeps one surface per page: each AddPage gives a new
// surface, and drawing on an earlier one does not reach the new page.
class PrintPreviewPages : public PrintTarget {
 public:
  PrintPreviewPages();
  PrintSurface* CurPage() override { return LastPage(); }
  PrintSurface* AddPage() override { return NewPage(); }
  RecordingSurface* LastPage() { return pages_.back().get(); }
  RecordingSurface* NewPage();
  int PageCount() const { return static_cast<int>(pages_.size()); }
  RecordingSurface* PageAt(int i) { return pages_.at(i).get(); }

 private:
  std::vector<std::unique_ptr<RecordingSurface>> pages_;
};

// The program's printer (the system's default printer unless changed).
PrintSurface& Printer();
// Installs another printer (tests: a RecordingSurface); returns the previous
// one. nullptr restores a printer on the system's default printer.
std::unique_ptr<PrintSurface> SetPrinter(std::unique_ptr<PrintSurface> printer);

// The page surface of a print target: the printer itself, or the preview's
// last page.
PrintSurface* PrtCurPage(PrintTarget& target);
// A new page of a print target: the printer after its NewPage, or the
// preview's new page; nullptr when no page could be made.
PrintSurface* PrtNewPage(PrintTarget& target);
