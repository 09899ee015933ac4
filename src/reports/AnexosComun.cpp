/*
 * Formats shared by the annexes: a rate as a trimmed percentage and a bracket number as its
 * letter.
 */
#include "AnexosComun.h"

#include "Numeros.h"
#include "SisListas.h"

QString FmtTasaPct(double fraccion) {
  QString s = QString::number(RedondeaDec(fraccion * 100.0, 4), 'f', 4);
  while (s.endsWith(QLatin1Char('0')) && s.size() - s.indexOf(QLatin1Char('.')) > 3) s.chop(1);
  if (s.startsWith(QLatin1Char('-')) && RedondeaDec(fraccion * 100.0, 4) == 0) s.remove(0, 1);
  s.replace(QLatin1Char('.'), SepDecimalActual());
  return s + QLatin1Char('%');
}

QString LetraTramo(long tramo) {
  if (tramo < 0 || tramo >= static_cast<long>(LetraTramoAsigFam.size())) return QString::number(tramo);
  return LetraTramoAsigFam[static_cast<size_t>(tramo)];
}
