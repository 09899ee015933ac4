// The store of personnel movements: cutting fixed-term ranges by month,
// reusing identical rows, refusals, and the deletion of fixed-term rows.
#include <QDate>

#include "AppState.h"
#include "DbTestSupport.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "MovPersonal.h"
#include "Upgrade.h"

namespace {

class MovPersonalTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SchemaEnsureBase());
    gIdEmpresa = 3;
    gAnoMesActual = 202512;
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    gIdEmpresa = 0;
    gAnoMesActual = 0;
    DbEngineTest::TearDown();
  }
  static long D(int y, int m, int d) { return DiaSerial(y, m, d); }
  static QString MMdd(long dia) {
    int y = 0, m = 0, d = 0;
    SerialYmd(dia, &y, &m, &d);
    return QStringLiteral("%1%2").arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
  }
  QString Filas() {
    RsPtr rs = OpenRs(conn(), "SELECT idEmpresa, AnoMes, TipoMov, Desde, Hasta FROM MovPersonal ORDER BY AnoMes, TipoMov, Desde");
    QStringList out;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      out << QStringLiteral("%1:%2:%3:%4-%5")
                 .arg(FldVal(rs, 0).toLongLong())
                 .arg(FldVal(rs, 1).toLongLong())
                 .arg(FldVal(rs, 2).toLongLong())
                 .arg(FldVal(rs, 3).toLongLong() ? MMdd(FldVal(rs, 3).toLongLong()) : "0")
                 .arg(FldVal(rs, 4).toLongLong() ? MMdd(FldVal(rs, 4).toLongLong()) : "0");
    }
    CloseRs(rs);
    return out.join(' ');
  }
};

TEST_P(MovPersonalTest, AddMovPersonalGrabaPorMesYRechazaLoQueNoCorresponde) {
  if (IsSkipped()) return;
  struct C {
    const char* nombre;
    long empl;
    int tipo;
    long desde, hasta;
    bool graba;
    const char* filas;
  } casos[] = {
      {"plazo fijo en tres meses", 9, 7, D(2025, 1, 15), D(2025, 3, 10), true,
       "3:202501:7:0115-0131 3:202502:7:0201-0228 3:202503:7:0301-0310"},
      {"plazo fijo abierto", 9, 7, D(2025, 1, 15), 0, true, "3:202501:7:0115-0"},
      {"plazo fijo de un mes", 9, 7, D(2025, 1, 15), D(2025, 1, 20), true, "3:202501:7:0115-0120"},
      {"licencia en dos meses", 9, 3, D(2025, 1, 25), D(2025, 2, 5), false, ""},
      {"retiro solo con término", 9, 2, 0, D(2025, 3, 15), true, "3:202503:2:0-0315"},
      {"código 0", 9, 0, D(2025, 1, 1), 0, false, ""},
      {"sin empleado", 0, 1, D(2025, 1, 1), 0, false, ""},
      {"indefinido sin inicio", 9, 1, 0, D(2025, 1, 1), false, ""},
  };
  for (const auto& c : casos) {
    ExecSql(conn(), "DELETE FROM MovPersonal");
    const long id = AddMovPersonal(c.empl, static_cast<int16_t>(c.tipo), c.desde, c.hasta);
    EXPECT_EQ(id > 0, c.graba) << c.nombre;
    EXPECT_EQ(Filas(), QString::fromUtf8(c.filas)) << c.nombre;
    if (c.graba) {
      // Again: the same rows and id, nothing added.
      EXPECT_EQ(AddMovPersonal(c.empl, static_cast<int16_t>(c.tipo), c.desde, c.hasta), id) << c.nombre;
      EXPECT_EQ(Filas(), QString::fromUtf8(c.filas)) << c.nombre;
    }
  }
  // The id of a cut range is its last month's row.
  ExecSql(conn(), "DELETE FROM MovPersonal");
  const long id = AddMovPersonal(9, 7, D(2025, 1, 15), D(2025, 3, 10));
  RsPtr rs = OpenRs(conn(), "SELECT AnoMes FROM MovPersonal WHERE idMovPersonal=" + QString::number(id));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(FldVal(rs, 0).toLongLong(), 202503);
  CloseRs(rs);
}

