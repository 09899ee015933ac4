/*
 * Computes and checks RUT check digits, and converts between RUT texts and numbers. SplitRut
 * splits a typed text, after normalising it, into a number part and a check-digit part, and
 * LeadingDigits reads the number part. RutEsValido compares the typed digit with RutDigito, and
 * RutNumero and ValidaRutOpc build on that check.
 */
#include "Rut.h"

#include <algorithm>
#include <cmath>

int16_t OptValidRut = 1;

namespace {
// The leading decimal digits of a text, blanks among them skipped; -1 when
// the number grows beyond any RUT.
double LeadingDigits(const QString& s) {
  double n = 0;
  for (QChar c : s) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    n = n * 10 + (c.unicode() - '0');
    // A value above 1e15 gives -1, which keeps the double exact, and the caller rejects it.
    if (n > 1e15) return -1;
  }
  return n;
}

void SplitRut(const QString& text, QString* num, QString* dv) {
  QString t = text.trimmed();
  t.remove('.');
  t = t.toUpper();
  const int dash = t.indexOf('-');
  // Without a dash the last character is the check digit: "12345678K" splits into "12345678" and
  // "K".
  if (dash >= 0) {
    *num = t.left(dash);
    *dv = t.mid(dash + 1);
  } else {
    *num = t.left(t.size() - 1);
    *dv = t.right(1);
  }
}
}  // namespace

QString RutDigito(double number) {
  const QString digits = QString::number(std::floor(std::fabs(number)), 'f', 0);
  long sum = 0;
  int weight = 2;
  // The weights 2 to 7 repeat, starting from the rightmost digit. For 12345678 the sum is 138, 138
  // mod 11 is 6, and 11-6 gives "5". A remainder of 0 gives "0", and a remainder of 1 gives 10,
  // written "K".
  for (int i = digits.size() - 1; i >= 0; --i) {
    sum += (digits[i].unicode() - '0') * weight;
    weight = weight == 7 ? 2 : weight + 1;
  }
  const int r = static_cast<int>(sum % 11);
  if (r == 0) return QStringLiteral("0");
  const int d = 11 - r;
  return d == 10 ? QStringLiteral("K") : QString::number(d);
}

bool RutEsValido(const QString& text) {
  QString num, dv;
  SplitRut(text, &num, &dv);
  if (num.isEmpty() && dv.isEmpty()) return false;
  const double n = LeadingDigits(num);
  if (n < 0 || n >= 99999999) return false;
  if (dv != RutDigito(n)) return false;
  // Zero is valid only when the text has a dash and the number part is a lone zero, as in "0-0".
  // "00" has no dash and is rejected.
  if (n == 0) return text.contains('-') && num.trimmed() == QLatin1String("0");
  return true;
}

int32_t RutNumero(const QString& text) {
  if (!RutEsValido(text)) return 0;
  QString num, dv;
  SplitRut(text, &num, &dv);
  return static_cast<int32_t>(LeadingDigits(num));
}

QString FmtRut(double number) {
  // Grouping is always written with dots, whatever the regional thousands sign.
  const qlonglong n = static_cast<qlonglong>(std::llround(number));
  QString digits = QString::number(n < 0 ? -n : n);
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  if (n < 0) out.prepend('-');
  return out + '-' + RutDigito(number);
}

bool ValidaRutOpc(const QString& text, int16_t mask) {
  const QString t = text.trimmed();
  if ((mask & OptValidRut) != 0) return RutEsValido(t);
  return !t.isEmpty() && t != QLatin1String("0");
}

long RutTextoNumero(const QString& text) {
  QString t = text.trimmed();
  t.remove('.');
  int i = 0;
  while (i < t.size() && t.at(i).isDigit()) ++i;
  // At most nine leading digits are kept: "12.345.678-5" gives 12345678, and a text that does not
  // start with a digit gives 0.
  return t.left(std::min(i, 9)).toLong();
}
