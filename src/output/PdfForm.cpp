/*
 * Draws a form's controls onto one libharu PDF page and can write the result as a file. FormToPdf
 * creates the document, loads the four Liberation Sans faces and adds one page. It picks a scale
 * so that the form's width plus the left margin spans the page width, then runs the Walker over
 * every control once per pass. Walker::control turns each control's twip geometry into page
 * points, measured up from the page bottom. It draws text, borders, check marks, JPEG pictures and
 * lines, and passes flex grids to GridToPdf, whose returned bottom shifts the controls tagged "1"
 * that are drawn after it. The Walker records the first failure and it is reported once after all
 * passes; only with no failure and save set is the document serialised to memory and handed to
 * GrabaArchivo.
 */
#include "ArchivoNuevo.h"
#include "PdfForm.h"

#include <FreeImage.h>
#include <hpdf.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "DialogService.h"
#include "Encodings.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FormCtls.h"
#include "Ini.h"
#include "KovEnv.h"
#include "LineCtl.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"

namespace {

// Set by SetPdfFontDir; when empty, FontPath searches the two system folders instead.
QString gFontDir;
// The order matches the faces array in FormToPdf: regular, bold, italic, bold italic. If any one
// face is missing, no PDF is made.
const char* const kFontFiles[4] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                   "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
const QString kMakerWeb = QStringLiteral(" - www.quorvel.cl");
// The one grey used by both stroke paths: text box borders here and non-heading grid lines in
// PdfStrokeLine.
constexpr float kGrey = 152.0f / 255.0f;
// Twips divided by 15 give pixels, which are then multiplied by the scale to give page points;
// e.g. a 9000-twip form is 600 units wide before scaling.
constexpr double kTpp = 15.0;  // screen twips per pixel, both directions

// A silent error handler: failures are detected through null returns and statuses instead, then
// cleared with HPDF_ResetError.
void HpdfIgnore(HPDF_STATUS, HPDF_STATUS, void*) {}

// These casts turn the void* handles kept in PdfPageCtx back into libharu types. A turns text into
// the Windows-1252 bytes that the WinAnsiEncoding faces expect.
HPDF_Page Pg(const PdfPageCtx& c) { return static_cast<HPDF_Page>(c.page); }
HPDF_Font Fnt(void* f) { return static_cast<HPDF_Font>(f); }
QByteArray A(const QString& s) { return ToAnsiBytes(s); }

// Returns the first existing path of file, looking in the configured folder or else in the two
// system folders in that order; an empty string when none has it.
QString FontPath(const char* file) {
  QStringList dirs;
  if (!gFontDir.isEmpty())
    dirs << gFontDir;
  else
    dirs << QStringLiteral("/usr/share/fonts/truetype/liberation2") << QStringLiteral("/usr/share/fonts/truetype/liberation");
  for (const QString& d : dirs) {
    const QString p = d + u'/' + QString::fromLatin1(file);
    if (QFileInfo::exists(p)) return p;
  }
  return QString();
}

// Loads one face; nullptr when the file is missing or unreadable.
HPDF_Font LoadFace(HPDF_Doc doc, const char* file) {
  const QString p = FontPath(file);
  if (p.isEmpty()) return nullptr;
  // The last argument embeds the font file in the PDF, so readers need not have the font
  // installed.
  const char* name = HPDF_LoadTTFontFromFile(doc, QFile::encodeName(p).constData(), HPDF_TRUE);
  if (!name) {
    // Clears the error that the failed load recorded on the document before giving up on this
    // face.
    HPDF_ResetError(doc);
    return nullptr;
  }
  // WinAnsiEncoding matches the Windows-1252 bytes that A produces.
  HPDF_Font f = HPDF_GetFont(doc, name, "WinAnsiEncoding");
  if (!f) HPDF_ResetError(doc);
  return f;
}

// Width in points of t in the page's current font and size, so a font must already be set on the
// page.
float TextW(const PdfPageCtx& c, const QString& t) { return HPDF_Page_TextWidth(Pg(c), A(t).constData()); }

// A picture as a temporary JPEG through FreeImage, transparency on white.
bool SaveJpeg(const QImage& src, const QString& path) {
  // Painting onto a white canvas flattens any transparency, since JPEG has no alpha channel.
  QImage img(src.size(), QImage::Format_BGR888);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.drawImage(0, 0, src);
  }
  // The final TRUE tells FreeImage that the rows run top-down, as they do in a QImage.
  FIBITMAP* bmp = FreeImage_ConvertFromRawBits(img.bits(), img.width(), img.height(), int(img.bytesPerLine()), 24,
                                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
  if (!bmp) return false;
  const BOOL ok = FreeImage_Save(FIF_JPEG, bmp, QFile::encodeName(path).constData(), JPEG_DEFAULT);
  // The bitmap is freed whether or not the save succeeded.
  FreeImage_Unload(bmp);
  return ok == TRUE;
}

// State for one document: the context, the scale and margins in points, the vertical shift left by
// the last grid drawn, and the first failure.
struct Walker {
  PdfPageCtx ctx;
  QWidget* form = nullptr;
  float scale = 1;
  double topPts = 0, leftPts = 0;
  // Twips added to the top of controls tagged "1", taken from the last grid drawn; 0 until a grid
  // is drawn.
  long gridShift = 0;
  int gridRowLimit = -1;
  QString failStep;  // the first step that failed, told to the user
  // 0 until fail is called; after that it keeps the first non-zero code.
  int failCode = 0;

