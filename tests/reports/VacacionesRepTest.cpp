// The vacation balance, the days not worked and the gratification
// differences, on both engines, from rows written by hand for company 3.
// Vacation figures are 15 (or the base) days a year times (whole months +
// remaining days / 30) / 12, progressive days from the 13th year of total
// service (earlier service at most 10 years), each year i adding (i - 10) / 3.
#include <gtest/gtest.h>

#include <QDir>

#include <QApplication>
#include <QClipboard>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmDiferGratif.h"
#include "FrmRepNoTrab.h"
#include "FrmVacaciones.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "Numeros.h"
#include "PayrollTestSupport.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "Regional.h"
#include "SisListas.h"

namespace {

struct EmplVac {
  int id;
  const char *rut, *pat, *nom;
  long ingreso, termino, recVac;
  const char* vacaUsadas;  // SQL text: a number or NULL
  int anosPrev, ajuste, base, rolPriv, activo;
};

void Inserta(const EmplVac& e) {
  ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Sr, "
                        "Nombre, TipoTrab, NoLibroRemu, RolPrivado, Activo, FIngreso, FTermino, FRecVacac, VacaUsadas, "
                        "AnosPrevios, MesesPrevios, AjVacaProg, BaseVacaAnual) VALUES (3, %1, '%2', ' ', '%3', '%4', "
                        "'SOTO', 'Sr.', '%4 SOTO, %3', 2, 0, %5, %6, %7, %8, %9, %10, %11, 0, %12, %13)")
             .arg(e.id)
             .arg(QLatin1String(e.rut), QLatin1String(e.nom), QLatin1String(e.pat))
             .arg(e.rolPriv)
             .arg(e.activo)
             .arg(e.ingreso)
             .arg(e.termino)
             .arg(e.recVac)
             .arg(QLatin1String(e.vacaUsadas))
             .arg(e.anosPrev)
             .arg(e.ajuste)
             .arg(e.base));
}

void Sueldo(int id, int anoMes, int idCCosto = 0) {
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto, idSucursal) VALUES (3, %1, %2, %3, 0)")
             .arg(anoMes)
             .arg(id)
             .arg(idCCosto));
}

void DiaLibre(int id, int anoMes, int dia, double nDias, double habiles, int tipo, int ano) {
  ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, Tipo, Ano) "
                        "VALUES (3, %1, %2, %3, %4, %5, %6, %7)")
             .arg(anoMes)
             .arg(id)
             .arg(dia)
             .arg(nDias)
             .arg(habiles)
             .arg(tipo)
             .arg(ano));
}

QString FilaVac(FlexGrid* g, int r) {
  QStringList l;
  for (int c = 0; c < g->Cols(); ++c)
    if (g->ColWidth(c) > 0) l << g->TextMatrix(r, c);
  return l.join('|');
}

QStringList FilasVac(FlexGrid* g) {
  QStringList l;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (!g->TextMatrix(r, 0).isEmpty()) l << FilaVac(g, r);
  return l;
}

class VacacionesRepTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    SetRegionalSettingsOverride(RegionalSeps{",", ".", ",", "."});
    FillListasValor();
    gAnoMesActual = 202603;  // the month's last day: 31 March 2026
    gEmprRazonSoc = QStringLiteral("COMERCIAL SUR LTDA");
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gPrivilegios = kPrivAdministrador;
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    SetRegionalSettingsOverride(std::nullopt);
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    PayrollFullDbTest::TearDown();
  }
  static FlexGrid* G(QWidget* f) { return f->findChild<FlexGrid*>("Grid"); }
  static void Click(QWidget* f, const char* name) { f->findChild<CommandButton*>(name)->click(); }
  QStringList Impreso() const {
    QStringList t;
    for (const PrtItem* i : RecordingSurface::Texts(printer->Documents().back())) t << i->text;
    return t;
  }

  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

// ---------------------------------------------------------------- balances

