#pragma once
// Reading real Access files through mdbtools (libmdb).
#include <QString>

// Copies every user table of an Access file into a new temporary SQLite
// file (its path in sqlitePath); texts as text, numbers as numbers, dates as
// "yyyy-mm-dd hh:mm:ss" text. False, with the reason, when the file cannot be
// read.
bool DaoMdbToSqlite(const QString& mdbPath, QString& sqlitePath, QString* error);
