/*
 * Checks the startup values held in KovEnv. It covers reading the version date from the end of a
 * product name, formatting versions and the run line, and what InitEntorno fills in and logs. Day
 * converts a calendar date into the day number these routines use, so expected values can be
 * written as dates. Checks of month names skip unless the running locale is Spanish. The
 * InitEntorno tests run on the data-root fixture, and the temp-folder test puts TEMP and TMP back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>

#include "AppState.h"
#include "EnvUtil.h"
#include "KovEnv.h"
#include "Regional.h"
#include "TestSupport.h"

namespace {
// Converts a calendar date into the day number used by VersionFechaOf and IdentLine, so expected
// values can be written as dates.
long Day(int y, int m, int d) {
  return zdrenv::DayNumberOf(QDate(y, m, d));
}
}  // namespace

TEST(VersionFechaOf, ReadsTheDateAtTheEndOfTheProductName) {
  // text receives the trimmed product name with the trailing date removed. Without an eight- or
  // six-digit date it receives the whole trimmed name, and fecha is 0. Dates roll over: month 13
  // of 2021 gives 1 Jan 2022, 30 Feb gives 2 Mar, and day 0 of March gives 28 Feb.
  struct Case {
    QString product;
    long fecha;
    QString text;
  } cases[] = {
      {"Radazo SQL - 20210315", Day(2021, 3, 15), "Radazo SQL -"},
      {"  ZdRemu SQL - 20221230  ", Day(2022, 12, 30), "ZdRemu SQL -"},
      {"ZdRemu SQL", 0, "ZdRemu SQL"},
      {"ZdRemu v2", 0, "ZdRemu v2"},
      {"ZdRemu 2021031x", 0, "ZdRemu 2021031x"},
      // Months and days out of range roll over.
      {"X 20211301", Day(2022, 1, 1), "X"},
      {"X 20210230", Day(2021, 3, 2), "X"},
      {"X 20210300", Day(2021, 2, 28), "X"},
      // A name of six digits is yymmdd; years below 90 are 20yy.
      {"210315", Day(2021, 3, 15), ""},
      {"951231", Day(1995, 12, 31), ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    // Starting from "unchanged" proves that every case, the empty name included, writes the
    // out-parameter.
    QString text = "unchanged";
    EXPECT_EQ(VersionFechaOf(c.product, &text), c.fecha) << c.product.toStdString();
    EXPECT_EQ(text, c.text) << c.product.toStdString();
  }
}

// Each part loses its leading zeros, and a missing third part becomes 0, as "1.0" → "1.0.0" shows.
TEST(VersionOf, JoinsThreeNumbersWithoutLeadingZeros) {
  EXPECT_EQ(VersionOf("3.2.15"), "3.2.15");
  EXPECT_EQ(VersionOf("03.02.015"), "3.2.15");
  EXPECT_EQ(VersionOf("1.0"), "1.0.0");
}

TEST(IdentLine, HasTheFormatOfTheRunLine) {
  // Spanish month abbreviations are those of the Chilean convention.
  if (RunningLocale().language() != QLocale::Spanish) GTEST_SKIP() << "running locale is not Spanish";
  // Format: name ".exe - " product " v." version " - " date ", PC: ..., User: ..., pid:" pid. Day
  // number 0 prints as 30 dic 1899, so that is the epoch of these day numbers.
  EXPECT_EQ(IdentLine("Radazo", "Radazo SQL -", "3.2.15", Day(2021, 3, 15), "OFI-03", "operador", 4712),
            "Radazo.exe - Radazo SQL - v.3.2.15 - 15 mar 2021, PC: OFI-03, User: operador, pid:4712");
  // Without a version date the line shows day 0.
  EXPECT_EQ(IdentLine("zdremu", "ZdRemu", "1.0.0", 0, "pc", "u", 1),
            "zdremu.exe - ZdRemu v.1.0.0 - 30 dic 1899, PC: pc, User: u, pid:1");
}

TEST(FmtDiaMesAno, SpanishAbbreviatedMonths) {
  if (RunningLocale().language() != QLocale::Spanish) GTEST_SKIP() << "running locale is not Spanish";
  const char* expected[] = {"ene", "feb", "mar", "abr", "may", "jun",
                            "jul", "ago", "sep", "oct", "nov", "dic"};
  // MonthAbbrev is 1-based: 1 gives "ene" and 12 gives "dic".
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(MonthAbbrev(m), QString::fromLatin1(expected[m - 1]));
  EXPECT_EQ(FmtDiaMesAno(Day(2024, 9, 5)), "5 sep 2024");
}

class InitEntornoTest : public DataRootTest {};

TEST_F(InitEntornoTest, FillsTheRecordAndLogsTheRunLine) {
  // InitEntorno fills the global KovEnv and gAppPath. The checks below show the table layouts:
  // NomMeses[0] is empty so month numbers index it directly, NomDiasLun runs from 1 = Monday to 7
  // = Domingo, and TxtNoSi is indexed by the absolute value of a flag that uses -1 for true.
  InitEntorno();
  EXPECT_EQ(gAppPath, root());
  EXPECT_EQ(KovEnv.AppPathLocal, root());
  EXPECT_EQ(KovEnv.CrLf, "\r\n");
  EXPECT_EQ(KovEnv.SepDecimal.size(), 1);
  EXPECT_EQ(KovEnv.NomMeses[0], "");
  EXPECT_EQ(KovEnv.NomMeses[1], "Enero");
  EXPECT_EQ(KovEnv.NomMeses[12], "Diciembre");
  EXPECT_EQ(KovEnv.NomDiasLun[3], QString::fromUtf8("Miércoles"));
  EXPECT_EQ(KovEnv.NomDiasLun[7], "Domingo");
  EXPECT_EQ(KovEnv.TxtNoSi[std::abs(-1)], "Si");
  EXPECT_EQ(KovEnv.KovEscTable[4][0], QChar(39));
  EXPECT_EQ(KovEnv.KovEscTable[4][1], QChar(164));
  EXPECT_FALSE(KovEnv.Version.isEmpty());
  EXPECT_FALSE(gEnIde);
  EXPECT_GT(KovEnv.HoraInicio, Day(2020, 1, 1));
  // Scroll bars are at least a few pixels wide, plus 2 pixels, in twips.
  EXPECT_GT(KovEnv.gTwipsPixel.AnchoScrollV, 2 * 15 - 1);
  EXPECT_GT(KovEnv.gTwipsPixel.AltoScrollH, 2 * 15 - 1);

  const QString log = readLog();
  const QString expected =
      IdentLine(ProgramBaseName(), KovEnv.ProductText, KovEnv.Version, KovEnv.VersionFecha, KovEnv.NomPc,
                KovEnv.NomUsuarioWin, QCoreApplication::applicationPid());
  // The run line is logged with an empty user and company 0, the "\t\t0\t" before it, and ends
  // with CR LF, which matches LogLineText's field order.
  EXPECT_TRUE(log.contains(QStringLiteral("\t\t0\t") + expected + QStringLiteral("\r\n")))
      << log.toStdString();
  EXPECT_TRUE(expected.contains(QStringLiteral(".exe - ")));
}

// The temp folder comes from TEMP, then TMP, then /tmp, taking the first that is not empty.
TEST_F(InitEntornoTest, TempFolderFallsBackThroughTmp) {
  const QByteArray temp = qgetenv("TEMP"), tmp = qgetenv("TMP");
  struct Case {
    const char* temp;
    const char* tmp;
    QString expected;
  } cases[] = {{"/t1", "/t2", "/t1"}, {"", "/t2", "/t2"}, {"", "", "/tmp"}};
  for (const auto& c : cases) {
    qputenv("TEMP", c.temp);
    qputenv("TMP", c.tmp);
    InitEntorno();
    EXPECT_EQ(KovEnv.TempDir, c.expected);
  }
  qputenv("TEMP", temp);
  qputenv("TMP", tmp);
  // InitEntorno runs once more after the real values are restored, so later tests see a TempDir
  // that matches the environment.
  InitEntorno();
}
