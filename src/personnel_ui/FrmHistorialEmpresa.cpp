/*
 * Configures the shared personnel grid for each employee's periods within the company, with any
 * number per employee, ordered by start date and site. The cost-centre column shows a description
 * read through a LEFT JOIN, while only its code is written. ChkFilaRh requires the cost centre,
 * the start date and the position, and refuses an end date before the start.
 */
#include "FrmHistorialEmpresa.h"

#include "AppState.h"
#include "Numeros.h"
#include "RrHhListas.h"

namespace {
RrHhGridCfg CfgHistorialEmpresa() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmHistorialEmpresa");
  k.titulo = QStringLiteral("Historial en la Empresa");
  k.tabla = QStringLiteral("RH_HistorialEmpresa");
  // The description is read from the join's DescripCCosto alias and, with graba off, is never
  // written. The hidden IdCCosto column before it holds what is stored.
  MesGridCol ccosto = RhColVista(QString(), 2600, 1, MesGridCol::Lista);
  ccosto.campo = QStringLiteral("DescripCCosto");
  ccosto.graba = false;
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColTexto(QString(), 2600, 0, QStringLiteral("NombreObra")),
            RhColOculta(QStringLiteral("IdCCosto")),
            ccosto,
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaInicio")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaTermino")),
            RhColTexto(QString(), 2400, 0, QStringLiteral("Cargo")),
            RhColTexto(QStringLiteral("Causal de"), 2400, 0, QStringLiteral("CausalFiniquito")),
            RhColOculta(QStringLiteral("CumpleNormas")),
            RhColVista(QStringLiteral("Cumple Normas"), 1800, 1, MesGridCol::Lista),
            RhColOculta()};
  k.titulos2 = {QString(),
                QString(),
                QStringLiteral("Empleado"),
                QStringLiteral("Nombre Obra"),
                QString(),
                QStringLiteral("Centro de Costo"),
                QStringLiteral("Inicio"),
                QString(),
                QString::fromUtf8("Término"),
                QString(),
                QStringLiteral("Cargo"),
                QStringLiteral("Finiquito"),
                QString(),
                QStringLiteral("de Seguridad"),
                QString()};
  k.camposSel = QStringLiteral(
      ", NombreObra,  RH_HistorialEmpresa.IdCCosto, CCostos.Descrip as DescripCCosto, RH_HistorialEmpresa.Cargo, "
      "CausalFiniquito ,  FechaInicio, FechaTermino, CumpleNormas");
  // A period whose cost centre no longer exists still loads, without one.
  k.joinMas = QStringLiteral(
      " LEFT JOIN CCostos ON RH_HistorialEmpresa.idEmpresa = CCostos.idEmpresa And RH_HistorialEmpresa.idCCosto = "
      "CCostos.idCCosto");
  k.ordenMas = QStringLiteral(", FechaInicio, NombreObra");
  k.unoPorEmpleado = false;
  k.colLargo = CHE_CAUSAL;
  k.lbLargo = QStringLiteral("Causal Finiquito:");
  // List mode shows only periods whose FechaInicio falls within the range boxes, inclusive at both
  // ends.
  k.campoRango = QStringLiteral("FechaInicio");
  k.lbRango = QStringLiteral("Fecha inicio desde:");
  k.listas = {{CHE_NORMAS, {CHE_NORMASCOD, RrHhListas.ListaCumpleNormas}}};
  // The open company's cost centres, current or not.
  k.listasSql = {{CHE_CCOSTO,
                  {CHE_CCOSTOCOD, QStringLiteral("SELECT Descrip, IdCCosto FROM CCostos WHERE idEmpresa=") +
                                      StrNum(gIdEmpresa) + QStringLiteral(" ORDER BY Descrip")}}};
  // These lists offer the values already stored in the table. A new value typed in one line is
  // added to the list for the next lines.
  k.listasLibres = {{CHE_OBRA, QStringLiteral("NombreObra")},
                    {CHE_CARGO, QStringLiteral("Cargo")},
                    {CHE_CAUSAL, QStringLiteral("CausalFiniquito")}};
  k.fechas = {{CHE_INICIO, CHE_INICION}, {CHE_TERMINO, CHE_TERMINON}};
  k.colsTip = {CHE_INICIO, CHE_TERMINO};
  k.colsPrevia = {kRhColNom, CHE_CCOSTO, CHE_INICIO, CHE_CARGO};
  k.msgIncompleto = true;
  // Landscape, with every width scaled by 0.87; for example, a 2600 column prints at 2262.
  k.prtOrientacion = 2;
  k.prtEscala = 0.87;
  return k;
}
}  // namespace

FrmHistorialEmpresa::FrmHistorialEmpresa(QWidget* parent, long idEmpl)
    : FrmRrHhGrid(CfgHistorialEmpresa(), idEmpl, parent) {
  Abre();
}

bool FrmHistorialEmpresa::ChkFilaRh(int r, int n) {
  if (Vacia(r, CHE_CCOSTO)) return FallaFila(r, n, QStringLiteral(" falta ingresar el centro de costo."), CHE_CCOSTO);
  if (Vacia(r, CHE_INICIO)) return FallaFila(r, n, QStringLiteral(" falta ingresar la fecha de inicio."), CHE_INICIO);
  // The end date is compared only when it is set, so an open period with no end passes.
  if (Dia(r, CHE_TERMINON) > 0 && Dia(r, CHE_INICION) > Dia(r, CHE_TERMINON))
    return FallaFila(r, n, QString::fromUtf8(" la fecha de término es anterior a la fecha de inicio."), CHE_INICIO);
  if (Vacia(r, CHE_CARGO)) return FallaFila(r, n, QStringLiteral(" falta ingresar el cargo."), CHE_CARGO);
  return true;
}

int FrmHistorialEmpresa::FEdit(long idEmpl, QWidget* parent) {
  FrmHistorialEmpresa f(parent, idEmpl);
  // Returns 1 after a successful save and 2 when the dialog is closed otherwise.
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

// With idEmpl 0 the menu form lists all employees.
int ShowFrmHistorialEmpresa(QWidget* parent) { return FrmHistorialEmpresa::FEdit(0, parent); }