class FrmVacacionesTest : public VacacionesRepTest {
 protected:
  void SetUp() override {
    VacacionesRepTest::SetUp();
    if (IsSkipped()) return;
    const long mar25 = DiaSerial(2025, 3, 1);
    const EmplVac empl[] = {
        // Plain: 1 March 2025 to 31 March 2026, both days served, is 13 months; 5 days taken in July.
        {61, "11111111", "ALBA", "ANA", mar25, 0, 0, "NULL", 0, 0, 15, 0, 1},
        {62, "12000000", "BRITO", "BETO", mar25, 0, 0, "0", 0, 0, 15, 0, 1},  // no salary row
        // Terminated before the year: not listed.
        {63, "13000000", "CANO", "CARLA", mar25, DiaSerial(2025, 12, 31), 0, "0", 0, 0, 15, 0, 0},
        // Terminated on 15 March: accrues 12 months and 15 days (15 x 12.5 / 12 = 15.63), the days
        // taken on the 20th still count.
        {64, "14000000", "DIAZ", "DORA", mar25, DiaSerial(2026, 3, 15), 0, "0", 0, 0, 0, 0, 0},
        // Accrues from FRecVacac; the days taken in February 2020 count from the hire.
        {65, "15000000", "ESPINA", "ELSA", DiaSerial(2020, 1, 1), 0, mar25, "0", 0, 0, 15, 0, 1},
        {66, "16000000", "FARIAS", "FEDE", mar25, 0, 0, "4", 0, 0, 20, 0, 1},  // base 20, 4 taken before
        {67, "17000000", "GODOY", "GINA", DiaSerial(2026, 3, 10), 0, 0, "0", 0, 0, 15, 0, 1},  // under a month
        // 5 years and 8 before: 13 years, 1 progressive day. 31 March 2021 to 30 March 2026 is five
        // years: 31 March is a day more, 15 x (60 + 1 / 30) / 12 = 75.04 (three years: 45.04).
        {68, "18000000", "HUERTA", "HUGO", DiaSerial(2021, 3, 31), 0, 0, "0", 8, 0, 15, 0, 1},
        // 3 years and 12 before, counted as 10: 13 years.
        {69, "19000000", "IBARRA", "IVAN", DiaSerial(2023, 3, 31), 0, 0, "0", 12, 0, 15, 0, 1},
        // An adjustment larger than the progressive days: 0.
        {70, "20000000", "JARA", "JUAN", DiaSerial(2021, 3, 31), 0, 0, "0", 8, 5, 15, 0, 1},
        {71, "21000000", "KAST", "KIKA", mar25, 0, 0, "20", 0, 0, 15, 0, 1},  // more taken than accrued
        {72, "22000000", "LARA", "LUIS", 0, 0, 0, "0", 0, 0, 15, 0, 1},      // no hire date
        {73, "23000000", "MENA", "MARA", mar25, 0, 0, "0", 0, 0, 15, 1, 1},  // private roll
    };
    for (const EmplVac& e : empl) {
      Inserta(e);
      if (e.id != 62) Sueldo(e.id, 202603, e.id == 73 ? 9 : 0);
    }
    DiaLibre(61, 202507, 7, 7, 5, 1, 2025);
    DiaLibre(64, 202603, 20, 2, 2, 1, 2025);
    DiaLibre(65, 202002, 3, 3, 3, 1, 2019);
    DiaLibre(65, 202604, 1, 1, 1, 1, 2025);  // after the month: not counted
  }
};

