#pragma once
// Failure-tolerant wrappers over files, processes, the desktop (opening
// folders, links and mail), desktop shortcuts and the clipboard. Failures come
// back as values: runtime error numbers (53 file not found, 70 permission
// denied, 75 path or file access error, 76 path not found) or system codes.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

// Starts a program with its arguments (never through a shell) and waits up to
// waitMs milliseconds (-1 without limit) for it to end; a program still
// running afterwards keeps running. Returns 0 when it started, else the
// system's error code (2 for a missing program), after the log line
// "ExecCmd: [<command>] error <code>, <text>" (the first logLen characters of
// the command when logLen > 0). windowMode (1 normal, 3 maximised) is left to
// the desktop.
long ExecCmd(const QString& program, const QStringList& args, short windowMode, long waitMs, short logLen);
// The command as ExecCmd logs it: program and arguments, blank-separated,
// arguments with blanks in double quotes.
QString CmdLineOf(const QString& program, const QStringList& args);

// False for an empty path; true when the path names a file whose length can be read.
bool ExisteArchivo(const QString& path);
// Deletes a file; 0, or the error number of the failure.
long BorraArchivo(const QString& path);
// Deletes a file; 0 when deleted (or missing and missingIsError is false),
// else the error number, logged and shown when asked.
long DelFileMsg(const QString& path, bool showMsg, bool writeLog, bool missingIsError);
// Copies a file over the target: -1 copied, -2 the target exists and
// overwrite is off, else the error number (logged; shown when asked). The
// target is replaced only by a complete copy.
long CopyFile(const QString& source, const QString& target, bool overwrite, bool showMsg);
// Length in bytes, -1 when it cannot be read.
long long FileLenSafe(const QString& path);
// Last-modified moment as a date serial, -1 when it cannot be read.
double FileDateSafe(const QString& path);
// A free file name in the temporary folder: <temp>/<prefix>_<hex n><ext>, n from 1000.
QString UniqueTmpFile(const QString& prefix, const QString& ext);
// A path on a mapped drive with the drive replaced by the network share that
// the drive list shows in brackets ("X: [\\server\share]"); other paths come
// back trimmed. There are no drive letters here, so driveItems is usually empty.
QString DrivePathUnc(const QString& path, const QStringList& driveItems);

// Closes and releases an object that has a Close method; failures of Close reach the caller.
template <class T>
void CloseObjRef(std::unique_ptr<T>& obj) {
  if (obj) {
    obj->Close();
    obj.reset();
  }
}
template <class T>
void CloseObjRef(std::shared_ptr<T>& obj) {
  if (obj) {
    obj->Close();
    obj.reset();
  }
}

// The "mailto:" link ShellMailTo opens; empty when the address is unusable.
QString MailToUrl(const QString& address, const QString& name, const QString& subject, const QString& body,
                  const QString& cc);
// Opens the user's mail client on a new message; true when the desktop opened it.
bool ShellMailTo(QWidget* owner, const QString& address, const QString& name, const QString& subject,
                 const QString& body, const QString& cc);
// Upper-case hexadecimal, left-padded with "0" to width.
QString HexPad(long value, unsigned char width);
// Makes a desktop launcher "<title>.desktop" for the program (the running
// program when target is empty; the application's name when title is empty).
void CreateLnk(const QString& target, const QString& title);
// Puts the text on the clipboard; 0, or the error number after the error box.
long CopyToClipbrd(const QString& text);

// The desktop's "open" of a file, folder or link (xdg-open behind
// QDesktopServices). Returns 33 when opened, 2 for a missing local file, 31
// when the desktop could not open it.
long ShellOpen(const QUrl& url);
// Replaces what ShellOpen calls (tests); an empty function restores the desktop.
void SetShellOpenHandler(std::function<bool(const QUrl&)> handler);
