/*
 * Tests SoapPostXml against a one-request HTTP server on the loopback address. It also tests the
 * tag readers XmlTagValue, XmlTagPos and XmlTagOrText. The server thread accepts one connection
 * and reads the request up to its Content-Length. It then stores the request and answers with the
 * status, type and body it was built with, or stays silent so the post times out. The request is
 * stored before the answer is sent, so tests read it only after the post has returned.
 * TimeoutGuard puts back the global post time-out after a test shortens it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <thread>

#include "Soap.h"

namespace {

// A one-request HTTP server on 127.0.0.1 in a thread of its own (the post
// under test blocks the calling thread). It records the request and answers
// with a status line and body, or keeps silent until stopped.
class SoapHttpServer {
 public:
  // Binds port 0 on loopback so the system picks a free port, which is read back with getsockname.
  // The thread starts serving at once, so the port is known before any post.
  SoapHttpServer(QByteArray statusLine, QByteArray body, QByteArray contentType = "text/xml; charset=utf-8",
                  bool silent = false)
      : status_(std::move(statusLine)), body_(std::move(body)), type_(std::move(contentType)), silent_(silent) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Sets stop_ and joins the thread before closing the listening socket. Serve checks stop_
  // between its waits.
  ~SoapHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  QString url(const char* path = "/svc") const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
  // The request as received (complete once the post has returned).
  QByteArray request() const { return request_; }

 private:
  // True when fd has data, or a connection to accept, within ms milliseconds.
  bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void Serve() {
    // Polls up to 100 times, 100 ms each, for a client. If none comes or stop_ is set, it returns
    // without recording a request.
    int c = -1;
    for (int i = 0; i < 100 && !stop_ && c < 0; ++i)
      if (WaitReadable(fd_, 100)) c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    QByteArray req;
    char buf[4096];
    // need is the byte count of the head plus the body, known once the blank line that ends the
    // head has arrived. For a head ending at index 100 with Content-Length 10, need is 100 + 4 +
    // 10 = 114. A head without Content-Length counts as an empty body.
    qsizetype need = -1;
    // Reading also stops when the client closes or sends nothing for 2 seconds.
    while (!stop_ && WaitReadable(c, 2000)) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, n);
      const qsizetype h = req.indexOf("\r\n\r\n");
      if (h >= 0 && need < 0) {
        const QByteArray lower = req.left(h).toLower();
        const qsizetype cl = lower.indexOf("content-length:");
        // 15 is the length of "content-length:", so the value starts right after it and runs to
        // the end of that header line.
        need = h + 4 + (cl < 0 ? 0 : lower.mid(cl + 15, lower.indexOf("\r\n", cl) - cl - 15).trimmed().toLong());
      }
      if (need >= 0 && req.size() >= need) break;
    }
    request_ = req;
    // A silent server keeps the connection open without answering until the destructor sets stop_.
    if (silent_) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else {
      // Connection: close and an exact Content-Length let the client know where the body ends.
      const QByteArray out = "HTTP/1.1 " + status_ + "\r\nContent-Type: " + type_ +
                             "\r\nContent-Length: " + QByteArray::number(body_.size()) +
                             "\r\nConnection: close\r\n\r\n" + body_;
      ::send(c, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
    }
    ::close(c);
  }

  QByteArray status_, body_, type_;
  bool silent_;
  int fd_ = -1;
  int port_ = 0;
  // Atomic because the test thread writes it and the server thread reads it.
  std::atomic<bool> stop_{false};
  QByteArray request_;
  std::thread thread_;
};

// An indented, multi-line envelope with a non-ASCII name. The first test checks how its body
// arrives at the server.
const QString kEnvelope = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
    "  <soap:Body>\n    <Consulta><Rut>12345678</Rut><Nombre>Muñoz</Nombre></Consulta>\n  </soap:Body>\n"
    "</soap:Envelope>\n");

// Restores the post time-out after a test that shortens it.
struct TimeoutGuard {
  // Reads the time-out when the guard is built, before the test changes it.
  int old = SoapTimeout();
  ~TimeoutGuard() { SetSoapTimeout(old); }
};

}  // namespace

TEST(SoapPostXml, PostsTheEnvelopeAndReturnsTheReply) {
  const QByteArray reply = "<r><Msg>Año ñandú</Msg></r>";
  SoapHttpServer server("200 OK", reply);
  // The reply body is decoded as UTF-8, per its content type, and returned whole.
  const QString got = SoapPostXml(server.url(), "urn:consulta#Rut", kEnvelope);
  EXPECT_EQ(got, QString::fromUtf8(reply));

  const QByteArray req = server.request();
  // The post goes to the path of the URL, with the SOAPAction as given and the text/xml type.
  EXPECT_TRUE(req.startsWith("POST /svc HTTP/1.1\r\n")) << req.constData();
  EXPECT_TRUE(req.contains("\r\nContent-Type: text/xml; charset=utf-8\r\n"));
  EXPECT_TRUE(req.contains("\r\nSOAPAction: urn:consulta#Rut\r\n"));
  // The body arrives as the envelope re-serialized in UTF-8 without the whitespace between
  // elements. The declaration and the text content are kept, but the layout is not.
  const QByteArray body = req.mid(req.indexOf("\r\n\r\n") + 4);
  EXPECT_EQ(body,
            QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                       "<Consulta><Rut>12345678</Rut><Nombre>Muñoz</Nombre></Consulta></soap:Body></soap:Envelope>"));
}

TEST(SoapPostXml, DecodesLatin1Replies) {
  SoapHttpServer server("200 OK", "<r>a\xF1o</r>", "text/xml; charset=ISO-8859-1");
  // The charset of the reply picks the decoding: byte F1 under ISO-8859-1 is ñ.
  EXPECT_EQ(SoapPostXml(server.url(), "x", kEnvelope), QStringLiteral("<r>año</r>"));
}

TEST(SoapPostXml, PostsAnEnvelopeThatIsNotXmlEmpty) {
  SoapHttpServer server("200 OK", "<ok/>");
  // An envelope that does not parse as XML is posted as an empty body with Content-Length 0, and
  // the reply is still returned.
  EXPECT_EQ(SoapPostXml(server.url(), "x", "<a><b></a>"), "<ok/>");
  EXPECT_TRUE(server.request().contains("\r\nContent-Length: 0\r\n")) << server.request().constData();
}

TEST(SoapPostXml, ReportsHttpErrorStatusInsteadOfThePage) {
  struct {
    QByteArray status;
    QString expected;
  } cases[] = {
      {"500 Internal Server Error", "Error: 500 - Internal Server Error"},
      {"404 Not Found", "Error: 404 - Not Found"},
      {"503", "Error: 503 - HTTP 503"},
  };
  for (const auto& c : cases) {
    SoapHttpServer server(c.status, "<soap:Fault><faultstring>boom</faultstring></soap:Fault>");
    EXPECT_EQ(SoapPostXml(server.url(), "x", kEnvelope), c.expected) << c.status.constData();
  }
}

TEST(SoapPostXml, GivesUpAfterTheTimeOut) {
  TimeoutGuard guard;
  // With the time-out set to 1 and a silent server, the post gives up with an "Error: -28" text,
  // and the whole call must finish within 5 seconds.
  SetSoapTimeout(1);
  SoapHttpServer server("200 OK", "", "text/xml", /*silent=*/true);
  QElapsedTimer t;
  t.start();
  const QString got = SoapPostXml(server.url(), "x", kEnvelope);
  EXPECT_TRUE(got.startsWith("Error: -28 - ")) << got.toStdString();
  EXPECT_LT(t.elapsed(), 5000);
}

