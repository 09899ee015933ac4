// Pictures of the cost-centre and branch windows with data, written when
// ZDR_SCREENSHOT_DIR names a folder, to look at them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "../params/ParamsTestSupport.h"
#include "FrmCCostos.h"
#include "FrmSucursales.h"
#include "TestSupport.h"

class PremisesShots : public ParamsDbTest {};

namespace {
// The window is shown and events are processed, so the grab catches the painted window. A failed
// PNG write stops the test with the file's name.
void GuardaCaptura(QWidget& w, const QString& file) {
  w.show();
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
}
}  // namespace

TEST_P(PremisesShots, WritesPngs) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Without a folder named by the variable there is nothing to write.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // The pictures are written only for SQLite, since one run per engine would give the same
  // pictures.
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one picture is enough";
  QDir().mkpath(dir);
  AbreEmpresa(7, 202603);
  // Three cost centres, one not current and one with accents, to see how each is shown.
  ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (7, 'ADM', 'Administración y finanzas', 1)");
  ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (7, 'PRD-01', 'Producción planta Ñuñoa', 1)");
  ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (7, 'VTA', 'Ventas', 0)");
  {
    FrmCCostos f;
    GuardaCaptura(f, dir + "/FrmCCostos.png");
  }
  // The third branch has commune 99999, which is not in Comunas.
  ExecOk("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) "
         "VALUES (7, 'Casa Matriz', 13123, '00123-045', 'AB-12', 1, 1)");
  ExecOk("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) "
         "VALUES (7, 'Local Centro', 13101, '04512-003', 'C-3389', 2, 1)");
  ExecOk("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) "
         "VALUES (7, 'Bodega Antigua', 99999, '', '', 2, 0)");
  {
    FrmSucursales f;
    GuardaCaptura(f, dir + "/FrmSucursales.png");
  }
}

ZDR_INSTANTIATE_DB_ENGINES(PremisesShots);
