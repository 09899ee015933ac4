/*
 * Checks the per-employee rate rules on a RegLiqEmpl record: whether the SIS insurance applies and
 * at what rate, the unemployment insurance rates, the youth subsidy (STJ) conditions and their
 * warnings, a capped early-2021 SIS rate warning, and the twelve-month Covid insurance rule read
 * from Resumen rows on each database engine. The plain tests fill a fresh record with the fields
 * of each case, call the setter or check, then compare the fields it leaves or the dialog messages
 * it shows. Answers to dialogs are queued through TestDialogs before the call that shows them.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "PayrollTestSupport.h"
#include "Tasas.h"
#include "Topes.h"

namespace {

TEST(TasasRegTest, SisCoverage) {
  struct Caso {
    int nac, idAFP, anoMes, regimen, edad;
    bool pensionado, stj, cotiza;
  };
  const Caso casos[] = {
      {0, 5, 202305, 0, 40, false, false, true},   {16, -2, 202305, 0, 40, false, false, false},
      {2, -2, 202305, 0, 40, false, false, true},  {3, 5, 202305, 0, 40, false, false, true},
      {3, -2, 202305, 0, 40, false, false, false}, {0, 5, 200906, 0, 40, false, false, false},
      {0, 5, 200907, 0, 40, false, false, true},   {0, 5, 202305, 1, 40, false, false, false},
      {0, 5, 202305, 0, 65, false, false, false},  {0, 5, 202305, 0, 64, false, false, true},
      {0, 5, 202305, 0, 40, true, false, false},   {0, 5, 202305, 0, 22, false, true, false},
  };
  for (const Caso& c : casos) {
    RegLiqEmpl r;
    r.Nacional = static_cast<uint8_t>(c.nac);
    r.idAFP = c.idAFP;
    r.AnoMes = c.anoMes;
    r.Regimen = static_cast<uint8_t>(c.regimen);
    r.Edad = static_cast<uint8_t>(c.edad);
    r.Pensionado = c.pensionado;
    r.SubTrabJoven = c.stj;
    // Starts from the opposite of the expected value, so a case passes only if SetCotizaSIS writes
    // the flag itself.
    r.CotizaSIS = !c.cotiza;
    SetCotizaSIS(r);
    EXPECT_EQ(r.CotizaSIS, c.cotiza) << c.nac << " " << c.idAFP << " " << c.anoMes << " " << c.edad;
    EXPECT_EQ(r.Observ, c.stj ? QStringLiteral("No tiene SIS porque está acogido al STJ.\r\n") : QString());
    // A rate of 0.01541234 comes back as 0.015412, six decimals, when SIS applies, and as zero
    // otherwise.
    EXPECT_DOUBLE_EQ(TasaSISEmpl(r, 0.01541234), c.cotiza ? 0.015412 : 0);
  }
}

TEST(TasasRegTest, UnemploymentInsuranceRates) {
  struct Caso {
    int opt, anoMes, plazo;
    double indem;
    float empr, empl;
  };
  // Worked pair: option 1, term 1, no indemnity rate gives 0.024 to the employer and 0.006 to the
  // employee; with an indemnity rate of 0.04 the employer's share is 0.03 and the employee pays
  // nothing.
  const Caso casos[] = {
      {2, 202305, 1, 0, 0, 0},           {6, 202305, 2, 0.04, 0, 0},      {7, 201310, 1, 0, 0.008f, 0},
      {7, 202305, 2, 0.04, 0.008f, 0},   {1, 202305, 1, 0.04, 0.03f, 0},  {7, 201309, 1, 0.04, 0.03f, 0},
      {1, 202305, 1, 0, 0.024f, 0.006f}, {7, 201309, 1, 0, 0.024f, 0.006f}, {1, 202305, 2, 0, 0.03f, 0},
      {7, 201309, 2, 0, 0.024f, 0},
  };
  for (const Caso& c : casos) {
    RegLiqEmpl r;
    r.OptSegCes = static_cast<uint8_t>(c.opt);
    r.AnoMes = c.anoMes;
    r.TipoPlazo = static_cast<uint8_t>(c.plazo);
    r.TasaIndemTE = c.indem;
    // Both rates start at 9, which no case expects, so even the zero rates must be written by
    // SetTasasSegCes.
    r.TasaSegCesEmpl = r.TasaSegCesEmpr = 9;
    SetTasasSegCes(r);
    EXPECT_EQ(r.ConSegCes, c.opt == 1 || c.opt == 7);
    EXPECT_FLOAT_EQ(r.TasaSegCesEmpr, c.empr) << c.opt << " " << c.anoMes << " " << c.plazo;
    EXPECT_FLOAT_EQ(r.TasaSegCesEmpl, c.empl) << c.opt << " " << c.anoMes << " " << c.plazo;
  }
}

TEST(TasasRegTest, YouthSubsidyConditions) {
  struct Caso {
    int edad, tot, anosPrev, mesesPrev;
    double anosServ;
    bool ok;
    const char* aviso;
  };
  const Caso casos[] = {
      {24, 500000, 1, 0, 0.5, true, nullptr},
      {24, 500000, 1, 0, 1.0, false, "El trabajador Ana Rojas tiene más de 24 cotizaciones, no debería estar en el Subsidio al Trabajador Joven (STJ)."},
      {17, 500000, 0, 0, 0, false, "El trabajador Ana Rojas no tiene la edad (17) para estar en el Subsidio al Trabajador Joven (STJ)."},
      {36, 500000, 0, 0, 0, false, "El trabajador Ana Rojas no tiene la edad (36) para estar en el Subsidio al Trabajador Joven (STJ)."},
      {25, 690001, 0, 0, 0, false, "La remuneración de Ana Rojas está sobre los 1.5 IMM, no debería estar en el Subsidio al Trabajador Joven (STJ)."},
      {25, 690000, 0, 23, 0, true, nullptr},
  };
  for (const Caso& c : casos) {
    RegLiqEmpl r;
    r.SubTrabJoven = true;
    r.Nombre = QStringLiteral("ANA ROJAS");
    r.Edad = static_cast<uint8_t>(c.edad);
    r.TotTribut = c.tot;
    // With IMM at 460000, 1.5 IMM is 690000: 690000 passes and 690001 draws the remuneration
    // warning.
    r.IMM = 460000;
    r.AnosPrevios = static_cast<int16_t>(c.anosPrev);
    r.MesesPrevios = static_cast<int16_t>(c.mesesPrev);
    r.AnosServicio = c.anosServ;
    TestDialogs().clearShown();
    // Only a case that warns queues an answer, one for its single dialog.
    if (c.aviso) TestDialogs().answer(1);
    EXPECT_EQ(ChkSTJ(r, true), c.ok) << c.edad;
    EXPECT_EQ(TestDialogs().messages(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{}) << c.edad;
    EXPECT_EQ(ChkSTJ(r, false), c.ok);  // quiet: no further dialog
  }
  RegLiqEmpl sin;
  // A record left at its defaults fails the check.
  EXPECT_FALSE(ChkSTJ(sin, true));
}

TEST(TasasRegTest, SisRateWarningOfEarly2021AtMostFiveTimes) {
  // Resets the warning count so the cap of five starts from zero; the last line resets it again
  // for later tests.
  CacheTopesLiq().NAvisoSIS2021 = 0;
  AvisoTasaSIS2021(202101, 0.023);
  AvisoTasaSIS2021(202104, 0.0199);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  for (int i = 0; i < 5; ++i) TestDialogs().answer(1);
  // Seven February calls show only five dialogs, one for each queued answer, while January at
  // 0.023 and April showed none.
  for (int i = 0; i < 7; ++i) AvisoTasaSIS2021(202102, 0.0199);
  ASSERT_EQ(TestDialogs().messages().size(), 5);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Atención\r\nDesde enero 2021 la tasa del Seguro")));
  CacheTopesLiq().NAvisoSIS2021 = 0;
}

class CovidTest : public PayrollFullDbTest {};

TEST_P(CovidTest, TwelveMonthRule) {
  if (IsSkipped()) return;
  // Two payments, June 2021 for company 3 and December 2021 for company 4; only the June one is
  // named in the messages below.
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, MontoCovid) VALUES (3, 41, 202106, 8000)"));
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, MontoCovid) VALUES (4, 41, 202112, 8000)"));
  const QString nombre = QStringLiteral("Juan Pérez");
  ChkSegCovid12Meses(41, 202206, 0, nombre, true);  // a year after: nothing to say
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().answer(1);
  // The same month with the last argument false asks to verify instead of staying silent.
  ChkSegCovid12Meses(41, 202206, 0, nombre, false);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("En Jun 2021 se pagó el seguro Covid para Juan Pérez, verifique si corresponde pagarlo nuevamente.")});
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  // A month inside the year with the last argument true draws the every-twelve-months notice.
  ChkSegCovid12Meses(41, 202205, 0, nombre, true);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("En Jun 2021 se pagó el seguro Covid para Juan Pérez, este seguro sólo se paga cada 12 meses.")});
  TestDialogs().clearShown();
  ChkSegCovid12Meses(41, 202205, 0, nombre, false);  // within the year, not marked
  ChkSegCovid12Meses(42, 202206, 0, nombre, true);   // no payment: silent
  ChkSegCovid12Meses(0, 202206, 0, nombre, true);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

ZDR_INSTANTIATE_DB_ENGINES(CovidTest);

}  // namespace
