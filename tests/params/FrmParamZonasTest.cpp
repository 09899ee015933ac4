// The zone-rebate window: percentages and caps, copying the month before,
// deleting, and the payslips a change makes stale in every company that has
// not closed the month.
#include <gtest/gtest.h>

#include "FrmParamZonas.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

namespace {
const QString kPregCerrado = QStringLiteral("Hay empresas que tienen este mes cerrado");
}

// The fixture adds zone ids, companies and payslips to ParamsDbTest; DosEmpresas builds the
// two-company month most tests use.
class FrmParamZonasTest : public ParamsDbTest {
 protected:
  void SetUp() override {
    ParamsDbTest::SetUp();
    // A skipped engine returns before inserting anything.
    if (IsSkipped()) return;
    ExecOk("INSERT INTO Zonas (Zona) VALUES ('Austral')");
    ExecOk("INSERT INTO Zonas (Zona) VALUES ('Norte')");
    // Zone ids come from the database, so tests keep them here instead of assuming numbers.
    zAustral = ScalarN("SELECT idZona FROM Zonas WHERE Zona='Austral'");
    zNorte = ScalarN("SELECT idZona FROM Zonas WHERE Zona='Norte'");
  }
  // Every company is inserted in March 2024 and its id is read back by name, so names must differ
  // within a test.
  long NuevaEmpresa(const QString& nombre) {
    ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', '" + nombre + "', 202403)");
    return ScalarN("SELECT idEmpresa FROM Empresas WHERE RazonSoc='" + nombre + "'");
  }
  // Porc is stored as a fraction and shown as a percentage: 0.4 shows as "40".
  void Param(long anoMes, long zona, double porc, double tope) {
    ExecOk(QStringLiteral("INSERT INTO ParamZonas (AnoMes, idZona, Porc, Tope) VALUES (%1, %2, %3, %4)")
               .arg(anoMes)
               .arg(zona)
               .arg(porc)
               .arg(tope));
  }
  // A payslip here is a Sueldos row carrying the zone plus its Resumen row; tests count Resumen
  // rows to see which payslips went.
  void Liq(long emp, long empl, long zona) {
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idZona) VALUES (%1, 202403, %2, %3)")
               .arg(emp)
               .arg(empl)
               .arg(zona));
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (%1, %2, 202403)").arg(emp).arg(empl));
  }
  // Counts a company's payslips over all months.
  long Liqs(long emp) { return ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(emp)); }
  // Two companies in March 2024: "Abierta" works in it, "Cerrada" closed it.
  void DosEmpresas() {
    abierta = NuevaEmpresa("Abierta SA");
    cerrada = NuevaEmpresa("Cerrada SA");
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 0)").arg(abierta));
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 1)").arg(cerrada));
    // Austral pays 40% up to 1,000,000 and Norte 20% up to 500,000; the open company has one
    // payslip in each zone, the closed one a payslip in Austral.
    Param(202403, zAustral, 0.4, 1000000);
    Param(202403, zNorte, 0.2, 500000);
    Liq(abierta, 1, zAustral);
    Liq(abierta, 2, zNorte);
    Liq(cerrada, 3, zAustral);
    AbreEmpresa(abierta, 202403);
  }
  // Set by SetUp and DosEmpresas; 0 until then.
  long zAustral = 0, zNorte = 0, abierta = 0, cerrada = 0;
};

TEST_P(FrmParamZonasTest, ACapChangeDeletesTheOpenCompaniesPayslipsOfTheZone) {
  DosEmpresas();
  TestDialogs().answer(MsgResult::Yes);  // release the month some company closed
  FrmParamZonas f;
  // Answering Yes to the closed-month question leaves the window editable.
  ASSERT_FALSE(f.MesCerrado());
  const int r = FilaCon(f.Grid, 1, QStringLiteral("Austral"));
  ASSERT_GT(r, 0);
  EXPECT_EQ(f.Grid->TextMatrix(r, 2), QStringLiteral("40"));
  EXPECT_EQ(f.Grid->TextMatrix(r, 3), QStringLiteral("1.000.000"));
  TestDialogs().answer(MsgResult::Ok);  // the payslips of the zone will go
  // "2000000" typed comes back formatted as "2.000.000".
  ASSERT_TRUE(EditaCelda(f.Grid, r, 3, QStringLiteral("2000000")));
  EXPECT_EQ(f.Grid->TextMatrix(r, 3), QStringLiteral("2.000.000"));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the closed company is named
  // The save names only the closed company; the open company's Austral payslip (employee 1) is
  // deleted, its Norte one (employee 2) stays, and the closed company keeps its own.
  EXPECT_TRUE(f.Aceptar());
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].contains(QStringLiteral("Cerrada SA")));
  EXPECT_FALSE(m[0].contains(QStringLiteral("Abierta SA")));
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Tope FROM ParamZonas WHERE AnoMes=202403 AND idZona=%1").arg(zAustral)), 2000000);
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1 AND idEmpl=1").arg(abierta)), 0);
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1 AND idEmpl=2").arg(abierta)), 1);
  EXPECT_EQ(Liqs(cerrada), 1);
}

