// The voluntary-savings windows (second AFP account, APVI and agreed
// deposits, APVC, voluntary affiliates): the grid frame's enabling, delete,
// copy, clipboard and print; each window's values, caps and checks; the save
// in one transaction with the stale payslips and the rights. Both engines,
// driven by control name.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "KovEnv.h"
#include "TxtCtl.h"
#include "FrmPorcAPVC.h"
#include "FrmPorcAPVI.h"
#include "FrmPorcAfilVoluntario.h"
#include "FrmPorcCuenta2.h"
#include "LstUtil.h"
#include "MesVentana.h"
#include "PrintSurface.h"
#include "SisListas.h"

namespace {
constexpr int F0Ahorro = 1;  // first data row (one heading row)

class AhorroTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    FillListasValor();
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecSql(conn(), QStringLiteral("DELETE FROM AFP"));
    afpCapital_ = InsertOutputId(conn(), QStringLiteral("INSERT INTO AFP (AFP) VALUES ('CAPITAL')"), "idAFP");
    afpModelo_ = InsertOutputId(conn(), QStringLiteral("INSERT INTO AFP (AFP) VALUES ('MODELO')"), "idAFP");
    ExecSql(conn(), QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (%1, 30000)").arg(kMes));
    apvCuprum_ = InsertOutputId(conn(), QStringLiteral("INSERT INTO NombresAPV (APV) VALUES ('Cuprum')"), "idAPV");
    apvHabitat_ = InsertOutputId(conn(), QStringLiteral("INSERT INTO NombresAPV (APV) VALUES ('Habitat')"), "idAPV");
  }
  // An employee with a salary row in the month, of the AFP given.
  long Emp(const QString& rut, const QString& ap, long idAfp = -99) {
    const long e = NuevoEmp(rut, ap);
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idAFP=%1 WHERE idEmpl=%2").arg(idAfp == -99 ? afpCapital_ : idAfp).arg(e));
    Sueldo(e, QString(), QString());
    return e;
  }
  long Cuenta2(long idEmpl, int tipo, double v, const QString& contrato = QStringLiteral("C-1"), long mes = kMes,
               long idAfp = 0) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Cuenta2Emp (idEmpresa, AnoMes, idEmpl, idAFP, TipoCuenta2, "
                                         "ValorCuenta2, NumContrato) VALUES (1, %1, %2, %3, %4, %5, '%6')")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(idAfp ? idAfp : afpCapital_)
                              .arg(tipo)
                              .arg(StrNumPunto(v), contrato),
                          "idCuenta2Emp");
  }
  void Resumen(long idEmpl, long mes = kMes) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(mes).arg(idEmpl));
  }
  long Resumenes(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(idEmpl)); }
  long Filas(const QString& tabla, long mes = kMes) {
    return Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE AnoMes=%2").arg(tabla).arg(mes));
  }
  // A stored number ×1000, rounded.
  long Mil(const QString& sql) {
    RsPtr rs = OpenRs(conn(), sql);
    const long v = rs && !rs->Eof() ? std::lround(FldVal(rs, 0).toDouble() * 1000) : -999;
    CloseRs(rs);
    return v;
  }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  // A choice in the cell's list by its visible text (an employee by id).
  static bool Elige(FEd3Grid* g, int r, int c, const QString& texto) {
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    g->EditListBox()->setCurrentIndex(g->EditListBox()->findText(texto));
    return g->CommitEdit();
  }
  static bool EligeEmpl(FEd3Grid* g, int r, long idEmpl) {
    if (g->EditCell(r, 0) != FEd3Grid::EditList) return false;
    ComboBox* cb = g->EditListBox();
    const int i = LstFindItemData(cb, idEmpl);
    if (i < 0) return false;
    cb->setCurrentIndex(i);
    return g->CommitEdit();
  }
  static QString T(MesAhorro& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  long afpCapital_ = 0, afpModelo_ = 0, apvCuprum_ = 0, apvHabitat_ = 0;
};

// ---- The frame, told on the second account ----

