// Gratification, taxable total and the contributable bases of a payslip,
// with the bases of the licence days.
#include <algorithm>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "CalcEtapas.h"
#include "Db.h"
#include "DiasTrab.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {
}  // namespace

// Suffix added to warnings when idReliq is non-zero, so a reliquidation run can be told apart from
// the month's own calculation. It is empty otherwise.
QString MarcaReliq(int32_t idReliq) { return idReliq != 0 ? QStringLiteral("(reliquidación)") + kCrLf : QString(); }

// ---------------------------------------------------------------- gratification

void CodGratifDigitada(RegLiqEmpl& r) {
  // A negative typed gratification is a marker, not an amount. -1 asks for the computed
  // gratification (GratifLegal 1) when TipoPlazo is not 0, the company always grants it, FTermino
  // is not after FIngreso, or the dates span at least 30 days. Example: FIngreso day 1 to FTermino
  // day 25 is 25 days, so with TipoPlazo 0 and no option none is granted. Any other negative value
  // grants none, and Gratif is reset to 0 in both cases.
  if (r.Gratif < 0) {
    const bool legal = r.Gratif == -1 && (r.TipoPlazo != 0 || gEmprOpciones.SiempreGratif || r.FTermino <= r.FIngreso ||
                                           r.FTermino - r.FIngreso + 1 >= 30);
    r.GratifLegal = legal ? 1 : 0;
    r.Gratif = 0;
  } else {
    r.GratifLegal = 0;
  }
}

void CalcGratificacion(RegLiqEmpl& r, int32_t idReliq, int16_t& nAvisoIMM) {
  if (r.GratifLegal == 1) {
    // nAvisoIMM is a countdown the caller keeps across calls, so a zero IMM warns only that many
    // times. The calculation still goes on with whatever TopeGratif holds.
    if (r.IMMGral <= 0 && nAvisoIMM > 0) {
      MsgAviso(QStringLiteral("Atención") + kCrLf +
                   QStringLiteral("El monto del Ingreso Mínimo Mensual (IMM) es cero, no se puede calcular la Gratificación.") +
                   kCrLf + QStringLiteral("Debe actualizarlo en el menú Mantención >> Valores mensuales.") + MarcaReliq(idReliq),
               MsgStyle::Exclamation);
      --nAvisoIMM;
    }
    double factorLic = 1;
    // The cap shrinks to the licence-free share of days when there are licence days beyond
    // DiasLicenc and GratFijaLic is off. Example: 20 of 30 days gives 0.667, and a negative share
    // is floored at 0.
    if (r.DiasLic - r.DiasLicenc > 0 && !gEmprOpciones.GratFijaLic)
      factorLic = r.DiasMes > 0 ? std::max(0.0, r.DiasSinLic / r.DiasMes) : 0;
    r.BaseGratif = APesos(r.SueldoBase - r.ValNoTrab + r.HorasExt + r.HorasExt100 + r.OtrasHrsExt + r.Comision +
                          r.ValSemCorr - r.DescAtraso + r.OtroHaberGratif) +
                   r.BonoDomingo + r.BonoDomingoEx;
    // Past the month threshold BonoGratif joins the base. Before it, the bonus enters only the
    // quarter computed below.
    if (r.AnoMes > 201107) r.BaseGratif += r.BonoGratif;
    double factorHoras = 1;
    // The hours factor applies only when the week is 30 hours or less and GratNoJornParc is off.
    // Example: 15 hours against a legal week of 45 gives 0.333 of the cap.
    if (!(r.HorasSem > 30 || gEmprOpciones.GratNoJornParc)) {
      // The cap of a part-time week is that of the full legal week of the month.
      factorHoras = r.HorasSem / HorasSemLegal(r.AnoMes);
      r.Observ += QStringLiteral("Jornada parcial de 30 horas o menos (") + QString::number(r.HorasSem) +
                  QStringLiteral(").") + kCrLf;
    }
    // Pays a quarter of the base when that fits under the reduced cap, still held to the unreduced
    // TopeGratif; otherwise it pays the reduced cap. Example: a base of 1,000,000 gives 250,000,
    // and against a reduced cap of 200,000 the else branch pays 200,000.
    const double tope = RedondeaEntero(factorLic * r.TopeGratif * factorHoras);
    if (tope >= RedondeaEntero(r.BaseGratif * 0.25)) {
      double g = RedondeaEntero(r.BaseGratif * 0.25);
      if (r.AnoMes <= 201107) g = RedondeaEntero((static_cast<double>(r.BonoGratif) + r.BaseGratif) * 0.25);
      if (RedondeaEntero(r.TopeGratif) < g) g = RedondeaEntero(r.TopeGratif);
      r.Gratif = APesos(g);
    } else {
      r.Gratif = APesos(tope);
    }
  } else if (gEmprOpciones.GratFija == 0) {
    if (gEmprOpciones.DNoTrbGrt != 0)
      r.Gratif = r.DiasMes > 0 ? APesos(RedondeaEntero(r.DiasPagados * static_cast<double>(r.Gratif) / r.DiasMes)) : 0;
    else
      r.Gratif = APesos(RedondeaEntero(
          (r.FactorSinLic - (r.DiasMes > 0 ? static_cast<double>(r.DiasFueraContrato) / r.DiasMes : 0)) *
          r.Gratif));
  }
  // The proration above can come out negative, so the result is floored at zero.
  if (r.Gratif < 0) r.Gratif = 0;
}