TEST(SoapPostXml, ReportsUnreachableAddresses) {
  int port = 0;
  {
    // Building and then destroying a server frees a port that nothing listens on, so the
    // connection is refused.
    SoapHttpServer closed("200 OK", "");
    port = closed.port();
  }  // listening socket closed: connections are refused
  const QString got = SoapPostXml(QStringLiteral("http://127.0.0.1:%1/").arg(port), "x", kEnvelope);
  // A refused connection gives "Error: -7". Other schemes and an empty URL also give an error
  // text.
  EXPECT_TRUE(got.startsWith("Error: -7 - ")) << got.toStdString();
  EXPECT_TRUE(SoapPostXml("file:///etc/passwd", "x", kEnvelope).startsWith("Error: ")) << "only http and https";
  EXPECT_TRUE(SoapPostXml("", "x", kEnvelope).startsWith("Error: "));
}

TEST(XmlTagValue, ReadsCellsByOccurrence) {
  const QString row = "<tr><td>a</td><TD>b</TD></tr>";
  struct {
    const char* spec;
    int nth, start;
    const char* expected;
  } cases[] = {
      {"td", 1, 0, "a"}, {"td", 0, 0, "a"}, {"td", 2, 0, "b"}, {"td", 3, 0, ""},
      {" td ", 2, 0, "b"}, {"td", 1, 10, "b"}, {"tr", 1, 0, "<td>a</td><TD>b</TD>"}, {"th", 1, 0, ""},
  };
  // Tag names match without regard to case, and blanks around the spec are ignored. An nth of 0
  // acts as 1, and a missing occurrence gives the empty text. A start of 10 skips the first cell,
  // so nth 1 finds "b". The value is the raw inner text, nested tags included.
  for (const auto& c : cases) EXPECT_EQ(XmlTagValue(row, c.spec, c.nth, c.start), c.expected) << c.spec << c.nth;
}

