/*
 * Asks the update page named by the "Actualizacion" settings which installer is current, then
 * downloads it where the user chooses. The first post, marked "&Hd_qName=1", returns the errmsg,
 * lastver and md5 tags that drive the rest. A second post of the same request saves the file under
 * a temporary name beside the chosen one. The file is checked against the MD5 when one was given,
 * and only then does ColocaArchivo place it. Every failure removes the temporary file and tells
 * the user why.
 */
#include "DownLast.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include "AppState.h"
#include "ArchivoNuevo.h"
#include "DialogService.h"
#include "Numeros.h"
#include "Regional.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Msg.h"
#include "Nombres.h"
#include "RegFiles.h"
#include "Soap.h"
#include "WebHttp.h"

namespace {
const QString kSeccionActualiza = QStringLiteral("Actualizacion");

// The file's MD5 digest in hexadecimal; "" when it cannot be read.
QString Md5Archivo(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash h(QCryptographicHash::Md5);
  // An empty digest never equals a given MD5, so an unreadable file is rejected at the check
  // below.
  if (!h.addData(&f)) return QString();
  return QString::fromLatin1(h.result().toHex());
}
}  // namespace

QString DownLastRequest(int32_t clave, double aleatorio) {
  QString req = QStringLiteral("Hd_ProdNom=") + QStringLiteral("DA Vevovazavevode") + QStringLiteral("&Hd_Prod=u") +
                QStringLiteral("ZdRemuMs");
  // The digest covers "#?" plus the product fields only; the random part added next is outside it.
  req += QStringLiteral("&k=") + QString::number(CalcHashClave(QStringLiteral("#?") + req, clave));
  // aleatorio scaled by 999999 and truncated to a whole number.
  req += QStringLiteral("&r=") + QString::number(static_cast<long>(aleatorio * 999999));
  return req;
}

QString DownLastFechaPart(const QString& lastver) {
  if (lastver.size() < 10) return QString();
  // Six characters ending four before the end: "ZdRemuMs_240315.exe" (19 long) gives mid(9, 6) =
  // "240315".
  return lastver.mid(lastver.size() - 10, 6);
}

void DownLastInstaller(QWidget* owner) {
  const QUrl url = CfgWebUrl(kSeccionActualiza, QStringLiteral("/"));
  if (!url.isValid()) {
    MsgAviso(QStringLiteral("No se puede descargar la actualización, inténtelo desde el sitio web."), MsgStyle::Exclamation);
    return;
  }
  const QString address = url.toString();
  const int32_t clave =
      ReadIniKey(gCfgFile, kSeccionActualiza, QStringLiteral("Clave"), QStringLiteral("0")).trimmed().toInt();
  // Seeds the generator before Rnd is drawn.
  RandomizeOnce();
  const QString req = DownLastRequest(clave, Rnd());
  QString tipo;
  // An empty reply is taken as an installer not yet published.
  const QString resp = WebPostPage(address, req + QStringLiteral("&Hd_qName=1"), tipo);
  if (resp.isEmpty()) {
    MsgAviso(QStringLiteral("El archivo aún no ha sido publicado, por favor intente más tarde."), MsgStyle::Information);
    return;
  }
  QString errmsg = XmlTagValue(resp, QStringLiteral("errmsg"));
  if (!errmsg.isEmpty()) {
    // The reply is already decoded from UTF-8 by the client.
    errmsg.replace(QStringLiteral("\\n"), kCrLf, Qt::CaseInsensitive);
    MsgAviso(errmsg, MsgStyle::Exclamation);
    return;
  }
  // The page's name serves as a file name only, never as a path.
  QString lastver = XmlTagValue(resp, QStringLiteral("lastver")).trimmed();
  // lastIndexOf gives -1 without a separator, so the whole name stays; "a/b\\c.exe" gives "c.exe".
  lastver = lastver.mid(lastver.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
  if (lastver.isEmpty() || lastver == QLatin1String(".") || lastver == QLatin1String("..")) {
    MsgAviso(QStringLiteral("No se puede descargar la actualización, inténtelo desde el sitio web."), MsgStyle::Exclamation);
    return;
  }
  const QString fecha = DownLastFechaPart(lastver);
  if (KovEnv.VersionFecha > 0 && !fecha.isEmpty()) {
    // VersionFecha is a day count from 30 December 1899; both dates are compared as "yyMMdd"
    // texts, which sort as dates within one century.
    const QString actual = QDate(1899, 12, 30).addDays(KovEnv.VersionFecha).toString(QStringLiteral("yyMMdd"));
    if (fecha < actual &&
        MsgAviso(QStringLiteral("La actualización es de una versión anterior a la actual.") + kCrLf +
                     QStringLiteral("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
  }
  const QString md5 = XmlTagValue(resp, QStringLiteral("md5")).trimmed();
  const QString destino =
      Dialogs().saveFileName(QStringLiteral("Descargar actualización"), KovEnv.DescargasDir + QLatin1Char('/') + lastver,
                             QStringLiteral("Instalador (*.exe)"));
  // A cancelled dialog ends without downloading.
  if (destino.isEmpty()) return;

  // Downloaded beside the chosen place under a name of its own; the chosen
  // name is taken only by a file that passed the checks.
  const QFileInfo fi(destino);
  // A leading dot plus eight characters of a fresh UUID keep the name apart from the chosen file
  // and from another download.
  const QString tmp = fi.absolutePath() + QStringLiteral("/.descarga-") +
                      QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1Char('-') + fi.fileName();
  const int32_t r = QvWebSaveFile(address, req, tmp);
  // A result below 1 is a failure: -404 means the file is missing, -20 the page; any other code
  // shows the WinInet last error.
  if (r < 1) {
    QFile::remove(tmp);
    if (r == -404)
      MsgAviso(QStringLiteral("Archivo no encontrado ") + lastver + QStringLiteral(", intente más tarde."), MsgStyle::Exclamation);
    else if (r == -20)
      MsgAviso(QStringLiteral("Pagina no encontrada, intente más tarde."), MsgStyle::Exclamation);
    else
      MsgAviso(QStringLiteral("El archivo no pudo ser descargado (Err=") + QString::number(WinInetState().LastError) +
                   QStringLiteral(")."),
               MsgStyle::Exclamation);
    return;
  }
  // Without an MD5 there is no check; the closing message says so.
  if (!md5.isEmpty() && Md5Archivo(tmp).compare(md5, Qt::CaseInsensitive) != 0) {
    QFile::remove(tmp);
    MsgAviso(QStringLiteral("El archivo no pudo ser descargado correctamente, intente a descargarlo desde el sitio web."),
             MsgStyle::Exclamation);
    return;
  }
  QString causa;
  // causa receives the reason shown to the user.
  if (!ColocaArchivo(tmp, destino, &causa)) {
    QFile::remove(tmp);
    MsgAviso(QStringLiteral("No se pudo grabar el archivo ") + QDir::toNativeSeparators(destino) + QStringLiteral(": ") + causa,
             MsgStyle::Exclamation);
    return;
  }
  QString texto = QStringLiteral("Se descargó el actualizador en '") + QDir::toNativeSeparators(destino) +
                  QStringLiteral("'.") + kCrLf +
                  QStringLiteral("Antes de ejecutarlo, debe cerrar este programa y asegurarse que nadie más lo tenga abierto.");
  if (md5.isEmpty())
    texto += kCrLf + kCrLf +
             QStringLiteral("El archivo no fue verificado: la página no informó su código de verificación (MD5).");
  MsgAviso(texto, MsgStyle::Information);
  // Only the folder is opened; the installer itself is not run.
  OpenFolderShell(owner, destino, true);
}
