#pragma once
// Small text and place helpers of the payroll forms: hours typed as h:mm,
// the text of an amount of hours, descriptions with an "@" code, the line of
// a RUT list, and the code of a city or commune found by name.
#include <QString>
#include <cstdint>

// "1:30" -> "1.5" (regional decimal sign); a text without ":" trimmed.
QString HoraTxtADecimal(const QString& text);
// "1:30" -> "90"; a text without ":" trimmed.
QString HoraTxtAMinutos(const QString& text);
// "(1 hora y 30 minutos)", "(01:30)" or "(1,5 horas)" by the company option
// HHMM and the flag; "" for 0 or less.
QString MinutosTxtHoras(double horas, bool comoHHMM);
// "@AB Viáticos" and "@Viáticos" -> "Viáticos"; other texts unchanged.
QString DescripSinArroba(const QString& text);
// A payslip line's caption: word, a blank and text, or text alone when it
// already begins with that word ("Anticipo" + "Anticipo quincena" ->
// "Anticipo quincena", "Isapre" + "Colmena" -> "Isapre Colmena"); the
// comparison ignores case.
QString ConPalabra(const QString& word, const QString& text);
// True for "" and a text starting with an ASCII letter.
bool EmpiezaConLetra(const QString& text);
// The formatted RUT right-aligned, a tab and the name in proper case.
QString RutTabNombre(long rut, const QString& nombre);
// Code of the first city (or commune) whose name holds every word given;
// writes its parent code (region, or city) into codPadre. A commune search
// with codPadre > 0 looks only in that city. 0 when none.
long CodCiudadComuna(bool esCiudad, const QString& nombre, int16_t& codPadre);
long CodRegionCiudad(long codCiudad);
