// The codes of the advanced cost centres on both engines: the mask by depth,
// the settings of a company, the proposal of the next code (numbered over the
// whole database), the condition of a branch, the description path and the
// key filter of typed codes.
#include <gtest/gtest.h>

#include "AccountingInit.h"
#include "CCostosAdvTestSupport.h"
#include "KeyFilters.h"
#include "ModCCostosAdv.h"

namespace {

class CCostosAdvCodTest : public CCostosAdvTest {
 protected:
  QString Propone(const QString& padre, int nivel, long idPadre) {
    RegCCostoAdv r;
    r.Codigo = padre;
    r.Nivel = static_cast<int16_t>(nivel);
    r.idPadre = idPadre;
    return NextCodCCostoAdv(r);
  }
};

TEST_P(CCostosAdvCodTest, SettingsOfTheCompanyByItsColumns) {
  if (IsSkipped()) return;
  struct Caso {
    const char* nivMax;
    const char* verN;
    int nivel;
    const char* mascara;
    int ver;
  } casos[] = {
      {"0", "0", 5, "00-00-00-00-00", 10},  {"NULL", "1", 5, "00-00-00-00-00", 10}, {"1", "2", 1, "00-00", 2},
      {"2", "NULL", 2, "00-00", 10},        {"3", "7", 3, "00-00-00", 7},            {"4", "10", 4, "00-00-00-00", 10},
      {"5", "2", 5, "00-00-00-00-00", 2},
  };
  for (const Caso& k : casos) {
    ExecSql(conn(), QStringLiteral("UPDATE Empresas SET NivMaxCCostosAdv=%1, VerNCCostosPorEmpl=%2 WHERE idEmpresa=1")
                        .arg(k.nivMax, k.verN));
    LoadCCostosAdvCfg();
    const std::string c = std::string(k.nivMax) + "/" + k.verN;
    EXPECT_EQ(gCCostosAdvCfg.NivMax, k.nivel) << c;
    EXPECT_EQ(gCCostosAdvCfg.Mascara, k.mascara) << c;
    EXPECT_EQ(gCCostosAdvCfg.VerNCCostosPorEmpl, k.ver) << c;
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(gCCostosAdvCfg.PosNiv[i], 2 * i - 1) << c;
      EXPECT_EQ(gCCostosAdvCfg.LenNiv[i], 2) << c;
    }
  }
  // Before any company: five levels and the search kinds of the tree.
  InitCCostosAdvCols();
  EXPECT_EQ(gCCostosAdvCfg.Mascara, "00-00-00-00-00");
  EXPECT_EQ(gCCostosAdvCfg.ColBuscar[2], "CCostosAdv.Descripcion");
  EXPECT_EQ(gCCostosAdvCfg.TitBuscar[0], QString::fromUtf8("Código"));
}

// The proposals: the first centre of the database, after another company's
// first level, after the children of a parent (a gap stays), the refusals
// at 98 and at the first-level 90, under a fourth-level parent and under a
// two-level tree.
TEST_P(CCostosAdvCodTest, NextCodeUnderEachKindOfParent) {
  if (IsSkipped()) return;
  EXPECT_EQ(Propone("*", 1, 0), "01-00-00-00-00");
  for (const char* c : {"0100000000", "0200000000", "0300000000"}) Centro(c, 1, 0, "Otra", {}, 2);
  EXPECT_EQ(Propone("*", 1, 0), "04-00-00-00-00");

  const long p = Centro("0400000000", 1, 0, "Ventas");
  long quinto = 0;
  for (int i = 1; i <= 7; ++i) {
    const long id = Centro(QStringLiteral("04%1000000").arg(i, 2, 10, QLatin1Char('0')), 2, p, "Hijo");
    if (i == 5) quinto = id;
  }
  EXPECT_EQ(Propone("0400000000", 2, p), "04-08-00-00-00");
  ExecSql(conn(), QStringLiteral("DELETE FROM CCostosAdv WHERE IdCCostoAdv=%1").arg(quinto));
  EXPECT_EQ(Propone("0400000000", 2, p), "04-08-00-00-00");
  EXPECT_TRUE(Dlg().textos.isEmpty());

  // 98 is kept out of the maximum: after 97 the proposal is 98, refused once it exists.
  Centro("0497000000", 2, p, "Penultimo");
  EXPECT_EQ(Propone("0400000000", 2, p), "04-98-00-00-00");
  Centro("0498000000", 2, p, "Ultimo");
  EXPECT_EQ(Propone("0400000000", 2, p), "");
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("No es posible definir más sub-centros de costo bajo este centro de costo "
                                          "avanzado.")));

  const long n4 = Centro("0401020300", 4, p, "Cuarto");
  EXPECT_EQ(Propone("0401020300", 5, n4), "04-01-02-03-01");

  // Every first-level 9x is kept out of the maximum: after 89 comes 90, refused once it exists.
  Centro("8900000000", 1, 0, "Ochenta y nueve", {}, 2);
  EXPECT_EQ(Propone("*", 1, 0), "90-00-00-00-00");
  Centro("9000000000", 1, 0, "Noventa", {}, 2);
  Dlg().Limpia();
  EXPECT_EQ(Propone("*", 1, 0), "");
  EXPECT_EQ(Dlg().textos.size(), 1);

  // A two-level tree stores first-level codes with four digits.
  ExecSql(conn(), QStringLiteral("DELETE FROM CCostosAdv"));
  Niveles(2);
  EXPECT_EQ(Propone("*", 1, 0), "01-00");
  const long c1 = Centro("0100", 1, 0, "Uno");
  EXPECT_EQ(Propone("0100", 2, c1), "01-01");
}

