/*
 * Prints a grid source as a paged report. PrtFlexGrid runs PrtFlexGrid1 once per band, a band
 * being the run of columns that fits the page width; every band after the first repeats the first
 * FixedCols columns. Each band prints the page furniture (PrtPageHeader), the heading rows, the
 * body rows styled by codes from a ".FMT" column, the grid lines, the totals from mTotal and the
 * Obs text, and starts a new page when CurrentY reaches the footer zone. Clear sets the defaults
 * of the object's settings, and PrtFlexGrid resets the band state when it finishes, so each call
 * prints a fresh report. NoteFailure keeps the first surface error in errNumber_, and it is shown
 * once at the end.
 */
#include "ClsPrtFlxGrid.h"

#include <QDateTime>
#include <cmath>

#include "DialogService.h"
#include "EnvUtil.h"
#include "Msg.h"
#include "PrtObjects.h"
#include "PrtWrap.h"

namespace {

// Word-wrapped text, left aligned, without a lower limit.
int Wrap(PrintSurface& s, double left, double right, const QString& text) {
  // The locals exist because PrtWrapTexto takes the surface and the lower limit by reference; a
  // limit of 0 means no limit. The returned value is used by the split column as its line count.
  PrintSurface* target = &s;
  long noLimit = 0;
  return PrtWrapTexto(0, long(left), long(right), text, target, noLimit);
}

// Whole number, halves to the even neighbour.
double RoundEven(double v) { return std::nearbyint(v); }

// Underline keeps the PrtFontSpec default.
PrtFontSpec Spec(const QString& name, double size, bool bold = false) {
  PrtFontSpec f;
  f.FontName = name;
  f.FontSize = size;
  f.FontBold = bold;
  return f;
}

// For example "Error 9, Subíndice fuera del intervalo".
QString ErrText(int number, const QString& description) {
  return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(", ") + description;
}

}  // namespace

// ---------------------------------------------------------------- settings

ClsPrtFlxGrid::ClsPrtFlxGrid() {
  lbMsg = true;
  // With 2000, the footer offset becomes 1500.
  SetFOOTERSIZE(2000);
  Clear();
}

void ClsPrtFlxGrid::Clear() {
  // A list with a single entry means "take the widths from the grid" (see step 3 of PrtFlexGrid1).
  mColWi = {0};
  widthsFromGrid_ = false;
  // A single empty text: no total has any content until the caller fills mTotal.
  mTotal = {QString()};
  NTotLines = 1;
  UseCourier = 0;
  ColObligatoria = 1;
  // -1: the last band closes the document with a "Total Págs." footer.
  CallEndDoc = -1;
  PrintHeader = true;
  EsContinuacion = false;
  LeftMargin = 100;
  RightMargin = 600;
  GrFontName.clear();
  GrFontSize = -1;
  Obs.clear();
  // Page numbering starts at 1 when InitPag is below 1.
  InitPag = -1;
  CellHeight = 0;
  FmtCol = -1;
  PrintNumPag = true;
  PrintFecha = true;
  PrintHora = false;
  mFntFecha = Spec("Arial", 8);
  mFntGrid = Spec("Courier New", 10);
  mFntNombresDef = Spec("Arial", 9);
  TabNombres = 0;
  mFntEncabezadosDef = Spec("Arial", 10);
  mFntBuffEncDef = Spec("Arial", 8);
  mFntTitulosDef[0] = Spec("Arial", 14, true);
  mFntTitulosDef[1] = Spec("Arial", 12);
  mFntTitulosDef[2] = Spec("Arial", 10);
  mFntTitulosDef[3] = Spec("Arial", 10);
  TotFntBold = true;
  // -1 marks each band value as unset, to be worked out on the next print.
  mBandFirstCol = mBandLastCol = mBandEndCol = mBandNum = -1;
  mOneBandOnly = false;
  TieneMasDe1Franja = false;
  PermitirMasDe1Franja = false;
  FixedCols = -1;
  mBandCols = {0};
}

bool ClsPrtFlxGrid::ColWi(const std::vector<double>& widths) {
  std::vector<int> w;
  for (double v : widths) {
    // Values are rounded half to even, so {1200.5, 800} becomes {1200, 800}. A value outside the
    // 16-bit range rejects the whole list and keeps the earlier widths.
    double r = RoundEven(v);
    if (r < -32768 || r > 32767) return false;  // overflow: nothing changes
    w.push_back(int(r));
  }
  // An empty list becomes {0}, which means the widths will be taken from the grid.
  if (w.empty()) w.push_back(0);
  mColWi = std::move(w);
  // Widths set here are not discarded after printing; only widths read from the grid are.
  widthsFromGrid_ = false;
  return true;
}

void ClsPrtFlxGrid::SetSmallFont(int fntSize) {
  // This font is used only when UseCourier is 0 (step 7.2), in place of the grid's own font.
  GrFontName = QStringLiteral("Arial");
  GrFontSize = fntSize;
}

void ClsPrtFlxGrid::UndoSetSmallFont() {
  GrFontName.clear();
  GrFontSize = -1;
}

void ClsPrtFlxGrid::SetFOOTERSIZE(int size) {
  PG_FOOTERSIZE = size;
  // The footer text prints 500 twips below the page-break line: with size 2000, rows stop at
  // Height - 2000 and the footer sits at Height - 1500. A size of 500 or less puts the footer at
  // Height.
  mFooterOfs = size > 500 ? size - 500 : 0;
}

