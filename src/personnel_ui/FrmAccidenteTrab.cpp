/*
 * Sets up the shared personnel grid for RH_AccidenteTrabajo and adds the rules for accident
 * leaves. CfgAccidenteTrab describes the columns: each shown list or date column is paired with a
 * hidden column that holds its code or day number, and FrmRrHhGrid uses these pairs to load, show
 * and save. During editing, DespuesEditarRh keeps the days of rest equal to the end day minus the
 * start day. Before saving, ChkFilaRh checks each row. FEdit runs the form modally and returns 1
 * when it is accepted and 2 otherwise.
 */
#include "FrmAccidenteTrab.h"

#include <cmath>

#include "FEd3Grid.h"
#include "KeyFilters.h"
#include "Msg.h"
#include "Numeros.h"
#include "RrHhListas.h"

namespace {
RrHhGridCfg CfgAccidenteTrab() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmAccidenteTrab");
  k.titulo = QString::fromUtf8("Antecedentes Licencia Médicas por Accidente de Trabajo");
  k.tabla = QStringLiteral("RH_AccidenteTrabajo");
  // A stored 0 or negative day count shows as an empty cell. Typed text is read with TxtToDbl and
  // rounded to the nearest whole number before it is stored.
  MesGridCol dias = RhColTexto(QString::fromUtf8("Días"), 900, 4, QStringLiteral("DiasReposo"));
  dias.alinea = 7;
  dias.aTexto = [](const QVariant& v) { return v.toLongLong() > 0 ? QString::number(v.toLongLong()) : QString(); };
  dias.aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(std::llround(TxtToDbl(t)))); };
  // The entries must follow the CAT_ enum, with CAT_TIPO = 3 as the fourth entry and 16 entries
  // for CAT_NCOLS. Every visible list or date column is directly followed by the hidden column
  // that stores its code or day number.
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColVista(QStringLiteral("Tipo"), 900, 1, MesGridCol::Lista),
            RhColOculta(QStringLiteral("TipoAccidente")),
            RhColVista(QStringLiteral("Clasif."), 900, 4, MesGridCol::Lista),
            RhColOculta(QStringLiteral("ClasifAccidente")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaInicio")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaTermino")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaAlta")),
            dias,
            RhColTexto(QString(), 8000, 100, QStringLiteral("Patologia")),
            RhColOculta()};
  // This is the second heading line, with one entry per column in the same order, so it also holds
  // 16 entries.
  k.titulos2 = {QString(),
                QString(),
                QStringLiteral("Empleado"),
                QStringLiteral("Accidente"),
                QString(),
                QStringLiteral("Accidente"),
                QString(),
                QStringLiteral("Inicio Rep."),
                QString(),
                QString::fromUtf8("Término"),
                QString(),
                QStringLiteral("Alta"),
                QString(),
                QStringLiteral("Reposo"),
                QString::fromUtf8("Patología"),
                QString()};
  k.camposSel = QStringLiteral(
      ", TipoAccidente, ClasifAccidente, FechaInicio, FechaTermino, FechaAlta, DiasReposo, Patologia ");
  k.unoPorEmpleado = true;
  k.colLargo = CAT_PATOLOGIA;
  k.lbLargo = QString::fromUtf8("Patología:");
  k.campoRango = QStringLiteral("FechaInicio");
  k.lbRango = QStringLiteral("Fecha inicio desde:");
  // Each shown list column is mapped to its hidden code column and to the list whose index is the
  // stored code. The lists are copied from RrHhListas when this configuration is built.
  k.listas = {{CAT_TIPO, {CAT_TIPOCOD, RrHhListas.ListaTipoAccidente}},
              {CAT_CLASIF, {CAT_CLASIFCOD, RrHhListas.ListaClasifAccidente}}};
  // Each pair is the shown date column and the hidden column that holds its day number.
  k.fechas = {{CAT_INICIO, CAT_INICION}, {CAT_TERMINO, CAT_TERMINON}, {CAT_ALTA, CAT_ALTAN}};
  k.colsPrevia = {kRhColNom, CAT_TIPO, CAT_INICIO, CAT_TERMINO};
  k.msgIncompleto = true;
  k.prtPregunta =
      QString::fromUtf8("Si incluye las observaciones en el listado impreso, deberá imprimir el listado con la hoja "
                        "horizontal.") +
      kCrLf + kCrLf + QString::fromUtf8("¿Desea incluir las observaciones en la impresión del listado?");
  return k;
}
}  // namespace

