// The branches window: the roll checks, sequential entry, the head-office and
// repeated-name rules of "Aceptar", premises whose commune is gone, deletion,
// the one-transaction save and the privilege.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "../params/ParamsTestSupport.h"
#include "FrmSucursales.h"
#include "TestSupport.h"

using C = FrmSucursales;

// Each case hands a copy of the typed text to the check, which can rewrite it in place. The test
// then compares the return value, the text afterwards and the dialogs shown. A valid property roll
// is zero-padded to five digits, a dash and three digits, so "123-45" becomes "00123-045". A
// refused roll keeps its text. A licence roll is upper-cased even when refused ("ab_12" ends as
// "AB_12"). An empty roll of either kind passes with no message.
TEST(FrmSucursalesRoles, PropertyAndLicenceRollsAreCheckedAndNormalised) {
  // The three texts must match the dialog word for word, accents included, because the messages
  // are compared as whole strings.
  const QString kSoloNum = "El Rol de Avalùo sòlo debe tener nùmeros, debe ser del tipo NNNNN-NNN.";
  const QString kTipo = "El Rol de Avalùo debe ser del tipo NNNNN-NNN.";
  const QString kPat = "El Rol de Patente sòlo debe tener letras o nùmeros y debe ser del tipo XXXX-XXXX.";
  struct Caso {
    bool avaluo;  // property roll, else licence roll
    QString typed;
    bool valid;
    QString result;  // the text after the check
    // Empty when the check must show no dialog.
    QString msg;
  } casos[] = {
      {true, "123-45", true, "00123-045", ""},
      {true, "99999-999", true, "99999-999", ""},
      {true, "", true, "", ""},
      {true, "0-5", false, "0-5", kTipo},
      {true, "123456-1", false, "123456-1", kTipo},
      {true, "12345-1000", false, "12345-1000", kTipo},
      {true, "12345", false, "12345", kTipo},
      {true, "-123", false, "-123", kTipo},
      {true, "12A-5", false, "12A-5", kSoloNum},
      {true, "123-", false, "123-", kSoloNum},
      {false, "ab-12", true, "AB-12", ""},
      {false, "AB12", true, "AB12", ""},
      {false, "A-B-1", true, "A-B-1", ""},
      {false, "ZZ-9", true, "ZZ-9", ""},
      {false, "", true, "", ""},  // a branch without a licence of its own
      {false, "-AB", false, "-AB", kPat},
      {false, "AB-", false, "AB-", kPat},
      {false, "ab_12", false, "AB_12", kPat},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.typed.toStdString());
    // Clears earlier dialogs so messages() holds only this case's.
    TestDialogs().clearShown();
    // An answer is queued only when a message is expected, so every dialog shown gets its reply.
    if (!c.msg.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    // A copy, because the check may rewrite its argument and the table row must stay as typed.
    QString t = c.typed;
    EXPECT_EQ(c.avaluo ? C::ChkRolAvaluo(t) : C::ChkRolPatente(t), c.valid);
    EXPECT_EQ(t, c.result);
    EXPECT_EQ(TestDialogs().messages(), c.msg.isEmpty() ? QStringList() : QStringList{c.msg});
  }
}