TEST_P(MovPersonalTest, DelMovPersonalTipo7BorraMesAMesYAvisaLosMesesCerrados) {
  if (IsSkipped()) return;
  AddMovPersonal(9, 7, D(2025, 10, 1), D(2026, 2, 28));
  AddMovPersonal(9, 1, D(2025, 11, 1), 0);
  AddMovPersonal(8, 7, D(2025, 11, 1), D(2025, 11, 30));
  const QString antes = Filas();
  DelMovPersonalTipo7(9, D(2025, 12, 20), D(2025, 11, 10));  // from after to: nothing
  DelMovPersonalTipo7(9, 0, D(2025, 11, 10));
  EXPECT_EQ(Filas(), antes);
  TestDialogs().clearShown();
  EXPECT_TRUE(DelMovPersonalTipo7(9, D(2025, 11, 10), D(2026, 1, 20)));
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("El mes Nov 2025 ya estaba cerrado, verifique si debe volver a calcular la liquidación.")});
  EXPECT_EQ(Filas(), QStringLiteral("3:202510:7:1001-1031 3:202511:1:1101-0 3:202511:7:1101-1130 3:202602:7:0201-0228"));
}

// The month's fixed-term movement of the by-project employees of March 2026:
// the range cut to the month, nothing for those with a hiring or contract
// movement, for other contract kinds or without a hire date; an employee
// whose only movement is a leave qualifies. A closed month gets nothing.
TEST_P(MovPersonalTest, GenMovPlazoFijoMesMarzo) {
  if (IsSkipped()) return;
  struct Caso {
    const char* nombre;
    int contrato;  // Resumen.ContrIndef
    long fIngreso, fTermino;
    int movPrevio;  // a movement of the month before the run (0: none)
    const char* esperado;  // the employee's code-7 rows of March after the run
  } casos[] = {
      {"contratado en marzo", 2, D(2026, 3, 10), D(2026, 5, 20), 0, "0310-0331"},
      {"sin fecha de termino", 2, D(2025, 5, 1), 0, 0, "0301-0331"},
      {"con contratacion indefinida", 2, D(2025, 5, 1), 0, 1, ""},
      {"con plazo fijo", 2, D(2025, 5, 1), 0, 7, "0301-0315"},
      {"con cambio de contrato", 2, D(2025, 5, 1), 0, 8, ""},
      {"se retira el 12", 2, D(2025, 5, 1), D(2026, 3, 12), 0, "0301-0312"},
      {"solo una licencia", 2, D(2025, 5, 1), 0, 3, "0301-0331"},
      {"sin fecha de ingreso", 2, 0, 0, 0, ""},
      {"plazo fijo", 0, D(2025, 5, 1), 0, 0, ""},
      {"indefinido", 1, D(2025, 5, 1), 0, 0, ""},
  };
  std::vector<long> ids;
  for (const Caso& c : casos) {
    const long id = InsertOutputId(conn(),
                                   QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nombre, FIngreso, FTermino, Activo) "
                                                  "VALUES (3, '1', 'x', %1, %2, 1)")
                                       .arg(c.fIngreso)
                                       .arg(c.fTermino),
                                   "idEmpl");
    ids.push_back(id);
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, ContrIndef) VALUES (3, 202603, %1, %2)")
                        .arg(id)
                        .arg(c.contrato));
    if (c.movPrevio)
      InsMovPersonalRow(202603, id, static_cast<int16_t>(c.movPrevio), D(2026, 3, 1),
                        c.movPrevio == 1 || c.movPrevio == 8 ? 0 : D(2026, 3, 15));
  }
  auto tipo7 = [&](long id) {
    RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT Desde, Hasta, AnoMes FROM MovPersonal WHERE TipoMov=7 AND idEmpresa=3 AND "
                                             "idEmpl=%1 ORDER BY Desde")
                                  .arg(id));
    QStringList out;
    for (; rs && !rs->Eof(); rs->MoveNext())
      out << MMdd(FldVal(rs, 0).toLongLong()) + "-" + MMdd(FldVal(rs, 1).toLongLong()) +
                 (FldVal(rs, 2).toLongLong() == 202603 ? "" : "?");
    CloseRs(rs);
    return out.join(' ');
  };
  // A closed month: nothing is written.
  ExecSql(conn(), "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (3, 202603, 1)");
  const QString antes = Filas();
  EXPECT_EQ(GenMovPlazoFijoMes(202603), 0);
  EXPECT_EQ(Filas(), antes);
  ExecSql(conn(), "UPDATE AnoMesEmpr SET Cierre=0");
  EXPECT_EQ(GenMovPlazoFijoMes(202603), 4);
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(tipo7(ids[i]), casos[i].esperado) << casos[i].nombre;
  // A second run finds the movements it recorded.
  EXPECT_EQ(GenMovPlazoFijoMes(202603), 0);
}

