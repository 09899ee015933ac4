/*
 * Tests payslip mailing against a replaced sender, so no network is used. SetUp swaps
 * gMailLiqSender for a lambda that records each call in sent_ and answers first from results_
 * (front first) and then from result_. MailLiqEmpl is checked for one payslip: the subject, a body
 * from the built-in text or a template, the detail attachment, the copy to the sender, and the
 * failure boxes. MailLiqLote is checked for a batch that logs each payslip, stops on failures of
 * the account or server, and summarises what was not sent. TearDown restores the globals set in
 * SetUp so no test leaks into the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "EmprActual.h"
#include "MailLiq.h"
#include "RegLiqEmpl.h"
#include "SendMail.h"
#include "TestSupport.h"

namespace {

// One recorded call to the sender; show keeps the flag the sender was given, so tests can check
// whether the sender itself would have shown a box.
struct SentMail {
  QString to, cc, subject, text, att, att2;
  bool show = false;
};

class MailLiqTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // Dialogs answer OK without blocking, and the list of shown messages starts empty so later
    // messages() checks see only this test's boxes.
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    // The real sender is kept so TearDown can put it back for other tests.
    saved_ = gMailLiqSender;
    gMailLiqSender = [this](const MailAccountCfg&, const QString& to, const QString& cc, const QString& subject,
                            const QString& text, const QString& att, bool show, const QString& att2,
                            QString* causa) {
      sent_.push_back({to, cc, subject, text, att, att2, show});
      // results_ is used up one entry per call; once it is empty, every call returns result_. With
      // results_ = {0, X} and result_ = 0, the calls return 0, X, 0, 0 and so on.
      const int32_t r = results_.empty() ? result_ : results_.front();
      if (!results_.empty()) results_.erase(results_.begin());
      // The cause is "causa " plus MailHexCode of the result, so tests can compare it as text; a
      // success leaves it empty.
      if (causa) *causa = r == 0 ? QString() : QStringLiteral("causa ") + MailHexCode(r);
      return r;
    };
    // RUT 76543210 and AnoMes 202603 form the paths DetalleLiq/76543210/202603_12345678.* that the
    // tests write. AnoMes also yields the "Mar 2026" and "Marzo de 2026" texts.
    gEmprRut = 76543210;
    gEmprRazonSoc = "Comercial Sur Ltda.";
    // A default account has Copy off, so no cc is expected unless a test turns it on.
    MailAccountAct = MailAccountCfg{};
    liq_.idEmpl = 41;
    liq_.AnoMes = 202603;
    liq_.Nombre = "Juan Pérez";
    liq_.RUT = 12345678;
    liq_.Sexo = 0;
    liq_.email = "juan@example.cl";
  }
  void TearDown() override {
    gMailLiqSender = saved_;
    MailAccountAct = MailAccountCfg{};
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    DataRootTest::TearDown();
  }
  // Parent directories under root() are created first. ASSERT_TRUE in a void helper only returns
  // from the helper; the test itself goes on.
  void Write(const QString& rel, const QByteArray& bytes) {
    const QString path = root() + "/" + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  MailLiqSender saved_;
  std::vector<SentMail> sent_;
  int32_t result_ = 0;
  std::vector<int32_t> results_;  // the next calls' results, before result_
  RegLiqEmpl liq_;
};

// Both a .zip and a .pdf detail exist; the expected second attachment is the .pdf. The built-in
// body uses CRLF line breaks throughout.
TEST_F(MailLiqTest, BuiltInTextSubjectAndDetailFile) {
  Write("DetalleLiq/76543210/202603_12345678.zip", "z");
  Write("DetalleLiq/76543210/202603_12345678.pdf", "p");
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", true), 0);
  ASSERT_EQ(sent_.size(), 1u);
  const SentMail& m = sent_[0];
  EXPECT_EQ(m.to, "juan@example.cl");
  EXPECT_EQ(m.cc, "");
  EXPECT_EQ(m.subject, "Liquidación de Sueldo - Mar 2026");
  EXPECT_EQ(m.text,
            "Estimado Juan Pérez\r\n\r\nAdjunto encontrará su liquidación de sueldo de Marzo de 2026 y el detalle del "
            "cálculo.\r\n\r\n\r\nAtentamente,\r\n\r\nComercial Sur Ltda.\r\n");
  EXPECT_EQ(m.att, "/tmp/liq.pdf");
  EXPECT_EQ(m.att2, root() + "/DetalleLiq/76543210/202603_12345678.pdf");
  // The service's own box would not name the employee: the payslip mail shows its own.
  EXPECT_FALSE(m.show);
}

// A failed send's box names the payslip's month, the employee and the
// address, then the cause; without conAviso nothing is shown. The cause
// goes back to the caller either way.
TEST_F(MailLiqTest, FailureNamesTheEmployeeAndTheAddress) {
  // Every send fails with RecipientsRefused. The first call passes conAviso true and shows one
  // box; the second passes false and shows none. Both calls still reach the sender.
  result_ = MailErr::RecipientsRefused;
  QString causa;
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", true, &causa), MailErr::RecipientsRefused);
  EXPECT_EQ(causa, "causa 8004020F");
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No se pudo enviar la liquidación de Marzo de 2026 a Juan Pérez (juan@example.cl).\r\n"
                        "Causa 8004020F"});
  TestDialogs().clearShown();
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false, &causa), MailErr::RecipientsRefused);
  EXPECT_EQ(causa, "causa 8004020F");
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  ASSERT_EQ(sent_.size(), 2u);
  // The flag handed to the sender stays false even when conAviso is true.
  EXPECT_FALSE(sent_[0].show);
}

// A batch's mail: every payslip logged (sent, invalid address, not sent with
// the employee, the address and the cause); a refused recipient lets the
// batch go on, a failure of the account stops the mail, and the payslips
// after it are not tried; the summary names every payslip not sent.
TEST_F(MailLiqTest, BatchLogsEveryPayslipAndStopsAtAFailureOfTheAccount) {
  struct Paso {
    const char* nombre;
    const char* email;
    MailLiqLote::Resultado esperado;
  };
  const Paso pasos[] = {
      {"Ana Rojas", "ana@ejemplo.cl", MailLiqLote::Enviado},
      {"Carla Alvarez", "carla-sin-arroba", MailLiqLote::SinEmail},
      {"Bruno Soto", "bruno@ejemplo.cl", MailLiqLote::NoEnviado},  // recipient refused
      {"Dora Vera", "dora@ejemplo.info", MailLiqLote::Enviado},
      {"Eva Lara", "eva@ejemplo.cl", MailLiqLote::NoEnviado},  // no connection: the mail stops
      {"Félix Mora", "felix@ejemplo.cl", MailLiqLote::NoEnviado},  // not tried
      {"Gina Paz", "", MailLiqLote::SinEmail},
  };
  // Only four steps reach the sender: the 1st, 3rd, 4th and 5th, which get 0, refused, 0 and
  // ConnectFailed. The 2nd and 7th fail the address check first, and the 6th is never tried after
  // the stop. That gives 4 sends and 5 payslips not sent.
  results_ = {0, MailErr::RecipientsRefused, 0, MailErr::ConnectFailed};
  // One MailLiqLote keeps state across Envia calls: the count not sent, the stop cause and the
  // lines for Resumen.
  MailLiqLote lote;
  for (const Paso& p : pasos) {
    liq_.Nombre = QString::fromUtf8(p.nombre);
    liq_.email = QString::fromUtf8(p.email);
    EXPECT_EQ(lote.Envia(liq_, "/tmp/liq.pdf", false), p.esperado) << p.nombre;
  }
  EXPECT_EQ(sent_.size(), 4u);
  EXPECT_EQ(lote.NoEnviados(), 5);
  // Detencion holds the cause text of the failure that stopped the mail.
  EXPECT_EQ(lote.Detencion(), "causa 80040213");
  // A payslip without a valid address is named as every other one not sent.
  EXPECT_EQ(lote.Resumen(),
            "\r\n5 correos no enviados:"
            "\r\nCarla Alvarez (carla-sin-arroba), Mar 2026: correo inválido"
            "\r\nBruno Soto (bruno@ejemplo.cl), Mar 2026: causa 8004020F"
            "\r\nEva Lara (eva@ejemplo.cl), Mar 2026: causa 80040213"
            "\r\nFélix Mora (felix@ejemplo.cl), Mar 2026: no se intentó, el envío de correos se detuvo"
            "\r\nGina Paz, Mar 2026: sin correo"
            "\r\nSe dejó de enviar correos (los PDF se siguieron generando): causa 80040213.");
  // The log uses "tiene correo inválido" for both a malformed and an empty address, while Resumen
  // tells them apart ("correo inválido" against "sin correo").
  const QString log = readLog();
  for (const char* linea : {
           "SendLiq: Liquidación de Mar 2026 enviada a Ana Rojas al correo 'ana@ejemplo.cl'.",
           "SendLiq: Liquidación de Mar 2026 no enviada a Carla Alvarez: tiene correo inválido 'carla-sin-arroba'.",
           "SendLiq: Liquidación de Mar 2026 no enviada a Bruno Soto al correo 'bruno@ejemplo.cl': causa 8004020F.",
           "SendLiq: Liquidación de Mar 2026 enviada a Dora Vera al correo 'dora@ejemplo.info'.",
           "SendLiq: Liquidación de Mar 2026 no enviada a Eva Lara al correo 'eva@ejemplo.cl': causa 80040213.",
           "SendLiq: Liquidación de Mar 2026 no enviada a Félix Mora al correo 'felix@ejemplo.cl': no se intentó, "
           "el envío de correos se detuvo.",
           "SendLiq: Liquidación de Mar 2026 no enviada a Gina Paz: tiene correo inválido ''.",
       })
    EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea << "\n" << log.toStdString();
  // With conAviso false the batch shows no box, not even when it stops.
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// Which failures stop a batch's mail: those of the account or the server,
// which every later payslip would meet too; not those of one payslip.
TEST_F(MailLiqTest, FailuresThatStopTheBatchsMail) {
  // In each case the first Envia gets c.resultado and fails; the second would get result_ = 0. A
  // stopping failure makes the second call NoEnviado without reaching the sender (1 send), while
  // any other failure lets it go out (2 sends).
  struct {
    int32_t resultado;
    bool detiene;
  } casos[] = {
      {MailErr::ConnectFailed, true},      {MailErr::LoginFailed, true},
      {MailErr::SenderRefused, true},      {MailErr::BadServerName, true},
      {2, true},                           {-1, true},
      {-2, true},                          {MailErr::RecipientsRefused, false},
      {MailErr::SendFailed, false},        {MailErr::AttachmentUnreadable, false},
      {1, false},
  };
  for (const auto& c : casos) {
    // Sender records and queued results are reset for each case, and a fresh MailLiqLote is built
    // for each.
    sent_.clear();
    results_ = {c.resultado};
    result_ = 0;
    MailLiqLote lote;
    EXPECT_EQ(lote.Envia(liq_, "/tmp/liq.pdf", false), MailLiqLote::NoEnviado);
    EXPECT_EQ(lote.Envia(liq_, "/tmp/liq.pdf", false), c.detiene ? MailLiqLote::NoEnviado : MailLiqLote::Enviado)
        << MailHexCode(c.resultado).toStdString();
    EXPECT_EQ(sent_.size(), c.detiene ? 1u : 2u) << MailHexCode(c.resultado).toStdString();
    EXPECT_EQ(lote.Detencion().isEmpty(), !c.detiene);
  }
  // No mail text (a template too short) stops it too, with one warning.
  Write("Planillas/CorreoLiq.txt", "Hola");
  sent_.clear();
  TestDialogs().clearShown();
  MailLiqLote lote;
  EXPECT_EQ(lote.Envia(liq_, "/tmp/liq.pdf", false), MailLiqLote::NoEnviado);
  EXPECT_EQ(lote.Envia(liq_, "/tmp/liq.pdf", false), MailLiqLote::NoEnviado);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"No se pudo generar el texto del correo."});
  EXPECT_EQ(lote.Detencion(), "no se pudo generar el texto del correo");
  EXPECT_TRUE(sent_.empty());
}

// Sexo 1 picks "Estimada". With no detail file written, att2 is empty and the sentence ends after
// the month. Copy is on but eFrom is empty, so cc stays empty until eFrom is set. The sender's 2
// comes back unchanged.
TEST_F(MailLiqTest, FemaleNoDetailAndCopyToTheSender) {
  liq_.Sexo = 1;
  MailAccountAct.Copy = true;
  MailAccountAct.eFrom = "";
  result_ = 2;
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), 2);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_TRUE(sent_[0].text.startsWith("Estimada Juan Pérez"));
  EXPECT_TRUE(sent_[0].text.contains("Marzo de 2026.\r\n"));
  EXPECT_EQ(sent_[0].cc, "");
  EXPECT_EQ(sent_[0].att2, "");
  MailAccountAct.eFrom = "rrhh@example.cl";
  result_ = 0;
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), 0);
  EXPECT_EQ(sent_.back().cc, "rrhh@example.cl");
}

TEST_F(MailLiqTest, TemplatesTagsAndRefusals) {
  // Tags are replaced with the name, both RUTs formatted with dots and check digit, the month in
  // words and the company name. The lowercase <empresa> is left as typed, so tags match
  // case-sensitively.
  Write("Planillas/CorreoLiq.txt", "Hola <Nombre> <Rut> de <RutEmpr>: <AnoMes>, <empresa> <Empresa>");
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), 0);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].text, "Hola Juan Pérez 12.345.678-5 de 76.543.210-3: Marzo de 2026, <empresa> Comercial Sur Ltda.");
  // The company's own template wins, even when it is too short.
  Write("Planillas/76543210/CorreoLiq.txt", "Hola");
  // The template under Planillas/<company RUT>/ is preferred over the shared one. Being too short,
  // it yields -2 and a box, and the sender is not called.
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), -2);
  EXPECT_EQ(sent_.size(), 1u);
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(TestDialogs().messages().back(), "No se pudo generar el texto del correo.");
  TestDialogs().clearShown();
  // An address without "@" gives -1 with no box and no send.
  liq_.email = "no es correo";
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), -1);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(sent_.size(), 1u);
}

}  // namespace
