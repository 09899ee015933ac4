#pragma once
// RUT, the Chilean tax identity: check digit, validation, number and display
// form (12.345.678-5). The database keeps the number; the check digit is
// always computed.

#include <QString>
#include <cstdint>

// Kinds of identity field whose RUT must pass the check digit (a bit mask);
// 1 at start-up and set from the company option when a company opens.
extern int16_t OptValidRut;

// Check digit of a RUT number: "0".."9" or "K".
QString RutDigito(double number);
// A typed RUT (dots, dash and blanks allowed; "k" counts as "K") is valid.
bool RutEsValido(const QString& text);
// Number of a valid RUT text; 0 when not valid.
int32_t RutNumero(const QString& text);
// The number of a RUT text as stored: dots removed, the digits before the
// dash (or before the first other character); 0 for a text without one.
long RutTextoNumero(const QString& text);
// Display form: thousands dots, "-" and the check digit (12.345.678-5).
QString FmtRut(double number);
// Optional test of a secondary identity field: the check digit when mask AND
// OptValidRut is not 0, else the text is neither empty nor "0".
bool ValidaRutOpc(const QString& text, int16_t mask = -1);
