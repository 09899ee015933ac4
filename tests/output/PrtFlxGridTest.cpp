// The grid report printer on the recording surface: page furniture, pages,
// bands, format rows, totals, empty grids and printer failures.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>

#include "ClsPrtFlxGrid.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtTestSupport.h"
#include "TestSupport.h"
#include "EmprPrtPrueba.h"

namespace {

PrtEmprData Company() {
  PrtEmprData e;
  e.RazonSoc = QStringLiteral("Comercial Ñandú Ltda.");
  e.Rut = 76543210;
  e.Direccion = QStringLiteral("Av. Providencia 1234");
  e.Comuna = QStringLiteral("Providencia");
  e.Telefono = QStringLiteral("22 345 6789");
  return e;
}

// A heading row and n data rows of three columns: code, name, amount.
std::shared_ptr<PrtGridTable> Payroll(int n) {
  auto g = std::make_shared<PrtGridTable>(n + 1, 3);
  g->SetRow(0, {"Código", "Nombre", "Sueldo Base"});
  for (int r = 1; r <= n; ++r)
    g->SetRow(r, {QString::number(r), QStringLiteral("Empleado Núñez %1").arg(r), QString::number(r * 1000)});
  g->SetColWidth(0, 900);
  g->SetColWidth(1, 3500);
  g->SetColWidth(2, 1500);
  g->SetColAlignment(2, GridAlign::Right);
  return g;
}

class PrtFlxGridTest : public RecordingPrinterTest {
 protected:
  void SetUp() override {
    RecordingPrinterTest::SetUp();
    PonEmprPrt(Company());
    InitPrtObjects();
    SetPrtEmprNames();
  }
  // Prints grid on gPrtGrid with the usual settings of a report form.
  int Print(std::shared_ptr<PrtGridSrc> grid) {
    gPrtGrid->SetGrid(std::move(grid));
    gPrtGrid->Titulos({QStringLiteral("Libro de Remuneraciones"), QStringLiteral("Diciembre 2026")});
    return gPrtGrid->PrtFlexGrid(*printer);
  }
  std::vector<const PrtItem*> Texts(int page = 0) const { return RecordingSurface::Texts(Doc(), page); }
  int Count(const QString& t) const {
    int n = 0;
    for (auto* it : Texts())
      if (it->text == t) ++n;
    return n;
  }

};

TEST_F(PrtFlxGridTest, ThreePageReportCarriesHeaderHeadingsAndFootersOnEveryPage) {
  gPrtGrid->ColWi({900, 3500, 1500});
  gPrtGrid->Total({"TOTAL", "", "5.565.000"});
  ASSERT_EQ(Print(Payroll(110)), 3);
  ASSERT_EQ(printer->Documents().size(), 1u);
  ASSERT_EQ(Doc().pages, 3);

  const double fx = printer->Width() - 2000;
  const QString today = QDate::currentDate().toString("dd/MM/yyyy");
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const PrtItem* name = Find(QStringLiteral("Comercial Ñandú Ltda."), p);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font.name, "Arial");
    EXPECT_EQ(name->font.size, 9);
    // Labels at the header's left edge, values one tab stop further.
    const PrtItem* rut = Find("RUT:", p);
    const PrtItem* rutVal = Find("76.543.210-3", p);
    ASSERT_TRUE(rut && rutVal);
    EXPECT_DOUBLE_EQ(rut->x, name->x);
    EXPECT_DOUBLE_EQ(rutVal->x, name->x + gPrtGrid->TabNombres);
    EXPECT_NE(Find(QStringLiteral("Av. Providencia 1234, Providencia"), p), nullptr);
    EXPECT_NE(Find(QStringLiteral("22 345 6789"), p), nullptr);
    // Page number and date at the right column, in Arial 8.
    const PrtItem* pg = Find(QStringLiteral("Pág. %1").arg(p), p);
    ASSERT_NE(pg, nullptr);
    EXPECT_DOUBLE_EQ(pg->x, fx);
    EXPECT_EQ(pg->font.size, 8);
    EXPECT_DOUBLE_EQ(pg->y, name->y);
    EXPECT_NE(Find(today, p), nullptr);
    // Titles centred on the page; the first one in the shared printer's font.
    const PrtItem* t1 = Find(QStringLiteral("Libro de Remuneraciones"), p);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->font.size, 14);
    EXPECT_FALSE(t1->font.bold);
    EXPECT_EQ(Find(QStringLiteral("Diciembre 2026"), p)->font.size, 12);
    // Column headings in bold on every page, under the titles.
    const PrtItem* h = Find(QStringLiteral("Sueldo Base"), p);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->font.bold);
    EXPECT_GT(h->y, t1->y);
  }
  // Footers: "Continua >>>" at each page break, the page count on the last.
  for (int p = 1; p <= 2; ++p) {
    const PrtItem* c = Find(QStringLiteral("Continua >>>"), p);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->y, printer->Height() - 1500);
    EXPECT_EQ(Find(QStringLiteral("Total Págs. 3"), p), nullptr);
  }
  EXPECT_EQ(Find(QStringLiteral("Continua >>>"), 3), nullptr);
  const PrtItem* total = Find(QStringLiteral("Total Págs. 3"), 3);
  ASSERT_NE(total, nullptr);
  EXPECT_DOUBLE_EQ(total->x, fx);
  // Every row exactly once; totals on the last page only, in bold.
  for (int r = 1; r <= 110; ++r) EXPECT_EQ(Count(QStringLiteral("  Empleado Núñez %1").arg(r)), 1) << r;
  const PrtItem* tot = Find("5.565.000");
  ASSERT_NE(tot, nullptr);
  EXPECT_EQ(tot->page, 3);
  EXPECT_TRUE(tot->font.bold);
  // Body rows stay clear of the footer line.
  for (auto* it : Texts()) {
    if (it->text.startsWith("  Empleado")) EXPECT_LT(it->y + 240, printer->Height() - 1500);
  }
}

