// Date formats, typed dates, age and years of service.
#include <gtest/gtest.h>

#include "FechaTxt.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "Regional.h"

namespace {
long DiaNumFecha(int y, int m, int d) { return DateToDayNum(QDate(y, m, d)); }

class FechaTxtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (KovEnv.NomMeses[1].isEmpty()) InitEntorno();
  }
};
}  // namespace

TEST_F(FechaTxtTest, DayNumbersCountFromTheEndOf1899) {
  EXPECT_EQ(DiaNumFecha(1900, 1, 1), 2);
  EXPECT_EQ(DiaNumFecha(2024, 3, 5), 45356);
  EXPECT_EQ(DayNumToDate(45356), QDate(2024, 3, 5));
}

TEST_F(FechaTxtTest, FormatsWithSpanishMonthNames) {
  const long d = DiaNumFecha(2024, 3, 5);
  EXPECT_EQ(FmtDatePattern(d, "dd\\/mm\\/yyyy"), "05/03/2024");
  EXPECT_EQ(FmtDatePattern(d, "dd mmm yyyy"), "05 " + MonthAbbrev(3) + " 2024");
  EXPECT_EQ(FmtDatePattern(d, "mmm yyyy"), MonthAbbrev(3) + " 2024");
  EXPECT_EQ(FmtDatePattern(DiaNumFecha(2023, 9, 1), "d mmmm yy"), "1 Septiembre 23");
  EXPECT_EQ(FmtDateOrEmpty(0, "dd mmm yyyy"), "");
  EXPECT_EQ(FmtDateOrEmpty(-3, "dd mmm yyyy"), "");
}

