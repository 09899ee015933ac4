// The copy of a company of the Access edition: an edition made of SQLite
// files (its main database and the company's), whose ids collide with the
// ones already here; every reference of the copied rows must point to the
// copied rows, shared code rows are not doubled, and a refused row leaves
// nothing behind.
#include <QDir>

#include "FrmImpEmpresaAcc.h"
#include "GrabaTx.h"
#include "ImportTestSupport.h"

namespace {

// Runs statements on a new SQLite file.
void Edicion(const QString& path, const QStringList& sqls) {
  // Each statement runs on its own connection, closed at the end, so the files are complete before
  // the window opens them. The same helper is used again to add tables to the files SetUp made.
  DbConnectParams p;
  p.engine = DbEngine::SQLite;
  p.file = path;
  p.walJournal = false;
  DbConn c = DbOpenConnection(p);
  // An ASSERT inside a void helper returns only from the helper. The calling test goes on and
  // reports the failure at its end.
  ASSERT_TRUE(c) << path.toStdString();
  // Bound, so that a doubled apostrophe stays one apostrophe.
  for (const QString& s : sqls)
    ASSERT_GE(ExecSqlParams(c, s, {}, false), 0) << s.toStdString() << " " << gDbErrDesc.toStdString();
  c->Close();
}

class FrmImpEmpresaAccTest : public ImportTest {
 protected:
  // The order is base SetUp, skip check, privilege, folders, local rows, then the edition's main
  // file and company file. The company file name joins the RUT and the edition's id, 76111111_7,
  // in an Empresas subfolder beside ZDRemu.mdb.
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    // Importing needs the right to define companies. The refusal test lowers it to PrivIngRemun
    // and expects kMsgSinPrivGrabar.
    gPrivilegios = PrivAdmEmpresas;
    dir_ = root() + QStringLiteral("/Edicion/");
    ASSERT_TRUE(QDir().mkpath(dir_ + QStringLiteral("Empresas")));
    // What is here already: a company with an employee, a bank, two AFPs.
    for (const char* sql : {"DELETE FROM AFP", "DELETE FROM Bancos", "DELETE FROM Regiones",
                            "INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('11111111', 'Otra', 202201)",
                            "INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco Local', '999')",
                            "INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco de Chile', '001')",
                            "INSERT INTO AFP (AFP, CodPrevired) VALUES ('Cuprum', '03')",
                            "INSERT INTO AFP (AFP, CodPrevired) VALUES ('Habitat', '05')"})
      ASSERT_GE(ExecSql(conn(), QString::fromUtf8(sql)), 0) << sql;
    // The employee is tied to idEmpresa 1. The first test checks that company 1 still has exactly
    // this one employee after the copy.
    idOtraEmpl_ = InsertOutputId(conn(), "INSERT INTO Empleados (idEmpresa, Rut, Nombre) VALUES (1, '5', 'Ajeno')", "idEmpl");
    // Two edition companies fill the combo. Company 7 uses bank id 2, which is '001', already here
    // under another id. Company 8 serves the case of a RUT that already exists. The doubled
    // apostrophe in O''HIGGINS is stored as one. Param has a row per company, so only one must
    // follow company 7. ComisAFP rate 1 belongs to Habitat ('05', already here) and rate 2 to
    // Modelo ('34', new).
    Edicion(dir_ + QStringLiteral("ZDRemu.mdb"),
            {"CREATE TABLE Empresas (idEmpresa INTEGER PRIMARY KEY, Rut TEXT, RazonSoc TEXT, AnoMes INTEGER, idBanco INTEGER, "
             "Direccion TEXT)",
             "INSERT INTO Empresas VALUES (7, '76111111', 'PANADERÍA O''HIGGINS', 202301, 2, NULL)",
             "INSERT INTO Empresas VALUES (8, '76222222', 'Beta', 202301, 1, 'x')",
             "CREATE TABLE Bancos (idBanco INTEGER PRIMARY KEY, Banco TEXT, CodSBIF TEXT)",
             "INSERT INTO Bancos VALUES (1, 'Banco Nuevo', '037')", "INSERT INTO Bancos VALUES (2, 'Banco de Chile', '001')",
             "CREATE TABLE Param (idEmpresa INTEGER, Tipo TEXT, Codigo INTEGER, Valor TEXT)",
             "INSERT INTO Param VALUES (7, 'CONFIG', 1, '1')", "INSERT INTO Param VALUES (8, 'CONFIG', 1, '0')",
             "CREATE TABLE AFP (idAFP INTEGER PRIMARY KEY, AFP TEXT, CodPrevired TEXT)",
             "INSERT INTO AFP VALUES (1, 'Habitat', '05')", "INSERT INTO AFP VALUES (2, 'Modelo', '34')",
             "CREATE TABLE ComisAFP (idComisAFP INTEGER PRIMARY KEY, AnoMes INTEGER, idAFP INTEGER, Comision REAL)",
             "INSERT INTO ComisAFP VALUES (1, 202301, 1, 0.0127)", "INSERT INTO ComisAFP VALUES (2, 202301, 2, 0.0058)",
             "CREATE TABLE Regiones (idRegion INTEGER PRIMARY KEY, CodRegion INTEGER, Region TEXT)",
             "INSERT INTO Regiones VALUES (1, 6, 'Libertador General Bernardo O''Higgins')"});
    // In the company file, Ana (id 1) has edition AFP 2, which is Modelo, and bank 1, which is
    // Banco Nuevo. Luis (id 2) has AFP 1, which is Habitat, no code and no bank. Luis's CausaFiniq
    // points to his MovPersonal 1. Ana has two Reliquidacion rows, each with its own DetReliq.
    // Resumen has no id column, so it can follow only through idEmpresa and idEmpl.
    Edicion(dir_ + QStringLiteral("Empresas/76111111_7.mdb"),
            {"CREATE TABLE AnoMesEmpr (idAnoMesEmp INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, Cierre INTEGER, "
             "PorcSeguro REAL)",
             "INSERT INTO AnoMesEmpr VALUES (1, 7, 202301, 1, 0.0093)",
             "CREATE TABLE Empleados (idEmpl INTEGER PRIMARY KEY, idEmpresa INTEGER, Rut TEXT, Codigo TEXT, Nombre TEXT, "
             "idAFP INTEGER, idBanco INTEGER)",
             "INSERT INTO Empleados VALUES (1, 7, '12345678', 'A1', 'Rojas, Ana', 2, 1)",
             "INSERT INTO Empleados VALUES (2, 7, '9876543', NULL, 'O''Brien, Luis', 1, NULL)",
             "CREATE TABLE Sueldos (idSueldos INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, idEmpl INTEGER, "
             "SueldoBase REAL, idAFP INTEGER)",
             "INSERT INTO Sueldos VALUES (1, 7, 202301, 1, 500000.5, 2)", "INSERT INTO Sueldos VALUES (2, 7, 202301, 2, 410000, 1)",
             "CREATE TABLE MovPersonal (idMovPersonal INTEGER PRIMARY KEY, idEmpresa INTEGER, idEmpl INTEGER, AnoMes INTEGER, "
             "TipoMov INTEGER, Desde INTEGER, Hasta INTEGER)",
             "INSERT INTO MovPersonal VALUES (1, 7, 2, 202301, 2, 0, 44957)",
             "CREATE TABLE CausaFiniq (idCausa INTEGER PRIMARY KEY, idEmpresa INTEGER, idEmpl INTEGER, idMovPersonal INTEGER, "
             "CodArtic INTEGER)",
             "INSERT INTO CausaFiniq VALUES (1, 7, 2, 1, 161)",
             "CREATE TABLE Reliquidacion (idReliq INTEGER PRIMARY KEY, idEmpresa INTEGER, idEmpl INTEGER, AnoMes INTEGER, "
             "AnoMesInicio INTEGER, AnoMesTermino INTEGER)",
             "INSERT INTO Reliquidacion VALUES (1, 7, 1, 202301, 202211, 202212)",
             "INSERT INTO Reliquidacion VALUES (2, 7, 1, 202302, 202211, 202212)",
             "CREATE TABLE DetReliq (idDetRel INTEGER PRIMARY KEY, idReliq INTEGER, idEmpl INTEGER, AnoMes INTEGER, "
             "idEmpresa INTEGER, TotTrib INTEGER)",
             "INSERT INTO DetReliq VALUES (1, 1, 1, 202211, 7, 100)", "INSERT INTO DetReliq VALUES (2, 2, 1, 202211, 7, 200)",
             "CREATE TABLE RH_GrupoFamiliar (Id INTEGER PRIMARY KEY, IdEmpresa INTEGER, idEmpl INTEGER, NombreCarga TEXT)",
             "INSERT INTO RH_GrupoFamiliar VALUES (1, 7, 2, 'Hija')",
             "CREATE TABLE Resumen (idEmpresa INTEGER, idEmpl INTEGER, AnoMes INTEGER, Liquido INTEGER, CredCCAFCodCaja TEXT, "
             "idAFP INTEGER)",
             "INSERT INTO Resumen VALUES (7, 1, 202301, 450000, '01', 2)"});
  }
  // The window reads the edition from dir_; it has no parent and is freed by the unique_ptr.
  std::unique_ptr<FrmImpEmpresaAcc> Ventana() { return std::make_unique<FrmImpEmpresaAcc>(nullptr, dir_); }
  // Picks the combo entry whose text ends with the given text. " [7]" picks the entry shown as
  // name and "[7]", like "Beta [8]" in the refusal message. A missing entry fails the ASSERT,
  // which returns only from Elige.
  void Elige(FrmImpEmpresaAcc& f, const QString& texto) {
    const int i = f.cb_Empr->findText(texto, Qt::MatchEndsWith);
    ASSERT_GE(i, 0) << texto.toStdString();
    f.cb_Empr->setCurrentIndex(i);
  }
  QString dir_;
  long idOtraEmpl_ = 0;
};

