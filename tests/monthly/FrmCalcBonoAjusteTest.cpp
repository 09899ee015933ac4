// The net-pay adjustment bonus: the search on a stand-in engine (steps,
// target, proration, bound, the question after a failure) and the window
// (options from Param, the rows of the month, the closing questions, the
// save of the bonus rows, a failing statement, the rights). Both engines,
// driven by control name.
#include <QApplication>
#include <QDir>
#include <deque>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Conv.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "FrmCalcBonoAjuste.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {

// A stand-in engine: the net pays of successive calculations; it keeps the
// bonuses it was given.
struct Motor {
  std::deque<int32_t> liquidos;
  std::vector<int32_t> bonos;
  double diasMes = 30, diasTrab = 30;
  bool falla = false;
  CalcLiqAjuste Fn() {
    return [this](RegLiqEmpl& r, bool, bool) {
      bonos.push_back(r.OtroHaberGratif);
      if (falla || liquidos.empty()) return false;
      r.Liquido = liquidos.front();
      if (liquidos.size() > 1) liquidos.pop_front();
      r.DiasMensuales = diasMes;
      r.DiasTrab = diasTrab;
      r.Nombre = QStringLiteral("Sr. Ana Rojas");
      return true;
    };
  }
};

class BonoAjusteBusquedaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = std::make_unique<RespuestasPorTexto>();
    dlg_ = d.get();
    prev_ = SetDialogService(std::move(d));
  }
  void TearDown() override { SetDialogService(std::move(prev_)); }
  RespuestasPorTexto* dlg_ = nullptr;
  std::unique_ptr<DialogService> prev_;
};

// The steps from the example: 500 wanted, 400 without a bonus, a maximum
// difference of 10.
TEST_F(BonoAjusteBusquedaTest, PasosYMeta) {
  struct Caso {
    const char* que;
    int tipo;
    long esperado;
    bool noDias;
    double diasTrab;
    std::deque<int32_t> liquidos;
    std::vector<int32_t> bonos;  // given to the engine, in order
    int pruebas;
  } casos[] = {
      {"495 then 505", 1, 500, true, 30, {400, 495, 505}, {0, 120, 138}, 3},
      {"530 then 500", 1, 500, true, 30, {400, 530, 500}, {0, 120, 96}, 3},
      {"505 reached", 1, 500, true, 30, {400, 505}, {0, 120}, 2},
      {"500 reached", 1, 500, true, 30, {400, 500}, {0, 120}, 2},
      {"510 not reached", 1, 500, true, 30, {400, 510, 500}, {0, 120, 112}, 3},
      {"already above", 1, 500, true, 30, {700}, {0}, 1},
      {"Bono: 50.000 over 400.000", 2, 50000, true, 30, {400000, 450000}, {0, 60000}, 2},
      {"15 of 30 days", 1, 600000, false, 15, {200000, 300000}, {0, 120000}, 2},
  };
  for (Caso& k : casos) {
    Motor m;
    m.liquidos = k.liquidos;
    m.diasTrab = k.diasTrab;
    RegLiqEmpl r;
    EXPECT_EQ(IterBonoAjuste(r, k.tipo, k.esperado, 10, false, false, k.noDias, m.Fn()), k.pruebas) << k.que;
    EXPECT_EQ(m.bonos, k.bonos) << k.que;
    EXPECT_TRUE(dlg_->textos.isEmpty()) << k.que;
  }
}

// The bound: 21 tests, then the message; a first calculation that fails
// ends at once without one.
TEST_F(BonoAjusteBusquedaTest, LimiteYFalla) {
  Motor m;
  m.liquidos = {0};
  RegLiqEmpl r;
  EXPECT_EQ(IterBonoAjuste(r, 1, 500000, 10, false, false, true, m.Fn()), 0);
  EXPECT_EQ(m.bonos.size(), 21u);
  EXPECT_EQ(dlg_->textos, QStringList{U("Para 'Sr. Ana Rojas' la Diferencia Máxima de $10 es muy pequeña, no se logra "
                                        "alcanzar.\nPruebe aumentando la diferencia.")});
  Motor f;
  f.falla = true;
  dlg_->Limpia();
  EXPECT_EQ(IterBonoAjuste(r, 1, 500, 10, false, false, true, f.Fn()), 0);
  EXPECT_EQ(f.bonos.size(), 1u);
  EXPECT_TRUE(dlg_->textos.isEmpty());
}

constexpr int F0CalcBonoAjuste = 2;  // first data row: two heading rows

class BonoAjusteTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
  }
  long Emp(const QString& rut, const QString& ap) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString());
    return e;
  }
  long BonoAj(long idEmpl, int tipo, long monto) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Imponible, "
                                         "TipoValor, SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE) VALUES "
                                         "(1, %1, %2, 'Bono ajuste', %3, 1, 2, 0, 1, 0, 0, %4, 2111)")
                              .arg(kMes)
                              .arg(idEmpl)
                              .arg(monto)
                              .arg(tipo),
                          "idBono");
  }
  void Param(const char* tipo, long codigo, const QString& valor) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (1, '%1', %2, '%3')")
                        .arg(QLatin1String(tipo))
                        .arg(codigo)
                        .arg(valor));
  }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  static bool Elige(FEd3Grid* g, int r, int c, long itemData) {
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    const int i = LstFindItemData(g->EditListBox(), itemData);
    if (i < 0) return false;
    g->EditListBox()->setCurrentIndex(i);
    return g->CommitEdit();
  }
  static QString T(FrmCalcBonoAjuste& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
};

// Options from Param: a stored difference of 9 or none shows "100", an
// empty text "Bono ajuste"; Aceptar writes them.
TEST_P(BonoAjusteTest, Opciones) {
  if (IsSkipped()) return;
  {
    FrmCalcBonoAjuste f;
    EXPECT_EQ(f.Tx_MaxDif->Text(), "100");
    EXPECT_EQ(f.Tx_Descrip->Text(), "Bono ajuste");
    EXPECT_EQ(f.Ck_NoBonos->Value(), 0);
  }
  Param("BONOAJ", 9, QStringLiteral(" "));
  Param("BONOAJBN", 1, QStringLiteral("1"));
  FrmCalcBonoAjuste f;
  EXPECT_EQ(f.Tx_MaxDif->Text(), "100");
  EXPECT_EQ(f.Tx_Descrip->Text(), "Bono ajuste");
  EXPECT_EQ(f.Ck_NoBonos->Value(), 1);
  f.Tx_MaxDif->SetText("250");
  f.Tx_Descrip->SetText("Ajuste liquido");
  f.Ck_NoSegCes->SetValue(1);
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(Scalar("SELECT Codigo FROM Param WHERE idEmpresa=1 AND Tipo='BONOAJ'"), 250);
  EXPECT_EQ(Val("SELECT Valor FROM Param WHERE idEmpresa=1 AND Tipo='BONOAJ'").toString(), "Ajuste liquido");
  EXPECT_EQ(Val("SELECT Valor FROM Param WHERE idEmpresa=1 AND Tipo='BONOAJCS'").toString(), "1");
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Param WHERE idEmpresa=1 AND Tipo LIKE 'BONOAJ%'"), 3);
}

// One row per employee (the "Sueldo" one); an expected amount of 0 deletes
// both adjustment rows; the stand-in's results go to the grid, and the save
// writes them.
TEST_P(BonoAjusteTest, CalculaYGraba) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  BonoAj(a, 2, 5000);
  BonoAj(a, 1, 7000);
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET LiquidoEsp=600000, LiquidoObt=600010 WHERE idEmpl=%1").arg(a));
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(b));
  FrmCalcBonoAjuste f;
  ASSERT_EQ(T(f, F0CalcBonoAjuste, CJ_TIPO), "Sueldo");
  EXPECT_EQ(T(f, F0CalcBonoAjuste, CJ_BONO), "7.000");
  EXPECT_EQ(T(f, F0CalcBonoAjuste, CJ_ESPERADO), "600.000");
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_IDEMPL), "");
  // A listed employee again is refused.
  Dlg().Limpia();
  EXPECT_FALSE(Elige(f.Grid, F0CalcBonoAjuste + 1, CJ_EMPL, a));
  EXPECT_EQ(Dlg().textos, QStringList{U("Este empleado ya está en la lista en la fila 1. No se pueden poner las dos "
                                        "condiciones al mismo tiempo.")});
  ASSERT_TRUE(Elige(f.Grid, F0CalcBonoAjuste + 1, CJ_EMPL, b));
  ASSERT_TRUE(Elige(f.Grid, F0CalcBonoAjuste + 1, CJ_TIPO, 1));
  ASSERT_TRUE(Tipea(f.Grid, F0CalcBonoAjuste + 1, CJ_ESPERADO, "500"));
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_ESPERADO), "500");
  ASSERT_TRUE(Tipea(f.Grid, F0CalcBonoAjuste, CJ_ESPERADO, "0"));
  EXPECT_EQ(T(f, F0CalcBonoAjuste, CJ_BONO), "");
  Motor m;
  m.liquidos = {400, 505};
  f.Calc = m.Fn();
  f.Tx_MaxDif->SetText("5");
  f.Grid->EditCell(F0CalcBonoAjuste + 1, CJ_SEL);
  ASSERT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_SEL), "x");
  f.Calcular();
  EXPECT_EQ(f.Tx_MaxDif->Text(), "10");
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_BONO), "120");
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_LIQUIDO), "505");
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_SEL), "");
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_FLAG), "I");
  // The cleared row has no net pay: the second question; No keeps the window.
  Dlg().Limpia();
  Dlg().Regla("Hay 1 registros no calculados.", MsgResult::No);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos WHERE bInverso<>0"), 2);
  Dlg().Limpia();
  Dlg().Regla("Hay 1 registros no calculados.", MsgResult::Yes);
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE bInverso<>0 AND idEmpl=%1").arg(a)), 0);
  EXPECT_TRUE(Val(QStringLiteral("SELECT LiquidoEsp FROM Sueldos WHERE idEmpl=%1").arg(a)).isNull());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Bonos WHERE bInverso=1 AND idEmpl=%1 AND CodLRE=2111 AND "
                                  "Imponible=1 AND Gratif=1")
                       .arg(b)),
            120);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LiquidoObt FROM Sueldos WHERE idEmpl=%1").arg(b)), 505);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(b)), 0);
}

