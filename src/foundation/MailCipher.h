#pragma once
// Enciphered hexadecimal form of the stored mail passwords: Rijndael with a
// 256-bit block and a 256-bit key, each 32-byte block on its own.
//
// Form of a text T under a password W: the message is T's Windows-1252 bytes
// and a byte 0; the frame is the message length (32-bit, least significant
// byte first), the message and zero bytes up to a multiple of 32; the key is
// the first 32 characters of W padded with zero bytes. The stored text is each
// enciphered byte as two upper-case hex digits (64 digits per block).

#include <QByteArray>
#include <QString>

class CRijndael {
 public:
  // Hex text of the enciphered form; "" on failure.
  static QString EncryptString(const QString& text, const QString& password);
  // The enciphered bytes; empty on failure.
  static QByteArray EncryptString2Byte(const QString& text, const QString& password);
  // The text back; "" on failure (bad hex, wrong length, wrong password in general).
  static QString DecryptString(const QString& hex, const QString& password);
  // Two upper-case hex digits per byte.
  static QString Byte2Hex(const QByteArray& bytes);
  // One byte per two hex digits (either case; a last odd digit is ignored).
  // Returns false, with bytes emptied, when a character is not a hex digit.
  static bool Hex2Byte(const QString& hex, QByteArray& bytes);

  // The framed message enciphered under the key bytes (first 32 used, zero padded).
  static QByteArray EncryptData(const QByteArray& message, const QByteArray& key);
  // The message of an enciphered frame; empty when the frame is not valid.
  static QByteArray DecryptData(const QByteArray& data, const QByteArray& key);
};
