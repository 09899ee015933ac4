#include "PrivPending.h"
long gPrivilegios = 0;
bool ChkPrivUsuario(long mask) { return (gPrivilegios & mask) == mask; }
bool LoadPrivEmpresa(long) { return true; }
void LoadOpcionesVer() {}
// 202106 gives 0.031; 202201 still 0.031.
double PorcCCAFEsperado(long anoMes) { return anoMes < 202012 ? 0.006 : anoMes <= 202201 ? 0.031 : 0.0645; }