TEST_F(PrtFlxGridTest, RowsAfterLongStretchesOfEmptyRowsAreAllPrinted) {
  // One printed row followed by 35 rows with an empty mandatory column, 100
  // times: at every page break the next 31 rows are empty.
  const int blocks = 100;
  auto g = std::make_shared<PrtGridTable>(1 + blocks * 36, 2);
  g->SetRow(0, {"Nº", "Nombre"});
  for (int b = 0; b < blocks; ++b) g->SetRow(1 + b * 36, {QString::number(b), QStringLiteral("Fila %1").arg(b)});
  ASSERT_GT(Print(g), 1);
  for (int b = 0; b < blocks; ++b) EXPECT_EQ(Count(QStringLiteral("  Fila %1").arg(b)), 1) << b;
  // No page is left with headings only.
  EXPECT_NE(Find(QStringLiteral("  Fila %1").arg(blocks - 1), Doc().pages), nullptr);
}

TEST_F(PrtFlxGridTest, WideGridIsPrintedInBandsWithTheFixedColumnsRepeated) {
  auto g = std::make_shared<PrtGridTable>(6, 8, 1, 1);
  g->SetRow(0, {"Nombre", "Col 1", "Col 2", "Col 3", "Col 4", "Col 5", "Col 6", "Col 7"});
  for (int r = 1; r < 6; ++r) {
    g->SetText(r, 0, QStringLiteral("Persona %1").arg(r));
    for (int c = 1; c < 8; ++c) g->SetText(r, c, QString::number(r * 10 + c));
  }
  for (int c = 0; c < 8; ++c) g->SetColWidth(c, 2000);  // 16000 twips: two bands
  gPrtGrid->ColObligatoria = 0;
  TestDialogs().answer(MsgResult::Yes);  // go on although wider than the page
  TestDialogs().answer(MsgResult::Yes);  // keep the fixed column
  const int last = Print(g);
  EXPECT_EQ(last, 1);
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 2);
  EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("El listado es más ancho que el tamaño de página seleccionada.")));
  EXPECT_EQ(msgs[1], QStringLiteral("¿Desea mantener algunas columnas fijas en las páginas laterales?"));

  ASSERT_EQ(printer->Documents().size(), 1u);
  ASSERT_EQ(Doc().pages, 2);
  EXPECT_NE(Find(QStringLiteral("Pág. 1 - 1"), 1), nullptr);
  EXPECT_NE(Find(QStringLiteral("Continua >>>"), 1), nullptr);
  EXPECT_NE(Find(QStringLiteral("Pág. 1 - 2"), 2), nullptr);
  EXPECT_NE(Find(QStringLiteral("Total Págs. 1"), 2), nullptr);
  // Band 1 ends at the last column that fits; band 2 starts with the fixed
  // column, at the left margin, followed by the remaining columns.
  EXPECT_NE(Find("Col 4", 1), nullptr);
  EXPECT_EQ(Find("Col 5", 1), nullptr);
  const PrtItem* fixed2 = Find("Nombre", 2);
  ASSERT_NE(fixed2, nullptr);
  EXPECT_NE(Find("Col 7", 2), nullptr);
  EXPECT_EQ(Find("Col 4", 2), nullptr);
  EXPECT_LT(fixed2->x, 100 + 200 + 2000);
  EXPECT_NE(Find("  Persona 5", 2), nullptr);
  // The band state is back at rest: the next report is one band again.
  EXPECT_EQ(gPrtGrid->BandNum(), -1);
  PrtGridDefaults(*gPrtGrid);
  Print(Payroll(3));
  EXPECT_NE(Find(QStringLiteral("Pág. 1")), nullptr);
}

