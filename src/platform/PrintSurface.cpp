/*
 * Records print commands as items of a PrtDoc, in twips, and hands the finished document to a
 * target that paints it with QPainter. PrintSurface keeps the current position, font, colour, page
 * count and the first error. Each drawing call goes through Add, which stamps the item with the
 * current page and fails when Usable reports the device unusable. EndDoc delivers only a document
 * with content, then resets it. RecordingSurface keeps documents and can fail after a set number
 * of steps; QtPrinterSurface prints or writes a PDF through QPrinter; PreviewSurface shows a
 * preview; Printer returns the process-wide surface.
 */
#include "PrintSurface.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cmath>

namespace {
// Unprintable border of the recording surface and of a PDF file: a quarter
// of an inch on every side, as most printers have.
constexpr double kPdfMargin = 360;
// US Letter, 8.5 by 11 inches at 1440 twips per inch.
constexpr double kLetterW = 12240, kLetterH = 15840;

QStringList SplitLines(const QString& text) {
  // Static so the pattern is compiled once; CRLF is tried first so it counts as one break.
  static const QRegularExpression br(QStringLiteral("\r\n|\n|\r"));
  return text.split(br);
}
}  // namespace

// Red sits in the low byte: PrtRgb(255, 128, 0) is 255 + 32768 = 33023.
long PrtRgb(int red, int green, int blue) { return red + 256L * green + 65536L * blue; }

QColor PrtColor(long c) {
  // Negative values print as black.
  if (c < 0) c = 0;
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont PrtQFont(const PrtFontState& f) {
  QFont q(f.name);
  // The pixel size is in twips, the unit PaintPrtDoc scales the painter to, and is at least 1.
  q.setPixelSize(std::max(1, int(std::lround(f.size * kTwipsPerPoint))));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(false);
  return q;
}

// ---------------------------------------------------------------- painting

void PaintPrtPage(QPainter& p, const PrtDoc& doc, int page) {
  for (const PrtItem& it : doc.items) {
    // Every item is scanned for every page.
    if (it.page != page) continue;
    switch (it.kind) {
      case PrtItem::Text: {
        QFont f = PrtQFont(it.font);
        p.setFont(f);
        p.setPen(PrtColor(it.color));
        QFontMetricsF fm(f);
        // Items keep the top of the text, but drawText takes the baseline, so the ascent is added.
        p.drawText(QPointF(it.x, it.y + fm.ascent()), it.text);
        break;
      }
      case PrtItem::Line:
      case PrtItem::Box: {
        // A transparent, unfilled shape draws nothing.
        if (it.drawStyle == PrtDrawStyle::Transparent && !it.filled) break;
        QPen pen(PrtColor(it.color));
        // Each unit of drawWidth is 4 twips of pen width.
        pen.setWidthF(4.0 * it.drawWidth);
        switch (it.drawStyle) {
          case PrtDrawStyle::Dash: pen.setStyle(Qt::DashLine); break;
          case PrtDrawStyle::Dot: pen.setStyle(Qt::DotLine); break;
          case PrtDrawStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
          case PrtDrawStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
          default: pen.setStyle(Qt::SolidLine); break;
        }
        p.setPen(pen);
        if (it.kind == PrtItem::Line) {
          p.drawLine(QPointF(it.x, it.y), QPointF(it.x2, it.y2));
        } else {
          QRectF r = QRectF(QPointF(it.x, it.y), QPointF(it.x2, it.y2)).normalized();
          // A filled box gets its colour as the fill, with no outline drawn.
          if (it.filled) p.fillRect(r, PrtColor(it.color));
          else p.drawRect(r);
        }
        break;
      }
      case PrtItem::Picture: {
        QRectF r = QRectF(QPointF(it.x, it.y), QPointF(it.x2, it.y2)).normalized();
        auto old = p.compositionMode();
        // Multiply blending is used only where the paint engine supports it; otherwise the image
        // is drawn over, and the old mode is restored either way.
        if (it.andMode && p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::BlendModes))
          p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(r, it.image);
        p.setCompositionMode(old);
        break;
      }
    }
  }
}

bool PaintPrtDoc(QPrinter& printer, const PrtDoc& doc) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  // Twips, with the origin at the printable area's top left corner.
  const double sx = printer.resolution() / kTwipsPerInch;
  for (int page = 1; page <= doc.pages; ++page) {
    // A failing newPage ends the painter and fails the whole document.
    if (page > 1 && !printer.newPage()) {
      p.end();
      return false;
    }
    // save and restore keep the scale from compounding page after page.
    p.save();
    p.scale(sx, sx);
    PaintPrtPage(p, doc, page);
    p.restore();
  }
  return p.end();
}

