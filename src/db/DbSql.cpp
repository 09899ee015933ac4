// SQL fragments and statements whose text differs by dialect, and the value
// builders that turn typed text into SQL literals.
#include <QRegularExpression>
#include <cmath>

#include "Db.h"
#include "SqlTexto.h"
#include "EnvUtil.h"
#include "Err.h"
#include "Log.h"
#include "Msg.h"
#include "Fechas.h"
#include "Numeros.h"
#include "Rut.h"

namespace {
// SQLite and PostgreSQL get the rewrites in this file; other dialects keep the classic syntax.
bool IsOurs(int d) { return d == DbDialectId::SQLite || d == DbDialectId::PostgreSql; }
// Blank input to the value builders gives this NULL, padded with spaces so it can sit between
// other tokens.
const QString kNull = QStringLiteral(" NULL ");

// Position of the next join keyword (" INNER JOIN ", " LEFT JOIN ", ...) at or after from.
int NextJoin(const QString& s, int from) {
  // The match starts at the whitespace before the keyword, so text cut there begins with that
  // whitespace.
  static const QRegularExpression re(QStringLiteral("\\s(INNER|LEFT|RIGHT|FULL|CROSS)(\\s+OUTER)?\\s+JOIN\\s|\\sJOIN\\s"),
                                     QRegularExpression::CaseInsensitiveOption);
  auto m = re.match(s, from);
  return m.hasMatch() ? static_cast<int>(m.capturedStart()) : -1;
}

// Removes a leading WHERE followed by a space, in any case, so the condition can be joined with
// others. Text without it is only trimmed.
QString StripWhere(const QString& where) {
  QString w = where.trimmed();
  if (w.left(6).compare(QLatin1String("WHERE "), Qt::CaseInsensitive) == 0) w = w.mid(6).trimmed();
  return w;
}

// "Tbl.col = x, Tbl.col2 = y" -> "col = x, col2 = y": the target of an UPDATE
// takes no table prefix in SQLite and PostgreSQL.
QString UnqualifySet(const QString& table, const QString& setList) {
  QString out = setList;
  // Only an assignment at the start of the list or after a comma loses the prefix. For example,
  // table T with "T.a = 1, T.b = T.c" gives "a = 1, b = T.c".
  const QRegularExpression re(QStringLiteral("(^|,)\\s*") + QRegularExpression::escape(table) + QStringLiteral("\\.(\\w+)\\s*="),
                              QRegularExpression::CaseInsensitiveOption);
  out.replace(re, QStringLiteral("\\1 \\2 ="));
  return out.trimmed();
}
}  // namespace

QString SqlTodayNum(const DbConn&) {
  // The dialect comes from gDbConn, not from the argument. The PostgreSQL form counts whole days
  // since 1899-12-30.
  switch (DbDialect(gDbConn)) {
    case DbDialectId::SqlServer: return QStringLiteral("(DateDiff( dy, '19000101', GetDate() ) + 2)");
    case DbDialectId::MySql: return QStringLiteral("(TO_DAYS(CurDate())-693959)");
    case DbDialectId::SQLite: return QStringLiteral("(CAST(julianday('now','localtime') - 2415018.5 AS INTEGER))");
    case DbDialectId::PostgreSql: return QStringLiteral("(CURRENT_DATE - DATE '1899-12-30')");
    default: return QStringLiteral("Int(NOW)");
  }
}

QString SqlIif(int dialect, const QString& c, const QString& a, const QString& b) {
  // Access gets IIF; every other dialect gets a CASE expression, padded with spaces like IIF.
  if (dialect == DbDialectId::Access)
    return QStringLiteral(" IIF( ") + c + QStringLiteral(" , ") + a + QStringLiteral(" , ") + b + QStringLiteral(" ) ");
  return QStringLiteral(" CASE WHEN ") + c + QStringLiteral(" THEN ") + a + QStringLiteral(" ELSE ") + b +
         QStringLiteral(" END ");
}

