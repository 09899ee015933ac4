#pragma once
// Day counts of one employee-month: days paid, without licence, worked (for
// the salary book and the payslip), not worked, licence and vacation days; the
// two fractions of the month; proration of an amount by days paid.
#include <cstdint>

#include "RegLiqEmpl.h"

// Fills the day counts of r (idEmpl, AnoMes, FIngreso, FTermino, TSueldo,
// DiasCalend and the Law 21.227 days set). False when a licence lies inside a
// suspension, when the days exceed the calendar month, when a daily-wage
// employee has no attendance or when a movement ends before it starts.
bool CalcDiasTrabajados(RegLiqEmpl& r, bool bMsg);
// FactorSinLic and FactorDiasTrab of r; diasCalMes is the calendar days of the
// month of the company-month record.
void FactorDiasSinLicencia(RegLiqEmpl& r, int diasCalMes);
// The amount prorated by days paid (modo 1, or above 100) or by days paid less
// vacation days (modo 2); modo 0 returns it whole. dias receives the days
// worked to show beside it.
int32_t MontoPropDias(const RegLiqEmpl& r, double monto, int16_t& dias, uint8_t modo);
// Days worked for the salary book of one employee-month, or 0.
int16_t DiasTrabajadosEmplMes(int32_t anoMes, int32_t idEmpl);
// fecha is not 0 and its year-month is before anoMes.
bool FechaAntesDeAnoMes(int32_t fecha, int32_t anoMes);
// Year-month (yyyymm) of a day number; 0 for no date.
int32_t AnoMesDeFecha(double fecha);
// Day of the month of a day number.
int DiaDeFecha(double fecha);
// Monday-to-Friday dates from desde to hasta (inclusive) that are not in
// Festivos.
int16_t DiasHabilesEntre(int32_t desde, int32_t hasta);
