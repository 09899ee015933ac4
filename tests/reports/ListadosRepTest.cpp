// The listing reports of "&Reportes" (bonuses, deductions, employee list,
// employee filter, expiring dates, leaves and days off), on both engines,
// from rows written by hand for company 3. Expected grids and copies were
// written from the rows below, not taken from the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <functional>
#include <memory>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmFecVenc.h"
#include "FrmFiltroEmpleados.h"
#include "FrmRepBonos.h"
#include "FrmRepEmpleados.h"
#include "FrmRepLicencias.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PayrollTestSupport.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Privilegios.h"
#include "Regional.h"
#include "SisListas.h"

namespace {

// The visible cells of every row that holds any text, joined by "|".
QStringList Filas(FlexGrid* g) {
  QStringList l;
  // Starts at FixedRows so the header row never reaches the expected lists; TextMatrix(0, ...) is
  // checked separately where a header matters.
  for (int r = g->FixedRows(); r < g->Rows(); ++r) {
    QStringList c;
    bool algo = false;
    for (int k = 0; k < g->Cols(); ++k)
      if (g->ColWidth(k) != 0) {
        c << g->TextMatrix(r, k);
        algo = algo || !g->TextMatrix(r, k).isEmpty();
      }
    // A row whose visible cells are all empty is dropped, so spare rows at the grid's end never
    // count in the sizes checked below.
    if (algo) l << c.join('|');
  }
  return l;
}

// findChild returns null when no FlexGrid is named "Grid", and the tests then use that pointer
// directly.
FlexGrid* G(QWidget* f) { return f->findChild<FlexGrid*>("Grid"); }
ComboBox* Cb(QWidget* f, const char* n) { return f->findChild<ComboBox*>(n); }
void Click(QWidget* f, const char* n) { f->findChild<CommandButton*>(n)->click(); }
// The "Copiar" buttons (Bt_CopyExcel) fill the system clipboard; tests read it back as one string
// with "\r\n" between lines.
QString Clip() { return QGuiApplication::clipboard()->text(); }

class ListadosTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // When the base fixture reports the engine as skipped, nothing below runs and each test
    // returns at its own IsSkipped check.
    if (IsSkipped()) return;
    // Fixes the separators so amounts come out as "54.000" and percentages as "25,00" whatever the
    // host locale is.
    SetRegionalSettingsOverride(RegionalSeps{",", ".", ",", "."});
    FillListasValor();
    FillListasSueldo();
    FillListasDocs();
    // March 2024 is the month every window opens on unless a test moves it.
    gAnoMesActual = 202403;
    gEmprRazonSoc = QStringLiteral("COMERCIAL SUR LTDA");
    // Hidden private roll: Cano, made private just below, is left out until a test sets this back
    // to true.
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    // Administrator rights enable the employee and order combos; EmployeeChoiceFollowsThePeriod
    // lowers them to see those combos disabled.
    gPrivilegios = kPrivAdministrador;
    Empl(1, "11111111", "ALBA", "ANA");
    Empl(2, "12000000", "BRITO", "BETO");
    Empl(3, "13000000", "CANO", "CARLA");
    ExecOk("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=3");
    // Alba's union date makes her "Si" under "Sindicaliz." in the bonus lists and fills "F.
    // Sindic" in the employee list.
    ExecOk(QStringLiteral("UPDATE Empleados SET FDesdeSindic=%1 WHERE idEmpl=1").arg(DiaSerial(2020, 1, 15)));
    // One March salary row each, in centre 0 and branch 0; the windows find employees through
    // these rows.
    for (int id : {1, 2, 3}) Sueldo(id, 202403);
  }
  void TearDown() override {
    // The globals outlive the test, so each one changed in SetUp or a test goes back to its
    // default here.
    SetHoyDayNumPrueba(0);
    SetRegionalSettingsOverride(std::nullopt);
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    PayrollFullDbTest::TearDown();
  }
  // Inserts an active, public-roll employee of fixed term, with maternal name SOTO and Nombre
  // built as "PAT SOTO, NOM"; tests change those flags by UPDATE.
  static void Empl(int id, const char* rut, const char* pat, const char* nom) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Nombre, "
                          "RolPrivado, Activo, Indefinido) VALUES (3, %1, '%2', ' ', '%3', '%4', 'SOTO', '%4 SOTO, %3', "
                          "0, 1, 0)")
               .arg(id)
               .arg(QLatin1String(rut), QLatin1String(nom), QLatin1String(pat)));
  }
  // mas and valores are fragments that must each start with ", ": Sueldo(1, 202401, ",
  // SueldoBase", ", 400000") gives columns ending "idSucursal, SueldoBase" and values (3, 202401,
  // 1, 0, 0, 400000).
  static void Sueldo(int id, int anoMes, const QString& mas = {}, const QString& valores = {}) {
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto, idSucursal%1) VALUES (3, %2, %3, 0, "
                          "0%4)")
               .arg(mas)
               .arg(anoMes)
               .arg(id)
               .arg(valores));
  }
};

// ---------------------------------------------------------------- bonuses

