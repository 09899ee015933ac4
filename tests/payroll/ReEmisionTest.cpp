// Re-issuing one employee-month on both engines, on the month of the
// calculation's own end-to-end test (company 3, March 2026; employee 41 nets
// 1,557,720 there, worked out by hand in that test).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <cstdio>
#include <QTextStream>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BenchMes.h"
#include "BorraLiq.h"
#include "DbRefuse.h"
#include "DbStats.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "LiqGuardada.h"
#include "Impuestos.h"
#include "Liquidacion.h"
#include "Marzo2026Fixture.h"
#include "PayrollTestSupport.h"
#include "PlanSqlite.h"
#include "Reliquidacion.h"
#include "ReEmision.h"
#include "SaveLiq.h"
#include "TestSupport.h"
#include "Upgrade.h"
#include "ValoresMes.h"

namespace {

class ReEmisionTest : public Marzo2026Test {};


class ReEmisionFx : public ReEmisionTest {
 protected:
  void SetUp() override {
    ReEmisionTest::SetUp();
    if (IsSkipped()) return;
    gEmprRangoAnoMes = {202601, 202603};  // working month 202603 (Marzo2026Test)
    gPrivilegios = 32 | 512;
    // The previous results: a payslip, its employee data and a reliquidation
    // paid in April whose detail covers March.
    ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (3, 41, 202603, 1)");
    ExecOk("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes) VALUES (3, 41, 202603)");
    ExecOk("INSERT INTO Reliquidacion (idReliq, idEmpresa, idEmpl, AnoMes, AnoMesInicio, AnoMesTermino, FijoMes, "
           "DifIsapre, DifCCAF) VALUES (7, 3, 41, 202604, 202602, 202603, 1000, 5, 6)");
    ExecOk("INSERT INTO DetReliq (idReliq, idEmpl, AnoMes, idEmpresa) VALUES (7, 41, 202603, 3)");
  }
  void TearDown() override {
    gEmprRangoAnoMes = EmprRangoAnoMesRec();
    gPrivilegios = 0;
    ReEmisionTest::TearDown();
  }
  static RegLiqEmpl Rec() {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = 202603;
    return r;
  }
  static double N(const char* tabla) {
    return ScalarDbl(QStringLiteral("SELECT Count(*) FROM %1 WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=202603").arg(tabla));
  }
  void ExpectPreviousRows() {
    EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"),
                  QStringLiteral("idEmpresa=3 AND idEmpl=41 AND AnoMes=202603")),
              1);
    EXPECT_EQ(N("EmplHist"), 1);
    EXPECT_EQ(N("DetReliq"), 1);
    EXPECT_EQ(ScalarDbl("SELECT DifCCAF FROM Reliquidacion WHERE idReliq=7"), 6);
  }
};

TEST_P(ReEmisionFx, ReplacesThePreviousResults) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec();
  ASSERT_TRUE(ReEmiteLiqEmpl(r, QStringLiteral("Emisión")));
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"),
                QStringLiteral("idEmpresa=3 AND idEmpl=41 AND AnoMes=202603")),
            1557720);
  EXPECT_EQ(N("Resumen"), 1);
  EXPECT_EQ(N("EmplHist"), 1);
  EXPECT_EQ(N("DetReliq"), 0);
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Reliquidacion WHERE idReliq=7 AND DifCCAF IS NULL"), 1);
}

TEST_P(ReEmisionFx, FailedCalculationKeepsThePreviousRows) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM UF WHERE AnoMes=202603");
  RegLiqEmpl r = Rec();
  EXPECT_FALSE(ReEmiteLiqEmpl(r, QStringLiteral("Emisión")));
  ExpectPreviousRows();
}

