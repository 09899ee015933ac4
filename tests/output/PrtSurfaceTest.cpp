// The page surface: position rules, pages, failures, the PDF backend and the
// printer dialog of the scripted service.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "PrintSurface.h"
#include "TestSupport.h"

TEST(PrtSurface, PrintMovesThePositionAsTheClassicPrinter) {
  RecordingSurface s;
  s.SetFontName("Arial");
  s.SetFontSize(10);
  // Line height of 10-point Arial in twips; the 150 to 300 bounds only check that the measure is
  // in range before the positions below rely on it.
  const double lh = s.TextHeight();
  ASSERT_GT(lh, 150);
  ASSERT_LT(lh, 300);

  s.SetCurrentX(500);
  s.Print("Hola", false);  // stays on the line, just after the text
  EXPECT_DOUBLE_EQ(s.CurrentY(), 0);
  EXPECT_NEAR(s.CurrentX(), 500 + s.TextWidth("Hola"), 0.01);
  s.Print("mundo");  // line end: x 0, one line lower
  EXPECT_DOUBLE_EQ(s.CurrentX(), 0);
  EXPECT_DOUBLE_EQ(s.CurrentY(), lh);
  s.Print();  // an empty print is a line end
  EXPECT_DOUBLE_EQ(s.CurrentY(), 2 * lh);

  s.Line(100, 100, 900, 700);  // a line leaves the position at its end point
  EXPECT_DOUBLE_EQ(s.CurrentX(), 900);
  EXPECT_DOUBLE_EQ(s.CurrentY(), 700);

  // Only the two printed words count as texts: the empty Print and the Line record no text item.
  const auto texts = RecordingSurface::Texts(s.Doc());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "Hola");
  EXPECT_DOUBLE_EQ(texts[0]->x, 500);
  EXPECT_EQ(texts[1]->font.name, "Arial");
}

