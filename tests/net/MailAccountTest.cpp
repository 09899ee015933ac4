// Each user's outgoing-mail account: the table Email, the INI storage and
// the start-up's carrying of an INI account into the table.
#include <QFile>

#include "AppState.h"
#include "DbTestSupport.h"
#include "Ini.h"
#include "MailAccount.h"
#include "MailCipher.h"
#include "Upgrade.h"

namespace {

QString TextoSql(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  if (!rs) return QStringLiteral("<error>");
  if (rs->Eof()) return QStringLiteral("<none>");
  const QString v = FldVal(rs, 0, false).toString();
  CloseRs(rs);
  return v;
}

int EmailRows() {
  return TextoSql(QStringLiteral("SELECT COUNT(*) FROM Email")).toInt();
}

MailAccountCfg Sample(long idUser) {
  MailAccountCfg r;
  r.idUser = idUser;
  r.UserName = QStringLiteral("ana");
  // The apostrophe, the accented letter and the double quotes in the password make sure quoting in
  // the SQL and the INI file is exercised by the round trips.
  r.nFrom = QStringLiteral("Ana O'Brien Muñoz");
  r.eFrom = QStringLiteral("ana@ejemplo.cl");
  r.eReplyTo = QStringLiteral("rrhh@ejemplo.cl");
  r.Smtp = QStringLiteral("smtp.ejemplo.cl");
  r.Port = 587;
  r.SSL = true;
  r.Account = QStringLiteral("ana@ejemplo.cl");
  r.Passw = QStringLiteral("Cl4ve \"segura\"");
  r.Autent = 1;
  r.Remember = true;
  r.Copy = false;
  return r;
}

// idUser, UserName and SharedCfg are left out of the comparison, because load and start-up set
// them from the caller or the logged user.
void ExpectSameSettings(const MailAccountCfg& a, const MailAccountCfg& b) {
  EXPECT_EQ(a.nFrom, b.nFrom);
  EXPECT_EQ(a.eFrom, b.eFrom);
  EXPECT_EQ(a.eReplyTo, b.eReplyTo);
  EXPECT_EQ(a.Smtp, b.Smtp);
  EXPECT_EQ(a.Port, b.Port);
  EXPECT_EQ(a.SSL, b.SSL);
  EXPECT_EQ(a.Account, b.Account);
  EXPECT_EQ(a.Passw, b.Passw);
  EXPECT_EQ(a.Autent, b.Autent);
  EXPECT_EQ(a.Remember, b.Remember);
  EXPECT_EQ(a.Copy, b.Copy);
}

class MailAccountTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    // The upgrade up to 1022 must finish with no failed step before any test touches the Email
    // table.
    ASSERT_EQ(CorrigeBaseVersion(1022).failedStep, 0);
    // The logged user and the current account start empty, and TearDown empties them again so
    // later tests do not inherit them.
    gIdUsuario = 0;
    gNomUsuario.clear();
    MailAccountAct = MailAccountCfg();
  }
  void TearDown() override {
    gIdUsuario = 0;
    gNomUsuario.clear();
    MailAccountAct = MailAccountCfg();
    DbEngineTest::TearDown();
  }
};

TEST_P(MailAccountTest, RowRoundTripInsertThenUpdate) {
  MailAccountCfg rec = Sample(7);
  ASSERT_TRUE(SaveMailAccount(rec));
  MailAccountCfg back;
  back.idUser = 7;
  LoadMailAccount(back);
  ExpectSameSettings(back, rec);

  // The stored password is the enciphered password with five blanks on each
  // side, keyed by the account.
  const QString stored = TextoSql(QStringLiteral("SELECT Passw FROM Email WHERE idUser=7"));
  // The account is the key, so decrypting with it restores the padding blanks.
  EXPECT_EQ(CRijndael::DecryptString(stored, rec.Account), QStringLiteral("     Cl4ve \"segura\"     "));

  rec.Smtp = QStringLiteral("smtp.otro.cl");
  rec.Port = 25;
  rec.SSL = false;
  rec.Copy = true;
  rec.Autent = 2;
  ASSERT_TRUE(SaveMailAccount(rec));
  // The second save updates the existing row; a second row would mean it inserted instead.
  EXPECT_EQ(EmailRows(), 1);
  LoadMailAccount(back);
  ExpectSameSettings(back, rec);

  // Another user's row stays apart.
  MailAccountCfg other = Sample(8);
  other.nFrom = QStringLiteral("Beto");
  ASSERT_TRUE(SaveMailAccount(other));
  LoadMailAccount(back);
  // Rows are kept per idUser, so saving user 8 leaves user 7's sender name as it was.
  EXPECT_EQ(back.nFrom, rec.nFrom);
  EXPECT_EQ(EmailRows(), 2);
}

