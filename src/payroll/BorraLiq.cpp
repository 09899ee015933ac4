/*
 * Clears an employee-month's stored results after its input changes, and guards closed months
 * against changes. LiqGuardadaBusca finds what is stored and BorraLiqEjecuta deletes it in one
 * transaction. BorraLiqPorCambio ties both to the closed-month guard and the user's notice,
 * queuing the notice while a caller's transaction is open. GuardiaMes is the interactive guard
 * behind the ChkMesCerrado functions. MesCerradoEnTx and MesCerradoEnGrabacion read the month
 * inside a write without questions, caching each company-month per transaction in gMesesLeidos.
 */
#include "BorraLiq.h"

#include <functional>
#include <map>
#include <utility>

#include "AppState.h"
#include "Db.h"
#include "DbEtapa.h"
#include "DialogService.h"
#include "EmprLink.h"
#include "Fechas.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "GrabaTx.h"
#include "Liquidacion.h"
#include "Numeros.h"

namespace {
// Privilege bits tested against gPrivilegios. A closed month is released only when both are held.
constexpr long kPrivEmitirLiq = 32;
constexpr long kPrivMesesCerrados = 512;
// Notices of deletions made inside a caller's transaction, held until that caller shows or
// discards them.
QStringList gAvisosPend;

// Writes the values into the condition text. It is used only by the EmplHist delete that follows
// the question in BorraLiqPorCambio.
QString Donde(long idEmpresa, long idEmpl, long anoMes) {
  return " idEmpresa=" + StrNum(idEmpresa) + " AND idEmpl=" + StrNum(idEmpl) + " AND AnoMes=" + StrNum(anoMes);
}
// Every bit of mask must be set.
bool TienePriv(long mask) { return (gPrivilegios & mask) == mask; }

// Closed = Cierre > 0 for the company (or Count of closed rows without one).
bool MesCerradoDb(long idEmpresa, long anoMes, bool estaEmpresa) {
  // For one company, its Cierre value decides. Without a company, any company with Cierre=1 in the
  // month makes it closed. A missing row or a failed open reads as open.
  RsPtr rs = estaEmpresa
                 ? OpenRsParams(gDbConn, QStringLiteral("SELECT Cierre as n FROM AnoMesEmpr WHERE AnoMes=? AND idEmpresa=?"),
                                {QVariant::fromValue<qlonglong>(anoMes), QVariant::fromValue<qlonglong>(idEmpresa)})
                 : OpenRsParams(gDbConn,
                                QStringLiteral("SELECT Count(Cierre) as n FROM AnoMesEmpr WHERE AnoMes=? AND Cierre=1"),
                                {QVariant::fromValue<qlonglong>(anoMes)});
  bool cerrado = false;
  if (rs && !rs->Eof()) cerrado = FldVal(rs, "n").toDouble() > 0;
  if (rs) CloseRs(rs);
  return cerrado;
}

// What the guard decided: the month open, closed for this user, or closed
// and released (by the user's Yes, or by privileges 32 and 512 without a
// question). avisar: a refusal made without a question is told (an action
// the user started, not a window opening the month read-only).
enum class Guardia { Abierto, Cerrado, Liberado };
Guardia GuardiaMes(long idEmpresa, long anoMes, bool estaEmpresa, bool preguntar, bool avisar = false) {
  // With separate companies and none selected, the guard never blocks.
  if (gEmprSeparadas && gIdEmpresa <= 0) return Guardia::Abierto;
  if (!MesCerradoDb(idEmpresa, anoMes, estaEmpresa)) return Guardia::Abierto;
  // Without both privileges the refusal is final: there is no question, and a message appears only
  // with avisar.
  if (!TienePriv(kPrivEmitirLiq) || !TienePriv(kPrivMesesCerrados)) {
    if (avisar)
      MsgAviso(estaEmpresa ? MsgMesCerrado(anoMes)
                           : QStringLiteral("Hay empresas que tienen el mes ") + FmtAnoMes(anoMes, 1) +
                                 QStringLiteral(" cerrado."),
               MsgStyle::Exclamation);
    return Guardia::Cerrado;
  }
  // With preguntar false, a privileged user releases the month silently.
  if (!preguntar) return Guardia::Liberado;
  const QString nombre = estaEmpresa ? QStringLiteral("Este mes ya está cerrado")
                                     : QStringLiteral("Hay empresas que tienen este mes cerrado");
  const QString msg = "ATENCIÓN" + kCrLf + kCrLf + nombre +
                      ", no se deben modificar estos datos ya que puede afectar el libro de remuneraciones." + kCrLf +
                      "Si modifica estos datos DEBE volver a emitir las liquidaciones correspondientes para que se "
                      "reflejen en los reportes." +
                      "\n\n¿Desea de todas formas poder modificar estos datos?";
  // The second button (No) is the default, so a plain Enter keeps the month closed.
  const int r = MsgAviso(msg, MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2);
  return r == MsgResult::Yes ? Guardia::Liberado : Guardia::Cerrado;
}
}  // namespace

