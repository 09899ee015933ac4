#include <gtest/gtest.h>

#include "AppState.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"
#include "SemanaCorrida.h"

namespace {

class SemanaCorridaTest : public PayrollFullDbTest {
 protected:
  // April 2021 begins on a Thursday; holidays on Friday 2 and Thursday 15.
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    Festivo(2021, 4, 2);
    Festivo(2021, 4, 15);
  }
  void Festivo(int y, int m, int d) {
    ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(y, m, d)));
  }
  RegLiqEmpl Rec() {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = 202104;
    r.TSueldo = 1;
    r.DiasMes = 30;
    r.DiasSemana = 5;
    r.FIngreso = DiaSerial(2015, 1, 1);
    r.BonoSemCorr = 200000;
    r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
    return r;
  }
};

TEST_P(SemanaCorridaTest, DaysAndAmountWorkedByHand) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec();
  int16_t s = 0, d = 0;
  EXPECT_EQ(DiasSemanaCorrida(r, s, d), 20);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(d, 6);
  ASSERT_TRUE(CalcSemanaCorrida(r, 0));
  EXPECT_EQ(r.ValSemCorr, 60000);  // 200,000 / 20 = 10,000 a day, 6 days

  r = Rec();
  r.AjusteSueldoMin = 200000;  // the raise takes the whole bonus
  ASSERT_TRUE(CalcSemanaCorrida(r, 0));
  EXPECT_EQ(r.ValSemCorr, 0);
  r = Rec();
  r.BonoSemCorr = 0;
  ASSERT_TRUE(CalcSemanaCorrida(r, 0));
  EXPECT_EQ(r.ValSemCorr, 0);
}

TEST_P(SemanaCorridaTest, SaturdayHolidayByWeekLength) {
  if (IsSkipped()) return;
  Festivo(2021, 4, 10);  // a Saturday
  RegLiqEmpl r = Rec();
  int16_t s = 0, d = 0;
  DiasSemanaCorrida(r, s, d);
  EXPECT_EQ(s, 3);  // dropped for a 5-day week
  EXPECT_EQ(d, 6);
  r.DiasSemana = 6;
  DiasSemanaCorrida(r, s, d);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(d, 7);
  r.DiasSemana = 4;
  DiasSemanaCorrida(r, s, d);
  EXPECT_EQ(s, 4);
}

TEST_P(SemanaCorridaTest, HireDayHalfPermitAndDailyWage) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec();
  r.FIngreso = DiaSerial(2021, 4, 15);  // Thursday 15 (a holiday) to Friday 30
  int16_t s = 0, d = 0;
  EXPECT_EQ(DiasSemanaCorrida(r, s, d), 11);
  EXPECT_EQ(d, 3);  // the 15th and Sundays 18 and 25
  ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Tipo) VALUES (3, 202104, "
                        "41, 20, 0.5, 5)"));
  EXPECT_DOUBLE_EQ(DiasSemanaCorrida(r, s, d), 10.5);

  RegLiqEmpl dw = Rec();
  dw.TSueldo = 2;
  dw.BonoSemCorr = 0;
  dw.DiasPagados = 20;
  dw.SueldoDiario = 30000;
  dw.DiasFest = 6;
  ASSERT_TRUE(CalcSemanaCorrida(dw, 0));
  EXPECT_EQ(dw.ValSemCorr, 120000);  // 600,000 / 30 x 6
  EXPECT_TRUE(dw.Observ.endsWith(QStringLiteral("Dias: 30, Festivos: 6\r\n")));
}

TEST_P(SemanaCorridaTest, FewerWorkingDaysThanRestDays) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202104, "
                        "41, 1, 26, 0)"));  // only 27 to 30 left: Tue-Fri, 4 working days
  RegLiqEmpl r = Rec();
  r.BonoSemCorr = 40000;
  int16_t s = 0, d = 0;
  EXPECT_EQ(DiasSemanaCorrida(r, s, d), 4);
  EXPECT_EQ(d, 0);
  ASSERT_TRUE(CalcSemanaCorrida(r, 0));  // W 4 >= D 0: no question
  EXPECT_EQ(r.ValSemCorr, 0);
  ExecOk(QStringLiteral("UPDATE Licencias SET nDias=21"));  // 22 to 30: 7 working days, Sunday 25
  r = Rec();
  EXPECT_EQ(DiasSemanaCorrida(r, s, d), 7);
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, DiasNoTrab) VALUES (3, 202104, 41, 6.5)"));
  r = Rec();
  r.BonoSemCorr = 1000;
  TestDialogs().answer(6);  // 0.5 working days against 1 rest day: equalled
  ASSERT_TRUE(CalcSemanaCorrida(r, 0));
  EXPECT_EQ(r.ValSemCorr, 1000);
  r = Rec();
  r.BonoSemCorr = 1000;
  ASSERT_TRUE(CalcSemanaCorrida(r, 7));  // a reliquidation asks nothing
  EXPECT_EQ(r.ValSemCorr, 2000);
}

TEST_P(SemanaCorridaTest, RowsOutsideTheMonthAreRefused) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202104, "
                        "41, 25, 10, 0)"));
  RegLiqEmpl r = Rec();
  TestDialogs().answer(1);
  EXPECT_FALSE(CalcSemanaCorrida(r, 0));
  EXPECT_EQ(TestDialogs().messages().size(), 1u);
  ExecOk(QStringLiteral("DELETE FROM Licencias"));
  ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Tipo) VALUES (3, 202104, "
                        "41, 40, 1, 1)"));
  TestDialogs().answer(1);
  EXPECT_FALSE(CalcSemanaCorrida(r, 0));
}

ZDR_INSTANTIATE_DB_ENGINES(SemanaCorridaTest);

}  // namespace
