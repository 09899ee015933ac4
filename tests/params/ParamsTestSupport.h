#pragma once
// Pieces shared by the code-table, geography and company-month window tests:
// a database with the base schema, its seed rows and every upgrade step, the
// administrator's rights, and small helpers to drive the editable grids.
#include <QApplication>
#include <QVariant>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Db.h"
#include "DbTestSupport.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "DbRefuse.h"
#include "GridTestSupport.h"
#include "Privilegios.h"
#include "Upgrade.h"

class ParamsDbTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SchemaEnsureBase());
    ASSERT_EQ(CorrigeBaseMsSQL().failedStep, 0);
    gPrivilegios = kPrivAdministrador;
    gIdEmpresa = 0;
    gAnoMesActual = 0;
    gResForm = 0;
    gEmprOpciones = EmprOpcionesRec();
    gRegAnoMesEmpr = RegAnoMesEmprT();
  }
  void TearDown() override {
    gPrivilegios = 0;
    gIdEmpresa = 0;
    gAnoMesActual = 0;
    gEmprRangoAnoMes = EmprRangoAnoMesRec();
    gRegAnoMesEmpr = RegAnoMesEmprT();
    DbEngineTest::TearDown();
  }
  // Opens company id on its working month for the windows (and the year lists).
  void AbreEmpresa(long id, long anoMes) {
    gIdEmpresa = id;
    gAnoMesActual = anoMes;
    gEmprRangoAnoMes = {anoMes, anoMes};
  }
};

// A window test on the legal values a payroll office finds in its database:
// the base is made by PreparaBaseLegal (DbTestSupport.h), the user is the
// administrator.
class ParamsBaseLegalTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
  }
  void TearDown() override {
    gPrivilegios = 0;
    DbEngineTest::TearDown();
  }
};

inline QVariant Scalar(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  if (!rs) return QVariant(QStringLiteral("<error>"));
  QVariant v;
  if (!rs->Eof()) v = FldVal(rs, 0);
  CloseRs(rs);
  return v;
}
inline long ScalarN(const QString& sql) { return Scalar(sql).toLongLong(); }

inline void ExecOk(const QString& sql) {
  ASSERT_GE(ExecSql(gDbConn, sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString();
}

// Makes every statement of the kind ("INSERT", "UPDATE", "DELETE") on the
// table fail, on either engine.
inline void RechazaEn(const QString& table, const QString& op, bool pg) {
  const QString id = table.toLower() + QLatin1Char('_') + op.toLower();
  const QString failed = RefuseStatements(table, op, pg, QStringLiteral("rechaza_") + id, QStringLiteral("tr_rechaza_") + id);
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}

inline void MuestraVentana(QWidget* w) { ShowWindowOf(w); }
// Types text into a cell through its text editor; true when the cell took it
// (a cell that does not open is a failure of the test).
inline bool EditaCelda(FEd3Grid* g, int row, int col, const QString& text) {
  bool abre = false;
  const bool ok = GridTypeIn(g, row, col, text, &abre);
  if (!abre) ADD_FAILURE() << "cell " << row << "," << col << " did not open";
  return ok;
}
// Chooses an item of the column's list; true when the cell took it.
inline bool EligeCelda(FEd3Grid* g, int row, int col, const QString& item) { return GridChoose(g, row, col, item); }
// The first data row of the grid whose column holds the text (-1 none).
inline int FilaCon(FEd3Grid* g, int col, const QString& text) {
  for (int r = 1; r < g->Rows(); ++r)
    if (g->TextMatrix(r, col) == text) return r;
  return -1;
}
inline int PrimeraLibre(FEd3Grid* g, int col = 0) {
  for (int r = 1; r < g->Rows(); ++r)
    if (g->TextMatrix(r, col).isEmpty()) return r;
  return -1;
}
