// Grid rows: change flags, deleting selections, filling out, sequential
// entry, selecting and type-ahead.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "FEd3Grid.h"
#include "GridRows.h"
#include "TestSupport.h"

namespace {
// An editable grid as the list forms use it: name, value, key, flag; one
// heading row; data rows 1..n.
struct FlagGrid : ::testing::Test {
  FEd3Grid ed{QStringLiteral("Grid"), nullptr};
  FlexGrid* g = ed.FlxGrid();
  static constexpr int kKey = 2, kFlag = 3;

  void SetUp() override {
    ed.SetCols(4);
    ed.SetFixedCols(0);
    ed.SetRows(9);
    ed.SetColWidth(kKey, 0);
    ed.SetColWidth(kFlag, 0);
  }
  // A row with a name, and a key when stored.
  void Put(int row, const QString& name, const QString& key = QString(), const QString& flag = QString()) {
    g->SetTextMatrix(row, 0, name);
    g->SetTextMatrix(row, kKey, key);
    g->SetTextMatrix(row, kFlag, flag);
  }
  QString Flag(int row) const { return g->TextMatrix(row, kFlag); }
};

TEST_F(FlagGrid, FlagRulesWithoutRemoval) {
  struct Case {
    const char* key;
    const char* before;
    const char* asked;
    const char* after;
  } cases[] = {
      {"", "", "I", "I"},    {"", "", "U", "I"},    {"", "I", "U", "I"},   {"", "I", "D", ""},
      {"7", "", "U", "U"},   {"7", "I", "U", "I"},  {"7", "U", "U", "U"},  {"7", "", "D", "D"},
      {"7", "", "I", ""},    {"7", "", "X", ""},    {"", "", "u", ""},
  };
  for (const Case& c : cases) {
    Put(1, QStringLiteral("Ana"), QString::fromLatin1(c.key), QString::fromLatin1(c.before));
    GridRowFlag(&ed, 1, QString::fromLatin1(c.asked), kKey, kFlag, false);
    EXPECT_EQ(Flag(1), QString::fromLatin1(c.after)) << c.key << "/" << c.before << "/" << c.asked;
    EXPECT_EQ(g->Rows(), 9);
  }
}

TEST_F(FlagGrid, DefaultColumnsAreTheLastTwo) {
  Put(1, QStringLiteral("Ana"), QStringLiteral("5"));
  GridRowFlag(&ed, 1, QStringLiteral("U"));
  EXPECT_EQ(Flag(1), QStringLiteral("U"));
}

TEST_F(FlagGrid, UnstoredRowEditedThenDeletedDisappears) {
  Put(1, QStringLiteral("Ana"));
  Put(2, QStringLiteral("Beto"));
  for (int i = 0; i < 3; ++i) GridRowFlag(&ed, 1, QStringLiteral("U"), kKey, kFlag, true);
  EXPECT_EQ(Flag(1), QStringLiteral("I"));
  GridRowFlag(&ed, 1, QStringLiteral("D"), kKey, kFlag, true);
  EXPECT_EQ(g->Rows(), 9);  // one empty row made up for it
  EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Beto"));
  EXPECT_EQ(g->TextMatrix(8, 0), QString());
}

TEST_F(FlagGrid, StoredRowDeletedIsHiddenAndPassedOver) {
  Put(1, QString(), QStringLiteral("12"));  // stored row with an empty name cell
  GridRowFlag(&ed, 1, QStringLiteral("D"), kKey, kFlag, true);
  EXPECT_EQ(Flag(1), QStringLiteral("D"));
  EXPECT_EQ(g->TextMatrix(1, kKey), QStringLiteral("12"));
  EXPECT_EQ(g->RowHeight(1), 0);
  EXPECT_EQ(g->Rows(), 10);
  EXPECT_EQ(GridFirstFreeRow(&ed, 0, false), 2);
  EXPECT_EQ(GridFirstFreeRow(&ed, 0, true), 1);
}

TEST_F(FlagGrid, FirstFreeRowAppendsWhenFull) {
  for (int r = 1; r < 9; ++r) Put(r, QStringLiteral("x"));
  EXPECT_EQ(GridFirstFreeRow(&ed, 0, false), 9);
  EXPECT_EQ(g->Rows(), 10);
}

TEST_F(FlagGrid, DeletingThreeUnstoredRowsRemovesExactlyThose) {
  for (bool upwards : {false, true}) {
    SCOPED_TRACE(upwards ? "selected upwards" : "selected downwards");
    SetUp();
    g->Clear();
    for (int r = 1; r <= 5; ++r) Put(r, QStringLiteral("n%1").arg(r));
    g->SetRows(9);
    g->SetRow(upwards ? 4 : 2);
    g->SetRowSel(upwards ? 2 : 4);
    EXPECT_EQ(GridSelCount(&ed), 3);
    EXPECT_EQ(GridDelSelRows(&ed, 0, kKey, kFlag), 3);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("n1"));
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("n5"));  // the row below moved up, untouched
    EXPECT_EQ(Flag(2), QString());
    EXPECT_EQ(g->Rows(), 12);  // each row made up once by the flag and once more
    EXPECT_TRUE(g->Redraw());
  }
}

