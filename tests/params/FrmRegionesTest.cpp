// The geography editor and the commune picker over the seeded regions,
// provinces and communes.
#include <gtest/gtest.h>

#include "FlexGrid.h"
#include "FrmRegiones.h"
#include "FrmSelComuna.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

class FrmRegionesTest : public ParamsDbTest {};

// Both updates set up the DT-code cases checked below: Mejillones gets no CodDT and Taltal (2104)
// gets a CodDT2 of 0.
TEST_P(FrmRegionesTest, OpensOnTheCommunesOfTheFirstRegion) {
  ExecOk("UPDATE Comunas SET CodDT=NULL WHERE CodComuna=2102");  // Mejillones: no payroll-book code
  ExecOk("UPDATE Comunas SET CodDT2=0 WHERE CodComuna=2104");
  FrmRegiones f;
  EXPECT_EQ(f.cb_Tipo->Text(), QStringLiteral("Comunas"));
  EXPECT_EQ(f.cb_Region->Text(), QStringLiteral("Antofagasta"));
  EXPECT_EQ(f.cb_Provinc->Text(), QStringLiteral("(todas)"));
  // The counter shows the nine communes listed for the first region; the same count of nine comes
  // back from the picker's region filter further down.
  EXPECT_EQ(f.tx_N->Text(), QStringLiteral("9"));
  EXPECT_EQ(f.Grid->TextMatrix(0, 0), QStringLiteral("Comunas"));
  EXPECT_EQ(f.Grid->TextMatrix(0, 2), QStringLiteral("Cód. DT"));
  // FilaCon gives the row whose column 0 holds the text; Antofagasta is expected on row 1, the
  // first data row under the heading.
  const int anto = FilaCon(f.Grid, 0, QStringLiteral("Antofagasta"));
  const int meji = FilaCon(f.Grid, 0, QStringLiteral("Mejillones"));
  const int talt = FilaCon(f.Grid, 0, QStringLiteral("Taltal"));
  EXPECT_EQ(anto, 1);
  EXPECT_EQ(f.Grid->TextMatrix(anto, 1), QStringLiteral("2101"));
  EXPECT_EQ(f.Grid->TextMatrix(anto, 2), QStringLiteral("2101"));
  // The light-green back colour marks only a missing DT code: Antofagasta's 2101 is not
  // highlighted, while Mejillones' NULL shows as an empty, highlighted cell.
  EXPECT_NE(f.Grid->FlxGrid()->CellBack(anto, 2), 0xC0FFC0);
  EXPECT_EQ(f.Grid->TextMatrix(meji, 2), QString());
  EXPECT_EQ(f.Grid->FlxGrid()->CellBack(meji, 2), 0xC0FFC0);
  // A CodDT2 of 0 is shown as an empty cell, not as "0".
  EXPECT_EQ(f.Grid->TextMatrix(talt, 3), QString());

  // Levels: communes -> provinces keeps the region; regions -> communes takes the first region.
  LstSelItemData(f.cb_Region, 5);
  // Going from communes to provinces (item 1) keeps the region chosen just before (item 5,
  // Valparaíso), hides the DT column by giving it width 0 and disables the province filter.
  LstSelItemData(f.cb_Tipo, 1);
  EXPECT_EQ(f.cb_Region->Text(), QStringLiteral("Valparaíso"));
  EXPECT_EQ(f.Grid->ColWidth(2), 0);
  EXPECT_FALSE(f.cb_Provinc->isEnabled());
  // At the regions level (item 0) the region filter is disabled and the counter shows all 16
  // regions.
  LstSelItemData(f.cb_Tipo, 0);
  EXPECT_FALSE(f.cb_Region->isEnabled());
  EXPECT_EQ(f.tx_N->Text(), QStringLiteral("16"));
  // Returning to communes from the regions level resets the region filter to the first region
  // rather than keeping a previous one.
  LstSelItemData(f.cb_Tipo, 2);
  EXPECT_EQ(f.cb_Region->Text(), QStringLiteral("Antofagasta"));
  EXPECT_TRUE(f.cb_Region->isEnabled());
}

