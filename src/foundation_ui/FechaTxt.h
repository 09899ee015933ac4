#pragma once
// Date text boxes, age and years of service.
//
// A date box is a TextBox whose DataField holds the date as a day number
// (decimal digits, empty when the box holds no date). While it has the focus
// it shows dd/mm/yyyy for typing; on leaving, the text is read in day-month-
// year order and shown as "dd mmm yyyy" (or "mmm yyyy" in a month box). The
// routines that rewrite a box keep its DataChanged flag as it was.
//
// Day numbers count days from 30 Dec 1899 (1 Jan 1900 is day 2); 0 is "no date".

#include <QDate>
#include <QString>

class TextBox;

// Day number <-> calendar date.
QDate DayNumToDate(long dayNum);
long DateToDayNum(const QDate& d);
// Today's day number.
long HoyDayNum();
// Tests: the day HoyDayNum answers (0 gives the clock back).
void SetHoyDayNumPrueba(long dayNum);

// Formats a day number with a classic date pattern: "dd", "d", "mm", "m",
// "mmm" (the regional short month name), "mmmm" (month name), "yyyy", "yy", and
// "\x" for a literal character. Any other character is copied.
QString FmtDatePattern(double dateNum, const QString& format);

// Empty when the date is 0 or less, else the date formatted with the pattern.
QString FmtDateOrEmpty(double dateNum, const QString& format);

// A typed or shown date text to its day number: day-month-year digits with
// "/", "-", "." or blanks between them, or a day, a month name (full or its
// first three letters) and a year, or a month name and a year (day 1).
// Blanks or anything that is not a date give 0.
long TxtToDateNum(const QString& text);

// Focus routines of a date box.
long DateTxtGotFocus(TextBox* box);
long DateTxtLostFocus(TextBox* box, bool monthBox);

// Fill a date box by program ("dd mmm yyyy" / "mmm yyyy").
void SetDateTxt(TextBox* box, double dateNum, const QString& format = QStringLiteral("dd mmm yyyy"));
void SetMonthTxt(TextBox* box, double dateNum, const QString& format = QStringLiteral("mmm yyyy"));

// The box's date number; an empty box is coloured with the attention mark
// when mark is true (and with the normal background otherwise) and gives 0.
long GetDateTxt(TextBox* box, bool mark);

// Whole years from the birth date to the reference date (0 = today).
short AgeInYears(long birthDayNum, double refDayNum = 0);

// Years of service from start to end (0 = today; not counted) with the days
// left over 30 as a fraction of a month (TiempoServido); months receives the
// whole months when the start is valid. A count up to a last day served
// that counts it passes FinTiempoServido of that day.
double AnosServicioFrac(long startDayNum, short& months, long endDayNum = 0);
