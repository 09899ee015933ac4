#pragma once
// Regional settings of the run, the check that they are consistent, the
// program's command-line switches, the random seed and the version date.
//
// The regional settings are those of the running locale (LC_NUMERIC for
// numbers, LC_MONETARY for amounts). A run without regional settings (the
// C/POSIX locale) uses the Chilean convention: decimal comma, thousands point,
// Spanish month names.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// Decimal and thousands signs of numbers and of currency amounts; an empty
// text means the setting is absent.
struct RegionalSeps {
  QString Decimal;
  QString Thousand;
  QString MonDecimal;
  QString MonThousand;
};

// The signs in force (see above).
RegionalSeps RegionalSettings();
// Replaces the signs read from the locale (tests); nullopt goes back to the locale.
void SetRegionalSettingsOverride(const std::optional<RegionalSeps>& seps);

// The locale of dates and month names: the system's, or Spanish (Chile) when
// the system has none.
QLocale RunningLocale();
// Abbreviated month name (1-12) of the running locale as dates show it: the
// first three letters of the Spanish name for Spanish ("ene", "sep", "dic"),
// the locale's short name without a final point for other languages.
QString MonthAbbrev(int month);
// A day number (days since 30 Dec 1899) as "d mmm yyyy", such as "15 mar 2021".
QString FmtDiaMesAno(long dayNumber);
// A number with two decimals and thousands groups, with the signs given ("#,##0.00").
QString FmtNumSeps(double value, const QString& decimal, const QString& thousand);

// True when the decimal signs of numbers and amounts agree, the thousands
// signs agree and decimal and thousands signs differ. Otherwise logs what
// numbers look like, shows the warning when asked, and returns false.
bool ChkSepRegional(bool showMsg);

// The program's command line (without the program path) as GetCmdLineArg reads
// it. ZdrMain sets it; until then the application's arguments are used.
void SetCmdLineArgs(const QStringList& args);
QString CmdLineText();
// Value of the switch "/name" or "/name=value" of the command line (names
// without regard to case). A bare switch gives bareValue (def when that is
// empty); a missing switch gives def.
QString GetCmdLineArg(const QString& name, const QString& def = QString(),
                      const QString& bareValue = QString());
// The same rules over a given command line.
QString GetCmdLineArgIn(const QString& cmdLine, const QString& name, const QString& def,
                        const QString& bareValue);

// Seeds the program's random generator once per run.
void RandomizeOnce();
bool IsRandomized();
// Next pseudo-random number in [0, 1).
double Rnd();

// Version text and version date ("d mmm yyyy", empty when there is no date);
// returns the version date as a day number (0 when none).
long GetVersionFecha(QString& versionText, QString& dateText);
