#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "EmprActual.h"
#include "MailLiq.h"
#include "RegLiqEmpl.h"
#include "TestSupport.h"

namespace {

struct SentMail {
  QString to, cc, subject, text, att, att2;
  bool show = false;
};

class MailLiqTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    saved_ = gMailLiqSender;
    gMailLiqSender = [this](const MailAccountCfg&, const QString& to, const QString& cc, const QString& subject,
                            const QString& text, const QString& att, bool show, const QString& att2) {
      sent_.push_back({to, cc, subject, text, att, att2, show});
      return result_;
    };
    gEmprRut = 76543210;
    gEmprRazonSoc = "Comercial Sur Ltda.";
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
  RegLiqEmpl liq_;
};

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
  EXPECT_TRUE(m.show);
}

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
  Write("Planillas/CorreoLiq.txt", "Hola <Nombre> <Rut> de <RutEmpr>: <AnoMes>, <empresa> <Empresa>");
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), 0);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].text, "Hola Juan Pérez 12.345.678-5 de 76.543.210-3: Marzo de 2026, <empresa> Comercial Sur Ltda.");
  // The company's own template wins, even when it is too short.
  Write("Planillas/76543210/CorreoLiq.txt", "Hola");
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), -2);
  EXPECT_EQ(sent_.size(), 1u);
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(TestDialogs().messages().back(), "No se pudo generar el texto del correo.");
  TestDialogs().clearShown();
  liq_.email = "no es correo";
  EXPECT_EQ(MailLiqEmpl(liq_, "/tmp/liq.pdf", false), -1);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(sent_.size(), 1u);
}

}  // namespace
