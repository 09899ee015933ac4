#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "Log.h"
#include "Regional.h"
#include "StartUp.h"
#include "ShellTestSupport.h"
#include "Upgrade.h"
#include "TestSupport.h"

namespace {
// Runs the program on a fresh data root until its main window is up.
struct ProgramRun {
  int exitCode = -1;
  QStringList logLines;  // lines of the month's log, without their CR LF
  QString log;
};

ProgramRun StartProgram(const QStringList& args, const QByteArray& debugTxt = QByteArray("-")) {
  QTemporaryDir dir;
  ProgramRun run;
  if (!dir.isValid()) return run;
  if (debugTxt != "-") {
    QFile f(dir.path() + "/Debug.txt");
    if (f.open(QIODevice::WriteOnly)) f.write(debugTxt);
  }
  WriteWordSetting(dir.path() + "/config");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ZDREMU_HOME", dir.path());
  env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
  env.insert("ZDR_EXIT_AFTER_START", "1");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(ZDR_PROGRAM, args);
  if (!p.waitForFinished(60000)) {
    p.kill();
    return run;
  }
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  QFile f(dir.path() + "/Log/ZDR" + QDate::currentDate().toString("yyyyMM") + ".log");
  if (f.open(QIODevice::ReadOnly)) run.log = QString::fromUtf8(f.readAll());
  run.logLines = run.log.split("\r\n", Qt::SkipEmptyParts);
  return run;
}

QString TextOf(const QString& line) {
  return line.section('\t', 4);
}
}  // namespace

TEST(StartUp, WritesTheRunLineAndTheTraceLines) {
  const ProgramRun run = StartProgram({"/Dbg"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GE(run.logLines.size(), 1) << run.log.toStdString();
  const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\t[^\\t]*\\t\\t0\\t");
  for (const QString& l : run.logLines) EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();

  const QRegularExpression ident(
      "^zdremu\\.exe - ZdRemu SQL - v\\.\\d+\\.\\d+\\.\\d+ - \\d{1,2} \\S+ \\d{4}, PC: [^,]*, User: "
      "[^,]*, pid:\\d+$");
  EXPECT_TRUE(ident.match(TextOf(run.logLines[0])).hasMatch()) << run.logLines[0].toStdString();

  // The start routine's own trace lines, in order (other steps add lines of their own between them).
  QStringList traces;
  for (int i = 1; i < run.logLines.size(); ++i)
    if (TextOf(run.logLines[i]).startsWith("Main: ")) traces << TextOf(run.logLines[i]);
  EXPECT_EQ(traces.join(" | ").toStdString(),
            "Main: 269 | Main: 369 | Main: 373 | Main: 385 | Main: 387 | Main: 394 | Main: 399 | Main: 402 | "
            "Main: 406");
  // A test run ends at the login (closed as by its close box): nothing of the user's part runs.
  EXPECT_FALSE(run.log.contains("*** Login")) << run.log.toStdString();
}

TEST(StartUp, TraceSwitchAndDebugFile) {
  struct Case {
    QStringList args;
    QByteArray debugTxt;
    bool traced;
  } cases[] = {
      {{}, "-", false}, {{}, "", false}, {{}, "1", true}, {{"/Dbg=0"}, "-", false}, {{"/dbg=2"}, "-", true},
  };
  for (const auto& c : cases) {
    const ProgramRun run = StartProgram(c.args, c.debugTxt);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.log.contains("\tMain: 269\r\n"), c.traced) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.logLines.value(0).contains("zdremu.exe - ")) << run.log.toStdString();
  }
}

namespace {
class StartUpInProcess : public DataRootTest {
 protected:
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    SetCmdLineArgs({});
    DataRootTest::TearDown();
  }
};
}  // namespace

