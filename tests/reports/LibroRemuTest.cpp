// The salary book on the March 2026 month of LibroRemuTestSupport.h, on both
// engines. Expected texts are worked out by hand from the stored figures:
//
// 41 Rojas Lagos, Ana (engine): taxable 2,000,000; AFP 225,400; health
//    179,288; unemployment 12,000; tax 25,592; net 1,557,720; employer:
//    unemployment 48,000 + SIS 30,800 + accident 18,600 = 97,400; tax base
//    1,583,312. Deductions 442,280, other deductions (2,000,000 - 442,280) -
//    1,557,720 = 0.
// 42 Soto Mena, Luis (engine, March after the reliquidation): taxable
//    800,000; non-taxable 300,000 (the reliquidation); AFP 84,640; health
//    56,000; unemployment 4,800; loan 50,000; net 850,020; employer 19,200 +
//    12,320 + 7,440 = 38,960. Deductions before the others 195,440; other
//    deductions (1,100,000 - 195,440) - 850,020 = 54,540 (the worker's
//    reliquidation differences 31,740 + 21,000 + 1,800); total 249,980.
// 43 Diaz Ortiz, Pedro (former regime, version 44118): 600,000; pension
//    113,040 in column 24; health 42,000; non-taxable 12,000 = the family
//    allowance (NoAsig 12,000); net 456,960. Other deductions (600,000 +
//    12,000 - 12,000 - 155,040) - (456,960 - 12,000) = 0; total 155,040;
//    employer 5,580.
// 44 Vega Pino, Rosa (version 44119, Law 21.227 type 13): base 500,000, days
//    not worked 100,000, taxable 380,000; bonuses class 3 20,000 and class 4
//    15,000: other taxable (380,000 - 400,000) - 20,000 + 15,000 = -25,000
//    (empty cell); total taxable 380,000 + 15,000 - 20,000 = 375,000;
//    non-taxable 0 + 20,000. Pension 40,204 + 9,000 = 49,204, health 26,600
//    + 4,000 = 30,600, unemployment 2,280 + 500 = 2,780; the worker's Law
//    21.227 part 13,500 is no deduction: 49,204 + 30,600 + 2,780 - 13,500 =
//    69,084; other deductions (380,000 - 69,084) - (318,916 - 8,000) = 0.
//    Employer 9,120 + 5,852 + 3,534 + 1,000 + 600 + 300 = 20,406, plus
//    13,500 = 33,906.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QTimer>
#include <tuple>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmLRemuneraciones.h"
#include "FrmResLibRemu.h"
#include "Ini.h"
#include "LibroRemuFmt.h"
#include "LibroRemuTestSupport.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "OpcionesVer.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "Regional.h"
#include "Privilegios.h"
#include "EmprPrtPrueba.h"
#include "Rut.h"

