// Opening the program's connection from ZdRemu.cfg, as a new user meets it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "AppState.h"
#include "Db.h"
#include "DbTestSupport.h"
#include "Ini.h"
#include "Regional.h"
#include "Scrambler.h"
#include "TestSupport.h"

namespace {
class DbConnectTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    SetCmdLineArgs({});
    gDbConn.reset();
  }
  void TearDown() override {
    if (gDbConn) gDbConn->Close();
    gDbConn.reset();
    SetCmdLineArgs({});
    gDbDialect = DbDialectId::SQLite;
    DataRootTest::TearDown();
  }
  void cfg(const QString& key, const QString& value) { WriteIniKey(gCfgFile, "MS Sql", key, value); }
  QString cfgKey(const QString& key) { return ReadIniKey(gCfgFile, "MS Sql", key, QString()); }
};

TEST_F(DbConnectTest, WithoutConnectionFileTheSqliteDatabaseIsCreated) {
  ASSERT_FALSE(QFile::exists(gCfgFile));
  bool cancelled = true;
  ASSERT_TRUE(ConnectMsSql(&cancelled));
  EXPECT_FALSE(cancelled);
  ASSERT_TRUE(gDbConn && gDbConn->IsOpen());
  EXPECT_EQ(gDbDialect, DbDialectId::SQLite);
  EXPECT_TRUE(QFile::exists(root() + "/Datos/zdremu.db"));
  EXPECT_EQ(gFechaServidor, QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  EXPECT_TRUE(readLog().contains("DB Version: SQLite 3."));
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_FALSE(QFile::exists(gCfgFile));
  // A second start opens the same file; WAL keeps readers and the writer apart.
  ExecSql(gDbConn, "CREATE TABLE T (a INTEGER)");
  ASSERT_TRUE(ConnectMsSql());
  RsPtr rs = OpenRs(gDbConn, "PRAGMA journal_mode");
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldStr(rs, "journal_mode"), "wal");
  CloseRs(rs);
  // Under the log a commit does not wait for the disk (1 = NORMAL).
  rs = OpenRs(gDbConn, "PRAGMA synchronous");
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldLng(rs, "synchronous"), 1);
  CloseRs(rs);
  EXPECT_TRUE(DbTableExists(gDbConn, "t"));
}

