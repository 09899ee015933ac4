#include "Scrambler.h"

#include "Encodings.h"

namespace {

// Multiplier of the length in the starting value and modulus of the mixing
// value. Texts scrambled with other values do not unscramble.
constexpr int64_t kMult = 7;
constexpr int64_t kMod = 233;

// Remainder in 0..255 (the mixing value is never negative for the positive
// keys in use; this keeps any other key reversible too).
int Byte(int64_t v) { return int(((v % 256) + 256) % 256); }

}  // namespace

QString ScrambleHex(const QString& text, int32_t key) {
  const qsizetype n = text.size();
  if (n == 0) return QString();
  int64_t acc = int64_t(key) + int64_t(n) * kMult;
  QString out;
  out.reserve(2 * n);
  for (qsizetype k = 1; k <= n; ++k) {
    acc += k;
    if (k > 1) acc += AnsiCode(text[k - 2]);
    const int b = Byte(AnsiCode(text[k - 1]) + acc % kMod);
    out.prepend(QString::asprintf("%02X", b));
  }
  return out;
}

QString UnscrambleHex(const QString& scrambled, int32_t key) {
  const qsizetype len = scrambled.size();
  if (len < 2 || len % 2 != 0) return QString();
  const qsizetype n = len / 2;
  int64_t acc = int64_t(key) + int64_t(n) * kMult;
  QString out;
  out.reserve(n);
  int prev = 0;
  for (qsizetype k = 1; k <= n; ++k) {
    acc += k;
    if (k > 1) acc += prev;
    const qsizetype at = len - 2 * k;
    const int hi = HexDigitVal(scrambled[at]), lo = HexDigitVal(scrambled[at + 1]);
    if (hi < 0 || lo < 0) return QString();  // not a scrambled text
    prev = Byte(hi * 16 + lo + 256 - acc % kMod);
    out += AnsiChar(prev);
  }
  return out;
}
