#pragma once
// Defaults of the advanced cost-centre tree and the journal-entry labels,
// filled once at start-up (SisIni).
#include <QString>
#include <map>

// Journal-entry line label by concept code (codes 0 to 290; 46 of them carry
// a label). Read through AsientoConcepto.
extern std::map<int, QString> AsientoConceptos;

// The tree settings before any company is open: five levels, their mask and
// the search columns of the tree window.
void InitCCostosAdvCols();
// Writes the 46 labels of AsientoConceptos.
bool InitAsientoConceptos();
// The label of a concept code; "" for a code without one.
QString AsientoConcepto(int code);
