#include "DetalleMes.h"

#include <QApplication>
#include <QHash>

#include "DialogService.h"
#include "EmplCompartido.h"
#include "FrmEmpleado.h"
#include "Msg.h"

namespace {
QHash<QString, FEditDetalleMesFn>& Registro() {
  static QHash<QString, FEditDetalleMesFn> r;
  return r;
}
}  // namespace

void SetFEditDetalleMes(const QString& ventana, FEditDetalleMesFn fn) {
  if (fn)
    Registro().insert(ventana, std::move(fn));
  else
    Registro().remove(ventana);
}

bool HayFEditDetalleMes(const QString& ventana) {
  if (Registro().contains(ventana)) return true;
  if (ventana == QLatin1String("FrmEmpleado")) return true;
  return ventana == QLatin1String("FrmMovPersonal") && static_cast<bool>(gFrmMovPersonalEdit);
}

QStringList VentanasDetalleMes() {
  QStringList v = Registro().keys();
  for (const QString& n : {QStringLiteral("FrmMovPersonal"), QStringLiteral("FrmEmpleado")})
    if (!v.contains(n) && HayFEditDetalleMes(n)) v << n;
  return v;
}

int FEditDetalleMes(const QString& ventana, long idEmpl, long a, long b) {
  const auto it = Registro().constFind(ventana);
  if (it != Registro().constEnd()) return it.value()(idEmpl, a, b);
  if (ventana == QLatin1String("FrmMovPersonal")) {
    FrmMovPersonalFEdit(idEmpl, a, false);
    return 0;
  }
  if (ventana == QLatin1String("FrmEmpleado")) {
    FrmEmpleado f(QApplication::activeModalWidget());
    return f.FEdit(idEmpl);
  }
  MsgNoDisponible();
  return 0;
}
