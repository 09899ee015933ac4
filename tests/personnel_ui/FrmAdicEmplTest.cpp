// The complementary employee information: one record per employee with its
// own layout (employee first, Id and mark last), the two yes/no columns, the
// visa types and the seven launchers. Both engines, by control name.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "FrmAdicEmpl.h"
#include "RrHhTestSupport.h"

namespace {
class AdicEmplTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
    bravo = Empleado(QStringLiteral("Bravo"), QStringLiteral("Luis"), 22222222);
    Exec(QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'TIPOVISA', 1, 'Temporaria')"));
    Exec(QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'TIPOVISA', 2, 'Residente')"));
  }
  void Adic(long empl, long visa, const QString& pais) {
    Exec(QStringLiteral("INSERT INTO RH_AdicEmpl (IdEmpresa, idEmpl, EstadoCivil, NroCalzado, TallaRopa, GrupoSangre, "
                        "Alergico, PersonalDestacado, Obs, TipoVisa, Pais, Pasaporte) VALUES (1, %1, 2, 0, 0, 0, 0, 0, "
                        "' ', %2, '%3', ' ')")
             .arg(empl)
             .arg(visa)
             .arg(pais));
  }
  QVariant Campo(long empl, const char* campo) {
    return Val(QStringLiteral("SELECT %1 FROM RH_AdicEmpl WHERE idEmpl=%2").arg(QString::fromLatin1(campo)).arg(empl));
  }
  long alba = 0, bravo = 0;
};

// "Alérgico" cycles "Si", "No", blank, and a blank reads back "No"; the shoe
// size keeps two digits, 0 shows empty; a visa code without its parameter
// shows nothing and keeps its code.
TEST_P(AdicEmplTest, CeldasYGrabacion) {
  if (IsSkipped()) return;
  Adic(bravo, 9, QStringLiteral("Perú"));
  {
    FrmAdicEmpl f;
    FEd3Grid* g = f.Grid;
    EXPECT_EQ(Items(g->ColList(CAE_VISA)), (QStringList{"", "Temporaria", "Residente"}));
    EXPECT_TRUE(Items(g->ColList(CAE_PAIS)).contains(QString::fromUtf8("Perú")));
    EXPECT_EQ(T(f, R0, CAE_NOMBRE), "Bravo Soto, Luis");
    EXPECT_EQ(T(f, R0, CAE_VISA), "");
    EXPECT_EQ(T(f, R0, CAE_VISACOD), "9");
    EXPECT_EQ(T(f, R0, CAE_CALZADO), "");
    ASSERT_TRUE(Tipea(g, R0, CAE_PASAPORTE, QStringLiteral("P123")));
    // A new line for Alba.
    ASSERT_TRUE(Elige(g, R0 + 1, CAE_NOMBRE, alba));
    EXPECT_EQ(T(f, R0 + 1, CAE_EMPL), QString::number(alba));
    const char* ciclo[] = {"Si", "No", " ", "Si", "No", " "};
    for (const char* c : ciclo) {
      EXPECT_EQ(g->EditCell(R0 + 1, CAE_ALERGICO), FEd3Grid::EditNone);
      EXPECT_EQ(T(f, R0 + 1, CAE_ALERGICO), c);
    }
    g->EditCell(R0 + 1, CAE_DESTACADO);
    EXPECT_EQ(g->EditCell(R0 + 1, CAE_CALZADO), FEd3Grid::EditText);
    EXPECT_EQ(g->EditBox()->maxLength(), 2);
    g->CancelEdit();
    ASSERT_TRUE(Tipea(g, R0 + 1, CAE_CALZADO, QStringLiteral("42")));
    ASSERT_TRUE(Elige(g, R0 + 1, CAE_VISA, 2));
    ASSERT_TRUE(Elige(g, R0 + 1, CAE_GRUPO, 7));
    EXPECT_EQ(T(f, R0 + 1, CAE_FLAG), "I");
    EXPECT_EQ(T(f, R0, CAE_FLAG), "U");
    ASSERT_TRUE(f.Aceptar());
  }
  EXPECT_EQ(Campo(bravo, "TipoVisa").toLongLong(), 9);
  EXPECT_EQ(Campo(bravo, "Pasaporte").toString(), "P123");
  EXPECT_EQ(Campo(alba, "Alergico").toLongLong(), 0);
  EXPECT_EQ(Campo(alba, "PersonalDestacado").toLongLong(), 1);
  EXPECT_EQ(Campo(alba, "NroCalzado").toLongLong(), 42);
  EXPECT_EQ(Campo(alba, "TipoVisa").toLongLong(), 2);
  EXPECT_EQ(Campo(alba, "GrupoSangre").toLongLong(), 7);
  FrmAdicEmpl f(nullptr, alba);
  EXPECT_EQ(T(f, R0, CAE_ALERGICO), "No");
  EXPECT_EQ(T(f, R0, CAE_DESTACADO), "Si");
  EXPECT_EQ(T(f, R0, CAE_VISA), "Residente");
  EXPECT_EQ(T(f, R0, CAE_CALZADO), "42");
}

