/*
 * Fills a list with an empty selected item followed by keyed Param values or by the distinct
 * countries of RH_AdicEmpl. sel -2 matches no row, so the empty item stays selected.
 */
#include "ParamLists.h"

#include "Db.h"
#include "LstUtil.h"

void FillListaParam(QObject* cb, long idEmpresa, const QString& tipo) {
  LstAddItem(cb, QString(), 0, true);
  // A tipo that starts with an apostrophe is used as already quoted; any other is encoded and then
  // quoted.
  FillListRs(cb, gDbConn,
             QStringLiteral("SELECT Valor, Codigo FROM Param WHERE idEmpresa=%1 And Tipo=").arg(idEmpresa) +
                 (tipo.startsWith('\'') ? tipo : QStringLiteral("'") + SqlEncStr(tipo, true) + QStringLiteral("'")) +
                 QStringLiteral(" ORDER BY Codigo"),
             -2, false);
}

void FillListaPaisRH(QObject* cb, long idEmpresa) {
  LstAddItem(cb, QString(), 0, true);
  FillListRs(cb, gDbConn,
             QStringLiteral("SELECT DISTINCT Pais, 1 FROM RH_AdicEmpl WHERE idEmpresa=%1 ORDER BY Pais").arg(idEmpresa),
             -2, false);
}
