// Edit and view mode of a whole form, the year list, selection by text, lists
// from arrays and the address lists from the database.
#include <gtest/gtest.h>

#include <QDate>

#include "Controls.h"
#include "DbTestSupport.h"
#include "FEd3Grid.h"
#include "ListasForm.h"

namespace {
// A form as the maintenance forms are: inputs inside a frame and a tab page,
// a save button, the form's cancel button and the view-mode buttons.
struct ListasSampleForm {
  // Every control below is created with new and given the form, the frame or the tab page as its
  // parent, so findChild on the form reaches controls nested at any depth.
  QWidget form;
  ListasSampleForm() {
    auto* fr = new Frame("Fr_Datos", "Datos", &form);
    new TextBox("tx_Nombre", fr);
    new ComboBox("cb_Afp", fr);
    auto* tabs = new TabStrip("Tab_Empl", &form);
    // Putting inputs on a tab page checks that EnableFormCtrls reaches controls inside tab pages,
    // not only direct children.
    QWidget* page = tabs->AddTab("Contrato");
    new ListBox("ls_CCosto", page, 1);
    new CheckBox("ck_Activo", "Activo", page);
    new OptionButton("op_Mensual", "Mensual", page);
    new FEd3Grid(page);
    // The grid is renamed after construction because its constructor takes only a parent.
    page->findChild<FEd3Grid*>()->setObjectName("Gr_Bonos");
    new CommandButton("bt_Grabar", "Grabar", &form);
    new CommandButton("bt_Cerrar", "Cerrar", &form);
    new CommandButton("Bt_Imprimir", "Imprimir", &form);
    new CommandButton("bt_CerrarTodo", "Cerrar todo", &form);
    auto* salir = new CommandButton("bt_Salir", "Salir", &form);
    // SetCancel(true) makes bt_Salir the form's cancel button, which view mode must leave enabled.
    salir->SetCancel(true);
    new Label("la_Nombre", "Nombre", &form);
  }
  // A missing control records a non-fatal failure naming it and still returns nullptr.
  template <class T>
  T* get(const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};
}  // namespace

// In view mode, text boxes and combos are locked (the combo stays enabled), and the text box takes
// the form's window colour. Lists, check boxes and option buttons are disabled, and the grid
// becomes read-only. Only the save button and bt_CerrarTodo among the buttons are disabled.
TEST(ListasFormTest, ViewModeLocksInputsAndKeepsTheCloseButtons) {
  ListasSampleForm f;
  EnableFormCtrls(&f.form, false);
  auto* tx = f.get<TextBox>("tx_Nombre");
  EXPECT_TRUE(tx->Locked());
  EXPECT_EQ(VbColor(tx->BackColor()), f.form.palette().color(QPalette::Window));
  EXPECT_TRUE(f.get<ComboBox>("cb_Afp")->Locked());
  EXPECT_TRUE(f.get<ComboBox>("cb_Afp")->isEnabled());
  EXPECT_FALSE(f.get<ListBox>("ls_CCosto")->isEnabled());
  EXPECT_FALSE(f.get<CheckBox>("ck_Activo")->isEnabled());
  EXPECT_FALSE(f.get<OptionButton>("op_Mensual")->isEnabled());
  EXPECT_TRUE(f.get<FEd3Grid>("Gr_Bonos")->ReadOnly());
  EXPECT_FALSE(f.get<CommandButton>("bt_Grabar")->isEnabled());
  // bt_CerrarTodo begins with "bt_Cerrar" but is disabled, so close buttons are recognised by
  // their full name, not by a prefix.
  EXPECT_FALSE(f.get<CommandButton>("bt_CerrarTodo")->isEnabled());  // the whole name must match
  EXPECT_TRUE(f.get<CommandButton>("bt_Cerrar")->isEnabled());
  EXPECT_TRUE(f.get<CommandButton>("Bt_Imprimir")->isEnabled());
  EXPECT_TRUE(f.get<CommandButton>("bt_Salir")->isEnabled());  // the form's cancel button
  EXPECT_TRUE(f.get<Label>("la_Nombre")->isEnabled());

  // Edit mode undoes each change and gives the text box a white background.
  EnableFormCtrls(&f.form, true);
  EXPECT_FALSE(tx->Locked());
  EXPECT_EQ(VbColor(tx->BackColor()), QColor(Qt::white));
  EXPECT_FALSE(f.get<ComboBox>("cb_Afp")->Locked());
  EXPECT_TRUE(f.get<ListBox>("ls_CCosto")->isEnabled());
  EXPECT_FALSE(f.get<FEd3Grid>("Gr_Bonos")->ReadOnly());
  EXPECT_TRUE(f.get<CommandButton>("bt_Grabar")->isEnabled());
}

// With top as next year, the list always runs down to top - n. It starts at the given year when
// that is above top. A year below the list's end selects nothing (index -1).
TEST(ListasFormTest, YearListFromNextYearDown) {
  const int top = QDate::currentDate().year() + 1;
  struct Case {
    int year, n;
    int first, last;
    bool selected;
  } cases[] = {
      {top + 1, 5, top + 1, top - 5, true},
      {top - 2, 5, top, top - 5, true},
      {top - 8, 5, top, top - 5, false},
  };
  for (const auto& c : cases) {
    ComboBox cb;
    short year = static_cast<short>(c.year);
    FillYearCombo(&cb, year, static_cast<short>(c.n));
    // For the first case the count is (top + 1) - (top - 5) + 1 = 7.
    ASSERT_EQ(cb.ListCount(), c.first - c.last + 1) << c.year;
    EXPECT_EQ(cb.List(0), QString::number(c.first));
    EXPECT_EQ(cb.ItemData(cb.ListCount() - 1), c.last);
    if (c.selected) EXPECT_EQ(cb.ItemData(cb.ListIndex()), c.year);
    else EXPECT_EQ(cb.ListIndex(), -1);
  }
}

// With these flags a blank " " item with data 0 comes first. Array index 0 ("nunca") and empty
// strings are left out, and each item's data is its array index, so "Tres" carries 3.
TEST(ListasFormTest, SelectByTextAndFillFromArray) {
  ComboBox cb;
  FillComboFromArray(&cb, {"nunca", "Uno", "", "Tres"}, false, true);
  ASSERT_EQ(cb.ListCount(), 3);
  EXPECT_EQ(cb.List(0), " ");
  EXPECT_EQ(cb.ItemData(0), 0);
  EXPECT_EQ(cb.List(1), "Uno");
  EXPECT_EQ(cb.ItemData(1), 1);
  EXPECT_EQ(cb.ItemData(2), 3);

  // The match ignores case ("tres" finds "Tres"). It selects the item and returns its index; with
  // no match it returns -1 and clears the selection.
  EXPECT_EQ(ApsrSelByText(&cb, "tres"), 2);
  EXPECT_EQ(cb.ListIndex(), 2);
  EXPECT_EQ(ApsrSelByText(&cb, "Dos"), -1);
  EXPECT_EQ(cb.ListIndex(), -1);

  // Afterwards only "Solo" is listed, so the three earlier items are gone after this call.
  FillComboFromArray(&cb, {"", "Solo"}, true, false);
  EXPECT_EQ(cb.ListCount(), 1);
}

namespace {
// SetUp creates three linked tables with the engine's text type. It returns early for a skipped
// engine, and each insert must affect exactly one row.
class RegionesDbTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    const QString t = SqlTextType(60);
    // ÑUÑOA points at city 133, which has no Ciudades row, so a name lookup by commune code must
    // not need its city.
    const char* sql[] = {
        "INSERT INTO Regiones VALUES (13, 'Metropolitana de Santiago')",
        "INSERT INTO Regiones VALUES (5, 'Valparaíso')",
        "INSERT INTO Ciudades VALUES (131, 'SANTIAGO', 13)",
        "INSERT INTO Ciudades VALUES (51, 'VALPARAÍSO', 5)",
        "INSERT INTO Ciudades VALUES (52, 'LOS ANDES', 5)",
        "INSERT INTO Comunas VALUES (13101, 'SANTIAGO', 131)",
        "INSERT INTO Comunas VALUES (13123, 'PROVIDENCIA', 131)",
        "INSERT INTO Comunas VALUES (13120, 'ÑUÑOA', 133)",
        "INSERT INTO Comunas VALUES (5101, 'VIÑA DEL MAR', 51)",
    };
    ASSERT_GE(ExecSql(conn(), "CREATE TABLE Regiones (CodRegion INTEGER, Region " + t + ")"), 0);
    ASSERT_GE(ExecSql(conn(), "CREATE TABLE Ciudades (CodCiudad INTEGER, Ciudad " + t + ", CodRegion INTEGER)"), 0);
    ASSERT_GE(ExecSql(conn(), "CREATE TABLE Comunas (CodComuna INTEGER, Comuna " + t + ", CodCiudad INTEGER)"), 0);
    for (const char* s : sql) ASSERT_EQ(ExecSql(conn(), QString::fromUtf8(s)), 1) << s;
  }
};
}  // namespace

