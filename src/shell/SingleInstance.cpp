#include "SingleInstance.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <cerrno>

#include "ArchivoNuevo.h"

const char* const kMsgYaActiva =
    "La aplicación ya está activa. Presione Alt+Tab hasta que aparezca la ventana de la aplicación.";

SingleInstanceLock::SingleInstanceLock(const QString& dataRoot)
    : path_(dataRoot + QStringLiteral("/zdremu.lock")) {}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::Acquire() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  lock_ = std::make_unique<QLockFile>(path_);
  // Never stale by age: a running program keeps its lock however long it
  // runs; a lock whose process is gone is removed by tryLock itself.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  ocupado_ = lock_->error() == QLockFile::LockFailedError;
  lock_.reset();
  if (!ocupado_) {
    // Why the lock file could not be written, in the user's words.
    const QString prueba = QFileInfo(path_).absolutePath() + QStringLiteral("/.zdremu-escritura");
    const int fd = ::open(QFile::encodeName(prueba).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const int e = errno;
    if (fd >= 0) {
      ::close(fd);
      ::unlink(QFile::encodeName(prueba).constData());
    }
    causa_ = fd >= 0 ? QStringLiteral("no se pudo crear el archivo ") + QFileInfo(path_).fileName()
                     : CausaErrorArchivo(e);
  }
  return false;
}
