// The login dialog and the user forms, driven by control name on both engines.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "AppState.h"
#include "ClaveUsuario.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "FrmLogin.h"
#include "FrmMantUsuario.h"
#include "FrmUsuarios.h"
#include "Ini.h"
#include "Log.h"
#include "Privilegios.h"
#include "ShellTestSupport.h"
#include "Upgrade.h"

namespace {
// Fixture run once per database engine; it brings the schema to the latest version and clears the
// global login state before and after each test, so one test's login never carries over into the
// next.
class UsuariosTest : public DbEngineTest {
 protected:
  // A skipped engine returns before touching the schema. The ASSERTs end the test if the base
  // cannot be created or upgraded. The tests look up the administrator by the row name "administ",
  // which gNomAdmin is given here.
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SchemaEnsureBase());
    ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
    gNomAdmin = "administ";
    ResetUser();
  }
  void TearDown() override {
    ResetUser();
    DbEngineTest::TearDown();
  }
  // Puts every login global back to its logged-out value. gLoginResult 2 is the value Login()
  // reads as "not accepted", so a success left from an earlier case cannot make a later refused
  // login pass.
  static void ResetUser() {
    gIdUsuario = -1;
    gNomUsuario.clear();
    gPrivilegios = 0;
    gVerRolPrivado = false;
    gFiltroEmpresa = false;
    gFiltroCCostoUsr.clear();
    gLoginResult = 2;
    gIdEmpresa = 0;
  }
  // A user row; clave "" leaves the password empty.
  long user(const QString& nombre, const QString& clave, long priv = 0, int filtro = 0) {
    // The name goes through SqlEncStr because callers pass names with quotes, such as "o'higgins";
    // the other columns are set by the bound UPDATE below.
    const long id = InsertOutputId(conn(), "INSERT INTO Usuarios ( Nombre ) VALUES ('" + SqlEncStr(nombre) + "')",
                                   "idUsuario");
    // EXPECT rather than ASSERT, so a failed insert is reported and the test goes on with the
    // returned id.
    EXPECT_GT(id, 0);
    // An empty clave is bound as a null QVariant, so the column gets no password at all; col()
    // then reads it back as "".
    EXPECT_GE(ExecSqlParams(conn(), "UPDATE Usuarios SET Clave = ?, Privilegios = ?, FiltroEmpresa = ? WHERE IdUsuario = ?",
                            {clave.isEmpty() ? QVariant() : QVariant(clave), QVariant::fromValue<qlonglong>(priv), filtro,
                             QVariant::fromValue<qlonglong>(id)}),
              0);
    return id;
  }
  long idOf(const QString& nombre) {
    // The name is a bound value, so quotes in it need no escaping. The result is -1 when the query
    // fails or no row matches.
    RsPtr rs = OpenRsParams(conn(), "SELECT IdUsuario FROM Usuarios WHERE Nombre = ?", {nombre});
    const long id = rs && !rs->Eof() ? FldLng(rs, "IdUsuario") : -1;
    CloseRs(rs);
    return id;
  }
  QString col(long id, const QString& column) {
    RsPtr rs = OpenRs(conn(), "SELECT " + column + " FROM Usuarios WHERE IdUsuario = " + QString::number(id));
    const QString v = rs && !rs->Eof() ? FldVal(rs, column).toString() : QString("<none>");
    CloseRs(rs);
    return v;
  }
  long count(const QString& sql) {
    RsPtr rs = OpenRs(conn(), sql);
    // Reads the first column of the first row, which is meant for COUNT(*) queries; -1 means the
    // query gave nothing.
    const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : -1;
    CloseRs(rs);
    return n;
  }
  // Types name and password into a login dialog and presses "Aceptar".
  static bool Login(FrmLogin& f, const QString& nombre, const QString& clave) {
    f.Tx_Nombre->SetText(nombre);
    f.Tx_Clave->SetText(clave);
    f.bt_OK->click();
    // Only a value of 1 counts as accepted. Callers reset the globals first, so the value comes
    // from this click alone.
    return gLoginResult == 1;
  }
  static QStringList Items(ListBox* l) {
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i) out << l->List(i);
    return out;
  }
  static QStringList TickedBits(ListBox* l) {
    // Returns the ItemData of the ticked rows in list order, not in the order they were ticked.
    // For example, ticking 16 (which also ticks 8) gives {"16", "8"} when 16 comes first in the
    // list.
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i)
      if (l->Selected(i)) out << QString::number(l->ItemData(i));
    return out;
  }
  static void SetTick(ListBox* l, long bit, bool on) {
    // Finds rows by their privilege bit rather than by position, so tests stay valid if the
    // captions are reordered. The form's tick handlers still run and may change other rows.
    for (int i = 0; i < l->ListCount(); ++i)
      if (l->ItemData(i) == bit) l->SetSelected(i, on);
  }
};
}  // namespace

