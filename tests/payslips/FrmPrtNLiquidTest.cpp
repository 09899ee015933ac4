// "Imprimir Selección": the controls of each layout and every refusal of
// "Aceptar", the mail checks and the masked password prompt.
#include <QApplication>
#include <QTimer>

#include "Controls.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FrmPrtNLiquid.h"
#include "MailAccount.h"
#include "TestSupport.h"
#include "TextosTestSupport.h"

namespace {

class FrmPrtNLiquidTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    gEmprOpciones = EmprOpcionesRec{};
    MailAccountAct = MailAccountCfg{};
    DataRootTest::TearDown();
  }
  struct Salida {
    int res = -1, meses = -1;
    bool doble = false, print = false, pdf = false, mail = false;
    uint8_t copias = 99;
  };
  // Runs FEdit; act drives the shown dialog, which is then closed if still
  // open. The test fails when the dialog did not open.
  static Salida Corre(const std::function<void(FrmPrtNLiquid&)>& act,
                      std::source_location donde = std::source_location::current()) {
    FrmPrtNLiquid d;
    Salida s;
    s.res = AlAbrirseDialogo(
        d, act, [&] { return d.FEdit(s.meses, s.doble, s.print, s.pdf, s.mail, s.copias); }, donde);
    return s;
  }
  template <class T>
  static T* C(QWidget& d, const char* name) {
    T* c = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void Click(QWidget& d, const char* name) { C<QAbstractButton>(d, name)->click(); }
};

// Every text of either layout shows whole (and there were texts to look at).
TEST_F(FrmPrtNLiquidTest, EveryTextShowsWhole) {
  for (int prtLiq : {0, 1}) {
    SCOPED_TRACE(prtLiq);
    gEmprOpciones.PrtLiq = static_cast<int16_t>(prtLiq);
    FrmPrtNLiquid d;
    d.show();
    QApplication::processEvents();
    int examinados = 0;
    const QStringList cortados = TextosCortados(&d, &examinados);
    EXPECT_GT(examinados, 0) << "no text of the window was examined";
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join("\n").toStdString();
    EXPECT_LE(d.width(), 1280);
  }
}

TEST_F(FrmPrtNLiquidTest, ControlsByLayout) {
  for (int prtLiq : {0, 1}) {
    SCOPED_TRACE(prtLiq);
    gEmprOpciones.PrtLiq = static_cast<int16_t>(prtLiq);
    const Salida s = Corre([&](FrmPrtNLiquid& d) {
      EXPECT_EQ(d.windowTitle(), "Imprimir Selección");
      EXPECT_EQ(C<CheckBox>(d, "Ck_Doble")->isHidden(), prtLiq != 0);
      EXPECT_EQ(C<TextBox>(d, "tx_Copias")->isHidden(), prtLiq == 0);
      EXPECT_EQ(C<Label>(d, "la_Copias")->isHidden(), prtLiq == 0);
      EXPECT_EQ(C<TextBox>(d, "Tx_NMeses")->Text(), "1");
      EXPECT_EQ(C<TextBox>(d, "tx_Copias")->Text(), "1");
      EXPECT_FALSE(C<CheckBox>(d, "ck_SendMail")->isEnabled());
      if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty())
        d.grab().save(dir + QStringLiteral("/frmprtnliquid-%1.png").arg(prtLiq));
      Click(d, "bt_Ok");
    });
    // "Dos por página" comes back checked in both layouts, one copy, print only.
    EXPECT_EQ(s.res, 1);
    EXPECT_EQ(s.meses, 1);
    EXPECT_TRUE(s.doble);
    EXPECT_TRUE(s.print);
    EXPECT_FALSE(s.pdf);
    EXPECT_FALSE(s.mail);
    EXPECT_EQ(s.copias, 1);
  }
}