void ClsPrtFlxGrid::ApplyFontSpec(PrintSurface& s, const PrtFontSpec& f) {
  s.SetFontName(f.FontName);
  s.SetFontSize(f.FontSize);
  s.SetFontBold(f.FontBold);
  s.SetFontUnderline(f.FontUnderline);
}

void ClsPrtFlxGrid::FillDefaultFonts() {
  // Each list is resized to its number of lines, with a minimum of 1. An empty first slot gets the
  // default font, and every other empty slot copies the first; so three name lines with only a
  // bold first font all print bold.
  auto fill = [](std::vector<PrtFontSpec>& fonts, int lines, const PrtFontSpec& def) {
    fonts.resize(std::max(1, lines));
    if (fonts[0].FontName.isEmpty()) fonts[0] = def;
    for (size_t i = 1; i < fonts.size(); ++i)
      if (fonts[i].FontName.isEmpty()) fonts[i] = fonts[0];
  };
  fill(mFntNombres, int(mNombres.size()), mFntNombresDef);
  // Titles get a default by position, and the fourth title and all later ones use the fourth
  // default.
  mFntTitulos.resize(std::max<qsizetype>(1, mTitulos.size()));
  for (size_t i = 0; i < mFntTitulos.size(); ++i)
    if (mFntTitulos[i].FontName.isEmpty()) mFntTitulos[i] = mFntTitulosDef[std::min<size_t>(i, 3)];
  fill(mFntEncabezados, int(mEncabezados.size()), mFntEncabezadosDef);
  if (mFntBuffEnc.FontName.isEmpty()) mFntBuffEnc = mFntBuffEncDef;
}

// ---------------------------------------------------------------- furniture

void ClsPrtFlxGrid::PrtPageHeader(PrintSurface& s, long& leftX, int tabCol, long rightColX, int page,
                                  int titlesOnly) {
  // A custom header replaces all of the furniture. With UseCustomHeader set and no callback, the
  // header is left blank.
  if (UseCustomHeader) {
    if (PrtCustomHeader) PrtCustomHeader(page, rightColX, leftX, s);
    return;
  }
  // The header starts at the top of the page with two empty lines.
  s.SetCurrentY(0);
  s.Print();
  s.Print();
  s.SetFontName(UseCourier != 0 ? QStringLiteral("Courier") : QStringLiteral("Arial"));
  const double y0 = s.CurrentY();
  s.SetFontSize(10);
  s.PrintTab(tabCol);
  double x = s.CurrentX();
  // The block starts at whichever is further left, leftX or the tab position. A negative leftX
  // takes the tab position, and that value is written back to the caller's variable.
  if (leftX < x) x = leftX;
  if (leftX < 0) leftX = long(std::lround(s.CurrentX()));

  if (titlesOnly == 0) {
    if (!Im_Logo.picture.isNull()) s.PaintPicture(Im_Logo.picture, x, y0, Im_Logo.width, Im_Logo.height);
    s.SetCurrentX(x);
    s.SetCurrentY(y0);
    for (int i = 0; i < mNombres.size(); ++i) {
      const QString& line = mNombres[i];
      ApplyFontSpec(s, mFntNombres[std::min<size_t>(i, mFntNombres.size() - 1)]);
      s.SetCurrentX(x);
      if (i == 0) {
        if (PrintNumPag) {
          PrtTxtTabs(s, line, true, TabNombres, x, rightColX);
          ApplyFontSpec(s, mFntFecha);
          s.SetCurrentX(rightColX);
          QString pg = QStringLiteral("Pág. ") + QString::number(page);
          // Later bands add their number, so page 3 of band 2 reads "Pág. 3 - 2".
          if (mBandNum >= 1) pg += QStringLiteral(" - ") + QString::number(mBandNum);
          s.Print(pg);
        } else {
          PrtTxtTabs(s, line, false, TabNombres, x, rightColX);
        }
      } else if (i == 1) {
        if (PrintFecha) {
          PrtTxtTabs(s, line, true, TabNombres, x, rightColX);
          ApplyFontSpec(s, mFntFecha);
          s.SetCurrentX(rightColX);
          const QDateTime now = QDateTime::currentDateTime();
          QString d = now.date().toString(QStringLiteral("dd/MM/yyyy"));
          if (PrintHora) d += now.time().toString(QStringLiteral(" HH:mm"));
          s.Print(d);
        } else {
          PrtTxtTabs(s, line, false, TabNombres, x, rightColX);
        }
      } else if (!line.isEmpty()) {
        PrtTxtTabs(s, line, false, TabNombres, x, rightColX);
      }
    }
    s.Print();
  }

  // A non-zero titlesOnly (-1 when PrintHeader is false) prints only the first title and then
  // returns, with no headings and no BuffEnc.
  const int lastTitle = titlesOnly == 0 ? int(mTitulos.size()) - 1 : 0;
  for (int i = 0; i <= lastTitle; ++i) {
    const QString& line = mTitulos[i];
    if (line.isEmpty()) continue;
    ApplyFontSpec(s, mFntTitulos[std::min<size_t>(i, mFntTitulos.size() - 1)]);
    // Each title is centred on the full surface width, not on the table.
    s.SetCurrentX((s.Width() - s.TextWidth(line)) / 2);
    s.Print(line);
  }
  s.Print();
  if (titlesOnly != 0) return;

  for (int i = 0; i < mEncabezados.size(); ++i) {
    const QString& line = mEncabezados[i];
    if (line.isEmpty()) continue;
    ApplyFontSpec(s, mFntEncabezados[std::min<size_t>(i, mFntEncabezados.size() - 1)]);
    PrtTxtTabs(s, line, false, TabEncabezados, leftX, rightColX);
  }
  s.Print();

  // BuffEnc is wrapped between leftX and rightColX, with two empty lines above and below it.
  if (!BuffEnc.isEmpty()) {
    ApplyFontSpec(s, mFntBuffEnc);
    s.Print();
    s.Print();
    s.SetCurrentX(leftX);
    Wrap(s, leftX, rightColX, BuffEnc);
    s.Print();
    s.Print();
  }
}

