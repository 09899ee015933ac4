#pragma once
// Helpers shared by the files of the database layer (not for other folders).

#include <QString>

#include "Db.h"

class QSqlQuery;

// True when an engine's error code means "busy / locked / could not serialise".
bool DbIsLockCode(DbEngine engine, const QString& nativeCode);
// Drops the prepared statements kept for a connection that closes.
void DbForgetPrepared(const DbConnection* conn);
// The rows of an executed query as a recordset (not registered).
RsPtr DbRecordsetFromQuery(const DbConnection& conn, QSqlQuery& q, const QString& sql);
// "1.234,56" under the regional settings: the check figure of error log lines.
QString DbDecCheck();
// The stored form of a text value bound to a statement: what SqlEncStr and
// ExecSql would store (markers, the apostrophe as itself); null for blank text.
QVariant DbBindText(const QString& text, int dialect);
