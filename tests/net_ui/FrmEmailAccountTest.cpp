// The mail account window, driven offscreen by control name: loading and
// placeholders, presets, the port box, the checks in order, the stored
// password, "Test" against a local SMTP server and "Aceptar".
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "AppState.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "FrmEmailAccount.h"
#include "MailCipher.h"
#include "SendMail.h"
#include "SmtpTestServer.h"
#include "TxtCtl.h"
#include "Upgrade.h"

namespace {

const QString kFixInfo = QStringLiteral(
    "ATENCIÓN\r\nPor favor ingrese un Destinatario y presione el botón Test para verificar que la "
    "configuración es "
    "la correcta.\r\n\r\nSi no funciona no podrá enviar correos en otra parte del programa.\r\n\r\n¿Desea "
    "probar el "
    "envío de correos?");
const QString kNoAuth =
    QStringLiteral("No se especificó el usuario de la cuenta, se asume que no requiere autenticación.");
const QString kDiff = QStringLiteral(
    "El mail es diferente de la cuenta. En la mayoría de los casos ambos valores deben ser iguales, pero "
    "podrían ser "
    "diferentes.\r\nSólo se muestra esta advertencia como verificación.");

MailAccountCfg Stored(long id) {
  MailAccountCfg r;
  r.idUser = id;
  r.UserName = QStringLiteral("ana");
  r.nFrom = QStringLiteral("Ana Muñoz");
  r.eFrom = QStringLiteral("ana@ejemplo.cl");
  r.Smtp = QStringLiteral("smtp.ejemplo.cl");
  r.Port = 587;
  r.SSL = true;
  r.Account = QStringLiteral("ana@ejemplo.cl");
  r.Passw = QStringLiteral("secreta-guardada");
  r.Remember = true;
  r.Copy = true;
  r.Autent = 1;
  return r;
}

class FrmEmailAccountTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(CorrigeBaseVersion(1022).failedStep, 0);
    gIdUsuario = 5;
    gNomUsuario = QStringLiteral("ana");
    SetMailTestCaFile(QString());
    SetMailTestImplicitTlsPort(0);
  }
  void TearDown() override {
    gIdUsuario = 0;
    gNomUsuario.clear();
    MailAccountAct = MailAccountCfg();
    DbEngineTest::TearDown();
  }
  template <class T>
  T* ctl(FrmEmailAccount& f, const char* name) {
    T* c = f.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void setText(FrmEmailAccount& f, const char* name, const QString& text) {
    TextBox* b = ctl<TextBox>(f, name);
    TxtPlaceholder(b, true);
    b->SetText(text);
  }
  // Fills a valid account for a test server at port.
  void fill(FrmEmailAccount& f, int port, const QString& passw) {
    setText(f, "Tx_Nombre", QStringLiteral("Tomás Pérez"));
    setText(f, "Tx_email", QStringLiteral("tomas@ejemplo.cl"));
    setText(f, "Tx_SMTP", QStringLiteral("127.0.0.1"));
    setText(f, "Tx_Account", QStringLiteral("tomas@ejemplo.cl"));
    ctl<ComboBox>(f, "cb_Port")->SetText(QString::number(port));
    ctl<CheckBox>(f, "Ck_SSL")->SetValue(0);
    TextBox* pw = ctl<TextBox>(f, "Tx_Passw");
    pw->SetText(passw);
    setText(f, "tx_To", QStringLiteral("beto@ejemplo.cl"));
  }
  // Loads user 5's account as the window finds it when he has none (port:
  // the one the start-up leaves, 0 for none).
  static void cargaVacia(FrmEmailAccount& f, int port = 0) {
    MailAccountCfg none;
    none.idUser = 5;
    ClearMailAccount(none);
    none.Port = port;
    f.LoadCuenta(none);
  }
  MailAccountCfg row(long id) {
    MailAccountCfg r;
    r.idUser = id;
    LoadMailAccount(r);
    return r;
  }
};

