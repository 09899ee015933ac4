#include "EmprLink.h"

std::function<EmprMeses()> gEmprMesesFn;

EmprMeses EmprMesesActuales() { return gEmprMesesFn ? gEmprMesesFn() : EmprMeses{}; }
