/*
 * Recomputes one reliquidation for display: each month of its period that has a stored DetReliq
 * row is calculated without and with its share, the two results are copied side by side, and their
 * differences are summed into the totals. TieneFilaMes decides which months enter, Valores copies
 * one side of a result, and RecalculaReliq drives the loop and ends with the balance left after
 * the worker's deductions.
 */
#include "ReliqDetalle.h"

#include "AppState.h"
#include "Db.h"
#include "EmplSel.h"
#include "Fechas.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "RegLiqEmpl.h"

namespace {
bool TieneFilaMes(int32_t idReliq, int32_t idEmpl, int32_t anoMes) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idDetRel FROM DetReliq WHERE idEmpresa=? And idReliq=? And idEmpl=? And "
                                         "AnoMes=?"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), idReliq, idEmpl, anoMes});
  // A failed query counts as no stored row, so that month is skipped.
  if (!rs) return false;
  const bool hay = !rs->Eof();
  CloseRs(rs);
  return hay;
}

// The figures of one computation: lado 0 without the share, 1 with it.
void Valores(const RegLiqEmpl& r, int lado, MesReliqDet& m) {
  m.conc[CRQ_AFP][lado] = r.AFP;
  m.conc[CRQ_SALUD][lado] = r.Isapre;
  m.conc[CRQ_SEGCES][lado] = r.SegCes;
  m.conc[CRQ_RET3P][lado] = r.Retenc3P;
  m.conc[CRQ_SEGACC][lado] = r.SegAcc;
  m.conc[CRQ_SIS][lado] = r.CotSISEmpr;
  m.conc[CRQ_SEGCESEMPR][lado] = r.SegCesEmpl;
  m.baseImp[lado] = r.BImponImpUnic;
  m.impto[lado] = r.Impto;
}
}  // namespace

DetalleReliq RecalculaReliq(int32_t idReliq, int32_t idEmpl, int32_t anoMesPago, int32_t desde, int32_t hasta,
                            int32_t monto, int tipo, const CalcMesLiq& calc) {
  DetalleReliq d;
  d.utmPago = UtmPagoReliq(anoMesPago);
  // Without a payment-month UTM the result stays hecho = false, with no months and zero totals.
  if (d.utmPago <= 0) return d;
  d.hecho = true;
  d.cuotas = CuotasDeReliq(monto, d.utmPago, desde, hasta);
  const int n = d.cuotas.n;
  d.cuotaPesos = n > 0 ? APesos(static_cast<double>(monto) / n) : 0;
  const bool retenc = Retenc3PReliq(idEmpl, anoMesPago);
  for (int i = 0; i < n; ++i) {
    const int32_t mes = static_cast<int32_t>(AnoMesAddMeses(desde, i));
    // A skipped month still counts in n, so the shares are not spread again over the months that
    // remain.
    if (!TieneFilaMes(idReliq, idEmpl, mes)) continue;
    RegLiqEmpl base, rel;
    if (CalcMesReliq(idReliq, idEmpl, mes, tipo, d.cuotas, retenc, base, rel,
                     calc ? calc : CalcMesLiq(CalcMesReliqSinGrabar)) == 0)
      break;
    MesReliqDet m;
    m.anoMes = mes;
    Valores(base, 0, m);
    Valores(rel, 1, m);
    m.difImpto = m.impto[1] - m.impto[0];
    m.valorUtm = rel.ValorUTM;
    m.difUtm = DifImptoUtmReliq(base, rel);
    // Example: utmPago 65000 and difUtm 0.53 give 34450 pesos.
    m.difClp = static_cast<int64_t>(RedondeaDec(d.utmPago * m.difUtm, 0));
    d.rut = base.RUT;
    d.totImpto[0] += m.impto[0];
    d.totImpto[1] += m.impto[1];
    d.totImpto[2] += m.difImpto;
    d.totUtm += m.difUtm;
    d.totClp += m.difClp;
    for (int k = 0; k < kConceptosReliq; ++k) {
      d.totConc[k][0] += m.conc[k][0];
      d.totConc[k][1] += m.conc[k][1];
      d.totConc[k][2] += m.conc[k][1] - m.conc[k][0];
    }
    d.meses.push_back(m);
  }
  // The RUT is still zero only when no month was computed; it then comes from the employee record.
  if (d.rut == 0) d.rut = static_cast<double>(EmplRutPorId(idEmpl));
  // Only worker-borne differences are taken off; SIS, the accident insurer and the employer's
  // unemployment insurance are not. Example: monto 300000, totClp 20000, AFP 30000, health 21000,
  // unemployment 1800 and withholding 0 leave 227200.
  d.saldo = monto - d.totClp - d.totConc[CRQ_AFP][2] - d.totConc[CRQ_SALUD][2] - d.totConc[CRQ_SEGCES][2] -
            d.totConc[CRQ_RET3P][2];
  return d;
}
