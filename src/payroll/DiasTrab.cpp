/*
 * Computes the day counts of one employee-month in CalcDiasTrabajados. It resets the counts, then
 * reads the month's licences, free days and salary row. For a monthly wage it adds the days
 * outside the contract and the Law 21227 movement days. It then derives days paid, days without
 * licence and days worked from the wage type and the gEmprOpciones flags. FactorDiasSinLicencia
 * and MontoPropDias read the counts this calculation fills, turning them into fractions of the
 * month or prorating an amount. The date helpers work on serial day numbers.
 */
#include "DiasTrab.h"

#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Loaders.h"
#include "Msg.h"
#include "Numeros.h"
#include "Tasas.h"
#include "PayrollNum.h"

namespace {

// Whole number, halves to the even neighbour.
double Entero(double x) { return std::nearbyint(x); }

}  // namespace

int32_t AnoMesDeFecha(double fecha) {
  if (fecha <= 0) return 0;
  int y, m, d;
  SerialYmd(fecha, &y, &m, &d);
  return y * 100 + m;
}

int DiaDeFecha(double fecha) {
  int y, m, d;
  SerialYmd(fecha, &y, &m, &d);
  return d;
}

bool FechaAntesDeAnoMes(int32_t fecha, int32_t anoMes) { return fecha != 0 && AnoMesDeFecha(fecha) < anoMes; }

