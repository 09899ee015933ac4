#pragma once
// The Labour Directorate's mass-contract records: one record per employee
// hired in a range of dates, in 100 fields (the file's columns). Part of a
// record is taken at each load from the employee, his first payslip and the
// code tables; the rest is typed by the user and kept in ContrMasiv (one row
// per company and employee). Widget-free: the column table, the code lists,
// the load of the records, the checks and normal forms of a typed cell, the
// stored values of a record and the file.
//
// Cells hold text in these forms: RUT "12345678-5" (no dots), dates
// "05/03/2021", times "08:30", yes/no "Si", "No", "?" (a stored value other
// than 0 and 1) or empty, list and commune codes as plain digits.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <vector>

// Columns of a record (the grid's columns 0 to 99); the grid keeps the
// employee id, the stored row's id and the change flag after them.
constexpr int kCmCampos = 100;
constexpr int kCmColEmpl = 129;
constexpr int kCmColId = 130;
constexpr int kCmColFlag = 131;
constexpr int kCmColsGrid = 132;

enum class CmTipo {
  Vista,   // taken at each load, never edited nor stored
  Comuna,  // Directorate commune code, chosen in the commune picker
  SiNo,    // "Si"/"No", switched by the edit gesture
  Largo,   // long text, edited in the text dialog
  Texto,   // short text
  Rut,     // RUT of another company
  Monto,   // whole pesos
  Fecha,   // day/month/year
  Numero,  // whole number with a range
  Hora,    // hours:minutes
  Lista,   // code of an item of the column's list
};

struct CmCol {
  QString nombre;  // the file's column name
  CmTipo tipo;
  QString campo;   // column of ContrMasiv ("" for shown columns)
  int maxLen;      // longest typed text (0: the size the table reports)
};
// The 100 columns, in grid order.
const std::vector<CmCol>& ContrMasivCols();

// One item of a code list.
struct CmItem {
  int codigo;
  QString texto;
};
// The code list of a list column (empty for any other column).
const std::vector<CmItem>& ContrMasivLista(int col);

// The contract-type code of Empleados.Indefinido: 1 gives 1, 0 gives 2, 2
// gives 3, any other value 111.
int TipoContr(int indefinido);

// One loaded record: the 100 cells, the employee and the stored row's id
// ("" when the employee has none).
struct CmFila {
  QStringList celdas;
  QString idEmpl;
  QString idContr;
};
// The records of the open company's employees hired from desde to hasta
// (day numbers, both included), by first names and id; without the
// private-roll right (gVerRolPrivado) those employees stay out.
// codDT2Empresa: the Directorate code of the company's commune; -222 looks
// it up (0 when it has none) and keeps it for the next load. maxLen receives
// the sizes of the typed text columns as the database reports them (by grid
// column; a size not reported keeps the table's size). False when a query
// failed (it was reported); filas then holds the rows read before.
bool ContrMasivCarga(long desde, long hasta, int& codDT2Empresa, std::vector<CmFila>& filas,
                     std::map<int, int>& maxLen);
// The default commune of signing: the Directorate code of the commune of the
// employee's branch in month anoMes, else codDT2Empresa; "" when not above 0.
QString ComunaCelebDef(long idEmpl, long anoMes, int codDT2Empresa);

// A typed cell of column col checked and put in its normal form (the text
// is trimmed first). False when refused; msg then holds the message to show
// (empty: refused without a message, an empty RUT). List columns are not
// checked here (the chosen item decides).
bool ContrMasivValida(int col, QString& texto, QString& msg);
// A typed RUT in its cell form: number, "-", check digit (a "K" upper-case).
// False for an empty or invalid text; msg holds "Rut inválido [text]." for
// an invalid one.
bool ChkRutCelda(QString& texto, QString& msg);

// The UPDATE of one stored record: every typed column of the table by its
// bound value, then idContr, idEmpresa and idEmpl.
QString ContrMasivSqlUpdate();
// The bound values of ContrMasivSqlUpdate's SET list for a record's cells,
// in the same order (NULL for an empty cell; FECHA_RESOLUCION 0).
QVariantList ContrMasivValores(const QStringList& celdas);
// The meal-time check of a record: the imputable and non-imputable times
// (empty counts 0) may not add up to more than the meal time.
bool ContrMasivColacionOk(const QStringList& celdas);

// The file: <appPath>/ContrMasiv/<company RUT>_<yyyymm of desde>.csv.
QString ContrMasivRuta(const QString& appPath, long rutEmpresa, long desde);
// The header line's fields from the grid's header cells (blanks as "_").
QStringList ContrMasivEncabezado(const QStringList& encabezados);
// One record's 100 fields in file order (columns 1, 2, 3, 0, 4 to 99):
// yes/no columns as 1, 0 or 2, the rest as the cell holds it.
QStringList ContrMasivCamposArchivo(const QStringList& celdas);
// Writes the header and one line per record (";", CR LF, Windows-1252; the
// three long texts quoted when they hold ";", a double quote or a line feed,
// a ";" or line break in any other field a blank). The earlier file stays
// until the new one is complete. False with the message in error.
bool ContrMasivEscribe(const QString& ruta, const QStringList& encabezados, const std::vector<QStringList>& filas,
                       QString& error);
