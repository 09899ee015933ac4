/*
 * Tests employee selection for company 3. SqlEmplSel and SqlClsEmplSel build list SQL from a
 * period, cost centre, single employee and flags, and the combo fillers and lookups read names,
 * RUTs and options by id. SetUp seeds five employees and three salary rows. It also sets
 * gVerRolPrivado and gFiltroCCostoUsr, the globals that filter every list, which TearDown resets.
 * Ids runs the generated SQL and returns the ids in the order the query gives.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "AppState.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "PayrollTestSupport.h"

namespace {

class EmplSelTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // A skipped engine has no database to seed.
    if (IsSkipped()) return;
    gFiltroCCostoUsr.clear();
    gVerRolPrivado = true;
    // 1 active with a row in 202101 (centre 4); 2 active without rows; 3
    // inactive with a row in 202012 (centre 4) and 202101 (centre 5); 4 on the
    // private roll; 5 another company.
    Empl(1, "ALVAREZ", "ROJAS", "ANA", "12", 1, 0);
    Empl(2, "BRAVO", "DIAZ", "BENITO", " ", 1, 0);
    Empl(3, "CASTRO", "FUENTES", "CARLA", " ", 0, 0);
    Empl(4, "DURAN", "GOMEZ", "DANIEL", " ", 1, 1);
    ExecOk("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Activo, Regimen, "
           "NoLibroRemu) VALUES (5, 9, 5, ' ', 'EVA', 'ESPINOZA', 'LARA', 1, 0, 0)");
    Sueldo(1, 202101, 4);
    Sueldo(3, 202012, 4);
    Sueldo(3, 202101, 5);
  }
  void TearDown() override {
    gFiltroCCostoUsr.clear();
    gVerRolPrivado = false;
    PayrollFullDbTest::TearDown();
  }
  // Rut is 1000000 + id, so EmplRutPorId can be checked. The multi-argument arg fills %3 to %6
  // with cod, nom, ap and am in that order. Because these values are quoted in the SQL, they must
  // hold no quote.
  void Empl(int id, const char* ap, const char* am, const char* nom, const char* cod, int activo, int rolPriv) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                          "Activo, Regimen, RolPrivado, NoLibroRemu, Patronal) VALUES (%1, 3, %2, '%3', '%4', '%5', "
                          "'%6', %7, 0, %8, 0, 0)")
               .arg(id)
               .arg(1000000 + id)
               .arg(cod, nom, ap, am)
               .arg(activo)
               .arg(rolPriv));
  }
  void Sueldo(int id, int anoMes, int cc) {
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, %1, %2, %3)")
               .arg(anoMes)
               .arg(id)
               .arg(cc));
  }
  static QList<int> Ids(const QString& sql) {
    QList<int> ids;
    RsPtr rs = OpenRs(gDbConn, sql);
    // A failed open marks the test failed and returns an empty list.
    EXPECT_TRUE(rs) << sql.toStdString() << " " << gDbErrDesc.toStdString();
    if (!rs) return ids;
    for (; !rs->Eof(); rs->MoveNext()) ids << FldVal(rs, "idEmpl").toInt();
    CloseRs(rs);
    return ids;
  }
  static QList<int> Sel(long periodo, long cc = 0, long empl = 0, bool activos = false) {
    // Only activos, empl, cc and the period vary; the other flags stay fixed in every call.
    return Ids(SqlEmplSel(activos, false, true, empl, cc, periodo, true, false, false, false));
  }
};

TEST_P(EmplSelTest, DisplayNameWithAndWithoutCode) {
  if (IsSkipped()) return;
  RsPtr rs = OpenRs(gDbConn, "SELECT " + SqlNombreEmpl(true, "Empleados", false) +
                                 " FROM Empleados WHERE idEmpl IN (1,2) ORDER BY idEmpl");
  ASSERT_TRUE(rs);
  // The code is shown in brackets, and employee 2's blank code leaves only a trailing space.
  EXPECT_EQ(FldVal(rs, 0, false).toString(), "ALVAREZ ROJAS, ANA (12)");
  rs->MoveNext();
  EXPECT_EQ(FldVal(rs, 0, false).toString(), "BRAVO DIAZ, BENITO ");
  CloseRs(rs);
  // A code written as NULL (a blank bound by an import) shows no brackets either.
  ExecSql(gDbConn, "UPDATE Empleados SET Codigo=NULL WHERE idEmpl=2");
  RsPtr nulo = OpenRs(gDbConn, "SELECT " + SqlNombreEmpl(true, "Empleados", false) + " FROM Empleados WHERE idEmpl=2");
  ASSERT_TRUE(nulo);
  EXPECT_EQ(FldVal(nulo, 0, false).toString(), "BRAVO DIAZ, BENITO ");
  CloseRs(nulo);
  // Id 0 matches no employee and gives an empty string.
  EXPECT_EQ(NombreEmplPorId(1), "ALVAREZ ROJAS, ANA (12)");
  EXPECT_EQ(NombreEmplPorId(0), "");
  RsPtr rn = OpenRs(gDbConn, "SELECT " + SqlNombreEmpl(false, "Empleados", true) + " FROM Empleados WHERE idEmpl=1");
  ASSERT_TRUE(rn);
  EXPECT_EQ(FldVal(rn, 0, false).toString(), "ANA ALVAREZ ROJAS (12)");
  CloseRs(rn);
}

TEST_P(EmplSelTest, ListsByPeriodCentreAndRestriction) {
  if (IsSkipped()) return;
  // A month without salary rows: active employees only, no period applied.
  EXPECT_EQ(Sel(202105), (QList<int>{1, 2, 4}));
  // A month with rows: those with a row in it and, without a restriction,
  // those with no row at all.
  EXPECT_EQ(Sel(202101), (QList<int>{1, 2, 3, 4}));
  // A four-digit period is a year, and only employee 3 has a row in 2020.
  EXPECT_EQ(Sel(2020), (QList<int>{3}));
  // Employee 3 was in centre 5 in January, so centre 4 keeps only employee 1.
  EXPECT_EQ(Sel(202101, 4), (QList<int>{1}));
  // One employee: alone, inactive or not.
  EXPECT_EQ(Sel(202105, 0, 3), (QList<int>{3}));
  // Private roll hidden from a user without the right.
  gVerRolPrivado = false;
  EXPECT_EQ(Sel(202105), (QList<int>{1, 2}));
  gVerRolPrivado = true;
  // A restricted user: only employees with a row in an allowed centre.
  gFiltroCCostoUsr = "4";
  // With period 0, employees 1 and 3 each had a centre-4 row in some month.
  EXPECT_EQ(Sel(0), (QList<int>{1, 3}));
  EXPECT_EQ(Sel(202105), (QList<int>{1}));
  // A restriction is read as whole numbers only: text in it never reaches SQL.
  gFiltroCCostoUsr = "5) OR (1=1";
  // The text is not whole numbers, so the list becomes "0", which matches no centre.
  EXPECT_EQ(CCostoIdsSql(gFiltroCCostoUsr), "0");
  EXPECT_EQ(Sel(0), (QList<int>{}));
}

TEST_P(EmplSelTest, ClsListAcceptsThePreviousMonthAndTheRestriction) {
  if (IsSkipped()) return;
  auto cls = [](long cc, long p, const QString& extra = QString()) {
    return Ids(SqlClsEmplSel(false, false, true, 0, cc, p, true, extra));
  };
  // Employee 3 is kept for centre 4 through his centre-4 row in 202012, the month before.
  EXPECT_EQ(cls(4, 202101), (QList<int>{1, 3}));
  EXPECT_EQ(cls(5, 202101), (QList<int>{3}));
  EXPECT_EQ(cls(0, 0), (QList<int>{1, 2, 3, 4}));
  // The extra column follows Rut whether or not it starts with a comma.
  EXPECT_TRUE(SqlClsEmplSel(false, false, true, 0, 0, 0, true, "Empleados.idAfp").contains(
      "Empleados.Rut , Empleados.idAfp FROM"));
  EXPECT_TRUE(SqlClsEmplSel(false, false, true, 0, 0, 0, true, ", Empleados.idAfp").contains(
      "Empleados.Rut , Empleados.idAfp FROM"));
  gFiltroCCostoUsr = "5";
  EXPECT_EQ(cls(0, 0), (QList<int>{3}));
}

TEST_P(EmplSelTest, CombosAndLookups) {
  if (IsSkipped()) return;
  ComboBox cb;
  // 202105 has no rows, so the three active, visible employees are shown, in title case, with the
  // first one selected.
  FillCbEmplSel(&cb, false, false, true, 0, 0, 202105, true, false, false, false);
  ASSERT_EQ(cb.ListCount(), 3);
  EXPECT_EQ(cb.List(0), "Alvarez Rojas, Ana (12)");
  EXPECT_EQ(cb.ItemData(0), 1);
  EXPECT_EQ(cb.ListIndex(), 0);
  ClsCombo cls;
  ComboBox cb2;
  cls.SetControl(&cb2);
  // Three items again here, with employee 2 second; the item data is the id as text.
  FillClsCbEmplSel(cls, true, false, true, 0, 0, 0, true, QString(), true);
  ASSERT_EQ(cls.ListCount(), 3);
  EXPECT_EQ(cls.ItemData(1), "2");
  EXPECT_EQ(EmplRutPorId(2), 1000002);
  // Lookups are limited to company 3.
  EXPECT_EQ(EmplRutPorId(5), 0);  // another company
  EXPECT_FALSE(EmplColMovFija(1));
  ExecOk("UPDATE Empleados SET Patronal=-1, ColMovFija=1 WHERE idEmpl=1");
  // A stored -1 reads back as 1.
  EXPECT_EQ(EmplPatronal(1), 1);
  EXPECT_TRUE(EmplColMovFija(1));
  // Surnames are trimmed and joined, and an empty given name drops the comma.
  EXPECT_EQ(ArmaNombreEmpl("", "  PEREZ", "SOTO ", false), "PEREZ SOTO");
  EXPECT_EQ(ArmaNombreEmpl("N", "  P", "M ", false), "P M, N");
  int16_t activo = 5;
  // With the AfVol columns unset the name is empty and activo is overwritten with 0.
  EXPECT_EQ(NombreAfVolEmpl(1, activo), "");
  EXPECT_EQ(activo, 0);
  ExecOk("UPDATE Empleados SET AfVolActivo=1, NombresAfVol='LUIS', ApPaternoAfVol='MORA', ApMaternoAfVol='VEGA' "
         "WHERE idEmpl=1");
  EXPECT_EQ(NombreAfVolEmpl(1, activo), "Mora Vega, Luis");
  EXPECT_EQ(activo, 1);
}

ZDR_INSTANTIATE_DB_ENGINES(EmplSelTest);

}  // namespace
