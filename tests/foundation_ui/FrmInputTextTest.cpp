// The long-text dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "Controls.h"
#include "FrmInputText.h"
#include "TestSupport.h"

namespace {
// Runs the dialog on text; while it is shown, act() drives it. The test
// fails when the dialog did not open.
short RunEdit(FrmInputText& f, QString& text, int maxLen, const std::function<void(FrmInputText&)>& act,
              std::source_location donde = std::source_location::current()) {
  return AlAbrirseDialogo(f, act, [&] { return f.FEdit(QStringLiteral("Observaciones"), text, maxLen); }, donde);
}
}  // namespace

TEST(FrmInputTextTest, AcceptTrimsAndCancelKeepsTheText) {
  FrmInputText f;
  QString text = QStringLiteral("primera línea");
  EXPECT_EQ(RunEdit(f, text, 0,
                [](FrmInputText& d) {
                  EXPECT_EQ(d.windowTitle(), "Ingreso de Texto - Observaciones");
                  auto* tx = d.findChild<TextBoxML*>("Texto");
                  EXPECT_EQ(tx->Text(), QStringLiteral("primera línea"));
                  tx->SetText(QStringLiteral("   "));
                  d.findChild<CommandButton*>("bt_Ok")->click();
                }),
            1);
  EXPECT_EQ(text, "");

  FrmInputText g;
  text = QStringLiteral("sin cambio");
  EXPECT_EQ(RunEdit(g, text, 0,
                [](FrmInputText& d) {
                  d.findChild<TextBoxML*>("Texto")->SetText("otro");
                  d.findChild<CommandButton*>("bt_Cancel")->click();
                }),
            2);
  EXPECT_EQ(text, "sin cambio");
}

TEST(FrmInputTextTest, TypingStopsAtTheMaximumAndEnterStartsALine) {
  FrmInputText f;
  QString text;
  EXPECT_EQ(RunEdit(f, text, 5,
                [](FrmInputText& d) {
                  auto* tx = d.findChild<TextBoxML*>("Texto");
                  tx->setFocus();
                  QTest::keyClicks(tx, "ab");
                  QTest::keyClick(tx, Qt::Key_Return);
                  QTest::keyClicks(tx, "cdefgh");
                  EXPECT_TRUE(d.isVisible());  // Enter did not close the dialog
                  d.findChild<CommandButton*>("bt_Ok")->click();
                }),
            1);
  // The line break counts two characters, as CR LF.
  EXPECT_EQ(text, "ab\r\nc");
}