class FrmRepBonosTest : public ListadosTest {
 protected:
  void SetUp() override {
    ListadosTest::SetUp();
    if (IsSkipped()) return;
    // id, employee, month, description, unit, amount, value, class, weekly rest, gratification, hour,
    // proportionality, adjustment
    const char* bonos[] = {
        "1, 1, 202403, 'Bono UF', 3, 1.5, 30000, 1, 1, 0, 0, 1, 0",
        "2, 2, 202403, 'Bono SB', 4, 0.25, 0, 3, 0, 0, 0, 0, 0",
        "3, 1, 202403, 'Liquido', 2, 5000, 0, 2, 0, 0, 0, 255, 1",
        "7, 2, 202403, 'Colacion', 2, 2000, 2000, 2, 0, 0, 0, 0, 0",
        "8, 3, 202403, 'Secreto', 2, 99999, 99999, 1, 0, 0, 0, 0, 0",
        "10, 1, 202401, 'Enero', 2, 1000, 1000, 1, 0, 0, 0, 0, 0",
        "11, 1, 202312, 'Diciembre', 2, 700, 700, 1, 0, 0, 0, 0, 0",
    };
    // Each string gives every column but the last, and idEmpresa 3 is appended to it; bonus 8 is
    // Cano's, and bonuses 10 and 11 fall outside March.
    for (const char* b : bonos)
      ExecOk(QStringLiteral("INSERT INTO Bonos (idBono, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor, Imponible, "
                            "SemCorrida, Gratif, HExtra, Proporc, bInverso, idEmpresa) VALUES (%1, 3)")
                 .arg(QLatin1String(b)));
    // Bonus types 1 and 2: type 2 "Turno" gives kTurno its flags and its "Imp. y no Trib." class.
    ExecOk("INSERT INTO TiposBono (idTBono, idEmpresa, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, "
           "bInverso) VALUES (1, 3, 'Colacion', 2, 0, 0, 0, 0, 0)");
    ExecOk("INSERT INTO TiposBono (idTBono, idEmpresa, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, "
           "bInverso) VALUES (2, 3, 'Turno', 4, 1, 1, 1, 2, 0)");
    // A bonus by type equal to the free bonus 7 in every column listed.
    ExecOk("INSERT INTO BonosAdm (idBonoAdm, idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) VALUES "
           "(7, 3, 2, 202403, 1, 2, 2000, 2000)");
    // Alba's bonus by type 2 for 15,000, the row kTurno.
    ExecOk("INSERT INTO BonosAdm (idBonoAdm, idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) VALUES "
           "(9, 3, 1, 202403, 2, 2, 15000, 15000)");
  }
};

// Brito's bonus of 0.25 of the base is shown as 25,00 under "% SB"; its stored value 0 makes any
// subtotal holding it "no calculado".
const QString kSB = "Brito Soto, Beto|12.000.000-4|No|Bono SB|% SB|25,00|Trib. y no Imp.|No|No|No|No";
// The UF bonus shows its stored value 30,000 in pesos, not the 1.5 UF.
const QString kUF = "Alba Soto, Ana|11.111.111-1|Si|Bono UF| $ |30.000|Trib. e Imp.|Si|No|No|Si";
const QString kCol = "Brito Soto, Beto|12.000.000-4|No|Colacion| $ |2.000|No Trib. ni Imp.|No|No|No|No";
// bInverso 1 adds " (ajuste)" to the description.
const QString kLiq = "Alba Soto, Ana|11.111.111-1|Si|Liquido (ajuste)| $ |5.000|No Trib. ni Imp.|No|No|No|Si";
const QString kTurno = "Alba Soto, Ana|11.111.111-1|Si|Turno| $ |15.000|Imp. y no Trib.|Si|Si|Si|Sin Vacac.";

TEST_P(FrmRepBonosTest, OrdersSubtotalsAndTotals) {
  if (IsSkipped()) return;
  FrmRepBonos f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Reporte de Bonos");
  // No order: by description, both equal "Colacion" bonuses, one total of the
  // amounts in pesos ("% SB" not worked out is left out, never "no calculado").
  EXPECT_EQ(Filas(G(&f)), (QStringList{kSB, kUF, kCol, kCol, kLiq, kTurno, "|||Total| $ |54.000|||||"}));
  // The count shows the listed bonuses only, not the total row, and ends with a space.
  EXPECT_EQ(f.La_nRec->text(), "6 ");

  // Order 1 groups by employee: Alba's subtotal is 30,000 + 5,000 + 15,000 = 50,000, while Brito's
  // holds the uncomputed SB and spreads "no calculado" to the total.
  LstSelItemData(f.cb_Order, 1);
  // Changing the order marks the list pending; it is rebuilt only by the search button.
  EXPECT_TRUE(f.Pendiente());
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), (QStringList{kUF, kLiq, kTurno,
                                       "Alba Soto, Ana|11.111.111-1||Sub Total| $ |50.000|||||", kSB, kCol, kCol,
                                       "Brito Soto, Beto|12.000.000-4||Sub Total| $ |no calculado|||||",
                                       "|||Total| $ |no calculado|||||"}));
  // Eight: six bonuses plus the two subtotals; the total row is not counted.
  EXPECT_EQ(f.La_nRec->text(), "8 ");

  // Order 2 gives one subtotal per description: the two "Colacion" rows give 2 × 2,000 = 4,000.
  LstSelItemData(f.cb_Order, 2);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), (QStringList{kSB, "|||Sub Total| $ |no calculado|||||", kUF, "|||Sub Total| $ |30.000|||||",
                                       kCol, kCol, "|||Sub Total| $ |4.000|||||", kLiq, "|||Sub Total| $ |5.000|||||",
                                       kTurno, "|||Sub Total| $ |15.000|||||", "|||Total| $ |no calculado|||||"}));

  // The whole year shows the month; the private roll with its right.
  gVerRolPrivado = true;
  LstSelItemData(f.cb_Order, 0);
  // Month 0 is the whole year: a "Mes" column enters at index 2 and every later cell moves one
  // place right.
  LstSelItemData(Cb(&f, "cb_Mes"), 0);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(G(&f)->TextMatrix(0, 2), "Mes");
  const QStringList anual = Filas(G(&f));
  // Nine rows: the eight 2024 bonuses, Cano's now included, plus the total; December 2023's bonus
  // stays out.
  ASSERT_EQ(anual.size(), 9);
  EXPECT_EQ(anual[4], "Alba Soto, Ana|11.111.111-1|1|Si|Enero| $ |1.000|Trib. e Imp.|No|No|No|No");
  EXPECT_TRUE(anual.join('\n').contains("Cano Soto, Carla|13.000.000-2|3|No|Secreto| $ |99.999"));
  // 54,000 + 99,999 (Cano) + 1,000 (January) = 154,999.
  EXPECT_EQ(anual.last(), "||||Total| $ |154.999|||||");
}

