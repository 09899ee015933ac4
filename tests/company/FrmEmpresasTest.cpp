// The company overview grid: the columns of a company, active against no
// longer active companies, the fund and insurer of the latest company month,
// copying, and the companies a restricted user may see.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "CompanyTestSupport.h"
#include "FlexGrid.h"
#include "FrmEmpresas.h"

namespace {

class FrmEmpresasTest : public CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    // When the base fixture has marked the test skipped, nothing is run against a database.
    if (IsSkipped()) return;
    // The three codes chain together: comuna 99101 lies in city 991, which lies in region 99, so a
    // company with these codes shows "Pica", "Iquique" and "Tarapacá".
    Exec("INSERT INTO Regiones (CodRegion, Region) VALUES (99, 'TARAPACÁ')");
    Exec("INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (991, 'IQUIQUE', 99)");
    Exec("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (99101, 'PICA', 991)");
    Exec("INSERT INTO Cajas (Caja) VALUES ('Caja Prueba')");
    Exec("INSERT INTO Mutual (Mutual) VALUES ('Mutual Prueba')");
    // The new ids are read back as the highest id of each table.
    caja_ = Scalar("SELECT Max(idCaja) FROM Cajas");
    mutual_ = Scalar("SELECT Max(idMutual) FROM Mutual");
  }
  // ASSERT_GE only returns from this helper, so a failing statement (a negative ExecSql result)
  // fails the test and prints the SQL, but the calling test goes on.
  void Exec(const QString& sql) { ASSERT_GE(ExecSql(gDbConn, sql, false), 0) << sql.toStdString(); }
  // Inserts an open company month (Cierre 0) with insurer id and rate and fund id and rate; the
  // tests pass 0 as insurer or fund to mean none chosen.
  void AddMes(long id, long anoMes, long seguro, double porcSeguro, long caja, double porcCaja) {
    Exec(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja) "
                        "VALUES (%1, %2, 0, %3, %4, %5, %6)")
             .arg(id)
             .arg(anoMes)
             .arg(seguro)
             .arg(porcSeguro)
             .arg(caja)
             .arg(porcCaja));
  }
  // Reads all kNCols columns of row r, including the hidden id column, which comes last.
  static QStringList Row(FrmEmpresas& f, int r) {
    QStringList l;
    for (int c = 0; c < FrmEmpresas::kNCols; ++c) l << f.Grid->TextMatrix(r, c);
    return l;
  }
  // The data rows with a company in them.
  static int Listed(FrmEmpresas& f) {
    int n = 0;
    for (int r = 1; r < f.Grid->Rows(); ++r)
      if (!f.Grid->TextMatrix(r, FrmEmpresas::cIdEmpresa).isEmpty()) ++n;
    return n;
  }
  // Ids of the fund and insurer rows inserted in SetUp.
  long caja_ = 0;
  long mutual_ = 0;
};

