#pragma once
// Export of the open company into a transfer file (an SQLite file with the
// program's tables): every table of the database, only the open company's
// rows where a table has a company column. Secrets stay behind: user
// password hashes (Usuarios.Clave) and mail passwords (Email.Passw) are not
// written.

#include <QString>

// Deletes a file at path, creates the transfer file and copies the tables
// into it. 0 on success, else an error number after its own error box (the
// half-written file is deleted).
long ExportSqlToMdb(const QString& path);
