/*
 * Finds the program that opens a file extension by mapping the extension to MIME types and
 * searching the freedesktop association files, then builds command lines or argument lists from
 * the chosen ".desktop" Exec line. Each lookup resets the record, gathers ".desktop" ids through
 * ListedApps and hands them to TakeFirst, which fills the record from the first id whose Exec line
 * yields a usable program path. GetExtInfoDefault falls back to GetExtInfoUser and that one to
 * GetExtInfo. OpenFileAssoc and ShowHelpPageHtm run the open command through ExtInfoArgs and
 * ExecCmd and turn to ShellOpen when that does not work.
 */
#include "ExtInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

#include "AppState.h"
#include "Archivos.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"

// Records shared by the whole run; OpenFileAssoc reuses gExtInfoRtf without a new lookup when the
// file's extension matches it.
ExtInfoRec gExtInfoHtm;
ExtInfoRec gExtInfoPdf;
ExtInfoRec gExtInfoRtf;

namespace {
// ClassName and UseDde are not touched here; TakeFirst overwrites ClassName when it finds a
// command.
void ResetRec(ExtInfoRec& rec) {
  rec.Found = false;
  rec.Ext.clear();
  rec.OpenCmd.clear();
  rec.PrintCmd.clear();
  rec.DdeCmd.clear();
  rec.DdeApp.clear();
  rec.DdeTopic.clear();
  rec.PrintDdeCmd.clear();
  rec.PrintDdeApp.clear();
  rec.PrintDdeTopic.clear();
}

QString HomeDir() { return QDir::homePath(); }

QString EnvDir(const char* var, const QString& def) {
  const QString v = qEnvironmentVariable(var);
  // An empty or relative value is ignored, so XDG_CONFIG_HOME set to "conf" yields the default
  // under the home folder.
  return v.isEmpty() || QDir::isRelativePath(v) ? def : v;
}

QStringList EnvDirs(const char* var, const QStringList& def) {
  QStringList out;
  // Colon-separated list with relative entries dropped: "/opt/share:rel" gives just "/opt/share";
  // when nothing is left the default list is used.
  for (const QString& d : qEnvironmentVariable(var).split(':', Qt::SkipEmptyParts))
    if (!QDir::isRelativePath(d)) out << d;
  return out.isEmpty() ? def : out;
}

QString ConfigHome() { return EnvDir("XDG_CONFIG_HOME", HomeDir() + QStringLiteral("/.config")); }
QString DataHome() { return EnvDir("XDG_DATA_HOME", HomeDir() + QStringLiteral("/.local/share")); }
QStringList ConfigDirs() { return EnvDirs("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}); }
QStringList DataDirs() {
  return EnvDirs("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

// The MIME types of an extension, the main one first, then its aliases and parents' names.
QStringList MimeTypesOf(const QString& ext) {
  QStringList out;
  // The kinds of file the program opens, whatever MIME database the desktop has.
  static const std::pair<const char*, const char*> known[] = {
      {".htm", "text/html"},       {".html", "text/html"},
      {".pdf", "application/pdf"}, {".rtf", "application/rtf"},
      {".rtf", "text/rtf"},        {".xls", "application/vnd.ms-excel"},
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {".txt", "text/plain"},      {".csv", "text/csv"},
  };
  // Both ".rtf" and "rtf" become ".rtf", and only the built-in table is matched without regard to
  // case.
  const QString e = (ext.startsWith('.') ? ext : '.' + ext).toLower();
  for (const auto& [x, t] : known)
    if (e == QLatin1String(x)) out << QString::fromLatin1(t);
  QMimeDatabase db;
  // The database matches by file name, so a dummy name such as "x.pdf" is built from the extension
  // as given.
  const QString name = QStringLiteral("x") + (ext.startsWith('.') ? ext : '.' + ext);
  for (const QMimeType& t : db.mimeTypesForFileName(name)) {
    if (!out.contains(t.name())) out << t.name();
    for (const QString& a : t.aliases())
      if (!out.contains(a)) out << a;
  }
  return out;
}

// The ".desktop" ids a key=value file lists for the types in one section.
QStringList ListedApps(const QString& file, const QString& section, const QStringList& types) {
  QFile f(file);
  // A missing or unreadable file gives no ids, so lookups over several folders simply skip it.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream in(&f);
  in.setEncoding(QStringConverter::Utf8);
  QString current;
  QMap<QString, QStringList> found;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      current = line.mid(1, line.indexOf(']') - 1);
      continue;
    }
    if (current != section) continue;
    const int eq = line.indexOf('=');
    // Skips lines without '=' and lines that begin with it.
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    // Keys match the types ignoring case and are stored lowercased so the output loop below finds
    // them.
    if (!types.contains(key, Qt::CaseInsensitive)) continue;
    // Values are ';'-separated ids, and repeated lines for the same key add to the list.
    found[key.toLower()] += line.mid(eq + 1).split(';', Qt::SkipEmptyParts);
  }
  QStringList out;
  // Output follows the order of types, not of the file, so the main type's programs come first;
  // ids are trimmed and repeats dropped.
  for (const QString& t : types)
    for (const QString& id : found.value(t.toLower()))
      if (!out.contains(id.trimmed())) out << id.trimmed();
  return out;
}

// The Exec line of a ".desktop" file found under the applications folders.
QString DesktopExec(const QString& id) {
  // The user's data folder is searched before the system ones; a file with no Exec line in its
  // [Desktop Entry] group lets the search go on in the next folder.
  QStringList dirs{DataHome()};
  dirs += DataDirs();
  for (const QString& d : dirs) {
    QFile f(d + QStringLiteral("/applications/") + id);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool entry = false;
    while (!in.atEnd()) {
      const QString line = in.readLine().trimmed();
      if (line.startsWith('[')) {
        entry = line == QStringLiteral("[Desktop Entry]");
        continue;
      }
      // Only Exec keys of the [Desktop Entry] group count; other groups switch the entry flag off.
      if (entry && line.startsWith(QStringLiteral("Exec="))) return line.mid(5).trimmed();
    }
  }
  return QString();
}

// The program path of a command: the text between the first pair of double
// quotes when the command begins with one, else the whole command; then
// environment references are expanded.
QString ProgramPathOf(const QString& cmd) {
  QString c = cmd.trimmed();
  if (c.startsWith('"')) {
    const int end = c.indexOf('"', 1);
    // An unclosed quote takes all the text after it as the path.
    c = end < 0 ? c.mid(1) : c.mid(1, end - 1);
  }
  return ExpandEnvVars(c);
}

// Fills rec from the first listed ".desktop" file that has an Exec line.
bool TakeFirst(const QStringList& ids, const QString& ext, ExtInfoRec& rec, const QString& who) {
  for (const QString& id : ids) {
    const QString exec = DesktopExec(id);
    DbgTrace(who + QStringLiteral(": Path=[") + id + QStringLiteral("], Cmd=[") + exec + ']');
    if (exec.isEmpty()) continue;
    // The Exec line becomes a %1 command; when it starts with a quote only the quoted program path
    // is kept, otherwise the whole line stays, "%1" included, and ExtInfoArgs later splits it.
    const QString open = ProgramPathOf(DesktopExecToCmd(exec));
    // An Exec of "x" becomes "x %1", four characters, and is passed over for the next id.
    if (open.size() < 5) continue;
    rec.ClassName = id;
    rec.Found = true;
    rec.Ext = ext;
    rec.OpenCmd = open;
    DbgTrace(who + QStringLiteral(": OpenCmd=[") + open + ']');
    return true;
  }
  return false;
}
}  // namespace

QString DesktopExecToCmd(const QString& exec) {
  QString out;
  bool hasFile = false;
  for (int i = 0; i < exec.size(); ++i) {
    const QChar c = exec.at(i);
    // A '%' as the last character is copied as plain text.
    if (c != '%' || i + 1 >= exec.size()) {
      out += c;
      continue;
    }
    const QChar code = exec.at(++i);
    if (code == '%') {
      out += '%';
    } else if (QStringLiteral("fFuU").contains(code)) {
      // Only the first file code becomes %1 and later ones are dropped: "app %f %F" gives "app %1"
      // after the blanks are collapsed.
      if (!hasFile) out += QStringLiteral("%1");
      hasFile = true;
    }
    // %i %c %k and the deprecated codes stand for nothing here.
  }
  out = out.simplified();
  // An Exec of "gedit" becomes "gedit %1".
  if (!hasFile) out += QStringLiteral(" %1");
  return out;
}

bool GetExtInfoDefault(const QString& ext, ExtInfoRec& rec) {
  ResetRec(rec);
  const QStringList types = MimeTypesOf(ext);
  QStringList ids;
  // The ids of the config file are tried before those of the data folder's file.
  for (const QString& file :
       {ConfigHome() + QStringLiteral("/mimeapps.list"), DataHome() + QStringLiteral("/applications/mimeapps.list")})
    ids += ListedApps(file, QStringLiteral("Default Applications"), types);
  DbgTrace(QStringLiteral("GetExtInfoDefault: Path0=[") + ids.join(';') + ']');
  if (TakeFirst(ids, ext, rec, QStringLiteral("GetExtInfoDefault"))) return true;
  return GetExtInfoUser(ext, rec);
}

bool GetExtInfoUser(const QString& ext, ExtInfoRec& rec) {
  ResetRec(rec);
  const QStringList types = MimeTypesOf(ext);
  QStringList ids;
  for (const QString& d : ConfigDirs()) ids += ListedApps(d + QStringLiteral("/mimeapps.list"),
                                                          QStringLiteral("Default Applications"), types);
  for (const QString& d : DataDirs())
    ids += ListedApps(d + QStringLiteral("/applications/mimeapps.list"), QStringLiteral("Default Applications"),
                      types);
  DbgTrace(QStringLiteral("GetExtInfoUser: Path0=[") + ids.join(';') + ']');
  if (TakeFirst(ids, ext, rec, QStringLiteral("GetExtInfoUser"))) return true;
  return GetExtInfo(ext, rec);
}

bool GetExtInfo(const QString& ext, ExtInfoRec& rec) {
  ResetRec(rec);
  const QStringList types = MimeTypesOf(ext);
  QStringList ids;
  QStringList dirs{DataHome()};
  dirs += DataDirs();
  for (const QString& d : dirs)
    ids += ListedApps(d + QStringLiteral("/applications/mimeinfo.cache"), QStringLiteral("MIME Cache"), types);
  DbgTrace(QStringLiteral("GetExtInfo: Path0=[") + ids.join(';') + ']');
  // With no id in any cache the chain ends here with a log line.
  if (ids.isEmpty()) {
    WriteLogMes(QStringLiteral("658: GetExtInfo: no se encontró clase para [") + ext + ']');
    return false;
  }
  // TakeFirst accepts only commands of five characters or more, so this returns true whenever
  // TakeFirst succeeds.
  if (TakeFirst(ids, ext, rec, QStringLiteral("GetExtInfo"))) return rec.OpenCmd.size() >= 3;
  WriteLogMes(QStringLiteral("672: GetExtInfo: no se encontró comando open para [") + ext + ']');
  return false;
}

QString ExtInfoCmdLine(const ExtInfoRec& rec, const QString& action, const QString& file) {
  // Only the first letter of action counts, in any case: "open" and "O" both choose the open
  // command.
  const QString a = action.left(1).toUpper();
  QString cmd;
  if (a == QStringLiteral("O"))
    cmd = rec.OpenCmd;
  else if (a == QStringLiteral("P"))
    cmd = rec.PrintCmd;
  else
    return QString();
  // With no file, or no command, the template comes back unfilled.
  if (file.isEmpty() || cmd.isEmpty()) return cmd;
  // The file is put in as is, without quotes: "evince %1" with "/a b.pdf" gives "evince /a b.pdf".
  if (cmd.contains('%')) return QString(cmd).replace(QStringLiteral("%1"), file, Qt::CaseInsensitive);
  if (cmd.endsWith(QStringLiteral(" /dde"), Qt::CaseInsensitive)) cmd.chop(5);
  cmd.replace(QStringLiteral(" /dde "), QString(), Qt::CaseInsensitive);
  // A bare program path gives the quoted program then the quoted file, as "\"/opt/viewer\"
  // \"/tmp/a.pdf\"", after any " /dde" marker is removed.
  return '"' + cmd + QStringLiteral("\" \"") + file + '"';
}

QStringList ExtInfoArgs(const ExtInfoRec& rec, const QString& action, const QString& file) {
  const QString a = action.left(1).toUpper();
  QString cmd = a == QStringLiteral("O") ? rec.OpenCmd : a == QStringLiteral("P") ? rec.PrintCmd : QString();
  // A blank command gives an empty list, which callers take as no command.
  if (cmd.trimmed().isEmpty()) return {};
  QStringList args;
  if (cmd.contains('%')) {
    // splitCommand honours quotes in the template and %1 is replaced inside each argument after
    // splitting, so a file name with blanks stays one argument.
    args = QProcess::splitCommand(cmd);
    if (file.isEmpty()) return args;
    for (QString& s : args) s.replace(QStringLiteral("%1"), file, Qt::CaseInsensitive);
    return args;
  }
  // A bare program path (it may hold blanks): the program, then the file.
  if (cmd.endsWith(QStringLiteral(" /dde"), Qt::CaseInsensitive)) cmd.chop(5);
  cmd.replace(QStringLiteral(" /dde "), QString(), Qt::CaseInsensitive);
  args << cmd;
  if (!file.isEmpty()) args << file;
  return args;
}

long OpenFileAssoc(QWidget* owner, const QString& file, long showMode, long waitSec) {
  if (!ExisteArchivo(file)) {
    MsgAviso(QStringLiteral("Archivo no encontrado\r\n") + file, MsgStyle::Exclamation);
    return 0;
  }
  QString msg;
  long result = 0;
  bool done = false;
  const int dot = file.lastIndexOf('.');
  const int slash = file.lastIndexOf('/');
  // The extension counts only when the last '.' comes after the last '/', so "/a.b/file" has none
  // and goes straight to ShellOpen.
  if (dot > slash) {
    const QString ext = file.mid(dot);
    ExtInfoRec rec;
    bool found;
    // The start-up .rtf record is used when its command is longer than eight characters; otherwise
    // the full lookup chain runs.
    if (ext.compare(gExtInfoRtf.Ext, Qt::CaseInsensitive) == 0 && gExtInfoRtf.OpenCmd.size() > 8) {
      rec = gExtInfoRtf;
      found = true;
    } else {
      found = GetExtInfoDefault(ext, rec);
    }
    if (!found) {
      msg = QStringLiteral("No hay ninguna aplicación asociada a la extensión ") + ext + '.';
    } else if (!rec.OpenCmd.isEmpty()) {
      const QStringList args = ExtInfoArgs(rec, QStringLiteral("open"), file);
      // An empty argument list counts as error 2; waitSec becomes milliseconds for ExecCmd.
      result = args.isEmpty() ? 2 : ExecCmd(args.first(), args.mid(1), static_cast<short>(showMode), waitSec * 1000, 0);
      if (result == 0)
        done = true;
      else
        msg = QStringLiteral("Error ") + QString::number(result) + QStringLiteral(" al ejecutar\r\n") +
              ExtInfoCmdLine(rec, QStringLiteral("open"), file);
    }
  }
  // Anything the program did not open, including a file with no extension or a failed start, goes
  // to ShellOpen, where a result above 32 means success.
  if (!done) {
    QApplication::processEvents();
    const long r = ShellOpen(QUrl::fromLocalFile(file));
    if (r <= 32) {
      // A ShellOpen failure is added to any earlier message, so both errors appear in one notice.
      if (!msg.isEmpty()) msg += QStringLiteral("\r\n");
      msg += QStringLiteral("Error ") + QString::number(r) + QStringLiteral(" al abrir el archivo \r\n") + file;
      result = r;
    } else {
      done = true;
      result = 0;
    }
  }
  if (!done && !msg.isEmpty()) MsgAviso(msg, MsgStyle::Exclamation);
  // 0 when either route worked, else the last error code; a missing file also gives 0, after its
  // notice.
  return done ? 0 : result;
}

long ShowHelpPageHtm(QWidget* form, int16_t keyCode, int16_t helpContext) {
  // Only key code 112 acts, and only while gHelpFile is blank; every other case returns at once.
  if (keyCode != 112 || !gHelpFile.trimmed().isEmpty()) return 0;
  static ExtInfoRec htm;
  // The static record is looked up once; a failed lookup leaves Ext empty, so the next F1 tries
  // again.
  if (htm.Ext.isEmpty()) GetExtInfoDefault(QStringLiteral(".htm"), htm);
  QString page = QStringLiteral("index.htm");
  if (helpContext > 0) {
    // Help.ini's Topic section maps the context number to a page file; an unknown context shows a
    // notice and falls back to index.htm.
    page = ReadIniKey(gAppPath + QStringLiteral("/Help/Help.ini"), QStringLiteral("Topic"),
                      QString::number(helpContext), QString());
    if (page.isEmpty()) {
      MsgAviso(QStringLiteral("No se encontró información para el tópico solicitado."), MsgStyle::Exclamation);
      page = QStringLiteral("index.htm");
    }
  }
  const QString address = QStringLiteral("file://") + gAppPath + QStringLiteral("/Help/") + page;
  const QStringList args = ExtInfoArgs(htm, QStringLiteral("open"), address);
  // The program route is put on ShellOpen's scale, 33 for a started program and 2 for a failure,
  // so one check below covers both routes.
  const long r = args.isEmpty() ? ShellOpen(QUrl(address)) : (ExecCmd(args.first(), args.mid(1), 1, 0, 0) == 0 ? 33 : 2);
  if (r <= 32) MsgAviso(QStringLiteral("Error ") + QString::number(r) + QStringLiteral(", ") + address, MsgStyle::Exclamation);
  (void)form;
  return 0;
}