// Regions come in code order (5 before 13) with the first one selected. Cities for code 0 list all
// three, sorted by name after a selected blank item with data 0. Communes of city 131 are sorted
// by name, so PROVIDENCIA (13123) comes before SANTIAGO (13101).
TEST_P(RegionesDbTest, ListsFillInTheirOrder) {
  ComboBox reg;
  FillCbRegiones(&reg, false);
  ASSERT_EQ(reg.ListCount(), 2);
  EXPECT_EQ(reg.ListIndex(), 0);
  EXPECT_EQ(reg.ItemData(0), 5);
  EXPECT_EQ(reg.List(0), QString::fromUtf8("Valparaíso"));

  ComboBox ciu;
  FillCbCiudades(&ciu, 0, true);
  ASSERT_EQ(ciu.ListCount(), 4);
  EXPECT_EQ(ciu.ListIndex(), 0);  // the blank item
  EXPECT_EQ(ciu.List(0), "");
  EXPECT_EQ(ciu.ItemData(0), 0);
  EXPECT_EQ(ciu.List(1), "LOS ANDES");
  EXPECT_EQ(ciu.List(3), QString::fromUtf8("VALPARAÍSO"));

  ComboBox com;
  FillCbComunas(&com, 131, false);
  ASSERT_EQ(com.ListCount(), 2);
  EXPECT_EQ(com.ItemData(0), 13123);
  EXPECT_EQ(com.ItemData(1), 13101);
  // The fill appends the two cities of region 5 to the four items already there, giving 6.
  FillCbCiudades(&ciu, 5, false);  // appended: the caller clears when it refills
  EXPECT_EQ(ciu.ListCount(), 6);
}

// Names come back in title case, with "del" kept lowercase, whatever case is stored. Code 0 and
// unknown codes give an empty string.
TEST_P(RegionesDbTest, NamesByCode) {
  EXPECT_EQ(NomRegion(5), QString::fromUtf8("Valparaíso"));
  EXPECT_EQ(NomCiudad(52), "Los Andes");
  EXPECT_EQ(NomComuna(5101), QString::fromUtf8("Viña del Mar"));
  EXPECT_EQ(NomComuna(13120), QString::fromUtf8("Ñuñoa"));
  EXPECT_EQ(NomRegion(0), "");
  EXPECT_EQ(NomCiudad(999), "");
}

// Each test of the fixture runs once for every database engine.
ZDR_INSTANTIATE_DB_ENGINES(RegionesDbTest);
