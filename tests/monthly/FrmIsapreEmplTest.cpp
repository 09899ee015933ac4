// The health-plan window: plan values in UF or pesos, the FONASA correction,
// the remaining employees, the copy of the month before, the save in one
// transaction with the stale payslips and the rights. Both engines, driven
// by control name.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmIsapreEmpl.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {
constexpr int F0IsapreEmpl = 1;  // first data row

class IsapreEmplTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    FillListasValor();
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecSql(conn(), QStringLiteral("DELETE FROM Isapres"));
    ExecSql(conn(), QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'FONASA'), (3, 'Colmena'), "
                                   "(5, 'Cruz Blanca'), (9, '-Antigua')"));
  }
  // An employee of insurer idIsapre with a salary row in the month.
  long Emp(const QString& rut, const QString& ap, long idIsapre, long mes = kMes) {
    const long e = NuevoEmp(rut, ap);
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idIsapre=%1 WHERE idEmpl=%2").arg(idIsapre).arg(e));
    Sueldo(e, QString(), QString(), mes);
    return e;
  }
  long Plan(long idEmpl, long idIsapre, double uf, long mes = kMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, "
                                         "NumContrato) VALUES (1, %1, %2, %3, %4, ' ')")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(idIsapre)
                              .arg(StrNumPunto(uf)),
                          "idIsapreEmp");
  }
  void Resumen(long idEmpl, long mes = kMes) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(mes).arg(idEmpl));
  }
  long Resumenes(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(idEmpl)); }
  long Filas(long mes = kMes) { return Scalar(QStringLiteral("SELECT Count(*) FROM IsapreEmp WHERE AnoMes=%1").arg(mes)); }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  // A choice in the cell's list by its visible text.
  static bool Elige(FEd3Grid* g, int r, int c, const QString& texto) {
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    g->EditListBox()->setCurrentIndex(g->EditListBox()->findText(texto));
    return g->CommitEdit();
  }
  static QString T(FrmIsapreEmpl& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
};

// Typed plan values: from 100 up pesos (with the notice), below UF with four
// decimals; amounts without a unit take one by their size; FONASA empties
// the GES and the additional.
TEST_P(IsapreEmplTest, ValoresYUnidades) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 3);
  Plan(a, 3, 2.5);
  FrmIsapreEmpl f;
  ASSERT_EQ(T(f, F0IsapreEmpl, CI_IDEMPL), QString::number(a));
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_PLAN), "2,5000");
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_ISAPRE), "Colmena");
  struct Caso {
    int col;
    const char* tipeado;
    const char* visto;
    const char* unidad;  // the unit text it took ("" none)
    bool avisoPesos;
  } casos[] = {
      {CI_PLAN, "100", "100", "", true},           {CI_PLAN, "99,9999", "99,9999", "", false},
      {CI_PLAN, "150000", "150.000", "", true},    {CI_GES, "0,5", "0,5000", "U.F.", false},
      {CI_ADIC, "25000", "25.000", " $ ", false},
  };
  for (const Caso& k : casos) {
    Dlg().Limpia();
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl, k.col, QString::fromUtf8(k.tipeado))) << k.tipeado;
    EXPECT_EQ(T(f, F0IsapreEmpl, k.col), QString::fromUtf8(k.visto)) << k.tipeado;
    EXPECT_EQ(Dlg().Vio("El valor es mayor que 100, se asume que el plan es en pesos."), k.avisoPesos) << k.tipeado;
    if (k.col != CI_PLAN) EXPECT_EQ(T(f, F0IsapreEmpl, k.col + 1), QString::fromUtf8(k.unidad)) << k.tipeado;
  }
  // A unit already set stays whatever the amount; choosing it reformats.
  ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl, CI_GES, "250"));
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_GES), "250,0000");
  ASSERT_TRUE(Elige(f.Grid, F0IsapreEmpl, CI_GESTIPO, TxtTipoValor[2]));
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_GES), "250");
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_TIPOVALOR), "2");
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_FLAG), "U");
  // FONASA: plan 0, GES and additional gone, the plan closed.
  ASSERT_TRUE(Elige(f.Grid, F0IsapreEmpl, CI_ISAPRE, "Fonasa"));
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_IDISAPRE), "1");
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_PLAN), "0,0000");
  for (int c : {CI_GES, CI_GESTIPO, CI_TIPOVALOR, CI_ADIC, CI_ADICTIPO, CI_MONADIC}) EXPECT_EQ(T(f, F0IsapreEmpl, c), "") << c;
  EXPECT_EQ(f.Grid->EditCell(F0IsapreEmpl, CI_PLAN), FEd3Grid::EditNone);
  // The insurers' list leaves out names beginning with "-".
  EXPECT_EQ(f.Grid->ColList(CI_ISAPRE)->findText("-Antigua"), -1);
}

