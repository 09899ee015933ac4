// Social-security contributions and income tax of a payslip.
#include <algorithm>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "CalcEtapas.h"
#include "Chequeos.h"
#include "Db.h"
#include "DialogService.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "LoadBonos.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {

// The percentage text of a rate ("0.00%"), with the regional decimal sign.
QString FmtPorc2(double rate) { return FmtMontoPayroll(rate * 100, 2) + QStringLiteral("%"); }
}  // namespace

// Returns the share of the health plan paid this month, in [0,1]. It is 1 when idIsapre is 1 or
// less, or the plan has no UF, GES or additional amount. Otherwise it is FactorSinLic, except that
// licence days inside a type-15 reduction with a UF plan give (30 - days)/30; for example, 6 days
// gives 0.8.
double PropPlanSaludMes(const RegLiqEmpl& r) {
  if (r.idIsapre <= 1) return 1;
  if (r.IsapreUf <= 0 && r.ValGes <= 0 && r.AdicSalud <= 0) return 1;  // 7% of the base: nothing is prorated
  double p = r.FactorSinLic;
  // Licences inside a reduction of hours shorten the month's plan instead (CalcLey21227).
  if (r.TipoMov21227 == 15 && r.DiaDesde21227 != 0 && r.AnoMes >= 202004 && r.IsapreUf > 0 && r.FactorSinLic == 1 &&
      r.DiasLic21227 > 0)
    p = (30.0 - r.DiasLic21227) / 30.0;
  return std::clamp(p, 0.0, 1.0);
}

