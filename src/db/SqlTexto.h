#pragma once
// Text builders of the dialects whose count is an expression (the builders
// with a fixed count, SqlLeft and SqlRight, are in Db.h).
#include <QString>

// The last n characters of x, n an expression ("" when it is 0).
QString SqlRight(int dialect, const QString& x, const QString& n);
// The number of characters of a text expression.
QString SqlLen(int dialect, const QString& x);
// An INSERT ... VALUES that also returns the new row's identity idCol as a
// one-row result ("" when the dialect cannot).
QString SqlDevuelveId(int dialect, const QString& sql, const QString& idCol);
