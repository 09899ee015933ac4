#pragma once
// Small text helpers shared by forms and printed documents.

#include <QString>
#include <QStringList>

// Word-wraps text into lines of at most width characters: a line ends after
// the last blank that fits (the blank stays on the line); a word longer than
// the width is cut. Line breaks in the text count as blanks. lines receives
// the lines (index 0 first); the result is their number. A width below 1 is
// taken as 1.
short WrapTextLines(const QString& text, short width, QStringList& lines);

// The extension of a file name with its dot (".txt"), or "" when it has none.
QString FileExtOf(const QString& fileName);

// text repeated count times; "" for a count of 0 or less.
QString RepeatStr(long count, const QString& text);

// Opens the desktop's calculator; a failure is shown to the user.
void RunCalculator();