// One record per employee: a second line for him is refused, and so is one
// whose saved record the name search left out.
TEST_P(AdicEmplTest, UnoPorEmpleado) {
  if (IsSkipped()) return;
  Adic(bravo, 0, QStringLiteral("Chile"));
  FrmAdicEmpl f;
  f.Tx_Nombre->SetText(QStringLiteral("Alba"));
  f.Buscar();
  TestDialogs().setAutoOk(true);
  TestDialogs().clearShown();
  EXPECT_FALSE(Elige(f.Grid, R0, CAE_NOMBRE, bravo));
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Ya existe este empleado en la lista"});
  EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM RH_AdicEmpl")), 1);
}

// A user who may not see the private roll sees no private-roll row and
// cannot choose such an employee.
TEST_P(AdicEmplTest, RolPrivado) {
  if (IsSkipped()) return;
  Exec(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(bravo));
  Adic(bravo, 0, QStringLiteral("Chile"));
  for (bool ver : {true, false}) {
    gVerRolPrivado = ver;
    FrmAdicEmpl f;
    EXPECT_EQ(T(f, R0, CAE_NOMBRE).isEmpty(), !ver) << ver;
    EXPECT_EQ(LstFindItemData(f.Grid->ColList(CAE_NOMBRE), bravo) >= 0, ver) << ver;
  }
}

// "Info. RRHH" needs the personnel records' right (8192); the launchers
// open every form on this window's filter and leave its edits pending.
TEST_P(AdicEmplTest, DerechosYLanzadores) {
  if (IsSkipped()) return;
  gPrivilegios = kPrivEditaRrHh & ~8192L;
  TestDialogs().setAutoOk(true);
  TestDialogs().clearShown();
  EXPECT_EQ(FrmAdicEmpl::FEdit(alba), 0);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  gPrivilegios = kPrivEditaRrHh;
  for (long filtro : {0L, alba}) {
    FrmAdicEmpl f(nullptr, filtro);
    if (filtro == 0) ASSERT_TRUE(Elige(f.Grid, R0, CAE_NOMBRE, bravo));
    else
      ASSERT_TRUE(Tipea(f.Grid, R0, CAE_PASAPORTE, QStringLiteral("X1")));
    for (CommandButton* b : {f.bt_GrupoFam, f.Bt_Capacitacion, f.Bt_HistorialEmpresa, f.Bt_NivelEstudios, f.Bt_ExamenMutual,
                             f.Bt_AccidenteTrab, f.Bt_AntecedConducir}) {
      QString abierto;
      long empleado = -1;
      QTimer cierra;
      cierra.setInterval(20);
      QObject::connect(&cierra, &QTimer::timeout, [&] {
        auto* w = qobject_cast<FrmRrHhGrid*>(QApplication::activeModalWidget());
        if (!w) return;
        abierto = w->objectName();
        empleado = w->IdEmplFiltro();
        cierra.stop();
        w->close();
      });
      cierra.start();
      ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
      b->click();
      cierra.stop();
      EXPECT_FALSE(abierto.isEmpty()) << b->objectName().toStdString();
      EXPECT_EQ(empleado, filtro) << abierto.toStdString();
      EXPECT_TRUE(f.Cambiado()) << abierto.toStdString();
      EXPECT_FALSE(T(f, R0, CAE_FLAG).isEmpty()) << abierto.toStdString();
    }
  }
  EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM RH_AdicEmpl")), 0);
  // Without the right to edit the launchers are off.
  gPrivilegios = 8192;
  FrmAdicEmpl f;
  EXPECT_FALSE(f.bt_GrupoFam->isEnabled());
}

TEST_P(AdicEmplTest, Fotos) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Adic(bravo, 1, QStringLiteral("Perú"));
  const auto foto = [&dir](QWidget& w, const QString& file) {
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + file);
    w.hide();
  };
  {
    FrmAdicEmpl f;
    foto(f, QStringLiteral("FrmAdicEmpl.png"));
  }
  FrmAdicEmpl f(nullptr, bravo);
  foto(f, QStringLiteral("FrmAdicEmpl-uno.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(AdicEmplTest);
}  // namespace
