/*
 * Keeps a table of cells in memory and draws it on a scroll area: each row holds its cells' texts,
 * an optional per-cell format and a height, and each column record holds width, alignment and
 * merge flags, with sizes in twips and -1 for the default. The first fixedRows_ rows and
 * fixedCols_ columns are always drawn at the top and left; the rest start at topRow_ and leftCol_,
 * which the scroll bars and SetTopRow/SetLeftCol move. The current cell (row_, col_) and the far
 * corner of the selection (rowSel_, colSel_) drive fill-style edits, the clipboard text, painting
 * and keyboard moves. Public accessors check indexes and throw std::out_of_range; setters end in
 * changed(), which repaints only while Redraw is on.
 */
#include "FlexGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>
#include <stdexcept>

// Per-cell format, allocated only when a format setter writes to the cell (fmtOf); a cell without
// one reads every property as its default.
struct FlexGrid::CellFmt {
  int align = -1;  // -1: as the column
  bool bold = false, italic = false, underline = false;
  long fore = 0, back = 0;  // 0: the grid's colours
  int textStyle = 0;
  QPixmap pic;
  int picAlign = 0;
};

namespace {
// True for text that reads as an amount: optional sign and dollar sign, digits with any dots or
// commas and at least one digit, an optional percent sign, spaces around. "-$1,234.50 %" matches;
// "12a" and "" do not.
bool LooksNumeric(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\$?\\s*[-+]?[0-9.,]*[0-9][0-9.,]*\\s*%?\\s*$"));
  return re.match(s).hasMatch();
}

// Codes 0-8 pick the horizontal side by a / 3 (left, centre, right) and the vertical side by a % 3
// (top, centre, bottom): 4 is centre-centre, 7 right-centre. 9 is right for numeric-looking text,
// otherwise left, vertically centred. Any other value, such as -1, gives left and centre.
Qt::Alignment QtAlign(int a, const QString& text) {
  if (a == 9) return (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  Qt::Alignment h = Qt::AlignLeft;
  if (a >= 3 && a <= 5) h = Qt::AlignHCenter;
  else if (a >= 6 && a <= 8) h = Qt::AlignRight;
  Qt::Alignment v = Qt::AlignVCenter;
  if (a == 0 || a == 3 || a == 6) v = Qt::AlignTop;
  else if (a == 2 || a == 5 || a == 8) v = Qt::AlignBottom;
  return h | v;
}

// The scroll bars of the grids. The desktop style (Fusion) draws the scroll
// box a shade lighter than its groove, so next to the white cells the darker
// groove left below the box reads as the box: a grid showing its first rows
// looked scrolled to the end. The box is drawn in a darker tone, as the
// classic scroll box, with everything else as the style has it.
class GridScrollBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Scroll bars are drawn in two passes: first everything but the scroll box with the base style,
  // then the box alone with a darker button colour. Other controls, and scroll bar options without
  // the box, pass straight through.
  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                          const QWidget* w) const override {
    const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    if (cc != CC_ScrollBar || !sb || !(sb->subControls & SC_ScrollBarSlider)) {
      QProxyStyle::drawComplexControl(cc, opt, p, w);
      return;
    }
    QStyleOptionSlider rest(*sb);
    rest.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(cc, &rest, p, w);
    QStyleOptionSlider box(*sb);
    box.subControls = SC_ScrollBarSlider;
    // darker(130) divides the colour's value by 1.3, leaving about three quarters of its
    // brightness.
    box.palette.setColor(QPalette::Button, sb->palette.color(QPalette::Button).darker(kScrollBoxDarker));
    QProxyStyle::drawComplexControl(cc, &box, p, w);
  }
  static constexpr int kScrollBoxDarker = 130;
};

// One style is built on first use, wrapping a fresh instance of the application's current style
// found by its name, and shared by the scroll bars of every grid. Parenting it to the application
// keeps it alive past any grid; the QPointer empties if it is deleted, so the next call builds
// another.
QStyle* GridScrollBars() {
  static QPointer<GridScrollBarStyle> style;
  if (!style) {
    style = new GridScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}
}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setProperty("vbTypeName", QStringLiteral("MSFlexGrid"));
  backColor_ = VbColors::WindowBackground;
  foreColor_ = VbColors::WindowText;
  backColorFixed_ = VbColors::ButtonFace;
  foreColorFixed_ = VbColors::ButtonText;
  backColorBkg_ = VbColors::ButtonShadow;
  backColorSel_ = VbColors::Highlight;
  foreColorSel_ = VbColors::HighlightText;
  gridColor_ = 0xC0C0C0;
  setFocusPolicy(Qt::StrongFocus);
  // Tracking lets mouseMoveEvent run with no button held, so MouseRow/MouseCol follow the pointer
  // and MouseMove fires on hover.
  viewport()->setMouseTracking(true);
  // Column widths come in twips from window definitions laid out for the
  // classic system font. The desktop's default sans (DejaVu Sans) is about an
  // eighth wider, so "Septiembre 30" needed 94 of the 87 pixels of a
  // 1300-twip column; the grid draws in Arial metrics (Liberation Sans through
  // fontconfig, as the printers do) at the desktop's size. Only the family is
  // set: the size still follows the window.
  QFont f;
  f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
  verticalScrollBar()->setStyle(GridScrollBars());
  horizontalScrollBar()->setStyle(GridScrollBars());
  // The default row height is one text line plus 4 pixels, converted to twips and never below 240
  // twips; it must follow setFont so it measures the Arial metrics.
  const int linePx = QFontMetrics(font()).height() + 4;
  defaultRowHeight_ = qMax(240, PxToTwips(linePx));
  // The starting layout is 2 by 2 with one fixed row and one fixed column; the sizes are set
  // before the fixed counts so those never need to grow the grid.
  SetCols(2);
  SetRows(2);
  SetFixedRows(1);
  SetFixedCols(1);
  SetScrollBars(3);
  // A scroll bar value counts movable rows past the fixed ones, so TopRow is fixedRows_ + v.
  // inScroll_ ignores the changes updateScrollBars makes itself, so only a user's scroll moves
  // topRow_ and emits Scroll; values at or past Rows() are dropped.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (inScroll_) return;
    const int t = fixedRows_ + v;
    if (t != topRow_ && t < Rows()) {
      topRow_ = t;
      viewport()->update();
      emit Scroll();
    }
  });
  // Same mapping for columns: LeftCol is fixedCols_ + v, with writes from updateScrollBars
  // ignored.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (inScroll_) return;
    const int l = fixedCols_ + v;
    if (l != leftCol_ && l < cols_) {
      leftCol_ = l;
      viewport()->update();
      emit Scroll();
    }
  });
}

FlexGrid::FlexGrid(const QString& name, QWidget* parent) : FlexGrid(parent) { setObjectName(name); }

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------- checks

void FlexGrid::checkRow(int r) const {
  // Every public accessor that takes an index passes through these, so a bad index throws instead
  // of reading past the vectors.
  if (r < 0 || r >= Rows()) throw std::out_of_range("FlexGrid: row out of range");
}
void FlexGrid::checkCol(int c) const {
  if (c < 0 || c >= cols_) throw std::out_of_range("FlexGrid: column out of range");
}
void FlexGrid::checkCell(int r, int c) const {
  checkRow(r);
  checkCol(c);
}

