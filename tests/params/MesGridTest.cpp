// The month-grid frame on its own: a small window over the salary rows of
// one month (employee, base salary, zone), written as the next month windows
// will be: its column table, one row source, the writer the table derives and
// the guards of the save.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "BorraLiq.h"
#include "Controls.h"
#include "GrabaTx.h"
#include "GridRows.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

namespace {
constexpr int cEmpl = 0, cBase = 1, cZona = 2, cId = 3, cFlag = 4;
constexpr long kMesGrid = 202403;

// The window a month grid makes of the frame.
class VentanaPrueba : public QDialog {
 public:
  VentanaPrueba() {
    w = ArmaMesGridVentana(this, QStringLiteral("FrmPrueba"), QStringLiteral("Prueba"), true, {},
                           {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")},
                            {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}});
    mg = std::make_unique<MesGrid>(w.grid, cId, cFlag);
    w.grid->SetFixedRows(1);
    w.grid->SetFixedCols(0);
    using C = MesGridCol;
    mg->DefineColumnas({C{.titulo = QStringLiteral("Empleado"), .ancho = 900, .alinea = 7, .editor = C::Numero,
                          .maxLen = 5, .decimales = 0, .campo = QStringLiteral("idEmpl")},
                        C{.titulo = QStringLiteral("Sueldo base"), .ancho = 1300, .alinea = 7, .editor = C::Numero,
                          .maxLen = 9, .decimales = 0, .campo = QStringLiteral("SueldoBase")},
                        C{.titulo = QStringLiteral("Zona"), .ancho = 700, .alinea = 7, .editor = C::Numero,
                          .maxLen = 3, .decimales = 0, .campo = QStringLiteral("idZona"), .bloqueada = false},
                        C{}, C{}});
    mg->MsgCerrado = QStringLiteral("Mes cerrado.");
    mg->PrimeraColOculta = cId;
  }
  void Busca() {
    mg->AnoMesBuscado = kMesGrid;
    mg->Buscado = true;
    mg->Carga(QStringLiteral("SELECT idSueldos, idEmpl, SueldoBase, idZona FROM Sueldos WHERE idEmpresa=? AND AnoMes=? "
                             "ORDER BY idEmpl"),
              {QVariant(static_cast<qlonglong>(gIdEmpresa)), QVariant(static_cast<qlonglong>(kMesGrid))},
              QStringLiteral("idSueldos"), false, 3);
  }
  bool Aceptar() {
    const MesGridEscritor e{.tabla = QStringLiteral("Sueldos"),
                            .camposFijos = {QStringLiteral("idEmpresa"), QStringLiteral("AnoMes")},
                            .valoresFijos = {QVariant(static_cast<qlonglong>(gIdEmpresa)),
                                             QVariant(static_cast<qlonglong>(kMesGrid))},
                            .campoId = QStringLiteral("idSueldos"),
                            .colPrueba = cEmpl,
                            .campoTocado = QStringLiteral("idEmpl"),
                            .colTocado = cEmpl};
    MesGridGuarda g{.privilegio = PrivIngRemun, .msgNoBuscado = QStringLiteral("Busque el mes primero.")};
    g.invalida = [](GrabaTx& tx, const QList<long>& empleados) {
      InvalidaEmpleadosMes(tx, QStringLiteral("Prueba"), gIdEmpresa, kMesGrid, empleados,
                           [](long e) { return QStringLiteral("Empleado %1").arg(e); });
    };
    return mg->Guarda(e, g);
  }
  MesGridVentana w;
  std::unique_ptr<MesGrid> mg;
};
}  // namespace

