/*
 * Pins ScrambleHex and UnscrambleHex. It checks known hex forms for fixed keys, round trips of
 * code-page text under several keys, and the rejection of malformed hex. Each character becomes
 * two upper-case hex digits, so the output is twice the length of the text. The key changes the
 * result.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Scrambler.h"

// Stored connection files depend on these exact forms.
TEST(ScrambleHex, GivesKnownForms) {
  struct {
    QString text;
    int32_t key;
    const char* expected;
  } cases[] = {
      {"secreto", 7919, "84F77DFC8609A2"},
      {"A", 1, "4A"},
      {QStringLiteral("Ñandú#1"), 4507, "4BFCBCBD3ECD53"},
      {"zdremu", 4507, "54D967E772F5"},
      {"", 7919, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrambleHex(c.text, c.key), c.expected) << c.text.toStdString();
    EXPECT_EQ(UnscrambleHex(c.expected, c.key), c.text) << c.expected;
  }
  // UnscrambleHex accepts lower-case digits too.
  EXPECT_EQ(UnscrambleHex("84f77dfc8609a2", 7919), "secreto");
}

TEST(ScrambleHex, RoundTripsAnyCodePageText) {
  QString all;
  // Holds the characters 1 to 255, with 0x80 to 0x9F replaced by 'x'. The code-page characters of
  // that range are tested as a text of their own in the list below.
  for (int c = 1; c < 256; ++c) all += QChar(char16_t(c < 0x80 || c >= 0xA0 ? c : u'x'));
  const QString texts[] = {"x", "           zdremu     #       clave con blancos             ", all,
                           QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")};
  const QRegularExpression hex("^[0-9A-F]*$");
  for (const QString& t : texts)
    for (int32_t key : {kScrambleKeyCfg, kScrambleKeyTexto, 1, 2000000000}) {
      const QString s = ScrambleHex(t, key);
      EXPECT_EQ(s.size(), 2 * t.size());
      EXPECT_TRUE(hex.match(s).hasMatch()) << s.toStdString();
      EXPECT_EQ(UnscrambleHex(s, key), t) << key;
    }
}

TEST(ScrambleHex, HidesTheTextAndDependsOnTheKey) {
  const QString a = ScrambleHex("password", kScrambleKeyCfg);
  const QString b = ScrambleHex("Password", kScrambleKeyCfg);
  EXPECT_NE(a.right(2), b.right(2)) << "first character lands in the last pair";
  EXPECT_NE(ScrambleHex("password", kScrambleKeyCfg), ScrambleHex("password", kScrambleKeyTexto));
  EXPECT_NE(UnscrambleHex(a, kScrambleKeyTexto), "password");
}

TEST(UnscrambleHex, RejectsMalformedInput) {
  // Empty text, an odd length and non-hex digits all give the empty text.
  for (const char* bad : {"", "A", "4A4", "ZZ", "4G"}) EXPECT_EQ(UnscrambleHex(bad, 1), "") << bad;
}