// Creates the cell's format on first write; it indexes without checks, so callers check the cell
// first, as forCells does.
FlexGrid::CellFmt& FlexGrid::fmtOf(int r, int c) {
  auto& cell = rows_[size_t(r)].cells[size_t(c)];
  if (!cell.fmt) cell.fmt = std::make_unique<CellFmt>();
  return *cell.fmt;
}

// Read side of the format: no allocation and no bounds check; nullptr means all defaults.
const FlexGrid::CellFmt* FlexGrid::fmtPtr(int r, int c) const {
  return rows_[size_t(r)].cells[size_t(c)].fmt.get();
}

// FillStyle 0 applies f to the current cell only; any other value applies it to every cell of the
// rectangle between (row_, col_) and (rowSel_, colSel_), whichever corner is larger. A cell out of
// range throws midway, leaving the cells before it already changed. One repaint follows all the
// cells.
template <class F>
void FlexGrid::forCells(F f) {
  if (fillStyle_ == 0) {
    checkCell(row_, col_);
    f(row_, col_);
  } else {
    const int r1 = qMin(row_, rowSel_), r2 = qMax(row_, rowSel_);
    const int c1 = qMin(col_, colSel_), c2 = qMax(col_, colSel_);
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) {
        checkCell(r, c);
        f(r, c);
      }
  }
  changed();
}

void FlexGrid::changed() {
  // Repaint requests made while Redraw is off are dropped; SetRedraw(true) repaints everything at
  // once.
  if (redraw_) viewport()->update();
}

// ---------------------------------------------------------------- size

void FlexGrid::SetRows(int n) {
  // Growing appends rows with cols_ empty cells; shrinking drops rows from the end. The fixed
  // count, current row, selection end and top row are then pulled inside the new size: with 10
  // rows, one fixed and topRow_ 8, SetRows(5) leaves topRow_ at min(max(1, 8), 4) = 4. With 0
  // rows, row_ is left at 0 although no row exists.
  if (n < 0) throw std::out_of_range("FlexGrid: negative row count");
  if (n == Rows()) return;
  const int old = Rows();
  rows_.resize(size_t(n));
  for (int r = old; r < n; ++r) rows_[size_t(r)].cells.resize(size_t(cols_));
  if (fixedRows_ > n) fixedRows_ = n;
  const int last = qMax(0, n - 1);
  if (row_ > last) row_ = last;
  if (rowSel_ > last) rowSel_ = last;
  if (topRow_ > last || topRow_ < fixedRows_) topRow_ = qMin(qMax(fixedRows_, topRow_), last);
  updateScrollBars();
  changed();
}

// Every row's cell vector is resized with the column records, so cells[c] stays valid for each c
// below cols_; indexes are then clamped as in SetRows.
void FlexGrid::SetCols(int n) {
  if (n < 0) throw std::out_of_range("FlexGrid: negative column count");
  if (n == cols_) return;
  cols_ = n;
  colRecs_.resize(size_t(n));
  for (auto& r : rows_) r.cells.resize(size_t(n));
  if (fixedCols_ > n) fixedCols_ = n;
  const int last = qMax(0, n - 1);
  if (col_ > last) col_ = last;
  if (colSel_ > last) colSel_ = last;
  if (leftCol_ > last || leftCol_ < fixedCols_) leftCol_ = qMin(qMax(fixedCols_, leftCol_), last);
  updateScrollBars();
  changed();
}

void FlexGrid::SetFixedRows(int n) {
  if (n < 0) throw std::out_of_range("FlexGrid: negative fixed rows");
  // Asking for more fixed rows than exist grows the grid to that many rows first.
  if (n > Rows()) SetRows(n);
  // A grid scrolled to its first movable row keeps showing the first one
  // when fewer rows are fixed: the rows freed come back into view.
  if (n < fixedRows_ && topRow_ == fixedRows_) topRow_ = n;
  fixedRows_ = n;
  // After raising the fixed count, a top row now inside the fixed band moves to the first movable
  // row, or to the last row when every row is fixed: with 3 rows, SetFixedRows(3) gives topRow_ =
  // min(3, 2) = 2.
  if (topRow_ < n) topRow_ = qMin(n, qMax(0, Rows() - 1));
  updateScrollBars();
  changed();
}

void FlexGrid::SetFixedCols(int n) {
  if (n < 0) throw std::out_of_range("FlexGrid: negative fixed columns");
  // Like SetFixedRows: the grid grows to n columns first, and a left column inside the fixed band
  // moves out of it.
  if (n > cols_) SetCols(n);
  // Likewise for columns: unfreezing columns of a grid not scrolled sideways
  // shows them from the first column again.
  if (n < fixedCols_ && leftCol_ == fixedCols_) leftCol_ = n;
  fixedCols_ = n;
  if (leftCol_ < n) leftCol_ = qMin(n, qMax(0, cols_ - 1));
  updateScrollBars();
  changed();
}

// ---------------------------------------------------------------- texts

QString FlexGrid::TextMatrix(int row, int col) const {
  checkCell(row, col);
  return rows_[size_t(row)].cells[size_t(col)].text;
}

// Writes exactly one cell, whatever FillStyle is, unlike SetText.
void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  checkCell(row, col);
  rows_[size_t(row)].cells[size_t(col)].text = text;
  changed();
}

// Reads the current cell; on a grid with no rows or no columns this throws, since row_ and col_
// stay at 0.
QString FlexGrid::Text() const { return TextMatrix(row_, col_); }

// Through forCells, so FillStyle decides between the current cell and the whole selection.
void FlexGrid::SetText(const QString& text) {
  forCells([&](int r, int c) { rows_[size_t(r)].cells[size_t(c)].text = text; });
}

// Rows of the selection are joined by '\r' and cells within a row by '\t': a 2 by 2 selection
// holding a, b over c, d gives "a\tb\rc\td".
QString FlexGrid::Clip() const {
  const int r1 = qMin(row_, rowSel_), r2 = qMax(row_, rowSel_);
  const int c1 = qMin(col_, colSel_), c2 = qMax(col_, colSel_);
  QString out;
  for (int r = r1; r <= r2 && r < Rows(); ++r) {
    if (r > r1) out += QLatin1Char('\r');
    for (int c = c1; c <= c2 && c < cols_; ++c) {
      if (c > c1) out += QLatin1Char('\t');
      out += rows_[size_t(r)].cells[size_t(c)].text;
    }
  }
  return out;
}

// Pasted text fills the selection from its top-left corner, one line per row and one tab field per
// cell; "\r\n" counts as one break. Lines or fields beyond the selection or the grid are dropped,
// and cells with no field left keep their text: a 2 by 2 selection given "x\ty\tz" sets x and y in
// its first row and leaves the second row alone.
void FlexGrid::SetClip(const QString& text) {
  const int r1 = qMin(row_, rowSel_), r2 = qMax(row_, rowSel_);
  const int c1 = qMin(col_, colSel_), c2 = qMax(col_, colSel_);
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  const QStringList lines = t.split(QLatin1Char('\r'));
  for (int i = 0; i < lines.size() && r1 + i <= r2 && r1 + i < Rows(); ++i) {
    const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
    for (int j = 0; j < cells.size() && c1 + j <= c2 && c1 + j < cols_; ++j)
      rows_[size_t(r1 + i)].cells[size_t(c1 + j)].text = cells.at(j);
  }
  changed();
}