TEST_F(DbConnectTest, IndexesOfAFileWrittenInAnotherOrderAreRebuiltOnOpen) {
  // A file whose text index was written with SQLite's own (ASCII) NOCASE.
  const QString file = root() + "/Datos/otro.db";
  QDir().mkpath(root() + "/Datos");
  {
    QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw_nocase");
    raw.setDatabaseName(file);
    ASSERT_TRUE(raw.open());
    QSqlQuery q(raw);
    ASSERT_TRUE(q.exec("CREATE TABLE P (Nombre VARCHAR(20) COLLATE NOCASE)"));
    ASSERT_TRUE(q.exec("CREATE INDEX ixP ON P (Nombre)"));
    for (const char* n : {"Beto", "Zeta", "Álvarez", "Ñu", "álvarez", "Ávila", "ñandú", "Órdenes"})
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO P VALUES ('%1')").arg(QString::fromUtf8(n))));
    q.finish();
    raw.close();
  }
  QSqlDatabase::removeDatabase("raw_nocase");
  DbConnectParams p;
  p.file = file;
  for (int run = 0; run < 2; ++run) {  // rebuilt once, then found in order
    DbConn c = DbOpenConnection(p);
    ASSERT_TRUE(c);
    RsPtr rs = OpenRs(c, QString::fromUtf8("SELECT COUNT(*) AS n FROM P WHERE Nombre = 'ÁLVAREZ'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(FldLng(rs, "n"), 2) << run;
    CloseRs(rs);
    rs = OpenRs(c, "PRAGMA integrity_check");
    ASSERT_TRUE(rs);
    EXPECT_EQ(FldStr(rs, "integrity_check"), "ok") << run;
    CloseRs(rs);
  }
}

// A database left with a log of committed changes beside it (the program or
// the computer stopped before they were copied into the file). The start's
// check reads the file as the log completes it, and writes nothing: a damaged
// file, its log and its index stay byte for byte for whoever recovers them;
// a sound one starts with the log's changes, also when the log holds the only
// good copy of a page the file lost.
TEST_F(DbConnectTest, ACommitThatMeetsAFullDiskNamesItAndCountsIt) {
  // The statements fit in the engine's cache; the disk fills before COMMIT
  // writes them to the log, so the COMMIT is what fails (Qt's driver gives no
  // code for it).
  DiscoPequeno disco;
  if (!disco.Listo()) GTEST_SKIP() << disco.Motivo().toStdString();
  DbConnectParams p;
  p.file = disco.path() + "/lleno.db";
  DbConn c = DbOpenConnection(p);
  ASSERT_TRUE(c);
  ASSERT_GE(ExecSql(c, "CREATE TABLE T (a TEXT)"), 0);
  ASSERT_EQ(c->FallasDiscoLleno(), 0);
  ASSERT_TRUE(c->BeginTrans());
  for (int i = 0; i < 40; ++i)
    ASSERT_GE(ExecSql(c, QStringLiteral("INSERT INTO T (a) VALUES ('%1')").arg(QString(500, QLatin1Char('x')))), 0);
  {
    QFile relleno(disco.path() + "/relleno");
    ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
    const QByteArray bloque(4096, 'r');
    while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
    }
  }
  EXPECT_FALSE(c->CommitTrans());
  ASSERT_FALSE(c->Errors().empty());
  EXPECT_EQ(c->Errors().front().Description, QString::fromUtf8("el disco está lleno (no queda espacio)"));
  EXPECT_EQ(c->FallasDiscoLleno(), 1) << c->Errors().front().NativeCode.toStdString();
  QFile::remove(disco.path() + "/relleno");
  RsPtr rs = OpenRs(c, "SELECT COUNT(*) AS n FROM T");
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldLng(rs, "n"), 0);  // nothing half written
  CloseRs(rs);
}

