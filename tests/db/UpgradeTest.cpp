// The version protocol of the start-up upgrade, steps that must be all or
// nothing, and the refresh of labour-authority codes from the template.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include "Dao.h"
#include "DbRefuse.h"
#include "DbTestSupport.h"
#include "Fechas.h"
#include "Ini.h"
#include "AppState.h"
#include "Schema.h"
#include "Upgrade.h"

namespace {

void SetVersion(int v) {
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("UPDATE Param SET Codigo=%1 WHERE Tipo='VERSIONBD'").arg(v), false), 0);
}

// The first column of the query's first row as a number; -99999 when the
// query fails or gives no row.
double SqlReal(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  const double v = rs && !rs->Eof() ? FldVal(rs, 0).toDouble() : -99999.0;
  if (rs) CloseRs(rs);
  return v;
}

class UpgradeTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    exitCode_ = -1;
    gUpgradeExit = [this](int code) { exitCode_ = code; };
    gUpgRecalcLiq21227 = nullptr;
  }
  void TearDown() override {
    gUpgradeExit = [](int code) { std::exit(code); };
    gUpgRecalcLiq21227 = nullptr;
    DbEngineTest::TearDown();
  }
  // The step from 1033 meeting a full disk at its statement or at its COMMIT.
  void PasoConDiscoLleno(bool alCommit);
  int exitCode_ = -1;
};

// Stored versions and what a start does with them: the database is first
// brought to `prepared`, then its version row says `stored`.
void CheckStored(int stored, int prepared, int expectVersion, bool stepsRun) {
  ASSERT_EQ(CorrigeBaseVersion(prepared).failedStep, 0);
  SetVersion(stored);
  ExecSql(gDbConn, QStringLiteral("UPDATE Param SET Valor='x' WHERE Tipo='VERSIONBD'"), false);
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.oVersion, stored);
  EXPECT_EQ(run.version, expectVersion);
  EXPECT_EQ(run.failedStep, 0);
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Valor FROM Param WHERE Tipo='VERSIONBD'"), false);
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(FldVal(rs, 0).toString() != QLatin1String("x"), stepsRun);
  CloseRs(rs);
}

TEST_P(UpgradeTest, StoredVersion999BehavesAsNone) {
  if (IsSkipped()) return;
  CheckStored(999, 0, kVersionBDLast, true);
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: oVersion=999, Version=%1, Last=%1").arg(kVersionBDLast)));
}

TEST_P(UpgradeTest, StoredVersion1004RunsFrom1005) {
  if (IsSkipped()) return;
  CheckStored(1004, 1003, kVersionBDLast, true);
  EXPECT_TRUE(SchemaHasColumn(gDbConn->Database(), QStringLiteral("Resumen"), QStringLiteral("DiasTrabLiq")));
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: oVersion=1004, Version=%1, Last=%1").arg(kVersionBDLast)));
}

TEST_P(UpgradeTest, UnknownOldVersionRunsNothing) {
  if (IsSkipped()) return;
  CheckStored(500, 0, 500, false);
  EXPECT_EQ(exitCode_, -1);
}

TEST_P(UpgradeTest, NewerDatabaseStopsTheProgramWithTheWarning) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  const int newer = kVersionBDLast + 1;
  SetVersion(newer);
  TestDialogs().answer(1);
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.version, newer);
  EXPECT_EQ(gVersionBD, newer);
  EXPECT_EQ(exitCode_, 1);
  EXPECT_FALSE(gDbConn);
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("¡ ATENCION !\r\n\r\nDebe bajar la última actualización de esta aplicación,")));
  EXPECT_TRUE(msgs[0].contains(QStringLiteral("la versión de la base de datos (%1) es superior a la que soporta este programa.").arg(newer)));
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: oVersion=%1, Version=%1, Last=%2").arg(newer).arg(kVersionBDLast)));
}

// A termination record keeps its row and gains its month; one whose movement
// is gone is deleted.
TEST_P(UpgradeTest, TerminationRecordsTakeTheirMovementMonth) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1034).version, 1034);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO MovPersonal (idMovPersonal, idEmpresa, idEmpl, AnoMes, TipoMov) VALUES (7, 1, 10, 202403, 2)"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic) VALUES (1, 10, 7, 3)"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic) VALUES (1, 11, 8, 3)"));
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CausaFiniq")), 1);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT AnoMes FROM CausaFiniq WHERE idEmpl=10")), 202403);
}

// When the month cannot be set the step is undone as a whole: no record is
// deleted and the version stays where it was.
TEST_P(UpgradeTest, FailedStepKeepsDataAndVersion) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1034).version, 1034);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic) VALUES (1, 10, 7, 3)"));
  ExecSql(gDbConn, QStringLiteral("DROP VIEW QMov21227"));
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("DROP TABLE MovPersonal")), 0);
  TestDialogs().answer(1);  // the failing UPDATE's error box
  TestDialogs().answer(1);  // the upgrade's own message
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.failedStep, 1035);
  EXPECT_EQ(run.version, 1034);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'")), 1034);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CausaFiniq")), 1);
  EXPECT_FALSE(SchemaHasColumn(gDbConn->Database(), QStringLiteral("CausaFiniq"), QStringLiteral("Finiquito")));
  EXPECT_TRUE(readLog().contains(QStringLiteral("ExecSql: bMsg=True")));
  EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("(paso 1035)")));
  // The forms assume the new columns: the run ends after the message.
  EXPECT_EQ(exitCode_, 1);
  EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("El programa se cerrará")));
}

