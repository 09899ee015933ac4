#pragma once
// The transfer files that pay a month's net pay or advances into the
// employees' bank accounts: BCI (fields joined by "|"), Scotiabank,
// Santander and Banco de Chile (fixed-width lines), built from the rows of
// the bank list as it shows them and written through PrevArchivo
// (Windows-1252, CR LF, the file replaced only when it is complete).
//
// A file is built whole before anything is written: a row whose account
// number, RUT or amount does not fit its field, or a company field (debit
// account, Banco de Chile agreement) that does not fit, stops the file (the
// rows and fields are named), rows without an account number are left out and named, and a file
// without a paid row is not written. Widths count the bytes written: a
// character that Windows-1252 lacks is written as "?".
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class GrabaTx;

// The banks of the list's file choice (its item data).
enum BancoArch { kBancoBCI = 1, kBancoSantander = 2, kBancoScotia = 3, kBancoChile = 4 };

// One employee of the list, its cells as the list shows them.
struct NominaFila {
  QString nombre;    // display name
  QString rut;       // number, "-" and check digit (dots unless unformatted)
  QString monto;     // amount ("#,##0", or "0" unformatted)
  QString codBanco;  // bank code, three digits ("" without one)
  QString nomTipoCta;
  QString nroCta;
  QString email;
  QString tipoCta;   // account type code ("1", "2", "0" or "")
};

// What a file is made of.
struct BancoNomina {
  int banco = kBancoBCI;
  int tipo = 1;          // 1 salaries, 2 advances
  long anoMes = 0;       // the list's month, yyyymm
  QString mesAno;        // the list's month in words ("Diciembre 2022")
  long empRut = 0;       // the company's RUT number
  QString empRazonSoc;
  QString ctaCargo;      // the company's debit account (BCI)
  long fechaPago = 0;    // day number (Scotiabank, Banco de Chile)
  long convenio = 0;     // agreement number (Banco de Chile)
  long nroNomina = 0;    // payroll number (Banco de Chile)
  std::vector<NominaFila> filas;
};

// The records of a file and what the build found.
struct BancoRegistros {
  QChar sep;                              // field separator; null for fixed-width lines
  std::vector<QStringList> registros;     // the fields of each record (one text for a line)
  int n = 0;                              // detail records (paid rows)
  QStringList rechazos;                   // "name: why" of each row that stops the file
  QStringList sinCuenta;                  // names of the rows without an account number
  QStringList avisos;                     // warnings of rows left out (Scotiabank account types)
};

// Separators of a number or account text removed (" ", ".", ",", "-", "_",
// "/"), then trimmed.
QString FmtSinSeparadores(const QString& text);
// A name for a bank file: upper case, "Ñ" as "N", "/", "-", "#", "&" and "'"
// as blanks.
QString FmtNombreBanco(const QString& text);
// Right-aligned and zero-filled to width (a longer text keeps its last
// characters).
QString FmtCeros(const QString& text, int width);

// The records of the file of nom.banco.
BancoRegistros ArmaArchivoBanco(const BancoNomina& nom);
// Writes the records to ruta; false with the reason in error (an earlier file
// at ruta stays as it was). antesDeGrabar, when given, runs once every record
// is written and before the file is put in place; false from it drops the
// file (error left empty: the caller tells why).
bool GrabaArchivoBanco(const QString& ruta, const BancoRegistros& regs, QString& error,
                       const std::function<bool()>& antesDeGrabar = {});

// The file name proposed for a bank, the company RUT, the payroll kind, the
// list's month and the server's day: "BCI_76123456_202212.txt" (salaries) or
// "Scotia_76123456_20221215.txt" (advances carry the day).
QString NombreArchBanco(int banco, long empRut, int tipo, long anoMes, long fechaServidor);
// The dialog title after "Exportar para ".
QString TituloArchBanco(int banco);
// A payment date later than the server's day and at most 10 days after it.
bool FechaPagoValida(long fechaPago, long fechaServidor);
// The agreement number typed: the number at the start of the text, rounded.
long ConvenioDeTexto(const QString& text);
// Why a Banco de Chile agreement number cannot be filed (its field holds 3
// digits), naming the field; empty when it fits.
QString RechazoConvenio(long convenio);
// The payroll number as the Banco de Chile file carries it: its last 5
// digits, zero-filled (the number itself stays whole in NominasBco).
QString NroNominaArchivo(long nroNomina);

// A new NominasBco row dated on the server's day, inside the caller's write
// group; its idNomina, or 0 when it failed.
long NewNominaBcoId(GrabaTx& tx, long fechaServidor);
// The open company's agreement row ('CONVBCO' of ParamEmp or Param, where
// LoadParamConvBco reads it) set to convenio inside the caller's write group;
// the row is added when it is missing.
void GrabaConvenioBco(GrabaTx& tx, long convenio);