void FlexGrid::AddItem(const QString& tabText, int index) {
  // index -1 appends; 0 to Rows() inserts before that row. Tab-separated fields fill the new row's
  // cells from column 0, extra fields dropped, missing ones left empty.
  if (index < -1 || index > Rows()) throw std::out_of_range("FlexGrid: AddItem position");
  const int at = index < 0 ? Rows() : index;
  RowRec rec;
  rec.cells.resize(size_t(cols_));
  const QStringList parts = tabText.split(QLatin1Char('\t'));
  for (int c = 0; c < cols_ && c < parts.size(); ++c) rec.cells[size_t(c)].text = parts.at(c);
  rows_.insert(rows_.begin() + at, std::move(rec));
  updateScrollBars();
  changed();
}

void FlexGrid::RemoveItem(int row) {
  checkRow(row);
  rows_.erase(rows_.begin() + row);
  if (fixedRows_ > Rows()) fixedRows_ = Rows();
  const int last = qMax(0, Rows() - 1);
  if (row_ > last) row_ = last;
  if (rowSel_ > last) rowSel_ = last;
  // A top row past the new end becomes the last row: 5 rows with topRow_ 4, removing row 2 leaves
  // 4 rows and topRow_ 3.
  if (topRow_ > last) topRow_ = qMax(qMin(fixedRows_, last), last);
  updateScrollBars();
  changed();
}

// Empties texts and formats only; the size, widths, heights, alignments, row and column data and
// merge flags stay.
void FlexGrid::Clear() {
  for (auto& r : rows_)
    for (auto& c : r.cells) {
      c.text.clear();
      c.fmt.reset();
    }
  changed();
}

// ---------------------------------------------------------------- current cell

void FlexGrid::setCurrent(int r, int c, bool extend, bool notify) {
  // Without extend the current cell moves (emitting LeaveCell first when it changes) and the
  // selection collapses onto it; with extend only the selection end moves. SelectionMode 1
  // stretches the selection across the row, from the first movable column to the last, and mode 2
  // down the column: in mode 1 with 5 columns, one fixed, a move to (3, 2) sets col_ 1 and colSel_
  // 4. notify false skips every event.
  const int oldRow = row_, oldCol = col_, oldRs = rowSel_, oldCs = colSel_;
  if (extend) {
    rowSel_ = r;
    colSel_ = c;
  } else {
    if ((r != row_ || c != col_) && notify) emit LeaveCell();
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    if (selectionMode_ == 1) {
      col_ = qMin(fixedCols_, qMax(0, cols_ - 1));
      colSel_ = cols_ - 1;
    } else if (selectionMode_ == 2) {
      row_ = qMin(fixedRows_, qMax(0, Rows() - 1));
      rowSel_ = Rows() - 1;
    }
  }
  // RowColChange and EnterCell only when the current cell moved; SelChange when the current cell
  // or the selection end moved.
  if (notify) {
    if (row_ != oldRow || col_ != oldCol) {
      emit RowColChange();
      emit EnterCell();
    }
    if (rowSel_ != oldRs || colSel_ != oldCs || row_ != oldRow || col_ != oldCol) emit SelChange();
  }
  changed();
}

// Collapses the selection onto the new current cell; SelChange fires even when nothing moved, no
// LeaveCell is sent and SelectionMode is not applied.
void FlexGrid::SetRow(int r) {
  checkRow(r);
  const bool moved = r != row_;
  row_ = r;
  rowSel_ = r;
  colSel_ = col_;
  if (moved) {
    emit RowColChange();
    emit EnterCell();
  }
  emit SelChange();
  changed();
}

void FlexGrid::SetCol(int c) {
  checkCol(c);
  const bool moved = c != col_;
  col_ = c;
  colSel_ = c;
  rowSel_ = row_;
  if (moved) {
    emit RowColChange();
    emit EnterCell();
  }
  emit SelChange();
  changed();
}

// Moves only the selection end; the current cell stays.
void FlexGrid::SetRowSel(int r) {
  checkRow(r);
  rowSel_ = r;
  emit SelChange();
  changed();
}

void FlexGrid::SetColSel(int c) {
  checkCol(c);
  colSel_ = c;
  emit SelChange();
  changed();
}

// Both coordinates change at once, so a move to another row and column emits one RowColChange
// instead of two.
void FlexGrid::SelectCell(int row, int col) {
  checkCell(row, col);
  const bool moved = row != row_ || col != col_;
  row_ = rowSel_ = row;
  col_ = colSel_ = col;
  if (moved) {
    emit RowColChange();
    emit EnterCell();
  }
  emit SelChange();
  changed();
}

// Counts movable rows from topRow_ that fit whole below the fixed rows, each row taking its height
// plus one pixel of grid line; zero-height rows count without taking room. With a 100-pixel
// viewport, one fixed row of 19 pixels and data rows of 19, 80 pixels remain and 4 rows fit
// exactly; the fifth would go below zero.
int FlexGrid::visibleDataRows() const {
  int h = viewport()->height();
  for (int r = 0; r < fixedRows_ && r < Rows(); ++r) {
    const int px = rowHeightPx(r);
    if (px > 0) h -= px + 1;
  }
  int n = 0;
  for (int r = topRow_; r < Rows(); ++r) {
    const int px = rowHeightPx(r);
    if (px == 0) {
      ++n;
      continue;
    }
    h -= px + 1;
    if (h < 0) break;
    ++n;
  }
  return n;
}

void FlexGrid::SetTopRow(int r) {
  checkRow(r);
  // A top row inside the fixed band becomes the first movable row.
  if (r < fixedRows_) r = qMin(fixedRows_, Rows() - 1);
  // The last rows cannot scroll above the bottom edge.
  int maxTop = Rows() - 1;
  {
    int h = viewport()->height();
    for (int f = 0; f < fixedRows_; ++f)
      if (rowHeightPx(f) > 0) h -= rowHeightPx(f) + 1;
    // Walks up from the last row while the rows still fit, so maxTop is the highest top row that
    // keeps the last row at the bottom. With 20 rows, one fixed and 80 pixels for 20-pixel rows,
    // rows 19 to 16 fill the space and maxTop is 16.
    int t = Rows() - 1;
    int used = 0;
    while (t >= fixedRows_) {
      const int px = rowHeightPx(t);
      const int need = px > 0 ? px + 1 : 0;
      // used > 0 lets one row taller than the whole view still count, so the last row can always
      // be the top row.
      if (used + need > h && used > 0) break;
      used += need;
      --t;
    }
    maxTop = qMax(fixedRows_, t + 1);
  }
  if (r > maxTop) r = maxTop;
  // Scroll fires only when the top row actually changes.
  if (r == topRow_) return;
  topRow_ = r;
  updateScrollBars();
  changed();
  emit Scroll();
}

