#pragma once
// The start-up environment of the run, filled once by InitEntorno.

#include <QString>
#include <array>

struct TwipsPixel {
  short AltoCaption = 0;
  short AnchoBorde = 0;
  short AltoBorde = 0;
  short AnchoScrollV = 0;
  short AltoScrollH = 0;
};

struct KovEnvRec {
  double HoraInicio = 0;  // date serial
  QString CR, LF, CrLf;
  QString SepDecimal;
  TwipsPixel gTwipsPixel;
  QString WinDir;
  QString AppPathLocal;
  QString NomUsuarioWin;
  QString NomPc;
  QString TempDir;
  QString DescargasDir;
  QString Version;
  long VersionFecha = 0;   // day number, 0 when the product name carries no date
  QString ProductText;     // product name without its trailing date
  std::array<QString, 13> NomMeses;
  std::array<QString, 8> NomDiasLun;
  std::array<QString, 3> TxtNoSi;
  // Characters that stored texts carry under a marker: [row][0] character, [row][1] marker.
  std::array<std::array<QChar, 2>, 6> KovEscTable{};
  QString ListaParticulas;
  QString ListaMantener;
  QString PrinterInicio;   // name of the default printer at start-up
};

extern KovEnvRec KovEnv;
extern bool gEnIde;  // development run

// Fills KovEnv and writes the identification line of the run to the monthly log.
void InitEntorno();
