/*
 * Runs CalcLiquidacion, the monthly payroll calculation for one employee, against a month seeded
 * in SetUp. The seed is one company-month, one AFP with its commission, employee 41 with a health
 * contract, a salary row and bonus rows. The tests check the filled record, the dialog messages
 * shown and which Bonos rows remain afterwards. SetUp and TearDown reset the global month state
 * (gRegAnoMesEmpr, gEmprOpciones, gAnoMesActual) around each test. Replies to any question are
 * queued through TestDialogs before the call that asks it.
 */
#include <gtest/gtest.h>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "Liquidacion.h"
#include "PayrollTestSupport.h"

namespace {

// Company 3 in March 2025 (31 days, beginning on a Saturday; no holidays
// stored): UF 38,000, minimum wage 529,000; employee 41 in AFP 99 and the
// public health fund.
class LiquidacionTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // When the base fixture reports a skip nothing is seeded, and every test checks IsSkipped
    // again before touching the database.
    if (IsSkipped()) return;
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    // The current month must match the AnoMes of every seeded row below.
    gAnoMesActual = 202503;
    // Clears both months so that 202503 ends up with only the row inserted next and 202502 has no
    // UF row at all.
    ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes IN (202502, 202503)"));
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202503, 38000, 67000, 529000, "
                          "394622)"));
    // The month's tax brackets: the calculation goes on to the income tax.
    GenImpuestosMes(202503, 67000);
    // The company-month row the calculation needs; SetUpStops deletes it to reach the
    // missing-information warning.
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                          "AsigFamPorTramo, idZona) VALUES (3, 202503, 0, 0, 0.0093, 0, 0, 0, 0)"));
    ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (99, 'Modelo', '34')"));
    // Gives AFP 99 its commission for the month; the first test expects ComisAFP to come out as
    // 0.0058.
    ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) VALUES (202503, 99, 0.0058, "
                          "0.0058, 0.0188)"));
    // Hired in 2020 with end date 0, so the contract is current for March 2025.
    Empleado(DiaSerial(2020, 1, 15), 0);
    // The month's health contract; SalaryDetailCodesAndMissingRows deletes it to trigger the
    // ISAPRE/Fonasa warning.
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, 202503, 41, 1, 0, 0, 0)"));
    // TSueldo 1 with SueldoBase -1, which the first test expects to turn into the minimum wage of
    // 529,000.
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, Colac, Moviliz, "
                          "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab) VALUES (3, 202503, 41, 1, -1, 0, 30000, 20000, "
                          "0, 45, 5, 0)"));
    // Two identical weekly-rest bonuses, and negative-balance bonuses of
    // this employee and of another one.
    for (int i = 0; i < 2; ++i)
      ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, "
                            "SemCorrida, Gratif, HExtra, Proporc) VALUES (3, 202503, 41, 'Ventas', 2, 50000, 1, 1, 0, 0, 0)"));
    // The same negative-balance bonus for employees 41 and 42, so the tests can show that only the
    // calculated employee's row is removed.
    for (int empl : {41, 42})
      ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, "
                            "SemCorrida, Gratif, HExtra, Proporc) VALUES (3, 202503, %1, '(Bono por saldo negativo.)', 2, "
                            "15000, 2, 0, 0, 0, 0)")
                 .arg(empl));
  }
  void TearDown() override {
    gAnoMesActual = 0;
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    PayrollFullDbTest::TearDown();
  }
  // Replaces employee 41 with the given hire and end day serials, where 0 means no end date. Birth
  // on 1 June 1990 gives age 34 in March 2025.
  void Empleado(int fIngreso, int fTermino) {
    ExecOk(QStringLiteral("DELETE FROM Empleados WHERE idEmpl=41"));
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, FIngreso, FTermino, idAFP, idIsapre, "
                          "Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, NoLibroRemu) VALUES (41, 3, "
                          "'12345678', 'Sr.', 'JUAN PEREZ', %1, %2, 99, 1, 1, 0, 1, 0, %3, 0, 0)")
               .arg(fIngreso)
               .arg(fTermino)
               .arg(DiaSerial(1990, 6, 1)));
  }
  // Counts that employee's negative-balance bonus rows; ScalarDbl returns a double, which the
  // tests compare with whole numbers.
  double NegativosDe(int empl) {
    return ScalarDbl(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1 AND Descrip='(Bono por saldo negativo.)'")
                         .arg(empl));
  }
  // Only the employee and month are set; the calculation fills the rest of the record.
  RegLiqEmpl Rec() {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = 202503;
    return r;
  }
};

TEST_P(LiquidacionTest, FirstStagesOfAnOrdinaryMonth) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec();
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(r.Vigente);
  // Born in June 1990, the employee has not yet turned 35 by March 2025.
  EXPECT_EQ(r.Edad, 34);
  EXPECT_EQ(r.DiasCalend, 31);
  // The month has 31 calendar days but counts 30 for pay.
  EXPECT_EQ(r.DiasMes, 30);
  EXPECT_EQ(r.DiasPagados, 30);
  EXPECT_DOUBLE_EQ(r.SueldoBase, 529000);  // code -1: the minimum wage
  EXPECT_EQ(r.NomAFP, QStringLiteral("Modelo"));
  EXPECT_DOUBLE_EQ(r.ComisAFP, 0.0058);
  EXPECT_EQ(r.Colac, 30000);
  // The cap in pesos is the UF cap times the month's UF of 38,000, rounded to the nearest peso.
  EXPECT_EQ(r.TopeImpAFPPs, static_cast<int32_t>(std::nearbyint(r.TopeImpAFPUF * 38000)));
  // 529,000 x 4.75 / 12 = 209,395.83, kept unrounded.
  EXPECT_DOUBLE_EQ(r.TopeGratif, 529000 * 4.75 / 12);
  // Both identical bonus rows count; 21 working days, 5 Sundays.
  EXPECT_EQ(r.Bono, 100000);
  EXPECT_EQ(r.BonoSemCorr, 100000);
  EXPECT_EQ(r.ValSemCorr, 23810);  // 100,000 / 21 = 4,762 a day, x 5
  // The calculation writes each row's Valor: 50,000 twice.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Sum(Valor) FROM Bonos WHERE Descrip='Ventas'")), 100000);
  EXPECT_TRUE(r.TituloLiq.startsWith(QStringLiteral("Liquidación de Sueldo del mes de ")));
  EXPECT_TRUE(r.TituloLiq.endsWith(QStringLiteral("2025")));
  // The month's negative-balance bonus of this employee only is removed.
  EXPECT_EQ(NegativosDe(41), 0);
  EXPECT_EQ(NegativosDe(42), 1);
}

