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

}  // namespace

ZDR_INSTANTIATE_DB_ENGINES(MovPersonalTest);
