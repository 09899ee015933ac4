// Privilege bits, the per-company rights loaded when a company is opened and
// the cost-centre filters, on both engines.
#include <gtest/gtest.h>

#include "AppState.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "Privilegios.h"
#include "Upgrade.h"

namespace {
// Every global the tests touch goes back to no user, no rights and no filter. This runs in both
// SetUp and TearDown so no test sees another's state.
void ResetUser() {
  gIdUsuario = -1;
  gPrivilegios = 0;
  gVerRolPrivado = false;
  gFiltroEmpresa = false;
  gFiltroCCostoUsr.clear();
  gIdEmpresa = 0;
}

class PrivilegiosDbTest : public DbEngineTest {
 protected:
  // Each engine gets the base schema and is brought to kVersionBDLast before the test, so
  // PrivEmpresa, CCostos and Sucursales exist.
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ResetUser();
    ASSERT_TRUE(SchemaEnsureBase());
    ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  }
  void TearDown() override {
    ResetUser();
    DbEngineTest::TearDown();
  }
  // This inserts a row with company access set to 1; the cost-centre text is escaped with
  // SqlEncStr before it goes into the quoted value.
  void priv(long user, long empresa, long mask, const QString& ccostos) {
    ASSERT_EQ(ExecSql(conn(), QString("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, TieneAccesoEmpresa, "
                                      "Privilegios, CCostos) VALUES (%1, %2, 1, %3, '%4')")
                                  .arg(user)
                                  .arg(empresa)
                                  .arg(mask)
                                  .arg(SqlEncStr(ccostos))),
              1);
  }
  // This returns the generated idCCosto of the new row, which the combo tests expect as item data.
  long ccosto(long empresa, const QString& code, const QString& descrip, int vigente) {
    return InsertOutputId(conn(),
                          QString("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (%1, '%2', '%3', %4)")
                              .arg(empresa)
                              .arg(SqlEncStr(code), SqlEncStr(descrip))
                              .arg(vigente),
                          "idCCosto");
  }
  // Each item is rendered as "text=data" so a whole combo can be compared as one string.
  static QStringList items(const ComboBox* cb) {
    QStringList out;
    for (int i = 0; i < cb->ListCount(); ++i) out << cb->List(i) + "=" + QString::number(cb->ItemData(i));
    return out;
  }
};
}  // namespace

// There are 15 entries whose bits OR to 32767 (2^15 - 1), so each of bits 0 to 14 appears exactly
// once. Bits 1 and 2 are flagged general and come first.
TEST(Privilegios, TheFifteenBitsInTheOrderOfTheUserForm) {
  const auto& list = PrivUsuarioList();
  ASSERT_EQ(list.size(), 15u);
  QStringList bits;
  long all = 0;
  for (const auto& p : list) {
    bits << QString::number(p.bit) + (p.general ? "g" : "");
    all |= p.bit;
  }
  EXPECT_EQ(bits.join(' ').toStdString(), "1g 2g 4096 4 16 8 512 32 1024 64 128 256 16384 2048 8192");
  EXPECT_EQ(all, 32767);
  // Captions as the overview lists them, the final blank of bit 512 included.
  const std::pair<long, const char*> captions[] = {
      {1, "Configurar usuarios y administrar el sistema"},
      {2, "Definir y configurar empresas"},
      {4, "Crear empleados y modificar sus datos personales"},
      {8, "Ver información remuneraciones"},
      {16, "Ingresar y modificar información remuneraciones"},
      {32, "Emitir liquidaciones de sueldo"},
      {64, "Ver reportes y planillas"},
      {128, "Exportar a Previred"},
      {256, "Administrar datos básicos"},
      {512, "Modificar datos de meses cerrados, % de AFP y Asig. Fam. "},
      {1024, "Cerrar mes"},
      {2048, "Configurar Centros de Costo Avanzados"},
      {4096, "Ver y Administrar Rol Privado"},
      {8192, "Administrar Info. Recursos Humanos"},
      {16384, "Administrar Centros de Costo"},
  };
  // A mask with two bits, such as 3, matches no single caption and gives an empty string.
  for (const auto& [bit, text] : captions) EXPECT_EQ(PrivUsuarioCaption(bit), QString::fromUtf8(text)) << bit;
  EXPECT_EQ(PrivUsuarioCaption(3), "");
}

