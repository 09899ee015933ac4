#pragma once
// Amounts written in Spanish words, as cheques, payslips and merged documents
// print them: lower case, no written accents except in "un millón".

#include <QString>

// The value in words. apocope turns a final "uno" into "un" ("veintiun");
// decimals > 0 rounds the fraction to that many places first. A fraction is
// read as a whole number after " coma "; 0 gives "cero"; a negative whole
// value gives "".
QString NumEnPalabras(double value, bool apocope = false, int decimals = 0);
