#pragma once
// Statements sent to the engine (queries, statements, transaction begins and
// ends) over every connection and, while timing is on, the time spent in
// them (running them and reading their rows): for measuring long runs. The
// count costs an increment; the clock is read only while timing is on.
#include <QString>
#include <QtGlobal>
#include <functional>

struct DbStats {
  quint64 statements = 0;
  qint64 nanos = 0;
};

DbStats DbStatsRead();
void DbStatsReset();
void DbStatsTiming(bool on);

// Receives the text of every statement sent to the engine while set (empty
// function: none); for finding the statements a run makes.
void DbStatsTrace(std::function<void(const QString& sql)> trace);
