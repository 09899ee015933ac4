/*
 * Groups payroll writes into a transaction, or into a named savepoint when the connection already
 * holds one, and keeps the first failing statement for a later message. The constructor starts the
 * group. Commit or Rollback ends it once, marked by done_, and the destructor rolls back any group
 * still open. Exec and Open run parameterized statements and record their failures.
 */
#include "PayrollTx.h"

#include "Msg.h"

PayrollTx::PayrollTx(const DbConn& conn, const QString& name) : conn_(conn), name_(name) {
  if (!conn_) return;
  if (conn_->InTrans()) {
    savepoint_ = true;
    started_ = ExecSql(conn_, QStringLiteral("SAVEPOINT ") + name_, true) >= 0;
  } else {
    started_ = conn_->BeginTrans();
  }
  // A group that never started counts as finished, so Commit returns false and the destructor does
  // nothing.
  done_ = !started_;
}

PayrollTx::~PayrollTx() {
  if (!done_) Rollback();
}

bool PayrollTx::Commit() {
  if (done_) return false;
  done_ = true;
  if (savepoint_) {
    const QString sql = QStringLiteral("RELEASE SAVEPOINT ") + name_;
    if (ExecSql(conn_, sql, false) >= 0) return true;
    NoteFailure(sql);
    // A savepoint that cannot be released is rolled back to, so its writes are dropped from the
    // outer transaction.
    ExecSql(conn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, false);
    return false;
  }
  if (conn_->CommitTrans()) return true;
  // The earliest noted failure is kept; COMMIT is recorded only when nothing failed before it.
  if (failSql_.isEmpty()) {
    failSql_ = QStringLiteral("COMMIT");
    failDesc_ = conn_->Errors().empty() ? gDbErrDesc : conn_->Errors().front().Description;
  }
  conn_->RollbackTrans();
  return false;
}

void PayrollTx::Rollback() {
  if (done_) return;
  done_ = true;
  if (savepoint_) {
    ExecSql(conn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, false);
    // Releasing after the rollback frees the savepoint name while the outer transaction goes on.
    ExecSql(conn_, QStringLiteral("RELEASE SAVEPOINT ") + name_, false);
  } else {
    conn_->RollbackTrans();
  }
}

void PayrollTx::NoteFailure(const QString& sql) {
  if (!failSql_.isEmpty()) return;
  failSql_ = sql;
  failDesc_ = gDbErrDesc;
}

long PayrollTx::Exec(const QString& sql, const QVariantList& values) {
  const long n = ExecSqlParams(conn_, sql, values, false);
  if (n < 0) NoteFailure(sql);
  return n;
}

RsPtr PayrollTx::Open(const QString& sql, const QVariantList& values) {
  RsPtr rs = OpenRsParams(conn_, sql, values, false);
  if (!rs) NoteFailure(sql);
  return rs;
}

void PayrollTx::ShowFailure() const {
  if (failSql_.isEmpty()) return;
  MsgAviso(QStringLiteral("\r\n") + failDesc_ + QLatin1Char('\n') + QLatin1Char('[') + failSql_ + QLatin1Char(']'), MsgStyle::Exclamation);
}
