/*
 * Computes the payslip items of the law 21227 movements of an employee's month: suspensions
 * (TipoMov 13 and 14) and reductions of hours (15). LoadMovLey21227 must run first: it copies the
 * month's first movement into the RegLiqEmpl and sets DiaDesde21227, without which CalcLey21227
 * does nothing. CalcLey21227 derives the bases and contributions, calling BaseRefLey21227 for a
 * reduction with licences, and ValorLey21227 reads some results back by key. Warnings about the
 * legal end dates are counted in file-wide counters that AvisosLey21227Reset sets back to 0.
 */
#include "Ley21227.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "Fechas.h"
#include "Liquidacion.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "TablaMes.h"
#include "Tasas.h"
#include "ValoresMes.h"

namespace {

// Warnings shown since the last AvisosLey21227Reset; each kind stops after 5.
int16_t gNAvisoReducJornada = 0;
int16_t gNAvisoSuspension = 0;

int32_t P(double x) { return APesos(x); }  // whole pesos, halves to even

// Licence days inside the movement (a partial licence counts half).
double LicenciasEnMov(const RegLiqEmpl& r) {
  // Only licences starting between the movement's first and last day count; the sum is rounded to
  // 2 decimals, so 4 full days and 3 partial days give 5.5, and none gives 0.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT count(*) as nLic, Sum(nDias * CASE WHEN Parcial<>0 THEN 0.5 ELSE 1 END) as "
                                         "N FROM Licencias WHERE idEmpresa=? And idEmpl=? AND AnoMes=? And (DiaInicio "
                                         "BETWEEN ? And ?)"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes, r.DiaDesde21227, r.DiaHasta21227}, true,
                          QStringLiteral("Ley21227"));
  double n = 0;
  if (rs && !rs->Eof()) n = RedondeaDec(FldNum(rs, "N"), 2);
  if (rs) CloseRs(rs);
  return n;
}

// Absence days (types 4 and 6) inside the movement: the first group read.
double AusenciasEnMov(const RegLiqEmpl& r) {
  // Rows come one per type ordered by Tipo, so when both types have days in the range only those
  // of type 4 are counted.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Sum(nDias) as N, Sum(nHabiles) as nHab, Sum(nHoras) as nHora FROM "
                                         "DiasLibres WHERE idEmpresa=? And idEmpl=? AND AnoMes=? And Tipo IN (4,6) And "
                                         "(DiaInicio BETWEEN ? And ?) GROUP BY Tipo ORDER BY Tipo"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes, r.DiaDesde21227, r.DiaHasta21227}, true,
                          QStringLiteral("Ley21227"));
  double n = 0;
  if (rs && !rs->Eof()) n = RedondeaDec(FldNum(rs, "N"), 2);
  if (rs) CloseRs(rs);
  return n;
}

// Vacation days inside the movement: calendar days and working days.
void VacacionesEnMov(RegLiqEmpl& r) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Sum(nDias) as N, Sum(nHabiles) as nHab FROM DiasLibres WHERE idEmpresa=? "
                                         "And idEmpl=? AND AnoMes=? And Tipo=1 And (DiaInicio BETWEEN ? And ?)"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes, r.DiaDesde21227, r.DiaHasta21227}, true,
                          QStringLiteral("Ley21227"));
  // Rounded to whole days and clamped to 0-255 to fit the byte fields; with no row the fields keep
  // their values.
  const auto dias = [](double v) { return static_cast<uint8_t>(std::clamp(P(v), 0, 255)); };
  if (rs && !rs->Eof()) {
    r.DiasVacac21227 = dias(FldNum(rs, "N"));
    r.DiasVacacHab21227 = dias(FldNum(rs, "nHab"));
  }
  if (rs) CloseRs(rs);
}

}  // namespace

void AvisosLey21227Reset() { gNAvisoReducJornada = gNAvisoSuspension = 0; }