void FlexGrid::SetLeftCol(int c) {
  checkCol(c);
  // The left column is clamped only at the fixed edge; it may scroll until just the last column
  // shows.
  if (c < fixedCols_) c = qMin(fixedCols_, cols_ - 1);
  if (c == leftCol_) return;
  leftCol_ = c;
  updateScrollBars();
  changed();
  emit Scroll();
}

bool FlexGrid::RowIsVisible(int row) const {
  checkRow(row);
  // A fixed row shows unless its height is zero; a movable row shows from topRow_ through the rows
  // visibleDataRows counts.
  if (row < fixedRows_) return rowHeightPx(row) > 0;
  if (row < topRow_) return false;
  return row < topRow_ + visibleDataRows();
}

bool FlexGrid::ColIsVisible(int col) const {
  checkCol(col);
  if (col < fixedCols_) return colWidthPx(col) > 0;
  if (col < leftCol_) return false;
  // A movable column counts as visible when its left edge, in pixels, lies left of the control's
  // width, even if it is cut off.
  int x = ColPos(col) / kTwipsPerPixel;
  return x < width();
}

// Top edge of the row in twips, measured in the control including its frame; each row with height
// adds its height plus one grid-line pixel. A movable row above topRow_ gets a position above the
// fixed rows' bottom by subtracting the rows between it and the top row. With a 19-pixel fixed
// row, topRow_ 5 and 19-pixel rows, row 7 lies at 20 + 20 + 20 = 60 pixels plus the frame.
int FlexGrid::RowPos(int row) const {
  checkRow(row);
  int y = 0;
  auto step = [&](int r) {
    const int px = rowHeightPx(r);
    return px > 0 ? px + 1 : 0;
  };
  if (row < fixedRows_) {
    for (int r = 0; r < row; ++r) y += step(r);
  } else {
    for (int r = 0; r < fixedRows_; ++r) y += step(r);
    if (row >= topRow_)
      for (int r = topRow_; r < row; ++r) y += step(r);
    else
      for (int r = row; r < topRow_; ++r) y -= step(r);
  }
  return PxToTwips(y + frameWidth());
}

// Left edge of the column in twips, built the same way as RowPos from leftCol_.
int FlexGrid::ColPos(int col) const {
  checkCol(col);
  int x = 0;
  auto step = [&](int c) {
    const int px = colWidthPx(c);
    return px > 0 ? px + 1 : 0;
  };
  if (col < fixedCols_) {
    for (int c = 0; c < col; ++c) x += step(c);
  } else {
    for (int c = 0; c < fixedCols_; ++c) x += step(c);
    if (col >= leftCol_)
      for (int c = leftCol_; c < col; ++c) x += step(c);
    else
      for (int c = col; c < leftCol_; ++c) x -= step(c);
  }
  return PxToTwips(x + frameWidth());
}

// Viewport pixels of a cell; empty for an invalid cell or one scrolled off above or left. A cell
// below or right of the view still gets a rectangle, outside the viewport.
QRect FlexGrid::CellRect(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return QRect();
  if (row >= fixedRows_ && row < topRow_) return QRect();
  if (col >= fixedCols_ && col < leftCol_) return QRect();
  // frameWidth is subtracted to undo the frame that ColPos and RowPos add.
  const int x = ColPos(col) / kTwipsPerPixel - frameWidth();
  const int y = RowPos(row) / kTwipsPerPixel - frameWidth();
  return QRect(x, y, colWidthPx(col), rowHeightPx(row));
}

// p is in viewport pixels. The fixed rows are tried first, then rows from topRow_; each band
// covers the row and its grid line, zero-height rows are skipped and the walk stops past the
// viewport. On a miss nothing is written to row or col.
bool FlexGrid::CellAt(const QPoint& p, int* row, int* col) const {
  int y = 0, foundRow = -1;
  auto walkRows = [&](int from, int to) {
    for (int r = from; r < to && foundRow < 0; ++r) {
      const int px = rowHeightPx(r);
      if (px == 0) continue;
      if (p.y() >= y && p.y() < y + px + 1) foundRow = r;
      y += px + 1;
      if (y > viewport()->height()) break;
    }
  };
  walkRows(0, fixedRows_);
  if (foundRow < 0) walkRows(topRow_, Rows());
  int x = 0, foundCol = -1;
  auto walkCols = [&](int from, int to) {
    for (int c = from; c < to && foundCol < 0; ++c) {
      const int px = colWidthPx(c);
      if (px == 0) continue;
      if (p.x() >= x && p.x() < x + px + 1) foundCol = c;
      x += px + 1;
      if (x > viewport()->width()) break;
    }
  };
  walkCols(0, fixedCols_);
  if (foundCol < 0) walkCols(leftCol_, cols_);
  if (foundRow < 0 || foundCol < 0) return false;
  *row = foundRow;
  *col = foundCol;
  return true;
}

// ---------------------------------------------------------------- sizes

int FlexGrid::rowHeightPx(int r) const {
  // A negative stored height means the grid's default height.
  const int h = rows_[size_t(r)].height;
  return TwipsToPx(h < 0 ? defaultRowHeight_ : h);
}

int FlexGrid::colWidthPx(int c) const {
  const int w = colRecs_[size_t(c)].width;
  return TwipsToPx(w < 0 ? defaultColWidth_ : w);
}

int FlexGrid::ColWidth(int col) const {
  // -1 reads the default width, while SetColWidth(-1, ...) writes every column's own width
  // instead.
  if (col == -1) return defaultColWidth_;
  checkCol(col);
  const int w = colRecs_[size_t(col)].width;
  return w < 0 ? defaultColWidth_ : w;
}

void FlexGrid::SetColWidth(int col, int twips) {
  // A negative width returns the column to the default; 0 hides it, since painting, hit-testing
  // and arrow keys skip zero-width columns.
  if (twips < 0) twips = -1;
  if (col == -1) {
    for (auto& c : colRecs_) c.width = twips;
  } else {
    checkCol(col);
    colRecs_[size_t(col)].width = twips;
  }
  updateScrollBars();
  changed();
}

int FlexGrid::RowHeight(int row) const {
  if (row == -1) return defaultRowHeight_;
  checkRow(row);
  const int h = rows_[size_t(row)].height;
  return h < 0 ? defaultRowHeight_ : h;
}

void FlexGrid::SetRowHeight(int row, int twips) {
  // Same rules as SetColWidth: negative restores the default, 0 hides the row, -1 as the row sets
  // every row.
  if (twips < 0) twips = -1;
  if (row == -1) {
    for (auto& r : rows_) r.height = twips;
  } else {
    checkRow(row);
    rows_[size_t(row)].height = twips;
  }
  updateScrollBars();
  changed();
}

int FlexGrid::ColAlignment(int col) const {
  checkCol(col);
  return colRecs_[size_t(col)].align;
}

void FlexGrid::SetColAlignment(int col, int align) {
  if (col == -1) {
    for (auto& c : colRecs_) c.align = align;
  } else {
    checkCol(col);
    colRecs_[size_t(col)].align = align;
  }
  changed();
}