TEST_F(FechaTxtTest, TxtToDateNumReadsShownAndTypedDates) {
  const int y = QDate::currentDate().year();
  struct Case {
    const char* text;
    long expected;
  } cases[] = {
      {"05 Mar 2024", DiaNumFecha(2024, 3, 5)},
      {"05 mar 2024", DiaNumFecha(2024, 3, 5)},
      {"05 MARZO 2024", DiaNumFecha(2024, 3, 5)},
      {"5 de marzo de 2024", 0},  // not a date form we read
      {"05/03/2024", DiaNumFecha(2024, 3, 5)},
      {"5-3-24", DiaNumFecha(2024, 3, 5)},
      {"31.12.1999", DiaNumFecha(1999, 12, 31)},
      {"Sep 2023", DiaNumFecha(2023, 9, 1)},
      {"01 Septiembre 2023", DiaNumFecha(2023, 9, 1)},
      {"15/03", DiaNumFecha(y, 3, 15)},
      {"03/2024", DiaNumFecha(2024, 3, 1)},
      {"31/02/2024", 0},
      {"abc", 0},
      {"   ", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TxtToDateNum(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(FechaTxtTest, AgeInYearsCountsBirthdaysReached) {
  const long leap = DiaNumFecha(2000, 2, 29);
  EXPECT_EQ(AgeInYears(leap, DiaNumFecha(2024, 2, 28)), 23);
  EXPECT_EQ(AgeInYears(leap, DiaNumFecha(2024, 2, 29)), 24);
  EXPECT_EQ(AgeInYears(leap, DiaNumFecha(2023, 2, 28)), 22);
  EXPECT_EQ(AgeInYears(leap, DiaNumFecha(2023, 3, 1)), 23);
  EXPECT_EQ(AgeInYears(DiaNumFecha(1980, 6, 15), DiaNumFecha(2024, 6, 14)), 43);
  EXPECT_EQ(AgeInYears(DiaNumFecha(1980, 6, 15), DiaNumFecha(2024, 6, 15)), 44);
  // A reference with a time of day counts by its day.
  EXPECT_EQ(AgeInYears(DiaNumFecha(1980, 6, 15), DiaNumFecha(2024, 6, 15) + 0.75), 44);
  // No birth date (on or before day 1000) gives 0.
  EXPECT_EQ(AgeInYears(1000, DiaNumFecha(2024, 1, 1)), 0);
  EXPECT_EQ(AgeInYears(0, 0), 0);
  // Without a reference date: today.
  const QDate t = QDate::currentDate();
  EXPECT_EQ(AgeInYears(DateToDayNum(t.addYears(-30)), 0), 30);
}

// Whole months and days served, date to date. A month of service from a
// start on the 29th to the 31st ends the day before that day, or on the last
// day of a month that lacks it: never a day carried into the next month.
TEST_F(FechaTxtTest, AnosServicioFracCountsMonthsAndDays) {
  struct Case {
    long start, end;
    long months, days;
  } cases[] = {
      {DiaNumFecha(2020, 1, 15), DiaNumFecha(2024, 3, 14), 49, 28},
      {DiaNumFecha(2023, 1, 31), DiaNumFecha(2023, 3, 15), 1, 14},   // the month ends on 28 Feb
      {DiaNumFecha(2020, 1, 31), DiaNumFecha(2025, 7, 20), 65, 19},  // 5 severance years, not 6
      {DiaNumFecha(2017, 8, 31), DiaNumFecha(2025, 3, 1), 90, 0},    // was 91 months and -2 days
      {DiaNumFecha(2026, 1, 31), DiaNumFecha(2026, 12, 16), 10, 15},
      {DiaNumFecha(2024, 2, 29), DiaNumFecha(2025, 2, 28), 11, 30},  // February 2025 lacks the 29th
      {DiaNumFecha(2024, 2, 29), DiaNumFecha(2025, 3, 1), 12, 0},
      {DiaNumFecha(2026, 1, 30), DiaNumFecha(2026, 3, 1), 1, 0},     // to 28 Feb, then a month from 1 Mar
      {DiaNumFecha(2026, 1, 30), DiaNumFecha(2026, 3, 30), 2, 0},
      {DiaNumFecha(2026, 1, 31), DiaNumFecha(2026, 1, 31), 0, 0},
      {DiaNumFecha(2026, 1, 31), DiaNumFecha(2026, 2, 28), 0, 28},
      {DiaNumFecha(2023, 5, 10), DiaNumFecha(2023, 5, 10), 0, 0},
      {DiaNumFecha(2022, 12, 20), DiaNumFecha(2023, 1, 5), 0, 16},  // anchor in December of the year before
      {DiaNumFecha(2025, 12, 31), DiaNumFecha(2026, 1, 31), 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((FmtDatePattern(c.start, "dd/mm/yyyy") + " - " + FmtDatePattern(c.end, "dd/mm/yyyy")).toStdString());
    long months = -99, days = -99;
    TiempoServido(c.start, c.end, months, days);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(days, c.days);
    short m = -99;
    EXPECT_NEAR(AnosServicioFrac(c.start, m, c.end), (c.days / 30.0 + c.months) / 12, 1e-12);
    EXPECT_EQ(m, c.months);
  }
  // The employee window's figure for a start on 31 Jan 2026, on 16 Dec 2026.
  short m = 0;
  EXPECT_NEAR(AnosServicioFrac(DiaNumFecha(2026, 1, 31), m, DiaNumFecha(2026, 12, 16)), 0.875, 1e-12);
}

TEST_F(FechaTxtTest, AnosServicioFracWithoutValidRangeLeavesMonths) {
  short months = -99;
  EXPECT_EQ(AnosServicioFrac(900, months, DiaNumFecha(2024, 1, 1)), 0);
  EXPECT_EQ(months, -99);
  EXPECT_EQ(AnosServicioFrac(DiaNumFecha(2024, 2, 1), months, DiaNumFecha(2024, 1, 1)), 0);
  EXPECT_EQ(months, -99);
  // End 0 is today.
  EXPECT_NEAR(AnosServicioFrac(DateToDayNum(QDate::currentDate().addYears(-2)), months, 0), 2.0, 1e-12);
  EXPECT_EQ(months, 24);
}
