#pragma once
// Grid toolbox: the text of a grid for the clipboard (a title, then the
// visible cells tab-separated, rows ended by CR LF; or column by column, each
// ended by CR), and the texts of the information box of report forms.
// Hidden rows and columns (height or width 0) never reach the text.

#include <QString>

#include "FEd3Grid.h"

// Title (trimmed; CR LF after it when not empty) and the grid's text. With
// keyIndex >= 0 a data row (column-wise: data column) whose key cell is empty
// is left out. selectAll (with keyIndex -1) copies every cell, hidden ones
// too, in the grid's own clip form. dropQuotes removes double quotes from
// the grid text. The grid's fixed rows and columns, current cell and mouse
// pointer are as before afterwards; errors of the grid are passed over.
QString GridClipText(GridRef grid, const QString& title, bool selectAll, int keyIndex, bool columnWise,
                     bool dropQuotes);
// GridClipText put on the clipboard; 0, or the error number after the error box.
long GridToClipboard(GridRef grid, const QString& title, bool selectAll, bool dropQuotes);
long GridToClipboardCols(GridRef grid, const QString& title, bool selectAll, bool dropQuotes);
// Row-wise text of a flex grid; trailing lines without any text are dropped.
QString GridClipTextRows(FlexGrid* grid, int keyIndex, int fixedRows);
// Column-wise text of a flex grid.
QString GridClipTextCols(FlexGrid* grid, int keyIndex, int fixedCols);
// Texts of a row's visible columns 0 through FixedCols, joined by blanks.
QString GridRowFixedText(GridRef grid, int row);
// The headings of the current column, ": " and the current cell's text.
QString GridCellCaption(GridRef grid);
