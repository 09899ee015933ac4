#pragma once
// Two short conversions used all over the windows and writers: a whole number
// as a QVariant for a bound SQL value or a model cell (always as qlonglong, so
// both database drivers see the same type), and a UTF-8 literal as a QString.

#include <QString>
#include <QVariant>

inline QVariant V(qlonglong n) { return QVariant(n); }
inline QString U(const char* s) { return QString::fromUtf8(s); }
