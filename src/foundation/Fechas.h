#pragma once
// Typed dates and times, Spanish date and month texts, and the month number
// AnoMes (year * 100 + month). Dates are date serials: days since
// 30 Dec 1899 with the time of day as the fraction.

#include <QString>
#include <cstdint>

// Day number of a calendar date where months beyond 12 (or below 1) and days
// beyond the month's end (or below 1) carry into the neighbouring months and
// years: (2023, 13, 1) is 1 Jan 2024, (2023, 2, 30) is 2 Mar 2023, day 0 is
// the last day of the previous month.
long DiaSerial(int year, int month, int day);
// The day number of the first day of a month given as yyyymm.
inline long PrimerDiaAnoMes(long anoMes) {
  return DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1);
}
// Year, month and day of a day number (or of a date serial's whole part).
void SerialYmd(double date, int* year, int* month, int* day);

// Time served from the day inicio up to the day fin, fin not counted (date
// to date): the whole months and the days left over. A month of service
// ends on the day before the start's day in a later month or, where that
// month lacks the day (a start on the 29th to the 31st), on that month's
// last day: 31 January to 15 March is one month (to 28 February) and 14
// days, never a day carried into March. fin before inicio gives 0 and 0.
void TiempoServido(long inicio, long fin, long& meses, long& dias);
// The end to give TiempoServido (and the counts built on it) for time served
// up to and including a day: the day after it. A termination date, or today
// where there is none, is a day served: 13 March 2024 to 12 March 2025 is
// twelve whole months.
inline long FinTiempoServido(long ultimoDiaServido) { return ultimoDiaServido + 1; }

// A typed date in the given order ("dmy", "mdy", "ymd", "my", "ym", "dm").
// 0: empty or unreadable; -1: invalid date; -2: not starting with a positive number.
double ParseFechaTxt(const QString& text, const QString& order = QStringLiteral("dmy"), bool withTime = false);
// A typed time ("8", "8:05", "8:05:07", "1:15 pm") as a fraction of a day; -1 for an empty text.
double ParseHoraTxt(const QString& text);
// The date of year, month and day, or -1 outside 1901-9900, 0-900, 0-900.
double FechaSerialChk(int16_t year, int16_t month, int16_t day);

// "5 Mar 2023" (style 0), "5 de Marzo de 2023" (1), "5 Marzo 2023" (2); "" for a date up to 1000.
QString FmtFechaLarga(double date, int style = 0);
// "Mar 2023" (0), "Marzo de 2023" (1), "Marzo 2023" (2); "???" below 1.
QString FmtAnoMes(long anoMes, int style = 0);
// FmtAnoMes of the date's month; "???" for a date of 0 or less.
QString FmtMesAnoFecha(double date, int style = 0);
// First and last day numbers of the date's month.
void MesIniFin(double date, long& first, long& last);
// Days of the month of a day number or of an AnoMes (190002 and above).
int16_t DiasDelMesAny(long value);
int16_t DiasDelAnoMes(long anoMes);
// AnoMes n months later (earlier when n is negative).
long AnoMesAddMeses(long anoMes, int n);
// Months from b to a, both counted (equal months give 1).
int16_t AnoMesNumMeses(long a, long b);
