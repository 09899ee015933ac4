// The connection object over QtSql, the SQLite functions that make text
// comparisons case-insensitive, and the small routines that read a
// connection's settings and the server's clock.
#include <sqlite3.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "ArchivoNuevo.h"
#include "Db.h"
#include "DbEtapa.h"
#include "DbInternal.h"
#include "EnvUtil.h"

namespace {
std::mutex gEtapasMutex;
std::map<const DbConnection*, uint64_t> gEtapas;  // by connection alive
uint64_t gUltimaEtapa = 0;
}  // namespace

uint64_t DbEtapaTrans(const DbConnection* conn) {
  std::lock_guard<std::mutex> l(gEtapasMutex);
  const auto it = gEtapas.find(conn);
  return it == gEtapas.end() ? 0 : it->second;
}

void DbNuevaEtapaTrans(const DbConnection* conn) {
  std::lock_guard<std::mutex> l(gEtapasMutex);
  gEtapas[conn] = ++gUltimaEtapa;
}

int gDbDialect = DbDialectId::SQLite;
DbConn gDbConn;
long gFechaServidor = 0;
bool gEmprSeparadas = false;

namespace {
QAtomicInt gConnSeq;

// ---- SQLite: Unicode case folding for NOCASE, lower/upper, LIKE, Concat.
QString ArgText(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  int n = sqlite3_value_bytes(v);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), n) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& s) {
  QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// Order of a folded text among the letters: accents and other marks left
// out, "ñ" a letter of its own between "n" and "o".
QString SortKey(const QString& folded) {
  QString k;
  k.reserve(folded.size());
  for (QChar c : folded) {
    const ushort u = c.unicode();
    if (u < 0x80) {
      k += c;
    } else if (u == 0x00F1) {
      k += QLatin1Char('n');
      k += QChar(0x7F);
    } else {
      for (QChar x : QString(c).normalized(QString::NormalizationForm_D))
        if (x.category() != QChar::Mark_NonSpacing && x.category() != QChar::Mark_SpacingCombining &&
            x.category() != QChar::Mark_Enclosing)
          k += x;
    }
  }
  return k;
}

// Texts compare equal when they differ only in case; they sort by their
// letters first (Álvarez among the A, Ñ after N), accents breaking ties.
int NoCaseCompare(void*, int n1, const void* s1, int n2, const void* s2) {
  // Plain ASCII texts (the common case) compare without building strings.
  const auto* p1 = static_cast<const unsigned char*>(s1);
  const auto* p2 = static_cast<const unsigned char*>(s2);
  const int n = n1 < n2 ? n1 : n2;
  int i = 0;
  for (; i < n; ++i) {
    unsigned char c1 = p1[i], c2 = p2[i];
    if (c1 >= 0x80 || c2 >= 0x80) break;
    if (c1 >= 'A' && c1 <= 'Z') c1 += 32;
    if (c2 >= 'A' && c2 <= 'Z') c2 += 32;
    if (c1 != c2) return c1 < c2 ? -1 : 1;
  }
  if (i == n) return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
  const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1).toCaseFolded();
  const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2).toCaseFolded();
  const int byLetters = SortKey(a).compare(SortKey(b));
  if (byLetters != 0) return byLetters < 0 ? -1 : 1;
  const int exact = a.compare(b);
  return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toLower());
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toUpper());
}

// SQL Server's Concat: NULL parts count as empty texts.
void FnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  QString r;
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) != SQLITE_NULL) r += ArgText(argv[i]);
  ResultText(ctx, r);
}

}  // namespace