TEST_F(PrtFlxGridTest, FormatCodesApplyToTheirRowsOnly) {
  auto g = std::make_shared<PrtGridTable>(8, 3);
  g->SetRow(0, {"Concepto", "Monto", ".FMT"});
  struct Row {
    const char* name;
    const char* fmt;
    bool bold, underline;
    long color;
  } rows[] = {
      {"Plano", "", false, false, 0},      {"Negrita", "B", true, false, 0},
      {"Rojo", "C255", false, false, 255}, {"Después", "", false, false, 0},
      {"Subrayado", "U", false, true, 0},  {"Normal", "", false, false, 0},
      {"Con regla", "LB", true, false, 0},
  };
  for (int r = 0; r < 7; ++r) g->SetRow(r + 1, {rows[r].name, QString::number(r), rows[r].fmt});
  g->SetColAlignment(1, GridAlign::Right);
  g->SetCellAlignment(3, 1, GridAlign::Center);  // one cell centred
  gPrtGrid->ColObligatoria = 0;
  gPrtGrid->ColWi({3000, 1500, 0});  // the format column takes no room
  printer->SetForeColor(PrtRgb(0, 128, 0));
  Print(g);

  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const PrtItem* it = Find(QStringLiteral("  ") + r.name);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->font.bold, r.bold);
    EXPECT_EQ(it->font.underline, r.underline);
    EXPECT_EQ(it->color, r.color);
  }
  EXPECT_EQ(Find(QStringLiteral("B")), nullptr);  // codes never reach paper
  EXPECT_EQ(Find(QStringLiteral("C255")), nullptr);

  // Right-aligned column: text ends at the column's right edge; the centred
  // cell sits in the middle.
  const double colLeft = gPrtGrid->GrLeft + 3000;
  const PrtItem* right = Find("1");
  ASSERT_NE(right, nullptr);
  {
    RecordingSurface m;
    m.SetFont(right->font);
    EXPECT_NEAR(right->x + std::round(m.TextWidth("1")), colLeft + 1500, 0.5);
    const PrtItem* mid = Find("2");
    m.SetFont(mid->font);
    EXPECT_NEAR(mid->x, colLeft + (1500 - std::round(m.TextWidth("2"))) / 2, 0.5);
  }

  // "L": a rule across the band 90 twips under the row's top, before the row.
  const PrtItem* ruled = Find(QStringLiteral("  Con regla"));
  bool found = false;
  for (const PrtItem& it : Doc().items)
    if (it.kind == PrtItem::Line && it.y == it.y2 && it.x == gPrtGrid->GrLeft && it.x2 == gPrtGrid->GrRight &&
        it.y < ruled->y && ruled->y - it.y < 200)
      found = true;
  EXPECT_TRUE(found);

  // The surface's own state is as it was before the report.
  EXPECT_EQ(printer->ForeColor(), PrtRgb(0, 128, 0));
  EXPECT_FALSE(printer->FontUnderline());
  EXPECT_EQ(gPrtGrid->FmtCol, -1);
}

