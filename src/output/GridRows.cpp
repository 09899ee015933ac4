/*
 * Row editing and navigation for flex grids. It flags rows as inserted, updated or deleted, pads a
 * grid with empty rows to its height, selects rows and cells with scrolling, and searches by
 * type-ahead. Row state lives in the cells themselves: a non-empty key cell means a stored row,
 * and the flag column holds I, U or D. Between keystrokes, GridTypeAhead keeps its prefix, last
 * hit time and next start row in the shared GridTypeAheadState.
 */
#include "GridRows.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Numeros.h"

GridTypeAheadRec GridTypeAheadState;

namespace {
std::function<qint64()> gClock;

qint64 NowMs() { return gClock ? gClock() : QDateTime::currentMSecsSinceEpoch(); }

// Height of a grid in twips; a grid that was neither shown nor sized yet (a
// form still loading, before its layout ran) counts with its preferred height.
int GridHeightTwips(const QWidget* w) {
  int px = w->height();
  // The size hint is used only for a widget that is neither visible nor ever resized, and only to
  // make the height larger.
  if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized)) px = std::max(px, w->sizeHint().height());
  return PxToTwips(px);
}

// Negative column numbers pick the defaults: the key is the next-to-last column and the flag is
// the last column.
int KeyColOf(FlexGrid* g, int keyCol) { return keyCol < 0 ? g->Cols() - 2 : keyCol; }
int FlagColOf(FlexGrid* g, int flagCol) { return flagCol < 0 ? g->Cols() - 1 : flagCol; }

// Rows of the data area that fit under the fixed rows from TopRow on.
int VisibleDataRows(FlexGrid* g) {
  int n = 0;
  for (int r = g->TopRow(); r < g->Rows(); ++r) {
    if (g->RowHeight(r) == 0) continue;
    // Rows of height 0 are skipped without ending the count; the first row not in view ends it.
    if (!g->RowIsVisible(r)) break;
    ++n;
  }
  return n;
}

// Scrolls so that row is in view, keeping a margin above the bottom edge:
// a row below the view, or in its last rows, becomes the top row.
void ScrollRowIntoView(GridRef grid, int row) {
  FlexGrid* g = grid.inner();
  if (row < g->FixedRows()) return;
  if (row < g->TopRow()) {
    g->SetTopRow(row);
    return;
  }
  GridFillRows(grid.inner(), 0);  // the visible height is filled with rows
  const int n = VisibleDataRows(g);
  // With TopRow 10, 20 rows in view and one fixed row, row 27 or later becomes the new top row. So
  // does any row that is not visible.
  if (row >= g->TopRow() + n - 3 * g->FixedRows() || !g->RowIsVisible(row)) g->SetTopRow(row);
}
}  // namespace

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives
// 2, and 3.5 gives 4.
long RoundHalfEven(double v) { return long(std::nearbyint(v)); }

void GridRowFlag(GridRef grid, int row, const QString& flag, int keyCol, int flagCol, bool removeDeleted) {
  FlexGrid* g = grid.inner();
  keyCol = KeyColOf(g, keyCol);
  flagCol = FlagColOf(g, flagCol);
  const bool stored = !g->TextMatrix(row, keyCol).isEmpty();
  // A new row is always flagged I, and U never overwrites an I. A row inserted and then edited is
  // therefore still saved as an insert.
  if (flag == QLatin1String("I") || flag == QLatin1String("U")) {
    if (!stored) {
      g->SetTextMatrix(row, flagCol, QStringLiteral("I"));
    } else if (flag == QLatin1String("U") && g->TextMatrix(row, flagCol) != QLatin1String("I")) {
      g->SetTextMatrix(row, flagCol, QStringLiteral("U"));
    }
  } else if (flag == QLatin1String("D")) {
    if (!stored) {
      if (removeDeleted) {
        // A deleted row that was never stored is removed outright, and a row is added at the end
        // to keep the row count.
        g->RemoveItem(row);
        g->SetRows(g->Rows() + 1);
      } else {
        g->SetTextMatrix(row, flagCol, QString());
      }
    } else {
      g->SetTextMatrix(row, flagCol, QStringLiteral("D"));
      if (removeDeleted) {
        // A stored row keeps its data for the delete but is hidden with height 0.
        g->SetRowHeight(row, 0);
        g->SetRows(g->Rows() + 1);
      }
    }
  }
}

