#pragma once
// Public holidays (table Festivos, shared by all companies): the yearly
// refresh from the government's holiday web service (read with ReadPage,
// WebHttp.h). The count of working days between two dates is the engine's
// (DiasHabilesEntre, DiasTrab.h).
#include <QString>
#include <cstdint>
#include <vector>

// One holiday as the service sends it.
struct RegFeriado {
  QString Nombre;
  QString Comentarios;
  int32_t Fecha = 0;  // day number; 0 marks an empty slot
  bool Irrenunciable = false;
  uint8_t Tipo = 0;  // 1 "Civil", 2 otherwise
};

// Fetches the year's holidays and replaces the year's rows of Festivos in one
// transaction. Returns the number of dates stored; 0 when nothing was fetched
// (or the year was already fetched in this run and forzar is False), -1 on an
// error answer of the service or when the rows could not be replaced (the old
// rows stay). ultFecha receives the latest date stored.
int16_t ActualizaFestivosAno(int16_t ano, int32_t& ultFecha, bool forzar);

// Fills feriados (resized to 101 slots) from the service: the count of slots
// filled, 0 when nothing could be read, -1 on an error answer (shown with
// bMsg). For a whole year (mes 0) the three fixed holidays the service may
// leave out (21 May, 31 October, 1 November) are added when it lacks them,
// and each date is kept once.
int16_t GetFeriadosWeb(std::vector<RegFeriado>& feriados, int16_t ano, int16_t mes, bool bMsg);

// The value of the first member named clave in a JSON text, read by plain
// searching (quotes around the value dropped, nothing else undone); "" when
// there is none.
QString JsonValorTexto(const QString& json, const QString& clave);

// Host of the holiday service, with its scheme: "ZdRemu.cfg", section
// "Feriados", key "Host"; the public digital-services host by default.
QString FeriadosHost();

// Forgets the year last fetched (tests).
void FeriadosReset();
