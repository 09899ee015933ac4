#pragma once
// Grid and window helpers of the payroll forms.
#include <QString>

#include "FEd3Grid.h"

// True when a later visible row repeats the cell's value (compared as whole
// numbers); the first such row is reported ("Dato repetido ...") and selected.
bool ChkGridDuplicados(GridRef grid, int row, int col);

// Brings the first of the program's visible top-level windows whose title
// contains the text to the front with the show command (0 hide, 2/6/7
// minimised, 3 maximised, 9 restore, else shown as it is) and gives it the
// focus; a beep and false when none.
bool ActivaVentana(const QString& titulo, long showCmd);
