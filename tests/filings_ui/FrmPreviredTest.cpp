// The contribution-file window: its two modes, the right checked in
// "Generar" itself, a run from the window with its observations, and (with
// ZDR_SCREENSHOT_DIR set) a picture of each mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmPrevired.h"
#include "Marzo2026Fixture.h"
#include "PrevLine.h"
#include "Privilegios.h"

namespace {

class FrmPreviredTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    PrevLineDefaults();
    gPrivilegios = kPrivAdministrador;
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE idEmpresa=3"));
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired) VALUES (1, 'FONASA', '07'), (3, 'Colmena', '')"));
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja=1"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (1, 'Los Andes', '02')"));
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA' WHERE idEmpl=41"));
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    ExecOk(QStringLiteral("UPDATE Sueldos SET DiasMensuales=30 WHERE idEmpresa=3"));
    QDir().mkpath(gAppPath + QStringLiteral("/Previred"));
    QDir().mkpath(gAppPath + QStringLiteral("/DTrabajo"));
    TestDialogs().clearShown();
  }
  void TearDown() override {
    gPrivilegios = 0;
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    Marzo2026Test::TearDown();
  }
  static void Foto(QWidget& w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + nombre);
    w.hide();
  }
};

TEST_P(FrmPreviredTest, ModesAndRunFromTheWindow) {
  if (IsSkipped()) return;
  FrmPrevired dt;
  dt.Prepara(QStringLiteral("DT"));
  EXPECT_EQ(dt.windowTitle(), QStringLiteral("Generar Archivo para la Dirección del Trabajo"));
  EXPECT_EQ(dt.CarpetaTrabajo(), gAppPath + QStringLiteral("/DTrabajo"));
  EXPECT_FALSE(dt.findChild<OptionButton*>(QStringLiteral("op_Tipo(0)"))->isVisibleTo(&dt));
  Foto(dt, QStringLiteral("frm-previred-dt.png"));

  FrmPrevired f;
  f.Prepara(QStringLiteral("PREVIRED"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Generar Archivo para Previred"));
  const PrevSeleccion s = f.Seleccion();
  EXPECT_EQ(s.ano * 100 + s.mes, 202603);
  EXPECT_EQ(s.idCCosto, -1);
  EXPECT_TRUE(s.incluirRut);
  EXPECT_TRUE(s.conCCosto);

  // Colmena has no Previred code: Ana is left out with an observation.
  TestDialogs().answer(MsgResult::Yes);
  f.Generar();
  const QString ruta = gAppPath + QStringLiteral("/Previred/2026-03/76543210_202603.txt");
  ASSERT_TRUE(QFile::exists(ruta));
  EXPECT_EQ(f.Info()->Text(), QStringLiteral("Archivo: ") + QDir::toNativeSeparators(ruta));
  ASSERT_EQ(f.Grid()->Rows(), 2);
  EXPECT_TRUE(f.Grid()->TextMatrix(1, 0).startsWith(QStringLiteral("Rojas Perez, Ana"))) << f.Grid()->TextMatrix(1, 0).toStdString();
  EXPECT_EQ(f.Grid()->TextMatrix(1, 1), QStringLiteral("Falta ingresar el código Previred de una Isapre (Colmena)."));
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("No se agregaron 1 registros, revise las observaciones.")));
  QFile arch(ruta);
  ASSERT_TRUE(arch.open(QIODevice::ReadOnly));
  EXPECT_EQ(arch.readAll().count('\n'), 1);  // only Luis
  Foto(f, QStringLiteral("frm-previred.png"));

  // "Abrir carpeta" opens the month's folder; "Ver archivo..." is not there yet.
  QUrl abierta;
  SetShellOpenHandler([&abierta](const QUrl& u) {
    abierta = u;
    return true;
  });
  f.findChild<CommandButton*>(QStringLiteral("Bt_Folder"))->click();
  SetShellOpenHandler(nullptr);
  EXPECT_EQ(abierta.toLocalFile(), gAppPath + QStringLiteral("/Previred/2026-03"));
  TestDialogs().clearShown();
  f.findChild<CommandButton*>(QStringLiteral("Bt_ViewFile"))->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Esta opción aún no está disponible.")});
}

TEST_P(FrmPreviredTest, GenerateChecksTheRightItself) {
  if (IsSkipped()) return;
  FrmPrevired f;
  f.Prepara(QStringLiteral("PREVIRED"));
  gPrivilegios = PrivVerRemun | PrivEmitirLiq;
  f.Generar();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Este usuario no tiene privilegio para exportar a Previred.")});
  EXPECT_FALSE(QFileInfo::exists(gAppPath + QStringLiteral("/Previred/2026-03")));
  FrmPrevired g;
  g.Prepara(QStringLiteral("PREVIRED"));
  EXPECT_FALSE(g.findChild<CommandButton*>(QStringLiteral("Bt_OK"))->isEnabled());
  EXPECT_TRUE(g.findChild<CommandButton*>(QStringLiteral("Bt_Cancel"))->isEnabled());
}

ZDR_INSTANTIATE_DB_ENGINES(FrmPreviredTest);

}  // namespace
