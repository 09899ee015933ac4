/*
 * Prepares the database behind the engine-parameterized tests and checks what a test leaves in it.
 * DbEngineTest::SetUp opens an SQLite file under the test's data root or, when ZDR_TEST_PG is set,
 * a fresh uniquely named PostgreSQL schema, and publishes the connection in gDbConn; TearDown
 * closes it and drops that schema. VolcadoBase snapshots every table as sorted row strings, and
 * MismaBase compares such a snapshot with the database as it is now. OwnPgCluster runs a script
 * that starts, stops, restarts and removes a private cluster. PreparaBaseLegal builds an empty
 * schema up to kVersionBDLast, either new or by way of version 1036 with edited legal values.
 */
#include "DbTestSupport.h"

#include <set>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include "AppState.h"
#include "Schema.h"
#include "Upgrade.h"

namespace {
// Keeps schema names distinct between tests of one process; the pid and a random number set apart
// concurrent processes.
QAtomicInt gSchemaSeq;
}

// Reads space-separated key=value pairs such as "host=h port=5432 dbname=d user=u", so no value
// may contain a space. Unknown keys are ignored and missing ones keep the DbConnectParams
// defaults. When the variable is empty or blank, it returns false and leaves out untouched.
bool PgTestParams(DbConnectParams* out) {
  const QString info = qEnvironmentVariable("ZDR_TEST_PG").trimmed();
  if (info.isEmpty()) return false;
  DbConnectParams p;
  p.engine = DbEngine::PostgreSQL;
  const QStringList parts = info.split(' ', Qt::SkipEmptyParts);
  for (const QString& kv : parts) {
    const int eq = kv.indexOf('=');
    // Skips words with no '=' (-1) or that start with '=' (0).
    if (eq <= 0) continue;
    const QString k = kv.left(eq).trimmed().toLower();
    const QString v = kv.mid(eq + 1).trimmed();
    if (k == QLatin1String("host")) p.host = v;
    else if (k == QLatin1String("port")) p.port = v.toInt();
    else if (k == QLatin1String("dbname")) p.database = v;
    else if (k == QLatin1String("user")) p.user = v;
    else if (k == QLatin1String("password")) p.password = v;
  }
  *out = p;
  return true;
}

// Keys are lowercased so both engines' spellings of a table meet. Each row is its fields joined by
// '|', with NULL as "<NULL>", and each table's rows are sorted so that row order never counts as a
// change.
std::map<QString, QStringList> VolcadoBase() {
  const bool pg = gDbDialect == DbDialectId::PostgreSql;
  QStringList tablas;
  RsPtr rs = OpenRs(gDbConn,
                    pg ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() "
                                        "AND table_type='BASE TABLE'")
                       : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"),
                    false);
  for (; rs && !rs->Eof(); rs->MoveNext()) tablas << rs->Fields(0).Value.toString();
  if (rs) CloseRs(rs);
  std::map<QString, QStringList> volcado;
  for (const QString& t : tablas) {
    QStringList& filas = volcado[t.toLower()];
    // The catalog's own spelling, quoted: any case and character read as named.
    QString nombre = t;
    nombre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM \"") + nombre + QLatin1Char('"'), false);
    // A table that cannot be read still gets an entry, "<error>", so a later comparison sees it
    // rather than a missing table.
    if (!rs) {
      filas << QStringLiteral("<error>");
      continue;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList valores;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        const Field f = rs->Fields(i);
        valores << (f.IsNull() ? QStringLiteral("<NULL>") : f.Value.toString());
      }
      filas << valores.join(QLatin1Char('|'));
    }
    CloseRs(rs);
    filas.sort();
  }
  return volcado;
}