TEST_P(FrmVacacionesTest, BalancesFollowTheirRules) {
  if (IsSkipped()) return;
  FrmVacaciones f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Vacaciones - Comercial Sur Ltda");
  EXPECT_EQ(f.La_Vacac->text(), "Vacaciones hasta 31 de Marzo de 2026");
  const QStringList esperadas = {
      "Alba Soto, Ana|11.111.111-1||1 Mar 2025||16,25|0||5|11,25",
      "Diaz Soto, Dora|14.000.000-0||1 Mar 2025|15 Mar 2026|15,63|0|0|2|13,63",
      "Espina Soto, Elsa|15.000.000-9|1 Mar 2025|1 Ene 2020||16,25|0|0|3|13,25",
      "Farias Soto, Fede|16.000.000-7||1 Mar 2025||21,67|0|4|0|17,67",
      "Godoy Soto, Gina|17.000.000-5||10 Mar 2026||0,00|0|0|0|0,00",
      "Huerta Soto, Hugo|18.000.000-3||31 Mar 2021||75,04|1|0|0|76,04",
      "Ibarra Soto, Ivan|19.000.000-1||31 Mar 2023||45,04|1|0|0|46,04",
      "Jara Soto, Juan|20.000.000-5||31 Mar 2021||75,04|0|0|0|75,04",
      "Kast Soto, Kika|21.000.000-3||1 Mar 2025||16,25|0|20|0|-3,75",
      "Mena Soto, Mara|23.000.000-K||1 Mar 2025||16,25|0|0|0|16,25",
  };
  EXPECT_EQ(FilasVac(G(&f)), esperadas);

  // "Vigentes", the private roll and the cost centres narrow the list.
  f.ck_Vig->click();
  EXPECT_TRUE(f.Pendiente());
  EXPECT_TRUE(f.La_Vacac->text().isEmpty());
  Click(&f, "bt_Buscar");
  EXPECT_EQ(FilasVac(G(&f)).size(), esperadas.size() - 1);  // Diaz is no longer active
  gVerRolPrivado = false;
  gFiltroCCostoUsr = QStringLiteral("0");
  f.ck_Vig->click();
  Click(&f, "bt_Buscar");
  EXPECT_FALSE(FilasVac(G(&f)).join('\n').contains("Mena"));
  gVerRolPrivado = true;
  gFiltroCCostoUsr = QStringLiteral("9");
  f.ck_Vig->click();
  f.ck_Vig->click();
  Click(&f, "bt_Buscar");
  ASSERT_EQ(FilasVac(G(&f)).size(), 1);
  EXPECT_TRUE(FilasVac(G(&f))[0].startsWith("Mena"));
}

// Month-end balances of starts on the 28th to the 31st: a month that lacks
// the start's day ends its month of service on its last day. Years, months
// and days to the month's last day; accrued = 1,25 x (12 years + months +
// days / 30).
TEST_P(FrmVacacionesTest, MonthEndsOfLateStarts) {
  if (IsSkipped()) return;
  struct Caso {
    int anoMes;
    long ingreso;
    int anos, meses, dias;
    const char* dev;
  } casos[] = {
      {202402, DiaSerial(2024, 1, 30), 0, 1, 0, "1,25"},   {202402, DiaSerial(2024, 1, 31), 0, 1, 0, "1,25"},
      {202402, DiaSerial(2023, 12, 31), 0, 2, 0, "2,50"},  {202502, DiaSerial(2024, 2, 29), 1, 0, 0, "15,00"},
      {202604, DiaSerial(2026, 1, 31), 0, 3, 0, "3,75"},   {202606, DiaSerial(2026, 3, 31), 0, 3, 0, "3,75"},
      {202611, DiaSerial(2026, 5, 31), 0, 6, 0, "7,50"},   {202611, DiaSerial(2025, 6, 1), 1, 6, 0, "22,50"},
      {202802, DiaSerial(2027, 11, 30), 0, 3, 0, "3,75"},  {202802, DiaSerial(2028, 1, 31), 0, 1, 0, "1,25"},
  };
  int id = 80;
  for (const Caso& c : casos) {
    const std::string rut = std::to_string(30000000 + id);
    Inserta({++id, rut.c_str(), "ALBA", "ANA", c.ingreso, 0, 0, "0", 0, 0, 15, 0, 1});
    Sueldo(id, c.anoMes);
  }
  for (const Caso& c : casos) {
    const QString que = QString::number(c.anoMes) + QStringLiteral(" ") + FmtFechaLarga(c.ingreso, 0);
    const double porMano = RedondeaDec(1.25 * (12 * c.anos + c.meses + c.dias / 30.0), 2);
    EXPECT_EQ(QString::number(porMano, 'f', 2).replace('.', ','), QLatin1String(c.dev)) << que.toStdString();
    gAnoMesActual = c.anoMes;
    FrmVacaciones f;
    f.FormLoad();
    QString dev = QStringLiteral("<sin fila>");
    for (int r = G(&f)->FixedRows(); r < G(&f)->Rows(); ++r)
      if (G(&f)->TextMatrix(r, 3) == FmtFechaLarga(c.ingreso, 0)) dev = G(&f)->TextMatrix(r, 5);
    EXPECT_EQ(dev, QLatin1String(c.dev)) << que.toStdString();
  }
}

