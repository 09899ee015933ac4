#pragma once
// INI files: sections in brackets, key=value lines; section and key names are
// compared without regard to case; values come back trimmed.

#include <QString>

QString ReadIniKey(const QString& file, const QString& section, const QString& key, const QString& def);
bool WriteIniKey(const QString& file, const QString& section, const QString& key, const QString& value);
// Removes the key from the section (the section stays); true when the file
// no longer holds it (also when it never did).
bool DeleteIniKey(const QString& file, const QString& section, const QString& key);
QString GetIniPath(const QString& baseName);
QString GetLastUser(const QString& iniFile, const QString& def, QString& section);
void SetLastUser(const QString& iniFile, const QString& user, QString& section);