namespace {
// Company 7: its head office lies in a commune no longer in Comunas (99999);
// two branches in Providencia (13123) and Santiago (13101), the second not
// current. Company 8 has premises of its own.
class FrmSucursalesTest : public ParamsDbTest {
 protected:
  // Rows of company 8 are added so that the company-7 filters in Count and Id, and the window's
  // own list, are seen to leave them out.
  void SetUp() override {
    ParamsDbTest::SetUp();
    // A skipped engine gets no rows; each test checks IsSkipped again before using them.
    if (IsSkipped()) return;
    AbreEmpresa(7, 202603);
    // Tipo 1 is shown as "Mat" and 2 as "Suc"; Vigente 1 is shown as "Si" and 0 as "No".
    Add(7, "Casa Matriz", 99999, "00001-001", "M-1", 1, 1);
    Add(7, "Sucursal Providencia", 13123, "00123-045", "AB-12", 2, 1);
    Add(7, "Sucursal Santiago", 13101, "", "", 2, 0);
    Add(8, "Otra Empresa", 13101, "", "", 1, 1);
  }
  // The single arg(aval, pat) call fills %4 and %5 together; the text values are placed between
  // quotes as given.
  static void Add(int emp, const QString& nom, int comuna, const QString& aval, const QString& pat, int tipo, int vig) {
    ExecOk(QStringLiteral("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, "
                          "Vigente) VALUES (%1, '%2', %3, '%4', '%5', %6, %7)")
               .arg(emp)
               .arg(nom)
               .arg(comuna)
               .arg(aval, pat)
               .arg(tipo)
               .arg(vig));
  }
  // Finds the key of one of company 7's rows by its exact name.
  static long Id(const QString& nom) {
    return ScalarN("SELECT idSucursal FROM Sucursales WHERE idEmpresa=7 AND Sucursal='" + nom + "'");
  }
  // Counts only company 7, so the save tests read how many of its rows the database holds.
  static long Count() { return ScalarN("SELECT Count(*) FROM Sucursales WHERE idEmpresa=7"); }
  // Types a new row from the commune to the licence roll; true when every cell took it.
  static bool NuevaFila(FrmSucursales& f, int row, const QString& comuna, const QString& nom, const QString& tipo,
                        const QString& aval = QString(), const QString& pat = QString()) {
    // The && chain stops at the first cell that refuses, so a locked cell makes NuevaFila false.
    // Commune comes first because the name stays locked until a commune is chosen.
    bool ok = EligeCelda(f.Grid, row, C::cComuna, comuna) && EditaCelda(f.Grid, row, C::cSucursal, nom) &&
              EligeCelda(f.Grid, row, C::cTipo, tipo);
    // An empty roll is not typed at all, leaving the cell blank, which both roll checks accept.
    if (ok && !aval.isEmpty()) ok = EditaCelda(f.Grid, row, C::cRolAval, aval);
    if (ok && !pat.isEmpty()) ok = EditaCelda(f.Grid, row, C::cRolPat, pat);
    return ok;
  }
};
}  // namespace

// Row 1's commune text is empty because code 99999 is not in Comunas, yet the code column still
// shows 99999.
TEST_P(FrmSucursalesTest, ListsTheCompanysPremisesAlsoThoseWhoseCommuneIsGone) {
  if (IsSkipped()) return;
  FrmSucursales f;
  struct Fila {
    QString comuna, nom, tipo, vig, aval, pat, cod, tipoNum;
  } filas[] = {
      {"", "Casa Matriz", "Mat", "Si", "00001-001", "M-1", "99999", "1"},
      {"Providencia", "Sucursal Providencia", "Suc", "Si", "00123-045", "AB-12", "13123", "2"},
      {"Santiago", "Sucursal Santiago", "Suc", "No", "", "", "13101", "2"},
  };
  // Grid data starts at row 1; the three rows appear here in the order they were inserted.
  for (int i = 0; i < 3; ++i) {
    const int r = i + 1;
    SCOPED_TRACE(r);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cComuna), filas[i].comuna);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cSucursal), filas[i].nom);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cTipo), filas[i].tipo);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cVig), filas[i].vig);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cRolAval), filas[i].aval);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cRolPat), filas[i].pat);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cCodComuna), filas[i].cod);
    EXPECT_EQ(f.Grid->TextMatrix(r, C::cTipoNum), filas[i].tipoNum);
    // Loaded rows carry their database key and an empty flag, meaning unchanged.
    EXPECT_FALSE(f.Grid->TextMatrix(r, C::cKey).isEmpty());
    EXPECT_TRUE(f.Grid->TextMatrix(r, C::cFlag).isEmpty());
  }
  // Row 4 is the blank row for a new entry; the grid holds at least three more rows after it.
  EXPECT_TRUE(f.Grid->TextMatrix(4, C::cSucursal).isEmpty());
  EXPECT_GE(f.Grid->Rows(), 4 + 3);
  // Saving a change elsewhere finds the one head office.
  ASSERT_TRUE(EditaCelda(f.Grid, 3, C::cSucursal, "Sucursal Centro"));
  ASSERT_TRUE(f.SaveSucursales());
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Sucursales WHERE idEmpresa=7 AND Tipo=1"), 1);
  EXPECT_EQ(ScalarN("SELECT CodComuna FROM Sucursales WHERE Sucursal='Casa Matriz'"), 99999);
}