TEST_P(FrmVacacionesTest, CopyAndPrint) {
  if (IsSkipped()) return;
  FrmVacaciones f;
  f.FormLoad();
  Click(&f, "Bt_CopyExcel");
  const QString copia = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copia.startsWith("Vacaciones\r\nCOMERCIAL SUR LTDA\r\nVacaciones hasta 31 de Marzo de 2026\r\n"
                               "Nombre\tRUT\tF. Rec. Vac.\tF. Ingreso\tF. Termino\t+ Deveng.\t+ Progresiv.\t"
                               "- Usa. Prev.\t- Usados\t= Saldo\t\r\n"
                               "Alba Soto, Ana\t11.111.111-1\t\t1 Mar 2025\t\t16,25\t0\t\t5\t11,25\t\r\n"))
      << copia.toStdString();
  // A stale report copies nothing with Ctrl+C.
  QGuiApplication::clipboard()->clear();
  f.ck_Vig->click();
  int key = 67;
  G(&f)->keys.onKeyDown(key, 2);
  QApplication::processEvents();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  Click(&f, "bt_Buscar");

  // Portrait below 12000 twips, landscape from 12000, the legal-size question from 15000.
  struct Caso {
    int anchoNombre;
    bool pregunta, apaisado, masAncho;  // masAncho: wider than the letter page in that orientation
  } casos[] = {{2800, false, false, true}, {4000, false, true, false}, {7100, true, true, true}};
  // The widths count with a RUT column of 1050 twips; its width follows the grid's font.
  const int masRut = G(&f)->ColWidth(1) - 1050;
  for (const Caso& c : casos) {
    G(&f)->SetColWidth(0, c.anchoNombre - masRut);
    Printer().SetOrientation(1);
    if (c.pregunta) TestDialogs().answer(MsgResult::Yes);
    TestDialogs().answer(MsgResult::Ok);  // printer dialog
    if (c.masAncho) {  // the grid printer's own two questions
      TestDialogs().answer(MsgResult::Yes);
      TestDialogs().answer(MsgResult::Yes);
    }
    const size_t antes = printer->Documents().size();
    Click(&f, "bt_Prt");
    ASSERT_EQ(printer->Documents().size(), antes + 1) << c.anchoNombre;
    const QStringList t = Impreso();
    EXPECT_TRUE(t.contains("Vacaciones - Comercial Sur Ltda")) << c.anchoNombre;
    EXPECT_TRUE(t.contains("Marzo 2026")) << c.anchoNombre;
    EXPECT_EQ(printer->Documents().back().width > printer->Documents().back().height, c.apaisado) << c.anchoNombre;
    EXPECT_EQ(Printer().Orientation(), 1) << "put back";
  }
  // No to the legal-size question prints nothing.
  TestDialogs().answer(MsgResult::No);
  const size_t antes = printer->Documents().size();
  Click(&f, "bt_Prt");
  EXPECT_EQ(printer->Documents().size(), antes);
}

// When ZDR_SCREENSHOT_DIR names a folder: the window as a PNG file to look at.
TEST_P(FrmVacacionesTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmVacaciones f;
  f.FormLoad();
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-vacaciones.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmVacacionesTest);

// ---------------------------------------------------------------- days not worked

class FrmRepNoTrabTest : public VacacionesRepTest {
 protected:
  void SetUp() override {
    VacacionesRepTest::SetUp();
    if (IsSkipped()) return;
    // Base 20, 5 days taken before the records, 12 years before (counted as
    // 10): 3 years give 60 days and 1 progressive day; to 31 March 2026, a
    // day past the three years, 20 x (36 + 1 / 30) / 12 = 60.06.
    Inserta({81, "11111111", "ALBA", "ANA", DiaSerial(2023, 3, 31), 0, 0, "5", 12, 0, 20, 0, 1});
    // Plain, terminated on 15 February 2026: 12 months and 15 days, both
    // ends served: 15 x 12.5 / 12 = 15.63.
    Inserta({82, "12000000", "BRITO", "BETO", DiaSerial(2025, 2, 1), DiaSerial(2026, 2, 15), 0, "0", 0, 0, 15, 0, 1});
    Inserta({83, "13000000", "CANO", "CARLA", DiaSerial(2025, 2, 1), 0, 0, "0", 0, 0, 15, 1, 1});  // private roll
    for (int id : {81, 82, 83}) Sueldo(id, 202602);
    DiaLibre(81, 202601, 31, 1, 1, 1, 2025);  // one day on 31 January
    DiaLibre(81, 202501, 30, 3, 2, 1, 2024);  // three days from 30 January
    DiaLibre(81, 202602, 10, 2, 2, 4, 2025);  // unpaid leave charged to 2025
    DiaLibre(81, 202602, 20, 1, 1, 6, 0);
    DiaLibre(81, 202605, 4, 1, 1, 9, 0);  // a kind without a name
    ExecOk("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias) VALUES (3, 202602, 81, 3, 5), "
           "(3, 202503, 81, 1, 2)");
  }
  static void Elige(ComboBox* cb, long v) {
    LstSelItemData(cb, v);
    emit cb->Click();
  }
};

