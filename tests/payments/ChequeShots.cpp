// When ZDR_SCREENSHOT_DIR names a folder: both cheque dialogs as PNG files,
// and a letter-sheet cheque with its voucher grid and the test mark as PDF
// files, to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "ChequePrinter.h"
#include "ChequeTestSupport.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "FrmConfigCheque.h"
#include "FrmPrtCheque.h"
#include "EmprPrtPrueba.h"

namespace {

// Writes files only when ZDR_SCREENSHOT_DIR is set; otherwise each test is skipped before the base
// SetUp makes the data root and printer.
class ChequeShots : public ChequeTest {
 protected:
  void SetUp() override {
    dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
    // The folder is created, with any missing parents, before anything is saved in it.
    QDir().mkpath(dir);
    ChequeTest::SetUp();
  }
  QString dir;
};

TEST_F(ChequeShots, Dialogs) {
  FrmPrtCheque f;
  // The timer fires from the event loop while the dialog is shown; pending events are processed so
  // the grab shows the filled form, and closing lets the test go on.
  QTimer::singleShot(0, &f, [&] {
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/frm-prt-cheque.png"));
    f.close();
  });
  f.FPrint(true, nullptr, 1001, Day(2024, 3, 5), QStringLiteral("María José Ñúñez Soto"),
           QStringLiteral("Sueldo mes de Marzo 2024"), QStringLiteral("Banco de Crédito e Inversiones"),
           1234567, 0, false, false);

  FrmConfigCheque g;
  QTimer::singleShot(0, &g, [&] {
    QApplication::processEvents();
    // A negative year offset is typed so the shot shows a filled box.
    g.findChild<TextBox*>("Tx_AnoMove")->SetText("-35");
    EXPECT_TRUE(g.grab().save(dir + "/frm-config-cheque.png"));
    g.close();
  });
  g.FormLoad();
  g.exec();
}

TEST_F(ChequeShots, LetterSheetChequeWithVoucherToPdf) {
  PonEmprPrt([] {
    PrtEmprData e;
    e.RazonSoc = QStringLiteral("Comercial Ñandú Ltda.");
    e.Rut = 76543210;
    e.Direccion = QStringLiteral("Av. Providencia 1234");
    e.Comuna = QStringLiteral("Providencia");
    e.Telefono = QStringLiteral("22 345 6789");
    return e;
  }());
  // The cheque goes to a PDF file through a Qt printer surface, not to the shared recording
  // printer.
  PrinterSetup pdf;
  pdf.outputFile = dir + "/cheque-carta.pdf";
  QtPrinterSurface out(pdf);
  SetPrtEmprNames();
  auto g = std::make_shared<PrtGridTable>(4, 2);
  g->SetRow(0, {"Concepto", "Monto"});
  g->SetRow(1, {"Sueldo líquido", "1.150.000"});
  g->SetRow(2, {"Bono de producción", "84.567"});
  g->SetRow(3, {"Total", "1.234.567"});
  g->SetColWidth(0, 3500);
  g->SetColWidth(1, 1600);
  // The amount column is right-aligned.
  g->SetColAlignment(1, GridAlign::Right);
  ClsPrtFlxGrid grid;
  grid.SetGrid(g);
  ClsPrtCheque& c = *gPrtCheque;
  c.PrtGrid = &grid;
  c.Valor = 1234567;
  c.Fecha = Day(2024, 3, 5);
  c.Lugar = QStringLiteral("Santiago");
  c.NumEgreso = QStringLiteral("123");
  c.NumCheque = QStringLiteral("4567");
  c.NominativoA = QStringLiteral("María José Ñúñez Soto");
  c.Ref = QStringLiteral("Sueldo mes de Marzo 2024");
  c.BorrarALaOrden = true;
  EXPECT_TRUE(PrintCheque(c, out));

  PrinterSetup mark;
  mark.outputFile = dir + "/marca.pdf";
  QtPrinterSurface outMark(mark);
  // The test mark goes to a separate PDF file.
  EXPECT_TRUE(PrtMarca(c, outMark));
}

}  // namespace
