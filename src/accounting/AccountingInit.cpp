/*
 * Holds the labels of the accounting-entry concepts in a process-wide map keyed by code, filled by
 * `InitAsientoConceptos` and read through `AsientoConcepto`. It also sets the advanced cost-centre
 * configuration: the level count, then the two calls that follow from it, then the search columns
 * with their headings.
 */
#include "AccountingInit.h"

#include "CCostosAdvCfg.h"

// Empty until `InitAsientoConceptos` runs.
std::map<int, QString> AsientoConceptos;

void InitCCostosAdvCols() {
  CCostosAdvCfgRec& c = gCCostosAdvCfg;
  c.NivMax = 5;
  SetNivelesCCostoAdv();
  MkMaskCCostoAdv();
  // `ColBuscar` and `TitBuscar` pair by position, so each heading must stay at the same index as
  // its column.
  c.ColBuscar = {QStringLiteral("CCostosAdv.Codigo"), QStringLiteral("CCostosAdv.Nombre"),
                 QStringLiteral("CCostosAdv.Descripcion")};
  c.TitBuscar = {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Descripción")};
}

bool InitAsientoConceptos() {
  static const std::pair<int, const char*> kConceptos[] = {
      {10, "Sueldo Base"},
      {11, "Imponible Pactado Ley 21227"},
      {20, "Horas Extra"},
      {21, "Horas Domingo (ordinarias y extra)"},
      {30, "Comisión"},
      {40, "Bonos imponibles"},
      {50, "Bonos no imponibles"},
      {60, "Gratificación"},
      {62, "Semana Corrida"},
      {70, "Movilización"},
      {80, "Colación"},
      {82, "Asignación Familiar"},
      {83, "Cargas Retroactivas"},
      {90, "AFP"},
      {92, "Fonasa"},
      {100, "Isapre"},
      {110, "INP"},
      {120, "Seguro de Accidentes (gasto)"},
      {130, "Seguro de Accidentes (por pagar)"},
      {140, "Seguro de Cesantía Trabajador"},
      {150, "Seguro de Cesantía Empleador (gasto)"},
      {160, "Seguro de Cesantía Empleador (por pagar)"},
      {170, "SIS Trabajador"},
      {180, "SIS Empresa (gasto)"},
      {190, "SIS Empresa (por pagar)"},
      {191, "Seg. Covid (gasto)"},
      {192, "Seg. Covid (por pagar)"},
      {200, "APVI"},
      {210, "APVC Trabajador"},
      {220, "APVC Empleador (gasto)"},
      {221, "Cotizaciones cargo empleador Suspensión L.21227"},
      {222, "Diferencias por Cobrar"},
      {230, "APVC Empleador (por pagar)"},
      {241, "CCAF (por pagar)"},
      {250, "Crédito CCAF"},
      {260, "Descuentos Varios"},
      {261, "Finiquitos por Pagar"},
      {270, "Descto por días no Trabajados (licencias, permisos) y min. atraso"},
      {278, "Mayor Retención"},
      {280, "Impuesto Único"},
      {281, "Anticipo"},
      {282, "Prestamo"},
      {283, "Seguro Accidentes Patronal"},
      {284, "Trabajo Pesado"},
      {285, "Retención Adicional 3%"},
      {290, "Remuneraciones a Pagar"},
  };
  // Clearing first makes a repeat call give the same map. The function always returns true.
  AsientoConceptos.clear();
  for (const auto& [code, label] : kConceptos) AsientoConceptos[code] = QString::fromUtf8(label);
  return true;
}

QString AsientoConcepto(int code) {
  const auto it = AsientoConceptos.find(code);
  // An unknown code gives a null QString. `find` is used rather than `operator[]`, which would
  // insert an empty entry.
  return it == AsientoConceptos.end() ? QString() : it->second;
}
