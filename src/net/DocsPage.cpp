#include "DocsPage.h"

#include "AppState.h"
#include "Archivos.h"
#include "Ini.h"
#include "Log.h"

QUrl DocsPageUrl(const QString& key) {
  QString host = ReadIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), QString()).trimmed();
  if (host.isEmpty()) return QUrl();
  QString path = ReadIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Path"), QStringLiteral("/DocsRemu.asp"))
                     .trimmed();
  if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
  if (!host.contains(QLatin1String("://"))) host.prepend(QStringLiteral("http://"));
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  const QUrl base(host, QUrl::StrictMode);
  // Only a web server: a scheme other than HTTP(S), a path, a query or
  // credentials in the host setting are refused.
  if (!base.isValid() || base.host().isEmpty() || !base.path().isEmpty() || base.hasQuery() ||
      base.hasFragment() || !base.userInfo().isEmpty() ||
      (base.scheme() != QLatin1String("http") && base.scheme() != QLatin1String("https")))
    return QUrl();
  QUrl url = base;
  url.setPath(path);
  url.setQuery(QStringLiteral("d=") + key, QUrl::TolerantMode);
  return url.isValid() ? url : QUrl();
}

long OpenDocsPage(const QString& key) {
  const QUrl url = DocsPageUrl(key);
  if (!url.isValid()) {
    WriteLogMes(QStringLiteral("OpenDocsPage: sin dirección de documentación para '") + key + QLatin1Char('\''));
    return 1111;
  }
  const long r = ShellOpen(url);
  if (r <= 32) {
    WriteLogMes(QStringLiteral("OpenDocsPage: no se pudo abrir ") + url.toString() + QStringLiteral(", iErr=") +
                QString::number(r));
    return 1111;
  }
  return r;
}