TEST_F(StartUpInProcess, InconsistentRegionalSettingsEndTheRunBeforeTheConnection) {
  SetRegionalSettingsOverride(RegionalSeps{",", ".", ".", ","});
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(ZdrMain({"/Dbg"}), 1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().first().startsWith(QString::fromUtf8("¡ ATENCIÓN !\n")));
  const QString log = readLog();
  EXPECT_TRUE(log.contains(" Num=12.345,64 Mon=$12,345.64\r\n")) << log.toStdString();
  EXPECT_FALSE(log.contains("Main: 269")) << "nothing after the check runs";
  EXPECT_FALSE(QFileInfo::exists(root() + "/Datos")) << "the database must not be opened";
}

TEST_F(StartUpInProcess, DatabaseNewerThanTheProgramEndsTheRunAfterTheWarning) {
  WriteWordSetting(root() + "/config");
  qputenv("ZDR_EXIT_AFTER_START", "1");
  ASSERT_EQ(ZdrMain({}), 0) << "first start creates and upgrades the database";
  {
    DbConnectParams p;
    p.file = root() + "/Datos/zdremu.db";
    DbConn c = DbOpenConnection(p);
    ASSERT_TRUE(c);
    ASSERT_EQ(ExecSql(c, QStringLiteral("UPDATE Param SET Codigo=%1 WHERE Tipo='VERSIONBD'").arg(kVersionBDLast + 1), false, 0), 1);
    c->Close();
  }
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(ZdrMain({}), 1);
  qunsetenv("ZDR_EXIT_AFTER_START");
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().first().contains("ATENCION")) << TestDialogs().messages().first().toStdString();
  EXPECT_FALSE(gDbConn) << "the connection is closed when the run ends";
}

namespace {
QString StoredClave(const QString& dbFile, const QString& user) {
  DbConnectParams p;
  p.file = dbFile;
  DbConn c = DbOpenConnection(p);
  if (!c) return "?";
  RsPtr rs = OpenRs(c, "SELECT Clave FROM Usuarios WHERE Nombre='" + SqlEncStr(user) + "'");
  QString out = rs && !rs->Eof() ? FldVal(rs, "Clave").toString() : QString("<none>");
  CloseRs(rs);
  c->Close();
  return out;
}
}  // namespace