TEST_P(FrmRepNoTrabTest, TheVacationAccountIsExplained) {
  if (IsSkipped()) return;
  FrmRepNoTrab f;
  f.FormLoad();
  EXPECT_EQ(LstCurItemData(f.Cb_Empleados), 81);
  EXPECT_EQ(f.Tx_Info->Text().replace("\r\n", "\n"),
            "Base de 20 días de vacaciones anuales.\n"
            "5 días usados antes de 31 Mar 2023\n"
            "3 días usados después de 31 Mar 2023\n"
            "60,06 días de vacaciones devengados.\n"
            "12 años cotizando antes de ingresar a la empresa. Sólo se consideran 10 años.\n"
            "1 días progresivos acumulados desde el año 13 en la empresa.\n"
            "El último año acumuló 1 días progresivos.");
  EXPECT_EQ(f.Tx_UsadoDev->Text(), "8/ (60,06+1)");
  EXPECT_EQ(f.Tx_Saldo->Text(), "53,06");
  EXPECT_EQ(f.La_Hasta->text(), "total hasta 31 Mar 2026.");
  // Without progressive days nor days taken before: one line, no parenthesis;
  // the account ends on the termination date.
  Elige(f.Cb_Empleados, 82);
  Click(&f, "bt_Buscar");
  EXPECT_EQ(f.Tx_Info->Text(), "15,63 días de vacaciones devengados.");
  EXPECT_EQ(f.Tx_UsadoDev->Text(), "0/ 15,63");
  EXPECT_EQ(f.La_Hasta->text(), "total hasta 15 Feb 2026.");
  EXPECT_EQ(f.Tx_Vac->Text(), "0,00");
}

TEST_P(FrmRepNoTrabTest, TheListFollowsItsFilters) {
  if (IsSkipped()) return;
  FrmRepNoTrab f;
  f.FormLoad();
  ComboBox* cbAno = f.findChild<ComboBox*>("cb_Ano");
  EXPECT_EQ(cbAno->Text(), "2026");
  struct Caso {
    const char* que;
    long ano, anoVac, tipo;
    QStringList filas;
    const char* vac;
  } casos[] = {
      {"calendar 2026, all kinds", 2026, -1, -1,
       {"31 Ene 2026|31 Ene 2026|1|1|Vacaciones|2025", "3 Feb 2026|7 Feb 2026|5|0|Licencia médica|",
        "10 Feb 2026|11 Feb 2026|2|2|Permiso sin sueldo|", "20 Feb 2026|20 Feb 2026|1|1|Ausencia sin permiso|",
        "4 May 2026|4 May 2026|1|1|9|"},
       "6,00"},
      {"medical leaves", 2026, -1, 0, {"3 Feb 2026|7 Feb 2026|5|0|Licencia médica|"}, "5,00"},
      {"all kinds charged to 2025", 2026, 2025, -1,
       {"31 Ene 2026|31 Ene 2026|1|1|Vacaciones|2025", "3 Feb 2026|7 Feb 2026|5|0|Licencia médica|",
        "10 Feb 2026|11 Feb 2026|2|2|Permiso sin sueldo|"},
       "6,00"},
      {"every year, vacations", -1, -1, 1,
       {"30 Ene 2025|1 Feb 2025|3|2|Vacaciones|2024", "31 Ene 2026|31 Ene 2026|1|1|Vacaciones|2025"}, "8,00"},
  };
  for (const Caso& c : casos) {
    Elige(cbAno, c.ano);
    Elige(f.Cb_Tipo, c.tipo);
    Elige(f.Cb_AnoVac, c.anoVac);
    EXPECT_TRUE(f.Pendiente()) << c.que;
    Click(&f, "bt_Buscar");
    EXPECT_EQ(FilasVac(G(&f)), c.filas) << c.que;
    EXPECT_EQ(f.Tx_Vac->Text(), c.vac) << c.que;
  }
  // The vacation year applies only to all kinds and vacations.
  Elige(f.Cb_Tipo, 0);
  EXPECT_FALSE(f.Cb_AnoVac->isEnabled());
  Elige(f.Cb_Tipo, 1);
  EXPECT_TRUE(f.Cb_AnoVac->isEnabled());
}

