#pragma once
// The kinds of data the import window reads from tab-separated text files and
// the column layout of each file: the column titles (a title ending in "*"
// must hold a valid value) and the description of the accepted values that
// the layout window shows. The importers read their files in this column
// order; the descriptions are for the user and are not read by them.
#include <QString>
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

// Field c (1 for the first) of a kind's line read as a number, as the
// layout's column writes it (ImpLeeNum with FmtImpCol::Num; Punto beyond
// the layout's columns).
ImpLeido ImpLeeCampo(ImpTipo t, int c, const QString& campo, double& valor);

// The refusal of field c of a kind's line that holds no number, after
// "línea n": ", columna 3: Monto o Valor ('1.000,5') no es un número (sin
// separador de miles, con punto como símbolo decimal)."; an empty field
// "está vacío, debe ser un número (...)"; a field written with a thousands
// sign (ImpConMiles) ImpMsgMiles's words: ", columna 4: Sueldo base
// ('500.000') tiene separador de miles; escriba el número sin separador de
// miles (con punto como símbolo decimal)."
QString ImpMsgNoNumero(ImpTipo t, int c, const QString& campo);

// The note's line(s) that name the columns of a kind (none for the
// centralised bonuses), as the window lists them under its instructions.
QStringList ImpNotaColumnas(ImpTipo t);
