#pragma once
// The benchmarks' company-month: n employees of company 3 added to the March
// 2026 month of the payroll tests (Marzo2026Test), with a year of history
// each, as an office that has run its payroll for a year has them:
//  - an employee row (names that sort apart, AFP 91 or 92, a private health
//    insurer for one in three) and, for every month of the year, a salary
//    row, the month's health contract (the private ones a 4.5 UF plan) and a
//    taxable bonus;
//  - one in four pays a loan by monthly instalments;
//  - one in ten had a leave (licence days and its movement) in an earlier
//    month, one in twenty a vacation movement;
//  - the earlier months' payslips and employee data (BenchMesHistorial, once
//    the month's payslips exist: copies of them, month by month).
// Rows go in by whole statements (INSERT ... SELECT), on either engine.
#include <QString>

constexpr int kBenchPrimerId = 100000;  // the first employee's id and RUT
constexpr int kBenchAnoMes = 202603;    // the month the benchmarks compute

// Adds the employees and their inputs for the `meses` months up to
// kBenchAnoMes, in one transaction. False (with the failing statement in
// *error) on a failure.
bool BenchMesEmpleados(int n, int meses, QString* error);

// Copies each employee's stored payslip and employee data of kBenchAnoMes to
// the `meses` - 1 months before it.
bool BenchMesHistorial(int meses, QString* error);
