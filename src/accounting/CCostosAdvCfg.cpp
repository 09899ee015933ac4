/*
 * Fills the one global record of cost-centre tree settings for the open company. LoadCCostosAdvCfg
 * reads two Empresas columns and falls back to defaults. It then lays out the levels and builds
 * the mask, which has to come after NivMax is set.
 */
#include "CCostosAdvCfg.h"

#include "AppState.h"
#include "Db.h"

#include <algorithm>

CCostosAdvCfgRec gCCostosAdvCfg;

void SetNivelesCCostoAdv() {
  CCostosAdvCfgRec& c = gCCostosAdvCfg;
  c.PosNiv[1] = 1;
  c.LenNiv[1] = 2;
  for (int i = 2; i <= 5; ++i) {
    // Levels start at 1, 3, 5, 7 and 9, and all five are laid out whatever NivMax is.
    c.PosNiv[i] = static_cast<int16_t>(c.PosNiv[i - 1] + c.LenNiv[i - 1]);
    c.LenNiv[i] = 2;
  }
}

namespace {
long EmpresaCol(const QString& col) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT %1 FROM Empresas WHERE IdEmpresa = ?").arg(col),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa))}, true, QStringLiteral("LoadCCostosAdvCfg"));
  long v = 0;
  if (rs && !rs->Eof()) v = static_cast<long>(FldVal(rs, 0).toLongLong());
  CloseRs(rs);
  return v;
}
}  // namespace

void MkMaskCCostoAdv() {
  QString m;
  for (int i = 0; i < gCCostosAdvCfg.NivMax; ++i) m += QStringLiteral("00-");
  m.chop(1);
  // One level leaves "00" after the chop, so a second group makes "00-00".
  if (gCCostosAdvCfg.NivMax == 1) m += QStringLiteral("-00");
  gCCostosAdvCfg.Mascara = m;
}

void LoadCCostosAdvCfg() {
  CCostosAdvCfgRec& c = gCCostosAdvCfg;
  const long niv = EmpresaCol(QStringLiteral("NivMaxCCostosAdv"));
  c.NivMax = (niv >= 1 && niv <= 5) ? static_cast<int16_t>(niv) : 5;
  SetNivelesCCostoAdv();
  MkMaskCCostoAdv();
  const long n = EmpresaCol(QStringLiteral("VerNCCostosPorEmpl"));
  c.VerNCCostosPorEmpl = n < 2 ? 10 : static_cast<int16_t>(std::min<long>(n, 32767));
}
