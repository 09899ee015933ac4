// The catalogue windows: code normalisation, name rules, repeated names and
// codes, the all-or-nothing save, the privilege, the seeded lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "FrmListaCodigos.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

// The fixture adds nothing to ParamsDbTest; the macro at the end of the file runs every test once
// per database engine, each against its own base.
class FrmListaCodigosTest : public ParamsDbTest {};

namespace {
// The table name is concatenated into the query, so callers pass only fixed table names; the count
// is narrowed to int for comparison with grid row numbers.
int NumRows(const QString& table) { return static_cast<int>(ScalarN("SELECT Count(*) FROM " + table)); }
}  // namespace

TEST_P(FrmListaCodigosTest, CodesAreNormalisedWhileTyping) {
  // Each case says which list, which column, what is typed and what the cell and message become.
  // Traced from the table: AFP keeps the last two digits ("123" gives "23"), APV pads to three
  // ("7" gives "007"), ExCajaReg keeps four ("123456" gives "3456"), SegsCovid drops leading zeros
  // ("007" gives "7").
  struct Caso {
    CatLista lista;
    int col;
    QString typed;
    QString cell;      // what the cell holds afterwards ("" refused: the cell keeps its text)
    QString msgStart;  // start of the message shown, "" none
  } casos[] = {
      {CatLista::Afp, 3, "5", "05", ""},
      {CatLista::Afp, 3, "123", "23", ""},
      {CatLista::Afp, 3, "0", "00", "El código '00' significa 'No está en AFP'."},
      {CatLista::Afp, 3, "-5", "-5", "El código '-5' no es un código válido para una AFP."},
      {CatLista::Isapre, 2, "0", "00", "El código '00' significa 'Sin Isapre'."},
      {CatLista::Isapre, 2, "-5", "-5", "El código '-5' no es un código válido."},
      {CatLista::Cajas, 1, "7", "07", ""},
      {CatLista::Cajas, 1, "-5", "-5", "El código '-5' no es un código válido, verifique."},
      {CatLista::APV, 1, "7", "007", ""},
      {CatLista::APV, 1, "0", "000", "El código '000' significa 'No cotiza APV'."},
      {CatLista::ExCajaReg, 1, "12", "0012", ""},
      {CatLista::ExCajaReg, 1, "123456", "3456", ""},
      {CatLista::Mutual, 1, "0", "", "El código '00' significa 'Sin Mutual'"},
      {CatLista::SegsCovid, 1, "007", "7", ""},
      {CatLista::SegsCovid, 1, "0", "", "El código es inválido."},
      {CatLista::Bancos, 1, "123456", "3456", ""},
      {CatLista::Bancos, 1, "", "0", "El código '0' no es válido."},
      {CatLista::Paises, 1, "qq", "QQ", ""},
  };
  // Each case opens a fresh window, so a refused edit in one case leaves nothing behind for the
  // next.
  for (const Caso& c : casos) {
    // All cases share one test body, so the trace labels each failure with the list name and the
    // typed text.
    SCOPED_TRACE(CatListaNombre(c.lista).toStdString() + " " + c.typed.toStdString());
    TestDialogs().clearShown();
    FrmListaCodigos f(c.lista);
    // PrimeraLibre gives the first empty row; an ASSERT inside the loop ends the whole test, not
    // just this case.
    const int r = PrimeraLibre(f.Grid);
    ASSERT_GT(r, 0);
    // The name is filled first, so the row is already a new row before its code column is edited.
    ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("Nueva Institucion Zz")));
    // The reply is queued before the edit because the message box opens during EditaCelda; cases
    // with no message queue nothing, so any unexpected dialog appears in m.
    if (!c.msgStart.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    // EditaCelda tells whether the grid took the value. An empty expected cell marks a refusal:
    // Mutual "0" is refused yet still shows the '00' message.
    const bool took = EditaCelda(f.Grid, r, c.col, c.typed);
    EXPECT_EQ(took, !c.cell.isEmpty());
    // A refused value leaves the cell as it was, which in a fresh row is empty, so one comparison
    // covers both outcomes.
    EXPECT_EQ(f.Grid->TextMatrix(r, c.col), c.cell);
    const QStringList m = TestDialogs().messages();
    if (c.msgStart.isEmpty())
      EXPECT_TRUE(m.isEmpty()) << m.join('|').toStdString();
    else {
      ASSERT_EQ(m.size(), 1);
      // Only the start is compared, so messages that go on to explain still match.
      EXPECT_TRUE(m[0].startsWith(c.msgStart)) << m[0].toStdString();
    }
    // Every case, refused or not, leaves the row flagged "I", because the name edit above already
    // made it a new row.
    EXPECT_EQ(f.Grid->TextMatrix(r, f.FlagCol()), QStringLiteral("I"));
  }
}

