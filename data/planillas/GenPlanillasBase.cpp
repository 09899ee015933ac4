// Makes the three base templates of the payment spreadsheets in the folder
// given (default: the current one). Build and run with data/planillas/genera.sh.
#include <cstdio>
#include <string>

#include "PlanillaPlantilla.h"

int main(int argc, char** argv) {
  using namespace planilla_plantilla;
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : std::string();
  const int nDetalle = 10;  // 5 + 10 x 20 = 205 employees
  int fallas = 0;
  fallas += MakePlantilla(dir + "PlanillaBaseAFP.xlsx", "Planilla de Pago de Cotizaciones Previsionales", "NombreAFP",
                          ColumnasAFP(), nDetalle) != LXW_NO_ERROR;
  fallas += MakePlantilla(dir + "NPPlanillaBaseAFP.xlsx", "Planilla de Declaración y No Pago de Cotizaciones Previsionales",
                          "NombreAFP", ColumnasAFP(), nDetalle) != LXW_NO_ERROR;
  fallas += MakePlantilla(dir + "PlanillaBaseIsapre.xlsx", "Planilla de Pago de Cotizaciones de Salud", "NombreIsapre",
                          ColumnasIsapre(), nDetalle) != LXW_NO_ERROR;
  if (fallas) std::fprintf(stderr, "GenPlanillasBase: %d plantillas fallaron\n", fallas);
  return fallas ? 1 : 0;
}
