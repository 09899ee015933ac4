// The one-call grid report and the printer helpers, on a recording printer;
// and the report printer reading a real flex grid.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>

#include "ClsPrtFlxGrid.h"
#include "FlexGrid.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtGridReport.h"
#include "PrtHelpers.h"
#include "PrtObjects.h"
#include "PrtWrap.h"
#include "PrtTestSupport.h"
#include "TestSupport.h"
#include "EmprPrtPrueba.h"

namespace {

// Adds nothing of its own to the recording printer fixture; the tests below use its printer and
// its lookups.
class PrtModuleTest : public RecordingPrinterTest {
 protected:
};

// Heading row and n rows: denomination, count, format codes.
PrtGridTable Cash(int n) {
  // One heading row plus n body rows, three columns. Cash(0) leaves only the heading, which the
  // empty-grid test relies on.
  PrtGridTable g(n + 1, 3);
  g.SetRow(0, {"Denominación", "Cantidad", ".FMT"});
  // Only two values are given, so the third cell of each body row stays empty and the row gets no
  // format code until a test sets one.
  for (int r = 1; r <= n; ++r) g.SetRow(r, {QStringLiteral("Billete %1").arg(r), QString::number(r)});
  // Both the body and the fixed heading of the count column are right-aligned, so heading and
  // amounts share one edge.
  g.SetColAlignment(1, GridAlign::Right);
  g.SetFixedAlignment(1, GridAlign::Right);
  return g;
}

// Eighty rows are enough to need at least two pages, so the per-page header, footer and
// continuation marks can be checked on each one.
TEST_F(PrtModuleTest, GridReportPagesHeaderAndFooters) {
  PrtGridTable g = Cash(80);
  // A width of 0 for the third column keeps the ".FMT" marker column off the page while its codes
  // still steer each row.
  std::vector<int> wi{3000, 1500, 0};
  // The value returned is the number of the last page printed, checked against the document's page
  // count.
  const int last = PrtGridReport(g, "Comercial Ñandú Ltda.", "Resultado de Revisión", "", "Período: Diciembre 2026",
                                 wi, {});
  ASSERT_EQ(printer->Documents().size(), 1u);
  const int pages = Doc().pages;
  EXPECT_EQ(last, pages);
  ASSERT_GE(pages, 2);
  for (int p = 1; p <= pages; ++p) {
    SCOPED_TRACE(p);
    const PrtItem* co = Find("Comercial Ñandú Ltda.", p);
    ASSERT_NE(co, nullptr);
    // The company line is printed at 18 points and underlined on every page.
    EXPECT_EQ(co->font.size, 18);
    EXPECT_TRUE(co->font.underline);
    // Each page carries its own " Pág. n" mark and today's date as dd/MM/yyyy.
    EXPECT_NE(Find(QStringLiteral(" Pág. %1").arg(p), p), nullptr);
    EXPECT_NE(Find(QDate::currentDate().toString("dd/MM/yyyy"), p), nullptr);
    EXPECT_EQ(Find("Resultado de Revisión", p)->font.size, 12);
    EXPECT_NE(Find("Período: Diciembre 2026", p), nullptr);
    EXPECT_NE(Find("Cantidad", p), nullptr);
    EXPECT_FALSE(Find("Denominación", p)->font.underline);  // underline ends with the company line
    // "Continua >>>" is printed on every page except the last, and only the last page gets "Total
    // Págs.".
    EXPECT_EQ(Find("Continua >>>", p) != nullptr, p < pages);
  }
  EXPECT_NE(Find(QStringLiteral("Total Págs. %1").arg(pages), pages), nullptr);
  // Body cells in the first column are printed with two leading blanks.
  for (int r = 1; r <= 80; ++r) EXPECT_NE(Find(QStringLiteral("  Billete %1").arg(r)), nullptr) << r;
  EXPECT_EQ(Find(".FMT"), nullptr);  // width 0: the marker column is not printed
}

// Codes read from the third column: "LB" makes row 1 bold, "C255" makes row 2 colour 255, "U"
// underlines row 4, and row 3 has no code and stays plain.
TEST_F(PrtModuleTest, GridReportFormatCodesLastOneRowAndThePrinterIsLeftAsFound) {
  PrtGridTable g = Cash(5);
  g.SetText(1, 2, "LB");
  g.SetText(2, 2, "C255");
  g.SetText(4, 2, "U");
  // Row 5 has height 0, so it must not appear at all.
  g.SetRowHeight(5, 0);  // hidden rows take no room
  std::vector<int> wi{3000, 1500, 0};
  // The printer's font is set before the report so the checks at the end can show that the report
  // restores it.
  printer->SetFontName("Times New Roman");
  printer->SetFontUnderline(false);
  // The last argument is the totals row: a label, an amount, and an empty cell for the hidden
  // column.
  PrtGridReport(g, "", "Efectivo", "", "", wi, {"TOTAL", "10", ""});
  struct {
    int row;
    bool bold, underline;
    long color;
  } want[] = {{1, true, false, 0}, {2, false, false, 255}, {3, false, false, 0}, {4, false, true, 0}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.row);
    const PrtItem* it = Find(QStringLiteral("  Billete %1").arg(w.row));
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->font.bold, w.bold);
    EXPECT_EQ(it->font.underline, w.underline);
    EXPECT_EQ(it->color, w.color);
  }
  EXPECT_EQ(Find("  Billete 5"), nullptr);
  // Totals: the label in the first printed column, amounts by the column's alignment.
  const PrtItem* ten = Find("10");
  ASSERT_NE(ten, nullptr);
  EXPECT_NE(Find("TOTAL"), nullptr);
  EXPECT_EQ(printer->FontName(), "Times New Roman");
  EXPECT_FALSE(printer->FontUnderline());
  EXPECT_EQ(printer->ForeColor(), 0);
}

