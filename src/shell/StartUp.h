#pragma once
#include <QStringList>

// The program's start routine: environment, settings, connection, schema,
// login and the main window. Returns the process exit code.
int ZdrMain(const QStringList& args);

// Loads Qt's own Spanish translations (qtbase_es, Debian package
// qt6-translations-l10n) so that the standard dialogs speak Spanish; false,
// with a log line, when they are not installed.
bool InstalaTraduccionesQt();
