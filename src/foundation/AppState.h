#pragma once
// Process-wide state that every subsystem reads: where the program keeps its
// files, the settings files, the trace switch and who/what is open now.

#include <QString>

extern QString gAppPath;     // data root (the program's folder of the original design)
extern QString gIniFile;     // per-user INI file
extern QString gCfgFile;     // installation's connection file "ZdRemu.cfg"
extern QString gHelpFile;    // the help file the program opens
extern bool gTraceOn;        // trace lines go to the monthly log
extern long gIdUsuario;      // logged-in user's id (0 before login)
extern QString gNomUsuario;  // logged-in user's name ("" before login)
extern long gIdEmpresa;      // open company's id (0 when none)

// The data root: $ZDREMU_HOME, else ~/.local/share/zdremu (no trailing slash).
QString DefaultDataRoot();
// The folder of the per-user INI file: $XDG_CONFIG_HOME/Quorvel, else ~/.config/Quorvel.
QString DefaultIniFolder();
