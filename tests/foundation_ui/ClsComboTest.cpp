// The list binding class on real combo and list boxes, filled by hand and
// from the database on both engines.
#include <gtest/gtest.h>

#include "ClsCombo.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "Numeros.h"

namespace {
// Controls are created with new and form_ as parent, so the form deletes them at the end of each
// test.
class ClsComboTest : public DataRootTest {
 protected:
  QWidget form_;
};
}  // namespace

TEST_F(ClsComboTest, ItemsCarryTheirRowThroughTheControlsItemData) {
  auto* cb = new ComboBox(QStringLiteral("cb_Afp"), &form_);
  cb->AddItem(QStringLiteral("sobra"));
  ClsCombo c;
  c.SetControl(cb);
  // Empties the control.
  EXPECT_EQ(cb->ListCount(), 0);  // binding empties the control
  EXPECT_EQ(c.AddItem("A", "10"), 0);
  // The control's own item data holds the binding's table row (0), not the key "10". c.ItemData
  // maps that row back to the key.
  EXPECT_EQ(cb->ItemData(0), 0);
  EXPECT_EQ(c.ItemData(0), "10");
  // A column not given to AddItem reads as "".
  EXPECT_EQ(c.List2(0), "");

  // No current item.
  EXPECT_EQ(c.ItemData(), "-1");
  EXPECT_EQ(c.List2(), "");
  EXPECT_EQ(c.List3(), "");
  EXPECT_EQ(c.Matrix(1), "");
  EXPECT_EQ(c.Valor(), "");

  // Twelve items: the table grows and keeps every value.
  for (int i = 1; i < 12; ++i) c.AddItem(QString("I%1").arg(i), QString::number(100 + i), QString("c2-%1").arg(i));
  for (int i = 1; i < 12; ++i) {
    EXPECT_EQ(c.ItemData(i), QString::number(100 + i));
    EXPECT_EQ(c.List2(i), QString("c2-%1").arg(i));
  }
  // Position 3 holds "I3". Matrix column 0 is the visible text, column 1 is the key and column 2
  // is List2.
  c.SetListIndex(3);
  EXPECT_EQ(c.Valor(), "I3");
  EXPECT_EQ(c.Matrix(0), "I3");
  EXPECT_EQ(c.Matrix(2), "c2-3");
  // Row -1 means the current item (position 3), so Matrix(5, 3) reads it back. A row below -1
  // reads as "".
  c.SetMatrix(5, -1, "extra");
  EXPECT_EQ(c.Matrix(5, 3), "extra");
  EXPECT_EQ(c.Matrix(1, -5), "");
  EXPECT_EQ(c.Matrix(11), "");  // beyond NumList
}

TEST_F(ClsComboTest, SortedControlFindsRowsByItemData) {
  auto* cb = new ComboBox(QStringLiteral("cb_Isapre"), &form_);
  cb->SetSorted(true);
  ClsCombo c;
  c.SetControl(cb);
  // On a sorted control, "A" is inserted before "B", so AddItem returns position 0 and B moves to
  // position 1.
  c.AddItem("B", "2", "be");
  EXPECT_EQ(c.AddItem("A", "1", "a"), 0);
  EXPECT_EQ(c.List(0), "A");
  EXPECT_EQ(c.ItemData(0), "1");
  // B still finds "be" after moving, because its item data points to its table row, not to its
  // position.
  EXPECT_EQ(c.List2(1), "be");
  // SelItem looks up the key, selects that item and returns its position.
  EXPECT_EQ(c.SelItem("2"), 1);
  EXPECT_EQ(c.Valor(), "B");
  // An unknown key returns -1 and also leaves no current item.
  EXPECT_EQ(c.SelItem("9"), -1);
  EXPECT_EQ(c.ListIndex(), -1);
}

