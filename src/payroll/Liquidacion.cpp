/*
 * Computes one employee's payslip for a month in four stages, which CalcLiquidacion runs in order
 * over the same RegLiqEmpl and a shared CtxLiq. A stage returns Para to stop at once. It can
 * instead set c.ok to false and go on, so later checks still warn, but the result is then false.
 * OpcLiq decides what is written: EjecutaMesLiq yields a runner only when the options write, and
 * callers given nullptr keep values in the record. An optional ValoresMesLiq holding the month's
 * values and AFP rates replaces per-employee queries when its month matches. LiqHorasHastaLiquido
 * is the final stage in the run.
 */
#include "Liquidacion.h"

#include <QDate>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "AsigFam.h"
#include "CalcEtapas.h"
#include "Chequeos.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "Ley21227.h"
#include "LoadBonos.h"
#include "TablaMes.h"
#include "Loaders.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "SemanaCorrida.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

int16_t gNAvisoIMM = 0;
// When set, a past month is calculated without reading the employee's monthly snapshot.
bool gLiqSinEmplHist = false;

// The negative balance is carried only by an ordinary calculation (not a reliquidation) that
// writes and was not told to skip the carry.
bool LiqArrastraSaldo(const OpcLiq& opc) { return opc.idReliq == 0 && opc.Escribe() && !opc.SinArrastre; }

const EjecutaMes* EjecutaMesLiq(const OpcLiq& opc) {
  // Built once on first use and shared by every later writing calculation.
  static const EjecutaMes directo = EjecutaMesDirecto(true);
  return opc.Escribe() ? &directo : nullptr;
}

namespace {

int32_t HoyDia() {
  const QDate d = QDate::currentDate();
  return static_cast<int32_t>(DiaSerial(d.year(), d.month(), d.day()));
}

}  // namespace

// Age on the last day of the month. Example: born on 29 February, in a 28-day February the
// birthday has not come, so the year difference is reduced by one. A missing birth date gives 0.
uint8_t EdadFinMes(double fNacim, int32_t anoMes) {
  if (fNacim <= 0) return 0;
  int yn, mn, dn;
  SerialYmd(fNacim, &yn, &mn, &dn);
  const int y = anoMes / 100, m = anoMes % 100, d = DiasDelAnoMes(anoMes);
  int edad = y - yn;
  if (m < mn || (m == mn && d < dn)) --edad;
  return static_cast<uint8_t>(std::clamp(edad, 0, 255));
}

