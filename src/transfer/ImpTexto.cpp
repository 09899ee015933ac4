#include "ImpTexto.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "EnvUtil.h"

namespace {
// A spreadsheet's "Unicode text" is UTF-16: its byte-order mark, or, without
// one, the NUL byte of every character below 256 in every other byte (the
// second of each pair in little-endian order, the first in big-endian). A
// stray NUL in a text file is neither.
bool EsUtf16(const QByteArray& inicio) {
  if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")) return true;
  const qsizetype pares = std::min<qsizetype>(inicio.size(), 1024) / 2;
  if (pares == 0) return false;
  qsizetype nulPar = 0, nulImpar = 0;
  for (qsizetype i = 0; i < pares; ++i) {
    if (inicio[2 * i] == '\0') ++nulPar;
    if (inicio[2 * i + 1] == '\0') ++nulImpar;
  }
  // Most pairs have their NUL on one side (a character above 255, as "€",
  // has none) and hardly any on the other.
  auto lado = [pares](qsizetype uno, qsizetype otro) { return uno * 4 >= pares * 3 && otro * 8 < pares; };
  return lado(nulImpar, nulPar) || lado(nulPar, nulImpar);
}
}  // namespace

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
      // A stray NUL byte refuses its line, never the file.
      if (linea.contains('\0')) l.nulos << static_cast<long>(lineas.size() + 1);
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
      primera = false;
      if (EsUtf16(trozo)) {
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

namespace {
// A number with "." as its decimal point, the field's blanks removed.
bool NumPunto(const QString& t, double& valor) {
  static const QRegularExpression num(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!num.match(t).hasMatch()) return false;
  bool ok = false;
  valor = t.toDouble(&ok);
  return ok && std::isfinite(valor);
}
}  // namespace

bool ImpConMiles(const QString& campo, int dec) {
  QString t = campo;
  t.remove(QLatin1Char(' '));
  // "500.000": one sign and three zeros; "2.000.000", "1,000,000": groups of
  // three with one sign; "1.000,5", "1,000.50": the other sign after them.
  static const QRegularExpression tresCeros(QStringLiteral("^[+-]?\\d+[.,]000$"));
  static const QRegularExpression grupos(QStringLiteral("^[+-]?\\d{1,3}([.,])\\d{3}(\\1\\d{3})+$"));
  static const QRegularExpression gruposDecimal(
      QStringLiteral("^[+-]?\\d{1,3}([.,])\\d{3}(\\1\\d{3})*(?!\\1)[.,]\\d*$"));
  // "15.500", "1,500": three decimals where the column keeps fewer.
  static const QRegularExpression tresCifras(QStringLiteral("^[+-]?\\d+[.,]\\d{3}$"));
  return tresCeros.match(t).hasMatch() || grupos.match(t).hasMatch() || gruposDecimal.match(t).hasMatch() ||
         (dec < 3 && tresCifras.match(t).hasMatch());
}

QString ImpComoNum(ImpNum forma, int dec) {
  if (dec == 0) return QStringLiteral("sin decimales");
  QString como = QStringLiteral("con punto");
  if (forma != ImpNum::Punto) como += QStringLiteral(" o coma");
  como += QStringLiteral(" como símbolo decimal");
  if (dec > 0 && dec < kImpDecLibre)
    como += QStringLiteral(" y a lo más ") + QString::number(dec) +
            (dec == 1 ? QStringLiteral(" decimal") : QStringLiteral(" decimales"));
  if (forma == ImpNum::Horas || forma == ImpNum::HorasMin) como += QStringLiteral(", o en horas y minutos (1:30)");
  return como;
}

namespace {
// The field as a refusal repeats it: trimmed, at most 80 characters.
QString Eco(const QString& campo) {
  const QString t = campo.trimmed();
  return t.size() > 80 ? t.left(80) + QStringLiteral("...") : t;
}

// "Monto ('15.500')", or "('15.500')" without a title.
QString Nombrado(const QString& titulo, const QString& campo) {
  return titulo + (titulo.isEmpty() ? QStringLiteral("('") : QStringLiteral(" ('")) + Eco(campo) + QStringLiteral("')");
}

// The decimals a number is written with (t: its blanks removed, "." its
// decimal point, as NumPunto reads it): the digits after the point but its
// trailing zeros, the point moved by the exponent. "15500.00" has none,
// "3.4780" three, "1000000.0001" four, "1.5E+2" none, "1.25E-1" three.
qint64 DecimalesEscritos(const QString& t) {
  QString m = t;
  qint64 exp = 0;
  const qsizetype e = m.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
  if (e >= 0) {
    // An exponent beyond six digits is no number a column keeps either way.
    QString x = m.mid(e + 1);
    const bool menos = x.startsWith(QLatin1Char('-'));
    if (x.startsWith(QLatin1Char('+')) || menos) x.remove(0, 1);
    while (x.size() > 1 && x.startsWith(QLatin1Char('0'))) x.remove(0, 1);
    exp = x.size() > 6 ? 1000000 : x.toLongLong();
    if (menos) exp = -exp;
    m.truncate(e);
  }
  if (m.startsWith(QLatin1Char('+')) || m.startsWith(QLatin1Char('-'))) m.remove(0, 1);
  const qsizetype p = m.indexOf(QLatin1Char('.'));
  const qint64 punto = (p < 0 ? m.size() : p) + exp;  // where the point falls among the digits
  QString cifras = m;
  cifras.remove(QLatin1Char('.'));
  while (cifras.endsWith(QLatin1Char('0'))) cifras.chop(1);
  if (cifras.isEmpty()) return 0;  // zero
  return std::max<qint64>(0, cifras.size() - punto);
}

// Hours and minutes, "h:mm": whole hours, a colon and two digits of minutes.
const QRegularExpression& HoraMinutos() {
  static const QRegularExpression hm(QStringLiteral("^(\\d+):([0-5]\\d)$"));
  return hm;
}

// ImpLeeNum with the reason of a refusal.
ImpLeido Lee(const QString& campo, ImpNum forma, int dec, double& valor, ImpMotivo& motivo) {
  valor = 0;
  motivo = ImpMotivo::NoNumero;
  QString t = campo;
  t.remove(QLatin1Char(' '));
  if (t.isEmpty()) return ImpLeido::Vacio;
  // "500.000" may be five hundred thousand or five hundred: never read.
  if (ImpConMiles(t, dec)) {
    motivo = ImpMotivo::Miles;
    return ImpLeido::NoNumero;
  }
  // A finer value than the column keeps is refused, never rounded; the
  // decimals are judged as written, never on the value read.
  const bool libre = dec < 0 || dec >= kImpDecLibre;
  double v = 0;
  if ((forma == ImpNum::Horas || forma == ImpNum::HorasMin) && t.contains(QLatin1Char(':'))) {
    // h:mm, and nothing else, is an amount of hours.
    const QRegularExpressionMatch m = HoraMinutos().match(t);
    if (!m.hasMatch()) {
      motivo = ImpMotivo::HoraMin;
      return ImpLeido::NoNumero;
    }
    const int minutos = m.captured(2).toInt();
    v = m.captured(1).toDouble() + minutos / 60.0;
    if (!std::isfinite(v)) return ImpLeido::NoNumero;
    // Minutes as a fraction of an hour have at most dec decimals when
    // 10^dec minutes are whole hours; no power of ten past 100 adds a
    // factor of 60. Whole minutes (HorasMin) are exact whatever dec.
    if (forma == ImpNum::Horas && !libre) {
      const int pot = dec >= 2 ? 100 : (dec == 1 ? 10 : 1);
      if (minutos * pot % 60 != 0) {
        motivo = ImpMotivo::Decimales;
        return ImpLeido::NoNumero;
      }
    }
  } else {
    // One "," is the decimal sign where the layout allows it; with a "." as
    // well it would be a thousands sign, which is never read.
    if (forma != ImpNum::Punto && !t.contains(QLatin1Char('.'))) t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!NumPunto(t, v)) return ImpLeido::NoNumero;
    if (!libre && DecimalesEscritos(t) > dec) {
      motivo = ImpMotivo::Decimales;
      return ImpLeido::NoNumero;
    }
  }
  valor = v;
  return ImpLeido::Numero;
}
}  // namespace