TEST_F(DbConnectTest, TheCheckOfAFileBesideItsLogWritesNothing) {
  // In a folder whose name holds what a file address reserves.
  gAppPath = root() + QString::fromUtf8("/Año 50% #1?");
  const QString db = gAppPath + "/Datos/zdremu.db";
  ASSERT_TRUE(ConnectMsSql());
  ASSERT_GE(ExecSql(gDbConn, "CREATE TABLE Param (idEmpresa INTEGER, Tipo VARCHAR(10), Codigo INTEGER, Valor TEXT)"),
            0);
  ASSERT_GE(ExecSql(gDbConn, "CREATE TABLE T (a TEXT)"), 0);
  for (int i = 0; i < 200; ++i)
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO T (a) VALUES ('%1')").arg(QString(500, QLatin1Char('x')))),
              0);
  RsPtr rs = OpenRs(gDbConn, "PRAGMA wal_checkpoint(TRUNCATE)");
  ASSERT_TRUE(rs);
  CloseRs(rs);
  ASSERT_GE(ExecSql(gDbConn, "UPDATE T SET a = 'del log' WHERE rowid = 1"), 0);
  auto lee = [](const QString& f) {
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray();
  };
  // The files as a stop leaves them: the change only in the log.
  const QByteArray archivo = lee(db), log = lee(db + "-wal"), indice = lee(db + "-shm");
  gDbConn->Close();
  gDbConn.reset();
  ASSERT_GT(log.size(), 32);
  ASSERT_FALSE(indice.isEmpty());
  // The pages the log holds (each frame: 24 bytes of header, then the page).
  auto num = [](const QByteArray& b, int pos) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[pos + i]);
    return v;
  };
  const int pagina = static_cast<int>(num(log, 8));
  QSet<quint32> enLog;
  for (qsizetype f = 32; f + 24 + pagina <= log.size(); f += 24 + pagina) enLog.insert(num(log, f));
  ASSERT_FALSE(enLog.isEmpty());
  int fuera = 3;  // four pages of the table the log does not hold
  while (enLog.contains(fuera) || enLog.contains(fuera + 1) || enLog.contains(fuera + 2) || enLog.contains(fuera + 3))
    ++fuera;
  ASSERT_LE((fuera + 3) * pagina, archivo.size());
  QByteArray danado = archivo;
  danado.replace((fuera - 1) * pagina, 4 * pagina, QByteArray(4 * pagina, '\x5a'));
  QByteArray sinPaginaDelLog = archivo;  // a page the log holds whole, overwritten in the file
  const quint32 delLog = *std::max_element(enLog.begin(), enLog.end());
  ASSERT_GT(delLog, 1u);
  sinPaginaDelLog.replace((delLog - 1) * pagina, pagina, QByteArray(pagina, '\x5a'));
  const struct {
    const char* name;
    QByteArray contents;
    bool withIndex;  // the log's index file left beside it too
    bool damaged;
  } cases[] = {
      {"damaged, beside its log", danado, false, true},
      {"damaged, beside its log and index", danado, true, true},
      {"sound, beside its log", archivo, false, false},
      {"sound, beside its log and index", archivo, true, false},
      {"a page only the log holds whole", sinPaginaDelLog, false, false},
  };
  for (const auto& c : cases) {
    if (gDbConn) gDbConn->Close();
    gDbConn.reset();
    for (const QString& f : {db, db + "-wal", db + "-shm"}) QFile::remove(f);
    auto escribe = [](const QString& f, const QByteArray& b) {
      QFile q(f);
      return q.open(QIODevice::WriteOnly) && q.write(b) == b.size();
    };
    ASSERT_TRUE(escribe(db, c.contents));
    ASSERT_TRUE(escribe(db + "-wal", log));
    if (c.withIndex) {
      ASSERT_TRUE(escribe(db + "-shm", indice));
    }
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    if (c.damaged) {
      EXPECT_FALSE(ConnectMsSql()) << c.name;
      EXPECT_FALSE(gDbConn) << c.name;
      const QStringList m = TestDialogs().messages();
      ASSERT_EQ(m.size(), 1) << c.name << ": " << m.join('\n').toStdString();
      EXPECT_TRUE(m[0].startsWith("La base de datos " + QDir::toNativeSeparators(db) + QString::fromUtf8(" está dañada")))
          << m[0].toStdString();
      EXPECT_TRUE(lee(db) == c.contents) << c.name << ": the file is not written";
      EXPECT_TRUE(lee(db + "-wal") == log) << c.name << ": the log is not written";
      if (c.withIndex) {
        EXPECT_TRUE(lee(db + "-shm") == indice) << c.name << ": the index is not written";
      } else {
        EXPECT_FALSE(QFileInfo::exists(db + "-shm")) << c.name << ": no index is left beside it";
      }
    } else {
      ASSERT_TRUE(ConnectMsSql()) << c.name << ": " << TestDialogs().messages().join('\n').toStdString();
      EXPECT_TRUE(TestDialogs().shown().empty()) << c.name;
      rs = OpenRs(gDbConn, "SELECT a FROM T WHERE rowid = 1");
      ASSERT_TRUE(rs) << c.name;
      EXPECT_EQ(FldStr(rs, "a"), "del log") << c.name << ": the log's change is kept";
      CloseRs(rs);
      rs = OpenRs(gDbConn, "PRAGMA integrity_check");
      ASSERT_TRUE(rs);
      EXPECT_EQ(FldStr(rs, "integrity_check"), "ok") << c.name;
      CloseRs(rs);
    }
  }
}

