/*
 * Holds the last saved employee and the hooks that open other subsystems' windows for one
 * employee. Each F* wrapper calls its hook when it has been set. Otherwise it shows
 * MsgNoDisponible and returns 0 where the hook returns an int, so callers never need to test the
 * hook themselves.
 */
#include "EmplCompartido.h"

#include "DialogService.h"
#include "Msg.h"

// Filled by FrmEmpleado::LlenaLastSaved only after a committed save. ClearLastEmplSaved resets
// every field to its default.
LastSavedEmpl gLastSavedEmpl;
std::function<void(long, long, bool)> gFrmMovPersonalEdit;
std::function<int(long)> gFrmFichaSueldoEdit;
std::function<void(const QString&)> gFrmFiniquitoView;
std::function<int(long)> gFrmAdicEmplEdit;
std::function<void(long, long)> gFrmVacaPropView;
std::function<int(const QString&, long, long, int, bool, const QString&)> gFrmPrtDocEdit;

void ClearLastEmplSaved() {
  gLastSavedEmpl = LastSavedEmpl();
}

// Unlike the other wrappers, the hook here returns void, so after calling it the wrapper returns
// explicitly instead of falling through to the message.
void FrmMovPersonalFEdit(long idEmpl, long fecha, bool aviso) {
  if (gFrmMovPersonalEdit) {
    gFrmMovPersonalEdit(idEmpl, fecha, aviso);
    return;
  }
  MsgNoDisponible();
}

int FrmFichaSueldoFEdit(long idEmpl) {
  if (gFrmFichaSueldoEdit) return gFrmFichaSueldoEdit(idEmpl);
  MsgNoDisponible();
  return 0;
}

void FrmFiniquitoFView(const QString& idEmpl) {
  if (gFrmFiniquitoView) return gFrmFiniquitoView(idEmpl);
  MsgNoDisponible();
}

int FrmAdicEmplFEdit(long idEmpl) {
  if (gFrmAdicEmplEdit) return gFrmAdicEmplEdit(idEmpl);
  MsgNoDisponible();
  return 0;
}

void FrmVacaPropFView(long idEmpl, long fTermino) {
  if (gFrmVacaPropView) return gFrmVacaPropView(idEmpl, fTermino);
  MsgNoDisponible();
}

int FrmPrtDocFEdit(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaPalabras,
                   const QString& descripcion) {
  if (gFrmPrtDocEdit) return gFrmPrtDocEdit(nombre, idEmpl, anoMes, tipoDoc, limpiaPalabras, descripcion);
  MsgNoDisponible();
  return 0;
}
