#pragma once
// The hourglass pointer for one scope (restored however the scope is left).
// Pinta::Eventos also handles the pending events, so the pointer shows before
// the work starts; Pinta::SinEntrada does so without the user's input (no
// click or key lands while the work runs).

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>

class CursorEspera {
 public:
  enum class Pinta { No, Eventos, SinEntrada };
  explicit CursorEspera(Pinta pinta = Pinta::No) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (pinta == Pinta::Eventos) QCoreApplication::processEvents();
    if (pinta == Pinta::SinEntrada) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ~CursorEspera() { QApplication::restoreOverrideCursor(); }
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;
};
