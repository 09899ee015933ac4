/*
 * Tests the monthly log. LogLineText builds one tab-separated line, WriteLogMesAt and WriteLogMes
 * append it to that month's file under Log in the data root, and DbgTrace writes only while
 * gTraceOn is set. The fixture deletes the current month's log before each test, so every read
 * sees only that test's lines. Globals changed for a case, such as KovEnv.NomPc, gNomUsuario,
 * gIdEmpresa and Err, are reset at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "AppState.h"
#include "Err.h"
#include "KovEnv.h"
#include "Log.h"
#include "TestSupport.h"

namespace {
class LogTest : public DataRootTest {
 protected:
  // Each test reads only the log lines it writes itself.
  void SetUp() override {
    DataRootTest::SetUp();
    QFile::remove(LogMesPath());
  }
  // Returns an empty string for a missing file, so an absent log compares equal to an empty list
  // of lines.
  static QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};
}  // namespace

TEST_F(LogTest, LineHasFiveTabSeparatedFieldsAndCrLf) {
  const QString pc = KovEnv.NomPc;
  // Fields are date, PC, user, company and text. Tabs and breaks inside the text are written
  // unchanged, and a 60-character PC name is cut to 50.
  struct Case {
    QString pc, user;
    long empresa;
    QString text, expected;
  } cases[] = {
      {"OFI-03", "", 0, "hola", "2022-12-31 23:59:59\tOFI-03\t\t0\thola\r\n"},
      {"OFI-03", "ana", 17, "a\tb\r\nc", "2022-12-31 23:59:59\tOFI-03\tana\t17\ta\tb\r\nc\r\n"},
      {QString(60, 'P'), "", 0, "x", "2022-12-31 23:59:59\t" + QString(50, 'P') + "\t\t0\tx\r\n"},
  };
  for (const auto& c : cases) {
    KovEnv.NomPc = c.pc;
    gNomUsuario = c.user;
    gIdEmpresa = c.empresa;
    EXPECT_EQ(LogLineText(QDateTime(QDate(2022, 12, 31), QTime(23, 59, 59)), c.text), c.expected);
  }
  KovEnv.NomPc = pc;
  gNomUsuario.clear();
  gIdEmpresa = 0;
}

TEST_F(LogTest, EachLineGoesToTheFileOfItsMonth) {
  // The month of each line's own timestamp picks the file: both December lines go to ZDR202212.log
  // and the 1 Jan line to ZDR202301.log.
  WriteLogMesAt(QDateTime(QDate(2022, 12, 31), QTime(23, 59, 59)), "ultimo");
  WriteLogMesAt(QDateTime(QDate(2023, 1, 1), QTime(0, 0, 0)), "primero");
  WriteLogMesAt(QDateTime(QDate(2022, 12, 1), QTime(8, 0, 0)), "otro");
  EXPECT_EQ(LogMesPathFor(QDate(2022, 12, 5)), root() + "/Log/ZDR202212.log");
  const QString dec = ReadFile(root() + "/Log/ZDR202212.log");
  const QString ene = ReadFile(root() + "/Log/ZDR202301.log");
  const QStringList lines = dec.split("\r\n");
  // Splitting two CR LF-ended lines gives three parts, the last one empty. Lines stay in the order
  // written, not in date order.
  ASSERT_EQ(lines.size(), 3) << dec.toStdString();
  EXPECT_TRUE(lines[0].startsWith("2022-12-31 23:59:59\t") && lines[0].endsWith("\tultimo"));
  EXPECT_TRUE(lines[1].startsWith("2022-12-01 08:00:00\t") && lines[1].endsWith("\totro"));
  EXPECT_TRUE(ene.startsWith("2023-01-01 00:00:00\t")) << ene.toStdString();
  EXPECT_EQ(ene.count("\r\n"), 1);
}

TEST_F(LogTest, KeepsTheErrorStateAndNeverFails) {
  // Writing a log line must leave Err.Number, Description and LastDllError as they were. When the
  // Log folder is gone, the line is dropped without an error and no log file appears.
  Err.Set(53, "File not found", 2);
  WriteLogMes("uno");
  EXPECT_EQ(Err.Number, 53);
  EXPECT_EQ(Err.Description, "File not found");
  EXPECT_EQ(Err.LastDllError, 2);
  // Without the log folder the line is lost, quietly.
  QDir(root() + "/Log").removeRecursively();
  WriteLogMes("dos");
  EXPECT_EQ(Err.Number, 53);
  EXPECT_FALSE(QFileInfo::exists(LogMesPath()));
  Err.Clear();
}

// The log kept open between lines follows its path: each line is in the
// file at once, a log removed or moved away is made again at the next line,
// and lines another program appends meanwhile stay between ours.
TEST_F(LogTest, EachLineReachesTheFileAtItsPath) {
  const QString path = LogMesPath();
  // section('\t', 4) keeps everything from the fifth field to the end, so only the logged text is
  // compared.
  auto lineas = [](const QString& p) {
    QStringList out;
    for (const QString& l : ReadFile(p).split("\r\n", Qt::SkipEmptyParts)) out << l.section('\t', 4);
    return out;
  };
  WriteLogMes("uno");
  EXPECT_EQ(lineas(path), QStringList({"uno"}));
  const struct {
    const char* what;
    std::function<void()> entre;
    QStringList despues, movido;  // the log's lines and the moved log's
  } casos[] = {
      {"removed", [&] { QFile::remove(path); }, {"dos"}, {}},
      {"moved away", [&] { QFile::rename(path, path + ".old"); }, {"dos"}, {"uno"}},
      {"appended by another program",
       [&] {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write("x\tx\tx\tx\totro\r\n");
       },
       {"uno", "otro", "dos"},
       {}},
  };
  // Each case starts with neither the log nor the .old copy present. A removed log is recreated
  // with only "dos", a moved log keeps "uno" in .old, and a line appended from outside stays
  // between the two.
  for (const auto& c : casos) {
    QFile::remove(path);
    QFile::remove(path + ".old");
    WriteLogMes("uno");
    c.entre();
    WriteLogMes("dos");
    EXPECT_EQ(lineas(path), c.despues) << c.what;
    EXPECT_EQ(lineas(path + ".old"), c.movido) << c.what;
  }
}

TEST_F(LogTest, TraceWritesOnlyWhenOn) {
  // While tracing is off, the log must not even be created. Once on, the traced text, CR LF
  // included, is written as one record with exactly one "\t0\t".
  gTraceOn = false;
  DbgTrace("Main: 269");
  EXPECT_FALSE(QFileInfo::exists(LogMesPath())) << "tracing off must not even open the log";
  gTraceOn = true;
  DbgTrace("linea 1\r\nlinea 2");
  const QString log = readLog();
  EXPECT_TRUE(log.endsWith("\t0\tlinea 1\r\nlinea 2\r\n")) << log.toStdString();
  EXPECT_EQ(log.count("\t0\t"), 1);
}
