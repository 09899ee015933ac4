// Field values and the stored form of texts.
//
// Stored texts carry six characters under marker characters (vertical bar,
// line feed, carriage return, tab, apostrophe, double quote; KovEscTable),
// and older data may hold the markers of an earlier scheme. A character that
// the reader turns back (one of the markers) but that the user typed as
// itself is stored in its protected form U+E000 + its code, so that it reads
// back unchanged.
#include <QDate>
#include <QDateTime>
#include <cmath>

#include "Db.h"
#include "EnvUtil.h"
#include "KovEnv.h"
#include "Numeros.h"
#include "Regional.h"
#include "Rut.h"

namespace {
// TxtDesdeDb takes back only characters from 0xE000 to 0xE0FF. A protected character is stored as
// this base plus its code.
constexpr ushort kProtectBase = 0xE000;

// Each row of the escape table. ch is the character as the user typed it, and mark is the marker
// that stands for it in stored text. SqlEncStr writes mark for ch, and TxtDesdeDb writes ch for
// mark.
struct Pair {
  QChar ch, mark;
};

// The table is built anew on every call, so a change to KovEnv.KovEscTable takes effect on the
// next encode or decode. If the environment's first marker is set, all six rows come from the
// environment; otherwise all six come from the built-in defaults, never a mix.
std::array<Pair, 6> EscTable() {
  std::array<Pair, 6> t;
  const bool filled = !KovEnv.KovEscTable[0][1].isNull();
  // In each default row, the first column is the character and the second is its marker code.
  static const ushort def[6][2] = {{124, 255}, {10, 188}, {13, 189}, {9, 163}, {39, 164}, {34, 165}};
  for (int i = 0; i < 6; ++i)
    t[i] = filled ? Pair{KovEnv.KovEscTable[i][0], KovEnv.KovEscTable[i][1]} : Pair{QChar(def[i][0]), QChar(def[i][1])};
  return t;
}

// Markers of the earlier scheme and what they stand for.
const ushort kOldMarks[5][2] = {{253, '\''}, {254, '"'}, {255, '|'}, {248, '\n'}, {247, '\r'}};

// True for a character that the reader would turn into another one.
bool IsMarkerChar(QChar c, const std::array<Pair, 6>& t) {
  // Markers of the current table and of the earlier scheme both count. A typed character matching
  // either is protected by SqlEncStr.
  for (const auto& p : t)
    if (p.mark == c) return true;
  for (const auto& o : kOldMarks)
    if (c.unicode() == o[0]) return true;
  return false;
}

// Strips only U+0020 spaces at both ends, unlike QString::trimmed, so tabs and line feeds at the
// edges stay. For example, "  a b " gives "a b", and a text of only spaces gives "".
QString TrimBlanks(const QString& s) {
  int a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.mid(a, b - a);
}

// ---- the classic Format masks that the field formatters use
QString FmtMaskNum(double v, const QString& mask) {
  // With no mask, the result is the plain number with the regional decimal separator in place of
  // the point.
  if (mask.isEmpty()) return StrNumPunto(v).replace('.', SepDecimalActual());
  const int dot = mask.indexOf('.');
  const QString intMask = dot < 0 ? mask : mask.left(dot);
  const QString decMask = dot < 0 ? QString() : mask.mid(dot + 1);
  // 0 and # after the point both count as decimals that always print. The 0s before the point set
  // the minimum integer digits: "#,##0.0#" gives two decimals and at least one integer digit.
  const int decimals = decMask.count('0') + decMask.count('#');
  const int minInt = intMask.count('0');
  const bool group = intMask.contains(',');
  // The absolute value is rounded and the sign is added back at the end, only when the rounded
  // value is not zero. So -0.004 with two decimals prints without a minus sign.
  const double r = RedondeaDec(std::fabs(v), decimals);
  QString s = QString::number(r, 'f', decimals);
  QString ip = s, dp;
  if (decimals > 0) {
    ip = s.section('.', 0, 0);
    dp = s.section('.', 1, 1);
  }
  // A zero integer part is dropped when the mask asks for no integer digit. For example, 0.5 under
  // "#.00" gives only the decimal separator and "50".
  if (ip == QLatin1String("0") && minInt == 0) ip.clear();
  while (ip.size() < minInt) ip.prepend('0');
  if (group) {
    const RegionalSeps seps = RegionalSettings();
    // A region with no thousands separator falls back to a point.
    const QString th = seps.Thousand.isEmpty() ? QStringLiteral(".") : seps.Thousand;
    QString g;
    for (int i = 0; i < ip.size(); ++i) {
      // A separator goes before each digit that has a multiple of three digits to its right. For
      // example, 1234567 gives 1.234.567 with a point separator.
      if (i > 0 && (ip.size() - i) % 3 == 0) g += th;
      g += ip[i];
    }
    ip = g;
  }
  QString out = ip;
  if (decimals > 0) out += SepDecimalActual() + dp;
  if (v < 0 && r != 0) out.prepend('-');
  return out;
}

// The mask is read as runs of one letter, with case ignored, and each run is formatted by its
// letter and length. A backslash copies the next mask character as it stands.
QString FmtMaskDate(const QDateTime& t, const QString& mask) {
  QString out;
  const QDate d = t.date();
  const QTime tm = t.time();
  for (int i = 0; i < mask.size();) {
    const QChar c = mask[i];
    if (c == '\\' && i + 1 < mask.size()) {
      out += mask[i + 1];
      i += 2;
      continue;
    }
    int n = 1;
    while (i + n < mask.size() && mask[i + n].toLower() == c.toLower()) ++n;
    const QChar l = c.toLower();
    if (l == 'd') {
      // With three or more d, the weekday name comes from KovEnv.NomDiasLun, indexed by Qt's
      // dayOfWeek (1 is Monday, 7 is Sunday). ddd cuts the name to three letters.
      if (n == 1) out += QString::number(d.day());
      else if (n == 2) out += QString::asprintf("%02d", d.day());
      else out += KovEnv.NomDiasLun[d.dayOfWeek()].left(n == 3 ? 3 : 100);
    } else if (l == 'm') {
      // "m" right after an hour is minutes, as the classic masks read it.
      const bool minutes = out.endsWith(':') && (i >= 2) && mask[i - 1] == ':';
      // In "hh:mm", the run mm follows a colon both in the mask and in the output, so it prints
      // minutes. In "dd/mm" it prints the month.
      if (minutes) out += n == 1 ? QString::number(tm.minute()) : QString::asprintf("%02d", tm.minute());
      else if (n == 1) out += QString::number(d.month());
      else if (n == 2) out += QString::asprintf("%02d", d.month());
      else if (n == 3) out += KovEnv.NomMeses[d.month()].left(3);
      else out += KovEnv.NomMeses[d.month()];
    } else if (l == 'y') {
      // One or two y give the last two digits of the year (2024 gives 24); three or more give the
      // full year.
      out += n <= 2 ? QString::asprintf("%02d", d.year() % 100) : QString::number(d.year());
    } else if (l == 'h') {
      out += n == 1 ? QString::number(tm.hour()) : QString::asprintf("%02d", tm.hour());
    } else if (l == 'n') {
      out += n == 1 ? QString::number(tm.minute()) : QString::asprintf("%02d", tm.minute());
    } else if (l == 's') {
      out += n == 1 ? QString::number(tm.second()) : QString::asprintf("%02d", tm.second());
    } else {
      // Any other run, including separators and unknown letters, is written as n copies of its
      // first character.
      out += QString(n, c);
    }
    i += n;
  }
  return out;
}

// The serial is split into whole days (floor) and the fraction of a day; the fraction is rounded
// to milliseconds and added to midnight. For example, 45000.5 is noon of day 45000, and -0.25 is
// day -1 plus 18 hours.
QDateTime DateTimeOfSerial(double serial) {
  const double day = std::floor(serial);
  const qint64 ms = std::llround((serial - day) * 86400000.0);
  return QDateTime(zdrenv::DateOfDayNumber(static_cast<long>(day)), QTime(0, 0)).addMSecs(ms);
}
}  // namespace