// A step that meets a full disk names it in the user's words; the step is
// undone and the version stays.
void UpgradeTest::PasoConDiscoLleno(bool alCommit) {
  ASSERT_EQ(CorrigeBaseVersion(1033).version, 1033);
  const QString falla = DiscoLlenoEn(QStringLiteral("Param"), QStringLiteral("UPDATE"), isPg(),
                                     QStringLiteral("NEW.Tipo = 'VERSIONBD'"), alCommit);
  ASSERT_TRUE(falla.isEmpty()) << falla.toStdString();
  TestDialogs().clearShown();
  TestDialogs().answer(1);
  exitCode_ = -1;
  const UpgradeRun run = CorrigeBaseMsSQL();
  DiscoLlenoFin(isPg());
  ExecSql(gDbConn,
          isPg() ? QStringLiteral("DROP TRIGGER tr_lleno_param_update ON Param")
                 : QStringLiteral("DROP TRIGGER tr_lleno_param_update"),
          false);
  if (isPg()) ExecSql(gDbConn, QStringLiteral("DROP FUNCTION lleno_param_update()"), false);
  EXPECT_EQ(run.failedStep, 1034);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'")), 1033);
  EXPECT_EQ(exitCode_, 1);
  EXPECT_EQ(
      TestDialogs().messages(),
      QStringList{QString::fromUtf8(
          "No se pudo completar la actualización de la base de datos (paso 1034): el disco está lleno (no "
          "queda espacio).\r\nLa base de datos quedó en la versión 1033; el detalle está en el registro de "
          "errores.\r\nEl programa se cerrará; la próxima vez que se inicie intentará de nuevo la "
          "actualización.")});
}

TEST_P(UpgradeTest, AStepThatMeetsAFullDiskAtAStatementNamesIt) {
  if (IsSkipped()) return;
  PasoConDiscoLleno(false);
}

TEST_P(UpgradeTest, AStepThatMeetsAFullDiskAtTheCommitNamesIt) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << kLlenoAlCommitSoloPg;
  PasoConDiscoLleno(true);
}

// A version row that cannot be read: no step is chosen, the user is told
// once and the run ends.
TEST_P(UpgradeTest, UnreadableVersionEndsTheRun) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("ALTER TABLE Param RENAME COLUMN Codigo TO CodigoX"), false), 0);
  const int summaries = readLog().count(QStringLiteral("CorrigeBaseMsSQL: oVersion="));
  TestDialogs().answer(1);
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(exitCode_, 1);
  EXPECT_EQ(run.version, 0);
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("No se pudo leer la versión de la base de datos.")));
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: leer la versión de la base de datos")));
  EXPECT_EQ(log.count(QStringLiteral("CorrigeBaseMsSQL: oVersion=")), summaries);  // no step chosen
}

// Two workstations start the upgrade at once: each step runs on one of them
// only. The second re-reads the version row inside its step's transaction and
// finds the step done.
TEST_P(UpgradeTest, TwoWorkstationsRunEachStepOnce) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1032).version, 1032);
  DbConn mine = gDbConn;
  DbConn other = openSecond();
  ASSERT_TRUE(other);
  bool otherRan = false;
  UpgradeRun otherRun;
  // Right after this workstation's step 1033 the other one runs step 1034.
  auto hook = [&] {
    if (otherRan) return;
    otherRan = true;
    gDbConn = other;
    otherRun = CorrigeBaseVersion(1034);
    gDbConn = mine;
  };
  bool posted = false;
  gUpgradeMsg = [&](const QString&) {
    if (!posted) {
      posted = true;
      // Runs at the processEvents that follows the first step of this run.
      QMetaObject::invokeMethod(qApp, hook, Qt::QueuedConnection);
    }
  };
  const UpgradeRun run = CorrigeBaseVersion(1034);
  gUpgradeMsg = nullptr;
  ASSERT_TRUE(otherRan);
  EXPECT_EQ(otherRun.oVersion, 1033);
  EXPECT_EQ(otherRun.version, 1034);
  EXPECT_EQ(otherRun.failedStep, 0);
  EXPECT_EQ(run.oVersion, 1032);
  EXPECT_EQ(run.version, 1034);
  EXPECT_EQ(run.failedStep, 0);  // step 1034 run twice would fail on its new table
  EXPECT_EQ(exitCode_, -1);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'")), 1034);
  other->Close();
}

// Payslips to recalculate and no payroll engine: the step stays undone, loudly.
TEST_P(UpgradeTest, Step1017NeedsThePayrollEngine) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1016).version, 1016);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov) VALUES (3, 5, 202006, 15)"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (3, 5, 202006)"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes) VALUES (3, 5, 202006)"));
  TestDialogs().answer(1);
  UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.failedStep, 1017);
  EXPECT_EQ(run.version, 1016);
  EXPECT_TRUE(readLog().contains(QStringLiteral("el cálculo de liquidaciones no está disponible")));

  QList<long> seen;
  gIdEmpresa = 42;
  gUpgRecalcLiq21227 = [&](long emp, long am, long empl) {
    seen << emp << am << empl << gIdEmpresa;
    return true;
  };
  run = CorrigeBaseMsSQL();
  EXPECT_EQ(run.version, kVersionBDLast);
  EXPECT_EQ(seen, (QList<long>{3, 202006, 5, 3}));
  EXPECT_EQ(gIdEmpresa, 42);
  gIdEmpresa = 0;
}

// Termination articles of the installation become termination causes.
TEST_P(UpgradeTest, ArticlesBecomeTerminationCauses) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1017).version, 1017);
  const struct {
    int code;
    const char* valor;
  } rows[] = {{1, "Art. 159 N1##Mutuo acuerdo"}, {7, "Art. 160 N1##Conductas"}, {20, "Art. 161##Necesidades"},
              {21, "Art. X##No va"},          {0, "Art. 0##No va"},           {13, "##Sin causa"},
              {14, "Sin separador"}};
  for (const auto& r : rows)
    ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'ARTICFIN', %1, '%2')")
                         .arg(r.code)
                         .arg(SqlEncStr(QString::fromUtf8(r.valor))));
  ASSERT_EQ(CorrigeBaseVersion(1035).version, 1035);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CausalesFin")), 7);  // five articles + 21 and 22
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodCausal FROM CausalesFin WHERE idCausal=1")), 3);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodCausal FROM CausalesFin WHERE idCausal=7")), 24);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodCausal FROM CausalesFin WHERE idCausal=20")), 18);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodCausal FROM CausalesFin WHERE idCausal=13")), 11);
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Causa, Descrip FROM CausalesFin WHERE idCausal IN (13, 14, 20) ORDER BY idCausal"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(FldVal(rs, 0).toString(), QString());  // a single blank, read back trimmed
  rs->MoveNext();
  EXPECT_EQ(FldVal(rs, 0).toString(), QStringLiteral("Sin separador"));
  rs->MoveNext();
  EXPECT_EQ(FldVal(rs, 0).toString(), QStringLiteral("Art. 161 Inciso Primero"));  // renamed by 1033
  EXPECT_EQ(FldVal(rs, 1).toString(), QStringLiteral("Necesidades"));
  CloseRs(rs);
}

