#pragma once
// The open company's months as the engine reads them: the working month and
// the company's first and last months (gAnoMesActual and gEmprRangoAnoMes of
// EmprActual.h, which opening a company fills); the working month is 0 while
// no company is open.
#include <cstdint>

struct EmprMeses {
  int32_t AnoMesActual = 0;  // working month (0: no company open)
  int32_t AnoMesPrimero = 0;  // first month of the company
  int32_t AnoMesUltimo = 0;   // last month of the company
};

// The open company's months ({0, 0, 0} when none is open).
EmprMeses EmprMesesActuales();