TEST_P(FrmRepNoTrabTest, PrivateRollCopyAndPrint) {
  if (IsSkipped()) return;
  {
    gVerRolPrivado = false;
    FrmRepNoTrab f;
    f.FormLoad();
    for (int i = 0; i < f.Cb_Empleados->ListCount(); ++i) EXPECT_NE(f.Cb_Empleados->ItemData(i), 83);
    gVerRolPrivado = true;
  }
  FrmRepNoTrab f;
  f.FormLoad();
  Elige(f.Cb_AnoVac, 2025);
  Click(&f, "bt_Buscar");
  Click(&f, "Bt_CopyExcel");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "Reporte de Días No Trabajados\r\nCOMERCIAL SUR LTDA\r\n" + f.Cb_Empleados->Text() +
      "\r\nAño\t2026\r\nDesde\tHasta\tDías\tHábiles\tTipo\tAño\t\r\n31 Ene 2026\t31 Ene 2026\t1\t1\tVacaciones\t2025\t\r\n"))
      << QGuiApplication::clipboard()->text().toStdString();
  TestDialogs().answer(MsgResult::Ok);
  Click(&f, "bt_Prt");
  ASSERT_EQ(printer->Documents().size(), 1u);
  const QStringList t = Impreso();
  EXPECT_TRUE(t.contains("Reporte de Días No Trabajados"));
  EXPECT_TRUE(t.contains(f.Cb_Empleados->Text()));
  EXPECT_TRUE(t.contains("Año calendario: 2026 - Año vacaciones: 2025"));
}

TEST_P(FrmRepNoTrabTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmRepNoTrab f;
  f.FormLoad();
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-rep-no-trab.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmRepNoTrabTest);

// ---------------------------------------------------------------- gratifications

// 2025: UTM 60,000 from January to June and 70,000 after; minimum income
// 500,000, 500,006 in July, 529,006 from August.
//   91 BRAVO: 100,000 a month all year: 10 + 8.571428 UTM at December's 70,000
//      = 1,300,000; cap 4.75 x 529,006 = 2,512,778.5, to even 2,512,778.
//   92 ARAYA: 80,000 from March to July (a sixth month with base 0 is left
//      out): 5.333333 + 1.142857 UTM at 70,000 = 453,333; cap 4.75 x 500,006
//      = 2,375,028.5, to even 2,375,028; 5/12 of it = 989,595.
//   93 private roll, 94 no gratification, 95 in cost centre 7.
class FrmDiferGratifTest : public VacacionesRepTest {
 protected:
  void SetUp() override {
    VacacionesRepTest::SetUp();
    if (IsSkipped()) return;
    gEmprRangoAnoMes = {202401, 202603};
    for (int m = 1; m <= 12; ++m)
      ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (%1, 39000, %2, %3)")
                 .arg(202500 + m)
                 .arg(m <= 6 ? 60000 : 70000)
                 .arg(m < 7 ? 500000 : (m == 7 ? 500006 : 529006)));
    const char* const nombres[] = {"BRAVO", "ARAYA", "CANO", "DIAZ", "ESPINA"};
    for (int i = 0; i < 5; ++i)
      Inserta({91 + i, i == 0 ? "11111111" : "12000000", nombres[i], "ANA", DiaSerial(2020, 1, 1), 0, 0, "0", 0, 0, 15,
               i == 2 ? 1 : 0, 1});
    for (int m = 1; m <= 12; ++m) Liq(91, 202500 + m, 100000);
    for (int m = 3; m <= 7; ++m) Liq(92, 202500 + m, 80000);
    Liq(92, 202509, 50000, 0);
    Liq(93, 202505, 80000);
    Liq(94, 202505, 0);
    Liq(95, 202505, 80000, 400000, 7);
  }
  static void Liq(int id, int anoMes, double gratif, double base = 400000, int cc = 0) {
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Regimen, Gratif, SueldoBase, idCCosto) "
                          "VALUES (3, %1, %2, 0, %3, %4, %5)")
               .arg(id)
               .arg(anoMes)
               .arg(gratif)
               .arg(base)
               .arg(cc));
  }
};

