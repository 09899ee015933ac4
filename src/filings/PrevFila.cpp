/*
 * Reads one record's columns by name. A missing column or a non-numeric value throws PrevFallo
 * naming the column. NULL reads as 0 or as an empty text, except in NN, which keeps NULL apart
 * from 0.
 */
#include "PrevFila.h"

#include <QRegularExpression>
#include <cmath>

double PrevFila::N(const char* col) const {
  const Field f = Campo(col);
  if (f.IsNull()) return 0;
  bool ok = false;
  const double v = FldVal(f).toDouble(&ok);
  if (!ok)
    throw PrevFallo{QStringLiteral("valor no numérico en ") + QLatin1String(col) + QStringLiteral(" (") +
                    f.Value.toString() + QStringLiteral(")")};
  return v;
}

std::optional<double> PrevFila::NN(const char* col) const {
  if (Campo(col).IsNull()) return std::nullopt;
  return N(col);
}

QString PrevFila::T(const char* col) const {
  const Field f = Campo(col);
  return f.IsNull() ? QString() : VarToTxt(FldVal(f));
}

Field PrevFila::Campo(const char* col) const {
  const Field f = rs_->Fields(QString::fromLatin1(col));
  if (!f.Exists) throw PrevFallo{QStringLiteral("falta la columna ") + QLatin1String(col)};
  return f;
}

QString PrevNumTxt(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15)
    return QString::number(static_cast<long long>(std::llround(v)));
  // Other values get six decimals with the trailing zeros removed, so 2.5 gives "2.500000" and
  // then "2.5".
  return QString::number(v, 'f', 6).remove(QRegularExpression(QStringLiteral("0+$")));
}
