/*
 * Checks the text conversion helpers: Windows-1252 code mapping, CSV field quoting, folding to
 * ASCII, encoding of mail subjects, conversion between Unicode and byte texts, URL encoding and
 * HTML escaping. A byte text here is a QString with one character per byte, built from codes by
 * Codes through AnsiChar, so UTF-8 sequences can be written as lists of numbers.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "Encodings.h"

namespace {

// A byte text from codes.
QString Codes(std::initializer_list<int> codes) {
  QString s;
  for (int c : codes) s += AnsiChar(c);
  return s;
}

}  // namespace

TEST(AnsiCode, MapsWindows1252BothWays) {
  struct {
    char16_t ch;
    int code;
  } cases[] = {{u'A', 65}, {u'é', 233}, {u'Ñ', 209}, {u'€', 128}, {u'“', 147}, {u'Ÿ', 159},
               {u'°', 176}, {0x81, 129}, {u'ÿ', 255}, {0, 0}};
  // Codes outside Unicode's Latin-1 range, such as 128 for € and 147 for the curly quote, map to
  // their Windows-1252 characters. The unassigned code 129 maps to character 0x81 and back.
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiCode(QChar(c.ch)), c.code) << c.code;
    EXPECT_EQ(AnsiChar(c.code), QChar(c.ch)) << c.code;
  }
  // Characters with no Windows-1252 code give 63; ToAnsiBytes likewise writes "?" for "ā".
  EXPECT_EQ(AnsiCode(QChar(u'ā')), 63);
  EXPECT_EQ(AnsiCode(QChar(0x4E2D)), 63);
  // Every code from 0 to 255 must survive the round trip through AnsiChar and AnsiCode.
  for (int code = 0; code < 256; ++code) EXPECT_EQ(AnsiCode(AnsiChar(code)), code);
  EXPECT_EQ(ToAnsiBytes(QStringLiteral("Año €ā")), QByteArray("A\xF1o \x80?"));
  EXPECT_EQ(FromAnsiBytes(QByteArray("A\xF1o \x80")), QStringLiteral("Año €"));
}

// A field is quoted only when it holds the separator, a quote or LF, and inner quotes are doubled.
// CRLF inside a quoted field becomes LF, a lone CR does not trigger quoting, and a comma needs no
// quotes when the separator is ";".
TEST(CsvQuoteField, QuotesOnlyWhenNeeded) {
  struct {
    QString field, sep, expected;
  } cases[] = {
      {"plain", ";", "plain"},
      {"a;b", ";", "\"a;b\""},
      {"say \"hi\"", ";", "\"say \"\"hi\"\"\""},
      {"l1\r\nl2", ";", "\"l1\nl2\""},
      {"l1\nl2", ",", "\"l1\nl2\""},
      {"lone\rcr", ";", "lone\rcr"},
      {"a,b", ";", "a,b"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvQuoteField(c.field, c.sep), c.expected) << c.field.toStdString();
}

TEST(PlainAsciiText, KeepsPrintableAscii) {
  // Accented letters fold to their base letter (Ñ to N, ü to u). Other characters, such as tab, €,
  // CR, LF and ç, each become "-", so CRLF gives two dashes.
  EXPECT_EQ(PlainAsciiText(QStringLiteral("ÑANDÚ pingüino")), "NANDU pinguino");
  EXPECT_EQ(PlainAsciiText(QStringLiteral("a\tb€c\r\nd~")), "a-b-c--d~");
  EXPECT_EQ(PlainAsciiText(QStringLiteral("Éxito ç")), "Exito -");
}

TEST(QEncodeSubject, EncodesOnlyWhenNeeded) {
  // Plain ASCII passes unchanged, even with "=", "?" and "_". Once a non-ASCII or control
  // character appears, the whole subject is wrapped as ISO-8859-1 Q-encoding, with "=XX" for those
  // characters: ó is F3, € is 80, tab is 09. Spaces are kept as they are.
  EXPECT_EQ(QEncodeSubject("Liquidacion 2024-05 = total?_"), "Liquidacion 2024-05 = total?_");
  EXPECT_EQ(QEncodeSubject(QStringLiteral("Liquidación mayo")), "=?ISO-8859-1?Q?Liquidaci=F3n mayo?=");
  EXPECT_EQ(QEncodeSubject(QStringLiteral("€\t")), "=?ISO-8859-1?Q?=80=09?=");
}

// A two-byte sequence decodes to a value used as a Windows-1252 code: 194 128 gives €, while 0x81
// (unassigned) and values above 255 become "_". For the three-byte euro, 226 130 becomes "_" and
// 172 is kept. A lone lead byte stays as it is.
TEST(Utf8ToAnsiText, ReadsTwoByteSequences) {
  struct {
    QString in, expected;
  } cases[] = {
      {Codes({195, 169}), QStringLiteral("é")},
      {Codes({197, 147}), "_"},
      {Codes({194, 129}), "_"},
      {Codes({194, 128}), QStringLiteral("€")},
      {"Jos" + Codes({195, 169}) + " " + Codes({195, 145}) + "u", QStringLiteral("José Ñu")},
      {Codes({226, 130, 172}), QString("_") + AnsiChar(172)},
      {Codes({195}), Codes({195})},
      {"abc", "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToAnsiText(c.in), c.expected);
}

TEST(AnsiToUtf8Text, WritesTwoBytesForHighCodes) {
  EXPECT_EQ(AnsiToUtf8Text(QStringLiteral("Ó")), Codes({195, 147}));
  // Each code of 128 or more becomes two bytes of its code value, so € as code 128 gives 194 128,
  // not the three-byte Unicode form. Decoding brings the text back unchanged.
  EXPECT_EQ(AnsiToUtf8Text(QStringLiteral("aé€")), "a" + Codes({195, 169, 194, 128}));
  EXPECT_EQ(Utf8ToAnsiText(AnsiToUtf8Text(QStringLiteral("Ñandú ¿qué?"))), QStringLiteral("Ñandú ¿qué?"));
}

TEST(Utf8Bytes, RoundTripThroughByteTexts) {
  EXPECT_EQ(StrToUtf8Bytes(""), "");
  EXPECT_EQ(StrToUtf8Bytes(QStringLiteral("é")), Codes({195, 169}));
  EXPECT_EQ(StrToUtf8Bytes(QStringLiteral("€")), Codes({226, 130, 172}));
  // StrToUtf8Bytes writes real UTF-8 (€ is three bytes) and stops at a NUL character, so "ab\0c"
  // gives "ab".
  EXPECT_EQ(StrToUtf8Bytes(QString("ab") + QChar(0) + "c"), "ab");
  EXPECT_EQ(Utf8BytesToStr(Codes({226, 130, 172})), QStringLiteral("€"));
  EXPECT_EQ(Utf8BytesToStr("plain"), "plain");
  EXPECT_EQ(Utf8BytesToStr(""), "");
  for (const QString& s : {QStringLiteral("Ñandú"), QStringLiteral("中文 ā"), QStringLiteral("x")})
    EXPECT_EQ(Utf8BytesToStr(StrToUtf8Bytes(s)), s);
}

TEST(UrlEncoding, PercentEncodesAccentsAndQueryValues) {
  // UrlEncAccents encodes only the accented letters and the degree sign, as "%XX" of their
  // single-byte code, leaving spaces and "/". UrlEncQueryValue encodes "%", space, "/", "+", "="
  // and "&" but leaves "?" and "#", and á becomes %E1, one byte, not UTF-8.
  EXPECT_EQ(UrlEncAccents(QStringLiteral("Año Ñuñoa 20° Él ü Ü")), "A%F1o %D1u%F1oa 20%B0 %C9l %FC %DC");
  EXPECT_EQ(UrlEncAccents("a b/c"), "a b/c");
  EXPECT_EQ(UrlEncQueryValue(QStringLiteral("50% a/b")), "50%25%20a%2Fb");
  EXPECT_EQ(UrlEncQueryValue(QStringLiteral("x+y=z&w?#á")), "x%2By%3Dz%26w?#%E1");
}

// The flag controls whether "<" and ">" become entities. Accented letters get named entities, both
// quote kinds are escaped, and an existing "&amp;" is escaped again.
TEST(HtmlEscapeText, EscapesEntities) {
  struct {
    QString in;
    bool angles;
    QString expected;
  } cases[] = {
      {QStringLiteral("<b>Ñandú & piña</b>"), false, "<b>&Ntilde;and&uacute; &amp; pi&ntilde;a</b>"},
      {QStringLiteral("<b>Ñandú & piña</b>"), true, "&lt;b&gt;&Ntilde;and&uacute; &amp; pi&ntilde;a&lt;/b&gt;"},
      {QStringLiteral("\"O'Higgins\" Á É Í Ó Ú Ü"), false,
       "&quot;O&apos;Higgins&quot; &Aacute; &Eacute; &Iacute; &Oacute; &Uacute; &Uuml;"},
      {"", true, ""},
      {"&amp;", false, "&amp;amp;"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlEscapeText(c.in, c.angles), c.expected) << c.in.toStdString();
}
