#include <QApplication>

#include "StartUp.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZdRemu"));
  QApplication::setOrganizationName(QStringLiteral("Quorvel"));
  return ZdrMain(QApplication::arguments().mid(1));
}
