#pragma once
// Fixed tables of the contribution-file line and the compensation fund's
// monthly line, filled once at start-up (SisIni), and the routines that reset
// a contribution line and join it into one record of the file.
//
// A contribution line holds 106 texts: element i (1 to 105) is field i of the
// record, element 0 a marker that is never written. A generator that writes
// several lines of one employee keeps 16 of them (row 0 the main line).
#include <QString>
#include <array>
#include <vector>

extern std::vector<QString> PrevDefCampo;  // default value of each field of a contribution-file line
extern std::vector<QString> PrevTitCampo;  // column title of each field
extern std::vector<QString> CajaTitCampo;    // titles of the Caja Los Andes remuneration line (1 to 72)
extern std::vector<QString> DepConvTitCampo; // titles of its agreed-deposit line (1 to 26)
extern std::vector<QString> APVCTitCampo;    // titles of its collective-savings line (1 to 17)

constexpr int kPrevCampos = 105;  // fields of a record
constexpr int kPrevFilas = 16;    // rows of one employee's line array

using PrevLinea = std::array<QString, kPrevCampos + 1>;
using PrevLineas = std::array<PrevLinea, kPrevFilas>;

bool PrevLineDefaults();
bool PrevLineTitulos();
bool CajaLineTitulos();

// Elements 1 to 105 joined with ";" (no separator before the first or after
// the last); with reset the line then gets ResetPrevLine(line, false).
QString JoinPrevLine(PrevLinea& line, bool reset);
QString JoinPrevLineRow(PrevLineas& lines, int row, bool reset);
// Copies the defaults into elements 14 to 105 (0 to 105 with all); fields 1
// to 13 keep their values otherwise.
void ResetPrevLine(PrevLinea& line, bool all);
void ResetPrevLineRow(PrevLineas& lines, int row, bool all);
// Empties elements 16 to the last of a line of any length (every element,
// 0 included, with all).
void ClearPrevLineTail(std::vector<QString>& line, bool all);
