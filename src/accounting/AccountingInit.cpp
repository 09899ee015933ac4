#include "AccountingInit.h"

std::map<int, QString> AsientoConceptos;

void InitCCostosAdvCols() {}
bool InitAsientoConceptos() { return true; }