// The catalogue of termination causes: a new database gets every cause of
// the shipped file; a database's own rows keep their texts and the missing
// ones are added.
TEST_P(UpgradeTest, TerminationCauseCatalogueFromTheShippedFile) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1035).version, 1035);
  // A new database holds the two causes the earlier steps add.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CausalesFin")), 2);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip) VALUES (1, 3, 'Mutuo', 'Texto propio')"));
  ExecSql(gDbConn, QStringLiteral("UPDATE CausalesFin SET Descrip='Desahucio propio' WHERE idCausal=21"));
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CausalesFin")), 22);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CausalesFin WHERE CodCausal=13")), 2);
  const auto texto = [](int id, const char* col) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT %1 FROM CausalesFin WHERE idCausal=%2").arg(QLatin1String(col)).arg(id));
    const QString t = rs && !rs->Eof() ? FldVal(rs, 0).toString() : QStringLiteral("?");
    if (rs) CloseRs(rs);
    return t;
  };
  struct Caso {
    int id, cod;
    const char *causa, *descrip;  // descrip: how it starts
  };
  for (const Caso& c : {Caso{1, 3, "Mutuo", "Texto propio"},
                        Caso{2, 4, "Art. 159 N°2", "Renuncia del trabajador, dando aviso"},
                        Caso{7, 24, "Art. 160 N°1 letra a)", "Alguna de las conductas indebidas"},
                        Caso{15, 13, "Art. 160 N°4 letra a)",
                             "Abandono del trabajo por parte del trabajador, entendiéndose por tal: a) la salida intempestiva"},
                        Caso{16, 13, "Art. 160 N°4 letra b)",
                             "Abandono del trabajo por parte del trabajador, entendiéndose por tal: b) la negativa a trabajar"},
                        Caso{18, 15, "Art. 160 N°6", "El perjuicio material"},
                        Caso{20, 18, "Art. 161 Inciso Primero", "Necesidades de la empresa"},
                        Caso{21, 19, "Art. 161 Inciso Segundo", "Desahucio propio"},
                        Caso{22, 20, "Art. 163 Bis", "Procedimiento Concursal de Liquidación"}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodCausal FROM CausalesFin WHERE idCausal=%1").arg(c.id)), c.cod);
    EXPECT_EQ(texto(c.id, "Causa"), QString::fromUtf8(c.causa));
    EXPECT_TRUE(texto(c.id, "Descrip").startsWith(QString::fromUtf8(c.descrip))) << texto(c.id, "Descrip").toStdString();
  }
  // The letter a) keeps its own words only; legal texts longer than the
  // column are cut at a word.
  EXPECT_FALSE(texto(15, "Descrip").contains(QStringLiteral("b)")));
  for (int id = 1; id <= 22; ++id) {
    const QString d = texto(id, "Descrip");
    EXPECT_LE(d.size(), 200) << id;
    EXPECT_FALSE(d.endsWith(QLatin1Char(' '))) << id;
  }
}

// The legal values of 2025 and 2026 in a new base and in one an older
// program made, where only what the user left empty is filled.
void LegalValuesOfTheSeed(BaseLegal base) {
  PreparaBaseLegal(base);
  if (::testing::Test::HasFatalFailure()) return;
  const bool nueva = base == BaseLegal::Nueva;
  const auto dbl = [](const QString& sql) {
    RsPtr rs = OpenRs(gDbConn, sql, false);
    const double v = rs && !rs->Eof() ? FldVal(rs, 0).toDouble() : -99999.0;
    if (rs) CloseRs(rs);
    return v;
  };
  struct Celda {
    const char* col;
    int mes;
    double nueva, anterior;  // -1: empty
  };
  for (const Celda& c : {
           Celda{"IMM", 202611, 553553, 553553},      // Law 21.830 from May 2026
           Celda{"IMM", 202604, 539000, 539000},
           Celda{"IMM18", 202605, 412938, 412938},
           Celda{"IMM18", kTipeadoMesIMM18, 412938, kTipeadoIMM18},
           Celda{"IMM18", 202512, 394622, 394622},
           Celda{"IMM18", 202407, 372989, 372989},
           Celda{"IMM18", 202501, -1, -1},            // the sources disagree
           Celda{"IMM18", 202301, -1, -1},            // not found
           Celda{"IMM18", 202205, 283471, 283471},
           Celda{"FactorAct", 202401, 1.047, 1.047},  // tax year 2025
           Celda{"FactorAct", 202412, 1.0, 1.0},
           Celda{"FactorAct", kTipeadoMesFactor, 1.022, kTipeadoFactor},
           Celda{"FactorAct", 202511, 1.003, 1.003},
           Celda{"FactorAct", 202312, -1, -1},        // tax year 2024: not found
           Celda{"FactorAct", 202601, -1, -1},
           // Month-end UF and UTM of the series from January 2018; the sources
           // give no UF for November and December 2026 nor a UTM for December.
           Celda{"ValorUF", 201801, 26824.94, 26824.94},
           Celda{"ValorUF", 202410, 37971.42, 37971.42},
           Celda{"ValorUF", 202511, 39643.59, 39643.59},
           Celda{"ValorUF", 202512, 39727.96, 39727.96},  // the monthly values file gave it already
           Celda{"ValorUF", 202611, -1, -1},
           Celda{"ValorUTM", 202502, 67294, 67294},
           Celda{"ValorUTM", 202611, 72440, 72440},
           Celda{"ValorUTM", 202612, -1, -1},
       }) {
    SCOPED_TRACE(std::string(c.col) + " " + std::to_string(c.mes));
    EXPECT_DOUBLE_EQ(dbl(QStringLiteral("SELECT COALESCE(%1, -1) FROM UF WHERE AnoMes=%2").arg(QLatin1String(c.col)).arg(c.mes)),
                     nueva ? c.nueva : c.anterior);
  }
  // Brackets: each month the set in force, the month the user typed as he left it.
  struct Tramo {
    int mes, num;
    long monto, desde, hasta;
  };
  const long typed = nueva ? 0 : 1;
  for (const Tramo& t : {Tramo{202407, 2, 13036, 586227, 856247}, Tramo{202504, 1, 21243, 0, 586227},
                         Tramo{202505, 2, 13505, 620251, 905941}, Tramo{202601, 3, 4267, 923067, 1439668},
                         Tramo{202605, 1, 22601, 0, 649039}, Tramo{202611, 2, 13870, 649039, 947990},
                         Tramo{202612, 4, 0, 1478539, 0}, Tramo{kTipeadoMesTramos, 2, nueva ? 13870 : 13036 + typed,
                                                                nueva ? 649039 : 586227, nueva ? 947990 : 856247}}) {
    SCOPED_TRACE(t.mes * 10 + t.num);
    const QString w = QStringLiteral(" FROM TramosAsigFam WHERE AnoMes=%1 AND NumTramo=%2").arg(t.mes).arg(t.num);
    EXPECT_EQ(SqlEntero("SELECT Monto" + w), t.monto);
    EXPECT_EQ(SqlEntero("SELECT RentaDesde" + w), t.desde);
    EXPECT_EQ(SqlEntero("SELECT RentaHasta" + w), t.hasta);
  }
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TramosAsigFam")), 30 * 4);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TramosAsigFam WHERE AnoMes < 202407")), 0);
  // What the seed wrote is recorded month by month; not the month the user typed.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Param WHERE idEmpresa=-1 AND Tipo='TRAMOSEMILLA'")), nueva ? 30 : 29);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Param WHERE Tipo='TRAMOSEMILLA' AND Codigo=%1").arg(kTipeadoMesTramos)),
            nueva ? 1 : 0);
  // APV institutions: not the disputed code 600 nor "no APV"; one row per name.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM NombresAPV WHERE CodPrevired IN ('600', '000', '073')")), 0);
  EXPECT_EQ(SqlEntero(QStringLiteral(
                "SELECT CodPrevired FROM NombresAPV WHERE APV='CAJA DE COMPENSACION LOS ANDES'")),
            400);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodPrevired FROM NombresAPV WHERE APV='AFP Capital'")), 33);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM NombresAPV")), 68);
  // Isalud's code at the Labour Directorate.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM Isapres WHERE CodPrevired='11'")), 5);
  // The SIS the sources dispute (July 2025) is not seeded; a stored one stays.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM ComisAFP WHERE AnoMes=202507 AND ComSIS IS NULL")),
            nueva ? 7 : 0);
}

