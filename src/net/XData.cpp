/*
 * Talks to a SOAP web service that handles health-plan notices for the current company's
 * employees. Each request is built by Solicitud: a login header with the user and unscrambled
 * password from the "XData" settings, plus the operation's fields, closed by a SHA-1 checksum over
 * those values. It is posted with WebPostPage, and LeeEstado reads the reply's status block.
 * Failures leave their text in gErrMsg, read through xdtErrMsg. The agreement number comes through
 * xdtGetConv or the agreement page and AvisoXData. xdtGetNotif lists a period's notices,
 * xdtChequeaAvisos matches them with employee records, xdtSendNotif posts the decisions, and
 * xdtOpenDoc shows a notice's document.
 */
#include "XData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "EmprActual.h"
#include "EmplSel.h"
#include "Encodings.h"
#include "EnvUtil.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "Ini.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "Regional.h"
#include "Numeros.h"
#include "Rut.h"
#include "Archivos.h"
#include "Scrambler.h"
#include "Soap.h"
#include "SysInfo.h"
#include "WebHttp.h"

namespace {

// Section of the configuration file for every setting read by Cfg and for the service's address.
const QString kSeccionXData = QStringLiteral("XData");
// Set in gErrMsg whenever a reply is 4 characters or fewer (see NoHayRespuesta).
const QString kSinRespuesta = QStringLiteral("Error, no hay respuesta desde el servicio de FUNes.");
// Set when the company's agreement number is 2 characters or fewer, before any request is built.
const QString kSinConvenio = QStringLiteral("Error, falta el número de convenio con X-Data o Portal Isapres.");
// Envelope namespace for SOAP 1.1, used by every request except xdtSendNotif, which passes soap12
// and gets the second one.
const QString kEnvSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEnvSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// Text of the last failure, shared by every routine here. A failure overwrites it, but a success
// leaves it as it was; only xdtGetNotif clears it, and only for the rejection code XD04.
QString gErrMsg;

// One state: its two-letter code as the service writes it, and its name for the user.
struct EstadoRec {
  QString cod, txt;
};
// Filled once by xdtEstadoTxt. The state number indexes it directly (1 pending, 2 accepted, 3
// rejected), so 0 stays free to mean a state not recognised.
std::vector<EstadoRec> gEstados;  // index 0 unused

// A trimmed value from the "XData" section of gCfgFile, or "" when the key is missing.
QString Cfg(const QString& key) { return ReadIniKey(gCfgFile, kSeccionXData, key, QString()).trimmed(); }
QString Usuario() { return Cfg(QStringLiteral("Usuario")); }
// The password is kept scrambled as hex in the settings and is unscrambled only when a request is
// built.
QString Password() { return UnscrambleHex(Cfg(QStringLiteral("Pswk")), kScrambleKeyCfg); }
// Namespace bound to the "tem" prefix of every element: the "Ns" setting, or a fixed default when
// that is empty.
QString Ns() {
  const QString ns = Cfg(QStringLiteral("Ns"));
  return ns.isEmpty() ? QStringLiteral("http://tempuri.org/") : ns;
}

// The configured host with the path replaced by the operation's page, whatever "Path" says. Port
// 8080 is added when the address names none. An invalid result means no usable host, and callers
// then report xdtSinDireccion.
QUrl ServicioUrl(const QString& path) {
  QUrl url = CfgWebUrl(kSeccionXData, path);
  if (!url.isValid()) return QUrl();
  url.setPath(path);
  if (url.port() < 0) url.setPort(8080);
  return url;
}

// The company's RUT as plain digits without the check digit; Dv computes that digit separately.
QString Rut() { return QString::number(gEmprRut); }
QString Dv() { return RutDigito(gEmprRut); }
QString Convenio() { return gEmprDatosEncab.xdtConvenio.trimmed(); }

// Wraps value in a "tem:" element without escaping it, so callers escape text that may hold markup
// (xdtSendNotif does this for the rejection reason).
QString El(const QString& name, const QString& value) {
  return QStringLiteral("<tem:") + name + QLatin1Char('>') + value + QStringLiteral("</tem:") + name + QLatin1Char('>');
}

// The request: the login header and the operation's element.
QString Solicitud(const QString& operacion, const QString& hijos, bool soap12 = false) {
  // The envelope prefix also marks the version: "soap" with the SOAP 1.2 namespace, "soapenv" with
  // 1.1.
  const QString p = soap12 ? QStringLiteral("soap") : QStringLiteral("soapenv");
  return QLatin1Char('<') + p + QStringLiteral(":Envelope xmlns:") + p + QStringLiteral("=\"") +
         (soap12 ? kEnvSoap12 : kEnvSoap11) + QStringLiteral("\" xmlns:tem=\"") + Ns() + QStringLiteral("\">") +
         QLatin1Char('<') + p + QStringLiteral(":Header>") + QStringLiteral("<tem:LoginInfo>") +
         El(QStringLiteral("Usuario"), Usuario()) + El(QStringLiteral("Password"), Password()) +
         QStringLiteral("</tem:LoginInfo>") + QStringLiteral("</") + p + QStringLiteral(":Header>") + QLatin1Char('<') +
         p + QStringLiteral(":Body>") + QStringLiteral("<tem:") + operacion + QLatin1Char('>') + hijos +
         QStringLiteral("</tem:") + operacion + QLatin1Char('>') + QStringLiteral("</") + p + QStringLiteral(":Body>") +
         QStringLiteral("</") + p + QStringLiteral(":Envelope>");
}

// The content type must be a variable because WebPostPage takes it by reference; it sends
// "text/xml; charset=utf-8". The result is the reply body whatever its HTTP status, or "" when no
// reply came.
QString Post(const QUrl& url, const QString& request) {
  QString tipo = QStringLiteral("text/xml");
  return WebPostPage(url.toString(), request, tipo);
}

// Status of a reply. Rechazo gives the user's text, e.g. code XD09 with its cause becomes "Error
// XD09, <cause>".
struct Estado {
  bool aprobado = false;
  QString codigo, causa, estado;
  QString Rechazo() const { return QStringLiteral("Error ") + codigo + QStringLiteral(", ") + causa; }
};
// The block between the first "<estado>" and the last "</estado>" holds the inner "estado",
// "codigoRechazo" and "causaEstado" elements. Only an "estado" equal to "Aprobado", in any letter
// case, counts as approved, so a reply without the block is never approved.
Estado LeeEstado(const QString& reply) {
  Estado e;
  const QString bloque = xdtGetEstado(reply);
  e.estado = XmlTagValue(bloque, QStringLiteral("estado")).trimmed();
  e.aprobado = e.estado.compare(QStringLiteral("Aprobado"), Qt::CaseInsensitive) == 0;
  e.codigo = XmlTagValue(bloque, QStringLiteral("codigoRechazo")).trimmed();
  // The reply was decoded from UTF-8 as it was read.
  e.causa = XmlTagValue(bloque, QStringLiteral("causaEstado")).trimmed();
  return e;
}

// Four characters or fewer count as no reply; this covers the "" WebPostPage returns when nothing
// came back.
bool NoHayRespuesta(const QString& reply) { return reply.size() <= 4; }

// Log text of a request and its reply, with the user and password in the request masked.
QString ReqResp(const QString& req, const QString& reply) {
  return QStringLiteral("Req:[") + xdtMaskPassw(req) + QStringLiteral("]") + kCrLf + QStringLiteral("Resp:[") + reply +
         QStringLiteral("]");
}

// Entero rounds half away from zero after ValNum, so "12345.6" gives 12346.
double Num(const QString& text) { return zdrenv::ValNum(text.trimmed()); }
int32_t Entero(const QString& text) { return static_cast<int32_t>(std::llround(Num(text))); }

// The value for a query string: percent-encoded as the service's pages read
// it, and every other character that could end the value or the address too.
QString EncValor(const QString& text) {
  const QString t = UrlEncQueryValue(text);
  QString out;
  for (const QChar c : t) {
    const ushort u = c.unicode();
    const bool libre = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                       u == '.' || u == '_' || u == '~' || u == '%';
    if (libre)
      out += c;
    else
      out += QLatin1Char('%') + QString::number(AnsiCode(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
  }
  return out;
}

// A web address for the desktop browser: valid, with a host, and with exactly the scheme "http" or
// "https".
bool EsWeb(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

// ---------------------------------------------------------------- states

void xdtEstadoTxt() {
  // The table is built on the first call only; every later call returns at once.
  if (!gEstados.empty()) return;
  gEstados = {{}, {QStringLiteral("PE"), QStringLiteral("Pendiente")}, {QStringLiteral("AC"), QStringLiteral("Aceptado")},
              {QStringLiteral("RE"), QStringLiteral("Rechazado")}};
}
// Any number outside 1 to 3 gives "", both here and in XdtEstadoTxt.
QString XdtEstadoCod(int estado) {
  xdtEstadoTxt();
  return estado >= 1 && estado <= 3 ? gEstados[static_cast<size_t>(estado)].cod : QString();
}
QString XdtEstadoTxt(int estado) {
  xdtEstadoTxt();
  return estado >= 1 && estado <= 3 ? gEstados[static_cast<size_t>(estado)].txt : QString();
}

// The reference stays valid for the whole process, but its text changes with the next failing
// call.
const QString& xdtErrMsg() { return gErrMsg; }

// Both service pages sit on the same configured host and port; only the path differs.
QUrl XdtConvenioUrl() { return ServicioUrl(QStringLiteral("/ConveniosEEPC.asmx")); }
QUrl XdtNotifUrl() { return ServicioUrl(QStringLiteral("/notificacion.asmx")); }

// ---------------------------------------------------------------- request parts

QString xdtChecksum(const QString& text) {
  // The SHA-1 of the text's UTF-8 bytes, as 40 lower-case hex digits. Each operation joins its
  // field values in a fixed order before hashing, and the service is checked against that same
  // joined text.
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString xdtGetEstado(const QString& reply) {
  // 8 is the length of "<estado>". Taking the first opening and the last closing tag keeps a
  // nested "<estado>" inside the block, which LeeEstado then reads, e.g.
  // "<estado><estado>Aprobado</estado></estado>" gives "<estado>Aprobado</estado>".
  const qsizetype ini = reply.indexOf(QLatin1String("<estado>"));
  const qsizetype fin = reply.lastIndexOf(QLatin1String("</estado>"));
  // Either tag missing, or the closing tag starting before the opening one ends, gives "".
  if (ini < 0 || fin < 0 || fin < ini + 8) return QString();
  return reply.mid(ini + 8, fin - ini - 8);
}

QString xdtMaskPassw(const QString& request) {
  // Neither the user nor any part of the password is ever written out.
  QString r = request;
  for (const QString& tag : {QStringLiteral("tem:Usuario"), QStringLiteral("tem:Password")}) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString cierra = QStringLiteral("</") + tag + QLatin1Char('>');
    // Tags are found in any letter case, and every occurrence of each tag is masked with 8
    // asterisks.
    qsizetype desde = 0;
    for (;;) {
      const qsizetype i = r.indexOf(abre, desde, Qt::CaseInsensitive);
      if (i < 0) break;
      const qsizetype j = r.indexOf(cierra, i + abre.size(), Qt::CaseInsensitive);
      if (j < 0) {
        // An element that is never closed loses everything after its opening tag, so no part of
        // the value reaches the log.
        r.truncate(i + abre.size());
        r += QStringLiteral("********");
        break;
      }
      r.replace(i + abre.size(), j - i - abre.size(), QStringLiteral("********"));
      // The next search starts past the 8 asterisks and the closing tag, so the inserted text is
      // never searched again.
      desde = i + abre.size() + 8 + cierra.size();
    }
  }
  return r;
}

// Reason text sent with a rejection. Code 1 gives "01 Finiquito" and the termination date as
// two-digit day and month and a four-digit year. Code 3 gives a fixed text. Any other code gives
// "10 " and MotivoTxt, trimmed, so an empty text gives "10".
QString xdtMotivoEnvio(const XdtNotifRec& n) {
  if (n.MotivoCod == 1) {
    int y = 0, m = 0, d = 0;
    SerialYmd(n.FTermino, &y, &m, &d);
    return QStringLiteral("01 Finiquito ") + QStringLiteral("%1/%2/%3")
                                                 .arg(d, 2, 10, QLatin1Char('0'))
                                                 .arg(m, 2, 10, QLatin1Char('0'))
                                                 .arg(y, 4, 10, QLatin1Char('0'));
  }
  if (n.MotivoCod == 3) return QStringLiteral("03 Nunca ha trabajado en la Empresa");
  return (QStringLiteral("10 ") + n.MotivoTxt).trimmed();
}

// ---------------------------------------------------------------- agreement

int16_t xdtGetConv(QString& convenio, bool force) {
  // The output is cleared first, so any return without a successful lookup leaves it empty.
  convenio.clear();
  // A RUT under 1000 makes no request.
  if (gEmprRut < 1000) return XdtRc::Ok;
  const long pagina = ReadIniKey(gIniFile, QStringLiteral("X-Data"), Rut(), QString()).trimmed().toLong();
  const long hoy = HoyDayNum();
  // The day xdtOpenConvPage last opened the agreement page is kept under the company's RUT.
  // Without one (value under 1000), and from a fixed day onward, no request is made.
  if (pagina < 1000 && hoy >= DiaSerial(2021, 7, 1)) return XdtRc::Ok;
  const long ultima = ReadIniKey(gIniFile, Rut(), QStringLiteral("xdtCnv"), QString()).trimmed().toLong();
  // At most one request a day: xdtCnv holds the day of the last approved reply, and only force
  // overrides it.
  if (ultima >= hoy && !force) return XdtRc::Ok;

  const QUrl url = XdtConvenioUrl();
  if (!url.isValid()) {
    gErrMsg = xdtSinDireccion();
    WriteLogMes(QStringLiteral("xdtGetConv: ") + gErrMsg);
    return XdtRc::SinRespuesta;
  }
  // Short limits: 2 s to connect, 4 s to send, 3 s to receive.
  SetWinInetTimeouts(2000, 4000, 3000);
  const QString req = Solicitud(QStringLiteral("ConsultarConvenioVigente"),
                                El(QStringLiteral("RutEmpleador"), Rut()) + El(QStringLiteral("DvEmpleador"), Dv()) +
                                    El(QStringLiteral("checksum"), xdtChecksum(Rut() + Dv())));
  const QString resp = Post(url, req);
  if (NoHayRespuesta(resp)) {
    gErrMsg = kSinRespuesta;
    WriteLogMes(QStringLiteral("xdtGetConv: no hay respuesta desde el servicio de FUNes. ") + FmtRut(gEmprRut) +
                QStringLiteral(", Url=") + url.toString());
    WriteLogMes(QStringLiteral("xdtGetConv: Req: [") + xdtMaskPassw(req) + QStringLiteral("]"));
    return XdtRc::SinRespuesta;
  }
  const Estado e = LeeEstado(resp);
  if (!e.aprobado) {
    gErrMsg = e.Rechazo();
    WriteLogMes(QStringLiteral("xdtGetConv: no aprobado, ") + ReqResp(req, resp));
    return XdtRc::NoAprobado;
  }
  int16_t rc = XdtRc::Ok;
  // An approved reply that holds "Error" anywhere, in any letter case, is logged and reported as
  // ConError, with convenio left empty.
  if (resp.contains(QLatin1String("Error"), Qt::CaseInsensitive)) {
    WriteLogMes(QStringLiteral("xdtGetConv: Error, ") + ReqResp(req, resp));
    rc = XdtRc::ConError;
  } else {
    convenio = XmlTagValue(resp, QStringLiteral("ConsultarConvenioVigenteResult"));
  }
  // Recorded after either approved outcome, so a ConError reply also suppresses further requests
  // that day.
  WriteIniKey(gIniFile, Rut(), QStringLiteral("xdtCnv"), QString::number(hoy));
  return rc;
}

// ---------------------------------------------------------------- notices

int16_t xdtGetNotif(int32_t periodo, std::vector<XdtNotifRec>& notices, bool check, int16_t& count,
                    int16_t& pending) {
  // Counters are reset even when the call fails before any request.
  count = 0;
  pending = 0;
  xdtEstadoTxt();
  const QString conv = Convenio();
  if (conv.size() <= 2) {
    gErrMsg = kSinConvenio;
    WriteLogMes(QStringLiteral("xdtGetNotif: ") + gErrMsg);
    return XdtRc::SinConvenio;
  }
  const QUrl url = XdtNotifUrl();
  if (!url.isValid()) {
    gErrMsg = xdtSinDireccion();
    WriteLogMes(QStringLiteral("xdtGetNotif: ") + gErrMsg);
    return XdtRc::SinRespuesta;
  }
  const QString per = QString::number(periodo);
  // Keeps the connect time-out the last caller set and allows 5 s each to send and receive.
  SetWinInetTimeouts(WinInetState().ConnectTimeout, 5000, 5000);
  const QString req =
      Solicitud(QStringLiteral("ObtenerNotificacionesPeriodo"),
                El(QStringLiteral("RutEmpleador"), Rut()) + El(QStringLiteral("DvEmpleador"), Dv()) +
                    El(QStringLiteral("ConvenioEmpleador"), conv) + El(QStringLiteral("PeriodoProceso"), per) +
                    El(QStringLiteral("checksum"), xdtChecksum(Rut() + Dv() + conv + per)));
  const QString resp = Post(url, req);
  if (NoHayRespuesta(resp)) {
    gErrMsg = kSinRespuesta;
    WriteLogMes(QStringLiteral("xdtGetNotif: no hay respuesta desde el servicio de FUNes. AñoMes: ") + per +
                QStringLiteral(", Rut: ") + FmtRut(gEmprRut) + QStringLiteral(", Url=") + url.toString());
    WriteLogMes(QStringLiteral("xdtGetNotif: Req: [") + xdtMaskPassw(req) + QStringLiteral("]"));
    return XdtRc::SinRespuesta;
  }
  const Estado e = LeeEstado(resp);
  if (!e.aprobado) {
    const bool rechazado = e.estado.compare(QStringLiteral("Rechazado"), Qt::CaseInsensitive) == 0;
    // Rejection code XD04 is taken as success with no notices: count stays 0, gErrMsg is cleared
    // and the caller's vector is left as passed.
    if (rechazado && e.codigo == QLatin1String("XD04")) {
      gErrMsg.clear();
      return XdtRc::Ok;
    }
    int16_t rc = XdtRc::NoAprobado;
    // XD09 also tells the user at once to fetch the agreement number again from the company
    // window.
    if (rechazado && e.codigo == QLatin1String("XD09")) {
      rc = XdtRc::ConvenioInvalido;
      MsgAviso(QStringLiteral("Error: ") + e.causa + kCrLf +
                   QStringLiteral("Pruebe a obtener nuevamente el código de convenio en la ventana Empresa."),
               MsgStyle::Exclamation);
    }
    gErrMsg = e.Rechazo();
    WriteLogMes(QStringLiteral("xdtGetNotif: No aprobado, ") + ReqResp(req, resp));
    return rc;
  }
  // Unlike xdtGetConv, "Error" in an approved reply here is only traced and the notices are still
  // read.
  if (resp.contains(QLatin1String("Error"), Qt::CaseInsensitive))
    DbgTrace(QStringLiteral("xdtGetNotif: Error, ") + ReqResp(req, resp));

  std::vector<XdtNotifRec> leidos;
  // Each element is searched from the end of the one before.
  for (int desde = 0;;) {
    int fin = -1;
    const QString t = XmlTagValue(resp, QStringLiteral("Table"), 1, desde, fin);
    // A "Table" element shorter than 10 characters ends the list; one of exactly 10 is kept and
    // then ends it (see the break at the end).
    if (t.size() < 10) break;
    desde = fin;
    XdtNotifRec n;
    auto v = [&t](const char* tag) { return XmlTagValue(t, QString::fromLatin1(tag)); };
    n.Folio = Entero(v("FunFolFun_nn"));
    n.RutAfi = Entero(v("FunRutAfi_nn"));
    n.DvAfi = v("FunDvAfi_cr").trimmed().left(1);
    n.ApePat = v("FunApePat_cr");
    n.ApeMat = v("FunApeMat_cr");
    n.NomAfi = v("FunNomAfi_cr");
    n.ViaNot = v("FunViaNot_re");
    n.DescViaNot = v("DescViaNotificacion");
    n.OriFun = v("FunOriFun_cr");
    n.DescTipoTrab = v("DescTipoTrabajador");
    n.ModCot = v("FunModCot_re");
    n.MonCotUF = Num(v("FunMonCot_uf"));
    n.MonCotPesos = Entero(v("FunMonCot__x0024__x0024_"));
    n.DescTipoImagen = v("DescTipoImagen");
    n.ImgFun = v("FunImgFun_cr");
    n.EstNot = v("FunEstNot_re");
    n.MonTot = v("FunMonTot_cr");
    n.MonPor = Num(v("FunMonPor_nn"));
    n.CodIsapre = v("CisCodPrd_cr");
    n.MotivoTxt = v("FunMotRec_cr");
    const QString dv = RutDigito(n.RutAfi);
    // A check digit that does not match the RUT is only logged; the notice is kept with the digit
    // the service sent.
    if (dv != n.DvAfi)
      WriteLogMes(QStringLiteral("Empresa: ") + Rut() + QStringLiteral(", Empleado : ") + QString::number(n.RutAfi) +
                  QLatin1Char('-') + n.DvAfi + QStringLiteral(", No calza el DV con ") + dv);
    DbgTrace(QStringLiteral("xGetNotif: Folio: ") + QString::number(n.Folio) + QStringLiteral(" [") + n.DescTipoImagen +
             QStringLiteral("] [") + n.ImgFun + QStringLiteral("]"));
    // The state is chosen by the first two letters of EstNot, in any letter case, against the
    // codes PE, AC and RE. With no match EstadoOrig stays 0 and is logged.
    for (int i = 1; i <= 3; ++i) {
      if (n.EstNot.left(2).compare(gEstados[static_cast<size_t>(i)].cod, Qt::CaseInsensitive) == 0) {
        n.EstadoOrig = n.Estado = static_cast<int16_t>(i);
        break;
      }
    }
    if (n.EstadoOrig == 0)
      WriteLogMes(QStringLiteral("Empresa: ") + Rut() + QStringLiteral(", Empleado :") + QString::number(n.RutAfi) +
                  QLatin1Char('-') + n.DvAfi + QStringLiteral(", Estado '") + n.EstNot + QStringLiteral("' desconocido."));
    // Pending is counted on the service's own state, before xdtChequeaAvisos can propose anything.
    if (n.EstadoOrig == kXdtPendiente) ++pending;
    leidos.push_back(n);
    if (t.size() == 10) break;
  }
  notices = std::move(leidos);
  count = static_cast<int16_t>(notices.size());
  // Matching with the employee records happens only when check is set; xdtCheck passes false and
  // skips the database.
  if (check) xdtChequeaAvisos(periodo, notices, count);
  return XdtRc::Ok;
}

// Returns 0 or -1, with the reason in gErrMsg.
int16_t xdtSendNotif(int32_t periodo, const std::vector<XdtNotifRec>& notices, int16_t count) {
  xdtEstadoTxt();
  const QString conv = Convenio();
  if (conv.size() <= 2) {
    gErrMsg = kSinConvenio;
    return -1;
  }
  const QString per = QString::number(periodo);
  // The reporting user is the system user name, cut to 10 characters and reduced to plain ASCII.
  // It is part of both the request and the checksum.
  const QString informante = PlainAsciiText(GetWinUserName().left(10));
  QString chk = Rut() + Dv() + conv + per + informante;
  QString lista, resumen;
  const int n = std::min<int>(count, static_cast<int>(notices.size()));
  for (int i = 0; i < n; ++i) {
    const XdtNotifRec& a = notices[static_cast<size_t>(i)];
    // Only notices the service had as pending and the user decided are sent. An acceptance also
    // needs an employee found and visible (idEmpl above 0; xdtChequeaAvisos sets 0 for hidden
    // ones).
    if (a.EstadoOrig != kXdtPendiente || !a.Decidido) continue;
    if (!(a.Estado == kXdtRechazado || (a.Estado == kXdtAceptado && a.idEmpl > 0))) continue;
    const QString motivo = xdtMotivoEnvio(a);
    const QString escapado = HtmlEscapeText(motivo, true);
    const QString dv = RutDigito(a.RutAfi);
    const QString cod = XdtEstadoCod(a.Estado);
    const bool rech = a.Estado == kXdtRechazado;
    lista += QStringLiteral("<tem:TrabajadoresBE>") + El(QStringLiteral("Rut"), QString::number(a.RutAfi)) +
             El(QStringLiteral("Dv"), dv) + El(QStringLiteral("FolioFun"), QString::number(a.Folio)) +
             El(QStringLiteral("EstadoNotificacion"), cod) +
             El(QStringLiteral("MotivoRechazo"), rech ? escapado : QString()) + QStringLiteral("</tem:TrabajadoresBE>") +
             kCrLf;
    // The checksum order differs from the elements' order: RUT, digit, state code, then folio, and
    // the escaped reason only for a rejection.
    chk += QString::number(a.RutAfi) + dv + cod + QString::number(a.Folio) + (rech ? escapado : QString());
    resumen += QStringLiteral("Rut:") + QString::number(a.RutAfi) + QLatin1Char('-') + dv + QStringLiteral(", Estado:") +
               cod + QStringLiteral(", Folio:") + QString::number(a.Folio) + QStringLiteral(", Porc:") +
               StrNumPunto(a.MonPor) + QStringLiteral("%, CotUF:") + StrNumPunto(a.MonCotUF) +
               QStringLiteral(", CotPs:") + QString::number(a.MonCotPesos) + QStringLiteral(", Causa:") +
               (rech ? motivo : QString());
  }
  if (lista.isEmpty()) {
    gErrMsg = QStringLiteral("No hay FUNes Aceptados o Rechazados.");
    return -1;
  }
  const QUrl url = XdtNotifUrl();
  if (!url.isValid()) {
    gErrMsg = xdtSinDireccion();
    WriteLogMes(QStringLiteral("xdtSendNotif: ") + gErrMsg);
    return -1;
  }
  SetWinInetTimeouts(WinInetState().ConnectTimeout, 5000, 5000);
  const QString req = Solicitud(QStringLiteral("EnviarNotificacionesEmpleador"),
                                El(QStringLiteral("RutEmpleador"), Rut()) + El(QStringLiteral("DvEmpleador"), Dv()) +
                                    El(QStringLiteral("ConvenioEmpleador"), conv) +
                                    El(QStringLiteral("PeriodoProceso"), per) +
                                    El(QStringLiteral("UsuarioInformante"), informante) +
                                    QStringLiteral("<tem:Trabajadores>") + kCrLf + lista +
                                    QStringLiteral("</tem:Trabajadores>") + kCrLf +
                                    El(QStringLiteral("checksum"), xdtChecksum(chk)),
                                true);
  const QString resp = Post(url, req);
  if (NoHayRespuesta(resp)) {
    gErrMsg = kSinRespuesta;
    WriteLogMes(QStringLiteral("xdtSendNotif: no hay respuesta desde el servicio de FUNes. AñoMes: ") + per +
                QStringLiteral(", Rut: ") + FmtRut(gEmprRut) + QStringLiteral(", Url=") + url.toString() +
                QStringLiteral(", Resp=[") + resp + QStringLiteral("]"));
    WriteLogMes(QStringLiteral("xdtSendNotif: Request:[") + xdtMaskPassw(req) + QStringLiteral("]"));
    return -1;
  }
  const Estado e = LeeEstado(resp);
  if (!e.aprobado) {
    gErrMsg = e.Rechazo();
    WriteLogMes(QStringLiteral("xdtSendNotif: no aprobado, ") + ReqResp(req, resp));
    return -1;
  }
  // An approved reply can still report that some notices failed to update. This is reported as -1
  // with the service's text for them.
  if (resp.contains(QLatin1String("<ErrorActualizacion"), Qt::CaseInsensitive)) {
    gErrMsg = QStringLiteral("Error, algunos FUNes no pudieron ser procesados.") + kCrLf +
              XmlTagValue(resp, QStringLiteral("ErrorActualizacionXdata"));
    WriteLogMes(QStringLiteral("xdtSendNotif: Error, ") + ReqResp(req, resp));
    return -1;
  }
  // The summary goes to the log only after a fully approved reply.
  WriteLogMes(QStringLiteral("xdtSendNotif: [") + resumen + QStringLiteral("]"));
  return 0;
}

// ---------------------------------------------------------------- documents

int16_t SaveImg(const XdtNotifRec& n, int32_t periodo, const QString& path) {
  const QUrl url = XdtNotifUrl();
  if (!url.isValid()) {
    gErrMsg = xdtSinDireccion();
    WriteLogMes(QStringLiteral("SaveImg: ") + gErrMsg);
    return XdtRc::SinRespuesta;
  }
  // Documents get 10 s to send and receive; the connect limit stays as last set.
  SetWinInetTimeouts(WinInetState().ConnectTimeout, 10000, 10000);
  const QString fol = QString::number(n.Folio), per = QString::number(periodo);
  const QString req = Solicitud(QStringLiteral("SolicitaImagenFun"),
                                El(QStringLiteral("FolioFun"), fol) + El(QStringLiteral("PeriodoFun"), per) +
                                    El(QStringLiteral("checksum"), xdtChecksum(fol + per)));
  const QString resp = Post(url, req);
  if (NoHayRespuesta(resp)) {
    gErrMsg = kSinRespuesta;
    WriteLogMes(QStringLiteral("SaveImg: ") + gErrMsg + QStringLiteral(", Url=") + url.toString());
    return XdtRc::SinRespuesta;
  }
  DbgTrace(QStringLiteral("SaveImg: Resp=[") + resp + QStringLiteral("]"));
  // A status block shorter than 6 characters is read as a SOAP fault, and its "faultstring"
  // becomes the message.
  if (xdtGetEstado(resp).size() < 6) {
    gErrMsg = QStringLiteral("Error: ") + XmlTagValue(resp, QStringLiteral("faultstring"));
    WriteLogMes(QStringLiteral("SaveImg: Resp:[") + resp + QStringLiteral("]"));
    return XdtRc::Danado;
  }
  const Estado e = LeeEstado(resp);
  if (!e.aprobado) {
    gErrMsg = e.Rechazo();
    WriteLogMes(QStringLiteral("SaveImg: ") + gErrMsg);
    return XdtRc::NoAprobado;
  }
  const QString archivo = XmlTagValue(resp, QStringLiteral("Archivo")).trimmed();
  // Content shorter than 200 characters is taken as damaged and nothing is written.
  if (archivo.size() < 200) {
    gErrMsg = QStringLiteral("Error, el archivo con la imagen está corrupto, intente nuevamente.");
    WriteLogMes(QStringLiteral("SaveImg: ") + gErrMsg);
    return XdtRc::Danado;
  }
  // The content is base64 text; it is decoded from its Latin-1 bytes.
  const QByteArray datos = QByteArray::fromBase64(archivo.toLatin1());
  // Written whole under a temporary name, then put in place.
  QSaveFile f(path);
  // The decoded bytes are followed by CR LF. A failure at any step cancels the write, so an
  // existing file at path stays as it was.
  if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || f.write("\r\n", 2) != 2 || !f.commit()) {
    gErrMsg = QStringLiteral("Error, no se pudo grabar el archivo ") + QDir::toNativeSeparators(path) +
              QStringLiteral(": ") + f.errorString();
    f.cancelWriting();
    WriteLogMes(QStringLiteral("SaveImg: ") + gErrMsg);
    return XdtRc::NoGrabado;
  }
  return XdtRc::Ok;
}

int32_t xdtOpenDoc(const XdtNotifRec& n, int32_t periodo, const QString& folder) {
  // The document kind comes from DescTipoImagen, trimmed and upper-cased: "LINK" or "URL" opens an
  // address, "WEBSERVICE" downloads a PDF, and anything else is refused.
  const QString tipo = n.DescTipoImagen.trimmed().toUpper();
  if (tipo == QLatin1String("LINK") || tipo == QLatin1String("URL")) {
    // Only a web address goes to the desktop, as one address.
    const QUrl url(n.ImgFun.trimmed(), QUrl::StrictMode);
    if (!EsWeb(url)) {
      gErrMsg = QStringLiteral("La dirección del documento no es una dirección web: ") + n.ImgFun;
      WriteLogMes(QStringLiteral("xdtOpenDoc: ") + gErrMsg);
      return 2;
    }
    const long rc = ShellOpen(url);
    // A result of 32 or less is a failure. 0 is returned as 31, and 2 is also used above for an
    // address that is not a web address.
    if (rc <= 32) {
      gErrMsg = QStringLiteral("No se pudo abrir el navegador.");
      return rc == 0 ? 31 : static_cast<int32_t>(rc);
    }
    return 0;
  }
  if (tipo == QLatin1String("WEBSERVICE")) {
    // The file is named "<period>_<RUT>_<folio>.pdf" inside folder, so fetching the same notice
    // again overwrites it.
    const QString file = folder + QLatin1Char('/') + QString::number(periodo) + QLatin1Char('_') +
                         QString::number(n.RutAfi) + QLatin1Char('_') + QString::number(n.Folio) +
                         QStringLiteral(".pdf");
    const int16_t rc = SaveImg(n, periodo, file);
    if (rc != 0) {
      MsgAviso(gErrMsg, MsgStyle::Exclamation);
      return rc;
    }
    // The result of opening the saved file is not checked; a saved file counts as success.
    ShellOpen(QUrl::fromLocalFile(file));
    return 0;
  }
  gErrMsg = QStringLiteral("Tipo no soportado.");
  return XdtRc::TipoNoSoportado;
}

// ---------------------------------------------------------------- checks

bool xdtIsapreByCod(XdtNotifRec& n) {
  // An empty code makes no query and leaves the notice as it is.
  if (n.CodIsapre.isEmpty()) return false;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idIsapre, Isapre FROM Isapres WHERE CodPrevired=?"),
                          {n.CodIsapre});
  if (!rs) return false;
  bool hay = !rs->Eof();
  if (hay) {
    n.idIsapre = static_cast<int16_t>(FldLng(rs, QStringLiteral("idIsapre")));
    n.Isapre = FldStr(rs, QStringLiteral("Isapre")).trimmed();
  }
  CloseRs(rs);
  return hay;
}

void xdtChequeaAvisos(int32_t periodo, std::vector<XdtNotifRec>& notices, int count) {
  // periodo is year times 100 plus month. For month 12 the last day is one before the first of
  // January of the next year.
  const int nn = std::min<int>(count, static_cast<int>(notices.size()));
  const int ano = periodo / 100, mes = periodo % 100;
  const long primero = DiaSerial(ano, mes, 1);
  const long ultimo = (mes == 12 ? DiaSerial(ano + 1, 1, 1) : DiaSerial(ano, mes + 1, 1)) - 1;
  // A proposal only: Estado becomes rejected while EstadoOrig keeps the service's state.
  // xdtSendNotif still needs the user's decision before sending it.
  auto propone = [](XdtNotifRec& n, int16_t cod, const QString& txt) {
    n.Estado = kXdtRechazado;
    n.MotivoCod = cod;
    n.MotivoTxt = txt;
  };
  const QVariant emp = QVariant::fromValue<qlonglong>(gIdEmpresa);
  for (int i = 0; i < nn; ++i) {
    XdtNotifRec& n = notices[static_cast<size_t>(i)];
    // Many notices name the same insurer: its code is looked up once and
    // given to every later notice that carries it.
    if (n.idIsapre == 0 && xdtIsapreByCod(n)) {
      for (int j = i + 1; j < nn; ++j) {
        XdtNotifRec& o = notices[static_cast<size_t>(j)];
        if (o.CodIsapre == n.CodIsapre) {
          o.idIsapre = n.idIsapre;
          o.Isapre = n.Isapre;
        }
      }
    }
    // A plan of percentage, UF and pesos at once cannot be kept in the
    // employee's plan: the rejection is proposed.
    if (n.MonPor > 0 && n.MonCotUF > 0 && n.MonCotPesos > 0) {
      propone(n, 10, QStringLiteral("No soportado ( % + UF + $ )"));
      continue;
    }
    // A notice for a RUT the company does not have is proposed for rejection;
    // one for an employee outside the user's cost centres is hidden.
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT idEmpl, Activo, FIngreso, FTermino FROM Empleados WHERE idEmpresa=? "
                                           "And Rut=?"),
                            {emp, QString::number(n.RutAfi)});
    // When the query cannot be opened, the notice keeps its state and gets no further checks.
    if (!rs) continue;
    if (rs->Eof()) {
      CloseRs(rs);
      propone(n, 3, QStringLiteral("No existe en la empresa."));
      continue;
    }
    n.idEmpl = static_cast<int32_t>(FldLng(rs, QStringLiteral("idEmpl")));
    n.Activo = static_cast<int16_t>(FldLng(rs, QStringLiteral("Activo")));
    n.FIngreso = static_cast<int32_t>(FldDbl(rs, QStringLiteral("FIngreso")));
    n.FTermino = static_cast<int32_t>(FldDbl(rs, QStringLiteral("FTermino")));
    CloseRs(rs);
    const int32_t idEmpl = n.idEmpl;
    // With restricted cost centres, an employee with no visible salary row for the current month
    // (gAnoMesActual, not periodo) gets idEmpl 0 and is hidden. The local idEmpl keeps the real
    // one for the plan query below.
    if (CCostosRestringidos()) {
      RsPtr cc = OpenRsParams(gDbConn,
                              QStringLiteral("SELECT idCCosto FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=?") +
                                  SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = QStringLiteral("Sueldos")}),
                              {emp, QVariant::fromValue<qlonglong>(idEmpl), QVariant::fromValue<qlonglong>(gAnoMesActual)});
      if (!cc || cc->Eof()) {
        n.idEmpl = 0;
        n.Oculto = true;
      }
      if (cc) CloseRs(cc);
    }
    if (n.EstadoOrig == kXdtPendiente) {
      // Only one reason is proposed, in this order: hired after the period, terminated before it
      // (code 1, which xdtMotivoEnvio prints with FTermino), or inactive. Day numbers of 1000 or
      // less count as no date.
      if (n.FIngreso > 1000 && n.FIngreso > ultimo)
        propone(n, 10, QStringLiteral("Fecha ingreso ") + FmtDiaMesAno(n.FIngreso));
      else if (n.FTermino > 1000 && n.FTermino < primero)
        propone(n, 1, QStringLiteral("Finiquitado ") + FmtDiaMesAno(n.FTermino));
      else if (n.Activo == 0)
        propone(n, 10, QStringLiteral("Ya no esta activo."));
    }
    // The plan the employee has for the period, to compare with the notice's.
    if (n.Estado == kXdtPendiente || n.Estado == kXdtAceptado) {
      RsPtr p = OpenRsParams(gDbConn,
                             QStringLiteral("SELECT idIsapre, ValorUF, AdicSalud, monAdicSalud FROM IsapreEmp where "
                                            "idEmpresa=? And IdEmpl=? And AnoMes=?"),
                             {emp, QVariant::fromValue<qlonglong>(idEmpl), QVariant::fromValue<qlonglong>(periodo)});
      if (p && !p->Eof()) {
        n.idIsapreAct = static_cast<int16_t>(FldLng(p, QStringLiteral("idIsapre")));
        n.ValorUFAct = RedondeaDec(FldDbl(p, QStringLiteral("ValorUF")), 4);
        const long unidad = FldLng(p, QStringLiteral("monAdicSalud"));
        const double adic = FldDbl(p, QStringLiteral("AdicSalud"));
        // monAdicSalud 3 means the additional amount is in UF (4 decimals), 2 means pesos
        // (rounded); any other unit leaves both at 0.
        n.AdicUFAct = unidad == 3 ? RedondeaDec(adic, 4) : 0;
        n.AdicPesosAct = unidad == 2 ? static_cast<int32_t>(std::llround(adic)) : 0;
      }
      if (p) CloseRs(p);
    }
  }
}

