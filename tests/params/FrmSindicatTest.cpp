// The unions window: numbered rows, RUT checks by number, deletion by
// emptying, the one-transaction save and the privilege.
#include <gtest/gtest.h>

#include "FrmSindicat.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

namespace {
// Company 7 is opened for period 202603. Union code 2 belongs to company 7, and another company's
// union shares a RUT number used below, so the tests can show that other companies' rows stay out
// of the window and are never touched.
class FrmSindicatTest : public ParamsDbTest {
 protected:
  void SetUp() override {
    ParamsDbTest::SetUp();
    // When the engine is skipped, SetUp returns early and each test checks IsSkipped again.
    if (IsSkipped()) return;
    AbreEmpresa(7, 202603);
    ExecOk("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (7, 12345678, 2, 'Sindicato Uno')");
    ExecOk("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (8, 11111111, 4, 'Otra')");
  }
};
}  // namespace

TEST_P(FrmSindicatTest, RowsAreNumberedAndARowStoresItsNumber) {
  if (IsSkipped()) return;
  FrmSindicat f;
  // Eleven rows, the heading plus rows numbered 1 to 10; the row number is the union's CodSind, so
  // code 2 shows on row 2 and row 4 is stored with code 4.
  ASSERT_EQ(f.Grid->Rows(), 11);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(f.Grid->TextMatrix(r, 0), QString::number(r));
  // The RUT is shown with thousands dots and its check digit.
  EXPECT_EQ(f.Grid->TextMatrix(2, 1), "12.345.678-5");
  EXPECT_EQ(f.Grid->TextMatrix(2, 2), "Sindicato Uno");
  // A name before its RUT is refused.
  TestDialogs().answer(MsgResult::Ok);
  MuestraVentana(f.Grid);
  // A name cannot be typed before its row has a RUT; the message names the row number.
  EXPECT_EQ(f.Grid->EditCell(4, 2), FEd3Grid::EditNone);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Primero debe ingresar el RUT del sindicato N° 4"});
  // 11111111 is also the RUT of company 8's union; the repeat check is per company, so it is
  // accepted and company 7 ends with two unions.
  ASSERT_TRUE(EditaCelda(f.Grid, 4, 1, "11111111-1"));
  ASSERT_TRUE(EditaCelda(f.Grid, 4, 2, "Sindicato Cuatro"));
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarN("SELECT CodSind FROM Sindicatos WHERE idEmpresa=7 AND RutSind=11111111"), 4);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Sindicatos WHERE idEmpresa=7"), 2);
}

TEST_P(FrmSindicatTest, RutsAreCheckedAndComparedAsNumbers) {
  if (IsSkipped()) return;
  struct Caso {
    QString rut;
    bool took;
    QString msgAlGrabar;  // "" saved
  } casos[] = {
      {"12345678-4", false, ""},                                       // wrong check digit
      {"12345678-5", true, "El RUT 12.345.678-5 está repetido."},     // same as row 2, without dots
      {"7.654.321-6", true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rut.toStdString());
    TestDialogs().clearShown();
    // A fresh window per case, so no case's typing carries into the next; only the last case is
    // stored.
    FrmSindicat f;
    if (!c.took) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(EditaCelda(f.Grid, 5, 1, c.rut), c.took);
    if (!c.took) {
      EXPECT_EQ(TestDialogs().messages(), QStringList{"El rut es inválido."});
      continue;
    }
    ASSERT_TRUE(EditaCelda(f.Grid, 5, 2, "Sindicato Cinco"));
    if (!c.msgAlGrabar.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), c.msgAlGrabar.isEmpty());
    EXPECT_EQ(TestDialogs().messages(), c.msgAlGrabar.isEmpty() ? QStringList() : QStringList{c.msgAlGrabar});
  }
  EXPECT_EQ(ScalarN("SELECT CodSind FROM Sindicatos WHERE idEmpresa=7 AND RutSind=7654321"), 5);
}