TEST(XmlTagValue, ReadsAttributes) {
  struct {
    QString text;
    const char* spec;
    const char* expected;
  } cases[] = {
      {"<td class=x>v</td>", "td", "v"},
      {"<td class=x>v</td>", "td|class", "x"},
      {"<td class=\"uf valor\" id=3>v</td>", "td | CLASS", "uf valor"},
      {"<td class=x id=3>v</td>", "td|id", "3"},
      {"<td class =y>v</td>", "td|class", "y"},
      {"<td class=\"open>v</td>", "td|class", ""},
      {"<td id=3>v</td>", "td|class", ""},
      {"<Msg code=7/>", "Msg|code", "7"},
      {"<td>v</td>", "td|class", ""},
  };
  // A spec of "tag|attr" reads an attribute of the element instead of its content. Quoted values
  // keep their blanks, and a blank before '=' is allowed. Attribute names match without regard to
  // case. An unclosed quote or a missing attribute gives the empty text. Self-closed elements are
  // read too.
  for (const auto& c : cases) EXPECT_EQ(XmlTagValue(c.text, c.spec), c.expected) << c.text.toStdString();
}

TEST(XmlTagPos, HandlesSelfClosedUnclosedAndLimits) {
  // Positions are 1-based. XmlTagPos returns where the content starts and sets end to where the
  // closing tag starts. In "<p>x</p><td>a</td>" the "a" at index 12 gives 13, and end is 14. A
  // self-closed element gives its own '<' as both values, an empty span. -1 means no such element
  // was found. -2 means the closing tag is missing or lies past the limit. A limit of 0 sets no
  // bound.
  int end = 0;
  // A self-closed cell with no closing tag after it is empty, and the next
  // search goes on after its "/>".
  const QString self = "<r><td /><td b=2/></r>";
  EXPECT_EQ(XmlTagValue(self, "td", 1, 0), "");
  EXPECT_EQ(XmlTagPos(self, "td", 1, 0, 0, end), 4);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(XmlTagPos(self, "td", 2, 0, 0, end), 10);
  EXPECT_EQ(XmlTagValue(self, "td|b", 2, 0), "2");
  EXPECT_EQ(XmlTagPos(self, "td", 3, 0, 0, end), -1);

  const QString self2 = "<td x=1/><td>b";
  EXPECT_EQ(XmlTagValue(self2, "td", 1, 0), "");
  // The second td never closes, so it gives -2.
  EXPECT_EQ(XmlTagPos(self2, "td", 2, 0, 0, end), -2);

  EXPECT_EQ(XmlTagPos("<td>never closed", "td", 1, 0, 0, end), -2);
  EXPECT_EQ(XmlTagValue("<td>never closed", "td"), "");
  EXPECT_EQ(XmlTagPos("no tags", "td", 1, 0, 0, end), -1);

  const QString two = "<p>x</p><td>a</td>";
  EXPECT_EQ(XmlTagPos(two, "td", 1, 0, 5, end), -1) << "element beyond the limit";
  EXPECT_EQ(XmlTagPos(two, "td", 1, 0, 12, end), -2) << "closing tag beyond the limit";
  EXPECT_EQ(XmlTagPos(two, "td", 1, 0, 0, end), 13);
  EXPECT_EQ(end, 14);
}

TEST(XmlTagValue, LimitMinusOneWalksTableRows) {
  const QString table = "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>";
  QStringList rows;
  // pos is 1-based, like the positions returned. A limit of -1 asks XmlTagValue to report where
  // the row's closing tag starts, and the next search begins there. The loop ends at the first
  // empty row.
  int pos = 1;
  for (;;) {
    int limit = -1;
    const QString row = XmlTagValue(table, "tr", 1, pos, limit);
    if (row.isEmpty()) break;
    rows << XmlTagValue(row, "td", 1, 0);
    EXPECT_EQ(table.mid(limit - 1, 5), "</tr>");
    pos = limit;
  }
  EXPECT_EQ(rows, QStringList({"1", "3"}));
}

TEST(XmlTagOrText, UnwrapsOnlyTaggedCells) {
  // XmlTagOrText unwraps the text only when it is wrapped in that tag with the same case. Any
  // other text comes back unchanged.
  EXPECT_EQ(XmlTagOrText("<b>12,5</b>", "b"), "12,5");
  EXPECT_EQ(XmlTagOrText("12,5", "b"), "12,5");
  EXPECT_EQ(XmlTagOrText("<B>12,5</B>", "b"), "<B>12,5</B>");
}
