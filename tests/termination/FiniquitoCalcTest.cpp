// The settlement rules on their own: years of service, notice, the
// unemployment-insurance discount, the caps and the totals, against the
// Chilean labour code and Law 19.728.
#include <gtest/gtest.h>

#include <functional>

#include "Fechas.h"
#include "FiniquitoCalc.h"

namespace {

// An indefinite contract from 20 Aug 2015 to 31 Mar 2026 (10 years, 7
// months, 12 days: the termination date is a day served) ended under art. 161 without written notice; 1,000,000 a
// month, a UF of 39,000 (cap 3,510,000), gratification cap 213,000, ten
// vacation days to pay.
DatosFiniquito Base() {
  DatosFiniquito d;
  d.FIngreso = DiaSerial(2015, 8, 20);
  d.FTermino = DiaSerial(2026, 3, 31);
  d.Indefinido = 1;
  d.CodArtic = 18;
  d.UAnoMes = 202603;
  d.ValorUF = 39000;
  d.TopeGratif = 213000;
  d.SBase = 1000000;
  d.ConVacaciones = true;
  d.DiasAdeudados = 7;
  d.DiasPagar = 10;
  return d;
}

}  // namespace

TEST(FiniquitoCalc, YearsOfServiceCountAFractionAboveSixMonthsUpToEleven) {
  struct Caso {
    int16_t cod;
    uint8_t indef;
    int meses, dias;
    int16_t anos;
  } casos[] = {
      {18, 1, 11, 29, 0},   // under a year: none (art. 163)
      {18, 1, 12, 0, 1},    // one year
      {19, 1, 114, 0, 9},   // 9 years 6 months: the fraction is not above six months
      {19, 1, 114, 1, 10},  // a day more
      {18, 1, 126, 0, 10},  // 10 years 6 months
      {18, 1, 127, 11, 11},
      {19, 1, 300, 0, 11},  // 25 years: at most 11
      {19, 0, 300, 0, 0},   // fixed term
      {19, 2, 60, 0, 0},    // per project
      {3, 1, 120, 0, 0},    // mutual agreement
      {24, 1, 120, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.cod << " " << int(c.indef) << " " << c.meses << "m" << c.dias << "d");
    EXPECT_EQ(AnosIndemnizacion(c.cod, c.indef, c.meses, c.dias), c.anos);
  }
}

// The termination date is the last day served and counts: a month of service
// from the 13th ends on the 12th, and a fraction over six months is a year.
TEST(FiniquitoCalc, YearsOfServiceCountTheLastDayServed) {
  struct Caso {
    long inicio, ultimo;
    double anosServ;  // to three decimals
    int16_t anosIndem;
  } casos[] = {
      {DiaSerial(2024, 3, 13), DiaSerial(2025, 3, 12), 1.000, 1},  // 12 months
      {DiaSerial(2017, 8, 31), DiaSerial(2025, 3, 1), 7.503, 8},   // 90 months and 1 day
      {DiaSerial(2015, 9, 10), DiaSerial(2025, 3, 10), 9.503, 10},  // 114 months and 1 day
      {DiaSerial(2015, 9, 10), DiaSerial(2025, 3, 9), 9.500, 9},    // 114 months
      {DiaSerial(2024, 4, 14), DiaSerial(2025, 3, 14), 0.919, 0},   // 11 months and 1 day
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.inicio << " - " << c.ultimo);
    DatosFiniquito d = Base();
    d.FIngreso = c.inicio;
    d.FTermino = c.ultimo;
    RegPropFiniq p;
    CalcPropuestaFiniq(d, p);
    EXPECT_NEAR(p.AnosServ, c.anosServ, 0.0005);
    EXPECT_EQ(p.AnosIndem, c.anosIndem);
  }
}