int GridDelSelRows(GridRef grid, int testCol, int keyCol, int flagCol) {
  FlexGrid* g = grid.inner();
  const int r1 = int(MinOfDbl(g->Row(), g->RowSel()));
  const int r2 = int(MaxOfDbl(g->Row(), g->RowSel()));
  keyCol = KeyColOf(g, keyCol);
  flagCol = FlagColOf(g, flagCol);
  const bool redraw = g->Redraw();
  g->SetRedraw(false);
  int count = 0;
  // From the bottom up: removing a row moves only the rows below it, which
  // are done already, so every selected row is handled exactly once.
  for (int r = r2; r >= r1; --r) {
    if (g->TextMatrix(r, testCol).isEmpty()) continue;
    ++count;
    GridRowFlag(grid, r, QStringLiteral("D"), keyCol, flagCol, true);
    g->SetRows(g->Rows() + 1);
  }
  (void)redraw;
  g->SetRedraw(true);
  return count;
}

int GridSelCount(GridRef grid) { return std::abs(grid->Row() - grid->RowSel()) + 1; }

double GridSelRange(GridRef grid) { return GridSelCount(grid); }

void GridClearRows(GridRef grid, bool withFixed) {
  FlexGrid* g = grid.inner();
  const int n = g->Rows();
  const int fixed = g->FixedRows();
  // Shrinking to the fixed rows (or to none) and then growing back to n clears the removed rows'
  // cells while keeping the count. FixedRows is set again afterwards because dropping to zero rows
  // lost it.
  g->SetRows(withFixed ? 0 : fixed);
  g->SetRows(n);
  if (withFixed) g->SetFixedRows(fixed);
}

int GridFirstFreeRow(GridRef grid, int col, bool anyHeight) {
  FlexGrid* g = grid.inner();
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, col).isEmpty() && (anyHeight || g->RowHeight(r) > 0)) return r;
  g->SetRows(g->Rows() + 1);
  return g->Rows() - 1;
}

int GridFillRows(GridRef grid, int extraRows) {
  FlexGrid* g = grid.inner();
  const int height = GridHeightTwips(grid.control());
  const int onePx = TwipsPerPixelY();
  if (g->Rows() <= g->FixedRows()) g->SetRows(g->FixedRows() + 1);
  int result;
  if (g->Rows() > 1) {
    int h = g->RowHeight(g->FixedRows());
    // used starts at one pixel and adds each row's height, plus one pixel for each visible row's
    // line. It stops at the first row that passes the grid's height.
    long used = onePx;
    for (int r = 0; r < g->Rows(); ++r) {
      const int rh = g->RowHeight(r);
      used += rh;
      if (rh != 0) {
        used += onePx;
        if (h <= 0) h = rh;
      }
      if (used > height) break;
    }
    // Every row hidden: count in rows of the classic default height.
    if (h <= 0) h = 240;
    // This is the number of rows that still fit, plus one: height 3000, used 2000 and row height
    // 240 give floor(1000/240 + 1) = 5. The larger of this and extraRows is added to Rows.
    const long fit = long(std::floor(double(height - used) / h + 1));
    result = g->Rows() + int(std::max<long>(fit, extraRows));
  } else {
    int h = g->RowHeight(0);
    if (h == 0) h = 240;
    result = int(RoundHalfEven(double(height) / h + extraRows));
  }
  // The grid is grown to one past the result and never shrunk.
  if (result > g->Rows()) g->SetRows(result + 1);
  return result;
}

void GridGrowRows(GridRef grid, int row, int count) {
  FlexGrid* g = grid.inner();
  if (row < g->Rows() - 1) return;
  const bool redraw = g->Redraw();
  g->SetRedraw(false);
  g->SetRows(g->Rows() + count);
  g->SetRedraw(redraw);
}

