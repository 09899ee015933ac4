/*
 * Reads, writes and deletes key=value entries in text files split into bracketed sections. Section
 * and key names match without regard to case. Each public call reads the whole file through
 * ReadLines, finds section headers with IsSection and entries with SplitKey. Writers rebuild the
 * full text and pass it to GrabaIni, keeping the file's CR LF or LF line ends. A file that exists
 * but cannot be read is never rewritten, so a read failure cannot turn into an emptied file.
 * GetLastUser and SetLastUser keep the LastUser key in a section for each Windows user, and hand
 * that section's name back to the caller.
 */
#include "Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "AppState.h"
#include "ArchivoNuevo.h"
#include "EnvUtil.h"
#include "KovEnv.h"
#include "Msg.h"

namespace {
// Cap on the length of a returned value, applied both to values found in the file and to the
// default.
constexpr int kMaxValue = 4998;

// The lines of the file (UTF-8, else Windows-1252 as older files are);
// crlf tells whether the file breaks its lines with CR LF, ok whether an
// existing file could be read (a missing file reads as empty).
QStringList ReadLines(const QString& file, bool* crlf = nullptr, bool* ok = nullptr) {
  QFile f(file);
  if (crlf) *crlf = false;
  // Starts true only when there is no file. A missing file then stays a successful empty read,
  // while an existing file that fails to open reports false.
  if (ok) *ok = !QFileInfo::exists(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  if (ok) *ok = true;
  QString all = zdrenv::DecodeText(f.readAll());
  if (crlf) *crlf = all.contains(QStringLiteral("\r\n"));
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = all.split('\n');
  // Splitting "a\nb\n" gives "a", "b" and "". Dropping the trailing empty piece keeps a rewrite,
  // which joins lines and appends one line end, from adding a blank line each time.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// "[ Datos ] x" yields "Datos": the name is trimmed and any text after the first ']' is ignored.
bool IsSection(const QString& line, QString* name) {
  QString t = line.trimmed();
  if (!t.startsWith('[')) return false;
  int end = t.indexOf(']');
  if (end < 0) return false;
  *name = t.mid(1, end - 1).trimmed();
  return true;
}

// Splits "key=value"; false for comments and lines without '='.
// Puts the new content in place; a failure (a full disk) keeps the old file
// and is told, naming the file and the cause.
bool GrabaIni(const QString& file, const QByteArray& content) {
  QString causa;
  if (GrabaArchivo(file, content, &causa)) return true;
  AvisaArchivoNoGrabado(file, causa);
  return false;
}

// The key is trimmed but the value is not; readers trim the value themselves.
bool SplitKey(const QString& line, QString* key, QString* value) {
  QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(';')) return false;
  int eq = t.indexOf('=');
  // eq == 0 rejects lines like "=x", whose key would be empty.
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  *value = t.mid(eq + 1);
  return true;
}
}  // namespace

QString ReadIniKey(const QString& file, const QString& section, const QString& key, const QString& def) {
  // The default gets the same length cap and trimming as a found value, so both kinds of result
  // look alike.
  const QString fallback = def.left(kMaxValue).trimmed();
  // An empty section or key name never matches anything, so the default comes back without reading
  // the file.
  if (section.isEmpty() || key.isEmpty()) return fallback;
  const QStringList lines = ReadLines(file);
  bool inSection = false;
  for (const QString& line : lines) {
    QString name, k, v;
    if (IsSection(line, &name)) {
      if (inSection) break;  // only the first section of the name counts
      inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
      continue;
    }
    // The first matching key in the section wins. A repeated key further down the same section is
    // never seen.
    if (inSection && SplitKey(line, &k, &v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
      return v.trimmed().left(kMaxValue).trimmed();
  }
  return fallback;
}

bool WriteIniKey(const QString& file, const QString& section, const QString& key, const QString& value) {
  if (section.isEmpty() || key.isEmpty() || file.isEmpty()) return false;
  const QFileInfo fi(file);
  // A path that names a folder, or a read-only file, is refused before anything is read.
  if (fi.exists() && (!fi.isFile() || !fi.isWritable())) return false;
  bool crlf = false, readOk = false;
  QStringList lines = ReadLines(file, &crlf, &readOk);
  if (!readOk) return false;  // never rewrite a file that could not be read
  QString flat = value;
  // A multi-line value is flattened so it cannot add lines to the file: "a\r\nb" is stored as "a
  // b".
  flat.replace('\r', ' ').replace('\n', ' ');
  const QString newLine = key.trimmed() + '=' + flat;
  // secEnd stays at the end of the file when the matching section is the last one.
  int secStart = -1, secEnd = lines.size();
  for (int i = 0; i < lines.size(); ++i) {
    QString name;
    if (IsSection(lines[i], &name)) {
      if (secStart >= 0) {
        secEnd = i;
        break;
      }
      if (name.compare(section.trimmed(), Qt::CaseInsensitive) == 0) secStart = i;
    }
  }
  if (secStart < 0) {
    // A new section is separated from earlier text by one blank line, unless the file is empty or
    // already ends in a blank line.
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
    lines << '[' + section + ']' << newLine;
  } else {
    bool replaced = false;
    // Starting at the header puts a new key right below it when the section has no keys yet.
    int lastKey = secStart;
    for (int i = secStart + 1; i < secEnd; ++i) {
      QString k, v;
      if (SplitKey(lines[i], &k, &v)) {
        lastKey = i;
        if (k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
          lines[i] = newLine;
          replaced = true;
          break;
        }
      }
    }
    // A new key goes after the last key line, so blank lines or comments that close the section
    // stay after it. For "[S]", "a=1", "", "[T]", the new line lands after "a=1".
    if (!replaced) lines.insert(lastKey + 1, newLine);
  }
  // The whole file is written anew and replaces the old one only when complete.
  const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  return GrabaIni(file, (lines.join(eol) + eol).toUtf8());
}

QString GetIniPath(const QString& baseName) {
  const QString folder = DefaultIniFolder();
  // The folder is created here so a later write to the returned path has a place to go.
  QDir().mkpath(folder);
  return folder + '/' + baseName + QStringLiteral(".ini");
}

QString GetLastUser(const QString& iniFile, const QString& def, QString& section) {
  // The warning does not stop the call; it still fills in the section and returns the default.
  if (iniFile.isEmpty()) MsgAviso(QStringLiteral("Falta definir el .INI"), MsgStyle::Exclamation);
  // section is in and out: an empty one becomes "Config-<Windows user>", and the caller gets that
  // name back.
  if (section.isEmpty()) section = QStringLiteral("Config-") + KovEnv.NomUsuarioWin;
  if (iniFile.isEmpty()) return def.trimmed();
  return ReadIniKey(iniFile, section, QStringLiteral("LastUser"), def);
}

void SetLastUser(const QString& iniFile, const QString& user, QString& section) {
  // Builds the same default section name as GetLastUser, so a value saved here is read back there.
  if (section.isEmpty()) section = QStringLiteral("Config-") + KovEnv.NomUsuarioWin;
  WriteIniKey(iniFile, section, QStringLiteral("LastUser"), user);
}

bool DeleteIniKey(const QString& file, const QString& section, const QString& key) {
  if (section.isEmpty() || key.isEmpty() || file.isEmpty()) return false;
  const QFileInfo fi(file);
  // A missing file already lacks the key, so the call succeeds without creating the file.
  if (!fi.exists()) return true;
  if (!fi.isFile() || !fi.isWritable()) return false;
  bool crlf = false, readOk = false;
  QStringList lines = ReadLines(file, &crlf, &readOk);
  if (!readOk) return false;
  bool inSection = false, removed = false;
  // i is not advanced after a removal, because the next line has moved into slot i. Matching keys
  // are removed from every section of the given name, not just the first one.
  for (int i = 0; i < lines.size();) {
    QString name, k, v;
    if (IsSection(lines[i], &name)) {
      inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
    } else if (inSection && SplitKey(lines[i], &k, &v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
      lines.removeAt(i);
      removed = true;
      continue;
    }
    ++i;
  }
  // When nothing was removed, the file is left untouched rather than rewritten.
  if (!removed) return true;
  const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  return GrabaIni(file, (lines.join(eol) + eol).toUtf8());
}
