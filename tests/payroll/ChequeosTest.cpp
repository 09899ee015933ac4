/*
 * Exercises the payroll consistency checks, each of which may show a message and returns a verdict
 * or a count. Salary rows (Sueldos) are compared with payslips (Resumen), missing payslips are
 * counted for reports, reliquidations touching a period are announced, and duplicate salary keys
 * are found. Numeric and privilege guards are also checked, some without a database.
 * TestDialogs().answer supplies the reply to a dialog shown later, and messages() records the
 * texts shown, so each check is preceded by the reply it needs and clearShown empties the record
 * between steps.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "Chequeos.h"
#include "ChequeosUi.h"
#include "Log.h"
#include "PayrollTestSupport.h"
#include "Schema.h"

namespace {

class ChequeosTest : public PayrollFullDbTest {
 protected:
  // Adds salary rows for employees 1..n in company 3: odd ids go to cost centre 1 and even ids to
  // centre 0 (i % 2).
  void Sueldos(int n, int anoMes = 202103) {
    for (int i = 1; i <= n; ++i)
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, %1, %2, %3)")
                 .arg(anoMes)
                 .arg(i)
                 .arg(i % 2));
  }
  // Uses the same centre split as Sueldos, so with equal n each payslip shares its salary row's
  // centre.
  void Resumenes(int n, int anoMes = 202103) {
    for (int i = 1; i <= n; ++i)
      ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, %1, %2, %3)")
                 .arg(anoMes)
                 .arg(i)
                 .arg(i % 2));
  }
};

TEST_P(ChequeosTest, SalaryRowsAgainstPayslips) {
  if (IsSkipped()) return;
  Sueldos(10);
  Resumenes(8);
  // With 10 rows against 8 payslips a dialog is shown, and with this reply the check returns
  // false.
  TestDialogs().answer(7);
  EXPECT_FALSE(ChkCantLiqVsSueldos(2021, 3, 0));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  const QString m = TestDialogs().messages()[0];
  EXPECT_TRUE(m.contains(QStringLiteral("La cantidad de sueldos declarados (10) no corresponde a la cantidad de "
                                        "liquidaciones generadas (8).")));
  // 10 - 8 = 2 payslips are missing, so the wording is plural.
  EXPECT_TRUE(m.contains(QStringLiteral("Debería revisar por qué faltan 2 liquidaciones, las que no serán incluidas.")));
  TestDialogs().clearShown();
  ExecOk(QStringLiteral("DELETE FROM Sueldos WHERE idEmpl = 10"));  // 9 rows, 8 payslips: one missing, in the singular
  TestDialogs().answer(7);
  EXPECT_FALSE(ChkCantLiqVsSueldos(2021, 3, 0));
  EXPECT_TRUE(TestDialogs().messages()[0].contains(
      QStringLiteral("Debería revisar por qué falta 1 liquidación, la que no será incluida.")));
  TestDialogs().clearShown();
  // With fewer rows (6) than payslips (8) a message still appears, but it names no missing
  // payslips; with reply 6 the check passes.
  ExecOk(QStringLiteral("DELETE FROM Sueldos WHERE idEmpl > 6"));  // 6 rows, 8 payslips
  TestDialogs().answer(6);
  EXPECT_TRUE(ChkCantLiqVsSueldos(2021, 3, 0));
  EXPECT_FALSE(TestDialogs().messages()[0].contains(QStringLiteral("faltan")));

  ExecOk(QStringLiteral("DELETE FROM Resumen WHERE idEmpl IN (2, 3)"));  // employees 2 (cc 0) and 3 (cc 1)
  // Employees 2 and 3 have salary rows but no payslip. Centre -1 counts both, while centre 1 keeps
  // only odd employee 3.
  EXPECT_EQ(ChkLiqSinGenerarExport(3, 202103, -1, false), 2);
  EXPECT_EQ(ChkLiqSinGenerarExport(3, 202103, 1, false), 1);
}

// One cost centre: a salary row counts in its payslip's centre. Employees 1,
// 3 and 5 have centre 1 on their salary rows and payslips; employee 2's
// payslip has centre 0 but his salary row was later moved to centre 1, which
// is no missing payslip (3 rows, 3 payslips); employee 7's salary row in
// centre 1 without a payslip is one (4 rows, 3 payslips).
TEST_P(ChequeosTest, SalaryRowsOfACentreCountInTheirPayslipsCentre) {
  if (IsSkipped()) return;
  Sueldos(6);
  Resumenes(6);
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=1 WHERE idEmpl=2"));
  TestDialogs().clearShown();
  // Employee 2's row is now in centre 1 while his payslip stays in centre 0. Counting rows by the
  // payslip's centre gives 3 against 3, and no dialog is shown.
  EXPECT_TRUE(ChkCantLiqVsSueldos(2021, 3, 1));
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, 202103, 7, 1)"));
  TestDialogs().answer(7);
  EXPECT_FALSE(ChkCantLiqVsSueldos(2021, 3, 1));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(
      QStringLiteral("La cantidad de sueldos declarados (4) no corresponde a la cantidad de liquidaciones generadas (3).")))
      << TestDialogs().messages()[0].toStdString();
}

TEST_P(ChequeosTest, MissingPayslipsForReports) {
  if (IsSkipped()) return;
  for (int i = 1; i <= 3; ++i)
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, NoLibroRemu, RolPrivado) VALUES (%1, 3, 0, %2)")
               .arg(i)
               .arg(i == 3 ? 1 : 0));
  Sueldos(3);
  gVerRolPrivado = false;
  TestDialogs().answer(1);
  // Employees 1..3 have rows and no payslips. Employee 3 is on the private roll and is skipped
  // while gVerRolPrivado is false.
  EXPECT_EQ(ChkLiqFaltantesReporte(202103, 0, -1), 2);  // the private-roll employee is not counted
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Falta calcular 2 liquidaciones")));
  TestDialogs().answer(1);
  // With employee 3 excluded, only even employee 2 is in centre 0.
  EXPECT_EQ(ChkLiqFaltantesReporte(202103, 0, 0), 1);  // cost centre 0: employee 2 only
  gVerRolPrivado = true;
  TestDialogs().answer(1);
  TestDialogs().answer(1);
  // A range of months with the private roll visible counts all three employees; two replies are
  // supplied before this call.
  EXPECT_EQ(ChkLiqFaltantesReporte(202101, 202112, -1), 3);
  gVerRolPrivado = false;
}

TEST_P(ChequeosTest, ReliquidationsOfAPeriod) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idReliq, idEmpresa, idEmpl, AnoMes) VALUES (1, 3, 5, 202103)"));
  ExecOk(QStringLiteral("INSERT INTO DetReliq (idReliq, idEmpresa, idEmpl, AnoMes) VALUES (1, 3, 5, 202011)"));
  TestDialogs().answer(1);
  // A bare year (2021) matches the reliquidation held in 202103, and the month 202011 matches its
  // detail line. The months 202012 and 2019 touch neither.
  EXPECT_TRUE(AvisoReliqEnPeriodo(2021, 0));
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Hay Reliquidaciones que afectan este año")));
  TestDialogs().answer(1);
  EXPECT_TRUE(AvisoReliqEnPeriodo(202011, 0));
  EXPECT_FALSE(AvisoReliqEnPeriodo(202012, 0));
  EXPECT_FALSE(AvisoReliqEnPeriodo(2019, 0));
}

TEST_P(ChequeosTest, DuplicateSalaryRowsAreLoggedAndShown) {
  if (IsSkipped()) return;
  Sueldos(2);
  EXPECT_EQ(ChkPkSueldos(), 0);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // A database whose key index was lost (old copies) can hold two rows.
  ExecOk(QStringLiteral("DROP INDEX ") + SchemaIndexName(QStringLiteral("Sueldos"), QStringLiteral("idx_Empl")));
  Sueldos(1);  // employee 1 twice in March
  TestDialogs().answer(1);
  // Returns 2 for the two rows that share a key, and reports them in a single message naming the
  // year and the employee.
  EXPECT_EQ(ChkPkSueldos(), 2);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("2021, empleado 1)"))) << TestDialogs().messages()[0].toStdString();
}

TEST(ChequeosSinDb, ValueTooLargeAndSmallChecks) {
  int32_t v = -1;
  // 1073741824 × 1 passes and is stored in v. One more is refused, shown with the name as prefix,
  // and v is set to 0.
  EXPECT_TRUE(ChkValorMuyGrande(QStringLiteral("GES"), 1073741824, 1, v, QString()));
  EXPECT_EQ(v, 1073741824);
  TestDialogs().answer(1);
  EXPECT_FALSE(ChkValorMuyGrande(QStringLiteral("GES"), 1073741825, 1, v, QStringLiteral("Juan")));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Juan: Valor muy grande en GES\r\n(")));
  // 2 × 36000.45 = 72000.9 is stored as 72001.
  EXPECT_TRUE(ChkValorMuyGrande(QStringLiteral("Bonos"), 2, 36000.45, v, QString()));
  EXPECT_EQ(v, 72001);
  EXPECT_TRUE(ChkValorMuyGrande(QStringLiteral("x"), -5e12, 1, v, QString()));  // negative products pass

  // An empty or "0" text gives 3 with no reply supplied; a real value asks and gives 0.
  EXPECT_EQ(ChkCambioEmplGenerado(QString()), 3);
  EXPECT_EQ(ChkCambioEmplGenerado(QStringLiteral("0")), 3);
  TestDialogs().answer(1);
  EXPECT_EQ(ChkCambioEmplGenerado(QStringLiteral("15")), 0);
  TestDialogs().clearShown();
  // Factors 0 and 2 pass silently for March, while 2.0001 is reported as out of range.
  ChkFactorActualiz(3, 0);
  ChkFactorActualiz(3, 2);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().answer(1);
  ChkFactorActualiz(3, 2.0001);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("El factor de Marzo está fuera")));
}

TEST_P(ChequeosTest, CopyOfThePreviousMonthNeedsThePrivateRoll) {
  if (IsSkipped()) return;
  // gPrivilegios is global, so it is saved here and restored at the end.
  const long antes = gPrivilegios;
  gPrivilegios = 16;
  ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, RolPrivado, Activo) VALUES (1, 3, 1, 0)"));
  // An inactive private-roll employee does not block the copy. An active one does, unless
  // gPrivilegios also has 4096 set.
  EXPECT_TRUE(ChkCopiaMesPriv());  // only an inactive private-roll employee
  ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, RolPrivado, Activo) VALUES (2, 3, 1, 1)"));
  TestDialogs().answer(1);
  EXPECT_FALSE(ChkCopiaMesPriv());
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("La Copia del Mes Anterior")));
  gPrivilegios = 16 | 4096;
  EXPECT_TRUE(ChkCopiaMesPriv());
  gPrivilegios = antes;
}

ZDR_INSTANTIATE_DB_ENGINES(ChequeosTest);

}  // namespace
