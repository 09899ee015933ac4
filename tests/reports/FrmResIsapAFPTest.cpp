// The contribution summary window offscreen, by control name, on both
// engines: defaults, the matching and out-of-date states, the copy text and
// the print on the recording printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmResIsapAFP.h"
#include "MainLink.h"
#include "Marzo2026Fixture.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "TestSupport.h"

namespace {

class FrmResIsapAFPTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gEmprRazonSoc = "Comercial Prueba Ltda.";
    gPrivilegios = 64;
    // Resets the company's month range to its default so a range left by an earlier test cannot
    // change the months this window offers.
    gEmprRangoAnoMes = EmprRangoAnoMesRec();
    auto p = std::make_unique<RecordingSurface>();
    printer = p.get();
    // SetPrinter hands back the surface it replaces, which is kept so TearDown can reinstall it;
    // the raw pointer stays usable only while the recording surface is installed.
    oldPrinter = SetPrinter(std::move(p));
    InitPrtObjects();
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    // The print objects are dropped so the next test starts from fresh ones, with no column
    // settings carried over.
    gPrtGrid.reset();
    gPrtCheque.reset();
    // oldPrinter is empty when SetUp returned early on a skipped engine, so nothing is reinstalled
    // then.
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gPrivilegios = 0;
    gEmprRazonSoc.clear();
    Marzo2026Test::TearDown();
  }
  template <class T>
  static T* Ctl(QWidget* f, const char* name) {
    // Finds the control by its object name; when it is absent the expectation fails and prints
    // that name.
    T* c = f->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static bool Enabled(QWidget* f, const char* name) { return Ctl<QWidget>(f, name)->isEnabled(); }

  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

// The working month 202305 gives "Mayo" and "2023". The grid was just filled for those boxes, so
// copy and print are on and search is off; columns 9 and 10 have width 0.
TEST_P(FrmResIsapAFPTest, OpensOnTheWorkingMonthForEveryCentre) {
  if (IsSkipped()) return;
  gAnoMesActual = 202305;
  FrmResIsapAFP f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Resumen Cotizaciones Previsionales y de Salud");
  EXPECT_EQ(Ctl<ComboBox>(&f, "cb_Mes")->Text(), "Mayo");
  EXPECT_EQ(Ctl<ComboBox>(&f, "cb_Ano")->Text(), "2023");
  EXPECT_EQ(Ctl<ComboBox>(&f, "Cb_CCosto")->Text(), "(todos)");
  EXPECT_TRUE(Enabled(&f, "Bt_CopyExcel"));
  EXPECT_TRUE(Enabled(&f, "bt_Prt"));
  EXPECT_FALSE(Enabled(&f, "bt_Buscar"));
  auto* g = Ctl<FlexGrid>(&f, "Grid");
  EXPECT_EQ(g->TextMatrix(1, 0), "Total Salud");
  EXPECT_EQ(g->ColWidth(9), 0);
  EXPECT_EQ(g->ColWidth(10), 0);
}

TEST_P(FrmResIsapAFPTest, StaleGridOffersNoOutputAndCtrlCBeeps) {
  if (IsSkipped()) return;
  FrmResIsapAFP f;
  f.FormLoad();
  // Changing the month makes the grid out of date: output is switched off until a new search.
  Ctl<ComboBox>(&f, "cb_Mes")->SetListIndex(4);
  EXPECT_FALSE(Enabled(&f, "Bt_CopyExcel"));
  EXPECT_FALSE(Enabled(&f, "bt_Prt"));
  EXPECT_TRUE(Enabled(&f, "bt_Buscar"));
  QApplication::clipboard()->setText("antes");
  TestDialogs().clearShown();
  QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
  // Ctrl+C on the stale grid only beeps: exactly one dialog record, and the clipboard keeps
  // "antes".
  QApplication::sendEvent(Ctl<FlexGrid>(&f, "Grid"), &ctrlC);
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
  EXPECT_EQ(QApplication::clipboard()->text(), "antes");
  Ctl<CommandButton>(&f, "bt_Buscar")->click();
  EXPECT_TRUE(Enabled(&f, "Bt_CopyExcel"));
  EXPECT_FALSE(Enabled(&f, "bt_Buscar"));
}

TEST_P(FrmResIsapAFPTest, CopyTextForASpreadsheet) {
  if (IsSkipped()) return;
  FrmResIsapAFP f;
  f.FormLoad();
  Ctl<CommandButton>(&f, "Bt_CopyExcel")->click();
  // March 2026 without payslips: caps 90 and 135.2 UF at 39,841.72.
  const QString t9 = "\t\t\t\t\t\t\t\t\t";
  const QString esperado =
      "Resumen Cotizaciones Previsionales y de Salud\r\nComercial Prueba Ltda.\r\nMes: \tMarzo 2026\r\nC. Costo: \t(todos)\r\n"
      "Institución\tSalud\t\t\t\t\t\t\t# Reg.\t\r\n"
      "Total Salud\t0\t\t\t\t\t\t\t0\t\r\n"
      "   " + t9 + "\r\n"
      "Institución AFP\tCotización\tSeg. Cesant.\tSIS\tCuenta 2\tTr. Pesado\tIndem. T.E.\tTotal\t# Reg.\t\r\n"
      "Total Cotizaciones\t0\t0\t0\t0\t0\t0\t0\t0\t\r\n"
      "   " + t9 + "\r\n"
      "Institución\tCotización\t\t\t\t\t\t\t# Reg.\t\r\n"
      "Mutual\t0\t\t\t\t\t\t\t0\t\r\n"
      "   " + t9 + "\r\n"
      "Total General\t0\t\t\t\t\t\t\t\t\r\n"
      "   " + t9 + "\r\n"
      "Tope Imponible AFP\t3.585.755\t UF 90,00\t\t\t\t\t\t\t\r\n"
      "Tope Imponible Seguro Cesantía\t5.386.601\t UF 135,20\t\t\t\t\t\t\t\r\n"
      "Valor UF\t39.841,72\t $/UF \t\t\t\t\t\t\t\r\n";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), esperado.toStdString());
}

