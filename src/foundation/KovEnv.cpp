/*
 * Fills the global KovEnv record and gAppPath at start-up, and writes the run's identification
 * line to the monthly log. InitEntorno sets gAppPath before calling WriteLogMes, because the log
 * path is built from gAppPath and the log writes nothing while gAppPath is empty. The build-time
 * version text goes through VersionOf. The product name goes through VersionFechaOf, whose
 * trailing date is checked with FormsNumber and read with PieceValue. IdentLine then puts the
 * logged line together. Window metrics come from the primary screen and the application style,
 * converted to twips by ToTwips.
 */
#include "KovEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "AppState.h"
#include "EnvUtil.h"
#include "Err.h"
#include "Log.h"
#include "PrintSurface.h"
#include "Regional.h"
#include "SysInfo.h"

KovEnvRec KovEnv;
bool gEnIde = false;

namespace {
// A text "forms a number" as the classic IsNumeric reads it: an optional sign,
// digits with at most one point, blanks around.
bool FormsNumber(const QString& s) {
  bool ok = false;
  s.trimmed().toDouble(&ok);
  return ok && !s.contains('e', Qt::CaseInsensitive) &&
         !s.contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
         !s.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

int PieceValue(const QString& s) {
  return static_cast<int>(zdrenv::ValNum(s));
}

short ToTwips(double pixels, double twipsPerPixel) {
  // At 96 dots per inch a pixel is 15 twips, so 17 pixels give 255.
  const double v = std::nearbyint(pixels * twipsPerPixel);  // halves to even
  // Results outside the range of a short are clamped to its limits instead of wrapping.
  return static_cast<short>(std::clamp(v, -32768.0, 32767.0));
}

void FillTwipsPixel() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Without a widget application or a screen the metrics are left at zero. QApplication::style
  // needs a widget application.
  if (!app || !QGuiApplication::primaryScreen()) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  const double tx = 1440.0 / screen->logicalDotsPerInchX();
  const double ty = 1440.0 / screen->logicalDotsPerInchY();
  QStyle* st = QApplication::style();
  const int caption = st->pixelMetric(QStyle::PM_TitleBarHeight);
  const int frame = st->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int scroll = st->pixelMetric(QStyle::PM_ScrollBarExtent);
  KovEnv.gTwipsPixel.AltoCaption = ToTwips(caption, ty);
  KovEnv.gTwipsPixel.AnchoBorde = ToTwips(frame, tx);
  KovEnv.gTwipsPixel.AltoBorde = ToTwips(frame, ty);
  // Two pixels are added to the scroll-bar extent before the conversion.
  KovEnv.gTwipsPixel.AnchoScrollV = ToTwips(scroll + 2, tx);
  KovEnv.gTwipsPixel.AltoScrollH = ToTwips(scroll + 2, ty);
}

QString EnvOr(const char* name, const QString& fallback) {
  const QString v = qEnvironmentVariable(name);
  // A variable that is set but empty counts as unset, so the fallback is used.
  return v.isEmpty() ? fallback : v;
}
}  // namespace

long VersionFechaOf(const QString& productName, QString* productText) {
  const QString t = productName.trimmed();
  // right(8) returns fewer than 8 characters only when the trimmed name itself is shorter. The
  // six-digit branch therefore applies only to a name made of nothing but the date, which is why
  // productText is cleared there.
  const QString e = t.right(8);
  if (e.size() == 8 && FormsNumber(e)) {
    // The first four digits are the year, the next two the month and the last two the day.
    const QDate d =
        zdrenv::DateSerialRoll(PieceValue(e.left(4)), PieceValue(e.mid(4, 2)), PieceValue(e.right(2)));
    if (d.isValid()) {
      if (productText) *productText = t.left(t.size() - 8).trimmed();
      return zdrenv::DayNumberOf(d);
    }
  } else if (e.size() == 6 && FormsNumber(e)) {
    const int yy = PieceValue(e.left(2));
    // Two-digit years below 90 fall in the 2000s and the rest in the 1900s.
    const QDate d = zdrenv::DateSerialRoll(yy < 90 ? 2000 + yy : 1900 + yy, PieceValue(e.mid(2, 2)),
                                           PieceValue(e.right(2)));
    if (d.isValid()) {
      if (productText) productText->clear();
      return zdrenv::DayNumberOf(d);
    }
  }
  // When no valid date is found, the untrimmed name is handed back whole.
  if (productText) *productText = productName;
  return 0;
}