LiqGuardadaEstado LiqGuardadaBusca(long idEmpresa, long idEmpl, long anoMes) {
  // Prepared once and reused: the re-issue of a month runs these per employee.
  const QVariantList k{QVariant::fromValue<qlonglong>(idEmpresa), QVariant::fromValue<qlonglong>(idEmpl),
                       QVariant::fromValue<qlonglong>(anoMes)};
  // True when the query returned at least one row. A failed open counts as nothing stored.
  auto hay = [](const QString& sql, const QVariantList& v) {
    RsPtr rs = OpenRsParams(gDbConn, sql, v);
    const bool h = rs && !rs->Eof();
    if (rs) CloseRs(rs);
    return h;
  };
  LiqGuardadaEstado e;
  e.hayHist = hay(QStringLiteral("SELECT AnoMes FROM EmplHist WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?"), k);
  e.hayResum = hay(QStringLiteral("SELECT AnoMes FROM Resumen WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?"), k);
  // Any reliquidation whose start-to-end range covers anoMes counts.
  e.hayReliq = hay(QStringLiteral("SELECT AnoMes FROM Reliquidacion WHERE idEmpresa=? AND idEmpl=? And (? BETWEEN "
                                  "AnoMesInicio And AnoMesTermino)"),
                   k);
  return e;
}

// With a reliquidation and avisoReEmitir, the text ends "Debe volver a calcular las
// Reliquidaciones y a emitir la Liquidación."; without one it ends "Debe volver a emitir la
// Liquidación."
QString BorraLiqMensaje(const LiqGuardadaEstado& e, const QString& nombreEmpl, long anoMes, bool avisoReEmitir) {
  QString m = "ATENCIÓN" + kCrLf + kCrLf + "Se eliminó del Libro de Remuneraciones";
  if (e.hayReliq) m += " y las Reliquidaciones";
  m += ", la información de " + nombreEmpl + " para " + FmtAnoMes(anoMes, 1) + ".";
  if (avisoReEmitir) {
    m += kCrLf + kCrLf + "Debe volver";
    if (e.hayReliq) m += " a calcular las Reliquidaciones y";
    m += " a emitir la Liquidación.";
  }
  return m;
}

