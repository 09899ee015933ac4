// Stages of the payslip calculation that read or write the database: health
// with the savings loaders, licence bases, the zone rebate and tax, the
// month's deductions and the carry of a negative net pay. Both engines.
// Expected figures are worked by hand in the comments.
#include <gtest/gtest.h>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "CalcEtapas.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "PayrollTestSupport.h"
#include "TestSupport.h"

namespace {

class CalcEtapasDbTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    gEmprOpciones = EmprOpcionesRec{};
    gRegAnoMesEmpr = RegAnoMesEmprT{};
  }
  void TearDown() override {
    gEmprOpciones = EmprOpcionesRec{};
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    PayrollFullDbTest::TearDown();
  }
  static QString N(double v) { return QString::number(v, 'f', 0); }
};

RegLiqEmpl Rec(double sueldo, int anoMes = 202305) {
  RegLiqEmpl r;
  r.idEmpl = 7;
  r.AnoMes = anoMes;
  r.Nombre = QStringLiteral("ANA ROJAS");
  r.TSueldo = 1;
  r.SueldoBase = sueldo;
  r.DiasMes = 30;
  r.DiasPagados = 30;
  r.DiasCalend = 31;
  r.HorasSem = 45;
  r.FactorSinLic = 1;
  r.PropMesTrab = 1;
  r.Vigente = true;
  r.ValorUF = r.ValorUFAnt = 36000;
  r.SinAvisos = true;
  return r;
}

TEST_P(CalcEtapasDbTest, HealthContributions) {
  struct Caso {
    double planUF;
    double factorSinLic;
    bool sim;
    int isapre, isapre7, adic, planMes;
  };
  const Caso casos[] = {
      // 3.5 UF x 36,000 = 126,000; 7% of 1,000,000 = 70,000; additional 56,000
      {3.5, 1, false, 126000, 70000, 56000, 126000},
      // the same in simulation: only the 7%
      {3.5, 1, true, 70000, 70000, 0, 126000},
      // 15 licence days: plan 63,000, below the 7% of the month's base
      {3.5, 0.5, false, 70000, 70000, 0, 63000},
      // a plan of 95,000 (>= 100) is pesos: additional 25,000
      {95000, 1, false, 95000, 70000, 25000, 95000},
      // no plan: the 7%
      {0, 1, false, 70000, 70000, 0, 70000},
  };
  for (const Caso& c : casos) {
    RegLiqEmpl r = Rec(1000000);
    r.idAFP = 5;
    r.ComisAFP = 0.01;
    r.ImponPrev = r.ImponSinTope = r.TotTribut = 1000000;
    r.TopeImpAFPPs = 3000000;
    r.idIsapre = 3;
    r.IsapreUf = c.planUF;
    r.FactorSinLic = c.factorSinLic;
    ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, c.sim)));
    EXPECT_EQ(r.Isapre, c.isapre) << c.planUF << " " << c.factorSinLic << " " << c.sim;
    EXPECT_EQ(r.Isapre7, c.isapre7);
    EXPECT_EQ(r.AdicIsapre, c.adic);
    EXPECT_EQ(r.SaludPlanMes, c.planMes);
    EXPECT_EQ(r.CCAF, 0);  // a private insurer: no CCAF
    // a plan above the 7% (in simulation too): 3,000,000 x 0.07 = 210,000
    // less the 7% paid
    EXPECT_EQ(r.IsapreDif, c.planMes > 70000 && c.factorSinLic == 1 ? 140000 : 0);
    // AFP 1,000,000 x 0.11 = 110,000 plus health
    EXPECT_EQ(r.CotizTotal, 110000 + r.Isapre);
  }
}

