/*
 * Rebuilds a past month's payslip in the record from what is stored, without writing anything
 * back, and decides whether a payslip is reloaded or computed afresh. LoadLiqGuardada runs in a
 * fixed order: month values and caps first, then the employee, the Law 21.227 movement and the
 * month's snapshot. Then come the optional salary detail (CargaSueldos), the day counts, and the
 * stored Resumen columns (CargaResumen). After those it recomputes the derived amounts that the
 * payslip shows but the row lacks. LiqCargaOCalcula and LiqSeCalcula use HayResumen so that only
 * months before the working month with a stored row are reloaded.
 */
#include "LiqGuardada.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "CalcEtapas.h"
#include "Chequeos.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Ley21227.h"
#include "LoadBonos.h"
#include "Liquidacion.h"
#include "Loaders.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "ResumenCols.h"
#include "SemanaCorrida.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {

// Program versions before this day stored TotNoTribut and TotalHaberes with
// the family allowance inside.
constexpr int32_t kVersionSinAsigEnTotales = 44119;  // 2020-10-15

// Closes a recordset when the scope ends.
struct Cierra {
  // A reference, not a copy: the guard closes whatever the recordset variable holds when the scope
  // ends, so it must be declared after the variable's last reassignment.
  RsPtr& rs;
  ~Cierra() {
    if (rs) CloseRs(rs);
  }
};

