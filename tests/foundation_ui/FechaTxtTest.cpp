// Date formats, typed dates, age and years of service.
#include <gtest/gtest.h>

#include "FechaTxt.h"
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

TEST_F(FechaTxtTest, AnosServicioFracCountsMonthsAndDays) {
  struct Case {
    long start, end;
    short months;
    double years;
  } cases[] = {
      {DiaNumFecha(2020, 1, 15), DiaNumFecha(2024, 3, 14), 49, (28 / 30.0 + 49) / 12},
      {DiaNumFecha(2023, 1, 31), DiaNumFecha(2023, 3, 15), 2, 0.2},  // anchor runs over into 3 March
      {DiaNumFecha(2023, 5, 10), DiaNumFecha(2023, 5, 10), 0, 0},
      {DiaNumFecha(2022, 12, 20), DiaNumFecha(2023, 1, 5), 0,
       (16 / 30.0) / 12},  // anchor in December of the year before
  };
  for (const auto& c : cases) {
    short months = -99;
    EXPECT_NEAR(AnosServicioFrac(c.start, months, c.end), c.years, 1e-12);
    EXPECT_EQ(months, c.months);
  }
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
