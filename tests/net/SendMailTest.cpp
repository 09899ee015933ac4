// Mail sending: the checks before sending, the message built, and real
// sends to a local SMTP server (plain, STARTTLS with login, TLS from the
// first byte), refusals and a server that never answers.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "AppState.h"
#include "Ini.h"
#include "SendMail.h"
#include "SmtpTestServer.h"
#include "TestSupport.h"

namespace {

// These are the login the TLS test servers accept; ExpectNoSecretInLog looks for the password and
// its base64 forms in the log.
const QString kUser = QStringLiteral("ana@ejemplo.cl");
const QString kPass = QStringLiteral("Cl4ve-Secreta#9");

// Builds an account on loopback at the given port. Account is always kUser, so a non-empty passw
// makes the send log in unless a test clears Account.
MailAccountCfg Account(int port, bool ssl = false, const QString& passw = QString()) {
  MailAccountCfg a;
  a.nFrom = QStringLiteral("Tomás Pérez");
  a.eFrom = QStringLiteral("tomas@ejemplo.cl");
  a.eReplyTo = QStringLiteral("rrhh@ejemplo.cl");
  a.Smtp = QStringLiteral("127.0.0.1");
  a.Port = port;
  a.SSL = ssl;
  a.Account = kUser;
  a.Passw = passw;
  return a;
}

class SendMailTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // Tracing on makes sends write the cdo.Send lines that tests search with readLog(). The CA
    // file and implicit TLS port are cleared so no trust or port carries over from another test.
    gTraceOn = true;
    SetMailTestCaFile(QString());
    SetMailTestImplicitTlsPort(0);
  }
  void TearDown() override {
    gTraceOn = false;
    SetMailTestCaFile(QString());
    SetMailTestImplicitTlsPort(0);
    DataRootTest::TearDown();
  }
  // The log never holds the password, nor any base64 form of the login.
  void ExpectNoSecretInLog() {
    const QString log = readLog();
    EXPECT_FALSE(log.contains(kPass));
    // Besides the bare password, the two SASL PLAIN messages (empty authorization identity, and
    // the user repeated) are checked in base64, as they would travel on the wire.
    for (const QByteArray& b : {kPass.toUtf8(), QByteArray('\0' + kUser.toUtf8() + '\0' + kPass.toUtf8()),
                                QByteArray(kUser.toUtf8() + '\0' + kUser.toUtf8() + '\0' + kPass.toUtf8())})
      EXPECT_FALSE(log.contains(QString::fromLatin1(b.toBase64()))) << b.toBase64().constData();
  }
  // The result of open is not checked; the path is returned for use as an attachment.
  QString WriteFile(const QString& name, const QByteArray& data) {
    const QString path = root() + u'/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
  }
};

// Special characters and accented letters become entities, then each line gets "<br>" and lines
// are joined with CRLF. A bare "\n" also splits lines (third case), and an empty message still
// yields one "<br>".
TEST(MailHtmlBody, EscapesThenMarksTheLines) {
  struct {
    QString message, html;
  } cases[] = {
      {QStringLiteral("Línea uno\r\nLínea dos"),
       QStringLiteral("<html><body>L&iacute;nea uno<br>\r\nL&iacute;nea dos<br></body></html>")},
      {QStringLiteral("Tomás & Cía"),
       QStringLiteral("<html><body>Tom&aacute;s &amp; C&iacute;a<br></body></html>")},
      // What is typed as "<" or ">" is text, never a mark of the page.
      {QStringLiteral("a <b>x</b>\nfin"),
       QStringLiteral("<html><body>a &lt;b&gt;x&lt;/b&gt;<br>\r\nfin<br></body></html>")},
      {QString(), QStringLiteral("<html><body><br></body></html>")},
  };
  for (const auto& c : cases) EXPECT_EQ(MailHtmlBody(c.message), c.html) << c.message.toStdString();
}

