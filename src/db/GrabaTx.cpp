/*
 * GrabaTx gathers writes on one connection into its own transaction, a savepoint inside the
 * caller's transaction, or a share of an enclosing all-or-nothing transaction. Statements go
 * through Exec, Open and InsertId; Fail keeps only the first failure, and every later call returns
 * at once. Commit or Rollback ends the group, and the destructor rolls back when neither ran.
 * GrabaTxTodoONada objects form a stack through gTodoONada and previo_, so they must end in the
 * reverse order they began.
 */
#include "GrabaTx.h"

#include <QGuiApplication>
#include <cerrno>

#include "ArchivoNuevo.h"
#include "DbEtapa.h"
#include "Log.h"
#include "Msg.h"

const char* const kMsgSinPrivGrabar = "Este usuario no tiene privilegio para modificar estos datos.";

namespace {
GrabaTxTodoONada* gTodoONada = nullptr;  // the innermost one alive
}  // namespace

// Pushes this object onto the stack; the destructor pops it back to the one before.
GrabaTxTodoONada::GrabaTxTodoONada() : previo_(gTodoONada) {
  gTodoONada = this;
}

GrabaTxTodoONada::~GrabaTxTodoONada() {
  gTodoONada = previo_;
}

GrabaTx::GrabaTx() : conn_(gDbConn) {
  if (conn_) llenoAntes_ = conn_->FallasDiscoLleno();
  // This constructor never nests: an open transaction on gDbConn means the group does not start.
  started_ = conn_ && !conn_->InTrans() && conn_->BeginTrans();
  if (!started_) {
    failed_ = true;
    done_ = true;
    // The reason chosen is another open transaction, else the engine's first error, else a generic
    // text.
    failDesc_ = conn_ && conn_->InTrans() ? QStringLiteral("Hay otra grabación en curso.")
                                          : (conn_ && !conn_->Errors().empty() ? conn_->Errors().front().Description
                                                                               : QStringLiteral("No se pudo iniciar la transacción."));
  }
}

GrabaTx::GrabaTx(const DbConn& conn, const QString& name) : conn_(conn), name_(name) {
  if (conn_) {
    llenoAntes_ = conn_->FallasDiscoLleno();
    // With a GrabaTxTodoONada alive, no savepoint is taken; the group only reports its failure to
    // the owner.
    if (conn_->InTrans() && gTodoONada) {
      todoONada_ = gTodoONada;
      started_ = true;
    } else if (conn_->InTrans()) {
      savepoint_ = true;
      started_ = ExecSql(conn_, QStringLiteral("SAVEPOINT ") + name_, true) >= 0;
    } else {
      started_ = conn_->BeginTrans();
    }
  }
  // A group that did not start counts as ended, so Commit returns false and the destructor does
  // nothing.
  done_ = !started_;
}

GrabaTx::~GrabaTx() {
  if (!done_) Rollback();
}

bool GrabaTx::MiraDiscoLleno() {
  // Only full-disk failures counted since the group began matter: llenoAntes_ 2 and a count of 3
  // now gives true.
  lleno_ = conn_ && conn_->FallasDiscoLleno() > llenoAntes_;
  return lleno_;
}

void GrabaTx::Fail(const QString& sql) {
  if (failed_) return;
  failed_ = true;
  if (todoONada_) todoONada_->fallo_ = true;
  failSql_ = sql;
  // lost_ later silences both ShowFailure and ShowFailureSql.
  lost_ = conn_ && (conn_->Lost() || conn_->BrokenTrans());
  // A full disk in the words every file the program writes uses, not in the
  // engine's report around them.
  if (MiraDiscoLleno()) {
    failDesc_ = CausaErrorArchivo(ENOSPC);
    if (name_.isEmpty()) WriteLogMes(QStringLiteral("GrabaTx: falla, se deshace la grabación: ") + sql);
    return;
  }
  if (!name_.isEmpty()) {
    failDesc_ = gDbErrDesc;  // an engine group shows the database's own words
    return;
  }
  failDesc_ = gDbErrDesc.trimmed();
  if (failDesc_.isEmpty()) failDesc_ = QStringLiteral("Error de base de datos.");
  WriteLogMes(QStringLiteral("GrabaTx: falla, se deshace la grabación: ") + sql);
}

