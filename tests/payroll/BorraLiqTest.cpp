/*
 * Tests, on each database engine, how a stored payslip is deleted after a change, using employee
 * 41 of company 3. It covers what BorraLiqPorCambio deletes, logs or only notes, and the questions
 * it asks through the test dialogs. It also checks how ChkMesCerrado and ChkMesCerradoAccion
 * answer by privilege set and company, and that a failed read of the month inside a write is
 * refused without being logged as a close. The fixture sets the current month and range, grants
 * both privilege bits, clears pending notices and restores these globals afterwards. A second
 * fixture upgrades a base from version 1016 with a null recalculation installed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AppState.h"
#include "BorraLiq.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "GrabaTx.h"
#include "LiqGuardada.h"
#include "PayrollTestSupport.h"
#include "ReEmision.h"
#include "Upgrade.h"
#include "TestSupport.h"

namespace {

// The two privilege bits the guards read. ClosedMonthGuard expects a closed month to be changeable
// only with both bits set and a Yes answer.
constexpr long kPriv32 = 32, kPriv512 = 512;

class BorraLiqTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // A return in SetUp does not stop a gtest body, so every test repeats the IsSkipped check.
    if (IsSkipped()) return;
    TestDialogs().clearShown();
    gAnoMesActual = 202103;
    gEmprRangoAnoMes = {202001, 202103};
    gPrivilegios = kPriv32 | kPriv512;
    // Notices left pending by an earlier test would otherwise be shown or counted here.
    BorraLiqDescartarAvisos();
  }
  void TearDown() override {
    gAnoMesActual = 0;
    // Restores the globals the tests change, so the next parameterised run starts from the
    // defaults.
    gEmprRangoAnoMes = EmprRangoAnoMesRec();
    gPrivilegios = 0;
    gEmprSeparadas = false;
    BorraLiqDescartarAvisos();
    PayrollFullDbTest::TearDown();
  }
  // Each helper writes only the key columns (plus Liquido for Resumen), enough for a stored row of
  // employee 41 to be found.
  static void Hist(int anoMes) {
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes) VALUES (3, 41, %1)").arg(anoMes));
  }
  static void Resum(int anoMes) {
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (3, 41, %1, 500000)")
               .arg(anoMes));
  }
  // One reliquidation header, id 7, filed in 202103 for the range desde to hasta. DifIsapre 5 and
  // DifCCAF 6 are later expected cleared or restored, and one DetReliq row is added per month.
  static void Reliq(int desde, int hasta) {
    ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idReliq, idEmpresa, idEmpl, AnoMes, AnoMesInicio, AnoMesTermino, "
                          "FijoMes, DifIsapre, DifCCAF) VALUES (7, 3, 41, 202103, %1, %2, 1000, 5, 6)")
               .arg(desde)
               .arg(hasta));
    for (int m = desde; m <= hasta; ++m)
      ExecOk(QStringLiteral("INSERT INTO DetReliq (idReliq, idEmpl, AnoMes, idEmpresa) VALUES (7, 41, %1, 3)").arg(m));
  }
  // Returned as a double because ScalarDbl reads the count.
  static double Count(const char* tabla, int anoMes) {
    return ScalarDbl(
        QStringLiteral("SELECT Count(*) FROM %1 WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=%2").arg(tabla).arg(anoMes));
  }
  // Cierre = 1 marks the month closed for company 3.
  static void Cerrar(int anoMes) {
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (3, %1, 1)").arg(anoMes));
  }
  // A failed read of the open month 202102 inside a write, made by antes
  // (before the transaction starts) and durante (once it has started),
  // through both checks: refused, not called a close, the cause logged.
  void Comprueba(const std::function<void()>& antes, const std::function<void()>& durante, const QString& palabras,
                 const QString& causa) {
    // The month gets an open row (Cierre 0), so only the failed read can make a check answer true.
    ExecOk("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (3, 202102, 0)");
    // Two ways to check the month: inside a GrabaTx write group that is rolled back at once, and
    // through MesCerradoEnGrabacion. Only the store is expected to leave the user's words in
    // gDbErrDesc.
    const struct {
      const char* que;
      std::function<bool()> comprueba;
      bool palabras;  // leaves its words in gDbErrDesc
    } vias[] = {
        {"write group",
         [] {
           GrabaTx tx(gDbConn, QStringLiteral("prueba"));
           const bool r = MesCerradoEnTx(tx, 3, 202102);
           tx.Rollback();
           return r;
         },
         false},
        {"store", [] { return MesCerradoEnGrabacion(3, 202102); }, true},
    };
    for (const auto& v : vias) {
      SCOPED_TRACE(v.que);
      // antes runs before the transaction opens and durante after it; both run again for each way.
      antes();
      ASSERT_TRUE(gDbConn->BeginTrans());
      durante();
      // Keeps the log length first, so only the lines this check writes are read through mid.
      const qsizetype logAntes = readLog().size();
      EXPECT_TRUE(v.comprueba());
      if (v.palabras) EXPECT_EQ(gDbErrDesc, palabras);
      const QString log = readLog().mid(logAntes);
      // The refusal must not appear as a close, only as message 5553 with the cause in
      // parentheses.
      EXPECT_FALSE(log.contains(QStringLiteral("Mes cerrado"))) << log.toStdString();
      EXPECT_TRUE(log.contains(QStringLiteral("5553: No se pudo leer el estado del mes (") + causa +
                               QStringLiteral("), no se modifica - AnoMes: 202102, idEmpresa: 3")))
          << log.toStdString();
      // Restores the connection and ends any open transaction, so the next way starts neither lost
      // nor nested.
      if (gDbConn->Lost()) ASSERT_TRUE(gDbConn->Reconnect());
      if (gDbConn->InTrans()) gDbConn->RollbackTrans();
    }
    // No dialog may appear: the refusal is reported only through the log and gDbErrDesc.
    EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  }
};

// With only EmplHist stored, the row stays and the change is logged with the name in title case
// and both in-flags False. A month with nothing stored logs nothing.
TEST_P(BorraLiqTest, OnlySavedEmployeeDataIsLoggedNotDeleted) {
  if (IsSkipped()) return;
  Hist(202102);
  EXPECT_TRUE(BorraLiqPorCambio("Sueldos", 3, 41, 202102, "PEREZ SOTO, JUAN", true, true, false));
  EXPECT_EQ(Count("EmplHist", 202102), 1);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(readLog().contains("5553: Modificación de datos - Sueldos, AnoMes: 202102, idEmpresa: 3, idEmpl:Perez "
                                 "Soto, Juan (41), inReliq:False, inResum:False"));
  // Nothing stored at all: nothing logged.
  EXPECT_TRUE(BorraLiqPorCambio("Sueldos", 3, 41, 202009, "X", true, true, false));
  EXPECT_FALSE(readLog().contains("AnoMes: 202009"));
}

// Changing bonuses in 202012 removes that month's detail and keeps 202011's. It also nulls the
// header's DifCCAF and DifIsapre and shows a single notice naming December 2020.
TEST_P(BorraLiqTest, ReliquidationDetailsGoAndTheHeaderCountsAsNotComputed) {
  if (IsSkipped()) return;
  Reliq(202011, 202101);
  TestDialogs().setAutoOk(true);
  EXPECT_TRUE(BorraLiqPorCambio("Bonos", 3, 41, 202012, "JUAN", true, true, false));
  EXPECT_EQ(Count("DetReliq", 202012), 0);
  EXPECT_EQ(Count("DetReliq", 202011), 1);
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Reliquidacion WHERE idReliq=7 AND DifCCAF IS NULL AND DifIsapre IS NULL"), 1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones y las Reliquidaciones, la información de JUAN para "
            "Diciembre de 2020.\r\n\r\nDebe volver a calcular las Reliquidaciones y a emitir la Liquidación.");
}

// Resumen always goes. EmplHist stays on Yes (202102) and when nobody is asked (202103, passed
// with the past-month flag false), and goes on No (202101). pending() zero shows that every queued
// answer was used.
TEST_P(BorraLiqTest, IssuingAPastMonthAsksWhetherToKeepTheParameters) {
  if (IsSkipped()) return;
  struct {
    int anoMes, answer;
    bool asked;
    double histLeft;
  } cases[] = {{202102, MsgResult::Yes, true, 1}, {202101, MsgResult::No, true, 0}, {202103, 0, false, 1}};
  for (const auto& c : cases) {
    Hist(c.anoMes);
    Resum(c.anoMes);
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    if (c.asked) TestDialogs().answer(c.answer);
    EXPECT_TRUE(BorraLiqPorCambio("Emisión", 3, 41, c.anoMes, "JUAN", c.anoMes < 202103, false, true));
    EXPECT_EQ(Count("Resumen", c.anoMes), 0) << c.anoMes;
    EXPECT_EQ(Count("EmplHist", c.anoMes), c.histLeft) << c.anoMes;
    if (c.asked) {
      ASSERT_EQ(TestDialogs().messages().size(), 1);
      EXPECT_TRUE(TestDialogs().messages()[0].endsWith("¿ Desea mantener los parámetros con que se hizo el cálculo ?"));
    } else {
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
    }
    EXPECT_EQ(TestDialogs().pending(), 0u);
  }
}

// Each case sets the privileges against the closed 202101. Afterwards, an open month is not
// closed. Company 9 with privilege 32 sees 202101 closed only when the second argument is false,
// and with companies kept apart and gIdEmpresa 0 it is not closed.
TEST_P(BorraLiqTest, ClosedMonthGuard) {
  if (IsSkipped()) return;
  Cerrar(202101);
  struct {
    long priv;
    int answer;
    bool closed;
    bool asked;
  } cases[] = {
      {kPriv512, 0, true, false},
      {kPriv32, 0, true, false},
      {kPriv32 | kPriv512, MsgResult::Yes, false, true},
      {kPriv32 | kPriv512, MsgResult::No, true, true},
  };
  for (const auto& c : cases) {
    gPrivilegios = c.priv;
    TestDialogs().clearShown();
    if (c.asked) TestDialogs().answer(c.answer);
    EXPECT_EQ(ChkMesCerrado(202101, true), c.closed) << c.priv;
    EXPECT_EQ(TestDialogs().messages().size(), c.asked ? 1 : 0) << c.priv;
  }
  gPrivilegios = kPriv32 | kPriv512;
  EXPECT_FALSE(ChkMesCerrado(202102, true));
  // Any company with the month closed.
  gIdEmpresa = 9;
  gPrivilegios = kPriv32;
  EXPECT_FALSE(ChkMesCerrado(202101, true));
  EXPECT_TRUE(ChkMesCerrado(202101, false));
  // Companies kept apart and none open: not closed, nothing asked.
  gIdEmpresa = 0;
  gEmprSeparadas = true;
  EXPECT_FALSE(ChkMesCerrado(202101, false));
}

// An action the user started (a button, an edit) on a closed month: a
// refusal the guard makes without a question says why, in the month
// windows' words; a question answered No adds nothing; an open month says
// nothing. The guard of a window opening a month stays silent (above).
TEST_P(BorraLiqTest, AnActionOnAClosedMonthSaysWhyItIsRefused) {
  if (IsSkipped()) return;
  Cerrar(202101);
  const QString cerrado = QStringLiteral("El mes Enero de 2021 está cerrado.");
  const struct {
    const char* que;
    long priv;
    bool estaEmpresa;
    long anoMes;
    int respuesta;  // to the question (0: none asked)
    bool refusa;
    QString dice;  // the first message shown
  } casos[] = {
      {"no rights", 0, true, 202101, 0, true, cerrado},
      {"only 32", kPriv32, true, 202101, 0, true, cerrado},
      {"only 512, any company", kPriv512, false, 202101, 0, true,
       QStringLiteral("Hay empresas que tienen el mes Enero de 2021 cerrado.")},
      {"both, No", kPriv32 | kPriv512, true, 202101, MsgResult::No, true, QStringLiteral("ATENCIÓN")},
      {"both, Yes", kPriv32 | kPriv512, true, 202101, MsgResult::Yes, false, QStringLiteral("ATENCIÓN")},
      {"open month", kPriv32, true, 202102, 0, false, QString()},
  };
  // An Ok answer is queued whenever a plain message is expected, and a Yes or No answer when a
  // question is, so pending() zero shows the dialog count matched. The 512-only case passes
  // estaEmpresa false and gets the any-company wording.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    gPrivilegios = c.priv;
    TestDialogs().clearShown();
    if (c.respuesta)
      TestDialogs().answer(c.respuesta);
    else if (!c.dice.isEmpty())
      TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(ChkMesCerradoAccion(c.anoMes, c.estaEmpresa), c.refusa);
    const QStringList m = TestDialogs().messages();
    EXPECT_EQ(m.size(), c.dice.isEmpty() ? 0 : 1) << m.join('|').toStdString();
    if (!m.isEmpty()) EXPECT_TRUE(m[0].startsWith(c.dice)) << m[0].toStdString();
    EXPECT_EQ(TestDialogs().pending(), 0u);
  }
}

// A failed read of the month inside a write refuses it, but never as a
// close: the store's words say what happened and the month's log has no
// "5553: Mes cerrado" line. Both checks (a write group's and a store's):
// the connection lost; on PostgreSQL, the month's row held by another
// workstation past the lock wait (the next test).
TEST_P(BorraLiqTest, AFailedReadOfTheMonthIsNotCalledAClose) {
  // SetLost inside the transaction makes the month read fail as a lost connection.
  if (IsSkipped()) return;
  Comprueba([] {}, [] { gDbConn->SetLost(); }, QStringLiteral("Se perdió la conexión con la base de datos."),
            QStringLiteral("sin conexión"));
}

TEST_P(BorraLiqTest, AMonthHeldElsewhereIsNotCalledAClose) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a row held by another workstation past the lock wait is PostgreSQL's: SQLite locks "
                               "the whole file";
  // The second connection takes the month's row FOR UPDATE in its own transaction, set up only on
  // the first call. lock_timeout 200 then makes the main connection's read give up after 200 ms
  // instead of waiting, and the row is released after both ways.
  DbConn otro;
  Comprueba(
      [&] {
        if (otro) return;
        otro = openSecond();
        ASSERT_TRUE(otro && otro->BeginTrans());
        RsPtr rs =
            OpenRs(otro, "SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=3 AND AnoMes=202102 FOR UPDATE", false);
        ASSERT_TRUE(rs);
        CloseRs(rs);
        ExecOk("SET lock_timeout = 200");
      },
      [] {},
      QStringLiteral("El mes Febrero de 2021 está en uso en otra estación de trabajo (se agotó el tiempo de espera). "
                     "Intente de nuevo en unos momentos."),
      QStringLiteral("en uso en otra estación de trabajo"));
  ASSERT_TRUE(otro);
  otro->RollbackTrans();
}

// With only privilege 32 the change on closed 202101 is refused and Resumen stays. With both bits
// and a Yes answer the deletion goes ahead.
TEST_P(BorraLiqTest, ClosedMonthRefusesTheDeletionWithoutTheRight) {
  if (IsSkipped()) return;
  Cerrar(202101);
  Hist(202101);
  Resum(202101);
  gPrivilegios = kPriv32;
  EXPECT_FALSE(BorraLiqPorCambio("Sueldos", 3, 41, 202101, "JUAN", true, true, false));
  EXPECT_EQ(Count("Resumen", 202101), 1);
  gPrivilegios = kPriv32 | kPriv512;
  TestDialogs().setAutoOk(true);
  TestDialogs().answer(MsgResult::Yes);
  EXPECT_TRUE(BorraLiqPorCambio("Sueldos", 3, 41, 202101, "JUAN", true, true, false));
  EXPECT_EQ(Count("Resumen", 202101), 0);
}

// Inside the caller's transaction the rows go, but the notice is held in BorraLiqAvisosPendientes.
// A rollback restores the rows and DifCCAF, and the held notice must be discarded by hand. After a
// commit, BorraLiqMostrarAvisos shows it.
TEST_P(BorraLiqTest, InsideTheCallersTransaction) {
  if (IsSkipped()) return;
  Resum(202102);
  Reliq(202102, 202102);
  ASSERT_TRUE(gDbConn->BeginTrans());
  EXPECT_TRUE(BorraLiqPorCambio("Sueldos", 3, 41, 202102, "JUAN", true, true, false));
  EXPECT_EQ(Count("Resumen", 202102), 0);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(BorraLiqAvisosPendientes().size(), 1);
  // The caller's save fails: everything comes back and the notice goes.
  gDbConn->RollbackTrans();
  BorraLiqDescartarAvisos();
  EXPECT_EQ(Count("Resumen", 202102), 1);
  EXPECT_EQ(Count("DetReliq", 202102), 1);
  EXPECT_EQ(ScalarDbl("SELECT DifCCAF FROM Reliquidacion WHERE idReliq=7"), 6);
  ASSERT_TRUE(gDbConn->BeginTrans());
  EXPECT_TRUE(BorraLiqPorCambio("Sueldos", 3, 41, 202102, "JUAN", true, true, false));
  ASSERT_TRUE(gDbConn->CommitTrans());
  TestDialogs().setAutoOk(true);
  BorraLiqMostrarAvisos();
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(Count("Resumen", 202102), 0);
}

// -10 when no Resumen row exists for the current company; otherwise the stored Liquido, even when
// negative. Switching gIdEmpresa to 9 hides company 3's row.
TEST_P(BorraLiqTest, StoredNetPay) {
  if (IsSkipped()) return;
  RegLiqEmpl r;
  r.idEmpl = 41;
  r.AnoMes = 202102;
  EXPECT_EQ(LiquidoGuardado(r), -10);
  Resum(202102);
  EXPECT_EQ(LiquidoGuardado(r), 500000);
  ExecOk("UPDATE Resumen SET Liquido=-3 WHERE idEmpl=41");
  EXPECT_EQ(LiquidoGuardado(r), -3);
  gIdEmpresa = 9;
  EXPECT_EQ(LiquidoGuardado(r), -10);
}

// Stepping back from January crosses into December of the year before.
TEST(AnoMesPrevioTest, Table) {
  EXPECT_EQ(AnoMesPrevio(2021, 1), 202012);
  EXPECT_EQ(AnoMesPrevio(2021, 12), 202111);
  EXPECT_EQ(AnoMesPrevio(2021, 3), 202102);
}

ZDR_INSTANTIATE_DB_ENGINES(BorraLiqTest);

}  // namespace

namespace {

// A database at version 1016 whose payslip qualifies for step 1017's
// recomputation. The employee's master row is missing, so the calculation
// answers False: the step logs it and keeps the stored payslip, loan and all.
class Upg1017Test : public PayrollDbTest {
 protected:
  // The recalculation pointer is global, so it is cleared before the next test.
  void TearDown() override {
    gUpgRecalcLiq21227 = nullptr;
    PayrollDbTest::TearDown();
  }
};

TEST_P(Upg1017Test, ReachesTheLastVersionKeepingTheLoan) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1016).failedStep, 0);
  // The payslip of 202006 with a loan, a type-15 movement and a licence row has no Empleados row.
  // The full upgrade must still reach kVersionBDLast, keep Prestamo and Liquido, log the skipped
  // recomputation and leave gIdEmpresa at 0.
  ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Prestamo, Liquido) VALUES (3, 41, 202006, 50000, 400000)");
  ExecOk("INSERT INTO MovPersonal (idEmpresa, AnoMes, idEmpl, TipoMov) VALUES (3, 202006, 41, 15)");
  ExecOk("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl) VALUES (3, 202006, 41)");
  InstallUpgRecalcLiq21227(nullptr);
  TestDialogs().setAutoOk(true);
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.failedStep, 0);
  EXPECT_EQ(run.version, kVersionBDLast);
  EXPECT_EQ(ScalarDbl("SELECT Prestamo FROM Resumen WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=202006"), 50000);
  EXPECT_EQ(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=202006"), 400000);
  EXPECT_TRUE(readLog().contains("paso 1017 sin recálculo para 3/202006/41"));
  EXPECT_EQ(gIdEmpresa, 0);
}

ZDR_INSTANTIATE_DB_ENGINES(Upg1017Test);

}  // namespace
