// Statements, queries and stored texts on every engine.
#include <gtest/gtest.h>

#include "Db.h"
#include "DbTestSupport.h"

namespace {
// Fixture that, on each engine the suite runs with, creates a Personas table whose idPers key the
// database generates, so an insert can report the new row's id.
class DbRoundTripTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // Returns before the CREATE when the base fixture skipped this engine or already failed
    // fatally, since the statement would otherwise run on an unusable connection.
    if (IsSkipped() || HasFatalFailure()) return;
    // PostgreSQL needs SERIAL and SQLite AUTOINCREMENT for idPers to get a generated value that
    // InsertOutputId can hand back.
    const QString id = isPg() ? QStringLiteral("idPers SERIAL PRIMARY KEY")
                              : QStringLiteral("idPers INTEGER PRIMARY KEY AUTOINCREMENT");
    ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TABLE Personas (") + id + QStringLiteral(", Nombre ") +
                                  SqlTextType(60) + QStringLiteral(", Sueldo DOUBLE PRECISION, Hijos INTEGER)"),
                      false),
              0)
        << gDbErrDesc.toStdString();
  }

  // The Nombre of the row with the given id, read through FldVal.
  QString nombreDe(long id) {
    RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT Nombre FROM Personas WHERE idPers=") + QString::number(id));
    if (!rs || rs->Eof()) return QStringLiteral("<none>");
    // The column is asked for in lower case though declared Nombre; PostgreSQL folds unquoted
    // names to lower case, and the check relies on FldVal finding it on both engines.
    QString n = FldVal(rs, QStringLiteral("nombre")).toString();
    // Closed so the RsOpenCount check at the end of the test sees no recordset left open.
    CloseRs(rs);
    return n;
  }
};

TEST_P(DbRoundTripTest, InsertReturnsIdentityAndTextsComeBackUnchanged) {
  const QString texts[] = {
      QStringLiteral("O'Brien \"el Toro\""),
      QStringLiteral("línea 1\nlínea 2\r\nfin\tcon tab | barra"),
      QStringLiteral("JOSÉ MUÑOZ ÑANDÚ"),
      QStringLiteral("Calle 5½ depto ¼, £ ¥ ¤ ÿ ý þ ø Ø Ý Þ ÷ Ÿ"),
  };
  for (const QString& t : texts) {
    const long id = InsertOutputId(conn(),
                                   QStringLiteral("INSERT INTO Personas (Nombre, Sueldo) VALUES ('") + SqlEncStr(t) +
                                       QStringLiteral("', 1.5)"),
                                   QStringLiteral("idPers"));
    ASSERT_GT(id, 0) << gDbErrDesc.toStdString();
    EXPECT_EQ(nombreDe(id), t);
  }
  EXPECT_EQ(RsOpenCount(), 0);
}

TEST_P(DbRoundTripTest, EveryPrintableCharacterThroughEveryWritingRoutine) {
  QString all;
  // Starts at 33 so the text has no leading blank, which the stored-text decoding trims; equality
  // with all would fail otherwise.
  for (int c = 33; c <= 0x17F; ++c) all += QChar(c);
  // Adds characters past 0x17F, one outside the Basic Multilingual Plane, which QString holds as a
  // surrogate pair.
  all += QString::fromUtf8(" \t€ “comillas” – … ™ 😀 fin");
  const long viaInsert = InsertOutputId(
      conn(), QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('") + SqlEncStr(all) + QStringLiteral("')"),
      QStringLiteral("idPers"));
  ASSERT_GT(viaInsert, 0) << gDbErrDesc.toStdString();
  ASSERT_EQ(ExecSql(conn(), QStringLiteral("INSERT INTO Personas (Nombre, Hijos) VALUES ('") + SqlEncStr(all) +
                                QStringLiteral("', 1)")),
            1)
      << gDbErrDesc.toStdString();
  // The parameter is bound without SqlEncStr, so this third row shows whether the literal path and
  // the parameter path store the same text.
  ASSERT_EQ(ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre, Hijos) VALUES (?, 2)"), {all}), 1);
  RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT Nombre FROM Personas WHERE Nombre = '") + SqlEncStr(all) +
                                QStringLiteral("' ORDER BY idPers"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 3);  // all three stored alike
  for (; !rs->Eof(); rs->MoveNext()) EXPECT_EQ(FldStr(rs, QStringLiteral("Nombre")), all);
  CloseRs(rs);
}

// Runs every test once on SQLite and once on PostgreSQL, DbEngineName naming each instance.
INSTANTIATE_TEST_SUITE_P(Engines, DbRoundTripTest, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL),
                         DbEngineName);
}  // namespace