// ------------------------------------------------------------------ stored texts
QString TxtDesdeDb(const QString& text) {
  // Each character is decoded in a fixed order: a protected marker first, then an old-scheme
  // marker, then a current marker, else the character is kept. The result is then trimmed of
  // spaces at both ends.
  const auto t = EscTable();
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const ushort u = c.unicode();
    // The shift is undone only when the shifted-back character is a marker. Any other U+E0xx
    // character passes through unchanged.
    if (u >= kProtectBase && u <= kProtectBase + 0xFF && IsMarkerChar(QChar(u - kProtectBase), t)) {
      out += QChar(u - kProtectBase);
      continue;
    }
    bool done = false;
    // Old markers are checked before the current table, so a code found in both reads with its
    // older meaning.
    for (const auto& o : kOldMarks)
      if (u == o[0]) {
        out += QChar(o[1]);
        done = true;
        break;
      }
    if (!done)
      for (const auto& p : t)
        if (p.mark == c) {
          out += p.ch;
          done = true;
          break;
        }
    if (!done) out += c;
  }
  return TrimBlanks(out);
}

// Gives the stored form, fit for a quoted SQL literal. Spaces are trimmed, table characters become
// markers, typed markers are protected, and for MySQL backslashes are escaped. A dialect of -1
// means gDbDialect.
QString SqlEncStr(const QString& text, bool emptyGivesEmpty, int dialect) {
  // A NUL character ends a text for both engines (PostgreSQL refuses it even
  // as a bound value): it is never stored.
  const QString s = TrimBlanks(text.contains(QChar(0)) ? QString(text).remove(QChar(0)) : text);
  // For text that is blank after trimming, emptyGivesEmpty chooses between "" and a single space.
  // SqlQuoteOrNull passes false, so a text of spaces is stored as ' '.
  if (s.isEmpty()) return emptyGivesEmpty ? QString() : QStringLiteral(" ");
  const auto t = EscTable();
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    bool done = false;
    // Table characters are replaced first, so a character that is both in the table and a marker
    // gets its marker, not protection.
    for (const auto& p : t)
      if (p.ch == c) {
        out += p.mark;
        done = true;
        break;
      }
    if (done) continue;
    // A typed character equal to a marker is stored as U+E000 plus its code, which TxtDesdeDb
    // reads back as that same character.
    if (IsMarkerChar(c, t))
      out += QChar(kProtectBase + c.unicode());
    else
      out += c;
  }
  if (dialect == -1) dialect = gDbDialect;
  // Backslashes are doubled before code 164 becomes a backslash and apostrophe. In the other
  // order, that new backslash would be doubled too.
  if (dialect == DbDialectId::MySql) {
    out.replace('\\', QStringLiteral("\\\\"));
    out.replace(QChar(164), QStringLiteral("\\'"));
  }
  return out;
}