TEST_F(FlagGrid, DeletingAMixedSelection) {
  Put(1, QStringLiteral("guardado"), QStringLiteral("30"));
  Put(2, QStringLiteral("nuevo"), QString(), QStringLiteral("I"));
  Put(3, QString());  // filler row: not counted
  Put(4, QStringLiteral("otro guardado"), QStringLiteral("31"), QStringLiteral("U"));
  g->SetRow(1);
  g->SetRowSel(4);
  EXPECT_EQ(GridDelSelRows(&ed, 0, kKey, kFlag), 3);
  EXPECT_EQ(Flag(1), QStringLiteral("D"));
  EXPECT_EQ(g->RowHeight(1), 0);
  EXPECT_EQ(g->TextMatrix(2, 0), QString());  // the new row is gone; the filler moved up
  EXPECT_EQ(Flag(3), QStringLiteral("D"));
  EXPECT_EQ(g->TextMatrix(3, kKey), QStringLiteral("31"));
  EXPECT_EQ(g->Rows(), 9 + 2 + 1 + 2);
}

TEST(GridFillRows, FillsTheVisibleHeight) {
  FlexGrid g;
  g.resize(300, 150);  // 2250 twips
  g.SetRowHeight(-1, 240);
  g.SetRows(3);
  g.SetRowHeight(-1, 240);
  // 15 + 3 x (240 + 15) = 780 used; (2250 - 780) / 240 + 1 = 7.1 -> 7.
  EXPECT_EQ(GridFillRows(&g, 0), 10);
  EXPECT_EQ(g.Rows(), 11);
  g.SetRowHeight(-1, 240);
  EXPECT_EQ(GridFillRows(&g, 0), 11);  // now overflowing: no row added
  EXPECT_EQ(g.Rows(), 11);
}

TEST(GridFillRows, FullGridGetsOnlyTheExtraRows) {
  FlexGrid g;
  g.resize(300, 150);
  g.SetRows(20);
  g.SetRowHeight(-1, 240);
  EXPECT_EQ(GridFillRows(&g, 2), 22);
  EXPECT_EQ(g.Rows(), 23);
}

TEST(GridFillRows, GridWithoutDataRowsGetsOne) {
  FlexGrid g;
  g.resize(300, 10);  // 150 twips: less than one row
  g.SetRows(1);
  g.SetRowHeight(-1, 240);
  EXPECT_EQ(GridFillRows(&g, 0), 2);
  EXPECT_EQ(g.Rows(), 2);  // made one data row, which already fills
}