TEST_F(PrtFlxGridTest, EmptyGridSaysSoAndPrintsNothing) {
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(Print(Payroll(0)), PrtResult::Empty);
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Listado vacío.")});
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_FALSE(printer->DocOpen());
  EXPECT_EQ(gPrtGrid->BandNum(), -1);
}

TEST_F(PrtFlxGridTest, TotalsThatDoNotFitGoToAPageOfTheirOwnAndObservationsFollow) {
  gPrtGrid->NTotLines = 3;
  QStringList tot;
  for (int k = 0; k < 3; ++k) tot << QStringLiteral("Total %1").arg(k + 1) << "" << QString::number(k);
  gPrtGrid->Total(tot);
  gPrtGrid->Obs = QStringLiteral("Montos en pesos.\r\nIncluye gratificación.\r\n");
  // Find how many rows fill exactly one page, then print that many.
  int perPage = 0;
  {
    Print(Payroll(200));
    for (auto* it : RecordingSurface::Texts(Doc(), 1))
      if (it->text.startsWith("  Empleado")) ++perPage;
    ASSERT_GT(perPage, 20);
  }
  Print(Payroll(perPage));
  ASSERT_EQ(Doc().pages, 2);
  EXPECT_EQ(Find(QStringLiteral("  Empleado Núñez %1").arg(perPage))->page, 1);
  EXPECT_EQ(Find("Total 1")->page, 2);
  EXPECT_EQ(Find("Total 3")->page, 2);
  EXPECT_NE(Find("Sueldo Base", 2), nullptr);  // headings over the totals
  const PrtItem* o1 = Find(QStringLiteral("Montos en pesos. "));
  const PrtItem* o2 = Find(QStringLiteral("Incluye gratificación. "));
  ASSERT_TRUE(o1 && o2);
  EXPECT_GT(o2->y, o1->y);
  EXPECT_GT(o1->y, Find("Total 3")->y);
  EXPECT_NE(Find(QStringLiteral("Total Págs. 2"), 2), nullptr);
}

TEST_F(PrtFlxGridTest, PrinterFailureIsReportedToTheUserAndTheCaller) {
  printer->FailFrom(40);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(Print(Payroll(10)), PrtResult::Failed);
  EXPECT_EQ(gPrtGrid->ErrNumber(), kErrPrinter);
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Error 482, Error de impresora")});
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_EQ(gPrtGrid->BandNum(), -1);

  // A printer that works again prints the next report whole.
  printer->FailFrom(-1);
  printer->KillDoc();
  PrtGridDefaults(*gPrtGrid);
  EXPECT_EQ(Print(Payroll(10)), 1);
  EXPECT_EQ(gPrtGrid->ErrNumber(), 0);
  EXPECT_EQ(printer->Documents().size(), 1u);
}