TEST_P(FrmParamZonasTest, AChangedZoneStalesTheOldAndTheNewZone) {
  DosEmpresas();
  ExecOk(QStringLiteral("INSERT INTO Zonas (Zona) VALUES ('Centro')"));
  TestDialogs().answer(MsgResult::Yes);
  FrmParamZonas f;
  const int r = FilaCon(f.Grid, 1, QStringLiteral("Norte"));
  // EligeCelda picks "Centro" from column 1's list; moving Norte's row to Centro stales payslips
  // of both the old and the new zone.
  ASSERT_TRUE(EligeCelda(f.Grid, r, 1, QStringLiteral("Centro")));
  EXPECT_TRUE(f.Aceptar());
  // Employee 2 (Norte) lost the payslip; employee 1 (Austral, untouched) kept it.
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(abierta)), 1);  // Norte's went
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1 AND idEmpl=1").arg(abierta)), 1);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ParamZonas p INNER JOIN Zonas z ON p.idZona=z.idZona WHERE z.Zona='Centro'"), 1);
}

TEST_P(FrmParamZonasTest, AClosedMonthKeptClosedChangesNothing) {
  DosEmpresas();
  TestDialogs().answer(MsgResult::No);
  FrmParamZonas f;
  // Answering No keeps the month closed and the window read-only.
  ASSERT_TRUE(f.MesCerrado());
  const int r = FilaCon(f.Grid, 1, QStringLiteral("Austral"));
  TestDialogs().answer(MsgResult::Ok);
  // The cap cell refuses to open and shows a message, which the queued Ok answers.
  EXPECT_EQ(f.Grid->EditCell(r, 3), FEd3Grid::EditNone);
  f.Grid->SetRow(r);
  TestDialogs().answer(MsgResult::Ok);
  // Eliminar and Copiar each only show a message, answered by its own Ok.
  f.Eliminar();
  TestDialogs().answer(MsgResult::Ok);
  f.Copiar();
  // Aceptar returns true with nothing to write: payslips and both parameter rows stay.
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(Liqs(abierta), 2);
  EXPECT_EQ(Liqs(cerrada), 1);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ParamZonas WHERE AnoMes=202403"), 2);
}

TEST_P(FrmParamZonasTest, AFailedWriteLeavesParametersAndPayslips) {
  DosEmpresas();
  // The engine refuses UPDATEs on ParamZonas, so saving a changed stored row fails.
  RechazaEn(QStringLiteral("ParamZonas"), QStringLiteral("UPDATE"), isPg());
  TestDialogs().answer(MsgResult::Yes);
  FrmParamZonas f;
  const int r = FilaCon(f.Grid, 1, QStringLiteral("Austral"));
  TestDialogs().answer(MsgResult::Ok);
  // The Ok answers the payslip warning the edit brings.
  ASSERT_TRUE(EditaCelda(f.Grid, r, 2, QStringLiteral("50")));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  // Aceptar returns false with one message; the stored percentage stays 0.4 and no payslip is
  // deleted.
  EXPECT_FALSE(f.Aceptar());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudieron grabar")));
  EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Porc FROM ParamZonas WHERE idZona=%1").arg(zAustral)).toDouble(), 0.4);
  EXPECT_EQ(Liqs(abierta), 2);
  EXPECT_EQ(Liqs(cerrada), 1);
  EXPECT_EQ(f.Grid->TextMatrix(r, 5), QStringLiteral("U"));  // the change is still there to retry
}

