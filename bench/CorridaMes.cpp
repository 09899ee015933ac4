// A month of ZDR_BENCH_N employees (1,000 unless told) with a year of
// history, run from the windows as a user runs it, against the floor
// (piso_mes: the same reads and writes on the raw engine API). Not a test:
// scripts/bench-month.sh runs it, on SQLite, and on PostgreSQL when
// ZDR_TEST_PG names a server. Prints one line per figure ("name value").
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <cstdio>
#include <ctime>
#include <functional>

#include "BenchMes.h"
#include "ClsCombo.h"
#include "DbStats.h"
#include "EmisionFixture.h"
#include "FrmEmitirLiq.h"
#include "FrmLRemuneraciones.h"
#include "FrmSueldos.h"
#include "GenPrevired.h"
#include "LstUtil.h"
#include "PrevLine.h"
#include "ReEmision.h"
#include "ValoresMes.h"

namespace {

double Cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Seconds of wall time of f.
double Mide(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e9;
}

class CorridaMes : public EmisionTest {
 protected:
  void SetUp() override {
    EmisionTest::SetUp();
    if (IsSkipped()) return;
    // The Previred file's codes and folder (as the file's own tests have them).
    PrevLineDefaults();
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE idEmpresa=3"));
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired) VALUES (1, 'FONASA', '07'), "
                          "(3, 'Colmena', '02')"));
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja=1"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (1, 'Los Andes', '02')"));
    QDir().mkpath(gAppPath + QStringLiteral("/Previred"));
  }
  void TearDown() override {
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    EmisionTest::TearDown();
  }
  // The floor program on this test's database; its line, or "" with the failure printed.
  QString Piso(const QStringList& args) {
    QStringList a;
    if (isPg()) {
      const QString esquema = ScalarVar(QStringLiteral("SELECT current_schema()")).toString();
      a << QStringLiteral("pg")
        << qEnvironmentVariable("ZDR_TEST_PG") + QStringLiteral(" options='-c search_path=") + esquema +
               QStringLiteral("'");
    } else {
      a << QStringLiteral("sqlite") << gDbConn->Database().databaseName();
    }
    QProcess p;
    p.start(QStringLiteral(ZDR_PISO_MES), a + args);
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitCode() != 0 || out.isEmpty())
      ADD_FAILURE() << "piso_mes: " << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return out;
  }
  // The number after `clave` in the floor's line.
  static double Valor(const QString& linea, const QString& clave) {
    const QRegularExpression re(QStringLiteral("([0-9.]+) ") + QRegularExpression::escape(clave));
    const auto m = re.match(linea);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
  }
  static void Imprime(const char* nombre, double v, const char* unidad) {
    std::printf("%-34s %10.3f %s\n", nombre, v, unidad);
    std::fflush(stdout);
  }
};

