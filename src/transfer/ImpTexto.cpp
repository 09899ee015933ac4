#include "ImpTexto.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "EnvUtil.h"

bool ImpLeeLineas(const QString& path, QStringList& lineas, ImpLectura* lectura) {
  lineas.clear();
  ImpLectura propia;
  ImpLectura& l = lectura ? *lectura : propia;
  l = ImpLectura();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray linea;
  bool larga = false, crPendiente = false, primera = true;
  auto cierra = [&] {
    if (larga) {
      l.largas << static_cast<long>(lineas.size() + 1);
      lineas << QString();
    } else {
      QString t = zdrenv::DecodeText(linea);
      if (lineas.isEmpty() && t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
      lineas << t;
    }
    linea.clear();
    larga = false;
  };
  while (!f.atEnd()) {
    const QByteArray trozo = f.read(1 << 16);
    if (f.error() != QFileDevice::NoError) return false;
    if (primera) {
      // A spreadsheet's "Unicode text" is UTF-16: its byte-order mark, or
      // the NUL byte of every character below 256.
      primera = false;
      if (trozo.startsWith("\xFF\xFE") || trozo.startsWith("\xFE\xFF") || trozo.contains('\0')) {
        l.utf16 = true;
        return false;
      }
    }
    qsizetype desde = 0;
    for (qsizetype i = 0; i < trozo.size(); ++i) {
      const char c = trozo[i];
      if (c != '\n' && c != '\r') continue;
      if (c == '\n' && crPendiente && i == desde) {
        // The LF of a CR LF split between two pieces.
        crPendiente = false;
        desde = i + 1;
        continue;
      }
      if (!larga) linea.append(trozo.constData() + desde, i - desde);
      if (linea.size() > kImpMaxLinea) larga = true;
      cierra();
      crPendiente = c == '\r';
      if (crPendiente && i + 1 < trozo.size() && trozo[i + 1] == '\n') {
        ++i;
        crPendiente = false;
      }
      desde = i + 1;
    }
    if (desde < trozo.size()) crPendiente = false;
    if (!larga && desde < trozo.size()) {
      linea.append(trozo.constData() + desde, trozo.size() - desde);
      if (linea.size() > kImpMaxLinea) {
        larga = true;
        linea.clear();
      }
    }
  }
  if (larga || !linea.isEmpty()) {
    l.sinFin = true;
    cierra();
  }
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
