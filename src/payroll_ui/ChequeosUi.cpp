/*
 * Guards the copy of the month before: a user who lacks the private-roll privilege may copy only
 * while the open company has no active private-roll employee, since the notice says their rows
 * would not be copied.
 */
#include "ChequeosUi.h"

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "Msg.h"
#include "Privilegios.h"

bool ChkCopiaMesPriv() {
  if (ChkPrivUsuario(PrivRolPrivado)) return true;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Count(*) as N FROM Empleados WHERE idEmpresa=? And RolPrivado > 0 And "
                                         "Activo=1"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa)}, true, QStringLiteral("ChkCopiaMesPriv"));
  double n = 0;
  if (rs && !rs->Eof()) n = FldVal(rs, 0).toDouble();
  if (rs) CloseRs(rs);
  // A failed query leaves n at zero, so the copy is allowed.
  if (n <= 0) return true;
  MsgAviso(QStringLiteral("La Copia del Mes Anterior acción sólo debe realizarla un usuario con acceso al Rol Privado, "
                          "de lo contrario no se copiarán todos los registros."),
           MsgStyle::Information);
  return false;
}
