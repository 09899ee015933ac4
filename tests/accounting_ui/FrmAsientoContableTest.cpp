// The payroll journal entry on both engines: the lines of the fixture month
// (every figure written by hand from the stored payslips of
// AsientoTestSupport.h), its balance under every choice, the detail and
// net-pay lines, and the window driven offscreen by control name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>

#include "AppState.h"
#include "AsientoTestSupport.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmAsientoContable.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "TestSupport.h"

namespace {

using L = LineaAsiento;

L Debe(const char* code, const char* texto, const char* monto) {
  return {QString::fromLatin1(code), QString::fromUtf8(texto), QString::fromLatin1(monto), QStringLiteral("0"), {}, {}};
}
L Haber(const char* code, const char* texto, const char* monto, const char* rut = "", const char* anoMes = "") {
  return {QString::fromLatin1(code), QString::fromUtf8(texto), QStringLiteral("0"), QString::fromLatin1(monto),
          QString::fromLatin1(rut), QString::fromLatin1(anoMes)};
}

// The March entry without options: the 48 rules, in their order.
const std::vector<L>& MesCompleto() {
  static const std::vector<L> v = {
      Debe("10", "Sueldo Base", "7.500.000"),
      Debe("11", "Imponible Pactado Ley 21227", "150.000"),
      Debe("20", "Horas Extra", "25.000"),
      Debe("21", "Horas Domingo (ordinarias y extra)", "15.000"),
      Debe("30", "Comisión", "50.000"),
      Debe("40", "Bonos imponibles", "50.000"),
      Debe("50", "Bonos no imponibles", "10.000"),
      Debe("60", "Gratificación", "100.000"),
      Debe("62", "Semana Corrida", "25.000"),
      Debe("70", "Movilización", "30.000"),
      Debe("80", "Colación", "40.000"),
      Debe("82", "Asignación Familiar", "10.000"),
      Debe("83", "Cargas Retroactivas", "5.000"),
      Debe("120", "Seguro de Accidentes (gasto)", "9.000"),
      Debe("284", "Trabajo Pesado (gasto)", "5.000"),
      Debe("150", "Seguro de Cesantía Empleador (gasto)", "45.200"),
      Debe("180", "SIS Empresa (gasto)", "15.000"),
      Debe("191", "Seg. Covid (gasto)", "4.000"),
      Debe("220", "APVC Empleador (gasto)", "25.000"),
      Debe("221", "Cotizaciones cargo empleador Suspensión L.21227", "11.000"),
      Debe("222", "Diferencias por Cobrar", "154.000"),
      Haber("90", "AFP", "764.500"),
      Haber("92", "Fonasa", "323.000"),
      Haber("100", "Isapre", "228.000"),
      Haber("110", "INP", "110.000"),
      Haber("130", "Seguro de Accidentes (por pagar)", "9.000"),
      Haber("140", "Seguro de Cesantía Trabajador", "11.800"),
      Haber("160", "Seguro de Cesantía Empleador (por pagar)", "45.200"),
      Haber("170", "SIS Trabajador", "9.000"),
      Haber("190", "SIS Empresa (por pagar)", "15.000"),
      Haber("192", "Seg. Covid (por pagar)", "4.000"),
      Haber("200", "APVI", "30.000"),
      Haber("210", "APVC Trabajador", "15.000"),
      Haber("230", "APVC Empleador (por pagar)", "25.000"),
      Haber("241", "CCAF (por pagar)", "20.000"),
      Haber("250", "Crédito CCAF", "15.000"),
      Haber("261", "Finiquitos por Pagar", "30.000"),
      Haber("260", "Descuentos Varios", "70.000"),
      Haber("270", "Descto por días no Trabajados (licencias, permisos) y min. atraso", "22.000"),
      Haber("278", "Mayor Retención", "20.000"),
      Haber("280", "Impuesto Único", "100.000"),
      Haber("281", "Anticipo", "500.000"),
      Haber("282", "Prestamo", "50.000"),
      Haber("283", "Seguro Accidentes Patronal", "3.000"),
      Haber("284", "Trabajo Pesado Empresa", "5.000"),
      Haber("284", "Trabajo Pesado Trabajador", "5.000"),
      Haber("285", "Retención Adicional 3%", "6.000"),
      Haber("290", "Remuneraciones a Pagar", "5.842.700"),
  };
  return v;
}

double Num(const QString& t) { return QString(t).remove('.').toDouble(); }

class AsientoTest : public AsientoFixture {};

TEST_P(AsientoTest, MonthEntryHasEveryRuleInOrderAndBalances) {
  if (IsSkipped()) return;
  auto f = Abre();
  EXPECT_EQ(f->windowTitle(), "Reporte para Asiento Contable de Remuneraciones");
  EXPECT_EQ(Lineas(f.get()), MesCompleto());
  EXPECT_EQ(Totales(f.get()), std::make_pair(QStringLiteral("8.278.200"), QStringLiteral("8.278.200")));
  FlexGrid* g = Ctl<FlexGrid>(f.get(), "Grid");
  EXPECT_EQ(g->TextMatrix(0, 1), "Concepto");
  EXPECT_EQ(g->TextMatrix(0, 2), "Debe");
  EXPECT_EQ(g->TextMatrix(0, 3), "Haber");
  EXPECT_EQ(g->ColWidth(0), 0);
  EXPECT_EQ(g->ColWidth(4), 0);
  EXPECT_EQ(g->ColWidth(5), 0);
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
}

// Every choice gives a balanced entry whose totals are the summary's: the
// same with and without options; without detail options the debit lines and
// the credit lines each add up to the total.
TEST_P(AsientoTest, EveryChoiceBalances) {
  if (IsSkipped()) return;
  struct Caso {
    const char* que;
    const char* cc;  // cost-centre list text, "" for "(todos)"
    int anual;       // year of the annual summary, 0 for March 2026
    const char* total;
  };
  const Caso casos[] = {{"March", "", 0, "8.278.200"},
                        {"ADM", "ADM - Administración", 0, "5.102.000"},
                        {"without centre", "(sin Centro de Costo)", 0, "604.000"},
                        {"2026", "", 2026, "8.278.200"},
                        {"2020", "", 2020, "500.000"},
                        {"2021", "", 2021, "500.000"}};
  const std::vector<std::vector<const char*>> opciones = {
      {}, {"ck_DetAfp"}, {"ck_DetIsapre"}, {"ck_APV"}, {"ck_Desctos"}, {"Ch_DetEmpl"},
      {"ck_DetAfp", "ck_DetIsapre", "ck_APV", "ck_Desctos", "Ch_DetEmpl", "Ck_RUT"}};
  auto f = Abre();
  for (const Caso& c : casos) {
    for (const auto& ops : opciones) {
      std::string que = c.que;
      for (const char* o : ops) que += std::string(" +") + o;
      Elige(f.get(), "Cb_CCosto", *c.cc ? QString::fromUtf8(c.cc) : QStringLiteral("(todos)"));
      if (c.anual) {
        Marca(f.get(), "Ch_ResAnual", true);
        Elige(f.get(), "cb_Ano", QString::number(c.anual));
      } else {
        Marca(f.get(), "Ch_ResAnual", false);
        Elige(f.get(), "cb_Ano", QStringLiteral("2026"));
      }
      for (const char* ck : {"ck_DetAfp", "ck_DetIsapre", "ck_APV", "ck_Desctos", "Ch_DetEmpl", "Ck_RUT"})
        Marca(f.get(), ck, std::find_if(ops.begin(), ops.end(), [ck](const char* o) { return !strcmp(o, ck); }) != ops.end());
      Ctl<CommandButton>(f.get(), "bt_Buscar")->click();
      EXPECT_FALSE(Ctl<CommandButton>(f.get(), "bt_Buscar")->isEnabled()) << que;
      const auto [debe, haber] = Totales(f.get());
      EXPECT_EQ(debe, QString::fromLatin1(c.total)) << que;
      EXPECT_EQ(haber, QString::fromLatin1(c.total)) << que;
      // The lines add up to the totals row whatever the options.
      double d = 0, h = 0;
      for (const L& l : Lineas(f.get())) {
        d += Num(l.debe);
        h += Num(l.haber);
      }
      EXPECT_EQ(d, Num(debe)) << que;
      EXPECT_EQ(h, Num(haber)) << que;
    }
  }
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
}

TEST_P(AsientoTest, OneCentreAndEmployeesWithoutCentre) {
  if (IsSkipped()) return;
  auto f = Abre();
  Elige(f.get(), "Cb_CCosto", QStringLiteral("(sin Centro de Costo)"));
  Genera(f.get());
  const std::vector<L> sinCentro = {Debe("10", "Sueldo Base", "300.000"), Debe("11", "Imponible Pactado Ley 21227", "150.000"),
                                    Debe("222", "Diferencias por Cobrar", "154.000"), Haber("90", "AFP", "33.000"),
                                    Haber("92", "Fonasa", "21.000"), Haber("281", "Anticipo", "400.000"),
                                    Haber("290", "Remuneraciones a Pagar", "150.000")};
  EXPECT_EQ(Lineas(f.get()), sinCentro);
}

// A centre's entry is its payslips', whatever the salary rows say later: the
// salary grid's option for previous months rewrites March's salary rows of
// Mora (no centre on his payslip, advance 400.000) to VTA, of Vega (VTA,
// APVI 20.000 + 10.000) to ADM and of Araya (ADM, deductions 100.000 of
// which the settlement's 30.000) to VTA. Every detail line stays with the
// payslip's centre, so VTA's advances are Luna's 100.000 (not 100.000 +
// 400.000) and each entry's lines add up to its totals:
//   VTA = 8.278.200 - ADM 5.102.000 - without centre 604.000 = 2.572.200.
// No count question either: each centre still has a salary row per payslip.
TEST_P(AsientoTest, EveryLineTakesThePayslipsCentre) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl IN (45, 48)").arg(ccVta));
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=44").arg(ccAdm));
  struct Caso {
    const char* cc;
    const char* total;
    std::vector<L> detalle;  // the savings, deduction, advance and loan lines
  };
  const Caso casos[] = {
      {"VTA - Ventas",
       "2.572.200",
       {Haber("200", "APVI: Vega Pino, Rosa - AFP Capital", "20.000", "11111111-1"),
        Haber("200", "APVI: Vega Pino, Rosa - Principal", "10.000", "11111111-1"),
        Haber("210", "APVC Trabajador: Luna Soto, Eva - Principal", "15.000", "16000000-7"),
        Haber("230", "APVC Empresa: Luna Soto, Eva - Principal", "25.000", "16000000-7"),
        Haber("281", "Anticipo - Luna Soto, Eva", "100.000", "16000000-7"),
        Haber("282", "Prestamo - Soto Mena, Luis", "50.000", "9876543-3")}},
      {"ADM - Administración",
       "5.102.000",
       {Haber("261", "Finiquitos por Pagar", "30.000"),
        Haber("260", "Descuentos Varios - Araya Bravo, Mario", "70.000", "10000000-8")}},
      {"(sin Centro de Costo)", "604.000", {Haber("281", "Anticipo - Mora Salas, Juan", "400.000", "20000000-5")}}};
  auto f = Abre();
  Marca(f.get(), "ck_APV", true);
  Marca(f.get(), "ck_Desctos", true);
  TestDialogs().clearShown();
  for (const Caso& c : casos) {
    Elige(f.get(), "Cb_CCosto", QString::fromUtf8(c.cc));
    Genera(f.get());
    std::vector<L> v;
    double d = 0, h = 0;
    for (const L& l : Lineas(f.get())) {
      if (QStringList{"200", "210", "230", "261", "260", "281", "282"}.contains(l.code)) v.push_back(l);
      d += Num(l.debe);
      h += Num(l.haber);
    }
    EXPECT_EQ(v, c.detalle) << c.cc;
    EXPECT_EQ(Totales(f.get()), std::make_pair(QString::fromLatin1(c.total), QString::fromLatin1(c.total))) << c.cc;
    EXPECT_EQ(d, Num(QString::fromLatin1(c.total))) << c.cc;
    EXPECT_EQ(h, Num(QString::fromLatin1(c.total))) << c.cc;
    // ZDR_SCREENSHOT_DIR: each centre's entry as a PNG file to look at.
    if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty() && !isPg()) {
      QDir().mkpath(dir);
      f->show();
      Ctl<FlexGrid>(f.get(), "Grid")->SetTopRow(std::max(1, int(Lineas(f.get()).size()) - 14));
      QApplication::processEvents();
      EXPECT_TRUE(f->grab().save(dir + "/asiento-centro-" + QString::fromUtf8(c.cc).left(3).remove('(') + ".png"));
    }
  }
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
}

