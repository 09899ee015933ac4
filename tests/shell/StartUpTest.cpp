#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Db.h"
#include "Regional.h"
#include "StartUp.h"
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
            "Main: 269 | Main: 369 | Main: 373 | Main: 385 | Main: 394 | Main: 399 | Main: 402 | Main: 421 | "
            "Main: 425 | Main: 431");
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
  qputenv("ZDR_EXIT_AFTER_START", "1");
  ASSERT_EQ(ZdrMain({}), 0) << "first start creates and upgrades the database";
  {
    DbConnectParams p;
    p.file = root() + "/Datos/zdremu.db";
    DbConn c = DbOpenConnection(p);
    ASSERT_TRUE(c);
    ASSERT_EQ(ExecSql(c, "UPDATE Param SET Codigo=1036 WHERE Tipo='VERSIONBD'", false, 0), 1);
    c->Close();
  }
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(ZdrMain({}), 1);
  qunsetenv("ZDR_EXIT_AFTER_START");
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().first().contains("ATENCION")) << TestDialogs().messages().first().toStdString();
  EXPECT_FALSE(gDbConn) << "the connection is closed when the run ends";
}
