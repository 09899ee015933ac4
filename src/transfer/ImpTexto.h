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
  QList<long> nulos;    // lines (numbered from 1) holding a NUL byte: no text file writes one
  bool sinFin = false;  // the last line ends without a line end: it may be cut
  bool utf16 = false;   // the file is UTF-16 (its byte-order mark, or NULs in alternate bytes): nothing read
};

// The lines of a text file, each decoded by itself (UTF-8 where valid, else
// Windows-1252, as a spreadsheet saves it); CR LF, LF and CR end a line, as
// CountLinesFile counts them. The file is read in pieces: a line longer than
// kImpMaxLinea is skipped to its line end and only its number is kept; a
// line holding a NUL byte is kept with its number in lectura->nulos. False
// when the file cannot be read or is UTF-16 (lectura says which).
bool ImpLeeLineas(const QString& path, QStringList& lineas, ImpLectura* lectura = nullptr);

// How a number field of an import file is written; its layout's column says
// it (FmtImpCol::Num). A thousands sign is never read: "1.000.000" and
// "1.000,5" are no numbers, and neither is "1.000" nor "2,000", which a
// thousands sign would make a thousand times larger (ImpConMiles).
enum class ImpNum {
  Punto,    // "." is the decimal point ("punto como símbolo decimal", "1.5"); "1,5" is no number
  Decimal,  // a plain "Número": "." or "," is the decimal sign ("2.7" and "2,7" are 2.7)
  Horas,    // as Decimal, or hours and minutes h:mm ("1:30" is 1.5): whole hours, a colon and two
            // digits of minutes, 00 to 59, no sign; its minutes too make no more decimals of an hour
            // than the column keeps ("1:20" is 1.333... hours, refused where two are kept)
  HorasMin, // hours kept in whole minutes (lateness): as Horas, but h:mm takes any minutes, each
            // exact ("1:20" is 80 minutes); a decimal value keeps the column's decimals
};

// The decimals a number column keeps (FmtImpCol::Dec): kImpDecLibre any (an
// amount in UF, a rate); kImpNoNum a column that holds no number (a text, a
// date, a name), read as a number only where an importer asks, with any
// decimals.
constexpr int kImpDecLibre = 99;
constexpr int kImpNoNum = -1;

// What a field holds, read as a number.
enum class ImpLeido { Numero, Vacio, NoNumero };

// Why ImpLeeNum refused a field (ImpLeido::NoNumero).
enum class ImpMotivo {
  NoNumero,   // no number at all ("abc", "12abc", "1,5" where only "." is the decimal sign)
  Miles,      // written with a thousands sign (ImpConMiles)
  Decimales,  // more decimals than its column keeps ("1.5" of a whole column)
  HoraMin,    // hours and minutes badly written ("1:60", "1:5", ":20", "1:20:00", "-1:20")
};

// The one reader of the numbers of import files: the whole field campo read
// as forma writes it (an optional sign, digits with one decimal sign at
// most, an optional exponent as a spreadsheet writes a large number; blanks
// anywhere are ignored), keeping at most dec decimals. Vacio for a field of
// blanks; NoNumero for any other text ("12abc", "abc", "1.000.000"), which
// never passes as the number it begins with nor as 0, for a field written
// with a thousands sign as a column of dec decimals sees it (ImpConMiles:
// "500.000" anywhere, "15.500" in a column of fewer than three), and for a
// value with more decimals than dec, which is never rounded. The decimals
// are those written, not those of the value read: trailing zeros are none
// ("15500.00" is whole, "3.4780" has three) and an exponent moves the point
// ("1.5E+2" is whole); "1000000.0001" has four, however close to a whole
// number. valor is 0 unless Numero.
ImpLeido ImpLeeNum(const QString& campo, ImpNum forma, double& valor, int dec = kImpDecLibre);

// Why ImpLeeNum(campo, forma, valor, dec) refuses campo (NoNumero when it
// reads it).
ImpMotivo ImpMotivoNum(const QString& campo, ImpNum forma, int dec = kImpDecLibre);

// Whether a field is written with a thousands sign, which ImpLeeNum never
// reads: a fraction of exactly three zeros ("500.000", "1.000", "2,000",
// which a point or comma as thousands sign makes 500.000, 1.000 or 2.000
// and as decimal sign 500, 1 or 2), or groups of three digits after a first
// group ("2.000.000", "1.000,5", "1,000.50"). In a column that keeps fewer
// than three decimals (dec), a single point or comma followed by exactly
// three digits as well ("15.500", "1,500", "3.478"): with no room for three
// decimals, it can only be a thousands sign. "2.125", "25.500" and
// "650000.00" are not in a column of any decimals (blanks are ignored, as
// ImpLeeNum ignores them).
bool ImpConMiles(const QString& campo, int dec = kImpDecLibre);

// How a column writes a number, as the refusals tell it: "sin decimales"
// (dec 0); "con punto como símbolo decimal", "con punto o coma como símbolo
// decimal", with " y a lo más 2 decimales" where it keeps so many and, for
// hours, ", o en horas y minutos (1:30)" after it.
QString ImpComoNum(ImpNum forma, int dec = kImpDecLibre);

// The refusal of a field written with a thousands sign (ImpConMiles), the
// field named titulo: "Sueldo base ('500.000') tiene separador de miles;
// escriba el número sin separador de miles (sin decimales)."; "parece
// tener" for a field that only a column of fewer than three decimals takes
// for one ("15.500").
QString ImpMsgMiles(const QString& titulo, const QString& campo, ImpNum forma, int dec = kImpDecLibre);

// The refusal of a field ImpLeeNum refused, named titulo, in the words of
// its reason and naming the field as written: ImpMsgMiles's; "Cuota ('1.5')
// no puede tener decimales."; "Horas ('3.4781') no puede tener más de 2
// decimales."; "Horas de atrasos ('1:60') no está en horas y minutos; ...";
// "Monto ('abc') no es un número (sin separador de miles, sin
// decimales)."; an empty field "Monto está vacío, debe ser un número (...)."
QString ImpMsgNum(const QString& titulo, const QString& campo, ImpNum forma, int dec = kImpDecLibre);

// The value rounded to the nearest whole number, halves to the even
// neighbour; false when the result does not fit 32 bits.
bool ImpEnteroPar(double valor, int32_t& entero);

// The line with blanks trimmed at both ends (TAB characters stay).
QString ImpTrimBlancos(const QString& linea);
