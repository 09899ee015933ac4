#pragma once
// Grid toolbox, look side: the standard look, cell styles from a short style
// text, bold and colours of cells or rows, the mouse cell and tool tip,
// pictures in cells, and the layout helpers of report forms (a totals grid
// under the main grid, a control over a column, the width that shows every
// column). Routines work on the inner flex grid unless they say otherwise.

#include <QPixmap>
#include <QString>

#include "Controls.h"
#include "FEd3Grid.h"

// Standard look: every column's fixed cells centred (4); with leftGeneral,
// general-aligned (9) columns become left (1); the area outside the cells in
// the window background colour.
void GridStdAlign(GridRef grid, bool leftGeneral);
// Applies style items to a row's cells from firstCol to lastCol (negative:
// the last column). Items, joined by "+", without regard to case: "B" bold,
// "I" italic, "U" underline, "FC" fore colour, "BC" back colour, "T" raised
// text, "ALIGN"/"AL" alignment; the colour or alignment is value. Unknown
// items (a blank inside included) are ignored. The current cell, the
// selection's other corner and FillStyle are put back.
void GridCellStyle(GridRef grid, int row, const QString& style, long value, int firstCol, int lastCol);
// Bold of one cell, or of every cell of the row (col < 0); row < 0 is the
// last row. Leaves the current cell on the last cell set.
void GridSetBold(GridRef grid, int row, int col, bool bold);
// Bold of a cell; false outside the grid.
bool GridGetBold(GridRef grid, int row, int col);
// Back colour of one cell or a row (col < 0); row < 0 the last row; colour 0
// gives the fixed cells' colour. Leaves the current cell on the last cell set.
void GridSetBackColor(GridRef grid, int row, int col, long color);
// Fore colour of one cell or a row (col < 0).
void GridSetForeColor(GridRef grid, int row, int col, long color);
// Row and column under the mouse; 0 when they cannot be read.
int GridMouseCol(GridRef grid);
int GridMouseRow(GridRef grid);
// Tool tip of the grid ("" removes it).
void GridSetToolTip(GridRef grid, const QString& text);
// Pictures in cells: set (backColor, when not 0, also paints the cell),
// remove, or take a picture box's picture.
void GridClearCellPic(GridRef grid, int row, int col);
void GridSetCellPic(GridRef grid, int row, int col, const QPixmap& pic, long& backColor, int picAlign);
void GridCellPicFromBox(GridRef grid, int row, int col, PictureBox* box, long& backColor, int picAlign);
// Lays a one-row totals grid out under the main grid: same columns, widths
// and left edge, narrower by the vertical scroll bar when the main grid has
// one; with placeBelow, 30 twips under it. Both grids as passed.
void GridTotLayout(GridRef mainGrid, GridRef totGrid, bool& placeBelow);
// Widens, in both grids, each visible column whose text in the totals grid's
// row would be cut (a month of thousands of employees has totals far wider
// than its rows); the others keep their widths.
void GridTotAnchoTotales(GridRef mainGrid, GridRef totGrid);
// Copies the main grid's column widths and LeftCol to the totals grid (from
// the main grid's scroll event).
void GridSyncColWidths(GridRef totGrid, GridRef mainGrid);
// Width in twips that shows every visible column and a vertical scroll bar,
// in steps of 60 twips.
int GridTotalWidth(GridRef grid);
// Places a control (its Left and, unless alignRight, its Width) over a
// column of the grid; its Top stays.
void GridPlaceOverCol(GridRef grid, QWidget* ctl, int col, bool& alignRight);