TEST_P(FrmEmpresasTest, RowShowsTheCompanyAsStored) {
  if (IsSkipped()) return;
  const long full = AddEmpresa("PANADERÍA LA ESPIGA", "76543210");
  Exec(QStringLiteral("UPDATE Empresas SET Giro='ELABORACIÓN DE PAN', Direccion='AVENIDA ARTURO PRAT 123', "
                      "Telefono='57 222 3333', Fax='57 222 3334', email='rrhh@espiga.cl', Web='www.espiga.cl', "
                      "RutRep='9876543', NomRep='ANA PÉREZ', CodRegion=99, CodCiudad=991, CodComuna=99101, AnoMes=202403 "
                      "WHERE idEmpresa=%1")
           .arg(full));
  const long bare = AddEmpresa("ZAPATERÍA NORTE", "12345678");
  Exec(QStringLiteral("UPDATE Empresas SET AnoMes=NULL, RutRep=NULL WHERE idEmpresa=%1").arg(bare));
  FrmEmpresas f;
  EXPECT_EQ(f.Grid->TextMatrix(0, FrmEmpresas::cRut), "RUT");
  EXPECT_EQ(f.Grid->TextMatrix(0, FrmEmpresas::cPorcCCAF), "% CCAF");
  // The id column is hidden by width 0 but still holds the id that Listed and the tests read.
  EXPECT_EQ(f.Grid->ColWidth(FrmEmpresas::cIdEmpresa), 0);
  EXPECT_EQ(f.Grid->LeftCol(), 0);  // the RUT column is in view
  // The count box shows the number of companies listed, not the number of grid rows.
  EXPECT_EQ(f.tx_nEmpr->Text(), "2");
  // The RUT is shown with dots and a check digit, texts are in title case, and AnoMes 202403
  // becomes "Mar 2024". The codes turn into names. The four company-month columns stay empty until
  // "Otros datos" is pressed, and the id comes last.
  const QStringList esperada = {"76.543.210-3", "Panadería la Espiga", "Mar 2024", "Elaboración de Pan",
                                "Avenida Arturo Prat 123", "Pica", "Iquique", "Tarapacá", "57 222 3333",
                                "57 222 3334", "rrhh@espiga.cl", "www.espiga.cl", "9.876.543-3", "Ana Pérez",
                                "", "", "", "", QString::number(full)};
  EXPECT_EQ(Row(f, 1), esperada);
  // Without codes, first month or representative.
  const QStringList vacia = {"12.345.678-5", "Zapatería Norte", "???", "", "", "", "", "", "", "", "", "", "0-0",
                             "", "", "", "", "", QString::number(bare)};
  EXPECT_EQ(Row(f, 2), vacia);
  // Empty rows fill the grid below the companies.
  EXPECT_GT(f.Grid->Rows(), 3);
  EXPECT_TRUE(f.Grid->TextMatrix(3, FrmEmpresas::cRut).isEmpty());
  // The whole text of the current cell goes to the box below.
  f.Grid->SelectCell(1, FrmEmpresas::cDireccion);
  EXPECT_EQ(f.tx_Info->Text(), "Avenida Arturo Prat 123");
}

TEST_P(FrmEmpresasTest, NoVigentesSwitchesBetweenTheTwoLists) {
  if (IsSkipped()) return;
  // Twelve active companies, "ACTIVA 00" to "ACTIVA 11", with distinct RUTs from 10000000 upward.
  for (int i = 0; i < 12; ++i) AddEmpresa(QStringLiteral("ACTIVA %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(10000000 + i));
  // The third argument 1 makes the company not in force, the same Estado=1 that the UPDATE below
  // sets on all companies.
  const long vieja = AddEmpresa("CERRADA", "11111111", 1);
  FrmEmpresas f;
  EXPECT_EQ(Listed(f), 12);
  EXPECT_EQ(f.tx_nEmpr->Text(), "12");
  // Checking the box refills the grid with only the companies not in force, and the rows below are
  // cleared.
  f.ck_NoVig->SetValue(1);
  EXPECT_EQ(Listed(f), 1);
  EXPECT_EQ(f.tx_nEmpr->Text(), "1");
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmEmpresas::cIdEmpresa), QString::number(vieja));
  EXPECT_TRUE(f.Grid->TextMatrix(2, FrmEmpresas::cRazonSoc).isEmpty());
  // With no active company: only empty rows and "0".
  Exec("UPDATE Empresas SET Estado=1");
  f.ck_NoVig->SetValue(0);
  EXPECT_EQ(Listed(f), 0);
  EXPECT_EQ(f.tx_nEmpr->Text(), "0");
  // Even with no company, the grid keeps empty rows.
  EXPECT_GT(f.Grid->Rows(), 1);
}

