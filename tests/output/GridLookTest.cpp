// Grid look: style texts, bold and colours, pictures, totals layout, widths.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "GridLook.h"
#include "KovEnv.h"
#include "TestSupport.h"

namespace {
// A parent owns the grid; tests that pass nullptr hold it in a unique_ptr instead.
FlexGrid* MakeGrid(QWidget* parent, int rows, int cols) {
  auto* g = new FlexGrid(parent);
  g->SetCols(cols);
  g->SetRows(rows);
  return g;
}

TEST(GridCellStyle, StyleTexts) {
  // Each case gives a style text and its value, then the expected bold, italic, fore colour, back
  // colour and alignment.
  struct Case {
    const char* style;
    long value;
    bool bold, italic;
    long fore, back;
    int align;
  } cases[] = {
      {"b+fc", 0xFF0000, true, false, 0xFF0000, 0, 9},
      {"B + I", 0xFF0000, false, false, 0, 0, 9},  // items with blanks match nothing
      {"B+", 0, true, false, 0, 0, 9},             // the empty item is ignored
      {"AL", 7, false, false, 0, 0, 7},
      {"ALIGN+I", 4, false, true, 0, 0, 4},
      {"BC", 0x8000000F, false, false, 0, 0x8000000F, 9},
      {"Q+B", 0, true, false, 0, 0, 9},
  };
  // Style items are split on '+' and matched regardless of case. FC and BC take the value as a
  // colour, AL and ALIGN take it as an alignment, and unknown items such as Q change nothing. When
  // no alignment is given, 9 is expected.
  for (const Case& c : cases) {
    std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 8, 6));
    // Styles row 5 from column 2; -1 as the last column reaches the grid's end, so columns 2 and 5
    // are styled and column 1 is not.
    GridCellStyle(g.get(), 5, QString::fromLatin1(c.style), c.value, 2, -1);
    for (int col : {2, 5}) {
      SCOPED_TRACE(std::string(c.style) + " col " + std::to_string(col));
      EXPECT_EQ(g->CellBold(5, col), c.bold);
      EXPECT_EQ(g->CellFore(5, col), c.fore);
      EXPECT_EQ(g->CellBack(5, col), c.back);
      EXPECT_EQ(g->CellAlign(5, col), c.align);
    }
    // Italic is read through the current-cell accessor, so a cell in the range is selected first.
    g->SelectCell(5, 3);
    EXPECT_EQ(g->CellFontItalic(), c.italic) << c.style;
    EXPECT_FALSE(g->CellBold(5, 1)) << c.style;  // before the first column
    EXPECT_FALSE(g->CellBold(4, 2)) << c.style;  // another row
  }
}

TEST(GridCellStyle, PutsTheCurrentCellAndFillStyleBack) {
  std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 8, 6));
  g->SetRow(2);
  g->SetCol(1);
  g->SetRowSel(4);  // a selection of several cells
  g->SetColSel(3);
  // After styling, the current cell stays at row 2, column 1, the selection is reduced to that
  // cell, and FillStyle is back at 0.
  GridCellStyle(g.get(), 5, QStringLiteral("B"), 0, 2, -1);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->RowSel(), 2);  // reduced to the current cell
  EXPECT_EQ(g->ColSel(), 1);
  EXPECT_EQ(g->FillStyle(), 0);
}

TEST(GridColours, RowsAndCells) {
  std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 6, 4));
  g->SetBackColorFixed(0xC0C0C0);
  // A colour of 0 paints the row with BackColorFixed, here 0xC0C0C0; column -1 covers every column
  // of row 2.
  GridSetBackColor(g.get(), 2, -1, 0);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g->CellBack(2, c), 0xC0C0C0);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Col(), 3);  // left on the last cell set
  // Row and column both -1 mean every cell; the last row stands for the rest.
  GridSetBold(g.get(), -1, -1, true);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(g->CellBold(5, c));
  GridSetForeColor(g.get(), 1, 2, 0xFF);
  EXPECT_EQ(g->CellFore(1, 2), 0xFF);
  EXPECT_EQ(g->CellFore(1, 1), 0);
}

TEST(GridColours, GetBoldOutsideTheGridIsFalseAndMovesNothing) {
  std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 6, 4));
  GridSetBold(g.get(), 3, 2, true);
  g->SelectCell(1, 1);
  EXPECT_TRUE(GridGetBold(g.get(), 3, 2));
  // A row or column outside the grid returns false and leaves the current cell where it was.
  EXPECT_FALSE(GridGetBold(g.get(), -1, 2));
  EXPECT_FALSE(GridGetBold(g.get(), 3, 4));
  EXPECT_FALSE(GridGetBold(g.get(), 6, 0));
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Col(), 1);
}

TEST(GridLookStd, FixedCellsCentredAndGeneralColumnsLeft) {
  std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 3, 3));
  g->SetColAlignment(1, 7);
  // Fixed cells become centred (4) and the general column 0 becomes left (1), while the explicit 7
  // on column 1 is kept.
  GridStdAlign(g.get(), true);
  EXPECT_EQ(g->FixedAlignment(0), 4);
  EXPECT_EQ(g->FixedAlignment(1), 4);
  EXPECT_EQ(g->ColAlignment(0), 1);
  EXPECT_EQ(g->ColAlignment(1), 7);
  EXPECT_EQ(g->BackColorBkg(), VbColors::WindowBackground);
}

