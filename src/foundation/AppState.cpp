#include "AppState.h"

#include <QDir>
#include <QStandardPaths>

QString gAppPath;
QString gIniFile;
QString gCfgFile;
QString gHelpFile;
bool gTraceOn = false;
long gIdUsuario = 0;
QString gNomUsuario;
long gIdEmpresa = 0;

QString DefaultDataRoot() {
  QString home = qEnvironmentVariable("ZDREMU_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share/zdremu");
  while (home.size() > 1 && home.endsWith('/')) home.chop(1);
  return home;
}

QString DefaultIniFolder() {
  QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (cfg.isEmpty()) cfg = QDir::homePath() + QStringLiteral("/.config");
  return cfg + QStringLiteral("/Quorvel");
}