TEST_P(FrmListaCodigosTest, NameRulesAndRepeatedNames) {
  // The seeded zone and Caja give the repeated-name cases something to collide with; "LOS ANDES
  // PRUEBA" and "austral" show the comparison ignores case.
  ExecOk("INSERT INTO Zonas (Zona) VALUES ('Austral')");
  ExecOk("INSERT INTO Cajas (Caja, CodPrevired) VALUES ('Los Andes Prueba', '99')");
  struct Caso {
    CatLista lista;
    QString name;
    QString msg;  // "" accepted
  } casos[] = {
      {CatLista::Cajas, "1 Caja", "El nombre es inválido."},
      {CatLista::Cajas, "+Caja", "El nombre es inválido."},
      {CatLista::Cajas, "Ñuble Caja", "El nombre es inválido."},
      {CatLista::Afp, "Ámbito", "El nombre es inválido."},
      {CatLista::Afp, "zeta Nueva", ""},
      {CatLista::Mutual, "1 Mutual", ""},  // no name rule
      {CatLista::Cajas, "LOS ANDES PRUEBA", "Esta Caja de Compensación ya existe."},
      {CatLista::Zonas, "austral", "Esta zona ya existe."},
      {CatLista::Paises, "", "Falta el nombre del país."},
  };
  // Cajas and AFP refuse names starting with a digit, a sign or an accented capital; Mutual
  // accepts "1 Mutual".
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name.toStdString());
    TestDialogs().clearShown();
    FrmListaCodigos f(c.lista);
    const int r = PrimeraLibre(f.Grid);
    // A refused name always brings exactly one message here, so an Ok is queued only for those
    // cases.
    if (!c.msg.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(EditaCelda(f.Grid, r, 0, c.name), c.msg.isEmpty());
    EXPECT_EQ(TestDialogs().messages(), c.msg.isEmpty() ? QStringList() : QStringList{c.msg});
  }
  // The same name typed again in its own row is no repetition.
  FrmListaCodigos z(CatLista::Zonas);
  const int r = FilaCon(z.Grid, 0, QStringLiteral("Austral"));
  ASSERT_GT(r, 0);
  // The row being edited is left out of the repetition check, so "AUSTRAL" is accepted and the
  // stored row is flagged "U" rather than "I".
  EXPECT_TRUE(EditaCelda(z.Grid, r, 0, QStringLiteral("AUSTRAL")));
  EXPECT_EQ(z.Grid->TextMatrix(r, z.FlagCol()), QStringLiteral("U"));
}

