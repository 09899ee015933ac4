/*
 * Builds the year range of a year combo from the open company's months and passes it to
 * FillCbAnos; without a working month the range and the default selection come from the calendar
 * year.
 */
#include "PayrollCombos.h"

#include <QDate>

#include "EmprLink.h"
#include "LstUtil.h"

void FillCbAnoEmpr(QObject* cb, int16_t sel, int16_t extraAnos) {
  const EmprMeses m = EmprMesesActuales();
  const int cur = QDate::currentDate().year();
  int primero, ultimo;
  if (m.AnoMesActual != 0) {
    if (sel == -1) sel = static_cast<int16_t>(m.AnoMesActual / 100);
    const int32_t de = m.AnoMesPrimero > 0 ? m.AnoMesPrimero : m.AnoMesActual;
    const int32_t a = m.AnoMesUltimo > 0 ? m.AnoMesUltimo : m.AnoMesActual;
    // Dividing by 100 drops the month from a year-month value; a missing first or last month falls
    // back to the working month.
    primero = de / 100 - 10 - extraAnos;
    ultimo = a / 100 + 3;
  } else {
    if (sel == -1) sel = static_cast<int16_t>(cur);
    primero = cur - 10;
    ultimo = cur + 1;
  }
  FillCbAnos(cb, sel, static_cast<int16_t>(primero), static_cast<int16_t>(ultimo));
}
