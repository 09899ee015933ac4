#include "SemanaCorrida.h"

#include <array>
#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "Fechas.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"

namespace {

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

// The month's days under contract, slots 1 to 31: marca holds the day of the
// week (1 Sunday ... 7 Saturday), 1 for a holiday taken as a rest day, 0 for
// a day outside the contract or taken by a licence or a free day; dia keeps
// the day of the week of every contract day and ausente marks the days a
// licence or a free day took. fraccion: the parts of days of free days.
struct DiasMes {
  int32_t primero = 0;
  std::array<uint8_t, 32> marca{}, dia{};
  std::array<bool, 32> ausente{};
  double fraccion = 0;
};

// False when a licence or free-day row runs outside the month's days (said).
bool MarcaDiasMes(const RegLiqEmpl& r, DiasMes& m) {
  const int y = r.AnoMes / 100, mes = r.AnoMes % 100;
  m.primero = static_cast<int32_t>(DiaSerial(y, mes, 1));
  const int ultDia = DiasDelAnoMes(r.AnoMes);
  const int32_t ultimo = m.primero + ultDia - 1;
  // 1. Period under contract.
  const int32_t desde = std::max(m.primero, r.FIngreso);
  const int32_t hasta = r.FTermino > 0 && r.FTermino < ultimo ? r.FTermino : ultimo;
  // 2. Day marks.
  for (int32_t d = desde; d <= hasta; ++d) {
    const auto i = static_cast<size_t>(d - m.primero + 1);
    m.marca[i] = m.dia[i] = static_cast<uint8_t>(DiaSemana(d));
  }
  // 3. Holidays.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN ? AND ?"),
                          {desde, hasta}, true, QStringLiteral("DiasSemanaCorrida"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int32_t f = FldVal(rs, 0).toInt();
    if (f < desde || f > hasta) continue;
    uint8_t& mk = m.marca[static_cast<size_t>(f - m.primero + 1)];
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
  const auto quita = [&](int d) {
    if (m.dia[static_cast<size_t>(d)] != 0) m.ausente[static_cast<size_t>(d)] = true;
    m.marca[static_cast<size_t>(d)] = 0;
  };
  // 4. Licences.
  rs = OpenRsParams(gDbConn, QStringLiteral("SELECT DiaInicio, nDias FROM Licencias WHERE AnoMes=? And idEmpl=? And idEmpresa=?"),
                    {r.AnoMes, r.idEmpl, V(gIdEmpresa)}, true, QStringLiteral("DiasSemanaCorrida"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int ini = FldVal(rs, 0).toInt();
    const double n = FldVal(rs, 1).toDouble();
    if (n <= 0) continue;
    if (FueraDelMes(r, "licencia", ini, n, ultDia)) {
      CloseRs(rs);
      return false;
    }
    for (int d = ini; d <= ini + static_cast<int>(n) - 1; ++d) quita(d);
  }
  if (rs) CloseRs(rs);
  // 5. Free days: paid and unpaid permits and vacations.
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT DiaInicio, nDias FROM DiasLibres WHERE AnoMes=? And idEmpl=? And idEmpresa=? "
                                   "And Tipo IN (5,4,1)"),
                    {r.AnoMes, r.idEmpl, V(gIdEmpresa)}, true, QStringLiteral("DiasSemanaCorrida"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int ini = FldVal(rs, 0).toInt();
    const double n = FldVal(rs, 1).toDouble();
    if (n <= 0) continue;
    if (FueraDelMes(r, "días libres", ini, n, ultDia)) {
      CloseRs(rs);
      return false;
    }
    const int entero = static_cast<int>(std::floor(n));
    for (int d = ini; d <= ini + entero - 1; ++d) quita(d);
    m.fraccion += n - entero;
  }
  if (rs) CloseRs(rs);
  return true;
}

// A day the worker had to work: Monday to Friday, and Saturday in a week of
// six days (a holiday is already a rest day here).
bool Laborable(uint8_t mk, double diasSemana) { return (mk >= 2 && mk <= 6) || (mk == 7 && diasSemana > 5); }

// Weekly rest of a worker paid by the day (Código del Trabajo art. 45): for
// each Sunday and holiday, the average of the week it closes, that is what
// he earned by the day in that week over the days he had to work in it. The
// days of a licence or a free day are not days he had to work; a week whose
// working days a licence took whole pays no rest day (the subsidy covers it).
// The days marked in the attendance tell the weeks apart; without marks, and
// for a first Sunday whose week began last month, the month's average
// stands for the week. descansos receives the rest days paid, never more
// than the attendance's Sundays and holidays.
double DescansoSueldoDiario(const RegLiqEmpl& r, const DiasMes& m, qint64 marcas, double& descansos, double& laborables) {
  struct Semana {
    int laborables = 0, ausentes = 0, marcados = 0, descansos = 0;
  };
  std::array<Semana, 7> sem{};
  // Week of day d: weeks run Monday to Sunday.
  const int lunesAntes = (DiaSemana(m.primero) + 5) % 7;  // days of the first week before the 1st
  laborables = -m.fraccion;
  int marcadosMes = 0;
  for (int d = 1; d <= 31; ++d) {
    const auto i = static_cast<size_t>(d);
    if (m.dia[i] == 0) continue;
    Semana& s = sem[static_cast<size_t>((d - 1 + lunesAntes) / 7)];
    const bool marcado = d <= 63 && ((marcas >> (d - 1)) & 1) != 0;
    if (Laborable(m.marca[i], r.DiasSemana)) {
      ++s.laborables;
      laborables += 1;
      if (marcado) {
        ++s.marcados;
        ++marcadosMes;
      }
    } else if (m.marca[i] == 1) {
      ++s.descansos;
    } else if (m.ausente[i] && Laborable(m.dia[i], r.DiasSemana)) {
      ++s.ausentes;
    }
  }
  // Fewer days agreed a month than the calendar gives: the agreed days are
  // the ones he had to work, spread over the weeks alike.
  const double parte = r.DiasMes > 0 && laborables > r.DiasMes ? r.DiasMes / laborables : 1.0;
  laborables *= parte;
  const double ganado = r.DiasPagados * static_cast<double>(r.SueldoDiario) + r.BonoSemCorr;
  const double promedioMes = laborables > 0 ? ganado / laborables : 0;
  double total = 0;
  descansos = 0;
  for (const Semana& s : sem) {
    if (s.descansos == 0) continue;
    double promedio = promedioMes;
    if (s.laborables > 0) {
      if (marcadosMes > 0) promedio = ganado * s.marcados / marcadosMes / (s.laborables * parte);
    } else if (s.ausentes > 0) {
      continue;
    }
    total += promedio * s.descansos;
    descansos += s.descansos;
  }
  if (descansos > r.DiasFest) {
    total = descansos > 0 ? total * r.DiasFest / descansos : 0;
    descansos = r.DiasFest;
  }
  return total;
}

qint64 MarcasAsistencia(const RegLiqEmpl& r) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Diario FROM AsistDiario WHERE AnoMes=? And idEmpl=? And Not Diario IS NULL"),
                          {r.AnoMes, r.idEmpl}, true, QStringLiteral("DiasSemanaCorrida"));
  const qint64 v = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  if (rs) CloseRs(rs);
  return v;
}

}  // namespace

