#pragma once
#include <QDateTime>
#include <QString>

// Appends one line to <data root>/Log/ZDRyyyymm.log: time "yyyy-MM-dd
// HH:mm:ss", computer, user, company id and the text unchanged, separated by
// tabs and ended by CR LF (UTF-8). Never fails visibly and leaves the error
// state (Err) as it was. The file stays open between lines (each line is
// handed to the system whole as it is written); a removed or moved log is
// made again at the next line.
void WriteLogMes(const QString& text);
// The same for a given moment: the line and the month's file follow it.
void WriteLogMesAt(const QDateTime& when, const QString& text);
// Writes the text through WriteLogMes when tracing is on; with tracing off the
// log is not even opened.
void DbgTrace(const QString& text);
// Path of the current month's log file.
QString LogMesPath();
// Path of the log file of the month of a date.
QString LogMesPathFor(const QDate& day);
// One log line (with its CR LF) as WriteLogMes writes it.
QString LogLineText(const QDateTime& when, const QString& text);
