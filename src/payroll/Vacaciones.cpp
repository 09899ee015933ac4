#include "Vacaciones.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "Fechas.h"
#include "Numeros.h"
#include "RegLiqEmpl.h"

namespace {
QDate FechaDe(long dia) { return QDate(1899, 12, 30).addDays(dia); }
long DiaDe(const QDate& d) { return static_cast<long>(QDate(1899, 12, 30).daysTo(d)); }
long AnoMesDelDia(long dia) {
  const QDate d = FechaDe(dia);
  return d.year() * 100L + d.month();
}

// Years of service from start up to the day before fin with the remaining
// days over 30; months receives the whole months served (TiempoServido:
// 31 January to 30 April, fin 1 May, is three).
double AnosServicio(long inicio, long fin, long& meses) {
  long dias = 0;
  TiempoServido(inicio, fin, meses, dias);
  return (dias / 30.0 + meses) / 12.0;
}

double SumaHabiles(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql);
  double n = 0;
  if (rs && !rs->Eof()) n = FldVal(rs, "N").toDouble();
  if (rs) CloseRs(rs);
  return n;
}

QString SqlVacaciones(int32_t idEmpl) {
  return "SELECT Sum(nHabiles) as N FROM DiasLibres WHERE idEmpresa=" + QString::number(gIdEmpresa) +
         " AND idEmpl=" + QString::number(idEmpl) + " AND Tipo=1";
}

// The accrual of DiasVacacionesDevengados; with unMesMinimo a span short of
// a whole month accrues nothing (a running balance), without it any time
// served accrues its share (the vacation owed when the contract ends).
// Both desde and hasta are days served: a contract from 1 June to 30
// November is six whole months.
double Devengados(int32_t desde, uint8_t anosPrevios, int16_t mesesPrevios, int32_t hasta, int16_t ajVacaProg,
                  uint8_t baseVacaAnual, bool unMesMinimo, int16_t& nProg, int16_t& nProgUlt) {
  nProg = 0;
  nProgUlt = 0;
  if (desde > hasta) return 0;
  const long despues = FinTiempoServido(hasta);
  const int base = std::max<int>(baseVacaAnual, 15);
  long meses = 0;
  const double anos = AnosServicio(desde, despues, meses);
  if (unMesMinimo && meses == 0) return 0;
  const long previos = std::min<long>(anosPrevios * 12L + mesesPrevios, 120);
  const long total = (meses + previos) / 12;
  if (total >= 13) {
    int prog = 0;
    for (long i = 13; i <= total; ++i) {
      nProgUlt = static_cast<int16_t>((i - 10) / 3);
      prog += nProgUlt;
    }
    nProg = static_cast<int16_t>(std::max(0, prog - ajVacaProg));
  }
  return RedondeaDec(base * anos, 2);
}
}  // namespace

double DiasVacacionesDevengados(int32_t desde, uint8_t anosPrevios, int16_t mesesPrevios, int32_t hasta,
                                int16_t ajVacaProg, uint8_t baseVacaAnual, int16_t& nProg, int16_t& nProgUlt) {
  return Devengados(desde, anosPrevios, mesesPrevios, hasta, ajVacaProg, baseVacaAnual, true, nProg, nProgUlt);
}

double DiasVacacionesUsados(int32_t idEmpl, int32_t desde, int32_t hasta) {
  QString sql = SqlVacaciones(idEmpl) + " AND AnoMes >=" + QString::number(AnoMesDelDia(desde));
  if (hasta > 0) {
    const QString am = QString::number(AnoMesDelDia(hasta));
    sql += " AND (AnoMes <" + am + " OR (AnoMes =" + am + " And DiaInicio<=" + QString::number(FechaDe(hasta).day()) +
           "))";
  }
  return RedondeaDec(SumaHabiles(sql), 2);
}

bool CalcVacacionesProp(const RegLiqEmpl& reg, RegVacaProp& vp) {
  vp.nFestivos = vp.nSabDom = 0;
  vp.nPagar = vp.nDev = 0;
  vp.FTermino = reg.FTermino;
  vp.FInicio = (reg.FRecVacac > 1000 && reg.FRecVacac < reg.FIngreso) ? reg.FRecVacac : reg.FIngreso;
  if (vp.FTermino < 1000 || vp.FInicio > vp.FTermino) return true;
  int16_t ult = 0;
  // Art. 73: the vacation owed at the end counts any time served, also less
  // than a month.
  vp.nDev = Devengados(vp.FInicio, static_cast<uint8_t>(reg.AnosPrevios), reg.MesesPrevios, vp.FTermino,
                       reg.AjVacaProg, reg.BaseVacaAnual, false, vp.nProg, ult);
  vp.nUsados = SumaHabiles(SqlVacaciones(reg.idEmpl) + " AND AnoMes Between " + QString::number(AnoMesDelDia(vp.FInicio)) +
                           " And " + QString::number(AnoMesDelDia(vp.FTermino)));
  // Worked in doubles throughout: a balance of 4.79 pays 5 days less 0.21,
  // never 0.210007 of a single-precision 158.79 (a peso short).
  const double saldo = double(vp.nProg) + vp.nDev - reg.VacaUsadas - vp.nUsados;
  vp.Saldo = saldo;
  const double entero = std::round(saldo);  // halves away from zero, as the settlement's days owed
  double frac;
  if (entero > 330 && reg.FIngreso >= DiaDe(QDate(1981, 8, 14))) {
    vp.nHabiles = 330;
    vp.Tope = 330;
    frac = 0;
  } else {
    vp.nHabiles = static_cast<int16_t>(entero);
    vp.Tope = 0;
    frac = saldo - entero;
  }
  if (vp.nHabiles > 0) {
    int restan = vp.nHabiles;
    long visitados = 0;
    long dia = vp.FTermino;
    const long maxDias = 3L * vp.nHabiles;
    while (visitados < maxDias && restan > 0) {
      ++dia;
      ++visitados;
      const int dow = FechaDe(dia).dayOfWeek();  // 6 Saturday, 7 Sunday
      if (dow >= 6) {
        ++vp.nSabDom;
        continue;
      }
      RsPtr rs = OpenRsParams(gDbConn, "SELECT Fecha FROM Festivos WHERE Fecha=?", {QVariant::fromValue<qlonglong>(dia)});
      const bool festivo = rs && !rs->Eof();
      if (rs) CloseRs(rs);
      if (festivo) ++vp.nFestivos;
      else --restan;
    }
    vp.nPagar = frac + visitados;
  }
  return false;
}