// ------------------------------------------------------------ licence bases

void BaseImponLicencia(RegLiqEmpl& r, int32_t idReliq, uint8_t& diasMesRef, bool mostrar) {
  // The licence base comes from the latest earlier month since hire with no licence, no unworked
  // days and no QMov21227 row. It supplies the larger of that month's unemployment and pension
  // bases. diasMesRef returns that month's days, which CalcBasesImponibles divides by. Only fields
  // still below 1 are filled, so values already set are kept.
  diasMesRef = 0;
  int32_t d = r.AnoMes;
  double g = 0;
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev, s.DiasMensuales FROM (Resumen r INNER JOIN Sueldos s "
                     "ON r.idEmpl = s.idEmpl And r.AnoMes = s.AnoMes And r.idEmpresa = s.idEmpresa) LEFT JOIN QMov21227 q "
                     "ON r.idEmpl = q.idEmpl And r.AnoMes = q.AnoMes And r.idEmpresa = q.idEmpresa WHERE r.idEmpresa=? "
                     "AND r.idEmpl=? And r.AnoMes<? AND r.DiasLic=0 And r.DiasNoTrab=0 And r.AnoMes >= ? "
                     "And q.TipoMov IS NULL ORDER BY r.AnoMes DESC"),
      {QVariant::fromValue<qlonglong>(gIdEmpresa), r.idEmpl, r.AnoMes, AnoMesDeFecha(r.FIngreso)});
  const QString nombre = FmtNombrePropio(r.Nombre);
  if (rs && !rs->Eof()) {
    d = FldVal(rs, QStringLiteral("AnoMes")).toInt();
    const double b = std::max(FldVal(rs, QStringLiteral("ImponSegCesEmpl")).toDouble(),
                              FldVal(rs, QStringLiteral("ImponPrev")).toDouble());
    const double dm = FldVal(rs, QStringLiteral("DiasMensuales")).toDouble();
    diasMesRef = static_cast<uint8_t>(std::clamp(dm, 0.0, 255.0));
    // The day count is clamped into uint8_t before the cast. A stored 0 becomes 30, so later
    // divisions by diasMesRef are never by zero.
    if (diasMesRef == 0) diasMesRef = 30;
    CloseRs(rs);
    // The Sanna and SIS bases are capped at TopeImpAFPPs; the unemployment base is not capped
    // here.
    if (r.ImponSanna < 1) r.ImponSanna = APesos(std::min(b, static_cast<double>(r.TopeImpAFPPs)));
    if (r.ConSegCes && r.ImponSegCesCalc < 1) r.ImponSegCesCalc = APesos(b);
    if (r.CotizaSIS && r.ImponSIS < 1) r.ImponSIS = APesos(std::min(b, static_cast<double>(r.TopeImpAFPPs)));
    // The notice and the Observ line are produced only outside reliquidations and when SinAvisos
    // is off. Only the popup depends on mostrar.
    if (!r.SinAvisos && idReliq == 0 && (r.ConSegCes || r.CotizaSIS)) {
      QString t = QStringLiteral("Como ") + nombre + QStringLiteral(" tiene licencia,") + kCrLf + QStringLiteral("para");
      bool conSC = false;
      if (r.ConSegCes && !r.ConImpSegCes) {
        t += QStringLiteral(" el Seguro de Cesantía");
        conSC = true;
      }
      if (r.CotizaSIS && !r.ConImpSIS) t += (conSC ? QStringLiteral(",") : QString()) + QStringLiteral(" SIS y Ley Sanna");
      t += QStringLiteral(" se usa el imponible de ") + FmtAnoMes(d, 0) + QStringLiteral(" ($") + FmtMontoPayroll(b, 0) +
           QStringLiteral(").");
      r.Observ += QStringLiteral("Imponible de ") + FmtAnoMes(d, 0) + QStringLiteral(" = $") + FmtMontoPayroll(b, 0) + kCrLf;
      if (mostrar) MsgAviso(t, MsgStyle::Information);
    }
  } else {
    if (rs) CloseRs(rs);
    // With no reference month, the current month's days are used and the base falls back to
    // SueldoBase. Past the threshold it also adds an estimate g: for a computed gratification, the
    // lesser of a quarter of SueldoBase and IMMGral*4.75/12; otherwise the typed Gratif.
    diasMesRef = static_cast<uint8_t>(std::clamp<int>(r.DiasMes, 0, 255));
    if (r.AnoMes >= 201812)
      g = r.GratifLegal == 1 ? RedondeaEntero(std::min(r.SueldoBase * 0.25, r.IMMGral * 4.75 / 12)) : r.Gratif;
    QString t = QStringLiteral("Como ") + nombre +
                QStringLiteral(" tiene licencia y en el sistema no hay un mes anterior sin licencia que esté completo, para");
    if (r.ConSegCes) t += QStringLiteral(" el Seguro de Cesantía");
    if (r.CotizaSIS) t += (r.ConSegCes ? QStringLiteral(",") : QStringLiteral(" el")) + QStringLiteral(" SIS y Ley Sanna");
    if (r.ImpSISSueldo > 0 && r.ImpSegCesSueldo > 0)
      t += QStringLiteral(" se usa el imponible ingresado en la ficha de sueldos ($") +
           FmtMontoPayroll(std::max(r.ImpSISSueldo, r.ImpSegCesSueldo), 0) + QStringLiteral(").");
    else if (r.AnoMes < 201812)
      t += QStringLiteral(" se usa el Sueldo Base ($") + FmtMontoPayroll(r.SueldoBase, 0) + QStringLiteral(").");
    else
      t += QStringLiteral(" se usa el Sueldo Base + Gratificación ($") + FmtMontoPayroll(g + r.SueldoBase, 0) +
           QStringLiteral(").");
    if (mostrar) MsgAviso(t, MsgStyle::Information);
  }
  // f fills whatever is still below 1 after either branch. When a reference month was found, g
  // stays 0, so f is SueldoBase.
  const int32_t f = APesos(g + r.SueldoBase);
  if (r.ConSegCes && r.ImponSegCesCalc < 1) r.ImponSegCesCalc = f;
  if (!r.CotizaSIS) {
    r.ImponSIS = 0;
  } else if (r.ImponSIS < 1) {
    // Filling SIS from f also switches diasMesRef to this month's days, so the daily rate is f
    // over the current month.
    diasMesRef = static_cast<uint8_t>(std::clamp<int>(r.DiasMes, 0, 255));
    r.ImponSIS = f;
  }
  // Sanna is capped at the pension cap in UF for month d (the current month when no reference was
  // found), converted with ValorUF.
  if (r.ImponSanna <= 0) r.ImponSanna = APesos(std::min(static_cast<double>(f), TopeImpAFP(d, 0) * r.ValorUF));
}

