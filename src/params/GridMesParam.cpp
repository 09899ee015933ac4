/*
 * Helpers for a grid that edits one month's rows of a table, described by a GridMesDef with year
 * and month combos and a search button. Changing year or month disables the grid until it is
 * loaded again. A change, a deletion or a copy fixes the month, so the combos cannot move away
 * from unsaved flags. GridMesGraba writes the rows inside the caller's GrabaTx and returns the
 * item keys touched.
 */
#include "GridMesParam.h"

#include <QSignalBlocker>
#include <QWidget>
#include <cmath>

#include "Controls.h"
#include "DialogService.h"
#include "FEd3Grid.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"

namespace {
long Clave(const QString& t) { return std::lround(TxtToDbl(t.trimmed())); }
QVariant V(long n) { return QVariant(static_cast<qlonglong>(n)); }
}  // namespace

void GridMesConecta(const GridMesDef& d, QWidget* ventana) {
  // d is captured by value, so the handler keeps its own copy of the definition.
  d.grid->gridKeys.onKeyDown = [d, ventana](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(d.grid, ventana->windowTitle() + QStringLiteral("\r\n") + d.mes->Text() + QLatin1Char(' ') +
                                  d.ano->Text(),
                      false, false);
  };
  QObject::connect(d.ano, &ComboBox::Click, ventana, [d] { GridMesActivo(d, false); });
  QObject::connect(d.mes, &ComboBox::Click, ventana, [d] { GridMesActivo(d, false); });
}

// The grid and the search button are never enabled together.
void GridMesActivo(const GridMesDef& d, bool on) {
  d.grid->setEnabled(on);
  d.buscar->setEnabled(!on);
}

// Signals are blocked so that selecting the month does not fire Click, which would disable the
// grid again. Example: 202403 selects 2024 and 3.
void GridMesFija(const GridMesDef& d, long anoMes) {
  {
    QSignalBlocker b1(d.ano), b2(d.mes);
    LstSelItemData(d.ano, anoMes / 100);
    LstSelItemData(d.mes, anoMes % 100);
  }
  d.ano->setEnabled(false);
  d.mes->setEnabled(false);
  GridMesActivo(d, true);
}

// With copia, rows get the "I" flag and no id, so the copied month is inserted rather than
// updated. The key column is written after llena runs.
void GridMesCarga(const GridMesDef& d, const QString& sql, long anoMes, bool copia,
                  const std::function<void(int row, const RsPtr& rs)>& llena) {
  FEd3Grid* g = d.grid;
  g->SetRows(1);
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(anoMes)});
  if (rs) {
    while (!rs->Eof()) {
      const int r = g->Rows();
      g->SetRows(r + 1);
      if (copia)
        g->SetTextMatrix(r, d.colFlag, QStringLiteral("I"));
      else
        g->SetTextMatrix(r, d.colId, QString::number(FldVal(rs, d.campoId).toLongLong()));
      llena(r, rs);
      g->SetTextMatrix(r, d.colKey, QString::number(FldVal(rs, d.campoKey).toLongLong()));
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  GridFillRows(g, 3);
}

// Rows are filled in order: a name needs the previous row's next column filled, and every other
// column needs its left neighbour filled. The name column edits through a list and the others as
// text. Editing the last row adds a blank row below it.
int GridMesTipoEdicion(const GridMesDef& d, int row, int col, bool mesCerrado, const QString& msgCerrado) {
  FEd3Grid* g = d.grid;
  if (row < 1 || col < d.colNombre || col > d.colUltima) return FEd3Grid::EditNone;
  if (col == d.colNombre && row > 1 && g->TextMatrix(row - 1, d.colNombre + 1).isEmpty()) return FEd3Grid::EditNone;
  if (mesCerrado) {
    MsgAviso(msgCerrado, MsgStyle::Exclamation);
    return FEd3Grid::EditNone;
  }
  int kind = FEd3Grid::EditList;
  if (col != d.colNombre) {
    if (g->TextMatrix(row, col - 1).isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), MsgStyle::Exclamation);
      return FEd3Grid::EditNone;
    }
    kind = FEd3Grid::EditText;
  }
  if (row == g->Rows() - 1) {
    g->SetRows(g->Rows() + 1);
    g->SetTopRow(row);
  }
  return kind;
}

// A name already used on another row is refused. The row's key becomes the list's current item
// data, or -1 when there is none.
bool GridMesValidaNombre(const GridMesDef& d, int row, const QString& text, const QString& msgRepetido) {
  FEd3Grid* g = d.grid;
  for (int r = 1; r < g->Rows(); ++r)
    if (r != row && !text.isEmpty() && g->TextMatrix(r, d.colNombre) == text) {
      MsgAviso(msgRepetido, MsgStyle::Exclamation);
      return false;
    }
  g->SetTextMatrix(row, d.colKey, QString::number(LstCurItemDataDef(g->ColList(d.colNombre), -1)));
  return true;
}

void GridMesMarcaCambio(const GridMesDef& d, int row, long anoMes) {
  GridRowFlag(d.grid, row, QStringLiteral("U"), d.colId, d.colFlag, true);
  GridMesFija(d, anoMes);
}

