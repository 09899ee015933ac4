// The installer download against a hand-written update page on loopback: the
// page's answers, the questions, the checks of the saved file and where the
// file ends up. The file is never run: the only thing opened is its folder.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "DownLast.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "KovEnv.h"
#include "TestSupport.h"

namespace {

const QByteArray kExe = QByteArray("MZ") + QByteArray(300, 'x');
// The name the page announces. Its date part 240315 is the same day as the version date set in
// SetUp, so by default the installer is not older than the program and no question is asked.
const QString kNombre = QStringLiteral("ZdRemuMs_240315.exe");

// Gives the digest as lower-case hex, as toHex writes it. The upper-case case is built from this
// with toUpper.
QString Md5(const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()); }

class DownLastTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // The server must be running before the Host key is written, because Base() gives the address
    // it listens on.
    ASSERT_TRUE(srv_.Start());
    WriteIniKey(gCfgFile, QStringLiteral("Actualizacion"), QStringLiteral("Host"), srv_.Base());
    WriteIniKey(gCfgFile, QStringLiteral("Actualizacion"), QStringLiteral("Path"), QStringLiteral("/Actualiza.asp"));
    WriteIniKey(gCfgFile, QStringLiteral("Actualizacion"), QStringLiteral("Clave"), QStringLiteral("4242"));
    descargas_ = root() + QStringLiteral("/Descargas");
    QDir().mkpath(descargas_);
    // Keeps the two globals this fixture changes so TearDown can restore them for later tests.
    fechaAntes_ = KovEnv.VersionFecha;
    descAntes_ = KovEnv.DescargasDir;
    KovEnv.DescargasDir = descargas_;
    // The version date is a day count from 30 December 1899, here 15 March 2024, which is the date
    // that DownLastFechaPart reads from kNombre as 240315.
    KovEnv.VersionFecha = static_cast<long>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15)));
    // Any dialog that a case does not script is acknowledged with Ok, so the test does not stop on
    // it.
    TestDialogs().setAutoOk(true);
    // Opening is only recorded, as a local path, so nothing is ever launched.
    SetShellOpenHandler([this](const QUrl& u) {
      abiertos_ << u.toLocalFile();
      return true;
    });
  }
  void TearDown() override {
    SetShellOpenHandler({});
    KovEnv.VersionFecha = fechaAntes_;
    KovEnv.DescargasDir = descAntes_;
    DataRootTest::TearDown();
  }
  // The page's description and the file it sends.
  void Pagina(const QByteArray& descripcion, const QByteArray& archivo = kExe, int estado = 200) {
    // Registers two answers on one path, told apart by what the posted body carries. The query
    // with Hd_qName=1 gets the description, and the request naming the product gets the file with
    // the given status.
    srv_.SetPostPage(QStringLiteral("/Actualiza.asp"), "Hd_qName=1", descripcion);
    srv_.SetPostPage(QStringLiteral("/Actualiza.asp"), "Hd_Prod=uZdRemuMs", archivo, estado);
  }
  // Hidden files are listed too, so a temporary download left behind as a hidden file still fails
  // the "no file" checks.
  QStringList Archivos() const { return QDir(descargas_).entryList(QDir::Files | QDir::Hidden); }
  HttpTestServer srv_;
  QString descargas_;
  QStringList abiertos_;
  long fechaAntes_ = 0;
  QString descAntes_;
};

TEST_F(DownLastTest, TheRequestCarriesTheProductAndItsDigest) {
  const QString r = DownLastRequest(4242, 0.5);
  EXPECT_TRUE(r.startsWith(QStringLiteral("Hd_ProdNom=DA Vevovazavevode&Hd_Prod=uZdRemuMs&k=")));
  // With 0.5 as the second argument, the request ends in r=499999.
  EXPECT_TRUE(r.endsWith(QStringLiteral("&r=499999")));
  EXPECT_NE(r, DownLastRequest(4243, 0.5)) << "the digest depends on the key";
  EXPECT_EQ(DownLastFechaPart(kNombre), QStringLiteral("240315"));
  // A name without the six-digit date part gives an empty string.
  EXPECT_EQ(DownLastFechaPart(QStringLiteral("a.exe")), QString());
}

TEST_F(DownLastTest, ACheckedFileTakesTheChosenNameAndItsFolderOpens) {
  struct Caso {
    const char* what;
    QString md5;
    bool verificado;
  };
  // The digest is accepted in either letter case. With no digest the file is still kept, but the
  // message says it was not verified.
  const Caso casos[] = {{"digest in upper case", Md5(kExe).toUpper(), true},
                        {"digest in lower case", Md5(kExe), true},
                        {"no digest", QString(), false}};
  for (const Caso& c : casos) {
    // Removes the previous pass's file so each pass starts with an empty folder.
    QFile::remove(descargas_ + '/' + kNombre);
    abiertos_.clear();
    Pagina("<lastver>" + kNombre.toUtf8() + "</lastver><md5>" + c.md5.toUtf8() + "</md5>");
    TestDialogs().clearShown();
    // The path the save-file dialog answers with: the downloads folder plus the announced name.
    TestDialogs().answerText(descargas_ + '/' + kNombre);
    DownLastInstaller(nullptr);
    QFile f(descargas_ + '/' + kNombre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.what;
    EXPECT_EQ(f.readAll(), kExe) << c.what;
    // Compares the exact list, so a second or temporary file next to the installer fails this
    // check.
    EXPECT_EQ(Archivos(), QStringList{kNombre}) << c.what << ": no temporary file is left";
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 1) << c.what;
    EXPECT_TRUE(m[0].startsWith("Se descargó el actualizador en '" + descargas_ + '/' + kNombre +
                                "'.\r\nAntes de ejecutarlo, debe cerrar este programa"))
        << m[0].toStdString();
    EXPECT_EQ(m[0].contains(QStringLiteral("no fue verificado")), !c.verificado) << c.what;
    // The folder path ends in a slash, and the saved file itself is never opened.
    EXPECT_EQ(abiertos_, QStringList{descargas_ + '/'}) << c.what << ": only the folder is opened";
  }
}

