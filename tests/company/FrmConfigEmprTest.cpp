// The company options window: how stored options fill it, its rules, the
// images, and "Aceptar" in one transaction.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CompanyTestSupport.h"
#include "FrmConfigEmpr.h"
#include "Ini.h"
#include "Rut.h"

namespace {

// Company 12345678 is open, with the option rows a new company starts with. Every row has Codigo 7
// and a blank Valor. A test reads Codigo 7 as "not rewritten by the window".
class FrmConfigEmprTest : public CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped()) return;
    gIdEmpresa = AddEmpresa("Ferretería Sur", "12345678");
    // The RUT number names the copied images (Firma_12345678, Logo_12345678) and the INI section
    // Opt-Msg-12345678.
    gEmprRut = 12345678;
    // The option rows as the options loader leaves them for a new company.
    const char* keys[] = {"VALIDRUT",      "DIASADM",     "PRTLIQ",     "TIPOENCAB",     "FIRMA",       "FECHALIQ",
                          "CEROLIQ",       "FECHAINGR",   "FECHATERM",  "DIASTRABS",     "DIASTRAB30",  "DIASTRABLIB",
                          "DNOTRBGRT",     "GRATFIJA",    "GRATFIJALIC", "GRATNOJORNPARC", "DIASMESFIN", "DIASMES31",
                          "DIASMES31LIC",  "DIASMESFEB",  "DIASMESFEB2", "LEY20281",      "CODEMPLSEP",  "CUOTASPRESTLIQ",
                          "SIEMPREGRATIF", "NODESCSISPAT", "PDFPASSW",  "CCLIQ",         "CTABCO",      "NOVIGAUTO",
                          "CONTRLIQ",      "HHMM"};
    for (const char* k : keys)
      ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (%1, '%2', "
                                                "7, ' ')")
                                     .arg(gIdEmpresa)
                                     .arg(k)),
                0);
    // Three CONFIG rows hold text values. As the tests read them, row 1 is a flag, row 2 is the
    // pay-slip footer and row 3 is the base-salary label.
    for (int n = 1; n <= 3; ++n)
      ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (%1, 'CONFIG', "
                                                "%2, ' ')")
                                     .arg(gIdEmpresa)
                                     .arg(n)),
                0);
    gEmprOpciones.DiasMes31 = false;  // no 31-day rules unless a case wants them
    gEmprOpciones.DiasMesFin = false;
  }
  // Returns -99999 when the option row is missing.
  long Codigo(const char* key) const {
    return Scalar(QStringLiteral("SELECT Codigo FROM Param WHERE idEmpresa=%1 AND Tipo='%2'").arg(gIdEmpresa).arg(key));
  }
  // A codigo of -1 matches any row of that Tipo. CONFIG has three rows, so it must be given a
  // number.
  QString Valor(const char* key, int codigo = -1) const {
    return Text(QStringLiteral("SELECT Valor FROM Param WHERE idEmpresa=%1 AND Tipo='%2'").arg(gIdEmpresa).arg(key) +
                (codigo >= 0 ? QStringLiteral(" AND Codigo=%1").arg(codigo) : QString()));
  }
  static CheckBox* Ck(FrmConfigEmpr& f, const QString& name) { return C<CheckBox>(&f, name); }
  // A picture file to choose.
  QString Picture(const QString& name) const {
    const QString p = root() + "/" + name;
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a");
    return p;
  }
};

// Stored pairs that exclude each other: the one filled later survives, and
// "Aceptar" stores what the window shows.
TEST_P(FrmConfigEmprTest, ExclusiveStoredOptionsFollowTheFillOrder) {
  if (IsSkipped()) return;
  // Both members of each exclusive pair are set. The members filled later win: DiasTrabLib over
  // DiasTrabS, GratFija over DNoTrbGrt, DiasMesFeb2 over DiasMesFeb.
  gEmprOpciones.DiasTrabS = 1;
  gEmprOpciones.DiasTrabLib = 1;
  gEmprOpciones.DNoTrbGrt = 1;
  gEmprOpciones.GratFija = 1;
  gEmprOpciones.DiasMesFeb = true;
  gEmprOpciones.DiasMesFeb2 = true;
  FrmConfigEmpr f;
  EXPECT_EQ(Ck(f, "Ck_DiasTrab(0)")->Value(), 0);
  EXPECT_EQ(Ck(f, "Ck_DiasTrab(1)")->Value(), 0);
  EXPECT_EQ(Ck(f, "Ck_DiasTrab(2)")->Value(), 1);
  EXPECT_EQ(Ck(f, "Ck_DiasGratif")->Value(), 0);
  EXPECT_EQ(Ck(f, "Ck_GratifFija")->Value(), 1);
  EXPECT_EQ(Ck(f, "Ck_FinFebrero")->Value(), 0);
  EXPECT_EQ(Ck(f, "Ck_FinFebrero2")->Value(), 1);
  EXPECT_EQ(Ck(f, "Ch_Rut")->Value(), 1);
  EXPECT_FALSE(Ck(f, "Ch_Rut")->isEnabled());
  // The losing options are written as 0, because the save stores what the boxes show.
  f.BtOkClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Codigo("DIASTRABS"), 0);
  EXPECT_EQ(Codigo("DIASTRABLIB"), 1);
  EXPECT_EQ(Codigo("DNOTRBGRT"), 0);
  EXPECT_EQ(Codigo("GRATFIJA"), 1);
  EXPECT_EQ(Codigo("DIASMESFEB"), 0);
  EXPECT_EQ(Codigo("DIASMESFEB2"), 1);
  // A successful accept also updates the options held in memory.
  EXPECT_EQ(gEmprOpciones.DiasTrabS, 0);
  EXPECT_EQ(gEmprOpciones.DiasTrabLib, 1);
}

