#pragma once
// The program's HTTP client (libcurl): a page fetched with GET (ReadPage), a
// request posted and its reply returned (WebPostPage) or written into a file
// (QvWebSaveFile), the texts of the client's error codes (WinInetErrText), and
// the web addresses kept as settings of "ZdRemu.cfg".
//
// Addresses: a leading "https://" (any letter case) selects port 443 and a
// secure connection, "http://" port 80; the rest is split at its first "/"
// into host and path, and a ":port" after the host is that port. Certificates
// and host names are always verified. ReadPage goes through the proxy the
// environment names (http_proxy, https_proxy, no_proxy); the two posts connect
// directly. Replies held in memory larger than 5 MB are cut off, logged and
// taken as a failure.
//
// Failures are logged under the routine's name with the codes of
// WinInetErrText: 12002 time-out, 12007 unknown host, 12029 connection
// refused, 12031 connection reset, 12030 closed without an answer, 12005 an
// address that is not one, 12003 an HTTP error status (its status line is the
// server's text), 12045 a certificate not trusted or another secure-channel
// failure, 12004 anything else.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>

// The client's state, kept for the life of the process. LastError: the code
// of the last failure of ReadPage (always 2) or QvWebSaveFile (a code above),
// 0 when either begins. The time-outs (milliseconds, 0 or less: the library's
// own) bound WebPostPage and QvWebSaveFile: connecting, and a sending or
// receiving that stalls.
struct WinInetCfg {
  int32_t LastError = 0;
  int32_t ConnectTimeout = 0;
  int32_t SendTimeout = 0;
  int32_t ReceiveTimeout = 0;
};
const WinInetCfg& WinInetState();
// Set before a request; they stay as the last caller left them.
void SetWinInetTimeouts(int32_t connectMs, int32_t sendMs, int32_t receiveMs);

// Where a request goes, as its address says.
struct WebDestino {
  QString Host;
  int Port = 0;  // 0: the scheme's default (80)
  QString Path;  // "" asks for "/"
  bool Secure = false;
  int SendMs = 0;      // 0: no limit of its own
  int ReceiveMs = 0;
};
// ReadPage's destination: with an empty path the address is split into host
// and path; with a path the whole address (less its scheme) is the host. The
// time-out -1 stands for 15000 ms, 0 for none.
WebDestino ReadPageDestino(const QString& address, const QString& path, int timeoutMs);
// "ReadPage: GET https://host/a/b, puerto 443, [host] [/a/b]"
QString ReadPageTrace(const WebDestino& d);
// The destination of the two posts; an address without a scheme keeps port 0.
WebDestino WebPostDestino(const QString& address);

// The body of a GET of the page, or "" on any failure (a connection, a
// time-out, an HTTP error status, a reply over 5 MB), which is logged;
// nothing is shown. Window events other than the user's are served while it
// waits. The body is decoded as its Content-Type says (UTF-8 by default).
QString ReadPage(const QString& address, const QString& path, int timeoutMs);
// The same page as its bytes, untouched but for a leading UTF-8 byte-order
// mark (indicator pages are searched for the UTF-8 or entity form of each text).
QByteArray ReadPageBytes(const QString& address, const QString& path, int timeoutMs);
// 0 after a page was read, 2 after any failure of the last ReadPage.
int ReadPageLastError();

// Posts body (UTF-8) with "Content-Type: <contentType>; charset=utf-8" and
// returns the reply body whatever its status, or "" when no reply came (what
// was read before a failing read otherwise). An empty contentType becomes
// "application/x-www-form-urlencoded", also in the caller's variable.
QString WebPostPage(const QString& address, const QString& body, QString& contentType);

// Posts body as form data and writes the reply into target: the number of
// bytes written; -1 when the request could not be sent or the file could not
// be opened or written; -404 when the reply's first 4096 bytes hold
// "HTTP Error 404 " or, for a target ending in ".exe", do not begin with "MZ";
// -20 when their page title is "Page not found" or "No se encuentra la
// página"; minus the code when reading the reply failed. A refused reply
// leaves its first block in the file; a reply cut short leaves the target as
// it was.
int32_t QvWebSaveFile(const QString& address, const QString& body, const QString& target);

// "12029: no se pudo conectar con el servidor" and so on; 12003 gives the
// server's last status line when there was one.
QString WinInetErrText(int32_t code);

// The web address kept in "ZdRemu.cfg", section section: "Host" (a web
// server, with or without "http://" or "https://", and ":port"; none by
// default) and "Path" (defaultPath when missing). Invalid when there is no
// host or the host setting is not a plain web server.
QUrl CfgWebUrl(const QString& section, const QString& defaultPath);

// What the user is told when a service cannot be reached because of its
// setting in "ZdRemu.cfg": with the key empty, that no address is configured
// for the service and where to set it (file, section and key); with a value
// the caller found unusable, that this address is not valid (a user and
// password in a "Host" address shown as "***"). service names it as the user
// knows it ("el servicio de FUNes").
QString TxtCfgSinDireccion(const QString& service, const QString& section, const QString& key = QStringLiteral("Host"));

// Tests: a certificate file trusted instead of the system's ("" restores them).
void SetWebTestCaFile(const QString& path);
