#pragma once
// Database tests run once per engine: SQLite always (a fresh file per test)
// and PostgreSQL when ZDR_TEST_PG holds a libpq conninfo
// ("host=... port=... dbname=... user=..."), each test in a schema of its own
// that is dropped afterwards. Without ZDR_TEST_PG the PostgreSQL instances are
// skipped with a plain message.
//
//   class MyDbTest : public DbEngineTest {};
//   TEST_P(MyDbTest, Something) { ExecSql(conn(), "CREATE TABLE ..."); ... }
//   ZDR_INSTANTIATE_DB_ENGINES(MyDbTest);
//
// A derived SetUp must call DbEngineTest::SetUp() first and return when
// IsSkipped() is true. The fixture makes gDbConn the test's connection and sets
// gDbDialect to its engine; TearDown closes it and clears gDbConn.

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <ostream>
#include <string>

#include "Db.h"
#include "TestSupport.h"

class DbEngineTest : public DataRootTest, public ::testing::WithParamInterface<DbEngine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  const DbConn& conn() const { return conn_; }
  DbEngine engine() const { return GetParam(); }
  bool isPg() const { return GetParam() == DbEngine::PostgreSQL; }
  // The parameters the test's connection was opened with (to open a second
  // connection to the same database, e.g. for lock tests).
  const DbConnectParams& params() const { return params_; }
  // Another connection to the same database and schema.
  DbConn openSecond(int lockTimeoutMs = 10000) const;

 private:
  DbConn conn_;
  DbConnectParams params_;
  QString pgSchema_;
};

// The legal values a payroll office finds in its database, on the test's
// empty database brought to the program's last version:
// - Nueva: made by this program, with the shipped legal values;
// - Anterior: made by the program of version 1036, whose seed gave the
//   monthly values without the May 2026 minimum income and the brackets of
//   July 2024 carried on through December 2026, with a month the user typed
//   (kTipeado*), then upgraded.
enum class BaseLegal { Nueva, Anterior };
void PreparaBaseLegal(BaseLegal base);
// The older base of BaseLegal::Anterior as the program of version 1036 left
// it, not yet upgraded (the seed's values on again for the upgrade).
void PreparaBaseLegal1036();
std::string BaseLegalNombre(const ::testing::TestParamInfo<BaseLegal>& info);
// What the user of the older base typed: November 2026's minimum for workers
// under 18 and over 65, the update factor of March 2025, and one peso more
// per dependant than the seeded brackets A to C of October 2026.
constexpr int kTipeadoMesIMM18 = 202611, kTipeadoIMM18 = 400000;
constexpr int kTipeadoMesFactor = 202503;
constexpr double kTipeadoFactor = 1.5;
constexpr int kTipeadoMesTramos = 202610;

// PostgreSQL settings from ZDR_TEST_PG (database, user, host, port), or
// nullopt-like empty host when unset.
bool PgTestParams(DbConnectParams* out);

// The first column of the query's first row as a whole number; -99999 when
// the query fails or gives no row.
inline long SqlEntero(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  if (!rs || rs->Eof()) return -99999;
  const long v = FldVal(rs, 0).toLongLong();
  CloseRs(rs);
  return v;
}

// Every row of every table of gDbConn's database (on PostgreSQL, of the
// test's schema): each table by name (lower case) with its rows written as
// their values in column order ("<NULL>" for NULL), sorted. Compared before
// and after an action that must write nothing. A table that cannot be read
// is given as the single row "<error>".
std::map<QString, QStringList> VolcadoBase();
// Whether the database now holds what antes (a VolcadoBase) held: every
// table, every row. A failure names each table that changed with the rows
// gone and the rows new (the first few of each).
::testing::AssertionResult MismaBase(const std::map<QString, QStringList>& antes);

std::string DbEngineName(const ::testing::TestParamInfo<DbEngine>& info);
// Shows the engine by name in test listings.
void PrintTo(DbEngine e, std::ostream* os);

#define ZDR_INSTANTIATE_DB_ENGINES(Suite)                                                               \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), \
                           DbEngineName)

// A PostgreSQL cluster of the test's own, made by scripts/pg-test-cluster.sh:
// for tests that stop the server or need a server with another locale, so the
// shared test cluster is never disturbed. Start() is false (the test skips,
// with the reason in *why) when ZDR_TEST_PG is unset (no PostgreSQL run) or
// the server binaries are missing. The cluster is deleted with the object.
class OwnPgCluster {
 public:
  OwnPgCluster();
  ~OwnPgCluster();
  OwnPgCluster(const OwnPgCluster&) = delete;
  OwnPgCluster& operator=(const OwnPgCluster&) = delete;
  // locale "C" for a server without UTF-8 case rules, "C.UTF-8" otherwise.
  bool Start(const QString& locale, DbConnectParams* out, QString* why);
  bool StopServer();
  bool RestartServer();

 private:
  bool Run(const QStringList& args, QString* out = nullptr);
  QString base_;
  QString dir_;
  int lastExit_ = 0;
};
