// List helpers, list fills from queries and RUT boxes.
#include <gtest/gtest.h>

#include <QDate>

#include "Controls.h"
#include "Db.h"
#include "DbTestSupport.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "Numeros.h"
#include "TestSupport.h"

namespace {
class LstUtilTest : public DataRootTest {};

TEST_F(LstUtilTest, FindSelectAndReadItems) {
  ComboBox cb;
  // With nothing selected the current item data is the given default, or -1 when no default is
  // passed.
  EXPECT_EQ(LstCurItemDataDef(&cb, 7), 7);
  EXPECT_EQ(LstCurItemData(&cb), -1);
  LstAddItem(&cb, "ABC", 10);
  LstAddItem(&cb, "Def", 20);
  // Passing true selects the added item, and the call returns its index, 2 here.
  EXPECT_EQ(LstAddItem(&cb, "ghi", 30, true), 2);
  EXPECT_EQ(LstCurItemData(&cb), 30);
  // Text search ignores case; LstSelText both finds and selects, returning the index.
  EXPECT_EQ(LstFindText(&cb, "abc"), 0);
  EXPECT_EQ(LstSelText(&cb, "DEF"), 1);
  EXPECT_EQ(LstCurItemData(&cb), 20);
  EXPECT_EQ(CbSelItemData(&cb, 10), 0);
  // Selecting data that no item holds returns -1 and clears the selection, so the default comes
  // back afterwards.
  EXPECT_EQ(LstSelItemData(&cb, 99), -1);
  EXPECT_EQ(cb.ListIndex(), -1);
  EXPECT_EQ(LstCurItemDataDef(&cb, 5), 5);

  ListBox lb;
  // A box 60 high shows only a few rows, so selecting item 5 scrolls the list and leaves item 4 at
  // the top.
  lb.resize(100, 60);
  for (int i = 0; i < 20; ++i) LstAddItem(&lb, QString::number(i), 100 + i);
  EXPECT_EQ(LstSelItemData(&lb, 105), 5);
  EXPECT_EQ(lb.TopIndex(), 4);
  // Anything that is no list control finds nothing.
  QObject other;
  EXPECT_EQ(LstFindItemData(&other, 1), -1);
  EXPECT_EQ(LstCurItemData(&other), -1);
}

TEST_F(LstUtilTest, YearAndMonthLists) {
  ComboBox cb;
  int16_t sel = -1;
  // With -1 for both bounds the list runs from next year down to four years ago, six entries, and
  // the first is selected.
  FillCbAnos(&cb, sel, -1, -1);
  const int y = QDate::currentDate().year();
  ASSERT_EQ(cb.ListCount(), 6);
  EXPECT_EQ(cb.List(0), QString::number(y + 1));
  EXPECT_EQ(cb.List(5), QString::number(y - 4));
  EXPECT_EQ(cb.ListIndex(), 0);
  ComboBox cb2;
  sel = 1990;
  // sel is passed by reference and comes back as the year actually selected.
  FillCbAnos(&cb2, sel, 2000, 2005);
  EXPECT_EQ(sel, 2000);  // raised to the first year
  EXPECT_EQ(LstCurItemData(&cb2), 2000);
  ComboBox m;
  // Twelve Spanish month names, each with its month number as item data; 3 preselects March, at
  // index 2.
  FillCbMeses(&m, 3);
  ASSERT_EQ(m.ListCount(), 12);
  EXPECT_EQ(m.List(2), "Marzo");
  EXPECT_EQ(LstCurItemData(&m), 3);
}

TEST_F(LstUtilTest, RutBoxesReformatWithoutCountingAsEdit) {
  TextBox tx;
  tx.SetText(" 12.345.678-5 ");
  tx.SetDataChanged(false);
  // Dots and spaces are stripped and the dash before the check digit is kept, without marking the
  // box as edited.
  TxtRutConDv(&tx);
  EXPECT_EQ(tx.Text(), "12345678-5");
  EXPECT_FALSE(tx.DataChanged());
  // A valid RUT is rewritten in grouped display form, again leaving DataChanged false.
  EXPECT_TRUE(TxtValidaRut(&tx, false));
  EXPECT_EQ(tx.Text(), "12.345.678-5");
  EXPECT_FALSE(tx.DataChanged());

  tx.SetText("12345678-4");
  // The queued answer closes the error box; the invalid RUT is refused and left as typed.
  TestDialogs().answer(1);
  EXPECT_FALSE(TxtValidaRut(&tx, false));
  EXPECT_EQ(TestDialogs().messages(), QStringList({QStringLiteral("El Rut ingresado es inválido.")}));
  EXPECT_EQ(tx.Text(), "12345678-4");
  TestDialogs().clearShown();
  tx.SetText("0-0");  // valid, but no RUT of anyone
  TestDialogs().answer(1);
  // 0-0 passes RutEsValido, yet the box refuses it.
  EXPECT_FALSE(TxtValidaRut(&tx, false));
  TestDialogs().clearShown();
  // A locked box skips the check and shows no message; it only trims the text.
  tx.SetLocked(true);
  tx.SetText("basura ");
  EXPECT_TRUE(TxtValidaRut(&tx, false));
  EXPECT_EQ(tx.Text(), "basura");
  EXPECT_TRUE(TestDialogs().shown().empty());
}

class FillListTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skipped engine or a failed base setup leaves the fixture without its table.
    if (IsSkipped() || HasFatalFailure()) return;
    ExecSql(conn(), "CREATE TABLE L (Nombre " + SqlTextType(30) + ", id INTEGER, Fecha INTEGER, Obs " + SqlTextType(10) + ")");
    ExecSql(conn(), "INSERT INTO L VALUES ('JUAN DE LA CRUZ', 4, 45000, 'uno')");
    ExecSql(conn(), "INSERT INTO L VALUES ('ana', 9, 45031, 'dos')");
  }
};