Etapa LiqPreparacion(RegLiqEmpl& r, CtxLiq& c) {
  const int32_t idReliq = c.opc.idReliq;
  // 1-3. Clearing.
  const bool retenc = r.AplicaRetenc3P;
  ClearRegLiq(r, idReliq);
  r.AplicaRetenc3P = idReliq >= 1 ? retenc : false;
  r.FVersion = static_cast<int32_t>(KovEnv.VersionFecha);
  r.DiasCalend = DiasDelAnoMes(r.AnoMes);
  r.Fecha = HoyDia();
  r.AnoMesAnt = static_cast<int32_t>(AnoMesAddMeses(r.AnoMes, -1));
  // The caption is appended to the warnings below so they show when they come from a
  // reliquidation.
  c.marca = idReliq != 0 ? QStringLiteral("(reliquidación)") + kCrLf : QString();
  // 4. Company-month parameters.
  if (!LoadAnoMesEmpr(r.AnoMes, gRegAnoMesEmpr)) return Etapa::Para;
  // 5-6.
  r.FechaLiq = static_cast<int32_t>(gFechaServidor);
  r.DiasMes = 30;
  if (!LoadEmplLiq(r)) return Etapa::Para;
  // Month inputs outside what their columns may hold (an older database, a
  // row written before its store checked it) stop the payslip, naming the row;
  // a run of many payslips read them once for the month.
  const auto filasFuera = [&]() -> QString {
    // Without the shared month values each payslip queries its own out-of-range inputs; with them,
    // the map is read and an employee it lacks has none.
    if (!c.mes) return TablaMesEmpleadoFuera(gIdEmpresa, r.AnoMes, r.idEmpl);
    const auto it = c.mes->filasFuera.find(r.idEmpl);
    return it == c.mes->filasFuera.end() ? QString() : it->second;
  };
  if (const QString fuera = filasFuera(); !fuera.isEmpty()) {
    MsgAviso(QStringLiteral("No se puede calcular la liquidación de ") + FmtNombrePropio(r.Nombre) +
                 QStringLiteral(" para ") + FmtAnoMes(r.AnoMes, 1) + QStringLiteral(": ") + fuera,
             MsgStyle::Exclamation);
    return Etapa::Para;
  }
  // 7.
  if (idReliq == 0 && r.NoLibroRemu)
    MsgAviso(QStringLiteral("Recuede que esta liquidación no se incluye en el Libro de Remuneraciones y tampoco se "
                            "incluye en el archivo de Previred."),
             MsgStyle::Information);
  // 8.
  r.Edad = EdadFinMes(r.FNacim, r.AnoMes);
  r.TopeImpAFPUF = TopeImpAFP(r.AnoMes, r.Regimen);
  r.TopeImpAFCUF = TopeImpAFC(r.AnoMes);
  SetCotizaSIS(r);
  // The observation only records the rule; SetCotizaSIS has already set CotizaSIS.
  if (r.Edad > 64 || r.Pensionado) r.Observ += QStringLiteral("Tiene 65 años o más o está pensionado, no cotiza SIS.") + kCrLf;
  // 9. Ended contract.
  if (r.FTermino > 0 && r.AnoMes > AnoMesDeFecha(r.FTermino)) {
    r.Vigente = false;
    if (MsgAviso(QStringLiteral("El empleado '") + r.Nombre + QStringLiteral("' tiene fecha de término en ") +
                     FmtFechaLarga(r.FTermino, 0) +
                     QStringLiteral(". Será considerado como Reliquidación, Premio o Bono posterior al finiquito.") +
                     kCrLf + QStringLiteral("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) != MsgResult::Yes) {
      // Declining the question fails the calculation as well as stopping it.
      c.ok = false;
      return Etapa::Para;
    }
  } else {
    r.Vigente = true;
  }
  // 10. Hire date after the month.
  if (AnoMesDeFecha(r.FIngreso) > r.AnoMes) {
    MsgExclama(QStringLiteral("La fecha de ingreso de '") + r.Nombre +
               QStringLiteral("' es posterior al mes a calcular."));
    return Etapa::Para;
  }
  // 11. A past month reads the month's employee snapshot.
  if (r.AnoMes < gAnoMesActual && !gLiqSinEmplHist) LoadEmplHistMes(r);
  // The automatic negative-balance bonus of the month is rebuilt by the
  // carry; a calculation that does not carry leaves it alone.
  if (LiqArrastraSaldo(c.opc))
    (*EjecutaMesLiq(c.opc))(QStringLiteral("DELETE FROM Bonos WHERE idEmpresa=? AND idEmpl = ? And AnoMes = ? And "
                                        "Imponible=2 And Cuota IS NULL And TipoValor=2 And "
                                        "Descrip='(Bono por saldo negativo.)'"),
                         {V(gIdEmpresa), r.idEmpl, r.AnoMes}, 0);
  // 12. Health insurer of the month; change to an indefinite contract.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idIsapre FROM IsapreEmp WHERE idEmpl=? And AnoMes=? And idEmpresa=?"),
                          {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("CalcLiquidacion"));
  if (rs && !rs->Eof()) r.idIsapre = static_cast<int32_t>(FldNum(rs, "idIsapre"));
  if (rs) CloseRs(rs);
  if (r.TipoPlazo == 1) {
    rs = OpenRsParams(gDbConn,
                      QStringLiteral("SELECT Desde FROM MovPersonal WHERE idEmpl=? And AnoMes=? And idEmpresa=? And TipoMov=8"),
                      {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("CalcLiquidacion"));
    if (rs && !rs->Eof()) {
      const int dia = DiaDeFecha(FldNum(rs, "Desde"));
      r.DiasPlazoFijo = static_cast<uint8_t>(std::clamp(dia - 1, 0, 30));
      r.DiaIngresoMes = static_cast<uint8_t>(std::clamp(dia, 0, 30));  // the day the payslip names
    }
    if (rs) CloseRs(rs);
  }
  // 13. AFP rates of the month.
  const ValoresMesLiq::Afp* afpMes = r.idAFP > 0 && c.mes ? c.mes->AfpDe(r.idAFP) : nullptr;
  if (afpMes) {
    r.NomAFP = afpMes->nombre;
    r.ComisAFP = RedondeaDec(afpMes->Comision, 6);
    r.ComSIS = TasaSISEmpl(r, afpMes->ComSIS);
    // The pensioner commission is kept in the context; LiqDetalleSueldo uses it in place of
    // ComisAFP for a pensioner.
    c.ComisPens = RedondeaDec(afpMes->ComPens, 6);
  } else if (r.idAFP > 0) {
    rs = OpenRsParams(gDbConn,
                      QStringLiteral("SELECT AFP.AFP, ComisAFP.Comision, ComisAFP.ComPens, ComisAFP.ComSIS FROM AFP INNER "
                                     "JOIN ComisAFP ON AFP.idAFP = ComisAFP.idAFP WHERE AFP.idAFP=? And ComisAFP.AnoMes = ?"),
                      {r.idAFP, r.AnoMes}, true, QStringLiteral("CalcLiquidacion"));
    if (rs && !rs->Eof()) {
      r.NomAFP = FldTxt(rs, "AFP");
      r.ComisAFP = RedondeaDec(FldNum(rs, "Comision"), 6);
      r.ComSIS = TasaSISEmpl(r, FldNum(rs, "ComSIS"));
      c.ComisPens = RedondeaDec(FldNum(rs, "ComPens"), 6);
    }
    if (rs) CloseRs(rs);
  }
  // 14.
  SetTasasSegCes(r);
  if (r.IdExCajaReg == -2) {
    r.ExCajaReg = QStringLiteral("S.S.S.");
  } else if (r.IdExCajaReg > 0) {
    rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ExCajaReg FROM ExCajasReg WHERE IdExCajaReg=?"), {r.IdExCajaReg},
                      true, QStringLiteral("CalcLiquidacion"));
    if (rs && !rs->Eof()) r.ExCajaReg = FldTxt(rs, "ExCajaReg");
    if (rs) CloseRs(rs);
  }
  // 15-16. Month values and caps in pesos.
  if (!LoadValoresMes(r, c.mes)) return Etapa::Para;
  r.TopeImpAFPPs = APesos((r.Regimen == 0 ? r.ValorUF : r.ValorUFAnt) * r.TopeImpAFPUF);
  r.TopeImpPs2 = APesos(r.TopeImpAFPUF * r.ValorUFAnt);
  r.TopeImpAFCPs = APesos(r.TopeImpAFCUF * r.ValorUF);
  r.TopeGratif = r.IMMGral * 4.75 / 12;
  // 17. Health plan value of a private insurer.
  if (r.idIsapre > 1) {
    rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ValorUF FROM IsapreEmp WHERE idEmpl=? AND AnoMes=? AND idEmpresa=?"),
                      {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("CalcLiquidacion"));
    const bool hay = rs && !rs->Eof();
    if (rs) CloseRs(rs);
    if (!hay) {
      MsgExclama(QStringLiteral("¡ADVERTENCIA!") + kCrLf +
                 QStringLiteral("Falta el valor del plan de salud para ") + r.Nombre + kCrLf +
                 QStringLiteral("en el período ") + FmtAnoMes(r.AnoMes, 0));
      c.ok = false;
    }
  }
  // 18. The unemployment-insurance option against the years of service.
  if (idReliq == 0 && !c.opc.Simulacion) {
    const QString nom = FmtNombrePropio(r.Nombre.trimmed());
    if (r.OptSegCes == 7 && r.AnosServicio <= 11)
      MsgExclama(nom +
                 QStringLiteral(
                     " no tiene más de 11 años cotizando, por lo tanto no correspondería la opción '... más "
                     "de 11 años' para el Seguro de Cesantía."));
    else if (r.OptSegCes == 1 && r.AnosServicio > 11)
      MsgExclama(nom +
                 QStringLiteral(
                     " tiene más de 11 años cotizando, por lo tanto le correspondería la opción '... más de "
                     "11 años' para el Seguro de Cesantía."));
  }
  // 19.
  if (r.OptSegCes == 7) r.Observ += QStringLiteral("Tiene más de 11 años cotizando.") + kCrLf;
  if (r.CotizaSIS && !c.opc.Simulacion) AvisoTasaSIS2021(r.AnoMes, r.ComSIS);
  // Fails when the movement ends before it starts, after its own message.
  if (!LoadMovLey21227(r)) return Etapa::Para;
  r.TituloLiq = QStringLiteral("Liquidación de Sueldo del mes de ") + FmtAnoMes(r.AnoMes, 1);
  return Etapa::Sigue;
}

Etapa LiqDetalleSueldo(RegLiqEmpl& r, CtxLiq& c) {
  // The employee's AFP by name, or by its code when the AFP row is missing.
  const auto AfpDe = [](const RegLiqEmpl& e) {
    if (!e.NomAFP.trimmed().isEmpty()) return e.NomAFP.trimmed();
    QString nombre;
    RsPtr a = OpenRsParams(gDbConn, QStringLiteral("SELECT AFP FROM AFP WHERE idAFP=?"), {e.idAFP}, true,
                           QStringLiteral("CalcLiquidacion"));
    if (a && !a->Eof()) nombre = FldVal(a, 0).toString().trimmed();
    if (a) CloseRs(a);
    // The name comes from the record first, then from the AFP table, and finally falls back to the
    // code.
    return nombre.isEmpty() ? QStringLiteral("de código ") + QString::number(e.idAFP) : nombre;
  };
  const QString mes = FmtAnoMes(r.AnoMes, 0);
  // 1. The month's salary detail.
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral(
          "SELECT s.SueldoBase, s.ImpSegCes, s.ImpSIS, s.Gratific, s.Colac, s.Moviliz, s.Comision as SComision,"
          "IsapreEmp.ValorUF as IsapreUf,IsapreEmp.Valor as ValGes,IsapreEmp.TipoValor as TValGes, IsapreEmp.idIsapre, "
          "Isapres.Isapre, s.DiasNoTrab,s.Bono, s.HorasExt, s.HorasExt100, s.DiasLicenc, s.MinAtrasos, s.MayorRet,"
          "s.OtrasHrsExt, s.idCCosto, CCostos.CCosto, CCostos.Descrip,s.AsigFamiliar, s.NCargasFam, s.NCargasMat, "
          "s.NCargasInv, s.TramoAsigFam, s.idZona, s.TSueldo, s.PTPesado,s.RebBImptoEx, s.AdicAfp, s.SegCovid, "
          "s.AFP_FCS,IsapreEmp.AdicSalud, IsapreEmp.monAdicSalud,s.nOtrasHrsExt,s.Retenc3P FROM ((Sueldos s LEFT JOIN "
          "IsapreEmp ON s.idEmpresa = IsapreEmp.idEmpresa AND s.AnoMes = IsapreEmp.AnoMes AND s.idEmpl = "
          "IsapreEmp.idEmpl) LEFT JOIN Isapres ON IsapreEmp.idIsapre = Isapres.idIsapre) LEFT JOIN CCostos ON "
          "s.idEmpresa=CCostos.idEmpresa AND s.idCCosto=CCostos.idCCosto WHERE s.idEmpl=? AND s.AnoMes=? AND "
          "s.idEmpresa=?"),
      {r.idEmpl, r.AnoMes, V(gIdEmpresa)}, true, QStringLiteral("CalcLiquidacion"));
  // A read that failed was told where it failed (a lost connection once):
  // no values are missing.
  if (!rs) {
    // The read already reported its failure, so no missing-values warning follows.
    c.ok = false;
    return Etapa::Para;
  }
  if (rs->Eof()) {
    // Closed here because the guard below is not yet in place.
    CloseRs(rs);
    MsgExclama(
        QStringLiteral("¡ADVERTENCIA!") + kCrLf + QStringLiteral("No se puede calcular liquidación de ") +
        mes + QStringLiteral(" para ") + r.Nombre + kCrLf +
        QStringLiteral("porque faltan valores en el detalle de Sueldos o Comisión AFP para el período ") +
        mes + c.marca);
    c.ok = false;
    return Etapa::Para;
  }
  // Closes the detail recordset on every return from here on, including the stopping ones.
  struct Cerrar {
    RsPtr& rs;
    ~Cerrar() {
      if (rs) CloseRs(rs);
    }
  } cerrar{rs};
  // 2. AFP commission.
  if (r.Regimen == 0) {
    if (r.Pensionado) {
      // An idAFP of -2 is exempt from the commission checks.
      if (r.idAFP != -2 && c.ComisPens == 0) {
        MsgExclama(QStringLiteral("¡ADVERTENCIA! falta comisión AFP para Pensionados de ") + AfpDe(r) +
              QStringLiteral(" (") + r.Nombre + QStringLiteral(") en el período ") + mes + c.marca);
        c.ok = false;
      }
      r.ComisAFP = c.ComisPens;
    } else {
      if (r.idAFP != -2 && r.ComisAFP == 0) {
        MsgExclama(QStringLiteral("¡ADVERTENCIA! falta comisión AFP ") + AfpDe(r) + QStringLiteral(" (") + r.Nombre +
              QStringLiteral(") en el período ") + mes + c.marca);
        c.ok = false;
      }
      // With idAFP -2 and no SIS rate, the month's highest SIS rate across all AFPs is used.
      if (r.CotizaSIS && r.ComSIS == 0 && r.idAFP == -2) {
        RsPtr m = OpenRsParams(gDbConn, QStringLiteral("SELECT Max(ComSis) as CSisM FROM ComisAFP WHERE AnoMes=?"),
                               {r.AnoMes}, true, QStringLiteral("CalcLiquidacion"));
        if (m && !m->Eof()) r.ComSIS = TasaSISEmpl(r, FldVal(m, 0).toDouble());
        if (m) CloseRs(m);
      }
    }
    // 3. The reduced 10% needs a suspension.
    r.AFP_FCS = FldNum(rs, "AFP_FCS") != 0;
    // The reduced 10% is allowed only with a suspension movement of type 13 or 14; otherwise it is
    // turned off and the payslip stops.
    if (r.AFP_FCS && r.TipoMov21227 != 13 && r.TipoMov21227 != 14) {
      MsgExclama(QStringLiteral("No puede rebajar el 10% de AFP si no está con Suspensión."));
      r.AFP_FCS = false;
      c.ok = false;
      return Etapa::Para;
    }
  }
  // 4. COVID insurance.
  if (FldNum(rs, "SegCovid") > 0) {
    if (gRegAnoMesEmpr.idCiaCovid == 0) {
      MsgExclama(QStringLiteral("No se ha seleccionado la compañia para el Seguro Covid-19."));
      c.ok = false;
      return Etapa::Para;
    }
    r.SegCovid = true;
  }
  // 5. 3% retention.
  r.AplicaRetenc3P = !c.opc.Simulacion && (r.AplicaRetenc3P || (FldNum(rs, "Retenc3P") != 0 && r.AnoMes > 202108));
  // 6. Health contract of the month.
  if (rs->Fields(QStringLiteral("idIsapre")).IsNull() && r.Nacional < 2) {
    MsgExclama(QStringLiteral("¡ADVERTENCIA!") + kCrLf +
               QStringLiteral("Falta ingresar la cotización de la ISAPRE/Fonasa para '") + r.Nombre +
               QStringLiteral("' en el período ") + mes + kCrLf +
               QStringLiteral("Debe hacerlo en Empleados >> Imposiciones de Salud.") + c.marca);
    c.ok = false;
  }
  // 7. SIS rate.
  if (!(r.ComSIS > 0 || !r.CotizaSIS || r.idAFP < 1)) {
    MsgExclama(QStringLiteral("¡ADVERTENCIA!") + kCrLf +
               QStringLiteral("Falta ingresar la comisión SIS para el período ") + mes + c.marca);
    c.ok = false;
    return Etapa::Para;
  }
  // 8. Salary type and days.
  const double tSueldo = FldNum(rs, "TSueldo");
  // A type of 0 is taken as 1. It has to be set before CalcDiasTrabajados, which depends on it.
  r.TSueldo = tSueldo == 0 ? uint8_t{1} : static_cast<uint8_t>(std::clamp(tSueldo, 0.0, 255.0));
  if (!CalcDiasTrabajados(r, true)) {
    c.ok = false;
    return Etapa::Para;
  }
  // The additional AFP flag is read only for regime 0 with a real AFP and no original licence
  // days.
  if (r.Regimen == 0 && r.idAFP >= 1 && r.DiasLicOrig == 0) r.AdicAFP = FldNum(rs, "AdicAfp") != 0;
  r.idCCosto = static_cast<int32_t>(FldNum(rs, "idCCosto"));
  r.CCosto = FldTxt(rs, "CCosto");
  r.Descrip = FldTxt(rs, "Descrip");
  r.NomIsapre = FldTxt(rs, "Isapre");
  // 9. Base salary and its codes.
  const double sb = FldNum(rs, "SueldoBase");
  if (r.Vigente) {
    // The rounded codes -1 and -2 (monthly salary only) stand for the minimum wage and the AFP cap
    // in pesos under regime 0. Small values are UF amounts, for example 25 UF at a UF of 30000
    // gives 750000. A contract that has ended leaves the base as cleared.
    const double cod = std::round(sb);
    if (r.TSueldo == 1 && cod == -1)
      r.SueldoBase = r.IMM;
    else if (r.TSueldo == 1 && cod == -2)
      r.SueldoBase = RedondeaDec(TopeImpAFP(r.AnoMes, 0) * r.ValorUF, 0);
    else if ((r.TSueldo == 1 && sb < 3000) || (r.TSueldo == 2 && sb < 100))
      r.SueldoBase = RedondeaDec(r.ValorUF * sb, 0);
    else
      r.SueldoBase = sb;
  }
  r.Bono = APesos(FldNum(rs, "Bono"));
  // This informational message appears only on an ordinary calculation.
  if (c.opc.idReliq == 0 && r.Bono > 0 && gEmprOpciones.PrtLiq != 0)
    MsgAviso(QStringLiteral("El bono que aparece, sólo se puede modificar o eliminar usando el formato reducido."),
             MsgStyle::Information);
  // 10. Entered bases.
  const auto avisoBase = [&](const char* que) {
    MsgExclama(QStringLiteral("Se encontró un '") + QLatin1String(que) + QStringLiteral("' para el período ") + mes +
          QStringLiteral(" de '") + r.Nombre + QStringLiteral("', y este empleado no tiene días de licencia.") + kCrLf +
          QStringLiteral("Verifique que corresponda o déjelo en blanco para que el sistema lo calcule.") + c.marca);
  };
  if (r.ConSegCes) {
    r.ImpSegCesSueldo = APesos(FldNum(rs, "ImpSegCes"));
    r.ImponSegCesCalc = r.ImpSegCesSueldo;
    r.ConImpSegCes = r.ImpSegCesSueldo > 0;
    if (r.ImpSegCesSueldo > 0 && r.DiasLic == 0) avisoBase("Imponible Seg. Cesan.");
  }
  if (r.CotizaSIS) {
    r.ImpSISSueldo = APesos(FldNum(rs, "ImpSIS"));
    r.ImponSIS = r.ImpSISSueldo;
    r.ConImpSIS = r.ImpSISSueldo > 0;
    if (r.ImpSISSueldo > 0 && r.DiasLic == 0 && !c.opc.Simulacion) avisoBase("Imponible SIS");
  }
  r.ImponSanna = APesos(std::min<double>(FldNum(rs, "ImpSIS"), r.TopeImpAFPPs));
  // A daily wage becomes a monthly base. Example: 20000 a day over 22 paid days gives 440000. A
  // failed attendance load fails the payslip but lets the stages continue.
  if (r.TSueldo == 2) {
    r.SueldoDiario = APesos(r.SueldoBase);
    if (!LoadAsistDiario(r)) c.ok = false;
    r.SueldoBase = r.DiasPagados * static_cast<double>(r.SueldoDiario);
    r.DiasTrabReal = r.DiasTrab;
  }
  // 11.
  r.Comision = APesos(FldNum(rs, "SComision"));
  r.MayorRet = APesos(FldNum(rs, "MayorRet"));
  r.Gratif = APesos(FldNum(rs, "Gratific"));
  r.idZona = static_cast<int16_t>(FldNum(rs, "idZona"));
  // 12.
  if (ExtranjeroNoCotiza(r.Nacional))
    r.RebBImptoEx = APesos(std::min<double>(FldNum(rs, "RebBImptoEx"), r.TopeImpAFPPs));
  // 13. Employer-side salary above the cap.
  if (r.TSueldo == 1 && r.Patronal && r.AnoMes < 202002) {
    const double topeUf = TopeImpAFP(r.AnoMes, r.Regimen);
    const double cap = RedondeaDec(topeUf * r.ValorUF, 0);
    if (r.SueldoBase > cap + 1)
      MsgExclama(QStringLiteral("El sueldo patronal de ") + FmtNombrePropio(r.Nombre.trimmed()) +
            QStringLiteral(" supera el tope imponible de ") + FmtMontoPayroll(topeUf, 2) + QStringLiteral(" UF.") +
            c.marca);
  }
  // 14. Meal, transport, overtime, lateness; minimum-wage warnings.
  if (r.Vigente) {
    r.Colac = APesos(FldNum(rs, "Colac"));
    r.Moviliz = APesos(FldNum(rs, "Moviliz"));
  }
  r.nHorasExt = FldNum(rs, "HorasExt");
  r.nHorasExt100 = FldNum(rs, "HorasExt100");
  r.nOtrasHrsExt = FldNum(rs, "nOtrasHrsExt");
  r.OtrasHrsExt = APesos(FldNum(rs, "OtrasHrsExt"));
  r.MinAtrasos = APesos(FldNum(rs, "MinAtrasos"));
  // Full-time weekly hours compare a day's pay share with a floor from the minimum wage; part-time
  // compares the minimum wage prorated by hours. Example: 20 hours against 450000 gives 200000, so
  // a base of 180000 warns.
  if (r.TSueldo != 2 && r.Vigente && r.SueldoBase < r.IMM) {
    if (r.HorasSem > 30) {
      const double hora = std::floor(7.0 / r.HorasSem * (r.SueldoBase / r.DiasMes));
      const double minimo = std::floor(r.IMM / 30 * (7.0 / 45)) + 100;
      if (minimo > hora)
        MsgExclama(QStringLiteral("El sueldo base de ") + r.Nombre + QStringLiteral(" en ") + mes +
              QStringLiteral(" es menor que el IMM, verifique que esté correcto.") + c.marca);
    } else if (std::floor(r.IMM / 45 * r.HorasSem) > std::floor(r.SueldoBase)) {
      MsgExclama(QStringLiteral("El sueldo base de ") + r.Nombre +
            QStringLiteral(" es menor que el IMM (Jornada Parcial), verifique que esté correcto.") + c.marca);
    }
  }
  // 15. Health plan values.
  r.IsapreUf = RedondeaDec(FldNum(rs, "IsapreUf"), 6);
  r.TValGes = static_cast<uint8_t>(FldNum(rs, "TValGes"));
  r.ValGes = FldNum(rs, "ValGes");
  // Type 3 values go through ChkValorMuyGrande with the previous month's UF, and other types are
  // taken as pesos. The same rule applies to the additional health amount below.
  if (r.TValGes == 3)
    ChkValorMuyGrande(QStringLiteral("GES"), r.ValGes, r.ValorUFAnt, r.GES, r.Nombre);
  else
    r.GES = APesos(r.ValGes);
  r.monAdicSalud = static_cast<uint8_t>(FldNum(rs, "monAdicSalud"));
  r.AdicSalud = FldNum(rs, "AdicSalud");
  if (r.monAdicSalud == 3)
    ChkValorMuyGrande(QStringLiteral("Adicional Salud"), r.AdicSalud, r.ValorUFAnt, r.AdicSaludPs, r.Nombre);
  else
    r.AdicSaludPs = APesos(r.AdicSalud);
  // 16.
  if (r.Regimen != 0) r.NomAFP.clear();
  // The family allowance is computed only for a current employee; a contract that has ended keeps
  // the cleared allowance.
  if (r.Vigente) {
    SueldoAsigFam s;
    s.NCargasFam = FldNum(rs, "NCargasFam");
    s.NCargasMat = FldNum(rs, "NCargasMat");
    s.NCargasInv = FldNum(rs, "NCargasInv");
    s.TramoAsigFam = FldNum(rs, "TramoAsigFam");
    s.AsigFamiliar = FldNum(rs, "AsigFamiliar");
    CalcAsigFamiliar(r, gRegAnoMesEmpr, s, c.opc.idReliq, c.opc.Simulacion);
  }
  // An employer-side employee has no compensation fund.
  r.idCCAFEmpl = r.Patronal ? 0 : static_cast<int32_t>(gRegAnoMesEmpr.idCCAF);
  r.PTPesado = FldNum(rs, "PTPesado");
  // 17. Law 20.281 minimum.
  if (r.FIngreso < DiaSerial(2008, 7, 21) && r.TSueldo == 1 && gEmprOpciones.Ley20281 != 0 && r.Vigente) {
    const int32_t minimo = APesos(RedondeaDec(r.HorasSem * (159000.0 / 45), 0));
    if (r.SueldoBase < minimo) {
      r.AjusteSueldoMin = APesos(minimo - r.SueldoBase);
      r.SueldoBase = minimo;
    } else if (r.SueldoBase < r.IMM) {
      MsgExclama(QStringLiteral("Atención") + kCrLf + kCrLf + QStringLiteral("El sueldo base de ") + r.Nombre +
            QStringLiteral(" es menor el que el Ingreso Mínimo Mensual.") + c.marca);
    }
  }
  return Etapa::Sigue;
}

Etapa LiqBonosYSemanaCorrida(RegLiqEmpl& r, CtxLiq& c) {
  // Retroactive allowances, voluntary savings and fund credits apply only to a current employee; a
  // simulation skips the credits, which may write through the runner.
  if (r.Vigente) {
    CalcCargasRetro(r);
    if (!LoadAfVol(r, true)) {
      c.ok = false;
      return Etapa::Para;
    }
    if (!c.opc.Simulacion && !LoadCredCCAF(r, true, EjecutaMesLiq(c.opc))) {
      c.ok = false;
      return Etapa::Para;
    }
  }
  // Must precede the factors and bonuses that use the days without licence.
  FactorDiasSinLicencia(r, gRegAnoMesEmpr.DiasMes);
  r.FactorDiasPag = r.DiasMes > 0 ? r.DiasPagados / static_cast<double>(r.DiasMes) : 0;
  // Example: 30 paid days, 10 of vacation, with the DescVacMovCol option give 20/30. A
  // reduced-hours movement adds its own days, and the result is clamped to 0..1.
  const double colMov = (r.TipoMov21227 == 15 ? r.Dias21227 : 0) +
                        (gEmprOpciones.DescVacMovCol != 0 ? r.DiasPagados - r.DiasVacac : r.DiasPagados);
  r.FactorColMov = r.DiasMes > 0 ? std::clamp(colMov / r.DiasMes, 0.0, 1.0) : 0;
  // SinBonos skips both the bonuses and the weekly rest pay, which is computed from them.
  if (!c.opc.SinBonos) {
    // A calculation that stores nothing leaves the bonuses' peso values as
    // they are.
    if (!LoadBonosLiq(r, EjecutaMesLiq(c.opc), c.opc.Simulacion)) {
      c.ok = false;
      return Etapa::Para;
    }
    if (!CalcSemanaCorrida(r, c.opc.idReliq)) {
      c.ok = false;
      return Etapa::Para;
    }
  }
  return Etapa::Sigue;
}

bool CalcLiquidacion(RegLiqEmpl& r, const OpcLiq& opc, const ValoresMesLiq* mes) {
  // A guard built from the reliquidation id; when it is not Ok, nothing runs.
  const GuardaCalcLiq guarda(opc.idReliq);
  if (!guarda.Ok()) return false;
  CtxLiq c;
  c.opc = opc;
  // Shared month values for another month are ignored, and the stages then query per employee.
  if (mes && mes->anoMes == r.AnoMes) c.mes = mes;
  for (const auto etapa : {LiqPreparacion, LiqDetalleSueldo, LiqBonosYSemanaCorrida, LiqHorasHastaLiquido})
    if (etapa(r, c) == Etapa::Para || ConexionPerdida()) return false;
  return c.ok;
}

// Builds OpcLiq from the flags; every other option keeps its default.
bool CalcLiquidacion(RegLiqEmpl& r, int32_t idReliq, bool simulacion, bool sinSegCes, bool sinBonos,
                     const ValoresMesLiq* mes) {
  OpcLiq o;
  o.idReliq = idReliq;
  o.Simulacion = simulacion;
  o.SinSegCes = sinSegCes;
  o.SinBonos = sinBonos;
  return CalcLiquidacion(r, o, mes);
}

// True when there is no connection, it was lost, its transaction broke or it is not open.
bool ConexionPerdida() { return !gDbConn || gDbConn->Lost() || gDbConn->BrokenTrans() || !gDbConn->IsOpen(); }
