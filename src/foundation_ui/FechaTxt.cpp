/*
 * Converts between calendar dates, day numbers and date texts, and keeps date text boxes in step
 * with the day number held in their DataField. Formatting goes through FmtDatePattern, and typed
 * text goes through TxtToDateNum, which accepts digits or month names. The box routines prefer a
 * DataField number over the text when both exist. Every "today" here goes through HoyDayNum, so a
 * test value set with SetHoyDayNumPrueba replaces the clock, except the current year TxtToDateNum
 * uses for "day month" texts.
 */
#include "FechaTxt.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "Controls.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "Regional.h"
#include "TxtCtl.h"

namespace {
const QDate kDayZero(1899, 12, 30);

const char* const kMesesEs[13] = {"",      "Enero",   "Febrero", "Marzo",      "Abril",
                                  "Mayo",  "Junio",   "Julio",   "Agosto",     "Septiembre",
                                  "Octubre", "Noviembre", "Diciembre"};

QString NomMes(int m) {
  // Out-of-range months give an empty name; a regional name wins over the built-in Spanish one.
  if (m < 1 || m > 12) return {};
  const QString& n = KovEnv.NomMeses[m];
  return n.isEmpty() ? QString::fromLatin1(kMesesEs[m]) : n;
}

// Month number of a month name or its first three letters (any case), 0 when none.
int MesDeNombre(const QString& word) {
  const QString w = word.trimmed().toLower();
  // Fewer than three letters never match, so "ma" matches neither March nor May.
  if (w.size() < 3) return 0;
  for (int m = 1; m <= 12; ++m) {
    const QString n = NomMes(m).toLower();
    if (w == n || w == n.left(3) || w == MonthAbbrev(m).toLower()) return m;
  }
  // "Set" is the other usual short name of September.
  if (w == QLatin1String("set") || w == QLatin1String("setiembre")) return 9;
  return 0;
}

// A date from year, month and day where the month and the day may run over
// into the neighbouring months and years (month 0 is December of the year before).
QDate DateSerial(int y, int m, int d) {
  int mi = y * 12 + (m - 1);
  int yy = mi >= 0 ? mi / 12 : -((-mi + 11) / 12);
  int mm = mi - yy * 12 + 1;
  return QDate(yy, mm, 1).addDays(d - 1);
}

// Years below 100 or above 9999 are refused even where QDate would accept them.
bool ValidYmd(int y, int m, int d) { return QDate::isValid(y, m, d) && y >= 100 && y <= 9999; }
}  // namespace

QDate DayNumToDate(long dayNum) { return kDayZero.addDays(dayNum); }
long DateToDayNum(const QDate& d) { return d.isValid() ? static_cast<long>(kDayZero.daysTo(d)) : 0; }
namespace {
long gHoyPrueba = 0;
}  // namespace

// Any positive test day overrides the clock; 0 or a negative value falls back to the current date.
long HoyDayNum() { return gHoyPrueba > 0 ? gHoyPrueba : DateToDayNum(QDate::currentDate()); }

void SetHoyDayNumPrueba(long dayNum) { gHoyPrueba = dayNum; }

