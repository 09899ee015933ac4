#include "SemanaCorrida.h"

#include <array>
#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "Fechas.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"

namespace {

QVariant Emp() { return QVariant::fromValue<qlonglong>(gIdEmpresa); }

// Day of the week of a day number: 1 Sunday ... 7 Saturday.
int DiaSemana(int32_t d) { return ((d - 1) % 7 + 7) % 7 + 1; }

bool FueraDelMes(const RegLiqEmpl& r, const char* tabla, int ini, double n, int ultimo) {
  if (ini >= 1 && ini + static_cast<int>(std::ceil(n)) - 1 <= ultimo) return false;
  MsgAviso(QStringLiteral("Hay un registro de ") + QLatin1String(tabla) + QStringLiteral(" de ") + r.Nombre.trimmed() +
               QStringLiteral(" en ") + FmtAnoMes(r.AnoMes, 0) + QStringLiteral(" que empieza el día ") +
               QString::number(ini) + QStringLiteral(" y dura ") + StrNumPunto(n) +
               QStringLiteral(" días, fuera de los días del mes; corríjalo antes de calcular la semana corrida."),
           MsgStyle::Exclamation);
  return true;
}

}  // namespace

double DiasSemanaCorrida(const RegLiqEmpl& r, int16_t& sabados, int16_t& domingos, bool* rechazo) {
  if (rechazo) *rechazo = false;
  const int y = r.AnoMes / 100, m = r.AnoMes % 100;
  const int32_t primero = static_cast<int32_t>(DiaSerial(y, m, 1));
  const int ultDia = DiasDelAnoMes(r.AnoMes);
  const int32_t ultimo = primero + ultDia - 1;
  // 1. Period under contract.
  const int32_t desde = std::max(primero, r.FIngreso);
  const int32_t hasta = r.FTermino > 0 && r.FTermino < ultimo ? r.FTermino : ultimo;
  // 2. Day marks, slots 1 to 31.
  std::array<uint8_t, 32> marca{};
  for (int32_t d = desde; d <= hasta; ++d) marca[static_cast<size_t>(d - primero + 1)] = static_cast<uint8_t>(DiaSemana(d));
  // 3. Holidays.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN ? AND ?"),
                          {desde, hasta}, true, QStringLiteral("DiasSemanaCorrida"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int32_t f = FldVal(rs, 0).toInt();
    if (f < desde || f > hasta) continue;
    uint8_t& mk = marca[static_cast<size_t>(f - primero + 1)];
    if (mk == 7) {
      if (r.DiasSemana == 5)
        mk = 0;
      else if (r.DiasSemana > 5)
        mk = 1;
    } else {
      mk = 1;
    }
  }
  if (rs) CloseRs(rs);
  // 4. Licences.
  rs = OpenRsParams(gDbConn, QStringLiteral("SELECT DiaInicio, nDias FROM Licencias WHERE AnoMes=? And idEmpl=? And idEmpresa=?"),
                    {r.AnoMes, r.idEmpl, Emp()}, true, QStringLiteral("DiasSemanaCorrida"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int ini = FldVal(rs, 0).toInt();
    const double n = FldVal(rs, 1).toDouble();
    if (n <= 0) continue;
    if (FueraDelMes(r, "licencia", ini, n, ultDia)) {
      CloseRs(rs);
      if (rechazo) *rechazo = true;
      return 0;
    }
    for (int d = ini; d <= ini + static_cast<int>(n) - 1; ++d) marca[static_cast<size_t>(d)] = 0;
  }
  if (rs) CloseRs(rs);
  // 5. Free days: paid and unpaid permits and vacations.
  double habiles = 0;
  sabados = domingos = 0;
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT DiaInicio, nDias FROM DiasLibres WHERE AnoMes=? And idEmpl=? And idEmpresa=? "
                                   "And Tipo IN (5,4,1)"),
                    {r.AnoMes, r.idEmpl, Emp()}, true, QStringLiteral("DiasSemanaCorrida"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int ini = FldVal(rs, 0).toInt();
    const double n = FldVal(rs, 1).toDouble();
    if (n <= 0) continue;
    if (FueraDelMes(r, "días libres", ini, n, ultDia)) {
      CloseRs(rs);
      if (rechazo) *rechazo = true;
      return 0;
    }
    const int entero = static_cast<int>(std::floor(n));
    for (int d = ini; d <= ini + entero - 1; ++d) marca[static_cast<size_t>(d)] = 0;
    habiles -= n - entero;
  }
  if (rs) CloseRs(rs);
  // 6. Count.
  for (int d = 1; d <= 31; ++d) {
    if (marca[static_cast<size_t>(d)] == 7)
      ++sabados;
    else if (marca[static_cast<size_t>(d)] == 1)
      ++domingos;
    else if (marca[static_cast<size_t>(d)] != 0)
      habiles += 1;
  }
  // 7. Other days not worked of the salary detail.
  rs = OpenRsParams(gDbConn, QStringLiteral("SELECT DiasNoTrab, MinAtrasos FROM Sueldos WHERE AnoMes=? And idEmpl=? And idEmpresa=?"),
                    {r.AnoMes, r.idEmpl, Emp()}, true, QStringLiteral("DiasSemanaCorrida"));
  if (rs && !rs->Eof()) habiles -= FldVal(rs, 0).toDouble();
  if (rs) CloseRs(rs);
  return habiles;
}

