#include "ImpTexto.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "EnvUtil.h"

bool ImpLeeLineas(const QString& path, QStringList& lineas) {
  lineas.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  QString text = zdrenv::DecodeText(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  static const QRegularExpression fin(QStringLiteral("\r\n|\n|\r"));
  lineas = text.split(fin);
  if (!lineas.isEmpty() && lineas.back().isEmpty()) lineas.removeLast();
  return true;
}

bool ImpNumPunto(const QString& campo, double& valor) {
  QString t = campo;
  t.remove(QLatin1Char(' '));
  static const QRegularExpression num(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!num.match(t).hasMatch()) return false;
  bool ok = false;
  valor = t.toDouble(&ok);
  return ok && std::isfinite(valor);
}

bool ImpEnteroPar(double valor, int32_t& entero) {
  const double r = std::nearbyint(valor);  // the default rounding mode: halves to even
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  entero = static_cast<int32_t>(r);
  return true;
}

QString ImpTrimBlancos(const QString& linea) {
  int a = 0, b = static_cast<int>(linea.size());
  while (a < b && linea[a] == QLatin1Char(' ')) ++a;
  while (b > a && linea[b - 1] == QLatin1Char(' ')) --b;
  return linea.mid(a, b - a);
}
