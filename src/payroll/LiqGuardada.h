#pragma once
// Stored payslips read back.
#include <cstdint>

#include "RegLiqEmpl.h"

// The stored net pay of the employee-month of r in the open company, or -10
// when the month has no stored payslip.
int32_t LiquidoGuardado(const RegLiqEmpl& r);
