#pragma once
// What the personal file shares with the windows around it: the last saved
// employee that the lists read back after a save, and the hooks through which
// the windows of later subsystems are opened for one employee. The employee
// itself is an argument (FrmEmpleado::FEdit(idEmpl), the hooks' idEmpl).
#include <QString>
#include <cstdint>
#include <functional>

// The last saved employee, filled by the personal file's save.
struct LastSavedEmpl {
  long Rut = 0;
  QString Nombre;  // display name, with " (code)" when the employee has a code
  QString Cargo;
  QString NomAfp;
  QString NomSalud;
  long FIngreso = 0;
  long FTermino = 0;
  uint8_t TPlazo = 0;
};
extern LastSavedEmpl gLastSavedEmpl;
// Empties the last saved employee.
void ClearLastEmplSaved();

// "Movimiento de Personal (Previred)" on an employee, positioned on the month
// of fecha (the working month when 0); with aviso the window first says that
// the movement could not be determined. Unset until the movement window is
// built: the shared "not available yet" message shows.
extern std::function<void(long idEmpl, long fecha, bool aviso)> gFrmMovPersonalEdit;
void FrmMovPersonalFEdit(long idEmpl, long fecha, bool aviso);

// The windows of later subsystems that the employee list and the personal
// file open for one employee. Each is unset until its window is built; the
// call then gives the shared "not available yet" message (and 0).
// "Ficha Mensual de Sueldos" of an employee (1 when saved).
extern std::function<int(long idEmpl)> gFrmFichaSueldoEdit;
int FrmFichaSueldoFEdit(long idEmpl);
// The settlement proposal of an employee (the id as text).
extern std::function<void(const QString& idEmpl)> gFrmFiniquitoView;
void FrmFiniquitoFView(const QString& idEmpl);
// Complementary personnel records ("Info. RRHH").
extern std::function<int(long idEmpl)> gFrmAdicEmplEdit;
int FrmAdicEmplFEdit(long idEmpl);
// Proportional vacations up to the contract's end date fTermino.
extern std::function<void(long idEmpl, long fTermino)> gFrmVacaPropView;
void FrmVacaPropFView(long idEmpl, long fTermino);
// A document from the company's templates: tipoDoc 1 contract, 2 settlement.
extern std::function<int(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaPalabras,
                         const QString& descripcion)>
    gFrmPrtDocEdit;
int FrmPrtDocFEdit(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaPalabras,
                   const QString& descripcion);
