#pragma once
// Small helpers shared by the start-up environment, file and log routines:
// date serials, the classic runtime error numbers of system failures, and the
// decoding of text files that may be UTF-8 or Windows-1252.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zdrenv {

// Day 0 of the date serials: 30 December 1899.
inline QDate SerialEpoch() {
  return QDate(1899, 12, 30);
}

inline long DayNumberOf(const QDate& d) {
  return static_cast<long>(SerialEpoch().daysTo(d));
}
inline QDate DateOfDayNumber(long n) {
  return SerialEpoch().addDays(n);
}

// Date and time as a serial: whole days since the epoch plus the time as a fraction.
inline double SerialOf(const QDateTime& t) {
  return static_cast<double>(DayNumberOf(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// A date from year, month and day numbers where months and days out of range
// roll over into the neighbouring months and years; two-digit years are read
// as 2000-2029 (0-29) and 1930-1999 (30-99).
QDate DateSerialRoll(int year, int month, int day);

// Runtime error number of an errno value: 53 file not found (76 path not
// found when the folder is missing), 70 permission denied, 58 file exists,
// 61 disk full, 75 any other path or file access error.
long VbErrOfErrno(int e, bool folderMissing = false);
// Description of the runtime error numbers above.
QString VbErrDescription(long number);
// Sets Err from an errno value and returns the runtime error number.
long SetErrFromErrno(int e, bool folderMissing = false);

// Text of a file, line by line: a line of valid UTF-8 is read as UTF-8, any
// other line as Windows-1252 (files edited by hand may mix both).
QString DecodeText(const QByteArray& bytes);
// One byte per character in Windows-1252 ('?' for characters it lacks).
QByteArray EncodeCp1252(const QString& text);

// Leading number of a text, as the classic Val reads it ("2.5x" gives 2.5; "" and "x" give 0).
double ValNum(const QString& text);

}  // namespace zdrenv
