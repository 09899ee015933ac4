#pragma once
// The termination tests: the payroll tests' March 2026 company (3) with its
// two employees, a user with every right, and helpers that add termination
// movements and causes and type into the windows' grids as a user does.
#include <QApplication>

#include "FEd3Grid.h"
#include "Fechas.h"
#include "Marzo2026Fixture.h"
#include "Privilegios.h"
#include "SisListas.h"

class FiniqDbTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
    FillListasSueldo();
  }
  void TearDown() override {
    gPrivilegios = 0;
    Marzo2026Test::TearDown();
  }
  // A termination movement (type 2) of the employee ending on hasta.
  static long Mov(long idEmpl, long hasta, int tipo = 2) {
    return InsertOutputId(gDbConn,
                          QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES "
                                         "(3, %1, %2, %3, %4, %4)")
                              .arg(idEmpl)
                              .arg(AnoMesDeDia(hasta))
                              .arg(tipo)
                              .arg(hasta),
                          QStringLiteral("idMovPersonal"));
  }
  static long Causa(long idEmpl, long idMov, int cod, long aviso, long anoMes) {
    return InsertOutputId(gDbConn,
                          QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, "
                                         "AnoMes) VALUES (3, %1, %2, %3, %4, %5)")
                              .arg(idEmpl)
                              .arg(idMov)
                              .arg(aviso)
                              .arg(cod)
                              .arg(anoMes),
                          QStringLiteral("idCausa"));
  }
  static long AnoMesDeDia(long dia) {
    const QDate d = QDate(1899, 12, 30).addDays(dia);
    return d.year() * 100 + d.month();
  }
  // Makes every statement of the kind (INSERT, UPDATE) on the table fail.
  void Rechaza(const QString& table, const QString& op) {
    const QString t = table.toLower();
    if (isPg()) {
      ExecOk(QStringLiteral("CREATE FUNCTION finiq_rechaza_%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1 "
                            "rechazado'; END $$ LANGUAGE plpgsql")
                 .arg(t));
      ExecOk(QStringLiteral("CREATE TRIGGER finiq_tr_%1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION finiq_rechaza_%1()")
                 .arg(t, op, table));
    } else {
      ExecOk(QStringLiteral("CREATE TRIGGER finiq_tr_%1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%3 rechazado'); END")
                 .arg(t, op, table));
    }
  }
  // The value of a query's first field as text, "<NULL>" for NULL.
  static QString Txt(const QString& sql) {
    RsPtr rs = OpenRs(gDbConn, sql, false);
    if (!rs) return QStringLiteral("<error>");
    QString t = QStringLiteral("<sin fila>");
    if (!rs->Eof()) t = rs->Fields(0).IsNull() ? QStringLiteral("<NULL>") : FldVal(rs, 0).toString();
    CloseRs(rs);
    return t;
  }
};

inline void FiniqMuestra(QWidget* w) {
  QWidget* top = w->window();
  if (!top->isVisible()) {
    top->show();
    QApplication::processEvents();
  }
}
// Types text into a cell through its text editor; true when the cell took it.
inline bool FiniqEdita(FEd3Grid* g, int row, int col, const QString& text) {
  FiniqMuestra(g);
  g->SetTopRow(row);
  g->SetRow(row);
  g->SetCol(col);
  if (g->EditCell(row, col) != FEd3Grid::EditText || !g->EditBox()) return false;
  g->EditBox()->SetText(text);
  return g->CommitEdit();
}
// Chooses an item of the cell's list by its text; true when the cell took it.
inline bool FiniqElige(FEd3Grid* g, int row, int col, const QString& item) {
  FiniqMuestra(g);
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
