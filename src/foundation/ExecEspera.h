#pragma once
// Starting a program and waiting for its end while the windows keep painting:
// the sibling of ExecCmd for callers that need to know how the program ended.
#include <QString>
#include <QStringList>

// How a waited program ended.
struct ExecFin {
  long Rc = 0;            // 0 when the program started, else the system's error code (as ExecCmd)
  bool Termino = false;   // it ended within the wait
  bool TiempoAgotado = false;  // still running when the wait was over (it keeps running)
  int Codigo = 0;         // its exit code when it ended (128 + signal when killed by one)
};

// Starts the program with its arguments (never through a shell) and waits up
// to waitMs milliseconds (0: does not wait) for it to end. While it waits the
// application's events are processed except user input, so the windows keep
// painting and nothing typed or clicked reaches them. A start failure is
// logged as ExecCmd logs it.
ExecFin ExecCmdEspera(const QString& program, const QStringList& args, long waitMs);
