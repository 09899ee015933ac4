/*
 * Hashes and checks user passwords. New hashes use PBKDF2-HMAC-SHA256 with a 16-byte random salt
 * and kClaveIteraciones rounds, stored as "pbkdf2-sha256$iterations$salt$hash" with a base64 salt
 * and hash. VerificaClave accepts that form and also old decimal digests of name plus password
 * from CalcHashClave, keyed by KeyClave, and reports which kind matched.
 */
#include "ClaveUsuario.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

#include "AppState.h"
#include "Ini.h"
#include "Nombres.h"

namespace {
constexpr int kSaltLen = 16;
constexpr int kHashLen = 32;
// Built-in default of the key of old digests; installations that changed it
// keep theirs in ZdRemu.cfg, section "Config", key "KeyClave".
constexpr int32_t kKeyClaveDefault = 19461217;

QByteArray Pbkdf2(const QString& clave, const QByteArray& salt, int iter) {
  // The password is trimmed before hashing, so leading and trailing spaces never count.
  const QByteArray pw = clave.trimmed().toUtf8();
  QByteArray out(kHashLen, '\0');
  // An empty array stands for a PBKDF2 failure, which SameBytes never accepts as a match.
  if (PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                        salt.size(), iter, EVP_sha256(), out.size(),
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    return QByteArray();
  return out;
}

bool SameBytes(const QByteArray& a, const QByteArray& b) {
  // Empty arrays never match, so a failed hash cannot pass; CRYPTO_memcmp takes the same time
  // wherever the bytes differ.
  if (a.size() != b.size() || a.isEmpty()) return false;
  return CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

int32_t KeyClave() {
  bool ok = false;
  const QString txt = gCfgFile.isEmpty() ? QString()
                                         : ReadIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("KeyClave"),
                                                      QString());
  const long v = txt.toLong(&ok);
  // A missing config file, a missing key or text that is not a number falls back to the built-in
  // key.
  return ok ? static_cast<int32_t>(v) : kKeyClaveDefault;
}
}  // namespace

QString HashClave(const QString& clave) {
  QByteArray salt(kSaltLen, '\0');
  // Returns an empty string when no salt or hash could be made, never a partial record.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1) return QString();
  const QByteArray hash = Pbkdf2(clave, salt, kClaveIteraciones);
  if (hash.isEmpty()) return QString();
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(kClaveIteraciones)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

QString ClaveLegacyDigest(const QString& nombre, const QString& clave) {
  // Both parts are trimmed and lowercased, so the old digest ignores case in the name and in the
  // password.
  const QString text = nombre.trimmed().toLower() + clave.trimmed().toLower();
  return QString::number(CalcHashClave(text, KeyClave()));
}

ClaveCheck VerificaClave(const QString& stored, const QString& nombre, const QString& clave) {
  const QString s = stored.trimmed();
  if (s.isEmpty()) return ClaveCheck::Wrong;
  if (s.startsWith(QStringLiteral("pbkdf2-sha256$"))) {
    const QStringList parts = s.split('$');
    if (parts.size() != 4) return ClaveCheck::Wrong;
    bool ok = false;
    const int iter = parts[1].toInt(&ok);
    // The iteration count is kept between 1 and 10000000, so a stored record cannot ask for
    // unlimited work.
    if (!ok || iter < 1 || iter > 10000000) return ClaveCheck::Wrong;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    return SameBytes(Pbkdf2(clave, salt, iter), want) ? ClaveCheck::Ok : ClaveCheck::Wrong;
  }
  // An old decimal digest: compared as numbers, as such digests were stored.
  bool ok = false;
  // Parsing and reprinting the stored text normalises it, so e.g. "0123" matches a digest of 123;
  // text that is not an integer is Wrong.
  const qlonglong old = s.toLongLong(&ok);
  if (!ok) return ClaveCheck::Wrong;
  const QByteArray a = QByteArray::number(old);
  const QByteArray b = ClaveLegacyDigest(nombre, clave).toLatin1();
  return SameBytes(a, b) ? ClaveCheck::OkLegacy : ClaveCheck::Wrong;
}
