/*
 * Implements ArchivoNuevo and the free helpers around it. Abre creates a hidden temporary beside
 * the target with mkstemp and gives it the target's mode. Escribe buffers into pendiente_ and
 * flushes through Vacia each time 64 KiB pile up. Graba flushes the rest, fsyncs, closes and
 * passes the temporary to ColocaArchivo, which syncs again, renames it over the target and syncs
 * the folder. Every failure goes through Falla, which keeps the first cause and removes the
 * temporary; the test hook gFallaPrueba is consumed once, by the next final flush or
 * ColocaArchivo.
 */
#include "ArchivoNuevo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "Log.h"
#include "Msg.h"
#include <cstring>

namespace archivo_nuevo {
// Escribe flushes once pendiente_ holds at least this many bytes (65536).
constexpr qsizetype kBloque = 1 << 16;
// Set by ArchivoNuevoFallaUltimaEscritura and read-and-cleared by TomaFallaPrueba, so it fires
// once.
int gFallaPrueba = 0;

// The file a path names: a link is followed, so the link stays a link.
QString Destino(const QString& ruta) {
  const QFileInfo fi(ruta);
  if (fi.isSymLink()) {
    const QString t = fi.symLinkTarget();
    // A link whose target cannot be read falls back to the link's own absolute path.
    if (!t.isEmpty()) return t;
  }
  return fi.absoluteFilePath();
}

// Owner and group only: the old file's mode without the others' bits, else
// read and write for both (less what the process's mask takes away).
mode_t ModoNuevo(const QString& ruta) {
  struct stat st {};
  // An existing target keeps its owner and group bits, with the others' bits and setuid, setgid
  // and sticky dropped: 0644 becomes 0640.
  if (::stat(QFile::encodeName(ruta).constData(), &st) == 0) return st.st_mode & 0770;
  // umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of
  // 022, 0660 & ~022 gives 0640.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0660 & ~mask;
}

void SyncCarpeta(const QString& ruta) {
  // Syncing the parent folder makes a rename done in it durable; a folder that cannot be opened is
  // skipped without error.
  const int d = ::open(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

int TomaFallaPrueba() {
  const int e = gFallaPrueba;
  gFallaPrueba = 0;
  return e;
}
}  // namespace archivo_nuevo
namespace an = archivo_nuevo;

// Common errno values map to Spanish causes for the user; any other value gets the system's
// strerror text in the local encoding.
QString CausaErrorArchivo(int err) {
  switch (err) {
    case ENOSPC:
      return QStringLiteral("el disco está lleno (no queda espacio)");
    case EDQUOT:
      return QStringLiteral("se agotó la cuota de disco del usuario");
    case EFBIG:
      return QStringLiteral("el archivo supera el tamaño que se permite escribir");
    case EACCES:
    case EPERM:
      return QStringLiteral("no hay permiso para escribir en la carpeta o el archivo");
    case EROFS:
      return QStringLiteral("la carpeta está en un disco de solo lectura");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("la carpeta no existe");
    case EISDIR:
      return QStringLiteral("el nombre es el de una carpeta");
    case EIO:
      return QStringLiteral("error de lectura o escritura del disco");
    default:
      return QString::fromLocal8Bit(std::strerror(err));
  }
}

// Errno values that name a cause are used as they are. Otherwise statvfs is asked, and fewer than
// 64 KiB free for unprivileged users counts as a full disk; the result is empty when neither
// tells.
QString CausaFallaEscritura(const QString& carpeta, int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
      return CausaErrorArchivo(err);
    default:
      break;
  }
  struct statvfs vfs {};
  if (::statvfs(QFile::encodeName(carpeta).constData(), &vfs) == 0 &&
      static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < 64 * 1024)
    return CausaErrorArchivo(ENOSPC);
  return QString();
}

bool CreaArchivoVacio(const QString& ruta) {
  // O_EXCL makes creation fail on an existing file, and that case returns true with the file
  // untouched. The mode 0660 is further reduced by the umask.
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
  if (fd < 0) return errno == EEXIST;
  ::close(fd);
  return true;
}

void ArchivoNuevoFallaUltimaEscritura(int err) { an::gFallaPrueba = err; }

ArchivoNuevo::ArchivoNuevo(const QString& ruta) : ruta_(ruta) {}

ArchivoNuevo::~ArchivoNuevo() { Descarta(); }

// A cause already set wins over err; the temporary is removed, and the result is always false so
// callers can return it directly.
bool ArchivoNuevo::Falla(int err) {
  if (error_.isEmpty()) error_ = CausaErrorArchivo(err);
  Descarta();
  return false;
}

bool ArchivoNuevo::Abre() {
  // Calling Abre again drops any earlier temporary, pending data and error.
  Descarta();
  error_.clear();
  pendiente_.clear();
  if (ruta_.isEmpty()) return Falla(ENOENT);
  const QString destino = an::Destino(ruta_);
  if (QFileInfo(destino).isDir()) return Falla(EISDIR);
  const QFileInfo fi(destino);
  // The temporary goes in the target's folder so the final rename stays on one filesystem:
  // /d/x.csv gets /d/.x.csv.~ plus six characters chosen by mkstemp.
  QByteArray plantilla = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                                           QStringLiteral(".~XXXXXX"));
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) return Falla(errno);
  fd_ = fd;
  tmp_ = QFile::decodeName(plantilla);
  // mkstemp creates the file readable by its owner only; this applies the target's owner-and-group
  // mode instead.
  if (::fchmod(fd_, an::ModoNuevo(destino)) != 0) return Falla(errno);
  return true;
}

