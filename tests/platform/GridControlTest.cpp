// The flex grid and the editable grid, driven by keys as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "Ctl.h"
#include "FEd3Grid.h"
#include "FlexGrid.h"
#include "TestSupport.h"

namespace {
// A grid of rows x cols with one fixed row and column, cells "r,c".
void Fill(FlexGrid& g, int rows, int cols) {
  g.SetCols(cols);
  g.SetRows(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g.SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

TEST(FlexGridCells, ClassicDefaultsAndSizes) {
  FlexGrid g;
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 1);
  Fill(g, 4, 3);
  g.SetRows(2);
  g.SetRows(4);
  EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("1,2"));
  EXPECT_EQ(g.TextMatrix(3, 2), QString());  // dropped rows come back empty
  g.SetRows(0);                              // clearing a grid with its fixed rows
  EXPECT_EQ(g.FixedRows(), 0);
  g.SetRows(3);
  g.SetFixedRows(1);
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(0, 0), QString());
}

TEST(FlexGridCells, OutOfRangeCellsThrow) {
  FlexGrid g;
  EXPECT_THROW(g.TextMatrix(2, 0), std::out_of_range);
  EXPECT_THROW(g.SetTextMatrix(0, -1, QString()), std::out_of_range);
  EXPECT_THROW(g.SetRow(5), std::out_of_range);
  EXPECT_THROW(g.RemoveItem(9), std::out_of_range);
}

TEST(FlexGridCells, AddAndRemoveRows) {
  FlexGrid g;
  g.SetCols(3);
  g.AddItem(QStringLiteral("a\tb\tc"));
  g.AddItem(QStringLiteral("x\ty"), 1);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("y"));
  EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("c"));
  g.RemoveItem(1);
  EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("a"));
}

TEST(FlexGridSelection, SettingRowOrColCollapsesTheSelection) {
  FlexGrid g;
  Fill(g, 5, 4);
  g.SetRow(1);
  g.SetCol(1);
  g.SetRowSel(2);
  g.SetColSel(2);
  EXPECT_EQ(g.Clip(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));
  g.SetRow(3);
  EXPECT_EQ(g.RowSel(), 3);
  EXPECT_EQ(g.ColSel(), 1);
  g.SetRowSel(1);  // selection made upwards
  g.SetClip(QStringLiteral("A\rB\rC\rD"));
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("A"));
  EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("C"));
  EXPECT_EQ(g.TextMatrix(4, 1), QStringLiteral("4,1"));  // outside the selection
}

TEST(FlexGridSelection, CellPropertiesOnCellOrSelection) {
  FlexGrid g;
  Fill(g, 4, 4);
  g.SelectCell(1, 1);
  g.SetRowSel(2);
  g.SetColSel(3);
  g.SetCellFontBold(true);  // FillStyle 0: the current cell only
  EXPECT_TRUE(g.CellBold(1, 1));
  EXPECT_FALSE(g.CellBold(2, 3));
  g.SetFillStyle(1);
  g.SetCellBackColor(0xFF0000);
  g.SetCellAlignment(7);
  EXPECT_EQ(g.CellBack(2, 3), 0xFF0000);
  EXPECT_EQ(g.CellAlign(2, 3), 7);
  EXPECT_EQ(g.CellBack(3, 3), 0);
  EXPECT_EQ(g.CellAlign(3, 3), 9);  // the column's (general)
  g.SetFixedAlignment(2, 4);
  EXPECT_EQ(g.CellAlign(0, 2), 4);
  g.Clear();
  EXPECT_FALSE(g.CellBold(1, 1));
  EXPECT_EQ(g.TextMatrix(1, 1), QString());
}