bool CalcDiasTrabajados(RegLiqEmpl& r, bool bMsg) {
  const EmprOpcionesRec& opt = gEmprOpciones;
  // 1. Hired or terminated in the month.
  const bool terminoEnMes = r.FTermino > 0 && AnoMesDeFecha(r.FTermino) == r.AnoMes;
  r.MesIngresoTermino = (r.FIngreso > 0 && AnoMesDeFecha(r.FIngreso) == r.AnoMes) || terminoEnMes;
  // 2. 31-day flags.
  bool finContrato = false, flagAusencia = false, flagLic = false;
  // The three 31-day flags can turn on only for a monthly wage (TSueldo 1) in a 31-calendar-day
  // month at or after the month in the condition; elsewhere all stay false. finContrato turns on
  // both other flags when the employee starts or ends in the month and DiasMesFin is set.
  if (r.TSueldo == 1 && r.AnoMes >= 201701 && r.DiasCalend == 31) {
    finContrato = r.MesIngresoTermino && opt.DiasMesFin;
    flagAusencia = opt.DiasMes31 || finContrato;
    flagLic = opt.DiasMes31Lic || finContrato;
  }
  // 3. Reset.
  bool result = true;
  // Zeroing first keeps a reused record from carrying counts from another month. DiasMes, DiasTrab
  // and DiasLicenc are not reset here: they come from the salary row, the attendance load or the
  // caller.
  r.DiasVacac = r.DiasVacacHab = r.DiasNoTrab = 0;
  r.DiasFebrero = 0;
  r.DiasTrabReal = r.HorasNoTrab = r.DiasLic = r.DiasLicOrig = r.DiasSinLic = 0;
  r.MinAtrasos = 0;
  r.DiasTrabLiq = r.DiasPagados = 0;
  r.DiasFueraContrato = 0;
  // A movement from day 10 to day 14 gives Dias21227 = 5. A range ending before it starts or after
  // day 31 stops the calculation with the counts already zeroed.
  if (r.DiaDesde21227 > 0) {
    if (r.DiaHasta21227 < r.DiaDesde21227 || r.DiaHasta21227 > 31) {
      MsgAviso(QStringLiteral("El movimiento de la Ley 21227 de ") + r.Nombre.trimmed() +
                   QStringLiteral(" termina antes de empezar o fuera del mes (días ") +
                   QString::number(r.DiaDesde21227) + QStringLiteral(" a ") + QString::number(r.DiaHasta21227) +
                   QStringLiteral("); corríjalo en Movimientos de Personal."),
               MsgStyle::Exclamation);
      return false;
    }
    r.Dias21227 = static_cast<uint8_t>(r.DiaHasta21227 - r.DiaDesde21227 + 1);
  }
  // With movement type 15, licences and free days starting inside its day range are left out of
  // the sums through exclReduc. Its two extra values follow the three key values, in the order of
  // the ? marks.
  const bool conReduc = r.TipoMov21227 == 15 && r.DiaDesde21227 > 0;
  const QString where = QStringLiteral(" WHERE idEmpresa=? And idEmpl=? AND AnoMes=?");
  const QVariantList key{V(gIdEmpresa), r.idEmpl, r.AnoMes};
  QString exclReduc;
  QVariantList keyReduc = key;
  if (conReduc) {
    exclReduc = QStringLiteral(" And (Not DiaInicio BETWEEN ? And ?)");
    keyReduc << r.DiaDesde21227 << r.DiaHasta21227;
  }
  // 4. Licences.
  const QString sqlLic = QStringLiteral(
                             "SELECT count(*) as nLic, Sum(nDias * CASE WHEN Parcial<>0 THEN 0.5 ELSE 1 END) as N FROM "
                             "Licencias") +
                         where;
  double nLic = 0;
  RsPtr rs = OpenRsParams(gDbConn, sqlLic + exclReduc, keyReduc, true, QStringLiteral("CalcDiasTrabajados"));
  if (rs && !rs->Eof()) {
    r.DiasLic = RedondeaDec(FldNum(rs, "N"), 1);
    // nLic, the number of licence rows, lets step 12 tell a single long licence from several.
    nLic = FldNum(rs, "nLic");
  }
  if (rs) CloseRs(rs);
  // 5. Licences inside a suspension.
  if (r.DiaDesde21227 > 0 && r.TipoMov21227 != 15) {
    QVariantList k = key;
    k << r.DiaDesde21227 << r.DiaHasta21227;
    rs = OpenRsParams(gDbConn, sqlLic + QStringLiteral(" And ( DiaInicio BETWEEN ? And ?)"), k, true,
                      QStringLiteral("CalcDiasTrabajados"));
    const double n = rs && !rs->Eof() ? FldNum(rs, "N") : 0;
    if (rs) CloseRs(rs);
    if (n > 0) {
      MsgAviso(QStringLiteral("No se puede poner licencias dentro de una Suspensión.") + kCrLf +
                   QStringLiteral("Ponga las licencias a principio de la Suspensión y ponga la Suspensión a "
                                  "continuación"),
               MsgStyle::Exclamation);
      return false;
    }
  }
  // 6. Free days.
  double totalLibres = 0;
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT Tipo, Sum(nDias) as N, Sum(nHabiles) as nHab, Sum(nHoras) as nHora FROM "
                                   "DiasLibres") +
                        where + exclReduc + QStringLiteral(" GROUP BY Tipo"),
                    keyReduc, true, QStringLiteral("CalcDiasTrabajados"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int tipo = static_cast<int>(FldNum(rs, "Tipo"));
    // totalLibres adds every type's days, rounded to a whole number after each type. It feeds only
    // the total shown in the step 11 message.
    totalLibres = Entero(totalLibres + RedondeaDec(FldNum(rs, "N"), 4));
    // Type 1 fills the calendar and working vacation days. Types 4 and 6 add to days and hours not
    // worked. Any other type counts only in totalLibres.
    if (tipo == 1) {
      r.DiasVacac = RedondeaDec(FldNum(rs, "N"), 1);
      r.DiasVacacHab = RedondeaDec(FldNum(rs, "nHab"), 4);
    } else if (tipo == 4 || tipo == 6) {
      r.DiasNoTrab += RedondeaDec(FldNum(rs, "N"), 2);
      r.HorasNoTrab += RedondeaDec(FldNum(rs, "nHora"), 2);
    }
  }
  if (rs) CloseRs(rs);
  // 7. Salary row.
  double otrosDias = 0;
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT DiasNoTrab, MinAtrasos, DiasLicenc, DiasMensuales, DiasSemana, HorasSem FROM "
                                   "Sueldos") +
                        where,
                    key, true, QStringLiteral("CalcDiasTrabajados"));
  // Without a salary row, DiasMes, HorasSem, DiasSemana and DiasLicenc keep what the record
  // already held, and no extra not-worked days are added.
  if (rs && !rs->Eof()) {
    otrosDias = FldNum(rs, "DiasNoTrab");
    r.DiasNoTrab += otrosDias;
    r.MinAtrasos = APesos(FldNum(rs, "MinAtrasos"));
    r.DiasLicenc = static_cast<int16_t>(std::clamp(Entero(FldNum(rs, "DiasLicenc")), -32768.0, 32767.0));
    const double hs = FldNum(rs, "HorasSem");
    // Blank hours are a full week: the legal week in force in the month.
    r.HorasSem = hs > 0 ? hs : HorasSemLegal(r.AnoMes);
    const double ds = FldNum(rs, "DiasSemana");
    r.DiasSemana = ds > 0 ? ds : 5;
    r.DiasMensuales = FldNum(rs, "DiasMensuales");
    // DiasMensuales below 1 means a 30-day basis. Otherwise it is rounded half to even and capped
    // at 31: 22.5 becomes 22 and 40 becomes 31.
    r.DiasMes = r.DiasMensuales < 1 ? int16_t{30} : static_cast<int16_t>(std::min(Entero(r.DiasMensuales), 31.0));
  }
  if (rs) CloseRs(rs);
  // 8. Licence days above the month's day basis.
  r.DiasLicOrig = r.DiasLic;
  // The cap applies only when the basis is below 30 and messages are on; with bMsg false the
  // licence days stay above DiasMes. DiasLicOrig keeps the uncapped value for the step 11 test.
  if (r.DiasLic > r.DiasMes && bMsg && r.DiasMes < 30) {
    MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                 QStringLiteral("La cantidad de días de licencia supera la cantidad de días mensuales indicado en la "
                                "ficha de sueldo del mes. Se ajusta la cantidad de días de licencia a ") +
                 QString::number(r.DiasMes) + QStringLiteral(" días."),
             MsgStyle::Exclamation);
    r.DiasLic = r.DiasMes;
  }
  // 9.
  r.PropMesTrab = 1;
  // 10. Monthly wage: days outside the contract and of the movement.
  bool finFebrero = false;
  // Applies to a monthly wage only. A hire on day 5 adds 4 days before the contract, and a
  // termination on day 20 of a 31-day month adds 11 after it. Both count as not worked and in
  // DiasFueraContrato.
  if (r.TSueldo == 1) {
    if (r.FIngreso > 0 && AnoMesDeFecha(r.FIngreso) == r.AnoMes) {
      const int d = DiaDeFecha(r.FIngreso) - 1;
      otrosDias += d;
      r.DiasNoTrab += d;
      r.DiasFueraContrato = static_cast<uint8_t>(d);
    }
    if (terminoEnMes) {
      const int d = r.DiasCalend - DiaDeFecha(r.FTermino);
      otrosDias += d;
      r.DiasNoTrab += d;
      r.DiasFueraContrato = static_cast<uint8_t>(r.DiasFueraContrato + d);
      // A termination on the last day of February sets finFebrero unless the whole month is
      // already not worked. Under option DiasMesFeb, finFebrero drops the top-up to 30 days.
      if (r.AnoMes % 100 == 2 && DiaDeFecha(r.FTermino) == r.DiasCalend) {
        r.Observ += QStringLiteral("Término de contrato al final de febrero.") + kCrLf;
        if (r.DiasNoTrab != r.DiasCalend) finFebrero = true;
      }
    }
    if (r.DiaDesde21227 > 0) {
      // Movement days are capped at the calendar days of the month.
      const int d = std::min<int>(r.Dias21227, r.DiasCalend);
      otrosDias += d;
      r.DiasNoTrab += d;
    }
  }
  // 11. More days than the calendar month.
  if (r.DiasVacac + r.DiasLicOrig + r.DiasNoTrab > r.DiasCalend) {
    result = false;
    if (bMsg) {
      const double total = totalLibres + r.DiasLic + otrosDias;
      MsgAviso(QStringLiteral("Atención:") + kCrLf + QStringLiteral("La cantidad de días: Licencias (") +
                   StrNumRegional(r.DiasLicOrig) + QStringLiteral(") + Vacaciones (") + StrNumRegional(r.DiasVacac) +
                   QStringLiteral(") + No Trabajados (") + StrNumRegional(r.DiasNoTrab) + QStringLiteral(") = ") +
                   StrNumRegional(total) + kCrLf + QStringLiteral("supera la cantidad de días del mes (") +
                   QString::number(r.DiasCalend) + QStringLiteral(").") + kCrLf + r.Nombre,
               MsgStyle::Information);
    }
  }
  // 12. Licence days to discount.
  double lic;
  // With at most one licence row over 10 days, or DiasLicenc below 1, every licence day is
  // discounted. Otherwise the first DiasLicenc days are paid and only the rest discounted: 5
  // licence days with DiasLicenc 3 discount 2.
  if ((r.DiasLic > 10 && nLic <= 1) || r.DiasLicenc < 1) {
    lic = r.DiasLic;
    // With the 31-day licence flag, one licence day fewer is discounted.
    if (r.DiasLic > 0 && flagLic) lic -= 1;
    // Only exactly one licence row gets the note and clears DiasLicenc.
    if (r.DiasLic > 10 && nLic == 1 && r.DiasLicenc > 0) {
      r.Observ += QStringLiteral("No se pagan los primeros ") + QString::number(r.DiasLicenc) +
                  QStringLiteral(" días de licencia porque son más de 10 en una sola licencia. ") + kCrLf;
      r.DiasLicenc = 0;
    }
  } else {
    lic = std::max(0.0, r.DiasLic - r.DiasLicenc);
  }
  if (r.TSueldo == 2) {
    // 13. Daily wage.
    if (!LoadAsistDiario(r)) result = false;
    // A daily wage takes days worked from attendance (LoadAsistDiario), and days paid are capped
    // at DiasMes.
    r.DiasPagados = std::min<double>(r.DiasTrab, r.DiasMes);
    r.DiasTrabLiq = r.DiasTrabLib = r.DiasTrab;
    // Only a licence takes days out of the gratification's cap (as for a
    // monthly wage): a day not worked is already missing from its base.
    r.DiasSinLic = std::clamp(r.DiasMes - lic, 0.0, static_cast<double>(r.DiasMes));
    if (r.DiasLic + r.DiasTrab > r.DiasMes && bMsg)
      MsgAviso(QStringLiteral("La cantidad de días informados supera la cantidad mensuales de días pactados."),
               MsgStyle::Exclamation);
    // Vacation working days are taken from the payslip days after DiasTrabLib was copied, so only
    // DiasTrabLiq loses them.
    r.DiasTrabLiq -= r.DiasVacacHab;
  } else {
    // 14. Any other wage type.
    const double n = r.DiasNoTrab > 0 && flagAusencia && r.DiasLic == 0 ? r.DiasNoTrab - 1 : r.DiasNoTrab;
    // b is the basis for days really worked: DiasMes when it is below 30, else the calendar days.
    const double b = r.DiasMes < 30 ? r.DiasMes : r.DiasCalend;
    const double dm = r.DiasMes;
    if (r.DiasLic + r.DiasNoTrab > 0) {
      // A 31-day month with a basis of 30 or more uses n. Any other month of 30 or more days
      // discounts every day not worked. In shorter months nothing is paid when licence and absence
      // cover the month; otherwise option DiasMesFeb2 or DiasMesFeb decides the top-up to 30.
      if (r.DiasCalend == 31 && r.DiasMes >= 30) {
        r.DiasPagados = dm - lic - n;
        r.DiasSinLic = dm - lic;
      } else if (r.DiasCalend >= 30) {
        r.DiasPagados = dm - lic - r.DiasNoTrab;
        r.DiasSinLic = dm - lic;
      } else if (lic + r.DiasNoTrab >= r.DiasCalend) {
        r.DiasPagados = r.DiasSinLic = 0;
      } else if (opt.DiasMesFeb2) {
        // A 28-day February gives DiasFebrero 2. Under DiasMesFeb2 that top-up leaves days paid
        // only when there is licence or a termination in the month, and it always leaves days
        // without licence.
        r.DiasFebrero = static_cast<int16_t>(30 - r.DiasCalend);
        r.DiasPagados = dm - lic - r.DiasNoTrab - (lic > 0 || terminoEnMes ? r.DiasFebrero : 0);
        r.DiasSinLic = dm - lic - r.DiasFebrero;
      } else if (opt.DiasMesFeb) {
        r.DiasFebrero = finFebrero ? int16_t{0} : static_cast<int16_t>(30 - r.DiasCalend);
        r.DiasPagados = dm - lic - r.DiasNoTrab - r.DiasFebrero;
        r.DiasSinLic = dm - lic;
      } else {
        r.DiasPagados = dm - lic - r.DiasNoTrab;
        r.DiasSinLic = dm - lic;
      }
      r.DiasPagados = std::clamp(r.DiasPagados, 0.0, dm);
      r.DiasSinLic = std::clamp(r.DiasSinLic, 0.0, dm);
      r.DiasTrabReal = std::max(0.0, b - r.DiasNoTrab - r.DiasLic - r.DiasVacac);
      const double a = std::max(0.0, dm - r.DiasNoTrab - r.DiasLic - r.DiasVacac);
      // Payslip days follow the calendar basis when option DiasTrabS or the absence flag is set,
      // and the DiasMes basis otherwise.
      r.DiasTrabLiq = opt.DiasTrabS || flagAusencia ? r.DiasTrabReal : a;
    } else {
      r.DiasPagados = r.DiasSinLic = dm;
      r.DiasTrabReal = std::max(0.0, b - r.DiasVacac);
      const double a = std::max(0.0, dm - r.DiasVacac);
      r.DiasTrabLiq = opt.DiasTrabS || finContrato ? r.DiasTrabReal : a;
    }
    // Salary-book days cap the basis at 30: a 31-day month with 2 licence days gives 28, and a
    // 28-day February with none gives 28.
    r.DiasTrab = (r.DiasCalend >= 30 ? 30.0 : static_cast<double>(r.DiasCalend)) - r.DiasLic - r.DiasNoTrab;
  }
  // 15.
  r.DiasTrab = std::max(0.0, r.DiasTrab);
  r.DiasPagados = std::max(0.0, r.DiasPagados);
  r.DiasSinLic = std::max(0.0, r.DiasSinLic);
  r.DiasTrabReal = std::max(0.0, r.DiasTrabReal);
  // DiasTrabLib always ends equal to days paid, replacing the daily-wage value set above. Option
  // DiasTrabLib makes the payslip days equal to days paid too.
  r.DiasTrabLib = r.DiasPagados;
  if (opt.DiasTrabLib) r.DiasTrabLiq = r.DiasPagados;
  return result;
}

