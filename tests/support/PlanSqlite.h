// SQLite's query plans in the tests: a statement run for every employee, or
// over a whole month, must find its rows through an index on the tables that
// grow with the headcount and the months, never by reading one whole.
#pragma once

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <optional>
#include <sqlite3.h>

#include "Db.h"

// The plan of sql on the open SQLite connection, its steps joined by " | ";
// nullopt when the statement does not prepare.
inline std::optional<QString> PlanSqlite(const QString& sql) {
  auto* db = *static_cast<sqlite3* const*>(gDbConn->Database().driver()->handle().data());
  sqlite3_stmt* st = nullptr;
  const QByteArray q = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
  if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
  QStringList plan;
  while (sqlite3_step(st) == SQLITE_ROW)
    plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  return plan.join(QStringLiteral(" | "));
}

// Whether a plan reads whole a table that grows with the employees or the
// months (one-letter names are aliases of such tables; a derived table kept
// apart shows as a scan under its own name).
inline bool EscaneaTablaQueCrece(const QString& plan) {
  static const QRegularExpression crecen(
      QStringLiteral("\\bSCAN (AfiliadoVoluntario|Alertas|Anticipos|APVCEmp|APVEmp|AsistDiario|Bonos|BonosAdm|"
                     "CargasRetroactivas|CredCaja|Cuenta2Emp|Descuentos|DetReliq|DiasLibres|EmplCCostosAdv|EmplHist|"
                     "Empleados|HorasDomingo|IsapreEmp|Licencias|MovPersonal|Prestamos|Reliquidacion|Resumen|"
                     "Sueldos|[a-z])\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return crecen.match(plan).hasMatch();
}