TEST_P(FrmRepBonosTest, EmployeeChoiceFollowsThePeriod) {
  if (IsSkipped()) return;
  // Brito has no salary row in 2023: choosing that year drops him from the
  // list for a cost centre, and the search lists every employee again.
  ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (8, 3, 'C8', 'Centro', 1)");
  // Every salary row goes to centre 8, and so does Alba's December 2023 row added next.
  ExecOk("UPDATE Sueldos SET idCCosto=8");
  Sueldo(1, 202312);
  ExecOk("UPDATE Sueldos SET idCCosto=8 WHERE AnoMes=202312");
  FrmRepBonos f;
  f.FormLoad();
  LstSelItemData(Cb(&f, "Cb_CCosto"), 8);
  // Brito is chosen by the start of his name in the employee combo.
  f.cb_Empl->SetListIndex(f.cb_Empl->findText("Brito", Qt::MatchStartsWith));
  ASSERT_TRUE(f.cb_Empl->Text().startsWith("Brito Soto, Beto"));
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)).size(), 4);  // his three rows and the total
  LstSelItemData(Cb(&f, "cb_Ano"), 2023);
  EXPECT_EQ(f.cb_Empl->Text(), "(todos)");
  LstSelItemData(Cb(&f, "cb_Mes"), 12);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), (QStringList{"Alba Soto, Ana|11.111.111-1|Si|Diciembre| $ |700|Trib. e Imp.|No|No|No|No",
                                       "|||Total| $ |700|||||"}));

  // Without privilege 16 the employee and the order stay as they are.
  gPrivilegios = PrivVerReportes;
  // A second window, loaded under the lowered privileges.
  FrmRepBonos g;
  g.FormLoad();
  EXPECT_FALSE(g.cb_Empl->isEnabled());
  EXPECT_FALSE(g.cb_Order->isEnabled());
}

TEST_P(FrmRepBonosTest, CopyAndDeductionsWithoutMonthParameters) {
  if (IsSkipped()) return;
  FrmRepBonos f;
  f.FormLoad();
  Click(&f, "Bt_CopyExcel");
  // The copy lays out title, company, month and centre, then the headers and the rows in grid
  // order, each line ending in a tab and "\r\n".
  EXPECT_TRUE(Clip().startsWith("Reporte de Bonos\r\nCOMERCIAL SUR LTDA\r\nMes: \tMarzo 2024\r\nC. Costo: \t(todos)\r\n"
                                "Empleado\tRut\tSindicaliz.\tDescripción\tTipo\tMonto\tTipo bono\tSem corrid.\t"
                                "Gratific.\tVal. Hora\tProporc.\t\r\n" +
                                kSB.split('|').join('\t') + "\t\r\n"))
      << Clip().toStdString();

  // The deductions window needs a month-parameter row in AnoMesEmpr; March gets one here and
  // February none.
  ExecOk("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (3, 202403)");
  ExecOk("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor) VALUES "
         "(3, 1, 202403, 'Casino', 2, 3000, 0)");
  FrmRepDesctos d;
  d.FormLoad();
  EXPECT_EQ(d.windowTitle(), "Reporte de Descuentos Varios");
  const QStringList marzo{"Alba Soto, Ana|11.111.111-1|Casino| $ |3.000", "||Total| $ |3.000"};
  EXPECT_EQ(Filas(G(&d)), marzo);
  // February has no parameters: warned, and the March list stays.
  TestDialogs().setAutoOk(true);
  LstSelItemData(Cb(&d, "cb_Mes"), 2);
  Click(&d, "bt_Buscar");
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(
      "No se encontró información para la empresa seleccionada en el mes Feb 2024"));
  EXPECT_EQ(Filas(G(&d)), marzo);
  // A search that stopped at the warning leaves the list still pending.
  EXPECT_TRUE(d.Pendiente());
}

