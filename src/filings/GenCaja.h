#pragma once
// The compensation funds' monthly files, written from the month's stored
// payslips of the open company:
//   Caja Los Andes: "<RUT or name>_Remu_<yyyymm>.txt" (72 fields),
//     "_DepConv_" (26 fields, one line per voluntary saving) and "_APVC_"
//     (17 fields, one line per collective saving), ";"-separated, in
//     <data root>/CajaLosAndes/<yyyy>_<mm>/;
//   Caja La Araucana: "<RUT or name>-Remu-<yyyymm>.R01", 74 fixed-width fields
//     (657 bytes a line), in <data root>/CajaLaAraucana/<yyyy>-<mm>/.
// Lines are CR LF, Windows-1252. An employee whose codes, health contract or
// family-allowance bracket are missing is left out of the file and listed
// with the reason. The file replaces the previous one only when the run ends
// well and wrote at least one line: a run that writes nothing, a failing
// query or a write failure leaves the earlier file as it was. The month's
// movements, credits and savings are read once and handed out by employee.
#include <QString>
#include <array>
#include <functional>
#include <vector>

// What the window chose.
struct CajaSeleccion {
  QString carpetaFondo;  // <data root>/CajaLosAndes or <data root>/CajaLaAraucana
  int ano = 0;
  int mes = 0;
  bool incluirRut = true;  // file named by the company's RUT, else by its name
  bool conCCosto = true;   // "Incluir Centros de Costo": branch code from the cost centre
  // Called after each employee read, with the count so far.
  std::function<void(int)> avance;
};

struct CajaObs {
  QString empleado;  // display name (surnames, names, code)
  QString texto;
};

struct CajaResultado {
  bool generado = false;  // the file was put in place
  QString ruta;
  QString error;  // why there is no file (already shown)
  std::vector<CajaObs> obs;
  int leidos = 0;    // employees of the month read
  int escritos = 0;  // employees with a line in the file
};

// Month folder of a fund: carpetaFondo + "/" + year + sep + two-digit month.
QString CarpetaMesCaja(const QString& carpetaFondo, int ano, int mes, QChar sep);
// The company part of a file name: the RUT digits, or the company's name with
// every character a file name cannot hold (/ \ : * ? " < > | and control
// characters) turned into "_", so the file stays inside its month folder.
QString PrefijoArchCaja(bool incluirRut);

// Caja Los Andes. Each run shows its own closing message. GenArchRemu's
// result tells the window whether the two savings files should follow
// (generado).
CajaResultado GenArchRemu(const CajaSeleccion& sel);
CajaResultado GenArchDepConv(const CajaSeleccion& sel);
CajaResultado GenArchAPVC(const CajaSeleccion& sel);
// Caja La Araucana.
CajaResultado GenArchAraucana(const CajaSeleccion& sel);

// Family allowance of n dependants at the bracket's amount for the days
// worked: whole with 25 days or more, else amount x days / 30 rounded half
// away from zero. Invalid dependants count twice (pass 2 x n).
long long AsigFamCaja(double cargas, double monto, int dias);

// Number as the funds read it: whole values as plain digits, a fraction with
// a decimal comma whatever the regional settings.
QString NumCaja(double v);

// The fixed-width layout of the Caja La Araucana record.
constexpr int kAraCampos = 74;
constexpr int kAraLargo = 657;
using AraRegistro = std::array<QString, kAraCampos + 1>;  // element 0 never written
// Kind "c": left-aligned, blank-padded, cut to ancho; kind "n": right-aligned,
// zero-padded, its last ancho characters kept; another kind: unchanged. The
// text is taken as it will be written (Windows-1252: one byte a character).
QString FmtCampo(const QString& valor, const QString& tipo, int ancho);
// Each of fields 1 to 74 brought to its kind and width.
void FmtCampos(AraRegistro& reg);
// Elements 1 to 74 one after the other.
QString JoinCampos(const AraRegistro& reg);
// Kind and width of field n (1 to 74).
char AraTipo(int n);
int AraAncho(int n);