  // Keeps only the first failure, so the message names the earliest step even when later pictures
  // also fail.
  void fail(int code, const QString& step) {
    if (failCode == 0) {
      failCode = code;
      failStep = step;
    }
  }

  void control(QWidget* c, int pass) {
    const QString tag = CtlTag(c);
    const QChar t = tag.isEmpty() ? QChar() : tag[0];
    // A tag starting with "h" or "-" excludes the control from every pass.
    if (t == u'h' || t == u'-') return;
    const int tagNum = t.isDigit() ? t.digitValue() : 0;
    // With pass -1 every control gets through here; otherwise the tag's leading digit (0 when
    // there is none) must equal the pass. Example: tag "1a" is drawn only in pass 1 or pass -1.
    if (pass != -1 && tagNum != pass) return;
    const QString type = CtlTypeLower(c);
    // A hidden control is still drawn when it is a grid, when it is tagged "1" in pass 1, or when
    // it is tagged "0" in pass 0 or below.
    const bool draw = type == QLatin1String("msflexgrid") || CtlVisible(c) || (t == u'1' && pass == 1) ||
                      (t == u'0' && pass <= 0);
    if (!draw) return;

    QString text;
    // kind 1 selects text-box insets and kind 2 the insets of combo, check and option controls.
    // align 2 centres, 1 right-aligns, and any other value is left-aligned.
    int kind = 0, align = 0;
    bool border = false;
    double extraLeft = 0, extraTop = 0;
    const bool isCheck = type == QLatin1String("checkbox") || type == QLatin1String("optionbutton");
    if (type == QLatin1String("label")) {
      text = CtlCaptionText(c);
      align = CtlAlignmentOf(c);
    } else if (type == QLatin1String("frame")) {
      text = CtlCaptionText(c);
      border = CtlBorderStyle(c) != 0;
      // Frame captions are moved 60 twips right and 30 twips down from the frame's corner.
      extraLeft = 60;
      extraTop = 30;
    } else if (type == QLatin1String("textbox")) {
      text = CtlCaptionText(c);
      kind = 1;
      align = CtlAlignmentOf(c);
      border = CtlBorderStyle(c) != 0;
    } else if (type == QLatin1String("combobox")) {
      // A combo box shows its text only when an item is selected.
      if (CtlListIndex(c) >= 0) text = CtlCaptionText(c);
      kind = 2;
    } else if (isCheck) {
      text = CtlCaptionText(c);
      kind = 2;
    } else if (type != QLatin1String("picturebox") && type != QLatin1String("graph") &&
               type != QLatin1String("line") && type != QLatin1String("msflexgrid")) {
      // Controls of any type not listed above are not drawn.
      return;
    }

    long offL = 0, offT = 0;
    // Offsets of the control's containers relative to the form; a control whose offsets cannot be
    // found is skipped.
    if (!CtlContainerOffsets(c, form, true, form->isVisible(), offL, offT)) return;
    // Only controls tagged "1" move by the height the grid takes up.
    const double shiftT = t == u'1' ? gridShift : 0;
    HPDF_Page page = Pg(ctx);

    if (type == QLatin1String("line")) {
      auto* ln = qobject_cast<Line*>(c);
      if (!ln) return;
      // PDF y grows upward, so each y is the page height minus the top margin minus the scaled
      // position.
      const double base = ctx.pageHeight - topPts;
      PdfStrokeLine(ctx, float(leftPts + scale * (ln->X1() + offL) / kTpp),
                    float(base - scale * (ln->Y1() + offT + shiftT) / kTpp),
                    float(leftPts + scale * (ln->X2() + offL) / kTpp),
                    float(base - scale * (ln->Y2() + offT + shiftT) / kTpp), 0,
                    float(scale * ln->BorderWidth() / kTpp));
      return;
    }

    // Example: CtlLeft 1500 twips, no container offset, scale 0.99 and leftPts 0 give lx = 0.99 ×
    // 1500 / 15 = 99 points.
    const float lx = float(scale * (CtlLeft(c) + offL) / kTpp + leftPts);
    const float rx = float(lx + scale * CtlWidth(c) / kTpp);
    const float ty = float((ctx.pageHeight - topPts) - scale * (CtlTop(c) + offT + shiftT) / kTpp);
    const float by = float(ty - scale * CtlHeight(c) / kTpp);
    const QFont qf = c->font();
    // A font with no point size falls back to 8.
    const float fsize = float(qf.pointSizeF() > 0 ? qf.pointSizeF() : 8);

    if (!text.trimmed().isEmpty()) {
      PdfFillFromVbColor(ctx, CtlForeColorOf(c));
      HPDF_Page_SetFontAndSize(page, Fnt(qf.bold() ? ctx.boldFont : ctx.font), fsize);
      double lb = 0, rb = 0, tb = 0;
      // Insets in twips: text boxes take 12 on each side and 1 on top; kind 2 takes half a space's
      // width on the left and half of the height beyond 12 on top.
      if (kind == 1) {
        lb = 12;
        rb = 12;
        tb = 1;
      } else if (kind == 2) {
        lb = std::nearbyint(TextW(ctx, QStringLiteral(" ")) / 2);
        tb = std::nearbyint((CtlHeight(c) - 12) / 2.0);
      }
      // Unless the box sits on the right, the caption is pushed right by the width of "[X]x" to
      // leave room for the mark.
      if (isCheck && CtlBoxAlignment(c) != 1) extraLeft = std::nearbyint(TextW(ctx, QStringLiteral("[X]x")));
      double li = (lb + extraLeft) / kTpp * scale;
      double ri = rb / kTpp * scale;
      double ti = (tb + extraTop) / kTpp;
      // Bordered text boxes double their insets so the text clears the border.
      if (kind == 1 && border) {
        li *= 2;
        ri *= 2;
        ti *= 2;
      }
      // Vertically, combo boxes, check boxes and option buttons centre their
      // text: their inset moves it down; the other kinds lift it by theirs.
      const float top = float(kind == 2 ? ty - ti : ty + ti);
      const QByteArray bytes = A(text);
      HPDF_Page_BeginText(page);
      // Centred and right-aligned text use the whole control rectangle. Left-aligned text starts
      // at the adjusted top and gets at least one font size of height below it.
      if (align == 2)
        HPDF_Page_TextRect(page, float(lx + li), ty, float(rx - ri), by, bytes.constData(), HPDF_TALIGN_CENTER, nullptr);
      else if (align == 1)
        HPDF_Page_TextRect(page, float(lx + li), ty, float(rx - ri), by, bytes.constData(), HPDF_TALIGN_RIGHT, nullptr);
      else
        HPDF_Page_TextRect(page, float(lx + li), top, float(rx - ri), std::min(by, top - fsize), bytes.constData(),
                           HPDF_TALIGN_LEFT, nullptr);
      HPDF_Page_EndText(page);
      // Clears any error from TextRect, such as text that does not fit, so drawing goes on.
      HPDF_ResetError(static_cast<HPDF_Doc>(ctx.doc));
    }

    if (type == QLatin1String("textbox") && border) {
      // The line width and stroke colour are restored afterwards; the rectangle is one point
      // larger than the control in each direction.
      const float keep = HPDF_Page_GetLineWidth(page);
      HPDF_Page_SetLineWidth(page, 0.1f);
      HPDF_Page_SetRGBStroke(page, kGrey, kGrey, kGrey);
      HPDF_Page_Rectangle(page, lx, by, rx - lx + 1, std::fabs(ty - by) + 1);
      HPDF_Page_Stroke(page);
      HPDF_Page_SetRGBStroke(page, 0, 0, 0);
      HPDF_Page_SetLineWidth(page, keep);
    } else if (type == QLatin1String("frame")) {
      if (border) {
        if (!text.isEmpty()) {
          // The gap left in the top edge for the caption starts 50 twips in and is the caption's
          // width plus 100 scaled twips.
          const float g = float(std::nearbyint(scale * 100 / kTpp + TextW(ctx, text)));
          PdfStrokeLine(ctx, lx, ty, float(lx + scale * 50 / kTpp), ty, 1, 0.1f);
          PdfStrokeLine(ctx, lx + g, ty, rx, ty, 1, 0.1f);
        } else {
          PdfStrokeLine(ctx, lx, ty, rx, ty, 1, 0.1f);
        }
        PdfStrokeLine(ctx, lx, by, rx, by, 1, 0.1f);
        PdfStrokeLine(ctx, lx, ty, lx, by, 1, 0.1f);
        PdfStrokeLine(ctx, rx, ty, rx, by, 1, 0.1f);
      }
    } else if (isCheck) {
      // A set value shows "[x]" and a clear one "[  ]"; the font is set here when there was no
      // caption to set it.
      const QString mark = CtlValueOf(c) != 0 ? QStringLiteral("[x]") : QStringLiteral("[  ]");
      if (text.trimmed().isEmpty())
        HPDF_Page_SetFontAndSize(page, Fnt(qf.bold() ? ctx.boldFont : ctx.font), fsize);
      const double w = std::nearbyint(TextW(ctx, mark));
      // With box alignment 1, the mark ends at the control's right edge; otherwise it ends at the
      // control's left edge, outside the control.
      const double x = CtlBoxAlignment(c) == 1 ? leftPts + scale * ((CtlLeft(c) + offL + CtlWidth(c)) / kTpp - w)
                                               : leftPts + scale * ((CtlLeft(c) + offL) / kTpp - w);
      // Level with the caption: on the baseline of its first line.
      const double ti = std::nearbyint((CtlHeight(c) - 12) / 2.0) / kTpp;
      HPDF_Font cur = HPDF_Page_GetCurrentFont(page);
      const float size = HPDF_Page_GetCurrentFontSize(page);
      // Font ascent is given in units per 1000 of the size; 0.9 of the size is used when no font
      // is current.
      const float ascent = cur ? float(HPDF_Font_GetAscent(cur)) * size / 1000.0f : size * 0.9f;
      const float y = float(ty - ti - ascent);
      HPDF_Page_BeginText(page);
      HPDF_Page_MoveTextPos(page, float(x), y);
      HPDF_Page_ShowText(page, A(mark).constData());
      HPDF_Page_EndText(page);
    } else if (type == QLatin1String("picturebox") || type == QLatin1String("graph")) {
      auto* pb = qobject_cast<PictureBox*>(c);
      if (!pb || !pb->HasPicture()) return;
      // A name of its own, made atomically: two programs (or test runs)
      // sharing the temporary folder must never write one file.
      QTemporaryFile tmpFile(QDir(KovEnv.TempDir).filePath(QStringLiteral("~im_XXXXXX.jpg")));
      const bool made = tmpFile.open();
      const QString tmp = tmpFile.fileName();
      tmpFile.close();
      if (!made || !SaveJpeg(pb->Picture().toImage(), tmp)) {
        QFile::remove(tmp);
        fail(PdfResult::Picture, QStringLiteral("No se pudo convertir a JPEG la imagen \"") + c->objectName() +
                                     QStringLiteral("\"."));
        return;
      }
      HPDF_Image img = HPDF_LoadJpegImageFromFile(static_cast<HPDF_Doc>(ctx.doc), QFile::encodeName(tmp).constData());
      // The temporary file is removed whether the load succeeded or not.
      QFile::remove(tmp);
      if (!img) {
        HPDF_ResetError(static_cast<HPDF_Doc>(ctx.doc));
        fail(PdfResult::Picture, QStringLiteral("No se pudo cargar en el PDF la imagen \"") + c->objectName() +
                                     QStringLiteral("\"."));
        return;
      }
      HPDF_Page_DrawImage(page, img, lx, by, rx - lx + 1, std::fabs(ty - by) + 1);
    } else if (type == QLatin1String("msflexgrid")) {
      auto* g = qobject_cast<FlexGrid*>(c);
      if (!g) return;
      // The bottom of the last cell drawn, in points; 0 when nothing was drawn.
      const int32_t r = GridToPdf(ctx, g, int(topPts), int(leftPts), scale, scale, gridRowLimit);
      // How far the grid's last row reaches below its control, in twips of the form.
      const double ctlTop = (ctx.pageHeight - topPts) - scale * (CtlTop(c) + offT) / kTpp;
      // Example: control top at 700 points, scale 1, r = 400 and control height 3000 twips give
      // (700 − 400) × 15 − 3000 = 1500 twips of shift. With no cells drawn the shift is 0.
      gridShift = r > 0 ? long(std::nearbyint((ctlTop - r) / scale * kTpp - CtlHeight(c))) : 0;
    }
  }
};

}  // namespace