TEST_P(FrmParamZonasTest, PercentagesCopiesAndDeletions) {
  // 40 typed is stored as 0.4; a stored 0.123 shows 12 and is saved 0.12 once its row changes.
  AbreEmpresa(0, 202402);
  // No company is current, while AnoMesCargado below shows the window still loads the month
  // opened.
  gIdEmpresa = 0;
  Param(202402, zNorte, 0.123, 1000);
  {
    FrmParamZonas f;
    ASSERT_EQ(f.AnoMesCargado(), 202402);
    const int n = FilaCon(f.Grid, 1, QStringLiteral("Norte"));
    // 0.123 shows as "12".
    EXPECT_EQ(f.Grid->TextMatrix(n, 2), QStringLiteral("12"));
    TestDialogs().answer(MsgResult::Ok);
    // Editing the cap changes Norte's row, so Aceptar rewrites its percentage as 0.12.
    ASSERT_TRUE(EditaCelda(f.Grid, n, 3, QStringLiteral("2000")));
    const int r = PrimeraLibre(f.Grid, 1);
    TestDialogs().answer(MsgResult::Ok);
    // A zone already held by another row is refused with a message.
    EXPECT_FALSE(EligeCelda(f.Grid, r, 1, QStringLiteral("Norte")));  // already in the list
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Esta zona ya está en la lista."));
    ASSERT_TRUE(EligeCelda(f.Grid, r, 1, QStringLiteral("Austral")));
    TestDialogs().answer(MsgResult::Ok);
    // A new row with a zone but no percentage stops Aceptar.
    EXPECT_FALSE(f.Aceptar());  // no percentage yet
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Debe ingresar el porcentaje de asignación de zona."));
    ASSERT_EQ(f.Grid->EditCell(r, 2), FEd3Grid::EditText);
    // The percentage editor takes four characters at most.
    EXPECT_EQ(f.Grid->EditMaxLength(), 4);
    f.Grid->CancelEdit();
    ASSERT_TRUE(EditaCelda(f.Grid, r, 2, QStringLiteral("40")));
    ASSERT_TRUE(EditaCelda(f.Grid, r, 3, QStringLiteral("300000")));
    EXPECT_TRUE(f.Aceptar());
  }
  EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Porc FROM ParamZonas WHERE AnoMes=202402 AND idZona=%1").arg(zAustral)).toDouble(), 0.4);
  EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Porc FROM ParamZonas WHERE AnoMes=202402 AND idZona=%1").arg(zNorte)).toDouble(), 0.12);

  // Copying into January reads December of the year before and replaces the month's rows.
  Param(202312, zAustral, 0.35, 100);
  // January copies from December of the year before: 202401 reads 202312, whose only row is
  // Austral, and Norte's stored January row is replaced.
  Param(202401, zNorte, 0.1, 50);
  AbreEmpresa(0, 202401);
  gIdEmpresa = 0;
  {
    FrmParamZonas f;
    ASSERT_EQ(f.AnoMesCargado(), 202401);
    TestDialogs().answer(MsgResult::Yes);  // data in this month will be lost
    f.Copiar();
    EXPECT_EQ(f.Grid->TextMatrix(1, 1), QStringLiteral("Austral"));
    EXPECT_EQ(f.Grid->TextMatrix(1, 5), QStringLiteral("I"));
    // The month selector stays locked after a copy.
    EXPECT_FALSE(f.cb_Mes->isEnabled());
    EXPECT_TRUE(f.Aceptar());
  }
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ParamZonas WHERE AnoMes=202401"), 1);
  EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Porc FROM ParamZonas WHERE AnoMes=202401 AND idZona=%1").arg(zAustral)).toDouble(), 0.35);

  // Nothing to copy from; a deleted stored row goes at "Aceptar", a new one at once.
  AbreEmpresa(0, 202402);
  gIdEmpresa = 0;
  {
    FrmParamZonas f;
    // January is emptied after the window opened, so February has nothing to copy from.
    ExecOk("DELETE FROM ParamZonas WHERE AnoMes=202401");
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    f.Copiar();
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("No existen datos en el mes anterior para copiar")});
    const int n = FilaCon(f.Grid, 1, QStringLiteral("Norte"));
    f.Grid->SetRow(n);
    TestDialogs().answer(MsgResult::Yes);
    // A deleted stored row is only hidden (height 0) and stays in the database until Aceptar.
    f.Eliminar();
    EXPECT_EQ(f.Grid->RowHeight(n), 0);
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM ParamZonas WHERE AnoMes=202402"), 2);
    EXPECT_TRUE(f.Aceptar());
  }
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ParamZonas WHERE AnoMes=202402"), 1);
}

// A second copy before "Aceptar" still replaces the rows stored in the month
// (the first copy's rows are not stored ones).
TEST_P(FrmParamZonasTest, ASecondCopyStillReplacesTheStoredRows) {
  Param(202312, zAustral, 0.35, 100);
  Param(202401, zNorte, 0.1, 50);
  AbreEmpresa(0, 202401);
  gIdEmpresa = 0;
  {
    FrmParamZonas f;
    // Each Copiar asks whether to drop the month's data; both are answered Yes.
    for (int i = 0; i < 2; ++i) {
      TestDialogs().answer(MsgResult::Yes);  // data in this month will be lost
      f.Copiar();
    }
    EXPECT_EQ(f.Grid->TextMatrix(1, 1), QStringLiteral("Austral"));
    // The second copy replaces the first copy's rows instead of adding to them.
    EXPECT_TRUE(f.Grid->TextMatrix(2, 1).isEmpty());
    EXPECT_TRUE(f.Aceptar());
  }
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ParamZonas WHERE AnoMes=202401"), 1);
  // Norte's stored January row is still deleted, though the grid held only copied rows when the
  // second copy ran.
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM ParamZonas WHERE AnoMes=202401 AND idZona=%1").arg(zNorte)), 0);
}

TEST_P(FrmParamZonasTest, WithoutPrivilege512NothingIsSaved) {
  // Without PrivMesesCerrados the window is read-only even with no closed company: the Ok button
  // is off, cells do not edit and Aceptar refuses.
  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  AbreEmpresa(0, 202402);
  gIdEmpresa = 0;
  Param(202402, zNorte, 0.2, 1000);
  FrmParamZonas f;
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_EQ(f.Grid->EditCell(1, 2), FEd3Grid::EditNone);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
}

ZDR_INSTANTIATE_DB_ENGINES(FrmParamZonasTest);
