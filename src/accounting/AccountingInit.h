#pragma once
// Defaults of the advanced cost-centre tree and the journal-entry labels,
// filled once at start-up (SisIni). Their contents come with the accounting
// subsystem; until then the fillers leave them empty.
#include <QString>
#include <map>

extern std::map<int, QString> AsientoConceptos;  // journal-entry line label by concept code

void InitCCostosAdvCols();
bool InitAsientoConceptos();
