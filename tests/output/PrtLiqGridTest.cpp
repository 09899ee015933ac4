// The payslip grid printer on a recording printer, with the 4-column grid of
// the grid payslip view: title on every page, "Continua >>>", format codes,
// the frame, the signature block at the "FIRMA" offsets, moved to a new page
// when it does not fit, and the "PrtFactX" column factor.
#include <gtest/gtest.h>

#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "EmprActual.h"
#include "FormSample.h"
#include "Ini.h"
#include "PrintSurface.h"
#include "PrtLiqGrid.h"
#include "PrtTestSupport.h"

namespace {

double TW(const QString& t, double size, bool bold = false) {
  RecordingSurface s;
  s.SetFontName("Arial");
  s.SetFontSize(size);
  s.SetFontBold(bold);
  return s.TextWidth(t);
}
double TH(double size, bool bold = false) {
  RecordingSurface s;
  s.SetFontName("Arial");
  s.SetFontSize(size);
  s.SetFontBold(bold);
  return s.TextHeight();
}

// The payslip grid as the grid payslip view sets it up: description 6400,
// amount 1900 right-aligned, key column "L" and format column ".FMT", both 0 wide.
struct LiqGrid : SampleForm {
  FlexGrid* g;
  PictureBox* firma;
  explicit LiqGrid(int lines) {
    g = new FlexGrid("Grid", f);
    CtlMove(g, 0, 0, 8400, 3000);
    Font(g);
    g->SetCols(4);
    g->SetRows(1);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    const int w[4] = {6400, 1900, 0, 0};
    for (int c = 0; c < 4; ++c) g->SetColWidth(c, w[c]);
    g->SetColAlignment(1, 7);
    g->SetTextMatrix(0, 0, "Concepto");
    g->SetTextMatrix(0, 1, "Monto");
    g->SetTextMatrix(0, 3, ".FMT");
    g->SetRowHeight(0, 240);
    for (int i = 1; i <= lines; ++i) Add(QString("Línea %1").arg(i), QString::number(i * 1000));
    firma = new PictureBox("Im_Firma", f);
    CtlMove(firma, 0, 0, 1500, 600);
    firma->SetPicture(Disc(100, 40, Qt::blue));
  }
  void Add(const QString& desc, const QString& amount, const QString& codes = QString(), const QString& key = "L") {
    const int r = g->Rows();
    g->SetRows(r + 1);
    if (r == 1) g->SetFixedRows(1);
    g->SetRowHeight(r, 240);
    g->SetTextMatrix(r, 0, desc);
    g->SetTextMatrix(r, 1, amount);
    g->SetTextMatrix(r, 2, key);
    g->SetTextMatrix(r, 3, codes);
  }
};

class PrtLiqGridTest : public RecordingPrinterTest {
 protected:
  int Print(LiqGrid& l, const QString& nombre, int callEndDoc = -1, int nTotLines = 1, long posY = 3000) {
    PosY = posY;
    return PrtLiqGridFlex(l.g, "Diciembre 2022", PosY, PosX, false, colWi, 2,
                          "Recibí conforme el alcance líquido de la presente liquidación.", nombre, callEndDoc,
                          nTotLines, -1, "Arial", -1, l.firma);
  }
  std::vector<const PrtItem*> Lines(const PrtDoc& d, int page) {
    std::vector<const PrtItem*> out;
    for (const PrtItem& it : d.items)
      if (it.kind == PrtItem::Line && it.page == page) out.push_back(&it);
    return out;
  }
  long PosY = 0, PosX = 0;
  std::vector<int16_t> colWi;
};

constexpr double x0 = 1820;   // (12240 - 8300 - 300) / 2
constexpr double R = 10150;   // x0 + 8300 + 30
constexpr double kFull = 13840;  // page height 15840 - 2000

TEST_F(PrtLiqGridTest, TitleOnEveryPageContinuaAndTheFrame) {
  LiqGrid l(50);
  ASSERT_EQ(Print(l, ""), 8300);
  const PrtDoc& d = Doc();
  ASSERT_EQ(printer->Documents().size(), 1u);
  ASSERT_EQ(d.pages, 2);
  EXPECT_EQ(colWi, (std::vector<int16_t>{6400, 1900, 0, 0}));
  const double y0 = std::nearbyint(3200 + TH(11, true) + TH(11));
  for (int page = 1; page <= 2; ++page) {
    const PrtItem* title = RecordingSurface::FindText(d, "Diciembre 2022", page);
    ASSERT_NE(title, nullptr) << page;
    EXPECT_NEAR(title->y, 3200, 0.01);
    EXPECT_NEAR(title->x, (12240 - TW("Diciembre 2022", 11, true)) / 2, 0.01);
    EXPECT_TRUE(title->font.bold);
    // Headings: "Concepto" centred, "Monto" right-aligned (its column's alignment).
    const PrtItem* h0 = RecordingSurface::FindText(d, "Concepto", page);
    ASSERT_NE(h0, nullptr);
    EXPECT_NEAR(h0->x, x0 + (6400 - std::nearbyint(TW("Concepto", 8))) / 2, 0.01);
    EXPECT_NEAR(h0->y, y0 + 120, 0.01);
    const PrtItem* h1 = RecordingSurface::FindText(d, "Monto", page);
    ASSERT_NE(h1, nullptr);
    EXPECT_NEAR(h1->x, x0 + 6400 + 1900 - std::nearbyint(TW("Monto", 8)), 0.01);
  }
  // Rows: y0 + 390 after the headings' rule; each row 240 (text 120 below its top).
  const PrtItem* first = RecordingSurface::FindText(d, "  Línea 1", 1);
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->x, x0, 0.01);
  EXPECT_NEAR(first->y, y0 + 390 + 120, 0.01);
  const PrtItem* amount = RecordingSurface::FindText(d, "1000", 1);
  ASSERT_NE(amount, nullptr);
  EXPECT_NEAR(amount->x, x0 + 8300 - std::nearbyint(TW("1000", 8)), 0.01);
  // The page is full after the first row that ends at 13840 or lower.
  int perPage = 1;
  while (y0 + 390 + 240.0 * perPage < kFull) ++perPage;
  EXPECT_EQ(RecordingSurface::FindText(d, QString("  Línea %1").arg(perPage))->page, 1);
  EXPECT_EQ(RecordingSurface::FindText(d, QString("  Línea %1").arg(perPage + 1))->page, 2);
  // "Continua >>>" at the foot of page 1 only.
  const PrtItem* cont = RecordingSurface::FindText(d, "Continua >>>");
  ASSERT_NE(cont, nullptr);
  EXPECT_EQ(cont->page, 1);
  EXPECT_NEAR(cont->x, 12240 - 2000, 0.01);
  EXPECT_NEAR(cont->y, 15840 - 1500, 0.01);
  EXPECT_EQ(cont->font.name, "Times New Roman");
  EXPECT_EQ(RecordingSurface::FindText(d, "Continua >>>", 2), nullptr);
  // Frame of page 1: top rule, left border, separators (the amount's starts
  // 2.5 half-rows down: its heading is right-aligned), bottom rule.
  const double bottom = y0 + 390 + 240.0 * perPage + 120 + 30;
  auto has = [&](double xa, double ya, double xb, double yb) {
    for (const PrtItem* it : Lines(d, 1))
      if (std::abs(it->x - xa) < 0.01 && std::abs(it->y - ya) < 0.01 && std::abs(it->x2 - xb) < 0.01 &&
          std::abs(it->y2 - yb) < 0.01)
        return true;
    return false;
  };
  EXPECT_TRUE(has(x0, y0, R, y0));
  EXPECT_TRUE(has(x0, y0 + 390, R, y0 + 390));
  EXPECT_TRUE(has(x0, y0, x0, bottom));
  EXPECT_TRUE(has(x0 + 6400 + 30, y0, x0 + 6400 + 30, bottom));
  EXPECT_TRUE(has(x0 + 8300 + 30, y0 + 300, x0 + 8300 + 30, bottom));
  EXPECT_TRUE(has(x0, bottom, R, bottom));
  EXPECT_EQ(Lines(d, 1).size(), 6u);
  // The font is put back and the position returned.
  EXPECT_EQ(printer->FontName(), "Arial");
  EXPECT_EQ(printer->FontSize(), 10);
  EXPECT_EQ(PosY, long(std::nearbyint(printer->CurrentY())));
}

