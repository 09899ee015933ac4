// Days, hours, meal and transport of a payslip, and the shares of the
// reliquidations that cover the month.
#include <algorithm>

#include "AppState.h"
#include "CalcEtapas.h"
#include "Db.h"
#include "EmprActual.h"
#include "Numeros.h"
#include "PayrollNum.h"

namespace {
}  // namespace

// Sets the paid-days factor, the meal/transport factor and the unworked value, then returns the
// hour value that callers pass to CalcHorasExtra. FactorColMov counts type-15 reduction days as
// paid, drops vacation days when DescVacMovCol is set, and is clamped to [0,1].
double CalcValoresDias(RegLiqEmpl& r) {
  r.FactorDiasPag = r.DiasMes > 0 ? r.DiasPagados / r.DiasMes : 0;
  const double dias21227 = r.TipoMov21227 == 15 ? r.Dias21227 : 0;
  const double diasPag = gEmprOpciones.DescVacMovCol != 0 ? r.DiasPagados - r.DiasVacac : r.DiasPagados;
  r.FactorColMov = r.DiasMes > 0 ? std::clamp((dias21227 + diasPag) / r.DiasMes, 0.0, 1.0) : 0;
  // With TSueldo 1, the unpaid share of SueldoBase is deducted; other types deduct DiasNoTrab
  // daily wages.
  r.ValNoTrab = APesos(RedondeaEntero(r.TSueldo == 1 ? (1 - r.FactorDiasPag) * r.SueldoBase
                                          : r.DiasNoTrab * r.SueldoDiario));
  return ValorHoraLiq(r);
}

double ValorHoraLiq(const RegLiqEmpl& r) {
  // TSueldo 2 uses the daily wage plus the daily shares of BonoHExtra and ValSemCorr, times
  // DiasSemana over HorasSem. Other types use (BonoHExtra+SueldoBase)/30*7/HorasSem: 900,000 with
  // 45 hours gives 4,666.67. The result is 0 when an input is missing.
  if (r.TSueldo == 2) {
    if (r.DiasTrab > 0 && r.HorasSem > 0 && r.DiasPagados > 0)
      return RedondeaDec((r.BonoHExtra / r.DiasPagados + r.SueldoDiario +
                          r.ValSemCorr / r.DiasPagados) *
                             r.DiasSemana / r.HorasSem,
                         2);
    return 0;
  }
  if (r.HorasSem > 0 && r.DiasMes > 0) return RedondeaDec((r.BonoHExtra + r.SueldoBase) / 30 * (7 / r.HorasSem), 2);
  return 0;
}

void CalcHorasExtra(RegLiqEmpl& r, double valorHora) {
  // Overtime is paid at 1.5 and 2 times the hour value, and lateness at the minute value. Unworked
  // hours add to the ValNoTrab set by CalcValoresDias.
  r.HorasExt = APesos(RedondeaEntero(r.nHorasExt * valorHora * 1.5));
  r.HorasExt100 = APesos(RedondeaEntero(r.nHorasExt100 * valorHora * 2));
  r.DescAtraso = APesos(RedondeaEntero(valorHora / 60 * r.MinAtrasos));
  r.ValNoTrab = APesos(r.ValNoTrab + RedondeaEntero(r.HorasNoTrab * valorHora));
}

void CalcNoTributable(RegLiqEmpl& r) {
  if (!r.ColMovFija) {
    r.Colac = APesos(RedondeaEntero(r.Colac * r.FactorColMov));
    r.Moviliz = APesos(RedondeaEntero(r.Moviliz * r.FactorColMov));
  }
  r.TotNoTribut = APesos(double(r.Moviliz) + r.Colac + r.BonoNoImp + r.RelMonto);  // never wrapped
}

// Runs only for a reliquidation. It turns the UTM bonus into pesos, then adds each earlier
// reliquidation covering this month, meaning one that started before this one, or started the same
// month with a lower id. Each amount is rounded in SQL by floor(x+0.5). Returns false when a query
// fails; a missing reliquidation row makes the start 0.
bool SumaReliqAnteriores(RegLiqEmpl& r, int32_t idReliq) {
  if (idReliq == 0) return true;
  const QVariant emp = QVariant::fromValue<qlonglong>(gIdEmpresa);
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMesInicio FROM Reliquidacion WHERE idReliq=?"), {idReliq});
  if (!rs) return false;
  const int32_t inicio = rs->Eof() ? 0 : FldVal(rs, QStringLiteral("AnoMesInicio")).toInt();
  CloseRs(rs);
  r.ReliqBonoUtm = RedondeaDec(r.ValorUTM * r.ReliqBonoUtm, 0);
  // The UTM of the month goes into the statement as a number literal (a
  // program value, never typed text): the floor is taken by the database.
  const QString utm = StrNumPunto(r.ValorUTM);
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT Count(*) as N, Sum(") + SqlFloor(QStringLiteral("UTMsMes*") + utm + QStringLiteral("+0.5"), DbDialect(gDbConn)) +
                        QStringLiteral(") as BonoUtm, Sum(FijoMes) as Fijo FROM Reliquidacion WHERE idEmpresa=? And idEmpl=? "
                                       "And (AnoMesInicio < ? OR (AnoMesInicio = ? And idReliq < ?)) AND ? BETWEEN AnoMesInicio AND AnoMesTermino"),
                    {emp, r.idEmpl, inicio, inicio, idReliq, r.AnoMes});
  if (!rs) return false;
  if (!rs->Eof()) {
    r.ReliqBonoUtm += FldVal(rs, QStringLiteral("BonoUtm")).toDouble();
    r.ReliqFijo += FldVal(rs, QStringLiteral("Fijo")).toDouble();
  }
  CloseRs(rs);
  return true;
}