TEST_P(UpgradeTest, LegalValuesOfANewBase) {
  if (IsSkipped()) return;
  LegalValuesOfTheSeed(BaseLegal::Nueva);
}

TEST_P(UpgradeTest, LegalValuesOfAnOlderBaseKeepWhatTheUserTyped) {
  if (IsSkipped()) return;
  LegalValuesOfTheSeed(BaseLegal::Anterior);
  if (HasFatalFailure()) return;
  // The step says what it filled.
  const QString log = readLog();
  for (const char* linea : {"CorrigeBaseMsSQL: paso 1037: IMM completado: 202605-202612",
                            "CorrigeBaseMsSQL: paso 1037: IMM 18/65 completado: 202205-202207, 202305-202412, 202505-202610, 202612",
                            "CorrigeBaseMsSQL: paso 1037: factor de actualización completado: 202401-202502, 202504-202512",
                            "CorrigeBaseMsSQL: paso 1037: tramos de asignación familiar de un juego anterior reemplazados: "
                            "202505-202609, 202611-202612",
                            "CorrigeBaseMsSQL: paso 1037: instituciones APV agregadas: 68"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea;
  // A second start finds nothing left to fill.
  SetVersion(1036);
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: paso 1037: ningún valor legal que completar")));
}

// January 2026's brackets, as the family-allowance window saves them (source
// 0), typed into a month: some published sheets kept them for May 2026.
void TipeaTramosEnero2026(int mes) {
  struct Fila {
    int n;
    long monto, desde, hasta;
  };
  for (const Fila& f : {Fila{1, 22007, 0, 631976}, Fila{2, 13505, 631976, 923067}, Fila{3, 4267, 923067, 1439668},
                        Fila{4, 0, 1439668, 0}})
    ASSERT_EQ(ExecSql(gDbConn,
                      QStringLiteral("UPDATE TramosAsigFam SET Monto=%1, RentaDesde=%2, RentaHasta=%3, Estado=0 "
                                     "WHERE AnoMes=%4 AND NumTramo=%5")
                          .arg(f.monto)
                          .arg(f.desde)
                          .arg(f.hasta)
                          .arg(mes)
                          .arg(f.n),
                      false),
              1);
}

// The amount per dependant of a taxable income in a month's brackets.
long MontoPorRenta(int mes, long renta) {
  return SqlEntero(QStringLiteral("SELECT Monto FROM TramosAsigFam WHERE AnoMes=%1 AND RentaDesde < %2 AND "
                                  "(RentaHasta >= %2 OR NumTramo=4)")
                       .arg(mes)
                       .arg(renta));
}

// An older base: what its seed carried (July 2024's set) gives way to the set
// in force, but a set the user typed stays even when it equals an earlier
// one, and a month some company closed keeps the brackets its payslips were
// made with; a later completion of the seed leaves them as they are too.
TEST_P(UpgradeTest, TypedBracketsAndClosedMonthsKeepTheirBrackets) {
  if (IsSkipped()) return;
  PreparaBaseLegal1036();
  if (HasFatalFailure()) return;
  TipeaTramosEnero2026(202605);
  if (HasFatalFailure()) return;
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (2, 202506, 45852)"), false), 0);
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  QSqlDatabase db = gDbConn->Database();
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    SCOPED_TRACE(vuelta == 0 ? "upgraded" : "completed again");
    // 640.000 in May 2026, January's brackets as typed: above A's ceiling of
    // 631.976 and within B's 923.067, so B: 13.505 a dependant (the seed's May
    // set would give A, 22.601, whose ceiling is 649.039).
    EXPECT_EQ(MontoPorRenta(202605, 640000), 13505);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202605 AND NumTramo=1")), 631976);
    // June 2025, closed: July 2024's set (A 21.243 up to 586.227) stays; July
    // 2025, open, takes May 2025's (A 22.007 up to 620.251).
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202506 AND NumTramo=1")), 21243);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202506 AND NumTramo=1")), 586227);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202507 AND NumTramo=1")), 22007);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202507 AND NumTramo=1")), 620251);
    EXPECT_EQ(MontoPorRenta(202606, 640000), 22601);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TramosAsigFam")), 30 * 4);
    QStringList hechos;
    QString err;
    ASSERT_TRUE(SchemaCompletaValoresLegales(db, false, &hechos, &err)) << err.toStdString();
  }
  const QString log = readLog();
  for (const char* linea : {"CorrigeBaseMsSQL: paso 1037: tramos de asignación familiar de un juego anterior reemplazados: "
                            "202505, 202507-202604, 202606-202609, 202611-202612",
                            "CorrigeBaseMsSQL: paso 1037: tramos de asignación familiar de un juego anterior conservados en "
                            "meses cerrados: 202506"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea;
}

// A base made or upgraded before the seed's record existed: step 1039
// records the months that hold the set in force, not the one the user typed.
TEST_P(UpgradeTest, Step1039RecordsWhatTheSeedWroteButNotATypedMonth) {
  if (IsSkipped()) return;
  gSeedValoresLegales = true;
  ASSERT_EQ(CorrigeBaseVersion(1038).version, 1038);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("DELETE FROM Param WHERE Tipo='TRAMOSEMILLA'"), false), 0);
  TipeaTramosEnero2026(202605);
  if (HasFatalFailure()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: paso 1039: tramos de asignación familiar registrados como "
                                                "escritos por la semilla: 202407-202604, 202606-202612")));
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Param WHERE idEmpresa=-1 AND Tipo='TRAMOSEMILLA'")), 29);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Param WHERE Tipo='TRAMOSEMILLA' AND Codigo=202605")), 0);
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Valor FROM Param WHERE Tipo='TRAMOSEMILLA' AND Codigo=202606"), false);
  ASSERT_TRUE(rs && !rs->Eof());
  // May 2026's set: A 22.601 up to 649.039, B 13.870 up to 947.990, C 4.382 up to 1.478.539, D nothing.
  EXPECT_EQ(FldVal(rs, 0).toString(), QStringLiteral("22601;0;649039;13870;649039;947990;4382;947990;1478539;0;1478539;0"));
  CloseRs(rs);
  EXPECT_EQ(MontoPorRenta(202605, 640000), 13505);
}