TEST_P(CorridaMes, Run) {
  if (IsSkipped()) return;
  const int n = qEnvironmentVariableIntValue("ZDR_BENCH_N") > 0 ? qEnvironmentVariableIntValue("ZDR_BENCH_N") : 1000;
  const int meses = 12;
  const char* motor = isPg() ? "PostgreSQL" : "SQLite";
  std::printf("== %s, %d employees, %d months of history\n", motor, n, meses);
  QString error;
  Imprime("fixture", Mide([&] { ASSERT_TRUE(BenchMesEmpleados(n, meses, &error)) << error.toStdString(); }), "s");
  // The month's payslips once (the history copies them), then the earlier months.
  ValoresMesLiq valores;
  ASSERT_TRUE(LeeValoresMesLiq(kBenchAnoMes, valores));
  const double primera = Mide([&] {
    for (int i = 0; i < n; ++i) {
      RegLiqEmpl r;
      r.idEmpl = kBenchPrimerId + i;
      r.AnoMes = kBenchAnoMes;
      ASSERT_TRUE(ReEmiteLiqEmpl(r, QStringLiteral("Bench"), nullptr, &valores));
    }
  });
  Imprime("first issue (engine)", primera * 1000 / n, "ms/employee");
  Imprime("history", Mide([&] { ASSERT_TRUE(BenchMesHistorial(meses, &error)) << error.toStdString(); }), "s");
  // Statistics as a database in use has them.
  if (isPg()) ExecSql(gDbConn, QStringLiteral("ANALYZE"), false);
  ASSERT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND idEmpl>=%1").arg(kBenchPrimerId)),
            double(n) * meses);

  // The windows, opened as the menu opens them.
  Imprime("open salary grid (FrmSueldos)", Mide([] {
            FrmSueldos f;
            f.show();
            QCoreApplication::processEvents();
          }),
          "s");
  std::unique_ptr<FrmEmitirLiq> f;
  Imprime("open emission window", Mide([&] {
            f = std::make_unique<FrmEmitirLiq>();
            f->show();
            QCoreApplication::processEvents();
          }),
          "s");
  ASSERT_EQ(f->Lista().ListCount(), n + 3);
  Imprime("\"Seleccionar todas\"", Mide([&] {
            TestDialogs().answer(MsgResult::No);
            f->findChild<CommandButton*>(QStringLiteral("bt_Sel"))->click();
          }),
          "s");
  ASSERT_EQ(f->LsEmpl()->SelCount(), n + 3);
  // "Generar" for all: the window's run, every employee re-issued.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  DbStatsReset();
  const double ventana = Mide([&] { f->findChild<CommandButton*>(QStringLiteral("Bt_GenLiq"))->click(); });
  const DbStats st = DbStatsRead();
  EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Recuerde que debe imprimir las liquidaciones generadas."))
      << TestDialogs().messages().join(QStringLiteral("\n")).left(2000).toStdString();
  EXPECT_EQ(f->LsEmpl()->SelCount(), 0);
  f.reset();
  const double porEmpl = ventana * 1000 / (n + 3);
  Imprime("\"Generar\" (window run)", porEmpl, "ms/employee");
  Imprime("  statements", double(st.statements) / (n + 3), "per employee");
  const QString piso = Piso({QStringLiteral("liq"), QStringLiteral("3"), QString::number(kBenchAnoMes),
                             QString::number(kBenchPrimerId), QString::number(n)});
  const double pisoEmpl = Valor(piso, QStringLiteral("s wall")) * 1000 / n;
  Imprime("floor (same reads and writes)", pisoEmpl, "ms/employee");
  Imprime("ratio window/floor", pisoEmpl > 0 ? porEmpl / pisoEmpl : 0, "x");

  Imprime("open salary book", Mide([] {
            FrmLRemuneraciones l;
            l.Prepare(false);
            l.show();
            QCoreApplication::processEvents();
          }),
          "s");

  // The Previred file of the month, against the floor's pass over its rows.
  PrevSeleccion s;
  s.modo = QStringLiteral("PREVIRED");
  s.carpetaTrabajo = gAppPath + QStringLiteral("/Previred");
  s.ano = kBenchAnoMes / 100;
  s.mes = kBenchAnoMes % 100;
  const double c0 = Cpu();
  const PrevResultado pr = GenArchPrevired(s);
  const double prev = Cpu() - c0;
  ASSERT_TRUE(pr.generado) << pr.error.toStdString();
  EXPECT_EQ(pr.procesados, n + 3);
  Imprime("Previred file", prev, "s CPU");
  const QString pisoPrev = Piso({QStringLiteral("previred"), QStringLiteral("3"), QString::number(kBenchAnoMes),
                                 gAppPath + QStringLiteral("/piso-previred.txt")});
  const double pisoPrevCpu = Valor(pisoPrev, QStringLiteral("s CPU")) + 0;
  // On PostgreSQL the server's share is not in the client's CPU: wall time too.
  Imprime("floor Previred", pisoPrevCpu, "s CPU");
  Imprime("ratio Previred/floor", pisoPrevCpu > 0 ? prev / pisoPrevCpu : 0, "x");
}

ZDR_INSTANTIATE_DB_ENGINES(CorridaMes);

}  // namespace
