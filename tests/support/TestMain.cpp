// Test entry point: a QApplication on the offscreen platform and a fresh
// scripted dialog service for every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "TestSupport.h"

void InstallScriptedDialogsForTest();

namespace {
class FreshDialogsPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { InstallScriptedDialogsForTest(); }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZdRemu"));
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDialogsPerTest);
  InstallScriptedDialogsForTest();
  return RUN_ALL_TESTS();
}
