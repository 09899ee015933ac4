/*
 * Loads an employee-month's bonuses, APV and APVC items, Cuenta 2 items, voluntary affiliate
 * amounts and compensation-fund credits into the payslip record, converting each value to pesos by
 * its unit and adding it to the record's totals. Each loader reads its rows with parameterised
 * queries. When it calculates, it writes the pesos back into each row through GrabaPesos, which
 * writes nothing when the runner is null. When it does not calculate, it takes the pesos already
 * stored. Any failure closes the open recordset, a message is shown (by the loader or the database
 * layer) and false refuses the month. LoadCta2 converts fraction-of-base items against r.BaseAPV,
 * which it does not compute itself; LoadAPV sets it.
 */
#include "LoadBonos.h"

#include <cmath>

#include "AppState.h"
#include "Chequeos.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "Liquidacion.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "TablaMes.h"
#include "ValoresMes.h"

namespace {

// Upper limit for a bonus given in pesos (types other than 3 and 4); a larger amount refuses the
// month with a message.
constexpr double kMaxMontoBono = 1073741824.0;  // 2^30

// Reads a numeric column and rounds it to pesos with APesos; the loaders also read row ids this
// way.
int32_t PesosCampo(const RsPtr& rs, const char* col) { return APesos(FldNum(rs, col)); }

// A unit its loader cannot convert: the month is refused, naming the item.
bool UnidadInvalida(const RegLiqEmpl& r, const QString& item, int unidad) {
  // Always returns false, so a caller can refuse the month with `return UnidadInvalida(...)`.
  MsgExclama(r.Nombre.trimmed() + QStringLiteral(": el ítem ") + item + QStringLiteral(" tiene una unidad (") +
        QString::number(unidad) + QStringLiteral(") que no se puede convertir a pesos; corríjalo y vuelva a calcular."));
  return false;
}

// Every update of a loader runs in one statement each; a failure is shown by
// the database layer and refuses the month.
bool Update(const QString& sql, const QVariantList& v) { return ExecSqlParams(gDbConn, sql, v, true) >= 0; }

// The pesos the run computed for a row (id) of the employee's month, through
// the table's store and the calculation's runner (none: nothing written); a
// failure is shown and refuses the month.
bool GrabaPesos(const TablaMes& t, const RegLiqEmpl& r, long id, const QVariantMap& pesos, const EjecutaMes* escribe) {
  // With no runner it returns true without writing. Otherwise it sends an update ("U") of row id
  // with the given column values through the table's store.
  return !escribe || TablaMesGraba(t, QStringLiteral("U"), gIdEmpresa, r.AnoMes, FilaMes{id, pesos}, *escribe);
}

// Pesos of a savings value by unit: 1 a fraction of base, 2 pesos, 3 UF.
// False when the unit is not one the caller converts or the value is too large.
bool APesosUnidad(const RegLiqEmpl& r, const QString& item, const QString& itemUf, int unidad, double valor,
                  double base, bool redondeoDec, int32_t& out) {
  // Unit 1 and unit 3 pass the value and its base (base, or the record's UF value) to
  // ChkValorMuyGrande, which fills out or refuses. Unit 3 names the item by itemUf. Any other unit
  // shows the UnidadInvalida message.
  switch (unidad) {
    case 1:
      return ChkValorMuyGrande(item, valor, base, out, r.Nombre);
    case 2:
      // With redondeoDec the value is rounded to 0 decimals by RedondeaDec before APesos.
      out = redondeoDec ? APesos(RedondeaDec(valor, 0)) : APesos(valor);
      return true;
    case 3:
      return ChkValorMuyGrande(itemUf, valor, r.ValorUF, out, r.Nombre);
    default:
      return UnidadInvalida(r, item, unidad);
  }
}

}  // namespace