TEST_P(FrmResIsapAFPTest, PrintsWithFormatAndMandatoryColumns) {
  if (IsSkipped()) return;
  CommonDialog dlg;
  gPrtDlg = &dlg;
  FrmResIsapAFP f;
  f.FormLoad();
  // The queued answers are used in order, so the first click uses Cancel and the second click uses
  // the queued text.
  TestDialogs().answer(MsgResult::Cancel);  // the printer dialog cancelled: nothing printed
  Ctl<CommandButton>(&f, "bt_Prt")->click();
  EXPECT_TRUE(printer->Documents().empty());
  TestDialogs().answerText(QStringLiteral("Oficina"));
  Ctl<CommandButton>(&f, "bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->LastDoc();
  // The printer pads cell texts with blanks.
  const auto texts = RecordingSurface::Texts(d);
  auto busca = [&](const QString& t) -> const PrtItem* {
    for (const PrtItem* i : texts)
      if (i->text.trimmed() == t) return i;
    return nullptr;
  };
  EXPECT_NE(busca("Marzo 2026"), nullptr);
  EXPECT_NE(busca("Resumen Cotizaciones Previsionales y de Salud"), nullptr);
  EXPECT_EQ(busca("BL"), nullptr) << "the format column is not printed";
  // Format column 10: the section headings print bold; mandatory column 0:
  // the two reserved empty rows after "Mutual" are not printed, so the
  // separator and "Total General" follow it row after row.
  const PrtItem* head = busca("Institución AFP");
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->font.bold);
  const PrtItem* cot = busca("Total Cotizaciones");
  const PrtItem* mutual = busca("Mutual");
  const PrtItem* total = busca("Total General");
  ASSERT_TRUE(cot && mutual && total);
  EXPECT_FALSE(cot->font.bold);
  // The row step is measured as the distance to the first item in the same x position below "Total
  // Cotizaciones".
  double paso = 0;  // from "Total Cotizaciones" to its separator
  for (const PrtItem* i : texts)
    if (i->x == cot->x && i->y > cot->y) {
      paso = i->y - cot->y;
      break;
    }
  ASSERT_GT(paso, 0);
  // Only the separator row lies between "Mutual" and "Total General", so the gap is two steps; 1.0
  // allows for rounding.
  EXPECT_NEAR(total->y - mutual->y, 2 * paso, 1.0);
  // After printing, the shared grid printer has gone back to FmtCol -1 and ColObligatoria 1, so
  // later reports don't inherit this window's settings.
  EXPECT_EQ(gPrtGrid->FmtCol, -1) << "the shared printer is back to its defaults";
  EXPECT_EQ(gPrtGrid->ColObligatoria, 1);
}

TEST_P(FrmResIsapAFPTest, ReportsPrivilegeCheckedWhenOpening) {
  if (IsSkipped()) return;
  gPrivilegios = 0;
  // With no privileges, opening through ShowFrmResIsapAFP returns 0 and shows exactly one message.
  EXPECT_EQ(ShowFrmResIsapAFP(), 0);
  ASSERT_EQ(TestDialogs().messages().size(), 1u);
  EXPECT_EQ(TestDialogs().messages()[0], "Este usuario no tiene privilegio para ver reportes y planillas.");
}

// Each test of this fixture runs once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmResIsapAFPTest);

}  // namespace
