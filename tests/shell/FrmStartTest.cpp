// The splash window's progress line, and two starts of the program against
// one new database.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include "AppState.h"
#include "Db.h"
#include "FrmStart.h"
#include "KovEnv.h"
#include "Regional.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "Upgrade.h"

namespace {

// The form is checked as constructed. The version label is tested only on its prefix and suffix,
// so the number between them is free. The captions are looked up in the text of every QLabel
// child, so the test does not depend on which label holds each one.
TEST(FrmStart, CaptionAndLabels) {
  FrmStart f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Tessaly"));
  EXPECT_TRUE(f.La_Ver->text().startsWith(QStringLiteral("Versión ")));
  EXPECT_TRUE(f.La_Ver->text().endsWith(QStringLiteral(" - SQL")));
  EXPECT_EQ(f.La_Msg->text(), QStringLiteral("."));
  EXPECT_TRUE(f.La_SegAcc->isHidden());
  QStringList captions;
  // contains() needs an exact match, so the leading space in " Reliq Previred" has to be part of
  // the label's text.
  for (const QLabel* l : f.findChildren<QLabel*>()) captions << l->text();
  for (const char* c : {"Isla de Pascua", "Depósito Convenido", "Sucursales DJ1802", "Vacac. Proporc.", " Reliq Previred"})
    EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
}

TEST(FrmStart, VersionDateAsDayMonthYear) {
  // The date label is filled when the form is built. The global is put back right after
  // construction and before any check, so a failing expectation never leaves the changed date for
  // later tests.
  const long keep = KovEnv.VersionFecha;
  KovEnv.VersionFecha = 44270;  // 15 March 2021
  FrmStart f;
  KovEnv.VersionFecha = keep;
  // The month comes from MonthAbbrev(3), so the expectation follows the program's own month
  // abbreviation rather than a fixed spelling.
  EXPECT_EQ(f.La_Fecha->text(), QStringLiteral("15 ") + MonthAbbrev(3) + QStringLiteral(" 2021"));
}

// A message, then dots: nine dots are added, the tenth call shows the bare
// message again; a new message restarts the count at once.
TEST(FrmStart, MsgAddsDotsAndShowsTheMessageEveryTenthCall) {
  FrmStart f;
  const QString m = QStringLiteral("Actualizando la base de datos ");
  f.Msg(m);
  EXPECT_EQ(f.La_Msg->text(), m);
  for (int i = 1; i <= 9; ++i) f.Msg(QStringLiteral("."));
  EXPECT_EQ(f.La_Msg->text(), m + QStringLiteral("........."));
  // This is the tenth "." call after the message. The nine dots are dropped and m shows alone, and
  // the count restarts, so the next call adds a single dot again.
  f.Msg(QStringLiteral("."));
  EXPECT_EQ(f.La_Msg->text(), m);
  f.Msg(QStringLiteral("."));
  EXPECT_EQ(f.La_Msg->text(), m + QStringLiteral("."));
  // Any text other than "." replaces the whole line, dots included, and becomes the message the
  // dots follow.
  f.Msg(QStringLiteral("Otra"));
  EXPECT_EQ(f.La_Msg->text(), QStringLiteral("Otra"));
  f.Msg(QStringLiteral("."));
  EXPECT_EQ(f.La_Msg->text(), QStringLiteral("Otra."));
}

class FrmStartUpgrade : public DataRootTest {};

// The test opens a new database file under the test root and routes the upgrade's progress text to
// the splash through gUpgradeMsg. The upgrade must reach kVersionBDLast, and FrmStartForm() is
// expected to hold the form without showing it.
TEST_F(FrmStartUpgrade, UpgradeWritesItsProgressOnTheSplash) {
  DbConnectParams p;
  p.file = root() + QStringLiteral("/nueva.db");
  gDbConn = DbOpenConnection(p);
  ASSERT_TRUE(gDbConn);
  gUpgradeMsg = [](const QString& t) { FrmStartForm()->Msg(t); };
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(FrmStartForm()->La_Msg->text(), QStringLiteral("Actualizando la base de datos "));
  EXPECT_FALSE(FrmStartForm()->isVisible());  // loaded, not shown
  // The splash is unloaded and the hook cleared before the connection closes, because all three
  // are globals that outlive the test.
  FrmStartUnload();
  gUpgradeMsg = nullptr;
  gDbConn->Close();
  gDbConn.reset();
}

// Two starts against the same new database: the first creates and upgrades
// it, the second finds it up to date.
TEST(FrmStartProgram, TwoStartsUpgradeOnce) {
  // The built program runs in a temporary home with its own config folder, the word-processor
  // setting already written, the offscreen platform, and ZDR_EXIT_AFTER_START so that each run
  // ends once started.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteWordSetting(dir.path() + QStringLiteral("/config"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZDREMU_HOME"), dir.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
  env.insert(QStringLiteral("ZDR_EXIT_AFTER_START"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Both starts use the same directory, so the second finds the database the first made. Each
  // start must end within 60 s with exit code 0.
  for (int i = 0; i < 2; ++i) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZDR_PROGRAM), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
  }
  // The log name is built from today's year and month, for example Log/ZDR202403.log in March
  // 2024.
  QFile f(dir.path() + QStringLiteral("/Log/ZDR") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) +
          QStringLiteral(".log"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(f.readAll());
  // Each line is expected exactly once. The creation, the upgrade starting at oVersion=999 and the
  // update of the DT codes belong to the first start only. The line with oVersion already at the
  // last version comes from the second start.
  EXPECT_EQ(log.count(QStringLiteral("Schema: base creada")), 1);
  EXPECT_EQ(log.count(QStringLiteral("CorrigeBaseMsSQL: oVersion=999, Version=%1, Last=%1").arg(kVersionBDLast)), 1);
  EXPECT_EQ(log.count(QStringLiteral("CorrigeBaseMsSQL: oVersion=%1, Version=%1, Last=%1").arg(kVersionBDLast)), 1);
  EXPECT_EQ(log.count(QStringLiteral("UpdCodigosDT: se actualizan código de la DT.")), 1);
}

}  // namespace
