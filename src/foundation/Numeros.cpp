#include "Numeros.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "KovEnv.h"
#include "Regional.h"

namespace {

// Trims blanks (not tabs or line ends) at both ends.
QString TrimBlancos(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == u' ') ++a;
  while (b > a && s[b - 1] == u' ') --b;
  return s.mid(a, b - a);
}

Qt::CaseSensitivity Cs(int compare) { return compare == kCompareBinary ? Qt::CaseSensitive : Qt::CaseInsensitive; }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Date number of the first day of the serial count (30 Dec 1899).
constexpr qint64 kJulianDayZero = 2415019;

}  // namespace

QChar SepDecimalActual() {
  if (!KovEnv.SepDecimal.isEmpty()) return KovEnv.SepDecimal.at(0);
  // Before the environment is filled: the locale's sign, the Chilean one
  // when the run has no regional settings (C/POSIX locale).
  const QLocale loc = QLocale::system();
  if (loc.language() == QLocale::C) return QChar(u',');
  const QString p = loc.decimalPoint();
  return p.isEmpty() ? QChar(u'.') : p.at(0);
}

namespace {
// The regional reading of TxtToDbl; false when the text is not a number.
bool LeeRegional(const QString& text, double& valor) {
  valor = 0;
  const QChar dec = SepDecimalActual();
  // The thousands sign of the regional settings (a blank, an apostrophe...);
  // the other of "," and "." when they have none of their own.
  QChar grp = dec == u',' ? QChar(u'.') : QChar(u',');
  const QString thousand = RegionalSettings().Thousand;
  if (thousand.size() == 1 && thousand.at(0) != dec) grp = thousand.at(0);
  QString s = text.trimmed();
  if (s.isEmpty()) return false;

  bool neg = false;
  if (s.startsWith(u'(') && s.endsWith(u')')) {
    neg = true;
    s = s.mid(1, s.size() - 2).trimmed();
  }
  auto stripCurrency = [&s]() {
    if (s.startsWith(u'$')) s = s.mid(1).trimmed();
    if (s.endsWith(u'$')) s = s.left(s.size() - 1).trimmed();
  };
  stripCurrency();
  int signs = 0;
  if (s.startsWith(u'-') || s.startsWith(u'+')) {
    if (s[0] == u'-') neg = !neg;
    ++signs;
    s = s.mid(1).trimmed();
  } else if (s.endsWith(u'-') || s.endsWith(u'+')) {
    if (s.back() == u'-') neg = !neg;
    ++signs;
    s = s.left(s.size() - 1).trimmed();
  }
  stripCurrency();
  if (s.isEmpty()) return false;

  // Mantissa: digits with thousands signs, then the decimal sign and digits.
  std::string num;
  qsizetype i = 0;
  int digits = 0;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == grp)) {
    if (s[i] != grp) {
      num += char(s[i].unicode());
      ++digits;
    }
    ++i;
  }
  if (i < s.size() && s[i] == dec) {
    num += '.';
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      num += char(s[i].unicode());
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    std::string ex = "e";
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ex += char(s[i++].unicode());
    int expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      ex += char(s[i++].unicode());
      ++expDigits;
    }
    if (expDigits == 0) return false;
    num += ex;
  }
  if (i != s.size()) return false;
  bool ok = false;
  const double v = QString::fromLatin1(num).toDouble(&ok);  // C locale whatever LC_NUMERIC says
  if (!ok || !std::isfinite(v)) return false;
  valor = neg ? -v : v;
  return true;
}
}  // namespace

long EnteroTxt(const QString& text) { return std::lround(TxtToDbl(text.trimmed())); }

double TxtToDbl(const QString& text) {
  double v = 0;
  LeeRegional(text, v);
  return v;
}

bool TxtEsNumero(const QString& text) {
  double v = 0;
  return LeeRegional(text, v);
}

QString StrNumPunto(double value) {
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  // A whole number of fewer than 16 digits is written as "%.15G" writes it.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(static_cast<qint64>(value));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  QString s = QString::fromLatin1(buf);
  // "%G" writes a two-digit exponent at least ("1E-05"), as the classic
  // number text does; the decimal sign of the C locale is already ".".
  s.replace(u',', u'.');
  return s;
}

QString StrNumRegional(double value) { return StrNumPunto(value).replace(QLatin1Char('.'), SepDecimalActual()); }