// The number after "Transport error Code was" is read case-insensitively, as hex with 0x/0X or as
// decimal, and only when a period follows it; otherwise the result is 0. The U-suffixed values are
// cast because they exceed INT32_MAX.
TEST(MailTransportCode, ReadsTheCodeOfTheText) {
  struct {
    const char* text;
    int32_t code;
  } cases[] = {
      {"The transport failed. Transport error Code was 0x80040217. The server response was not available",
       int32_t(0x80040217U)},
      {"transport error code was 0X8004020F.", int32_t(0x8004020FU)},
      {"Transport error Code was 530.", 530},
      {"Transport error Code was 0x80040217", 0},  // no period after it
      {"Transport error Code was .", 0},
      {"535 5.7.8 Authentication credentials invalid", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MailTransportCode(QLatin1String(c.text)), c.code) << c.text;
  EXPECT_EQ(MailHexCode(int32_t(0x80040217U)), QStringLiteral("80040217"));
  // MailHexCode prints the 32-bit two's complement in 8 uppercase hex digits, so -2 gives
  // FFFFFFFE.
  EXPECT_EQ(MailHexCode(-2), QStringLiteral("FFFFFFFE"));
}

// Every header field carries a line break followed by a header of its own.
TEST(BuildMailMessage, NoLineBreakReachesAHeader) {
  MailMessageParts p;
  p.fromName = QStringLiteral("Ana\r\nBcc: intruso@malo.cl");
  p.fromAddr = QStringLiteral("<ana@ejemplo.cl\r\nX-Otro: 1>");
  p.replyTo = QStringLiteral("rrhh@ejemplo.cl\nBcc: otro@malo.cl");
  p.to = QStringList{QStringLiteral("beto@ejemplo.cl\r\nBcc: x@malo.cl")};
  p.subject = QStringLiteral("Hola\r\nBcc: y@malo.cl");
  p.text = QStringLiteral("cuerpo");
  QByteArray m;
  QString err;
  ASSERT_TRUE(BuildMailMessage(p, &m, &err));
  // The header block is everything before the first blank line. No line of it may begin with an
  // injected field name, so none of the injected text started a header line.
  const QByteArray head = m.left(m.indexOf("\r\n\r\n"));
  for (const QByteArray& line : head.split('\n')) {
    EXPECT_FALSE(line.startsWith("Bcc")) << line.constData();
    EXPECT_FALSE(line.startsWith("X-Otro")) << line.constData();
  }
  // An attachment that cannot be read is reported, nothing is built.
  p.attachments << QStringLiteral("/no/existe/archivo.pdf");
  EXPECT_FALSE(BuildMailMessage(p, &m, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("/no/existe/archivo.pdf")));
}

// An all-digit server name and ports 1 and 0 are rejected with 2. A lone "a@bc" as To or Cc counts
// as no recipient and gives 1.
TEST_F(SendMailTest, ChecksBeforeSending) {
  // Nothing listens: every case below must stop before connecting.
  struct {
    QString smtp;
    int port;
    QString to, cc;
    int32_t result;
  } cases[] = {
      {QStringLiteral("1234567"), 25, QStringLiteral("beto@ejemplo.cl"), QString(), 2},
      {QStringLiteral("smtp.ejemplo.cl"), 1, QStringLiteral("beto@ejemplo.cl"), QString(), 2},
      {QStringLiteral("smtp.ejemplo.cl"), 0, QStringLiteral("beto@ejemplo.cl"), QString(), 2},
      {QStringLiteral("smtp.ejemplo.cl"), 25, QStringLiteral("a@bc"), QString(), 1},
      {QStringLiteral("smtp.ejemplo.cl"), 25, QString(), QStringLiteral("a@bc"), 1},
  };
  for (const auto& c : cases) {
    MailAccountCfg a = Account(c.port);
    a.Smtp = c.smtp;
    EXPECT_EQ(SendMail5(a, c.to, c.cc, QStringLiteral("Prueba"), QStringLiteral("x"), QString(), false),
              c.result)
        << c.smtp.toStdString() << " " << c.port;
  }
  const QString log = readLog();
  EXPECT_TRUE(
      log.contains(QStringLiteral("SendMail5: falta configurar servidor SMTP y Puerto: [1234567], Port=25")));
  EXPECT_TRUE(log.contains(
      QStringLiteral("SendMail5: falta configurar servidor SMTP y Puerto: [smtp.ejemplo.cl], Port=0")));
  EXPECT_TRUE(log.contains(QStringLiteral("SendMail5: No hay destinatarios para: Prueba")));

  // Shown when asked.
  TestDialogs().answer(1);
  MailAccountCfg a = Account(25);
  a.Smtp = QStringLiteral("1234567");
  EXPECT_EQ(SendMail5(a, QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("S"), QString(),
                      QString(), true),
            2);
  TestDialogs().answer(1);
  EXPECT_EQ(SendMail5(Account(25), QStringLiteral("a@bc"), QString(), QStringLiteral("Liquidación"),
                      QString(), QString(), true),
            1);
  EXPECT_EQ(
      TestDialogs().messages(),
      (QStringList{QStringLiteral("Falta configurar el servidor SMTP y el puerto para el envío de correos."),
                   QStringLiteral("No hay destinatarios para: Liquidación")}));

  // A password without a user.
  CdoMail m;
  m.SmtpServer = QStringLiteral("127.0.0.1");
  m.Autenticate = 1;
  m.Password = QStringLiteral("x");
  EXPECT_EQ(m.Send(QStringLiteral("beto@ejemplo.cl"), QStringLiteral("S"), QStringLiteral("x"), QString(),
                   QString(), QString()),
            -2);
  EXPECT_EQ(m.ErrMsg, QStringLiteral("Falta usuario y clave para el SMTP."));
  EXPECT_TRUE(readLog().contains(QStringLiteral("cdo.Send: Falta usuario y clave para el SMTP.")));
}

TEST_F(SendMailTest, PlainMailWithBothBodiesAndTwoAttachments) {
  // The default server is plain with no login; it stores each mail as a parsed JSON object, read
  // by Mail(n) counting from 1.
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  QByteArray binary;
  // All 256 byte values, three times over, check the base64 round trip. Lines that start with or
  // consist of "." check dot-stuffing, since SMTP DATA ends at a lone "." line.
  for (int i = 0; i < 256 * 3; ++i) binary.append(char(i % 256));
  const QByteArray text = ".una línea que empieza con punto\r\n.\r\nfin\r\n";
  const QString a1 = WriteFile(QStringLiteral("Liquidación 202601.pdf"), binary);
  const QString a2 = WriteFile(QStringLiteral("detalle.txt"), text);
  const QString message = QStringLiteral("Estimado: Tomás & Cía\r\nmonto < 100 y > 50\r\n.\r\nSaludos");
  ASSERT_EQ(
      SendMail5(Account(server.Port()), QStringLiteral("beto@ejemplo.cl"), QStringLiteral("copia@ejemplo.cl"),
                QStringLiteral("Liquidación de Sueldo - Enero"), message, a1, false, a2),
      0)
      << readLog().toStdString();
  ASSERT_EQ(server.Count(), 1);
  const QJsonObject m = server.Mail(1);
  EXPECT_EQ(m["from_name"].toString(), QStringLiteral("Tomás Pérez"));
  EXPECT_EQ(m["from_addr"].toString(), QStringLiteral("tomas@ejemplo.cl"));
  EXPECT_EQ(m["mail_from"].toString(), QStringLiteral("tomas@ejemplo.cl"));
  EXPECT_EQ(m["reply-to"].toString(), QStringLiteral("rrhh@ejemplo.cl"));
  EXPECT_EQ(m["to"].toString(), QStringLiteral("beto@ejemplo.cl"));
  EXPECT_EQ(m["cc"].toString(), QStringLiteral("copia@ejemplo.cl"));
  EXPECT_EQ(m["rcpt_tos"].toArray().toVariantList(),
            (QVariantList{QStringLiteral("beto@ejemplo.cl"), QStringLiteral("copia@ejemplo.cl")}));
  // The non-ASCII subject is sent as an RFC 2047 Q-encoded word in ISO-8859-1.
  EXPECT_EQ(m["subject_raw"].toString(), QStringLiteral("=?ISO-8859-1?Q?Liquidaci=F3n de Sueldo - Enero?="));
  // The text body as typed (the parser may end it with one line break).
  QString gotText = m["text"].toString();
  // The parser may add a final CRLF, so it is dropped before comparing with what was typed.
  if (gotText.endsWith(QStringLiteral("\r\n"))) gotText.chop(2);
  EXPECT_EQ(gotText, message);
  const QString html = m["html"].toString();
  EXPECT_TRUE(html.contains(QStringLiteral("Estimado: Tom&aacute;s &amp; C&iacute;a<br>")))
      << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("monto &lt; 100 y &gt; 50<br>"))) << html.toStdString();
  EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body>")));
  const QJsonArray atts = m["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  EXPECT_EQ(atts[0].toObject()["filename"].toString(), QStringLiteral("Liquidación 202601.pdf"));
  EXPECT_EQ(atts[0].toObject()["content_type"].toString(), QStringLiteral("application/pdf"));
  EXPECT_EQ(QByteArray::fromBase64(atts[0].toObject()["data"].toString().toLatin1()), binary);
  EXPECT_EQ(atts[1].toObject()["filename"].toString(), QStringLiteral("detalle.txt"));
  EXPECT_EQ(QByteArray::fromBase64(atts[1].toObject()["data"].toString().toLatin1()), text);
  // The parser's list of defects must be empty, so the message is well formed.
  EXPECT_TRUE(m["defects"].toArray().isEmpty()) << QJsonDocument(m["defects"].toArray()).toJson().constData();

  // An ASCII subject goes unchanged; a mail to the copy recipient alone.
  ASSERT_EQ(SendMail5(Account(server.Port()), QString(), QStringLiteral("copia@ejemplo.cl"),
                      QStringLiteral("Prueba de Correo"), QStringLiteral("hola"), QString(), false),
            0);
  const QJsonObject m2 = server.Mail(2);
  EXPECT_EQ(m2["subject_raw"].toString(), QStringLiteral("Prueba de Correo"));
  EXPECT_EQ(m2["rcpt_tos"].toArray().toVariantList(), QVariantList{QStringLiteral("copia@ejemplo.cl")});
  // With only a Cc there is no To header; the log line shows an empty recipient before ", subj:".
  EXPECT_TRUE(m2["to"].isNull());
  EXPECT_TRUE(readLog().contains(QStringLiteral("Correo enviado a , subj:[Prueba de Correo]")));
}

