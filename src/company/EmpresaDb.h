#pragma once
// Widget-free routines on company rows: the tables whose rows belong to a
// company, the company's own database file in the separate-companies mode,
// and the deletion of a company with its rows.

#include <QString>
#include <QStringList>

// The tables whose rows carry the company's id (idEmpresa) and go with it,
// in the order of the deletion (AnoMesEmpr first and Empresas last are not
// in it). Param and ParamEmp are among them: a company's id is never -1,
// the id of the installation-wide rows.
const QStringList& TablasDeEmpresa();

// The separate-companies mode's database file of a company:
// <data root>/Empresas/<RUT number>_<id>.mdb.
QString ArchivoEmpresaSeparada(long rut, long idEmpresa);

// Deletes the company and every row it owns in one transaction: AnoMesEmpr,
// then each table of TablasDeEmpresa (in the separate-companies mode, where
// those rows live in the company's own file, that file instead), then its
// Empresas row. The file is moved aside before the rows go and put back when
// the transaction is rolled back; it is removed only after the commit. True
// when committed; false after a rollback, with the database's text in *error.
// Shows nothing.
bool BorraEmpresaDb(long idEmpresa, long rut, QString* error);