QString ImpMsgMiles(const QString& titulo, const QString& campo, ImpNum forma, int dec) {
  return Nombrado(titulo, campo) +
         (ImpConMiles(campo) ? QStringLiteral(" tiene separador de miles") : QStringLiteral(" parece tener separador de miles")) +
         QStringLiteral("; escriba el número sin separador de miles (") + ImpComoNum(forma, dec) + QStringLiteral(").");
}

ImpLeido ImpLeeNum(const QString& campo, ImpNum forma, double& valor, int dec) {
  ImpMotivo motivo;
  return Lee(campo, forma, dec, valor, motivo);
}

ImpMotivo ImpMotivoNum(const QString& campo, ImpNum forma, int dec) {
  double v = 0;
  ImpMotivo motivo;
  Lee(campo, forma, dec, v, motivo);
  return motivo;
}

QString ImpMsgNum(const QString& titulo, const QString& campo, ImpNum forma, int dec) {
  const QString vacio = QString(campo).remove(QLatin1Char(' '));
  if (vacio.isEmpty())
    return titulo + (titulo.isEmpty() ? QString() : QStringLiteral(" ")) +
           QStringLiteral("está vacío, debe ser un número (sin separador de miles, ") + ImpComoNum(forma, dec) +
           QStringLiteral(").");
  switch (ImpMotivoNum(campo, forma, dec)) {
    case ImpMotivo::Miles:
      return ImpMsgMiles(titulo, campo, forma, dec);
    case ImpMotivo::Decimales:
      if (dec == 0) return Nombrado(titulo, campo) + QStringLiteral(" no puede tener decimales.");
      if (vacio.contains(QLatin1Char(':'))) {
        // Minutes that make more decimals of an hour than the column keeps.
        const int paso = 60 / std::gcd(60, static_cast<int>(std::lround(std::pow(10.0, std::min(dec, 2)))));
        return Nombrado(titulo, campo) + QStringLiteral(" no puede tener más de ") + QString::number(dec) +
               QStringLiteral(" decimales en horas; escriba los minutos de ") + QString::number(paso) +
               QStringLiteral(" en ") + QString::number(paso) + QStringLiteral(".");
      }
      return Nombrado(titulo, campo) + QStringLiteral(" no puede tener más de ") + QString::number(dec) +
             (dec == 1 ? QStringLiteral(" decimal.") : QStringLiteral(" decimales."));
    case ImpMotivo::HoraMin:
      return Nombrado(titulo, campo) +
             QStringLiteral(" no está en horas y minutos; escriba las horas, dos puntos y los minutos de 00 a 59, sin "
                            "signo (1:30).");
    case ImpMotivo::NoNumero:
      break;
  }
  return Nombrado(titulo, campo) + QStringLiteral(" no es un número (sin separador de miles, ") + ImpComoNum(forma, dec) +
         QStringLiteral(").");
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
