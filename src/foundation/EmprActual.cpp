/*
 * Defines the open company's globals, zero or empty until set.
 */
#include "EmprActual.h"

long gEmprRut = 0;
QString gEmprRazonSoc;
EmprDatosEncabRec gEmprDatosEncab;
long gAnoMesActual = 0;
EmprRangoAnoMesRec gEmprRangoAnoMes;
long gConvBanco = 0;
EmprOpcionesRec gEmprOpciones;
int16_t gResForm = 0;
