/*
 * Checks the rate and classification helpers against fixed tables of cases. Each loop streams the
 * failing input after the check, so a bad row names its month or code. The month cases sit on both
 * sides of each step and far outside them, which shows the first and last values carry on.
 */
#include <gtest/gtest.h>

#include "Tasas.h"
#include "TestSupport.h"

namespace {

struct MesTasa {
  int anoMes;
  double tasa;
};

TEST(TasasTest, SannaRisesByYear) {
  // 201712/201801 and 201912/202001 bracket the two steps, 190001 shows months before every step
  // give 0, and 209912 that the last rate holds on.
  for (const MesTasa& c : {MesTasa{201712, 0}, {201801, 0.00015}, {201912, 0.0002}, {202001, 0.0003}, {209912, 0.0003}, {190001, 0}})
    EXPECT_DOUBLE_EQ(TasaSanna(c.anoMes), c.tasa) << c.anoMes;
}

TEST(TasasTest, ExpectedCompensationFundRateBySteps) {
  for (const MesTasa& c : {MesTasa{202011, 0.006}, {202012, 0.031}, {202201, 0.031}, {202202, 0.0645}, {199001, 0.006}, {203001, 0.0645}})
    EXPECT_DOUBLE_EQ(PorcCCAFEsperado(c.anoMes), c.tasa) << c.anoMes;
}

TEST(TasasTest, NationalityClasses) {
  struct Caso {
    int16_t nac;
    int16_t idAFP;
    bool noCotiza, sinSIS, extranjero, extNoCotiza;
  };
  // Each row is a nationality code, a pension fund id and the four answers expected. Only the SIS
  // check takes the fund id: code 3 answers true with -2 and 0 but false with 5.
  const Caso casos[] = {
      {0, 3, false, false, false, false},  {16, -2, true, true, false, false}, {16, 4, true, false, false, false},
      {1, 3, false, false, true, false},   {2, -2, true, false, true, true},   {3, -2, true, true, true, true},
      {3, 5, true, false, true, true},     {3, 0, true, true, true, true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(NacionalNoCotiza(c.nac), c.noCotiza) << c.nac;
    EXPECT_EQ(SinSISPorNacional(c.nac, c.idAFP), c.sinSIS) << c.nac << "/" << c.idAFP;
    EXPECT_EQ(NacionalExtranjero(static_cast<uint8_t>(c.nac)), c.extranjero) << c.nac;
    EXPECT_EQ(ExtranjeroNoCotiza(c.nac), c.extNoCotiza) << c.nac;
  }
}

TEST(TasasTest, BaseSalaryMarkers) {
  EXPECT_TRUE(EsMarcaMenos1o2(-1));
  EXPECT_TRUE(EsMarcaMenos1o2(-2));
  // The argument is rounded before the check, so -1.4 counts as -1, -2.49 as -2, and -0.4 as 0,
  // which is no marker.
  EXPECT_TRUE(EsMarcaMenos1o2(-1.4));
  EXPECT_TRUE(EsMarcaMenos1o2(-2.49));
  EXPECT_FALSE(EsMarcaMenos1o2(-2.5));  // half away from zero gives -3
  EXPECT_FALSE(EsMarcaMenos1o2(-0.4));
  EXPECT_FALSE(EsMarcaMenos1o2(1));
}

TEST(TasasTest, FullLegalWeekFollowsTheFortyHourLaw) {
  // The week in force on the month's first day; each step took effect on 26 April.
  for (const MesTasa& c : {MesTasa{200501, 45}, {202404, 45}, {202405, 44}, {202604, 44}, {202605, 42}, {202804, 42},
                           {202805, 40}, {209912, 40}})
    EXPECT_DOUBLE_EQ(HorasSemLegal(c.anoMes), c.tasa) << c.anoMes;
}

TEST(TasasTest, UnemploymentInsuranceOptions) {
  // Among options 0 to 8, only 1 and 7 carry unemployment insurance.
  for (int o = 0; o <= 8; ++o) EXPECT_EQ(TieneSegCes(o), o == 1 || o == 7) << o;
}

}  // namespace
