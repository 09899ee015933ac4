#include "Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <mutex>

#include "AppState.h"
#include "Err.h"
#include "KovEnv.h"

QString LogMesPathFor(const QDate& day) {
  return gAppPath + QStringLiteral("/Log/ZDR") + day.toString(QStringLiteral("yyyyMM")) +
         QStringLiteral(".log");
}

QString LogMesPath() {
  return LogMesPathFor(QDate::currentDate());
}

QString LogLineText(const QDateTime& when, const QString& text) {
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + '\t' + KovEnv.NomPc.left(50) + '\t' +
         gNomUsuario + '\t' + QString::number(gIdEmpresa) + '\t' + text + QStringLiteral("\r\n");
}

namespace {
// The month's log stays open between lines: a run that logs a line per
// employee does not open and close the file each time. Each line is one
// write() of the file opened for appending, so it reaches the system at once
// as before; before each line the path is checked to still name the open
// file (a new month, a log removed or moved away opens the file again).
struct LogAbierto {
  std::mutex m;
  QString ruta;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;

  void Cierra() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    ruta.clear();
  }
  bool Vigente(const QByteArray& nativa) const {
    struct stat st {};
    return fd >= 0 && ::stat(nativa.constData(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
  }
  bool Abre(const QString& r, const QByteArray& nativa) {
    Cierra();
    const int f = ::open(nativa.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (f < 0) return false;
    struct stat st {};
    if (::fstat(f, &st) != 0) {
      ::close(f);
      return false;
    }
    fd = f;
    dev = st.st_dev;
    ino = st.st_ino;
    ruta = r;
    return true;
  }
  // The whole line or, after a failed write (a full disk), the file closed:
  // the line is lost quietly and the next one opens the file again.
  void Escribe(const QByteArray& linea) {
    qint64 hecho = 0;
    while (hecho < linea.size()) {
      const ssize_t n = ::write(fd, linea.constData() + hecho, static_cast<size_t>(linea.size() - hecho));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Cierra();
        return;
      }
      hecho += n;
    }
  }
};

LogAbierto& ElLog() {
  static LogAbierto* log = new LogAbierto;  // never destroyed: lines may come while the program ends
  return *log;
}
}  // namespace

void WriteLogMesAt(const QDateTime& when, const QString& text) {
  if (gAppPath.isEmpty()) return;  // no data root yet
  const int savedErrno = errno;
  const ErrObject saved = Err;
  const QString ruta = LogMesPathFor(when.date());
  const QByteArray nativa = QFile::encodeName(ruta);
  const QByteArray linea = LogLineText(when, text).toUtf8();
  LogAbierto& log = ElLog();
  {
    std::lock_guard<std::mutex> lock(log.m);
    if ((log.ruta == ruta && log.Vigente(nativa)) || log.Abre(ruta, nativa)) log.Escribe(linea);
  }
  Err = saved;
  errno = savedErrno;
}

void WriteLogMes(const QString& text) {
  WriteLogMesAt(QDateTime::currentDateTime(), text);
}

void DbgTrace(const QString& text) {
  if (gTraceOn) WriteLogMes(text);
}
