/*
 * Gets web pages and posts forms over HTTP(S) with libcurl, and builds the texts and addresses
 * that go with them. An address is split by ReadPageDestino or WebPostDestino into a WebDestino,
 * its host is checked by HostWebValido, and EjecutaWeb runs one request with the WebOpciones the
 * caller chose, sending the body to memory or to a sink through WebSalida. Failures become numeric
 * codes through CodigoWeb, and WinInetErrText turns those codes into words. gWebCfg holds the POST
 * time-outs and the LastError of the last read or save. gWebUltimoEstado is filled only by a page
 * read refused for its status, so its text must be fetched before the next read or save clears it.
 */
#include "WebHttp.h"

#include "ArchivoNuevo.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <functional>
#include <mutex>

#include "AppState.h"
#include "Encodings.h"
#include "EnvUtil.h"
#include "Ini.h"
#include "Log.h"
#include "Numeros.h"
#include "Soap.h"

namespace {

// WebOnBody refuses any chunk that would push the memory copy past 5,242,880 bytes, which ends the
// transfer with excede set.
constexpr qsizetype kWebMaxMemoria = 5 * 1024 * 1024;
// QvWebSaveFile checks this many leading bytes of a reply, and keeps no more than this of a reply
// it refuses.
constexpr qsizetype kPrimerBloque = 4096;

// The time-outs in here are set by SetWinInetTimeouts and used only by the POST calls;
// LeePaginaWeb and QvWebSaveFile reset LastError when they start.
WinInetCfg gWebCfg;
// When empty, libcurl's own certificate store is used.
QString gWebCaFile;
QByteArray gWebUltimoEstado;  // status line of the last reply refused for its HTTP status

// Each public entry calls this before it makes a handle; call_once makes the global setup run once
// even when threads race.
void WebCurlInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a reply goes: into memory (at most 5 MB) or through a sink.
struct WebSalida {
  QByteArray mem;
  bool excede = false;
  // A sink that returns false makes WebOnBody return 0, which libcurl treats as a write failure,
  // so the transfer stops there.
  std::function<bool(const char*, qsizetype)> sink;
};

// libcurl goes on only when the returned count equals the chunk's length; 0 aborts the transfer.
size_t WebOnBody(char* data, size_t size, size_t n, void* user) {
  auto* s = static_cast<WebSalida*>(user);
  const qsizetype len = qsizetype(size * n);
  if (s->sink) return s->sink(data, len) ? size_t(len) : 0;
  // Example: with 5,242,000 bytes held, a 4,096-byte chunk would pass the cap, so none of it is
  // kept and the reply is dropped.
  if (s->mem.size() + len > kWebMaxMemoria) {
    s->excede = true;
    return 0;
  }
  s->mem.append(data, len);
  return size_t(len);
}

// After redirects the last "HTTP/" line wins, so estado holds the final reply's status line. The
// full size is always returned, so headers never abort the transfer.
size_t WebOnHeader(char* data, size_t size, size_t n, void* user) {
  const QByteArray line = QByteArray(data, qsizetype(size * n)).trimmed();
  if (line.startsWith("HTTP/")) *static_cast<QByteArray*>(user) = line;
  return size * n;
}

// Lets the window repaint while a page is read; the user's clicks and keys
// wait, so no second request starts meanwhile.
int WebOnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Events are served only on the application's own thread; a call from any other thread returns 0
  // at once, and 0 lets the transfer go on.
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return 0;
}

// Any failure not listed, including the write failure a refused or oversized body causes, becomes
// 12004.
int32_t CodigoWeb(CURLcode rc) {
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: return 12002;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return 12007;
    case CURLE_COULDNT_CONNECT: return 12029;
    case CURLE_GOT_NOTHING: return 12030;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return 12031;
    case CURLE_URL_MALFORMAT: return 12005;
    case CURLE_UNSUPPORTED_PROTOCOL: return 12006;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return 12045;
    default: return 12004;
  }
}

// A host name, an IPv4 address or a bracketed IPv6 one.
bool HostWebValido(const QString& host) {
  static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9_.-]+|\\[[0-9A-Fa-f:.]+\\])$"));
  return re.match(host).hasMatch();
}

