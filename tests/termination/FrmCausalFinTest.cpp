// "Detalle Término Relación Laboral" offscreen on both engines: the rows and
// the movement list, the edits it refuses, the one-transaction save and the
// privilege it needs.
#include <gtest/gtest.h>

#include "FiniqTestSupport.h"
#include "FrmCausalFin.h"
#include "Msg.h"
#include "Rut.h"

namespace {

// Fixture for the termination-cause window over employee 41. It adds three termination movements
// (one dated before the hire), one movement of another kind and two stored causes. Each TEST_P
// runs once per database engine.
class FrmCausalFinTest : public FiniqDbTest {
 protected:
  void SetUp() override {
    FiniqDbTest::SetUp();
    // Nothing is inserted once the base setup has skipped the test, and each test body returns on
    // IsSkipped() as well.
    if (IsSkipped()) return;
    // Employee 41 was hired on 15 Jan 2020: a termination before that date,
    // two after it, and a movement of another kind.
    movViejo = Mov(41, DiaSerial(2019, 6, 30));
    mov2024 = Mov(41, DiaSerial(2024, 5, 31));
    mov2026 = Mov(41, DiaSerial(2026, 3, 31));
    // A type 1 movement is not a termination (Mov defaults to 2), so the window's list of
    // terminations must leave it out.
    Mov(41, DiaSerial(2025, 1, 31), 1);
    // The names are set here so the name box can be checked for "ROJAS DIAZ".
    ExecOk(QStringLiteral("UPDATE Empleados SET Nombres='ANA', ApPaterno='ROJAS', ApMaterno='DIAZ' WHERE idEmpl=41"));
    // The 2024 cause has code 3, written notice on 1 May 2024 and month 202405; the first test
    // expects it to show as "Art. 159 N°1".
    causa2024 = Causa(41, mov2024, 3, DiaSerial(2024, 5, 1), 202405);
    // The old cause is stored with a notice date of 0, so its row shows an empty notice cell.
    causaVieja = Causa(41, movViejo, 4, 0, 201906);
    // These results are stored on the 2024 cause so that a later save can be checked to leave them
    // as they were.
    ExecOk(QStringLiteral("UPDATE CausaFiniq SET FCalc=46000, Finiquito=123456, IndAnos=100000 WHERE idCausa=%1").arg(causa2024));
  }
  // The expected text of a date, in the same long format the grid uses.
  static QString F(int y, int m, int d) { return FmtFechaLarga(DiaSerial(y, m, d), 0); }
  long movViejo = 0, mov2024 = 0, mov2026 = 0, causa2024 = 0, causaVieja = 0;
  // The first data row. R0 and R0+1 hold the two stored causes, and R0+2 is the next free row.
  static constexpr int R0 = FrmCausalFin::kFila0;
};

}  // namespace

// Stored rows are listed even when their movement falls before the hire, while the movement list
// offers only terminations since the hire. OK starts disabled until a cell is edited.
TEST_P(FrmCausalFinTest, RowsLatestFirstAndTheMovementsSinceTheHire) {
  if (IsSkipped()) return;
  FrmCausalFin f;
  f.Prepara(202603, 41);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Detalle Término Relación Laboral"));
  EXPECT_EQ(f.tx_Rut->Text(), FmtRut(41));
  EXPECT_TRUE(f.tx_Nombre->Text().contains(QStringLiteral("ROJAS DIAZ"), Qt::CaseInsensitive));
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  // Stored rows, also the one of a movement before the hire date.
  EXPECT_EQ(f.Grid->TextMatrix(R0, 0), F(2024, 5, 31));
  EXPECT_EQ(f.Grid->TextMatrix(R0, 1), F(2024, 5, 1));
  EXPECT_EQ(f.Grid->TextMatrix(R0, 2), QStringLiteral("Art. 159 N°1"));
  EXPECT_EQ(f.Grid->TextMatrix(R0, 3), QStringLiteral("Mutuo acuerdo de las partes."));
  // The key column ties a grid row to its idCausa in CausaFiniq.
  EXPECT_EQ(f.Grid->TextMatrix(R0, FrmCausalFin::kColKey).toLong(), causa2024);
  EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, 0), F(2019, 6, 30));
  EXPECT_TRUE(f.Grid->TextMatrix(R0 + 1, 1).isEmpty());
  EXPECT_TRUE(f.Grid->TextMatrix(R0 + 2, 0).isEmpty());
  // The list offers the terminations since the hire, latest first.
  ComboBox* l = f.Grid->ColList(FrmCausalFin::kColTermino);
  QStringList items;
  for (int i = 0; i < l->count(); ++i) items << l->itemText(i);
  // The 2019 movement (before the 15 Jan 2020 hire) and the type 1 movement are both left out of
  // the list.
  EXPECT_EQ(items, (QStringList{F(2026, 3, 31), F(2024, 5, 31)}));
  // Rows are added one after the other: no cell of the row after the next.
  EXPECT_EQ(f.Grid->EditCell(R0 + 3, 0), FEd3Grid::EditNone);
  // The free row's article cell is closed too while its termination cell is empty.
  EXPECT_EQ(f.Grid->EditCell(R0 + 2, 2), FEd3Grid::EditNone);
}