namespace {

class LibroRemuTest : public LibroRemuFixture {
 protected:
  static FlexGrid* G(QWidget* f, const char* name = "Grid") { return f->findChild<FlexGrid*>(name); }
  static ComboBox* Cb(QWidget* f, const char* name) { return f->findChild<ComboBox*>(name); }
  static CheckBox* Ck(QWidget* f, const char* name) { return f->findChild<CheckBox*>(name); }
  static CommandButton* Bt(QWidget* f, const char* name) { return f->findChild<CommandButton*>(name); }
  static ListBox* Opt(QWidget* f) { return f->findChild<ListBox*>("ls_Opt"); }
  static void Press(QWidget* f, const char* name) { Bt(f, name)->click(); }
  static void Sel(QWidget* f, const char* cb, int data) {
    ComboBox* c = Cb(f, cb);
    c->SetListIndex(LstFindItemData(c, data));
  }
  // The year 2026, the centre given, searched.
  static void Busca(FrmLRemuneraciones& f, int cc = -1) {
    Sel(&f, "cb_Ano", 2026);
    Sel(&f, "Cb_CCosto", cc);
    // Unchanged boxes keep the book of the form's own first search.
    if (Bt(&f, "bt_Buscar")->isEnabled()) Press(&f, "bt_Buscar");
  }
  // The data rows: name, then the texts of the columns asked for.
  static QStringList Fila(FlexGrid* g, int row, std::initializer_list<int> cols) {
    QStringList l;
    for (int c : cols) l << g->TextMatrix(row, c);
    return l;
  }
  static QStringList Col(FlexGrid* g, int col) {
    QStringList l;
    for (int r = g->FixedRows(); r < g->Rows() && !g->TextMatrix(r, 0).isEmpty(); ++r) l << g->TextMatrix(r, col);
    return l;
  }
  void OptIni(const char* key, const char* v) { WriteIniKey(gIniFile, QStringLiteral("Opt-LR-76543210"), key, v); }
  QString IniOpt(const char* key) { return ReadIniKey(gIniFile, QStringLiteral("Opt-LR-76543210"), key, "<none>"); }
  static void CheckOpt(QWidget* f, int opcion, bool on) {
    ListBox* l = Opt(f);
    l->SetSelected(LstFindItemData(l, opcion), on);
  }
};

// The book's number texts, with the thousands sign of the regional settings
// read when the formatter is made.
TEST(LibroRemuFmt, WholePesosGroupedByTheRegionalSign) {
  struct Caso {
    double valor;
    const char* fmt0;
    const char* fmtN;
  };
  const Caso casos[] = {
      {0, "0", ""},
      {0.4, "0", ""},
      {-0.4, "0", ""},
      {0.5, "1", "1"},
      {999, "999", "999"},
      {1000, "1.000", "1.000"},
      {-1234567.5, "-1.234.568", "-1.234.568"},
      {999999999999999.0, "999.999.999.999.999", "999.999.999.999.999"},
      {1e15, "1.000.000.000.000.000", "1.000.000.000.000.000"},
      {-2.5e16, "-25.000.000.000.000.000", "-25.000.000.000.000.000"},
  };
  for (const auto& seps : {RegionalSeps{",", ".", ",", "."}, RegionalSeps{".", ",", ".", ","},
                           RegionalSeps{",", "", ",", ""}}) {
    SetRegionalSettingsOverride(seps);
    const QString miles = seps.Thousand.isEmpty() ? QStringLiteral(".") : seps.Thousand;
    const FmtMiles fmt;
    for (const Caso& c : casos) {
      const QString e0 = QString::fromLatin1(c.fmt0).replace('.', miles);
      const QString eN = QString::fromLatin1(c.fmtN).replace('.', miles);
      EXPECT_EQ(fmt.Fmt0(c.valor), e0) << c.valor << " sign " << miles.toStdString();
      EXPECT_EQ(fmt.FmtN(c.valor), eN) << c.valor;
      EXPECT_EQ(Fmt0(c.valor), e0) << c.valor;
      EXPECT_EQ(FmtN(c.valor), eN) << c.valor;
    }
  }
  SetRegionalSettingsOverride(std::nullopt);
}

TEST_P(LibroRemuTest, MonthlyBookCellsAndTotals) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  EXPECT_EQ(f.windowTitle(), "Libro de Remuneraciones - Comercial Andes Ltda");
  FlexGrid* g = G(&f);
  // Absent: 45 (left in February, base 0), 46 (NoLibroRemu), 47 (private).
  EXPECT_EQ(Col(g, 0), (QStringList{"Diaz Ortiz, Pedro", "Rojas Lagos, Ana", "Soto Mena, Luis", "Vega Pino, Rosa"}));
  EXPECT_EQ(Col(g, 1), (QStringList{"43-4", "41-8", "42-6", "44-2"}));
  EXPECT_EQ(Col(g, 3), (QStringList{"ADM", "ADM", "VTA", "VTA"}));
  EXPECT_EQ(g->ColWidth(3), 900) << "a row has a centre and all are chosen";
  EXPECT_EQ(g->TextMatrix(1, 3), "C. Costo");
  EXPECT_EQ(g->ColWidth(4), 0);
  EXPECT_EQ(f.NEmpleados(), 4);
  const int r = g->FixedRows();
  struct Caso {
    int fila;
    std::vector<std::pair<int, QString>> celdas;
  };
  const Caso casos[] = {
      // 43: NULL stored days give the month's 30; former regime in column 24.
      {r,
       {{2, "Contador"},  {5, "30"},      {6, "30"},        {7, "600.000"},  {8, "0"},         {9, ""},
        {11, ""},         {12, "600.000"}, {15, "12.000"},  {16, "12.000"},  {17, "612.000"},  {19, "0"},
        {20, "0"},        {21, ""},        {22, "42.000"},  {23, "0"},       {24, "113.040"},  {30, ""},
        {31, "155.040"},  {32, "12.000"},  {33, "456.960"}, {34, "5.580"},   {35, "444.960"},  {36, ""}}},
      {r + 1,
       {{5, "30"},         {7, "2.000.000"}, {11, ""},      {12, "2.000.000"}, {16, ""},          {17, "2.000.000"},
        {18, "2.000.000"}, {20, "25.592"},   {21, "225.400"}, {22, "179.288"}, {24, ""},          {29, "12.000"},
        {30, ""},          {31, "442.280"},  {32, ""},      {33, "1.557.720"}, {34, "97.400"},    {35, "1.583.312"}}},
      {r + 2,
       {{7, "800.000"}, {12, "800.000"}, {15, "300.000"}, {17, "1.100.000"}, {21, "84.640"}, {22, "56.000"},
        {26, "50.000"}, {29, "4.800"},   {30, "54.540"},  {31, "249.980"},   {33, "850.020"}, {34, "38.960"}}},
      // 44: negative other taxable leaves the cell empty; bonus classes.
      {r + 3,
       {{5, "20"},       {7, "500.000"},  {8, "100.000"}, {11, ""},       {12, "375.000"}, {15, "20.000"},
        {16, "20.000"},  {17, "380.000"}, {21, "49.204"}, {22, "30.600"}, {29, "2.780"},   {30, ""},
        {31, "69.084"},  {32, "8.000"},   {33, "318.916"}, {34, "33.906"}, {35, "310.916"}}},
  };
  for (const Caso& c : casos)
    for (const auto& [col, txt] : c.celdas) EXPECT_EQ(g->TextMatrix(c.fila, col), txt) << "row " << c.fila << " col " << col;