// ---------------------------------------------------------------- surface

PrintSurface::PrintSurface() { ResetDoc(); }
PrintSurface::~PrintSurface() = default;

void PrintSurface::SetError(int number, const QString& description) {
  if (errNumber_ != 0) return;  // keep the first failure
  errNumber_ = number;
  errDescription_ = description;
}

void PrintSurface::SetPageGeometry(double width, double height, double printWidth, double printHeight) {
  paperW_ = width;
  paperH_ = height;
  printW_ = printWidth;
  printH_ = printHeight;
  // Once content is recorded, the new geometry reaches only the next document, when ResetDoc
  // copies it.
  if (!doc_.hasContent) ResetDoc();
}

void PrintSurface::ResetDoc() {
  doc_ = PrtDoc();
  doc_.width = paperW_;
  doc_.height = paperH_;
  doc_.printWidth = printW_;
  doc_.printHeight = printH_;
  x_ = 0;
  y_ = 0;
}

bool PrintSurface::ApplySetup(const PrinterSetup& setup) {
  // The orientation cannot change inside a document with content; other settings can.
  if (doc_.hasContent && setup.orientation != setup_.orientation) return false;
  const bool turn = setup.orientation != setup_.orientation;
  setup_ = setup;
  // A turn swaps the width and height of both the paper and the printable area.
  if (turn) SetPageGeometry(paperH_, paperW_, printH_, printW_);
  return true;
}

bool PrintSurface::SetOrientation(int orientation) {
  if (orientation != PrtOrient::Portrait && orientation != PrtOrient::Landscape) {
    SetError(380, QStringLiteral("Valor de propiedad no válido"));
    return false;
  }
  if (orientation == setup_.orientation) return true;
  PrinterSetup s = setup_;
  s.orientation = orientation;
  return ApplySetup(s);
}

void PrintSurface::SetFontName(const QString& name) {
  // Blank names are ignored, keeping the current font.
  if (!name.trimmed().isEmpty()) font_.name = name;
}

void PrintSurface::SetFontSize(double size) {
  if (size <= 0) {
    SetError(380, QStringLiteral("Valor de propiedad no válido"));
    return;
  }
  font_.size = size;
}

double PrintSurface::TextWidth(const QString& text) const {
  QFontMetricsF fm(PrtQFont(font_));
  double w = 0;
  // The widest line counts.
  for (const QString& line : SplitLines(text)) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

double PrintSurface::TextHeight(const QString& text) const {
  QFontMetricsF fm(PrtQFont(font_));
  // An empty text still measures one line.
  int lines = text.isEmpty() ? 1 : int(SplitLines(text).size());
  return std::round(fm.lineSpacing()) * lines;
}

bool PrintSurface::Add(PrtItem item) {
  if (!Usable()) {
    SetError(kErrPrinter, QStringLiteral("Error de impresora"));
    return false;
  }
  // Items go to the current page, which NewPage advances.
  item.page = doc_.pages;
  doc_.items.push_back(std::move(item));
  doc_.hasContent = true;
  return true;
}

bool PrintSurface::Print(const QString& text, bool lineEnd) {
  const QStringList lines = SplitLines(text);
  const double lh = TextHeight();
  bool ok = true;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (!line.isEmpty()) {
      PrtItem it;
      it.kind = PrtItem::Text;
      it.x = x_;
      it.y = y_;
      it.text = line;
      it.font = font_;
      it.color = foreColor_;
      ok = Add(it) && ok;
    } else if (!Usable()) {
      SetError(kErrPrinter, QStringLiteral("Error de impresora"));
      ok = false;
    } else {
      doc_.hasContent = true;
    }
    const bool last = i == lines.size() - 1;
    // Each line break, and a final lineEnd, moves to the left of the next line; otherwise the
    // position stays after the text, so Print("ab\ncd", false) leaves x at the width of "cd", one
    // line lower.
    if (!last || lineEnd) {
      x_ = 0;
      y_ += lh;
    } else {
      x_ += TextWidth(line);
    }
  }
  return ok;
}

void PrintSurface::PrintTab(int column) {
  if (column < 1) column = 1;
  QFontMetricsF fm(PrtQFont(font_));
  // Columns count from 1 in average character widths: with a width of 100 twips, column 11 is at
  // 1000.
  const double target = (column - 1) * fm.averageCharWidth();
  // Already past the column, by more than half a twip, moves to the next line first.
  if (x_ > target + 0.5) {
    x_ = 0;
    y_ += TextHeight();
  }
  x_ = target;
}

