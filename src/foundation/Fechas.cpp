/*
 * Converts between date serials and calendar dates through QDate, parses typed dates and times,
 * and formats Spanish month texts. DiaSerial and SerialYmd are the two conversions the other
 * routines build on: the AnoMes helpers split yyyymm into year and month, let DiaSerial carry
 * months that overflow, and read the result back with SerialYmd. Typed texts are read field by
 * field with LeadVal and LeadNum, the latter raising a shared flag for values outside 16 bits so
 * the parsers can return -1.
 */
#include "Fechas.h"

#include <QDate>
#include <QStringList>
#include <cmath>

#include "KovEnv.h"

namespace {
const QDate kEpoch(1899, 12, 30);

// Leading number of a text: blanks skipped, an optional sign, digits and one
// decimal point; reading stops at any other character. *overflow is set when
// the value, rounded half to even, does not fit 16 bits.
double LeadVal(const QString& s) {
  QString num;
  bool seenDigit = false, seenPoint = false;
  // Blanks anywhere are skipped, so " 1 2" reads as 12; a sign counts only before anything else.
  for (QChar c : s) {
    if (c == ' ') continue;
    if ((c == '-' || c == '+') && num.isEmpty()) {
      num += c;
      continue;
    }
    // Only ASCII digits are taken; any other digit ends the number.
    if (c.isDigit() && c.unicode() < 128) {
      num += c;
      seenDigit = true;
      continue;
    }
    if (c == '.' && !seenPoint) {
      num += c;
      seenPoint = true;
      continue;
    }
    break;
  }
  // With no digit the value is 0, so "-" or "." read as 0.
  return seenDigit ? num.toDouble() : 0;
}

int LeadNum(const QString& s, bool* overflow) {
  // 2.5 gives 2 and 3.5 gives 4.
  const double v = std::nearbyint(LeadVal(s));  // default rounding: halves to even
  // The flag is only ever set, never cleared, so one flag collects the overflow of several fields.
  if (v < -32768 || v > 32767) {
    *overflow = true;
    return 0;
  }
  return static_cast<int>(v);
}

int TwoDigitYear(int y) {
  // 0 to 49 map to 2000 to 2049, 50 to 99 to 1950 to 1999: 49 gives 2049 and 50 gives 1950; larger
  // years stay.
  if (y < 50) return 2000 + y;
  if (y < 100) return 1900 + y;
  return y;
}

// NomMeses is indexed from 1; a month outside 1 to 12 gives an empty name.
QString MonthName(int m) { return m >= 1 && m <= 12 ? KovEnv.NomMeses[m] : QString(); }
}  // namespace

long DiaSerial(int year, int month, int day) {
  // Months outside 1 to 12 move whole years: month 13 of 2023 gives 2024 month 1, month 0 gives
  // 2022 month 12, and floor keeps negative months on the earlier year.
  long y = year + static_cast<long>(std::floor((month - 1) / 12.0));
  int m = ((month - 1) % 12 + 12) % 12 + 1;
  QDate first(static_cast<int>(y), m, 1);
  // The day is added as an offset from the month's first, so days past the month's end carry
  // forward.
  return static_cast<long>(kEpoch.daysTo(first)) + day - 1;
}

void SerialYmd(double date, int* year, int* month, int* day) {
  // floor drops the time fraction and moves a negative serial to the earlier day: -0.5 gives 29
  // Dec 1899.
  const QDate d = kEpoch.addDays(static_cast<qint64>(std::floor(date)));
  *year = d.year();
  *month = d.month();
  *day = d.day();
}

namespace {
// The day after the k-th month of service from inicio: the start's day k
// months on or, where that month lacks it, the first of the next month.
long FinMesServicio(const QDate& inicio, long k) {
  const QDate mes = QDate(inicio.year(), inicio.month(), 1).addMonths(static_cast<int>(k));
  // A start on 31 Jan 2023 with k = 1 lands in February, which lacks day 31, so the result is 1
  // March.
  if (inicio.day() > mes.daysInMonth()) return static_cast<long>(kEpoch.daysTo(mes.addMonths(1)));
  return static_cast<long>(kEpoch.daysTo(QDate(mes.year(), mes.month(), inicio.day())));
}
}  // namespace

