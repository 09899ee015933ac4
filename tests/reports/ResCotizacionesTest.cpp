// The contribution summary over the payroll tests' March 2026 month, on both
// engines. Employees 41 (Habitat, private insurer 3) and 42 (Modelo, the
// public fund, compensation fund 1) are computed and stored by the engine;
// their figures (worked out by hand in the payroll tests):
//   41: AFP 225,400, SIS (employer) 30,800, health 179,288, unemployment
//       12,000 + 48,000, accident 18,600.
//   42: AFP 84,640, SIS 12,320, health 56,000 of which 51,600 to the
//       compensation fund, unemployment 4,800 + 19,200, accident 7,440.
// Stored payslips added here for the cases the engine's month lacks:
//   43: no fund of his own, unemployment with Habitat; AFP 5,000 (left out),
//       SIS 1,000, unemployment 600 + 2,400; public fund 7,000 (6,000 to the
//       compensation fund); accident 930.
//   44: no pension institution (-2), no unemployment fund, second account
//       15,000 with Modelo; no health plan row.
//   45: the former regime "S.S.S." with 30,000; public fund 21,000; family
//       allowance 12,345; accident 2,790.
//   46: private roll, Habitat: AFP 100,000, SIS 15,400, unemployment 6,000 +
//       24,000, public fund 70,000, accident 9,300, savings 1,000, credit
//       2,000.
//   47: left out of the salary book (everything 99,999).
// Savings: APVI 50,000 of 41 with "APV Uno"; APVC 5,000/0 of 41 and
// 10,000/20,000 of 42 with "APV Uno". Credits: 30,000 of 42 with "Caja
// Prueba"; 7,000 of 48, who has no salary row, is not counted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMap>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmResIsapAFP.h"
#include "Liquidacion.h"
#include "Marzo2026Fixture.h"
#include "ResCotizaciones.h"
#include "SaveLiq.h"
#include "TestSupport.h"