bool ArchivoNuevo::Escribe(const QByteArray& datos) { return Escribe(datos.constData(), datos.size()); }

bool ArchivoNuevo::Escribe(const char* datos, qint64 largo) {
  if (fd_ < 0) {
    if (error_.isEmpty()) error_ = QStringLiteral("el archivo no está abierto");
    return false;
  }
  pendiente_.append(datos, static_cast<qsizetype>(largo));
  // Below the block size the data stays buffered; at or above it, everything pending is written
  // out.
  return pendiente_.size() < an::kBloque || Vacia(false);
}

bool ArchivoNuevo::Vacia(bool ultima) {
  // Only the final flush consumes the test hook.
  const int falla = ultima ? an::TomaFallaPrueba() : 0;
  const char* p = pendiente_.constData();
  qsizetype resta = pendiente_.size();
  if (falla != 0) resta /= 2;  // the disk fills up midway through the last write
  while (resta > 0) {
    const ssize_t n = ::write(fd_, p, static_cast<size_t>(resta));
    if (n < 0) {
      // An interrupted write is retried, and a partial write continues from the byte where it
      // stopped.
      if (errno == EINTR) continue;
      return Falla(errno);
    }
    p += n;
    resta -= n;
  }
  pendiente_.clear();
  // With the hook armed, half of the data was written and the armed error is then reported as if
  // the disk had filled.
  if (falla != 0) return Falla(falla);
  return true;
}

bool ArchivoNuevo::Graba() {
  if (fd_ < 0) {
    if (error_.isEmpty()) error_ = QStringLiteral("el archivo no está abierto");
    return false;
  }
  if (!Vacia(true)) return false;
  if (::fsync(fd_) != 0) return Falla(errno);
  const int fd = fd_;
  // fd_ is cleared before close so that Descarta does not close the descriptor twice. A failed
  // close removes the temporary right here.
  fd_ = -1;
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(QFile::encodeName(tmp_).constData());
    tmp_.clear();
    return Falla(e);
  }
  const QString tmp = tmp_;
  // From here ColocaArchivo owns the temporary and removes it on failure. Clearing tmp_ keeps
  // Descarta from unlinking the name it takes.
  tmp_.clear();
  // The rename goes over the link's target, so a link at ruta stays a link.
  return ColocaArchivo(tmp, an::Destino(ruta_), &error_);
}

// Can be called any number of times; it acts only on a descriptor still open or a temporary still
// present.
void ArchivoNuevo::Descarta() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tmp_.isEmpty()) ::unlink(QFile::encodeName(tmp_).constData());
  tmp_.clear();
  pendiente_.clear();
}

// Runs Abre, Escribe and Graba in that order and stops at the first false; on failure the
// destructor discards the temporary.
bool GrabaArchivo(const QString& ruta, const QByteArray& datos, QString* error) {
  ArchivoNuevo f(ruta);
  const bool ok = f.Abre() && f.Escribe(datos) && f.Graba();
  if (!ok && error) *error = f.Error();
  return ok;
}

bool ColocaArchivo(const QString& tmp, const QString& ruta, QString* error) {
  const QByteArray t = QFile::encodeName(tmp);
  auto falla = [&](int err) {
    ::unlink(t.constData());
    if (error) *error = CausaErrorArchivo(err);
    return false;
  };
  // The library's file is reopened read-only only to fsync it. An armed test hook makes this sync
  // look failed with that error.
  const int fd = ::open(t.constData(), O_RDONLY);
  if (fd < 0) return falla(errno);
  const int prueba = an::TomaFallaPrueba();
  const int sync = prueba != 0 ? -1 : ::fsync(fd);
  const int e = prueba != 0 ? prueba : errno;
  // The target's mode is applied only after a good sync.
  if (sync == 0) ::fchmod(fd, an::ModoNuevo(ruta));
  ::close(fd);
  if (sync != 0) return falla(e);
  // rename replaces the target in one step because both names are in the same folder.
  if (::rename(t.constData(), QFile::encodeName(ruta).constData()) != 0) return falla(errno);
  an::SyncCarpeta(ruta);
  return true;
}

// The same text goes to the monthly log and to a message box.
void AvisaArchivoNoGrabado(const QString& ruta, const QString& causa) {
  const QString texto = QStringLiteral("No se pudo grabar el archivo ") + QDir::toNativeSeparators(ruta) +
                        QStringLiteral(": ") + causa +
                        QStringLiteral(".\r\nEl archivo anterior, si existía, no fue modificado.");
  WriteLogMes(texto);
  MsgAviso(texto, MsgStyle::Exclamation);
}
