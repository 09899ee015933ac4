#pragma once
// The termination tests: the payroll tests' March 2026 company (3) with its
// two employees, a user with every right, and helpers that add termination
// movements and causes and type into the windows' grids as a user does.
#include <QApplication>

#include "FEd3Grid.h"
#include "DbRefuse.h"
#include "GridTestSupport.h"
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
    const QString failed =
        RefuseStatements(table, op, isPg(), QStringLiteral("finiq_rechaza_") + t, QStringLiteral("finiq_tr_") + t);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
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

inline void FiniqMuestra(QWidget* w) { ShowWindowOf(w); }
// Types text into a cell through its text editor; true when the cell took it.
inline bool FiniqEdita(FEd3Grid* g, int row, int col, const QString& text) { return GridTypeIn(g, row, col, text); }
// Chooses an item of the cell's list by its text; true when the cell took it.
inline bool FiniqElige(FEd3Grid* g, int row, int col, const QString& item) { return GridChoose(g, row, col, item); }
