// "Vacaciones Proporcionales" on both engines. Employee 41 of company 3 hired
// on Thursday 5 March 2020: one year to Friday 5 March 2021 accrues 15 days;
// the days taken set the balance laid out after the termination date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "Controls.h"
#include "Fechas.h"
#include "FrmVacaProp.h"
#include "Numeros.h"
#include "PayrollTestSupport.h"

namespace {

class FrmVacaPropTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    // 6 March 2020 to 5 March 2021, both days served: a year, 15 days.
    Empleado(41, DiaSerial(2020, 3, 6), DiaSerial(2021, 3, 5), 0);
  }
  static void Empleado(int id, long ingreso, long termino, int vacaUsadas) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombre, Sr, NoLibroRemu, Activo, "
                          "FIngreso, FTermino, VacaUsadas, AnosPrevios, MesesPrevios, AjVacaProg, BaseVacaAnual) "
                          "VALUES (3, %1, '11111111', ' ', 'ROJAS DIAZ, ANA', 'Sra.', 0, 1, %2, %3, %4, 0, 0, 0, 15)")
               .arg(id)
               .arg(ingreso)
               .arg(termino)
               .arg(vacaUsadas));
  }
  static void Tomados(int id, double n) {
    ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, Tipo, Ano) "
                          "VALUES (3, 202006, %1, 10, %2, %2, 1, 2020)")
               .arg(id)
               .arg(n));
  }
  // The boxes and labels the window shows, in order.
  static QString Vista(const FrmVacaProp& f) {
    QStringList l;
    for (TextBox* t : {f.tx_FInicio, f.tx_FTermino, f.tx_nDev, f.tx_nProg, f.tx_nPrev, f.tx_nUsados, f.tx_Saldo})
      l << t->Text();
    l << f.la_Saldo->text() << f.tx_nPagar->Text() << f.la_Fest->text();
    return l.join('|');
  }
};

TEST_P(FrmVacaPropTest, TheBalanceLaidOutAfterTheEnd) {
  if (IsSkipped()) return;
  struct Caso {
    const char* que;
    double tomados;
    bool festivo;  // Monday 8 March 2021
    const char* vista;
  } casos[] = {
      // 4.5 owed from Saturday: the weekend, then five weekdays less the half.
      {"4.5", 10.5, false, "6 Mar 2020|5 Mar 2021|15,00|0|0|10,50|4,50| a favor|6,50|(Incluye 2 sáb/dom)"},
      {"4.4", 10.6, false, "6 Mar 2020|5 Mar 2021|15,00|0|0|10,60|4,40| a favor|6,40|(Incluye 2 sáb/dom)"},
      {"a weekday holiday", 10.6, true,
       "6 Mar 2020|5 Mar 2021|15,00|0|0|10,60|4,40| a favor|7,40|(Incluye 1 festivos y 2 sáb/dom)"},
      {"nothing owed", 15, false, "6 Mar 2020|5 Mar 2021|15,00|0|0|15,00|0,00|||"},
      {"more taken than accrued", 20, false, "6 Mar 2020|5 Mar 2021|15,00|0|0|20,00|-5,00| en contra||"},
  };
  for (const Caso& c : casos) {
    ExecOk("DELETE FROM DiasLibres");
    ExecOk("DELETE FROM Festivos");
    Tomados(41, c.tomados);
    if (c.festivo) ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2021, 3, 8)));
    FrmVacaProp f;
    f.ShowDetalle(41, 0);
    EXPECT_EQ(f.tx_Nombre->Text(), "Sra. Rojas Diaz, Ana") << c.que;
    EXPECT_EQ(Vista(f), QString::fromUtf8(c.vista)) << c.que;
  }
}

TEST_P(FrmVacaPropTest, TheDateGivenTheCapAndShortService) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM Festivos");
  // The date typed in the personal file replaces the stored one: six months
  // from 6 March to Saturday 5 September 2020 accrue 7.5 days.
  {
    FrmVacaProp f;
    f.ShowDetalle(41, DiaSerial(2020, 9, 5));
    EXPECT_EQ(f.tx_FTermino->Text(), "5 Sep 2020");
    EXPECT_EQ(f.tx_nDev->Text(), "7,50");
  }
  // 400 days owed from before: capped at 330 working days for a hire from
  // 14 August 1981 on, not before (from Friday 13 and Thursday 12 August 1982).
  Empleado(42, DiaSerial(1981, 8, 14), DiaSerial(1982, 8, 13), -400);
  Empleado(43, DiaSerial(1981, 8, 13), DiaSerial(1982, 8, 12), -400);
  {
    FrmVacaProp f;
    f.ShowDetalle(42, 0);
    EXPECT_EQ(f.tx_Saldo->Text(), "415,00");
    EXPECT_EQ(f.tx_nPagar->Text(), "462,00");  // 330 weekdays from a Saturday: 66 weeks
    EXPECT_EQ(f.la_Fest->text(), "(Incluye 132 sáb/dom)");
  }
  {
    FrmVacaProp f;
    f.ShowDetalle(43, 0);
    EXPECT_EQ(f.tx_nPagar->Text(), "581,00");  // 415 weekdays from a Friday
    EXPECT_EQ(f.la_Fest->text(), "(Incluye 166 sáb/dom)");
  }
  // Less than a month served still accrues its share: 23 days (11 February
  // to 5 March) of 15 a year.
  Empleado(44, DiaSerial(2021, 2, 11), DiaSerial(2021, 3, 5), 0);
  {
    FrmVacaProp f;
    f.ShowDetalle(44, 0);
    EXPECT_EQ(f.tx_nDev->Text(), "0,96");
    EXPECT_EQ(f.tx_nPagar->Text(), "2,96");
  }
  // Without a termination date only the name is shown.
  Empleado(45, DiaSerial(2021, 2, 10), 0, 0);
  FrmVacaProp f;
  f.ShowDetalle(45, 0);
  EXPECT_FALSE(f.tx_Nombre->Text().isEmpty());
  EXPECT_EQ(f.tx_nDev->Text(), "0000");
  EXPECT_TRUE(f.la_Saldo->text().isEmpty());
}

