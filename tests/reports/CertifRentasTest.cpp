// The annual salary certificate and the updated annual incomes, on both
// engines, from stored payslips written by hand (company 3, 2025, UF 39,000
// every month, so the 7 % health cap is 87.8 x 39,000 x 0.07 = 239,694 and 50
// UF are 1,950,000; factors: January 1.05, February none, March 2.5, the
// rest 1):
//   51 ROJAS LAGOS, ANA ("Sra."): January plain (family allowance of a
//      payslip stamped 44120 added back); February health 300,000 (capped,
//      yellow) and 60 UF of regime-2 APV (a row of another company does not
//      count); March exempt from income tax.
//   52 SOTO MENA, LUIS ("Sr."): January only.
//   53 PAZ RIOS, LUZ: private roll, January only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMap>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmCertifSueldos.h"
#include "FrmResRemuAct.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PayrollTestSupport.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "Topes.h"

namespace {

void Empl(int id, const char* rut, const char* pat, const char* mat, const char* nom, const char* sr, int rolPriv) {
  ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Sr, "
                        "TipoTrab, Patronal, NoLibroRemu, RolPrivado, Activo) VALUES (3, %1, '%2', ' ', '%3', '%4', "
                        "'%5', '%6', 2, 0, 0, %7, 1)")
             .arg(id)
             .arg(QLatin1String(rut), QLatin1String(nom), QLatin1String(pat), QLatin1String(mat), QLatin1String(sr))
             .arg(rolPriv));
}

void Liq(int id, int am, const QMap<QString, double>& r, int sinImpto = 0) {
  QStringList cols{"idEmpresa", "idEmpl", "AnoMes", "Regimen"}, vals{"3", QString::number(id), QString::number(am), "0"};
  for (auto it = r.begin(); it != r.end(); ++it) {
    cols << it.key();
    vals << QString::number(it.value(), 'f', 0);
  }
  ExecOk(QStringLiteral("INSERT INTO Resumen (%1) VALUES (%2)").arg(cols.join(','), vals.join(',')));
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, HorasSem, MayorRet, idCCosto, idSucursal) "
                        "VALUES (3, %1, %2, 45, 1000, 0, 0)")
             .arg(am)
             .arg(id));
  ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, SinImpto) VALUES (3, %1, %2, %3)")
             .arg(id)
             .arg(am)
             .arg(sinImpto));
}

QMap<QString, double> Mes() {
  return {{"TotTribut", 1000000}, {"AFP", 100000},         {"SegCes", 6000},      {"Isapre", 80000},
          {"BImponImpUnic", 814000}, {"Impto", 12345},     {"TotNoTribut", 50000}, {"AsigFamiliar", 10000},
          {"CargasRetro", 2000},  {"FVersion", 44120},     {"ImponPrev", 1000000}, {"SegAcc", 9300},
          {"SegCesEmpl", 24000},  {"CotSisEmpr", 15300}};
}

class CertifRentasTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    gAnoMesActual = 202604;  // April: the year before is proposed
    gEmprRazonSoc = QStringLiteral("COMERCIAL SUR LTDA");
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gPrivilegios = kPrivAdministrador;
    for (int m = 0; m <= 12; ++m) {
      const int am = m == 0 ? 202412 : 202500 + m;
      const double f = m == 1 ? 1.05 : (m == 2 ? 0 : (m == 3 ? 2.5 : 1));
      ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, FactorAct) VALUES (%1, 39000, 67000, %2)")
                 .arg(am)
                 .arg(f));
    }
    Empl(51, "11111111", "ROJAS", "LAGOS", "ANA", "Sra.", 0);
    Empl(52, "12222222", "SOTO", "MENA", "LUIS", "Sr.", 0);
    Empl(53, "13333333", "PAZ", "RIOS", "LUZ", "", 1);
    Liq(51, 202501, Mes());
    QMap<QString, double> feb = Mes();
    feb["Isapre"] = 300000;
    feb["APV"] = 2340000;
    Liq(51, 202502, feb);
    ExecOk("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idRegimen, ValorAPVPs) VALUES (3, 51, 202502, 2, 2340000), "
           "(4, 51, 202502, 2, 999999)");
    Liq(51, 202503, Mes(), 1);
    Liq(52, 202501, Mes());
    Liq(53, 202501, Mes());
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gEmprDatosEncab = EmprDatosEncabRec{};
    PayrollFullDbTest::TearDown();
  }
  static FlexGrid* G(QWidget* f) { return f->findChild<FlexGrid*>("Grid"); }
  static FlexGrid* T(QWidget* f) { return f->findChild<FlexGrid*>("GridTot"); }
  static void Buscar(QWidget* f) { f->findChild<CommandButton*>("bt_Buscar")->click(); }

  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