  FlexGrid* t = G(&f, "GridTot");
  const std::vector<std::pair<int, QString>> totales = {
      {0, "Totales"},     {1, "4 "},          {7, "3.900.000"},  {8, "100.000"},   {9, "0"},
      {11, "-25.000"},    {12, "3.775.000"},  {15, "332.000"},   {16, "332.000"},  {17, "4.092.000"},
      {18, "3.780.000"},  {20, "25.592"},     {21, "359.244"},   {22, "307.888"},  {23, "0"},
      {24, "113.040"},    {26, "50.000"},     {29, "19.580"},    {30, "54.540"},   {31, "916.384"},
      {32, "20.000"},     {33, "3.183.616"},  {34, "175.846"},   {35, ""},         {36, "0"}};
  for (const auto& [col, txt] : totales) EXPECT_EQ(t->TextMatrix(0, col), txt) << "total col " << col;
  EXPECT_EQ(t->ColWidth(3), 900);
}

// A total wider than its column (a month of thousands of employees) widens
// that column in both grids instead of showing only its last digits; the
// others keep their widths.
TEST_P(LibroRemuTest, TotalsWiderThanTheirColumnsWidenThem) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Resumen SET SueldoBase=1999999999 WHERE AnoMes=202603"));
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  FlexGrid* g = G(&f);
  FlexGrid* t = G(&f, "GridTot");
  ASSERT_EQ(t->TextMatrix(0, 7), "9.999.999.995");  // five payslips of the month
  EXPECT_GT(g->ColWidth(7), 1050);
  EXPECT_EQ(t->ColWidth(7), g->ColWidth(7));
  EXPECT_EQ(t->TextMatrix(0, 34), "175.846");
  EXPECT_EQ(g->ColWidth(34), 900);
  EXPECT_EQ(t->ColWidth(34), 900);
  EXPECT_EQ(g->ColWidth(4), 0) << "a hidden column stays hidden";
}

TEST_P(LibroRemuTest, PrivateRollNeedsTheRight) {
  if (IsSkipped()) return;
  struct Caso {
    bool ver;
    int n;
    QString liquido, sueldo;
    QStringList avisos;
  };
  const Caso casos[] = {
      {false, 4, "3.183.616", "3.900.000", {}},
      // 47: 42's March before the reliquidation (net 604,560), and a February
      // salary row without payslip, counted in the annual check.
      {true, 5, "3.788.176", "4.700.000",
       {"Falta calcular 1 liquidaciones de sueldos para el mes y centro de costo seleccionado.\r\nEstos empleados no se "
        "incluyen en el listado."}},
  };
  for (const Caso& c : casos) {
    gVerRolPrivado = c.ver;
    FrmLRemuneraciones f;
    f.Prepare(false);
    Busca(f);
    EXPECT_EQ(f.NEmpleados(), c.n);
    EXPECT_EQ(Col(G(&f), 0).contains("Luna Soto, Eva"), c.ver);
    EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 33), c.liquido);
    EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 7), c.sueldo);
    EXPECT_EQ(f.CopyText().contains("Luna Soto"), c.ver);
    EXPECT_EQ(f.CopyText().contains("604.560"), c.ver);
    TestDialogs().clearShown();
    FrmLRemuneraciones a;
    a.Prepare(true);
    Busca(a);
    EXPECT_EQ(TestDialogs().messages(), c.avisos) << c.ver;
  }
}