TEST_P(MailAccountTest, NotRememberedStoresOneBlankAndNoIniKey) {
  MailAccountCfg rec = Sample(7);
  rec.Remember = false;
  ASSERT_TRUE(SaveMailAccount(rec));
  // When the password is not remembered, the column holds one blank rather than an enciphered
  // text.
  EXPECT_EQ(TextoSql(QStringLiteral("SELECT Passw FROM Email WHERE idUser=7")), QStringLiteral(" "));
  MailAccountCfg back;
  back.idUser = 7;
  LoadMailAccount(back);
  EXPECT_EQ(back.Passw, QString());
  EXPECT_FALSE(back.Remember);

  // INI: a remembered password is written, then removed when no longer remembered.
  rec.Remember = true;
  SaveMailCfgIni(rec);
  EXPECT_NE(
      ReadIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("passw"), QStringLiteral("<none>")),
      QStringLiteral("<none>"));
  rec.Remember = false;
  SaveMailCfgIni(rec);
  EXPECT_EQ(
      ReadIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("passw"), QStringLiteral("<none>")),
      QStringLiteral("<none>"));
  // Reads the raw file in lower case, so the key is gone entirely and not just emptied.
  QFile f(gIniFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().toLower().contains("passw"));
  MailAccountCfg ini;
  ini.UserName = QStringLiteral("ana");
  LoadMailCfgIni(ini);
  EXPECT_EQ(ini.Passw, QString());
  EXPECT_FALSE(ini.Remember);
  // The other settings are still read from the INI file even though the password is not.
  EXPECT_EQ(ini.Smtp, rec.Smtp);
}

TEST_P(MailAccountTest, PasswordLengthsAndBlanksAtTheEnds) {
  // Five blanks each side in the table: a password of 17, 49, 81 characters
  // pads to 27, 59, 91 bytes (64, 128, 192 hex digits); 18 already needs a
  // second block. Blanks at the password's ends are lost.
  struct {
    int chars, digits;
  } cases[] = {{17, 64}, {18, 128}, {49, 128}, {50, 192}, {81, 192}};
  for (const auto& c : cases) {
    MailAccountCfg rec = Sample(7);
    rec.Passw = QString(c.chars, u'p');
    ASSERT_TRUE(SaveMailAccount(rec)) << c.chars;
    const QString stored = TextoSql(QStringLiteral("SELECT Passw FROM Email WHERE idUser=7"));
    EXPECT_EQ(stored.size(), c.digits) << c.chars;
    // The cipher gives the same output for the same input, so the stored text equals encrypting
    // the padded password with the account as key.
    EXPECT_EQ(stored, CRijndael::EncryptString(QString(5, u' ') + rec.Passw + QString(5, u' '), rec.Account));
    MailAccountCfg back;
    back.idUser = 7;
    LoadMailAccount(back);
    EXPECT_EQ(back.Passw, rec.Passw) << c.chars;
  }
  // The same password and account give the same text every time.
  MailAccountCfg rec = Sample(7);
  rec.Passw = QStringLiteral("  con blancos  ");
  ASSERT_TRUE(SaveMailAccount(rec));
  const QString first = TextoSql(QStringLiteral("SELECT Passw FROM Email WHERE idUser=7"));
  ASSERT_TRUE(SaveMailAccount(rec));
  EXPECT_EQ(TextoSql(QStringLiteral("SELECT Passw FROM Email WHERE idUser=7")), first);
  MailAccountCfg back;
  back.idUser = 7;
  LoadMailAccount(back);
  // The saved blanks are lost on the way back: "  con blancos  " loads as "con blancos".
  EXPECT_EQ(back.Passw, QStringLiteral("con blancos"));

  // Ten blanks each side in the INI file: 7 characters pad to 27 bytes.
  rec.Passw = QStringLiteral("1234567");
  SaveMailCfgIni(rec);
  // 7 characters plus 20 blanks make 27 and give 64 digits; 8 characters make 28 and need 128.
  EXPECT_EQ(ReadIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("passw"), QString()).size(), 64);
  rec.Passw = QStringLiteral("12345678");
  SaveMailCfgIni(rec);
  EXPECT_EQ(ReadIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("passw"), QString()).size(),
            128);
}

