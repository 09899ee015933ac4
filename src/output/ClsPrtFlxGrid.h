#pragma once
// The grid report printer: prints a grid as a paged report with the company's
// name lines, titles, column headings, rows, totals, observations, page
// numbers and footers, cutting a grid wider than the page into bands of
// columns. One shared instance, gPrtGrid (PrtObjects.h), serves the report
// forms: set Grid, Titulos, ColWi, NTotLines and Total (and any other
// setting), call PrtFlexGrid with the printer, then PrtGridDefaults.
//
// Positions and widths are twips of the page surface; font sizes are points.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "PrintSurface.h"
#include "PrtGridSrc.h"

// The font of one printed line; an empty name means "no font of its own".
struct PrtFontSpec {
  QString FontName;
  double FontSize = 0;
  bool FontBold = false;
  bool FontUnderline = false;
};

// Results of PrtFlexGrid besides the last page number.
namespace PrtResult {
constexpr int Empty = 0;      // the grid had no rows: "Listado vacío."
constexpr int Declined = -1;  // the user declined at the width question, or no columns
constexpr int Failed = -2;    // the printer failed: the report is incomplete (ErrNumber says why)
}  // namespace PrtResult

// The logo painted at the top left of the page header.
struct PrtLogo {
  QImage picture;
  double width = 0, height = 0;  // twips
};

class ClsPrtFlxGrid {
 public:
  ClsPrtFlxGrid();

  // ---- settings (see Clear and PrtGridDefaults for their resets)
  bool UseCustomHeader = false;
  int PG_FOOTERSIZE = 2000;   // set it through SetFOOTERSIZE
  bool lbMsg = true;          // ask the width questions on the first band
  std::shared_ptr<PrtGridSrc> Grid;
  PrtLogo Im_Logo;
  int GrCellHeight = 0;
  int TabNombres = 0;
  int TabEncabezados = 0;
  QString BuffEnc;
  QString Obs;
  int ColObligatoria = 1;
  int NTotLines = 1;
  int UseCourier = 0;
  QString GrFontName;
  int GrFontSize = -1;
  int CallEndDoc = -1;  // -1 "Total Págs." and end; -2 "Continua >>>" and end; 0 leave open
  bool PrintHeader = true;
  bool EsContinuacion = false;
  int InitPag = -1;
  int CellHeight = 0;  // row pitch used by the last report
  bool PrintNumPag = true;
  bool PrintFecha = true;
  bool PrintHora = false;
  bool TotFntBold = true;
  int FmtCol = -1;
  int SplitCol = 0;
  int GrLeft = 0, GrRight = 0;  // band edges used by the last report
  int LeftMargin = 100;
  int RightMargin = 600;
  bool TieneMasDe1Franja = false;
  bool PermitirMasDe1Franja = false;
  int FixedCols = -1;
  // Called in place of the page header when UseCustomHeader is set:
  // (page, right column x, left x by reference, surface).
  std::function<void(int, long, long&, PrintSurface&)> PrtCustomHeader;

  // Grid from a flex grid or an editable grid.
  void SetGrid(std::shared_ptr<PrtGridSrc> grid) { Grid = std::move(grid); }

  // ---- printing
  // Prints the whole report band by band on target. Result: the last page
  // number of the last band; PrtResult::Empty, Declined or Failed.
  int PrtFlexGrid(PrintTarget& target);
  // Prints one band (used by PrtFlexGrid).
  int PrtFlexGrid1(PrintTarget& target, bool msg);
  // Prints txt fitted into the column at x of width w (0 left, 1 right, 2 centred).
  void PrtAlign_(PrintSurface& s, QString txt, double x, double w, int align);
  // Prints one line of a header block: label, tab, value; or a wrapped text.
  void PrtTxtTabs(PrintSurface& s, const QString& txt, bool semiCol, int tabTxt, double curX, double rightX);
  // Prints the footer text on the footer line; the font is put back.
  void PrtFooter(PrintSurface& s, const QString& text, double rightX);