bool LoadMovLey21227(RegLiqEmpl& r) {
  if (r.AnoMes < 202004) return true;
  // Only the first movement of types 13 to 15 by Desde is read; a failed query or no movement
  // returns true and leaves r unchanged.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT TipoMov, Desde, Hasta, Reduc21227, ImponPactado, PRenta21227, PlanUF21227, "
                                         "PagoAFC21227 FROM MovPersonal WHERE idEmpresa=? And AnoMes=? And idEmpl=? And "
                                         "TipoMov >= 13 And TipoMov <= 15 ORDER BY Desde"),
                          {V(gIdEmpresa), r.AnoMes, r.idEmpl}, true, QStringLiteral("LoadMovLey21227"));
  if (!rs) return true;
  if (rs->Eof()) {
    CloseRs(rs);
    return true;
  }
  const int32_t desde = static_cast<int32_t>(FldNum(rs, "Desde"));
  const int32_t hasta = static_cast<int32_t>(FldNum(rs, "Hasta"));
  const int dDesde = DiaDeFecha(desde), dHasta = DiaDeFecha(hasta);
  // A movement ending before it starts stops the calculation with false after the warning.
  if (hasta < desde || dHasta < dDesde) {
    CloseRs(rs);
    MsgAviso(QStringLiteral("El movimiento de la Ley 21227 de ") + r.Nombre.trimmed() + QStringLiteral(" en ") +
                 FmtAnoMes(r.AnoMes, 0) + QStringLiteral(" termina (") + FmtFechaLarga(hasta, 0) +
                 QStringLiteral(") antes de empezar (") + FmtFechaLarga(desde, 0) +
                 QStringLiteral("); corríjalo en Movimientos de Personal."),
             MsgStyle::Exclamation);
    return false;
  }
  r.TipoMov21227 = static_cast<uint8_t>(FldNum(rs, "TipoMov"));
  r.Desde21227 = desde;
  r.DiaDesde21227 = static_cast<uint8_t>(dDesde);
  r.DiaHasta21227 = static_cast<uint8_t>(dHasta);
  r.Reduc21227 = FldNum(rs, "Reduc21227");
  r.ImponPactado21227 = P(FldNum(rs, "ImponPactado"));
  r.ConImponPactado21227 = r.ImponPactado21227 > 10;
  r.PRenta21227 = FldNum(rs, "PRenta21227");
  r.PlanUF21227 = FldNum(rs, "PlanUF21227");
  r.PagoAFC21227 = P(FldNum(rs, "PagoAFC21227"));
  r.Dias21227 = static_cast<uint8_t>(r.DiaHasta21227 - r.DiaDesde21227 + 1);
  CloseRs(rs);
  // A suspension whose base was typed in the movement takes it instead of
  // the previous months' bases (CalcLey21227).
  r.ImponAntManual = (r.TipoMov21227 == 13 || r.TipoMov21227 == 14) && r.ImponPactado21227 >= 2 ? 1 : 0;
  if (r.TipoMov21227 == 15) {
    // The month's day count leaves out the free days inside a reduction of
    // hours; the payslip adds these vacation days back.
    VacacionesEnMov(r);
    r.DiasLic21227 = LicenciasEnMov(r);
    r.DiasNoTrab21227 = AusenciasEnMov(r);
    // The agreed base times the share of absence and licence days in the movement's days (at most
    // the month's), never above the whole base: 600000 with 3 absence and 3 licence days over 30
    // gives 120000.
    const double d = std::min<double>(r.DiasMes, r.Dias21227);
    if (d > 0) r.ValNoTrab21227 = P(r.ImponPactado21227 * std::min(1.0, (r.DiasNoTrab21227 + r.DiasLic21227) / d));
  }
  return true;
}

