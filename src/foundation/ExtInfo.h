#pragma once
// Which program opens a kind of file, read from the desktop's associations
// (freedesktop "mimeapps.list" and the ".desktop" files), and opening a file
// with it.
//
// Lookups, in this order (each falls back to the next):
//  - GetExtInfoDefault: the user's own choice, "[Default Applications]" of the
//    user's mimeapps.list ($XDG_CONFIG_HOME, then $XDG_DATA_HOME/applications);
//  - GetExtInfoUser: the system's mimeapps.list ($XDG_CONFIG_DIRS, then
//    $XDG_DATA_DIRS/applications);
//  - GetExtInfo: the installed programs that declare the type (mimeinfo.cache
//    of $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications; where no
//    folder has that cache, the MimeType lines of their ".desktop" files).
// The open command is the ".desktop" file's Exec line with its file field
// codes (%f %F %u %U) written as "%1" and the others dropped; a line without a
// file code gets " %1" at its end. There is no print command and no DDE here.
#include <QString>
#include <QStringList>

class QWidget;

struct ExtInfoRec {
  bool Found = false;
  QString Ext;        // ".rtf", set when an open command is found
  QString ClassName;  // the ".desktop" file id under which the command was found
  QString OpenCmd;
  QString PrintCmd;
  bool UseDde = false;
  QString DdeCmd, DdeApp, DdeTopic;
  QString PrintDdeCmd, PrintDdeApp, PrintDdeTopic;
};

// Records kept for the whole run (start-up, display options).
extern ExtInfoRec gExtInfoHtm;
extern ExtInfoRec gExtInfoPdf;
extern ExtInfoRec gExtInfoRtf;

bool GetExtInfoDefault(const QString& ext, ExtInfoRec& rec);
bool GetExtInfoUser(const QString& ext, ExtInfoRec& rec);
bool GetExtInfo(const QString& ext, ExtInfoRec& rec);

// The command line that opens ("O...") or prints ("P...") the file.
QString ExtInfoCmdLine(const ExtInfoRec& rec, const QString& action, const QString& file);
// The same command as a program and its arguments (first element the
// program), the file one argument whatever blanks or quotes it holds.
QStringList ExtInfoArgs(const ExtInfoRec& rec, const QString& action, const QString& file);

// Opens a file with its program (ExecCmd with an argument list), else through
// the desktop (ShellOpen); 0 when done.
long OpenFileAssoc(QWidget* owner, const QString& file, long showMode, long waitSec);

// F1 on a form while no compiled help file is set: opens the HTML help page of
// the context; always 0.
long ShowHelpPageHtm(QWidget* form, int16_t keyCode, int16_t helpContext);

// The open command of a ".desktop" Exec line (field codes as described above).
QString DesktopExecToCmd(const QString& exec);