// The annual summaries: 2020's settlement in UF at its month's UF, 2021's in
// pesos; "Finiquitos por Pagar" before "Descuentos Varios".
TEST_P(AsientoTest, AnnualSettlementsBeforeAndFrom2021) {
  if (IsSkipped()) return;
  auto f = Abre();
  Marca(f.get(), "Ch_ResAnual", true);
  const std::pair<int, std::vector<L>> casos[] = {
      {2020,
       {Debe("10", "Sueldo Base", "500.000"), Haber("261", "Finiquitos por Pagar", "56.000"),
        Haber("260", "Descuentos Varios", "24.000"), Haber("290", "Remuneraciones a Pagar", "420.000")}},
      {2021,
       {Debe("10", "Sueldo Base", "500.000"), Haber("261", "Finiquitos por Pagar", "40.000"),
        Haber("260", "Descuentos Varios", "10.000"), Haber("290", "Remuneraciones a Pagar", "450.000")}}};
  for (const auto& [ano, lineas] : casos) {
    Elige(f.get(), "cb_Ano", QString::number(ano));
    Genera(f.get());
    EXPECT_EQ(Lineas(f.get()), lineas) << ano;
  }
}

// A settlement stored above the month's deductions: the payslips withheld
// only the deductions (100.000), so that is what is payable; the entry stays
// balanced and nothing is said.
TEST_P(AsientoTest, SettlementAboveTheDeductionsTakesTheDeductions) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Descuentos SET Valor=130000, Monto=130000 WHERE idEmpl=48 AND AnoMes=202603 AND Descrip='@Fin "
                        "de contrato'"));
  auto f = Abre();
  const auto v = Lineas(f.get());
  std::vector<L> credito;
  for (const L& l : v)
    if (l.code == "261" || l.code == "260" || l.code == "290") credito.push_back(l);
  EXPECT_EQ(credito, (std::vector<L>{Haber("261", "Finiquitos por Pagar", "100.000"),
                                     Haber("290", "Remuneraciones a Pagar", "5.842.700")}));
  EXPECT_EQ(Totales(f.get()), std::make_pair(QStringLiteral("8.278.200"), QStringLiteral("8.278.200")));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// Detail lines by AFP and by health institution: the second plan row of 47
