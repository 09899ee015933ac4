// The company list: filters, order, stored RUTs rewritten, the choice.
#include <gtest/gtest.h>

#include "CompanyTestSupport.h"
#include "FrmListaEmpr.h"
#include "Ini.h"
#include "LstUtil.h"
#include "OpcionesVer.h"

namespace {

// gSelEmprPorRut holds the remembered order by RUT, so it is reset before and after each test to
// keep one test's choice from reaching the next.
class FrmListaEmprTest : public CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped()) return;
    gSelEmprPorRut = 0;
  }
  void TearDown() override {
    gSelEmprPorRut = 0;
    CompanyDbTest::TearDown();
  }
  // Each list line is the RUT, a tab, then the name; only the text after the first tab is kept.
  static QStringList Names(FrmListaEmpr& f) {
    QStringList out;
    auto* l = C<ListBox>(&f, "ls_Empresas");
    for (int i = 0; i < l->ListCount(); ++i) out << l->List(i).section('\t', 1);
    return out;
  }
};

TEST_P(FrmListaEmprTest, FiltersAndOrder) {
  if (IsSkipped()) return;
  AddEmpresa("Zapatería Norte", "12345678");
  AddEmpresa("Abarrotes del Sur", "9876543");
  AddEmpresa("Panadería Norte Grande", "76543210");
  // The last argument 1 makes this company not in force.
  AddEmpresa("Norte Antiguo", "11111111", 1);
  struct Case {
    const char* rut;
    const char* words;
    bool noVig;
    bool porRut;
    QStringList names;
  };
  // Without filters the list is ordered by name. By RUT it is 9876543, 12345678, 76543210. The
  // last case shows the RUT and word filters adding up: a company matching either one is listed.
  const Case cases[] = {
      {"", "", false, false, {"Abarrotes del Sur", "Panadería Norte Grande", "Zapatería Norte"}},
      {"", "", false, true, {"Abarrotes del Sur", "Zapatería Norte", "Panadería Norte Grande"}},
      {"", "", true, false, {"Norte Antiguo"}},
      {"", "norte grande", false, false, {"Panadería Norte Grande"}},
      {"9.876.543-3", "", false, false, {"Abarrotes del Sur"}},
      {"9.876.543-3", "zapatería", false, false, {"Abarrotes del Sur", "Zapatería Norte"}},
  };
  for (const Case& c : cases) {
    FrmListaEmpr f(FrmListaEmpr::ModoSelect);
    C<TextBox>(&f, "tx_Rut")->SetText(c.rut);
    C<TextBox>(&f, "tx_Empr")->SetText(c.words);
    C<CheckBox>(&f, "ck_NoVig")->SetValue(c.noVig ? 1 : 0);
    C<CheckBox>(&f, "Ck_OrdRut")->SetValue(c.porRut ? 1 : 0);
    f.BtBuscarClick();
    EXPECT_EQ(Names(f), c.names) << c.rut << "/" << c.words << c.noVig << c.porRut;
    EXPECT_EQ(C<TextBox>(&f, "Tx_nEmpr")->Text(), QString::number(c.names.size()));
  }
  FrmListaEmpr f(FrmListaEmpr::ModoSelect);
  // In the line the RUT is padded on the left with spaces, then formatted with dots and a check
  // digit.
  EXPECT_EQ(C<ListBox>(&f, "ls_Empresas")->List(0), "  9.876.543-3\tAbarrotes del Sur");
  EXPECT_EQ(C<CommandButton>(&f, "bt_Ok")->Caption(), "Abrir");
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Ok")->isHidden());
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Del")->isHidden());
  // An invalid RUT filter is refused before any query.
  C<TextBox>(&f, "tx_Rut")->SetText("12.345.678-9");
  f.BtBuscarClick();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"RUT inválido."});
  EXPECT_EQ(Names(f).size(), 3);
}

// The order by RUT is kept for the next opening.
TEST_P(FrmListaEmprTest, OrderByRutIsRemembered) {
  if (IsSkipped()) return;
  AddEmpresa("Zapatería Norte", "12345678");
  AddEmpresa("Abarrotes del Sur", "9876543");
  {
    FrmListaEmpr f(FrmListaEmpr::ModoSelect);
    C<CheckBox>(&f, "Ck_OrdRut")->SetValue(1);
  }
  EXPECT_EQ(gSelEmprPorRut, 1);
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "SelEmprPorRut", ""), "1");
  FrmListaEmpr f(FrmListaEmpr::ModoSelect);
  EXPECT_EQ(C<CheckBox>(&f, "Ck_OrdRut")->Value(), 1);
  // Ordered by RUT, 9876543 comes before 12345678.
  EXPECT_EQ(Names(f), (QStringList{"Abarrotes del Sur", "Zapatería Norte"}));
}