TEST_F(DownLastTest, RefusalsLeaveNoFileAndSayWhy) {
  struct Caso {
    const char* what;
    QByteArray descripcion;
    QByteArray archivo;
    QString destino;  // "" when no file dialog is expected
    std::vector<int> respuestas;
    QStringList mensajes;
  };
  const QString exe = descargas_ + '/' + kNombre;
  // A literal backslash-n inside errmsg is shown as CR LF, and errmsg stops the download even
  // though a name is given. The first four cases end before any file dialog. The last three
  // download, then refuse what arrived and remove it.
  const Caso casos[] = {
      {"page message", "<errmsg>Servicio en mantención\\nVuelva mañana</errmsg><lastver>" + kNombre.toUtf8() + "</lastver>",
       kExe, QString(), {}, {QStringLiteral("Servicio en mantención\r\nVuelva mañana")}},
      {"empty reply", QByteArray(), kExe, QString(), {},
       {QStringLiteral("El archivo aún no ha sido publicado, por favor intente más tarde.")}},
      {"no name", "<md5>abc</md5>", kExe, QString(), {},
       {QStringLiteral("No se puede descargar la actualización, inténtelo desde el sitio web.")}},
      {"older installer, No", "<lastver>ZdRemuMs_240314.exe</lastver>", kExe, QString(), {MsgResult::No},
       {QStringLiteral("La actualización es de una versión anterior a la actual.\r\n¿ Desea continuar ?")}},
      {"digest mismatch", "<lastver>" + kNombre.toUtf8() + "</lastver><md5>00112233445566778899aabbccddeeff</md5>", kExe,
       exe, {},
       {QStringLiteral("El archivo no pudo ser descargado correctamente, intente a descargarlo desde el sitio web.")}},
      {"not a program", "<lastver>" + kNombre.toUtf8() + "</lastver>", "<html>no</html>", exe, {},
       {"Archivo no encontrado " + kNombre + ", intente más tarde."}},
      {"page not found", "<lastver>" + kNombre.toUtf8() + "</lastver>", "<html><title>Page not found</title></html>",
       descargas_ + QStringLiteral("/instalador.bin"), {},
       {QStringLiteral("Pagina no encontrada, intente más tarde.")}},
  };
  for (const Caso& c : casos) {
    Pagina(c.descripcion, c.archivo);
    TestDialogs().clearShown();
    // Only the cases that reach the file dialog script a destination. An answer that is scripted
    // but never used is caught by the pending() check below.
    if (!c.destino.isEmpty()) TestDialogs().answerText(c.destino);
    for (int r : c.respuestas) TestDialogs().answer(r);
    DownLastInstaller(nullptr);
    EXPECT_EQ(TestDialogs().messages(), c.mensajes) << c.what;
    // Every scripted answer must have been consumed, so a question asked too few or too many times
    // fails here.
    EXPECT_EQ(TestDialogs().pending(), 0u) << c.what;
    EXPECT_TRUE(Archivos().isEmpty()) << c.what << ": " << Archivos().join(',').toStdString();
    EXPECT_TRUE(abiertos_.isEmpty()) << c.what;
  }
}

TEST_F(DownLastTest, AnOlderInstallerIsAskedForOnlyWhenTheVersionDateIsKnown) {
  struct Caso {
    const char* what;
    long versionFecha;
    const char* lastver;
    bool pregunta;
  };
  // A version date of 16 March is later than the name's 240315, so only this case asks. The same
  // day does not ask, and a version date of 0 means the date is unknown and nothing is asked.
  const Caso casos[] = {
      {"older", static_cast<long>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 16))), "ZdRemuMs_240315.exe", true},
      {"same day", static_cast<long>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15))), "ZdRemuMs_240315.exe", false},
      {"no version date", 0, "ZdRemuMs_240315.exe", false},
  };
  for (const Caso& c : casos) {
    KovEnv.VersionFecha = c.versionFecha;
    Pagina("<lastver>" + QByteArray(c.lastver) + "</lastver>");
    TestDialogs().clearShown();
    if (c.pregunta) TestDialogs().answer(MsgResult::Yes);
    // Cancelling the file dialog ends the run, so no download starts and no other message appears.
    TestDialogs().answerText(std::nullopt);  // the file dialog cancelled: nothing more
    DownLastInstaller(nullptr);
    EXPECT_EQ(TestDialogs().messages().size(), c.pregunta ? 1 : 0) << c.what;
    EXPECT_EQ(TestDialogs().pending(), 0u) << c.what;
    EXPECT_TRUE(Archivos().isEmpty()) << c.what;
  }
}

TEST_F(DownLastTest, AnUnreachablePageCountsAsNotPublished) {
  // Points the host at an address where nothing listens. The failed connection ends in the same
  // message as an empty reply.
  WriteIniKey(gCfgFile, QStringLiteral("Actualizacion"), QStringLiteral("Host"), HttpClosedAddress());
  TestDialogs().clearShown();
  DownLastInstaller(nullptr);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("El archivo aún no ha sido publicado, por favor intente más tarde.")});
}

}  // namespace
