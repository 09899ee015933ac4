/*
 * Writes personnel movements (MovPersonal rows) of the open company, each tied to one employee,
 * type, month and date span. Dates are day serials, and MesDe turns them into a yyyymm month.
 * Adding goes through InsMovPersonalRow, which reuses an identical row instead of inserting a
 * duplicate. Type 7 spans are cut into one row per calendar month, both when added and when
 * deleted. GenMovPlazoFijoMes uses AddMovPersonal to give a type 7 row to each employee of a month
 * whose Resumen row has ContrIndef=2 and who has no movement of type 1, 7 or 8 that month.
 */
#include "MovPersonal.h"

#include <algorithm>

#include "AppState.h"
#include "BorraLiq.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "GrabaTx.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"

namespace {
// A serial falling on 15 March 2024 gives 202403.
long MesDe(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(dia), &y, &m, &d);
  return y * 100L + m;
}
// Day 0 of the next month is the day before its first, so this yields the serial of the month's
// last day.
long FinDeMes(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(dia), &y, &m, &d);
  return DiaSerial(y, m + 1, 0);
}
}  // namespace

// Looks for a row with the same company, employee, month, type and dates and returns its id when
// that id is positive, so repeating a call adds nothing. Returns 0 when the lookup cannot be
// opened; otherwise it returns the id that the insert reports.
long InsMovPersonalRow(long anoMes, long idEmpl, int16_t tipoMov, long desde, long hasta) {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT idMovPersonal FROM MovPersonal WHERE idEmpresa=") + StrNum(gIdEmpresa) +
                                 QStringLiteral(" AND idEmpl=") + StrNum(idEmpl) + QStringLiteral(" AND AnoMes=") + StrNum(anoMes) +
                                 QStringLiteral(" AND TipoMov=") + StrNum(tipoMov) + QStringLiteral(" AND Desde=") + StrNum(desde) +
                                 QStringLiteral(" AND Hasta=") + StrNum(hasta));
  if (!rs) return 0;
  if (!rs->Eof()) {
    const long id = FldVal(rs, 0).toLongLong();
    if (id > 0) {
      CloseRs(rs);
      return id;
    }
  }
  CloseRs(rs);
  return InsertOutputId(gDbConn,
                        QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta ) VALUES (") +
                            StrNum(gIdEmpresa) + "," + StrNum(idEmpl) + "," + StrNum(anoMes) + "," + StrNum(tipoMov) + "," + StrNum(desde) + "," +
                            StrNum(hasta) + ")",
                        QStringLiteral("idMovPersonal"), false);
}

long AddMovPersonal(long idEmpl, int16_t tipoMov, long desde, long hasta) {
  // Type 2 may come with only hasta, and its month is then taken from hasta; every other type
  // needs desde. Type 3 must start and end in the same month.
  if (idEmpl == 0 || tipoMov == 0 || (desde == 0 && tipoMov != 2)) return 0;
  if (tipoMov == 3 && MesDe(desde) != MesDe(hasta)) return 0;
  // A type 7 span that crosses months is cut at each month's end. For example, 20 March to 10 May
  // gives rows for 20–31 March, 1–30 April and 1–10 May, and the id returned is the last row's.
  // With hasta 0 the span stays a single row in desde's month.
  if (tipoMov == 7 && hasta > 0 && MesDe(desde) < MesDe(hasta)) {
    long d = desde, e = 0, id = 0;
    do {
      e = std::min(FinDeMes(d), hasta);
      id = InsMovPersonalRow(MesDe(d), idEmpl, 7, d, e);
      d = e + 1;
    } while (e < hasta);
    return id;
  }
  const long anoMes = desde != 0 ? MesDe(desde) : MesDe(hasta);
  return InsMovPersonalRow(anoMes, idEmpl, tipoMov, desde, hasta);
}

// Walks the same month pieces as AddMovPersonal, but in each month deletes every type 7 row of the
// employee, whatever its dates. Months before gAnoMesActual get a warning and are still deleted.
// Bad arguments mean there is nothing to do, so it returns true. A failed delete makes the result
// false without stopping the walk.
bool DelMovPersonalTipo7(long idEmpl, long desde, long hasta) {
  if (idEmpl <= 0 || desde <= 0 || hasta <= 0 || desde > hasta) return true;
  long d = desde, e = 0;
  bool ok = true;
  do {
    e = std::min(FinDeMes(d), hasta);
    const long mes = MesDe(d);
    if (mes < gAnoMesActual)
      MsgAviso(QStringLiteral("El mes ") + FmtAnoMes(mes, 0) +
                   QStringLiteral(" ya estaba cerrado, verifique si debe volver a calcular la liquidación."),
               MsgStyle::Exclamation);
    if (ExecDelete(gDbConn, QStringLiteral("MovPersonal"),
                   QStringLiteral("WHERE idEmpresa=") + StrNum(gIdEmpresa) + QStringLiteral(" AND idEmpl=") + StrNum(idEmpl) +
                       QStringLiteral(" AND AnoMes=") + StrNum(mes) + QStringLiteral(" AND TipoMov=7")) < 0)
      ok = false;
    d = e + 1;
  } while (e < hasta);
  return ok;
}

