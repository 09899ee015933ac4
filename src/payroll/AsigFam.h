#pragma once
// Family allowance: the month's brackets (table TramosAsigFam, fetched from
// the web readers or estimated from the minimum wage) and the allowance of
// one employee-month.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "AnoMesEmpr.h"
#include "RegLiqEmpl.h"

struct TramoAsigFamRec {
  uint8_t NumTramo = 0;
  int32_t Monto = 0;
  int32_t RentaDesde = 0;
  int32_t RentaHasta = 0;
};
using TramosAsigFamArr = std::array<TramoAsigFamRec, 5>;  // slots 1 to 4 used

// The two readers of the month's brackets from public pages, provided by the
// legal-parameters download: (first day of the month / AnoMes, brackets,
// message text, show) → True when four brackets were read. Unset, they
// answer "not available" (False) without a message.
extern std::function<bool(double fecha, TramosAsigFamArr& t, const QString& msg, bool show)> gPreviredAsigFam;
extern std::function<bool(int32_t anoMes, TramosAsigFamArr& t, const QString& msg, bool show)> gSusesoAsigFam;
bool Previred_AsigFam(double fecha, TramosAsigFamArr& t, const QString& msg, bool show);
bool Suseso_AsigFam(int32_t anoMes, TramosAsigFamArr& t, const QString& msg, bool show);

// The brackets estimated from a minimum wage.
TramosAsigFamArr TramosAsigFamEstimados(double imm);
// Creates the month's four brackets from the first web source, the second, or
// (with show and the user's consent) the estimate; the month's rows are
// replaced in one transaction, a failure keeps the old rows and is reported.
// Returns the source used (1, 2, 0) or -1 when nothing was written.
int GenTramosAsigFam(int32_t anoMes, bool show);
// When the pages cannot be read: the estimate is offered for any month (the
// user asked for the month's brackets), or only for a month that lacks its
// four brackets (a month's values changed: brackets it holds stay, unasked).
enum class EstimaTramos { Siempre, SoloMesSinTramos };
// The reading half of GenTramosAsigFam, for callers that write the brackets
// inside a transaction of their own (no question may wait inside it): the
// source (1 Previred, 2 the social-security authority, 0 the estimate from
// imm, or from the month's stored IMM when imm is 0) or -1 with t empty.
int LeeTramosAsigFam(int32_t anoMes, bool show, TramosAsigFamArr& t, double imm = 0,
                     EstimaTramos estima = EstimaTramos::Siempre);
// The notice of the source of brackets that were stored (fuente >= 0).
void AvisoTramosAsigFam(int32_t anoMes, int fuente);
// The employee's bracket of the month (0 when none).
int16_t TramoAsigFamEmpl(int32_t idEmpl, int32_t anoMes);
// Amount per dependant of the bracket (0 for a bracket outside 1-4 or no row).
int32_t MontoTramoAsigFam(int16_t tramo, int32_t anoMes);

// The family-allowance inputs of the month's salary detail.
struct SueldoAsigFam {
  double NCargasFam = 0, NCargasMat = 0, NCargasInv = 0, TramoAsigFam = 0;
  double AsigFamiliar = 0;
};
// The monthly allowance (salary-detail step): brackets of the company-month
// record or the typed amount, proration of a short month and its note, and
// the Law 21.227 suspension notice.
void CalcAsigFamiliar(RegLiqEmpl& r, const RegAnoMesEmprT& am, const SueldoAsigFam& s, int32_t idReliq,
                      bool simulacion);
// The retroactive allowance of the month (CargasRetro).
void CalcCargasRetro(RegLiqEmpl& r);
// Warns (Yes keeps warning in this run) when the taxable total does not fit
// the employee's bracket by more than 2,000 pesos.
void AvisoTramoAsigFam(RegLiqEmpl& r, const RegAnoMesEmprT& am, int32_t idReliq, bool simulacion);
