#include "ReEmision.h"

#include <QScopedValueRollback>
#include <cerrno>
#include <memory>

#include "AnoMesEmpr.h"
#include "ArchivoNuevo.h"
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
#include "LiqGuardada.h"
#include "Numeros.h"
#include "SaveLiq.h"
#include "Upgrade.h"

namespace {
// The connection's full-disk failures so far.
long FallasDisco() { return gDbConn ? gDbConn->FallasDiscoLleno() : 0; }

// Why a payslip that could not be stored stops the run, read before the
// rollback: the lost connection, or a full disk met since llenoAntes (the
// count when the payslip began); otherwise sigue, what the caller had.
ReEmisionFalla FallaQueCorta(long llenoAntes, ReEmisionFalla sigue) {
  if (ConexionPerdida()) return ReEmisionFalla::SinConexion;
  if (FallasDisco() > llenoAntes) return ReEmisionFalla::DiscoLleno;
  return sigue;
}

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

// A payslip of a closed month is not rewritten: logged, and the run told.
void LogMesCerrado(const QString& origen, long emp, long mes, long idEmpl, ReEmisionFalla* falla) {
  WriteLogMes(QStringLiteral("5553: Mes cerrado, no se re-emite - ") + origen + QStringLiteral(", AnoMes: ") +
              QString::number(mes) + QStringLiteral(", idEmpresa: ") + QString::number(emp) +
              QStringLiteral(", idEmpl: ") + QString::number(idEmpl));
  *falla = ReEmisionFalla::MesCerrado;
}

// The stop at a close, first thing inside the transaction of a payslip's
// save, where the close can no longer slip in (SQLite holds the write lock
// from BEGIN IMMEDIATE; on PostgreSQL the month's row is read FOR SHARE, so a
// close waits for this commit or is seen here). True, with the transaction
// rolled back, when the month is closed and the run did not accept it closed
// (the refusal logged), or when its state could not be read (falla says why:
// the lost connection, the row held by another workstation, another failure;
// never a close).
bool CierreEnTx(GrabaTx& tx, const QString& origen, long emp, long mes, long idEmpl, bool aceptado,
                ReEmisionFalla* falla) {
  FallaLecturaMes lectura = FallaLecturaMes::Ninguna;
  if (!MesCerradoEnTx(tx, emp, mes, aceptado, &lectura)) return false;
  tx.Rollback();
  switch (lectura) {
    case FallaLecturaMes::Ninguna: LogMesCerrado(origen, emp, mes, idEmpl, falla); break;
    case FallaLecturaMes::SinConexion: *falla = ReEmisionFalla::SinConexion; break;
    case FallaLecturaMes::Ocupado: *falla = ReEmisionFalla::MesOcupado; break;
    case FallaLecturaMes::Otra: *falla = ReEmisionFalla::MesNoLeido; break;
  }
  return true;
}
}  // namespace

bool PreguntaReGenerarLiq() {
  return MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf +
                      QStringLiteral("Al re-generar las liquidaciones de meses cerrados, éstas pueden variar si se "
                                     "hicieron cambios en los datos utilizados para el cálculo.") +
                      kCrLf +
                      QStringLiteral("¿ Desea re-generar las liquidaciones de sueldo para todos los empleados "
                                     "seleccionados ?"),
                  MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) == MsgResult::Yes;
}