namespace {

class ResCotizacionesTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    gRegAnoMesEmpr.idCCAF = 1;
    ExecOk("DELETE FROM Isapres WHERE idIsapre IN (1, 3)");
    ExecOk("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'Fonasa')");
    ExecOk("INSERT INTO Isapres (idIsapre, Isapre) VALUES (3, 'Isapre Prueba')");
    for (int id : {41, 42}) {
      RegLiqEmpl r;
      r.idEmpl = id;
      r.AnoMes = 202603;
      ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
      r.GrabaResumen = true;
      ASSERT_TRUE(SaveLiqResumen(r));
    }
    Hecho(43, "PEDRO DIAZ", 0, 91, 0, {{"AFP", 5000}, {"CotSisEmpr", 1000}, {"SegCes", 600}, {"SegCesEmpl", 2400},
                                       {"Isapre", 7000}, {"CCAF", 6000}, {"SegAcc", 930}});
    Salud(43, 1);
    Hecho(44, "JUAN PEREZ", -2, 0, 0, {{"AFPCuenta2", 15000}});
    ExecOk("INSERT INTO Cuenta2Emp (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (3, 202603, 44, 92)");
    Hecho(45, "ROSA MUNOZ", 0, 0, -2, {{"AFP", 30000}, {"Isapre", 21000}, {"AsigFamiliar", 12345}, {"SegAcc", 2790}});
    Salud(45, 1);
    Hecho(46, "PRIVADO UNO", 91, 91, 0, {{"AFP", 100000}, {"CotSisEmpr", 15400}, {"SegCes", 6000}, {"SegCesEmpl", 24000},
                                         {"Isapre", 70000}, {"SegAcc", 9300}});
    ExecOk("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=46");
    Salud(46, 1);
    Hecho(47, "FUERA LIBRO", 91, 91, 0, {{"AFP", 99999}, {"Isapre", 99999}, {"SegAcc", 99999}, {"AsigFamiliar", 99999}});
    ExecOk("UPDATE Empleados SET NoLibroRemu=1 WHERE idEmpl=47");
    Salud(47, 1);
    ExecOk("INSERT INTO NombresAPV (idAPV, APV) VALUES (81, 'APV Uno')");
    ExecOk("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorAPVPs) VALUES (202603, 3, 41, 81, 50000)");
    ExecOk("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorAPVPs) VALUES (202603, 3, 46, 81, 1000)");
    ExecOk("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorPsEmpleado, ValorPsEmpresa) VALUES (202603, 3, 41, 81, 5000, 0)");
    ExecOk("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorPsEmpleado, ValorPsEmpresa) VALUES (202603, 3, 42, 81, 10000, 20000)");
    ExecOk("INSERT INTO Cajas (idCaja, Caja) VALUES (71, 'Caja Prueba')");
    ExecOk("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, ValorCuotaPs) VALUES (202603, 3, 42, 71, 30000)");
    ExecOk("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, ValorCuotaPs) VALUES (202603, 3, 46, 71, 2000)");
    ExecOk("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, ValorCuotaPs) VALUES (202603, 3, 48, 71, 7000)");
    grid.SetCols(kResCotCols);
    grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetTextMatrix(0, 0, "Institución");
    grid.SetTextMatrix(0, 1, "Salud");
    grid.SetTextMatrix(0, 8, "# Reg.");
  }
  void TearDown() override {
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    Marzo2026Test::TearDown();
  }
  // A stored payslip of March with its salary row, month snapshot and
  // employee; every summed column 0 unless given.
  static void Hecho(int id, const char* nombre, int idAfp, int idAfpSegCes, int exCaja, const QMap<QString, double>& v) {
    Empleado(id, nombre, idAfp, 1);
    ExecOk(QString("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase) VALUES (3, 202603, %1, 1, 500000)").arg(id));
    ExecOk(QString("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, idAFPSegCes, IdExCajaReg) VALUES (3, %1, 202603, %2, %3, %4)")
               .arg(id)
               .arg(idAfp)
               .arg(idAfpSegCes)
               .arg(exCaja));
    const QStringList cols = {"Isapre", "CotSalud21227", "CCAF", "AFP", "CotAfp21227", "CotSisEmpl", "CotSisEmpr", "CotSis21227",
                              "SegCes", "SegCesEmpl", "CotSCesTrab21227", "CotSCesEmpr21227", "IndemTE", "AFPCuenta2",
                              "CotTPesado", "SegAcc", "CotAcc21227", "AsigFamiliar", "CargasRetro", "ImponPrev"};
    QStringList vals;
    for (const QString& c : cols) vals << QString::number(v.value(c, 0));
    ExecOk(QString("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, ") + cols.join(", ") + QString(") VALUES (3, %1, 202603, ").arg(id) +
           vals.join(", ") + ")");
  }
  static void Salud(int id, int idIsapre) {
    ExecOk(QString("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre) VALUES (3, 202603, %1, %2)").arg(id).arg(idIsapre));
  }
  // The row whose column 0 reads caption (from row from), -1 when none.
  int Fila(const QString& caption, int from = 1) const {
    for (int r = from; r < grid.Rows(); ++r)
      if (grid.TextMatrix(r, 0) == caption) return r;
    return -1;
  }
  QStringList Celdas(int r) const {
    QStringList c;
    for (int i = 0; i < kResCotCols; ++i) c << grid.TextMatrix(r, i);
    return c;
  }

  FlexGrid grid;
};