// After a search the grid edits and the writing buttons follow privilege 16;
// after a change of the filter nothing edits, "Buscar" is on, Ctrl+C copies
// nothing and Aceptar refuses.
TEST_P(AhorroTest, Habilitacion) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Cuenta2(a, 1, 0.05);
  struct Caso {
    long priv;
    bool cambioFiltro;
    bool escritura, buscar, edita;
  } casos[] = {{16, false, true, false, true},
               {8, false, false, false, false},
               {16, true, false, true, false},
               {8, true, false, true, false}};
  for (const Caso& k : casos) {
    gPrivilegios = k.priv;
    FrmPorcCuenta2 f;
    if (k.cambioFiltro) {
      f.cb_Mes->setCurrentIndex(f.cb_Mes->currentIndex() - 1);
      emit f.cb_Mes->Click();
    }
    const QString ctx = QStringLiteral("priv %1 filtro %2").arg(k.priv).arg(k.cambioFiltro);
    for (CommandButton* b : {f.Bt_Copy, f.bt_Del, f.bt_Ok}) EXPECT_EQ(b->isEnabled(), k.escritura) << qPrintable(ctx);
    EXPECT_EQ(f.bt_Buscar->isEnabled(), k.buscar) << qPrintable(ctx);
    EXPECT_TRUE(f.bt_Prt->isEnabled()) << qPrintable(ctx);
    EXPECT_TRUE(f.bt_Cerrar->isEnabled()) << qPrintable(ctx);
    EXPECT_EQ(f.Grid->EditCell(F0Ahorro, C2_CONTRATO) == FEd3Grid::EditText, k.edita) << qPrintable(ctx);
    f.Grid->CancelEdit();
    QApplication::clipboard()->setText(QStringLiteral("nada"));
    int kc = Qt::Key_C;
    f.Grid->gridKeys.onKeyDown(kc, 2);
    EXPECT_EQ(QApplication::clipboard()->text() == QStringLiteral("nada"), k.cambioFiltro) << qPrintable(ctx);
    if (k.cambioFiltro) {
      Dlg().Limpia();
      EXPECT_FALSE(f.Graba());
    }
  }
}

// The clipboard's heading (caption, company, month) and the print titles.
TEST_P(AhorroTest, PortapapelesEImpresion) {
  if (IsSkipped()) return;
  Cuenta2(Emp("11111111", "Alba"), 3, 2.5);
  FrmPorcCuenta2 f;
  f.Bt_CopyExcel->click();
  const QStringList l = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_GE(l.size(), 5);
  EXPECT_EQ(l[0], "Cuenta de Ahorro Voluntario AFP (Cuenta 2)");
  EXPECT_EQ(l[1], "Comercial Sur Ltda");
  EXPECT_EQ(l[2], "Mes: \t" + f.cb_Mes->currentText() + " " + f.cb_Ano->currentText());
  EXPECT_TRUE(QApplication::clipboard()->text().contains("2,50000")) << qPrintable(QApplication::clipboard()->text());
  EXPECT_FALSE(QApplication::clipboard()->text().contains("C-1\t" + QString::number(afpCapital_)));
  EXPECT_EQ(f.Ventana().TitulosImpresion(),
            QStringList({"Cuenta de Ahorro Voluntario AFP (Cuenta 2)", f.cb_Mes->currentText() + " 2025"}));
}

// Deleting a selection of one new and two stored rows asks with "3 filas.";
// the new row leaves, the stored ones are hidden and deleted by Aceptar.
TEST_P(AhorroTest, EliminaTresFilas) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo"), c = Emp("33333333", "Cruz");
  Cuenta2(a, 2, 10000);
  Cuenta2(b, 2, 20000);
  Resumen(b);
  FrmPorcCuenta2 f;
  ASSERT_TRUE(EligeEmpl(f.Grid, F0Ahorro + 2, c));
  ASSERT_TRUE(Elige(f.Grid, F0Ahorro + 2, C2_TIPO, TxtTipoValor[2]));
  ASSERT_TRUE(Tipea(f.Grid, F0Ahorro + 2, C2_VALOR, "5000"));
  f.Grid->FlxGrid()->SelectCell(F0Ahorro, 0);
  f.Grid->FlxGrid()->SetRowSel(F0Ahorro + 2);
  Dlg().Regla(QString::fromUtf8("¿Esta seguro de eliminar los ahorros seleccionados?\r\n3 filas."), MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("¿Esta seguro de eliminar los ahorros seleccionados?\r\n3 filas.")));
  EXPECT_EQ(f.Grid->RowHeight(F0Ahorro), 0);
  EXPECT_EQ(f.Grid->RowHeight(F0Ahorro + 1), 0);
  EXPECT_EQ(T(f, F0Ahorro + 2, C2_EMPL), "");
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Filas("Cuenta2Emp"), 0);
  EXPECT_EQ(Resumenes(b), 0);
}

// Two copies of the month before then Aceptar: the month's rows are the
// copied ones, once; the replaced employee's payslip goes too.
TEST_P(AhorroTest, DosCopiasNoDuplican) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  Sueldo(a, QString(), QString(), kPrevio);
  Cuenta2(a, 3, 1.5, "P-1", kPrevio);
  Cuenta2(b, 3, 2.5, "P-2", kPrevio);
  Cuenta2(a, 2, 9999, "M-1");
  Resumen(a);
  Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
  FrmPorcCuenta2 f;
  f.CopiarMesAnterior();
  f.CopiarMesAnterior();
  EXPECT_EQ(T(f, F0Ahorro, C2_FLAG), "I");
  EXPECT_EQ(T(f, F0Ahorro, C2_ID), "");
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Filas("Cuenta2Emp"), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Cuenta2Emp WHERE AnoMes=%1 AND NumContrato='M-1'").arg(kMes)), 0);
  EXPECT_EQ(Resumenes(a), 0);
  // A copy from an empty month says so and changes nothing.
  ExecSql(conn(), QStringLiteral("DELETE FROM Cuenta2Emp WHERE AnoMes=%1").arg(kPrevio));
  FrmPorcCuenta2 g;
  Dlg().Limpia();
  g.CopiarMesAnterior();
  EXPECT_TRUE(Dlg().Vio("No existen datos en el mes anterior para copiar"));
  EXPECT_EQ(T(g, F0Ahorro, C2_ID).isEmpty(), false);
}

