// The month-table stores as their writers call them, on both engines.
#include <gtest/gtest.h>

#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "PayrollTestSupport.h"
#include "TablaMes.h"

namespace {

class TablaMesTest : public PayrollFullDbTest {
 protected:
  // Runs the statements as the engine does, remembering them.
  EjecutaMes Ejecuta() {
    return [this](const QString& sql, const QVariantList& v, long id) {
      sentencias << sql;
      return EjecutaMesDirecto(false)(sql, v, id);
    };
  }
  QStringList sentencias;
  static double N(const QString& sql) { return ScalarDbl(sql); }
};

// Insert, update and delete by the flag: the company and month of the
// insert, the values an insert adds and an update sets, the blank text a
// column keeps instead of NULL, and the company named beside the identity,
// so another company's row of the same identity is never touched.
TEST_P(TablaMesTest, ARowIsWrittenByItsFlagAndOnlyInItsCompany) {
  if (IsSkipped()) return;
  const TablaMes& t = TablaBonos();
  FilaMes f;
  f.valores = {{"idEmpl", V(41)}, {"Descrip", QStringLiteral("Bono producción")}, {"Monto", 25000.0},
               {"TipoValor", 2}, {"Imponible", 1}};
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202403, f, Ejecuta()));
  f.id = static_cast<long>(N("SELECT idBono FROM Bonos WHERE idEmpresa=3 AND AnoMes=202403 AND idEmpl=41"));
  ASSERT_GT(f.id, 0);
  EXPECT_EQ(N("SELECT bInverso FROM Bonos WHERE idBono=" + QString::number(f.id)), 0);

  // The engine's value of the row, then the user's change clears it.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Valor", 25000.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Valor FROM Bonos WHERE idBono=" + QString::number(f.id)), 25000);
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Monto", 30000.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Monto FROM Bonos WHERE idBono=" + QString::number(f.id)), 30000);
  EXPECT_EQ(N("SELECT Count(*) FROM Bonos WHERE Valor IS NULL AND idBono=" + QString::number(f.id)), 1);
  // A writer that keeps what the run computed (it discards the payslip by
  // its own rule) leaves the value as stored.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Valor", 30000.0}}}, Ejecuta()));
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Descrip", QStringLiteral("Bono")}}, true},
                            Ejecuta()));
  EXPECT_EQ(N("SELECT Valor FROM Bonos WHERE idBono=" + QString::number(f.id)), 30000);
  EXPECT_FALSE(sentencias.last().contains(QLatin1String("Valor"))) << sentencias.last().toStdString();

  // Another company's identity: nothing written, nothing deleted.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 4, 202403, {f.id, {{"Monto", 1.0}}}, Ejecuta()));
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("D"), 4, 202403, {f.id, {}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Monto FROM Bonos WHERE idBono=" + QString::number(f.id)), 30000);
  for (const QString& s : sentencias)
    if (!s.startsWith(QLatin1String("INSERT"))) EXPECT_TRUE(s.contains(QLatin1String("idEmpresa=?"))) << s.toStdString();

  // A blank text: NULL, or the blank a column keeps instead; a row moved
  // to another month.
  FilaMes a{0, {{"idEmpl", V(41)}, {"Descrip", QString()}, {"Monto", 1000.0}, {"Dia", 5}, {"AnoMes", V(202404)}}};
  ASSERT_TRUE(TablaMesGraba(TablaAnticipos(), QStringLiteral("I"), 3, 202403, a, Ejecuta()));
  EXPECT_EQ(N("SELECT Count(*) FROM Anticipos WHERE idEmpresa=3 AND AnoMes=202404 AND Descrip IS NULL"), 1);
  FilaMes l{0, {{"idEmpl", V(41)}, {"DiaInicio", 3}, {"nDias", 2}, {"NumLicencia", QString()}}};
  ASSERT_TRUE(TablaMesGraba(TablaLicencias(), QStringLiteral("I"), 3, 202403, l, Ejecuta()));
  EXPECT_EQ(N("SELECT Count(*) FROM Licencias WHERE idEmpresa=3 AND AnoMes=202403 AND NumLicencia=' '"), 1);

  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("D"), 3, 202403, {f.id, {}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Count(*) FROM Bonos WHERE idBono=" + QString::number(f.id)), 0);
  // No flag, or a deletion of a row never stored: nothing is sent.
  const auto n = sentencias.size();
  EXPECT_TRUE(TablaMesGraba(t, QString(), 3, 202403, f, Ejecuta()));
  EXPECT_TRUE(TablaMesGraba(t, QStringLiteral("D"), 3, 202403, {0, {}}, Ejecuta()));
  EXPECT_EQ(sentencias.size(), n);
}

// A column the table does not have writes nothing.
TEST_P(TablaMesTest, AColumnNotInTheTableWritesNothing) {
  if (IsSkipped()) return;
  FilaMes f{0, {{"idEmpl", V(41)}, {"Montos", 1.0}}};
  EXPECT_FALSE(TablaMesGraba(TablaAnticipos(), QStringLiteral("I"), 3, 202403, f, Ejecuta()));
  EXPECT_TRUE(sentencias.isEmpty());
  EXPECT_EQ(N("SELECT Count(*) FROM Anticipos"), 0);
}

// The pesos the payroll run computes from a savings row are written through
// the row's store, yet a window's save never compares them with what its
// load read: a run between the load and the save is no other user's change.
// A user's change of a Cuenta 2 row clears its computed pesos.
TEST_P(TablaMesTest, TheRunsComputedPesosAreWrittenButNeverCompared) {
  if (IsSkipped()) return;
  struct Caso {
    const TablaMes& t;
    QVariantMap fila, pesos;
  };
  const Caso casos[] = {
      {TablaAPVEmp(), {{"idEmpl", V(41)}, {"TipoAPV", 2}, {"ValorAPV", 50000.0}},
       {{"ValorAPVPs", 50000}, {"ValorDepConvPs", 1000}}},
      {TablaAPVCEmp(), {{"idEmpl", V(41)}, {"TipoAPV", 2}, {"ValorEmpleado", 100.0}},
       {{"ValorPsEmpleado", 100}, {"ValorPsEmpresa", 200}}},
      {TablaCuenta2Emp(), {{"idEmpl", V(41)}, {"TipoCuenta2", 2}, {"ValorCuenta2", 12345.0}},
       {{"ValorCuenta2Ps", 12345}}},
  };
  for (const Caso& c : casos) {
    const QString tabla = QString::fromLatin1(c.t.tabla), id = QString::fromLatin1(c.t.campoId);
    ASSERT_TRUE(TablaMesGraba(c.t, QStringLiteral("I"), 3, 202403, {0, c.fila}, Ejecuta())) << c.t.tabla;
    const long fila = static_cast<long>(N("SELECT Max(" + id + ") FROM " + tabla));
    ASSERT_TRUE(TablaMesGraba(c.t, QStringLiteral("U"), 3, 202403, {fila, c.pesos}, Ejecuta())) << c.t.tabla;
    for (auto it = c.pesos.cbegin(); it != c.pesos.cend(); ++it) {
      EXPECT_EQ(N("SELECT " + it.key() + " FROM " + tabla + " WHERE " + id + "=" + QString::number(fila)),
                it.value().toDouble())
          << it.key().toStdString();
      // Computed: the month frame never compares it with what its load read.
      const CampoMes* campo = c.t.Campo(it.key());
      EXPECT_TRUE(campo && campo->calculado) << it.key().toStdString();
    }
  }
  const long c2 = static_cast<long>(N("SELECT Max(idCuenta2Emp) FROM Cuenta2Emp"));
  ASSERT_TRUE(TablaMesGraba(TablaCuenta2Emp(), QStringLiteral("U"), 3, 202403, {c2, {{"ValorCuenta2", 1.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT ValorCuenta2Ps FROM Cuenta2Emp WHERE idCuenta2Emp=" + QString::number(c2)), 0);
}

// Rows of a group that point at the first one (a vacation over several
// months): the first insert gives back its identity, the others store it;
// a row refused leaves none of the group.
TEST_P(TablaMesTest, AGroupInsertGivesBackTheNewIdentity) {
  if (IsSkipped()) return;
  const TablaMes& t = TablaDiasLibres();
  auto fila = [](int dia, long inicio) {
    return FilaMes{0, {{"idEmpl", V(41)}, {"Tipo", 1}, {"DiaInicio", dia}, {"nDias", 2.0}, {"IdInicio", V(inicio)}}};
  };
  long id = 0;
  {
    GrabaTx tx(gDbConn, QStringLiteral("vacaciones"));
    ASSERT_TRUE(tx.Started());
    ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202403, fila(30, 0), EjecutaMesEn(tx, t, id)));
    ASSERT_GT(id, 0);
    ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202404, fila(1, id), EjecutaMesEn(tx)));
    ASSERT_TRUE(tx.Commit());
  }
  EXPECT_EQ(N("SELECT Count(*) FROM DiasLibres d INNER JOIN DiasLibres p ON d.IdInicio=p.idDia WHERE p.AnoMes=202403 "
              "AND p.DiaInicio=30 AND d.AnoMes=202404 AND d.idEmpresa=3"),
            1);

  // A later statement of the group fails: the first row goes too.
  long otro = 0;
  {
    GrabaTx tx(gDbConn, QStringLiteral("vacaciones"));
    ASSERT_TRUE(tx.Started());
    ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202405, fila(30, 0), EjecutaMesEn(tx, t, otro)));
    EXPECT_GT(otro, 0);
    tx.Exec(QStringLiteral("INSERT INTO TablaQueNoExiste (x) VALUES (1)"));
    EXPECT_FALSE(tx.Commit());
  }
  EXPECT_EQ(N("SELECT Count(*) FROM DiasLibres WHERE AnoMes=202405"), 0);
}

ZDR_INSTANTIATE_DB_ENGINES(TablaMesTest);

}  // namespace
