#pragma once
// The store of Previred personnel movements (MovPersonal): the routines
// through which the employee form and the monthly windows record a movement
// without opening the movement window. Every routine works on the open
// company (gIdEmpresa); dates are day numbers, 0 meaning none.
//
// Refusals are results, never messages. The writes run inside the caller's
// transaction when one is open (the database layer joins it).
#include <cstdint>

// Records a movement in the month of desde (of hasta when desde is 0, which
// only code 2 allows). A code-7 range over several months becomes one row a
// month, each ending at its month's end or at hasta. An identical row
// (company, employee, month, code, from, to) is reused. The id of the row
// written or found (for a cut range, its last month's), 0 when refused or
// when the insert failed.
long AddMovPersonal(long idEmpl, int16_t tipoMov, long desde, long hasta);

// One row: the id of the identical row when it exists, else of the row it
// inserts (0 on failure).
long InsMovPersonalRow(long anoMes, long idEmpl, int16_t tipoMov, long desde, long hasta);

// Rewrites the row idMov of the open company (employee, code, dates, and the
// month of desde). -1 when idEmpl, tipoMov or desde is 0; -2 for a code-3
// movement over two months; otherwise the rows updated: 1, or 0 when the
// company has no row of that id or already has another row with the same
// values (nothing is written: the caller takes that row, AddMovPersonal
// finds it); -1 when the statement failed (already shown). A code-7 range is
// not cut here.
int16_t UpdMovPersonal(long idMov, long idEmpl, int16_t tipoMov, long desde, long hasta);

// Deletes the employee's code-7 rows of every month from desde's month to
// hasta's, first warning "El mes ... ya estaba cerrado, ..." for a month
// before the working month. Nothing when any date is 0 or less or desde is
// after hasta. False when a delete failed (already reported).
bool DelMovPersonalTipo7(long idEmpl, long desde, long hasta);

// Before the compensation-fund files of anoMes: a code-7 movement for every
// by-project employee of the month's payslips (Resumen.ContrIndef 2) who has
// no movement of code 1, 7 or 8 in the month (other movements, a leave for
// instance, do not count). The range runs from the hire date (the month's
// first day when hired before) to the end date (the month's last day when
// none or later); an employee without a hire date gets nothing. One write
// group; a closed month gets nothing. The employees recorded, -1 when a
// statement failed (rolled back).
long GenMovPlazoFijoMes(long anoMes);
