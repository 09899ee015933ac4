#pragma once
// Reading the lines and fields of an import file.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The longest line an import file may hold, in bytes: a longer one is not
// read into memory.
constexpr qsizetype kImpMaxLinea = 64 * 1024;

// What reading an import file found besides its lines.
struct ImpLectura {
  QList<long> largas;   // lines (numbered from 1) longer than kImpMaxLinea, read as ""
  bool sinFin = false;  // the last line ends without a line end: it may be cut
  bool utf16 = false;   // the file is UTF-16 (a byte-order mark or NUL bytes): nothing read
};

// The lines of a text file, each decoded by itself (UTF-8 where valid, else
// Windows-1252, as a spreadsheet saves it); CR LF, LF and CR end a line, as
// CountLinesFile counts them. The file is read in pieces: a line longer than
// kImpMaxLinea is skipped to its line end and only its number is kept. False
// when the file cannot be read or is UTF-16 (lectura says which).
bool ImpLeeLineas(const QString& path, QStringList& lineas, ImpLectura* lectura = nullptr);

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
