// Taking a company over from the accounting product: the base type chosen by
// the folder, which companies are listed, the company and its cost centres
// read from the company-year file or from the server database, the missing
// file, the folder chosen with "Examinar...", the privilege, and the company
// saved through the company window with its cost centres.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "CompanyTestSupport.h"
#include "FrmEmpContab.h"
#include "FrmEmpresa.h"
#include "Ini.h"
#include "LstUtil.h"
#include "Scrambler.h"

namespace {

// One cost-centre row for the source table. A codigo of "<null>" is written as SQL NULL.
struct CCosto {
  QString codigo;  // "<null>" for NULL
  QString descrip;
  int vigente;
};

class FrmEmpContabTest : public CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped()) return;
    // The folder is stored in the INI file under Config/DiZivovi, which is where the window looks
    // first.
    carpeta_ = root() + "/Contab";
    QDir().mkpath(carpeta_);
    WriteIniKey(gIniFile, "Config", "DiZivovi", carpeta_);
  }

  // Creates the folder, then opens or creates an SQLite file with the WAL journal off.
  static DbConn Sqlite(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    DbConnectParams p;
    p.engine = DbEngine::SQLite;
    p.file = path;
    p.walJournal = false;
    DbConn c = DbOpenConnection(p);
    EXPECT_TRUE(c) << path.toStdString();
    return c;
  }
  // A failed ASSERT returns only from this helper, and the test carries on.
  static void Exec(const DbConn& c, const QString& sql) {
    ASSERT_GE(ExecSql(c, sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString();
  }
  // The product's main tables and companies: {id, short name, RUT, years...}.
  struct Emp {
    long id;
    QString nombre;
    long rut;
    QList<int> anos;
  };
  // Each year of a company becomes one EmpresasAno row, so a company with no years has none. Names
  // are inserted raw, so they must contain no quote.
  static void MainTables(const DbConn& c, const QList<Emp>& emps) {
    Exec(c, "CREATE TABLE Empresas (IdEmpresa INTEGER, NombreCorto VARCHAR(40), Rut INTEGER)");
    Exec(c, "CREATE TABLE EmpresasAno (idEmpresa INTEGER, Ano INTEGER)");
    for (const Emp& e : emps) {
      Exec(c, QString("INSERT INTO Empresas VALUES (%1, '%2', %3)").arg(e.id).arg(e.nombre).arg(e.rut));
      for (int a : e.anos) Exec(c, QString("INSERT INTO EmpresasAno VALUES (%1, %2)").arg(e.id).arg(a));
    }
  }
  // The company tables; withKeys adds the server database's Id and Ano.
  static void EmpresaTables(const DbConn& c, bool withKeys) {
    Exec(c, QString("CREATE TABLE Empresa (RazonSocial VARCHAR(80), Calle VARCHAR(60), Numero VARCHAR(10), "
                    "Dpto VARCHAR(10), Telefonos VARCHAR(30), Fax VARCHAR(30), Ciudad VARCHAR(30), Comuna "
                    "VARCHAR(30), email VARCHAR(60), Web VARCHAR(60), RutRepLegal1 VARCHAR(12), RepLegal1 "
                    "VARCHAR(60), Giro VARCHAR(60)%1)")
                .arg(withKeys ? ", Id INTEGER, Ano INTEGER" : ""));
    Exec(c, "CREATE TABLE CentroCosto (idEmpresa INTEGER, Codigo VARCHAR(20), Descripcion VARCHAR(60), "
            "Vigente INTEGER)");
  }
  // keys are appended as extra values, for example "10, 2024". Fax is NULL and is read back as
  // empty text.
  static void AddEmpresaRow(const DbConn& c, const QString& razon, const QString& keys = QString()) {
    Exec(c, QString("INSERT INTO Empresa VALUES ('%1', 'Los Carrera', '1450', 'Of. 3', '41 222 3333', NULL, "
                    "'CONCEPCIÓN', 'CONCEPCIÓN', 'conta@bio.cl', 'www.bio.cl', '9876543', 'Ana Pérez', "
                    "'Transporte'%2)")
                .arg(razon, keys.isEmpty() ? QString() : ", " + keys));
  }
  static void AddCCostos(const DbConn& c, long idEmpresa, const QList<CCosto>& l) {
    for (const CCosto& k : l)
      Exec(c, QString("INSERT INTO CentroCosto VALUES (%1, %2, '%3', %4)")
                  .arg(idEmpresa)
                  .arg(k.codigo == "<null>" ? "NULL" : "'" + k.codigo + "'", k.descrip)
                  .arg(k.vigente));
  }
  QString MainFile() const { return carpeta_ + "/Datos/DiZivovi.mdb"; }
  // For example, 2024 and 76111111 give <folder>/Datos/Empresas/2024/76111111.mdb.
  QString EmprAnoFile(int ano, long rut) const {
    return carpeta_ + QString("/Datos/Empresas/%1/%2.mdb").arg(ano).arg(rut);
  }
  // The Access-kind folder: four companies, one already here, one without a year.
  void CarpetaAccess() {
    DbConn m = Sqlite(MainFile());
    MainTables(m, {{1, "Transportes Bío", 76111111, {2023, 2024}},
                   {2, "Abarrotes Sur", 9876543, {2024}},
                   {3, "Sin años", 77777777, {}},
                   {4, "Ya está", 12345678, {2024}}});
    m.reset();
    DbConn y = Sqlite(EmprAnoFile(2024, 76111111));
    EmpresaTables(y, false);
    AddEmpresaRow(y, "TRANSPORTES BÍO BÍO LIMITADA");
    QList<CCosto> l;
    // Codes CC01 to CC21 get Vigente = i % 2, so 11 are current and 10 are not. The blank and NULL
    // codes that follow must be dropped.
    for (int i = 1; i <= 21; ++i) l << CCosto{QString("CC%1").arg(i, 2, 10, QChar('0')), QString("Centro %1").arg(i), i % 2};
    l << CCosto{"", "Sin código", 1} << CCosto{"<null>", "Nulo", 1};
    AddCCostos(y, 1, l);
    // A row of company 2 in company 1's file checks that the reader filters by idEmpresa.
    AddCCostos(y, 2, {{"OTRA", "De otra empresa", 1}});
  }
  static QStringList Items(ListBox* l) {
    QStringList r;
    for (int i = 0; i < l->ListCount(); ++i) r << l->List(i);
    return r;
  }
  // Entries read "<rut>\t<name>". The first entry whose name starts with the given text is
  // selected.
  static void Select(ListBox* l, const QString& startOfName) {
    for (int i = 0; i < l->ListCount(); ++i)
      if (l->List(i).section('\t', 1).startsWith(startOfName)) {
        l->SetListIndex(i);
        return;
      }
    ADD_FAILURE() << "not listed: " << startOfName.toStdString();
  }

  QString carpeta_;
};

TEST_P(FrmEmpContabTest, TheFolderChoosesTheBaseType) {
  if (IsSkipped()) return;
  // No main file and no connection file: the server type, which lacks its settings.
  TestDialogs().clearShown();
  {
    FrmEmpContab f;
    // With no main file and no connection file, the server type is chosen, the cfg path is named
    // in the message, and the result is 2.
    EXPECT_EQ(f.cb_TBase->Text(), "SQL Server");
    EXPECT_EQ(f.Ls_Empr->ListCount(), 0);
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{"Falta configurar las credenciales para conectarse a la base en SQL Server. Debe , esto en "
                          "el archivo\r\n" +
                          carpeta_ + "/DiZivovi.cfg"});
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_EQ(gResForm, 2);
  }
  // With the main file: Access, listed at once.
  CarpetaAccess();
  TestDialogs().clearShown();
  FrmEmpContab f;
  EXPECT_EQ(f.cb_TBase->Text(), "MS Access");
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join("|").toStdString();
  EXPECT_EQ(f.ck_CCosto->Value(), 1);
  EXPECT_EQ(f.tx_DiZivovi->Text(), MainFile());
  // Without the file after all: named, the type stays chosen.
  QFile::remove(MainFile());
  TestDialogs().clearShown();
  // Choosing the type again re-checks the folder. The missing file is named, the list is emptied
  // and the type is kept.
  f.CbTBaseClick();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"No se encuentra la base de ZD Contabilidad en\r\n" + MainFile()});
  EXPECT_EQ(f.cb_TBase->Text(), "MS Access");
  EXPECT_EQ(f.Ls_Empr->ListCount(), 0);
}

