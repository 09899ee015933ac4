#pragma once
// The windows that the monthly salary sheet opens for its employee and month
// (health plan, advances, loans, bonuses, savings, absences, movements, the
// personal file) are reached by their class name through one FEdit each. A
// window's subsystem registers its FEdit here; until then the button gives
// the shared "not available yet" message.
//
// Arguments: (employee id, month, year) for the monthly windows;
// (employee id, first day of the month as a day number, 0) for
// "FrmMovPersonal"; (employee id, 0, 0) for "FrmEmpleado".
#include <QString>
#include <QStringList>
#include <functional>

using FEditDetalleMesFn = std::function<int(long idEmpl, long a, long b)>;

// Registers (or, with an empty function, removes) the FEdit of a window.
void SetFEditDetalleMes(const QString& ventana, FEditDetalleMesFn fn);
// True when the window can be opened: registered, or one of the two that
// have a built-in opener ("FrmMovPersonal" through the movement hook of the
// personal file, "FrmEmpleado" the personal file itself).
bool HayFEditDetalleMes(const QString& ventana);
// Every window that can be opened this way.
QStringList VentanasDetalleMes();
// Opens the window modally and returns its FEdit's result; a window nobody
// registered shows "Esta opción aún no está disponible." and gives 0.
int FEditDetalleMes(const QString& ventana, long idEmpl, long a, long b);
