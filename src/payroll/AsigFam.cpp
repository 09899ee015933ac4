/*
 * Supplies a month's family-allowance brackets and one employee-month's allowance.
 * LeeTramosAsigFam tries the Previred reader, then the SUSESO reader, and then, with show and the
 * user's Yes, an estimate scaled from the minimum wage. GenTramosAsigFam stores the result as the
 * month's four TramosAsigFam rows, each tagged with its source. CalcAsigFamiliar prices an
 * employee from the company-month record's brackets and prorates a short month. AvisoTramoAsigFam
 * checks the taxable total against the chosen bracket.
 */
#include "AsigFam.h"

#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "GrabaTx.h"
#include "ValoresMes.h"

std::function<bool(double, TramosAsigFamArr&, const QString&, bool)> gPreviredAsigFam;
std::function<bool(int32_t, TramosAsigFamArr&, const QString&, bool)> gSusesoAsigFam;

namespace {
}

bool Previred_AsigFam(double fecha, TramosAsigFamArr& t, const QString& msg, bool show) {
  // Cleared first, so brackets left in the caller's array from an earlier call never reach this
  // reader's answer.
  t = TramosAsigFamArr{};
  return gPreviredAsigFam ? gPreviredAsigFam(fecha, t, msg, show) : false;
}

bool Suseso_AsigFam(int32_t anoMes, TramosAsigFamArr& t, const QString& msg, bool show) {
  t = TramosAsigFamArr{};
  return gSusesoAsigFam ? gSusesoAsigFam(anoMes, t, msg, show) : false;
}

// Each reference amount is scaled by imm / 288000 and rounded to whole pesos, and each bracket
// starts where the one before ends. Example: imm = 576000 gives k = 2, so bracket 1 pays 23774 up
// to 604400, and bracket 2 starts at 604400.
TramosAsigFamArr TramosAsigFamEstimados(double imm) {
  const double k = imm / 288000.0;
  const auto r0 = [](double x) { return static_cast<int32_t>(RedondeaDec(x, 0)); };
  TramosAsigFamArr t{};
  t[1] = {1, r0(k * 11887), 0, r0(k * 302200)};
  t[2] = {2, r0(k * 7259), t[1].RentaHasta, r0(k * 441395)};
  t[3] = {3, r0(k * 2295), t[2].RentaHasta, r0(k * 688427)};
  t[4] = {4, 0, t[3].RentaHasta, r0(imm * 1000)};
  return t;
}