bool GridCellEditable(GridRef grid, int keyCol, int row, int col) {
  FlexGrid* g = grid.inner();
  if (row < g->FixedRows() || col < g->FixedCols()) return false;
  // Editing fills the grid in order. A row is open only when the row above has a key, and past the
  // first editable column a cell is open only when its left neighbour has text.
  if (g->TextMatrix(row - 1, keyCol).isEmpty()) {
    // The heading row above the first data row counts as filled.
    if (row - 1 >= g->FixedRows()) return false;
  }
  if (col <= g->FixedCols()) return true;
  return !g->TextMatrix(row, col - 1).isEmpty();
}

void GridSelRow(GridRef grid, int row, bool scroll) {
  FlexGrid* g = grid.inner();
  if (row >= g->Rows()) row = g->FixedRows();
  g->SetRow(row);
  g->SetCol(0);
  g->SetRowSel(row);
  g->SetColSel(g->Cols() - 1);
  if (scroll && row >= g->FixedRows()) ScrollRowIntoView(grid, row);
}

void GridGoCell(GridRef grid, int row, int col) {
  FlexGrid* g = grid.inner();
  g->SelectCell(row, col);
  if (row >= g->FixedRows()) ScrollRowIntoView(grid, row);
  if (col >= g->FixedCols() && col < g->LeftCol()) g->SetLeftCol(col);
  if (g->isVisible()) g->setFocus(Qt::OtherFocusReason);
}

void GridScrollToRow(GridRef grid, long row) {
  FlexGrid* g = grid.inner();
  try {
    if (row < g->TopRow()) {
      g->SetTopRow(int(row));
      return;
    }
  } catch (const std::exception&) {
  }
  int v = 0;
  try {
    const int rh = g->RowHeight(int(row));
    // v is how many rows of that height, plus a line each, fit in the grid; it is 0 for a hidden
    // row.
    v = rh == 0 ? 0 : int(std::floor(double(GridHeightTwips(g)) / (rh + TwipsPerPixelY())));
  } catch (const std::exception&) {
  }
  try {
    if (row >= g->TopRow() + v - g->FixedRows()) g->SetTopRow(int(row));
  } catch (const std::exception&) {
  }
}

void SetGridTypeAheadClock(std::function<qint64()> clock) { gClock = std::move(clock); }

void GridTypeAhead(GridRef grid, int keyAscii, int col) {
  GridTypeAheadRec& st = GridTypeAheadState;
  if (keyAscii == 27) {
    st.Prefix.clear();
    st.LastHit = 0;
    st.NextRow = 0;
    return;
  }
  const qint64 now = NowMs();
  // When more than a second has passed since the last hit, a new prefix is started.
  if (now - st.LastHit > 1000) st.Prefix.clear();
  st.Prefix += KeyCharOf(keyAscii);
  if (GridFindPrefix(grid, st.Prefix, col, st.NextRow)) {
    // The next search starts below the found row. The wrap-around in GridFindPrefix can still
    // reach the found row again when the prefix grows.
    st.NextRow = grid->Row() + 1;
    st.LastHit = now;
  }
}

bool GridFindPrefix(GridRef grid, const QString& prefix, int col, int startRow) {
  if (prefix.isEmpty()) return false;
  FlexGrid* g = grid.inner();
  int start = startRow == -1 ? g->Row() : startRow;
  if (start < g->FixedRows()) start = g->FixedRows();
  const int n = int(prefix.size());
  const QString p = prefix.trimmed();
  auto matches = [&](int r) {
    return QString::compare(g->TextMatrix(r, col).left(n), p, Qt::CaseInsensitive) == 0;
  };
  int found = -1;
  for (int r = start; r < g->Rows() && found < 0; ++r)
    if (matches(r)) found = r;
  // With no match below, the search wraps to the first data row and runs up to start, start
  // included.
  if (found < 0 && start > g->FixedRows())
    for (int r = g->FixedRows(); r <= start && r < g->Rows() && found < 0; ++r)
      if (matches(r)) found = r;
  if (found < 0) return false;
  // Setting TopRow first puts the match at the top of the view before GridGoCell selects it and
  // gives it focus.
  g->SetTopRow(found);
  g->SetRow(found);
  GridGoCell(grid, found, col);
  return true;
}