// Every refusal keeps the dialog open; "Cancelar" gives 2 and 0 months.
TEST_F(FrmPrtNLiquidTest, RefusalsKeepTheDialogOpen) {
  gEmprOpciones.PrtLiq = 1;
  struct Caso {
    const char* what;
    std::function<void(FrmPrtNLiquid&)> prepara;
    QString mensaje;  // empty: a beep alone
  } casos[] = {
      {"no output", [](FrmPrtNLiquid& d) { C<CheckBox>(d, "Ck_Print")->SetValue(0); },
       "Seleccione Imprimir o Generar PDF."},
      {"no copies", [](FrmPrtNLiquid& d) { C<TextBox>(d, "tx_Copias")->SetText(""); },
       "Ingrese una cantidad de copias."},
      {"zero copies", [](FrmPrtNLiquid& d) { C<TextBox>(d, "tx_Copias")->SetText("0"); },
       "Ingrese una cantidad de copias."},
      {"months emptied", [](FrmPrtNLiquid& d) { C<TextBox>(d, "Tx_NMeses")->SetText(""); }, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    TestDialogs().clearShown();
    const Salida s = Corre([&](FrmPrtNLiquid& d) {
      c.prepara(d);
      Click(d, "bt_Ok");
      EXPECT_TRUE(d.isVisible());
      Click(d, "bt_Cancel");
    });
    if (c.mensaje.isEmpty()) {
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
      ASSERT_EQ(TestDialogs().shown().size(), 1u);
      EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
    } else {
      EXPECT_EQ(TestDialogs().messages(), QStringList{c.mensaje});
    }
    EXPECT_EQ(s.res, 2);
    EXPECT_EQ(s.meses, 0);
  }
}

TEST_F(FrmPrtNLiquidTest, MailNeedsThePdfAServerAndAPassword) {
  gEmprOpciones.PrtLiq = 0;
  // Without a server the box is unchecked again after the warning.
  TestDialogs().clearShown();
  Corre([](FrmPrtNLiquid& d) {
    Click(d, "Ck_GenPdf");
    EXPECT_TRUE(C<CheckBox>(d, "ck_SendMail")->isEnabled());
    Click(d, "ck_SendMail");
    EXPECT_EQ(C<CheckBox>(d, "ck_SendMail")->Value(), 0);
    Click(d, "bt_Cancel");
  });
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0], "Para poder enviar correos primero debe configurar su cuenta de correo.\r\n"
                                         "Menú Configuración >> Cuenta Correo");

  MailAccountAct.Smtp = "smtp.ejemplo.cl";
  MailAccountAct.Account = "rrhh@ejemplo.cl";
  // Unticking "Generar PDF" unticks the mail too.
  Salida s = Corre([](FrmPrtNLiquid& d) {
    Click(d, "Ck_GenPdf");
    Click(d, "ck_SendMail");
    EXPECT_EQ(C<CheckBox>(d, "ck_SendMail")->Value(), 1);
    Click(d, "Ck_GenPdf");
    EXPECT_EQ(C<CheckBox>(d, "ck_SendMail")->Value(), 0);
    EXPECT_FALSE(C<CheckBox>(d, "ck_SendMail")->isEnabled());
    Click(d, "bt_Ok");
  });
  EXPECT_EQ(s.res, 1);
  EXPECT_FALSE(s.pdf);
  EXPECT_FALSE(s.mail);

  // Without a stored password: a masked prompt; an empty answer keeps the
  // dialog open, an answer is kept in memory only.
  TestDialogs().clearShown();
  TestDialogs().answerText(QStringLiteral("  "));
  TestDialogs().answerText(QStringLiteral(" s3creta "));
  s = Corre([](FrmPrtNLiquid& d) {
    C<TextBox>(d, "Tx_NMeses")->SetText("3");
    Click(d, "Ck_GenPdf");
    Click(d, "ck_SendMail");
    Click(d, "bt_Ok");
    EXPECT_TRUE(d.isVisible());
    Click(d, "bt_Ok");
  });
  EXPECT_EQ(s.res, 1);
  EXPECT_EQ(s.meses, 3);
  EXPECT_TRUE(s.mail);
  EXPECT_EQ(MailAccountAct.Passw, "s3creta");
  std::vector<DialogRecord> claves;
  for (const DialogRecord& r : TestDialogs().shown())
    if (r.kind != DialogRecord::Beep) claves.push_back(r);
  ASSERT_EQ(claves.size(), 2u);
  for (const DialogRecord& r : claves) {
    EXPECT_EQ(r.kind, DialogRecord::Password);
    EXPECT_EQ(r.title, "Clave casilla de correo");
    EXPECT_EQ(r.text, "Por favor ingrese la clave de la casilla rrhh@ejemplo.cl a usar en este envío.");
  }
  // A stored password: no prompt.
  MailAccountAct.Remember = true;
  TestDialogs().clearShown();
  s = Corre([](FrmPrtNLiquid& d) {
    Click(d, "Ck_GenPdf");
    Click(d, "ck_SendMail");
    Click(d, "bt_Ok");
  });
  EXPECT_EQ(s.res, 1);
  EXPECT_TRUE(TestDialogs().shown().empty());
}

}  // namespace