TEST_F(SendMailTest, StartTlsWithLogin) {
  SmtpTestServer server(SmtpTestServer::StartTls, kUser, kPass);
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  // Trusting the test certificate lets the STARTTLS handshake succeed.
  SetMailTestCaFile(SmtpTestServer::CertFile());
  EXPECT_EQ(SendMail5(Account(server.Port(), true, kPass), QStringLiteral("beto@ejemplo.cl"), QString(),
                      QStringLiteral("Prueba de Correo"), QStringLiteral("hola"), QString(), false),
            0)
      << readLog().toStdString();
  EXPECT_EQ(server.Count(), 1);
  const QString log = readLog();
  // The log shows the password's length but never the password, along with SSL=True and a
  // 30-second TimeOut.
  EXPECT_TRUE(
      log.contains(QStringLiteral("cdo.Send: Smtp=127.0.0.1, Port=%1, SendUsing=2, Autenticate=1, User=%2, "
                                  "Len(Psw)=%3, SSL=True, TimeOut=30, From=Tomás Pérez<tomas@ejemplo.cl>")
                       .arg(server.Port())
                       .arg(kUser)
                       .arg(kPass.size())))
      << log.toStdString();
  ExpectNoSecretInLog();

  // Without SSL the server refuses to go on in the clear: an error, not a mail.
  EXPECT_NE(SendMail5(Account(server.Port(), false, kPass), QStringLiteral("beto@ejemplo.cl"), QString(),
                      QStringLiteral("Prueba"), QStringLiteral("hola"), QString(), false),
            0);
  EXPECT_EQ(server.Count(), 1);
}