// The check passes only when every bit of the mask is held. For example, 4104 is 4096 | 8, so
// holding 8 alone fails, and an empty mask always passes.
TEST(Privilegios, ChkPrivUsuarioNeedsEveryBitOfTheMask) {
  struct Case {
    long have, mask;
    bool ok;
  } cases[] = {{0, 0, true}, {8, 0, true}, {8, 4104, false}, {4104, 4104, true}, {24, 8, true},
               {8, 24, false}, {kPrivAdministrador, 16384 | 1, true}};
  for (const auto& c : cases) {
    gPrivilegios = c.have;
    EXPECT_EQ(ChkPrivUsuario(c.mask), c.ok) << c.have << " " << c.mask;
  }
  gPrivilegios = 0;
}

// Comma items are trimmed and kept only when they are plain non-negative whole numbers that fit; a
// leading zero is dropped ("007" gives 7). Blank input stays empty, and input with no valid item
// becomes "0".
TEST(Privilegios, StoredCostCentreListsKeepOnlyWholeNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {" ", ""},        {"3,7,12", "3,7,12"}, {" 3 , 7 ", "3,7"},
      {"3,1 OR 1=1,7", "3,7"}, {"3,-1,7", "3,7"}, {"3,,7,", "3,7"}, {"1) OR (1=1", "0"},
      {"x", "0"},         {"+5,007", "7"},   {"99999999999", "0"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CCostosIdList(in).toStdString(), out) << in;
}

// A positive key filters on that one centre, and an empty table name defaults to Sueldos. -2
// selects rows without a centre. -1, and 0 when a filter is set, use the user's list after the
// same whole-number cleaning. Other negatives add nothing.
TEST(Privilegios, SqlFiltroCCostoTexts) {
  struct Case {
    long key;
    const char* tabla;
    const char* filtro;
    const char* sql;
  } cases[] = {
      {5, "", "", " And Sueldos.idCCosto=5"},
      {5, "e", "3,7", " And e.idCCosto=5"},
      {-2, "s", "", " And (s.idCCosto IS NULL OR s.idCCosto <= 0)"},
      {-2, "s", "3,7", " And (s.idCCosto IS NULL OR s.idCCosto <= 0)"},
      {-1, "e", "3,7", " And e.idCCosto IN ( 3,7 )"},
      {-1, "e", "", ""},
      {0, "", "3", " And Sueldos.idCCosto IN ( 3 )"},
      {-9, "x", "", ""},
      {-1, "e", "3,1 OR 1=1,7", " And e.idCCosto IN ( 3,7 )"},
  };
  for (const auto& c : cases) {
    gFiltroCCostoUsr = c.filtro;
    EXPECT_EQ(SqlFiltroCCosto(c.key, c.tabla).toStdString(), c.sql) << c.key << " " << c.filtro;
  }
  gFiltroCCostoUsr.clear();
  // A row counts as current when its end date is null, below 1000, or on or after the given day.
  EXPECT_EQ(SqlFiltroVigentes(45000, "Empleados").toStdString(),
            " And (Empleados.FTermino IS NULL OR Empleados.FTermino < 1000 OR Empleados.FTermino >=45000)");
}

TEST_P(PrivilegiosDbTest, LoadPrivEmpresaMasks) {
  priv(7, 1, 0, "");
  priv(7, 2, 0xFFFFFFF, "3,7");
  priv(7, 3, 4096 | 8 | 1 | 2 | (1 << 20), " ");
  priv(7, 4, 8, "3,1 OR 1=1,7");
  gIdUsuario = 7;

  // Rights not per company: every company, nothing changes.
  gFiltroEmpresa = false;
  // Without per-company rights any company is accepted, and the mask and filter stay as they were.
  gPrivilegios = 1 | 8;
  EXPECT_TRUE(LoadPrivEmpresa(99));
  EXPECT_EQ(gPrivilegios, 9);
  EXPECT_EQ(gFiltroCCostoUsr, "");

  gFiltroEmpresa = true;
  struct Case {
    long empresa;
    long before;
    bool ok;
    long after;
    bool rolPrivado;
    const char* filtro;
  } cases[] = {
      // Privilegios 0: only bits 0 and 1 of the login remain.
      {1, 3 | 8 | 4096, true, 3, false, ""},
      // Every bit: bits 2..19 from the row, 0 and 1 as the login had them.
      {2, 1, true, 0xFFFFC | 1, true, "3,7"},
      {2, 0, true, 0xFFFFC, true, "3,7"},
      // Bits 1 and 2 of the row and anything above bit 19 are dropped; a blank list is "all".
      {3, 0, true, 4096 | 8, true, ""},
      // A stored list with text in it: only its whole numbers.
      {4, 2, true, 8 | 2, false, "3,7"},
  };
  for (const auto& c : cases) {
    gPrivilegios = c.before;
    // The filter is set to "55" before each call, so every case shows that the load rewrote it.
    gFiltroCCostoUsr = "55";
    EXPECT_EQ(LoadPrivEmpresa(c.empresa), c.ok) << c.empresa;
    EXPECT_EQ(gPrivilegios, c.after) << c.empresa;
    EXPECT_EQ(gVerRolPrivado, c.rolPrivado) << c.empresa;
    EXPECT_EQ(gFiltroCCostoUsr, c.filtro) << c.empresa;
  }
  // No row: false, mask and restriction unchanged.
  gPrivilegios = 24;
  gVerRolPrivado = true;
  gFiltroCCostoUsr = "3";
  EXPECT_FALSE(LoadPrivEmpresa(5));
  EXPECT_EQ(gPrivilegios, 24);
  EXPECT_TRUE(gVerRolPrivado);
  EXPECT_EQ(gFiltroCCostoUsr, "3");
}

