#pragma once
#include <QString>

#include "DialogService.h"  // MsgStyle, MsgResult

// Shows a modal message box of the given style (buttons | icon | default
// button) and returns the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No.
short MsgAviso(const QString& text, int style = 0);
// The title of the message boxes: the program's name ("ZdRemu" without one).
QString MsgTitulo();
// The OK box with the exclamation icon: the warnings of a run that goes on.
inline void MsgExclama(const QString& text) { MsgAviso(text, MsgStyle::Exclamation); }
// "Esta opción aún no está disponible." (information): what every menu entry,
// button and hook says while the window or action it opens is not built yet.
void MsgNoDisponible();
// Shows the error box for the current error state (Err) with text as advice.
void MsgErrorVB(const QString& text, int style = MsgStyle::Exclamation);
// Spanish text of a runtime error number, or description when not in the table.
QString ErrNumText(long number, const QString& description);
