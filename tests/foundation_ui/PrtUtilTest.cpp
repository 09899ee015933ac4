// Printer dialogs and helpers over a recording printer, and picture fitting.
#include <gtest/gtest.h>

#include <QImage>

#include "Controls.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtUtil.h"
#include "TestSupport.h"

namespace {
// SetUp swaps in a recording printer named "Oficina" and keeps the previous one in old_. TearDown
// puts the previous printer back and clears gPrtDlg.
class PrtUtilTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    auto rec = std::make_unique<RecordingSurface>();
    rec->SetDeviceName("Oficina");
    // The raw pointer is taken before the move, since rec is empty afterwards; rec_ does not own
    // the surface.
    rec_ = rec.get();
    old_ = SetPrinter(std::move(rec));
  }
  void TearDown() override {
    SetPrinter(std::move(old_));
    gPrtDlg = nullptr;
    DataRootTest::TearDown();
  }
  RecordingSurface* rec_ = nullptr;
  std::unique_ptr<PrintSurface> old_;
};
}  // namespace

TEST_F(PrtUtilTest, PrinterDialogNeedsTheMainWindowsDialog) {
  // With gPrtDlg unset the call returns -1 and opens no dialog.
  EXPECT_EQ(ShowPrinterDlg(false, false), -1);
  EXPECT_TRUE(TestDialogs().shown().empty());
}

TEST_F(PrtUtilTest, PrinterDialogChoosesThePrinterOrCancels) {
  CommonDialog dlg;
  gPrtDlg = &dlg;
  TestDialogs().answerText(QStringLiteral("Contabilidad"));
  EXPECT_EQ(ShowPrinterDlg(false, false), 0);
  EXPECT_EQ(rec_->Setup().printerName, "Contabilidad");

  TestDialogs().answer(MsgResult::Cancel);
  // Cancel returns 32755, keeps the printer chosen before and shows no message.
  EXPECT_EQ(ShowPrinterDlg(true, false), 32755);
  EXPECT_EQ(rec_->Setup().printerName, "Contabilidad");
  EXPECT_EQ(TestDialogs().messages().size(), 0);  // a cancel shows nothing

  // A document in progress is delivered before the dialog.
  rec_->Print("pendiente");
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(ShowPrinterDlg(false, false), 0);
  // The pending document counts as delivered before the dialog opens.
  EXPECT_EQ(rec_->Documents().size(), 1u);
}

TEST_F(PrtUtilTest, SetupDialogReportsConfirmOrCancel) {
  CommonDialog dlg;
  TestDialogs().answerText(QStringLiteral("Cheques"));
  // Confirming returns true and switches the printer to the name answered; cancelling returns
  // false and shows no message.
  EXPECT_TRUE(ShowPrtSetupDlg(dlg));
  EXPECT_EQ(rec_->Setup().printerName, "Cheques");
  TestDialogs().answer(MsgResult::Cancel);
  EXPECT_FALSE(ShowPrtSetupDlg(dlg));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_F(PrtUtilTest, OrientationHelpersReturnTheOldOrientation) {
  // Orientation 1 is portrait and 2 is landscape; each helper returns the orientation in force
  // before the call, even when it does not change.
  EXPECT_EQ(SetPrtLandscape(), 1);
  EXPECT_EQ(rec_->Orientation(), 2);
  EXPECT_EQ(SetPrtLandscape(), 2);
  EXPECT_EQ(rec_->Orientation(), 2);
  EXPECT_EQ(SetPrtPortrait(), 2);
  EXPECT_EQ(rec_->Orientation(), 1);
}

TEST_F(PrtUtilTest, TextWidthWithFallbacks) {
  const QString t17 = QStringLiteral("diecisiete letras");
  ASSERT_EQ(t17.size(), 17);
  // With a working printer the width is the printer's own measure, rounded.
  EXPECT_EQ(GetPrtTextWidth(t17, true), qRound(rec_->TextWidth(t17)));

  // A printer in trouble: an estimate, a log line each time, a message when asked.
  rec_->FailFrom(0);
  rec_->Print("x");
  ASSERT_TRUE(rec_->Failed());
  // After a failure the width is an estimate (1350 for these 17 characters). Every call writes a
  // log line, but a message appears only when the second argument is true.
  EXPECT_EQ(GetPrtTextWidth(t17, false), 1350);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().answer(1);
  EXPECT_EQ(GetPrtTextWidth(t17, true), 1350);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(
      QStringLiteral("ATENCIÓN\r\nProblemas en la comunicación con la impresora \"Oficina\".")));
  EXPECT_EQ(readLog().count(QStringLiteral("GetPrtTextWidth: Problemas en la comunicación con la impresora \"Oficina\". Error ")), 2);

  // No printer at all: 0, and the message once per run.
  rec_->SetDeviceName(QString());
  TestDialogs().answer(1);
  // With no device name the width is 0, and the message appears once even though the call is made
  // twice.
  EXPECT_EQ(GetPrtTextWidth(t17, true), 0);
  EXPECT_EQ(GetPrtTextWidth(t17, true), 0);
  EXPECT_EQ(TestDialogs().messages().count(QStringLiteral("No se detectó ninguna impresora.")), 1);
}

