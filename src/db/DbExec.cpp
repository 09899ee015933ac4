// Recordsets, queries and statements: OpenRs, ExecSql, CloseRs, the table of
// open recordsets and the text of a connection's errors.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>

#include "AppState.h"
#include "Db.h"
#include "DbInternal.h"
#include "DbStats.h"
#include "EnvUtil.h"
#include "Err.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "Regional.h"

// Called with the waiting text while a statement waits for a lock, and with an empty text once the
// wait ends. It may be emptied: every use checks it first.
std::function<void(const QString&)> gDbWaitMsg = DbDefaultWaitNotice;
// Number of the last error of OpenRs, ExecSql and their variants. Each of them resets it to 0 when
// it starts or succeeds.
long gDbErrNo = 0;
QString gDbErrDesc;
// Rows changed by the last statement: set only for INSERT, UPDATE, DELETE, REPLACE or MERGE, and
// -1 for any other statement or a failure.
long gDbRowsAff = -1;

namespace {
// The apostrophe marker. OpenRs and ExecSql turn it into an escaped apostrophe inside SQL text,
// and DbBindText turns it into a plain one in bound values.
const QChar kMarkApos(164);

// ---- table of open recordsets
struct RsSlot {
  // The weak pointer lets RsSlotFree tell a live recordset from a freed one whose address has been
  // reused. A null ptr marks a free slot.
  std::weak_ptr<Recordset> rs;
  const Recordset* ptr = nullptr;
  QString sql;
  QString tag;
};
// Holds at most 31 recordsets for RsOpenSources. gRsOpenCount counts every add and free, whether
// or not a slot was found, so it can exceed 31.
std::array<RsSlot, 31> gRsSlots;
int gRsOpenCount = 0;

// ---- prepared statements kept per connection, with the columns of their rows
struct Prepared {
  // Forward-only query, prepared once per SQL text. cols keeps the column list of its last result,
  // so later results can share it while SameColumns still holds.
  std::unique_ptr<QSqlQuery> q;
  Recordset::ColumnsPtr cols;
};
// Keyed by connection address, then by the exact SQL text. DbForgetPrepared drops one connection's
// whole map.
std::map<const DbConnection*, std::map<QString, Prepared>> gPrepared;

// Maps a declared SQLite column type to an AdType by substring. Order matters: CHAR/TEXT come
// first, BIGINT and SMALLINT are tested before INT, and DATETIME before DATE. "VARCHAR(40)" gives
// VarChar with *size 40, "NUMERIC(12,2)" gives Numeric with *size untouched, and an unmatched type
// gives 0.
int AdTypeOfDecl(const QString& declIn, int* size) {
  const QString decl = declIn.toUpper();
  static const QRegularExpression lenRe(QStringLiteral("\\(\\s*(\\d+)"));
  if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("CLOB")) ||
      decl.contains(QLatin1String("TEXT"))) {
    auto m = lenRe.match(decl);
    if (m.hasMatch()) *size = m.captured(1).toInt();
    return AdType::VarChar;
  }
  if (decl.contains(QLatin1String("BIGINT"))) return AdType::BigInt;
  if (decl.contains(QLatin1String("SMALLINT")) || decl.contains(QLatin1String("TINYINT"))) return AdType::SmallInt;
  if (decl.contains(QLatin1String("INT"))) return AdType::Integer;
  // BIT must match the whole declaration; BOOL may appear anywhere in it.
  if (decl.contains(QLatin1String("BOOL")) || decl == QLatin1String("BIT")) return AdType::Boolean;
  if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) ||
      decl.contains(QLatin1String("DOUB")))
    return AdType::Double;
  if (decl.contains(QLatin1String("MONEY"))) return AdType::Currency;
  if (decl.contains(QLatin1String("NUM")) || decl.contains(QLatin1String("DEC"))) return AdType::Numeric;
  if (decl.contains(QLatin1String("DATETIME")) || decl.contains(QLatin1String("TIMESTAMP"))) return AdType::DBTimeStamp;
  if (decl.contains(QLatin1String("DATE"))) return AdType::Date;
  if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("BINARY"))) return AdType::LongVarBinary;
  // 0 means "no type known"; DbRecordsetFromQuery later types such columns from their values.
  return 0;
}

// Types a value by its Qt meta type; a type with no mapping gives 0.
int AdTypeOfValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString: return AdType::VarChar;
    case QMetaType::Int: case QMetaType::UInt: return AdType::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong: return AdType::BigInt;
    case QMetaType::Double: return AdType::Double;
    case QMetaType::Bool: return AdType::Boolean;
    case QMetaType::QDate: return AdType::Date;
    case QMetaType::QDateTime: case QMetaType::QTime: return AdType::DBTimeStamp;
    case QMetaType::QByteArray: return AdType::LongVarBinary;
    default: return 0;
  }
}

// Builds a null QVariant of the driver's field type, only so that AdTypeOfValue can map the type.
int AdTypeOfMeta(int typeId) {
  QVariant probe{QMetaType(typeId)};
  return AdTypeOfValue(probe);
}