TEST_P(FrmSindicatTest, EmptyingNameThenRutDeletesAndRutAloneIsRefused) {
  if (IsSkipped()) return;
  {
    FrmSindicat f;
    // Emptying only the RUT of a stored row marks it "U", and the save refuses the row for its
    // missing RUT.
    ASSERT_TRUE(EditaCelda(f.Grid, 2, 1, ""));
    EXPECT_EQ(f.Grid->TextMatrix(2, FrmSindicat::kColFlag), "U");
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages(), QStringList{"Falta el RUT del sindicato N° 2"});
  }
  TestDialogs().clearShown();
  FrmSindicat f;
  // Emptying the name first and then the RUT marks the row "D" and hides it with a height of 0;
  // the save deletes only company 7's union.
  ASSERT_TRUE(EditaCelda(f.Grid, 2, 2, ""));
  ASSERT_TRUE(EditaCelda(f.Grid, 2, 1, ""));
  EXPECT_EQ(f.Grid->TextMatrix(2, FrmSindicat::kColFlag), "D");
  EXPECT_EQ(f.Grid->RowHeight(2), 0);
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Sindicatos WHERE idEmpresa=7"), 0);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Sindicatos WHERE idEmpresa=8"), 1);
}

TEST_P(FrmSindicatTest, AFailedStatementStoresNothingAndKeepsTheRows) {
  if (IsSkipped()) return;
  // Only the new union on row 3 needs an insert, which fails; row 2's rename is undone with it
  // because the save runs in one transaction.
  RechazaEn("Sindicatos", "INSERT", isPg());
  FrmSindicat f;
  ASSERT_TRUE(EditaCelda(f.Grid, 2, 2, "Renombrado"));
  ASSERT_TRUE(EditaCelda(f.Grid, 3, 1, "7654321-6"));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(Scalar("SELECT Sindicato FROM Sindicatos WHERE idEmpresa=7 AND CodSind=2").toString(), "Sindicato Uno");
  // After the failure the grid keeps what was typed, so the user can correct it and save again.
  EXPECT_EQ(f.Grid->TextMatrix(3, 1), "7654321-6");
  EXPECT_EQ(f.Grid->TextMatrix(2, 2), "Renombrado");
}

TEST_P(FrmSindicatTest, WithoutThePrivilegeNothingIsWritten) {
  if (IsSkipped()) return;
  // With PrivAdmDatosBasicos as the only right, OK is disabled and a direct Aceptar is refused
  // with the privilege message.
  gPrivilegios = PrivAdmDatosBasicos;
  FrmSindicat f;
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Este usuario no tiene privilegio para modificar estos datos."});
}

// An emptied or never-typed name is stored as a single blank. Reopening the window shows it empty
// again, with the RUT formatted.
TEST_P(FrmSindicatTest, AUnionWithoutANameIsStoredWithOneBlank) {
  if (IsSkipped()) return;
  {
    FrmSindicat f;
    ASSERT_TRUE(EditaCelda(f.Grid, 2, 2, ""));           // stored union: name emptied
    ASSERT_TRUE(EditaCelda(f.Grid, 6, 1, "7654321-6"));  // new union: no name typed
    EXPECT_EQ(f.Grid->TextMatrix(6, FrmSindicat::kColFlag), "I");
    ASSERT_TRUE(f.Aceptar());
  }
  for (int cod : {2, 6}) {
    SCOPED_TRACE(cod);
    const QString where = QStringLiteral(" FROM Sindicatos WHERE idEmpresa=7 AND CodSind=%1").arg(cod);
    EXPECT_EQ(ScalarN("SELECT Count(*)" + where + " AND Sindicato=' '"), 1);
  }
  FrmSindicat f;
  EXPECT_EQ(f.Grid->TextMatrix(6, 1), "7.654.321-6");
  EXPECT_EQ(f.Grid->TextMatrix(6, 2), "");
  EXPECT_EQ(f.Grid->TextMatrix(2, 1), "12.345.678-5");
}

ZDR_INSTANTIATE_DB_ENGINES(FrmSindicatTest);