// An empty grid returns 0, shows "Listado vacío." once and never opens a document; a failing
// printer returns -2 with one error message.
TEST_F(PrtModuleTest, GridReportOfAnEmptyGridOrOnAFailingPrinter) {
  PrtGridTable empty = Cash(0);
  std::vector<int> wi{3000, 1500, 0};
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(PrtGridReport(empty, "", "Efectivo", "", "", wi, {}), 0);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Listado vacío."});
  EXPECT_FALSE(printer->DocOpen());

  TestDialogs().clearShown();
  PrtGridTable g = Cash(3);
  // The recording printer is made to fail partway through, after the report has started printing.
  printer->FailFrom(5);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(PrtGridReport(g, "", "Efectivo", "", "", wi, {}), -2);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Error 482, Error de impresora"});
}

// PrtTextInWidth(text, x, width, align): the text is cut to fit the width; align 1 ends it at x +
// width, 2 centres it, and 3 ignores x and keeps the current x.
TEST_F(PrtModuleTest, TextInWidth) {
  printer->SetFontName("Arial");
  printer->SetFontSize(10);
  // The width is rounded so that int(w) is an exact fit and int(w) - 1 is one twip short.
  const double w = std::round(printer->TextWidth("Remuneración"));
  struct Case {
    const char* text;
    int width, align;
    const char* printed;
    double x;  // -1: the x the case computes
  } cases[] = {
      {"Remuneración", int(w), 0, "Remuneración", 1000},       // exactly as wide: whole
      {"Remuneración", int(w) - 1, 0, "Remuneració", 1000},    // one twip short: cut
      {"Remuneración", 0, 0, "", 1000},                         // width 0 drops it all
      {"", 600, 1, "", 1600},                                   // empty text still places x
      {"", 601, 2, "", 1300.5},                                 // centred on a half twip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    // Each case starts from an empty document so only its own text is found.
    printer->KillDoc();
    PrtTextInWidth(c.text, 1000, c.width, c.align);
    const auto texts = RecordingSurface::Texts(printer->Doc());
    if (*c.printed) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0]->text, c.printed);
      EXPECT_DOUBLE_EQ(texts[0]->x, c.x);
    } else {
      EXPECT_TRUE(texts.empty());
      EXPECT_DOUBLE_EQ(printer->CurrentX(), c.x);
    }
    // Printing in a width never moves down a line.
    EXPECT_DOUBLE_EQ(printer->CurrentY(), 0);
  }
  // Right alignment ends the text on the column's edge; 3 keeps the current x.
  printer->KillDoc();
  PrtTextInWidth("abc", 1000, 2000, 1);
  EXPECT_NEAR(printer->CurrentX(), 3000, 0.5);
  printer->SetCurrentX(4321);
  PrtTextInWidth("abc", 1000, 2000, 3);
  EXPECT_DOUBLE_EQ(RecordingSurface::Texts(printer->Doc()).back()->x, 4321);
}