// Splits a trailing ":digits" off the host into the port.
void PuertoDelHost(WebDestino& d) {
  // The last colon is used and a host ending in "]" is left whole, so "[::1]" keeps its colons
  // while "[::1]:8080" gives host "[::1]" and port 8080.
  const qsizetype c = d.Host.lastIndexOf(QLatin1Char(':'));
  if (c < 0 || d.Host.endsWith(QLatin1Char(']'))) return;
  const QString num = d.Host.mid(c + 1);
  static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,5}$"));
  // A colon followed by anything other than one to five digits stays in the host, which
  // HostWebValido then refuses.
  if (!digitos.match(num).hasMatch()) return;
  d.Port = num.toInt();
  d.Host = d.Host.left(c);
}

// The scheme off the address: true when there was one.
bool QuitaEsquema(QString& rest, WebDestino& d) {
  // The scheme's default port is set here; a ":port" in the host overrides it later in
  // PuertoDelHost.
  if (rest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    rest = rest.mid(8);
    d.Port = 443;
    d.Secure = true;
    return true;
  }
  if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
    rest = rest.mid(7);
    d.Port = 80;
    return true;
  }
  return false;
}

QByteArray UrlWeb(const WebDestino& d) {
  QString u = (d.Secure ? QStringLiteral("https://") : QStringLiteral("http://")) + d.Host;
  const int def = d.Secure ? 443 : 80;
  if (d.Port != 0 && d.Port != def) u += QLatin1Char(':') + QString::number(d.Port);
  QString path = d.Path.isEmpty() ? QStringLiteral("/") : d.Path;
  if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
  return (u + path).toUtf8();
}

struct WebResultado {
  CURLcode rc = CURLE_OK;
  long status = 0;
  QByteArray estado;  // the reply's status line
  QString error;      // the library's words for a failure
  QByteArray contentType;
};

struct WebOpciones {
  bool post = false;
  QByteArray body;
  QList<QByteArray> headers;
  bool proxyEntorno = false;
  bool http10 = false;
  bool cede = false;  // serve window events while waiting
  QByteArray agente;
  int connectMs = 0;
  int stallMs = 0;
};

// Each call makes and frees its own handle. url, ca, errbuf and o.body stay alive through
// curl_easy_perform because libcurl keeps only pointers to them.
WebResultado EjecutaWeb(const WebDestino& d, const WebOpciones& o, WebSalida& out) {
  WebResultado r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.rc = CURLE_FAILED_INIT;
    r.error = QString::fromUtf8(curl_easy_strerror(r.rc));
    return r;
  }
  const QByteArray url = UrlWeb(d);
  const QByteArray ca = gWebCaFile.toUtf8();
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const QByteArray& h : o.headers) headers = curl_slist_append(headers, h.constData());
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  // Redirects too may only lead to http or https, and at most five are followed.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The peer's certificate and host name are always checked; gWebCaFile only changes which
  // authorities are trusted.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
  // An empty proxy string turns off every proxy, including those named in environment variables;
  // only a page read keeps them.
  if (!o.proxyEntorno) curl_easy_setopt(curl, CURLOPT_PROXY, "");
  if (o.http10) curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
  if (!o.agente.isEmpty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, o.agente.constData());
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  if (o.connectMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectMs));
  if (o.stallMs > 0) {
    // Sending or receiving that stalls this long ends the request.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The time is rounded up to whole seconds: 15000 ms gives 15 s and 1500 ms gives 2 s. Less
    // than one byte a second for that long fails with a time-out, which CodigoWeb maps to 12002.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long((o.stallMs + 999) / 1000));
  }
  if (o.post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, o.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(o.body.size()));
  }
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WebOnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WebOnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &r.estado);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  if (o.cede) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, WebOnProgress);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  r.rc = curl_easy_perform(curl);
  // status stays 0 when no reply arrived, and QvWebSaveFile uses that to tell a failed POST from a
  // reply that was cut short.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  const char* ct = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &ct);
  r.contentType = QByteArray(ct ? ct : "");
  // libcurl's detailed message is preferred; when the buffer is empty the generic text for the
  // code is used.
  if (r.rc != CURLE_OK) r.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(r.rc)).trimmed();
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return r;
}

