#pragma once
#include <QString>

// Chooses the help file of the run: gHelpFile starts as the data root's copy
// ("<data root>/<name>"); a local copy of more than 10000 bytes in the folder
// of the user INI file is used instead, refreshed first from the data root's
// copy when that one is newer.
void SyncHelpFile(const QString& name);
