#pragma once
// One running program per data root: a lock file "zdremu.lock" in the data
// root, held for the whole run. A lock left by a run that ended without
// releasing it (a crash) is taken over, since its process no longer exists.
#include <QString>
#include <memory>

class QLockFile;

class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const QString& dataRoot);
  ~SingleInstanceLock();
  // True when this process now holds the lock.
  bool Acquire();
  // After a failed Acquire: true when another run holds the lock; false when
  // the lock file could not be written (Causa() says why: a read-only folder,
  // a missing right, a full disk).
  bool Ocupado() const { return ocupado_; }
  const QString& Causa() const { return causa_; }
  // The lock file could not be written because the disk (or the user's
  // quota) is full.
  bool DiscoLleno() const { return discoLleno_; }
  QString Path() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
  bool ocupado_ = false;
  bool discoLleno_ = false;
  QString causa_;
};

// Shown by a second start against a held lock, before it ends.
extern const char* const kMsgYaActiva;
