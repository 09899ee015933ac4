// Boundaries of the grid report layout: where the totals go to a page of
// their own (room under the last row against 315 twips per total line and
// the footer) and the centring of a one-band table.
#include <gtest/gtest.h>

#include "ClsPrtFlxGrid.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtTestSupport.h"

namespace {
class PrtReportLayoutTest : public RecordingPrinterTest {
 protected:
  void SetUp() override {
    RecordingPrinterTest::SetUp();
    InitPrtObjects();
  }
  // Page of the first total line after printing three rows with `lines`
  // total lines and a footer of `footer` twips.
  int TotalsPage(int lines, int footer) {
    auto g = std::make_shared<PrtGridTable>(4, 2);
    g->SetRow(0, {"Nombre", "Monto"});
    for (int r = 1; r <= 3; ++r) g->SetRow(r, {QStringLiteral("Fila %1").arg(r), QString::number(r)});
    g->SetColWidth(0, 3000);
    g->SetColWidth(1, 1500);
    gPrtGrid->SetGrid(g);
    gPrtGrid->NTotLines = lines;
    QStringList tot;
    for (int k = 1; k <= lines; ++k) tot << QStringLiteral("Total %1").arg(k) << QString::number(k);
    gPrtGrid->Total(tot);
    gPrtGrid->SetFOOTERSIZE(footer);
    gPrtGrid->PrtFlexGrid(*printer);
    for (const PrtItem* it : RecordingSurface::Texts(Doc(), 0))
      if (it->text.trimmed() == QLatin1String("Total 1")) return it->page;
    return 0;
  }
  int LastRowPage() const {
    for (const PrtItem* it : RecordingSurface::Texts(Doc(), 0))
      if (it->text.trimmed() == QLatin1String("Fila 3")) return it->page;
    return 0;
  }
  // Smallest footer size that sends the totals to a page of their own.
  int Threshold(int lines) {
    int lo = 0, hi = 0;
    // The first footer size (in steps of 500) whose totals go to page 2 with
    // every row still on page 1.
    for (int f = 500; f < 16000 && !hi; f += 500)
      if (TotalsPage(lines, f) == 2 && LastRowPage() == 1) hi = f;
    if (!hi || TotalsPage(lines, lo) != 1) return -1;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (TotalsPage(lines, mid) == 2 ? hi : lo) = mid;
    }
    return hi;
  }
};

TEST_F(PrtReportLayoutTest, EachTotalLineNeeds315TwipsAboveTheFooter) {
  const int two = Threshold(2);
  const int three = Threshold(3);
  ASSERT_GT(two, 0);
  ASSERT_GT(three, 0);
  // One line more needs 315 twips more room: the page turns 315 twips earlier.
  EXPECT_EQ(two - three, 315);
  EXPECT_EQ(TotalsPage(2, two - 1), 1);
  EXPECT_EQ(TotalsPage(2, two), 2);
  // A single total line never takes a page of its own.
  EXPECT_EQ(TotalsPage(1, two + 315), 1);
}
}  // namespace

namespace {
// The table of a one-band report stands in the middle of the page: a table
// 2000 twips wider starts 1000 twips further left.
TEST_F(PrtReportLayoutTest, OneBandTableIsCentredOnThePage) {
  auto headingX = [&](int nameWidth) {
    auto g = std::make_shared<PrtGridTable>(2, 2);
    g->SetRow(0, {"Nombre", "Monto"});
    g->SetRow(1, {"Ana", "1"});
    g->SetColWidth(0, nameWidth);
    g->SetColWidth(1, 1500);
    gPrtGrid->SetGrid(g);
    gPrtGrid->PrtFlexGrid(*printer);
    for (const PrtItem* it : RecordingSurface::Texts(Doc(), 0))
      if (it->text.trimmed() == QLatin1String("Monto")) return it->x;
    return -1.0;
  };
  const double narrow = headingX(2000);
  const double wide = headingX(4000);
  ASSERT_GT(narrow, 0);
  // "Monto" follows the name column: it moves right by the 2000 twips added
  // and left by the 1000 of the centring.
  EXPECT_NEAR(wide - narrow, 2000 - 1000, 1.0);
}
}  // namespace