// ---- The second account ----

// Values by kind: a stored fraction shows ×100 and saves back unchanged
// (also 1.0, 100 %); a typed percentage below 1 is a fraction.
TEST_P(AhorroTest, Cuenta2Valores) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  const long ka = Cuenta2(a, 1, 0.05), kb = Cuenta2(b, 1, 1.0);
  FrmPorcCuenta2 f;
  EXPECT_EQ(T(f, F0Ahorro, C2_VALOR), "5,00");
  EXPECT_EQ(T(f, F0Ahorro, C2_TIPO), "Porcentaje");
  EXPECT_EQ(T(f, F0Ahorro + 1, C2_VALOR), "100,00");
  struct Caso {
    const char* tipeado;
    const char* visto;
    long mil;  // stored ×1000
  } casos[] = {{"0,5", "50,00", 500}, {"5", "5,00", 50}};
  for (const Caso& k : casos) {
    ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, C2_VALOR, QString::fromUtf8(k.tipeado)));
    EXPECT_EQ(T(f, F0Ahorro, C2_VALOR), QString::fromUtf8(k.visto));
    f.Frame().MarcaFila(F0Ahorro + 1);
    ASSERT_TRUE(f.Graba());
    EXPECT_EQ(Mil(QStringLiteral("SELECT ValorCuenta2 FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(ka)),
              k.mil);
    EXPECT_EQ(Mil(QStringLiteral("SELECT ValorCuenta2 FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(kb)),
              1000);
  }
}

// The checks before saving, each with its message and nothing stored.
TEST_P(AhorroTest, Cuenta2Chequeos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Cuenta2(a, 1, 0.05, "C-1");
  Cuenta2(a, 1, 0.02, "C-1");
  struct Caso {
    int tipo;
    const char* valor;
    const char* msg;
  } casos[] = {{1, "200,01", "El porcentaje es demasiado grande."},
               {3, "2000,5", "La cantidad de UF es demasiado grande."},
               {2, "0", "Debe ingresar un valor positivo."},
               {1, "200", "La AFP del empleado '"}};
  for (const Caso& k : casos) {
    FrmPorcCuenta2 f;
    ASSERT_TRUE(Elige(f.Grid, F0Ahorro, C2_TIPO, TxtTipoValor[static_cast<size_t>(k.tipo)]));
    // A value above what the column may hold is refused as it is typed;
    // the others by the window's check at the save.
    Dlg().Limpia();
    if (Tipea(f.Grid, F0Ahorro, C2_VALOR, QString::fromUtf8(k.valor))) {
      Dlg().Limpia();
      EXPECT_FALSE(f.Graba()) << k.valor;
    }
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(k.msg))) << k.valor;
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Cuenta2Emp WHERE TipoCuenta2=1")), 2);
  // Another contract: both rows are kept.
  FrmPorcCuenta2 f;
  ASSERT_TRUE(Tipea(f.Grid, F0Ahorro + 1, C2_CONTRATO, "C-2"));
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Cuenta2Emp WHERE NumContrato='C-2'")), 1);
}

// An employee recorded without AFP: warned, the AFP is chosen in the row,
// the kind waits for it (left to right), and the row saves with that AFP.
TEST_P(AhorroTest, Cuenta2SinAfp) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba", -1);
  Resumen(a);
  FrmPorcCuenta2 f;
  Dlg().Limpia();
  ASSERT_TRUE(EligeEmpl(f.Grid, F0Ahorro, a));
  EXPECT_TRUE(Dlg().Vio("Este empleado no tiene AFP asignada."));
  EXPECT_EQ(T(f, F0Ahorro, C2_AFP), "");
  EXPECT_EQ(T(f, F0Ahorro, C2_RUT), FmtRut(11111111));
  Dlg().Limpia();
  EXPECT_EQ(f.Grid->EditCell(F0Ahorro, C2_TIPO), FEd3Grid::EditNone);
  EXPECT_TRUE(Dlg().Vio("Debe ingresar ordenadamente por columna los datos"));
  ASSERT_TRUE(Elige(f.Grid, F0Ahorro, C2_AFP, "MODELO"));
  ASSERT_TRUE(Elige(f.Grid, F0Ahorro, C2_TIPO, TxtTipoValor[3]));
  ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, C2_VALOR, "1,25"));
  EXPECT_EQ(T(f, F0Ahorro, C2_VALOR), "1,25000");
  ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, C2_CONTRATO, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  // The same employee again is refused.
  Dlg().Limpia();
  EXPECT_FALSE(EligeEmpl(f.Grid, F0Ahorro + 1, a));
  EXPECT_TRUE(Dlg().Vio("Ya existe este empleado en la lista"));
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT idAFP FROM Cuenta2Emp WHERE idEmpl=%1").arg(a)), afpModelo_);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Cuenta2Emp WHERE NumContrato='ABCDEFGHIJKLMNOPQRST'")), 1);
  EXPECT_EQ(Resumenes(a), 0);
}

