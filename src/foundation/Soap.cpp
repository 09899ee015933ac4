/*
 * Posts SOAP envelopes over HTTP with libcurl and pulls element contents or attribute values out
 * of reply text by string searching. SoapPostXml rewrites the envelope through pugixml and posts
 * it with the time-out held in gTimeoutSec. It folds transport failures and non-2xx statuses into
 * one "Error: <number> - <text>" string, so callers test the returned text. XmlTagPos does the
 * 1-based searching, and XmlTagValue and XmlTagOrText cut the span it finds out of the text.
 */
#include "Soap.h"

#include <curl/curl.h>

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>

#include "Encodings.h"

namespace {

// Atomic so it can be set and read from different threads without a lock; each post reads it when
// setting its options, so a change affects only posts started later.
std::atomic<int> gTimeoutSec{60};

// curl_global_init must run before any easy handle is made and is not itself thread-safe;
// call_once has the first post on any thread run it exactly once.
void CurlInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning less than the chunk's full size would make libcurl abort the transfer.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  static_cast<QByteArray*>(user)->append(data, qsizetype(size * n));
  return size * n;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal Server Error").
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  // Header lines arrive with their line break, hence the trim; when redirects are followed each
  // status line overwrites the last, leaving the final response's phrase.
  const QByteArray line = QByteArray(data, qsizetype(size * n)).trimmed();
  if (line.startsWith("HTTP/")) {
    const qsizetype sp1 = line.indexOf(' ');
    // For "HTTP/1.1 500 Internal Server Error" sp1 is 8 and sp2 is 12, giving "Internal Server
    // Error"; "HTTP/2 500" has no second blank and leaves the phrase empty.
    const qsizetype sp2 = sp1 < 0 ? -1 : line.indexOf(' ', sp1 + 1);
    *static_cast<QByteArray*>(user) = sp2 < 0 ? QByteArray() : line.mid(sp2 + 1);
  }
  return size * n;
}

// The envelope as an XML document writes it back; "" when it is not well-formed.
QByteArray EnvelopeXml(const QString& envelope) {
  pugi::xml_document doc;
  const QByteArray in = envelope.toUtf8();
  // parse_default does not keep whitespace-only text between elements, so the posted body is the
  // envelope without indentation between tags.
  if (!doc.load_buffer(in.constData(), size_t(in.size()), pugi::parse_default | pugi::parse_declaration,
                       pugi::encoding_utf8))
    return QByteArray();
  // The declaration node parsed, when there is one, is written back as it is.
  std::ostringstream out;
  // format_no_declaration only stops pugixml from adding a declaration of its own.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

QString ErrorText(long number, const QString& description) {
  return QStringLiteral("Error: ") + QString::number(number) + QStringLiteral(" - ") + description;
}

// 1-based search: a from1 below 1 starts at the first character, and the result is the position or
// 0 when absent (indexOf's -1 plus 1); "b" in "abc" gives 2.
int IndexOfCi(const QString& text, const QString& what, int from1) {
  if (from1 < 1) from1 = 1;
  return int(text.indexOf(what, from1 - 1, Qt::CaseInsensitive) + 1);
}

int IndexOfCs(const QString& text, const QString& what, int from1) {
  if (from1 < 1) from1 = 1;
  return int(text.indexOf(what, from1 - 1, Qt::CaseSensitive) + 1);
}

}  // namespace

// Zero or negative seconds restore 60 rather than meaning no limit.
void SetSoapTimeout(int seconds) { gTimeoutSec = seconds > 0 ? seconds : 60; }

int SoapTimeout() { return gTimeoutSec; }

