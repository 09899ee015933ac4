#pragma once
// Saving a computed payslip: the record goes to its Resumen row (the payslip)
// and its EmplHist row (the social-security situation used), both keyed by
// the open company, the employee and the month.
#include "RegLiqEmpl.h"

// Saves the record when its GrabaResumen is set (warning first when the net
// pay is not positive). Both rows are written or neither: a failure rolls back
// and leaves the rows as they were (inside a caller's transaction, through a
// savepoint). True when the Resumen row was written; ResumenGrabado is then
// set.
bool SaveLiqResumen(RegLiqEmpl& r);

// Why the record cannot be stored: a result beyond what the integer columns
// hold (the column named), or empty. SaveLiqResumen refuses such a record
// before writing anything.
QString SaveLiqFueraDeRango(const RegLiqEmpl& r);

// The version date stored with a payslip (the program's version date).
int32_t VersionFecha();
