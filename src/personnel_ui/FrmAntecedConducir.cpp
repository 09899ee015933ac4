/*
 * Sets up the shared personnel grid for RH_AntecedConducir, one driving-licence record per
 * employee. The licence class comes from a fixed list, the municipality is free text with earlier
 * values offered, and the record also holds two dates, a yes/no for the record sheet and the
 * restrictions as the long text. The constructor only calls Abre. ChkFilaRh adds the rules for
 * saving, and FEdit runs the form modally and returns 1 when it is accepted and 2 otherwise.
 */
#include "FrmAntecedConducir.h"

#include "FechaTxt.h"
#include "Numeros.h"
#include "RrHhListas.h"

namespace {
RrHhGridCfg CfgAntecedConducir() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmAntecedConducir");
  k.titulo = QStringLiteral("Antecedentes de Conducir");
  k.tabla = QStringLiteral("RH_AntecedConducir");
  // The entries follow the CAC_ enum, 13 in all. Unlike FrmAccidenteTrab, each hidden day-number
  // column comes before its shown date, matching CAC_CONTROLN/CAC_CONTROL and CAC_VENCN/CAC_VENC.
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColVista(QStringLiteral("Tipo"), 900, 1, MesGridCol::Lista),
            RhColOculta(QStringLiteral("TipoLicencia")),
            RhColTexto(QString(), 2000, 0, QStringLiteral("Municipalidad")),
            RhColOculta(QStringLiteral("FechaUltControl")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaVencim")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColSiNo(QStringLiteral("Hoja Vida"), 900, QStringLiteral("HojaVidaConducir")),
            RhColTexto(QString(), 8000, 100, QStringLiteral("Restricciones")),
            RhColOculta()};
  k.titulos2 = {QString(), QString(), QStringLiteral("Empleado"), QStringLiteral("Licencia"), QString(),
                QStringLiteral("Municipalidad"), QString(), QString::fromUtf8("Ült. Control"), QString(),
                QStringLiteral("Vencimiento"), QStringLiteral("Conducir"), QStringLiteral("Restricciones"), QString()};
  k.camposSel = QStringLiteral(", TipoLicencia, Municipalidad, FechaUltControl, FechaVencim, HojaVidaConducir, Restricciones");
  k.unoPorEmpleado = true;
  k.unicoEnTabla = true;
  k.colLargo = CAC_RESTRIC;
  k.lbLargo = QStringLiteral("Restricciones:");
  // The date-range filter applies to the expiry date, not to the last control.
  k.campoRango = QStringLiteral("FechaVencim");
  k.lbRango = QStringLiteral("Vencimiento desde:");
  k.listas = {{CAC_TIPO, {CAC_TIPOCOD, RrHhListas.ListaTipoLicencia}}};
  // The municipality is free text, and the values offered come from the Municipalidad field.
  k.listasLibres = {{CAC_MUNI, QStringLiteral("Municipalidad")}};
  k.fechas = {{CAC_CONTROL, CAC_CONTROLN}, {CAC_VENC, CAC_VENCN}};
  k.colsSiNo = {CAC_HOJAVIDA};
  k.colsTip = {CAC_CONTROL, CAC_VENC};
  k.colsPrevia = {kRhColNom, CAC_TIPO, CAC_MUNI, CAC_CONTROL, CAC_VENC, CAC_HOJAVIDA, CAC_RESTRIC};
  k.msgIncompleto = false;
  k.prtPregunta =
      QString::fromUtf8("Si incluye las restricciones en el listado impreso, deberá imprimir el listado con la hoja "
                        "horizontal.") +
      kCrLf + kCrLf + QString::fromUtf8("¿Desea incluir las restricciones en la impresión del listado?");
  return k;
}
}  // namespace

FrmAntecedConducir::FrmAntecedConducir(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgAntecedConducir(), idEmpl, parent) { Abre(); }

bool FrmAntecedConducir::ChkFilaRh(int r, int n) {
  // The checks run in this order, and the first failure is reported with the column to focus.
  if (Vacia(r, CAC_TIPO)) return FallaFila(r, n, QStringLiteral(" falta ingresar el tipo de licencia."), CAC_TIPO);
  if (Vacia(r, CAC_MUNI)) return FallaFila(r, n, QStringLiteral(" falta ingresar la municipalidad."), CAC_MUNI);
  if (Vacia(r, CAC_CONTROL))
    return FallaFila(r, n, QString::fromUtf8(" falta ingresar la fecha del último control."), CAC_CONTROL);
  if (Vacia(r, CAC_VENC)) return FallaFila(r, n, QStringLiteral(" falta ingresar la fecha de vencimiento."), CAC_VENC);
  // A last control dated in the future is refused, while a control dated today passes.
  if (Dia(r, CAC_CONTROLN) > HoyDayNum())
    return FallaFila(r, n, QString::fromUtf8(" la fecha del último control es posterior a hoy."), CAC_CONTROL);
  // An expiry before the last control fails, and an expiry on the same day passes. The message and
  // the focus point at the control date.
  if (Dia(r, CAC_VENCN) < Dia(r, CAC_CONTROLN))
    return FallaFila(r, n, QString::fromUtf8(" la fecha del último control es posterior a la fecha de vencimiento."),
                     CAC_CONTROL);
  return true;
}

int FrmAntecedConducir::FEdit(long idEmpl, QWidget* parent) {
  FrmAntecedConducir f(parent, idEmpl);
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Employee 0 opens the form in list mode.
int ShowFrmAntecedConducir(QWidget* parent) { return FrmAntecedConducir::FEdit(0, parent); }
