// The cheque printer on the recording surface: the letter-sheet voucher and
// cheque, continuous paper, the offsets, the checks that refuse a cheque and
// the test mark.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "AppState.h"
#include "ChequePrinter.h"
#include "ChequeTestSupport.h"
#include "ClsPrtFlxGrid.h"
#include "Ini.h"
#include "Palabras.h"
#include "EmprPrtPrueba.h"

namespace {

// Expected words for the fixture's value of 1234567, ending in a blank; each printed
// amount-in-words line pair must be a prefix of these words followed by "- " filler pairs.
const QString kWords =
    QStringLiteral("un millón doscientos treinta y cuatro mil quinientos sesenta y siete pesos ");

// Company data for the voucher's company lines; the letter-sheet test expects its name above the
// title.
PrtEmprData Company() {
  PrtEmprData e;
  e.RazonSoc = QStringLiteral("Comercial Ñandú Ltda.");
  e.Rut = 76543210;
  e.Direccion = QStringLiteral("Av. Providencia 1234");
  e.Comuna = QStringLiteral("Providencia");
  e.Telefono = QStringLiteral("22 345 6789");
  return e;
}

// Every test starts from one shared cheque in gPrtCheque with a value, date, place, numbers, payee
// and reference, and changes only the fields it checks before calling Print.
class ChequePrinterTest : public ChequeTest {
 protected:
  // The base SetUp runs first because it installs the recording printer and makes the shared print
  // objects, so gPrtCheque exists only after it.
  void SetUp() override {
    ChequeTest::SetUp();
    PonEmprPrt(Company());
    SetPrtEmprNames();
    ClsPrtCheque& c = *gPrtCheque;
    // 1234567 appears as "$ 1.234.567" in the headings and stub, and as "***1.234.567***" on the
    // letter-sheet face.
    c.Valor = 1234567;
    c.Fecha = Day(2024, 3, 5);
    c.Lugar = QStringLiteral("Santiago");
    c.NumEgreso = QStringLiteral("123");
    c.NumCheque = QStringLiteral("4567");
    // The payee is long enough that the stub shows only "Juan Carlos " and "Pérez Cotapos " on two
    // lines, while the cheque face prints it whole.
    c.NominativoA = QStringLiteral("Juan Carlos Pérez Cotapos Larraín");
    c.Ref = QStringLiteral("Sueldo mes de Marzo 2024");
  }
  ClsPrtCheque& C() { return *gPrtCheque; }
  // Prints the cheque and gives the delivered document.
  const PrtDoc& Print() {
    // Counting the documents first lets the next check prove that this one call delivered exactly
    // one new document.
    const size_t before = printer->Documents().size();
    EXPECT_TRUE(PrintCheque(C(), *printer));
    EXPECT_EQ(printer->Documents().size(), before + 1);
    return printer->LastDoc();
  }
  // When the text is missing, the failure is recorded and a static empty item is returned, so the
  // test keeps running and reads default positions from it.
  static const PrtItem& At(const PrtDoc& d, const QString& text) {
    const PrtItem* it = RecordingSurface::FindText(d, text);
    if (!it) {
      ADD_FAILURE() << "not printed: " << text.toStdString();
      static PrtItem none;
      return none;
    }
    return *it;
  }
  // Several items can share a text (for example "Nombre:" is both a heading at x 0 and two stub
  // labels at x 100), so any match at the position passes; on failure every position where the
  // text was printed is listed.
  static void ExpectAt(const PrtDoc& d, const QString& text, double x, double y) {
    QString seen;
    for (const PrtItem& it : d.items) {
      if (it.kind != PrtItem::Text || it.text != text) continue;
      if (std::abs(it.x - x) < 1e-6 && std::abs(it.y - y) < 1e-6) return;
      seen += QStringLiteral(" (%1, %2)").arg(it.x).arg(it.y);
    }
    ADD_FAILURE() << text.toStdString() << " not at (" << x << ", " << y
                  << "); printed at:" << seen.toStdString();
  }
  // Width of a text in Arial of the given size, as the surface measures it.
  double Width(const QString& text, double size = 10) {
    // Measures with the surface's own metrics and then puts the previous font back, so measuring
    // does not change the font state the tests check after printing.
    PrtFontState f;
    f.name = QStringLiteral("Arial");
    f.size = size;
    const PrtFontState kept = printer->Font();
    printer->SetFont(f);
    const double w = printer->TextWidth(text);
    printer->SetFont(kept);
    return w;
  }
};

TEST_F(ChequePrinterTest, LetterSheetVoucherAndCheque) {
  // Both strike-outs are set so that "xxxxxx" and "xxxxxxxx" are printed and can be placed.
  C().BorrarALaOrden = true;
  C().BorrarAlPortador = true;
  const PrtDoc& d = Print();
  EXPECT_EQ(d.pages, 1);

  // Title centred on the page, in the title font given at start-up.
  const PrtItem& title = At(d, "EGRESO N° 123");
  // 12240 twips is the 8.5 inch page width, so the centred title's x is half of what is left after
  // its 14-point width.
  EXPECT_NEAR(title.x, (12240 - Width("EGRESO N° 123", 14)) / 2, 0.01);
  EXPECT_EQ(title.font.size, 14);
  EXPECT_FALSE(title.font.bold);

  // Company lines, then the five headings below the title, values at the heading tab.
  EXPECT_LT(At(d, "Comercial Ñandú Ltda.").y, title.y);
  // The heading tab is the rounded width of "N° Docto.:" plus "ww" in 10-point Arial; every
  // heading's value must start exactly there.
  const double tab = std::round(Width("N° Docto.:ww"));
  const QString headings[][2] = {{"N° Docto.:", "4567"},
                                 {"Fecha:", "05 mar 2024"},
                                 {"Nombre:", "Juan Carlos Pérez Cotapos Larraín"},
                                 {"Valor:", "$ 1.234.567"},
                                 {"Ref.:", "Sueldo mes de Marzo 2024"}};
  // Headings must come downward in the listed order, each below the one before.
  double lastY = title.y;
  for (const auto& h : headings) {
    SCOPED_TRACE(h[0].toStdString());
    const PrtItem& label = At(d, h[0]);
    const PrtItem& value = At(d, h[1]);
    EXPECT_EQ(label.x, 0);
    EXPECT_DOUBLE_EQ(value.x, tab);
    EXPECT_EQ(value.y, label.y);
    EXPECT_GT(label.y, lastY);
    lastY = label.y;
  }
  // The "." closes the heading block at the left margin; the grid test uses it as the upper bound
  // of the grid rows.
  EXPECT_EQ(At(d, ".").x, 0);
  EXPECT_GT(At(d, ".").y, lastY);

  // Signature lines and captions above the cheque (Y0 = 15840 - 4400).
  const double y0 = 11440;
  // Every line item must be one of the three signature lines, all at y0 - 1300 and each 1300 twips
  // long.
  std::vector<std::pair<double, double>> lines;
  for (const PrtItem& it : d.items)
    if (it.kind == PrtItem::Line) {
      EXPECT_EQ(it.y, y0 - 1300);
      EXPECT_EQ(it.y2, y0 - 1300);
      lines.emplace_back(it.x, it.x2);
    }
  EXPECT_EQ(lines, (std::vector<std::pair<double, double>>{{1000, 2300}, {5000, 6300}, {9000, 10300}}));
  // Captions sit at y0 - 1240, 60 twips past the lines, and 350 twips into each line except "Vo
  // Bo" at 400.
  ExpectAt(d, "Preparó", 1350, y0 - 1240);
  ExpectAt(d, "Revisó", 5350, y0 - 1240);
  ExpectAt(d, "Vo Bo", 9400, y0 - 1240);
  EXPECT_EQ(At(d, "Preparó").font.size, 10);

  // The stub: labels at x 100, values at x 900 from Y0 + 550, 8 points.
  const double ys = y0 + 550;
  // Twenty-one underscores are the blanks for the person who picks up the cheque.
  const QString under(21, '_');
  // Each stub row is offset dy from ys = 11990; a null label marks a value-only continuation row
  // and an empty value a label-only row.
  struct Stub {
    double dy;
    const char* label;
    QString value;
  } stub[] = {{0, "N° Egreso: ", "123"},        {200, "Fecha:", "05/03/2024"},
              {400, "Valor:", "$ 1.234.567"},   {600, "Nombre:", "Juan Carlos "},
              {800, nullptr, "Pérez Cotapos "}, {1200, "Retiró Cheque:", QString()},
              {1600, "Nombre:", under},         {2000, "RUT:", under},
              {2400, "Firma:", under}};
  for (const Stub& s : stub) {
    SCOPED_TRACE(s.dy);
    // The search needs exact x, text and y, so a row printed at the right text but wrong place
    // does not count.
    auto find = [&](double x, const QString& t) {
      for (const PrtItem& it : d.items)
        if (it.kind == PrtItem::Text && it.text == t && it.x == x && it.y == ys + s.dy) return &it;
      return static_cast<const PrtItem*>(nullptr);
    };
    if (s.label) {
      const PrtItem* l = find(100, s.label);
      ASSERT_NE(l, nullptr) << s.label;
      EXPECT_EQ(l->font.size, 8);
    }
    if (!s.value.isEmpty()) {
      EXPECT_NE(find(900, s.value), nullptr) << s.value.toStdString();
    }
  }

  // The cheque face (X0 = 2930).
  const double x0 = 2930;
  ExpectAt(d, "***1.234.567***", x0 + 6520, y0 + 250);
  ExpectAt(d, "Santiago, 05 03", x0 + 4500, y0 + 1100);
  // The year's x depends on the measured width of the place and date: x0 + 4500 + width + 100.
  ExpectAt(d, "2024", x0 + 4500 + Width("Santiago, 05 03") + 100, y0 + 1100);
  ExpectAt(d, "xxxxxx", x0 + 650, y0 + 1450);
  ExpectAt(d, "xxxxxxxx", x0 + 7850, y0 + 1550);
  ExpectAt(d, "Juan Carlos Pérez Cotapos Larraín", x0 + 1350, y0 + 1450);
  EXPECT_EQ(At(d, "***1.234.567***").font.size, 10);

  // The amount in words: two lines within 7500 and 7600 twips, the second
  // filled with "- " pairs; the words cut at a blank.
  const PrtItem* l1 = nullptr;
  const PrtItem* l2 = nullptr;
  for (const PrtItem& it : d.items) {
    if (it.kind != PrtItem::Text) continue;
    if (it.x == x0 + 1500 && it.y == y0 + 1920) l1 = &it;
    if (it.x == x0 + 650 && it.y == y0 + 2200) l2 = &it;
  }
  ASSERT_TRUE(l1 && l2);
  // 150 filler pairs are far more than the second line can take, so the two printed lines together
  // must be a prefix of this text.
  const QString all = kWords + QString("- ").repeated(150);
  EXPECT_TRUE(all.startsWith(l1->text + l2->text));
  // The first line ends in a blank, so the words are cut only between words.
  EXPECT_TRUE(l1->text.endsWith(' '));
  EXPECT_LE(Width(l1->text), 7500);
  // The position just after the next blank past the first line; taking that one more word must
  // exceed 7500 twips, so the first line is the longest whole-word fit.
  const int next = all.indexOf(' ', l1->text.size()) + 1;  // one more word
  EXPECT_GT(Width(all.left(next)), 7500);
  EXPECT_LE(Width(l2->text), 7600);
  // The second line plus one more character must exceed 7600 twips, so it is filled to the limit
  // character by character.
  EXPECT_GT(Width(all.mid(l1->text.size(), l2->text.size() + 1)), 7600);
  EXPECT_TRUE(l2->text.contains("- - - - "));
  // Both lines together are at least as long as the words, so no word is left out.
  EXPECT_GE((l1->text + l2->text).size(), kWords.size());

  // The page's font is put back.
  EXPECT_EQ(printer->FontName(), "Arial");
  EXPECT_FALSE(printer->DocOpen());
}

TEST_F(ChequePrinterTest, LetterSheetTitleAndHeadingsWithoutNumberOrReference) {
  // With no number and no reference, the title is still printed, the "Ref.:" heading is dropped
  // and the stub's first row has a label but no value.
  C().NumEgreso.clear();
  C().Ref.clear();
  const PrtDoc& d = Print();
  EXPECT_NE(RecordingSurface::FindText(d, "EGRESO"), nullptr);
  EXPECT_EQ(RecordingSurface::FindText(d, "Ref.:"), nullptr);
  ExpectAt(d, "N° Egreso: ", 100, 11440 + 550);
  // 900 and 11990 are the stub's value column and first row.
  for (const PrtItem& it : d.items) EXPECT_FALSE(it.kind == PrtItem::Text && it.x == 900 && it.y == 11990);
  // No strike-outs unless set.
  EXPECT_EQ(RecordingSurface::FindText(d, "xxxxxx"), nullptr);
  EXPECT_EQ(RecordingSurface::FindText(d, "xxxxxxxx"), nullptr);
}

TEST_F(ChequePrinterTest, PayeeLinesOfTheStubs) {
  // The three cases cover a name that fits on the first line with a trailing blank, two words
  // split one per line, and one word too long for a line, cut inside it after 16 characters.
  const struct {
    const char* payee;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"Ana Díaz", "Ana Díaz ", ""},
      {"Constructora Internacional", "Constructora ", "Internacional "},
      {"Supercalifragilisticoespialidoso", "Supercalifragili", "sticoespialidoso"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.payee);
    C().NominativoA = QString::fromUtf8(k.payee);
    const PrtDoc& d = Print();
    ExpectAt(d, QString::fromUtf8(k.line1), 900, 11440 + 550 + 600);
    // An empty second line means the case checks no second row.
    if (*k.line2) ExpectAt(d, QString::fromUtf8(k.line2), 900, 11440 + 550 + 800);
    // The cheque face shows the payee whole whatever the stub does.
    ExpectAt(d, QString::fromUtf8(k.payee), 2930 + 1350, 11440 + 1450);  // whole on the face
  }
}

