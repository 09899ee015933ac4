// Rules the month windows of employees' items share, checked window by
// window: which filter a user without the right to enter pay data may still
// change, and which windows need the company's month parameters before a
// search. Both engines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Controls.h"
#include "FrmAnticipo.h"
#include "FrmBonos.h"
#include "FrmBonosCentr.h"
#include "FrmCargasRetroactivas.h"
#include "FrmCredCajaComp.h"
#include "FrmDescuentos.h"
#include "FrmDiasLibres.h"
#include "FrmIsapreEmpl.h"
#include "FrmLicencias.h"
#include "FrmPorcAPVC.h"
#include "FrmPorcAPVI.h"
#include "FrmPorcAfilVoluntario.h"
#include "FrmPorcCuenta2.h"
#include "FrmPrestamo.h"
#include "SueldosTestSupport.h"

namespace {
struct Ventana {
  const char* nombre;
  std::function<std::unique_ptr<QDialog>(int mes, int ano)> abre;
};
template <class F>
Ventana V(const char* nombre) {
  return {nombre, [](int mes, int ano) -> std::unique_ptr<QDialog> { return std::make_unique<F>(nullptr, 0, mes, ano); }};
}

class MesVentanaReglasTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    Dlg().Regla(QString(), MsgResult::Yes);  // the windows' notices and questions at opening
  }
  static ComboBox* CCosto(QDialog& d) { return d.findChild<ComboBox*>(QStringLiteral("Cb_CCosto")); }
  static CommandButton* Boton(QDialog& d, const char* n) { return d.findChild<CommandButton*>(QString::fromLatin1(n)); }
};

// Without privilege 16 the loans, advances, health-plan, retroactive-allowance,
// savings, deduction, fund-credit, days-not-worked and medical-leave windows
// leave only year and month free: the cost centre stays on the one chosen.
// The bonus windows keep it free; with the privilege every window does.
TEST_P(MesVentanaReglasTest, CostCentreFilterWithoutTheRightToEnterPay) {
  if (IsSkipped()) return;
  struct Caso {
    Ventana v;
    bool libre;
  };
  const std::vector<Caso> casos = {
      {V<FrmPrestamo>("préstamos"), false},
      {V<FrmAnticipo>("anticipos"), false},
      {V<FrmIsapreEmpl>("salud"), false},
      {V<FrmCargasRetroactivas>("cargas retroactivas"), false},
      {V<FrmPorcCuenta2>("cuenta 2"), false},
      {V<FrmPorcAPVI>("APVI"), false},
      {V<FrmPorcAPVC>("APVC"), false},
      {V<FrmPorcAfilVoluntario>("afiliado voluntario"), false},
      {V<FrmDescuentos>("descuentos"), false},
      {V<FrmCredCajaComp>("créditos caja"), false},
      {V<FrmDiasLibres>("días no trabajados"), false},
      {V<FrmLicencias>("licencias"), false},
      {V<FrmBonos>("bonos"), true},
      {V<FrmBonosCentr>("bonos centralizados"), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.v.nombre);
    for (const long priv : {8L, 16L}) {
      gPrivilegios = priv;
      auto d = c.v.abre(3, 2025);
      ComboBox* cc = CCosto(*d);
      ASSERT_NE(cc, nullptr);
      EXPECT_EQ(cc->Locked(), priv == 8 && !c.libre) << "privilegios " << priv;
      EXPECT_FALSE(d->findChild<ComboBox*>(QStringLiteral("cb_Mes"))->Locked());
    }
  }
}

// A month whose company parameters do not exist yet: only the bonus windows
// refuse its search (their amounts follow the month's parameters); loans,
// advances, health plans and retroactive allowances may be entered ahead.
TEST_P(MesVentanaReglasTest, MonthParametersCheckedOnlyByTheBonusWindows) {
  if (IsSkipped()) return;
  gPrivilegios = 16;
  struct Caso {
    Ventana v;
    bool exige;
  };
  const std::vector<Caso> casos = {
      {V<FrmPrestamo>("préstamos"), false},
      {V<FrmAnticipo>("anticipos"), false},
      {V<FrmIsapreEmpl>("salud"), false},
      {V<FrmCargasRetroactivas>("cargas retroactivas"), false},
      {V<FrmBonos>("bonos"), true},
      {V<FrmBonosCentr>("bonos centralizados"), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.v.nombre);
    Dlg().textos.clear();
    auto d = c.v.abre(4, 2025);  // April 2025: no parameters
    EXPECT_EQ(Dlg().Vio(QStringLiteral("No se encontró información para la empresa seleccionada")), c.exige)
        << Dlg().textos.join('|').toStdString();
    EXPECT_EQ(Boton(*d, "bt_Ok")->isEnabled(), !c.exige);
  }
}

ZDR_INSTANTIATE_DB_ENGINES(MesVentanaReglasTest);
}  // namespace