TEST_F(PrtModuleTest, WrappedLines) {
  printer->SetFontName("Arial");
  printer->SetFontSize(10);
  // The room is exactly the width of "uno dos tres " rounded up, so the first three words fit with
  // their trailing blank.
  const long room = long(std::ceil(printer->TextWidth("uno dos tres ")));
  struct Case {
    const char* text;
    bool noBreak;
    const char* printed;
    int used;
  } cases[] = {
      {"uno dos tres cuatro", false, "uno dos tres ", 13},  // up to and including the blank
      {"unodostrescuatrocinco", false, nullptr, 0},        // a long word: cut where it stops fitting
      {"uno\r\ndos", false, "uno", 5},                      // the first line and its line break
      {"uno\ndos", false, "uno", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    printer->KillDoc();
    PrintSurface* target = nullptr;
    // A null target is replaced by the printer and handed back through the reference.
    const int used = PrtLineaWrap(0, 500, 500 + room, c.text, c.noBreak, target);
    EXPECT_EQ(target, printer);  // no target: the printer
    const auto texts = RecordingSurface::Texts(printer->Doc());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LE(printer->TextWidth(texts[0]->text), room);
    EXPECT_DOUBLE_EQ(texts[0]->x, 500);
    if (c.printed) {
      EXPECT_EQ(texts[0]->text, c.printed);
      EXPECT_EQ(used, c.used);
    } else {
      // With no blank to break at, the cut falls where the word stops fitting, and every printed
      // character counts as used.
      EXPECT_EQ(used, texts[0]->text.size());
      EXPECT_GT(used, 5);
    }
  }
  // Line after line; the last line is left open; a bottom limit stops early.
  printer->KillDoc();
  const QString words = "uno dos tres cuatro cinco seis siete";
  PrintSurface* target = printer;
  long noLimit = 0, limit = 10;
  // PrtWrapTexto returns how many lines it printed; a limit of 0 means no bottom limit, while
  // limit 10 stops after the first line.
  const int n = PrtWrapTexto(0, 500, 500 + room, words, target, noLimit);
  const auto lines = RecordingSurface::Texts(printer->Doc());
  ASSERT_EQ(int(lines.size()), n);
  ASSERT_GE(n, 3);
  QStringList joined;
  for (auto* l : lines) {
    EXPECT_LE(printer->TextWidth(l->text), room);
    joined << l->text.trimmed();
  }
  EXPECT_EQ(joined.join(' '), words);
  // The last line is left open: the current y moved down only n - 1 line heights.
  EXPECT_DOUBLE_EQ(printer->CurrentY(), (n - 1) * printer->TextHeight());
  printer->KillDoc();
  EXPECT_EQ(PrtWrapTexto(0, 500, 500 + room, words, target, limit), 1);
  // Nothing fits: one character a line, so the text still ends.
  printer->KillDoc();
  // A one-twip room still prints one character a line, so "abc" ends after three lines instead of
  // looping.
  EXPECT_EQ(PrtWrapTexto(0, 500, 501, "abc", target, noLimit), 3);
}

TEST_F(PrtModuleTest, CompanyBlockAndPrinterChecks) {
  PonEmprPrt([] {
    PrtEmprData e;
    e.RazonSoc = "Ferretería Ñuble";
    // The RUT is printed with thousands dots and a check digit after a hyphen; an empty Giro still
    // prints its "Giro: " label.
    e.Rut = 12345678;
    e.Direccion = "Libertad 44";
    e.Comuna = "Chillán";
    e.Giro = "";
    return e;
  }());
  printer->SetFontName("Courier New");
  PrtEmprHeader();
  const QStringList want{"Ferretería Ñuble", "RUT: 12.345.678-5", "Libertad 44", "Chillán, ", "Giro: "};
  const auto texts = RecordingSurface::Texts(printer->Doc());
  ASSERT_EQ(texts.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[i]->text, want[i]);
    EXPECT_TRUE(texts[i]->font.bold);
    EXPECT_EQ(texts[i]->font.size, 9);
    // All five lines of the company block share one left x, which is greater than 0.
    EXPECT_DOUBLE_EQ(texts[i]->x, texts[0]->x);
  }
  EXPECT_GT(texts[0]->x, 0);
  EXPECT_EQ(printer->FontName(), "Arial");  // the font of the first step
  EXPECT_EQ(printer->FontSize(), 10);

  EXPECT_TRUE(ChkPrinterExists());
  // With an empty device name the check fails and shows one message.
  printer->SetDeviceName(QString());
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(ChkPrinterExists());
  EXPECT_EQ(TestDialogs().messages().last(), "Error, no existe ninguna impresora configurada en su equipo");

  cls_PrinterUtilities u;
  TestDialogs().answer(MsgResult::Ok);
  // Before a client printer is set, PutImage shows an error only when its last argument is true.
  u.PutImage(0, 0, QImage(), true);  // no printer kept yet
  EXPECT_TRUE(TestDialogs().messages().last().startsWith("Error in Procedire PutImage: \r\n"));
  u.PutImage(0, 0, QImage(), false);  // silent
  u.ClientPrinter(printer);
  // Once a client printer is set, CurrentY(0) is the printer's height, rounded.
  EXPECT_DOUBLE_EQ(u.CurrentY(0), std::round(printer->Height()));
  EXPECT_EQ(u.Width(), std::lround(printer->Width()));
}

