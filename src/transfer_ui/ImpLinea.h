#pragma once
// What the importers of the import window share for each line of a file.
#include <QString>
#include <QStringList>
#include <optional>

#include "ImpFormato.h"

class GrabaTx;

// The fields of a line, split at TAB characters (a missing field reads "").
// Its numbers are read as the layout of its kind writes each column.
class ImpCampos {
 public:
  explicit ImpCampos(const QString& linea, std::optional<ImpTipo> tipo = std::nullopt);
  // Field c (1 for the first), as read.
  QString Crudo(int c) const;
  // Field c trimmed of blanks.
  QString Texto(int c) const;
  // Field c read as a number, as its column writes it and with no more
  // decimals than it keeps (ImpLeeCol; Punto, any decimals, without a kind).
  ImpLeido Num(int c, double& valor) const;
  // Field c as a whole number of 32 bits (a code, a count): false for an
  // empty field, a text that is no number, a fraction or a larger number.
  bool Entero(int c, int32_t& valor) const;
  // The refusal of field c that Num refused (ImpMsgCol), naming the value as
  // written: a thousands sign, more decimals than its column keeps, no number.
  QString NoNumero(int c) const;
  // Field c is a figure its column refuses as written (a thousands sign,
  // more decimals than it keeps; ImpCifraRechazada): an importer with words
  // of its own for a field that is no number gives NoNumero's instead.
  bool CifraRechazada(int c) const;

 private:
  QStringList campos_;
  std::optional<ImpTipo> tipo_;
};

// The active employee of the open company with the RUT (with its check
// digit); 0 when there is none.
long ImpBuscaEmpl(const QString& rut);

// "línea " + n: the start of every line that reports a refused line.
QString ImpLinea(long n);

// A list of the system named in import files by its Previred code or by its
// name: the health insurers, the pension funds and the former pension funds.
struct ImpLista {
  const char* tabla;
  const char* id;
  const char* nombre;  // the name column
  const char* plural;  // "Isapres", "AFPs", "Ex Cajas"
  int largoCodigo;     // a shorter numeric field is a code, padded with zeros to this width
};
extern const ImpLista kListaIsapres, kListaAFP, kListaExCajas;

// The last text found in a list during a run and its id: the same text
// (letter case included) is not looked up again.
struct ImpMemoria {
  QString texto;
  long id = 0;
};

// The id of the list's row named by the field; 0 when there is none, and then
// the error text after "línea n" (": Falta agregar el código '7' a la lista
// de Isapres del sistema."). The memory, when given, is used and kept.
long ImpBuscaLista(const ImpLista& l, const QString& campo, ImpMemoria* memoria, QString& error);

// A period of dias days (a part of a day kept) from the day number desde:
// its last day, the day its part of a day falls on (desde itself for a
// period of hours only), and its working days, the part of a day counted as
// that part of its day when that day is a working one.
struct ImpPeriodo {
  long hasta = 0;
  double habiles = 0;
};
ImpPeriodo ImpPeriodoDias(long desde, double dias);

// Days not worked of an employee's month (above 0, a part of a day kept as
// read) as one absence without leave (DiaInicio 1, type 6) with its type-11
// movement from desde over every day it touches, inside tx. The same period
// stored before (same days and movement) is kept once, so that a file
// imported again adds nothing.
void ImpAusenciaNoTrab(GrabaTx& tx, long idEmpl, long anoMes, long desde, double dias);
