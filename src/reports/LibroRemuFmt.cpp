#include "LibroRemuFmt.h"

#include <cmath>

#include "Numeros.h"
#include "Regional.h"

namespace {
QString Agrupa(double value) {
  const double r = RedondeaDec(std::fabs(value), 0);
  const QString digits = QString::number(r, 'f', 0);
  const RegionalSeps seps = RegionalSettings();
  const QString th = seps.Thousand.isEmpty() ? QStringLiteral(".") : seps.Thousand;
  QString g;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) g += th;
    g += digits[i];
  }
  if (value < 0 && r != 0) g.prepend(QLatin1Char('-'));
  return g;
}
}  // namespace

QString Fmt0(double value) { return Agrupa(value); }

QString FmtN(double value) {
  if (RedondeaDec(std::fabs(value), 0) == 0) return QString();
  return Agrupa(value);
}
