#include "LiqGuardada.h"

#include "AppState.h"
#include "Db.h"

int32_t LiquidoGuardado(const RegLiqEmpl& r) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Liquido FROM Resumen WHERE idEmpresa=? And idEmpl=? And AnoMes=?"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), r.idEmpl, r.AnoMes});
  int32_t liq = -10;
  if (rs && !rs->Eof()) liq = static_cast<int32_t>(FldVal(rs, "Liquido").toDouble());
  if (rs) CloseRs(rs);
  return liq;
}
