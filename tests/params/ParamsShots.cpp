// Renders the windows of the code tables and the geography into PNG files
// when ZDR_SCREENSHOT_DIR names a folder, to look at them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "FrmAsigFam.h"
#include "FrmComiAFP.h"
#include "FrmImpuesto.h"
#include "FrmListaCodigos.h"
#include "FrmParamZonas.h"
#include "FrmRegiones.h"
#include "LstUtil.h"
#include "FrmSelComuna.h"
#include "FrmValMens.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

class ParamsShots : public ParamsDbTest {};

namespace {
// Shows the window and lets pending events run so that it is laid out and painted before the grab.
// An ASSERT inside a void helper only returns from Shot, so a failed save is reported and the test
// goes on to the next window.
void Shot(QWidget& w, const QString& file) {
  w.show();
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
}
}  // namespace

TEST_P(ParamsShots, WritesPngs) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Without the folder the test is skipped, so ordinary runs write no files.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // mkpath also creates missing parent folders; its result is not checked, and a folder that
  // cannot be written shows up as a failed save in Shot.
  QDir().mkpath(dir);
  {
    // Each window lives in its own block, so it is destroyed before the next one is built.
    FrmListaCodigos f(CatLista::Afp);
    Shot(f, dir + "/FrmListaAfp.png");
  }
  {
    FrmListaCodigos f(CatLista::Paises);
    Shot(f, dir + "/FrmListaPaises.png");
  }
  // The zones and their March 2024 rows go in before the company month is opened and FrmParamZonas
  // is built, so that the window has rows to show.
  ExecOk("INSERT INTO Zonas (Zona) VALUES ('Austral')");
  ExecOk("INSERT INTO Zonas (Zona) VALUES ('Norte Grande')");
  ExecOk("INSERT INTO ParamZonas (AnoMes, idZona, Porc, Tope) SELECT 202403, idZona, 0.4, 1250000 FROM Zonas");
  AbreEmpresa(0, 202403);
  {
    FrmParamZonas f;
    Shot(f, dir + "/FrmParamZonas.png");
  }
  {
    FrmRegiones f;
    Shot(f, dir + "/FrmRegiones.png");
  }
  // A January 2024 row, so that choosing the year 2024 below shows values in the grid.
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18, FactorAct) "
         "VALUES (202401, 45322, 36701.8, 64666, 460000, 343756, 1.012)");
  {
    FrmValMens f;
    LstSelItemData(f.cb_Ano, 2024);
    Shot(f, dir + "/FrmValMens.png");
  }
  // The second bracket starts 0.01 above the first one's upper limit.
  ExecOk("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202403, 0, 872991, 0, 0)");
  ExecOk("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (202403, 872991.01, 1939980, 0.04, 34919.64)");
  {
    FrmImpuesto f;
    Shot(f, dir + "/FrmImpuesto.png");
  }
  ExecOk("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES "
         "(202403, 1, 20328, 0, 539328, 1), (202403, 2, 12475, 539328, 787746, 1), "
         "(202403, 3, 3942, 787746, 1228614, 1), (202403, 4, 0, 1228614, 0, 1)");
  {
    FrmAsigFam f;
    Shot(f, dir + "/FrmAsigFam.png");
  }
  // The INSERT ... SELECT adds a row only for each of the three names found in the AFP table.
  ExecOk("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT 202403, idAFP, 0.0144, 0.0144, 0.0149 "
         "FROM AFP WHERE AFP IN ('Capital', 'Habitat', 'Modelo')");
  {
    FrmComiAFP f;
    Shot(f, dir + "/FrmComiAFP.png");
  }
  {
    FrmSelComuna f;
    int32_t cod = 2302, dt = 0;
    int16_t dt2 = 0;
    // The picture is taken from onShown, while FSelect has the window up. Clicking Cancel then
    // closes it, so that FSelect returns and the test can end; this save is not checked.
    f.onShown = [&](FrmSelComuna& w) {
      QApplication::processEvents();
      w.grab().save(dir + "/FrmSelComuna.png");
      w.bt_Cancel->click();
    };
    f.FSelect(cod, dt, dt2);
  }
}

// The screen while a value is typed in "Valores mensuales", after Esc in
// the cell (the window open, the value dropped) and after a second Esc (the
// window closed).
TEST_P(ParamsShots, EscInAValueBeingTyped) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmValMens f;
  LstSelItemData(f.cb_Ano, 2026);
  // Any message that appears while typing is answered with OK, so that the test does not wait on a
  // dialog.
  TestDialogs().setAutoOk(true);
  // Row 11 first takes a UTM; then the UF cell is left open with text typed, which is the state in
  // the first picture.
  ASSERT_TRUE(EditaCelda(f.Grid, 11, FrmValMens::cUTM, QStringLiteral("69889")));
  ASSERT_TRUE(GridTypeOpen(f.Grid, 11, FrmValMens::cUF, QStringLiteral("39700")));
  EXPECT_TRUE(GuardaPantalla(dir + "/valmens-1-tecleando.png"));
  PressEsc();
  EXPECT_TRUE(GuardaPantalla(dir + "/valmens-2-tras-esc.png"));
  PressEsc();
  EXPECT_TRUE(GuardaPantalla(dir + "/valmens-3-segundo-esc.png"));
  TestDialogs().setAutoOk(false);
}

ZDR_INSTANTIATE_DB_ENGINES(ParamsShots);
