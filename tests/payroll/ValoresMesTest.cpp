/*
 * Checks the month-value helpers: the currency and format of salaries and amounts, the class and
 * list position of LRE codes, the Previred notice and the year combo. Per database engine it also
 * checks UF, UTM and IMM lookups with a month offset, and the accident insurer's Previred code.
 * Each test that expects a message first queues an answer on TestDialogs, then compares the
 * messages recorded. Tests that change globals (KovEnv.SepDecimal, gAnoMesActual,
 * gEmprRangoAnoMes) set them back at the end.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "KovEnv.h"
#include "PayrollCombos.h"
#include "PayrollTestSupport.h"
#include "SisListas.h"
#include "ValoresMes.h"

namespace {

TEST(ValoresMesTest, Currency) {
  // The threshold depends on the salary type: type 1 below 3000 and type 2 below 100 are taken as
  // UF. Types 0 and 3 give Pesos even for 25.
  EXPECT_EQ(MonedaTxt(1, 2999.99), QStringLiteral("UF"));
  EXPECT_EQ(MonedaTxt(1, 3000), QStringLiteral("Pesos"));
  EXPECT_EQ(MonedaTxt(2, 99.5), QStringLiteral("UF"));
  EXPECT_EQ(MonedaTxt(2, 100), QStringLiteral("Pesos"));
  EXPECT_EQ(MonedaTxt(0, 25), QStringLiteral("Pesos"));
  EXPECT_EQ(MonedaTxt(3, 25), QStringLiteral("Pesos"));
}

TEST(ValoresMesTest, SalaryInItsCurrency) {
  // 450000 shows with no decimals. 25.5 of type 1 is taken as UF, shows two decimals and, with the
  // last argument true, shows the notice.
  EXPECT_EQ(FmtSueldoMoneda(1, 450000, true), QStringLiteral("450.000"));
  TestDialogs().answer(1);
  EXPECT_EQ(FmtSueldoMoneda(1, 25.5, true), QStringLiteral("25,50"));
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("El valor es menor que 3000, se asume que el sueldo es en UF.")});
  TestDialogs().clearShown();
  EXPECT_EQ(FmtSueldoMoneda(0, 25.5, false), QStringLiteral("25,50"));  // type 0 counts as monthly
  EXPECT_EQ(FmtSueldoMoneda(1, -1, true), QStringLiteral("-1,00"));     // a marker: no notice
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().answer(1);
  // Unlike type 1, type 2 shows its notice for the -1 marker.
  EXPECT_EQ(FmtSueldoMoneda(2, -1, true), QStringLiteral("-1,00"));
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("El valor es menor que 100, se asume que el sueldo es en UF.")});
}

TEST(ValoresMesTest, ValueByKind) {
  // 0.035 and 3.5 both show as 3,50 while 1 shows as 1,00. Kind 3 keeps the decimals asked for,
  // and kind 2 shows no decimals even when 2 are asked.
  EXPECT_EQ(FmtValorTipo(1, 0.035, 2), QStringLiteral("3,50"));
  EXPECT_EQ(FmtValorTipo(1, 3.5, 2), QStringLiteral("3,50"));
  EXPECT_EQ(FmtValorTipo(1, 1, 2), QStringLiteral("1,00"));
  EXPECT_EQ(FmtValorTipo(3, 1.23456, 5), QStringLiteral("1,23456"));
  EXPECT_EQ(FmtValorTipo(3, 1234.5, 2), QStringLiteral("1.234,50"));
  EXPECT_EQ(FmtValorTipo(2, 1234567.4, 2), QStringLiteral("1.234.567"));
}

// Amounts with thousands signs under either regional decimal sign; a
// negative amount that rounds to zero shows no sign.
TEST(ValoresMesTest, AmountWithThousandsSigns) {
  // coma and punto are the expected texts under each decimal sign. A decimals count of -1 gives no
  // decimals, so 12.5 rounds to 13.
  struct {
    double valor;
    int decimales;
    const char* coma;
    const char* punto;
  } cases[] = {
      {0, 0, "0", "0"},
      {999, 0, "999", "999"},
      {1000, 0, "1.000", "1,000"},
      {1234567.891, 2, "1.234.567,89", "1,234,567.89"},
      {-1234567, 0, "-1.234.567", "-1,234,567"},
      {-950.5, 0, "-951", "-951"},
      {-0.4, 0, "0", "0"},
      {-0.004, 2, "0,00", "0.00"},
      {100000, 1, "100.000,0", "100,000.0"},
      {12.5, -1, "13", "13"},
  };
  // The decimal sign is a global, so it is saved here and put back after the loop.
  const QString antes = KovEnv.SepDecimal;
  for (const auto& c : cases) {
    KovEnv.SepDecimal = QStringLiteral(",");
    EXPECT_EQ(FmtMontoPayroll(c.valor, c.decimales), QString::fromLatin1(c.coma)) << c.valor;
    KovEnv.SepDecimal = QStringLiteral(".");
    EXPECT_EQ(FmtMontoPayroll(c.valor, c.decimales), QString::fromLatin1(c.punto)) << c.valor;
  }
  KovEnv.SepDecimal = antes;
}

TEST(ValoresMesTest, BonusClassOfAnLreCode) {
  EXPECT_EQ(TBonoLRE(2105), 1);
  EXPECT_EQ(TBonoLRE(2201), 4);
  EXPECT_EQ(TBonoLRE(2301), 2);
  EXPECT_EQ(TBonoLRE(2417), 3);
  // Code 0 gives class 0 silently, while an unknown code such as 3100 also gives 0 but shows a
  // notice to review it.
  EXPECT_EQ(TBonoLRE(0), 0);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().answer(1);
  EXPECT_EQ(TBonoLRE(3100), 0);
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("TBonoLRE: Revisar CodLRE=3100")});
}

// The position of a code in the start-up LRE lists (the grids show its text).
TEST(ValoresMesTest, LreCodeIndexes) {
  // A lookup returns 0 for a code not in the list, including 0 and -1, so a found code must have
  // an index above 0.
  FillListasLre();
  const uint8_t i = IdxCodLREHaber(2104);
  ASSERT_GT(i, 0);
  EXPECT_EQ(LreHaberes[i].Codigo, 2104);
  EXPECT_EQ(LreHaberes[i].Texto, QStringLiteral("Semana Corrida"));
  EXPECT_EQ(IdxCodLREHaber(9999), 0);
  EXPECT_EQ(IdxCodLREHaber(0), 0);
  EXPECT_EQ(IdxCodLREHaber(-1), 0);
  EXPECT_EQ(LreDescuentos[IdxCodLREDescto(3186)].Codigo, 3186);
}

TEST(ValoresMesTest, NoticeOfDataOutsidePrevired) {
  TestDialogs().answer(1);
  TestDialogs().answer(1);
  // false gives the ending that lists Previred among the exports; true leaves Previred out for a
  // company without a CCAF.
  AvisoNoIncluidoPrevired(false);
  AvisoNoIncluidoPrevired(true);
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2);
  const QString inicio = QStringLiteral("ATENCIÓN\r\n\r\nEsta información no está incluida en la generación de Planillas y/o Anexos.\r\n\r\n");
  EXPECT_EQ(m[0], inicio + QStringLiteral("Para incluir estos datos, debe utilizar la opción de exportar a Previred, Caja Los Andes o Caja La Araucana."));
  EXPECT_EQ(m[1], inicio + QStringLiteral("Para incluir estos datos, debe utilizar la opción de exportar a Caja Los Andes o Caja La Araucana,\r\nPrevired no lo soporta si no tiene CCAF."));
}

TEST(ValoresMesTest, YearComboWithoutACompany) {
  // With gAnoMesActual 0 no company is open: 12 years from next year down to ten years back, with
  // the current year selected.
  gAnoMesActual = 0;
  ComboBox cb;
  FillCbAnoEmpr(&cb, -1, 0);
  const int cur = QDate::currentDate().year();
  ASSERT_EQ(cb.ListCount(), 12);
  EXPECT_EQ(cb.List(0), QString::number(cur + 1));
  EXPECT_EQ(cb.List(11), QString::number(cur - 10));
  EXPECT_EQ(cb.Text(), QString::number(cur));
}

TEST(ValoresMesTest, YearComboOfTheOpenCompany) {
  gAnoMesActual = 202305;
  gEmprRangoAnoMes = {201801, 202306};
  ComboBox cb;
  // The list starts with its highest year, and the open month's year, not the range's last year,
  // is selected.
  FillCbAnoEmpr(&cb, -1, 2);
  ASSERT_EQ(cb.ListCount(), 2026 - 2006 + 1);  // 2018 - 10 - 2 up to 2023 + 3
  EXPECT_EQ(cb.List(0), QStringLiteral("2026"));
  EXPECT_EQ(cb.Text(), QStringLiteral("2023"));
  ComboBox arriba;
  FillCbAnoEmpr(&arriba, 2030, 0);  // above the range: it grows upward
  EXPECT_EQ(arriba.List(0), QStringLiteral("2030"));
  EXPECT_EQ(arriba.Text(), QStringLiteral("2030"));
  ComboBox abajo;
  FillCbAnoEmpr(&abajo, 1990, 0);  // below: the first year of the range
  EXPECT_EQ(abajo.Text(), QStringLiteral("2008"));
  // Resets the globals so later tests see no open company.
  gAnoMesActual = 0;
  gEmprRangoAnoMes = EmprRangoAnoMesRec();
}

class ValoresMesDbTest : public PayrollFullDbTest {};

TEST_P(ValoresMesDbTest, MonthValuesAndShifts) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202012, 29070.33, 51029, 326500, 243561)"));
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202101, 29093.47, 51298, 326500, 243561)"));
  // The second argument shifts the month: 202101 with -1 reads 202012, and 202112 with -12 also
  // reads 202012. A month with no row gives -1.
  EXPECT_DOUBLE_EQ(ValorUFMes(202101, -1), 29070.33);
  EXPECT_DOUBLE_EQ(ValorUFMes(202012, 1), 29093.47);
  EXPECT_DOUBLE_EQ(ValorUFMes(202112, -12), 29070.33);
  EXPECT_DOUBLE_EQ(ValorUFMes(202102, 0), -1);
  EXPECT_DOUBLE_EQ(ValorUTMMes(202101, 0), 51298);
  EXPECT_DOUBLE_EQ(ValorUTMMes(202103, -1), -1);
  // true picks IMM18 instead of IMM.
  EXPECT_EQ(ValorIMMMes(202101, 0, false), 326500);
  EXPECT_EQ(ValorIMMMes(202101, 0, true), 243561);
  EXPECT_EQ(ValorIMMMes(202106, 0, true), -1);
}

TEST_P(ValoresMesDbTest, AccidentInsurerCode) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro) VALUES (3, 202101, 0)"));
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro) VALUES (3, 202102, 77)"));
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro) VALUES (3, 202103, 78)"));
  ExecOk(QStringLiteral("INSERT INTO Mutual (IdMutual, Mutual, CodPrevired) VALUES (77, 'Mutual uno', '02')"));
  ExecOk(QStringLiteral("INSERT INTO Mutual (IdMutual, Mutual, CodPrevired) VALUES (78, 'Mutual dos', NULL)"));
  int16_t id = 9;
  // Seguro 0 gives "00" and sets id to 0, even though id held 9 before.
  EXPECT_EQ(CodPreviredMutualMes(202101, id), QStringLiteral("00"));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(CodPreviredMutualMes(202104, id), QStringLiteral("00"));  // no row: no insurer
  EXPECT_EQ(CodPreviredMutualMes(202102, id), QStringLiteral("02"));
  EXPECT_EQ(id, 77);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  TestDialogs().answer(1);
  // Insurer 78 has a NULL CodPrevired, so the result is empty and a notice asks for the code.
  EXPECT_EQ(CodPreviredMutualMes(202103, id), QString());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Falta ingresar el código de la mutual según Previred.\r\nMenú Mantención >> Mutuales de Seguridad.")});
}

ZDR_INSTANTIATE_DB_ENGINES(ValoresMesDbTest);

}  // namespace