TEST_P(FrmListaCodigosTest, AceptarChecksEveryRowBeforeWriting) {
  // 00 passes while typing but stops "Aceptar"; 93 and 093 repeat each other.
  {
    // AFP code "0" is accepted while typing with an explanatory message, answered by the queued
    // Ok, but Aceptar rejects it.
    FrmListaCodigos f(CatLista::Afp);
    const int r = PrimeraLibre(f.Grid);
    ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("Nueva AFP")));
    TestDialogs().answer(MsgResult::Ok);
    ASSERT_TRUE(EditaCelda(f.Grid, r, 3, QStringLiteral("0")));
    // Clears the typing step's message so the check below sees only what Aceptar shows.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    // On a bad row Aceptar returns false, shows one message, puts the grid cursor on that row and
    // writes nothing.
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QStringLiteral("Código inválido '00', si no lo usa, puede dejarlo en blanco.")});
    EXPECT_EQ(f.Grid->FlxGrid()->Row(), r);
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM AFP WHERE AFP='Nueva AFP'"), 0);
  }
  {
    // Counted before the window opens, to prove the refused save added no row.
    const int antes = NumRows("Cajas");
    FrmListaCodigos f(CatLista::Cajas);
    const int r = PrimeraLibre(f.Grid);
    ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("Caja Uno")));
    // Column 2 codes are compared as numbers, so "93" and "093" repeat each other; the later row
    // is the one reported.
    ASSERT_TRUE(EditaCelda(f.Grid, r, 2, QStringLiteral("93")));
    ASSERT_TRUE(EditaCelda(f.Grid, r + 1, 0, QStringLiteral("Caja Dos")));
    ASSERT_TRUE(EditaCelda(f.Grid, r + 1, 2, QStringLiteral("093")));
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QStringLiteral("Dato repetido '093' en Cód. D.T.. Si no lo usa puede dejarlo en blanco.")});
    EXPECT_EQ(f.Grid->FlxGrid()->Row(), r + 1);
    EXPECT_EQ(NumRows("Cajas"), antes);
    // The window is either still shown or has result 0; it was not accepted.
    EXPECT_TRUE(f.isVisible() || f.result() == 0);
  }
  {
    // Two banks emptied to 0 repeat each other.
    ExecOk("INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco A', '1')");
    ExecOk("INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco B', '2')");
    FrmListaCodigos f(CatLista::Bancos);
    // Emptying a bank's code turns it into "0" with a message (see the Bancos case above), so each
    // pass queues its own Ok.
    for (const char* b : {"Banco A", "Banco B"}) {
      TestDialogs().answer(MsgResult::Ok);
      ASSERT_TRUE(EditaCelda(f.Grid, FilaCon(f.Grid, 0, QString::fromUtf8(b)), 1, QString()));
    }
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    // Both banks now hold "0" and are reported as one repetition.
    EXPECT_FALSE(f.Aceptar());
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Dato repetido '0' en Cód. SBIF.")));
  }
}

TEST_P(FrmListaCodigosTest, AceptarWritesNewAndChangedRowsTogether) {
  // A stored AFP with a code, so emptying that code shows an empty code being saved as NULL.
  ExecOk("INSERT INTO AFP (AFP, ArchPago, ArchNoPago, CodPrevired) VALUES ('Aaa Prueba', 'a.xls', 'b.xls', '33')");
  FrmListaCodigos f(CatLista::Afp);
  const int stored = FilaCon(f.Grid, 0, QStringLiteral("Aaa Prueba"));
  ASSERT_GT(stored, 0);
  ASSERT_TRUE(EditaCelda(f.Grid, stored, 3, QString()));   // emptied code: NULL
  // Column 4 is stored as CodDT, as the query below reads back.
  ASSERT_TRUE(EditaCelda(f.Grid, stored, 4, QStringLiteral("12")));
  const int r = PrimeraLibre(f.Grid);
  // The new row gets only a name and a payment file; its codes and ArchNoPago stay empty.
  ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("Zz Nueva")));
  ASSERT_TRUE(EditaCelda(f.Grid, r, 1, QStringLiteral("z.xls")));
  TestDialogs().answer(MsgResult::Ok);  // no declaration file of its own: a warning, the save goes on
  // Aceptar writes the update of the stored row and the insert of the new one and returns true.
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM AFP WHERE AFP='Aaa Prueba' AND CodPrevired IS NULL"), 1);
  EXPECT_EQ(ScalarN("SELECT CodDT FROM AFP WHERE AFP='Aaa Prueba'"), 12);
  EXPECT_EQ(Scalar("SELECT ArchPago FROM AFP WHERE AFP='Zz Nueva'").toString(), QStringLiteral("z.xls"));
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM AFP WHERE AFP='Zz Nueva' AND CodPrevired IS NULL AND CodDT IS NULL"), 1);
  // Compared trimmed, so a blank-padded and an empty column count alike.
  EXPECT_EQ(Scalar("SELECT ArchNoPago FROM AFP WHERE AFP='Zz Nueva'").toString().trimmed(), QString());
  // gResForm is 1 after a save; the windows that save nothing below leave it at 2.
  EXPECT_EQ(gResForm, 1);
}