// The reply's first block refused: -404 or -20, else 0.
int32_t RevisaPrimerBloque(const QByteArray& bloque, const QString& target) {
  // A 404 text anywhere in the block, an ".exe" target (lower case only) whose data does not begin
  // with "MZ", or a not-found page title all refuse the reply.
  if (bloque.contains("HTTP Error 404 ")) return -404;
  if (target.endsWith(QLatin1String(".exe"), Qt::CaseSensitive) && !bloque.startsWith("MZ")) return -404;
  const QString titulo = XmlTagValue(zdrenv::DecodeText(bloque), QStringLiteral("title")).trimmed();
  if (titulo.compare(QLatin1String("Page not found"), Qt::CaseInsensitive) == 0 ||
      titulo.compare(QStringLiteral("No se encuentra la página"), Qt::CaseInsensitive) == 0)
    return -20;
  return 0;
}

}  // namespace

const WinInetCfg& WinInetState() { return gWebCfg; }

// Values are in milliseconds and reach only WebPostPage and QvWebSaveFile; a page read uses its
// own 5 s connect limit and ReceiveMs.
void SetWinInetTimeouts(int32_t connectMs, int32_t sendMs, int32_t receiveMs) {
  gWebCfg.ConnectTimeout = connectMs;
  gWebCfg.SendTimeout = sendMs;
  gWebCfg.ReceiveTimeout = receiveMs;
}

void SetWebTestCaFile(const QString& path) { gWebCaFile = path; }

WebDestino ReadPageDestino(const QString& address, const QString& path, int timeoutMs) {
  WebDestino d;
  QString rest = address.trimmed();
  if (!QuitaEsquema(rest, d)) d.Port = 80;
  if (path.isEmpty()) {
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    d.Host = slash < 0 ? rest : rest.left(slash);
    d.Path = slash < 0 ? QString() : rest.mid(slash);
  } else {
    d.Host = rest;
    d.Path = path;
  }
  PuertoDelHost(d);
  if (timeoutMs == -1) timeoutMs = 15000;
  if (timeoutMs > 0) d.SendMs = d.ReceiveMs = timeoutMs;
  return d;
}

QString ReadPageTrace(const WebDestino& d) {
  return QStringLiteral("ReadPage: GET ") + QString::fromUtf8(UrlWeb(d)) + QStringLiteral(", puerto ") +
         QString::number(d.Port) + QStringLiteral(", [") + d.Host + QStringLiteral("] [") + d.Path + QLatin1Char(']');
}

// Unlike ReadPageDestino, the path always comes from the address, and with no scheme the port
// stays as WebDestino sets it.
WebDestino WebPostDestino(const QString& address) {
  WebDestino d;
  QString rest = address.trimmed();
  QuitaEsquema(rest, d);
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  d.Host = slash < 0 ? rest : rest.left(slash);
  d.Path = slash < 0 ? QString() : rest.mid(slash);
  PuertoDelHost(d);
  return d;
}

int ReadPageLastError() { return gWebCfg.LastError; }