  // ---- lines, widths and totals
  void Clear();
  void Nombres(const QStringList& lines) { mNombres = NonEmpty(lines); }
  void Titulos(const QStringList& lines) { mTitulos = NonEmpty(lines); }
  void Encabezados(const QStringList& lines) { mEncabezados = NonEmpty(lines); }
  void EncabezadosCont(const QStringList& lines) { mEncabezadosCont = NonEmpty(lines); }
  void Total(const QStringList& texts) { mTotal = NonEmpty(texts); }
  // Printed width of each grid column (0 = not printed); values are rounded
  // to whole twips. False (nothing changed) for a value outside -32768..32767.
  bool ColWi(const std::vector<double>& widths);
  void SetSmallFont(int fntSize);
  void UndoSetSmallFont();
  int FOOTERSIZE() const { return PG_FOOTERSIZE; }
  void SetFOOTERSIZE(int size);
  void FntTitulos(const std::vector<PrtFontSpec>& f) { mFntTitulos = NonEmpty(f); }
  void FntNombres(const std::vector<PrtFontSpec>& f) { mFntNombres = NonEmpty(f); }
  void FntEncabezados(const std::vector<PrtFontSpec>& f) { mFntEncabezados = NonEmpty(f); }
  void FntBuffEnc(const PrtFontSpec& f) { mFntBuffEnc = f; }

  // Completes the font arrays: every line gets a font (defaults).
  void FillDefaultFonts();
  // Applies a font record to a surface (an empty name keeps the surface's name).
  static void ApplyFontSpec(PrintSurface& s, const PrtFontSpec& f);

  // ---- what the last report left (read-only)
  const std::vector<int>& ColWidths() const { return mColWi; }
  const std::vector<PrtFontSpec>& FontsNombres() const { return mFntNombres; }
  const std::vector<PrtFontSpec>& FontsTitulos() const { return mFntTitulos; }
  const std::vector<PrtFontSpec>& FontsEncabezados() const { return mFntEncabezados; }
  const QStringList& NombresLines() const { return mNombres; }
  int BandNum() const { return mBandNum; }
  // Printer failure of the last report (0 when it printed whole).
  int ErrNumber() const { return errNumber_; }
  QString ErrDescription() const { return errDescription_; }

 private:
  template <class T>
  static T NonEmpty(const T& v) {
    if (v.empty()) return T(1);
    return v;
  }
  void PrtPageHeader(PrintSurface& s, long& leftX, int tabCol, long rightColX, int page, int titlesOnly);
  void PrtTotalRow(PrintSurface& s, double leftX, int k);
  void FormatRule(PrintSurface& s, const QString& fromParen, double y);
  bool NoteFailure(PrintSurface* s);
  bool RowPrints(int row) const;

  int mFooterOfs = 1500;
  QStringList mNombres{QString()}, mTitulos{QString()}, mEncabezados{QString()}, mEncabezadosCont{QString()};
  std::vector<PrtFontSpec> mFntNombres{PrtFontSpec()}, mFntTitulos{PrtFontSpec()},
      mFntEncabezados{PrtFontSpec()};
  PrtFontSpec mFntBuffEnc;
  std::vector<int> mColWi{0};
  QStringList mTotal{QString()};
  PrtFontSpec mFntFecha, mFntGrid, mFntNombresDef, mFntEncabezadosDef, mFntBuffEncDef;
  PrtFontSpec mFntTitulosDef[4];
  int mBandFirstCol = -1, mBandLastCol = -1, mBandEndCol = -1, mBandNum = -1;
  int mPagsBandasPrevias = 0;  // sheets printed by the earlier bands of the report
  bool mOneBandOnly = false;
  std::vector<int> mBandCols{0};

  bool widthsFromGrid_ = false;  // mColWi was taken from the grid by this report
  int errNumber_ = 0;
  QString errDescription_;
  bool errShown_ = false;
};

// Sets the shared printer back for the next report.
void PrtGridDefaults(ClsPrtFlxGrid& prt);
// Widths of the grid's columns times factor (and an empty text per column),
// both 0 to Cols: the last element is an extra 0 / empty text.
void GetGridColWi(const PrtGridSrc& grid, std::vector<double>& colWi, QStringList& total, double factor);
