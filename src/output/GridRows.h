#pragma once
// Grid toolbox, row side: the change flags with which editable grids remember
// which rows to insert, update or delete on saving; deleting the selected
// rows; filling a grid out with empty rows and growing it while the user
// types; the first free row and sequential entry; selecting rows and cells and
// scrolling them into view; type-ahead search in list grids.
//
// Change flags: the last column (Cols - 1) holds the flag, the one before it
// (Cols - 2) the key of the stored row (empty: never stored); both are
// normally hidden. Flags: "" unchanged, "I" insert, "U" update, "D" delete.
// A key or flag column of -1 means that default.
//
// Every routine takes either kind of grid (GridRef); those that work on the
// inner flex grid of an editable grid say so.

#include <QString>
#include <cstdint>
#include <functional>

#include "FEd3Grid.h"

// Records a change of a row: "I" or "U" on an unstored row gives "I"; "U" on
// a stored row gives "U" unless it is "I"; "D" forgets an unstored row
// (removes it, or with removeDeleted false only empties its flag) and marks a
// stored one "D" (hidden, height 0, with removeDeleted). A removed or hidden
// row is made up for by one empty row at the end. Other flags do nothing.
void GridRowFlag(GridRef grid, int row, const QString& flag, int keyCol = -1, int flagCol = -1,
                 bool removeDeleted = true);
// Marks every selected row whose cell in testCol is filled as deleted, adding
// one more empty row at the end for each; returns how many were marked.
int GridDelSelRows(GridRef grid, int testCol, int keyCol = -1, int flagCol = -1);
// Rows in the selection: |Row - RowSel| + 1.
int GridSelCount(GridRef grid);
double GridSelRange(GridRef grid);
// Empties the cells (the fixed rows too with withFixed) and keeps the row count.
void GridClearRows(GridRef grid, bool withFixed);
// First data row whose cell in col is empty (and whose height is above 0,
// unless anyHeight); appends a row and returns it when there is none.
int GridFirstFreeRow(GridRef grid, int col, bool anyHeight);
// Fills the grid out with empty rows below its bottom edge (at least
// extraRows more); returns the row count that fills it. A grid not yet shown
// or sized (a form still loading) counts with its preferred height.
int GridFillRows(GridRef grid, int extraRows);
// Appends count rows when row is the last row or beyond.
void GridGrowRows(GridRef grid, int row, int count);
// Sequential entry: a cell may be edited when the row above has its key cell
// filled (the heading row counts as filled) and, beyond the first data
// column, the cell to its left is filled.
bool GridCellEditable(GridRef grid, int keyCol, int row, int col);
// Selects a whole row (of the inner grid); a row beyond the last selects the
// first data row. With scroll, the row is brought into view.
void GridSelRow(GridRef grid, int row, bool scroll);
// Makes one cell (of the inner grid) current and selected, brings it into
// view and gives the grid the focus.
void GridGoCell(GridRef grid, int row, int col);
// Brings a row of the inner grid into view; never fails.
void GridScrollToRow(GridRef grid, long row);

// Type-ahead of list grids: one record for the whole program.
struct GridTypeAheadRec {
  QString Prefix;
  qint64 LastHit = 0;  // milliseconds of the clock below; 0 none
  int NextRow = 0;
};
extern GridTypeAheadRec GridTypeAheadState;
// The clock of the type-ahead (milliseconds); tests replace it.
void SetGridTypeAheadClock(std::function<qint64()> clock);
// A key typed in a list grid: Esc empties the prefix; a pause of more than a
// second starts a new one; the row found is selected.
void GridTypeAhead(GridRef grid, int keyAscii, int col);
// Finds, from startRow (-1 the current row) to the end and then from the top,
// the first row whose cell in col begins with prefix (without regard to
// case; blanks at the prefix's ends are not compared, but count in the
// length compared), and goes to it.
bool GridFindPrefix(GridRef grid, const QString& prefix, int col, int startRow = -1);

// Nearest whole number, halves to the even one.
long RoundHalfEven(double v);