TEST_P(LibroRemuTest, AnnualViews) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(true);
  EXPECT_EQ(f.windowTitle(), "Resumen Anual Libro de Remuneraciones - Comercial Andes Ltda");
  EXPECT_FALSE(Cb(&f, "cb_Mes")->isVisibleTo(&f));
  EXPECT_TRUE(Ck(&f, "Ck_Agrup")->isVisibleTo(&f));
  Busca(f);
  FlexGrid* g = G(&f);
  EXPECT_EQ(f.MesLibro(), -1);
  EXPECT_EQ(g->TextMatrix(0, 4), "Mes");
  EXPECT_EQ(g->ColWidth(4), 500);
  // By month: 45's March (base 0, left in February) is skipped, his February
  // kept.
  EXPECT_EQ(Col(g, 0), (QStringList{"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Rojas Lagos, Ana", "Rojas Lagos, Ana",
                                    "Rojas Lagos, Ana", "Soto Mena, Luis", "Soto Mena, Luis", "Soto Mena, Luis",
                                    "Vega Pino, Rosa"}));
  EXPECT_EQ(Col(g, 4), (QStringList{"Mar", "Feb", "Ene", "Feb", "Mar", "Ene", "Feb", "Mar", "Mar"}));
  EXPECT_EQ(f.NEmpleados(), 9) << "month rows, not employees";
  EXPECT_EQ(g->ColAlignment(4), 4);
  // 42's January and February as stored (800,000, AFP 84,640, health 56,000,
  // unemployment 4,800), and with the reliquidation (AFP 95,220, health
  // 63,000, unemployment 5,400): the taxable total 800,000 stays.
  EXPECT_EQ(Fila(g, g->FixedRows() + 5, {12, 21, 22, 29}), (QStringList{"800.000", "84.640", "56.000", "4.800"}));
  Ck(&f, "Ck_Reliq")->SetValue(1);
  EXPECT_TRUE(Bt(&f, "bt_Buscar")->isEnabled());
  Press(&f, "bt_Buscar");
  EXPECT_EQ(Fila(g, g->FixedRows() + 5, {7, 12, 21, 22, 29}),
            (QStringList{"800.000", "800.000", "95.220", "63.000", "5.400"}));
  EXPECT_TRUE(f.CopyText().contains("C. Costo: \t(todos)\t\tc/Reliq\r\n"));

  // By employee: one row per employee, regime and centre; N counts months.
  Ck(&f, "Ck_Reliq")->SetValue(0);
  Ck(&f, "Ck_Agrup")->SetValue(1);
  Press(&f, "bt_Buscar");
  EXPECT_EQ(Col(g, 0),
            (QStringList{"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Rojas Lagos, Ana", "Soto Mena, Luis", "Vega Pino, Rosa"}));
  EXPECT_EQ(Col(g, 4), (QStringList{"1", "2", "3", "3", "1"}));
  EXPECT_EQ(g->ColAlignment(4), 7);
  // 45: February 800,000 and March 0; 43: NULL days of March give 30.
  EXPECT_EQ(Fila(g, g->FixedRows() + 1, {7, 12}), (QStringList{"800.000", "800.000"}));
  EXPECT_EQ(g->TextMatrix(g->FixedRows(), 5), "30");
  // 42 over the year: 3 x 800,000 base; the bonuses of 44 over the year.
  EXPECT_EQ(Fila(g, g->FixedRows() + 3, {7, 15}), (QStringList{"2.400.000", "300.000"}));
  EXPECT_EQ(Fila(g, g->FixedRows() + 4, {11, 12, 16}), (QStringList{"", "375.000", "20.000"}));
  EXPECT_TRUE(f.CopyText().contains("Año: \t2026\r\n"));
}

// The bonus classes are read for the whole book at once: each row gets the
// bonuses of its own employee and month, or of the year in the view by
// employee; a bonus of the year before counts nowhere.
TEST_P(LibroRemuTest, BonusesOfTheirOwnMonths) {
  if (IsSkipped()) return;
  for (const auto& [anoMes, clase, valor] : {std::tuple{202601, 3, 10000}, std::tuple{202602, 4, 7000},
                                            std::tuple{202512, 3, 5000}})
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Imponible) "
                          "VALUES (3, %1, 42, 'Bono', 2, %2, %2, %3)")
               .arg(anoMes)
               .arg(valor)
               .arg(clase));
  struct Caso {
    bool anual, agrupa;
    int fila;  // 42's row after the fixed ones
    QStringList totImponNoImpon;  // columns 12 and 16
  };
  const Caso casos[] = {
      {false, false, 2, {"800.000", "300.000"}},  // March: the reliquidation alone
      {true, false, 5, {"790.000", "10.000"}},    // January: class 3
      {true, false, 6, {"807.000", ""}},          // February: class 4
      {true, false, 7, {"800.000", "300.000"}},
      {true, true, 3, {"2.397.000", "310.000"}},  // the year: both, not December's
  };
  for (const Caso& c : casos) {
    FrmLRemuneraciones f;
    f.Prepare(c.anual);
    if (c.anual) Ck(&f, "Ck_Agrup")->SetValue(c.agrupa ? 1 : 0);
    Busca(f);
    FlexGrid* g = G(&f);
    const int r = g->FixedRows() + c.fila;
    EXPECT_EQ(g->TextMatrix(r, 0), "Soto Mena, Luis");
    EXPECT_EQ(Fila(g, r, {12, 16}), c.totImponNoImpon) << "annual " << c.anual << " grouped " << c.agrupa << " row " << c.fila;
  }
  // The bonuses of one employee and period, as the book sums them.
  FrmLRemuneraciones f;
  int32_t imponNoTrib = -1;
  EXPECT_EQ(f.SumBonosImponible(42, 202601, 202603, imponNoTrib), 10000);
  EXPECT_EQ(imponNoTrib, 7000);
  EXPECT_EQ(f.SumBonosImponible(42, 202602, 0, imponNoTrib), 0) << "a last month of 0: the first alone";
  EXPECT_EQ(imponNoTrib, 7000);
  EXPECT_EQ(f.SumBonosImponible(41, 202601, 202612, imponNoTrib), 0);
  EXPECT_EQ(imponNoTrib, 0);
}

