/*
 * Sets the look and placement of flex grids on report forms. The cell-attribute routines work
 * through the grid's current cell: they move Row and Col, then set the attribute. Some put the old
 * cell and FillStyle back (GridCellStyle and the picture routines); the others leave the cursor on
 * the last cell touched. The placement helpers convert twips to pixels. A widget held by a layout
 * gets a fixed size rather than a move, because the layout decides its position.
 */
#include "GridLook.h"

#include <QFontMetrics>
#include <QLayout>
#include <cmath>

#include "KovEnv.h"

namespace {
// Whether a layout places the widget (then only its size hints count).
bool InLayout(const QLayout* lay, const QWidget* w) {
  // Nested layouts are searched recursively, so a widget inside a sub-layout also counts as laid
  // out.
  if (!lay) return false;
  for (int i = 0; i < lay->count(); ++i) {
    QLayoutItem* it = lay->itemAt(i);
    if (it->widget() == w) return true;
    if (InLayout(it->layout(), w)) return true;
  }
  return false;
}
bool Laid(const QWidget* w) { return w->parentWidget() && InLayout(w->parentWidget()->layout(), w); }

void SetLeftWidth(QWidget* w, int leftTwips, int widthTwips) {
  if (widthTwips >= 0) {
    // A laid-out widget gets a fixed width, which its layout honours. Its position is left to the
    // layout.
    if (Laid(w)) w->setFixedWidth(TwipsToPx(widthTwips));
    else w->resize(TwipsToPx(widthTwips), w->height());
  }
  if (!Laid(w)) w->move(TwipsToPx(leftTwips), w->y());
}
}  // namespace

void GridStdAlign(GridRef grid, bool leftGeneral) {
  FlexGrid* g = grid.inner();
  for (int c = 0; c < g->Cols(); ++c) {
    g->SetFixedAlignment(c, 4);
    if (leftGeneral && g->ColAlignment(c) == 9) g->SetColAlignment(c, 1);
  }
  g->SetBackColorBkg(VbColors::WindowBackground);
}

void GridCellStyle(GridRef grid, int row, const QString& style, long value, int firstCol, int lastCol) {
  FlexGrid* g = grid.inner();
  const int oldRow = g->Row(), oldCol = g->Col(), oldFill = g->FillStyle();
  // FillStyle 1 makes the cell setters below reach the whole selection, from (row, firstCol) to
  // (row, lastCol). The caller's FillStyle is put back at the end.
  g->SetFillStyle(1);
  g->SetRow(row);
  g->SetRowSel(row);
  if (lastCol < 0) lastCol = g->Cols() - 1;
  g->SetCol(firstCol);
  g->SetColSel(lastCol);
  // Upper-casing happens before the split, so "b+fc" sets bold and the fore colour from value. An
  // item with a blank inside, such as " B", matches nothing.
  const QStringList items = style.toUpper().split(QLatin1Char('+'));
  for (const QString& it : items) {
    if (it == QLatin1String("B")) g->SetCellFontBold(true);
    else if (it == QLatin1String("I")) g->SetCellFontItalic(true);
    else if (it == QLatin1String("U")) g->SetCellFontUnderline(true);
    else if (it == QLatin1String("FC")) g->SetCellForeColor(value);
    else if (it == QLatin1String("BC")) g->SetCellBackColor(value);
    else if (it == QLatin1String("T")) g->SetCellTextStyle(3);
    else if (it == QLatin1String("ALIGN") || it == QLatin1String("AL")) g->SetCellAlignment(int(value));
  }
  g->SetFillStyle(oldFill);
  g->SetRow(oldRow);
  g->SetRowSel(oldRow);
  g->SetCol(oldCol);
  g->SetColSel(oldCol);
}

void GridSetBold(GridRef grid, int row, int col, bool bold) {
  FlexGrid* g = grid.inner();
  if (row < 0) row = g->Rows() - 1;
  if (col < 0) {
    for (int c = 0; c < g->Cols(); ++c) {
      g->SetRow(row);
      g->SetCol(c);
      g->SetCellFontBold(bold);
    }
  } else {
    g->SetRow(row);
    g->SetCol(col);
    g->SetCellFontBold(bold);
  }
}