// ------------------------------------------------------------------ field values
QVariant FldVal(const Field& f, bool decode) {
  // A null value gives "" for text types and 0 for others. Non-text dates and times become day
  // serials and booleans become 1 or 0. Text is decoded from its stored form only when decode is
  // set.
  const bool text = AdTypeIsText(f.Type);
  if (f.Value.isNull()) return text ? QVariant(QString()) : QVariant(0);
  const QVariant& v = f.Value;
  if (!text) {
    switch (v.typeId()) {
      case QMetaType::Bool: return QVariant(v.toBool() ? 1 : 0);
      // A date becomes its whole day number. A date-time is converted to local time first, with
      // the time of day as the fraction. A bare time becomes a fraction of a day, so 06:00 gives
      // 0.25.
      case QMetaType::QDate: return QVariant(static_cast<double>(zdrenv::DayNumberOf(v.toDate())));
      case QMetaType::QDateTime: return QVariant(zdrenv::SerialOf(v.toDateTime().toLocalTime()));
      case QMetaType::QTime: return QVariant(v.toTime().msecsSinceStartOfDay() / 86400000.0);
      default: break;
    }
    // A Boolean column whose value arrives as some other type is read as an integer and made
    // positive, so -1 reads as 1.
    if (f.Type == AdType::Boolean) return QVariant(std::abs(v.toInt()));
    return v;
  }
  // With decode false, the stored form comes back with its markers.
  return decode ? QVariant(TxtDesdeDb(v.toString())) : v;
}

QVariant FldVal(const RsPtr& rs, const QString& name, bool decode) {
  // A null recordset gives 0, the same as a null non-text field.
  if (!rs) return QVariant(0);
  return FldVal(rs->Fields(name), decode);
}

QVariant FldVal(const RsPtr& rs, int index, bool decode) {
  if (!rs) return QVariant(0);
  return FldVal(rs->Fields(index), decode);
}

QString VarToTxt(const QVariant& v) {
  // Only doubles and floats get the regional decimal separator. Every other type uses QVariant's
  // own text, so an integer 5 gives "5".
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    return StrNumPunto(v.toDouble()).replace('.', SepDecimalActual());
  return v.toString();
}

QString FldStr(const RsPtr& rs, const QString& name) { return VarToTxt(FldVal(rs, name)); }
long FldLng(const RsPtr& rs, const QString& name) {
  const QVariant v = FldVal(rs, name);
  // Text goes through zdrenv::ValNum; other values are rounded to the nearest integer, with halves
  // away from zero, so 2.5 gives 3.
  return v.typeId() == QMetaType::QString ? static_cast<long>(zdrenv::ValNum(v.toString()))
                                          : static_cast<long>(std::llround(v.toDouble()));
}
double FldDbl(const RsPtr& rs, const QString& name) {
  const QVariant v = FldVal(rs, name);
  return v.typeId() == QMetaType::QString ? zdrenv::ValNum(v.toString()) : v.toDouble();
}