int FlexGrid::FixedAlignment(int col) const {
  checkCol(col);
  const int a = colRecs_[size_t(col)].fixedAlign;
  // A negative fixed alignment falls back to the column's alignment.
  return a < 0 ? colRecs_[size_t(col)].align : a;
}

void FlexGrid::SetFixedAlignment(int col, int align) {
  if (col == -1) {
    for (auto& c : colRecs_) c.fixedAlign = align;
  } else {
    checkCol(col);
    colRecs_[size_t(col)].fixedAlign = align;
  }
  changed();
}

// ---------------------------------------------------------------- cell properties

int FlexGrid::CellAlignment() const {
  checkCell(row_, col_);
  // Returns the alignment the cell draws with, not only its own setting; see CellAlign.
  return CellAlign(row_, col_);
}
void FlexGrid::SetCellAlignment(int align) {
  forCells([&](int r, int c) { fmtOf(r, c).align = align; });
}
bool FlexGrid::CellFontBold() const { return CellBold(row_, col_); }
void FlexGrid::SetCellFontBold(bool on) {
  forCells([&](int r, int c) { fmtOf(r, c).bold = on; });
}
bool FlexGrid::CellFontItalic() const {
  checkCell(row_, col_);
  const CellFmt* f = fmtPtr(row_, col_);
  return f && f->italic;
}
void FlexGrid::SetCellFontItalic(bool on) {
  forCells([&](int r, int c) { fmtOf(r, c).italic = on; });
}
bool FlexGrid::CellFontUnderline() const {
  checkCell(row_, col_);
  const CellFmt* f = fmtPtr(row_, col_);
  return f && f->underline;
}
void FlexGrid::SetCellFontUnderline(bool on) {
  forCells([&](int r, int c) { fmtOf(r, c).underline = on; });
}
long FlexGrid::CellForeColor() const { return CellFore(row_, col_); }
void FlexGrid::SetCellForeColor(long color) {
  forCells([&](int r, int c) { fmtOf(r, c).fore = color; });
}
long FlexGrid::CellBackColor() const { return CellBack(row_, col_); }
void FlexGrid::SetCellBackColor(long color) {
  forCells([&](int r, int c) { fmtOf(r, c).back = color; });
}
int FlexGrid::CellTextStyle() const {
  checkCell(row_, col_);
  const CellFmt* f = fmtPtr(row_, col_);
  return f ? f->textStyle : 0;
}
void FlexGrid::SetCellTextStyle(int s) {
  forCells([&](int r, int c) { fmtOf(r, c).textStyle = s; });
}
QPixmap FlexGrid::CellPicture() const { return CellPic(row_, col_); }
void FlexGrid::SetCellPicture(const QPixmap& p) {
  forCells([&](int r, int c) { fmtOf(r, c).pic = p; });
}
int FlexGrid::CellPictureAlignment() const {
  checkCell(row_, col_);
  const CellFmt* f = fmtPtr(row_, col_);
  return f ? f->picAlign : 0;
}
void FlexGrid::SetCellPictureAlignment(int a) {
  forCells([&](int r, int c) { fmtOf(r, c).picAlign = a; });
}

bool FlexGrid::CellBold(int row, int col) const {
  checkCell(row, col);
  const CellFmt* f = fmtPtr(row, col);
  return f && f->bold;
}
long FlexGrid::CellBack(int row, int col) const {
  checkCell(row, col);
  const CellFmt* f = fmtPtr(row, col);
  // 0 means no own colour, and the grid's colour is drawn.
  return f ? f->back : 0;
}
long FlexGrid::CellFore(int row, int col) const {
  checkCell(row, col);
  const CellFmt* f = fmtPtr(row, col);
  return f ? f->fore : 0;
}
// Precedence: the cell's own alignment when set (0 or more), then the fixed alignment for cells in
// a fixed row or column, then the column's alignment.
int FlexGrid::CellAlign(int row, int col) const {
  checkCell(row, col);
  const CellFmt* f = fmtPtr(row, col);
  if (f && f->align >= 0) return f->align;
  if (row < fixedRows_ || col < fixedCols_) return FixedAlignment(col);
  return colRecs_[size_t(col)].align;
}
QPixmap FlexGrid::CellPic(int row, int col) const {
  checkCell(row, col);
  const CellFmt* f = fmtPtr(row, col);
  return f ? f->pic : QPixmap();
}

// ---------------------------------------------------------------- merging

void FlexGrid::SetMergeCells(int m) {
  // In MergedRange, 0 merges nothing, 2 allows merging along rows only, 3 along columns only, and
  // any other value allows both, rows tried first.
  mergeCells_ = m;
  changed();
}
bool FlexGrid::MergeRow(int row) const {
  checkRow(row);
  return rows_[size_t(row)].merge;
}
void FlexGrid::SetMergeRow(int row, bool on) {
  checkRow(row);
  rows_[size_t(row)].merge = on;
  changed();
}
bool FlexGrid::MergeCol(int col) const {
  checkCol(col);
  return colRecs_[size_t(col)].merge;
}
void FlexGrid::SetMergeCol(int col, bool on) {
  checkCol(col);
  colRecs_[size_t(col)].merge = on;
  changed();
}

// Returns a rectangle in cell units (x column, y row) covering the neighbours with the same text.
// Empty text never merges, and a block never crosses from fixed to movable cells.
QRect FlexGrid::MergedRange(int row, int col) const {
  checkCell(row, col);
  const QString& t = rows_[size_t(row)].cells[size_t(col)].text;
  if (mergeCells_ == 0 || t.isEmpty()) return QRect(col, row, 1, 1);
  if (mergeCells_ != 3 && rows_[size_t(row)].merge) {
    const bool fixedCol = col < fixedCols_;
    int c1 = col, c2 = col;
    // With MergeRow on in row 2, texts "A", "A", "B" in columns 1 to 3 and one fixed column, cell
    // (2, 1) gives QRect(1, 2, 2, 1).
    while (c1 - 1 >= 0 && (c1 - 1 < fixedCols_) == fixedCol &&
           rows_[size_t(row)].cells[size_t(c1 - 1)].text == t)
      --c1;
    while (c2 + 1 < cols_ && (c2 + 1 < fixedCols_) == fixedCol &&
           rows_[size_t(row)].cells[size_t(c2 + 1)].text == t)
      ++c2;
    // A row merge of more than one cell wins; only otherwise is the column merge tried.
    if (c2 > c1) return QRect(c1, row, c2 - c1 + 1, 1);
  }
  if (mergeCells_ != 2 && colRecs_[size_t(col)].merge) {
    const bool fixedRow = row < fixedRows_;
    int r1 = row, r2 = row;
    while (r1 - 1 >= 0 && (r1 - 1 < fixedRows_) == fixedRow &&
           rows_[size_t(r1 - 1)].cells[size_t(col)].text == t)
      --r1;
    while (r2 + 1 < Rows() && (r2 + 1 < fixedRows_) == fixedRow &&
           rows_[size_t(r2 + 1)].cells[size_t(col)].text == t)
      ++r2;
    if (r2 > r1) return QRect(col, r1, 1, r2 - r1 + 1);
  }
  return QRect(col, row, 1, 1);
}

