/*
 * Shared test plumbing: a scripted dialog service for each test, fixture paths, a fresh data root
 * for each test, and helpers that lock folders, fill a disk or capture the screen.
 * DataRootTest::SetUp points the program's globals and environment at its temporary folder, and
 * TearDown clears them again.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include "AppState.h"
#include "KovEnv.h"
#include "Log.h"

namespace {
// A non-owning pointer to the service handed to SetDialogService, which owns it; each install
// replaces it.
ScriptedDialogs* gScripted = nullptr;
}

void InstallScriptedDialogsForTest() {
  auto svc = std::make_unique<ScriptedDialogs>();
  // Any dialog the test did not script is reported as a failure of the running test.
  svc->onUnexpected = [](const DialogRecord& r) {
    ADD_FAILURE() << "unexpected dialog (kind " << r.kind << "): " << r.text.toStdString();
  };
  gScripted = svc.get();
  SetDialogService(std::move(svc));
}

ScriptedDialogs& TestDialogs() {
  if (!gScripted) InstallScriptedDialogsForTest();
  return *gScripted;
}

QString FixturePath(const QString& name) {
  QString dir = qEnvironmentVariable("ZDR_TEST_FIXTURES");
  // ZDR_TEST_FIXTURES overrides the folder built in at compile time.
  if (dir.isEmpty()) dir = QStringLiteral(ZDR_TEST_FIXTURES_DIR);
  return dir + '/' + name;
}

void DataRootTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  qputenv("ZDREMU_HOME", dir_.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
  QDir().mkpath(dir_.path() + "/Log");
  QDir().mkpath(dir_.path() + "/config/Quorvel");
  gAppPath = dir_.path();
  gIniFile = dir_.path() + "/config/Quorvel/ZdRemu.ini";
  gCfgFile = dir_.path() + "/ZdRemu.cfg";
  gTraceOn = false;
  // Seeding of legal values stays off during a test, and TearDown turns it back on.
  gSeedValoresLegales = false;
  gIdEmpresa = 0;
  gNomUsuario.clear();
  // The environment is initialised once, the first time the month names are still empty.
  if (KovEnv.NomMeses[1].isEmpty()) InitEntorno();
}

void DataRootTest::TearDown() {
  gAppPath.clear();
  gIniFile.clear();
  gCfgFile.clear();
  gTraceOn = false;
  gSeedValoresLegales = true;
}

QString DataRootTest::readLog() const {
  QFile f(LogMesPath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

bool BloqueaCarpeta(const QString& carpeta, bool on) {
  // Root ignores permission bits, so it uses the immutable attribute; other users instead remove
  // the owner's write bit.
  if (::geteuid() == 0) {
    if (QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), carpeta}) != 0)
      return false;
  } else {
    QFile::setPermissions(carpeta, on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  if (!on) return true;
  // The lock is checked by trying to write a probe file; if that succeeds, the lock is undone and
  // false is returned.
  QFile prueba(carpeta + QStringLiteral("/.prueba"));
  if (prueba.open(QIODevice::WriteOnly)) {
    prueba.close();
    prueba.remove();
    BloqueaCarpeta(carpeta, false);
    return false;
  }
  return true;
}

bool BloqueaArchivo(const QString& ruta, bool on) {
  if (::geteuid() != 0) return false;
  return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), ruta}) == 0;
}

DiscoPequeno::DiscoPequeno() {
  if (::geteuid() != 0) {
    motivo_ = QStringLiteral("a full disk is made with a small tmpfs, which only root can mount");
    return;
  }
  // A 64 KiB tmpfs mounted over the temporary folder makes a disk that fills almost at once.
  montado_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                        QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir_.path()}) == 0;
  if (!montado_) motivo_ = QStringLiteral("the small tmpfs for a full disk could not be mounted");
}

DiscoPequeno::~DiscoPequeno() {
  if (montado_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
}

bool GuardaPantalla(const QString& file) {
  // Pending events are processed first so that the latest paints reach the screen; window 0 grabs
  // the whole screen.
  QCoreApplication::processEvents();
  QScreen* pantalla = QGuiApplication::primaryScreen();
  return pantalla && pantalla->grabWindow(0).save(file);
}