// Two workstations: the adjustment bonus this window loaded is changed on the
// other (a connection of its own; on PostgreSQL a second session) before
// this window stores a new amount or, with the expected net cleared, deletes
// it. The save refuses whole and the other's bonus stays as the other left
// it; untouched, the same save goes through.
TEST_P(BonoAjusteTest, UnBonoQueOtroEquipoCambioRechazaLaGrabacion) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  struct Caso {
    const char* nombre;
    bool borra;          // the expected net cleared: the bonus goes
    const char* cambio;  // the other's statement (%1 the bonus), "" none
  };
  const Caso casos[] = {
      {"nuevo monto, nadie más", false, ""},
      {"nuevo monto, otro cambia el monto", false, "UPDATE Bonos SET Monto=7500 WHERE idBono=%1"},
      {"nuevo monto, otro cambia la descripción", false, "UPDATE Bonos SET Descrip='Ajuste marzo' WHERE idBono=%1"},
      {"se borra, nadie más", true, ""},
      {"se borra, otro cambia el monto", true, "UPDATE Bonos SET Monto=7500 WHERE idBono=%1"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    ExecSql(conn(), "DELETE FROM Bonos");
    const long id = BonoAj(a, 1, 7000);
    ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET LiquidoEsp=600000, LiquidoObt=600010 WHERE idEmpl=%1").arg(a));
    FrmCalcBonoAjuste f;
    ASSERT_EQ(T(f, F0CalcBonoAjuste, CJ_IDBONO), QString::number(id));
    if (k.borra) {
      ASSERT_TRUE(Tipea(f.Grid, F0CalcBonoAjuste, CJ_ESPERADO, "0"));
    } else {
      // As a calculation leaves it.
      f.Grid->SetTextMatrix(F0CalcBonoAjuste, CJ_BONO, "8.000");
      f.Grid->SetTextMatrix(F0CalcBonoAjuste, CJ_LIQUIDO, "601.000");
    }
    f.Grid->SetTextMatrix(F0CalcBonoAjuste, CJ_FLAG, "U");
    const bool ajeno = *k.cambio != 0;
    if (ajeno) ASSERT_GE(ExecSql(otro, QString::fromLatin1(k.cambio).arg(id)), 0);
    const long monto = Scalar(QStringLiteral("SELECT Monto FROM Bonos WHERE idBono=%1").arg(id));
    Dlg().Limpia();
    Dlg().Regla("Hay 1 registros no calculados.", MsgResult::Yes);  // the cleared row
    const bool ok = f.Aceptar();
    EXPECT_EQ(ok, !ajeno) << Dlg().textos.join('|').toStdString();
    EXPECT_FALSE(gDbConn->InTrans());
    const long quedan = Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idBono=%1").arg(id));
    if (!ajeno) {
      EXPECT_EQ(quedan, k.borra ? 0 : 1);
      if (!k.borra) EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Bonos WHERE idBono=%1").arg(id)), 8000);
      continue;
    }
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") +
                          MsgFilaModificada()))
        << Dlg().textos.join('|').toStdString();
    EXPECT_EQ(quedan, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Bonos WHERE idBono=%1").arg(id)), monto);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LiquidoEsp FROM Sueldos WHERE idEmpl=%1").arg(a)), 600000);
    EXPECT_EQ(T(f, F0CalcBonoAjuste, CJ_FLAG), "U");
  }
}

