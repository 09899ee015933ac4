/*
 * Formats payroll amounts with the regional signs through FmtMontoPayroll, and reads the number at
 * the start of a text.
 */
#include "SueldoFmt.h"

#include "Numeros.h"
#include "ValoresMes.h"

QString FmtMontoMes(double v, int dec) { return FmtMontoPayroll(v, dec); }

QString FmtMontoOpt(double v, int maxDec) {
  // Tested after rounding, so 0.004 with maxDec 2 shows empty.
  if (RedondeaDec(v, maxDec) == 0) return QString();
  QString t = FmtMontoPayroll(v, maxDec);
  // With maxDec 0 nothing is trimmed, so "10" keeps its zero; with 2, "12,50" gives "12,5".
  if (maxDec > 0) {
    const QChar sep = SepDecimalActual();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(sep)) t.chop(1);
  }
  return t;
}

double NumInicial(const QString& t) {
  const QString s = t.trimmed();
  int i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size() && (s[i].isDigit() || s[i] == '.')) ++i;
  bool ok = false;
  const double v = s.left(i).toDouble(&ok);
  return ok ? v : 0;
}