// Names full of quotes and SQL words must match only a user with exactly that name. The match
// ignores case and surrounding blanks, as the ana case shows. An unknown name gives the message
// without a final period. A known name with a wrong or empty password gives it with the period.
TEST_P(UsuariosTest, LoginMatchesTheNameAsABoundValue) {
  const QString pw = HashClave("Clave.9");
  const long ohiggins = user("o'higgins", pw, 8);
  const long quote = user("x' or '1'='1", pw, 16);
  const long ana = user("ana", pw, 4096 | 8, 1);
  struct Case {
    const char* typed;
    const char* clave;
    long id;  // -1: refused
    const char* msg;
  } cases[] = {
      {"O'Higgins", "Clave.9", ohiggins, nullptr},
      {"x' OR '1'='1", "Clave.9", quote, nullptr},
      {"  ANA  ", " Clave.9 ", ana, nullptr},
      {"nada' OR '1'='1", "Clave.9", -1, "Usuario o clave incorrecta"},
      {"ana' --", "Clave.9", -1, "Usuario o clave incorrecta"},
      {"", "Clave.9", -1, "Usuario o clave incorrecta"},
      {"ana", "clave.9", -1, "Usuario o clave incorrecta."},
      {"ana", "", -1, "Usuario o clave incorrecta."},
  };
  for (const auto& c : cases) {
    // Each case starts logged out, with a fresh dialog.
    ResetUser();
    FrmLogin f;
    // A message box is expected only for refused cases, so an Ok answer is queued only for those.
    if (c.msg) TestDialogs().answer(MsgResult::Ok);
    const int before = TestDialogs().messages().size();
    // Every real user id is above 0, so c.id > 0 says whether the case should be accepted.
    EXPECT_EQ(Login(f, c.typed, c.clave), c.id > 0) << c.typed;
    if (c.id > 0) {
      EXPECT_EQ(gIdUsuario, c.id) << c.typed;
      // The stored name is the typed one, trimmed and lowercased. For example, "  ANA  " gives
      // "ana".
      EXPECT_EQ(gNomUsuario, QString(c.typed).trimmed().toLower());
    } else {
      // A refused login shows exactly one message, and the message text shows which of the two
      // refusals happened.
      ASSERT_EQ(TestDialogs().messages().size(), before + 1) << c.typed;
      EXPECT_EQ(TestDialogs().messages().last(), c.msg) << c.typed;
      EXPECT_EQ(gIdUsuario, -1);
      EXPECT_EQ(f.Tx_Nombre->Text(), c.typed) << "the name box keeps its text";
    }
  }
  // The user's own mask and switches.
  ResetUser();
  FrmLogin f;
  ASSERT_TRUE(Login(f, "ana", "Clave.9"));
  // Ana's row holds 4096 | 8 with FiltroEmpresa 1. Both the mask and the two switches come from
  // her row.
  EXPECT_EQ(gPrivilegios, 4096 | 8);
  EXPECT_TRUE(gVerRolPrivado);
  EXPECT_TRUE(gFiltroEmpresa);
  QString section;
  // A successful login records ana as the last user in the ini file.
  EXPECT_EQ(GetLastUser(gIniFile, "administ", section), "ana");
}

TEST_P(UsuariosTest, AdministratorGetsEveryRightWhateverHisRowHolds) {
  // The administrator's row is given a partial mask of 5 and the company filter on, to show that
  // the login ignores both.
  ASSERT_GE(ExecSqlParams(conn(), "UPDATE Usuarios SET Clave = ?, Privilegios = 5, FiltroEmpresa = 1 WHERE Nombre = ?",
                          {HashClave("adm"), "administ"}),
            0);
  FrmLogin f;
  // Mixed case "Administ" still matches the administrator.
  ASSERT_TRUE(Login(f, "Administ", "adm"));
  EXPECT_EQ(gPrivilegios, kPrivAdministrador);
  EXPECT_TRUE(gVerRolPrivado);
  EXPECT_FALSE(gFiltroEmpresa);
}

TEST_P(UsuariosTest, AnOldDigestLogsInOnceAndIsReplaced) {
  // Pedro's password is stored in the old digest form, so the login has to recognise it and then
  // replace it.
  const long id = user("pedro", ClaveLegacyDigest("pedro", "Secreto"), 8);
  {
    FrmLogin f;
    // The old digest ignored case and blanks.
    ASSERT_TRUE(Login(f, "pedro", " SECRETO "));
  }
  // After that login, the column holds a pbkdf2-sha256 hash in place of the old digest.
  const QString now = col(id, "Clave");
  EXPECT_TRUE(now.startsWith("pbkdf2-sha256$")) << now.toStdString();
  // From now on the password as typed at that login, case counting.
  ResetUser();
  FrmLogin f;
  // One Ok is queued for the refusal message of the lowercase attempt below.
  TestDialogs().answer(MsgResult::Ok);
  // The new hash was made from the trimmed "SECRETO", so only that exact case is accepted from now
  // on.
  EXPECT_FALSE(Login(f, "pedro", "secreto"));
  EXPECT_TRUE(Login(f, "pedro", "SECRETO"));
  EXPECT_EQ(col(id, "Clave"), now) << "a current hash is not rewritten";
}

