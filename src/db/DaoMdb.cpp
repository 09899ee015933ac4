/*
 * Builds a temporary SQLite copy of an Access file's user tables through mdbtools, so the
 * foreign-database layer can query it like any SQLite file. Built without mdbtools, the function
 * only reports that Access files cannot be read. Otherwise it reads the catalog and turns each
 * user table into an SQLite table whose columns are INTEGER, REAL or TEXT by their Access type.
 * Rows are fetched into bound buffers and inserted through one prepared statement per table, all
 * in one transaction. On any failure the work is rolled back, the file removed and the reason
 * returned.
 */
#include "DaoMdb.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <vector>

#ifdef ZDR_HAVE_MDB
#include <mdbtools.h>
#endif

bool DaoMdbToSqlite(const QString& mdbPath, QString& sqlitePath, QString* error) {
#ifndef ZDR_HAVE_MDB
  if (error) *error = QStringLiteral("Este programa no lee archivos Access: ") + mdbPath;
  return false;
#else
  MdbHandle* mdb = mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS);
  if (!mdb) {
    if (error) *error = QStringLiteral("No se pudo abrir el archivo Access ") + mdbPath;
    return false;
  }
  // Dates reach the bound buffers as text in this form, so they are stored as "yyyy-mm-dd
  // hh:mm:ss" strings.
  mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
  if (!mdb_read_catalog(mdb, MDB_TABLE)) {
    mdb_close(mdb);
    if (error) *error = QStringLiteral("No se pudo leer el catálogo de ") + mdbPath;
    return false;
  }
  QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/zdr-mdb-XXXXXX.db"));
  // The file must outlive this object: the caller opens it and later removes it.
  tmp.setAutoRemove(false);
  if (!tmp.open()) {
    mdb_close(mdb);
    if (error) *error = tmp.errorString();
    return false;
  }
  sqlitePath = tmp.fileName();
  // Only the name is kept; the SQLite driver opens the file itself.
  tmp.close();
  const QString name = QStringLiteral("zdr_mdb_copy");
  bool ok = true;
  QString err;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(sqlitePath);
    ok = db.open();
    if (!ok) err = db.lastError().text();
    // One transaction for all tables: the inserts are committed together, or rolled back together
    // after the first failure.
    if (ok) QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    for (unsigned int i = 0; ok && i < mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      // System tables and catalog objects that are not tables are skipped.
      if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
      MdbTableDef* table = mdb_read_table(entry);
      if (!table) continue;
      mdb_read_columns(table);
      mdb_rewind_table(table);
      const int n = static_cast<int>(table->num_cols);
      QStringList defs, marks;
      std::vector<bool> numeric(n);
      for (int c = 0; c < n; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        const int t = col->col_type;
        const bool isInt = t == MDB_BOOL || t == MDB_BYTE || t == MDB_INT || t == MDB_LONGINT;
        const bool isReal = t == MDB_FLOAT || t == MDB_DOUBLE || t == MDB_MONEY || t == MDB_NUMERIC;
        numeric[c] = isInt || isReal;
        QString cn = QString::fromUtf8(col->name);
        // Doubling an embedded quote keeps the identifier valid: a column named a"b becomes
        // "a""b".
        cn.replace(QLatin1Char('"'), QLatin1String("\"\""));
        defs << QLatin1Char('"') + cn + QStringLiteral("\" ") +
                    (isInt ? QStringLiteral("INTEGER") : isReal ? QStringLiteral("REAL") : QStringLiteral("TEXT"));
        marks << QStringLiteral("?");
      }
      QString tn = QString::fromUtf8(entry->object_name);
      tn.replace(QLatin1Char('"'), QLatin1String("\"\""));
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(tn, defs.join(QStringLiteral(", "))))) {
        err = q.lastError().text();
        ok = false;
      }
      std::vector<std::vector<char>> bufs(n, std::vector<char>(MDB_BIND_SIZE));
      std::vector<int> lens(n);
      // mdb_bind_column numbers columns from 1, hence c + 1; each column writes into its own
      // buffer of MDB_BIND_SIZE bytes.
      for (int c = 0; ok && c < n; ++c) mdb_bind_column(table, c + 1, bufs[c].data(), &lens[c]);
      if (ok && !q.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(tn, marks.join(QLatin1Char(','))))) {
        err = q.lastError().text();
        ok = false;
      }
      while (ok && mdb_fetch_row(table)) {
        for (int c = 0; c < n; ++c) {
          // A length of zero or less binds NULL, so an empty Access text is stored as NULL too.
          if (lens[c] <= 0) {
            q.addBindValue(QVariant());
          } else {
            const QString v = QString::fromUtf8(bufs[c].data(), lens[c]);
            q.addBindValue(numeric[c] ? QVariant(v.toDouble()) : QVariant(v));
          }
        }
        if (!q.exec()) {
          err = q.lastError().text();
          ok = false;
        }
      }
      mdb_free_tabledef(table);
    }
    if (db.isOpen()) {
      QSqlQuery(db).exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  mdb_close(mdb);
  if (!ok) {
    // A failed copy leaves no file behind, though sqlitePath still names it.
    QFile::remove(sqlitePath);
    if (error) *error = err;
  }
  return ok;
#endif
}