// LIKE with % and _, case-insensitive over all of Unicode (the caller folds
// both texts), optional escape character. One back-track point: at a
// mismatch only the last % takes one more character, so any pattern over
// any text ends after at most len(pattern) * len(text) steps, in constant
// memory beyond the pattern's tokens.
bool DbLikeMatch(const QString& pat, const QString& s, QChar esc, bool hasEsc) {
  // Tokens: a literal character, '_' (any one) or '%' (any run; repeats merged).
  enum Kind : char { Lit, One, Run };
  struct Tok {
    Kind kind;
    QChar ch;
  };
  std::vector<Tok> toks;
  toks.reserve(static_cast<size_t>(pat.size()));
  for (qsizetype i = 0; i < pat.size(); ++i) {
    const QChar p = pat[i];
    if (hasEsc && p == esc && i + 1 < pat.size()) {
      toks.push_back({Lit, pat[++i]});
    } else if (p == QLatin1Char('%')) {
      if (toks.empty() || toks.back().kind != Run) toks.push_back({Run, QChar()});
    } else if (p == QLatin1Char('_')) {
      toks.push_back({One, QChar()});
    } else {
      toks.push_back({Lit, p});
    }
  }
  const size_t m = toks.size();
  const qsizetype n = s.size();
  size_t j = 0;
  qsizetype i = 0;
  size_t runTok = SIZE_MAX;  // the last % met, and where its run now ends
  qsizetype runEnd = 0;
  while (i < n) {
    if (j < m && (toks[j].kind == One || (toks[j].kind == Lit && toks[j].ch == s[i]))) {
      ++i;
      ++j;
    } else if (j < m && toks[j].kind == Run) {
      runTok = j++;
      runEnd = i;
    } else if (runTok != SIZE_MAX) {
      j = runTok + 1;
      i = ++runEnd;
    } else {
      return false;
    }
  }
  while (j < m && toks[j].kind == Run) ++j;
  return j == m;
}

namespace {
void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  // like(pattern, text[, escape])
  const QString pat = ArgText(argv[0]).toCaseFolded();
  const QString s = ArgText(argv[1]).toCaseFolded();
  QChar esc;
  bool hasEsc = false;
  if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
    QString e = ArgText(argv[2]);
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    esc = e[0].toCaseFolded();
    hasEsc = true;
  }
  sqlite3_result_int(ctx, DbLikeMatch(pat, s, esc, hasEsc) ? 1 : 0);
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.data());
}

void SqliteKeepLog(const QSqlDatabase& db, bool keep) {
  if (sqlite3* h = SqliteHandle(db)) {
    int on = keep ? 1 : 0;
    sqlite3_file_control(h, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
  }
}

bool RegisterSqliteFunctions(const QSqlDatabase& db) {
  sqlite3* h = SqliteHandle(db);
  if (!h) return false;
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  bool ok = sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, NoCaseCompare, nullptr) == SQLITE_OK;
  ok &= sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, FnLower, nullptr, nullptr, nullptr) == SQLITE_OK;
  ok &= sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, FnUpper, nullptr, nullptr, nullptr) == SQLITE_OK;
  ok &= sqlite3_create_function_v2(h, "like", 2, flags, nullptr, FnLike, nullptr, nullptr, nullptr) == SQLITE_OK;
  ok &= sqlite3_create_function_v2(h, "like", 3, flags, nullptr, FnLike, nullptr, nullptr, nullptr) == SQLITE_OK;
  ok &= sqlite3_create_function_v2(h, "concat", -1, flags, nullptr, FnConcat, nullptr, nullptr, nullptr) ==
        SQLITE_OK;
  return ok;
}

// The address that opens a database file only to read it: nothing is
// written to it or beside it, and a write-ahead log is read as it lies (its
// committed changes seen, none copied into the file). A log with content is
// read through its index file opened read-only; with no other connection on
// the file the engine reads the log into its own memory. The engine reads a
// log only with an index file beside it: a missing one is made empty (what
// any connection would make), named in made for the connection to remove.
// Without a log's content (nor a rollback journal, which the engine refuses
// to read past without writing) the file alone is the database: it is read
// as such, without locks or files beside it.
QString SqliteReadOnlyUri(const QString& file, QString* made) {
  const QString abs = QFileInfo(file).absoluteFilePath();
  QUrl u = QUrl::fromLocalFile(abs);
  if (QFileInfo(abs + QStringLiteral("-wal")).size() > 0) {
    const QString shm = abs + QStringLiteral("-shm");
    if (!QFileInfo::exists(shm) && CreaArchivoVacio(shm)) *made = shm;
    u.setQuery(QStringLiteral("mode=ro&readonly_shm=1"));
  } else if (QFileInfo(abs + QStringLiteral("-journal")).size() > 0) {
    u.setQuery(QStringLiteral("mode=ro"));
  } else {
    u.setQuery(QStringLiteral("mode=ro&immutable=1"));
  }
  return u.toString(QUrl::FullyEncoded);
}

