#pragma once
// Helpers shared by the files of the database layer (not for other folders).

#include <QString>

#include "Db.h"

class QSqlQuery;

// The application id of the SQLite files this program opens as its own
// database ("ZDR1"): set once their text indexes follow the program's NOCASE
// order, and how a start tells its own file from another program's.
constexpr int kZdrFileId = 0x5A445231;

// True when an engine's error code means "busy / locked / could not serialise".
bool DbIsLockCode(DbEngine engine, const QString& nativeCode);
// True when an engine's error code means that the disk is full (SQLite's
// SQLITE_FULL, PostgreSQL's disk_full).
bool DbIsDiscoLlenoCode(DbEngine engine, const QString& nativeCode);
// Drops the prepared statements kept for a connection that closes.
void DbForgetPrepared(const DbConnection* conn);
// The rows of an executed query as a recordset (not registered). kept, when
// given, holds the columns of a prepared statement's earlier rows: they are
// reused while the statement's columns stay the same, else made and kept.
RsPtr DbRecordsetFromQuery(const DbConnection& conn, QSqlQuery& q, const QString& sql,
                           Recordset::ColumnsPtr* kept = nullptr);
// "1.234,56" under the regional settings: the check figure of error log lines.
QString DbDecCheck();
// The stored form of a text value bound to a statement: what SqlEncStr and
// ExecSql would store (markers, the apostrophe as itself); null for blank text.
QVariant DbBindText(const QString& text, int dialect);
// The SQLite LIKE of our connections over two already case-folded texts:
// % any run, _ any one character, esc (when hasEsc) makes the next pattern
// character literal. Time at most proportional to len(pat) * len(s).
bool DbLikeMatch(const QString& pat, const QString& s, QChar esc, bool hasEsc);
// After a failed operation: true when the PostgreSQL server is gone (the
// failure looks like a broken connection and a probe fails too).
bool DbConnectionGone(DbConnection& conn);
// A lost connection: reopens it once. True when the caller may run its
// statement again (no transaction was open); otherwise the user has been told
// once and the connection is lost or its transaction broken.
bool DbRecoverLost(DbConnection& conn, const QString& sql);

// Counts one statement sent to the engine and, while timing is on, adds the
// time from its construction to its destruction to DbStats; hands its text
// to the statement trace while one is set.
class DbStatScope {
 public:
  explicit DbStatScope(const QString& sql = QString());
  ~DbStatScope();
  DbStatScope(const DbStatScope&) = delete;
  DbStatScope& operator=(const DbStatScope&) = delete;

 private:
  qint64 start_ = -1;
};
