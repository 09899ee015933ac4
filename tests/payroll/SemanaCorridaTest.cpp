#include <gtest/gtest.h>

#include "AppState.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"
#include "SemanaCorrida.h"

namespace {

// A monthly-paid worker of five days a week with a variable pay of bono.
RegLiqEmpl Registro(int32_t anoMes, long fIngreso, int32_t bono) {
  RegLiqEmpl r;
  r.idEmpl = 41;
  r.AnoMes = anoMes;
  r.TSueldo = 1;
  r.DiasMes = 30;
  r.DiasSemana = 5;
  r.FIngreso = fIngreso;
  r.BonoSemCorr = bono;
  r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
  return r;
}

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
  RegLiqEmpl Rec() { return Registro(202104, DiaSerial(2015, 1, 1), 200000); }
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

  // A daily wage: 20 days at 30,000 over the 19.5 days he had to work (20
  // working days less the half-day permit), for each of the 6 Sundays and
  // holidays: 600,000 / 19.5 x 6 = 184,615.38.
  RegLiqEmpl dw = Rec();
  dw.TSueldo = 2;
  dw.BonoSemCorr = 0;
  dw.DiasPagados = 20;
  dw.SueldoDiario = 30000;
  dw.DiasFest = 6;
  ASSERT_TRUE(CalcSemanaCorrida(dw, 0));
  EXPECT_EQ(dw.ValSemCorr, 184615);
  EXPECT_TRUE(dw.Observ.endsWith(QStringLiteral("Dias: 20, Festivos: 6\r\n")));
}

// A worker paid 27,000 a day from 1 Sep to 30 Nov 2026 with 17 days worked
// in November and a medical leave from Monday 16 to Friday 20. November 2026
// begins on a Sunday that is a holiday too; its Sundays are 1, 8, 15, 22 and
// 29. Art. 45: each Sunday and holiday earns the average of its week, what
// was earned by the day in the week over the days he had to work in it; the
// leave's days are not days he had to work, and a week the leave took whole
// earns nothing (the subsidy pays it).
//   Six-day week: he had to work Monday to Saturday less the leave, 25 - 5 =
//   20 days; every week keeps a working day (Saturday 21 in the leave's), so
//   the 5 Sundays are paid. Without marks the month's average stands for
//   each week: 17 x 27,000 / 20 = 22,950, x 5 = 114,750.
//   The same with the days marked, away Monday 23 to Wednesday 25: weeks 2-8
//   and 9-15 6 of 6 days (27,000), 16-22 Saturday 21 of 1 (27,000), 23-29 3
//   of 6 (13,500), Sunday 1 closes a week begun in October (month's average
//   22,950): 22,950 + 3 x 27,000 + 13,500 = 117,450.
//   Five-day week: 21 - 5 = 16 days to work; the leave takes the whole week
//   of 16-22, so Sunday 22 earns nothing: 459,000 / 16 x 4 = 114,750.
//   A leave of 16-21 (six days) takes the six-day week whole: 25 - 6 = 19
//   days, 4 Sundays: 459,000 / 19 x 4 = 96,631.58.
//   Fewer Sundays in the attendance (3) than the calendar pays cut it
//   proportionally: 114,750 x 3 / 5 = 68,850.
// The rest days paid are days of pay: the days the month's pay covers are
// 17 worked plus the rest days paid, never beyond 30 less the leave.
TEST_P(SemanaCorridaTest, DailyWageWeekByWeekAroundAMedicalLeave) {
  if (IsSkipped()) return;
  Festivo(2026, 11, 1);
  struct Caso {
    const char* what;
    double diasSemana;
    int licencia;     // days of the leave from Monday 16
    qint64 marcas;    // the attendance's marked days, day 1 the lowest bit
    int diasFest;
    int esperado;
    double dias, festivos, diasLib;
  };
  qint64 marcas = 0;
  for (int d : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 21, 26, 27, 28, 30}) marcas |= qint64{1} << (d - 1);
  const Caso casos[] = {
      {"six-day week, no marks", 6, 5, 0, 5, 114750, 20, 5, 22},
      {"six-day week, days marked", 6, 5, marcas, 5, 117450, 20, 5, 22},
      {"five-day week: the leave's week earns nothing", 5, 5, 0, 5, 114750, 16, 4, 21},
      {"a leave taking the six-day week whole", 6, 6, 0, 5, 96632, 19, 4, 21},
      {"fewer Sundays in the attendance", 6, 5, 0, 3, 68850, 20, 3, 20},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    ExecOk(QStringLiteral("DELETE FROM Licencias"));
    ExecOk(QStringLiteral("DELETE FROM AsistDiario"));
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202611, "
                          "41, 16, %1, 0)")
               .arg(c.licencia));
    ExecOk(QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202611, "
                          "41, 3, 17, %1, %2)")
               .arg(c.diasFest)
               .arg(c.marcas));
    RegLiqEmpl r = Rec();
    r.AnoMes = 202611;
    r.TSueldo = 2;
    r.BonoSemCorr = 0;
    r.DiasSemana = c.diasSemana;
    r.FIngreso = DiaSerial(2026, 9, 1);
    r.FTermino = DiaSerial(2026, 11, 30);
    r.DiasTrab = r.DiasPagados = r.DiasTrabLib = 17;
    r.DiasLic = c.licencia;
    r.SueldoDiario = 27000;
    r.DiasFest = static_cast<uint8_t>(c.diasFest);
    ASSERT_TRUE(CalcSemanaCorrida(r, 0));
    EXPECT_EQ(r.ValSemCorr, c.esperado);
    EXPECT_DOUBLE_EQ(r.DiasTrabLib, c.diasLib);
    EXPECT_TRUE(r.Observ.endsWith(QStringLiteral("Dias: %1, Festivos: %2\r\n").arg(c.dias).arg(c.festivos)))
        << r.Observ.toStdString();
    EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  }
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

// December 2026 on the holidays a payroll office finds in its database, new or
// upgraded: Tuesday 8 and Friday 25 are national holidays. The month begins on
// a Tuesday: 23 weekdays less the two holidays are 21 working days; Saturdays
// 5, 12, 19 and 26; Sundays 6, 13, 20 and 27 and the two holidays are 6 rest
// days. 21 days at 27,000 are 567,000: 567,000 / 21 = 27,000 for each of the
// 6, 162,000 (without the holidays 23 days and 4 Sundays would give 98,609).
class SemanaCorridaBaseTest : public PayrollBaseLegalTest {
 protected:
  void Diciembre(BaseLegal base) {
    PreparaBaseLegal(base);
    if (HasFatalFailure()) return;
    RegLiqEmpl r = Registro(202612, DiaSerial(2025, 1, 1), 567000);
    int16_t s = 0, d = 0;
    EXPECT_EQ(DiasSemanaCorrida(r, s, d), 21);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(d, 6);
    ASSERT_TRUE(CalcSemanaCorrida(r, 0));
    EXPECT_EQ(r.ValSemCorr, 162000);
  }
};

TEST_P(SemanaCorridaBaseTest, ANewBase) {
  if (IsSkipped()) return;
  Diciembre(BaseLegal::Nueva);
}

TEST_P(SemanaCorridaBaseTest, AnUpgradedBase) {
  if (IsSkipped()) return;
  Diciembre(BaseLegal::Anterior);
}

ZDR_INSTANTIATE_DB_ENGINES(SemanaCorridaBaseTest);

}  // namespace
