#pragma once
// Typing into an editable grid as a user does, shared by the window tests.
#include <QApplication>
#include <QString>

#include "FEd3Grid.h"

// Shows the widget's window when hidden (cells open only on a shown grid).
inline void ShowWindowOf(QWidget* w) {
  QWidget* top = w->window();
  if (!top->isVisible()) {
    top->show();
    QApplication::processEvents();
  }
}

// Types text into a cell through its text editor; true when the cell took
// it. *opened tells whether the cell's editor opened at all.
inline bool GridTypeIn(FEd3Grid* g, int row, int col, const QString& text, bool* opened = nullptr) {
  ShowWindowOf(g);
  g->SetTopRow(row);
  g->SetRow(row);
  g->SetCol(col);
  const bool abre = g->EditCell(row, col) == FEd3Grid::EditText && g->EditBox();
  if (opened) *opened = abre;
  if (!abre) return false;
  g->EditBox()->SetText(text);
  return g->CommitEdit();
}

// Chooses an item of the cell's list by its text; true when the cell took it.
inline bool GridChoose(FEd3Grid* g, int row, int col, const QString& item) {
  ShowWindowOf(g);
  g->SetTopRow(row);
  g->SetRow(row);
  g->SetCol(col);
  if (g->EditCell(row, col) != FEd3Grid::EditList || !g->EditListBox()) return false;
  ComboBox* l = g->EditListBox();
  const int i = l->findText(item);
  if (i < 0) {
    g->CancelEdit();
    return false;
  }
  l->SetListIndex(i);
  return g->IsEditing() ? g->CommitEdit() : g->TextMatrix(row, col) == item;
}