// Takes effect from the next FormToPdf; an empty dir brings back the system folder search.
void SetPdfFontDir(const QString& dir) { gFontDir = dir; }

// Reads the separator and key from the configuration on each call. An empty separator, or a key
// that is not a number, falls back to the default.
QString PdfOwnerPassword(const QString& product, const QString& computer, long dayNumber) {
  QString sep = ReadIniKey(gCfgFile, QStringLiteral("PDF"), QStringLiteral("PswSep"), QStringLiteral("|"));
  if (sep.isEmpty()) sep = QStringLiteral("|");
  bool ok = false;
  int32_t key = ReadIniKey(gCfgFile, QStringLiteral("PDF"), QStringLiteral("PswKey"), QStringLiteral("40719")).toInt(&ok);
  if (!ok) key = 40719;
  const QString joined = product + sep + computer + sep + QString::number(dayNumber);
  // Example: product P, computer C, day 100 and separator "|" give "P|C|100|" followed by the
  // digest of "P|C|100".
  return joined + sep + QString::number(CalcHashLog(joined, key));
}

int PdfStrokeLine(PdfPageCtx& ctx, float x1, float y1, float x2, float y2, int grey, float lineWidth) {
  HPDF_Page page = Pg(ctx);
  // Saves the stroke colour and width, draws, then restores both; the return value is libharu's
  // status from restoring the width.
  const HPDF_RGBColor keepColor = HPDF_Page_GetRGBStroke(page);
  const float keepWidth = HPDF_Page_GetLineWidth(page);
  HPDF_Page_SetLineWidth(page, lineWidth);
  if (grey)
    HPDF_Page_SetRGBStroke(page, kGrey, kGrey, kGrey);
  else
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
  HPDF_Page_MoveTo(page, x1, y1);
  HPDF_Page_LineTo(page, x2, y2);
  HPDF_Page_Stroke(page);
  HPDF_Page_SetRGBStroke(page, keepColor.r, keepColor.g, keepColor.b);
  return int(HPDF_Page_SetLineWidth(page, keepWidth));
}