TEST(GridPictures, SetAndClearKeepTheCurrentCell) {
  std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 4, 4));
  g->SelectCell(1, 1);
  QPixmap pic(8, 8);
  pic.fill(Qt::red);
  long back = 0xFFFF;
  // The picture and its back colour 0xFFFF go into cell (2,3) while the current cell stays at
  // (1,1).
  GridSetCellPic(g.get(), 2, 3, pic, back, 4);
  EXPECT_FALSE(g->CellPic(2, 3).isNull());
  EXPECT_EQ(g->CellBack(2, 3), 0xFFFF);
  EXPECT_EQ(g->Row(), 1);
  PictureBox box;
  long none = 0;
  // A box without a picture removes the cell's picture, again without moving the current cell.
  GridCellPicFromBox(g.get(), 2, 3, &box, none, 4);  // an empty box removes it
  EXPECT_TRUE(g->CellPic(2, 3).isNull());
  EXPECT_EQ(g->Col(), 1);
}

TEST(GridTotals, LayoutUnderTheMainGrid) {
  QWidget form;
  FlexGrid* main = MakeGrid(&form, 10, 4);
  FlexGrid* tot = MakeGrid(&form, 1, 2);
  // Width of the vertical scroll bar in twips, subtracted from the totals grid's width while the
  // main grid shows scroll bars.
  KovEnv.gTwipsPixel.AnchoScrollV = 270;
  CtlMove(main, 300, 600, 6000, 3000);
  main->SetColWidth(1, 1200);
  main->SetColAlignment(1, 4);
  main->SetColAlignment(2, 7);
  main->SetColAlignment(3, 1);
  bool below = true;
  // With scroll bars set to 3, the totals grid is as wide as the main grid minus 270; its top is
  // 30 twips below the main grid's bottom.
  main->SetScrollBars(3);
  GridTotLayout(main, tot, below);
  EXPECT_EQ(tot->Cols(), 4);
  EXPECT_EQ(CtlLeft(tot), 300);
  EXPECT_EQ(CtlWidth(tot), 6000 - 270);
  EXPECT_EQ(CtlTop(tot), 600 + 3000 + 30);
  EXPECT_EQ(tot->ColWidth(1), 1200);
  // Each alignment moves to its top variant: 4 to 3, 7 to 6, and 1 or general to 0.
  EXPECT_EQ(tot->ColAlignment(0), 0);  // general becomes left-top
  EXPECT_EQ(tot->ColAlignment(1), 3);
  EXPECT_EQ(tot->ColAlignment(2), 6);
  EXPECT_EQ(tot->ColAlignment(3), 0);
  EXPECT_EQ(tot->RowHeight(0), 270);
  EXPECT_EQ(CtlHeight(tot), 285);  // 280 twips to whole pixels
  main->SetScrollBars(0);
  GridTotLayout(main, tot, below);
  EXPECT_EQ(CtlWidth(tot), 6000);
  main->SetColWidth(2, 2000);
  // Copies the main grid's column widths into the totals grid.
  GridSyncColWidths(tot, main);
  EXPECT_EQ(tot->ColWidth(2), 2000);
}

TEST(GridTotals, TotalWidthInStepsOf60) {
  KovEnv.gTwipsPixel.AnchoScrollV = 270;
  std::unique_ptr<FlexGrid> g(MakeGrid(nullptr, 2, 3));
  g->SetColWidth(0, 1000);
  g->SetColWidth(1, 0);
  g->SetColWidth(2, 1500);
  // Rounded up to the next multiple of 60.
  EXPECT_EQ(GridTotalWidth(g.get()), 2820);  // 2500 + 45 + 270 = 2815
}

TEST(GridTotals, ControlOverAColumn) {
  QWidget form;
  auto* frame = new QWidget(&form);
  frame->setGeometry(20, 10, 600, 400);
  FlexGrid* g = MakeGrid(frame, 3, 4);
  g->setGeometry(10, 5, 500, 300);
  auto* box = new QWidget(&form);
  box->setGeometry(0, 330, 50, 20);
  for (int c = 0; c < 4; ++c) g->SetColWidth(c, 1500);
  bool right = false;
  // The test converts pixels to twips at 15 per pixel. Aligned left, the box starts 15 twips
  // inside column 2 and is 1515 wide; its vertical position is left alone.
  GridPlaceOverCol(g, box, 2, right);
  const int gridLeft = (20 + 10) * 15;
  EXPECT_EQ(CtlLeft(box), gridLeft + g->ColPos(2) + 15);
  EXPECT_EQ(CtlWidth(box), 1515);
  EXPECT_EQ(box->y(), 330);
  right = true;
  GridPlaceOverCol(g, box, 2, right);
  // Aligned right, the box's right edge sits 15 twips inside the column's right edge.
  EXPECT_EQ(CtlLeft(box), gridLeft + g->ColPos(2) + 1500 - 1515 - 15);
}

TEST(GridMouse, ReadsAndToolTips) {
  FEd3Grid ed;
  // The tooltip lands on the inner FlexGrid. Before any mouse movement, the mouse row and column
  // read 0.
  GridSetToolTip(&ed, QStringLiteral("Horas extra"));
  EXPECT_EQ(ed.FlxGrid()->toolTip(), QStringLiteral("Horas extra"));
  EXPECT_EQ(GridMouseRow(&ed), 0);
  EXPECT_EQ(GridMouseCol(&ed), 0);
}
}  // namespace