bool CalcSemanaCorrida(RegLiqEmpl& r, int32_t idReliq) {
  r.ValSemCorr = 0;
  if (!((r.TSueldo != 1 || r.BonoSemCorr != 0) && r.DiasSemana >= 5 && r.DiasSemana <= 6)) return true;
  int16_t s = 0, d = 0;
  bool rechazo = false;
  double w = DiasSemanaCorrida(r, s, d, &rechazo);
  if (rechazo) return false;
  const double p = std::min<double>(std::nearbyint(s + w + d), r.DiasMes);
  const int y = r.AnoMes / 100, m = r.AnoMes % 100;
  const int32_t primero = static_cast<int32_t>(DiaSerial(y, m, 1));
  if (w == 0 && r.FTermino > 0 && r.FTermino < primero && idReliq == 0)
    MsgAviso(QStringLiteral("La fecha de termino del contrato de ") + FmtNombrePropio(r.Nombre.trimmed()) +
                 QStringLiteral(" (") + FmtFechaLarga(r.FTermino, 0) + QStringLiteral(") es anterior al mes actual (") +
                 FmtAnoMes(r.AnoMes, 0) + QStringLiteral(").") + kCrLf +
                 QStringLiteral("Esto afecta el cálculo de la semana corrida y otros valores."),
             MsgStyle::Exclamation);
  if (r.DiasSemana > 5) w += s;
  if (!(w > 0)) return true;
  if (r.TSueldo == 1) {
    if (w < d && idReliq == 0) {
      const QString q = QStringLiteral("Tiene ") + StrNumPunto(w).replace(QLatin1Char('.'), SepDecimalActual()) +
                        QStringLiteral(" días hábiles y ") + QString::number(d) + QStringLiteral(" días a pagar.") +
                        kCrLf +
                        QStringLiteral("¿Desea igualarlos para que el monto a pagar por Semana Corrida no sea mayor que "
                                       "el bono total?");
      if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes) w = d;
    }
    double a;
    if (r.AjusteSueldoMin <= 0)
      a = r.BonoSemCorr / w;
    else if (r.AjusteSueldoMin >= r.BonoSemCorr)
      return true;
    else
      a = (static_cast<double>(r.BonoSemCorr) - r.AjusteSueldoMin) / w;
    r.ValSemCorr = APesos(RedondeaDec(a, 0) * d);
  } else {
    if (p > 0)
      r.ValSemCorr = APesos(RedondeaDec((r.DiasPagados * static_cast<double>(r.SueldoDiario) + r.BonoSemCorr) / p * r.DiasFest, 0));
    r.Observ += QStringLiteral("Dias: ") + QString::number(p, 'f', 0) + QStringLiteral(", Festivos: ") +
                QString::number(r.DiasFest) + kCrLf;
  }
  return true;
}
