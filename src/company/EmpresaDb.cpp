/*
 * Deletes a company together with its data. TablasDeEmpresa lists the tables keyed by idEmpresa.
 * ArchivoEmpresaSeparada builds the path of the company's own file, which is used when
 * gEmprSeparadas is set. BorraEmpresaDb first renames that file aside and then deletes the rows in
 * one transaction on gDbConn. Only after the commit does it remove the renamed file; on any
 * failure it renames the file back, so the rows and the file go or stay together.
 */
#include "EmpresaDb.h"

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "Db.h"
#include "Log.h"

const QStringList& TablasDeEmpresa() {
  // Built on the first call and returned by reference, so every caller shares one list. Its order
  // is the order in which BorraEmpresaDb deletes.
  static const QStringList tablas = {
      QStringLiteral("EmplHist"),           QStringLiteral("Sueldos"),
      QStringLiteral("Empleados"),          QStringLiteral("Resumen"),
      QStringLiteral("Anticipos"),          QStringLiteral("Bonos"),
      QStringLiteral("AfiliadoVoluntario"), QStringLiteral("AreaNegocio"),
      QStringLiteral("CargasRetroactivas"), QStringLiteral("APVCEmp"),
      QStringLiteral("APVEmp"),             QStringLiteral("AsistDiario"),
      QStringLiteral("CCostos"),            QStringLiteral("CCostosAdv"),
      QStringLiteral("CertifEmpl"),         QStringLiteral("CredCaja"),
      QStringLiteral("Cuenta2Emp"),         QStringLiteral("Descuentos"),
      QStringLiteral("DiasLibres"),         QStringLiteral("EmplCCostosAdv"),
      QStringLiteral("EmpresaAno"),         QStringLiteral("IsapreEmp"),
      QStringLiteral("Licencias"),          QStringLiteral("MovPersonal"),
      QStringLiteral("Prestamos"),          QStringLiteral("PrivEmpresa"),
      QStringLiteral("RH_AccidenteTrabajo"), QStringLiteral("RH_AdicEmpl"),
      QStringLiteral("RH_AntecedConducir"), QStringLiteral("RH_Capacitacion"),
      QStringLiteral("RH_ExamenMutual"),    QStringLiteral("RH_GrupoFamiliar"),
      QStringLiteral("RH_HistorialEmpresa"), QStringLiteral("RH_NivelEstudios"),
      QStringLiteral("Reliquidacion"),      QStringLiteral("DetReliq"),
      // Rows of the company kept outside the monthly data: its options,
      // branches, unions, bonus types and administered bonuses, Sunday hours,
      // alerts, termination causes, mass contracts, clock-ins and document types.
      QStringLiteral("Param"),              QStringLiteral("ParamEmp"),
      QStringLiteral("Sucursales"),         QStringLiteral("Sindicatos"),
      QStringLiteral("TiposBono"),          QStringLiteral("BonosAdm"),
      QStringLiteral("HorasDomingo"),       QStringLiteral("Alertas"),
      QStringLiteral("CausaFiniq"),         QStringLiteral("ContrMasiv"),
      QStringLiteral("Timbraje"),           QStringLiteral("TipoDocEmp"),
  };
  return tablas;
}

// The RUT and the id are written as plain decimal numbers joined by '_': rut 12345678 with id 7
// gives gAppPath + "/Empresas/12345678_7.mdb".
QString ArchivoEmpresaSeparada(long rut, long idEmpresa) {
  return gAppPath + QStringLiteral("/Empresas/") + QString::number(rut) + '_' + QString::number(idEmpresa) +
         QStringLiteral(".mdb");
}

bool BorraEmpresaDb(long idEmpresa, long rut, QString* error) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (!gDbConn) return fail(QStringLiteral("Sin conexión a la base de datos."));
  // A non-positive id is refused before anything is touched, and the message is left empty rather
  // than given a database text.
  if (idEmpresa <= 0) return fail(QString());
  const QString where = QStringLiteral(" WHERE idEmpresa=") + QString::number(idEmpresa);

  // The company's own file is moved aside first, so that it can come back.
  const QString archivo = gEmprSeparadas ? ArchivoEmpresaSeparada(rut, idEmpresa) : QString();
  const QString aparte = archivo + QStringLiteral(".borrando");
  bool movido = false;
  if (!archivo.isEmpty() && QFile::exists(archivo)) {
    // QFile::rename does not overwrite an existing file, so a ".borrando" file left from an
    // earlier run would make the move fail.
    QFile::remove(aparte);
    if (!QFile::rename(archivo, aparte))
      return fail(QStringLiteral("No se pudo mover el archivo ") + QDir::toNativeSeparators(archivo) + '.');
    movido = true;
  }
  // Used on every failure after the move. If the rename back fails, the file keeps its ".borrando"
  // name and only a log line records it.
  auto devolver = [&] {
    if (movido && !QFile::rename(aparte, archivo))
      WriteLogMes(QStringLiteral("BorraEmpresa: no se pudo restituir ") + archivo);
  };

  if (!gDbConn->BeginTrans()) {
    devolver();
    return fail(gDbErrDesc);
  }
  // AnoMesEmpr comes first and Empresas last. The company tables go in between only when all
  // companies share one database; in the separate mode those rows live in the moved file.
  QStringList tablas{QStringLiteral("AnoMesEmpr")};
  if (!gEmprSeparadas) tablas += TablasDeEmpresa();
  tablas << QStringLiteral("Empresas");
  for (const QString& t : tablas) {
    // A table that an older database lacks has no rows of the company.
    if (t != QLatin1String("Empresas") && t != QLatin1String("AnoMesEmpr") && !DbTableExists(gDbConn, t)) continue;
    if (ExecDelete(gDbConn, t, where, false) < 0) {
      const QString err = gDbErrDesc;
      if (gDbConn->InTrans()) gDbConn->RollbackTrans();
      devolver();
      return fail(err);
    }
  }
  if (!gDbConn->CommitTrans()) {
    const QString err = gDbErrDesc;
    if (gDbConn->InTrans()) gDbConn->RollbackTrans();
    devolver();
    return fail(err);
  }
  // After the commit the rows are gone for good. A file that cannot be removed is only logged, and
  // the result stays true.
  if (movido && !QFile::remove(aparte)) WriteLogMes(QStringLiteral("BorraEmpresa: no se pudo borrar ") + aparte);
  return true;
}