// counts once (the first, Banmedica); 43 without a fund row gives no fund
// line; Fonasa is the summary's Fonasa line: 45 without a plan row counts in
// it (21.000) and the compensation fund's 20.000 of 42, credited on its own
// line, does not (322.000 + 21.000 - 20.000 = 323.000).
TEST_P(AsientoTest, DetailByFundAndHealthInstitution) {
  if (IsSkipped()) return;
  auto f = Abre();
  Marca(f.get(), "ck_DetAfp", true);
  Marca(f.get(), "ck_DetIsapre", true);
  Genera(f.get());
  std::vector<L> v;
  for (const L& l : Lineas(f.get()))
    if (l.code == "90" || l.code == "92" || l.code == "100") v.push_back(l);
  EXPECT_EQ(v, (std::vector<L>{Haber("90", "AFP: Habitat", "574.500"), Haber("90", "AFP: Modelo", "190.000"),
                               Haber("100", "Isapre: Fonasa", "323.000"), Haber("100", "Isapre: Banmedica", "153.000"),
                               Haber("100", "Isapre: Colmena Golden Cross", "75.000")}));
  EXPECT_EQ(Ctl<FlexGrid>(f.get(), "Grid")->ColWidth(4), 0);
  // The annual summary: the month in the text and in column 5.
  Marca(f.get(), "Ch_ResAnual", true);
  Marca(f.get(), "ck_DetIsapre", false);
  Genera(f.get());
  v.clear();
  for (const L& l : Lineas(f.get()))
    if (l.code == "90") v.push_back(l);
  EXPECT_EQ(v, (std::vector<L>{Haber("90", "AFP: Habitat - Mar 2026", "574.500", "", "202603"),
                               Haber("90", "AFP: Modelo - Mar 2026", "190.000", "", "202603")}));
  FlexGrid* g = Ctl<FlexGrid>(f.get(), "Grid");
  EXPECT_EQ(g->TextMatrix(0, 5), "Año-Mes");
  EXPECT_EQ(g->ColWidth(5), 900);
}