// The certificate's month rows: the plain month, the health cap in yellow
// with the 50 UF of savings, the exempt month, the factors.
TEST_P(CertifRentasTest, CertificateRowsFollowTheirRules) {
  if (IsSkipped()) return;
  FrmCertifSueldos f;
  f.FormLoad();
  // The list (employees with salary rows in the year) starts with Paz.
  EXPECT_EQ(f.cb_Empleados->Text(), "Paz Rios, Luz");
  EXPECT_EQ(f.IdEmplCert(), 53);
  LstSelItemData(f.cb_Empleados, 51);
  Buscar(&f);
  EXPECT_EQ(f.IdEmplCert(), 51);
  FlexGrid* g = G(&f);
  auto fila = [g](int mes) {
    QStringList l;
    for (int c = 1; c < 18; ++c) l << g->TextMatrix(mes + 2, c);
    return l.join('|');
  };
  EXPECT_EQ(fila(1).toStdString(), "1.000.000|186.000|814.000|12.345|1.000|0|62.000|0|1,050|854.700|12.962|1.050|0|65.100|0|0|C");
  EXPECT_EQ(fila(2).toStdString(), "1.000.000|2.295.694|814.000|12.345|1.000|0|62.000|0|1,000|814.000|12.345|1.000|0|62.000|0|0|C");
  EXPECT_EQ(fila(3).toStdString(), "0|186.000|0|12.345|1.000|0|876.000|0|2,500|0|30.863|2.500|0|2.190.000|0|0|C");
  g->SetRow(4);
  g->SetCol(2);
  EXPECT_EQ(g->CellBackColor(), 0xC0FFFF);
  g->SetRow(3);
  EXPECT_EQ(g->CellBackColor(), 0);
  EXPECT_EQ(T(&f)->TextMatrix(0, 0), "Totales");
  EXPECT_EQ(T(&f)->TextMatrix(0, 1), "2.000.000");
  EXPECT_EQ(T(&f)->TextMatrix(0, 9), "");
  EXPECT_TRUE(TestDialogs().messages().contains(
      "El factor para Febrero 2025 es cero, se asumirá uno.\r\n\r\nPuede ingresarlo en el menú Mantención >> Valores "
      "mensuales."));
  EXPECT_TRUE(f.La_Fact->isVisibleTo(&f));
  // Without "Sin Datos" the groups without data go (exempt, zone, 3 %).
  f.Ck_SinDatos->SetValue(0);
  Buscar(&f);
  for (int c : {6, 13, 8, 15, 16}) EXPECT_EQ(g->ColWidth(c), 0) << c;
  for (int c : {5, 12}) EXPECT_GT(g->ColWidth(c), 0) << c;
}

// Who can be reached by a typed RUT, and what a failed search leaves.
TEST_P(CertifRentasTest, TypedRutKeepsTheListsRulesAndAFailedSearchClearsTheCertificate) {
  if (IsSkipped()) return;
  gVerRolPrivado = false;
  FrmCertifSueldos f;
  f.FormLoad();
  ASSERT_EQ(f.IdEmplCert(), 51);  // Paz, on the private roll, is not listed
  const struct {
    const char* rut;
    const char* mensaje;  // nullptr: found
    int idCert;
  } casos[] = {{"13.333.333-9", "RUT no encontrado.", 0},  // private roll
               {"11.111.111-2", "RUT Inválido.", 0},
               {"12.222.222-5", nullptr, 52}};
  for (const auto& c : casos) {
    TestDialogs().clearShown();
    f.tx_Rut->SetText(QString::fromLatin1(c.rut));
    Buscar(&f);
    EXPECT_EQ(f.IdEmplCert(), c.idCert) << c.rut;
    if (c.mensaje)
      EXPECT_TRUE(TestDialogs().messages().contains(QString::fromUtf8(c.mensaje))) << c.rut;
    // Copy numbers only the certificate shown.
    QApplication::clipboard()->setText("nada");
    f.findChild<CommandButton*>("Bt_CopyExcel")->click();
    EXPECT_EQ(QApplication::clipboard()->text() == "nada", c.idCert == 0) << c.rut;
  }
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM CertifEmpl"), 1);
}

