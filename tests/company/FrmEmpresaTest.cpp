// The company window, driven by control name on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include "CompanyTestSupport.h"
#include "Archivos.h"
#include "FrmEmpresa.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "Rut.h"

namespace {

// The message shown by buttons whose window hook is not set.
const QString kNoDisponible = QStringLiteral("Esta opción aún no está disponible.");

// Fixture for the company window. Controls are found by object name, and the results are read back
// through SQL and the globals of the open company.
class FrmEmpresaTest : public CompanyDbTest {
 protected:
  // The two window hooks are reset because the tests set them to lambdas that capture test locals
  // (opened, calls); otherwise a later test could call one after its locals are gone.
  void TearDown() override {
    gFrmEmpresaInstBen = nullptr;
    gFrmEmpresaComunas = nullptr;
    CompanyDbTest::TearDown();
  }
  // Encodes the month as year*100+month, the form AnoMes uses; for example, month 3 of 2024 gives
  // 202403.
  static long ThisMonth() {
    const QDate d = QDate::currentDate();
    return d.year() * 100L + d.month();
  }
  // Types a company into a new-company window (first month: this month).
  static void Type(FrmEmpresa& f, const QString& rut, const QString& razon) {
    C<TextBox>(&f, "tx_Rut")->SetText(rut);
    C<TextBox>(&f, "Tx_Razon")->SetText(razon);
  }
  static void Click(FrmEmpresa& f, const char* button) { C<CommandButton>(&f, button)->click(); }
  // Counts all stored companies, including any added by AddEmpresa.
  long Empresas() const { return Scalar("SELECT Count(*) FROM Empresas"); }
};

// A new company stores what was typed, its first month, and the open
// company's state follows; untouched boxes give the stored blanks.
TEST_P(FrmEmpresaTest, NewCompanyIsStoredWithItsFirstMonth) {
  if (IsSkipped()) return;
  FrmEmpresa f(FrmEmpresa::ModoNuevo);
  // A new window defaults to the current year and to a ticked Vigente box.
  EXPECT_EQ(C<ComboBox>(&f, "Cb_Ano")->ItemData(C<ComboBox>(&f, "Cb_Ano")->ListIndex()), QDate::currentDate().year());
  EXPECT_EQ(C<CheckBox>(&f, "ck_Vigente")->Value(), 1);
  // Apostrophes in the name and the web address show that quoted text is stored and read back
  // unchanged.
  Type(f, "76.543.210-3", "Panadería O'Higgins Ltda.");
  C<TextBox>(&f, "tx_Web")->SetText("www.o'higgins.cl");
  C<TextBox>(&f, "tx_Dir")->SetText("Los Carrera");
  Click(f, "bt_Aceptar");
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join("|").toStdString();
  ASSERT_EQ(f.Result(), 1);
  const long id = gIdEmpresa;
  ASSERT_GT(id, 0);
  // A save also switches the open company: its id, month, RUT and name globals follow the new row.
  EXPECT_EQ(gAnoMesActual, ThisMonth());
  // The RUT is kept without its check digit: 76.543.210-3 becomes 76543210.
  EXPECT_EQ(gEmprRut, 76543210);
  EXPECT_EQ(gEmprRazonSoc, "Panadería O'Higgins Ltda.");
  const QString w = QStringLiteral(" FROM Empresas WHERE idEmpresa=%1").arg(id);
  EXPECT_EQ(Text("SELECT Rut" + w), "76543210");
  EXPECT_EQ(Scalar("SELECT AnoMes" + w), ThisMonth());
  // Boxes left untouched store these blanks: region 0, city and commune -1, NULL number and
  // office, and "0" for the representative's RUT.
  EXPECT_EQ(Scalar("SELECT CodRegion" + w), 0);
  EXPECT_EQ(Scalar("SELECT CodCiudad" + w), -1);
  EXPECT_EQ(Scalar("SELECT CodComuna" + w), -1);
  EXPECT_TRUE(IsNull("SELECT DirecNro" + w));
  EXPECT_TRUE(IsNull("SELECT DirecOfi" + w));
  EXPECT_EQ(Text("SELECT RutRep" + w), "0");
  EXPECT_EQ(Scalar("SELECT Estado" + w), 0);
  // Saving also creates the first month, open (Cierre 0) and with AsigFamPorTramo 1.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=%2 AND Cierre=0 AND "
                                  "AsigFamPorTramo=1")
                       .arg(id)
                       .arg(ThisMonth())),
            1);

  // Read back in the edit window: apostrophes unchanged; RUT and first month fixed.
  FrmEmpresa e(FrmEmpresa::ModoEditar);
  EXPECT_EQ(C<TextBox>(&e, "Tx_Razon")->Text(), "Panadería O'Higgins Ltda.");
  EXPECT_EQ(C<TextBox>(&e, "tx_Web")->Text(), "www.o'higgins.cl");
  // The edit window shows the RUT formatted again and locks it, together with the first-month
  // combos, which each hold a single item.
  EXPECT_EQ(C<TextBox>(&e, "tx_Rut")->Text(), "76.543.210-3");
  EXPECT_TRUE(C<TextBox>(&e, "tx_Rut")->Locked());
  EXPECT_TRUE(C<ComboBox>(&e, "Cb_Ano")->Locked());
  EXPECT_TRUE(C<ComboBox>(&e, "cb_Mes")->Locked());
  EXPECT_EQ(C<ComboBox>(&e, "Cb_Ano")->ListCount(), 1);
  EXPECT_EQ(C<ComboBox>(&e, "cb_Mes")->ListCount(), 1);
  // NomMeses is indexed by month number, so the current month's name is expected.
  EXPECT_EQ(C<ComboBox>(&e, "cb_Mes")->Text(), KovEnv.NomMeses[QDate::currentDate().month()]);
}

