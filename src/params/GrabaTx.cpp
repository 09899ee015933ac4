/*
 * Wraps one transaction on gDbConn. The constructor begins it, and Exec, Open and InsertId run
 * statements until the first failure. Commit ends it, or the destructor rolls it back.
 * GrabaFilasMarcadas drives a grid's flagged rows through one such transaction.
 */
#include "GrabaTx.h"

#include <QApplication>

#include "FEd3Grid.h"
#include "Log.h"
#include "Msg.h"

const char* const kMsgSinPrivGrabar = "Este usuario no tiene privilegio para modificar estos datos.";

// A transaction already open is not joined. The object is marked failed and done, so Commit
// returns false and the destructor leaves that other transaction alone.
GrabaTx::GrabaTx() {
  started_ = gDbConn && !gDbConn->InTrans() && gDbConn->BeginTrans();
  if (!started_) {
    failed_ = true;
    done_ = true;
    failDesc_ = gDbConn && gDbConn->InTrans() ? QStringLiteral("Hay otra grabación en curso.")
                                              : (gDbConn && !gDbConn->Errors().empty()
                                                     ? gDbConn->Errors().front().Description
                                                     : QStringLiteral("No se pudo iniciar la transacción."));
  }
}

GrabaTx::~GrabaTx() {
  if (!done_ && gDbConn && gDbConn->InTrans()) gDbConn->RollbackTrans();
}

// Only the first failure's description is kept; later ones return at once.
void GrabaTx::Fail(const QString& sql) {
  if (failed_) return;
  failed_ = true;
  failDesc_ = gDbErrDesc.trimmed();
  if (failDesc_.isEmpty()) failDesc_ = QStringLiteral("Error de base de datos.");
  WriteLogMes(QStringLiteral("GrabaTx: falla, se deshace la grabación: ") + sql);
}

void GrabaTx::MarcaFalla(const QString& desc) {
  if (failed_) return;
  failed_ = true;
  failDesc_ = desc;
  WriteLogMes(QStringLiteral("GrabaTx: ") + desc);
}

long GrabaTx::Exec(const QString& sql, const QVariantList& values) {
  if (failed_) return -1;
  const long n = ExecSqlParams(gDbConn, sql, values, false);
  if (n < 0) Fail(sql);
  return n;
}

RsPtr GrabaTx::Open(const QString& sql, const QVariantList& values) {
  if (failed_) return nullptr;
  RsPtr rs = OpenRsParams(gDbConn, sql, values, false);
  if (!rs) Fail(sql);
  return rs;
}

long GrabaTx::InsertId(const QString& sql, const QString& idCol) {
  if (failed_) return 0;
  const long id = InsertOutputId(gDbConn, sql, idCol, false);
  if (id <= 0) Fail(sql);
  return id;
}

// A second call returns false. When the commit itself fails, its error is recorded and the
// transaction is rolled back if it is still open.
bool GrabaTx::Commit() {
  if (done_) return false;
  done_ = true;
  if (!failed_ && gDbConn->CommitTrans()) return true;
  if (!failed_) {
    failed_ = true;
    failDesc_ = gDbConn->Errors().empty() ? gDbErrDesc : gDbConn->Errors().front().Description;
  }
  if (gDbConn->InTrans()) gDbConn->RollbackTrans();
  return false;
}

void GrabaTx::ShowFailure() const {
  MsgAviso(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.") + QStringLiteral("\r\n") +
               failDesc_,
           MsgStyle::Exclamation);
}

bool GrabaTx::CommitVentana() {
  const bool ok = Commit();
  QApplication::restoreOverrideCursor();
  if (!ok) ShowFailure();
  return ok;
}

bool GrabaFilasMarcadas(FEd3Grid* grid, int colFlag, bool borradosPrimero,
                        const std::function<SqlFila(int row, const QString& flag)>& sentencia) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  // With borradosPrimero, pass 0 writes only the "D" rows and pass 1 the "I" and "U" rows. Without
  // it, only pass 1 runs and takes all three flags in row order.
  for (int pass = borradosPrimero ? 0 : 1; pass < 2; ++pass) {
    for (int r = 1; r < grid->Rows() && !tx.Failed(); ++r) {
      const QString flag = grid->TextMatrix(r, colFlag);
      if (flag != QLatin1String("I") && flag != QLatin1String("U") && flag != QLatin1String("D")) continue;
      if (borradosPrimero && (pass == 0) != (flag == QLatin1String("D"))) continue;
      const SqlFila s = sentencia(r, flag);
      if (!s.sql.isEmpty()) tx.Exec(s.sql, s.values);
    }
  }
  return tx.CommitVentana();
}