bool BorraLiqEjecuta(const LiqGuardadaEstado& e, const QString& origen, long idEmpresa, long idEmpl, long anoMes,
                     const QString& nombreEmpl, bool borraHist) {
  // Inside a caller's transaction a failure is not shown here; that caller rolls back and reports
  // it.
  const bool dentro = gDbConn && gDbConn->InTrans();
  // Bound values: one prepared statement serves every employee of a run.
  const QString w = QStringLiteral(" WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?");
  const QVariantList k{QVariant::fromValue<qlonglong>(idEmpresa), QVariant::fromValue<qlonglong>(idEmpl),
                       QVariant::fromValue<qlonglong>(anoMes)};
  GrabaTx tx(gDbConn, QStringLiteral("borra_liq"));
  if (!tx.Started()) return false;
  // Each statement runs only while nothing has failed, so the first failure skips the rest and no
  // commit is tried.
  if (e.hayResum) tx.Exec(SqlDeleteText(gDbDialect, "Resumen", w), k);
  if (e.hayReliq && !tx.Failed()) {
    tx.Exec(SqlDeleteText(gDbDialect, "DetReliq", w), k);
    // The headers covering the month lose their detail rows: they count as
    // not computed, so the payment month's calculation computes them again.
    if (!tx.Failed())
      tx.Exec(QStringLiteral("UPDATE Reliquidacion SET DifIsapre=NULL, DifCCAF=NULL WHERE idEmpresa=? AND idEmpl=? "
                             "And (? BETWEEN AnoMesInicio And AnoMesTermino)"),
              k);
  }
  // EmplHist goes only on request. BorraLiqPorCambio passes false and deletes it separately, after
  // its question.
  if (borraHist && e.hayHist && !tx.Failed()) tx.Exec(SqlDeleteText(gDbDialect, "EmplHist", w), k);
  if (tx.Failed() || !tx.Commit()) {
    tx.Rollback();
    if (!dentro) tx.ShowFailureSql();
    return false;
  }
  // Logged only after a successful commit, with the flags found before the delete.
  WriteLogMes("5553: Modificación de datos - " + origen + ", AnoMes: " + StrNum(anoMes) + ", idEmpresa: " + StrNum(idEmpresa) +
              ", idEmpl:" + FmtNombrePropio(nombreEmpl) + " (" + StrNum(idEmpl) + "), inReliq:" +
              (e.hayReliq ? "True" : "False") + ", inResum:" + (e.hayResum ? "True" : "False"));
  return true;
}

bool BorraLiqPorCambio(const QString& origen, long idEmpresa, long idEmpl, long anoMes, const QString& nombreEmpl,
                       bool conAviso, bool avisoReEmitir, bool preguntaHist) {
  const LiqGuardadaEstado e = LiqGuardadaBusca(idEmpresa, idEmpl, anoMes);
  if (!e.Alguno()) return true;
  const bool dentro = gDbConn && gDbConn->InTrans();
  const bool borraAlgo = e.hayResum || e.hayReliq;
  // The guard runs only when Resumen or a reliquidation would go. It asks only when a notice is
  // wanted and no caller transaction is open; otherwise privileges 32 and 512 release the month
  // silently.
  if (borraAlgo && ChkMesCerradoEmpr(idEmpresa, anoMes, conAviso && !dentro)) {
    WriteLogMes("5553: Mes cerrado, no se modifica - " + origen + ", AnoMes: " + StrNum(anoMes) + ", idEmpresa: " +
                StrNum(idEmpresa) + ", idEmpl: " + StrNum(idEmpl));
    return false;
  }
  const bool avisar = conAviso && borraAlgo;
  const QString msg = avisar ? BorraLiqMensaje(e, nombreEmpl, anoMes, avisoReEmitir) : QString();
  if (!BorraLiqEjecuta(e, origen, idEmpresa, idEmpl, anoMes, nombreEmpl, false)) return false;
  if (!avisar) return true;
  // Inside a transaction the notice waits, because the caller may still roll back.
  if (dentro) {
    gAvisosPend << msg;
    return true;
  }
  // EmplHist is offered for keeping only for a month before the current one that has such a row.
  // Any answer but Yes deletes it in its own transaction; a failure there is shown, and the result
  // is still true.
  if (preguntaHist && e.hayHist && anoMes < EmprMesesActuales().AnoMesActual) {
    const int r = MsgAviso(msg + kCrLf + kCrLf + "¿ Desea mantener los parámetros con que se hizo el cálculo ?",
                           MsgStyle::YesNo | MsgStyle::Exclamation);
    if (r != MsgResult::Yes) {
      GrabaTx tx(gDbConn, QStringLiteral("borra_hist"));
      if (tx.Started()) {
        tx.Exec(SqlDeleteText(gDbDialect, "EmplHist", " WHERE" + Donde(idEmpresa, idEmpl, anoMes)), {});
        if (tx.Failed() || !tx.Commit()) {
          tx.Rollback();
          tx.ShowFailureSql();
        }
      }
    }
  } else {
    MsgAviso(msg, MsgStyle::Exclamation);
  }
  return true;
}