// Skips leading blanks and opening parentheses: "  (select x" gives "SELECT". Text that does not
// start with a letter gives an empty string.
QString FirstWordUpper(const QString& sql) {
  static const QRegularExpression re(QStringLiteral("^\\s*\\(*\\s*([A-Za-z]+)"));
  auto m = re.match(sql);
  return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

bool IsDml(const QString& sql) {
  const QString w = FirstWordUpper(sql);
  return w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE") ||
         w == QLatin1String("REPLACE") || w == QLatin1String("MERGE");
}

// Writes the number as 32-bit two's complement in upper-case hex: -1 gives "FFFFFFFF", 255 gives
// "FF".
QString Hex8(long n) {
  return QString::number(static_cast<quint32>(static_cast<qint32>(n)), 16).toUpper();
}

// Runtime text of a database error number (opens gDbErrDesc of ExecSql).
QString DbErrNumText(long n) {
  switch (n) {
    case DbErr::Locked: return QStringLiteral("Tiempo de espera de bloqueo agotado. ");
    case DbErr::Connect: return QStringLiteral("No se pudo abrir la conexión. ");
    case DbErr::NoConnection: return QStringLiteral("La conexión está cerrada. ");
    default: return QStringLiteral("Error en la instrucción SQL. ");
  }
}

void RecordQtError(DbConnection& c, const QSqlError& e) {
  c.SetErrorFromQt(e.driverText(), e.databaseText(), e.nativeErrorCode());
}

// Takes the first recorded error of the connection into gDbErrNo/gDbErrDesc. When no error number
// results, nothing is logged or shown. Otherwise the full error list is appended after a tab and
// its first number wins.
void FailOpenRs(const DbConn& conn, const QString& sql, bool bMsg) {
  const auto& errs = conn->Errors();
  if (!errs.empty()) {
    QCoreApplication::processEvents();
    gDbErrNo = errs.front().Number;
    gDbErrDesc = errs.front().Description;
  }
  if (gDbErrNo == 0) return;
  long first = 0;
  gDbErrDesc = gDbErrDesc + '\t' + AdoErrText(conn, first);
  if (first != 0) gDbErrNo = first;
  WriteLogMes(QStringLiteral("OpenRs: Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc +
              QStringLiteral(" [") + sql + QStringLiteral("] [Dec=") + DbDecCheck() + QStringLiteral("-True]"));
  if (bMsg) MsgAviso(gDbErrDesc + '\n' + '[' + sql + ']', MsgStyle::Exclamation);
}

// True when any recorded error carries a native code DbIsLockCode counts as a lock for the
// connection's engine.
bool LockError(const DbConn& conn) {
  for (const auto& e : conn->Errors())
    if (DbIsLockCode(conn->Engine(), e.NativeCode)) return true;
  return false;
}

// Reads a count from the config, clamped to 0..255: "300" gives 255, "-2" gives 0.
int LeadingByte(const QString& s) {
  double v = zdrenv::ValNum(s);
  if (v < 0) return 0;
  if (v > 255) return 255;
  return static_cast<int>(v);
}

// The database of a connection as the user knows it: the file's name, or
// the database and its server.
QString DbDisplayName(const DbConnection& c) {
  // PostgreSQL shows database and host; SQLite shows only the file name, not its folder.
  const DbConnectParams& p = c.Params();
  if (p.engine == DbEngine::PostgreSQL)
    return QStringLiteral("\"") + p.database + QStringLiteral("\" (PostgreSQL en ") + p.host + ')';
  return QStringLiteral("\"") + QFileInfo(p.file).fileName() + QStringLiteral("\" (SQLite)");
}

QString DbLockedText(const DbConn& conn) {
  return QStringLiteral("La base de datos ") + DbDisplayName(*conn) +
         QStringLiteral(" está bloqueada por otra estación de trabajo o proceso.");
}

// Waits nSec seconds before retry number `attempt` of `of`, the window kept
// alive: it repaints and the waiting text is shown, while clicks and keys
// wait (a statement started from them would meet the same lock).
void WaitForLock(const DbConn& conn, int nSec, int attempt, int of) {
  // Zero or negative seconds: retry at once, with no text shown.
  if (nSec <= 0) return;
  QElapsedTimer t;
  t.start();
  const qint64 total = static_cast<qint64>(nSec) * 1000;
  int shownSec = -1;
  while (t.elapsed() < total) {
    // Seconds left, rounded up, so the text changes once per second. With nSec 15, after 200 ms
    // (15000-200+999)/1000 = 15, and after 1000 ms it is 14.
    const int left = static_cast<int>((total - t.elapsed() + 999) / 1000);
    if (left != shownSec && gDbWaitMsg) {
      shownSec = left;
      gDbWaitMsg(QStringLiteral("Esperando que se libere la base de datos ") + DbDisplayName(*conn) +
                 QStringLiteral("... reintento ") + QString::number(attempt) + QStringLiteral(" de ") +
                 QString::number(of) + QStringLiteral(" en ") + QString::number(left) + QStringLiteral(" s"));
    }
    // User input is left queued so no new statement starts during the wait. The sleep below is at
    // most 50 ms and at least 1 ms, so the loop ends close to the deadline.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, std::max<qint64>(1, total - t.elapsed()))));
  }
  // The empty text removes the waiting notice.
  if (gDbWaitMsg) gDbWaitMsg(QString());
}

// After a failed statement: true when the PostgreSQL server is gone (the
// failure has no SQLSTATE or one of a broken connection, and a probe fails
// too). A failed transaction still answers (25P02): the server is there.
}  // namespace

bool DbConnectionGone(DbConnection& conn) {
  // Only PostgreSQL is probed; a SQLite failure never counts as a lost connection.
  if (conn.Engine() != DbEngine::PostgreSQL) return false;
  // A failure with no recorded error is suspicious too. So are SQLSTATE class 08 (connection
  // exceptions) and 57P01/57P02/57P03 (server shutting down or not accepting connections).
  bool suspicious = conn.Errors().empty();
  for (const auto& e : conn.Errors()) {
    const QString& c = e.NativeCode;
    if (c.isEmpty() || c.startsWith(QLatin1String("08")) || c == QLatin1String("57P01") ||
        c == QLatin1String("57P02") || c == QLatin1String("57P03"))
      suspicious = true;
  }
  if (!suspicious) return false;
  QSqlDatabase db = conn.Database();
  // A driver that already closed the connection needs no probe.
  if (!db.isOpen()) return true;
  QSqlQuery probe(db);
  if (probe.exec(QStringLiteral("SELECT 1"))) return false;
  // 25P02 means the server answered but the transaction is aborted: the connection is alive.
  return probe.lastError().nativeErrorCode() != QLatin1String("25P02");
}

namespace {
// Non-zero while a statement is rerun after a reconnect. DbRecoverLost then does not reconnect
// again, so one lost connection leads to at most one reconnect and one rerun.
int gReconnectDepth = 0;
}  // namespace

// A statement met a lost connection. Reopens it once: true when the caller
// may run its statement again (it was outside a transaction). Otherwise the
// user is told once and the connection is lost (or its transaction broken).
bool DbRecoverLost(DbConnection& conn, const QString& sql) {
  const bool inTrans = conn.InTrans();
  const QString name = DbDisplayName(conn);
  WriteLogMes(QStringLiteral("Db: se perdió la conexión con la base de datos ") + name + QStringLiteral(" [") + sql + ']');
  // When the statement was inside a transaction, the reconnect ended that transaction. Its earlier
  // statements are gone, so rerunning the last one alone would save half the work; the caller is
  // told to fail instead.
  if (gReconnectDepth == 0 && conn.Reconnect()) {
    WriteLogMes(QStringLiteral("Db: conexión restablecida con ") + name);
    if (!inTrans) return true;
    MsgAviso(QStringLiteral("Se perdió la conexión con la base de datos ") + name +
                 QStringLiteral(" durante una operación: la operación se deshizo y no se guardó ningún cambio.") +
                 KovEnv.CrLf + QStringLiteral("La conexión se restableció; intente de nuevo."),
             MsgStyle::Exclamation);
    return false;
  }
  // Marks the connection lost; from then on FailIfLost makes every statement on it fail at once.
  conn.SetLost();
  MsgAviso(QStringLiteral("Se perdió la conexión con la base de datos ") + name +
               QStringLiteral(" y no se pudo restablecer.") + KovEnv.CrLf +
               QStringLiteral("Lo que no alcanzó a guardarse no quedó guardado. Cierre el programa y vuelva a abrirlo "
                              "cuando el servidor esté disponible."),
           MsgStyle::Critical);
  return false;
}

namespace {
// A statement on a lost connection (or in a transaction it broke) fails at
// once: logged, no message (the user was told when it was lost).
bool FailIfLost(const DbConn& conn, const QString& what, const QString& sql) {
  // BrokenTrans covers a transaction that ended with a reconnect: its later statements fail until
  // the connection state changes.
  if (!conn->Lost() && !conn->BrokenTrans()) return false;
  gDbRowsAff = -1;
  gDbErrNo = DbErr::NoConnection;
  gDbErrDesc = conn->Lost() ? QStringLiteral("Se perdió la conexión con la base de datos")
                            : QStringLiteral("La transacción se perdió con la conexión");
  Err.Set(gDbErrNo, gDbErrDesc);
  WriteLogMes(what + QStringLiteral(": Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc +
              QStringLiteral(" [") + sql + ']');
  return true;
}

// Runs an already converted statement, with the lock retries.
long ExecConverted(const DbConn& conn, const QString& sql, bool bMsg, int retry) {
  // The previous statement's error state is cleared, so a failure here reports only this
  // statement's errors.
  Err.Clear();
  gDbRowsAff = -1;
  conn->ClearErrors();
  long result = -1;
  bool ok = false;
  {
    // The statement is counted and timed only while this block runs; the error handling after it
    // is not included.
    DbStatScope stat(sql);
    QSqlDatabase db = conn->Database();
    QSqlQuery q(db);
    ok = q.exec(sql);
    if (ok) {
      if (IsDml(sql)) gDbRowsAff = q.numRowsAffected();
      // A statement that is not DML, or a driver that cannot count rows, returns 1 on success.
      result = gDbRowsAff == -1 ? 1 : gDbRowsAff;
    } else {
      RecordQtError(*conn, q.lastError());
    }
  }
  if (ok) {
    gDbErrNo = 0;
    gDbErrDesc.clear();
    DbgTrace(QStringLiteral("ExecSql: OK [") + sql + ']');
    // A table changed or dropped: statements kept prepared over it would run
    // with the columns they had (the SQLite driver then reads past its rows).
    const QString w = FirstWordUpper(sql);
    if (w == QLatin1String("ALTER") || w == QLatin1String("DROP")) DbForgetPrepared(conn.get());
    return result;
  }
  // A lost connection is handled before any lock or error message. A successful reconnect reruns
  // the same converted SQL with its retry count unchanged.
  if (DbConnectionGone(*conn)) {
    if (DbRecoverLost(*conn, sql)) {
      ++gReconnectDepth;
      const long r = ExecConverted(conn, sql, bMsg, retry);
      --gReconnectDepth;
      return r;
    }
    FailIfLost(conn, QStringLiteral("ExecSql"), sql);
    return -1;
  }
  gDbErrNo = conn->Errors().empty() ? DbErr::Command : conn->Errors().front().Number;
  gDbErrDesc = DbErrNumText(gDbErrNo);
  // A failed DROP returns -1 with no log or message, so "drop if present" statements can fail
  // quietly. gDbErrNo and the first part of gDbErrDesc are still set.
  if (sql.left(5).toUpper() == QLatin1String("DROP ")) return -1;
  long first = 0;
  gDbErrDesc += AdoErrText(conn, first);
  if (gDbErrDesc.isEmpty()) gDbErrDesc = QStringLiteral("Error");
  WriteLogMes(QStringLiteral("ExecSql: bMsg=") + (bMsg ? QStringLiteral("True") : QStringLiteral("False")) +
              QStringLiteral(", ; Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc +
              QStringLiteral("; [") + sql + QStringLiteral("] [Dec=") + DbDecCheck() + QStringLiteral("-True]"));
  // Rolls back before returning so the connection leaves the aborted transaction; no retry and no
  // question are offered.
  if (LockError(conn) && conn->InTrans()) {
    // Inside a transaction a retry cannot succeed (a PostgreSQL transaction is
    // void after the error; a SQLite one that has read cannot be given the
    // lock): it is undone at once and the user told.
    conn->RollbackTrans();
    WriteLogMes(QStringLiteral("ExecSql: transacción deshecha por bloqueo"));
    if (bMsg)
      MsgAviso(DbLockedText(conn) + KovEnv.CrLf + QStringLiteral("La operación se deshizo; no se guardó ningún cambio.") +
                   KovEnv.CrLf + QStringLiteral("Intente de nuevo en unos momentos."),
               MsgStyle::Exclamation);
    return -1;
  }
  if (LockError(conn)) {
    // Config keys nLockTry (default 5) and nLockSec (default 15). With the defaults and retry 0,
    // there are six waits of 15 s ("reintento 1 de 6" to "6 de 6"); once retry is 6 the user is
    // asked.
    const int nTry = LeadingByte(ReadIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("nLockTry"),
                                            QStringLiteral("5")));
    if (nTry >= retry) {
      const int nSec = LeadingByte(ReadIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("nLockSec"),
                                              QStringLiteral("15")));
      WaitForLock(conn, nSec, retry + 1, nTry + 1);
      return ExecConverted(conn, sql, bMsg, retry + 1);
    }
    const short r = MsgAviso(DbLockedText(conn) + KovEnv.CrLf + QStringLiteral("¿Desea re-intentar la consulta?"), MsgStyle::YesNo + MsgStyle::Question);
    // An answer of 6 restarts the whole series of waits from retry 0. Any other answer falls
    // through to the error message.
    if (r == 6) return ExecConverted(conn, sql, bMsg, 0);
  }
  if (bMsg) MsgAviso(QStringLiteral("\r\n") + gDbErrDesc + '\n' + '[' + sql + ']', MsgStyle::Exclamation);
  return -1;
}

// Returns the cached prepared query for this SQL on this connection, preparing it on first use. A
// failed prepare records the driver error and returns nullptr, so nothing is cached.
Prepared* PreparedFor(const DbConn& conn, const QString& sql) {
  auto& m = gPrepared[conn.get()];
  auto it = m.find(sql);
  if (it != m.end()) return &it->second;
  auto q = std::make_unique<QSqlQuery>(conn->Database());
  q->setForwardOnly(true);  // rows are read once, into the recordset
  if (!q->prepare(sql)) {
    RecordQtError(*conn, q->lastError());
    return nullptr;
  }
  // Once more than 200 texts are cached for a connection, all of them are dropped before the new
  // one is added, which bounds memory for SQL built with literals.
  if (m.size() > 200) m.clear();
  return &m.emplace(sql, Prepared{std::move(q), nullptr}).first->second;
}

// A text bound as it was read (DbComoLeido).
struct TextoLeido {
  // Wrapper type DbComoLeido puts in a QVariant, so BindAll can tell a text read from the database
  // from one typed by the program.
  QString texto;
};

// Binds by position. Text read back goes in verbatim; other text goes through DbBindText, so an
// empty string may bind as NULL. A non-null bool binds as 1 or 0, and anything else as it is. It
// always returns true.
bool BindAll(const DbConn& conn, QSqlQuery* q, const QVariantList& values) {
  const int d = conn->Dialect();
  for (int i = 0; i < values.size(); ++i) {
    const QVariant& v = values[i];
    if (v.metaType() == QMetaType::fromType<TextoLeido>())
      q->bindValue(i, v.value<TextoLeido>().texto);
    else if (v.typeId() == QMetaType::QString)
      q->bindValue(i, DbBindText(v.toString(), d));
    else if (v.typeId() == QMetaType::Bool && !v.isNull())
      q->bindValue(i, v.toBool() ? 1 : 0);  // flags are stored as 1/0 in integer columns
    else
      q->bindValue(i, v);
  }
  return true;
}
}  // namespace

// ------------------------------------------------------------------ statement statistics
namespace {
DbStats gDbStats;
bool gDbStatsTiming = false;
// Steady clock, so the timing is not affected by changes to the wall clock.
qint64 NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// Null values and non-text values are returned unchanged; only a non-null string is wrapped.
QVariant DbComoLeido(const QVariant& leido) {
  if (leido.isNull() || leido.typeId() != QMetaType::QString) return leido;
  return QVariant::fromValue(TextoLeido{leido.toString()});
}

// Builds a null-safe equality test for each field and appends the matching values to vals.
// {"A","B"} on SQLite gives " AND A IS ? AND B IS ?", so a NULL that was read matches a NULL that
// is stored.
QString SqlIgualLeido(const QStringList& campos, const QVariantList& leidos, QVariantList& vals) {
  const QString igual =
      gDbDialect == DbDialectId::PostgreSql ? QStringLiteral(" IS NOT DISTINCT FROM ?") : QStringLiteral(" IS ?");
  QString w;
  for (int i = 0; i < campos.size(); ++i) {
    w += QStringLiteral(" AND ") + campos[i] + igual;
    // A missing value (leidos shorter than campos) binds as NULL.
    vals << DbComoLeido(leidos.value(i));
  }
  return w;
}

DbStats DbStatsRead() { return gDbStats; }
void DbStatsReset() { gDbStats = DbStats{}; }
void DbStatsTiming(bool on) { gDbStatsTiming = on; }

namespace {
std::function<void(const QString&)> gDbStatsTrace;
}

void DbStatsTrace(std::function<void(const QString& sql)> trace) { gDbStatsTrace = std::move(trace); }

// Counts every statement, including failed ones. The trace callback sees the SQL before it runs,
// and timing starts only when enabled.
DbStatScope::DbStatScope(const QString& sql) {
  ++gDbStats.statements;
  if (gDbStatsTrace && !sql.isEmpty()) gDbStatsTrace(sql);
  if (gDbStatsTiming) start_ = NowNanos();
}

DbStatScope::~DbStatScope() {
  // Adds elapsed time only for scopes that took a start time.
  if (start_ >= 0) gDbStats.nanos += NowNanos() - start_;
}

// ------------------------------------------------------------------ helpers of the layer
bool DbIsLockCode(DbEngine engine, const QString& nativeCode) {
  if (nativeCode.isEmpty()) return false;
  // SQLite reports extended result codes; the low byte is the primary code. For example,
  // SQLITE_BUSY_SNAPSHOT masks to SQLITE_BUSY.
  if (engine == DbEngine::SQLite) {
    bool ok = false;
    int c = nativeCode.toInt(&ok);
    if (!ok) return false;
    c &= 0xFF;
    return c == SQLITE_BUSY || c == SQLITE_LOCKED;
  }
  // PostgreSQL SQLSTATEs: 55P03 lock not available, 40001 serialization failure, 40P01 deadlock
  // detected.
  return nativeCode == QLatin1String("55P03") || nativeCode == QLatin1String("40001") ||
         nativeCode == QLatin1String("40P01");
}

bool DbIsDiscoLlenoCode(DbEngine engine, const QString& nativeCode) {
  // 53100 is PostgreSQL's disk_full; SQLite uses the low byte of its code, SQLITE_FULL.
  if (engine == DbEngine::PostgreSQL) return nativeCode == QLatin1String("53100");
  bool ok = false;
  const int c = nativeCode.toInt(&ok);
  return ok && (c & 0xFF) == SQLITE_FULL;
}

// Looks only at the first recorded error. 23505 is PostgreSQL's unique_violation.
bool DbClaveRepetida(const DbConn& conn) {
  if (!conn || conn->Errors().empty()) return false;
  const DbErrorEntry& e = conn->Errors().front();
  if (conn->Engine() == DbEngine::PostgreSQL) return e.NativeCode == QLatin1String("23505");
  // SQLite names the kind of constraint only in its message.
  bool ok = false;
  const int c = e.NativeCode.toInt(&ok);
  // The message test catches UNIQUE failures reported with only the primary code; the extended
  // codes also accept primary-key clashes.
  return ok && (c & 0xFF) == SQLITE_CONSTRAINT &&
         (e.Description.contains(QLatin1String("UNIQUE constraint"), Qt::CaseInsensitive) ||
          (c == SQLITE_CONSTRAINT_UNIQUE || c == SQLITE_CONSTRAINT_PRIMARYKEY));
}

void DbForgetPrepared(const DbConnection* conn) { gPrepared.erase(conn); }

// Formats 1234.56 with the user's regional separators (decimal "," when none is set). The logs
// show it as [Dec=...], to spot separator problems in numeric SQL.
QString DbDecCheck() {
  const RegionalSeps s = RegionalSettings();
  return FmtNumSeps(1234.56, s.Decimal.isEmpty() ? QStringLiteral(",") : s.Decimal, s.Thousand);
}

QVariant DbBindText(const QString& text, int dialect) {
  // SqlEncStr is asked for the SQL Server form when the dialect is MySql. The result is bound, not
  // spliced into SQL, so the marker becomes a plain apostrophe below.
  QString enc = SqlEncStr(text, true, dialect == DbDialectId::MySql ? DbDialectId::SqlServer : dialect);
  // An empty encoding binds as a null string.
  if (enc.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
  enc.replace(kMarkApos, QChar('\''));
  return enc;
}

namespace {
// Reaches the native statement through the driver handle, but only for SQLite and only when its
// type name matches. Otherwise it returns nullptr, and callers fall back to Qt's field metadata.
sqlite3_stmt* SqliteStmtOf(const DbConnection& conn, QSqlQuery& q) {
  if (conn.Engine() != DbEngine::SQLite || !q.result()) return nullptr;
  const QVariant h = q.result()->handle();
  if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) return *static_cast<sqlite3_stmt* const*>(h.data());
  return nullptr;
}

// True when the columns kept for a prepared statement are still those of its
// rows (SQLite prepares a statement again after a change of the schema, and
// a "SELECT *" then has other columns; PostgreSQL refuses the statement).
bool SameColumns(const Recordset::Columns& kept, sqlite3_stmt* stmt) {
  // Without a native statement there is nothing to compare, so kept columns are reused.
  if (!stmt) return true;
  const int n = sqlite3_column_count(stmt);
  if (n != static_cast<int>(kept.cols.size())) return false;
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    if (!name) return false;
    // For example, "t.Codigo" is compared as "Codigo", the way the driver names the field.
    const char* dot = std::strrchr(name, '.');  // the driver names a column by what follows its last dot
    if (!QAnyStringView::equal(kept.cols[i].name, QUtf8StringView(dot ? dot + 1 : name))) return false;
  }
  return true;
}

// SQLite columns take their type and length from the declared type; a column with no declaration,
// such as an expression, stays 0. Other engines use the driver's meta type and field length.
std::vector<Recordset::Column> ColumnsOfQuery(QSqlQuery& q, sqlite3_stmt* stmt) {
  const QSqlRecord rec = q.record();
  const int n = rec.count();
  std::vector<Recordset::Column> cols(n);
  for (int i = 0; i < n; ++i) {
    const QSqlField f = rec.field(i);
    cols[i].name = f.name();
    if (stmt) {
      const char* decl = sqlite3_column_decltype(stmt, i);
      if (decl) cols[i].type = AdTypeOfDecl(QString::fromUtf8(decl), &cols[i].size);
    } else {
      cols[i].type = AdTypeOfMeta(f.metaType().id());
      if (AdTypeIsText(cols[i].type) && f.length() > 0) cols[i].size = f.length();
    }
  }
  return cols;
}
}  // namespace

// Reads every row of an executed query into one row-major vector: value (row r, column i) sits at
// r*n+i. A statement that returns no rows gives a recordset with no columns. When kept is given,
// it is updated to the columns used.
RsPtr DbRecordsetFromQuery(const DbConnection& conn, QSqlQuery& q, const QString& sql, Recordset::ColumnsPtr* kept) {
  Recordset::ColumnsPtr cols;
  std::vector<QVariant> vals;
  if (q.isSelect()) {
    sqlite3_stmt* stmt = SqliteStmtOf(conn, q);
    if (kept && *kept && SameColumns(**kept, stmt))
      cols = *kept;
    else
      cols = std::make_shared<const Recordset::Columns>(ColumnsOfQuery(q, stmt));
    if (kept) *kept = cols;
    const int n = static_cast<int>(cols->cols.size());
    // A long result reserves room for many more rows at once: memory only
    // reserved costs nothing until written, while growing by doubling copies
    // every value again at each step, each time into fresh memory.
    constexpr std::size_t kLargo = std::size_t(1) << 17, kSalto = 16;
    // q.size() is -1 when the driver cannot tell the row count, as with forward-only queries; then
    // no room is reserved in advance.
    if (q.size() > 0) vals.reserve(static_cast<std::size_t>(q.size()) * n);
    while (q.next()) {
      // Once capacity reaches 131072 values and the next row does not fit, room grows 16 times at
      // once, for example to 2097152. From there on, normal growth applies.
      if (vals.size() + n > vals.capacity() && vals.capacity() >= kLargo && vals.capacity() < kLargo * kSalto)
        vals.reserve(vals.capacity() * kSalto);
      for (int i = 0; i < n; ++i) vals.push_back(q.value(i));
    }
    // Expressions without a declared type take the type of their first value.
    bool untyped = false;
    // A kept column list already typed from values has no 0 types, so shared lists are not copied
    // again.
    for (const auto& c : cols->cols) untyped = untyped || c.type == 0;
    if (untyped) {
      std::vector<Recordset::Column> typed = cols->cols;
      for (int i = 0; i < n; ++i) {
        if (typed[i].type != 0) continue;
        // Walks column i down the rows in steps of n until the first non-null value.
        for (std::size_t v = i; v < vals.size(); v += n)
          if (!vals[v].isNull()) {
            typed[i].type = AdTypeOfValue(vals[v]);
            break;
          }
        // A column that is null in every row, or in a result with no rows, defaults to Integer.
        if (typed[i].type == 0) typed[i].type = AdType::Integer;
      }
      cols = std::make_shared<const Recordset::Columns>(std::move(typed));
    }
  } else {
    cols = std::make_shared<const Recordset::Columns>(std::vector<Recordset::Column>{});
  }
  auto rs = std::make_shared<Recordset>();
  rs->Init(sql, std::move(cols), std::move(vals));
  return rs;
}

bool AdTypeIsText(int t) {
  return t == AdType::Char || t == AdType::WChar || t == AdType::VarChar || t == AdType::LongVarChar ||
         t == AdType::VarWChar || t == AdType::LongVarWChar;
}

// ------------------------------------------------------------------ Recordset
namespace {
// A column name's hash over its case-folded characters: names that compare
// equal without regard to case hash alike.
std::size_t FoldedHash(const QString& name) {
  // 64-bit FNV-1a offset basis and prime. ASCII letters are lowered directly; other characters go
  // through Unicode case folding, matching the case-insensitive compare in IndexOf.
  std::size_t h = 1469598103934665603ull;
  for (const QChar ch : name) {
    char16_t c = ch.unicode();
    if (c < 128) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c + 32);
    } else {
      c = ch.toCaseFolded().unicode();
    }
    h = (h ^ c) * 1099511628211ull;
  }
  return h;
}
}  // namespace