TEST_F(ClsComboTest, FindItemAndFindText) {
  auto* cb = new ComboBox(QStringLiteral("cb_Banco"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  c.AddItem("Banco Uno", "1", "XYZ");
  c.AddItem("Banco Dos", "2", "ABC");
  // The text is trimmed and compared without case against the chosen column, so " abc " matches
  // "ABC" in column 2. Column 3 was never filled.
  EXPECT_EQ(c.FindItem(" abc ", 2), 1);
  EXPECT_EQ(c.FindItem("abc", 3), -1);
  EXPECT_EQ(c.FindItem("Banco Dos", 0), -1);  // column 0 is not the visible text here
  // FindText ignores case but does not trim, so a trailing space misses.
  EXPECT_EQ(c.FindText("banco dos"), 1);
  EXPECT_EQ(c.FindText("banco dos "), -1);
}

TEST_F(ClsComboTest, WrongControlOrNoneIsReported) {
  auto* tx = new TextBox(QStringLiteral("tx_Rut"), &form_);
  ClsCombo c;
  // Queues the answer for the error dialog that SetControl shows for an unsupported control.
  TestDialogs().answer(1);
  c.SetControl(tx);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Tipo de objeto 'textbox' no soportado."});
  EXPECT_EQ(c.Control(), nullptr);
  // With no control bound, AddItem and FillCombo return -1 and beep. The loop below counts at
  // least 2 beeps.
  EXPECT_EQ(c.AddItem("A", "1"), -1);
  EXPECT_EQ(c.FillCombo(nullptr, "SELECT 1", "", false, 0), -1);
  int beeps = 0;
  for (const auto& r : TestDialogs().shown()) beeps += r.kind == DialogRecord::Beep;
  EXPECT_GE(beeps, 2);
  EXPECT_FALSE(c.Selected());
  EXPECT_EQ(c.ListCount(), 0);
}

TEST_F(ClsComboTest, SetSelSelectsByKeysAfterTheAllItem) {
  // The 1 passed here lets several rows be selected at once, as SelCount reaching 3 shows.
  auto* ls = new ListBox(QStringLiteral("ls_CCosto"), &form_, 1);
  ClsCombo c;
  c.SetControl(ls);
  c.AddItem("(todos)", "0");
  const int keys[] = {3, 5, 7, 12, 13, 1};
  for (int k : keys) c.AddItem(QString("CC %1").arg(k), QString::number(k));

  c.SetSel("3,7,12");
  QList<int> sel;
  for (int p = 0; p < c.ListCount(); ++p)
    if (c.Selected(p)) sel << c.ItemData(p).toInt();
  EXPECT_EQ(sel, (QList<int>{3, 7, 12}));  // 1 and 13 are not 12's or 3's neighbours
  // The current item is the last one selected (12).
  EXPECT_EQ(c.ItemData(), "12");
  EXPECT_EQ(c.SelCount(), 3);

  c.SetSel("");
  EXPECT_EQ(c.SelCount(), 0);
  EXPECT_EQ(c.ListIndex(), -1);

  // "*" selects the "all" item at position 0 and makes it current.
  c.SetSel("*");
  EXPECT_TRUE(c.Selected(0));
  EXPECT_EQ(c.ListIndex(), 0);
  c.SetSel("5");
  EXPECT_TRUE(c.Selected(0));  // the "all" item is never examined
  EXPECT_TRUE(c.Selected(2));
  c.SetSel("");
  EXPECT_TRUE(c.Selected(0));  // and keeps its state on clearing
  EXPECT_EQ(c.SelCount(), 1);
}

TEST_F(ClsComboTest, IsSelectedNeedsAKey) {
  // A blank first item plus one item with key 4.
  auto* cb = new ComboBox(QStringLiteral("cb_Caja"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  c.AddItem("", "");
  c.AddItem("Caja Uno", "4");
  TestDialogs().answer(1);
  // With no current item, IsSelected shows the message and gives false.
  EXPECT_FALSE(c.IsSelected("Debe seleccionar una caja."));
  c.SetListIndex(0);
  TestDialogs().answer(1);
  // An item whose key is empty counts as not selected and shows the message again.
  EXPECT_FALSE(c.IsSelected("Debe seleccionar una caja."));
  c.SetListIndex(1);
  EXPECT_TRUE(c.IsSelected("Debe seleccionar una caja."));
  // Only the two failing calls showed a message.
  EXPECT_EQ(TestDialogs().messages().size(), 2);
}

TEST_F(ClsComboTest, NumListResetsTheTable) {
  auto* cb = new ComboBox(QStringLiteral("cb_X"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  c.AddItem("A", "1", "2", "3");
  // Resets the table, so the existing item's key reads as "" although the control still holds "A".
  c.SetNumList(4);
  EXPECT_EQ(c.NumList(), 4);
  EXPECT_EQ(c.ItemData(0), "");
  c.AddItem("B", "7");
  // After the reset, column 4 is usable.
  c.SetMatrix(4, 1, "cuatro");
  EXPECT_EQ(c.Matrix(4, 1), "cuatro");
}

// ---------------------------------------------------------------- from the database
namespace {
class ClsComboDbTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // An engine that is not available skips the test, and the table is not created.
    if (IsSkipped()) return;
    ASSERT_GE(ExecSql(conn(), "CREATE TABLE Afps (idAfp INTEGER, Nombre " + SqlTextType(40) +
                                  ", Tasa DOUBLE PRECISION, Codigo " + SqlTextType(10) + ")"),
              0);
    // Two rows share key 5 (cuprum and MODELO), which the key-selection test relies on.
    const char* rows[] = {"(1, 'CAPITAL', 11.44, 'CAP')", "(5, 'cuprum', 11.44, 'CUP')",
                          "(8, 'HABITAT', 11.27, 'HAB')", "(5, 'MODELO', 10.58, 'MOD')",
                          "(9, 'PLANVITAL', 11.16, 'PLA')"};
    // ExecSql returns the affected row count: 1 for each insert and 0 for the CREATE above.
    for (const char* r : rows) ASSERT_EQ(ExecSql(conn(), QString("INSERT INTO Afps VALUES ") + r), 1);
  }
  QWidget form_;
};
}  // namespace

TEST_P(ClsComboDbTest, FillsAfterExistingItemsAndSelectsTheWantedKey) {
  auto* cb = new ComboBox(QStringLiteral("cb_Afp"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  c.AddItem("(ninguna)", "0");
  const QString sql = "SELECT Nombre, idAfp, Codigo, Tasa FROM Afps ORDER BY Nombre";
  // The columns map in order to text, key, List2 and Matrix(3). "5" is the wanted key, and a
  // return of 0 means success.
  EXPECT_EQ(c.FillCombo(conn(), sql, "5", true, 0), 0);
  // The 5 rows are appended after "(ninguna)", giving 6 items.
  ASSERT_EQ(c.ListCount(), 6);
  EXPECT_EQ(c.List(0), "(ninguna)");
  EXPECT_EQ(c.List(1), "Capital");  // proper case
  // Two rows with key 5: the later one wins.
  EXPECT_EQ(c.Valor(), "Modelo");
  EXPECT_EQ(c.ItemData(), "5");
  EXPECT_EQ(c.List2(), "MOD");
  // A fraction reads back through the program's number reader as stored.
  EXPECT_EQ(TxtToDbl(c.Matrix(3)), 10.58);
}

// " -1" picks the first item when none is current, even with a leading space. "" leaves -1. "-1"
// keeps an existing current item at 2.
TEST_P(ClsComboDbTest, WantedMinusOneTakesTheFirstItemOnlyWhenNoneIsCurrent) {
  auto* cb = new ComboBox(QStringLiteral("cb_Afp"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  EXPECT_EQ(c.FillCombo(conn(), "SELECT Nombre, idAfp FROM Afps ORDER BY idAfp", " -1", false, 0), 0);
  EXPECT_EQ(c.ListIndex(), 0);
  // Clear is needed because FillCombo appends to existing items.
  c.Clear();
  EXPECT_EQ(c.FillCombo(conn(), "SELECT Nombre, idAfp FROM Afps ORDER BY idAfp", "", false, 0), 0);
  EXPECT_EQ(c.ListIndex(), -1);
  c.SetListIndex(2);
  EXPECT_EQ(c.FillCombo(conn(), "SELECT Nombre, idAfp FROM Afps ORDER BY idAfp", "-1", false, 0), 0);
  EXPECT_EQ(c.ListIndex(), 2);
}

TEST_P(ClsComboDbTest, MaximumCountStopsWithMinusThree) {
  auto* ls = new ListBox(QStringLiteral("ls_Afp"), &form_);
  ClsCombo c;
  c.SetControl(ls);
  // More than 3 items: the fill stops after the fourth.
  EXPECT_EQ(c.FillCombo(conn(), "SELECT Nombre, idAfp FROM Afps ORDER BY Nombre", "", false, 3), -3);
  EXPECT_EQ(c.ListCount(), 4);
  c.Clear();
  EXPECT_EQ(c.FillCombo(conn(), "SELECT Nombre, idAfp FROM Afps ORDER BY Nombre", "", false, 4), 0);
  EXPECT_EQ(c.ListCount(), 5);
}

TEST_P(ClsComboDbTest, FailingQueryLeavesTheItems) {
  auto* cb = new ComboBox(QStringLiteral("cb_Afp"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  c.AddItem("(todas)", "0");
  // Dismisses the query error dialog without a queued answer.
  TestDialogs().setAutoOk(true);
  // -2 reports the failed query, and "(todas)" stays in place.
  EXPECT_EQ(c.FillCombo(conn(), "SELECT Nombre, idAfp FROM NoExiste", "", false, 0), -2);
  EXPECT_EQ(c.ListCount(), 1);
}

// Runs every ClsComboDbTest test once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(ClsComboDbTest);

TEST_F(ClsComboTest, RemovingAnItemKeepsTheOthersValues) {
  auto* cb = new ComboBox(QStringLiteral("cb_Sucursal"), &form_);
  ClsCombo c;
  c.SetControl(cb);
  c.AddItem("Uno", "1", "a");
  c.AddItem("Dos", "2", "b");
  c.AddItem("Tres", "3", "c");
  // After removing position 0, the remaining items keep their keys and List2 values, and the new
  // item gets its own.
  c.RemoveItem(0);
  c.AddItem("Cuatro", "4", "d");
  EXPECT_EQ(c.ItemData(0), "2");
  EXPECT_EQ(c.List2(0), "b");
  EXPECT_EQ(c.ItemData(1), "3");
  EXPECT_EQ(c.List2(1), "c");
  EXPECT_EQ(c.ItemData(2), "4");
  EXPECT_EQ(c.List2(2), "d");
  // Removing the last one, as most forms do, reuses its row.
  c.RemoveItem(2);
  // The freed row is reused, and the new item sits at position 2.
  EXPECT_EQ(c.AddItem("Cinco", "5"), 2);
  EXPECT_EQ(c.ItemData(2), "5");
  EXPECT_EQ(c.ItemData(1), "3");
}

// Items removed or added on the control itself, not through the binding,
// never make a new item take the row of one that remains.
TEST_F(ClsComboTest, ItemsChangedOnTheControlKeepTheirRows) {
  auto* ls = new ListBox(QStringLiteral("ls_Empl"), &form_, 1);
  ClsCombo c;
  c.SetControl(ls);
  for (int i = 0; i < 3; ++i) c.AddItem(QString::number(i), QString::number(10 + i), QStringLiteral("v%1").arg(i));
  // Removed directly on the control, so the binding is not told.
  ls->RemoveItem(0);
  c.AddItem("3", "13", "v3");
  // An item added on the control has no table row, and position 3 is skipped in the check below.
  ls->AddItem("sin fila");
  c.AddItem("4", "14", "v4");
  const QStringList esperado = {"11 v1", "12 v2", "13 v3", " ", "14 v4"};
  ASSERT_EQ(c.ListCount(), esperado.size());
  for (int i = 0; i < c.ListCount(); ++i)
    if (i != 3) EXPECT_EQ(c.ItemData(i) + ' ' + c.List2(i), esperado[i]) << i;
  ls->Clear();
  // After the control is cleared, the next item takes position 0 and table row 0.
  EXPECT_EQ(c.AddItem("5", "15", "v5"), 0);
  EXPECT_EQ(ls->ItemData(0), 0);
  EXPECT_EQ(c.List2(0), "v5");
}
