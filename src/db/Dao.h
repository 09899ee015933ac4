#pragma once
// Access-file helpers: queries and statements on a foreign company file (the
// template database, exports and imports), with the same error state, log
// lines, boxes and table of open recordsets as OpenRs/ExecSql on gDbConn.
//
// Such files are SQLite files with the same tables. A real Access (.mdb/.accdb)
// file is read through mdbtools: its tables are copied into a temporary
// SQLite database, so it can be queried but changes never reach the .mdb.
#include <QString>

#include "Db.h"

// An open foreign database (nullptr when it could not be opened).
using DaoDatabase = DbConn;

// Opens a foreign database file; nullptr when it is missing or unreadable
// (reason in *error).
DaoDatabase DaoOpenDatabase(const QString& path, QString* error = nullptr);

// True when the file starts like an Access (Jet/ACE) database.
bool DaoIsAccessFile(const QString& path);

namespace KovDbDao {
// A read-only snapshot of the rows of sql; nullptr on failure (logged as
// "OpenRs: Error ...", shown when bMsg). A blank text gives nullptr, silently.
// With nullEmpty every '' becomes NULL. type and options are accepted for the
// callers' sake; every recordset is a snapshot.
RsPtr OpenRs(const DaoDatabase& db, const QString& sql, bool bMsg, int type = 4, const QString& tag = QString(),
             long options = 0, bool nullEmpty = true);
// Runs a statement: every '' becomes NULL, then each apostrophe marker an
// escaped apostrophe. Rows affected (1 when none reported), -1 on failure
// (logged as "ExecSql: bMsg=...", shown when bMsg; a failing "DROP " is
// silent). The fourth argument is ignored.
long ExecSql(const DaoDatabase& db, const QString& sql, bool bMsg, int ignored = 0);
}  // namespace KovDbDao

// A field's value: NULL gives "" for a text field and 0 otherwise, a Boolean
// 1/0, a text decoded from its stored markers when decode.
QVariant DaoFldVal(const Field& f, bool decode = true);