// Turns the notice's amounts into plan values using the same unit codes (2 pesos, 3 UF). E.g.
// MonPor 7, MonCotUF 0 and MonCotPesos 15000 give valorUF 0, adicSalud 15000 and unit 2.
bool xdtPlanValores(const XdtNotifRec& n, double& valorUF, double& adicSalud, int& monAdicSalud) {
  if (n.MonPor > 0) {
    valorUF = 0;
    adicSalud = n.MonCotUF > 0 ? n.MonCotUF : n.MonCotPesos;
    monAdicSalud = n.MonCotUF > 0 ? 3 : 2;
    return true;
  }
  // Without a percentage or UF, the pesos amount goes into valorUF and the additional is 0.
  if (n.MonCotUF == 0) {
    valorUF = n.MonCotPesos;
    adicSalud = 0;
    monAdicSalud = 2;
    return true;
  }
  // UF under 100 goes into valorUF with the pesos amount as the additional. UF of 100 or more
  // without a percentage returns false and writes none of the outputs.
  if (n.MonCotUF < 100) {
    valorUF = n.MonCotUF;
    adicSalud = n.MonCotPesos;
    monAdicSalud = 2;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- agreement page and reminder

long xdtInicioAvisos(long d) {
  int y = 0, m = 0, dia = 0;
  SerialYmd(d, &y, &m, &dia);
  // Before the 15th notices start on the first of next month, otherwise a month later. E.g. day 20
  // of month 11 gives month 13, which wraps to month 1 of the next year.
  int meses = dia < 15 ? 1 : 2;
  m += meses;
  while (m > 12) {
    m -= 12;
    ++y;
  }
  return DiaSerial(y, m, 1);
}

QUrl xdtConvPageUrl() {
  QUrl base = CfgWebUrl(QStringLiteral("XDataConv"), QStringLiteral("/XDATA/ConvenioEEPCMantencion.aspx"));
  if (!EsWeb(base)) return QUrl();
  const EmprDatosEncabRec& h = gEmprDatosEncab;
  // The token from the "Token" setting goes in unencoded, while the free texts go through
  // EncValor. The company name is sent both as legal and as trade name.
  const QString q =
      QStringLiteral("Var=") + Cfg(QStringLiteral("Token")) + QStringLiteral("&TipoSus=WE") + QStringLiteral("&TipoERP=ZD") +
      QStringLiteral("&RutEmp=") + Rut() + QLatin1Char('-') + Dv() + QStringLiteral("&RazSoc=") + EncValor(gEmprRazonSoc) +
      QStringLiteral("&NomFan=") + EncValor(gEmprRazonSoc) + QStringLiteral("&DirEmp=") + EncValor(h.Direccion) +
      QStringLiteral("&RutRep=") + QString::number(h.RutRep) + QLatin1Char('-') + RutDigito(h.RutRep) +
      QStringLiteral("&NomRep=") + EncValor(h.NomRep) + QStringLiteral("&NomCpr=") + EncValor(gNomUsuario) +
      QStringLiteral("&TelCpr=") + EncValor(h.Telefono) + QStringLiteral("&MaiCpr=") + EncValor(h.Email);
  // A query or address that strict parsing rejects gives an empty QUrl, just as a missing or
  // non-web address does.
  base.setQuery(q, QUrl::StrictMode);
  return base.isValid() ? base : QUrl();
}

QString xdtSinDireccion() { return TxtCfgSinDireccion(QStringLiteral("el servicio de FUNes"), kSeccionXData); }

QString xdtConvPageSinDireccion() {
  return TxtCfgSinDireccion(QStringLiteral("la página de convenios de FUNes"), QStringLiteral("XDataConv"));
}

bool xdtOpenConvPage() {
  const QUrl url = xdtConvPageUrl();
  if (!url.isValid()) {
    WriteLogMes(QStringLiteral("xdtOpenConvPage: ") + xdtConvPageSinDireccion());
    return false;
  }
  if (ShellOpen(url) <= 32) return false;
  // Stored under the company's RUT as today's day number; xdtGetConv reads this entry to decide
  // whether to ask the service.
  WriteIniKey(gIniFile, QStringLiteral("X-Data"), Rut(), QString::number(HoyDayNum()));
  return true;
}

bool AvisoXData(const QString& origen, const QString& numero) {
  const QString num = numero.trimmed();
  // The number already stored is accepted silently, with no question, write or notice.
  if (num == gEmprDatosEncab.xdtConvenio) return true;
  if (MsgAviso(QStringLiteral("Se ha recibido el número de convenio entregado por la empresa X-Data, para el proceso "
                              "de FUNes de '") +
                   gEmprRazonSoc + QStringLiteral("'.") + kCrLf +
                   QStringLiteral("¿ Desea guardarlo en los datos de la empresa ?"),
               MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
    return false;
  const long d = HoyDayNum();
  // At least one row must change; without a connection or on a failed update the user sees the
  // database error and nothing else happens.
  if (!gDbConn || ExecSqlParams(gDbConn, QStringLiteral("UPDATE Empresas SET xdtConvenio=?, xdtFecConv=? WHERE idEmpresa=?"),
                                {num, QVariant::fromValue<qlonglong>(d), QVariant::fromValue<qlonglong>(gIdEmpresa)},
                                false) < 1) {
    MsgAviso(QStringLiteral("No se pudo guardar el número de convenio en los datos de la empresa.") + kCrLf + gDbErrDesc,
             MsgStyle::Exclamation);
    return false;
  }
  // The copy in memory is updated only after the database write succeeded.
  gEmprDatosEncab.xdtConvenio = num;
  const QString usuario = GetWinUserName();
  WriteLogMes(QStringLiteral("El usuario de Window '") + usuario + QStringLiteral("' ha aceptado el número de convenio '") +
              num + QStringLiteral("' de la empresa X-Data para procesar los FUNes de la empresa '") + gEmprRazonSoc +
              QStringLiteral("', RUT ") + FmtRut(gEmprRut));
  const long inicio = xdtInicioAvisos(d);

  // The maker's page is told; its answer changes nothing here.
  QUrl pagina = CfgWebUrl(QStringLiteral("Docs"), QStringLiteral("/"));
  if (pagina.isValid()) {
    const QString texto = QStringLiteral("p=ZdRemuMs&f=") + origen + QStringLiteral("&r=") + FmtRut(gEmprRut) +
                          QStringLiteral("&c=") + num + QStringLiteral("&u=") + PlainAsciiText(usuario) +
                          QStringLiteral("&e=ZD");
    // The key is computed over the unencoded values, keyed by today's day number, while the query
    // carries the encoded ones; the receiver must check it against the decoded values.
    const int32_t k = CalcHashClave(texto, static_cast<int32_t>(d));
    const QString q = QStringLiteral("p=ZdRemuMs&f=") + EncValor(origen) + QStringLiteral("&r=") + EncValor(FmtRut(gEmprRut)) +
                      QStringLiteral("&c=") + EncValor(num) + QStringLiteral("&u=") + EncValor(PlainAsciiText(usuario)) +
                      QStringLiteral("&e=ZD") + QStringLiteral("&o=") + QStringLiteral("&pn=") + EncValor(GetPcName()) +
                      QStringLiteral("&pc=") + QStringLiteral("&k=") + QString::number(k);
    pagina.setPath(QStringLiteral("/AvisoXData.asp"));
    pagina.setQuery(q, QUrl::StrictMode);
    // Any answer other than "Rc=0", including "" from a failed read, is only logged. The number
    // stays saved and true is still returned.
    const QString resp = ReadPage(pagina.toString(QUrl::FullyEncoded), QString(), 5000);
    if (resp != QLatin1String("Rc=0")) WriteLogMes(QStringLiteral("AvisoXData: ") + resp);
  } else {
    WriteLogMes(QStringLiteral("AvisoXData: ") +
                TxtCfgSinDireccion(QStringLiteral("la página del fabricante"), QStringLiteral("Docs")));
  }
  MsgAviso(QStringLiteral("A contar del día ") + FmtFechaLarga(inicio, 1) +
               QStringLiteral(" se empezarán a recibir Notificaciones de FUNes."),
           MsgStyle::Information);
  return true;
}

void xdtCheck(int32_t periodo) {
  // Agreement numbers shorter than 3 characters make no check and no log entry.
  if (Convenio().size() < 3) return;
  QElapsedTimer reloj;
  reloj.start();
  xdtEstadoTxt();
  const long hoy = HoyDayNum();
  // xdtChk holds the day of the last successful check and xdtMsg how many were made that day. A
  // stored day before today resets the count to 0, so at most three successful checks run per day.
  const long chk = ReadIniKey(gIniFile, Rut(), QStringLiteral("xdtChk"), QString()).trimmed().toLong();
  const long n = chk < hoy ? 0 : ReadIniKey(gIniFile, Rut(), QStringLiteral("xdtMsg"), QString()).trimmed().toLong();
  int16_t pend = 0;
  if (n < 3) {
    std::vector<XdtNotifRec> avisos;
    int16_t count = 0;
    if (xdtGetNotif(periodo, avisos, false, count, pend) == XdtRc::Ok) {
      if (pend > 0)
        MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf + QStringLiteral("Esta empresa tiene ") + QString::number(pend) +
                     QStringLiteral(" FUNes pendientes de Aprobación o Rechazo.") +
                     QStringLiteral(" Tiene hasta el día 25 de este mes para procesarlos, de lo contrario se entienden "
                                    "como Aceptados.") +
                     kCrLf + QStringLiteral("Utilice el menú Procesos >> Procesar FUNes."),
                 MsgStyle::Information);
      // Both entries are written only after a successful fetch, so failures do not use up the
      // day's checks.
      WriteIniKey(gIniFile, Rut(), QStringLiteral("xdtChk"), QString::number(hoy));
      WriteIniKey(gIniFile, Rut(), QStringLiteral("xdtMsg"), QString::number(n + 1));
    } else {
      pend = 0;
    }
  }
  WriteLogMes(QStringLiteral("xdtCheck: tiempo: ") + QString::number(reloj.elapsed() / 1000.0, 'f', 2) +
              QStringLiteral(" [s], nPend: ") + QString::number(pend));
}