TEST_F(PrtLiqGridTest, FormatCodesLastTheirRow) {
  LiqGrid l(0);
  l.Add("Haberes", "", "B");
  l.Add("Sueldo base", "500.000", "LT");  // the rule drawn twice: solid, then dashed
  l.Add("Rojo", "1", "C255B");             // red; the "B" after the number is not read
  l.Add("Negro", "2");
  l.Add("Subrayado", "3", "U");
  l.Add("Normal", "4");
  l.Add("Oculta", "9", "", "");             // empty key cell: not printed, no gap
  l.Add("Total", "500.010", "S");
  ASSERT_GT(Print(l, "Juan Pérez"), 0);
  const PrtDoc& d = Doc();
  auto text = [&](const char* t) {
    const PrtItem* it = RecordingSurface::FindText(d, t);
    EXPECT_NE(it, nullptr) << t;
    return it;
  };
  const double y0 = std::nearbyint(3200 + TH(11, true) + TH(11));
  EXPECT_TRUE(text("  Haberes")->font.bold);
  // "L" and "T": rules 90 below the previous row's end, the text 90 lower.
  const double afterFirst = y0 + 390 + 240;
  int rules = 0, dashed = 0;
  for (const PrtItem* it : Lines(d, 1))
    if (std::abs(it->y - (afterFirst + 90)) < 0.01 || std::abs(it->y - (afterFirst + 180)) < 0.01) {
      ++rules;
      EXPECT_NEAR(it->x, x0, 0.01);
      EXPECT_NEAR(it->x2, R, 0.01);
      if (it->drawStyle == 1) ++dashed;
    }
  EXPECT_EQ(rules, 2);
  EXPECT_EQ(dashed, 1);
  EXPECT_NEAR(text("  Sueldo base")->y, afterFirst + 180 + 120, 0.01);
  EXPECT_FALSE(text("  Sueldo base")->font.bold);
  EXPECT_EQ(text("  Rojo")->color, 255);
  EXPECT_FALSE(text("  Rojo")->font.bold);
  EXPECT_EQ(text("  Negro")->color, 0);
  EXPECT_TRUE(text("  Subrayado")->font.underline);
  EXPECT_FALSE(text("  Normal")->font.underline);
  EXPECT_EQ(RecordingSurface::FindText(d, "  Oculta"), nullptr);
  EXPECT_NEAR(text("  Total")->y, text("  Normal")->y + 240, 0.01);
  EXPECT_TRUE(text("  Total")->font.bold);
  EXPECT_EQ(text("  Total")->font.size, 10);
  EXPECT_FALSE(text("Juan Pérez")->font.underline);
  EXPECT_EQ(text("Juan Pérez")->color, 0);
  EXPECT_FALSE(printer->FontUnderline());
  EXPECT_EQ(printer->ForeColor(), 0);
}

