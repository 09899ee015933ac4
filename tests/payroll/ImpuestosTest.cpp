/*
 * Tests the monthly tax brackets. GenImpuestosMes writes a month's rows into Impuestos from a UTM
 * value. GenImpuestosIniciales and AseguraImpuestosMes write them from the UTM stored in the UF
 * table, and CalcImpuestoUnico applies them. The helper filas reads a month's rows back ordered by
 * their lower bound. Dialog answers are set before any call that may warn, and an empty message
 * list shows that a call stayed silent.
 */
#include <gtest/gtest.h>

#include "Impuestos.h"
#include "PayrollTestSupport.h"

namespace {

class ImpuestosTest : public PayrollDbTest {
 protected:
  struct Fila {
    double desde, hasta, factor, rebajar;
  };
  // Returns an empty vector when the month has no rows or the query cannot be opened; the record
  // set is closed only when it was opened.
  std::vector<Fila> filas(int anoMes) {
    std::vector<Fila> v;
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Desde, Hasta, Factor, Rebajar FROM Impuestos WHERE AnoMes=%1 ORDER BY Desde").arg(anoMes));
    for (; rs && !rs->Eof(); rs->MoveNext())
      v.push_back({FldDbl(rs, "Desde"), FldDbl(rs, "Hasta"), FldDbl(rs, "Factor"), FldDbl(rs, "Rebajar")});
    if (rs) CloseRs(rs);
    return v;
  }
};

TEST_P(ImpuestosTest, BracketsOf2020ForUtm50000) {
  if (IsSkipped()) return;
  GenImpuestosMes(202001, 50000);
  // UTM 50,000 times the bracket bounds 13.5, 30, 50, 70, 90, 120, 310 and 100000.
  const std::vector<Fila> esperadas = {
      {0, 675000, 0, 0},
      {675000.01, 1500000, 0.04, 27000},
      {1500000.01, 2500000, 0.08, 87000},
      {2500000.01, 3500000, 0.135, 224500},
      {3500000.01, 4500000, 0.23, 557000},
      {4500000.01, 6000000, 0.304, 890000},
      {6000000.01, 15500000, 0.35, 1166000},
      {15500000.01, 5000000000, 0.4, 1941000},
  };
  const std::vector<Fila> got = filas(202001);
  // Each expected row starts one cent above the previous row's end, and each deduction keeps the
  // tax continuous at the bound: 0.08 x 1,500,000 - 87,000 = 0.04 x 1,500,000 - 27,000 = 33,000.
  ASSERT_EQ(got.size(), esperadas.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].desde, esperadas[i].desde, 1e-6) << i;
    EXPECT_NEAR(got[i].hasta, esperadas[i].hasta, 1e-6) << i;
    EXPECT_NEAR(got[i].factor, esperadas[i].factor, 1e-12) << i;
    EXPECT_NEAR(got[i].rebajar, esperadas[i].rebajar, 1e-6) << i;
  }
  EXPECT_EQ(CalcImpuestoUnico(1000000, 202001, nullptr, true), 13000);  // 0.04 x 1,000,000 - 27,000
  // Zero income falls in the first, exempt row.
  EXPECT_EQ(CalcImpuestoUnico(0, 202001, nullptr, true), 0);
  EXPECT_EQ(CalcImpuestoUnico(20000000, 202001, nullptr, true), 6059000);  // 0.4 x 20,000,000 - 1,941,000
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// December 2019 has no 40 % bracket: its seventh row, from 120 UTM, runs at 35 % up to the same
// 5,000,000,000 ceiling.
TEST_P(ImpuestosTest, BracketsOf2019EndAtTheSeventhRow) {
  if (IsSkipped()) return;
  GenImpuestosMes(201912, 50000);
  const std::vector<Fila> got = filas(201912);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_NEAR(got[6].desde, 6000000.01, 1e-6);
  EXPECT_NEAR(got[6].hasta, 5000000000.0, 1e-3);
  EXPECT_NEAR(got[6].factor, 0.35, 1e-12);
  EXPECT_NEAR(got[6].rebajar, 1166000, 1e-6);
}