bool LoadBonosLiq(RegLiqEmpl& r, const EjecutaMes* escribe, bool sinInversos) {
  // The gratification base starts from the Bono the record already holds, and bonuses flagged
  // Gratif are added below. No total is reset here: each row adds to what the record holds on
  // entry.
  r.BonoGratif = r.Bono;
  // With sinInversos, rows flagged bInverso are left out; a NULL flag counts as not inverse.
  const QString sql1 =
      QStringLiteral("SELECT idBono as Id, TipoValor, Monto as Bonos, Imponible as ImponTrib, SemCorrida, Gratif, "
                     "HExtra, Proporc, CodLRE FROM Bonos WHERE idEmpresa=? And idEmpl=? AND AnoMes=?") +
      (sinInversos ? QStringLiteral(" AND (bInverso IS NULL OR bInverso=0)") : QString()) +
      QStringLiteral(" ORDER BY idBono, TipoValor, Imponible, SemCorrida, Gratif, HExtra, Proporc");
  const QString sql2 = QStringLiteral(
      "SELECT b.idBonoAdm as Id, b.TipoValor, b.Monto as Bonos, tb.ImponTrib, tb.SemCorrida, tb.Gratif, tb.HExtra, "
      "tb.Proporc, tb.CodLRE FROM BonosAdm as b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And "
      "b.idTBono=tb.idTBono WHERE b.idEmpresa=? And b.idEmpl=? AND b.AnoMes=? ORDER BY b.idBonoAdm, b.TipoValor, "
      "tb.ImponTrib, tb.SemCorrida, tb.Gratif, tb.HExtra, tb.Proporc");
  // The value the month pays of each bonus, kept in its row.
  const TablaMes* tablas[2] = {&TablaBonos(), &TablaBonosAdm()};
  const QString sqls[2] = {sql1, sql2};
  // Pass 0 reads Bonos, whose flags are on each row. Pass 1 reads BonosAdm, whose flags come from
  // the bonus type in TiposBono. tablas[pass] is the table each row's pesos are written to.
  for (int pass = 0; pass < 2; ++pass) {
    RsPtr rs = OpenRsParams(gDbConn, sqls[pass], {V(gIdEmpresa), r.idEmpl, r.AnoMes}, true,
                            QStringLiteral("LoadBonosLiq"));
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
      const double monto = FldNum(rs, "Bonos");
      const int tipo = static_cast<int>(FldNum(rs, "TipoValor"));
      const bool semCorr = FldNum(rs, "SemCorrida") != 0;
      const double proporcD = FldNum(rs, "Proporc");
      // Proporc is clamped to 0..255 before narrowing, so an out-of-range value cannot wrap in the
      // uint8_t.
      const uint8_t proporc = static_cast<uint8_t>(std::clamp(proporcD, 0.0, 255.0));
      const int codLre = static_cast<int>(FldNum(rs, "CodLRE"));
      int32_t valor = 0;
      // Type 3 is in UF at r.ValorUFAnt. Type 4 is a fraction of the base salary: 0.1 with
      // SueldoBase 500000 gives 50000. Any other type is pesos, limited to kMaxMontoBono.
      if (tipo == 3) {
        if (!ChkValorMuyGrande(QStringLiteral("Bonos"), monto, r.ValorUFAnt, valor, r.Nombre)) {
          CloseRs(rs);
          return false;
        }
      } else if (tipo == 4) {
        // Negative fractions are refused too, with the same message.
        if (monto < 0 || monto > 1) {
          CloseRs(rs);
          MsgExclama(r.Nombre + QStringLiteral(": el porcentaje del bono no puede ser más de 100%."));
          return false;
        }
        valor = APesos(monto * r.SueldoBase);
      } else {
        if (monto > kMaxMontoBono) {
          CloseRs(rs);
          MsgExclama(QStringLiteral("Bono con valor demasiado grande ($") + FmtMontoPayroll(monto, 0) +
                QStringLiteral("), corrija y vuelva a calcular."));
          return false;
        }
        valor = APesos(monto);
      }
      // For TSueldo 1 a non-zero Proporc makes MontoPropDias prorate the value, with Proporc as
      // its mode. For other salary types, Proporc 1 or a weekly-rest bonus multiplies the value by
      // DiasTrab: 10000 with DiasTrab 22 gives 220000.
      if (r.TSueldo == 1) {
        if (proporc != 0) {
          int16_t dias = 0;
          valor = MontoPropDias(r, valor, dias, proporc);
        }
      } else if (proporc == 1 || semCorr) {
        valor = APesos(r.DiasTrab * valor);
      }
      // The value lands in one of four totals by ImponTrib. Any other code is added to none of
      // them, but still counts toward the flagged bases below and is still written to its row.
      switch (static_cast<int>(FldNum(rs, "ImponTrib"))) {
        case 1: r.Bono += valor; break;
        case 2: r.BonoNoImp += valor; break;
        case 3: r.BonoTribNoImp += valor; break;
        case 4: r.BonoImpNoTrib += valor; break;
        default: break;
      }
      // Rows with these LRE codes stay out of the matching base even when flagged: 2104 for weekly
      // rest, 2203 for gratification and 2102 for overtime.
      if (semCorr && codLre != 2104) r.BonoSemCorr += valor;
      if (FldNum(rs, "Gratif") != 0 && codLre != 2203) r.BonoGratif += valor;
      if (FldNum(rs, "HExtra") != 0 && codLre != 2102) r.BonoHExtra += valor;
      // The value after prorating is stored in the row's Valor column.
      if (!GrabaPesos(*tablas[pass], r, static_cast<long>(FldVal(rs, QStringLiteral("Id")).toLongLong()),
                      {{QStringLiteral("Valor"), valor}}, escribe)) {
        CloseRs(rs);
        return false;
      }
    }
    CloseRs(rs);
  }
  // The minimum-wage adjustment covered by the imponible bonuses is capped at Bono: an adjustment
  // of 30000 with Bono 20000 gives 20000.
  if (r.AjusteSueldoMin > 0) r.BonoAjusteSueldoMin = std::min(r.AjusteSueldoMin, r.Bono);
  return true;
}

