#pragma once
#include <QStringList>

// The program's start routine: environment, settings, connection, schema,
// login and the main window. Returns the process exit code.
int ZdrMain(const QStringList& args);