void BaseRefLey21227(RegLiqEmpl& r, uint8_t& diasMesRef, bool show) {
  // Both licence bases start at 0, so without a reference month they stay 0 unless the salary row
  // has typed amounts.
  diasMesRef = 0;
  r.ImponLicSC21227 = r.ImponLicAfp21227 = 0;
  // The reference month is the latest one before this month, not before the hiring month, with no
  // licence days and no law 21227 movement.
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev, s.DiasMensuales FROM (Resumen r INNER JOIN Sueldos "
                     "s ON r.idEmpl = s.idEmpl And r.AnoMes = s.AnoMes And r.idEmpresa = s.idEmpresa) LEFT JOIN QMov21227 "
                     "q ON r.idEmpl = q.idEmpl And r.AnoMes = q.AnoMes And r.idEmpresa = q.idEmpresa WHERE r.idEmpresa=? "
                     "AND r.idEmpl=? And r.AnoMes<? AND r.DiasLic=0 And r.AnoMes >= ? And q.TipoMov IS NULL ORDER BY "
                     "r.AnoMes DESC"),
      {V(gIdEmpresa), r.idEmpl, r.AnoMes, AnoMesDeFecha(r.FIngreso)}, true, QStringLiteral("BaseRefLey21227"));
  bool hay = false;
  int32_t mesRef = 0;
  double prevRef = 0;
  if (rs && !rs->Eof()) {
    hay = true;
    mesRef = static_cast<int32_t>(FldNum(rs, "AnoMes"));
    const double dm = FldNum(rs, "DiasMensuales");
    diasMesRef = static_cast<uint8_t>(dm > 0 && dm <= 31 ? dm : 30);
    // Licence days, at most the month's days, are valued at the reference month's daily base:
    // 900000 over 30 days with 5 licence days gives 150000. The unemployment-insurance base takes
    // the larger of its base and the pension base.
    const double k = std::min<double>(diasMesRef, r.DiasLic21227);
    prevRef = FldNum(rs, "ImponPrev");
    const double sc = std::max(FldNum(rs, "ImponSegCesEmpl"), prevRef);
    r.ImponLicSC21227 = P(RedondeaDec(sc / diasMesRef * k, 0));
    r.ImponLicAfp21227 = P(RedondeaDec(prevRef / diasMesRef * k, 0));
  }
  if (rs) CloseRs(rs);
  if (r.ImpSegCesSueldo > 0) r.ImponLicSC21227 = r.ImpSegCesSueldo;
  if (r.ImpSISSueldo > 0) r.ImponLicAfp21227 = r.ImpSISSueldo;
  // Amounts typed in the salary row win, and the message appears only when asked for and not both
  // were typed.
  if ((r.ImpSegCesSueldo > 0 && r.ImpSISSueldo > 0) || !show) return;
  const QString nombre = FmtNombrePropio(r.Nombre.trimmed());
  if (!hay)
    MsgAviso(nombre + QStringLiteral(" no tiene un mes anterior sin licencia, debe ingresar el imponible que se debe "
                                     "usar en la ficha de sueldos."),
             MsgStyle::Exclamation);
  else
    MsgAviso(QStringLiteral("Como ") + nombre + QStringLiteral(" tiene licencia, se usa el imponible de ") +
                 FmtAnoMes(mesRef, 0) + QStringLiteral(" ($") + FmtMontoPayroll(prevRef, 0) +
                 QStringLiteral(") para la ley 21227."),
             MsgStyle::Information);
}