TEST_P(FrmConfigEmprTest, CheckingOneBoxOfAPairUnchecksTheOther) {
  if (IsSkipped()) return;
  struct Case {
    const char* check;
    std::vector<const char*> unchecked;
  };
  const Case cases[] = {
      {"Ck_DiasGratif", {"Ck_GratifFija"}},
      {"Ck_GratifFija", {"Ck_DiasGratif"}},
      {"Ck_FinFebrero", {"Ck_FinFebrero2"}},
      {"Ck_FinFebrero2", {"Ck_FinFebrero"}},
      {"Ck_DiasTrab(0)", {"Ck_DiasTrab(1)", "Ck_DiasTrab(2)"}},
      {"Ck_DiasTrab(1)", {"Ck_DiasTrab(0)", "Ck_DiasTrab(2)"}},
      {"Ck_DiasTrab(2)", {"Ck_DiasTrab(0)", "Ck_DiasTrab(1)"}},
  };
  FrmConfigEmpr f;
  for (const Case& c : cases) {
    for (const char* u : c.unchecked) {
      // A click toggles the box, so it starts unchecked to make the click check it. The partner is
      // checked each time so the test can see it cleared.
      Ck(f, c.check)->SetValue(0);
      Ck(f, u)->SetValue(1);
      Ck(f, c.check)->click();
      EXPECT_EQ(Ck(f, c.check)->Value(), 1) << c.check;
      EXPECT_EQ(Ck(f, u)->Value(), 0) << c.check << " " << u;
    }
  }
}

// The reduced format takes the signature and the bank account away.
TEST_P(FrmConfigEmprTest, ReducedFormatClearsTheSignature) {
  if (IsSkipped()) return;
  gEmprOpciones.Firma = true;
  gEmprOpciones.ArchFirma = "Firma_12345678.gif";
  gEmprOpciones.CtaBco = true;
  FrmConfigEmpr f;
  EXPECT_EQ(Ck(f, "ck_Firma")->Value(), 1);
  // Option 0 is the reduced format.
  C<OptionButton>(&f, "Op_PrtLiq(0)")->click();
  for (const char* n : {"ck_Firma", "ck_CtaBanco"}) {
    EXPECT_EQ(Ck(f, n)->Value(), 0) << n;
    EXPECT_FALSE(Ck(f, n)->isEnabled()) << n;
  }
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Firma")->isEnabled());
  // The label shows the logo size for the chosen format.
  EXPECT_EQ(C<Label>(&f, "La_Logo")->text(), "165 x 109 px");
  C<OptionButton>(&f, "Op_PrtLiq(1)")->click();
  for (const char* n : {"ck_Firma", "ck_CtaBanco"}) {
    // Going back to the full format enables the boxes again but does not restore their checks.
    EXPECT_EQ(Ck(f, n)->Value(), 0) << n;
    EXPECT_TRUE(Ck(f, n)->isEnabled()) << n;
  }
  EXPECT_EQ(C<CommandButton>(&f, "bt_Firma")->toolTip(), "Tamaño: 205 x 69 px");
}

