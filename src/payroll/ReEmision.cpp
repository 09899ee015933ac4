#include "ReEmision.h"

#include <memory>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Liquidacion.h"
#include "Log.h"
#include "Msg.h"
#include "GrabaTx.h"
#include "Numeros.h"
#include "SaveLiq.h"
#include "Upgrade.h"

namespace {
// Sets a run switch for one scope.
class Switch {
 public:
  Switch(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~Switch() { flag_ = old_; }

 private:
  bool& flag_;
  bool old_;
};

// Messages of an unattended run go to the log; questions are answered No.
class LogDialogs : public DialogService {
 public:
  int messageBox(const QString& text, int style, const QString&) override {
    WriteLogMes(QStringLiteral("Recálculo: ") + QString(text).replace(kCrLf, QStringLiteral(" ")));
    const int b = style & MsgStyle::ButtonMask;
    if (b == MsgStyle::YesNo || b == MsgStyle::YesNoCancel) return MsgResult::No;
    if (b == MsgStyle::OkCancel) return MsgResult::Cancel;
    return MsgResult::Ok;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folderName(const QString&, const QString&) override { return {}; }
  void beep(int) override {}
};
}  // namespace

bool ReEmiteLiqEmpl(RegLiqEmpl& r, const QString& origen, ReEmisionFalla* falla, const ValoresMesLiq* valores,
                    bool cerradoAceptado) {
  ReEmisionFalla ignorada;
  if (!falla) falla = &ignorada;
  *falla = ReEmisionFalla::Otra;
  const long emp = gIdEmpresa;
  const long mes = r.AnoMes;
  // Lost: the database layer gave up on it, its transaction went with it, or
  // the server closed it under a statement.
  const auto conexionPerdida = [] {
    return !gDbConn || gDbConn->Lost() || gDbConn->BrokenTrans() || !gDbConn->IsOpen();
  };
  const auto logCerrado = [&] {
    WriteLogMes(QStringLiteral("5553: Mes cerrado, no se re-emite - ") + origen + QStringLiteral(", AnoMes: ") +
                QString::number(mes) + QStringLiteral(", idEmpresa: ") + QString::number(emp) +
                QStringLiteral(", idEmpl: ") + QString::number(r.idEmpl));
    *falla = ReEmisionFalla::MesCerrado;
  };
  // No question here: the caller's run has warned about re-issuing a closed
  // month, and one question per employee would stop a month's run midway.
  if (cerradoAceptado ? ChkMesCerradoEmpr(emp, mes, false) : MesEstaCerrado(emp, mes)) {
    logCerrado();
    return false;
  }
  const LiqGuardadaEstado e = LiqGuardadaBusca(emp, r.idEmpl, mes);
  if (conexionPerdida()) {
    *falla = ReEmisionFalla::SinConexion;
    return false;
  }
  const bool pasado = mes < gAnoMesActual;
  const bool borraAlgo = e.hayResum || e.hayReliq;
  // The calculation rewrites r.Nombre: the caller's label is taken first.
  const QString nombre = r.Nombre.isEmpty() ? QString::number(r.idEmpl) : r.Nombre;
  // The question comes before anything is computed or deleted.
  bool borraHist = false, preguntado = false;
  if (pasado && borraAlgo && e.hayHist) {
    preguntado = true;
    const int resp =
        MsgAviso(BorraLiqMensaje(e, nombre, mes, false) + kCrLf + kCrLf +
                     QStringLiteral("¿ Desea mantener los parámetros con que se hizo el cálculo ?"),
                 MsgStyle::YesNo | MsgStyle::Exclamation);
    borraHist = resp != MsgResult::Yes;
  }
  // The calculation (its reads, the carry of a negative balance and the
  // month's rebuilt bonus) and the save are one transaction: the payslip is
  // computed from one state of the month and stored whole, or nothing
  // changes. The month may have been closed from another workstation since
  // the check above: checked again first thing inside the transaction, where
  // the close can no longer slip in (SQLite holds the write lock from BEGIN
  // IMMEDIATE; on PostgreSQL the month's row is read FOR SHARE, so a close
  // waits for this commit or is seen here).
  GrabaTx tx(gDbConn, QStringLiteral("reemite_liq"));
  if (!tx.Started()) {
    if (conexionPerdida()) *falla = ReEmisionFalla::SinConexion;
    return false;
  }
  if (MesCerradoEnTx(tx, emp, mes, cerradoAceptado)) {
    tx.Rollback();
    logCerrado();
    return false;
  }
  // The employee is stored whole or not at all: the groups inside (the carry,
  // the deletes, the save) need no savepoints of their own.
  GrabaTxTodoONada todoONada;
  bool ok;
  {
    Switch sinHist(gLiqSinEmplHist, borraHist);
    ok = CalcLiquidacion(r, 0, false, false, false, valores) && !todoONada.Fallo();
  }
  if (!ok) {
    tx.Rollback();
    if (conexionPerdida()) *falla = ReEmisionFalla::SinConexion;
    return false;
  }
  bool bien = !tx.Failed() && BorraLiqEjecuta(e, origen, emp, r.idEmpl, mes, nombre, borraHist);
  if (bien) {
    r.GrabaResumen = true;
    bien = SaveLiqResumen(r);
  }
  bien = bien && !todoONada.Fallo();
  const QString causa = tx.Failed() ? tx.FailText().trimmed() : gDbErrDesc.trimmed();
  if (!bien || !tx.Commit()) {
    const bool perdida = conexionPerdida();
    const QString motivo = causa.isEmpty() ? tx.FailText().trimmed() : causa;
    tx.Rollback();
    if (perdida) {
      // The database layer has told the user once; the run stops.
      *falla = ReEmisionFalla::SinConexion;
      return false;
    }
    MsgAviso(QStringLiteral("No se pudo grabar la liquidación de ") + nombre + QStringLiteral(" para ") +
                 FmtAnoMes(mes, 1) + QStringLiteral("; se mantiene la anterior.") +
                 (motivo.isEmpty() ? QString() : kCrLf + QStringLiteral("Causa: ") + motivo),
             MsgStyle::Exclamation);
    return false;
  }
  *falla = ReEmisionFalla::Ninguna;
  if (pasado && borraAlgo && !preguntado) MsgAviso(BorraLiqMensaje(e, nombre, mes, false), MsgStyle::Exclamation);
  return true;
}

bool RecalcLiqUpgrade(long idEmpresa, long anoMes, long idEmpl, const std::function<void()>& cargaEmpresa) {
  const long empAnt = gIdEmpresa, mesAnt = gAnoMesActual;
  const RegAnoMesEmprT regAnt = gRegAnoMesEmpr;
  gIdEmpresa = idEmpresa;
  if (cargaEmpresa) cargaEmpresa();
  // The month counts as a past month: the calculation reads the employee data
  // the payslip was made with.
  gAnoMesActual = AnoMesAddMeses(anoMes, 1);
  gRegAnoMesEmpr.idEmpresa = -1;
  auto anterior = SetDialogService(std::make_unique<LogDialogs>());
  bool ok;
  {
    Switch sinArrastre(gLiqSinArrastre, true);
    // The run's own savepoint inside the upgrade step: a statement that fails
    // (on PostgreSQL it spoils the whole transaction) is undone with the run,
    // and the step goes on with the stored row as it was.
    GrabaTx tx(gDbConn, QStringLiteral("recalc_upg"));
    RegLiqEmpl r;
    r.idEmpl = static_cast<int32_t>(idEmpl);
    r.AnoMes = static_cast<int32_t>(anoMes);
    ok = tx.Started() && CalcLiquidacion(r, 0, false, false, false);
    if (ok) {
      r.GrabaResumen = true;
      ok = SaveLiqResumen(r);
    }
    if (ok) ok = tx.Commit();
    if (!ok) {
      tx.Rollback();
      WriteLogMes(QStringLiteral("Recálculo: liquidación sin grabar ") + QString::number(idEmpresa) + "/" +
                  QString::number(anoMes) + "/" + QString::number(idEmpl));
    }
  }
  SetDialogService(std::move(anterior));
  gIdEmpresa = empAnt;
  gAnoMesActual = mesAnt;
  gRegAnoMesEmpr = regAnt;
  gRegAnoMesEmpr.idEmpresa = -1;
  if (empAnt > 0 && cargaEmpresa && empAnt != idEmpresa) cargaEmpresa();
  return ok;
}

void InstallUpgRecalcLiq21227(std::function<void()> cargaEmpresa) {
  gUpgRecalcLiq21227 = [carga = std::move(cargaEmpresa)](long emp, long am, long empl) {
    return RecalcLiqUpgrade(emp, am, empl, carga);
  };
}
