// The month's payroll by advanced cost centre and the employees' shares by
// centre, on both engines. Amounts were worked out by hand from the payslips
// below: each employee's payslip times his share under the centre of the
// level, rounded per cell; the totals add the cells as shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>

#include "AppState.h"
#include "CCostosAdvTestSupport.h"
#include "Controls.h"
#include "Db.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmEmplCCAdv.h"
#include "FrmRepCCostosAdv.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"

namespace {

QStringList Filas(FlexGrid* g, int desde = 1) {
  QStringList l;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) {
    if (g->TextMatrix(r, 0).isEmpty() && g->TextMatrix(r, 1).isEmpty()) continue;
    QStringList c;
    for (int k = desde; k < g->Cols(); ++k)
      if (g->ColWidth(k) > 0) c << g->TextMatrix(r, k);
    l << c.join('|');
  }
  return l;
}

QString Total(FlexGrid* t) {
  QStringList c;
  for (int k = 1; k < t->Cols(); ++k) c << t->TextMatrix(0, k);
  return c.join('|');
}

class RepCCostosAdvTest : public CCostosAdvTest {
 protected:
  void SetUp() override {
    CCostosAdvTest::SetUp();
    if (IsSkipped()) return;
    Niveles(3);
    const long ventas = Centro("010000", 1, 0, "Ventas");
    const long norte = Centro("010100", 2, ventas, "Norte");
    caja = Centro("010101", 3, norte, "Caja");
    bodega = Centro("010102", 3, norte, "Bodega");
    const long sur = Centro("010200", 2, ventas, "Sur");
    tienda = Centro("010201", 3, sur, "Tienda");
    const long adm = Centro("020000", 1, 0, "Administracion");
    const long contab = Centro("020100", 2, adm, "Contab");
    libros = Centro("020101", 3, contab, "Libros");
    alba = Empleado("Alba");
    brito = Empleado("Brito");
    cano = Empleado("Cano");
    diaz = Empleado("Diaz");
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(cano));
    // Alba: 60/40 under one level-2 centre (Norte).
    Part(alba, caja, 60, kMes);
    Part(alba, bodega, 40, kMes);
    // Brito: 60/40 under two level-2 centres (Sur, Contab).
    Part(brito, tienda, 60, kMes);
    Part(brito, libros, 40, kMes);
    // Cano (private roll) alone in Libros; Diaz without a payslip.
    Part(cano, libros, 100, kMes);
    Part(diaz, caja, 100, kMes);
    Resumen(alba, 1000000, 1200000, 950000, 24000, 0, 18500, 11100, 0, 0, 50000);
    Resumen(brito, 500000.75, 700001, 600001, 15000, 1000, 9000, 4999, 10000, 0, 20000);
    Resumen(cano, 3000000, 3000000, 2500000, 0, 0, 0, 0, 0, 0, 0);
    for (const auto& [e, cc] : {std::pair{alba, 5L}, {brito, 6L}, {cano, 6L}})
      ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, %1, %2, %3)")
                          .arg(kMes)
                          .arg(e)
                          .arg(cc));
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
  }
  void TearDown() override {
    gFiltroCCostoUsr.clear();
    CCostosAdvTest::TearDown();
  }
  void Resumen(long e, double sBase, double haberes, double liquido, double segCes, double apvc, double sis,
               double segAcc, double noTrab, double atraso, double noTrib) {
    QStringList v{QString::number(e), QString::number(kMes)};
    for (double x : {sBase, haberes, liquido, segCes, apvc, sis, segAcc, noTrab, atraso, noTrib})
      v << QString::number(x, 'f', 2);
    ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotalHaberes, "
                                             "Liquido, SegCesEmpl, APVCEmpr, CotSISEmpr, SegAcc, ValNoTrab, DescAtraso, "
                                             "TotNoTribut) VALUES (1, ") +
                                  v.join(',') + ')'),
              0);
  }
  static FlexGrid* G(QWidget* f, const char* n = "Grid") { return f->findChild<FlexGrid*>(n); }
  static void Buscar(QWidget* f) { f->findChild<CommandButton*>("bt_Buscar")->click(); }
  long caja = 0, bodega = 0, tienda = 0, libros = 0, alba = 0, brito = 0, cano = 0, diaz = 0;
};

