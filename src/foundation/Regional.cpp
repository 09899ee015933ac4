/*
 * Works out the number and currency signs, the date locale and the command-line switches of the
 * run, and holds the program's random generator. RegionalSettings tries four sources in order: a
 * test override, the fixed Chilean signs when the system locale is C, the C library's locale from
 * the environment, and finally Qt's data for the system locale. ChkSepRegional reads those signs
 * back through RegReadStr and compares them. Switch reading goes through CmdLineText, which
 * prefers a list set by SetCmdLineArgs over the application's arguments. The generator starts from
 * a fixed seed, so Rnd repeats the same sequence until RandomizeOnce reseeds it.
 */
#include "Regional.h"

#include <langinfo.h>
#include <locale.h>

#include <QCoreApplication>
#include <QDateTime>
#include <clocale>
#include <cmath>
#include <random>

#include "EnvUtil.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "RegFiles.h"

namespace {
// Set only through SetRegionalSettingsOverride. While it holds a value, it wins over every locale
// source.
std::optional<RegionalSeps> gSepsOverride;
std::optional<QStringList> gCmdArgs;
bool gRandomized = false;
std::mt19937& Rng() {
  static std::mt19937 rng(12345u);
  return rng;
}

bool SystemHasNoLocale() {
  return QLocale::system().language() == QLocale::C;
}

QString LangInfoText(const char* s) {
  // A null pointer from nl_langinfo_l is read as empty text.
  const QByteArray b(s ? s : "");
  return zdrenv::DecodeText(b);
}

// The signs of the C library's locale of the environment, when it is installed.
std::optional<RegionalSeps> SepsFromCLocale() {
  // The empty locale name takes the numeric and monetary categories from the environment. When
  // that locale cannot be made, the result is nullopt and the caller falls back to Qt.
  locale_t loc = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(nullptr));
  if (!loc) return std::nullopt;
  RegionalSeps s;
  s.Decimal = LangInfoText(nl_langinfo_l(RADIXCHAR, loc));
  s.Thousand = LangInfoText(nl_langinfo_l(THOUSEP, loc));
  s.MonDecimal = LangInfoText(nl_langinfo_l(MON_DECIMAL_POINT, loc));
  s.MonThousand = LangInfoText(nl_langinfo_l(MON_THOUSANDS_SEP, loc));
  // The locale is freed only after all four texts are copied, because the pointers nl_langinfo_l
  // returns belong to it.
  freelocale(loc);
  // The C library's own "C" locale has no settings of its own.
  if (s.Decimal == QLatin1String(".") && s.Thousand.isEmpty() && s.MonDecimal.isEmpty()) return std::nullopt;
  return s;
}

const char* const kSpanishAbbrev[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
}  // namespace

RegionalSeps RegionalSettings() {
  if (gSepsOverride) return *gSepsOverride;
  // The order is Decimal, Thousand, MonDecimal, MonThousand: a comma for decimals and a point for
  // thousands, for both numbers and amounts.
  if (SystemHasNoLocale()) return {",", ".", ",", "."};
  if (auto s = SepsFromCLocale()) return *s;
  // A locale the C library lacks: Qt's own data for it, the same signs for amounts.
  const QLocale loc = QLocale::system();
  RegionalSeps s;
  s.Decimal = loc.decimalPoint();
  s.Thousand = loc.groupSeparator();
  // Qt gives only one pair of signs, so amounts reuse the number signs.
  s.MonDecimal = s.Decimal;
  s.MonThousand = s.Thousand;
  return s;
}

void SetRegionalSettingsOverride(const std::optional<RegionalSeps>& seps) {
  gSepsOverride = seps;
}

QLocale RunningLocale() {
  if (SystemHasNoLocale()) return QLocale(QLocale::Spanish, QLocale::Chile);
  return QLocale::system();
}

QString MonthAbbrev(int month) {
  if (month < 1 || month > 12) return QString();
  const QLocale loc = RunningLocale();
  // Spanish takes the fixed table instead of Qt's names, so the result is always three letters
  // with no point.
  if (loc.language() == QLocale::Spanish) return QString::fromLatin1(kSpanishAbbrev[month - 1]);
  QString m = loc.monthName(month, QLocale::ShortFormat);
  if (m.endsWith('.')) m.chop(1);
  return m;
}

QString FmtDiaMesAno(long dayNumber) {
  const QDate d = zdrenv::DateOfDayNumber(dayNumber);
  // Day and year are not padded: the day number of 15 March 2021 gives "15 mar 2021".
  return QString::number(d.day()) + ' ' + MonthAbbrev(d.month()) + ' ' + QString::number(d.year());
}

QString FmtNumSeps(double value, const QString& decimal, const QString& thousand) {
  const bool neg = value < 0;
  // Always two decimals, rounded by QString::number. The sign is kept apart so that grouping sees
  // only digits.
  const QString plain = QString::number(std::fabs(value), 'f', 2);
  const int dot = plain.indexOf('.');
  QString whole = plain.left(dot);
  const QString frac = plain.mid(dot + 1);
  QString grouped;
  for (int i = 0; i < whole.size(); ++i) {
    // A separator goes before each digit that has a multiple of three digits to its right:
    // "1234567" becomes "1.234.567" with a point.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += thousand;
    grouped += whole[i];
  }
  return (neg ? QStringLiteral("-") : QString()) + grouped +
         (decimal.isEmpty() ? QStringLiteral(".") : decimal) + frac;
}