// Listed: companies with a year whose RUT number is not here, by name; the
// latest year is the one read.
TEST_P(FrmEmpContabTest, ListsTheCompaniesMissingHere) {
  if (IsSkipped()) return;
  CarpetaAccess();
  struct Caso {
    const char* aqui;  // RUT text of a company here, "" none
    QStringList lista;
  } casos[] = {
      {"", {"  9.876.543-3\tAbarrotes Sur", "76.111.111-6\tTransportes Bío", "12.345.678-5\tYa Está"}},
      {"12345678", {"  9.876.543-3\tAbarrotes Sur", "76.111.111-6\tTransportes Bío"}},
      {"12.345.678-5", {"  9.876.543-3\tAbarrotes Sur", "76.111.111-6\tTransportes Bío"}},  // same number
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aqui);
    // All local companies are removed, so only the case's company is here.
    ASSERT_GE(ExecSql(gDbConn, "DELETE FROM Empresas", false), 0);
    if (*c.aqui) AddEmpresa("Otro nombre aquí", c.aqui);
    FrmEmpContab f;
    EXPECT_EQ(Items(f.Ls_Empr), c.lista);
    const auto& empresas = f.EmpresasContab();
    const auto bio = std::find_if(empresas.begin(), empresas.end(),
                                  [](const EmpresaContabRec& e) { return e.Rut == 76111111; });
    ASSERT_NE(bio, empresas.end());
    // The latest of 2023 and 2024 is the year read.
    EXPECT_EQ(bio->MxAno, 2024);
  }
}

