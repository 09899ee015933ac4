#pragma once
// The copy of one company of the Access edition into the program's database:
// the shared code tables and the company's own tables, in an order that puts
// every referenced table before the tables that point into it. Each copied
// row gets a fresh id; the source's ids are kept in a map (table, source id)
// -> new id, and every reference of a later row is rewritten through that
// map before the row is written, so each row is mapped exactly once. Shared
// code rows that the database already holds (same natural key: the Previred
// code, the bank's code, the month, ...) are not added again: their source
// ids map to the rows found.
//
// The caller holds one transaction around the whole plan: the routines here
// stop at the first failure and leave the rollback to it. Source values go
// in as bound values, so texts (apostrophes included) and fractions arrive
// as they were.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "Dao.h"

class GrabaTx;

struct CopiaEstado {
  DaoDatabase origen;     // the source database the next copies read
  long idEmprOrigen = 0;  // the company's id in the edition
  long idEmprNuevo = 0;   // its id here, 0 until its row is written
  GrabaTx* tx = nullptr;  // the caller's transaction on gDbConn
  std::function<void(const QString&)> progreso;  // one line per table: "table: n"
  QHash<QString, QHash<qint64, qint64>> mapa;    // lower-case table -> source id -> new id
  QString falla;                                 // what failed, named
};

// How one table is copied.
struct CopiaTabla {
  QString tabla;
  QString idCol;           // "" for a table without identity
  bool soloEmpresa;        // the company's rows (idEmpresa = source id), else all
  QStringList refs;        // "column=table": references rewritten through the map
  QStringList clave;       // shared rows: the natural key's columns ("" : always added)
};

// Copies the source rows of one table (sqlOrigen, or the whole table / the
// company's rows); nuevoId gets the new id of the last row written. False
// (with st.falla) when a statement failed; a table the source lacks gives
// true with faltante set and nothing copied.
bool CopyTablaMdb(CopiaEstado& st, const CopiaTabla& t, long& nuevoId, bool& faltante, const QString& sqlOrigen = QString());
// The new id of a source id of a table; the value itself when the map has no
// entry (0, negative and NULL references are never rewritten).
QVariant RemapCodigos(const CopiaEstado& st, const QString& tabla, const QVariant& idOrigen);

// The plan's steps after the company row, on the edition's main database
// (shared tables) and on the company's database.
const std::vector<CopiaTabla>& CopiaPlanPrincipal();
const std::vector<CopiaTabla>& CopiaPlanEmpresa();
