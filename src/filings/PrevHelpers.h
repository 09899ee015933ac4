#pragma once
// Helpers of the monthly contribution file: where the file goes, the day
// lookups of personnel movements and medical leave, the text forms of a field,
// and the line-array helpers (free additional line, contribution test, the
// line's ordering key).
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "Db.h"
#include "PrevLine.h"

// What the file window has selected.
struct PrevSeleccion {
  QString modo = QStringLiteral("PREVIRED");  // "PREVIRED" or "DT"
  QString carpetaTrabajo;                     // data root + "/Previred" or "/DTrabajo"
  int ano = 0;
  int mes = 0;
  long idCCosto = -1;      // -1 "(todos)", -2 "(sin Centro de Costo)", else the centre
  QString textoCCosto;     // list text of the selected centre ("code - description")
  QString filtroCCosto;    // SQL condition on Sueldos for idCCosto (SqlFiltroCCosto)
  bool incluirRut = true;  // name by the company's RUT, else by its name
  bool conCCosto = true;   // "Incluir Centros de Costo": cost centre in field 105
  int itemsCCosto = 1;     // entries of the cost-centre list
};

// Full path of the file; carpeta receives its year-month folder and idCCosto
// the selected centre. Creates nothing.
QString NombreArchPrev(const PrevSeleccion& sel, QString& carpeta, long& idCCosto, bool gratif);

// The company's health-plan rows of the month as a derived table named
// IsapreEmp, to be joined on IdEmpresa, IdEmpl and AnoMes. A plain select:
// the engines fold it into the join and find each employee's rows through the
// employee's index (a DISTINCT kept it apart, and SQLite then scanned the
// month's rows once for every employee).
QString SqlIsapreEmpMes(long anoMes);

// Days of the month that the employee's personnel movements leave uncovered,
// at most 30; ultDiaMes counts only in February. nullopt when the query fails
// (the failure is logged and shown).
std::optional<int> GetMovsPersonal(long idEmpl, long anoMes, int ultDiaMes);
// The same from the employee's movement rows already read (TipoMov, Desde,
// Hasta; the recordset is read from its first row).
int DiasMovsPersonal(Recordset& rs, long anoMes, int ultDiaMes);
// The month's rows of a per-employee table, read in one query whose first
// column is the employee and handed out by employee as small recordsets.
// These tables have no index by employee: a query per employee would read
// the whole table for each one.
class PrevPorEmpleado {
 public:
  // Runs the query (without messages); false when it fails (gDbErrDesc).
  bool Lee(const QString& sql, const QVariantList& valores);
  bool Tiene(long idEmpl) const { return filas_.contains(idEmpl); }
  // The employee's rows in the query's order (none when the employee has
  // none); not registered as an open recordset, so never passed to CloseRs.
  RsPtr De(long idEmpl) const;

 private:
  QString sql_;
  Recordset::ColumnsPtr cols_;
  QHash<long, std::vector<QVariant>> filas_;  // the rows of each employee, value after value
};

// Medical-leave days (a partial leave counts half) of the leaves that start
// from day desde to day hasta of the month; nullopt when the query fails.
std::optional<int> GetDiasLicencia(long idEmpl, long anoMes, int desde, int hasta);

// The text trimmed, a single blank when empty, else its first maxLen
// characters. ";", CR, LF and TAB become blanks first, so a text never splits
// a record.
QString PrevCampoTxt(const QString& text, int maxLen);
// The value with the mask ("0" digits always written, "." the decimal point)
// and a decimal comma whatever the regional settings: 7.5 with "00.00" gives
// 07,50, -1.5 gives -01,50.
QString FmtNumComa(double value, const QString& mask);

// First row from start to 15 whose line type (field 14) is not "02"; 0 when
// none (or start is past the last row).
int NextLineaNo02(const PrevLineas& lines, int start);
// Whether one of the contribution fields of the row (28, 29, 39, 65, 70, 71,
// 80, 81, 90, 98, 101, 102) is above 0; then marks the row "P".
bool LineaTieneCotiz(PrevLineas& lines, int row);
// Ordering key of the row: date part (yyyymmdd, "00000000" or "30001212"),
// one digit (0 for the row first, 1 for others when first is above 0) and
// "_" with the row in two digits.
QString KeyOrdenLinea(PrevLineas& lines, int row, int first);

// Whole years from the birth date serial nacim to the date serial ref; 0
// without a birth date.
int EdadPrev(double nacim, double ref);

// Leading number of a field text ("." decimal point; 0 when none).
double PrevVal(const QString& text);
