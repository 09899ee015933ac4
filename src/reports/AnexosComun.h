#pragma once
// Small texts shared by the monthly annexes (IPS, compensation fund, Mutual).
#include <QString>

// A rate kept as a fraction of 1, shown as a percentage with two to four
// decimals and the regional decimal sign ("0.00##%"): 0.0645 gives "6,45%",
// 0.00015 gives "0,015%", 0 gives "0,00%".
QString FmtTasaPct(double fraccion);
// The family-allowance bracket letter of a bracket number: "" for 0, "A" to
// "D" for 1 to 4; a number outside 0 to 4 is shown as it is.
QString LetraTramo(long tramo);
