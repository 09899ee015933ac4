/*
 * Prints a PrtGridSrc as a paged report on the program's printer. Each page prints a header, the
 * fixed-row headings, data rows until 2000 twips above the bottom, and column rules. PrtGridFooter
 * writes "Continua >>>" before each new page. Totals, a wrapped remark and the end of the document
 * follow the last page. The printer's font, colour and draw style are saved first and put back at
 * the end; a failure is shown once and gives -2.
 */
#include "PrtGridReport.h"

#include <QDate>
#include <cmath>

#include "DialogService.h"
#include "EnvUtil.h"
#include "Msg.h"
#include "PrintSurface.h"
#include "PrtHelpers.h"

namespace {

// Out-of-range indices read as empty, so a short Total list means no totals.
QString TotalAt(const QStringList& total, int i) { return i >= 0 && i < total.size() ? total[i] : QString(); }

}  // namespace

// Saves the font name, bold and size, prints 1500 twips above the bottom and restores them;
// CurrentY is left after the footer text.
void PrtGridFooter(const QString& text, int x, const QString& fontName) {
  PrintSurface& p = Printer();
  const QString name = p.FontName();
  const bool bold = p.FontBold();
  const double size = p.FontSize();
  p.SetCurrentY(p.Height() - 1500);
  p.SetFontName(fontName);
  p.SetFontBold(false);
  p.SetFontSize(8);
  p.SetCurrentX(x);
  p.Print(text);
  p.SetFontName(name);
  p.SetFontBold(bold);
  p.SetFontSize(size);
}

void PrtGridReportTot(int x, const QStringList& Total, const std::vector<int>& ColWi, PrtGridSrc& Grid, int n) {
  const int cols = Grid.Cols();
  const int b = (n - 1) * cols;
  if (TotalAt(Total, b).isEmpty()) return;
  auto wi = [&](int i) { return i >= 0 && i < int(ColWi.size()) ? ColWi[i] : 0; };
  for (int i = 0; i < cols; ++i) {
    if (wi(i) <= 0) continue;
    // Over the first column with a positive width it prints Total[b], or "TOTAL" when that
    // column's entry is empty, centred (align 2).
    const QString label = TotalAt(Total, b + i).isEmpty() ? QStringLiteral("TOTAL") : TotalAt(Total, b);
    PrtTextInWidth(label, x, wi(i), 2);  // at the table's left edge
    break;
  }
  // Columns 1 on are printed from just past column 0's width; column 0's text appears only through
  // the label above.
  int xc = x + wi(0);
  for (int i = 1; i < cols; ++i) {
    const QString t = TotalAt(Total, b + i);
    if (!t.isEmpty()) {
      const int ca = Grid.ColAlignment(i);
      PrtTextInWidth(t, xc, wi(i), ca == GridAlign::Center ? 2 : ca == GridAlign::Right ? 1 : 0);
    }
    xc += wi(i);
  }
}

