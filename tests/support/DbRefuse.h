#pragma once
// A table made to refuse a kind of statement on either engine, for the tests
// of what a failed write leaves behind.
#include <QString>
#include <QStringList>

#include "Db.h"

// Makes every statement of the kind ("INSERT", "UPDATE", "DELETE") on the
// table fail with "<table> rechazado", through a trigger named trigger (and,
// on PostgreSQL, its function named function). The statements that failed,
// empty when the trigger is in place.
inline QString RefuseStatements(const QString& table, const QString& op, bool pg, const QString& function,
                                const QString& trigger) {
  QStringList sql;
  if (pg) {
    sql << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%2 rechazado'; END $$ "
                          "LANGUAGE plpgsql")
               .arg(function, table.toLower())
        << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4()")
               .arg(trigger, op, table, function);
  } else {
    sql << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%3 rechazado'); END")
               .arg(trigger, op, table);
  }
  QString failed;
  for (const QString& s : sql)
    if (ExecSql(gDbConn, s, false) < 0) failed += s + QStringLiteral(" ") + gDbErrDesc + QLatin1Char('\n');
  return failed;
}

// Makes the statements of the kind on the table whose condition holds (an
// SQL expression over NEW, "1" for all) meet a full disk, as each engine
// says it: on SQLite the file may grow by a few pages only, and each such
// statement writes far more (SQLITE_FULL); on PostgreSQL the server raises
// its own disk_full (53100), at the statement or, with alCommit, at the
// COMMIT of its transaction. The statements that failed, empty when in place.
// The SQLite limit belongs to the connection: DiscoLlenoFin() lifts it.
inline QString DiscoLlenoEn(const QString& table, const QString& op, bool pg, const QString& condicion,
                            bool alCommit = false) {
  const QString id = table.toLower() + QLatin1Char('_') + op.toLower();
  QStringList sql;
  if (pg) {
    sql << QStringLiteral("CREATE FUNCTION lleno_%1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION "
                          "'could not extend file \"base/1/2\": No space left on device' USING ERRCODE = 'disk_full'; "
                          "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
               .arg(id, condicion)
        << (alCommit ? QStringLiteral("CREATE CONSTRAINT TRIGGER tr_lleno_%1 AFTER %2 ON %3 DEFERRABLE INITIALLY "
                                      "DEFERRED FOR EACH ROW EXECUTE FUNCTION lleno_%1()")
                     : QStringLiteral("CREATE TRIGGER tr_lleno_%1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION "
                                      "lleno_%1()"))
               .arg(id, op, table);
  } else {
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS RellenoDisco (b BLOB)")
        << QStringLiteral("CREATE TRIGGER tr_lleno_%1 BEFORE %2 ON %3 WHEN %4 BEGIN INSERT INTO RellenoDisco "
                          "VALUES (zeroblob(4000000)); END")
               .arg(id, op, table, condicion);
  }
  QString failed;
  for (const QString& s : sql)
    if (ExecSql(gDbConn, s, false) < 0) failed += s + QStringLiteral(" ") + gDbErrDesc + QLatin1Char('\n');
  if (!pg && failed.isEmpty()) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("PRAGMA page_count"), false);
    const long paginas = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
    if (rs) CloseRs(rs);
    const QString limite = QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + 200);
    if (paginas <= 0 || ExecSql(gDbConn, limite, false) < 0) failed += limite + QLatin1Char('\n');
  }
  return failed;
}
// Why a disk that fills at the COMMIT is tried on PostgreSQL alone.
inline constexpr char kLlenoAlCommitSoloPg[] =
    "SQLite meets its page limit at the statement, never at the COMMIT: a disk that fills at the COMMIT is "
    "PostgreSQL's case";
inline void DiscoLlenoFin(bool pg) {
  if (!pg) ExecSql(gDbConn, QStringLiteral("PRAGMA max_page_count = 1073741823"), false);
}
