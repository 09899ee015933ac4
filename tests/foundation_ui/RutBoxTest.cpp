// A RUT box wired as the forms wire it, driven through focus changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Controls.h"
#include "LstUtil.h"
#include "TestSupport.h"

namespace {
// Fixture: a form with the RUT box and a second box to move focus to; the RUT box's focus signals
// run the same helpers the forms connect, and the last check's result is kept in valid_.
class RutBoxTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    rut_ = new TextBox(QStringLiteral("tx_Rut"), &form_);
    otro_ = new TextBox(QStringLiteral("tx_Nombre"), &form_);
    otro_->move(0, 40);
    // On entry the box shows the RUT without dots and selects it, as the first test checks.
    QObject::connect(rut_, &TextBox::GotFocus, [this] { TxtRutConDv(rut_); });
    // The check's result is stored so tests can read it after Leave().
    QObject::connect(rut_, &TextBox::LostFocus, [this] { valid_ = TxtValidaRut(rut_, false); });
    form_.show();
    // Focus changes only reach a window that is active, so setup waits for activation and fails
    // here rather than letting later focus calls do nothing.
    QApplication::setActiveWindow(&form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
  void Enter() {
    rut_->setFocus();
    // Delivers the focus-in event so GotFocus has run before the caller reads the text.
    QApplication::processEvents();
  }
  void Leave() {
    otro_->setFocus();
    // Same for focus-out: LostFocus and the check have run when Leave() returns.
    QApplication::processEvents();
  }
  QWidget form_;
  TextBox* rut_ = nullptr;
  TextBox* otro_ = nullptr;
  bool valid_ = false;
};
}  // namespace

TEST_F(RutBoxTest, FormatsOnLeavingAndShowsTheBareFormOnEntering) {
  Enter();
  // Blanks around the digits and no dash: leaving still gives a valid RUT, dotted, with the dash
  // before the last digit.
  QTest::keyClicks(rut_, " 123456785 ");
  Leave();
  EXPECT_TRUE(valid_);
  EXPECT_EQ(rut_->Text(), "12.345.678-5");
  EXPECT_TRUE(rut_->DataChanged());  // typed by the user

  // The flag is cleared so the second round shows that entering and leaving alone never set it.
  rut_->SetDataChanged(false);
  Enter();
  EXPECT_EQ(rut_->Text(), "12345678-5");
  EXPECT_EQ(rut_->SelText(), "12345678-5");
  Leave();
  EXPECT_EQ(rut_->Text(), "12.345.678-5");
  EXPECT_FALSE(rut_->DataChanged());  // reformatting is no edit
}

TEST_F(RutBoxTest, InvalidRutIsRefusedWithTheMessage) {
  Enter();
  QTest::keyClicks(rut_, "12345678-4");
  // One answer is queued for the message that the refused RUT raises on leaving.
  TestDialogs().answer(1);
  Leave();
  EXPECT_FALSE(valid_);
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("El Rut ingresado es inválido.")});
  EXPECT_EQ(rut_->Text(), "12345678-4");

  // A locked box is never refused.
  rut_->SetLocked(true);
  // The same invalid text, now locked: the check passes and no second message is added.
  Enter();
  Leave();
  EXPECT_TRUE(valid_);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
}