TEST_P(ImpuestosTest, OldPeriodsUseTheirOwnFactors) {
  if (IsSkipped()) return;
  GenImpuestosMes(201212, 40000);
  GenImpuestosMes(201612, 40000);
  // The 2012 second bracket is 5 % rather than 4 %, and 0.05 x 13.5 UTM (540,000) equals its
  // deduction of 27,000.
  ASSERT_EQ(filas(201212).size(), 8u);
  EXPECT_NEAR(filas(201212)[1].factor, 0.05, 1e-12);
  EXPECT_NEAR(filas(201212)[1].rebajar, 27000, 1e-6);  // 0.675 UTM
  EXPECT_NEAR(filas(201612)[7].rebajar, 1226800, 1e-6);  // 30.67 UTM
}

TEST_P(ImpuestosTest, FractionalUtmLeavesNoGapForWholePesos) {
  if (IsSkipped()) return;
  GenImpuestosMes(202305, 62554.33);  // 13.5 UTM = 844483.455
  // Row 1 ends at 844483.455, row 2 starts at 844483.465: both neighbours of
  // the bound have a bracket (0.04 x 844484 - 33779.34 rounds to 0).
  EXPECT_EQ(CalcImpuestoUnico(844483, 202305, nullptr, true), 0);
  EXPECT_EQ(CalcImpuestoUnico(844484, 202305, nullptr, true), 0);
  // 90 UTM = 5629889.7: row 5 up to it, row 6 from 5629889.71.
  // 0.23 x 5629889 - 11.14 UTM (696855.2362) = 598019.2338 -> 598019
  EXPECT_EQ(CalcImpuestoUnico(5629889, 202305, nullptr, true), 598019);
  // 0.304 x 5629890 - 17.8 UTM (1113467.074) = 598019.486 -> 598019
  EXPECT_EQ(CalcImpuestoUnico(5629890, 202305, nullptr, true), 598019);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// A new database's months come with their UTM: each such month gets its
// brackets once; a month without UTM gets none, and a database that already
// holds brackets is not touched.
TEST_P(ImpuestosTest, NewDatabaseMonthsGetTheirBracketsOnce) {
  if (IsSkipped()) return;
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202603, 39841.72, 50000, 539000)")), 0);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202604, 40120.20, 60000, 539000)")), 0);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202605, 40610.69, 539000)")), 0);
  // The count is the number of months generated: 202603 and 202604 carry a UTM, while 202605 was
  // inserted without ValorUTM.
  EXPECT_EQ(GenImpuestosIniciales(), 2);
  ASSERT_EQ(filas(202603).size(), 8u);
  EXPECT_NEAR(filas(202603)[1].desde, 675000.01, 1e-6);  // 13.5 UTM of 50,000
  ASSERT_EQ(filas(202604).size(), 8u);
  EXPECT_NEAR(filas(202604)[1].desde, 810000.01, 1e-6);  // 13.5 UTM of 60,000
  EXPECT_TRUE(filas(202605).empty());
  EXPECT_EQ(CalcImpuestoUnico(1000000, 202604, nullptr, true), 7600);  // 0.04 x 1,000,000 - 0.54 x 60,000

  // Brackets the user changed stay as they are at the next start.
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("DELETE FROM Impuestos WHERE AnoMes=202603")), 0);
  // 202604 still holds its rows, so the call returns 0 and the emptied 202603 stays empty.
  EXPECT_EQ(GenImpuestosIniciales(), 0);
  EXPECT_TRUE(filas(202603).empty());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(ImpuestosTest, RegenerationReplacesTheMonth) {
  if (IsSkipped()) return;
  GenImpuestosMes(202001, 50000);
  // Generating the same month again replaces its rows: there are still 8, the first ending at 13.5
  // x 60,000 = 810,000.
  GenImpuestosMes(202001, 60000);
  const std::vector<Fila> got = filas(202001);
  ASSERT_EQ(got.size(), 8u);
  EXPECT_NEAR(got[0].hasta, 810000, 1e-6);
}