TEST_P(ReEmisionFx, FailedSaveKeepsThePreviousRows) {
  if (IsSkipped()) return;
  if (isPg()) {
    ExecOk("CREATE FUNCTION zdr_falla() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; END $$ "
           "LANGUAGE plpgsql");
    ExecOk("CREATE TRIGGER t_falla BEFORE INSERT ON Resumen FOR EACH ROW EXECUTE FUNCTION zdr_falla()");
  } else {
    ExecOk("CREATE TRIGGER t_falla BEFORE INSERT ON Resumen BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
  }
  RegLiqEmpl r = Rec();
  EXPECT_FALSE(ReEmiteLiqEmpl(r, QStringLiteral("Emisión")));
  ExpectPreviousRows();
  EXPECT_TRUE(TestDialogs().messages().join("|").contains("se mantiene la anterior"));
}

// The save of a view or batch that meets a full disk stores nothing, shows
// no box of its own and stops the run (Corte), which says it once.
TEST_P(ReEmisionFx, AFullDiskStopsTheSaveOfAViewOrBatch) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec();
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  const QString falla = DiscoLlenoEn(QStringLiteral("Resumen"), QStringLiteral("UPDATE"), isPg(), QStringLiteral("1 = 1"));
  ASSERT_TRUE(falla.isEmpty()) << falla.toStdString();
  LiqMesesCerrados cierres;
  TestDialogs().clearShown();
  const bool grabo = cierres.Graba(r, QStringLiteral("FrmLiqGrid"));
  DiscoLlenoFin(isPg());
  EXPECT_FALSE(grabo);
  EXPECT_EQ(cierres.Corte(), ReEmisionFalla::DiscoLleno);
  EXPECT_EQ(cierres.Grabadas(), 0);
  EXPECT_EQ(TestDialogs().messages(), QStringList{});
  ExpectPreviousRows();
  TestDialogs().answer(MsgResult::Ok);
  cierres.AvisaCorte(true);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QString::fromUtf8("Se detuvo la generación de liquidaciones: el disco está lleno (no queda "
                                          "espacio).\r\nSe generaron 0 liquidaciones antes; las demás no se "
                                          "intentaron y quedaron como estaban.")});
}

TEST_P(ReEmisionFx, ClosedMonthRefusedWithoutTheRight) {
  if (IsSkipped()) return;
  ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603");
  gPrivilegios = 32;
  RegLiqEmpl r = Rec();
  EXPECT_FALSE(ReEmiteLiqEmpl(r, QStringLiteral("Emisión")));
  ExpectPreviousRows();
}

// The emission run warns once about closed months: a user the guard releases
// by privilege re-issues every employee without a question each, but only a
// month the run was started on knowingly; one closed since (from another
// workstation, nobody asked) is refused even to that user.
TEST_P(ReEmisionFx, ClosedMonthReleasedByThePrivilegeOnlyWhenTheRunStartedOnIt) {
  if (IsSkipped()) return;
  ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603");
  for (const bool aceptado : {false, true}) {
    SCOPED_TRACE(aceptado ? "started on the closed month" : "closed during the run");
    TestDialogs().clearShown();
    RegLiqEmpl r = Rec();
    ReEmisionFalla falla = ReEmisionFalla::Ninguna;
    EXPECT_EQ(ReEmiteLiqEmpl(r, QStringLiteral("Emisión"), &falla, nullptr, aceptado), aceptado);
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
    if (aceptado) {
      EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"),
                    QStringLiteral("idEmpresa=3 AND idEmpl=41 AND AnoMes=202603")),
                1557720);
    } else {
      EXPECT_EQ(falla, ReEmisionFalla::MesCerrado);
      ExpectPreviousRows();
    }
  }
}

// The working month is the program's own (gAnoMesActual), not a hook the
// main window may not have set: a month before it asks about the kept
// parameters before anything is computed (No: computed afresh, and the
// month's employee data stored anew with it).
TEST_P(ReEmisionFx, PastMonthAsksAboutTheParametersWithoutTheMainWindow) {
  if (IsSkipped()) return;
  gAnoMesActual = 202604;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);  // not the parameters of the stored payslip
  RegLiqEmpl r = Rec();
  r.Nombre = QStringLiteral("Ana Rojas");
  ASSERT_TRUE(ReEmiteLiqEmpl(r, QStringLiteral("Emisión")));
  EXPECT_EQ(TestDialogs().pending(), 0u);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().first().startsWith(BorraLiqMensaje(
      LiqGuardadaEstado{true, true, true}, QStringLiteral("Ana Rojas"), 202603, false)));
  EXPECT_TRUE(TestDialogs().messages().first().endsWith("¿ Desea mantener los parámetros con que se hizo el cálculo ?"));
  EXPECT_EQ(N("EmplHist"), 1);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"),
                QStringLiteral("idEmpresa=3 AND idEmpl=41 AND AnoMes=202603")),
            1557720);
}

