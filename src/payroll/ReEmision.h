#pragma once
// Re-issuing one employee-month's payslip, and the recomputation of stored
// payslips by the schema upgrade.
#include <QString>
#include <functional>
#include <set>
#include <utility>
#include <vector>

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
// again inside the employee's transaction), the connection was lost, the
// month's state could not be read inside the transaction (its row held by
// another workstation past the lock wait: MesOcupado; any other failure:
// MesNoLeido), a write met a full disk (DiscoLleno: every later save would
// meet it too; not told per employee), or the employee's own calculation or
// save failed (told to the user).
// mes: the run's snapshot of the month's values (LeeValoresMesLiq).
// cerradoAceptado: the month was closed when the run started and the user
// chose to re-issue it; otherwise a closed month is refused whatever the
// privileges (closed from another workstation during the run, nobody asked).
enum class ReEmisionFalla { Ninguna, MesCerrado, SinConexion, MesOcupado, MesNoLeido, DiscoLleno, Otra };
// The failures that stop a run: every later employee would meet them too.
inline bool ReEmisionCorta(ReEmisionFalla f) { return f != ReEmisionFalla::Ninguna && f != ReEmisionFalla::Otra; }
struct ValoresMesLiq;
bool ReEmiteLiqEmpl(RegLiqEmpl& r, const QString& origen, ReEmisionFalla* falla = nullptr,
                    const ValoresMesLiq* mes = nullptr, bool cerradoAceptado = false);

// The warning before a run that rewrites stored payslips of a closed (or
// past) month, asked once per run: "ATENCIÓN ... ¿ Desea re-generar las
// liquidaciones de sueldo para todos los empleados seleccionados ?". True on
// Yes. The emission asks it, and LiqMesesCerrados for the views and batches.
bool PreguntaReGenerarLiq();

// What a run that stores payslips says when it stopped before its end
// (ReEmisionCorta): a month closed during the run (MesCerrado), the lost
// connection (SinConexion), the month in use on another workstation
// (MesOcupado) or its state unread (MesNoLeido), a full disk (DiscoLleno: the
// rest were not tried); hechas: the payslips stored before. Empty for any
// other.
QString MsgCorteLiq(ReEmisionFalla corte, long anoMes, int hechas);

// The closed months of a run that computes payslips and stores each one it
// computed (the payslip views and the batches of the selection, in both
// layouts); the emission's re-issue keeps its own flow (ReEmiteLiqEmpl).
//   Pregunta, once before the run: of the (employee, month) pairs it will
// show, those whose payslip is computed (LiqSeCalcula) in a month closed now
// are stored only when the closed-month guard releases the month by
// privilege (32 and 512) and the user answers Yes to the emission's warning
// (PreguntaReGenerarLiq); otherwise they are shown and printed without being
// stored, and no question is asked.
//   Graba, for each payslip computed: a month closed at the question and not
// accepted stores nothing (true, nothing to stop); otherwise one transaction
// that first checks the month as the re-issue does (MesCerradoEnTx) and then
// saves (SaveLiqResumen). A month closed since the question (from another
// workstation) stores nothing and sets Corte() to MesCerrado; the lost
// connection to SinConexion, a month whose state could not be read to
// MesOcupado or MesNoLeido, a save that met a full disk to DiscoLleno (not
// told by the save): the run stops there and says so (AvisaCorte).
//   Obtiene, the payslip a view or batch shows: Pregunta for its month (a
// no-op for a month already asked about), LiqCargaOCalcula (writing nothing
// at all for a month whose payslip is not stored: SeGraba), and Graba of a
// payslip computed now. False when the payslip cannot be obtained (a failed
// save has been told and still shows it: true) or the save stopped (Corte();
// nothing stored).
class LiqMesesCerrados {
 public:
  void Pregunta(const std::vector<std::pair<long, long>>& emplMes);
  bool Graba(RegLiqEmpl& r, const QString& origen);
  bool Obtiene(RegLiqEmpl& r, const QString& origen, bool& guardada);
  // Why the last save stopped the run (ReEmisionCorta), else Ninguna.
  ReEmisionFalla Corte() const { return corte_; }
  // Tells a stop with the payslips stored before (MsgCorteLiq); in a view
  // not the lost connection (the database layer told it). Nothing without a
  // stop.
  void AvisaCorte(bool lote) const;
  // The payslip of month anoMes is stored when computed.
  bool SeGraba(long anoMes) const { return !cerrados_.count(anoMes) || aceptados_.count(anoMes); }
  // The payslips Graba has stored.
  int Grabadas() const { return grabadas_; }

 private:
  int grabadas_ = 0;
  ReEmisionFalla corte_ = ReEmisionFalla::Ninguna;
  long corteMes_ = 0;
  std::set<long> preguntados_;  // months already looked at
  std::set<long> cerrados_;     // closed at the question
  std::set<long> aceptados_;    // of those, to be rewritten
};

// Recomputes a stored payslip for the upgrade step of the 2020 employment
// protection law: company idEmpresa opened with cargaEmpresa (the company's
// options and header; gIdEmpresa is set first), an ordinary calculation
// with messages written to the log and questions answered No, no carry of a
// negative net pay (OpcLiq::SinArrastre); the payslip is stored only when the
// calculation answers True. The open company's state is put back afterwards.
bool RecalcLiqUpgrade(long idEmpresa, long anoMes, long idEmpl, const std::function<void()>& cargaEmpresa);
// Points the upgrade's hook (gUpgRecalcLiq21227) at RecalcLiqUpgrade.
void InstallUpgRecalcLiq21227(std::function<void()> cargaEmpresa);