void TiempoServido(long inicio, long fin, long& meses, long& dias) {
  meses = 0;
  dias = 0;
  if (fin <= inicio) return;
  const QDate s = kEpoch.addDays(inicio), e = kEpoch.addDays(fin);
  // First guess: the calendar month difference; when its anchor lies past fin, one month fewer is
  // taken.
  meses = (e.year() * 12L + e.month()) - (s.year() * 12L + s.month());
  long ancla = FinMesServicio(s, meses);
  // 31 Jan to 15 Mar 2023: the guess of 2 gives anchor 31 Mar, past fin, so one month with anchor
  // 1 Mar and 14 days.
  if (ancla > fin) ancla = FinMesServicio(s, --meses);
  dias = fin - ancla;
}

double FechaSerialChk(int16_t year, int16_t month, int16_t day) {
  // Month 13 or day 40 still pass and carry through DiaSerial; these bounds only refuse extreme
  // values.
  if (year < 1901 || year > 9900 || month < 0 || month > 900 || day < 0 || day > 900) return -1;
  return static_cast<double>(DiaSerial(year, month, day));
}

double ParseHoraTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return -1;
  bool ovf = false;
  int h = 0, m = 0, s = 0;
  // Without ':' the whole text is the hour; with one, hours and minutes; with two, only the two
  // characters after the second ':' are seconds, so "8:05:07 pm" reads 7 seconds.
  const int c1 = text.indexOf(':');
  if (c1 < 0) {
    h = LeadNum(text, &ovf);
  } else {
    h = LeadNum(text.left(c1), &ovf);
    const int c2 = text.indexOf(':', c1 + 1);
    if (c2 >= 0) {
      m = LeadNum(text.mid(c1 + 1, c2 - c1 - 1), &ovf);
      s = LeadNum(text.mid(c2 + 1, 2), &ovf);
    } else {
      m = LeadNum(text.mid(c1 + 1), &ovf);
    }
  }
  if (ovf) return -1;
  const int from = c1 < 0 ? 0 : c1 + 1;
  // PM is searched after the first ':' (the whole text when there is none) and adds 12 to hours
  // below 12: "1:15 pm" gives 13:15.
  if (text.indexOf(QLatin1String("PM"), from, Qt::CaseInsensitive) >= 0 && h < 12) h += 12;
  // 8:05:07 gives 29107 / 86400 of a day.
  return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

double ParseFechaTxt(const QString& text, const QString& orderIn, bool withTime) {
  if (text.trimmed().isEmpty()) return 0;
  bool ovf = false;
  // A text whose leading number is 0 or negative, as "0" or "-5/1/2020", is refused with -2.
  if (LeadVal(text) <= 0) return -2;
  const QString t = text.trimmed();
  QString datePart = t, timePart;
  // The first blank splits date from time: "5/3/2023 8:30" gives "5/3/2023" and "8:30".
  const int blank = t.indexOf(' ');
  if (blank >= 0) {
    datePart = t.left(blank).trimmed();
    timePart = t.mid(blank + 1).trimmed();
  }
  const QString order = orderIn.toLower();
  QString sep;
  if (datePart.contains('/')) sep = QStringLiteral("/");
  else if (datePart.contains('-')) sep = QStringLiteral("-");
  const QDate today = QDate::currentDate();
  if (sep.isEmpty()) {
    const int n = datePart.size();
    // Without separators the digit count picks the split: "05032023" becomes "05/03/2023", "0503"
    // becomes "05/03", and one or two digits take this month and year.
    if (order.size() == 3) {
      if (n == 1 || n == 2)
        datePart += '/' + QString::number(today.month()) + '/' + QString::number(today.year());
      else if (n == 4)
        datePart = datePart.left(2) + '/' + datePart.right(2);
      else if (n == 6 || n == 8)
        datePart = datePart.left(2) + '/' + datePart.mid(2, 2) + '/' + datePart.mid(4);
      else
        return 0;
    } else if (order.size() == 2) {
      // For two-part orders "0323" becomes "03/23" and "323" becomes "3/23".
      if (n == 4 || n == 6)
        datePart = datePart.left(2) + '/' + datePart.mid(2);
      else if (n == 3 || n == 5)
        datePart = datePart.left(1) + '/' + datePart.mid(1);
      else
        return 0;
    }
    sep = QStringLiteral("/");
  }
  if (order.size() != 2 && order.size() != 3) return 0;
  const QStringList parts = datePart.split(sep);
  int a = LeadNum(parts.value(0), &ovf);
  int b = 0, c = 0;
  if (parts.size() >= 3) {
    b = LeadNum(parts[1], &ovf);
    c = LeadNum(parts[2], &ovf);
  } else {
    b = LeadNum(parts.value(1), &ovf);
  }
  if (ovf) return -1;
  int y = 0, m = 0, d = 0;
  if (order == QLatin1String("dmy") || order == QLatin1String("mdy")) {
    // A missing year takes this year and two-digit years go through TwoDigitYear, so "5/3/23" is
    // 2023; in dmy a month of 0 takes this month.
    y = c == 0 ? today.year() : TwoDigitYear(c);
    const int mm = order == QLatin1String("dmy") ? b : a;
    d = order == QLatin1String("dmy") ? a : b;
    m = (order == QLatin1String("dmy") && mm == 0) ? today.month() : mm;
  } else if (order == QLatin1String("ymd")) {
    y = a;
    m = b;
    d = c;
  } else if (order == QLatin1String("my")) {
    y = TwoDigitYear(b);
    m = a;
    d = 1;
  } else if (order == QLatin1String("ym")) {
    y = TwoDigitYear(a);
    m = b;
    d = 1;
  } else if (order == QLatin1String("dm")) {
    y = today.year();
    m = b;
    d = a;
  } else {
    return 0;
  }
  if (y < -32768 || y > 32767) return -1;
  // A typed date names a real day: 31/02 or month 13 is refused, never carried
  // into the next month as DiaSerial would.
  if (m < 1 || m > 12 || d < 1 || d > QDate(y, m, 1).daysInMonth()) return -1;
  // Years outside 1901 to 9900 come back as -1 from FechaSerialChk.
  double date = FechaSerialChk(static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d));
  if (withTime && date > 0 && !timePart.isEmpty()) {
    const double tm = ParseHoraTxt(timePart);
    // A time of midnight or an unreadable time leaves the date whole.
    if (tm > 0) date += tm;
  }
  return date;
}

