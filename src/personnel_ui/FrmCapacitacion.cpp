/*
 * Sets up the shared personnel grid for RH_Capacitacion, where an employee can have several
 * courses, since unoPorEmpleado is false. The hours are kept as whole numbers and are shown
 * through FmtHoras both when rows load and after an edit. The description and institution are
 * stored trimmed. ChkFilaRh requires a description, an institution and a start date; the end date
 * is optional. FEdit runs the form modally and returns 1 when it is accepted and 2 otherwise.
 */
#include "FrmCapacitacion.h"

#include <cmath>

#include "KeyFilters.h"
#include "Numeros.h"
#include "TxtCtl.h"

namespace {
// The value is rounded before it is formatted with 0 decimals, and llround takes halves away from
// zero, so 12.5 shows as 13.
QString FmtHoras(double h) { return FmtMontoRegional(std::llround(h), 0); }

RrHhGridCfg CfgCapacitacion() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmCapacitacion");
  k.titulo = QString::fromUtf8("Capacitación");
  k.tabla = QStringLiteral("RH_Capacitacion");
  MesGridCol horas = RhColTexto(QString(), 600, 4, QStringLiteral("Horas"));
  horas.alinea = 7;
  horas.aTexto = [](const QVariant& v) { return FmtHoras(v.toDouble()); };
  // The hours are stored as a rounded whole number, which matches what FmtHoras shows.
  horas.aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(std::llround(TxtToDbl(t)))); };
  // This holds 12 entries, the same count as titulos2 below, one heading per column.
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColTexto(QString(), 3000, 50, QStringLiteral("DescCurso")),
            horas,
            RhColTexto(QString(), 3000, 30, QStringLiteral("Institucion")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaInicio")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaTermino")),
            RhColSiNo(QString(), 600, QStringLiteral("Sence")),
            RhColOculta()};
  k.titulos2 = {QString(),
                QString(),
                QStringLiteral("Empleado"),
                QString::fromUtf8("Descripción"),
                QStringLiteral("Horas"),
                QString::fromUtf8("Institución"),
                QStringLiteral("Inicio"),
                QString(),
                QString::fromUtf8("Término"),
                QString(),
                QStringLiteral("Sence"),
                QString()};
  k.camposSel = QStringLiteral(", DescCurso, Horas, Institucion ,  FechaInicio, FechaTermino, Sence");
  k.unoPorEmpleado = false;
  k.colLargo = CCA_DESC;
  k.lbLargo = QString::fromUtf8("Descripción:");
  k.campoRango = QStringLiteral("FechaInicio");
  k.lbRango = QStringLiteral("Fecha inicio desde:");
  k.fechas = {{CCA_INICIO, CCA_INICION}, {CCA_TERMINO, CCA_TERMINON}};
  k.colsSiNo = {CCA_SENCE};
  k.colsTip = {CCA_INICIO, CCA_TERMINO};
  k.colsPrevia = {kRhColNom, CCA_DESC, CCA_INICIO, CCA_INST};
  k.msgIncompleto = true;
  k.prtOrientacion = 1;
  k.prtEscala = 0.9;
  // The start date is added to the row ordering, so one employee's courses come in start order.
  k.ordenMas = QStringLiteral(", FechaInicio");
  return k;
}
}  // namespace

FrmCapacitacion::FrmCapacitacion(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgCapacitacion(), idEmpl, parent) {
  Mg().FiltroTecla(CCA_HORAS, KeyFiltEntero);
  Abre();
}

bool FrmCapacitacion::DespuesEditarRh(int, int col, QString& text) {
  // The texts are stored trimmed, so leading and trailing spaces are never saved.
  if (col == CCA_DESC || col == CCA_INST) text = text.trimmed();
  // Typed hours are reformatted at once, rounded and grouped with the regional signs.
  if (col == CCA_HORAS) text = FmtHoras(TxtToDbl(text));
  return true;
}

bool FrmCapacitacion::ChkFilaRh(int r, int n) {
  if (Vacia(r, CCA_DESC))
    return FallaFila(r, n, QString::fromUtf8(" falta ingresar la descripción de la capacitación."), CCA_DESC);
  if (Vacia(r, CCA_INST))
    return FallaFila(r, n, QString::fromUtf8(" falta ingresar la institución educativa."), CCA_INST);
  if (Vacia(r, CCA_INICIO)) return FallaFila(r, n, QStringLiteral(" falta ingresar la fecha de inicio."), CCA_INICIO);
  // The end date is compared only when it is set. An end on the same day as the start passes.
  if (Dia(r, CCA_TERMINON) > 0 && Dia(r, CCA_INICION) > Dia(r, CCA_TERMINON))
    return FallaFila(r, n, QString::fromUtf8(" la fecha de término es anterior a la fecha de inicio."), CCA_INICIO);
  return true;
}

int FrmCapacitacion::FEdit(long idEmpl, QWidget* parent) {
  FrmCapacitacion f(parent, idEmpl);
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Employee 0 opens the form in list mode.
int ShowFrmCapacitacion(QWidget* parent) { return FrmCapacitacion::FEdit(0, parent); }