// The run's snapshot of the month's values (UF, AFP commissions, tax
// brackets read once) gives the payslip the calculation reading them itself
// gives, in every stored column of the payslip and the employee data.
TEST_P(ReEmisionFx, MonthSnapshotGivesTheSamePayslip) {
  if (IsSkipped()) return;
  const auto fila = [](const char* tabla, int empl) {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT * FROM ") + QLatin1String(tabla) +
                                QStringLiteral(" WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=?"),
                            {empl});
    QStringList v;
    for (int i = 0; rs && !rs->Eof() && i < rs->FieldCount(); ++i)
      v << rs->FieldName(i) + QLatin1Char('=') + FldVal(rs, i).toString();
    if (rs) CloseRs(rs);
    return v;
  };
  ValoresMesLiq mes;
  ASSERT_TRUE(LeeValoresMesLiq(202603, mes));
  ASSERT_FALSE(mes.tramos.empty());
  const struct {
    const char* nombre;
    int empl;
    const char* prepara;
  } casos[] = {
      {"Habitat, private insurer", 41, ""},
      {"Modelo, public fund, loan", 42, ""},
      {"pensioner (pensioners' commission)", 41, "UPDATE Empleados SET Pensionado=1 WHERE idEmpl=41"},
      {"former regime (the month before's UF)", 42, "UPDATE Empleados SET Regimen=1, idAFP=0 WHERE idEmpl=42"},
      {"top bracket", 41, "UPDATE Sueldos SET SueldoBase=30000000 WHERE idEmpl=41"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (*c.prepara) ExecOk(QString::fromLatin1(c.prepara));
    RegLiqEmpl a;
    a.idEmpl = c.empl;
    a.AnoMes = 202603;
    ASSERT_TRUE(ReEmiteLiqEmpl(a, QStringLiteral("Emisión")));
    const QStringList resumen = fila("Resumen", c.empl), hist = fila("EmplHist", c.empl);
    ASSERT_GT(resumen.size(), 80);
    RegLiqEmpl b;
    b.idEmpl = c.empl;
    b.AnoMes = 202603;
    ASSERT_TRUE(ReEmiteLiqEmpl(b, QStringLiteral("Emisión"), nullptr, &mes));
    EXPECT_EQ(fila("Resumen", c.empl), resumen);
    EXPECT_EQ(fila("EmplHist", c.empl), hist);
  }
}

// The upgrade's recomputation keeps the month's loan: an ordinary
// calculation, not a simulation.
TEST_P(ReEmisionFx, UpgradeRecalculationIsAnOrdinaryRun) {
  if (IsSkipped()) return;
  gIdEmpresa = 0;
  int cargas = 0;
  ASSERT_TRUE(RecalcLiqUpgrade(3, 202603, 42, [&] { ++cargas; }));
  EXPECT_EQ(cargas, 1);
  EXPECT_EQ(gIdEmpresa, 0);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Prestamo"),
                QStringLiteral("idEmpresa=3 AND idEmpl=42 AND AnoMes=202603")),
            50000);
  // A failing calculation stores nothing and keeps the row.
  ExecOk("DELETE FROM UF WHERE AnoMes=202603");
  EXPECT_FALSE(RecalcLiqUpgrade(3, 202603, 41, nullptr));
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"),
                QStringLiteral("idEmpresa=3 AND idEmpl=41 AND AnoMes=202603")),
            1);
}