int LeeTramosAsigFam(int32_t anoMes, bool show, TramosAsigFamArr& t, double imm, EstimaTramos estima) {
  const QString txt = kCrLf + QStringLiteral("Puede ingresarlos directamente.");
  t = TramosAsigFamArr{};
  const int y = anoMes / 100, m = anoMes % 100;
  // Previred is asked by the serial of the month's first day, SUSESO by the yyyymm value itself.
  // The first one that answers gives source 1 or 2.
  if (Previred_AsigFam(static_cast<double>(DiaSerial(y, m, 1)), t, txt, show)) return 1;
  if (Suseso_AsigFam(anoMes, t, txt, show)) return 2;
  // Cleared again so that a failing reader's partial brackets are never returned with -1.
  t = TramosAsigFamArr{};
  // Without show nothing may be asked, so no estimate is made and only web data can be returned.
  if (!show) return -1;
  if (estima == EstimaTramos::SoloMesSinTramos) {
    // A month that holds its four brackets keeps them (a failed read too).
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT Count(DISTINCT NumTramo) FROM TramosAsigFam WHERE AnoMes=? AND NumTramo "
                                           "BETWEEN 1 AND 4"),
                            {anoMes}, true, QStringLiteral("LeeTramosAsigFam"));
    const bool tiene = !rs || rs->Eof() || FldVal(rs, 0).toInt() == 4;
    if (rs) CloseRs(rs);
    if (tiene) return -1;
  }
  if (MsgAviso(QStringLiteral("No fue posible obtener los datos desde Previred.") + kCrLf +
                   QStringLiteral("¿Desea que el sistema calcule una estimación de los Tramos de Asignación Familiar "
                                  "en base al IMM de ") +
                   FmtAnoMes(anoMes, 1) + QStringLiteral("?"),
               MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
    return -1;
  // An imm of 0 (the default) or below falls back to the month's stored IMM. If that is not
  // positive either, the user is told and nothing is estimated.
  if (imm <= 0) imm = ValorIMMMes(anoMes, 0, false);
  if (imm <= 0) {
    MsgAviso(QStringLiteral("Falta ingresar el IMM de ") + FmtAnoMes(anoMes, 0) + QLatin1Char('.'), MsgStyle::Exclamation);
    return -1;
  }
  t = TramosAsigFamEstimados(imm);
  return 0;
}

void AvisoTramosAsigFam(int32_t anoMes, int fuente) {
  if (fuente == 0)
    MsgAviso(QStringLiteral("Los tramos de Asignación Familiar de ") + FmtAnoMes(anoMes, 0) +
                 QStringLiteral(" se actualizaron usando el IMM, por lo tanto podría haber algunas diferencias.") + kCrLf +
                 QStringLiteral("Por favor, verifique y corrija de ser necesario."),
             MsgStyle::Exclamation);
  else if (fuente > 0)
    MsgAviso(QStringLiteral("Los Tramos de Asignación Familiar de ") + FmtAnoMes(anoMes, 0) +
                 QStringLiteral(" se actualizaron según los datos en ") +
                 (fuente == 1 ? QStringLiteral("www.previred.com") : QStringLiteral("www.suseso.cl")) + QLatin1Char('.'),
             MsgStyle::Information);
}

int GenTramosAsigFam(int32_t anoMes, bool show) {
  TramosAsigFamArr t{};
  // Reads before the transaction starts, so no question waits while it is open. The month's old
  // rows are deleted and the four brackets inserted in the same transaction, with Estado set to
  // the source. Inserts stop after the first failure.
  const int fuente = LeeTramosAsigFam(anoMes, show, t);
  if (fuente < 0) return -1;
  GrabaTx tx(gDbConn, QStringLiteral("tramos_asigfam"));
  if (!tx.Started()) return -1;
  tx.Exec(QStringLiteral("DELETE FROM TramosAsigFam WHERE AnoMes=?"), {anoMes});
  for (int i = 1; i <= 4 && !tx.Failed(); ++i)
    tx.Exec(QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES "
                           "(?, ?, ?, ?, ?, ?)"),
            {anoMes, t[i].NumTramo, t[i].Monto, t[i].RentaDesde, t[i].RentaHasta, fuente});
  // A failed statement or commit rolls everything back, so the month keeps its previous brackets.
  // The log line is written even without show.
  if (tx.Failed() || !tx.Commit()) {
    tx.Rollback();
    WriteLogMes(QStringLiteral("GenTramosAsigFam: no se pudieron guardar los tramos de ") + QString::number(anoMes));
    if (show) {
      if (tx.Failed()) tx.ShowFailureSql();
      MsgAviso(QStringLiteral("No se pudieron guardar los Tramos de Asignación Familiar de ") + FmtAnoMes(anoMes, 0) +
                   QStringLiteral("; se mantienen los anteriores."),
               MsgStyle::Exclamation);
    }
    return -1;
  }
  if (show) AvisoTramosAsigFam(anoMes, fuente);
  return fuente;
}

// An idEmpl of 0 gives 0 without a query. A missing Sueldos row or a failed open also gives 0.
int16_t TramoAsigFamEmpl(int32_t idEmpl, int32_t anoMes) {
  if (idEmpl == 0) return 0;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT TramoAsigFam FROM Sueldos WHERE AnoMes = ? AND IdEmpl=?"),
                          {anoMes, idEmpl}, true, QStringLiteral("TramoAsigFamEmpl"));
  int16_t t = 0;
  if (rs && !rs->Eof()) t = static_cast<int16_t>(FldVal(rs, 0).toInt());
  if (rs) CloseRs(rs);
  return t;
}

int32_t MontoTramoAsigFam(int16_t tramo, int32_t anoMes) {
  if (tramo < 1 || tramo > 4) return 0;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Monto FROM TramosAsigFam WHERE AnoMes = ? AND NumTramo=?"),
                          {anoMes, tramo}, true, QStringLiteral("MontoTramoAsigFam"));
  int32_t m = 0;
  if (rs && !rs->Eof()) m = APesos(FldVal(rs, 0).toDouble());
  if (rs) CloseRs(rs);
  return m;
}