bool ChkSepRegional(bool showMsg) {
  // Defaults by the language of the month names: English ones use the point.
  const bool english = MonthAbbrev(1).toLower() == QLatin1String("jan");
  const QString defDec = english ? QStringLiteral(".") : QStringLiteral(",");
  const QString defMil = english ? QStringLiteral(",") : QStringLiteral(".");
  const QString key = QStringLiteral("Control Panel\\International");
  const QString d = RegReadStr(HKEY_CURRENT_USER, key, QStringLiteral("sDecimal"), defDec);
  const QString md = RegReadStr(HKEY_CURRENT_USER, key, QStringLiteral("sMonDecimalSep"), defDec);
  const QString t = RegReadStr(HKEY_CURRENT_USER, key, QStringLiteral("sThousand"), defMil);
  const QString mt = RegReadStr(HKEY_CURRENT_USER, key, QStringLiteral("sMonThousandSep"), defMil);

  // Only the first failing rule is reported, each with its own sample so the log tells them apart:
  // decimal signs differ (12345.64), thousands signs differ (23456.74), or the decimal sign equals
  // the thousands sign (34567.84). Each rule skips signs that are empty.
  double sample = 0;
  if (!d.isEmpty() && !md.isEmpty() && d != md)
    sample = 12345.64;
  else if (!t.isEmpty() && !mt.isEmpty() && t != mt)
    sample = 23456.74;
  else if (!d.isEmpty() && !t.isEmpty() && d == t)
    sample = 34567.84;
  else
    return true;

  const QString msg = QStringLiteral(
      "¡ ATENCIÓN !\n"
      "Los signos de decimales o separadores de miles no son consistentes en Números y Monedas.\n"
      "Revise en Configuración Regional en el Panel de Control.");
  // Numbers with the number signs, the amount with the currency signs, so the
  // entry shows how both look on this machine.
  const QString num = FmtNumSeps(sample, d.isEmpty() ? defDec : d, t);
  const QString mon = '$' + FmtNumSeps(12345.64, md.isEmpty() ? defDec : md, mt);
  WriteLogMes(msg + QStringLiteral(" Num=") + num + QStringLiteral(" Mon=") + mon);
  if (showMsg) MsgAviso(msg, MsgStyle::Critical);
  return false;
}

void SetCmdLineArgs(const QStringList& args) {
  gCmdArgs = args;
}

QString CmdLineText() {
  if (gCmdArgs) return gCmdArgs->join(' ').trimmed();
  // mid(1) drops the program path from Qt's argument list.
  if (QCoreApplication::instance()) return QCoreApplication::arguments().mid(1).join(' ').trimmed();
  return QString();
}

QString GetCmdLineArgIn(const QString& cmdLine, const QString& name, const QString& def,
                        const QString& bareValue) {
  const QString c = cmdLine.trimmed();
  const QString key = '/' + name.trimmed();
  // The "=" form is searched for first, anywhere in the text and without regard to case. Its value
  // runs to the next " /" or to the end, and is trimmed: in "/a=x y /b" the value of a is "x y".
  int p = c.indexOf(key + '=', 0, Qt::CaseInsensitive);
  if (p >= 0) {
    const int start = p + key.size() + 1;
    const int end = c.indexOf(QStringLiteral(" /"), start);
    return c.mid(start, end < 0 ? -1 : end - start).trimmed();
  }
  p = c.indexOf(key, 0, Qt::CaseInsensitive);
  if (p >= 0) {
    const int after = p + key.size();
    // The switch counts as bare only when followed by the end or a blank. For the name Dbg,
    // "/Dbgx" gives empty text rather than def.
    if (after >= c.size() || c[after] == ' ') return bareValue.isEmpty() ? def : bareValue;
    return QString();
  }
  return def;
}

QString GetCmdLineArg(const QString& name, const QString& def, const QString& bareValue) {
  return GetCmdLineArgIn(CmdLineText(), name, def, bareValue);
}

void RandomizeOnce() {
  if (gRandomized) return;
  const double serial = zdrenv::SerialOf(QDateTime::currentDateTime());
  double whole = 0;
  // Keeps the fractional part of serial*10000 and multiplies it by 1000000, which gives a seed
  // from 0 to 999999.
  const double seed = std::modf(serial * 10000.0, &whole) * 1000000.0;
  Rng().seed(static_cast<std::uint32_t>(seed));
  // The flag makes later calls do nothing, so the sequence is not restarted later in the same run.
  gRandomized = true;
}

bool IsRandomized() {
  return gRandomized;
}

double Rnd() {
  return std::generate_canonical<double, 53>(Rng());
}

long GetVersionFecha(QString& versionText, QString& dateText) {
  versionText = KovEnv.Version;
  // Day numbers of 1000 or less count as no date and give empty text. The number itself is
  // returned either way.
  dateText = KovEnv.VersionFecha > 1000 ? FmtDiaMesAno(KovEnv.VersionFecha) : QString();
  return KovEnv.VersionFecha;
}