void ClsPrtFlxGrid::PrtAlign_(PrintSurface& s, QString txt, double x, double w, int align) {
  // Line breaks become spaces, and the text loses characters from its end until its rounded width
  // fits w.
  txt.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  txt.replace('\n', ' ');
  txt.replace('\r', ' ');
  while (!txt.isEmpty() && std::round(s.TextWidth(txt)) > w) txt.chop(1);
  const double tw = std::round(s.TextWidth(txt));
  // Align 0 is left, 1 right, 2 centred; any other value prints at the current X. Printing without
  // ending the line lets the next column follow on the same line.
  switch (align) {
    case 0: s.SetCurrentX(x); break;
    case 1: s.SetCurrentX(x + w - tw); break;
    case 2: s.SetCurrentX(x + (w - tw) / 2); break;
    default: break;
  }
  s.Print(txt, false);
}

void ClsPrtFlxGrid::PrtTxtTabs(PrintSurface& s, const QString& txt, bool semiCol, int tabTxt, double curX,
                               double rightX) {
  const int tab = txt.indexOf('\t');
  const int crlf = txt.indexOf(QStringLiteral("\r\n"));
  s.SetCurrentX(curX);
  // The TAB split applies only with a non-zero tabTxt: the text after the TAB starts at curX +
  // tabTxt and ends the line unless semiCol is set.
  if (tab >= 0 && tabTxt != 0) {
    s.Print(txt.left(tab), false);
    s.SetCurrentX(curX + tabTxt);
    s.Print(txt.mid(tab + 1), !semiCol);
  } else if (crlf >= 0) {
    Wrap(s, curX, rightX, txt);
  } else if (semiCol) {
    s.Print(txt, false);
  } else {
    Wrap(s, curX, rightX, txt);
    s.Print();
  }
}

void ClsPrtFlxGrid::PrtFooter(PrintSurface& s, const QString& text, double rightX) {
  // Font name, bold and size are saved and put back afterwards; underline is not touched.
  const QString name = s.FontName();
  const bool bold = s.FontBold();
  const double size = s.FontSize();
  s.SetCurrentY(s.Height() - mFooterOfs);
  s.SetFontName(QStringLiteral("Arial"));
  s.SetFontBold(false);
  s.SetFontSize(8);
  s.SetCurrentX(rightX);
  s.Print(text);
  s.SetFontName(name);
  s.SetFontBold(bold);
  s.SetFontSize(size);
}

void ClsPrtFlxGrid::PrtTotalRow(PrintSurface& s, double leftX, int k) {
  const int cols = Grid->Cols();
  const int base = cols * (k - 1);
  double x = leftX;
  for (int i = 0; i < cols && i < int(mBandCols.size()); ++i) {
    const int col = mBandCols[i];
    // The walk stops at the first unused slot or at a column past the band's last one.
    if (col < 0 || col > mBandLastCol) break;
    const int w = col < int(mColWi.size()) ? mColWi[col] : 0;
    const int idx = base + col;
    const QString t = idx >= 0 && idx < mTotal.size() ? mTotal[idx] : QString();
    // Empty texts and zero-width columns print nothing, but x still advances past the column.
    if (!t.isEmpty() && w > 0) {
      const int ca = Grid->ColAlignment(col);
      PrtAlign_(s, t, x, w, ca == GridAlign::Center ? 2 : ca == GridAlign::Right ? 1 : 0);
    }
    x += w;
  }
}

// ---------------------------------------------------------------- engine

bool ClsPrtFlxGrid::NoteFailure(PrintSurface* s) {
  // Only the first error is kept; later failures do not overwrite it.
  if (s && s->Failed() && errNumber_ == 0) {
    errNumber_ = s->ErrNumber();
    errDescription_ = s->ErrDescription();
  }
  return errNumber_ != 0;
}

bool ClsPrtFlxGrid::RowPrints(int row) const {
  // Rows with height 0 are hidden and never print. So does a row whose ColObligatoria cell is
  // empty: with the default 1, a row with a blank column 1 is skipped.
  return Grid->RowHeight(row) != 0 && !Grid->TextMatrix(row, ColObligatoria).isEmpty();
}