void FactorDiasSinLicencia(RegLiqEmpl& r, int diasCalMes) {
  // When DiasTrab is not negative, a zero DiasMes also takes this branch, so the divisions below
  // never divide by 0.
  if (r.DiasMes <= r.DiasTrab) {
    r.FactorSinLic = r.FactorDiasTrab = 1;
    return;
  }
  if (r.DiasLic >= diasCalMes) {
    r.FactorSinLic = 0;
  } else {
    // A 30-day basis with 6 licence days gives 0.8 and the note "Días sin licencia: 80.0%" (with
    // the regional decimal sign). Licence covering the calendar month gives 0.
    r.FactorSinLic = RedondeaDec((r.DiasMes - r.DiasLic) / static_cast<double>(r.DiasMes), 6);
    if (r.FactorSinLic < 1) {
      QString pct = QString::number(r.FactorSinLic * 100, 'f', 1).replace(QLatin1Char('.'), SepDecimalActual());
      r.Observ += QStringLiteral("Días sin licencia: ") + pct + QLatin1Char('%') + kCrLf;
    }
  }
  r.FactorSinLic = std::clamp(r.FactorSinLic, 0.0, 1.0);
  r.FactorDiasTrab = std::clamp(RedondeaDec(r.DiasTrab / static_cast<double>(r.DiasMes), 6), 0.0, 1.0);
}

