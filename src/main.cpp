#include <QApplication>
#include <clocale>
#include <exception>

#include "Err.h"
#include "Log.h"
#include "Msg.h"
#include "StartUp.h"

namespace {
// An error escaping an event handler (a grid subscript out of range, a failed
// allocation) is shown and logged instead of ending the program with the
// month's work open.
class ZdrApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      Report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
      Report(QStringLiteral("Error interno"));
    }
    return false;
  }

 private:
  static void Report(const QString& what) {
    Err.Set(51, what);
    WriteLogMes(QStringLiteral("Error no controlado: ") + what);
    MsgErrorVB(what, MsgStyle::Exclamation);
    Err.Clear();
  }
};
}  // namespace

int main(int argc, char** argv) {
  ZdrApplication app(argc, argv);
  // QApplication takes the C library's locale from the environment; numbers
  // converted by the C library keep the point, the program's own regional
  // settings come from the locale of the environment (see Regional.h).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("ZdRemu"));
  QApplication::setOrganizationName(QStringLiteral("Quorvel"));
  return ZdrMain(QApplication::arguments().mid(1));
}