void ClsPrtFlxGrid::FormatRule(PrintSurface& s, const QString& fromParen, double y) {
  // fromParen: "(a,b)..." — a rule under grid columns a to b.
  double a = 0, b = 0;
  // Without a comma, a and b stay 0, and the rule covers only column 0.
  const int comma = fromParen.indexOf(',');
  if (comma >= 0) {
    a = RoundEven(zdrenv::ValNum(fromParen.mid(1, comma - 1)));
    b = RoundEven(zdrenv::ValNum(fromParen.mid(comma + 1)));
  }
  auto width = [this](int k) { return k >= 0 && k < int(mColWi.size()) ? mColWi[k] : 0; };
  // x1 adds the widths of the columns before a, and x2 adds those from a to b. Zero-width columns
  // are skipped, and both ends are clamped to GrRight.
  double x1 = GrLeft;
  for (int k = 0; k < int(a); ++k) {
    if (width(k) == 0) continue;
    x1 += width(k);
    if (x1 > GrRight) x1 = GrRight;
  }
  double x2 = x1;
  for (int k = int(a); k <= int(b); ++k) {
    if (width(k) == 0) continue;
    x2 += width(k);
    if (x2 > GrRight) x2 = GrRight;
  }
  // The rule is drawn 90 twips below y and starts 30 twips right of the left edge.
  s.Line(x1 + 30, y + 90, x2, y + 90);
}

int ClsPrtFlxGrid::PrtFlexGrid(PrintTarget& target) {
  errNumber_ = 0;
  errDescription_.clear();
  errShown_ = false;
  // A ".FMT" column found on this grid must not stay selected for the next report, so the caller's
  // value is kept here and restored later.
  const int fmtColGiven = FmtCol;
  if (PrintSurface* s = PrtCurPage(target)) s->ClearError();

  // A missing grid, or one with no columns, prints nothing and returns Declined.
  int result = PrtResult::Declined;
  const int cols = Grid ? Grid->Cols() : 0;
  if (cols > 0) {
    if (mBandFirstCol == -1) mBandFirstCol = 0;
    if (mBandLastCol == -1) mBandLastCol = cols - 1;
    if (FixedCols == -1) FixedCols = Grid->FixedCols();
    // With CallEndDoc 0, only the first band prints unless PermitirMasDe1Franja is set.
    mOneBandOnly = CallEndDoc == 0 && !PermitirMasDe1Franja;
    TieneMasDe1Franja = false;
    mPagsBandasPrevias = 0;
    // The width questions are asked only on the first band.
    bool msg = lbMsg;
    // mBandEndCol starts at -1, so at least one band prints. With 10 columns of which 6 fit, band
    // 1 prints columns 0-5, mBandNum becomes 2, and the next band starts at column 6.
    while (mBandEndCol < cols - 1) {
      result = PrtFlexGrid1(target, msg);
      msg = false;
      // The bands stop on a negative result, on Empty, or once an error has been recorded.
      if (mOneBandOnly || result < 0 || result == PrtResult::Empty || errNumber_ != 0) break;
      if (mBandEndCol < cols - 1) {
        mBandNum++;
        mBandFirstCol = mBandEndCol + 1;
        mBandLastCol = -1;
        mBandEndCol = -1;
      }
    }
  }

  // The band state, the format column found on the grid and widths taken
  // from the grid belong to this report only.
  mOneBandOnly = false;
  mBandFirstCol = mBandLastCol = mBandEndCol = mBandNum = -1;
  FixedCols = -1;
  FmtCol = fmtColGiven;
  if (widthsFromGrid_) {
    mColWi = {0};
    widthsFromGrid_ = false;
  }

  if (errNumber_ != 0) {
    // An error already shown inside PrtFlexGrid1 (errShown_) is not shown again.
    if (!errShown_) MsgAviso(ErrText(errNumber_, errDescription_), MsgStyle::Exclamation);
    return PrtResult::Failed;
  }
  // The result is that of the last band printed: its last page number, or a Declined or Empty
  // result.
  return result;
}

