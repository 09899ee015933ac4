#pragma once
// Contribution rates and eligibility rules of one employee-month: SANNA rate,
// the expected compensation-fund (CCAF) rate, nationality classes, the
// unemployment insurance, the SIS and the advisory checks.
#include <QString>
#include <cstdint>

#include "RegLiqEmpl.h"

// SANNA contribution rate of the month (a fraction).
double TasaSanna(int32_t anoMes);
// Expected compensation-fund rate of the month (a fraction); the month close
// writes it as the new month's PorcCaja.
double PorcCCAFEsperado(int32_t anoMes);

// Nationality codes: 0 Chilean, 16 Chilean not contributing, 1 foreign,
// 2 foreign not contributing, 3 foreign not contributing but with SIS.
bool NacionalNoCotiza(int16_t nacional);
bool SinSISPorNacional(int16_t nacional, int16_t idAFP);
bool NacionalExtranjero(uint8_t nacional);
bool ExtranjeroNoCotiza(int16_t nacional);

// The amount is one of the base-salary markers -1 (minimum wage) or -2
// (pension cap in UF).
bool EsMarcaMenos1o2(double monto);

// Warns (at most five times a run) when a SIS rate of January-March 2021 is
// not the 2.3% in force since then.
void AvisoTasaSIS2021(int32_t anoMes, double tasaSIS);

// Unemployment-insurance option 1 or 7.
bool TieneSegCes(int32_t optSegCes);

// The ordinary full working week (hours) in force on the month's first day:
// 45, 44 from May 2024, 42 from May 2026 and 40 from May 2028 (Law 21.561
// lowered it on 26 April of 2024, 2026 and 2028). A part-time week is
// measured against it.
double HorasSemLegal(int32_t anoMes);
// The month's working-time letter of the DJ 1887 and the annual salary
// certificates: part time is a week of at most two thirds of the legal week
// of the month (HorasSemLegal); an agricultural worker (tipoTrab 1) is A (full
// time) or B (part time), any other C or P. A week of 0 hours is the legal
// week, as the payroll takes it.
QString LetraJornada(double tipoTrab, double horasSem, int32_t anoMes);

// Informs when the COVID-19 insurance was paid less than twelve months back
// (marked) or exactly twelve months back (not marked). The third argument is
// not used.
void ChkSegCovid12Meses(int32_t idEmpl, int32_t anoMes, int32_t, const QString& nombre, bool conSeguro);

// CotizaSIS of the record: False outside the SIS (nationality without AFP,
// before 200907, old regime, aged 65 or more, pensioner, youth subsidy; the
// last adds a note).
void SetCotizaSIS(RegLiqEmpl& r);
// The SIS rate to use: the rate to 6 decimals when CotizaSIS, else 0.
double TasaSISEmpl(const RegLiqEmpl& r, double tasa);
// ConSegCes and the worker and employer unemployment-insurance rates.
void SetTasasSegCes(RegLiqEmpl& r);
// Whether the youth employment subsidy conditions hold (age 18-35, pay up to
// 1.5 IMM, fewer than 24 contributions); warns when mostrar is set.
bool ChkSTJ(const RegLiqEmpl& r, bool mostrar);