TEST_P(AsientoTest, DetailBySavingsAndDeductionsPerEmployee) {
  if (IsSkipped()) return;
  auto f = Abre();
  Marca(f.get(), "ck_APV", true);
  Marca(f.get(), "ck_Desctos", true);
  Genera(f.get());
  std::vector<L> v;
  for (const L& l : Lineas(f.get()))
    if (QStringList{"200", "210", "230", "261", "260", "281", "282"}.contains(l.code)) v.push_back(l);
  EXPECT_EQ(v, (std::vector<L>{
                   Haber("200", "APVI: Vega Pino, Rosa - AFP Capital", "20.000", "11111111-1"),
                   Haber("200", "APVI: Vega Pino, Rosa - Principal", "10.000", "11111111-1"),
                   Haber("210", "APVC Trabajador: Luna Soto, Eva - Principal", "15.000", "16000000-7"),
                   Haber("230", "APVC Empresa: Luna Soto, Eva - Principal", "25.000", "16000000-7"),
                   Haber("261", "Finiquitos por Pagar", "30.000"),
                   Haber("260", "Descuentos Varios - Araya Bravo, Mario", "70.000", "10000000-8"),
                   Haber("281", "Anticipo - Luna Soto, Eva", "100.000", "16000000-7"),
                   Haber("281", "Anticipo - Mora Salas, Juan", "400.000", "20000000-5"),
                   Haber("282", "Prestamo - Soto Mena, Luis", "50.000", "9876543-3"),
               }));
  FlexGrid* g = Ctl<FlexGrid>(f.get(), "Grid");
  EXPECT_EQ(g->TextMatrix(0, 4), "RUT");
  EXPECT_EQ(g->ColWidth(4), 1050);
  EXPECT_EQ(g->ColWidth(5), 0);
  // With "RUT" the deduction lines name the employee by the formatted RUT
  // (the savings lines keep the name).
  Marca(f.get(), "Ck_RUT", true);
  Genera(f.get());
  v.clear();
  for (const L& l : Lineas(f.get()))
    if (l.code == "282" || l.code == "200") v.push_back(l);
  EXPECT_EQ(v, (std::vector<L>{Haber("200", "APVI: Vega Pino, Rosa - AFP Capital", "20.000", "11111111-1"),
                               Haber("200", "APVI: Vega Pino, Rosa - Principal", "10.000", "11111111-1"),
                               Haber("282", "Prestamo - 9.876.543-3", "50.000", "9876543-3")}));
}