int ClsPrtFlxGrid::PrtFlexGrid1(PrintTarget& target, bool msg) {
  PrtGridSrc& g = *Grid;
  const int rows = g.Rows();
  const int cols = g.Cols();

  // 1. Empty grid.
  if (rows <= 1) {
    MsgAviso(QStringLiteral("Listado vacío."), MsgStyle::Exclamation);
    return PrtResult::Empty;
  }

  // 2. Column map.
  if (mBandFirstCol == -1) mBandFirstCol = 0;
  if (mBandLastCol == -1) mBandLastCol = cols - 1;
  FillDefaultFonts();
  PrintSurface* s = PrtCurPage(target);
  if (!s) return PrtResult::Declined;
  g.SetCurrentCell(1, 0);
  // The columns to print, in order, with -1 ending the list. With cols + 1 slots, there is always
  // a -1 at the end.
  mBandCols.assign(cols + 1, -1);
  {
    int slot = 0;
    if (mBandFirstCol == 0) {
      for (int i = 0; i < cols; ++i) mBandCols[slot++] = i;
    } else {
      // A later band lists the fixed columns, then the columns from its first one, never starting
      // below FixedCols. With FixedCols 2, a band starting at column 6 and 10 columns, the list is
      // {0,1,6,7,8,9}.
      for (int i = 0; i < FixedCols && i < cols; ++i) mBandCols[slot++] = i;
      for (int i = std::max(mBandFirstCol, FixedCols > 0 ? FixedCols : 0); i < cols; ++i) mBandCols[slot++] = i;
    }
  }

  // 3. Widths.
  long W = 0;
  // With explicit widths, every listed column must have one; otherwise the band fails with
  // "Subíndice fuera del intervalo".
  if (mColWi.size() != 1) {
    for (int i = 0; i < cols && mBandCols[i] >= 0; ++i) {
      const int col = mBandCols[i];
      if (col >= int(mColWi.size())) {
        errNumber_ = 9;
        errDescription_ = QStringLiteral("Subíndice fuera del intervalo");
        return PrtResult::Failed;
      }
      // Courier widths are scaled once, on the first band (which lists every column).
      if (UseCourier == -1 && mBandFirstCol == 0) mColWi[col] = int(RoundEven(mColWi[col] * 1.3));
      W += mColWi[col];
    }
  } else {
    // The widths read here stay in mColWi until PrtFlexGrid ends. Later bands then find more than
    // one entry and use the branch above, so the Courier scaling is applied only once.
    mColWi.assign(cols + 1, 0);
    widthsFromGrid_ = true;
    for (int i = 0; i < cols && mBandCols[i] >= 0; ++i) {
      const int col = mBandCols[i];
      int w = g.ColWidth(col);
      if (UseCourier == -1) w = int(RoundEven(w * 1.3));
      mColWi[col] = w;
      W += w;
    }
  }

  // 4. Fit.
  mBandEndCol = mBandLastCol;
  // The usable width is the page width minus RightMargin.
  const double room = s->Width() - RightMargin;
  if (W > room) {
    if (msg) {
      const QString q = QStringLiteral("El listado es más ancho que el tamaño de página seleccionada.\r\n"
                                       "Algunas columnas se imprimirán en una hoja aparte.\r\n\r\n¿Desea continuar?");
      // Answering No cancels the report with Declined.
      if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::No)
        return PrtResult::Declined;
    }
    // A report limited to one band is cut to the columns that fit; otherwise the extra columns are
    // left for later bands.
    if (mOneBandOnly)
      MsgAviso(QStringLiteral("Este reporte no puede ser impreso en más de una hoja a lo ancho."),
               MsgStyle::Information);
    else
      TieneMasDe1Franja = true;
    // The user may drop the repeated columns, and then later bands list only their own.
    if (FixedCols > 0 && msg) {
      if (MsgAviso(QStringLiteral("¿Desea mantener algunas columnas fijas en las páginas laterales?"),
                   MsgStyle::YesNo | MsgStyle::Question) == MsgResult::No)
        FixedCols = 0;
    }
    // Listed columns are taken from the left while their total stays within room, with the band
    // end moved to each one taken. With room 10000 and widths 3000, 4000, 5000, the band ends at
    // the second column, with W = 7000.
    auto cut = [&]() {
      W = 0;
      for (int i = 0; i < cols; ++i) {
        const int col = mBandCols[i];
        if (col < 0) break;
        if (W + mColWi[col] > room) break;
        mBandEndCol = col;
        if (mBandFirstCol == 0) mBandNum = 1;
        W += mColWi[col];
      }
    };
    cut();
    if (mBandEndCol < mBandFirstCol) {
      // Only the repeated columns fit: this band goes without them, or the
      // next band would start over at the same column for ever.
      mBandCols.assign(cols + 1, -1);
      for (int i = mBandFirstCol, slot = 0; i < cols; ++i) mBandCols[slot++] = i;
      mBandEndCol = mBandLastCol;
      cut();
    }
    // The band end found becomes its last column, which also limits bandCols.
    mBandLastCol = mBandEndCol;
  }

  // 5. Placement and fonts.
  long X = mBandNum < 2 ? long(RoundEven(((s->Width() - 400) - W) / 2.0)) : LeftMargin + 200;
  // If the centred position falls below 100, the table starts at LeftMargin instead.
  if (X < 100) X = LeftMargin;
  // FX is the right-hand column for the page number, the date and the footers, 2000 twips from the
  // right edge.
  const long FX = long(RoundEven(s->Width() - 2000));
  const PrtFontState keptFont = s->Font();
  const long keptColor = s->ForeColor();
  const int keptDrawStyle = s->DrawStyle();
  // The report starts plain whatever an earlier print left on the surface.
  s->SetForeColor(0);
  s->SetDrawStyle(PrtDrawStyle::Solid);
  if (UseCourier == 0) {
    s->SetFontName(QStringLiteral("Arial"));
    s->SetFontSize(10);
    s->SetFontBold(false);
    // A failed surface or one with no printer name is reported at once and recorded. errShown_
    // stops PrtFlexGrid from showing it again, but the band still goes on.
    if (s->Failed() || s->DeviceName().isEmpty()) {
      int n = s->Failed() ? s->ErrNumber() : kErrNoPrinter;
      QString d = s->Failed() ? s->ErrDescription() : QStringLiteral("No hay ninguna impresora instalada");
      MsgAviso(ErrText(n, d), MsgStyle::Exclamation);
      if (errNumber_ == 0) {
        errNumber_ = n;
        errDescription_ = d;
      }
      errShown_ = true;
    }
  }

  // 6. Rows set-up.
  for (int c = 0; c < cols; ++c)
    if (g.TextMatrix(0, c).trimmed() == QLatin1String(".FMT")) FmtCol = c;
  int P = InitPag < 1 ? 1 : InitPag;
  int row = g.FixedRows();
  // The cell height is GrCellHeight when set, else the height of the first row with a height, else
  // 225.
  CellHeight = GrCellHeight;
  if (CellHeight < 1) {
    CellHeight = 225;
    for (int r = 0; r < rows; ++r)
      if (g.RowHeight(r) > 0) {
        CellHeight = g.RowHeight(r);
        break;
      }
  }
  const double CH = CellHeight;
  GrLeft = int(X);
  GrRight = int(X + W + 30);
  // GrLeft and GrRight bound the rules. GrRight is 30 twips past the table and never beyond room +
  // 30.
  if (GrRight > room) GrRight = int(room + 30);

  // Visits the listed columns up to mBandLastCol, in print order.
  auto bandCols = [&](auto&& fn) {
    for (int i = 0; i < cols; ++i) {
      const int col = mBandCols[i];
      if (col < 0 || col > mBandLastCol) break;
      fn(col);
    }
  };
  auto widthOf = [&](int col) { return col < int(mColWi.size()) ? mColWi[col] : 0; };

  // 7. Pages.
  bool cellFont = false;
  // row == rows with more than one total line asks for a page holding only headings and totals
  // (steps 7.6 and 7.9).
  while (row < rows || (row == rows && NTotLines > 1)) {
    // 7.1 Page top.
    if (EsContinuacion) {
      // Continuation mode prints only mEncabezadosCont, and only when its first line is not empty;
      // a page already in the footer zone is broken first.
      if (!mEncabezadosCont.isEmpty() && !mEncabezadosCont[0].isEmpty()) {
        if (s->CurrentY() >= s->Height() - PG_FOOTERSIZE) {
          PrtFooter(*s, QStringLiteral("Continua >>>"), FX);
          PrintSurface* n = PrtNewPage(target);
          ++P;
          if (!n) {
            NoteFailure(s);
            break;
          }
          s = n;
        }
        for (int i = 0; i < mEncabezadosCont.size(); ++i) {
          if (mEncabezadosCont[i].isEmpty()) continue;
          if (i < int(mFntEncabezados.size())) ApplyFontSpec(*s, mFntEncabezados[i]);
          PrtTxtTabs(*s, mEncabezadosCont[i], false, TabEncabezados, X, FX);
        }
        s->Print();
      }
    } else {
      PrtPageHeader(*s, X, 12, FX, P, PrintHeader ? 0 : -1);
    }

    // 7.2 Cell font.
    if (UseCourier == 0) {
      // The grid's own font is used unless SetSmallFont chose one. In Courier mode mFntGrid keeps
      // its setting (Courier New 10 after Clear).
      mFntGrid.FontName = GrFontName.isEmpty() ? g.FontName() : GrFontName;
      mFntGrid.FontSize = GrFontSize != -1 ? GrFontSize : g.FontSize();
      mFntGrid.FontBold = false;
    }
    ApplyFontSpec(*s, mFntGrid);

    // 7.3 Grid top.
    const double Y0 = std::round(s->CurrentY());
    // The top rule is drawn only when the grid has heading rows.
    if (g.FixedRows() > 0) {
      s->Print();
      s->Line(X, Y0, GrRight - 6, Y0);
    }
    s->SetCurrentX(X);
    if (!EsContinuacion) s->SetCurrentY(Y0 + CH / 2);

    // 7.4 Heading rows.
    std::vector<int> marks(101, 0);
    s->SetFontBold(true);
    for (int r = 0; r < g.FixedRows(); ++r) {
      double x = X;
      bandCols([&](int col) {
        const int w = widthOf(col);
        // Row 0 follows each column's fixed alignment; the other heading rows are trimmed and
        // centred.
        if (r == 0) {
          const int fa = g.FixedAlignment(col);
          if (fa == GridAlign::Right) {
            PrtAlign_(*s, g.TextMatrix(0, col), x, w, 1);
            if (col <= 100) marks[col] = 1;
          } else {
            PrtAlign_(*s, g.TextMatrix(0, col), x, w, fa == GridAlign::Left ? 0 : 2);
          }
        } else {
          PrtAlign_(*s, g.TextMatrix(r, col).trimmed(), x, w, 2);
        }
        x += w;
      });
      s->SetCurrentY(s->CurrentY() + CH);
    }

    // 7.5 Heading rule.
    s->SetFontBold(false);
    const double Yh = std::round(s->CurrentY() + 30);
    if (g.GridLines() != 0) s->Line(X, s->CurrentY() + 30, GrRight, s->CurrentY() + 30);

    // 7.6 A page of headings and totals only.
    if (NTotLines > 1 && row == rows) row = rows + 1;

    // 7.7 Body rows.
    while (row < rows) {
      // Skipped rows take no vertical space.
      if (!RowPrints(row)) {
        ++row;
        continue;
      }
      QString fmt;
      // Format codes are read in order. L draws a full rule above the row, or a ranged rule when
      // "(" follows, which ends the reading. T draws a dashed rule. B sets bold and U underline. C
      // takes the number after it as the text colour and ends the reading. F takes bold and colour
      // from each cell. So "BL" prints the row bold under a full rule.
      if (FmtCol >= 0) {
        fmt = g.TextMatrix(row, FmtCol);
        for (int i = 0; i < fmt.size(); ++i) {
          const QChar c = fmt[i];
          if (c == 'L') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '(') {
              FormatRule(*s, fmt.mid(i + 1), s->CurrentY());
              break;
            }
            s->Line(X, s->CurrentY() + 90, GrRight, s->CurrentY() + 90);
          } else if (c == 'T') {
            const int ds = s->DrawStyle();
            s->SetDrawStyle(PrtDrawStyle::Dash);
            s->Line(X, s->CurrentY() + 90, GrRight, s->CurrentY() + 90);
            s->SetDrawStyle(ds);
          } else if (c == 'B') {
            s->SetFontBold(true);
          } else if (c == 'U') {
            s->SetFontUnderline(true);
          } else if (c == 'C') {
            s->SetForeColor(long(zdrenv::ValNum(fmt.mid(i + 1))));
            break;
          } else if (c == 'F') {
            cellFont = true;
          }
        }
      }
      // Half a cell before the text and half after: each row takes CH.
      s->SetCurrentY(s->CurrentY() + CH / 2);
      s->SetCurrentX(X);
      double x = X;
      bandCols([&](int col) {
        const int w = widthOf(col);
        if (w == 0) return;
        g.SetCurrentCell(row, col);
        if (cellFont) {
          s->SetFontBold(g.CellFontBold(row, col));
          s->SetForeColor(g.CellForeColor(row, col));
        }
        // The split column is wrapped inside the column with 80 twips of padding. Beyond two lines
        // the position moves down by (n-2)*CH/2 - 100 and then back up by CH - 60. With n = 4 and
        // CH 225, that is +125 and then -165.
        if (SplitCol > 0 && col == SplitCol) {
          const int n = Wrap(*s, x + 80, x + w - 80, g.TextMatrix(row, col));
          s->Print();
          if (n > 2) s->SetCurrentY(s->CurrentY() + RoundEven((n - 2) * CH / 2) - 100);
          s->SetCurrentY(s->CurrentY() - (CH - 60));
        } else {
          int align;
          const int ca = g.ColAlignment(col);
          // A "fedgrid" uses only the column alignment. Other grids use the cell alignment,
          // falling back to the column alignment when the cell's is 0.
          if (g.TypeName().toLower() == QLatin1String("fedgrid")) {
            align = ca == GridAlign::Center ? 2 : ca == GridAlign::Right ? 1 : 0;
          } else {
            const int cell = g.CellAlignment(row, col);
            if (cell == GridAlign::Center || (cell == 0 && ca == GridAlign::Center)) align = 2;
            else if (cell == GridAlign::Right || (cell == 0 && ca == GridAlign::Right)) align = 1;
            else align = 0;
          }
          QString t = g.TextMatrix(row, col);
          // Left-aligned texts get two spaces of padding.
          if (align == 0) t = QStringLiteral("  ") + t;
          PrtAlign_(*s, t, x, w, align);
        }
        x += w;
      });
      s->SetCurrentY(s->CurrentY() + CH / 2);
      // Bold, underline and colour belong to this row only.
      s->SetFontBold(false);
      s->SetFontUnderline(false);
      s->SetForeColor(0);
      cellFont = false;
      // An M code draws a rule under the row just printed, ranged when "(" follows.
      const int m = fmt.indexOf('M');
      if (m >= 0) {
        if (m + 1 < fmt.size() && fmt[m + 1] == '(') FormatRule(*s, fmt.mid(m + 1), s->CurrentY());
        else s->Line(X, s->CurrentY() + 90, GrRight, s->CurrentY() + 90);
      }
      ++row;
      // Once a row reaches the footer zone, the page ends.
      if (s->CurrentY() >= s->Height() - PG_FOOTERSIZE) break;
    }

    // 7.8 Grid lines.
    if (g.GridLines() != 0) {
      s->SetCurrentY(s->CurrentY() + CH / 2);
      const double Yb = s->CurrentY() + 30;
      const bool fixed = g.FixedRows() != 0;
      // The left edge starts at Y0 when there are heading rows, or at the heading rule otherwise.
      // A divider follows each column with a width, and a bottom line closes the table at Yb.
      s->Line(X, fixed ? Y0 : Yh, X, Yb);
      double x = X;
      bandCols([&](int col) {
        const int w = widthOf(col);
        if (w == 0) return;
        x += w;
        if (fixed) {
          // With heading rows, columns past 100 get no divider, since marks holds only 101
          // entries.
          if (col > 100) return;
          s->Line(x + 30, Y0 + marks[col] * 2.5 * CH / 2, x + 30, Yb);
        } else {
          s->Line(x + 30, Yh, x + 30, Yb);
        }
      });
      s->Line(X, Yb, GrRight, Yb);
    }

    // 7.9 Next page: while any row is left to print (a page never drops the
    // rows after a stretch of empty ones), or when the totals need a page.
    bool more = false;
    if (row < rows) {
      for (int r = row; r < rows && !more; ++r) more = RowPrints(r);
    } else if (row == rows && NTotLines > 1 && s->CurrentY() >= s->Height() - PG_FOOTERSIZE - NTotLines * 315) {
      more = true;
    }
    if (!more) break;

    // 7.10 Page break.
    PrtFooter(*s, QStringLiteral("Continua >>>"), FX);
    PrintSurface* n = PrtNewPage(target);
    ++P;
    // If no new page is given, the failure is recorded and the band stops.
    if (!n) {
      NoteFailure(s);
      break;
    }
    s = n;
  }

  // 8. Totals.
  const double yT = std::round(s->CurrentY());
  s->SetCurrentY(s->CurrentY() + CH / 2);
  if (NTotLines > 0) {
    if (TotFntBold) s->SetFontBold(true);
    // Each total line advances CH. The box is then drawn from yT: its left and right sides at X
    // and R (30 past the band's widths) and its bottom line.
    for (int i = 1; i <= NTotLines; ++i) {
      PrtTotalRow(*s, X, i);
      s->SetCurrentY(s->CurrentY() + CH);
    }
    s->SetFontBold(false);
    double R = X + 30;
    bandCols([&](int col) { R += widthOf(col); });
    const double cy = s->CurrentY();
    s->Line(X, yT, X, cy);
    s->Line(R, yT, R, cy);
    s->Line(X, cy, R, cy);
  }

  // 9. Observations (one-band report or first band).
  if (!Obs.isEmpty() && mBandNum <= 1) {
    // Less than 945 twips above the footer zone starts a new page with the full header.
    if (s->CurrentY() >= s->Height() - PG_FOOTERSIZE - 945) {
      PrtFooter(*s, QStringLiteral("Continua >>>"), FX);
      PrintSurface* n = PrtNewPage(target);
      ++P;
      if (!n) {
        NoteFailure(s);
        return PrtResult::Empty;
      }
      s = n;
      PrtPageHeader(*s, X, 12, FX, P, PrintHeader ? 0 : -1);
    }
    s->SetFontBold(false);
    if (s->FontSize() < 9) s->SetFontSize(9);
    s->Print();
    // The text is split on CRLF and a final empty piece is dropped; empty lines in between print
    // as blank lines.
    QStringList lines = Obs.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines) {
      if (line.isEmpty()) {
        s->Print();
        continue;
      }
      // The added blank lets the last word end at a blank. Each printed piece is at most W wide,
      // cut at its last blank when it has one.
      QString str = line + ' ';
      while (!str.isEmpty()) {
        int n = str.size();
        while (n > 1 && s->TextWidth(str.left(n)) > W) --n;
        int m = str.lastIndexOf(' ', n - 1) + 1;  // position of the last blank at or before n
        if (m == 0) m = n;                        // no blank: cut the word
        s->SetCurrentX(X);
        s->Print(str.left(m));
        str = str.mid(m);
      }
    }
  }

  // 10. End of the band. The total counts the sheets of every band, though
  // each band numbers its own pages ("Pág. 1 - 2" is page 1 of band 2).
  const int totalPags = mPagsBandasPrevias + P;
  // Adds this band's sheets: with InitPag unset and P = 3, that is 3 - 1 + 1 = 3.
  mPagsBandasPrevias += P - (InitPag < 1 ? 1 : InitPag) + 1;
  // -1: the last band ends the document with the total, and earlier bands open a new page for the
  // next one. -2: every band ends the document. 0 with several bands: a new page between bands and
  // no EndDoc. Other values add nothing here.
  if (CallEndDoc == -1) {
    if (mBandLastCol >= cols - 1) {
      PrtFooter(*s, QStringLiteral("Total Págs. ") + QString::number(totalPags), FX);
      if (!s->EndDoc()) NoteFailure(s);
    } else {
      PrtFooter(*s, QStringLiteral("Continua >>>"), FX);
      PrintSurface* n = PrtNewPage(target);
      if (!n) NoteFailure(s);
      else s = n;
    }
  } else if (CallEndDoc == -2) {
    PrtFooter(*s, QStringLiteral("Continua >>>"), FX);
    if (!s->EndDoc()) NoteFailure(s);
  } else if (CallEndDoc == 0 && TieneMasDe1Franja) {
    if (mBandLastCol < cols - 1) {
      PrtFooter(*s, QStringLiteral("Continua >>>"), FX);
      PrintSurface* n = PrtNewPage(target);
      if (!n) NoteFailure(s);
      else s = n;
    }
  }
  // Records a surface failure from the final steps, if none was recorded before.
  NoteFailure(s);

  // 11. Put the surface's font, colour and line style back.
  s->SetFontName(keptFont.name);
  s->SetFontBold(keptFont.bold);
  s->SetFontSize(keptFont.size);
  s->SetFontUnderline(keptFont.underline);
  s->SetForeColor(keptColor);
  s->SetDrawStyle(keptDrawStyle);
  // The band's last page number.
  return P;
}