// The question about a month that has passed, asked only for an earlier month.
TEST_P(FrmEmpresaTest, PastFirstMonthAsksBeforeSaving) {
  if (IsSkipped()) return;
  struct Case {
    int monthsBack;
    int answer;  // 0: no question expected
    bool saved;
  };
  // The same month asks nothing. One month back asks; No leaves the window open with result 2, and
  // Yes saves. Two companies result in the end.
  const Case cases[] = {{0, 0, true}, {1, MsgResult::No, false}, {1, MsgResult::Yes, true}};
  int n = 0;
  for (const Case& c : cases) {
    TestDialogs().clearShown();
    FrmEmpresa f(FrmEmpresa::ModoNuevo);
    // addMonths also crosses a year boundary in January, which is why the year combo is set as
    // well as the month.
    const QDate d = QDate::currentDate().addMonths(-c.monthsBack);
    LstSelItemData(C<ComboBox>(&f, "Cb_Ano"), d.year());
    LstSelItemData(C<ComboBox>(&f, "cb_Mes"), d.month());
    // Each pass uses a different RUT and name, so no case meets the repeated-RUT questions.
    Type(f, FmtRut(11111111 + n), QStringLiteral("Empresa %1").arg(n));
    ++n;
    if (c.answer) TestDialogs().answer(c.answer);
    Click(f, "bt_Aceptar");
    const QStringList msgs = TestDialogs().messages();
    EXPECT_EQ(msgs.size(), c.answer ? 1 : 0) << c.monthsBack;
    if (c.answer) {
      EXPECT_EQ(msgs.value(0), "¡Atención!\r\nLa primera remuneración se hará para un mes que ya pasó.\r\n¿Desea continuar?");
    }
    EXPECT_EQ(f.Result(), c.saved ? 1 : 2);
  }
  EXPECT_EQ(Empresas(), 2);
}

// A repeated RUT: refused with the same name, two questions with another;
// the edit window never checks it.
TEST_P(FrmEmpresaTest, RepeatedRutIsRefusedOrConfirmed) {
  if (IsSkipped()) return;
  const long id = AddEmpresa("Ferretería Sur", "12345678");
  struct Case {
    const char* razon;
    std::vector<int> answers;
    int messages;
    bool saved;
  };
  // A repeated RUT with the same name, compared without regard to case, is refused with one
  // message. With another name two questions follow, and a No to either stops the save; only Yes
  // and Yes saves. The existing company plus that one makes 2.
  const Case cases[] = {
      {"FERRETERÍA SUR", {}, 1, false},  // the same name, without regard to case
      {"Ferretería Sur Dos", {MsgResult::Yes, MsgResult::No}, 2, false},
      {"Ferretería Sur Dos", {MsgResult::No}, 1, false},
      {"Ferretería Sur Dos", {MsgResult::Yes, MsgResult::Yes}, 2, true},
  };
  for (const Case& c : cases) {
    TestDialogs().clearShown();
    FrmEmpresa f(FrmEmpresa::ModoNuevo);
    Type(f, "12.345.678-5", c.razon);
    for (int a : c.answers) TestDialogs().answer(a);
    Click(f, "bt_Aceptar");
    EXPECT_EQ(TestDialogs().messages().size(), c.messages) << c.razon;
    EXPECT_EQ(f.Result(), c.saved ? 1 : 2) << c.razon;
  }
  // The messages left are from the last case; its first message names the formatted RUT.
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith("¡ATENCION!\r\nYa existe otra empresa con este RUT 12.345.678-5"));
  EXPECT_EQ(Empresas(), 2);

  TestDialogs().clearShown();
  gIdEmpresa = id;
  // The edit window of the company that owns the RUT saves with no RUT question at all.
  FrmEmpresa e(FrmEmpresa::ModoEditar);
  C<TextBox>(&e, "Tx_Giro")->SetText("Ferretería");
  Click(e, "bt_Aceptar");
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(e.Result(), 1);
  EXPECT_EQ(Text(QStringLiteral("SELECT Giro FROM Empresas WHERE idEmpresa=%1").arg(id)), "Ferretería");
}