TEST_P(CalcEtapasDbTest, LicenceBasesFromTheLastMonthWithoutLicence) {
  // Employee 7 hired 2023-01-02 (day 44928). 202303: complete, ImponPrev
  // 900,000, unemployment base 950,000; 202304 has licence days and is
  // skipped; so is 202302 (older).
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, ImponPrev, ImponSegCesEmpl, DiasLic, DiasNoTrab) "
                        "VALUES (3,7,202303,900000,950000,0,0)"));
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, ImponPrev, ImponSegCesEmpl, DiasLic, DiasNoTrab) "
                        "VALUES (3,7,202304,990000,990000,3,0)"));
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, DiasMensuales) VALUES (3,7,202303,30)"));
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, DiasMensuales) VALUES (3,7,202304,30)"));
  RegLiqEmpl r = Rec(400000);
  r.FIngreso = 44928;
  r.ConSegCes = r.CotizaSIS = true;
  r.TopeImpAFPPs = 3000000;
  r.SinAvisos = false;
  uint8_t diasRef = 0;
  TestDialogs().setAutoOk(true);
  BaseImponLicencia(r, 0, diasRef, true);
  // B = the larger of 900,000 and 950,000, below the cap.
  EXPECT_EQ(diasRef, 30);
  EXPECT_EQ(r.ImponSIS, 950000);
  EXPECT_EQ(r.ImponSegCesCalc, 950000);
  EXPECT_EQ(r.ImponSanna, 950000);
  EXPECT_TRUE(r.Observ.startsWith(QStringLiteral("Imponible de ") + FmtAnoMes(202303, 0) + QStringLiteral(" = $")));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Como Ana Rojas tiene licencia,")));

  // A month of 10 licence days earning 400,000 over a reference of 900,000:
  // SIS 900,000 / 30 x 10 + 400,000 = 700,000; unemployment the same.
  ExecOk(QStringLiteral("UPDATE Resumen SET ImponSegCesEmpl=900000 WHERE AnoMes=202303"));
  TestDialogs().clearShown();
  r = Rec(400000);
  r.FIngreso = 44928;
  r.ConSegCes = r.CotizaSIS = true;
  r.DiasLic = 10;
  r.TopeImpPs2 = r.TopeImpAFPPs = 3000000;
  r.TopeImpAFCPs = 4500000;
  gRegAnoMesEmpr.DiasMes = 31;
  CalcBasesImponibles(r, 0, true);
  EXPECT_EQ(r.ImponPrev, 400000);
  EXPECT_EQ(r.ImponSIS, 700000);
  EXPECT_EQ(r.ImpSegCes, 700000);
  EXPECT_EQ(r.ImponSegCes, 700000);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());  // simulation shows nothing

  // No earlier month (hired in the month), 202305 from 201812 on, legal
  // gratification: 400,000 + min(100,000, 460,000 x 4.75 / 12) = 500,000.
  r = Rec(400000);
  r.FIngreso = 45047;  // 2023-05-01
  r.ConSegCes = r.CotizaSIS = true;
  r.GratifLegal = 1;
  r.IMMGral = 460000;
  r.SinAvisos = true;
  BaseImponLicencia(r, 1, diasRef, false);
  EXPECT_EQ(diasRef, 30);
  EXPECT_EQ(r.ImponSIS, 500000);
  EXPECT_EQ(r.ImponSegCesCalc, 500000);
  // A salary whose 25 % passes the cap: 1,000,000 + min(250,000,
  // 460,000 x 4.75 / 12 = 182,083.33 -> 182,083) = 1,182,083.
  r = Rec(1000000);
  r.FIngreso = 45047;
  r.ConSegCes = r.CotizaSIS = true;
  r.GratifLegal = 1;
  r.IMMGral = 460000;
  r.TopeImpAFPPs = 3000000;
  r.SinAvisos = true;
  BaseImponLicencia(r, 1, diasRef, false);
  EXPECT_EQ(r.ImponSIS, 1182083);
  EXPECT_EQ(r.ImponSegCesCalc, 1182083);
}

