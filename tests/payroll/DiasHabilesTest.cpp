/*
 * Checks DiasHabilesEntre: the Monday–Friday days between two serial dates, less Festivos holidays
 * that fall on a weekday; a reversed range gives 0.
 */
#include <gtest/gtest.h>

#include "DiasTrab.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"

namespace {

class DiasHabilesTest : public PayrollFullDbTest {};

TEST_P(DiasHabilesTest, WorkingDaysBetween) {
  if (IsSkipped()) return;
  const int32_t sab = DiaSerial(2021, 4, 3);  // Saturday 3 to Sunday 11 April 2021
  EXPECT_EQ(DiasHabilesEntre(sab, sab + 8), 5);
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(sab + 1));  // Sunday: no effect
  EXPECT_EQ(DiasHabilesEntre(sab, sab + 8), 5);
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(sab + 3));  // Tuesday
  EXPECT_EQ(DiasHabilesEntre(sab, sab + 8), 4);
  EXPECT_EQ(DiasHabilesEntre(sab + 8, sab), 0);
}

ZDR_INSTANTIATE_DB_ENGINES(DiasHabilesTest);

}  // namespace