QString SqlConcat(int dialect, const QString& a, const QString& b, const QString& c, const QString& d,
                  const QString& e, const QString& f) {
  // a and b are always included, even when empty; among c to f, empty parts are skipped.
  const QString more[] = {c, d, e, f};
  if (dialect == DbDialectId::Access) {
    QString r = a + QStringLiteral(" & ") + b;
    for (const QString& p : more)
      if (!p.isEmpty()) r += QStringLiteral(" & ") + p;
    return r;
  }
  // SQLite gets a Concat of our own on every connection (NULL parts count as "").
  QString r = QStringLiteral("Concat( ") + a + QStringLiteral(", ") + b;
  for (const QString& p : more)
    if (!p.isEmpty()) r += QStringLiteral(", ") + p;
  return r + QStringLiteral(" )");
}

QString SqlFloor(const QString& x, int dialect) {
  // A dialect of 0 means gDbDialect; Access gets Int() and the rest get Floor().
  if (dialect == 0) dialect = gDbDialect;
  if (dialect == DbDialectId::Access) return QStringLiteral("Int(") + x + ')';
  return QStringLiteral("Floor(") + x + ')';
}

QString SqlLeft(int dialect, const QString& x, int n) {
  // SQLite's substr starts at 1 for the first character.
  if (dialect == DbDialectId::SQLite)
    return QStringLiteral("substr(") + x + QStringLiteral(", 1, ") + QString::number(n) + ')';
  return QStringLiteral("Left(") + x + QStringLiteral(", ") + QString::number(n) + ')';
}

QString SqlRight(int dialect, const QString& x, int n) {
  // SQLite: a negative start counts from the end; a text shorter than n
  // comes whole.
  if (dialect == DbDialectId::SQLite)
    return QStringLiteral("substr(") + x + QStringLiteral(", -") + QString::number(n) + ')';
  return QStringLiteral("Right(") + x + QStringLiteral(", ") + QString::number(n) + ')';
}

QString SqlRight(int dialect, const QString& x, const QString& n) {
  // With n as an expression, SQLite starts at length(x) - n + 1. For example, "abcdef" with n 2
  // starts at 5 and gives "ef".
  if (dialect == DbDialectId::SQLite)
    return QStringLiteral("substr(") + x + QStringLiteral(", length(") + x + QStringLiteral(") - (") + n +
           QStringLiteral(") + 1)");
  return QStringLiteral("Right(") + x + QStringLiteral(", ") + n + ')';
}

QString SqlLen(int dialect, const QString& x) {
  if (dialect == DbDialectId::SQLite || dialect == DbDialectId::PostgreSql)
    return QStringLiteral("length(") + x + ')';
  return QStringLiteral("Len(") + x + ')';
}

QString SqlTrim(const QString& x, int& dialect) {
  // dialect is passed by reference, so a 0 is replaced by gDbDialect and the caller sees the
  // resolved value.
  if (dialect == 0) dialect = gDbDialect;
  if (dialect == DbDialectId::SqlServer) return QStringLiteral("LTrim(Rtrim(") + x + QStringLiteral("))");
  return QStringLiteral("Trim(") + x + ')';
}

QString SqlTrim(const QString& x) {
  int d = 0;
  return SqlTrim(x, d);
}

