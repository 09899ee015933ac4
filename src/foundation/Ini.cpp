#include "Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "AppState.h"
#include "KovEnv.h"
#include "Msg.h"

namespace {
constexpr int kMaxValue = 4998;

QStringList ReadLines(const QString& file, bool* ok = nullptr) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    if (ok) *ok = false;
    return {};
  }
  if (ok) *ok = true;
  QString all = QString::fromUtf8(f.readAll());
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = all.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool IsSection(const QString& line, QString* name) {
  QString t = line.trimmed();
  if (!t.startsWith('[')) return false;
  int end = t.indexOf(']');
  if (end < 0) return false;
  *name = t.mid(1, end - 1).trimmed();
  return true;
}

// Splits "key=value"; false for comments and lines without '='.
bool SplitKey(const QString& line, QString* key, QString* value) {
  QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(';')) return false;
  int eq = t.indexOf('=');
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  *value = t.mid(eq + 1);
  return true;
}
}  // namespace

QString ReadIniKey(const QString& file, const QString& section, const QString& key, const QString& def) {
  const QStringList lines = ReadLines(file);
  bool inSection = false;
  for (const QString& line : lines) {
    QString name, k, v;
    if (IsSection(line, &name)) {
      inSection = name.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (inSection && SplitKey(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
      return v.left(kMaxValue).trimmed();
  }
  return def.trimmed();
}

bool WriteIniKey(const QString& file, const QString& section, const QString& key, const QString& value) {
  if (section.isEmpty() || key.isEmpty()) return false;
  QStringList lines = ReadLines(file);
  QString flat = value;
  flat.replace('\r', ' ').replace('\n', ' ');
  const QString newLine = key + '=' + flat;
  int secStart = -1, secEnd = lines.size();
  for (int i = 0; i < lines.size(); ++i) {
    QString name;
    if (IsSection(lines[i], &name)) {
      if (secStart >= 0) {
        secEnd = i;
        break;
      }
      if (name.compare(section, Qt::CaseInsensitive) == 0) secStart = i;
    }
  }
  if (secStart < 0) {
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
    lines << '[' + section + ']' << newLine;
  } else {
    bool replaced = false;
    int lastKey = secStart;
    for (int i = secStart + 1; i < secEnd; ++i) {
      QString k, v;
      if (SplitKey(lines[i], &k, &v)) {
        lastKey = i;
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
          lines[i] = newLine;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) lines.insert(lastKey + 1, newLine);
  }
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write((lines.join('\n') + '\n').toUtf8());
  return out.commit();
}

QString GetIniPath(const QString& baseName) {
  const QString folder = DefaultIniFolder();
  QDir().mkpath(folder);
  return folder + '/' + baseName + QStringLiteral(".ini");
}

QString GetLastUser(const QString& iniFile, const QString& def, QString& section) {
  if (iniFile.isEmpty()) MsgAviso(QStringLiteral("Falta definir el .INI"), 48);
  if (section.isEmpty()) section = QStringLiteral("Config-") + KovEnv.NomUsuarioWin;
  if (iniFile.isEmpty()) return def.trimmed();
  return ReadIniKey(iniFile, section, QStringLiteral("LastUser"), def);
}

void SetLastUser(const QString& iniFile, const QString& user, QString& section) {
  if (section.isEmpty()) section = QStringLiteral("Config-") + KovEnv.NomUsuarioWin;
  WriteIniKey(iniFile, section, QStringLiteral("LastUser"), user);
}
