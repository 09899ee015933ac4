#pragma once
// Shared pieces of the payroll tests: a database with the full schema and a
// few helpers to read single values.
#include <QString>
#include <QVariant>

#include "Db.h"
#include "DbTestSupport.h"
#include "Liquidacion.h"
#include "TablaMes.h"

// A test database with the base schema and every upgrade step.
class PayrollDbTest : public DbEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The same with every upgrade step run (the payslip tables' later columns)
// and company 3 open.
class PayrollFullDbTest : public PayrollDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The schema version the upgrade stops at (an older database for the
  // upgrade's own tests).
  virtual int SchemaVersion() const;
};

// A test on the legal values a payroll office finds in its database (the base
// is made by PreparaBaseLegal, DbTestSupport.h): the engine's legal tables
// reset, company 3 open.
class PayrollBaseLegalTest : public DbEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The options of a stage run on its own: a reliquidation (idReliq) or an
// ordinary calculation, a simulation or not; it stores.
inline OpcLiq OpcEtapa(int32_t idReliq, bool simulacion) {
  OpcLiq o;
  o.idReliq = idReliq;
  o.Simulacion = simulacion;
  return o;
}

double ScalarDbl(const QString& sql);
QVariant ScalarVar(const QString& sql);
void ExecOk(const QString& sql);

// Makes every INSERT into the table fail (a trigger), on either engine.
void RechazaInsert(const QString& table, bool pg);