// A bonus or deduction stored without a description is listed and copied
// like any other: "Copiar" leaves no row out by its description.
TEST_P(FrmRepBonosTest, CopyKeepsRowsWithoutDescription) {
  if (IsSkipped()) return;
  ExecOk("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (3, 202403)");
  // Brito's bonus and Alba's deduction have NULL descriptions and the same amount, so each copy is
  // found by its RUT and "\t4.321\t".
  ExecOk("INSERT INTO Bonos (idBono, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor, Imponible, SemCorrida, Gratif, "
         "HExtra, Proporc, bInverso, idEmpresa) VALUES (20, 2, 202403, NULL, 2, 4321, 4321, 1, 0, 0, 0, 0, 0, 3)");
  ExecOk("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor) VALUES "
         "(3, 1, 202403, NULL, 2, 4321, 0)");
  struct Caso {
    const char* nombre;
    // A factory typed to FrmRepBonos also holds FrmRepDesctos, which the unique_ptr conversion
    // makes a class derived from it.
    std::function<std::unique_ptr<FrmRepBonos>()> abre;
    QString rut;  // the employee of the row without description
  };
  const std::vector<Caso> casos = {
      {"bonos", [] { return std::make_unique<FrmRepBonos>(); }, "12.000.000-4"},
      {"descuentos", [] { return std::make_unique<FrmRepDesctos>(); }, "11.111.111-1"},
  };
  for (const Caso& c : casos) {
    // Names the case in any failure inside the loop.
    SCOPED_TRACE(c.nombre);
    auto f = c.abre();
    f->FormLoad();
    Click(f.get(), "Bt_CopyExcel");
    const QStringList lineas = Clip().split("\r\n");
    int sinDescripcion = 0;
    for (const QString& l : lineas)
      if (l.contains(c.rut) && l.contains("\t4.321\t")) ++sinDescripcion;
    EXPECT_EQ(sinDescripcion, 1) << Clip().toStdString();
  }
}

// Printing on the recording printer: the titles of each window, landscape
// where the list is wide, the printer's orientation put back.
TEST_P(FrmRepBonosTest, PrintTitlesAndOrientation) {
  if (IsSkipped()) return;
  // Every salary row flagged for the 3% retention, so the filter window, opening on that filter,
  // has rows to print.
  ExecOk("UPDATE Sueldos SET Retenc3P=1");
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* printer = rec.get();
  // The recording surface becomes the printer; the printer returned is kept and put back at the
  // end.
  auto old = SetPrinter(std::move(rec));
  CommonDialog dlg;
  // The windows print through gPrtDlg; it is set back to null before dlg leaves scope.
  gPrtDlg = &dlg;
  struct Caso {
    const char* nombre;
    std::function<std::unique_ptr<FrmReporte>()> abre;
    bool buscar;
    QStringList titulos;
    bool apaisado;
  };
  const Caso casos[] = {
      {"bonos", [] { return std::make_unique<FrmRepBonos>(); }, false, {"Reporte de Bonos", "Marzo 2024"}, false},
      {"empleados", [] { return std::make_unique<FrmRepEmpleados>(); }, true,
       {"Listado de trabajadores - Comercial Sur Ltda"}, true},
      {"filtro", [] { return std::make_unique<FrmFiltroEmpleados>(); }, true,
       {"Filtro Trabajadores", "Retenc. 3% - Mar 2024"}, true},
  };
  for (const Caso& c : casos) {
    auto f = c.abre();
    f->FormLoad();
    if (c.buscar) Click(f.get(), "bt_Buscar");
    // Orientation 1 is set before each print so the check after it shows the window put the
    // printer's orientation back.
    Printer().SetOrientation(1);
    // The printer dialog, then the grid printer's questions on a list wider than the page.
    for (int r : {MsgResult::Ok, MsgResult::Yes, MsgResult::Yes}) TestDialogs().answer(r);
    const size_t antes = printer->Documents().size();
    Click(f.get(), "bt_Prt");
    // Each print must add exactly one document to the recorder.
    ASSERT_EQ(printer->Documents().size(), antes + 1) << c.nombre;
    QStringList t;
    for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc())) t << i->text.trimmed();
    for (const QString& titulo : c.titulos) EXPECT_TRUE(t.contains(titulo)) << c.nombre << " " << t.join('|').toStdString();
    EXPECT_FALSE(t.contains("(todos)")) << c.nombre;
    // The page is taken as landscape when the recorded width exceeds the height.
    EXPECT_EQ(printer->LastDoc().width > printer->LastDoc().height, c.apaisado) << c.nombre;
    EXPECT_EQ(Printer().Orientation(), 1) << c.nombre;
  }
  gPrtDlg = nullptr;
  SetPrinter(std::move(old));
}

// Runs each test of this fixture once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmRepBonosTest);

// ---------------------------------------------------------------- employee list

struct RepEmplPrueba : FrmRepEmpleados {
  using FrmRepEmpleados::AjustaPrt;
};

