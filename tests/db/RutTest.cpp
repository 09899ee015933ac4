// RUT check digit, validation, number and display form.
#include <gtest/gtest.h>

#include "Rut.h"

namespace {
TEST(RutTest, CheckDigit) {
  const struct {
    double n;
    const char* dv;
  } cases[] = {{12345678, "5"}, {6, "K"}, {28, "0"}, {0, "0"}, {999, "7"}, {99999998, "0"}, {12, "4"}};
  // The expected digits follow the modulo-11 rule. For 6: 6 × 2 = 12, and 11 − (12 mod 11) = 10,
  // shown as K. For 28: 8 × 2 + 2 × 3 = 22, and remainder 0 gives 0.
  for (const auto& c : cases) EXPECT_EQ(RutDigito(c.n), QString(c.dv)) << c.n;
}

TEST(RutTest, ValidationAndNumber) {
  const struct {
    const char* text;
    bool valid;
    int32_t number;
  } cases[] = {
      {"12.345.678-5", true, 12345678}, {"12345678-5", true, 12345678}, {"123456785", true, 12345678},
      {"  12.345.678-5  ", true, 12345678}, {"12345678-4", false, 0},   {"6-k", true, 6},
      {"6-K", true, 6},                  {"6-0", false, 0},             {"99999998-0", true, 99999998},
      {"0-0", true, 0},                  {"A-0", false, 0},             {"00", false, 0},
      {"", false, 0},                    {"abc", false, 0},             {"1234567890123456789-1", false, 0},
  };
  for (const auto& c : cases) {
    // Dots, spaces and the dash are optional, and k is read as K. An invalid, too long or
    // non-numeric text gives number 0.
    EXPECT_EQ(RutEsValido(c.text), c.valid) << c.text;
    EXPECT_EQ(RutNumero(c.text), c.number) << c.text;
  }
  // 99999999 is refused with every possible check digit.
  for (char dv : QByteArray("0123456789K")) EXPECT_FALSE(RutEsValido(QStringLiteral("99999999-") + QChar(dv)));
}

TEST(RutTest, DisplayFormAlwaysGroupsWithDots) {
  EXPECT_EQ(FmtRut(12345678), "12.345.678-5");
  EXPECT_EQ(FmtRut(0), "0-0");
  EXPECT_EQ(FmtRut(999), "999-7");
  EXPECT_EQ(FmtRut(1000), "1.000-" + RutDigito(1000));
}

TEST(RutTest, OptionalValidationFollowsTheCompanySwitch) {
  const int16_t saved = OptValidRut;
  OptValidRut = 0;
  // With the switch off, any text except empty or 0 passes. With it on the full check applies, so
  // 123 fails and 124 (12 with digit 4) passes.
  EXPECT_TRUE(ValidaRutOpc("123"));
  EXPECT_FALSE(ValidaRutOpc(""));
  EXPECT_FALSE(ValidaRutOpc("0"));
  OptValidRut = 1;
  EXPECT_FALSE(ValidaRutOpc("123"));
  EXPECT_TRUE(ValidaRutOpc("124"));
  OptValidRut = saved;
}
}  // namespace
