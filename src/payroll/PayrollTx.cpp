#include "PayrollTx.h"

PayrollTx::PayrollTx(const DbConn& conn, const QString& name) : conn_(conn), name_(name) {
  if (!conn_) return;
  if (conn_->InTrans()) {
    savepoint_ = true;
    started_ = ExecSql(conn_, QStringLiteral("SAVEPOINT ") + name_, true) >= 0;
  } else {
    started_ = conn_->BeginTrans();
  }
  done_ = !started_;
}

PayrollTx::~PayrollTx() {
  if (!done_) Rollback();
}

bool PayrollTx::Commit() {
  if (done_) return false;
  done_ = true;
  if (savepoint_) {
    if (ExecSql(conn_, QStringLiteral("RELEASE SAVEPOINT ") + name_, true) >= 0) return true;
    ExecSql(conn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, false);
    return false;
  }
  if (conn_->CommitTrans()) return true;
  conn_->RollbackTrans();
  return false;
}

void PayrollTx::Rollback() {
  if (done_) return;
  done_ = true;
  if (savepoint_) {
    ExecSql(conn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, false);
    ExecSql(conn_, QStringLiteral("RELEASE SAVEPOINT ") + name_, false);
  } else {
    conn_->RollbackTrans();
  }
}
