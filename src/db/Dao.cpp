#include "Dao.h"

#include <QFile>
#include <QFileInfo>

#include "DaoMdb.h"

bool DaoIsAccessFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(32);
  return head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB");
}

DaoDatabase DaoOpenDatabase(const QString& path, QString* error) {
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("No se encuentra el archivo ") + path;
    return nullptr;
  }
  DbConnectParams p;
  p.engine = DbEngine::SQLite;
  p.file = path;
  // A foreign file is left in the form it came in (no write-ahead log beside it).
  p.walJournal = false;
  QString copy;
  if (DaoIsAccessFile(path)) {
    if (!DaoMdbToSqlite(path, copy, error)) return nullptr;
    p.file = copy;
  }
  DbErrorEntry err;
  DbConn c = DbOpenConnection(p, &err);
  if (!c && error) *error = err.Description;
  if (copy.isEmpty()) return c;
  if (!c) {
    QFile::remove(copy);
    return c;
  }
  // The working copy of an Access file holds the same personal data as the
  // file itself: it goes when the last user of the connection lets go.
  return DbConn(c.get(), [c, copy](DbConnection*) mutable {
    c->Close();
    c.reset();
    QFile::remove(copy);
  });
}

namespace KovDbDao {

RsPtr OpenRs(const DaoDatabase& db, const QString& sql, bool bMsg, int type, const QString& tag, long options,
             bool nullEmpty) {
  if (sql.trimmed().isEmpty() || !db) return nullptr;
  // The database layer writes the same "OpenRs: Error" line and box, and
  // registers the recordset in the table of open recordsets.
  return ::OpenRs(db, sql, bMsg, tag, nullEmpty);
}

long ExecSql(const DaoDatabase& db, const QString& sql, bool bMsg, int) {
  if (!db || sql.trimmed().isEmpty()) return -1;
  // Same conversions ('' to NULL, then the apostrophe marker), log line,
  // box and silent failing DROP as the main connection's ExecSql.
  return ::ExecSql(db, sql, bMsg);
}

}  // namespace KovDbDao

QVariant DaoFldVal(const Field& f, bool decode) { return FldVal(f, decode); }