bool PrintSurface::AddShape(int kind, double x1, double y1, double x2, double y2, long color, bool filled) {
  PrtItem it;
  it.kind = PrtItem::Kind(kind);
  it.x = x1;
  it.y = y1;
  it.x2 = x2;
  it.y2 = y2;
  // A negative colour means the current fore colour.
  it.color = color < 0 ? foreColor_ : color;
  it.drawStyle = drawStyle_;
  it.drawWidth = drawWidth_;
  it.filled = filled;
  // The position moves to the shape's second point.
  x_ = x2;
  y_ = y2;
  return Add(it);
}

bool PrintSurface::Line(double x1, double y1, double x2, double y2, long color) {
  return AddShape(PrtItem::Line, x1, y1, x2, y2, color, false);
}

bool PrintSurface::Box(double x1, double y1, double x2, double y2, long color, bool filled) {
  return AddShape(PrtItem::Box, x1, y1, x2, y2, color, filled);
}

bool PrintSurface::PaintPicture(const QImage& image, double x, double y, double w, double h, bool andMode) {
  if (image.isNull()) {
    SetError(481, QStringLiteral("Imagen no válida"));
    return false;
  }
  // A negative size takes the image's own at 15 twips per pixel: 200 pixels wide gives 3000 twips.
  if (w < 0) w = image.width() * 15.0;
  if (h < 0) h = image.height() * 15.0;
  PrtItem it;
  it.kind = PrtItem::Picture;
  it.x = x;
  it.y = y;
  it.x2 = x + w;
  it.y2 = y + h;
  it.image = image;
  it.andMode = andMode;
  return Add(it);
}

bool PrintSurface::NewPage() {
  if (!Usable()) {
    SetError(kErrPrinter, QStringLiteral("Error de impresora"));
    return false;
  }
  doc_.pages++;
  doc_.hasContent = true;
  x_ = 0;
  y_ = 0;
  return true;
}

bool PrintSurface::EndDoc() {
  bool ok = true;
  // A document with no content is dropped without delivery and counts as success.
  if (doc_.hasContent) ok = Deliver(doc_);
  ResetDoc();
  return ok;
}

void PrintSurface::KillDoc() { ResetDoc(); }

// ---------------------------------------------------------------- recording

RecordingSurface::RecordingSurface() {
  SetPageGeometry(kLetterW, kLetterH, kLetterW - 2 * kPdfMargin, kLetterH - 2 * kPdfMargin);
  setup_.printerName = deviceName_;
}

bool RecordingSurface::ApplySetup(const PrinterSetup& setup) {
  if (!PrintSurface::ApplySetup(setup)) return false;
  // An empty name keeps the current device name.
  if (!setup.printerName.isEmpty()) deviceName_ = setup.printerName;
  return true;
}

bool RecordingSurface::Usable() {
  // A negative failFrom_ never fails; otherwise each check counts a step, so with failFrom_ 2 the
  // first two calls pass and the third fails.
  if (failFrom_ < 0) return true;
  return steps_++ < failFrom_;
}

bool RecordingSurface::Deliver(const PrtDoc& doc) {
  // Delivery also fails once the count has reached failFrom_, without counting a step.
  if (failFrom_ >= 0 && steps_ >= failFrom_) {
    SetError(kErrPrinter, QStringLiteral("Error de impresora"));
    return false;
  }
  docs_.push_back(doc);
  return true;
}

std::vector<const PrtItem*> RecordingSurface::Texts(const PrtDoc& doc, int page) {
  std::vector<const PrtItem*> out;
  for (const PrtItem& it : doc.items)
    if (it.kind == PrtItem::Text && (page == 0 || it.page == page)) out.push_back(&it);
  return out;
}

const PrtItem* RecordingSurface::FindText(const PrtDoc& doc, const QString& text, int page) {
  for (const PrtItem& it : doc.items)
    if (it.kind == PrtItem::Text && it.text == text && (page == 0 || it.page == page)) return &it;
  return nullptr;
}

// ---------------------------------------------------------------- QPrinter

QtPrinterSurface::QtPrinterSurface(const PrinterSetup& setup) {
  setup_.orientation = 0;  // so ApplySetup takes the geometry
  ApplySetup(setup);
}