const QStringList& BorraLiqAvisosPendientes() { return gAvisosPend; }

void BorraLiqMostrarAvisos() {
  // Copied and cleared before any box shows, so the loop runs over a fixed list and notices queued
  // meanwhile wait for a later call.
  const QStringList avisos = gAvisosPend;
  gAvisosPend.clear();
  for (const QString& a : avisos) MsgAviso(a, MsgStyle::Exclamation);
}

void BorraLiqDescartarAvisos() { gAvisosPend.clear(); }

bool ChkMesCerrado(long anoMes, bool estaEmpresa) {
  // Refused only when the guard says Cerrado; a released month counts as open.
  return GuardiaMes(gIdEmpresa, anoMes, estaEmpresa, true) == Guardia::Cerrado;
}

bool ChkMesCerradoAccion(long anoMes, bool estaEmpresa) {
  return GuardiaMes(gIdEmpresa, anoMes, estaEmpresa, true, true) == Guardia::Cerrado;
}

bool ChkMesCerradoAlGrabar(long anoMes, const QString& origen) {
  const Guardia g = GuardiaMes(gIdEmpresa, anoMes, true, true);
  // A month opened again meanwhile was neither refused nor released.
  if (g != Guardia::Abierto)
    WriteLogMes(QStringLiteral("5553: Mes cerrado, ") +
                (g == Guardia::Cerrado ? QStringLiteral("no se modifica - ")
                                       : QStringLiteral("el usuario autoriza modificarlo - ")) +
                origen + QStringLiteral(", AnoMes: ") + StrNum(anoMes) + QStringLiteral(", idEmpresa: ") +
                StrNum(gIdEmpresa));
  return g == Guardia::Cerrado;
}

bool ChkMesCerradoEmpr(long idEmpresa, long anoMes, bool preguntar) {
  return GuardiaMes(idEmpresa, anoMes, true, preguntar) == Guardia::Cerrado;
}

bool MesEstaCerrado(long idEmpresa, long anoMes) {
  // Has the same exemption as GuardiaMes for separate companies with none selected; privileges
  // play no part.
  if (gEmprSeparadas && gIdEmpresa <= 0) return false;
  return MesCerradoDb(idEmpresa, anoMes, true);
}

