// Grid text for the clipboard and the information box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "GridClip.h"
#include "Numeros.h"
#include "TestSupport.h"

namespace {
// Separator after every cell in row-wise text, so each row ends with a tab before CRLF.
const QString T = QStringLiteral("\t");

// Heading Código / Nombre / (hidden), then rows.
std::unique_ptr<FlexGrid> CodeGrid(const std::vector<std::pair<QString, QString>>& rows, int extraRows = 0) {
  // Column 2 has width 0, so row-wise copies treat it as hidden. Every data row holds "key" there.
  auto g = std::make_unique<FlexGrid>();
  g->SetCols(3);
  // extraRows adds empty rows after the data, used as trailing filler.
  g->SetRows(1 + int(rows.size()) + extraRows);
  g->SetColWidth(2, 0);
  g->SetTextMatrix(0, 0, QStringLiteral("Código"));
  g->SetTextMatrix(0, 1, QStringLiteral("Nombre"));
  g->SetTextMatrix(0, 2, QStringLiteral("oculto"));
  for (size_t i = 0; i < rows.size(); ++i) {
    g->SetTextMatrix(int(i) + 1, 0, rows[i].first);
    g->SetTextMatrix(int(i) + 1, 1, rows[i].second);
    g->SetTextMatrix(int(i) + 1, 2, QStringLiteral("key"));
  }
  return g;
}

TEST(GridClipRows, HeadingAndRowsWithoutHiddenColumns) {
  auto g = CodeGrid({{"1", "Uno"}, {"2", "Dos"}});
  // As used here, the arguments after the grid are the title, select-all, the key column (-1 for
  // none), column-wise and drop-quotes.
  EXPECT_EQ(GridClipText(g.get(), QString(), false, -1, false, false),
            "Código" + T + "Nombre" + T + kCrLf + "1" + T + "Uno" + T + kCrLf + "2" + T + "Dos" + T + kCrLf);
}

TEST(GridClipRows, KeyIndexLeavesOutUnkeyedDataRowsOnly) {
  auto g = CodeGrid({{"1", "Uno"}, {"", "sin código"}, {"3", "Tres"}});
  g->SetTextMatrix(0, 0, QString());  // the heading stays though its key cell is empty
  // With key column 0, the data row with an empty code is dropped. The heading stays, so its text
  // starts with the tab of the empty cell.
  EXPECT_EQ(GridClipText(g.get(), QString(), false, 0, false, false),
            T + "Nombre" + T + kCrLf + "1" + T + "Uno" + T + kCrLf + "3" + T + "Tres" + T + kCrLf);
}

TEST(GridClipRows, TrailingFillerRowsAreDroppedInnerOnesKept) {
  auto g = CodeGrid({{"1", "a"}, {"", ""}, {"3", "c"}, {"4", "d"}, {"5", "e"}, {"6", "f"}}, 20);
  const QString text = GridClipText(g.get(), QString(), false, -1, false, false);
  // Seven line ends: the heading plus six data rows, including the empty row 2. The 20 filler rows
  // at the end add none.
  EXPECT_EQ(text.count(kCrLf), 7);
  EXPECT_TRUE(text.contains(kCrLf + T + T + kCrLf));  // the empty row between
  EXPECT_TRUE(text.endsWith("f" + T + kCrLf));
  auto empty = CodeGrid({}, 5);
  for (int c = 0; c < 2; ++c) empty->SetTextMatrix(0, c, QString());
  // A grid whose heading and rows are all empty gives an empty string, not a lone line end.
  EXPECT_EQ(GridClipTextRows(empty.get(), -1, 1), QString());
}

TEST(GridClipRows, HiddenRowsNeverAppear) {
  auto g = CodeGrid({{"1", "Uno"}, {"2", "borrado"}});
  // A row height of 0 hides row 2.
  g->SetRowHeight(2, 0);
  EXPECT_FALSE(GridClipText(g.get(), QString(), false, -1, false, false).contains("borrado"));
}

TEST(GridClipTitle, TrimmedAndEndedByCrLf) {
  auto g = CodeGrid({{"1", "Uno"}});
  struct {
    const char* title;
    QString head;
  } cases[] = {{"  Informe  ", "Informe" + kCrLf}, {"", ""}, {"   ", ""},
               {"Empresa\r\nMes:\tMarzo", "Empresa\r\nMes:\tMarzo" + kCrLf}};
  for (auto& c : cases) {
    const QString text = GridClipText(g.get(), QString::fromUtf8(c.title), false, -1, false, false);
    EXPECT_TRUE(text.startsWith(c.head + "Código")) << c.title;
  }
}

TEST(GridClipTitle, DropQuotesOnlyFromTheGrid) {
  auto g = CodeGrid({{"12\"", "x"}});
  // The title keeps its quotes, while the cell 12" loses its quote.
  const QString text = GridClipText(g.get(), QStringLiteral("Pulgadas \"A\""), false, -1, false, true);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Pulgadas \"A\"") + kCrLf));
  EXPECT_TRUE(text.contains(kCrLf + "12" + T + "x" + T));
}

