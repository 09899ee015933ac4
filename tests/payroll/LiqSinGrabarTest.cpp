// A payslip computed only to be shown, printed or counted writes nothing: the
// closed month's view, the cheques and the cash count (a calculation with
// OpcLiq::Graba false), and a stored payslip read back. The month (working
// month March 2026):
//   42 carried a negative net pay from February ("Sí" to the carry: a bonus in
//      February, a loan in March); then a bonus of 1 UF was added to February
//      (its peso value not yet written) and February's payslip was taken out
//      of the book; February is closed.
//   41 has a reliquidation of January-February paid in March, not computed.
// Each case compares the whole database before and after, and a calculation
// that stores still does all of it.
#include <gtest/gtest.h>

#include "BorraLiq.h"
#include "DialogService.h"
#include "Impuestos.h"
#include "LiqGuardada.h"
#include "Marzo2026Fixture.h"
#include "Privilegios.h"
#include "ReEmision.h"
#include "SaveLiq.h"
#include "TestSupport.h"

namespace {

const QString kBono = QStringLiteral(
    "SELECT Count(*) FROM Bonos WHERE idEmpl=42 AND AnoMes=202602 AND Descrip='(Bono por saldo negativo.)'");
const QString kPrestamo = QStringLiteral(
    "SELECT Count(*) FROM Prestamos WHERE idEmpl=42 AND AnoMes=202603 AND Descrip LIKE '(Descuento por saldo%'");

class LiqSinGrabarTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
    // 42's February: a deduction larger than the pay, carried.
    ExecOk("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES "
           "(3, 42, 202602, 'Descuento', 2, 900000)");
    TestDialogs().answer(MsgResult::Ok);   // the deductions above 15 % (art. 58)
    TestDialogs().answer(MsgResult::Yes);  // the carry
    CalculaYGuarda(42, 202602);
    ASSERT_EQ(TestDialogs().pending(), 0u);
    ASSERT_EQ(ScalarDbl(kBono), 1);
    ASSERT_EQ(ScalarDbl(kPrestamo), 1);
    ExecOk("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, Gratif, "
           "HExtra, Proporc, CodLRE) VALUES (3, 202602, 42, 'Bono UF', 3, 1, 1, 0, 0, 0, 0, 0)");
    ASSERT_TRUE(BorraLiqPorCambio(QStringLiteral("Bonos"), 3, 42, 202602, QStringLiteral("Luis"), false, false, false));
    ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202602");
    // 41: 300,000 paid in March for January and February.
    // As its window stores a new one: not computed (no CCAF difference).
    ExecOk("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, ImpTrib, "
           "FijoMes, DifCCAF) VALUES (3, 41, 202603, 'Reajuste', 300000, 202601, 202602, 1, 0, NULL)");
    for (const int am : {202601, 202602}) CalculaYGuarda(41, am);
    TestDialogs().clearShown();
  }
  void TearDown() override {
    gPrivilegios = 0;
    Marzo2026Test::TearDown();
  }
  static RegLiqEmpl Reg(int idEmpl, int anoMes) {
    RegLiqEmpl r;
    r.idEmpl = idEmpl;
    r.AnoMes = anoMes;
    return r;
  }
};

