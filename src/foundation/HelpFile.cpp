/*
 * Picks the run's help file, refreshing a local copy larger than 10000 bytes from a newer shared
 * one.
 */
#include "HelpFile.h"

#include "AppState.h"
#include "Archivos.h"

void SyncHelpFile(const QString& name) {
  const QString shared = gAppPath + '/' + name;
  if (gHelpFile.isEmpty()) gHelpFile = shared;
  const QString local = DefaultIniFolder() + '/' + name;
  if (FileLenSafe(local) <= 10000) return;
  if (FileDateSafe(shared) > FileDateSafe(local)) CopyFile(shared, local, true, false);
  gHelpFile = local;
}