// With calcular false the stored pesos are taken as they are. With calcular true they are
// recomputed, written back, and the agreed deposits are added to the non-taxable total.
bool LoadAPV(RegLiqEmpl& r, bool calcular, const EjecutaMes* escribe) {
  // 1. APV items.
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT NombresAPV.APV, APVEmp.idAPVEmp, APVEmp.TipoAPV, APVEmp.ValorAPV, APVEmp.idRegimen, "
                     "APVEmp.ValorAPVPs, NombresAPV.CodPrevired, TipoDepConv, ValorDepConv, ValorDepConvPs FROM APVEmp "
                     "LEFT JOIN NombresAPV ON APVEmp.idAPV=NombresAPV.idAPV WHERE APVEmp.AnoMes=? And APVEmp.idEmpl = ? "
                     "AND (APVEmp.TipoAPV > 0 Or TipoDepConv > 0 ) ORDER BY idAPVEmp"),
      {r.AnoMes, r.idEmpl}, true, QStringLiteral("LoadAPV"));
  if (!rs) return false;
  int n = 0;
  // n is advanced in the loop header, so after the loop it is the row count. ItemsLiqReserva is
  // called before slot n is used, and the slot is reset so values of an earlier employee do not
  // remain.
  for (; !rs->Eof(); rs->MoveNext(), ++n) {
    ItemsLiqReserva(r.ItemsAPV, n);
    RegItemLiq& it = r.ItemsAPV[n];
    it = RegItemLiq{};
    it.Id = PesosCampo(rs, "idAPVEmp");
    it.Nombre = FldTxt(rs, "APV");
    it.Tipo = static_cast<uint8_t>(FldNum(rs, "TipoAPV"));
    it.Valor = FldNum(rs, "ValorAPV");
    it.idRegimen = static_cast<uint8_t>(FldNum(rs, "idRegimen"));
    it.CodPrevired = FldTxt(rs, "CodPrevired");
    it.TipoDepConv = static_cast<uint8_t>(FldNum(rs, "TipoDepConv"));
    it.ValorDepConv = FldNum(rs, "ValorDepConv");
    if (!calcular) {
      it.ValorPs = PesosCampo(rs, "ValorAPVPs");
      it.ValorDepConvPs = PesosCampo(rs, "ValorDepConvPs");
    }
    // Logs, for each row, the BaseAPV the record holds on entry; step 6 recomputes it later.
    if (!(r.BaseAPV > 0)) WriteLogMes(QStringLiteral("LoadAPV: Valor inválido BaseAPV=") + StrNumPunto(r.BaseAPV));
  }
  CloseRs(rs);
  r.NItemsAPV = static_cast<int16_t>(n);
  // 2. Gate.
  if (r.NItemsAPV > 0 && r.Patronal && (r.idAFP <= 0 || r.AFP <= 0)) {
    r.NItemsAPV = 0;
    MsgExclama(QStringLiteral("No se puede aplicar el APVI porque tiene sueldo patronal y no cotiza AFP."));
    return false;
  }
  // 3. Collective APV items.
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT  IdAPVCEmp, NombresAPV.APV, APVCEmp.TipoAPV, APVCEmp.ValorEmpleado, "
                                   "APVCEmp.ValorEmpresa, APVCEmp.idRegimen, ValorPsEmpleado, ValorPsEmpresa FROM APVCEmp "
                                   "LEFT JOIN NombresAPV ON APVCEmp.idAPV=NombresAPV.idAPV WHERE APVCEmp.AnoMes=? And "
                                   "APVCEmp.idEmpl = ? AND APVCEmp.TipoAPV > 0 ORDER BY idAPVCEmp"),
                    {r.AnoMes, r.idEmpl}, true, QStringLiteral("LoadAPV"));
  if (!rs) return false;
  n = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++n) {
    ItemsLiqReserva(r.ItemsAPVC, n);
    RegItemLiq& it = r.ItemsAPVC[n];
    it = RegItemLiq{};
    it.Id = PesosCampo(rs, "IdAPVCEmp");
    it.Nombre = QStringLiteral("APVC ") + FldTxt(rs, "APV");
    it.Tipo = static_cast<uint8_t>(FldNum(rs, "TipoAPV"));
    it.Valor = FldNum(rs, "ValorEmpleado");
    it.Valor2 = FldNum(rs, "ValorEmpresa");
    it.idRegimen = static_cast<uint8_t>(FldNum(rs, "idRegimen"));
    if (!calcular) {
      it.ValorPs = PesosCampo(rs, "ValorPsEmpleado");
      it.ValorPs2 = PesosCampo(rs, "ValorPsEmpresa");
    }
  }
  CloseRs(rs);
  r.NItemsAPVC = static_cast<int16_t>(n);
  // 4. Gate.
  if (r.NItemsAPVC > 0 && r.Patronal && (r.idAFP <= 0 || r.AFP <= 0)) {
    r.NItemsAPVC = 0;
    MsgExclama(QStringLiteral("No se puede aplicar el APVC porque tiene sueldo patronal y no cotiza AFP."));
    return false;
  }
  // 5. Collective APV totals.
  r.APVCEmpl = r.APVCEmplB = r.APVCEmpr = 0;
  for (int i = 0; i < r.NItemsAPVC; ++i) {
    RegItemLiq& it = r.ItemsAPVC[i];
    if (calcular) {
      // APVC accepts only pesos (2) and UF (3); the base passed is 0 because a fraction is not
      // allowed. Pesos are rounded to whole units.
      if (it.Tipo != 2 && it.Tipo != 3) return UnidadInvalida(r, it.Nombre, it.Tipo);
      if (!APesosUnidad(r, QStringLiteral("APVC empleado"), QStringLiteral("APVC empleado"), it.Tipo, it.Valor, 0,
                        true, it.ValorPs) ||
          !APesosUnidad(r, QStringLiteral("APVC empresa"), QStringLiteral("APVC empresa"), it.Tipo, it.Valor2, 0, true,
                        it.ValorPs2))
        return false;
      if (!GrabaPesos(TablaAPVCEmp(), r, it.Id, {{QStringLiteral("ValorPsEmpleado"), it.ValorPs},
                                                 {QStringLiteral("ValorPsEmpresa"), it.ValorPs2}},
                      escribe))
        return false;
    }
    r.APVCEmpl += it.ValorPs;
    if (it.idRegimen != 1) r.APVCEmplB += it.ValorPs;
    r.APVCEmpr += it.ValorPs2;
  }
  // 6.
  r.BaseAPV = static_cast<double>(r.TotTribut) + r.BonoImpNoTrib - r.BonoTribNoImp + r.ReliqFijo;
  // 7. APV totals.
  r.APV = r.APVTotalB = r.DepConv = 0;
  for (int i = 0; i < r.NItemsAPV; ++i) {
    RegItemLiq& it = r.ItemsAPV[i];
    if (calcular) {
      // An item whose type or deposit type is outside 1..3 keeps 0 pesos in that value, because
      // the slot was reset and the stored pesos are not read when calculating. It is still
      // written, without an error.
      if (it.Tipo == 1 || it.Tipo == 2 || it.Tipo == 3) {
        if (!APesosUnidad(r, QStringLiteral("APV"), QStringLiteral("APVI"), it.Tipo, it.Valor, r.BaseAPV, false,
                          it.ValorPs))
          return false;
      }
      if (it.TipoDepConv == 1 || it.TipoDepConv == 2 || it.TipoDepConv == 3) {
        if (!APesosUnidad(r, QStringLiteral("Dep. Conv."), QStringLiteral("Dep. Conv."), it.TipoDepConv,
                          it.ValorDepConv, r.BaseAPV, false, it.ValorDepConvPs))
          return false;
      }
      if (!GrabaPesos(TablaAPVEmp(), r, it.Id, {{QStringLiteral("ValorAPVPs"), it.ValorPs},
                                                {QStringLiteral("ValorDepConvPs"), it.ValorDepConvPs}},
                      escribe))
        return false;
    }
    r.APV += it.ValorPs;
    if (it.idRegimen != 1) r.APVTotalB += it.ValorPs;
    r.DepConv += it.ValorDepConvPs;
  }
  // 8. Agreed deposits of the earlier months of the year.
  if (calcular) {
    // From February on, the earlier months of the same year (month 01 up to, but not including,
    // this one) are summed in UF: each month's pesos are divided by that month's UF, and the sum
    // is rounded to 2 decimals. A failed or empty read leaves DConvUF as it was and does not
    // refuse the month.
    if (r.AnoMes % 100 >= 2) {
      rs = OpenRsParams(
          gDbConn,
          QStringLiteral("SELECT Sum(APVEmp.ValorDepConvPs / UF.ValorUF) as DConv FROM APVEmp INNER JOIN "
                         "UF ON APVEmp.AnoMes=UF.AnoMes WHERE APVEmp.idEmpresa=? AND APVEmp.idEmpl=? AND "
                         "APVEmp.AnoMes >= ? AND APVEmp.AnoMes < ?"),
          {V(gIdEmpresa), r.idEmpl, (r.AnoMes / 100) * 100 + 1, r.AnoMes}, true, QStringLiteral("LoadAPV"));
      if (rs && !rs->Eof()) r.DConvUF = RedondeaDec(FldNum(rs, "DConv"), 2);
      if (rs) CloseRs(rs);
    }
    // The month's agreed deposits count as non-taxable only when calculating.
    r.TotNoTribut += r.DepConv;
  }
  return true;
}