TEST_F(ChequePrinterTest, YearWithTwoDigitsAndPlaceCutToTenCharacters) {
  // With the two-digit year, "24" is printed in place of "2024", and the place is cut to its first
  // ten characters, "Puerto Mon".
  C().Omitir2DigAno = true;
  C().Lugar = QStringLiteral("Puerto Montt");
  const PrtDoc& d = Print();
  ExpectAt(d, "Puerto Mon, 05 03", 2930 + 4500, 11440 + 1100);
  ExpectAt(d, "24", 2930 + 4500 + Width("Puerto Mon, 05 03") + 100, 11440 + 1100);
  EXPECT_EQ(RecordingSurface::FindText(d, "2024"), nullptr);
}

TEST_F(ChequePrinterTest, ContinuousPaper) {
  // Paper type 2 puts the cheque at origin (3119, 0), the continuous-paper defaults shown by the
  // configuration dialog.
  C().TipoPapel = 2;
  C().BorrarALaOrdenPCont = true;  // kept, but nothing is printed for it
  C().BorrarAlPortadorPCont = true;
  const PrtDoc& d = Print();
  const double x0 = 3119, y0 = 0;
  // The figures field is 17 characters: six left stars, the 9-character amount and two trailing
  // stars.
  ExpectAt(d, "******1.234.567**", x0 + 6804, y0 + 794);
  ExpectAt(d, "Santiago, 05 03", x0 + 3402, y0 + 1418);
  ExpectAt(d, "2024", x0 + 3402 + Width("Santiago, 05 03") + 100, y0 + 1418);
  ExpectAt(d, "Juan Carlos Pérez Cotapos Larraín", x0 + 1417, y0 + 1984);
  // The continuous-paper stub has the figures without "$" and the date at x 1254, and the payee
  // and the reference each split over two rows at x 964.
  ExpectAt(d, "1.234.567", 1254, y0 + 1871);
  ExpectAt(d, "05/03/2024", 1254, y0 + 2325);
  ExpectAt(d, "Juan Carlos ", 964, y0 + 2778);
  ExpectAt(d, "Pérez Cotapos ", 964, y0 + 3008);
  ExpectAt(d, "Sueldo mes de ", 964, y0 + 3289);
  ExpectAt(d, "Marzo 2024 ", 964, y0 + 3519);
  // Nothing of the voucher, no strike-outs.
  for (const char* t : {"EGRESO N° 123", "Preparó", "N° Egreso: ", "xxxxxx", "xxxxxxxx"})
    EXPECT_EQ(RecordingSurface::FindText(d, t), nullptr) << t;
  // Continuous paper prints no lines at all.
  for (const PrtItem& it : d.items) EXPECT_NE(it.kind, PrtItem::Line);
  // The words in two lines of 7370 twips at most.
  const PrtItem* l1 = nullptr;
  const PrtItem* l2 = nullptr;
  for (const PrtItem& it : d.items) {
    // These lines of words are found by position only, with no width beyond 7370 twips allowed for
    // either.
    if (it.x == x0 + 1417 && it.y == y0 + 2438) l1 = &it;
    if (it.x == x0 + 567 && it.y == y0 + 2665) l2 = &it;
  }
  ASSERT_TRUE(l1 && l2);
  EXPECT_TRUE((kWords + QString("- ").repeated(150)).startsWith(l1->text + l2->text));
  EXPECT_LE(Width(l1->text), 7370);
  EXPECT_LE(Width(l2->text), 7370);

  // Any paper type other than 1 is continuous paper.
  C().TipoPapel = -1;
  // This call delivers a second document, searched on its own.
  EXPECT_NE(RecordingSurface::FindText(Print(), "******1.234.567**"), nullptr);
}

