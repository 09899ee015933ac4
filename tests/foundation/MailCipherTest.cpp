/*
 * Pins the stored form of mail passwords produced by CRijndael. EncryptString returns upper-case
 * hex in 32-byte blocks, DecryptString reverses it in either letter case, and EncryptString2Byte
 * returns the same bytes without hex encoding. Fixed hex strings guard that passwords stored
 * earlier still decrypt. Further cases cover block growth, password length, malformed hex, and the
 * Byte2Hex and Hex2Byte helpers.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "MailCipher.h"

// Known forms worked out by hand with an independent Rijndael (256-bit block
// and key); stored mail passwords must keep reading back.
TEST(CRijndael, EnciphersIntoTheStoredHexForm) {
  // Each case checks both directions, and also that decrypting accepts the same hex in lower case.
  struct {
    QString text, password;
    const char* hex;
  } cases[] = {
      {"clave", "zdremu", "AC46B62DD16086B033D9D2F4E1570D40BBC0866289750397548B49480F7A2E15"},
      {"          smtp-Pass#2024          ", "Quorvel",
       "4F738DF49C41EBBF966B37B6CC34629B3F513DB1F91EBE62B9F2C3F08485F0F3"
       "052AFEA2F8C8873F4DB45A873B6A753A2FCF1D6EABFC807EAB7D7FBCE1085378"},
      {QStringLiteral("Contraseña con ñ y más de 27 letras"), "llave",
       "F8D93A59DF5D638025F0B56AAE8FDB0137F622CF3EE31C3307A2E4454B012376"
       "E23BCA6CC6E30573F75B390C07EA144C347FAD79CD1FF9AF751DF7F2120AA6A8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CRijndael::EncryptString(c.text, c.password), c.hex) << c.text.toStdString();
    EXPECT_EQ(CRijndael::DecryptString(c.hex, c.password), c.text) << c.hex;
    EXPECT_EQ(CRijndael::DecryptString(QString(c.hex).toLower(), c.password), c.text);
  }
}

TEST(CRijndael, HexLengthGrowsByBlocksOf32Bytes) {
  const QRegularExpression hex("^[0-9A-F]+$");
  struct {
    int chars, digits;
  } cases[] = {{0, 64}, {1, 64}, {27, 64}, {28, 128}, {59, 128}, {60, 192}};
  // 0 to 27 characters take one block of 64 digits, 28 to 59 take two, and 60 take three. Even
  // empty text gives a full block, and EncryptString2Byte's byte count is always half the digit
  // count.
  for (const auto& c : cases) {
    const QString t(c.chars, u'x');
    const QString e = CRijndael::EncryptString(t, "w");
    EXPECT_EQ(e.size(), c.digits) << c.chars;
    EXPECT_TRUE(hex.match(e).hasMatch());
    EXPECT_EQ(CRijndael::EncryptString2Byte(t, "w").size(), c.digits / 2);
    EXPECT_EQ(CRijndael::DecryptString(e, "w"), t) << c.chars;
  }
}

TEST(CRijndael, PasswordsRoundTripWithBlanksAround) {
  // The mail settings store the password with ten blanks on each side.
  for (const QString& pw : {QStringLiteral("s3cr3t!"), QStringLiteral("año€"), QStringLiteral("x")}) {
    // The ten blanks survive the round trip, so trimmed() is needed to get the password back.
    const QString stored = CRijndael::EncryptString("          " + pw + "          ", "cuenta");
    EXPECT_EQ(CRijndael::DecryptString(stored, "cuenta").trimmed(), pw);
  }
}

TEST(CRijndael, OnlyTheFirst32PasswordCharactersCount) {
  const QString w32(32, u'k');
  // A 33rd character makes no difference, while a change in the 32nd does.
  EXPECT_EQ(CRijndael::EncryptString("t", w32 + "A"), CRijndael::EncryptString("t", w32 + "B"));
  EXPECT_NE(CRijndael::EncryptString("t", w32.left(31) + "A"), CRijndael::EncryptString("t", w32.left(31) + "B"));
}

TEST(CRijndael, BadInputGivesEmptyText) {
  const QString good = CRijndael::EncryptString("clave", "zdremu");
  struct {
    QString hex;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {good.left(62), "not whole blocks"},
      {good.left(63), "odd length"},
      {good.left(62) + "ZZ", "not hex"},
      {QString(64, u'0'), "length out of range"},
  };
  // Each malformed input gives "". A wrong password does not reproduce the original text.
  for (const auto& c : cases) EXPECT_EQ(CRijndael::DecryptString(c.hex, "zdremu"), "") << c.why;
  EXPECT_NE(CRijndael::DecryptString(good, "otra"), "clave");
}

TEST(CRijndael, ConvertsBytesAndHex) {
  EXPECT_EQ(CRijndael::Byte2Hex(QByteArray("\x00\x0A\xFF", 3)), "000AFF");
  EXPECT_EQ(CRijndael::Byte2Hex(QByteArray()), "");
  QByteArray b;
  // Hex2Byte accepts lower case, drops a trailing odd digit ("0Af" gives one byte), and on a bad
  // digit returns false and empties the output.
  EXPECT_TRUE(CRijndael::Hex2Byte("000aff", b));
  EXPECT_EQ(b, QByteArray("\x00\x0A\xFF", 3));
  EXPECT_TRUE(CRijndael::Hex2Byte("0Af", b));
  EXPECT_EQ(b, QByteArray("\x0A", 1));
  EXPECT_FALSE(CRijndael::Hex2Byte("0G", b));
  EXPECT_TRUE(b.isEmpty());
}