bool CalcLey21227(RegLiqEmpl& r, const RegAnoMesEmprT& am, bool show, const EjecutaMes* escribe) {
  if (r.DiaDesde21227 == 0 || r.AnoMes < 202004) return true;
  // 2. Share of the month.
  const double n = std::min<double>(std::min<double>(r.Dias21227, 30), r.DiasMes);
  // s is the month's share the movement covers: 15 days in a 30-day month of 31 calendar days
  // gives 0.5; covering the calendar month, or a month without days, gives 1.
  const double s = n >= r.DiasCalend || r.DiasMes <= 0 ? 1.0 : n / r.DiasMes;
  const double tope = r.TopeImpAFPPs, topeAFC = r.TopeImpAFCPs;
  const bool reduc = r.TipoMov21227 == 15;
  int32_t eP = 0;  // base of the old-regime contribution
  if (reduc) {
    if (r.AnoMes > 202112 && gNAvisoReducJornada < 5) {
      ++gNAvisoReducJornada;
      MsgAviso(QStringLiteral("Atención") + kCrLf +
                   QStringLiteral("Según el DS 2097 la Reducción de Jornada sólo se puede aplicar hasta el 31 de "
                                  "diciembre de 2021, por favor, verifique si hubo un cambio en la ley."),
               MsgStyle::Exclamation);
    }
    r.TotTribut += r.ImponPactado21227;
    // Licence days are read again, and the licence bases refreshed only when there are some.
    r.DiasLic21227 = LicenciasEnMov(r);
    if (r.DiasLic21227 > 0) {
      uint8_t dmr = 0;
      BaseRefLey21227(r, dmr, show);
    }
    r.DiasNoTrab21227 = AusenciasEnMov(r);
    const double d = std::min<double>(r.DiasMes, r.Dias21227);
    r.ValNoTrab21227 = d > 0 ? P(r.ImponPactado21227 * std::min(1.0, (r.DiasNoTrab21227 + r.DiasLic21227) / d)) : 0;
    r.TotTribut -= r.ValNoTrab21227;
    // What remains of the agreed base after the days not worked, limited to the room the month's
    // SIS base leaves under the AFP cap; the AFC payment and accident base take the same value.
    const double pp = static_cast<double>(r.ImponPactado21227) - r.ValNoTrab21227;
    r.ImponAfp21227 = P(std::min(pp, tope - r.ImponSIS));
    r.PagoAFC21227 = r.ImponAfp21227;
    r.ImponSCTrab21227 = P(std::min(pp, topeAFC - r.ImponSegCes));
    r.ImponAcc21227 = r.ImponAfp21227;
    r.CotAcc21227 = P(am.PorcSeguro * static_cast<double>(r.ImponAfp21227));
    // e values only the absence days, not licences. When the agreed base plus the month's
    // unemployment-insurance base, less e, passes the AFC cap, the employer base is the room left
    // under it; otherwise the worker base less e plus the licence base.
    const double e = d > 0 ? P(r.ImponPactado21227 * std::min(1.0, r.DiasNoTrab21227 / d)) : 0;
    if (static_cast<double>(r.ImponPactado21227) + r.ImponSegCes - e > topeAFC)
      r.ImponSC21227 = P(topeAFC - r.ImponSegCes);
    else
      r.ImponSC21227 = P(r.ImponSCTrab21227 - e + r.ImponLicSC21227);
    if (r.CotizaSIS) {
      r.ImponSIS21227 = P(std::min(r.ImponSCTrab21227 + r.ImponLicAfp21227 - e, tope));
      r.CotSis21227 = P(r.ImponSIS21227 * r.ComSIS);
    }
    r.CotAcc21227 = P(r.CotAcc21227 + TasaSanna(r.AnoMes) * std::min<double>(r.ImponLicAfp21227, tope));
    eP = r.ImponAfp21227;
  } else {
    if (show && (r.AnoMes > 202106 || (r.AnoMes == 202106 && r.DiaHasta21227 > 6)) && gNAvisoSuspension < 5) {
      ++gNAvisoSuspension;
      MsgAviso(QStringLiteral("Atención") + kCrLf +
                   QStringLiteral("Según el DS 2097 los Pactos de Suspensión del Contrato sólo se puede aplicar hasta "
                                  "el 6 de junio de 2021, por favor, verifique si hubo un cambio en la ley."),
               MsgStyle::Exclamation);
    }
    // o feeds the unemployment-insurance and accident bases, c the pension base and b the estimate
    // of the AFC payment; a typed base of 2 or more serves all three.
    const double base0 = static_cast<double>(P(r.SueldoBase + r.Bono)) + r.Gratif;
    double o, c, b;
    if (r.ImponPactado21227 >= 2) {
      o = c = b = r.ImponPactado21227;
    } else {
      o = base0;
      const int32_t mesIng = AnoMesDeFecha(r.FIngreso);
      // April 2020 takes the latest earlier month since hiring with no licence or absence days,
      // the larger of its two bases when above 0; b stays 0.
      if (r.AnoMes == 202004) {
        RsPtr rs = OpenRsParams(gDbConn,
                                QStringLiteral("SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev FROM Resumen as r WHERE "
                                               "r.idEmpresa=? AND r.idEmpl=? And r.AnoMes<? AND r.DiasLic=0 And "
                                               "r.DiasNoTrab=0 And r.AnoMes >= ? ORDER BY r.AnoMes DESC"),
                                {V(gIdEmpresa), r.idEmpl, r.AnoMes, mesIng}, true, QStringLiteral("CalcLey21227"));
        if (rs && !rs->Eof()) {
          const double m = std::max(FldNum(rs, "ImponPrev"), FldNum(rs, "ImponSegCesEmpl"));
          if (m > 0) o = m;
        }
        if (rs) CloseRs(rs);
        c = o;
        b = 0;
      } else {
        RsPtr rs = OpenRsParams(gDbConn,
                                QStringLiteral("SELECT r.AnoMes, r.ImponSegCesEmpl, r.ImponPrev, r.ImponAfp21227, "
                                               "r.ImponSC21227 FROM Resumen as r WHERE r.idEmpresa=? AND r.idEmpl=? And "
                                               "r.AnoMes >= ? AND r.AnoMes <? And r.DiasLic=0 ORDER BY r.AnoMes DESC"),
                                {V(gIdEmpresa), r.idEmpl, mesIng, r.AnoMes}, true, QStringLiteral("CalcLey21227"));
        double suma = 0, p1 = 0;
        int cuenta = 0, leidas = 0;
        bool empezo = false;
        // Rows run newest first. Months before the first qualifying one (no law 21227 bases, some
        // base) are skipped uncounted; from it on up to 3 rows are read, qualifying or not. o
        // takes the first qualifying month's larger base, b the mean pension base of the
        // qualifying ones: 800000 and 700000 with a third month without base give 750000.
        for (; rs && !rs->Eof() && leidas < 3; rs->MoveNext()) {
          const double prev = FldNum(rs, "ImponPrev"), sce = FldNum(rs, "ImponSegCesEmpl");
          const bool califica =
              FldNum(rs, "ImponAfp21227") == 0 && FldNum(rs, "ImponSC21227") == 0 && (sce > 0 || prev > 0);
          if (califica) {
            if (!empezo) p1 = std::max(prev, sce);
            empezo = true;
            suma += prev;
            ++cuenta;
          }
          if (empezo) ++leidas;
        }
        if (rs) CloseRs(rs);
        if (cuenta > 0) {
          o = p1;
          b = P(suma / cuenta);
        } else {
          // Without such a month b falls back to salary base plus gratification, like o.
          if (show)
            MsgAviso(QStringLiteral("Como no tiene sueldo anterior, se usa el sueldo base de este mes más la "
                                    "gratificación."),
                     MsgStyle::Information);
          b = o;
        }
        // Licence days scale c and b by the share of days worked: 6 licence days in 30 leave 0.8.
        if (r.DiasLic21227 > 0 && r.DiasMes > 0) {
          const double f = std::max(0.0, (r.DiasMes - r.DiasLic21227) / static_cast<double>(r.DiasMes));
          c = P(o * f);
          b = P(b * f);
        } else {
          c = o;
        }
      }
    }
    // Capped at 1; below 0.5 it becomes 1 from 202005 and 0.5 before.
    if (r.PRenta21227 > 1) r.PRenta21227 = 1;
    if (r.PRenta21227 < 0.5) r.PRenta21227 = r.AnoMes >= 202005 ? 1.0 : 0.5;
    double dv, sh = s;
    // With TSueldo 2 and a typed base the typed amount is used whole, without the month's share;
    // otherwise c is stored back as the movement's base.
    if (r.TSueldo == 2 && r.ImponPactado21227 > 0) {
      dv = r.ImponPactado21227;
      sh = 1;
    } else {
      r.ImponPactado21227 = P(c);
      dv = c;
    }
    // eP, the old-regime base, leaves out the income share that the pension base includes.
    eP = P(std::min(dv, tope) * sh);
    const double v = P(std::min(dv, tope) * sh * r.PRenta21227);
    r.ImponAfp21227 = P(std::min(v, tope - r.ImponSIS));
    if (r.AnoMes >= 202005) {
      const bool cubierto = r.CotizaSIS || r.idAFP > 0;
      // A missing payment is only warned about; contributions based on it stay 0.
      if (r.PagoAFC21227 == 0 && cubierto) {
        MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                     QStringLiteral("No se ha ingresado el monto pagado por la AFC. Las cotizaciones basadas en este "
                                    "monto quedarán en cero."),
                 MsgStyle::Exclamation);
      } else if (cubierto && (r.PagoAFC21227 < 0 || (r.PagoAFC21227 >= 1 && r.PagoAFC21227 <= 100))) {
        // A negative amount or one from 1 to 100 asks for an estimate as a percentage (70 when
        // negative); a partial suspension cannot be estimated and stops with false, as does
        // declining the question.
        if (r.Dias21227 < r.DiasMes || (r.DiasMes == 30 && r.Dias21227 < am.DiasMes)) {
          MsgAviso(QStringLiteral("En el caso de una Suspensión Parcial es necesario que ingrese el monto pagado por la "
                                  "AFC al trabajador en la ventana Movimientos de Personal."),
                   MsgStyle::Exclamation);
          return false;
        }
        const int pct = r.PagoAFC21227 < 1 ? 70 : r.PagoAFC21227;
        if (show) {
          QString expl;
          if (r.PagoAFC21227 >= 1)
            expl = QStringLiteral("ATENCIÓN") + kCrLf + QStringLiteral("El sistema puede calculat el ") +
                   QString::number(pct) +
                   QStringLiteral("% del promedio del imponible de los ultimos 3 meses como \"estimación\" de lo "
                                  "pagado por la AFC a ") +
                   r.Nombre +
                   QStringLiteral(", este valor se usará para el cálculo de la cotización de la AFP y el SIS.") +
                   kCrLf + QStringLiteral("Este valor se guardará en los Movimientos de Personal y reemplazará el ") +
                   QString::number(pct) + QStringLiteral("%.");
          else
            expl = QStringLiteral("ATENCIÓN") + kCrLf + QStringLiteral("No se ha ingresado lo pagado por la AFC a ") +
                   r.Nombre + QStringLiteral(", se \"estimará\" un 70% del promedio de los últimos 3 meses.") + kCrLf +
                   QStringLiteral("Este valor se guardará en los Movimientos de Personal en la columna Pago AFC.");
          if (MsgAviso(expl + kCrLf +
                           QStringLiteral("¿Desea que el sistema haga esta estimación, considerando que ésta puede ser "
                                          "diferente de lo entregado por la AFC?"),
                       MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
            return false;
        }
        // The capped base b times s and the percentage: b 750000 with s 1 and 70 gives 525000.
        r.PagoAFC21227 = P(std::min(b, tope) * s * pct / 100.0);
        // A calculation that stores nothing keeps the estimate in the payslip it shows.
        if (escribe && !(*escribe)(QStringLiteral("UPDATE MovPersonal SET PagoAFC21227=? WHERE idEmpresa=? And "
                                                  "AnoMes=? And idEmpl=? And TipoMov=? And Desde=?"),
                                   {r.PagoAFC21227, V(gIdEmpresa), r.AnoMes, r.idEmpl, r.TipoMov21227, r.Desde21227}, 0))
          return false;
      } else if (show && static_cast<double>(r.ImponSIS) + r.PagoAFC21227 > tope) {
        // Asked only where questions are allowed: a reliquidation or a
        // simulation keeps the stored amount.
        if (MsgAviso(QStringLiteral("El imponible del trabajador más lo pagado por la AFC superan el Tope Imponible "
                                    "para AFP.") +
                         kCrLf + QStringLiteral("¿Desea ajustar lo pagado por la AFC?"),
                     MsgStyle::YesNo | MsgStyle::Exclamation) == MsgResult::Yes)
          r.PagoAFC21227 = P(std::max(0.0, tope - r.ImponSIS));
      }
    } else {
      r.PagoAFC21227 = r.ImponAfp21227;
    }
    r.PagoAFC21227 = P(std::min<double>(r.PagoAFC21227, tope));
    // The unemployment-insurance and accident bases come from o with the month's share and the
    // income share, the worker base from dv; each stays within the room left under the AFC cap.
    const double bsc = P(std::min(o, topeAFC) * s * r.PRenta21227);
    r.ImponSC21227 = P(std::min(bsc, topeAFC - r.ImponSegCes));
    r.ImponSCTrab21227 =
        P(std::min<double>(P(std::min(dv, topeAFC) * s * r.PRenta21227), topeAFC - r.ImponSegCesEmpl));
    r.ImponAcc21227 = P(std::min(bsc, tope));
    r.CotAcc21227 = P(r.ImponAcc21227 * TasaSanna(r.AnoMes));
  }
  // 5. Common part.
  const double pagoTope = std::min<double>(r.PagoAFC21227, tope);
  // The old regime applies its rate to eP; otherwise only an employee with idAFP above 0 and
  // AFP_FCS unset gets a value, from the payment capped at the AFP cap times ComisAFP plus 0.1.
  if (r.Regimen != 0)
    r.CotAfp21227 = P(r.PorcRegAnt * static_cast<double>(eP));
  else if (r.idAFP > 0 && !r.AFP_FCS)
    r.CotAfp21227 = P(pagoTope * (r.ComisAFP + 0.1));
  if (!reduc && r.CotizaSIS) r.CotSis21227 = P(pagoTope * r.ComSIS);
  if (r.idCCAFEmpl > 0 && r.idIsapre == 1) r.CotCCAF21227 = P(am.PorcCaja * static_cast<double>(r.ImponAfp21227));
  if (r.idIsapre > 0) {
    const int32_t l = P(r.ImponAfp21227 * 0.07);
    r.CotSalud21227 = l;
    if (r.IsapreUf > 0) {
      // With FactorSinLic 1 the plan is cut by the licence days over 30: 6 days keep 80%.
      if (r.FactorSinLic == 1 && r.DiasLic21227 > 0)
        r.SaludPlanMes = P(r.SaludPlanMes * std::max(0.0, (30.0 - r.DiasLic21227) / 30.0));
      if (r.PlanUF21227 > 0) {
        r.PlanPs21227 = P(std::max<double>(l, r.PlanUF21227 * r.ValorUF * r.FactorSinLic));
        r.CotSalud21227 = std::min(r.SaludPlanMes, r.PlanPs21227);
      }
      r.CotSalud21227 = std::max(r.CotSalud21227, l);
      const double t = std::min((static_cast<double>(r.ImponPrev) + r.ImponAfp21227) * 0.07,
                                r.TopeImpAFPPs * r.PropMesTrab * 0.07);
      r.SaludPlanMes = P(std::max<double>(r.SaludPlanMes, t));
      // When the ordinary Isapre amount plus this contribution reaches the plan, Isapre becomes
      // the remainder and CotizTotal changes by the difference; a nonzero Isapre7 is limited to 7%
      // of the SIS base and the rest is the additional.
      if (static_cast<double>(r.Isapre) + r.CotSalud21227 >= r.SaludPlanMes) {
        r.CotizTotal -= r.Isapre;
        r.Isapre = std::max(0, r.SaludPlanMes - r.CotSalud21227);
        if (r.Isapre7 > 0) r.Isapre7 = P(std::min<double>(r.Isapre, r.ImponSIS * 0.07));
        r.AdicIsapre = r.Isapre - r.Isapre7;
        r.CotizTotal += r.Isapre;
      }
    } else {
      r.SaludPlanMes = P(r.ValorUF * 1000);
    }
  }
  // Only a reduction adds its contributions to CotizTotal, here and below.
  if (reduc) r.CotizTotal += r.CotSalud21227;
  if (r.OptSegCes == 1 || r.OptSegCes == 7) {
    const bool op7 = r.OptSegCes == 7;
    // With TipoPlazo 1 the worker pays 0.006 of the worker base (none with option 7) and the
    // employer 0.024 (0.008 with option 7); otherwise the employer pays both rates on its base.
    if (r.TipoPlazo == 1) {
      r.CotSCesTrab21227 = op7 ? 0 : P(r.ImponSCTrab21227 * 0.006);
      r.CotSCesEmpr21227 = P(r.ImponSC21227 * (op7 ? 0.008 : 0.024));
    } else {
      r.CotSCesTrab21227 = 0;
      r.CotSCesEmpr21227 = P(r.ImponSC21227 * (op7 ? 0.006 + 0.008 : 0.006 + 0.024));
    }
  }
  if (reduc) r.CotizTotal += r.CotAfp21227 + r.CotSCesTrab21227;
  return true;
}

int32_t ValorLey21227(const RegLiqEmpl& r, const QString& clave) {
  // Only a reduction of hours has these values; keys are case-insensitive and an unknown key gives
  // 0.
  if (r.TipoMov21227 != 15) return 0;
  const QString k = clave.toUpper();
  if (k == QLatin1String("IMPON")) return r.ImponPactado21227;
  if (k == QLatin1String("AFP")) return r.CotAfp21227;
  if (k == QLatin1String("SALUD")) return r.CotSalud21227;
  if (k == QLatin1String("SCTRAB")) return r.CotSCesTrab21227;
  if (k == QLatin1String("VALNOTRAB")) return r.ValNoTrab21227;
  return 0;
}