TEST_P(FrmSucursalesTest, ARowIsTypedLeftToRightFromItsCommune) {
  if (IsSkipped()) return;
  FrmSucursales f;
  MuestraVentana(f.Grid);
  // Row 5 waits for row 4; row 4's name waits for its commune.
  EXPECT_EQ(f.Grid->EditCell(5, C::cComuna), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->EditCell(4, C::cSucursal), FEd3Grid::EditNone);
  // Choosing a commune fills its code, sets "Vig." to "Si" and flags the row "I" for insertion.
  ASSERT_TRUE(EligeCelda(f.Grid, 4, C::cComuna, "Providencia"));
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cCodComuna), "13123");
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cVig), "Si");
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cFlag), "I");
  // The name is trimmed on entry.
  ASSERT_TRUE(EditaCelda(f.Grid, 4, C::cSucursal, "  Bodega Norte "));
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cSucursal), "Bodega Norte");
  // "Vig." follows the type; "Rol Pat." follows "Rol Aval.".
  EXPECT_EQ(f.Grid->EditCell(4, C::cVig), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cVig), "Si");
  // Choosing "Suc" stores 2 in the hidden type column.
  ASSERT_TRUE(EligeCelda(f.Grid, 4, C::cTipo, "Suc"));
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cTipoNum), "2");
  // "Rol Pat." stays locked while "Rol Aval." is empty.
  EXPECT_EQ(f.Grid->EditCell(4, C::cRolPat), FEd3Grid::EditNone);
  // With a type chosen, the same attempt opens no editor but flips "Si" to "No", which is saved as
  // Vigente 0.
  EXPECT_EQ(f.Grid->EditCell(4, C::cVig), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cVig), "No");
  // A wrong roll stays in its cell with the cursor on it.
  TestDialogs().answer(MsgResult::Ok);
  // EditaCelda still reports true: the cell took the text, and the check then refused it, keeping
  // the text and putting the cursor on that cell.
  EXPECT_TRUE(EditaCelda(f.Grid, 4, C::cRolAval, "12A-5"));
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cRolAval), "12A-5");
  EXPECT_EQ(f.Grid->Row(), 4);
  EXPECT_EQ(f.Grid->Col(), C::cRolAval);
  // "77-7" is padded to "00077-007".
  ASSERT_TRUE(EditaCelda(f.Grid, 4, C::cRolAval, "77-7"));
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cRolAval), "00077-007");
  ASSERT_TRUE(EditaCelda(f.Grid, 4, C::cRolPat, "bn-7"));
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cRolPat), "BN-7");
  ASSERT_TRUE(f.SaveSucursales());
  EXPECT_EQ(Scalar("SELECT RolAvaluo FROM Sucursales WHERE Sucursal='Bodega Norte'").toString(), "00077-007");
  EXPECT_EQ(Scalar("SELECT RolPatente FROM Sucursales WHERE Sucursal='Bodega Norte'").toString(), "BN-7");
  EXPECT_EQ(ScalarN("SELECT CodComuna FROM Sucursales WHERE Sucursal='Bodega Norte'"), 13123);
  EXPECT_EQ(ScalarN("SELECT Tipo FROM Sucursales WHERE Sucursal='Bodega Norte'"), 2);
  EXPECT_EQ(ScalarN("SELECT Vigente FROM Sucursales WHERE Sucursal='Bodega Norte'"), 0);
  // idEmpresa comes from the open company, 7, and not from the grid.
  EXPECT_EQ(ScalarN("SELECT idEmpresa FROM Sucursales WHERE Sucursal='Bodega Norte'"), 7);
}