// A new text for the bonus alone: the value the payroll run computed for it
// and the payslip stay as they were.
TEST_P(BonoAjusteTest, SoloElTextoDejaElValorYLaLiquidacion) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  const long id = BonoAj(a, 1, 7000);
  ExecSql(conn(), QStringLiteral("UPDATE Bonos SET Valor=7000 WHERE idBono=%1").arg(id));
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET LiquidoEsp=600000, LiquidoObt=600010 WHERE idEmpl=%1").arg(a));
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  FrmCalcBonoAjuste f;
  ASSERT_EQ(T(f, F0CalcBonoAjuste, CJ_IDBONO), QString::number(id));
  f.Tx_Descrip->SetText("Ajuste marzo");
  f.Grid->SetTextMatrix(F0CalcBonoAjuste, CJ_FLAG, "U");
  ASSERT_TRUE(f.Aceptar()) << Dlg().textos.join('|').toStdString();
  EXPECT_EQ(Val(QStringLiteral("SELECT Descrip FROM Bonos WHERE idBono=%1").arg(id)).toString(), "Ajuste marzo");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Valor FROM Bonos WHERE idBono=%1").arg(id)), 7000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 1);
}

// The closing questions: marked rows first, then rows not calculated; a
// changed row left uncalculated keeps what is stored; No to the question
// after a failed row leaves the later rows marked.
TEST_P(BonoAjusteTest, PreguntasAlSalirYAlFallar) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  const long ba = BonoAj(a, 1, 7000);
  BonoAj(b, 1, 9000);
  ExecSql(conn(), "UPDATE Sueldos SET LiquidoEsp=600000, LiquidoObt=600010");
  FrmCalcBonoAjuste f;
  ASSERT_TRUE(Tipea(f.Grid, F0CalcBonoAjuste, CJ_ESPERADO, "650000"));
  f.Grid->EditCell(F0CalcBonoAjuste, CJ_SEL);
  f.Grid->EditCell(F0CalcBonoAjuste + 1, CJ_SEL);
  Motor m;
  m.falla = true;
  f.Calc = m.Fn();
  Dlg().Regla(U("¿Desea continuar el cálculo del siguiente bono?"), MsgResult::No);
  f.Calcular();
  EXPECT_EQ(m.bonos.size(), 1u);
  EXPECT_EQ(T(f, F0CalcBonoAjuste + 1, CJ_SEL), "x");
  Dlg().Limpia();
  Dlg().Regla("Hay 2 registros marcados para calcular.", MsgResult::Yes);
  Dlg().Regla("Hay 1 registros no calculados.", MsgResult::Yes);
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(Dlg().textos.size(), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Bonos WHERE idBono=%1").arg(ba)), 7000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LiquidoObt FROM Sueldos WHERE idEmpl=%1").arg(a)), 600010);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LiquidoEsp FROM Sueldos WHERE idEmpl=%1").arg(a)), 600000);
}

// Without privilege 16 "Calcular" and Aceptar refuse; a closed month too.
TEST_P(BonoAjusteTest, Derechos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  BonoAj(a, 1, 7000);
  struct Caso {
    long priv;
    int cierre;
  } casos[] = {{8, 0}, {16, 1}};
  for (const Caso& k : casos) {
    gPrivilegios = k.priv;
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1").arg(k.cierre));
    FrmCalcBonoAjuste f;
    Motor m;
    m.liquidos = {100};
    f.Calc = m.Fn();
    f.Grid->SetTextMatrix(F0CalcBonoAjuste, CJ_SEL, "x");
    f.Grid->SetTextMatrix(F0CalcBonoAjuste, CJ_FLAG, "U");
    Dlg().Limpia();
    f.Calcular();
    EXPECT_FALSE(f.Aceptar()) << k.priv;
    EXPECT_TRUE(m.bonos.empty()) << k.priv;
    EXPECT_EQ(Dlg().textos.size(), 2) << k.priv;
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Param WHERE Tipo='BONOAJ'"), 0);
  }
}

TEST_P(BonoAjusteTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  BonoAj(a, 1, 85400);
  BonoAj(b, 2, 30000);
  ExecSql(conn(), "UPDATE Sueldos SET LiquidoEsp=750000, LiquidoObt=750040");
  FrmCalcBonoAjuste f;
  f.Grid->SetTextMatrix(F0CalcBonoAjuste + 1, CJ_SEL, "x");
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmCalcBonoAjuste.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(BonoAjusteTest);
}  // namespace
