#pragma once
// Loaders of the month's bonuses (Bonos and the administered BonosAdm) and of
// the savings and credit items (APV, collective APV, account 2, voluntary
// affiliate, compensation-fund credits). Converting mode turns each item into
// pesos and writes the peso value back into its row; stored mode takes the
// stored peso values and writes nothing.
#include "RegLiqEmpl.h"

// Adds every bonus of the month to the record's totals by class and base.
// guardar writes each peso value into the row's Valor; sinInversos leaves out
// the Bonos rows marked bInverso. False after a message when a row cannot be
// converted.
bool LoadBonosLiq(RegLiqEmpl& r, bool guardar, bool sinInversos);

bool LoadAPV(RegLiqEmpl& r, bool calcular);
bool LoadCta2(RegLiqEmpl& r, bool calcular);
bool LoadAfVol(RegLiqEmpl& r, bool calcular);
bool LoadCredCCAF(RegLiqEmpl& r, bool calcular);
