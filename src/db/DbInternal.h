#pragma once
// Helpers shared by the files of the database layer (not for other folders).

#include <QString>

#include "Db.h"

class QSqlDatabase;
class QSqlError;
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
// Why an engine's operation failed, in the user's words, when its code and
// the system tell it: a full disk as every file the program writes names it
// (the engines say "database or disk is full", "No space left on device"),
// and an SQLite I/O error whose cause the system tells (its shared-memory
// index that could not grow on a full disk says "disk I/O error"); "" when
// neither. db is the connection the operation ran on, file its SQLite file.
QString DbCausaFalla(DbEngine engine, const QSqlDatabase& db, const QString& file, const QString& nativeCode);
// SQLite: why the file's folder could not be written, when the system tells
// (CausaFallaEscritura with the connection's last system error); "".
QString DbCausaEscrituraSqlite(const QSqlDatabase& db, const QString& file);
// SQLite: the result code of an error Qt's driver gave only as text (a
// failed COMMIT, BEGIN or ROLLBACK): the code whose text it is, else the
// connection's last; "" when none.
QString DbSqliteCodigo(const QSqlDatabase& db, const QString& texto);
// The error of a statement run straight on a QtSql connection (the schema's
// builders): the engine's text, after the cause in the user's words when
// DbCausaFalla tells one ("el disco está lleno (no queda espacio) (database
// or disk is full ...)").
QString DbTextoError(const QSqlDatabase& db, const QSqlError& e);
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