TEST_P(FrmImpEmpresaAccTest, EveryReferenceOfTheCopiedRowsPointsToTheCopiedRows) {
  if (IsSkipped()) return;
  auto f = Ventana();
  // Both rows of the edition's Empresas are offered.
  EXPECT_EQ(f->cb_Empr->count(), 2);
  Elige(*f, QStringLiteral(" [7]"));
  EXPECT_EQ(f->la_Rut->text(), FmtRut(76111111));
  ASSERT_TRUE(f->Importar()) << f->tx_Info->Text().toStdString();
  // The copy gets an id of this database. Being above 1, it is not company 1.
  const long id = Scalar("SELECT idEmpresa FROM Empresas WHERE Rut='76111111'");
  ASSERT_GT(id, 1);
  EXPECT_EQ(Val(QStringLiteral("SELECT RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(id)).toString(),
            QStringLiteral("PANADERÍA O'HIGGINS"));
  // Scalar reads CodSBIF '001' as the number 1. This shows that edition bank 2 was matched to the
  // Banco de Chile row already here.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT b.CodSBIF FROM Empresas e INNER JOIN Bancos b ON e.idBanco=b.idBanco WHERE e.idEmpresa=%1").arg(id)), 1);
  // Shared rows: the bank and the AFP already here are used, not doubled.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bancos WHERE CodSBIF='001'"), 1);
  // Two banks here plus Banco Nuevo gives 3.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bancos"), 3);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM AFP WHERE CodPrevired='05'"), 1);
  // Cuprum and Habitat here plus Modelo gives 3.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM AFP"), 3);
  // The LIKE wildcard stands for the apostrophe, so the query needs no quoting.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Regiones WHERE Region LIKE 'Libertador General Bernardo O_Higgins'"), 1);
  // The rates reach the table of rates, each on its own AFP.
  EXPECT_NEAR(Val("SELECT c.Comision FROM ComisAFP c INNER JOIN AFP a ON c.idAFP=a.idAFP WHERE a.CodPrevired='34'").toDouble(), 0.0058, 1e-9);
  EXPECT_NEAR(Val("SELECT c.Comision FROM ComisAFP c INNER JOIN AFP a ON c.idAFP=a.idAFP WHERE a.CodPrevired='05'").toDouble(), 0.0127, 1e-9);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=%1").arg(id)), 1);
  EXPECT_NEAR(Val(QStringLiteral("SELECT PorcSeguro FROM AnoMesEmpr WHERE idEmpresa=%1").arg(id)).toDouble(), 0.0093, 1e-12);
  // Employees and their rows.
  const long ana = Scalar(QStringLiteral("SELECT idEmpl FROM Empleados WHERE idEmpresa=%1 AND Rut='12345678'").arg(id));
  const long luis = Scalar(QStringLiteral("SELECT idEmpl FROM Empleados WHERE idEmpresa=%1 AND Rut='9876543'").arg(id));
  ASSERT_GT(ana, 0);
  ASSERT_GT(luis, 0);
  EXPECT_EQ(Val(QStringLiteral("SELECT Nombre FROM Empleados WHERE idEmpl=%1").arg(luis)).toString(), QStringLiteral("O'Brien, Luis"));
  // A NULL in the edition must stay NULL, not become an empty text.
  EXPECT_TRUE(Val(QStringLiteral("SELECT Codigo FROM Empleados WHERE idEmpl=%1").arg(luis)).isNull());
  // Ana's edition references AFP 2 and bank 1 must arrive as Modelo '34' and Banco Nuevo '037',
  // read here as 34 and 37.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT a.CodPrevired FROM Empleados e INNER JOIN AFP a ON e.idAFP=a.idAFP WHERE e.idEmpl=%1").arg(ana)), 34);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT b.CodSBIF FROM Empleados e INNER JOIN Bancos b ON e.idBanco=b.idBanco WHERE e.idEmpl=%1").arg(ana)), 37);
  EXPECT_NEAR(Val(QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE idEmpl=%1").arg(ana)).toDouble(), 500000.5, 1e-9);
  // No Sueldos row of the copy may point to an employee other than the two copied ones.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=%1 AND idEmpl NOT IN (%2,%3)").arg(id).arg(ana).arg(luis)), 0);
  // The termination points to its movement, both to the employee.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CausaFiniq c INNER JOIN MovPersonal m ON c.idMovPersonal=m.idMovPersonal "
                                  "WHERE c.idEmpresa=%1 AND c.idEmpl=%2 AND m.idEmpl=%2 AND m.idEmpresa=%1").arg(id).arg(luis)),
            1);
  // Each detail row points to its own reliquidation.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DetReliq d INNER JOIN Reliquidacion r ON d.idReliq=r.idReliq "
                                  "WHERE d.idEmpresa=%1 AND r.idEmpl=%2 AND d.idEmpl=%2 AND "
                                  "((d.TotTrib=100 AND r.AnoMes=202301) OR (d.TotTrib=200 AND r.AnoMes=202302))").arg(id).arg(ana)),
            2);
  // RH_GrupoFamiliar spells its column IdEmpresa; its single row must point to Luis's new id.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT idEmpl FROM RH_GrupoFamiliar WHERE IdEmpresa=%1").arg(id)), luis);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT idEmpl FROM Resumen WHERE idEmpresa=%1").arg(id)), ana);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE idEmpresa=1"), 1) << "the other company is untouched";
  // The progress box lists the tables, the missing ones named.
  const QString info = f->tx_Info->Text();
  // Each line of the progress box ends in CRLF, so the check includes the line end to avoid
  // matching a longer number.
  EXPECT_TRUE(info.contains(QStringLiteral("Empleados: 2\r\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("AFP: 1\r\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Isapres: no existe en la versión Access, se omite"))) << info.toStdString();
  EXPECT_TRUE(info.endsWith(QStringLiteral("Importación Finalizada"))) << info.toStdString();
  // After a successful import the button is disabled, so the same company cannot be imported twice
  // from this window.
  EXPECT_FALSE(f->bt_Import->isEnabled());
}

// The shared code tables are found here by their Previred code, under other
// ids than the edition's (here in the opposite order); the company's own rows
// get new ids. Every reference of a copied row must follow: the health plan
// to its Isapre, the savings to their APV institution and AFP, the fund
// credits and the salary row to their fund, a leave and an absence to their
// movement, a vacation's later month to its first, a cost centre to its
// parent (written after it), a post to its cost centre, a foreigner to his
// country.
TEST_P(FrmImpEmpresaAccTest, EveryReferenceFollowsItsRowAcrossTheCopy) {
  if (IsSkipped()) return;
  // The code rows here are inserted in the opposite order to the edition's, so a reference copied
  // without translation lands on the wrong Isapre, APV institution, fund or country.
  for (const char* sql : {"DELETE FROM Isapres", "DELETE FROM NombresAPV", "DELETE FROM Cajas", "DELETE FROM Paises",
                          "INSERT INTO Paises (Pais, CodPais) VALUES ('Perú', 'PE')",
                          "INSERT INTO Paises (Pais, CodPais) VALUES ('Haití', 'HT')",
                          "INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Colmena', '02')",
                          "INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Consalud', '09')",
                          "INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Principal', '12')",
                          "INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Security', '11')",
                          "INSERT INTO Cajas (Caja, CodPrevired) VALUES ('La Araucana', '02')",
                          "INSERT INTO Cajas (Caja, CodPrevired) VALUES ('Los Andes', '01')"})
    ASSERT_GE(ExecSql(conn(), QString::fromUtf8(sql)), 0) << sql;
  // The edition's main file gains the same four tables with the same codes, numbered 1 and 2 in
  // the other order.
  Edicion(dir_ + QStringLiteral("ZDRemu.mdb"),
          {"CREATE TABLE Isapres (idIsapre INTEGER PRIMARY KEY, Isapre TEXT, CodPrevired TEXT)",
           "INSERT INTO Isapres VALUES (1, 'Consalud', '09')", "INSERT INTO Isapres VALUES (2, 'Colmena', '02')",
           "CREATE TABLE NombresAPV (idAPV INTEGER PRIMARY KEY, APV TEXT, CodPrevired TEXT)",
           "INSERT INTO NombresAPV VALUES (1, 'Security', '11')", "INSERT INTO NombresAPV VALUES (2, 'Principal', '12')",
           "CREATE TABLE Cajas (idCaja INTEGER PRIMARY KEY, Caja TEXT, CodPrevired TEXT)",
           "INSERT INTO Cajas VALUES (1, 'Los Andes', '01')", "INSERT INTO Cajas VALUES (2, 'La Araucana', '02')",
           "CREATE TABLE Paises (idPais INTEGER PRIMARY KEY, Pais TEXT, CodPais TEXT)",
           "INSERT INTO Paises VALUES (1, 'Haití', 'HT')", "INSERT INTO Paises VALUES (2, 'Perú', 'PE')"});
  // Ana is employee 1 of the edition and Luis employee 2.
  Edicion(dir_ + QStringLiteral("Empresas/76111111_7.mdb"),
          {"ALTER TABLE Sueldos ADD COLUMN IdCajaEmpl INTEGER", "UPDATE Sueldos SET IdCajaEmpl=1 WHERE idEmpl=1",
           "ALTER TABLE Empleados ADD COLUMN idPais INTEGER", "UPDATE Empleados SET idPais=1 WHERE idEmpl=2",
           "CREATE TABLE RH_AdicEmpl (Id INTEGER PRIMARY KEY, IdEmpresa INTEGER, idEmpl INTEGER, idPais INTEGER)",
           "INSERT INTO RH_AdicEmpl VALUES (3, 7, 1, 2)",
           "CREATE TABLE IsapreEmp (idIsapreEmp INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, idEmpl INTEGER, "
           "idIsapre INTEGER, ValorUf REAL)",
           "INSERT INTO IsapreEmp VALUES (4, 7, 202301, 1, 1, 3.5)",
           "CREATE TABLE APVEmp (idAPVEmp INTEGER PRIMARY KEY, AnoMes INTEGER, idEmpresa INTEGER, idEmpl INTEGER, idAPV INTEGER, "
           "ValorAPV REAL)",
           "INSERT INTO APVEmp VALUES (4, 202301, 7, 1, 1, 50000)",
           "CREATE TABLE APVCEmp (IdAPVCEmp INTEGER PRIMARY KEY, AnoMes INTEGER, idEmpresa INTEGER, idEmpl INTEGER, idAPV INTEGER, "
           "ValorEmpleado REAL)",
           "INSERT INTO APVCEmp VALUES (4, 202301, 7, 1, 2, 20000)",
           "CREATE TABLE CredCaja (IdCredCaja INTEGER PRIMARY KEY, AnoMes INTEGER, idEmpresa INTEGER, idEmpl INTEGER, "
           "idCaja INTEGER, ValorCuota REAL)",
           "INSERT INTO CredCaja VALUES (4, 202301, 7, 1, 1, 30000)",
           "CREATE TABLE Cuenta2Emp (IdCuenta2Emp INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, idEmpl INTEGER, "
           "idAFP INTEGER, ValorCuenta2 REAL)",
           "INSERT INTO Cuenta2Emp VALUES (4, 7, 202301, 1, 1, 10000)",
           "CREATE TABLE AfiliadoVoluntario (IdAfVol INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, idEmpl INTEGER, "
           "idAFP INTEGER, ValorCapVol REAL)",
           "INSERT INTO AfiliadoVoluntario VALUES (4, 7, 202301, 2, 1, 15000)",
           "CREATE TABLE EmplHist (idEmpresa INTEGER, idEmpl INTEGER, AnoMes INTEGER, idAFP INTEGER)",
           "INSERT INTO EmplHist VALUES (7, 1, 202301, 2)",
           "INSERT INTO MovPersonal VALUES (5, 7, 1, 202301, 3, 44935, 44939)",
           "INSERT INTO MovPersonal VALUES (9, 7, 1, 202301, 11, 44942, 44942)",
           "CREATE TABLE Licencias (idLicencia INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, idEmpl INTEGER, "
           "DiaInicio INTEGER, nDias REAL, IdMovPersonal INTEGER)",
           "INSERT INTO Licencias VALUES (6, 7, 202301, 1, 9, 5, 5)",
           "CREATE TABLE DiasLibres (idDia INTEGER PRIMARY KEY, idEmpresa INTEGER, AnoMes INTEGER, idEmpl INTEGER, "
           "DiaInicio INTEGER, nDias REAL, Tipo INTEGER, IdMovPersonal INTEGER, IdInicio INTEGER)",
           "INSERT INTO DiasLibres VALUES (10, 7, 202301, 1, 16, 1, 6, 9, 0)",
           "INSERT INTO DiasLibres VALUES (11, 7, 202301, 2, 23, 9, 1, 0, 0)",
           "INSERT INTO DiasLibres VALUES (12, 7, 202302, 2, 1, 6, 1, 0, 11)",
           "CREATE TABLE CCostos (idCCosto INTEGER PRIMARY KEY, idEmpresa INTEGER, CCosto TEXT, Descrip TEXT)",
           "INSERT INTO CCostos VALUES (3, 7, 'BOD', 'Bodega')",
           "CREATE TABLE CCostosAdv (IdCCostoAdv INTEGER PRIMARY KEY, IdEmpresa INTEGER, idPadre INTEGER, Codigo TEXT, "
           "Nivel INTEGER, Nombre TEXT)",
           "INSERT INTO CCostosAdv VALUES (4, 7, 7, 'A1', 2, 'Hornos')", "INSERT INTO CCostosAdv VALUES (7, 7, 0, 'A', 1, 'Planta')",
           "CREATE TABLE EmplCCostosAdv (IdEmplCCostoAdv INTEGER PRIMARY KEY, idEmpl INTEGER, IdEmpresa INTEGER, "
           "AnoMes INTEGER, IdCCostoAdv INTEGER, Porcentaje REAL)",
           "INSERT INTO EmplCCostosAdv VALUES (8, 2, 7, 202301, 4, 1)",
           "CREATE TABLE RH_HistorialEmpresa (Id INTEGER PRIMARY KEY, IdEmpresa INTEGER, idEmpl INTEGER, NombreObra TEXT, "
           "IdCCosto INTEGER)",
           "INSERT INTO RH_HistorialEmpresa VALUES (5, 7, 2, 'Obra Norte', 3)"});
  // In the company file, the leave's IdMovPersonal 5 and the free day's 9 name movements added
  // here. DiasLibres 12 points through IdInicio 11 to Luis's first month. CCostosAdv 4 has parent
  // 7, a row with a higher id. The post row points to CCostos 3.
  auto f = Ventana();
  Elige(*f, QStringLiteral(" [7]"));
  // Importar returns false on failure, and the ASSERT prints the progress box to show where it
  // stopped.
  ASSERT_TRUE(f->Importar()) << f->tx_Info->Text().toStdString();
  const long id = Scalar("SELECT idEmpresa FROM Empresas WHERE Rut='76111111'");
  const long ana = Scalar(QStringLiteral("SELECT idEmpl FROM Empleados WHERE idEmpresa=%1 AND Rut='12345678'").arg(id));
  const long luis = Scalar(QStringLiteral("SELECT idEmpl FROM Empleados WHERE idEmpresa=%1 AND Rut='9876543'").arg(id));
  ASSERT_GT(ana, 0);
  ASSERT_GT(luis, 0);
  // Each query finds the copied row through its reference, once.
  const char* const caminos[] = {
      "SELECT Count(*) FROM IsapreEmp r INNER JOIN Isapres i ON r.idIsapre=i.idIsapre WHERE r.idEmpl=%2 AND i.CodPrevired='09'",
      "SELECT Count(*) FROM APVEmp r INNER JOIN NombresAPV n ON r.idAPV=n.idAPV WHERE r.idEmpl=%2 AND n.CodPrevired='11'",
      "SELECT Count(*) FROM APVCEmp r INNER JOIN NombresAPV n ON r.idAPV=n.idAPV WHERE r.idEmpl=%2 AND n.CodPrevired='12'",
      "SELECT Count(*) FROM CredCaja r INNER JOIN Cajas c ON r.idCaja=c.idCaja WHERE r.idEmpl=%2 AND c.CodPrevired='01'",
      "SELECT Count(*) FROM Sueldos r INNER JOIN Cajas c ON r.IdCajaEmpl=c.idCaja WHERE r.idEmpl=%2 AND c.CodPrevired='01'",
      "SELECT Count(*) FROM Cuenta2Emp r INNER JOIN AFP a ON r.idAFP=a.idAFP WHERE r.idEmpl=%2 AND a.CodPrevired='05'",
      "SELECT Count(*) FROM AfiliadoVoluntario r INNER JOIN AFP a ON r.idAFP=a.idAFP WHERE r.idEmpl=%3 AND a.CodPrevired='05'",
      "SELECT Count(*) FROM EmplHist r INNER JOIN AFP a ON r.idAFP=a.idAFP WHERE r.idEmpl=%2 AND a.CodPrevired='34'",
      "SELECT Count(*) FROM Licencias l INNER JOIN MovPersonal m ON l.IdMovPersonal=m.idMovPersonal WHERE l.idEmpl=%2 AND "
      "m.idEmpl=%2 AND m.idEmpresa=%1 AND m.TipoMov=3",
      "SELECT Count(*) FROM DiasLibres d INNER JOIN MovPersonal m ON d.IdMovPersonal=m.idMovPersonal WHERE d.idEmpl=%2 AND "
      "m.idEmpl=%2 AND m.idEmpresa=%1 AND m.TipoMov=11 AND d.Tipo=6",
      "SELECT Count(*) FROM DiasLibres d INNER JOIN DiasLibres p ON d.IdInicio=p.idDia WHERE d.idEmpl=%3 AND d.AnoMes=202302 "
      "AND p.idEmpl=%3 AND p.AnoMes=202301 AND p.DiaInicio=23 AND p.idEmpresa=%1",
      "SELECT Count(*) FROM CCostosAdv h INNER JOIN CCostosAdv p ON h.idPadre=p.IdCCostoAdv WHERE h.Nombre='Hornos' AND "
      "p.Nombre='Planta' AND h.IdEmpresa=%1 AND p.IdEmpresa=%1",
      "SELECT Count(*) FROM EmplCCostosAdv e INNER JOIN CCostosAdv h ON e.IdCCostoAdv=h.IdCCostoAdv INNER JOIN CCostosAdv p "
      "ON h.idPadre=p.IdCCostoAdv WHERE e.idEmpl=%3 AND h.Nombre='Hornos' AND p.Nombre='Planta'",
      "SELECT Count(*) FROM RH_HistorialEmpresa r INNER JOIN CCostos c ON r.IdCCosto=c.idCCosto WHERE r.idEmpl=%3 AND "
      "c.CCosto='BOD' AND c.idEmpresa=%1",
      "SELECT Count(*) FROM Empleados e INNER JOIN Paises p ON e.idPais=p.idPais WHERE e.idEmpl=%3 AND p.CodPais='HT'",
      "SELECT Count(*) FROM RH_AdicEmpl r INNER JOIN Paises p ON r.idPais=p.idPais WHERE r.idEmpl=%2 AND p.CodPais='PE'",
  };
  // Each query filters on what the edition row pointed to. For example, Ana's IsapreEmp names
  // Isapre 1, which is Consalud '09' in the edition but not the first row here, so the count is 1
  // only if the id was translated.
  for (const char* sql : caminos) {
    // %1 the company, %2 Ana, %3 Luis; each query names the ones it needs.
    const QString q = QString::fromUtf8(sql)
                          .replace(QStringLiteral("%1"), QString::number(id))
                          .replace(QStringLiteral("%2"), QString::number(ana))
                          .replace(QStringLiteral("%3"), QString::number(luis));
    // Streaming the raw query names the reference that failed to follow.
    EXPECT_EQ(Scalar(q), 1) << sql;
  }
  // What stays without a reference stays so: the tree's root, the first
  // month of the vacation, the vacation without movement.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT idPadre FROM CCostosAdv WHERE Nombre='Planta' AND IdEmpresa=%1").arg(id)), 0);
  // Luis's first-month row has IdInicio 0 and IdMovPersonal 0, and the sum stays 0 only if neither
  // became an id.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT IdInicio + IdMovPersonal FROM DiasLibres WHERE idEmpl=%1 AND AnoMes=202301").arg(luis)),
            0);
  // The shared rows here are used, not doubled.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Isapres"), 2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM NombresAPV"), 2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Cajas"), 2);
}

// The first part makes a late table refuse one row, after many others are written, and checks the
// whole copy is undone. The second part answers No to a RUT that is already here. The third drops
// the privilege.
TEST_P(FrmImpEmpresaAccTest, ARefusedRowOrAnExistingRutLeavesEverythingAsItWas) {
  if (IsSkipped()) return;
  // Counts from before the import, to compare after the refused copy.
  const long empresas = Scalar("SELECT Count(*) FROM Empresas");
  const long bancos = Scalar("SELECT Count(*) FROM Bancos");
  // The refused row is Ana's second DetReliq, the one with TotTrib 200.
  Rechaza(QStringLiteral("DetReliq"), QStringLiteral("NEW.TotTrib=200"));
  {
    auto f = Ventana();
    Elige(*f, QStringLiteral(" [7]"));
    TestDialogs().clearShown();
    EXPECT_FALSE(f->Importar());
    // Exactly one message: the refusal, starting with the table that failed.
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se importó la empresa, no se grabó ningún dato.\r\nDetReliq")))
        << TestDialogs().messages()[0].toStdString();
    // The progress box must not claim the import finished.
    EXPECT_FALSE(f->tx_Info->Text().contains(QStringLiteral("Importación Finalizada")));
  }
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empresas"), empresas);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bancos"), bancos);
  // Only the local employee 'Ajeno' remains; none of the edition's employees were kept.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados"), 1);
  // A RUT already here asks; No leaves everything untouched.
  ExecSql(conn(), "INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('76222222', 'Beta aquí', 202301)");
  auto f = Ventana();
  Elige(*f, QStringLiteral(" [8]"));
  TestDialogs().clearShown();
  // The answer is queued before Importar shows the question.
  TestDialogs().answer(MsgResult::No);
  EXPECT_FALSE(f->Importar());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("ATENCIÓN\r\nLa empresa 'Beta [8]' ya existe en el sistema.\r\n¿Desea importarla de todas formas?")});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empresas WHERE Rut='76222222'"), 1);
  // After a No the button stays enabled, so the import can be tried again.
  EXPECT_TRUE(f->bt_Import->isEnabled());
  // Without the right to define companies nothing is asked or copied.
  gPrivilegios = PrivIngRemun;
  TestDialogs().clearShown();
  EXPECT_FALSE(f->Importar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(kMsgSinPrivGrabar)});
}

// When ZDR_SCREENSHOT_DIR names a folder: the window after an import, as a PNG file to look at.
TEST_P(FrmImpEmpresaAccTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  auto f = Ventana();
  Elige(*f, QStringLiteral(" [7]"));
  // The result is not checked, so the picture shows the window whether the import finished or
  // stopped.
  f->Importar();
  f->show();
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/frm-imp-empresa-acc.png"));
}

// Runs every TEST_P of the fixture once for each database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmImpEmpresaAccTest);

}  // namespace
