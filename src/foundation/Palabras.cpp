#include "Palabras.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "Numeros.h"

namespace {

// Every entry but the empty one begins with a blank.
const std::array<QString, 10>& Unidades() {
  static const std::array<QString, 10> t = {" cero",  " uno",  " dos",  " tres", " cuatro",
                                            " cinco", " seis", " siete", " ocho", " nueve"};
  return t;
}

const std::array<QString, 10>& Decenas() {
  static const std::array<QString, 10> t = {"",           " diez",     " veinte",  " treinta",
                                            " cuarenta",  " cincuenta", " sesenta", " setenta",
                                            " ochenta",   " noventa"};
  return t;
}

// Words of a count of thousands or millions: a final "uno" always reads "un".
QString Cuenta(double n) {
  QString w = NumEnPalabras(n, false, 0);
  if (w.endsWith(QStringLiteral("uno"))) w.chop(1);
  return w;
}

// The fraction as decimal text with at most 15 significant digits, no
// exponent and no trailing zeros: "0.25", "1" or "0".
QString FraccionTexto(double g) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", g);
  QString s = QString::fromLatin1(buf).replace(u',', u'.');
  if (s.contains(u'e')) {
    // Too small for plain digits within 15 significant ones: write it out.
    std::snprintf(buf, sizeof buf, "%.20f", g);
    s = QString::fromLatin1(buf).replace(u',', u'.');
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
  }
  return s;
}

}  // namespace

QString NumEnPalabras(double value, bool apocope, int decimals) {
  if (value == 0) return QStringLiteral("cero");
  if (!std::isfinite(value)) return QString();
  const double entero = std::floor(value);
  const double f = FracOfDbl(value);
  if (f > 0) {
    // A fraction that a double does not hold exactly (that of 1234.56) is read
    // to ten places, so that it does not turn into a fifteen-digit number.
    const double g = RedondeaDec(f, decimals > 0 ? decimals : 10);
    const int k = int(FraccionTexto(g).size()) - 2;
    const double e = RedondeaDec(f * std::pow(10.0, k), 0);
    return NumEnPalabras(entero, apocope, 0) + QStringLiteral(" coma ") + NumEnPalabras(e, apocope, 0);
  }

  const auto& uni = Unidades();
  const auto& dec = Decenas();
  QString s;
  double v = value;
  while (v > 0) {
    if (v >= 2000000) {
      const double q = std::floor(v / 1000000);
      s += u' ' + Cuenta(q) + QStringLiteral(" millones");
      v -= q * 1000000;
    } else if (v >= 1000000) {
      s += QStringLiteral("un millón");
      v = std::fmod(v, 1000000);
    } else if (v >= 2000) {
      const double q = std::floor(v / 1000);
      s += u' ' + Cuenta(q) + QStringLiteral(" mil");
      v = std::fmod(v, 1000);
    } else if (v >= 1000) {
      s += QStringLiteral(" mil");
      v = std::fmod(v, 1000);
    } else if (v == 100) {
      s += QStringLiteral(" cien");
      v = 0;
    } else if (v >= 100) {
      const int h = int(v / 100);
      if (h == 5)
        s += QStringLiteral(" quinientos");
      else if (h == 7)
        s += QStringLiteral(" setecientos");
      else if (h == 9)
        s += QStringLiteral(" novecientos");
      else if (h >= 2)
        s += uni[h] + QStringLiteral("cientos");
      else
        s += QStringLiteral(" ciento");
      v = std::fmod(v, 100);
    } else if (v >= 30) {
      const int n = int(v);
      s += dec[n / 10];
      if (n % 10 != 0) s += QStringLiteral(" y");
      v = std::fmod(v, 10);
    } else if (v >= 21) {
      s += QStringLiteral(" veinti") + uni[int(v) - 20].mid(1);
      v = 0;
    } else if (v == 20) {
      s += QStringLiteral(" veinte");
      v = 0;
    } else if (v >= 16) {
      s += QStringLiteral(" dieci") + uni[int(v) - 10].mid(1);
      v = 0;
    } else if (v >= 10) {
      static const char* const diez[] = {" diez", " once", " doce", " trece", " catorce", " quince"};
      s += QString::fromLatin1(diez[int(v) - 10]);
      v = 0;
    } else {
      s += uni[int(v)];
      v = 0;
    }
  }
  if (apocope && s.endsWith(QStringLiteral("uno"))) s.chop(1);
  return s.trimmed();
}