TEST_P(RepCCostosAdvTest, TotalsByLevelCentreAndVisibility) {
  if (IsSkipped()) return;
  FrmRepCCostosAdv f;
  f.FormLoad();
  EXPECT_EQ(f.Cb_Nivel->Text(), "3");  // the deepest level
  // Level 2: Alba counts 100 % for Norte, Brito 60 % for Sur and 40 % for
  // Contab; Cano (private roll) and Diaz (no payslip) add nothing.
  LstSelItemData(f.Cb_Nivel, 2);
  EXPECT_EQ(f.Cb_CCosto->ListCount(), 4);  // "(Todos)" and the three centres
  Buscar(&f);
  const QStringList nivel2 = {"Contab|200.000|76.000|280.000|40.000|240.000|292.000",
                              "Norte|1.000.000|150.000|1.200.000|250.000|950.000|1.253.600",
                              "Sur|300.000|114.000|420.001|60.000|360.001|438.000"};
  EXPECT_EQ(Filas(G(&f)), nivel2);
  // The cells' sum: 1.500.000, not the rounded 1.500.000,75 of the payslips.
  EXPECT_EQ(Total(G(&f, "GridTot")), "TOTAL|1.500.000|340.000|1.900.001|350.000|1.550.001|1.983.600");
  EXPECT_EQ(f.La_nRec->text(), "3 ");

  // Level 1: the branches roll up.
  LstSelItemData(f.Cb_Nivel, 1);
  Buscar(&f);
  EXPECT_EQ(Filas(G(&f)), (QStringList{"Administracion|200.000|76.000|280.000|40.000|240.000|292.000",
                                       "Ventas|1.300.000|264.000|1.620.001|310.000|1.310.001|1.691.600"}));
  EXPECT_EQ(Total(G(&f, "GridTot")), "TOTAL|1.500.000|340.000|1.900.001|350.000|1.550.001|1.983.600");

  // One centre: one row, and the totals are that row.
  LstSelItemData(f.Cb_Nivel, 2);
  f.Cb_CCosto->SetListIndex(f.Cb_CCosto->findText("Sur"));
  Buscar(&f);
  EXPECT_EQ(Filas(G(&f)), QStringList{nivel2[2]});
  EXPECT_EQ(Total(G(&f, "GridTot")), "TOTAL|300.000|114.000|420.001|60.000|360.001|438.000");

  // With the private roll's right, Cano's pay counts in Contab.
  gVerRolPrivado = true;
  f.Cb_CCosto->SetListIndex(0);
  Buscar(&f);
  EXPECT_EQ(Filas(G(&f))[0], "Contab|3.200.000|76.000|3.280.000|540.000|2.740.000|3.292.000");
  // A user restricted to cost centre 5 sees Alba's salary row only.
  gFiltroCCostoUsr = QStringLiteral("5");
  f.Cb_Nivel->SetListIndex(0);
  LstSelItemData(f.Cb_Nivel, 2);
  Buscar(&f);
  EXPECT_EQ(Filas(G(&f)), QStringList{nivel2[1]});

  // A month without participations: no rows, zero totals, nothing printed.
  gFiltroCCostoUsr.clear();
  LstSelItemData(f.findChild<ComboBox*>("cb_Mes"), 4);
  Buscar(&f);
  EXPECT_TRUE(Filas(G(&f)).isEmpty());
  EXPECT_EQ(Total(G(&f, "GridTot")), "TOTAL|0|0|0|0|0|0");
  EXPECT_EQ(f.La_nRec->text(), "0 ");

  // The sums run in one statement: no work table is left in the database.
  const QString tablas = isPg() ? QStringLiteral("SELECT Count(*) FROM information_schema.tables WHERE table_name LIKE 'tmp%'")
                                : QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name LIKE 'tmp%'");
  EXPECT_EQ(Scalar(tablas), 0);
}

// Two connections (two runs of the program) computing at once each get
// their own result.
TEST_P(RepCCostosAdvTest, TwoConnectionsAtOnce) {
  if (IsSkipped()) return;
  const DbConn uno = gDbConn;
  const DbConn dos = openSecond();
  FrmRepCCostosAdv a, b;
  a.FormLoad();
  gDbConn = dos;
  b.FormLoad();
  gDbConn = uno;
  LstSelItemData(a.Cb_Nivel, 1);
  LstSelItemData(b.Cb_Nivel, 2);
  Buscar(&a);
  gDbConn = dos;
  Buscar(&b);
  gDbConn = uno;
  EXPECT_EQ(Filas(G(&a)).size(), 2);
  EXPECT_EQ(Filas(G(&b)).size(), 3);
  EXPECT_EQ(Total(G(&a, "GridTot")), Total(G(&b, "GridTot")));
}