QString FmtFechaLarga(double date, int style) {
  if (date <= 1000) return QString();
  int y, m, d;
  SerialYmd(date, &y, &m, &d);
  const QString name = MonthName(m);
  // Style 0 takes the month name's first three letters; any style other than 0 and 2 gives the
  // "de" form.
  if (style == 0) return QStringLiteral("%1 %2 %3").arg(d).arg(name.left(3)).arg(y);
  if (style == 2) return QStringLiteral("%1 %2 %3").arg(d).arg(name).arg(y);
  return QStringLiteral("%1 de %2 de %3").arg(d).arg(name).arg(y);
}

QString FmtAnoMes(long anoMes, int style) {
  if (anoMes < 1) return QStringLiteral("???");
  // 202303 gives month 3 and year 2023.
  const int m = static_cast<int>(anoMes % 100);
  const long y = anoMes / 100;
  const QString name = MonthName(m);
  if (style == 0) return name.left(3) + ' ' + QString::number(y);
  if (style == 2) return name + ' ' + QString::number(y);
  return name + QStringLiteral(" de ") + QString::number(y);
}

QString FmtMesAnoFecha(double date, int style) {
  if (date <= 0) return QStringLiteral("???");
  int y, m, d;
  SerialYmd(date, &y, &m, &d);
  return FmtAnoMes(y * 100L + m, style);
}

void MesIniFin(double date, long& first, long& last) {
  int y, m, d;
  SerialYmd(date, &y, &m, &d);
  first = DiaSerial(y, m, 1);
  // Day 1 of the next month minus one is the last day; month 13 carries into January through
  // DiaSerial.
  last = DiaSerial(y, m + 1, 1) - 1;
}

int16_t DiasDelAnoMes(long anoMes) {
  int y, m, d;
  // The last day of the month is day 1 of the next month minus one, and its day is the month's
  // length: 202402 gives 29.
  SerialYmd(static_cast<double>(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100) + 1, 1) - 1),
            &y, &m, &d);
  return static_cast<int16_t>(d);
}

int16_t DiasDelMesAny(long value) {
  // Values from 190002 up are read as AnoMes, so day numbers that large would be taken as months.
  if (value >= 190002) return DiasDelAnoMes(value);
  int y, m, d;
  SerialYmd(static_cast<double>(value), &y, &m, &d);
  SerialYmd(static_cast<double>(DiaSerial(y, m + 1, 1) - 1), &y, &m, &d);
  return static_cast<int16_t>(d);
}

long AnoMesAddMeses(long anoMes, int n) {
  int y, m, d;
  // n is added to the month and DiaSerial carries it: 202311 plus 3 gives 202402.
  SerialYmd(static_cast<double>(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100) + n, 1)), &y,
            &m, &d);
  return y * 100L + m;
}

int16_t AnoMesNumMeses(long a, long b) {
  // Both become months since year 0: 202402 and 202311 give 24290 - 24287 + 1 = 4.
  return static_cast<int16_t>((a / 100) * 12 + a % 100 - (b / 100) * 12 - b % 100 + 1);
}