// The row stored as the cells give it: amounts with their units, a blank
// amount, unit or contract number NULL.
TEST_P(IsapreEmplTest, LaFilaGrabadaEsLaDeLasCeldas) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 3), b = Emp("22222222", "Bravo", 5);
  const long pa = Plan(a, 3, 2.5), pb = Plan(b, 5, 3);
  {
    FrmIsapreEmpl f;
    ASSERT_EQ(T(f, F0IsapreEmpl, CI_IDEMPL), QString::number(a));
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl, CI_GES, "0,5"));
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl, CI_ADIC, "25000"));
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl, CI_FUN, "FUN-9"));
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl + 1, CI_PLAN, "3,1"));
    ASSERT_TRUE(f.SaveIsapreEmp());
  }
  const QString fila = QStringLiteral(" FROM IsapreEmp WHERE idIsapreEmp=%1 AND idEmpresa=1 AND AnoMes=%2").arg(pa).arg(kMes);
  EXPECT_EQ(Scalar("SELECT ValorUf * 10" + fila), 25);
  EXPECT_EQ(Scalar("SELECT Valor * 10" + fila), 5);
  EXPECT_EQ(Scalar("SELECT TipoValor" + fila), 3);
  EXPECT_EQ(Scalar("SELECT AdicSalud" + fila), 25000);
  EXPECT_EQ(Scalar("SELECT monAdicSalud" + fila), 2);
  EXPECT_EQ(Scalar("SELECT Count(*)" + fila + " AND NumContrato='FUN-9' AND idIsapre=3 AND idEmpl=" + QString::number(a)), 1);
  const QString otra = QStringLiteral(" FROM IsapreEmp WHERE idIsapreEmp=%1").arg(pb);
  EXPECT_EQ(Scalar("SELECT ValorUf * 10" + otra), 31);
  EXPECT_EQ(Scalar("SELECT Count(*)" + otra +
                   " AND Valor IS NULL AND TipoValor IS NULL AND AdicSalud IS NULL AND monAdicSalud IS NULL AND "
                   "NumContrato IS NULL AND idIsapre=5"),
            1);
}

// The load: a FONASA row with a plan value is corrected and flagged; an
// insurer other than the personal file's is named; the remaining active
// employees of the current system with a salary row are offered.
TEST_P(IsapreEmplTest, CargaCorrigeAvisaYAgrega) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 1), b = Emp("22222222", "Bravo", 3), c = Emp("33333333", "Cruz", 5);
  const long antiguo = Emp("44444444", "Diaz", 3), inactivo = Emp("55555555", "Eta", 3);
  Emp("66666666", "Fuentes", 3, kPrevio);  // no salary row this month
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Regimen=1 WHERE idEmpl=%1").arg(antiguo));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Activo=0 WHERE idEmpl=%1").arg(inactivo));
  Plan(a, 1, 3.2);
  Plan(b, 5, 2);
  Dlg().Regla(QString::fromUtf8("¿ Desea que el sistema agregue"), MsgResult::Yes);
  FrmIsapreEmpl f;
  EXPECT_TRUE(Dlg().Vio("Se corrige valor cotización de Alba"));
  EXPECT_TRUE(Dlg().Vio("La Isapre de 'Bravo"));
  EXPECT_TRUE(Dlg().Vio("Se agregaron 1 empleados."));
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_PLAN), "0,0000");
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_FLAG), "U");
  EXPECT_EQ(T(f, F0IsapreEmpl + 2, CI_IDEMPL), QString::number(c));
  EXPECT_EQ(T(f, F0IsapreEmpl + 2, CI_FLAG), "I");
  EXPECT_EQ(T(f, F0IsapreEmpl + 3, CI_IDEMPL), "");
  EXPECT_EQ(f.La_nRec->text(), "3 ");
  // Bravo's insurer must be confirmed, Cruz needs a plan value.
  Dlg().Limpia();
  Dlg().Regla("La Isapre de 'Bravo", MsgResult::Yes);
  EXPECT_FALSE(f.SaveIsapreEmp());
  EXPECT_TRUE(Dlg().Vio("Debe ingresar valor UF para Cruz"));
  ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl + 2, CI_PLAN, "0"));
  Dlg().Limpia();
  Dlg().Regla("La Isapre de 'Bravo", MsgResult::No);
  EXPECT_FALSE(f.SaveIsapreEmp());
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("La Isapre de 'Bravo Vera, Ana', no corresponde a la indicada en su ficha, "
                                          "que es 'Colmena'.")));
  Dlg().Limpia();
  Dlg().Regla("La Isapre de 'Bravo", MsgResult::Yes);
  ASSERT_TRUE(f.SaveIsapreEmp());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorUf FROM IsapreEmp WHERE idEmpl=%1").arg(a)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT idIsapre FROM IsapreEmp WHERE idEmpl=%1").arg(c)), 5);
  EXPECT_EQ(Filas(), 3);
}