namespace {
// The months read inside the open transaction of a connection (its stage,
// DbEtapaTrans): company-month and whether it was closed.
struct MesesLeidos {
  // The cache key is the connection plus its transaction stage. A new transaction or another
  // connection empties the map.
  const DbConnection* conn = nullptr;
  uint64_t etapa = 0;
  // Maps (company, yyyymm) to closed, as read under the lock.
  std::map<std::pair<long, long>, bool> cerrado;
};
MesesLeidos gMesesLeidos;

// Why the read of the month just failed, told before anything else runs on
// the connection (a rollback ends the transaction a lost connection took and
// clears the error).
FallaLecturaMes CausaFallaLectura() {
  if (ConexionPerdida()) return FallaLecturaMes::SinConexion;
  if (gDbErrNo == DbErr::Locked) return FallaLecturaMes::Ocupado;
  return FallaLecturaMes::Otra;
}

// Whether the company's month is closed, read inside the connection's
// transaction under a lock (FOR SHARE on PostgreSQL; SQLite holds the write
// lock from BEGIN IMMEDIATE) by abre, or taken from what an earlier check of
// the same transaction read. False when the read failed, with why in falla.
bool LeeCierreTx(const DbConnection* conn, const std::function<RsPtr(const QString&, const QVariantList&)>& abre,
                 long idEmpresa, long anoMes, bool& cerrado, FallaLecturaMes& falla) {
  falla = FallaLecturaMes::Ninguna;
  // Outside a transaction nothing is cached and no FOR SHARE is added, so each call reads afresh.
  const bool enTx = conn && conn->InTrans();
  const uint64_t etapa = enTx ? DbEtapaTrans(conn) : 0;
  if (enTx && (gMesesLeidos.conn != conn || gMesesLeidos.etapa != etapa)) {
    gMesesLeidos.conn = conn;
    gMesesLeidos.etapa = etapa;
    gMesesLeidos.cerrado.clear();
  }
  const std::pair<long, long> clave{idEmpresa, anoMes};
  // A hit returns what this transaction's first read saw, with no new statement or lock.
  if (enTx) {
    const auto it = gMesesLeidos.cerrado.find(clave);
    if (it != gMesesLeidos.cerrado.end()) {
      cerrado = it->second;
      return true;
    }
  }
  const QString sql = QStringLiteral("SELECT Cierre FROM AnoMesEmpr WHERE AnoMes=? AND idEmpresa=?") +
                      (enTx && gDbDialect == DbDialectId::PostgreSql ? QStringLiteral(" FOR SHARE") : QString());
  RsPtr rs = abre(sql, {QVariant::fromValue<qlonglong>(anoMes), QVariant::fromValue<qlonglong>(idEmpresa)});
  if (!rs) {
    falla = CausaFallaLectura();
    return false;
  }
  // A company-month without an AnoMesEmpr row reads as open.
  cerrado = !rs->Eof() && FldVal(rs, "Cierre").toDouble() > 0;
  CloseRs(rs);
  if (enTx) gMesesLeidos.cerrado[clave] = cerrado;
  return true;
}

// A closed month, and not released: privileges 32 and 512 release it when
// liberable, as the check before the run.
bool NoLiberado(bool cerrado, bool liberable) {
  return cerrado && !(liberable && TienePriv(kPrivEmitirLiq) && TienePriv(kPrivMesesCerrados));
}

// The log line of a write refused because the month's state could not be read.
void LogFallaLectura(FallaLecturaMes falla, long idEmpresa, long anoMes) {
  // Indexed by the enum's value, so the order must follow FallaLecturaMes: Ninguna, SinConexion,
  // Ocupado, Otra.
  static const char* const causas[] = {"", "sin conexión", "en uso en otra estación de trabajo", "error de lectura"};
  WriteLogMes(QStringLiteral("5553: No se pudo leer el estado del mes (") +
              QString::fromUtf8(causas[static_cast<int>(falla)]) + QStringLiteral("), no se modifica - AnoMes: ") +
              StrNum(anoMes) + QStringLiteral(", idEmpresa: ") + StrNum(idEmpresa));
}
}  // namespace

bool MesCerradoEnTx(GrabaTx& tx, long idEmpresa, long anoMes, bool liberable, FallaLecturaMes* falla) {
  FallaLecturaMes ignorada;
  if (!falla) falla = &ignorada;
  *falla = FallaLecturaMes::Ninguna;
  // With separate companies and no company selected, the write is never refused, as in GuardiaMes.
  if (gEmprSeparadas && gIdEmpresa <= 0) return false;
  bool cerrado = false;
  // The groups of a save run on the program's connection.
  if (!LeeCierreTx(
          gDbConn.get(), [&tx](const QString& sql, const QVariantList& v) { return tx.Open(sql, v); }, idEmpresa,
          anoMes, cerrado, *falla)) {
    LogFallaLectura(*falla, idEmpresa, anoMes);
    // A failed read refuses the write, and the log line carries its cause.
    return true;
  }
  return NoLiberado(cerrado, liberable);
}

