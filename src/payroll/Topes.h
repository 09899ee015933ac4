#pragma once
// Contribution caps in UF by period (pension and unemployment insurance), the
// 7% health cap in pesos and 10% of the pension cap, with the engine's
// process-wide cache.
#include <cstdint>
#include <vector>

// One row of a cap table; a row whose AnoMesDesde is 1000 or less is empty.
struct RegTopeImp {
  int32_t AnoMesDesde = 0;
  int32_t AnoMesHasta = 0;
  double TopeUF = 0;
};

struct CacheTopesLiqRec {
  int16_t NAvisoCCAF = 0;       // CCAF-rate warnings shown by the payslip calculation
  std::vector<RegTopeImp> TopesAFP;
  bool TopesAFPListos = false;
  std::vector<RegTopeImp> TopesAFC;
  bool TopesAFCListos = false;
  int32_t AnoMesTopeSalud = 0;  // month whose health cap TopeSaludPs holds
  int32_t TopeSaludPs = 0;
  int16_t NAvisoSIS2021 = 0;    // SIS-rate warnings of early 2021 shown
};

// The engine's one cache (never saved).
CacheTopesLiqRec& CacheTopesLiq();

// Pension cap in UF of the month; regime 1 (old regime) is always 60. 0, with
// a line in the monthly log, when no period applies.
double TopeImpAFP(int32_t anoMes, int16_t regimen);
// Unemployment-insurance cap in UF of the month; 0 (logged) when none applies.
double TopeImpAFC(int32_t anoMes);
// The legal 7% health contribution at the pension cap, in whole pesos; 0 for
// a month without UF.
int32_t TopeSalud7Pesos(int32_t anoMes);
// 10% of the pension cap in UF, to 2 decimals.
double TopeAFP10UF(int32_t anoMes);

// Forgets the cap tables and the health cap (the legal tables were changed).
void TopesLiqReset();
