#pragma once
// Combos of the payroll forms.
#include <QObject>
#include <cstdint>

// Fills a year combo (descending, item data = the year) for the open
// company: from its first year - 10 - extra back to its last year + 3 (no
// company: this year - 10 to this year + 1) and selects sel (-1: the year of
// the working month, or this year without a company).
void FillCbAnoEmpr(QObject* cb, int16_t sel, int16_t extraAnos);
