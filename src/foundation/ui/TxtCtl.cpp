/*
 * Defers a button press to the event loop with a zero-delay timer, skipped if the button is
 * destroyed first.
 */
#include "TxtCtl.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

void PostBtnClick(QAbstractButton* button, bool onlyIfUsable) {
  if (!button) return;
  if (onlyIfUsable && !(button->isVisible() && button->isEnabled())) return;
  QPointer<QAbstractButton> b(button);
  QTimer::singleShot(0, button, [b] {
    if (b) b->click();
  });
}
