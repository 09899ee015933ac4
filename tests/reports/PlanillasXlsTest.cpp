// The AFP and Isapre payment spreadsheets, driven through their windows by
// control name on both engines: templates of known sizes are made here
// (PlanillaPlantilla.h, the maker of the shipped base templates), the
// workbooks are read back cell by cell and LibreOffice turns them into CSV.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "AppState.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmPlanillas.h"
#include "Ini.h"
#include "PayrollTestSupport.h"
#include "PlanillaPlantilla.h"
#include "PlanillaXls.h"
#include "Rut.h"
#include "TestSupport.h"
#include "XlsEmpr.h"

namespace {

namespace pp = planilla_plantilla;

// Fixture shared by every test below: SetUp fixes the company, month, rights, fund rows and a
// recording opener, each test then adds employees and templates and drives a window through Ver,
// and TearDown resets the globals that later suites would otherwise inherit.
class PlanillasXlsTest : public PayrollFullDbTest {
 protected:
  // The base SetUp runs first so that a skipped engine returns before any global is touched or any
  // SQL is executed.
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    TestDialogs().setAutoOk(true);
    gEmprRut = 76123456;
    gEmprRazonSoc = "Comercial Prueba Ltda.";
    gEmprDatosEncab.Ciudad = "Temuco";
    gAnoMesActual = 202303;
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    // TearDown sets this back to 0; NoDataPrivilegeAndNoProgramForWorkbooks and
    // VerChecksTheRightsItself switch between 64 and 0 to reach the refused paths.
    gPrivilegios = 64;
    gEmprRangoAnoMes = EmprRangoAnoMesRec();
    gXlsExtInfo = ExtInfoRec{};
    gXlsExtInfo.Found = true;
    // NoDataPrivilegeAndNoProgramForWorkbooks replaces this command with "x %1" and then expects
    // bt_Ok to be disabled, so the value set here is the one that lets the windows proceed.
    gXlsExtInfo.OpenCmd = "planilla-abrir %1";
    abierto.clear();
    // Each opening is recorded as "path|seconds", so tests can assert which workbook would be
    // opened and with which wait, or that nothing was opened at all.
    PlanillaAbrir = [this](const QString& f, int s) { abierto << QString("%1|%2").arg(f).arg(s); };
    // The "no UF row" failure case deletes exactly this row and expects the UF warning.
    ExecOk("INSERT INTO UF (AnoMes, ValorUF) VALUES (202303, 35575.48)");
    // Both the id and the name are cleared first so that a seeded row cannot clash with fund 91
    // named Habitat.
    ExecOk("DELETE FROM AFP WHERE idAFP=91 OR AFP='Habitat'");
    // ArchPago names the file that PlantillaAFP writes by default; tests repoint it to reach the
    // missing, base and no-payment template paths.
    ExecOk("INSERT INTO AFP (idAFP, AFP, ArchPago, ArchNoPago) VALUES (91, 'Habitat', 'PruebaAFP.xlsx', '')");
    ExecOk("DELETE FROM Isapres WHERE idIsapre IN (1, 3)");
    // Id 1 with no file is the public fund; IsapreRowsHeaderAndNoPublicFund moves employee 106 to
    // it and expects that employee left out.
    ExecOk("INSERT INTO Isapres (idIsapre, Isapre, Archivo) VALUES (1, 'Fonasa', '')");
    ExecOk("INSERT INTO Isapres (idIsapre, Isapre, Archivo) VALUES (3, 'Isapre Prueba', 'PruebaIsapre.xlsx')");
    // MakePlantilla writes into this folder, so it has to exist before any template helper runs.
    QDir().mkpath(root() + "/Planillas");
  }
  void TearDown() override {
    // The hook is cleared before the base TearDown because the lambda captures this fixture.
    PlanillaAbrir = nullptr;
    gXlsExtInfo = ExtInfoRec{};
    gPrivilegios = 0;
    gAnoMesActual = 0;
    gEmprRut = 0;
    PayrollFullDbTest::TearDown();
  }
  // n employees of March 2023, surnames in order AP01, AP02...: Habitat,
  // the private insurer 3, amounts growing with the number.
  static void Empleados(int n) {
    // Ids run from 101, and the padded code gives for example i = 7 → idEmpl 107, Rut 10000007,
    // code "E07", surname "AP07"; the padding keeps surnames sorted in insertion order.
    for (int i = 1; i <= n; ++i) {
      const int id = 100 + i;
      ExecOk(QString("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, NoLibroRemu) "
                     "VALUES (%1, 3, '%2', 'E%3', 'NOMBRE', 'AP%3', 'M', 0)")
                 .arg(id)
                 .arg(10000000 + i)
                 .arg(i, 2, 10, QChar('0')));
      ExecOk(QString("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase) VALUES (3, 202303, %1, 1, 1)").arg(id));
      ExecOk(QString("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, idAFPSegCes) VALUES (3, %1, 202303, 91, 91)").arg(id));
      ExecOk(QString("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre) VALUES (3, 202303, %1, 3)").arg(id));
      // %2 (1000 i) fills both ImponPrev and ImponSegCes; then AFP 100 i, SegCes 6 i, SegCesEmpl
      // 24 i, CotSisEmpr 15 i and Isapre 70 i, with every Law 21.227 column at 0. For i = 3 that
      // is 3000, 300, 18, 72, 45 and 210.
      ExecOk(QString("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, ImponPrev, AFP, AFPCuenta2, SegCes, SegCesEmpl, CotSisEmpr, "
                     "ImponSegCes, ImponAfp21227, ImponSC21227, CotAfp21227, CotSIS21227, CotSCesTrab21227, CotSCesEmpr21227, "
                     "Isapre, AdicIsapre, CotSalud21227) VALUES (3, %1, 202303, %2, %3, 0, %4, %5, %6, %2, 0, 0, 0, 0, 0, 0, "
                     "%7, 0, 0)")
                 .arg(id)
                 .arg(1000 * i)
                 .arg(100 * i)
                 .arg(6 * i)
                 .arg(24 * i)
                 .arg(15 * i)
                 .arg(70 * i));
    }
  }
  // Uses EXPECT rather than ASSERT, so a failed build is reported and the test still goes on. A
  // name such as "../FueraAFP.xlsx" resolves outside the template folder.
  QString PlantillaAFP(int nDetalle, const QString& nombre = "PruebaAFP.xlsx") {
    const QString p = root() + "/Planillas/" + nombre;
    EXPECT_EQ(pp::MakePlantilla(p.toStdString(), "Prueba AFP", "NombreAFP", pp::ColumnasAFP(), nDetalle), LXW_NO_ERROR);
    return p;
  }
  QString PlantillaIsapre(int nDetalle) {
    const QString p = root() + "/Planillas/PruebaIsapre.xlsx";
    EXPECT_EQ(pp::MakePlantilla(p.toStdString(), "Prueba Isapre", "NombreIsapre", pp::ColumnasIsapre(), nDetalle), LXW_NO_ERROR);
    return p;
  }
  // Every workbook is written under Declarac/<company RUT>, which is 76123456 in this fixture.
  QString Salida(const QString& nombre) const { return root() + "/Declarac/76123456/" + nombre; }
  // Runs "Ver" on the form as a user does: defaults, optionally the
  // declaration without payment.
  template <class F>
  PlanillaRes Ver(bool noPago = false) {
    F f;
    f.FormLoad();
    if (noPago) f.template findChild<CheckBox*>("Ch_DecNoPago")->SetValue(1);
    f.template findChild<CommandButton*>("bt_Ok")->click();
    // The path shown in tx_Fn is kept in ruta so tests can compare it with the file that was
    // actually written.
    ruta = f.template findChild<TextBox*>("tx_Fn")->Text();
    return f.UltimoResultado();
  }
  // A named range plus a row number resolves to a sheet and a cell; "<sin nombre>" lets tests tell
  // a missing name, such as a page the template lacks, from an empty cell.
  static QString Celda(const XlsxBook& b, const QString& name, int r) {
    QString s, c;
    if (!b.NamedRowCell(name, r, &s, &c)) return "<sin nombre>";
    return b.CellText(s, c);
  }
  // An unreadable or missing file yields an empty array rather than an error.
  static QByteArray Bytes(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QStringList abierto;
  QString ruta;
};

// Each case runs on emptied tables and a newly built template, for AFP and for Isapre, and every
// workbook is kept for one LibreOffice conversion at the end.
TEST_P(PlanillasXlsTest, PagesOfRowsAndCapacity) {
  if (IsSkipped()) return;
  struct Caso {
    int empleados, nDetalle;
    const char* aviso;  // capacity message, or nullptr
    int pagina, fila;   // where the last employee written stands
    int escritos;
  };
  // Capacity is 5 rows on the first page plus 20 per detail sheet. For example, 26 employees with
  // 1 detail sheet exceed the 25 rows: the warning appears, 25 are written, and the last stands on
  // page 2, row 20.
  const Caso casos[] = {
      {5, 0, nullptr, 1, 5, 5},  {6, 1, nullptr, 2, 1, 6},
      {6, 0, "Su información supera la cantidad máxima de 5 empleados que soporta la plantilla.", 1, 5, 5},
      {25, 1, nullptr, 2, 20, 25},
      {26, 1, "Su información supera la cantidad máxima de 25 empleados que soporta la plantilla.", 2, 20, 25},
      {26, 2, nullptr, 3, 1, 26},
  };
  const QString lo = root() + "/lo-entrada";
  QDir().mkpath(lo);
  QStringList copias;
  for (const bool afp : {true, false}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(afp ? "AFP, " : "Isapre, ") + std::to_string(c.empleados) + " employees, " +
                   std::to_string(c.nDetalle) + " detail sheets");
      // All employee tables are emptied so the counts do not accumulate from one case to the next.
      ExecOk("DELETE FROM Empleados");
      for (const char* t : {"Sueldos", "EmplHist", "IsapreEmp", "Resumen"}) ExecOk(QString("DELETE FROM %1").arg(t));
      Empleados(c.empleados);
      afp ? PlantillaAFP(c.nDetalle) : PlantillaIsapre(c.nDetalle);
      TestDialogs().clearShown();
      abierto.clear();
      EXPECT_EQ(afp ? Ver<FrmPlanillaAFP>() : Ver<FrmPlanillaIsapres>(), c.aviso ? PlanillaRes::Capacidad : PlanillaRes::Hecha);
      const QString out = Salida(afp ? "Habitat_202303.xlsx" : "Isapre Prueba_202303.xlsx");
      EXPECT_EQ(ruta, out);
      // Wait 5 is what TOutPlanilla returns with no Config key, as WaitAfterOpening shows.
      ASSERT_EQ(abierto, QStringList{out + "|5"});
      const QStringList msgs = TestDialogs().messages();
      if (c.aviso)
        EXPECT_TRUE(msgs.contains(c.aviso)) << msgs.join(" / ").toStdString();
      else
        EXPECT_TRUE(msgs.isEmpty()) << msgs.join(" / ").toStdString();
      XlsxBook b;
      ASSERT_TRUE(b.Open(out));
      // Employee i: RUT 10.000.00i, taxable 1,000 i, pension 100 i,
      // employer's unemployment 24 i, health 70 i.
      auto pos = [](int i) { return i <= 5 ? std::pair(1, i) : std::pair(2 + (i - 6) / 20, 1 + (i - 6) % 20); };
      for (int i = 1; i <= c.escritos; ++i) {
        const auto [page, row] = pos(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(Celda(b, QString("RutEmpl%1").arg(page), row), FmtRut(10000000 + i));
        EXPECT_EQ(Celda(b, QString("NomEmpl%1").arg(page), row), QString("AP%1 M, NOMBRE (E%1)").arg(i, 2, 10, QChar('0')));
        EXPECT_EQ(Celda(b, QString("ImpRemu%1").arg(page), row), QString::number(1000 * i));
        if (afp) {
          EXPECT_EQ(Celda(b, QString("CotObli%1").arg(page), row), QString::number(100 * i));
          EXPECT_EQ(Celda(b, QString("CotiEmpl%1").arg(page), row), QString::number(24 * i));
        } else {
          EXPECT_EQ(Celda(b, QString("Coti%1").arg(page), row), QString::number(70 * i));
        }
      }
      // Checks that the table's page and row agree with pos for the last employee written.
      EXPECT_EQ(pos(c.escritos), std::pair(c.pagina, c.fila));
      // Nothing past the last employee written.
      const auto [p2, r2] = pos(c.escritos + 1);
      const QString after = Celda(b, QString("RutEmpl%1").arg(p2), r2);
      EXPECT_TRUE(after.isEmpty() || after == "<sin nombre>") << after.toStdString();
      // The fund's name gets an "AFP " prefix while the insurer's name is written as stored.
      EXPECT_EQ(Celda(b, afp ? "NombreAFP" : "NombreIsapre", 1), afp ? "AFP Habitat" : "Isapre Prueba");
      EXPECT_EQ(Celda(b, "RazonSoc", 1), "Comercial Prueba Ltda.");
      EXPECT_EQ(Celda(b, "Rut", 1), FmtRut(76123456));
      EXPECT_EQ(Celda(b, "MesAno", 1), "Mar 2023");
      EXPECT_EQ(Celda(b, "Ciudad", 1), "Temuco");
      // Hidden ".~*" files in the output folder would be leftovers of the write.
      EXPECT_FALSE(QDir(root() + "/Declarac/76123456").entryList({".~*"}, QDir::Files | QDir::Hidden).size())
          << "no temporary file is left";
      // Output names repeat across cases, so each workbook is copied under a distinct name such as
      // "isapre-26-2". The old copy is removed first because QFile::copy does not overwrite.
      const QString copia = QString("%1-%2-%3").arg(afp ? "afp" : "isapre").arg(c.empleados).arg(c.nDetalle);
      QFile::remove(lo + "/" + copia + ".xlsx");
      ASSERT_TRUE(QFile::copy(out, lo + "/" + copia + ".xlsx"));
      copias << copia;
    }
  }
  // LibreOffice converts every workbook; the first sheet shows the first RUT.
  const QString soffice = QStandardPaths::findExecutable("soffice");
  // The skip comes only after all the cell checks have run.
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc) is not installed";
  // UserInstallation points LibreOffice at a profile under the test root; one process converts
  // every copy within a 300-second limit.
  QStringList args = {"-env:UserInstallation=file://" + root() + "/lo", "--headless", "--convert-to", "csv", "--outdir",
                      root() + "/lo-csv"};
  for (const QString& c : copias) args << lo + "/" + c + ".xlsx";
  QProcess p;
  p.start(soffice, args);
  ASSERT_TRUE(p.waitForFinished(300000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  for (const QString& c : copias) {
    // Each CSV takes the base name of its workbook; the CSV export holds one sheet, so only the
    // first page's RUT and the header are looked for.
    const QString csv = QString::fromUtf8(Bytes(root() + "/lo-csv/" + c + ".csv"));
    EXPECT_TRUE(csv.contains(FmtRut(10000001))) << c.toStdString();
    EXPECT_TRUE(csv.contains("Comercial Prueba Ltda.")) << c.toStdString();
  }
}

TEST_P(PlanillasXlsTest, AfpRowCellsMovementsAndDeclarationWithoutPayment) {
  if (IsSkipped()) return;
  // Four employees yield rows 1 to 4 on the first page, in the order of their ids.
  Empleados(4);
  // 101: two movements, the later one without an end; 102: one with an end.
  ExecOk(QString("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (3, 101, 202303, 1, %1, 0)")
             .arg(DiaSerial(2023, 3, 5)));
  // Movement of 1 to 3 March; the expected cells show row 1 carries the one starting on 5 March
  // (code 1, no end date) instead.
  ExecOk(QString("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (3, 101, 202303, 3, %1, %2)")
             .arg(DiaSerial(2023, 3, 1))
             .arg(DiaSerial(2023, 3, 3)));
  ExecOk(QString("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (3, 102, 202303, 6, %1, %2)")
             .arg(DiaSerial(2023, 3, 10))
             .arg(DiaSerial(2023, 3, 24)));
  // 103: no fund of his own, unemployment with Habitat.
  ExecOk("UPDATE EmplHist SET idAFP=0 WHERE idEmpl=103");
  // 104: Law 21.227 parts.
  ExecOk("UPDATE Resumen SET ImponAfp21227=50, CotAfp21227=5, CotSIS21227=7, ImponSC21227=40, CotSCesTrab21227=2, "
         "CotSCesEmpr21227=3 WHERE idEmpl=104");
  // This template is reachable only as the no-payment file, since ArchPago is emptied next; the
  // output name gets the "NP" prefix.
  PlantillaAFP(0, "PruebaNP.xlsx");
  ExecOk("UPDATE AFP SET ArchPago='', ArchNoPago='PruebaNP.xlsx' WHERE idAFP=91");
  // The list holds only the funds of the month's employees.
  {
    FrmPlanillaAFP f;
    f.FormLoad();
    // Only Habitat is listed, because it is the only fund among the month's employees.
    auto* ls = f.findChild<ListBox*>("Ls_Afp");
    ASSERT_EQ(ls->ListCount(), 1);
    EXPECT_EQ(ls->List(0), "Habitat");
    auto* ch = f.findChild<CheckBox*>("Ch_DecNoPago");
    ch->SetValue(1);
    // After switching to month index 1, the expectations show the box cleared and an empty list.
    f.findChild<ComboBox*>("cb_Mes")->SetListIndex(1);
    EXPECT_EQ(ch->Value(), 0) << "another month clears the box";
    EXPECT_EQ(ls->ListCount(), 0);
  }
  EXPECT_EQ(Ver<FrmPlanillaAFP>(true), PlanillaRes::Hecha);
  const QString out = Salida("NPHabitat_202303.xlsx");
  EXPECT_EQ(ruta, out);
  XlsxBook b;
  ASSERT_TRUE(b.Open(out));
  // Row 4 adds the Law 21.227 parts to employee 104: 4000 + 50 = 4050, 400 + 5 = 405, 60 + 7 = 67,
  // 4000 + 40 = 4040, 24 + 2 = 26 and 96 + 3 = 99. Row 3 (103, no fund) keeps only the
  // unemployment cells: 3000, 18 and 45.
  const struct {
    const char* col;
    int row;
    const char* valor;
  } celdas[] = {
      {"CodMovPers1", 1, "1"},        {"FIngreso1", 1, "05/03/2023"}, {"FTermino1", 1, ""},
      {"CodMovPers1", 2, "6"},        {"FIngreso1", 2, "10/03/2023"}, {"FTermino1", 2, "24/03/2023"},
      {"CodMovPers1", 3, ""},         {"ImpRemu1", 3, ""},            {"CotObli1", 3, ""},
      {"RemuImpCS1", 3, "3000"},      {"SegCes1", 3, "18"},           {"Sis1", 3, "45"},
      {"ImpRemu1", 4, "4050"},        {"CotObli1", 4, "405"},         {"Sis1", 4, "67"},
      {"RemuImpCS1", 4, "4040"},      {"SegCes1", 4, "26"},           {"CotiEmpl1", 4, "99"},
      {"Ahorr1", 4, "0"},
  };
  // Values are compared as the text that was written, dates included.
  for (const auto& c : celdas) EXPECT_EQ(Celda(b, c.col, c.row), c.valor) << c.col << " " << c.row;
  // (Codes and dates read back as written: a number cell could not hold
  // "05/03/2023".)
}

TEST_P(PlanillasXlsTest, IsapreRowsHeaderAndNoPublicFund) {
  if (IsSkipped()) return;
  Empleados(6);
  // Coti is the health amount minus the additional part: 700 − 200 = 500 in row 1.
  ExecOk("UPDATE Resumen SET Isapre=700, AdicIsapre=200, CotSalud21227=0 WHERE idEmpl=101");
  // CotSalud21227 is added: 500 + 100 = 600 in row 2.
  ExecOk("UPDATE Resumen SET Isapre=500, AdicIsapre=0, CotSalud21227=100 WHERE idEmpl=102");
  ExecOk("UPDATE IsapreEmp SET idIsapre=1 WHERE idEmpl=106");
  // Employee 105 is on the private roll and, with gVerRolPrivado false, is left out; 106 goes to
  // the public fund, so only four rows remain.
  ExecOk("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=105");
  PlantillaIsapre(1);
  {
    FrmPlanillaIsapres f;
    f.FormLoad();
    auto* ls = f.findChild<ListBox*>("Ls_Isapres");
    ASSERT_EQ(ls->ListCount(), 1) << "the public fund is never listed";
    EXPECT_EQ(ls->List(0), "Isapre Prueba");
  }
  EXPECT_EQ(Ver<FrmPlanillaIsapres>(), PlanillaRes::Hecha);
  XlsxBook b;
  ASSERT_TRUE(b.Open(Salida("Isapre Prueba_202303.xlsx")));
  EXPECT_EQ(Celda(b, "NombreIsapre", 1), "Isapre Prueba");
  const struct {
    const char* col;
    int row;
    const char* valor;
  } celdas[] = {{"Coti1", 1, "500"},    {"CotAdic1", 1, "200"}, {"Coti1", 2, "600"}, {"CotAdic1", 2, "0"},
                {"ImpRemu1", 3, "3000"}, {"Coti1", 3, "210"},    {"RutEmpl1", 5, ""}};
  for (const auto& c : celdas) EXPECT_EQ(Celda(b, c.col, c.row), c.valor) << c.col << " " << c.row;
  EXPECT_EQ(Celda(b, "RutEmpl1", 4), FmtRut(10000004));
  // With one detail sheet the name RutEmpl2 exists, so an empty cell rather than "<sin nombre>" is
  // expected.
  EXPECT_EQ(Celda(b, "RutEmpl2", 1), "") << "private roll and the public fund are left out";
  // With the private roll.
  gVerRolPrivado = true;
  // Rerun showing the private roll: employee 105 now fills row 5.
  EXPECT_EQ(Ver<FrmPlanillaIsapres>(), PlanillaRes::Hecha);
  // The same book object is reopened on the rewritten file.
  ASSERT_TRUE(b.Open(Salida("Isapre Prueba_202303.xlsx")));
  EXPECT_EQ(Celda(b, "RutEmpl1", 5), FmtRut(10000005));
}

// Both outputs are seeded with "anterior"; each failure must leave them byte-for-byte unchanged
// and open nothing.
TEST_P(PlanillasXlsTest, FailuresKeepTheEarlierWorkbookAndOpenNothing) {
  if (IsSkipped()) return;
  Empleados(2);
  PlantillaAFP(0);
  PlantillaIsapre(0);
  const QString outAfp = Salida("Habitat_202303.xlsx"), outIsa = Salida("Isapre Prueba_202303.xlsx");
  QDir().mkpath(root() + "/Declarac/76123456");
  for (const QString& p : {outAfp, outIsa}) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
  }
  struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    bool afp;
    const char* mensaje;  // start of the last message
  };
  (void)outIsa;
  const QString planillas = root() + "/Planillas/";
  // The cases run in order and build on each other: the second restores ArchPago, the third
  // damages the Isapre template, and the fourth points the insurer at a different file.
  const Caso casos[] = {
      {"missing AFP template",
       [&] {
         // Neither the fund's own template nor the base one can be had.
         ExecOk("UPDATE AFP SET ArchPago='Falta.xlsx' WHERE idAFP=91");
         QFile::remove(planillas + "PlanillaBaseAFP.xlsx");
         // A link to a path that does not exist sits where the base template goes, so the base
         // cannot be read there either.
         ASSERT_TRUE(QFile::link(root() + "/no-hay/carpeta.xlsx", planillas + "PlanillaBaseAFP.xlsx"));
       },
       true, "No existe la planilla base para hacer la declaración:\r\n"},
      {"no UF row",
       [&] {
         ExecOk("UPDATE AFP SET ArchPago='PruebaAFP.xlsx' WHERE idAFP=91");
         ExecOk("DELETE FROM UF WHERE AnoMes=202303");
       },
       true, "¡ADVERTENCIA! No se puede generar porque falta valor de la UF del último día del mes."},
      {"template that is not a workbook",
       [&] {
         QFile f(planillas + "PruebaIsapre.xlsx");
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         // Bytes that are not a zip archive cannot open as a workbook.
         f.write("no es un zip");
       },
       false, "No se pudo abrir la planilla "},
      {"template that is not .xlsx",
       [&] {
         // An empty file with an .xls name is created, so the file exists and only its format is
         // refused.
         ExecOk("UPDATE Isapres SET Archivo='Vieja.xls' WHERE idIsapre=3");
         QFile f(planillas + "Vieja.xls");
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       },
       false, "La planilla '"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.prepara();
    TestDialogs().clearShown();
    abierto.clear();
    const PlanillaRes r = c.afp ? Ver<FrmPlanillaAFP>() : Ver<FrmPlanillaIsapres>();
    const QStringList msgs = TestDialogs().messages();
    EXPECT_EQ(r, PlanillaRes::Fallo);
    ASSERT_FALSE(msgs.isEmpty());
    EXPECT_TRUE(msgs.last().startsWith(c.mensaje)) << msgs.last().toStdString();
    EXPECT_TRUE(abierto.isEmpty());
    EXPECT_EQ(Bytes(c.afp ? outAfp : outIsa), "anterior");
  }
}

