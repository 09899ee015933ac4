#pragma once
// Loaders of the month's bonuses (Bonos and the administered BonosAdm) and of
// the savings and credit items (APV, collective APV, account 2, voluntary
// affiliate, compensation-fund credits). Converting mode turns each item into
// pesos and writes the peso value back into its row; stored mode takes the
// stored peso values and writes nothing.
#include "RegLiqEmpl.h"

struct EjecutaMes;

// Adds every bonus of the month to the record's totals by class and base.
// escribe, the calculation's runner, writes each peso value into the row's
// Valor (nullptr: nothing written); sinInversos leaves out the Bonos rows
// marked bInverso. False after a message when a row cannot be converted.
bool LoadBonosLiq(RegLiqEmpl& r, const EjecutaMes* escribe, bool sinInversos);

// calcular converts each item into pesos, and escribe (the calculation's
// runner; nullptr: nothing written) writes the peso values into the rows;
// otherwise the stored peso values are taken.
bool LoadAPV(RegLiqEmpl& r, bool calcular, const EjecutaMes* escribe = nullptr);
bool LoadCta2(RegLiqEmpl& r, bool calcular, const EjecutaMes* escribe = nullptr);
bool LoadAfVol(RegLiqEmpl& r, bool calcular);
bool LoadCredCCAF(RegLiqEmpl& r, bool calcular, const EjecutaMes* escribe = nullptr);