// A new installation: "administ" is offered, chooses his first password, logs
// in and reaches the main window; the next start asks for that password.
TEST_F(StartUpInProcess, FirstStartAdministratorChoosesHisPasswordAndLogsIn) {
  WriteWordSetting(root() + "/config");
  {
    WindowDriver d;
    d.On("FrmLogin", [](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Identificación del Usuario"));
      EXPECT_EQ(Ctl<TextBox>(w, "Tx_Nombre")->Text(), "administ");
      Ctl<CommandButton>(w, "bt_OK")->click();
    });
    d.On("FrmNuevaClave", [](QWidget* w) {
      Ctl<TextBox>(w, "Tx_Clave1")->SetText("Nueva.1");
      Ctl<TextBox>(w, "Tx_Clave2")->SetText("Nueva.1");
      Ctl<CommandButton>(w, "bt_OK")->click();
    });
    d.On("FrmMain", [](QWidget* w) {
      EXPECT_NE(w->findChild<QAction*>("MC_Usuarios"), nullptr);
      QuitWhenRunning(w);
    });
    EXPECT_EQ(ZdrMain({"/Dbg"}), 0);
    EXPECT_TRUE(d.Done()) << d.Waiting().toStdString();
  }
  const QString log = readLog();
  QStringList traces;
  for (const QString& l : log.split("\r\n"))
    if (l.section('\t', 4).startsWith("Main: 4") || l.section('\t', 4).startsWith("*** Login"))
      traces << l.section('\t', 4);
  EXPECT_EQ(traces.join(" | ").toStdString(),
            "Main: 402 | Main: 406 | Main: 414 | *** Login administ *** | Main: 429 | Main: 421 | Main: 425 | "
            "Main: 431");
  EXPECT_TRUE(log.contains("\tSetLastUser:administ\r\n"));
  EXPECT_FALSE(log.contains("Nueva.1")) << "no password reaches the log";
  const QString clave = StoredClave(root() + "/Datos/zdremu.db", "administ");
  EXPECT_TRUE(clave.startsWith("pbkdf2-sha256$")) << clave.toStdString();
  EXPECT_FALSE(gDbConn) << "the connection closes with the run";

  // Next start: the wrong password is refused, the chosen one is accepted.
  gTraceOn = false;
  TestDialogs().answer(MsgResult::Ok);
  WindowDriver d;
  d.On("FrmLogin", [](QWidget* w) {
    Ctl<TextBox>(w, "Tx_Clave")->SetText("nueva.1");
    Ctl<CommandButton>(w, "bt_OK")->click();
    EXPECT_EQ(Ctl<TextBox>(w, "Tx_Clave")->Text(), "");
    Ctl<TextBox>(w, "Tx_Clave")->SetText(" Nueva.1 ");
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  d.On("FrmMain", [](QWidget* w) { QuitWhenRunning(w); });
  EXPECT_EQ(ZdrMain({}), 0);
  EXPECT_TRUE(d.Done()) << d.Waiting().toStdString();
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(), "Usuario o clave incorrecta.");
  EXPECT_EQ(gNomUsuario, "administ");
}

TEST_F(StartUpInProcess, CancelledLoginEndsTheRunWithoutAMessage) {
  WriteWordSetting(root() + "/config");
  WindowDriver d;
  d.On("FrmLogin", [](QWidget* w) { Ctl<CommandButton>(w, "bt_Cancel")->click(); });
  EXPECT_EQ(ZdrMain({"/Dbg"}), 0);
  EXPECT_TRUE(d.Done());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  const QString log = readLog();
  EXPECT_TRUE(log.contains("\tMain: 406\r\n"));
  EXPECT_FALSE(log.contains("Main: 414"));
  EXPECT_FALSE(gDbConn);
}

TEST_F(StartUpInProcess, ASecondStartAgainstAHeldLockEndsWithTheMessage) {
  QLockFile held(root() + "/zdremu.lock");
  ASSERT_TRUE(held.tryLock(0));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(ZdrMain({"/Dbg"}), 1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(),
            QString::fromUtf8("La aplicación ya está activa. Presione Alt+Tab hasta que aparezca la ventana de la "
                              "aplicación."));
  EXPECT_FALSE(QFileInfo::exists(root() + "/Datos")) << "nothing else runs";
  held.unlock();

  // A lock left by a run that no longer exists does not block.
  {
    QFile f(root() + "/zdremu.lock");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2147480000\ntests_shell\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  WriteWordSetting(root() + "/config");
  qputenv("ZDR_EXIT_AFTER_START", "1");
  EXPECT_EQ(ZdrMain({}), 0);
  qunsetenv("ZDR_EXIT_AFTER_START");
  EXPECT_TRUE(QFileInfo::exists(root() + "/Datos/zdremu.db"));
  EXPECT_FALSE(QFileInfo::exists(root() + "/zdremu.lock")) << "the lock goes with the run";
}

// A connection file that is there but empty (cut short by a full disk) or
// cannot be read stops the start with a message naming it: never a new local
// database in place of the one it named.
TEST_F(StartUpInProcess, AnUnreadableOrEmptyConnectionFileStopsTheStart) {
  WriteWordSetting(root() + "/config");
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"empty", [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); }},
      {"blank lines", [](const QString& f) {
         QFile o(f);
         ASSERT_TRUE(o.open(QIODevice::WriteOnly));
         o.write("\r\n  \r\n");
       }},
      {"a folder", [](const QString& f) { QDir().mkpath(f); }},
  };
  const QString cfg = root() + "/ZdRemu.cfg";
  for (const auto& c : cases) {
    QFile::remove(cfg);
    QDir(cfg).removeRecursively();
    c.make(cfg);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(ZdrMain({}), 1) << c.name;
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 1) << c.name;
    EXPECT_TRUE(m[0].contains(QDir::toNativeSeparators(cfg))) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains(QString::fromUtf8("archivo de conexión"))) << m[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(root() + "/Datos/zdremu.db")) << c.name;
    EXPECT_FALSE(gDbConn) << c.name;
  }
}