// The server ends the session at the first read of the salary rows (once: a
// sequence counts outside transactions) inside the caller's transaction:
// after the database layer's one message the calculation of a re-issue, or
// the reload of a stored payslip, stops without a message of its own (no
// "faltan valores en el detalle de Sueldos ..."), and nothing is stored.
TEST_P(ReEmisionFx, LostConnectionStopsTheLoadersAfterOneMessage) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a local SQLite file has no connection to lose";
  ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (3, 41, 202602, 1)");
  ExecOk("ALTER TABLE Sueldos RENAME TO SueldosReal");
  ExecOk("CREATE SEQUENCE corte_seq");
  ExecOk("CREATE FUNCTION corta() RETURNS boolean AS $$ BEGIN IF nextval('corte_seq') = 1 THEN PERFORM "
         "pg_terminate_backend(pg_backend_pid()); END IF; RETURN true; END $$ LANGUAGE plpgsql VOLATILE");
  ExecOk("CREATE VIEW Sueldos AS SELECT * FROM SueldosReal WHERE corta()");
  struct Caso {
    const char* que;
    std::function<bool()> corre;
  };
  const Caso casos[] = {
      {"re-issue",
       [] {
         RegLiqEmpl r = Rec();
         ReEmisionFalla falla = ReEmisionFalla::Ninguna;
         const bool ok = ReEmiteLiqEmpl(r, QStringLiteral("Emisión"), &falla);
         EXPECT_EQ(falla, ReEmisionFalla::SinConexion);
         return ok;
       }},
      {"reload",
       [] {
         GrabaTx tx(gDbConn, QStringLiteral("prueba"));
         RegLiqEmpl r = Rec();
         r.AnoMes = 202602;
         const bool ok = LoadLiqGuardada(r, true);
         tx.Rollback();
         return ok;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    ExecOk("SELECT setval('corte_seq', 1, false)");
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    EXPECT_FALSE(c.corre());
    TestDialogs().setAutoOk(false);
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
    EXPECT_TRUE(m[0].startsWith("Se perdió la conexión con la base de datos")) << m[0].toStdString();
    ASSERT_TRUE(gDbConn->Reconnect());
    if (gDbConn->InTrans()) gDbConn->RollbackTrans();
  }
  ExecOk("DROP VIEW Sueldos");
  ExecOk("ALTER TABLE SueldosReal RENAME TO Sueldos");
  ExecOk("DROP FUNCTION corta()");
  ExecOk("DROP SEQUENCE corte_seq");
  ExpectPreviousRows();
}

ZDR_INSTANTIATE_DB_ENGINES(ReEmisionFx);

// A reliquidation whose detail a change removed counts as not computed, and
// the calculation of its payment month computes it again (figures of the
// calculation's own reliquidation test: AFP difference 10,580 a month).
TEST_P(ReEmisionFx, InvalidatedReliquidationIsRecomputedByItsPaymentMonth) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, "
                        "ImpTrib) VALUES (3, 42, 202603, 'Reajuste', 300000, 202601, 202603, 4)"));
  const int id = static_cast<int>(ScalarDbl(QStringLiteral("SELECT Max(idReliq) FROM Reliquidacion WHERE idEmpl=42")));
  ASSERT_TRUE(CalcReliquidacion(id, 42, false, QStringLiteral("Luis Soto")));
  const QString cr = QStringLiteral("idReliq=%1").arg(id);
  ASSERT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifAFP"), cr), 31740);
  ASSERT_TRUE(BorraLiqPorCambio(QStringLiteral("Sueldos"), 3, 42, 202602, QStringLiteral("Luis Soto"), false, true, false));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM DetReliq WHERE idReliq=%1 AND AnoMes=202602").arg(id)), 0);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Reliquidacion WHERE %1 AND DifCCAF IS NULL").arg(cr)), 1);
  RegLiqEmpl r;
  r.idEmpl = 42;
  r.AnoMes = 202603;
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM DetReliq WHERE idReliq=%1 AND AnoMes=202602").arg(id)), 1);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Reliquidacion WHERE %1 AND DifCCAF IS NULL").arg(cr)), 0);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifAFP"), cr), 31740);
}