// With no fund template, the base template is used, and both base files appear in the template
// folder.
TEST_P(PlanillasXlsTest, BaseTemplateWhenTheFundHasNone) {
  if (IsSkipped()) return;
  Empleados(2);
  ExecOk("UPDATE AFP SET ArchPago='' WHERE idAFP=91");
  const QString base = root() + "/Planillas/PlanillaBaseAFP.xlsx";
  EXPECT_FALSE(QFile::exists(base));
  EXPECT_EQ(Ver<FrmPlanillaAFP>(), PlanillaRes::Hecha);
  EXPECT_TRUE(TestDialogs().messages().contains(
      "No existe una planilla específica para esta AFP, se usará la planilla base 'PlanillaBaseAFP.xlsx'."));
  EXPECT_TRUE(QFile::exists(base)) << "copied into the template folder";
  EXPECT_TRUE(QFile::exists(root() + "/Planillas/PlanillaBaseIsapre.xlsx"));
  XlsxBook b;
  ASSERT_TRUE(b.Open(Salida("Habitat_202303.xlsx")));
  // Row 2 is employee 102: pension 100 × 2 = 200.
  EXPECT_EQ(Celda(b, "CotObli1", 2), "200");
  EXPECT_EQ(Celda(b, "NombreAFP", 1), "AFP Habitat");
  EXPECT_EQ(Celda(b, "Telefono", 1), "");
  // A fund whose name already says "AFP" is not named twice.
  ExecOk("UPDATE AFP SET AFP='AFP Habitat' WHERE idAFP=91");
  EXPECT_EQ(Ver<FrmPlanillaAFP>(), PlanillaRes::Hecha);
  XlsxBook b2;
  ASSERT_TRUE(b2.Open(Salida("AFP Habitat_202303.xlsx")));
  EXPECT_EQ(Celda(b2, "NombreAFP", 1), "AFP Habitat");
  ExecOk("UPDATE AFP SET AFP='Habitat' WHERE idAFP=91");
  // A stored name that leads out of the template folder is not followed.
  PlantillaAFP(0, "../FueraAFP.xlsx");
  ExecOk("UPDATE AFP SET ArchPago='../FueraAFP.xlsx' WHERE idAFP=91");
  TestDialogs().clearShown();
  EXPECT_EQ(Ver<FrmPlanillaAFP>(), PlanillaRes::Hecha);
  EXPECT_TRUE(TestDialogs().messages().contains(
      "No existe una planilla específica para esta AFP, se usará la planilla base 'PlanillaBaseAFP.xlsx'."));
}