TEST(PrtSurface, TabColumnsAndWidthsFollowTheFont) {
  RecordingSurface s;
  s.SetFontSize(10);
  // With only the size set, column 12 is measured in the surface's default font.
  s.PrintTab(12);
  const double col12 = s.CurrentX();
  EXPECT_GT(col12, 0);
  s.Print("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false);  // now past column 12
  s.PrintTab(12);                                    // goes to the next line
  EXPECT_DOUBLE_EQ(s.CurrentX(), col12);
  EXPECT_DOUBLE_EQ(s.CurrentY(), s.TextHeight());

  const double w10 = s.TextWidth("Liquidación");
  s.SetFontSize(20);
  // Doubling the point size roughly doubles the width (within 5%), and bold widens it further.
  EXPECT_NEAR(s.TextWidth("Liquidación"), 2 * w10, w10 * 0.05);
  s.SetFontBold(true);
  EXPECT_GT(s.TextWidth("Liquidación"), 2 * w10);
}

TEST(PrtSurface, PrinterMakesNewPagesInPlacePreviewHandsOutOnePerPage) {
  RecordingSurface printer;
  printer.Print("uno");
  // On a printer, PrtNewPage returns the same surface, moves to page 2 and puts Y back at the top,
  // so both words end up in one two-page document.
  PrintSurface* p = PrtNewPage(printer);
  EXPECT_EQ(p, &printer);
  EXPECT_EQ(printer.Page(), 2);
  EXPECT_DOUBLE_EQ(printer.CurrentY(), 0);
  p->Print("dos");
  ASSERT_TRUE(printer.EndDoc());
  ASSERT_EQ(printer.Documents().size(), 1u);
  EXPECT_EQ(printer.Documents()[0].pages, 2);
  EXPECT_EQ(RecordingSurface::FindText(printer.Documents()[0], "dos")->page, 2);

  // A preview hands out a separate surface per page, so printing late on the first page leaves the
  // second empty, and PrtCurPage returns the newest page.
  PrintPreviewPages preview;
  PrintSurface* first = PrtCurPage(preview);
  PrintSurface* second = PrtNewPage(preview);
  EXPECT_NE(first, second);
  first->Print("tarde");
  EXPECT_TRUE(RecordingSurface::Texts(second->Doc()).empty());
  EXPECT_EQ(PrtCurPage(preview), second);
  EXPECT_EQ(preview.PageCount(), 2);
}

TEST(PrtSurface, FailingPrinterIsReportedAndKept) {
  RecordingSurface s;
  // From call 1 on the surface fails: "primero" still prints, "segundo" does not, and EndDoc then
  // fails and keeps no document.
  s.FailFrom(1);
  EXPECT_TRUE(s.Print("primero"));
  EXPECT_FALSE(s.Print("segundo"));
  EXPECT_TRUE(s.Failed());
  EXPECT_EQ(s.ErrNumber(), kErrPrinter);
  EXPECT_FALSE(s.EndDoc());
  EXPECT_TRUE(s.Documents().empty());
  s.SetFontSize(0);  // a later error does not replace the first
  EXPECT_EQ(s.ErrNumber(), kErrPrinter);
}

TEST(PrtSurface, OrientationTurnsThePaperOnlyBetweenDocuments) {
  RecordingSurface s;
  const double w = s.Width(), h = s.Height();
  // Landscape swaps width and height; while a document is open the change is refused until KillDoc
  // drops it.
  ASSERT_TRUE(s.SetOrientation(PrtOrient::Landscape));
  EXPECT_DOUBLE_EQ(s.Width(), h);
  EXPECT_DOUBLE_EQ(s.Height(), w);
  s.Print("abierto");
  EXPECT_FALSE(s.SetOrientation(PrtOrient::Portrait));
  s.KillDoc();
  EXPECT_TRUE(s.SetOrientation(PrtOrient::Portrait));
  EXPECT_DOUBLE_EQ(s.Width(), w);
}

TEST(PrtSurface, PdfBackendWritesTheFileAndReportsAnUnwritablePath) {
  QTemporaryDir dir;
  PrinterSetup setup;
  setup.outputFile = dir.filePath("informe.pdf");
  QtPrinterSurface pdf(setup);
  // Letter paper is 8.5 inches wide: 8.5 × 1440 = 12240 twips.
  EXPECT_NEAR(pdf.Width(), 12240, 1);  // letter paper
  EXPECT_EQ(pdf.DeviceName(), "PDF");
  pdf.Print("Remuneraciones de diciembre");
  pdf.Line(0, 500, 5000, 500);
  ASSERT_TRUE(pdf.EndDoc()) << pdf.ErrDescription().toStdString();
  QFile f(setup.outputFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));

  // Folders that do not exist make the failure show at EndDoc with the printer error number, not
  // at Print.
  setup.outputFile = dir.filePath("no/existe/informe.pdf");
  QtPrinterSurface bad(setup);
  bad.Print("x");
  EXPECT_FALSE(bad.EndDoc());
  EXPECT_EQ(bad.ErrNumber(), kErrPrinter);
}

TEST(PrtSurface, PreviewIsShownThroughTheDialogService) {
  // EndDoc on a preview goes through the dialog service as a Preview record, and LastShown keeps
  // the document that was shown.
  PreviewSurface s("Vista");
  s.Print("Página");
  ASSERT_TRUE(s.EndDoc());
  ASSERT_FALSE(TestDialogs().shown().empty());
  EXPECT_EQ(TestDialogs().shown().back().kind, DialogRecord::Preview);
  EXPECT_NE(RecordingSurface::FindText(s.LastShown(), "Página"), nullptr);
}

TEST(PrtSurface, ScriptedPrinterDialog) {
  PrinterSetup setup;
  // The scripted text becomes the printer name; a later Cancel makes the dialog return false and
  // leaves that name unchanged.
  TestDialogs().answerText(QStringLiteral("Oficina"));
  EXPECT_TRUE(Dialogs().printerDialog(setup, "Imprimir"));
  EXPECT_EQ(setup.printerName, "Oficina");
  TestDialogs().answer(MsgResult::Cancel);
  EXPECT_FALSE(Dialogs().printerDialog(setup, "Imprimir"));
  EXPECT_EQ(setup.printerName, "Oficina");
}
