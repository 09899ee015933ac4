/*
 * Fills the benchmark company-month with set-based SQL. BenchMesEmpleados first inserts n
 * employees of company 3 from a recursive counter. Then, for each of the `meses` months counting
 * back from kBenchAnoMes, it adds per-employee salary, health, bonus and loan rows whose figures
 * derive from the employee's offset from kBenchPrimerId. The earlier months also get leave and
 * vacation rows, chosen by that offset modulo 10 or 20. BenchMesHistorial runs once the
 * kBenchAnoMes payslips are stored and copies its Resumen and EmplHist rows back to each earlier
 * month. Both use one transaction on the global connection and roll back at the first failed
 * statement.
 */
#include "BenchMes.h"

#include <QStringList>

#include "AppState.h"
#include "Db.h"
#include "Fechas.h"

namespace {

// A negative result from ExecSql counts as failure. The message then puts the statement before the
// driver's description, so a caller can tell which of the many generated statements broke.
bool Exec(const QString& sql, QString* error) {
  if (ExecSql(gDbConn, sql, false) >= 0) return true;
  if (error) *error = sql + QStringLiteral(": ") + gDbErrDesc;
  return false;
}

// The columns of a table but its identity, for a copy of its rows.
QStringList Columnas(const QString& tabla, const QString& fuera) {
  QStringList cols;
  // An empty result (WHERE 1=0) still describes the table, so the names come without reading rows.
  // The column named `fuera` is dropped case-insensitively, and if the query cannot be opened the
  // list is empty.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1=0"), false);
  for (int i = 0; rs && i < rs->FieldCount(); ++i)
    if (rs->FieldName(i).compare(fuera, Qt::CaseInsensitive) != 0) cols << rs->FieldName(i);
  if (rs) CloseRs(rs);
  return cols;
}

// Turns a numeric SQL expression into text so it can be joined to a literal with ||.
QString Txt(const QString& x) { return QStringLiteral("CAST(") + x + QStringLiteral(" AS TEXT)"); }

// The benchmark's employees as the source of a per-employee INSERT ... SELECT
// (e: the employee row, k: its number from 0).
const QString kDeEmpleados = QStringLiteral(" FROM Empleados e WHERE e.idEmpresa=3 AND e.idEmpl>=%1").arg(kBenchPrimerId);
// The employee's number from 0, taken from the id: idEmpl 100005 gives 5. The monthly statements
// therefore make the same per-employee choices as the employee insert, where the number is the
// counter n.i.
QString K() { return QStringLiteral("(e.idEmpl-%1)").arg(kBenchPrimerId); }

}  // namespace

