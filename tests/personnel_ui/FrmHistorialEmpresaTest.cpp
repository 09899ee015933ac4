// The history in the company: periods with their cost centre, position and
// cause of termination on the shared record form. Both engines, by control
// name.
#include <QDir>
#include <gtest/gtest.h>

#include "FrmHistorialEmpresa.h"
#include "RrHhTestSupport.h"

namespace {
// Fixture over RrHhTest with two employees and two cost centres of company 1, plus a centre of
// company 2 that exists only so the form can leave it out of its drop-down.
class HistorialTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    // When the engine is skipped, the base SetUp returned early and conn() must not be used.
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
    bravo = Empleado(QStringLiteral("Bravo"), QStringLiteral("Luis"), 22222222);
    bodega = CCosto(1, QStringLiteral("BODEGA"));
    ventas = CCosto(1, QStringLiteral("VENTAS"));
    CCosto(2, QStringLiteral("AJENO"));
  }
  // Inserts a current centre whose code and description are both descrip, and returns the
  // generated idCCosto.
  long CCosto(long empresa, const QString& descrip) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (%1, '%2', "
                                         "'%2', 1)")
                              .arg(empresa)
                              .arg(descrip),
                          QStringLiteral("idCCosto"));
  }
  // Dates are day numbers from Dia; a termino of 0 stores an open period, which the grid shows
  // with an empty termination cell. Every period is of company 1 with CumpleNormas 3.
  void Periodo(long empl, const QString& obra, long cc, long inicio, long termino, const QString& cargo) {
    Exec(QStringLiteral("INSERT INTO RH_HistorialEmpresa (IdEmpresa, idEmpl, NombreObra, IdCCosto, FechaInicio, "
                        "FechaTermino, Cargo, CausalFiniquito, CumpleNormas) VALUES (1, %1, '%2', %3, %4, %5, '%6', ' ', "
                        "3)")
             .arg(empl)
             .arg(obra)
             .arg(cc)
             .arg(inicio)
             .arg(termino)
             .arg(cargo));
  }
  // Ids filled in SetUp; they stay 0 for a skipped engine.
  long alba = 0, bravo = 0, bodega = 0, ventas = 0;
};

// Three periods of one employee by start day, then site; the employees by
// surname. Only the open company's cost centres are offered.
TEST_P(HistorialTest, OrdenYListas) {
  if (IsSkipped()) return;
  // The periods are inserted out of order. Sur (1 Jan) comes first. Centro and Norte share 1 Mar
  // and are split by site. Bravo's Puerto comes last despite starting in February, because Alba
  // sorts before Bravo.
  Periodo(bravo, QStringLiteral("Puerto"), bodega, Dia(2025, 2, 1), 0, QStringLiteral("Chofer"));
  Periodo(alba, QStringLiteral("Norte"), ventas, Dia(2025, 3, 1), 0, QStringLiteral("Jefa"));
  Periodo(alba, QStringLiteral("Centro"), bodega, Dia(2025, 3, 1), 0, QStringLiteral("Vendedora"));
  Periodo(alba, QStringLiteral("Sur"), bodega, Dia(2025, 1, 1), Dia(2025, 2, 28), QStringLiteral("Junior"));
  FrmHistorialEmpresa f;
  const QStringList obras = {T(f, R0, CHE_OBRA), T(f, R0 + 1, CHE_OBRA), T(f, R0 + 2, CHE_OBRA), T(f, R0 + 3, CHE_OBRA)};
  EXPECT_EQ(obras, (QStringList{"Sur", "Centro", "Norte", "Puerto"}));
  EXPECT_EQ(T(f, R0, CHE_CCOSTO), "BODEGA");
  EXPECT_EQ(T(f, R0, CHE_TERMINO), "28/02/2025");
  EXPECT_EQ(T(f, R0 + 1, CHE_TERMINO), "");
  // The CumpleNormas code 3 written by Periodo is shown by its text.
  EXPECT_EQ(T(f, R0, CHE_NORMAS), "Regularmente");
  // Only company 1's centres are listed, AJENO is not.
  EXPECT_EQ(Items(f.Grid->ColList(CHE_CCOSTO)), (QStringList{"Bodega", "Ventas"}));
  EXPECT_EQ(f.Tx_CurrCell->isReadOnly() || f.Tx_CurrCell->Locked(), true);
}

