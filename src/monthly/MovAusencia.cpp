/*
 * Keeps the personal movement referred to by a DiasLibres or Licencias row in step with that row.
 * OtrasFilas counts the other rows of the current company, in both tables, that carry the same
 * movement id. SueltaMovFila deletes the movement only when that count is zero. GrabaMovFila
 * rewrites an unshared movement in place, and otherwise takes the id AddMovPersonal gives and
 * releases the old movement through SueltaMovFila.
 */
#include "MovAusencia.h"

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "EmprActual.h"
#include "MovPersonal.h"

namespace {

// Rows of the company, other than fila, that refer to idMov; -1 when the
// count could not be read.
long OtrasFilas(long idMov, const FilaMov& fila) {
  long n = 0;
  for (const auto& [tabla, campoId] : {std::pair{QStringLiteral("DiasLibres"), QStringLiteral("idDia")},
                                       std::pair{QStringLiteral("Licencias"), QStringLiteral("idLicencia")}}) {
    QString sql = QStringLiteral("SELECT Count(*) FROM ") + tabla + QStringLiteral(" WHERE idEmpresa=? AND IdMovPersonal=?");
    QVariantList vals{V(gIdEmpresa), V(idMov)};
    // Only the row's own table leaves the row out, by its key, and only when it is stored.
    // Example: row Licencias 7 on movement 40 counts every DiasLibres row on 40, plus the
    // Licencias rows on 40 whose idLicencia is not 7.
    if (tabla.compare(fila.tabla, Qt::CaseInsensitive) == 0 && fila.id > 0) {
      sql += QStringLiteral(" AND ") + campoId + QStringLiteral("<>?");
      vals << V(fila.id);
    }
    RsPtr rs = OpenRsParams(gDbConn, sql, vals, false);
    // One failed count makes the whole answer -1, whatever the other table gave.
    if (!rs) return -1;
    n += rs->Eof() ? 0 : FldVal(rs, 0).toLongLong();
    CloseRs(rs);
  }
  return n;
}
}  // namespace

bool SueltaMovFila(long idMov, long idEmpl, const FilaMov& fila) {
  // A row with no movement has nothing to release.
  if (idMov <= 0) return true;
  const long otras = OtrasFilas(idMov, fila);
  if (otras < 0) return false;
  // Still referred to by another row: kept.
  if (otras > 0) return true;
  return ExecSqlParams(gDbConn, QStringLiteral("DELETE FROM MovPersonal WHERE IdMovPersonal=? AND idEmpresa=? AND idEmpl=?"),
                       {V(idMov), V(gIdEmpresa), V(idEmpl)}, false) >= 0;
}

long GrabaMovFila(long idMov, long idEmpl, int16_t tipoMov, long desde, long hasta, const FilaMov& fila) {
  // tipoMov 0 or below: the old movement is released and the row stores 0.
  if (tipoMov <= 0) return SueltaMovFila(idMov, idEmpl, fila) ? 0 : -1;
  if (idMov > 0) {
    const long otras = OtrasFilas(idMov, fila);
    if (otras < 0) return -1;
    if (otras == 0) {
      // Its own movement: rewritten in place (0 when it is gone, or when an
      // identical movement exists: that one is taken below).
      const int16_t r = UpdMovPersonal(idMov, idEmpl, tipoMov, desde, hasta);
      if (r == -2) return -2;
      if (r < 0) return -1;
      if (r > 0) return idMov;
    }
  }
  // Reached for a shared movement, for a row without one, or when UpdMovPersonal returned 0.
  const long nuevo = AddMovPersonal(idEmpl, tipoMov, desde, hasta);
  if (nuevo <= 0) return -1;
  // The old movement is released only after the new id exists and only when it differs; a shared
  // one survives through the count.
  if (idMov > 0 && idMov != nuevo && !SueltaMovFila(idMov, idEmpl, fila)) return -1;
  return nuevo;
}
