#pragma once
// The settlement proposal of an employee who leaves: the record the window
// shows, edits and saves, the rules of Chilean law that fill it, and the
// readings of the stored data it starts from. No widgets here: the window
// (FrmFiniquito) asks, tells and draws.
//
// Law applied (Código del Trabajo, Law 19.728):
//   - years of service (art. 163): only for an indefinite contract ended
//     under art. 161 (codes 18 and 19) that lasted a year or more; each year
//     and a fraction above six months counts one, at most 11;
//   - notice (art. 161, 162): codes 18 and 19 pay a month (the indemnity
//     salary capped at 90 UF) unless the written notice came 30 or more days
//     before the end;
//   - unemployment insurance (Law 19.728 art. 13): under art. 161 the
//     employer's contributions to the worker's individual account (not the
//     solidarity fund's share) are deducted from the years-of-service
//     indemnity alone, never beyond it;
//   - variable pay (art. 172): the average of the last three calendar months,
//     a month without variable pay counting as 0;
//   - a daily-paid worker (arts. 45, 71 and 172): the month's pay is what he
//     earned in his last full month, the days paid at his rate plus that
//     month's weekly rest, never the daily rate taken as a month's pay.
#include <QString>
#include <cstdint>
#include <optional>

// The proposal.
struct RegPropFiniq {
  bool bVar = false;         // variable salary (averages of three months)
  int32_t idMovPersonal = 0; // the termination movement
  int32_t AnoMesRetiro = 0;  // month of the termination date
  int32_t UAnoMes = 0;       // month whose salary data are used
  int32_t FAvisoEscr = 0;    // written notice date (100 or less: none)
  bool ConAviso = false;     // the notice indemnity applies
  int32_t SBase = 0, BFijos = 0, Gratif = 0, Colac = 0, Moviliz = 0;
  int32_t BVariab = 0;       // average of the variable bonuses
  int32_t SemCorr = 0;       // weekly-rest pay: average of three months, or the month's for daily pay
  bool Diario = false;       // daily-paid: the weekly rest is part of the month's pay
  int16_t MesesVar = 1;      // months of the variable average
  int32_t TopeAnual = 0;     // 90 UF: cap of the monthly base per year of service
  int32_t SalIndem = 0, SalVacac = 0;
  double AnosServ = 0;       // years of service with fraction
  int16_t AnosIndem = 0;     // years indemnified
  int32_t IndAnosCalc = 0;
  double DiasAdeudados = 0;  // vacation days owed
  int16_t TopeDias = 0;      // 330 when the vacation days were capped
  double DiasVacPagar = 0;   // calendar vacation days to pay
  bool ConVacaciones = false;  // the vacation could be computed
  int32_t IndFeriado = 0, IndAviso = 0, IndAnos = 0;
  // The unemployment-insurance discount asked for (0 or negative): the
  // contributions to the individual account, or the value the user typed.
  int32_t AFCAportes = 0;
  int32_t AFC = 0;           // the discount applied: never beyond IndAnos
  int32_t Finiquito = 0;
  int32_t RetAlimentos = 0;  // alimony withholding, 0 or negative
  int32_t idCausa = 0;
  int16_t CodArtic = 0;
  bool ConAFC = false;       // the discount line applies (codes 18 and 19)
  QString Causal;            // the cause's description
  int32_t AnoMesCausa = 0;   // AnoMes of the cause row
};

// Everything the proposal starts from, read from the stored data.
struct DatosFiniquito {
  bool bVar = false;
  int32_t FIngreso = 0, FTermino = 0;
  uint8_t Indefinido = 1;   // 0 fixed term, 1 indefinite, 2 per project
  int16_t CodArtic = 0;
  int32_t FAvisoEscr = 0;
  int32_t UAnoMes = 0;
  double ValorUF = 0;       // UF of the month before the termination month
  double TopeGratif = 0;    // the month's gratification cap
  int32_t SBase = 0, Colac = 0, Moviliz = 0, BFijos = 0;
  double SumaVariables = 0; // variable bonuses of the averaging window
  double SumaSemCorr = 0;   // weekly-rest pay of the averaging window
  // Daily pay: SBase is the month's earned base (days paid × rate) and
  // SemCorrMes the weekly rest of the same month, both from its payslip.
  bool Diario = false;
  double SemCorrMes = 0;
  double AportesCuentaIndividual = 0;  // employer contributions to the individual account
  bool ConVacaciones = false;
  double DiasAdeudados = 0, TopeDias = 0, DiasPagar = 0;
};