// Numbers: 1 for the first employee (again 1), 2 for the next; a counter
// that refuses its write leaves no number and nothing copied.
TEST_P(CertifRentasTest, NumbersAreTakenOnceAndAFailureLeavesNone) {
  if (IsSkipped()) return;
  FrmCertifSueldos f;
  f.FormLoad();
  auto copia = [&f](const char* rut) {
    f.tx_Rut->SetText(QString::fromLatin1(rut));
    Buscar(&f);
    QApplication::clipboard()->setText("nada");
    f.findChild<CommandButton*>("Bt_CopyExcel")->click();
    return QApplication::clipboard()->text().section("\r\n", 0, 0);
  };
  EXPECT_EQ(copia("11.111.111-1"), "Certificado sobre Sueldos - Comercial Sur Ltda N° 1");
  EXPECT_EQ(copia("11.111.111-1"), "Certificado sobre Sueldos - Comercial Sur Ltda N° 1");
  EXPECT_EQ(copia("12.222.222-5"), "Certificado sobre Sueldos - Comercial Sur Ltda N° 2");
  const QString texto = QApplication::clipboard()->text();
  EXPECT_TRUE(texto.contains("Empleado: \tSoto Mena, Luis\tRUT: 12.222.222-5\r\nAño: \t2025\r\n")) << texto.toStdString();
  ExecOk("DELETE FROM EmpresaAno");
  RechazaInsert("EmpresaAno", isPg());
  gVerRolPrivado = true;
  TestDialogs().clearShown();
  EXPECT_EQ(copia("13.333.333-9"), "nada");
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM CertifEmpl WHERE IdEmpl=53"), 0);
  EXPECT_TRUE(TestDialogs().messages().contains("No se pudo obtener el número del certificado; no se copió."));
}