TEST_P(FrmEmailAccountTest, OpensEmptyWithPlaceholders) {
  MailAccountCfg none;
  none.idUser = 5;
  ClearMailAccount(none);
  none.Port = 25;  // what the start-up leaves when no account exists anywhere
  FrmEmailAccount f;
  f.LoadCuenta(none);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Configuración de Correo Saliente"));
  for (const auto& [name, hint] :
       {std::pair{"Tx_SMTP", "Servidor de correo saliente"},
        std::pair{"Tx_Account", "Cuenta del usuario de correo"}, std::pair{"tx_To", "email de prueba"}}) {
    TextBox* b = ctl<TextBox>(f, name);
    EXPECT_EQ(b->Text(), QString::fromUtf8(hint)) << name;
    EXPECT_EQ(TxtValSinPH(b), QString()) << name;
  }
  EXPECT_EQ(ctl<ComboBox>(f, "cb_Port")->Text(), QStringLiteral("25"));
  EXPECT_EQ(ctl<ComboBox>(f, "cb_TipoServ")->ListIndex(), -1);
  EXPECT_EQ(ctl<ComboBox>(f, "cb_TipoServ")->ListCount(), 4);
  EXPECT_FALSE(ctl<ComboBox>(f, "cb_Tipo")->isVisibleTo(&f));
  EXPECT_EQ(ctl<ComboBox>(f, "cb_Tipo")->ListIndex(), 0);
  EXPECT_FALSE(ctl<CheckBox>(f, "ck_VerClave")->isEnabled());
  EXPECT_EQ(ctl<TextBox>(f, "Tx_Passw")->Text(), QString());
  EXPECT_TRUE(ctl<CheckBox>(f, "Ck_Copy")->Value() == 1);
  EXPECT_FALSE(f.NeedTest());

  // The presets select themselves from the record.
  struct {
    int port;
    bool ssl;
    int index;
  } sel[] = {{465, true, 1}, {587, true, 2}, {25, true, 3}, {587, false, -1}, {26, true, -1}};
  for (const auto& c : sel) {
    MailAccountCfg r = none;
    r.Port = c.port;
    r.SSL = c.ssl;
    f.LoadCuenta(r);
    EXPECT_EQ(ctl<ComboBox>(f, "cb_TipoServ")->ListIndex(), c.index) << c.port << c.ssl;
  }
}

TEST_P(FrmEmailAccountTest, PresetsPortBoxAndSslHint) {
  FrmEmailAccount f;
  MailAccountCfg none;
  ClearMailAccount(none);
  none.Port = 25;
  f.LoadCuenta(none);
  f.show();
  QApplication::setActiveWindow(&f);
  auto* preset = ctl<ComboBox>(f, "cb_TipoServ");
  auto* port = ctl<ComboBox>(f, "cb_Port");
  auto* ssl = ctl<CheckBox>(f, "Ck_SSL");
  auto* smtp = ctl<TextBox>(f, "Tx_SMTP");
  struct {
    int index;
    const char* port;
    int ssl;
    QString server;
  } cases[] = {
      {1, "465", 1, QString()},
      {2, "587", 1, QString()},
      {0, "25", 0, QString()},
      {3, "25", 1, FrmEmailAccount::Office365Server()},  // empty box: the provider's server
  };
  for (const auto& c : cases) {
    preset->SetListIndex(c.index);
    EXPECT_EQ(port->Text(), QLatin1String(c.port)) << c.index;
    EXPECT_EQ(ssl->Value(), c.ssl) << c.index;
    EXPECT_EQ(TxtValSinPH(smtp), c.server) << c.index;
  }
  // A server already typed stays.
  preset->SetListIndex(0);
  setText(f, "Tx_SMTP", QStringLiteral("  mail.mia.cl "));
  preset->SetListIndex(3);
  EXPECT_EQ(smtp->Text(), QStringLiteral("mail.mia.cl"));
  EXPECT_EQ(port->Text(), QStringLiteral("25"));
  EXPECT_EQ(ssl->Value(), 1);

  // Digits only, five at most.
  port->setFocus();
  port->lineEdit()->selectAll();
  QTest::keyClicks(port->lineEdit(), QStringLiteral("12a3456"));
  EXPECT_EQ(port->Text(), QStringLiteral("12345"));
  // Leaving it at 587 with SSL off advises SSL.
  ssl->SetValue(0);
  port->SetText(QStringLiteral("587"));
  ctl<TextBox>(f, "Tx_Nombre")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ctl<Label>(f, "la_Port")->Caption(), QStringLiteral("Debería Usar SSL"));
  ssl->click();
  EXPECT_EQ(ctl<Label>(f, "la_Port")->Caption(), QString());
}

