#pragma once
// The stages of one payslip calculation after the salary detail, each run on
// a prepared RegLiqEmpl in this order: days and hours, gratification, taxable
// total and bases, contributions, income tax, deductions and net pay. Each
// returns false when the calculation must stop (a message has said why).
// idReliq is the reliquidation being computed (0 for an ordinary payslip);
// simulacion marks a trial calculation that reads and writes no monthly input.
// opc (OpcLiq, Liquidacion.h) holds them all: a stage that writes sends its
// writes through the calculation's runner (EjecutaMesLiq(opc)), so that a
// calculation that stores nothing writes nothing.
#include <cstdint>

#include "RegLiqEmpl.h"

// "(reliquidación)" and a line break when idReliq is not 0; added to the
// warnings of a calculation run inside a reliquidation.
QString MarcaReliq(int32_t idReliq);

// Days, hours, meal and transport (the parts that need no loader): fraction
// of the month paid and of meal and transport, value of the days not worked,
// hour value, overtime, lateness and hours not worked. Returns the hour value
// (2 decimals) that the Sunday hours are priced with.
double CalcValoresDias(RegLiqEmpl& r);
double ValorHoraLiq(const RegLiqEmpl& r);
void CalcHorasExtra(RegLiqEmpl& r, double valorHora);
// Meal and transport prorated (unless fixed) and the non-taxable total.
void CalcNoTributable(RegLiqEmpl& r);
// UTM and fixed shares of the reliquidations that cover the month, in a
// reliquidation run: ReliqBonoUtm (UTM count set by the caller) to pesos,
// plus the earlier reliquidations of the employee covering the month.
bool SumaReliqAnteriores(RegLiqEmpl& r, int32_t idReliq);

// Gratification. CodGratifDigitada reads the typed value (-1 asks for the
// legal gratification); CalcGratificacion computes the amount. nAvisoIMM is
// the counter of missing-minimum-wage warnings still to show.
void CodGratifDigitada(RegLiqEmpl& r);
void CalcGratificacion(RegLiqEmpl& r, int32_t idReliq, int16_t& nAvisoIMM);

// Bases of the month's licence days from the last complete earlier month
// without licence (or the base salary); diasMesRef receives the day basis of
// those bases. mostrar shows the information text.
void BaseImponLicencia(RegLiqEmpl& r, int32_t idReliq, uint8_t& diasMesRef, bool mostrar);
// Taxable total, contributable income, pension base and the SIS and
// unemployment-insurance bases. The family-allowance bracket warning is the
// caller's.
void CalcBasesImponibles(RegLiqEmpl& r, int32_t idReliq, bool simulacion);

// Pension contributions and SIS of ImponPrev and ImponSIS; false when the
// month's workforce band is not set.
bool CalcCotizAFP(RegLiqEmpl& r);
// Share of the month's private health plan (with its GES and additional
// amounts) that the payslip charges: the days without licence, or, in a
// reduction of hours, the days outside its licences. 1 for the public fund,
// a 7% plan and a whole month.
double PropPlanSaludMes(const RegLiqEmpl& r);
// Pension, health, compensation fund, COVID insurance, heavy work,
// unemployment insurance, severance, voluntary savings and their total. The
// Law 21.227 step that follows is the caller's.
struct OpcLiq;
bool CalcCotizaciones(RegLiqEmpl& r, const OpcLiq& opc);

// Income-tax base, zone rebate, income tax and the 3% loan retention (the
// brackets from the run's snapshot of the month, when given).
struct ValoresMesLiq;
bool CalcImpuestoLiq(RegLiqEmpl& r, const OpcLiq& opc, const ValoresMesLiq* mes = nullptr);

// Earnings, advances, loans and deductions, accident insurance, totals and
// net pay, with the carry of a negative net pay (ordinary runs only).
bool CalcDescuentosLiquido(RegLiqEmpl& r, const OpcLiq& opc);

// Carries a negative SubLiquido to the next month (arrastrar) as this
// month's non-taxable bonus and next month's one-instalment loan, or deletes
// that pair. Both rows are written or neither; false when the write failed.
bool ArrastreSaldoNegativo(RegLiqEmpl& r, bool arrastrar);

#include <functional>

struct CtxLiq;
enum class Etapa;

// Called once by an ordinary calculation before it recomputes the
// reliquidations paid in the month (the window may process its pending
// events there). Unset: nothing.
extern std::function<void()> gLiqProgreso;

// True while an ordinary calculation runs; a second ordinary calculation
// started meanwhile (from the progress callback) is refused with a message.
// A reliquidation run nested in it is allowed.
class GuardaCalcLiq {
 public:
  explicit GuardaCalcLiq(int32_t idReliq);
  ~GuardaCalcLiq();
  bool Ok() const { return ok_; }

 private:
  bool ok_ = true;
  bool tomado_ = false;
};

// The stages that follow the bonuses and weekly rest pay, in their order:
// hours and overtime, reliquidations of the month, meal and transport,
// gratification, bases, contributions (with the Law 21.227 step), income
// tax, deductions and net pay.
Etapa LiqHorasHastaLiquido(RegLiqEmpl& r, CtxLiq& c);