// A period whose cost centre was deleted loads without one and stops the
// save on its line; choosing one again saves; the checks in order.
TEST_P(HistorialTest, ChequeosYCentroBorrado) {
  if (IsSkipped()) return;
  // This extra centre is deleted once a period refers to it.
  const long viejo = CCosto(1, QStringLiteral("CERRADO"));
  Periodo(alba, QStringLiteral("Norte"), ventas, Dia(2025, 3, 1), 0, QStringLiteral("Jefa"));
  Periodo(alba, QStringLiteral("Sur"), viejo, Dia(2025, 3, 2), 0, QStringLiteral("Junior"));
  // The period keeps an id with no matching centre row, so the grid loads that cell empty.
  Exec(QStringLiteral("DELETE FROM CCostos WHERE idCCosto=%1").arg(viejo));
  FrmHistorialEmpresa f;
  FEd3Grid* g = f.Grid;
  EXPECT_EQ(T(f, R0 + 1, CHE_CCOSTO), "");
  // The new site name is what the SELECTs below use to find this row.
  ASSERT_TRUE(Escribe(g, R0 + 1, CHE_OBRA, QStringLiteral("Sur 2")));
  // Auto-OK closes each message box so Aceptar can return, and clearShown empties the recorded
  // messages before the check.
  TestDialogs().setAutoOk(true);
  TestDialogs().clearShown();
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 2 falta ingresar el centro de costo."});
  // A failed check leaves the cursor on the offending line and cell.
  EXPECT_EQ(g->Row(), R0 + 1);
  EXPECT_EQ(g->Col(), CHE_CCOSTO);
  EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM RH_HistorialEmpresa WHERE NombreObra='Sur 2'")), 0);

  // Each case refills the whole line so that only one check fails; a null queja means the line
  // passes, and celda is where the cursor must land. A termination before the start lands on the
  // start cell.
  const struct Caso {
    const char *inicio, *termino, *cargo;
    const char* queja;
    int celda;
  } casos[] = {
      {"", "", "Jefe", " falta ingresar la fecha de inicio.", CHE_INICIO},
      {"5/3/2025", "4/3/2025", "Jefe", " la fecha de término es anterior a la fecha de inicio.", CHE_INICIO},
      {"5/3/2025", "5/3/2025", "", " falta ingresar el cargo.", CHE_CARGO},
      {"5/3/2025", "5/3/2025", "Jefe", nullptr, 0},
  };
  for (const Caso& k : casos) {
    // The centre is chosen again on every pass so each case stands alone.
    ASSERT_TRUE(Elige(g, R0 + 1, CHE_CCOSTO, bodega));
    ASSERT_TRUE(Tipea(g, R0 + 1, CHE_INICIO, QString::fromLatin1(k.inicio)));
    ASSERT_TRUE(Tipea(g, R0 + 1, CHE_TERMINO, QString::fromLatin1(k.termino)));
    ASSERT_TRUE(Escribe(g, R0 + 1, CHE_CARGO, QString::fromLatin1(k.cargo)));
    TestDialogs().clearShown();
    if (k.queja) {
      EXPECT_FALSE(f.Aceptar()) << k.queja;
      // The line is named as record 2 because it is the second data line, R0 + 1.
      EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 2" + QString::fromUtf8(k.queja)});
      EXPECT_EQ(g->Col(), k.celda) << k.queja;
      continue;
    }
    EXPECT_TRUE(f.Aceptar());
  }
  const QString w = QStringLiteral(" FROM RH_HistorialEmpresa WHERE NombreObra='Sur 2'");
  EXPECT_EQ(Num("SELECT IdCCosto" + w), bodega);
  // Only the last case saves, so the stored termination is 5 March 2025 as a day number.
  EXPECT_EQ(Num("SELECT FechaTermino" + w), Dia(2025, 3, 5));
  EXPECT_EQ(Val("SELECT Cargo" + w).toString(), "Jefe");
}

// Landscape without a question, every column at 87 % of its width.
TEST_P(HistorialTest, ImpresionHorizontal) {
  if (IsSkipped()) return;
  Periodo(alba, QStringLiteral("Norte"), ventas, Dia(2025, 3, 1), 0, QStringLiteral("Jefa"));
  // Landscape is preset; the test checks it stays set and that only the printer dialog is
  // answered.
  printer->SetOrientation(1);
  FrmHistorialEmpresa f;
  const size_t antes = printer->Documents().size();
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the printer dialog
  TestDialogs().setAutoOk(true);
  f.Imprimir();
  ASSERT_EQ(printer->Documents().size(), antes + 1);
  const PrtDoc& doc = printer->Documents().back();
  EXPECT_GT(doc.width, doc.height);
  EXPECT_EQ(printer->Orientation(), 1);
  // Print widths in column order, 0 for columns left out. Each is 87 % of the column's width: 2610
  // from 3000, 870 from 1000.
  const std::vector<int> esperado = {0, 0, 2610, 2262, 0, 2262, 870, 0, 870, 0, 2088, 2088, 0, 1566, 0};
  const std::vector<int>& w = gPrtGrid->ColWidths();
  // Only the leading columns are compared; more may follow.
  ASSERT_GE(w.size(), esperado.size());
  EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + static_cast<long>(esperado.size())), esperado);
}

TEST_P(HistorialTest, Foto) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // The picture is taken on one engine only.
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Periodo(alba, QStringLiteral("Planta Norte"), ventas, Dia(2025, 1, 1), Dia(2025, 2, 28), QStringLiteral("Vendedora"));
  Periodo(alba, QStringLiteral("Planta Sur"), bodega, Dia(2025, 3, 1), 0, QStringLiteral("Jefa de Bodega"));
  FrmHistorialEmpresa f(nullptr, alba);
  f.show();
  // Lets the shown form lay out and paint before it is grabbed.
  QCoreApplication::processEvents();
  f.grab().save(dir + QStringLiteral("/FrmHistorialEmpresa-uno.png"));
}

// Runs every test above once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(HistorialTest);
}  // namespace
