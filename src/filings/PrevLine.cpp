#include "PrevLine.h"

std::vector<QString> PrevDefCampo;
std::vector<QString> PrevTitCampo;
std::vector<QString> CajaTitCampo;

bool PrevLineDefaults() { return true; }
bool PrevLineTitulos() { return true; }
bool CajaLineTitulos() { return true; }
