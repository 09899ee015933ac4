#pragma once
// Loaders that fill the calculation record from the database: the employee
// master and its month snapshot, the month's values (UF, UTM, minimum wage),
// the reliquidations paid in the month, the Sunday hours and the daily
// attendance. Each needs idEmpl and AnoMes set; the company is the open one.
#include <cstdint>

#include "RegLiqEmpl.h"

// Employee master (Empleados) into the record; false (silently) when the
// employee is not in the open company, or (after a message) when a stored code
// does not fit its field.
bool LoadEmplLiq(RegLiqEmpl& r);
// The month's EmplHist snapshot over the master's data; false when the month
// has none (ConEmplHist tells the same).
bool LoadEmplHistMes(RegLiqEmpl& r);
// UF, UTM and minimum wages of the month (and, for the old regime, the UF of
// AnoMesAnt). False, after a message, when the payslip cannot be computed.
struct ValoresMesLiq;
bool LoadValoresMes(RegLiqEmpl& r, const ValoresMesLiq* mes = nullptr);
// Years of service in whole calendar months from the start's month to the end
// of the payslip's month, or to the termination date when earlier (a day
// served: a termination on a month's last day counts that month).
double AnosServicioEmpl(const RegLiqEmpl& r);
// Sueldos.TSueldo of the employee's month in the open company; 0 when none.
int16_t TipoSueldoEmplMes(int32_t idEmpl, int32_t anoMes);

// Sums of the reliquidations paid in the month; always true.
bool LoadReliqMes(RegLiqEmpl& r);
// Sunday bonus and Sunday overtime of the month for the hour value given.
void LoadHorasDomingo(RegLiqEmpl& r, double valorHora);
// Days worked and holidays of a daily-wage employee; false after a warning
// when the month has no complete attendance row.
bool LoadAsistDiario(RegLiqEmpl& r);
// The condition on an AsistDiario row that makes the month's attendance
// complete (both counts entered), for every reader that must agree with it.
extern const char kAsistDiarioCompleta[];