// 31-day months: the box changes the days shown, once, with a notice.
TEST_P(FrmConfigEmprTest, ThirtyOneDayMonthsChangeTheDaysShown) {
  if (IsSkipped()) return;
  // DiasTrab30 selects the second days-shown box.
  gEmprOpciones.DiasTrab30 = 1;
  FrmConfigEmpr f;
  ASSERT_EQ(Ck(f, "Ck_DiasTrab(1)")->Value(), 1);
  // One click switches the days shown to the first box, checks Ck_DiasMes31Fin and raises the
  // notice.
  Ck(f, "Ck_DiasMes31")->click();
  EXPECT_EQ(Ck(f, "Ck_DiasTrab(0)")->Value(), 1);
  EXPECT_EQ(Ck(f, "Ck_DiasTrab(1)")->Value(), 0);
  EXPECT_EQ(Ck(f, "Ck_DiasMes31Fin")->Value(), 1);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Se ha cambiado la opción de días a mostrar en la liquidación para que muestre los días "
                        "reales.\r\nPresione Cancelar para no aceptar este cambio."});
  // Both stored: the notice waits for the window to become active, and shows once.
  TestDialogs().clearShown();
  // DiasTrab30 is still 1. With DiasMes31 stored as well, the window is filled with the first box
  // chosen. The notice is held back until activation, and only the first activation shows it.
  gEmprOpciones.DiasMes31 = true;
  FrmConfigEmpr g;
  EXPECT_EQ(Ck(g, "Ck_DiasTrab(1)")->Value(), 0);
  EXPECT_EQ(Ck(g, "Ck_DiasTrab(0)")->Value(), 1);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  g.FormActivate();
  g.FormActivate();
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith("Se ha cambiado la opción de días"));
}

// Images: a format outside the filter asks; the copy is named after the
// company; the company's own file already there is not copied.
TEST_P(FrmConfigEmprTest, ImagesAreCopiedUnderTheCompanyName) {
  if (IsSkipped()) return;
  FrmConfigEmpr f;
  Ck(f, "ck_Firma")->click();
  const QString firma = Picture("firma.PNG");
  // The file dialog gets the path, and Yes answers the question about the format outside the
  // filter.
  TestDialogs().answerText(firma);
  TestDialogs().answer(MsgResult::Yes);
  f.BtFirmaClick();
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith("El formato del archivo no está dentro de los soportados"));
  // The copy is named after the company RUT and keeps the source extension exactly as written,
  // upper case included.
  EXPECT_EQ(f.ArchFirma(), "Firma_12345678.PNG");
  EXPECT_TRUE(QFile::exists(root() + "/Logos/Firma_12345678.PNG"));

  // The format question answered No copies nothing.
  TestDialogs().clearShown();
  TestDialogs().answerText(Picture("otra.png"));
  // With No, nothing is copied and the logo name stays empty.
  TestDialogs().answer(MsgResult::No);
  f.BtLogoClick();
  EXPECT_EQ(f.ArchLogo(), "");

  // The company's own logo, already in the folder.
  QDir().mkpath(root() + "/Logos");
  QFile::copy(Picture("x.jpg"), root() + "/Logos/Logo_12345678.jpg");
  // Layout 1 uses a logo.
  C<OptionButton>(&f, "Op_Encab(1)")->click();
  TestDialogs().clearShown();
  TestDialogs().answerText(root() + "/Logos/Logo_12345678.jpg");
  TestDialogs().answer(MsgResult::Yes);
  f.BtLogoClick();
  // The company's own file already in the folder is not copied; the window asks whether to use it.
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"El logo seleccionado ya existe en la carpeta del sistema.\r\n¿ Desea usar este archivo ?"});
  EXPECT_EQ(f.ArchLogo(), "Logo_12345678.jpg");

  // FIRMA stores "x;y;file". "12.5cm" is read as 12.5 and "abc" as 0.
  C<TextBox>(&f, "tx_FirmPos(1)")->SetText("12.5cm");
  C<TextBox>(&f, "tx_FirmPos(2)")->SetText("abc");
  f.BtOkClick();
  ASSERT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Codigo("FIRMA"), 1);
  EXPECT_EQ(Valor("FIRMA"), "12.5;0;Firma_12345678.PNG");
  EXPECT_EQ(Codigo("TIPOENCAB"), 1);
  EXPECT_EQ(Valor("TIPOENCAB"), "Logo_12345678.jpg");
  EXPECT_EQ(gEmprOpciones.ArchFirma, "Firma_12345678.PNG");
  EXPECT_FLOAT_EQ(gEmprOpciones.FirmaX, 12.5f);
}