// A file in rollback-journal mode left with its journal (a stop in the middle
// of a change): the engine must play the journal back before the file can be
// read, which a reading connection cannot do. It starts, with the change
// undone and the file checked.
TEST_F(DbConnectTest, AFileLeftWithItsRollbackJournalStartsWithTheChangeUndone) {
  const QString db = root() + "/Datos/zdremu.db";
  QDir().mkpath(root() + "/Datos");
  auto lee = [](const QString& f) {
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray();
  };
  QByteArray archivo, diario;
  {
    QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw_journal");
    raw.setDatabaseName(db);
    ASSERT_TRUE(raw.open());
    QSqlQuery q(raw);
    ASSERT_TRUE(q.exec("CREATE TABLE Param (idEmpresa INTEGER, Tipo VARCHAR(10), Codigo INTEGER, Valor TEXT)"));
    ASSERT_TRUE(q.exec("CREATE TABLE T (a TEXT)"));
    ASSERT_TRUE(q.exec("BEGIN"));
    for (int i = 0; i < 200; ++i)
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T (a) VALUES ('%1')").arg(QString(500, QLatin1Char('x')))));
    ASSERT_TRUE(q.exec("COMMIT"));
    ASSERT_TRUE(q.exec("PRAGMA cache_size = 1"));
    ASSERT_TRUE(q.exec("BEGIN"));
    ASSERT_TRUE(q.exec("UPDATE T SET a = 'a medias'"));
    archivo = lee(db);
    diario = lee(db + "-journal");
    ASSERT_TRUE(q.exec("ROLLBACK"));
    q.finish();
    raw.close();
  }
  QSqlDatabase::removeDatabase("raw_journal");
  ASSERT_FALSE(diario.isEmpty());
  for (const auto& [f, b] : {std::pair{db, archivo}, std::pair{db + "-journal", diario}}) {
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly) && q.write(b) == b.size());
  }
  ASSERT_TRUE(ConnectMsSql()) << TestDialogs().messages().join('\n').toStdString();
  EXPECT_TRUE(TestDialogs().shown().empty());
  RsPtr rs = OpenRs(gDbConn, "SELECT COUNT(*) AS n FROM T WHERE a = 'a medias'");
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldLng(rs, "n"), 0);
  CloseRs(rs);
}

TEST_F(DbConnectTest, DbNameSwitchNamesTheFileAndCannotLeaveTheDataFolder) {
  SetCmdLineArgs({"/DbName=Prueba 2"});
  ASSERT_TRUE(ConnectMsSql());
  EXPECT_TRUE(QFile::exists(root() + "/Datos/Prueba 2.db"));
  gDbConn.reset();

  SetCmdLineArgs({"/DbName=../../fuera"});
  TestDialogs().answer(1);
  TestDialogs().answer(1);
  EXPECT_FALSE(ConnectMsSql());
  EXPECT_FALSE(gDbConn);
  EXPECT_FALSE(QFile::exists(root() + "/../fuera.db"));
  EXPECT_EQ(TestDialogs().messages().size(), 2);
}

TEST_F(DbConnectTest, PostgreSqlServerDownGivesTheMessagesNotACrash) {
  cfg("Engine", "PostgreSQL");
  cfg("Host", "127.0.0.1");
  cfg("Port", "1");
  cfg("Psw", "s3creto;x");
  TestDialogs().answer(1);
  TestDialogs().answer(1);
  EXPECT_FALSE(ConnectMsSql());
  EXPECT_FALSE(gDbConn);
  EXPECT_EQ(gDbDialect, DbDialectId::PostgreSql);
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 2);
  EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("Error -2147467259, ")));
  EXPECT_TRUE(msgs[0].endsWith(QStringLiteral("\nProvider=PostgreSQL;Server=127.0.0.1;Port=1;Database=zdremu;")));
  EXPECT_EQ(TestDialogs().shown()[0].style & 112, 16);
  EXPECT_TRUE(msgs[1].contains(QStringLiteral(
      "Verifique que esté bien definido el servidor de la base de datos y que tenga los privilegios necesarios.")));
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral(", [Provider=PostgreSQL;Server=127.0.0.1;Port=1;Database=zdremu;]")));
  EXPECT_FALSE(log.contains("s3creto"));
  for (const QString& m : msgs) EXPECT_FALSE(m.contains("s3creto"));
  // Nothing is written to the connection file after a failure.
  EXPECT_EQ(cfgKey("Psw"), "s3creto;x");
  EXPECT_EQ(cfgKey("Pswk"), "");
}

