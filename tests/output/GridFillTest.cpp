// Filling a grid from a query, on each database engine, and the cell limit.
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "GridFill.h"

namespace {
// Creates Zonas with three rows, one with a NULL CodDT, on each engine the parameterised suite
// runs on.
class FillGridRsTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // Stops here when the engine is unavailable or the base setup already failed, so no SQL runs
    // on a missing connection.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TABLE Zonas (idZona INTEGER, Zona VARCHAR(50), "
                                             "CodDT VARCHAR(10))")),
              0);
    for (const char* v : {"(1, 'Norte', '01')", "(2, 'Sur', NULL)", "(3, 'Austral', '03')"})
      ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO Zonas VALUES ") + QString::fromLatin1(v)), 0);
    grid.SetCols(5);
    grid.SetRows(2);
    // Gives the grid a visible height, so the fill adds empty rows after the data.
    grid.resize(400, 150);  // room for several rows
  }
  FEd3Grid grid;
  // Receives one length per query column; the tests see the declared VARCHAR sizes 50 and 10.
  std::vector<uint8_t> lens;
  // The ORDER BY puts Austral, Norte and Sur in rows 1 to 3.
  const QString sql = QStringLiteral("SELECT Zona, CodDT, idZona FROM Zonas ORDER BY Zona, idZona");
};

TEST_P(FillGridRsTest, RowsGoToTheirColumnsAndKeyLast) {
  FillGridRs(sql, &grid, 2, lens);
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("Austral"));
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("03"));
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("3"));  // key column Cols - 2... of a 5-column grid: column 2
  EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("Sur"));
  EXPECT_EQ(grid.TextMatrix(3, 1), QString());  // NULL leaves the cell empty
  EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("2"));
  EXPECT_EQ(grid.TextMatrix(3, 4), QString());  // flag column untouched: unchanged rows
  ASSERT_EQ(lens.size(), 3u);
  EXPECT_EQ(lens[0], 50);
  EXPECT_EQ(lens[1], 10);
  EXPECT_GT(grid.Rows(), 4);  // filled out with empty rows
  EXPECT_EQ(grid.TextMatrix(4, 0), QString());
  EXPECT_TRUE(grid.Redraw());
}

TEST_P(FillGridRsTest, SecondLoadLeavesNothingOfTheFirst) {
  FillGridRs(sql, &grid, 2, lens);
  // A hand-written cell below the data must not survive the reload.
  grid.SetTextMatrix(5, 0, QStringLiteral("escrito a mano"));
  FillGridRs(QStringLiteral("SELECT Zona, CodDT, idZona FROM Zonas WHERE idZona = 2"), &grid, 2, lens);
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("Sur"));
  for (int r = 2; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) EXPECT_EQ(grid.TextMatrix(r, c), QString()) << r << "," << c;
}

TEST_P(FillGridRsTest, NoRecordsLeavesOnlyEmptyRowsAndStillGivesLengths) {
  grid.SetTextMatrix(1, 0, QStringLiteral("viejo"));
  // With no records, even the heading cell is left empty, yet lens is still filled with the column
  // lengths.
  FillGridRs(QStringLiteral("SELECT Zona, CodDT, idZona FROM Zonas WHERE idZona < 0"), &grid, 2, lens);
  EXPECT_EQ(grid.TextMatrix(0, 0), QString());
  EXPECT_EQ(grid.TextMatrix(1, 0), QString());
  EXPECT_GE(grid.Rows(), 2);
  EXPECT_EQ(lens.at(0), 50);
}

TEST_P(FillGridRsTest, FailingQueryLeavesTheGridAsItWas) {
  TestDialogs().setAutoOk(true);
  grid.SetTextMatrix(1, 0, QStringLiteral("viejo"));
  // The query fails, so the grid keeps its old text and only the error message appears.
  FillGridRs(QStringLiteral("SELECT Nada FROM NoExiste"), &grid, 2, lens);
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("viejo"));
  EXPECT_EQ(TestDialogs().messages().size(), 1);  // OpenRs showed the error
}

TEST_P(FillGridRsTest, StopsAtTheCellLimit) {
  TestDialogs().setAutoOk(true);
  // With 1000 columns, each row costs 1000 cells. The CTE yields 400 rows, but at 301 rows (301000
  // cells) the 300000 limit is passed and the fill stops.
  grid.SetCols(1000);
  FillGridRs(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "SELECT i FROM n"),
             &grid, 0, lens);
  // 301 rows of 1000 cells (the heading row included) cross the limit.
  EXPECT_EQ(grid.Rows(), 301);
  EXPECT_EQ(grid.TextMatrix(300, 0), QStringLiteral("300"));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().at(0).startsWith(
      QStringLiteral("Esta consulta supera la cantidad máxima de celdas soportada por este objeto.")));
}

ZDR_INSTANTIATE_DB_ENGINES(FillGridRsTest);

// 300 x 1000 is exactly 300000, which is not over the limit. 1001 rows give 300300, which is over.
TEST(GridCellLimit, CountsCellsNotRows) {
  FlexGrid g;
  g.SetCols(300);
  g.SetRows(1000);
  EXPECT_FALSE(GridCellLimit(&g, true));  // exactly 300000
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  g.SetRows(1001);
  // With false as the second argument, the limit is reported without showing a message.
  EXPECT_TRUE(GridCellLimit(&g, false));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // The scripted box answers Ok; the message must carry the exclamation icon.
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_TRUE(GridCellLimit(&g, true));
  const DialogRecord& shown = TestDialogs().shown().back();
  EXPECT_EQ(shown.kind, DialogRecord::Message);
  EXPECT_EQ(shown.text,
            QStringLiteral("Esta consulta supera la cantidad máxima de celdas soportada por este objeto.\r\n"
                           "Si es posible aplique un filtro y consulte nuevamente."));
  EXPECT_EQ(shown.style & MsgStyle::IconMask, MsgStyle::Exclamation);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
}
}  // namespace
