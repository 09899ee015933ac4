// "Preparar Impresora...": the chosen printer becomes the program's and is
// remembered; a cancel changes nothing.
#include "AppState.h"
#include "FrmMain.h"
#include "Ini.h"
#include "KovEnv.h"
#include "MainLink.h"
#include "MainTestSupport.h"
#include "PrintSurface.h"

namespace {

class PrepPrtTest : public MainDbTest {};

TEST_P(PrepPrtTest, ChoiceIsKeptAndCancelWritesNothing) {
  if (IsSkipped()) return;
  // The raw pointer is kept because ownership moves into SetPrinter. The printer that was there
  // before is put back at the end.
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* surface = rec.get();
  auto old = SetPrinter(std::move(rec));
  {
    FrmMain frm;
    ASSERT_NE(gPrtDlg, nullptr);
    TestDialogs().answer(MsgResult::Cancel);
    frm.Click("MC_PrepPrt");
    EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Printer", "<none>"), "<none>");
    // The second pass chooses "Contabilidad". The surface's setup, the INI key and
    // KovEnv.PrinterInicio must all carry that name.
    TestDialogs().answerText(QStringLiteral("Contabilidad"));
    frm.Click("MC_PrepPrt");
    EXPECT_EQ(surface->Setup().printerName, "Contabilidad");
    EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Printer", "<none>"), "Contabilidad");
    EXPECT_EQ(KovEnv.PrinterInicio, "Contabilidad");
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
  }
  EXPECT_EQ(gPrtDlg, nullptr) << "the dialog goes with the window";
  SetPrinter(std::move(old));
}

ZDR_INSTANTIATE_DB_ENGINES(PrepPrtTest);

}  // namespace
