/*
 * Builds a MIME message and sends it over SMTP with libcurl, then turns the outcome into a MailErr
 * code and a Spanish cause. SendMail5 maps an account record onto a CdoMail. CdoMail::Send splits
 * the sender, assembles the message with BuildMailMessage (header texts forced onto one line, text
 * as quoted-printable, files as base64) and runs curl_easy_perform on a worker thread through
 * RunKeepingUiAlive. During the transfer, OnDebug records the server's replies, the verbs sent and
 * the last refusal into a Transfer; Send classifies a failure from these and Causa words it.
 * gTestCaFile and gTestImplicitTlsPort, set only through the SetMailTest functions, change the CA
 * file and the port treated as implicit TLS.
 */
#include "SendMail.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <thread>

#include "AppState.h"
#include "Encodings.h"
#include "Ini.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "SysInfo.h"

namespace {

// Empty means the CAINFO option is not set, so libcurl keeps its own certificate store.
QString gTestCaFile;
int gTestImplicitTlsPort = 0;

// curl_global_init must run once before any handle is created; call_once keeps two first sends
// from running it twice.
void CurlInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ------------------------------------------------------------ header texts

// Control characters (CR and LF among them) become blanks: a header value
// stays on its own line whatever was typed.
QString HeaderSafe(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c.unicode() < 32 || c.unicode() == 127) c = u' ';
  return out;
}

bool IsPlainAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 32 || c.unicode() > 126) return false;
  return true;
}