// A base that never had the seed's legal values (typed by hand, or moved from
// elsewhere) receives the months it lacks, with what the sources give.
TEST_P(UpgradeTest, AnUnseededBaseReceivesTheMissingMonths) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1036).version, 1036);
  // November 2026 and January 2027 typed; the sources end in December 2026.
  for (const char* mes : {"202611, 46356, 72000", "202701, 46418, 72300"})
    ASSERT_GE(ExecSql(gDbConn,
                      QStringLiteral("INSERT INTO UF (AnoMes, LastDia, ValorUTM, IMM) VALUES (%1, 0)").arg(QLatin1String(mes)),
                      false),
              0);
  gSeedValoresLegales = true;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM UF")),
            108 + 1);  // 2018-01 to 2026-12, and the typed 2027-01
  // Nothing is assumed past the sources: a new year may bring new minimums and brackets.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM UF WHERE AnoMes=202701 AND IMM=0 AND IMM18 IS NULL")), 1);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TramosAsigFam WHERE AnoMes > 202612")), 0);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT LastDia FROM UF WHERE AnoMes=202402")), 45351);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT ValorUTM FROM UF WHERE AnoMes=202301")), 61769);
  EXPECT_DOUBLE_EQ(SqlReal(QStringLiteral("SELECT ValorUF FROM UF WHERE AnoMes=201801")), 26824.94);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT ValorUTM FROM UF WHERE AnoMes=202611")), 72000);  // typed
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT IMM FROM UF WHERE AnoMes=202611")), 553553);      // was 0
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT IMM18 FROM UF WHERE AnoMes=202611")), 412938);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TramosAsigFam")), 30 * 4);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202611 AND NumTramo=2")), 13870);
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: paso 1037: meses agregados a los valores mensuales: "
                                          "201801-202610, 202612")));
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: paso 1037: IMM completado: 202611")));
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: paso 1037: tramos de asignación familiar agregados: 202407-202612")));
}

// The month-end UF and the UTM from January 2018 in an older base: step 1040
// fills a cell that is empty or 0 and nothing else; a typed value stays, a
// month the sources do not give stays empty.
TEST_P(UpgradeTest, Step1040FillsTheEmptyUfAndUtmOnly) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1039).version, 1039);
  struct Mes {
    int mes;
    const char *uf, *utm, *imm;
  };
  for (const Mes& m : {Mes{201801, "NULL", "NULL", "NULL"}, Mes{202005, "0", "50372", "320500"},
                       Mes{201903, "27500", "0", "301000"}, Mes{202611, "NULL", "NULL", "NULL"},
                       Mes{202612, "0", "0", "0"}, Mes{202701, "NULL", "NULL", "NULL"}})
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM) VALUES (%1, 0, %2, %3, %4)")
                                   .arg(m.mes)
                                   .arg(QLatin1String(m.uf), QLatin1String(m.utm), QLatin1String(m.imm)),
                      false),
              0);
  gSeedValoresLegales = true;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  struct Celda {
    int mes;
    const char* col;
    double valor;  // -1: NULL
  };
  for (const Celda& c : {Celda{201801, "ValorUF", 26824.94}, Celda{201801, "ValorUTM", 47019}, Celda{201801, "IMM", -1},
                         Celda{202005, "ValorUF", 28716.52}, Celda{202005, "ValorUTM", 50372},
                         Celda{201903, "ValorUF", 27500},  // typed
                         Celda{201903, "ValorUTM", 48353}, Celda{202611, "ValorUF", -1}, Celda{202611, "ValorUTM", 72440},
                         Celda{202612, "ValorUF", 0}, Celda{202612, "ValorUTM", 0}, Celda{202701, "ValorUTM", -1}}) {
    SCOPED_TRACE(std::to_string(c.mes) + " " + c.col);
    EXPECT_DOUBLE_EQ(SqlReal(QStringLiteral("SELECT COALESCE(%1, -1) FROM UF WHERE AnoMes=%2").arg(QLatin1String(c.col)).arg(c.mes)),
                     c.valor);
  }
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM UF")), 6);  // no month added
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: paso 1040: UF de fin de mes completada según la serie mensual: "
                                          "201801, 202005")));
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: paso 1040: UTM completada según la serie mensual: "
                                          "201801, 201903, 202611")));
}