TEST_P(FrmDiferGratifTest, TheYearProposedAndRefused) {
  if (IsSkipped()) return;
  EXPECT_EQ(FrmDiferGratif(nullptr, QDate(2024, 3, 31)).tx_Ano->Text(), "2023");
  EXPECT_EQ(FrmDiferGratif(nullptr, QDate(2024, 4, 1)).tx_Ano->Text(), "2024");
  FrmDiferGratif f(nullptr, QDate(2026, 1, 5));
  f.FormLoad();
  EXPECT_TRUE(FilasVac(G(&f)).isEmpty()) << "no search when the window opens";
  f.tx_Ano->SetText("2023");
  TestDialogs().setAutoOk(true);
  f.bt_Calc->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Año inválido."});
  // A later year is accepted whatever the company's last month.
  TestDialogs().clearShown();
  f.tx_Ano->SetText("2030");
  f.bt_Calc->click();
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(FrmDiferGratifTest, PaidAgainstTheProratedCap) {
  if (IsSkipped()) return;
  FrmDiferGratif f(nullptr, QDate(2026, 1, 5));
  f.FormLoad();
  EXPECT_EQ(f.tx_Ano->Text(), "2025");
  f.bt_Calc->click();
  const QStringList todas = {
      "Araya Soto, Ana|12.000.000-4|400.000|453.333|989.595|536.262|5|Jul 2025",
      "Bravo Soto, Ana|11.111.111-1|1.200.000|1.300.000|2.512.778|1.212.778|12|Dic 2025",
      "Cano Soto, Ana|12.000.000-4|80.000|80.000|197.917|117.917|1|May 2025",
      "Espina Soto, Ana|12.000.000-4|80.000|80.000|197.917|117.917|1|May 2025",
  };
  EXPECT_EQ(FilasVac(G(&f)), todas);
  // The private roll and the cost centres the user may see.
  gVerRolPrivado = false;
  gFiltroCCostoUsr = QStringLiteral("0");
  f.bt_Calc->click();
  EXPECT_EQ(FilasVac(G(&f)), (QStringList{todas[0], todas[1]}));
  Click(&f, "Bt_CopyExcel");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "Diferencias de Gratificaciones\r\nCOMERCIAL SUR LTDA\r\nAño\t2025\r\nEmpleado\tRUT\tPagado\t"))
      << QGuiApplication::clipboard()->text().toStdString();
}

TEST_P(FrmDiferGratifTest, AMissingMonthValueStopsTheSearch) {
  if (IsSkipped()) return;
  FrmDiferGratif f(nullptr, QDate(2026, 1, 5));
  f.FormLoad();
  TestDialogs().setAutoOk(true);
  // December without its minimum income: Araya's row stays, Bravo's stops it.
  ExecOk("UPDATE UF SET IMM=NULL WHERE AnoMes=202512");
  f.bt_Calc->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Falta el IMM de Dic 2025"});
  ASSERT_EQ(FilasVac(G(&f)).size(), 1);
  EXPECT_TRUE(FilasVac(G(&f))[0].startsWith("Araya"));
  // A counted month whose UTM is 0 cannot be divided by.
  TestDialogs().clearShown();
  ExecOk("UPDATE UF SET IMM=529006 WHERE AnoMes=202512");
  ExecOk("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202503");
  f.bt_Calc->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Falta la UTM de Mar 2025"});
  EXPECT_TRUE(FilasVac(G(&f)).isEmpty());
}

TEST_P(FrmDiferGratifTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmDiferGratif f(nullptr, QDate(2026, 1, 5));
  f.FormLoad();
  f.bt_Calc->click();
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-difer-gratif.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmDiferGratifTest);

}  // namespace
