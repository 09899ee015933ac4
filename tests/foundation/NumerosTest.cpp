/*
 * Tests the text, number and date routines under controlled regional settings. DecimalSign swaps
 * KovEnv.SepDecimal for one scope, SetRegionalSettingsOverride supplies the thousands sign, and
 * Serial gives the day numbers the date routines use. The case tables cover TxtToDbl parsing,
 * point-formatted output, rounding, years, backward search, tokens, Si/No flags, replacement, file
 * names, e-mail lists, dates, working days and environment variables.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>

#include "KovEnv.h"
#include "Numeros.h"
#include "Regional.h"

namespace {

// Runs a test under the given regional decimal sign and puts the old one back.
class DecimalSign {
 public:
  // The old sign is restored in the destructor, so each scope leaves KovEnv.SepDecimal as it found
  // it.
  explicit DecimalSign(const QString& sign) : old_(KovEnv.SepDecimal) { KovEnv.SepDecimal = sign; }
  ~DecimalSign() { KovEnv.SepDecimal = old_; }

 private:
  QString old_;
};

// Subtracting 2415019 from the Julian day gives 2 for 1 Jan 1900, which matches MakeDateSafe's
// first case.
int32_t Serial(int y, int m, int d) { return int32_t(QDate(y, m, d).toJulianDay() - 2415019); }

}  // namespace

// With "," as decimal sign, "." is the thousands sign, so "1.5" reads as 15. A trailing minus or
// parentheses negate and "$" is skipped. Trailing letters, a second decimal sign or a bare sign
// give 0, not a partial value.
TEST(TxtToDbl, ReadsTypedNumbersUnderCommaDecimalSign) {
  DecimalSign sign(",");
  struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1.234,5", 1234.5},   {"1234,5", 1234.5},    {"  12,75 ", 12.75}, {"-3,5", -3.5},
      {"3,5-", -3.5},        {"(1.000)", -1000},    {"$ 1.500", 1500},   {"$1.500,25", 1500.25},
      {"1.5", 15},           {"1.000.000", 1e6},    {",5", 0.5},         {"1,5E3", 1500},
      {"+7", 7},             {"0", 0},              {"", 0},             {"abc", 0},
      {"12abc", 0},          {"1,2,3", 0},          {"-", 0},            {"$", 0},
      {"1e", 0},             {"--5", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TxtToDbl(c.text), c.expected) << c.text;
}

// Here "," groups thousands, so "1,5" reads as 15, and "1.234,5" gives 0 because a comma follows
// the decimal point.
TEST(TxtToDbl, ReadsTypedNumbersUnderPointDecimalSign) {
  DecimalSign sign(".");
  struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1,234.5", 1234.5}, {"1234.5", 1234.5}, {"1,5", 15}, {"-0.25", -0.25}, {"1.234,5", 0}, {"x", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TxtToDbl(c.text), c.expected) << c.text;
}

TEST(TxtToDbl, ReadsTheThousandsSignOfTheRegionalSettings) {
  struct {
    RegionalSeps seps;
    const char* text;
    double expected;
  } cases[] = {
      {{",", " ", ",", " "}, "1 234 567,5", 1234567.5},
      {{",", " ", ",", " "}, "1.234,5", 0},
      {{".", "'", ".", "'"}, "1'234.5", 1234.5},
      {{".", "'", ".", "'"}, "-12'000", -12000},
      // Without a thousands sign of their own, the other of "," and ".".
      {{",", "", ",", ""}, "1.234,5", 1234.5},
      {{".", "", ".", ""}, "1,234.5", 1234.5},
  };
  // The decimal sign and the override are set together. With a space as thousands sign, "." is no
  // longer accepted. With no thousands sign, the other of "," and "." stands in.
  for (const auto& c : cases) {
    DecimalSign sign(c.seps.Decimal);
    SetRegionalSettingsOverride(c.seps);
    EXPECT_DOUBLE_EQ(TxtToDbl(c.text), c.expected) << c.text;
  }
  // nullopt removes the override for the tests that follow.
  SetRegionalSettingsOverride(std::nullopt);
}

TEST(StrNumPunto, WritesPointWhateverTheRegionalSign) {
  // The output always uses a point and at most 15 significant digits, so 0.1 + 0.2 gives "0.3" and
  // 2/3 ends after 15 digits. 1e15 and 1e-5 switch to exponent form, while the 15-digit integers
  // stay plain.
  for (const char* regional : {",", "."}) {
    DecimalSign sign(regional);
    struct {
      double value;
      const char* expected;
    } cases[] = {
        {1234.5, "1234.5"}, {-0.25, "-0.25"},  {0, "0"},          {100, "100"},
        {0.1 + 0.2, "0.3"}, {1e15, "1E+15"},   {0.00001, "1E-05"}, {123456789012345.0, "123456789012345"},
        {2.0 / 3, "0.666666666666667"}, {-12000, "-12000"}, {-999999999999999.0, "-999999999999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(StrNumPunto(c.value), c.expected) << regional << " " << c.value;
  }
  DecimalSign sign(",");
  // TxtNumPunto parses by the regional sign and writes with a point; text it cannot parse gives
  // "0".
  EXPECT_EQ(TxtNumPunto("1.234,5"), "1234.5");
  EXPECT_EQ(TxtNumPunto("nada"), "0");
}

TEST(RedondeaDec, RoundsHalfAwayFromZero) {
  struct {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {2.675, 2, 2.68}, {1.005, 2, 1.01}, {-0.5, 0, -1},      {-2.5, 0, -3},     {2.5, 0, 3},
      {2.4999, 0, 2},   {0, 3, 0},        {-1.235, 2, -1.24}, {1234.5678, 1, 1234.6},
      {1.23456789, 20, 1.23456789},       {1.23456789, 15, 1.23456789},       {0.123456789012345, 14, 0.12345678901235},
      // A rate times a base held a hair below the half it is by hand
      // (0.0093 x 705,000 = 6,556.5), and values truly below a half.
      {0.0093 * 705000, 0, 6557}, {0.009 * 700500, 0, 6305}, {0.0093 * 825000, 0, 7673},
      {-0.0093 * 705000, 0, -6557}, {0.0255 * 301000, 0, 7676}, {0.0093 * 705000 / 100, 2, 65.57},
      {6556.4999, 0, 6556},       {2147483.4999, 0, 2147483}, {65.5649, 2, 65.56},
  };
  // A value held just below a half still rounds away from zero: 2.675 gives 2.68, and the product
  // 0.0093 × 705000 gives 6557. Values truly below the half, such as 6556.4999, round down. 20
  // decimals is accepted.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RedondeaDec(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
}

TEST(ParseAnoTxt, ReadsTwoThreeAndFourDigitYears) {
  const int now = QDate::currentDate().year();
  struct {
    QString text;
    int expected;
  } cases[] = {
      {"", 2000},     {"22", 2022},  {"98", 1998},     {"89", 2089},   {"90", 1990},  {"-7", 2007},
      {"150", 2150},  {"1985", 1985}, {" 2 0 24", 2024}, {"21.5", 2022}, {"22.5", 2022}, {"7x", 2007},
      {QString::number(now + 50), now + 50}, {QString::number(now + 51), 0}, {"99999", 0},
  };
  // An empty text gives 2000. Two digits below 90 mean 20yy and from 90 mean 19yy, while three
  // digits add 2000 ("150" → 2150). Blanks inside are dropped and trailing letters ignored, and
  // here both "21.5" and "22.5" give 2022. Years beyond the current year plus 50 give 0.
  for (const auto& c : cases) EXPECT_EQ(ParseAnoTxt(c.text), c.expected) << c.text.toStdString();
}

TEST(InStrBack, FindsLastOccurrenceAtOrBeforeStart) {
  struct {
    QString text, find;
    int start, compare, expected;
  } cases[] = {
      {"a.b.c", ".", 0, kCompareBinary, 4}, {"a.b.c", ".", 3, kCompareBinary, 2},
      {"a.b.c", ".", 1, kCompareBinary, 0}, {"a.b.c", ".", 99, kCompareBinary, 4},
      {"aXbx", "x", 0, kCompareBinary, 4},  {"aXbx", "X", 0, kCompareBinary, 2},
      {"aXbx", "x", 3, kCompareText, 2},    {"abc", "", 0, kCompareBinary, 0},
      {"ab", "abc", 0, kCompareBinary, 0},  {"abab", "ab", 0, kCompareBinary, 3},
  };
  // Positions are 1-based, 0 means not found, and a start of 0 or past the end searches from the
  // end. kCompareText ignores case, so "x" from position 3 in "aXbx" finds 2.
  for (const auto& c : cases)
    EXPECT_EQ(InStrBack(c.text, c.find, c.start, c.compare), c.expected)
        << c.text.toStdString() << " " << c.find.toStdString() << " " << c.start;
}

TEST(TxtNextToken, WalksDelimitedFields) {
  const QString text = "a\t\tc";
  int pos = 1;
  // pos is 1-based and ends just past the delimiter. Two delimiters in a row give an empty field.
  // At the end the call returns "" and pos stays at the length plus one, here 5.
  EXPECT_EQ(TxtNextToken(text, pos, "\t"), "a");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(TxtNextToken(text, pos, "\t"), "");
  EXPECT_EQ(TxtNextToken(text, pos, "\t"), "c");
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(TxtNextToken(text, pos, "\t"), "");
  EXPECT_EQ(pos, 5);

  // A delimiter at the very end gives no further field; longer delimiters move pos past them.
  const QString two = "x;;y;;";
  pos = 1;
  EXPECT_EQ(TxtNextToken(two, pos, ";;"), "x");
  EXPECT_EQ(TxtNextToken(two, pos, ";;"), "y");
  // After "y" and its trailing ";;", pos is 7, past the end, so the final delimiter yields no
  // empty field.
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(TxtNextToken(two, pos, ";;"), "");

  // An empty delimiter gives the rest of the text once, then nothing: a caller
  // looping until the position passes the end always ends.
  pos = 2;
  EXPECT_EQ(TxtNextToken("abc", pos, ""), "bc");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(TxtNextToken("abc", pos, ""), "");
  EXPECT_EQ(pos, 4);
  int calls = 0;
  // One call must move pos past the end of "abc", so this loop stops after a single call.
  for (pos = 1; pos <= 3 && calls < 10; ++calls) TxtNextToken("abc", pos, "");
  EXPECT_EQ(calls, 1);
}

TEST(SmallTextRoutines, NullCharsAndSafeLeft) {
  const QString z = QString("ab") + QChar(0) + "cd";
  // StrLenZ and CutAtNullChr stop at the first NUL. StrLeftSafe treats a negative count as 0.
  // FracOfDbl takes the value minus its floor, so -1.25 gives 0.75.
  EXPECT_EQ(StrLenZ(z), 2);
  EXPECT_EQ(CutAtNullChr(z), "ab");
  EXPECT_EQ(StrLenZ("abc"), 3);
  EXPECT_EQ(CutAtNullChr("abc"), "abc");
  EXPECT_EQ(StrLeftSafe("abc", -1), "");
  EXPECT_EQ(StrLeftSafe("abc", 2), "ab");
  EXPECT_EQ(StrLeftSafe("abc", 10), "abc");
  EXPECT_DOUBLE_EQ(FracOfDbl(-1.25), 0.75);
  EXPECT_DOUBLE_EQ(FracOfDbl(3.5), 0.5);
  EXPECT_DOUBLE_EQ(MinOfDbl(1, 2), 1);
  EXPECT_DOUBLE_EQ(MaxOfDbl(1, 2), 2);
}

TEST(SiNoFlags, ReadToggleAndWriteFlags) {
  struct {
    QString text;
    int16_t def;
    int expected;
  } reads[] = {{" si", 5, 1}, {"No", 5, 0}, {"n", 5, 0}, {"x", 5, 5}, {"", 5, 0}, {"   ", 5, 0}, {"Sí", 9, 1}};
  // Leading blanks are skipped and the first letter, s or n, decides, accented "Sí" included.
  // Another letter gives the default, but empty or blank text gives 0.
  for (const auto& c : reads) EXPECT_EQ(SiNoToByte(c.text, c.def), c.expected) << c.text.toStdString();

  // Text starting with s after trimming becomes "No"; everything else, the empty string included,
  // becomes "Si".
  EXPECT_EQ(ToggleSiNo("Si"), "No");
  EXPECT_EQ(ToggleSiNo("  s"), "No");
  EXPECT_EQ(ToggleSiNo("No"), "Si");
  EXPECT_EQ(ToggleSiNo(""), "Si");

  // Any nonzero flag reads "Si". With the second argument true, values other than 0 and 1 give "?"
  // or the given text.
  EXPECT_EQ(FlagToSiNo(0), "No");
  EXPECT_EQ(FlagToSiNo(1), "Si");
  EXPECT_EQ(FlagToSiNo(2), "Si");
  EXPECT_EQ(FlagToSiNo(-1), "Si");
  EXPECT_EQ(FlagToSiNo(2, true), "?");
  EXPECT_EQ(FlagToSiNo(2, true, "Sin Vacac."), "Sin Vacac.");
  EXPECT_EQ(FlagToSiNo(1, true, "x"), "Si");
}

TEST(StrReemplaza, ReplacesEveryOccurrenceOnce) {
  struct {
    QString text, find, repl;
    int compare;
    QString expected;
  } cases[] = {
      {"aaa", "a", "aa", kCompareBinary, "aaaaaa"},
      {"Hola", "o", "", kCompareBinary, "Hla"},
      {"Hola", "", "x", kCompareBinary, "Hola"},
      {"Total %LIQUIDO% pesos", "%liquido%", "cien", kCompareText, "Total cien pesos"},
      {"Total %LIQUIDO% pesos", "%liquido%", "cien", kCompareBinary, "Total %LIQUIDO% pesos"},
      {"O'Brien's", "'", "''", kCompareBinary, "O''Brien''s"},
      {"abab", "ab", "b", kCompareBinary, "bb"},
  };
  // Replaced text is never searched again, so "aaa" becomes six a's instead of growing forever. An
  // empty search text changes nothing, and kCompareText matches without regard to case.
  for (const auto& c : cases)
    EXPECT_EQ(StrReemplaza(c.text, c.find, c.repl, c.compare), c.expected) << c.text.toStdString();
}

TEST(CleanFileNameChars, RemovesCharsNotAllowedInFileNames) {
  // Slashes, colons, quotes, angle brackets, pipe, asterisk, question mark, backslash, tab and
  // breaks are removed, and the result is trimmed. "Pérez/Soto" therefore joins with no blank.
  EXPECT_EQ(CleanFileNameChars(" Pérez/Soto: \"S.A.\" <1>|*?\\\t\r\n "), "PérezSoto S.A. 1");
  EXPECT_EQ(CleanFileNameChars("Empresa Ltda."), "Empresa Ltda.");
}

TEST(ChkEmailAddr, AcceptsAddressesAndLists) {
  struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"juan@empresa.cl", true},
      {"juan.perez_2@mail-x.com", true},
      {"JUAN@EMPRESA.CL", true},
      {"juan@empresa.cl; ana@otra.com", true},
      {"juan@empresa.cl;ana@otra.com;x@y.org", true},
      {"juan@empresa.cl;", false},
      {"juan@empresa", false},
      {"juan@@empresa.cl", false},
      {"ju@an@empresa.cl", false},
      {"juan.@empresa.cl", false},
      {"juan@.empresa.cl", false},
      {"juan..p@empresa.cl", false},
      // The last part: two letters or more.
      {"ana.perez@empresa.info", true},
      {"rrhh@empresa.travel", true},
      {"juan@empresa.c", false},
      {"juan@empresa.", false},
      {"josé@empresa.cl", false},
      {"juan perez@empresa.cl", false},
      {"a@b.c", false},
      {"a@b.cl", true},
      {"mal; juan@empresa.cl", false},
      {"", false},
  };
  // Lists use ";" with an optional blank after it. One bad entry, or a trailing ";", fails the
  // whole list. The last part needs two letters or more, and accented letters, blanks or repeated
  // dots fail.
  for (const auto& c : cases) EXPECT_EQ(ChkEmailAddr(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(MakeDateSafe, BuildsDateNumbersWithCarryOver) {
  struct {
    int16_t y, m, d;
    int32_t expected;
  } cases[] = {
      {1900, 1, 1, 2},
      {2024, 2, 29, Serial(2024, 2, 29)},
      {2023, 2, 30, Serial(2023, 3, 2)},
      {2023, 13, 1, Serial(2024, 1, 1)},
      {2023, 14, 31, Serial(2024, 3, 2)},
      {2023, 12, 31, Serial(2023, 12, 31)},
      {0, 1, 1, 0},
      {2023, 0, 1, 0},
      {2023, 1, 0, 0},
      {2023, -1, 5, 0},
  };
  // Days and months past their range carry forward: month 14 of 2023 is Feb 2024, and its day 31
  // lands on 2 Mar 2024. A year 0, or a month or day of 0 or less, gives 0.
  for (const auto& c : cases) EXPECT_EQ(MakeDateSafe(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(NextDiaHabil, SkipsWeekends) {
  // 13 Dec 2024 was a Friday.
  EXPECT_EQ(NextDiaHabil(Serial(2024, 12, 13)), Serial(2024, 12, 16));
  EXPECT_EQ(NextDiaHabil(Serial(2024, 12, 14)), Serial(2024, 12, 16));
  EXPECT_EQ(NextDiaHabil(Serial(2024, 12, 15)), Serial(2024, 12, 16));
  EXPECT_EQ(NextDiaHabil(Serial(2024, 12, 16)), Serial(2024, 12, 17));
  // Holidays are not considered: 24 Dec 2024 is followed by Christmas Day.
  EXPECT_EQ(NextDiaHabil(Serial(2024, 12, 24)), Serial(2024, 12, 25));
}

TEST(ExpandEnvVars, ReplacesDefinedVariablesOnly) {
  qputenv("ZDR_T_PROG", "/opt/x");
  qputenv("ZDR_T_EMPTY", "");
  qunsetenv("ZDR_T_NONE");
  struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"%ZDR_T_PROG%/bin \"%1\"", "/opt/x/bin \"%1\""},
      {"%zdr_t_prog%-%ZDR_T_PROG%", "/opt/x-/opt/x"},
      {"%ZDR_T_NONE%%ZDR_T_PROG%", "%ZDR_T_NONE%/opt/x"},
      {"%ZDR_T_EMPTY%", "%ZDR_T_EMPTY%"},
      {"50% off", "50% off"},
      {"no vars", "no vars"},
  };
  // Names match without regard to case. Undefined variables and variables set to an empty value
  // stay as written, and a lone "%" is left alone.
  for (const auto& c : cases) EXPECT_EQ(ExpandEnvVars(c.text), c.expected) << c.text;

  // A value that names itself must not make the text grow without end.
  qputenv("ZDR_T_SELF", "x%ZDR_T_SELF%");
  // The check only needs the call to return with some text, which shows expansion does not loop
  // without end.
  EXPECT_FALSE(ExpandEnvVars("%ZDR_T_SELF%").isEmpty());
  qunsetenv("ZDR_T_SELF");
}