TEST(FlexGridLook, MergedBlocksOfEqualText) {
  FlexGrid g;
  g.SetCols(5);
  g.SetRows(4);
  g.SetFixedRows(2);
  for (int c = 1; c <= 3; ++c) g.SetTextMatrix(0, c, QStringLiteral("Haberes"));
  g.SetTextMatrix(0, 4, QStringLiteral("Descuentos"));
  g.SetMergeRow(0, true);
  EXPECT_EQ(g.MergedRange(0, 2), QRect(2, 0, 1, 1));  // merging off
  g.SetMergeCells(1);
  EXPECT_EQ(g.MergedRange(0, 2), QRect(1, 0, 3, 1));
  EXPECT_EQ(g.MergedRange(0, 4), QRect(4, 0, 1, 1));
  EXPECT_EQ(g.MergedRange(1, 2), QRect(2, 1, 1, 1));  // row 1 does not merge
  g.SetMergeCells(3);  // columns only
  EXPECT_EQ(g.MergedRange(0, 2), QRect(2, 0, 1, 1));
}

TEST(FlexGridLook, PositionsInTwipsFollowScrolling) {
  FlexGrid g;
  Fill(g, 40, 6);
  g.SetScrollBars(0);
  g.resize(300, 200);
  g.show();
  for (int c = 0; c < 6; ++c) g.SetColWidth(c, 1500);  // 100 px
  g.SetColWidth(2, 0);
  const int f = g.frameWidth() * kTwipsPerPixel;
  EXPECT_EQ(g.ColPos(0), f);
  EXPECT_EQ(g.ColPos(1), f + 1500 + 15);
  EXPECT_EQ(g.ColPos(3), f + 2 * (1500 + 15));  // the hidden column takes no room
  g.SetLeftCol(3);
  EXPECT_EQ(g.ColPos(3), f + 1500 + 15);
  g.SetRowHeight(-1, 300);  // 20 px rows
  g.SetTopRow(10);
  EXPECT_EQ(g.TopRow(), 10);
  EXPECT_TRUE(g.RowIsVisible(10));
  EXPECT_FALSE(g.RowIsVisible(9));
  EXPECT_TRUE(g.RowIsVisible(0));  // fixed rows stay in view
  g.SetTopRow(39);                 // the last rows cannot leave a gap below
  EXPECT_LT(g.TopRow(), 39);
  EXPECT_TRUE(g.RowIsVisible(39));
}

// A grid filled before its window shows starts at its first rows with the
// scroll box at the top of its groove, drawn darker than the groove left
// below it so that the box is what the eye takes for it.
TEST(FlexGridScroll, FilledGridShowsItsScrollBoxAtTheTop) {
  QWidget w;
  auto* lay = new QVBoxLayout(&w);
  auto* g = new FlexGrid(&w);
  lay->addWidget(g);
  Fill(*g, 40, 3);
  w.resize(300, 200);
  w.show();
  QApplication::processEvents();
  QScrollBar* sb = g->verticalScrollBar();
  ASSERT_TRUE(sb->isVisible());
  EXPECT_EQ(g->TopRow(), 1);
  EXPECT_EQ(sb->value(), 0);
  EXPECT_GT(sb->maximum(), 0);
  QStyleOptionSlider opt;
  opt.initFrom(sb);
  opt.orientation = Qt::Vertical;
  opt.minimum = sb->minimum();
  opt.maximum = sb->maximum();
  opt.sliderPosition = opt.sliderValue = sb->value();
  opt.pageStep = sb->pageStep();
  opt.singleStep = sb->singleStep();
  const QRect box = sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, sb);
  const QRect groove = sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, sb);
  EXPECT_EQ(box.top(), groove.top());
  ASSERT_LT(box.bottom() + 4, groove.bottom());
  const QImage im = sb->grab().toImage();
  const int x = groove.center().x();
  EXPECT_LT(im.pixelColor(x, box.center().y()).lightness(), im.pixelColor(x, groove.bottom() - 2).lightness());
}

// Column widths come in twips from definitions made for the classic system
// font: a 1300-twip column holds "Septiembre 30" within its 3-pixel margins.
TEST(FlexGridLook, TwipWidthsHoldTheTextsTheyWereMadeFor) {
  FlexGrid g;
  const QFontMetrics fm(g.font());
  EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Septiembre 30")) + 6, TwipsToPx(1300));
  EXPECT_EQ(g.font().pointSizeF(), QWidget().font().pointSizeF());  // the size stays the window's
}