int32_t MontoPropDias(const RegLiqEmpl& r, double monto, int16_t& dias, uint8_t modo) {
  // Any modo other than 0 and 2 prorates by days paid. Days are rounded half to even first: monto
  // 300000, DiasMes 30 and 20 days paid give 200000, and modo 2 with 5 vacation days gives 150000.
  if (modo > 100) modo = 1;
  if (modo == 0) {
    dias = static_cast<int16_t>(Entero(r.DiasTrab));
    return APesos(monto);
  }
  double d = Entero(r.DiasPagados);
  double dt = Entero(r.DiasTrab);
  if (modo == 2) {
    const double vac = Entero(r.DiasVacac);
    d = std::max(0.0, d - vac);
    dt = std::max(0.0, dt - vac);
  }
  dias = static_cast<int16_t>(dt);
  // dias is set before this return, so a zero basis still reports days.
  if (r.DiasMes == 0) return 0;
  return APesos(monto / r.DiasMes * d);
}

int16_t DiasTrabajadosEmplMes(int32_t anoMes, int32_t idEmpl) {
  // Runs the full calculation with messages on, on a fresh record that has only the id, month,
  // calendar days and a 30-day basis set. The other fields keep RegLiqEmpl's initial values, and
  // any failure gives 0.
  RegLiqEmpl r;
  r.idEmpl = idEmpl;
  r.AnoMes = anoMes;
  r.DiasCalend = DiasDelAnoMes(anoMes);
  r.DiasMes = 30;
  if (!CalcDiasTrabajados(r, true)) return 0;
  return static_cast<int16_t>(Entero(r.DiasTrabLib));
}

int16_t DiasHabilesEntre(int32_t desde, int32_t hasta) {
  // Lists the weekday serials in memory and subtracts the Festivos rows among them with one IN
  // query, so a holiday on a weekend is not subtracted. The list holds only numbers formatted
  // here.
  if (desde > hasta) return 0;
  QStringList lista;
  for (int32_t d = desde; d <= hasta; ++d) {
    // Day 1 (31 Dec 1899) was a Sunday: Monday = 1 ... Sunday = 7.
    const int dow = ((d + 5) % 7 + 7) % 7 + 1;
    if (dow < 6) lista << QString::number(d);
  }
  if (lista.isEmpty()) return 0;
  int16_t n = static_cast<int16_t>(lista.size());
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Count(*) as N FROM Festivos WHERE Fecha IN (") +
                                 lista.join(QLatin1Char(',')) + QLatin1Char(')'),
                    true, QStringLiteral("DiasHabilesEntre"));
  if (rs) {
    // A failed query leaves the plain weekday count.
    if (!rs->Eof()) n = static_cast<int16_t>(n - FldVal(rs, 0).toInt());
    CloseRs(rs);
  }
  return n;
}