QString SoapPostXml(const QString& url, const QString& soapAction, const QString& envelope) {
  CurlInitOnce();
  CURL* curl = curl_easy_init();
  if (!curl) return ErrorText(-CURLE_FAILED_INIT, QStringLiteral("No se pudo iniciar la conexión HTTP"));

  const QByteArray body = EnvelopeXml(envelope);
  const QByteArray u = url.toUtf8();
  const QByteArray action = "SOAPAction: " + soapAction.toUtf8();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
  headers = curl_slist_append(headers, action.constData());
  // An "Expect:" header with no value stops libcurl from sending "Expect: 100-continue" and
  // waiting for the server's go-ahead.
  headers = curl_slist_append(headers, "Expect:");

  QByteArray reply, reason;
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, u.constData());
  // Both the first URL and every redirect target must be http or https; a sixth redirect fails the
  // transfer as a transport error.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // CURLOPT_POSTFIELDS keeps only the pointer, so body must stay alive until curl_easy_perform
  // returns; the explicit size spares libcurl a strlen.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reason);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  // Stops libcurl from using signals for time-outs, which it needs when transfers run on threads
  // other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(gTimeoutSec.load()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(gTimeoutSec.load()));

  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  const char* contentType = nullptr;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  QString result;
  // Transport errors are checked first; the error buffer's text is preferred, with
  // curl_easy_strerror when the buffer stayed empty.
  if (rc != CURLE_OK) {
    const QString desc = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
    result = ErrorText(-long(rc), desc);
  } else if (status < 200 || status >= 300) {
    const QString r = QString::fromLatin1(reason).trimmed();
    result = ErrorText(status, r.isEmpty() ? QStringLiteral("HTTP ") + QString::number(status) : r);
  } else {
    // Only a successful reply's body is decoded; an error reply's body is dropped.
    result = DecodeHttpBody(reply, QByteArray(contentType ? contentType : ""));
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

int XmlTagPos(const QString& text, const QString& spec, int nth, int start, int limit, int& end) {
  // "td|class" splits into tag "td" and attribute "class", each trimmed; with no bar, attr is
  // empty and the element's content is wanted.
  const qsizetype bar = spec.indexOf(u'|');
  const QString tag = (bar < 0 ? spec : spec.left(bar)).trimmed();
  const QString attr = bar < 0 ? QString() : spec.mid(bar + 1).trimmed();
  const int d = int(tag.size());
  const QString open1 = u'<' + tag + u'>';
  const QString open2 = u'<' + tag + u' ';
  const QString close = QStringLiteral("</") + tag + u'>';
  // A limit of 0 or below, including the -1 that XmlTagValue passes, sets no bound.
  auto beyond = [limit](int pos) { return limit > 0 && pos > limit; };

  end = 0;
  int e = start == 0 ? 1 : start;
  int count = 0;
  for (;;) {
    const int p1 = IndexOfCi(text, open1, e);
    const int p2 = IndexOfCi(text, open2, e);
    // The opening tag must be followed by '>' or a blank, so "td" never matches "<tdx>"; the
    // earlier of the two hits wins.
    const int p = (p1 && p2) ? std::min(p1, p2) : (p1 ? p1 : p2);
    if (p == 0 || beyond(p)) return -1;
    // s is the position of the tag name's last character: for "<td>" at p 1, s is 3.
    const int s = p + d;
    int contentStart = 0, contentEnd = 0, resume = 0;
    if (attr.isEmpty()) {
      int q = IndexOfCi(text, QStringLiteral("/>"), s + 2);
      int c = IndexOfCi(text, close, s + 2);
      if (beyond(q)) q = 0;
      if (beyond(c)) c = 0;
      if (q == 0 && c == 0) return -2;
      // A closing tag within the limit is used even when a "/>" comes before it.
      if (c > 0) {
        // Content starts after the first '>' from s, which also skips any attributes: for
        // "<td>x</td>" it runs from 5 to 6, the single "x".
        contentStart = IndexOfCs(text, QStringLiteral(">"), s) + 1;
        contentEnd = c;
        // Skips the d+3 characters of "</td>": 6+2+3 gives 11.
        resume = c + d + 3;
      } else {
        contentStart = contentEnd = p;
        resume = q + 2;
      }
    } else {
      int q = IndexOfCs(text, QStringLiteral("/>"), s + 1);
      int g = IndexOfCs(text, QStringLiteral(">"), s + 1);
      if (beyond(q)) q = 0;
      if (beyond(g)) g = 0;
      int step = 0;
      // "/>" ends in '>', so g is at most q+1; g before q means the tag ends with a plain '>'.
      if (g > 0 && (q == 0 || g < q)) {
        contentEnd = g;
        step = 1;
      } else {
        contentEnd = q;
        step = 2;
      }
      if (contentEnd == 0) return -2;
      // For "<td class=x>" the area runs from 4, the blank after the name, to 12, the '>', which
      // is " class=x".
      contentStart = s + step;
      resume = contentEnd + step;
    }
    ++count;
    // nth 0 takes the first element; a negative nth never equals count, so the search runs on to
    // -1 or -2.
    if (count == nth || nth == 0) {
      end = contentEnd;
      return contentStart;
    }
    e = resume;
  }
}

QString XmlTagValue(const QString& text, const QString& spec, int nth, int start, int& limit) {
  int end = 0;
  const int pos = XmlTagPos(text, spec, nth, start, limit, end);
  if (pos <= 0) return QString();
  // Turns the 1-based span [pos, end), with end excluded, into a mid call.
  const QString piece = text.mid(pos - 1, std::max(0, end - pos));
  if (limit == -1) limit = end;
  const qsizetype bar = spec.indexOf(u'|');
  if (bar < 0) return piece;
  const QString attr = spec.mid(bar + 1).trimmed();
  qsizetype eq = piece.indexOf(attr + u'=', 0, Qt::CaseInsensitive);
  qsizetype after = eq < 0 ? -1 : eq + attr.size() + 1;
  if (eq < 0) {
    eq = piece.indexOf(attr + QStringLiteral(" ="), 0, Qt::CaseInsensitive);
    if (eq < 0) return QString();
    after = eq + attr.size() + 2;
  }
  // For <td class="n">, piece is ` class="n"`, eq 1 and after 7 at the opening quote; the closing
  // quote at 9 gives "n", and an unclosed quote gives "".
  if (after < piece.size() && piece[after] == u'"') {
    const qsizetype close = piece.indexOf(u'"', after + 1);
    return close < 0 ? QString() : piece.mid(after + 1, close - after - 1);
  }
  const qsizetype blank = piece.indexOf(u' ', after);
  return blank < 0 ? piece.mid(after) : piece.mid(after, blank - after);
}

QString XmlTagValue(const QString& text, const QString& spec, int nth, int start) {
  int limit = 0;
  return XmlTagValue(text, spec, nth, start, limit);
}

QString XmlTagOrText(const QString& text, const QString& tag) {
  // The check is case-sensitive and also matches "<tagx"; if "<tag" appears but no element
  // matches, the result is "" rather than the text.
  if (text.contains(u'<' + tag, Qt::CaseSensitive)) return XmlTagValue(text, tag, 1, 0);
  return text;
}
