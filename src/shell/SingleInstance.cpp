#include "SingleInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>

#include "ArchivoNuevo.h"

const char* const kMsgYaActiva =
    "La aplicación ya está activa. Presione Alt+Tab hasta que aparezca la ventana de la aplicación.";

SingleInstanceLock::SingleInstanceLock(const QString& dataRoot)
    : path_(dataRoot + QStringLiteral("/zdremu.lock")) {}

SingleInstanceLock::~SingleInstanceLock() = default;

namespace {
// A lock left by a run of this machine whose process is gone, which tryLock
// could not take over (on a full disk its helper file does not fit): not
// another run of the program.
bool Huerfano(const QLockFile& lock) {
  qint64 pid = 0;
  QString maquina, programa;
  if (!lock.getLockInfo(&pid, &maquina, &programa) || pid <= 0) return false;
  if (maquina != QSysInfo::machineHostName()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

bool SingleInstanceLock::Acquire() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  lock_ = std::make_unique<QLockFile>(path_);
  // Never stale by age: a running program keeps its lock however long it
  // runs; a lock whose process is gone is removed by tryLock itself.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  ocupado_ = lock_->error() == QLockFile::LockFailedError && !Huerfano(*lock_);
  lock_.reset();
  if (!ocupado_) {
    // Why the lock file could not be written, in the user's words: a file
    // made and written beside it tells a read-only folder, a missing right
    // and a full disk apart (an empty file is still made on a full disk).
    const QString carpeta = QFileInfo(path_).absolutePath();
    const QByteArray prueba = QFile::encodeName(carpeta + QStringLiteral("/.zdremu-escritura"));
    int e = 0;
    const int fd = ::open(prueba.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      e = errno;
    } else {
      static const char kLinea[] = "zdremu\n";
      const ssize_t n = ::write(fd, kLinea, sizeof kLinea - 1);
      if (n < 0 || ::fsync(fd) != 0)
        e = errno;
      else if (n != static_cast<ssize_t>(sizeof kLinea - 1))
        e = ENOSPC;  // a short write: no room for the rest
      ::close(fd);
      ::unlink(prueba.constData());
    }
    if (e != 0) {
      causa_ = CausaErrorArchivo(e);
      discoLleno_ = e == ENOSPC || e == EDQUOT;
    } else {
      // The probe fitted: a disk with almost no room left still refuses the
      // lock's own write.
      causa_ = CausaFallaEscritura(carpeta, 0);
      discoLleno_ = !causa_.isEmpty();
      if (causa_.isEmpty()) causa_ = QStringLiteral("no se pudo crear el archivo ") + QFileInfo(path_).fileName();
    }
  }
  return false;
}
