#pragma once
#include <QString>

// Shows a modal message box of the given style (buttons | icon | default
// button) and returns the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No.
short MsgAviso(const QString& text, int style = 0);
// Shows the error box for the current error state (Err) with text as advice.
void MsgErrorVB(const QString& text, int style = 48);
// Spanish text of a runtime error number, or description when not in the table.
QString ErrNumText(long number, const QString& description);
