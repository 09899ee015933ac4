/*
 * Checks the monthly pension (AFP) and unemployment (AFC) caps, a tenth of the pension cap, and
 * the health cap in pesos. The first fixture uses the tables the program ships; the database
 * fixture uses Param rows under idEmpresa -1, copied from those tables on first read. A month
 * takes the cap of the latest period starting at or before it. A month before every period gives 0
 * and logs "falta tope". After a test edits Param it calls TablasLegalesReset, so the next lookup
 * reads the rows again.
 */
#include <gtest/gtest.h>

#include "PayrollTestSupport.h"
#include "TablasLegales.h"
#include "Topes.h"

namespace {

// Caps without a database: the tables the program ships.
class TopesTest : public DataRootTest {
 protected:
  // Both caches are dropped so that a table or health cap loaded by an earlier test cannot answer
  // this one.
  void SetUp() override {
    DataRootTest::SetUp();
    TablasLegalesReset();
    TopesLiqReset();
  }
};

struct Tope {
  int anoMes;
  double afp;
  double afc;
};

TEST_F(TopesTest, CapsByPeriod) {
  // Neighbouring months show each cap switching on the first month of its period, for example 79.3
  // in 201901 but 79.2 in 201902. The two caps can change in different months.
  const Tope casos[] = {
      {190001, 60.0, 90.0},   {200912, 60.0, 90.0},   {201001, 64.7, 97.1},   {201812, 78.3, 117.5},
      {201901, 79.3, 119.0},  {201902, 79.2, 118.9},  {202001, 80.2, 120.3},  {202002, 80.2, 120.4},
      {202101, 81.7, 122.7},  {202102, 81.6, 122.6},  {202312, 81.6, 122.6},  {202401, 84.3, 126.6},
      {202501, 87.8, 126.6},  // no sourced unemployment cap for January 2025: the period before goes on
      {202502, 87.8, 131.9},  {202601, 89.9, 135.1},  {202602, 90.0, 135.2},  {202603, 90.0, 135.2},
      {209912, 90.0, 135.2},  {299912, 90.0, 135.2},
  };
  for (const Tope& c : casos) {
    // A second argument of 0 gives the period table; 1 is checked separately below.
    EXPECT_DOUBLE_EQ(TopeImpAFP(c.anoMes, 0), c.afp) << c.anoMes;
    EXPECT_DOUBLE_EQ(TopeImpAFC(c.anoMes), c.afc) << c.anoMes;
  }
}

TEST_F(TopesTest, OldRegimeIsAlways60) {
  // With 1 the cap is 60 for any month, even 189912, which is before every period, and no
  // missing-cap line is logged.
  EXPECT_DOUBLE_EQ(TopeImpAFP(202102, 1), 60);
  EXPECT_DOUBLE_EQ(TopeImpAFP(189912, 1), 60);
  EXPECT_FALSE(readLog().contains(QStringLiteral("falta tope")));
}

TEST_F(TopesTest, MonthBeforeEveryPeriodGivesZeroAndALogLine) {
  // 189912 precedes the first period, 190001, so both lookups find nothing, return 0 and log the
  // month.
  EXPECT_DOUBLE_EQ(TopeImpAFP(189912, 0), 0);
  EXPECT_TRUE(readLog().contains(QStringLiteral("TopeImpAFP: falta tope para 189912")));
  EXPECT_DOUBLE_EQ(TopeImpAFC(189912), 0);
  EXPECT_TRUE(readLog().contains(QStringLiteral("TopeImpAFC: falta tope para 189912")));
}

TEST_F(TopesTest, TenPercentOfThePensionCap) {
  // A tenth of the month's pension cap: 81.6 gives 8.16 and 90 gives 9.0.
  EXPECT_DOUBLE_EQ(TopeAFP10UF(202102), 8.16);
  EXPECT_DOUBLE_EQ(TopeAFP10UF(202312), 8.16);
  EXPECT_DOUBLE_EQ(TopeAFP10UF(202401), 8.43);
  EXPECT_DOUBLE_EQ(TopeAFP10UF(202602), 9.0);
}

TEST_F(TopesTest, HealthCapWithoutUfIsZero) {
  // This fixture has no UF row, so the pesos value is 0 and the cache keeps no month.
  EXPECT_EQ(TopeSalud7Pesos(202401), 0);
  EXPECT_EQ(CacheTopesLiq().AnoMesTopeSalud, 0);
}

// Caps kept in the database.
class TopesDbTest : public PayrollDbTest {};

TEST_P(TopesDbTest, ShippedRowsAreCopiedOnceAndAChangedRowStays) {
  if (IsSkipped()) return;
  EXPECT_DOUBLE_EQ(TopeImpAFP(202603, 0), 90.0);  // first read copies the rows
  // Each Valor holds the period's last month and the cap, separated by '|', as the row for 202602
  // shows.
  const double filas = ScalarDbl(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=-1 AND Tipo='TOPEAFP'"));
  EXPECT_EQ(filas, 19);
  EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Valor FROM Param WHERE idEmpresa=-1 AND Tipo='TOPEAFP' AND Codigo=202602")).toString(),
            QStringLiteral("209912|90"));
  // The user corrects a value: a later start keeps it.
  ExecOk(QStringLiteral("UPDATE Param SET Valor='209912|90.5' WHERE idEmpresa=-1 AND Tipo='TOPEAFP' AND Codigo=202602"));
  ExecOk(QStringLiteral("DELETE FROM Param WHERE idEmpresa=-1 AND Tipo='TOPEAFC' AND Codigo=202602"));
  TablasLegalesReset();
  // SyncTablasLegales returns the rows it added. Only the deleted row is added back, so the
  // unemployment count is 20 again while the edited 90.5 stays.
  EXPECT_EQ(SyncTablasLegales(), 1);  // the deleted shipped row comes back; the changed one is left alone
  EXPECT_DOUBLE_EQ(TopeImpAFP(202603, 0), 90.5);
  EXPECT_DOUBLE_EQ(TopeImpAFC(202603), 135.2);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=-1 AND Tipo='TOPEAFC'")), 20);
}

TEST_P(TopesDbTest, ARowAddedLaterAppliesToTheFollowingMonths) {
  if (IsSkipped()) return;
  ASSERT_GT(SyncTablasLegales(), 0);
  // New periods start at 202701: 202612 keeps 90.0, and 202703 takes 93.1, 140.2 and a tenth,
  // 9.31.
  ExecOk(QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'TOPEAFP', 202701, '209912|93.1')"));
  ExecOk(QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'TOPEAFC', 202701, '209912|140.2')"));
  TablasLegalesReset();
  EXPECT_DOUBLE_EQ(TopeImpAFP(202612, 0), 90.0);
  EXPECT_DOUBLE_EQ(TopeImpAFP(202703, 0), 93.1);
  EXPECT_DOUBLE_EQ(TopeImpAFC(202703), 140.2);
  EXPECT_DOUBLE_EQ(TopeAFP10UF(202703), 9.31);
}

TEST_P(TopesDbTest, UnreadableRowIsLeftOutAndLogged) {
  if (IsSkipped()) return;
  ASSERT_GT(SyncTablasLegales(), 0);
  // The row has no '|' and no number, so it is dropped, and 202703 stays in the 202602 period.
  ExecOk(QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'TOPEAFP', 202701, 'noventa')"));
  TablasLegalesReset();
  EXPECT_DOUBLE_EQ(TopeImpAFP(202703, 0), 90.0);
  EXPECT_TRUE(readLog().contains(QStringLiteral("TablaLegal: fila ilegible TOPEAFP 202701=noventa")));
}

TEST_P(TopesDbTest, HealthCapIsCachedForTheLastMonthWithItsUf) {
  if (IsSkipped()) return;
  EXPECT_EQ(TopeSalud7Pesos(202401), 0);  // no UF yet: 0 and nothing kept
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (202401, 36789.36)"));
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (202603, 39841.72)"));
  EXPECT_EQ(TopeSalud7Pesos(202401), 217094);  // 84.3 x 36789.36 x 0.07 = 217094.01
  ExecOk(QStringLiteral("UPDATE UF SET ValorUF=40000 WHERE AnoMes=202401"));
  EXPECT_EQ(TopeSalud7Pesos(202401), 217094);  // same month: the UF is not read again
  // Only one month is kept, so asking for 202603 replaces 202401, and the next 202401 call reads
  // the changed UF.
  EXPECT_EQ(TopeSalud7Pesos(202603), 251003);  // 90 x 39841.72 x 0.07 = 251002.84
  EXPECT_EQ(TopeSalud7Pesos(202401), 236040);  // read again: 84.3 x 40000 x 0.07
  // A corrected cap: the next reading of the tables drops the kept value.
  ExecOk(QStringLiteral("UPDATE Param SET Valor='202412|85' WHERE idEmpresa=-1 AND Tipo='TOPEAFP' AND Codigo=202401"));
  TablasLegalesReset();
  EXPECT_EQ(TopeSalud7Pesos(202401), 238000);  // 85 x 40000 x 0.07
}

TEST_P(TopesDbTest, RowsThatCannotBeAddedLeaveTheShippedOnes) {
  if (IsSkipped()) return;
  if (isPg()) {
    // A trigger in each engine's syntax rejects every insert into Param, so the copy of the
    // shipped rows fails.
    ExecOk(QStringLiteral("CREATE FUNCTION rechaza_param() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'solo lectura'; "
                          "END $$ LANGUAGE plpgsql"));
    ExecOk(QStringLiteral("CREATE TRIGGER tr_param BEFORE INSERT ON Param FOR EACH ROW EXECUTE FUNCTION rechaza_param()"));
  } else {
    ExecOk(QStringLiteral("CREATE TRIGGER tr_param BEFORE INSERT ON Param BEGIN SELECT RAISE(ABORT, 'solo lectura'); END"));
  }
  // The lookups still answer from the program's own tables, Param keeps no pension rows, and the
  // fallback is logged.
  EXPECT_DOUBLE_EQ(TopeImpAFP(202603, 0), 90.0);
  EXPECT_DOUBLE_EQ(TopeImpAFC(201901), 119.0);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=-1 AND Tipo='TOPEAFP'")), 0);
  EXPECT_TRUE(readLog().contains(QStringLiteral("TablaLegal: sin filas TOPEAFP, se usan las del programa")));
}

ZDR_INSTANTIATE_DB_ENGINES(TopesDbTest);

}  // namespace
