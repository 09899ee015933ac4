/*
 * Tests the regional checks. These include the consistency check of decimal and thousands signs
 * against an override of the system settings, and the registry-style read of those signs. They
 * also cover command-line switch parsing, the trace level, the random seed and the version text.
 * RegionalTest deletes the log before each test and drops the override after it. CmdLineTest
 * clears the stored command-line arguments after each test. Results are read back from the log or
 * from the dialogs that TestDialogs recorded.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "AppState.h"
#include "EnvUtil.h"
#include "KovEnv.h"
#include "Log.h"
#include "RegFiles.h"
#include "Regional.h"
#include "TestSupport.h"

namespace {
class RegionalTest : public DataRootTest {
 protected:
  // Each test reads only the log lines it writes itself.
  void SetUp() override {
    DataRootTest::SetUp();
    QFile::remove(LogMesPath());
  }
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    DataRootTest::TearDown();
  }
};

class CmdLineTest : public DataRootTest {
 protected:
  void TearDown() override {
    SetCmdLineArgs({});
    DataRootTest::TearDown();
  }
};
}  // namespace

TEST_F(RegionalTest, ConsistencyCheckOfTheSigns) {
  struct Case {
    // The fields are in the order Decimal, Thousand, MonDecimal, MonThousand, as the registry test
    // below shows.
    RegionalSeps seps;
    bool ok;
    QString logTail;  // what the log entry ends with
  } cases[] = {
      {{",", ".", ",", "."}, true, ""},
      {{".", ",", ".", ","}, true, ""},
      {{"", "", "", ""}, true, ""},
      {{",", "", "", "."}, true, ""},
      {{",", ".", ".", ","}, false, " Num=12.345,64 Mon=$12,345.64"},
      {{",", ",", ".", "."}, false, " Num=12,345,64 Mon=$12.345.64"},
      {{",", ".", ",", " "}, false, " Num=23.456,74 Mon=$12 345,64"},
      {{",", ",", ",", ","}, false, " Num=34,567,84 Mon=$12,345,64"},
  };
  const QString msg = QString::fromUtf8(
      "¡ ATENCIÓN !\nLos signos de decimales o separadores de miles no son consistentes en Números y "
      "Monedas.\n"
      "Revise en Configuración Regional en el Panel de Control.");
  int failures = 0;
  for (const auto& c : cases) {
    SetRegionalSettingsOverride(c.seps);
    const QString before = readLog();
    // Only a failing check shows a message box, so an Ok answer is queued only for those cases.
    if (!c.ok) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(ChkSepRegional(true), c.ok) << c.seps.Decimal.toStdString() << c.seps.MonDecimal.toStdString();
    // Only the text the check appends is compared. A passing case adds nothing. A failing case
    // adds a line that ends with a tab, 0, a tab, the message, and two sample amounts written with
    // the signs under test.
    const QString added = readLog().mid(before.size());
    if (c.ok) {
      EXPECT_TRUE(added.isEmpty());
      continue;
    }
    ++failures;
    EXPECT_TRUE(added.endsWith("\t0\t" + msg + c.logTail + "\r\n")) << added.toStdString();
    ASSERT_EQ(TestDialogs().shown().back().text, msg);
    EXPECT_EQ(TestDialogs().shown().back().style, 16);
  }
  // There is one message for each failing case and none for the passing ones.
  EXPECT_EQ(TestDialogs().messages().size(), failures);
}

TEST_F(RegionalTest, CheckWithoutMessageOnlyLogs) {
  SetRegionalSettingsOverride(RegionalSeps{",", ".", ".", "."});
  // With false, the same inconsistent signs fail without any dialog but still log the samples.
  EXPECT_FALSE(ChkSepRegional(false));
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_TRUE(readLog().contains(" Num="));
}

TEST_F(RegionalTest, SettingsReadAsTheRegionalKey) {
  SetRegionalSettingsOverride(RegionalSeps{",", ".", ";", "'"});
  const QString key = "Control Panel\\International";
  // RegReadStr over this key is answered from the override, by value name.
  EXPECT_EQ(RegReadStr(HKEY_CURRENT_USER, key, "sDecimal", "x"), ",");
  EXPECT_EQ(RegReadStr(HKEY_CURRENT_USER, key, "sThousand", "x"), ".");
  EXPECT_EQ(RegReadStr(HKEY_CURRENT_USER, key, "sMonDecimalSep", "x"), ";");
  EXPECT_EQ(RegReadStr(HKEY_CURRENT_USER, key, "sMonThousandSep", "x"), "'");
  // Absent values and keys give the empty text, never the default.
  EXPECT_EQ(RegReadStr(HKEY_CURRENT_USER, key, "sNoExiste", "x"), "");
  EXPECT_EQ(RegReadStr(HKEY_LOCAL_MACHINE, key, "sDecimal", "x"), "");
  EXPECT_EQ(RegReadStr(HKEY_CURRENT_USER, "Software\\Otra", "sDecimal", "x"), "");
}

TEST(RegionalSettings, ChileanConventionWithoutALocale) {
  // Runs only when the system locale is C. The signs then fall back to comma decimals and point
  // thousands for both numbers and money, and the running locale is Spanish.
  if (QLocale::system().language() != QLocale::C) GTEST_SKIP() << "the system has a locale";
  const RegionalSeps s = RegionalSettings();
  EXPECT_EQ(s.Decimal, ",");
  EXPECT_EQ(s.Thousand, ".");
  EXPECT_EQ(s.MonDecimal, ",");
  EXPECT_EQ(s.MonThousand, ".");
  EXPECT_EQ(RunningLocale().language(), QLocale::Spanish);
}

TEST(GetCmdLineArgIn, SwitchesOfTheCommandLine) {
  const QString two = "/DbName=Mi Base /Dbg";
  struct Case {
    // Names match without regard to case and must end at '=' or at the end of the switch, so "Db"
    // does not match "/DbName". A value runs up to the next " /" and is trimmed. A bare switch
    // gives bare, or the default when bare is empty. An absent switch gives the default. "/Dbgx"
    // gives the empty text, not the default "d". Text without the leading slash is never read as a
    // switch.
    QString cmd, name, def, bare, expected;
  } cases[] = {
      {two, "DbName", "", "", "Mi Base"},
      {two, "Dbg", "", "1", "1"},
      {two, "dbname", "", "", "Mi Base"},
      {two, "DBG", "", "1", "1"},
      {two, "Db", "", "", ""},  // the key is followed by a letter
      {two, "Dir", "def", "", "def"},
      {"/Dbg=3", "Dbg", "", "1", "3"},
      {"  /Dbg=  7   ", "Dbg", "", "1", "7"},
      {"/Dbg", "Dbg", "def", "", "def"},  // bare switch without bare value gives the default
      {"/Dir=/home/ana/import /Dbg", "Dir", "", "", "/home/ana/import"},
      {"/Dbgx", "Dbg", "d", "1", ""},
      {"", "Dbg", "", "1", ""},
      {" Dbg", "Dbg", "", "1", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetCmdLineArgIn(c.cmd, c.name, c.def, c.bare), c.expected)
        << c.cmd.toStdString() << " / " << c.name.toStdString();
}

TEST_F(CmdLineTest, TraceLevelFromSwitchOrDebugFile) {
  struct Case {
    // "/Dbg=2.5" gives 2 and "/Dbg=3.5" gives 4, as with rounding half to even. Without the
    // switch, a Debug.txt in the data root gives 1 when it holds text and 0 when it is empty. With
    // that file present, "/Dbg=0" still gives 1.
    QStringList args;
    QByteArray debugTxt;  // "-" for no file
    short level;
  } cases[] = {
      {{"/Dbg"}, "-", 1}, {{"/Dbg=2"}, "-", 2}, {{"/Dbg=2.5"}, "-", 2}, {{"/Dbg=3.5"}, "-", 4},  {{}, "-", 0},
      {{}, "", 0},        {{}, "x", 1},         {{"/Dbg=0"}, "x", 1},   {{"/DbName=x"}, "-", 0},
      // Levels beyond 16 bits give the highest (lowest) level, never a wrapped one.
      {{"/Dbg=65537"}, "-", 32767}, {{"/Dbg=99999999999"}, "-", 32767}, {{"/Dbg=-70000"}, "-", -32768},
  };
  for (const auto& c : cases) {
    QFile::remove(root() + "/Debug.txt");
    if (c.debugTxt != "-") {
      QFile f(root() + "/Debug.txt");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.debugTxt);
    }
    SetCmdLineArgs(c.args);
    EXPECT_EQ(GetTraceLevel(), c.level)
        << c.args.join(' ').toStdString() << " file:" << c.debugTxt.toStdString();
  }
}

TEST(RandomizeOnce, SeedsOnlyOnce) {
  RandomizeOnce();
  EXPECT_TRUE(IsRandomized());
  const double a = Rnd();
  RandomizeOnce();  // must not reseed: the sequence goes on
  const double b = Rnd();
  EXPECT_NE(a, b);
  // Rnd values lie in the range from 0 up to but not including 1.
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 1.0);
}

TEST(GetVersionFecha, GivesVersionAndDateText) {
  // KovEnv is global and is saved whole, so the test can set its version fields and put them back
  // at the end.
  const KovEnvRec saved = KovEnv;
  KovEnv.Version = "7.1.12";
  KovEnv.VersionFecha = zdrenv::DayNumberOf(QDate(2021, 3, 15));
  QString v, d;
  // GetVersionFecha returns the day number and fills in the version and the date written by
  // FmtDiaMesAno. A day number of 0 gives an empty date text.
  EXPECT_EQ(GetVersionFecha(v, d), KovEnv.VersionFecha);
  EXPECT_EQ(v, "7.1.12");
  EXPECT_EQ(d, FmtDiaMesAno(KovEnv.VersionFecha));
  KovEnv.VersionFecha = 0;
  EXPECT_EQ(GetVersionFecha(v, d), 0);
  EXPECT_EQ(d, "");
  KovEnv = saved;
}