QString MsgCorteLiq(ReEmisionFalla corte, long anoMes, int hechas) {
  const QString generadas = hechas == 1 ? QStringLiteral("Se generó 1 liquidación")
                                        : QStringLiteral("Se generaron ") + QString::number(hechas) +
                                              QStringLiteral(" liquidaciones");
  if (corte == ReEmisionFalla::MesCerrado)
    return QStringLiteral("El mes ") + FmtAnoMes(anoMes, 1) +
           QStringLiteral(" fue cerrado durante el proceso (posiblemente desde otro equipo); se detuvo la generación "
                          "de liquidaciones.") +
           kCrLf + generadas + QStringLiteral(" antes del cierre; las demás quedaron como estaban.");
  if (corte == ReEmisionFalla::SinConexion)
    return QStringLiteral("Se detuvo la generación de liquidaciones por la pérdida de la conexión con la base de "
                          "datos.") +
           kCrLf + generadas + QStringLiteral(" antes de la pérdida; las demás quedaron como estaban.");
  if (corte == ReEmisionFalla::DiscoLleno)
    return QStringLiteral("Se detuvo la generación de liquidaciones: ") + CausaErrorArchivo(ENOSPC) +
           QLatin1Char('.') + kCrLf + generadas +
           QStringLiteral(" antes; las demás no se intentaron y quedaron como estaban.");
  if (corte == ReEmisionFalla::MesOcupado || corte == ReEmisionFalla::MesNoLeido)
    return MsgFallaLecturaMes(corte == ReEmisionFalla::MesOcupado ? FallaLecturaMes::Ocupado : FallaLecturaMes::Otra,
                              anoMes) +
           kCrLf + QStringLiteral("Se detuvo la generación de liquidaciones.") + kCrLf + generadas +
           QStringLiteral(" antes; las demás quedaron como estaban.");
  return QString();
}

void LiqMesesCerrados::Pregunta(const std::vector<std::pair<long, long>>& emplMes) {
  const long emp = gIdEmpresa;
  std::set<long> nuevos;
  for (const auto& [idEmpl, mes] : emplMes) {
    if (preguntados_.count(mes) || nuevos.count(mes)) continue;
    // Only a month closed now whose payslip this run computes (a stored one
    // of a past month is reloaded, never written).
    if (!MesEstaCerrado(emp, mes)) {
      preguntados_.insert(mes);
      continue;
    }
    if (LiqSeCalcula(emp, idEmpl, mes)) nuevos.insert(mes);
  }
  if (nuevos.empty()) return;
  preguntados_.insert(nuevos.begin(), nuevos.end());
  cerrados_.insert(nuevos.begin(), nuevos.end());
  // A user the guard does not release sees and prints them, unstored, unasked.
  for (const long mes : nuevos)
    if (ChkMesCerradoEmpr(emp, mes, false)) return;
  if (PreguntaReGenerarLiq()) aceptados_.insert(nuevos.begin(), nuevos.end());
}

bool LiqMesesCerrados::Graba(RegLiqEmpl& r, const QString& origen) {
  corte_ = ReEmisionFalla::Ninguna;
  const long emp = gIdEmpresa;
  const long mes = r.AnoMes;
  if (!SeGraba(mes)) return true;
  r.GrabaResumen = true;
  // A result the columns cannot hold is refused before any write, with the
  // save's own message (outside a transaction the save shows it).
  if (!SaveLiqFueraDeRango(r).isEmpty()) return SaveLiqResumen(r);
  ReEmisionFalla falla = ReEmisionFalla::Otra;
  const long llenoAntes = FallasDisco();
  GrabaTx tx(gDbConn, QStringLiteral("graba_liq"));
  if (tx.Started() && !CierreEnTx(tx, origen, emp, mes, r.idEmpl, aceptados_.count(mes) > 0, &falla)) {
    // A failed save has been told by the save (the payslip is still shown),
    // but a full disk: the run says it once (AvisaCorte).
    bool ok;
    {
      GrabaTxTodoONada todoONada;
      ok = SaveLiqResumen(r) && !todoONada.Fallo();
    }
    if (ok && tx.Commit()) {
      ++grabadas_;
      return true;
    }
    // Read before the rollback, which ends a transaction the lost connection took.
    falla = FallaQueCorta(llenoAntes, falla);
    tx.Rollback();
  } else if (!tx.Started() && ConexionPerdida()) {
    falla = ReEmisionFalla::SinConexion;
  }
  if (ReEmisionCorta(falla)) {
    corte_ = falla;
    corteMes_ = mes;
  }
  return false;
}