TEST_P(FrmEmpContabTest, SeleccionarReadsTheCompanyAndItsCostCentres) {
  if (IsSkipped()) return;
  CarpetaAccess();
  AddEmpresa("Ya está", "12345678");
  // With the box cleared, the company is still read but no cost centres are taken.
  for (int tick : {1, 0}) {
    SCOPED_TRACE(tick);
    FrmEmpContab f;
    f.ck_CCosto->SetValue(tick);
    Select(f.Ls_Empr, "Transportes");
    f.BtImportClick();
    ASSERT_EQ(f.Resultado(), 1);
    EXPECT_EQ(gResForm, 1);
    const EmpresaDatosRec& d = f.Datos();
    EXPECT_EQ(d.Rut, 76111111);
    EXPECT_EQ(d.RazonSoc, "TRANSPORTES BÍO BÍO LIMITADA");
    // Calle, Numero and Dpto are joined with spaces.
    EXPECT_EQ(d.Direccion, "Los Carrera 1450 Of. 3");
    EXPECT_EQ(d.Telefono, "41 222 3333");
    EXPECT_EQ(d.Fax, "");
    EXPECT_EQ(d.Ciudad, "CONCEPCIÓN");
    EXPECT_EQ(d.Comuna, "CONCEPCIÓN");
    EXPECT_EQ(d.Email, "conta@bio.cl");
    EXPECT_EQ(d.Web, "www.bio.cl");
    // The representative's RUT text is read as a number.
    EXPECT_EQ(d.RutRep, 9876543);
    EXPECT_EQ(d.NomRep, "Ana Pérez");
    EXPECT_EQ(d.Giro, "Transporte");
    if (tick == 0) {
      EXPECT_TRUE(d.CCostos.empty());
      continue;
    }
    // All 21 with a code, none of the other company, in the order read.
    ASSERT_EQ(d.CCostos.size(), 21u);
    EXPECT_EQ(d.CCostos.front().Codigo, "CC01");
    EXPECT_EQ(d.CCostos.front().Descrip, "Centro 1");
    EXPECT_TRUE(d.CCostos.front().Vigente);
    // CC02 has i = 2, so 2 % 2 = 0 and it is not current.
    EXPECT_FALSE(d.CCostos[1].Vigente);
    EXPECT_EQ(d.CCostos.back().Codigo, "CC21");
  }
}

TEST_P(FrmEmpContabTest, MissingCompanyYearFileIsNamedAndNothingTaken) {
  if (IsSkipped()) return;
  CarpetaAccess();
  // The company-year file of a company without its Empresa row.
  DbConn y = Sqlite(EmprAnoFile(2024, 12345678));
  EmpresaTables(y, false);
  y.reset();
  struct Caso {
    const char* nombre;
    QStringList mensajes;
  } casos[] = {
      {"Abarrotes", {"No se encontró el archivo de base de datos de la empresa-año en\r\n" + EmprAnoFile(2024, 9876543)}},
      {"Ya Está", {}},  // no Empresa row: nothing taken, nothing said
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FrmEmpContab f;
    // The window is shown so the test can check that a failed take leaves it open.
    f.show();
    Select(f.Ls_Empr, c.nombre);
    TestDialogs().clearShown();
    f.BtImportClick();
    EXPECT_EQ(TestDialogs().messages(), c.mensajes);
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_TRUE(f.isVisible());
    f.hide();
  }
}

