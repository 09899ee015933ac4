#pragma once
// Candidates for the guaranteed minimum income of a month: the open
// company's employees with a computed payslip and a salary row whose taxable
// pay with the days not worked added back is below a maximum and whose weekly
// hours lie between 30 and 45; their contact and payment data.
#include <QString>
#include <optional>
#include <vector>

struct CandidatoIngMin {
  long idEmpl = 0;
  QString nombre;  // surnames first, with the code, in proper case
  QString rut;     // the number, without check digit
  QString dv;
  QString tel;
  QString email;
  QString horas;
  QString tipoPago;  // "Presencial" or "Depósito en cuenta bancaria"
  QString banco;
  QString tipoCta;
  QString nroCta;
};

// The month's candidates ordered by name, then RUT; private-roll employees
// only for a user who may see them. nullopt when the query failed (its error
// was shown).
std::optional<std::vector<CandidatoIngMin>> IngresoMinCandidatos(int ano, int mes, double maximo);
// <root>/IngrMinGar/<year>-<mm>/<RUT><DV>_<yyyymm>.xlsx
QString IngresoMinRuta(const QString& root, long rut, int ano, int mes);