void CalcAsigFamiliar(RegLiqEmpl& r, const RegAnoMesEmprT& am, const SueldoAsigFam& s, int32_t idReliq,
                      bool simulacion) {
  // A company-month not paid by brackets takes the typed amount, rounded, and leaves the counts
  // and bracket of r untouched.
  if (!am.AsigFamPorTramo) {
    r.AsigFamiliar = APesos(RedondeaDec(s.AsigFamiliar, 0));
    return;
  }
  // The inputs are doubles, so each is rounded and clamped into 0..255 to fit a byte. A bracket
  // above 4 then becomes 0, which pays nothing.
  const auto b = [](double v) { return static_cast<uint8_t>(std::clamp(std::round(v), 0.0, 255.0)); };
  r.NCargasFam = b(s.NCargasFam);
  r.NCargasMat = b(s.NCargasMat);
  r.NCargasInv = b(s.NCargasInv);
  r.TramoAsigFam = b(s.TramoAsigFam);
  if (r.TramoAsigFam > 4) r.TramoAsigFam = 0;
  const double monto = r.TramoAsigFam == 0 ? 0 : am.Monto[r.TramoAsigFam];
  // Each invalid dependant counts twice. Example: 2 ordinary, 0 maternal and 1 invalid dependant
  // in a bracket paying 8000 give (2 + 2 + 0) × 8000 = 32000.
  r.AsigFamiliar = APesos(RedondeaDec((2.0 * r.NCargasInv + r.NCargasFam + r.NCargasMat) * monto, 0));
  // Under 25 counted days, the amount is prorated by thirtieths: TSueldo 1 counts paid days,
  // TSueldo 2 worked days. Example: 32000 over 20 days gives 21333. The note is added whatever
  // TSueldo is.
  if (r.DiasLic + r.DiasPagados + r.Dias21227 < 25) {
    if (r.TSueldo == 1)
      r.AsigFamiliar = APesos(RedondeaDec((r.Dias21227 + r.DiasLic + r.DiasPagados) * (r.AsigFamiliar / 30.0), 0));
    else if (r.TSueldo == 2)
      r.AsigFamiliar = APesos(RedondeaDec((r.DiasTrab + r.DiasLic + r.Dias21227) * (r.AsigFamiliar / 30.0), 0));
    r.Observ += QStringLiteral("Se proporciona la Asignación Familiar porque trabajó menos de 25 días.") + kCrLf;
  }
  // Shown only for movement types 13 and 14, on a regular, non-simulated run that still pays an
  // amount.
  if ((r.TipoMov21227 == 13 || r.TipoMov21227 == 14) && idReliq == 0 && !simulacion && r.AsigFamiliar > 0)
    MsgAviso(QStringLiteral("Segun el Dictamen 1745-2020 del 22 de mayo de 2020 de la SUSESO, en caso de Suspension "
                            "por la Ley 21227 el pago de la Asignación Familiar lo hace directamente el IPS o la CCAF, "
                            "según corresponda. Verifique qué ocurre en el caso de una Suspensión Parcial."),
             MsgStyle::Exclamation);
}

void CalcCargasRetro(RegLiqEmpl& r) {
  r.CargasRetro = 0;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Monto FROM CargasRetroactivas WHERE AnoMes=? And idEmpl = ?"),
                          {r.AnoMes, r.idEmpl}, true, QStringLiteral("CalcCargasRetro"));
  if (rs && !rs->Eof()) r.CargasRetro = APesos(FldVal(rs, 0).toDouble());
  if (rs) CloseRs(rs);
}

void AvisoTramoAsigFam(RegLiqEmpl& r, const RegAnoMesEmprT& am, int32_t idReliq, bool simulacion) {
  // Silent for no bracket, for a month not paid by brackets, for reliquidations and simulations,
  // and once the warning is turned off.
  if (r.TramoAsigFam == 0 || r.TramoAsigFam > 4 || !gEmprOpciones.MsgAsigFam || !am.AsigFamPorTramo || idReliq != 0 ||
      simulacion)
    return;
  const double hasta = am.RentaHasta[r.TramoAsigFam], desde = am.RentaDesde[r.TramoAsigFam];
  // There is a 2000-peso margin on each side. With a bracket of 300000 to 440000, a total of
  // 441500 passes and 443000 warns.
  if (!(hasta + 2000 < r.TotTribut || r.TotTribut < desde - 2000)) return;
  const int a = MsgAviso(QStringLiteral("El total de haberes de '") + FmtNombrePropio(r.Nombre.trimmed()) +
                             QStringLiteral("' está fuera del rango de Asignación Familar seleccionado, por favor "
                                            "verifique que sea el correcto.") +
                             kCrLf + QStringLiteral("Si el dato está correcto, no considere este mensaje.") + kCrLf +
                             kCrLf +
                             QStringLiteral("¿Desea seguir recibiendo mensajes sobre este rango en esta sesión?"),
                         MsgStyle::YesNo | MsgStyle::Information);
  if (a == MsgResult::No) gEmprOpciones.MsgAsigFam = false;
}
