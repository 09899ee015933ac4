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
