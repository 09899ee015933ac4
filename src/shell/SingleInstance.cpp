#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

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
  lock_.reset();
  return false;
}