// A mistyped engine or port: one message naming the value, nothing asked,
// and no database opened or created in its place.
TEST_F(DbConnectTest, UnknownEngineOrPortIsRefusedAndNoDatabaseIsMade) {
  const struct {
    const char* engine;
    const char* host;
    const char* port;
    const char* named;
  } cases[] = {
      {"pgsql", "", "", "\"pgsql\""},
      {"PostgreSQL 15", "db.example", "", "\"PostgreSQL 15\""},
      {"sqlite3", "", "", "\"sqlite3\""},
      {"PostgreSQL", "db.example", "abc", "\"abc\""},
      {"PostgreSQL", "db.example", "70000", "\"70000\""},
      {"", "db.example", "0", "\"0\""},
      {"PostgreSQL", "db.example:99999", "", "\"db.example:99999\""},
  };
  for (const auto& c : cases) {
    cfg("Engine", c.engine);
    cfg("Host", c.host);
    cfg("Port", c.port);
    cfg("Psw", "x");
    TestDialogs().clearShown();
    TestDialogs().answer(1);
    EXPECT_FALSE(ConnectMsSql()) << c.engine << " " << c.port;
    EXPECT_FALSE(gDbConn);
    const QStringList msgs = TestDialogs().messages();
    ASSERT_EQ(msgs.size(), 1) << c.engine << " " << c.port;
    EXPECT_TRUE(msgs[0].contains(QString::fromUtf8(c.named))) << msgs[0].toStdString();
    if (QByteArray(c.port).isEmpty() && !QByteArray(c.host).contains(':')) {
      EXPECT_TRUE(msgs[0].contains("Valores aceptados: SQLite, PostgreSQL.")) << msgs[0].toStdString();
    }
    EXPECT_FALSE(QDir(root() + "/Datos").exists() && !QDir(root() + "/Datos").isEmpty()) << c.engine;
    EXPECT_TRUE(readLog().contains(QStringLiteral("ConnectMsSql: ")));
  }
  // The accepted names, in any case, still connect.
  cfg("Engine", "sqlite");
  cfg("Host", "db.example");
  EXPECT_TRUE(ConnectMsSql());
  EXPECT_EQ(gDbDialect, DbDialectId::SQLite);
}

TEST_F(DbConnectTest, ServerAndPortOfTheHostKey) {
  cfg("Engine", "PostgreSQL");
  cfg("Psw", "x");
  const struct {
    const char* host;
    const char* port;
    const char* want;
  } cases[] = {
      {"127.0.0.1:1", "", "Server=127.0.0.1;Port=1;"},
      {"127.0.0.1", "1", "Server=127.0.0.1;Port=1;"},
      {"::1", "1", "Server=::1;Port=1;"},  // an IPv6 address is no "server:port"
      {"[::1]:1", "", "Server=::1;Port=1;"},
  };
  for (const auto& c : cases) {
    cfg("Host", c.host);
    cfg("Port", c.port);
    TestDialogs().clearShown();
    TestDialogs().answer(1);
    TestDialogs().answer(1);
    EXPECT_FALSE(ConnectMsSql());
    ASSERT_FALSE(TestDialogs().messages().isEmpty());
    EXPECT_TRUE(TestDialogs().messages()[0].contains(c.want)) << c.host << ": " << TestDialogs().messages()[0].toStdString();
  }
}