TEST_F(PrtUtilTest, FitPictureKeepsProportions) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::blue);
  const QString file = root() + "/logo.png";
  ASSERT_TRUE(img.save(file));
  QWidget form;
  auto* pic = new PictureBox("Pic_Logo", &form);
  // The 200x100 picture keeps its 2:1 ratio: in a 1500 square the width bounds it to 1500x750. The
  // box is shown and set to stretch.
  EXPECT_EQ(FitPicture(pic, file, 1500, 1500, true, true), 0);
  EXPECT_EQ(CtlWidth(pic), 1500);
  EXPECT_EQ(CtlHeight(pic), 750);
  EXPECT_FALSE(pic->isHidden());
  EXPECT_TRUE(pic->Stretch());

  // A tall box: the height bounds it.
  EXPECT_EQ(FitPicture(pic, file, 3000, 600, true, false), 0);
  // In a 3000x600 box the height bounds it: 600 * 2 = 1200 wide.
  EXPECT_EQ(CtlWidth(pic), 1200);
  EXPECT_EQ(CtlHeight(pic), 600);

  // Without a file the picture already in the box is fitted again.
  EXPECT_EQ(FitPicture(pic, QString(), 750, 750, true, false), 0);
  EXPECT_EQ(CtlWidth(pic), 750);
  EXPECT_EQ(CtlHeight(pic), 375);
}

TEST_F(PrtUtilTest, FitPictureOfAMissingOrBadFile) {
  QWidget form;
  auto* pic = new PictureBox("Pic_Foto", &form);
  // A missing file returns 53 and hides the box. The message and log line appear only when the
  // last argument is true.
  EXPECT_EQ(FitPicture(pic, root() + "/no.jpg", 1500, 1500, true, false), 53);
  EXPECT_TRUE(pic->isHidden());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_FALSE(readLog().contains("FitPicture"));

  TestDialogs().answer(1);
  EXPECT_EQ(FitPicture(pic, root() + "/no.jpg", 1500, 1500, true, true), 53);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith("Error 53, "));
  EXPECT_TRUE(readLog().contains("FitPicture: Error 53, "));

  QFile bad(root() + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no es una imagen");
  bad.close();
  // A file that exists but is not an image returns 481.
  EXPECT_EQ(FitPicture(pic, bad.fileName(), 1500, 1500, true, false), 481);
}

TEST_F(PrtUtilTest, SetupDialogDeliversTheOpenDocumentFirst) {
  CommonDialog dlg;
  rec_->Print("cheque 1");
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_TRUE(ShowPrtSetupDlg(dlg));
  EXPECT_EQ(rec_->Documents().size(), 1u);
  // Opening the setup dialog delivers the open document and leaves no document open.
  EXPECT_FALSE(rec_->DocOpen());
}
