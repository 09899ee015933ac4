// "Diferencias Reliquidaciones" on both engines: a March 2026 of stored
// differences (company 3) and its detail, totals and summary as written by
// hand from the stored amounts.
//
// Rojas Perez, Ana (41): Habitat, no unemployment-insurance fund of its own,
// Banmedica; one reliquidation with a negative AFP difference. Soto Diaz,
// Luis (42): Modelo (fund 0), FONASA with CCAF; two reliquidations. A
// private-roll employee (43) the user may not see. No accident insurer in
// March: "ISL".
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>

#include "Controls.h"
#include "FlexGrid.h"
#include "FrmRepDifReliq.h"
#include "ReliqFixture.h"
#include "Rut.h"

namespace {
using namespace reliqtest;

// Adds the March data for the differences report: the health insurer names, payment-month fund
// history, cost centres 5 and 6, a private-roll employee 43 and four stored difference rows.
class DifReliqTest : public ReliqTest {
 protected:
  void SetUp() override {
    ReliqTest::SetUp();
    if (IsSkipped()) return;
    // Overrides the base fixture's true, so the private-roll employee 43 must stay out of every
    // grid and total.
    gVerRolPrivado = false;
    gEmprRazonSoc = QStringLiteral("COMERCIAL ANDES LTDA");
    // Deleting first lets the inserts set these two ids and names whatever the base data holds.
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'Fonasa')"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (3, 'Banmedica')"));
    // 41's unemployment fund is NULL and 42's is 0. In both cases the summary puts "Seg. Ces."
    // under the same name as the AFP.
    ExecOk(QStringLiteral("DELETE FROM EmplHist WHERE AnoMes=202603"));
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, idAFPSegCes) VALUES (3, 41, 202603, 91, "
                          "NULL)"));
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, idAFPSegCes) VALUES (3, 42, 202603, 92, 0)"));
    Empleado(43, QStringLiteral("PEDRO ARAYA"), 92, 1);
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='ARAYA', Nombres='PEDRO', RolPrivado=1 WHERE idEmpl=43"));
    Sueldo(43, 202603, 900000, 0);
    // Centre 5 holds 41 and 43, and centre 6 holds 42. Filtering by 5 must therefore show only 41,
    // because 43 is hidden.
    ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=5 WHERE AnoMes=202603 AND idEmpl IN (41, 43)"));
    ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=6 WHERE AnoMes=202603 AND idEmpl=42"));
    ExecOk(QStringLiteral("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (5, 3, 'A1', 'Planta', 1)"));
    ExecOk(QStringLiteral("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (6, 3, 'B2', 'Sala', 1)"));
    //            empl ini     fin     monto   impto afp    isapre ccaf   sctr  scem  acc   sis   ret
    Dif(41, 202601, 202601, 100000, 5000, -2000, 7000, 0, 600, 2400, 930, 1540, 1500);
    Dif(42, 202601, 202602, 300000, 0, 31740, 21000, 19350, 1800, 7200, 2790, 4620, 0);
    Dif(42, 202602, 202602, 50000, 1200, -500, 3500, 3225, 300, 1200, 465, 770, 0);
    // Amounts of 9 would show up in any total if 43 leaked in; the totals row equals the sum of
    // the first three rows.
    Dif(43, 202601, 202602, 999999, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  }
  // The argument order differs from the grid's column order, which is amount, tax, AFP, health,
  // CCAF, worker unemployment, retention, net, SIS, accident, employer unemployment.
  static void Dif(int e, int ini, int fin, long monto, long impto, long afp, long isapre, long ccaf, long scTrab,
                  long scEmpr, long acc, long sis, long ret) {
    const long id = Reliq(e, ini, fin, monto);
    ExecOk(QStringLiteral("UPDATE Reliquidacion SET DifImpuesto=%1, DifAFP=%2, DifIsapre=%3, DifCCAF=%4, DifSegCesEmpl=%5, "
                          "DifSegCesEmpr=%6, DifSegAcc=%7, DifSISEmpr=%8, DifRetenc3P=%9, FijoMes=1 WHERE idReliq=%10")
               .arg(impto)
               .arg(afp)
               .arg(isapre)
               .arg(ccaf)
               .arg(scTrab)
               .arg(scEmpr)
               .arg(acc)
               .arg(sis)
               .arg(ret)
               .arg(id));
  }
  // Cells are trimmed, so the expected lists hold no padding.
  static QStringList Fila(const FlexGrid* g, int r) {
    QStringList l;
    for (int c = 0; c < g->Cols(); ++c) l << g->TextMatrix(r, c).trimmed();
    return l;
  }
  static QStringList Tabla(const char* const* filas, int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QString::fromUtf8(filas[i]);
    return l;
  }
};