// Open-addressing table of column indexes plus one, where 0 marks an empty slot. The size is a
// power of two, at least 8 and at least twice the column count: 3 columns give 8, 5 give 16.
// Linear probing, so a lookup always meets an empty slot.
Recordset::Columns::Columns(std::vector<Column> c) : cols(std::move(c)) {
  std::size_t cap = 8;
  while (cap < cols.size() * 2) cap <<= 1;
  slots_.assign(cap, 0);
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    std::size_t k = FoldedHash(cols[i].name) & (cap - 1);
    bool repeated = false;
    for (; slots_[k] != 0; k = (k + 1) & (cap - 1))
      if (cols[slots_[k] - 1].name.compare(cols[i].name, Qt::CaseInsensitive) == 0) {
        repeated = true;
        break;
      }
    // Of two names equal apart from case, only the first is entered, so IndexOf returns the
    // leftmost column.
    if (!repeated) slots_[k] = i + 1;
  }
}

int Recordset::Columns::IndexOf(const QString& name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = FoldedHash(name) & mask; slots_[k] != 0; k = (k + 1) & mask)
    if (cols[slots_[k] - 1].name.compare(name, Qt::CaseInsensitive) == 0) return slots_[k] - 1;
  return -1;
}

// Flattens row lists. A short row is padded with nulls and extra values are dropped, so each row
// has exactly one value per column.
void Recordset::Init(const QString& sql, std::vector<Column> cols, std::vector<QVariantList> rows) {
  std::vector<QVariant> vals;
  vals.reserve(rows.size() * cols.size());
  for (auto& r : rows)
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) vals.push_back(i < r.size() ? r[i] : QVariant());
  Init(sql, std::make_shared<const Columns>(std::move(cols)), std::move(vals));
}