class FrmRepEmpleadosTest : public ListadosTest {
 protected:
  void SetUp() override {
    ListadosTest::SetUp();
    if (IsSkipped()) return;
    ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (7, 3, 'C7', 'Siete', 1)");
    ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (8, 3, 'C8', 'Ocho', 1)");
    // Only Alba's two salary rows remain; Brito, Cano and Diaz have no salary row.
    ExecOk("DELETE FROM Sueldos");
    // January in centre 7 with base 400,000, March in centre 8 with base 500,000: the list must
    // take the later month.
    Sueldo(1, 202401, ", SueldoBase", ", 400000");
    Sueldo(1, 202403, ", SueldoBase, Colac, Moviliz", ", 500000, 20000, 10000");
    ExecOk("UPDATE Sueldos SET idCCosto=7 WHERE AnoMes=202401");
    ExecOk("UPDATE Sueldos SET idCCosto=8 WHERE AnoMes=202403");
    // These codes and term dates feed the AFP, "Término", "Nacion." and "T. Contr." cells checked
    // in the test.
    ExecOk("UPDATE Empleados SET idAFP=-1, FTermino=10000, Nacional=16, Indefinido=1 WHERE idEmpl=1");
    ExecOk("UPDATE Empleados SET idAFP=-2, FTermino=10001, Nacional=1 WHERE idEmpl=2");
    Empl(4, "14000000", "DIAZ", "DORA");
    // Diaz is inactive and only listed when ck_Todos is checked.
    ExecOk("UPDATE Empleados SET Activo=0 WHERE idEmpl=4");
  }
  // Returns the index of the header cell equal to titulo, or -1 when none matches.
  static int Col(FlexGrid* g, const QString& titulo) {
    for (int c = 0; c < g->Cols(); ++c)
      if (g->TextMatrix(0, c) == titulo) return c;
    return -1;
  }
  static QString Celda(FlexGrid* g, int fila, const QString& titulo) {
    // fila counts from the first data row.
    return g->TextMatrix(g->FixedRows() + fila, Col(g, titulo));
  }
};

TEST_P(FrmRepEmpleadosTest, ColumnsFiltersAndPrintWidths) {
  if (IsSkipped()) return;
  RepEmplPrueba f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Listado de trabajadores - Comercial Sur Ltda");
  EXPECT_TRUE(Filas(G(&f)).isEmpty());  // nothing until "Buscar"
  Click(&f, "bt_Buscar");
  FlexGrid* g = G(&f);
  // Alba and Brito (Cano is on the private roll, Diaz inactive).
  ASSERT_EQ(f.la_nEmpl->text(), "2");
  EXPECT_EQ(Celda(g, 0, "RUT"), "11.111.111-1");
  EXPECT_EQ(Celda(g, 0, "A.F.P."), "Regimen Antiguo");
  EXPECT_EQ(Celda(g, 1, "A.F.P."), "SIN AFP");
  EXPECT_EQ(Celda(g, 0, "Salud"), "Sin Isapre");
  EXPECT_EQ(Celda(g, 0, "Término"), "");
  EXPECT_EQ(Celda(g, 1, "Término"), "19 may 1927");
  EXPECT_EQ(Celda(g, 0, "Nacion."), "Chileno");
  EXPECT_EQ(Celda(g, 1, "Nacion."), "Extranjero");
  EXPECT_EQ(Celda(g, 0, "T. Contr."), "Indefinido");
  EXPECT_EQ(Celda(g, 0, "F. Sindic"), "15 Ene 2020");
  // The latest salary month: March's salary and centre.
  EXPECT_EQ(Celda(g, 0, "S. Base"), "500.000");
  EXPECT_EQ(Celda(g, 0, "Colación"), "20.000");
  EXPECT_EQ(Celda(g, 0, "C. Costo"), "C8");
  EXPECT_EQ(Celda(g, 1, "S. Base"), "");  // no salary row
  EXPECT_EQ(f.tx_Info->Text(), "Sueldos de ???");

  // Centre 7 was Alba's in January only: nobody.
  LstSelItemData(Cb(&f, "Cb_CCosto"), 7);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(f.la_nEmpl->text(), "0");
  // The two filters exclude each other.
  f.ck_Todos->SetValue(1);
  EXPECT_EQ(Cb(&f, "Cb_CCosto")->Text(), "(todos)");
  LstSelItemData(Cb(&f, "Cb_CCosto"), 8);
  EXPECT_EQ(f.ck_Todos->Value(), 0);
  LstSelItemData(Cb(&f, "Cb_CCosto"), -1);
  f.ck_Todos->SetValue(1);
  Click(&f, "bt_Buscar");
  // Alba, Brito and the inactive Diaz.
  EXPECT_EQ(f.la_nEmpl->text(), "3");  // Diaz too, without salary columns
  EXPECT_EQ(Celda(g, 0, "S. Base"), "");
  gVerRolPrivado = true;
  Click(&f, "bt_Buscar");
  EXPECT_EQ(f.la_nEmpl->text(), "3");  // still pending: the search button did nothing
  // Unchecking makes the search run again: Diaz drops out and Cano, now visible, comes in, still
  // 3.
  f.ck_Todos->SetValue(0);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(f.la_nEmpl->text(), "3");  // Cano with the right

  // Printed widths: the screen widths times 1.3.
  ClsPrtFlxGrid p;
  // AjustaPrt takes each screen width times 1.3 for the printed grid; column 9's 3,120 is 2,400 ×
  // 1.3, and hidden column 25 stays 0.
  f.AjustaPrt(p);
  EXPECT_EQ(p.ColWidths()[0], std::lround(g->ColWidth(0) * 1.3));  // 1050 gives 1365
  EXPECT_EQ(p.ColWidths()[9], 3120);
  EXPECT_EQ(p.ColWidths()[25], 0);

  Click(&f, "Bt_CopyExcel");
  EXPECT_TRUE(Clip().startsWith("Empleados\tCOMERCIAL SUR LTDA\r\nC. Costo\t(todos)\r\nRUT\tNombres\t"))
      << Clip().toStdString();
}