class MesGridTest : public ParamsDbTest {
 protected:
  void SetUp() override {
    ParamsDbTest::SetUp();
    if (IsSkipped()) return;
    ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', 'Prueba SA', 202403)");
    emp = ScalarN("SELECT idEmpresa FROM Empresas WHERE RazonSoc='Prueba SA'");
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 0)").arg(emp));
    for (long e : {1, 2}) {
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, idZona) VALUES (%1, 202403, %2, "
                            "%3, 4)")
                 .arg(emp)
                 .arg(e)
                 .arg(e * 1000000));
      ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (%1, %2, 202403)").arg(emp).arg(e));
    }
    AbreEmpresa(emp, kMesGrid);
    TestDialogs().setAutoOk(true);  // the notices are checked where they matter
    TestDialogs().clearShown();
  }
  long Base(long e) {
    return ScalarN(QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE idEmpresa=%1 AND idEmpl=%2").arg(emp).arg(e));
  }
  long Filas() { return ScalarN(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=%1").arg(emp)); }
  long Liq(long e) {
    return ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1 AND idEmpl=%2").arg(emp).arg(e));
  }
  // Row 1 raised to 1.200.000, a new row for employee 3 with no zone, row 2 deleted.
  void TresCambios(VentanaPrueba& v) {
    FEd3Grid* g = v.w.grid;
    ASSERT_TRUE(EditaCelda(g, 1, cBase, QStringLiteral("1200000")));
    const int nueva = PrimeraLibre(g, cEmpl);
    ASSERT_TRUE(EditaCelda(g, nueva, cEmpl, QStringLiteral("3")));
    ASSERT_TRUE(EditaCelda(g, nueva, cBase, QStringLiteral("500000")));
    GridRowFlag(g, 2, QStringLiteral("D"), cId, cFlag, true);
  }
  long emp = 0;
};

TEST_P(MesGridTest, TheColumnTableDrivesTheLoadAndTheSave) {
  VentanaPrueba v;
  v.Busca();
  FEd3Grid* g = v.w.grid;
  EXPECT_EQ(g->TextMatrix(0, cBase), QStringLiteral("Sueldo base"));
  EXPECT_EQ(g->ColWidth(cId), 0);
  EXPECT_EQ(g->TextMatrix(1, cEmpl), QStringLiteral("1"));
  EXPECT_EQ(g->TextMatrix(2, cBase), QStringLiteral("2.000.000"));
  EXPECT_EQ(g->TextMatrix(2, cZona), QStringLiteral("4"));
  EXPECT_FALSE(g->TextMatrix(1, cId).isEmpty());
  TresCambios(v);
  // A blank zone is stored NULL.
  g->SetTextMatrix(1, cZona, QString());
  v.mg->MarcaFila(1);
  ASSERT_TRUE(v.Aceptar());
  EXPECT_EQ(Base(1), 1200000);
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=%1 AND idEmpl=1 AND idZona IS NULL")
                        .arg(emp)),
            1);
  EXPECT_EQ(Base(3), 500000);
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=%1 AND idEmpl=2").arg(emp)), 0);
  EXPECT_EQ(Filas(), 2);
  for (int r = 1; r < g->Rows(); ++r) EXPECT_TRUE(g->TextMatrix(r, cFlag).isEmpty()) << r;
  // Reloaded, the rows show what was stored.
  v.Busca();
  EXPECT_EQ(g->TextMatrix(1, cBase), QStringLiteral("1.200.000"));
  EXPECT_EQ(g->TextMatrix(2, cEmpl), QStringLiteral("3"));
}

TEST_P(MesGridTest, AChangedEmployeeMonthLosesItsPayslipInTheSameTransaction) {
  {
    VentanaPrueba v;
    v.Busca();
    ASSERT_TRUE(EditaCelda(v.w.grid, 1, cBase, QStringLiteral("1100000")));
    TestDialogs().clearShown();
    ASSERT_TRUE(v.Aceptar());
    EXPECT_EQ(Liq(1), 0);
    EXPECT_EQ(Liq(2), 1);
    // The notice follows the commit.
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("Empleado 1")));
  }
  // When the payslip cannot go, the salary change does not stay either.
  RechazaEn(QStringLiteral("Resumen"), QStringLiteral("DELETE"), isPg());
  VentanaPrueba v;
  v.Busca();
  ASSERT_TRUE(EditaCelda(v.w.grid, 2, cBase, QStringLiteral("2500000")));
  TestDialogs().clearShown();
  EXPECT_FALSE(v.Aceptar());
  EXPECT_EQ(Base(2), 2000000);
  EXPECT_EQ(Liq(2), 1);
  EXPECT_EQ(v.w.grid->TextMatrix(2, cFlag), QStringLiteral("U"));
  // One message, the failure: no notice of a deletion that did not happen.
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudieron grabar los cambios")));
}