void Recordset::Init(const QString& sql, ColumnsPtr cols, std::vector<QVariant> values) {
  sql_ = sql;
  // A null column list becomes an empty one, so cols_ is never null after Init.
  cols_ = cols ? std::move(cols) : std::make_shared<const Columns>(std::vector<Column>{});
  vals_ = std::move(values);
  // Row count is values divided by columns. With no columns there are 0 rows, whatever the values.
  rows_ = cols_->cols.empty() ? 0 : static_cast<long>(vals_.size() / cols_->cols.size());
  pos_ = 0;
  // An empty result starts at both BOF and EOF; otherwise the position is the first row.
  bof_ = rows_ == 0;
  open_ = true;
}

bool Recordset::Eof() const { return pos_ >= rows_; }
bool Recordset::Bof() const { return bof_ || rows_ == 0; }

void Recordset::MoveNext() {
  // EOF is reached by moving one past the last row; MoveNext never goes further.
  if (pos_ < rows_) ++pos_;
  bof_ = false;
}

void Recordset::MovePrevious() {
  // Stepping back from the first row leaves pos_ at 0 with bof_ set, so Fields returns no value
  // until MoveNext.
  if (pos_ >= 0) --pos_;
  if (pos_ < 0) {
    pos_ = 0;
    bof_ = true;
  }
}

