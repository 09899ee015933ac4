// Key filters: what each lets through, changes or refuses (with its beep).
#include <gtest/gtest.h>

#include "KeyFilters.h"
#include "TestSupport.h"

namespace {

// One row of the table: the key goes into the filter by reference, and what comes back must equal
// expected. An expected value of 0 means the key was refused.
struct FilterCase {
  const char* name;
  KeyFilterFn filter;
  int key;
  int expected;  // 0 refused
  // True when the filter must sound exactly one beep. False when it must sound none. This holds
  // even for refusals, such as LetraMay's.
  bool beep;
};

class KeyFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(KeyFilterTable, PassesChangesOrRefuses) {
  // The comma is set as the decimal sign before every row, because the Decimal, DecimalPos and
  // EnteroNeg rows assume it.
  SetKeyFiltDecimalSep(QLatin1Char(','));
  const FilterCase& c = GetParam();
  int k = c.key;
  // The filter writes its verdict back into k. The key comes back unchanged when passed,
  // case-changed when converted, or 0 when refused.
  c.filter(k);
  EXPECT_EQ(k, c.expected) << c.name << " key " << c.key;
  EXPECT_EQ(TestBeeps(), c.beep ? 1 : 0) << c.name << " key " << c.key;
}

// Key codes above 127 are code-page codes, as the round trip test below shows: 241 is ñ, 233 is é.
// Filters that change case map them both ways. For example, LetraMay turns 241 into 209 and
// Minuscula turns 209 back into 241.
const FilterCase kCases[] = {
    {"AlfaNum Q", KeyFiltAlfaNum, 'Q', 'Q', false},
    {"AlfaNum n-tilde", KeyFiltAlfaNum, 241, 0, true},
    {"AlfaNum e-acute", KeyFiltAlfaNum, 233, 0, true},
    {"AlfaNum underscore", KeyFiltAlfaNum, '_', '_', false},
    {"AlfaNum blank", KeyFiltAlfaNum, ' ', 0, true},
    {"AlfaNum Enter", KeyFiltAlfaNum, 13, 0, true},
    {"AlfaNum backspace", KeyFiltAlfaNum, 8, 8, false},
    {"AlfaNum Kelvin sign", KeyFiltAlfaNum, KeyCodeOf(QChar(0x212A)), 0, true},
    {"AlfaNum dotted capital I", KeyFiltAlfaNum, KeyCodeOf(QChar(0x130)), 0, true},
    {"AlfaNumMay Kelvin sign", KeyFiltAlfaNumMay, KeyCodeOf(QChar(0x212A)), 0, true},
    {"AlfaNumMay q", KeyFiltAlfaNumMay, 'q', 'Q', false},
    {"AlfaNumMay dot", KeyFiltAlfaNumMay, '.', 0, true},
    {"Codigo Q", KeyFilterCodigo, 'Q', 'q', false},
    {"Codigo Enter", KeyFilterCodigo, 13, 13, false},
    {"Codigo point", KeyFilterCodigo, '.', 0, true},
    {"Codigo Ctrl+V", KeyFilterCodigo, 22, 22, false},
    {"Fecha slash", KeyFiltFecha, '/', '/', false},
    {"Fecha dash", KeyFiltFecha, '-', 0, true},
    {"Decimal comma", KeyFiltDecimal, ',', ',', false},
    {"Decimal point", KeyFiltDecimal, '.', 0, true},
    {"Decimal minus", KeyFiltDecimal, '-', '-', false},
    {"Decimal Enter", KeyFiltDecimal, 13, 0, true},
    {"DecimalPos minus", KeyFiltDecimalPos, '-', 0, true},
    {"DecimalPos comma", KeyFiltDecimalPos, ',', ',', false},
    {"EnteroNeg minus", KeyFiltEnteroNeg, '-', '-', false},
    {"EnteroNeg comma", KeyFiltEnteroNeg, ',', 0, true},
    {"Entero 7", KeyFiltEntero, '7', '7', false},
    {"Entero minus", KeyFiltEntero, '-', 0, true},
    {"Entero Ctrl+C", KeyFiltEntero, 3, 3, false},
    {"Rut k", KeyFiltRut, 'k', 'K', false},
    {"Rut K", KeyFiltRut, 'K', 'K', false},
    {"Rut point", KeyFiltRut, '.', '.', false},
    {"Rut minus", KeyFiltRut, '-', '-', false},
    {"Rut x", KeyFiltRut, 'x', 0, true},
    {"Hora colon", KeyFiltHora, ':', ':', false},
    {"Hora point", KeyFiltHora, '.', 0, true},
    {"Fono paren", KeyFiltFono, '(', '(', false},
    {"Fono plus", KeyFiltFono, '+', '+', false},
    {"Fono blank", KeyFiltFono, ' ', ' ', false},
    {"Fono letter", KeyFiltFono, 'a', 0, true},
    {"Texto e-acute", KeyFiltTexto, 233, 233, false},
    {"Texto n-tilde", KeyFiltTexto, 241, 241, false},
    {"Texto one quarter", KeyFiltTexto, 188, 0, true},
    {"Texto pound", KeyFiltTexto, 163, 0, true},
    {"Texto y-diaeresis", KeyFiltTexto, 255, 0, true},
    {"Texto tab", KeyFiltTexto, 9, 0, true},
    {"Texto Enter", KeyFiltTexto, 13, 0, true},
    {"Texto backspace", KeyFiltTexto, 8, 8, false},
    {"Texto DEL", KeyFiltTexto, 127, 127, false},
    {"LetraMay a", KeyFiltLetraMay, 'a', 'A', false},
    {"LetraMay n-tilde", KeyFiltLetraMay, 241, 209, false},
    {"LetraMay digit", KeyFiltLetraMay, '1', 0, false},
    {"LetraMay Enter", KeyFiltLetraMay, 13, 0, false},
    {"Mayuscula a-acute", KeyMayuscula, 225, 193, false},
    {"Mayuscula digit", KeyMayuscula, '5', '5', false},
    {"Minuscula N-tilde", KeyMinuscula, 209, 241, false},
};

// Runs PassesChangesOrRefuses once for each row of kCases.
INSTANTIATE_TEST_SUITE_P(Filters, KeyFilterTable, ::testing::ValuesIn(kCases));

// With the point in force, the point passes and the comma is refused. The comma is restored before
// the checks, so later tests keep the sign the table assumes.
TEST(KeyFilters, DecimalFollowsTheDecimalSignInForce) {
  SetKeyFiltDecimalSep(QLatin1Char('.'));
  int point = '.', comma = ',';
  KeyFiltDecimal(point);
  KeyFiltDecimal(comma);
  SetKeyFiltDecimalSep(QLatin1Char(','));
  EXPECT_EQ(point, '.');
  EXPECT_EQ(comma, 0);
}

TEST(KeyFilters, EditKeysAndCopyKeys) {
  // The first list holds the ASCII codes that Ctrl+C, backspace, Ctrl+V, Ctrl+X and Ctrl+Z
  // produce. Tab, Enter, Escape, NUL and a plain letter are not edit keys.
  for (int k : {3, 8, 22, 24, 26}) EXPECT_TRUE(IsEditCtrlKey(k)) << k;
  for (int k : {0, 9, 13, 27, int('a')}) EXPECT_FALSE(IsEditCtrlKey(k)) << k;
  struct {
    int code, shift;
    bool copy;
  } cases[] = {{67, 2, true}, {99, 2, true}, {45, 2, true}, {67, 3, false}, {67, 0, false}, {86, 2, false}};
  for (auto& c : cases) EXPECT_EQ(IsCtrlCopyKey(c.code, c.shift), c.copy) << c.code << "/" << c.shift;
}

// Characters in the code page map to their single-byte code, and back again. A character outside
// it gets a code above 255, and KeyCharOf still maps that code back to the same character.
TEST(KeyFilters, WindowsCodePageRoundTrip) {
  EXPECT_EQ(KeyCodeOf(QChar(0x20AC)), 128);  // euro sign
  EXPECT_EQ(KeyCharOf(128), QChar(0x20AC));
  EXPECT_EQ(KeyCodeOf(QChar(0xF1)), 241);
  EXPECT_GT(KeyCodeOf(QChar(0x3A9)), 255);  // Greek omega is outside the code page
  EXPECT_EQ(KeyCharOf(KeyCodeOf(QChar(0x3A9))), QChar(0x3A9));
}

// The whole text goes through the filter one character at a time. Refused characters are dropped
// and changed ones kept, and one beep is sounded for the text even with two refusals. The count
// stays at 1 after the next two texts, which refuse nothing.
TEST(KeyFilters, TextThroughFilterBeepsOnceAndKeepsWhatPasses) {
  EXPECT_EQ(FilterTextByKeys(QStringLiteral("1a2b3"), KeyFiltEntero), QStringLiteral("123"));
  EXPECT_EQ(TestBeeps(), 1);
  EXPECT_EQ(FilterTextByKeys(QStringLiteral("12.345.678-k"), KeyFiltRut), QStringLiteral("12.345.678-K"));
  EXPECT_EQ(FilterTextByKeys(QStringLiteral("año ñandú"), KeyFiltTexto), QStringLiteral("año ñandú"));
  EXPECT_EQ(TestBeeps(), 1);
}
}  // namespace