TEST_P(CCostosAdvCodTest, BranchConditionPathsAndShownCodes) {
  if (IsSkipped()) return;
  struct Rama {
    const char* codigo;
    const char* prefijo;
  } ramas[] = {{"01-02-00-00-00", "0102"}, {"10-00-00-00-00", "10"},         {"01-20-00-00-00", "0120"},
               {"01-00-00-00-00", "01"},   {"01-02-03-04-05", "0102030405"}, {"01-02-03-04-00", "01020304"},
               {"", ""}};
  for (const Rama& k : ramas) EXPECT_EQ(PrefijoRamaCCostoAdv(k.codigo), k.prefijo) << k.codigo;

  const long a = Centro("0100000000", 1, 0, "VENTAS");
  const long b = Centro("0102000000", 2, a, "zona norte");
  const long c = Centro("0102010000", 3, b, "Sucursal uno");
  Centro("0120000000", 2, a, "Zona Sur");
  Centro("0200000000", 1, 0, "Otra");
  auto cuenta = [&](const QString& codigo) {
    return Scalar(QStringLiteral("SELECT Count(*) FROM CCostosAdv WHERE") + SqlRamaCCostoAdv(codigo));
  };
  EXPECT_EQ(cuenta("01-00-00-00-00"), 4);
  EXPECT_EQ(cuenta("01-02-00-00-00"), 2);
  EXPECT_EQ(cuenta("01-02-01-00-00"), 1);
  EXPECT_EQ(cuenta(""), 0);  // a centre whose row is gone selects nothing

  EXPECT_EQ(PathCCostoAdv(c), "Ventas / Zona Norte / Sucursal Uno");
  EXPECT_EQ(PathCCostoAdv(a), "Ventas");
  EXPECT_EQ(PathCCostoAdv(99999), "");
  EXPECT_EQ(GetCodCCostoAdv(b), "0102000000");
  EXPECT_EQ(GetCodCCostoAdv(99999), "");

  EXPECT_EQ(FmtCodCCostoAdv("0103000000"), "01-03-00-00-00");
  EXPECT_EQ(StripCodCCostoAdv(" 01-03-00-00-00 "), "0103000000");
  EXPECT_EQ(StripCodCCostoAdv("*"), "*");
  Niveles(2);
  EXPECT_EQ(FmtCodCCostoAdv("0300"), "03-00");
}

TEST(CCostosAdvKeys, TypedCodesTakeDigitsAndDashes) {
  struct Caso {
    int key, queda;
  } casos[] = {{'0', '0'}, {'9', '9'}, {'-', '-'}, {8, 8}, {22, 22}, {'a', 0}, {'.', 0}, {' ', 0}};
  for (const Caso& k : casos) {
    int key = k.key;
    KeyFiltCodCCostoAdv(key);
    EXPECT_EQ(key, k.queda) << k.key;
  }
}

ZDR_INSTANTIATE_DB_ENGINES(CCostosAdvCodTest);

}  // namespace
