#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

#include "AppState.h"
#include "KovEnv.h"
#include "Log.h"

namespace {
ScriptedDialogs* gScripted = nullptr;
}

void InstallScriptedDialogsForTest() {
  auto svc = std::make_unique<ScriptedDialogs>();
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
  gSeedValoresLegales = false;
  gIdEmpresa = 0;
  gNomUsuario.clear();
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

DiscoPequeno::DiscoPequeno() {
  if (::geteuid() != 0) {
    motivo_ = QStringLiteral("a full disk is made with a small tmpfs, which only root can mount");
    return;
  }
  montado_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                        QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir_.path()}) == 0;
  if (!montado_) motivo_ = QStringLiteral("the small tmpfs for a full disk could not be mounted");
}

DiscoPequeno::~DiscoPequeno() {
  if (montado_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
}
