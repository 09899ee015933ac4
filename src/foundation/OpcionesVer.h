#pragma once
// Display options kept per user in the user INI file: the optional columns of
// the salary detail and the salary book per company (sections "Opt-Su-" and
// "Opt-LR-" + the company's RUT number), and the word processor of RTF
// documents checked at start-up.
#include <QString>
#include <cstdint>

struct OptSueldos {
  int16_t VerMinAtrasos = 1;
  int16_t VerHorasExtra100 = 1;
  int16_t VerOtrasHorasExtra = 0;
  int16_t VerDiasSemanales = 1;
  int16_t VerZona = 1;
  int16_t FixNombre = 0;
  int16_t VerCCosto = 1;
  int16_t VerSucursal = 1;
};

// The salary book's view options (0 off, any other value on); each is named
// after its INI key. OrdCC is held as -1 or 0.
struct OptLibroRem {
  int16_t VerValNoTrab = 0;
  int16_t VerHorasExtra = 1;
  int16_t VerOtrosNoImp = 1;
  int16_t VerRegAntiguo = 1;
  int16_t VerAnticipos = 1;
  int16_t VerPrestamos = 1;
  int16_t VerAPV = 1;
  int16_t VerSegCesantia = 1;
  int16_t VerDepConv = 0;
  int16_t VerTotDescuentos = 1;
  int16_t VerDiasLiq = 0;
  int16_t PrtMembrete = 1;
  int16_t PrtFecha = 0;
  int16_t VerOtrosDesc = 1;
  int16_t VerGratif = 1;
  int16_t VerMoviliz = 1;
  int16_t VerColac = 1;
  int16_t VerOtrImpon = 1;
  int16_t VerRebZona = 0;
  int16_t VerCargo = 0;
  int16_t VerTPesado = 0;
  int16_t VerAporteEmpr = 1;
  int16_t VerAsigFam = 0;
  int16_t VerBaseImpto = 0;
  int16_t OrdCC = 0;
};

extern OptSueldos gOptSueldos;
extern OptLibroRem gOptLibroRem;
extern int16_t gVerNombAFPIsapre;  // "Opciones"/"VerNombAFPIsapre"
extern int16_t gSelEmprPorRut;     // "Config"/"SelEmprPorRut"

// Loads the options of the company whose RUT number is emprRut (the open
// company's gEmprRut) from gIniFile. Each value is the leading number of its
// text, rounded to the nearest 16-bit integer with ties to the even one ("1.6"
// gives 2, "0.5" gives 0, "x" gives 0).
void LoadOpcionesVer(long emprRut);

// The leading number of an INI text as the options read it.
int16_t OpcionIniNum(const QString& text);

// Start-up: the program for RTF documents (gExtInfoRtf, with the INI's
// "Config"/"DDEOpen" and "Word"), the warning when there is none, the list of
// old DDE commands in "Opciones para DDEOpen", gSelEmprPorRut and
// "Config"/"Path" = gAppPath.
void ChkDdeOpenRtf();
