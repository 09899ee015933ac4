#pragma once
// Read-only flex grid: a table of texts with fixed (heading) rows and columns
// that stay in view, a current cell and a selection, per-column widths and
// alignments, per-row heights, merged cells and per-cell styles.
//
// Rows and columns are counted from 0, fixed ones included. Widths, heights
// and positions are twips. Alignment codes: 0 left-top, 1 left-centre,
// 2 left-bottom, 3 centre-top, 4 centre-centre, 5 centre-bottom, 6 right-top,
// 7 right-centre, 8 right-bottom, 9 general (texts left, numbers right).
// Colours are longs (Ctl.h). A row of height 0 or a column of width 0 is
// hidden. Scrolling goes by whole rows and columns: TopRow is the first data
// row in view under the fixed rows, LeftCol the first data column.
//
// The Cell* properties act on the current cell (Row, Col), or, with
// FillStyle 1, on every cell of the selection (Row..RowSel, Col..ColSel).
// Out-of-range rows or columns throw std::out_of_range, as the classic grid
// raises its subscript error.

#include <QAbstractScrollArea>
#include <QPixmap>
#include <memory>
#include <vector>

#include "Ctl.h"
#include "KeyFilters.h"
#include "Controls.h"

class FlexGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  FlexGrid(const QString& name, QWidget* parent);
  ~FlexGrid() override;

  // Size. Lowering Rows drops the rows below; raising it appends empty rows
  // of the default height. FixedRows/FixedCols must be below Rows/Cols (when
  // they would not be, Rows/Cols grow). Fewer fixed rows or columns on a grid
  // scrolled to its first movable one bring the freed ones into view.
  int Rows() const { return int(rows_.size()); }
  void SetRows(int n);
  int Cols() const { return cols_; }
  void SetCols(int n);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);

  // Texts.
  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  QString Text() const;               // the current cell
  void SetText(const QString& text);  // the current cell, or the selection with FillStyle 1
  // The selection's texts: cells separated by tabs, rows by CR. Setting it
  // fills the selection from its top left cell with such a text.
  QString Clip() const;
  void SetClip(const QString& text);
  // Adds a row (cells from a tab-separated text) at the end or at a position.
  void AddItem(const QString& tabText, int index = -1);
  void RemoveItem(int row);
  // Empties every cell (texts and cell styles); sizes stay.
  void Clear();

  // Current cell, selection and scrolling.
  int Row() const { return row_; }
  void SetRow(int r);
  int Col() const { return col_; }
  void SetCol(int c);
  int RowSel() const { return rowSel_; }
  void SetRowSel(int r);
  int ColSel() const { return colSel_; }
  void SetColSel(int c);
  // Row and column together, with the selection reduced to that cell.
  void SelectCell(int row, int col);
  int TopRow() const { return topRow_; }
  void SetTopRow(int r);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int c);
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }
  bool RowIsVisible(int row) const;
  bool ColIsVisible(int col) const;
  // Position of a row's top / a column's left edge in twips from the grid's
  // top left corner, as the grid is scrolled now.
  int RowPos(int row) const;
  int ColPos(int col) const;
  // The cell at a point of the viewport (pixels); false outside the cells.
  bool CellAt(const QPoint& viewportPos, int* row, int* col) const;
  // The rectangle of a cell in viewport pixels (empty when not in view).
  QRect CellRect(int row, int col) const;

  // Sizes in twips; -1 as the column or row applies to all.
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int twips);
  // Height of rows that were never sized.
  int DefaultRowHeight() const { return defaultRowHeight_; }
  int DefaultColWidth() const { return defaultColWidth_; }

  int ColAlignment(int col) const;
  void SetColAlignment(int col, int align);  // -1: all columns
  int FixedAlignment(int col) const;         // alignment of the column's fixed cells
  void SetFixedAlignment(int col, int align);

  // Cell properties (current cell or selection, see above).
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int s) { fillStyle_ = s; }
  int CellAlignment() const;
  void SetCellAlignment(int align);
  bool CellFontBold() const;
  void SetCellFontBold(bool on);
  bool CellFontItalic() const;
  void SetCellFontItalic(bool on);
  bool CellFontUnderline() const;
  void SetCellFontUnderline(bool on);
  long CellForeColor() const;  // 0 when the cell has none of its own
  void SetCellForeColor(long c);
  long CellBackColor() const;  // 0 when the cell has none of its own
  void SetCellBackColor(long c);
  int CellTextStyle() const;  // 0 flat, 1 raised, 2 inset, 3 raised light, 4 inset light
  void SetCellTextStyle(int s);
  QPixmap CellPicture() const;
  void SetCellPicture(const QPixmap& p);
  int CellPictureAlignment() const;
  void SetCellPictureAlignment(int a);
  // Reads a cell's properties without moving the current cell.
  bool CellBold(int row, int col) const;
  long CellBack(int row, int col) const;
  long CellFore(int row, int col) const;
  int CellAlign(int row, int col) const;  // the alignment in force for the cell
  QPixmap CellPic(int row, int col) const;

  // Merging: 0 never, 1 free, 2 rows only, 3 columns only, 4 both (restricted
  // forms merge like the free one here). A row with MergeRow merges adjacent
  // cells of equal, non-empty text; a column with MergeCol likewise downwards.
  int MergeCells() const { return mergeCells_; }
  void SetMergeCells(int m);
  bool MergeRow(int row) const;
  void SetMergeRow(int row, bool on);
  bool MergeCol(int col) const;
  void SetMergeCol(int col, bool on);
  // The merged block that a cell belongs to (the cell itself when unmerged).
  QRect MergedRange(int row, int col) const;

  // Look.
  long BackColor() const { return backColor_; }
  void SetBackColor(long c);
  long ForeColor() const { return foreColor_; }
  void SetForeColor(long c);
  long BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(long c);
  long ForeColorFixed() const { return foreColorFixed_; }
  void SetForeColorFixed(long c);
  long BackColorBkg() const { return backColorBkg_; }
  void SetBackColorBkg(long c);
  long BackColorSel() const { return backColorSel_; }
  void SetBackColorSel(long c);
  long ForeColorSel() const { return foreColorSel_; }
  void SetForeColorSel(long c);
  long GridColor() const { return gridColor_; }
  void SetGridColor(long c);
  // Lines between cells: 0 none, any other value a plain line.
  int GridLines() const { return gridLines_; }
  void SetGridLines(int g);
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int s);
  // 0 free, 1 by row, 2 by column.
  int SelectionMode() const { return selectionMode_; }
  void SetSelectionMode(int m) { selectionMode_ = m; }
  // 0 never, 1 always, 2 when the grid has the focus.
  int HighLight() const { return highLight_; }
  void SetHighLight(int h);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  bool AllowUserResizing() const { return allowResize_; }
  void SetAllowUserResizing(bool on) { allowResize_ = on; }
  // Drawing is suspended while Redraw is false.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool on);
  // 0 default, 11 hourglass.
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int p);
  QString ToolTipText() const { return toolTip(); }
  void SetToolTipText(const QString& t) { setToolTip(t); }
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }
  // A number the program keeps with each row / column.
  int RowData(int row) const;
  void SetRowData(int row, int v);
  int ColData(int col) const;
  void SetColData(int col, int v);

  // KeyPress (key code by reference) and KeyDown (key code, shift) of the grid.
  KeyHandlers keys;

  QSize sizeHint() const override;

 signals:
  void Click();
  void DblClick();
  void EnterCell();
  void LeaveCell();
  void RowColChange();
  void SelChange();
  void Scroll();
  // Button (1 left, 2 right, 4 middle), shift state and position in twips.
  void MouseMove(int button, int shift, int x, int y);
  void MouseDown(int button, int shift, int x, int y);
  void MouseUp(int button, int shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  struct CellFmt;
  struct Cell {
    QString text;
    std::unique_ptr<CellFmt> fmt;
  };
  struct RowRec {
    std::vector<Cell> cells;
    int height = -1;  // twips; -1 the default height
    int data = 0;
    bool merge = false;
  };
  struct ColRec {
    int width = -1;  // twips; -1 the default width
    int align = 9;
    int fixedAlign = -1;  // -1: as the column
    int data = 0;
    bool merge = false;
  };

  void checkRow(int r) const;
  void checkCol(int c) const;
  void checkCell(int r, int c) const;
  CellFmt& fmtOf(int r, int c);
  const CellFmt* fmtPtr(int r, int c) const;
  template <class F> void forCells(F f);  // current cell or selection
  int rowHeightPx(int r) const;
  int colWidthPx(int c) const;
  void setCurrent(int r, int c, bool extend, bool notify);
  void ensureVisible(int r, int c);
  void updateScrollBars();
  void changed();  // repaint unless Redraw is off
  QString cellDisplayText(int r, int c) const;
  void paintCell(QPainter& p, const QRect& rc, int r, int c, bool fixed, bool selected);
  int visibleDataRows() const;  // data rows that fit under the fixed rows
  QPoint twipsOf(const QPoint& viewportPos) const;

  std::vector<RowRec> rows_;
  std::vector<ColRec> colRecs_;
  int cols_ = 0;
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
  int topRow_ = 0, leftCol_ = 0;
  int mouseRow_ = 0, mouseCol_ = 0;
  int fillStyle_ = 0;
  int mergeCells_ = 0;
  long backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorBkg_;
  long backColorSel_, foreColorSel_, gridColor_;
  int scrollBars_ = 3;
  int gridLines_ = 1;
  int selectionMode_ = 0;
  int highLight_ = 1;
  bool wordWrap_ = false;
  bool allowResize_ = false;
  bool redraw_ = true;
  int mousePointer_ = 0;
  int defaultRowHeight_ = 240;
  int defaultColWidth_ = 960;
  bool dragging_ = false;
  int inScroll_ = 0;
};
