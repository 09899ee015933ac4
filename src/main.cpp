#include <QApplication>
#include <clocale>

#include "StartUp.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication takes the C library's locale from the environment; numbers
  // converted by the C library keep the point, the program's own regional
  // settings come from the locale of the environment (see Regional.h).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("ZdRemu"));
  QApplication::setOrganizationName(QStringLiteral("Quorvel"));
  return ZdrMain(QApplication::arguments().mid(1));
}