// The closed February of 42 as a view or batch gets it, by a user the guard
// does not release and by the administrator answering No to re-issuing:
// computed, shown, nothing written; the carry not asked; the carried bonus,
// March's loan and the UF bonus's empty peso value as they were. Its figures
// are those of the month's rows as they stand: the carried bonus is one of
// its bonuses. Yes stores it, and the calculation that stores rebuilds the
// carry as before.
TEST_P(LiqSinGrabarTest, AClosedMonthShownWritesNothing) {
  if (IsSkipped()) return;
  // February's payslip as the view obtains it, every answer queued used and
  // the notices (the net pay of zero) taken.
  const auto obtiene = [](LiqMesesCerrados& cierres, bool& guardada) {
    RegLiqEmpl r = Reg(42, 202602);
    TestDialogs().setAutoOk(true);
    EXPECT_TRUE(cierres.Obtiene(r, QStringLiteral("FrmLiquid"), guardada));
    TestDialogs().setAutoOk(false);
    EXPECT_EQ(TestDialogs().pending(), 0u);
    return r;
  };
  struct Caso {
    const char* quien;
    long privilegios;
    int respuesta;  // to re-issuing; 0: not asked
  };
  for (const Caso& k : {Caso{"without the right", kPrivAdministrador & ~PrivMesesCerrados, 0},
                        Caso{"administrator, No", kPrivAdministrador, MsgResult::No}}) {
    SCOPED_TRACE(k.quien);
    gPrivilegios = k.privilegios;
    const std::map<QString, QStringList> antes = VolcadoBase();
    TestDialogs().clearShown();
    if (k.respuesta) TestDialogs().answer(k.respuesta);
    LiqMesesCerrados cierres;
    bool guardada = true;
    const RegLiqEmpl r = obtiene(cierres, guardada);
    EXPECT_FALSE(guardada);
    EXPECT_FALSE(r.GrabaResumen);
    EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("Sub Total Líquido")), QStringList{});
    // The carried bonus counts among the month's non-taxable bonuses.
    EXPECT_GT(r.BonoNoImp, 0);
    EXPECT_GT(r.Bono, 0);  // the UF bonus, in pesos in the record only
    EXPECT_TRUE(MismaBase(antes));
  }
  // Yes: stored, and the carry asked again and rebuilt.
  gPrivilegios = kPrivAdministrador;
  TestDialogs().answer(MsgResult::Yes);  // re-issue
  TestDialogs().answer(MsgResult::Ok);   // art. 58
  TestDialogs().answer(MsgResult::Yes);  // the carry
  LiqMesesCerrados cierres;
  bool guardada = true;
  obtiene(cierres, guardada);
  EXPECT_EQ(cierres.Grabadas(), 1);
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Resumen WHERE idEmpl=42 AND AnoMes=202602"), 1);
  EXPECT_EQ(ScalarDbl(kBono), 1);
  EXPECT_EQ(ScalarDbl(kPrestamo), 1);
  EXPECT_GT(ScalarDbl("SELECT Valor FROM Bonos WHERE idEmpl=42 AND AnoMes=202602 AND Descrip='Bono UF'"), 0);
}

// The cheques and the cash count of March for 41, whose reliquidation is not
// computed yet: the reliquidation is computed in memory (its differences in
// the payslip) and nothing is written; the payslip that stores computes and
// writes it. Then the cheque of January (past, no stored payslip, covered by
// the reliquidation March paid) leaves January's detail row and the
// reliquidation's differences as March's stored payslip read them.
TEST_P(LiqSinGrabarTest, ChequesAndCashCountOfAMonthWithAReliquidation) {
  if (IsSkipped()) return;
  const QString difs = QStringLiteral("SELECT DifCCAF FROM Reliquidacion WHERE idEmpl=41");
  const QString sinCalcular = QStringLiteral("SELECT Count(*) FROM Reliquidacion WHERE idEmpl=41 AND DifCCAF IS NULL");
  ASSERT_EQ(ScalarDbl(sinCalcular), 1);
  std::map<QString, QStringList> antes = VolcadoBase();
  RegLiqEmpl cheque = Reg(41, 202603);
  bool guardada = true;
  ASSERT_TRUE(LiqCargaOCalcula(cheque, QStringLiteral("FrmEmitirLiq"), guardada, false));
  EXPECT_FALSE(guardada);
  RegLiqEmpl efectivo = Reg(41, 202603);
  ASSERT_TRUE(CalcLiquidacion(efectivo, OpcLiqSinGrabar()));
  EXPECT_TRUE(MismaBase(antes));

  // The figures are those of the calculation that stores.
  RegLiqEmpl r = Reg(41, 202603);
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  r.GrabaResumen = true;
  ASSERT_TRUE(SaveLiqResumen(r));
  EXPECT_EQ(r.NReliq, 1);
  EXPECT_EQ(r.RelMonto, 300000);
  EXPECT_GT(r.RelAfp, 0);
  for (const RegLiqEmpl* x : {&cheque, &efectivo}) {
    EXPECT_EQ(x->NReliq, r.NReliq);
    EXPECT_EQ(x->RelImpto, r.RelImpto);
    EXPECT_EQ(x->RelAfp, r.RelAfp);
    EXPECT_EQ(x->RelSalud, r.RelSalud);
    EXPECT_EQ(x->RelCCAF, r.RelCCAF);
    EXPECT_EQ(x->Liquido, r.Liquido);
  }
  EXPECT_EQ(ScalarDbl(sinCalcular), 0);
  EXPECT_EQ(ScalarDbl(difs), r.RelCCAF);
  ASSERT_EQ(ScalarDbl("SELECT Count(*) FROM DetReliq WHERE idEmpl=41"), 2);

  // A computed reliquidation: a view computes with its stored figures.
  antes = VolcadoBase();
  RegLiqEmpl otra = Reg(41, 202603);
  ASSERT_TRUE(CalcLiquidacion(otra, OpcLiqSinGrabar()));
  EXPECT_EQ(otra.RelSalud, r.RelSalud);
  EXPECT_EQ(otra.Liquido, r.Liquido);

  // January: past, its payslip taken out of the book.
  ExecOk("DELETE FROM Resumen WHERE idEmpl=41 AND AnoMes=202601");
  antes = VolcadoBase();
  RegLiqEmpl enero = Reg(41, 202601);
  ASSERT_TRUE(LiqCargaOCalcula(enero, QStringLiteral("FrmEmitirLiq"), guardada, false));
  EXPECT_FALSE(guardada);
  EXPECT_TRUE(MismaBase(antes));
  // The calculation that stores removes the month's leftovers first, as before.
  RegLiqEmpl eneroGraba = Reg(41, 202601);
  ASSERT_TRUE(LiqCargaOCalcula(eneroGraba, QStringLiteral("FrmLiquid"), guardada, true));
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM DetReliq WHERE idEmpl=41 AND AnoMes=202601"), 0);
  EXPECT_EQ(ScalarDbl(sinCalcular), 1);
}