TEST_P(FrmEmpresaTest, InvalidInputIsRefusedWithItsMessage) {
  if (IsSkipped()) return;
  struct Case {
    const char* rut;
    const char* razon;
    std::vector<int> answers;
    const char* message;
  };
  // An empty RUT first asks whether to go on. After No that question is message 0; after Yes, "RUT
  // inválido." follows as message 1, which the index below selects. A wrong check digit and an
  // empty name are refused without a question.
  const Case cases[] = {
      {"", "Sin Rut", {MsgResult::No}, "¡Atención!. El RUT de esta empresa no ha sido ingresado.\r\n¿ Desea continuar ?"},
      {"", "Sin Rut", {MsgResult::Yes}, "RUT inválido."},
      {"12.345.678-9", "Dígito malo", {}, "RUT inválido."},
      {"12.345.678-5", "", {}, "Debe ingresar el nombre de la empresa."},
  };
  for (const Case& c : cases) {
    TestDialogs().clearShown();
    FrmEmpresa f(FrmEmpresa::ModoNuevo);
    Type(f, c.rut, c.razon);
    for (int a : c.answers) TestDialogs().answer(a);
    Click(f, "bt_Aceptar");
    EXPECT_EQ(TestDialogs().messages().value(c.answers.size() == 1 && c.answers[0] == MsgResult::Yes ? 1 : 0),
              QString::fromUtf8(c.message));
    EXPECT_EQ(f.Result(), 2);
  }
  EXPECT_EQ(Empresas(), 0);
  // Leaving the RUT box: a valid RUT is shown formatted, another is refused.
  FrmEmpresa f(FrmEmpresa::ModoNuevo);
  // Nine digits with no separators are formatted on validation: 12345678 with check digit 5 gives
  // 12.345.678-5.
  C<TextBox>(&f, "tx_Rut")->SetText("123456785");
  EXPECT_TRUE(f.TxRutValidate());
  EXPECT_EQ(C<TextBox>(&f, "tx_Rut")->Text(), "12.345.678-5");
  TestDialogs().clearShown();
  // The representative's RUT fails with its own wording, "Rut inválido.", not the company's "RUT
  // inválido.".
  C<TextBox>(&f, "Tx_RutRep")->SetText("1-2");
  EXPECT_FALSE(f.TxRutRepValidate());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Rut inválido."});
}

