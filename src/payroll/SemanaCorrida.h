#pragma once
// Weekly rest pay (semana corrida): working days, Saturdays and Sundays or
// holidays of the part of the month under contract, and the amount they give.
#include <cstdint>

#include "RegLiqEmpl.h"

// Working days of the period (may hold fractions); sabados and domingos
// receive the Saturdays and the Sundays and holidays counted. A licence or
// free-day row that runs outside the month's days is refused with a message:
// *rechazo (when given) is set and 0 returned.
double DiasSemanaCorrida(const RegLiqEmpl& r, int16_t& sabados, int16_t& domingos, bool* rechazo = nullptr);
// Sets ValSemCorr. Asks its question and shows its warning only when idReliq
// is 0. False when the day count was refused.
bool CalcSemanaCorrida(RegLiqEmpl& r, int32_t idReliq);