TEST_P(FrmRegionesTest, NewCommuneChecksAndSave) {
  FrmRegiones f;
  // With Antofagasta's nine communes on rows 1 to 9, the first free row is 10.
  const int r = PrimeraLibre(f.Grid);
  ASSERT_EQ(r, 10);
  // An Ok is queued for the refusal message: while the province filter is "(todas)" a new commune
  // has no province to belong to, so the cell does not open.
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(f.Grid->EditCell(r, 0), FEd3Grid::EditNone);  // "(todas)": no province to put it in
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Para agregar una comuna primero debe seleccionar la provincia.")});
  // Item data 22 is the province id, and it later shows up as the new commune's CodCiudad.
  LstSelItemData(f.cb_Provinc, 22);  // El Loa
  const int n = PrimeraLibre(f.Grid);
  // Only the first free row opens for editing; a row under an empty row stays closed.
  EXPECT_EQ(f.Grid->EditCell(n + 1, 0), FEd3Grid::EditNone);  // not below an empty row
  // On a new row the code column stays closed until a name has been typed.
  EXPECT_EQ(f.Grid->EditCell(n, 1), FEd3Grid::EditNone);      // the name first
  // The name check compares case-insensitively against the communes of every region, so "iquique"
  // clashes with Iquique 1101 of another region; an empty name is refused without a message.
  struct Caso {
    int col;
    QString text;
    QString msg;
  } rechazos[] = {
      {0, "iquique", "La Comuna está repetida con nombre 'Iquique' y código 1101"},  // another region's commune
      {0, "", ""},
  };
  for (const Caso& c : rechazos) {
    TestDialogs().clearShown();
    // An Ok is queued only for the case that expects a message.
    if (!c.msg.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(EditaCelda(f.Grid, n, c.col, c.text));
    EXPECT_EQ(TestDialogs().messages(), c.msg.isEmpty() ? QStringList() : QStringList{c.msg});
  }
  // An accepted name locks the level, region and province combos; save unlocks them again.
  ASSERT_TRUE(EditaCelda(f.Grid, n, 0, QStringLiteral("Nueva Loa")));
  EXPECT_TRUE(f.cb_Tipo->Locked() && f.cb_Region->Locked() && f.cb_Provinc->Locked());
  EXPECT_TRUE(f.HayCambios());
  // A commune code of 0 is refused.
  EXPECT_FALSE(EditaCelda(f.Grid, n, 1, QStringLiteral("0")));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  // The code check also spans every region: 1101 is Iquique's code.
  EXPECT_FALSE(EditaCelda(f.Grid, n, 1, QStringLiteral("1101")));
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("La Comuna está repetida con nombre 'Iquique' y código 1101")});
  // Code 2299, DT code 2298 and DT2 code 77 are each stored in their own column, as the queries
  // after the save check.
  ASSERT_TRUE(EditaCelda(f.Grid, n, 1, QStringLiteral("2299")));
  ASSERT_TRUE(EditaCelda(f.Grid, n, 2, QStringLiteral("2298")));
  ASSERT_TRUE(EditaCelda(f.Grid, n, 3, QStringLiteral("77")));
  // After the save, column 4 holds the new idComuna and column 5 (the row flag) is cleared.
  EXPECT_TRUE(f.SaveRegionesGrid());
  EXPECT_FALSE(f.HayCambios());
  EXPECT_FALSE(f.cb_Tipo->Locked());
  EXPECT_EQ(ScalarN("SELECT CodCiudad FROM Comunas WHERE CodComuna=2299"), 22);
  EXPECT_EQ(ScalarN("SELECT CodDT FROM Comunas WHERE CodComuna=2299"), 2298);
  EXPECT_EQ(ScalarN("SELECT CodDT2 FROM Comunas WHERE CodComuna=2299"), 77);
  EXPECT_EQ(f.Grid->TextMatrix(n, 4), QString::number(ScalarN("SELECT idComuna FROM Comunas WHERE CodComuna=2299")));
  EXPECT_EQ(f.Grid->TextMatrix(n, 5), QString());
}

TEST_P(FrmRegionesTest, AFailedSaveStoresNothingAndClosingAsks) {
  // Inserts into Regiones are made to fail on the current engine, so only the save of the new
  // region breaks.
  RechazaEn(QStringLiteral("Regiones"), QStringLiteral("INSERT"), isPg());
  FrmRegiones f;
  LstSelItemData(f.cb_Tipo, 0);
  const int stored = FilaCon(f.Grid, 0, QStringLiteral("Atacama"));
  // The rename of a stored region is an update and the new region is an insert; both are saved in
  // the same save.
  ASSERT_TRUE(EditaCelda(f.Grid, stored, 0, QStringLiteral("Atacama Norte")));
  const int n = PrimeraLibre(f.Grid);
  ASSERT_TRUE(EditaCelda(f.Grid, n, 0, QStringLiteral("Región Nueva")));
  ASSERT_TRUE(EditaCelda(f.Grid, n, 1, QStringLiteral("17")));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.SaveRegionesGrid());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudieron grabar")));
  // Atacama still exists under its old name, so the failed insert also undid the rename: the save
  // is all-or-nothing.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Regiones WHERE Region='Atacama'"), 1);
  // The failed row keeps its "I" flag and gets no id, so a later save tries it again.
  EXPECT_EQ(f.Grid->TextMatrix(n, 5), QStringLiteral("I"));
  EXPECT_EQ(f.Grid->TextMatrix(n, 4), QString());
  EXPECT_TRUE(f.HayCambios());
  f.show();
  // With changes pending, closing asks first: No keeps the window open and Yes closes it without
  // saving, leaving the 16 stored regions.
  TestDialogs().answer(MsgResult::No);
  f.bt_Close->click();
  EXPECT_TRUE(f.isVisible());
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Close->click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Regiones"), 16);
}