// Salary-detail inputs of the month (only when the caller asks for them).
// False after the warning when the month has no salary detail.
bool CargaSueldos(RegLiqEmpl& r) {
  // Format 0 of the month, reused in the warnings below.
  const QString mes = FmtAnoMes(r.AnoMes, 0);
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idIsapre FROM IsapreEmp WHERE idEmpl=? And AnoMes=? And idEmpresa=?"),
                          {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("LoadLiqGuardada"));
  if (rs && !rs->Eof()) AsignaNum(r.idIsapre, FldNum(rs, "idIsapre"));
  if (rs) CloseRs(rs);
  // Only TipoPlazo 1 looks for a type-8 personnel movement in the month; its first row gives the
  // day of the change.
  if (r.TipoPlazo == 1) {
    rs = OpenRsParams(gDbConn,
                      QStringLiteral("SELECT Desde FROM MovPersonal WHERE idEmpl=? And AnoMes=? And idEmpresa=? And TipoMov=8"),
                      {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("LoadLiqGuardada"));
    // The fixed-term days before the change, as the calculation counts them,
    // and the day of the change that the payslip names.
    if (rs && !rs->Eof()) {
      const int dia = DiaDeFecha(FldNum(rs, "Desde"));
      // Example: a change on day 15 gives 14 fixed-term days and names day 15; a change on day 31
      // clamps both values to 30.
      r.DiasPlazoFijo = static_cast<uint8_t>(std::clamp(dia - 1, 0, 30));
      r.DiaIngresoMes = static_cast<uint8_t>(std::clamp(dia, 0, 30));
    }
    if (rs) CloseRs(rs);
  }
  // The value -2 takes a fixed caption with no query; only positive ids are looked up.
  if (r.IdExCajaReg == -2) {
    r.ExCajaReg = QStringLiteral("S.S.S.");
  } else if (r.IdExCajaReg > 0) {
    rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ExCajaReg FROM ExCajasReg WHERE IdExCajaReg=?"), {r.IdExCajaReg}, true,
                      QStringLiteral("LoadLiqGuardada"));
    if (rs && !rs->Eof()) r.ExCajaReg = FldVal(rs, QStringLiteral("ExCajaReg")).toString();
    if (rs) CloseRs(rs);
  }

  // The pension commission comes from the month's snapshot AFP when there is
  // one, else from the salary detail's.
  const QString h = r.ConEmplHist ? QStringLiteral("h") : QStringLiteral("s");
  QString sql = QStringLiteral(
      "SELECT s.ImpSegCes, s.ImpSIS, s.Gratific, s.Colac, s.Moviliz, ComisAFP.Comision as ComisAFP, ComisAFP.ComPens, "
      "ComisAFP.ComSIS, s.Comision as SComision, IsapreEmp.ValorUF as IsapreUf, IsapreEmp.Valor as ValGes, "
      "IsapreEmp.TipoValor as TValGes, AFP.AFP, IsapreEmp.idIsapre, Isapres.Isapre, s.DiasNoTrab, s.Bono, s.HorasExt, "
      "s.HorasExt100, s.DiasLicenc, s.MinAtrasos, s.MayorRet, s.SueldoBase, s.OtrasHrsExt, s.idCCosto, s.DiasMensuales, "
      "s.HorasSem, s.DiasSemana, CCostos.CCosto, CCostos.Descrip, s.AsigFamiliar, s.NCargasFam, s.NCargasMat, "
      "s.NCargasInv, s.TramoAsigFam, s.idZona, s.TSueldo, s.PTPesado, s.AdicAFP, s.SegCovid, s.AFP_FCS, "
      "IsapreEmp.AdicSalud, IsapreEmp.monAdicSalud, s.nOtrasHrsExt, s.Retenc3P, ");
  // The alias h or s picks which table's idAFP drives the ComisAFP and AFP joins, so the
  // commission follows the snapshot when ConEmplHist is set.
  sql += h + QStringLiteral(".idAFP FROM ((((");
  if (r.ConEmplHist)
    sql += QStringLiteral(
        "(Sueldos s INNER JOIN EmplHist h ON s.idEmpresa=h.idEmpresa And s.idEmpl=h.idEmpl And s.AnoMes=h.AnoMes)");
  else
    sql += QStringLiteral("Sueldos s");
  sql += QStringLiteral(" LEFT JOIN ComisAFP ON %1.AnoMes = ComisAFP.AnoMes AND %1.idAFP = ComisAFP.idAFP)"
                        " LEFT JOIN AFP ON %1.idAFP = AFP.idAFP)")
             .arg(h);
  sql += QStringLiteral(
      " LEFT JOIN IsapreEmp ON s.idEmpresa = IsapreEmp.idEmpresa AND s.AnoMes = IsapreEmp.AnoMes AND s.idEmpl = "
      "IsapreEmp.idEmpl) LEFT JOIN Isapres ON IsapreEmp.idIsapre = Isapres.idIsapre) LEFT JOIN CCostos ON "
      "s.idEmpresa=CCostos.idEmpresa AND s.idCCosto=CCostos.idCCosto WHERE s.idEmpl=? AND s.AnoMes=? AND s.idEmpresa=?");
  rs = OpenRsParams(gDbConn, sql, {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("LoadLiqGuardada"));
  Cierra cierra{rs};
  // A read that failed was told where it failed (a lost connection once):
  // no values are missing.
  if (!rs) return false;
  // The row is missing, not unreadable: warn and stop the reload, since every value below comes
  // from it.
  if (rs->Eof()) {
    MsgExclama(QStringLiteral("¡ADVERTENCIA!") + kCrLf + QStringLiteral("No se puede cargar liquidación de ") + mes +
          QStringLiteral(" para ") + r.Nombre + kCrLf +
          QStringLiteral("porque faltan valores en el detalle de Sueldos o Comisión AFP para el período ") + mes);
    return false;
  }
  const auto d = [&rs](const char* c) { return FldNum(rs, c); };
  const auto t = [&rs](const char* c) { return FldVal(rs, QLatin1String(c)).toString(); };
  AsignaNum(r.idCCosto, d("idCCosto"));
  r.CCosto = t("CCosto");
  r.Descrip = t("Descrip");
  r.NomIsapre = t("Isapre");
  AsignaNum(r.IsapreUf, d("IsapreUf"));
  AsignaNum(r.AdicSalud, d("AdicSalud"));
  AsignaNum(r.monAdicSalud, d("monAdicSalud"));
  AsignaNum(r.ValGes, d("ValGes"));
  AsignaNum(r.TValGes, d("TValGes"));
  if (r.ConSegCes) AsignaNum(r.ImpSegCes, d("ImpSegCes"));
  // Only regime 0 reads AFP commissions. An idAFP of -2 suppresses the missing-commission warning,
  // and a warning never stops the load.
  if (r.Regimen == 0) {
    const double idAfpFila = d("idAFP");
    // The employee's AFP by name, or by its code when the AFP row is missing.
    const auto afp = [&] {
      return t("AFP").trimmed().isEmpty() ? QStringLiteral("de código ") + QString::number(qlonglong(idAfpFila))
                                          : t("AFP").trimmed();
    };
    if (r.Pensionado) {
      if (rs->Fields(QStringLiteral("ComPens")).IsNull() && idAfpFila != -2)
        MsgExclama(QStringLiteral("¡ADVERTENCIA! falta comisión AFP para Pensionados de ") + afp() +
                   QStringLiteral(" (") + r.Nombre + QStringLiteral(") en el período ") + mes);
      // A pensioner takes the pensioner commission and leaves NomAFP and ComSIS as cleared.
      r.ComisAFP = RedondeaDec(d("ComPens"), 6);
    } else {
      if (rs->Fields(QStringLiteral("ComisAFP")).IsNull() && idAfpFila != -2)
        MsgExclama(QStringLiteral("¡ADVERTENCIA! falta comisión AFP ") + afp() + QStringLiteral(" (") + r.Nombre +
              QStringLiteral(") en el período ") + mes);
      r.ComisAFP = RedondeaDec(d("ComisAFP"), 6);
      r.NomAFP = t("AFP");
      r.ComSIS = TasaSISEmpl(r, d("ComSIS"));
    }
  }
  AsignaNum(r.NCargasFam, d("NCargasFam"));
  AsignaNum(r.NCargasMat, d("NCargasMat"));
  AsignaNum(r.NCargasInv, d("NCargasInv"));
  AsignaNum(r.TramoAsigFam, d("TramoAsigFam"));
  AsignaNum(r.MayorRet, d("MayorRet"));
  AsignaNum(r.DiasMensuales, d("DiasMensuales"));
  AsignaNum(r.HorasSem, d("HorasSem"));
  AsignaNum(r.MinAtrasos, d("MinAtrasos"));
  AsignaNum(r.TSueldo, d("TSueldo"));
  // With TSueldo 2 the SueldoBase column holds the daily wage, so it fills SueldoDiario instead of
  // the monthly base.
  if (r.TSueldo == 2)
    AsignaNum(r.SueldoDiario, d("SueldoBase"));
  else
    AsignaNum(r.SueldoBase, d("SueldoBase"));
  AsignaNum(r.Bono, d("Bono"));
  AsignaNum(r.Comision, d("SComision"));
  AsignaNum(r.DiasSemana, d("DiasSemana"));
  AsignaNum(r.PTPesado, d("PTPesado"));
  AsignaNum(r.nHorasExt, d("HorasExt"));
  AsignaNum(r.nHorasExt100, d("HorasExt100"));
  AsignaNum(r.OtrasHrsExt, d("OtrasHrsExt"));
  AsignaNum(r.nOtrasHrsExt, d("nOtrasHrsExt"));
  AsignaNum(r.AdicAFP, d("AdicAFP"));
  AsignaNum(r.SegCovid, d("SegCovid"));
  AsignaNum(r.AFP_FCS, d("AFP_FCS"));
  AsignaNum(r.AplicaRetenc3P, d("Retenc3P"));
  return true;
}

// The stored results of the month. False when there is no stored row.
bool CargaResumen(RegLiqEmpl& r) {
  // Returns false silently when the row is missing or the read failed; the caller then abandons
  // the reload.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT * FROM Resumen WHERE idEmpresa=? And AnoMes=? And idEmpl=?"),
                          {V(gIdEmpresa), r.AnoMes, r.idEmpl}, true, QStringLiteral("LoadLiqGuardada"));
  Cierra cierra{rs};
  if (!rs || rs->Eof()) return false;
  // Each Resumen column with a loader writes its own field; columns without one are skipped.
  for (const ColResumen& c : ResumenColumnas())
    if (c.carga) c.carga(r, FldVal(rs, QLatin1String(c.col)));
  r.VersionAntigua = r.FVersion < kVersionSinAsigEnTotales;
  // Rows saved before kVersionSinAsigEnTotales carry the family allowance and retroactive
  // allowances inside both totals, so both are subtracted to match newer rows.
  if (r.VersionAntigua) {
    AsignaNum(r.TotNoTribut, static_cast<double>(r.TotNoTribut) - r.AsigFamiliar - r.CargasRetro);
    AsignaNum(r.TotalHaberes, static_cast<double>(r.TotalHaberes) - r.AsigFamiliar - r.CargasRetro);
  }
  r.SegAccPat = r.SegAccEmpl != 0;
  // When the row has no SIS base, it is the unemployment base capped at the AFP cap in pesos.
  if (r.CotizaSIS && r.ImponSIS == 0) r.ImponSIS = APesos(std::min<double>(r.ImpSegCes, r.TopeImpAFPPs));
  // February: the days the month lacks.
  const int diasFeb = gRegAnoMesEmpr.DiasMes;
  // Only a month shorter than 30 days applies. Example: with 28 days and 28 days of licence plus
  // unpaid leave, DiasTrab becomes 0 and DiasFebrero 2. With 5 such days, DiasFebrero is 2 only
  // under the DiasMesFeb option.
  if (diasFeb > 0 && diasFeb < 30) {
    if (r.DiasLic + r.DiasNoTrab >= diasFeb) {
      r.DiasTrab = 0;
      r.DiasFebrero = static_cast<int16_t>(30 - diasFeb);
    } else if (r.DiasLic + r.DiasNoTrab > 0 && gEmprOpciones.DiasMesFeb) {
      r.DiasFebrero = static_cast<int16_t>(30 - diasFeb);
    }
  }
  // This must precede the health amounts, because it sets the FactorSinLic they are prorated by.
  FactorDiasSinLicencia(r, gRegAnoMesEmpr.DiasMes);
  // Health amounts of the month, prorated by the days without licence.
  int32_t ges = 0;
  // TValGes 3 converts the GES value through ChkValorMuyGrande with the previous month's UF; any
  // other type is taken as pesos.
  if (r.TValGes == 3)
    ChkValorMuyGrande(QStringLiteral("GES"), r.ValGes, r.ValorUFAnt, ges, r.Nombre);
  else
    ges = APesos(r.ValGes);
  r.GES = APesos(ges * r.FactorSinLic);
  // The additional health amount is rebuilt from its value only when the plan is not in UF; in
  // either case the next step prorates it.
  if (r.IsapreUf == 0) {
    int32_t adic = 0;
    if (r.monAdicSalud == 3)
      ChkValorMuyGrande(QStringLiteral("Adicional Salud"), r.AdicSalud, r.ValorUFAnt, adic, r.Nombre);
    else
      adic = APesos(r.AdicSalud);
    r.AdicSaludPs = adic;
  }
  r.AdicSaludPs = APesos(r.AdicSaludPs * r.FactorSinLic);
  r.PropPlanSalud = PropPlanSaludMes(r);
  // A month with a Law 21.227 movement rebuilds its plan in pesos. Type 15 also rebuilds its legal
  // health contribution, for example 7% of a 500000 base gives 35000.
  if (r.DiaDesde21227 != 0) {
    r.PlanPs21227 = APesos(r.PlanUF21227 * r.ValorUF);
    if (r.TipoMov21227 == 15) r.CotSaludLegal21227 = APesos(r.ImponAfp21227 * 0.07);
  }
  return true;
}

}  // namespace