TEST(GridFillRows, SingleRowDividesByTheRowHeightOr240) {
  FlexGrid g;
  g.resize(300, 150);
  g.SetFixedRows(0);
  g.SetRows(1);
  g.SetRowHeight(0, 0);
  EXPECT_EQ(GridFillRows(&g, 0), 9);  // 2250 / 240 = 9.375
  EXPECT_EQ(g.Rows(), 10);
  FlexGrid h;
  h.resize(300, 100);  // 1500 twips
  h.SetFixedRows(0);
  h.SetRows(1);
  h.SetRowHeight(0, 600);
  EXPECT_EQ(GridFillRows(&h, 0), 2);  // 2.5 rounds to even
}

TEST(GridFillRows, EveryRowHiddenCountsDefaultRows) {
  FlexGrid g;
  g.resize(300, 150);
  g.SetRows(3);
  g.SetRowHeight(-1, 0);
  EXPECT_EQ(GridFillRows(&g, 0), 3 + 10);  // (2250 - 15) / 240 + 1
}

TEST(GridFillRows, GridOfALoadingFormUsesItsPreferredHeight) {
  QWidget form;
  auto* lay = new QVBoxLayout(&form);
  auto* ed = new FEd3Grid(&form);
  lay->addWidget(ed);
  ed->SetRows(2);
  ed->SetRowHeight(-1, 240);
  const int rows = GridFillRows(ed, 0);
  EXPECT_GE(rows * 255, PxToTwips(ed->sizeHint().height()) - 255);  // rows down to its bottom edge
}

TEST(GridGrowRows, OnlyFromTheLastRow) {
  FlexGrid g;
  g.SetRows(6);
  GridGrowRows(&g, 4, 5);
  EXPECT_EQ(g.Rows(), 6);
  g.SetRedraw(false);
  GridGrowRows(&g, 5, 5);
  EXPECT_EQ(g.Rows(), 11);
  EXPECT_FALSE(g.Redraw());  // put back as it was
}

TEST(GridCellEditable, SequentialEntry) {
  FlexGrid g;
  g.SetCols(4);
  g.SetRows(5);
  g.SetFixedCols(0);
  g.SetTextMatrix(1, 0, QStringLiteral("Ana"));
  g.SetTextMatrix(1, 1, QStringLiteral("10"));
  struct {
    int row, col;
    bool editable;
  } cases[] = {
      {0, 0, false},  // heading row
      {1, 0, true},   // first data row, whatever the heading's key cell holds
      {1, 1, true},   {1, 2, true},  // left neighbour filled
      {1, 3, false},  // left neighbour empty
      {2, 0, true},   // row above keyed
      {3, 0, false},  // row above not keyed
  };
  for (auto& c : cases) EXPECT_EQ(GridCellEditable(&g, 0, c.row, c.col), c.editable) << c.row << "," << c.col;
  g.SetFixedCols(1);
  EXPECT_FALSE(GridCellEditable(&g, 0, 1, 0));
  EXPECT_TRUE(GridCellEditable(&g, 0, 1, 1));
}

TEST(GridSelect, RowBeyondTheLastSelectsTheFirstDataRow) {
  FlexGrid g;
  g.SetCols(5);
  g.SetRows(6);
  GridSelRow(&g, 99, false);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.RowSel(), 1);
  EXPECT_EQ(g.ColSel(), 4);
}

TEST(GridSelect, GoCellAndSelRowBringTheRowIntoView) {
  FEd3Grid ed;
  ed.SetCols(3);
  ed.SetRows(80);
  ed.resize(300, 200);
  ed.show();
  GridGoCell(&ed, 50, 2);
  EXPECT_EQ(ed.Row(), 50);
  EXPECT_EQ(ed.ColSel(), 2);
  EXPECT_TRUE(ed.FlxGrid()->RowIsVisible(50));
  GridGoCell(&ed, 3, 1);
  EXPECT_TRUE(ed.FlxGrid()->RowIsVisible(3));
  GridSelRow(&ed, 70, true);
  EXPECT_TRUE(ed.FlxGrid()->RowIsVisible(70));
  GridScrollToRow(&ed, 10);
  EXPECT_TRUE(ed.FlxGrid()->RowIsVisible(10));
  GridScrollToRow(&ed, 500);  // outside the grid: nothing, no failure
  GridScrollToRow(&ed, -4);
}

