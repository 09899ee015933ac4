#include <gtest/gtest.h>

#include "AppState.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"
#include "RegLiqEmpl.h"
#include "Vacaciones.h"

namespace {

struct DevCase {
  const char* name;
  long desde, hasta;
  int anosPrev, mesesPrev, ajuste, base;
  double dias;
  int prog;
};

TEST(VacacionesDevengados, Table) {
  const DevCase cases[] = {
      // Both ends are days served: 1 March 2020 to 28 February 2021 is a year.
      {"one year", DiaSerial(2020, 3, 1), DiaSerial(2021, 2, 28), 0, 0, 0, 15, 15.00, 0},
      {"under one month", DiaSerial(2021, 2, 10), DiaSerial(2021, 3, 5), 0, 0, 0, 15, 0, 0},
      {"4 + 10 years", DiaSerial(2017, 1, 1), DiaSerial(2020, 12, 31), 10, 0, 0, 15, 60.00, 2},
      {"4 + 20 years capped", DiaSerial(2017, 1, 1), DiaSerial(2020, 12, 31), 20, 0, 0, 15, 60.00, 2},
      {"progressive adjusted", DiaSerial(2017, 1, 1), DiaSerial(2020, 12, 31), 10, 0, 1, 15, 60.00, 1},
      {"adjustment below zero", DiaSerial(2017, 1, 1), DiaSerial(2020, 12, 31), 10, 0, 5, 15, 60.00, 0},
      {"base 0 counts 15", DiaSerial(2020, 3, 1), DiaSerial(2021, 2, 28), 0, 0, 0, 0, 15.00, 0},
      {"base 12 counts 15", DiaSerial(2020, 3, 1), DiaSerial(2021, 2, 28), 0, 0, 0, 12, 15.00, 0},
      {"base 20", DiaSerial(2020, 3, 1), DiaSerial(2021, 2, 28), 0, 0, 0, 20, 20.00, 0},
      // 1 March to 6 September: 6 months and 6 days, (6 / 30 + 6) / 12 years
      // of 15 days.
      {"months and days", DiaSerial(2020, 3, 1), DiaSerial(2020, 9, 6), 0, 0, 0, 15, 7.75, 0},
      // The day after a year: (1 / 30 + 12) / 12 x 15 = 15.04.
      {"a year and a day", DiaSerial(2020, 3, 1), DiaSerial(2021, 3, 1), 0, 0, 0, 15, 15.04, 0},
      {"end before start", DiaSerial(2021, 3, 1), DiaSerial(2020, 3, 1), 0, 0, 0, 15, 0, 0},
      // The last day is a day served: 1 June 2025 to 30 November 2026 is 18
      // whole months, 15 x 18 / 12 = 22.5.
      {"the last day served", DiaSerial(2025, 6, 1), DiaSerial(2026, 11, 30), 0, 0, 0, 15, 22.50, 0},
      // 1 to 30 November: a whole month, 1.25.
      {"a month to its last day", DiaSerial(2026, 11, 1), DiaSerial(2026, 11, 30), 0, 0, 0, 15, 1.25, 0},
      // 31 May 2023 to 30 April 2026: April lacks the 31st, so the 35th month
      // ends on its last day; 35 months and 10 earlier years are 12 years, no
      // progressive day yet: 15 x 35 / 12 = 43.75.
      {"a month lacking the start's day", DiaSerial(2023, 5, 31), DiaSerial(2026, 4, 30), 10, 0, 0, 15, 43.75, 0},
  };
  for (const DevCase& c : cases) {
    int16_t prog = -1, ult = -1;
    EXPECT_DOUBLE_EQ(DiasVacacionesDevengados(c.desde, c.anosPrev, c.mesesPrev, c.hasta, c.ajuste, c.base, prog, ult),
                     c.dias)
        << c.name;
    EXPECT_EQ(prog, c.prog) << c.name;
  }
}

class VacacionesTest : public PayrollFullDbTest {
 protected:
  RegLiqEmpl Reg(long fIngreso, long fTermino, int vacaUsadas = 0) {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.FIngreso = fIngreso;
    r.FTermino = fTermino;
    r.BaseVacaAnual = 15;
    r.VacaUsadas = static_cast<int16_t>(vacaUsadas);
    return r;
  }
  void Usados(double n, int anoMes = 202006, int dia = 10) {
    ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nHabiles, Tipo) VALUES "
                          "(3, %1, 41, %2, %3, 1)")
               .arg(anoMes)
               .arg(dia)
               .arg(n, 0, 'f', 2));
  }
};