namespace {
// Returns an empty array on any failure and sets LastError to 2; an empty page reads the same, and
// only ReadPageLastError tells them apart.
QByteArray LeePaginaWeb(const QString& address, const QString& path, int timeoutMs, QByteArray& contentType) {
  WebCurlInit();
  gWebCfg.LastError = 0;
  gWebUltimoEstado.clear();
  const WebDestino d = ReadPageDestino(address, path, timeoutMs);
  DbgTrace(ReadPageTrace(d));
  auto falla = [&](const QString& paso, int32_t code, const QString& detalle) {
    gWebCfg.LastError = 2;
    WriteLogMes(QStringLiteral("ReadPage: ") + paso + QStringLiteral(", código ") + WinInetErrText(code) +
                QStringLiteral(", ") + detalle + QStringLiteral(", ") + d.Host);
    return QByteArray();
  };
  if (!HostWebValido(d.Host))
    return falla(QStringLiteral("dirección no válida"), 12005, QStringLiteral("host no válido"));
  WebOpciones o;
  o.proxyEntorno = true;
  o.http10 = true;
  o.cede = true;
  o.agente = "QuorVer" + QTime::currentTime().toString(QStringLiteral("HHmmss")).toLatin1();
  o.connectMs = 5000;
  // The reply may stall no longer than ReceiveMs, and the connection must open within 5 s.
  o.stallMs = d.ReceiveMs;
  o.headers << "Cache-Control: no-cache";
  WebSalida out;
  const WebResultado r = EjecutaWeb(d, o, out);
  // This is checked before rc because refusing the oversized body also makes the transfer fail.
  if (out.excede)
    return falla(QStringLiteral("lectura de la respuesta"), 12004,
                 QStringLiteral("la respuesta pasa de 5 MB y se descarta: ") + QString::fromUtf8(UrlWeb(d)));
  if (r.rc == CURLE_FAILED_INIT) return falla(QStringLiteral("inicio de libcurl"), 12004, r.error);
  if (r.rc != CURLE_OK) return falla(QStringLiteral("GET sin respuesta"), CodigoWeb(r.rc), r.error);
  // The status is the one left after redirects were followed; anything outside 200–299 is refused.
  if (r.status < 200 || r.status >= 300) {
    // An error page is not the data asked for.
    gWebUltimoEstado = r.estado;
    return falla(QStringLiteral("GET respondido con error"), 12003, QString::fromUtf8(UrlWeb(d)));
  }
  contentType = r.contentType;
  QByteArray body = out.mem;
  // A leading UTF-8 byte-order mark is dropped so that it does not reach the caller's data.
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  return body;
}
}  // namespace

QByteArray ReadPageBytes(const QString& address, const QString& path, int timeoutMs) {
  QByteArray contentType;
  return LeePaginaWeb(address, path, timeoutMs, contentType);
}

QString ReadPage(const QString& address, const QString& path, int timeoutMs) {
  // The text as the reply's header says it is written.
  QByteArray contentType;
  const QByteArray body = LeePaginaWeb(address, path, timeoutMs, contentType);
  return DecodeHttpBody(body, contentType);
}

// An empty contentType is set to the form type, and the caller sees that value afterwards. An
// empty host returns "" without any log line. A transfer failure is logged, yet whatever body did
// arrive is still decoded and returned.
QString WebPostPage(const QString& address, const QString& body, QString& contentType) {
  WebCurlInit();
  if (contentType.isEmpty()) contentType = QStringLiteral("application/x-www-form-urlencoded");
  const WebDestino d = WebPostDestino(address);
  if (d.Host.isEmpty()) return QString();
  auto falla = [&](int32_t code, const QString& detalle) {
    WriteLogMes(QStringLiteral("WebPostPage: POST sin respuesta, código ") + WinInetErrText(code) +
                QStringLiteral(", ") + detalle + QStringLiteral(", ") + d.Host);
  };
  if (!HostWebValido(d.Host)) {
    falla(12005, QStringLiteral("host no válido"));
    return QString();
  }
  WebOpciones o;
  o.post = true;
  o.body = body.toUtf8();
  o.headers << ("Content-Type: " + contentType.toUtf8() + "; charset=utf-8")
            << (d.Path.isEmpty() ? QByteArray("POST;") : "POST: " + d.Path.toUtf8()) << "Expect:";
  o.connectMs = gWebCfg.ConnectTimeout;
  // The larger of the two limits bounds any stall while sending or receiving.
  o.stallMs = std::max(gWebCfg.SendTimeout, gWebCfg.ReceiveTimeout);
  WebSalida out;
  const WebResultado r = EjecutaWeb(d, o, out);
  if (out.excede) {
    falla(12004, QStringLiteral("la respuesta pasa de 5 MB y se descarta"));
    return QString();
  }
  if (r.rc != CURLE_OK) falla(CodigoWeb(r.rc), r.error);
  return DecodeHttpBody(out.mem, r.contentType);
}