void Recordset::MoveFirst() {
  pos_ = 0;
  bof_ = rows_ == 0;
}

void Recordset::MoveLast() {
  // An empty recordset stays at position 0, which is both BOF and EOF.
  pos_ = rows_ == 0 ? 0 : rows_ - 1;
  bof_ = rows_ == 0;
}

QString Recordset::FieldName(int i) const {
  return i >= 0 && i < FieldCount() ? cols_->cols[i].name : QString();
}

int Recordset::FieldIndex(const QString& name) const { return cols_ ? cols_->IndexOf(name) : -1; }

Field Recordset::Fields(int i) const {
  Field f;
  if (i < 0 || i >= FieldCount()) {
    WriteLogMes(QStringLiteral("Recordset: no existe la columna ") + QString::number(i) + QStringLiteral(" [") +
                sql_ + ']');
    return f;
  }
  const Column& c = cols_->cols[i];
  f.Name = c.name;
  f.Type = c.type;
  f.DefinedSize = c.size;
  f.Exists = true;
  // Off the rows (EOF or BOF), the field carries its name and type but an empty Value.
  if (!Eof() && !bof_) f.Value = vals_[static_cast<std::size_t>(pos_) * cols_->cols.size() + i];
  return f;
}

Field Recordset::Fields(const QString& name) const {
  const int i = FieldIndex(name);
  // An unknown name is logged and gives a Field with Exists left false, so callers can test it.
  if (i < 0) {
    WriteLogMes(QStringLiteral("Recordset: no existe el campo ") + name + QStringLiteral(" [") + sql_ + ']');
    Field f;
    f.Name = name;
    return f;
  }
  return Fields(i);
}