// One year from Friday 6 March 2020 to Friday 5 March 2021, both days served:
// 15 days accrued.
TEST_P(VacacionesTest, ProportionalVacationLaidOut) {
  if (IsSkipped()) return;
  const long ingreso = DiaSerial(2020, 3, 6), termino = DiaSerial(2021, 3, 5);
  struct Case {
    const char* name;
    double usados;
    bool festivo;
    int habiles, sabDom, festivos;
    double pagar, saldo;
  } cases[] = {
      {"10.4", 4.6, false, 10, 4, 0, 14.4, 10.4},
      {"10.6", 4.4, false, 11, 6, 0, 16.6, 10.6},
      // The holiday pushes the tenth day past another weekend.
      {"10.4 with a Monday holiday", 4.6, true, 10, 6, 1, 17.4, 10.4},
      {"negative", 20, false, -5, 0, 0, 0, -5},
  };
  for (const Case& c : cases) {
    ExecOk("DELETE FROM DiasLibres");
    ExecOk("DELETE FROM Festivos");
    Usados(c.usados);
    if (c.festivo) ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2021, 3, 8)));
    RegVacaProp vp;
    EXPECT_FALSE(CalcVacacionesProp(Reg(ingreso, termino), vp)) << c.name;
    EXPECT_EQ(vp.FInicio, ingreso);
    EXPECT_FLOAT_EQ(vp.nDev, 15.0f) << c.name;
    EXPECT_NEAR(vp.Saldo, c.saldo, 1e-4) << c.name;
    EXPECT_EQ(vp.nHabiles, c.habiles) << c.name;
    EXPECT_EQ(vp.nSabDom, c.sabDom) << c.name;
    EXPECT_EQ(vp.nFestivos, c.festivos) << c.name;
    EXPECT_NEAR(vp.nPagar, c.pagar, 1e-4) << c.name;
    EXPECT_EQ(vp.Tope, 0) << c.name;
  }
  // Days taken up to a day: the June row starts on the 10th.
  EXPECT_DOUBLE_EQ(DiasVacacionesUsados(41, ingreso, DiaSerial(2020, 6, 9)), 0);
  EXPECT_DOUBLE_EQ(DiasVacacionesUsados(41, ingreso, DiaSerial(2020, 6, 10)), 20);
  EXPECT_DOUBLE_EQ(DiasVacacionesUsados(41, ingreso, 0), 20);
}

// The vacation owed at the end counts any time served (a running balance of
// less than a month accrues nothing, see the table above), and a half day
// owed is rounded up, so the weekend before it is paid.
TEST_P(VacacionesTest, OwedForAnyTimeServedAndHalfDaysRoundedUp) {
  if (IsSkipped()) return;
  struct Case {
    const char* name;
    long ingreso, termino;
    double usados;
    float dev;
    int habiles, sabDom;
    double pagar;
  } cases[] = {
      // 11 February to 5 March, 23 days: 15 x 23 / 30 / 12 = 0.96; one working
      // day after Friday 5 March.
      {"under one month", DiaSerial(2021, 2, 11), DiaSerial(2021, 3, 5), 0, 0.96f, 1, 2, 2.96},
      // A year to Monday 1 March 2021: 4.5 owed covers Tuesday to Friday and
      // half of the next Monday.
      {"4.5 from a Monday", DiaSerial(2020, 3, 2), DiaSerial(2021, 3, 1), 10.5, 15.0f, 5, 2, 6.5},
  };
  for (const Case& c : cases) {
    ExecOk("DELETE FROM DiasLibres");
    if (c.usados > 0) Usados(c.usados);
    RegVacaProp vp;
    EXPECT_FALSE(CalcVacacionesProp(Reg(c.ingreso, c.termino), vp)) << c.name;
    EXPECT_FLOAT_EQ(vp.nDev, c.dev) << c.name;
    EXPECT_EQ(vp.nHabiles, c.habiles) << c.name;
    EXPECT_EQ(vp.nSabDom, c.sabDom) << c.name;
    EXPECT_NEAR(vp.nPagar, c.pagar, 1e-4) << c.name;
  }
}

TEST_P(VacacionesTest, CapOf330AndNothingToCompute) {
  if (IsSkipped()) return;
  RegVacaProp vp;
  // 15 accrued + 400 recorded as owed before: 415 working days.
  EXPECT_FALSE(CalcVacacionesProp(Reg(DiaSerial(1985, 3, 5), DiaSerial(1986, 3, 5), -400), vp));
  EXPECT_EQ(vp.nHabiles, 330);
  EXPECT_EQ(vp.Tope, 330);
  // 330 weekdays from Thursday 6 March 1986: 66 whole weeks.
  EXPECT_FLOAT_EQ(vp.nPagar, 462);
  EXPECT_EQ(vp.nSabDom, 132);
  RegVacaProp vp2;
  EXPECT_FALSE(CalcVacacionesProp(Reg(DiaSerial(1975, 3, 5), DiaSerial(1976, 3, 5), -400), vp2));
  EXPECT_EQ(vp2.nHabiles, 415);
  EXPECT_EQ(vp2.Tope, 0);
  RegVacaProp vp3;
  EXPECT_TRUE(CalcVacacionesProp(Reg(DiaSerial(2020, 3, 5), 0), vp3));
  EXPECT_TRUE(CalcVacacionesProp(Reg(DiaSerial(2020, 3, 5), DiaSerial(2019, 3, 5)), vp3));
}

ZDR_INSTANTIATE_DB_ENGINES(VacacionesTest);

}  // namespace