void GrabaTx::MarcaFalla(const QString& desc) {
  if (failed_) return;
  failed_ = true;
  if (todoONada_) todoONada_->fallo_ = true;
  failDesc_ = desc;
  WriteLogMes(QStringLiteral("GrabaTx: ") + desc);
}

long GrabaTx::Exec(const QString& sql, const QVariantList& values) {
  if (failed_ || !conn_) return -1;
  // Marks that the owner's transaction now holds writes of this group.
  envio_ = true;
  const long n = ExecSqlParams(conn_, sql, values, false);
  if (n < 0) Fail(sql);
  return n;
}

RsPtr GrabaTx::Open(const QString& sql, const QVariantList& values) {
  if (failed_ || !conn_) return nullptr;
  envio_ = true;
  RsPtr rs = OpenRsParams(conn_, sql, values, false);
  if (!rs) Fail(sql);
  return rs;
}

long GrabaTx::InsertId(const QString& sql, const QString& idCol) {
  if (failed_ || !conn_) return 0;
  envio_ = true;
  const long id = InsertOutputId(conn_, sql, idCol, false);
  // An id of 0 or below counts as a failure.
  if (id <= 0) Fail(sql);
  return id;
}

bool GrabaTx::Commit() {
  if (done_) return false;
  if (failed_) {
    Rollback();
    return false;
  }
  done_ = true;
  if (todoONada_) return true;  // the owner's commit stores it
  if (savepoint_) {
    const QString sql = QStringLiteral("RELEASE SAVEPOINT ") + name_;
    if (ExecSql(conn_, sql, false) >= 0) return true;
    // The failure is recorded before the rollback to the savepoint, so failDesc_ holds the
    // release's error.
    Fail(sql);
    ExecSql(conn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, false);
    DbNuevaEtapaTrans(conn_.get());
    return false;
  }
  if (conn_->CommitTrans()) return true;
  failed_ = true;
  failSql_ = QStringLiteral("COMMIT");
  // The connection's first error is preferred, and a full disk overrides both.
  failDesc_ = conn_->Errors().empty() ? gDbErrDesc : conn_->Errors().front().Description;
  if (MiraDiscoLleno()) failDesc_ = CausaErrorArchivo(ENOSPC);
  if (conn_->InTrans()) conn_->RollbackTrans();
  return false;
}

void GrabaTx::Rollback() {
  if (done_) return;
  done_ = true;
  if (todoONada_) {
    // Undone only with the owner's whole transaction.
    if (envio_) todoONada_->fallo_ = true;
    return;
  }
  if (savepoint_) {
    ExecSql(conn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, false);
    // Rolling back to a savepoint keeps the savepoint, so it is released afterwards.
    ExecSql(conn_, QStringLiteral("RELEASE SAVEPOINT ") + name_, false);
    DbNuevaEtapaTrans(conn_.get());
  } else if (conn_ && conn_->InTrans()) {
    conn_->RollbackTrans();
  }
}

void GrabaTx::ShowFailure() const {
  if (lost_) return;
  MsgAviso(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.") + QStringLiteral("\r\n") +
               failDesc_,
           48);
}

void GrabaTx::ShowFailureSql() const {
  if (failSql_.isEmpty() || lost_) return;
  // The run that owns the transaction says a full disk once, for all.
  if (lleno_ && todoONada_) return;
  MsgAviso(QStringLiteral("\r\n") + failDesc_ + QLatin1Char('\n') + QLatin1Char('[') + failSql_ + QLatin1Char(']'), 48);
}

bool GrabaTx::CommitVentana() {
  const bool ok = Commit();
  // The commit runs first, so the message only appears once the locks are gone and the wait cursor
  // is back.
  QGuiApplication::restoreOverrideCursor();
  if (!ok) ShowFailure();
  return ok;
}
