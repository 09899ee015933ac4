#pragma once
// The kinds of data the import window reads from tab-separated text files and
// the column layout of each file: the column titles (a title ending in "*"
// must hold a valid value) and the description of the accepted values that
// the layout window shows. The importers read their files in this column
// order; the descriptions are for the user and are not read by them.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "ImpTexto.h"

// One column of an import file.
struct FmtImpCol {
  QString Campo;    // the column's title
  QString Formato;  // the accepted values
  // How the column writes a number, as Formato tells the user: "punto como
  // símbolo decimal", "sin separador de miles" and a "1.5" example read the
  // point only; a plain "Número" takes the point or the comma.
  ImpNum Num = ImpNum::Punto;
  // The decimals a number column keeps (0 for pesos, codes, counts and
  // days; kImpDecLibre for UF and rates); kImpNoNum for a column that holds
  // no number. A value with more is refused, never rounded; so is a single
  // point or comma before three digits where it keeps fewer than three
  // (ImpConMiles).
  int Dec = kImpNoNum;
  // Where the unit depends on another column of the row (Tipo Valor,
  // Moneda): that column (1 for the first) and the decimals of its codes;
  // a code not listed, or a type that is no code, keeps Dec (its line is
  // refused for that column anyway).
  int ColTipo = 0;
  std::vector<std::pair<long, int>> DecTipo{};
};

// A file layout: its title, its file name (AAAAMM for the year and month)
// and its columns, the first column of the file first.
struct ImpFormato {
  QString Titulo;
  QString Archivo;
  std::vector<FmtImpCol> Cols;
};

// The kinds, in the order an import run takes them.
enum class ImpTipo {
  Sueldos,
  Bonos,
  BonosCentr,
  Anticipos,
  Salud,
  Descuentos,
  Prestamos,
  Reloj,
  Licencias,
  Ausencias,
  Empleados,
  Vacaciones,
  Cuentas,
};
constexpr int kImpTipos = 13;

// What the window needs to know of a kind.
struct ImpTipoInfo {
  ImpTipo tipo;
  QString Control;  // the check box's name
  QString Caption;  // the check box's caption
  QString Archivo;  // the file's name before AAAAMM ("Bonos"), or the whole name ("Empleados.txt")
  QString LogName;  // the kind's import log: <log folder>/<LogName>.log
  bool mensual;     // the file belongs to a month (AAAAMM in its name)
};

// The kinds in run order.
const std::vector<ImpTipoInfo>& ImpTipos();
const ImpTipoInfo& ImpTipoDe(ImpTipo t);

// The default file name of a kind for a month yyyymm: Bonos202212.txt,
// Empleados.txt.
QString ImpArchivoDefecto(ImpTipo t, long anoMes);

// The layout of a kind.
const ImpFormato& ImpFormatoDe(ImpTipo t);
// The layouts of the files read outside the import window: the companies'
// file ("Importar Empresas desde archivo de texto") and the Law 21.227
// movements of the personnel movements' window ("Importar L.21227").
const ImpFormato& ImpFormatoEmpresas();
const ImpFormato& ImpFormatoLey21227();

// The decimals column c (1 for the first) of layout fmt keeps in a line of
// fields campos (its row's type chooses them where the column says so);
// kImpDecLibre beyond the layout's columns and in a column of no number.
int ImpDecCol(const ImpFormato& fmt, int c, const QStringList& campos);

// Field c of a line of layout fmt (its fields campos) read as a number, as
// its column writes it and with no more decimals than it keeps (ImpLeeNum
// with FmtImpCol::Num and ImpDecCol; Punto beyond the layout's columns).
ImpLeido ImpLeeCol(const ImpFormato& fmt, int c, const QStringList& campos, double& valor);

// Whether field c is a figure its column refuses as written (a thousands
// sign, more decimals than it keeps), which an importer with words of its
// own for a field that is no number tells in ImpMsgCol's words instead.
bool ImpCifraRechazada(const ImpFormato& fmt, int c, const QStringList& campos);

// The refusal of field c that ImpLeeCol refused, after "línea n", naming
// the column and the field as written (ImpMsgNum): ", columna 3: Monto
// ('15.500') parece tener separador de miles; escriba el número sin
// separador de miles (con punto como símbolo decimal y a lo más 2
// decimales)."; ", columna 11: Cuota ('1.5') no puede tener decimales.".
QString ImpMsgCol(const ImpFormato& fmt, int c, const QStringList& campos);

// The note's line(s) that name the columns of a kind (none for the
// centralised bonuses), as the window lists them under its instructions.
QStringList ImpNotaColumnas(ImpTipo t);