// code: the engine's own code of the failure (SQLite's result code: a
// damaged file is told apart by it).
bool RunSetup(QSqlDatabase& db, const QString& sql, QString* err, QString* code = nullptr) {
  QSqlQuery q(db);
  if (q.exec(sql)) return true;
  if (err) *err = q.lastError().text();
  if (code) *code = q.lastError().nativeErrorCode();
  return false;
}

// True when the server folds accented letters in lower() and citext.
bool PgFoldsAccents(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QString::fromUtf8("SELECT lower('É') = 'é', 'JOSÉ'::citext = 'josé'")) || !q.next()) return false;
  return q.value(0).toBool() && q.value(1).toBool();
}

// Indexes on NOCASE texts written in another order (SQLite's own ASCII
// NOCASE, or an earlier edition) would make lookups miss rows: a file
// without our id has them rebuilt once. A read-only file is left as it is.
void RebuildForeignTextIndexes(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next() || q.value(0).toInt() == kZdrFileId) return;
  q.finish();
  if (RunSetup(db, QStringLiteral("REINDEX NOCASE"), nullptr))
    RunSetup(db, QStringLiteral("PRAGMA application_id = %1").arg(kZdrFileId), nullptr);
}
}  // namespace

// ------------------------------------------------------------------ DbConnection
DbConnection::DbConnection() = default;

DbConnection::~DbConnection() {
  Close();
  std::lock_guard<std::mutex> l(gEtapasMutex);
  gEtapas.erase(this);
}

int DbConnection::Dialect() const {
  return params_.engine == DbEngine::PostgreSQL ? DbDialectId::PostgreSql : DbDialectId::SQLite;
}

bool DbConnection::IsOpen() const { return open_ && QSqlDatabase::database(qtName_, false).isOpen(); }

QSqlDatabase DbConnection::Database() const { return QSqlDatabase::database(qtName_, false); }

QString DbCausaEscrituraSqlite(const QSqlDatabase& db, const QString& file) {
  if (file.isEmpty() || file == QStringLiteral(":memory:")) return QString();
  sqlite3* h = SqliteHandle(db);
  return CausaFallaEscritura(QFileInfo(file).absolutePath(), h ? sqlite3_system_errno(h) : 0);
}

QString DbSqliteCodigo(const QSqlDatabase& db, const QString& texto) {
  if (!texto.isEmpty())
    for (int c = SQLITE_ERROR; c <= SQLITE_NOTADB; ++c)
      if (texto == QLatin1String(sqlite3_errstr(c))) return QString::number(c);
  if (sqlite3* h = SqliteHandle(db)) {
    const int c = sqlite3_extended_errcode(h);
    if (c != SQLITE_OK && c != SQLITE_ROW && c != SQLITE_DONE) return QString::number(c);
  }
  return QString();
}

QString DbCausaFalla(DbEngine engine, const QSqlDatabase& db, const QString& file, const QString& nativeCode) {
  if (DbIsDiscoLlenoCode(engine, nativeCode)) return CausaErrorArchivo(ENOSPC);
  if (engine == DbEngine::SQLite && (nativeCode.toInt() & 0xFF) == SQLITE_IOERR) return DbCausaEscrituraSqlite(db, file);
  return QString();
}

QString DbTextoError(const QSqlDatabase& db, const QSqlError& e) {
  const DbEngine engine = db.driverName().startsWith(QLatin1String("QPSQL")) ? DbEngine::PostgreSQL : DbEngine::SQLite;
  QString code = e.nativeErrorCode();
  if (code.isEmpty() && engine == DbEngine::SQLite) code = DbSqliteCodigo(db, e.databaseText().trimmed());
  const QString causa = DbCausaFalla(engine, db, engine == DbEngine::SQLite ? db.databaseName() : QString(), code);
  return causa.isEmpty() ? e.text() : causa + QStringLiteral(" (") + e.text() + QLatin1Char(')');
}

QString DbConnection::CausaEscritura() const {
  if (params_.engine != DbEngine::SQLite) return QString();
  return DbCausaEscrituraSqlite(Database(), params_.file);
}