// A GES value without a unit blocks the save; a changed or deleted row takes
// its employee-month's stored payslip with it, in the same transaction.
TEST_P(IsapreEmplTest, GrabarInvalidaEnUnaTransaccion) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 3), b = Emp("22222222", "Bravo", 3);
  const long pa = Plan(a, 3, 2), pb = Plan(b, 3, 3);
  Resumen(a);
  Resumen(b);
  {
    FrmIsapreEmpl f;
    f.Grid->SetTextMatrix(F0IsapreEmpl, CI_GES, "1");  // a value without its unit
    f.Frame().MarcaFila(F0IsapreEmpl);
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveIsapreEmp());
    EXPECT_TRUE(Dlg().Vio("Debe seleccionar el tipo de valor del Ges para Alba"));
    f.Grid->SetTextMatrix(F0IsapreEmpl, CI_GES, "");
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl, CI_PLAN, "2,2"));
    ASSERT_TRUE(Tipea(f.Grid, F0IsapreEmpl + 1, CI_FUN, "FUN-77"));
    // Bravo's row vanished meanwhile: nothing of the save stays.
    ExecSql(conn(), QStringLiteral("DELETE FROM IsapreEmp WHERE idIsapreEmp=%1").arg(pb));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveIsapreEmp());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorUf * 10 FROM IsapreEmp WHERE idIsapreEmp=%1").arg(pa)), 20);
    EXPECT_EQ(Resumenes(a), 1);
    EXPECT_EQ(T(f, F0IsapreEmpl, CI_FLAG), "U");
    f.Grid->SetTextMatrix(F0IsapreEmpl + 1, CI_FLAG, "");
    ASSERT_TRUE(f.SaveIsapreEmp());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorUf * 10 FROM IsapreEmp WHERE idIsapreEmp=%1").arg(pa)), 22);
    EXPECT_EQ(Resumenes(a), 0);
    EXPECT_EQ(Resumenes(b), 1);
  }
  // Without privilege 16, or in a closed month not released, each write
  // refuses in the action; the load's FONASA correction is not written.
  Plan(b, 1, 4);
  for (const bool cerrado : {false, true}) {
    gPrivilegios = cerrado ? 16 : 8;
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE AnoMes=%2").arg(cerrado ? 1 : 0).arg(kMes));
    FrmIsapreEmpl f;
    ASSERT_EQ(T(f, F0IsapreEmpl + 1, CI_FLAG), "U");
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveIsapreEmp());
    f.CopiarMesAnterior();
    f.Grid->FlxGrid()->SelectCell(F0IsapreEmpl, CI_PLAN);
    f.Ventana().Elimina();
    EXPECT_EQ(Dlg().textos.size(), 3) << cerrado;
    if (!cerrado) EXPECT_EQ(Dlg().textos, QStringList(3, QString::fromUtf8(kMsgSinPrivGrabar)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorUf FROM IsapreEmp WHERE idEmpl=%1 AND idIsapre=1").arg(b)), 4);
    EXPECT_FALSE(f.bt_Ok->isEnabled());
  }
}