// A display name as a header phrase: quoted when ASCII, else encoded words
// of UTF-8 (no more than 45 bytes of text each, characters kept whole).
QByteArray EncodeDisplayName(const QString& rawName) {
  const QString name = HeaderSafe(rawName).trimmed();
  if (IsPlainAscii(name)) {
    QString q = name;
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    // Backslashes are escaped before quotes, so the backslash added in front of a quote is not
    // doubled. For example, He said "hi" becomes "He said \"hi\"".
    return '"' + q.toLatin1() + '"';
  }
  QByteArray out;
  QByteArray chunk;
  auto flush = [&] {
    if (chunk.isEmpty()) return;
    if (!out.isEmpty()) out += "\r\n ";
    // 45 bytes of UTF-8 make 60 base64 characters, so each encoded word with "=?UTF-8?B?" and "?="
    // is 72 characters long. Each word after the first goes on a folded line that starts with a
    // blank.
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (int i = 0; i < name.size(); ++i) {
    QString ch(name[i]);
    // A surrogate pair is taken as one character, so its 4 UTF-8 bytes never split across two
    // encoded words.
    if (name[i].isHighSurrogate() && i + 1 < name.size()) ch += name[++i];
    const QByteArray b = ch.toUtf8();
    if (chunk.size() + b.size() > 45) flush();
    chunk += b;
  }
  flush();
  return out;
}

// The address of "Name <addr>" or of a bare address, without blanks or controls.
QString BareAddress(const QString& s) {
  QString a = s;
  const qsizetype lt = a.lastIndexOf(u'<');
  if (lt >= 0) {
    const qsizetype gt = a.indexOf(u'>', lt);
    a = a.mid(lt + 1, gt < 0 ? -1 : gt - lt - 1);
  }
  a = HeaderSafe(a);
  a.remove(u' ');
  return a;
}

QByteArray AddressHeader(const QStringList& list) {
  QByteArray out;
  for (const QString& a : list) {
    if (!out.isEmpty()) out += ",\r\n ";
    out += BareAddress(a).toUtf8();
  }
  return out;
}

QByteArray RfcDate(const QDateTime& now) {
  // For example, UTC-3 gives offsetFromUtc -10800, off -180, sign '-' and a 180, so the zone reads
  // "-0300". The C locale keeps the day and month names in English, as the Date header needs.
  const int off = now.offsetFromUtc() / 60;
  const QChar sign = off < 0 ? u'-' : u'+';
  const int a = off < 0 ? -off : off;
  return (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + sign +
          QStringLiteral("%1%2").arg(a / 60, 2, 10, QChar(u'0')).arg(a % 60, 2, 10, QChar(u'0')))
      .toLatin1();
}

// ------------------------------------------------------------ body texts

QByteArray NormaliseLineEnds(QByteArray b) {
  // Every CR LF, lone CR or lone LF ends as exactly one CR LF. CR LF is first reduced to LF so it
  // is not doubled.
  b.replace("\r\n", "\n");
  b.replace('\r', '\n');
  b.replace("\n", "\r\n");
  return b;
}

// Quoted-printable (RFC 2045) of UTF-8 text with CR LF lines kept as hard breaks.
QByteArray QuotedPrintable(const QString& text) {
  static const char* hex = "0123456789ABCDEF";
  const QByteArray src = NormaliseLineEnds(text.toUtf8());
  const QList<QByteArray> lines = src.split('\n');
  QByteArray out;
  for (int li = 0; li < lines.size(); ++li) {
    QByteArray line = lines[li];
    // After the split on LF, every line but the last still ends in the CR of its CR LF.
    if (line.endsWith('\r')) line.chop(1);
    int col = 0;
    for (int i = 0; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      const bool last = i == line.size() - 1;
      QByteArray tok;
      // A blank or tab is kept literally unless it ends the line; there it is encoded (a trailing
      // space becomes "=20"). '=' and every byte outside 33..126 become "=" plus two hex digits;
      // for example, "é" gives "=C3=A9".
      if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
        tok = QByteArray(1, char(c));
      else
        tok = QByteArray("=") + hex[c >> 4] + hex[c & 15];
      // A line holds at most 75 characters plus the "=" of a soft break, 76 in all. An encoded
      // triplet is never split by the break.
      if (col + tok.size() > 75) {
        out += "=\r\n";
        col = 0;
      }
      out += tok;
      col += int(tok.size());
    }
    // Lines are joined with CR LF, which quoted-printable keeps as hard breaks. Nothing follows
    // the last line.
    if (li < lines.size() - 1) out += "\r\n";
  }
  return out;
}

QByteArray Base64Lines(const QByteArray& data) {
  const QByteArray b = data.toBase64();
  QByteArray out;
  for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
  return out;
}

QByteArray NewBoundary() {
  // A fresh UUID on each call gives nested multiparts different boundaries. "=_" cannot occur in
  // quoted-printable or base64 content.
  return "=_zdr_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
}

QByteArray TextPart(const char* subtype, const QString& text) {
  return QByteArray("Content-Type: text/") + subtype + "; charset=\"utf-8\"\r\n" +
         "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + QuotedPrintable(text) + "\r\n";
}

// The file name parameter: plain when ASCII, else RFC 2231 with UTF-8.
QByteArray FileNameParams(const QString& rawName) {
  const QString name = HeaderSafe(rawName);
  if (IsPlainAscii(name)) {
    QString q = name;
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return "; filename=\"" + q.toLatin1() + '"';
  }
  // For example, "año.pdf" becomes filename*=UTF-8''a%C3%B1o.pdf.
  return "; filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

// ------------------------------------------------------------ transfer

struct Transfer {
  // payload is the whole message to upload; sent counts the bytes already handed to libcurl.
  QByteArray payload;
  qsizetype sent = 0;
  // What the server answered last (for the error text) and the command it
  // answered; nothing the client sends is kept but the verbs and the
  // recipients' addresses.
  QByteArray lastReply;
  int lastReplyCode = 0;
  QByteArray lastCommand;
  // Incoming bytes not yet closed by a line feed, because one reply line can arrive over several
  // callbacks.
  QByteArray pendingIn;
  // The last refusal (a reply of 400 or more) and the command it answered:
  // the QUIT that follows a refusal must not hide it.
  QByteArray refusal;
  int refusalCode = 0;
  QByteArray refusedCommand;
  QByteArray lastRcpt;  // the address of the last RCPT sent
};

// libcurl's read callback copies up to size*n bytes from sent onwards. It returns 0 once the
// payload is used up, which ends the upload.
size_t ReadPayload(char* buf, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const qsizetype room = qsizetype(size * n);
  const qsizetype left = t->payload.size() - t->sent;
  const qsizetype k = left < room ? left : room;
  if (k > 0) memcpy(buf, t->payload.constData() + t->sent, size_t(k));
  t->sent += k;
  return size_t(k);
}

// Keeps the server's reply lines and the verb of each command (never its
// arguments: AUTH carries the credentials).
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (type == CURLINFO_HEADER_IN) {
    t->pendingIn += QByteArray(data, qsizetype(size));
    qsizetype nl;
    while ((nl = t->pendingIn.indexOf('\n')) >= 0) {
      const QByteArray line = t->pendingIn.left(nl).trimmed();
      t->pendingIn.remove(0, nl + 1);
      // A line beginning with three digits is a reply; for example, "535 5.7.8 ..." gives code
      // 535. Its text is cut to 512 bytes.
      if (line.size() >= 3 && isdigit(uchar(line[0])) && isdigit(uchar(line[1])) && isdigit(uchar(line[2]))) {
        t->lastReplyCode = line.left(3).toInt();
        t->lastReply = line.left(512);
        // The refusal is not cleared by later replies, so the answer to QUIT does not replace it.
        if (t->lastReplyCode >= 400) {
          t->refusalCode = t->lastReplyCode;
          t->refusal = t->lastReply;
          t->refusedCommand = t->lastCommand;
        }
      }
    }
  } else if (type == CURLINFO_HEADER_OUT) {
    // Only a known verb is kept: the lines of an AUTH LOGIN exchange are
    // the credentials themselves.
    QByteArray verb = QByteArray(data, qsizetype(size < 9 ? size : 9)).toUpper();
    const qsizetype sp = verb.indexOf(' ');
    if (sp >= 0) verb.truncate(sp);
    verb = verb.trimmed();
    static const QByteArrayList known{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                      "RCPT", "DATA", "QUIT",     "RSET"};
    if (known.contains(verb)) t->lastCommand = verb;
    if (verb == "RCPT") {
      // "RCPT TO:<address>": the address is no secret and names a refusal.
      const QByteArray line(data, qsizetype(size));
      // The address lies between the first '<' and the next '>'. Without both, lastRcpt becomes
      // empty.
      const qsizetype lt = line.indexOf('<'), gt = line.indexOf('>', lt + 1);
      t->lastRcpt = lt >= 0 && gt > lt ? line.mid(lt + 1, gt - lt - 1) : QByteArray();
    }
  }
  return 0;
}

bool ValidHost(const QString& h) {
  // A host name is letters, digits, '.', '_' and '-', starting and ending with a letter or digit.
  // A text with a colon made only of hex digits, colons and dots is taken as IPv6. An empty host
  // or one with blanks fails, and Send then reports BadServerName without connecting.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?$"));
  static const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
  return name.match(h).hasMatch() || (h.contains(u':') && v6.match(h).hasMatch());
}

// The name this computer gives itself in EHLO: the computer's name, letters,
// digits, "." and "-" only.
QString EhloName() {
  QString n = GetPcName();
  n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")));
  return n.isEmpty() ? QStringLiteral("localhost") : n;
}

// Runs the blocking work on a thread of its own while this thread keeps the
// windows painted (no user input is handled meanwhile).
void RunKeepingUiAlive(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object, or away from its main thread, there are no windows to keep
  // painted, so the work runs right here.
  if (!app || QThread::currentThread() != app->thread()) {
    work();
    return;
  }
  std::atomic<bool> done{false};
  // The thread uses this frame's work and done by reference; the wait loop and join keep the frame
  // alive until the thread ends.
  std::thread th([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  th.join();
}

// These are failures where no full SMTP exchange took place: name lookup, connection, timeout, TLS
// setup or certificate checks, or a missing or malformed answer. Send counts them as ConnectFailed
// only before DATA.
bool IsConnectFailure(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
      return true;
    default:
      return false;
  }
}

// A refusal for want of a login or by the server's policy (530, or an
// enhanced status 5.7.x / 4.7.x), not for the address itself.
bool RechazoPorPolitica(const QString& reply) {
  // For example, "530 5.7.0 Authentication required" and "550 5.7.1 Relaying denied" match, but
  // "550 5.1.1 User unknown" does not.
  static const QRegularExpression politica(QStringLiteral("^(530\\b|\\d{3}[ -][45]\\.7\\.)"));
  return politica.match(reply).hasMatch();
}

// A sentence of a message in the middle of a line: its first letter small,
// no final period.
QString EnLinea(QString s) {
  s = s.trimmed();
  if (s.endsWith(u'.')) s.chop(1);
  // The first letter is lowered only when the second is not a capital, so "SMTP ..." keeps its
  // case. For example, "Falta configurar el servidor." becomes "falta configurar el servidor".
  if (s.size() > 1 && s[0].isUpper() && !s[1].isUpper()) s[0] = s[0].toLower();
  return s;
}

QString Mayuscula(QString s) {
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

}  // namespace

// These are codes for failures that do not depend on the recipient. 2 is SendMail5's missing
// server or port. -1 is Send's failed libcurl handle. -2 is Send's missing user or MailLiqEmpl's
// missing text. The four MailErr codes are a bad host name, no connection, a refused login and a
// refused sender.
bool MailFallaDeCuenta(int32_t result) {
  return result == 2 || result == -1 || result == -2 || result == MailErr::BadServerName ||
         result == MailErr::ConnectFailed || result == MailErr::LoginFailed || result == MailErr::SenderRefused;
}

QString CdoMail::Causa(int32_t result) const {
  QString causa;
  if (result == MailErr::LoginFailed)
    causa = QStringLiteral("el servidor de correo rechazó el usuario o la clave");
  else if (result == MailErr::RecipientsRefused)
    causa = QStringLiteral("el servidor de correo rechazó el destinatario ") + HeaderSafe(RcptRechazado);
  else if (result == MailErr::SenderRefused)
    causa = QStringLiteral("el servidor de correo rechazó el remitente ") + BareAddress(From);
  else if (result == MailErr::ConnectFailed)
    causa = QStringLiteral("no se pudo conectar con el servidor de correo ") + HeaderSafe(SmtpServer.trimmed()) +
            u':' + QString::number(Port);
  else if (result == MailErr::SendFailed)
    causa = QStringLiteral("el correo no se pudo enviar");
  // Codes with no wording here, AttachmentUnreadable among them, give the stored error text as an
  // in-line phrase.
  if (causa.isEmpty()) return EnLinea(ErrMsg);
  return ErrMsg.trimmed().isEmpty() ? causa : causa + QStringLiteral(" (") + ErrMsg.trimmed() + u')';
}

void SetMailTestCaFile(const QString& path) {
  gTestCaFile = path;
}

void SetMailTestImplicitTlsPort(int port) {
  gTestImplicitTlsPort = port;
}

QString MailHexCode(int32_t code) {
  // Negative codes show as their 32-bit two's complement; for example, -2 gives "FFFFFFFE".
  return QString::number(uint32_t(code), 16).toUpper();
}

QStringList MailAddressList(const QString& list) {
  QStringList out;
  for (const QString& part : QString(list).replace(u',', u';').split(u';')) {
    const QString a = part.trimmed();
    if (!a.isEmpty()) out << a;
  }
  return out;
}

QString MailHtmlBody(const QString& message) {
  // "<" and ">" typed in the message are escaped before the line marks go in.
  QString h = HtmlEscapeText(message, true);
  // CR LF is replaced before lone LF, so each line break gives exactly one <br>.
  h = StrReemplaza(h, QStringLiteral("\r\n"), QStringLiteral("<br>"), 1);
  h = StrReemplaza(h, QStringLiteral("\n"), QStringLiteral("<br>"), 1);
  h = QStringLiteral("<html><body>") + h;
  // Each <br> is followed by CR LF, so the HTML source keeps the message's lines instead of one
  // long line.
  h.replace(QStringLiteral("<br>"), QStringLiteral("<br>\r\n"));
  return h + QStringLiteral("<br></body></html>");
}

int32_t MailTransportCode(const QString& errMsg) {
  // The code runs from this phrase up to the next '.'. For example, "...Code was 0x1A." gives 26
  // and "...Code was 42." gives 42. A missing phrase, a missing period, or an empty or non-numeric
  // code gives 0.
  static const QString key = QStringLiteral("Transport error Code was ");
  const qsizetype p = errMsg.indexOf(key, 0, Qt::CaseInsensitive);
  if (p < 0) return 0;
  const qsizetype start = p + key.size();
  const qsizetype dot = errMsg.indexOf(u'.', start);
  if (dot < 0) return 0;
  const QString code = errMsg.mid(start, dot - start).trimmed();
  if (code.isEmpty()) return 0;
  bool ok = false;
  if (code.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
    const qulonglong v = code.mid(2).toULongLong(&ok, 16);
    // Hex values pass through uint32_t, so a value above 0x7FFFFFFF comes out negative.
    return ok ? int32_t(uint32_t(v)) : 0;
  }
  const qlonglong v = code.toLongLong(&ok, 10);
  return ok ? int32_t(v) : 0;
}

bool BuildMailMessage(const MailMessageParts& p, QByteArray* out, QString* error) {
  struct Att {
    QString name, type;
    QByteArray data;
  };
  std::vector<Att> atts;
  QMimeDatabase mimes;
  // Every attachment is read in full before any header is written. The first file that cannot be
  // opened ends the build, returning false with its path and the system's reason in *error.
  for (const QString& path : p.attachments) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error)
        *error = QStringLiteral("No se pudo leer el archivo adjunto '") + path + QStringLiteral("': ") +
                 f.errorString();
      return false;
    }
    atts.push_back({QFileInfo(path).fileName(),
                    mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name(), f.readAll()});
  }

  QByteArray m;
  m += "Date: " + RfcDate(QDateTime::currentDateTime()) + "\r\n";
  const QString fromAddr = BareAddress(p.fromAddr);
  const QString name = HeaderSafe(p.fromName).trimmed();
  m += "From: " + (name.isEmpty() ? QByteArray() : EncodeDisplayName(name) + ' ') + '<' + fromAddr.toUtf8() +
       ">\r\n";
  // Reply-To is written only when BareAddress leaves an address. It may hold several addresses,
  // separated by ',' or ';'.
  if (!BareAddress(p.replyTo).isEmpty())
    m += "Reply-To: " + AddressHeader(MailAddressList(p.replyTo)) + "\r\n";
  if (!p.to.isEmpty()) m += "To: " + AddressHeader(p.to) + "\r\n";
  if (!p.cc.isEmpty()) m += "Cc: " + AddressHeader(p.cc) + "\r\n";
  m += "Subject: " + HeaderSafe(p.subject).toUtf8() + "\r\n";
  const qsizetype at = fromAddr.indexOf(u'@');
  const QString domain = at < 0 ? QStringLiteral("localhost") : fromAddr.mid(at + 1);
  m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + '@' + domain.toUtf8() +
       ">\r\n";
  m += "MIME-Version: 1.0\r\n";

  // The readable body: both alternatives when there are two, else the one.
  QByteArray body;
  QByteArray bodyType;
  if (!p.text.isEmpty() && !p.html.isEmpty()) {
    const QByteArray b = NewBoundary();
    bodyType = "Content-Type: multipart/alternative; boundary=\"" + b + "\"\r\n";
    body = "--" + b + "\r\n" + TextPart("plain", p.text) + "--" + b + "\r\n" + TextPart("html", p.html) +
           "--" + b + "--\r\n";
  } else {
    // With only HTML, the HTML part goes alone. With neither text nor HTML, an empty plain part is
    // sent.
    const QByteArray part = p.html.isEmpty() ? TextPart("plain", p.text) : TextPart("html", p.html);
    const qsizetype split = part.indexOf("\r\n\r\n");
    // The part is split at its blank line. bodyType keeps the headers with their final CR LF, and
    // body starts after the four bytes of "\r\n\r\n", so the headers can be promoted to the
    // message or to the first mixed part.
    bodyType = part.left(split + 2);
    body = part.mid(split + 4);
  }

  if (atts.empty()) {
    // With no attachments, the body's own Content-Type becomes the message's, and the CR LF added
    // here is the blank line that ends the headers.
    m += bodyType + "\r\n" + body;
  } else {
    const QByteArray b = NewBoundary();
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    m += "--" + b + "\r\n" + bodyType + "\r\n" + body;
    for (const Att& a : atts) {
      const QByteArray fn = FileNameParams(a.name);
      m += "--" + b + "\r\n";
      m += "Content-Type: " + a.type.toLatin1() + "\r\n";
      m += "Content-Transfer-Encoding: base64\r\n";
      m += "Content-Disposition: attachment" + fn + "\r\n\r\n";
      m += Base64Lines(a.data);
    }
    m += "--" + b + "--\r\n";
  }
  *out = m;
  return true;
}