bool LoadLiqGuardada(RegLiqEmpl& r, bool conSueldos) {
  // Clearing comes first; everything below refills the record.
  ClearRegLiq(r, 0);
  const QDate hoy = QDate::currentDate();
  r.Fecha = static_cast<int32_t>(DiaSerial(hoy.year(), hoy.month(), hoy.day()));
  r.AnoMesAnt = static_cast<int32_t>(AnoMesAddMeses(r.AnoMes, -1));
  r.DiasCalend = DiasDelAnoMes(r.AnoMes);
  r.FechaLiq = static_cast<int32_t>(DiaSerial(r.AnoMes / 100, r.AnoMes % 100, 1));
  r.TituloLiq = QStringLiteral("Liquidación de Sueldo del mes de ") + FmtAnoMes(r.AnoMes, 1);
  r.DiasMes = 30;
  // Must come before the caps, which need the month's UF values.
  if (!LoadValoresMes(r)) return false;
  // Caps with the regime the record holds when the reload starts (the issue
  // window sets it for the employee beforehand).
  r.TopeImpAFPUF = TopeImpAFP(r.AnoMes, r.Regimen);
  r.TopeImpAFCUF = TopeImpAFC(r.AnoMes);
  // Regime 0 converts the AFP cap with the month's UF; other regimes use the previous month's UF.
  r.TopeImpAFPPs = APesos((r.Regimen == 0 ? r.ValorUF : r.ValorUFAnt) * r.TopeImpAFPUF);
  r.TopeImpPs2 = APesos(r.TopeImpAFPUF * r.ValorUFAnt);
  r.TopeImpAFCPs = APesos(r.TopeImpAFCUF * r.ValorUF);
  r.TopeGratif = r.IMMGral * 4.75 / 12;

  if (!LoadEmplLiq(r)) return false;
  r.EmplCargado = true;
  r.Edad = EdadFinMes(r.FNacim, r.AnoMes);
  // Its result is ignored here, so a movement that fails to load leaves the record without one and
  // the reload goes on.
  LoadMovLey21227(r);
  LoadEmplHistMes(r);
  SetCotizaSIS(r);
  r.ConSegCes = TieneSegCes(r.OptSegCes);

  if (conSueldos) {
    // The salary detail has to precede CalcDiasTrabajados, which counts days from the salary type
    // and inputs it fills.
    if (!CargaSueldos(r)) return false;
    // Minimum-wage floor of Law 20.281, under the calculation's own rule:
    // hired before 2008-07-21 and still employed.
    if (r.TSueldo == 1 && gEmprOpciones.Ley20281 != 0 && r.FIngreso < DiaSerial(2008, 7, 21) && r.Vigente) {
      // Example: 45 weekly hours give a floor of 159000 and 30 hours give 106000; a lower base is
      // raised to the floor and the difference kept in AjusteSueldoMin.
      const int32_t piso = APesos(RedondeaDec(r.HorasSem * (159000.0 / 45), 0));
      if (r.SueldoBase < piso) {
        r.AjusteSueldoMin = APesos(piso - r.SueldoBase);
        r.SueldoBase = piso;
      }
    }
  }
  LoadHorasDomingo(r, 1);
  CalcDiasTrabajados(r, true);

  // The stored row is read after the day count, so its stored values and the February adjustment
  // override the counted ones.
  if (!CargaResumen(r)) return false;
  if (!CalcCotizAFP(r)) return false;
  LoadBonosLiq(r, nullptr, false);

  // What older rows lack, completed in the record only: a stored payslip is
  // read, never rewritten. The weekly rest pay:
  if (r.BonoSemCorr > 0 && r.ValSemCorr == 0) CalcSemanaCorrida(r, 0);
  // and the worker unemployment-insurance base; a worker outside that
  // insurance has none (the calculation stores 0).
  if (r.ImponSegCesEmpl == 0 && r.ConSegCes) {
    // Example: taxable 800000 plus 0 reliquidation minus 50000 of non-taxable bonuses gives
    // 750000, unless the AFC cap in pesos is lower.
    r.ImponSegCesEmpl = APesos(static_cast<double>(r.TotTribut) + r.ReliqFijo - r.BonoTribNoImp);
    const double tope = TopeImpAFC(r.AnoMes) * r.ValorUFAnt;
    if (tope < r.ImponSegCesEmpl) r.ImponSegCesEmpl = APesos(RedondeaDec(tope, 0));
  }
  // The loans, voluntary savings and credits are reloaded only for a current employee.
  if (r.Vigente) {
    LoadAPV(r, false);
    LoadCta2(r, false);
    LoadAfVol(r, true);
    LoadCredCCAF(r, false);
  }
  LoadReliqMes(r);
  SetTasasSegCes(r);

  r.Isapre7 = r.Isapre - r.AdicIsapre;
  // The gap between 7% of the AFP cap in pesos, rounded, and the health contribution without its
  // additional part.
  r.IsapreDif = APesos(RedondeaDec(TopeImpAFP(r.AnoMes, r.Regimen) * r.ValorUF * 0.07, 0) - r.Isapre7);
  r.OtrosDescTotal = r.Prestamo + r.Anticipo + r.OtrosDesc + r.AFPCuenta2 + r.AfVolAhorro + r.AfVolCap + r.CredCCAFValor;
  double cotiz = r.APVCEmpl + r.AFP + r.Isapre + r.SegCes + r.APV + r.CotTPesado;
  r.CotizTotal = APesos(cotiz);
  // A reduced-hours movement adds its own contributions to the total, since they sit outside the
  // ordinary ones.
  if (r.TipoMov21227 == 15) r.CotizTotal += r.CotAfp21227 + r.CotSalud21227 + r.CotSCesTrab21227;
  // Totals that older rows lack; rebuilt in the record only.
  if (r.TotalHaberes == 0) r.TotalHaberes = r.TotNoTribut + r.TotTribut + r.BonoImpNoTrib;
  if (r.TotDescuentos == 0)
    r.TotDescuentos = r.Impto + r.RelImpto + r.CotizTotal + r.OtrosDescTotal + r.MayorRet + r.RelSalud + r.RelAfp +
                      r.RelSegCesEmpl + r.SegAccEmpl;
  return true;
}

