#include "LibroRemuFmt.h"

#include <algorithm>
#include <cmath>

#include "Numeros.h"
#include "Regional.h"

namespace {
QString Agrupa(double value, const QString& th) {
  const double r = RedondeaDec(std::fabs(value), 0);
  const bool menos = value < 0 && r != 0;
  if (!(r < 1e15)) {
    // Larger amounts (and what is not a number): the general text of the number.
    const QString digits = QString::number(r, 'f', 0);
    QString g;
    if (menos) g += QLatin1Char('-');
    for (int i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) g += th;
      g += digits[i];
    }
    return g;
  }
  // Whole pesos below 10^15 are exact in a 64-bit integer: digits written
  // from the right, a group sign before every third one.
  char rev[16];
  int len = 0;
  for (unsigned long long u = static_cast<unsigned long long>(r); len == 0 || u != 0; u /= 10)
    rev[len++] = static_cast<char>('0' + u % 10);
  const int nth = int(th.size());
  QString g((menos ? 1 : 0) + len + ((len - 1) / 3) * nth, Qt::Uninitialized);
  QChar* out = g.data() + g.size();
  for (int i = 0; i < len; ++i) {
    if (i > 0 && i % 3 == 0) {
      out -= nth;
      std::copy(th.cbegin(), th.cend(), out);
    }
    *--out = QLatin1Char(rev[i]);
  }
  if (menos) *--out = QLatin1Char('-');
  return g;
}

QString Miles() {
  const RegionalSeps seps = RegionalSettings();
  return seps.Thousand.isEmpty() ? QStringLiteral(".") : seps.Thousand;
}
}  // namespace

FmtMiles::FmtMiles() : miles_(Miles()) {}

QString FmtMiles::Fmt0(double value) const { return Agrupa(value, miles_); }

QString FmtMiles::FmtN(double value) const {
  if (RedondeaDec(std::fabs(value), 0) == 0) return QString();
  return Agrupa(value, miles_);
}

QString Fmt0(double value) { return FmtMiles().Fmt0(value); }

QString FmtN(double value) { return FmtMiles().FmtN(value); }