// Unfreezing rows or columns of a grid that is not scrolled brings the freed
// ones back into view; a grid scrolled further keeps its place.
TEST(FlexGridScroll, FewerFixedColumnsOrRowsShowTheFreedOnes) {
  struct Caso {
    bool cols;
    int fixedFrom, scrolledTo, fixedTo, expected;
  } casos[] = {
      {true, 1, 1, 0, 0},  {true, 2, 2, 0, 0},  {true, 2, 2, 1, 1},  {true, 1, 3, 0, 3},
      {true, 0, 0, 1, 1},  {true, 1, 1, 2, 2},  {false, 1, 1, 0, 0}, {false, 2, 2, 0, 0},
      {false, 1, 5, 0, 5}, {false, 0, 0, 2, 2},
  };
  for (const Caso& k : casos) {
    FlexGrid g;
    Fill(g, 40, 8);
    g.resize(300, 200);
    g.show();
    if (k.cols) {
      g.SetFixedCols(k.fixedFrom);
      g.SetLeftCol(k.scrolledTo);
      g.SetFixedCols(k.fixedTo);
      EXPECT_EQ(g.LeftCol(), k.expected) << k.fixedFrom << " " << k.scrolledTo << " " << k.fixedTo;
      EXPECT_EQ(g.ColIsVisible(0), k.expected == 0 || k.fixedTo > 0);
    } else {
      g.SetFixedRows(k.fixedFrom);
      g.SetTopRow(k.scrolledTo);
      g.SetFixedRows(k.fixedTo);
      EXPECT_EQ(g.TopRow(), k.expected) << k.fixedFrom << " " << k.scrolledTo << " " << k.fixedTo;
      EXPECT_EQ(g.RowIsVisible(0), k.expected == 0 || k.fixedTo > 0);
    }
  }
}

TEST(FlexGridLook, PaintsEveryKindOfCell) {
  FlexGrid g;
  Fill(g, 30, 6);
  g.SetFixedRows(2);
  g.SetMergeCells(1);
  g.SetMergeRow(0, true);
  g.SetMergeCol(1, true);
  g.SetTextMatrix(0, 2, QStringLiteral("0,3"));  // merges with 0,3
  g.SetTextMatrix(3, 1, QStringLiteral("2,1"));  // merges down from 2,1
  g.SetRowHeight(5, 0);
  g.SetColWidth(4, 0);
  QPixmap pic(6, 6);
  pic.fill(Qt::blue);
  g.SelectCell(3, 3);
  g.SetCellPicture(pic);
  g.SetRowSel(6);
  g.SetColSel(5);
  g.SetWordWrap(true);
  g.SetGridLines(0);
  g.resize(300, 160);
  g.show();
  g.SetTopRow(4);
  g.SetLeftCol(2);
  const QImage shot = g.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 300);
}

TEST(FlexGridKeys, ArrowsMoveAndShiftExtends) {
  FlexGrid g;
  Fill(g, 6, 4);
  g.resize(400, 300);
  g.show();
  g.SelectCell(1, 1);
  g.SetRowHeight(2, 0);  // hidden rows are passed over
  int keyDowns = 0;
  g.keys.onKeyDown = [&](int& code, int) { ++keyDowns; };
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.Row(), 3);
  QTest::keyClick(&g, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(g.ColSel(), 2);
  EXPECT_EQ(keyDowns, 3);  // Down, Shift, Right: the Shift key has its own KeyDown
}

// ------------------------------------------------------------ editable grid

struct EdGridFixture : ::testing::Test {
  FEd3Grid grid{QStringLiteral("Grid"), nullptr};
  int kind = FEd3Grid::EditNone;
  int beforeCalls = 0;
  std::vector<QString> validated;
  int refuse = 0;
  QString rewrite;

