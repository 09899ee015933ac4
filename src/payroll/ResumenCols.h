#pragma once
// The one map of the payslip's Resumen row: for each column, the record value
// SaveLiqResumen stores and how LoadLiqGuardada reads it back. A column saved
// and not read back says so (no reader): the reload takes that value from the
// employee, the month's snapshot, the salary detail or the month's
// reliquidation, or does not show it.
#include <QVariant>
#include <vector>

#include "RegLiqEmpl.h"

struct ColResumen {
  const char* col;
  bool texto;  // an empty text is stored as one blank
  QVariant (*guarda)(const RegLiqEmpl& r);
  void (*carga)(RegLiqEmpl& r, const QVariant& v);  // nullptr: not read back
};

// The columns in the order of the save.
const std::vector<ColResumen>& ResumenColumnas();
// The payslip's EmplHist row (the social-security situation the calculation
// used), saved with it; no reader here.
const std::vector<ColResumen>& EmplHistColumnas();