TEST_F(SendMailTest, ImplicitTlsAndCertificatesAlwaysChecked) {
  SmtpTestServer server(SmtpTestServer::Implicit, kUser, kPass);
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  // Marks this port as speaking TLS from the first byte.
  SetMailTestImplicitTlsPort(server.Port());
  // The test certificate is not trusted yet: the connection is refused.
  const MailAccountCfg a = Account(server.Port(), true, kPass);
  // With the certificate not yet trusted, the check fails with ConnectFailed and nothing is
  // delivered.
  EXPECT_EQ(SendMail5(a, QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("Prueba"),
                      QStringLiteral("hola"), QString(), false),
            MailErr::ConnectFailed);
  EXPECT_EQ(server.Count(), 0);
  SetMailTestCaFile(SmtpTestServer::CertFile());
  EXPECT_EQ(SendMail5(a, QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("Prueba"),
                      QStringLiteral("hola"), QString(), false),
            0)
      << readLog().toStdString();
  EXPECT_EQ(server.Count(), 1);
  ExpectNoSecretInLog();
}

TEST_F(SendMailTest, WrongPasswordGivesTheServersReason) {
  SmtpTestServer server(SmtpTestServer::StartTls, kUser, kPass);
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  SetMailTestCaFile(SmtpTestServer::CertFile());
  // A wrong password gives LoginFailed. The box starts with the hex code and carries the server's
  // 535 reply. Neither the wrong password nor its base64 reaches the log.
  TestDialogs().answer(1);
  const QString wrong = QStringLiteral("Otra-Clave-Mala");
  const int32_t rc = SendMail5(Account(server.Port(), true, wrong), QStringLiteral("beto@ejemplo.cl"),
                               QString(), QStringLiteral("Prueba"), QStringLiteral("hola"), QString(), true);
  EXPECT_EQ(rc, MailErr::LoginFailed);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  const QString shown = TestDialogs().messages()[0];
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Error 0x80040217 al enviar el correo a beto@ejemplo.cl.\r\n"
                                              "El servidor de correo rechazó el usuario o la clave (535")))
      << shown.toStdString();
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("cdo.Send: error 0x80040217 al enviar a beto@ejemplo.cl, 535")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("cdo.Send: verifique usuario y clave.")));
  EXPECT_FALSE(log.contains(wrong));
  EXPECT_FALSE(log.contains(QString::fromLatin1(wrong.toUtf8().toBase64())));
  EXPECT_EQ(server.Count(), 0);
}