TEST_P(FrmEmpContabTest, ExaminarChangesTheFolderAndClearsTheType) {
  if (IsSkipped()) return;
  CarpetaAccess();
  const QString otra = root() + "/Otra/ZD";
  QDir().mkpath(otra);
  FrmEmpContab f;
  ASSERT_GT(f.Ls_Empr->ListCount(), 0);
  // A cancelled dialog changes nothing.
  TestDialogs().answerText(std::nullopt);
  f.BtFilesClick();
  EXPECT_GT(f.Ls_Empr->ListCount(), 0);
  // The chosen file's folder becomes the folder. It is saved in the INI file, the type is cleared
  // and the list is emptied.
  TestDialogs().answerText(otra + "/DiZivovi.cfg");
  f.BtFilesClick();
  EXPECT_EQ(f.Ls_Empr->ListCount(), 0);
  EXPECT_EQ(f.cb_TBase->ListIndex(), -1);
  EXPECT_EQ(f.tx_DiZivovi->Text(), otra);
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "DiZivovi", ""), otra);
  // The next opening starts there.
  TestDialogs().clearShown();
  FrmEmpContab g;
  EXPECT_EQ(g.CarpetaContab(), otra);
  // The new folder has no main file, so the server type is chosen.
  EXPECT_EQ(g.cb_TBase->Text(), "SQL Server");
}

TEST_P(FrmEmpContabTest, WithoutTheRightNothingOpens) {
  if (IsSkipped()) return;
  CarpetaAccess();
  // The user keeps every administrator right except PrivAdmEmpresas.
  gPrivilegios = kPrivAdministrador & ~static_cast<long>(PrivAdmEmpresas);
  EmpresaDatosRec d;
  d.RazonSoc = "sin tocar";
  TestDialogs().clearShown();
  // The window does not open, 2 is returned and d is left untouched.
  EXPECT_EQ(FrmEmpContab::FGetEmprContab(d), 2);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_NE(TestDialogs().messages().front().indexOf("no tiene el privilegio"), -1);
  EXPECT_EQ(d.RazonSoc, "sin tocar");
}