bool LoadCta2(RegLiqEmpl& r, bool calcular, const EjecutaMes* escribe) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idCuenta2Emp, TipoCuenta2, ValorCuenta2, ValorCuenta2Ps FROM Cuenta2Emp "
                                         "WHERE AnoMes=? And idEmpl = ? AND TipoCuenta2 > 0 ORDER BY idCuenta2Emp"),
                          {r.AnoMes, r.idEmpl}, true, QStringLiteral("LoadCta2"));
  if (!rs) return false;
  int n = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++n) {
    ItemsLiqReserva(r.ItemsCta2, n);
    RegItemLiq& it = r.ItemsCta2[n];
    it = RegItemLiq{};
    it.Id = PesosCampo(rs, "idCuenta2Emp");
    it.Tipo = static_cast<uint8_t>(FldNum(rs, "TipoCuenta2"));
    it.Valor = FldNum(rs, "ValorCuenta2");
    if (!calcular) it.ValorPs = PesosCampo(rs, "ValorCuenta2Ps");
  }
  CloseRs(rs);
  r.NItemsCta2 = static_cast<int16_t>(n);
  // AFPCuenta2 is recomputed from zero from this month's items.
  r.AFPCuenta2 = 0;
  for (int i = 0; i < r.NItemsCta2; ++i) {
    RegItemLiq& it = r.ItemsCta2[i];
    if (calcular) {
      // A fraction item only logs a non-positive base; it is still converted with that base.
      if (it.Tipo == 1 && !(r.BaseAPV > 0))
        WriteLogMes(QStringLiteral("LoadCta2: Valor inválido BaseAPV=") + StrNumPunto(r.BaseAPV));
      if (!APesosUnidad(r, QStringLiteral("Cuenta 2"), QStringLiteral("Cuenta 2"), it.Tipo, it.Valor, r.BaseAPV, false,
                        it.ValorPs))
        return false;
      if (!GrabaPesos(TablaCuenta2Emp(), r, it.Id, {{QStringLiteral("ValorCuenta2Ps"), it.ValorPs}}, escribe))
        return false;
    }
    r.AFPCuenta2 += it.ValorPs;
  }
  return true;
}