TEST_F(PrtFlxGridTest, WidthsTakenFromOneGridDoNotCarryOverToTheNext) {
  auto wide = Payroll(3);
  wide->SetColWidth(1, 6000);
  Print(wide);
  const int firstRight = gPrtGrid->GrRight - gPrtGrid->GrLeft;
  PrtGridDefaults(*gPrtGrid);
  Print(Payroll(3));
  EXPECT_EQ(gPrtGrid->GrRight - gPrtGrid->GrLeft, 900 + 3500 + 1500 + 30);
  EXPECT_EQ(firstRight, 900 + 6000 + 1500 + 30);
}

TEST_F(PrtFlxGridTest, PreviewTargetGivesEachPageItsOwnSurface) {
  PrintPreviewPages preview;
  gPrtGrid->SetGrid(Payroll(110));
  EXPECT_EQ(gPrtGrid->PrtFlexGrid(preview), 3);
  ASSERT_EQ(preview.PageCount(), 3);
  for (int p = 0; p < 3; ++p) {
    const PrtDoc& d = preview.PageAt(p)->LastDoc();
    EXPECT_NE(RecordingSurface::FindText(d, QStringLiteral("Pág. %1").arg(p + 1)), nullptr) << p;
    EXPECT_EQ(d.pages, 1);
  }
}

}  // namespace

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The same report through QPrinter into a PDF file: the file holds every
// page, the accented texts and the footers. ZDR_KEEP_PDF names a folder
// where the file is kept for a look.
TEST_F(PrtFlxGridTest, ReportPrintedToPdfKeepsItsTexts) {
  QTemporaryDir tmp;
  const QString keep = qEnvironmentVariable("ZDR_KEEP_PDF");
  PrinterSetup setup;
  setup.outputFile = (keep.isEmpty() ? tmp.path() : keep) + "/informe.pdf";
  QtPrinterSurface pdf(setup);
  gPrtGrid->ColWi({900, 3500, 1500});
  gPrtGrid->Total({"TOTAL", "", "6.105.000"});
  gPrtGrid->Obs = QStringLiteral("Montos en pesos chilenos; incluye gratificación y asignación de colación.");
  gPrtGrid->SetGrid(Payroll(110));
  gPrtGrid->Titulos({QStringLiteral("Libro de Remuneraciones"), QStringLiteral("Diciembre 2026")});
  ASSERT_EQ(gPrtGrid->PrtFlexGrid(pdf), 3) << gPrtGrid->ErrDescription().toStdString();
  ASSERT_TRUE(QFile::exists(setup.outputFile));

  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed";
  QProcess p;
  p.start(pdftotext, {"-layout", setup.outputFile, "-"});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  const QStringList pages = text.split('\f');
  ASSERT_GE(pages.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Comercial Ñandú Ltda."))) << i;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Pág. %1").arg(i + 1))) << i;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Dirección:"))) << i;
  }
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Continua >>>")));
  EXPECT_TRUE(pages[2].contains(QStringLiteral("Total Págs. 3")));
  EXPECT_TRUE(pages[2].contains(QStringLiteral("Empleado Núñez 110")));
  EXPECT_TRUE(text.contains(QStringLiteral("gratificación")));
}

}  // namespace

