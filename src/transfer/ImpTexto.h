#pragma once
// Reading the lines and fields of an import file.
#include <QString>
#include <QStringList>
#include <cstdint>

// The lines of a text file, each decoded by itself (UTF-8 where valid, else
// Windows-1252, as a spreadsheet saves it); CR LF, LF and CR end a line, as
// CountLinesFile counts them. False when the file cannot be read.
bool ImpLeeLineas(const QString& path, QStringList& lineas);

// A number written with "." as its decimal point: an optional sign, digits
// with at most one ".", an optional exponent; blanks anywhere are ignored.
// False for an empty field and for anything else ("1,5", "12abc", "1.000.000"),
// which must never pass as the number it begins with.
bool ImpNumPunto(const QString& campo, double& valor);

// The value rounded to the nearest whole number, halves to the even
// neighbour; false when the result does not fit 32 bits.
bool ImpEnteroPar(double valor, int32_t& entero);

// The line with blanks trimmed at both ends (TAB characters stay).
QString ImpTrimBlancos(const QString& linea);