// Only the first matching row is used. TipoAfVol is cleared first, so a month with no row ends
// with no voluntary affiliation.
bool LoadAfVol(RegLiqEmpl& r, bool calcular) {
  r.TipoAfVol = 0;
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT TipoAfVol, ValorCapVol, ValorAhorroVol, UltimaCotizacion, AFP.CodPrevired, AFP.AFP FROM "
                     "AfiliadoVoluntario INNER JOIN AFP ON AfiliadoVoluntario.IdAFP = AFP.IdAFP WHERE AnoMes=? And "
                     "idEmpresa = ? And idEmpl = ? AND TipoAfVol > 0"),
      {r.AnoMes, V(gIdEmpresa), r.idEmpl}, true, QStringLiteral("LoadAfVol"));
  if (!rs) return false;
  if (rs->Eof()) {
    CloseRs(rs);
    return true;
  }
  r.AfVolNombre = FldTxt(rs, "AFP");
  r.AfVolCodAFP = FldTxt(rs, "CodPrevired");
  r.TipoAfVol = static_cast<uint8_t>(FldNum(rs, "TipoAfVol"));
  r.ValorCapVol = FldNum(rs, "ValorCapVol");
  r.ValorAhorroVol = FldNum(rs, "ValorAhorroVol");
  r.AfVolUltCoti = static_cast<uint8_t>(FldNum(rs, "UltimaCotizacion"));
  CloseRs(rs);
  // Without calcular, AfVolCap and AfVolAhorro keep whatever the record held.
  if (!calcular) return true;
  // Both amounts use the same unit (TipoAfVol), and unit 1 is a fraction of the base salary.
  const double base = r.SueldoBase;
  return APesosUnidad(r, QStringLiteral("capitalización afiliado voluntario"),
                      QStringLiteral("Capitalización Afiliado Voluntario"), r.TipoAfVol, r.ValorCapVol, base, false,
                      r.AfVolCap) &&
         APesosUnidad(r, QStringLiteral("ahorro afiliado voluntario"), QStringLiteral("ahorro afiliado voluntario"),
                      r.TipoAfVol, r.ValorAhorroVol, base, false, r.AfVolAhorro);
}