TEST_P(LiquidacionTest, SimulationAndReliquidationLeaveTheMonthsInputs) {
  if (IsSkipped()) return;
  // Gives every bonus row a stored value before both calls.
  ExecOk(QStringLiteral("UPDATE Bonos SET Valor=1"));
  RegLiqEmpl r = Rec();
  // With the third argument true, employee 41's negative-balance row is still there afterwards.
  ASSERT_TRUE(CalcLiquidacion(r, 0, true, false, false));
  EXPECT_EQ(NegativosDe(41), 1);
  r = Rec();
  ASSERT_TRUE(CalcLiquidacion(r, 5, false, false, true));  // without bonuses
  EXPECT_EQ(NegativosDe(41), 1);
  EXPECT_EQ(r.Bono, 0);
  // With no bonuses loaded, the weekly rest pay also drops to 0.
  EXPECT_EQ(r.ValSemCorr, 0);
}

TEST_P(LiquidacionTest, SetUpStops) {
  if (IsSkipped()) return;
  // No company-month row: a warning, no question, nothing deleted.
  ExecOk(QStringLiteral("DELETE FROM AnoMesEmpr"));
  // Queues the reply to the single warning expected.
  TestDialogs().answer(1);
  RegLiqEmpl r = Rec();
  EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se encontró información")));
  // The stop comes before the negative-balance row is removed.
  EXPECT_EQ(NegativosDe(41), 1);
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, PorcSeguro, AsigFamPorTramo) VALUES (3, 202503, "
                        "0, 0.0093, 0)"));
  // Cleared so the next calls start from an empty company-month record, as in SetUp.
  gRegAnoMesEmpr = RegAnoMesEmprT{};

  // Hired after the month.
  TestDialogs().clearShown();
  Empleado(DiaSerial(2025, 4, 1), 0);
  TestDialogs().answer(1);
  r = Rec();
  EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            QStringLiteral("La fecha de ingreso de 'Sr. JUAN PEREZ' es posterior al mes a calcular."));

  // Contract ended before the month: No stops, Yes computes without the
  // items that need a current contract.
  TestDialogs().clearShown();
  Empleado(DiaSerial(2020, 1, 15), DiaSerial(2025, 1, 31));
  // Queues the No of the comment above, so the call returns false.
  TestDialogs().answer(7);
  r = Rec();
  EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(QStringLiteral("¿ Desea continuar ?")));
  // Yes to the question, then the reply to the weekly-rest note that follows.
  TestDialogs().answer(6);
  TestDialogs().answer(1);  // the weekly rest pay notes the ended contract
  r = Rec();
  EXPECT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("La fecha de termino del contrato")));
  EXPECT_FALSE(r.Vigente);
  // Salary, meal allowance and family allowance all need a current contract, so each is 0.
  EXPECT_EQ(r.SueldoBase, 0);
  EXPECT_EQ(r.Colac, 0);
  EXPECT_EQ(r.AsigFamiliar, 0);
}

TEST_P(LiquidacionTest, SalaryDetailCodesAndMissingRows) {
  if (IsSkipped()) return;
  struct Caso {
    int tSueldo;
    double valor;
    double esperado;
  } casos[] = {
      {1, 2500, 2500 * 38000.0},  // below 3000: UF
      {1, 3000, 3000},            // pesos
  };
  for (const Caso& c : casos) {
    ExecOk(QStringLiteral("UPDATE Sueldos SET TSueldo=%1, SueldoBase=%2").arg(c.tSueldo).arg(c.valor));
    RegLiqEmpl r = Rec();
    // The result is not checked here, so auto-OK answers any dialog instead of queued replies.
    TestDialogs().setAutoOk(true);
    CalcLiquidacion(r, 0, true, false, true);
    TestDialogs().setAutoOk(false);
    EXPECT_DOUBLE_EQ(r.SueldoBase, c.esperado) << c.valor;
  }
  // No health contract of the month: soft failure, the record is complete.
  ExecOk(QStringLiteral("UPDATE Sueldos SET SueldoBase=600000"));
  ExecOk(QStringLiteral("DELETE FROM IsapreEmp"));
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  RegLiqEmpl r = Rec();
  // The call returns false, yet the weekly rest pay of 23,810 shows the record was still filled
  // past the health check.
  EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_EQ(r.ValSemCorr, 23810);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("Falta ingresar la cotización de la ISAPRE/Fonasa")))
      << TestDialogs().messages()[0].toStdString();
  // No salary row: a stop.
  ExecOk(QStringLiteral("DELETE FROM Sueldos"));
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  r = Rec();
  // Without the salary row the calculation stops with a message about the missing salary detail.
  EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("porque faltan valores en el detalle de Sueldos")));
}

// Instantiates the parameterized tests through the project's database-engine macro.
ZDR_INSTANTIATE_DB_ENGINES(LiquidacionTest);

}  // namespace
