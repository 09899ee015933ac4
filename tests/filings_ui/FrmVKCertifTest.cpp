// The export window: the year it proposes, the missing product database
// (No: nothing written, Yes: the file under the data root's "VK-Cert"), the
// whole-roll rule checked in the action, and the window's list after a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FrmVKCertif.h"
#include "Ini.h"
#include "LstUtil.h"
#include "PayrollTestSupport.h"

namespace {

class FrmVKCertifTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    gAppPath = root() + "/zdr";
    QDir().mkpath(gAppPath);
    gEmprRut = 7654321;
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gAnoMesActual = 202409;
    for (int am : {202312, 202401})
      ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (%1, 36000, 64000)").arg(am));
    ExecOk("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombres, ApPaterno, ApMaterno, TipoTrab, NoLibroRemu, "
           "RolPrivado) VALUES (3, 51, '11111111', ' ', 'ANA', 'ROJAS', 'LAGOS', 2, 0, 0)");
    ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, TotTribut, ImponPrev, AFP, Isapre) VALUES "
           "(3, 51, 202401, 900000, 900000, 90000, 63000)");
    ExecOk("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, HorasSem) VALUES (3, 202401, 51, 45)");
  }
  void TearDown() override {
    gEmprRut = 0;
    PayrollFullDbTest::TearDown();
  }
};

TEST_P(FrmVKCertifTest, MissingDatabaseAndWholeRoll) {
  if (IsSkipped()) return;
  FrmVKCertif f;
  // A working month of September proposes the year before.
  EXPECT_EQ(LstCurItemDataDef(f.Cb_Ano, 0), 2023);
  LstSelItemData(f.Cb_Ano, 2024);
  // No: nothing is written.
  TestDialogs().answer(MsgResult::No);
  f.Exportar();
  EXPECT_FALSE(QFileInfo::exists(gAppPath + "/VK-Cert"));
  EXPECT_FALSE(f.bt_Abrir->isEnabled());
  // A user without the private roll is refused in the action.
  gVerRolPrivado = false;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  f.Exportar();
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages().front().contains("sólo la puede exportar"));
  gVerRolPrivado = true;
  // Yes, Yes: the file under "VK-Cert", the assistant reported missing.
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().setAutoOk(true);
  f.Exportar();
  EXPECT_TRUE(QFileInfo::exists(gAppPath + "/VK-Cert/RUTS/07654321/ImpRemu/188724.csv"));
  EXPECT_TRUE(f.bt_Abrir->isEnabled());
  EXPECT_EQ(f.Ls_Mes->ListCount(), 2);
  EXPECT_EQ(f.Ls_Mes->List(0), "Ene\t1");
  EXPECT_TRUE(TestDialogs().messages().last().contains("No se encontró el programa importador"));
}

// With the product's database in place its path is remembered per tax year.
TEST_P(FrmVKCertifTest, FoundDatabaseIsRemembered) {
  if (IsSkipped()) return;
  QDir().mkpath(root() + "/PAR");
  QFile db(root() + "/PAR/ZARID25.mdb");
  ASSERT_TRUE(db.open(QIODevice::WriteOnly));
  db.close();
  FrmVKCertif f;
  LstSelItemData(f.Cb_Ano, 2024);
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().setAutoOk(true);
  f.Exportar();
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "DbCert2025", ""), root() + "/PAR/ZARID25.mdb");
  EXPECT_TRUE(QFileInfo::exists(root() + "/RUTS/07654321/ImpRemu/188724.csv"));
}

// When ZDR_SCREENSHOT_DIR names a folder: the window after an export, as a
// PNG file to look at.
TEST_P(FrmVKCertifTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmVKCertif f;
  LstSelItemData(f.Cb_Ano, 2024);
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().setAutoOk(true);
  f.Exportar();
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-vk-certif.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmVKCertifTest);

}  // namespace
