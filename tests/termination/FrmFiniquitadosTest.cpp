// "Finiquitados o Contratados..." offscreen on both engines, March 2026 of
// company 3 (employees written here; the fixture's own have no hire or
// termination in the month and no payslip):
//   51 ALBA: terminated 15 Mar, payslip 500,000, cause 18 with a settlement of 1,234,567.
//   52 BRITO: hired 2 Mar and terminated 20 Mar, cause 18 never computed.
//   53 CANO: terminated 10 Mar without a payslip of the month.
//   54 DIAZ: hired 5 Mar, to end on 30 Jun.
//   55 ESPINA: terminated 31 Mar; the movement ends on 30 Mar.
//   56 FARIAS: terminated 12 Mar, private roll, payslip in cost centre 7.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <QClipboard>
#include <QGuiApplication>

#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FiniqTestSupport.h"
#include "FlexGrid.h"
#include "FrmFiniquitados.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "OpcionesVer.h"
#include "PrintSurface.h"
#include "PrtObjects.h"

namespace {

// Fixture with six employees of company 3 written for March 2026, as listed above. A recording
// print surface stands in for the printer during each test.
class FrmFiniquitadosTest : public FiniqDbTest {
 protected:
  void SetUp() override {
    FiniqDbTest::SetUp();
    if (IsSkipped()) return;
    // The company name appears in the copied and printed titles.
    gEmprRazonSoc = QStringLiteral("COMERCIAL SUR LTDA");
    // These globals are shared by all tests: a full view (private roll, no cost-centre filter) and
    // default book options. TearDown resets them the same way, so one test's restriction does not
    // carry into the next.
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gOptLibroRem = OptLibroRem();
    struct {
      int id;
      const char *rut, *nombre;
      long ingreso, termino;
      int rolPriv, cc;
      // liq says whether the employee gets a Resumen row (a payslip) for 202603.
      bool liq;
    } empl[] = {
        {51, "11111111", "ALBA SOTO, ANA", DiaSerial(2020, 1, 6), DiaSerial(2026, 3, 15), 0, 0, true},
        {52, "12000000", "BRITO SOTO, BETO", DiaSerial(2026, 3, 2), DiaSerial(2026, 3, 20), 0, 0, true},
        {53, "13000000", "CANO SOTO, CARLA", DiaSerial(2020, 1, 6), DiaSerial(2026, 3, 10), 0, 0, false},
        {54, "14000000", "DIAZ SOTO, DORA", DiaSerial(2026, 3, 5), DiaSerial(2026, 6, 30), 0, 0, true},
        {55, "15000000", "ESPINA SOTO, ELSA", DiaSerial(2020, 1, 6), DiaSerial(2026, 3, 31), 0, 0, true},
        {56, "16000000", "FARIAS SOTO, FEDE", DiaSerial(2020, 1, 6), DiaSerial(2026, 3, 12), 1, 7, true},
    };
    for (const auto& e : empl) {
      ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombre, NoLibroRemu, RolPrivado, "
                            "Activo, FIngreso, FTermino) VALUES (3, %1, '%2', ' ', '%3', 0, %4, 1, %5, %6)")
                 .arg(e.id)
                 .arg(QLatin1String(e.rut), QLatin1String(e.nombre))
                 .arg(e.rolPriv)
                 .arg(e.ingreso)
                 .arg(e.termino));
      // Líquido is 500,000 for 51 and 400,000 plus the id for the others (400,052 for 52), so each
      // row's amount names its employee.
      if (e.liq)
        ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Regimen, Liquido, idCCosto) VALUES "
                              "(3, %1, 202603, 0, %2, %3)")
                   .arg(e.id)
                   .arg(e.id == 51 ? 500000 : 400000 + e.id)
                   .arg(e.cc));
    }
    // Only 51's cause has a settlement amount. 55's movement ends on 30 Mar while its record ends
    // on 31 Mar, and the expected rows show no cause for 55.
    const long c51 = Causa(51, Mov(51, DiaSerial(2026, 3, 15)), 18, 0, 202603);
    ExecOk(QStringLiteral("UPDATE CausaFiniq SET Finiquito=1234567 WHERE idCausa=%1").arg(c51));
    Causa(52, Mov(52, DiaSerial(2026, 3, 20)), 18, 0, 202603);
    Causa(55, Mov(55, DiaSerial(2026, 3, 30)), 18, 0, 202603);
    // The expected cause text "Causa: Descrip" is read from the catalogue instead of being written
    // out here.
    causa18 = Txt("SELECT Causa FROM CausalesFin WHERE CodCausal=18") + ": " +
              Txt("SELECT Descrip FROM CausalesFin WHERE CodCausal=18");
    // SetPrinter takes ownership of the surface. printer keeps a plain pointer to read documents
    // back, and oldPrinter holds the previous surface for TearDown.
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
    InitPrtObjects();
    SetPrtEmprNames();
  }
  void TearDown() override {
    // gPrtDlg points at this fixture's dlg, so it is cleared before that member is destroyed.
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gOptLibroRem = OptLibroRem();
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    FiniqDbTest::TearDown();
  }
  static FlexGrid* G(QWidget* f) { return f->findChild<FlexGrid*>("Grid"); }
  // Each row becomes "col|col|…" starting at row 1, skipping rows whose first cell is empty.
  static QStringList Filas(QWidget* f) {
    FlexGrid* g = G(f);
    QStringList l;
    for (int r = 1; r < g->Rows(); ++r) {
      if (g->TextMatrix(r, 0).isEmpty()) continue;
      QStringList c;
      for (int k = 0; k < g->Cols(); ++k) c << g->TextMatrix(r, k);
      l << c.join('|');
    }
    return l;
  }
  // The boxes are set by clicking, as a user would. The search runs only while the window reports
  // its list as stale, so boxes already set do not search again.
  static void Busca(FrmFiniquitados& f, int finiq, int contrat) {
    if (f.Ck_Finiq->Value() != finiq) f.Ck_Finiq->click();
    if (f.Ck_Contrat->Value() != contrat) f.Ck_Contrat->click();
    if (f.Pendiente()) f.findChild<CommandButton*>("bt_Buscar")->click();
  }

  QString causa18;
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

