#pragma once
// Law 21.227 movements (suspension by act of authority or by agreement, types
// 13 and 14; reduced working hours, type 15): the month's movement, its own
// contribution bases and contributions, the unemployment fund's payment
// estimate, and the values the payslip printouts show.
#include <QString>
#include <cstdint>

#include "AnoMesEmpr.h"
#include "RegLiqEmpl.h"

// Loads the month's movement (from 202004). False, after a message, when the
// movement ends before it starts; the record then holds no movement.
bool LoadMovLey21227(RegLiqEmpl& r);
// The movement's bases and contributions; show allows the questions and
// information boxes. The estimate of the fund's payment is stored in the
// month's movement through escribe, the calculation's runner (nullptr: kept
// in the record only). False when the payslip must not be produced (a
// partial suspension without the fund's amount, or the estimate declined).
struct EjecutaMes;
bool CalcLey21227(RegLiqEmpl& r, const RegAnoMesEmprT& am, bool show, const EjecutaMes* escribe);
// Bases of the licence days inside a reduced-hours movement, from the latest
// earlier month without licence and without a movement.
void BaseRefLey21227(RegLiqEmpl& r, uint8_t& diasMesRef, bool show);
// A reduced-hours value by key ("IMPON", "AFP", "SALUD", "SCTRAB",
// "VALNOTRAB"); 0 for other movements and keys.
int32_t ValorLey21227(const RegLiqEmpl& r, const QString& clave);
// Forgets the warning counters (tests).
void AvisosLey21227Reset();