bool GridGetBold(GridRef grid, int row, int col) {
  FlexGrid* g = grid.inner();
  if (row < 0 || col < 0 || row > g->Rows() - 1 || col > g->Cols() - 1) return false;
  g->SetRedraw(false);
  const bool b = g->CellBold(row, col);  // read in place: the current cell stays
  g->SetRedraw(true);
  return b;
}

void GridSetBackColor(GridRef grid, int row, int col, long color) {
  FlexGrid* g = grid.inner();
  if (row < 0) row = g->Rows() - 1;
  if (color == 0) color = g->BackColorFixed();
  if (col < 0) {
    for (int c = 0; c < g->Cols(); ++c) {
      g->SetRow(row);
      g->SetCol(c);
      g->SetCellBackColor(color);
    }
  } else {
    g->SetRow(row);
    g->SetCol(col);
    g->SetCellBackColor(color);
  }
}

void GridSetForeColor(GridRef grid, int row, int col, long color) {
  FlexGrid* g = grid.inner();
  if (col < 0) {
    for (int c = 0; c < g->Cols(); ++c) {
      g->SetRow(row);
      g->SetCol(c);
      g->SetCellForeColor(color);
    }
  } else {
    g->SetRow(row);
    g->SetCol(col);
    g->SetCellForeColor(color);
  }
}

int GridMouseCol(GridRef grid) { return grid ? grid->MouseCol() : 0; }
int GridMouseRow(GridRef grid) { return grid ? grid->MouseRow() : 0; }

void GridSetToolTip(GridRef grid, const QString& text) {
  if (grid) grid->SetToolTipText(text);
}

void GridClearCellPic(GridRef grid, int row, int col) {
  FlexGrid* g = grid.inner();
  const int oldRow = g->Row(), oldCol = g->Col(), oldFill = g->FillStyle();
  // FillStyle 0 keeps the picture change to the current cell alone, whatever the selection is.
  g->SetFillStyle(0);
  g->SetRow(row);
  g->SetCol(col);
  g->SetCellPicture(QPixmap());
  g->SetRow(oldRow);
  g->SetCol(oldCol);
  g->SetFillStyle(oldFill);
}

void GridSetCellPic(GridRef grid, int row, int col, const QPixmap& pic, long& backColor, int picAlign) {
  if (pic.isNull()) {
    GridClearCellPic(grid, row, col);
    return;
  }
  FlexGrid* g = grid.inner();
  const int oldRow = g->Row(), oldCol = g->Col(), oldFill = g->FillStyle();
  g->SetFillStyle(0);
  g->SetRow(row);
  g->SetCol(col);
  g->SetCellPicture(pic);
  g->SetCellPictureAlignment(picAlign);
  // backColor is only read here; 0 leaves the cell's colour unchanged.
  if (backColor != 0) g->SetCellBackColor(backColor);
  g->SetRow(oldRow);
  g->SetCol(oldCol);
  g->SetFillStyle(oldFill);
}

void GridCellPicFromBox(GridRef grid, int row, int col, PictureBox* box, long& backColor, int picAlign) {
  if (!box) {
    GridClearCellPic(grid, row, col);
    return;
  }
  GridSetCellPic(grid, row, col, box->Picture(), backColor, picAlign);
}

