#pragma once
// Typing into an editable grid as a user does, shared by the window tests.
#include <QApplication>
#include <QKeyEvent>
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

// Presses Esc on the keyboard at the focused widget: the window's shortcuts
// see it first, as they see a real key.
inline void PressEsc() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  if (QWidget* f = QApplication::focusWidget()) QApplication::sendEvent(f, &release);
  QApplication::processEvents();
}

// Opens a cell's text editor in the active window and types text into it,
// leaving the edit open; false when the cell did not open.
inline bool GridTypeOpen(FEd3Grid* g, int row, int col, const QString& text) {
  ShowWindowOf(g);
  QApplication::setActiveWindow(g->window());
  g->SetTopRow(row);
  g->SetRow(row);
  g->SetCol(col);
  if (g->EditCell(row, col) != FEd3Grid::EditText || !g->EditBox()) return false;
  g->EditBox()->insert(text);
  return true;
}

// Types text into a cell's text editor and leaves the cell with Esc; false
// when the cell did not open.
inline bool GridTypeThenEsc(FEd3Grid* g, int row, int col, const QString& text) {
  if (!GridTypeOpen(g, row, col, text)) return false;
  PressEsc();
  return true;
}