TEST_P(FrmEmailAccountTest, ChecksInOrderThenSaves) {
  FrmEmailAccount f;
  cargaVacia(f, 25);
  auto* ok = ctl<CommandButton>(f, "Bt_OK");
  struct Step {
    std::function<void()> act;
    QString message;
  } steps[] = {
      {[] {}, QStringLiteral("Falta indicar su nombre.")},
      {[&] { setText(f, "Tx_Nombre", QStringLiteral("  Ana  ")); },
       QStringLiteral("Falta indicar el mail de origen (email).")},
      {[&] { setText(f, "Tx_email", QStringLiteral("ana@ejemplo")); },
       QStringLiteral("El mail de origen es inválido (email).")},
      {[&] {
         setText(f, "Tx_email", QStringLiteral("ana@ejemplo.cl"));
         setText(f, "tx_ReplyTo", QStringLiteral("rrhh"));
       },
       QStringLiteral("El mail de respuesta es inválido (Responder a).")},
      {[&] { setText(f, "tx_ReplyTo", QString()); },
       QStringLiteral("Falta el servidor de salida del correo (smtp).")},
      {[&] {
         setText(f, "Tx_SMTP", QStringLiteral("smtp.ejemplo.cl"));
         ctl<ComboBox>(f, "cb_Port")->SetText(QStringLiteral("32768"));
       },
       QStringLiteral("Debe indicar un puerto válido (ej. 25).")},
  };
  for (auto& s : steps) {
    s.act();
    TestDialogs().clearShown();
    TestDialogs().answer(1);
    ok->click();
    EXPECT_EQ(TestDialogs().messages(), QStringList{s.message});
    EXPECT_EQ(f.EndCode(), 2);
  }
  EXPECT_EQ(ctl<TextBox>(f, "Tx_Nombre")->Text(), QStringLiteral("Ana"));  // trimmed by the check

  // A password asked to be remembered must be there.
  ctl<ComboBox>(f, "cb_Port")->SetText(QStringLiteral("25"));
  ctl<CheckBox>(f, "Ck_Remember")->SetValue(1);
  ctl<TextBox>(f, "Tx_Passw")->SetText(QStringLiteral("   "));
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  TestDialogs().answer(1);
  ok->click();
  EXPECT_EQ(TestDialogs().messages(), (QStringList{kNoAuth, QStringLiteral("Falta la clave de la cuenta.")}));
  ctl<CheckBox>(f, "Ck_Remember")->SetValue(0);

  // Untested changes: the window asks first; anything but No goes back. The
  // blank account was warned of above: not again in this window.
  TestDialogs().clearShown();
  TestDialogs().answer(6);
  ok->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{kFixInfo});
  EXPECT_EQ(f.EndCode(), 2);
  EXPECT_EQ(row(5).Smtp, QString());

  // No: saved; nothing is said of a difference between the sender and an
  // account there is not.
  TestDialogs().clearShown();
  TestDialogs().answer(7);
  ok->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{kFixInfo});
  EXPECT_EQ(f.EndCode(), 1);
  const MailAccountCfg saved = row(5);
  EXPECT_EQ(saved.nFrom, QStringLiteral("Ana"));
  EXPECT_EQ(saved.Smtp, QStringLiteral("smtp.ejemplo.cl"));
  EXPECT_EQ(saved.Port, 25);
  EXPECT_EQ(saved.Account, QString());
  EXPECT_EQ(saved.Autent, 0);
  EXPECT_EQ(f.Working().Smtp, QStringLiteral("smtp.ejemplo.cl"));
}

