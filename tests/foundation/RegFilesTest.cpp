/*
 * Tests the RegFiles helpers: hive names, folder creation, line counting, numbered file handles,
 * whole-file and byte writes, opening folders through the shell, required text boxes and the
 * help-file copy. The fixture works under a fresh data root and deletes the log at LogMesPath()
 * before each test. After each test it drops the shell-open hook and the help-file path, so no
 * test sees another's. Calls that fail and raise a message box are given a queued Ok answer
 * through TestDialogs, and the texts shown are then compared. Err.Clear() resets the shared error
 * state those failures leave.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "AppState.h"
#include "Archivos.h"
#include "Err.h"
#include "HelpFile.h"
#include "Log.h"
#include "RegFiles.h"
#include "TestSupport.h"

namespace {
class RegFilesTest : public DataRootTest {
 protected:
  // Each test reads only the log lines it writes itself.
  void SetUp() override {
    DataRootTest::SetUp();
    QFile::remove(LogMesPath());
  }
  void TearDown() override {
    SetShellOpenHandler({});
    gHelpFile.clear();
    DataRootTest::TearDown();
  }
  // Writes data to a file of that name under the data root and returns its full path. WriteOnly
  // truncates an existing file, so a loop can reuse one name.
  QString make(const QString& name, const QByteArray& data) {
    const QString path = root() + '/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
  }
};
}  // namespace

TEST(HiveName, NamesTheThreeHives) {
  EXPECT_EQ(HiveName(HKEY_CLASSES_ROOT), "HKCR");
  EXPECT_EQ(HiveName(HKEY_CURRENT_USER), "HKCU");
  EXPECT_EQ(HiveName(HKEY_LOCAL_MACHINE), "HKLM");
  EXPECT_EQ(HiveName(0x80000003UL), "????");
}

TEST_F(RegFilesTest, MakeDirSafeResults) {
  const QString dir = root() + "/Previred";
  EXPECT_EQ(MakeDirSafe(dir, true), 0);
  EXPECT_TRUE(QFileInfo(dir).isDir());
  EXPECT_EQ(MakeDirSafe(dir, true), 0);
  // An existing folder gives 0 when the second argument is true and 75 when it is false. A missing
  // parent gives 76, and the chain of folders is not created.
  EXPECT_EQ(MakeDirSafe(dir, false), 75);
  EXPECT_EQ(MakeDirSafe(root() + "/no/hay", true), 76);
  Err.Clear();
}

TEST_F(RegFilesTest, CountLinesFile) {
  struct Case {
    QByteArray data;
    long max, expected;
  } cases[] = {
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 10, 10},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 9, -1},
      {"1\r\n2\r\n3", 10, 3},
      {"", 10, 0},
      {"uno", 10, 1},
      {"\n\n", 10, 2},
  };
  // A last line without a newline still counts, so "1\r\n2\r\n3" gives 3. An empty file gives 0. A
  // file with more lines than max gives -1: ten lines with max 9.
  for (const auto& c : cases)
    EXPECT_EQ(CountLinesFile(make("l.txt", c.data), c.max), c.expected) << c.data.toStdString();

  TestDialogs().answer(MsgResult::Ok);
  // A missing file gives the negated error number and one message with the error text and the
  // path.
  EXPECT_EQ(CountLinesFile(root() + "/no.txt", 10), -53);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(), "Error 53, Archivo no encontrado\n" + root() + "/no.txt");
  Err.Clear();
}

TEST_F(RegFilesTest, NumberedFilesAndWholeFileReads) {
  // Handles are positive and distinct. After CloseFileNum a handle maps to no file.
  const short h = OpenFileNum(root() + "/out.txt", false, true);
  ASSERT_GT(h, 0);
  const short h2 = OpenFileNum(make("in.txt", "abc"), true, true);
  EXPECT_NE(h, h2);
  FileNumFile(h)->write("hola");
  CloseFileNum(h);
  CloseFileNum(h2);
  EXPECT_EQ(FileNumFile(h), nullptr);
  EXPECT_EQ(ReadFileAll(root() + "/out.txt", false), "hola");
  // Windows-1252 text of older files.
  EXPECT_EQ(ReadFileAll(make("w.txt",
                             "Pe\xF1"
                             "a"),
                        false),
            QString::fromUtf8("Peña"));
  // A missing file reads as the empty text.
  EXPECT_EQ(ReadFileAll(root() + "/no.txt", false), "");

  TestDialogs().answer(MsgResult::Ok);
  const QString bad = root() + "/no/hay/x.txt";
  // A path under a missing folder gives -1 and a message with the path and error 76.
  EXPECT_EQ(OpenFileNum(bad, false, true), -1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(),
            "Error al abrir el archivo\r\n" + bad + "\r\nErr 76, Path not found");
  Err.Clear();
}

TEST_F(RegFilesTest, SaveBytesFileWritesOneBytePerCharacter) {
  const QString f = make("b.bin", "0123456789");
  // Each character becomes one byte: ñ becomes F1 and € becomes 80. The ten bytes already in the
  // file are replaced, not kept after the new ones.
  EXPECT_EQ(SaveBytesFile(f, QString::fromUtf8("ñ€")), 0);
  QFile in(f);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), QByteArray("\xF1\x80"));
  // A missing parent folder gives 76, the same code MakeDirSafe returns.
  EXPECT_EQ(SaveBytesFile(root() + "/no/hay.bin", "x"), 76);
  Err.Clear();
}

TEST(FolderOfPath, CutsAtTheLastSlash) {
  EXPECT_EQ(FolderOfPath("/home/ana/x.txt"), "/home/ana");
  EXPECT_EQ(FolderOfPath("x.txt"), "");
  // A file at the root gives the empty folder, the same as a bare name.
  EXPECT_EQ(FolderOfPath("/x.txt"), "");
}

TEST_F(RegFilesTest, OpenFolderShell) {
  QList<QUrl> opened;
  bool answer = true;
  // Replaces the shell open with a lambda that records each URL it is given and answers with the
  // current value of answer.
  SetShellOpenHandler([&](const QUrl& u) {
    opened << u;
    return answer;
  });
  const QString f = make("x.txt", "1");
  // With the last argument true, a file path opens its folder (root plus '/'). Success is a result
  // above 32.
  EXPECT_GT(OpenFolderShell(nullptr, f, true), 32);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toLocalFile(), root() + "/");

  answer = false;
  TestDialogs().answer(MsgResult::Ok);
  // When the opener fails, the result is 32 or less and a message names the folder.
  EXPECT_LE(OpenFolderShell(nullptr, root(), false), 32);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(), "No se pudo abrir la carpeta\r\n" + root());

  TestDialogs().answer(MsgResult::Ok);
  // A missing folder gives 2.
  EXPECT_EQ(OpenFolderShell(nullptr, root() + "/no-hay", false), 2);
}

TEST_F(RegFilesTest, ChkTxtRequired) {
  QLineEdit box;
  short min = 0;
  box.setText("  a  ");
  // The text is trimmed in the box itself. Blank text is cleared, fails, and shows the given
  // message.
  EXPECT_TRUE(ChkTxtRequired(&box, "Falta", min));
  EXPECT_EQ(box.text(), "a");
  box.setText("   ");
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(ChkTxtRequired(&box, "Falta el nombre", min));
  EXPECT_EQ(box.text(), "");
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(), "Falta el nombre");
  min = 3;
  box.setText("abc");
  // With min set to 3, a three-character text still fails.
  EXPECT_FALSE(ChkTxtRequired(&box, "", min));
}

TEST(SignOfLong, Signs) {
  EXPECT_EQ(SignOfLong(5), 1);
  EXPECT_EQ(SignOfLong(-5), -1);
  EXPECT_EQ(SignOfLong(0), 0);
}

TEST_F(RegFilesTest, HelpFileUsesALargeLocalCopy) {
  const QString local = root() + "/config/Quorvel/ZdRemu.chm";
  const QString shared = make("ZdRemu.chm", QByteArray(20000, 'n'));
  // A localSize of -1 means no local copy. The shared copy is 20000 bytes. A local copy of 10000
  // bytes is not used and is left as it is. One of 10001 bytes is used, and when it is older than
  // the shared copy it is first overwritten to 20000 bytes.
  struct Case {
    int localSize;
    bool localNewer;
    QString used;
    int localSizeAfter;
  } cases[] = {
      {-1, false, shared, -1},
      {10000, false, shared, 10000},
      {10001, true, local, 10001},   // newer local copy: used as it is
      {10001, false, local, 20000},  // older local copy: refreshed first
  };
  for (const auto& c : cases) {
    QFile::remove(local);
    if (c.localSize >= 0) {
      QFile f(local);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(c.localSize, 'l'));
      f.close();
      const QDateTime sharedTime = QFileInfo(shared).lastModified();
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      // The local file time is set one hour after or one hour before the shared file's time, which
      // is what decides between refreshing the copy and using it as it is.
      f.setFileTime(sharedTime.addSecs(c.localNewer ? 3600 : -3600), QFileDevice::FileModificationTime);
    }
    // gHelpFile starts at the shared copy on each pass. SyncHelpFile then either points it at the
    // local copy or leaves it.
    gHelpFile = root() + "/ZdRemu.chm";
    SyncHelpFile("ZdRemu.chm");
    EXPECT_EQ(gHelpFile, c.used) << c.localSize;
    EXPECT_EQ(FileLenSafe(local), c.localSizeAfter) << c.localSize;
  }
}
