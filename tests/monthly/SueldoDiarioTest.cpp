// A daily-paid employee's month end to end: the attendance and the Sunday
// hours typed and saved through their windows, then the payslip reads them:
// the days worked capped at the agreed days, the weekly-rest days entered,
// and the Sunday surcharge and overtime worked out by hand. Both engines.
#include <gtest/gtest.h>

#include "Controls.h"
#include "FEd3Grid.h"
#include "FrmAsistencia.h"
#include "FrmDomingo.h"
#include "LstUtil.h"
#include "Marzo2026Fixture.h"
#include "Privilegios.h"

namespace {

class SueldoDiarioTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
    gVerRolPrivado = true;
  }
  void TearDown() override {
    gPrivilegios = 0;
    gVerRolPrivado = false;
    Marzo2026Test::TearDown();
  }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  static bool Elige(FEd3Grid* g, int r, int c, long dato) {
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    const int i = LstFindItemData(g->EditListBox(), dato);
    if (i < 0) return false;
    g->EditListBox()->setCurrentIndex(i);
    return g->CommitEdit();
  }
};

TEST_P(SueldoDiarioTest, LaLiquidacionLeeAsistenciaYHorasEnDomingo) {
  if (IsSkipped()) return;
  // Luis Soto (42) paid 27,000 a day, 20 agreed days, 45 hours in 5 days.
  ExecOk(QStringLiteral("UPDATE Sueldos SET TSueldo=2, SueldoBase=27000, DiasMensuales=20 WHERE idEmpl=42 AND "
                        "AnoMes=202603"));
  ExecOk(QStringLiteral("UPDATE Empleados SET Activo=1"));
  {
    FrmAsistencia f;
    ASSERT_EQ(f.Grid->TextMatrix(3, CAS_IDEMPL), "42");
    ASSERT_TRUE(Tipea(f.Grid, 3, CAS_TRAB, "22"));  // beyond the agreed days: a warning
    ASSERT_TRUE(Tipea(f.Grid, 3, CAS_FEST, "4"));
    ASSERT_TRUE(f.SaveGrid());
  }
  {
    FrmDomingo f;
    ASSERT_TRUE(Elige(f.Grid, 1, CD_EMPL, 42));
    ASSERT_TRUE(Elige(f.Grid, 1, CD_DIA, 8));
    ASSERT_TRUE(Tipea(f.Grid, 1, CD_HORAS, "4"));
    ASSERT_TRUE(Tipea(f.Grid, 1, CD_HRSEXTRA, "2"));
    ASSERT_TRUE(f.SaveGrid());
  }
  RegLiqEmpl r;
  r.idEmpl = 42;
  r.AnoMes = 202603;
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_FLOAT_EQ(r.DiasTrab, 22);
  EXPECT_FLOAT_EQ(r.DiasPagados, 20);
  EXPECT_EQ(r.DiasFest, 4);
  EXPECT_DOUBLE_EQ(r.SueldoBase, 20 * 27000.0);
  // Weekly rest: 540,000 / 20 days x 4 Sundays and holidays.
  EXPECT_EQ(r.ValSemCorr, 108000);
  // Hour value: (27,000 + 108,000 / 20) x 5 / 45 = 3,600.
  EXPECT_FLOAT_EQ(r.HorasDomingo, 4);
  EXPECT_FLOAT_EQ(r.HorasDomingoEx, 2);
  EXPECT_EQ(r.BonoDomingo, 4320);     // 4 h x 30 % x 3,600
  EXPECT_EQ(r.BonoDomingoEx, 14040);  // 2 h x 1.3 x 1.5 x 3,600
}

ZDR_INSTANTIATE_DB_ENGINES(SueldoDiarioTest);
}  // namespace
