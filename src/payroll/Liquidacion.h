#pragma once
// The payslip calculation of one employee-month: CalcLiquidacion and the
// stages built so far (set-up, salary detail with the family allowance, days,
// Law 21.227 movement, voluntary affiliate and compensation-fund credits,
// bonuses and weekly rest pay). Each stage is its own function so that it
// can be run on a prepared record.
#include <QString>
#include <cstdint>
#include <map>

#include "RegLiqEmpl.h"

// How many more times the calculation may warn that the month's minimum wage
// is zero; the payslip issue window sets it to 3 when it opens.
extern int16_t gNAvisoIMM;

// Run switch of the re-issue (false normally): the month's EmplHist
// snapshot is not read (the user chose not to keep the parameters the
// payslip was made with).
extern bool gLiqSinEmplHist;

struct OpcLiq;
struct EjecutaMes;

// Whether the calculation carries a negative net pay into the next month and
// so rebuilds the month's carried bonus ("(Bono por saldo negativo.)",
// deleted first and written again by the carry): only an ordinary
// calculation that stores and carries (OpcLiq: no reliquidation, simulation,
// SinArrastre, and Graba). Otherwise the carry rows already there stay as
// they are, and the carry's question is not asked.
bool LiqArrastraSaldo(const OpcLiq& opc);

// The one runner of every write of a calculation (the values in pesos of the
// month's rows, the Law 21.227 estimate, the deletion of the month's carried
// bonus): plain statements on the open connection, a failure shown, when the
// calculation stores (OpcLiq::Escribe); otherwise none (nullptr): nothing is
// sent, and the writers skip what they would only do to write.
const EjecutaMes* EjecutaMesLiq(const OpcLiq& opc);

// The carry of a negative net pay deletes the next month's stored payslip
// when the carried amount changed; that is said ("Se eliminó la liquidación
// de <mes> porque cambió en monto de la diferencia.") only when a payslip was
// deleted, and once the deletion is stored. Outside a run it is said at once.
// A run of payslips, each employee in a transaction of its own, keeps one of
// these while it runs: an employee's deletions count once the run stored
// that employee (Confirma) and are forgotten when it was rolled back
// (Descarta); Muestra says them once per month, with their count. One at a
// time: a second one started inside the first takes over until it ends.
class AvisoArrastreRun {
 public:
  AvisoArrastreRun();
  ~AvisoArrastreRun();
  AvisoArrastreRun(const AvisoArrastreRun&) = delete;
  AvisoArrastreRun& operator=(const AvisoArrastreRun&) = delete;
  void Confirma();
  void Descarta();
  void Muestra();
  // The carry deleted the payslip of anoMes (called by the carry).
  void Anota(int32_t anoMes) { ++pendientes_[anoMes]; }
  // The run that collects the notices now, if any.
  static AvisoArrastreRun* Activo();

 private:
  std::map<int32_t, int> pendientes_;  // of the employee in progress
  std::map<int32_t, int> borradas_;    // stored
  AvisoArrastreRun* previo_;
};

// The notice of n payslips of anoMes deleted by the carry.
QString MsgLiqBorradaArrastre(int32_t anoMes, int n);

// Options of one run.
struct ValoresMesLiq;

struct OpcLiq {
  int32_t idReliq = 0;     // 0 ordinary; the reliquidation being recomputed
  bool Simulacion = false;  // no questions, no monthly deductions
  bool SinSegCes = false;   // no worker part of the unemployment insurance
  bool SinBonos = false;    // the month's bonuses are not loaded
  // Whether the calculation stores. False for a payslip computed only to be
  // shown, printed, mailed or counted (a closed month not released, the
  // cheques, the cash count): it writes nothing at all and asks nothing about
  // a write. What an ordinary calculation stores on the way is then left
  // out: the values of the month's rows in pesos (bonuses, deductions, loans,
  // savings, compensation-fund credits), the estimate of the AFC payment, the
  // carry of a negative net pay (with its question) and the deletion of the
  // month's carried bonus, the reliquidations paid in the month (computed in
  // memory), a missing month's tax brackets (computed in memory). Its figures
  // are those of that calculation. A simulation stores nothing either.
  bool Graba = true;
  // No carry of a negative net pay (the upgrade's recomputation): the carry
  // rows stay as they are.
  bool SinArrastre = false;
  // The calculation's writes are sent.
  bool Escribe() const { return Graba && !Simulacion; }
};

// Outcome of a stage: go on, or stop at once. A soft failure sets the run's
// result flag (ok) to False and goes on.
enum class Etapa { Sigue, Para };

// Working values of one run, shared by the stages.
struct CtxLiq {
  OpcLiq opc;
  bool ok = true;         // the payslip may be stored
  QString marca;          // "(reliquidación)" + CR LF inside a reliquidation
  double ComisPens = 0;   // the pensioners' AFP commission of the month
  const ValoresMesLiq* mes = nullptr;  // the run's snapshot of the month's values
};

// Computes the payslip into r (idEmpl and AnoMes set by the caller). True:
// complete and may be stored; False: a message has said why (or the user
// declined to go on).
// mes: the run's snapshot of the month's values (LeeValoresMesLiq), used when
// it is the payslip's month.
// A lost connection ends it at the next stage without a message of its own:
// the database layer has told the user once.
bool CalcLiquidacion(RegLiqEmpl& r, const OpcLiq& opc, const ValoresMesLiq* mes = nullptr);
// The same with the options one by one (an ordinary calculation stores).
bool CalcLiquidacion(RegLiqEmpl& r, int32_t idReliq, bool simulacion, bool sinSegCes, bool sinBonos,
                     const ValoresMesLiq* mes = nullptr);
// A payslip computed only to be shown or counted: it writes nothing.
inline OpcLiq OpcLiqSinGrabar() {
  OpcLiq o;
  o.Graba = false;
  return o;
}

// The shared connection is lost (the database layer gave up on it), its
// transaction went with it, or it is closed: every read after fails, and the
// user was told once.
bool ConexionPerdida();

// Set-up (clearing, company-month, employee, caps, rates, month values,
// health plan, the Law 21.227 movement).
Etapa LiqPreparacion(RegLiqEmpl& r, CtxLiq& c);
// Salary detail of the month: commission and SIS checks, flags, days, base
// salary, entered bases and amounts, minimum-wage checks, health plan values,
// family allowance, Law 20.281 minimum.
Etapa LiqDetalleSueldo(RegLiqEmpl& r, CtxLiq& c);
// Retroactive allowance, voluntary affiliate and compensation-fund credits,
// fractions of the month, bonuses and weekly rest pay.
Etapa LiqBonosYSemanaCorrida(RegLiqEmpl& r, CtxLiq& c);

// Whole years from the birth date to the last day of the month.
uint8_t EdadFinMes(double fNacim, int32_t anoMes);