// A recipient the server refuses (550) is reported as such: its own code, the
// address and the server's reply in the box, the cause and the log, never
// the hint of a missing login. The server then goes away: the next send
// names the server it could not reach.
TEST_F(SendMailTest, RefusedRecipientIsNamedAsSuch) {
  // By the expectations below, this server refuses the recipient with the 550 reply and cannot be
  // reached by the next send; Connections() still counts 2 while Count() stays 0.
  SmtpTestServer server(SmtpTestServer::None, QString(), QString(), 0);
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  const QString respuesta = QStringLiteral("550 5.1.1 <nadie@ejemplo.cl>: Recipient address rejected: User unknown");
  QString causa;
  TestDialogs().answer(1);
  EXPECT_EQ(SendMail5(Account(server.Port()), QStringLiteral("nadie@ejemplo.cl"), QString(), QStringLiteral("Prueba"),
                      QStringLiteral("hola"), QString(), true, QString(), &causa),
            MailErr::RecipientsRefused);
  // causa gets the readable reason, with the server's reply in parentheses.
  EXPECT_EQ(causa, QStringLiteral("el servidor de correo rechazó el destinatario nadie@ejemplo.cl (") + respuesta + u')');
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Error 0x8004020F al enviar el correo a nadie@ejemplo.cl.\r\n"
                                       "El servidor de correo rechazó el destinatario nadie@ejemplo.cl (") +
                        respuesta + u')'});
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("cdo.Send: error 0x8004020F al enviar a nadie@ejemplo.cl, ") + respuesta))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("cdo.Send: el servidor de correo rechazó el destinatario nadie@ejemplo.cl (") +
                           respuesta + QStringLiteral(").")));
  // A refused recipient must not bring the hint about a missing user and password.
  EXPECT_FALSE(log.contains(QStringLiteral("seguramente falta usuario y clave")));

  EXPECT_EQ(SendMail5(Account(server.Port()), QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("Prueba"),
                      QStringLiteral("hola"), QString(), false, QString(), &causa),
            MailErr::ConnectFailed);
  EXPECT_TRUE(causa.startsWith(QStringLiteral("no se pudo conectar con el servidor de correo 127.0.0.1:%1 (")
                                   .arg(server.Port())))
      << causa.toStdString();
  EXPECT_EQ(server.Count(), 0);
  EXPECT_EQ(server.Connections(), 2);
  // A mail that went out leaves no cause behind.
  SmtpTestServer otro;
  ASSERT_TRUE(otro.Started()) << otro.Error().toStdString();
  EXPECT_EQ(SendMail5(Account(otro.Port()), QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("Prueba"),
                      QStringLiteral("hola"), QString(), false, QString(), &causa),
            0);
  // A successful send clears the cause left by the failure before it.
  EXPECT_TRUE(causa.isEmpty());
}