// ---------------------------------------------------------------- look

void FlexGrid::SetBackColor(long c) { backColor_ = c; changed(); }
void FlexGrid::SetForeColor(long c) { foreColor_ = c; changed(); }
void FlexGrid::SetBackColorFixed(long c) { backColorFixed_ = c; changed(); }
void FlexGrid::SetForeColorFixed(long c) { foreColorFixed_ = c; changed(); }
void FlexGrid::SetBackColorBkg(long c) { backColorBkg_ = c; changed(); }
void FlexGrid::SetBackColorSel(long c) { backColorSel_ = c; changed(); }
void FlexGrid::SetForeColorSel(long c) { foreColorSel_ = c; changed(); }
void FlexGrid::SetGridColor(long c) { gridColor_ = c; changed(); }
void FlexGrid::SetGridLines(int g) { gridLines_ = g; changed(); }
void FlexGrid::SetHighLight(int h) { highLight_ = h; changed(); }
void FlexGrid::SetWordWrap(bool on) { wordWrap_ = on; changed(); }

void FlexGrid::SetScrollBars(int s) {
  // Bit 1 asks for the horizontal bar, bit 2 for the vertical one; each shows only when needed.
  scrollBars_ = s;
  setHorizontalScrollBarPolicy((s & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy((s & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  updateScrollBars();
}

// Turning Redraw back on catches up with the scroll bar ranges and repaints once, since both were
// skipped while off.
void FlexGrid::SetRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  if (on) {
    updateScrollBars();
    viewport()->update();
  }
}

void FlexGrid::SetMousePointer(int p) {
  mousePointer_ = p;
  // 11 shows the wait cursor over the cells; any other value restores the default cursor.
  if (p == 11) viewport()->setCursor(Qt::WaitCursor);
  else viewport()->unsetCursor();
}

// An integer kept for each row for the forms' own use; setting it does not repaint.
int FlexGrid::RowData(int row) const {
  checkRow(row);
  return rows_[size_t(row)].data;
}
void FlexGrid::SetRowData(int row, int v) {
  checkRow(row);
  rows_[size_t(row)].data = v;
}
int FlexGrid::ColData(int col) const {
  checkCol(col);
  return colRecs_[size_t(col)].data;
}
void FlexGrid::SetColData(int col, int v) {
  checkCol(col);
  colRecs_[size_t(col)].data = v;
}

QSize FlexGrid::sizeHint() const { return QSize(400, 200); }

// Vertical range: 0 to maxTop - fixedRows_, found the same way as in SetTopRow, with one page per
// fully visible row. inScroll_ is held up while range and value are set, so the valueChanged
// handlers ignore these writes; skipped entirely while Redraw is off.
void FlexGrid::updateScrollBars() {
  if (!redraw_) return;
  ++inScroll_;
  // Vertical: TopRow runs from the first data row to the last that still
  // fills the view.
  int h = viewport()->height();
  for (int r = 0; r < fixedRows_; ++r)
    if (rowHeightPx(r) > 0) h -= rowHeightPx(r) + 1;
  int t = Rows() - 1, used = 0;
  while (t >= fixedRows_) {
    const int px = rowHeightPx(t);
    const int need = px > 0 ? px + 1 : 0;
    if (used + need > h && used > 0) break;
    used += need;
    --t;
  }
  const int maxTop = qMax(fixedRows_, t + 1);
  verticalScrollBar()->setRange(0, qMax(0, maxTop - fixedRows_));
  verticalScrollBar()->setPageStep(qMax(1, visibleDataRows()));
  verticalScrollBar()->setValue(topRow_ - fixedRows_);
  int w = viewport()->width();
  for (int c = 0; c < fixedCols_; ++c)
    if (colWidthPx(c) > 0) w -= colWidthPx(c) + 1;
  int l = cols_ - 1;
  used = 0;
  while (l >= fixedCols_) {
    const int px = colWidthPx(l);
    const int need = px > 0 ? px + 1 : 0;
    if (used + need > w && used > 0) break;
    used += need;
    --l;
  }
  // Horizontal range is found as the vertical one; no page step is set for it.
  const int maxLeft = qMax(fixedCols_, l + 1);
  horizontalScrollBar()->setRange(0, qMax(0, maxLeft - fixedCols_));
  horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
  --inScroll_;
}

// Scrolls only as far as needed for the cell to show whole: above the top it becomes the top row;
// below, the walk up from r finds the lowest top row that still shows r whole. With 80 pixels for
// 20-pixel rows, r = 10 and topRow_ 2, the walk stops at t = 6, so the top row moves to 7 and rows
// 7 to 10 show. Fixed rows and columns never scroll.
void FlexGrid::ensureVisible(int r, int c) {
  if (r >= fixedRows_ && r < Rows()) {
    if (r < topRow_) {
      SetTopRow(r);
    } else {
      // Lowest TopRow that still shows row r whole.
      int h = viewport()->height();
      for (int f = 0; f < fixedRows_; ++f)
        if (rowHeightPx(f) > 0) h -= rowHeightPx(f) + 1;
      int t = r, used = 0;
      while (t >= fixedRows_) {
        const int px = rowHeightPx(t);
        const int need = px > 0 ? px + 1 : 0;
        if (used + need > h && used > 0) break;
        used += need;
        --t;
      }
      const int minTop = qMax(fixedRows_, t + 1);
      if (topRow_ < minTop) SetTopRow(minTop);
    }
  }
  if (c >= fixedCols_ && c < cols_) {
    if (c < leftCol_) {
      SetLeftCol(c);
    } else {
      int w = viewport()->width();
      for (int f = 0; f < fixedCols_; ++f)
        if (colWidthPx(f) > 0) w -= colWidthPx(f) + 1;
      int l = c, used = 0;
      while (l >= fixedCols_) {
        const int px = colWidthPx(l);
        const int need = px > 0 ? px + 1 : 0;
        if (used + need > w && used > 0) break;
        used += need;
        --l;
      }
      const int minLeft = qMax(fixedCols_, l + 1);
      if (leftCol_ < minLeft) SetLeftCol(minLeft);
    }
  }
}

// ---------------------------------------------------------------- painting

QString FlexGrid::cellDisplayText(int r, int c) const { return rows_[size_t(r)].cells[size_t(c)].text; }

// Fills the viewport with BackColorBkg, lists the visible rows and columns with their pixel
// starts, then draws each cell's background, grid lines and text, and last the focus rectangle.
void FlexGrid::paintEvent(QPaintEvent*) {
  if (!redraw_) return;
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  p.fillRect(area, VbColor(backColorBkg_));
  // HighLight 1 always shows the selection, 2 only while the grid has focus.
  const bool showSel = highLight_ == 1 || (highLight_ == 2 && hasFocus());
  const int r1 = qMin(row_, rowSel_), r2 = qMax(row_, rowSel_);
  const int c1 = qMin(col_, colSel_), c2 = qMax(col_, colSel_);
  const bool multi = r1 != r2 || c1 != c2;

  // Visible rows and columns with their pixel positions.
  std::vector<std::pair<int, int>> rowsVis, colsVis;  // index, start
  int y = 0;
  for (int r = 0; r < fixedRows_ && r < Rows(); ++r)
    if (int px = rowHeightPx(r); px > 0) {
      rowsVis.push_back({r, y});
      y += px + 1;
    }
  // A row starting above the bottom edge is drawn even if cut off; fixed rows are skipped in case
  // topRow_ lies among them.
  for (int r = topRow_; r < Rows() && y < area.height(); ++r)
    if (r >= fixedRows_)
      if (int px = rowHeightPx(r); px > 0) {
        rowsVis.push_back({r, y});
        y += px + 1;
      }
  int x = 0;
  for (int c = 0; c < fixedCols_ && c < cols_; ++c)
    if (int px = colWidthPx(c); px > 0) {
      colsVis.push_back({c, x});
      x += px + 1;
    }
  for (int c = leftCol_; c < cols_ && x < area.width(); ++c)
    if (c >= fixedCols_)
      if (int px = colWidthPx(c); px > 0) {
        colsVis.push_back({c, x});
        x += px + 1;
      }

  auto posOfCol = [&](int c) -> int {
    for (auto& cv : colsVis)
      if (cv.first == c) return cv.second;
    return -1;
  };
  auto posOfRow = [&](int r) -> int {
    for (auto& rv : rowsVis)
      if (rv.first == r) return rv.second;
    return -1;
  };

  const QPen gridPen(VbColor(gridColor_));
  for (auto& [r, ry] : rowsVis) {
    const int rh = rowHeightPx(r);
    for (auto& [c, cx] : colsVis) {
      const int cw = colWidthPx(c);
      const bool fixed = r < fixedRows_ || c < fixedCols_;
      // Selection colour goes to movable cells of a selection wider than one cell, never to the
      // current cell itself.
      const bool inSel = !fixed && showSel && multi && r >= r1 && r <= r2 && c >= c1 && c <= c2 &&
                         !(r == row_ && c == col_);
      const QRect m = MergedRange(r, c);
      const bool merged = m.width() > 1 || m.height() > 1;
      QRect rc(cx, ry, cw, rh);
      // Background of the cell.
      const CellFmt* f = fmtPtr(r, c);
      QColor bg = VbColor(fixed ? backColorFixed_ : backColor_);
      // The cell's own back colour replaces the grid's, and the selection colour replaces both.
      if (f && f->back) bg = VbColor(f->back);
      if (inSel) bg = VbColor(backColorSel_);
      // The fill reaches one pixel further right and down to cover the grid-line slot before the
      // line is drawn.
      p.fillRect(QRect(cx, ry, cw + 1, rh + 1), bg);
      // Grid lines: right and bottom, except inside a merged block.
      p.setPen(gridPen);
      // GridLines 0 removes the lines between movable cells only; fixed cells keep theirs.
      if (gridLines_ != 0 || fixed) {
        if (!(merged && c < m.right())) p.drawLine(cx + cw, ry, cx + cw, ry + rh);
        if (!(merged && r < m.bottom())) p.drawLine(cx, ry + rh, cx + cw, ry + rh);
      }
      // Text: once per merged block, from its first visible cell, over the
      // visible part of the block.
      if (merged) {
        // Only the first cell of the block that is on screen draws the text, stretched over the
        // visible rest of the block: a block over columns 2 to 4 with leftCol_ 3 draws from column
        // 3 across column 4.
        bool anchor = true;
        for (int cc = m.left(); cc < c && anchor; ++cc)
          if (posOfCol(cc) >= 0) anchor = false;
        for (int rr = m.top(); rr < r && anchor; ++rr)
          if (posOfRow(rr) >= 0) anchor = false;
        if (!anchor) continue;
        int right = cx + cw, bottom = ry + rh;
        for (int cc = c + 1; cc <= m.right(); ++cc)
          if (int px = posOfCol(cc); px >= 0) right = px + colWidthPx(cc);
        for (int rr = r + 1; rr <= m.bottom(); ++rr)
          if (int py = posOfRow(rr); py >= 0) bottom = py + rowHeightPx(rr);
        rc = QRect(cx, ry, right - cx, bottom - ry);
      }
      paintCell(p, rc, r, c, fixed, inSel);
    }
  }
  // Focus rectangle of the current cell.
  if (hasFocus() && row_ < Rows() && col_ < cols_) {
    // The dotted rectangle is drawn only when the current cell is on screen, one pixel inside the
    // cell.
    const int cx = posOfCol(col_), ry = posOfRow(row_);
    if (cx >= 0 && ry >= 0) {
      QPen pen(VbColor(foreColor_));
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(cx, ry, colWidthPx(col_) - 1, rowHeightPx(row_) - 1));
    }
  }
}

// The picture, when set, goes first, placed by its own alignment (9 taken as centred) and drawn
// into a rectangle no larger than the cell, so a bigger picture is scaled down.
void FlexGrid::paintCell(QPainter& p, const QRect& rc, int r, int c, bool fixed, bool selected) {
  const CellFmt* f = fmtPtr(r, c);
  const QString text = cellDisplayText(r, c);
  if (f && !f->pic.isNull()) {
    const QPixmap& pic = f->pic;
    const Qt::Alignment a = QtAlign(f->picAlign == 9 ? 4 : f->picAlign, QString());
    QRect pr(QPoint(0, 0), pic.size().boundedTo(rc.size()));
    if (a & Qt::AlignHCenter) pr.moveLeft(rc.left() + (rc.width() - pr.width()) / 2);
    else if (a & Qt::AlignRight) pr.moveLeft(rc.right() - pr.width());
    else pr.moveLeft(rc.left());
    if (a & Qt::AlignVCenter) pr.moveTop(rc.top() + (rc.height() - pr.height()) / 2);
    else if (a & Qt::AlignBottom) pr.moveTop(rc.bottom() - pr.height());
    else pr.moveTop(rc.top());
    p.drawPixmap(pr, pic);
  }
  if (text.isEmpty()) return;
  QFont font = this->font();
  // A cell format sets all three font flags, replacing the grid's bold, italic and underline.
  if (f) {
    font.setBold(f->bold);
    font.setItalic(f->italic);
    font.setUnderline(f->underline);
  }
  p.setFont(font);
  QColor fg = VbColor(fixed ? foreColorFixed_ : foreColor_);
  // A fore colour of 0 means the grid's colour; selected cells use the selection text colour.
  if (f && f->fore) fg = VbColor(f->fore);
  if (selected) fg = VbColor(foreColorSel_);
  p.setPen(fg);
  const int align = CellAlign(r, c);
  // The text is passed so alignment 9 can choose left or right by whether it looks numeric.
  int flags = int(QtAlign(align, text));
  if (wordWrap_) flags |= Qt::TextWordWrap;
  p.save();
  p.setClipRect(rc);
  // The clip keeps long text inside the cell; 3 pixels at the sides and 1 at top and bottom keep
  // it off the grid lines.
  p.drawText(rc.adjusted(3, 1, -3, -1), flags, text);
  p.restore();
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A new size changes how many rows and columns fit, so the scroll bar ranges are recomputed.
  updateScrollBars();
}

// Painting reads topRow_ and leftCol_, which the scroll bar handlers set, so a scroll only needs a
// repaint.
void FlexGrid::scrollContentsBy(int, int) { viewport()->update(); }

// ---------------------------------------------------------------- input

QPoint FlexGrid::twipsOf(const QPoint& pos) const {
  // Viewport pixels to control twips, adding the frame as RowPos and ColPos do.
  return QPoint(PxToTwips(pos.x() + frameWidth()), PxToTwips(pos.y() + frameWidth()));
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
  // The KeyDown handler runs first; a key code of 0 after it swallows the key.
  if (keys.onKeyDown) {
    int kc = VbKeyCode(e);
    if (kc) {
      keys.onKeyDown(kc, VbShift(e->modifiers()));
      if (kc == 0) {
        e->accept();
        return;
      }
    }
  }
  // Shift extends the selection only in free selection mode; moves then start from the selection
  // end.
  const bool extend = (e->modifiers() & Qt::ShiftModifier) && selectionMode_ == 0;
  const int curR = extend ? rowSel_ : row_;
  const int curC = extend ? colSel_ : col_;
  // Next row with nonzero height in the step's direction within the movable rows; from itself when
  // none, so a move at the edge stays put.
  auto nextRow = [&](int from, int step) {
    int r = from;
    for (int i = from + step; i >= fixedRows_ && i < Rows(); i += step)
      if (rowHeightPx(i) > 0) {
        r = i;
        break;
      }
    return r;
  };
  auto nextCol = [&](int from, int step) {
    int c = from;
    for (int i = from + step; i >= fixedCols_ && i < cols_; i += step)
      if (colWidthPx(i) > 0) {
        c = i;
        break;
      }
    return c;
  };
  int r = curR, c = curC;
  switch (e->key()) {
    case Qt::Key_Up: r = nextRow(curR, -1); break;
    case Qt::Key_Down: r = nextRow(curR, 1); break;
    case Qt::Key_Left: c = nextCol(curC, -1); break;
    case Qt::Key_Right: c = nextCol(curC, 1); break;
    case Qt::Key_PageDown:
      // One page is one row less than the rows that fit, at least one.
      for (int i = qMax(1, visibleDataRows() - 1); i > 0; --i) r = nextRow(r, 1);
      break;
    case Qt::Key_PageUp:
      for (int i = qMax(1, visibleDataRows() - 1); i > 0; --i) r = nextRow(r, -1);
      break;
    case Qt::Key_Home:
      // Ctrl+Home also goes to the first data row; Home alone only to the first data column.
      if (e->modifiers() & Qt::ControlModifier) r = nextRow(fixedRows_ - 1, 1);
      c = nextCol(fixedCols_ - 1, 1);
      break;
    case Qt::Key_End:
      // Starting at Rows() finds the last shown row; when none shows, Rows() comes back and the
      // bounds check below drops the key.
      if (e->modifiers() & Qt::ControlModifier) r = nextRow(Rows(), -1);
      c = nextCol(cols_, -1);
      break;
    default: {
      // Any other key with a character goes to the KeyPress handlers, then to the scroll area's
      // own handling.
      const int ka = KeyAsciiOf(e);
      if (ka && keys.any()) {
        int k = ka;
        keys.press(k);
      }
      QAbstractScrollArea::keyPressEvent(e);
      return;
    }
  }
  // Guards against a grid with no movable rows or columns.
  if (r < 0 || c < 0 || r >= Rows() || c >= cols_) return;
  setCurrent(r, c, extend, true);
  ensureVisible(r, c);
  e->accept();
}

// Takes focus, records MouseRow/MouseCol on a hit and sends MouseDown with button 1, 2 or 4 and
// twips coordinates, for any button.
void FlexGrid::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const QPoint tw = twipsOf(e->position().toPoint());
  int r, c;
  const bool hit = CellAt(e->position().toPoint(), &r, &c);
  if (hit) {
    mouseRow_ = r;
    mouseCol_ = c;
  }
  emit MouseDown(e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1,
                 VbShift(e->modifiers()), tw.x(), tw.y());
  if (!hit || e->button() != Qt::LeftButton) return;
  if (r < fixedRows_ || c < fixedCols_) {
    // A heading cell selects its column or row of data.
    if (r < fixedRows_ && c >= fixedCols_ && Rows() > fixedRows_) {
      setCurrent(fixedRows_, c, false, true);
      setCurrent(Rows() - 1, c, true, true);
    } else if (c < fixedCols_ && r >= fixedRows_ && cols_ > fixedCols_) {
      setCurrent(r, fixedCols_, false, true);
      setCurrent(r, cols_ - 1, true, true);
    }
    return;
  }
  const bool extend = (e->modifiers() & Qt::ShiftModifier) && selectionMode_ == 0;
  setCurrent(r, c, extend, true);
  // Left-drag from here extends the selection in mouseMoveEvent until the release.
  dragging_ = true;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
  int r, c;
  if (CellAt(e->position().toPoint(), &r, &c)) {
    mouseRow_ = r;
    mouseCol_ = c;
    // Dragging extends the selection only over movable cells, only when the cell changes and only
    // in free selection mode.
    if (dragging_ && (e->buttons() & Qt::LeftButton) && r >= fixedRows_ && c >= fixedCols_ &&
        (r != rowSel_ || c != colSel_) && selectionMode_ == 0)
      setCurrent(r, c, true, true);
  }
  const QPoint tw = twipsOf(e->position().toPoint());
  int button = 0;
  if (e->buttons() & Qt::LeftButton) button |= 1;
  if (e->buttons() & Qt::RightButton) button |= 2;
  emit MouseMove(button, VbShift(e->modifiers()), tw.x(), tw.y());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasDragging = dragging_;
  dragging_ = false;
  const QPoint tw = twipsOf(e->position().toPoint());
  emit MouseUp(e->button() == Qt::RightButton ? 2 : 1, VbShift(e->modifiers()), tw.x(), tw.y());
  // Click follows a left release that ended a drag or lies inside the viewport.
  if (e->button() == Qt::LeftButton && (wasDragging || viewport()->rect().contains(e->position().toPoint())))
    emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  int r, c;
  // DblClick fires only over a cell.
  if (CellAt(e->position().toPoint(), &r, &c)) emit DblClick();
}

void FlexGrid::wheelEvent(QWheelEvent* e) {
  // One wheel notch of 120 scrolls three rows; smaller deltas give zero steps and are ignored. A
  // delta of -240 moves the top row down six, then SetTopRow clamps it.
  const int steps = e->angleDelta().y() / 120;
  if (steps == 0 || Rows() <= fixedRows_) return;
  const int t = qBound(fixedRows_, topRow_ - steps * 3, Rows() - 1);
  SetTopRow(t);
  e->accept();
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // The focus rectangle and HighLight 2 depend on focus, so both focus changes repaint.
  viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

bool FlexGrid::viewportEvent(QEvent* e) {
  // A tooltip event with no tooltip text is consumed, so no empty tooltip shows.
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) return true;
  return QAbstractScrollArea::viewportEvent(e);
}
