// The month-table stores as their writers call them, on both engines.
#include <gtest/gtest.h>

#include "Conv.h"
#include "Db.h"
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

ZDR_INSTANTIATE_DB_ENGINES(TablaMesTest);

}  // namespace