// Computes pension, health, CCAF, insurance, unemployment and APV in that order. Returns false
// when CalcCotizAFP fails, the UF plan is refused as too large, or LoadAPV or LoadCta2 fails.
// CotizTotal starts as AFP+Isapre and receives the remaining items at the end.
bool CalcCotizaciones(RegLiqEmpl& r, const OpcLiq& opc) {
  const bool simulacion = opc.Simulacion, sinSegCes = opc.SinSegCes;
  r.AFP = 0;
  if (!CalcCotizAFP(r)) return false;

  if (r.idIsapre > 0) {
    double plan = 0;
    // An IsapreUf of 100 or more is used as pesos. A smaller positive value is converted with
    // ValorUF through ChkValorMuyGrande, which can refuse it. Zero means 7% of ImponPrev.
    if (r.IsapreUf >= 100) {
      plan = RedondeaEntero(r.IsapreUf) * r.FactorSinLic;
    } else if (r.IsapreUf > 0) {
      int32_t res = 0;
      if (!ChkValorMuyGrande(QStringLiteral("cotización isapre"), r.IsapreUf * r.FactorSinLic, r.ValorUF, res, r.Nombre))
        return false;
      plan = res;
    } else {
      plan = RedondeaEntero(r.ImponPrev * 0.07);
    }
    r.Isapre = APesos(plan);
    r.SaludPlanMes = r.Isapre;
    r.PropPlanSalud = PropPlanSaludMes(r);
    // SaludPlanMes keeps the full monthly plan, while the GES and additional amounts actually
    // charged are prorated by FactorSinLic.
    if (r.GES > 0) {
      r.SaludPlanMes += r.GES;
      r.GES = APesos(RedondeaEntero(r.GES * r.FactorSinLic));
      r.Isapre += r.GES;
    }
    if (r.AdicSaludPs > 0) {
      r.SaludPlanMes += r.AdicSaludPs;
      r.AdicSaludPs = APesos(RedondeaEntero(r.AdicSaludPs * r.FactorSinLic));
      r.Isapre += r.AdicSaludPs;
    }
    r.Isapre7 = APesos(RedondeaEntero(r.ImponPrev * 0.07));
    // The worker pays the larger of the plan and 7%, and the excess is AdicIsapre. Example: a plan
    // of 120,000 against 70,000 gives AdicIsapre 50,000. A simulation charges only the 7%.
    if (r.Isapre7 < r.Isapre && r.Vigente) {
      r.AdicIsapre = r.Isapre - r.Isapre7;
      r.IsapreDif = APesos(RedondeaEntero(r.TopeImpAFPPs * 0.07)) - r.Isapre7;
      if (simulacion) {
        r.Isapre = r.Isapre7;
        r.AdicIsapre = 0;
      }
    } else {
      r.Isapre = r.Isapre7;
      r.AdicIsapre = 0;
    }
    if (r.idCCAFEmpl > 0 && r.idIsapre == 1) {
      const double esperado = PorcCCAFEsperado(r.AnoMes);
      auto& n = CacheTopesLiq().NAvisoCCAF;
      // The rate is compared after rounding to four decimals. The warning shows only while
      // NAvisoCCAF is even and below 10, and each showing makes the counter odd.
      if (std::fabs(RedondeaDec(gRegAnoMesEmpr.PorcCaja, 4) - esperado) > 1e-9 && n % 2 == 0 && n < 10) {
        ++n;
        MsgAviso(QStringLiteral("El porcentaje de la CCAF debería ser ") + FmtPorc2(esperado) + QStringLiteral(".") + kCrLf +
                     QStringLiteral("Puede cambiar este porcentaje en los Parámetros Mensuales y vuelva a calcular. También "
                                    "revise los porcentajes de los trabajadores con Regimen Antiguo."),
                 MsgStyle::Information);
      }
      r.CCAF = APesos(RedondeaEntero(gRegAnoMesEmpr.PorcCaja * r.ImponPrev));
    }
  }

  // A PrimaCovid below 100 is multiplied by ValorUF; a value of 100 or more is used as is.
  if (gRegAnoMesEmpr.idCiaCovid != 0 && gRegAnoMesEmpr.PrimaCovid > 0 && r.SegCovid)
    r.MontoCovid = APesos(gRegAnoMesEmpr.PrimaCovid * (gRegAnoMesEmpr.PrimaCovid < 100 ? r.ValorUF : 1.0));

  r.CotTPesado = APesos(RedondeaEntero(static_cast<double>(r.PTPesado) * r.ImponPrev / 2));
  r.CotizTotal = r.AFP + r.Isapre;
  // The tax deduction for health is held to 7% of the prorated pension cap.
  r.RebajaImpto = APesos(std::min(static_cast<double>(r.Isapre), r.TopeImpAFPPs * r.PropMesTrab * 0.07));

  if (r.ConSegCes) {
    r.ImponSegCesEmpl = APesos(std::min(static_cast<double>(r.ImponSinTope), r.TopeImpAFCPs * r.PropMesTrab));
    const double empr = r.TasaSegCesEmpr, empl = r.TasaSegCesEmpl;
    // Contract type 1 with OptSegCes 7 past the threshold: the worker rate is cleared and only the
    // employer rate is charged. After a change from a fixed term, the employer pays the worker
    // rate for the fixed days plus its own rate. Example: 900,000/30*10*0.006 = 1,800, plus
    // 900,000*0.024 = 21,600, gives 23,400.
    if (r.TipoPlazo == 1 && r.OptSegCes == 7 && r.AnoMes > 201309) {
      r.SegCesEmpl = APesos(RedondeaEntero(empr * r.ImpSegCes));
      r.TasaSegCesEmpl = 0;
      r.SegCes = 0;
    } else if (r.TipoPlazo == 1 && r.DiasPlazoFijo > 0) {
      r.Observ += QStringLiteral("Hubo cambio de contrato de Fijo a Indefinido desde el día ") +
                  QString::number(r.DiasPlazoFijo + 1) + QStringLiteral(".") + kCrLf;
      r.SegCesEmpl = APesos(RedondeaEntero(r.ImpSegCes / 30.0 * r.DiasPlazoFijo * empl + r.ImpSegCes * empr));
      if (!sinSegCes) {
        // The worker's base shrinks to the days after the change: 20 of 30 when DiasPlazoFijo is
        // 10.
        r.ImponSegCesEmpl = APesos(r.ImponSegCesEmpl / 30.0 * (30 - r.DiasPlazoFijo));
        r.SegCes = APesos(RedondeaEntero(empl * r.ImponSegCesEmpl));
      }
    } else if (r.TipoPlazo == 1) {
      r.SegCesEmpl = APesos(RedondeaEntero(empr * r.ImpSegCes));
      if (!sinSegCes) r.SegCes = APesos(RedondeaEntero(empl * r.ImponSegCesEmpl));
    } else {
      r.SegCesEmpl = APesos(RedondeaEntero(empr * r.ImpSegCes));
    }
  }

  // The base is capped at 90 UF of ImponSinTope, and the rate is rounded to five decimals.
  if (r.TasaIndemTE > 0) {
    r.IndemTE =
        APesos(RedondeaEntero(std::min(static_cast<double>(r.ImponSinTope), RedondeaEntero(r.ValorUF * 90)) *
                              RedondeaDec(r.TasaIndemTE, 5)));
    if (r.AnosServicio > 11)
      MsgAviso(QStringLiteral("Pasados los 11 años de contrato, ya no se debería seguir aportando a la Indemnización a Todo Evento."),
               MsgStyle::Information);
  }

  // Set before LoadAPV, which reads it.
  r.BaseAPV = static_cast<double>(r.TotTribut) + r.BonoImpNoTrib - r.BonoTribNoImp + r.ReliqFijo;
  if (!simulacion && r.Vigente) {
    if (!LoadAPV(r, true, EjecutaMesLiq(opc))) return false;
    // Converts the year's agreed deposit to UF and adds the UF already counted in DConvUF.
    const double uf = (r.ValorUF != 0 ? RedondeaDec(r.DepConv / r.ValorUF, 2) : 0) + r.DConvUF;
    if (uf > 900)
      MsgAviso(QStringLiteral("El total de Depósito Convenido acumulado del año es de ") + StrNumPunto(uf) +
                   QStringLiteral(" UF y supera el tope de 900 UF anuales.") + kCrLf +
                   QStringLiteral("Recuerde que debe reliquidar Tributariamente según ART 46 (Form. 22)."),
               MsgStyle::Information);
    if (!LoadCta2(r, true, EjecutaMesLiq(opc))) return false;
  }
  r.CotizTotal = APesos(r.APVCEmpl + (static_cast<double>(r.CotizTotal) + r.SegCes) + r.CotTPesado + r.APV);
  return true;
}

