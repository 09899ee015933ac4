// Taking a company over from the tax product's administration database: the
// taxpayers listed, the fields of the one chosen (address, short-name
// fallback, the active representative with the lowest id), a key that reaches
// the other database's statement as a value, the missing database and the
// privilege.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "AppState.h"
#include "CompanyTestSupport.h"
#include "FrmEmpVK.h"
#include "LstUtil.h"

namespace {

class FrmEmpVKTest : public CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped()) return;
    // The data root one level down: the tax product sits in its parent.
    gAppPath = root() + "/zdr";
    QDir().mkpath(gAppPath);
  }
  static void Exec(const DbConn& c, const QString& sql) {
    ASSERT_GE(ExecSql(c, sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString();
  }
  void Admin() {
    const QString path = root() + "/PAR/BD_VK_admin.mdb";
    QDir().mkpath(QFileInfo(path).path());
    DbConnectParams p;
    p.engine = DbEngine::SQLite;
    p.file = path;
    p.walJournal = false;
    DbConn c = DbOpenConnection(p);
    ASSERT_TRUE(c);
    Exec(c, "CREATE TABLE Adm_NContrib (Id_Contrib INTEGER, NC_Rut VARCHAR(12), NC_NomCorto VARCHAR(40), NC_Nombre "
            "VARCHAR(60), NC_Paterno VARCHAR(30), NC_Materno VARCHAR(30), NC_Calle VARCHAR(60), NC_Nro VARCHAR(10), "
            "NC_Depto VARCHAR(10), NC_Fono VARCHAR(20), NC_Fax VARCHAR(20), NC_Ciudad VARCHAR(30), NC_Correo "
            "VARCHAR(60), NC_Giro VARCHAR(60), Id_Comuna INTEGER, Id_Region INTEGER)");
    Exec(c, "CREATE TABLE Adm_Comuna (Id_Comuna INTEGER, Com_Nombre VARCHAR(30))");
    Exec(c, "CREATE TABLE Adm_Region (Id_Region INTEGER, Reg_Nombre VARCHAR(30))");
    Exec(c, "CREATE TABLE Adm_Rep_Contrib (Id_Contrib INTEGER, Id_Rep INTEGER)");
    Exec(c, "CREATE TABLE Adm_Rep_Legal (Id_Rep INTEGER, Rep_Rut VARCHAR(12), Rep_Nombre VARCHAR(30), Rep_Paterno "
            "VARCHAR(30), Rep_Materno VARCHAR(30), Rep_Estado INTEGER)");
    Exec(c, "INSERT INTO Adm_Comuna VALUES (13101, 'Santiago')");
    Exec(c, "INSERT INTO Adm_Region VALUES (13, 'Metropolitana')");
    Exec(c, "INSERT INTO Adm_NContrib VALUES (1, '76111111-6', 'Aromos', 'AGRICOLA', 'LOS', 'AROMOS', 'Los Aromos', "
            "'123', '45', '22 333 4444', '22 333 5555', 'Santiago', 'info@aromos.cl', 'Agricultura', 13101, 13)");
    Exec(c, "INSERT INTO Adm_NContrib VALUES (2, '12345678-5', 'Panadería Sur', NULL, NULL, NULL, 'Ruta 5', '10', "
            "' ', NULL, NULL, 'Osorno', NULL, 'Panadería', 99, 99)");
    // A key with an apostrophe: bound, it finds its row.
    Exec(c, "INSERT INTO Adm_NContrib VALUES (3, '9876543-3''', 'Comilla', 'COMILLA SPA', NULL, NULL, 'Sur', '1', NULL, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    Exec(c, "INSERT INTO Adm_Rep_Legal VALUES (7, '11111111-1', 'Ana', 'Rojas', 'Lagos', 1), (5, '22222222-2', "
            "'Luis', 'Soto', NULL, 0), (9, '13333333-9', 'Eva', 'Paz', 'Rios', 1)");
    Exec(c, "INSERT INTO Adm_Rep_Contrib VALUES (1, 9), (1, 7), (1, 5), (2, 5)");
  }
  static void Select(ListBox* l, const QString& text) {
    for (int i = 0; i < l->ListCount(); ++i)
      if (l->List(i).contains(text)) {
        l->SetListIndex(i);
        return;
      }
    ADD_FAILURE() << "not listed: " << text.toStdString();
  }
};

TEST_P(FrmEmpVKTest, SeleccionarReadsTheTaxpayer) {
  if (IsSkipped()) return;
  Admin();
  FrmEmpVK f;
  ASSERT_EQ(f.Ls_Emp->ListCount(), 3);
  EXPECT_EQ(f.tx_VK->Text(), root() + "/PAR/BD_VK_admin.mdb");
  Select(f.Ls_Emp, "Aromos");
  f.BtImportClick();
  ASSERT_EQ(f.Resultado(), 1);
  const EmpresaDatosRec& d = f.Datos();
  EXPECT_EQ(d.Rut, 76111111);
  EXPECT_EQ(d.RazonSoc, "AGRICOLA LOS AROMOS");
  EXPECT_EQ(d.Direccion, "Los Aromos #123 dpto. 45");
  EXPECT_EQ(d.Comuna, "Santiago");
  EXPECT_EQ(d.Ciudad, "Santiago");
  EXPECT_EQ(d.Region, "Metropolitana");
  EXPECT_EQ(d.Telefono, "22 333 4444");
  EXPECT_EQ(d.Fax, "22 333 5555");
  EXPECT_EQ(d.Email, "info@aromos.cl");
  EXPECT_EQ(d.Giro, "Agricultura");
  EXPECT_EQ(d.Web, "");
  // Active representatives 7 and 9 (5 is inactive): the lowest id.
  EXPECT_EQ(d.RutRep, 11111111);
  EXPECT_EQ(d.NomRep, "Ana Rojas Lagos");
}

// Empty name parts give the short name; a blank apartment leaves the address
// bare; only an inactive representative leaves none.
TEST_P(FrmEmpVKTest, ShortNameAndNoRepresentative) {
  if (IsSkipped()) return;
  Admin();
  FrmEmpVK f;
  Select(f.Ls_Emp, "Panadería Sur");
  f.BtImportClick();
  ASSERT_EQ(f.Resultado(), 1);
  EXPECT_EQ(f.Datos().RazonSoc, "Panadería Sur");
  EXPECT_EQ(f.Datos().Direccion, "Ruta 5 #10");
  EXPECT_EQ(f.Datos().Comuna, "");
  EXPECT_EQ(f.Datos().RutRep, 0);
  EXPECT_EQ(f.Datos().NomRep, "");
  FrmEmpVK g;
  Select(g.Ls_Emp, "Comilla");
  g.BtImportClick();
  ASSERT_EQ(g.Resultado(), 1);
  EXPECT_EQ(g.Datos().RazonSoc, "COMILLA SPA");
}

TEST_P(FrmEmpVKTest, MissingDatabaseAndMissingRight) {
  if (IsSkipped()) return;
  TestDialogs().clearShown();
  {
    FrmEmpVK f;
    EXPECT_EQ(f.Ls_Emp->ListCount(), 0);
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(TestDialogs().messages().front(),
              "No se encuentra la base de VK en\r\n" + root() + "/PAR/BD_VK_admin.mdb");
    f.BtImportClick();
    EXPECT_EQ(f.Resultado(), 2);
  }
  Admin();
  gPrivilegios = kPrivAdministrador & ~static_cast<long>(PrivAdmEmpresas);
  EmpresaDatosRec d;
  d.RazonSoc = "sin tocar";
  TestDialogs().clearShown();
  EXPECT_EQ(FrmEmpVK::FGetEmpresa(d), 2);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_NE(TestDialogs().messages().front().indexOf("no tiene el privilegio"), -1);
  EXPECT_EQ(d.RazonSoc, "sin tocar");
}

// When ZDR_SCREENSHOT_DIR names a folder: the window as a PNG file to look at.
TEST_P(FrmEmpVKTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Admin();
  FrmEmpVK f;
  f.Ls_Emp->SetListIndex(0);
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-emp-vk.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmEmpVKTest);

}  // namespace
