#pragma once
// The start-up environment of the run, filled once by InitEntorno.

#include <QString>
#include <array>

// Window metrics in twips (1440 per inch).
struct TwipsPixel {
  short AltoCaption = 0;   // caption height
  short AnchoBorde = 0;    // sizing-frame width
  short AltoBorde = 0;     // sizing-frame height
  short AnchoScrollV = 0;  // vertical scroll-bar width plus 2 pixels
  short AltoScrollH = 0;   // horizontal scroll-bar height plus 2 pixels
};

struct KovEnvRec {
  double HoraInicio = 0;  // date serial of the start of the run
  QString CR, LF, CrLf;
  QString SepDecimal;  // decimal sign of the regional settings, one character
  TwipsPixel gTwipsPixel;
  QString WinDir;                     // environment "windir" (empty here)
  QString AppPathLocal;               // the data root, without a trailing "/"
  QString NomUsuarioWin;              // user running the program (at most 49 characters)
  QString NomPc;                      // computer name (at most 49 characters)
  QString TempDir;                    // TEMP, else TMP, else /tmp
  QString DescargasDir;               // the user's download folder
  QString Version;                    // "major.minor.revision", no leading zeros
  long VersionFecha = 0;              // day number of the version date, 0 when the product name carries none
  QString ProductText;                // product name without its trailing date
  std::array<QString, 13> NomMeses;   // 1 "Enero" .. 12 "Diciembre"; 0 empty
  std::array<QString, 8> NomDiasLun;  // 1 "Lunes" .. 7 "Domingo"; 0 empty
  std::array<QString, 3> TxtNoSi;     // "No", "Si", ""
  // Characters that stored texts carry under a marker: [row][0] character, [row][1] marker.
  std::array<std::array<QChar, 2>, 6> KovEscTable{};
  QString ListaParticulas;
  QString ListaMantener;
  QString PrinterInicio;  // name of the printer in force at start-up
};

extern KovEnvRec KovEnv;
extern bool gEnIde;  // development run

// Fills KovEnv (and gAppPath) and writes the identification line of the run to
// the monthly log.
void InitEntorno();

// Version date of a product name that ends in "yyyymmdd" (or is "yymmdd"):
// the day number of that date, and the name without it (trimmed) in
// productText; 0 and the whole name otherwise.
long VersionFechaOf(const QString& productName, QString* productText);
// "major.minor.revision" of a version text, each number without leading zeros.
QString VersionOf(const QString& versionText);
// The identification line of a run:
// "<prog>.exe - <product text> v.<version> - <d mmm yyyy>, PC: <pc>, User: <user>, pid:<pid>".
QString IdentLine(const QString& progName, const QString& productText, const QString& version,
                  long versionFecha, const QString& pc, const QString& user, long long pid);
// Name of the program file without its folder or extension ("zdremu").
QString ProgramBaseName();
