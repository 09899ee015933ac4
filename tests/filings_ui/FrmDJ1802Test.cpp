// Workers per branch of 2022, company 3, on both engines. Branches:
//   "bodega sur"      branch,      Las Condes (13114)
//   "Casa Matriz"     head office, Santiago (13101)
//   "Sucursal Norte"  branch,      Las Condes (13114)
//   "Oficina Perdida" branch,      a commune code with no row in Comunas
// Employees (salary rows of 2022):
//   71  3 months at "bodega sur"                          -> Las Condes
//   72  4 months at "Casa Matriz", then 4 at "Sucursal Norte" -> Las Condes
//   73  5 months at "Casa Matriz" (and a 2023 month elsewhere) -> Santiago
//   74  2 months at "Oficina Perdida"                     -> not counted
//   75  months without a branch                           -> not counted
//   76  3 months at "Casa Matriz" in cost centre 5, 2 at "bodega sur" in
//       cost centre 6                                     -> Santiago
// Las Condes shows "bodega sur", the branch of its lowest employee (71);
// the list is ordered by branch name without regard to case.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmDJ1802.h"
#include "PayrollTestSupport.h"
#include "SisListas.h"
#include "TestSupport.h"

namespace {

class DJ1802Test : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    FillListasDocs();
    gFiltroCCostoUsr.clear();
    gAnoMesActual = 202212;
    gEmprRangoAnoMes = EmprRangoAnoMesRec{202201, 202312};
    const struct {
      int id;
      const char* nombre;
      int tipo;
      int comuna;
    } sucursales[] = {{1, "bodega sur", 2, 13114}, {2, "Casa Matriz", 1, 13101}, {3, "Sucursal Norte", 2, 13114},
                      {4, "Oficina Perdida", 2, 99999}};
    for (const auto& s : sucursales)
      ExecOk(QStringLiteral("INSERT INTO Sucursales (idSucursal, idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, "
                            "Tipo, Vigente) VALUES (%1, 3, '%2', %3, '', '', %4, 1)")
                 .arg(s.id)
                 .arg(QString::fromLatin1(s.nombre))
                 .arg(s.comuna)
                 .arg(s.tipo));
    Meses(71, 1, 1, 3);
    Meses(72, 2, 1, 4);
    Meses(72, 3, 5, 8);
    Meses(73, 2, 1, 5);
    Meses(73, 3, 1, 1, 2023);
    Meses(74, 4, 1, 2);
    Meses(75, 0, 1, 6);
    Meses(76, 2, 1, 3, 2022, 5);
    Meses(76, 1, 4, 5, 2022, 6);
  }

  static void Meses(int empl, int suc, int desde, int hasta, int ano = 2022, int ccosto = 0) {
    for (int m = desde; m <= hasta; ++m)
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idSucursal, idCCosto) VALUES (3, %1, %2, %3, %4)")
                 .arg(ano * 100 + m)
                 .arg(empl)
                 .arg(suc)
                 .arg(ccosto));
  }

  static QStringList Filas(FrmDJ1802& f) {
    FlexGrid* g = f.findChild<FlexGrid*>("Grid");
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
      if (g->TextMatrix(r, 0).isEmpty()) continue;
      QStringList c;
      for (int k = 0; k < 5; ++k) c << g->TextMatrix(r, k);
      out << c.join('|');
    }
    return out;
  }
};

TEST_P(DJ1802Test, TrabajadoresPorComunaDeSuSucursalPrincipal) {
  if (IsSkipped()) return;
  FrmDJ1802 f;
  f.FormLoad();
  EXPECT_EQ(f.findChild<ComboBox*>("Cb_Ano")->Text(), "2022");
  const QStringList esperadas{"1|Suc|bodega sur|Las Condes|2", "2|Mat|Casa Matriz|Santiago|2"};
  EXPECT_EQ(Filas(f), esperadas);
  QApplication::clipboard()->setText("nada");
  f.findChild<CommandButton*>("Bt_CopyExcel")->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), std::string(
            "Empleados por Sucursal\r\nAño\t2022\r\nN°\tTipo\tSucursal\tComuna\tN° Trab.\t\r\n"
            "1\tSuc\tbodega sur\tLas Condes\t2\t\r\n2\tMat\tCasa Matriz\tSantiago\t2\t\r\n"));

  if (const QByteArray dir = qgetenv("ZDR_SCREENSHOT_DIR"); !dir.isEmpty()) {
    f.show();
    QCoreApplication::processEvents();
    f.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("FrmDJ1802.png"));
  }

  // Another year is read on "Buscar" only.
  ComboBox* ano = f.findChild<ComboBox*>("Cb_Ano");
  for (int i = 0; i < ano->ListCount(); ++i)
    if (ano->ItemData(i) == 2023) ano->SetListIndex(i);
  EXPECT_EQ(Filas(f), esperadas);
  f.findChild<CommandButton*>("bt_Buscar")->click();
  EXPECT_EQ(Filas(f), QStringList{"1|Suc|Sucursal Norte|Las Condes|1"});
  for (int i = 0; i < ano->ListCount(); ++i)
    if (ano->ItemData(i) == 2021) ano->SetListIndex(i);
  if (ano->ItemData(ano->ListIndex()) == 2021) {
    f.findChild<CommandButton*>("bt_Buscar")->click();
    EXPECT_TRUE(Filas(f).isEmpty());
  }
}

// Only the months of the allowed cost centres take part.
TEST_P(DJ1802Test, RestriccionDeCentrosDeCosto) {
  if (IsSkipped()) return;
  gFiltroCCostoUsr = QStringLiteral("6");
  FrmDJ1802 f;
  f.FormLoad();
  EXPECT_EQ(Filas(f), QStringList{"1|Suc|bodega sur|Las Condes|1"});
  gFiltroCCostoUsr.clear();
}

INSTANTIATE_TEST_SUITE_P(Engines, DJ1802Test, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), DbEngineName);

}  // namespace