QString DbConnection::SqliteCodigoDeTexto(const QString& texto) const { return DbSqliteCodigo(Database(), texto); }

bool DbConnection::DiscoLlenoDeSistema(const QString& nativeCode) const {
  if (params_.engine != DbEngine::SQLite || (nativeCode.toInt() & 0xFF) != SQLITE_IOERR) return false;
  sqlite3* h = SqliteHandle(Database());
  return h && sqlite3_system_errno(h) == ENOSPC;
}

QString DbConnection::CausaEnPalabras(const QString& texto, const QString& nativeCode) const {
  const QString causa = DbCausaFalla(params_.engine, Database(), params_.file, nativeCode);
  return causa.isEmpty() ? texto : causa;
}

void DbConnection::SetErrorFromQt(const QString& driverText, const QString& databaseText,
                                  const QString& nativeCode, bool connectFailure) {
  DbErrorEntry e;
  e.Source = params_.engine == DbEngine::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
  QString code = nativeCode;
  // Qt's SQLite driver gives no code for a failed COMMIT (nor for BEGIN and
  // ROLLBACK), only the engine's text: the code is the one whose text it is
  // (the engine's own table, sqlite3_errstr), or else the connection's last.
  if (code.isEmpty() && !connectFailure && params_.engine == DbEngine::SQLite)
    code = SqliteCodigoDeTexto(databaseText.trimmed());
  e.NativeCode = code;
  // One line: the engines' messages carry line breaks and indentation.
  QString d = databaseText.simplified();
  // SQLite reports a refusal of the driver itself (several statements at
  // once) as "not an error": the driver's text says what happened.
  if (d.isEmpty() || d == QLatin1String("not an error")) d = driverText.simplified();
  e.Description = CausaEnPalabras(d, code);
  if (DbIsDiscoLlenoCode(params_.engine, code) || DiscoLlenoDeSistema(code)) ++fallasDiscoLleno_;
  if (connectFailure)
    e.Number = DbErr::Connect;
  else if (DbIsLockCode(params_.engine, code))
    e.Number = DbErr::Locked;
  else
    e.Number = DbErr::Command;
  errors_.push_back(e);
}

namespace {
// The program's connection must close before the application object (and the
// SQL drivers with it) goes away.
void CloseAtExit() {
  if (gDbConn) gDbConn->Close();
  gDbConn.reset();
}
}  // namespace

