/*
 * Fills the payroll forms' employee pickers. Each function builds its selection query from the
 * filters and loads the rows on the shared connection gDbConn.
 */
#include "EmplCombos.h"

#include "ClsCombo.h"
#include "Controls.h"
#include "Db.h"
#include "EmplSel.h"
#include "LstUtil.h"

void FillCbEmplSel(QObject* cb, bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl, long idCCosto,
                   long periodo, bool inclNoLibro, bool soloAfVol, bool sinPatronal, bool sinChkSueldos) {
  const QString sql = SqlEmplSel(soloActivos, soloRegActual, ocultaRolPriv, idEmpl, idCCosto, periodo, inclNoLibro,
                                 soloAfVol, sinPatronal, sinChkSueldos);
  // Only a ComboBox or a ListBox is cleared first; any other control gets the rows without a
  // clear.
  if (auto* c = qobject_cast<ComboBox*>(cb)) c->Clear();
  else if (auto* l = qobject_cast<ListBox*>(cb)) l->Clear();
  FillListRs(cb, gDbConn, sql, -1, true);
}

void FillClsCbEmplSel(ClsCombo& cb, bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl,
                      long idCCosto, long periodo, bool inclNoLibro, const QString& extraCols, bool limpiar) {
  const QString sql =
      SqlClsEmplSel(soloActivos, soloRegActual, ocultaRolPriv, idEmpl, idCCosto, periodo, inclNoLibro, extraCols);
  // With limpiar false, the new rows follow the ones already listed.
  if (limpiar) cb.Clear();
  cb.FillCombo(gDbConn, sql, QStringLiteral("-1"), true, 0);
}
