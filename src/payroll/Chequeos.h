#pragma once
// Consistency checks that the report and export windows, the monthly input
// grids, the calculation and the company opening run before they go on. Each
// is one query with a condition and a message; none changes data.
#include <QString>
#include <cstdint>

// Salary rows of the month (and cost centre, when above 0) without a stored
// payslip; with conAviso a warning when there are any.
int16_t ChkLiqSinGenerarExport(int32_t idEmpresa, int32_t anoMes, int16_t idCCosto, bool conAviso);
// Salary rows against stored payslips of the open company's month (of one
// cost centre when idCCosto is above 0: a payslip's centre, and a salary row's
// own only when it has no payslip); asks whether to go on when they differ.
// True = go on.
bool ChkCantLiqVsSueldos(int16_t ano, int16_t mes, int32_t idCCosto);
// Salary rows of the month (or month range) without a payslip, leaving out
// employees outside the salary book and, for users without the right,
// private-roll employees; warns when there are any. idCCosto -1 = all.
int16_t ChkLiqFaltantesReporte(int32_t anoMes, int32_t anoMesHasta, int16_t idCCosto);
// Whether a reliquidation is paid in, or recomputes, the month (or a month of
// the year); informs when so.
bool AvisoReliqEnPeriodo(int32_t periodo, int32_t idCCosto);
// Stored payslips of the month (of one company / employee when above 0).
int32_t CuentaLiqEmplMes(int32_t anoMes, int16_t idEmpresa, int32_t idEmpl);
// Edit mode of the employee cell of a monthly grid row: 0 (after a notice)
// when the row is already saved, else 3.
int16_t ChkCambioEmplGenerado(const QString& idTexto);
// Warns when an update factor is outside 0 to 2.
void ChkFactorActualiz(int16_t mes, double factor);
// resultado := cantidad x valor rounded to whole pesos when it is at most
// 2^30 (True); else resultado := 0, a warning, False.
bool ChkValorMuyGrande(const QString& concepto, double cantidad, double valor, int32_t& resultado,
                       const QString& contexto);
// Salary rows of the open company sharing month and employee: logged and
// shown to the user (the calculation would read one of them at random).
// Returns the number of such rows.
int16_t ChkPkSueldos();