// Saving: a forced failing statement changes nothing and keeps the window;
// without privilege 16 or in a closed month each write refuses in the action.
TEST_P(AhorroTest, Cuenta2GrabaTodoONada) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  const long ka = Cuenta2(a, 2, 1000);
  const long kb = Cuenta2(b, 2, 2000);
  Resumen(a);
  {
    FrmPorcCuenta2 f;
    ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, C2_VALOR, "1500"));
    ASSERT_TRUE(Tipea(f.Grid, F0Ahorro + 1, C2_VALOR, "2500"));
    // Bravo's row vanished meanwhile: nothing of the save stays.
    ExecSql(conn(), QStringLiteral("DELETE FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(kb));
    Dlg().Limpia();
    EXPECT_FALSE(f.Graba());
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("No se pudieron grabar los cambios; no se guardó ninguno.")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorCuenta2 FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(ka)), 1000);
    EXPECT_EQ(Resumenes(a), 1);
    EXPECT_EQ(T(f, F0Ahorro, C2_FLAG), "U");
  }
  for (const bool cerrado : {false, true}) {
    gPrivilegios = cerrado ? 16 : 8;
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE AnoMes=%2").arg(cerrado ? 1 : 0).arg(kMes));
    FrmPorcCuenta2 f;
    f.Frame().MarcaFila(F0Ahorro);
    Dlg().Limpia();
    EXPECT_FALSE(f.Graba());
    f.CopiarMesAnterior();
    f.Grid->FlxGrid()->SelectCell(F0Ahorro, C2_VALOR);
    f.Ventana().Elimina();
    EXPECT_EQ(Dlg().textos.size(), 3) << cerrado;
    if (!cerrado) EXPECT_EQ(Dlg().textos, QStringList(3, QString::fromUtf8(kMsgSinPrivGrabar)));
    EXPECT_FALSE(f.bt_Ok->isEnabled());
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorCuenta2 FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(ka)), 1000);
}

// Opened for one employee (the salary sheet): only that employee's rows and
// only that employee offered.
TEST_P(AhorroTest, Cuenta2UnEmpleado) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  Cuenta2(a, 2, 1000);
  Cuenta2(b, 2, 2000);
  FrmPorcCuenta2 f(nullptr, b, 3, 2025);
  EXPECT_EQ(T(f, F0Ahorro, C2_IDEMPL), QString::number(b));
  EXPECT_EQ(T(f, F0Ahorro + 1, C2_IDEMPL), "");
  EXPECT_EQ(f.Grid->ColList(C2_EMPL)->count(), 1);
}

// ---- APVI and agreed deposits ----
constexpr int G0 = 2;  // first data row (two heading rows)

// The cell check: the percentage limit, the 50 UF cap of regime B (pesos
// through the month's UF, two decimals), a partner's cap, the agreed
// deposit's reminder; the caps are strict.
TEST_P(AhorroTest, APVITopes) {
  if (IsSkipped()) return;
  FrmPorcAPVI f;
  ASSERT_GT(f.TopePatronal(), 0);
  const QString tope = QString::fromUtf8("El tope mensual del APV para la Rebaja");
  const QString topeSocio = QString::fromUtf8("El tope mensual del APV patronal");
  struct Caso {
    int tipo;
    double valor;
    long regimen;
    bool socio, apv;
    const char* msg;  // "" none
    bool ok;          // the answer to a question is No
  } casos[] = {
      {1, 100, 2, false, true, "", true},
      {1, 100.01, 2, false, true, "El porcentaje no puede ser más del 100%.", false},
      {3, 80, 1, false, true, "", true},
      {3, 50, 2, false, true, "", true},
      {3, 50.01, 2, false, true, "El tope mensual del APV para la Rebaja", false},
      {2, 1500000, 2, false, true, "", true},
      {2, 1500300, 2, false, true, "El tope mensual del APV para la Rebaja", false},
      {3, f.TopePatronal(), 2, true, true, "", true},
      {3, f.TopePatronal() + 0.01, 2, true, true, "El tope mensual del APV patronal", false},
      {3, 75, -1, false, false, "", true},
      {3, 76, -1, false, false, "Recuerde que el tope anual de Depósito Convenido", true},
      {2, 2280000, -1, false, false, "Recuerde que el tope anual de Depósito Convenido", true},
  };
  for (const Caso& k : casos) {
    Dlg().Limpia();
    Dlg().Regla(tope, MsgResult::No);
    Dlg().Regla(topeSocio, MsgResult::No);
    EXPECT_EQ(f.ChkTopeAPV(k.tipo, k.valor, k.regimen, k.socio, k.apv), k.ok) << k.tipo << " " << k.valor;
    const QString m = QString::fromUtf8(k.msg);
    if (m.isEmpty())
      EXPECT_TRUE(Dlg().textos.isEmpty()) << k.valor << qPrintable(Dlg().textos.join('|'));
    else
      EXPECT_TRUE(Dlg().Vio(m)) << k.valor;
  }
  // The partner's question names the month's cap.
  Dlg().Limpia();
  Dlg().Regla(topeSocio, MsgResult::Yes);
  EXPECT_TRUE(f.ChkTopeAPV(3, 20, 2, true, true));
  EXPECT_TRUE(Dlg().Vio(topeSocio + QString::fromUtf8(" para la Rebaja de la base de impuesto es de UF ") +
                        FmtMontoRegional(f.TopePatronal(), 2) + "."));
}

