/*
 * Provides file, process and shell helpers for the program. These cover spawning commands,
 * existence, size and date queries, deletes and copies that report Visual Basic-style error
 * numbers through Err, unique temporary names, mapping drive letters to shares, mailto URLs,
 * desktop launchers, the clipboard and opening URLs. Copies and launchers are written through
 * ArchivoNuevo, so a failed write leaves the old file as it was. ShellOpen goes through a handler
 * that SetShellOpenHandler can install, else through QDesktopServices. Its result follows the
 * shell convention that values above 32 mean success.
 */
#include "Archivos.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ArchivoNuevo.h"
#include "EnvUtil.h"
#include "Err.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "SysInfo.h"

// The process environment, passed unchanged to each spawned program.
extern char** environ;

namespace {
// When set, replaces QDesktopServices in ShellOpen.
std::function<bool(const QUrl&)> gShellOpenHandler;

// When the folder is missing, callers pick error 76 instead of 53.
bool FolderMissingFor(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  return !QFileInfo(folder).isDir();
}

// Waits for a child for up to waitMs (-1 without limit); a child still running
// afterwards is reaped by a detached thread when it ends.
void WaitChild(pid_t pid, long waitMs) {
  // A negative waitMs blocks until the child ends, retrying on EINTR.
  if (waitMs < 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // Returns once the child is reaped, or when waitpid fails for a reason other than EINTR (for
    // example, no such child).
    if (r == pid || (r < 0 && errno != EINTR)) return;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // After the deadline the caller goes on, and the detached thread reaps the child when it ends so
  // that it does not stay a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Escapes only space, ? and &, the characters that would break the query: "a b?c" becomes
// "a%20b%3Fc".
QString EscapeMailField(QString s) {
  s.replace(' ', QStringLiteral("%20"));
  s.replace('?', QStringLiteral("%3F"));
  s.replace('&', QStringLiteral("%26"));
  return s;
}

// Exec value of a launcher: the program in double quotes with the reserved
// characters escaped, then escaped again as a launcher string.
QString DesktopExecQuote(const QString& program) {
  QString q;
  for (QChar c : program) {
    // Example: /opt/a"b becomes /opt/a\"b, is quoted to "/opt/a\"b", then the second pass doubles
    // the backslash to "/opt/a\\"b".
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    q += c;
  }
  q = '"' + q + '"';
  q.replace('\\', QStringLiteral("\\\\"));
  return q;
}
}  // namespace

QString CmdLineOf(const QString& program, const QStringList& args) {
  QStringList parts{program};
  // Only for the log text: arguments with a space, and empty ones, are shown in double quotes, so
  // cp with "a b" and "" reads cp "a b" "".
  for (const QString& a : args) parts << (a.contains(' ') || a.isEmpty() ? '"' + a + '"' : a);
  return parts.join(' ');
}

long ExecCmd(const QString& program, const QStringList& args, short windowMode, long waitMs, short logLen) {
  std::vector<std::string> store;
  store.push_back(program.toStdString());
  for (const QString& a : args) store.push_back(a.toStdString());
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // An empty program gives ENOENT without spawning; posix_spawnp searches PATH for a bare name.
  const int rc =
      program.isEmpty() ? ENOENT : posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  // On success the result is 0 after waiting up to waitMs; the child's exit status is not
  // returned.
  if (rc == 0) {
    WaitChild(pid, waitMs);
    return 0;
  }
  QString cmd = CmdLineOf(program, args);
  // A positive logLen trims the command line written to the log.
  if (logLen > 0) cmd = cmd.left(logLen);
  WriteLogMes(QStringLiteral("ExecCmd: [") + cmd + QStringLiteral("] error ") + QString::number(rc) +
              QStringLiteral(", ") + ApiErrorText(rc));
  return rc;
}

bool ExisteArchivo(const QString& path) {
  if (path.isEmpty()) return false;
  // Only a regular file counts; a folder or a missing path gives false.
  return FileLenSafe(path) >= 0;
}

long BorraArchivo(const QString& path) {
  Err.Clear();
  const QByteArray p = QFile::encodeName(path);
  // An empty name is error 52; a folder is error 75 and is not removed.
  if (path.isEmpty()) {
    Err.Set(52, zdrenv::VbErrDescription(52));
    return 52;
  }
  struct stat st {};
  if (::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
    Err.Set(75, zdrenv::VbErrDescription(75));
    return 75;
  }
  if (::unlink(p.constData()) == 0) return 0;
  const int e = errno;
  // A missing file is reported as 76 when its folder is missing too; other errno values go through
  // SetErrFromErrno.
  return zdrenv::SetErrFromErrno(e, e == ENOENT && FolderMissingFor(path));
}

long DelFileMsg(const QString& path, bool showMsg, bool writeLog, bool missingIsError) {
  // Err is saved so that a success, or a tolerated missing file, leaves the caller's earlier error
  // in place.
  const ErrObject before = Err;
  long n = BorraArchivo(path);
  // 53 is the missing-file number; with missingIsError false it counts as done.
  if (n == 53 && !missingIsError) n = 0;
  if (n == 0) {
    Err = before;
    return 0;
  }
  if (writeLog)
    WriteLogMes(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + Err.Description +
                QStringLiteral(" al borrar '") + path + QStringLiteral("'."));
  if (showMsg) {
    QString advice;
    if (n == 70) advice = QStringLiteral("El podría estar abierto.\r\n");
    MsgErrorVB(advice + path, MsgStyle::Exclamation);
  }
  return n;
}

long CopyFile(const QString& source, const QString& target, bool overwrite, bool showMsg) {
  // -2 means not copied because the target exists and -1 means copied; any other value is an error
  // number, also set in Err.
  if (!overwrite && ExisteArchivo(target)) return -2;
  Err.Clear();
  long n = 0;
  QFile in(source);
  if (!QFileInfo(source).isFile()) {
    // When the source is not a regular file, the error is 75 if something else exists there, 76 if
    // its folder is missing, else 53.
    n = QFileInfo::exists(source) ? 75 : (FolderMissingFor(source) ? 76 : 53);
    Err.Set(n, zdrenv::VbErrDescription(n));
  } else if (!in.open(QIODevice::ReadOnly)) {
    n = zdrenv::SetErrFromErrno(EACCES);
  } else {
    ArchivoNuevo out(target);
    if (!out.Abre()) {
      // When the temporary cannot be made, the error is 76 for a missing folder, else 70.
      n = FolderMissingFor(target) ? 76 : 70;
      Err.Set(n, zdrenv::VbErrDescription(n));
    } else {
      bool ok = true;
      while (ok && !in.atEnd()) {
        // Copies in chunks of at most 1 MiB.
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.Escribe(chunk);  // an empty chunk before the end: a read error
      }
      if (ok && out.Graba()) return -1;
      out.Descarta();
      // A read or write failure is reported as 61, with ArchivoNuevo's cause appended when it has
      // one.
      n = 61;
      Err.Set(n, zdrenv::VbErrDescription(n) + (out.Error().isEmpty() ? QString() : QStringLiteral(": ") + out.Error()));
    }
  }
  const QString desc = Err.Description;
  WriteLogMes(QStringLiteral("CopyFile: Error ") + QString::number(n) + QStringLiteral(", ") + desc +
              QStringLiteral(". ") + source + QStringLiteral(" => ") + target);
  if (showMsg)
    MsgAviso(QStringLiteral("CopyFile: Error ") + QString::number(n) + QStringLiteral(", ") + desc +
                 QStringLiteral("\r\ndesde :") + source + QStringLiteral("\r\nhacia: ") + target,
             MsgStyle::Exclamation);
  return n;
}

long long FileLenSafe(const QString& path) {
  if (path.isEmpty()) return -1;
  const QFileInfo fi(path);
  if (!fi.isFile()) return -1;
  return fi.size();
}

double FileDateSafe(const QString& path) {
  if (path.isEmpty()) return -1;
  const QFileInfo fi(path);
  if (!fi.exists()) return -1;
  const QDateTime t = fi.lastModified();
  if (!t.isValid()) return -1;
  // A path that is missing or has no valid time gives -1; otherwise the time is converted by
  // zdrenv::SerialOf.
  return zdrenv::SerialOf(t);
}

QString UniqueTmpFile(const QString& prefix, const QString& ext) {
  const QString base = KovEnv.TempDir + '/' + prefix + '_';
  // Tries hex suffixes 3E8 to 7D0 (1000 to 2000) and takes the first free name, so prefix rep with
  // .txt gives <temp>/rep_3E8.txt. When all are taken, it uses the day of month plus minutes and
  // seconds.
  for (int n = 1000; n <= 2000; ++n) {
    const QString candidate = base + QString::number(n, 16).toUpper() + ext;
    if (!ExisteArchivo(candidate)) return candidate;
  }
  const QDateTime now = QDateTime::currentDateTime();
  return base + QString::number(now.date().day()) + now.toString(QStringLiteral("mmss")) + ext;
}

QString DrivePathUnc(const QString& path, const QStringList& driveItems) {
  const QString p = path.trimmed();
  // Only paths of the form letter-colon are changed. The first item starting with those two
  // characters must hold a \\share in brackets, which replaces the drive: Z:\a with item "Z:
  // [\\srv\d]" becomes \\srv\d\a. Any other shape returns the trimmed path.
  if (p.size() < 2 || p[1] != ':') return p;
  const QString drive = p.left(2);
  for (const QString& item : driveItems) {
    if (item.left(2) != drive) continue;
    const int open = item.indexOf('[');
    const int close = item.indexOf(']');
    if (open < 0 || close < 0) return p;
    const QString share = item.mid(open + 1, close - open - 1);
    if (!share.startsWith(QStringLiteral("\\\\"))) return p;
    QString result = p;
    result.replace(drive, share, Qt::CaseInsensitive);
    return result;
  }
  return p;
}

QString MailToUrl(const QString& address, const QString& name, const QString& subject, const QString& body,
                  const QString& cc) {
  QString addr = address.trimmed();
  const int at = addr.indexOf('@');
  // An address needs an @ and a dot after it; otherwise the URL is empty and no mail client is
  // opened.
  if (addr.isEmpty() || at < 0 || addr.indexOf('.', at) < 0) return QString();
  QString query;
  const QString subj = EscapeMailField(subject.trimmed());
  if (!subj.isEmpty()) query = QStringLiteral("?Subject=") + subj;
  const QString copy = EscapeMailField(cc.trimmed());
  if (!copy.isEmpty())
    query += (query.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("CC=") + copy;
  QString text = EscapeMailField(body.trimmed());
  if (!text.isEmpty()) {
    // CR and LF in the body become %0D and %0A.
    text.replace('\r', '%' + HexPad(13, 2));
    text.replace('\n', '%' + HexPad(10, 2));
    query += (query.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("Body=") + text;
  }
  QString display = name.trimmed();
  display.replace(' ', QStringLiteral("%20"));
  if (!addr.contains(';') && !addr.contains(',')) addr = display + '<' + addr + '>';
  return QStringLiteral("mailto:") + addr + query;
}

bool ShellMailTo(QWidget* owner, const QString& address, const QString& name, const QString& subject,
                 const QString& body, const QString& cc) {
  const QString url = MailToUrl(address, name, subject, body, cc);
  if (url.isEmpty()) return false;
  // True only when ShellOpen returns more than 32.
  return ShellOpen(QUrl(url, QUrl::TolerantMode)) > 32;
}

QString HexPad(long value, unsigned char width) {
  // Only the low 32 bits are used, as unsigned, so -1 gives FFFFFFFF and 10 with width 2 gives 0A.
  // Results longer than width are not cut.
  QString h = QString::number(static_cast<unsigned long>(static_cast<unsigned int>(value)), 16).toUpper();
  if (h.size() < width) h = QString(width - h.size(), '0') + h;
  return h;
}

void CreateLnk(const QString& target, const QString& title) {
  QString prog = target;
  if (prog.isEmpty())
    prog = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QStringLiteral("zdremu");
  QString name = title;
  if (name.isEmpty())
    name = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("ZdRemu")
                                                         : QCoreApplication::applicationName();
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString file = desktop + '/' + name + QStringLiteral(".desktop");
  // An existing launcher with the same name is never overwritten.
  if (QFileInfo::exists(file)) {
    MsgAviso(QStringLiteral("Ya existe un ícono con el nombre '") + name +
                 QStringLiteral("' en el escritorio.\r\nElimínelo y vuelva a intentar."),
             MsgStyle::Exclamation);
    return;
  }
  QDir().mkpath(desktop);
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name +
                 QStringLiteral("\nExec=") + DesktopExecQuote(prog) + QStringLiteral("\nPath=") +
                 QFileInfo(prog).absolutePath() + QStringLiteral("\nTerminal=false\n");
  QString causa;
  // The permissions, including execute, are set only after the launcher was written in full.
  if (GrabaArchivo(file, text.toUtf8(), &causa))
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  else
    AvisaArchivoNoGrabado(file, causa);
}

long CopyToClipbrd(const QString& text) {
  Err.Clear();
  // Without a GUI application there is no clipboard, so the result is error 5 with a message.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::clipboard()) {
    Err.Set(5, QStringLiteral("Invalid procedure call or argument"));
    MsgErrorVB(QStringLiteral("Error al copiar al portapapeles."), MsgStyle::Exclamation);
    return 5;
  }
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(text);
  return 0;
}

long ShellOpen(const QUrl& url) {
  // A local file that does not exist returns 2 without trying. Otherwise the result is 33 when the
  // URL was opened and 31 when it was not.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return 2;
  const bool ok = gShellOpenHandler ? gShellOpenHandler(url) : QDesktopServices::openUrl(url);
  return ok ? 33 : 31;
}

void SetShellOpenHandler(std::function<bool(const QUrl&)> handler) {
  gShellOpenHandler = std::move(handler);
}
