/*
 * Prints a payslip grid as a framed table across pages, then the employee's signature block.
 * PrtLiqGridFlex scales the column widths by a factor from the INI file and centres the table.
 * Each pass of its loop prints one page: the title, the top rule, the headings from the fixed
 * rows, data rows down to a bottom margin, then the vertical and bottom rules, followed either by
 * the end or by "Continua >>>" and a new page. The printer's font is read first and put back at
 * the end. A printer failure found at any check leaves through one exit that drops the document.
 */
#include "PrtLiqGrid.h"

#include "PrtGridReport.h"

#include <QDate>
#include <array>
#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EnvUtil.h"
#include "FlexGrid.h"
#include "Ini.h"
#include "EmprActual.h"
#include "Msg.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtHelpers.h"
#include "PrtWrap.h"

namespace {

QString ErrLine(const PrintSurface& s) {
  return QStringLiteral("Error ") + QString::number(s.ErrNumber()) + QStringLiteral(", ") + s.ErrDescription();
}

}  // namespace

// The fields are read from gEmprOpciones on each call, so a change of company takes effect the
// next time a payslip is printed.
PrtFirmaPos PrtFirmaOffsets() { return PrtFirmaPos{gEmprOpciones.FirmaX, gEmprOpciones.FirmaY}; }

void PrtFootText(const QString& text, int x) { PrtGridFooter(text, x, QStringLiteral("Times New Roman")); }

