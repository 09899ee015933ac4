// PostgreSQL servers as offices meet them, each on a cluster of the test's
// own: one whose locale does not fold accented letters, and one that stops
// while the program runs.
#include <gtest/gtest.h>

#include <QApplication>

#include "AppState.h"
#include "Db.h"
#include "DbTestSupport.h"
#include "Ini.h"
#include "Regional.h"
#include "TestSupport.h"
#include "Upgrade.h"

namespace {
class DbServerTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    SetCmdLineArgs({});
    gDbConn.reset();
  }
  void TearDown() override {
    if (gDbConn) gDbConn->Close();
    gDbConn.reset();
    gDbDialect = DbDialectId::SQLite;
    gUpgradeExit = [](int code) { std::exit(code); };
    gUpgradeMsg = nullptr;
    DataRootTest::TearDown();
  }
  // The connection file of a user pointing at the cluster.
  void pointCfgAt(const DbConnectParams& p) {
    const QString s = QStringLiteral("MS Sql");
    WriteIniKey(gCfgFile, s, "Engine", "PostgreSQL");
    WriteIniKey(gCfgFile, s, "Host", p.host);
    WriteIniKey(gCfgFile, s, "Port", QString::number(p.port));
    WriteIniKey(gCfgFile, s, "DB", p.database);
    WriteIniKey(gCfgFile, s, "User", p.user);
    WriteIniKey(gCfgFile, s, "Psw", "sin-clave");  // the test cluster trusts loopback
  }
  OwnPgCluster cluster_;
};

TEST_F(DbServerTest, ServerWithoutUtf8LocaleIsRefusedWithWhatItNeeds) {
  DbConnectParams p;
  QString why;
  if (!cluster_.Start(QStringLiteral("C"), &p, &why)) GTEST_SKIP() << why.toStdString();
  pointCfgAt(p);
  TestDialogs().answer(1);
  TestDialogs().answer(1);
  EXPECT_FALSE(ConnectMsSql());
  EXPECT_FALSE(gDbConn);
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 2);
  EXPECT_TRUE(msgs[0].contains(QStringLiteral("configuración regional UTF-8"))) << msgs[0].toStdString();
  EXPECT_TRUE(msgs[0].contains(QStringLiteral("citext")));
  EXPECT_TRUE(readLog().contains(QStringLiteral("lower('É') = 'é'")));
  // Any connection to it is refused, not only the program's.
  DbErrorEntry err;
  EXPECT_FALSE(DbOpenConnection(p, &err));
  EXPECT_TRUE(err.Description.contains(QStringLiteral("UTF-8")));
}

TEST_F(DbServerTest, StoppedServerGivesOneMessageNotACascade) {
  DbConnectParams p;
  QString why;
  if (!cluster_.Start(QStringLiteral("C.UTF-8"), &p, &why)) GTEST_SKIP() << why.toStdString();
  pointCfgAt(p);
  ASSERT_TRUE(ConnectMsSql());
  ASSERT_GE(ExecSql(gDbConn, "CREATE TABLE T (a INTEGER)"), 0);
  ASSERT_TRUE(cluster_.StopServer());
  TestDialogs().answer(1);  // the one message
  EXPECT_EQ(ExecSql(gDbConn, "INSERT INTO T VALUES (1)"), -1);
  EXPECT_TRUE(gDbConn->Lost());
  // Every later statement fails at once, without a box.
  EXPECT_EQ(ExecSql(gDbConn, "INSERT INTO T VALUES (2)"), -1);
  EXPECT_FALSE(OpenRs(gDbConn, "SELECT a FROM T"));
  EXPECT_EQ(ExecSqlParams(gDbConn, "INSERT INTO T VALUES (?)", {3}), -1);
  EXPECT_FALSE(OpenRsParams(gDbConn, "SELECT a FROM T WHERE a = ?", {3}));
  EXPECT_FALSE(gDbConn->BeginTrans());
  EXPECT_EQ(gDbErrNo, DbErr::NoConnection);
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("Se perdió la conexión con la base de datos \"zdrtest\""))) << msgs[0].toStdString();
  EXPECT_TRUE(readLog().contains(QStringLiteral("Db: se perdió la conexión")));
}

TEST_F(DbServerTest, ServerBackAgainIsReconnectedWithoutAMessage) {
  DbConnectParams p;
  QString why;
  if (!cluster_.Start(QStringLiteral("C.UTF-8"), &p, &why)) GTEST_SKIP() << why.toStdString();
  DbConn c = DbOpenConnection(p);
  ASSERT_TRUE(c);
  ASSERT_GE(ExecSql(c, "CREATE TABLE T (a INTEGER)"), 0);
  ASSERT_TRUE(cluster_.StopServer());
  ASSERT_TRUE(cluster_.RestartServer());
  EXPECT_EQ(ExecSql(c, "INSERT INTO T VALUES (1)"), 1);  // reopened once, then run
  EXPECT_FALSE(c->Lost());
  RsPtr rs = OpenRs(c, "SELECT count(*) FROM T");
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldLng(rs, "count"), 1);
  CloseRs(rs);
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_TRUE(readLog().contains(QStringLiteral("Db: conexión restablecida")));

  // Lost inside a transaction: its statements are gone with the connection;
  // the rest of the transaction fails at once and its rollback ends it.
  ASSERT_TRUE(c->BeginTrans());
  ASSERT_EQ(ExecSql(c, "INSERT INTO T VALUES (2)"), 1);
  ASSERT_TRUE(cluster_.StopServer());
  ASSERT_TRUE(cluster_.RestartServer());
  TestDialogs().answer(1);
  EXPECT_EQ(ExecSql(c, "INSERT INTO T VALUES (3)"), -1);
  EXPECT_EQ(ExecSql(c, "INSERT INTO T VALUES (4)"), -1);
  EXPECT_TRUE(c->InTrans());
  EXPECT_TRUE(c->RollbackTrans());
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("la operación se deshizo")));
  rs = OpenRs(c, "SELECT count(*) FROM T");
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldLng(rs, "count"), 1);
  CloseRs(rs);
}

// The server stops during the start-up upgrade: the run stops at its next
// step with one message, and ends.
TEST_F(DbServerTest, UpgradeStopsAtItsNextStepWhenTheServerStops) {
  DbConnectParams p;
  QString why;
  if (!cluster_.Start(QStringLiteral("C.UTF-8"), &p, &why)) GTEST_SKIP() << why.toStdString();
  gDbConn = DbOpenConnection(p);
  ASSERT_TRUE(gDbConn);
  gDbDialect = DbDialectId::PostgreSql;
  ASSERT_TRUE(SchemaEnsureBase());
  int exitCode = -1;
  gUpgradeExit = [&](int code) { exitCode = code; };
  bool posted = false;
  gUpgradeMsg = [&](const QString&) {
    if (posted) return;
    posted = true;  // runs at the processEvents after the first step
    QMetaObject::invokeMethod(qApp, [&] { cluster_.StopServer(); }, Qt::QueuedConnection);
  };
  TestDialogs().answer(1);
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(run.version, 1000);
  EXPECT_EQ(run.failedStep, 1001);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(gDbConn->Lost());
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: conexión perdida en el paso 1001")));
}
}  // namespace
