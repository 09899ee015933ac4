#pragma once
// Monthly income tax ("Impuesto Único"): the brackets of a month in table
// Impuestos, made from the factor tables of the period and the month's UTM,
// and the tax of a taxable base.
#include <array>
#include <cstdint>

// One row of a factor table: DesdeUTM, HastaUTM, Factor, RebajaUTM.
using FilaFactorImpto = std::array<double, 4>;
// Rows 0-10; row 0 unused, the brackets from row 1, the row after the last
// bracket has HastaUTM -1.
using TablaFactoresImpto = std::array<FilaFactorImpto, 11>;

// Fills the caller's zeroed table with the brackets of the period of anoMes.
void FactoresImpuestoPeriodo(TablaFactoresImpto& tabla, int32_t anoMes);

// Rewrites the month's rows of Impuestos from the factor table of the period
// and the UTM (a negative UTM: read from table UF; missing: warned, 0). A UTM
// of 0 or less leaves the month without brackets. All or nothing: a failure
// keeps the month's previous brackets.
void GenImpuestosMes(int32_t anoMes, double utm);
class GrabaTx;
// GenImpuestosMes inside the caller's group (on gDbConn): a month with a UTM
// left without brackets marks the group failed. True when nothing failed.
bool GenImpuestosMesTx(GrabaTx& tx, int32_t anoMes, double utm);

// A database without any bracket (a new installation, whose months come with
// their UTM) gets the brackets of every month of table UF that has a UTM.
// A database that holds brackets is left alone. Returns the months made.
int GenImpuestosIniciales();
// Makes the month's brackets from its UTM when the month has none yet (a month
// whose values came with a new database, or were typed before its brackets
// existed). True when the month has brackets afterwards; no message.
bool AseguraImpuestosMes(int32_t anoMes);

// Tax in whole pesos of a taxable base in the month; -1 (after a warning) when
// the month has no bracket for it. A month without any bracket gets them first
// from its UTM: stored (AseguraImpuestosMes) when guardaTramos, else made in
// memory only (a calculation that stores nothing, a file). With the run's
// snapshot of the month (mes), its brackets are looked up instead of the
// table's; a base none of them holds is looked up as without it.
struct ValoresMesLiq;
int32_t CalcImpuestoUnico(double base, int32_t anoMes, const ValoresMesLiq* mes, bool guardaTramos);
