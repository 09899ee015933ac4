#pragma once
// The month's contribution file for Previred (".txt", 105 fields a record)
// and its Labour Directorate variant (".csv", the employee's total earnings
// appended): one pass over the stored payslips of the month, each employee's
// lines assembled in a 16-row line array, ordered, typed and written CR LF in
// Windows-1252. The run reads only; it writes nothing to the database.
//
// The file is written to a temporary file that replaces the previous one only
// when every employee was written: a failing query, an unreadable value or an
// employee whose lines do not fit the array stops the run, names the employee
// and leaves the previous file as it was.
#include <QString>
#include <vector>

#include "PrevHelpers.h"

struct PrevObs {
  QString trabajador;  // display name in proper case
  QString texto;       // "Adv..." rows are warnings: the employee stays in the file
};

struct PrevResultado {
  bool iniciado = false;  // the up-front checks passed and the run went on to the output
  bool generado = false;  // the file was written and put in place
  QString ruta;           // the output path (set once the checks passed)
  QString error;          // why the file was not produced (already shown)
  std::vector<PrevObs> obs;
  int procesados = 0;
  int noAgregados = 0;
  int ley21227 = 0;
};

// The run of "Generar" for the selection; messages through the dialog
// service.
PrevResultado GenArchPrevired(const PrevSeleccion& sel);
