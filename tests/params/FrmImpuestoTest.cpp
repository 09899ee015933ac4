// The income-tax brackets window: display by month, regeneration from the
// month's UTM, and its guards.
#include <gtest/gtest.h>

#include "FrmImpuesto.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

class FrmImpuestoTest : public ParamsDbTest {
 protected:
  static void Mes(FrmImpuesto& f, int ano, int mes) {
    LstSelItemData(f.cb_Ano, ano);
    LstSelItemData(f.cb_Mes, mes);
    f.bt_Buscar->click();
  }
};

TEST_P(FrmImpuestoTest, ShowsTheChosenMonthsBrackets) {
  ExecOk("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202401, 0, 872991, 0, 0)");
  ExecOk("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202401, 872991.01, 1939980, 0.04, 34919.64)");
  ExecOk("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202402, 0, 875000, 0, 0)");
  AbreEmpresa(0, 202401);
  TestDialogs().setAutoOk(true);
  FrmImpuesto f;
  EXPECT_EQ(f.Grid->TextMatrix(2, 0), QStringLiteral("872.991,01"));
  EXPECT_EQ(f.Grid->TextMatrix(2, 2), QStringLiteral("0,040"));
  EXPECT_EQ(f.Grid->TextMatrix(2, 3), QStringLiteral("34.919,64"));
  LstSelItemData(f.cb_Mes, 2);
  EXPECT_TRUE(f.bt_Buscar->isEnabled());
  EXPECT_EQ(f.Grid->TextMatrix(2, 0), QStringLiteral("872.991,01"));  // the old rows stay until "Buscar"
  f.bt_Buscar->click();
  EXPECT_EQ(f.Grid->TextMatrix(1, 1), QStringLiteral("875.000,00"));
  EXPECT_EQ(f.Grid->TextMatrix(2, 0), QString());
  EXPECT_FALSE(f.bt_Buscar->isEnabled());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().setAutoOk(false);
}

TEST_P(FrmImpuestoTest, UpdateRegeneratesFromTheUtmWithItsGuards) {
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18, FactorAct) "
         "VALUES (202301, 44957, 35287.5, 61954, 410000, 305893, 1)");
  AbreEmpresa(0, 202301);
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);
  FrmImpuesto f;
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Si ya ingresó la UTM del mes, presione Actualizar.")});
  // Without privilege 256: the button is off and the action refuses.
  gPrivilegios = kPrivAdministrador & ~PrivAdmDatosBasicos;
  f.bt_Buscar->setEnabled(true);
  f.bt_Buscar->click();  // shows the empty month again
  EXPECT_FALSE(f.Bt_Upd->isEnabled());
  EXPECT_TRUE(f.cb_Mes->isEnabled());
  TestDialogs().clearShown();
  f.Actualizar();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Este usuario no tiene privilegio para modificar estos datos.")});
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos"), 0);
  // A month some company closed is kept unless the user releases it.
  gPrivilegios = kPrivAdministrador;
  ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', 'Cerrada SA', 202301)");
  ExecOk("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) SELECT idEmpresa, 202301, 1 FROM Empresas");
  TestDialogs().answer(MsgResult::No);
  f.Actualizar();
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos"), 0);
  // A user without the closed-month right is not asked: he is told why.
  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  TestDialogs().clearShown();
  f.Actualizar();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Hay empresas que tienen el mes Enero de 2023 cerrado.")});
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos"), 0);
  gPrivilegios = kPrivAdministrador;
  // Released: two updates give the same brackets with new keys; 13.5 UTM exempt.
  TestDialogs().answer(MsgResult::Yes);
  f.Actualizar();
  const long n = ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202301");
  EXPECT_GT(n, 0);
  EXPECT_EQ(f.Grid->TextMatrix(1, 1), QStringLiteral("836.379,00"));
  const long id1 = ScalarN("SELECT Min(idImp) FROM Impuestos");
  TestDialogs().answer(MsgResult::Yes);
  f.Actualizar();
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202301"), n);
  EXPECT_GT(ScalarN("SELECT Min(idImp) FROM Impuestos"), id1);
  EXPECT_EQ(TestDialogs().pending(), 0u);
  TestDialogs().setAutoOk(false);
  EXPECT_TRUE(f.ValidaImpuestos());
}

ZDR_INSTANTIATE_DB_ENGINES(FrmImpuestoTest);