QString StrNum(long long value) { return QString::number(value); }

QString TxtNumPunto(const QString& text) { return StrNumPunto(TxtToDbl(text)); }

double RedondeaDec(double value, int decimals) {
  if (value == 0) return 0;
  if (decimals < 0) decimals = 0;
  if (decimals >= 15) return value;
  const double sign = value < 0 ? -1.0 : 1.0;
  const double f = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
  const double a = std::fabs(value) * f;
  // A decimal half is seldom held exactly: 0.0093 x 705,000 is 6,556.5 by
  // hand and 6,556.4999999999991 in binary. The nudge grows with the value
  // (some tens of units of its last binary place), so that such a half goes
  // up at any size of amount, while a value truly below its half (6,556.4999)
  // stays below it.
  const double nudge = std::clamp(a * 1e-14, 1e-13, 1e-6);
  return sign * std::floor(a + (0.5 + nudge)) / f;
}

int16_t ParseAnoTxt(const QString& text) {
  // The leading number of the text: blanks, tabs and line feeds are skipped
  // anywhere, a sign may lead, "." is the decimal point, an exponent may follow.
  std::string num;
  bool seenDigit = false, seenPoint = false, seenExp = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    if (IsDigit(c)) {
      num += char(c.unicode());
      seenDigit = true;
    } else if ((c == u'-' || c == u'+') && num.empty()) {
      num += char(c.unicode());
    } else if ((c == u'-' || c == u'+') && !num.empty() && (num.back() == 'e')) {
      num += char(c.unicode());
    } else if (c == u'.' && !seenPoint && !seenExp) {
      num += '.';
      seenPoint = true;
    } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !seenExp) {
      num += 'e';
      seenExp = true;
    } else {
      break;
    }
  }
  double v = 0;
  if (seenDigit) {
    // An exponent or sign without digits after it ends the number before it.
    while (!num.empty() && (num.back() == 'e' || num.back() == '-' || num.back() == '+')) num.pop_back();
    bool ok = false;
    v = QString::fromLatin1(num).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 0;
  }
  v = std::nearbyint(std::fabs(v));  // halves go to the even neighbour
  const double limit = QDate::currentDate().year() + 50;
  if (v > limit) return 0;
  if (v <= 89) return int16_t(2000 + v);
  if (v <= 99) return int16_t(1900 + v);
  if (v <= 999) return int16_t(2000 + v);
  return int16_t(v);
}

int InStrBack(const QString& text, const QString& find, int start, int compare) {
  if (find.isEmpty() || text.size() < find.size()) return 0;
  const qsizetype last = text.size() - find.size();  // 0-based last possible start
  qsizetype from = start <= 0 ? last : std::min<qsizetype>(start - 1, last);
  if (from < 0) return 0;
  return int(text.lastIndexOf(find, from, Cs(compare)) + 1);
}

QString TxtNextToken(const QString& text, int& pos, const QString& delimiter) {
  if (pos < 1) pos = 1;
  if (pos > text.size()) return QString();
  const qsizetype q = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, pos - 1, Qt::CaseSensitive);
  if (q >= 0) {
    QString field = text.mid(pos - 1, q - (pos - 1));
    pos = int(q + 1 + delimiter.size());
    return field;
  }
  QString field = text.mid(pos - 1);
  pos = int(text.size() + delimiter.size());
  if (delimiter.isEmpty()) pos = int(text.size() + 1);  // never loop on an empty delimiter
  return field;
}

int StrLenZ(const QString& text) {
  const qsizetype z = text.indexOf(QChar(0));
  return int(z < 0 ? text.size() : z);
}

QString CutAtNullChr(const QString& text) { return text.left(StrLenZ(text)); }

QString StrLeftSafe(const QString& text, int count) { return count < 0 ? QString() : text.left(count); }

double FracOfDbl(double value) { return value - std::floor(value); }

double MinOfDbl(double a, double b) { return a < b ? a : b; }

double MaxOfDbl(double a, double b) { return a > b ? a : b; }

uint8_t SiNoToByte(const QString& text, int16_t def) {
  const QString t = TrimBlancos(text);
  if (t.isEmpty()) return 0;
  const QChar c = t.at(0).toUpper();
  if (c == u'N') return 0;
  if (c == u'S') return 1;
  return uint8_t(def);
}