QString SqlUpdJoinText(int dialect, const QString& table, const QString& setList, const QString& join,
                       const QString& where) {
  // Access puts the join right after UPDATE, and other classic dialects use UPDATE table SET ...
  // FROM join. SQLite and PostgreSQL get the rewrite below, or "" when the join does not begin
  // with the updated table.
  if (dialect == DbDialectId::Access)
    return QStringLiteral("UPDATE ") + join + QStringLiteral(" SET ") + setList + ' ' + where;
  if (!IsOurs(dialect))
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + setList + QStringLiteral(" FROM ") + join +
           ' ' + where;
  // SQLite and PostgreSQL: the target table is not repeated in FROM. The join
  // "Tbl INNER JOIN X ON c1 [more joins]" becomes "FROM X [more joins] WHERE c1 AND (where)".
  QString j = join.trimmed();
  QString from = j, cond, target = table;
  // "Tbl [[AS] alias] INNER JOIN ...", the updated table named by itself or by its alias.
  static const QRegularExpression head(
      QStringLiteral("^(\\w+)(?:\\s+(?:AS\\s+)?(?!INNER\\b|LEFT\\b|JOIN\\b)(\\w+))?\\s+(?:INNER\\s+)?JOIN\\s+"),
      QRegularExpression::CaseInsensitiveOption);
  auto m = head.match(j);
  const bool byName = m.hasMatch() && m.captured(1).compare(table, Qt::CaseInsensitive) == 0;
  // byName means the first table is the target. byAlias means the target's name was given as the
  // alias of some other table.
  const bool byAlias = m.hasMatch() && !byName && m.captured(2).compare(table, Qt::CaseInsensitive) == 0;
  // A join that starts with another table cannot be rewritten: sent as it
  // stands it would update through a second copy of the table (every row).
  if (!byName && !byAlias) return QString();
  {
    // With an alias, the target keeps it, so the SET list and the conditions may still use it.
    if (!m.captured(2).isEmpty()) target = m.captured(1) + QStringLiteral(" AS ") + m.captured(2);
    QString rest = j.mid(m.capturedEnd());
    static const QRegularExpression onRe(QStringLiteral("\\sON\\s"), QRegularExpression::CaseInsensitiveOption);
    auto on = onRe.match(rest);
    if (on.hasMatch()) {
      // The first joined table opens FROM, cond is its ON condition up to the next join, and later
      // joins stay in FROM. For example, "T INNER JOIN X ON T.k = X.k LEFT JOIN Y ON ..." gives
      // FROM "X LEFT JOIN Y ON ..." and cond "T.k = X.k".
      const QString first = rest.left(on.capturedStart()).trimmed();
      const int condStart = static_cast<int>(on.capturedEnd());
      const int nj = NextJoin(rest, condStart);
      cond = (nj < 0 ? rest.mid(condStart) : rest.mid(condStart, nj - condStart)).trimmed();
      from = first + (nj < 0 ? QString() : ' ' + rest.mid(nj).trimmed());
    }
  }
  QString w = StripWhere(where);
  QString all;
  if (!cond.isEmpty()) all = '(' + cond + ')';
  // The ON condition and the caller's WHERE are joined by AND, each in parentheses, so an OR in
  // either keeps its meaning.
  if (!w.isEmpty()) all += (all.isEmpty() ? QString() : QStringLiteral(" AND ")) + '(' + w + ')';
  QString set = UnqualifySet(table, setList);
  // The table name's prefixes are removed from SET, and when the target has an alias, the alias's
  // prefixes too.
  if (byName && !m.captured(2).isEmpty()) set = UnqualifySet(m.captured(2), set);
  return QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ") + set + QStringLiteral(" FROM ") + from + (all.isEmpty() ? QString() : QStringLiteral(" WHERE ") + all);
}

