#pragma once
// Shared test fixtures: a scripted dialog service installed for every test and
// a throw-away data root (log folder, INI and cfg files) per fixture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <source_location>
#include <type_traits>

#include "DialogService.h"

// Texts and lists of texts in failure messages, as they read.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '"' << l.join(QLatin1Char('|')).toStdString() << '"';
}
QT_END_NAMESPACE

// Saves the whole screen as a picture (under a real display: the windows as
// the user sees them, a closed one gone); false when it could not.
bool GuardaPantalla(const QString& file);

// The scripted dialog service of the running test (a fresh one per test).
// A dialog that finds no queued answer fails the test.
ScriptedDialogs& TestDialogs();
// Beeps the scripted dialog service has recorded in the running test.
inline int TestBeeps() {
  int n = 0;
  for (const auto& r : TestDialogs().shown())
    if (r.kind == DialogRecord::Beep) ++n;
  return n;
}

// Path of a file under tests/fixtures.
QString FixturePath(const QString& name);

// Makes a folder unwritable (for root, which permissions do not stop,
// through the immutable attribute) or writable again; false when that
// cannot be done here.
bool BloqueaCarpeta(const QString& carpeta, bool on);
// Makes a file impossible to replace (root only, through the immutable
// attribute: for other users a rename over a file is not stopped by its
// permissions) or replaceable again; false when that cannot be done here.
bool BloqueaArchivo(const QString& ruta, bool on);

// A fresh data root: gAppPath, gIniFile and gCfgFile point into a temporary
// folder with a Log subfolder; ZDREMU_HOME and XDG_CONFIG_HOME follow it.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString root() const { return dir_.path(); }
  QString readLog() const;  // the current month's log, "" when missing

 private:
  QTemporaryDir dir_;
};

// A folder on a disk of 64 KiB that the test can fill (a tmpfs mounted for the
// test's life; root only). Skip the test with Motivo() when it is not ready.
class DiscoPequeno {
 public:
  DiscoPequeno();
  ~DiscoPequeno();
  bool Listo() const { return montado_; }
  QString Motivo() const { return motivo_; }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool montado_ = false;
  QString motivo_;
};

// Runs llamada, which opens a modal window, and act on that window once it is
// the active modal window (es(w) holds and it was not the active one before
// llamada); returns what llamada returns. The test fails, at the line that
// called this, when no such window opened while llamada ran: what act was to
// do and check in it was not done. A modal window of another kind that stays
// up fails the test too, and is closed, so that the run does not hang in it.
template <class Llamada>
auto AlAbrirseVentana(const std::function<bool(QWidget*)>& es, const std::function<void(QWidget*)>& act,
                      Llamada&& llamada, std::source_location donde = std::source_location::current()) {
  const QPointer<QWidget> previa = QApplication::activeModalWidget();
  bool actuo = false;
  QPointer<QWidget> otra;
  QElapsedTimer otraDesde;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == previa || !w->isVisible()) {
      espera.start(5);
      return;
    }
    if (!es(w)) {
      if (w != otra) {
        otra = w;
        otraDesde.start();
      } else if (otraDesde.elapsed() > 3000) {
        ADD_FAILURE_AT(donde.file_name(), static_cast<int>(donde.line()))
            << "another window opened instead: " << w->objectName().toStdString() << " ("
            << w->windowTitle().toStdString() << ")";
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
        else
          w->close();
      }
      espera.start(5);
      return;
    }
    espera.stop();
    actuo = true;
    act(w);
  });
  espera.start(0);
  const auto comprueba = [&] {
    espera.stop();
    if (!actuo)
      ADD_FAILURE_AT(donde.file_name(), static_cast<int>(donde.line()))
          << "the window never opened: what was to be done in it did not run";
  };
  if constexpr (std::is_void_v<decltype(llamada())>) {
    llamada();
    comprueba();
  } else {
    auto r = llamada();
    comprueba();
    return r;
  }
}

// AlAbrirseVentana for a window of type Ventana (any window by default): act
// gets it as such.
template <class Ventana = QWidget, class Act, class Llamada>
auto AlAbrirse(Act&& act, Llamada&& llamada, std::source_location donde = std::source_location::current()) {
  return AlAbrirseVentana([](QWidget* w) { return qobject_cast<Ventana*>(w) != nullptr; },
                          [&act](QWidget* w) { act(*qobject_cast<Ventana*>(w)); },
                          std::forward<Llamada>(llamada), donde);
}

// AlAbrirseVentana for the dialog dlg: act drives it once it is shown; a
// dialog that act left open is then closed as by Cancel.
template <class Dialogo, class Llamada>
auto AlAbrirseDialogo(Dialogo& dlg, const std::function<void(Dialogo&)>& act, Llamada&& llamada,
                      std::source_location donde = std::source_location::current()) {
  return AlAbrirseVentana([&dlg](QWidget* w) { return w == &dlg; },
                          [&dlg, &act](QWidget*) {
                            QApplication::processEvents();
                            act(dlg);
                            if (dlg.isVisible()) dlg.reject();
                          },
                          std::forward<Llamada>(llamada), donde);
}