TEST_P(MesGridTest, AFailingStatementChangesNothingAndKeepsTheWindow) {
  RechazaEn(QStringLiteral("Sueldos"), QStringLiteral("INSERT"), isPg());
  VentanaPrueba v;
  v.Busca();
  TresCambios(v);
  TestDialogs().clearShown();
  EXPECT_FALSE(v.Aceptar());
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].startsWith(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.")));
  EXPECT_EQ(Base(1), 1000000);
  EXPECT_EQ(Base(2), 2000000);
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Liq(1), 1);
  FEd3Grid* g = v.w.grid;
  EXPECT_EQ(g->TextMatrix(1, cBase), QStringLiteral("1.200.000"));
  EXPECT_EQ(g->TextMatrix(1, cFlag), QStringLiteral("U"));
  EXPECT_EQ(g->TextMatrix(FilaCon(g, cEmpl, QStringLiteral("3")), cFlag), QStringLiteral("I"));
  EXPECT_EQ(g->TextMatrix(2, cFlag), QStringLiteral("D"));
  EXPECT_FALSE(gDbConn->InTrans());
}

TEST_P(MesGridTest, TheGuardsRefuseInTheAction) {
  struct Caso {
    const char* nombre;
    std::function<void(VentanaPrueba&)> prepara;
    QString mensaje;
  };
  const std::vector<Caso> casos = {
      {"sin privilegio", [](VentanaPrueba&) { gPrivilegios = PrivMesesCerrados; },
       QString::fromUtf8(kMsgSinPrivGrabar)},
      {"mes cerrado", [](VentanaPrueba& v) { v.mg->MesCerrado = true; }, QStringLiteral("Mes cerrado.")},
      {"mes no buscado", [](VentanaPrueba& v) { v.mg->Buscado = false; }, QStringLiteral("Busque el mes primero.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    gPrivilegios = kPrivAdministrador;
    VentanaPrueba v;
    v.Busca();
    ASSERT_TRUE(EditaCelda(v.w.grid, 1, cBase, QStringLiteral("1300000")));
    c.prepara(v);
    TestDialogs().clearShown();
    EXPECT_FALSE(v.Aceptar());
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(TestDialogs().messages()[0], c.mensaje);
    EXPECT_EQ(Base(1), 1000000);
    EXPECT_EQ(Liq(1), 1);
    EXPECT_EQ(v.w.grid->TextMatrix(1, cFlag), QStringLiteral("U"));
  }
}

// Two workstations on one month: a second real connection changes or
// deletes a row after this window loaded it. The save compares what it loaded
// (NULL-safe) and refuses whole, keeping the window and what was typed; a row
// nobody else touched saves, and saves again from the same open window.
TEST_P(MesGridTest, ARowChangedOnAnotherWorkstationRefusesTheSave) {
  if (IsSkipped()) return;
  const QString borrado = QStringLiteral("Otro usuario eliminó un registro que se estaba modificando.");
  struct Caso {
    const char* nombre;
    QString otro;                              // the other workstation's statement (%1 the company)
    std::function<void(VentanaPrueba&)> aqui;  // this window's change, on row fila
    int fila;
    QString causa;  // "": the save goes through
  };
  const auto subeBase1 = [](VentanaPrueba& v) { ASSERT_TRUE(EditaCelda(v.w.grid, 1, cBase, QStringLiteral("1200000"))); };
  const std::vector<Caso> casos = {
      {"otro sube el sueldo", "UPDATE Sueldos SET SueldoBase=1500000 WHERE idEmpresa=%1 AND idEmpl=1", subeBase1, 1,
       MsgFilaModificada()},
      {"otro deja la zona vacía", "UPDATE Sueldos SET idZona=NULL WHERE idEmpresa=%1 AND idEmpl=1", subeBase1, 1,
       MsgFilaModificada()},
      {"otro borra la fila", "DELETE FROM Sueldos WHERE idEmpresa=%1 AND idEmpl=1", subeBase1, 1, borrado},
      {"otro cambia la fila que aquí se borra", "UPDATE Sueldos SET idZona=5 WHERE idEmpresa=%1 AND idEmpl=2",
       [](VentanaPrueba& v) { GridRowFlag(v.w.grid, 2, QStringLiteral("D"), cId, cFlag, true); }, 2,
       MsgFilaModificada()},
      {"otro cambia otra fila", "UPDATE Sueldos SET idZona=5 WHERE idEmpresa=%1 AND idEmpl=2", subeBase1, 1, QString()},
  };
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ExecOk(QStringLiteral("DELETE FROM Sueldos WHERE idEmpresa=%1").arg(emp));
    for (long e : {1, 2})
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, idZona) VALUES (%1, 202403, %2, "
                            "%3, 4)")
                 .arg(emp)
                 .arg(e)
                 .arg(e * 1000000));
    VentanaPrueba v;
    v.mg->Versiona(QStringLiteral("Sueldos"), QStringLiteral("idSueldos"),
                   {QStringLiteral("idEmpl"), QStringLiteral("SueldoBase"), QStringLiteral("idZona")});
    v.Busca();
    c.aqui(v);
    ASSERT_GE(ExecSql(otro, c.otro.arg(emp)), 0);
    const long antes = ScalarN(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=%1").arg(emp));
    TestDialogs().clearShown();
    if (c.causa.isEmpty()) {
      EXPECT_TRUE(v.Aceptar());
      EXPECT_EQ(Base(1), 1200000);
      // The window stays open: its next save compares with what this one stored.
      ASSERT_TRUE(EditaCelda(v.w.grid, 1, cBase, QStringLiteral("1250000")));
      EXPECT_TRUE(v.Aceptar());
      EXPECT_EQ(Base(1), 1250000);
      continue;
    }
    EXPECT_FALSE(v.Aceptar());
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(TestDialogs().messages()[0],
              QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") + c.causa);
    EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=%1").arg(emp)), antes);
    if (antes == 2) {
      EXPECT_NE(Base(1), 1200000);
    }
    EXPECT_FALSE(gDbConn->InTrans());
    // What was typed stays, flagged for the next try.
    EXPECT_FALSE(v.w.grid->TextMatrix(c.fila, cFlag).isEmpty());
  }
}

// The same instant on PostgreSQL: another workstation (a psql process of its
// own) has changed the row and holds it uncommitted while this window saves.
// The save waits for the other's commit, then finds the row no longer as
// loaded and refuses; the other's value stays.
TEST_P(MesGridTest, ASaveWaitingForAnotherWorkstationsCommitSeesItsChange) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "SQLite's write lock lets no two saves overlap";
  const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
  if (psql.isEmpty()) GTEST_SKIP() << "psql is not installed";
  VentanaPrueba v;
  v.mg->Versiona(QStringLiteral("Sueldos"), QStringLiteral("idSueldos"),
                 {QStringLiteral("idEmpl"), QStringLiteral("SueldoBase"), QStringLiteral("idZona")});
  v.Busca();
  ASSERT_TRUE(EditaCelda(v.w.grid, 1, cBase, QStringLiteral("1200000")));
  const DbConnectParams& p = params();
  QProcess otro;
  otro.start(psql,
             {QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
              QStringLiteral("BEGIN; UPDATE Sueldos SET SueldoBase=1500000 WHERE idEmpresa=%1 AND idEmpl=1; "
                             "SELECT pg_sleep(1); COMMIT;")
                  .arg(emp),
              QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 options=-csearch_path=%5")
                  .arg(p.host)
                  .arg(p.port)
                  .arg(p.database, p.user, p.schema)});
  ASSERT_TRUE(otro.waitForStarted());
  // The other's UPDATE is done once its transaction holds an id of its own
  // (given at its first write): the activity shows the whole command line
  // from its start, before the UPDATE has run.
  QElapsedTimer espera;
  espera.start();
  while (ScalarN(QStringLiteral(
                     "SELECT Count(*) FROM pg_stat_activity a JOIN pg_locks l ON l.pid=a.pid "
                     "WHERE a.pid<>pg_backend_pid() AND a.state='active' AND l.locktype='transactionid' "
                     "AND l.granted AND a.query LIKE '%%pg_sleep%%' AND a.query LIKE '%%%1%%'")
                     .arg(emp)) == 0) {
    ASSERT_LT(espera.elapsed(), 20000) << "the other workstation never got its row";
    QThread::msleep(20);
  }
  TestDialogs().clearShown();
  EXPECT_FALSE(v.Aceptar());
  ASSERT_TRUE(otro.waitForFinished(20000));
  EXPECT_EQ(otro.exitCode(), 0) << otro.readAllStandardError().toStdString();
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(
      TestDialogs().messages()[0],
      QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") + MsgFilaModificada());
  EXPECT_EQ(Base(1), 1500000);
  EXPECT_EQ(v.w.grid->TextMatrix(1, cFlag), QStringLiteral("U"));
}

ZDR_INSTANTIATE_DB_ENGINES(MesGridTest);