TEST_P(LibroRemuTest, CostCentreGroups) {
  if (IsSkipped()) return;
  gOptLibroRem.OrdCC = -1;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  FlexGrid* g = G(&f);
  EXPECT_EQ(Col(g, 0), (QStringList{"C. Costo: Administración", "Diaz Ortiz, Pedro", "Rojas Lagos, Ana",
                                    "== Total CC: Administración", "C. Costo: Ventas", "Soto Mena, Luis",
                                    "Vega Pino, Rosa", "== Total CC. Ventas"}));
  const int r = g->FixedRows();
  EXPECT_EQ(Fila(g, r, {1, 36}), (QStringList{"", "B"}));
  EXPECT_EQ(Fila(g, r + 3, {1, 7, 33, 35, 36}), (QStringList{"2", "2.600.000", "2.014.680", "", "0"}));
  EXPECT_EQ(Fila(g, r + 7, {1, 7, 11, 33}), (QStringList{"2", "1.300.000", "-25.000", "1.168.936"}));
  EXPECT_EQ(f.NEmpleados(), 4);
  // The copy leaves the heading rows (no RUT) out and keeps the subtotals.
  const QString copia = f.CopyText();
  EXPECT_FALSE(copia.contains("C. Costo: Administración"));
  EXPECT_TRUE(copia.contains("== Total CC: Administración\t2\t"));

  // One centre: no groups, column 3 hidden.
  Busca(f, ccAdm);
  EXPECT_EQ(Col(g, 0), (QStringList{"Diaz Ortiz, Pedro", "Rojas Lagos, Ana"}));
  EXPECT_EQ(g->ColWidth(3), 0);
  EXPECT_EQ(g->TextMatrix(1, 3), "");
  // The employees without a centre (-2) in the year: one group with an empty
  // name.
  FrmLRemuneraciones a;
  a.Prepare(true);
  Busca(a, -2);
  // (his March, base 0 after he left, is skipped)
  EXPECT_EQ(Col(G(&a), 0), (QStringList{"C. Costo: ", "Mora Salas, Juan", "== Total CC. "}));
  EXPECT_EQ(G(&a)->ColWidth(3), 0);
  // Without the option: no groups whatever the centre.
  gOptLibroRem.OrdCC = 0;
  FrmLRemuneraciones s;
  s.Prepare(false);
  Busca(s);
  EXPECT_EQ(Col(G(&s), 0).size(), 4);
}