// Returns the bytes saved; -404 or -20 when the content is refused, with its first block still
// saved; -1 for a bad host or a file that cannot be opened or written; or -code when the reply was
// cut short. The file is kept with Graba, or dropped with Descarta when a failure is not a
// refusal.
int32_t QvWebSaveFile(const QString& address, const QString& body, const QString& target) {
  WebCurlInit();
  gWebCfg.LastError = 0;
  gWebUltimoEstado.clear();
  const WebDestino d = WebPostDestino(address);
  auto log = [](const QString& t) { WriteLogMes(QStringLiteral("QvWebSaveFile: ") + t); };
  auto falla = [&](int32_t code, const QString& paso, const QString& detalle) {
    gWebCfg.LastError = code;
    log(QStringLiteral("Error ") + WinInetErrText(code) + QStringLiteral(" en ") + paso + QStringLiteral(". ") + detalle);
  };
  if (!HostWebValido(d.Host)) {
    falla(12005, QStringLiteral("la dirección"), QStringLiteral("host no válido: ") + d.Host);
    return -1;
  }
  ArchivoNuevo file(target);
  if (!file.Abre()) {
    // 75 when the target's folder exists and 76 when it does not.
    const long n = QFileInfo(target).absoluteDir().exists() ? 75 : 76;
    log(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + zdrenv::VbErrDescription(n) +
        QStringLiteral(" al abrir ") + target);
    return -1;
  }
  QByteArray primero;  // the reply's first block, which is checked
  bool revisado = false;
  int32_t rechazo = 0;
  bool fallaEscritura = false;
  qint64 escritos = 0;
  WebSalida out;
  out.sink = [&](const char* data, qsizetype len) {
    if (!revisado) {
      // Example: chunks of 3000 and 3000 bytes add 3000 and then 1096, which reaches 4096 and
      // triggers the check.
      primero.append(data, std::min(len, kPrimerBloque - primero.size()));
      if (primero.size() >= kPrimerBloque) {
        revisado = true;
        rechazo = RevisaPrimerBloque(primero, target);
      }
    }
    // A refused reply keeps its first block in the file and is read no further.
    const qsizetype n = rechazo ? std::max<qsizetype>(0, std::min<qsizetype>(len, kPrimerBloque - escritos)) : len;
    if (n > 0 && !file.Escribe(data, n)) {
      fallaEscritura = true;
      return false;
    }
    escritos += n;
    return rechazo == 0;
  };
  WebOpciones o;
  o.post = true;
  o.body = body.toUtf8();
  o.headers << "Content-Type: application/x-www-form-urlencoded; charset=utf-8"
            << (d.Path.isEmpty() ? QByteArray("POST;") : "POST: " + d.Path.toUtf8()) << "Expect:";
  o.connectMs = gWebCfg.ConnectTimeout;
  o.stallMs = std::max(gWebCfg.SendTimeout, gWebCfg.ReceiveTimeout);
  const WebResultado r = EjecutaWeb(d, o, out);
  if (fallaEscritura) {
    file.Descarta();
    log(QStringLiteral("Error 61, ") + zdrenv::VbErrDescription(61) + QStringLiteral(" al grabar ") + target +
        QStringLiteral(": ") + file.Error());
    return -1;
  }
  // A reply shorter than the first block is checked only here, and only when it arrived whole.
  if (!revisado && !primero.isEmpty() && r.rc == CURLE_OK) rechazo = RevisaPrimerBloque(primero, target);
  // A refusal always ends the transfer with a write failure, so rc counts only when nothing was
  // refused.
  if (rechazo == 0 && r.rc != CURLE_OK) {
    file.Descarta();
    if (r.rc == CURLE_FAILED_INIT) {
      falla(12004, QStringLiteral("el inicio de libcurl"), r.error);
      return -1;
    }
    const int32_t code = CodigoWeb(r.rc);
    // Status 0 means no reply came and gives -1; otherwise, for example, a cut connection gives
    // -12031.
    if (r.status == 0) {
      falla(code, QStringLiteral("el POST"), r.error);
      return -1;
    }
    // The reply began and was cut short: nothing half-written is kept.
    falla(code, QStringLiteral("la lectura de la respuesta"), r.error);
    return -code;
  }
  if (!file.Graba()) {
    log(QStringLiteral("Error 61, ") + zdrenv::VbErrDescription(61) + QStringLiteral(" al grabar ") + target +
        QStringLiteral(": ") + file.Error());
    return -1;
  }
  // Example: a 10,000-byte reply that is accepted returns 10000.
  return rechazo != 0 ? rechazo : int32_t(escritos);
}