TEST_P(FrmRegionesTest, WithoutPrivilege256OnlyBrowsing) {
  // With every administrator right except PrivAdmDatosBasicos, the save button is hidden, no cell
  // opens and a direct save call is refused with a message.
  gPrivilegios = kPrivAdministrador & ~PrivAdmDatosBasicos;
  FrmRegiones f;
  EXPECT_TRUE(f.bt_Save->isHidden());
  EXPECT_EQ(f.Grid->EditCell(1, 0), FEd3Grid::EditNone);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.SaveRegionesGrid());
}

TEST_P(FrmRegionesTest, PickerPreselectsByEachCode) {
  // CodDT2 5 is given to two communes and CodDT 99001 to two others, so the test shows which
  // commune each duplicated code preselects.
  ExecOk("UPDATE Comunas SET CodDT2=5 WHERE CodComuna IN (2101, 1101)");    // Antofagasta, Iquique
  ExecOk("UPDATE Comunas SET CodDT=99001 WHERE CodComuna IN (2104, 2201)");  // Taltal, Calama
  ExecOk("UPDATE Comunas SET CodDT=NULL, CodDT2=NULL WHERE CodComuna=2102");  // Mejillones
  struct Caso {
    int32_t cod, dt;
    int16_t dt2;
    QString esperada;  // "" none selected
  } casos[] = {
      {0, 0, 0, ""},
      {2302, 0, 0, "María Elena"},
      {0, 99001, 0, "Calama"},
      {0, 0, 5, "Antofagasta"},
      {2302, 99001, 5, "María Elena"},  // the commune code wins
      {999999, 0, 0, ""},
  };
  // Every case expects the picker to list all communes, whatever gets preselected.
  const long total = ScalarN("SELECT Count(*) FROM Comunas");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperada.toStdString());
    FrmSelComuna f;
    int32_t cod = c.cod, dt = c.dt;
    int16_t dt2 = c.dt2;
    QString vista;
    int cuenta = -1;
    // onShown runs with the picker on screen: it records the selected commune and the list size,
    // then cancels so that FSelect returns.
    f.onShown = [&](FrmSelComuna& w) {
      vista = w.ls_Comuna->ListIndex() >= 0 ? w.ls_Comuna->List(w.ls_Comuna->ListIndex()) : QString();
      cuenta = w.ls_Comuna->ListCount();
      w.bt_Cancel->click();
    };
    // Cancel makes FSelect return 2 and leave the three in/out codes exactly as passed; an unknown
    // code (999999) or all zeros select nothing.
    EXPECT_EQ(f.FSelect(cod, dt, dt2), 2);
    EXPECT_EQ(vista, c.esperada);
    EXPECT_EQ(cuenta, total);
    EXPECT_EQ(cod, c.cod);  // cancelled: the values stay
    EXPECT_EQ(dt, c.dt);
    EXPECT_EQ(dt2, c.dt2);
  }
}

TEST_P(FrmRegionesTest, PickerReturnsTheCodesOfThePickedCommune) {
  ExecOk("UPDATE Comunas SET CodDT=NULL, CodDT2=NULL WHERE CodComuna=2102");  // Mejillones
  // Mejillones has neither DT code and Antofagasta has DT2 12, so the two picks cover the empty
  // and the filled codes.
  ExecOk("UPDATE Comunas SET CodDT2=12 WHERE CodComuna=2101");
  struct Caso {
    QString comuna;
    int32_t cod, dt;
    int16_t dt2;
    QString laDT;
  } casos[] = {{"Mejillones", 2102, 0, 0, ""}, {"Antofagasta", 2101, 2101, 12, "2101"}};
  for (const Caso& c : casos) {
    FrmSelComuna f;
    // The codes start at 1 so the test can show that a pick overwrites them, with 0 where the
    // commune has no DT code.
    int32_t cod = 1, dt = 1;
    int16_t dt2 = 1;
    int enRegion = 0;
    QString laDT;
    f.onShown = [&](FrmSelComuna& w) {
      // Region item 2 narrows the list to nine communes before one is picked by its text.
      LstSelItemData(w.cb_Region, 2);
      enRegion = w.ls_Comuna->ListCount();
      w.ls_Comuna->SetListIndex(LstFindText(w.ls_Comuna, c.comuna));
      // The DT label shows the picked commune's CodDT, or nothing when it is NULL.
      laDT = w.la_CodDT->Caption();
      w.bt_Select->click();
    };
    // Select makes FSelect return 1 and write back the commune code, CodDT and CodDT2 (a NULL code
    // comes back as 0).
    EXPECT_EQ(f.FSelect(cod, dt, dt2), 1);
    EXPECT_EQ(enRegion, 9);
    EXPECT_EQ(laDT, c.laDT);
    EXPECT_EQ(cod, c.cod);
    EXPECT_EQ(dt, c.dt);
    EXPECT_EQ(dt2, c.dt2);
  }
}

ZDR_INSTANTIATE_DB_ENGINES(FrmRegionesTest);
