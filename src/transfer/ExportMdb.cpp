/*
 * Writes the open database's data into a new SQLite file at path, all inside one transaction on
 * that file. For each base table it creates a table with the source's columns (secret columns
 * excluded) and copies its rows. Tables with an idEmpresa column are limited to the current
 * company. Each table's indexes follow, then the views, made in rounds until none is left. The
 * first failure is kept in falla and stops the work; the transaction is then rolled back, the file
 * deleted, and the failure logged and shown. Result: 0 on success, 75 when the file cannot be
 * started, 3146 on any later failure.
 */
#include "ExportMdb.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <vector>
#include <QStringList>

#include "AppState.h"
#include "Dao.h"
#include "Db.h"
#include "DialogService.h"
#include "Log.h"
#include "Msg.h"
#include "Regional.h"

namespace {
// Columns never exported, as "table.column" in lower case.
bool IsSecret(const QString& table, const QString& column) {
  // Example: table "Usuarios", column "Clave" gives "usuarios.clave", which is excluded.
  const QString key = table.toLower() + '.' + column.toLower();
  return key == QLatin1String("usuarios.clave") || key == QLatin1String("email.passw");
}

QStringList SourceTables() {
  const bool pg = gDbConn->Engine() == DbEngine::PostgreSQL;
  // On SQLite the engine's own sqlite_ tables are left out. '_' is a LIKE wildcard, so it is
  // escaped with '|'. A failed open gives an empty list.
  const QString sql =
      pg ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND "
                          "table_type='BASE TABLE' ORDER BY table_name")
         : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite|_%' ESCAPE '|' "
                          "ORDER BY name");
  QStringList out;
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("ExportSqlToMdb"));
  for (; rs && !rs->Eof(); rs->MoveNext()) out << FldVal(rs, 0, false).toString();
  CloseRs(rs);
  return out;
}

QString ColType(int adType) {
  // Maps the source's column types onto SQLite affinities: whole numbers and booleans as INTEGER,
  // fractions and money as REAL, binary as BLOB, and any other type as TEXT.
  switch (adType) {
    case AdType::SmallInt:
    case AdType::Integer:
    case AdType::BigInt:
    case AdType::Boolean:
      return QStringLiteral("INTEGER");
    case AdType::Double:
    case AdType::Currency:
    case AdType::Numeric:
      return QStringLiteral("REAL");
    case AdType::Binary:
    case AdType::LongVarBinary:
      return QStringLiteral("BLOB");
    default:
      return QStringLiteral("TEXT");
  }
}

// The source's indexes of a table as statements of the transfer file:
// "CREATE [UNIQUE] INDEX name ON table (col [DESC], ...)". Indexes over
// expressions and the engine's own (automatic) ones are left out.
struct IndiceFuente {
  QString nombre;
  bool unico = false;
  QStringList cols;
};

bool SourceIndexes(const QString& table, std::vector<IndiceFuente>& out) {
  const bool pg = gDbConn->Engine() == DbEngine::PostgreSQL;
  // Each row is one column of one index, ordered by index name and then position. On PostgreSQL,
  // an expression key has no pg_attribute row, so its name comes back NULL; the low bit of
  // indoption marks a descending column. On SQLite, key=1 keeps only key columns, and an
  // expression column has no name.
  const QString sql =
      pg ? QStringLiteral(
               "SELECT ic.relname, ix.indisunique, a.attname, (ix.indoption[k.n - 1] & 1) AS descendente "
               "FROM pg_index ix JOIN pg_class t ON t.oid=ix.indrelid JOIN pg_class ic ON ic.oid=ix.indexrelid "
               "JOIN pg_namespace ns ON ns.oid=t.relnamespace "
               "CROSS JOIN LATERAL unnest(ix.indkey) WITH ORDINALITY AS k(attnum, n) "
               "LEFT JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum "
               "WHERE ns.nspname=current_schema() AND t.relname=? ORDER BY ic.relname, k.n")
         : QStringLiteral(
               "SELECT il.name, il.\"unique\", ii.name, ii.\"desc\" FROM pragma_index_list(?) il, "
               "pragma_index_xinfo(il.name) ii WHERE ii.key=1 AND il.name NOT LIKE 'sqlite|_%' ESCAPE '|' "
               "ORDER BY il.name, ii.seqno");
  RsPtr rs = OpenRsParams(gDbConn, sql, {table}, true, QStringLiteral("ExportSqlToMdb"));
  if (!rs) return false;
  // Names of indexes with any expression column; the whole index is dropped after the loop, not
  // just that column.
  QStringList sinColumna;  // an index over an expression
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString nombre = FldVal(rs, 0, false).toString();
    const QString col = FldVal(rs, 2, false).toString();
    if (col.isEmpty()) {
      sinColumna << nombre;
      continue;
    }
    // A new index starts whenever the name changes, which relies on the ORDER BY keeping each
    // index's rows together.
    if (out.empty() || out.back().nombre != nombre) out.push_back({nombre, FldVal(rs, 1, false).toBool(), {}});
    // Brackets: a quoted name that is not a column would read as a text.
    out.back().cols << '[' + col + ']' + (FldVal(rs, 3, false).toInt() != 0 ? QStringLiteral(" DESC") : QString());
  }
  CloseRs(rs);
  // Done after reading because an expression column can come after named ones in the same index.
  std::erase_if(out, [&](const IndiceFuente& i) { return sinColumna.contains(i.nombre); });
  return true;
}