TEST_P(FrmFiniquitadosTest, TheChoicesListTheirEmployees) {
  if (IsSkipped()) return;
  FrmFiniquitados f;
  f.FormLoad();
  // It opens on the working month, nothing searched yet.
  EXPECT_EQ(f.findChild<ComboBox*>("cb_Mes")->Text(), "Marzo");
  // Pendiente means the list does not match the boxes yet, and Finiquito stays disabled until a
  // search.
  EXPECT_TRUE(f.Pendiente());
  EXPECT_FALSE(f.bt_Finiquito->isEnabled());
  // Expected row fields: formatted RUT, name in title case, hire, termination, Líquido, cause,
  // settlement, idEmpl. Brito's settlement is empty because it was never computed, and 53, who has
  // no payslip, is never listed.
  const QString alba = "11.111.111-1|Alba Soto, Ana|06 ene 2020|15 mar 2026|500.000|" + causa18 + "|1.234.567|51";
  const QString brito = "12.000.000-4|Brito Soto, Beto|02 mar 2026|20 mar 2026|400.052|" + causa18 + "||52";
  const QString espina = "15.000.000-9|Espina Soto, Elsa|06 ene 2020|31 mar 2026|400.055|||55";
  const QString farias = "16.000.000-7|Farias Soto, Fede|06 ene 2020|12 mar 2026|400.056|||56";
  const QString diaz = "14.000.000-0|Diaz Soto, Dora|05 mar 2026|30 jun 2026|400.054|||54";
  const QString britoSinCausa = "12.000.000-4|Brito Soto, Beto|02 mar 2026|20 mar 2026|400.052|||52";
  struct Caso {
    const char* que;
    int finiq, contrat;
    QStringList filas;
  } casos[] = {
      {"terminated", 1, 0, {alba, brito, espina, farias}},
      {"hired, no cause shown", 0, 1, {britoSinCausa, diaz}},
      {"either, each once", 1, 1, {alba, brito, diaz, espina, farias}},
  };
  for (const Caso& c : casos) {
    Busca(f, c.finiq, c.contrat);
    EXPECT_EQ(Filas(&f), c.filas) << c.que;
    EXPECT_EQ(f.tx_N->Text(), QString::number(c.filas.size())) << c.que;
    EXPECT_TRUE(f.bt_Finiquito->isEnabled()) << c.que;
  }
  // A user without the private roll and restricted to cost centre 0.
  gVerRolPrivado = false;
  gFiltroCCostoUsr = QStringLiteral("0");
  // Unchecking Contratados makes the list stale, so Finiquito and printing are disabled until the
  // next search.
  f.Ck_Contrat->click();
  EXPECT_FALSE(f.bt_Finiquito->isEnabled());
  EXPECT_FALSE(f.findChild<CommandButton*>("bt_Prt")->isEnabled());
  Busca(f, 1, 0);
  // Farias (private roll, cost centre 7) is filtered out.
  EXPECT_EQ(Filas(&f), (QStringList{alba, brito, espina}));
  // Neither box: a warning, nothing searched.
  f.Ck_Finiq->click();
  // setAutoOk answers the warning, and messages() shows that nothing else was raised.
  TestDialogs().setAutoOk(true);
  f.findChild<CommandButton*>("bt_Buscar")->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe seleccionar Contratados o Finiquitados."});
  EXPECT_TRUE(f.Pendiente());
}