// Half a month of licence cuts the plan, the GES and the additional health
// amount alike, while the month's plan keeps them whole: 3.5 UF x 0.5 x 36,000
// = 63,000, GES 3,000 -> 1,500, additional 20,000 -> 10,000: 74,500 paid,
// 4,500 over the 7 % of 1,000,000; the month's plan 63,000 + 3,000 + 20,000.
TEST_P(CalcEtapasDbTest, AdditionalHealthCutByLicence) {
  RegLiqEmpl r = Rec(1000000);
  r.idAFP = 5;
  r.ComisAFP = 0.01;
  r.ImponPrev = r.ImponSinTope = r.TotTribut = 1000000;
  r.TopeImpAFPPs = 3000000;
  r.idIsapre = 3;
  r.IsapreUf = 3.5;
  r.FactorSinLic = 0.5;
  r.GES = 3000;
  r.AdicSaludPs = 20000;
  ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, false)));
  EXPECT_EQ(r.GES, 1500);
  EXPECT_EQ(r.AdicSaludPs, 10000);
  EXPECT_EQ(r.Isapre, 74500);
  EXPECT_EQ(r.AdicIsapre, 4500);
  EXPECT_EQ(r.SaludPlanMes, 86000);
}

// The health tax deduction is capped at 7 % of the pension cap (not of the
// unemployment cap): a plan of 7 UF (252,000 at 36,000), above 6.3 UF, on a
// pay at the pension cap of 90 UF (3,240,000; unemployment cap 135.2 UF =
// 4,867,200): 7 % of 3,240,000 = 226,800 is deducted, not the plan's 252,000.
TEST_P(CalcEtapasDbTest, HealthTaxDeductionCappedAtThePensionCap) {
  RegLiqEmpl r = Rec(4000000);
  r.idAFP = 5;
  r.ComisAFP = 0.01;
  r.ImponSinTope = r.TotTribut = 4000000;
  r.ImponPrev = r.TopeImpAFPPs = 3240000;
  r.TopeImpAFCPs = 4867200;
  r.idIsapre = 3;
  r.IsapreUf = 7.0;
  ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, false)));
  EXPECT_EQ(r.Isapre, 252000);
  EXPECT_EQ(r.Isapre7, 226800);
  EXPECT_EQ(r.RebajaImpto, 226800);
  // Half a month worked: the cap is halved too (113,400).
  r = Rec(2000000);
  r.idAFP = 5;
  r.ComisAFP = 0.01;
  r.ImponSinTope = r.TotTribut = 2000000;
  r.ImponPrev = 1620000;
  r.TopeImpAFPPs = 3240000;
  r.TopeImpAFCPs = 4867200;
  r.PropMesTrab = 0.5;
  r.idIsapre = 3;
  r.IsapreUf = 7.0;
  ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, false)));
  EXPECT_EQ(r.RebajaImpto, 113400);
}

// The COVID-19 insurance premium (the company's insurer and premium, the
// worker insured): 0.42 UF x 36,000 = 15,120; a premium of 100 or more is
// pesos. The severance contribution of a domestic worker's account: 4.11 %
// of the taxable pay, held at 90 UF (3,240,000): 41,100 on 1,000,000 and
// 133,164 on 4,000,000.
TEST_P(CalcEtapasDbTest, CovidPremiumAndSeveranceContribution) {
  struct Caso {
    long cia;
    double prima;
    bool asegurado;
    double sueldo;
    int32_t covid, indem;
  } casos[] = {
      {1, 0.42, true, 1000000, 15120, 41100},
      {1, 5000, true, 1000000, 5000, 41100},
      {1, 0.42, false, 1000000, 0, 41100},
      {0, 0.42, true, 4000000, 0, 133164},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prima);
    gRegAnoMesEmpr.idCiaCovid = static_cast<uint8_t>(c.cia);
    gRegAnoMesEmpr.PrimaCovid = c.prima;
    RegLiqEmpl r = Rec(c.sueldo);
    r.idAFP = 5;
    r.ComisAFP = 0.01;
    r.ImponSinTope = r.TotTribut = static_cast<int32_t>(c.sueldo);
    r.ImponPrev = static_cast<int32_t>(std::min(c.sueldo, 3240000.0));
    r.TopeImpAFPPs = 3240000;
    r.idIsapre = 1;
    r.SegCovid = c.asegurado;
    r.TasaIndemTE = 0.0411;
    ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, true)));
    EXPECT_EQ(r.MontoCovid, c.covid);
    EXPECT_EQ(r.IndemTE, c.indem);
  }
}

