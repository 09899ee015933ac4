// The cost-centre window: repeated codes, the current flag, deletion of a
// cost centre in use, the one-transaction save and the privilege.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "../params/ParamsTestSupport.h"
#include "FrmCCostos.h"
#include "TestSupport.h"

namespace {
// Company 7 is open for period 202603 and has two cost centres, one current and one not. The third
// row belongs to company 8 and must never appear in the window.
class FrmCCostosTest : public ParamsDbTest {
 protected:
  void SetUp() override {
    ParamsDbTest::SetUp();
    if (IsSkipped()) return;
    AbreEmpresa(7, 202603);
    ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (7, 'ADM', 'Administración', 1)");
    ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (7, 'VTA', 'Ventas', 0)");
    ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (8, 'OTRA', 'Otra empresa', 1)");
  }
  // Returns the stored id of one of company 7's codes. The code is concatenated raw, so it must
  // contain no quote.
  static long Id(const QString& cc) {
    return ScalarN("SELECT idCCosto FROM CCostos WHERE idEmpresa=7 AND CCosto='" + cc + "'");
  }
};
}  // namespace

TEST_P(FrmCCostosTest, LoadsOnlyTheOpenCompanyInCodeOrder) {
  if (IsSkipped()) return;
  FrmCCostos f;
  // Row 0 is the header. Rows come sorted by code, and column 2 shows Vigente as "si" or "no".
  EXPECT_EQ(f.Grid->TextMatrix(1, 0), "ADM");
  EXPECT_EQ(f.Grid->TextMatrix(1, 2), "si");
  EXPECT_EQ(f.Grid->TextMatrix(2, 0), "VTA");
  EXPECT_EQ(f.Grid->TextMatrix(2, 2), "no");
  EXPECT_TRUE(f.Grid->TextMatrix(3, 0).isEmpty());
  // Header plus two loaded rows, followed by at least five empty rows.
  EXPECT_GE(f.Grid->Rows(), 3 + 5);
  // Only the first free row opens: rows are entered without gaps.
  MuestraVentana(f.Grid);
  // The first free row is 3, so row 4 must not open an editor.
  EXPECT_EQ(f.Grid->EditCell(4, 0), FEd3Grid::EditNone);
  EXPECT_NE(f.tx_Info->Text().indexOf("respetando mayúsculas y minúsculas"), -1);
}

TEST_P(FrmCCostosTest, CodesAreRefusedWhenRepeatedIgnoringCase) {
  if (IsSkipped()) return;
  // Each case gives the cell edited, the text typed, whether the edit was taken and the cell text
  // expected afterwards.
  struct Caso {
    int row;
    int col;
    QString typed;
    bool took;
    QString cell;
  } casos[] = {
      {3, 0, "adm", false, ""},          // ADM differs only in case
      {3, 0, "  Bod. 1 ", true, "Bod. 1"},  // trimmed, case kept
      {1, 0, "ADM", true, "ADM"},        // its own code again
      {3, 1, "VTA", true, "VTA"},        // a description may equal a code
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.typed.toStdString());
    TestDialogs().clearShown();
    FrmCCostos f;
    // A refused code raises a message box, which needs a queued Ok.
    if (!c.took) TestDialogs().answer(MsgResult::Ok);
    if (c.col == 1) ASSERT_TRUE(EditaCelda(f.Grid, 3, 0, "BOD"));
    EXPECT_EQ(EditaCelda(f.Grid, c.row, c.col, c.typed), c.took);
    EXPECT_EQ(f.Grid->TextMatrix(c.row, c.col), c.cell);
    EXPECT_EQ(TestDialogs().messages(), c.took ? QStringList() : QStringList{"Este Centro de Costo ya existe."});
    // A newly accepted row starts as current.
    if (c.took && c.row == 3) EXPECT_EQ(f.Grid->TextMatrix(3, 2), "si");
  }
}