// A damaged database file, one cut short (a copy or a disk that stopped
// halfway) or one that is no database at all is found at start and told as
// such, with what to do; nobody gets to work on it, and the file is left as
// it was for whoever can recover it.
TEST_F(StartUpInProcess, ADamagedDatabaseIsReportedAndNotOpened) {
  WriteWordSetting(root() + "/config");
  qputenv("ZDR_EXIT_AFTER_START", "1");
  ASSERT_EQ(ZdrMain({}), 0);
  const QString db = root() + "/Datos/zdremu.db";
  QFile::remove(db + "-wal");
  QFile::remove(db + "-shm");
  QByteArray entero;
  {
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    entero = f.readAll();
  }
  ASSERT_GT(entero.size(), 64 * 1024);
  QByteArray paginas = entero;
  paginas.replace(2 * 4096, 4 * 4096, QByteArray(4 * 4096, '\x5a'));  // pages of tables overwritten, the header kept
  // Bytes with no pattern, the same on every run.
  auto basura = [](int n) {
    QByteArray b(n, '\0');
    quint32 x = 2463534242u;
    for (char& c : b) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x & 0xff);
    }
    return b;
  };
  QByteArray primera = entero;  // the first page's schema overwritten, its 100-byte header kept
  primera.replace(100, 4096 - 100, basura(4096 - 100));
  QByteArray ocho = entero;  // eight pages of noise after the first
  ocho.replace(4096, 8 * 4096, basura(8 * 4096));
  const struct {
    const char* name;
    QByteArray contents;
    const char* says;
    QByteArray wal;  // a write-ahead log left beside it
  } cases[] = {
      {"pages overwritten", paginas, "está dañada (", {}},
      {"first page damaged", primera, "está dañada (", {}},
      {"eight pages of noise", ocho, "está dañada (", {}},
      {"cut inside the header", entero.left(50), "no es una base de datos", {}},
      {"cut after its first page", entero.left(4096), "incompleto", {}},
      {"cut at half", entero.left(entero.size() / 2), "incompleto", {}},
      {"cut at half beside a log of noise", entero.left(entero.size() / 2), "está dañada (", basura(3 * 4096)},
      {"another kind of file", QByteArray("PK\x03\x04") + QByteArray(8192, 'x'), "no es una base de datos", {}},
  };
  for (const auto& c : cases) {
    QFile::remove(db + "-wal");
    QFile::remove(db + "-shm");
    {
      QFile f(db);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.contents);
    }
    if (!c.wal.isEmpty()) {
      QFile f(db + "-wal");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.wal);
    }
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(ZdrMain({}), 1) << c.name;
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 1) << c.name << ": " << m.join('\n').toStdString();
    EXPECT_TRUE(m[0].startsWith("La base de datos " + QDir::toNativeSeparators(db) + QString::fromUtf8(" está dañada")))
        << m[0].toStdString();
    EXPECT_TRUE(m[0].contains(c.says)) << c.name << ": " << m[0].toStdString();
    EXPECT_TRUE(m[0].contains("respaldo")) << m[0].toStdString();
    EXPECT_FALSE(gDbConn) << c.name;
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.contents) << c.name << ": the file is never replaced";
    if (!c.wal.isEmpty()) {
      QFile w(db + "-wal");
      ASSERT_TRUE(w.open(QIODevice::ReadOnly)) << c.name << ": the log beside it is kept for whoever recovers it";
      EXPECT_EQ(w.readAll(), c.wal) << c.name;
    }
  }
  qunsetenv("ZDR_EXIT_AFTER_START");
}