// The agreed deposits of the year: four earlier months of 8,100,000 at a UF
// of 36,000 are 900 UF, the yearly cap itself, and give no notice; one more
// UF (36,000) this month passes the cap and the notice says so.
TEST_P(CalcEtapasDbTest, AgreedDepositsOverTheYearlyCap) {
  ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes BETWEEN 202301 AND 202305"));
  for (int m = 1; m <= 4; ++m) {
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (%1, 36000)").arg(202300 + m));
    ExecOk(QStringLiteral("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idAPV, TipoDepConv, ValorDepConvPs) VALUES "
                          "(3, 7, %1, 0, 0, 8100000)")
               .arg(202300 + m));
  }
  const QString aviso = QStringLiteral("supera el tope de 900 UF anuales");
  for (const auto& [deposito, avisa] : {std::pair{0, false}, std::pair{36000, true}}) {
    SCOPED_TRACE(deposito);
    ExecOk(QStringLiteral("DELETE FROM APVEmp WHERE AnoMes=202305"));
    ExecOk(QStringLiteral("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idAPV, TipoAPV, TipoDepConv, ValorDepConv) "
                          "VALUES (3, 7, 202305, 0, 0, 2, %1)")
               .arg(deposito));  // pesos
    RegLiqEmpl r = Rec(1000000);
    r.idAFP = 5;
    r.ComisAFP = 0.01;
    r.ImponPrev = r.ImponSinTope = r.TotTribut = 1000000;
    r.TopeImpAFPPs = 3240000;
    r.idIsapre = 1;
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, false)));
    EXPECT_DOUBLE_EQ(r.DConvUF, 900);
    EXPECT_EQ(TestDialogs().messages().join('|').contains(aviso), avisa) << TestDialogs().messages().join('|').toStdString();
  }
}

TEST_P(CalcEtapasDbTest, ZoneRebateAndTax) {
  // Brackets of 202001 at a UTM of 50,000: 13.5 UTM exempt, then 4% less
  // 0.54 UTM (27,000).
  GenImpuestosMes(202001, 50000);
  ExecOk(QStringLiteral("INSERT INTO ParamZonas (AnoMes, idZona, Porc, Tope) VALUES (202001, 2, 0.4, 900000)"));
  struct Caso {
    int idZona;
    double factorEmpr;
    int rebaja, base, impto;
  };
  const Caso casos[] = {
      // zone row 0.4: 0.4 x 1,400,000 / 1.4 = 400,000; base 1,000,000 = 20
      // UTM: 40,000 - 27,000 = 13,000
      {2, 0, 400000, 1000000, 13000},
      // the company-month factor 0.4 rounds to 0: no rebate; 28 UTM:
      // 56,000 - 27,000 = 29,000
      {0, 0.4, 0, 1400000, 29000},
      // 0.6: 0.6 x 1,400,000 / 1.6 = 525,000, held at the record's cap 500,000;
      // base 900,000 = 18 UTM: 36,000 - 27,000 = 9,000
      {0, 0.6, 500000, 900000, 9000},
      // a negative zone: no rebate
      {-1, 0.6, 0, 1400000, 29000},
  };
  for (const Caso& c : casos) {
    gRegAnoMesEmpr.FactorZona = c.factorEmpr;
    gRegAnoMesEmpr.TopeZona = 500000;
    RegLiqEmpl r = Rec(1400000, 202001);
    r.TotTribut = 1400000;
    r.idZona = static_cast<int16_t>(c.idZona);
    r.AplicaRetenc3P = true;
    ASSERT_TRUE(CalcImpuestoLiq(r, OpcLiq{}));
    EXPECT_EQ(r.RebZona, c.rebaja) << c.idZona << " " << c.factorEmpr;
    EXPECT_EQ(r.BImponImpUnic, c.base);
    EXPECT_EQ(r.Impto, c.impto);
    EXPECT_EQ(r.Retenc3P, c.base * 3 / 100);
  }
  // A month without brackets: false.
  TestDialogs().setAutoOk(true);
  RegLiqEmpl r = Rec(1000000, 202002);
  r.TotTribut = 1000000;
  EXPECT_FALSE(CalcImpuestoLiq(r, OpcLiq{}));
}

