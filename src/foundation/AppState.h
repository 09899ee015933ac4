#pragma once
// Process-wide state that every subsystem reads: where the program keeps its
// files, the settings files, the trace switch and who/what is open now.

#include <QString>

extern QString gAppPath;     // data root (where the program keeps its data folders)
extern QString gIniFile;     // per-user INI file
extern QString gCfgFile;     // installation's connection file "ZdRemu.cfg"
extern QString gHelpFile;    // the help file the program opens
extern bool gTraceOn;        // trace lines go to the monthly log
// A new database receives the shipped legal values (UF with the minimums and
// update factors, ComisAFP, family-allowance brackets, APV institutions), and
// the upgrade completes them in an older one; tests start from empty tables
// and state their own figures.
extern bool gSeedValoresLegales;
// The logged-in user (UsuarioActual), written by the login (FrmLogin), by
// LoadPrivEmpresa when a company is opened and by the user form when the user
// edits himself. Bits of gPrivilegios: PrivUsuario (Privilegios.h).
extern long gIdUsuario;          // logged-in user's IdUsuario (-1 before login once SisIni ran)
extern QString gNomUsuario;      // logged-in user's name, trimmed and lower-case ("" before login)
extern long gPrivilegios;        // privilege mask (kPrivAdministrador for the administrator)
extern bool gVerRolPrivado;      // may see employees of the private roll (bit 4096)
extern bool gFiltroEmpresa;      // rights are held per company in PrivEmpresa
extern QString gFiltroCCostoUsr; // allowed idCCosto list of the open company, "" = all (whole numbers only)
extern QString gNomAdmin;        // "administ": user name of the built-in administrator
extern int gLoginResult;         // 2 while the login runs or after cancel, 1 once a user was accepted
extern long gIdEmpresa;      // open company's id (0 when none)
// The import folder <data root>/Import (made by SisIni); each company's files
// are in its subfolder named by its RUT number.
extern QString gDirImport;

// The data root: $ZDREMU_HOME, else ~/.local/share/zdremu (no trailing slash).
QString DefaultDataRoot();
// The folder of the per-user INI file: $XDG_CONFIG_HOME/Quorvel, else ~/.config/Quorvel.
QString DefaultIniFolder();
