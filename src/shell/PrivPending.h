#pragma once
// TEMPORARY: the privilege test and per-company rights come with the login
// work; these stand-ins go when it is merged.
#include <cstdint>
extern long gPrivilegios;
bool ChkPrivUsuario(long mask);
bool LoadPrivEmpresa(long idEmpresa);
void LoadOpcionesVer();
double PorcCCAFEsperado(long anoMes);