// The source's views in the transfer file's (SQLite) form: name and the text
// after "AS". A PostgreSQL definition loses its type casts and gets back its
// IN lists.
bool SourceViews(QList<QPair<QString, QString>>& out) {
  const bool pg = gDbConn->Engine() == DbEngine::PostgreSQL;
  const QString sql = pg ? QStringLiteral("SELECT c.relname, pg_get_viewdef(c.oid, true) FROM pg_class c JOIN pg_namespace ns "
                                          "ON ns.oid=c.relnamespace WHERE c.relkind='v' AND ns.nspname=current_schema() "
                                          "ORDER BY c.relname")
                         : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='view' ORDER BY name");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("ExportSqlToMdb"), false);
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString nombre = FldVal(rs, 0, false).toString();
    QString def = FldVal(rs, 1, false).toString().trimmed();
    // PostgreSQL's definition is already the query. "x = ANY (ARRAY[1, 2])" becomes "x IN (1, 2)",
    // and casts such as "::text" or "::character varying(20)" are removed. A trailing ';' is
    // chopped.
    if (pg) {
      static const QRegularExpression anyArray(QStringLiteral("=\\s*ANY\\s*\\(\\s*ARRAY\\[([^\\]]*)\\]\\s*\\)"));
      def.replace(anyArray, QStringLiteral("IN (\\1)"));
      static const QRegularExpression cast(
          QStringLiteral("::\"?[A-Za-z_][A-Za-z_ ]*\"?(\\(\\d+(,\\s*\\d+)?\\))?(\\[\\])?"));
      def.replace(cast, QString());
      if (def.endsWith(QLatin1Char(';'))) def.chop(1);
    } else {
      // SQLite stores the whole "CREATE VIEW v AS SELECT ..." text, so the text after the first
      // whole-word AS is kept. "CREATE VIEW v AS SELECT a AS b FROM t" gives "SELECT a AS b FROM
      // t". Without an AS the definition stays empty, and that view later fails to be made.
      const qsizetype as = def.indexOf(QRegularExpression(QStringLiteral("\\bAS\\b"), QRegularExpression::CaseInsensitiveOption));
      def = as < 0 ? QString() : def.mid(as + 2).trimmed();
    }
    out.append({nombre, def});
  }
  CloseRs(rs);
  return true;
}

// Used before any table is written: it logs, warns the user and returns 75.
long Fail(const QString& path, const QString& what) {
  WriteLogMes(QStringLiteral("ExportSqlToMdb: ") + what);
  MsgAviso(QStringLiteral("No se pudo generar el archivo ") + path + QStringLiteral("\r\n") + what,
           MsgStyle::Exclamation);
  return 75;
}
}  // namespace