TEST_P(DifReliqTest, DetalleTotalesYResumen) {
  if (IsSkipped()) return;
  FrmRepDifReliq f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Diferencias Reliquidaciones"));
  EXPECT_EQ(f.SSTab1->Tab(), 0);
  auto* grid = f.findChild<FlexGrid*>(QStringLiteral("Grid"));
  auto* tot = f.findChild<FlexGrid*>(QStringLiteral("GridTot"));
  const QString r41 = FmtRut(41), r42 = FmtRut(42);
  // The net is amount less tax, AFP, shown health, CCAF, worker unemployment and retention. For 41
  // that is 100,000 − 5,000 + 2,000 − 7,000 − 0 − 600 − 1,500 = 87,900. For FONASA with a CCAF,
  // the health shown is the difference net of the CCAF share: 21,000 − 19,350 = 1,650.
  const QStringList detalle[] = {
      {"Rojas Perez, Ana", r41, "Ene 2026", "Ene 2026", "100.000", "5.000", "-2.000", "7.000", "0", "600", "1.500",
       "87.900", "1.540", "930", "2.400", "Habitat", "Banmedica", "Habitat"},
      {"Soto Diaz, Luis", r42, "Ene 2026", "Feb 2026", "300.000", "0", "31.740", "1.650", "19.350", "1.800", "0",
       "245.460", "4.620", "2.790", "7.200", "Modelo", "Fonasa", "Modelo"},
      {"Soto Diaz, Luis", r42, "Feb 2026", "Feb 2026", "50.000", "1.200", "-500", "275", "3.225", "300", "0", "45.500",
       "770", "465", "1.200", "Modelo", "Fonasa", "Modelo"},
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fila(grid, 2 + i), detalle[i]) << i;
  // Row 5 would be the fourth row, which is 43's row.
  EXPECT_EQ(grid->TextMatrix(5, 0).trimmed(), QString());  // the private roll stays out
  // Column sums, for example health 7,000 + 1,650 + 275 = 8,925 and net 87,900 + 245,460 + 45,500
  // = 378,860.
  EXPECT_EQ(Fila(tot, 0), (QStringList{"Totales", "", "", "", "450.000", "6.200", "29.240", "8.925", "22.575", "2.700",
                                       "1.500", "378.860", "6.930", "4.185", "10.800", "", "", ""}));
  // Deductions are in parentheses, so 41's negative AFP difference shows as a plain 2.000. Counts
  // take only non-zero differences: Impuestos counts 2 because Soto's first row has 0. The
  // descuentos total 73,140 − 2,000 = 71,140, and 450,000 − 71,140 = 378,860 to pay.
  const QStringList resumen[] = {
      {"Total Haberes", "", "3", "450.000"},
      {"", "", "", ""},
      {"Descuentos", "", "", ""},
      {"Habitat", "AFP", "1", "2.000"},
      {"Banmedica", "Salud", "1", "(7.000)"},
      {"Habitat", "Seg. Ces. Trab.", "1", "(600)"},
      {"Retención 3%", "", "1", "(1.500)"},
      {"Impuestos", "", "2", "(6.200)"},
      {"Modelo", "AFP", "2", "(31.240)"},
      {"Fonasa", "Salud", "2", "(1.925)"},
      {"Modelo", "Seg. Ces. Trab.", "2", "(2.100)"},
      {"CCAF", "", "2", "(22.575)"},
      {"Total Descuentos", "", "", "(71.140)"},
      {"Total a Pagar", "", "", "378.860"},
      {"", "", "", ""},
      {"Gastos Empresa", "", "", ""},
      {"Habitat", "SIS", "1", "1.540"},
      {"Habitat", "Seg. Ces. Empr.", "1", "2.400"},
      {"ISL", "Seg. Accidente", "3", "4.185"},
      {"Modelo", "SIS", "2", "5.390"},
      {"Modelo", "Seg. Ces. Empr.", "2", "8.400"},
      {"Total Gastos Empresa", "", "", "21.915"},
  };
  for (int i = 0; i < static_cast<int>(std::size(resumen)); ++i) EXPECT_EQ(Fila(f.GridR, 1 + i), resumen[i]) << i;
  // Hidden because every listed employee has a payment-month fund row; the next test removes one
  // to show it.
  EXPECT_TRUE(f.tx_Info->isHidden());

  // One cost centre: only its employees with a salary row of the month.
  LstSelItemData(f.findChild<ComboBox*>(QStringLiteral("Cb_CCosto")), 5);
  emit f.findChild<ComboBox*>(QStringLiteral("Cb_CCosto"))->Click();
  // After the centre changes, search is on and copy is off until the grid is refilled.
  EXPECT_TRUE(f.findChild<CommandButton*>(QStringLiteral("bt_Buscar"))->isEnabled());
  EXPECT_FALSE(f.findChild<CommandButton*>(QStringLiteral("Bt_CopyExcel"))->isEnabled());
  f.findChild<CommandButton*>(QStringLiteral("bt_Buscar"))->click();
  EXPECT_EQ(Fila(grid, 2), detalle[0]);
  EXPECT_EQ(grid->TextMatrix(3, 0).trimmed(), QString());
  EXPECT_EQ(Fila(f.GridR, 1), (QStringList{"Total Haberes", "", "1", "100.000"}));

  // The copy: title lines, the grids, then the summary under its title.
  const QString copia = f.CopyText();
  // Lines end in CRLF and fields are tab-separated.
  EXPECT_TRUE(copia.startsWith(QStringLiteral("Diferencias Reliquidaciones\r\nMes\tMarzo 2026\r\nC. Costo\t")));
  // After the filter, the totals hold only 41's row; two blank lines separate the grids from the
  // summary.
  EXPECT_TRUE(copia.contains(U("\r\nTotales\t\t\t\t100.000\t5.000\t-2.000\t7.000\t0\t600\t1.500\t87.900\t1.540\t930\t"
                               "2.400\t\t\t\t\r\n\r\n\r\nResumen\r\nInstitución\tTipo\tCant.\tMonto\t\r\n"
                               "Total Haberes\t\t1\t100.000\t\r\n")))
      << copia.toStdString();
}