// Whole years indemnified for years of service (art. 163): 0 unless the
// contract is indefinite, the cause is 18 or 19 and it lasted 12 whole months
// or more; then the whole years plus one for a remainder above six months
// (6 months and a day), at most 11. meses and dias: AnosServicioFrac's whole
// months and the days after the last monthly anniversary.
int16_t AnosIndemnizacion(int16_t codArtic, uint8_t indefinido, int meses, int dias);

// The share of a month's employer unemployment-insurance contribution that
// went to the worker's individual account: 1.6 of 2.4 (indefinite), 2.2 of 3
// (indefinite with an all-events indemnity rate), 2.8 of 3 (fixed term or per
// project), 0 of 0.8 (indefinite past eleven years, option 7, from October
// 2013 on).
double ParteCuentaIndividual(int contrIndef, int optSegCes, double tasaIndemTE, int32_t anoMes);

// The proposal from its data (steps that need no question): bases, years,
// notice, vacation, discount and totals. The cause's identity fields
// (idCausa, Causal, AnoMesCausa, idMovPersonal, AnoMesRetiro) are the caller's.
void CalcPropuestaFiniq(const DatosFiniquito& d, RegPropFiniq& p);

// Recomputes bases, indemnities and the total from the record's inputs.
// False when the vacation amount is out of range (999,999,999 or more): the
// vacation indemnity is then 0.
bool CalcTotalesFiniq(RegPropFiniq& p);

// ---- Readings of the stored data (open company, gDbConn) ----

// The latest month of the employee without days not worked, 0 when none. A
// daily-paid month is full only when the contract (fIngreso to fTermino, 0:
// open) covers it from its first day to its last and no medical leave fell
// in it: only the days worked are paid.
int32_t FiniqUltimoMesCompleto(int32_t idEmpl, int32_t fIngreso, int32_t fTermino);
// The latest termination movement ending no earlier than five days before
// fTermino, 0 when none; *anoMes its month.
int32_t FiniqMovRetiro(int32_t idEmpl, int32_t fTermino, int32_t* anoMes);
// The cause row of a movement.
struct CausaFiniqFila {
  bool hay = false;
  int32_t idCausa = 0, FAvisoEscr = 0, AnoMes = 0;
  int16_t CodArtic = 0;
  bool Modif = false, bVar = false, calculada = false;  // calculada: FCalc not NULL
  QString Descrip;
};
CausaFiniqFila FiniqCausa(int32_t idEmpl, int32_t idMovPersonal);
// Salary, meal and transport of the month; fixed bonuses of the month.
void FiniqSueldoMes(int32_t idEmpl, int32_t anoMes, DatosFiniquito& d);
// Variable bonuses (sum and count) from desde to hasta.
double FiniqBonosVariables(int32_t idEmpl, int32_t desde, int32_t hasta, int* n);
// Weekly-rest pay stored from desde to hasta.
double FiniqSemanaCorrida(int32_t idEmpl, int32_t desde, int32_t hasta);
// The employer's contributions to the individual account from desde to hasta.
double FiniqAportesCuentaIndividual(int32_t idEmpl, int32_t desde, int32_t hasta);
// The description of a cost centre, "" when none.
QString FiniqCCostoDescrip(int32_t idCCosto);

// The values the user changed and saved (NULL: the computed one stays).
struct FiniqGuardado {
  bool hay = false;
  bool Modif = false;
  std::optional<double> SBase, BFijos, Gratif, Colac, Moviliz, BVariab, SemCorr, TopeAnual, AnosIndem, DiasVacPagar,
      AFC, RetAlimentos;
};
FiniqGuardado FiniqLeeGuardado(int32_t idCausa);
