#include "LibroRemuFmt.h"

#include <cmath>

#include "Numeros.h"
#include "Regional.h"

namespace {
QString Agrupa(double value, const QString& th) {
  const double r = RedondeaDec(std::fabs(value), 0);
  const bool menos = value < 0 && r != 0;
  // Whole pesos below 10^15 are exact in a 64-bit integer; larger amounts (and
  // what is not a number) take the general text of the number.
  char buf[24];
  int n = 0;
  QString digits;
  if (r < 1e15) {
    unsigned long long u = static_cast<unsigned long long>(r);
    char rev[24];
    int k = 0;
    do {
      rev[k++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    while (k > 0) buf[n++] = rev[--k];
  } else {
    digits = QString::number(r, 'f', 0);
  }
  const int len = digits.isEmpty() ? n : int(digits.size());
  QString g;
  g.reserve(len + (len / 3) * int(th.size()) + 1);
  if (menos) g += QLatin1Char('-');
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) g += th;
    g += digits.isEmpty() ? QChar(QLatin1Char(buf[i])) : digits[i];
  }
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