TEST_P(UsuariosTest, AUserWithoutPasswordChoosesOneTypedTwice) {
  // The handler runs when the login opens FrmNuevaClave because the user's row has no password. It
  // clicks OK three times: first empty, then with two different entries, then with two equal ones.
  // Two Ok answers are queued for the two refusals.
  WindowDriver d;
  d.On("FrmNuevaClave", [](QWidget* w) {
    // Empty, then two that differ, then two that agree.
    TestDialogs().answer(MsgResult::Ok);
    Ctl<CommandButton>(w, "bt_OK")->click();
    Ctl<TextBox>(w, "Tx_Clave1")->SetText("Uno.1");
    Ctl<TextBox>(w, "Tx_Clave2")->SetText("Uno.2");
    TestDialogs().answer(MsgResult::Ok);
    Ctl<CommandButton>(w, "bt_OK")->click();
    Ctl<TextBox>(w, "Tx_Clave2")->SetText("Uno.1");
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  FrmLogin f;
  // The administrator's base row has no password, so any typed text, here empty, leads to the
  // new-password dialog. The login succeeds once that dialog saves.
  ASSERT_TRUE(Login(f, "administ", ""));
  EXPECT_TRUE(d.Done());
  EXPECT_EQ(TestDialogs().messages(), QStringList({"Debe ingresar una clave.", "Las claves son distintas."}));
  EXPECT_EQ(gPrivilegios, kPrivAdministrador);
  const long id = idOf("administ");
  // The chosen password is stored as a pbkdf2 hash.
  EXPECT_TRUE(col(id, "Clave").startsWith("pbkdf2-sha256$"));
  // Cancelling the choice leaves the login open and the user without password.
  const long sin = user("sinclave", "");
  ResetUser();
  WindowDriver d2;
  d2.On("FrmNuevaClave", [](QWidget* w) { Ctl<CommandButton>(w, "bt_Cancel")->click(); });
  FrmLogin f2;
  // The typed "cualquiera" is never checked. The user has no password, so the dialog opens and is
  // cancelled, and the login is not accepted.
  EXPECT_FALSE(Login(f2, "sinclave", "cualquiera"));
  EXPECT_EQ(col(sin, "Clave"), "");
  // The login's own cancel.
  f2.bt_Cancel->click();
  // Cancelling the login leaves the not-accepted value 2.
  EXPECT_EQ(gLoginResult, 2);
}

TEST_P(UsuariosTest, TheUserFormListsTheFifteenCaptionsAndKeepsTheTickRules) {
  // Logged in as the administrator, so the form shows every privilege list.
  gIdUsuario = idOf("administ");
  gNomUsuario = "administ";
  gPrivilegios = kPrivAdministrador;
  WindowDriver d;
  d.On("FrmMantUsuario", [this](QWidget* w) {
    auto* gen = Ctl<ListBox>(w, "Ls_PrivGen");
    auto* priv = Ctl<ListBox>(w, "Ls_Priv");
    EXPECT_EQ(w->windowTitle(), "Nuevo usuario");
    // The general list comes first, then the specific one; together they follow PrivUsuarioList's
    // order and captions.
    QStringList all = Items(gen) + Items(priv);
    QStringList expected;
    for (const auto& p : PrivUsuarioList()) expected << p.caption;
    EXPECT_EQ(all, expected);
    EXPECT_EQ(all.size(), 15);
    // 16 ticks 8; unticking 8 unticks 16 and 512; no 512 without 16.
    SetTick(priv, 16, true);
    EXPECT_EQ(TickedBits(priv), QStringList({"16", "8"}));
    SetTick(priv, 512, true);
    EXPECT_EQ(TickedBits(priv), QStringList({"16", "8", "512"}));
    SetTick(priv, 8, false);
    EXPECT_EQ(TickedBits(priv), QStringList());
    SetTick(priv, 512, true);
    EXPECT_EQ(TickedBits(priv), QStringList());
    SetTick(priv, 16, true);
    SetTick(priv, 16, false);
    EXPECT_EQ(TickedBits(priv), QStringList({"8"}));
    SetTick(priv, 4096, true);
    SetTick(gen, 2, true);
    Ctl<TextBox>(w, "Tx_Usuario")->SetText("Maria");
    Ctl<TextBox>(w, "Tx_Clave1")->SetText("Mar.1");
    Ctl<TextBox>(w, "Tx_Clave2")->SetText("Mar.2");
    TestDialogs().answer(MsgResult::Ok);
    // The first OK is refused because the two passwords differ. The second, with equal passwords,
    // saves and closes the form.
    Ctl<CommandButton>(w, "bt_OK")->click();  // "Las claves son distintas."
    Ctl<TextBox>(w, "Tx_Clave2")->SetText("Mar.1");
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  FrmMantUsuario f;
  QString nombre;
  long id = -1;
  // NewUser returns 1 on save and hands back the new id. "Maria" is stored as "maria", the name
  // VerificaClave is given below.
  ASSERT_EQ(f.NewUser(nombre, id), 1);
  EXPECT_TRUE(d.Done());
  EXPECT_EQ(TestDialogs().messages(), QStringList({"Las claves son distintas."}));
  EXPECT_EQ(idOf("maria"), id);
  EXPECT_EQ(col(id, "Privilegios").toLong(), 2 | 8 | 4096);
  EXPECT_EQ(col(id, "FiltroEmpresa").toLong(), 0);
  EXPECT_EQ(VerificaClave(col(id, "Clave"), "maria", "Mar.1"), ClaveCheck::Ok);

  // The same name again is refused and nothing is written.
  WindowDriver d2;
  d2.On("FrmMantUsuario", [](QWidget* w) {
    // Same name in other case: the save is refused with a message, and Cancel then closes the
    // form.
    Ctl<TextBox>(w, "Tx_Usuario")->SetText("MARIA");
    TestDialogs().answer(MsgResult::Ok);
    Ctl<CommandButton>(w, "bt_OK")->click();
    Ctl<CommandButton>(w, "bt_Cancel")->click();
  });
  FrmMantUsuario f2;
  long id2 = 0;
  // Cancel returns 2 and sets the id to -1. The two rows counted are administ and maria.
  EXPECT_EQ(f2.NewUser(nombre, id2), 2);
  EXPECT_EQ(id2, -1);
  EXPECT_EQ(TestDialogs().messages().last(), "Este usuario ya existe.");
  EXPECT_EQ(count("SELECT COUNT(*) FROM Usuarios"), 2);
}

TEST_P(UsuariosTest, TheAdministratorCannotBeDeletedRenamedOrUnticked) {
  const long admin = idOf("administ");
  gIdUsuario = admin;
  gNomUsuario = "administ";
  gPrivilegios = kPrivAdministrador;
  WindowDriver d;
  d.On("FrmMantUsuario", [](QWidget* w) {
    // For the administrator the name is locked and the company filter is disabled. All 13 specific
    // entries and 2 general entries are ticked, and trying to untick them changes nothing.
    EXPECT_TRUE(Ctl<TextBox>(w, "Tx_Usuario")->Locked());
    EXPECT_FALSE(Ctl<CheckBox>(w, "Ch_FiltroEmpresa")->isEnabled());
    auto* priv = Ctl<ListBox>(w, "Ls_Priv");
    auto* gen = Ctl<ListBox>(w, "Ls_PrivGen");
    EXPECT_EQ(TickedBits(priv).size(), 13);
    SetTick(priv, 8, false);
    SetTick(gen, 1, false);
    EXPECT_EQ(TickedBits(priv).size(), 13);
    EXPECT_EQ(TickedBits(gen).size(), 2);
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  FrmMantUsuario f;
  QString nombre = "administ";
  ASSERT_EQ(f.EditUser(nombre, admin), 1);
  // Saving keeps the full administrator mask and the name.
  EXPECT_EQ(col(admin, "Privilegios").toLong(), kPrivAdministrador);
  EXPECT_EQ(col(admin, "Nombre"), "administ");

  FrmUsuarios list;
  // Only the administrator exists, so index 0 is that row.
  ASSERT_EQ(list.Ls_Usuario->ListCount(), 1);
  list.Ls_Usuario->SetListIndex(0);
  TestDialogs().answer(MsgResult::Ok);
  list.bt_Del->click();
  // Deleting the administrator is refused with a message, and the row stays.
  EXPECT_EQ(TestDialogs().messages().last(), "No se puede eliminar el usuario administ.");
  EXPECT_EQ(idOf("administ"), admin);
}

TEST_P(UsuariosTest, DeletingAUserTakesHisMailRowsInOneTransaction) {
  gIdUsuario = idOf("administ");
  gPrivilegios = kPrivAdministrador;
  const long bea = user("bea", HashClave("x"));
  const long carl = user("carl", HashClave("x"));
  // Mail rows for both users, plus a company-rights row for bea, to see which related rows the
  // delete takes.
  ASSERT_EQ(ExecSql(conn(), QString("INSERT INTO Email (IdUser, Account) VALUES (%1, 'bea@example.cl')").arg(bea)), 1);
  ASSERT_EQ(ExecSql(conn(), QString("INSERT INTO Email (IdUser, Account) VALUES (%1, 'carl@example.cl')").arg(carl)), 1);
  ASSERT_EQ(ExecSql(conn(), QString("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, TieneAccesoEmpresa, Privilegios) "
                                    "VALUES (%1, 1, 1, 8)")
                                .arg(bea)),
            1);
  FrmUsuarios f;
  EXPECT_EQ(Items(f.Ls_Usuario), QStringList({"administ", "bea", "carl"}));
  f.Ls_Usuario->SetListIndex(1);
  // Answering No to the confirmation leaves bea in place.
  TestDialogs().answer(MsgResult::No);
  f.bt_Del->click();
  EXPECT_EQ(idOf("bea"), bea) << "No keeps the user";
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_EQ(TestDialogs().messages().last(), QString::fromUtf8("¿Está seguro que desea eliminar al usuario 'bea' ?"));
  EXPECT_EQ(idOf("bea"), -1);
  // With Yes, bea's row and her Email rows go, but her PrivEmpresa row is left.
  EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Email WHERE IdUser = %1").arg(bea)), 0);
  EXPECT_EQ(count(QString("SELECT COUNT(*) FROM PrivEmpresa WHERE IdUsuario = %1").arg(bea)), 1);
  EXPECT_EQ(Items(f.Ls_Usuario), QStringList({"administ", "carl"}));

  // When the mail rows cannot be deleted, the user stays too.
  ASSERT_GE(ExecSql(conn(), "DROP TABLE Email"), 0);
  // Index 1 is now carl, since bea has left the list.
  f.Ls_Usuario->SetListIndex(1);
  TestDialogs().setAutoOk(true);
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_EQ(idOf("carl"), carl);
  EXPECT_EQ(Items(f.Ls_Usuario), QStringList({"administ", "carl"}));
  // The attempt is still written to the log, even though nothing was deleted.
  EXPECT_TRUE(readLog().contains("Se elimina el usuario 'carl'"));
}

TEST_P(UsuariosTest, WithoutPrivilegeOneAUserChangesOnlyHisOwnPassword) {
  // Ana holds 8 | 16 but not bit 1, so she may manage only her own account.
  const long ana = user("ana", HashClave("vieja"), 8 | 16);
  user("bea", HashClave("x"), 8);
  gIdUsuario = ana;
  gNomUsuario = "ana";
  gPrivilegios = 8 | 16;
  FrmUsuarios f;
  // Without that privilege the list shows only the logged-in user, and New and Delete are
  // disabled.
  EXPECT_EQ(Items(f.Ls_Usuario), QStringList({"ana"}));
  EXPECT_FALSE(f.Bt_New->isEnabled());
  EXPECT_FALSE(f.bt_Del->isEnabled());
  // The actions check the privilege themselves.
  f.Bt_New->setEnabled(true);
  TestDialogs().answer(MsgResult::Ok);
  f.Bt_New->click();
  EXPECT_EQ(TestDialogs().messages().last(), QString::fromUtf8(kMsgSinPrivUsuarios));
  f.bt_Del->setEnabled(true);
  f.Ls_Usuario->SetListIndex(0);
  TestDialogs().answer(MsgResult::Ok);
  f.bt_Del->click();
  EXPECT_EQ(idOf("ana"), ana);

  WindowDriver d;
  d.On("FrmMantUsuario", [](QWidget* w) {
    // Both privilege frames are hidden and the name is locked. The name change and the ticks below
    // must all be ignored on save.
    EXPECT_FALSE(Ctl<QWidget>(w, "Frame1")->isVisible());
    EXPECT_FALSE(Ctl<QWidget>(w, "Fr_PrivGen")->isVisible());
    EXPECT_TRUE(Ctl<TextBox>(w, "Tx_Usuario")->Locked());
    // Whatever the hidden lists say, only the password is saved.
    SetTick(Ctl<ListBox>(w, "Ls_PrivGen"), 1, true);
    SetTick(Ctl<ListBox>(w, "Ls_Priv"), 4096, true);
    Ctl<TextBox>(w, "Tx_Usuario")->SetText("jefa");
    Ctl<TextBox>(w, "Tx_Clave1")->SetText("Nueva");
    Ctl<TextBox>(w, "Tx_Clave2")->SetText("Nueva");
    // Ck_Clave marks the password as changed, so only the two password boxes are saved.
    Ctl<CheckBox>(w, "Ck_Clave")->SetValue(1);
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  f.Ls_Usuario->SetListIndex(0);
  f.Bt_Mod->click();
  EXPECT_TRUE(d.Done());
  EXPECT_EQ(col(ana, "Nombre"), "ana");
  // Both the row and the session mask keep 8 | 16.
  EXPECT_EQ(col(ana, "Privilegios").toLong(), 8 | 16);
  EXPECT_EQ(gPrivilegios, 8 | 16);
  EXPECT_EQ(VerificaClave(col(ana, "Clave"), "ana", "Nueva"), ClaveCheck::Ok);
}

namespace {
// The database refuses every change of a password (the rest of the row saves).
void RefusesPasswordWrites(bool on) {
  // Installs or removes a trigger that rejects any UPDATE touching Clave, while other columns
  // still save. PostgreSQL needs a separate trigger function; the other engine raises inside the
  // trigger body. On removal, PostgreSQL drops the trigger before the function it calls.
  const bool pg = gDbDialect == DbDialectId::PostgreSql;
  QStringList sql;
  if (on && pg)
    sql << "CREATE FUNCTION no_clave() RETURNS trigger LANGUAGE plpgsql AS "
           "$$BEGIN RAISE EXCEPTION 'escritura rechazada'; END$$"
        << "CREATE TRIGGER no_clave BEFORE UPDATE OF Clave ON Usuarios FOR EACH ROW EXECUTE FUNCTION no_clave()";
  else if (on)
    sql << "CREATE TRIGGER no_clave BEFORE UPDATE OF Clave ON Usuarios BEGIN SELECT RAISE(ABORT, "
           "'escritura rechazada'); END";
  else if (pg)
    sql << "DROP TRIGGER no_clave ON Usuarios" << "DROP FUNCTION no_clave()";
  else
    sql << "DROP TRIGGER no_clave";
  // An ASSERT failure here returns only from this helper; the calling test still sees it as
  // failed.
  for (const QString& s : sql) ASSERT_GE(ExecSql(gDbConn, s, false), 0) << s.toStdString();
}
}  // namespace

// A password update the database refuses is logged, but neither the typed
// password nor its hash reaches the month's log.
TEST_P(UsuariosTest, AFailedPasswordUpdateLogsNoHash) {
  // Three kinds of password: a current hash, an old digest that the login will try to replace, and
  // a third user the administrator edits.
  const long ana = user("ana", HashClave("vieja"), 8 | 16);
  const long pedro = user("pedro", ClaveLegacyDigest("pedro", "Secreto"), 8);
  const long bea = user("bea", HashClave("x"), 8);
  const long admin = idOf("administ");
  // The logged-in user opens the user form on nombre and saves a new password.
  auto CambiaClave = [this](long quien, const char* suNombre, long priv, const char* nombre, const char* clave) {
    gIdUsuario = quien;
    gNomUsuario = suNombre;
    gPrivilegios = priv;
    WindowDriver d;
    d.On("FrmMantUsuario", [clave](QWidget* w) {
      Ctl<CheckBox>(w, "Ck_Clave")->SetValue(1);
      Ctl<TextBox>(w, "Tx_Clave1")->SetText(clave);
      Ctl<TextBox>(w, "Tx_Clave2")->SetText(clave);
      Ctl<CommandButton>(w, "bt_OK")->click();
      Ctl<CommandButton>(w, "bt_Cancel")->click();
    });
    FrmMantUsuario f;
    QString n = nombre;
    f.EditUser(n, idOf(nombre));
    EXPECT_TRUE(d.Done());
  };
  const struct {
    const char* name;
    const char* typed;
    std::function<void()> run;
  } cases[] = {
      {"the login replaces an old digest", "Secreto",
       [] {
         FrmLogin f;
         // The login tries to replace pedro's old digest. When that write is refused, the login is
         // not accepted.
         EXPECT_FALSE(Login(f, "pedro", "Secreto"));
       }},
      {"a user changes his own password", "Propia.7", [&] { CambiaClave(ana, "ana", 8 | 16, "ana", "Propia.7"); }},
      {"the administrator saves a user with a new password", "DeBea.8",
       [&] { CambiaClave(admin, "administ", kPrivAdministrador, "bea", "DeBea.8"); }},
  };
  // The trigger stays on for all three cases and is removed afterwards.
  RefusesPasswordWrites(true);
  for (const auto& c : cases) {
    // Each case starts with an empty month log, so readLog sees only that case's lines.
    QFile::remove(LogMesPath());
    ResetUser();
    TestDialogs().clearShown();
    // Two Ok answers cover up to two message boxes per case.
    TestDialogs().answer(MsgResult::Ok);
    TestDialogs().answer(MsgResult::Ok);
    c.run();
    const QString log = readLog();
    // The failed UPDATE must appear in the log, but with neither the hash prefix nor the typed
    // password.
    EXPECT_TRUE(log.contains("UPDATE Usuarios")) << c.name << ": the failure is logged\n" << log.toStdString();
    EXPECT_FALSE(log.contains("pbkdf2")) << c.name << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(c.typed)) << c.name;
  }
  RefusesPasswordWrites(false);
  // Every password is unchanged: pedro still has the old digest, which checks as OkLegacy.
  EXPECT_EQ(VerificaClave(col(pedro, "Clave"), "pedro", "Secreto"), ClaveCheck::OkLegacy);
  EXPECT_EQ(VerificaClave(col(ana, "Clave"), "ana", "vieja"), ClaveCheck::Ok);
  EXPECT_EQ(VerificaClave(col(bea, "Clave"), "bea", "x"), ClaveCheck::Ok);
}

TEST_P(UsuariosTest, PerCompanyRightsAreAppliedAndRemovedWithTheSwitch) {
  gIdUsuario = idOf("administ");
  gNomUsuario = "administ";
  gPrivilegios = kPrivAdministrador;
  // Two companies; the combo shows the business names with only the first letter of each word in
  // capitals.
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RazonSoc) VALUES (1, 'ALFA LTDA')"), 1);
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RazonSoc) VALUES (2, 'BETA SA')"), 1);
  const long eva = user("eva", HashClave("x"), 8);
  WindowDriver d;
  d.On("FrmMantUsuario", [](QWidget* w) {
    auto* sw = Ctl<CheckBox>(w, "Ch_FiltroEmpresa");
    auto* cb = Ctl<ComboBox>(w, "Cb_Empresa");
    EXPECT_EQ(cb->ListCount(), 2);
    EXPECT_EQ(cb->List(0), "Alfa Ltda");
    // Turning the switch on selects the first company and ticks its access. La_InfoCC shows
    // because gIdEmpresa is 0, so no company is open and no cost centres can be listed.
    sw->click();  // on: first company selected, access ticked
    EXPECT_EQ(cb->ListIndex(), 0);
    EXPECT_EQ(Ctl<CheckBox>(w, "Ch_TieneAccesoEmpresa")->Value(), 1);
    EXPECT_TRUE(Ctl<QWidget>(w, "La_InfoCC")->isVisible()) << "no company is open";
    // Ticking 16 also ticks 8, so the company row gets 16 | 8.
    SetTick(Ctl<ListBox>(w, "Ls_Priv"), 16, true);
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  FrmMantUsuario f;
  QString nombre = "eva";
  ASSERT_EQ(f.EditUser(nombre, eva), 1);
  EXPECT_EQ(col(eva, "FiltroEmpresa").toLong(), 1);
  RsPtr rs = OpenRs(conn(), QString("SELECT TieneAccesoEmpresa, Privilegios, CCostos FROM PrivEmpresa WHERE IdUsuario = %1").arg(eva));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(FldLng(rs, "TieneAccesoEmpresa"), 1);
  EXPECT_EQ(FldLng(rs, "Privilegios"), 16 | 8);
  EXPECT_EQ(FldVal(rs, "CCostos", false).toString().trimmed(), "");
  CloseRs(rs);

  // The login of a per-company user and the company's rights.
  ASSERT_EQ(ExecSql(conn(), QString("UPDATE PrivEmpresa SET CCostos = '3,1 OR 1=1,7' WHERE IdUsuario = %1").arg(eva)), 1);
  ResetUser();
  FrmLogin login;
  ASSERT_TRUE(Login(login, "eva", "x"));
  EXPECT_TRUE(gFiltroEmpresa);
  // Eva has no row for company 2, so loading it fails. Company 1 loads and replaces the session
  // mask with its 16 | 8.
  EXPECT_FALSE(LoadPrivEmpresa(2));
  ASSERT_TRUE(LoadPrivEmpresa(1));
  EXPECT_EQ(gPrivilegios, 16 | 8);
  // The entry "1 OR 1=1" is dropped and 3 and 7 are kept, giving the IN list shown.
  EXPECT_EQ(SqlFiltroCCosto(-1, "e").toStdString(), " And e.idCCosto IN ( 3,7 )");

  // Switch off: the user's PrivEmpresa rows go.
  gIdUsuario = idOf("administ");
  gNomUsuario = "administ";
  gPrivilegios = kPrivAdministrador;
  // The administrator's own session has no company filter, so the form can be used for every
  // company.
  gFiltroEmpresa = false;
  WindowDriver d2;
  d2.On("FrmMantUsuario", [](QWidget* w) {
    auto* sw = Ctl<CheckBox>(w, "Ch_FiltroEmpresa");
    EXPECT_EQ(sw->Value(), 1);
    // The switch opens already on, from eva's row. Turning it off and saving deletes her
    // PrivEmpresa rows.
    sw->click();
    Ctl<CommandButton>(w, "bt_OK")->click();
  });
  FrmMantUsuario f2;
  ASSERT_EQ(f2.EditUser(nombre, eva), 1);
  EXPECT_EQ(col(eva, "FiltroEmpresa").toLong(), 0);
  EXPECT_EQ(count(QString("SELECT COUNT(*) FROM PrivEmpresa WHERE IdUsuario = %1").arg(eva)), 0);
}

TEST_P(UsuariosTest, CompanySwitchAsksAboutUnappliedChangesAndCostCentresFitTheColumn) {
  gIdUsuario = idOf("administ");
  gNomUsuario = "administ";
  gPrivilegios = kPrivAdministrador;
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RazonSoc) VALUES (1, 'ALFA LTDA')"), 1);
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RazonSoc) VALUES (2, 'BETA SA')"), 1);
  // Company 2 is open: its centres are listed. Ids of 9 digits: fifteen of
  // them with their commas take 149 of the 150 characters of CCostos; the
  // sixteenth does not fit.
  QStringList ids;
  for (int i = 0; i < 16; ++i) {
    // The ids are 100000000 to 100000015, nine digits each. Fifteen of them take 15 × 9 + 14
    // commas = 149 characters; sixteen would need 159.
    const QString id = QString("1%1").arg(i, 8, 10, QChar('0'));
    ASSERT_EQ(ExecSql(conn(), "INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Vigente) VALUES (" + id + ", 2, 'CC" +
                                  QString("%1").arg(i, 2, 10, QChar('0')) + "', 1)"),
              1);
    ids << id;
  }
  // Company 2 is the open one, so the form lists its 16 centres and selects it.
  gIdEmpresa = 2;
  const long eva = user("eva", HashClave("x"), 8, 1);
  WindowDriver d;
  d.On("FrmMantUsuario", [this, &ids](QWidget* w) {
    auto* cb = Ctl<ComboBox>(w, "Cb_Empresa");
    auto* acceso = Ctl<CheckBox>(w, "Ch_TieneAccesoEmpresa");
    auto* priv = Ctl<ListBox>(w, "Ls_Priv");
    auto* cc = Ctl<ListBox>(w, "ls_CCosto");
    EXPECT_EQ(cb->ListIndex(), 1) << "the open company is selected";
    EXPECT_FALSE(Ctl<QWidget>(w, "La_InfoCC")->isVisible());
    ASSERT_EQ(cc->ListCount(), 16);
    // Ticking an entry of a company without access ticks the access box.
    EXPECT_EQ(acceso->Value(), 0);
    // Ticking entry 64 for a company without access also ticks the access box.
    SetTick(priv, 64, true);
    EXPECT_EQ(acceso->Value(), 1);
    for (int i = 0; i < 16; ++i) cc->SetSelected(i, true);
    // Another company with changes not applied: the question, and No loses them.
    TestDialogs().answer(MsgResult::No);
    cb->SetListIndex(0);
    EXPECT_EQ(TestDialogs().messages().last().toStdString(),
              "¿ Desea grabar los cambios de privilegios para\r\n'Beta SA' ?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrivEmpresa"), 0);
    // Company 1 is not open, so its centre list stays empty.
    EXPECT_EQ(cc->ListCount(), 0) << "centres only of the open company";
    // Back, tick again, switch with Yes: applied to the company left.
    cb->SetListIndex(1);
    SetTick(priv, 64, true);
    for (int i = 0; i < 16; ++i) cc->SetSelected(i, true);
    // Yes writes the changes for company 2. The sixteen ticked centres exceed the column, so a
    // message is shown and only the first fifteen are stored.
    TestDialogs().answer(MsgResult::Yes);  // the question
    TestDialogs().answer(MsgResult::Ok);   // too many centres
    cb->SetListIndex(0);
    // Cancel leaves the form, but the row written at the company switch stays.
    Ctl<CommandButton>(w, "bt_Cancel")->click();
  });
  FrmMantUsuario f;
  QString nombre = "eva";
  // EditUser returns 2 for the cancel, yet the PrivEmpresa row below exists: it was written when
  // the company changed, not on OK.
  EXPECT_EQ(f.EditUser(nombre, eva), 2);
  EXPECT_TRUE(d.Done()) << TestDialogs().messages().join(" | ").toStdString();
  EXPECT_TRUE(TestDialogs().messages().contains("Se ha superado la cantidad de Centros Costos que se pueden seleccionar."));
  RsPtr rs = OpenRs(conn(), QString("SELECT IdEmpresa, Privilegios, CCostos FROM PrivEmpresa WHERE IdUsuario = %1").arg(eva));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(FldLng(rs, "IdEmpresa"), 2);
  // Only 64 is stored; ticking 64 brought in no other bit.
  EXPECT_EQ(FldLng(rs, "Privilegios"), 64);
  EXPECT_EQ(FldVal(rs, "CCostos").toString(), ids.mid(0, 15).join(','));
  CloseRs(rs);
}

// Runs every UsuariosTest case once on each database engine.
ZDR_INSTANTIATE_DB_ENGINES(UsuariosTest);

// Pictures of the login and user forms, written only when ZDR_SCREENSHOT_DIR
// names a folder, to look at the captions and the layout.
class UsuariosShot : public UsuariosTest {};
// Saves a picture of each of the four forms. It runs only on SQLite and only when the folder
// variable is set.
TEST_P(UsuariosShot, Forms) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  gIdUsuario = idOf("administ");
  gNomUsuario = "administ";
  gPrivilegios = kPrivAdministrador;
  // A company name with non-ASCII letters, to see how the combo renders it.
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RazonSoc) VALUES (1, 'COMERCIAL ÑANDÚ LTDA')"), 1);
  const long eva = user("eva", HashClave("x"), 8 | 16 | 4096, 1);
  {
    FrmLogin f;
    f.show();
    // Processing events lets the shown dialog lay out and paint before it is grabbed.
    QApplication::processEvents();
    f.grab().save(dir + "/FrmLogin.png");
  }
  {
    FrmNuevaClave f("administ");
    f.show();
    QApplication::processEvents();
    f.grab().save(dir + "/FrmNuevaClave.png");
  }
  {
    FrmUsuarios f;
    f.show();
    QApplication::processEvents();
    f.grab().save(dir + "/FrmUsuarios.png");
  }
  WindowDriver d;
  // The edit form is grabbed from inside the handler while it is open. Cancel then closes it so
  // that EditUser returns.
  d.On("FrmMantUsuario", [dir](QWidget* w) {
    w->grab().save(dir + "/FrmMantUsuario.png");
    Ctl<CommandButton>(w, "bt_Cancel")->click();
  });
  FrmMantUsuario f;
  QString nombre = "eva";
  f.EditUser(nombre, eva);
  EXPECT_TRUE(d.Done());
}
ZDR_INSTANTIATE_DB_ENGINES(UsuariosShot);
