#pragma once
// What the engine needs of the open company that the main window keeps: the
// working month and the company's first and last months. The main window
// sets the hook when it loads; without it no company counts as open here.
#include <cstdint>
#include <functional>

struct EmprMeses {
  int32_t AnoMesActual = 0;  // working month (0: no company open)
  int32_t AnoMesPrimero = 0;  // first month of the company
  int32_t AnoMesUltimo = 0;   // last month of the company
};

extern std::function<EmprMeses()> gEmprMesesFn;

// The open company's months ({0, 0, 0} when none or the hook is unset).
EmprMeses EmprMesesActuales();