// Another program's SQLite database put where the program keeps its own is
// not made into one of ours: the start names it and leaves it as it was.
TEST_F(StartUpInProcess, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas) {
  WriteWordSetting(root() + "/config");
  const QString db = root() + "/Datos/zdremu.db";
  ASSERT_TRUE(QDir().mkpath(root() + "/Datos"));
  {
    DbConnectParams p;
    p.file = db;
    p.walJournal = false;
    DbConn c = DbOpenConnection(p);
    ASSERT_TRUE(c);
    ASSERT_GE(ExecSql(c, "CREATE TABLE Clientes (id INTEGER PRIMARY KEY, Nombre TEXT)", false), 0);
    ASSERT_GE(ExecSql(c, "INSERT INTO Clientes (Nombre) VALUES ('Ferretería Sur')", false), 0);
    c->Close();
  }
  QByteArray antes;
  {
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    antes = f.readAll();
  }
  TestDialogs().answer(MsgResult::Ok);
  qputenv("ZDR_EXIT_AFTER_START", "1");
  EXPECT_EQ(ZdrMain({}), 1);
  qunsetenv("ZDR_EXIT_AFTER_START");
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
  EXPECT_TRUE(m[0].startsWith("El archivo " + QDir::toNativeSeparators(db) +
                              QString::fromUtf8(" es una base de datos de otro programa (contiene las tablas Clientes)")))
      << m[0].toStdString();
  EXPECT_FALSE(gDbConn);
  QFile f(db);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), antes) << "the file is left as it was";
  EXPECT_FALSE(QFileInfo::exists(db + "-wal"));
}

// An empty file (as an administrator makes one ready for a shared office)
// becomes a new database, and the start says so.
TEST_F(StartUpInProcess, AnEmptyDatabaseFileBecomesANewDatabase) {
  WriteWordSetting(root() + "/config");
  const QString db = root() + "/Datos/zdremu.db";
  ASSERT_TRUE(QDir().mkpath(root() + "/Datos"));
  ASSERT_TRUE(QFile(db).open(QIODevice::WriteOnly));
  TestDialogs().answer(MsgResult::Ok);
  qputenv("ZDR_EXIT_AFTER_START", "1");
  EXPECT_EQ(ZdrMain({}), 0);
  qunsetenv("ZDR_EXIT_AFTER_START");
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
  EXPECT_EQ(m[0], "El archivo de la base de datos " + QDir::toNativeSeparators(db) +
                      QString::fromUtf8(" estaba vacío: se prepara como una base de datos nueva."));
  EXPECT_GT(QFileInfo(db).size(), 0);
  DbConnectParams p;
  p.file = db;
  DbConn c = DbOpenConnection(p);
  ASSERT_TRUE(c);
  EXPECT_TRUE(DbTableExists(c, "Usuarios"));
  c->Close();
}

// A data folder the program cannot write to (a read-only disk) is told as
// such, not as a second run of the program.
TEST_F(StartUpInProcess, AReadOnlyDataFolderIsToldAsSuch) {
  const QString ro = root() + "/solo-lectura";
  ASSERT_TRUE(QDir().mkpath(ro));
  // Root ignores permissions: a read-only mount, or else the immutable
  // attribute, makes the folder unwritable for it.
  bool montado = false;
  if (::geteuid() == 0) montado = QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", ro}) == 0;
  if (!montado && !BloqueaCarpeta(ro, true)) GTEST_SKIP() << "a folder cannot be made unwritable here";
  qputenv("ZDREMU_HOME", ro.toUtf8());
  TestDialogs().answer(MsgResult::Ok);
  const int code = ZdrMain({});
  qputenv("ZDREMU_HOME", root().toUtf8());
  if (montado)
    QProcess::execute("umount", {ro});
  else
    BloqueaCarpeta(ro, false);
  EXPECT_EQ(code, 1);
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].startsWith("No se puede escribir en la carpeta de datos " + QDir::toNativeSeparators(ro)))
      << m[0].toStdString();
  EXPECT_FALSE(m[0].contains(QString::fromUtf8("ya está activa")));
}