// Where the monthly values file holds a UF or a UTM, the series from January
// 2018 holds the same.
TEST(UfUtmSerie, AgreesWithTheMonthlyValuesFile) {
  const auto lee = [](const QString& file, const char* colUf, const char* colUtm) {
    QMap<QString, QPair<QString, QString>> out;
    QList<QStringList> rows = SchemaCsvRows(QStringLiteral(":/data/seed/") + file);
    if (rows.isEmpty()) return out;
    const QStringList head = rows.takeFirst();
    const int p = head.indexOf(QStringLiteral("periodo")), u = head.indexOf(QLatin1String(colUf)),
              t = head.indexOf(QLatin1String(colUtm));
    for (const QStringList& r : rows) out.insert(r.value(p).trimmed(), {r.value(u).trimmed(), r.value(t).trimmed()});
    return out;
  };
  const auto mensual = lee(QStringLiteral("indicadores-mensuales.csv"), "uf_ultimo_dia", "utm");
  const auto serie = lee(QStringLiteral("uf-utm-mensual-2018-2026.csv"), "uf_ultimo_dia", "utm");
  ASSERT_EQ(serie.size(), 108);
  int comparados = 0;
  for (auto it = mensual.cbegin(); it != mensual.cend(); ++it) {
    const auto s = serie.value(it.key());
    if (!it.value().first.isEmpty()) {
      EXPECT_DOUBLE_EQ(s.first.toDouble(), it.value().first.toDouble()) << it.key().toStdString();
      ++comparados;
    }
    if (!it.value().second.isEmpty()) {
      EXPECT_DOUBLE_EQ(s.second.toDouble(), it.value().second.toDouble()) << it.key().toStdString();
      ++comparados;
    }
  }
  EXPECT_EQ(comparados, 21 + 94);
}

// The number of holidays a year holds.
long FestivosDelAno(int ano) {
  return SqlEntero(QStringLiteral("SELECT count(*) FROM Festivos WHERE Fecha BETWEEN %1 AND %2")
                       .arg(DiaSerial(ano, 1, 1))
                       .arg(DiaSerial(ano, 12, 31)));
}

// A new base holds Chile's national holidays of 2018 to 2027, not the
// regional or local ones.
TEST_P(UpgradeTest, ANewBaseHoldsTheNationalHolidays) {
  if (IsSkipped()) return;
  gSeedValoresLegales = true;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Festivos")), 176);
  for (const QDate& d : {QDate(2026, 12, 8), QDate(2026, 12, 25), QDate(2026, 9, 18), QDate(2018, 1, 1), QDate(2027, 12, 25)})
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Festivos WHERE Fecha=%1").arg(DiaSerial(d.year(), d.month(), d.day()))),
              1)
        << d.toString(Qt::ISODate).toStdString();
  // Regional: the Pope's visit to Santiago, Arica's 7 June, Chillán's 20 August.
  for (const QDate& d : {QDate(2018, 1, 16), QDate(2026, 6, 7), QDate(2026, 8, 20)})
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Festivos WHERE Fecha=%1").arg(DiaSerial(d.year(), d.month(), d.day()))),
              0)
        << d.toString(Qt::ISODate).toStdString();
}

// An older base receives the holidays of the years that hold none; a year the
// user touched in the holidays window (a date added, or dates removed)
// stays as it is.
TEST_P(UpgradeTest, Step1041FillsOnlyTheYearsWithoutHolidays) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1040).version, 1040);
  // 2025: one local day the user added; 2026: Christmas alone, the rest removed.
  for (const QDate& d : {QDate(2025, 8, 20), QDate(2026, 12, 25)})
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(d.year(), d.month(), d.day())),
                      false),
              0);
  gSeedValoresLegales = true;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(FestivosDelAno(2025), 1);
  EXPECT_EQ(FestivosDelAno(2026), 1);
  EXPECT_EQ(FestivosDelAno(2018), 16);
  EXPECT_EQ(FestivosDelAno(2021), 22);
  EXPECT_EQ(FestivosDelAno(2027), 17);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Festivos")), 176 - 18 - 16 + 2);
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: paso 1041: feriados nacionales agregados en los años: "
                                                "2018, 2019, 2020, 2021, 2022, 2023, 2024, 2027")));
  // A second start finds no year left.
  SetVersion(1040);
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: paso 1041: ningún año sin feriados que completar")));
}