// A row typed as a user does: institution, payment form, regime A, UF 80;
// switching to regime B asks and No keeps regime A; a partner cannot open
// the agreed deposit; a row with a deposit alone stores 0, 0, 0 for the APVI.
TEST_P(AhorroTest, APVIFila) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Patronal=1 WHERE idEmpl=%1").arg(b));
  Resumen(a);
  FrmPorcAPVI f;
  ASSERT_TRUE(EligeEmpl(f.Grid, G0, a));
  Dlg().Limpia();
  EXPECT_EQ(f.Grid->EditCell(G0, AI_REGIMEN), FEd3Grid::EditNone);
  EXPECT_TRUE(Dlg().Vio("Debe seleccionar la Entidad Financiera."));
  ASSERT_TRUE(Elige(f.Grid, G0, AI_APV, "Cuprum"));
  ASSERT_TRUE(Elige(f.Grid, G0, AI_FORMAPAGO, TxtTipoAPV[1]));
  ASSERT_TRUE(Elige(f.Grid, G0, AI_REGIMEN, TxtRegimenAPV[1] + "-A"));
  ASSERT_TRUE(Elige(f.Grid, G0, AI_TIPOAPV, TxtTipoValor[3]));
  ASSERT_TRUE(Tipea(f.Grid, G0, AI_VALORAPV, "80"));
  EXPECT_EQ(T(f, G0, AI_VALORAPV), "80,00000");
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("El tope mensual del APV para la Rebaja"), MsgResult::No);
  EXPECT_FALSE(Elige(f.Grid, G0, AI_REGIMEN, TxtRegimenAPV[2] + "-B"));
  EXPECT_EQ(T(f, G0, AI_REGIMENCOD), "1");
  // The partner: no agreed deposit.
  ASSERT_TRUE(EligeEmpl(f.Grid, G0 + 1, b));
  ASSERT_TRUE(Elige(f.Grid, G0 + 1, AI_APV, "Habitat"));
  Dlg().Limpia();
  EXPECT_EQ(f.Grid->EditCell(G0 + 1, AI_TIPODC), FEd3Grid::EditNone);
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("El Depósito Convenido sólo aplica para trabajadores, no a los socios.")));
  ASSERT_TRUE(Elige(f.Grid, G0 + 1, AI_FORMAPAGO, TxtTipoAPV[2]));
  ASSERT_TRUE(Elige(f.Grid, G0 + 1, AI_REGIMEN, TxtRegimenAPV[2] + "-B"));
  ASSERT_TRUE(Elige(f.Grid, G0 + 1, AI_TIPOAPV, TxtTipoValor[1]));
  ASSERT_TRUE(Tipea(f.Grid, G0 + 1, AI_VALORAPV, "0,5"));
  EXPECT_EQ(T(f, G0 + 1, AI_VALORAPV), "50,00");
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT idRegimen FROM APVEmp WHERE idEmpl=%1").arg(a)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorAPV FROM APVEmp WHERE idEmpl=%1").arg(a)), 80);
  EXPECT_EQ(Mil(QStringLiteral("SELECT ValorAPV FROM APVEmp WHERE idEmpl=%1").arg(b)), 500);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FormaPago FROM APVEmp WHERE idEmpl=%1").arg(b)), 2);
  EXPECT_EQ(Resumenes(a), 0);
  // A deposit alone: no regime, no APVI kind.
  ExecSql(conn(), QStringLiteral("DELETE FROM APVEmp"));
  FrmPorcAPVI g;
  ASSERT_TRUE(EligeEmpl(g.Grid, G0, a));
  ASSERT_TRUE(Elige(g.Grid, G0, AI_APV, "Cuprum"));
  ASSERT_TRUE(Elige(g.Grid, G0, AI_FORMAPAGO, TxtTipoAPV[1]));
  ASSERT_TRUE(Elige(g.Grid, G0, AI_TIPODC, TxtTipoValor[2]));
  ASSERT_TRUE(Tipea(g.Grid, G0, AI_VALORDC, "100000"));
  ASSERT_TRUE(g.Graba());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT TipoAPV * 100 + ValorAPV * 10 + idRegimen FROM APVEmp WHERE idEmpl=%1").arg(a)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorDepConv FROM APVEmp WHERE idEmpl=%1").arg(a)), 100000);
}

