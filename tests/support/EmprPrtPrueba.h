#pragma once
// The open company as the printers' header lines read it (PrtEmprActual:
// gEmprRazonSoc, gEmprRut and gEmprDatosEncab of EmprActual.h), for tests of
// the printers. Header-only: only test programs that link zdr_output use it.

#include "AppState.h"
#include "EmprActual.h"
#include "PrtObjects.h"

// Opens company e (gIdEmpresa 1 unless a company is already open).
inline void PonEmprPrt(const PrtEmprData& e) {
  if (gIdEmpresa == 0) gIdEmpresa = 1;
  gEmprRazonSoc = e.RazonSoc;
  gEmprRut = static_cast<long>(e.Rut);
  gEmprDatosEncab.Giro = e.Giro;
  gEmprDatosEncab.Direccion = e.Direccion;
  gEmprDatosEncab.Comuna = e.Comuna;
  gEmprDatosEncab.Ciudad = e.Ciudad;
  gEmprDatosEncab.Telefono = e.Telefono;
}

// No company open: every header field empty.
inline void QuitaEmprPrt() {
  gIdEmpresa = 0;
  gEmprRazonSoc.clear();
  gEmprRut = 0;
  gEmprDatosEncab = EmprDatosEncabRec();
}