namespace {
bool HayResumen(long idEmpresa, long idEmpl, long anoMes) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMes FROM Resumen WHERE idEmpresa=? And AnoMes=? And idEmpl=?"),
                          {V(idEmpresa), V(anoMes), V(idEmpl)}, true, QStringLiteral("LiqCargaOCalcula"));
  const bool hay = rs && !rs->Eof();
  if (rs) CloseRs(rs);
  return hay;
}
}  // namespace

bool LiqSeCalcula(long idEmpresa, long idEmpl, long anoMes) {
  // A month from the working month on is always computed and needs no query; a past month is
  // computed only without a row.
  return anoMes >= gAnoMesActual || !HayResumen(idEmpresa, idEmpl, anoMes);
}

bool LiqCargaOCalcula(RegLiqEmpl& r, const QString& origen, bool& guardada, bool graba) {
  guardada = false;
  // Months from the working month on are never reloaded, so guardada stays false for them.
  if (r.AnoMes < gAnoMesActual) {
    guardada = HayResumen(gIdEmpresa, r.idEmpl, r.AnoMes);
    // A past month without a row is computed afresh; when the result will be stored, stale results
    // are removed first.
    if (!guardada && graba) BorraLiqPorCambio(origen, gIdEmpresa, r.idEmpl, r.AnoMes, r.Nombre, false, true, false);
  }
  if (guardada) return LoadLiqGuardada(r, true);
  // Without graba the calculation gets options that write nothing.
  return CalcLiquidacion(r, graba ? OpcLiq{} : OpcLiqSinGrabar());
}

int32_t LiquidoGuardado(const RegLiqEmpl& r) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Liquido FROM Resumen WHERE idEmpresa=? And idEmpl=? And AnoMes=?"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes});
  // -10 remains when the row is missing or the read failed.
  int32_t liq = -10;
  if (rs && !rs->Eof()) liq = static_cast<int32_t>(FldVal(rs, "Liquido").toDouble());
  if (rs) CloseRs(rs);
  return liq;
}