// Net pay per employee: by name, or by RUT number (9.876.543 before
// 12.345.678); the lines add up to the summary's line. Araya's 3.000 of
// employer-paid accident insurance withheld from him ("Seguro Accidentes
// Patronal") comes off his net pay as it comes off the summary's balance
// (828.000 - 3.000); Mora's payslip owes 154.000 (SubLiquido), booked under
// "Diferencias por Cobrar", so he is paid his earnings less withholdings plus
// that difference (-4.000 + 154.000).
TEST_P(AsientoTest, NetPayLinesByNameAndByRut) {
  if (IsSkipped()) return;
  auto f = Abre();
  Marca(f.get(), "Ch_DetEmpl", true);
  Genera(f.get());
  std::vector<L> v;
  for (const L& l : Lineas(f.get()))
    if (l.code == "290") v.push_back(l);
  const std::vector<L> porNombre = {
      Haber("290", "Remuneraciones a Pagar: Araya Bravo, Mario", "825.000", "10000000-8"),
      Haber("290", "Remuneraciones a Pagar: Diaz Ortiz, Pedro", "491.000", "15000000-9"),
      Haber("290", "Remuneraciones a Pagar: Luna Soto, Eva", "455.000", "16000000-7"),
      Haber("290", "Remuneraciones a Pagar: Mora Salas, Juan", "150.000", "20000000-5"),
      Haber("290", "Remuneraciones a Pagar: Paz Rios, Luz", "1.590.000", "7000000-8"),
      Haber("290", "Remuneraciones a Pagar: Rojas Lagos, Ana", "964.500", "12345678-5"),
      Haber("290", "Remuneraciones a Pagar: Soto Mena, Luis", "679.200", "9876543-3"),
      Haber("290", "Remuneraciones a Pagar: Vega Pino, Rosa", "688.000", "11111111-1")};
  EXPECT_EQ(v, porNombre);
  EXPECT_EQ(Totales(f.get()), std::make_pair(QStringLiteral("8.278.200"), QStringLiteral("8.278.200")));
  Marca(f.get(), "Ck_RUT", true);
  Genera(f.get());
  QStringList textos;
  for (const L& l : Lineas(f.get()))
    if (l.code == "290") textos << l.texto;
  EXPECT_EQ(textos, (QStringList{"Remuneraciones a Pagar: 7.000.000-8", "Remuneraciones a Pagar: 9.876.543-3",
                                 "Remuneraciones a Pagar: 10.000.000-8", "Remuneraciones a Pagar: 11.111.111-1",
                                 "Remuneraciones a Pagar: 12.345.678-5", "Remuneraciones a Pagar: 15.000.000-9",
                                 "Remuneraciones a Pagar: 16.000.000-7", "Remuneraciones a Pagar: 20.000.000-5"}));
  // The annual summary: month in the text and in column 5.
  Marca(f.get(), "Ch_ResAnual", true);
  Genera(f.get());
  v.clear();
  for (const L& l : Lineas(f.get()))
    if (l.code == "290") v.push_back(l);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[1], Haber("290", "Remuneraciones a Pagar: 9.876.543-3 - Mar 2026", "679.200", "9876543-3", "202603"));
}