TEST_P(MailAccountTest, StoredPasswordThatCannotBeDeciphered) {
  ASSERT_TRUE(SaveMailAccount(Sample(7)));
  // Replaces the stored text with one that cannot be deciphered.
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("UPDATE Email SET Passw='ABC' WHERE idUser=7"), false), 0);
  MailAccountCfg back;
  back.idUser = 7;
  LoadMailAccount(back);
  EXPECT_EQ(back.Passw, QString());
  // Only the password is lost. Remember stays on and the other fields load normally.
  EXPECT_TRUE(back.Remember);
  EXPECT_EQ(back.Smtp, QStringLiteral("smtp.ejemplo.cl"));
}

TEST_P(MailAccountTest, NoRowClearsTheRecord) {
  MailAccountCfg rec = Sample(9);
  rec.SharedCfg = true;
  // With no row for user 9, the load keeps idUser, UserName and SharedCfg and clears the rest.
  // Copy is on, SSL is off, and Port is 0, unlike the INI default of 25.
  LoadMailAccount(rec);
  EXPECT_EQ(rec.idUser, 9);
  EXPECT_EQ(rec.UserName, QStringLiteral("ana"));
  EXPECT_TRUE(rec.SharedCfg);
  EXPECT_EQ(rec.Smtp, QString());
  EXPECT_EQ(rec.Port, 0);
  EXPECT_TRUE(rec.Copy);
  EXPECT_FALSE(rec.SSL);
  EXPECT_EQ(rec.Passw, QString());
}

TEST_P(MailAccountTest, IniDefaults) {
  struct {
    const char* account;
    int autent;
  } cases[] = {{"ana@ejemplo.cl", 1}, {"", 0}, {"  ", 0}};
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own section (u1, u2, u3), so keys from one case do not leak into the
    // next.
    const QString user = QStringLiteral("u%1").arg(++n);
    const QString sec = user + QStringLiteral("-email");
    WriteIniKey(gIniFile, sec, QStringLiteral("smtp"), QStringLiteral("smtp.ejemplo.cl"));
    if (*c.account) WriteIniKey(gIniFile, sec, QStringLiteral("account"), QLatin1String(c.account));
    MailAccountCfg rec;
    rec.UserName = user;
    LoadMailCfgIni(rec);
    EXPECT_EQ(rec.Port, 25) << c.account;
    EXPECT_FALSE(rec.SSL);
    EXPECT_TRUE(rec.Copy);
    // Autent defaults to 1 only when a non-blank account is written; "  " counts as no account.
    EXPECT_EQ(rec.Autent, c.autent) << c.account;
    EXPECT_EQ(rec.Smtp, QStringLiteral("smtp.ejemplo.cl"));
  }
  // Written values win over the defaults; any value but 0 is on.
  WriteIniKey(gIniFile, QStringLiteral("email"), QStringLiteral("ssl"), QStringLiteral("-1"));
  WriteIniKey(gIniFile, QStringLiteral("email"), QStringLiteral("copy"), QStringLiteral("0"));
  WriteIniKey(gIniFile, QStringLiteral("email"), QStringLiteral("port"), QStringLiteral("465"));
  MailAccountCfg rec;
  LoadMailCfgIni(rec);
  EXPECT_TRUE(rec.SSL);
  EXPECT_FALSE(rec.Copy);
  EXPECT_EQ(rec.Port, 465);
}

