/*
 * Two helpers of the payroll forms: a repeated-value check down one grid column, and a lookup that
 * shows and focuses a top-level window found by its title.
 */
#include "GridVentana.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

#include "DialogService.h"
#include "EnvUtil.h"
#include "FlexGrid.h"
#include "GridRows.h"
#include "Msg.h"
#include "Nombres.h"

bool ChkGridDuplicados(GridRef grid, int row, int col) {
  if (!grid) return false;
  const QString celda = grid->TextMatrix(row, col);
  if (celda.trimmed().isEmpty()) return false;
  // Only the reference cell is rounded. With 12.4 the reference becomes 12, so a later 12 matches
  // but a later 12.4 does not.
  const double ref = std::nearbyint(zdrenv::ValNum(celda.trimmed()));
  for (int r = row + 1; r < grid->Rows(); ++r) {
    const QString t = grid->TextMatrix(r, col);
    // Only rows below row are scanned, and blank or zero-height rows are skipped.
    if (t.trimmed().isEmpty() || grid->RowHeight(r) <= 0) continue;
    if (zdrenv::ValNum(t.trimmed()) != ref) continue;
    MsgAviso("Dato repetido '" + t + "' en " + grid->TextMatrix(0, col) + ". Si no lo usa puede dejarlo en blanco.",
             MsgStyle::Exclamation);
    GridSelRow(grid, r, true);
    return true;
  }
  return false;
}

bool ActivaVentana(const QString& titulo, long showCmd) {
  const long id = FindWindowTitulo(titulo);
  QWidget* win = nullptr;
  if (id != 0)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (static_cast<long>(w->winId()) == id) win = w;
  if (!win) {
    Dialogs().beep(0);
    return false;
  }
  // showCmd 1 and 9 restore a minimised or maximised window to normal size.
  switch (showCmd) {
    case 0: win->hide(); break;
    case 2: case 6: case 7: win->showMinimized(); break;
    case 3: win->showMaximized(); break;
    case 9: case 1: if (win->isMinimized() || win->isMaximized()) win->showNormal(); else win->show(); break;
    default: win->show(); break;
  }
  win->raise();
  win->activateWindow();
  win->setFocus();
  return true;
}