int32_t CdoMail::Send(const QString& to, const QString& subject, const QString& message,
                      const QString& htmlMessage, const QString& cc, const QString& bcc) {
  // -1 survives only on the early no-handle return; every later path sets result.
  int32_t result = -1;
  ErrMsg.clear();
  TranspErr = 0;
  RcptRechazado.clear();
  CurlInitOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    ErrMsg = QStringLiteral("Error 0x") + MailHexCode(CURLE_FAILED_INIT) +
             QStringLiteral(" al crear la conexión SMTP. ") +
             QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
    WriteLogMes(QStringLiteral("cdo.Send: ") + ErrMsg);
    return -1;
  }

  // Authentication requested without a user fails with -2 before any message is built or any
  // connection is made.
  if (Autenticate != 0 && User.isEmpty()) {
    ErrMsg = QStringLiteral("Falta usuario y clave para el SMTP.");
    WriteLogMes(QStringLiteral("cdo.Send: ") + ErrMsg);
    curl_easy_cleanup(curl);
    return -2;
  }

  if (gTraceOn)
    WriteLogMes(QStringLiteral("cdo.Send: Smtp=") + SmtpServer + QStringLiteral(", Port=") +
                QString::number(Port) + QStringLiteral(", SendUsing=") + QString::number(SendUsing) +
                QStringLiteral(", Autenticate=") + QString::number(Autenticate) + QStringLiteral(", User=") +
                User + QStringLiteral(", Len(Psw)=") + QString::number(Password.size()) +
                QStringLiteral(", SSL=") + (bUseSSL ? QStringLiteral("True") : QStringLiteral("False")) +
                QStringLiteral(", TimeOut=") + QString::number(TimeOut) + QStringLiteral(", From=") + From);

  // The message.
  MailMessageParts parts;
  {
    const qsizetype lt = From.lastIndexOf(u'<');
    parts.fromName = lt < 0 ? QString() : From.left(lt);
    parts.fromAddr = lt < 0 ? From : From.mid(lt);
  }
  parts.replyTo = ReplyTo;
  parts.to = MailAddressList(to);
  parts.cc = MailAddressList(cc);
  parts.subject = QEncodeSubject(subject);
  parts.text = message;
  parts.html = htmlMessage;
  if (!Attachment.isEmpty()) parts.attachments << Attachment;
  if (!Attachment2.isEmpty()) parts.attachments << Attachment2;

  Transfer t;
  QString buildError;
  const QString host = SmtpServer.trimmed();
  // Bcc addresses get a RCPT command but appear in no header.
  const QStringList rcpts = parts.to + parts.cc + MailAddressList(bcc);
  CURLcode rc = CURLE_OK;
  // An unreadable attachment is checked first, then an invalid host; either one ends the send
  // without connecting.
  if (!BuildMailMessage(parts, &t.payload, &buildError)) {
    result = MailErr::AttachmentUnreadable;
    ErrMsg = buildError;
  } else if (!ValidHost(host)) {
    result = MailErr::BadServerName;
    ErrMsg = QStringLiteral("El nombre del servidor SMTP no es válido: [") + HeaderSafe(host) + u']';
  } else {
    // SSL on port 465, or on the test port, uses TLS from the first byte (smtps). SSL on any other
    // port starts as plain SMTP, and CURLUSESSL_ALL then requires STARTTLS.
    const bool implicitTls =
        bUseSSL && (Port == 465 || (gTestImplicitTlsPort > 0 && Port == gTestImplicitTlsPort));
    // An IPv6 address goes in brackets so its colons are not read as the port separator.
    const QString hostPart = host.contains(u':') ? u'[' + host + u']' : host;
    // The URL's path is the domain libcurl sends in EHLO.
    const QByteArray url = ((implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) +
                            hostPart + u':' + QString::number(Port) + u'/' + EhloName())
                               .toUtf8();
    const QByteArray mailFrom = '<' + BareAddress(parts.fromAddr).toUtf8() + '>';
    curl_slist* rcptList = nullptr;
    for (const QString& r : rcpts)
      rcptList = curl_slist_append(rcptList, ('<' + BareAddress(r).toUtf8() + '>').constData());
    const QByteArray user = User.toUtf8();
    const QByteArray pass = Password.toUtf8();
    const QByteArray ca = gTestCaFile.toUtf8();
    // A TimeOut of 0 or less means 30 seconds.
    const long timeout = TimeOut > 0 ? TimeOut : 30;
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(bUseSSL ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Without authentication, no user or password is given to libcurl, so no AUTH is sent.
    if (Autenticate != 0) {
      curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcptList);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &t);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(t.payload.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // A transfer that moves less than 1 byte per second for timeout seconds is aborted. This
    // covers a server that goes silent in the middle of the message.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    // Stops libcurl from using signals for its timeouts, because perform runs on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    // The debug hook keeps the server's replies for the error text; nothing
    // of it is written anywhere.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &t);
    // The debug hook is called only while VERBOSE is on.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    RunKeepingUiAlive([&] { rc = curl_easy_perform(curl); });
    curl_slist_free_all(rcptList);

    if (rc == CURLE_OK) {
      result = 0;
    } else {
      const bool refused = t.refusalCode >= 400;
      // The order decides the result. A login denial reported by libcurl wins, then the command
      // the server refused. A connection or receive failure is ConnectFailed only before DATA;
      // once the message has started, it is SendFailed.
      if (rc == CURLE_LOGIN_DENIED)
        result = MailErr::LoginFailed;
      else if (refused && t.refusedCommand == "RCPT")
        result = MailErr::RecipientsRefused;
      else if (refused && t.refusedCommand == "MAIL")
        result = MailErr::SenderRefused;
      else if (refused && t.refusedCommand == "AUTH")
        result = MailErr::LoginFailed;
      else if (IsConnectFailure(rc) && t.lastCommand != "DATA")
        result = MailErr::ConnectFailed;
      else
        result = MailErr::SendFailed;
      // A server refusal's own text is preferred, then libcurl's detailed message, then the
      // generic text for rc.
      if (refused)
        ErrMsg = QString::fromUtf8(t.refusal);
      else
        ErrMsg = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
      if (result == MailErr::RecipientsRefused) RcptRechazado = QString::fromUtf8(t.lastRcpt);
    }
  }
  curl_easy_cleanup(curl);

  if (result != 0) {
    WriteLogMes(QStringLiteral("cdo.Send: error 0x") + MailHexCode(result) + QStringLiteral(" al enviar a ") +
                rcpts.join(QStringLiteral(", ")) + QStringLiteral(", ") + ErrMsg);
    TranspErr = MailTransportCode(ErrMsg);
    if (TranspErr == MailErr::LoginFailed || result == MailErr::LoginFailed)
      WriteLogMes(QStringLiteral("cdo.Send: verifique usuario y clave."));
    else if (result == MailErr::RecipientsRefused && RechazoPorPolitica(ErrMsg))
      WriteLogMes(QStringLiteral("cdo.Send: seguramente falta usuario y clave."));
    else if (result == MailErr::RecipientsRefused)
      WriteLogMes(QStringLiteral("cdo.Send: ") + Causa(result) + u'.');
  } else {
    DbgTrace(QStringLiteral("Correo enviado a ") + to + QStringLiteral(", subj:[") + subject + u']');
  }
  return result;
}

