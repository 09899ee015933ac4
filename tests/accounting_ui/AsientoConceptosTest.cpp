// The journal-entry labels filled at start-up.
#include <gtest/gtest.h>

#include "AccountingInit.h"

namespace {

// Checks three things: the filler loads exactly these code-to-label pairs, looking up an unknown
// code gives empty text without adding an entry, and a second fill leaves the map unchanged.
TEST(AsientoConceptosTest, FortySixLabelsByCode) {
  InitAsientoConceptos();
  // The expected labels are converted from UTF-8, so accented labels such as "Comisión" compare
  // equal to the filled ones.
  const std::map<int, QString> esperado = [] {
    std::map<int, QString> m;
    for (const auto& [code, label] : std::initializer_list<std::pair<int, const char*>>{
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
         })
      m[code] = QString::fromUtf8(label);
    return m;
  }();
  // Guards the literal list itself: a repeated code would collapse into one map entry and leave
  // fewer than 46.
  EXPECT_EQ(esperado.size(), 46u);
  EXPECT_EQ(AsientoConceptos, esperado);
  // Codes without a label read as empty text, and reading adds none.
  for (int code : {0, 12, 291, -1}) EXPECT_EQ(AsientoConcepto(code), QString()) << code;
  // Checking the size again after the lookups catches a lookup that inserts default entries, as
  // std::map operator[] would.
  EXPECT_EQ(AsientoConceptos.size(), 46u);
  // A known code still resolves after the unknown lookups.
  EXPECT_EQ(AsientoConcepto(282), "Prestamo");
  // Start-up may run the filler again: still 46.
  InitAsientoConceptos();
  EXPECT_EQ(AsientoConceptos, esperado);
}

}  // namespace