QString VersionOf(const QString& versionText) {
  const QStringList parts = versionText.trimmed().split('.');
  QStringList out;
  // A missing or non-numeric part reads as 0, and leading zeros disappear through the number
  // conversion: "3.02" becomes "3.2.0".
  for (int i = 0; i < 3; ++i) out << QString::number(parts.value(i).toLongLong());
  return out.join('.');
}

QString IdentLine(const QString& progName, const QString& productText, const QString& version,
                  long versionFecha, const QString& pc, const QString& user, long long pid) {
  return progName + QStringLiteral(".exe - ") + productText + QStringLiteral(" v.") + version +
         QStringLiteral(" - ") + FmtDiaMesAno(versionFecha) + QStringLiteral(", PC: ") + pc +
         QStringLiteral(", User: ") + user + QStringLiteral(", pid:") + QString::number(pid);
}

QString ProgramBaseName() {
  QString name;
  // completeBaseName drops only the last extension. Without an application instance the fixed name
  // is used.
  if (QCoreApplication::instance())
    name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return name.isEmpty() ? QStringLiteral("zdremu") : name;
}

void InitEntorno() {
  KovEnv.HoraInicio = zdrenv::SerialOf(QDateTime::currentDateTime());
  MostrarExtArchivos();
  KovEnv.CR = QStringLiteral("\r");
  KovEnv.LF = QStringLiteral("\n");
  KovEnv.CrLf = QStringLiteral("\r\n");
  const QString dec = RegionalSettings().Decimal;
  // Only the first character of the regional decimal sign is kept. ',' is used when the setting is
  // empty.
  KovEnv.SepDecimal = dec.isEmpty() ? QStringLiteral(",") : dec.left(1);
  FillTwipsPixel();
  KovEnv.WinDir = qEnvironmentVariable("windir");

  KovEnv.AppPathLocal = DefaultDataRoot();
  gAppPath = KovEnv.AppPathLocal;
  QString unc;
  // The data root is shown in its UNC form when UncDeRuta returns 0 for it; otherwise the local
  // path stays.
  if (UncDeRuta(KovEnv.AppPathLocal, unc) == 0) gAppPath = unc;

  KovEnv.NomUsuarioWin = GetWinUserName();
  KovEnv.NomPc = GetPcName();
  KovEnv.TempDir = EnvOr("TEMP", EnvOr("TMP", QStringLiteral("/tmp")));
  KovEnv.DescargasDir = RegReadWsh(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell "
                     "Folders\\{374DE290-123F-4565-9164-39C4925E467B}"));
  // When the registry value is empty, the download folder falls back to "Downloads" under the home
  // folder.
  if (KovEnv.DescargasDir.isEmpty()) KovEnv.DescargasDir = QDir::homePath() + QStringLiteral("/Downloads");

  KovEnv.Version = VersionOf(QStringLiteral(ZDR_VERSION));
  KovEnv.VersionFecha = VersionFechaOf(QStringLiteral(ZDR_PRODUCT_NAME), &KovEnv.ProductText);

  // This comes after gAppPath is set, because the log needs it to find its file.
  WriteLogMes(IdentLine(ProgramBaseName(), KovEnv.ProductText, KovEnv.Version, KovEnv.VersionFecha,
                        KovEnv.NomPc, KovEnv.NomUsuarioWin, QCoreApplication::applicationPid()));

  // Slot 0 is left empty so that month numbers 1 to 12 index the names directly.
  KovEnv.NomMeses = {QString(), "Enero",  "Febrero",    "Marzo",   "Abril",     "Mayo",     "Junio",
                     "Julio",   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  KovEnv.NomDiasLun = {QString(),
                       "Lunes",
                       "Martes",
                       QStringLiteral("Miércoles"),
                       "Jueves",
                       "Viernes",
                       QStringLiteral("Sábado"),
                       "Domingo"};
  KovEnv.TxtNoSi = {"No", "Si", QString()};
  KovEnv.KovEscTable = {{{QChar(124), QChar(255)},
                         {QChar(10), QChar(188)},
                         {QChar(13), QChar(189)},
                         {QChar(9), QChar(163)},
                         {QChar(39), QChar(164)},
                         {QChar(34), QChar(165)}}};
  // Both lists start and end with a comma, so FmtNombrePropio can match the first and last words
  // as ",word,".
  KovEnv.ListaParticulas = QStringLiteral(",el,la,los,las,de,del,y,a,o,e,u,en,por,para,");
  KovEnv.ListaMantener = QStringLiteral(",i,ii,iii,iv,v,x,sa,iva,rut,");
  Err.Clear();
  gEnIde = false;
  // The starting printer is asked for only when a GUI application exists, and is left empty
  // otherwise.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    KovEnv.PrinterInicio = Printer().DeviceName();
}