TEST_P(FrmCCostosTest, SaveWritesNewChangedToggledAndDeletedRows) {
  if (IsSkipped()) return;
  const long vta = Id("VTA");
  FrmCCostos f;
  const int rows0 = f.Grid->Rows();
  // Typing in the last row appends five rows.
  const int last = rows0 - 1;
  // Rows are filled one at a time because only the first free row opens. For example, with rows0 =
  // 8, rows 3 to 6 get C3 to C6, row 7 gets "Ultimo", and the grid grows to 13 rows.
  for (int r = 3; r < last; ++r) ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("C%1").arg(r)));
  ASSERT_TRUE(EditaCelda(f.Grid, last, 0, "Ultimo"));
  EXPECT_EQ(f.Grid->Rows(), rows0 + 5);
  // "Vig." toggles without opening an editor.
  EXPECT_EQ(f.Grid->EditCell(1, 2), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->TextMatrix(1, 2), "no");
  EXPECT_EQ(f.Grid->EditCell(2, 2), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->TextMatrix(2, 2), "si");
  ASSERT_TRUE(EditaCelda(f.Grid, 2, 1, "Ventas Norte"));
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarN("SELECT Vigente FROM CCostos WHERE idEmpresa=7 AND CCosto='ADM'"), 0);
  EXPECT_EQ(ScalarN("SELECT Vigente FROM CCostos WHERE idCCosto=" + QString::number(vta)), 1);
  EXPECT_EQ(Scalar("SELECT Descrip FROM CCostos WHERE idCCosto=" + QString::number(vta)).toString(), "Ventas Norte");
  EXPECT_EQ(ScalarN("SELECT Vigente FROM CCostos WHERE idEmpresa=7 AND CCosto='Ultimo'"), 1);
  // ADM and VTA, plus last - 3 codes from C3 on, plus "Ultimo". With rows0 = 8 that is 2 + 4 + 1 =
  // 7.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM CCostos WHERE idEmpresa=7"), 2 + (last - 3) + 1);
}

TEST_P(FrmCCostosTest, DeleteRefusesACostCentreInUseAndOtherwiseWaitsForTheSave) {
  if (IsSkipped()) return;
  // A salary row for period 202511 that points at ADM puts ADM in use. The refusal names that
  // month.
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (7, 202511, 1, %1)").arg(Id("ADM")));
  {
    FrmCCostos f;
    f.Grid->SetRow(1);
    TestDialogs().answer(MsgResult::Ok);
    f.bt_Del->click();
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{"No es posible eliminar este Centro de Costo. Hay sueldos asociados en Nov 2025."});
    // The refused row is not marked for deletion.
    EXPECT_TRUE(f.Grid->TextMatrix(1, FrmCCostos::kColFlag).isEmpty());
    // A row typed here and never stored: nothing happens.
    TestDialogs().clearShown();
    ASSERT_TRUE(EditaCelda(f.Grid, 3, 0, "NUEVO"));
    f.Grid->SetRow(3);
    f.bt_Del->click();
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
    // A row that was never stored keeps its insert flag, and no question is asked.
    EXPECT_EQ(f.Grid->TextMatrix(3, FrmCCostos::kColFlag), "I");
    // VTA: asked, hidden at once, still stored until "Aceptar".
    f.Grid->SetRow(2);
    TestDialogs().answer(MsgResult::Yes);
    f.bt_Del->click();
    // The row is hidden with zero height, not removed, so the save can still find it.
    EXPECT_EQ(f.Grid->RowHeight(2), 0);
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM CCostos WHERE CCosto='VTA'"), 1);
    // Closing without "Aceptar" drops the pending deletion.
    f.bt_Cerrar->click();
  }
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM CCostos WHERE CCosto='VTA'"), 1);
  FrmCCostos f;
  f.Grid->SetRow(2);
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Del->click();
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM CCostos WHERE CCosto='VTA'"), 0);
}

TEST_P(FrmCCostosTest, AFailedStatementStoresNothingAndKeepsTheRows) {
  if (IsSkipped()) return;
  // Inserts into CCostos are made to fail on this engine.
  RechazaEn("CCostos", "INSERT", isPg());
  FrmCCostos f;
  f.Grid->EditCell(1, 2);  // ADM to "no", written before the refused insert
  ASSERT_TRUE(EditaCelda(f.Grid, 3, 0, "NUEVO"));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  // The ADM update ran first but was undone with the refused insert, because the whole save is one
  // transaction.
  EXPECT_EQ(ScalarN("SELECT Vigente FROM CCostos WHERE idEmpresa=7 AND CCosto='ADM'"), 1);
  EXPECT_EQ(f.Grid->TextMatrix(3, 0), "NUEVO");
  // The new row keeps its insert flag, so a later "Aceptar" tries it again.
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmCCostos::kColFlag), "I");
}

TEST_P(FrmCCostosTest, WithoutThePrivilegeTheGridIsReadOnlyAndCopyStillWorks) {
  if (IsSkipped()) return;
  gPrivilegios = PrivAdmDatosBasicos;
  FrmCCostos f;
  EXPECT_FALSE(f.bt_Aceptar->isEnabled());
  EXPECT_FALSE(f.bt_Del->isEnabled());
  EXPECT_TRUE(f.Bt_CopyExcel->isEnabled());
  // The action checks too.
  TestDialogs().answer(MsgResult::Ok);
  // The action refuses on its own as well, not only through the disabled button.
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Este usuario no tiene privilegio para modificar estos datos."});
  QApplication::clipboard()->clear();
  f.Bt_CopyExcel->click();
  EXPECT_NE(QApplication::clipboard()->text().indexOf("ADM"), -1);
}

// Runs each parameterised test once per configured database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmCCostosTest);
