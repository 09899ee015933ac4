#pragma once
// The store of the monthly salary inputs of one employee (a Sueldos row): one
// row per company, month and employee. The salary-detail grid (its copy of
// the previous month and its mass change included), the monthly sheet, the
// personal file, the time clock's import and the adjustment bonus read and
// write Sueldos through these routines only. They run
// inside the caller's transaction when one is open. A month closed and not
// released refuses every write of its rows (MesCerradoEnGrabacion, checked
// once per transaction): false / 0, MsgMesCerrado in gDbErrDesc.
//
// Amounts that the user may leave blank are optional: an empty one is stored
// as NULL (for ImpSegCes and ImpSIS, NULL means that the system determines the
// taxable base; readers take the others as 0).
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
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
  std::optional<long> RebBImptoEx = 0L;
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

// What the salary windows (the grid and the monthly sheet) say when their
// month is closed: "No puede modificar sueldos, ...".
QString MsgSueldoMesCerrado();

// Why the row cannot be stored as it stands: an amount beyond what its
// column holds (kMaxEnteroDb), a negative base salary other than its codes
// -1 and -2, or a negative meal or transport allowance, family allowance,
// overtime, number of dependants, days not worked or days of leave;
// the message names the field. "" when the row can be stored. The writers
// below refuse such a row (false / 0, the message in gDbErrDesc).
QString SueldoMesFueraDeRango(const SueldoMes& s);
// Reads the row of a company, month and employee; false when there is none
// (or the query failed, already reported).
bool SueldoMesLee(long idEmpresa, long anoMes, long idEmpl, SueldoMes& s);
// Inserts the row; its new id, 0 when refused (a row for that company, month
// and employee exists already) or failed. Runs inside the caller's
// transaction when one is open. With bMsg false a failed statement is logged
// but not shown (a caller that reports it in its own words).
long SueldoMesInserta(SueldoMes& s, bool bMsg = true);
// The columns an update writes.
enum class SueldoCols {
  Todas,   // every column after the key
  Grilla,  // the salary grid's: all but IdCajaEmpl and SueldoUF, which it
           // does not show and leaves as stored
};

// The database columns an update of cols writes, in the order it binds them.
QStringList SueldoMesColumnas(SueldoCols cols);

// The statement that rewrites or deletes a row the caller loaded (its sql
// ends with its WHERE), run by the caller: a window that adds to it the
// comparison with what its load read, so that a row another workstation
// changed meanwhile refuses the save (MesGrid::EjecutaFila). True when it
// passed. Unset, the statement runs as it stands.
using SueldoEjecuta = std::function<bool(const QString& sql, const QVariantList& values)>;

// Rewrites the columns cols of the stored row s.idSueldos (which must be the
// row of s's company, month and employee); false on failure or when that row
// is gone (or as ejecuta says, when given).
bool SueldoMesActualiza(const SueldoMes& s, SueldoCols cols = SueldoCols::Todas, const SueldoEjecuta& ejecuta = {});

// Sets only the columns campos (names of SueldoMesColumnas(Todas)) of the
// row of s's company, month and employee to s's values, bound, leaving the
// others as stored; with s.idSueldos set, only while that row is still the
// one stored. A writer of a few columns (the time clock's import, the
// adjustment bonus) calls it inside its own transaction: through ejecuta when
// given (which says whether it passed), otherwise true when the statement ran
// (a row that is not there changes nothing). False for a column not in the
// row, and for a value of those columns outside its range
// (SueldoMesFueraDeRango, the columns written only): nothing is sent, the
// message in gDbErrDesc.
bool SueldoMesActualizaCampos(const SueldoMes& s, const QStringList& campos, const SueldoEjecuta& ejecuta = {});

// A row writer's one call, by the row's flag: "I" stores s (s.idSueldos gets
// its id), refused with MsgFilaModificada() in gDbErrDesc when a row of the
// same company, month and employee was stored meanwhile by another window or
// user (never overwritten); "U" rewrites the row s.idSueldos; "D"
// deletes it (when stored) with the employee's month data that hangs on it
// (EmplHist, AsistDiario). Any other flag writes nothing. cols as for
// SueldoMesActualiza. False when a statement failed or the row to rewrite is
// gone. ejecuta, when given, runs the UPDATE of a "U" row and the deletion of
// the Sueldos row of a "D" row.
bool SueldoMesGrabaFila(const QString& flag, SueldoMes& s, SueldoCols cols = SueldoCols::Todas,
                        const SueldoEjecuta& ejecuta = {});

// Deletes the row of a company, month and employee (the employee a copy of
// the previous month replaces), through ejecuta when given; false on failure.
bool SueldoMesBorraEmpl(long idEmpresa, long anoMes, long idEmpl, const SueldoEjecuta& ejecuta = {});

// Gives the employee's rows before anoMes that have no cost centre the
// centre idCCosto; false on failure.
bool SueldoCCostoMesesAnteriores(long idEmpresa, long anoMes, long idEmpl, long idCCosto);
// Deletes the employee's salary inputs and stored payslips (Sueldos, then
// Resumen) of the months after anoMes; false when a delete failed.
bool BorraSueldosDespuesDe(long idEmpresa, long idEmpl, long anoMes);
