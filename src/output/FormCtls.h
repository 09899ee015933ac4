#pragma once
// The controls of a form as the form printers and the PDF writer walk them:
// the control collection in order, each control's lower-case type name, the
// classic properties they read, and the containers between a control and its
// form.

#include <QString>
#include <QWidget>
#include <vector>

class FlexGrid;

// Every control of the form, in collection order: the form's children in the
// order they were made, each followed by the controls inside it when it is a
// container (frame, picture box, tab strip page, plain panel). The parts of a
// control (a combo box's editor, a grid's scroll bars) are not controls.
std::vector<QWidget*> FormControls(QWidget* form);

// The control's type name in lower case ("label", "textbox", "msflexgrid",
// "fed3grid", "line", ...).
QString CtlTypeLower(const QWidget* w);

// A control's own Visible setting (not whether its window is on screen).
inline bool CtlVisible(const QWidget* w) { return w && !w->isHidden(); }

// What the walkers read of a control, empty or 0 when it has none.
QString CtlCaptionText(const QWidget* w);  // caption or text, by type
int CtlAlignmentOf(const QWidget* w);      // 0 left, 1 right, 2 centred
bool CtlIsMultiLine(const QWidget* w);
int CtlValueOf(const QWidget* w);          // check box / option button value
int CtlListIndex(const QWidget* w);        // combo box; -1 for none
long CtlForeColorOf(const QWidget* w);     // 0 black

// The flex grid a grid control shows: the grid itself, or the inner grid of
// the editable grid; nullptr for other controls.
FlexGrid* CtlFlexGrid(QWidget* w);

// Makes (row, col) the grid's current cell (the cell properties then read
// it) without scrolling the grid, so row and column positions stay as shown.
// col -1 keeps the current column.
void GridSetCellKeepView(FlexGrid* g, int row, int col);

// Walks the containers from the control up to the form, adding their Left and
// Top (twips). False (skip the control) when one is tagged exactly "h"
// (tagH), or is hidden while hiddenSkips holds.
bool CtlContainerOffsets(const QWidget* ctl, const QWidget* form, bool tagH, bool hiddenSkips, long& dx,
                         long& dy);
