#pragma once
#include <QString>

// Appends one line to <data root>/Log/ZDRyyyymm.log: time, computer, user,
// company id and the text, separated by tabs. Never fails visibly and leaves
// the error state as it was.
void WriteLogMes(const QString& text);
// Writes the text through WriteLogMes when tracing is on.
void DbgTrace(const QString& text);
// Path of the current month's log file.
QString LogMesPath();