double FldNum(const RsPtr& rs, const char* name) { return FldVal(rs, QString::fromLatin1(name)).toDouble(); }
// FldNulo looks at the raw value, before FldVal turns null into 0 or "", and it dereferences rs,
// so rs must be non-null.
bool FldNulo(const RsPtr& rs, const char* name) { return rs->Fields(QString::fromLatin1(name)).IsNull(); }
QString FldTxt(const RsPtr& rs, const char* name) { return FldVal(rs, QString::fromLatin1(name)).toString(); }

short FldMaxLen(const Field& f, short def) {
  // A size outside 1 to 32767 gives def; this covers unknown, zero, and sizes too large for a
  // short.
  return f.DefinedSize >= 1 && f.DefinedSize <= 32767 ? static_cast<short>(f.DefinedSize) : def;
}

// A null value gives "". With onlyPositive, a value that is not a number, zero or negative also
// gives "". factor scales numeric values before formatting.
QString FmtFldVal(const Field& f, const QString& mask, bool onlyPositive, double factor) {
  if (f.Value.isNull()) return QString();
  QVariant v = FldVal(f);
  if (onlyPositive || factor != 1) {
    bool ok = true;
    const double d = v.typeId() == QMetaType::QString ? v.toString().toDouble(&ok) : v.toDouble(&ok);
    if (onlyPositive && (!ok || d <= 0)) return QString();
    // When only factor applies, text that is not a number keeps its value unscaled.
    if (ok && factor != 1) v = QVariant(d * factor);
  }
  if (mask.isEmpty()) {
    if (v.typeId() == QMetaType::Double) return FmtMaskNum(v.toDouble(), QString());
    return v.toString();
  }
  // Under a mask, text that reads as a number uses the number mask. Date and timestamp fields use
  // the date mask, and everything else uses the number mask.
  if (v.typeId() == QMetaType::QString) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? FmtMaskNum(d, mask) : v.toString();
  }
  if (f.Type == AdType::Date || f.Type == AdType::DBTimeStamp) return FmtMaskDate(DateTimeOfSerial(v.toDouble()), mask);
  return FmtMaskNum(v.toDouble(), mask);
}

QString FmtFldNum(const Field& f, const QString& mask) {
  // A null field formats as 0 under the mask, while the other formatters here give "" for null.
  double n = 0;
  if (!f.Value.isNull()) {
    const QVariant v = FldVal(f);
    n = v.typeId() == QMetaType::QString ? zdrenv::ValNum(v.toString()) : zdrenv::ValNum(v.toString());
  }
  return FmtMaskNum(n, mask);
}

QString FmtFldDate(const Field& f, const QString& mask) {
  if (f.Value.isNull()) return QString();
  const double d = FldVal(f).toDouble();
  // A serial of 1000 or less is taken as no date and gives "", the same limit SqlDateTxt uses.
  if (d <= 1000) return QString();
  return FmtMaskDate(DateTimeOfSerial(d), mask);
}

QString FmtFldHHMM(const Field& f) {
  if (f.Value.isNull()) return QString();
  // The value is hours times 100 plus minutes, so 930 is 09:30. Anything outside 0 to 2399 gives
  // "". Minutes above 59 roll into the hour, so 1275 gives 13:15, and the hour wraps at 24.
  const long v = std::lround(FldVal(f).toDouble());
  if (v < 0 || v > 2399) return QString();
  const int minutes = static_cast<int>(v / 100) * 60 + static_cast<int>(v % 100);
  return QString::asprintf("%02d:%02d", (minutes / 60) % 24, minutes % 60);
}

QString FmtFldRut(const Field& f) {
  if (f.Value.isNull()) return QString();
  // The number is floored, printed without decimals, and followed by a hyphen and RutDigito's
  // check digit.
  const double n = std::floor(FldVal(f).toDouble());
  return QString::number(n, 'f', 0) + '-' + RutDigito(n);
}

QString FmtFldSiNo(const Field& f, bool opt, const QString& alt) {
  if (f.Value.isNull()) return QString();
  // The value is narrowed to 16 bits before FlagToSiNo reads it.
  return FlagToSiNo(static_cast<int16_t>(FldVal(f).toInt()), opt, alt);
}
