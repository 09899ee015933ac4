/*
 * Backs the settings, file and folder helpers with Qt and POSIX calls, and reports each failure
 * through the shared Err object as an error number with a description. OpenFileNum keeps each
 * opened QFile in one static map under the smallest free handle number. FileNumFile looks a handle
 * up, and CloseFileNum erases its entry, which destroys the QFile and so closes it. ReadFileAll
 * does the open, read and close in one call. ErrOfOpen first checks the parent folder, then
 * whether the path is a folder, and only then the QFile error, so a missing parent always yields
 * 76 whatever QFile reported.
 */
#include "ArchivoNuevo.h"
#include "RegFiles.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPalette>
#include <QUrl>
#include <QWidget>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>

#include "AppState.h"
#include "Archivos.h"
#include "EnvUtil.h"
#include "Err.h"
#include "Msg.h"
#include "Regional.h"

namespace {
// The map is a function-local static, so it exists on first use from any caller. It owns the
// files, so erasing an entry closes and frees that file.
std::map<short, std::unique_ptr<QFile>>& OpenFiles() {
  static std::map<short, std::unique_ptr<QFile>> files;
  return files;
}

// Returns the smallest number from 1 that no open file holds, so closed numbers are reused: with
// handles 1, 2 and 4 open it returns 3.
short FreeFileNum() {
  short n = 1;
  while (OpenFiles().count(n)) ++n;
  return n;
}

long ErrOfOpen(const QFile& f, const QString& path) {
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) return 76;
  if (QFileInfo(path).isDir()) return 75;
  switch (f.error()) {
    case QFileDevice::OpenError:
      // An open error gives 70 when the path exists and 53 when it does not.
      return QFileInfo::exists(path) ? 70 : 53;
    case QFileDevice::PermissionsError:
      return 70;
    default:
      return 75;
  }
}
}  // namespace

QString RegReadStr(unsigned long hive, const QString& key, const QString& name, const QString& def) {
  // Only the four regional names under this one key of the current-user hive get an answer, taken
  // from the running locale. Any other hive, key or name gives empty text.
  if (hive != HKEY_CURRENT_USER ||
      key.compare(QLatin1String("Control Panel\\International"), Qt::CaseInsensitive) != 0)
    return QString();
  const RegionalSeps s = RegionalSettings();
  if (name.compare(QLatin1String("sDecimal"), Qt::CaseInsensitive) == 0) return s.Decimal;
  if (name.compare(QLatin1String("sThousand"), Qt::CaseInsensitive) == 0) return s.Thousand;
  if (name.compare(QLatin1String("sMonDecimalSep"), Qt::CaseInsensitive) == 0) return s.MonDecimal;
  if (name.compare(QLatin1String("sMonThousandSep"), Qt::CaseInsensitive) == 0) return s.MonThousand;
  return QString();
}

QString HiveName(unsigned long hive) {
  switch (hive) {
    case HKEY_CLASSES_ROOT:
      return QStringLiteral("HKCR");
    case HKEY_CURRENT_USER:
      return QStringLiteral("HKCU");
    case HKEY_LOCAL_MACHINE:
      return QStringLiteral("HKLM");
    default:
      return QStringLiteral("????");
  }
}

long MakeDirSafe(const QString& path, bool existsIsFine) {
  Err.Clear();
  if (path.isEmpty()) {
    Err.Set(76, zdrenv::VbErrDescription(76));
    return 76;
  }
  // mkdir creates a single level, and the process umask further limits the mode.
  if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) return 0;
  // errno is copied at once, before any later call can overwrite it.
  const int e = errno;
  if (e == EEXIST) {
    if (existsIsFine) return 0;
    Err.Set(75, zdrenv::VbErrDescription(75));
    return 75;
  }
  // Every other errno goes to the shared translation, which is also told whether the failure was
  // ENOENT.
  return zdrenv::SetErrFromErrno(e, e == ENOENT);
}

long CountLinesFile(const QString& path, long max) {
  Err.Clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    const long n = ErrOfOpen(f, path);
    Err.Set(n, zdrenv::VbErrDescription(n));
    MsgErrorVB(path, MsgStyle::Exclamation);
    // The error number is returned negated, so callers can tell it from a count, which is never
    // negative.
    return -n;
  }
  // last starts as a line break so that an empty file counts 0. pendingCr makes a CR LF pair count
  // as one break, while a lone CR or a lone LF each count one: "a\r\nb" gives 2.
  long count = 0;
  char last = '\n';
  bool pendingCr = false;
  while (!f.atEnd()) {
    const QByteArray chunk = f.read(1 << 16);
    for (char c : chunk) {
      if (c == '\n') {
        if (!pendingCr) ++count;
        pendingCr = false;
      } else if (c == '\r') {
        ++count;
        pendingCr = true;
      } else {
        pendingCr = false;
      }
      last = c;
      // Stops as soon as max is passed, so a large file is not read to its end.
      if (count > max) return -1;
    }
  }
  // A last line without a break still counts: "a\nb" gives 2 and "a\n" gives 1.
  if (last != '\n' && last != '\r') ++count;
  return count > max ? -1 : count;
}