TEST_P(LibroRemuTest, ViewOptions) {
  if (IsSkipped()) return;
  // Stored per company; 2 counts as on; loading the form writes nothing.
  OptIni("VerCargo", "2");
  OptIni("VerHorasExtra", "0");
  LoadOpcionesVer(76543210);
  {
    FrmLRemuneraciones f;
    f.Prepare(false);
    Busca(f);
    FlexGrid* g = G(&f);
    EXPECT_EQ(g->ColWidth(2), 1500);
    EXPECT_EQ(g->TextMatrix(1, 2), "Cargo");
    EXPECT_EQ(g->ColWidth(9), 0);
    EXPECT_EQ(g->TextMatrix(0, 9), "");
    EXPECT_EQ(IniOpt("VerCargo"), "2") << "loading wrote nothing";
    EXPECT_EQ(IniOpt("VerAPV"), "<none>");
    // Defaults of the table: widths of the options, not of the layout.
    const std::pair<int, int> anchos[] = {{6, 0}, {8, 0}, {10, 900}, {11, 1050}, {35, 0}, {32, 0}, {19, 0}, {36, 0}};
    for (const auto& [c, w] : anchos) EXPECT_EQ(g->ColWidth(c), w) << c;
    // Toggling: written "1"/"0", the flag follows, the heading comes back
    // from the table, values stay.
    CheckOpt(&f, 23, true);
    EXPECT_EQ(g->ColWidth(35), 1100);
    EXPECT_EQ(g->TextMatrix(0, 35), "Base");
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), 35), "444.960");
    EXPECT_EQ(IniOpt("VerBaseImpto"), "1");
    CheckOpt(&f, 18, false);
    EXPECT_EQ(IniOpt("VerCargo"), "0");
    EXPECT_EQ(gOptLibroRem.VerCargo, 0);
    EXPECT_EQ(g->ColWidth(2), 0);
    // A hidden column stays out of the copy, its total still in the summary.
    CheckOpt(&f, 22, false);
    EXPECT_FALSE(f.CopyText().contains("Familiar"));
    EXPECT_TRUE(f.CopyText().contains("\tImpuesto\t\r\n"));
    // Letterhead and date: flags and keys of their own.
    CheckOpt(&f, 1, false);
    CheckOpt(&f, 2, true);
    EXPECT_EQ(IniOpt("PrtMembrete"), "0");
    EXPECT_EQ(IniOpt("PrtFecha"), "1");
    EXPECT_EQ(gOptLibroRem.PrtFecha, 1);
    // Ordering by centre asks for a new search and changes no column.
    EXPECT_FALSE(Bt(&f, "bt_Buscar")->isEnabled());
    CheckOpt(&f, 24, true);
    EXPECT_EQ(gOptLibroRem.OrdCC, -1);
    EXPECT_EQ(IniOpt("OrdCC"), "1");
    EXPECT_TRUE(Bt(&f, "bt_Buscar")->isEnabled());
    EXPECT_FALSE(Bt(&f, "bt_Prt")->isEnabled());
  }
  // The next opening of the company reads them back.
  gOptLibroRem = OptLibroRem{};
  LoadOpcionesVer(76543210);
  EXPECT_EQ(gOptLibroRem.VerBaseImpto, 1);
  EXPECT_EQ(gOptLibroRem.PrtMembrete, 0);
  EXPECT_EQ(gOptLibroRem.PrtFecha, 1);
  EXPECT_EQ(gOptLibroRem.OrdCC, -1);
  EXPECT_EQ(gOptLibroRem.VerCargo, 0);
  // Another company keeps the defaults.
  LoadOpcionesVer(11111111);
  EXPECT_EQ(gOptLibroRem.PrtMembrete, 1);
  EXPECT_EQ(gOptLibroRem.PrtFecha, 0);
  EXPECT_EQ(gOptLibroRem.VerBaseImpto, 0);
}

TEST_P(LibroRemuTest, CopyText) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  QApplication::clipboard()->setText("antes");
  Press(&f, "Bt_CopyExcel");
  const QStringList l = QApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(l.size(), 12);
  EXPECT_EQ(l.mid(0, 4), (QStringList{"Libro de Remuneraciones - Comercial Andes Ltda", "COMERCIAL ANDES LTDA",
                                      "Mes: \tMarzo 2026", "C. Costo: \t(todos)"}));
  EXPECT_TRUE(l[5].startsWith("Nombre\tRUT\tC. Costo\tTrab.\tSueldo Base\tExtras\tGratific.\t")) << l[5].toStdString();
  EXPECT_TRUE(l[6].startsWith("Diaz Ortiz, Pedro\t43-4\tADM\t30\t600.000\t")) << l[6].toStdString();
  QString ultima;
  for (const QString& s : l)
    if (!s.isEmpty()) ultima = s;
  EXPECT_TRUE(ultima.startsWith("Totales\t4 \t\t")) << ultima.toStdString();
  EXPECT_TRUE(ultima.contains("\t3.183.616\t")) << ultima.toStdString();

  // Stale (a box changed): copy, print and summary only beep.
  Sel(&f, "cb_Mes", 2);
  QApplication::clipboard()->setText("antes");
  TestDialogs().clearShown();
  for (const char* b : {"Bt_CopyExcel", "bt_Prt", "Bt_Resumen"}) {
    Bt(&f, b)->setEnabled(true);  // a stale button the user could still reach
    Press(&f, b);
  }
  EXPECT_EQ(QApplication::clipboard()->text(), "antes");
  ASSERT_EQ(TestDialogs().shown().size(), 3u);
  for (const auto& d : TestDialogs().shown()) EXPECT_EQ(d.kind, DialogRecord::Beep);
}