// The pension fund missing in the payment month brings up the note; every
// (kind, institution) pair is kept and summed in 64 bits.
TEST_P(DifReliqTest, FondoFaltanteYMuchasInstituciones) {
  if (IsSkipped()) return;
  // Without 41's fund history for the payment month, the note explaining a blank AFP is shown.
  ExecOk(QStringLiteral("DELETE FROM EmplHist WHERE idEmpl=41 AND AnoMes=202603"));
  FrmRepDifReliq f;
  f.FormLoad();
  EXPECT_FALSE(f.tx_Info->isHidden());
  EXPECT_EQ(f.tx_Info->Text(), U("Si la AFP aparece en blanco puede ser porque actualmente está pensionado pero cuando "
                                 "recibió el bono no lo estaba."));
  FrmRepDifReliq g;
  // Forty distinct pairs of kind 2 give forty entries.
  for (int id = 1; id <= 40; ++id) g.AddTotInst(2, id, QStringLiteral("AFP %1").arg(id), 3000000000LL);
  g.AddTotInst(2, 40, QStringLiteral("AFP 40"), 3000000000LL);
  // A zero amount for a new pair adds no entry, so the size stays 40.
  g.AddTotInst(3, 40, QStringLiteral("AFP 40"), 0);
  ASSERT_EQ(g.TotInst().size(), 40u);
  // 3,000,000,000 × 2 = 6,000,000,000 overflows 32 bits, so the sum needs 64 bits.
  EXPECT_EQ(g.TotInst().back().total, 6000000000LL);
  EXPECT_EQ(g.TotInst().back().cantidad, 2);
}

// The window as the user sees it, for a look (ZDR_SCREENSHOT_DIR).
TEST_P(DifReliqTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  FrmRepDifReliq f;
  f.FormLoad();
  f.show();
  // Events are processed so the window is laid out and painted before grab.
  QApplication::processEvents();
  f.grab().save(QDir(dir).filePath(QStringLiteral("dif-reliq-detalle.png")));
  // Tab 1 holds the summary grid.
  f.SSTab1->SetTab(1);
  QApplication::processEvents();
  f.grab().save(QDir(dir).filePath(QStringLiteral("dif-reliq-resumen.png")));
  f.hide();
}

// Runs each test once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(DifReliqTest);

}  // namespace