// Returns false when the APV exceeds the tax base, the worker type is unknown, or
// CalcImpuestoUnico returns a negative value. The block runs for types 0 and 2 in every month, and
// for any type past the threshold.
bool CalcImpuestoLiq(RegLiqEmpl& r, const OpcLiq& opc, const ValoresMesLiq* mes) {
  int32_t baseGeneral = 0;
  if (r.TipoTrab == 0 || r.TipoTrab == 2 || r.AnoMes > 201800) {
    r.BImponImpUnic = APesos(RedondeaEntero(static_cast<double>(r.TotTribut) - r.AFP - r.SegCes +
                                            r.ReliqBonoUtm - r.CotTPesado - r.RebBImptoEx));
    // Under a type-15 reduction, the reduction's own pension and unemployment contributions come
    // off. Health then comes off as the lesser of the prorated 7% cap and the reduction's health
    // plus Isapre.
    if (r.TipoMov21227 == 15) {
      r.BImponImpUnic -= r.CotAfp21227 + r.CotSCesTrab21227;
      r.BImponImpUnic = APesos(r.BImponImpUnic - std::min(static_cast<double>(APesos(r.TopeImpAFPPs * r.PropMesTrab * 0.07)),
                                                          static_cast<double>(r.CotSalud21227) + r.Isapre));
    } else {
      r.BImponImpUnic -= r.RebajaImpto;
    }
    if (r.BImponImpUnic < 0) r.BImponImpUnic = 0;

    // The APV allowance is capped in previous-month UF, with a cap that depends on Patronal. An
    // APV larger than the base stops the calculation.
    double ahorro = RedondeaEntero(r.APVCEmplB + r.APVTotalB);
    const double tope =
        r.Patronal ? RedondeaEntero(TopeAFP10UF(r.AnoMes) * r.ValorUFAnt) : RedondeaEntero(r.ValorUFAnt * 50);
    ahorro = std::min(ahorro, tope);
    if (r.BImponImpUnic < ahorro) {
      MsgAviso(QStringLiteral("El monto del APV supera la Base del Impuesto Unico.") + kCrLf +
                   QStringLiteral("Corrija y vuelva a procesar."),
               MsgStyle::Exclamation);
      return false;
    }
    r.BImponImpUnic = std::max(0, APesos(r.BImponImpUnic - ahorro));

    // A worker without a zone takes the company's zone for the month, so the factor branch runs
    // only when neither has one.
    if (r.idZona == 0 && gRegAnoMesEmpr.idZona > 0) r.idZona = gRegAnoMesEmpr.idZona;
    if (r.SinImpto) {
      r.Impto = 0;
      r.BImponImpUnic = 0;
    } else if (r.TipoTrab == 0 || r.TipoTrab == 2) {
      // The rebate takes the factor's share out of a grossed-up base: f*B/(f+1), held to the cap.
      // Example: f 0.4 on 1,400,000 gives a rebate of 400,000 and leaves 1,000,000. A missing
      // ParamZonas row only warns, and no rebate is applied.
      if (r.idZona == 0 && APesos(gRegAnoMesEmpr.FactorZona) != 0) {
        const double f = gRegAnoMesEmpr.FactorZona;
        r.RebZona = std::min(RedondeaEntero(f * (r.BImponImpUnic / (f + 1))), gRegAnoMesEmpr.TopeZona);
        r.BImponImpUnic = APesos(r.BImponImpUnic - r.RebZona);
      } else if (r.idZona >= 1) {
        RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Porc, Tope FROM ParamZonas WHERE idZona=? AND AnoMes=?"),
                                {static_cast<int>(r.idZona), r.AnoMes});
        if (!rs || rs->Eof()) {
          if (rs) CloseRs(rs);
          MsgAviso(QStringLiteral("Advertencia") + kCrLf +
                       QStringLiteral("No se encontraron los parámetros de rebaja por zona para ") + FmtAnoMes(r.AnoMes, 1),
                   MsgStyle::Exclamation);
        } else {
          const double porc = FldVal(rs, QStringLiteral("Porc")).toDouble();
          const double tope = FldVal(rs, QStringLiteral("Tope")).toDouble();
          CloseRs(rs);
          r.RebZona = std::min(RedondeaEntero(porc * (r.BImponImpUnic / (porc + 1))), tope);
          r.BImponImpUnic = APesos(r.BImponImpUnic - r.RebZona);
        }
      }
      const int32_t impto = CalcImpuestoUnico(r.BImponImpUnic, r.AnoMes, mes, opc.Escribe());
      if (impto < 0) return false;
      r.Impto = impto;
    } else if (r.TipoTrab == 1) {
      // For type 1, the general base is saved for the 3% retention. Their own base is TotTribut
      // less 10 UTM, taxed at 3.5%.
      baseGeneral = r.BImponImpUnic;
      r.BImponImpUnic = std::max(0, APesos(RedondeaEntero(r.TotTribut - r.ValorUTM * 10)));
      r.Impto = APesos(r.BImponImpUnic * 0.035);
    } else {
      MsgAviso(QStringLiteral("Error, no es trabajador Agrícola ni Normal (") + QString::number(r.TipoTrab) + QStringLiteral(")."),
               MsgStyle::Exclamation);
      return false;
    }
  }
  // The retention is 3% of the saved general base for type 1, and of the final tax base otherwise.
  if (r.AplicaRetenc3P)
    r.Retenc3P = APesos(RedondeaEntero(0.03 * (r.TipoTrab == 1 ? baseGeneral : r.BImponImpUnic)));
  return true;
}