// A user without the private-roll right sees none of its pay: not in the
// summary, nor in the fund, health or net-pay lines.
TEST_P(AsientoTest, PrivateRollHiddenWithoutTheRight) {
  if (IsSkipped()) return;
  gVerRolPrivado = false;
  auto f = Abre();
  EXPECT_EQ(Lineas(f.get())[0], Debe("10", "Sueldo Base", "5.500.000"));
  EXPECT_EQ(Totales(f.get()), std::make_pair(QStringLiteral("6.278.200"), QStringLiteral("6.278.200")));
  for (const char* ck : {"ck_DetAfp", "ck_DetIsapre", "Ch_DetEmpl"}) Marca(f.get(), ck, true);
  Genera(f.get());
  QStringList textos;
  for (const L& l : Lineas(f.get())) textos << l.texto + "=" + l.haber;
  EXPECT_TRUE(textos.contains("AFP: Habitat=354.500")) << textos.join('|').toStdString();
  EXPECT_TRUE(textos.contains("Isapre: Fonasa=183.000")) << textos.join('|').toStdString();
  EXPECT_FALSE(textos.join('|').contains("Paz Rios"));
  EXPECT_EQ(Totales(f.get()), std::make_pair(QStringLiteral("6.278.200"), QStringLiteral("6.278.200")));
}

// ---------------------------------------------------------------- the window

TEST_P(AsientoTest, MonthListAndAnnualBoxStayInStep) {
  if (IsSkipped()) return;
  auto f = Abre();
  ComboBox* mes = Ctl<ComboBox>(f.get(), "cb_Mes");
  CheckBox* anual = Ctl<CheckBox>(f.get(), "Ch_ResAnual");
  EXPECT_EQ(mes->Text(), "Marzo");
  EXPECT_EQ(mes->List(0), "(todos)");
  EXPECT_EQ(Ctl<ComboBox>(f.get(), "cb_Ano")->Text(), "2026");
  EXPECT_EQ(Ctl<ComboBox>(f.get(), "Cb_CCosto")->Text(), "(todos)");
  EXPECT_EQ(anual->Value(), 0);
  mes->SetListIndex(0);
  EXPECT_EQ(anual->Value(), 1);
  EXPECT_TRUE(Ctl<CommandButton>(f.get(), "bt_Buscar")->isEnabled());
  Elige(f.get(), "cb_Mes", QStringLiteral("Junio"));  // chosen while annual: stays
  EXPECT_EQ(anual->Value(), 0);
  EXPECT_EQ(mes->Text(), "Junio");
  anual->SetValue(1);
  EXPECT_EQ(mes->Text(), "(todos)");
  anual->SetValue(0);
  EXPECT_EQ(mes->Text(), "Marzo");  // the working month again
}

TEST_P(AsientoTest, RutBoxFollowsTheEmployeeOptions) {
  if (IsSkipped()) return;
  auto f = Abre();
  CheckBox* rut = Ctl<CheckBox>(f.get(), "Ck_RUT");
  EXPECT_FALSE(rut->isEnabled());
  EXPECT_EQ(rut->toolTip(), "Mostrar RUT en vez del nombre.");
  Marca(f.get(), "ck_Desctos", true);
  EXPECT_TRUE(rut->isEnabled());
  rut->SetValue(1);
  Marca(f.get(), "ck_Desctos", false);
  EXPECT_FALSE(rut->isEnabled());
  EXPECT_EQ(rut->Value(), 1);  // kept while disabled
  Marca(f.get(), "Ch_DetEmpl", true);
  EXPECT_TRUE(rut->isEnabled());
  Marca(f.get(), "ck_APV", true);
  Marca(f.get(), "Ch_DetEmpl", false);
  EXPECT_FALSE(rut->isEnabled());
}

// After a change the grid still shows the earlier entry, but neither prints
// nor copies (Ctrl+C included) until it is generated again.
TEST_P(AsientoTest, StaleEntryNeitherCopiesNorPrints) {
  if (IsSkipped()) return;
  auto f = Abre();
  EXPECT_TRUE(Ctl<CommandButton>(f.get(), "bt_Prt")->isEnabled());
  EXPECT_TRUE(Ctl<CommandButton>(f.get(), "Bt_CopyExcel")->isEnabled());
  EXPECT_FALSE(Ctl<CommandButton>(f.get(), "bt_Buscar")->isEnabled());
  Marca(f.get(), "ck_DetAfp", true);
  EXPECT_FALSE(Ctl<CommandButton>(f.get(), "bt_Prt")->isEnabled());
  EXPECT_FALSE(Ctl<CommandButton>(f.get(), "Bt_CopyExcel")->isEnabled());
  EXPECT_TRUE(Ctl<CommandButton>(f.get(), "bt_Buscar")->isEnabled());
  EXPECT_EQ(Lineas(f.get()), MesCompleto());
  QApplication::clipboard()->setText("antes");
  TestDialogs().clearShown();
  QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
  QApplication::sendEvent(Ctl<FlexGrid>(f.get(), "Grid"), &ctrlC);
  EXPECT_EQ(QApplication::clipboard()->text(), "antes");
  EXPECT_TRUE(TestDialogs().shown().empty());
  Genera(f.get());
  QApplication::sendEvent(Ctl<FlexGrid>(f.get(), "Grid"), &ctrlC);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Reporte para Asiento Contable de Remuneraciones\r\n"));
}

