// The form printer on a recording printer: every control kind at the place
// the walk rules give, the two passes and the tags, visibility of a form that
// is shown or not, the twin of the payslip grid view, the lowest point, and a
// grid low on the page going on to a new page.
#include <gtest/gtest.h>

#include <cmath>

#include "ClsPrtFlxGrid.h"
#include "FEd3Grid.h"
#include "FormSample.h"
#include "PrintSurface.h"
#include "PrtForm.h"
#include "PrtTestSupport.h"

namespace {

constexpr int kTop = 500, kLeft = 100;
constexpr double kPx = 2.4;  // the printer's twips per pixel (600 dots per inch)

// Text width and height in Arial 8 (the sample's font) on a surface.
double AnchoTexto(const QString& t, double size = 8) {
  RecordingSurface s;
  s.SetFontName("Arial");
  s.SetFontSize(size);
  return s.TextWidth(t);
}
double AltoTexto(double size = 8) {
  RecordingSurface s;
  s.SetFontName("Arial");
  s.SetFontSize(size);
  return s.TextHeight();
}

struct Sample : SampleForm {
  Label* razon;
  TextBox* comuna;
  TextBox* monto;
  ComboBox* ciudad;
  ComboBox* vacio;
  CheckBox* afecto;
  OptionButton* opcion;
  Frame* datos;
  Frame* oculto;
  Line* linea;
  PictureBox* logo;
  FlexGrid* grid;
  Sample() {
    CtlMove(f, 0, 0, 9000, 6000);
    Font(f);
    razon = Put(new Label("La_Razon", "Razón Social", f), 300, 210, 3000, 255);
    SetCtlAutoSize(razon, true);
    auto* total = Put(new Label("La_Total", "Total", f), 300, 510, 1995, 255);
    total->SetAlignment(1);
    comuna = Put(new TextBox("Tx_Comuna", f), 3510, 210, 1995, 300);
    comuna->SetText("Ñuñoa");
    monto = Put(new TextBox("Tx_Monto", f), 3510, 600, 1995, 300);
    monto->SetText("1.234");
    monto->SetAlignment(1);
    ciudad = Put(new ComboBox("Cb_Ciudad", f), 300, 900, 1995, 315);
    ciudad->AddItem("Arica");
    ciudad->AddItem("Santiago");
    ciudad->SetListIndex(1);
    vacio = Put(new ComboBox("Cb_Vacio", f), 2505, 900, 1995, 315);
    vacio->AddItem("Nada");
    afecto = Put(new CheckBox("Ch_Afecto", "Afecto", f), 300, 1305, 1500, 255);
    afecto->SetValue(1);
    opcion = Put(new OptionButton("Op_Opcion", "Opción", f), 1995, 1305, 1500, 255);
    SetCtlBoxAlignment(opcion, 1);
    datos = Put(new Frame("Fr_Datos", "Datos", f), 4995, 1005, 3000, 1500);
    Put(new Label("La_Dentro", "Dentro", datos), 105, 300, 1500, 255);
    oculto = Put(new Frame("Fr_Oculto", "", f), 4995, 2610, 3000, 300);
    Put(new Label("La_EnOculto", "EnOculto", oculto), 105, 30, 1500, 255);
    oculto->hide();
    auto* escondido = Put(new Label("La_Escondido", "Escondido", f), 300, 1695, 1500, 255);
    escondido->hide();
    linea = new Line("Ln_1", f, 300, 2000, 8000, 2000);
    linea->SetBorderWidth(3);
    logo = Put(new PictureBox("Im_Logo", f), 6000, 2205, 1200, 600);
    logo->SetPicture(Disc(80, 40));
    SetCtlBorderStyle(logo, 1);
    Put(new Label("La_Primero", "Primero", f), 300, 2295, 1500, 255, "-");
    Put(new Label("La_Guion", "Guion", f), 1905, 2295, 1500, 255, "-x");
    Put(new Label("La_NoSale", "NoSale", f), 300, 2595, 1500, 255, "h");
    Put(new Label("La_Cero", "Cero", f), 300, 2895, 1500, 255, "0");
    auto* frH = Put(new Frame("Fr_H", "", f), 2505, 2595, 1995, 495, "h");
    Put(new Label("La_EnH", "EnH", frH), 105, 105, 990, 255);
    grid = Put(new FlexGrid("Grid", f), 300, 3300, 4995, 1500);
    grid->SetCols(3);
    grid->SetRows(6);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    for (int c = 0; c < 3; ++c) grid->SetColWidth(c, 1500);
    grid->SetTextMatrix(0, 0, "Código");
    for (int r = 1; r < 6; ++r) grid->SetTextMatrix(r, 0, QString("F%1").arg(r));
    grid->SetTextMatrix(1, 1, "Línea");
    // A grid never shown scrolled against its unsized viewport while filled;
    // the view starts at the top left, as on screen.
    grid->SetTopRow(1);
    grid->SetLeftCol(0);
  }
};

class PrtFormTest : public RecordingPrinterTest {
 protected:
  std::vector<QString> TextsOf(const PrtDoc& d, int page = 0) {
    std::vector<QString> out;
    for (const PrtItem* it : RecordingSurface::Texts(d, page)) out.push_back(it->text);
    return out;
  }
  bool Has(const PrtDoc& d, const QString& t) { return RecordingSurface::FindText(d, t) != nullptr; }
};

TEST_F(PrtFormTest, EveryControlKindWhereTheRulesPutIt) {
  Sample s;
  PrintSurface* surface = nullptr;
  ASSERT_EQ(PrtFormCtls(s.f, true, kTop, kLeft, surface), 0);
  EXPECT_EQ(surface, printer);
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents()[0];
  ShotPrtPage(d, 1, "form-print");
  struct Expect {
    const char* text;
    double x, y;
  } cases[] = {
      // Label, AutoSize: one line at its place plus the margins.
      {"Razón Social", 300 + kLeft, 210 + kTop},
      // Right-aligned label: flush with its right edge.
      {"Total", 300 + kLeft + 1995 - AnchoTexto("Total"), 510 + kTop},
      // Text box: 23 printer pixels in and 2 down.
      {"Ñuñoa", 3510 + kLeft + 23 * kPx, 210 + kTop + 2 * kPx},
      // Right-aligned text box: flush with the control's right edge.
      {"1.234", 3510 + kLeft + 1995 - AnchoTexto("1.234"), 600 + kTop + 2 * kPx},
      // Combo box: centred vertically, half a blank in.
      {"Santiago", 300 + kLeft + AnchoTexto(" ") / 2, 900 + kTop + (315 - AltoTexto()) / 2},
      // Check box with its box on the left: caption after "[X]x"; the mark at the corner.
      {"Afecto", 300 + kLeft + AnchoTexto(" ") / 2 + AnchoTexto("[X]x"), 1305 + kTop + (255 - AltoTexto()) / 2},
      {"[x]", 300 + kLeft, 1305 + kTop},
      // Option button with its box on the right: no caption shift, mark at the right edge.
      {"Opción", 1995 + kLeft + AnchoTexto(" ") / 2, 1305 + kTop + (255 - AltoTexto()) / 2},
      {"[  ]", 1995 + kLeft + 1500 - AnchoTexto("[  ]"), 1305 + kTop},
      // Frame caption 50 printer pixels in; a label inside gets the frame's place added.
      {"Datos", 4995 + kLeft + 50 * kPx, 1005 + kTop},
      {"Dentro", 4995 + 105 + kLeft, 1005 + 300 + kTop},
  };
  for (const auto& c : cases) {
    const PrtItem* it = RecordingSurface::FindText(d, c.text);
    ASSERT_NE(it, nullptr) << c.text;
    EXPECT_NEAR(it->x, c.x, 0.01) << c.text;
    EXPECT_NEAR(it->y, c.y, 0.01) << c.text;
    EXPECT_EQ(it->page, 1) << c.text;
  }
  // A combo box with nothing chosen prints nothing.
  EXPECT_FALSE(Has(d, "Nada"));

  // Lines: the line control 3 wide; the frame's box 2 wide, 60 below, its
  // top broken for the caption; the picture's border.
  auto findLine = [&](double x1, double y1, double x2, double y2) -> const PrtItem* {
    for (const PrtItem& it : d.items)
      if (it.kind == PrtItem::Line && std::abs(it.x - x1) < 0.01 && std::abs(it.y - y1) < 0.01 &&
          std::abs(it.x2 - x2) < 0.01 && std::abs(it.y2 - y2) < 0.01)
        return &it;
    return nullptr;
  };
  const PrtItem* ln = findLine(300 + kLeft, 2000 + kTop, 8000 + kLeft, 2000 + kTop);
  ASSERT_NE(ln, nullptr);
  EXPECT_EQ(ln->drawWidth, 3);
  const double fl = 4995 + kLeft, ft = 1005 + kTop + 60;
  const PrtItem* top1 = findLine(fl, ft, fl + 60, ft);
  ASSERT_NE(top1, nullptr);
  EXPECT_EQ(top1->drawWidth, 2);
  EXPECT_NE(findLine(fl + AnchoTexto("Datos") + 180, ft, fl + 3000, ft), nullptr);
  EXPECT_NE(findLine(fl, ft + 1500, fl + 3000, ft + 1500), nullptr);  // bottom
  EXPECT_NE(findLine(fl, ft, fl, ft + 1500), nullptr);                // left
  EXPECT_NE(findLine(fl + 3000, ft, fl + 3000, ft + 1500), nullptr);  // right
  // The picture, stretched over its control, and its border.
  const PrtItem* pic = nullptr;
  for (const PrtItem& it : d.items)
    if (it.kind == PrtItem::Picture) pic = &it;
  ASSERT_NE(pic, nullptr);
  EXPECT_NEAR(pic->x, 6000 + kLeft, 0.01);
  EXPECT_NEAR(pic->y, 2205 + kTop, 0.01);
  EXPECT_NEAR(pic->x2, 6000 + kLeft + 1200, 0.01);
  EXPECT_NEAR(pic->y2, 2205 + kTop + 600, 0.01);
  EXPECT_NE(findLine(6000 + kLeft, 2805 + kTop, 7200 + kLeft, 2805 + kTop), nullptr);

  // The grid: a ruled table at the control's place with its texts.
  const PrtItem* code = RecordingSurface::FindText(d, " Código ");
  ASSERT_NE(code, nullptr);
  // The first cell starts inside the control's frame (a pixel or two in).
  EXPECT_GE(code->x, 300 + kLeft);
  EXPECT_LE(code->x, 300 + kLeft + 45);
  EXPECT_GE(code->y, 3300 + kTop);
  EXPECT_LE(code->y, 3300 + kTop + 45);
  // The next row and column follow at the row height and column width (plus
  // one pixel of grid line: 240 + 15, 1500 + 15).
  const PrtItem* f1 = RecordingSurface::FindText(d, " F1 ");
  const PrtItem* linea = RecordingSurface::FindText(d, " Línea ");
  ASSERT_NE(f1, nullptr);
  ASSERT_NE(linea, nullptr);
  EXPECT_NEAR(f1->y, code->y + 255, 0.01);
  EXPECT_NEAR(linea->x, code->x + 1515, 0.01);
  EXPECT_NE(findLine(300 + kLeft, 3300 + kTop, 5295 + kLeft, 3300 + kTop), nullptr);
  EXPECT_NE(findLine(300 + kLeft, 4800 + kTop, 5295 + kLeft, 4800 + kTop), nullptr);
}

TEST_F(PrtFormTest, PassesTagsAndVisibility) {
  Sample s;
  PrintSurface* surface = printer;
  ASSERT_EQ(PrtFormCtls(s.f, true, kTop, kLeft, surface), 0);
  const std::vector<QString> all = TextsOf(printer->Documents()[0]);
  ASSERT_GE(all.size(), 2u);
  // Tagged "-" (and "-x") print first, before every untagged control.
  EXPECT_EQ(all[0], "Primero");
  EXPECT_EQ(all[1], "Guion");
  for (const char* never : {"NoSale", "Cero", "EnH"}) EXPECT_FALSE(Has(printer->Documents()[0], never)) << never;
  // Not shown: hidden controls and controls in hidden frames print too.
  EXPECT_TRUE(Has(printer->Documents()[0], "Escondido"));
  EXPECT_TRUE(Has(printer->Documents()[0], "EnOculto"));

  // Shown: they do not.
  s.f->show();
  ASSERT_EQ(PrtFormCtls(s.f, true, kTop, kLeft, surface), 0);
  const PrtDoc& shown = printer->Documents()[1];
  EXPECT_FALSE(Has(shown, "Escondido"));
  EXPECT_FALSE(Has(shown, "EnOculto"));
  EXPECT_TRUE(Has(shown, "Razón Social"));
}

TEST_F(PrtFormTest, LowestPointAndASecondCopyBelowTheFirst) {
  Sample s;
  PrintSurface* surface = printer;
  ASSERT_EQ(PrtFormCtls(s.f, false, kTop, kLeft, surface), 0);
  // The lowest point is the grid's bottom edge (its closing line leaves the
  // position there): 3300 + 1500 + the top margin.
  EXPECT_NEAR(printer->CurrentY(), 3300 + 1500 + kTop, 0.01);
  const double second = printer->CurrentY() + kTop;
  ASSERT_EQ(PrtFormCtls(s.f, true, int(second), kLeft, surface), 0);
  const PrtDoc& d = printer->Documents()[0];
  std::vector<const PrtItem*> razones;
  for (const PrtItem* it : RecordingSurface::Texts(d))
    if (it->text == "Razón Social") razones.push_back(it);
  ASSERT_EQ(razones.size(), 2u);
  EXPECT_NEAR(razones[1]->y, 210 + second, 0.01);

  // A form none of whose controls passes prints nothing and ends at the top.
  SampleForm empty;
  empty.Put(new Label("La_X", "X", empty.f), 100, 100, 500, 255, "h");
  const size_t docs = printer->Documents().size();
  ASSERT_EQ(PrtFormCtls(empty.f, true, kTop, kLeft, surface), 0);
  for (size_t i = docs; i < printer->Documents().size(); ++i) EXPECT_TRUE(TextsOf(printer->Documents()[i]).empty());
  EXPECT_EQ(printer->CurrentY(), 0);
}

TEST_F(PrtFormTest, TwinOfThePayslipGridView) {
  Sample s;
  long x = -1;
  const long y = PrtFormCtlsPos(s.f, x, true, kTop, kLeft);
  const PrtDoc& d = printer->LastDoc();
  // Tag "-" exactly: "-x" never prints; the picture and the grid draw nothing;
  // hidden controls never print, shown or not.
  EXPECT_EQ(TextsOf(d)[0], "Primero");
  for (const char* never : {"Guion", "Escondido", "EnOculto", " Código ", "NoSale"})
    EXPECT_FALSE(Has(d, never)) << never;
  for (const PrtItem& it : d.items) EXPECT_NE(it.kind, PrtItem::Picture);
  struct Expect {
    const char* text;
    double x, y;
  } cases[] = {
      // Text box: centred vertically, no inset.
      {"Ñuñoa", 3510 + kLeft, 210 + kTop + (300 - AltoTexto()) / 2},
      {"1.234", 3510 + kLeft + 1995 - AnchoTexto("1.234"), 600 + kTop + (300 - AltoTexto()) / 2},
      // Combo box: neither centred nor shifted.
      {"Santiago", 300 + kLeft, 900 + kTop},
      // Frame caption 120 twips in.
      {"Datos", 4995 + kLeft + 120, 1005 + kTop},
  };
  for (const auto& c : cases) {
    const PrtItem* it = RecordingSurface::FindText(d, c.text);
    ASSERT_NE(it, nullptr) << c.text;
    EXPECT_NEAR(it->x, c.x, 0.01) << c.text;
    EXPECT_NEAR(it->y, c.y, 0.01) << c.text;
  }
  // The returned position counts the untagged controls of drawn types: the
  // lowest is the line control (2000) or a text ending below it; "Primero"
  // (2295, tagged) does not count.
  double lowest = 0;
  for (const PrtItem* it : RecordingSurface::Texts(d))
    if (it->text != "Primero") lowest = std::max(lowest, it->y + AltoTexto());
  lowest = std::max(lowest, 2000.0 + kTop);
  EXPECT_EQ(y, long(std::floor(lowest)));
  EXPECT_GE(x, 0);
}

TEST_F(PrtFormTest, GridLowOnThePageGoesOnToANewPage) {
  Sample s;
  // Only the grid prints.
  for (QWidget* w : s.f->findChildren<QWidget*>())
    if (w != s.grid && w->parentWidget() == s.f) SetCtlTag(w, "h");
  const int top = 11500;  // grid top Y0 = 3300 + 11500 = 14800
  PrintSurface* surface = printer;
  ASSERT_EQ(PrtFormCtls(s.f, true, top, 0, surface), 0);
  const PrtDoc& d = printer->Documents()[0];
  // The limit: the page height (15840) less R = 3 text heights of "W" in the
  // printer's font when the grid starts (nothing printed before: Arial 10).
  const double R = std::floor(3 * AltoTexto(10));
  const double Y0 = 3300 + top, L = std::min(Y0 + 1500, 15840 - R);
  int firstMoved = -1;
  for (int r = 0; r < 6 && firstMoved < 0; ++r)
    if (s.grid->RowPos(r) + Y0 > L) firstMoved = r;
  ASSERT_GT(firstMoved, 0);
  ASSERT_EQ(d.pages, 2);
  const QString moved = firstMoved == 0 ? QString(" Código ") : QString(" F%1 ").arg(firstMoved);
  const PrtItem* it = RecordingSurface::FindText(d, moved);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->page, 2);
  EXPECT_NEAR(it->y, R, 0.01);  // it starts R below the top of the new page
  const PrtItem* before = RecordingSurface::FindText(d, QString(" F%1 ").arg(firstMoved - 1));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->page, 1);
  // The closing line is on the last page at the grid's bottom shifted by S.
  const double S = s.grid->RowPos(firstMoved) + Y0 - R;
  bool closing = false;
  for (const PrtItem& li : d.items)
    if (li.kind == PrtItem::Line && li.page == 2 && std::abs(li.y - (Y0 + 1500 - S)) < 0.01 &&
        std::abs(li.y2 - li.y) < 0.01)
      closing = true;
  EXPECT_TRUE(closing);
}

