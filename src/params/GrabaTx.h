#pragma once
// The save of a maintenance window: every statement of one "Aceptar" or
// "Guardar" in one transaction. The first failing statement is kept (and
// logged by the database layer); the window rolls the group back and shows
// one message once the locks are gone, keeping what the user typed.
#include <QString>
#include <QVariantList>
#include <functional>

#include "Db.h"

class GrabaTx {
 public:
  GrabaTx();
  ~GrabaTx();  // rolls back when Commit did not run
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
  // Commits when nothing failed; otherwise (or when the commit fails) rolls
  // back. True when the group was stored.
  bool Commit();
  // The one message of a failed save: what failed, and that nothing was stored.
  void ShowFailure() const;
  // The end of a window's save, which set the wait cursor: Commit, then the
  // cursor back and, on failure, ShowFailure. True when the group was stored.
  bool CommitVentana();
  QString FailText() const { return failDesc_; }

 private:
  void Fail(const QString& sql);
  bool started_ = false;
  bool done_ = false;
  bool failed_ = false;
  QString failDesc_;
};

class FEd3Grid;

// One statement of a grid row's save: SQL with ? placeholders and its values.
// An empty sql writes nothing for the row.
struct SqlFila {
  QString sql;
  QVariantList values;
};

// The save of a maintenance grid's marked rows: under the wait cursor and in
// one transaction, each row whose flag column holds "I", "U" or "D" gets the
// statement sentencia(row, flag) gives, in row order (the "D" rows first when
// borradosPrimero), until one fails; the end as CommitVentana. True when all
// was stored.
bool GrabaFilasMarcadas(FEd3Grid* grid, int colFlag, bool borradosPrimero,
                        const std::function<SqlFila(int row, const QString& flag)>& sentencia);

// The refusal of a save by a user who lacks the privilege the window needs.
extern const char* const kMsgSinPrivGrabar;
