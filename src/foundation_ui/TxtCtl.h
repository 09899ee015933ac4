#pragma once
// Text-box, button and form routines that forms call from their control
// events, so that every form behaves alike. The routines that rewrite a box
// by program keep its DataChanged flag as it was: their reformatting never
// counts as an edit.

#include <QString>

class CommandButton;
class FlexGrid;
class QAbstractButton;
class QObject;
class QWidget;
class TextCtl;

// Hint boxes: a text box whose Tag is exactly "#PH" shows its ToolTipText in
// grey while it is empty and has no focus.
// Selects the whole text, then removes the hint as on entering.
void TxtSelectAll(QObject* ctl);
// Shows (leaving) or removes (entering) the hint of a hint box.
void TxtPlaceholder(TextCtl* box, bool entering);
// The box's text; "" while a hint box shows its hint.
QString TxtValSinPH(const TextCtl* box);

// Focus-lost routine of a number box: the typed number rewritten plainly
// under the regional settings (no grouping), then selected.
void TxtFmtNum(TextCtl* box);
// Focus-lost routine of an amount box: "#,##0" or "#,##0." and decimals
// zeros with the regional signs; a box of blanks becomes empty.
void TxtFmtMonto(TextCtl* box, int decimals);
// Test of a person's name or surname typed in box (label names it in the
// messages): at least 2 characters, the first a letter. With ask, a short
// or odd name may be saved when the user confirms (an unedited short box
// passes silently). False gives the focus back to the box.
bool TxtValidaNombre(TextCtl* box, const QString& label, bool ask);
// Appends a line to a progress box (and to the monthly log when alsoLog),
// puts the caret at the end and lets the window repaint.
void AddTxtLogLine(TextCtl* box, const QString& line, bool alsoLog);

// Presses the button after the calling event has returned; with onlyIfUsable
// true only when the button is visible and enabled.
void PostBtnClick(QAbstractButton* button, bool onlyIfUsable);
// Ctrl+C (or Ctrl+Insert) on the grid presses its copy button, when usable.
void GridCtrlCPulsa(FlexGrid* grid, QAbstractButton* copy);
// Gives a picture button (Style 1) the main window's shared arrow picture
// (white shown as transparent) and drops its caption.
void SetBtnImDown(CommandButton* button);
// Marks a control that needs attention (light yellow) or unmarks it.
void SetCtlMarkColor(QWidget* ctl, bool marked);
// Clears DataChanged on every control of the form that has it.
void ClearDataChanged(QWidget* form);
// Style hook some forms call while loading; it changes nothing.
void ModStyleApply(QWidget* form);

// A number formatted with the given decimals and the regional thousands and
// decimal signs ("#,##0.00").
QString FmtMontoRegional(double value, int decimals);
// Whole pesos in that form ("#,##0").
inline QString FmtMontoEntero(double value) { return FmtMontoRegional(value, 0); }