// ------------------------------------------------------------------- bases

void CalcBasesImponibles(RegLiqEmpl& r, int32_t idReliq, bool simulacion) {
  // Summed in 64 bits: a total beyond the 32-bit fields is held at their
  // end (never wrapped to a negative), and the month's totals check refuses it.
  r.TotTribut = APesos(
      double(APesos(r.SueldoBase - r.DescAtraso + r.Gratif - r.ValNoTrab + r.HorasExt + r.HorasExt100 + r.OtrasHrsExt)) +
      r.Bono + r.BonoTribNoImp + r.Comision + r.ValSemCorr + r.OtroHaberGratif - r.BonoAjusteSueldoMin +
      r.BonoDomingo + r.BonoDomingoEx);
  // ImponSinTope swaps BonoTribNoImp for BonoImpNoTrib and adds ReliqFijo. ImponPrev then caps it
  // at TopeImpPs2 scaled by PropMesTrab.
  r.ImponSinTope = APesos(static_cast<double>(r.TotTribut) + r.BonoImpNoTrib - r.BonoTribNoImp + r.ReliqFijo);
  r.ImponPrev = APesos(std::min(static_cast<double>(r.ImponSinTope), RedondeaEntero(r.TopeImpPs2 * r.PropMesTrab)));
  if (r.DiasLic > 0) {
    // Read before BaseImponLicencia fills ImponSIS, so the later SIS override touches only a base
    // that was not already set.
    const bool sinSISDigitado = r.ImponSIS < 1;
    uint8_t diasMesRef = 0;
    // Popups are shown only in a normal run that is not a simulation.
    BaseImponLicencia(r, idReliq, diasMesRef, idReliq < 1 && !simulacion);
    double diasLic = r.DiasLic;
    // Licence days are capped at the payslip's days, and a licence covering the company's whole
    // month counts as the full month.
    if (r.DiasLic > r.DiasMes || r.DiasLic >= gRegAnoMesEmpr.DiasMes) diasLic = r.DiasMes;
    if (r.ConSegCes) r.ImponSegCes = r.ImponSegCesCalc;
    // For later months, the licence part is the daily reference base times the licence days, plus
    // the month's worked base capped pro rata. Example: 600,000 over 30 days with 10 licence days
    // gives 200,000, plus min(ImponSinTope, TopeImpAFCPs*PropMesTrab). Unemployment is then held
    // to TopeImpAFCPs.
    if (r.AnoMes > 201203 && diasMesRef != 0) {
      if (r.ConSegCes) {
        const double v = std::min(static_cast<double>(r.ImponSegCesCalc) / diasMesRef * diasLic +
                                      std::min(static_cast<double>(r.ImponSinTope), r.TopeImpAFCPs * r.PropMesTrab),
                                  static_cast<double>(r.TopeImpAFCPs));
        r.ImpSegCes = r.ImponSegCes = APesos(v);
      }
      if (r.CotizaSIS)
        r.ImponSIS = APesos(static_cast<double>(r.ImponSIS) / diasMesRef * diasLic +
                            std::min(static_cast<double>(r.ImponSinTope), r.TopeImpAFPPs * r.PropMesTrab));
    }
    // ReliqFijo is added before the final cap, so the unemployment base never exceeds
    // TopeImpAFCPs.
    if (r.ConSegCes) r.ImpSegCes = APesos(r.ImpSegCes + r.ReliqFijo);
    r.ImpSegCes = std::min(r.ImpSegCes, r.TopeImpAFCPs);
    // If the worked base without ReliqFijo exceeds the SIS base, the larger one is used and a
    // warning is shown. This happens only when ImponSIS had not been set before the licence step.
    if (r.CotizaSIS && r.ImponPrev - r.ReliqFijo > r.ImponSIS && r.AnoMes > 201107 && sinSISDigitado) {
      r.ImponSIS = APesos(r.ImponPrev - r.ReliqFijo);
      if (!simulacion)
        MsgAviso(QStringLiteral("Revise el cálculo del SIS porque la base de un mes anterior sin licencia es menor que la "
                                "del mes actual, se utilizará la mayor de ambas.") +
                     kCrLf + QStringLiteral("Para corregir esto, ingrese el Imponible SIS en la ventana de sueldos.") +
                     MarcaReliq(idReliq),
                 MsgStyle::Exclamation);
    }
    if (r.CotizaSIS) {
      r.ImponSIS = APesos(r.ImponSIS + r.ReliqFijo);
      r.ImponSIS = APesos(std::min(static_cast<double>(r.ImponSIS), TopeImpAFP(r.AnoMes, r.Regimen) * r.ValorUF));
    }
  } else {
    // Without licence, SIS and unemployment bases already set (1 or more) are kept. Otherwise each
    // is the uncapped base held to its own cap.
    if (r.CotizaSIS && r.ImponSIS < 1) r.ImponSIS = std::min(r.ImponSinTope, r.TopeImpAFPPs);
    if (r.ConSegCes) {
      if (r.ImpSegCes < 1) r.ImpSegCes = std::min(r.ImponSinTope, r.TopeImpAFCPs);
      r.ImponSegCes = r.ImpSegCes;
    }
  }
  // A SIS base for a worker who does not contribute is cleared together with its rate. Edad 0 is
  // treated as a missing birth date and triggers a warning.
  if (r.ImponSIS != 0 && !r.CotizaSIS) {
    r.ImponSIS = 0;
    r.ComSIS = 0;
    if (r.Edad > 64) r.Observ += QStringLiteral("No incluye SIS por la Edad. ") + kCrLf;
    if (r.Edad == 0)
      MsgAviso(QStringLiteral("Falta ingresar la fecha de nacimiento de ") + r.Nombre + QStringLiteral(",") + kCrLf +
                   QStringLiteral("se asume que es menor de 60/65 para el cálculo del SIS."),
               MsgStyle::Exclamation);
  }
}

