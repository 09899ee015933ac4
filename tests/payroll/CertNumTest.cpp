/*
 * Tests certificate numbering against a full database on each engine. GenNumCert hands an employee
 * a number for a year, records it in CertifEmpl and keeps the company's yearly counter in
 * EmpresaAno. The helpers read both tables back for company 3, so each test checks the returned
 * number and what was stored. The cases cover a stale counter, a non-positive stored number and
 * refused input. The last test reads the Timbraje folio counters through LoadTimbraje into
 * RegTimbraje.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "CertNum.h"
#include "PayrollTestSupport.h"

namespace {

class CertNumTest : public PayrollFullDbTest {
 protected:
  static double Cert(int idEmpl, int ano = 2025) {
    return ScalarDbl(QStringLiteral("SELECT NumCertif FROM CertifEmpl WHERE IdEmpresa=3 AND IdEmpl=%1 AND Ano=%2")
                         .arg(idEmpl)
                         .arg(ano));
  }
  static double Contador(int ano = 2025) {
    return ScalarDbl(QStringLiteral("SELECT NumCertif FROM EmpresaAno WHERE IdEmpresa=3 AND Ano=%1").arg(ano));
  }
  // Counts all rows of a table whatever the company or year, so a refused call that wrote a row
  // would still show up.
  static double Filas(const char* tabla) { return ScalarDbl(QStringLiteral("SELECT Count(*) FROM %1").arg(tabla)); }
};

TEST_P(CertNumTest, NumbersRunPerCompanyAndYear) {
  if (IsSkipped()) return;
  // With the last argument false and no stored number, -1 comes back and no row is created.
  EXPECT_EQ(GenNumCert(41, 2025, false), -1);
  EXPECT_EQ(Filas("CertifEmpl"), 0);
  EXPECT_EQ(GenNumCert(41, 2025, true), 1);
  EXPECT_EQ(Cert(41), 1);
  EXPECT_EQ(Contador(), 1);
  // Asked again: the same number, nothing written.
  EXPECT_EQ(GenNumCert(41, 2025, true), 1);
  EXPECT_EQ(Filas("CertifEmpl"), 1);
  EXPECT_EQ(GenNumCert(42, 2025, true), 2);
  // A new year starts its own sequence at 1 and leaves the 2025 counter at 2.
  EXPECT_EQ(GenNumCert(42, 2026, true), 1);
  EXPECT_EQ(Contador(), 2);
  // Employee 0 and year 1000 are refused with -1. The count of 3 rows (41/2025, 42/2025, 42/2026)
  // shows neither of them wrote a row.
  EXPECT_EQ(GenNumCert(0, 2025, true), -1);
  EXPECT_EQ(GenNumCert(41, 1000, true), -1);
  EXPECT_EQ(Filas("CertifEmpl"), 3);
}

TEST_P(CertNumTest, NonPositiveStoredNumberIsReplacedAndLogged) {
  if (IsSkipped()) return;
  ExecOk("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (3, 41, 2025, -7)");
  ExecOk("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (3, 2025, 20)");
  // The stored -7 is replaced by counter + 1 = 21. The row is updated rather than duplicated, and
  // the log records OldCert=7.
  EXPECT_EQ(GenNumCert(41, 2025, true), 21);
  EXPECT_EQ(Cert(41), 21);
  EXPECT_EQ(Contador(), 21);
  EXPECT_EQ(Filas("CertifEmpl"), 1);
  EXPECT_TRUE(readLog().contains("GenNumCert: idEmpresa=3, IdEmpl=41 AND Ano=2025, NuevoCert=21, OldCert=7"));
}

TEST_P(CertNumTest, StaleCounterGivesNoDuplicate) {
  if (IsSkipped()) return;
  // Numbers up to 30 were given but the company counter says 5.
  ExecOk("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (3, 50, 2025, 6)");
  ExecOk("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (3, 51, 2025, 30)");
  ExecOk("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (3, 2025, 5)");
  // The next number is one past the highest stored number, 30 + 1 = 31, rather than the counter's
  // 5 + 1 = 6, which would repeat employee 50's number. The counter is then raised to 31.
  EXPECT_EQ(GenNumCert(41, 2025, true), 31);
  EXPECT_EQ(Contador(), 31);
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM CertifEmpl WHERE IdEmpresa=3 AND Ano=2025 AND NumCertif=6"), 1);
  // Another company's numbers do not count.
  ExecOk("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (9, 60, 2025, 100)");
  // Company 9's 100 is ignored, so 31 + 1 = 32.
  EXPECT_EQ(GenNumCert(42, 2025, true), 32);
}

TEST_P(CertNumTest, FolioCounters) {
  if (IsSkipped()) return;
  // With no Timbraje row, Estado is 2 and the counters stay 0.
  LoadTimbraje();
  EXPECT_EQ(RegTimbraje.Estado, 2);
  EXPECT_EQ(RegTimbraje.UltImpreso, 0);
  EXPECT_EQ(RegTimbraje.FUltUsado, 0);
  ExecOk("INSERT INTO Timbraje (idEmpresa, UltImpreso, FUltImpreso, UltTimbrado, FUltTimbrado, UltUsado, FUltUsado) "
         "VALUES (3, 120, 45000, 200, 45001, 118, NULL)");
  // Once a row exists, Estado is 1, each column is copied, and the NULL FUltUsado reads as 0.
  LoadTimbraje();
  EXPECT_EQ(RegTimbraje.Estado, 1);
  EXPECT_EQ(RegTimbraje.UltImpreso, 120);
  EXPECT_EQ(RegTimbraje.FUltImpreso, 45000);
  EXPECT_EQ(RegTimbraje.UltTimbrado, 200);
  EXPECT_EQ(RegTimbraje.FUltTimbrado, 45001);
  EXPECT_EQ(RegTimbraje.UltUsado, 118);
  EXPECT_EQ(RegTimbraje.FUltUsado, 0);
}

ZDR_INSTANTIATE_DB_ENGINES(CertNumTest);

}  // namespace