// Bonus types from the bonuses, and the bonus views over both tables.
TEST_P(UpgradeTest, BonusTypesAndBonusViews) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1030).version, 1030);
  const QString ins = QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Imponible, Valor, bInverso) VALUES ");
  ExecSql(gDbConn, ins + QStringLiteral("(1, 203001, 9, 'Bono Sala', 1, 1000, 0)"));
  ExecSql(gDbConn, ins + QStringLiteral("(1, 203002, 9, 'Bono Sala', 3, 500, 0)"));  // same text, other class
  ExecSql(gDbConn, ins + QStringLiteral("(1, 203002, 9, 'Ajuste', 2, 7, 1)"));
  ExecSql(gDbConn, ins + QStringLiteral("(1, 203002, 8, 'Ajuste 2', 2, 3, 2)"));  // second adjustment type
  TestDialogs().setAutoOk(true);  // the unique index of 1031 fails until 1032 renames
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TiposBono")), 4);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM TiposBono WHERE CodTBono LIKE 'AJSLD 000_'")), 2);
  EXPECT_EQ(SqlEntero(QStringLiteral(
                "SELECT count(*) FROM TiposBono WHERE CodTBono LIKE 'Bono 000_' AND Vigente=1")),
            2);
  EXPECT_TRUE(SchemaHasIndex(gDbConn->Database(), QStringLiteral("TiposBono"),
                             SchemaIndexName(QStringLiteral("TiposBono"), QStringLiteral("idx_CodTBono"))));
  const long tb = SqlEntero(QStringLiteral("SELECT min(idTBono) FROM TiposBono"));
  ExecSql(gDbConn, QStringLiteral("UPDATE TiposBono SET ImponTrib=4 WHERE idTBono=%1").arg(tb));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, Valor) VALUES (1, 9, 203002, %1, 40)").arg(tb));
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT BImpTrib, BNoImpNoTrib, BNoImpTrib, BImpNoTrib FROM QBonos "
                                            "WHERE idEmpresa=1 AND AnoMes=203002 AND idEmpl=9"));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(FldVal(rs, 0).toLongLong(), 0);
  EXPECT_EQ(FldVal(rs, 1).toLongLong(), 7);
  EXPECT_EQ(FldVal(rs, 2).toLongLong(), 500);
  EXPECT_EQ(FldVal(rs, 3).toLongLong(), 40);
  CloseRs(rs);
  // Bonuses and managed bonuses whose sums in a month are equal both count.
  const long adj = SqlEntero(QStringLiteral("SELECT min(idTBono) FROM TiposBono WHERE ImponTrib=2"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, Valor) VALUES (1, 8, 203002, %1, 3)").arg(adj));
  EXPECT_EQ(SqlEntero(QStringLiteral(
                "SELECT BNoImpNoTrib FROM QBonos WHERE idEmpresa=1 AND AnoMes=203002 AND idEmpl=8")),
            6);
}

// The keys of the tables the steps make hold alike on both engines.
TEST_P(UpgradeTest, KeysOfTheTablesOfTheSteps) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO Email (idUser, Account) VALUES (5, 'uno')"), false), 0);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 70000000, 1, 'Uno')"), false), 0);
  for (const char* sql : {
           "INSERT INTO Email (Account) VALUES ('sin usuario')",        // the user is the key
           "INSERT INTO Email (idUser, Account) VALUES (5, 'otra')",    // one account per user
           "INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 70000000, 2, 'Dos')",   // same RUT
           "INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 71000000, 1, 'Tres')",  // same code
       })
    EXPECT_LT(ExecSql(gDbConn, QString::fromLatin1(sql), false), 0) << sql;
}

// Attendance: an employee-month held twice before the key is merged into
// its latest row (the others logged with their values), other months and
// employees stay, and from then on the key refuses a second row.
TEST_P(UpgradeTest, AttendanceRowsMergedIntoTheLatestUnderTheirKey) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1037).version, 1037);
  struct Fila {
    long empl, mes;
    int dias;
  };
  const Fila filas[] = {{10, 202501, 18}, {10, 202501, 20}, {11, 202501, 7}, {10, 202502, 5},
                        {10, 202501, 21}, {12, 202501, 3},  {12, 202501, 4}};
  for (const Fila& f : filas)
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO AsistDiario (idEmpresa, AnoMes, idEmpl, DiasTrab, DiasFest, Diario) "
                                              "VALUES (1, %1, %2, %3, 4, 0)")
                                   .arg(f.mes)
                                   .arg(f.empl)
                                   .arg(f.dias),
                      false),
              0);
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  struct Queda {
    long empl, mes;
    int dias;
  };
  for (const Queda& q : {Queda{10, 202501, 21}, Queda{11, 202501, 7}, Queda{10, 202502, 5}, Queda{12, 202501, 4}}) {
    const QString de = QStringLiteral(" FROM AsistDiario WHERE idEmpl=%1 AND AnoMes=%2").arg(q.empl).arg(q.mes);
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Count(*)") + de), 1) << q.empl << " " << q.mes;
    EXPECT_EQ(SqlEntero(QStringLiteral("SELECT DiasTrab") + de), q.dias) << q.empl << " " << q.mes;
  }
  const QString log = readLog();
  EXPECT_EQ(log.count(QStringLiteral("paso 1038: asistencia repetida eliminada")), 3) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("empresa 1, mes 202501, empleado 10, días 18, festivos 4"))) << log.toStdString();
  EXPECT_LT(ExecSql(gDbConn, QStringLiteral("INSERT INTO AsistDiario (idEmpresa, AnoMes, idEmpl, DiasTrab) VALUES (1, 202502, 10, 1)"),
                    false),
            0);
  EXPECT_TRUE(DbClaveRepetida(gDbConn));
  EXPECT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO AsistDiario (idEmpresa, AnoMes, idEmpl, DiasTrab) VALUES (2, 202502, 10, 1)"),
                    false),
            0);
}

// The codes are copied only from a template newer than the last copy.
TEST_P(UpgradeTest, LabourCodesOnlyFromANewerTemplate) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  const QString tpl = TemplateDbPath();
  ASSERT_TRUE(QFileInfo::exists(tpl));
  const QString last = ReadIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("UpdDT"), QString());
  ASSERT_FALSE(last.isEmpty());

  // Same file at the next start: nothing is copied.
  ExecSql(gDbConn, QStringLiteral("UPDATE AFP SET CodDT=0"));
  UpdCodigosDT();
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='05'")), 0);

  // A template changed and newer: copied; a row without a code writes 0,
  // a database row missing from the template keeps its code.
  {
    DaoDatabase t = DaoOpenDatabase(tpl);
    ASSERT_TRUE(t);
    EXPECT_GE(KovDbDao::ExecSql(t, QStringLiteral("UPDATE AFP SET CodDT=NULL WHERE CodPrevired='03'"), true), 0);
    EXPECT_GE(KovDbDao::ExecSql(t, QStringLiteral("DELETE FROM AFP WHERE CodPrevired='08'"), true), 0);
    t->Close();
  }
  ExecSql(gDbConn, QStringLiteral("UPDATE AFP SET CodDT=77 WHERE CodPrevired IN ('03','08')"));
  QFile f(tpl);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
  f.close();
  UpdCodigosDT();
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='05'")), 14);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='03'")), 0);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='08'")), 77);
  EXPECT_NE(ReadIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("UpdDT"), QString()), last);

  // An older template: nothing.
  ExecSql(gDbConn, QStringLiteral("UPDATE AFP SET CodDT=0"));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
  f.close();
  UpdCodigosDT();
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='05'")), 0);
}