TEST_F(ChequePrinterTest, AmountInFiguresOfContinuousPaper) {
  C().TipoPapel = 2;
  const struct {
    double valor;
    const char* text;
  } cases[] = {{5, "**************5**"}, {123456789012, "123.456.789.012**"}};
  for (const auto& k : cases) {
    C().Valor = k.valor;
    EXPECT_NE(RecordingSurface::FindText(Print(), k.text), nullptr) << k.text;
  }
}

// Each offset moves its elements, and only those, by its value. On the
// letter sheet only the cheque's part of the page (below y 5000) is looked at
// for the texts named; the voucher's top never moves.
TEST_F(ChequePrinterTest, OffsetsMoveTheirElements) {
  using Set = std::function<void(ClsPrtCheque&)>;
  // Texts of the letter-sheet face, used as keys of the items each offset should move.
  const QString val = "***1.234.567***", fecha = "Santiago, 05 03", ano = "2024",
                payee = "Juan Carlos Pérez Cotapos Larraín", orden = "xxxxxx", portador = "xxxxxxxx";
  const QString valP = "******1.234.567**";
  // A Move gives the expected shift for every item whose key matches; items matched by no Move
  // must stay where they were.
  struct Move {
    QString text;  // "*": every text of the cheque's part
    double dx, dy;
  };
  // The shifts of the edge cases come from the defaults: BordeIzqCheque 3000 against 2930 moves by
  // +70; AlturaCheque 5000 moves y0 from 11440 to 10840, so -600; PCont-BordeIzq 3219 against 3119
  // moves +100; PCont-BordeSup 300 against 0 moves +300.
  struct Case {
    const char* name;
    int tipo;
    Set set;
    std::vector<Move> moves;
  } cases[] = {
      {"BajarValDig", 1, [](ClsPrtCheque& c) { c.BajarValDig = -50; }, {{val, 0, -50}}},
      {"MoverValDig", 1, [](ClsPrtCheque& c) { c.MoverValDig = 100; }, {{val, 100, 0}}},
      {"BajarFecha", 1, [](ClsPrtCheque& c) { c.BajarFecha = 30; }, {{fecha, 0, 30}, {ano, 0, 30}}},
      {"MoverFecha", 1, [](ClsPrtCheque& c) { c.MoverFecha = 40; }, {{fecha, 40, 0}, {ano, 40, 0}}},
      {"MoverAno", 1, [](ClsPrtCheque& c) { c.MoverAno = 200; }, {{ano, 200, 0}}},
      {"BajarOrdenDe",
       1,
       [](ClsPrtCheque& c) { c.BajarOrdenDe = 25; },
       {{payee, 0, 25}, {orden, 0, 25}, {portador, 0, 25}}},
      {"MoverOrdenDe", 1, [](ClsPrtCheque& c) { c.MoverOrdenDe = 60; }, {{payee, 60, 0}}},
      {"BajarLaSuma", 1, [](ClsPrtCheque& c) { c.BajarLaSuma = 15; }, {{"#1", 0, 15}, {"#2", 0, 15}}},
      {"MoverLaSuma", 1, [](ClsPrtCheque& c) { c.MoverLaSuma = -20; }, {{"#1", -20, 0}, {"#2", -20, 0}}},
      {"BordeIzq",
       1,
       [](ClsPrtCheque& c) { c.BordeIzqCheque = 3000; },
       {{val, 70, 0},
        {fecha, 70, 0},
        {ano, 70, 0},
        {payee, 70, 0},
        {orden, 70, 0},
        {portador, 70, 0},
        {"#1", 70, 0},
        {"#2", 70, 0}}},
      {"Altura", 1, [](ClsPrtCheque& c) { c.AlturaCheque = 5000; }, {{"*", 0, -600}}},
      {"PCont-BajarValDig", 2, [](ClsPrtCheque& c) { c.BajarValDigPCont = 11; }, {{valP, 0, 11}}},
      {"PCont-MoverValDig", 2, [](ClsPrtCheque& c) { c.MoverValDigPCont = -12; }, {{valP, -12, 0}}},
      {"PCont-BajarFecha",
       2,
       [](ClsPrtCheque& c) { c.BajarFechaPCont = 13; },
       {{fecha, 0, 13}, {ano, 0, 13}}},
      {"PCont-MoverFecha",
       2,
       [](ClsPrtCheque& c) { c.MoverFechaPCont = 14; },
       {{fecha, 14, 0}, {ano, 14, 0}}},
      {"PCont-MoverAno", 2, [](ClsPrtCheque& c) { c.MoverAnoPCont = -15; }, {{ano, -15, 0}}},
      {"PCont-BajarOrdenDe", 2, [](ClsPrtCheque& c) { c.BajarOrdenDePCont = 16; }, {{payee, 0, 16}}},
      {"PCont-MoverOrdenDe", 2, [](ClsPrtCheque& c) { c.MoverOrdenDePCont = 17; }, {{payee, 17, 0}}},
      {"PCont-BajarLaSuma",
       2,
       [](ClsPrtCheque& c) { c.BajarLaSumaPCont = 18; },
       {{"#1", 0, 18}, {"#2", 0, 18}}},
      {"PCont-MoverLaSuma",
       2,
       [](ClsPrtCheque& c) { c.MoverLaSumaPCont = 19; },
       {{"#1", 19, 0}, {"#2", 19, 0}}},
      {"PCont-BordeIzq",
       2,
       [](ClsPrtCheque& c) { c.BordeIzqChequePCont = 3219; },
       {{valP, 100, 0}, {fecha, 100, 0}, {ano, 100, 0}, {payee, 100, 0}, {"#1", 100, 0}, {"#2", 100, 0}}},
      {"PCont-BordeSup", 2, [](ClsPrtCheque& c) { c.BordeSuperiorPCont = 300; }, {{"*", 0, 300}}},
  };
  // All strike-outs are switched on so their items exist and can be moved; the continuous-paper
  // flags are set too, though they print nothing.
  C().BorrarALaOrden = C().BorrarAlPortador = true;
  C().BorrarALaOrdenPCont = C().BorrarAlPortadorPCont = true;
  struct Pos {
    QString key;
    double x, y;
  };
  // Every text and line end in print order; "#1" and "#2" are the lines of
  // the amount in words.
  auto positions = [&](int tipo) {
    std::vector<Pos> pos;
    // The paper type is set before printing and the positions are taken in print order, so both
    // lists can be compared index by index.
    C().TipoPapel = tipo;
    const PrtDoc& d = Print();
    for (const PrtItem& it : d.items) {
      // Lines are keyed "(line)"; the two lines of words are keyed "#1" and "#2" by content, so
      // the Move table can name them without spelling out their text.
      QString key = it.kind == PrtItem::Line ? QStringLiteral("(line)") : it.text;
      if (it.text.startsWith("un millón"))
        key = "#1";
      else if (it.text.contains("- - -"))
        key = "#2";
      pos.push_back({key, it.x, it.y});
    }
    return pos;
  };
  // One baseline per paper type, printed with no offsets.
  const auto base1 = positions(1), base2 = positions(2);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The whole cheque is saved and put back around each case, so every case starts from the
    // baseline settings.
    const ClsPrtCheque saved = C();
    k.set(C());
    const auto moved = positions(k.tipo);
    C() = saved;
    const auto& base = k.tipo == 1 ? base1 : base2;
    // Offsets must neither add nor drop items.
    ASSERT_EQ(moved.size(), base.size());
    for (size_t i = 0; i < base.size(); ++i) {
      const Pos& p = base[i];
      double dx = 0, dy = 0;
      // On the letter sheet only items whose baseline y is below 5000 twips count as the cheque's
      // part; on continuous paper every item may move.
      const bool chequePart = k.tipo != 1 || p.y > 5000;
      for (const Move& m : k.moves)
        if (chequePart && (m.text == p.key || m.text == "*")) dx = m.dx, dy = m.dy;
      // Items must keep the same order, so a moved item can be paired with its baseline.
      EXPECT_EQ(moved[i].key, p.key);
      EXPECT_DOUBLE_EQ(moved[i].x, p.x + dx) << p.key.toStdString();
      EXPECT_DOUBLE_EQ(moved[i].y, p.y + dy) << p.key.toStdString();
    }
  }
}

