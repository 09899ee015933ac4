/*
 * Sets up and tears down the payroll fixtures and runs single SQL statements for the tests.
 * PayrollDbTest creates the base schema and resets the legal tables and caps. PayrollFullDbTest
 * then runs the upgrade to SchemaVersion and opens company 3. Each TearDown resets what its SetUp
 * set before handing over to its parent.
 */
#include "PayrollTestSupport.h"

#include "AppState.h"
#include "DbRefuse.h"
#include "EmprActual.h"
#include "TablasLegales.h"
#include "Topes.h"
#include "Upgrade.h"

void PayrollDbTest::SetUp() {
  DbEngineTest::SetUp();
  if (IsSkipped()) return;
  ASSERT_TRUE(SchemaEnsureBase());
  TablasLegalesReset();
  TopesLiqReset();
}

void PayrollDbTest::TearDown() {
  TablasLegalesReset();
  TopesLiqReset();
  DbEngineTest::TearDown();
}

void PayrollBaseLegalTest::SetUp() {
  DbEngineTest::SetUp();
  if (IsSkipped()) return;
  TablasLegalesReset();
  TopesLiqReset();
  gIdEmpresa = 3;
}

void PayrollBaseLegalTest::TearDown() {
  gIdEmpresa = 0;
  gAnoMesActual = 0;
  TablasLegalesReset();
  TopesLiqReset();
  DbEngineTest::TearDown();
}

QVariant ScalarVar(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  // A failed query returns a string value, which callers can tell apart from a null.
  if (!rs) return QVariant(QStringLiteral("<error>"));
  QVariant v;
  // No row leaves the QVariant null.
  if (!rs->Eof()) v = FldVal(rs, 0);
  CloseRs(rs);
  return v;
}

double ScalarDbl(const QString& sql) {
  const QVariant v = ScalarVar(sql);
  // The error string converts to 0 here, so only a NULL or missing row gives -99999.
  return v.isNull() ? -99999 : v.toDouble();
}

// ASSERT inside a void helper returns from ExecOk only; the calling test goes on after the failure
// is recorded.
void ExecOk(const QString& sql) { ASSERT_GE(ExecSql(gDbConn, sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString(); }

void PayrollFullDbTest::SetUp() {
  PayrollDbTest::SetUp();
  if (IsSkipped()) return;
  // failedStep 0 means the upgrade ran every step up to SchemaVersion.
  ASSERT_EQ(CorrigeBaseVersion(SchemaVersion()).failedStep, 0);
  gIdEmpresa = 3;
}

// Subclasses override this to stop at an older version.
int PayrollFullDbTest::SchemaVersion() const { return kVersionBDLast; }

void PayrollFullDbTest::TearDown() {
  gIdEmpresa = 0;
  PayrollDbTest::TearDown();
}

void RechazaInsert(const QString& table, bool pg) {
  const QString failed = RefuseStatements(table, QStringLiteral("INSERT"), pg,
                                          QStringLiteral("rechaza_") + table.toLower(), QStringLiteral("tr_rechaza_") + table);
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}
