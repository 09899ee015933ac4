#include "EmprLink.h"

#include "EmprActual.h"

// Opening a company sets its working month, closing it (or a failed opening)
// sets it back to 0, so no company open reads as a working month of 0.
EmprMeses EmprMesesActuales() {
  return {static_cast<int32_t>(gAnoMesActual), static_cast<int32_t>(gEmprRangoAnoMes.MinAnoMes),
          static_cast<int32_t>(gEmprRangoAnoMes.MaxAnoMes)};
}