QString FmtDatePattern(double dateNum, const QString& format) {
  // The fractional part of the date number is dropped, so only the day counts.
  const QDate d = DayNumToDate(static_cast<long>(std::floor(dateNum)));
  QString out;
  const int n = format.size();
  for (int i = 0; i < n;) {
    const QChar c = format[i];
    // A backslash copies the next character as it is; a trailing lone backslash is copied itself.
    if (c == '\\' && i + 1 < n) {
      out += format[i + 1];
      i += 2;
      continue;
    }
    const QChar lc = c.toLower();
    if (lc == 'd' || lc == 'm' || lc == 'y') {
      // Letters are grouped into runs without regard to case, so "DD", "dd" and "Dd" all print a
      // two-digit day.
      int run = 1;
      while (i + run < n && format[i + run].toLower() == lc) ++run;
      if (lc == 'd') {
        out += run >= 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
      } else if (lc == 'm') {
        if (run >= 4) out += NomMes(d.month());
        else if (run == 3) out += MonthAbbrev(d.month());
        else if (run == 2) out += QString::asprintf("%02d", d.month());
        else out += QString::number(d.month());
      } else {
        // Three or more y's print four digits ("yyy" too); one or two print the last two, e.g.
        // 2024 gives "24".
        out += run >= 3 ? QString::asprintf("%04d", d.year()) : QString::asprintf("%02d", d.year() % 100);
      }
      i += run;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

QString FmtDateOrEmpty(double dateNum, const QString& format) {
  if (dateNum <= 0) return {};
  return FmtDatePattern(dateNum, format);
}

long TxtToDateNum(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  // Blanks, "/", "-", "." and "," all separate, and runs of them count as one, so "5 / 3 / 24" has
  // three parts.
  static const QRegularExpression sep(QStringLiteral("[\\s/\\-.,]+"));
  QStringList parts = t.split(sep, Qt::SkipEmptyParts);
  // A month name may carry its own dot ("mar."): the split above has already dropped it.
  int y = 0, m = 0, d = 0;
  auto num = [](const QString& s, bool* ok) { return s.toInt(ok); };
  bool ok1 = false, ok2 = false, ok3 = false;
  if (parts.size() == 3) {
    d = num(parts[0], &ok1);
    m = num(parts[1], &ok2);
    if (!ok2) {
      m = MesDeNombre(parts[1]);
      ok2 = m > 0;
    }
    y = num(parts[2], &ok3);
    if (!(ok1 && ok2 && ok3)) return 0;
  } else if (parts.size() == 2) {
    m = MesDeNombre(parts[0]);
    y = num(parts[1], &ok2);
    if (m > 0 && ok2) {
      d = 1;
    } else if (int mm = num(parts[0], &ok1), yy = num(parts[1], &ok2); ok1 && ok2 && yy > 31) {
      // Month and year: day 1.
      m = mm;
      y = yy;
      d = 1;
    } else {
      // Day and month of the current year.
      d = num(parts[0], &ok1);
      m = num(parts[1], &ok2);
      if (!ok2) m = MesDeNombre(parts[1]), ok2 = m > 0;
      if (!(ok1 && ok2)) return 0;
      y = QDate::currentDate().year();
    }
  } else {
    return 0;
  }
  // Two-digit years pivot at 30: "24" becomes 2024 and "45" becomes 1945.
  if (y >= 0 && y < 30) y += 2000;
  else if (y >= 30 && y < 100) y += 1900;
  // Impossible dates such as 31/2/2024 give 0 rather than rolling into March.
  if (!ValidYmd(y, m, d)) return 0;
  return DateToDayNum(QDate(y, m, d));
}

short AgeInYears(long birthDayNum, double refDayNum) {
  // Day numbers up to 1000 (before late 1902) are taken as no birth date.
  if (birthDayNum <= 1000) return 0;
  const long ref = refDayNum > 0 ? static_cast<long>(std::floor(refDayNum)) : HoyDayNum();
  const QDate r = DayNumToDate(ref), b = DayNumToDate(birthDayNum);
  int age = r.year() - b.year() - 1;
  // A birthday is counted on its own day. For a birth on 15 Jun 1990, 14 Jun 2020 gives 29 (614 <
  // 615) and 15 Jun 2020 gives 30. A 29 Feb birth is counted from 1 Mar in common years.
  if (r.month() * 100 + r.day() >= b.month() * 100 + b.day()) ++age;
  return static_cast<short>(age);
}

double AnosServicioFrac(long startDayNum, short& months, long endDayNum) {
  if (startDayNum <= 1000) return 0;
  const long end = endDayNum > 0 ? endDayNum : HoyDayNum();
  // A start after the end, or at or before day 1000, returns 0 without touching months.
  if (startDayNum > end) return 0;
  long meses = 0, dias = 0;
  TiempoServido(startDayNum, end, meses, dias);
  months = static_cast<short>(meses);
  // Leftover days count in thirtieths of a month: 30 months and 15 days give (0.5 + 30) / 12 ≈
  // 2.54 years.
  return (dias / 30.0 + meses) / 12.0;
}

// ---------------------------------------------------------------- date boxes
namespace {
long DataFieldNum(const TextBox* box) { return box->DataField().trimmed().toLong(); }
bool Editable(const TextBox* box) { return !box->Locked() && box->Enabled(); }
}  // namespace

long DateTxtGotFocus(TextBox* box) {
  const bool changed = box->DataChanged();
  // A DataField number wins over whatever the text shows; only an empty DataField makes the text
  // be parsed.
  const long date = !box->DataField().trimmed().isEmpty() ? DataFieldNum(box) : TxtToDateNum(box->Text());
  // Locked or disabled boxes keep their shown text.
  if (!Editable(box)) return date;
  box->SetText(date <= 0 ? QString() : FmtDatePattern(date, QStringLiteral("dd\\/mm\\/yyyy")));
  box->SetDataChanged(changed);
  return date;
}

long DateTxtLostFocus(TextBox* box, bool monthBox) {
  const bool changed = box->DataChanged();
  // A locked or disabled box is left as it is and answers the number it already holds.
  if (!Editable(box)) return DataFieldNum(box);
  long result = 0;
  if (box->Text().trimmed().isEmpty()) {
    // Emptying the text removes the stored date, and 0 is returned.
    box->SetDataField(QString());
  } else {
    result = static_cast<long>(ParseFechaTxt(box->Text(), QStringLiteral("dmy"), false));
    // A result of 0 or less blanks both the text and the DataField through the Set routines.
    if (monthBox) SetMonthTxt(box, result, QStringLiteral("mmm yyyy"));
    else SetDateTxt(box, result, QStringLiteral("dd mmm yyyy"));
  }
  box->SetDataChanged(changed);
  return result;
}

void SetDateTxt(TextBox* box, double dateNum, const QString& format) {
  if (dateNum > 0) {
    box->SetDataField(QString::number(static_cast<long>(std::floor(dateNum))));
    box->SetText(FmtDatePattern(dateNum, format));
  } else {
    box->SetDataField(QString());
    box->SetText(QString());
  }
  // The length limit is set only while none is set: "dd mmm yyyy" gives 12.
  if (Editable(box) && box->MaxLength() == 0) box->SetMaxLength(format.size() + 1);
}

void SetMonthTxt(TextBox* box, double dateNum, const QString& format) {
  if (dateNum > 0) {
    const QDate d = DayNumToDate(static_cast<long>(std::floor(dateNum)));
    // A month box always stores day 1 of the month, whatever day was passed.
    const long first = DateToDayNum(QDate(d.year(), d.month(), 1));
    box->SetDataField(QString::number(first));
    box->SetText(FmtDatePattern(first, format));
  } else {
    box->SetDataField(QString());
    box->SetText(QString());
  }
}

long GetDateTxt(TextBox* box, bool mark) {
  if (box->Text().trimmed().isEmpty()) {
    // An empty box returns 0 even when its DataField still holds a number.
    SetCtlMarkColor(box, mark);
    return 0;
  }
  if (!box->DataField().isEmpty()) return DataFieldNum(box);
  return TxtToDateNum(box->Text());
}