TEST_P(FrmEmailAccountTest, StoredPasswordNeverShownAndKeptWhenUntouched) {
  ASSERT_TRUE(SaveMailAccount(Stored(5)));
  MailAccountCfg acct;
  acct.idUser = 5;
  LoadMailAccount(acct);
  ASSERT_EQ(acct.Passw, QStringLiteral("secreta-guardada"));
  {
    FrmEmailAccount f;
    f.LoadCuenta(acct);
    auto* pw = ctl<TextBox>(f, "Tx_Passw");
    EXPECT_EQ(pw->Text(), FrmEmailAccount::DummyPassword());
    EXPECT_EQ(pw->Text().size(), 12);
    EXPECT_FALSE(pw->Text().contains(QStringLiteral("secreta")));
    EXPECT_EQ(pw->PasswordChar(), QStringLiteral("*"));
    EXPECT_FALSE(ctl<CheckBox>(f, "ck_VerClave")->isEnabled());
    EXPECT_EQ(ctl<CheckBox>(f, "Ck_Remember")->Value(), 1);
    EXPECT_EQ(ctl<ComboBox>(f, "cb_TipoServ")->ListIndex(), 2);
    // Nothing changed: no question, saved with the stored password.
    ctl<CommandButton>(f, "Bt_OK")->click();
    EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join("|").toStdString();
    EXPECT_EQ(f.EndCode(), 1);
    EXPECT_EQ(row(5).Passw, QStringLiteral("secreta-guardada"));
  }
  {
    // Typing replaces the stand-in and unlocks "Ver clave".
    FrmEmailAccount f;
    f.LoadCuenta(acct);
    f.show();
    auto* pw = ctl<TextBox>(f, "Tx_Passw");
    pw->setFocus();
    QTest::keyClicks(pw, QStringLiteral("nueva"));
    EXPECT_EQ(pw->Text(), QStringLiteral("nueva"));
    EXPECT_TRUE(ctl<CheckBox>(f, "ck_VerClave")->isEnabled());
    ctl<CheckBox>(f, "ck_VerClave")->click();
    EXPECT_EQ(pw->PasswordChar(), QString());
    EXPECT_TRUE(f.NeedTest());
    // Not remembered: nothing stored, the next window shows an empty box.
    ctl<CheckBox>(f, "Ck_Remember")->SetValue(0);
    TestDialogs().answer(7);
    ctl<CommandButton>(f, "Bt_OK")->click();
    EXPECT_EQ(f.EndCode(), 1);
    EXPECT_EQ(f.Working().Passw, QStringLiteral("nueva"));
  }
  MailAccountCfg again;
  again.idUser = 5;
  LoadMailAccount(again);
  EXPECT_EQ(again.Passw, QString());
  EXPECT_FALSE(again.Remember);
  FrmEmailAccount g;
  g.LoadCuenta(again);
  EXPECT_EQ(ctl<TextBox>(g, "Tx_Passw")->Text(), QString());
  // Backspace on the stand-in removes it whole.
  FrmEmailAccount h;
  h.LoadCuenta(acct);
  h.show();
  auto* pw = ctl<TextBox>(h, "Tx_Passw");
  pw->setFocus();
  pw->end(false);
  QTest::keyClick(pw, Qt::Key_Backspace);
  EXPECT_EQ(pw->Text(), QString());
}

TEST_P(FrmEmailAccountTest, TestSendsThroughTheLocalServer) {
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  FrmEmailAccount f;
  cargaVacia(f);
  f.show();
  fill(f, server.Port(), QString());
  // The account differs from the sender but has no "@": no warning in a test.
  setText(f, "Tx_Account", QStringLiteral("tomas"));
  ASSERT_TRUE(f.NeedTest());
  TestDialogs().answer(6);  // "¿Está seguro que no requiere clave?"
  TestDialogs().answer(1);  // "Correo enviado."
  ctl<CommandButton>(f, "bt_Test")->click();
  ASSERT_EQ(TestDialogs().messages().size(), 2) << TestDialogs().messages().join("|").toStdString();
  EXPECT_EQ(TestDialogs().messages()[0], QStringLiteral("¿Está seguro que no requiere clave?"));
  EXPECT_TRUE(TestDialogs().messages()[1].startsWith(
      QStringLiteral("Correo enviado.\r\nVerifique si el destinatario")));
  EXPECT_FALSE(f.NeedTest());
  EXPECT_TRUE(ctl<CommandButton>(f, "bt_Test")->isEnabled());
  ASSERT_EQ(server.Count(), 1);
  const QJsonObject m = server.Mail(1);
  EXPECT_EQ(m["subject_raw"].toString(), QStringLiteral("Prueba de Correo"));
  EXPECT_TRUE(m["text"].toString().startsWith(QStringLiteral("Prueba de envío de correo usando ")));
  EXPECT_EQ(m["from_name"].toString(), QStringLiteral("Tomás Pérez"));

  // Tested: "Aceptar" asks nothing more than the difference of account and sender.
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  ctl<CommandButton>(f, "Bt_OK")->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{kDiff});
  EXPECT_EQ(f.EndCode(), 1);

  // A recipient is needed, and a valid one.
  FrmEmailAccount g;
  cargaVacia(g);
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  ctl<CommandButton>(g, "bt_Test")->click();
  setText(g, "tx_To", QStringLiteral("beto"));
  TestDialogs().answer(1);
  ctl<CommandButton>(g, "bt_Test")->click();
  EXPECT_EQ(TestDialogs().messages(),
            (QStringList{QStringLiteral("Falta indicar el destinatario del correo de prueba."),
                         QStringLiteral("El correo del destinatario es inválido.")}));
}