bool BenchMesEmpleados(int n, int meses, QString* error) {
  // Every statement below shares this transaction, so a failure leaves none of the benchmark rows
  // behind.
  const bool ok0 = gDbConn->BeginTrans();
  if (!ok0) {
    if (error) *error = gDbErrDesc;
    return false;
  }
  // Rolls back and yields false, so each failure path can end with `return falla();` once the
  // error is recorded.
  const auto falla = [&] {
    gDbConn->RollbackTrans();
    return false;
  };
  // Employees: names that sort apart, AFP 91 (Habitat) or 92 (Modelo), one in
  // three with the private insurer 3.
  const QString k = QStringLiteral("n.i");
  // The counter starts at 0 and stops at n-1, giving n rows; row i becomes idEmpl and Rut
  // 100000+i, AFP 91 when i is even and 92 when odd, insurer 3 when i is a multiple of 3. Names
  // cycle with periods 211, 997 and 101, so i = 5 is named 'APELLIDO5 NOMBRE5'. Each chained arg
  // fills the lowest placeholder left, and the four-argument arg fills %4 to %7 at once.
  const QString sqlEmpl =
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                     "INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombres, ApPaterno, ApMaterno, Nombre, Codigo, "
                     "FIngreso, FTermino, idAFP, idIsapre, Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, "
                     "NoLibroRemu, Activo, RolPrivado, Patronal, SegAccPat) SELECT %2+n.i, 3, %3, 'Sr.', %4, %5, %6, %7, "
                     "' ', %8, 0, 91+(n.i % 2), CASE WHEN n.i % 3 = 0 THEN 3 ELSE 1 END, 1, 0, 1, 0, %9, 0, 0, 1, 0, 0, "
                     "0 FROM n")
          .arg(n - 1)
          .arg(kBenchPrimerId)
          .arg(Txt(QStringLiteral("%1+n.i").arg(kBenchPrimerId)))
          .arg(QStringLiteral("'NOMBRE' || ") + Txt(k + QStringLiteral(" % 211")),
               QStringLiteral("'APELLIDO' || ") + Txt(k + QStringLiteral(" % 997")),
               QStringLiteral("'MATERNO' || ") + Txt(k + QStringLiteral(" % 101")),
               QStringLiteral("'APELLIDO' || ") + Txt(k + QStringLiteral(" % 997")) + QStringLiteral(" || ' NOMBRE' || ") +
                   Txt(k + QStringLiteral(" % 211")))
          .arg(DiaSerial(2020, 1, 15))
          .arg(DiaSerial(1985, 6, 1));
  if (!Exec(sqlEmpl, error)) return falla();
  const QString kk = K();
  // m = 0 is kBenchAnoMes itself, and each larger m is one month further back.
  for (int m = 0; m < meses; ++m) {
    const long am = AnoMesAddMeses(kBenchAnoMes, -m);
    const QString mes = QString::number(am);
    // Splits the yyyymm value for the movement dates below: 202603 gives 2026 and 3.
    const int y = static_cast<int>(am / 100), mm = static_cast<int>(am % 100);
    // Employee k = 7 earns 600,000 + 100 x 7 = 600,700 and a bonus of 10,000 + 10 x 7 = 10,070.
    // The loan goes only where k mod 4 = 1, and its current instalment is 12 - m, so with meses =
    // 12 the oldest month is instalment 1 and kBenchAnoMes is instalment 12.
    const QStringList sql{
        // Salary row: 600,000 to 2,099,900.
        QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, Colac, Moviliz, "
                       "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab) SELECT 3, %1, e.idEmpl, 1, 600000 + 100 * (%2 % "
                       "15000), 0, 20000, 15000, 0, 45, 5, 0")
                .arg(mes, kk) +
            kDeEmpleados,
        // Health contract of the month: the employee's insurer, a 4.5 UF plan
        // for the private one.
        QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) SELECT 3, "
                       "%1, e.idEmpl, e.idIsapre, CASE WHEN e.idIsapre = 3 THEN 4.5 ELSE 0 END, 0, 0")
                .arg(mes) +
            kDeEmpleados,
        // A taxable bonus in pesos.
        QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, "
                       "Gratif, HExtra, Proporc) SELECT 3, %1, e.idEmpl, 'Bono producción', 2, 10000 + 10 * (%2 % 1000), "
                       "1, 0, 0, 0, 0")
                .arg(mes, kk) +
            kDeEmpleados,
        // One in four pays a loan of twelve instalments.
        QStringLiteral("INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, NCuotas, CuotaActual) "
                       "SELECT 3, %1, e.idEmpl, 'Préstamo empresa', 2, 25000, 12, %2")
                .arg(mes)
                .arg(12 - m) +
            kDeEmpleados + QStringLiteral(" AND %1 % 4 = 1").arg(kk),
    };
    for (const QString& s : sql)
      if (!Exec(s, error)) return falla();
    // Leave and vacation rows go only to the earlier months; kBenchAnoMes gets none.
    if (m == 0) continue;
    // Earlier months: one in ten had a leave of five days from the tenth, one
    // in twenty a week of vacation from the third, each rotating through the
    // months.
    const QString sel = QStringLiteral(" AND %1 % 10 = %2").arg(kk).arg(m % 10);
    // The chosen group rotates with m: in month m = 3 the leave goes to k mod 10 = 3 and the
    // vacation to k mod 20 = 3.
    const QString sel20 = QStringLiteral(" AND %1 % 20 = %2").arg(kk).arg(m % 20);
    // The Sueldos update repeats the k mod 10 test on idEmpl itself, because an UPDATE has no
    // alias e. It marks the same employees that get the Licencias row and the type-3 movement from
    // day 10 to 14. The type-11 movement runs from day 3 to 9.
    const QStringList hist{
        QStringLiteral("UPDATE Sueldos SET DiasLicenc=5 WHERE idEmpresa=3 AND AnoMes=%1 AND idEmpl>=%2 AND (idEmpl-%2) % 10 = %3")
            .arg(mes)
            .arg(kBenchPrimerId)
            .arg(m % 10),
        QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial, AccidenteTrabajo) "
                       "SELECT 3, %1, e.idEmpl, 10, 5, 0, 0")
                .arg(mes) +
            kDeEmpleados + sel,
        QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) SELECT 3, e.idEmpl, %1, "
                       "3, %2, %3")
                .arg(mes)
                .arg(DiaSerial(y, mm, 10))
                .arg(DiaSerial(y, mm, 14)) +
            kDeEmpleados + sel,
        QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) SELECT 3, e.idEmpl, %1, "
                       "11, %2, %3")
                .arg(mes)
                .arg(DiaSerial(y, mm, 3))
                .arg(DiaSerial(y, mm, 9)) +
            kDeEmpleados + sel20,
    };
    for (const QString& s : hist)
      if (!Exec(s, error)) return falla();
  }
  // A failed commit keeps the driver's message and then rolls back through falla.
  if (!gDbConn->CommitTrans()) {
    if (error) *error = gDbErrDesc;
    return falla();
  }
  return true;
}

bool BenchMesHistorial(int meses, QString* error) {
  if (!gDbConn->BeginTrans()) {
    if (error) *error = gDbErrDesc;
    return false;
  }
  // Each source row is a benchmark employee's own row of kBenchAnoMes, so that month's payslips
  // must already be stored. With meses = 12, each row gets 11 copies.
  for (const QString tabla : {QStringLiteral("Resumen"), QStringLiteral("EmplHist")}) {
    // Columns are read from the table itself, so new columns are copied too. The identity column
    // (id plus the table name) is left out of the copy.
    QStringList cols = Columnas(tabla, QStringLiteral("id") + tabla);
    // AnoMes is dropped because the INSERT names it first and fills it with the target month.
    cols.removeIf([](const QString& c) { return c.compare(QStringLiteral("AnoMes"), Qt::CaseInsensitive) == 0; });
    const QString lista = cols.join(QStringLiteral(", "));
    for (int m = 1; m < meses; ++m) {
      const QString sql = QStringLiteral("INSERT INTO %1 (AnoMes, %2) SELECT %3, %2 FROM %1 WHERE idEmpresa=3 AND AnoMes=%4 "
                                         "AND idEmpl>=%5")
                              .arg(tabla, lista)
                              .arg(AnoMesAddMeses(kBenchAnoMes, -m))
                              .arg(kBenchAnoMes)
                              .arg(kBenchPrimerId);
      // Stops at the first failure and undoes the copies already made for either table.
      if (!Exec(sql, error)) {
        gDbConn->RollbackTrans();
        return false;
      }
    }
  }
  if (!gDbConn->CommitTrans()) {
    if (error) *error = gDbErrDesc;
    gDbConn->RollbackTrans();
    return false;
  }
  return true;
}
