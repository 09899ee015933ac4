#pragma once
// A form as a one-page PDF file (libharu): labels, frames, text boxes, combo
// boxes, check boxes, option buttons, lines, pictures and flex grids drawn at
// their places, scaled so that the form's width plus the left offset fills
// the page's width. Texts are Windows-1252 bytes in the embedded Liberation
// Sans faces ("WinAnsiEncoding"), so accents and "ñ" show in any reader.
// Pictures go through FreeImage to a temporary JPEG (transparency on white).

#include <QString>
#include <cstdint>

class FlexGrid;
class QWidget;

// The drawing context of one PDF (libharu handles).
struct PdfPageCtx {
  void* doc = nullptr;
  void* font = nullptr;             // regular
  void* boldFont = nullptr;
  void* obliqueFont = nullptr;
  void* boldObliqueFont = nullptr;
  void* page = nullptr;
  int32_t pageHeight = 0;           // whole points
  int32_t pageWidth = 0;
};

// Results of FormToPdf besides 0 (written) and libharu's status of a failed save.
namespace PdfResult {
constexpr int Ok = 0;
constexpr int NoDocument = 1;  // the document could not be made
constexpr int NoFont = 2;      // a font file is missing
constexpr int Picture = 3;     // a picture could not be turned into JPEG or loaded
}  // namespace PdfResult

// Writes form to path (one page). save 0 writes nothing. top and left are
// blank space in twips above and left of the form. Passes firstPass to
// lastPass: a control tagged with a digit is drawn only in that pass (no
// digit counts as 0); pass -1 ignores the digits; tags "h" and "-" are never
// drawn. gridRowLimit < 0 draws the grid rows that fit in their control,
// otherwise rows 0 to gridRowLimit, and the controls tagged "1" move by the
// height the grid really takes. protect: opens without a password, printing
// and copying allowed, changes need the owner password built at run time.
// The file is written under a temporary name and then moved into place; on
// any failure the user is told which step failed and no file is left.
// causa, when given, gets the cause of a failed write of the file in the
// file writer's words ("el disco está lleno (no queda espacio)", ...); ""
// when the file was written or another step failed.
int FormToPdf(QWidget* form, const QString& path, int save, long top, int left, int firstPass, int lastPass,
              int gridRowLimit, int protect, QString* causa = nullptr);

// Draws grid (at its place on its form) on the page; returns the bottom of
// the last cell drawn, in points (0 when none).
int32_t GridToPdf(PdfPageCtx& ctx, FlexGrid* grid, int topOffset, int leftOffset, float hScale, float vScale,
                  int gridRowLimit);
// One straight segment, grey (152/255) or black, keeping the page's stroke
// colour and line width.
int PdfStrokeLine(PdfPageCtx& ctx, float x1, float y1, float x2, float y2, int grey, float lineWidth);
// The fill colour (colour of text) from a colour long; system colours are
// looked up in the palette.
int PdfFillFromVbColor(PdfPageCtx& ctx, long color);

// The owner password of protected files: product name, computer name and day
// number joined by the separator, then the separator and the keyed digest of
// that text. Key and separator come from "ZdRemu.cfg", section "PDF", keys
// "PswKey" (default 40719) and "PswSep" (default "|"). Never stored or shown.
QString PdfOwnerPassword(const QString& product, const QString& computer, long dayNumber);
// The folder of the Liberation Sans faces; "" (the default) looks in the
// system's font folders of Debian's fonts-liberation2 and fonts-liberation.
void SetPdfFontDir(const QString& dir);