TEST_P(FillListTest, FillsFromQueries) {
  ListBox one;
  // With one column only the text is filled. Names come back in proper case, and -1 selects the
  // first row.
  EXPECT_EQ(FillListRs(&one, conn(), "SELECT Nombre FROM L ORDER BY id", -1, true), 0);
  ASSERT_EQ(one.ListCount(), 2);
  EXPECT_EQ(one.List(0), "Juan de la Cruz");
  EXPECT_EQ(one.ListIndex(), 0);
  ComboBox two;
  LstAddItem(&two, "(ninguno)", 0);
  // With two columns the second is the item data, and 9 selects the row whose id is 9.
  EXPECT_EQ(FillListRs(&two, conn(), "SELECT Nombre, id FROM L ORDER BY id", 9, false), 0);
  ASSERT_EQ(two.ListCount(), 3);  // appended, not cleared
  EXPECT_EQ(LstCurItemData(&two), 9);
  ComboBox none;
  // -2 selects nothing.
  FillListRs(&none, conn(), "SELECT Nombre, id FROM L", -2, false);
  EXPECT_EQ(none.ListIndex(), -1);
  TestDialogs().answer(1);
  // A failing query returns -2 after its error box and leaves the existing items.
  EXPECT_EQ(FillListRs(&two, conn(), "SELECT x FROM NoExiste", -1, false), -2);
  EXPECT_EQ(two.ListCount(), 3);

  ListBox dates;
  // The first column is a serial day shown as a long date and the second is the item data. A third
  // column is appended in brackets after two spaces.
  FillListDates(&dates, conn(), "SELECT Fecha, id, Obs FROM L ORDER BY id", -1, false);
  ASSERT_EQ(dates.ListCount(), 2);
  EXPECT_EQ(dates.List(0), "15 Mar 2023  (uno)");
  EXPECT_EQ(dates.ListIndex(), 0);
  ListBox months;
  // With the month flag on, the serial is shown as month and year only.
  FillListDates(&months, conn(), "SELECT Fecha, id FROM L ORDER BY id", 9, true);
  EXPECT_EQ(months.List(1), "Abr 2023");
  EXPECT_EQ(LstCurItemData(&months), 9);
}

TEST_P(FillListTest, NumbersReadBackAsTypedUnderTheRegionalDecimalSign) {
  // A stored fraction shown in a box must read back as the same number.
  const QString savedSep = KovEnv.SepDecimal;
  // The decimal sign is changed for this test and put back at its end.
  KovEnv.SepDecimal = QStringLiteral(",");
  ExecSql(conn(), "CREATE TABLE N (Monto DOUBLE PRECISION, Nombre " + SqlTextType(10) + ")");
  ExecSql(conn(), "INSERT INTO N VALUES (1234.5, 'x')");
  RsPtr rs = OpenRs(conn(), "SELECT Monto, Nombre FROM N");
  ASSERT_TRUE(rs);
  TextBox tx;
  FldToTextBox(&tx, rs->Fields("Monto"));
  EXPECT_EQ(tx.Text(), "1234,5");
  EXPECT_DOUBLE_EQ(TxtToDbl(tx.Text()), 1234.5);
  EXPECT_EQ(FldStr(rs, "Monto"), "1234,5");
  FldToTextBox(&tx, rs->Fields("Nombre"));
  EXPECT_EQ(tx.Text(), "x");
  EXPECT_EQ(tx.MaxLength(), 10 * !isPg());  // citext carries no length
  CloseRs(rs);
  ListBox lb;
  FillListRs(&lb, conn(), "SELECT Monto FROM N", -1, false);
  ASSERT_EQ(lb.ListCount(), 1);
  EXPECT_EQ(lb.List(0), "1234,5");
  KovEnv.SepDecimal = savedSep;
}

ZDR_INSTANTIATE_DB_ENGINES(FillListTest);
}  // namespace