::testing::AssertionResult MismaBase(const std::map<QString, QStringList>& antes) {
  // Looks at the union of both snapshots' tables; a table on only one side compares as the single
  // row "<sin tabla>".
  const std::map<QString, QStringList> despues = VolcadoBase();
  std::set<QString> tablas;
  for (const auto& [t, f] : antes) tablas.insert(t);
  for (const auto& [t, f] : despues) tablas.insert(t);
  QStringList cambios;
  const auto filasDe = [](const std::map<QString, QStringList>& v, const QString& t) {
    const auto it = v.find(t);
    return it == v.end() ? QStringList{QStringLiteral("<sin tabla>")} : it->second;
  };
  for (const QString& t : tablas) {
    const QStringList a = filasDe(antes, t), d = filasDe(despues, t);
    // Unequal lists are reported even when only the count of a duplicated row changed; then both
    // samples below are empty.
    if (a == d) continue;
    QStringList idas, nuevas;
    for (const QString& f : a)
      if (!d.contains(f)) idas << f;
    for (const QString& f : d)
      if (!a.contains(f)) nuevas << f;
    // Each table's message shows at most three removed and three added rows, to keep failures
    // readable.
    cambios << t + QStringLiteral(": -") + idas.mid(0, 3).join(QStringLiteral(" ; ")) + QStringLiteral(" +") +
                   nuevas.mid(0, 3).join(QStringLiteral(" ; "));
  }
  if (cambios.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the database changed: " << cambios.join(QStringLiteral("\n")).toStdString();
}

// Gives parameterized test names a readable suffix; PrintTo does the same for gtest's value
// printing.
std::string DbEngineName(const ::testing::TestParamInfo<DbEngine>& info) {
  return info.param == DbEngine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

void PrintTo(DbEngine e, std::ostream* os) { *os << (e == DbEngine::PostgreSQL ? "PostgreSQL" : "SQLite"); }

void DbEngineTest::SetUp() {
  DataRootTest::SetUp();
  // A skip or fatal failure in DataRootTest::SetUp leaves no connection; TearDown copes with both
  // conn_ and pgSchema_ being empty.
  if (IsSkipped() || HasFatalFailure()) return;
  gDbErrNo = 0;
  gDbErrDesc.clear();
  if (GetParam() == DbEngine::PostgreSQL) {
    if (!PgTestParams(&params_))
      GTEST_SKIP() << "PostgreSQL run skipped: ZDR_TEST_PG is not set (scripts/run-tests.sh starts a test cluster)";
    // For example, "zt_4321_1_583920": pid 4321, first schema of the process, then a random number
    // under 1000000.
    pgSchema_ = QStringLiteral("zt_%1_%2_%3")
                    .arg(QCoreApplication::applicationPid())
                    .arg(gSchemaSeq.fetchAndAddRelaxed(1) + 1)
                    .arg(QRandomGenerator::global()->bounded(1000000));
    DbErrorEntry err;
    DbConn admin = DbOpenConnection(params_, &err);
    ASSERT_TRUE(admin) << "PostgreSQL test cluster not reachable: " << err.Description.toStdString();
    ASSERT_GE(ExecSql(admin, QStringLiteral("CREATE SCHEMA ") + pgSchema_, false), 0) << gDbErrDesc.toStdString();
    // The schema-less admin connection is dropped before the test connection is opened on the new
    // schema.
    admin.reset();
    params_.schema = pgSchema_;
  } else {
    params_.engine = DbEngine::SQLite;
    params_.file = root() + QStringLiteral("/Datos/test.db");
  }
  DbErrorEntry err;
  conn_ = DbOpenConnection(params_, &err);
  ASSERT_TRUE(conn_) << "cannot open the test database: " << err.Description.toStdString();
  gDbConn = conn_;
  gDbDialect = conn_->Dialect();
}

void DbEngineTest::TearDown() {
  // Clears the global only if it still holds this test's connection, leaving one installed by the
  // test itself alone.
  if (gDbConn == conn_) gDbConn.reset();
  if (conn_) conn_->Close();
  conn_.reset();
  if (!pgSchema_.isEmpty()) {
    DbConnectParams p = params_;
    p.schema.clear();
    // Drops the schema through a connection without that schema set; any failure here is ignored.
    if (DbConn admin = DbOpenConnection(p))
      ExecSql(admin, QStringLiteral("DROP SCHEMA ") + pgSchema_ + QStringLiteral(" CASCADE"), false);
    pgSchema_.clear();
  }
  gDbDialect = DbDialectId::SQLite;
  DataRootTest::TearDown();
}

// Opens another connection to the same file or schema with its own lock timeout, for tests where
// two sessions contend.
DbConn DbEngineTest::openSecond(int lockTimeoutMs) const {
  DbConnectParams p = params_;
  p.lockTimeoutMs = lockTimeoutMs;
  return DbOpenConnection(p);
}

// ------------------------------------------------------------------ OwnPgCluster
OwnPgCluster::OwnPgCluster() {
  base_ = QDir::tempPath() + QStringLiteral("/zdr-own-pg-%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->bounded(1000000));
  dir_ = base_ + QStringLiteral("/c");
}

// Asks the script to remove the cluster only if its directory exists, then deletes the whole
// temporary base.
OwnPgCluster::~OwnPgCluster() {
  if (QDir(dir_).exists()) Run({QStringLiteral("remove"), dir_});
  QDir(base_).removeRecursively();
}

// Runs the cluster script under bash with up to two minutes to finish. On a timeout it kills the
// process and returns false, leaving lastExit_ as it was. A crash sets lastExit_ to -1, and only
// exit code 0 counts as success.
bool OwnPgCluster::Run(const QStringList& args, QString* out) {
  QProcess p;
  p.setProgram(QStringLiteral("bash"));
  p.setArguments(QStringList{QStringLiteral(ZDR_SOURCE_DIR "/scripts/pg-test-cluster.sh")} + args);
  p.start();
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return false;
  }
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  lastExit_ = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return lastExit_ == 0;
}

bool OwnPgCluster::Start(const QString& locale, DbConnectParams* out, QString* why) {
  // Even a private cluster is tried only when ZDR_TEST_PG is set, matching DbEngineTest's skip.
  if (qEnvironmentVariable("ZDR_TEST_PG").trimmed().isEmpty()) {
    *why = QStringLiteral("PostgreSQL run skipped: ZDR_TEST_PG is not set (scripts/run-tests.sh starts a test cluster)");
    return false;
  }
  QDir().mkpath(base_);
  QString info;
  if (!Run({QStringLiteral("start"), dir_, locale}, &info)) {
    *why = lastExit_ == 3 ? QStringLiteral("PostgreSQL server binaries are missing: test skipped")
                          : QStringLiteral("could not start a PostgreSQL cluster of the test's own (see ") + dir_ +
                                QStringLiteral(")");
    return false;
  }
  // The script prints a connection string; PgTestParams parses it while it briefly stands in
  // ZDR_TEST_PG, and the saved value is then restored.
  const QByteArray saved = qgetenv("ZDR_TEST_PG");
  qputenv("ZDR_TEST_PG", info.toUtf8());
  const bool ok = PgTestParams(out);
  qputenv("ZDR_TEST_PG", saved);
  return ok;
}

bool OwnPgCluster::StopServer() { return Run({QStringLiteral("stop"), dir_}); }
bool OwnPgCluster::RestartServer() { return Run({QStringLiteral("restart"), dir_}); }

void PreparaBaseLegal(BaseLegal base) {
  ASSERT_TRUE(SchemaIsEmpty(gDbConn->Database()));
  gSeedValoresLegales = base == BaseLegal::Nueva;
  // A new schema seeds the legal values itself and upgrades straight to the latest version.
  if (base == BaseLegal::Nueva) {
    ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
    return;
  }
  PreparaBaseLegal1036();
  // An ASSERT failing inside PreparaBaseLegal1036 only returns from that function, so the failure
  // is checked here before upgrading.
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
}

void PreparaBaseLegal1036() {
  ASSERT_TRUE(SchemaIsEmpty(gDbConn->Database()));
  // Seeding is off while the 1036 schema is built, so only the manifest and the edits below fill
  // the legal tables.
  gSeedValoresLegales = false;
  ASSERT_EQ(CorrigeBaseVersion(1036).version, 1036);
  QSqlDatabase db = gDbConn->Database();
  QString err;
  ASSERT_GT(SchemaLoadManifest(db, QStringLiteral(":/data/seed/indicadores.manifest"), &err), 0) << err.toStdString();
  const auto exec = [](const QString& sql) {
    ASSERT_GE(ExecSql(gDbConn, sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString();
  };
  exec(QStringLiteral("UPDATE UF SET IMM=NULL WHERE AnoMes >= 202605"));
  // That seed's allowance file held the brackets of July 2024 alone.
  QStringList antes;
  // Keeps the header (the first line) and the lines for 2024-07, writing them to a file that the
  // loader reads.
  for (const QString& l : SchemaReadText(QStringLiteral(":/data/seed/asignacion-familiar.csv")).split(QLatin1Char('\n')))
    if (antes.isEmpty() || l.startsWith(QLatin1String("2024-07,"))) antes << l;
  const QString csv = QDir(gAppPath).filePath(QStringLiteral("asignacion-familiar-1036.csv"));
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(antes.join(QLatin1Char('\n')).toUtf8());
  f.close();
  // The trimmed file must load exactly 30 * 4 = 120 rows.
  ASSERT_EQ(SchemaLoadTramosAsigFam(db, csv, &err), 30 * 4) << err.toStdString();
  // Writes the kTipeado values into UF and raises brackets 1 to 3 of one month by 1.
  exec(QStringLiteral("UPDATE UF SET IMM18=%1 WHERE AnoMes=%2").arg(kTipeadoIMM18).arg(kTipeadoMesIMM18));
  exec(QStringLiteral("UPDATE UF SET FactorAct=%1 WHERE AnoMes=%2").arg(kTipeadoFactor).arg(kTipeadoMesFactor));
  exec(QStringLiteral("UPDATE TramosAsigFam SET Monto=Monto+1 WHERE NumTramo < 4 AND AnoMes=%1").arg(kTipeadoMesTramos));
  gSeedValoresLegales = true;
}

std::string BaseLegalNombre(const ::testing::TestParamInfo<BaseLegal>& info) {
  return info.param == BaseLegal::Nueva ? "Nueva" : "Anterior";
}