// Tab from the RUT goes on to the name as the form reads: a name typed after
// it (spaces too) goes into the name, and "Vigente" stays as it was; it is
// reached after the data.
TEST_P(FrmEmpresaTest, TabFromTheRutGoesToTheName) {
  if (IsSkipped()) return;
  FrmEmpresa f(FrmEmpresa::ModoNuevo);
  // The window is shown and made active so that the focus widget is real and key events reach it.
  f.show();
  QApplication::setActiveWindow(&f);
  auto* rut = C<TextBox>(&f, "tx_Rut");
  rut->setFocus();
  auto teclea = [](QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  };
  // Each digit is sent as Key_0 plus its value, with the character as the event text, to whichever
  // widget has focus.
  for (const QChar ch : QStringLiteral("765432103")) teclea(QApplication::focusWidget(), Qt::Key_0 + ch.digitValue(), ch);
  // Tab leaves the RUT box, so validation formats it and focus moves on to the name.
  teclea(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(rut->Text(), "76.543.210-3");
  ASSERT_EQ(QApplication::focusWidget(), C<TextBox>(&f, "Tx_Razon"));
  for (const QChar ch : QStringLiteral("La Espiga"))
    teclea(QApplication::focusWidget(), ch == ' ' ? int(Qt::Key_Space) : int(Qt::Key_A) + ch.toUpper().unicode() - 'A', ch);
  EXPECT_EQ(C<TextBox>(&f, "Tx_Razon")->Text(), "La Espiga");
  EXPECT_EQ(C<CheckBox>(&f, "ck_Vigente")->Value(), 1);
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (!dir.isEmpty()) GuardaPantalla(dir + "/empresa-tab-desde-rut.png");
  // "Vigente" comes after the company's data, before the buttons.
  QWidget* w = C<TextBox>(&f, "Tx_Razon");
  QStringList orden;
  // Walks the focus chain for at most 60 steps until bt_Aceptar, keeping only tab-focusable
  // widgets. The cap ends the walk if bt_Aceptar is never reached.
  for (int i = 0; i < 60 && w->objectName() != "bt_Aceptar"; ++i) {
    w = w->nextInFocusChain();
    if (w->focusPolicy() & Qt::TabFocus) orden << w->objectName();
  }
  // indexOf gives -1 for a name not found, so the comparisons also fail when ck_Vigente is
  // missing.
  const int vigente = int(orden.indexOf("ck_Vigente"));
  EXPECT_GT(vigente, int(orden.indexOf("tx_ConvenioXD")));
  EXPECT_LT(vigente, int(orden.indexOf("bt_Aceptar")));
}

// Geography: the boxes fill one another; the stored codes come back selected;
// names without codes warn on opening.
TEST_P(FrmEmpresaTest, GeographyIsStoredAndShownByCode) {
  if (IsSkipped()) return;
  FrmEmpresa f(FrmEmpresa::ModoNuevo);
  Type(f, "76.543.210-3", "Comercial Andes");
  // Each selection refills the next combo: region 13 lists province 131, which lists commune
  // 13123, Providencia.
  LstSelItemData(C<ComboBox>(&f, "Cb_Region"), 13);
  LstSelItemData(C<ComboBox>(&f, "Cb_Provinc"), 131);
  LstSelItemData(C<ComboBox>(&f, "Cb_Comuna"), 13123);
  EXPECT_EQ(C<ComboBox>(&f, "Cb_Comuna")->Text(), "Providencia");
  C<TextBox>(&f, "tx_DirNro")->SetText("1234");
  C<TextBox>(&f, "Tx_RutRep")->SetText("9.876.543-3");
  Click(f, "bt_Aceptar");
  ASSERT_EQ(f.Result(), 1);
  const QString w = QStringLiteral(" FROM Empresas WHERE idEmpresa=%1").arg(gIdEmpresa);
  EXPECT_EQ(Scalar("SELECT CodRegion" + w), 13);
  EXPECT_EQ(Scalar("SELECT CodCiudad" + w), 131);
  EXPECT_EQ(Scalar("SELECT CodComuna" + w), 13123);
  EXPECT_EQ(Text("SELECT DirecNro" + w), "1234");
  // The representative's RUT 9.876.543-3 is stored as 9876543, without its check digit.
  EXPECT_EQ(Text("SELECT RutRep" + w), "9876543");
  EXPECT_EQ(gEmprDatosEncab.Comuna, "Providencia");

  // Imported names without their codes.
  ExecSql(gDbConn, QStringLiteral("UPDATE Empresas SET CodComuna=0, Comuna='Ñuñoa', Ciudad='Santiago' WHERE idEmpresa=%1")
                       .arg(gIdEmpresa));
  TestDialogs().clearShown();
  FrmEmpresa e(FrmEmpresa::ModoEditar);
  EXPECT_EQ(TestDialogs().messages().value(0),
            "Por favor, debe volver a seleccionar:\r\nregión: 'Metropolitana de Santiago'\r\nprovincia: "
            "'Santiago'\r\ny comuna: 'Ñuñoa'\r\nen los datos de la empresa.");
  EXPECT_EQ(C<ComboBox>(&e, "Cb_Provinc")->Text(), "Santiago");
  EXPECT_EQ(LstCurItemDataDef(C<ComboBox>(&e, "Cb_Comuna"), -1), 0);  // the blank entry
}

// Prefilled companies: places found by name, the warning when they are not,
// and the cost centres of the accounting product.
TEST_P(FrmEmpresaTest, PrefilledCompanies) {
  if (IsSkipped()) return;
  struct Case {
    const char* ciudad;
    const char* comuna;
    long region, provincia, comunaCod;  // -1 none selected
    bool warns;
  };
  // Data prefilled from the tax product is matched by name. A known commune gives its province
  // even when the city is unknown. When neither is known, nothing is selected (region 0) and a
  // warning names both. Two empty names select nothing and warn nothing.
  const Case cases[] = {
      {"Cordillera", "Puente Alto", 13, 132, 13201, false},
      {"Provincia Inexistente", "Puente Alto", 13, 132, 13201, false},  // the commune gives its province
      {"Provincia Inexistente", "Comuna Inexistente", 0, -1, -1, true},
      {"", "", 0, -1, -1, false},
  };
  for (const Case& c : cases) {
    TestDialogs().clearShown();
    EmpresaDatosRec d;
    d.Rut = 76543210;
    d.RazonSoc = "Transportes Cordillera";
    d.Ciudad = c.ciudad;
    d.Comuna = c.comuna;
    FrmEmpresa f(FrmEmpresa::ModoNuevo, FrmEmpresa::OrigenVk, &d);
    EXPECT_EQ(C<TextBox>(&f, "tx_Rut")->Text(), "76.543.210-3");
    EXPECT_EQ(LstCurItemDataDef(C<ComboBox>(&f, "Cb_Region"), -1), c.region) << c.ciudad << c.comuna;
    EXPECT_EQ(LstCurItemDataDef(C<ComboBox>(&f, "Cb_Provinc"), -1), c.provincia) << c.ciudad << c.comuna;
    EXPECT_EQ(LstCurItemDataDef(C<ComboBox>(&f, "Cb_Comuna"), -1), c.comunaCod) << c.ciudad << c.comuna;
    const QStringList msgs = TestDialogs().messages();
    EXPECT_EQ(msgs.size(), c.warns ? 1 : 0);
    if (c.warns) {
      EXPECT_EQ(msgs.value(0), QString("Por favor, vuelva a seleccionar\r\nla provincia '%1'\r\ny/o la comuna '%2'.")
                                   .arg(c.ciudad, c.comuna));
    }
    // Data from the tax product never brings cost centres.
    EXPECT_EQ(C<Label>(&f, "la_CCostos")->text(), "No incluye C. Costos");
  }

  // From the accounting product: three centres (the list ends at an empty code).
  EmpresaDatosRec d;
  d.Rut = 76543210;
  d.RazonSoc = "Transportes Cordillera";
  // The list ends at the first empty code, so only ADM, OPE and VTA count, and "XXX" is not
  // written.
  d.CCostos = {{"ADM", "Administración", true}, {"OPE", "Operaciones O'Brien", false}, {"VTA", "Ventas", true},
               {"", "Sin código", true}, {"XXX", "Tras el fin", true}};
  TestDialogs().clearShown();
  FrmEmpresa f(FrmEmpresa::ModoNuevo, FrmEmpresa::OrigenContab, &d);
  EXPECT_EQ(C<Label>(&f, "la_CCostos")->text(), "Incluye 3 C. Costos");
  Click(f, "bt_Aceptar");
  ASSERT_EQ(f.Result(), 1);
  const QString w = QStringLiteral(" FROM CCostos WHERE idEmpresa=%1").arg(gIdEmpresa);
  EXPECT_EQ(Scalar("SELECT Count(*)" + w), 3);
  EXPECT_EQ(Scalar("SELECT Vigente" + w + " AND CCosto='OPE'"), 0);
  EXPECT_EQ(Text("SELECT Descrip" + w + " AND CCosto='OPE'"), "Operaciones O'Brien");
  // From the tax product none are written.
  d.RazonSoc = "Transportes Cordillera Dos";
  // The RUT repeats the company just saved under another name, so the two repeated-RUT questions
  // are answered Yes.
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Yes);
  FrmEmpresa v(FrmEmpresa::ModoNuevo, FrmEmpresa::OrigenVk, &d);
  Click(v, "bt_Aceptar");
  ASSERT_EQ(v.Result(), 1);
  // Although d still holds cost centres, a company from the tax product writes none.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CCostos WHERE idEmpresa=%1").arg(gIdEmpresa)), 0);
}

