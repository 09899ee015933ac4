/*
 * Starts a program with posix_spawnp and polls for its end without blocking, so the caller learns
 * whether it ended, with which code, or that the wait ran out. The argument texts live in a vector
 * of std::string whose buffers back the argv array given to the spawn call. While polling, Qt
 * events other than user input are processed when an application object exists. A program still
 * running at the deadline is handed to a detached thread that reaps it.
 */
#include "ExecEspera.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Archivos.h"
#include "Log.h"
#include "SysInfo.h"

extern char** environ;

ExecFin ExecCmdEspera(const QString& program, const QStringList& args, long waitMs) {
  ExecFin fin;
  // store owns the texts and argv points into them, so store must stay unchanged until the spawn
  // call is made.
  std::vector<std::string> store;
  store.push_back(program.toStdString());
  for (const QString& a : args) store.push_back(a.toStdString());
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // An empty program is reported as ENOENT without calling the system; posix_spawnp returns its
  // error code instead of setting errno.
  const int rc = program.isEmpty() ? ENOENT : posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    fin.Rc = rc;
    WriteLogMes(QStringLiteral("ExecCmd: [") + CmdLineOf(program, args) + QStringLiteral("] error ") +
                QString::number(rc) + QStringLiteral(", ") + ApiErrorText(rc));
    return fin;
  }
  // A wait of zero or less makes the deadline now, so the loop checks the child once and then
  // leaves.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      fin.Termino = true;
      // A normal exit gives its code as is; a child killed by signal 15 gives 128 + 15 = 143.
      fin.Codigo = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0);
      return fin;
    }
    if (r < 0 && errno != EINTR) {  // reaped elsewhere: its end is unknown
      fin.Termino = true;
      return fin;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    if (QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // With waitMs 0 the caller asked for no wait, so an unfinished program is not reported as timed
  // out.
  fin.TiempoAgotado = waitMs > 0;
  // Still running: reaped when it ends.
  std::thread([pid] {
    int status = 0;
    // The thread blocks in waitpid so the ended child does not stay a zombie; an interrupted wait
    // is retried.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return fin;
}