bool LiqMesesCerrados::Obtiene(RegLiqEmpl& r, const QString& origen, bool& guardada) {
  corte_ = ReEmisionFalla::Ninguna;
  guardada = false;
  Pregunta({{r.idEmpl, r.AnoMes}});
  // A payslip of a month that will not store it (closed, not released) is
  // computed writing nothing.
  if (!LiqCargaOCalcula(r, origen, guardada, SeGraba(r.AnoMes))) {
    if (ConexionPerdida()) {
      corte_ = ReEmisionFalla::SinConexion;
      corteMes_ = r.AnoMes;
    }
    return false;
  }
  r.GrabaResumen = false;  // set by Graba when it stores the record
  if (guardada) return true;
  return Graba(r, origen) || corte_ == ReEmisionFalla::Ninguna;
}

void LiqMesesCerrados::AvisaCorte(bool lote) const {
  if (ReEmisionCorta(corte_) && (lote || corte_ != ReEmisionFalla::SinConexion))
    MsgAviso(MsgCorteLiq(corte_, corteMes_, grabadas_), MsgStyle::Exclamation);
}

bool ReEmiteLiqEmpl(RegLiqEmpl& r, const QString& origen, ReEmisionFalla* falla, const ValoresMesLiq* valores,
                    bool cerradoAceptado) {
  ReEmisionFalla ignorada;
  if (!falla) falla = &ignorada;
  *falla = ReEmisionFalla::Otra;
  const long emp = gIdEmpresa;
  const long mes = r.AnoMes;
  const auto logCerrado = [&] { LogMesCerrado(origen, emp, mes, r.idEmpl, falla); };
  // A write of this employee that meets a full disk stops the run.
  const long llenoAntes = FallasDisco();
  // No question here: the caller's run has warned about re-issuing a closed
  // month, and one question per employee would stop a month's run midway.
  if (cerradoAceptado ? ChkMesCerradoEmpr(emp, mes, false) : MesEstaCerrado(emp, mes)) {
    logCerrado();
    return false;
  }
  const LiqGuardadaEstado e = LiqGuardadaBusca(emp, r.idEmpl, mes);
  if (ConexionPerdida()) {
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
  // the check above: checked again first thing inside the transaction.
  GrabaTx tx(gDbConn, QStringLiteral("reemite_liq"));
  if (!tx.Started()) {
    *falla = FallaQueCorta(llenoAntes, *falla);
    return false;
  }
  if (CierreEnTx(tx, origen, emp, mes, r.idEmpl, cerradoAceptado, falla)) return false;
  // The employee is stored whole or not at all: the groups inside (the carry,
  // the deletes, the save) need no savepoints of their own.
  GrabaTxTodoONada todoONada;
  bool ok;
  {
    const QScopedValueRollback<bool> sinHist(gLiqSinEmplHist, borraHist);
    ok = CalcLiquidacion(r, 0, false, false, false, valores) && !todoONada.Fallo();
  }
  if (!ok) {
    // Read before the rollback, which ends a transaction the lost connection
    // took (the connection itself may be open again).
    *falla = FallaQueCorta(llenoAntes, *falla);
    tx.Rollback();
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
    const bool perdida = ConexionPerdida();
    const QString motivo = causa.isEmpty() ? tx.FailText().trimmed() : causa;
    tx.Rollback();
    if (perdida) {
      // The database layer has told the user once; the run stops.
      *falla = ReEmisionFalla::SinConexion;
      return false;
    }
    if (FallasDisco() > llenoAntes) {
      // The run says it once, with what it stored before.
      WriteLogMes(QStringLiteral("No se pudo grabar la liquidación de ") + nombre + QStringLiteral(" para ") +
                  FmtAnoMes(mes, 1) + QStringLiteral(": ") + CausaErrorArchivo(ENOSPC));
      *falla = ReEmisionFalla::DiscoLleno;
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
    // The run's own savepoint inside the upgrade step: a statement that fails
    // (on PostgreSQL it spoils the whole transaction) is undone with the run,
    // and the step goes on with the stored row as it was.
    GrabaTx tx(gDbConn, QStringLiteral("recalc_upg"));
    RegLiqEmpl r;
    r.idEmpl = static_cast<int32_t>(idEmpl);
    r.AnoMes = static_cast<int32_t>(anoMes);
    OpcLiq sinArrastre;
    sinArrastre.SinArrastre = true;
    ok = tx.Started() && CalcLiquidacion(r, sinArrastre);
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