void GridTotLayout(GridRef mainGrid, GridRef totGrid, bool& placeBelow) {
  FlexGrid* m = mainGrid.inner();
  FlexGrid* t = totGrid.inner();
  QWidget* mc = mainGrid.control();
  QWidget* tc = totGrid.control();
  t->SetCols(m->Cols());
  t->SetFixedCols(m->FixedCols());
  int width = CtlWidth(mc);
  // Scroll-bar settings 2 and 3 include the vertical bar. The totals grid is made narrower by the
  // bar's width so that its columns line up with the main grid's cells.
  if (m->ScrollBars() == 2 || m->ScrollBars() == 3) width -= KovEnv.gTwipsPixel.AnchoScrollV;
  SetLeftWidth(tc, CtlLeft(mc), width);
  // Placed 30 twips below the main grid's bottom edge (Top plus Height). A grid held by a layout
  // is not moved.
  if (placeBelow && !Laid(tc)) tc->move(tc->x(), TwipsToPx(CtlTop(mc) + CtlHeight(mc) + 30));
  for (int c = 0; c < m->Cols(); ++c) {
    t->SetColWidth(c, m->ColWidth(c));
    const int a = m->ColAlignment(c);
    t->SetColAlignment(c, a == 4 ? 3 : a == 7 ? 6 : 0);
  }
  t->SetRowHeight(0, 270);
  // The control is sized to its single 270-twip row plus 10 twips, converted to pixels.
  const int hpx = TwipsToPx(t->RowHeight(0) + 10);
  if (Laid(tc)) tc->setFixedHeight(hpx);
  else tc->resize(tc->width(), hpx);
  t->SetBackColorBkg(VbColors::WindowBackground);
}

void GridTotAnchoTotales(GridRef mainGrid, GridRef totGrid) {
  FlexGrid* m = mainGrid.inner();
  FlexGrid* t = totGrid.inner();
  QFont f = t->font();
  f.setBold(true);  // the widest a total may be drawn
  const QFontMetrics fm(f);
  for (int c = 0; c < m->Cols() && c < t->Cols(); ++c) {
    const QString txt = t->TextMatrix(0, c);
    if (txt.isEmpty() || m->ColWidth(c) <= 0) continue;
    // The cell draws its text 3 pixels in from each side, inside its line.
    const int ancho = PxToTwips(fm.horizontalAdvance(txt) + 8);
    if (ancho <= m->ColWidth(c)) continue;
    m->SetColWidth(c, ancho);
    t->SetColWidth(c, ancho);
  }
}

void GridSyncColWidths(GridRef totGrid, GridRef mainGrid) {
  FlexGrid* m = mainGrid.inner();
  FlexGrid* t = totGrid.inner();
  for (int c = 0; c < m->Cols() && c < t->Cols(); ++c) t->SetColWidth(c, m->ColWidth(c));
  // LeftCol is copied only when the totals grid has that column, so a totals grid with fewer
  // columns is not scrolled past its end.
  if (m->LeftCol() < t->Cols()) t->SetLeftCol(m->LeftCol());
}

int GridTotalWidth(GridRef grid) {
  FlexGrid* g = grid.inner();
  long w = 0;
  for (int c = 0; c < g->Cols(); ++c) {
    const int cw = g->ColWidth(c);
    w += cw;
    // Each visible column adds one pixel for its grid line; hidden columns add nothing.
    if (cw > 0) w += TwipsPerPixelX();
  }
  w += TwipsPerPixelX();
  w += KovEnv.gTwipsPixel.AnchoScrollV;
  // Rounds to a multiple of 60 twips, rounding down only when the remainder is under 6 twips: 1203
  // gives 1200, and 1230 gives 1260.
  return int(std::floor(double(w) / 60 + 0.9)) * 60;
}

void GridPlaceOverCol(GridRef grid, QWidget* ctl, int col, bool& alignRight) {
  FlexGrid* g = grid.inner();
  QWidget* gc = grid.control();
  QWidget* form = gc->window();
  // The grid's left edge in the control's container.
  const QPoint inForm = gc->mapTo(form, QPoint(0, 0));
  QWidget* container = ctl->parentWidget();
  // Maps the grid's origin from form coordinates into the control's parent. Left therefore comes
  // out right even when the control sits in a different frame from the grid.
  const int x = PxToTwips(container ? container->mapFrom(form, inForm).x() : inForm.x());
  const int onePx = TwipsPerPixelX();
  if (alignRight) {
    // Right-aligned: the control's right edge lands one pixel inside the column's right edge, and
    // its width is kept.
    SetLeftWidth(ctl, x + g->ColPos(col) + g->ColWidth(col) - CtlWidth(ctl) - onePx, -1);
  } else {
    // Left-aligned: the control starts one pixel into the column and is one pixel wider than the
    // column.
    SetLeftWidth(ctl, x + g->ColPos(col) + onePx, g->ColWidth(col) + onePx);
  }
}