// A database of version 1016 holding the March 2026 month. Employee 42's
// payslip qualifies for step 1017's recomputation (a reduced-hours movement
// of one day, without agreed pay, and a licence row of no days in the
// month): the movement changes no figure, so the recomputed payslip is the
// end-to-end test's hand-worked one for 42 (AFP 84,640, health 56,000,
// unemployment 4,800, loan 50,000: deductions 195,440, net 604,560). The
// stored row is what a simulation would have left: no loan, net 654,560.
// Employee 41's payslip does not qualify and stays as stored.
class Upgrade1016Test : public Marzo2026Test {
 protected:
  int SchemaVersion() const override { return 1016; }
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Prestamo, TotDescuentos, Liquido) VALUES "
           "(3, 42, 202603, 0, 145440, 654560)");
    ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Prestamo, TotDescuentos, Liquido) VALUES "
           "(3, 41, 202603, 0, 1, 1)");
    ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, AnoMes, idEmpl, TipoMov, Desde, Hasta, Reduc21227, "
                          "ImponPactado) VALUES (3, 202603, 42, 15, %1, %1, 0, 0)")
               .arg(DiaSerial(2026, 3, 2)));
    ExecOk("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202603, 42, 20, 0, 0)");
    gIdEmpresa = 0;  // the upgrade runs before any company is opened
  }
  void TearDown() override {
    gUpgRecalcLiq21227 = nullptr;
    Marzo2026Test::TearDown();
  }
  void ExpectRowKeptAfterUpgrade() {
    InstallUpgRecalcLiq21227(nullptr);
    const UpgradeRun run = CorrigeBaseMsSQL();
    EXPECT_EQ(run.failedStep, 0);
    EXPECT_EQ(run.version, kVersionBDLast);
    EXPECT_EQ(Res(42, "Liquido").toDouble(), 654560);
    EXPECT_EQ(Res(42, "Prestamo").toDouble(), 0);
    EXPECT_EQ(SinValNoTrab(42), 1);
    EXPECT_TRUE(readLog().contains("paso 1017 sin recálculo para 3/202603/42"));
  }
  static double SinValNoTrab(int empl) {
    return ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=%1 "
                                    "AND ValNoTrab21227 IS NULL")
                         .arg(empl));
  }
  static QVariant Res(int empl, const char* col) {
    return ScalarVar(QStringLiteral("SELECT %1 FROM Resumen WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=%2")
                         .arg(QLatin1String(col))
                         .arg(empl));
  }
};

TEST_P(Upgrade1016Test, RecomputedPayslipStillDeductsTheLoan) {
  if (IsSkipped()) return;
  QList<long> cargas;
  InstallUpgRecalcLiq21227([&] { cargas << gIdEmpresa; });
  // The calculation needs the complete schema: a run that stops short of it
  // leaves the payslip pending, and the next start recomputes it.
  ASSERT_EQ(CorrigeBaseVersion(1025).version, 1025);
  EXPECT_TRUE(cargas.isEmpty());
  EXPECT_EQ(Res(42, "Liquido").toDouble(), 654560);
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.oVersion, 1025);
  EXPECT_EQ(run.failedStep, 0);
  EXPECT_EQ(run.version, kVersionBDLast);
  EXPECT_EQ(cargas, QList<long>{3});
  EXPECT_EQ(gIdEmpresa, 0);
  const struct {
    int empl;
    const char* col;
    double expected;
  } casos[] = {
      {42, "Prestamo", 50000}, {42, "AFP", 84640}, {42, "TotDescuentos", 195440},
      {42, "Liquido", 604560}, {41, "Liquido", 1},  {41, "TotDescuentos", 1},
  };
  for (const auto& c : casos) EXPECT_EQ(Res(c.empl, c.col).toDouble(), c.expected) << c.empl << " " << c.col;
  EXPECT_EQ(SinValNoTrab(42), 0);
  EXPECT_EQ(SinValNoTrab(41), 1);
  EXPECT_FALSE(readLog().contains("sin recálculo")) << readLog().toStdString();
  // Recomputed once: a later start finds nothing pending.
  EXPECT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(cargas, QList<long>{3});
  EXPECT_EQ(ScalarDbl("SELECT Valor FROM Prestamos WHERE idEmpresa=3 AND idEmpl=42 AND AnoMes=202603"), 50000);
}

// A recomputation that fails, in the calculation (the month's UF missing)
// or in the save (a trigger refuses the update; on PostgreSQL the failed
// statement would spoil the step's transaction without the run's own
// savepoint): the step logs it, keeps the stored row and the upgrade still
// reaches the last version.
TEST_P(Upgrade1016Test, FailedCalculationKeepsTheRowAndLogs) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM UF WHERE AnoMes=202603");
  ExpectRowKeptAfterUpgrade();
}

TEST_P(Upgrade1016Test, FailedSaveKeepsTheRowAndLogs) {
  if (IsSkipped()) return;
  if (isPg()) {
    ExecOk("CREATE FUNCTION rechaza_upd() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; END $$ "
           "LANGUAGE plpgsql");
    ExecOk("CREATE TRIGGER tr_rechaza_upd BEFORE UPDATE OF Liquido ON Resumen FOR EACH ROW EXECUTE FUNCTION "
           "rechaza_upd()");
  } else {
    ExecOk("CREATE TRIGGER tr_rechaza_upd BEFORE UPDATE OF Liquido ON Resumen BEGIN SELECT RAISE(ABORT, "
           "'rechazado'); END");
  }
  ExpectRowKeptAfterUpgrade();
}