TEST_P(ImpuestosTest, UtmOfZeroLeavesTheMonthWithoutBrackets) {
  if (IsSkipped()) return;
  GenImpuestosMes(202001, 50000);
  // A UTM of 0 deletes the month's rows and writes none.
  GenImpuestosMes(202001, 0);
  EXPECT_TRUE(filas(202001).empty());
  // The answer set here closes the warning; the tax is then -1, and the message shows the amount
  // with dots as thousands separators and the period as a short month name and year.
  TestDialogs().answer(1);
  EXPECT_EQ(CalcImpuestoUnico(1000000, 202001, nullptr, true), -1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            QStringLiteral("Advertencia\r\nNo se puede calcular liquidación, porque falta el rango de impuesto para un "
                           "monto $1.000.000 del período Ene 2020"));
}

TEST_P(ImpuestosTest, AMonthWithItsUtmButNoBracketsGetsThemAtItsFirstTax) {
  if (IsSkipped()) return;
  // As a new database has them: the month's values, no brackets.
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUTM) VALUES (202003, 50000)"));
  ASSERT_TRUE(filas(202003).empty());
  // 1,000,000 is 20 UTM: 4 % less 0.54 UTM = 40,000 - 27,000 = 13,000.
  EXPECT_EQ(CalcImpuestoUnico(1000000, 202003, nullptr, true), 13000);
  // The tax call itself made the month's brackets from the stored UTM, so it could return 13,000
  // without warning.
  EXPECT_EQ(filas(202003).size(), 8u);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(AseguraImpuestosMes(202003));
  // A month without a UTM stays without brackets, silently.
  EXPECT_FALSE(AseguraImpuestosMes(202004));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(ImpuestosTest, UtmReadFromTheMonthOrWarned) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUTM) VALUES (202003, 50000)"));
  // A UTM of -1 makes the generator read the month's ValorUTM from UF, here 50,000.
  GenImpuestosMes(202003, -1);
  EXPECT_EQ(filas(202003).size(), 8u);
  GenImpuestosMes(202001, 50000);
  TestDialogs().answer(1);
  GenImpuestosMes(202001, -1);  // no UF row: warned, the month's rows deleted
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("No se ha ingresado la UTM del mes.")});
  EXPECT_TRUE(filas(202001).empty());
}

TEST_P(ImpuestosTest, FailedRegenerationKeepsThePreviousBrackets) {
  if (IsSkipped()) return;
  GenImpuestosMes(202001, 50000);
  // The fourth new bracket is refused.
  if (isPg()) {
    ExecOk(QStringLiteral("CREATE FUNCTION rechaza_impto() RETURNS trigger AS $$ BEGIN IF NEW.Factor = 0.135 THEN "
                          "RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
    ExecOk(QStringLiteral("CREATE TRIGGER tr_impto BEFORE INSERT ON Impuestos FOR EACH ROW EXECUTE FUNCTION rechaza_impto()"));
  } else {
    ExecOk(QStringLiteral("CREATE TRIGGER tr_impto BEFORE INSERT ON Impuestos WHEN NEW.Factor = 0.135 BEGIN SELECT "
                          "RAISE(ABORT, 'rechazado'); END"));
  }
  TestDialogs().answer(1);  // the database error
  GenImpuestosMes(202001, 60000);
  // The one message is the database error; none of the partial new rows remain, and the eight rows
  // of UTM 50,000 are intact.
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  const std::vector<Fila> got = filas(202001);
  ASSERT_EQ(got.size(), 8u);
  EXPECT_NEAR(got[0].hasta, 675000, 1e-6);  // still the brackets of UTM 50,000
  EXPECT_EQ(CalcImpuestoUnico(1000000, 202001, nullptr, true), 13000);
}

ZDR_INSTANTIATE_DB_ENGINES(ImpuestosTest);

}  // namespace
