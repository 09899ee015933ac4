/*
 * Checks the file and shell helpers: ExecCmd launching programs and logging failures, the return
 * codes and messages of CopyFile and DelFileMsg, file length, date and existence, temporary-name
 * search, mailto links, hex padding, drive-to-share mapping, desktop launchers and plain-text
 * clipboard copies. The fixture gives each test a data root and deletes the monthly log first.
 * Several tests then require readLog to be empty, proving the call logged nothing. TearDown
 * removes the shell-open hook.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "AppState.h"
#include "Archivos.h"
#include "Err.h"
#include "KovEnv.h"
#include "Log.h"
#include "TestSupport.h"

namespace {
class ArchivosTest : public DataRootTest {
 protected:
  // Each test reads only the log lines it writes itself.
  void SetUp() override {
    DataRootTest::SetUp();
    QFile::remove(LogMesPath());
  }
  void TearDown() override {
    // The handler set in ShellMailToOpensTheLink captures a local list by reference. Resetting it
    // here keeps the next test from calling into a dead frame.
    SetShellOpenHandler({});
    DataRootTest::TearDown();
  }
  QString make(const QString& name, const QByteArray& data) {
    const QString path = root() + '/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
  }
  // Returns "<missing>" for a file that cannot be opened, so an absent file and an empty file
  // compare differently.
  static QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
};
}  // namespace

TEST_F(ArchivosTest, ExecCmdOfAMissingProgramLogsItsCommand) {
  // The last ExecCmd argument limits the logged command text. With 20 the entry keeps
  // "no-existe-zdr --uno " (13 plus 7 characters) and drops "dos tres"; with 0 the whole command
  // is logged, with quotes around the argument that contains a space.
  struct Case {
    short logLen;
    QString logged;
  } cases[] = {
      {0, "ExecCmd: [no-existe-zdr --uno \"dos tres\"] error 2, "},
      {20, "ExecCmd: [no-existe-zdr --uno ] error 2, "},
  };
  for (const auto& c : cases) {
    const QString before = readLog();
    EXPECT_EQ(ExecCmd("no-existe-zdr", {"--uno", "dos tres"}, 1, 1000, c.logLen), 2);
    // Only the part of the log added by this call is inspected, and it must be exactly one
    // CRLF-terminated entry with return code 2 and the system text.
    const QString added = readLog().mid(before.size());
    EXPECT_EQ(added.count("\r\n"), 1);
    EXPECT_TRUE(added.contains("\t0\t" + c.logged + "No such file or directory\r\n")) << added.toStdString();
  }
}

TEST_F(ArchivosTest, ExecCmdWaitsUpToTheGivenTime) {
  // Arguments go to the program as they are: no shell reads them.
  const QString out = root() + "/out; rm -rf x.txt";
  // The touch must create a file whose name contains "; rm -rf x.txt" exactly as given, which
  // shows no shell interprets the arguments. With -1 as the wait time, the call returns 0 only
  // after the file exists.
  EXPECT_EQ(ExecCmd("touch", {out}, 1, -1, 0), 0);
  EXPECT_TRUE(QFileInfo::exists(out));

  QElapsedTimer t;
  t.start();
  // With a 200 ms wait, a 5 second sleep still returns 0 after 150 ms to 3 s, and nothing is
  // logged.
  EXPECT_EQ(ExecCmd("sleep", {"5"}, 1, 200, 0), 0);
  EXPECT_LT(t.elapsed(), 3000) << "a process still running after the wait is left running";
  EXPECT_GE(t.elapsed(), 150);
  EXPECT_TRUE(readLog().isEmpty());
}

TEST_F(ArchivosTest, CopyFileOverwriteRules) {
  const QString src = make("a.txt", "nuevo");
  const QString dst = make("b.txt", "viejo");
  // Return codes: -2 when the target exists and the third argument is false, leaving the old
  // content; -1 for a completed copy, whether it overwrites the file or creates a new one.
  EXPECT_EQ(CopyFile(src, dst, false, true), -2);
  EXPECT_EQ(content(dst), "viejo");
  EXPECT_EQ(CopyFile(src, dst, true, true), -1);
  EXPECT_EQ(content(dst), "nuevo");
  EXPECT_EQ(CopyFile(src, root() + "/c.txt", false, false), -1);
  EXPECT_EQ(content(root() + "/c.txt"), "nuevo");
  EXPECT_TRUE(readLog().isEmpty());
}

TEST_F(ArchivosTest, CopyFileFailuresAreLoggedAndShownWhenAsked) {
  const QString dst = make("b.txt", "viejo");
  const QString missing = root() + "/no.txt";
  // A missing source gives 53 and a missing target folder gives 76. The first call passes false as
  // its last argument and only logs, leaving the target unchanged; the second passes true and also
  // shows one message with the source and target paths.
  EXPECT_EQ(CopyFile(missing, dst, true, false), 53);
  EXPECT_EQ(content(dst), "viejo") << "a failed copy must leave the target as it was";
  EXPECT_TRUE(readLog().contains("\tCopyFile: Error 53, File not found. " + missing + " => " + dst + "\r\n"))
      << readLog().toStdString();

  TestDialogs().answer(MsgResult::Ok);
  const QString src = make("a.txt", "x");
  const QString nowhere = root() + "/sin/carpeta.txt";
  EXPECT_EQ(CopyFile(src, nowhere, true, true), 76);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(),
            "CopyFile: Error 76, Path not found\r\ndesde :" + src + "\r\nhacia: " + nowhere);
}

TEST_F(ArchivosTest, DelFileMsgMissingFileRules) {
  const QString missing = root() + "/no.txt";
  // A missing file returns 0 without a log entry when the last argument is false. With true it
  // returns 53, logs and shows the message. Err is cleared around these calls so its state does
  // not carry into other steps.
  EXPECT_EQ(DelFileMsg(missing, true, true, false), 0);
  EXPECT_TRUE(readLog().isEmpty());

  TestDialogs().answer(MsgResult::Ok);
  Err.Clear();
  EXPECT_EQ(DelFileMsg(missing, true, true, true), 53);
  EXPECT_TRUE(readLog().contains("\tError 53, File not found al borrar '" + missing + "'.\r\n"));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(), "Error 53, Archivo no encontrado\n" + missing);

  const QString f = make("x.txt", "1");
  EXPECT_EQ(DelFileMsg(f, false, false, true), 0);
  EXPECT_FALSE(QFileInfo::exists(f));
  // BorraArchivo on a file that no longer exists reports 53.
  EXPECT_EQ(BorraArchivo(missing), 53);
  Err.Clear();
}

TEST_F(ArchivosTest, LengthDateAndExistence) {
  const QString f = make("x.txt", "12345");
  EXPECT_EQ(FileLenSafe(f), 5);
  EXPECT_EQ(FileLenSafe(root() + "/no.txt"), -1);
  // FileLenSafe gives -1 both for a missing path and for a folder. ExisteArchivo is likewise false
  // for a folder and for an empty name.
  EXPECT_EQ(FileLenSafe(root()), -1);
  EXPECT_EQ(FileDateSafe(root() + "/no.txt"), -1);
  const double serial = FileDateSafe(f);
  // The expected date serial counts days from 1899-12-30 plus the fraction of the day, so noon
  // adds 0.5. The check allows one hour of difference.
  const double now = QDate(1899, 12, 30).daysTo(QDate::currentDate()) +
                     QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
  EXPECT_NEAR(serial, now, 1.0 / 24);
  EXPECT_TRUE(ExisteArchivo(f));
  EXPECT_FALSE(ExisteArchivo(""));
  EXPECT_FALSE(ExisteArchivo(root()));
}

TEST_F(ArchivosTest, UniqueTmpFileStartsAt3E8) {
  const QString saved = KovEnv.TempDir;
  KovEnv.TempDir = root();
  // Names are the prefix, an underscore, an uppercase hex counter starting at 3E8, and the
  // extension. The counter skips names already taken: with 3E8 and 3E9 present, the next one is
  // 3EA.
  EXPECT_EQ(UniqueTmpFile("~im", ".jpg"), root() + "/~im_3E8.jpg");
  make("~im_3E8.jpg", "x");
  make("~im_3E9.jpg", "x");
  EXPECT_EQ(UniqueTmpFile("~im", ".jpg"), root() + "/~im_3EA.jpg");
  KovEnv.TempDir = saved;
}

// Expected rules: the address is trimmed, and a single address goes in angle brackets after the
// encoded name, while a list joined by ";" is not bracketed. Spaces, "?", "&" and CRLF are
// percent-encoded, but "%" is left as is. CC comes before Body. An empty address, one without "@",
// or one without a dot after "@" gives an empty result.
TEST(MailToUrl, BuildsTheLinkOfTheMailClient) {
  struct Case {
    QString address, name, subject, body, cc, expected;
  } cases[] = {
      {"ana@x.cl", "", "a b?", "", "", "mailto:<ana@x.cl>?Subject=a%20b%3F"},
      {" ana@x.cl ", "Ana Soto", "", "", "", "mailto:Ana%20Soto<ana@x.cl>"},
      {"a@x.cl;b@y.cl", "Ana", "S", "", "", "mailto:a@x.cl;b@y.cl?Subject=S"},
      {"a@x.cl", "", "", "l1\r\nl2 & 3", "c@x.cl", "mailto:<a@x.cl>?CC=c@x.cl&Body=l1%0D%0Al2%20%26%203"},
      {"a@x.cl", "", "100%", "", "", "mailto:<a@x.cl>?Subject=100%"},
      {"", "", "", "", "", ""},
      {"ana.x.cl", "", "", "", "", ""},
      {"ana@xcl", "", "", "", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MailToUrl(c.address, c.name, c.subject, c.body, c.cc), c.expected) << c.address.toStdString();
}

TEST_F(ArchivosTest, ShellMailToOpensTheLink) {
  QList<QUrl> opened;
  // The hook records each URL instead of opening it. The invalid address must return false and
  // open nothing, leaving exactly one URL.
  SetShellOpenHandler([&](const QUrl& u) {
    opened << u;
    return true;
  });
  EXPECT_TRUE(ShellMailTo(nullptr, "ana@x.cl", "", "Hola", "", ""));
  EXPECT_FALSE(ShellMailTo(nullptr, "sin-arroba", "", "Hola", "", ""));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].scheme(), "mailto");
}

TEST(HexPad, PadsUpperCaseHex) {
  // HexPad pads to at least the given width but never truncates: 4096 at width 2 is "1000", and -1
  // prints as the 32-bit "FFFFFFFF".
  EXPECT_EQ(HexPad(10, 2), "0A");
  EXPECT_EQ(HexPad(255, 2), "FF");
  EXPECT_EQ(HexPad(4096, 2), "1000");
  EXPECT_EQ(HexPad(-1, 2), "FFFFFFFF");
  EXPECT_EQ(HexPad(0, 0), "0");
}

TEST(DrivePathUnc, ReplacesAMappedDriveByItsShare) {
  // Only drive entries with a bracketed share beginning with two backslashes are mapped. "c:
  // [Local]", "Y: sin share" and "Z: [D:\x]" leave their paths unchanged, and paths that already
  // use a share or are Unix paths pass through. The leading and trailing spaces of the first path
  // are trimmed in the result.
  const QStringList drives = {"c: [Local]", "X: [\\\\srv\\datos]", "Y: sin share", "Z: [D:\\x]"};
  struct Case {
    QString path, expected;
  } cases[] = {
      {" X:\\Emp\\a.mdb ", "\\\\srv\\datos\\Emp\\a.mdb"},
      {"c:\\a.mdb", "c:\\a.mdb"},
      {"C:\\a.mdb", "C:\\a.mdb"},  // case counts when finding the drive
      {"Y:\\a.mdb", "Y:\\a.mdb"},
      {"Z:\\a.mdb", "Z:\\a.mdb"},
      {"\\\\srv\\datos\\a.mdb", "\\\\srv\\datos\\a.mdb"},
      {"/home/ana/a.db", "/home/ana/a.db"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrivePathUnc(c.path, drives), c.expected) << c.path.toStdString();
}

TEST_F(ArchivosTest, CreateLnkMakesADesktopLauncherOnce) {
  // The test writes a user-dirs.dirs file under root()/config that points the desktop to
  // root()/Escritorio, and the launcher is expected in that folder.
  const QString desktop = root() + "/Escritorio";
  QDir().mkpath(root() + "/config");
  QFile dirs(root() + "/config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_DESKTOP_DIR=\"" + desktop.toUtf8() + "\"\n");
  dirs.close();

  CreateLnk("/opt/zd remu/zdremu", "ZdRemu");
  const QString lnk = desktop + "/ZdRemu.desktop";
  const QByteArray text = content(lnk);
  EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
  // The Exec path is quoted because it contains a space, while Path holds the unquoted folder of
  // the program.
  EXPECT_TRUE(text.contains("\nExec=\"/opt/zd remu/zdremu\"\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nPath=/opt/zd remu\n"));
  EXPECT_TRUE(QFileInfo(lnk).isExecutable());

  TestDialogs().answer(MsgResult::Ok);
  // A second launcher with the same name is refused with one message, and the existing file keeps
  // its first content.
  CreateLnk("/otro", "ZdRemu");
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(),
            QString::fromUtf8("Ya existe un ícono con el nombre 'ZdRemu' en el "
                              "escritorio.\r\nElimínelo y vuelva a intentar."));
  EXPECT_EQ(content(lnk), text);
}

TEST(CopyToClipbrd, PutsPlainText) {
  // CopyToClipbrd returns 0, and the clipboard must hold the text unchanged, tab and CRLF
  // included.
  EXPECT_EQ(CopyToClipbrd("a\tb\r\n"), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb\r\n");
}
