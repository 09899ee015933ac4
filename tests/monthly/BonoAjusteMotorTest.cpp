// "Calcular Bono Ajuste..." with the payroll engine itself on the payroll
// tests' March 2026 month: the bonus found brings the net pay to the target
// within the maximum difference, taxes and contributions move with it, and
// nothing is stored before Aceptar. Both engines.
#include <gtest/gtest.h>

#include "Marzo2026Fixture.h"
#include "Controls.h"
#include "FEd3Grid.h"
#include "FrmCalcBonoAjuste.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Regional.h"

namespace {
constexpr int F0BonoAjusteMotor = 2;  // first data row

class BonoAjusteMotorTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral(".")});
    gPrivilegios = PrivVerRemun | PrivIngRemun;
    gVerRolPrivado = true;
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='SOTO', ApMaterno='DIAZ', Nombres='LUIS', Activo=1 WHERE "
                          "idEmpl=42"));
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA', Activo=1 WHERE "
                          "idEmpl=41"));
  }
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    gPrivilegios = 0;
    gVerRolPrivado = false;
    Marzo2026Test::TearDown();
  }
  // What the search must leave alone: the month's stored inputs and payslips.
  static QString Estado() {
    QStringList s;
    for (const char* q : {"SELECT Count(*) FROM Bonos", "SELECT COALESCE(Sum(Valor),0) FROM Bonos",
                          "SELECT COALESCE(Sum(LiquidoEsp),0)+COALESCE(Sum(LiquidoObt),0) FROM Sueldos",
                          "SELECT Count(*) FROM Resumen", "SELECT COALESCE(Sum(Valor),0) FROM Prestamos",
                          "SELECT Count(*) FROM Prestamos"})
      s << ScalarVar(QString::fromLatin1(q)).toString();
    return s.join(QLatin1Char('|'));
  }
  static RegLiqEmpl Simula(int idEmpl, int32_t bono) {
    RegLiqEmpl r;
    ClearRegLiq(r, 0);
    r.OtroHaberGratif = bono;
    r.idEmpl = idEmpl;
    r.AnoMes = 202603;
    EXPECT_TRUE(CalcLiquidacion(r, 0, true, false, false));
    return r;
  }
};

TEST_P(BonoAjusteMotorTest, CalcularAlcanzaLaMetaSinGrabar) {
  if (IsSkipped()) return;
  // An ordinary bonus of the month: a simulation stores no peso value for it.
  ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Valor, Imponible, TipoValor, "
                        "SemCorrida, Gratif, HExtra, Proporc, bInverso) VALUES (3, 202603, 42, 'Turno', 10000, 0, 1, 2, "
                        "0, 1, 0, 0, 0)"));
  const QString antes = Estado();
  const RegLiqEmpl sin = Simula(42, 0);
  ASSERT_GT(sin.Liquido, 0);
  const long meta = sin.Liquido + 100000;
  FrmCalcBonoAjuste f;
  FEd3Grid* g = f.Grid;
  ASSERT_EQ(g->EditCell(F0BonoAjusteMotor, CJ_EMPL), FEd3Grid::EditList);
  g->EditListBox()->setCurrentIndex(LstFindItemData(g->EditListBox(), 42));
  ASSERT_TRUE(g->CommitEdit());
  ASSERT_EQ(g->EditCell(F0BonoAjusteMotor, CJ_TIPO), FEd3Grid::EditList);
  g->EditListBox()->setCurrentIndex(LstFindItemData(g->EditListBox(), 1));
  ASSERT_TRUE(g->CommitEdit());
  ASSERT_EQ(g->EditCell(F0BonoAjusteMotor, CJ_ESPERADO), FEd3Grid::EditText);
  g->EditBox()->SetText(QString::number(meta));
  ASSERT_TRUE(g->CommitEdit());
  g->EditCell(F0BonoAjusteMotor, CJ_SEL);
  f.ck_DiasNoTrab->SetValue(1);
  f.Calcular();
  ASSERT_EQ(g->TextMatrix(F0BonoAjusteMotor, CJ_SEL), "") << TestDialogs().messages().join("\n").toStdString();
  const long bono = static_cast<long>(TxtToDbl(g->TextMatrix(F0BonoAjusteMotor, CJ_BONO)));
  const long liquido = static_cast<long>(TxtToDbl(g->TextMatrix(F0BonoAjusteMotor, CJ_LIQUIDO)));
  EXPECT_GE(liquido, meta);
  EXPECT_LT(liquido - meta, 100);
  EXPECT_EQ(Estado(), antes);

  // By hand: the bonus is taxable pay; pension, health, unemployment
  // insurance and income tax take their part of it, the rest reaches the net.
  const RegLiqEmpl con = Simula(42, static_cast<int32_t>(bono));
  EXPECT_EQ(con.Liquido, liquido);
  EXPECT_EQ(con.TotTribut - sin.TotTribut, bono);
  EXPECT_GT(con.AFP, sin.AFP);
  EXPECT_GT(con.Isapre, sin.Isapre);
  const long descuentos = (con.AFP - sin.AFP) + (con.Isapre - sin.Isapre) + (con.SegCes - sin.SegCes) +
                          (con.Impto - sin.Impto);
  EXPECT_EQ(con.Liquido - sin.Liquido, bono - descuentos);

  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarDbl("SELECT Monto FROM Bonos WHERE idEmpresa=3 AND idEmpl=42 AND AnoMes=202603 AND bInverso=1"), bono);
  EXPECT_EQ(ScalarDbl("SELECT LiquidoEsp FROM Sueldos WHERE idEmpresa=3 AND idEmpl=42 AND AnoMes=202603"), meta);
}

ZDR_INSTANTIATE_DB_ENGINES(BonoAjusteMotorTest);
}  // namespace
