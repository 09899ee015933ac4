// Inserts that give back the identity of the new row.
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

#include "Db.h"
#include "Log.h"
#include "Msg.h"
#include "Regional.h"
#include "SqlTexto.h"

namespace {
// A value that does not convert to a number gives 0, which callers read as no identity. Otherwise
// it is rounded to the nearest whole number.
long ToLong(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? static_cast<long>(std::llround(d)) : 0;
}
}  // namespace

// Rewrites an INSERT so its result set holds the new identity. Dialects other than SQL Server,
// SQLite and PostgreSQL give "", which InsertOutputId turns into 0.
QString SqlDevuelveId(int d, const QString& sqlIn, const QString& idCol) {
  if (d != DbDialectId::SqlServer && d != DbDialectId::SQLite && d != DbDialectId::PostgreSql) return {};
  static const QRegularExpression valuesRe(QStringLiteral(" VALUES "), QRegularExpression::CaseInsensitiveOption);
  QString sql = sqlIn;
  if (d == DbDialectId::SqlServer) {
    // For SQL Server, OUTPUT Inserted.<id> goes in front of the VALUES keyword. A statement
    // without " VALUES " (spaces included) comes back unchanged.
    sql.replace(valuesRe, QStringLiteral(" OUTPUT Inserted.") + idCol + QStringLiteral(" VALUES "));
  } else if (sql.contains(valuesRe)) {
    // Our engines return the identity with RETURNING at the end of the statement.
    sql = sql.trimmed();
    while (sql.endsWith(';')) sql = sql.left(sql.size() - 1).trimmed();
    sql += QStringLiteral(" RETURNING ") + idCol;
  }
  return sql;
}

long InsertOutputId(const DbConn& conn, const QString& sqlIn, const QString& idCol, bool bMsg) {
  const QString sql = SqlDevuelveId(gDbDialect, sqlIn, idCol);
  if (sql.isEmpty()) return 0;
  // The first column of the first row is the identity. No recordset, no column or no row gives 0.
  RsPtr rs = OpenRs(conn, sql, bMsg, QString(), true);
  if (!rs) return 0;
  long id = 0;
  if (rs->FieldCount() > 0 && !rs->Eof()) id = ToLong(FldVal(rs, 0));
  CloseRs(rs);
  return id;
}

long InsertOneColId(const DbConn& conn, const QString& table, const QString& idCol, const QString& col,
                    const QString& value) {
  // The value is quoted like any text: a number passes unchanged, an apostrophe cannot end the literal.
  return InsertOutputId(conn,
                        QStringLiteral("INSERT INTO ") + table + '(' + col + QStringLiteral(") VALUES ('") +
                            SqlEncStr(value, false, -1) + QStringLiteral("')"),
                        idCol, false);
}

long InsertMarkerId(const DbConn& conn, const QString& table, const QString& idCol, const QString& markerTxtCol,
                    const QString& markerNumCol) {
  // The marker is 1000000 + 10000000 × the fraction of the day + 134217728 × Rnd(). At noon with
  // Rnd() of 0 it is 6000000. The inserted row is then found again by this marker.
  const double dayFrac = QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
  const long n = std::lround(1000000.0 + 10000000.0 * dayFrac + 134217728.0 * Rnd());
  // The text form wraps the number, for example "[6000000$".
  const QString txt = '[' + QString::number(n) + '$';
  // The text column is used when it is named, else the numeric one. If the insert fails, the later
  // SELECT finds no row and the result is -1.
  if (!markerTxtCol.isEmpty())
    ExecSql(conn, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + markerTxtCol +
                      QStringLiteral(") values ( '") + txt + QStringLiteral("' )"),
            true, 0);
  else
    ExecSql(conn, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + markerNumCol +
                      QStringLiteral(") values ( ") + QString::number(n) + QStringLiteral(" )"),
            true, 0);
  const QString sel = !markerTxtCol.isEmpty()
                          ? QStringLiteral("SELECT ") + idCol + QStringLiteral(" as __id FROM ") + table +
                                QStringLiteral(" WHERE ") + markerTxtCol + QStringLiteral(" = '") + txt + '\''
                          : QStringLiteral("SELECT ") + idCol + QStringLiteral(" as __id FROM ") + table +
                                QStringLiteral(" WHERE ") + markerNumCol + QStringLiteral(" = ") + QString::number(n);
  RsPtr rs = OpenRs(conn, sel);
  // Here -1, not 0, means no identity.
  if (!rs) return -1;
  long id = -1;
  if (!rs->Eof()) id = ToLong(FldVal(rs, QStringLiteral("__id")));
  CloseRs(rs);
  return id;
}

// With both a key column and a value, the row goes in with that key through InsertOutputId.
// Otherwise an all-defaults row goes in with RETURNING. An identity of 0 or less is logged with
// gDbErrNo and gDbErrDesc and gives -1.
long TbAddNew(const DbConn& conn, const QString& table, const QString& idCol, const QString& keyCol,
              const QString& keyVal) {
  // Our engines add the row with an INSERT that returns its identity.
  const bool withKey = !keyCol.isEmpty() && !keyVal.isEmpty();
  const QString sql = withKey ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + keyCol +
                                    QStringLiteral(") VALUES (") + SqlQuoteOrNull(keyVal) + ')'
                              : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
  QString full = sql;
  if (!withKey) full += QStringLiteral(" RETURNING ") + idCol;
  long id = withKey ? InsertOutputId(conn, sql, idCol, false) : 0;
  if (!withKey) {
    RsPtr rs = OpenRs(conn, full, false);
    if (rs) {
      if (!rs->Eof()) id = ToLong(FldVal(rs, 0));
      CloseRs(rs);
    }
  }
  if (id <= 0) {
    WriteLogMes(QStringLiteral("TbAddNew: ") + table + QStringLiteral(", error: ") + QString::number(gDbErrNo) +
                QStringLiteral(", ") + gDbErrDesc);
    return -1;
  }
  return id;
}