  void SetUp() override {
    grid.SetCols(4);
    grid.SetRows(5);
    grid.SetTextMatrix(0, 1, QStringLiteral("Monto"));
    grid.SetTextMatrix(1, 1, QStringLiteral("100"));
    grid.resize(500, 300);
    grid.show();
    grid.onBeforeEdit = [this](int r, int c, int& k) {
      ++beforeCalls;
      k = kind;
      if (kind == FEd3Grid::EditText) grid.SetEditMaxLength(6);
    };
    grid.onValidateEdit = [this](int r, int c, QString& text, int& cancel) {
      validated.push_back(text);
      cancel = refuse;
      if (!rewrite.isEmpty()) text = rewrite;
    };
    grid.SelectCell(1, 1);
  }
};

TEST_F(EdGridFixture, BeforeEditZeroKeepsTheCellClosed) {
  kind = FEd3Grid::EditNone;
  QTest::keyClick(grid.FlxGrid(), Qt::Key_F2);
  EXPECT_EQ(beforeCalls, 1);
  EXPECT_FALSE(grid.IsEditing());
  QTest::keyClick(grid.FlxGrid(), Qt::Key_5);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
}

TEST_F(EdGridFixture, TextEditorOpensWithTheTypedKeyAndCommitsOnEnter) {
  kind = FEd3Grid::EditText;
  QTest::keyClick(grid.FlxGrid(), Qt::Key_2);
  ASSERT_EQ(grid.EditingKind(), FEd3Grid::EditText);
  TextBox* ed = grid.EditBox();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->MaxLength(), 6);
  QTest::keyClicks(ed, QStringLiteral("5000000"));
  EXPECT_EQ(ed->Text(), QStringLiteral("250000"));  // 6 characters at most
  QTest::keyClick(ed, Qt::Key_Return);
  EXPECT_FALSE(grid.IsEditing());
  ASSERT_EQ(validated.size(), 1u);
  EXPECT_EQ(validated[0], QStringLiteral("250000"));
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("250000"));
}

TEST_F(EdGridFixture, RefusedTextDoesNotStayInTheCell) {
  kind = FEd3Grid::EditText;
  refuse = 2;
  QTest::keyClick(grid.FlxGrid(), Qt::Key_F2);
  ASSERT_NE(grid.EditBox(), nullptr);
  EXPECT_EQ(grid.EditBox()->Text(), QStringLiteral("100"));  // F2 edits the cell's text
  grid.EditBox()->SetText(QStringLiteral("abc"));
  EXPECT_FALSE(grid.CommitEdit());
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
  refuse = 4;
  grid.EditCell();
  grid.EditBox()->SetText(QStringLiteral("7"));
  QTest::keyClick(grid.EditBox(), Qt::Key_Tab);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
}

TEST_F(EdGridFixture, ValidateEditMayRewriteTheText) {
  kind = FEd3Grid::EditText;
  rewrite = QStringLiteral("1.500");
  grid.EditCell(2, 1);
  grid.EditBox()->SetText(QStringLiteral("1500"));
  EXPECT_TRUE(grid.CommitEdit());
  EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("1.500"));
}

TEST_F(EdGridFixture, EscapeCancelsWithoutValidating) {
  kind = FEd3Grid::EditText;
  grid.EditCell();
  QTest::keyClicks(grid.EditBox(), QStringLiteral("9"));
  QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_TRUE(validated.empty());
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
}