long ExecUpdJoin(const DbConn& conn, const QString& table, const QString& setList, const QString& join,
                 const QString& where, bool bMsg) {
  const QString sql = SqlUpdJoinText(DbDialect(conn), table, setList, join, where);
  // An impossible rewrite is reported like an engine error. The globals and Err are set, the error
  // is logged and optionally shown, and -1 returns without running anything.
  if (sql.isEmpty()) {
    gDbRowsAff = -1;
    gDbErrNo = DbErr::Command;
    gDbErrDesc = QStringLiteral("La actualización de ") + table + QStringLiteral(" debe empezar la unión por esa tabla: ") +
                 join;
    Err.Set(gDbErrNo, gDbErrDesc);
    WriteLogMes(QStringLiteral("ExecUpdJoin: Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc);
    if (bMsg) MsgAviso(gDbErrDesc, MsgStyle::Exclamation);
    return -1;
  }
  return ExecSql(conn, sql, bMsg, 0);
}

QString SqlDeleteText(int dialect, const QString& table, const QString& rest) {
  // Only the first 13 characters of rest are searched for " JOIN ".
  const bool isJoin = rest.left(13).contains(QLatin1String(" JOIN "), Qt::CaseInsensitive);
  if (IsOurs(dialect)) {
    if (!isJoin) return QStringLiteral("DELETE FROM ") + table + ' ' + rest;
    // Neither engine deletes through a join: delete the rows the join selects.
    const QString rowId = dialect == DbDialectId::SQLite ? QStringLiteral("rowid") : QStringLiteral("ctid");
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + rowId + QStringLiteral(" IN (SELECT ") +
           table + '.' + rowId + QStringLiteral(" FROM ") + table + ' ' + rest + ')';
  }
  if (dialect == DbDialectId::Access)
    return (isJoin ? QStringLiteral("DELETE ") + table + QStringLiteral(".*") : QStringLiteral("DELETE *")) +
           QStringLiteral(" FROM ") + table + ' ' + rest;
  return (isJoin ? QStringLiteral("DELETE ") + table : QStringLiteral("DELETE")) + QStringLiteral(" FROM ") + table +
         ' ' + rest;
}

long ExecDelete(const DbConn& conn, const QString& table, const QString& rest, bool bMsg) {
  return ExecSql(conn, SqlDeleteText(DbDialect(conn), table, rest), bMsg, 0);
}

// Builds one LIKE clause per word, joined by AND, or by OR when flag 8 is set. Flag 1 puts a
// wildcard before each word and flag 2 after it. PostgreSQL uses ILIKE, and Access uses * as its
// wildcard.
QString SqlLikeWords(int dialect, const QString& search, const QString& field, int flags) {
  const bool pct = dialect != DbDialectId::Access;
  const QString wild = pct ? QStringLiteral("%") : QStringLiteral("*");
  const QString pre = (flags & 1) ? wild : QString();
  const QString post = (flags & 2) ? wild : QString();
  const QString joiner = (flags & 8) ? QStringLiteral("OR ") : QStringLiteral("AND ");
  const QString op = dialect == DbDialectId::PostgreSql ? QStringLiteral(" ILIKE '") : QStringLiteral(" LIKE '");
  const bool escClause = IsOurs(dialect);
  // Blanks only separate words: a double blank is no empty word (which, with
  // OR, would match every row). A search without words gives one clause.
  QStringList words;
  for (const QString& w : search.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    if (!SqlEncStr(w, true, dialect).isEmpty()) words << w;
  // With no words, the list gets one empty word, so the result is still one clause, such as ( f
  // LIKE '%%' ESCAPE '\' ) under flags 3.
  if (words.isEmpty()) words << QString();
  QString r = QStringLiteral("( ");
  for (int i = 0; i < words.size(); ++i) {
    // The word is a literal: quoted through the stored-text form, and the
    // dialect's own wildcards in it match themselves.
    QString w = SqlEncStr(words[i].trimmed(), true, dialect);
    if (escClause) {
      // Backslash is doubled before % and _ are escaped; in the other order, the escapes just
      // added would be escaped again.
      w.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
    } else if (dialect == DbDialectId::MySql) {
      w.replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
    } else if (dialect == DbDialectId::SqlServer) {
      // A wildcard becomes literal inside brackets. [ is replaced first so the brackets added
      // after it are left alone. The last branch, Access among others, also brackets *, ? and #.
      w.replace('[', QStringLiteral("[[]")).replace('%', QStringLiteral("[%]")).replace('_', QStringLiteral("[_]"));
    } else {
      w.replace('[', QStringLiteral("[[]")).replace('*', QStringLiteral("[*]")).replace('?', QStringLiteral("[?]"))
          .replace('#', QStringLiteral("[#]"));
    }
    r += field + op + pre + w + post + '\'';
    if (escClause) r += QStringLiteral(" ESCAPE '\\'");
    r += i + 1 < words.size() ? QStringLiteral(" ") + joiner : QStringLiteral(" )");
  }
  return r;
}

QString SqlLikeWords(const DbConn& conn, const QString& search, const QString& field, int flags) {
  int d = DbDialect(conn);
  if (!IsOurs(d)) {
    const QString cs = conn ? conn->ConnectionString() : QString();
    // For a dialect outside SQLite and PostgreSQL, the connection string decides. Strings starting
    // with ODBC; or containing Sql Server, msdasql, SQLNCLI or ORA use % wildcards, so Access over
    // them is treated as SQL Server.
    const bool pct = cs.startsWith(QLatin1String("ODBC;")) || cs.contains(QLatin1String("Sql Server"), Qt::CaseInsensitive) ||
                     cs.contains(QLatin1String("msdasql"), Qt::CaseInsensitive) ||
                     cs.contains(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
                     cs.contains(QLatin1String("ORA"), Qt::CaseInsensitive);
    if (pct && d == DbDialectId::Access) d = DbDialectId::SqlServer;
  }
  return SqlLikeWords(d, search, field, flags);
}

QString SqlTextType(int len, int dialect) {
  if (dialect == -1) dialect = gDbDialect;
  // PostgreSQL always gets citext, whatever len is. SQLite gets the NOCASE collation, and len 0 or
  // less gives TEXT.
  if (dialect == DbDialectId::PostgreSql) return QStringLiteral("citext");
  const QString base = len > 0 ? QStringLiteral("VARCHAR(%1)").arg(len) : QStringLiteral("TEXT");
  if (dialect == DbDialectId::SQLite) return base + QStringLiteral(" COLLATE NOCASE");
  return base;
}

// ------------------------------------------------------------------ value builders
QString SqlNumTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return kNull;
  // The number read by TxtToDbl is written with a point as the decimal separator.
  return StrNumPunto(TxtToDbl(text));
}

QString SqlPctTxt(const QString& text, short divisor) {
  if (text.trimmed().isEmpty()) return kNull;
  // A divisor of 0 gives the literal 0 instead of dividing.
  if (divisor == 0) return QStringLiteral("0");
  // TxtToDbl reads a text that is no number as 0.
  return StrNumPunto(TxtToDbl(text) / divisor);
}

QString SqlValTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return kNull;
  return StrNumPunto(zdrenv::ValNum(text));
}

QString SqlSiNoTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return kNull;
  // Only a SiNoToByte result of 1 gives 1; any other result gives 0.
  return SiNoToByte(text, 0) == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

QString SqlRutTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return kNull;
  return QString::number(RutNumero(text));
}

QString SqlHHMMTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return kNull;
  // ParseHoraTxt gives a fraction of a day, negative when the text is no time. It is rounded to
  // minutes and stored as hours times 100 plus minutes: 0.4 of a day is 576 minutes, stored as
  // 936.
  const double t = ParseHoraTxt(text);
  if (t < 0) return kNull;
  const long minutes = std::lround(t * 1440.0);
  return QString::number((minutes / 60) * 100 + minutes % 60);
}

QString SqlDateTxt(const QString& text) {
  if (text.trimmed().isEmpty()) return kNull;
  // The text is read in day-month-year order, and a day number of 1000 or less gives NULL.
  const double d = ParseFechaTxt(text, QStringLiteral("dmy"), false);
  const long n = static_cast<long>(std::floor(d));
  if (n <= 1000) return kNull;
  return QString::number(n);
}

QString SqlQuoteOrNull(const QString& text) {
  // Only truly empty text gives NULL; text of spaces gives ' ' through SqlEncStr, encoded for
  // gDbDialect.
  if (text.isEmpty()) return QStringLiteral("NULL");
  return '\'' + SqlEncStr(text, false, -1) + '\'';
}