// Earnings of 1,000,000 (taxable), one loan and one other deduction.
class DescuentosTest : public CalcEtapasDbTest {
 protected:
  RegLiqEmpl Base() {
    RegLiqEmpl r = Rec(1000000, 202305);
    r.TotTribut = 1000000;
    return r;
  }
  void Prestamo(int anoMes, int tipo, double monto, int nCuotas, int cuota) {
    ExecOk(QStringLiteral("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, CuotaActual) "
                          "VALUES (3,7,") + N(anoMes) + QStringLiteral(",'P',") + N(tipo) + QStringLiteral(",") +
           QString::number(monto, 'f', 2) + QStringLiteral(",") + N(nCuotas) + QStringLiteral(",") + N(cuota) + QStringLiteral(")"));
  }
  void Descuento(double monto) {
    ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES (3,7,202305,'D',2,") +
           N(monto) + QStringLiteral(")"));
  }
};

TEST_P(DescuentosTest, ArticleFiftyEightLimit) {
  // 15% of 1,000,000 = 150,000: 100,000 + 50,000 is allowed, 50,001 is not.
  for (int extra : {0, 1}) {
    ExecOk(QStringLiteral("DELETE FROM Prestamos"));
    ExecOk(QStringLiteral("DELETE FROM Descuentos"));
    TestDialogs().clearShown();
    Prestamo(202305, 2, 100000, 3, 1);
    Descuento(50000 + extra);
    RegLiqEmpl r = Base();
    r.SinAvisos = false;
    if (extra) TestDialogs().answer(1);
    ASSERT_TRUE(CalcDescuentosLiquido(r, OpcEtapa(0, false)));
    EXPECT_EQ(r.Prestamo, 100000);
    EXPECT_EQ(r.OtrosDesc, 50000 + extra);
    EXPECT_EQ(TestDialogs().messages().size(), static_cast<size_t>(extra));
    if (extra) EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("artículo 58")));
    // 1,000,000 - 150,000(-1) = 850,000(-1)
    EXPECT_EQ(r.Liquido, 850000 - extra);
  }
}

TEST_P(DescuentosTest, LoansAndDeductionsOfTheMonth) {
  Prestamo(202305, 3, 2.5, 12, 3);   // 2.5 UF x 36,000 = 90,000, written back
  Prestamo(202305, 2, 40000, 2, 3);  // instalment 3 of 2: not charged
  Prestamo(202305, 2, 10000, 0, 7);  // NCuotas 0: every month
  Descuento(5000);
  ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Monto) VALUES (3,7,202305,100000)"));
  RegLiqEmpl r = Base();
  r.AsigFamiliar = 0;
  r.Impto = 20000;
  r.CotizTotal = 200000;
  ASSERT_TRUE(CalcDescuentosLiquido(r, OpcEtapa(0, false)));
  EXPECT_EQ(r.Anticipo, 100000);
  EXPECT_EQ(r.Prestamo, 100000);
  EXPECT_EQ(r.OtrosDesc, 5000);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Valor FROM Prestamos WHERE TipoValor=3")), 90000);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Valor FROM Descuentos")), 5000);
  // 100,000 + 100,000 + 5,000 + 20,000 + 200,000 = 425,000
  EXPECT_EQ(r.TotDescuentos, 425000);
  EXPECT_EQ(r.Liquido, 575000);

  // Simulation: nothing read or written.
  ExecOk(QStringLiteral("UPDATE Prestamos SET Valor=0"));
  r = Base();
  ASSERT_TRUE(CalcDescuentosLiquido(r, OpcEtapa(0, true)));
  EXPECT_EQ(r.Anticipo + r.Prestamo + r.OtrosDesc, 0);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Sum(Valor) FROM Prestamos")), 0);
  EXPECT_EQ(r.Liquido, 1000000);
}

