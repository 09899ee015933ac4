/*
 * Fixture for the company tests. SetUp brings the test database to the latest schema version. It
 * then resets the session globals to user 1 with administrator privileges, no company open and no
 * company filter. TearDown clears the company globals again before the base teardown. The helpers
 * insert a company and return its generated id, read the first column of a query's first row as a
 * number, as text or as a null flag, and install a trigger that makes one kind of statement fail
 * on a table. Every helper works on the shared gDbConn, so it can only be used after SetUp has
 * succeeded.
 */
#include "CompanyTestSupport.h"

#include "Upgrade.h"

void CompanyDbTest::SetUp() {
  DbEngineTest::SetUp();
  // A skipped engine or a failed base setup leaves no usable connection, so the schema steps are
  // not attempted.
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(SchemaEnsureBase());
  // The upgrade must report the last schema version; otherwise the tests would run against an
  // older schema.
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  gIdUsuario = 1;
  gNomUsuario = QStringLiteral("administ");
  gPrivilegios = kPrivAdministrador;
  // Every company global is zeroed, so no company is open; a test that needs one sets gIdEmpresa
  // itself.
  gFiltroEmpresa = false;
  gEmprSeparadas = false;
  gIdEmpresa = 0;
  gAnoMesActual = 0;
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gEmprDatosEncab = EmprDatosEncabRec{};
  gEmprOpciones = EmprOpcionesRec{};
  OptValidRut = 1;
  // Information and warning boxes pass; questions need a queued answer.
  TestDialogs().setAutoOk(true);
}

void CompanyDbTest::TearDown() {
  // These are reset before the base teardown, so a company opened by one test does not leak into
  // the next.
  gIdEmpresa = 0;
  gEmprSeparadas = false;
  gFiltroEmpresa = false;
  DbEngineTest::TearDown();
}

long CompanyDbTest::AddEmpresa(const QString& razonSoc, const QString& rut, int estado) {
  // Every company gets AnoMes 202401. Both texts go through SqlEncStr, and the new idEmpresa is
  // returned.
  const long id = InsertOutputId(
      gDbConn,
      QStringLiteral("INSERT INTO Empresas (Rut, RazonSoc, AnoMes, Estado) VALUES ('%1', '%2', 202401, %3)")
          .arg(SqlEncStr(rut), SqlEncStr(razonSoc))
          .arg(estado),
      QStringLiteral("idEmpresa"));
  // This is EXPECT, not ASSERT, so the id is still returned and the caller goes on; a value of 0
  // or less means the insert failed.
  EXPECT_GT(id, 0);
  return id;
}

long CompanyDbTest::Scalar(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  // -99999 is returned when the query fails or yields no row, which keeps it apart from a real 0
  // such as an empty Count(*).
  long v = -99999;
  if (rs && !rs->Eof()) v = static_cast<long>(FldVal(rs, 0).toLongLong());
  CloseRs(rs);
  return v;
}

QString CompanyDbTest::Text(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  QString v = QStringLiteral("<none>");
  if (rs && !rs->Eof()) v = FldVal(rs, 0).toString();
  CloseRs(rs);
  return v;
}

bool CompanyDbTest::IsNull(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  // No row also gives false, so this cannot tell a missing row from a non-null value.
  bool v = rs && !rs->Eof() && rs->Fields(0).IsNull();
  CloseRs(rs);
  return v;
}

void CompanyDbTest::Refuse(const QString& table, const QString& what) {
  // PostgreSQL needs a trigger function before the trigger. The names are fixed, so a second call
  // on the same database fails its CREATE.
  if (isPg()) {
    ASSERT_GE(ExecSql(gDbConn,
                      QStringLiteral("CREATE FUNCTION zt_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                                     "EXCEPTION 'refused by test'; END $$"),
                      false),
              0)
        << gDbErrDesc.toStdString();
    // `what` and `table` are inserted raw, so `what` must be INSERT, UPDATE or DELETE.
    ASSERT_GE(ExecSql(gDbConn,
                      QStringLiteral("CREATE TRIGGER zt_refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION zt_refuse()")
                          .arg(what, table),
                      false),
              0)
        << gDbErrDesc.toStdString();
  } else {
    // Every other engine gets SQLite trigger syntax, where RAISE(ABORT) cancels the statement
    // inline.
    ASSERT_GE(ExecSql(gDbConn,
                      QStringLiteral("CREATE TRIGGER zt_refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused by "
                                     "test'); END")
                          .arg(what, table),
                      false),
              0)
        << gDbErrDesc.toStdString();
  }
}