TEST_P(PrivilegiosDbTest, CostCentreComboFollowsTheRestriction) {
  gIdEmpresa = 1;
  const long a = ccosto(1, "B10  ", "VENTAS NORTE", 1);
  const long b = ccosto(1, "A20", "ADMINISTRACION", 1);
  ccosto(1, "C30", "Cerrado", 0);
  ccosto(1, " ", "Sin codigo", 1);
  ccosto(2, "Z99", "Otra empresa", 1);

  QWidget form;
  auto* cb = new ComboBox("Cb_CCosto", &form);
  FillCbCCostoUsuario(cb, true);
  EXPECT_EQ(items(cb).join('|').toStdString(),
            QString("(todos)=-1|A20 - Administracion=%1|B10 - Ventas Norte=%2|(sin Centro de Costo)=-2")
                .arg(b)
                .arg(a)
                .toStdString());
  EXPECT_EQ(cb->ListIndex(), 0);

  cb->Clear();
  FillCbCCostoUsuario(cb, false);
  // Without the "all" option the list starts with " "=0 and shows codes only.
  EXPECT_EQ(items(cb).join('|').toStdString(), QString(" =0|A20=%1|B10=%2").arg(b).arg(a).toStdString());
  EXPECT_EQ(cb->ListIndex(), 0);

  // A restricted user sees only his centres and never "(sin Centro de Costo)".
  gFiltroCCostoUsr = QString::number(a) + ",1 OR 1=1";
  cb->Clear();
  FillCbCCostoUsuario(cb, true);
  // The restriction is cleaned to whole numbers first, so only centre a remains.
  EXPECT_EQ(items(cb).join('|').toStdString(), QString("(todos)=-1|B10 - Ventas Norte=%1").arg(a).toStdString());

  // A company without centres in use: only "(todos)".
  gFiltroCCostoUsr.clear();
  gIdEmpresa = 3;
  cb->Clear();
  FillCbCCostoUsuario(cb, true);
  EXPECT_EQ(items(cb).join('|').toStdString(), "(todos)=-1");
}

TEST_P(PrivilegiosDbTest, BranchCombo) {
  gIdEmpresa = 1;
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Sucursales (idEmpresa, Sucursal) VALUES (1, 'CASA MATRIZ')"), 1);
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Sucursales (idEmpresa, Sucursal) VALUES (1, 'BODEGA')"), 1);
  ASSERT_EQ(ExecSql(conn(), "INSERT INTO Sucursales (idEmpresa, Sucursal) VALUES (2, 'OTRA')"), 1);
  QWidget form;
  auto* cb = new ComboBox("Cb_Sucursal", &form);
  FillCbSucursal(cb, true);
  ASSERT_EQ(cb->ListCount(), 3);
  EXPECT_EQ(cb->List(0), "(todos)");
  EXPECT_EQ(cb->List(1), "Bodega");
  EXPECT_EQ(cb->List(2), "Casa Matriz");
  EXPECT_EQ(cb->ListIndex(), 0);
  cb->Clear();
  FillCbSucursal(cb, false);
  EXPECT_EQ(cb->List(0), " ");
  EXPECT_EQ(cb->ItemData(0), 0);
  EXPECT_EQ(cb->ListIndex(), 0);
}

ZDR_INSTANTIATE_DB_ENGINES(PrivilegiosDbTest);