std::unique_ptr<QPrinter> QtPrinterSurface::MakePrinter() const {
  auto pr = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!setup_.outputFile.isEmpty()) {
    pr->setOutputFormat(QPrinter::PdfFormat);
    pr->setOutputFileName(setup_.outputFile);
    pr->setPageSize(QPageSize(QPageSize::Letter));
    // kPdfMargin twips converted to inches gives a quarter inch on each side, the same printable
    // area the recording and preview surfaces use.
    pr->setPageMargins(QMarginsF(kPdfMargin, kPdfMargin, kPdfMargin, kPdfMargin) / kTwipsPerInch,
                       QPageLayout::Inch);
  } else if (!setup_.printerName.isEmpty()) {
    pr->setPrinterName(setup_.printerName);
  }
  pr->setPageOrientation(setup_.orientation == PrtOrient::Landscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
  // At least one copy.
  pr->setCopyCount(std::max(1, setup_.copies));
  pr->setDocName(QStringLiteral("ZdRemu"));
  return pr;
}

bool QtPrinterSurface::ApplySetup(const PrinterSetup& setup) {
  // Same rule as the base class; this version does not call it and reads the geometry from a
  // printer built with the new setup.
  if (Doc().hasContent && setup.orientation != setup_.orientation) return false;
  setup_ = setup;
  // Any value other than Landscape is taken as Portrait.
  if (setup_.orientation != PrtOrient::Landscape) setup_.orientation = PrtOrient::Portrait;
  auto pr = MakePrinter();
  const QPageLayout lay = pr->pageLayout();
  const QRectF full = lay.fullRect(QPageLayout::Inch);
  const QRectF paint = lay.paintRect(QPageLayout::Inch);
  SetPageGeometry(full.width() * kTwipsPerInch, full.height() * kTwipsPerInch,
                  paint.width() * kTwipsPerInch, paint.height() * kTwipsPerInch);
  return true;
}

QString QtPrinterSurface::DeviceName() const {
  if (!setup_.outputFile.isEmpty()) return QStringLiteral("PDF");
  if (!setup_.printerName.isEmpty()) return setup_.printerName;
  return QPrinterInfo::defaultPrinterName();
}

bool QtPrinterSurface::Deliver(const PrtDoc& doc) {
  // With no output file and no printer name, default included, there is nothing to print on.
  if (setup_.outputFile.isEmpty() && DeviceName().isEmpty()) {
    SetError(kErrNoPrinter, QStringLiteral("No hay ninguna impresora instalada"));
    return false;
  }
  auto pr = MakePrinter();
  if (!PaintPrtDoc(*pr, doc)) {
    if (!setup_.outputFile.isEmpty())
      SetError(kErrPrinter, QStringLiteral("No se pudo escribir el archivo ") + setup_.outputFile);
    else
      SetError(kErrPrinter, QStringLiteral("Error de impresora: ") + DeviceName());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- preview

PreviewSurface::PreviewSurface(const QString& title) : title_(title) {
  SetPageGeometry(kLetterW, kLetterH, kLetterW - 2 * kPdfMargin, kLetterH - 2 * kPdfMargin);
}

bool PreviewSurface::Deliver(const PrtDoc& doc) {
  // The callback paints shown_, a copy, not doc_, which EndDoc resets right after Deliver returns.
  shown_ = doc;
  Dialogs().printPreview(title_, [this](QPrinter* pr) {
    // The orientation follows the recorded paper: wider than tall is landscape.
    pr->setPageOrientation(shown_.width > shown_.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    PaintPrtDoc(*pr, shown_);
  });
  return true;
}

// Starts with one page ready.
PrintPreviewPages::PrintPreviewPages() { NewPage(); }

RecordingSurface* PrintPreviewPages::NewPage() {
  pages_.push_back(std::make_unique<RecordingSurface>());
  return pages_.back().get();
}

// ---------------------------------------------------------------- globals

namespace {
std::unique_ptr<PrintSurface>& currentPrinter() {
  static std::unique_ptr<PrintSurface> p;
  // The default surface is created on first use.
  if (!p) p = std::make_unique<QtPrinterSurface>();
  return p;
}
}  // namespace

PrintSurface& Printer() { return *currentPrinter(); }

std::unique_ptr<PrintSurface> SetPrinter(std::unique_ptr<PrintSurface> printer) {
  auto old = std::move(currentPrinter());
  // A null argument installs a fresh default; the previous surface is returned so the caller can
  // put it back.
  currentPrinter() = printer ? std::move(printer) : std::make_unique<QtPrinterSurface>();
  return old;
}

PrintSurface* PrtCurPage(PrintTarget& target) { return target.CurPage(); }
PrintSurface* PrtNewPage(PrintTarget& target) { return target.AddPage(); }
