// The program's one file writer under a full disk: every writer of the
// foundation keeps the old file and names the cause when the last write
// fails; a complete write replaces the file, private to owner and group.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <functional>

#include "Archivos.h"
#include "ArchivoNuevo.h"
#include "Err.h"
#include "Ini.h"
#include "RegFiles.h"
#include "TestSupport.h"

namespace {
class ArchivoNuevoTest : public DataRootTest {
 protected:
  void TearDown() override {
    ArchivoNuevoFallaUltimaEscritura(0);
    DataRootTest::TearDown();
  }
  QString path(const QString& name) const { return root() + '/' + name; }
  static void put(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  // Files of the folder other than the ones named: what a failed write left.
  QStringList leftovers(const QStringList& known) const {
    QStringList out;
    for (const QString& n : QDir(root()).entryList(QDir::Files | QDir::Hidden))
      if (!known.contains(n) && !n.startsWith(QLatin1String("ZDR")) && n != QLatin1String("Log")) out << n;
    return out;
  }
};

// One writer of the program: writes a new content over `file`; true when it
// says it did; the cause it gave (message or error text) in *said.
struct Writer {
  const char* name;
  std::function<bool(const QString& file, const QString& source, QString* said)> write;
  QByteArray expected;  // the new content once written
};

std::vector<Writer> Writers() {
  const QByteArray big(200000, 'x');  // more than one block of the writer
  return {
      {"GrabaArchivo",
       [big](const QString& f, const QString&, QString* said) { return GrabaArchivo(f, big, said); }, big},
      {"ArchivoNuevo in pieces",
       [](const QString& f, const QString&, QString* said) {
         ArchivoNuevo a(f);
         bool ok = a.Abre();
         for (int i = 0; ok && i < 5; ++i) ok = a.Escribe(QByteArray("linea ") + QByteArray::number(i) + "\r\n");
         ok = ok && a.Graba();
         *said = a.Error();
         return ok;
       },
       "linea 0\r\nlinea 1\r\nlinea 2\r\nlinea 3\r\nlinea 4\r\n"},
      {"WriteIniKey",
       [](const QString& f, const QString&, QString* said) {
         const bool ok = WriteIniKey(f, "Config", "Nueva", "1");
         *said = TestDialogs().messages().join('\n');
         return ok;
       },
       "[Config]\nA=1\nNueva=1\n"},
      {"DeleteIniKey",
       [](const QString& f, const QString&, QString* said) {
         const bool ok = DeleteIniKey(f, "Config", "A");
         *said = TestDialogs().messages().join('\n');
         return ok;
       },
       "[Config]\n"},
      {"CopyFile",
       [](const QString& f, const QString& src, QString* said) {
         const long n = CopyFile(src, f, true, false);
         *said = Err.Description;
         return n == -1;
       },
       "contenido nuevo\r\n"},
      {"SaveBytesFile",
       [](const QString& f, const QString&, QString* said) {
         const long n = SaveBytesFile(f, "nuevo");
         *said = Err.Description;
         return n == 0;
       },
       "nuevo"},
  };
}
}  // namespace

TEST_F(ArchivoNuevoTest, AFullDiskAtTheLastWriteKeepsTheOldFileAndSaysSo) {
  const QByteArray old = "[Config]\nA=1\n";
  TestDialogs().setAutoOk(true);  // the INI writers tell the user themselves
  for (const Writer& w : Writers()) {
    const QString file = path("destino.txt");
    const QString src = path("origen.txt");
    put(file, old);
    put(src, "contenido nuevo\r\n");
    TestDialogs().clearShown();
    ArchivoNuevoFallaUltimaEscritura(ENOSPC);
    QString said;
    EXPECT_FALSE(w.write(file, src, &said)) << w.name;
    EXPECT_EQ(bytes(file), old) << w.name;
    EXPECT_TRUE(said.contains(QStringLiteral("el disco está lleno"))) << w.name << ": " << said.toStdString();
    EXPECT_EQ(leftovers({"destino.txt", "origen.txt"}), QStringList()) << w.name;

    // The same write on a disk with room replaces the file.
    TestDialogs().clearShown();
    ASSERT_TRUE(w.write(file, src, &said)) << w.name << ": " << said.toStdString();
    EXPECT_EQ(bytes(file), w.expected) << w.name;
    EXPECT_EQ(leftovers({"destino.txt", "origen.txt"}), QStringList()) << w.name;
  }
  TestDialogs().setAutoOk(false);
}

// A real short write: the process may not write past 64 KiB (as a full disk
// refuses the rest of the file), and the write must not be taken as done.
TEST_F(ArchivoNuevoTest, AShortWriteOfTheSystemIsAFailure) {
  const QString big(100000, QLatin1Char('y'));
  const struct {
    const char* name;
    std::function<bool(const QString&)> write;
  } cases[] = {
      {"GrabaArchivo", [&big](const QString& f) { return GrabaArchivo(f, big.toLatin1()); }},
      {"WriteIniKey", [&big](const QString& f) { return WriteIniKey(f, "Config", "Grande", big); }},
  };
  TestDialogs().setAutoOk(true);
  for (const auto& c : cases) {
    const QString file = path("libro.ini");
    put(file, "[Config]\nA=1\n");
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 1 << 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = c.write(file);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(bytes(file), "[Config]\nA=1\n") << c.name;
    EXPECT_EQ(leftovers({"libro.ini"}), QStringList()) << c.name;
  }
  TestDialogs().setAutoOk(false);
}

// Pay and personal data: a new file is not readable by other accounts; a
// replaced file keeps its owner and group bits.
TEST_F(ArchivoNuevoTest, NewFilesArePrivateToOwnerAndGroup) {
  const mode_t mask = ::umask(0);
  ::umask(mask & ~mode_t(0070));  // the group may read and write, as in a shared data root
  const QString nuevo = path("nuevo.txt");
  ASSERT_TRUE(GrabaArchivo(nuevo, "x"));
  EXPECT_EQ(QFileInfo(nuevo).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0);
  EXPECT_TRUE(QFileInfo(nuevo).permissions() & QFile::ReadGroup);
  const QString viejo = path("viejo.txt");
  put(viejo, "a");
  ASSERT_TRUE(QFile::setPermissions(viejo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
  ASSERT_TRUE(GrabaArchivo(viejo, "b"));
  EXPECT_FALSE(QFileInfo(viejo).permissions() & QFile::ReadOther);
  EXPECT_TRUE(QFileInfo(viejo).permissions() & QFile::ReadGroup);
  EXPECT_FALSE(QFileInfo(viejo).permissions() & QFile::WriteGroup);
  ::umask(mask);
}
