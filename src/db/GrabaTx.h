#pragma once
// A group of writes stored all or nothing. Two ways to open one:
//   - GrabaTx(): the save of a window ("Aceptar", "Guardar"): a transaction of
//     its own on gDbConn, refused when another one is open;
//   - GrabaTx(conn, name): a group of the payroll engine: a transaction of its
//     own, or the savepoint `name` when the caller already holds a transaction
//     (the connection's transactions do not nest).
// The first failing statement is kept (and logged by the database layer);
// later statements of the group are not sent. No message is shown while the
// group holds its locks: the caller rolls back and then shows the failure.
#include <QString>
#include <QVariantList>

#include "Db.h"

class GrabaTxTodoONada;

// What a save says when a row it loaded was changed or stored meanwhile by
// another workstation: nothing of the save is kept, and the user searches
// again to see the other's values before changing them.
inline QString MsgFilaModificada() {
  return QStringLiteral("Otro usuario modificó un registro que se estaba editando. Busque de nuevo.");
}

class GrabaTx {
 public:
  GrabaTx();
  GrabaTx(const DbConn& conn, const QString& name);
  ~GrabaTx();  // rolls back when neither Commit nor Rollback ran
  GrabaTx(const GrabaTx&) = delete;
  GrabaTx& operator=(const GrabaTx&) = delete;

  bool Started() const { return started_; }
  // A statement with ? placeholders (texts bound as SqlEncStr would store
  // them, a null QVariant as NULL). After a failure later calls do nothing.
  long Exec(const QString& sql, const QVariantList& values = {});
  RsPtr Open(const QString& sql, const QVariantList& values = {});
  // An INSERT ... VALUES whose new identity is returned (0 on failure).
  long InsertId(const QString& sql, const QString& idCol);
  bool Failed() const { return failed_; }
  // A failure found by the caller (a row that is not there): the group is
  // rolled back and desc shown.
  void MarcaFalla(const QString& desc);
  // Commits (or releases the savepoint) when nothing failed; otherwise, or
  // when the commit fails, rolls back. True when the group was stored.
  bool Commit();
  // Rolls the group back (to its savepoint when it has one).
  void Rollback();
  // The one message of a failed window save: what failed, and that nothing
  // was stored. Neither message is shown when the failure was the loss of the
  // connection: the user was told of it when it happened.
  void ShowFailure() const;
  // The message of a failed engine group: the database's words and the
  // statement that failed (nothing when nothing failed).
  void ShowFailureSql() const;
  // The end of a window's save, which set the wait cursor: Commit, then the
  // cursor back and, on failure, ShowFailure. True when the group was stored.
  bool CommitVentana();
  QString FailText() const { return failDesc_; }
  // True when what failed was a statement (the database's refusal), not a
  // failure the caller or a store marked (MarcaFalla).
  bool FallaSentencia() const { return !failSql_.isEmpty(); }
  // True when what failed (a statement, the savepoint's release, the commit)
  // met a full disk: FailText() then says so in the user's words. Inside an
  // all-or-nothing transaction (GrabaTxTodoONada) the group shows no message
  // of its own for it: the run that owns the transaction stops there and
  // says it once.
  bool DiscoLleno() const { return lleno_; }

 private:
  void Fail(const QString& sql);
  // After a failure: whether it was a full disk (the connection counted one
  // since the group began).
  bool MiraDiscoLleno();
  DbConn conn_;
  QString name_;
  bool savepoint_ = false;
  GrabaTxTodoONada* todoONada_ = nullptr;  // a group without savepoint inside it
  bool envio_ = false;                     // a statement was sent
  bool started_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool lost_ = false;  // the failure was the lost connection
  bool lleno_ = false;  // the failure was a full disk
  long llenoAntes_ = 0;  // the connection's full-disk failures when the group began
  QString failSql_;
  QString failDesc_;
};

// While one lives, the groups opened inside the caller's transaction take no
// savepoint of their own: for a transaction its owner rolls back whole on any
// failure (an employee's payslip run), where a savepoint per group would only
// cost round trips to the server. A group that fails, or is rolled back after
// sending a statement, is counted here: the owner must then roll back
// (Fallo()), since the group's own writes can no longer be undone apart.
class GrabaTxTodoONada {
 public:
  GrabaTxTodoONada();
  ~GrabaTxTodoONada();
  GrabaTxTodoONada(const GrabaTxTodoONada&) = delete;
  GrabaTxTodoONada& operator=(const GrabaTxTodoONada&) = delete;
  bool Fallo() const { return fallo_; }

 private:
  friend class GrabaTx;
  GrabaTxTodoONada* previo_;
  bool fallo_ = false;
};

// The refusal of a save by a user who lacks the privilege the window needs.
extern const char* const kMsgSinPrivGrabar;