// An account with no user sends without a login to a server that offers
// none, also when the record holds a password (typed in the account window
// with the account left blank): with no user there is nothing to log in as.
TEST_F(SendMailTest, AnAccountWithNoUserSendsWithoutLogin) {
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  // With and without a password, a cleared Account logs Autenticate=0 and Len(Psw)=0, counted once
  // per send.
  for (const QString& passw : {QString(), kPass}) {
    MailAccountCfg a = Account(server.Port(), false, passw);
    a.Account.clear();
    QString causa;
    EXPECT_EQ(SendMail5(a, QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("Prueba"),
                        QStringLiteral("hola"), QString(), false, QString(), &causa),
              0)
        << "password " << passw.size() << ": " << causa.toStdString();
  }
  EXPECT_EQ(server.Count(), 2);
  const QString log = readLog();
  EXPECT_FALSE(log.contains(QStringLiteral("Falta usuario y clave"))) << log.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("Autenticate=0, User=, Len(Psw)=0")), 2) << log.toStdString();
  ExpectNoSecretInLog();
}

TEST_F(SendMailTest, ServerThatNeverAnswersEndsWithinTheTimeOut) {
  // The timeout comes from the ini key email/timeout, set here to 2 seconds. The silent server
  // never answers, so any non-zero code is accepted. The 8000 ms bound leaves room above the
  // timeout.
  WriteIniKey(gIniFile, QStringLiteral("email"), QStringLiteral("timeout"), QStringLiteral("2"));
  SilentTcpServer silent;
  QElapsedTimer t;
  t.start();
  const int32_t rc = SendMail5(Account(silent.Port()), QStringLiteral("beto@ejemplo.cl"), QString(),
                               QStringLiteral("Prueba"), QStringLiteral("hola"), QString(), false);
  EXPECT_NE(rc, 0);
  EXPECT_LT(t.elapsed(), 8000);
  EXPECT_TRUE(readLog().contains(QStringLiteral("cdo.Send: error 0x")));
}

TEST_F(SendMailTest, RefusedConnectionAndBadServerName) {
  int port = 0;
  {
    // Leaving this scope closes the server, so the port refuses connections and the send gives
    // ConnectFailed.
    SilentTcpServer s;  // a free port, closed again: nobody listens there
    port = s.Port();
  }
  MailAccountCfg a = Account(port);
  EXPECT_EQ(SendMail5(a, QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("P"),
                      QStringLiteral("x"), QString(), false),
            MailErr::ConnectFailed);
  // A server name with "/" and "@" is rejected as BadServerName.
  a.Smtp = QStringLiteral("smtp.ejemplo.cl/../x@y");
  EXPECT_EQ(SendMail5(a, QStringLiteral("beto@ejemplo.cl"), QString(), QStringLiteral("P"),
                      QStringLiteral("x"), QString(), false),
            MailErr::BadServerName);
}

}  // namespace
