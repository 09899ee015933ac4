// The monthly legal values window: loading a year, the edit checks and the
// all-or-nothing save with its regenerated brackets and payslip deletions.
#include <gtest/gtest.h>

#include "AsigFam.h"
#include "FrmValMens.h"
#include "LstUtil.h"
#include "Numeros.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

class FrmValMensTest : public ParamsDbTest {
 protected:
  long NuevaEmpresa(const QString& nombre) {
    ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', '" + nombre + "', 202403)");
    return ScalarN("SELECT idEmpresa FROM Empresas WHERE RazonSoc='" + nombre + "'");
  }
  void Liq(long emp, long empl, long anoMes) {
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (%1, %2, %3)").arg(emp).arg(empl).arg(anoMes));
  }
  static void Ano(FrmValMens& f, int ano) {
    LstSelItemData(f.cb_Ano, ano);
    ASSERT_EQ(LstCurItemDataDef(f.cb_Ano, 0), ano);
  }
};

TEST_P(FrmValMensTest, AnEmptyYearShowsItsMonthsAndAFirstValueIsInserted) {
  FrmValMens f;
  Ano(f, 2023);
  EXPECT_EQ(f.Grid->TextMatrix(0, FrmValMens::cUTM), QStringLiteral("UTM $"));
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmValMens::cDia), QStringLiteral("Enero 31"));
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmValMens::cLastDia), QStringLiteral("44957"));
  EXPECT_EQ(f.Grid->TextMatrix(2, FrmValMens::cDia), QStringLiteral("Febrero 28"));
  EXPECT_EQ(f.Grid->TextMatrix(2, FrmValMens::cUTM), QString());
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the edit warning, no variation warning: no earlier UTM
  ASSERT_TRUE(EditaCelda(f.Grid, 1, FrmValMens::cUTM, QStringLiteral("61954")));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(
      QStringLiteral("Este cambio afecta a todas las liquidaciones emitidas para el mes modificado.")));
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmValMens::cUTM), QStringLiteral("61.954"));
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmValMens::cFlag), QStringLiteral("I"));
  EXPECT_FALSE(f.cb_Ano->isEnabled());
  // A second edit in the same month gives no second warning; a cleared cell marks nothing.
  TestDialogs().clearShown();
  ASSERT_TRUE(EditaCelda(f.Grid, 1, FrmValMens::cIMM, QStringLiteral("410000")));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EditaCelda(f.Grid, 2, FrmValMens::cUTM, QString());
  EXPECT_EQ(f.Grid->TextMatrix(2, FrmValMens::cFlag), QString());

  TestDialogs().answer(MsgResult::No);  // keep the month's payslips
  TestDialogs().answer(MsgResult::No);  // no estimate of the allowance brackets
  EXPECT_TRUE(f.SaveValMens());
  EXPECT_EQ(ScalarN("SELECT LastDia FROM UF WHERE AnoMes=202301"), 44957);
  EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202301"), 61954);
  EXPECT_EQ(ScalarN("SELECT IMM FROM UF WHERE AnoMes=202301"), 410000);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF"), 1);
  // First bracket of the tax table: 13.5 UTM exempt.
  EXPECT_EQ(ScalarN("SELECT Hasta FROM Impuestos WHERE AnoMes=202301 AND Desde=0"), 836379);
}

TEST_P(FrmValMensTest, EditChecksOfTheFactorAndTheMonthlyVariation) {
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18, FactorAct) "
         "VALUES (202212, 44926, 35110.98, 61157, 400000, 298391, 1)");
  FrmValMens f;
  Ano(f, 2023);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(EditaCelda(f.Grid, 3, FrmValMens::cFactor, QStringLiteral("3,5")));
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Factor inválido.")});
  f.Grid->CancelEdit();
  // March, April, March: three warnings; 75000 is more than 20 % above December's 61157.
  struct Caso {
    int row;
    QString utm;
    QStringList avisos;
  } casos[] = {
      {3, "61000", {"Este cambio"}},
      {4, "75000", {"Verifique el valor ingresado porque varía más de un 20%", "Este cambio"}},
      {3, "61500", {"Este cambio"}},
  };
  for (const Caso& c : casos) {
    TestDialogs().clearShown();
    for (int i = 0; i < c.avisos.size(); ++i) TestDialogs().answer(MsgResult::Ok);
    ASSERT_TRUE(EditaCelda(f.Grid, c.row, FrmValMens::cUTM, c.utm));
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), c.avisos.size()) << c.row;
    for (int i = 0; i < m.size(); ++i) EXPECT_TRUE(m[i].startsWith(c.avisos[i])) << m[i].toStdString();
  }
  // -3.5 passes the edit and is refused at "Aceptar", before any month is written.
  ASSERT_TRUE(EditaCelda(f.Grid, 5, FrmValMens::cFactor, QStringLiteral("-3,5")));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.SaveValMens());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Factor inválido para Mayo 31")));
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF"), 1);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202303"), 0);
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cFlag), QStringLiteral("I"));  // the window keeps what was typed
}