// The printed certificate: number in the title, the paragraph and both
// signature blocks.
TEST_P(CertifRentasTest, PrintedCertificate) {
  if (IsSkipped()) return;
  FrmCertifSueldos f;
  f.FormLoad();
  EXPECT_EQ(f.BuffEncCert("Ana Rojas Lagos", "Sra.", 11111111),
            "El Empleador, Habilitado o Pagador COMERCIAL SUR LTDA certifica que a la Sra. Ana Rojas Lagos RUT N° "
            "11.111.111-1, en su calidad de empleado dependiente, durante el año 2025 se le han pagado las rentas que "
            "se indican y sobre las cuales se le practican las retenciones de impuestos que se señalan:");
  EXPECT_TRUE(f.BuffEncCert("Luis Soto Mena", "Sr.", 12222222).contains("certifica que al Sr. Luis Soto Mena RUT"));
  EXPECT_TRUE(f.BuffEncCert("Luz Paz Rios", "", 13333333).contains("certifica que al  Luz Paz Rios RUT"));
  const QString sinRep = FrmCertifSueldos::ObsCert();
  EXPECT_TRUE(sinRep.endsWith(QString(160, ' ') + "Nombre, RUT y Firma del Empleador, Habilitado o\r\n" +
                              QString(160, ' ') + "Pagador o del Representante Legal en su caso"));
  gEmprDatosEncab.NomRep = "Pedro Diaz";
  gEmprDatosEncab.RutRep = 12222222;
  EXPECT_TRUE(FrmCertifSueldos::ObsCert().endsWith(QString(180, ' ') + "Pedro Diaz\r\n" + QString(180, ' ') +
                                                   "RUT: 12.222.222-5"));
  TestDialogs().answer(MsgResult::Ok);   // printer dialog
  TestDialogs().answer(MsgResult::Yes);  // wider than the page
  TestDialogs().answer(MsgResult::Yes);  // the first column on every page
  f.findChild<CommandButton*>("bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  QStringList textos;
  for (const PrtItem* i : RecordingSurface::Texts(printer->Documents().back())) textos << i->text;
  EXPECT_TRUE(textos.join('\n').contains(" N° 1")) << textos.join('\n').toStdString();
  EXPECT_TRUE(textos.join('\n').contains("RUT: 12.222.222-5"));
  EXPECT_TRUE(gPrtGrid->BuffEnc.isEmpty());
  EXPECT_TRUE(gPrtGrid->Obs.isEmpty());
}

// The updated incomes: annual and updated sums, the factor warnings, the
// grouping of one RUT and a month without UF.
TEST_P(CertifRentasTest, UpdatedIncomes) {
  if (IsSkipped()) return;
  FrmResRemuAct f;
  f.FormLoad();
  EXPECT_EQ(f.findChild<ComboBox*>("cb_Ano")->Text(), "2025");
  FlexGrid* g = G(&f);
  ASSERT_EQ(f.NFilas(), 3);  // ROJAS, SOTO and the private-roll PAZ for this user
  int rojas = -1;
  for (int r = 2; r < 5; ++r)
    if (g->TextMatrix(r, 0) == "11.111.111-1") rojas = r;
  ASSERT_GE(rojas, 0);
  EXPECT_EQ(g->TextMatrix(rojas, 1), "Rojas Lagos, Ana");
  // Tax: 12,345 x 3; updated 12,962 + 12,345 + 30,863 (2.5, halves away from zero).
  EXPECT_EQ(g->TextMatrix(rojas, 4), "37.035");
  EXPECT_EQ(g->TextMatrix(rojas, 5), "56.170");
  // Exempt income only for an exempt employee (his record, not the month's).
  EXPECT_EQ(g->TextMatrix(rojas, 13), "");
  EXPECT_EQ(g->TextMatrix(rojas, 21 + 1), "C");
  EXPECT_EQ(T(&f)->TextMatrix(0, 1), "TOTAL (3)");
  EXPECT_TRUE(TestDialogs().messages().contains(
      "Faltan los factores de:\r\nFebrero\r\n\r\nSe asumirá uno para el cálculo de estos meses.\r\n\r\nLos factores "
      "debe ingresarlos en el menú Mantención >> Valores mensuales."));
  EXPECT_EQ(f.La_Fact->Caption(), "Hay 1 factores en cero.");
  bool rango = false;
  for (const QString& m : TestDialogs().messages()) rango = rango || m.startsWith("El factor de Marzo está fuera del rango");
  EXPECT_TRUE(rango);
  // A month without its UF row stops the search there and leaves nothing
  // that could be printed or copied as the year's figures: no rows, no
  // totals, copy and print off (and refused), the search button on.
  ExecOk("DELETE FROM UF WHERE AnoMes=202503");
  TestDialogs().clearShown();
  f.findChild<CheckBox*>("ck_AgrupRut")->SetValue(1);
  Buscar(&f);
  EXPECT_TRUE(TestDialogs().messages().contains("Falta la UF de Mar 2025."));
  EXPECT_EQ(f.NFilas(), 0);
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    for (int c = 0; c < g->Cols(); ++c) EXPECT_EQ(g->TextMatrix(r, c), "") << r << "," << c;
  for (int c = 0; c < T(&f)->Cols(); ++c) EXPECT_EQ(T(&f)->TextMatrix(0, c), "") << c;
  EXPECT_FALSE(f.findChild<CommandButton*>("Bt_CopyExcel")->isEnabled());
  EXPECT_FALSE(f.findChild<CommandButton*>("bt_Prt")->isEnabled());
  EXPECT_TRUE(f.findChild<CommandButton*>("bt_Buscar")->isEnabled());
}

// The working-time letter of both windows: in 2025 the legal week is 44
// hours, so part time is at most 2/3 x 44 = 29,33 hours: Soto's January of
// 30 hours is full time (C), his February of 29 part time (P).
TEST_P(CertifRentasTest, PartTimeIsTwoThirdsOfTheLegalWeek) {
  if (IsSkipped()) return;
  Liq(52, 202502, Mes());
  ExecOk("UPDATE Sueldos SET HorasSem=30 WHERE idEmpl=52 AND AnoMes=202501");
  ExecOk("UPDATE Sueldos SET HorasSem=29 WHERE idEmpl=52 AND AnoMes=202502");
  FrmCertifSueldos c;
  c.FormLoad();
  LstSelItemData(c.cb_Empleados, 52);
  Buscar(&c);
  ASSERT_EQ(c.IdEmplCert(), 52);
  EXPECT_EQ(G(&c)->TextMatrix(1 + 2, 17), "C");
  EXPECT_EQ(G(&c)->TextMatrix(2 + 2, 17), "P");
  FrmResRemuAct r;
  r.FormLoad();
  FlexGrid* g = G(&r);
  int soto = -1;
  for (int f = g->FixedRows(); f < g->Rows(); ++f)
    if (g->TextMatrix(f, 0) == "12.222.222-5") soto = f;
  ASSERT_GE(soto, 0);
  EXPECT_EQ(g->TextMatrix(soto, 20 + 1), "C");
  EXPECT_EQ(g->TextMatrix(soto, 20 + 2), "P");
  // ZDR_SCREENSHOT_DIR: both windows as PNG files to look at.
  if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty() && !isPg()) {
    QDir().mkpath(dir);
    c.show();
    r.show();
    g->SetLeftCol(18);
    QApplication::processEvents();
    EXPECT_TRUE(c.grab().save(dir + "/certif-sueldos-jornada.png"));
    EXPECT_TRUE(r.grab().save(dir + "/res-remu-act-jornada.png"));
  }
}