TEST_P(DescuentosTest, AllowancePaidWhenNetPayIsNegative) {
  // SubLiquido 1,000,000 - 1,020,000 = -20,000, allowance 15,000, no carry
  // (no questions asked): Liquido 15,000.
  RegLiqEmpl r = Base();
  r.CotizTotal = 1020000;
  r.AsigFamiliar = 15000;
  ASSERT_TRUE(CalcDescuentosLiquido(r, OpcEtapa(0, false)));
  EXPECT_EQ(r.SubLiquido, -20000);
  EXPECT_EQ(r.Liquido, 15000);
}

TEST_P(DescuentosTest, AccidentInsuranceWithLicence) {
  // 0.93% of 1,000,000 = 9,300; 10 licence days in 2023: SANNA 10/30 x
  // 900,000 x 0.0003 = 90; 9,390, below 0.93% of the cap (27,900).
  gRegAnoMesEmpr.PorcSeguro = 0.0093;
  RegLiqEmpl r = Base();
  r.ImponPrev = 1000000;
  r.ImponSanna = 900000;
  r.TopeImpAFPPs = 3000000;
  r.DiasLic = 10;
  ASSERT_TRUE(CalcDescuentosLiquido(r, OpcEtapa(0, true)));
  EXPECT_EQ(r.SegAccSanna, 90);
  EXPECT_EQ(r.SegAcc, 9390);
}

// The carry of a negative net pay.
class ArrastreTest : public DescuentosTest {
 protected:
  void Calcula(int anoMes, int subLiquido) {
    RegLiqEmpl r = Rec(0, anoMes);
    r.SubLiquido = subLiquido;
    r.TotalHaberes = 100;
    r.TotNoTribut = 10;
    // The calculation deletes the carry bonus before it loads the bonuses.
    ExecOk(QStringLiteral("DELETE FROM Bonos WHERE Descrip='(Bono por saldo negativo.)'"));
    ASSERT_TRUE(ArrastreSaldoNegativo(r, true));
    EXPECT_EQ(r.SubLiquido, 0);
    EXPECT_EQ(r.TotalHaberes, 100 - subLiquido);
    EXPECT_EQ(r.TotNoTribut, 10 - subLiquido);
  }
  static QVariant Prest(int anoMes) {
    return ScalarVar(QStringLiteral("SELECT Valor FROM Prestamos WHERE AnoMes=") + N(anoMes) +
                     QStringLiteral(" AND Descrip='(Descuento por saldo negativo en mes anterior.)' AND NCuotas=1"));
  }
  static QVariant Bono(int anoMes) {
    return ScalarVar(QStringLiteral("SELECT Valor FROM Bonos WHERE AnoMes=") + N(anoMes) +
                     QStringLiteral(" AND Imponible=2 AND TipoValor=2 AND Descrip='(Bono por saldo negativo.)'"));
  }
  static void ResumenSiguiente(int anoMes) {
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (3,7,") + N(anoMes) +
           QStringLiteral(",1)"));
  }
  static int Resumenes(int anoMes) {
    return static_cast<int>(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE AnoMes=") + N(anoMes)));
  }
};

TEST_P(ArrastreTest, CarriedRepeatedChangedAndDeleted) {
  TestDialogs().setAutoOk(true);
  ResumenSiguiente(202306);
  Calcula(202305, -35000);
  EXPECT_EQ(Prest(202306).toInt(), 35000);
  EXPECT_EQ(Bono(202305).toInt(), 35000);
  // The carry bonus is no adjustment bonus and never had the mark set.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Bonos WHERE bInverso IS NULL AND idEmpresa=3 AND idEmpl=7")), 1);
  EXPECT_EQ(Resumenes(202306), 0);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0], QStringLiteral("Se eliminó la liquidación de ") + FmtAnoMes(202306, 0) +
                                             QStringLiteral(" porque cambió en monto de la diferencia."));
  // Repeated with the same amount: the loan stays, next month's payslip too.
  TestDialogs().clearShown();
  ResumenSiguiente(202306);
  Calcula(202305, -35000);
  EXPECT_EQ(Resumenes(202306), 1);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Prestamos")), 1);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Bonos")), 1);
  // Changed to -20,000: both rows take it, the payslip goes.
  Calcula(202305, -20000);
  EXPECT_EQ(Prest(202306).toInt(), 20000);
  EXPECT_EQ(Bono(202305).toInt(), 20000);
  EXPECT_EQ(Resumenes(202306), 0);
  // No carry: both rows deleted.
  RegLiqEmpl r = Rec(0, 202305);
  ASSERT_TRUE(ArrastreSaldoNegativo(r, false));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Prestamos")), 0);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Bonos")), 0);
  // December into January.
  Calcula(202312, -1000);
  EXPECT_EQ(Prest(202401).toInt(), 1000);
}