// A save that the database refuses leaves nothing written, says so once,
// keeps the window and the open company's state.
TEST_P(FrmEmpresaTest, RefusedSaveLeavesEverythingWhole) {
  if (IsSkipped()) return;
  const long id = AddEmpresa("Ferretería Sur", "12345678");
  struct Case {
    const char* table;
    const char* what;
  };
  // Each case refuses one statement. Even a refused UPDATE of Empresas fails the save of a new
  // company. The failure leaves one message, the window with its text and result 2, the globals as
  // they were, and no new company or month.
  for (const Case& c : {Case{"AnoMesEmpr", "INSERT"}, Case{"Empresas", "UPDATE"}, Case{"Empresas", "INSERT"}}) {
    SCOPED_TRACE(std::string(c.table) + " " + c.what);
    Refuse(c.table, c.what);
    // Known values are set first, so any change the failed save makes to the globals shows.
    gIdEmpresa = 0;
    gAnoMesActual = 0;
    gEmprRazonSoc = "antes";
    TestDialogs().clearShown();
    FrmEmpresa f(FrmEmpresa::ModoNuevo);
    Type(f, "76.543.210-3", "Comercial Andes");
    Click(f, "bt_Aceptar");
    EXPECT_EQ(f.Result(), 2);
    EXPECT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(C<TextBox>(&f, "Tx_Razon")->Text(), "Comercial Andes");
    EXPECT_EQ(gIdEmpresa, 0);
    EXPECT_EQ(gAnoMesActual, 0);
    EXPECT_EQ(gEmprRazonSoc, "antes");
    EXPECT_EQ(Empresas(), 1);
    EXPECT_EQ(Scalar("SELECT Count(*) FROM AnoMesEmpr"), 0);
    // The refusal trigger is removed before the next case; PostgreSQL names its table in DROP
    // TRIGGER and also has a function to drop.
    ExecSql(gDbConn, QStringLiteral("DROP TRIGGER zt_refuse") + (isPg() ? QString(" ON ") + c.table : QString()));
    if (isPg()) ExecSql(gDbConn, "DROP FUNCTION zt_refuse()");
  }
  // An edit refused: the stored row and the open company's name stay.
  Refuse("Empresas", "UPDATE");
  gIdEmpresa = id;
  gEmprRazonSoc = "Ferretería Sur";
  TestDialogs().clearShown();
  FrmEmpresa e(FrmEmpresa::ModoEditar);
  C<TextBox>(&e, "Tx_Razon")->SetText("Otro Nombre");
  Click(e, "bt_Aceptar");
  EXPECT_EQ(e.Result(), 2);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(gEmprRazonSoc, "Ferretería Sur");
  EXPECT_EQ(Text(QStringLiteral("SELECT RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(id)), "Ferretería Sur");
}

// "Inst. Benéficas y Otros...": saves first (with the right), then the
// monthly window unless companies are kept apart.
TEST_P(FrmEmpresaTest, InstButtonSavesThenOpensTheMonthlyWindow) {
  if (IsSkipped()) return;
  const long id = AddEmpresa("Ferretería Sur", "12345678");
  struct Case {
    const char* name;
    long priv;
    bool separadas;
    bool hook;
    std::vector<int> answers;
    bool saved;
    bool opened;
    int result;
  };
  // With the right, the button asks to save first, and Yes saves and opens the monthly window with
  // result 1. No saves nothing and opens nothing. Kept-apart companies save but do not open the
  // window. Without the right nothing is asked or saved, yet the window still opens, with result
  // 2.
  const Case cases[] = {
      {"with the right", kPrivAdministrador, false, true, {MsgResult::Yes}, true, true, 1},
      {"answered No", kPrivAdministrador, false, true, {MsgResult::No}, false, false, 2},
      {"companies apart", kPrivAdministrador, true, true, {MsgResult::Yes}, true, false, 1},
      {"without the right", PrivVerRemun, false, true, {}, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Giro is reset on each pass, so "después" in the row can only come from that pass's save.
    ExecSql(gDbConn, QStringLiteral("UPDATE Empresas SET Giro='antes' WHERE idEmpresa=%1").arg(id));
    gIdEmpresa = id;
    gPrivilegios = c.priv;
    gEmprSeparadas = c.separadas;
    bool opened = false;
    gFrmEmpresaInstBen = [&opened](QWidget*) {
      opened = true;
      return 1;
    };
    TestDialogs().clearShown();
    FrmEmpresa f(FrmEmpresa::ModoEditar);
    C<TextBox>(&f, "Tx_Giro")->SetText("después");
    for (int a : c.answers) TestDialogs().answer(a);
    Click(f, "bt_Inst");
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(f.Result(), c.result);
    EXPECT_EQ(Text(QStringLiteral("SELECT Giro FROM Empresas WHERE idEmpresa=%1").arg(id)),
              c.saved ? "después" : "antes");
  }
  // Without its window: the shared message.
  gPrivilegios = kPrivAdministrador;
  gEmprSeparadas = false;
  gFrmEmpresaInstBen = nullptr;
  TestDialogs().clearShown();
  FrmEmpresa f(FrmEmpresa::ModoEditar);
  TestDialogs().answer(MsgResult::Yes);
  Click(f, "bt_Inst");
  // With no hook, the shared message comes second, after the save question.
  EXPECT_EQ(TestDialogs().messages().value(1), kNoDisponible);
}

// Without privilege 2 the window only shows: boxes locked, no save even when
// the handler is reached.
TEST_P(FrmEmpresaTest, WithoutTheRightNothingIsSaved) {
  if (IsSkipped()) return;
  const long id = AddEmpresa("Ferretería Sur", "12345678");
  gIdEmpresa = id;
  gPrivilegios = PrivVerRemun;
  // With only PrivVerRemun, the boxes are locked and OK is disabled while the other buttons stay
  // usable. Calling BtAceptarClick directly still saves nothing.
  FrmEmpresa f(FrmEmpresa::ModoEditar);
  EXPECT_TRUE(C<TextBox>(&f, "Tx_Razon")->Locked());
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Aceptar")->isEnabled());
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Inst")->isEnabled());
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Webemail(1)")->isEnabled());
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Cancelar")->isEnabled());
  C<TextBox>(&f, "Tx_Razon")->SetText("Otro Nombre");
  f.BtAceptarClick();
  EXPECT_EQ(f.Result(), 2);
  EXPECT_EQ(Text(QStringLiteral("SELECT RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(id)), "Ferretería Sur");
}

// "Provincias y Comunas...": the editor's window, then the lists again with
// the same choice; without it the shared message.
TEST_P(FrmEmpresaTest, GeographyEditorButton) {
  if (IsSkipped()) return;
  FrmEmpresa f(FrmEmpresa::ModoNuevo);
  Click(f, "bt_Regiones");
  // With no hook, the button only shows the shared message.
  EXPECT_EQ(TestDialogs().messages(), QStringList{kNoDisponible});
  LstSelItemData(C<ComboBox>(&f, "Cb_Region"), 13);
  LstSelItemData(C<ComboBox>(&f, "Cb_Provinc"), 131);
  LstSelItemData(C<ComboBox>(&f, "Cb_Comuna"), 13123);
  int calls = 0;
  // The hook adds commune 13199 under province 131, as an edit in the geography window would.
  // After it returns the lists are reloaded, 13123 stays selected and the new commune is listed.
  gFrmEmpresaComunas = [this, &calls](QWidget*) {
    ++calls;
    ExecSql(gDbConn, "INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (13199, 'Comuna Nueva', 131)");
    return 1;
  };
  Click(f, "bt_Regiones");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LstCurItemDataDef(C<ComboBox>(&f, "Cb_Comuna"), -1), 13123);
  EXPECT_GE(LstFindItemData(C<ComboBox>(&f, "Cb_Comuna"), 13199), 0);
}

// "Obtener Convenio": the checks, then the save; the agreement service itself
// is not available yet.
TEST_P(FrmEmpresaTest, AgreementButtonChecksAndSaves) {
  if (IsSkipped()) return;
  HttpTestServer srv;
  ASSERT_TRUE(srv.Start());
  // XData's host is the service asked for the agreement number, and XDataConv's host is the page
  // opened in the browser; here both point to local test addresses.
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), srv.Base());
  WriteIniKey(gCfgFile, QStringLiteral("XDataConv"), QStringLiteral("Host"), QStringLiteral("http://convenios.ejemplo.cl"));
  srv.SetPostPage(QStringLiteral("/ConveniosEEPC.asmx"), "ConsultarConvenioVigente",
                  "<estado><estado>Aprobado</estado></estado><ConsultarConvenioVigenteResult></ConsultarConvenioVigenteResult>");
  QList<QUrl> abiertos;
  SetShellOpenHandler([&abiertos](const QUrl& u) {
    abiertos << u;
    return true;
  });
  const long id = AddEmpresa("Ferretería Sur", "12345678");
  gIdEmpresa = id;
  FrmEmpresa f(FrmEmpresa::ModoEditar);
  Click(f, "bt_GetConvenio");
  // Without an address the check stops before anything is saved or asked.
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe ingresar la dirección"});
  C<TextBox>(&f, "tx_Dir")->SetText("Los Carrera");
  C<TextBox>(&f, "tx_email")->SetText("rrhh@sur.cl");
  C<TextBox>(&f, "Tx_RutRep")->SetText("9.876.543-3");
  C<TextBox>(&f, "Tx_NomRep")->SetText("Ana Pérez");
  // No agreement yet: the notice, then the agreement page in the browser.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  // An empty result from the service brings the notice, saves the company (NomRep is stored) and
  // opens the page once, with the company's RUT and details in its query.
  Click(f, "bt_GetConvenio");
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("ATENCIÓN\r\nA continuación se abrirá una página web donde debe completar la "
                                       "información y presionar Grabar.\r\nA vuelta de correo recibirá el número de "
                                       "convenio.")});
  EXPECT_EQ(Text(QStringLiteral("SELECT NomRep FROM Empresas WHERE idEmpresa=%1").arg(id)), "Ana Pérez");
  ASSERT_EQ(abiertos.size(), 1);
  EXPECT_TRUE(abiertos[0].toString().startsWith(
      QStringLiteral("http://convenios.ejemplo.cl/XDATA/ConvenioEEPCMantencion.aspx?Var=&TipoSus=WE&TipoERP=ZD&RutEmp=12345678-5")));
  // FullyEncoded shows the '@' of the e-mail as %40 in the query.
  EXPECT_TRUE(abiertos[0].toString(QUrl::FullyEncoded).contains(QStringLiteral("&MaiCpr=rrhh%40sur.cl")));
  // The page was opened: from now on the service is asked (forced).
  EXPECT_TRUE(srv.ReceivedRequests().isEmpty());
  // A second service that has the number.
  HttpTestServer srv2;
  ASSERT_TRUE(srv2.Start());
  srv2.SetPostPage(QStringLiteral("/ConveniosEEPC.asmx"), "ConsultarConvenioVigente",
                   "<estado><estado>Aprobado</estado></estado><ConsultarConvenioVigenteResult>CNV55</ConsultarConvenioVigenteResult>");
  // The second service returns CNV55, so the next clicks find a number and ask whether to keep it.
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), srv2.Base());
  // Declined: nothing stored, the box stays empty.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);
  Click(f, "bt_GetConvenio");
  // Declining stores nothing and leaves the box empty.
  EXPECT_TRUE(C<TextBox>(&f, "tx_ConvenioXD")->Text().isEmpty());
  EXPECT_TRUE(Text(QStringLiteral("SELECT xdtConvenio FROM Empresas WHERE idEmpresa=%1").arg(id)).trimmed().isEmpty());
  // Accepted: stored and shown.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  Click(f, "bt_GetConvenio");
  EXPECT_EQ(C<TextBox>(&f, "tx_ConvenioXD")->Text(), "CNV55");
  EXPECT_EQ(Text(QStringLiteral("SELECT xdtConvenio FROM Empresas WHERE idEmpresa=%1").arg(id)), "CNV55");
  // One request per click reached the second service; the window stays open, so its result is
  // still 2.
  EXPECT_EQ(srv2.ReceivedRequests().size(), 2);
  EXPECT_EQ(f.Result(), 2);
  // Clears the handler, so later tests no longer have their opened pages captured here.
  SetShellOpenHandler({});
}