TEST(FiniquitoCalc, IndividualAccountShareOfTheEmployerContribution) {
  struct Caso {
    int contrIndef, opt;
    double tasaTE;
    int32_t anoMes;
    double aporte, parte;
  } casos[] = {
      {1, 0, 0, 202603, 24000, 16000},     // 1.6 of 2.4
      {0, 0, 0, 202603, 30000, 28000},     // fixed term: 2.8 of 3
      {1, 0, 0.0111, 202603, 30000, 22000},  // with an all-events indemnity: 2.2 of 3
      {1, 7, 0, 202603, 8000, 0},          // past eleven years: all to the solidarity fund
      {1, 7, 0, 201309, 24000, 16000},     // before the option existed
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aporte);
    EXPECT_NEAR(c.aporte * ParteCuentaIndividual(c.contrIndef, c.opt, c.tasaTE, c.anoMes), c.parte, 1e-6);
  }
  // 24 months of 24,000 on an indefinite contract: 384,000 to the account.
  double s = 0;
  for (int i = 0; i < 24; ++i) s += 24000 * ParteCuentaIndividual(1, 0, 0, 202401 + i % 12);
  RegPropFiniq p;
  DatosFiniquito d = Base();
  d.AportesCuentaIndividual = s;
  CalcPropuestaFiniq(d, p);
  EXPECT_EQ(p.AFC, -384000);
}