// Refuses when the source month has no rows. An empty grid needs no question. Otherwise, after
// confirmation, the keys of rows that have both a key and an id are added once each to reemplazo.
bool GridMesPreparaCopia(const GridMesDef& d, QWidget* ventana, long origen, QList<long>& reemplazo) {
  FEd3Grid* g = d.grid;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as n FROM ") + d.tabla + QStringLiteral(" WHERE AnoMes=?"),
                          {V(origen)});
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n == 0) {
    Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                         ventana->windowTitle());
    return false;
  }
  if (g->TextMatrix(1, d.colNombre).isEmpty()) return true;
  if (MsgAviso(QStringLiteral("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") +
                   QStringLiteral("\r\n") + QStringLiteral("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return false;
  // The month's stored rows (hidden deleted ones included) give way to the
  // copy; those of an earlier copy not yet saved are still in the list.
  for (int r = 1; r < g->Rows(); ++r) {
    if (g->TextMatrix(r, d.colKey).isEmpty() || g->TextMatrix(r, d.colId).isEmpty()) continue;
    const long k = Clave(g->TextMatrix(r, d.colKey));
    if (!reemplazo.contains(k)) reemplazo << k;
  }
  return true;
}

// Only a row with a name can be deleted, and only after confirmation. The row is flagged "D" and
// the month is fixed.
void GridMesEliminaFila(const GridMesDef& d, long anoMes, bool mesCerrado, const QString& msgCerrado,
                        const QString& pregunta) {
  FEd3Grid* g = d.grid;
  const int row = g->Row();
  if (row < 1 || row >= g->Rows() || g->TextMatrix(row, d.colNombre).isEmpty()) return;
  if (mesCerrado) {
    MsgAviso(msgCerrado, MsgStyle::Exclamation);
    return;
  }
  if (MsgAviso(pregunta + g->TextMatrix(row, d.colNombre) + QStringLiteral(" ?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  GridRowFlag(g, row, QStringLiteral("D"), d.colId, d.colFlag, true);
  GridMesFija(d, anoMes);
}

// First deletes the replaced keys of the month, then writes each named row by its flag. With
// campos {A, B}, the insert is "( AnoMes, A, B, key) VALUES (?,?,?,?)" and the update is "SET A=?,
// B=?, key=? WHERE AnoMes=? And id=?".
QList<long> GridMesGraba(GrabaTx& tx, const GridMesDef& d, long anoMes, const QList<long>& reemplazo,
                         const QStringList& campos, const std::function<QVariantList(int row)>& valores) {
  FEd3Grid* g = d.grid;
  const QVariant mes = V(anoMes);
  QList<long> claves = reemplazo;
  if (!reemplazo.isEmpty()) {
    QStringList ids;
    // The keys are numbers, so they are joined directly into the IN list.
    for (long k : reemplazo) ids << QString::number(k);
    tx.Exec(QStringLiteral("DELETE FROM ") + d.tabla + QStringLiteral(" WHERE ") + d.campoKey + QStringLiteral(" IN (") +
                ids.join(QLatin1Char(',')) + QStringLiteral(") AND AnoMes=?"),
            {mes});
  }
  QString marcas, sets;
  for (const QString& c : campos) {
    marcas += QStringLiteral("?,");
    sets += c + QStringLiteral("=?, ");
  }
  const QString ins = QStringLiteral("INSERT INTO ") + d.tabla + QStringLiteral(" ( AnoMes, ") + campos.join(QStringLiteral(", ")) +
                      QStringLiteral(", ") + d.campoKey + QStringLiteral(") VALUES (?,") + marcas + QStringLiteral("?)");
  const QString upd = QStringLiteral("UPDATE ") + d.tabla + QStringLiteral(" SET ") + sets + d.campoKey +
                      QStringLiteral("=? WHERE AnoMes=? And ") + d.campoId + QStringLiteral("=?");
  const QString sel =
      QStringLiteral("SELECT ") + d.campoKey + QStringLiteral(" FROM ") + d.tabla + QStringLiteral(" WHERE AnoMes=? AND ") + d.campoId + QStringLiteral("=?");
  const QString del = QStringLiteral("DELETE FROM ") + d.tabla + QStringLiteral(" WHERE AnoMes=? And ") + d.campoId + QStringLiteral("=?");
  for (int r = 1; r < g->Rows() && !tx.Failed(); ++r) {
    if (g->TextMatrix(r, d.colNombre).isEmpty()) continue;
    const QString f = g->TextMatrix(r, d.colFlag);
    const long clave = Clave(g->TextMatrix(r, d.colKey));
    const QVariant id = V(Clave(g->TextMatrix(r, d.colId)));
    if (f == QLatin1String("I")) {
      tx.Exec(ins, QVariantList{mes} + valores(r) + QVariantList{V(clave)});
    } else if (f == QLatin1String("U") || f == QLatin1String("D")) {
      // The item the row had before the change is touched too.
      RsPtr rs = tx.Open(sel, {mes, id});
      // The key stored before the change is returned as well as the new one.
      if (rs && !rs->Eof()) claves << FldVal(rs, 0).toLongLong();
      CloseRs(rs);
      if (f == QLatin1String("U"))
        tx.Exec(upd, valores(r) + QVariantList{V(clave), mes, id});
      else if (clave > 0)
        tx.Exec(del, {mes, id});
    } else {
      continue;
    }
    // The returned list can repeat a key: the replaced keys, the old ones and the new ones are all
    // appended.
    if (clave > 0) claves << clave;
  }
  return claves;
}
