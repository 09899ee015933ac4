#pragma once
// Fixed tables of the contribution-file line and the compensation fund's
// monthly line, filled once at start-up (SisIni). Their contents come with the
// contribution-file subsystem; until then the fillers leave them empty.
#include <QString>
#include <vector>

extern std::vector<QString> PrevDefCampo;  // default value of each field of a contribution-file line
extern std::vector<QString> PrevTitCampo;  // column title of each field
extern std::vector<QString> CajaTitCampo;  // column titles of the compensation fund's line

bool PrevLineDefaults();
bool PrevLineTitulos();
bool CajaLineTitulos();