TEST_P(FrmListaCodigosTest, AFailingStatementStoresNothingAndKeepsTheWindow) {
  ExecOk("INSERT INTO Zonas (Zona) VALUES ('Norte Grande')");
  // RechazaEn makes the engine refuse INSERTs on Zonas; the last argument tells it whether the
  // engine is PostgreSQL.
  RechazaEn(QStringLiteral("Zonas"), QStringLiteral("INSERT"), isPg());
  FrmListaCodigos f(CatLista::Zonas);
  const int stored = FilaCon(f.Grid, 0, QStringLiteral("Norte Grande"));
  ASSERT_TRUE(EditaCelda(f.Grid, stored, 0, QStringLiteral("Norte Chico")));
  const int r = PrimeraLibre(f.Grid);
  ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("Sur")));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  // The new row's insert fails, so Aceptar returns false with one message, and the rename of the
  // stored row is not stored either.
  EXPECT_FALSE(f.Aceptar());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudieron grabar los cambios")));
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Zonas WHERE Zona='Norte Grande'"), 1);  // the update went back too
  // The grid keeps the user's edits and their flags, so the save can be retried.
  EXPECT_EQ(f.Grid->TextMatrix(stored, 0), QStringLiteral("Norte Chico"));
  EXPECT_EQ(f.Grid->TextMatrix(r, f.FlagCol()), QStringLiteral("I"));
  EXPECT_EQ(gResForm, 2);
}

TEST_P(FrmListaCodigosTest, EmptiedNameIsSkippedAndZonesAlwaysTell) {
  ExecOk("INSERT INTO Zonas (Zona) VALUES ('Austral')");
  FrmListaCodigos f(CatLista::Zonas);
  // Opening the window alone sets gResForm to 2, the not-saved value.
  EXPECT_EQ(gResForm, 2);
  const int r = FilaCon(f.Grid, 0, QStringLiteral("Austral"));
  // Emptying a stored name flags the row "U", but Aceptar skips rows without a name, so Austral
  // stays stored.
  ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QString()));
  EXPECT_EQ(f.Grid->TextMatrix(r, f.FlagCol()), QStringLiteral("U"));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  // The zones list shows its warning on save even though the only change was skipped.
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Esta modificación puede afectar")));
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Zonas WHERE Zona='Austral'"), 1);
  EXPECT_EQ(gResForm, 1);
}

TEST_P(FrmListaCodigosTest, WithoutPrivilege256NothingCanBeChanged) {
  // Without PrivAdmDatosBasicos the save button is off and cells refuse to edit, while Cerrar
  // stays usable.
  gPrivilegios = kPrivAdministrador & ~PrivAdmDatosBasicos;
  FrmListaCodigos f(CatLista::Cajas);
  EXPECT_FALSE(f.bt_Aceptar->isEnabled());
  EXPECT_TRUE(f.bt_Cerrar->isEnabled());
  EXPECT_EQ(f.Grid->EditCell(1, 0), FEd3Grid::EditNone);
  TestDialogs().answer(MsgResult::Ok);
  // Called directly, Aceptar still refuses with a message, so the guard holds even when the button
  // state is bypassed.
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Este usuario no tiene privilegio para modificar estos datos.")});
}