// A stored 100 % (1.0) shows "100,00" and saves back as 1.0; the same
// employee may stand twice with the extended payslip, and contracts that
// differ in case only are the same contract.
TEST_P(AhorroTest, APVIGuardadosYRepetidos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  auto apv = [&](const QString& contrato, double v) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, "
                                         "ValorAPV, NumContrato, FormaPago, TipoDepConv, ValorDepConv) VALUES (1, %1, "
                                         "%2, %3, 2, 1, %4, '%5', 1, 0, 0)")
                              .arg(kMes)
                              .arg(a)
                              .arg(apvCuprum_)
                              .arg(StrNumPunto(v), contrato),
                          "idAPVEmp");
  };
  const long k = apv("ab-1", 1.0);
  {
    FrmPorcAPVI f;
    EXPECT_EQ(T(f, G0, AI_VALORAPV), "100,00");
    EXPECT_EQ(T(f, G0, AI_REGIMEN), TxtRegimenAPV[2]);
    ASSERT_TRUE(Tipea(f.Grid, G0, AI_CONTRATO, "AB-1"));
    ASSERT_TRUE(f.Graba());
    EXPECT_EQ(Mil(QStringLiteral("SELECT ValorAPV FROM APVEmp WHERE idAPVEmp=%1").arg(k)), 1000);
  }
  apv(" Ab-1 ", 0.02);
  FrmPorcAPVI f;
  f.Frame().MarcaFila(G0);
  Dlg().Limpia();
  EXPECT_FALSE(f.Graba());
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("El APVI del empleado '") + T(f, G0, AI_EMPL) +
                        QString::fromUtf8("' está repetido para la misma entidad financiera y número de contrato.")));
  EXPECT_EQ(f.Grid->Row(), G0 + 1);
  EXPECT_EQ(f.Grid->Col(), AI_VALORAPV);
  // Extended payslip (the fixture's): the employee may stand again.
  EXPECT_TRUE(EligeEmpl(f.Grid, G0 + 2, a));
  // With the reduced payslip the employee stands once.
  gEmprOpciones.PrtLiq = 0;
  FrmPorcAPVI g;
  Dlg().Limpia();
  EXPECT_FALSE(EligeEmpl(g.Grid, G0 + 2, a));
  EXPECT_TRUE(Dlg().Vio("Ya existe este empleado en la lista."));
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Para asignar más de un APV a un empleado")));
}

// A month without UF, or with a UF of 0: the load warns and goes on; pesos
// are then neither converted nor compared.
TEST_P(AhorroTest, APVISinUF) {
  if (IsSkipped()) return;
  for (const char* sql : {"UPDATE UF SET ValorUF=0", "DELETE FROM UF"}) {
    ExecSql(conn(), QString::fromLatin1(sql));
    Dlg().Limpia();
    FrmPorcAPVI f;
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("Falta la UF de "))) << sql;
    EXPECT_EQ(f.UF(), -1) << sql;
    Dlg().Limpia();
    EXPECT_TRUE(f.ChkTopeAPV(2, 99000000, 2, false, true)) << sql;
    EXPECT_TRUE(Dlg().textos.isEmpty()) << sql;
    FrmPorcAPVC c;
    EXPECT_EQ(c.UF(), -1) << sql;
  }
}

// ---- APVC ----

// The monthly cap under regime B is a reminder only; pesos through the
// month's UF with two decimals; exactly 50 UF says nothing.
TEST_P(AhorroTest, APVCTope) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  struct Caso {
    int unidad;
    int regimen;
    const char *v1, *v2;
    bool recuerda;
  } casos[] = {{3, 2, "30", "25", true},          {3, 1, "30", "25", false},         {3, 2, "25", "25", false},
               {2, 2, "1000000", "500100", false}, {2, 2, "1000000", "500200", true}};
  for (const Caso& k : casos) {
    FrmPorcAPVC f;
    ASSERT_TRUE(EligeEmpl(f.Grid, F0Ahorro, a));
    ASSERT_TRUE(Elige(f.Grid, F0Ahorro, AC_APV, "Cuprum"));
    ASSERT_TRUE(Elige(f.Grid, F0Ahorro, AC_REGIMEN, TxtRegimenAPV[static_cast<size_t>(k.regimen)]));
    ASSERT_TRUE(Elige(f.Grid, F0Ahorro, AC_TIPO, TxtTipoValor[static_cast<size_t>(k.unidad)]));
    ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, AC_VALOREMPL, QString::fromLatin1(k.v1)));
    Dlg().Limpia();
    ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, AC_VALOREMPR, QString::fromLatin1(k.v2)));
    EXPECT_EQ(Dlg().Vio(QStringLiteral("Recuerde que el tope mensual del APV es de 50 UF.")), k.recuerda) << k.v2;
    ASSERT_TRUE(Elige(f.Grid, F0Ahorro, AC_FORMAPAGO, TxtTipoAPV[1]));
    ASSERT_TRUE(f.Graba()) << k.v2;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorEmpresa FROM APVCEmp WHERE idEmpl=%1").arg(a)), QString::fromLatin1(k.v2).toLong());
    // An empty contract is stored as one blank.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM APVCEmp WHERE NumContrato=' '")), 1);
    ExecSql(conn(), QStringLiteral("DELETE FROM APVCEmp"));
  }
}