// Each case adds a row 4 in Santiago and saves. A refused save leaves the database with its three
// rows and puts the cursor on the cell to correct. A repeated roll only shows a message and the
// save still goes ahead.
TEST_P(FrmSucursalesTest, AceptarRefusesWithTheCursorOnTheCellToCorrect) {
  if (IsSkipped()) return;
  struct Caso {
    const char* what;
    QString nom, tipo, aval;
    QStringList msgs;
    bool saved;
    // Unused when the save goes through (-1).
    int cursorCol;  // on row 4
  } casos[] = {
      {"second head office", "Oficina Dos", "Mat", "", {"Debe haber sólo una casa matriz."}, false, C::cTipo},
      {"name repeated in another case", "sucursal santiago", "Suc", "",
       {"La sucursal 'sucursal santiago' está repetida."}, false, C::cSucursal},
      {"no type", "Oficina Dos", "", "", {"Falta el nombre de la sucursal y/o el tipo."}, false, C::cSucursal},
      {"repeated roll only informs", "Oficina Dos", "Suc", "123-45",
       {"El Rol de Avalúo '00123-045' está repetido."}, true, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    TestDialogs().clearShown();
    // A new window for each case, so no row typed in one case reaches the next.
    FrmSucursales f;
    ASSERT_TRUE(NuevaFila(f, 4, "Santiago", c.nom, c.tipo, c.aval));
    // One Ok for each message the save is expected to show.
    for (int i = 0; i < c.msgs.size(); ++i) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.SaveSucursales(), c.saved);
    EXPECT_EQ(TestDialogs().messages(), c.msgs);
    // Four rows after a successful save, otherwise still three.
    EXPECT_EQ(Count(), c.saved ? 4 : 3);
    if (c.saved) continue;
    EXPECT_EQ(f.Grid->Row(), 4);
    EXPECT_EQ(f.Grid->Col(), c.cursorCol);
    // A refused row keeps its insert flag, so a later save can still write it.
    EXPECT_EQ(f.Grid->TextMatrix(4, C::cFlag), "I");
  }
}

// Company 9 has no premises, so its grid starts empty and a save must refuse until a head office
// is typed.
TEST_P(FrmSucursalesTest, ACompanyWithoutPremisesNeedsAHeadOffice) {
  if (IsSkipped()) return;
  AbreEmpresa(9, 202603);
  {
    FrmSucursales f;
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.SaveSucursales());
    EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe haber al menos una casa matriz."});
    // Cancel closes the window as rejected.
    f.bt_Cancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
  }
  TestDialogs().clearShown();
  FrmSucursales f;
  ASSERT_TRUE(NuevaFila(f, 1, "Santiago", "Casa Matriz", "Mat"));
  ASSERT_TRUE(f.SaveSucursales());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // A second window reads the saved row back from the database, with "Vig." defaulted to "Si".
  FrmSucursales otra;
  EXPECT_EQ(otra.Grid->TextMatrix(1, C::cSucursal), "Casa Matriz");
  EXPECT_EQ(otra.Grid->TextMatrix(1, C::cTipo), "Mat");
  EXPECT_EQ(otra.Grid->TextMatrix(1, C::cVig), "Si");
}

TEST_P(FrmSucursalesTest, DeletionRefusesPremisesInUseAndWaitsForTheSave) {
  if (IsSkipped()) return;
  // A payroll row for company 7 that points at Providencia. The refusal message names its AnoMes
  // 202511 as "Nov 2025".
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idSucursal) VALUES (7, 202511, 1, %1)")
             .arg(Id("Sucursal Providencia")));
  FrmSucursales f;
  // Row 2 is Providencia, which the payroll row uses.
  f.Grid->SetRow(2);
  TestDialogs().answer(MsgResult::Ok);
  f.bt_Del->click();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No es posible eliminar esta Sucursal. Hay sueldos asociados en Nov 2025."});
  // A refused deletion leaves the row's flag untouched.
  EXPECT_TRUE(f.Grid->TextMatrix(2, C::cFlag).isEmpty());
  // A row typed in this opening: nothing happens.
  TestDialogs().clearShown();
  ASSERT_TRUE(NuevaFila(f, 4, "Santiago", "Nueva Casa Matriz", "Mat"));
  f.Grid->SetRow(4);
  // Row 4 has not been stored yet; pressing delete shows no question and keeps the row flagged
  // "I".
  f.bt_Del->click();
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cFlag), "I");
  // "No" keeps the row; "Yes" hides it at once, the database keeps it until "Aceptar".
  f.Grid->SetRow(1);
  TestDialogs().answer(MsgResult::No);
  f.bt_Del->click();
  EXPECT_TRUE(f.Grid->TextMatrix(1, C::cFlag).isEmpty());
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_EQ(f.Grid->TextMatrix(1, C::cFlag), "D");
  // A row marked "D" is hidden by giving it zero height. It stays in the grid until the save, so
  // the database still counts three rows.
  EXPECT_EQ(f.Grid->RowHeight(1), 0);
  EXPECT_EQ(TestDialogs().messages(), QStringList({"¿Está seguro que desea elimnar esta sucursal?",
                                                   "¿Está seguro que desea elimnar esta sucursal?"}));
  EXPECT_EQ(Count(), 3);
  // The old head office goes with its deletion: the new one is the only one.
  ASSERT_TRUE(f.SaveSucursales());
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Sucursales WHERE Sucursal='Casa Matriz'"), 0);
  EXPECT_EQ(ScalarN("SELECT Tipo FROM Sucursales WHERE Sucursal='Nueva Casa Matriz'"), 1);
}

