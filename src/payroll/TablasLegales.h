#pragma once
// Legal tables that change by period and are not monthly values: the
// contribution caps in UF (pension and unemployment insurance), the SANNA
// rate, the expected compensation-fund rate and the income-tax factor tables.
//
// The program ships them in data/payroll/tablas-legales.csv (with sources);
// they are kept in the database as Param rows of company -1 so that every
// workstation computes alike:
//   Tipo "TOPEAFP", "TOPEAFC", "TASASANNA", "PORCCCAF": Codigo = first month
//     (yyyymm) of the period, Valor = "<last month>|<value>";
//   Tipo "FACTIMPTO": Codigo = first month x 100 + bracket row (1-10),
//     Valor = "<DesdeUTM>|<HastaUTM>|<Factor>|<RebajaUTM>".
// Numbers are written with a point. Shipped rows missing from the database are
// added the first time a table is read on a connection; a row already there is
// never overwritten, so a value the user changed stays.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

enum class TablaLegal { TopeAFP, TopeAFC, Sanna, CCAFEsperado, FactorImpto };

struct FilaTablaLegal {
  int32_t desde = 0;  // first month of the period (yyyymm)
  int32_t hasta = 0;  // last month as written (lookups do not consult it)
  int16_t fila = 0;   // bracket row of a tax factor table (1-10), else 0
  std::array<double, 4> v{};  // the value (v[0]); tax rows: DesdeUTM, HastaUTM, Factor, RebajaUTM
};

// Param type of a table.
QString TablaLegalTipo(TablaLegal t);

// The rows the program ships, in file order.
const std::vector<FilaTablaLegal>& TablaLegalEnvio(TablaLegal t);

// The rows in force: from the database (Param, company -1) once it is
// connected, ordered by first month and row; the shipped rows when there is no
// connection or the rows cannot be read.
const std::vector<FilaTablaLegal>& TablaLegalFilas(TablaLegal t);

// Value (v[0]) of the last row whose first month is not after anoMes and
// above minDesde; 'found' tells whether one was.
double TablaLegalValor(TablaLegal t, int32_t anoMes, bool* found = nullptr, int32_t minDesde = -1);

// Adds the shipped rows missing from Param (company -1) on gDbConn, in one
// transaction (a savepoint inside a caller's transaction). Returns the number
// of rows added, -1 on failure (nothing added).
int SyncTablasLegales();

// Forgets the rows read, so the next lookup reads the database again (a row
// changed by a form, another connection).
void TablasLegalesReset();

// Grows each time the tables are read anew, so that caches built from them
// (the cap tables of the engine) know to refill.
int TablasLegalesGen();
