#pragma once
// Helpers of the shell tests: answering modal windows by their control names
// while the code under test waits in them, and the user INI setting that keeps
// the word-processor warning out of start-up runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <source_location>

// Acts on modal windows as they appear: each step waits for a visible
// top-level window with the given objectName and runs its action on it (fill
// the boxes, click a button). Steps run in order; a step counts as run only
// when its action ran on that window, still open. Done() tells whether all
// ran, and a driver that ends with steps not run fails the test at the line
// that gave the first of them.
class WindowDriver {
 public:
  WindowDriver() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  // A step whose window never appeared fails the test: what it was to do
  // and check there was not done.
  ~WindowDriver() {
    if (!steps_.empty())
      ADD_FAILURE_AT(steps_.front().donde.file_name(), static_cast<int>(steps_.front().donde.line()))
          << "the window " << steps_.front().window.toStdString() << " never appeared (" << steps_.size()
          << " step(s) not run)";
  }
  void On(const QString& window, std::function<void(QWidget*)> action,
          std::source_location donde = std::source_location::current()) {
    steps_.push_back({window, std::move(action), donde});
  }
  bool Done() const { return steps_.empty(); }
  QString Waiting() const { return steps_.empty() ? QString() : steps_.front().window; }

 private:
  struct Step {
    QString window;
    std::function<void(QWidget*)> action;
    std::source_location donde;
  };
  void Poll() {
    // Also polled from the nested event loop of a window that an action
    // opened: the next step may then answer that window.
    if (steps_.empty() || pendiente_) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == steps_.front().window) {
        // Run outside this timer's event: a timer is not fired again while
        // its own handler runs, and the action may open a modal window. A
        // window gone by then is waited for again.
        pendiente_ = true;
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, &timer_, [this, target] {
          pendiente_ = false;
          if (!target || !target->isVisible() || steps_.empty() ||
              target->objectName() != steps_.front().window)
            return;
          Step s = steps_.front();
          steps_.pop_front();
          s.action(target);
        });
        return;
      }
    }
  }
  QTimer timer_;
  std::deque<Step> steps_;
  bool pendiente_ = false;
};

template <class T>
T* Ctl(QWidget* form, const char* name) {
  T* c = form->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Ends the application's event loop once it runs (the window's start-up may
// still be processing events before it enters the loop).
inline void QuitWhenRunning(QWidget* w) {
  auto* t = new QTimer(w);
  QObject::connect(t, &QTimer::timeout, [] { QApplication::exit(0); });
  t->start(5);
}

// A user INI under configHome that names a word processor, so start-up shows
// no warning about RTF documents.
inline void WriteWordSetting(const QString& configHome) {
  QDir().mkpath(configHome + "/Quorvel");
  QFile f(configHome + "/Quorvel/ZdRemu.ini");
  if (f.open(QIODevice::WriteOnly)) f.write("[Config]\r\nWord=/bin/true %1\r\n");
}