// "Cuenta Correo..." for a server that needs no login, the account left
// blank: the test mail reaches a server that offers no authentication with
// no question about a password, the window warns once that none is assumed,
// and the account is kept without a user.
TEST_P(FrmEmailAccountTest, NoUserWarnsOnceAndSendsWithoutLogin) {
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  MailAccountAct = MailAccountCfg();
  MailAccountAct.idUser = 5;
  MailAccountAct.UserName = QStringLiteral("ana");
  ClearMailAccount(MailAccountAct);
  MailAccountAct.Port = 25;
  bool abierta = false;
  QStringList alProbar, alAceptar;
  QTimer::singleShot(0, [&] {
    QApplication::processEvents();
    FrmEmailAccount* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<FrmEmailAccount*>(w); v && v->isVisible()) f = v;
    if (!f) return;
    abierta = true;
    fill(*f, server.Port(), QString());
    setText(*f, "Tx_Account", QString());
    TestDialogs().clearShown();
    TestDialogs().answer(1);  // no user: no authentication assumed
    TestDialogs().answer(1);  // "Correo enviado."
    ctl<CommandButton>(*f, "bt_Test")->click();
    alProbar = TestDialogs().messages();
    TestDialogs().clearShown();
    ctl<CommandButton>(*f, "Bt_OK")->click();
    alAceptar = TestDialogs().messages();
    if (f->isVisible()) ctl<CommandButton>(*f, "Bt_Cancel")->click();
  });
  const short fin = OpenMailAccountWindow(nullptr);
  ASSERT_TRUE(abierta);
  ASSERT_EQ(alProbar.size(), 2) << alProbar.join('|').toStdString();
  EXPECT_EQ(alProbar[0], kNoAuth);
  EXPECT_TRUE(alProbar[1].startsWith(QStringLiteral("Correo enviado.\r\n"))) << alProbar[1].toStdString();
  EXPECT_EQ(server.Count(), 1);
  EXPECT_EQ(alAceptar, QStringList{});
  EXPECT_EQ(fin, 1);
  EXPECT_EQ(MailAccountAct.Account, QString());
  EXPECT_EQ(MailAccountAct.Autent, 0);
  const MailAccountCfg saved = row(5);
  EXPECT_EQ(saved.Smtp, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(saved.Port, server.Port());
  EXPECT_EQ(saved.Account, QString());
  EXPECT_FALSE(readLog().contains(QStringLiteral("Falta usuario y clave")));
}

