// "Empresas en DAVizozezidoda...": a company of the accounting product is
// picked, completed in "Datos Empresa", saved with its cost centres and then
// open in the main window like a new company.
#include <QDir>
#include <QFileInfo>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FrmMain.h"
#include "Ini.h"
#include "MainTestSupport.h"
#include "ShellTestSupport.h"

namespace {

class EmpContabMenuTest : public MainDbTest {
 protected:
  // Opens a file database at `path`, creating its folders first, with the WAL journal turned off.
  static DbConn Sqlite(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    DbConnectParams p;
    p.file = path;
    p.walJournal = false;
    return DbOpenConnection(p);
  }
  // Fails the test and prints the statement when ExecSql returns a negative value.
  static void Exec(const DbConn& c, const char* sql) { ASSERT_GE(ExecSql(c, sql, false), 0) << sql; }
};

TEST_P(EmpContabMenuTest, TakenCompanyIsSavedAndOpened) {
  if (IsSkipped()) return;
  const QString carpeta = root() + "/Contab";
  {
    // The company list and the years each company has; 7 and 2025 lead to the year file below.
    DbConn m = Sqlite(carpeta + "/Datos/DiZivovi.mdb");
    Exec(m, "CREATE TABLE Empresas (IdEmpresa INTEGER, NombreCorto VARCHAR(40), Rut INTEGER)");
    Exec(m, "CREATE TABLE EmpresasAno (idEmpresa INTEGER, Ano INTEGER)");
    Exec(m, "INSERT INTO Empresas VALUES (7, 'Viña Sol', 76111111)");
    Exec(m, "INSERT INTO EmpresasAno VALUES (7, 2025)");
    // The year file's path is built from the year (2025) and the Rut (76111111) listed in the two
    // rows above.
    DbConn y = Sqlite(carpeta + "/Datos/Empresas/2025/76111111.mdb");
    Exec(y, "CREATE TABLE Empresa (RazonSocial VARCHAR(80), Calle VARCHAR(60), Numero VARCHAR(10), Dpto VARCHAR(10), "
            "Telefonos VARCHAR(30), Fax VARCHAR(30), Ciudad VARCHAR(30), Comuna VARCHAR(30), email VARCHAR(60), "
            "Web VARCHAR(60), RutRepLegal1 VARCHAR(12), RepLegal1 VARCHAR(60), Giro VARCHAR(60))");
    Exec(y, "INSERT INTO Empresa VALUES ('VIÑA SOL SPA', 'Ruta 5', '100', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, 'Luis Soto', 'Vinos')");
    Exec(y, "CREATE TABLE CentroCosto (idEmpresa INTEGER, Codigo VARCHAR(20), Descripcion VARCHAR(60), Vigente INTEGER)");
    // Two cost centres, one of them not Vigente; both are expected to be imported.
    Exec(y, "INSERT INTO CentroCosto VALUES (7, 'BOD', 'Bodega', 1), (7, 'VTA', 'Ventas', 0)");
  }
  // Points the program at the folder that holds Datos.
  WriteIniKey(gIniFile, "Config", "DiZivovi", carpeta);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, 0);
  // Answers the windows as they open: choose the first company and import it, then accept the
  // company form unchanged.
  WindowDriver usuario;
  usuario.On("FrmEmpContab", [](QWidget* w) {
    w->findChild<ListBox*>("Ls_Empr")->SetListIndex(0);
    w->findChild<CommandButton*>("Bt_Import")->click();
  });
  usuario.On("FrmEmpresa", [](QWidget* w) { w->findChild<CommandButton*>("bt_Aceptar")->click(); });
  frm.Click("ME_Contab");
  // On failure, prints the window the driver was still waiting for.
  ASSERT_TRUE(usuario.Done()) << usuario.Waiting().toStdString();
  const long id = Scalar("SELECT idEmpresa FROM Empresas WHERE Rut='76111111'");
  ASSERT_GT(id, 0);
  EXPECT_EQ(gIdEmpresa, id);
  // The name shown comes from RazonSocial in the year file, not from NombreCorto in the list.
  EXPECT_EQ(gEmprRazonSoc, "VIÑA SOL SPA");
  EXPECT_EQ(Scalar(QString("SELECT Count(*) FROM CCostos WHERE idEmpresa=%1").arg(id)), 2);
}

ZDR_INSTANTIATE_DB_ENGINES(EmpContabMenuTest);

}  // namespace