// When ZDR_SCREENSHOT_DIR names a folder: both windows as PNG files to look at.
TEST_P(CertifRentasTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmCertifSueldos c;
  c.FormLoad();
  LstSelItemData(c.cb_Empleados, 51);
  Buscar(&c);
  c.show();
  QApplication::processEvents();
  EXPECT_TRUE(c.grab().save(dir + "/frm-certif-sueldos.png"));
  FrmResRemuAct r;
  r.FormLoad();
  r.show();
  QApplication::processEvents();
  EXPECT_TRUE(r.grab().save(dir + "/frm-res-remu-act.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(CertifRentasTest);

// The update factors of the incomes of 2024 and 2025 as a payroll office
// finds them in its database, new or upgraded: neither window lacks one.
class CertifFactoresTest : public PayrollBaseLegalTest {
 protected:
  void SetUp() override {
    PayrollBaseLegalTest::SetUp();
    if (IsSkipped()) return;
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gPrivilegios = kPrivAdministrador;
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    gPrivilegios = 0;
    PayrollBaseLegalTest::TearDown();
  }
  void SinFactoresEnCero(BaseLegal base) {
    PreparaBaseLegal(base);
    if (HasFatalFailure()) return;
    Empl(51, "11111111", "ROJAS", "LAGOS", "ANA", "Sra.", 0);
    for (int ano : {2024, 2025}) {
      for (int m = 1; m <= 12; ++m) Liq(51, ano * 100 + m, Mes());
      SCOPED_TRACE(ano);
      gAnoMesActual = (ano + 1) * 100 + 4;  // April: the year before is proposed
      TestDialogs().clearShown();
      {
        FrmCertifSueldos f;
        f.FormLoad();
        ASSERT_EQ(f.AnoCert(), ano);
        EXPECT_EQ(f.IdEmplCert(), 51);
        EXPECT_FALSE(f.La_Fact->isVisibleTo(&f));
      }
      {
        FrmResRemuAct f;
        f.FormLoad();
        ASSERT_EQ(f.findChild<ComboBox*>("cb_Ano")->Text(), QString::number(ano));
        EXPECT_EQ(f.NFilas(), 1);
        EXPECT_FALSE(f.La_Fact->isVisibleTo(&f));
      }
      for (const QString& m : TestDialogs().messages()) {
        EXPECT_FALSE(m.contains(QStringLiteral("es cero"))) << m.toStdString();
        EXPECT_FALSE(m.startsWith(QStringLiteral("Faltan los factores"))) << m.toStdString();
      }
    }
  }
};

TEST_P(CertifFactoresTest, ANewBase) {
  if (IsSkipped()) return;
  SinFactoresEnCero(BaseLegal::Nueva);
}

TEST_P(CertifFactoresTest, AnUpgradedBase) {
  if (IsSkipped()) return;
  SinFactoresEnCero(BaseLegal::Anterior);
}

ZDR_INSTANTIATE_DB_ENGINES(CertifFactoresTest);

}  // namespace
