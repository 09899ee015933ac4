#pragma once
// The regime-B voluntary savings (idRegimen 2) an employee paid in a month
// of a company: what the annual certificate and the yearly pay summary take
// off the taxable base, up to the cap each applies.

// Individual voluntary savings (APVEmp, "ValorAPVPs").
double ApvRegBEmplMes(long idEmpresa, long idEmpl, long anoMes);
// The employee's part of collective voluntary savings (APVCEmp).
double ApvcRegBEmplMes(long idEmpresa, long idEmpl, long anoMes);
