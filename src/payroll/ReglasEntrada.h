#pragma once
// The rules that a window and the import apply alike to what is typed or
// read, so that no door lets in what another refuses. Each answers with the
// window's own wording ("" when the value may be stored); the caller shows it
// at the cell or writes it after the import line's number.
#include <QString>

// The month's pay items of one row each: their tables are Bonos, Anticipos,
// Descuentos and Prestamos.
enum class ItemMes { Bono, Anticipo, Descuento, Prestamo };

// Why an item's amount, as it would be stored, cannot be: a negative amount,
// a percentage of the base salary (tipoValor 4) above 100, a bonus or advance
// in pesos (tipoValor 2) with a fraction, or one beyond what the database holds
// (MsgExcedeMaxDb, naming campo). An amount of 0 passes: the windows store it
// and tell the count (ItemMesMsgCeros).
QString ItemMesMontoFuera(ItemMes item, const QString& campo, double monto, int tipoValor);

// The amount typed in a window's cell, read under the regional signs: "" when
// it may be stored (valor holds it), else why not: a text that is no number
// (MsgNoEsNumero) or ItemMesMontoFuera.
QString ItemMesMontoTexto(ItemMes item, const QString& campo, const QString& texto, int tipoValor, double& valor);
// ItemMesMontoTexto for a window: a refusal is shown (warning) and false.
bool ItemMesMontoAcepta(ItemMes item, const QString& campo, const QString& texto, int tipoValor, double& valor);

// "Hay n bonos con monto cero." (anticipos, descuentos, prestamos).
QString ItemMesMsgCeros(ItemMes item, long n);

// Why a contract's dates cannot be stored: a start after the end (an end of
// 0 is an open-ended contract). Day numbers.
QString ContratoFechasFuera(long fIngreso, long fTermino);
