#pragma once
// Stored payslips read back: a past month's payslip rebuilt from its Resumen
// row, the choice between reloading and computing, and the stored net pay.
#include <QString>
#include <cstdint>

#include "RegLiqEmpl.h"

// Rebuilds r (idEmpl and AnoMes set) from the stored payslip of the open
// company. conSueldos also loads the month's salary-detail inputs. The
// process-wide company-month record must already hold the month. It writes
// nothing: what rows saved by older versions lack (the weekly rest pay, the
// worker unemployment base of a worker with unemployment insurance) is
// completed in the record only. False when a loader refused (its message said why), the
// salary detail is missing (a warning) or there is no stored row (silently).
bool LoadLiqGuardada(RegLiqEmpl& r, bool conSueldos);

// The payslip to show: a month before the working month with a stored row is
// reloaded (guardada True); any other month is computed afresh. graba: the
// payslip computed will be stored, so the calculation stores (OpcLiq::Graba)
// and the stale results of a past month without a row are removed silently
// first; otherwise it writes nothing at all. origen is the caller's caption
// for the removal's log.
bool LiqCargaOCalcula(RegLiqEmpl& r, const QString& origen, bool& guardada, bool graba);
// Whether LiqCargaOCalcula computes the payslip of that employee-month
// (rather than reloading it): a month from the working month on, or a past
// month without a stored payslip.
bool LiqSeCalcula(long idEmpresa, long idEmpl, long anoMes);

// The stored net pay of the employee-month of r in the open company, or -10
// when the month has no stored payslip.
int32_t LiquidoGuardado(const RegLiqEmpl& r);
