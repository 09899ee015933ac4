#pragma once
// The personnel-record forms' tests: a database with the base schema and
// every upgrade step, company 1 open with a few employees, the rights to edit
// the records, today fixed on 10 March 2025, a recording printer; helpers
// that type and choose in the grid as a user does.
#include <QDate>
#include <QVariant>
#include <gtest/gtest.h>

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "DbTestSupport.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "FrmRrHhGrid.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "Privilegios.h"
#include "PrintSurface.h"
#include "Regional.h"
#include "TestSupport.h"
#include "Upgrade.h"

class RrHhTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SchemaEnsureBase());
    ASSERT_EQ(CorrigeBaseMsSQL().failedStep, 0);
    SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral(".")});
    gIdEmpresa = 1;
    gPrivilegios = kPrivEditaRrHh;
    gVerRolPrivado = true;
    gFiltroEmpresa = false;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    hoy = Dia(2025, 3, 10);
    SetHoyDayNumPrueba(hoy);
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter_ = SetPrinter(std::move(rec));
    gPrtDlg = &prtDlg_;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      gPrtDlg = nullptr;
      SetPrinter(std::move(oldPrinter_));
      SetHoyDayNumPrueba(0);
      SetRegionalSettingsOverride(std::nullopt);
      gIdEmpresa = 0;
      gPrivilegios = 0;
      gVerRolPrivado = false;
      gFiltroEmpresa = false;
      gEmprRazonSoc.clear();
    }
    DbEngineTest::TearDown();
  }

  static long Dia(int y, int m, int d) { return DateToDayNum(QDate(y, m, d)); }
  // Today in these tests: 10 March 2025.
  long hoy = 0;

  void Exec(const QString& sql) {
    ASSERT_GE(ExecSql(conn(), sql, false), 0) << sql.toStdString() << " " << gDbErrDesc.toStdString();
  }
  QVariant Val(const QString& sql) {
    RsPtr rs = OpenRs(conn(), sql, false);
    QVariant v = rs && !rs->Eof() ? FldVal(rs, 0) : QVariant(QStringLiteral("<none>"));
    CloseRs(rs);
    return v;
  }
  long Num(const QString& sql) { return Val(sql).toLongLong(); }
  // An active employee of company 1 (or of another one).
  long Empleado(const QString& apPaterno, const QString& nombres, long rut, long empresa = 1) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                                         "Nombre, Activo, NoLibroRemu, RolPrivado) VALUES (%1, '%2', ' ', '%3', '%4', "
                                         "'Soto', '%4 Soto, %3', 1, 0, 0)")
                              .arg(empresa)
                              .arg(rut)
                              .arg(nombres, SqlEncStr(apPaterno)),
                          QStringLiteral("idEmpl"));
  }
  // Makes every statement of the kind (INSERT, UPDATE, DELETE) on the table fail.
  void Rechaza(const QString& table, const QString& op) {
    const QString t = table.toLower();
    if (isPg()) {
      Exec(QStringLiteral("CREATE FUNCTION rrhh_rechaza_%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1 "
                          "rechazado'; END $$ LANGUAGE plpgsql")
               .arg(t));
      Exec(QStringLiteral("CREATE TRIGGER rrhh_tr_%1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION rrhh_rechaza_%1()")
               .arg(t, op, table));
    } else {
      Exec(QStringLiteral("CREATE TRIGGER rrhh_tr_%1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%3 rechazado'); END")
               .arg(t, op, table));
    }
  }

  // Typing into a cell, choosing an item of its list by item data, or typing
  // into its free-text list, as the user does; true when the cell took it.
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    g->SelectCell(r, c);
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  static bool Elige(FEd3Grid* g, int r, int c, long itemData) {
    g->SelectCell(r, c);
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    g->EditListBox()->setCurrentIndex(LstFindItemData(g->EditListBox(), itemData));
    return g->CommitEdit();
  }
  static bool Escribe(FEd3Grid* g, int r, int c, const QString& t) {
    g->SelectCell(r, c);
    if (g->EditCell(r, c) != FEd3Grid::EditCombo) return false;
    g->EditListBox()->setEditText(t);
    return g->CommitEdit();
  }
  static QString T(FrmRrHhGrid& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  static QStringList Items(ComboBox* cb) {
    QStringList l;
    for (int i = 0; i < cb->ListCount(); ++i) l << cb->List(i);
    return l;
  }

  RecordingSurface* printer = nullptr;

 private:
  std::unique_ptr<PrintSurface> oldPrinter_;
  CommonDialog prtDlg_;
};

constexpr int R0 = 2;  // first data line of every record grid