// Salary rows without payslips: the question; No keeps the earlier entry and
// the stale state.
TEST_P(AsientoTest, DecliningTheCountCheckKeepsTheGrid) {
  if (IsSkipped()) return;
  auto f = Abre();
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase) VALUES (3, 202603, 49, 1, 500000)"));
  Marca(f.get(), "ck_DetAfp", true);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);
  Genera(f.get());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains("no corresponde a la cantidad de liquidaciones generadas (8)"))
      << TestDialogs().messages()[0].toStdString();
  EXPECT_EQ(Lineas(f.get()), MesCompleto());
  EXPECT_TRUE(Ctl<CommandButton>(f.get(), "bt_Buscar")->isEnabled());
  EXPECT_FALSE(Ctl<CommandButton>(f.get(), "Bt_CopyExcel")->isEnabled());
  TestDialogs().answer(MsgResult::Yes);
  Genera(f.get());
  EXPECT_EQ(Lineas(f.get())[21], Haber("90", "AFP: Habitat", "574.500"));
  EXPECT_FALSE(Ctl<CommandButton>(f.get(), "bt_Buscar")->isEnabled());
}

// The copy: five title lines, then the shown columns; the totals row is not
// copied.
TEST_P(AsientoTest, CopyForASpreadsheet) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("DELETE FROM Resumen WHERE idEmpl<>45"));
  ExecOk(QStringLiteral("DELETE FROM Sueldos WHERE idEmpl<>45 AND AnoMes=202603"));
  auto f = Abre();
  Marca(f.get(), "Ch_ResAnual", true);
  Marca(f.get(), "Ch_DetEmpl", true);
  Genera(f.get());
  Ctl<CommandButton>(f.get(), "Bt_CopyExcel")->click();
  const QString esperado =
      "Reporte para Asiento Contable de Remuneraciones\r\n"
      "COMERCIAL ANDES LTDA\r\n"
      "RUT\t76.543.210-3\r\n"
      "Año: \t2026\r\n"
      "C. Costo\t(todos)\r\n"
      "Concepto\tDebe\tHaber\tRUT\tAño-Mes\t\r\n"
      "Sueldo Base\t300.000\t0\t\t\t\r\n"
      "Imponible Pactado Ley 21227\t150.000\t0\t\t\t\r\n"
      "Diferencias por Cobrar\t154.000\t0\t\t\t\r\n"
      "AFP\t0\t33.000\t\t\t\r\n"
      "Fonasa\t0\t21.000\t\t\t\r\n"
      "Anticipo\t0\t400.000\t\t\t\r\n"
      "Remuneraciones a Pagar: Mora Salas, Juan - Mar 2026\t0\t150.000\t20000000-5\t202603\t\r\n";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), esperado.toStdString());
}

// A payslip whose withholdings exceed its pay, its figures consistent
// (SubLiquido -4.000 = 300.000 + 150.000 - 33.000 - 21.000 - 400.000): the
// employee owes 4.000, debited to "Diferencias por Cobrar", and is paid
// nothing but a family allowance, which is paid in full. By hand:
//   no allowance: debit 300.000 + 150.000 + 4.000 = 454.000; credit 33.000 +
//     21.000 + 400.000 = 454.000, no net-pay line;
//   allowance 10.000: debit 464.000; credit 454.000 + his net pay 10.000.
TEST_P(AsientoTest, NegativeNetPayIsOwedNotPaid) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("DELETE FROM Resumen WHERE idEmpl<>45"));
  ExecOk(QStringLiteral("DELETE FROM Sueldos WHERE idEmpl<>45 AND AnoMes=202603"));
  struct Caso {
    int asigFam;
    const char* total;
    const char* neto;  // nullptr: no net-pay line
  };
  for (const Caso& c : {Caso{0, "454.000", nullptr}, Caso{10000, "464.000", "10.000"}}) {
    ExecOk(QStringLiteral("UPDATE Resumen SET SubLiquido=-4000, AsigFamiliar=%1 WHERE idEmpl=45").arg(c.asigFam));
    auto f = Abre();
    Marca(f.get(), "Ch_DetEmpl", true);
    Genera(f.get());
    double d = 0, h = 0;
    std::vector<L> netos;
    for (const L& l : Lineas(f.get())) {
      d += Num(l.debe);
      h += Num(l.haber);
      if (l.code == "290") netos.push_back(l);
      if (l.code == "222") EXPECT_EQ(l, Debe("222", "Diferencias por Cobrar", "4.000")) << c.asigFam;
    }
    EXPECT_EQ(Totales(f.get()), std::make_pair(QString::fromLatin1(c.total), QString::fromLatin1(c.total))) << c.asigFam;
    EXPECT_EQ(d, Num(QString::fromLatin1(c.total))) << c.asigFam;
    EXPECT_EQ(h, Num(QString::fromLatin1(c.total))) << c.asigFam;
    EXPECT_EQ(netos, c.neto ? std::vector<L>{Haber("290", "Remuneraciones a Pagar: Mora Salas, Juan", c.neto, "20000000-5")}
                            : std::vector<L>{})
        << c.asigFam;
  }
}