TEST_P(FrmValMensTest, AUtmChangeDeletesOnlyTheOpenCompaniesPayslipsInOneTransaction) {
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18, FactorAct) "
         "VALUES (202403, 45382, 37093.52, 64793, 460000, 343756, 1)");
  const long abierta = NuevaEmpresa("Abierta SA"), cerrada = NuevaEmpresa("Cerrada SA");
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 0)").arg(abierta));
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 1)").arg(cerrada));
  Liq(abierta, 1, 202403);
  Liq(cerrada, 2, 202403);
  Liq(abierta, 3, 202402);

  for (bool falla : {true, false}) {
    SCOPED_TRACE(falla ? "failing write" : "write");
    if (falla) RechazaEn(QStringLiteral("Impuestos"), QStringLiteral("INSERT"), isPg());
    FrmValMens f;
    Ano(f, 2024);
    EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUF), QStringLiteral("37.093,52"));
    EXPECT_FALSE(f.Grid->TextMatrix(3, FrmValMens::cTopeAFP).isEmpty());
    TestDialogs().setAutoOk(true);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);  // release the month some company closed
    ASSERT_TRUE(EditaCelda(f.Grid, 3, FrmValMens::cUTM, QStringLiteral("65000")));
    EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cFlag), QStringLiteral("U"));
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);  // delete the month's payslips
    TestDialogs().answer(MsgResult::No);   // no estimate of the allowance brackets (asked before any write)
    if (falla) {
      EXPECT_FALSE(f.SaveValMens());
      EXPECT_TRUE(TestDialogs().messages().join("|").contains(QStringLiteral("no se guardó ninguno")));
      EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202403"), 64793);
      EXPECT_EQ(ScalarN("SELECT Count(*) FROM Resumen"), 3);
      ExecOk(isPg() ? "DROP TRIGGER tr_rechaza_impuestos_insert ON Impuestos"
                                              : "DROP TRIGGER tr_rechaza_impuestos_insert");
    } else {
      EXPECT_TRUE(f.SaveValMens());
      EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("Cerrada SA")));
      EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202403"), 65000);
      EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(abierta)), 1);
      EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(cerrada)), 1);
      EXPECT_GT(ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202403"), 0);
    }
    EXPECT_EQ(TestDialogs().pending(), 0u);
  }
  TestDialogs().setAutoOk(false);
}

// An edit of a month some company closed, by a user without the
// closed-month right, is refused saying why (it was refused without a word).
TEST_P(FrmValMensTest, AnEditOfAClosedMonthWithoutTheRightSaysWhy) {
  const long cerrada = NuevaEmpresa("Cerrada SA");
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 1)").arg(cerrada));
  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  FrmValMens f;
  Ano(f, 2024);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  bool abre = true;
  GridTypeIn(f.Grid, 3, FrmValMens::cUTM, QStringLiteral("65000"), &abre);
  EXPECT_FALSE(abre);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Hay empresas que tienen el mes Marzo de 2024 cerrado.")});
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cFlag), QString());
}

TEST_P(FrmValMensTest, SavingNeedsTheBasicDataPrivilege) {
  FrmValMens f;
  Ano(f, 2023);
  TestDialogs().answer(MsgResult::Ok);
  ASSERT_TRUE(EditaCelda(f.Grid, 1, FrmValMens::cUTM, QStringLiteral("61954")));
  gPrivilegios = kPrivAdministrador & ~PrivAdmDatosBasicos;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.SaveValMens());
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Este usuario no tiene privilegio para modificar estos datos.")});
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF"), 0);
}

