#include "ExportMdb.h"

#include <QFile>
#include <QStringList>

#include "AppState.h"
#include "Dao.h"
#include "Db.h"
#include "DialogService.h"
#include "Log.h"
#include "Msg.h"

namespace {
// Columns never exported, as "table.column" in lower case.
bool IsSecret(const QString& table, const QString& column) {
  const QString key = table.toLower() + '.' + column.toLower();
  return key == QLatin1String("usuarios.clave") || key == QLatin1String("email.passw");
}

QStringList SourceTables() {
  const bool pg = gDbConn->Engine() == DbEngine::PostgreSQL;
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

long Fail(const QString& path, const QString& what) {
  WriteLogMes(QStringLiteral("ExportSqlToMdb: ") + what);
  MsgAviso(QStringLiteral("No se pudo generar el archivo ") + path + QStringLiteral("\r\n") + what,
           MsgStyle::Exclamation);
  return 75;
}
}  // namespace

long ExportSqlToMdb(const QString& path) {
  if (!gDbConn || !gDbConn->IsOpen()) return Fail(path, QStringLiteral("No hay conexión a la base de datos."));
  if (QFile::exists(path) && !QFile::remove(path)) return Fail(path, QStringLiteral("No se pudo borrar el archivo anterior."));

  QString err;
  DbConnectParams p;
  p.engine = DbEngine::SQLite;
  p.file = path;
  p.walJournal = false;
  DbErrorEntry openErr;
  DbConn out = DbOpenConnection(p, &openErr);
  if (!out) return Fail(path, openErr.Description);

  long result = 0;
  out->BeginTrans();
  for (const QString& table : SourceTables()) {
    RsPtr shape = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0"), true,
                         QStringLiteral("ExportSqlToMdb"));
    if (!shape) {
      result = 3146;
      break;
    }
    QStringList cols, defs, marks;
    QString companyCol;
    for (int i = 0; i < shape->FieldCount(); ++i) {
      const QString c = shape->FieldName(i);
      if (c.compare(QLatin1String("idEmpresa"), Qt::CaseInsensitive) == 0) companyCol = c;
      if (IsSecret(table, c)) continue;
      cols << c;
      defs << '"' + c + QStringLiteral("\" ") + ColType(shape->Fields(i).Type);
      marks << QStringLiteral("?");
    }
    CloseRs(shape);
    if (cols.isEmpty()) continue;
    if (ExecSql(out, QStringLiteral("CREATE TABLE \"") + table + QStringLiteral("\" (") + defs.join(',') + ')', true) < 0) {
      result = 3146;
      break;
    }
    QString select = QStringLiteral("SELECT ") + cols.join(',') + QStringLiteral(" FROM ") + table;
    if (!companyCol.isEmpty()) select += QStringLiteral(" WHERE ") + companyCol + '=' + QString::number(gIdEmpresa);
    RsPtr rs = OpenRs(gDbConn, select, true, QStringLiteral("ExportSqlToMdb"));
    if (!rs) {
      result = 3146;
      break;
    }
    const QString insert = QStringLiteral("INSERT INTO \"") + table + QStringLiteral("\" VALUES (") + marks.join(',') + ')';
    for (; !rs->Eof(); rs->MoveNext()) {
      QVariantList values;
      for (int i = 0; i < cols.size(); ++i) {
        const Field f = rs->Fields(i);
        values << (AdTypeIsText(f.Type) && !f.IsNull() ? FldVal(f, true) : f.Value);
      }
      if (ExecSqlParams(out, insert, values, true) < 0) {
        result = 3146;
        break;
      }
    }
    CloseRs(rs);
    if (result) break;
  }
  if (result == 0 && !out->CommitTrans()) result = 3146;
  if (result != 0) out->RollbackTrans();
  out->Close();
  out.reset();
  if (result != 0) {
    QFile::remove(path);
    MsgAviso(QStringLiteral("No se pudo generar el archivo ") + path, MsgStyle::Exclamation);
  }
  return result;
}
