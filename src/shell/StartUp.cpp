#include "StartUp.h"

#include <QApplication>
#include <QDir>

#include "AppState.h"
#include "Db.h"
#include "FrmMain.h"
#include "FrmStart.h"
#include "Upgrade.h"
#include "HelpFile.h"
#include "Ini.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "ListasForm.h"
#include "Log.h"
#include "RegFiles.h"
#include "Regional.h"

// The start routine. Each step that a later subsystem adds has its place
// marked below ("Start-up step"); keep the trace lines where they are, the log
// of a traced start reads them in this order.
int ZdrMain(const QStringList& args) {
  SetCmdLineArgs(args);

  // Start-up step: single instance (lock file in the data root).

  // The log folder must exist before the identification line is written.
  QDir().mkpath(DefaultDataRoot() + QStringLiteral("/Log"));
  InitEntorno();
  RandomizeOnce();
  if (!ChkSepRegional(true)) return 1;
  if (!KovEnv.SepDecimal.isEmpty()) SetKeyFiltDecimalSep(KovEnv.SepDecimal.at(0));

  gTraceOn = GetTraceLevel() != 0;

  gIniFile = GetIniPath(QStringLiteral("ZdRemu"));
  gHelpFile = gAppPath + QStringLiteral("/ZdRemu.chm");
  SyncHelpFile(QStringLiteral("ZdRemu.chm"));
  SetHoyParts();

  gCfgFile = gAppPath + QStringLiteral("/ZdRemu.cfg");
  // Start-up step: dialect of the statements (gDbDialect).

  DbgTrace(QStringLiteral("Main: 269"));
  // Start-up step: open the connection from gCfgFile (ConnectMsSql); when it
  // fails the program ends here: return 1. ConnectMsSql also sets gDbDialect
  // from the engine that the connection file names.
  if (!ConnectMsSql()) return 1;
  // A new database receives the installation's base schema and seed rows.
  if (!SchemaEnsureBase()) return 1;

  DbgTrace(QStringLiteral("Main: 369"));
  // Start-up step: installation-wide switch of separate companies (LoadEmprSeparadas).
  LoadEmprSeparadas();

  DbgTrace(QStringLiteral("Main: 373"));
  // Start-up step: bring the database up to the program's schema (CorrigeBaseMsSQL).
  gUpgradeMsg = [](const QString& text) { FrmStartForm()->Msg(text); };
  // A database newer than the program ends the run here, once the user has
  // been told; the connection is already closed.
  int upgradeExit = -1;
  gUpgradeExit = [&upgradeExit](int code) { upgradeExit = code; };
  CorrigeBaseMsSQL();
  gUpgradeExit = [](int code) { std::exit(code); };
  if (upgradeExit >= 0) {
    FrmStartUnload();
    gDbConn.reset();
    return upgradeExit;
  }
  DbgTrace(QStringLiteral("Main: 385"));

  DbgTrace(QStringLiteral("Main: 394"));
  // Start-up step: start-up initialisation (SisIni).
  DbgTrace(QStringLiteral("Main: 399"));

  // Start-up step: splash window (FrmStart), shown not modally.
  FrmStartForm()->show();
  DbgTrace(QStringLiteral("Main: 402"));
  // Start-up step: login dialog (FrmLogin); a cancelled login closes the
  // connection and ends the program; then the user's mail account and the
  // trace line "*** Login <user> ***".

  // The main window: no company open, the recent list filled, the only
  // company of the database opened.
  auto* frmMain = new FrmMain;
  DbgTrace(QStringLiteral("Main: 421"));
  frmMain->show();
  DbgTrace(QStringLiteral("Main: 425"));
  QCoreApplication::processEvents();
  FrmStartUnload();
  DbgTrace(QStringLiteral("Main: 431"));
  const int code = qEnvironmentVariableIsSet("ZDR_EXIT_AFTER_START") ? 0 : QApplication::exec();
  delete frmMain;
  // The connection closes while the application still runs.
  if (gDbConn) {
    gDbConn->Close();
    gDbConn.reset();
  }
  return code;
}