// "Obtener Convenio" on a new installation (no agreement page configured)
// says where to set the page's address instead of announcing a page that
// never opens; a browser that does not open is told too. The company is
// saved either way.
TEST_P(FrmEmpresaTest, AgreementButtonTellsWhyNoPageOpens) {
  if (IsSkipped()) return;
  const QString aviso = QStringLiteral(
      "ATENCIÓN\r\nA continuación se abrirá una página web donde debe completar la información y presionar "
      "Grabar.\r\nA vuelta de correo recibirá el número de convenio.");
  struct Caso {
    const char* que;
    QString host;
    bool abre;
    QStringList mensajes;
  };
  // With no host configured, a message names the key, the section and the full path of the
  // configuration file, and the browser is never called. With a host but a browser that fails, the
  // usual notice is followed by a message with the page address. The company is saved either way.
  const Caso casos[] = {
      {"no address", QString(), true,
       {QStringLiteral("No hay dirección configurada para la página de convenios de FUNes: indíquela en la clave Host "
                       "de la sección [XDataConv] del archivo ") +
        QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) + "."}},
      {"the browser does not open", QStringLiteral("http://convenios.ejemplo.cl"), false,
       {aviso, QStringLiteral("No se pudo abrir el navegador con la página de convenios de FUNes:\r\n"
                              "http://convenios.ejemplo.cl/XDATA/ConvenioEEPCMantencion.aspx")}},
  };
  const long id = AddEmpresa("Ferretería Sur", "12345678");
  gIdEmpresa = id;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    WriteIniKey(gCfgFile, QStringLiteral("XDataConv"), QStringLiteral("Host"), c.host);
    int abiertos = 0;
    // The handler counts its calls and returns whether the browser "opened" for this case.
    SetShellOpenHandler([&abiertos, &c](const QUrl&) {
      ++abiertos;
      return c.abre;
    });
    FrmEmpresa f(FrmEmpresa::ModoEditar);
    C<TextBox>(&f, "tx_Dir")->SetText("Los Carrera");
    C<TextBox>(&f, "tx_email")->SetText("rrhh@sur.cl");
    C<TextBox>(&f, "Tx_RutRep")->SetText("9.876.543-3");
    C<TextBox>(&f, "Tx_NomRep")->SetText("Ana Pérez");
    TestDialogs().clearShown();
    // Every message is answered Ok, so both cases run with no queued answers.
    TestDialogs().setAutoOk(true);
    Click(f, "bt_GetConvenio");
    EXPECT_EQ(TestDialogs().messages(), c.mensajes);
    EXPECT_EQ(abiertos, c.host.isEmpty() ? 0 : 1);
    EXPECT_EQ(Text(QStringLiteral("SELECT NomRep FROM Empresas WHERE idEmpresa=%1").arg(id)), "Ana Pérez");
  }
  SetShellOpenHandler({});
}

ZDR_INSTANTIATE_DB_ENGINES(FrmEmpresaTest);

}  // namespace
