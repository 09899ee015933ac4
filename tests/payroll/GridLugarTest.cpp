/*
 * Exercises three helpers. ChkGridDuplicados looks for a later visible row that repeats a cell of
 * a FlexGrid column, warns with the column's header text and moves the grid to the repeat.
 * ActivaVentana finds an open window by part of its title. CodCiudadComuna and CodRegionCiudad
 * look up place codes by name in the Ciudades and Comunas tables on each database engine.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "AppState.h"
#include "DialogService.h"
#include "FlexGrid.h"
#include "GridVentana.h"
#include "PayrollTestSupport.h"
#include "TestSupport.h"
#include "TxtPayroll.h"

namespace {

TEST(GridDuplicados, LaterVisibleRowsOnly) {
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);
  FlexGrid g;
  g.SetRows(6);
  g.SetCols(2);
  g.SetTextMatrix(0, 1, "Código");
  const char* vals[] = {"10", "10", "10", "x", "y"};
  for (int r = 1; r <= 5; ++r) g.SetTextMatrix(r, 1, vals[r - 1]);
  // Height 0 hides row 3, so it takes no part in the comparison.
  g.SetRowHeight(3, 0);
  EXPECT_TRUE(ChkGridDuplicados(&g, 1, 1));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0], "Dato repetido '10' en Código. Si no lo usa puede dejarlo en blanco.");
  // The grid's current row becomes the repeat that was found, row 2, not the row being checked.
  EXPECT_EQ(g.Row(), 2);
  TestDialogs().clearShown();
  // The second row finds only the hidden third: nothing.
  EXPECT_FALSE(ChkGridDuplicados(&g, 2, 1));
  // Values without a leading number count as 0 and so as equal.
  EXPECT_TRUE(ChkGridDuplicados(&g, 4, 1));
  // A blank cell is never reported: row 4 then has no equal, and the blank row 5 finds nothing.
  g.SetTextMatrix(5, 1, "");
  EXPECT_FALSE(ChkGridDuplicados(&g, 4, 1));
  EXPECT_FALSE(ChkGridDuplicados(&g, 5, 1));
}

TEST(ActivaVentanaTest, OwnWindowsByTitle) {
  TestDialogs().clearShown();
  QWidget w;
  w.setWindowTitle("Liquidaciones de Sueldo - Marzo");
  w.show();
  // The match ignores case and needs only part of the title; a miss gives a beep rather than a
  // message.
  EXPECT_TRUE(ActivaVentana("liquidaciones", 9));
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(ActivaVentana("No existe", 9));
  ASSERT_FALSE(TestDialogs().shown().empty());
  EXPECT_EQ(TestDialogs().shown().back().kind, DialogRecord::Beep);
}

class LugarTest : public PayrollFullDbTest {};

TEST_P(LugarTest, CityAndCommuneByName) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM Comunas");
  ExecOk("DELETE FROM Ciudades");
  ExecOk("INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (51, 'San Antonio', 5)");
  ExecOk("INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (131, 'Santiago', 13)");
  ExecOk("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (5601, 'San Antonio', 51)");
  ExecOk("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (13101, 'Santiago Centro', 131)");
  int16_t padre = 0;
  // Word order in the name does not matter, and padre receives the city's region.
  EXPECT_EQ(CodCiudadComuna(true, "antonio san", padre), 51);
  EXPECT_EQ(padre, 5);
  padre = 0;
  EXPECT_EQ(CodCiudadComuna(false, "centro", padre), 13101);
  EXPECT_EQ(padre, 131);
  // A nonzero padre limits the search to that parent and stays unchanged when nothing matches.
  padre = 51;
  EXPECT_EQ(CodCiudadComuna(false, "centro", padre), 0);
  EXPECT_EQ(padre, 51);
  EXPECT_EQ(CodCiudadComuna(false, "  ", padre), 0);
  // A quote in the name stays text.
  EXPECT_EQ(CodCiudadComuna(true, "O'Higgins", padre), 0);
  EXPECT_EQ(CodRegionCiudad(131), 13);
  EXPECT_EQ(CodRegionCiudad(0), 0);
  EXPECT_EQ(CodRegionCiudad(999), 0);
}

ZDR_INSTANTIATE_DB_ENGINES(LugarTest);

}  // namespace