// ---------------------------------------------------------------- module

void PrtGridDefaults(ClsPrtFlxGrid& prt) {
  // Puts prt's per-report settings back to the values Clear gives them. Widths, fonts, texts,
  // PrintNumPag and PrintHora are left as they are. BuffEnc and Obs are cleared only on gPrtGrid,
  // when there is one.
  prt.CallEndDoc = -1;
  prt.ColObligatoria = 1;
  prt.PrintHeader = true;
  prt.EsContinuacion = false;
  prt.GrFontName.clear();
  prt.GrFontSize = -1;
  prt.TotFntBold = true;
  prt.InitPag = -1;
  prt.CellHeight = 0;
  prt.FmtCol = -1;
  prt.PrintFecha = true;
  if (gPrtGrid) {
    gPrtGrid->FmtCol = -1;
    gPrtGrid->BuffEnc.clear();
    gPrtGrid->Obs.clear();
  }
}

void GetGridColWi(const PrtGridSrc& grid, std::vector<double>& colWi, QStringList& total, double factor) {
  const int cols = grid.Cols();
  // One width per column plus a final 0, each the grid width times factor, rounded half to even
  // (1000 × 1.25 gives 1250). total gets cols + 1 empty texts.
  colWi.assign(cols + 1, 0);
  total.clear();
  for (int i = 0; i <= cols; ++i) total << QString();
  for (int n = 0; n < cols; ++n) colWi[n] = RoundEven(grid.ColWidth(n) * factor);
}