// Saving a new row stores the month given to Prepara (202603), with the employee and company 3.
TEST_P(FrmCausalFinTest, ANewRowIsStoredWithTheMonthGiven) {
  if (IsSkipped()) return;
  FrmCausalFin f;
  f.Prepara(202603, 41);
  const int r = R0 + 2;
  // Another row's termination is refused.
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(FiniqElige(f.Grid, r, 0, F(2024, 5, 31)));
  EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Ya se ingresó la causa para esta fecha de término."));
  EXPECT_TRUE(f.Grid->TextMatrix(r, 0).isEmpty());
  ASSERT_TRUE(FiniqElige(f.Grid, r, 0, F(2026, 3, 31)));
  EXPECT_TRUE(f.bt_Ok->isEnabled());
  // A notice date that is no date is refused and the cell keeps its text.
  for (const char* malo : {"abc", "0/5/2026", "1/1/1900"}) {
    SCOPED_TRACE(malo);
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(FiniqEdita(f.Grid, r, 1, QString::fromLatin1(malo)));
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("La fecha de aviso no es válida."));
    // The refused text stays in the editor, so it is dropped before the next case.
    f.Grid->CancelEdit();
  }
  // The date is typed as dd/mm/yyyy and shown in the long format.
  ASSERT_TRUE(FiniqEdita(f.Grid, r, 1, QStringLiteral("11/03/2026")));
  EXPECT_EQ(f.Grid->TextMatrix(r, 1), F(2026, 3, 11));
  // Choosing the article fills the description column, and this article is stored as code 18.
  ASSERT_TRUE(FiniqElige(f.Grid, r, 2, QStringLiteral("Art. 161 Inciso Primero")));
  EXPECT_TRUE(f.Grid->TextMatrix(r, 3).startsWith(QStringLiteral("Necesidades de la empresa")));
  ASSERT_TRUE(f.Aceptar());
  // Resultado is 1 after a save; the other tests expect 2 when the window ends without saving.
  EXPECT_EQ(f.Resultado(), 1);
  // Three rows: the two from setup plus the new one.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT count(*) FROM CausaFiniq")), 3);
  const QString w = QStringLiteral(" FROM CausaFiniq WHERE idMovPersonal=%1").arg(mov2026);
  EXPECT_EQ(ScalarDbl("SELECT CodArtic" + w), 18);
  EXPECT_EQ(ScalarDbl("SELECT FAvisoEscr" + w), DiaSerial(2026, 3, 11));
  EXPECT_EQ(ScalarDbl("SELECT AnoMes" + w), 202603);
  EXPECT_EQ(ScalarDbl("SELECT idEmpl" + w), 41);
  EXPECT_EQ(ScalarDbl("SELECT idEmpresa" + w), 3);
}

// Month 209912 is given here to show that a stored row keeps its own AnoMes (202405) and is not
// given the window's month.
TEST_P(FrmCausalFinTest, AMovedRowKeepsItsKeyMonthAndResults) {
  if (IsSkipped()) return;
  FrmCausalFin f;
  f.Prepara(209912, 41);
  // Moving the 2024 cause to the 2026 movement changes only its idMovPersonal.
  ASSERT_TRUE(FiniqElige(f.Grid, R0, 0, F(2026, 3, 31)));
  // An emptied notice date stores 0 and shows nothing.
  ASSERT_TRUE(FiniqEdita(f.Grid, R0, 1, QString()));
  EXPECT_TRUE(f.Grid->TextMatrix(R0, 1).isEmpty());
  ASSERT_TRUE(FiniqElige(f.Grid, R0, 2, QStringLiteral("Art. 161 Inciso Segundo")));
  ASSERT_TRUE(f.Aceptar());
  const QString w = QStringLiteral(" FROM CausaFiniq WHERE idCausa=%1").arg(causa2024);
  EXPECT_EQ(ScalarDbl("SELECT idMovPersonal" + w), mov2026);
  EXPECT_EQ(ScalarDbl("SELECT FAvisoEscr" + w), 0);
  EXPECT_EQ(ScalarDbl("SELECT CodArtic" + w), 19);
  EXPECT_EQ(ScalarDbl("SELECT AnoMes" + w), 202405);
  EXPECT_EQ(ScalarDbl("SELECT Finiquito" + w), 123456);
  EXPECT_EQ(ScalarDbl("SELECT IndAnos" + w), 100000);
  EXPECT_EQ(ScalarDbl("SELECT FCalc" + w), 46000);
  // Still two rows: the move updated the existing row instead of inserting a new one.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT count(*) FROM CausaFiniq")), 2);
  // Opened again, the row shows no notice date.
  FrmCausalFin g;
  g.Prepara(202603, 41);
  EXPECT_EQ(g.Grid->TextMatrix(R0, 0), F(2026, 3, 31));
  EXPECT_TRUE(g.Grid->TextMatrix(R0, 1).isEmpty());
}