TEST_F(PrtFormTest, EditableGridPrintsFromItsInnerGridAtItsOwnPlace) {
  SampleForm s;
  SampleForm::Font(s.f);
  auto* ed = s.Put(new FEd3Grid("EdGrid", s.f), 600, 900, 3000, 1200);
  ed->SetCols(2);
  ed->SetRows(3);
  ed->SetFixedRows(1);
  ed->SetFixedCols(0);
  ed->SetColWidth(0, 1200);
  ed->SetColWidth(1, 1200);
  ed->SetTextMatrix(0, 0, "Haber");
  ed->SetTextMatrix(2, 1, "Ñandú");
  ed->FlxGrid()->SetTopRow(1);
  ed->FlxGrid()->SetLeftCol(0);
  PrintSurface* surface = printer;
  ASSERT_EQ(PrtFormCtls(s.f, true, kTop, kLeft, surface), 0);
  const PrtDoc& d = printer->Documents()[0];
  const PrtItem* h = RecordingSurface::FindText(d, " Haber ");
  const PrtItem* n = RecordingSurface::FindText(d, " Ñandú ");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(n, nullptr);
  EXPECT_GE(h->x, 600 + kLeft);
  EXPECT_LE(h->x, 600 + kLeft + 45);
  EXPECT_GE(h->y, 900 + kTop);
  EXPECT_LE(h->y, 900 + kTop + 45);
  // Row 2, column 1: two rows and one column further (grid lines one pixel).
  EXPECT_NEAR(n->x, h->x + 1215, 0.01);
  EXPECT_NEAR(n->y, h->y + 2 * (ed->RowHeight(0) + 15), 0.01);
  // The frame: top and bottom of the outer control.
  int frame = 0;
  for (const PrtItem& it : d.items)
    if (it.kind == PrtItem::Line && it.x == 600 + kLeft && it.x2 == 3600 + kLeft &&
        (it.y == 900 + kTop || it.y == 2100 + kTop))
      ++frame;
  EXPECT_GE(frame, 2);
}

TEST_F(PrtFormTest, AFailingPrinterGivesOneMessageAndNoDocument) {
  Sample s;
  printer->FailFrom(3);
  TestDialogs().answer(MsgResult::Ok);
  PrintSurface* surface = printer;
  EXPECT_EQ(PrtFormCtls(s.f, true, kTop, kLeft, surface), PrtResult::Failed);
  EXPECT_TRUE(printer->Documents().empty());
  ASSERT_EQ(TestDialogs().messages().size(), 1u);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith("Error "));
}

}  // namespace
