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
  const QString t = table.toLower();
  if (pg) {
    ExecOk(QStringLiteral("CREATE FUNCTION rechaza_%1_%2() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1 rechazado'; "
                          "END $$ LANGUAGE plpgsql")
               .arg(t, op.toLower()));
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_%1_%2 BEFORE %3 ON %4 FOR EACH ROW EXECUTE FUNCTION rechaza_%1_%2()")
               .arg(t, op.toLower(), op, table));
  } else {
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_%1_%2 BEFORE %3 ON %4 BEGIN SELECT RAISE(ABORT, '%4 rechazado'); END")
               .arg(t, op.toLower(), op, table));
  }
}

// Types text into a cell through its text editor; true when the cell took it.
inline void MuestraVentana(QWidget* w) {
  QWidget* top = w->window();
  if (!top->isVisible()) {
    top->show();
    QApplication::processEvents();
  }
}
inline bool EditaCelda(FEd3Grid* g, int row, int col, const QString& text) {
  MuestraVentana(g);
  g->SetTopRow(row);
  g->SetRow(row);
  g->SetCol(col);
  const int k = g->EditCell(row, col);
  if (k != FEd3Grid::EditText || !g->EditBox()) {
    ADD_FAILURE() << "cell " << row << "," << col << " did not open";
    return false;
  }
  g->EditBox()->SetText(text);
  return g->CommitEdit();
}
// Chooses an item of the column's list; true when the cell took it.
inline bool EligeCelda(FEd3Grid* g, int row, int col, const QString& item) {
  MuestraVentana(g);
  g->SetTopRow(row);
  g->SetRow(row);
  g->SetCol(col);
  if (g->EditCell(row, col) != FEd3Grid::EditList || !g->EditListBox()) return false;
  ComboBox* l = g->EditListBox();
  const int i = l->findText(item);
  if (i < 0) {
    g->CancelEdit();
    return false;
  }
  l->SetListIndex(i);
  return g->IsEditing() ? g->CommitEdit() : g->TextMatrix(row, col) == item;
}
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