// The account left blank as a user goes through the window: "Aceptar" warns
// that no authentication is assumed and offers the test, the test is made and
// "Aceptar" saves. The warning is said once for the window, and the focus
// crossing the blank account box (the warning puts it there) changes nothing,
// so a test that worked is not asked for again.
TEST_P(FrmEmailAccountTest, NoUserWarnedOnceAcrossTestAndAccept) {
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  FrmEmailAccount f;
  cargaVacia(f);
  f.show();
  fill(f, server.Port(), QString());
  setText(f, "Tx_Account", QString());
  TextBox* cuenta = ctl<TextBox>(f, "Tx_Account");
  auto cruzaCuenta = [&] {
    TxtPlaceholder(cuenta, true);
    TxtPlaceholder(cuenta, false);
  };
  cruzaCuenta();
  TestDialogs().clearShown();
  TestDialogs().answer(1);  // no user: no authentication assumed
  TestDialogs().answer(6);  // "¿Desea probar el envío de correos?" Yes
  ctl<CommandButton>(f, "Bt_OK")->click();
  EXPECT_EQ(TestDialogs().messages(), (QStringList{kNoAuth, kFixInfo}));
  EXPECT_EQ(f.EndCode(), 2);
  cruzaCuenta();
  TestDialogs().clearShown();
  TestDialogs().answer(1);  // "Correo enviado."
  ctl<CommandButton>(f, "bt_Test")->click();
  const QStringList alProbar = TestDialogs().messages();
  ASSERT_EQ(alProbar.size(), 1) << alProbar.join('|').toStdString();
  EXPECT_TRUE(alProbar[0].startsWith(QStringLiteral("Correo enviado.\r\n"))) << alProbar[0].toStdString();
  EXPECT_EQ(server.Count(), 1);
  EXPECT_FALSE(f.NeedTest());
  cruzaCuenta();
  EXPECT_FALSE(f.NeedTest());
  TestDialogs().clearShown();
  ctl<CommandButton>(f, "Bt_OK")->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{});
  EXPECT_EQ(f.EndCode(), 1);
  EXPECT_EQ(row(5).Smtp, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(row(5).Account, QString());
}

TEST_P(FrmEmailAccountTest, FailedTestKeepsTheNeedAndPortZeroReachesTheSender) {
  FrmEmailAccount f;
  cargaVacia(f);
  fill(f, 0, QStringLiteral("x"));
  TestDialogs().answer(1);  // the sender's message
  ctl<CommandButton>(f, "bt_Test")->click();
  EXPECT_EQ(
      TestDialogs().messages(),
      QStringList{QStringLiteral("Falta configurar el servidor SMTP y el puerto para el envío de correos.")});
  EXPECT_TRUE(f.NeedTest());
}

TEST_P(FrmEmailAccountTest, FailedSaveKeepsTheWindowAndTheCallersRecord) {
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("DROP TABLE Email"), false), 0);
  MailAccountCfg acct = Stored(5);
  FrmEmailAccount f;
  bool stillOpen = false;
  QTimer::singleShot(0, &f, [&] {
    QApplication::processEvents();
    setText(f, "Tx_SMTP", QStringLiteral("smtp.otro.cl"));
    TestDialogs().setAutoOk(true);  // the database layer's error boxes
    TestDialogs().answer(7);        // no test wanted
    ctl<CommandButton>(f, "Bt_OK")->click();
    stillOpen = f.isVisible();
    TestDialogs().setAutoOk(false);
    ctl<CommandButton>(f, "Bt_Cancel")->click();
  });
  EXPECT_EQ(f.FEditCuenta(acct), 2);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(acct.Smtp, QStringLiteral("smtp.ejemplo.cl"));
  EXPECT_GE(TestDialogs().messages().size(), 2);
}

TEST_P(FrmEmailAccountTest, MenuEntryEditsTheLoggedInUsersAccount) {
  MailAccountAct = Stored(5);
  QTimer::singleShot(0, [] {
    QApplication::processEvents();
    auto* f = qobject_cast<FrmEmailAccount*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    auto* b = f->findChild<TextBox*>(QStringLiteral("Tx_Nombre"));
    b->SetText(QStringLiteral("Ana M."));
    f->findChild<CommandButton*>(QStringLiteral("Bt_OK"))->click();
  });
  EXPECT_EQ(OpenMailAccountWindow(nullptr), 1);
  EXPECT_EQ(MailAccountAct.nFrom, QStringLiteral("Ana M."));
  EXPECT_EQ(MailAccountAct.Passw, QStringLiteral("secreta-guardada"));
  EXPECT_EQ(row(5).nFrom, QStringLiteral("Ana M."));
}

// With ZDR_SCREENSHOT_DIR set, the window is saved there as a picture.
TEST_P(FrmEmailAccountTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  FrmEmailAccount f;
  MailAccountCfg a = Stored(5);
  a.Port = 587;
  a.SSL = false;
  f.LoadCuenta(a);
  f.show();
  ctl<ComboBox>(f, "cb_Port")->setFocus();
  ctl<TextBox>(f, "Tx_Nombre")->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/FrmEmailAccount.png")));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmEmailAccountTest);

}  // namespace