bool MesCerradoEnGrabacion(long idEmpresa, long anoMes, bool liberable, bool* cerrado) {
  if (cerrado) *cerrado = false;
  if (gEmprSeparadas && gIdEmpresa <= 0) return false;
  bool enCierre = true;
  FallaLecturaMes falla = FallaLecturaMes::Ninguna;
  const bool leido = LeeCierreTx(
      gDbConn.get(), [](const QString& sql, const QVariantList& v) { return OpenRsParams(gDbConn, sql, v, false); },
      idEmpresa, anoMes, enCierre, falla);
  // Read and not refused (open, or closed but released): the write goes ahead, and gDbErrNo is
  // untouched.
  if (leido && !NoLiberado(enCierre, liberable)) return false;
  // cerrado ends true only for a month read as closed and refused; a failed read leaves it false.
  if (cerrado) *cerrado = leido;
  // Both kinds of refusal report through gDbErrNo = Command and gDbErrDesc.
  gDbErrNo = DbErr::Command;
  if (!leido) {
    // The database's own words were logged with the statement.
    gDbErrDesc = MsgFallaLecturaMes(falla, anoMes);
    LogFallaLectura(falla, idEmpresa, anoMes);
    return true;
  }
  gDbErrDesc = MsgMesCerrado(anoMes);
  if (!cerrado)
    WriteLogMes(QStringLiteral("5553: Mes cerrado, no se modifica - AnoMes: ") + StrNum(anoMes) +
                QStringLiteral(", idEmpresa: ") + StrNum(idEmpresa));
  return true;
}

QString MsgFallaLecturaMes(FallaLecturaMes falla, long anoMes) {
  switch (falla) {
    case FallaLecturaMes::SinConexion:
      return QStringLiteral("Se perdió la conexión con la base de datos.");
    case FallaLecturaMes::Ocupado:
      return QStringLiteral("El mes ") + FmtAnoMes(anoMes, 1) +
             QStringLiteral(" está en uso en otra estación de trabajo (se agotó el tiempo de espera). Intente de "
                            "nuevo en unos momentos.");
    case FallaLecturaMes::Otra:
      return QStringLiteral("No se pudo leer el estado del mes ") + FmtAnoMes(anoMes, 1) + QStringLiteral(".");
    case FallaLecturaMes::Ninguna: break;
  }
  return QString();
}

QString MsgMesCerrado(long anoMes) {
  return QStringLiteral("El mes ") + FmtAnoMes(anoMes, 1) + QStringLiteral(" está cerrado.");
}

void AvisoReGenerarLiq(long fecha, const QString& detalle, bool& seBorra) {
  const QString m = FmtMesAnoFecha(fecha, 1);
  QString t = "Este cambio afecta a todas las liquidaciones emitidas para " + m + " y debe volver a generarlas." +
              kCrLf + "Debe usar el botón Generar o Re-Generar para re-generar las liquidaciones.";
  // The deletion paragraph is added only with seBorra and a selected company. seBorra is read
  // here, never changed.
  if (seBorra && gIdEmpresa > 0)
    t += kCrLf + kCrLf + "Al momento de presionar Aceptar en la ventana, se eliminarán el Libro de Remuneraciones los "
                         "registros de " +
         m + detalle + ".";
  if (gEmprSeparadas) t += kCrLf + kCrLf + "Usted debe ejecutar la re-liquidación en todas las empresas por separado.";
  MsgAviso(t, MsgStyle::Exclamation);
}

int32_t AnoMesPrevio(int16_t ano, int16_t mes) {
  int y = 0, m = 0, d = 0;
  // Month arithmetic is left to DiaSerial. For example, (2021, 1) gives 202012 and (2021, 5) gives
  // 202104.
  SerialYmd(DiaSerial(ano, mes - 1, 1), &y, &m, &d);
  return y * 100 + m;
}