TEST_P(ResCotizacionesTest, EveryCellOfTheMonth) {
  if (IsSkipped()) return;
  LoadResCotizaciones(&grid, 202603, -1);
  // Health: the public fund 56,000 + 7,000 + 21,000 = 84,000, of which
  // 51,600 + 6,000 = 57,600 to the compensation fund: 26,400 shown.
  // Total Salud 84,000 + 179,288 = 263,288.
  // Habitat: 225,400 (43's AFP left out); unemployment 60,000 + 3,000 =
  // 63,000; SIS 30,800 + 1,000 = 31,800; total 320,200. Modelo: 84,640,
  // 24,000, 12,320: 120,960.
  // Total Cotizaciones: 225,400 + 84,640 + 30,000 = 340,040; 87,000;
  // 44,120; 15,000; 0; 0; 320,200 + 120,960 + 15,000 + 30,000 = 486,160; 5.
  // Mutual 18,600 + 7,440 + 930 + 2,790 = 29,760 of 5 payslips.
  // Total General 263,288 + 486,160 + 50,000 + 35,000 + 29,760 - 12,345 +
  // 30,000 = 881,863.
  // Caps 90 x 39,841.72 = 3,585,754.8 and 135.2 x 39,841.72 = 5,386,600.5.
  const QString e;
  const QList<QStringList> esperado = {
      {"Fonasa", "26.400", "", "(12.345)", "", "", "", "", "3", "", ""},
      {"Isapre Prueba", "179.288", "", "", "", "", "", "", "1", "", ""},
      {"Total Salud", "263.288", "", "", "", "", "", "", "4", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Institución AFP", "Cotización", "Seg. Cesant.", "SIS", "Cuenta 2", "Tr. Pesado", "Indem. T.E.", "Total", "# Reg.", "", "BL"},
      {"Habitat", "225.400", "63.000", "31.800", "0", "0", "0", "320.200", "2", "", ""},
      {"Modelo", "84.640", "24.000", "12.320", "0", "0", "0", "120.960", "1", "", ""},
      {"Modelo (Cta2)", "0", "0", "0", "15.000", "", "", "15.000", "1", "", ""},
      {"IPS (S.S.S.)", "30.000", "", "", "", "", "", "30.000", "1", "", ""},
      {"Total Cotizaciones", "340.040", "87.000", "44.120", "15.000", "0", "0", "486.160", "5", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Institución", "APVI", "", "", "", "", "", "", "# Reg.", "", "BL"},
      {"APV Uno", "50.000", "", "", "", "", "", "", "1", "", ""},
      {"Total", "50.000", "", "", "", "", "", "", "1", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
      {"Institución APVC", "APV Trab.", "APV Empr.", "", "", "", "", "Total", "# Reg.", "", "BL"},
      {"APV Uno", "15.000", "20.000", "", "", "", "", "35.000", "2", "", ""},
      {"Total", "15.000", "20.000", "", "", "", "", "35.000", "2", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
      {"Institución", "Cotización", "", "", "", "", "", "", "# Reg.", "", "BL"},
      {"CCAF", "57.600", "", "", "", "", "", "", "3", "", ""},
      {"Mutual", "29.760", "", "", "", "", "", "", "5", "", ""},
      {"Asig. Familiar", "(12.345)", "", "", "", "", "", "", "1", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
      {"CCAF", "Descuentos", "", "", "", "", "", "", "", "", ""},
      {"Caja Prueba", "30.000", "", "", "", "", "", "", "1", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Total General", "881.863", "", "", "", "", "", "", "", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Tope Imponible AFP", "3.585.755", " UF 90,00", "", "", "", "", "", "", "", ""},
      {"Tope Imponible Seguro Cesantía", "5.386.601", " UF 135,20", "", "", "", "", "", "", "", ""},
      {"Valor UF", "39.841,72", " $/UF ", "", "", "", "", "", "", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
  };
  ASSERT_GE(grid.Rows(), esperado.size() + 1);
  for (int i = 0; i < esperado.size(); ++i)
    EXPECT_EQ(Celdas(i + 1).join("|").toStdString(), esperado[i].join("|").toStdString()) << "row " << i + 1;
  EXPECT_EQ(grid.TextMatrix(0, 3), "Cargas");
  // Headings and totals carry the fixed-cell colour; the grand total is bold.
  EXPECT_EQ(grid.CellBack(3, 5), grid.BackColorFixed());
  EXPECT_EQ(grid.CellBack(29, 0), grid.BackColorFixed());
  EXPECT_TRUE(grid.CellBold(29, 4));
  EXPECT_FALSE(grid.CellBold(6, 0));
}

TEST_P(ResCotizacionesTest, PrivateRollOnlyForThoseWhoMaySeeIt) {
  if (IsSkipped()) return;
  gVerRolPrivado = true;
  LoadResCotizaciones(&grid, 202603, -1);
  // 46 joins: public fund 84,000 + 70,000 = 154,000 less 57,600 = 96,400 of
  // 4; Habitat 325,400, 93,000, 47,200: 465,600 of 3; APVI 51,000 of 2;
  // mutual 39,060 of 6; credits 32,000 of 2. Total General 881,863 + 70,000
  // + 145,400 + 1,000 + 9,300 + 2,000 = 1,109,563.
  EXPECT_EQ(Celdas(Fila("Fonasa")).mid(0, 2).join("|"), "Fonasa|96.400");
  EXPECT_EQ(grid.TextMatrix(Fila("Fonasa"), 8), "4");
  EXPECT_EQ(Celdas(Fila("Habitat")).mid(0, 9).join("|"), "Habitat|325.400|93.000|47.200|0|0|0|465.600|3");
  EXPECT_EQ(grid.TextMatrix(Fila("APV Uno"), 1), "51.000");
  EXPECT_EQ(grid.TextMatrix(Fila("Mutual"), 1), "39.060");
  EXPECT_EQ(grid.TextMatrix(Fila("Caja Prueba"), 1), "32.000");
  EXPECT_EQ(grid.TextMatrix(Fila("Total General"), 1), "1.109.563");
}

TEST_P(ResCotizacionesTest, CostCentresOfTheUserAndOfTheChoice) {
  if (IsSkipped()) return;
  ExecOk("UPDATE Resumen SET idCCosto=5 WHERE idEmpl IN (41, 43)");
  ExecOk("UPDATE Sueldos SET idCCosto=5 WHERE idEmpl IN (41, 43)");
  struct Caso {
    const char* filtroUsr;
    long sel;
    const char* salud;  // Total Salud
    const char* apvi;   // APVI total row, column 1
  };
  // Centre 5: 41 and 43: health 179,288 + 7,000; APVI 50,000 of 41.
  // Without centre: 42, 44, 45: 56,000 + 21,000; no APVI.
  const Caso casos[] = {{"", 5, "186.288", "50.000"},
                        {"5", -1, "186.288", "50.000"},
                        {"", -2, "77.000", nullptr},
                        {"", -1, "263.288", "50.000"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.filtroUsr) + " / " + std::to_string(c.sel));
    gFiltroCCostoUsr = c.filtroUsr;
    LoadResCotizaciones(&grid, 202603, c.sel);
    EXPECT_EQ(grid.TextMatrix(Fila("Total Salud"), 1), c.salud);
    int apvi = -1;
    for (int r = 1; r < grid.Rows() && apvi < 0; ++r)
      if (grid.TextMatrix(r, 1) == "APVI") apvi = r + 1;
    if (c.apvi)
      EXPECT_EQ(grid.TextMatrix(apvi, 1), c.apvi);
    else
      EXPECT_EQ(apvi, -1);
  }
}

TEST_P(ResCotizacionesTest, SecondSearchDropsTheFirstRowsAndAMonthWithoutUf) {
  if (IsSkipped()) return;
  LoadResCotizaciones(&grid, 202603, -1);
  for (const char* t : {"UF", "Resumen", "APVEmp", "APVCEmp", "CredCaja"})
    ExecOk(QString("DELETE FROM %1 WHERE AnoMes=202603").arg(t));
  gRegAnoMesEmpr.idCCAF = 0;
  LoadResCotizaciones(&grid, 202603, -1);
  // No payslips, savings or credits, no compensation fund, no UF: the caps
  // in pesos are the caps times -1.
  const QList<QStringList> esperado = {
      {"Total Salud", "0", "", "", "", "", "", "", "0", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Institución AFP", "Cotización", "Seg. Cesant.", "SIS", "Cuenta 2", "Tr. Pesado", "Indem. T.E.", "Total", "# Reg.", "", "BL"},
      {"Total Cotizaciones", "0", "0", "0", "0", "0", "0", "0", "0", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Institución", "Cotización", "", "", "", "", "", "", "# Reg.", "", "BL"},
      {"Mutual", "0", "", "", "", "", "", "", "0", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
      {"", "", "", "", "", "", "", "", "", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Total General", "0", "", "", "", "", "", "", "", "", ""},
      {"   ", "", "", "", "", "", "", "", "", "", ""},
      {"Tope Imponible AFP", "-90", " UF 90,00", "", "", "", "", "", "", "", ""},
      {"Tope Imponible Seguro Cesantía", "-135", " UF 135,20", "", "", "", "", "", "", "", ""},
      {"Valor UF", "-1,00", " $/UF ", "", "", "", "", "", "", "", ""},
  };
  for (int i = 0; i < esperado.size(); ++i)
    EXPECT_EQ(Celdas(i + 1).join("|").toStdString(), esperado[i].join("|").toStdString()) << "row " << i + 1;
  EXPECT_EQ(Fila("Habitat"), -1);
  EXPECT_EQ(Fila("Caja Prueba"), -1);
  // Row 0 is not cleared by a later search.
  EXPECT_EQ(grid.TextMatrix(0, 3), "Cargas");
}

TEST_P(ResCotizacionesTest, AllowancesWithoutAPublicFundRow) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM IsapreEmp WHERE idIsapre=1");
  LoadResCotizaciones(&grid, 202603, -1);
  EXPECT_EQ(Fila("Fonasa"), -1);
  EXPECT_EQ(grid.TextMatrix(Fila("Asig. Familiar"), 1), "(12.345)");
  EXPECT_EQ(grid.TextMatrix(0, 3), "") << "nothing goes into row 0";
  EXPECT_EQ(grid.TextMatrix(0, 0), "Institución");
}

ZDR_INSTANTIATE_DB_ENGINES(ResCotizacionesTest);

}  // namespace

// When ZDR_SCREENSHOT_DIR names a folder: the summary window over this month,
// as a PNG file to look at.
namespace {

TEST_P(ResCotizacionesTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  gEmprRazonSoc = "Comercial Prueba Ltda.";
  gPrivilegios = 64;
  gEmprRangoAnoMes = EmprRangoAnoMesRec();
  FrmResIsapAFP f;
  f.FormLoad();
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-res-isap-afp.png"));
  gPrivilegios = 0;
}

}  // namespace