TEST_F(ChequePrinterTest, LegalPageRefusesTheLetterSheetAndTheMark) {
  UsePrinter(std::make_unique<LegalSurface>());
  // Message boxes are answered automatically so the refusals do not wait.
  TestDialogs().setAutoOk(true);
  EXPECT_FALSE(PrintCheque(C(), *printer));
  EXPECT_FALSE(PrtMarca(C(), *printer));
  // The cheque and the test mark each show the same message, so two messages are expected.
  EXPECT_EQ(TestDialogs().messages(), QStringList({"Debe seleccionar tamaño carta en la impresora.",
                                                   "Debe seleccionar tamaño carta en la impresora."}));
  EXPECT_EQ(TestDialogs().shown()[0].style, MsgStyle::Exclamation);
  // Neither refusal delivered a document or left one open.
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_FALSE(printer->DocOpen());
  // Continuous paper prints on any page.
  C().TipoPapel = 2;
  // Continuous paper has no page-size check.
  EXPECT_TRUE(PrintCheque(C(), *printer));
}

TEST_F(ChequePrinterTest, TestMarkAtTheLetterSheetCorner) {
  C().TipoPapel = 2;
  // The mark uses the letter-sheet height and left edge even on continuous paper: "+" at (2500,
  // 15840 - 4000) = (2500, 11840).
  C().AlturaCheque = 4000;
  C().BordeIzqCheque = 2500;
  EXPECT_TRUE(PrtMarca(C(), *printer));
  ASSERT_EQ(printer->Documents().size(), 1u);
  const auto texts = RecordingSurface::Texts(printer->LastDoc());
  // The mark document holds exactly one text.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "+");
  EXPECT_EQ(texts[0]->x, 2500);
  EXPECT_EQ(texts[0]->y, 15840 - 4000);
  EXPECT_EQ(texts[0]->font.size, 10);
}