int32_t SendMail5(const MailAccountCfg& acct, const QString& to, const QString& cc, const QString& subject,
                  const QString& message, const QString& attachment, bool showMsgs,
                  const QString& attachment2, QString* causa) {
  if (causa) causa->clear();
  // A server name of 7 characters or fewer, or a port of 0 or 1, counts as not configured. It
  // returns 2 before anything is built.
  if (acct.Smtp.size() <= 7 || acct.Port <= 1) {
    WriteLogMes(QStringLiteral("SendMail5: falta configurar servidor SMTP y Puerto: [") + acct.Smtp +
                QStringLiteral("], Port=") + QString::number(acct.Port));
    const QString msg = QStringLiteral("Falta configurar el servidor SMTP y el puerto para el envío de correos.");
    if (causa) *causa = EnLinea(msg);
    if (showMsgs) MsgAviso(msg, MsgStyle::Exclamation);
    return 2;
  }
  // When To and Cc both have 4 characters or fewer, there are no recipients and the call returns
  // 1.
  if (to.size() <= 4 && cc.size() <= 4) {
    WriteLogMes(QStringLiteral("SendMail5: No hay destinatarios para: ") + subject);
    const QString msg = QStringLiteral("No hay destinatarios para: ") + subject;
    if (causa) *causa = EnLinea(msg);
    if (showMsgs) MsgAviso(msg, MsgStyle::Exclamation);
    return 1;
  }
  CdoMail mail;
  mail.SmtpServer = acct.Smtp;
  mail.User = acct.Account;
  // A password is passed only when the account names a user and one is stored. Otherwise the mail
  // goes without AUTH, so Send's -2 check is never reached from here.
  if (MailAccountNeedsLogin(acct) && !acct.Passw.isEmpty()) {
    mail.Autenticate = 1;
    mail.Password = acct.Passw;
  } else {
    mail.Autenticate = 0;
  }
  // Joined without a blank as "nFrom<eFrom>"; Send splits it again at the last '<'.
  mail.From = acct.nFrom + u'<' + acct.eFrom.trimmed() + u'>';
  if (ChkEmailAddr(acct.eReplyTo)) mail.ReplyTo = acct.eReplyTo;
  // Every mail carries the plain message together with its HTML form.
  const QString html = MailHtmlBody(message);
  if (!attachment.trimmed().isEmpty()) mail.Attachment = attachment;
  if (!attachment2.trimmed().isEmpty()) mail.Attachment2 = attachment2;
  // The timeout comes from [email] timeout in the user INI file, default "30". A value that is not
  // a number gives 0, and Send then uses 30.
  mail.TimeOut =
      ReadIniKey(gIniFile, QStringLiteral("email"), QStringLiteral("timeout"), QStringLiteral("30")).toInt();
  mail.bUseSSL = acct.SSL;
  mail.Port = acct.Port;
  DbgTrace(QStringLiteral("SendMail: a mCDO.Send"));
  const int32_t result = mail.Send(to, subject, message, html, cc, QString());
  if (result != 0) {
    const QString porque = mail.Causa(result);
    if (causa) *causa = porque;
    // The box shows the hex code, every To and Cc address, and the cause with its first letter
    // raised.
    if (showMsgs)
      MsgAviso(QStringLiteral("Error 0x") + MailHexCode(result) + QStringLiteral(" al enviar el correo a ") +
                   (MailAddressList(to) + MailAddressList(cc)).join(QStringLiteral(", ")) + QStringLiteral(".\r\n") +
                   Mayuscula(porque),
               MsgStyle::Exclamation);
  }
  return result;
}