// A template made from other data than the program carries is made again,
// and its new date brings the codes in; a template put there by hand that
// is an Access file would be kept.
TEST_P(UpgradeTest, OutdatedTemplateIsMadeAgain) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  const QString tpl = TemplateDbPath();
  {
    DaoDatabase t = DaoOpenDatabase(tpl);
    ASSERT_TRUE(t);
    ASSERT_GE(KovDbDao::ExecSql(t, QStringLiteral("UPDATE TplInfo SET Hash='antigua'"), true), 0);
    ASSERT_GE(KovDbDao::ExecSql(t, QStringLiteral("UPDATE AFP SET CodDT=1"), true), 0);
    t->Close();
  }
  QFile f(tpl);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
  f.close();
  // The last copy was made a day ago: the old file alone would not be read.
  const double dayAgo = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(QDateTime::currentDateTime().addDays(-1)) / 86400000.0;
  WriteIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("UpdDT"), QString::number(dayAgo, 'f', 6));
  ExecSql(gDbConn, QStringLiteral("UPDATE AFP SET CodDT=0"));
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='05'")), 14);
  EXPECT_FALSE(QFileInfo::exists(tpl + QStringLiteral(".new")));
}

// The template made on a full disk (the data root's "Datos" on a disk with no
// room left): the log names the cause in the program's words, and no file is
// left in the template's place. Before, the log held SQLite's words alone
// ("database or disk is full").
TEST_P(UpgradeTest, ATemplateMadeOnAFullDiskIsLoggedInTheProgramsWords) {
  if (IsSkipped()) return;
  DiscoPequeno disco;
  if (!disco.Listo()) GTEST_SKIP() << disco.Motivo().toStdString();
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  // Another data root whose log is the test's and whose "Datos" is the full disk.
  QTemporaryDir raiz;
  ASSERT_TRUE(QFile::link(root() + QStringLiteral("/Log"), raiz.path() + QStringLiteral("/Log")));
  ASSERT_TRUE(QFile::link(disco.path(), raiz.path() + QStringLiteral("/Datos")));
  {
    QFile relleno(disco.path() + QStringLiteral("/relleno"));
    ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
    const QByteArray bloque(4096, 'r');
    while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
    }
  }
  const QString tpl = raiz.path() + QStringLiteral("/Datos/Tess2ComVacia.mdb");
  {
    const QScopedValueRollback<QString> otraRaiz(gAppPath, raiz.path());
    ASSERT_EQ(TemplateDbPath(), tpl);
    ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  }
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("CorrigeBaseMsSQL: no se pudo crear ") + tpl +
                           QStringLiteral(": el disco está lleno (no queda espacio)")))
      << log.toStdString();
  EXPECT_FALSE(QFileInfo::exists(tpl));
  EXPECT_FALSE(QFileInfo::exists(tpl + QStringLiteral(".new")));
}

// Columns added "NULL with a default": rows that exist keep NULL, later rows
// take the default; the steps that need a value set it themselves.
TEST_P(UpgradeTest, AddedColumnsLeaveExistingRowsNull) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1003).version, 1003);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (1, 1, 202001)"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Empresas (Rut, RazonSoc) VALUES ('76000000', 'Uno')"));
  ASSERT_EQ(CorrigeBaseVersion(1006).version, 1006);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Resumen WHERE DiasTrabLiq IS NULL")), 1);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (1, 1, 202002)"));
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT DiasTrabLiq FROM Resumen WHERE AnoMes=202002")), -1);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Empresas WHERE Estado=0")), 1);
}

// The data fixes of the steps on a few rows: SIS differences of
// reliquidations, the commune code of branches, the country of employees.
TEST_P(UpgradeTest, DataFixesOfTheSteps) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(1007).version, 1007);
  for (const char* sql : {
           "INSERT INTO Reliquidacion (idReliq, idEmpresa, idEmpl, AnoMes) VALUES (1, 1, 5, 202105)",
           "INSERT INTO Reliquidacion (idReliq, idEmpresa, idEmpl, AnoMes) VALUES (2, 1, 6, 202105)",
           "INSERT INTO DetReliq (idReliq, idEmpresa, idEmpl, AnoMes, SisEmpr) VALUES (1, 1, 5, 202103, 100)",
           "INSERT INTO DetReliq (idReliq, idEmpresa, idEmpl, AnoMes, SisEmpr) VALUES (1, 1, 5, 202104, 50)",
           "INSERT INTO DetReliq (idReliq, idEmpresa, idEmpl, AnoMes, SisEmpr) VALUES (2, 1, 6, 202103, 80)",
           "INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, CotSISEmpr) VALUES (1, 5, 202103, 100)",
           "INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, CotSISEmpr) VALUES (1, 5, 202104, 20)",
           "INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, CotSISEmpr) VALUES (1, 6, 202103, 80)",
       })
    ASSERT_GE(ExecSql(gDbConn, QString::fromLatin1(sql)), 0) << sql;
  const long idComuna = SqlEntero(QStringLiteral("SELECT idComuna FROM Comunas WHERE CodComuna=13101"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Sucursales (idEmpresa, Sucursal, idComuna) VALUES (1, 'Casa Matriz', %1)").arg(idComuna));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nacional) VALUES (1, '1', 0)"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nacional) VALUES (1, '2', 5)"));
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT DifSISEmpr FROM Reliquidacion WHERE idReliq=1")), 30);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT DifSISEmpr FROM Reliquidacion WHERE idReliq=2")), 0);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodComuna FROM Sucursales")), 13101);
  const long chile = SqlEntero(QStringLiteral("SELECT idPais FROM Paises WHERE CodPais='cl'"));
  EXPECT_GT(chile, 0);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT idPais FROM Empleados WHERE Rut='1'")), chile);
  EXPECT_NE(SqlEntero(QStringLiteral("SELECT idPais FROM Empleados WHERE Rut='2'")), chile);
  // Text columns compare without regard to case or accents' capitals.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Comunas WHERE Comuna='CAMIÑA'")), 1);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Paises WHERE Pais='PERÚ'")), 1);
}

ZDR_INSTANTIATE_DB_ENGINES(UpgradeTest);

}  // namespace
