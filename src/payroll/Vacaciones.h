#pragma once
// Vacations: days accrued between two dates (base and progressive days),
// days taken, and the proportional vacation owed at the end of a contract
// laid out over the calendar after the end date.
#include <cstdint>

struct RegLiqEmpl;

// The result of CalcVacacionesProp.
struct RegVacaProp {
  int32_t FInicio = 0;   // start of the accrual (FRecVacac when earlier than the hire, else FIngreso)
  int32_t FTermino = 0;  // end of the contract
  int16_t nSabDom = 0;   // Saturdays and Sundays met while laying out the days owed
  int16_t nFestivos = 0;  // weekday holidays met
  double nDev = 0;       // base days accrued
  int16_t nProg = 0;     // progressive days accrued
  double nUsados = 0;    // vacation working days recorded as taken
  double Saldo = 0;      // nProg + nDev - VacaUsadas - nUsados
  int16_t nHabiles = 0;  // working days owed (at most 330 under the cap)
  double nPagar = 0;     // calendar days to pay
  double Tope = 0;       // 330 when the cap applied, else 0
};

// Base days accrued from desde to hasta, both days served (2 decimals), none
// before the first whole month (a month that lacks desde's day ends on its
// last day); nProg and nProgUlt receive the progressive days and those of the
// last year counted.
double DiasVacacionesDevengados(int32_t desde, uint8_t anosPrevios, int16_t mesesPrevios, int32_t hasta,
                                int16_t ajVacaProg, uint8_t baseVacaAnual, int16_t& nProg, int16_t& nProgUlt);
// Vacation working days recorded for the employee of the open company from
// the month of desde on, up to and including day hasta when hasta > 0.
double DiasVacacionesUsados(int32_t idEmpl, int32_t desde, int32_t hasta);
// Fills vp for the employee's record; false when computed, true when there is
// nothing to compute (no end date, or an end before the start). Any time
// served accrues, also less than a month, the termination day included; the working days owed are the
// balance rounded half away from zero.
bool CalcVacacionesProp(const RegLiqEmpl& reg, RegVacaProp& vp);