bool DbConnection::Open(const DbConnectParams& p) {
  static const bool registered = [] {
    qAddPostRoutine(CloseAtExit);
    return true;
  }();
  (void)registered;
  Close();
  errors_.clear();
  params_ = p;
  qtName_ = QStringLiteral("zdr%1").arg(gConnSeq.fetchAndAddRelaxed(1) + 1);
  const bool pg = p.engine == DbEngine::PostgreSQL;
  QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), qtName_);
  if (!db.isValid()) {
    DbErrorEntry e;
    e.Number = DbErr::Connect;
    e.Source = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    e.Description = QStringLiteral("No está disponible el controlador de base de datos %1").arg(e.Source);
    errors_.push_back(e);
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
    return false;
  }
  if (pg) {
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setDatabaseName(p.database);
    db.setUserName(p.user);
    db.setPassword(p.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(p.connectTimeoutSec > 0 ? p.connectTimeoutSec : 8));
  } else {
    const QString espera = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(p.lockTimeoutMs > 0 ? p.lockTimeoutMs : 0);
    if (p.readOnly) {
      db.setDatabaseName(SqliteReadOnlyUri(p.file, &madeIndex_));
      db.setConnectOptions(espera + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
      QFileInfo fi(p.file);
      if (!p.file.isEmpty() && p.file != QStringLiteral(":memory:")) QDir().mkpath(fi.absolutePath());
      db.setDatabaseName(p.file);
      db.setConnectOptions(espera);
    }
  }
  db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  if (!db.open()) {
    QSqlError err = db.lastError();
    SetErrorFromQt(err.driverText(), err.databaseText(), err.nativeErrorCode(), true);
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
    return false;
  }
  QString setupErr, setupCode;
  bool ok = true;
  if (pg) {
    RunSetup(db, QStringLiteral("SET client_min_messages = warning"), nullptr);
    RunSetup(db, QStringLiteral("SET standard_conforming_strings = on"), nullptr);
    ok = RunSetup(db, QStringLiteral("SET lock_timeout = %1").arg(p.lockTimeoutMs > 0 ? p.lockTimeoutMs : 0),
                  &setupErr);
    if (ok && !p.schema.isEmpty()) {
      QString schema = p.schema;
      schema.replace('"', QStringLiteral("\"\""));
      ok = RunSetup(db, QStringLiteral("SET search_path TO \"%1\", public").arg(schema), &setupErr);
    }
    if (ok) {
      // Case-insensitive text columns use citext. Two sessions creating it at
      // the same moment may collide; the loser finds it made.
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")) || !q.next()) {
        QString ignored;
        if (!RunSetup(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"), &ignored)) {
          QSqlQuery again(db);
          if (!again.exec(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")) || !again.next())
            setupErr = ignored;  // reported below only when the type is used
        }
      }
      // Names are compared without regard to case, accents included: the
      // server must fold accented letters (a UTF-8 locale) and have citext.
      if (!PgFoldsAccents(db)) {
        ok = false;
        setupErr = QStringLiteral(
            "El servidor PostgreSQL no reconoce mayúsculas y minúsculas acentuadas (lower('É') = 'é' y "
            "'JOSÉ'::citext = 'josé' deben ser verdaderos). La base de datos debe crearse con codificación UTF8 y una "
            "configuración regional UTF-8 (LC_CTYPE, por ejemplo es_CL.UTF-8 o C.UTF-8), y el servidor debe tener "
            "la extensión citext (paquete postgresql-contrib).");
      }
    }
  } else {
    if (p.keepLog && !p.readOnly) SqliteKeepLog(db, true);
    ok = RegisterSqliteFunctions(db);
    if (!ok) setupErr = QStringLiteral("No se pudieron registrar las funciones de texto de SQLite");
    if (ok && p.walJournal && !p.readOnly && p.file != QStringLiteral(":memory:") && !p.file.isEmpty()) {
      ok = RunSetup(db, QStringLiteral("PRAGMA journal_mode=WAL"), &setupErr, &setupCode);
      // With the write-ahead log a commit is written to the log file without
      // waiting for the disk (the log is synced at each checkpoint): a
      // committed transaction survives a crash of the program, the file is
      // always consistent, and a power cut may lose only the last commits.
      // Only under the log: with a rollback journal NORMAL could leave a
      // damaged file after a power cut, so FULL (the default) stays then.
      QSqlQuery mode(db);
      if (ok && mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next() &&
          mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        ok = RunSetup(db, QStringLiteral("PRAGMA synchronous=NORMAL"), &setupErr, &setupCode);
    }
    if (ok && p.walJournal && !p.readOnly) RebuildForeignTextIndexes(db);
  }
  if (!ok) {
    DbErrorEntry e;
    e.Number = DbErr::Connect;
    e.Source = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    e.Description = CausaEnPalabras(setupErr, setupCode);
    e.NativeCode = setupCode;
    errors_.push_back(e);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
    return false;
  }
  open_ = true;
  return true;
}

bool DbConnection::Reconnect() {
  const DbConnectParams p = params_;
  const bool wasInTrans = inTrans_ || brokenTrans_;
  if (!Open(p)) return false;
  lost_ = false;
  // The server dropped the open transaction with the connection.
  inTrans_ = brokenTrans_ = wasInTrans;
  return true;
}

void DbConnection::KeepLog(bool keep) {
  params_.keepLog = keep;
  if (params_.engine == DbEngine::SQLite && !qtName_.isEmpty())
    SqliteKeepLog(QSqlDatabase::database(qtName_, false), keep);
}

void DbConnection::Close() {
  if (!qtName_.isEmpty()) {
    DbForgetPrepared(this);
    {
      QSqlDatabase db = QSqlDatabase::database(qtName_, false);
      if (db.isOpen()) {
        if (inTrans_) db.rollback();
        db.close();
      }
    }
    QSqlDatabase::removeDatabase(qtName_);
    qtName_.clear();
    open_ = false;
    inTrans_ = false;
  }
  // The empty index made only to read a log goes with the connection that
  // made it, unless another connection has taken it up meanwhile.
  if (!madeIndex_.isEmpty()) {
    if (QFileInfo(madeIndex_).size() == 0) QFile::remove(madeIndex_);
    madeIndex_.clear();
  }
}

QString DbConnection::ConnectionString() const {
  if (params_.engine == DbEngine::PostgreSQL)
    return QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;")
        .arg(params_.host)
        .arg(params_.port)
        .arg(params_.database);
  return QStringLiteral("Provider=SQLite;Data Source=%1;").arg(params_.file);
}

QString DbConnection::Param(const QString& key) const {
  const QString k = key.trimmed().toLower();
  if (k == QLatin1String("provider"))
    return params_.engine == DbEngine::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
  if (params_.engine == DbEngine::SQLite) {
    if (k == QLatin1String("data source") || k == QLatin1String("database")) return params_.file;
    return QString();
  }
  if (k == QLatin1String("server") || k == QLatin1String("data source") || k == QLatin1String("host"))
    return params_.host;
  if (k == QLatin1String("port")) return QString::number(params_.port);
  if (k == QLatin1String("database") || k == QLatin1String("initial catalog")) return params_.database;
  if (k == QLatin1String("uid") || k == QLatin1String("user") || k == QLatin1String("user id"))
    return params_.user;
  if (k == QLatin1String("pwd") || k == QLatin1String("password")) return params_.password;
  return QString();
}

bool DbConnection::BeginTrans() {
  if (!IsOpen() || inTrans_ || lost_) return false;
  DbStatScope stat;
  QSqlDatabase db = Database();
  errors_.clear();
  if (params_.engine == DbEngine::SQLite) {
    // The write lock is taken now (waiting the connection's lock time-out):
    // a deferred transaction that has read could never get it later.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      QSqlError e = q.lastError();
      SetErrorFromQt(e.driverText(), e.databaseText(), e.nativeErrorCode());
      return false;
    }
  } else if (!db.transaction()) {
    QSqlError e = db.lastError();
    SetErrorFromQt(e.driverText(), e.databaseText(), e.nativeErrorCode());
    db = QSqlDatabase();  // a reopening replaces the connection
    static bool again = false;  // one reopening, not a loop
    if (!again && !lost_ && DbConnectionGone(*this) && DbRecoverLost(*this, QStringLiteral("BEGIN"))) {
      again = true;
      const bool r = BeginTrans();
      again = false;
      return r;
    }
    return false;
  }
  inTrans_ = true;
  DbNuevaEtapaTrans(this);
  return true;
}

bool DbConnection::CommitTrans() {
  if (brokenTrans_) {
    inTrans_ = brokenTrans_ = false;
    DbErrorEntry e;
    e.Number = DbErr::NoConnection;
    e.Description = QStringLiteral("La transacción se perdió con la conexión");
    errors_.push_back(e);
    return false;
  }
  if (!IsOpen() || !inTrans_) return false;
  DbStatScope stat;
  QSqlDatabase db = Database();
  errors_.clear();
  inTrans_ = false;
  if (!db.commit()) {
    QSqlError e = db.lastError();
    SetErrorFromQt(e.driverText(), e.databaseText(), e.nativeErrorCode());
    db.rollback();
    return false;
  }
  return true;
}

bool DbConnection::RollbackTrans() {
  if (brokenTrans_) {
    inTrans_ = brokenTrans_ = false;
    return true;
  }
  if (!IsOpen() || !inTrans_) return false;
  DbStatScope stat;
  inTrans_ = false;
  return Database().rollback();
}

DbConn DbOpenConnection(const DbConnectParams& params, DbErrorEntry* err) {
  auto c = std::make_shared<DbConnection>();
  if (c->Open(params)) return c;
  if (err) *err = c->Errors().empty() ? DbErrorEntry{} : c->Errors().front();
  return nullptr;
}

// ------------------------------------------------------------------ settings of a connection
int DbDialect(const QString& cs) {
  auto has = [&](const char* s) { return cs.contains(QLatin1String(s), Qt::CaseInsensitive); };
  if (has("Provider=SQLite")) return DbDialectId::SQLite;
  if (has("Provider=PostgreSQL")) return DbDialectId::PostgreSql;
  if (has("Provider=MSDASQL") || has("Sql Server") || has("Provider=SQLNCLI") || has("Provider=SQLOLEDB"))
    return DbDialectId::SqlServer;
  if (has("MySQL")) return DbDialectId::MySql;
  return DbDialectId::Access;
}

int DbDialect(const DbConn& conn) {
  if (!conn) return gDbDialect;
  return DbDialect(conn->ConnectionString());
}

QString ConnStrKey(const QString& connStr, const QString& key) {
  const QString find = ';' + key + '=';
  int p = connStr.indexOf(find, 0, Qt::CaseInsensitive);
  if (p < 0) return QString();
  p += find.size();
  int e = connStr.indexOf(';', p);
  return (e < 0 ? connStr.mid(p) : connStr.mid(p, e - p)).trimmed();
}

QString ConnParam(const DbConn& conn, const QString& key) {
  if (!conn) return QString();
  // Our connections keep their settings apart from the descriptive string, so
  // a value holding ";" reads back whole.
  return conn->Param(key);
}

QString ConnServer(const DbConn& conn) {
  QString s = ConnParam(conn, QStringLiteral("Server"));
  if (s.isEmpty()) s = ConnParam(conn, QStringLiteral("Data Source"));
  return s;
}

QVariant DbServerName(const DbConn& conn) { return QVariant(ConnServer(conn)); }

QString DbServerVersion(const DbConn& conn) {
  const int d = DbDialect(conn);
  QString sql;
  QString prefix;
  switch (d) {
    case DbDialectId::SqlServer: sql = QStringLiteral("SELECT @@Version"); break;
    case DbDialectId::MySql: sql = QStringLiteral("SELECT @@Version"); prefix = QStringLiteral("MySQL "); break;
    case DbDialectId::SQLite: sql = QStringLiteral("SELECT sqlite_version()"); prefix = QStringLiteral("SQLite "); break;
    case DbDialectId::PostgreSql: sql = QStringLiteral("SELECT version()"); break;
    default: return QString();
  }
  RsPtr rs = OpenRs(conn, sql, false);
  if (!rs) return QString();
  QString v;
  if (!rs->Eof()) v = prefix + FldVal(rs, 0).toString();
  CloseRs(rs);
  return v;
}

QString SqlNowExpr(const DbConn& conn) {
  const int d = DbDialect(conn);
  if (d == DbDialectId::SqlServer) return QStringLiteral("GetDate()");
  // Our engines keep dates as date serials: "now" is written as one.
  if (d == DbDialectId::SQLite) return QStringLiteral("(julianday('now','localtime') - 2415018.5)");
  if (d == DbDialectId::PostgreSql)
    return QStringLiteral("(EXTRACT(EPOCH FROM LOCALTIMESTAMP)::float8 / 86400.0 + 25569.0)");
  if (!conn || conn->ConnectionString().left(5) != QLatin1String("ODBC;")) return QStringLiteral("NOW");
  if (gDbDialect == DbDialectId::MySql) return QStringLiteral("Now()");
  return QStringLiteral("{fn NOW()}");
}

double DbServerNow(const DbConn& conn) {
  const double local = zdrenv::SerialOf(QDateTime::currentDateTime());
  if (!conn || !conn->IsOpen()) return local;
  RsPtr rs = OpenRs(conn, QStringLiteral("SELECT ") + SqlNowExpr(conn), false);
  if (!rs) return local;
  double v = 0;
  if (!rs->Eof()) v = FldVal(rs, 0).toDouble();
  CloseRs(rs);
  return v > 0 ? v : local;
}

bool DbTableExists(const DbConn& conn, const QString& table) {
  if (!conn || !conn->IsOpen()) return false;
  QSqlQuery q(conn->Database());
  if (conn->Engine() == DbEngine::PostgreSQL) {
    q.prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE lower(c.relname) = lower(?) AND c.relkind IN ('r','v','p','m') "
                             "AND n.nspname = ANY (current_schemas(false))"));
  } else {
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"));
  }
  q.addBindValue(table);
  return q.exec() && q.next();
}