TEST_P(MailAccountTest, RecordWithoutUserGoesToTheIniFile) {
  MailAccountCfg rec = Sample(0);
  // A record with idUser 0 is not saved to the table, so the call returns false. The settings go
  // to the INI section of the user name instead.
  EXPECT_FALSE(SaveMailAccount(rec));
  EXPECT_EQ(EmailRows(), 0);
  MailAccountCfg back;
  back.UserName = QStringLiteral("ana");
  LoadMailCfgIni(back);
  ExpectSameSettings(back, rec);
  const QString stored =
      ReadIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("passw"), QString());
  // The INI copy is padded with ten blanks on each side, not five as in the table.
  EXPECT_EQ(CRijndael::DecryptString(stored, rec.Account), QString(10, u' ') + rec.Passw + QString(10, u' '));
  // Without a user name the section is "email".
  rec.UserName.clear();
  rec.nFrom = QStringLiteral("Sin Usuario");
  EXPECT_FALSE(SaveMailAccount(rec));
  EXPECT_EQ(ReadIniKey(gIniFile, QStringLiteral("email"), QStringLiteral("nFrom"), QString()),
            QStringLiteral("Sin Usuario"));
}

TEST_P(MailAccountTest, StartUpCarriesAnIniAccountIntoTheTable) {
  MailAccountCfg old = Sample(0);
  old.UserName = QStringLiteral("ana");
  SaveMailCfgIni(old);
  gIdUsuario = 12;
  gNomUsuario = QStringLiteral("ana");
  // Carries ana's INI account into a row for user 12 and makes it the current account.
  MailAccountStartUp();
  EXPECT_EQ(MailAccountAct.idUser, 12);
  EXPECT_EQ(MailAccountAct.UserName, QStringLiteral("ana"));
  ExpectSameSettings(MailAccountAct, old);
  EXPECT_EQ(EmailRows(), 1);
  MailAccountCfg row;
  row.idUser = 12;
  LoadMailAccount(row);
  ExpectSameSettings(row, old);
  // The INI keys stay; from now on the table holds the account.
  EXPECT_EQ(ReadIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("smtp"), QString()), old.Smtp);
  WriteIniKey(gIniFile, QStringLiteral("ana-email"), QStringLiteral("smtp"),
              QStringLiteral("smtp.cambiado.cl"));
  MailAccountAct = MailAccountCfg();
  // The row now exists, so start-up reads the table and ignores the changed INI smtp key.
  MailAccountStartUp();
  EXPECT_EQ(MailAccountAct.Smtp, old.Smtp);
  EXPECT_EQ(EmailRows(), 1);
}

TEST_P(MailAccountTest, StartUpWithoutAnyAccountWritesNothing) {
  // Only another user's section exists, so ana has nothing to carry over.
  WriteIniKey(gIniFile, QStringLiteral("otro-email"), QStringLiteral("account"),
              QStringLiteral("otro@ejemplo.cl"));
  gIdUsuario = 12;
  gNomUsuario = QStringLiteral("ana");
  MailAccountStartUp();
  EXPECT_EQ(MailAccountAct.idUser, 12);
  EXPECT_EQ(MailAccountAct.Account, QString());
  EXPECT_EQ(MailAccountAct.Smtp, QString());
  // The current account gets the INI defaults for a section with no account: port 25, no SSL, copy
  // on and Autent 0.
  EXPECT_EQ(MailAccountAct.Port, 25);
  EXPECT_FALSE(MailAccountAct.SSL);
  EXPECT_TRUE(MailAccountAct.Copy);
  EXPECT_EQ(MailAccountAct.Autent, 0);
  EXPECT_EQ(EmailRows(), 0);
}

// An account with no user (a server that needs no login) is an account: the
// next start reads it from the table, not the INI file, and an older one
// kept in the INI file is carried into the table like any other.
TEST_P(MailAccountTest, StartUpKeepsAnAccountWithoutUser) {
  MailAccountCfg sinUsuario = Sample(12);
  sinUsuario.UserName = QStringLiteral("ana");
  sinUsuario.Account.clear();
  sinUsuario.Passw.clear();
  sinUsuario.Remember = false;
  sinUsuario.Autent = 0;
  sinUsuario.SSL = false;
  sinUsuario.Port = 25;
  for (const bool enTabla : {true, false}) {
    SCOPED_TRACE(enTabla ? "in the table" : "in the INI file");
    // Empties the table so each pass begins without a row.
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("DELETE FROM Email"), false), 0);
    MailAccountCfg guardada = sinUsuario;
    if (enTabla) {
      ASSERT_TRUE(SaveMailAccount(guardada));
    } else {
      // With idUser 0 the account goes only to the INI file, which covers the carry-over path.
      guardada.idUser = 0;
      SaveMailCfgIni(guardada);
    }
    gIdUsuario = 12;
    gNomUsuario = QStringLiteral("ana");
    MailAccountAct = MailAccountCfg();
    MailAccountStartUp();
    ExpectSameSettings(MailAccountAct, sinUsuario);
    // Both ways end with exactly one row, for user 12.
    EXPECT_EQ(EmailRows(), 1);
    MailAccountCfg fila;
    fila.idUser = 12;
    LoadMailAccount(fila);
    ExpectSameSettings(fila, sinUsuario);
  }
}

