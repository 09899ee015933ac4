/*
 * Loads per-company view options from the user INI file into shared globals, and at start-up
 * settles which program opens RTF documents. LoadOpcionesVer builds section names from the company
 * RUT and reads each key through Opt, which parses the text with OpcionIniNum, so a missing key
 * takes the default text beside it. A later call for another company overwrites every field of
 * gOptSueldos and gOptLibroRem and gVerNombAFPIsapre.
 */
#include "OpcionesVer.h"

#include <QRegularExpression>
#include <cmath>

#include "AppState.h"
#include "ExtInfo.h"
#include "Ini.h"
#include "Msg.h"

OptSueldos gOptSueldos;
OptLibroRem gOptLibroRem;
int16_t gVerNombAFPIsapre = 0;
int16_t gSelEmprPorRut = 0;

int16_t OpcionIniNum(const QString& text) {
  // The leading number: optional sign, digits, an optional point and digits.
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return 0;
  double v = m.captured(1).toDouble();
  v = std::nearbyint(v);  // ties to even under the default rounding mode
  // The clamp must come before the cast, since converting a double outside the int16_t range is
  // undefined behaviour.
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return static_cast<int16_t>(v);
}

namespace {
int16_t Opt(const QString& section, const char* key, const char* def) {
  return OpcionIniNum(ReadIniKey(gIniFile, section, QString::fromLatin1(key), QString::fromLatin1(def)));
}
}  // namespace

void LoadOpcionesVer(long emprRut) {
  const QString su = QStringLiteral("Opt-Su-") + QString::number(emprRut);
  OptSueldos& s = gOptSueldos;
  s.VerMinAtrasos = Opt(su, "VerMinAtrasos", "1");
  s.VerHorasExtra100 = Opt(su, "VerHorasExtra100", "1");
  s.VerOtrasHorasExtra = Opt(su, "VerOtrasHorasExtra", "0");
  s.VerDiasSemanales = Opt(su, "VerDiasSemanales", "1");
  s.VerZona = Opt(su, "VerZona", "1");
  s.FixNombre = Opt(su, "FixNombre", "0");
  s.VerCCosto = Opt(su, "VerCCosto", "1");
  s.VerSucursal = Opt(su, "VerSucursal", "1");

  const QString lr = QStringLiteral("Opt-LR-") + QString::number(emprRut);
  OptLibroRem& l = gOptLibroRem;
  l.VerValNoTrab = Opt(lr, "VerValNoTrab", "0");
  l.VerHorasExtra = Opt(lr, "VerHorasExtra", "1");
  l.VerOtrosNoImp = Opt(lr, "VerOtrosNoImp", "1");
  l.VerRegAntiguo = Opt(lr, "VerRegAntiguo", "1");
  l.VerAnticipos = Opt(lr, "VerAnticipos", "1");
  l.VerPrestamos = Opt(lr, "VerPrestamos", "1");
  l.VerAPV = Opt(lr, "VerAPV", "1");
  l.VerSegCesantia = Opt(lr, "VerSegCesantia", "1");
  l.VerDepConv = Opt(lr, "VerDepConv", "0");
  l.VerTotDescuentos = Opt(lr, "VerTotDescuentos", "1");
  l.VerDiasLiq = Opt(lr, "VerDiasLiq", "0");
  l.PrtMembrete = Opt(lr, "PrtMembrete", "1");
  l.PrtFecha = Opt(lr, "PrtFecha", "0");
  l.VerOtrosDesc = Opt(lr, "VerOtrosDesc", "1");
  l.VerGratif = Opt(lr, "VerGratif", "1");
  l.VerMoviliz = Opt(lr, "VerMoviliz", "1");
  l.VerColac = Opt(lr, "VerColac", "1");
  l.VerOtrImpon = Opt(lr, "VerOtrImpon", "1");
  l.VerRebZona = Opt(lr, "VerRebZona", "0");
  l.VerCargo = Opt(lr, "VerCargo", "0");
  l.VerTPesado = Opt(lr, "VerTPesado", "0");
  l.VerAporteEmpr = Opt(lr, "VerAporteEmpr", "1");
  l.VerAsigFam = Opt(lr, "VerAsigFam", "0");
  l.VerBaseImpto = Opt(lr, "VerBaseImpto", "0");
  // Any non-zero INI value is stored as -1, so OrdCC holds only -1 or 0.
  l.OrdCC = Opt(lr, "OrdCC", "0") != 0 ? -1 : 0;

  gVerNombAFPIsapre = Opt(QStringLiteral("Opciones"), "VerNombAFPIsapre", "0");
}

void ChkDdeOpenRtf() {
  const QString cfg = QStringLiteral("Config");
  // The system default for ".rtf" is taken first so that the INI's DDEOpen and Word entries can
  // override it.
  GetExtInfoDefault(QStringLiteral(".rtf"), gExtInfoRtf);
  const QString dde = ReadIniKey(gIniFile, cfg, QStringLiteral("DDEOpen"), QString());
  if (!dde.isEmpty()) gExtInfoRtf.DdeCmd = dde;
  const QString word = ReadIniKey(gIniFile, cfg, QStringLiteral("Word"), QString());
  // The warning appears only when neither the INI's Word entry nor the system default gives an
  // open command; a DDEOpen entry alone does not prevent it.
  if (!word.isEmpty()) {
    gExtInfoRtf.OpenCmd = word;
    gExtInfoRtf.Ext = QStringLiteral(".rtf");
  } else if (gExtInfoRtf.OpenCmd.isEmpty()) {
    MsgAviso(QStringLiteral("Falta definir un procesador de texto en Windows para abrir los archivos con extensión "
                            "RTF.\r\nEsto es necesario para ver los contratos, certificados de vacaciones, etc."),
             MsgStyle::Exclamation);
  }
  const QString sec = QStringLiteral("Opciones para DDEOpen");
  static const char* const keys[][2] = {
      {"DDEOpen Word 2.0 Esp", "[ArchivoAbrir(\"%1\")]"},
      {"DDEOpen Word 2.0 Ing", "[FileOpen(\"%1\")]"},
      {"DDEOpen Word 6.0 Esp", "[REM_DDE_Direct][ArchivoAbrir(\"%1\")]"},
      {"DDEOpen Word 6.0 Ing", "[REM_DDE_Direct][FileOpen(\"%1\")]"},
      {"DDEOpen Word 97 Esp", "[REM _DDE_Direct][ArchivoAbrir(\"%1\")]"},
      {"DDEOpen Word 97 Ing", "[REM _DDE_Direct][FileOpen(\"%1\")]"},
  };
  // These keys are rewritten at every start-up, so any hand edit to them is replaced.
  for (const auto& k : keys) WriteIniKey(gIniFile, sec, QString::fromLatin1(k[0]), QString::fromLatin1(k[1]));
  gSelEmprPorRut = OpcionIniNum(ReadIniKey(gIniFile, cfg, QStringLiteral("SelEmprPorRut"), QStringLiteral("0")));
  // Path is written only when it differs, so an unchanged install does not write the file each
  // time.
  if (ReadIniKey(gIniFile, cfg, QStringLiteral("Path"), QString()) != gAppPath)
    WriteIniKey(gIniFile, cfg, QStringLiteral("Path"), gAppPath);
}