int PrtLiqGridFlex(FlexGrid* Grid, const QString& Titulo, long& PosY, long& PosX, bool PrintFecha,
                   std::vector<int16_t>& ColWi, int ColObligatoria, const QString& TextoRecibo,
                   const QString& NomEmpleado, int CallEndDoc, int NTotLines, int PrintHeader,
                   const QString& GrFontName, double GrFontSize, PictureBox* PicFirma) {
  // A null grid returns 0 without showing a message.
  if (!Grid) return 0;
  std::shared_ptr<PrtGridSrc> src = PrtGridOf(Grid);
  PrtGridSrc& g = *src;
  const int rows = g.Rows(), cols = g.Cols();

  // Preparation.
  if (rows <= 1) {
    // A grid with only its heading row, or no rows, counts as empty.
    MsgAviso(QStringLiteral("Listado vacío."), MsgStyle::Exclamation);
    return 0;
  }
  g.SetCurrentCell(1, 0);
  // The factor lies below 2, so either sign is its decimal sign ("0.5" and "0,5").
  QString fact = ReadIniKey(gIniFile, QStringLiteral("Opciones"), QStringLiteral("PrtFactX"), QStringLiteral("1"));
  // A comma is turned into a point before parsing, so "0,8" reads as 0.8.
  double f = zdrenv::ValNum(fact.replace(u',', u'.'));
  // Any value not strictly between 0 and 2 falls back to 1.
  if (!(f > 0 && f < 2)) f = 1;
  ColWi.assign(size_t(cols), 0);
  long W = 0;
  for (int c = 0; c < cols; ++c) {
    const double w = std::nearbyint(g.ColWidth(c) * f);
    // Each width is scaled, rounded and clamped to the int16 range: width 1500 with factor 0.8
    // gives 1200.
    ColWi[size_t(c)] = int16_t(std::clamp(w, -32768.0, 32767.0));
    W += ColWi[size_t(c)];
  }
  // A total of 0 or less, or above 32767, is reported as not fitting on a sheet and nothing is
  // printed.
  if (W <= 0 || W > 32767) {
    MsgAviso(QStringLiteral("La liquidación no tiene columnas que imprimir en el ancho de una hoja."),
             MsgStyle::Exclamation);
    return 0;
  }
  PrintSurface& p = Printer();
  p.ClearError();
  // The table is centred with 300 extra units: a page 12000 wide and W 9000 give x0 = (12000 -
  // 9000 - 300) / 2 = 1350 and R = 1350 + 9000 + 30 = 10380.
  const double x0 = std::nearbyint((p.Width() - W - 300) / 2.0);
  const double R = x0 + W + 30;
  const QString keepName = p.FontName();
  const bool keepBold = p.FontBold();
  const double keepSize = p.FontSize();
  const bool keepUnderline = p.FontUnderline();
  const long keepColor = p.ForeColor();

  // Common failure exit. It takes the message before KillDoc and ClearError change the error
  // state, drops the document, restores the font name, bold and size, and shows one message.
  auto fail = [&]() {
    const QString msg = ErrLine(p);
    p.KillDoc();
    p.SetFontName(keepName);
    p.SetFontBold(keepBold);
    p.SetFontSize(keepSize);
    p.ClearError();
    MsgAviso(msg, MsgStyle::Exclamation);
    return PrtResult::Failed;
  };

  // Printer test.
  p.SetFontName(QStringLiteral("Times New Roman"));
  p.SetFontSize(10);
  p.SetFontBold(false);
  // A failure after setting a common font means the printer cannot be used; nothing has been
  // printed yet.
  if (p.Failed()) return fail();

  // An empty name or a size of -1 takes the grid's own font.
  p.SetFontName(GrFontName.isEmpty() ? g.FontName() : GrFontName);
  p.SetFontBold(false);
  p.SetFontSize(GrFontSize == -1 ? g.FontSize() : GrFontSize);

  int fmtCol = -1;
  // If several heading cells read ".FMT", the last one is used.
  for (int c = 0; c < cols; ++c)
    if (g.TextMatrix(0, c) == QLatin1String(".FMT")) fmtCol = c;

  int r = g.FixedRows();
  // The height of row 2, or of row 1 when there are fewer than three rows, and half of it set the
  // spacing of every row.
  const int H = g.RowHeight(rows >= 3 ? 2 : 1);
  const double H2 = H / 2.0;
  g.SetCurrentCell(0, 0);
  const double footX = p.Width() - 2000;
  // Marks columns 0 to 100 whose heading is right-aligned (7); the frame's vertical rule for a
  // marked column starts lower. Columns past 100 are never marked.
  std::array<bool, 101> rightMark{};
  double sigX = 0, sigY = 0;

  // r carries the next data row from one page to the next.
  while (r < rows) {
    // 1. Title block.
    if (PrintHeader == -1) {
      // The title block prints only when PrintHeader is -1, and then on every page, 200 below
      // PosY.
      p.SetCurrentY(PosY + 200);
      p.SetFontSize(11);
      p.SetFontBold(true);
      p.PrintTab(12);
      p.SetCurrentX((p.Width() - p.TextWidth(Titulo)) / 2);
      p.Print(Titulo);
      p.SetFontBold(false);
      p.Print();
      p.SetFontSize(8);
      if (PrintFecha) {
        p.SetFontSize(8);
        p.SetCurrentX(footX);
        p.Print(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
      }
    }
    // 2. Top rule.
    const double y0 = std::nearbyint(p.CurrentY());
    // The top rule goes at the current position, rounded; y0 is kept as the starting point of the
    // frame's vertical rules.
    p.Line(x0, y0, R, y0, 0);
    p.SetCurrentX(x0);
    p.SetCurrentY(y0 + H2);
    // 3. Headings.
    const int fixedRows = g.FixedRows();
    if (fixedRows != 0) {
      for (int hr = 0; hr < fixedRows; ++hr) {
        double x = x0;
        for (int c = 0; c < cols; ++c) {
          QString text = g.TextMatrix(hr, c);
          int align = 2;
          if (hr == 0) {
            const int fa = g.FixedAlignment(c);
            // Only heading row 0 takes alignment: fixed alignment 7 is right and 1 is left, and
            // every other value is centred. Lower heading rows are trimmed and centred.
            if (fa == 7) {
              align = 1;
              if (c <= 100) rightMark[size_t(c)] = true;
            } else if (fa == 1) {
              align = 0;
            }
          } else {
            text = text.trimmed();
          }
          PrtTextInWidth(p, text, int(x), ColWi[size_t(c)], align);
          x += ColWi[size_t(c)];
        }
        p.SetCurrentY(p.CurrentY() + H);
      }
      // Rule under the headings, 30 below the current line.
      p.Line(x0, p.CurrentY() + 30, R, p.CurrentY() + 30, 0);
    }
    // 4. Data rows.
    while (r < rows) {
      // Hidden rows (height 0) and rows whose mandatory cell is empty are skipped and take no room
      // on the page.
      if (g.RowHeight(r) == 0 || g.TextMatrix(r, ColObligatoria).isEmpty()) {
        ++r;
        continue;
      }
      if (fmtCol >= 0) {
        const QString codes = g.TextMatrix(r, fmtCol);
        // Codes apply in order. After "C" the rest of the string is read as the colour number, so
        // nothing can follow it: "BC255" sets bold, then colour 255.
        for (int i = 0; i < codes.size(); ++i) {
          const QChar ch = codes[i];
          if (ch == u'L' || ch == u'T') {
            // The draw style is saved and put back around the rule, so only "T" rules are dashed.
            const int keepStyle = p.DrawStyle();
            if (ch == u'T') p.SetDrawStyle(PrtDrawStyle::Dash);
            p.Line(x0, p.CurrentY() + 90, R, p.CurrentY() + 90, 0);
            p.SetDrawStyle(keepStyle);
          } else if (ch == u'B') {
            p.SetFontBold(true);
          } else if (ch == u'S') {
            p.SetFontBold(true);
            p.SetFontSize(10);
          } else if (ch == u'U') {
            p.SetFontUnderline(true);
          } else if (ch == u'C') {
            p.SetForeColor(long(std::nearbyint(zdrenv::ValNum(codes.mid(i + 1)))));
            break;
          }
        }
      }
      // Half a row height before and after the text spaces the rows.
      p.SetCurrentY(p.CurrentY() + H2);
      double x = x0;
      for (int c = 0; c < cols; ++c) {
        const int w = ColWi[size_t(c)];
        // A zero-width column is skipped entirely: x does not move and it gets no rule.
        if (w == 0) continue;
        const int ca = g.ColAlignment(c);
        // Column alignment 4 centres and 7 aligns right; any other value aligns left, with two
        // leading blanks as padding.
        if (ca == 4)
          PrtTextInWidth(p, g.TextMatrix(r, c), int(x), w, 2);
        else if (ca == 7)
          PrtTextInWidth(p, g.TextMatrix(r, c), int(x), w, 1);
        else
          PrtTextInWidth(p, QStringLiteral("  ") + g.TextMatrix(r, c), int(x), w, 0);
        x += w;
      }
      ++r;
      p.SetCurrentY(p.CurrentY() + H2);
      // After each row, bold and size go back to "not bold, 8 points" rather than to the saved
      // font, so "B" and "S" last only for their row.
      p.SetFontBold(false);
      p.SetFontSize(8);
      // Underline and colour of a row's codes end with the row.
      p.SetFontUnderline(keepUnderline);
      p.SetForeColor(keepColor);
      // The page ends once the position is within 2000 of the page bottom; r is left at the next
      // row to print.
      if (p.CurrentY() >= p.Height() - 2000) break;
    }
    // 5. Frame.
    p.SetCurrentY(p.CurrentY() + H2);
    // The left edge runs from the top rule down past the last row.
    p.Line(x0, y0, x0, p.CurrentY() + 30, 0);
    double x = x0;
    for (int c = 0; c < cols; ++c) {
      const int w = ColWi[size_t(c)];
      if (w == 0) continue;
      x += w;
      const bool mark = c <= 100 && rightMark[size_t(c)];
      // Each rule sits 30 to the right of its column's edge, which makes the last one meet R = x0
      // + W + 30. A marked column's rule starts 2.5 half-heights below the top rule.
      p.Line(x + 30, mark ? y0 + 2.5 * H2 : y0, x + 30, p.CurrentY(), 0);
    }
    const double bottom = p.CurrentY();
    p.Line(x0, bottom, R, bottom, 0);
    // 6. Last page, or the next one.
    if (r >= rows) {
      // After the last row, the table's bottom-left corner becomes the signature picture's origin;
      // sigX and sigY stay 0 if the loop stops any other way.
      sigX = x0;
      sigY = bottom;
      break;
    }
    PrtFootText(QStringLiteral("Continua >>>"), int(footX));
    p.NewPage();
    // A failed new page leaves the loop; the signature block is then skipped and the failure is
    // handled below.
    if (p.Failed()) break;
  }
  p.SetCurrentY(p.CurrentY() + H2);

  // Signature block.
  if (!NomEmpleado.isEmpty() && !p.Failed()) {
    // The block needs room for NTotLines lines of 315 plus the 2000 margin. With a page 16000 high
    // and NTotLines 4, any position at or below 16000 - 1260 - 2000 = 12740 moves it to a new page
    // after four blank lines.
    if (p.CurrentY() >= p.Height() - 315.0 * NTotLines - 2000) {
      PrtFootText(QStringLiteral("Continua >>>"), int(footX));
      p.NewPage();
      for (int i = 0; i < 4; ++i) p.Print();
    }
    // A size of 8 points or less is raised to 9 and bold is turned off.
    if (p.FontSize() <= 8) {
      p.SetFontBold(false);
      p.SetFontSize(9);
    }
    for (int i = 0; i < 3; ++i) p.Print();
    const double TW = p.TextWidth(NomEmpleado);
    // The signature rule lies 90 below the current line and runs from x0 plus the name's width to
    // the table's right edge.
    p.Line(x0 + TW, p.CurrentY() + 90, R, p.CurrentY() + 90, 0);
    p.SetCurrentX((p.Width() + x0 - TW) / 2);
    p.Print(NomEmpleado);
    p.Print(QString());
    PrintSurface* target = &p;
    // Wrapping stops after the line that passes 500 below the name. The text runs from 400 left of
    // the table to 200 past the grid control's width.
    long stopY = long(std::nearbyint(p.CurrentY() + 500));
    PrtWrapTexto(0, long(x0 - 400), long(x0 + CtlWidth(Grid) + 200), TextoRecibo, target, stopY);
    if (PicFirma && PicFirma->HasPicture()) {
      const PrtFirmaPos firmaPos = PrtFirmaOffsets();
      const double fx = firmaPos.x, fy = firmaPos.y;
      // The position is saved and put back around the painting, so PosX and PosY report where the
      // text ended, not where the picture is.
      const double keepX = p.CurrentX(), keepY = p.CurrentY();
      p.PaintPicture(PicFirma->Picture().toImage(), sigX + fx, sigY + fy, CtlWidth(PicFirma), CtlHeight(PicFirma));
      p.SetCurrentX(keepX);
      p.SetCurrentY(keepY);
    }
  }

  // Any failure since the last check, including a failed new page, ends here.
  if (p.Failed()) return fail();
  // End.
  if (CallEndDoc == -2) PrtFootText(QStringLiteral("Continua >>>"), int(footX));
  if (CallEndDoc == -1 || CallEndDoc == -2) p.EndDoc();
  p.SetFontName(keepName);
  p.SetFontBold(keepBold);
  p.SetFontSize(keepSize);
  // PosY and PosX tell the caller where to continue printing.
  PosY = long(std::nearbyint(p.CurrentY()));
  PosX = long(std::nearbyint(p.CurrentX()));
  if (p.Failed()) return fail();
  // The table's width, without the frame's extra 30.
  return int(W);
}