// Partners are not offered; an amount of 0 is refused by the check; the
// last row grows when its cell opens; a stored percentage saves back.
TEST_P(AhorroTest, APVCListaYChequeos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Patronal=1 WHERE idEmpl=%1").arg(b));
  const long k = InsertOutputId(conn(),
                                QStringLiteral("INSERT INTO APVCEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, "
                                               "ValorEmpleado, ValorEmpresa, NumContrato, FormaPago) VALUES (1, %1, %2, "
                                               "%3, 2, 1, 0.05, 0.02, ' ', 1)")
                                    .arg(kMes)
                                    .arg(a)
                                    .arg(apvCuprum_),
                                "idAPVCEmp");
  FrmPorcAPVC f;
  EXPECT_EQ(LstFindItemData(f.Grid->ColList(AC_EMPL), b), -1);
  EXPECT_GE(LstFindItemData(f.Grid->ColList(AC_EMPL), a), 0);
  EXPECT_EQ(T(f, F0Ahorro, AC_VALOREMPL), "5,00");
  EXPECT_EQ(T(f, F0Ahorro, AC_VALOREMPR), "2,00");
  ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, AC_CONTRATO, "X-9"));
  f.Grid->SetRows(F0Ahorro + 2);
  EXPECT_EQ(f.Grid->EditCell(F0Ahorro + 1, AC_EMPL), FEd3Grid::EditList);
  f.Grid->CancelEdit();
  EXPECT_EQ(f.Grid->Rows(), F0Ahorro + 3);
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Mil(QStringLiteral("SELECT ValorEmpleado + ValorEmpresa FROM APVCEmp "
                                  "WHERE idAPVCEmp=%1").arg(k)),
            70);
  FrmPorcAPVC g;
  ASSERT_TRUE(Tipea(g.Grid, F0Ahorro, AC_VALOREMPR, "0"));
  Dlg().Limpia();
  EXPECT_FALSE(g.Graba());
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Debe ingresar valor de la cotización aportada por la empresa")));
}

// ---- Voluntary affiliates ----

// An inactive affiliate is refused; 12,5 % stores 0.125; 200 % passes,
// 200,01 fails.
TEST_P(AhorroTest, AfiliadoValores) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RutAfVol='9999999', NombresAfVol='LUIS', "
                                 "ApPaternoAfVol='SOTO', ApMaternoAfVol='PAZ', AfVolActivo=1 WHERE idEmpl=%1").arg(a));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RutAfVol='8888888', NombresAfVol='EVA', "
                                 "ApPaternoAfVol='DIAZ', ApMaternoAfVol='ROJO', AfVolActivo=0 WHERE idEmpl=%1").arg(b));
  Resumen(a);
  FrmPorcAfilVoluntario f;
  Dlg().Limpia();
  EXPECT_FALSE(EligeEmpl(f.Grid, F0Ahorro, b));
  EXPECT_TRUE(Dlg().Vio(QStringLiteral("Este empleado no tiene Afiliado Voluntario vigente.")));
  ASSERT_TRUE(EligeEmpl(f.Grid, F0Ahorro, a));
  EXPECT_EQ(T(f, F0Ahorro, CV_AFILIADO), "Soto Paz, Luis");
  ASSERT_TRUE(Elige(f.Grid, F0Ahorro, CV_AFP, "MODELO"));
  ASSERT_TRUE(Elige(f.Grid, F0Ahorro, CV_TIPO, TxtTipoValor[1]));
  ASSERT_TRUE(Tipea(f.Grid, F0Ahorro, CV_CAPITALIZACION, "12,5"));
  EXPECT_EQ(T(f, F0Ahorro, CV_CAPITALIZACION), "12,50");
  struct Caso {
    const char* ahorro;
    bool ok;
  } casos[] = {{"200,01", false}, {"200", true}};
  for (const Caso& k : casos) {
    // Above 200 % the cell refuses it as it is typed.
    Dlg().Limpia();
    EXPECT_EQ(Tipea(f.Grid, F0Ahorro, CV_AHORRO, QString::fromLatin1(k.ahorro)), k.ok) << k.ahorro;
    if (k.ok) EXPECT_TRUE(f.Graba()) << k.ahorro;
    EXPECT_EQ(Dlg().Vio("El porcentaje es demasiado grande."), !k.ok) << k.ahorro;
  }
  EXPECT_EQ(Mil(QStringLiteral("SELECT ValorCapVol FROM AfiliadoVoluntario WHERE idEmpl=%1").arg(a)), 125);
  EXPECT_EQ(Mil(QStringLiteral("SELECT ValorAhorroVol FROM AfiliadoVoluntario WHERE idEmpl=%1").arg(a)),
            2000);
  EXPECT_EQ(Resumenes(a), 0);
}