bool LoadCredCCAF(RegLiqEmpl& r, bool calcular, const EjecutaMes* escribe) {
  // Only credits with an instalment still due, or with no instalment count (NCuotas 0), are read.
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT IdCredCaja, Caja, TipoValor, ValorCuota, CodPrevired, TipoDesc, ValorCuotaPS, NCuotas, "
                     "CuotaActual  FROM CredCaja INNER JOIN Cajas ON CredCaja.IdCaja = Cajas.IdCaja WHERE AnoMes=? And "
                     "idEmpresa = ? And idEmpl = ? AND TipoValor > 0 And (CuotaActual <= NCuotas Or NCuotas=0) ORDER BY "
                     "IdCredCaja"),
      {r.AnoMes, V(gIdEmpresa), r.idEmpl}, true, QStringLiteral("LoadCredCCAF"));
  if (!rs) return false;
  int n = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++n) {
    ItemsLiqReserva(r.ItemsCredCCAF, n);
    RegItemLiq& it = r.ItemsCredCCAF[n];
    it = RegItemLiq{};
    it.Id = PesosCampo(rs, "IdCredCaja");
    it.Nombre = QStringLiteral("CredCaja ") + FldTxt(rs, "Caja");
    it.TipoDesc = static_cast<uint8_t>(FldNum(rs, "TipoDesc"));
    it.Tipo = static_cast<uint8_t>(FldNum(rs, "TipoValor"));
    it.Valor = FldNum(rs, "ValorCuota");
    it.NCuotas = static_cast<int16_t>(FldNum(rs, "NCuotas"));
    it.CuotaActual = static_cast<int16_t>(FldNum(rs, "CuotaActual"));
    if (!calcular) it.ValorPs = PesosCampo(rs, "ValorCuotaPS");
  }
  CloseRs(rs);
  r.NItemsCredCCAF = static_cast<int16_t>(n);
  for (int i = 0; i < r.NItemsCredCCAF; ++i) {
    RegItemLiq& it = r.ItemsCredCCAF[i];
    if (calcular) {
      // Like APVC, a credit accepts only pesos or UF, rounded to whole pesos.
      if (it.Tipo != 2 && it.Tipo != 3) return UnidadInvalida(r, it.Nombre, it.Tipo);
      if (!APesosUnidad(r, QStringLiteral("crédito CCAF"), QStringLiteral("crédito CCAF"), it.Tipo, it.Valor, 0, true,
                        it.ValorPs))
        return false;
      if (!GrabaPesos(TablaCredCaja(), r, it.Id, {{QStringLiteral("ValorCuotaPs"), it.ValorPs}}, escribe))
        return false;
    }
    // CredCCAFValor is not reset here; each credit adds to the value the record holds on entry.
    r.CredCCAFValor += it.ValorPs;
  }
  return true;
}