// The database refuses every write of Email (the SELECT before it works).
void RefusesEmailWrites(bool on) {
  // PostgreSQL needs a trigger function and one trigger for inserts and updates. Any other dialect
  // gets two triggers in SQLite syntax.
  const bool pg = gDbDialect == DbDialectId::PostgreSql;
  QStringList sql;
  if (on && pg)
    sql << QStringLiteral("CREATE FUNCTION no_email() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$BEGIN RAISE EXCEPTION 'escritura rechazada'; END$$")
        << QStringLiteral("CREATE TRIGGER no_email BEFORE INSERT OR UPDATE ON Email FOR EACH ROW "
                          "EXECUTE FUNCTION no_email()");
  else if (on)
    sql << QStringLiteral("CREATE TRIGGER no_email_i BEFORE INSERT ON Email BEGIN SELECT RAISE(ABORT, "
                          "'escritura rechazada'); END")
        << QStringLiteral("CREATE TRIGGER no_email_u BEFORE UPDATE ON Email BEGIN SELECT RAISE(ABORT, "
                          "'escritura rechazada'); END");
  else if (pg)
    sql << QStringLiteral("DROP TRIGGER no_email ON Email") << QStringLiteral("DROP FUNCTION no_email()");
  else
    sql << QStringLiteral("DROP TRIGGER no_email_i") << QStringLiteral("DROP TRIGGER no_email_u");
  // A failed ASSERT here returns only from this helper, not from the test that called it.
  for (const QString& s : sql) ASSERT_GE(ExecSql(gDbConn, s, false), 0) << s.toStdString();
}

// A save that fails shows and logs the statement, never the password (not
// even enciphered) nor the other typed values.
TEST_P(MailAccountTest, FailedSaveShowsAndLogsNoPassword) {
  MailAccountCfg rec = Sample(7);
  const QString cifrada = CRijndael::EncryptString(QString(5, u' ') + rec.Passw + QString(5, u' '), rec.Account);
  // A blank cipher text would be found in any string, so this guard keeps the checks below
  // meaningful.
  ASSERT_FALSE(cifrada.trimmed().isEmpty());
  // The first pass fails on the insert with no row; the second fails on the update of an existing
  // row.
  for (const bool existe : {false, true}) {
    if (existe) ASSERT_TRUE(SaveMailAccount(rec));
    // The triggers are dropped right after the failed save, so the next pass's first save can
    // succeed.
    RefusesEmailWrites(true);
    // Scripts the Ok for the error dialog that the failed save shows.
    TestDialogs().answer(1);
    EXPECT_FALSE(SaveMailAccount(rec));
    RefusesEmailWrites(false);
    const QStringList msgs = TestDialogs().messages();
    ASSERT_EQ(msgs.size(), 1) << existe;
    EXPECT_TRUE(msgs[0].contains(QStringLiteral("Email"))) << msgs[0].toStdString();
    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("valores omitidos"))) << existe;
    for (const QString& seen : {msgs[0], log}) {
      EXPECT_FALSE(seen.contains(cifrada.trimmed())) << existe;
      EXPECT_FALSE(seen.contains(rec.Passw)) << existe;
      // The SMTP host stands for the other typed values, which must not appear either.
      EXPECT_FALSE(seen.contains(QStringLiteral("smtp.ejemplo.cl"))) << existe;
    }
    // Clears the shown messages so the next pass again expects exactly one.
    TestDialogs().clearShown();
  }
}

// Runs every MailAccountTest case once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(MailAccountTest);

}  // namespace