// When ZDR_SCREENSHOT_DIR names a folder: the window as a PNG file to look at.
// Starts on the 28th to the 31st: a month that lacks the start's day ends
// its month of service on its last day, and the end date is a day served.
// Years, months and days of service; accrued = 1,25 x (12 years + months +
// days / 30), rounded to 2 decimals.
TEST_P(FrmVacaPropTest, StartsLateInTheMonth) {
  if (IsSkipped()) return;
  struct Caso {
    long inicio, termino;
    int anos, meses, dias;
    const char* dev;
  } casos[] = {
      {DiaSerial(2026, 1, 28), DiaSerial(2026, 2, 27), 0, 1, 0, "1,25"},
      {DiaSerial(2026, 1, 28), DiaSerial(2026, 2, 28), 0, 1, 1, "1,29"},
      {DiaSerial(2026, 1, 29), DiaSerial(2026, 2, 28), 0, 1, 0, "1,25"},
      {DiaSerial(2026, 1, 30), DiaSerial(2026, 2, 28), 0, 1, 0, "1,25"},
      {DiaSerial(2026, 1, 31), DiaSerial(2026, 2, 27), 0, 0, 28, "1,17"},
      {DiaSerial(2026, 1, 31), DiaSerial(2026, 2, 28), 0, 1, 0, "1,25"},
      {DiaSerial(2026, 1, 31), DiaSerial(2026, 3, 1), 0, 1, 1, "1,29"},
      {DiaSerial(2026, 1, 31), DiaSerial(2026, 4, 30), 0, 3, 0, "3,75"},
      {DiaSerial(2024, 1, 29), DiaSerial(2024, 2, 28), 0, 1, 0, "1,25"},
      {DiaSerial(2024, 1, 29), DiaSerial(2024, 2, 29), 0, 1, 1, "1,29"},
      {DiaSerial(2024, 1, 30), DiaSerial(2024, 2, 29), 0, 1, 0, "1,25"},
      {DiaSerial(2024, 1, 31), DiaSerial(2024, 2, 29), 0, 1, 0, "1,25"},
      {DiaSerial(2024, 2, 29), DiaSerial(2025, 2, 28), 1, 0, 0, "15,00"},
      {DiaSerial(2024, 2, 29), DiaSerial(2026, 2, 28), 2, 0, 0, "30,00"},
      {DiaSerial(2028, 1, 31), DiaSerial(2028, 2, 29), 0, 1, 0, "1,25"},
      {DiaSerial(2027, 11, 30), DiaSerial(2028, 2, 29), 0, 3, 0, "3,75"},
      {DiaSerial(2025, 11, 28), DiaSerial(2026, 2, 27), 0, 3, 0, "3,75"},
      {DiaSerial(2025, 11, 29), DiaSerial(2026, 2, 28), 0, 3, 0, "3,75"},
      {DiaSerial(2025, 11, 30), DiaSerial(2026, 2, 28), 0, 3, 0, "3,75"},
      {DiaSerial(2026, 3, 31), DiaSerial(2026, 4, 29), 0, 0, 30, "1,25"},
      {DiaSerial(2026, 3, 31), DiaSerial(2026, 6, 30), 0, 3, 0, "3,75"},
      {DiaSerial(2026, 4, 30), DiaSerial(2026, 5, 29), 0, 1, 0, "1,25"},
      {DiaSerial(2026, 5, 31), DiaSerial(2026, 11, 30), 0, 6, 0, "7,50"},
      {DiaSerial(2025, 8, 31), DiaSerial(2025, 9, 30), 0, 1, 0, "1,25"},
      {DiaSerial(2025, 10, 31), DiaSerial(2025, 11, 30), 0, 1, 0, "1,25"},
      {DiaSerial(2025, 11, 30), DiaSerial(2025, 12, 31), 0, 1, 2, "1,33"},
      {DiaSerial(2025, 12, 31), DiaSerial(2026, 1, 30), 0, 1, 0, "1,25"},
      {DiaSerial(2025, 12, 31), DiaSerial(2026, 2, 28), 0, 2, 0, "2,50"},
      {DiaSerial(2023, 12, 31), DiaSerial(2024, 2, 29), 0, 2, 0, "2,50"},
      {DiaSerial(2025, 6, 1), DiaSerial(2026, 11, 30), 1, 6, 0, "22,50"},
  };
  int id = 100;
  for (const Caso& c : casos) {
    const QString que = FmtFechaLarga(c.inicio, 0) + QStringLiteral(" - ") + FmtFechaLarga(c.termino, 0);
    const double porMano = RedondeaDec(1.25 * (12 * c.anos + c.meses + c.dias / 30.0), 2);
    EXPECT_EQ(QString::number(porMano, 'f', 2).replace('.', ','), QLatin1String(c.dev)) << que.toStdString();
    Empleado(++id, c.inicio, c.termino, 0);
    FrmVacaProp f;
    f.ShowDetalle(id, 0);
    EXPECT_EQ(f.tx_nDev->Text(), QLatin1String(c.dev)) << que.toStdString();
  }
}

TEST_P(FrmVacaPropTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2021, 3, 8)));
  Tomados(41, 10.6);
  FrmVacaProp f;
  f.ShowDetalle(41, 0);
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-vaca-prop.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmVacaPropTest);

}  // namespace
