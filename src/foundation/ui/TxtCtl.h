#pragma once
// Text-box, button and form routines that forms call from their control
// events, so that every form behaves alike.

#include <QString>

class QAbstractButton;
class QWidget;

// Presses the button after the calling event has returned; with onlyIfUsable
// true only when the button is visible and enabled.
void PostBtnClick(QAbstractButton* button, bool onlyIfUsable);
