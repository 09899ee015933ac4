/*
 * Builds the redirect page's address from the "Docs" settings and opens it through the desktop. A
 * missing address or a failed opening is logged and shown, and returns 1111 instead of ShellOpen's
 * code.
 */
#include "DocsPage.h"

#include "AppState.h"
#include "Archivos.h"
#include "Ini.h"
#include "Log.h"
#include "Msg.h"
#include "WebHttp.h"

QUrl DocsPageUrl(const QString& key) {
  QUrl url = CfgWebUrl(QStringLiteral("Docs"), QStringLiteral("/DocsRemu.asp"));
  if (!url.isValid()) return QUrl();
  // Tolerant mode lets keys such as "UF&a=2022" carry their own parameters; validity is checked
  // again afterwards.
  url.setQuery(QStringLiteral("d=") + key, QUrl::TolerantMode);
  return url.isValid() ? url : QUrl();
}

long OpenDocsPage(const QString& key) {
  const QUrl url = DocsPageUrl(key);
  if (!url.isValid()) {
    const QString msg = TxtCfgSinDireccion(QStringLiteral("las páginas de documentación"), QStringLiteral("Docs"));
    WriteLogMes(QStringLiteral("OpenDocsPage '") + key + QStringLiteral("': ") + msg);
    MsgAviso(msg, MsgStyle::Exclamation);
    return 1111;
  }
  const long r = ShellOpen(url);
  // Results up to 32 count as failure; larger ones are returned as given.
  if (r <= 32) {
    WriteLogMes(QStringLiteral("OpenDocsPage: no se pudo abrir ") + url.toString() + QStringLiteral(", iErr=") +
                QString::number(r));
    MsgAviso(QStringLiteral("No se pudo abrir la página ") + url.toString() + QStringLiteral(" en el navegador."),
             MsgStyle::Exclamation);
    return 1111;
  }
  return r;
}