TEST_P(FrmSucursalesTest, AFailedStatementStoresNothingAndKeepsTheRows) {
  if (IsSkipped()) return;
  // From here on, an INSERT into Sucursales is refused by the database engine under test.
  RechazaEn("Sucursales", "INSERT", isPg());
  FrmSucursales f;
  // The update of row 2 is sent before the refused insert. The old name still in the database
  // shows that the whole save was undone.
  ASSERT_TRUE(EditaCelda(f.Grid, 2, C::cSucursal, "Providencia Renombrada"));  // written before the refused insert
  ASSERT_TRUE(NuevaFila(f, 4, "Santiago", "Oficina Dos", "Suc"));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.SaveSucursales());
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Sucursales WHERE Sucursal='Sucursal Providencia'"), 1);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(f.Grid->TextMatrix(2, C::cSucursal), "Providencia Renombrada");
  // Both flags survive the failure, so the rows can be sent again by a later save.
  EXPECT_EQ(f.Grid->TextMatrix(2, C::cFlag), "U");
  EXPECT_EQ(f.Grid->TextMatrix(4, C::cFlag), "I");
  EXPECT_NE(f.result(), QDialog::Accepted);
}

TEST_P(FrmSucursalesTest, WithoutThePrivilegeTheGridIsReadOnlyAndCtrlCCopies) {
  if (IsSkipped()) return;
  // Only other privileges are set, not the one this window checks, so the grid opens read-only.
  gPrivilegios = PrivAdmEmpresas | PrivAdmCCostos;
  FrmSucursales f;
  MuestraVentana(f.Grid);
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_FALSE(f.bt_Del->isEnabled());
  EXPECT_TRUE(f.bt_Cancel->isEnabled());
  EXPECT_TRUE(f.Bt_CopyExcel->isEnabled());
  EXPECT_EQ(f.Grid->EditCell(1, C::cSucursal), FEd3Grid::EditNone);
  // Unlike an editable row, this attempt does not flip "Vig.": row 3 stays "No".
  EXPECT_EQ(f.Grid->EditCell(3, C::cVig), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->TextMatrix(3, C::cVig), "No");
  // The actions check too.
  TestDialogs().answer(MsgResult::Ok);
  // Saving and deleting each check the privilege again and show the same message, even when called
  // directly instead of through the disabled buttons.
  EXPECT_FALSE(f.SaveSucursales());
  f.Grid->SetRow(3);
  TestDialogs().answer(MsgResult::Ok);
  f.Eliminar();
  EXPECT_EQ(TestDialogs().messages(), QStringList({"Este usuario no tiene privilegio para modificar estos datos.",
                                                   "Este usuario no tiene privilegio para modificar estos datos."}));
  EXPECT_TRUE(f.Grid->TextMatrix(3, C::cFlag).isEmpty());
  QApplication::clipboard()->clear();
  // Per the test's name, key 67 with state 2 is Ctrl+C, passed through the grid's key handler.
  int key = 67;
  f.Grid->gridKeys.onKeyDown(key, 2);
  // Lets pending events run before the clipboard is read.
  QApplication::processEvents();
  const QString clip = QApplication::clipboard()->text();
  // The copied text starts with the title "Sucursales" and holds the rows' names.
  EXPECT_TRUE(clip.startsWith("Sucursales")) << clip.toStdString();
  EXPECT_NE(clip.indexOf("Sucursal Providencia"), -1);
}

// Runs every test of the fixture once for each database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmSucursalesTest);
