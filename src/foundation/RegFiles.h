#pragma once
// Settings, files and folders: the settings reader that stands where the
// program used to read the registry, folder creation, line counts, numbered
// text files, whole-file reads and writes, folder opening, the required-text
// check, the trace level of the run and the sign of a number.

#include <QString>

class QFile;
class QWidget;

// Settings hives, as the callers name them.
enum RegHive : unsigned long {
  HKEY_CLASSES_ROOT = 0x80000000UL,
  HKEY_CURRENT_USER = 0x80000001UL,
  HKEY_LOCAL_MACHINE = 0x80000002UL,
};

// A setting by hive, key and value name. The regional values of the current
// user's key "Control Panel\International" ("sDecimal", "sThousand",
// "sMonDecimalSep", "sMonThousandSep") come from the running locale; every
// other key or value, and an absent setting, gives the empty text (never the
// default, which only stands for a value that exists and cannot be read).
QString RegReadStr(unsigned long hive, const QString& key, const QString& name, const QString& def);
// "HKCR", "HKCU", "HKLM" or "????".
QString HiveName(unsigned long hive);

// Makes one folder level: 0, or 75 when it exists (0 with existsIsFine),
// 76 when the parent is missing, 70 when refused.
long MakeDirSafe(const QString& path, bool existsIsFine);
// Number of lines of a text file (a last line without a break counts), -1 when
// above max, minus the error number (after the error box) when it cannot be opened.
long CountLinesFile(const QString& path, long max);
// Opens a text file for input, or for output (created or emptied), under a
// handle number; -1 on failure (with the message when asked). Close it with CloseFileNum.
short OpenFileNum(const QString& path, bool forInput, bool showMsg);
// The open file of a handle number (nullptr when none).
QFile* FileNumFile(short handle);
void CloseFileNum(short handle);
// The whole text file (UTF-8, else Windows-1252), empty when it cannot be opened.
QString ReadFileAll(const QString& path, bool showMsg);
// Writes the text as one byte per character (Windows-1252), replacing the
// file; 0 or the error number.
long SaveBytesFile(const QString& path, const QString& data);
// The path up to its last "/", without it; empty when it has none.
QString FolderOfPath(const QString& path);
// Opens a folder (or the folder of a file) in the desktop's file manager;
// returns the shell result (above 32 when it opened), with a message otherwise.
long OpenFolderShell(QWidget* owner, const QString& path, bool isFile);
// Trims the text of an input box; true when longer than minLen, else shows the
// message (when not empty), focuses the box and returns false.
bool ChkTxtRequired(QWidget* textBox, const QString& msg, short& minLen);
// Trace level of the run: the "Dbg" switch ("1" when bare), else 1 when
// "Debug.txt" in the data root is not empty, else 0.
short GetTraceLevel();
int SignOfLong(long n);
