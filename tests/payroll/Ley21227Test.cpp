/*
 * Tests the Law 21.227 calculations for employee 41 of company 3. Each test inserts a MovPersonal
 * movement with Mov and builds the employee's record with Rec and the month's parameters with Mes.
 * It then calls LoadMovLey21227, which reads the movement into the record, before CalcLey21227,
 * which computes the month's values. ValorLey21227 reads some of those values back by name. Dialog
 * answers are set in the order in which the calculation asks its questions.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "Fechas.h"
#include "Ley21227.h"
#include "PayrollTestSupport.h"

namespace {

class Ley21227Test : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // Runs after the base setup, so each test starts with the notices reset.
    AvisosLey21227Reset();
  }
  // desde and hasta are days of anoMes, turned into serial dates; the reduction is always 0.5 and
  // the UF plan 0. A pagoAfc of -1 marks an amount that the calculation estimates and writes back.
  void Mov(int anoMes, int tipo, int desde, int hasta, double pactado, double pagoAfc, double prenta = 0) {
    // anoMes is yyyymm: 202104 gives year 2021 and month 4.
    const int y = anoMes / 100, m = anoMes % 100;
    ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, Reduc21227, "
                          "ImponPactado, PRenta21227, PlanUF21227, PagoAFC21227) VALUES (3, 41, %1, %2, %3, %4, 0.5, %5, "
                          "%6, 0, %7)")
               .arg(anoMes)
               .arg(tipo)
               .arg(DiaSerial(y, m, desde))
               .arg(DiaSerial(y, m, hasta))
               .arg(pactado)
               .arg(prenta)
               .arg(pagoAfc));
  }
  // An indefinite contract (TipoPlazo 1) with option 1, a 30-day month, base pay 800,000, an AFP
  // commission of 1.44 % and SIS of 1.94 %.
  RegLiqEmpl Rec(int anoMes) {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = anoMes;
    r.TSueldo = 1;
    r.DiasMes = 30;
    r.DiasCalend = DiasDelAnoMes(anoMes);
    r.FIngreso = DiaSerial(2015, 1, 1);
    r.TopeImpAFPPs = 2500000;
    r.TopeImpAFCPs = 3700000;
    r.idAFP = 5;
    r.ComisAFP = 0.0144;
    r.CotizaSIS = true;
    r.ComSIS = 0.0194;
    r.OptSegCes = 1;
    r.TipoPlazo = 1;
    r.SueldoBase = 800000;
    r.FactorSinLic = 1;
    r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
    return r;
  }
  // Only the month's day count and the 0.93 % accident rate are set.
  RegAnoMesEmprT Mes(int anoMes) {
    RegAnoMesEmprT am;
    am.AnoMes = anoMes;
    am.DiasMes = static_cast<uint8_t>(DiasDelAnoMes(anoMes));
    am.PorcSeguro = 0.0093;
    return am;
  }
};

TEST_P(Ley21227Test, ReducedHoursWithAndWithoutAbsences) {
  if (IsSkipped()) return;
  // Reduced hours over all of April at an agreed pay of 600,000, so no day goes unworked and the
  // taxable pay equals the agreed one.
  Mov(202104, 15, 1, 30, 600000, 0);
  RegLiqEmpl r = Rec(202104);
  ASSERT_TRUE(LoadMovLey21227(r));
  EXPECT_EQ(r.TipoMov21227, 15);
  EXPECT_EQ(r.Dias21227, 30);
  EXPECT_TRUE(r.ConImponPactado21227);
  ASSERT_TRUE(CalcLey21227(r, Mes(202104), true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.ValNoTrab21227, 0);
  EXPECT_EQ(r.TotTribut, 600000);
  EXPECT_EQ(r.ImponAfp21227, 600000);
  EXPECT_EQ(r.ImponSC21227, 600000);
  EXPECT_EQ(r.CotAfp21227, 68640);  // 600,000 x (0.0144 + 0.1)
  EXPECT_EQ(ValorLey21227(r, QStringLiteral("Afp")), r.CotAfp21227);
  EXPECT_EQ(ValorLey21227(r, QStringLiteral("IMPON")), 600000);

  // Three days from the 12th lower the month's pay by 600,000 x 3 / 30 = 60,000.
  ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Tipo) VALUES (3, 202104, 41, "
                        "12, 3, 4)"));
  r = Rec(202104);
  ASSERT_TRUE(LoadMovLey21227(r));
  ASSERT_TRUE(CalcLey21227(r, Mes(202104), true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.ValNoTrab21227, 60000);  // 600,000 x 3 / 30
  EXPECT_EQ(r.TotTribut, 540000);
  EXPECT_EQ(r.ImponSCTrab21227, 540000);
  EXPECT_EQ(r.ImponSC21227, 480000);  // 540,000 - 60,000
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// The unemployment insurance of a reduced-hours month: an indefinite contract
// pays 0.6 % (worker) and 2.4 % (employer) of 600,000 = 3,600 and 14,400; a
// fixed-term one only the employer's 3 % = 18,000; option 7 (an indefinite
// contract over 11 years) the employer's 0.8 % = 4,800, and 1.4 % = 8,400 on
// a fixed-term one.
TEST_P(Ley21227Test, UnemploymentInsuranceOfReducedHoursByContract) {
  if (IsSkipped()) return;
  Mov(202104, 15, 1, 30, 600000, 0);
  struct Caso {
    int tipoPlazo, opt;
    int32_t trab, empr;
  } casos[] = {{1, 1, 3600, 14400}, {2, 1, 0, 18000}, {1, 7, 0, 4800}, {2, 7, 0, 8400}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("plazo %1 opción %2").arg(c.tipoPlazo).arg(c.opt).toStdString());
    RegLiqEmpl r = Rec(202104);
    r.TipoPlazo = static_cast<uint8_t>(c.tipoPlazo);
    r.OptSegCes = static_cast<uint8_t>(c.opt);
    ASSERT_TRUE(LoadMovLey21227(r));
    ASSERT_TRUE(CalcLey21227(r, Mes(202104), true, EjecutaMesLiq(OpcLiq{})));
    ASSERT_EQ(r.ImponSC21227, 600000);
    EXPECT_EQ(r.CotSCesTrab21227, c.trab);
    EXPECT_EQ(r.CotSCesEmpr21227, c.empr);
  }
}

// Three earlier months with pension bases of 500,000, 600,000 and 700,000 average 600,000; the
// suspension covers all of March and leaves its amount at -1 to be estimated.
TEST_P(Ley21227Test, SuspensionEstimateFromThreeMonths) {
  if (IsSkipped()) return;
  const int meses[] = {202012, 202101, 202102};
  const int prev[] = {500000, 600000, 700000};
  for (int i = 0; i < 3; ++i)
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, ImponPrev, ImponSegCesEmpl, DiasLic, "
                          "DiasNoTrab, ImponAfp21227, ImponSC21227) VALUES (3, 41, %1, %2, %2, 0, 0, 0, 0)")
               .arg(meses[i])
               .arg(prev[i]));
  Mov(202103, 14, 1, 31, 0, -1);
  RegLiqEmpl r = Rec(202103);
  ASSERT_TRUE(LoadMovLey21227(r));
  TestDialogs().answer(7);  // the estimate declined: no payslip, nothing written
  EXPECT_FALSE(CalcLey21227(r, Mes(202103), true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT PagoAFC21227 FROM MovPersonal")), -1);

  r = Rec(202103);
  ASSERT_TRUE(LoadMovLey21227(r));
  // Answer 6 accepts the estimate, which is kept in the record and written to the movement.
  TestDialogs().answer(6);
  ASSERT_TRUE(CalcLey21227(r, Mes(202103), true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("un 70% del promedio")));
  EXPECT_EQ(r.PagoAFC21227, 420000);  // 70 % of the average 600,000
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT PagoAFC21227 FROM MovPersonal")), 420000);
  EXPECT_EQ(r.ImponPactado21227, 700000);  // the latest month's base
  EXPECT_EQ(r.CotAfp21227, 48048);         // 420,000 x 0.1144
  EXPECT_EQ(r.CotSis21227, 8148);          // 420,000 x 0.0194
  EXPECT_EQ(ValorLey21227(r, QStringLiteral("Afp")), 0);  // only reduced hours show it

  // Without questions (a reliquidation) the estimate is made silently.
  ExecOk(QStringLiteral("UPDATE MovPersonal SET PagoAFC21227=-1"));
  TestDialogs().clearShown();
  r = Rec(202103);
  ASSERT_TRUE(LoadMovLey21227(r));
  ASSERT_TRUE(CalcLey21227(r, Mes(202103), false, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.PagoAFC21227, 420000);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(Ley21227Test, PartialSuspensionNeedsTheFundsAmount) {
  if (IsSkipped()) return;
  // A suspension from 1 to 15 June with a funds amount of 70.
  Mov(202106, 14, 1, 15, 0, 70);
  RegLiqEmpl r = Rec(202106);
  ASSERT_TRUE(LoadMovLey21227(r));
  TestDialogs().answer(1);  // DS 2097 notice
  TestDialogs().answer(1);  // no earlier salary: this month's base is used
  TestDialogs().answer(1);  // partial suspension
  // Three notices come in order, each closed by one of the answers above, and the calculation
  // still returns false.
  EXPECT_FALSE(CalcLey21227(r, Mes(202106), true, EjecutaMesLiq(OpcLiq{})));
  ASSERT_EQ(TestDialogs().messages().size(), 3);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("DS 2097")));
  EXPECT_TRUE(TestDialogs().messages()[1].startsWith(QStringLiteral("Como no tiene sueldo anterior")));
  EXPECT_TRUE(TestDialogs().messages()[2].startsWith(QStringLiteral("En el caso de una Suspensión Parcial")));
}

TEST_P(Ley21227Test, MovementEndingBeforeItStartsIsRefused) {
  if (IsSkipped()) return;
  // The movement ends on the 5th but starts on the 20th: loading refuses it with one message and
  // leaves the record's day fields at 0.
  Mov(202104, 13, 20, 5, 0, 0);
  RegLiqEmpl r = Rec(202104);
  TestDialogs().answer(1);
  EXPECT_FALSE(LoadMovLey21227(r));
  EXPECT_EQ(r.DiaDesde21227, 0);
  EXPECT_EQ(r.Dias21227, 0);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
}

ZDR_INSTANTIATE_DB_ENGINES(Ley21227Test);

}  // namespace
