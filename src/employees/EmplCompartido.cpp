#include "EmplCompartido.h"

#include "DialogService.h"
#include "Msg.h"

LastSavedEmpl gLastSavedEmpl;
std::function<void(long, long, bool)> gFrmMovPersonalEdit;

void ClearLastEmplSaved() {
  gLastSavedEmpl = LastSavedEmpl();
  gIdEmplSel = 0;
}

void FrmMovPersonalFEdit(long idEmpl, long fecha, bool aviso) {
  if (gFrmMovPersonalEdit) {
    gFrmMovPersonalEdit(idEmpl, fecha, aviso);
    return;
  }
  MsgAviso(QStringLiteral("Esta opción aún no está disponible."), MsgStyle::Information);
}
