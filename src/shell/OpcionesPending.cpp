#include "OpcionesPending.h"
void LoadOpcionesVer() {}
