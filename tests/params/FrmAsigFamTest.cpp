// The family-allowance brackets window: typing a month's brackets and the
// all-or-nothing save with the deletion of the payslips that carry an allowance.
#include <gtest/gtest.h>

#include "FrmAsigFam.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

class FrmAsigFamTest : public ParamsDbTest {};

TEST_P(FrmAsigFamTest, TypedBracketsAreInsertedAndCarriedToTheNextBracket) {
  // There is one company with its month 202403 open (Cierre 0). It has two payslips: employee 1
  // with an allowance of 20328 and employee 2 with none.
  ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', 'Abierta SA', 202403)");
  const long emp = ScalarN("SELECT idEmpresa FROM Empresas");
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 0)").arg(emp));
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, AsigFamiliar) VALUES (%1, 1, 202403, 20328)").arg(emp));
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, AsigFamiliar) VALUES (%1, 2, 202403, 0)").arg(emp));
  AbreEmpresa(emp, 202403);
  // Every dialog is answered Ok automatically, so edits and the save never wait. Auto-answer is
  // switched off again at the end of the test.
  TestDialogs().setAutoOk(true);
  FrmAsigFam f;
  // On opening, the first bracket's name is already filled in, and no dialog has been shown yet.
  EXPECT_EQ(f.Grid->TextMatrix(1, 2), QStringLiteral("Primer Tramo (A)"));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // Column 3 is the bracket's amount. Typing the first one shows the one note checked on the next
  // line.
  ASSERT_TRUE(EditaCelda(f.Grid, 1, 3, QStringLiteral("20328")));
  EXPECT_EQ(TestDialogs().messages().size(), 1);  // the payslips of the month must be generated again
  ASSERT_TRUE(EditaCelda(f.Grid, 1, 5, QStringLiteral("300000")));
  // 300000 is shown with a thousands dot. The same value becomes the lower bound of bracket 2 in
  // column 4, and row 2 is flagged I.
  EXPECT_EQ(f.Grid->TextMatrix(1, 5), QStringLiteral("300.000"));
  EXPECT_EQ(f.Grid->TextMatrix(2, 4), QStringLiteral("300.000"));
  EXPECT_EQ(f.Grid->TextMatrix(2, 6), QStringLiteral("I"));
  // After the first edit, the month list stays locked until the save.
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  // A negative amount is refused, and the open edit is cancelled before going on.
  EXPECT_FALSE(EditaCelda(f.Grid, 2, 3, QStringLiteral("-5")));
  f.Grid->CancelEdit();
  TestDialogs().clearShown();
  // Brackets 2 to 4 still lack data, so Aceptar refuses and shows one message.
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Debe completar los datos de todos los tramos.")});
  struct Fila {
    int row;
    QString monto, hasta;
  } filas[] = {{2, "12475", "600000"}, {3, "3942", "900000"}, {4, "0", ""}};
  for (const Fila& x : filas) {
    ASSERT_TRUE(EditaCelda(f.Grid, x.row, 3, x.monto));
    if (!x.hasta.isEmpty()) ASSERT_TRUE(EditaCelda(f.Grid, x.row, 5, x.hasta));
  }
  EXPECT_TRUE(f.Aceptar());
  // The four brackets are saved with Estado 0. Bracket 2 starts at the 300000 carried over and
  // bracket 1 starts at 0.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes=202403 AND Estado=0"), 4);
  EXPECT_EQ(ScalarN("SELECT RentaDesde FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=2"), 300000);
  EXPECT_EQ(ScalarN("SELECT RentaDesde FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=1"), 0);
  EXPECT_EQ(ScalarN("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=4"), 0);
  // Employee 1's payslip, which carried an allowance, is deleted along with the save; employee 2's
  // stays.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Resumen"), 1);  // only the payslip with an allowance goes
  EXPECT_EQ(ScalarN("SELECT idEmpl FROM Resumen"), 2);
  TestDialogs().setAutoOk(false);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmAsigFamTest);
