// The monthly alerts window: the order of the rows ("(todos)" first on
// either engine), choosing "(todos)", the check of a blank message, a "\n"
// kept as typed, private-roll employees hidden from users without that
// right, deletion, a failing statement and the right in the actions. Both
// engines, driven by control name.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Conv.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "FrmAlertas.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {
constexpr int F0Alertas = 1;  // first data row

class AlertasTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
  }
  long Alerta(long idEmpl, const QString& msg, long mes = kMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, %1, %2, '%3')")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(msg),
                          "idAlerta");
  }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  static bool Elige(FEd3Grid* g, int r, long itemData) {
    if (g->EditCell(r, AL_NOMBRE) != FEd3Grid::EditList) return false;
    const int i = LstFindItemData(g->EditListBox(), itemData);
    if (i < 0) return false;
    g->EditListBox()->setCurrentIndex(i);
    return g->CommitEdit();
  }
  static QString T(FrmAlertas& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
};

// "(todos)" rows first, then employees by surname; a new "(todos)" alert
// stores employee 0 and its "\n" as typed; a blank message stops Aceptar.
TEST_P(AlertasTest, TodosPrimeroYMensajes) {
  if (IsSkipped()) return;
  const long b = NuevoEmp("22222222", "Bravo"), a = NuevoEmp("11111111", "Alba");
  Alerta(b, "Revisar contrato");
  Alerta(0, "Mes con feriado");
  Alerta(a, "Vacaciones");
  FrmAlertas f;
  EXPECT_EQ(T(f, F0Alertas, AL_NOMBRE), "(todos)");
  EXPECT_EQ(T(f, F0Alertas + 1, AL_MENSAJE), "Vacaciones");
  EXPECT_EQ(T(f, F0Alertas + 2, AL_MENSAJE), "Revisar contrato");
  ASSERT_TRUE(Elige(f.Grid, F0Alertas + 3, 0));
  EXPECT_EQ(T(f, F0Alertas + 3, AL_IDEMPL), "0");
  // A row is started below a row with its message.
  EXPECT_FALSE(Elige(f.Grid, F0Alertas + 4, b));
  ASSERT_TRUE(Tipea(f.Grid, F0Alertas + 3, AL_MENSAJE, "Primera linea\\nSegunda"));
  ASSERT_TRUE(Elige(f.Grid, F0Alertas + 4, b));
  ASSERT_TRUE(Tipea(f.Grid, F0Alertas + 4, AL_MENSAJE, "   "));
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveAlertas());
  EXPECT_EQ(Dlg().textos, QStringList{"Debe ingresar un mensaje para Bravo Vera, Ana"});
  ASSERT_TRUE(Tipea(f.Grid, F0Alertas + 4, AL_MENSAJE, "Bono"));
  ASSERT_TRUE(f.SaveAlertas());
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Alertas WHERE idEmpl=0"), 2);
  EXPECT_EQ(Val("SELECT Mensaje FROM Alertas WHERE Mensaje LIKE 'Primera%'").toString(), "Primera linea\\nSegunda");
}

// A user without the private-roll right sees neither those employees nor
// their alerts.
TEST_P(AlertasTest, RolPrivado) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), p = NuevoEmp("22222222", "Privado");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(p));
  Alerta(a, "Visible");
  Alerta(p, "Reservada");
  gVerRolPrivado = false;
  FrmAlertas f;
  EXPECT_EQ(T(f, F0Alertas, AL_MENSAJE), "Visible");
  EXPECT_EQ(T(f, F0Alertas + 1, AL_MENSAJE), "");
  EXPECT_LT(LstFindItemData(f.Grid->ColList(AL_NOMBRE), p), 0);
  EXPECT_GE(LstFindItemData(f.Grid->ColList(AL_NOMBRE), a), 0);
}

// A closed month is edited as any other; the delete asks, hides and
// deletes at the save; without privilege 16 nothing is written.
TEST_P(AlertasTest, CerradoEliminaYDerechos) {
  if (IsSkipped()) return;
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  const long a = NuevoEmp("11111111", "Alba");
  const long id = Alerta(a, "Uno");
  Alerta(a, "Dos");
  {
    FrmAlertas f;
    ASSERT_TRUE(Tipea(f.Grid, F0Alertas + 1, AL_MENSAJE, "Dos cambiada"));
    f.Grid->FlxGrid()->SelectCell(F0Alertas, AL_MENSAJE);
    Dlg().Regla(U("¿Esta seguro de eliminar esta alerta"), MsgResult::Yes);
    f.EliminaAlerta();
    EXPECT_EQ(f.Grid->RowHeight(F0Alertas), 0);
    ASSERT_TRUE(f.SaveAlertas());
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Alertas WHERE idAlerta=%1").arg(id)), 0);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Alertas WHERE Mensaje='Dos cambiada'"), 1);
  gPrivilegios = 8;
  FrmAlertas f;
  f.Grid->SetTextMatrix(F0Alertas, AL_FLAG, "U");
  f.Grid->FlxGrid()->SelectCell(F0Alertas, AL_MENSAJE);
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveAlertas());
  f.EliminaAlerta();
  EXPECT_EQ(Dlg().textos, QStringList(2, QString::fromUtf8(kMsgSinPrivGrabar)));
}

// A failing statement (the alert deleted meanwhile) saves nothing.
TEST_P(AlertasTest, FallaNoGrabaNada) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Alerta(a, "Uno");
  const long dos = Alerta(a, "Dos");
  FrmAlertas f;
  ASSERT_TRUE(Tipea(f.Grid, F0Alertas, AL_MENSAJE, "Uno cambiada"));
  ASSERT_TRUE(Tipea(f.Grid, F0Alertas + 1, AL_MENSAJE, "Dos cambiada"));
  ExecSql(conn(), QStringLiteral("DELETE FROM Alertas WHERE idAlerta=%1").arg(dos));
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveAlertas());
  EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Alertas WHERE Mensaje='Uno'"), 1);
}

TEST_P(AlertasTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = NuevoEmp("11111111", "Alba");
  Alerta(0, "Recordar el reajuste de marzo");
  Alerta(a, "Licencia pendiente de pago");
  FrmAlertas f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmAlertas.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(AlertasTest);
}  // namespace