namespace {

// A voucher table under something already printed: no page header, the
// grid from the current position, the document left open for the caller.
TEST_F(PrtFlxGridTest, ContinuationOnAnOpenPageLeavesTheDocumentOpen) {
  printer->SetCurrentY(6000);
  printer->Print(QStringLiteral("Páguese a la orden de"));
  const double top = printer->CurrentY();
  gPrtGrid->PrintHeader = false;
  gPrtGrid->EsContinuacion = true;
  gPrtGrid->CallEndDoc = 0;
  gPrtGrid->SetGrid(Payroll(2));
  EXPECT_EQ(gPrtGrid->PrtFlexGrid(*printer), 1);
  EXPECT_TRUE(printer->Documents().empty());
  ASSERT_TRUE(printer->DocOpen());
  EXPECT_EQ(Find(QStringLiteral("Comercial Ñandú Ltda.")), nullptr);
  EXPECT_EQ(Find(QStringLiteral("Total Págs. 1")), nullptr);
  const PrtItem* h = Find(QStringLiteral("Código"));
  ASSERT_NE(h, nullptr);
  EXPECT_GE(h->y, top);
  EXPECT_NE(Find(QStringLiteral("  Empleado Núñez 2")), nullptr);
  printer->Print(QStringLiteral("Recibí conforme"));
  EXPECT_TRUE(printer->EndDoc());
  EXPECT_EQ(printer->Documents().size(), 1u);
}

// A report that must stay one page wide prints the columns that fit and says so.
TEST_F(PrtFlxGridTest, OneBandOnlyWhenTheDocumentStaysOpen) {
  auto g = Payroll(3);
  g->SetColWidth(2, 8000);
  gPrtGrid->CallEndDoc = 0;
  gPrtGrid->lbMsg = false;
  TestDialogs().answer(MsgResult::Ok);
  gPrtGrid->SetGrid(g);
  EXPECT_EQ(gPrtGrid->PrtFlexGrid(*printer), 1);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Este reporte no puede ser impreso en más de una hoja a lo ancho.")});
  EXPECT_FALSE(gPrtGrid->TieneMasDe1Franja);
  EXPECT_NE(Find(QStringLiteral("Nombre")), nullptr);
  EXPECT_EQ(Find(QStringLiteral("Sueldo Base")), nullptr);
  EXPECT_EQ(printer->Doc().pages, 1);
  EXPECT_TRUE(printer->DocOpen());
}

}  // namespace

