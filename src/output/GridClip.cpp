/*
 * Builds the clipboard text of a flex grid and the short texts of the report information box.
 * GridClipText shows a busy pointer and drops the fixed row and column counts to zero. It then
 * takes the body from the grid's own Clip (select-all) or from the row-wise or column-wise
 * builder. Finally it restores the fixed counts, the current cell and the pointer before prefixing
 * the title.
 */
#include "GridClip.h"

#include <QCoreApplication>
#include <stdexcept>

#include "Archivos.h"

namespace {
// Runs one grid call and swallows any std::exception. A failing step therefore neither aborts the
// copy nor skips the restoring steps that follow.
template <class F>
void Try(F f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}
}  // namespace

QString GridClipTextRows(FlexGrid* g, int keyIndex, int fixedRows) {
  QString text;
  int keep = 0;
  for (int r = 0; r < g->Rows(); ++r) {
    if (g->RowHeight(r) <= 0) continue;
    if (keyIndex >= 0 && r >= fixedRows && g->TextMatrix(r, keyIndex).isEmpty()) continue;
    bool any = false;
    for (int c = 0; c < g->Cols(); ++c) {
      if (g->ColWidth(c) <= 0) continue;
      const QString& t = g->TextMatrix(r, c);
      text += t;
      text += QLatin1Char('\t');
      if (!t.isEmpty()) any = true;
    }
    text += QStringLiteral("\r\n");
    // keep marks the end of the last line that had any text, and truncating to it drops the
    // trailing empty lines. For example, rows 0-2 with text and rows 3-9 blank leave only three
    // lines.
    if (any) keep = int(text.size());
  }
  text.truncate(keep);
  return text;
}

QString GridClipTextCols(FlexGrid* g, int keyIndex, int fixedCols) {
  QString text;
  for (int c = 0; c < g->Cols(); ++c) {
    if (g->ColWidth(c) <= 0) continue;
    if (keyIndex >= 0 && c >= fixedCols && g->TextMatrix(keyIndex, c).isEmpty()) continue;
    for (int r = 0; r < g->Rows(); ++r) {
      if (g->RowHeight(r) <= 0) continue;
      text += g->TextMatrix(r, c);
      text += QLatin1Char('\t');
    }
    text += QLatin1Char('\r');
  }
  return text;
}

QString GridClipText(GridRef grid, const QString& title, bool selectAll, int keyIndex, bool columnWise,
                     bool dropQuotes) {
  FlexGrid* g = grid.inner();
  const int pointer = g->MousePointer();
  g->SetMousePointer(11);
  // Lets the pointer change paint before the long copy, without handling keys or clicks in the
  // meantime.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const int row = g->Row(), col = g->Col(), fixedRows = g->FixedRows(), fixedCols = g->FixedCols();
  // With no fixed rows or columns, the selection from cell (0,0) takes in the heading cells as
  // plain text.
  Try([&] { g->SetFixedRows(0); });
  Try([&] { g->SetFixedCols(0); });
  QString head = title.trimmed();
  if (!head.isEmpty()) head += QStringLiteral("\r\n");
  QString body;
  if (selectAll && keyIndex == -1) {
    Try([&] {
      g->SetRow(0);
      g->SetCol(0);
      g->SetRowSel(g->Rows() - 1);
      g->SetColSel(g->Cols() - 1);
    });
    if (!columnWise) Try([&] { body = g->Clip(); });
  } else if (columnWise) {
    Try([&] { body = GridClipTextCols(g, keyIndex, fixedCols); });
  } else {
    Try([&] { body = GridClipTextRows(g, keyIndex, fixedRows); });
  }
  if (dropQuotes) body.remove(QLatin1Char('"'));
  Try([&] { g->SetFixedRows(fixedRows); });
  Try([&] { g->SetFixedCols(fixedCols); });
  Try([&] { g->SetRow(row); });
  Try([&] { g->SetCol(col); });
  g->SetMousePointer(pointer);
  return head + body;
}

long GridToClipboard(GridRef grid, const QString& title, bool selectAll, bool dropQuotes) {
  return CopyToClipbrd(GridClipText(grid, title, selectAll, -1, false, dropQuotes));
}

long GridToClipboardCols(GridRef grid, const QString& title, bool selectAll, bool dropQuotes) {
  return CopyToClipbrd(GridClipText(grid, title, selectAll, -1, true, dropQuotes));
}

QString GridRowFixedText(GridRef grid, int row) {
  FlexGrid* g = grid.inner();
  QString s;
  for (int c = 0; c <= g->FixedCols() && c < g->Cols(); ++c) {
    if (g->ColWidth(c) <= 0) continue;
    s += QLatin1Char(' ');
    s += g->TextMatrix(row, c);
  }
  // mid(1) removes the blank put before the first visible text. A row whose columns are all hidden
  // gives an empty string.
  return s.mid(1);
}

QString GridCellCaption(GridRef grid) {
  FlexGrid* g = grid.inner();
  QString s;
  for (int r = 0; r < g->FixedRows(); ++r) {
    s += QLatin1Char(' ');
    s += g->TextMatrix(r, g->Col());
  }
  // Each fixed row adds a blank and its heading for the current column, and trimming drops the
  // outer blanks. Headings "Sueldo" and "Base" with cell text 1500 give "Sueldo Base: 1500".
  return s.trimmed() + QStringLiteral(": ") + g->Text();
}