// In a form whose cancel button Esc presses, Esc in a cell being edited ends
// that edit only: the cell keeps its former text, the cells committed before
// stay, and the form stays open. Esc outside an edit presses the button.
TEST(EdGridInForm, EscapeInACellEndsTheEditNotTheForm) {
  struct Caso {
    const char* editor;
    int kind;
  } casos[] = {{"text box", FEd3Grid::EditText}, {"editable list", FEd3Grid::EditCombo},
               {"closed list", FEd3Grid::EditList}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.editor);
    QDialog form;
    auto* grid = new FEd3Grid(QStringLiteral("Grid"), &form);
    auto* cancel = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), &form);
    auto* lay = new QVBoxLayout(&form);
    lay->addWidget(grid);
    lay->addWidget(cancel);
    cancel->SetCancel(true);
    int pressed = 0;
    QObject::connect(cancel, &CommandButton::Click, [&] { ++pressed; });
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    grid->SetCols(3);
    grid->SetRows(3);
    grid->SetTextMatrix(1, 2, QStringLiteral("Sur"));
    ComboBox* list = grid->ColList(2);
    list->AddItem(QStringLiteral("Norte"));
    list->AddItem(QStringLiteral("Sur"));
    grid->onBeforeEdit = [&](int, int col, int& k) { k = col == 1 ? int(FEd3Grid::EditText) : c.kind; };
    form.resize(500, 300);
    form.show();
    QApplication::setActiveWindow(&form);
    // The row's first cell, typed and committed.
    ASSERT_EQ(grid->EditCell(1, 1), FEd3Grid::EditText);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("250"));
    QTest::keyClick(grid->EditBox(), Qt::Key_Tab);
    ASSERT_EQ(grid->TextMatrix(1, 1), QStringLiteral("250"));
    // The second cell, changed and left with Esc.
    ASSERT_EQ(grid->EditCell(1, 2), c.kind);
    if (c.kind == FEd3Grid::EditText)
      QTest::keyClicks(grid->EditBox(), QStringLiteral("Centro"));
    else if (c.kind == FEd3Grid::EditCombo)
      list->lineEdit()->setText(QStringLiteral("Centro"));
    else
      QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Sur"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("250"));
    // No edit open: Esc is the form's.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(form.isVisible());
  }
}

TEST_F(EdGridFixture, EditKeyFiltersCoverTypingAndPasting) {
  kind = FEd3Grid::EditText;
  grid.editKeys.keyFilter = KeyFiltEntero;
  grid.EditCell();
  TextBox* ed = grid.EditBox();
  ed->SetText(QString());
  QTest::keyClicks(ed, QStringLiteral("1x2"));
  QGuiApplication::clipboard()->setText(QStringLiteral("3-4"));
  QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ed->Text(), QStringLiteral("1234"));
  // The key that opens the editor passes the editor's filter too.
  grid.CancelEdit();
  QTest::keyClick(grid.FlxGrid(), Qt::Key_A);
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_EQ(grid.EditBox()->Text(), QStringLiteral("100"));
}

TEST_F(EdGridFixture, GridKeyPressMayDropTheKeyBeforeEditing) {
  kind = FEd3Grid::EditText;
  grid.gridKeys.keyFilter = KeyFiltEntero;
  QTest::keyClick(grid.FlxGrid(), Qt::Key_Q);
  EXPECT_EQ(beforeCalls, 0);
  EXPECT_FALSE(grid.IsEditing());
}

TEST_F(EdGridFixture, DropDownListChoosesAnItem) {
  ComboBox* list = grid.ColList(2);
  list->AddItem(QStringLiteral(" $ "));
  list->SetItemData(list->NewIndex(), 2);
  list->AddItem(QStringLiteral("U.F."));
  list->SetItemData(list->NewIndex(), 3);
  kind = FEd3Grid::EditList;
  grid.SetTextMatrix(1, 2, QStringLiteral(" $ "));
  grid.EditCell(1, 2);
  ASSERT_EQ(grid.EditingKind(), FEd3Grid::EditList);
  ASSERT_EQ(grid.EditListBox(), list);
  EXPECT_EQ(list->ListIndex(), 0);  // the cell's item
  EXPECT_FALSE(list->isEditable());
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(validated.empty());  // moving through the list chooses nothing yet
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("U.F."));
  EXPECT_EQ(list->ItemData(list->ListIndex()), 3);  // what the handler reads
  ASSERT_EQ(validated.size(), 1u);
}