// The rewrite of a kept row: its refusals and the month of its start.
TEST_P(MovPersonalTest, UpdMovPersonal) {
  if (IsSkipped()) return;
  const long id = AddMovPersonal(9, 3, D(2025, 1, 10), D(2025, 1, 20));
  EXPECT_EQ(UpdMovPersonal(id, 9, 3, D(2025, 1, 25), D(2025, 2, 5)), -2);
  EXPECT_EQ(UpdMovPersonal(id, 9, 2, 0, D(2025, 3, 15)), -1);
  EXPECT_EQ(UpdMovPersonal(id, 0, 3, D(2025, 1, 25), D(2025, 1, 26)), -1);
  EXPECT_EQ(UpdMovPersonal(id, 9, 0, D(2025, 1, 25), D(2025, 1, 26)), -1);
  EXPECT_EQ(Filas(), QStringLiteral("3:202501:3:0110-0120"));
  EXPECT_EQ(UpdMovPersonal(id, 9, 3, D(2025, 2, 3), D(2025, 2, 5)), 1);
  EXPECT_EQ(Filas(), QStringLiteral("3:202502:3:0203-0205"));
  EXPECT_EQ(UpdMovPersonal(id + 100, 9, 3, D(2025, 2, 3), D(2025, 2, 5)), 0);
}

// The rewrite touches only the open company's row, and never turns a row
// into a copy of another one.
TEST_P(MovPersonalTest, UpdMovPersonalSoloDeLaEmpresaYSinDuplicar) {
  if (IsSkipped()) return;
  const long a = AddMovPersonal(9, 4, D(2025, 3, 3), D(2025, 3, 5));
  const long b = AddMovPersonal(9, 11, D(2025, 3, 10), D(2025, 3, 10));
  gIdEmpresa = 4;
  EXPECT_EQ(UpdMovPersonal(a, 9, 4, D(2025, 3, 17), D(2025, 3, 18)), 0);
  gIdEmpresa = 3;
  EXPECT_EQ(Filas(), QStringLiteral("3:202503:4:0303-0305 3:202503:11:0310-0310"));
  // Into b's values: refused, both rows stay as they were.
  EXPECT_EQ(UpdMovPersonal(a, 9, 11, D(2025, 3, 10), D(2025, 3, 10)), 0);
  EXPECT_EQ(Filas(), QStringLiteral("3:202503:4:0303-0305 3:202503:11:0310-0310"));
  // A row rewritten with its own values is no copy.
  EXPECT_EQ(UpdMovPersonal(b, 9, 11, D(2025, 3, 10), D(2025, 3, 10)), 1);
  EXPECT_EQ(UpdMovPersonal(a, 9, 11, D(2025, 3, 3), D(2025, 3, 5)), 1);
  EXPECT_EQ(Filas(), QStringLiteral("3:202503:11:0303-0305 3:202503:11:0310-0310"));
}

}  // namespace

ZDR_INSTANTIATE_DB_ENGINES(MovPersonalTest);
