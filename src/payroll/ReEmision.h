#pragma once
// Re-issuing one employee-month's payslip, and the recomputation of stored
// payslips by the schema upgrade.
#include <QString>
#include <functional>

#include "RegLiqEmpl.h"

// Re-issues the payslip of r (idEmpl and AnoMes set, Nombre the label the
// messages name; open company), the emission run's step per employee: refuses
// (false, logged) a closed month unless the run was started knowingly on it
// and the closed-month guard releases it by privilege, without asking, since
// the run has warned about closed months;
// for a month before the working month (gAnoMesActual) asks whether to keep
// the parameters the stored payslip was made with; then, in one transaction,
// checks the month again, computes (the calculation's reads and writes),
// deletes the stored results (Resumen, the month's DetReliq, EmplHist when
// not kept) and saves the new payslip. A calculation answering False or a
// failed save leaves every previous row. True when the new payslip was
// stored.
// Why a re-issue stored nothing, for the run to know whether to go on: the
// month is closed (or was closed from another workstation meanwhile: checked
// again inside the employee's transaction), the connection was lost, or the
// employee's own calculation or save failed (told to the user).
// mes: the run's snapshot of the month's values (LeeValoresMesLiq).
// cerradoAceptado: the month was closed when the run started and the user
// chose to re-issue it; otherwise a closed month is refused whatever the
// privileges (closed from another workstation during the run, nobody asked).
enum class ReEmisionFalla { Ninguna, MesCerrado, SinConexion, Otra };
struct ValoresMesLiq;
bool ReEmiteLiqEmpl(RegLiqEmpl& r, const QString& origen, ReEmisionFalla* falla = nullptr,
                    const ValoresMesLiq* mes = nullptr, bool cerradoAceptado = false);

// Recomputes a stored payslip for the upgrade step of the 2020 employment
// protection law: company idEmpresa opened with cargaEmpresa (the company's
// options and header; gIdEmpresa is set first), an ordinary calculation
// with messages written to the log and questions answered No, no carry of a
// negative net pay; the payslip is stored only when the calculation answers
// True. The open company's state is put back afterwards.
bool RecalcLiqUpgrade(long idEmpresa, long anoMes, long idEmpl, const std::function<void()>& cargaEmpresa);
// Points the upgrade's hook (gUpgRecalcLiq21227) at RecalcLiqUpgrade.
void InstallUpgRecalcLiq21227(std::function<void()> cargaEmpresa);