// A month without its tax brackets: a calculation that stores makes and
// stores them from the month's UTM; one that only shows uses the same
// brackets, made for that tax only.
TEST_P(LiqSinGrabarTest, MissingTaxBracketsAreMadeInMemory) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM Impuestos WHERE AnoMes=202603");
  const std::map<QString, QStringList> antes = VolcadoBase();
  RegLiqEmpl muestra = Reg(41, 202603);
  ASSERT_TRUE(CalcLiquidacion(muestra, OpcLiqSinGrabar()));
  EXPECT_TRUE(MismaBase(antes));
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Impuestos WHERE AnoMes=202603"), 0);
  RegLiqEmpl graba = Reg(41, 202603);
  ASSERT_TRUE(CalcLiquidacion(graba, 0, false, false, false));
  EXPECT_GT(ScalarDbl("SELECT Count(*) FROM Impuestos WHERE AnoMes=202603"), 0);
  EXPECT_GT(graba.Impto, 0);
  EXPECT_EQ(muestra.Impto, graba.Impto);
  EXPECT_EQ(muestra.Liquido, graba.Liquido);
}

// A suspension of Law 21.227 in the closed January of a third employee, with
// the fund's payment to be estimated: a view by a user the guard does not
// release computes the estimate in the payslip only, asks nothing about
// storing it, and writes nothing. The calculation that stores asks, and Yes
// stores it in the month's movement.
TEST_P(LiqSinGrabarTest, TheAfcEstimateOfAShownPayslipIsNotStored) {
  if (IsSkipped()) return;
  Empleado(43, QStringLiteral("CARLA ALVAREZ"), 91, 1);
  Sueldo(43, 202601, 1000000, 0);
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, Reduc21227, "
                        "ImponPactado, PRenta21227, PlanUF21227, PagoAFC21227) VALUES (3, 43, 202601, 13, %1, %2, 0, 0, "
                        "0, 0, 70)")
             .arg(DiaSerial(2026, 1, 1))
             .arg(DiaSerial(2026, 1, 31)));
  ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202601");
  const QString pago = QStringLiteral("SELECT PagoAFC21227 FROM MovPersonal WHERE idEmpl=43");
  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  const std::map<QString, QStringList> antes = VolcadoBase();
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);
  LiqMesesCerrados cierres;
  RegLiqEmpl r = Reg(43, 202601);
  bool guardada = true;
  cierres.Obtiene(r, QStringLiteral("FrmLiquid"), guardada);
  TestDialogs().setAutoOk(false);
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("estimación")), QStringList{});
  EXPECT_EQ(r.TipoMov21227, 13);
  EXPECT_TRUE(MismaBase(antes));
  EXPECT_EQ(ScalarDbl(pago), 70);

  // The calculation that stores asks, and stores the estimate on Yes.
  gPrivilegios = kPrivAdministrador;
  ExecOk("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=3 AND AnoMes=202601");
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);   // suspension agreements of DS 2097
  TestDialogs().answer(MsgResult::Ok);   // no earlier salary
  TestDialogs().answer(MsgResult::Yes);  // the estimate
  RegLiqEmpl g = Reg(43, 202601);
  CalcLiquidacion(g, 0, false, false, false);
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("estimación")).size(), 1);
  EXPECT_EQ(ScalarDbl(pago), g.PagoAFC21227);
  EXPECT_NE(ScalarDbl(pago), 70);
  EXPECT_EQ(r.PagoAFC21227, g.PagoAFC21227);
}

ZDR_INSTANTIATE_DB_ENGINES(LiqSinGrabarTest);

}  // namespace
