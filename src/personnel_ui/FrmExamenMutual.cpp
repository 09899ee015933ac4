/*
 * Configures the shared personnel grid for occupational health examinations and checks each line
 * before saving, while the base form loads, edits and writes the rows. The one-employee form keeps
 * a single line, and its protective measures are typed in the box under the grid.
 */
#include "FrmExamenMutual.h"

#include "FechaTxt.h"
#include "Numeros.h"

namespace {
// Column order must match the CEM_ enum. Each hidden day-number column sits just left of the date
// it backs, as the fechas pairs below state.
RrHhGridCfg CfgExamenMutual() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmExamenMutual");
  k.titulo = QString::fromUtf8("Exámenes Mutual");
  k.tabla = QStringLiteral("RH_ExamenMutual");
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColTexto(QStringLiteral("Tipo"), 2800, 0, QStringLiteral("TipoExamen")),
            RhColOculta(QStringLiteral("FechaExamen")),
            RhColVista(QStringLiteral("Fecha"), 1050, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaVenc")),
            RhColVista(QStringLiteral("Fecha"), 1050, 7, MesGridCol::Fecha),
            RhColTexto(QString(), 8000, 100, QStringLiteral("MedProteccion")),
            RhColOculta()};
  k.titulos2 = {QString(),
                QString(),
                QStringLiteral("Empleado"),
                QStringLiteral("Examen"),
                QString(),
                QString::fromUtf8("Exámen"),
                QString(),
                QStringLiteral("Vencim."),
                QString::fromUtf8("Medidas de Protección"),
                QString()};
  k.camposSel = QStringLiteral(", TipoExamen, FechaExamen, FechaVenc,  MedProteccion");
  // One line per employee. In the one-employee form a missing record becomes a prepared line, and
  // the measures column is hidden in favour of the box.
  k.unoPorEmpleado = true;
  k.colLargo = CEM_MEDIDAS;
  k.lbLargo = QString::fromUtf8("Medidas de Protección:");
  k.campoRango = QStringLiteral("FechaExamen");
  k.lbRango = QStringLiteral("Fecha Examen desde:");
  k.listasLibres = {{CEM_TIPO, QStringLiteral("TipoExamen")}};
  // Each date column is paired with its day-number column. The edit stores the day there, and the
  // checks compare those days.
  k.fechas = {{CEM_FECHA, CEM_FECHAN}, {CEM_VENC, CEM_VENCN}};
  k.colsTip = {CEM_FECHA};
  k.colsPrevia = {kRhColNom, CEM_TIPO, CEM_FECHA};
  k.msgIncompleto = true;
  k.prtPregunta = QStringLiteral("El listado es demasiado ancho para una hoja carta vertical.") + kCrLf + kCrLf +
                  QString::fromUtf8("¿Desea imprimirlo en hoja horizontal para mantener el ancho de las columnas?");
  return k;
}
}  // namespace

FrmExamenMutual::FrmExamenMutual(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgExamenMutual(), idEmpl, parent) { Abre(); }

bool FrmExamenMutual::ChkFilaRh(int r, int n) {
  if (Vacia(r, CEM_TIPO)) return FallaFila(r, n, QString::fromUtf8(" falta ingresar el tipo de exámen."), CEM_TIPO);
  if (Vacia(r, CEM_FECHA)) return FallaFila(r, n, QStringLiteral(" falta ingresar la fecha del examen."), CEM_FECHA);
  // The day number is compared with today's, so an examination dated today still passes. The
  // expiry date is not checked here.
  if (Dia(r, CEM_FECHAN) > HoyDayNum())
    return FallaFila(r, n, QString::fromUtf8(" la fecha del exámen es posterior a hoy."), CEM_FECHA);
  return true;
}

// Replaces the base rule entirely. Landscape keeps the screen widths, while portrait takes 300
// each from the name and type and 3200 from the measures, 3800 in all.
void FrmExamenMutual::AnchosPrtRh(std::vector<double>& anchos, bool horizontal) {
  if (horizontal) return;
  anchos[kRhColNom] -= 300;
  anchos[CEM_TIPO] -= 300;
  anchos[CEM_MEDIDAS] -= 3200;
}

int FrmExamenMutual::FEdit(long idEmpl, QWidget* parent) {
  FrmExamenMutual f(parent, idEmpl);
  // Returns 1 when the user accepted, which needs a successful save, and 2 when the dialog was
  // closed any other way.
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

int ShowFrmExamenMutual(QWidget* parent) { return FrmExamenMutual::FEdit(0, parent); }