// What would print a cut amount is refused before anything is printed.
TEST_F(ChequePrinterTest, AmountsThatDoNotFitAreRefused) {
  TestDialogs().setAutoOk(true);
  // Words that need a third line.
  C().Valor = 777777777777777777.0;
  const QString words = NumEnPalabras(C().Valor, true, 0) + " pesos";
  ASSERT_GT(Width(words), 7500 + 7600);
  EXPECT_FALSE(PrintCheque(C(), *printer));
  // Figures longer than the continuous-paper field.
  C().TipoPapel = 2;
  C().Valor = 1234567890123;  // 1.234.567.890.123: 17 characters
  EXPECT_FALSE(PrintCheque(C(), *printer));
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_FALSE(printer->DocOpen());
  // One message per refusal, in the order the refusals happened.
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[0].startsWith("El valor del cheque escrito en palabras no cabe")) << m[0].toStdString();
  EXPECT_TRUE(m[1].startsWith("El valor del cheque en cifras no cabe")) << m[1].toStdString();
}

TEST_F(ChequePrinterTest, PrinterFailureDropsTheChequeAndSaysSo) {
  TestDialogs().setAutoOk(true);
  // The recording surface fails from the given point on, partway through the cheque.
  printer->FailFrom(5);
  EXPECT_FALSE(PrintCheque(C(), *printer));
  // The failed cheque leaves no document and no open one, and one printer error message is shown.
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_FALSE(printer->DocOpen());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Error 482, Error de impresora"});
}