// The copy of the month before takes active employees with an active
// affiliate only, with their last-contribution mark; the copy checks the
// private roll.
TEST_P(AhorroTest, AfiliadoCopia) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo"), c = Emp("33333333", "Cruz");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RutAfVol='9999999', AfVolActivo=1, NombresAfVol='X'"));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET AfVolActivo=0 WHERE idEmpl=%1").arg(b));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Activo=0 WHERE idEmpl=%1").arg(c));
  for (long e : {a, b, c})
    ExecSql(conn(), QStringLiteral("INSERT INTO AfiliadoVoluntario (idEmpresa, AnoMes, idEmpl, idAFP, TipoAfVol, "
                                   "ValorCapVol, ValorAhorroVol, UltimaCotizacion) VALUES (1, %1, %2, %3, 2, 1000, 0, 1)")
                        .arg(kPrevio)
                        .arg(e)
                        .arg(afpCapital_));
  FrmPorcAfilVoluntario f;
  f.CopiarMesAnterior();
  EXPECT_EQ(T(f, F0Ahorro, CV_IDEMPL), QString::number(a));
  EXPECT_EQ(T(f, F0Ahorro + 1, CV_IDEMPL), "");
  EXPECT_EQ(T(f, F0Ahorro, CV_ULTIMA), KovEnv.TxtNoSi[1]);
  ASSERT_TRUE(f.Graba());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT UltimaCotizacion FROM AfiliadoVoluntario WHERE AnoMes=%1").arg(kMes)), 1);
  EXPECT_EQ(Filas("AfiliadoVoluntario"), 1);
  // The mark is written when the row is created only: a change of the row
  // leaves the stored one, whatever the hidden cell holds.
  {
    FrmPorcAfilVoluntario h;
    ASSERT_EQ(T(h, F0Ahorro, CV_IDEMPL), QString::number(a));
    h.Grid->SetTextMatrix(F0Ahorro, CV_ULTIMA, QString());
    ASSERT_TRUE(Tipea(h.Grid, F0Ahorro, CV_CAPITALIZACION, "3"));
    ASSERT_TRUE(h.Graba());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UltimaCotizacion FROM AfiliadoVoluntario WHERE AnoMes=%1").arg(kMes)), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorCapVol FROM AfiliadoVoluntario WHERE AnoMes=%1").arg(kMes)), 3);
  }
  // A user who may not see the private roll, with such employees: no copy.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(b));
  gVerRolPrivado = false;
  gPrivilegios = 16;
  FrmPorcAfilVoluntario g;
  Dlg().Limpia();
  g.CopiarMesAnterior();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("La Copia del Mes Anterior acción sólo debe realizarla")));
}

// The four windows as a user sees them (ZDR_SCREENSHOT_DIR).
TEST_P(AhorroTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RutAfVol='9999999', NombresAfVol='LUIS', ApPaternoAfVol='SOTO', "
                                 "ApMaternoAfVol='PAZ', AfVolActivo=1 WHERE idEmpl=%1").arg(a));
  Cuenta2(a, 1, 0.05, "C-1001");
  Cuenta2(b, 3, 1.25, "C-2002", kMes, afpModelo_);
  ExecSql(conn(), QStringLiteral("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, ValorAPV, "
                                 "NumContrato, FormaPago, TipoDepConv, ValorDepConv) VALUES (1, %1, %2, %3, 2, 3, 2.5, "
                                 "'A-77', 1, 2, 50000)").arg(kMes).arg(a).arg(apvCuprum_));
  ExecSql(conn(), QStringLiteral("INSERT INTO APVCEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, "
                                 "ValorEmpleado, ValorEmpresa, NumContrato, FormaPago) VALUES (1, %1, %2, %3, 2, 2, "
                                 "50000, 25000, 'K-1', 2)").arg(kMes).arg(b).arg(apvHabitat_));
  ExecSql(conn(), QStringLiteral("INSERT INTO AfiliadoVoluntario (idEmpresa, AnoMes, idEmpl, idAFP, TipoAfVol, "
                                 "ValorCapVol, ValorAhorroVol, UltimaCotizacion) VALUES (1, %1, %2, %3, 1, 0.1, 0.02, 0)")
                      .arg(kMes).arg(a).arg(afpModelo_));
  FrmPorcCuenta2 c2;
  FrmPorcAPVI apvi;
  FrmPorcAPVC apvc;
  FrmPorcAfilVoluntario av;
  for (MesAhorro* f : std::initializer_list<MesAhorro*>{&c2, &apvi, &apvc, &av}) {
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->grab().save(dir + "/" + f->objectName() + ".png"));
  }
}

ZDR_INSTANTIATE_DB_ENGINES(AhorroTest);
}  // namespace