TEST_F(PrtLiqGridTest, SignatureBlockAtTheFirmaOffsets) {
  gEmprOpciones.FirmaX = 150;  // the open company's "FIRMA" offsets
  gEmprOpciones.FirmaY = -600;
  LiqGrid l(3);
  ASSERT_EQ(Print(l, "Juan Pérez"), 8300);
  gEmprOpciones = EmprOpcionesRec();
  const PrtDoc& d = Doc();
  ShotPrtPage(d, 1, "liq-grid");
  ASSERT_EQ(d.pages, 1);
  const double y0 = std::nearbyint(3200 + TH(11, true) + TH(11));
  const double bottom = y0 + 390 + 3 * 240 + 120 + 30;
  // After the table: half a row, three empty lines at 9 points, the rule.
  const double ruleY = bottom + 120 + 3 * TH(9) + 90;
  const PrtItem* name = RecordingSurface::FindText(d, "Juan Pérez");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->font.size, 9);
  EXPECT_NEAR(name->y, ruleY, 0.01);
  EXPECT_NEAR(name->x, (12240 + x0 - TW("Juan Pérez", 9)) / 2, 0.01);
  bool rule = false;
  for (const PrtItem* it : Lines(d, 1))
    if (std::abs(it->y - ruleY) < 0.01 && std::abs(it->x - (x0 + TW("Juan Pérez", 9))) < 0.01 &&
        std::abs(it->x2 - R) < 0.01)
      rule = true;
  EXPECT_TRUE(rule);
  // The receipt text, word-wrapped from x0 - 400, two lines below the name.
  const PrtItem* receipt = nullptr;
  for (const PrtItem* it : RecordingSurface::Texts(d))
    if (it->text.startsWith("Recibí conforme")) receipt = it;
  ASSERT_NE(receipt, nullptr);
  EXPECT_NEAR(receipt->x, x0 - 400, 0.01);
  EXPECT_NEAR(receipt->y, ruleY + 2 * TH(9), 0.01);
  // The signature picture at the table's bottom-left corner plus the offsets,
  // at the picture control's size.
  const PrtItem* pic = nullptr;
  for (const PrtItem& it : d.items)
    if (it.kind == PrtItem::Picture) pic = &it;
  ASSERT_NE(pic, nullptr);
  EXPECT_NEAR(pic->x, x0 + 150, 0.01);
  EXPECT_NEAR(pic->y, bottom - 600, 0.01);
  EXPECT_NEAR(pic->x2 - pic->x, 1500, 0.01);
  EXPECT_NEAR(pic->y2 - pic->y, 600, 0.01);
}