// The list shown over the cell takes the focus into its popup as it opens:
// the cell stays in edit until an item is chosen there.
TEST_F(EdGridFixture, OpenListStaysOpenWhileItsPopupHasTheFocus) {
  ComboBox* list = grid.ColList(2);
  list->AddItem(QStringLiteral(" $ "));
  list->AddItem(QStringLiteral("U.F."));
  kind = FEd3Grid::EditList;
  QApplication::setActiveWindow(&grid);
  grid.EditCell(1, 2);
  ASSERT_EQ(grid.EditListBox(), list);
  list->showPopup();  // the offscreen screen leaves it to the test
  EXPECT_TRUE(grid.IsEditing());
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(list->view()->isVisible());
  list->view()->setCurrentIndex(list->model()->index(1, 0));
  QTest::keyClick(list->view(), Qt::Key_Return);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("U.F."));
}

TEST_F(EdGridFixture, EditableListTakesATypedText) {
  ComboBox* list = grid.ColList(3);
  list->AddItem(QStringLiteral("Chile"));
  kind = FEd3Grid::EditCombo;
  grid.EditCell(2, 3);
  ASSERT_EQ(grid.EditingKind(), FEd3Grid::EditCombo);
  EXPECT_TRUE(list->isEditable());
  list->lineEdit()->setText(QStringLiteral("Perú"));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("Perú"));
  EXPECT_EQ(list->ListIndex(), -1);
  // Typing an item's text chooses that item.
  grid.EditCell(3, 3);
  list->lineEdit()->setText(QStringLiteral("Chile"));
  EXPECT_TRUE(grid.CommitEdit());
  EXPECT_EQ(list->ListIndex(), 0);
}

TEST_F(EdGridFixture, ReadOnlyAndFixedCellsNeverAsk) {
  kind = FEd3Grid::EditText;
  EXPECT_EQ(grid.EditCell(0, 1), FEd3Grid::EditNone);  // heading row
  EXPECT_EQ(grid.EditCell(1, 0), FEd3Grid::EditNone);  // fixed column
  grid.SetReadOnly(true);
  EXPECT_EQ(grid.EditCell(1, 1), FEd3Grid::EditNone);
  EXPECT_EQ(beforeCalls, 0);
  EXPECT_EQ(CtlTypeName(&grid), QStringLiteral("FEd3Grid"));
  EXPECT_EQ(CtlTypeName(grid.FlxGrid()), QStringLiteral("MSFlexGrid"));
}

TEST_F(EdGridFixture, DoubleClickOpensTheCell) {
  kind = FEd3Grid::EditText;
  const QRect rc = grid.FlxGrid()->CellRect(2, 1);
  ASSERT_FALSE(rc.isEmpty());
  QTest::mouseDClick(grid.FlxGrid()->viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
  EXPECT_TRUE(grid.IsEditing());
  EXPECT_EQ(grid.EditRow(), 2);
}

// Typing a name on a list cell: the key that opens the list and the ones
// after it search together ("Cuprum", not the first item starting with "u").
TEST_F(EdGridFixture, TypedNameOnAListCellFindsThatItem) {
  kind = FEd3Grid::EditList;
  ComboBox* l = grid.ColList(1);
  for (const char* n : {"Capital", "Cuprum", "Habitat", "Modelo", "PlanVital", "ProVida", "Uno"})
    l->AddItem(QString::fromLatin1(n));
  const std::pair<const char*, const char*> cases[] = {
      {"Cuprum", "Cuprum"}, {"cap", "Capital"}, {"Pro", "ProVida"}, {"u", "Uno"}, {"Pl", "PlanVital"}};
  for (const auto& [typed, want] : cases) {
    grid.SelectCell(1, 1);
    const QString t = QString::fromLatin1(typed);
    QTest::keyClicks(grid.FlxGrid(), t.left(1));
    ASSERT_EQ(grid.EditingKind(), FEd3Grid::EditList) << typed;
    ComboBox* lista = grid.EditListBox();
    ASSERT_NE(lista, nullptr);
    // Without a display the list has no popup: a letter that changes the
    // choice commits it at once, as a choice in the open list does.
    QTest::keyClicks(lista, t.mid(1));
    if (grid.IsEditing()) QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(1, 1), QString::fromLatin1(want)) << typed;
    // Past the typing pause a new search starts.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
  }
}
}  // namespace
