#pragma once
// The AFP and Isapre payment spreadsheets: a template workbook (.xlsx) of the
// data root's "Planillas" folder is filled with the company header and one
// row per employee, saved as "<prefix><institution>_<yyyymm>.xlsx" in
// "Declarac/<RUT>/" and opened with the desktop's handler.
//
// Template contract: sheet "Resumen" (page 1: header cells and 5 rows),
// "Detalle" (page 2) and "Detalle1", "Detalle2"... (pages 3, 4...), 20 rows
// each. A row column is a defined name, the column and the page number
// ("RutEmpl1" on Resumen, "RutEmpl2" on Detalle); row r of a page goes r - 1
// rows below the name's first cell. Formulas and formatting are the
// template's; the workbook is marked to be recalculated when opened.
//
// The new workbook is written beside the earlier one as a temporary file and
// replaces it only once complete and saved: a failing step is told to the
// user, leaves the earlier workbook as it was and opens nothing.

#include <QString>
#include <functional>

#include "Db.h"
#include "ExtInfo.h"

class XlsxBook;

// What one kind of spreadsheet brings to the run.
struct PlanillaMiembro {
  QString Institucion;     // list text of the institution
  QString Archivo;         // its own template file name (may be empty)
  QString Base;            // base template ("PlanillaBaseAFP.xlsx"...)
  QString Prefijo;         // output name prefix ("" or "NP")
  QString Aviso;           // notice when the base template is taken
  bool ExigePlantilla = false;  // a missing template ends the run at once
  bool AgregaAbierto = false;   // the replace message adds the "open" advice
  bool ExigeUF = false;         // the month must have its UF value
  QString Sql;                  // row query
  QString CeldaTitulo, TextoTitulo;
  bool TituloPrimero = true;    // caption before the company header
  // Writes the cells of the query's current row on page, row.
  std::function<void(XlsxBook&, const RsPtr&, int page, int row)> EscribeFila;
};

// Outcome of a run.
enum class PlanillaRes { Hecha, Capacidad, SinDatos, Fallo };

// The data root's template folder ("<root>/Planillas/") and the output
// folder of the open company ("<root>/Declarac/<RUT>").
QString PlanillasDir();
QString DeclaracDir();
// Copies the base templates shipped with the program into the template
// folder when they are missing there.
void InstalaPlanillasBase();

// The run for anoMes; showPath receives the output path once it is known.
// The workbook is opened through PlanillaAbrir with the wait of
// "TOutPlanilla".
PlanillaRes GenPlanillaXls(const PlanillaMiembro& m, long anoMes, const std::function<void(const QString&)>& showPath);

// "TOutPlanilla" of section "Config" of the user INI file: 5 to 60 seconds,
// 5 when missing, out of range or not a number.
int TOutPlanilla();

// Opens the finished workbook and waits up to waitSec seconds for the
// program to end, keeping the windows painted. Tests replace it.
extern std::function<void(const QString& file, int waitSec)> PlanillaAbrir;

// The desktop's program for Excel workbooks (".xlsx", else ".xls"): looked up
// when the first spreadsheet window opens, kept for the run.
extern ExtInfoRec gXlsExtInfo;
void LoadXlsExtInfo();

// Cell helpers of the row writers: the r-th row of "<col><page>"; a name the
// template lacks is skipped and logged.
void PlanillaCeldaTxt(XlsxBook& book, const QString& col, int page, int row, const QString& text);
void PlanillaCeldaNum(XlsxBook& book, const QString& col, int page, int row, double value);
// Right(RUT padded with zeros, 9) in the current dialect.
QString SqlRutOrden(const QString& rutExpr);
