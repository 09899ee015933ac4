/*
 * Checks NumEnPalabras, which writes a double as Spanish words. The first table covers whole
 * numbers with and without the apocope flag. The second covers fractions, which are read after
 * "coma" under a decimals argument. Each row runs in a loop, and a failure reports the value and
 * its flag.
 */
#include <gtest/gtest.h>

#include "Palabras.h"

TEST(NumEnPalabras, WritesWholeNumbers) {
  struct {
    double value;
    // When true, a final "uno" is cut to "un": 1 gives "un" and 31 gives "treinta y un". A
    // multiplier is cut whatever the flag, so 21000 gives "veintiun mil" both ways and 1000000
    // gives "un millón".
    bool apocope;
    const char* expected;
  } cases[] = {
      {0, false, "cero"},
      {1, false, "uno"},
      {1, true, "un"},
      {21, true, "veintiun"},
      {21, false, "veintiuno"},
      {10, false, "diez"},
      {15, false, "quince"},
      {16, false, "dieciseis"},
      {19, false, "diecinueve"},
      {20, false, "veinte"},
      {22, false, "veintidos"},
      {26, false, "veintiseis"},
      {30, false, "treinta"},
      {31, true, "treinta y un"},
      {99, false, "noventa y nueve"},
      {100, false, "cien"},
      {101, false, "ciento uno"},
      {115, false, "ciento quince"},
      {200, false, "doscientos"},
      {345, false, "trescientos cuarenta y cinco"},
      {500, false, "quinientos"},
      {614, false, "seiscientos catorce"},
      {777, false, "setecientos setenta y siete"},
      {999, false, "novecientos noventa y nueve"},
      {1000, false, "mil"},
      {1001, false, "mil uno"},
      {1100, false, "mil cien"},
      {2000, false, "dos mil"},
      {21000, false, "veintiun mil"},
      {21000, true, "veintiun mil"},
      {100000, false, "cien mil"},
      {101000, false, "ciento un mil"},
      {345678, false, "trescientos cuarenta y cinco mil seiscientos setenta y ocho"},
      {1000000, false, "un millón"},
      {1250000, false, "un millón doscientos cincuenta mil"},
      {2000000, false, "dos millones"},
      {21000000, false, "veintiun millones"},
      {21000001, true, "veintiun millones un"},
      {123456789, false,
       "ciento veintitres millones cuatrocientos cincuenta y seis mil setecientos ochenta y nueve"},
      {-5, false, ""},
  };
  // Negative values give the empty text, as the -5 row expects. Zero is written "cero".
  for (const auto& c : cases)
    EXPECT_EQ(NumEnPalabras(c.value, c.apocope, 0), QString::fromUtf8(c.expected)) << c.value << " " << c.apocope;
}

TEST(NumEnPalabras, ReadsTheFractionAfterComa) {
  struct {
    double value;
    bool apocope;
    // With 0 the fraction is read as typed, so 12.5 reads "cinco" and 0.25 reads "veinticinco".
    // With 2 it is cut to two digits: 3.456 reads "cuarenta y seis", and 12.999 reads "doce coma
    // cero" because the whole part does not carry up.
    int decimals;
    const char* expected;
  } cases[] = {
      {12.5, false, 0, "doce coma cinco"},
      {0.25, false, 0, "cero coma veinticinco"},
      {3.456, false, 2, "tres coma cuarenta y seis"},
      {21.21, true, 0, "veintiun coma veintiun"},
      {12.999, false, 2, "doce coma cero"},
      // A fraction a double does not hold exactly still reads as typed.
      {1234.56, false, 0, "mil doscientos treinta y cuatro coma cincuenta y seis"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumEnPalabras(c.value, c.apocope, c.decimals), QString::fromUtf8(c.expected)) << c.value;
}