// A filter change disables Aceptar until the next search: the rows are
// never written under a month they were not loaded for.
TEST_P(IsapreEmplTest, CambioDeFiltroDesactivaAceptar) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 1);
  Plan(a, 1, 2);
  Dlg().Regla("", MsgResult::Yes);
  FrmIsapreEmpl f;
  f.cb_Mes->setCurrentIndex(f.cb_Mes->currentIndex() - 1);
  emit f.cb_Mes->Click();
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_FALSE(f.SaveIsapreEmp());
  EXPECT_EQ(Filas(kPrevio), 0);
}

// The copy of the month before: Yes keeps the month's rows and copies the
// missing employees; No leaves exactly the copied rows at the save.
TEST_P(IsapreEmplTest, CopiaDelMesAnterior) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 3), b = Emp("22222222", "Bravo", 5);
  Sueldo(a, QString(), QString(), kPrevio);
  Sueldo(b, QString(), QString(), kPrevio);
  Plan(a, 3, 1.5, kPrevio);
  Plan(b, 5, 2.5, kPrevio);
  {
    // Nothing the month before: said, nothing copied.
    ExecSql(conn(), QStringLiteral("UPDATE IsapreEmp SET AnoMes=201001 WHERE AnoMes=%1").arg(kPrevio));
    FrmIsapreEmpl f;
    f.CopiarMesAnterior();
    EXPECT_TRUE(Dlg().Vio("No existen datos en el mes anterior para copiar."));
    ExecSql(conn(), QStringLiteral("UPDATE IsapreEmp SET AnoMes=%1 WHERE AnoMes=201001").arg(kPrevio));
  }
  struct Caso {
    int mantener;
    double ufAlba;  // Alba's plan after the save
    long filas;
  } casos[] = {{MsgResult::Yes, 4, 2}, {MsgResult::No, 1.5, 2}};
  for (const Caso& k : casos) {
    ExecSql(conn(), QStringLiteral("DELETE FROM IsapreEmp WHERE AnoMes=%1").arg(kMes));
    Plan(a, 3, 4);
    Resumen(a);
    Dlg().Limpia();
    Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
    Dlg().Regla(QString::fromUtf8("¿ Desea mantener"), k.mantener);
    Dlg().Regla(QString::fromUtf8("¿ Desea que el sistema agregue"), MsgResult::No);
    FrmIsapreEmpl f;
    f.CopiarMesAnterior();
    EXPECT_FALSE(f.cb_Mes->isEnabled());
    ASSERT_TRUE(f.SaveIsapreEmp()) << k.mantener;
    EXPECT_EQ(Filas(), k.filas) << k.mantener;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorUf * 10 FROM IsapreEmp WHERE AnoMes=%1 AND idEmpl=%2").arg(kMes).arg(a)),
              std::lround(k.ufAlba * 10))
        << k.mantener;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT idIsapre FROM IsapreEmp WHERE AnoMes=%1 AND idEmpl=%2").arg(kMes).arg(b)), 5);
    // Replaced rows take their payslip with them; kept ones do not.
    EXPECT_EQ(Resumenes(a), k.mantener == MsgResult::Yes ? 1 : 0) << k.mantener;
    ExecSql(conn(), QStringLiteral("DELETE FROM Resumen"));
  }
}

// Opened for one employee (the salary sheet), only that employee is listed
// and no other employee is offered.
TEST_P(IsapreEmplTest, UnEmpleadoDesdeLaFicha) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", 3), b = Emp("22222222", "Bravo", 3);
  Plan(a, 3, 2);
  Plan(b, 3, 2);
  FrmIsapreEmpl f(nullptr, b, 3, 2025);
  EXPECT_EQ(T(f, F0IsapreEmpl, CI_IDEMPL), QString::number(b));
  EXPECT_EQ(T(f, F0IsapreEmpl + 1, CI_IDEMPL), "");
  EXPECT_EQ(f.Grid->ColList(CI_EMPL)->count(), 1);
}

TEST_P(IsapreEmplTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba", 3), b = Emp("22222222", "Bravo", 1), c = Emp("33333333", "Cruz", 5);
  Plan(a, 3, 2.35);
  Plan(b, 1, 0);
  const long pc = Plan(c, 5, 85000);
  ExecSql(conn(), QStringLiteral("UPDATE IsapreEmp SET Valor=0.42, TipoValor=3, AdicSalud=1.1, monAdicSalud=3, "
                                 "NumContrato='FUN-2231' WHERE idIsapreEmp=%1").arg(pc));
  FrmIsapreEmpl f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmIsapreEmpl.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(IsapreEmplTest);
}  // namespace
