/*
 * Tests the days-worked calculation for monthly employee 41 of company 3. Each case writes a
 * Sueldos row and, where needed, Licencias and DiasLibres rows, then builds a RegLiqEmpl with Rec.
 * It runs CalcDiasTrabajados and reads back the counts and notes that the call fills into the
 * record. Company options live in the global gEmprOpciones, which is reset before and after every
 * test so a changed flag cannot leak into another test. The last tests call the proportion helpers
 * directly on a hand-filled record.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "DiasTrab.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"

namespace {

class DiasTrabTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // A default-constructed record gives each test the same options; the tests that flip a flag
    // rely on this.
    gEmprOpciones = EmprOpcionesRec{};
  }
  void TearDown() override {
    gEmprOpciones = EmprOpcionesRec{};
    PayrollFullDbTest::TearDown();
  }
  // Monthly employee 41 in the month, hired long before.
  RegLiqEmpl Rec(int anoMes) {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = anoMes;
    r.TSueldo = 1;
    // DiasCalend holds the month's calendar length, while DiasMes stays at the 30-day basis.
    r.DiasCalend = DiasDelAnoMes(anoMes);
    r.DiasMes = 30;
    r.FIngreso = DiaSerial(2015, 1, 1);
    r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
    return r;
  }
  // Writes a base of 600000 and 15 minutes late. HorasSem and DiasSemana are 0, which leaves their
  // values to the calculation.
  void Sueldo(int anoMes, double diasNoTrab = 0, int diasLicenc = 0, int diasMensuales = 0) {
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, DiasNoTrab, DiasLicenc, "
                          "DiasMensuales, HorasSem, DiasSemana, MinAtrasos) VALUES (3, %1, 41, 1, 600000, %2, %3, %4, "
                          "0, 0, 15)")
               .arg(anoMes)
               .arg(diasNoTrab)
               .arg(diasLicenc)
               .arg(diasMensuales));
  }
  // One leave of n days from day dia. Parcial 1 marks a partial leave, which counts at half.
  void Licencia(int anoMes, int dia, double n, int parcial = 0) {
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, %1, "
                          "41, %2, %3, %4)")
               .arg(anoMes)
               .arg(dia)
               .arg(n)
               .arg(parcial));
  }
  // Days off of type tipo: n calendar days from day dia, hab working days and the given hours.
  void Libre(int anoMes, int tipo, int dia, double n, double hab = 0, double horas = 0) {
    ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, nHoras, Tipo) "
                          "VALUES (3, %1, 41, %2, %3, %4, %5, %6)")
               .arg(anoMes)
               .arg(dia)
               .arg(n)
               .arg(hab)
               .arg(horas)
               .arg(tipo));
  }
};

// Blank weekly hours are a full week: the legal week of the month (45 hours,
// 44 from May 2024, 42 from May 2026, 40 from May 2028).
TEST_P(DiasTrabTest, BlankWeeklyHoursAreTheLegalWeekOfTheMonth) {
  if (IsSkipped()) return;
  const struct {
    int anoMes;
    double horas;
  } casos[] = {{202404, 45}, {202405, 44}, {202604, 44}, {202605, 42}, {202804, 42}, {202805, 40}};
  for (const auto& c : casos) {
    Sueldo(c.anoMes);
    RegLiqEmpl r = Rec(c.anoMes);
    ASSERT_TRUE(CalcDiasTrabajados(r, true)) << c.anoMes;
    EXPECT_EQ(r.HorasSem, c.horas) << c.anoMes;
  }
}

TEST_P(DiasTrabTest, FullMonthsAndDefaults) {
  if (IsSkipped()) return;
  Sueldo(202103);
  RegLiqEmpl r = Rec(202103);  // 31 days
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  // March has 31 days but is paid on a 30-day basis, so 30 days are worked and paid and the
  // proportion is 1.
  EXPECT_EQ(r.DiasPagados, 30);
  EXPECT_EQ(r.DiasTrabLib, 30);
  EXPECT_EQ(r.DiasTrab, 30);
  EXPECT_EQ(r.DiasMes, 30);  // DiasMensuales 0
  EXPECT_EQ(r.DiasSemana, 5);
  EXPECT_EQ(r.HorasSem, 45);
  EXPECT_EQ(r.MinAtrasos, 15);
  EXPECT_EQ(r.PropMesTrab, 1);
  Sueldo(202102);
  // February records 28 days worked yet still pays 30.
  r = Rec(202102);  // February: 28 days worked, 30 paid
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasTrab, 28);
  EXPECT_EQ(r.DiasPagados, 30);
}

TEST_P(DiasTrabTest, AbsencesInA31DayMonth) {
  if (IsSkipped()) return;
  Sueldo(202103);
  // Three days off from day 3: 3 working days and 27 hours.
  Libre(202103, 6, 3, 3, 3, 27);
  RegLiqEmpl r = Rec(202103);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasNoTrab, 3);
  EXPECT_DOUBLE_EQ(r.HorasNoTrab, 27);
  EXPECT_EQ(r.DiasPagados, 28);  // 30 - (3 - 1)
  // With both month-end options off, all 3 days come off the 30, giving 27.
  gEmprOpciones.DiasMes31 = false;
  gEmprOpciones.DiasMesFin = false;
  r = Rec(202103);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasPagados, 27);
}

TEST_P(DiasTrabTest, HiredOnTheTenth) {
  if (IsSkipped()) return;
  Sueldo(202103);
  RegLiqEmpl r = Rec(202103);
  r.FIngreso = DiaSerial(2021, 3, 10);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_TRUE(r.MesIngresoTermino);
  // Nine days before hiring fall outside the contract, and the 31-day month absorbs one of them.
  EXPECT_EQ(r.DiasNoTrab, 9);
  EXPECT_EQ(r.DiasFueraContrato, 9);
  EXPECT_EQ(r.DiasPagados, 22);  // 30 - 8
}

TEST_P(DiasTrabTest, FebruaryTermination) {
  if (IsSkipped()) return;
  // With the February option, a contract ending on 28 February gives 30 - 1 = 29 with DiasFebrero
  // 0. Without the end date, DiasFebrero is 2 and 30 - 1 - 2 = 27.
  gEmprOpciones.DiasMesFeb = true;
  Sueldo(202102, 1);
  RegLiqEmpl r = Rec(202102);
  r.FTermino = DiaSerial(2021, 2, 28);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_TRUE(r.Observ.contains(QStringLiteral("Término de contrato al final de febrero.\r\n")));
  EXPECT_EQ(r.DiasFebrero, 0);
  EXPECT_EQ(r.DiasPagados, 29);
  r = Rec(202102);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasFebrero, 2);
  EXPECT_EQ(r.DiasPagados, 27);
}

TEST_P(DiasTrabTest, LicencesAndEmployerPaidDays) {
  if (IsSkipped()) return;
  gEmprOpciones.DiasMes31Lic = false;
  Sueldo(202104, 0, 3);  // April: 30 days
  // A single 12-day leave is longer than 10 days, so the 3 days in DiasLicenc are lost too and
  // DiasLicenc drops to 0.
  Licencia(202104, 5, 12);
  RegLiqEmpl r = Rec(202104);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasLic, 12);
  EXPECT_EQ(r.DiasPagados, 18);  // all 12 discounted
  EXPECT_EQ(r.DiasLicenc, 0);
  EXPECT_TRUE(r.Observ.contains(QStringLiteral(
      "No se pagan los primeros 3 días de licencia porque son más de 10 en una sola licencia. \r\n")));

  ExecOk(QStringLiteral("DELETE FROM Licencias"));
  // Two 6-day leaves, neither over 10: the 3 days in DiasLicenc stay paid, leaving 9 of 12
  // discounted.
  Licencia(202104, 5, 6);
  Licencia(202104, 20, 6);
  r = Rec(202104);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasPagados, 21);  // 12 - 3 = 9 discounted
  EXPECT_EQ(r.DiasLicenc, 3);
  EXPECT_FALSE(r.Observ.contains(QStringLiteral("No se pagan")));

  ExecOk(QStringLiteral("DELETE FROM Licencias"));
  Licencia(202104, 5, 4, 1);  // partial: counts half
  r = Rec(202104);
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  // Four partial days count as 2.
  EXPECT_EQ(r.DiasLic, 2);
}

// A daily wage with 17 days worked and a 5-day leave in a 30-day month: the
// leave alone takes days out of the gratification's cap (30 - 5 = 25, as for
// a monthly wage); the days not worked are already missing from its base.
TEST_P(DiasTrabTest, DailyWageLicenceTakesOnlyItsDaysFromTheGratificationCap) {
  if (IsSkipped()) return;
  Sueldo(202104);
  ExecOk(QStringLiteral("UPDATE Sueldos SET TSueldo=2, SueldoBase=27000"));
  ExecOk(QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202104, 41, "
                        "3, 17, 4, 0)"));
  Licencia(202104, 12, 5);
  RegLiqEmpl r = Rec(202104);
  r.TSueldo = 2;
  ASSERT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasLic, 5);
  EXPECT_EQ(r.DiasPagados, 17);
  EXPECT_EQ(r.DiasTrabLib, 17);
  EXPECT_EQ(r.DiasSinLic, 25);
}

TEST_P(DiasTrabTest, LicenceAboveTheAgreedDays) {
  if (IsSkipped()) return;
  // DiasMensuales 20 caps the leave: 25 days become 20, the original is kept in DiasLicOrig, and
  // one dialog explains the change.
  Sueldo(202104, 0, 0, 20);
  Licencia(202104, 1, 25);
  RegLiqEmpl r = Rec(202104);
  TestDialogs().answer(1);
  EXPECT_TRUE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasLic, 20);
  EXPECT_EQ(r.DiasLicOrig, 25);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(QStringLiteral("Se ajusta la cantidad de días de licencia a 20 días.")));
}

TEST_P(DiasTrabTest, TooManyDaysIsFalseAfterCounting) {
  if (IsSkipped()) return;
  Sueldo(202104, 10);
  Licencia(202104, 1, 15);
  Libre(202104, 1, 16, 10, 8);
  RegLiqEmpl r = Rec(202104);
  TestDialogs().answer(1);
  // 10 absent + 15 leave + 10 off = 35, which exceeds 30; the paid days are still filled in before
  // false is returned.
  EXPECT_FALSE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.DiasPagados, 5);  // 30 - 15 - 10: vacation days are paid
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("supera la cantidad de días del mes (30).")));
}

TEST_P(DiasTrabTest, MovementEndingBeforeItStartsIsRefused) {
  if (IsSkipped()) return;
  Sueldo(202104);
  RegLiqEmpl r = Rec(202104);
  // A movement from day 20 to day 5 is refused with one message and no movement days.
  r.TipoMov21227 = 14;
  r.DiaDesde21227 = 20;
  r.DiaHasta21227 = 5;
  TestDialogs().answer(1);
  EXPECT_FALSE(CalcDiasTrabajados(r, true));
  EXPECT_EQ(r.Dias21227, 0);
  EXPECT_EQ(TestDialogs().messages().size(), 1u);
}

TEST_P(DiasTrabTest, LicenceInsideASuspension) {
  if (IsSkipped()) return;
  Sueldo(202104);
  Licencia(202104, 10, 3);
  RegLiqEmpl r = Rec(202104);
  // Movement 13 covers days 5 to 30, which contains the leave from day 10.
  r.TipoMov21227 = 13;
  r.DiaDesde21227 = 5;
  r.DiaHasta21227 = 30;
  TestDialogs().answer(1);
  EXPECT_FALSE(CalcDiasTrabajados(r, false));  // shown even without messages
  EXPECT_EQ(TestDialogs().messages().size(), 1u);
}

TEST_P(DiasTrabTest, FactorsAndProration) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec(202104);
  r.DiasMes = 30;
  r.DiasLic = 10;
  r.DiasTrab = 20;
  r.DiasPagados = 15;
  r.DiasVacac = 3;
  // (30 - 10) / 30 gives 0.666667, which is written to both factors and noted in Observ as a
  // percentage.
  FactorDiasSinLicencia(r, 30);
  EXPECT_DOUBLE_EQ(r.FactorSinLic, 0.666667);
  EXPECT_TRUE(r.Observ.startsWith(QStringLiteral("Días sin licencia: 66")));
  EXPECT_TRUE(r.Observ.endsWith(QStringLiteral("7%\r\n")));
  EXPECT_DOUBLE_EQ(r.FactorDiasTrab, 0.666667);
  int16_t dias = 0;
  // Modes 1 and 150 both give 50000 and report 20 days. Mode 0 returns the amount without its
  // fraction.
  EXPECT_EQ(MontoPropDias(r, 100000, dias, 1), 50000);
  EXPECT_EQ(dias, 20);
  EXPECT_EQ(MontoPropDias(r, 100000, dias, 150), 50000);
  EXPECT_EQ(MontoPropDias(r, 100000, dias, 2), 40000);  // 12 days
  EXPECT_EQ(dias, 17);
  EXPECT_EQ(MontoPropDias(r, 100000.5, dias, 0), 100000);
  // True only for a date before the month's first day; serial 0 is no date.
  EXPECT_TRUE(FechaAntesDeAnoMes(DiaSerial(2021, 3, 31), 202104));
  EXPECT_FALSE(FechaAntesDeAnoMes(DiaSerial(2021, 4, 1), 202104));
  EXPECT_FALSE(FechaAntesDeAnoMes(0, 202104));
}

TEST_P(DiasTrabTest, DaysForTheSalaryBook) {
  if (IsSkipped()) return;
  Sueldo(202104, 2);
  // DiasNoTrab 2 gives 28 days worked.
  EXPECT_EQ(DiasTrabajadosEmplMes(202104, 41), 28);
  EXPECT_EQ(DiasTrabajadosEmplMes(202104, 99), 30);  // nothing recorded: a full month
}

ZDR_INSTANTIATE_DB_ENGINES(DiasTrabTest);

}  // namespace
