#pragma once
// Statements sent to the engine (queries, statements, transaction begins and
// ends) over every connection and, while timing is on, the time spent in
// them (running them and reading their rows): for measuring long runs. The
// count costs an increment; the clock is read only while timing is on.
#include <QtGlobal>

struct DbStats {
  quint64 statements = 0;
  qint64 nanos = 0;
};

DbStats DbStatsRead();
void DbStatsReset();
void DbStatsTiming(bool on);
