#pragma once
// Employee lists and display names: the SQL of the employee combos, the name
// expressions every list and report uses, and one-column lookups of an
// employee of the open company. No widgets: the combos are filled by
// src/payroll_ui/EmplCombos.h from the SQL built here.
#include <QString>
#include <cstdint>

// Display name with the employee code: "ApPaterno ApMaterno, Nombres" (or
// "Nombres ApPaterno ApMaterno" in natural order) followed by " (code)", or by
// one blank when the code is " ". alias: " as Nombre" after it.
QString SqlNombreEmpl(bool conAlias, const QString& tabla, bool natural);
QString SqlNombreEmplNatural(bool conAlias);
// As SqlNombreEmpl, or name and code as two columns when the company option
// CODEMPLSEP is set.
QString SqlNombreCodEmpl(bool conAlias, const QString& tabla);
QString SqlNombreAfVol();
// "P M, N" from the parts trimmed; without given names only the surnames.
QString ArmaNombreEmpl(const QString& nombres, const QString& apPaterno, const QString& apMaterno, bool properCase);

// The whole numbers of a comma-separated cost-centre list joined by ","
// ("" for an empty list; "0", which matches nothing, when the text holds none).
QString CCostoIdsSql(const QString& lista);
// Whether the user sees only some cost centres of the open company.
bool CCostosRestringidos();

// Which part of the rule of the employees a user may see a query applies.
enum class Visible {
  RolPrivado,  // the private roll hidden from a user without that right
  CCostos,     // only the user's cost centres
  Ambos,
};
// Where the rule reads its columns.
struct EmplVisibles {
  Visible partes = Visible::Ambos;
  // Table or alias of Empleados holding RolPrivado; "" leaves the column bare.
  QString empl{};
  // Table or alias of the row's idCCosto (Sueldos, Resumen, ...).
  QString ccosto{};
  // The centres through a salary row of the employee of empl instead of a
  // column of the query: EXISTS a Sueldos row in an allowed centre.
  bool porSueldos = false;
  // With porSueldos: the month that salary row must be of ("" any month).
  QString mesSueldo{};
  // A condition under which a row passes the private-roll check whatever the
  // employee (the alerts for every employee: "a.idEmpl=0").
  QString salvo{};
};
// The WHERE fragment of the employees the user may see, each part starting
// with " AND ": "(e.RolPrivado = 0 OR e.RolPrivado IS NULL)" unless the user
// may see the private roll, "r.idCCosto IN ( ids )" when the user sees only
// some centres. "" when nothing restricts the user. The ids are the whole
// numbers of the stored list (see CCostoIdsSql), never its text.
QString SqlEmplVisibles(const EmplVisibles& v);

// The query of the employee combo (see FillCbEmplSel). It runs the salary-row
// check itself.
QString SqlEmplSel(bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl, long idCCosto, long periodo,
                   bool inclNoLibro, bool soloAfVol, bool sinPatronal, bool sinChkSueldos);
// The query of the ClsCombo employee list (see FillClsCbEmplSel). Unlike the
// older form it applies the user's cost-centre restriction.
QString SqlClsEmplSel(bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl, long idCCosto,
                      long periodo, bool inclNoLibro, const QString& extraCols);

QString NombreAfVolEmpl(long idEmpl, int16_t& activo);
QString NombreEmplPorId(long idEmpl);
long EmplFDesdeSindic(long idEmpl);
long EmplRutPorId(long idEmpl);
bool EmplColMovFija(long idEmpl);
int16_t EmplPatronal(long idEmpl);