TEST(GridClipCols, ColumnWise) {
  auto g = std::make_unique<FlexGrid>();
  g->SetCols(2);
  g->SetRows(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) g->SetTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
  // Column-wise, each grid column becomes one line of its cells, each followed by a tab, ending
  // with a bare CR instead of CRLF.
  EXPECT_EQ(GridClipText(g.get(), QString(), false, -1, true, false),
            "00" + T + "10" + T + "20" + T + "\r" + "01" + T + "11" + T + "21" + T + "\r");
  // Column 1 now has an empty cell in row 0, which acts as the key row, so the whole column is
  // skipped.
  g->SetTextMatrix(0, 1, QString());  // key row 0: the data column 1 is left out
  EXPECT_EQ(GridClipTextCols(g.get(), 0, 1), "00" + T + "10" + T + "20" + T + "\r");
}

TEST(GridClipState, GridLooksAsBeforeAfterACopy) {
  auto g = CodeGrid({{"1", "Uno"}, {"2", "Dos"}});
  // Fixed columns, the current cell and the mouse pointer are set so that a copy that changed them
  // would show up in both modes below.
  g->SetFixedCols(1);
  g->SelectCell(2, 1);
  g->SetMousePointer(0);
  for (bool all : {false, true}) {
    GridClipText(g.get(), QStringLiteral("t"), all, -1, false, false);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->MousePointer(), 0);
  }
}

TEST(GridClipAll, SelectAllCopiesEveryCellInClipForm) {
  auto g = CodeGrid({{"1", "Uno"}});
  // Select-all copies every cell, the hidden column included, with tabs only between cells, CR
  // between rows and nothing after the last cell.
  EXPECT_EQ(GridClipText(g.get(), QString(), true, -1, false, false),
            "Código" + T + "Nombre" + T + "oculto" + "\r" + "1" + T + "Uno" + T + "key");
  // Column-wise with select-all gives only the title and CRLF.
  EXPECT_EQ(GridClipText(g.get(), QStringLiteral("Solo"), true, -1, true, false), "Solo" + kCrLf);
}

TEST(GridClipboard, PutsTheTextOnTheClipboard) {
  FEd3Grid ed;
  ed.SetCols(2);
  ed.SetRows(2);
  ed.SetTextMatrix(1, 1, QStringLiteral("350.000"));
  // The result is 0. Below the title, each of the two rows has two cells, each followed by a tab.
  EXPECT_EQ(GridToClipboard(&ed, QStringLiteral("Empresa"), false, false), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Empresa" + kCrLf + T + T + kCrLf + T + "350.000" + T + kCrLf);
}

TEST(GridInfoBox, CellCaptionAndRowFixedText) {
  FlexGrid g;
  g.SetCols(4);
  g.SetRows(4);
  g.SetFixedRows(2);
  g.SetTextMatrix(0, 2, QStringLiteral("Haberes"));
  g.SetTextMatrix(1, 2, QStringLiteral("Sueldo"));
  g.SetTextMatrix(2, 2, QStringLiteral("350.000"));
  g.SelectCell(2, 2);
  EXPECT_EQ(GridCellCaption(&g), QStringLiteral("Haberes Sueldo: 350.000"));
  g.SetTextMatrix(3, 0, QStringLiteral("101"));
  g.SetTextMatrix(3, 1, QStringLiteral("Pérez"));
  EXPECT_EQ(GridRowFixedText(&g, 3), QStringLiteral("101 Pérez"));
  g.SetColWidth(0, 0);
  EXPECT_EQ(GridRowFixedText(&g, 3), QStringLiteral("Pérez"));
}
}  // namespace
