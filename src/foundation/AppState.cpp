/*
 * Defines the process-wide globals with their start values: no user, no open company (gIdEmpresa
 * 0) and a login state of 2. Two functions derive the default data root and the INI folder from
 * the environment, falling back to folders under the home directory.
 */
#include "AppState.h"

#include <QDir>
#include <QStandardPaths>

QString gAppPath;
QString gIniFile;
QString gCfgFile;
QString gHelpFile;
bool gTraceOn = false;
bool gSeedValoresLegales = true;
long gIdUsuario = 0;
QString gNomUsuario;
long gPrivilegios = 0;
bool gVerRolPrivado = false;
bool gFiltroEmpresa = false;
QString gFiltroCCostoUsr;
QString gNomAdmin = QStringLiteral("administ");
int gLoginResult = 2;
long gIdEmpresa = 0;
QString gDirImport;

QString DefaultDataRoot() {
  QString home = qEnvironmentVariable("ZDREMU_HOME");
  // With ZDREMU_HOME unset or empty, the data root is under the home folder.
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share/zdremu");
  // A relative folder would move with the working folder.
  home = QDir::cleanPath(QDir(home).absolutePath());
  while (home.size() > 1 && home.endsWith('/')) home.chop(1);
  return home;
}

QString DefaultIniFolder() {
  QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts, as the XDG rules say.
  if (cfg.isEmpty() || QDir::isRelativePath(cfg)) cfg = QDir::homePath() + QStringLiteral("/.config");
  // The folder name is appended to the config base, e.g. /home/u/.config gives
  // /home/u/.config/Quorvel.
  return cfg + QStringLiteral("/Quorvel");
}