// Without the right to change the values no cell opens: nothing is typed
// that the save would refuse.
TEST_P(FrmValMensTest, WithoutTheBasicDataPrivilegeTheGridIsReadOnly) {
  FrmValMens f;
  Ano(f, 2023);
  gPrivilegios = kPrivAdministrador & ~PrivAdmDatosBasicos;
  MuestraVentana(f.Grid);
  for (int col : {FrmValMens::cUF, FrmValMens::cUTM, FrmValMens::cFactor}) {
    const QString antes = f.Grid->TextMatrix(1, col);
    EXPECT_EQ(f.Grid->EditCell(1, col), FEd3Grid::EditNone) << col;
    EXPECT_FALSE(f.Grid->IsEditing()) << col;
    EXPECT_EQ(f.Grid->TextMatrix(1, col), antes) << col;
  }
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// Esc in a cell being typed drops that cell's text only: the window stays
// open with the row's other values; Esc outside an edit closes it.
TEST_P(FrmValMensTest, EscInACellEndsTheEditNotTheWindow) {
  FrmValMens f;
  Ano(f, 2026);
  TestDialogs().answer(MsgResult::Ok);  // the edit warning of the month's first change
  ASSERT_TRUE(EditaCelda(f.Grid, 11, FrmValMens::cUTM, QStringLiteral("69889")));
  const QString uf = f.Grid->TextMatrix(11, FrmValMens::cUF);
  ASSERT_TRUE(GridTypeThenEsc(f.Grid, 11, FrmValMens::cUF, QStringLiteral("39700")));
  EXPECT_FALSE(f.Grid->IsEditing());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(TxtToDbl(f.Grid->TextMatrix(11, FrmValMens::cUF)), TxtToDbl(uf));  // not 39700
  EXPECT_EQ(f.Grid->TextMatrix(11, FrmValMens::cUTM), QStringLiteral("69.889"));
  EXPECT_EQ(f.Grid->TextMatrix(11, FrmValMens::cFlag), QStringLiteral("I"));
  PressEsc();
  EXPECT_FALSE(f.isVisible());
}

ZDR_INSTANTIATE_DB_ENGINES(FrmValMensTest);

// The window on the legal values a payroll office finds in its database, new
// or upgraded: the minimums for workers under 18 and over 65 and the update
// factors the sources give, and what the user typed; a value the sources do
// not give stays empty (shown as 0).
class FrmValMensBaseTest : public ParamsBaseLegalTest {
 protected:
  void Muestra(BaseLegal base) {
    PreparaBaseLegal(base);
    if (HasFatalFailure()) return;
    const bool nueva = base == BaseLegal::Nueva;
    struct Celda {
      int ano, mes, col;
      QString nueva, anterior;
    };
    const Celda celdas[] = {
        {2026, 11, FrmValMens::cIMM, "553.553", "553.553"},
        {2026, 11, FrmValMens::cIMM18, "412.938", "400.000"},
        {2026, 5, FrmValMens::cIMM18, "412.938", "412.938"},
        {2026, 1, FrmValMens::cIMM18, "402.082", "402.082"},
        {2026, 1, FrmValMens::cFactor, "0,000", "0,000"},  // not given: empty
        {2025, 1, FrmValMens::cIMM18, "0", "0"},           // the sources disagree
        {2025, 1, FrmValMens::cFactor, "1,036", "1,036"},
        {2025, 3, FrmValMens::cFactor, "1,022", "1,500"},
        {2025, 12, FrmValMens::cFactor, "1,000", "1,000"},
        {2024, 1, FrmValMens::cFactor, "1,047", "1,047"},
        {2024, 7, FrmValMens::cIMM18, "372.989", "372.989"},
        {2023, 6, FrmValMens::cFactor, "0,000", "0,000"},
    };
    FrmValMens f;
    for (const Celda& c : celdas) {
      SCOPED_TRACE(c.ano * 100 + c.mes);
      Ano(f, c.ano);
      EXPECT_EQ(f.Grid->TextMatrix(c.mes, c.col), nueva ? c.nueva : c.anterior) << c.col;
    }
  }
  static void Ano(FrmValMens& f, int ano) {
    LstSelItemData(f.cb_Ano, ano);
    ASSERT_EQ(LstCurItemDataDef(f.cb_Ano, 0), ano);
  }
};

TEST_P(FrmValMensBaseTest, ANewBase) {
  if (IsSkipped()) return;
  Muestra(BaseLegal::Nueva);
}

TEST_P(FrmValMensBaseTest, AnUpgradedBase) {
  if (IsSkipped()) return;
  Muestra(BaseLegal::Anterior);
}

// November 2026's UTM typed in a new base, the brackets' pages out of reach:
// the month keeps the seeded brackets without a question (the estimate from
// the minimum of 553.553 would give A 22.848 up to 580.846, B 13.952, C 4.411).
TEST_P(FrmValMensBaseTest, ATypedUtmKeepsTheBracketsTheMonthHolds) {
  if (IsSkipped()) return;
  PreparaBaseLegal(BaseLegal::Nueva);
  if (HasFatalFailure()) return;
  FrmValMens f;
  Ano(f, 2026);
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);  // the edit's warnings
  ASSERT_TRUE(EditaCelda(f.Grid, 11, FrmValMens::cUTM, QStringLiteral("72500")));
  TestDialogs().setAutoOk(false);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);  // keep the month's payslips
  EXPECT_TRUE(f.SaveValMens());
  for (const QString& m : TestDialogs().messages()) EXPECT_FALSE(m.contains(QStringLiteral("estimación"))) << m.toStdString();
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202611"), 72500);
  struct Tramo {
    int n;
    long monto, hasta;
  };
  for (const Tramo& t : {Tramo{1, 22601, 649039}, Tramo{2, 13870, 947990}, Tramo{3, 4382, 1478539}, Tramo{4, 0, 0}}) {
    SCOPED_TRACE(t.n);
    EXPECT_EQ(ScalarN(QStringLiteral("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202611 AND NumTramo=%1").arg(t.n)), t.monto);
    EXPECT_EQ(ScalarN(QStringLiteral("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202611 AND NumTramo=%1").arg(t.n)), t.hasta);
  }
  // Two dependants in bracket A: 2 × 22.601 = 45.202.
  EXPECT_EQ(2 * MontoTramoAsigFam(1, 202611), 45202);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmValMensBaseTest);