// Frees the rows but keeps the columns and SQL; CloseRs also frees the slot.
void Recordset::Close() {
  open_ = false;
  vals_.clear();
  rows_ = 0;
}

// ------------------------------------------------------------------ OpenRs / ExecSql / CloseRs
RsPtr OpenRs(const DbConn& conn, const QString& sqlIn, bool bMsg, const QString& tag, bool nullEmpty) {
  // Blank SQL returns nullptr with no error set, logged or shown.
  if (sqlIn.trimmed().isEmpty()) return nullptr;
  QString sql = sqlIn;
  // With nullEmpty, the text '' becomes NULL before the apostrophe marker is expanded, so escaped
  // apostrophes made from the marker are not turned into NULL.
  if (nullEmpty) sql = StrReemplaza(sql, QStringLiteral("''"), QStringLiteral("NULL"));
  // The apostrophe marker becomes an escaped apostrophe here as in ExecSql, so
  // a text is stored (and compared) the same way whichever routine ran it.
  sql = StrReemplaza(sql, QString(kMarkApos),
                     DbDialect(conn) == DbDialectId::MySql ? QStringLiteral("\\'") : QStringLiteral("''"));
  Err.Clear();
  gDbErrNo = 0;
  gDbErrDesc.clear();
  // FailIfLost runs before the open check, so a lost connection reports its own message, not "not
  // open".
  if (conn && FailIfLost(conn, QStringLiteral("OpenRs"), sql)) return nullptr;
  if (!conn || !conn->IsOpen()) {
    if (conn) conn->ClearErrors();
    DbErrorEntry e;
    e.Number = DbErr::NoConnection;
    e.Description = QStringLiteral("La conexión con la base de datos no está abierta");
    e.Source = QStringLiteral("zdremu");
    gDbErrNo = e.Number;
    gDbErrDesc = e.Description;
    WriteLogMes(QStringLiteral("OpenRs: Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc +
                QStringLiteral(" [") + sql + QStringLiteral("] [Dec=") + DbDecCheck() + QStringLiteral("-True]"));
    if (bMsg) MsgAviso(gDbErrDesc + '\n' + '[' + sql + ']', MsgStyle::Exclamation);
    return nullptr;
  }
  conn->ClearErrors();
  RsPtr rs;
  {
    DbStatScope stat(sql);
    QSqlQuery q(conn->Database());
    q.setForwardOnly(true);
    if (q.exec(sql))
      rs = DbRecordsetFromQuery(*conn, q, sql);
    else
      RecordQtError(*conn, q.lastError());
  }
  // A failed query on a lost connection is rerun from the original SQL after one reconnect, and
  // the rerun registers its own slot.
  if (!rs && DbConnectionGone(*conn)) {
    if (DbRecoverLost(*conn, sql)) {
      ++gReconnectDepth;
      RsPtr again = OpenRs(conn, sqlIn, bMsg, tag, nullEmpty);
      --gReconnectDepth;
      return again;
    }
    FailIfLost(conn, QStringLiteral("OpenRs"), sql);
    return nullptr;
  }
  if (!rs) {
    FailOpenRs(conn, sql, bMsg);
    return nullptr;
  }
  // The recordset is registered for RsOpenSources; CloseRs must be called to free its slot.
  RsSlotAdd(rs, sql, tag);
  return rs;
}

long ExecSql(const DbConn& conn, const QString& sqlIn, bool bMsg, int retry) {
  if (!conn || sqlIn.trimmed().isEmpty()) return -1;
  // A positive gDbDialect overrides the connection's dialect.
  int dialect = gDbDialect >= 1 ? gDbDialect : DbDialect(conn);
  QString sql = sqlIn;
  if (dialect == DbDialectId::MySql) {
    sql = StrReemplaza(sql, QString(kMarkApos), QStringLiteral("\\'"));
  } else {
    // Order matters: '' becomes NULL before the marker is expanded to ''. The other order would
    // turn escaped apostrophes into NULL. MySql keeps '' and escapes with a backslash.
    sql = StrReemplaza(sql, QStringLiteral("''"), QStringLiteral("NULL"));
    sql = StrReemplaza(sql, QString(kMarkApos), QStringLiteral("''"));
  }
  if (FailIfLost(conn, QStringLiteral("ExecSql"), sql)) return -1;
  if (!conn->IsOpen()) {
    gDbRowsAff = -1;
    gDbErrNo = DbErr::NoConnection;
    gDbErrDesc = QStringLiteral("La conexión con la base de datos no está abierta");
    WriteLogMes(QStringLiteral("ExecSql: bMsg=") + (bMsg ? QStringLiteral("True") : QStringLiteral("False")) +
                QStringLiteral(", ; Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc +
                QStringLiteral("; [") + sql + QStringLiteral("] [Dec=") + DbDecCheck() + QStringLiteral("-True]"));
    if (bMsg) MsgAviso(QStringLiteral("\r\n") + gDbErrDesc + '\n' + '[' + sql + ']', MsgStyle::Exclamation);
    return -1;
  }
  return ExecConverted(conn, sql, bMsg, retry);
}

// Closes, frees the slot and resets the caller's pointer, so a second CloseRs on it does nothing.
void CloseRs(RsPtr& rs) {
  if (!rs) return;
  rs->Close();
  RsSlotFree(rs);
  rs.reset();
}

// Runs through the per-connection prepared cache with positional values. Unlike ExecSql, it does
// not rewrite the SQL text: no '' to NULL and no marker expansion. There are no lock retries
// either; a lock error is reported like any other.
long ExecSqlParams(const DbConn& conn, const QString& sql, const QVariantList& values, bool bMsg, bool logValues) {
  if (!conn || sql.trimmed().isEmpty()) return -1;
  if (FailIfLost(conn, QStringLiteral("ExecSql"), sql)) return -1;
  Err.Clear();
  gDbRowsAff = -1;
  conn->ClearErrors();
  bool ok = false;
  // The driver may close a connection the server dropped: what counts is
  // whether it was open when the statement started.
  const bool wasOpen = conn->IsOpen();
  if (wasOpen) {
    DbStatScope stat(sql);
    // A failed prepare leaves p null and ok false; the error recorded by PreparedFor is then
    // reported below.
    Prepared* p = PreparedFor(conn, sql);
    if (p) {
      QSqlQuery* q = p->q.get();
      BindAll(conn, q, values);
      ok = q->exec();
      if (ok) {
        if (IsDml(sql)) gDbRowsAff = q->numRowsAffected();
        // finish() releases the statement's result so the cached query can run again and does not
        // keep read locks.
        q->finish();
      } else {
        RecordQtError(*conn, q->lastError());
        // The cached query is dropped after any failure, so the next call prepares it again.
        gPrepared[conn.get()].erase(sql);
      }
    }
  }
  if (ok) {
    gDbErrNo = 0;
    gDbErrDesc.clear();
    DbgTrace(QStringLiteral("ExecSql: OK [") + sql + ']');
    return gDbRowsAff == -1 ? 1 : gDbRowsAff;
  }
  if (wasOpen && DbConnectionGone(*conn)) {
    if (DbRecoverLost(*conn, sql)) {
      ++gReconnectDepth;
      const long r = ExecSqlParams(conn, sql, values, bMsg, logValues);
      --gReconnectDepth;
      return r;
    }
    FailIfLost(conn, QStringLiteral("ExecSql"), sql);
    return -1;
  }
  // With no recorded error, the number defaults to NoConnection; this covers a connection that was
  // already closed when the call started.
  gDbErrNo = conn->Errors().empty() ? DbErr::NoConnection : conn->Errors().front().Number;
  long first = 0;
  gDbErrDesc = DbErrNumText(gDbErrNo) + AdoErrText(conn, first);
  QStringList shown;
  // When logValues is false, the values are left out of the log and replaced by a fixed note.
  if (logValues)
    for (const QVariant& v : values)
      shown << (v.isNull() ? QStringLiteral("NULL")
                : v.metaType() == QMetaType::fromType<TextoLeido>() ? v.value<TextoLeido>().texto
                                                                     : v.toString());
  else
    shown << QStringLiteral("valores omitidos");
  WriteLogMes(QStringLiteral("ExecSql: bMsg=") + (bMsg ? QStringLiteral("True") : QStringLiteral("False")) +
              QStringLiteral(", ; Error ") + QString::number(gDbErrNo) + QStringLiteral(", ") + gDbErrDesc +
              QStringLiteral("; [") + sql + QStringLiteral("] (") + shown.join(QStringLiteral(", ")) +
              QStringLiteral(") [Dec=") + DbDecCheck() + QStringLiteral("-True]"));
  if (bMsg) MsgAviso(QStringLiteral("\r\n") + gDbErrDesc + '\n' + '[' + sql + ']', MsgStyle::Exclamation);
  return -1;
}

RsPtr OpenRsParams(const DbConn& conn, const QString& sql, const QVariantList& values, bool bMsg,
                   const QString& tag) {
  if (!conn || sql.trimmed().isEmpty()) return nullptr;
  if (FailIfLost(conn, QStringLiteral("OpenRs"), sql)) return nullptr;
  Err.Clear();
  gDbErrNo = 0;
  gDbErrDesc.clear();
  conn->ClearErrors();
  RsPtr rs;
  const bool wasOpen = conn->IsOpen();
  if (wasOpen) {
    DbStatScope stat(sql);
    Prepared* p = PreparedFor(conn, sql);
    if (p) {
      QSqlQuery* q = p->q.get();
      BindAll(conn, q, values);
      if (q->exec()) {
        // The prepared statement's kept columns are offered for reuse and replaced when the
        // result's columns changed.
        rs = DbRecordsetFromQuery(*conn, *q, sql, &p->cols);
        q->finish();
      } else {
        RecordQtError(*conn, q->lastError());
        gPrepared[conn.get()].erase(sql);
      }
    }
  } else {
    DbErrorEntry e;
    e.Number = DbErr::NoConnection;
    e.Description = QStringLiteral("La conexión con la base de datos no está abierta");
    // The error is recorded on the connection so FailOpenRs reports it like a driver error.
    conn->AddError(e);
  }
  if (!rs && wasOpen && DbConnectionGone(*conn)) {
    if (DbRecoverLost(*conn, sql)) {
      ++gReconnectDepth;
      RsPtr again = OpenRsParams(conn, sql, values, bMsg, tag);
      --gReconnectDepth;
      return again;
    }
    FailIfLost(conn, QStringLiteral("OpenRs"), sql);
    return nullptr;
  }
  if (!rs) {
    FailOpenRs(conn, sql, bMsg);
    return nullptr;
  }
  RsSlotAdd(rs, sql, tag);
  return rs;
}

// ------------------------------------------------------------------ open recordsets
void RsSlotAdd(const RsPtr& rs, const QString& sql, const QString& tag) {
  if (!rs) return;
  // Takes the first free slot; when all 31 are taken, the recordset is still counted but not
  // listed.
  for (auto& s : gRsSlots) {
    if (s.ptr == nullptr) {
      s.rs = rs;
      s.ptr = rs.get();
      s.sql = sql;
      s.tag = tag;
      break;
    }
  }
  ++gRsOpenCount;
}

void RsSlotFree(const RsPtr& rs) {
  if (!rs) return;
  for (auto& s : gRsSlots) {
    // A slot of a recordset dropped without CloseRs may hold the same address.
    if (s.ptr == rs.get() && s.rs.lock() == rs) {
      s = RsSlot{};
      break;
    }
  }
  --gRsOpenCount;
}

int RsOpenCount() { return gRsOpenCount; }

// Clears every slot and the count without closing any recordset; the recordsets themselves are
// untouched.
void RsSlotsForget() {
  for (auto& s : gRsSlots) s = RsSlot{};
  gRsOpenCount = 0;
}

// One entry per listed recordset: "tag: sql", or just the SQL when it has no tag.
QStringList RsOpenSources() {
  QStringList where;
  for (const auto& s : gRsSlots)
    if (s.ptr) where << (s.tag.isEmpty() ? s.sql : s.tag + QStringLiteral(": ") + s.sql);
  return where;
}

void ChkOpenRsLeaks(bool show) {
  // Warns only when asked and when gEnIde is set; otherwise the count is left as it is.
  if (gRsOpenCount > 0 && show && gEnIde)
    MsgAviso(QStringLiteral("Quedaron ") + QString::number(gRsOpenCount) + QStringLiteral(" recordsets abiertos"), MsgStyle::Exclamation);
}

// One line per recorded error, with its number in 32-bit hex, description, source plus native
// code, and help topic. firstNo gets the first error's number.
QString AdoErrText(const DbConn& conn, long& firstNo) {
  firstNo = 0;
  QString text;
  if (!conn) return text;
  for (const auto& e : conn->Errors()) {
    if (text.isEmpty()) firstNo = e.Number;
    QString src = e.Source;
    if (!e.NativeCode.isEmpty()) src += ' ' + e.NativeCode;
    const QString line = QStringLiteral("Error ") + Hex8(e.Number) + QStringLiteral(", ") + e.Description +
                         QStringLiteral(" (Source: ") + src + QStringLiteral(", topic: ") +
                         QString::number(e.HelpContext) + ')';
    // A line already contained in the text (ignoring case) is skipped, so repeated driver errors
    // appear once.
    if (text.contains(line, Qt::CaseInsensitive)) continue;
    if (!text.isEmpty()) text += '\n';
    text += line;
  }
  return text;
}