int PdfFillFromVbColor(PdfPageCtx& ctx, long color) {
  long c = color;
  // Negative values, or values with the high bit set, are system colours and are resolved through
  // the palette. The low three bytes hold red, green and blue, starting from the low end; e.g.
  // 0x0000FF is pure red.
  if (c < 0 || (c & 0x80000000L)) c = VbColorOf(VbColor(c & 0xFFFFFFFFL));
  const float r = float(c & 0xFF) / 255.0f, g = float((c >> 8) & 0xFF) / 255.0f, b = float((c >> 16) & 0xFF) / 255.0f;
  return int(HPDF_Page_SetRGBFill(Pg(ctx), r, g, b));
}

int32_t GridToPdf(PdfPageCtx& ctx, FlexGrid* grid, int topOffset, int leftOffset, float hScale, float vScale,
                  int gridRowLimit) {
  // No grid returns 0, the same result as nothing drawn.
  if (!grid) return 0;
  HPDF_Page page = Pg(ctx);
  long offL = 0, offT = 0;
  // Offsets are taken relative to the grid's top-level window.
  CtlContainerOffsets(grid, grid->window(), false, false, offL, offT);
  const long gridLeft = long(std::nearbyint((CtlLeft(grid) + offL) / kTpp));
  const long gridTop = long(std::nearbyint((CtlTop(grid) + offT) / kTpp));
  const int gridW = CtlWidth(grid), gridH = CtlHeight(grid);
  const int firstRowPos = grid->RowPos(0);
  const int32_t gridTopY = int32_t(std::nearbyint(ctx.pageHeight - vScale * (topOffset + gridTop)));
  float lastBottom = 0;
  HPDF_Page_SetRGBStroke(page, 0, 0, 0);

  const int rows = grid->Rows(), cols = grid->Cols();
  const int fixedRows = grid->FixedRows(), fixedCols = grid->FixedCols();
  for (int row = 0; row < rows; ++row) {
    // Rows of height 0 are skipped. The loop stops after gridRowLimit, or, when the limit is
    // negative, at the first row whose bottom passes the control's height.
    if (grid->RowHeight(row) == 0) continue;
    if (gridRowLimit >= 0 ? row > gridRowLimit
                          : grid->RowPos(row) - firstRowPos + grid->RowHeight(row) > gridH)
      break;
    // After the fixed rows, the loop jumps to the grid's top visible row, so rows scrolled out of
    // view are not drawn.
    if (fixedRows != 0 && row == fixedRows) row = grid->TopRow();
    GridSetCellKeepView(grid, row, -1);
    for (int col = 0; col < cols; ++col) {
      if (grid->ColWidth(col) == 0) continue;
      if (grid->ColPos(col) + grid->ColWidth(col) > gridW) break;
      // The same jump for columns: after the fixed columns, drawing continues at the left visible
      // column.
      if (fixedCols != 0 && col == fixedCols) col = grid->LeftCol();
      QString text = grid->TextMatrix(row, col);
      if (text.trimmed().isEmpty()) continue;
      // CellFontBold and CellFontItalic read the current cell, so that cell is made current first.
      GridSetCellKeepView(grid, row, col);
      // A space on each side keeps the text off the cell lines.
      text = QStringLiteral(" ") + text + QStringLiteral(" ");
      const bool b = grid->CellFontBold(), i = grid->CellFontItalic();
      void* f = b && i ? ctx.boldObliqueFont : b ? ctx.boldFont : i ? ctx.obliqueFont : ctx.font;
      const double size = grid->font().pointSizeF() > 0 ? grid->font().pointSizeF() : 8;
      HPDF_Page_SetFontAndSize(page, Fnt(f), float(0.96 * size));
      const int align = row < fixedRows ? grid->FixedAlignment(col) : grid->ColAlignment(col);
      // The usable width is the column width less 10 twips.
      const int16_t w = int16_t(grid->ColWidth(col) - 10);
      const float lx = float(leftOffset + hScale * (grid->ColPos(col) / kTpp + gridLeft));
      const float ty = float(ctx.pageHeight -
                             vScale * ((grid->RowPos(row) - firstRowPos) / kTpp + 5 + topOffset + gridTop));
      const float rx = float(lx + hScale * w / kTpp);
      const float by = float(ty - vScale * grid->RowHeight(row) / kTpp);
      const QByteArray bytes = A(text);
      HPDF_TextAlignment ta = HPDF_TALIGN_LEFT;
      // Text wider than the cell is justified. Otherwise alignment 4 centres it, 7 right-aligns
      // it, and any other value left-aligns it.
      if (HPDF_Page_TextWidth(page, bytes.constData()) > w / kTpp)
        ta = HPDF_TALIGN_JUSTIFY;
      else if (align == 4)
        ta = HPDF_TALIGN_CENTER;
      else if (align == 7)
        ta = HPDF_TALIGN_RIGHT;
      HPDF_Page_BeginText(page);
      HPDF_Page_TextRect(page, lx, ty, rx, by, bytes.constData(), ta, nullptr);
      HPDF_Page_EndText(page);
      HPDF_ResetError(static_cast<HPDF_Doc>(ctx.doc));
      // The bottom of the last cell drawn, where the vertical lines and the bottom rule end.
      lastBottom = by;
    }
  }

  int grey = 0;
  auto colX = [&](int col) { return float(leftOffset + hScale * (grid->ColPos(col) / kTpp + gridLeft)); };
  // Draws one vertical line at the left edge of each drawn column. It is black for column 0 and
  // for the first scrolled column after the fixed ones, and grey otherwise.
  for (int col = 0; col < cols; ++col) {
    bool black = col == 0;
    if (fixedCols != 0 && col == fixedCols) {
      col = grid->LeftCol();
      black = true;
    }
    grey = black ? 0 : 1;
    const float x = colX(col);
    PdfStrokeLine(ctx, x, float(gridTopY), x, lastBottom, grey, 0.1f);
  }
  // The top and bottom rules run to the left edge of the last column, in the colour of the last
  // vertical line.
  const float x1 = float(leftOffset + hScale * gridLeft), x2 = cols > 0 ? colX(cols - 1) : x1;
  PdfStrokeLine(ctx, x1, float(gridTopY), x2, float(gridTopY), grey, 0.1f);
  PdfStrokeLine(ctx, x1, lastBottom, x2, lastBottom, grey, 0.1f);
  return int32_t(std::nearbyint(lastBottom));
}

