// The retroactive family allowances: the amount from the employee's bracket,
// one row per employee, the check and the save with the stale payslips.
// Both engines, driven by control name.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmCargasRetroactivas.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {
constexpr int F0CargasRetro = 1;  // first data row

class CargasRetroTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
    // Every test starts from one allowance bracket for kMes (bracket 1, 10000 per dependant,
    // incomes 0 to 500000), so each amount below traces back to that 10000.
    ExecSql(conn(), QStringLiteral("DELETE FROM TramosAsigFam"));
    ExecSql(conn(), QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) "
                                   "VALUES (%1, 1, 10000, 0, 500000, 1)")
                        .arg(kMes));
  }
  // The bracket number goes into the employee's salary record under "TramoAsigFam"; passing 0
  // matches no bracket in TramosAsigFam, which is the no-bracket case.
  long Emp(const QString& rut, const QString& ap, int tramo) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QStringLiteral("TramoAsigFam"), QString::number(tramo));
    return e;
  }
  // Returns false when the cell does not open a text box, and otherwise returns whether the window
  // accepted the committed text.
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  // Always edits the employee column; the commit result tells whether the window took the
  // employee, and it is false for one already listed.
  static bool EligeEmpl(FEd3Grid* g, int r, long idEmpl) {
    if (g->EditCell(r, CR_EMPL) != FEd3Grid::EditList) return false;
    g->EditListBox()->setCurrentIndex(LstFindItemData(g->EditListBox(), idEmpl));
    return g->CommitEdit();
  }
  static QString T(FrmCargasRetroactivas& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
};

// The amount follows the bracket's amount per dependant; without a bracket
// it is 0 with a warning; an employee already listed is refused.
TEST_P(CargasRetroTest, MontoPorTramo) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 1), b = Emp("22222222", "Bravo", 0);
  FrmCargasRetroactivas f;
  // The notice is checked right after the window opens, before any cell is edited.
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("ATENCIÓN")));
  ASSERT_TRUE(EligeEmpl(f.Grid, F0CargasRetro, a));
  EXPECT_EQ(T(f, F0CargasRetro, CR_RUT), FmtRut(11111111));
  ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro, CR_DESCRIP, "Enero"));
  struct Caso {
    const char *cargas, *visto, *monto;
  } casos[] = {{"2", "2", "20.000"}, {"2,6", "3", "30.000"}, {"0", "0", "0"}};
  for (const Caso& k : casos) {
    ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro, CR_NCARGAS, QString::fromLatin1(k.cargas)));
    EXPECT_EQ(T(f, F0CargasRetro, CR_NCARGAS), QString::fromLatin1(k.visto));
    EXPECT_EQ(T(f, F0CargasRetro, CR_MONTO), QString::fromLatin1(k.monto)) << k.cargas;
  }
  // A typed amount replaces the bracket's: 12345,6 rounds to 12.346, and that value is what the
  // save stores.
  ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro, CR_MONTO, "12345,6"));
  EXPECT_EQ(T(f, F0CargasRetro, CR_MONTO), "12.346");
  // The same employee again is refused; another without a bracket gets 0.
  Dlg().Limpia();
  // The refused choice leaves the second row's hidden employee id empty, so no duplicate row is
  // half filled.
  EXPECT_FALSE(EligeEmpl(f.Grid, F0CargasRetro + 1, a));
  EXPECT_TRUE(Dlg().Vio("Ya existe este empleado en la lista"));
  EXPECT_EQ(T(f, F0CargasRetro + 1, CR_IDEMPL), "");
  ASSERT_TRUE(EligeEmpl(f.Grid, F0CargasRetro + 1, b));
  ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro + 1, CR_DESCRIP, "Enero"));
  Dlg().Limpia();
  // Bravo's bracket 0 matches nothing, so typing dependants warns and leaves the amount at 0,
  // while the dependant count is still saved.
  ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro + 1, CR_NCARGAS, "2"));
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Falta definir el tramo de asignación familiar")));
  EXPECT_EQ(T(f, F0CargasRetro + 1, CR_MONTO), "0");
  ASSERT_TRUE(f.SaveCargasRetro());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM CargasRetroactivas WHERE idEmpl=%1").arg(a)), 12346);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumCargas FROM CargasRetroactivas WHERE idEmpl=%1").arg(b)), 2);
}

// The check, the save in one transaction with the stale payslips, and the
// rights in the actions.
TEST_P(CargasRetroTest, ChequeoGrabarYDerechos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 1), b = Emp("22222222", "Bravo", 1);
  // Inserts a stored row with 1 dependant and 10000 for the employee and returns its new id.
  auto carga = [&](long e) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, "
                                         "Monto) VALUES (1, %1, %2, 'Enero', 1, 10000)")
                              .arg(kMes)
                              .arg(e),
                          "idCargaRetroactiva");
  };
  const long ca = carga(a), cb = carga(b);
  // Only Alba has a payslip row; the successful save must delete it in the same transaction.
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  {
    FrmCargasRetroactivas f;
    // An empty description fails the check before any statement runs, and it is the only message
    // shown.
    f.Grid->SetTextMatrix(F0CargasRetro, CR_DESCRIP, "");
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveCargasRetro());
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Debe ingresar una descripción")});
    f.Grid->SetTextMatrix(F0CargasRetro, CR_DESCRIP, "Enero");
    ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro, CR_NCARGAS, "2"));
    ASSERT_TRUE(Tipea(f.Grid, F0CargasRetro + 1, CR_MONTO, "5000"));
    // Removing Bravo's row behind the window's back makes its update fail, so the whole save rolls
    // back and Alba's row keeps 10000.
    ExecSql(conn(), QStringLiteral("DELETE FROM CargasRetroactivas WHERE idCargaRetroactiva=%1").arg(cb));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveCargasRetro());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM CargasRetroactivas WHERE idCargaRetroactiva=%1").arg(ca)), 10000);
    // With the second row's flag cleared, only Alba's row is written: 2 dependants × 10000 =
    // 20000, and her payslip goes.
    f.Grid->SetTextMatrix(F0CargasRetro + 1, CR_FLAG, "");
    ASSERT_TRUE(f.SaveCargasRetro());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM CargasRetroactivas WHERE idCargaRetroactiva=%1").arg(ca)), 20000);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 0);
  }
  // With privilege 8, both the save and the delete refuse with the same message, two messages in
  // all.
  gPrivilegios = 8;
  FrmCargasRetroactivas f;
  f.Grid->SetTextMatrix(F0CargasRetro, CR_FLAG, "U");
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveCargasRetro());
  // A selected cell gives Elimina a row to act on, so its refusal comes from the rights check.
  f.Grid->FlxGrid()->SelectCell(F0CargasRetro, CR_DESCRIP);
  f.Ventana().Elimina();
  EXPECT_EQ(Dlg().textos, QStringList(2, QString::fromUtf8(kMsgSinPrivGrabar)));
}

TEST_P(CargasRetroTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // The screenshot is written only when a directory is given in the environment.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba", 1);
  ExecSql(conn(), QStringLiteral("INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, Monto) "
                                 "VALUES (1, %1, %2, 'Cargas enero y febrero', 2, 20000)")
                      .arg(kMes)
                      .arg(a));
  FrmCargasRetroactivas f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmCargasRetroactivas.png"));
}

// Runs each parameterised test once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(CargasRetroTest);
}  // namespace