// "Otros datos": the latest company-month row decides, whatever its state.
TEST_P(FrmEmpresasTest, OtrosDatosTakesTheLatestCompanyMonth) {
  if (IsSkipped()) return;
  const long a = AddEmpresa("A MUTUAL", "76000001");
  // This older month carries a rate of 0.02 but is ignored, since a later month exists.
  AddMes(a, 202401, 0, 0.02, 0, 0);
  AddMes(a, 202612, mutual_, 0.0093, caja_, 0.006);  // a month after any working month
  const long b = AddEmpresa("B ISL", "76000002");
  // An insurer id of 0 is shown as "ISL" with its rate "0,000%", while a fund rate of 0 leaves "%
  // CCAF" empty.
  AddMes(b, 202405, 0, 0, caja_, 0);
  // With no company month at all, all four columns stay empty.
  const long c = AddEmpresa("C SIN MESES", "76000003");
  FrmEmpresas f;
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(f.Grid->TextMatrix(r, FrmEmpresas::cSegAcc).isEmpty());
  // Pressing the button fills the four columns for every listed row.
  f.bt_DatEmpr->click();
  struct Caso {
    long id;
    QStringList cols;  // Seg. Acc., % Seg., CCAF, % CCAF
  } casos[] = {
      {a, {"Mutual Prueba", "0,930%", "Caja Prueba", "0,600%"}},
      {b, {"ISL", "0,000%", "Caja Prueba", ""}},
      {c, {"", "", "", ""}},
  };
  for (int r = 1; r <= 3; ++r) {
    const Caso& k = casos[r - 1];
    // The cases are matched by position, so the test stops if the rows are not a, b, c in that
    // order.
    ASSERT_EQ(f.Grid->TextMatrix(r, FrmEmpresas::cIdEmpresa), QString::number(k.id));
    // The four columns starting at cSegAcc.
    const QStringList got = Row(f, r).mid(FrmEmpresas::cSegAcc, 4);
    EXPECT_EQ(got, k.cols) << r;
  }
  // A new listing empties the columns again.
  f.ck_NoVig->SetValue(1);
  f.ck_NoVig->SetValue(0);
  EXPECT_TRUE(f.Grid->TextMatrix(1, FrmEmpresas::cSegAcc).isEmpty());
}

TEST_P(FrmEmpresasTest, CtrlCCopiesWhatCopiarCopies) {
  if (IsSkipped()) return;
  AddEmpresa("PANADERÍA LA ESPIGA", "76543210");
  AddEmpresa("ZAPATERÍA NORTE", "12345678");
  FrmEmpresas f;
  // The clipboard is cleared first, so text left over from earlier cannot make the check pass.
  QApplication::clipboard()->clear();
  f.Bt_Copy->click();
  const QString copiar = QApplication::clipboard()->text();
  // The copy starts with a title line, then the header line with the columns separated by tabs and
  // rows ending in CRLF.
  ASSERT_TRUE(copiar.startsWith("Lista de Empresas\r\nRUT\tRazón Social\t")) << copiar.toStdString();
  EXPECT_NE(copiar.indexOf("12.345.678-5\tZapatería Norte\t"), -1);
  // The hidden id column is not copied.
  EXPECT_TRUE(copiar.section("\r\n", 1, 1).endsWith("% CCAF\t")) << copiar.toStdString();
  f.show();
  QApplication::clipboard()->clear();
  QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
  // Ctrl+C sent straight to the grid must give exactly the text the Copiar button gave.
  QApplication::sendEvent(f.Grid, &ctrlC);
  // Pending events are handled before the clipboard is read.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::clipboard()->text(), copiar);
  f.hide();
}

// A user whose rights are per company sees only the companies he may open.
TEST_P(FrmEmpresasTest, RestrictedUserSeesOnlyHisCompanies) {
  if (IsSkipped()) return;
  const long suya = AddEmpresa("SUYA", "76000001");
  AddEmpresa("AJENA", "76000002");
  // Only company suya gets an access row for user 5.
  Exec(QStringLiteral("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, TieneAccesoEmpresa, Privilegios) "
                      "VALUES (5, %1, 1, 2)")
           .arg(suya));
  gIdUsuario = 5;
  // With gFiltroEmpresa set, the listing keeps only the companies the user gIdUsuario has an
  // access row for.
  gFiltroEmpresa = true;
  FrmEmpresas f;
  EXPECT_EQ(Listed(f), 1);
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmEmpresas::cRazonSoc), "Suya");
  // Turning the filter off lists both companies again.
  gFiltroEmpresa = false;
  FrmEmpresas todas;
  EXPECT_EQ(Listed(todas), 2);
}

// Runs every test once for each database engine the macro names.
ZDR_INSTANTIATE_DB_ENGINES(FrmEmpresasTest);

}  // namespace
