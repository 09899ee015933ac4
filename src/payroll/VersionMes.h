#pragma once
// The rows of a month table (or of the salary rows) a window loaded, as the
// load read them. A save rewrites or deletes such a row only while it still
// holds what was read: its UPDATE or DELETE also compares the versioned
// columns with the values read (SqlIgualLeido, NULL-safe, bound as the
// engine gave them), so that it finds no row once another workstation
// changed the row since the load, at the same instant included (the
// statement waits for the other's commit and then compares). The month-grid
// frame keeps one for its rows (MesGridTabla::Versiona); a window outside
// the frame (the salary sheet) keeps its own; both write through the
// table's store, which builds the statement, and pass it here.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>

#include "Db.h"

struct TablaMes;

class VersionMes {
 public:
  // The written table, its identity and the compared columns, named as the
  // load's query reads them. Forgets what was read.
  void Define(const QString& tabla, const QString& campoId, const QStringList& campos);
  // The compared columns of a store: its own less those the payroll run
  // computes from the row (CampoMes::calculado), which a run on another
  // workstation may rewrite without making the row stale.
  static QStringList CamposDe(const TablaMes& t);

  bool Activa() const { return !campos_.isEmpty(); }
  const QString& Tabla() const { return tabla_; }
  const QString& CampoId() const { return campoId_; }
  const QStringList& Campos() const { return campos_; }

  // Keeps the versioned columns of record rs as the stored row id.
  void Lee(long id, const RsPtr& rs);
  bool Leida(long id) const { return leidos_.count(id) > 0; }
  // Reads the stored row id as it is now (a row this save inserted), kept
  // once Confirma(true).
  void Relee(long id);
  void Olvida() { leidos_.clear(); }

  // Runs sql, the UPDATE or DELETE of the stored row id ending with its
  // WHERE, with the comparison added (none for a row never read), through
  // ejecuta (the rows it touched, < 0 on failure) and reads through abre. ""
  // when it passed; otherwise why: the engine's cause, MsgFilaModificada()
  // when the row is there with other values, or "Otro usuario eliminó un
  // registro…" when it is gone (a deletion of a row already gone passes). An
  // updated row's new values are kept for the next save once Confirma(true).
  using Exec = std::function<long(const QString& sql, const QVariantList& vals)>;
  using Abre = std::function<RsPtr(const QString& sql, const QVariantList& vals)>;
  QString Ejecuta(long id, const QString& sql, const QVariantList& vals, const Exec& ejecuta, const Abre& abre);
  // The same on the open connection (inside the caller's transaction).
  QString Ejecuta(long id, const QString& sql, const QVariantList& vals);
  // At the end of a save: committed (what it wrote is what the next save
  // compares with) or rolled back (the load's values stay).
  void Confirma(bool ok);

 private:
  QString tabla_, campoId_;
  QStringList campos_;
  void Relee(long id, const Abre& abre);
  std::map<long, QVariantList> leidos_, releidos_;
};
