#include "PayrollTestSupport.h"

#include "AppState.h"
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

QVariant ScalarVar(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  if (!rs) return QVariant(QStringLiteral("<error>"));
  QVariant v;
  if (!rs->Eof()) v = FldVal(rs, 0);
  CloseRs(rs);
  return v;
}

double ScalarDbl(const QString& sql) {
  const QVariant v = ScalarVar(sql);
  return v.isNull() ? -99999 : v.toDouble();
}

void ExecOk(const QString& sql) { ASSERT_GE(ExecSql(gDbConn, sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString(); }

void PayrollFullDbTest::SetUp() {
  PayrollDbTest::SetUp();
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseVersion(SchemaVersion()).failedStep, 0);
  gIdEmpresa = 3;
}

int PayrollFullDbTest::SchemaVersion() const { return kVersionBDLast; }

void PayrollFullDbTest::TearDown() {
  gIdEmpresa = 0;
  PayrollDbTest::TearDown();
}

void RechazaInsert(const QString& table, bool pg) {
  if (pg) {
    ExecOk(QStringLiteral("CREATE FUNCTION rechaza_%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1 rechazado'; END "
                          "$$ LANGUAGE plpgsql")
               .arg(table.toLower()));
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_%1 BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION rechaza_%2()")
               .arg(table, table.toLower()));
  } else {
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, '%1 rechazado'); END")
               .arg(table));
  }
}