TEST_F(ChequePrinterTest, VoucherGridBetweenTheHeadingsAndTheCheque) {
  // Three rows and two columns, 3000 and 1500 twips wide.
  auto g = std::make_shared<PrtGridTable>(3, 2);
  g->SetRow(0, {"Concepto", "Monto"});
  g->SetRow(1, {"Sueldo líquido", "1.200.000"});
  g->SetRow(2, {"Bono", "34.567"});
  g->SetColWidth(0, 3000);
  g->SetColWidth(1, 1500);
  ClsPrtFlxGrid grid;
  grid.SetGrid(g);
  // The cheque holds a pointer to the local grid printer, so the grid prints inside the cheque's
  // document.
  C().PrtGrid = &grid;
  const PrtDoc& d = Print();
  EXPECT_EQ(d.pages, 1);
  // Grid cells are printed with two leading blanks; the row must fall between the headings' "."
  // and the signature captions on the single page.
  const PrtItem& row = At(d, "  Sueldo líquido");
  EXPECT_GT(row.y, At(d, ".").y);
  EXPECT_LT(row.y, At(d, "Preparó").y);
  EXPECT_NE(RecordingSurface::FindText(d, "***1.234.567***"), nullptr);
  // The grid printer is left as it was: its own header, its own document.
  EXPECT_TRUE(grid.PrintHeader);
  EXPECT_FALSE(grid.EsContinuacion);
  EXPECT_EQ(grid.CallEndDoc, -1);
}

}  // namespace