TEST_P(FrmListaCodigosTest, KeysOfCodeColumnsAndIsapreOne) {
  {
    FrmListaCodigos f(CatLista::Paises);
    const int r = PrimeraLibre(f.Grid);
    ASSERT_TRUE(EditaCelda(f.Grid, r, 0, QStringLiteral("Atlantis")));
    // EditText means an edit box is open and receives the key clicks below.
    ASSERT_EQ(f.Grid->EditCell(r, 1), FEd3Grid::EditText);
    // Typed keys are filtered: letters are uppercased, and the digit and the '-' are dropped.
    QTest::keyClicks(f.Grid->EditBox(), QStringLiteral("a1t-"));
    EXPECT_EQ(f.Grid->EditBox()->Text(), QStringLiteral("AT"));
    // CancelEdit closes the box without writing, so the row stays unchanged for the copy below.
    f.Grid->CancelEdit();
    ASSERT_EQ(f.Grid->EditCell(r, 3), FEd3Grid::EditText);
    QTest::keyClicks(f.Grid->EditBox(), QStringLiteral("12x345"));
    EXPECT_EQ(f.Grid->EditBox()->Text(), QStringLiteral("1234"));  // four digits at most
    f.Grid->CancelEdit();
    // Ctrl+C copies the grid under the window's caption, without the key and flag columns.
    QApplication::clipboard()->clear();
    // Ctrl+C on the inner grid puts CRLF-separated, tab-separated lines on the clipboard: the
    // caption, the headers, then the data rows.
    QTest::keyClick(f.Grid->FlxGrid(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lineas = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GT(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QStringLiteral("Lista de Paises"));
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("País\tCód.\tNacionalidad\tCód. DT.")));
    // The first data row is the seeded Argentina.
    EXPECT_TRUE(lineas[2].startsWith(QStringLiteral("Argentina\tAR\t")));
  }
  {
    // Naming row 1 Fonasa makes the window refuse to edit that row's name with a message, while
    // its column 1 still opens.
    ExecOk("UPDATE Isapres SET Isapre='Fonasa' WHERE idIsapre=1");
    FrmListaCodigos f(CatLista::Isapre);
    const int r = FilaCon(f.Grid, 0, QStringLiteral("Fonasa"));
    ASSERT_GT(r, 0);
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Grid->EditCell(r, 0), FEd3Grid::EditNone);
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("No se puede modificar el nombre de Fonasa")});
    EXPECT_EQ(f.Grid->EditCell(r, 1), FEd3Grid::EditText);
    f.Grid->CancelEdit();
  }
}

TEST_P(FrmListaCodigosTest, TheAfpListShowsTheSeededFunds) {
  const long n = ScalarN("SELECT Count(*) FROM AFP");
  // The seed must give more than three funds, so the first, last and first-free row checks all
  // read real data.
  ASSERT_GT(n, 3);
  FrmListaCodigos f(CatLista::Afp);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Lista de A.F.P."));
  // Grid row 1 is the first fund ordered by name then id; row n is the last and row n+1 the first
  // empty one.
  EXPECT_EQ(f.Grid->TextMatrix(1, 0), Scalar("SELECT AFP FROM AFP ORDER BY AFP, idAFP").toString());
  EXPECT_FALSE(f.Grid->TextMatrix(static_cast<int>(n), 0).isEmpty());
  EXPECT_TRUE(f.Grid->TextMatrix(static_cast<int>(n) + 1, 0).isEmpty());
  EXPECT_EQ(f.Grid->TextMatrix(1, 3), Scalar("SELECT CodPrevired FROM AFP ORDER BY AFP, idAFP").toString());
}

ZDR_INSTANTIATE_DB_ENGINES(FrmListaCodigosTest);

// The seeded health insurers and APV institutions of a new or upgraded base
// are saved as they stand: every insurer has its Labour Directorate code.
class FrmListaCodigosBaseTest : public ParamsBaseLegalTest {
 protected:
  // Prepares a new or upgraded base, then opens the Isapre and APV lists and saves them untouched;
  // the save must succeed silently, so every seeded row passes Aceptar's checks.
  void GuardaSinCambios(BaseLegal base) {
    PreparaBaseLegal(base);
    // An ASSERT failing inside PreparaBaseLegal only returns from that function, so the helper
    // checks and stops itself.
    if (HasFatalFailure()) return;
    for (CatLista l : {CatLista::Isapre, CatLista::APV}) {
      SCOPED_TRACE(CatListaNombre(l).toStdString());
      FrmListaCodigos f(l);
      ASSERT_GT(f.Grid->TextMatrix(1, 0).size(), 0);
      TestDialogs().clearShown();
      EXPECT_TRUE(f.Aceptar());
      EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
    }
    // After the untouched save, the named insurer's CodDT is 5.
    EXPECT_EQ(ScalarN("SELECT CodDT FROM Isapres WHERE Isapre='Isalud Isapre de Codelco'"), 5);
  }
};

TEST_P(FrmListaCodigosBaseTest, ANewBase) {
  // Engines the fixture skipped return before building a base.
  if (IsSkipped()) return;
  GuardaSinCambios(BaseLegal::Nueva);
}

TEST_P(FrmListaCodigosBaseTest, AnUpgradedBase) {
  if (IsSkipped()) return;
  GuardaSinCambios(BaseLegal::Anterior);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmListaCodigosBaseTest);