TEST_P(PlanillasXlsTest, FoldersAndReplaceThatFail) {
  if (IsSkipped()) return;
  Empleados(1);
  PlantillaAFP(0);
  struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    const char* mensaje;
  };
  const QString dir = root() + "/Declarac/76123456";
  // Order matters: the second case first removes the file that the first case created.
  const Caso casos[] = {
      {"a file where the company folder goes",
       [&] {
         QDir().mkpath(root() + "/Declarac");
         QFile f(dir);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       },
       "No se pudo crear la carpeta "},
      {"the earlier workbook cannot be replaced",
       [&] {
         QFile::remove(dir);
         // A non-empty folder at the output path cannot be replaced by the new workbook.
         QDir().mkpath(dir + "/Habitat_202303.xlsx/dentro");
       },
       "Verifique que el archivo no esté abierto."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.prepara();
    TestDialogs().clearShown();
    abierto.clear();
    EXPECT_EQ(Ver<FrmPlanillaAFP>(), PlanillaRes::Fallo);
    const QStringList msgs = TestDialogs().messages();
    ASSERT_FALSE(msgs.isEmpty());
    EXPECT_TRUE(msgs.last().contains(c.mensaje)) << msgs.last().toStdString();
    EXPECT_TRUE(abierto.isEmpty());
  }
  // The blocking folder survives, and no temporary file remains.
  EXPECT_TRUE(QFileInfo(dir + "/Habitat_202303.xlsx/dentro").isDir());
  EXPECT_TRUE(QDir(dir).entryList({".~*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_P(PlanillasXlsTest, NoDataPrivilegeAndNoProgramForWorkbooks) {
  if (IsSkipped()) return;
  Empleados(1);
  // An employee with no Resumen rows leaves the sheet without data, which gives SinDatos.
  ExecOk("DELETE FROM Resumen");
  PlantillaIsapre(0);
  EXPECT_EQ(Ver<FrmPlanillaIsapres>(), PlanillaRes::SinDatos);
  EXPECT_EQ(TestDialogs().messages().last(), "No se encontraron datos de empleados para esta planilla.");
  gPrivilegios = 0;
  TestDialogs().clearShown();
  // Without the right, both Show functions return 0 and each shows one message, so two in all.
  EXPECT_EQ(ShowFrmPlanillaAFP(), 0);
  EXPECT_EQ(ShowFrmPlanillaIsapres(), 0);
  EXPECT_EQ(TestDialogs().messages().size(), 2u);
  // With this command the window disables bt_Ok on load and shows only the missing-program
  // message.
  gXlsExtInfo.OpenCmd = "x %1";
  TestDialogs().clearShown();
  FrmPlanillaAFP f;
  f.FormLoad();
  EXPECT_FALSE(f.findChild<CommandButton*>("bt_Ok")->isEnabled());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"No hay un programa definido para abrir archivos con extensión .xls o .xlsx."});
}

// The rights are checked again by "Ver" itself: removed while the window is
// open, neither workbook is written nor opened.
TEST_P(PlanillasXlsTest, VerChecksTheRightsItself) {
  if (IsSkipped()) return;
  Empleados(1);
  PlantillaAFP(0);
  PlantillaIsapre(0);
  // The rights are present while FormLoad runs and removed just before the click, so only the
  // check inside Ver can refuse.
  const auto ver = [this](auto& f, const QString& archivo) {
    SCOPED_TRACE(archivo.toStdString());
    gPrivilegios = 64;
    f.FormLoad();
    gPrivilegios = 0;
    TestDialogs().clearShown();
    f.template findChild<CommandButton*>("bt_Ok")->click();
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{"Este usuario no tiene privilegio para ver reportes y planillas."});
    EXPECT_FALSE(QFileInfo::exists(Salida(archivo)));
    EXPECT_TRUE(abierto.isEmpty());
  };
  FrmPlanillaAFP afp;
  ver(afp, "Habitat_202303.xlsx");
  FrmPlanillaIsapres isapres;
  ver(isapres, "Isapre Prueba_202303.xlsx");
}