TEST_P(LibroRemuTest, OpenChecksCompanyAndPrivilege) {
  if (IsSkipped()) return;
  const long priv = gPrivilegios;
  const long emp = gIdEmpresa;
  struct Caso {
    long id, privilegios;
    QString msg;
  };
  const Caso casos[] = {
      {3, PrivVerRemun, "Este usuario no tiene privilegio para ver reportes y planillas."},
      {0, kPrivAdministrador, "Debe abrir una empresa."},
  };
  for (const Caso& c : casos) {
    gIdEmpresa = c.id;
    gPrivilegios = c.privilegios;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenLibroRemu(nullptr, false), -1);
    EXPECT_EQ(TestDialogs().messages(), QStringList{c.msg});
  }
  gIdEmpresa = emp;
  gPrivilegios = PrivVerReportes;
  int empleados = -1;  // of the book shown
  QTimer::singleShot(0, [&empleados] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<FrmLRemuneraciones*>(w)) {
        empleados = f->NEmpleados();
        f->findChild<CommandButton*>("bt_Close")->click();
      }
  });
  EXPECT_EQ(OpenLibroRemu(nullptr, false), 0);
  EXPECT_EQ(empleados, 4) << "the working month's book at once";
  gPrivilegios = priv;
}

TEST_P(LibroRemuTest, FailedQueryLeavesAnEmptyUsableBook) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  ExecOk(QStringLiteral("DROP VIEW QMov21227"));
  TestDialogs().clearShown();
  Sel(&f, "cb_Mes", 2);
  Press(&f, "bt_Buscar");
  EXPECT_FALSE(TestDialogs().messages().isEmpty()) << "the query's error is shown";
  EXPECT_EQ(f.NEmpleados(), 0);
  EXPECT_EQ(G(&f)->TextMatrix(G(&f)->FixedRows(), 0), "");
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 1), "0 ");
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 33), "0");
  TestDialogs().clearShown();
  Press(&f, "bt_Prt");  // an empty book only beeps
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
}

// ---------------------------------------------------------------- printing

class LibroRemuPrtTest : public LibroRemuTest {
 protected:
  void SetUp() override {
    LibroRemuTest::SetUp();
    if (IsSkipped()) return;
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
    PonEmprPrt([] {
      PrtEmprData d;
      d.RazonSoc = QStringLiteral("COMERCIAL ANDES LTDA");
      d.Rut = 76543210;
      return d;
    }());
    SetPrtEmprNames();
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    LibroRemuTest::TearDown();
  }
  // Printed cells carry the printer's padding: compared trimmed.
  static bool Has(const PrtDoc& d, const QString& t) { return Textos(d).contains(t); }
  static QStringList Textos(const PrtDoc& d) {
    QStringList l;
    for (const PrtItem* i : RecordingSurface::Texts(d)) l << i->text.trimmed();
    return l;
  }
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

TEST_P(LibroRemuPrtTest, WholeBookAndPerCostCentre) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  // All centres, answer No: one report, an empty heading line. The book is
  // wider than the page: the printer asks once per report (first band).
  TestDialogs().answer(MsgResult::No);
  TestDialogs().answer(MsgResult::Ok);   // printer dialog
  TestDialogs().answer(MsgResult::Yes);  // wider than the page
  Press(&f, "bt_Prt");
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents()[0];
  EXPECT_EQ(TestDialogs().messages().first(), "¿Desea imprimir cada Centro de Costo por separado?");
  for (const char* t : {"Libro de Remuneraciones", "Mes: Marzo 2026", "Diaz Ortiz, Pedro", "Vega Pino, Rosa", "3.183.616",
                        "COMERCIAL ANDES LTDA"})
    EXPECT_TRUE(Has(d, t)) << t;
  EXPECT_FALSE(Textos(d).join('|').contains("Centro de Costo ")) << Textos(d).join('|').toStdString();
  EXPECT_FALSE(Has(d, "Contador")) << "hidden column";

  // Yes: one report per centre, each with its heading; the form asks for a
  // new search afterwards and the selection is back.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Yes);  // only the first report asks
  Press(&f, "bt_Prt");
  ASSERT_EQ(printer->Documents().size(), 3u);
  EXPECT_EQ(TestDialogs().pending(), 0u);
  const PrtDoc& adm = printer->Documents()[1];
  const PrtDoc& vta = printer->Documents()[2];
  EXPECT_TRUE(Has(adm, "Centro de Costo Adm - Administración")) << Textos(adm).join('|').toStdString();
  EXPECT_TRUE(Has(adm, "Rojas Lagos, Ana"));
  EXPECT_FALSE(Has(adm, "Soto Mena, Luis"));
  EXPECT_TRUE(Has(vta, "Soto Mena, Luis"));
  EXPECT_FALSE(Has(vta, "Rojas Lagos, Ana"));
  EXPECT_EQ(Cb(&f, "Cb_CCosto")->ItemData(Cb(&f, "Cb_CCosto")->ListIndex()), -1);
  EXPECT_TRUE(Bt(&f, "bt_Buscar")->isEnabled());

  // One centre chosen: no question, its heading.
  Busca(f, ccVta);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Yes);
  Press(&f, "bt_Prt");
  ASSERT_EQ(printer->Documents().size(), 4u);
  EXPECT_FALSE(TestDialogs().messages().join('|').contains("por separado"));
  EXPECT_TRUE(Has(printer->Documents()[3], "Centro de Costo Vta - Ventas"));
  // Cancelling the printer dialog prints nothing.
  TestDialogs().answer(MsgResult::Cancel);
  Press(&f, "bt_Prt");
  EXPECT_EQ(printer->Documents().size(), 4u);
}