// "Aceptar" refuses a layout with a logo but no logo file; layout 0 stores no
// logo name even when one was chosen.
TEST_P(FrmConfigEmprTest, AcceptNeedsTheLogoOfItsLayout) {
  if (IsSkipped()) return;
  // Layouts 1 and 3 need a logo file, and layout 2 accepts one. Layout 0 accepts but stores no
  // logo name.
  struct Case {
    int layout;
    const char* logo;
    bool accepted;
    const char* stored;
  };
  const Case cases[] = {{1, "", false, ""},
                        {3, "", false, ""},
                        {2, "Logo_12345678.gif", true, "Logo_12345678.gif"},
                        {0, "Logo_12345678.gif", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    TestDialogs().clearShown();
    // The window reads the options in memory when it is built, so the logo is set before f is
    // constructed.
    gEmprOpciones.ArchLogo = c.logo;
    FrmConfigEmpr f;
    C<OptionButton>(&f, QStringLiteral("Op_Encab(%1)").arg(c.layout))->click();
    f.BtOkClick();
    EXPECT_EQ(f.result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(TestDialogs().messages(), QStringList{"Falta asociar el archivo para el logo."});
    }
    // The cases share the Param rows. Both refused cases come before any accepted one, so the
    // marker 7 is still there to check. The accepted cases then store 2 and 0.
    EXPECT_EQ(Codigo("TIPOENCAB"), c.accepted ? c.layout : 7);
    EXPECT_EQ(Valor("TIPOENCAB"), c.stored);
  }
  // The signature option needs its file too.
  gEmprOpciones.ArchLogo.clear();
  // Layout 0 keeps the logo check from firing, so only the missing signature file is reported.
  gEmprOpciones.TipoEncab = 0;
  TestDialogs().clearShown();
  FrmConfigEmpr f;
  Ck(f, "ck_Firma")->click();
  f.BtOkClick();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Falta asociar el archivo para la firma."});
  EXPECT_NE(f.result(), QDialog::Accepted);
}

// Every row, the footer with an apostrophe, and the INI flag after "Aceptar".
TEST_P(FrmConfigEmprTest, AcceptStoresEveryOption) {
  if (IsSkipped()) return;
  FrmConfigEmpr f;
  // The footer is stored trimmed, and the apostrophe survives the SQL escaping.
  C<TextBoxML>(&f, "Tx_PieLiq")->SetText("  Recibí conforme, d'Artagnan: %liquido%.  ");
  C<TextBox>(&f, "tx_SueldoBase")->SetText("Sueldo Prof.");
  // This box is inverted: checking it stores FECHAINGR as 0.
  Ck(f, "Ck_NoFechaIngr")->click();  // inverse: the hire date is left off
  Ck(f, "Ck_DescVacMovCol")->click();
  // This option goes to the INI file under the company's RUT section, not to Param.
  Ck(f, "ck_MsgAsigFam")->SetValue(0);
  Ck(f, "ck_HExtra")->click();
  f.BtOkClick();
  ASSERT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Valor("CONFIG", 2), "Recibí conforme, d'Artagnan: %liquido%.");
  EXPECT_EQ(Valor("CONFIG", 3), "Sueldo Prof.");
  EXPECT_EQ(Valor("CONFIG", 1), "1");
  EXPECT_EQ(Codigo("FECHAINGR"), 0);
  EXPECT_EQ(Codigo("HHMM"), 1);
  EXPECT_EQ(Codigo("VALIDRUT"), 1);
  EXPECT_EQ(Codigo("PRTLIQ"), 1);
  EXPECT_EQ(Codigo("DIASADM"), 0);
  // No row keeps the marker 7, so every option row of the company was rewritten.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=%1 AND Codigo=7").arg(gIdEmpresa)), 0);
  EXPECT_EQ(gEmprOpciones.FechaIngr, 0);
  EXPECT_TRUE(gEmprOpciones.HHMM);
  EXPECT_EQ(ReadIniKey(gIniFile, "Opt-Msg-12345678", "MsgAsigFam", ""), "0");
}

// A refused update: nothing stored, options in memory unchanged, one message.
TEST_P(FrmConfigEmprTest, RefusedAcceptChangesNothing) {
  if (IsSkipped()) return;
  // Every UPDATE on Param fails. The one transaction rolls back, and the options in memory and the
  // INI file stay as they were.
  Refuse("Param", "UPDATE");
  FrmConfigEmpr f;
  Ck(f, "ck_HExtra")->click();
  f.BtOkClick();
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith("No se grabó la configuración de la empresa."));
  EXPECT_FALSE(gEmprOpciones.HHMM);
  EXPECT_EQ(Codigo("HHMM"), 7);
  // The "none" default comes back, so the INI key was never written.
  EXPECT_EQ(ReadIniKey(gIniFile, "Opt-Msg-12345678", "MsgAsigFam", "none"), "none");
}

// Without privilege 2 nothing is saved and no image is copied, whatever the
// handlers are asked.
TEST_P(FrmConfigEmprTest, WithoutTheRightNothingChanges) {
  if (IsSkipped()) return;
  gPrivilegios = PrivVerRemun;
  FrmConfigEmpr f;
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Ok")->isEnabled());
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Firma")->isEnabled());
  EXPECT_FALSE(Ck(f, "ck_Firma")->isEnabled());
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Cerrar")->isEnabled());
  // The handlers are called directly. Nothing is queued for a dialog, and the Logos folder is
  // never created.
  f.BtFirmaClick();  // no dialog is shown
  f.BtOkClick();
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_EQ(Codigo("PRTLIQ"), 7);
  EXPECT_FALSE(QDir(root() + "/Logos").exists());
}

// Runs each parameterised test once per configured database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmConfigEmprTest);

}  // namespace