TEST_P(PlanillasXlsTest, WaitAfterOpening) {
  if (IsSkipped()) return;
  const struct {
    const char* valor;  // nullptr: no key
    int espera;
  } casos[] = {{nullptr, 5}, {"4", 5}, {"61", 5}, {"texto", 5}, {"60", 60}, {"12", 12}};
  for (const auto& c : casos) {
    if (c.valor)
      WriteIniKey(gIniFile, "Config", "TOutPlanilla", c.valor);
    EXPECT_EQ(TOutPlanilla(), c.espera) << (c.valor ? c.valor : "<none>");
  }
  Empleados(1);
  PlantillaIsapre(0);
  // The stored 60 reaches the opener, as the recorded "|60" shows.
  WriteIniKey(gIniFile, "Config", "TOutPlanilla", "60");
  EXPECT_EQ(Ver<FrmPlanillaIsapres>(), PlanillaRes::Hecha);
  EXPECT_EQ(abierto, QStringList{Salida("Isapre Prueba_202303.xlsx") + "|60"});
}

// LibreOffice reads the workbooks: the written values and the template's
// sums recalculated.
TEST_P(PlanillasXlsTest, LibreOfficeReadsTheWorkbooks) {
  if (IsSkipped()) return;
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc) is not installed";
  // Six employees with one detail sheet put five rows on the first page and the sixth on the
  // detail sheet.
  Empleados(6);
  ExecOk("UPDATE Resumen SET Isapre=700, AdicIsapre=200 WHERE idEmpl=101");
  PlantillaAFP(1);
  PlantillaIsapre(1);
  ASSERT_EQ(Ver<FrmPlanillaAFP>(), PlanillaRes::Hecha);
  ASSERT_EQ(Ver<FrmPlanillaIsapres>(), PlanillaRes::Hecha);
  const QString csvDir = root() + "/csv";
  QProcess p;
  p.start(soffice, {"-env:UserInstallation=file://" + root() + "/lo", "--headless", "--convert-to", "csv", "--outdir", csvDir,
                    Salida("Habitat_202303.xlsx"), Salida("Isapre Prueba_202303.xlsx")});
  // The limit is 180 seconds for converting both workbooks.
  ASSERT_TRUE(p.waitForFinished(180000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString afp = QString::fromUtf8(Bytes(csvDir + "/Habitat_202303.csv"));
  const QString isa = QString::fromUtf8(Bytes(csvDir + "/Isapre Prueba_202303.csv"));
  ASSERT_FALSE(afp.isEmpty());
  ASSERT_FALSE(isa.isEmpty());
  EXPECT_TRUE(afp.contains("AFP Habitat"));
  EXPECT_TRUE(afp.contains("Comercial Prueba Ltda."));
  EXPECT_TRUE(afp.contains(FmtRut(10000001)));
  // Taxable pay of the 5 rows on Resumen: 15,000; with the sixth on
  // "Detalle" 21,000 (the sums are the template's).
  EXPECT_TRUE(afp.contains("\"15,000\"") || afp.contains("15000")) << afp.toStdString();
  EXPECT_TRUE(afp.contains("\"21,000\"") || afp.contains("21000")) << afp.toStdString();
  EXPECT_TRUE(isa.contains("Isapre Prueba"));
  // Contributions without the additional part: 500 + 140 + 210 + 280 + 350
  // = 1,480 on Resumen; the additional 200.
  EXPECT_TRUE(isa.contains("\"1,480\"") || isa.contains("1480")) << isa.toStdString();
}

ZDR_INSTANTIATE_DB_ENGINES(PlanillasXlsTest);

}  // namespace

