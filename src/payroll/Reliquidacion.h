#pragma once
// Reliquidations: an amount paid in one month that belongs to a range of
// earlier months. Computing one recomputes each covered month without and
// with its share, and stores the month rows (DetReliq) and the summed
// differences in the header (Reliquidacion).
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>

struct RegLiqEmpl;

// The figures a payslip takes of the reliquidations paid in its month: how
// many, their amounts and their differences, summed.
struct SumaReliq {
  int n = 0;
  double monto = 0, impto = 0, afp = 0, sis = 0, salud = 0, segCesEmpl = 0, segCesEmpr = 0, segAcc = 0, ccaf = 0,
         retenc3P = 0;
  SumaReliq& operator+=(const SumaReliq& o);
};
// Puts them in the payslip's record (NReliq, RelMonto, RelImpto, ...).
void AsignaSumaReliq(RegLiqEmpl& r, const SumaReliq& s);
// The stored figures of the open company's reliquidations that filtro (an
// SQL condition with its values) picks, summed; nothing when the read failed
// (the database layer has said so, naming origen).
std::optional<SumaReliq> LeeSumaReliq(const QString& filtro, const QVariantList& valores, const QString& origen);

// Computes reliquidation idReliq of employee idEmpl of the open company
// (unless it is already computed and recalcular is false). Every month is
// computed first; then its DetReliq rows and the header are written in one
// transaction. False after a message (silently when the header is missing);
// a failure leaves the header and its rows as they were, except that months
// of different compensation-fund rates mark it as not computed.
// enMemoria: a calculation that stores nothing (a payslip only shown or
// counted): nothing is written, the months are computed without writing
// either, and the reliquidation's figures go to *enMemoria (the stored ones
// when it is already computed and not recalcular).
bool CalcReliquidacion(int32_t idReliq, int32_t idEmpl, bool recalcular, const QString& nombreEmpl,
                       SumaReliq* enMemoria = nullptr);

// The steps a reliquidation's months share, whether stored or only shown.
//
// The monthly shares of an amount spread from anoMesIni to anoMesFin (n
// months, both counted): in UTM of the payment month (utmPago) and in pesos,
// each rounded half away from zero; no remainder is carried.
struct CuotasReliq {
  int n = 0;
  double utmsMes = 0;
  double fijoMes = 0;
};
CuotasReliq CuotasDeReliq(int32_t monto, double utmPago, int32_t anoMesIni, int32_t anoMesFin);
// The UTM of a payment month in whole pesos; 0 when it is missing (or not
// above 0): nothing may be divided by it.
double UtmPagoReliq(int32_t anoMesPago);
// Whether the months of a reliquidation carry the 3% withholding: the
// payment month is after 202108 and the employee's salary row of it asks.
bool Retenc3PReliq(int32_t anoMesPago, double retenc3PSueldoPago);
bool Retenc3PReliq(int32_t idEmpl, int32_t anoMesPago);
// One month of a reliquidation computed twice, on fresh records: base
// without the share, rel with it (kinds 1 and 3 in the taxable base through
// the UTM share, kinds 1 and 4 in the contribution base through the pesos
// share), both with the reliquidation's 3% flag. calc is the payslip
// calculation (CalcLiquidacion, storing, when empty). 0: the base computation failed;
// 1: only the one with the share failed; 2: both computed.
using CalcMesLiq = std::function<bool(RegLiqEmpl& r, int32_t idReliq)>;
int CalcMesReliq(int32_t idReliq, int32_t idEmpl, int32_t anoMes, int tipo, const CuotasReliq& c, bool retenc,
                 RegLiqEmpl& base, RegLiqEmpl& rel, const CalcMesLiq& calc = {});
// A month's tax difference in UTM of that month, 2 decimals (0 without a UTM).
double DifImptoUtmReliq(const RegLiqEmpl& base, const RegLiqEmpl& rel);
// The payslip calculation of a reliquidation's month that writes nothing
// (CalcLiquidacion with the reliquidation and OpcLiq::Graba false).
bool CalcMesReliqSinGrabar(RegLiqEmpl& r, int32_t idReliq);
