#include "Topes.h"

#include "Log.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "TablasLegales.h"
#include "ValoresMes.h"

namespace {

int gGenAFP = -1, gGenAFC = -1, gGenSalud = -1;

// Fills the table from the legal tables in force when it is not filled or
// those were read anew since.
void Llena(std::vector<RegTopeImp>& topes, bool& listos, int& gen, TablaLegal t) {
  const std::vector<FilaTablaLegal>& filas = TablaLegalFilas(t);
  if (listos && gen == TablasLegalesGen()) return;
  topes.clear();
  for (const FilaTablaLegal& f : filas) topes.push_back({f.desde, f.hasta, f.v[0]});
  listos = true;
  gen = TablasLegalesGen();
}

double Busca(const std::vector<RegTopeImp>& topes, int32_t anoMes, const char* rutina) {
  for (auto it = topes.rbegin(); it != topes.rend(); ++it)
    if (it->AnoMesDesde > 1000 && it->AnoMesDesde <= anoMes) return it->TopeUF;
  WriteLogMes(QLatin1String(rutina) + QStringLiteral(": falta tope para ") + QString::number(anoMes));
  return 0;
}

}  // namespace

CacheTopesLiqRec& CacheTopesLiq() {
  static CacheTopesLiqRec c;
  return c;
}

double TopeImpAFP(int32_t anoMes, int16_t regimen) {
  if (regimen == 1) return 60;
  CacheTopesLiqRec& c = CacheTopesLiq();
  Llena(c.TopesAFP, c.TopesAFPListos, gGenAFP, TablaLegal::TopeAFP);
  return Busca(c.TopesAFP, anoMes, "TopeImpAFP");
}

double TopeImpAFC(int32_t anoMes) {
  CacheTopesLiqRec& c = CacheTopesLiq();
  Llena(c.TopesAFC, c.TopesAFCListos, gGenAFC, TablaLegal::TopeAFC);
  return Busca(c.TopesAFC, anoMes, "TopeImpAFC");
}

int32_t TopeSalud7Pesos(int32_t anoMes) {
  CacheTopesLiqRec& c = CacheTopesLiq();
  TablaLegalFilas(TablaLegal::TopeAFP);  // reads the tables anew after a change of connection
  if (anoMes == c.AnoMesTopeSalud && anoMes != 0 && gGenSalud == TablasLegalesGen()) return c.TopeSaludPs;
  const double uf = ValorUFMes(anoMes, 0);
  if (uf <= 0) return 0;  // a month without UF has no cap; it is not kept
  const int32_t tope = APesos(TopeImpAFP(anoMes, 0) * uf * 0.07);
  c.TopeSaludPs = tope;
  c.AnoMesTopeSalud = anoMes;
  gGenSalud = TablasLegalesGen();
  return tope;
}

double TopeAFP10UF(int32_t anoMes) { return RedondeaDec(TopeImpAFP(anoMes, 0) * 0.1, 2); }

void TopesLiqReset() {
  CacheTopesLiqRec& c = CacheTopesLiq();
  c.TopesAFPListos = false;
  c.TopesAFCListos = false;
  c.AnoMesTopeSalud = 0;
  c.TopeSaludPs = 0;
}