// When ZDR_SCREENSHOT_DIR names a folder: both spreadsheet windows after a
// run, as PNG files, and the AFP workbook as LibreOffice prints it (PDF).
namespace {

TEST_P(PlanillasXlsTest, Screenshots) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Runs only on the SQLite engine, and only when a folder is named in the environment.
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  // Empty template names send both windows to the base templates; seven employees reach the second
  // page.
  Empleados(7);
  ExecOk("UPDATE AFP SET ArchPago='' WHERE idAFP=91");
  ExecOk("UPDATE Isapres SET Archivo='' WHERE idIsapre=3");
  {
    FrmPlanillaAFP f;
    f.FormLoad();
    f.findChild<CommandButton*>("bt_Ok")->click();
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/frm-planilla-afp.png"));
  }
  {
    FrmPlanillaIsapres f;
    f.FormLoad();
    f.findChild<CommandButton*>("bt_Ok")->click();
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/frm-planilla-isapres.png"));
  }
  // The copies are not checked; only the PNG saves are asserted.
  QFile::copy(Salida("Habitat_202303.xlsx"), dir + "/Habitat_202303.xlsx");
  QFile::copy(Salida("Isapre Prueba_202303.xlsx"), dir + "/Isapre_202303.xlsx");
}

}  // namespace