// A user restricted to some cost centres sees only their salary rows and
// never the inactive employees.
TEST_P(FrmRepEmpleadosTest, RestrictedUser) {
  if (IsSkipped()) return;
  // Restricts the user to centre 7; the restriction also disables ck_Todos.
  gFiltroCCostoUsr = QStringLiteral("7");
  FrmRepEmpleados f;
  f.FormLoad();
  EXPECT_FALSE(f.ck_Todos->isEnabled());
  Click(&f, "bt_Buscar");
  EXPECT_EQ(f.la_nEmpl->text(), "0");  // Alba's latest month is in centre 8
  // The restriction is changed after loading; resetting the centre and the box makes the search
  // run again, now finding Alba by her March row in centre 8.
  gFiltroCCostoUsr = QStringLiteral("8");
  LstSelItemData(Cb(&f, "Cb_CCosto"), -1);
  f.ck_Todos->SetValue(1);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(f.la_nEmpl->text(), "1");
}

ZDR_INSTANTIATE_DB_ENGINES(FrmRepEmpleadosTest);

// ---------------------------------------------------------------- employee filter

struct FiltroPrueba : FrmFiltroEmpleados {
  using FrmFiltroEmpleados::TitulosPrt;
};

TEST_P(ListadosTest, FiltroTrabajadores) {
  if (IsSkipped()) return;
  ExecOk("UPDATE Sueldos SET Retenc3P=1");
  // Alba's retention in the computed summary: 3,000 + 500 gives the 3.500 shown.
  ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Retenc3P, RelRetenc3P) VALUES (3, 1, 202403, 3000, 500)");
  ExecOk("UPDATE Empleados SET ConSegCes=1 WHERE idEmpl=1");
  // Brito's unemployment code 7 and his entry date, shown as 01 mar 2024.
  ExecOk("UPDATE Empleados SET ConSegCes=7, FIngreso=45352 WHERE idEmpl=2");
  Empl(4, "14000000", "DIAZ", "DORA");
  // Diaz is inactive, so code 2 and his March salary row still leave him out of every filter.
  ExecOk("UPDATE Empleados SET ConSegCes=2, Activo=0 WHERE idEmpl=4");
  Sueldo(4, 202403);
  FiltroPrueba f;
  f.FormLoad();
  EXPECT_TRUE(f.Pendiente());
  Click(&f, "bt_Buscar");
  // Brito's payslip is not computed: 0. Two rows give the total row.
  EXPECT_EQ(Filas(G(&f)), (QStringList{"11.111.111-1|Alba Soto, Ana|||3.500", "12.000.000-4|Brito Soto, Beto|01 mar 2024||0",
                                       "|Total|||3.500"}));
  EXPECT_EQ(f.tx_N->Text(), "2");
  Click(&f, "Bt_CopyExcel");
  EXPECT_TRUE(Clip().startsWith("Filtro Trabajadores\r\nMes: \tMarzo 2024\r\nFiltro:\tRetenc. 3%\r\n"
                                "RUT\tNombre\tIngreso\tTérmino\tRetención 3%\t\r\n"))
      << Clip().toStdString();
  // The printed titles add the filter and the short month to the window title.
  EXPECT_EQ(f.TitulosPrt(), (QStringList{"Filtro Trabajadores", "Retenc. 3% - Mar 2024"}));
  // One row: no total row.
  ExecOk("UPDATE Sueldos SET Retenc3P=0 WHERE idEmpl=2");
  // Choosing 2 and then 1 again changes the filter, so the search runs after Brito's flag was
  // cleared.
  LstSelItemData(f.cb_Filtro, 2);
  LstSelItemData(f.cb_Filtro, 1);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), QStringList{"11.111.111-1|Alba Soto, Ana|||3.500"});
  // Unemployment insurance: codes 1 and 7 of the employee.
  LstSelItemData(f.cb_Filtro, 4);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), (QStringList{"11.111.111-1|Alba Soto, Ana|||", "12.000.000-4|Brito Soto, Beto|01 mar 2024||"}));
  EXPECT_EQ(G(&f)->TextMatrix(0, 4), "");
}

// ---------------------------------------------------------------- expiring dates