QString ToggleSiNo(const QString& text) {
  const QString t = TrimBlancos(text);
  return (t.startsWith(u'S') || t.startsWith(u's')) ? QStringLiteral("No") : QStringLiteral("Si");
}

QString FlagToSiNo(int16_t flag, bool thirdState, const QString& other) {
  if (thirdState && flag != 0 && flag != 1) return other.isEmpty() ? QStringLiteral("?") : other;
  return flag == 0 ? QStringLiteral("No") : QStringLiteral("Si");
}

QString StrReemplaza(const QString& text, const QString& find, const QString& repl, int compare) {
  if (find.isEmpty()) return text;
  QString s = text;
  qsizetype p = s.indexOf(find, 0, Cs(compare));
  while (p >= 0) {
    s.replace(p, find.size(), repl);
    p = s.indexOf(find, p + repl.size(), Cs(compare));
  }
  return s;
}

QString CleanFileNameChars(const QString& text) {
  static const QString bad = QStringLiteral("/\\:*?\"<>|\t\r\n");
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!bad.contains(c)) out += c;
  return TrimBlancos(out);
}

bool ChkEmailAddr(const QString& text) {
  if (text.size() < 6) return false;
  QString rest = text;
  qsizetype semi = rest.indexOf(u';');
  while (semi >= 0) {
    if (!ChkEmailAddr(TrimBlancos(rest.left(semi)))) return false;
    rest = rest.mid(semi + 1);
    semi = rest.indexOf(u';');
  }
  rest = TrimBlancos(rest);
  for (QChar c : rest) {
    const QChar l = c.toLower();
    const bool ok = (l >= u'a' && l <= u'z') || IsDigit(l) || l == u'.' || l == u'_' || l == u'@' || l == u'-';
    if (!ok) return false;
  }
  if (rest.contains(QStringLiteral("@.")) || rest.contains(QStringLiteral(".@")) ||
      rest.contains(QStringLiteral("..")))
    return false;
  const qsizetype at = rest.indexOf(u'@');
  if (at < 0 || rest.indexOf(u'@', at + 1) >= 0) return false;
  if (rest.indexOf(u'.', at + 1) < 0) return false;
  // The last part (after the last ".") has two characters or more: "cl", "com", "info".
  return rest.size() - rest.lastIndexOf(u'.') - 1 >= 2;
}

int32_t MakeDateSafe(int16_t year, int16_t month, int16_t day) {
  if (year < 1 || month < 1 || day < 1) return 0;
  const int y = year + (month - 1) / 12;
  const int m = (month - 1) % 12 + 1;
  const QDate d = QDate(y, m, 1).addDays(day - 1);
  return int32_t(d.toJulianDay() - kJulianDayZero);
}

int32_t NextDiaHabil(int32_t date) {
  for (int32_t d = date + 1; d <= date + 10; ++d) {
    // Day 0 (30 Dec 1899) was a Saturday: 0 Saturday, 1 Sunday, 2..6 Monday..Friday.
    const int dow = ((d % 7) + 7) % 7;
    if (dow >= 2) return d;
  }
  return 0;
}

QString ExpandEnvVars(const QString& text) {
  QString s = text;
  qsizetype p = s.indexOf(u'%');
  // A value that names itself would make the text grow without end.
  constexpr qsizetype kMaxLen = 8192;
  while (p >= 0 && s.size() < kMaxLen) {
    const qsizetype q = s.indexOf(u'%', p + 1);
    if (q < 0) break;
    const QString name = s.mid(p + 1, q - p - 1);
    if (!name.isEmpty()) {
      const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
      if (!value.isEmpty()) s.replace(u'%' + name + u'%', value, Qt::CaseInsensitive);
    }
    p = s.indexOf(u'%', p + 1);
  }
  return s;
}

QString MsgNoEsNumero(const QString& campo, const QString& texto) {
  const QString t = texto.trimmed();
  return QStringLiteral("El valor de ") + campo + QStringLiteral(" ('") +
         (t.size() > 80 ? t.left(80) + QStringLiteral("...") : t) + QStringLiteral("') no es un número.");
}

QString MsgExcedeMaxDb(const QString& campo, double valor) {
  return QStringLiteral("El valor de ") + campo + QStringLiteral(" (") + StrNumPunto(valor) +
         QStringLiteral(") supera el máximo que se puede guardar (") + StrNum(static_cast<long long>(kMaxEnteroDb)) +
         QStringLiteral(").");
}