// An eight-digit RUT is whole on the screen and on paper, and the printed
// total counts every sheet of the wide book (each band numbers its own).
TEST_P(LibroRemuPrtTest, LongRutAndTheSheetCount) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Empleados SET Rut='19876543' WHERE idEmpl=41"));
  const QString rut = FmtRut(19876543);
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  FlexGrid* g = G(&f);
  ASSERT_TRUE(Col(g, 1).contains(rut)) << Col(g, 1).join('|').toStdString();
  EXPECT_GE(g->ColWidth(1), PxToTwips(QFontMetrics(g->font()).horizontalAdvance(rut)) + 100);
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    f.resize(1200, 420);
    f.show();
    QApplication::processEvents();
    f.grab().save(dir + QStringLiteral("/libro-remuneraciones.png"));
  }
  TestDialogs().answer(MsgResult::No);
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Yes);
  Press(&f, "bt_Prt");
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents()[0];
  EXPECT_TRUE(Has(d, rut)) << Textos(d).join('|').toStdString();
  ASSERT_GE(d.pages, 2);
  EXPECT_TRUE(Has(d, QStringLiteral("Total Págs. %1").arg(d.pages))) << Textos(d).join('|').toStdString();
}

TEST_P(LibroRemuPrtTest, PerCostCentreRunStopsAtAFailure) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f);
  printer->FailFrom(0);
  TestDialogs().setAutoOk(true);
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Yes);
  Press(&f, "bt_Prt");
  QStringList errores;
  for (const QString& m : TestDialogs().messages())
    if (m.startsWith("Error")) errores << m;
  EXPECT_EQ(errores.size(), 1) << "the second centre is not tried: " << errores.join('|').toStdString();
}

TEST_P(LibroRemuPrtTest, LetterheadDateAndPortraitWidths) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  Busca(f, ccAdm);
  auto imprime = [&] {
    TestDialogs().answer(MsgResult::Ok);
    TestDialogs().answer(MsgResult::Yes);  // wider than the page
    Press(&f, "bt_Prt");
    return printer->Documents().back();
  };
  // Landscape first, then portrait: 700 twips narrower in all, less the 40 of
  // the RUT column when that would cut an eight-digit RUT.
  const int anchoRut = G(&f)->ColWidth(1);
  const int menosRut = std::max(anchoRut - 40, PxToTwips(QFontMetrics(G(&f)->font()).horizontalAdvance(
                                                            QStringLiteral("99.999.999-K"))) + 150) == anchoRut - 40
                           ? 40
                           : 0;
  printer->SetOrientation(2);
  imprime();
  long ancho2 = 0;
  for (int w : gPrtGrid->ColWidths()) ancho2 += w;
  printer->SetOrientation(1);
  imprime();
  long ancho1 = 0;
  for (int w : gPrtGrid->ColWidths()) ancho1 += w;
  EXPECT_EQ(ancho2 - ancho1, 660 + menosRut);
  EXPECT_EQ(printer->Orientation(), 1) << "orientation given back";
  // Landscape widths: grid widths less the fixed amounts of columns 9
  // (hours, 900 - 200), 16, 20, 24 and 27.
  printer->SetOrientation(2);
  imprime();
  const std::vector<int>& wi = gPrtGrid->ColWidths();
  ASSERT_GE(wi.size(), 37u);
  const std::pair<int, int> esperados[] = {{0, 2800}, {1, anchoRut}, {9, 700}, {16, 840}, {20, 950}, {24, 800}, {27, 800},
                                           {35, 0},   {36, 0}};
  for (const auto& [c, w] : esperados) EXPECT_EQ(wi[c], w) << c;

  // Letterhead off: no company lines on this report, back on the next one.
  ListBox* l = Opt(&f);
  l->SetSelected(LstFindItemData(l, 1), false);
  const PrtDoc sin = imprime();
  EXPECT_FALSE(Has(sin, "COMERCIAL ANDES LTDA"));
  EXPECT_TRUE(Has(sin, "Libro de Remuneraciones"));
  EXPECT_TRUE(gPrtGrid->NombresLines().join('|').contains("COMERCIAL ANDES LTDA")) << "ready for the next report";
  l->SetSelected(LstFindItemData(l, 1), true);
  EXPECT_TRUE(Has(imprime(), "COMERCIAL ANDES LTDA"));
}

ZDR_INSTANTIATE_DB_ENGINES(LibroRemuTest);
ZDR_INSTANTIATE_DB_ENGINES(LibroRemuPrtTest);

}  // namespace
