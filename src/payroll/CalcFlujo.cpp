// The calculation's stages from the hours to the net pay, run by
// CalcLiquidacion after the bonuses and the weekly rest pay.
#include "AnoMesEmpr.h"
#include "AppState.h"
#include "AsigFam.h"
#include "CalcEtapas.h"
#include "Db.h"
#include "DialogService.h"
#include "Ley21227.h"
#include "Liquidacion.h"
#include "Loaders.h"
#include "Msg.h"
#include "Reliquidacion.h"

std::function<void()> gLiqProgreso;

namespace {
bool gCalcLiqEnCurso = false;

// Step of the ordinary run: recomputes every reliquidation paid in the month,
// notes how many touch the calculation and loads their sums. A calculation
// that stores nothing computes them in memory (the stored figures of one
// already computed) and takes their sums from there.
bool ReliqDelMes(RegLiqEmpl& r, const OpcLiq& opc) {
  if (gLiqProgreso) gLiqProgreso();
  const QVariant emp = QVariant::fromValue<qlonglong>(gIdEmpresa);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idReliq, AnoMesInicio, AnoMesTermino FROM Reliquidacion WHERE idEmpresa=? And "
                                         "idEmpl=? AND AnoMes=? ORDER BY AnoMesInicio, idReliq"),
                          {emp, r.idEmpl, r.AnoMes});
  if (!rs) return false;
  struct Rel {
    int32_t id;
  };
  std::vector<Rel> rels;
  int32_t menor = 300000, mayor = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    rels.push_back({FldVal(rs, QStringLiteral("idReliq")).toInt()});
    menor = std::min(menor, FldVal(rs, QStringLiteral("AnoMesInicio")).toInt());
    mayor = std::max(mayor, FldVal(rs, QStringLiteral("AnoMesTermino")).toInt());
  }
  CloseRs(rs);
  // Its warnings name the employee: in a run of many they are the only clue.
  SumaReliq enMemoria;
  for (const Rel& x : rels) {
    SumaReliq una;
    if (!CalcReliquidacion(x.id, r.idEmpl, false, r.Nombre.trimmed(), opc.Escribe() ? nullptr : &una)) return false;
    enMemoria += una;
  }
  if (!rels.empty()) {
    rs = OpenRsParams(gDbConn,
                      QStringLiteral("SELECT Count(*) as N FROM Reliquidacion WHERE idEmpresa=? And idEmpl=? And ((? BETWEEN "
                                     "AnoMesInicio And AnoMesTermino) OR (? BETWEEN AnoMesInicio And AnoMesTermino))"),
                      {emp, r.idEmpl, menor, mayor});
    if (rs) {
      const int n = rs->Eof() ? 0 : FldVal(rs, QStringLiteral("N")).toInt();
      CloseRs(rs);
      if (n > 0)
        r.Observ += QStringLiteral("Hay ") + QString::number(n) + QStringLiteral(" reliquidaciones que afectan este cálculo.\r\n");
    }
    if (opc.Escribe())
      LoadReliqMes(r);
    else
      AsignaSumaReliq(r, enMemoria);
    if (!LoadAnoMesEmpr(r.AnoMes, gRegAnoMesEmpr)) return false;
  }
  return true;
}
}  // namespace

GuardaCalcLiq::GuardaCalcLiq(int32_t idReliq) {
  if (idReliq != 0) return;
  if (gCalcLiqEnCurso) {
    ok_ = false;
    MsgAviso(QStringLiteral("Hay un cálculo de liquidación en curso, espere que termine."), MsgStyle::Exclamation);
    return;
  }
  gCalcLiqEnCurso = tomado_ = true;
}

GuardaCalcLiq::~GuardaCalcLiq() {
  if (tomado_) gCalcLiqEnCurso = false;
}

Etapa LiqHorasHastaLiquido(RegLiqEmpl& r, CtxLiq& c) {
  const int32_t idReliq = c.opc.idReliq;
  const bool sim = c.opc.Simulacion;
  CodGratifDigitada(r);
  const double valorHora = CalcValoresDias(r);
  LoadHorasDomingo(r, valorHora);
  CalcHorasExtra(r, valorHora);
  if (idReliq != 0) {
    if (!SumaReliqAnteriores(r, idReliq)) return Etapa::Para;
  } else if (!ReliqDelMes(r, c.opc)) {
    c.ok = false;
    return Etapa::Para;
  }
  CalcNoTributable(r);
  CalcGratificacion(r, idReliq, gNAvisoIMM);
  CalcBasesImponibles(r, idReliq, sim);
  AvisoTramoAsigFam(r, gRegAnoMesEmpr, idReliq, sim);
  if (!CalcCotizaciones(r, c.opc)) return Etapa::Para;
  // The estimate's question says it will be stored: asked only where it is.
  if (!CalcLey21227(r, gRegAnoMesEmpr, idReliq == 0 && c.opc.Escribe(), EjecutaMesLiq(c.opc))) return Etapa::Para;
  if (!CalcImpuestoLiq(r, c.opc, c.mes)) return Etapa::Para;
  if (!CalcDescuentosLiquido(r, c.opc)) return Etapa::Para;
  return Etapa::Sigue;
}
