#include "StartUp.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "AppState.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"

int ZdrMain(const QStringList& args) {
  gAppPath = DefaultDataRoot();
  QDir().mkpath(gAppPath + QStringLiteral("/Log"));
  InitEntorno();
  gTraceOn = args.contains(QStringLiteral("/Dbg"), Qt::CaseInsensitive);
  gIniFile = GetIniPath(QStringLiteral("ZdRemu"));
  gCfgFile = gAppPath + QStringLiteral("/ZdRemu.cfg");
  DbgTrace(QStringLiteral("Main: 269"));
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("ZdRemu"));
  w.resize(1024, 700);
  w.show();
  if (qEnvironmentVariableIsSet("ZDR_EXIT_AFTER_START")) return 0;
  return QApplication::exec();
}