// A data folder on a full disk is told as a full disk, not as a read-only
// folder, a missing right, another run or the engine's "disk I/O error":
// whether the lock file does not fit (nor the helper file that takes over a
// crashed run's lock), or only the new database does not.
TEST_F(StartUpInProcess, AFullDiskIsToldAsSuch) {
  if (::geteuid() != 0) GTEST_SKIP() << "a small disk to fill is mounted by root only";
  const QString lleno = root() + "/lleno";
  ASSERT_TRUE(QDir().mkpath(lleno));
  const QString sinLugar =
      "No se puede escribir en la carpeta de datos " + QDir::toNativeSeparators(lleno) +
      QString::fromUtf8(": el disco está lleno (no queda espacio).\r\nEl programa necesita escribir en ella. "
                        "Libere espacio en ese disco y vuelva a abrir el programa.");
  const struct {
    const char* caso;
    qint64 libre;         // bytes left free
    bool lockAbandonado;  // the lock of a crashed run is there
    QString mensaje;
  } casos[] = {
      {"no room for the lock file", 0, false, sinLugar},
      {"no room to take over a crashed run's lock", 0, true, sinLugar},
      {"room for the lock and the log, not for the database", 4 * 4096, false,
       QString::fromUtf8("No se pudo crear la base de datos: el disco está lleno (no queda espacio).")},
  };
  for (const auto& c : casos) {
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", lleno}) != 0)
      GTEST_SKIP() << "a small disk cannot be mounted here";
    // Detached at the end of the case, whatever stops it (the month's log
    // stays open until its next line).
    struct Desmonta {
      QString carpeta;
      ~Desmonta() { QProcess::execute("umount", {"-l", carpeta}); }
    } desmonta{lleno};
    if (c.lockAbandonado) {
      QFile lock(lleno + "/zdremu.lock");
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
      // Its process no longer exists (a crash).
      lock.write("2147480000\nzdremu\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    {
      // Filled to its last block (an empty file can still be made on it),
      // then the room asked for given back.
      QFile relleno(lleno + "/relleno");
      ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
      const QByteArray bloque(4096, 'x');
      while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
      }
      relleno.close();
      ASSERT_TRUE(relleno.resize(relleno.size() - c.libre));
    }
    qputenv("ZDREMU_HOME", lleno.toUtf8());
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    const int code = ZdrMain({});
    qputenv("ZDREMU_HOME", root().toUtf8());
    gDbConn.reset();
    EXPECT_EQ(code, 1) << c.caso;
    EXPECT_EQ(TestDialogs().messages(), QStringList{c.mensaje}) << c.caso;
  }
}

// Pay and personal data: what the program creates on a first start (the
// database, the log, the INI file) is not readable by other accounts.
TEST_F(StartUpInProcess, FilesOfAFirstStartArePrivate) {
  const mode_t antes = ::umask(0022);
  WriteWordSetting(root() + "/config");
  QFile::remove(LogMesPath());
  qputenv("ZDR_EXIT_AFTER_START", "1");
  const int code = ZdrMain({"/Dbg"});
  qunsetenv("ZDR_EXIT_AFTER_START");
  ::umask(antes);
  ASSERT_EQ(code, 0);
  for (const QString& f : {root() + "/Datos/zdremu.db", LogMesPath()}) {
    ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo(f).permissions() & (QFile::ReadOther | QFile::WriteOther)) << f.toStdString();
  }
}

// Qt's own dialogs (the print dialog, the standard buttons) speak Spanish
// once the start has loaded Qt's translations.
TEST(StartUp, QtDialogsInSpanish) {
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
    GTEST_SKIP() << "qt6-translations-l10n is not installed";
  ASSERT_TRUE(InstalaTraduccionesQt());
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
}