TEST_P(FrmFiniquitadosTest, SettlementCopyAndPrint) {
  if (IsSkipped()) return;
  FrmFiniquitados f;
  QStringList abiertas;
  // AbreFiniquito is replaced so that the test records the id passed instead of opening the
  // settlement window.
  f.AbreFiniquito = [&abiertas](const QString& id) { abiertas << id; };
  f.FormLoad();
  Busca(f, 1, 0);
  // "Finiquito" asks first; No opens nothing, Yes opens the row's settlement.
  G(&f)->SetRow(1);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);
  f.bt_Finiquito->click();
  EXPECT_TRUE(abiertas.isEmpty());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains("de acuerdo al Art. 9 del Código del Trabajo.\r\n¿Desea continuar?"));
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Finiquito->click();
  EXPECT_EQ(abiertas, QStringList{"51"});
  // A filler row only beeps.
  TestDialogs().clearShown();
  // The grid's last row is a filler row with an empty first cell.
  G(&f)->SetRow(G(&f)->Rows() - 1);
  f.bt_Finiquito->click();
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);

  // The copy holds the title, company, month, a header ending in a tab, then tab-separated rows,
  // each line ended by CRLF.
  f.findChild<CommandButton*>("Bt_CopyExcel")->click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "Lista de Empleados Finiquitados o Contratados del mes\r\nCOMERCIAL SUR LTDA\r\nMes: Marzo 2026\r\n"
      "RUT\tNombre\tIngreso\tTérmino\tLíquido\tCausal Finiquito\tFiniquito\t\r\n"
      "11.111.111-1\tAlba Soto, Ana\t06 ene 2020\t15 mar 2026\t500.000\t"))
      << QGuiApplication::clipboard()->text().toStdString();

  // Printed: four title lines, no date; the letterhead follows the option.
  for (int membrete : {1, 0}) {
    gOptLibroRem.PrtMembrete = static_cast<int16_t>(membrete);
    TestDialogs().answer(MsgResult::Ok);   // printer dialog
    TestDialogs().answer(MsgResult::Yes);  // wider than a letter page
    const size_t antes = printer->Documents().size();
    f.findChild<CommandButton*>("bt_Prt")->click();
    ASSERT_EQ(printer->Documents().size(), antes + 1) << membrete;
    QStringList t;
    for (const PrtItem* i : RecordingSurface::Texts(printer->Documents().back())) t << i->text;
    EXPECT_TRUE(t.contains("Lista de Empleados Finiquitados o Contratados del mes")) << membrete;
    EXPECT_TRUE(t.contains("Finiquitados - Mes: Marzo 2026")) << membrete;
    // With the letterhead, the company name or a "RUT:" line appears; without it, neither does.
    EXPECT_EQ(t.contains("COMERCIAL SUR LTDA") || t.join('\n').contains("RUT:"), membrete == 1) << t.join('\n').toStdString();
    EXPECT_FALSE(t.join('\n').contains("Fecha")) << membrete;
  }

  // Stale: print is disabled and Ctrl+C only beeps; an empty month prints nothing either.
  f.Ck_Contrat->click();
  EXPECT_FALSE(f.findChild<CommandButton*>("bt_Prt")->isEnabled());
  TestDialogs().clearShown();
  QGuiApplication::clipboard()->clear();
  // 67 is the character code of C.
  int key = 67;
  G(&f)->keys.onKeyDown(key, 2);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
  // The month is chosen by item data and Click is emitted as the user's choice would. That month
  // has no hires or terminations, so the search returns nothing.
  LstSelItemData(f.findChild<ComboBox*>("cb_Mes"), 2);
  emit f.findChild<ComboBox*>("cb_Mes")->Click();
  f.findChild<CommandButton*>("bt_Buscar")->click();
  EXPECT_TRUE(Filas(&f).isEmpty());
  EXPECT_EQ(f.tx_N->Text(), "0");
  TestDialogs().clearShown();
  const size_t antes = printer->Documents().size();
  // Printing an empty list adds no document and only beeps.
  f.findChild<CommandButton*>("bt_Prt")->click();
  EXPECT_EQ(printer->Documents().size(), antes);
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
}

// When ZDR_SCREENSHOT_DIR names a folder: the window as a PNG file to look at.
TEST_P(FrmFiniquitadosTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmFiniquitados f;
  f.FormLoad();
  Busca(f, 1, 1);
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-finiquitados.png"));
  // The printed list, one pixel per 10 twips.
  gOptLibroRem.PrtMembrete = 0;
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Yes);
  f.findChild<CommandButton*>("bt_Prt")->click();
  ASSERT_FALSE(printer->Documents().empty());
  const PrtDoc& d = printer->Documents().back();
  // The document is measured in twips, so the image is a tenth of its size and the painter is
  // scaled by 0.1 to match.
  QImage img(int(d.width / 10), int(d.height / 10), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter pt(&img);
  pt.scale(0.1, 0.1);
  // Only page 1 is drawn.
  PaintPrtPage(pt, d, 1);
  pt.end();
  EXPECT_TRUE(img.save(dir + "/frm-finiquitados-papel.png"));
}

// Runs each TEST_P once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmFiniquitadosTest);

}  // namespace