TEST_P(FrmListaEmprTest, FormattedRutsAreRewrittenToDigits) {
  if (IsSkipped()) return;
  const long a = AddEmpresa("Importada Uno", "12.345.678-5");
  const long b = AddEmpresa("Importada Dos", "9876543");
  const long c = AddEmpresa("Importada Tres", "76543210");
  ExecSql(gDbConn, QStringLiteral("UPDATE Empresas SET RutRep='9.876.543-3' WHERE idEmpresa=%1").arg(b));
  ExecSql(gDbConn, QStringLiteral("UPDATE Empresas SET RutRep='0' WHERE idEmpresa=%1").arg(c));
  // Only opening the form rewrites the stored RUTs: dots, dash and check digit are dropped, so
  // "12.345.678-5" becomes "12345678".
  FrmListaEmpr f(FrmListaEmpr::ModoSelect);
  const QString q = "SELECT %1 FROM Empresas WHERE idEmpresa=%2";
  EXPECT_EQ(Text(q.arg("Rut").arg(a)), "12345678");
  EXPECT_TRUE(IsNull(q.arg("RutRep").arg(a)));  // an empty representative becomes NULL
  EXPECT_EQ(Text(q.arg("Rut").arg(b)), "9876543");
  EXPECT_EQ(Text(q.arg("RutRep").arg(b)), "9876543");
  EXPECT_EQ(Text(q.arg("RutRep").arg(c)), "0");  // no dash: untouched
  EXPECT_EQ(Names(f).size(), 3);
}

// Empty lists warn, at most three times a window.
TEST_P(FrmListaEmprTest, EmptyListWarnsThreeTimes) {
  if (IsSkipped()) return;
  AddEmpresa("Zapatería Norte", "12345678");
  // With the user filter on and no rights row, no company can be listed.
  gFiltroEmpresa = true;
  FrmListaEmpr f(FrmListaEmpr::ModoSelect);
  C<TextBox>(&f, "tx_Empr")->SetText("nada");
  for (int i = 0; i < 3; ++i) f.BtBuscarClick();
  // The first text lacks the filter suffix and the later two carry it; no more than three are
  // expected for the window.
  EXPECT_EQ(TestDialogs().messages(),
            (QStringList{"No existen empresas para el usuario conectado.",
                         "No existen empresas para el usuario conectado. que calzan con el filtro.",
                         "No existen empresas para el usuario conectado. que calzan con el filtro."}));
  // With nothing listed, Abrir is disabled.
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Ok")->isEnabled());
  // The user's own company shows.
  const long id = Scalar("SELECT idEmpresa FROM Empresas");
  // Once this rights row for user 1 exists, the empty search lists the company.
  ExecSql(gDbConn, QStringLiteral("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, Privilegios) VALUES (1, %1, 2)").arg(id));
  C<TextBox>(&f, "tx_Empr")->SetText("");
  f.BtBuscarClick();
  EXPECT_EQ(Names(f), QStringList{"Zapatería Norte"});
  // Without the filter, the not-in-force list is empty because the only company is in force, and
  // the message drops the user wording.
  gFiltroEmpresa = false;
  FrmListaEmpr g(FrmListaEmpr::ModoSelect);
  C<CheckBox>(&g, "ck_NoVig")->SetValue(1);
  EXPECT_EQ(TestDialogs().messages().last(), "No existen empresas.");
}

// "Abrir" takes the chosen line; with none chosen it does nothing.
TEST_P(FrmListaEmprTest, OpenTakesTheChosenLine) {
  if (IsSkipped()) return;
  AddEmpresa("Abarrotes del Sur", "9876543");
  const long id = AddEmpresa("Zapatería Norte", "12345678");
  FrmListaEmpr f(FrmListaEmpr::ModoSelect);
  // With no line chosen, the result is 2 and no company id is taken.
  f.BtOkClick();
  EXPECT_EQ(f.Result(), 2);
  EXPECT_EQ(f.IdEmpresa(), 0);
  C<ListBox>(&f, "ls_Empresas")->SetListIndex(1);
  EXPECT_EQ(C<TextBox>(&f, "Tx_nEmpr")->ToolTipText(), QString("id: %1").arg(id));
  f.BtOkClick();
  // A chosen line gives result 1 and that line's company id.
  EXPECT_EQ(f.Result(), 1);
  EXPECT_EQ(f.IdEmpresa(), id);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmListaEmprTest);

}  // namespace