// The print on the recording printer: the caption, the period with the
// centre, the lines and one totals line.
TEST_P(AsientoTest, PrintsWithPeriodCentreAndOneTotalsLine) {
  if (IsSkipped()) return;
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* printer = rec.get();
  auto old = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  auto f = Abre();
  Elige(f.get(), "Cb_CCosto", QStringLiteral("(sin Centro de Costo)"));
  Genera(f.get());
  TestDialogs().answer(MsgResult::Cancel);  // the printer dialog cancelled: nothing printed
  Ctl<CommandButton>(f.get(), "bt_Prt")->click();
  EXPECT_TRUE(printer->Documents().empty());
  TestDialogs().answerText(QStringLiteral("Oficina"));
  Ctl<CommandButton>(f.get(), "bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  QStringList t;
  for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc())) t << i->text.trimmed();
  EXPECT_TRUE(t.contains("Reporte para Asiento Contable de Remuneraciones"));
  EXPECT_TRUE(t.contains("Marzo 2026")) << t.join('|').toStdString();  // no " - C.C.: " without one centre
  EXPECT_TRUE(t.contains("Remuneraciones a Pagar"));
  EXPECT_EQ(t.count("604.000"), 2) << t.join('|').toStdString();       // the totals line, once
  EXPECT_FALSE(t.contains("290"));                                     // the hidden code column
  // One centre, annual.
  Elige(f.get(), "Cb_CCosto", QStringLiteral("ADM - Administración"));
  Marca(f.get(), "Ch_ResAnual", true);
  Genera(f.get());
  TestDialogs().answerText(QStringLiteral("Oficina"));
  Ctl<CommandButton>(f.get(), "bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 2u);
  t.clear();
  for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc())) t << i->text.trimmed();
  const QString centro = Ctl<ComboBox>(f.get(), "Cb_CCosto")->Text();
  EXPECT_EQ(centro.toLower(), "adm - administración");
  EXPECT_TRUE(t.contains("Año 2026 - C.C.: " + centro)) << t.join('|').toStdString();
  EXPECT_EQ(t.count("5.102.000"), 2) << t.join('|').toStdString();
  // An empty entry prints nothing.
  Elige(f.get(), "cb_Ano", QStringLiteral("2019"));
  Genera(f.get());
  EXPECT_TRUE(Lineas(f.get()).empty());
  EXPECT_EQ(Totales(f.get()), std::make_pair(QStringLiteral("0"), QStringLiteral("0")));
  Ctl<CommandButton>(f.get(), "bt_Prt")->click();
  EXPECT_EQ(printer->Documents().size(), 2u);
  gPrtDlg = nullptr;
  SetPrinter(std::move(old));
}

TEST_P(AsientoTest, OpensOnlyWithACompanyAndTheReportsPrivilege) {
  if (IsSkipped()) return;
  gPrivilegios = 16;
  TestDialogs().clearShown();
  EXPECT_EQ(ShowFrmAsientoContable(nullptr), 0);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0], "Este usuario no tiene privilegio para ver reportes y planillas.");
  gPrivilegios = 64;
  const long id = gIdEmpresa;
  gIdEmpresa = 0;
  TestDialogs().clearShown();
  EXPECT_EQ(ShowFrmAsientoContable(nullptr), 0);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe abrir una empresa."});
  gIdEmpresa = id;
}

// When ZDR_SCREENSHOT_DIR names a folder: the window with the month's entry
// split by AFP and net pay per employee, as a PNG file to look at.
TEST_P(AsientoTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  auto f = Abre();
  f->show();
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/frm-asiento-contable.png"));
  Marca(f.get(), "ck_DetAfp", true);
  Marca(f.get(), "Ch_DetEmpl", true);
  Genera(f.get());
  FlexGrid* g = Ctl<FlexGrid>(f.get(), "Grid");
  g->SetTopRow(int(Lineas(f.get()).size()) - 16);  // the detail and net-pay lines
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/frm-asiento-contable-detalle.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(AsientoTest);

}  // namespace