TEST_P(ListadosTest, FechasPorVencer) {
  if (IsSkipped()) return;
  // Today is 10 May 2024, the day the "vence en"/"venció hace" counts are taken from.
  SetHoyDayNumPrueba(DiaSerial(2024, 5, 10));
  Empl(4, "14000000", "DIAZ", "DORA");
  ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=1").arg(DiaSerial(2024, 5, 10)));
  ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=2").arg(DiaSerial(2024, 5, 9)));
  ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=3").arg(DiaSerial(2024, 5, 15)));
  ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1, Indefinido=1 WHERE idEmpl=4").arg(DiaSerial(2024, 5, 15)));
  // Two family members of Alba end on 1 and 2 March; only 2 March is inside the window.
  for (const auto& [nombre, fecha] : {std::pair{"PEDRO ALBA", DiaSerial(2024, 3, 1)}, {"LUISA ALBA", DiaSerial(2024, 3, 2)}})
    ExecOk(QStringLiteral("INSERT INTO RH_GrupoFamiliar (IdEmpresa, idEmpl, NombreCarga, FechaTermino) VALUES (3, 1, '%1', %2)")
               .arg(QLatin1String(nombre))
               .arg(fecha));
  // Driving licences end 30 June (Alba, on the bound, left out) and 29 June (Brito, 50 days after
  // 10 May).
  for (const auto& [empl, fecha] : {std::pair{1, DiaSerial(2024, 6, 30)}, {2, DiaSerial(2024, 6, 29)}})
    ExecOk(QStringLiteral("INSERT INTO RH_AntecedConducir (IdEmpresa, idEmpl, FechaVencim) VALUES (3, %1, %2)")
               .arg(empl)
               .arg(fecha));
  ExecOk(QStringLiteral("INSERT INTO RH_ExamenMutual (IdEmpresa, idEmpl, TipoExamen, FechaVenc) VALUES (3, 1, "
                        "'Audiometria', %1)")
             .arg(DiaSerial(2024, 5, 20)));

  // For May the window runs from the first day two months before to the last day of the next
  // month: 1 March to 30 June.
  gAnoMesActual = 202405;
  FrmFecVenc f;
  f.FormLoad();
  EXPECT_EQ(f.la_Fecha->text(), "Fechas entre 1 Mar 2024 y 30 Jun 2024");
  // Both bounds left out; Cano on the private roll, Diaz of indefinite term.
  EXPECT_EQ(Filas(G(&f)), (QStringList{"Brito Soto, Beto|12.000.000-4|9 May 2024|Contrato venció hace 1 días.",
                                       "Alba Soto, Ana|11.111.111-1|10 May 2024|Contrato vence en 0 días.",
                                       "Alba Soto, Ana|11.111.111-1|2 Mar 2024|La carga Luisa Alba venció hace 69 días.",
                                       "Brito Soto, Beto|12.000.000-4|29 Jun 2024|La licencia de conducir vence en 50 días.",
                                       "Alba Soto, Ana|11.111.111-1|20 May 2024|El examen 'Audiometria' vence en 10 días."}));
  Click(&f, "Bt_CopyExcel");
  EXPECT_TRUE(Clip().startsWith("Fechas por Vencer\r\nFechas entre 1 Mar 2024 y 30 Jun 2024\r\nNombre\tRUT\tFecha\t"))
      << Clip().toStdString();
  gVerRolPrivado = true;
  FrmFecVenc conPrivado;
  conPrivado.FormLoad();
  // With the private roll visible Cano's contract ending on 15 May adds the sixth row; Diaz stays
  // out as indefinite.
  EXPECT_EQ(Filas(G(&conPrivado)).size(), 6);

  // The window rolls over the year.
  for (const auto& [mes, texto] : {std::pair{202401L, "Fechas entre 1 Nov 2023 y 29 Feb 2024"},
                                   {202412L, "Fechas entre 1 Oct 2024 y 31 Ene 2025"}}) {
    gAnoMesActual = mes;
    FrmFecVenc w;
    w.FormLoad();
    EXPECT_EQ(w.la_Fecha->text(), texto);
  }
}

// ---------------------------------------------------------------- leaves and days off