TEST_P(RepCCostosAdvTest, CopyAndPrint) {
  if (IsSkipped()) return;
  FrmRepCCostosAdv f;
  f.FormLoad();
  LstSelItemData(f.Cb_Nivel, 1);
  Buscar(&f);
  f.findChild<CommandButton*>("Bt_CopyExcel")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "Reporte por Centro de Costo Avanzado\r\nEmpresa 1\r\nMes: \tMarzo 2026\r\n"
            "Centro de Costo\tSueldo Base\tVariable\tHaberes\tDescuentos\tLíquido\tTotal Empresa\t\r\n"
            "Administracion\t200.000\t76.000\t280.000\t40.000\t240.000\t292.000\t\r\n"
            "Ventas\t1.300.000\t264.000\t1.620.001\t310.000\t1.310.001\t1.691.600\t\r\n");

  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* printer = rec.get();
  auto old = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  Printer().SetOrientation(1);
  // No to the legal-size question: nothing.
  Dlg().Regla(QStringLiteral("Este informe debe imprimirse en hoja oficio"), MsgResult::No);
  f.findChild<CommandButton*>("bt_Prt")->click();
  EXPECT_TRUE(printer->Documents().empty());
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("Este informe debe imprimirse en hoja oficio"), MsgResult::Yes);
  Dlg().impresora = true;
  f.findChild<CommandButton*>("bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  QStringList t;
  for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc())) t << i->text.trimmed();
  EXPECT_TRUE(t.contains("Reporte por Centro de Costo Avanzado")) << t.join('|').toStdString();
  EXPECT_TRUE(t.contains("Marzo 2026"));
  EXPECT_TRUE(t.contains("TOTAL"));
  EXPECT_TRUE(t.contains("1.691.600"));
  EXPECT_GT(printer->LastDoc().width, printer->LastDoc().height);  // landscape
  EXPECT_EQ(Printer().Orientation(), 1);                          // put back
  gPrtDlg = nullptr;
  SetPrinter(std::move(old));
}

// Employees by centre: one row per share, by name, RUT and the centre's
// description; the private roll only with its right.
TEST_P(RepCCostosAdvTest, EmployeesByCentre) {
  if (IsSkipped()) return;
  const long ema = Empleado("Ema");
  for (const auto& [cc, p] : {std::pair{caja, 33.33}, {tienda, 33.34}, {bodega, 33.33}}) Part(ema, cc, p, 202604);
  Part(alba, caja, 50, 202604);
  Part(alba, bodega, 50, 202604);
  Part(cano, libros, 100, 202604);
  gAnoMesActual = 202604;
  FrmEmplCCAdv f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Empleados en C. Costo Avanzados - Empresa 1");
  const QStringList esperadas = {"11.111.111-1|Alba Vera, Ana|Bodega|50", "11.111.111-1|Alba Vera, Ana|Caja|50",
                                 "11.111.111-1|Ema Vera, Ana|Bodega|33,33", "11.111.111-1|Ema Vera, Ana|Caja|33,33",
                                 "11.111.111-1|Ema Vera, Ana|Tienda|33,34"};
  EXPECT_EQ(Filas(G(&f), 0), esperadas);
  gVerRolPrivado = true;
  LstSelItemData(f.findChild<ComboBox*>("cb_Mes"), 3);
  LstSelItemData(f.findChild<ComboBox*>("cb_Mes"), 4);
  EXPECT_TRUE(f.Pendiente());
  Buscar(&f);
  EXPECT_EQ(Filas(G(&f), 0).size(), esperadas.size() + 1);
  EXPECT_TRUE(Filas(G(&f), 0).join('\n').contains("Cano Vera, Ana|Libros|100"));

  f.findChild<CommandButton*>("Bt_CopyExcel")->click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "Empleados en C. Costo Avanzados\r\nEmpresa 1\r\nMes: \tAbril 2026\r\nRUT\tNombre\tC. Costo\tPorcentaje\t\r\n"
      "11.111.111-1\tAlba Vera, Ana\tBodega\t50\t\r\n"))
      << QGuiApplication::clipboard()->text().toStdString();

  // 6850 twips of columns: no legal-size question, the printer's own orientation.
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* printer = rec.get();
  auto old = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  Printer().SetOrientation(1);
  Dlg().impresora = true;
  f.findChild<CommandButton*>("bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  QStringList t;
  for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc())) t << i->text.trimmed();
  EXPECT_TRUE(t.contains("Empleados en C. Costo Avanzados - Empresa 1")) << t.join('|').toStdString();
  EXPECT_TRUE(t.contains("Abril 2026"));
  EXPECT_TRUE(t.contains("33,34"));
  EXPECT_LT(printer->LastDoc().width, printer->LastDoc().height);
  EXPECT_TRUE(Dlg().textos.filter("oficio").isEmpty());
  gPrtDlg = nullptr;
  SetPrinter(std::move(old));
}

// When ZDR_SCREENSHOT_DIR names a folder: both windows as PNG files.
TEST_P(RepCCostosAdvTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmRepCCostosAdv f;
  f.FormLoad();
  LstSelItemData(f.Cb_Nivel, 2);
  Buscar(&f);
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-rep-ccostos-adv.png"));
  FrmEmplCCAdv e;
  e.FormLoad();
  e.show();
  QApplication::processEvents();
  EXPECT_TRUE(e.grab().save(dir + "/frm-empl-ccadv.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(RepCCostosAdvTest);

}  // namespace