// Gives "code: words", for example "12003: HTTP/1.1 404 Not Found"; the status line is cut at 260
// characters and at the first NUL.
QString WinInetErrText(int32_t code) {
  // The codes CodigoWeb gives for libcurl's failures, and 12003 for a reply
  // refused for its HTTP status.
  QString t;
  switch (code) {
    case 12002: t = QStringLiteral("se agotó el tiempo de espera"); break;
    case 12003:
      t = gWebUltimoEstado.isEmpty() ? QStringLiteral("el servidor respondió con un error")
                                     : CutAtNullChr(QString::fromLatin1(gWebUltimoEstado.left(260)));
      break;
    case 12004: t = QStringLiteral("falla interna del cliente HTTP"); break;
    case 12005: t = QStringLiteral("la dirección no es válida"); break;
    case 12006: t = QStringLiteral("la dirección no es http ni https"); break;
    case 12007:
      t = QStringLiteral("no se encontró el servidor por su nombre (revise la conexión a internet y el cortafuegos)");
      break;
    case 12029: t = QStringLiteral("no se pudo conectar con el servidor"); break;
    case 12030: t = QStringLiteral("el servidor cerró la conexión sin responder"); break;
    case 12031: t = QStringLiteral("se cortó la conexión con el servidor"); break;
    case 12045:
      t = QStringLiteral("falló el canal seguro (el certificado del servidor no es de confianza o no corresponde)");
      break;
    default: t = QStringLiteral("sin más detalle"); break;
  }
  return QString::number(code) + QStringLiteral(": ") + t;
}

// Builds the message for a missing or invalid address and names the key, the section and the file;
// the file is "ZdRemu.cfg" when gCfgFile is empty, else its full native path.
QString TxtCfgSinDireccion(const QString& service, const QString& section, const QString& key) {
  const QString archivo =
      gCfgFile.isEmpty() ? QStringLiteral("ZdRemu.cfg") : QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath());
  const QString donde = QStringLiteral("la clave ") + key + QStringLiteral(" de la sección [") + section +
                        QStringLiteral("] del archivo ") + archivo;
  QString valor = ReadIniKey(gCfgFile, section, key, QString()).trimmed();
  // A user and password written into a web address are neither shown nor logged.
  static const QRegularExpression usuario(QStringLiteral("^((?:[A-Za-z][A-Za-z0-9+.-]*://)?)[^/@]*@"));
  if (key == QLatin1String("Host")) valor.replace(usuario, QStringLiteral("\\1***@"));
  if (valor.isEmpty())
    return QStringLiteral("No hay dirección configurada para ") + service + QStringLiteral(": indíquela en ") + donde +
           QLatin1Char('.');
  return QStringLiteral("La dirección configurada para ") + service + QStringLiteral(" (\"") + valor +
         QStringLiteral("\") no es válida: corríjala en ") + donde + QLatin1Char('.');
}

QUrl CfgWebUrl(const QString& section, const QString& defaultPath) {
  QString host = ReadIniKey(gCfgFile, section, QStringLiteral("Host"), QString()).trimmed();
  if (host.isEmpty()) return QUrl();
  QString path = ReadIniKey(gCfgFile, section, QStringLiteral("Path"), defaultPath).trimmed();
  if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
  if (!host.contains(QLatin1String("://"))) host.prepend(QStringLiteral("http://"));
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  const QUrl base(host, QUrl::StrictMode);
  // Only a web server: a scheme other than HTTP(S), a path, a query or
  // credentials in the host setting are refused.
  if (!base.isValid() || base.host().isEmpty() || !base.path().isEmpty() || base.hasQuery() || base.hasFragment() ||
      !base.userInfo().isEmpty() ||
      (base.scheme() != QLatin1String("http") && base.scheme() != QLatin1String("https")))
    return QUrl();
  QUrl url = base;
  url.setPath(path);
  return url.isValid() ? url : QUrl();
}
