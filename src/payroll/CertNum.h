#pragma once
// Salary-certificate numbers per company and year, and the folio counters
// of the stamped salary book.
#include <cstdint>

// The certificate number of the employee for the year in the open company,
// or -1 when there is none. With crear, assigns the next free number when the
// employee has none (the employee row and the company's last number of the
// year are written together, or neither).
int32_t GenNumCert(int32_t idEmpl, int16_t ano, bool crear);

// The folio counters of the open company (table Timbraje).
struct RegTimbrajeRec {
  int32_t UltImpreso = 0;
  int32_t FUltImpreso = 0;
  int32_t UltTimbrado = 0;
  int32_t FUltTimbrado = 0;
  int32_t UltUsado = 0;
  int32_t FUltUsado = 0;
  int16_t Estado = 0;  // 1 the company's counters; 2 the company has no row (all 0)
};
extern RegTimbrajeRec RegTimbraje;

// Fills RegTimbraje for gIdEmpresa.
void LoadTimbraje();
