#pragma once
// The monthly salary inputs of one employee (a Sueldos row): one row per
// company, month and employee. The salary-detail grid, the monthly sheet and
// the personal file read and write it through these routines.
//
// Amounts that the user may leave blank are optional: an empty one is stored
// as NULL (for ImpSegCes and ImpSIS, NULL means that the system determines the
// taxable base; readers take the others as 0).
#include <QString>
#include <optional>

struct SueldoMes {
  long idSueldos = 0;  // 0 until stored
  long idEmpresa = 0;
  long AnoMes = 0;
  long idEmpl = 0;
  int TSueldo = 1;         // 0 not chosen, 1 monthly, 2 daily
  double SueldoBase = 0;   // UF below 3000 (monthly) or 100 (daily); -1 IMM, -2 AFP cap
  std::optional<long> ImpSegCes, ImpSIS;
  int AdicAfp = 0;
  std::optional<long> AsigFamiliar;
  int TramoAsigFam = 0;
  int NCargasFam = 0, NCargasMat = 0, NCargasInv = 0;
  std::optional<long> Colac, Moviliz;
  std::optional<long> Gratific = -1L;  // -1: computed from the minimum income
  std::optional<long> Bono;
  int CodBonoLRE = 0;
  std::optional<long> Comision, MayorRet;
  long RebBImptoEx = 0;
  int DiasMensuales = 30;
  double HorasSem = 45, DiasSemana = 5;
  double HorasExt = 0, HorasExt100 = 0, nOtrasHrsExt = 0;
  long OtrasHrsExt = 0;
  double DiasNoTrab = 0;
  long MinAtrasos = 0, DiasLicenc = 0;
  long idCCosto = 0, idSucursal = 0;
  int idZona = 0;
  double PTPesado = 0;  // 0, 0.02 or 0.04
  int SegCovid = 0, AFP_FCS = 0, Retenc3P = 0;
  std::optional<long> LiquidoEsp = 0L, LiquidoObt = 0L;
  std::optional<long> IdCajaEmpl;
  double SueldoUF = 0;

  // True when the base salary is an amount in UF rather than pesos.
  bool SueldoEnUF() const;
};

// Reads the row of a company, month and employee; false when there is none
// (or the query failed, already reported).
bool SueldoMesLee(long idEmpresa, long anoMes, long idEmpl, SueldoMes& s);
// Inserts the row; its new id, 0 when refused (a row for that company, month
// and employee exists already) or failed. Runs inside the caller's
// transaction when one is open.
long SueldoMesInserta(SueldoMes& s);
// Rewrites every column of the stored row s.idSueldos; false on failure.
bool SueldoMesActualiza(const SueldoMes& s);
// Deletes the employee's salary inputs and stored payslips (Sueldos, then
// Resumen) of the months after anoMes; false when a delete failed.
bool BorraSueldosDespuesDe(long idEmpresa, long idEmpl, long anoMes);