ZDR_INSTANTIATE_DB_ENGINES(Upgrade1016Test);

// Every statement of an employee's re-issue finds its rows through an index
// on the tables that grow with the headcount and the months: none scans one
// (SQLite's plan; PostgreSQL plans by its own statistics).
TEST_P(ReEmisionFx, NoStatementScansATableThatGrows) {
  if (IsSkipped()) return;
  if (isPg()) GTEST_SKIP() << "the plans checked are SQLite's; PostgreSQL plans by its own statistics";
  QStringList sentencias;
  DbStatsTrace([&](const QString& sql) { sentencias << sql; });
  RegLiqEmpl r = Rec();
  const bool ok = ReEmiteLiqEmpl(r, QStringLiteral("Emisión"));
  DbStatsTrace(nullptr);
  ASSERT_TRUE(ok);
  ASSERT_GT(sentencias.size(), 30);
  sentencias.removeDuplicates();
  int revisadas = 0;
  for (const QString& sql : sentencias) {
    if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
        !sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) &&
        !sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
      continue;
    const std::optional<QString> plan = PlanSqlite(sql);
    ASSERT_TRUE(plan) << sql.toStdString();
    ++revisadas;
    EXPECT_FALSE(EscaneaTablaQueCrece(*plan)) << sql.toStdString() << "\n  " << plan->toStdString();
  }
  EXPECT_GT(revisadas, 20);
}

// Timing of a month's re-issue (not a test: scripts/bench-reemision.sh runs
// it with ZDR_BENCH_N employees on SQLite and one core).
class BenchReEmision : public ReEmisionTest {};

TEST_P(BenchReEmision, DISABLED_Month) {
  if (IsSkipped()) return;
  if (isPg()) GTEST_SKIP() << "the re-issue is timed on SQLite";
  const int n = qEnvironmentVariableIntValue("ZDR_BENCH_N") > 0 ? qEnvironmentVariableIntValue("ZDR_BENCH_N") : 1000;
  gEmprRangoAnoMes = {202601, 202603};  // working month 202603 (Marzo2026Test)
  gPrivilegios = 32 | 512;
  // ZDR_BENCH_MESES months of history (1 unless told): the month's time must
  // not grow with them.
  const int meses = std::max(1, qEnvironmentVariableIntValue("ZDR_BENCH_MESES"));
  QElapsedTimer t;
  t.start();
  QString error;
  ASSERT_TRUE(BenchMesEmpleados(n, meses, &error)) << error.toStdString();
  const double fixture = t.elapsed() / 1000.0;
  // First issue (stores every payslip), then the timed re-issue.
  for (int i = 0; i < n; ++i) {
    RegLiqEmpl r;
    r.idEmpl = kBenchPrimerId + i;
    r.AnoMes = kBenchAnoMes;
    ASSERT_TRUE(ReEmiteLiqEmpl(r, QStringLiteral("Bench")));
  }
  ASSERT_TRUE(BenchMesHistorial(meses, &error)) << error.toStdString();
  ValoresMesLiq valores;
  ASSERT_TRUE(LeeValoresMesLiq(kBenchAnoMes, valores));
  DbStatsReset();
  DbStatsTiming(true);
  t.restart();
  for (int i = 0; i < n; ++i) {
    RegLiqEmpl r;
    r.idEmpl = kBenchPrimerId + i;
    r.AnoMes = kBenchAnoMes;
    ASSERT_TRUE(ReEmiteLiqEmpl(r, QStringLiteral("Bench"), nullptr, &valores));
  }
  const qint64 nanos = t.nsecsElapsed();
  const DbStats st = DbStatsRead();
  DbStatsTiming(false);
  const double secs = nanos / 1e9;
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND AnoMes=%1 AND idEmpl>=%2")
                          .arg(kBenchAnoMes)
                          .arg(kBenchPrimerId)),
            n);
  std::printf("employees %d  months %d  fixture %.1f s  re-issue %.2f s  %.3f ms per employee  SQL %.0f %%  %.1f statements "
              "per employee\n",
              n, meses, fixture, secs, secs * 1000.0 / n, 100.0 * st.nanos / nanos, double(st.statements) / n);
  gEmprRangoAnoMes = EmprRangoAnoMesRec();
  gPrivilegios = 0;
}

ZDR_INSTANTIATE_DB_ENGINES(BenchReEmision);

}  // namespace