TEST(FiniquitoCalc, LegalCasesOfTheProposal) {
  struct Caso {
    const char* nombre;
    std::function<void(DatosFiniquito&)> cambia;
    int16_t anosIndem;
    int32_t indAviso, indAnos, afc, indFeriado, finiquito;
    bool conAFC;
  };
  // Salary for the indemnities: 1,000,000 + gratification 213,000 (25 % is
  // 250,000, above the cap) = 1,213,000; vacation 1,000,000 / 30 × 10.
  const Caso casos[] = {
      {"art. 161 inc. 1, no notice, 11 years, AFC",
       [](DatosFiniquito& d) { d.AportesCuentaIndividual = 384000; }, 11, 1213000, 13343000, -384000, 333333,
       13343000 + 1213000 + 333333 - 384000, true},
      {"notice 29 days before: a month's pay", [](DatosFiniquito& d) { d.FAvisoEscr = d.FTermino - 29; }, 11, 1213000,
       13343000, 0, 333333, 13343000 + 1213000 + 333333, true},
      {"notice 30 days before: none", [](DatosFiniquito& d) { d.FAvisoEscr = d.FTermino - 30; }, 11, 0, 13343000, 0,
       333333, 13343000 + 333333, true},
      {"art. 161 inc. 2 (code 19) also pays the notice",
       [](DatosFiniquito& d) {
         d.CodArtic = 19;
         d.FAvisoEscr = d.FTermino - 29;
       },
       11, 1213000, 13343000, 0, 333333, 13343000 + 1213000 + 333333, true},
      {"code 19 with 30 days' notice",
       [](DatosFiniquito& d) {
         d.CodArtic = 19;
         d.FAvisoEscr = d.FTermino - 30;
       },
       11, 0, 13343000, 0, 333333, 13343000 + 333333, true},
      {"11 months, code 18, AFC contributions: notice and vacation whole",
       [](DatosFiniquito& d) {
         d.FIngreso = DiaSerial(2025, 4, 15);  // 11 months 17 days
         d.AportesCuentaIndividual = 150000;
       },
       0, 1213000, 0, 0, 333333, 1213000 + 333333, true},
      {"9 years 6 months: 9",
       [](DatosFiniquito& d) {
         d.FIngreso = DiaSerial(2016, 9, 1);
         d.FTermino = DiaSerial(2026, 2, 28);
       },
       9, 1213000, 9 * 1213000,
       0, 333333, 9 * 1213000 + 1213000 + 333333, true},
      {"9 years 6 months and a day: 10",
       [](DatosFiniquito& d) {
         d.FIngreso = DiaSerial(2016, 9, 1);
         d.FTermino = DiaSerial(2026, 3, 1);
       },
       10, 1213000,
       10 * 1213000, 0, 333333, 10 * 1213000 + 1213000 + 333333, true},
      {"the discount never exceeds the years indemnity",
       [](DatosFiniquito& d) {
         d.FIngreso = DiaSerial(2024, 3, 1);  // 2 years 1 month
         d.AportesCuentaIndividual = 3000000;
       },
       2, 1213000, 2426000, -2426000, 333333, 1213000 + 333333, true},
      {"25 years: 11", [](DatosFiniquito& d) { d.FIngreso = DiaSerial(2001, 3, 1); }, 11, 1213000, 13343000, 0, 333333,
       13343000 + 1213000 + 333333, true},
      {"fixed term: no years",
       [](DatosFiniquito& d) {
         d.Indefinido = 0;
         d.AportesCuentaIndividual = 100000;
       },
       0, 1213000, 0, 0, 333333, 1213000 + 333333, true},
      {"code 3: no indemnity, no discount line",
       [](DatosFiniquito& d) {
         d.CodArtic = 3;
         d.AportesCuentaIndividual = 100000;
       },
       0, 0, 0, 0, 333333, 333333, false},
      {"code 24: no indemnity, no discount line",
       [](DatosFiniquito& d) {
         d.CodArtic = 24;
         d.AportesCuentaIndividual = 100000;
       },
       0, 0, 0, 0, 333333, 333333, false},
      {"pay above 90 UF: years and notice at the cap",
       [](DatosFiniquito& d) { d.SBase = 4000000; }, 11, 3510000, 11 * 3510000, 0, 4000000 / 3,
       11 * 3510000 + 3510000 + 1333333, true},
      {"gratification below its cap: 25 %",
       [](DatosFiniquito& d) {
         d.SBase = 600000;
         d.CodArtic = 3;
       },
       0, 0, 0, 0, 200000, 200000, false},
      {"no vacation computed",
       [](DatosFiniquito& d) {
         d.ConVacaciones = false;
         d.CodArtic = 3;
       },
       0, 0, 0, 0, 0, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    DatosFiniquito d = Base();
    c.cambia(d);
    RegPropFiniq p;
    CalcPropuestaFiniq(d, p);
    EXPECT_EQ(p.AnosIndem, c.anosIndem);
    EXPECT_EQ(p.IndAviso, c.indAviso);
    EXPECT_EQ(p.IndAnos, c.indAnos);
    EXPECT_EQ(p.AFC, c.afc);
    EXPECT_EQ(p.IndFeriado, c.indFeriado);
    EXPECT_EQ(p.Finiquito, c.finiquito);
    EXPECT_EQ(p.ConAFC, c.conAFC);
  }
}

TEST(FiniquitoCalc, BasesAveragesAndTheGratificationCap) {
  DatosFiniquito d = Base();
  d.bVar = true;
  d.BFijos = 100000;
  d.Colac = 50000;
  d.Moviliz = 40000;
  d.SumaVariables = 300001;  // one month's bonus, averaged over three months
  d.SumaSemCorr = 60000;
  RegPropFiniq p;
  CalcPropuestaFiniq(d, p);
  EXPECT_EQ(p.MesesVar, 3);
  EXPECT_EQ(p.BVariab, 100000);  // 100,000.33
  EXPECT_EQ(p.SemCorr, 20000);
  EXPECT_EQ(p.Gratif, 213000);   // 25 % of 1,100,000 is 275,000: the cap
  EXPECT_EQ(p.SalVacac, 1120000);
  EXPECT_EQ(p.SalIndem, 1120000 + 100000 + 213000 + 50000 + 40000);
  // Below the cap the gratification is 25 % of salary and fixed bonuses.
  DatosFiniquito bajo = d;
  bajo.SBase = 600000;
  RegPropFiniq pb;
  CalcPropuestaFiniq(bajo, pb);
  EXPECT_EQ(pb.Gratif, 175000);
  // A fixed proposal takes the month's variable bonuses whole, without the
  // weekly-rest pay.
  d.bVar = false;
  CalcPropuestaFiniq(d, p);
  EXPECT_EQ(p.MesesVar, 1);
  EXPECT_EQ(p.BVariab, 300001);
  EXPECT_EQ(p.SemCorr, 0);
  // Totals follow the inputs; a typed discount is charged to the years
  // indemnity only; a vacation amount out of range gives 0.
  p.AFCAportes = -50000;
  p.RetAlimentos = -20000;
  const int32_t antes = p.IndAnos + p.IndAviso + p.IndFeriado;
  EXPECT_TRUE(CalcTotalesFiniq(p));
  EXPECT_EQ(p.Finiquito, antes - 70000);
  p.AnosIndem = 0;
  CalcTotalesFiniq(p);
  EXPECT_EQ(p.AFC, 0);
  p.DiasVacPagar = 1e9;
  EXPECT_FALSE(CalcTotalesFiniq(p));
  EXPECT_EQ(p.IndFeriado, 0);
}
