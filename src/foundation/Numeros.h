#pragma once
// Numbers, Yes/No flags and small text routines shared by every form.
//
// Typed numbers follow the regional decimal sign (KovEnv.SepDecimal; "," in
// Chile, where "." groups thousands); numbers written into SQL text and files
// always use "." (StrNumPunto). None of these routines raises or shows a box.

#include <QString>
#include <cstdint>

// Line end of messages, clipboard texts and the files the program writes
// for other programs (CR LF).
inline const QString kCrLf = QStringLiteral("\r\n");

// Compare modes of the text searches.
constexpr int kCompareBinary = 0;  // exact, case counts
constexpr int kCompareText = 1;    // without regard to case

// The largest amount an integer column of the database holds (2^31 - 1).
// Amounts beyond it are refused, never cut, wrapped or held at the limit.
constexpr double kMaxEnteroDb = 2147483647.0;
// The refusal of such an amount, naming the field: "El valor de <campo>
// (<valor>) supera el máximo que se puede guardar (2147483647)."
QString MsgExcedeMaxDb(const QString& campo, double valor);
// The refusal of a text typed as a number that is none, naming the field and
// repeating at most 80 characters of the text: "El valor de <campo> ('abc')
// no es un número."
QString MsgNoEsNumero(const QString& campo, const QString& texto);

// The text read as a number under the regional settings: blanks around it,
// a sign before or after it (or parentheses), the currency sign "$", the
// regional thousands sign in the whole part, the decimal sign and an exponent.
// Empty or unreadable text gives 0.
double TxtToDbl(const QString& text);
// The whole number a text holds (a cell's key, id, day or count): TxtToDbl of
// the trimmed text, rounded half away from zero; 0 when blank.
long EnteroTxt(const QString& text);
// True when TxtToDbl reads the text as a number (not for "", "x" or "12-3").
bool TxtEsNumero(const QString& text);
// Shortest text of the number (at most 15 significant digits, no grouping)
// with "." as the decimal sign: the form for SQL text and files.
QString StrNumPunto(double value);
// StrNumPunto with the regional decimal sign in force (SepDecimalActual): a
// number as the user types it, no grouping, no fixed decimals.
QString StrNumRegional(double value);
// Decimal text of a whole number, no grouping ("-1234"): the form for keys
// and counts in SQL text, messages and file names.
QString StrNum(long long value);
// StrNumPunto(TxtToDbl(text)).
QString TxtNumPunto(const QString& text);
// Rounds half away from zero to the given decimals; 15 or more leaves the
// value unchanged. A value held just below its half, a few units of its last
// binary place, still goes up (1.005 -> 1.01; 0.0093 x 705,000 -> 6,557).
double RedondeaDec(double value, int decimals);
// RedondeaDec to a whole number (half away from zero).
inline double RedondeaEntero(double value) { return RedondeaDec(value, 0); }
// A year from a text of two, three or four digits: 0-89 -> 2000-2089,
// 90-99 -> 1990-1999, 100-999 -> 2100-2999; more than 50 years ahead -> 0.
int16_t ParseAnoTxt(const QString& text);
// 1-based position of the last occurrence of find that begins at or before
// start (start <= 0: the last possible position); 0 when there is none.
int InStrBack(const QString& text, const QString& find, int start = 0, int compare = kCompareBinary);
// Next field of a delimited text from the 1-based position pos, which moves
// past the field and its delimiter; beyond the end gives "" and leaves pos.
QString TxtNextToken(const QString& text, int& pos, const QString& delimiter);
// Length of the text up to its first NUL character.
int StrLenZ(const QString& text);
// The text up to (not including) its first NUL character.
QString CutAtNullChr(const QString& text);
// The first count characters; "" when count is negative.
QString StrLeftSafe(const QString& text, int count);
// value - floor(value) (-1.25 gives 0.75).
double FracOfDbl(double value);
double MinOfDbl(double a, double b);
double MaxOfDbl(double a, double b);
// First letter of the trimmed text: "N" -> 0, "S" -> 1, other -> def; "" -> 0.
uint8_t SiNoToByte(const QString& text, int16_t def = 0);
// "No" when the trimmed text begins with "S" or "s", otherwise "Si".
QString ToggleSiNo(const QString& text);
// "No" for 0, "Si" for any other flag; with thirdState, a flag other than 0
// and 1 gives other ("?" when other is empty).
QString FlagToSiNo(int16_t flag, bool thirdState = false, const QString& other = QString());
// Every occurrence of find replaced; a replacement holding find is not
// searched again. Unchanged when find is empty.
QString StrReemplaza(const QString& text, const QString& find, const QString& repl,
                     int compare = kCompareBinary);
// Removes / \ : * ? " < > | tab CR LF, then trims blanks.
QString CleanFileNameChars(const QString& text);
// Tests an e-mail address or a ";"-separated list of them: letters, digits,
// "." "_" "-", one "@", a "." after it and a last part of two characters or more.
bool ChkEmailAddr(const QString& text);
// Date number (days since 30 Dec 1899) of the calendar date; a month above 12
// or a day beyond the month's end carries over. 0 when any part is below 1.
int32_t MakeDateSafe(int16_t year, int16_t month, int16_t day);
// The first of the next 10 days after date that falls on Monday to Friday
// (holidays not considered); 0 when none does.
int32_t NextDiaHabil(int32_t date);
// Replaces each %NAME% by the value of that environment variable when it is
// defined and not empty; other text is left as it is.
QString ExpandEnvVars(const QString& text);

// The regional decimal sign in force: KovEnv.SepDecimal, else the locale's
// ("," when the run has no regional settings).
QChar SepDecimalActual();
