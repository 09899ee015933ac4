#pragma once
// The Labour Directorate's electronic payroll book (LRE) of one month: the
// 147 coded columns, the book itself (two fixed rows, captions and codes,
// then one row per employee, every cell a text), the column lookup by code
// and the ";"-separated file. Widget-free: the window (FrmLreDT) shows the
// book in its grid and hands it back to be written.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

constexpr int kLreCols = 147;
constexpr int kLreFijas = 2;  // row 0 captions, row 1 codes

// One column: the caption shown in row 0 and the Directorate code (digits).
struct LreCol {
  QString caption;
  QString codigo;
};
using LreColTabla = std::array<LreCol, kLreCols>;

// The column table (ColTable), with the codes 2161, 3166 and 3167.
LreColTabla LreColTable();
// The header name of a caption (CleanCaption): cut at the first " {" after
// the first character, "/" to "-", each "  " to " " in one pass; no trimming.
QString LreCleanCaption(const QString& caption);
// The numeric value of a text: the decimal number at its start (blanks
// skipped, a "," or "." as decimal sign), 0 when there is none.
double LreValor(const QString& text);
// An amount as a cell holds it: whole numbers as plain digits, fractions
// with a decimal comma.
QString LreNum(double value);

class LreLibro {
 public:
  LreLibro();
  // Rows, the two fixed rows included.
  int Filas() const { return static_cast<int>(filas_.size()); }
  const QString& Texto(int fila, int col) const { return filas_.at(fila).at(col); }
  void SetTexto(int fila, int col, const QString& texto) { filas_.at(fila)[col] = texto; }
  // Adds amount to a cell's value.
  void Suma(int fila, int col, double monto);
  // Drops the employee rows; the fixed rows stay.
  void Vacia();
  // Appends an empty employee row; returns its index.
  int NuevaFila();
  void QuitaUltima();
  // The first column from desde to hasta (-1: the last) whose code-row value
  // equals codigo; 0 when none (column 0 is the RUT).
  int FindColByCode(int codigo, int desde, int hasta = -1) const;
  // "Códigos Malos": columns 64, 104 and 105 take 2134, 3170 and 3190 when
  // on, 2161, 3166 and 3167 when off; only the code row changes.
  void SetCodigosMalos(bool on);
  // The header line's fields: header name, "(", code value, ")".
  QStringList Encabezado() const;

 private:
  std::vector<std::array<QString, kLreCols>> filas_;
};

// The file of a month: <root>/LRE_DT/<year>-<mm>/<RUT><DV>_<yyyymm>.csv.
QString LreRutaArchivo(const QString& root, long rut, int ano, int mes);
// Writes the header and the employee rows up to the first row whose column 0
// is empty; 1252, CR LF, the earlier file replaced only when all is written.
// Makes the folders. False with the message (path included) in error.
bool LreEscribeArchivo(const LreLibro& libro, const QString& ruta, QString& error);

// What a build leaves besides the rows.
struct LreResultado {
  int filas = 0;               // employee rows written
  QStringList sinLiquidacion;  // employees whose stored payslip did not load
};
// Builds the month's rows of the open company into the book (BuildRows):
// every employee with a stored payslip and a salary row, in RUT order.
// progreso, when set, gets the number of rows finished every tenth row.
LreResultado LreBuildRows(LreLibro& libro, int ano, int mes, const std::function<void(int)>& progreso = {});