int FormToPdf(QWidget* form, const QString& path, int save, long top, int left, int firstPass, int lastPass,
              int gridRowLimit, int protect, QString* causaGrabacion) {
  if (causaGrabacion) causaGrabacion->clear();
  // A width of zero or less would make the scale divide by zero or go negative.
  if (!form || CtlWidth(form) + left <= 0) {
    MsgAviso(QStringLiteral("No es posible generar el archivo PDF: el formulario no tiene ancho."),
             MsgStyle::Exclamation);
    return PdfResult::NoDocument;
  }
  HPDF_Doc doc = HPDF_New(HpdfIgnore, nullptr);
  if (!doc) {
    WriteLogMes(QStringLiteral("Falló a crear HPDF_New"));
    MsgAviso(QStringLiteral("No es posible generar el archivo PDF.\nPruebe a cerrar el programa y volver a abrirlo."),
             MsgStyle::Exclamation);
    return PdfResult::NoDocument;
  }
  Walker w;
  w.form = form;
  w.gridRowLimit = gridRowLimit;
  w.ctx.doc = doc;
  // Pointers into the context let one loop fill all four faces; a missing face frees the document
  // and stops.
  void** faces[4] = {&w.ctx.font, &w.ctx.boldFont, &w.ctx.obliqueFont, &w.ctx.boldObliqueFont};
  for (int i = 0; i < 4; ++i) {
    *faces[i] = LoadFace(doc, kFontFiles[i]);
    if (!*faces[i]) {
      HPDF_Free(doc);
      MsgAviso(QStringLiteral("No es posible generar el archivo PDF: falta la fuente \"") +
                   QString::fromLatin1(kFontFiles[i]) +
                   QStringLiteral("\".\nInstale las fuentes Liberation (paquete fonts-liberation2)."),
               MsgStyle::Exclamation);
      return PdfResult::NoFont;
    }
  }
  HPDF_Page page = HPDF_AddPage(doc);
  w.ctx.page = page;
  // The page has libharu's default size; its height and width are rounded to whole points.
  w.ctx.pageHeight = int32_t(std::nearbyint(HPDF_Page_GetHeight(page)));
  w.ctx.pageWidth = int32_t(std::nearbyint(HPDF_Page_GetWidth(page)));

  const QString title =
      QCoreApplication::applicationName().isEmpty() ? QStringLiteral("ZdRemu") : QCoreApplication::applicationName();
  HPDF_SetInfoAttr(doc, HPDF_INFO_AUTHOR, A(KovEnv.NomUsuarioWin).constData());
  HPDF_SetInfoAttr(doc, HPDF_INFO_CREATOR, A(title + kMakerWeb).constData());
  HPDF_SetInfoAttr(doc, HPDF_INFO_PRODUCER, A(title + kMakerWeb).constData());

  if (protect) {
    const QString product = KovEnv.ProductText.isEmpty() ? QStringLiteral("ZdRemu") : KovEnv.ProductText;
    const QDate d = QDate::currentDate();
    const QByteArray owner = A(PdfOwnerPassword(product, KovEnv.NomPc, DiaSerial(d.year(), d.month(), d.day())));
    // An empty user password lets anyone open the file. Printing and copying are allowed; other
    // changes need the owner password, which depends on the current date.
    HPDF_SetPassword(doc, owner.constData(), "");
    HPDF_SetPermission(doc, HPDF_ENABLE_PRINT | HPDF_ENABLE_COPY);
  }

  // Example: a 9000-twip form, left 0 and a page 595 points wide give scale = 595 / 600 ≈ 0.99.
  w.scale = float(w.ctx.pageWidth / ((CtlWidth(form) + left) / kTpp));
  w.topPts = std::nearbyint(top / kTpp * w.scale);
  w.leftPts = std::nearbyint(left / kTpp * w.scale);
  // Passes run in ascending order, so controls tagged "1" that are drawn after a grid use the
  // gridShift that the grid left.
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (QWidget* c : FormControls(form)) w.control(c, pass);
  }

  int result = PdfResult::Ok;
  // A failure is shown once, with the step that failed, and nothing is written.
  if (w.failCode != 0) {
    MsgAviso(QStringLiteral("No se generó el archivo PDF:\n") + w.failStep + QStringLiteral("\n") + path,
             MsgStyle::Exclamation);
    result = w.failCode;
  } else if (save) {
    // The document is made in memory and written through the program's file
    // writer: a file cut short (a full disk) never takes the old one's place.
    HPDF_ResetError(doc);
    HPDF_STATUS st = HPDF_SaveToStream(doc);
    QByteArray bytes;
    if (st == HPDF_OK) {
      // Rewinds the stream, then reads all of it into a buffer of its size. End-of-stream counts
      // as success, and a short read counts as an I/O error.
      HPDF_ResetStream(doc);
      bytes.resize(qsizetype(HPDF_GetStreamSize(doc)));
      HPDF_UINT32 n = HPDF_UINT32(bytes.size());
      st = HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &n);
      if (st == HPDF_STREAM_EOF) st = HPDF_OK;
      if (st == HPDF_OK && qsizetype(n) != bytes.size()) st = HPDF_FILE_IO_ERROR;
    }
    QString causa;
    // causa receives the writer's explanation and is passed on to the caller even when it is
    // empty.
    if (st == HPDF_OK && !GrabaArchivo(path, bytes, &causa)) st = HPDF_FILE_IO_ERROR;
    if (causaGrabacion) *causaGrabacion = causa;
    if (st != HPDF_OK) {
      MsgAviso(QStringLiteral("Error ") + QString::number(st) + QStringLiteral(", al grabar el archivo\n") + path +
                   (causa.isEmpty() ? QStringLiteral("\nVerifique que la carpeta exista y que se pueda escribir en ella.")
                                    : QStringLiteral("\n") + causa + QStringLiteral(".")),
               MsgStyle::Exclamation);
      // The result is then libharu's status, or HPDF_FILE_IO_ERROR for a short read or a failed
      // write.
      result = int(st);
    }
  }
  // The document is freed on every path after it has been created.
  HPDF_Free(doc);
  return result;
}