int PrtGridReport(PrtGridSrc& Grid, const QString& NomEmpresa, const QString& Titulo, const QString& SubTitulo1,
                  const QString& Encabezado, std::vector<int>& ColWi, const QStringList& Total, bool UseCourier,
                  int ColObligatoria, const QString& SubTitulo2, const QString& SubTitulo3, int CallEndDoc,
                  int NTotLines, int PrintHeader, const QString& GrFontName, double GrFontSize, const QString& Obs,
                  int InitPag, int TituloBold) {
  // The Courier choice has no effect on this code.
  Q_UNUSED(UseCourier);
  PrintSurface& p = Printer();
  const int rows = Grid.Rows();
  const int cols = Grid.Cols();

  // 1. Empty grid.
  if (rows <= 1) {
    MsgAviso(QStringLiteral("Listado vacío."), MsgStyle::Exclamation);
    return 0;
  }
  Grid.SetCurrentCell(1, 0);

  // 2. Widths.
  if (ColObligatoria < 0 || ColObligatoria >= int(ColWi.size()) || ColWi[ColObligatoria] == 0) {
    ColWi.assign(cols, 0);
    for (int i = 0; i < cols; ++i) ColWi[i] = Grid.ColWidth(i);
  } else if (int(ColWi.size()) < cols) {
    MsgAviso(QStringLiteral("Error 9, Subíndice fuera del intervalo"), MsgStyle::Exclamation);
    return -2;
  }
  long W = 0;
  for (int i = 0; i < cols; ++i) W += ColWi[i];

  // 3-4. Left edge, font kept, footer position.
  double L = std::nearbyint((p.Width() - 300 - W) / 2.0);
  const PrtFontState kept = p.Font();
  const long keptColor = p.ForeColor();
  const int keptDrawStyle = p.DrawStyle();
  // P is the x used for the page number, the date and every footer.
  const int P = int(p.Width() - 2000);
  p.ClearError();

  // 5. Printer check.
  p.SetFontName(QStringLiteral("Arial"));
  p.SetFontSize(10);
  p.SetFontBold(false);
  p.SetForeColor(0);
  p.SetDrawStyle(PrtDrawStyle::Solid);
  bool shown = false;
  // A failure or a missing device name is shown once, but printing goes on; shown stops a second
  // message at the end.
  if (p.Failed() || p.DeviceName().isEmpty()) {
    const int n = p.Failed() ? p.ErrNumber() : kErrNoPrinter;
    const QString d = p.Failed() ? p.ErrDescription() : QStringLiteral("No hay ninguna impresora instalada");
    MsgAviso(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + d, MsgStyle::Exclamation);
    shown = true;
  }

  // 6. Format column.
  int fmtCol = -1;
  // The last column headed ".FMT" wins; its text per row carries format letters.
  for (int c = 0; c < cols; ++c)
    if (Grid.TextMatrix(0, c) == QLatin1String(".FMT")) fmtCol = c;

  // 7. Page number, first row, row pitch.
  int page = InitPag < 1 ? 1 : InitPag;
  int next = Grid.FixedRows();
  Grid.SetCurrentCell(0, 0);
  // CH is the row pitch, taken from row 0's height, or 225 twips when that is 0.
  double CH = Grid.RowHeight(0);
  if (CH == 0) CH = 225;
  // One flag per column up to 100: 1 marks a right-aligned heading, whose vertical rule then
  // starts 2.5 * CH / 2 lower.
  std::vector<int> flag(101, 0);
  // A row prints only when it is visible and its ColObligatoria cell is not empty.
  auto rowPrints = [&](int r) { return Grid.RowHeight(r) != 0 && !Grid.TextMatrix(r, ColObligatoria).isEmpty(); };
  auto bodyFont = [&]() {
    p.SetFontName(GrFontName.isEmpty() ? Grid.FontName() : GrFontName);
    p.SetFontBold(false);
    p.SetFontSize(GrFontSize == -1 ? Grid.FontSize() : GrFontSize);
  };

  double T = 0;
  while (next < rows) {
    // 9. Page header.
    if (PrintHeader == -1) {
      p.SetCurrentY(0);
      p.Print();
      p.Print();
      p.SetFontName(QStringLiteral("Arial"));
      p.SetFontSize(10);
      p.PrintTab(12);
      if (L < 0) L = p.CurrentX();
      p.SetFontUnderline(true);
      p.SetFontSize(18);
      p.Print(NomEmpresa, false);
      p.SetFontUnderline(false);
      p.SetFontSize(8);
      p.SetCurrentX(P);
      p.Print(QStringLiteral(" Pág. ") + QString::number(page));
      p.SetFontSize(8);
      p.SetCurrentX(P);
      p.Print(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
      p.SetFontSize(10);
      double subW = 0;
      // The widest subtitle at 10 points gives all subtitles one shared left edge, centring them
      // as a block.
      for (const QString* st : {&SubTitulo1, &SubTitulo2, &SubTitulo3}) subW = std::max(subW, p.TextWidth(*st));
      subW = std::round(subW);
      if (!Titulo.isEmpty()) {
        p.Print();
        if (TituloBold == -1) {
          p.SetFontSize(14);
          p.SetFontBold(true);
        } else {
          p.SetFontSize(12);
        }
        p.PrintTab(12);
        p.SetCurrentX((p.Width() - p.TextWidth(Titulo)) / 2);
        p.Print(Titulo);
        if (TituloBold == -1) p.SetFontBold(false);
      }
      for (const QString* st : {&SubTitulo1, &SubTitulo2, &SubTitulo3}) {
        if (st->isEmpty()) continue;
        p.SetFontSize(10);
        p.PrintTab(12);
        p.SetCurrentX((p.Width() - subW) / 2);
        p.Print(*st);
      }
      p.Print();
      p.Print();
      if (!Encabezado.isEmpty()) {
        p.SetFontSize(10);
        // Heading lines are split on CRLF and printed at the table's left edge.
        for (const QString& line : Encabezado.split(QStringLiteral("\r\n"))) {
          p.SetCurrentX(L);
          p.Print(line);
        }
        p.Print();
      }
    } else if (!Titulo.isEmpty()) {
      // 10. Title only.
      p.Print();
      p.Print();
      p.SetFontName(QStringLiteral("Arial"));
      p.SetFontSize(10);
      p.PrintTab(12);
      p.SetCurrentX((p.Width() - p.TextWidth(Titulo)) / 2);
      p.Print(Titulo);
      p.Print();
      p.Print();
    }
    // R is the table's right edge, 30 twips past the sum of the widths.
    const double R = L + W + 30;

    // 11. Body font.
    bodyFont();

    // 12. Column headings.
    T = std::round(p.CurrentY());
    p.Line(L, T, R, T);
    p.SetCurrentX(L);
    p.SetCurrentY(T + CH / 2);
    // Row 0 headings follow FixedAlignment (right 1, left 0, otherwise centred 2); further fixed
    // rows are trimmed and centred.
    for (int r = 0; r < Grid.FixedRows(); ++r) {
      double x = L;
      for (int i = 0; i < cols; ++i) {
        if (r == 0) {
          const int fa = Grid.FixedAlignment(i);
          int align = 2;
          if (fa == GridAlign::Right) {
            align = 1;
            if (i <= 100) flag[i] = 1;
          } else if (fa == GridAlign::Left) {
            align = 0;
          }
          PrtTextInWidth(p, Grid.TextMatrix(0, i), int(x), ColWi[i], align);
        } else {
          PrtTextInWidth(p, Grid.TextMatrix(r, i).trimmed(), int(x), ColWi[i], 2);
        }
        x += ColWi[i];
      }
      p.SetCurrentY(p.CurrentY() + CH);
    }
    p.Line(L, p.CurrentY() + 30, R, p.CurrentY() + 30);

    // 13. Data rows.
    while (next < rows) {
      if (!rowPrints(next)) {
        ++next;
        continue;
      }
      // Format letters: L draws a solid rule, T a dashed rule, B sets bold, U sets underline, and
      // C sets the colour from the number after it and ends the scan; "BC255" gives bold and
      // colour 255.
      if (fmtCol >= 0) {
        const QString fmt = Grid.TextMatrix(next, fmtCol);
        for (int i = 0; i < fmt.size(); ++i) {
          const QChar c = fmt[i];
          if (c == 'L') {
            p.Line(L, p.CurrentY() + 90, R, p.CurrentY() + 90);
          } else if (c == 'T') {
            const int ds = p.DrawStyle();
            p.SetDrawStyle(PrtDrawStyle::Dash);
            p.Line(L, p.CurrentY() + 90, R, p.CurrentY() + 90);
            p.SetDrawStyle(ds);
          } else if (c == 'B') {
            p.SetFontBold(true);
          } else if (c == 'U') {
            p.SetFontUnderline(true);
          } else if (c == 'C') {
            p.SetForeColor(long(zdrenv::ValNum(fmt.mid(i + 1))));
            break;
          }
        }
      }
      // Half a pitch before and half after give each row CH.
      p.SetCurrentY(p.CurrentY() + CH / 2);
      p.SetCurrentX(L);
      double x = L;
      for (int i = 0; i < cols; ++i) {
        if (ColWi[i] == 0) continue;
        const int ca = Grid.ColAlignment(i);
        QString t = Grid.TextMatrix(next, i);
        int align = 0;
        if (ca == GridAlign::Center) align = 2;
        else if (ca == GridAlign::Right) align = 1;
        else t = QStringLiteral("  ") + t;
        PrtTextInWidth(p, t, int(x), ColWi[i], align);
        x += ColWi[i];
      }
      // Bold, underline and colour belong to this row only.
      p.SetCurrentY(p.CurrentY() + CH / 2);
      p.SetFontBold(false);
      p.SetFontUnderline(false);
      p.SetForeColor(0);
      ++next;
      // The page breaks after the row that reaches 2000 twips above the bottom.
      if (p.CurrentY() >= p.Height() - 2000) break;
    }

    // 14. Page rules.
    p.SetCurrentY(p.CurrentY() + CH / 2);
    const double Yb = p.CurrentY() + 30;
    p.Line(L, T, L, Yb);
    double xi = L;
    for (int i = 0; i < cols; ++i) {
      if (ColWi[i] == 0) continue;
      xi += ColWi[i];
      if (i > 100) continue;
      // Each column's rule sits 30 twips past its right edge; columns over 100 get no rule.
      p.Line(xi + 30, T + flag[i] * 2.5 * CH / 2, xi + 30, Yb);
    }
    p.Line(L, Yb, R, Yb);

    // 15. Next page while any row is left to print.
    bool more = false;
    // A new page starts only when some later row would print, so no empty last page follows.
    for (int r = next; r < rows && !more; ++r) more = rowPrints(r);
    if (!more) break;
    PrtGridFooter(QStringLiteral("Continua >>>"), P);
    p.NewPage();
    ++page;
  }

  // 16-17. Totals.
  const double R = L + W + 30;
  double Y0 = std::round(p.CurrentY());
  p.SetCurrentY(p.CurrentY() + CH / 2);
  if (!TotalAt(Total, 0).isEmpty()) {
    // Totals move to a new page when NTotLines lines of 315 twips and the 2000-twip bottom margin
    // do not fit; four empty lines open that page.
    if (p.CurrentY() >= p.Height() - NTotLines * 315 - 2000) {
      PrtGridFooter(QStringLiteral("Continua >>>"), P);
      p.NewPage();
      ++page;
      Y0 = std::round(p.CurrentY());
      for (int k = 0; k < 4; ++k) p.Print();
    }
    for (int n = 1; n <= NTotLines; ++n) {
      PrtGridReportTot(int(L), Total, ColWi, Grid, n);
      p.SetCurrentY(p.CurrentY() + CH);
    }
    const double cy = p.CurrentY();
    // The totals frame runs from Y0, the table's end, to below the last totals line.
    p.Line(L, Y0, L, cy);
    p.Line(R, Y0, R, cy);
    p.Line(L, cy, R, cy);
  }

  // 18. Remark.
  if (!Obs.isEmpty()) {
    // The remark moves to a new page when it starts within 2630 twips of the bottom.
    if (p.CurrentY() >= p.Height() - 2630) {
      PrtGridFooter(QStringLiteral("Continua >>>"), P);
      p.NewPage();
      ++page;
      for (int k = 0; k < 4; ++k) p.Print();
    }
    if (p.FontSize() <= 8) {
      p.SetFontBold(false);
      p.SetFontSize(9);
    }
    p.Print();
    // The trailing space lets the last word end at a space; n shrinks until the text fits W, and
    // the line breaks after the last space within n, or at n when there is none.
    QString s = Obs + ' ';
    while (!s.isEmpty()) {
      int n = s.size();
      while (n > 1 && p.TextWidth(s.left(n)) > W) --n;
      int m = s.lastIndexOf(' ', n - 1) + 1;
      if (m == 0) m = n;
      p.SetCurrentX(L);
      p.Print(s.left(m));
      s = s.mid(m);
    }
  }

  // 19. End of the document.
  if (CallEndDoc == -1) {
    PrtGridFooter(QStringLiteral("Total Págs. ") + QString::number(page), P);
    p.EndDoc();
  } else if (CallEndDoc == -2) {
    PrtGridFooter(QStringLiteral("Continua >>>"), P);
    p.EndDoc();
  }

  // 20. Put the printer's font, colour and line style back.
  p.SetFontName(kept.name);
  p.SetFontBold(kept.bold);
  p.SetFontSize(kept.size);
  p.SetFontUnderline(kept.underline);
  p.SetForeColor(keptColor);
  p.SetDrawStyle(keptDrawStyle);
  // On failure the result is -2, with the message shown unless it was shown at the printer check.
  if (p.Failed()) {
    if (!shown)
      MsgAviso(QStringLiteral("Error ") + QString::number(p.ErrNumber()) + QStringLiteral(", ") + p.ErrDescription(),
               MsgStyle::Exclamation);
    return -2;
  }
  return page;
}