TEST_F(DbConnectTest, CancelledOrShortPromptsEndWithoutMessage) {
  cfg("Engine", "PostgreSQL");
  const struct {
    std::optional<QString> answer;
  } hosts[] = {{std::nullopt}, {QStringLiteral("abcd")}, {QStringLiteral("   ab   ")}};
  for (const auto& h : hosts) {
    TestDialogs().clearShown();
    TestDialogs().answerText(h.answer);
    bool cancelled = false;
    EXPECT_FALSE(ConnectMsSql(&cancelled));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(TestDialogs().shown().size(), 1);
    EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Input);
    EXPECT_TRUE(TestDialogs().shown()[0].text.startsWith(
        QStringLiteral("Ingrese la ubicación del servidor y la instancia donde está la base 'zdremu'")));
  }
  cfg("Host", "127.0.0.1");
  cfg("User", "ana");
  TestDialogs().clearShown();
  TestDialogs().answerText(QStringLiteral("   "));
  bool cancelled = false;
  EXPECT_FALSE(ConnectMsSql(&cancelled));
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(TestDialogs().shown().size(), 1);
  EXPECT_EQ(TestDialogs().shown()[0].text, QStringLiteral("Ingrese la clave del usuario 'ana' de la base de datos."));
}

TEST_F(DbConnectTest, PostgreSqlPasswordMovesToTheScrambledKey) {
  DbConnectParams pg;
  if (!PgTestParams(&pg)) GTEST_SKIP() << "PostgreSQL run skipped: ZDR_TEST_PG is not set";
  cfg("Engine", "PostgreSQL");
  cfg("DB", pg.database);
  cfg("User", pg.user);
  cfg("Psw", "pa;ss word");
  cfg("Pswk", ScrambleHex("#viejo", kScrambleKeyCfg));
  // The server is typed at the prompt, with its port.
  TestDialogs().answerText(pg.host + ":" + QString::number(pg.port));
  ASSERT_TRUE(ConnectMsSql()) << TestDialogs().messages().join("|").toStdString();
  EXPECT_EQ(gDbDialect, DbDialectId::PostgreSql);
  EXPECT_EQ(cfgKey("Host"), pg.host + ":" + QString::number(pg.port));
  EXPECT_EQ(cfgKey("Psw"), "");
  const QString stored = UnscrambleHex(cfgKey("Pswk"), kScrambleKeyCfg);
  EXPECT_EQ(stored.mid(stored.indexOf('#') + 1).trimmed(), "pa;ss word");
  EXPECT_TRUE(stored.startsWith(QString(11, ' ') + pg.database + QString(5, ' ') + "#"));
  EXPECT_EQ(QFileInfo(gCfgFile).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
  EXPECT_FALSE(readLog().contains("pa;ss word"));
  EXPECT_TRUE(readLog().contains("DB Version: PostgreSQL"));
  // The next start takes the stored password without asking.
  TestDialogs().clearShown();
  ASSERT_TRUE(ConnectMsSql());
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_EQ(ConnParam(gDbConn, "PWD"), "pa;ss word");
  EXPECT_EQ(ConnServer(gDbConn), pg.host);
}

// The installation-wide switch of separate companies, on both engines.
class EmprSeparadasTest : public DbEngineTest {};

TEST_P(EmprSeparadasTest, SwitchIsReadAndItsRowAddedWhenMissing) {
  gEmprSeparadas = true;
  LoadEmprSeparadas();  // no Param table yet (a database made on this start)
  EXPECT_FALSE(gEmprSeparadas);
  EXPECT_TRUE(TestDialogs().shown().empty());
  ASSERT_GE(ExecSql(conn(), "CREATE TABLE Param (idEmpresa INTEGER, Tipo " + SqlTextType(10) +
                                  ", Codigo INTEGER, Valor " + SqlTextType(50) + ")"),
            0);
  LoadEmprSeparadas();
  EXPECT_FALSE(gEmprSeparadas);
  RsPtr rs = OpenRs(conn(), "SELECT idEmpresa, Codigo, Valor FROM Param WHERE Tipo = 'EMPSEP'");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(FldLng(rs, "idEmpresa"), -1);
  EXPECT_EQ(FldLng(rs, "Codigo"), 0);
  EXPECT_EQ(FldStr(rs, "Valor"), "Empr. Separadas");
  CloseRs(rs);
  ExecSql(conn(), "UPDATE Param SET Codigo = 1 WHERE Tipo = 'empsep'");
  LoadEmprSeparadas();
  EXPECT_TRUE(gEmprSeparadas);
}

ZDR_INSTANTIATE_DB_ENGINES(EmprSeparadasTest);
}  // namespace