// --------------------------------------------------------- pension

bool CalcCotizAFP(RegLiqEmpl& r) {
  // Returns false only when SIS is due and the company's SIS range is neither 1 nor 2. Workers
  // with a non-zero Regimen pay PorcRegAnt of ImponPrev and nothing else.
  r.AFP = 0;
  if (r.Regimen != 0) {
    r.AFP = APesos(RedondeaEntero(static_cast<double>(r.PorcRegAnt) * r.ImponPrev));
    r.ComisAFPPs = r.AFP;
    return true;
  }
  // With no commission and no SIS rate there is nothing to charge, and AFP stays 0.
  if (r.ComisAFP + r.ComSIS == 0) return true;
  // Past the threshold this writes range 2 into the shared gRegAnoMesEmpr, so every later payslip
  // sees it.
  if (r.AnoMes > 201107) gRegAnoMesEmpr.RangoSIS = 2;
  if (r.idAFP != -2) {
    // When idAFP is -2 the pension deduction is skipped but SIS still runs. Otherwise the worker
    // pays 10% plus the commission: a commission of 0.0127 on 1,000,000 gives 112,700, of which
    // 100,000 is CotAFP10.
    r.AFP = APesos(RedondeaEntero((r.ComisAFP + 0.1) * r.ImponPrev));
    r.CotAFP10 = APesos(RedondeaEntero(r.ImponPrev * 0.1));
    if (r.AdicAFP) {
      r.CotAdicAfp = APesos(RedondeaEntero(r.ImponPrev * 0.01));
      r.AFP += r.CotAdicAfp;
    }
  }
  if (r.CotizaSIS) {
    // SIS is withheld from the worker in range 1, or for Patronal workers past the threshold
    // unless NoDescSisPat is set. Range 2 charges it to the employer on ImponSIS instead.
    if (gRegAnoMesEmpr.RangoSIS == 1 || (r.Patronal && r.AnoMes >= 201110 && !gEmprOpciones.NoDescSisPat)) {
      r.CotSISEmpl = APesos(RedondeaEntero(r.ImponPrev * r.ComSIS));
      r.AFP += r.CotSISEmpl;
    } else if (gRegAnoMesEmpr.RangoSIS == 2) {
      r.CotSISEmpr = APesos(RedondeaEntero(r.ComSIS * r.ImponSIS));
    } else {
      MsgAviso(QStringLiteral("Falta definir si la empresa tiene más o menos de 100 trabajadores para ") +
                   FmtAnoMes(r.AnoMes, 0) + QStringLiteral("."),
               MsgStyle::Exclamation);
      return false;
    }
  }
  // ComisAFPPs keeps only the commission by taking the 10%, the worker's SIS and the additional
  // share out of AFP.
  r.ComisAFPPs = r.AFP - r.CotAFP10 - r.CotSISEmpl - r.CotAdicAfp;
  return true;
}