TEST_F(PrtLiqGridTest, SignatureBlockMovedToANewPageWhenItDoesNotFit) {
  gEmprOpciones.FirmaX = 100;
  gEmprOpciones.FirmaY = 50;
  LiqGrid l(3);
  // 40 lines reserved: 15840 - 40 * 315 - 2000 = 1240, above any table end.
  ASSERT_EQ(Print(l, "Juan Pérez", -1, 40), 8300);
  gEmprOpciones = EmprOpcionesRec();
  const PrtDoc& d = Doc();
  ASSERT_EQ(d.pages, 2);
  const PrtItem* cont = RecordingSurface::FindText(d, "Continua >>>");
  ASSERT_NE(cont, nullptr);
  EXPECT_EQ(cont->page, 1);
  const PrtItem* name = RecordingSurface::FindText(d, "Juan Pérez");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->page, 2);
  // Four empty lines at 8 points, three at 9, then the rule 90 lower.
  EXPECT_NEAR(name->y, 4 * TH(8) + 3 * TH(9) + 90, 0.01);
  // The picture goes on the new page at the height the old table's bottom gives.
  const double y0 = std::nearbyint(3200 + TH(11, true) + TH(11));
  const double bottom = y0 + 390 + 3 * 240 + 120 + 30;
  const PrtItem* pic = nullptr;
  for (const PrtItem& it : d.items)
    if (it.kind == PrtItem::Picture) pic = &it;
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->page, 2);
  EXPECT_NEAR(pic->x, x0 + 100, 0.01);
  EXPECT_NEAR(pic->y, bottom + 50, 0.01);
  // No name: no rule, name, receipt or picture.
  ASSERT_EQ(Print(l, ""), 8300);
  for (const PrtItem& it : Doc().items) EXPECT_NE(it.kind, PrtItem::Picture);
}

TEST_F(PrtLiqGridTest, ColumnFactorFromTheIniFile) {
  const struct {
    const char* value;
    std::vector<int16_t> widths;
    double x0;
  } cases[] = {
      {"0.5", {3200, 950, 0, 0}, 3895},  // (12240 - 4150 - 300) / 2
      {"0,5", {3200, 950, 0, 0}, 3895},  // the regional decimal sign
      {"2", {6400, 1900, 0, 0}, 1820},   // not below 2: the grid's own widths
      {"0", {6400, 1900, 0, 0}, 1820},
      {"x", {6400, 1900, 0, 0}, 1820},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteIniKey(gIniFile, "Opciones", "PrtFactX", c.value));
    LiqGrid l(2);
    const int W = Print(l, "");
    EXPECT_EQ(colWi, c.widths) << c.value;
    EXPECT_EQ(W, c.widths[0] + c.widths[1]) << c.value;
    const PrtItem* first = RecordingSurface::FindText(Doc(), "  Línea 1");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->x, c.x0, 0.01) << c.value;
  }
}

TEST_F(PrtLiqGridTest, BatchInOneDocumentAndTheFailures) {
  // Two payslips in one document, one per page; colour and underline of the
  // first do not reach the second.
  LiqGrid a(2), b(2);
  a.Add("Rojo", "1", "C255U");
  ASSERT_GT(Print(a, "Ana", 0), 0);
  printer->NewPage();
  ASSERT_GT(Print(b, "Beto", -1), 0);
  ASSERT_EQ(printer->Documents().size(), 1u);
  const auto segunda = RecordingSurface::Texts(Doc(), 2);
  ASSERT_FALSE(segunda.empty()) << "the second payslip is not on the second page";
  for (const PrtItem* it : segunda) {
    EXPECT_EQ(it->color, 0) << it->text.toStdString();
    EXPECT_FALSE(it->font.underline) << it->text.toStdString();
  }

  // An empty grid: "Listado vacío.", nothing printed.
  LiqGrid empty(0);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(Print(empty, "X"), 0);
  EXPECT_EQ(TestDialogs().messages().back(), "Listado vacío.");

  // A grid without printable width: a message, not a crash.
  LiqGrid narrow(2);
  narrow.g->SetColWidth(0, 0);
  narrow.g->SetColWidth(1, 0);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(Print(narrow, "X"), 0);

  // A printer that fails half-way: one message, the document dropped.
  const size_t docs = printer->Documents().size();
  LiqGrid c(5);
  printer->FailFrom(10);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(Print(c, "Carla"), PrtResult::Failed);
  EXPECT_EQ(printer->Documents().size(), docs);
  EXPECT_TRUE(TestDialogs().messages().back().startsWith("Error "));
}

}  // namespace
