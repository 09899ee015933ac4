#pragma once
// A group of payroll writes that is stored all or nothing: a transaction of
// its own, or a savepoint when the caller already holds a transaction (the
// connection's transactions do not nest).
#include <QString>

#include "Db.h"

class PayrollTx {
 public:
  PayrollTx(const DbConn& conn, const QString& name);
  ~PayrollTx();  // rolls back when neither Commit nor Rollback ran
  PayrollTx(const PayrollTx&) = delete;
  PayrollTx& operator=(const PayrollTx&) = delete;
  bool Started() const { return started_; }
  bool Commit();
  void Rollback();

 private:
  DbConn conn_;
  QString name_;
  bool savepoint_ = false;
  bool started_ = false;
  bool done_ = false;
};
