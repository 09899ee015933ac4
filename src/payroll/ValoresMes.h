#pragma once
// Month values (UF, UTM, minimum income) and small payroll helpers shared by
// the payroll forms and reports.
#include <QString>
#include <cstdint>
#include <vector>

// ValorUF / ValorUTM of the month shifted by n months; -1 when the month has
// no row in UF.
double ValorUFMes(int32_t anoMes, int16_t shift);
double ValorUTMMes(int32_t anoMes, int16_t shift);
// IMM (IMM18 for a worker under 18) of the shifted month; -1 when missing.
int32_t ValorIMMMes(int32_t anoMes, int16_t shift, bool menor18);

// Previred code of the open company's accident insurer in the month; idMutual
// receives the insurer (0 none: "00"). Empty after a notice when the insurer
// has no code; empty without one when there is no row.
QString CodPreviredMutualMes(int32_t anoMes, int16_t& idMutual);

// "UF" for a monthly (1) amount below 3000 or a daily (2) one below 100,
// otherwise "Pesos".
QString MonedaTxt(int16_t tSueldo, double monto);
// The amount formatted for its currency ("#,##0" pesos, "#,##0.00" UF); with
// warn, a notice that an amount below the threshold is taken as UF.
QString FmtSueldoMoneda(int16_t tSueldo, double monto, bool avisar);
// Kind 1: a percentage (a value below 1 is a fraction) "#,##0.00"; kind 3:
// "#,##0." with the decimals asked; other kinds "#,##0".
QString FmtValorTipo(int16_t tipo, double valor, int16_t decimales);

// An amount with thousands groups and the given decimals, in the regional
// signs that typed numbers read back.
QString FmtMontoPayroll(double valor, int decimales);

// Electronic pay book (LRE) codes: the position of a code in the start-up
// lists LreHaberes and LreDescuentos (SisListas.h); 0 when it is not there.
uint8_t IdxCodLREHaber(int16_t codLRE);
uint8_t IdxCodLREDescto(int16_t codLRE);
// Bonus class implied by the code's family (21xx 1, 22xx 4, 23xx 2, 24xx 3).
uint8_t TBonoLRE(int16_t codLRE);

// Notice of the forms whose data the Previred file does not carry.
void AvisoNoIncluidoPrevired(bool sinPrevired);

// Trace line "Cfg=" + the connection file's path.
void TraceCfgValor();
