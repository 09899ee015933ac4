#pragma once
// The month's contributions by institution for the open company: health
// insurers, pension funds, former-regime funds, voluntary savings, the
// compensation fund, the accident insurer, family allowances set off and the
// compensation-fund credits deducted, a grand total, the caps and the UF.
// Read from the stored payslips (Resumen) and the month's savings and credit
// inputs; nothing is written to the database.

#include <QString>

class FlexGrid;

// Columns of the summary grid.
constexpr int kResCotCols = 11;
constexpr int kResCotColFmt = 10;  // print codes ("BL" on section headings)

// Fills grid (its row 0 set up by the form) for the month (yyyymm) and cost
// centre (-1 all, -2 none, an id). Every data row of an earlier fill is
// dropped first. Employees left out of the salary book are left out; so are
// those of the private roll when the user may not see it.
void LoadResCotizaciones(FlexGrid* grid, long anoMes, long idCCostoSel);