// Returns -1 for missing arguments or a failed statement, -2 for a type 3 span over two months,
// and otherwise the number of rows changed. That number is 0 when idMov is not in the open company
// or another row already holds the same values. AnoMes is recomputed from desde.
int16_t UpdMovPersonal(long idMov, long idEmpl, int16_t tipoMov, long desde, long hasta) {
  if (idEmpl == 0 || tipoMov == 0 || desde == 0) return -1;
  if (tipoMov == 3 && MesDe(desde) != MesDe(hasta)) return -2;
  // Only a row of the open company, and never into a copy of another row.
  const QString valores = StrNum(gIdEmpresa) + QStringLiteral(" AND m.idEmpl=") + StrNum(idEmpl) +
                          QStringLiteral(" AND m.AnoMes=") + StrNum(MesDe(desde)) + QStringLiteral(" AND m.TipoMov=") +
                          StrNum(tipoMov) + QStringLiteral(" AND m.Desde=") + StrNum(desde) +
                          QStringLiteral(" AND m.Hasta=") + StrNum(hasta);
  const long n = ExecSql(gDbConn, QStringLiteral("UPDATE MovPersonal SET IdEmpl=") + StrNum(idEmpl) + QStringLiteral(", AnoMes=") +
                                      StrNum(MesDe(desde)) + QStringLiteral(", TipoMov=") + StrNum(tipoMov) +
                                      QStringLiteral(", Desde=") + StrNum(desde) + QStringLiteral(", Hasta=") + StrNum(hasta) +
                                      QStringLiteral(", IdEmpresa=") + StrNum(gIdEmpresa) +
                                      QStringLiteral(" WHERE IdMovPersonal=") + StrNum(idMov) +
                                      QStringLiteral(" AND IdEmpresa=") + StrNum(gIdEmpresa) +
                                      QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MovPersonal m WHERE m.idEmpresa=") +
                                      valores + QStringLiteral(" AND m.IdMovPersonal<>") + StrNum(idMov) + QStringLiteral(")"));
  return static_cast<int16_t>(n < 0 ? -1 : n);
}

// Returns -1 on failure, 0 for a closed month, and otherwise the number of type 7 rows added.
long GenMovPlazoFijoMes(long anoMes) {
  GrabaTx tx(gDbConn, QStringLiteral("GenMovPlazoFijoMes"));
  if (MesCerradoEnTx(tx, gIdEmpresa, anoMes)) {
    tx.Rollback();
    return tx.Failed() ? -1 : 0;
  }
  RsPtr rs = tx.Open(QStringLiteral("SELECT r.idEmpl, e.FIngreso, e.FTermino, m.TipoMov FROM (Resumen r INNER JOIN Empleados e "
                                    "ON r.idEmpresa=e.idEmpresa AND r.idEmpl=e.idEmpl) LEFT JOIN MovPersonal m ON "
                                    "m.idEmpresa=r.idEmpresa AND m.idEmpl=r.idEmpl AND m.AnoMes=r.AnoMes AND m.TipoMov IN (1,7,8) "
                                    "WHERE r.idEmpresa=? AND r.AnoMes=? AND r.ContrIndef=2 ORDER BY r.idEmpl, m.TipoMov"),
                     {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(anoMes)});
  if (!rs) {
    tx.Rollback();
    return -1;
  }
  struct Candidato {
    long idEmpl, fIngreso, fTermino;
    bool conMov;
  };
  std::vector<Candidato> lista;
  for (; !rs->Eof(); rs->MoveNext()) {
    const long id = FldVal(rs, 0).toLongLong();
    const bool conMov = FldVal(rs, 3).toLongLong() > 0;  // a code 1, 7 or 8 of the month
    // Rows come ordered by idEmpl, so one employee's joined movements are adjacent. They fold into
    // one candidate, which counts as having a movement if any of its rows does.
    if (!lista.empty() && lista.back().idEmpl == id) {
      lista.back().conMov = lista.back().conMov || conMov;
      continue;
    }
    lista.push_back({id, static_cast<long>(FldVal(rs, 1).toDouble()), static_cast<long>(FldVal(rs, 2).toDouble()), conMov});
  }
  CloseRs(rs);
  const long dia1 = DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1);
  const long diaFin = FinDeMes(dia1);
  long n = 0;
  for (const Candidato& c : lista) {
    if (c.conMov || c.fIngreso <= 0) continue;
    // The span is clipped to the month. For anoMes 202405, a start on 10 May with no termination
    // gives 10–31 May; an earlier start begins on 1 May, and a termination inside May ends the
    // span there.
    const long desde = MesDe(c.fIngreso) < anoMes ? dia1 : c.fIngreso;
    const long hasta = c.fTermino <= 0 || MesDe(c.fTermino) > anoMes ? diaFin : c.fTermino;
    // The first failure records a message on the transaction and ends the loop, so later
    // candidates are not tried.
    if (AddMovPersonal(c.idEmpl, 7, desde, hasta) <= 0) {
      tx.MarcaFalla(QStringLiteral("No se pudo grabar el movimiento de personal del empleado ") + StrNum(c.idEmpl) +
                    QStringLiteral("."));
      break;
    }
    ++n;
  }
  if (!tx.Commit()) {
    tx.ShowFailureSql();
    return -1;
  }
  return n;
}
