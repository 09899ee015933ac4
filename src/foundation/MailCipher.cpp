/*
 * Implements the enciphered password form described in the header, using libmcrypt's rijndael-256
 * in ECB mode. Encryption runs the text through MessageBytes, frames it in EncryptData and
 * enciphers it in Crypt, then Byte2Hex turns the bytes into text. Decryption reverses that path
 * through Hex2Byte, Crypt and the length check in DecryptData. Each call opens and closes its own
 * cipher module, so calls share no state.
 */
#include "MailCipher.h"

#include <mcrypt.h>

#include <cstring>

#include "Encodings.h"

namespace {

constexpr int kBlock = 32;

QByteArray Key32(const QByteArray& key) {
  QByteArray k = key.left(kBlock);
  // A 10-byte key gets 22 zero bytes appended. Bytes past the 32nd are dropped.
  k.append(QByteArray(kBlock - k.size(), '\0'));
  return k;
}

// Runs the whole buffer (a multiple of the block) through the cipher in place.
bool Crypt(QByteArray& buf, const QByteArray& key, bool encrypt) {
  MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("ecb"), nullptr);
  if (td == MCRYPT_FAILED) return false;
  QByteArray k = Key32(key);
  bool ok = mcrypt_generic_init(td, k.data(), kBlock, nullptr) >= 0;
  if (ok) {
    const int rc = encrypt ? mcrypt_generic(td, buf.data(), int(buf.size()))
                           : mdecrypt_generic(td, buf.data(), int(buf.size()));
    ok = rc == 0;
    mcrypt_generic_deinit(td);
  }
  mcrypt_module_close(td);
  // The padded key copy is overwritten with zeros once the cipher is done with it.
  k.fill('\0');
  return ok;
}

QByteArray MessageBytes(const QString& text) {
  QByteArray m = ToAnsiBytes(text);
  m.append('\0');
  return m;
}

}  // namespace

QByteArray CRijndael::EncryptData(const QByteArray& message, const QByteArray& key) {
  const quint32 len = quint32(message.size());
  QByteArray frame;
  frame.reserve(message.size() + 4 + kBlock);
  // The length is stored least significant byte first, so 10 is stored as 0A 00 00 00.
  for (int i = 0; i < 4; ++i) frame.append(char((len >> (8 * i)) & 0xFF));
  frame.append(message);
  // A 10-byte message plus the 4 length bytes makes 14, so 18 zero bytes bring the frame to one
  // 32-byte block.
  if (frame.size() % kBlock != 0) frame.append(QByteArray(kBlock - frame.size() % kBlock, '\0'));
  if (!Crypt(frame, key, true)) return QByteArray();
  return frame;
}

QByteArray CRijndael::DecryptData(const QByteArray& data, const QByteArray& key) {
  if (data.isEmpty() || data.size() % kBlock != 0) return QByteArray();
  QByteArray frame = data;
  if (!Crypt(frame, key, false)) return QByteArray();
  qint32 len = 0;
  for (int i = 0; i < 4; ++i) len |= qint32(quint8(frame[i])) << (8 * i);
  // The stored length must fit inside the deciphered frame. Under a wrong key it is usually out of
  // range, and the call returns empty.
  if (len < 0 || len > frame.size() - 4) return QByteArray();
  return frame.mid(4, len);
}

QByteArray CRijndael::EncryptString2Byte(const QString& text, const QString& password) {
  const QByteArray out = EncryptData(MessageBytes(text), MessageBytes(password));
  return out.size() == 1 ? QByteArray() : out;
}

QString CRijndael::EncryptString(const QString& text, const QString& password) {
  return Byte2Hex(EncryptString2Byte(text, password));
}

QString CRijndael::DecryptString(const QString& hex, const QString& password) {
  QByteArray bytes;
  if (!Hex2Byte(hex, bytes)) return QString();
  const QByteArray msg = DecryptData(bytes, MessageBytes(password));
  if (msg.size() <= 1) return QString();
  // Drops the zero byte that MessageBytes appended before encryption.
  return FromAnsiBytes(msg.left(msg.size() - 1));
}

QString CRijndael::Byte2Hex(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex().toUpper());
}

bool CRijndael::Hex2Byte(const QString& hex, QByteArray& bytes) {
  const qsizetype n = hex.size() / 2;
  bytes.resize(n);
  for (qsizetype k = 0; k < n; ++k) {
    const int hi = HexDigitVal(hex[2 * k]), lo = HexDigitVal(hex[2 * k + 1]);
    if (hi < 0 || lo < 0) {
      bytes.clear();
      return false;
    }
    bytes[k] = char(hi * 16 + lo);
  }
  return true;
}