TEST(GridClearRows, KeepsTheRowCount) {
  FlexGrid g;
  g.SetRows(4);
  g.SetTextMatrix(0, 1, QStringLiteral("Título"));
  g.SetTextMatrix(2, 1, QStringLiteral("dato"));
  g.SetRowHeight(2, 0);
  GridClearRows(&g, false);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Título"));
  EXPECT_EQ(g.TextMatrix(2, 1), QString());
  EXPECT_GT(g.RowHeight(2), 0);  // recreated with the default height
  GridClearRows(&g, true);
  EXPECT_EQ(g.TextMatrix(0, 1), QString());
  EXPECT_EQ(g.FixedRows(), 1);
}

// Type-ahead over names in column 0 with a clock the test moves.
struct TypeAhead : ::testing::Test {
  FlexGrid g;
  qint64 now = 1000000;
  void SetUp() override {
    g.SetCols(2);
    g.SetFixedCols(0);
    const char* names[] = {"Nombre", "Ana", "Ana Maria", "Gabriel", "Hugo", "Gabriela", "Gaspar"};
    g.SetRows(7);
    for (int r = 0; r < 7; ++r) g.SetTextMatrix(r, 0, QString::fromLatin1(names[r]));
    SetGridTypeAheadClock([this] { return now; });
    GridTypeAhead(&g, 27, 0);
  }
  void TearDown() override { SetGridTypeAheadClock(nullptr); }
  void Type(char c, int afterMs) {
    now += afterMs;
    GridTypeAhead(&g, c, 0);
  }
};

TEST_F(TypeAhead, BurstSearchesOnFromTheLastMatch) {
  Type('G', 0);
  EXPECT_EQ(g.Row(), 3);  // Gabriel
  Type('A', 300);         // "GA" from the row after Gabriel
  EXPECT_EQ(g.Row(), 5);  // Gabriela
  Type('S', 300);
  EXPECT_EQ(g.Row(), 6);  // Gaspar
  EXPECT_EQ(GridTypeAheadState.Prefix, QStringLiteral("GAS"));
}

TEST_F(TypeAhead, WrapsToTheTopWhenNothingBelowFits) {
  Type('H', 0);
  EXPECT_EQ(g.Row(), 4);  // Hugo
  Type('G', 1500);        // a pause: a new prefix, searched from after Hugo
  EXPECT_EQ(g.Row(), 5);
  Type('G', 1500);
  EXPECT_EQ(g.Row(), 6);
  Type('G', 1500);  // nothing below Gaspar: from the top
  EXPECT_EQ(g.Row(), 3);
}

TEST_F(TypeAhead, EscapeEmptiesThePrefix) {
  Type('G', 0);
  GridTypeAhead(&g, 27, 0);
  EXPECT_EQ(GridTypeAheadState.Prefix, QString());
  EXPECT_EQ(GridTypeAheadState.NextRow, 0);
  Type('H', 10);
  EXPECT_EQ(g.Row(), 4);
}

TEST_F(TypeAhead, FailedKeyStaysInThePrefix) {
  Type('H', 0);
  Type('X', 200);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(GridTypeAheadState.Prefix, QStringLiteral("HX"));
  Type('U', 500);  // still within the second counted from the last match
  EXPECT_EQ(GridTypeAheadState.Prefix, QStringLiteral("HXU"));
}

TEST_F(TypeAhead, PrefixEndingInABlankMatchesTheWholeText) {
  EXPECT_TRUE(GridFindPrefix(&g, QStringLiteral("ana "), 0, 0));
  EXPECT_EQ(g.Row(), 1);
  EXPECT_TRUE(GridFindPrefix(&g, QStringLiteral("ana m"), 0, 0));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_FALSE(GridFindPrefix(&g, QString(), 0, 0));
  EXPECT_FALSE(GridFindPrefix(&g, QStringLiteral("zz"), 0, -1));
}
}  // namespace