double DiasSemanaCorrida(const RegLiqEmpl& r, int16_t& sabados, int16_t& domingos, bool* rechazo) {
  if (rechazo) *rechazo = false;
  sabados = domingos = 0;
  DiasMes m;
  if (!MarcaDiasMes(r, m)) {
    if (rechazo) *rechazo = true;
    return 0;
  }
  // 6. Count.
  double habiles = -m.fraccion;
  for (int d = 1; d <= 31; ++d) {
    if (m.marca[static_cast<size_t>(d)] == 7)
      ++sabados;
    else if (m.marca[static_cast<size_t>(d)] == 1)
      ++domingos;
    else if (m.marca[static_cast<size_t>(d)] != 0)
      habiles += 1;
  }
  // 7. Other days not worked of the salary detail.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT DiasNoTrab, MinAtrasos FROM Sueldos WHERE AnoMes=? And idEmpl=? And idEmpresa=?"),
                          {r.AnoMes, r.idEmpl, V(gIdEmpresa)}, true, QStringLiteral("DiasSemanaCorrida"));
  if (rs && !rs->Eof()) habiles -= FldVal(rs, 0).toDouble();
  if (rs) CloseRs(rs);
  return habiles;
}

namespace {

// A contract ended before the month leaves it without days: said once, on a
// payslip of its own (a reliquidation says nothing).
void AvisaTerminoAnterior(const RegLiqEmpl& r, int32_t idReliq) {
  const int32_t primero = static_cast<int32_t>(DiaSerial(r.AnoMes / 100, r.AnoMes % 100, 1));
  if (r.FTermino > 0 && r.FTermino < primero && idReliq == 0)
    MsgAviso(QStringLiteral("La fecha de termino del contrato de ") + FmtNombrePropio(r.Nombre.trimmed()) +
                 QStringLiteral(" (") + FmtFechaLarga(r.FTermino, 0) + QStringLiteral(") es anterior al mes actual (") +
                 FmtAnoMes(r.AnoMes, 0) + QStringLiteral(").") + kCrLf +
                 QStringLiteral("Esto afecta el cálculo de la semana corrida y otros valores."),
             MsgStyle::Exclamation);
}

}  // namespace

bool CalcSemanaCorrida(RegLiqEmpl& r, int32_t idReliq) {
  r.ValSemCorr = 0;
  if (!((r.TSueldo != 1 || r.BonoSemCorr != 0) && r.DiasSemana >= 5 && r.DiasSemana <= 6)) return true;
  if (r.TSueldo != 1) {
    DiasMes m;
    if (!MarcaDiasMes(r, m)) return false;
    double descansos = 0, laborables = 0;
    const double v = DescansoSueldoDiario(r, m, MarcasAsistencia(r), descansos, laborables);
    if (laborables == 0) AvisaTerminoAnterior(r, idReliq);
    r.ValSemCorr = APesos(RedondeaDec(v, 0));
    // The rest days paid are days of pay as much as the days worked: the
    // days the month's pay covers, never beyond the month less its licence.
    r.DiasTrabLib = std::min(r.DiasPagados + descansos, std::max(0.0, r.DiasMes - r.DiasLic));
    r.Observ += QStringLiteral("Dias: ") + QString::number(laborables, 'f', 0) + QStringLiteral(", Festivos: ") +
                QString::number(descansos, 'f', 0) + kCrLf;
    return true;
  }
  int16_t s = 0, d = 0;
  bool rechazo = false;
  double w = DiasSemanaCorrida(r, s, d, &rechazo);
  if (rechazo) return false;
  if (w == 0) AvisaTerminoAnterior(r, idReliq);
  if (r.DiasSemana > 5) w += s;
  if (!(w > 0)) return true;
  if (w < d && idReliq == 0) {
    const QString q = QStringLiteral("Tiene ") + StrNumPunto(w).replace(QLatin1Char('.'), SepDecimalActual()) +
                      QStringLiteral(" días hábiles y ") + QString::number(d) + QStringLiteral(" días a pagar.") + kCrLf +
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
  return true;
}