namespace {

TEST(PrtFlxGridSettings, FooterOffsetFontsWidthsAndDefaults) {
  ClsPrtFlxGrid prt;
  EXPECT_EQ(prt.FOOTERSIZE(), 2000);
  struct {
    int size;
    double footerY;  // on a page 15840 twips high
  } footers[] = {{2000, 15840 - 1500}, {500, 15840}, {501, 15840 - 1}, {300, 15840}};
  for (const auto& f : footers) {
    RecordingSurface s;
    prt.SetFOOTERSIZE(f.size);
    prt.PrtFooter(s, "Continua >>>", 100);
    EXPECT_DOUBLE_EQ(RecordingSurface::Texts(s.Doc())[0]->y, f.footerY) << f.size;
  }

  // Lines without a font take the defaults: titles 14 bold, 12, 10, 10.
  prt.Titulos({"a", "b", "c", "d"});
  prt.FillDefaultFonts();
  const double sizes[] = {14, 12, 10, 10};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(prt.FontsTitulos()[i].FontSize, sizes[i]);
  EXPECT_TRUE(prt.FontsTitulos()[0].FontBold);
  EXPECT_FALSE(prt.FontsTitulos()[1].FontBold);
  prt.Titulos({"a", "b"});
  prt.FillDefaultFonts();
  EXPECT_EQ(prt.FontsTitulos().size(), 2u);

  // Widths round halves to even; a width out of range changes nothing.
  EXPECT_TRUE(prt.ColWi({1000.5, 1001.5, 0}));
  EXPECT_EQ(prt.ColWidths(), (std::vector<int>{1000, 1002, 0}));
  EXPECT_FALSE(prt.ColWi({40000}));
  EXPECT_EQ(prt.ColWidths().size(), 3u);

  PrtGridTable g(2, 5);
  g.SetColWidth(2, 1235);
  std::vector<double> wi;
  QStringList tot;
  GetGridColWi(g, wi, tot, 1.0);
  ASSERT_EQ(wi.size(), 6u);
  EXPECT_EQ(wi[2], 1235);
  EXPECT_EQ(wi[5], 0);
  EXPECT_EQ(tot.size(), 6);

  prt.SetSmallFont(7);
  EXPECT_EQ(prt.GrFontName, "Arial");
  EXPECT_EQ(prt.GrFontSize, 7);
  prt.InitPag = 4;
  prt.Obs = "x";
  PrtGridDefaults(prt);
  EXPECT_EQ(prt.GrFontName, "");
  EXPECT_EQ(prt.GrFontSize, -1);
  EXPECT_EQ(prt.InitPag, -1);
}

TEST_F(PrtFlxGridTest, RowPitchPageNumbersTitlesOnlyAndNoTotals) {
  auto g = Payroll(4);
  for (int r = 0; r < 5; ++r) g->SetRowHeight(r, 0);
  g->SetRowHeight(2, 300);
  g->SetRowHeight(3, 300);
  g->SetRowHeight(4, 300);
  gPrtGrid->InitPag = 5;
  gPrtGrid->NTotLines = 0;
  gPrtGrid->PrintHeader = false;
  EXPECT_EQ(Print(g), 5);
  EXPECT_EQ(gPrtGrid->CellHeight, 300);  // the first row with a height
  EXPECT_EQ(Find("  Empleado Núñez 1"), nullptr);  // height 0: not printed
  EXPECT_NE(Find("  Empleado Núñez 2"), nullptr);
  EXPECT_NE(Find(QStringLiteral("Total Págs. 5")), nullptr);
  // First title only: no company lines, no page number, no second title.
  EXPECT_NE(Find(QStringLiteral("Libro de Remuneraciones")), nullptr);
  EXPECT_EQ(Find(QStringLiteral("Diciembre 2026")), nullptr);
  EXPECT_EQ(Find(QStringLiteral("Comercial Ñandú Ltda.")), nullptr);
  EXPECT_EQ(Find(QStringLiteral("Pág. 5")), nullptr);
  const PrtItem* t = Find(QStringLiteral("Libro de Remuneraciones"));
  RecordingSurface m;
  m.SetFont(t->font);
  EXPECT_NEAR(t->x, (printer->Width() - m.TextWidth(t->text)) / 2, 0.5);  // centred on the page

  PrtGridDefaults(*gPrtGrid);
  gPrtGrid->NTotLines = 1;
  for (int r = 0; r < 5; ++r) g->SetRowHeight(r, 0);
  g->SetRowHeight(1, 240);
  Print(g);
  EXPECT_EQ(gPrtGrid->CellHeight, 240);
  for (int r = 0; r < 5; ++r) g->SetRowHeight(r, 0);
  Print(g);
  EXPECT_EQ(gPrtGrid->CellHeight, 225);  // no row with a height
}

}  // namespace

namespace {

// A later band whose own first column does not fit beside the repeated fixed
// columns is printed without them, so every column is printed once and the
// report ends.
TEST_F(PrtFlxGridTest, BandWithoutRoomBesideTheFixedColumnsStillMovesOn) {
  auto g = std::make_shared<PrtGridTable>(3, 3, 1, 1);
  g->SetRow(0, {"Nombre", "Detalle", "Observación"});
  g->SetRow(1, {"Ana", "uno", "primera"});
  g->SetRow(2, {"Luis", "dos", "segunda"});
  g->SetColWidth(0, 6000);
  g->SetColWidth(1, 5000);
  g->SetColWidth(2, 6000);  // 6000 + 6000 is wider than the page
  gPrtGrid->ColObligatoria = 0;
  TestDialogs().answer(MsgResult::Yes);  // go on although wider than the page
  TestDialogs().answer(MsgResult::Yes);  // keep the fixed column
  EXPECT_EQ(Print(g), 1);
  ASSERT_EQ(printer->Documents().size(), 1u);
  ASSERT_EQ(Doc().pages, 2);
  EXPECT_EQ(Count(QStringLiteral("Observación")), 1);
  EXPECT_EQ(Count(QStringLiteral("Detalle")), 1);
  EXPECT_NE(Find(QStringLiteral("  primera"), 2), nullptr);
  EXPECT_NE(Find(QStringLiteral("Total Págs. 1"), 2), nullptr);
}

}  // namespace
