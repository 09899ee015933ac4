#include "StartUp.h"

#include <QApplication>
#include <sys/stat.h>

#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "AppState.h"
#include "ConfigEmpresa.h"
#include "EmprActual.h"
#include "ReEmision.h"
#include "Db.h"
#include "FrmLogin.h"
#include "FrmMain.h"
#include "FrmStart.h"
#include "Msg.h"
#include "SingleInstance.h"
#include "SisIni.h"
#include "StartUpMail.h"
#include "Upgrade.h"
#include "Impuestos.h"
#include "HelpFile.h"
#include "Ini.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "ListasForm.h"
#include "MainRoutes.h"
#include "Log.h"
#include "RegFiles.h"
#include "Regional.h"

bool InstalaTraduccionesQt() {
  static QTranslator* qt = nullptr;
  if (qt) return true;
  auto* t = new QTranslator(qApp);
  if (!t->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    WriteLogMes(QStringLiteral("No se encontraron las traducciones de Qt al castellano (qtbase_es.qm) en ") +
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return false;
  }
  QCoreApplication::installTranslator(t);
  qt = t;
  return true;
}

// The start routine. Each step that a later subsystem adds has its place
// marked below ("Start-up step"); keep the trace lines where they are, the log
// of a traced start reads them in this order.
int ZdrMain(const QStringList& args) {
  SetCmdLineArgs(args);

  // A second start against the same data root ends here; a lock left by a
  // crashed run does not count.
  // The program's files hold pay and personal data: whatever it creates
  // (database, logs, INI, exports, PDFs, filings) is for the owner and the
  // group only, never for the other accounts of the machine.
  ::umask(::umask(0) | S_IRWXO);
  SingleInstanceLock instance(DefaultDataRoot());
  if (!instance.Acquire()) {
    if (instance.Ocupado())
      MsgAviso(QString::fromUtf8(kMsgYaActiva), MsgStyle::Information);
    else
      MsgAviso(QStringLiteral("No se puede escribir en la carpeta de datos ") +
                   QDir::toNativeSeparators(DefaultDataRoot()) + QStringLiteral(": ") + instance.Causa() +
                   QStringLiteral(".\r\nEl programa necesita escribir en ella. ") +
                   (instance.DiscoLleno()
                        ? QStringLiteral("Libere espacio en ese disco y vuelva a abrir el programa.")
                        : QStringLiteral("Verifique que la carpeta no esté en un disco de solo lectura y que su "
                                         "usuario tenga permiso de escritura.")),
               MsgStyle::Critical);
    return 1;
  }

  // The log folder must exist before the identification line is written.
  QDir().mkpath(DefaultDataRoot() + QStringLiteral("/Log"));
  InitEntorno();
  // Qt's own dialogs (printing, files) in Spanish.
  InstalaTraduccionesQt();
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
  // Payslips the upgrade recomputes are computed with their company's
  // header and options loaded, as when the company is open.
  InstallUpgRecalcLiq21227([] {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Rut, RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(gIdEmpresa),
                      true, QStringLiteral("UpgRecalcLiq21227"));
    if (rs && !rs->Eof()) {
      gEmprRut = FldVal(rs, QStringLiteral("Rut")).toString().trimmed().toLong();
      gEmprRazonSoc = FldVal(rs, QStringLiteral("RazonSoc")).toString();
    }
    CloseRs(rs);
    LoadConfigEmpresa();
  });
  CorrigeBaseMsSQL();
  gUpgradeExit = [](int code) { std::exit(code); };
  if (upgradeExit >= 0) {
    FrmStartUnload();
    gDbConn.reset();
    return upgradeExit;
  }
  // The months a new database starts with get their income-tax brackets.
  GenImpuestosIniciales();
  DbgTrace(QStringLiteral("Main: 385"));
  // The payroll helpers' TraceCfgValor writes this line.
  DbgTrace(QStringLiteral("Cfg=") + gCfgFile);
  DbgTrace(QStringLiteral("Main: 387"));
  DbgTrace(QStringLiteral("Main: 394"));
  SisIni();
  DbgTrace(QStringLiteral("Main: 399"));

  // The splash window stays up, not modal, while the login runs.
  FrmStartForm()->show();
  DbgTrace(QStringLiteral("Main: 402"));
  const bool loggedIn = RunLogin();
  DbgTrace(QStringLiteral("Main: 406"));
  auto closeConnection = [] {
    if (gDbConn) {
      gDbConn->Close();
      gDbConn.reset();
    }
  };
  if (!loggedIn) {
    // Cancelled or closed: the program ends without a message.
    FrmStartUnload();
    closeConnection();
    return 0;
  }
  DbgTrace(QStringLiteral("Main: 414"));
  // The logged-in user's outgoing-mail account (MailAccountAct).
  LoadUserMailAccount();
  DbgTrace(QStringLiteral("*** Login ") + gNomUsuario + QStringLiteral(" ***"));
  DbgTrace(QStringLiteral("Main: 429"));

  InstallIndicadoresHooks();
  // The main window; the program lives as long as it is open.
  std::unique_ptr<QWidget> mainWindow(CreateMainWindow());
  DbgTrace(QStringLiteral("Main: 421"));
  mainWindow->show();
  DbgTrace(QStringLiteral("Main: 425"));
  QApplication::processEvents();
  FrmStartUnload();
  DbgTrace(QStringLiteral("Main: 431"));
  const int code = qEnvironmentVariableIsSet("ZDR_EXIT_AFTER_START") ? 0 : QApplication::exec();
  mainWindow.reset();
  // The connection closes while the application still runs.
  closeConnection();
  return code;
}
