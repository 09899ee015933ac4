#include "KovEnv.h"

#include <QDateTime>
#include <QDir>
#include <QHostInfo>

#include "AppState.h"
#include "Log.h"

KovEnvRec KovEnv;
bool gEnIde = false;

void InitEntorno() {
  KovEnv.CR = QStringLiteral("\r");
  KovEnv.LF = QStringLiteral("\n");
  KovEnv.CrLf = QStringLiteral("\r\n");
  KovEnv.SepDecimal = QStringLiteral(",");
  if (gAppPath.isEmpty()) gAppPath = DefaultDataRoot();
  KovEnv.AppPathLocal = gAppPath;
  KovEnv.NomPc = QHostInfo::localHostName().left(49);
  KovEnv.NomUsuarioWin = qEnvironmentVariable("USER").left(49);
  KovEnv.TempDir = QDir::tempPath();
  KovEnv.Version = QStringLiteral(ZDR_VERSION);
  KovEnv.NomMeses = {QString(), "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                     "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  KovEnv.NomDiasLun = {QString(), "Lunes", "Martes", QStringLiteral("Miércoles"), "Jueves", "Viernes",
                       QStringLiteral("Sábado"), "Domingo"};
  KovEnv.TxtNoSi = {"No", "Si", QString()};
  KovEnv.KovEscTable = {{{QChar(124), QChar(255)}, {QChar(10), QChar(188)}, {QChar(13), QChar(189)},
                         {QChar(9), QChar(163)}, {QChar(39), QChar(164)}, {QChar(34), QChar(165)}}};
  KovEnv.ListaParticulas = QStringLiteral(",el,la,los,las,de,del,y,a,o,e,u,en,por,para,");
  KovEnv.ListaMantener = QStringLiteral(",i,ii,iii,iv,v,x,sa,iva,rut,");
  gEnIde = false;
}