long ExportSqlToMdb(const QString& path) {
  if (!gDbConn || !gDbConn->IsOpen()) return Fail(path, QStringLiteral("No hay conexión a la base de datos."));
  // An old file is deleted so the export always starts from an empty file.
  if (QFile::exists(path) && !QFile::remove(path)) return Fail(path, QStringLiteral("No se pudo borrar el archivo anterior."));

  DbConnectParams p;
  p.engine = DbEngine::SQLite;
  p.file = path;
  p.walJournal = false;
  DbErrorEntry openErr;
  DbConn out = DbOpenConnection(p, &openErr);
  if (!out) return Fail(path, openErr.Description);

  // What failed, named: a table, an index or a view, with the database's words.
  QString falla;
  // Only the first failure is kept, with the global database error text of that moment.
  auto marca = [&falla](const QString& que) {
    if (falla.isEmpty()) falla = que + (gDbErrDesc.isEmpty() ? QString() : QStringLiteral(": ") + gDbErrDesc);
  };
  // Every statement below goes into this one transaction, so a failure leaves no partial file
  // behind.
  out->BeginTrans();
  for (const QString& table : SourceTables()) {
    const QString tabla = QStringLiteral("Tabla ") + table;
    RsPtr shape = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0"), false,
                         QStringLiteral("ExportSqlToMdb"));
    if (!shape) {
      marca(tabla);
      break;
    }
    QStringList cols, defs, marks;
    QString companyCol;
    for (int i = 0; i < shape->FieldCount(); ++i) {
      const QString c = shape->FieldName(i);
      // The company column is found even when it is secret, and keeps the source's spelling for
      // the WHERE.
      if (c.compare(QLatin1String("idEmpresa"), Qt::CaseInsensitive) == 0) companyCol = c;
      if (IsSecret(table, c)) continue;
      cols << c;
      defs << '"' + c + QStringLiteral("\" ") + ColType(shape->Fields(i).Type);
      marks << QStringLiteral("?");
    }
    CloseRs(shape);
    // A table whose every column is secret is not created at all.
    if (cols.isEmpty()) continue;
    if (ExecSql(out, QStringLiteral("CREATE TABLE \"") + table + QStringLiteral("\" (") + defs.join(',') + ')', false) < 0) {
      marca(tabla);
      break;
    }
    const bool esParam = table.compare(QLatin1String("Param"), Qt::CaseInsensitive) == 0;
    QString select = QStringLiteral("SELECT ") + cols.join(',') + QStringLiteral(" FROM ") + table;
    // Example: gIdEmpresa 3 on Param gives "WHERE idEmpresa=3 OR idEmpresa=-1". Tables without
    // that column are copied whole.
    if (!companyCol.isEmpty()) {
      select += QStringLiteral(" WHERE ") + companyCol + '=' + QString::number(gIdEmpresa);
      // The installation-wide parameters go with the company's own.
      if (esParam) select += QStringLiteral(" OR ") + companyCol + QStringLiteral("=-1");
    }
    RsPtr rs = OpenRs(gDbConn, select, false, QStringLiteral("ExportSqlToMdb"));
    if (!rs) {
      marca(tabla);
      break;
    }
    const QString insert = QStringLiteral("INSERT INTO \"") + table + QStringLiteral("\" VALUES (") + marks.join(',') + ')';
    for (; !rs->Eof(); rs->MoveNext()) {
      QVariantList values;
      for (int i = 0; i < cols.size(); ++i) {
        const Field f = rs->Fields(i);
        // Non-NULL text goes through FldVal's text conversion; every other value, and NULL text,
        // goes in as read.
        values << (AdTypeIsText(f.Type) && !f.IsNull() ? FldVal(f, true) : f.Value);
      }
      // This break leaves only the row loop; falla ends the table loop below.
      if (ExecSqlParams(out, insert, values, false) < 0) {
        marca(tabla);
        break;
      }
    }
    CloseRs(rs);
    if (!falla.isEmpty()) break;
    // The file says it was made from the program's database, and when.
    if (esParam && ExecSqlParams(out, QStringLiteral("INSERT INTO \"") + table + QStringLiteral("\" (") + companyCol +
                                          QStringLiteral(", Tipo, Codigo, Valor) VALUES (-1, 'FROMSQL', 1, ?)"),
                                 {RunningLocale().toString(QDate::currentDate(), QLocale::ShortFormat)}, false) < 0) {
      // The marker row is written after the copied rows, so it appears once and only in the file.
      marca(tabla);
      break;
    }
    std::vector<IndiceFuente> indices;
    if (!SourceIndexes(table, indices)) {
      marca(QStringLiteral("Índices de la tabla ") + table);
      break;
    }
    // Index names and columns come from the source. A duplicate in a unique index fails here and
    // stops the export.
    for (const IndiceFuente& ix : indices) {
      if (ExecSql(out, QStringLiteral("CREATE ") + (ix.unico ? QStringLiteral("UNIQUE ") : QString()) +
                           QStringLiteral("INDEX \"") + ix.nombre + QStringLiteral("\" ON \"") + table +
                           QStringLiteral("\" (") + ix.cols.join(QStringLiteral(", ")) + QStringLiteral(")"),
                  false) < 0) {
        marca(QStringLiteral("Índice ") + ix.nombre + QStringLiteral(" de la tabla ") + table);
        break;
      }
    }
    // An index failure stops the table loop too.
    if (!falla.isEmpty()) break;
  }
  // The views, each tried on the copied tables: one may read another, so
  // they are made in as many rounds as it takes.
  QList<QPair<QString, QString>> vistas;
  if (falla.isEmpty() && !SourceViews(vistas)) marca(QStringLiteral("Vistas"));
  // Views are tried in name order, so one that reads a later view fails in the first round and
  // succeeds in the next. Each round must make at least one view, or the export fails.
  while (falla.isEmpty() && !vistas.isEmpty()) {
    QList<QPair<QString, QString>> pendientes;
    for (const auto& [nombre, def] : vistas) {
      const QString crea = QStringLiteral("CREATE VIEW \"") + nombre + QStringLiteral("\" AS ") + def;
      // The savepoint keeps a failed CREATE or test from disturbing the outer transaction. The
      // test SELECT makes a view count only once it can actually be read.
      bool ok = !def.isEmpty() && ExecSql(out, QStringLiteral("SAVEPOINT vista"), false) >= 0;
      if (ok) {
        ok = ExecSql(out, crea, false) >= 0;
        if (ok) {
          RsPtr prueba = OpenRs(out, QStringLiteral("SELECT * FROM \"") + nombre + QStringLiteral("\" WHERE 1=0"), false);
          ok = prueba != nullptr;
          CloseRs(prueba);
        }
        // In SQLite, ROLLBACK TO undoes the work but leaves the savepoint open, so a RELEASE
        // follows it to close it.
        ExecSql(out, ok ? QStringLiteral("RELEASE SAVEPOINT vista") : QStringLiteral("ROLLBACK TO SAVEPOINT vista"), false);
        if (!ok) ExecSql(out, QStringLiteral("RELEASE SAVEPOINT vista"), false);
      }
      if (!ok) {
        pendientes.append({nombre, def});
      }
    }
    // No view was made this round. The first one is run again outside a savepoint only so that
    // gDbErrDesc holds its error for marca; the rollback below discards it anyway.
    if (pendientes.size() == vistas.size()) {
      // Retried to learn its words: no view made progress in this round.
      const auto& [nombre, def] = pendientes.first();
      if (ExecSql(out, QStringLiteral("CREATE VIEW \"") + nombre + QStringLiteral("\" AS ") + def, false) >= 0) {
        RsPtr prueba = OpenRs(out, QStringLiteral("SELECT * FROM \"") + nombre + QStringLiteral("\" WHERE 1=0"), false);
        CloseRs(prueba);
      }
      marca(QStringLiteral("Vista ") + nombre);
      break;
    }
    vistas = pendientes;
  }
  // Any recorded failure gives 3146; a successful commit gives 0.
  long result = falla.isEmpty() ? 0 : 3146;
  if (result == 0 && !out->CommitTrans()) {
    marca(QStringLiteral("Archivo"));
    result = 3146;
  }
  // Rollback happens only on failure; after a successful commit there is nothing left to undo.
  if (result != 0) out->RollbackTrans();
  out->Close();
  // The connection is closed and released first, so the file is no longer open when it is removed.
  out.reset();
  if (result != 0) {
    // Failure leaves no file, and the same message as Fail's is shown, but the return is 3146.
    QFile::remove(path);
    WriteLogMes(QStringLiteral("ExportSqlToMdb: ") + falla);
    MsgAviso(QStringLiteral("No se pudo generar el archivo ") + path + QStringLiteral("\r\n") + falla, MsgStyle::Exclamation);
  }
  return result;
}