// Each block stops the save a different way. Each must leave two rows and the 2024 cause's article
// as they were.
TEST_P(FrmCausalFinTest, WhatStopsTheSaveStoresNothing) {
  if (IsSkipped()) return;
  // Reading the article as text lets a NULL or missing row compare too.
  const QString antes = Txt(QStringLiteral("SELECT CodArtic FROM CausaFiniq WHERE idCausa=%1").arg(causa2024));
  // One stored row is changed (an UPDATE) and one row is added (an INSERT), so a partial save
  // would show in either.
  const auto edita = [&](FrmCausalFin& f, bool conArticulo) {
    EXPECT_TRUE(FiniqElige(f.Grid, R0, 2, QStringLiteral("Art. 160 N°2")));  // a stored row changed
    EXPECT_TRUE(FiniqElige(f.Grid, R0 + 2, 0, F(2026, 3, 31)));
    EXPECT_TRUE(FiniqEdita(f.Grid, R0 + 2, 1, QStringLiteral("01/03/2026")));
    if (conArticulo) EXPECT_TRUE(FiniqElige(f.Grid, R0 + 2, 2, QStringLiteral("Art. 159 N°2")));
  };
  const auto nadaCambio = [&] {
    EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT count(*) FROM CausaFiniq")), 2);
    EXPECT_EQ(Txt(QStringLiteral("SELECT CodArtic FROM CausaFiniq WHERE idCausa=%1").arg(causa2024)), antes);
  };
  {
    SCOPED_TRACE("a new row without its article");
    FrmCausalFin f;
    f.Prepara(202603, 41);
    edita(f, false);
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Falta seleccionar el artículo."));
    // Validation moves the cursor to the row that lacks its article.
    EXPECT_EQ(f.Grid->Row(), R0 + 2);
    EXPECT_EQ(f.Resultado(), 2);
    // The new row keeps its "I" flag, so it is still pending.
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 2, FrmCausalFin::kColFlag), QStringLiteral("I"));
    nadaCambio();
  }
  {
    SCOPED_TRACE("the close box");
    FrmCausalFin f;
    f.Prepara(202603, 41);
    edita(f, true);
    // The close box ends the window with no dialog queued; an unexpected question would fail the
    // test.
    f.close();
    EXPECT_EQ(f.Resultado(), 2);
    nadaCambio();
  }
  {
    SCOPED_TRACE("without the privilege to enter pay data");
    // All administrator rights except PrivIngRemun, put back at the end of the block so that the
    // next block runs as administrator.
    gPrivilegios = kPrivAdministrador & ~PrivIngRemun;
    FrmCausalFin f;
    f.Prepara(202603, 41);
    edita(f, true);
    EXPECT_FALSE(f.bt_Ok->isEnabled());
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Este usuario no tiene privilegio para modificar estos datos."));
    nadaCambio();
    gPrivilegios = kPrivAdministrador;
  }
  {
    SCOPED_TRACE("a statement that fails");
    // Only the INSERT fails, yet the UPDATE in the same transaction must not remain either;
    // nadaCambio checks the stored article.
    Rechaza(QStringLiteral("CausaFiniq"), QStringLiteral("INSERT"));
    FrmCausalFin f;
    f.Prepara(202603, 41);
    edita(f, true);
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(f.Resultado(), 2);
    // Both rows keep their flags after the failed save, so the window still holds them as pending.
    EXPECT_EQ(f.Grid->TextMatrix(R0, FrmCausalFin::kColFlag), QStringLiteral("U"));
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 2, FrmCausalFin::kColFlag), QStringLiteral("I"));
    nadaCambio();
  }
}

ZDR_INSTANTIATE_DB_ENGINES(FrmCausalFinTest);
