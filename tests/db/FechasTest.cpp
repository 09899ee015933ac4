// Typed dates and times, date and month texts, AnoMes arithmetic.
#include <gtest/gtest.h>

#include <QDate>

#include "Fechas.h"
#include "TestSupport.h"

namespace {
// Serial day of a date, counted in days from 30 December 1899 with QDate.
double D(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

class FechasTest : public DataRootTest {};

TEST_F(FechasTest, CalendarArithmeticCarriesOver) {
  // Out-of-range months and days roll into the next or previous month or year. Month 13 of 2023 is
  // January 2024. 30 February 2023 is 2 March (28 days plus 2). Day 0 of March is the last day of
  // February, and month 0 is December of the year before.
  EXPECT_EQ(DiaSerial(2023, 13, 1), D(2024, 1, 1));
  EXPECT_EQ(DiaSerial(2023, 2, 30), D(2023, 3, 2));
  EXPECT_EQ(DiaSerial(2023, 3, 0), D(2023, 2, 28));
  EXPECT_EQ(DiaSerial(2023, 0, 1), D(2022, 12, 1));
  // 1 January 1900 is two days after the base date, so its serial is 2.
  EXPECT_EQ(DiaSerial(1900, 1, 1), 2);
}

TEST_F(FechasTest, ParseFechaTxtInEveryOrder) {
  // Texts without a year or a month take them from today, so those expectations are built from the
  // current date.
  const QDate t = QDate::currentDate();
  // Each case gives the text, the field order as the letters d, m and y, and the result. A serial
  // day means success. 0 is a text with no usable shape (empty, blank, five digits, an unknown
  // order). -1 is a well-formed but impossible date. -2 is non-numeric text or a zero day.
  const struct {
    const char* text;
    const char* order;
    double want;
  } cases[] = {
      {"15/03/2023", "dmy", D(2023, 3, 15)},
      {"15-03-23", "dmy", D(2023, 3, 15)},
      {"15/3", "dmy", D(t.year(), 3, 15)},
      {"15", "dmy", D(t.year(), t.month(), 15)},
      {"150323", "dmy", D(2023, 3, 15)},
      {"15032023", "dmy", D(2023, 3, 15)},
      {"1503", "dmy", D(t.year(), 3, 15)},
      {"15032", "dmy", 0},
      {"31/02/2023", "dmy", -1},  // impossible days are refused, not carried over
      {"29/02/2023", "dmy", -1},
      {"29/02/2024", "dmy", D(2024, 2, 29)},
      {"31/04/2026", "dmy", -1},
      {"01/13/2023", "dmy", -1},
      {"2026-02-31", "ymd", -1},
      {"13/2023", "my", -1},
      {"15/03/1899", "dmy", -1},
      {"abc", "dmy", -2},
      {"0/03/2023", "dmy", -2},
      {"", "dmy", 0},
      {"   ", "dmy", 0},
      {"15/03/99", "dmy", D(1999, 3, 15)},
      {"15/03/49", "dmy", D(2049, 3, 15)},
      {"15/03/50", "dmy", D(1950, 3, 15)},  // the first two-digit year of the 1900s
      {"150350", "dmy", D(1950, 3, 15)},
      {"3/50", "my", D(1950, 3, 1)},
      {"15/03/99999", "dmy", -1},
      {"03/15/2023", "mdy", D(2023, 3, 15)},
      {"03/2023", "my", D(2023, 3, 1)},
      {"3/23", "my", D(2023, 3, 1)},
      {"0323", "my", D(2023, 3, 1)},
      {"2023/03", "ym", D(2023, 3, 1)},
      {"2023/03/15", "ymd", D(2023, 3, 15)},
      {"23/03/15", "ymd", -1},
      {"15/03", "dm", D(t.year(), 3, 15)},
      {"15/03/2023", "xy", 0},
      {"15/03/2023", "DMY", D(2023, 3, 15)},
  };
  // The order letters are read without regard to case, and each failing case prints its text and
  // order.
  for (const auto& c : cases) EXPECT_EQ(ParseFechaTxt(c.text, c.order), c.want) << c.text << " " << c.order;
}

TEST_F(FechasTest, ParseFechaTxtWithTime) {
  // 14:30 is 14.5 hours, added to the date's serial as 14.5/24 of a day; 2:30 PM gives the same
  // value.
  const double want = D(2023, 3, 15) + 14.5 / 24.0;
  EXPECT_DOUBLE_EQ(ParseFechaTxt("15/03/2023 14:30", "dmy", true), want);
  EXPECT_DOUBLE_EQ(ParseFechaTxt("15032023 2:30 PM", "dmy", true), want);
  // With the time flag off a trailing time is ignored. With it on, a text without a time gives the
  // bare date.
  EXPECT_EQ(ParseFechaTxt("15/03/2023 14:30", "dmy", false), D(2023, 3, 15));
  EXPECT_EQ(ParseFechaTxt("15/03/2023", "dmy", true), D(2023, 3, 15));
}

TEST_F(FechasTest, ParseHoraTxt) {
  const struct {
    const char* text;
    double hours;
  } cases[] = {{"8", 8},           {"8:5", 8 + 5 / 60.0},       {"8:05:07", 8 + 5 / 60.0 + 7 / 3600.0},
               {"12:30 PM", 12.5}, {"1:15 pm", 13.25},          {"1:15 AM", 1.25},
               {"25", 25}};
  // The result is a fraction of a day, so it is multiplied by 24 to compare hours. 12:30 PM stays
  // 12.5, 1:15 pm adds 12, and 25 is not capped at one day.
  for (const auto& c : cases) EXPECT_NEAR(ParseHoraTxt(c.text) * 24, c.hours, 1e-9) << c.text;
  // Empty text gives -1.
  EXPECT_EQ(ParseHoraTxt(""), -1);
}

TEST_F(FechasTest, DateAndMonthTexts) {
  EXPECT_EQ(FmtAnoMes(202309, 0), "Sep 2023");
  EXPECT_EQ(FmtAnoMes(202303, 1), "Marzo de 2023");
  EXPECT_EQ(FmtAnoMes(202303, 2), "Marzo 2023");
  EXPECT_EQ(FmtAnoMes(202303, 7), "Marzo de 2023");
  EXPECT_EQ(FmtAnoMes(0, 1), "???");
  EXPECT_EQ(FmtFechaLarga(D(2023, 3, 5), 0), "5 Mar 2023");
  EXPECT_EQ(FmtFechaLarga(D(2023, 3, 5), 1), "5 de Marzo de 2023");
  EXPECT_EQ(FmtFechaLarga(D(2023, 3, 5), 2), "5 Marzo 2023");
  // A serial of 500 gives empty text, and FmtMesAnoFecha drops the time part of its serial.
  EXPECT_EQ(FmtFechaLarga(500, 0), "");
  EXPECT_EQ(FmtMesAnoFecha(D(2023, 12, 31) + 0.75, 2), "Diciembre 2023");
  EXPECT_EQ(FmtMesAnoFecha(0, 0), "???");
}

TEST_F(FechasTest, AnoMesArithmetic) {
  // 202311 plus 3 months crosses the year to 202402; -13 from 202301 goes back one year and one
  // month.
  EXPECT_EQ(AnoMesAddMeses(202311, 3), 202402);
  EXPECT_EQ(AnoMesAddMeses(202301, -1), 202212);
  EXPECT_EQ(AnoMesAddMeses(202301, -13), 202112);
  EXPECT_EQ(AnoMesAddMeses(202312, 0), 202312);
  // The count is the first month minus the second, plus one. 202312 against 202301 is 11 + 1 = 12,
  // the reverse is -11 + 1 = -10, and a month against itself is 1.
  EXPECT_EQ(AnoMesNumMeses(202301, 202312), -10);
  EXPECT_EQ(AnoMesNumMeses(202312, 202301), 12);
  EXPECT_EQ(AnoMesNumMeses(202305, 202305), 1);
  EXPECT_EQ(DiasDelAnoMes(202402), 29);
  EXPECT_EQ(DiasDelAnoMes(202302), 28);
  EXPECT_EQ(DiasDelAnoMes(202312), 31);
  // DiasDelMesAny takes either a year-month or a serial day: 202304 gives April's 30, and the
  // serial of 10 February 2024 gives 29.
  EXPECT_EQ(DiasDelMesAny(202304), 30);
  EXPECT_EQ(DiasDelMesAny(static_cast<long>(D(2024, 2, 10))), 29);
  long first = 0, last = 0;
  // The time fraction of the serial is dropped; first and last come back as the serials of the
  // month's first and last days.
  MesIniFin(D(2024, 2, 10) + 0.5, first, last);
  EXPECT_EQ(first, D(2024, 2, 1));
  EXPECT_EQ(last, D(2024, 2, 29));
}
}  // namespace
