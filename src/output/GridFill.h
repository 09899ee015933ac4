#pragma once
// Grid toolbox: filling a grid from a query, and the cell limit of the large
// report grids.

#include <QString>
#include <cstdint>
#include <vector>

#include "FEd3Grid.h"

// The most cells (Rows x Cols, fixed ones included) a report grid may hold.
constexpr long kGridMaxCells = 300000;

// Replaces the grid's data rows with the rows of the query on gDbConn (each
// '' of the SQL run as NULL; a failing query is shown and logged by OpenRs
// and leaves the grid as it was): field i goes to column i for i from 0 to
// lastCol, a NULL field leaves its cell empty. maxLens receives the defined
// size of each field 0..lastCol (255 at most, 0 when unknown). The grid is
// then filled out with empty rows to its bottom edge. Loading stops, with the
// cell-limit message, at the first row past the cell limit.
void FillGridRs(const QString& sql, GridRef grid, int lastCol, std::vector<uint8_t>& maxLens);
// The limit in force: kGridMaxCells, or what a test set (0 restores it).
long GridMaxCells();
void SetGridMaxCells(long cells);
// True when the grid holds more than GridMaxCells() cells; with showMsg the
// user is told so first.
bool GridCellLimit(GridRef grid, bool showMsg);