short OpenFileNum(const QString& path, bool forInput, bool showMsg) {
  Err.Clear();
  auto f = std::make_unique<QFile>(path);
  // A folder is rejected before any open is tried, and ErrOfOpen then reports it as 75. Output
  // mode truncates an existing file.
  const bool ok = !QFileInfo(path).isDir() &&
                  f->open(forInput ? QIODevice::ReadOnly : (QIODevice::WriteOnly | QIODevice::Truncate));
  if (!ok) {
    const long n = ErrOfOpen(*f, path);
    Err.Set(n, zdrenv::VbErrDescription(n));
    if (showMsg)
      MsgAviso(QStringLiteral("Error al abrir el archivo\r\n") + path + QStringLiteral("\r\nErr ") +
                   QString::number(n) + QStringLiteral(", ") + Err.Description,
               MsgStyle::Exclamation);
    return -1;
  }
  // The handle is taken only after a successful open, so a failed open leaves no entry in the map.
  const short h = FreeFileNum();
  OpenFiles()[h] = std::move(f);
  return h;
}

QFile* FileNumFile(short handle) {
  auto it = OpenFiles().find(handle);
  return it == OpenFiles().end() ? nullptr : it->second.get();
}

void CloseFileNum(short handle) {
  OpenFiles().erase(handle);
}

QString ReadFileAll(const QString& path, bool showMsg) {
  const short h = OpenFileNum(path, true, showMsg);
  // Handles start at 1 and failure is -1, so h <= 0 means the open failed.
  if (h <= 0) return QString();
  const QString text = zdrenv::DecodeText(FileNumFile(h)->readAll());
  CloseFileNum(h);
  return text;
}

long SaveBytesFile(const QString& path, const QString& data) {
  Err.Clear();
  QString causa;
  if (GrabaArchivo(path, zdrenv::EncodeCp1252(data), &causa)) return 0;
  // The error number is chosen from the path after the write has failed: 75 when the path is a
  // folder, 61 when the parent folder exists, else 76. The cause text from GrabaArchivo is added
  // to the description.
  const long n = QFileInfo(path).isDir() ? 75 : (QFileInfo(QFileInfo(path).absolutePath()).isDir() ? 61 : 76);
  Err.Set(n, zdrenv::VbErrDescription(n) + QStringLiteral(": ") + causa);
  return n;
}

QString FolderOfPath(const QString& path) {
  const int p = path.lastIndexOf('/');
  // p <= 0 also covers a path whose only slash comes first: "/a" gives empty text, while
  // "/a/b.txt" gives "/a".
  return p <= 0 ? QString() : path.left(p);
}

long OpenFolderShell(QWidget* owner, const QString& path, bool isFile) {
  QString target = path;
  // For a file, keeps the path up to and including its last slash, so that the file's folder is
  // opened.
  if (isFile && target.contains('/')) target = target.left(target.lastIndexOf('/') + 1);
  const long r = ShellOpen(QUrl::fromLocalFile(target));
  // A shell result of 32 or less counts as failure.
  if (r <= 32) MsgAviso(QStringLiteral("No se pudo abrir la carpeta\r\n") + target, MsgStyle::Exclamation);
  return r;
}

bool ChkTxtRequired(QWidget* textBox, const QString& msg, short& minLen) {
  if (!textBox) return false;
  const QMetaProperty prop = textBox->metaObject()->userProperty();
  // The widget's user property is read, trimmed and written back, so the box shows the trimmed
  // text even when the check fails.
  const QString text = prop.isValid() ? prop.read(textBox).toString().trimmed() : QString();
  if (prop.isValid()) prop.write(textBox, text);
  // The text must be strictly longer than minLen, so with 0 one character passes. On success the
  // base colour is reset to the default palette's.
  if (text.size() > minLen) {
    QPalette pal = textBox->palette();
    pal.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    textBox->setPalette(pal);
    return true;
  }
  if (!msg.isEmpty()) MsgAviso(msg, MsgStyle::Exclamation);
  // Focus moves only to an enabled box.
  if (textBox->isEnabled()) textBox->setFocus();
  return false;
}

short GetTraceLevel() {
  // A bare /Dbg switch gives "1".
  const double v = zdrenv::ValNum(GetCmdLineArg(QStringLiteral("Dbg"), QString(), QStringLiteral("1")));
  double r = std::nearbyint(v);  // halves to even
  // The value is clamped to the short range before the cast, so 40000 gives 32767.
  r = std::clamp(r, -32768.0, 32767.0);
  const auto level = static_cast<short>(r);
  // A level of 0 becomes 1 when Debug.txt under gAppPath has any bytes. Any nonzero level,
  // negative ones included, is returned as it is.
  if (level == 0 && FileLenSafe(gAppPath + QStringLiteral("/Debug.txt")) > 0) return 1;
  return level;
}

int SignOfLong(long n) {
  return n > 0 ? 1 : (n < 0 ? -1 : 0);
}