// The deletion of next month's payslip is said only when there was one to
// delete, whatever the carried amount did.
TEST_P(ArrastreTest, ADeletionIsSaidOnlyWhenAPayslipWasDeleted) {
  TestDialogs().setAutoOk(true);
  const QString borrada = QStringLiteral("Se eliminó la liquidación de ") + FmtAnoMes(202306, 0) +
                          QStringLiteral(" porque cambió en monto de la diferencia.");
  const struct {
    const char* caso;
    int subLiquido;
    bool resumen;  // June has a payslip
    bool dicho;
  } casos[] = {
      {"new carry, June without payslip", -35000, false, false},
      {"changed amount, June without payslip", -20000, false, false},
      {"changed amount, June with payslip", -30000, true, true},
      {"same amount, June with payslip", -30000, true, false},
  };
  for (const auto& c : casos) {
    TestDialogs().clearShown();
    if (c.resumen && Resumenes(202306) == 0) ResumenSiguiente(202306);
    Calcula(202305, c.subLiquido);
    EXPECT_EQ(TestDialogs().messages(), c.dicho ? QStringList{borrada} : QStringList{}) << c.caso;
    EXPECT_EQ(Resumenes(202306), c.resumen && !c.dicho ? 1 : 0) << c.caso;
  }
}

TEST_P(ArrastreTest, FailedBonusWriteLeavesNoLoan) {
  if (isPg()) {
    ExecOk(QStringLiteral("CREATE FUNCTION rechaza_bono() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'Bono rechazado'; END $$ "
                          "LANGUAGE plpgsql"));
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza BEFORE INSERT ON Bonos FOR EACH ROW EXECUTE FUNCTION rechaza_bono()"));
  } else {
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza BEFORE INSERT ON Bonos BEGIN SELECT RAISE(ABORT, 'Bono rechazado'); END"));
  }
  TestDialogs().setAutoOk(true);
  ResumenSiguiente(202306);
  RegLiqEmpl r = Rec(0, 202305);
  r.SubLiquido = -35000;
  EXPECT_FALSE(ArrastreSaldoNegativo(r, true));
  EXPECT_EQ(r.SubLiquido, -35000);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Prestamos")), 0);
  EXPECT_EQ(Resumenes(202306), 1);
}

TEST_P(ArrastreTest, ReliquidationAndSimulationNeverCarry) {
  // A carry stored by an ordinary run stays through a reliquidation run and a
  // simulation that find the same negative net pay.
  TestDialogs().setAutoOk(true);
  Calcula(202305, -35000);
  for (auto [idReliq, sim] : {std::pair{4, false}, std::pair{0, true}}) {
    RegLiqEmpl r = Base();
    r.CotizTotal = 1035000;
    r.SinAvisos = false;
    ASSERT_TRUE(CalcDescuentosLiquido(r, OpcEtapa(idReliq, sim)));
    EXPECT_EQ(r.SubLiquido, -35000);
    EXPECT_EQ(Prest(202306).toInt(), 35000);
  }
}

ZDR_INSTANTIATE_DB_ENGINES(CalcEtapasDbTest);
ZDR_INSTANTIATE_DB_ENGINES(DescuentosTest);
ZDR_INSTANTIATE_DB_ENGINES(ArrastreTest);

}  // namespace
