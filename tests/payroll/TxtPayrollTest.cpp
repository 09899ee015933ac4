/*
 * Checks the payroll text helpers: hours typed as h:mm turned into decimal hours or minutes, hours
 * written in words or as hh:mm, and short texts for descriptions, first letters and a RUT with its
 * name. SetUp forces ',' as the decimal sign so the expected strings are fixed. TearDown clears
 * that override and the HHMM option that HoursText switches on.
 */
#include <gtest/gtest.h>

#include "EmprActual.h"
#include "Regional.h"
#include "TxtPayroll.h"

namespace {

class TxtPayrollTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegionalSettingsOverride(RegionalSeps{",", ".", ",", "."}); }
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    gEmprOpciones.HHMM = false;
  }
};

TEST_F(TxtPayrollTest, HoursTypedAsHhMm) {
  struct {
    const char *in, *dec, *min;
  } cases[] = {
      {"1:30", "1,5", "90"},
      {"2:45", "2,75", "165"},
      {"0:05", "0,0833333333333333", "5"},
      {"2:", "2", "120"},
      {"-1:30", "-0,5", "-30"},
      {" 7,5 ", "7,5", "7,5"},
  };
  for (const auto& c : cases) {
    // The minutes are added to the signed hours, so "-1:30" gives -1 + 0.5 = -0,5 and -60 + 30 =
    // -30 minutes. Text without ':' comes back trimmed and unchanged in both forms.
    EXPECT_EQ(HoraTxtADecimal(c.in), c.dec) << c.in;
    EXPECT_EQ(HoraTxtAMinutos(c.in), c.min) << c.in;
  }
}

TEST_F(TxtPayrollTest, HoursText) {
  gEmprOpciones.HHMM = true;
  EXPECT_EQ(MinutosTxtHoras(1.5, false), "(1 hora y 30 minutos)");
  EXPECT_EQ(MinutosTxtHoras(0.25, false), "(15 minutos)");
  EXPECT_EQ(MinutosTxtHoras(2, false), "(2 horas)");
  EXPECT_EQ(MinutosTxtHoras(1.5, true), "(01:30)");
  EXPECT_EQ(MinutosTxtHoras(0, true), "");
  gEmprOpciones.HHMM = false;
  EXPECT_EQ(MinutosTxtHoras(1.5, false), "(1,5 horas)");
  // 2.125 is shown with two decimals as 2,13.
  EXPECT_EQ(MinutosTxtHoras(2.125, false), "(2,13 horas)");
}

TEST_F(TxtPayrollTest, ShortTexts) {
  EXPECT_EQ(DescripSinArroba("@AB Viáticos"), "Viáticos");
  EXPECT_EQ(DescripSinArroba("@Viáticos"), "Viáticos");
  EXPECT_EQ(DescripSinArroba("Viáticos"), "Viáticos");
  EXPECT_TRUE(EmpiezaConLetra(""));
  EXPECT_FALSE(EmpiezaConLetra("Ñandú"));
  EXPECT_FALSE(EmpiezaConLetra("Árbol"));
  EXPECT_FALSE(EmpiezaConLetra("1a"));
  EXPECT_TRUE(EmpiezaConLetra("a1"));
  EXPECT_TRUE(EmpiezaConLetra("Zeta"));
  // 12 characters: width 12; 11: 13; 9: (12 - 9) x 1.5 + 9 = 13.5, to the even 14.
  EXPECT_EQ(RutTabNombre(12345678, "JUAN PEREZ"), "12.345.678-5\tJuan Perez");
  EXPECT_EQ(RutTabNombre(1234567, "ANA"), "  1.234.567-4\tAna");
  EXPECT_EQ(RutTabNombre(123456, "ANA"), "     123.456-0\tAna");
}

}  // namespace