TEST_P(ListadosTest, LicenciasYAusencias) {
  if (IsSkipped()) return;
  SetHoyDayNumPrueba(DiaSerial(2024, 3, 15));
  // Good Friday 29 March, and a holiday on Saturday 30 March that changes nothing.
  for (int d : {29, 30}) ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2024, 3, d)));
  // Employee 5 has Brito's RUT and name, so his leave shows as Brito's and counts toward the same
  // person.
  Empl(5, "12000000", "BRITO", "BETO");  // a second contract of the same person
  // Each string is idEmpl, AnoMes, first day and days.
  const char* licencias[] = {"1, 202403, 27, 5", "1, 202402, 28, 2", "2, 202403, 1, 3", "5, 202403, 11, 1",
                             "3, 202403, 5, 2"};
  for (const char* l : licencias)
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias) VALUES (3, %1)")
               .arg(QLatin1String(l)));
  // Brito's days off of type 5, stored with 2 working days, listed only when that type is chosen.
  ExecOk("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, Tipo) VALUES "
         "(3, 2, 202403, 4, 2, 2, 5)");
  FrmRepLicencias f;
  f.FormLoad();
  // The period defaults to the first and last day of the current month.
  EXPECT_EQ(f.tx_Fecha[0]->Text(), "01 mar 2024");
  EXPECT_EQ(f.tx_Fecha[1]->Text(), "31 mar 2024");
  EXPECT_TRUE(f.Pendiente());
  Click(&f, "bt_Buscar");
  // A leave over Good Friday and the weekend: 5 days, 2 working days. February
  // is outside; Cano is on the private roll; Brito's two rows count once.
  const QStringList marzo{"Alba Soto, Ana|11.111.111-1|27 mar 2024|5|2", "Brito Soto, Beto|12.000.000-4|01 mar 2024|3|1",
                          "Brito Soto, Beto|12.000.000-4|11 mar 2024|1|1"};
  EXPECT_EQ(Filas(G(&f)), marzo);
  // Two people: Brito and employee 5 share the RUT and count once.
  EXPECT_EQ(f.tx_nEmpl->Text(), "2");
  // 5 + 3 + 1 = 9 days and 2 + 1 + 1 = 4 working days.
  EXPECT_EQ(f.tx_nDias->Text(), "9");
  EXPECT_EQ(f.tx_nHab->Text(), "4");
  Click(&f, "Bt_CopyExcel");
  EXPECT_TRUE(Clip().startsWith("Reporte de Días Licencias\r\nPeríodo\t01 mar 2024\t31 mar 2024\r\nEmpleado\tRut\t"))
      << Clip().toStdString();

  // A row ending after To is left out whole.
  SetDateTxt(f.tx_Fecha[1], DiaSerial(2024, 3, 28));
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), marzo.mid(1));
  // Days off of one kind: the stored working days.
  LstSelItemData(f.cb_TList, 5);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(Filas(G(&f)), QStringList{"Brito Soto, Beto|12.000.000-4|04 mar 2024|2|2"});
  // From after To: warned, the list stays.
  SetDateTxt(f.tx_Fecha[0], DiaSerial(2024, 3, 29));
  TestDialogs().setAutoOk(true);
  Click(&f, "bt_Buscar");
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(TestDialogs().messages().last(), "El orden de las fechas es incorrecto.");
  EXPECT_EQ(Filas(G(&f)), QStringList{"Brito Soto, Beto|12.000.000-4|04 mar 2024|2|2"});
  EXPECT_TRUE(f.Pendiente());
}

// A user restricted to cost centre 9 sees in every listing only the
// employees whose salary row (of the row's month, or the latest) is in it.
TEST_P(ListadosTest, RestrictedUserSeesOnlyItsCentres) {
  if (IsSkipped()) return;
  SetHoyDayNumPrueba(DiaSerial(2024, 3, 10));
  // Only Brito's salary row moves to centre 9; Alba's stays in centre 0.
  ExecOk("UPDATE Sueldos SET idCCosto=9, Retenc3P=1 WHERE idEmpl=2");
  ExecOk("UPDATE Sueldos SET Retenc3P=1 WHERE idEmpl=1");
  for (int id : {1, 2}) {
    // Both contracts end on 20 March and both get a leave and a bonus, so each window has a row
    // for each unless filtered.
    ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=%2").arg(DiaSerial(2024, 3, 20)).arg(id));
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias) VALUES (3, %1, 202403, 4, 2)")
               .arg(id));
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor) VALUES "
                          "(3, %1, 202403, 'Bono', 2, 100, 100)")
               .arg(id));
  }
  gFiltroCCostoUsr = QStringLiteral("9");
  const std::pair<const char*, std::function<std::unique_ptr<FrmReporte>()>> casos[] = {
      {"bonos", [] { return std::make_unique<FrmRepBonos>(); }},
      {"filtro", [] { return std::make_unique<FrmFiltroEmpleados>(); }},
      {"fechas", [] { return std::make_unique<FrmFecVenc>(); }},
      {"licencias", [] { return std::make_unique<FrmRepLicencias>(); }},
  };
  for (const auto& [nombre, abre] : casos) {
    auto f = abre();
    f->FormLoad();
    // Windows that load their list on FormLoad are not searched again.
    if (f->Pendiente()) Click(f.get(), "bt_Buscar");
    const QString filas = Filas(G(f.get())).join('\n');
    EXPECT_TRUE(filas.contains("Brito")) << nombre;
    EXPECT_FALSE(filas.contains("Alba")) << nombre << " " << filas.toStdString();
  }
}

// When ZDR_SCREENSHOT_DIR names a folder: the six windows as PNG files.
TEST_P(ListadosTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // PostgreSQL runs skip first; otherwise the test skips unless the folder variable is set.
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  ExecOk("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor, Imponible) VALUES "
         "(3, 1, 202403, 'Bono UF', 3, 1.5, 30000, 1)");
  // The window is shown and events processed so it is painted before grab captures it.
  const auto foto = [&](FrmReporte& f, const char* nombre, bool buscar) {
    f.FormLoad();
    if (buscar) Click(&f, "bt_Buscar");
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/" + nombre + ".png"));
  };
  FrmRepBonos b;
  foto(b, "frm-rep-bonos", false);
  FrmRepDesctos d;
  // Without a month-parameter row the deductions window may warn; auto OK keeps that box from
  // holding up the capture.
  TestDialogs().setAutoOk(true);
  foto(d, "frm-rep-desctos", false);
  FrmRepEmpleados e;
  foto(e, "frm-rep-empleados", true);
  FrmFiltroEmpleados fi;
  foto(fi, "frm-filtro-empleados", true);
  FrmFecVenc v;
  foto(v, "frm-fec-venc", false);
  FrmRepLicencias l;
  foto(l, "frm-rep-licencias", true);
}

// Runs the listing tests once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(ListadosTest);

}  // namespace