// The company taken is completed in "Datos Empresa" and saved with its cost centres.
TEST_P(FrmEmpContabTest, TakenCompanyIsSavedWithItsCostCentres) {
  if (IsSkipped()) return;
  CarpetaAccess();
  FrmEmpContab f;
  Select(f.Ls_Empr, "Transportes");
  f.BtImportClick();
  ASSERT_EQ(f.Resultado(), 1);
  // The window opens in new-company mode with the data taken from the accounting folder.
  FrmEmpresa e(FrmEmpresa::ModoNuevo, FrmEmpresa::OrigenContab, &f.Datos());
  EXPECT_EQ(C<TextBox>(&e, "tx_Rut")->Text(), "76.111.111-6");
  EXPECT_EQ(C<Label>(&e, "la_CCostos")->text(), "Incluye 21 C. Costos");
  C<CommandButton>(&e, "bt_Aceptar")->click();
  // The save opens the new company, so gIdEmpresa points at it.
  ASSERT_EQ(e.Result(), 1);
  EXPECT_EQ(Text(QString("SELECT RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(gIdEmpresa)),
            "TRANSPORTES BÍO BÍO LIMITADA");
  EXPECT_EQ(Scalar(QString("SELECT Count(*) FROM CCostos WHERE idEmpresa=%1").arg(gIdEmpresa)), 21);
  // The 10 even-numbered codes are not current.
  EXPECT_EQ(Scalar(QString("SELECT Count(*) FROM CCostos WHERE idEmpresa=%1 AND Vigente=0").arg(gIdEmpresa)), 10);
  // Now here: no longer listed.
  FrmEmpContab g;
  EXPECT_EQ(Items(g.Ls_Empr), QStringList({"  9.876.543-3\tAbarrotes Sur", "12.345.678-5\tYa Está"}));
}

// The password is the text after the first '#', trimmed. Text with no '#' comes back whole,
// trailing space included. An empty text or a lone '#' gives an empty password.
TEST(ContabCfgPasswordTest, TextAfterTheFirstHashOrTheWholeText) {
  const struct {
    const char* plain;
    const char* pwd;
  } casos[] = {
      {"DiZivovi# s3cr#eto ", "s3cr#eto"},
      {"sin almohadilla ", "sin almohadilla "},
      {"#", ""},
      {"", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(ContabCfgPassword(ScrambleHex(QString::fromUtf8(c.plain), kScrambleKeyCfg)), QString::fromUtf8(c.pwd));
  }
}

// The server database: read through the connection file, the company row of
// the latest year, its cost centres.
TEST_P(FrmEmpContabTest, ServerDatabaseFromTheConnectionFile) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "the server case needs the PostgreSQL cluster";
  // The process id and a random number keep parallel runs from sharing a database.
  const QString base = QString("zt_contab_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->bounded(1000000));
  DbConnectParams admin = params();
  // The schema is cleared so the admin connection does not depend on the test schema.
  admin.schema.clear();
  DbConn a = DbOpenConnection(admin);
  ASSERT_TRUE(a);
  ASSERT_GE(ExecSql(a, "CREATE DATABASE " + base, false), 0) << gDbErrDesc.toStdString();
  {
    DbConnectParams p = admin;
    p.database = base;
    DbConn c = DbOpenConnection(p);
    ASSERT_TRUE(c);
    MainTables(c, {{10, "Forestal Sur", 76222222, {2023, 2024}}, {11, "Sin años", 77777777, {}}});
    EmpresaTables(c, true);
    // Company 10 has rows for 2023 and 2024, and only the 2024 row must be read. The row with Id
    // 99 belongs to no listed company.
    AddEmpresaRow(c, "FORESTAL SUR 2023", "10, 2023");
    AddEmpresaRow(c, "FORESTAL SUR SPA", "10, 2024");
    AddEmpresaRow(c, "OTRA", "99, 2024");
    // The blank code is dropped, leaving ADM and BOD.
    AddCCostos(c, 10, {{"ADM", "Administración", 1}, {"", "Vacío", 1}, {"BOD", "Bodega", 0}});
  }
  // Without the main file, the folder is read as the server type.
  QFile::remove(MainFile());
  const QString cfg = carpeta_ + "/DiZivovi.cfg";
  WriteIniKey(cfg, "MS Sql", "Host", admin.host);
  WriteIniKey(cfg, "MS Sql", "Port", QString::number(admin.port));
  WriteIniKey(cfg, "MS Sql", "DB", base);
  WriteIniKey(cfg, "MS Sql", "User", admin.user);
  // The stored text is "DiZivovi#" plus the password, which ContabCfgPassword reduces to the
  // password.
  WriteIniKey(cfg, "MS Sql", "Pswk", ScrambleHex("DiZivovi#" + admin.password, kScrambleKeyCfg));
  {
    TestDialogs().clearShown();
    FrmEmpContab f;
    EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join("|").toStdString();
    EXPECT_EQ(f.cb_TBase->Text(), "SQL Server");
    EXPECT_EQ(f.tx_DiZivovi->Text(), "SQL Server; Server=" + admin.host + "; Database=" + base + ";");
    EXPECT_EQ(Items(f.Ls_Empr), QStringList{"76.222.222-1\tForestal Sur"});
    Select(f.Ls_Empr, "Forestal");
    f.BtImportClick();
    ASSERT_EQ(f.Resultado(), 1);
    EXPECT_EQ(f.Datos().RazonSoc, "FORESTAL SUR SPA");
    EXPECT_EQ(f.Datos().Direccion, "Los Carrera 1450 Of. 3");
    ASSERT_EQ(f.Datos().CCostos.size(), 2u);
    EXPECT_EQ(f.Datos().CCostos[1].Codigo, "BOD");
    EXPECT_FALSE(f.Datos().CCostos[1].Vigente);
  }
  // A server that does not answer: no message, an empty list.
  WriteIniKey(cfg, "MS Sql", "DB", base + "_no_existe");
  TestDialogs().clearShown();
  {
    FrmEmpContab f;
    EXPECT_EQ(f.cb_TBase->Text(), "SQL Server");
    EXPECT_EQ(f.Ls_Empr->ListCount(), 0);
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
  }
  // FORCE ends any sessions still open on the test database so the drop succeeds.
  EXPECT_GE(ExecSql(a, "DROP DATABASE IF EXISTS " + base + " WITH (FORCE)", false), 0) << gDbErrDesc.toStdString();
}

// Runs each parameterised test once per configured database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmEmpContabTest);

}  // namespace