TEST_F(PrtModuleTest, ReportPrinterReadsAFlexGrid) {
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(4);
  grid.SetFixedRows(1);
  const char* texts[4][3] = {{"Nombre", "Días", ".FMT"}, {"Ana Muñoz", "30", ""}, {"José Peña", "15", "F"},
                             {"Inés Soto", "22", "C255"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) grid.SetTextMatrix(r, c, texts[r][c]);
  grid.SetColWidth(0, 3000);
  grid.SetColWidth(1, 1000);
  grid.SetColAlignment(1, 7);
  // Only cell (2, 1), the "15", is made bold and blue; the row's "F" code makes the report take
  // that cell's own font and colour.
  grid.SelectCell(2, 1);
  grid.SetCellFontBold(true);
  grid.SetCellForeColor(PrtRgb(0, 0, 255));

  InitPrtObjects();
  PrtGridDefaults(*gPrtGrid);
  gPrtGrid->SetGrid(PrtGridOf(&grid));
  // Width 0 again keeps the format code column off the page.
  gPrtGrid->ColWi({3000, 1000, 0});
  ASSERT_EQ(gPrtGrid->PrtFlexGrid(*printer), 1);
  const PrtItem* ana = Find("  Ana Muñoz");
  ASSERT_NE(ana, nullptr);
  EXPECT_EQ(ana->font.size, grid.font().pointSizeF());
  // "F": each cell takes the grid's own bold and colour.
  EXPECT_FALSE(Find("  José Peña")->font.bold);
  EXPECT_TRUE(Find("15")->font.bold);
  EXPECT_EQ(Find("15")->color, PrtRgb(0, 0, 255));
  // "C255" colours the whole row 255 regardless of the grid's own cell colours.
  EXPECT_EQ(Find("  Inés Soto")->color, 255);
  // The right-aligned column ends on its right edge.
  RecordingSurface m;
  m.SetFont(Find("30")->font);
  // The right-aligned "30" ends on the column's right edge: GrLeft + 3000 + 1000, within half a
  // twip.
  EXPECT_NEAR(Find("30")->x + std::round(m.TextWidth("30")), gPrtGrid->GrLeft + 4000, 0.5);
}

// The printed rules between the columns follow the grid's own lines switch.
TEST_F(PrtModuleTest, ReportPrinterFollowsTheGridLinesOfAFlexGrid) {
  InitPrtObjects();
  // The same grid is printed with grid lines on and then off.
  for (int lines : {1, 0}) {
    SCOPED_TRACE(lines);
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(3);
    grid.SetTextMatrix(0, 0, QStringLiteral("Nombre"));
    grid.SetTextMatrix(0, 1, QStringLiteral("Días"));
    grid.SetTextMatrix(1, 1, QStringLiteral("30"));
    grid.SetTextMatrix(2, 1, QStringLiteral("15"));
    grid.SetColAlignment(1, 7);
    grid.SetGridLines(lines);
    PrtGridDefaults(*gPrtGrid);
    gPrtGrid->SetGrid(PrtGridOf(&grid));
    gPrtGrid->ColWi({3000, 1000});
    ASSERT_EQ(gPrtGrid->PrtFlexGrid(*printer), 1);
    // Vertical rules that start above the first row belong to the grid lines.
    ASSERT_NE(Find(QStringLiteral("30")), nullptr);
    const double firstRow = Find(QStringLiteral("30"))->y;
    int columnRules = 0;
    for (const PrtItem& it : Doc().items)
      if (it.kind == PrtItem::Line && it.x == it.x2 && std::min(it.y, it.y2) < firstRow) ++columnRules;
    // With lines on, two columns give three vertical rules (left, middle and right); with lines
    // off there are none.
    EXPECT_EQ(columnRules, lines ? 3 : 0);
  }
}

}  // namespace
