/*
 * Implements the month-grid frame. The constructor takes over the grid's before-edit and validate
 * events. onBeforeEdit filters the cell (fixed rows, hidden columns, the window's row check, the
 * closed month), switches toggle cells itself and otherwise asks the window for an editor kind.
 * onValidate runs the window's check, flags the row and grows the grid. Graba writes the flagged
 * rows in one transaction and updates the grid only after the commit. Imprime and Copia send the
 * grid to the shared printer and to the clipboard.
 */
#include "MesGrid.h"

#include "BorraLiq.h"
#include "ClsPrtFlxGrid.h"
#include "Db.h"
#include "FEd3Grid.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridRows.h"
#include "Msg.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "SisListas.h"
#include "KovEnv.h"
#include "Numeros.h"

namespace {
}

// The lambdas capture this, so the grid must not raise these events once the MesGrid is gone.
MesGrid::MesGrid(FEd3Grid* grid, int keyCol, int flagCol) : grid_(grid), keyCol_(keyCol), flagCol_(flagCol) {
  grid_->onBeforeEdit = [this](int r, int c, int& kind) { onBeforeEdit(r, c, kind); };
  grid_->onValidateEdit = [this](int r, int c, QString& t, int& cancel) { onValidate(r, c, t, cancel); };
}

int MesGrid::FirstRow() const { return grid_->FixedRows(); }

QString MesGrid::Flag(int row) const { return grid_->TextMatrix(row, flagCol_); }

bool MesGrid::FilaVisible(int row) const { return grid_->RowHeight(row) != 0; }

int MesGrid::UltimaFilaCon(int col) const {
  // Scans from the bottom up, so the first non-blank trimmed cell found is the last one.
  for (int r = grid_->Rows() - 1; r >= FirstRow(); --r)
    if (!grid_->TextMatrix(r, col).trimmed().isEmpty()) return r;
  return FirstRow() - 1;
}

void MesGrid::MarcaFila(int row) { GridRowFlag(grid_, row, QStringLiteral("U"), keyCol_, flagCol_); }

void MesGrid::onBeforeEdit(int row, int col, int& kind) {
  // Set first, so that every early return below leaves the cell without an editor.
  kind = 0;
  if (row < FirstRow() || col >= PrimeraColOculta) return;
  // This runs before the closed-month check, so a refusal here never shows MsgCerrado.
  if (PuedeEditarFila && !PuedeEditarFila(row, col)) return;
  if (MesCerrado) {
    MsgAviso(MsgCerrado, MsgStyle::Exclamation);
    return;
  }
  auto t = toggles_.find(col);
  if (t != toggles_.end()) {
    // Without a row check, a toggle on a row whose column 0 is blank does nothing.
    if (PuedeEditarFila == nullptr && grid_->TextMatrix(row, 0).trimmed().isEmpty()) return;
    if (AnoMesBuscado < t->second.desdeAnoMes) {
      MsgAviso(t->second.msgAntes, MsgStyle::Information);
      return;
    }
    const QString cur = grid_->TextMatrix(row, col);
    const QString si = KovEnv.TxtNoSi[1];
    QString nuevo;
    if (t->second.siNo)
      nuevo = ToggleSiNo(cur);
    else
      nuevo = cur.isEmpty() ? si : QString();
    grid_->SetTextMatrix(row, col, nuevo);
    // A toggle raises no validate event, so the row is flagged here, and kind stays 0 so no editor
    // opens.
    MarcaFila(row);
    if (ToggleHecho) ToggleHecho(row, col);
    return;
  }
  int maxLen = 0;
  kind = AntesEditar ? AntesEditar(row, col, maxLen) : 0;
  // The maximum length applies only to text editors.
  if (kind == FEd3Grid::EditText) grid_->SetEditMaxLength(maxLen);
}

void MesGrid::onValidate(int row, int col, QString& text, int& cancel) {
  cancel = 0;
  if (ValidaEdit && !ValidaEdit(row, col, text)) {
    // A nonzero cancel refuses the edit, so the row is not flagged.
    cancel = 2;
    return;
  }
  MarcaFila(row);
  // An edit accepted on the last row adds 5 rows, with drawing off meanwhile and then back to its
  // previous setting.
  if (row == grid_->Rows() - 1) {
    const bool redraw = grid_->Redraw();
    grid_->SetRedraw(false);
    GridGrowRows(grid_, row, 5);
    grid_->SetRedraw(redraw);
  }
  if (EditAceptado) EditAceptado(row, col);
}

bool MesGrid::Graba(int testCol, const std::function<bool(int, const QString&, long&)>& escribe,
                    const std::function<bool()>& extra, const std::function<bool()>& antes) {
  // If the transaction cannot open, nothing is written or changed.
  if (!gDbConn->BeginTrans()) return false;
  std::vector<std::pair<int, long>> hechas;  // row, new key (0 none)
  // A failing antes skips every row but still reaches the rollback.
  bool ok = !antes || antes();
  for (int r = FirstRow(); ok && r < grid_->Rows(); ++r) {
    const QString flag = Flag(r);
    // A row is skipped when it has no flag or its testCol cell is blank.
    if (flag.isEmpty() || grid_->TextMatrix(r, testCol).trimmed().isEmpty()) continue;
    long nueva = 0;
    ok = escribe(r, flag, nueva);
    if (ok) hechas.emplace_back(r, nueva);
  }
  if (ok && extra) ok = extra();
  if (ok) ok = gDbConn->CommitTrans();
  // Any failure, including a failed commit, rolls back and drops the pending payslip notices.
  if (!ok) {
    gDbConn->RollbackTrans();
    BorraLiqDescartarAvisos();
    return false;
  }
  for (const auto& [r, key] : hechas) {
    // Only a positive new key is written; flags are cleared on every row that was written.
    if (key > 0) grid_->SetTextMatrix(r, keyCol_, QString::number(key));
    grid_->SetTextMatrix(r, flagCol_, QString());
  }
  BorraLiqMostrarAvisos();
  return true;
}

int MesGrid::Imprime(const QStringList& titulos, PrintTarget& target) {
  // The shared printer is created on first use.
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  // The printer walks the cells as the current cell; the user's place comes back.
  FlexGrid* g = grid_->FlxGrid();
  const int row = g->Row(), col = g->Col(), rowSel = g->RowSel(), colSel = g->ColSel();
  const int top = g->TopRow(), left = g->LeftCol();
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos(titulos);
  std::vector<double> wi;
  QStringList tot;
  for (int c = 0; c < grid_->Cols(); ++c) {
    // A width of 0 leaves a hidden column out of the print.
    wi.push_back(c >= PrimeraColOculta ? 0 : grid_->ColWidth(c));
    tot << QString();
  }
  p.ColWi(wi);
  p.Total(tot);
  p.NTotLines = 0;
  p.FixedCols = 1;
  const int r = p.PrtFlexGrid(target);
  PrtGridDefaults(p);
  // The saved position is restored only where it still fits, since the rows or columns may have
  // changed.
  if (row < g->Rows() && col < g->Cols()) {
    g->SelectCell(row, col);
    if (rowSel < g->Rows()) g->SetRowSel(rowSel);
    if (colSel < g->Cols()) g->SetColSel(colSel);
  }
  if (top < g->Rows()) g->SetTopRow(top);
  if (left < g->Cols()) g->SetLeftCol(left);
  return r;
}

long MesGrid::Copia(const QStringList& titulo) {
  // The title lines are joined with kCrLf ahead of the grid text.
  return GridToClipboard(grid_, titulo.join(kCrLf), true, false);
}