FrmAccidenteTrab::FrmAccidenteTrab(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgAccidenteTrab(), idEmpl, parent) {
  // Only whole numbers can be typed into the days column.
  Mg().FiltroTecla(CAT_DIAS, KeyFiltEntero);
  Abre();
}

bool FrmAccidenteTrab::DespuesEditarRh(int r, int c, QString& text) {
  if (c == CAT_INICIO || c == CAT_TERMINO) {
    if (text.isEmpty()) {
      // An emptied day (or one that is not a date) leaves the period without days.
      Grid->SetTextMatrix(r, CAT_DIAS, QStringLiteral("0"));
      return true;
    }
    // The days are recomputed only when both day numbers are set. With just one date present, the
    // days cell is left as it was.
    const long inicio = Dia(r, CAT_INICION), termino = Dia(r, CAT_TERMINON);
    if (inicio > 0 && termino > 0) {
      if (inicio > termino) {
        Grid->SetTextMatrix(r, CAT_DIAS, QStringLiteral("0"));
        MsgAviso(QString::fromUtf8("Fecha de inicio o término inválida."), MsgStyle::Exclamation);
        // Refused, yet the line counts as changed (its day number stays).
        MarcaCambio(r);
        return false;
      }
      // The end day is not counted: a start on day 100 and an end on day 105 give 5 days, and
      // equal days give 0.
      Grid->SetTextMatrix(r, CAT_DIAS, QString::number(termino - inicio));
    }
  } else if (c == CAT_DIAS) {
    // The typed days are rounded, so 12.4 becomes "12". A value that rounds to 0 leaves the cell
    // empty.
    const long n = std::lround(TxtToDbl(text.trimmed()));
    text = n == 0 ? QString() : QString::number(n);
  }
  return true;
}

bool FrmAccidenteTrab::ChkFilaRh(int r, int n) {
  // The checks run in this order, and the first failure is reported through FallaFila with the
  // column to focus.
  if (Vacia(r, CAT_TIPO)) return FallaFila(r, n, QStringLiteral(" falta ingresar el tipo de accidente."), CAT_TIPO);
  // Only a "Común" accident goes without a classification.
  if (Vacia(r, CAT_CLASIF) && std::lround(TxtToDbl(Celda(r, CAT_TIPOCOD))) != 1)
    return FallaFila(r, n, QString::fromUtf8(" falta ingresar la clasificación del accidente."), CAT_CLASIF);
  if (Vacia(r, CAT_INICIO) || Vacia(r, CAT_TERMINO))
    return FallaFila(r, n, QString::fromUtf8(" el periodo de reposo está incompleto."), CAT_INICIO);
  // An end before the start fails. An end on the same day as the start passes, since it gives 0
  // days of rest.
  if (TxtToDbl(Celda(r, CAT_TERMINON)) < TxtToDbl(Celda(r, CAT_INICION)))
    return FallaFila(r, n, QString::fromUtf8(" el periodo de reposo es inválido."), CAT_INICIO);
  return true;
}

int FrmAccidenteTrab::FEdit(long idEmpl, QWidget* parent) {
  FrmAccidenteTrab f(parent, idEmpl);
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Employee 0 opens the form in list mode, covering all employees.
int ShowFrmAccidenteTrab(QWidget* parent) { return FrmAccidenteTrab::FEdit(0, parent); }
