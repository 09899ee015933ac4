/*
 * Serves canned HTTP answers from a background thread. Start builds the TLS context when asked,
 * opens a loopback listener and launches Serve, which takes one connection at a time and hands it
 * to Answer. Answer parses and records the request, then replies from the POST rules, else the
 * page table, else 404. Those tables and records are shared with the test's thread under mu_.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <QThread>

#include "TestSupport.h"

namespace {
// Binding port 0 lets the kernel choose a free port, which getsockname reads back into *port; on
// any failure the socket is closed and -1 returned.
int ListenLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}
}  // namespace

HttpTestServer::HttpTestServer(Tls tls) : tls_(tls) {}

// Serve checks stop_ at least every 50 ms, and the thread must be joined before the socket it
// polls is closed.
HttpTestServer::~HttpTestServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

QByteArray HttpTestServer::Received::Header(const QByteArray& name) const {
  // Each stored header line ends in CR LF, so the CR left by splitting on LF is trimmed away; a
  // line with no colon, or with a leading one, is skipped, and names match in any case.
  for (const QByteArray& line : headers.split('\n')) {
    const qsizetype c = line.indexOf(':');
    if (c > 0 && line.left(c).trimmed().compare(name, Qt::CaseInsensitive) == 0) return line.mid(c + 1).trimmed();
  }
  return QByteArray();
}

bool HttpTestServer::Start() {
  if (tls_ == Tls::Https) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    const QByteArray cert = FixturePath(QStringLiteral("smtp-test-cert.pem")).toUtf8();
    const QByteArray key = FixturePath(QStringLiteral("smtp-test-key.pem")).toUtf8();
    if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, cert.constData()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, key.constData(), SSL_FILETYPE_PEM) != 1) {
      if (ctx) SSL_CTX_free(ctx);
      return false;
    }
    ctx_ = ctx;
  }
  listenFd_ = ListenLoopback(&port_);
  if (listenFd_ < 0) return false;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

QString HttpTestServer::Base() const {
  return (tls_ == Tls::Https ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) +
         QString::number(port_);
}

void HttpTestServer::SetPage(const QString& pathAndQuery, const QByteArray& body, int status) {
  std::lock_guard<std::mutex> l(mu_);
  pages_[pathAndQuery] = {status, body};
}

void HttpTestServer::SetRedirect(const QString& topicQuery, const QString& path) {
  SetPage(QStringLiteral("/DocsRemu.asp?") + topicQuery, ("##URL=" + Base() + path).toUtf8());
}

void HttpTestServer::SetPostPage(const QString& pathAndQuery, const QByteArray& bodyPart, const QByteArray& body,
                                 int status) {
  std::lock_guard<std::mutex> l(mu_);
  // A rule set again for the same request replaces the earlier one.
  postRules_.removeIf([&](const PostRule& p) { return p.target == pathAndQuery && p.part == bodyPart; });
  postRules_.append({pathAndQuery, bodyPart, status, body});
}

QStringList HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_;
}

QList<HttpTestServer::Received> HttpTestServer::ReceivedRequests() const {
  std::lock_guard<std::mutex> l(mu_);
  return received_;
}

void HttpTestServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    Answer(fd);
    ::close(fd);
  }
}

void HttpTestServer::Answer(int fd) {
  SSL* ssl = nullptr;
  if (ctx_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      return;
    }
  }
  auto leer = [&](char* buf, int len) -> int {
    pollfd p{fd, POLLIN, 0};
    // Bytes SSL has already decrypted are invisible to poll, so the wait is skipped while
    // SSL_pending reports some; otherwise 2 seconds of silence gives -1.
    if ((!ssl || SSL_pending(ssl) == 0) && ::poll(&p, 1, 2000) <= 0) return -1;
    return ssl ? SSL_read(ssl, buf, len) : int(::recv(fd, buf, size_t(len), 0));
  };
  auto escribir = [&](const QByteArray& out) {
    for (qsizetype sent = 0; sent < out.size();) {
      // Partial writes continue from sent; MSG_NOSIGNAL keeps a client that hung up from raising
      // SIGPIPE, and a failed write drops the rest of the answer.
      const int n = ssl ? SSL_write(ssl, out.constData() + sent, int(out.size() - sent))
                        : int(::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL));
      if (n <= 0) return;
      sent += n;
    }
  };
  auto fin = [&] {
    if (ssl) {
      SSL_shutdown(ssl);
      SSL_free(ssl);
    }
  };
  QByteArray req;
  char buf[4096];
  while (!req.contains("\r\n\r\n")) {
    const int n = leer(buf, sizeof buf);
    // A connection that closes or falls silent before the blank line ending the headers is dropped
    // without being recorded.
    if (n <= 0) return fin();
    req.append(buf, n);
  }
  const qsizetype finCab = req.indexOf("\r\n\r\n");
  Received r;
  const qsizetype eol = req.indexOf("\r\n");
  const QList<QByteArray> first = req.left(eol).split(' ');
  r.method = first.value(0);
  r.target = QString::fromUtf8(first.value(1));
  r.version = first.value(2);
  // The headers run from just after the request line through the CR LF of the last header: for
  // "GET / HTTP/1.0\r\nHost: x\r\n\r\n", eol is 14 and finCab 23, giving "Host: x\r\n".
  r.headers = req.mid(eol + 2, finCab - eol);
  r.body = req.mid(finCab + 4);
  // Without a Content-Length header the length is 0, so only the bytes that arrived with the
  // headers form the body.
  const qsizetype largo = r.Header("Content-Length").toLongLong();
  while (r.body.size() < largo) {
    const int n = leer(buf, sizeof buf);
    if (n <= 0) break;
    r.body.append(buf, n);
  }
  int status = 404;
  QByteArray body = "no existe";
  {
    std::lock_guard<std::mutex> l(mu_);
    requests_ << r.target;
    received_ << r;
    bool regla = false;
    // POST rules come before pages: the first rule, in the order set, whose target matches and
    // whose part occurs in the body decides the answer.
    if (r.method == "POST")
      for (const PostRule& p : postRules_)
        if (p.target == r.target && r.body.contains(p.part)) {
          status = p.status;
          body = p.body;
          regla = true;
          break;
        }
    auto it = pages_.constFind(r.target);
    if (!regla && it != pages_.constEnd()) {
      status = it->first;
      body = it->second;
    }
  }
  // The delay runs after the lock is released, so Requests and ReceivedRequests stay available
  // while an answer is held back.
  if (delayMs_ > 0) QThread::msleep(static_cast<unsigned long>(delayMs_.load()));
  escribir("HTTP/1.0 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
           "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body);
  fin();
}

// The socket is opened only to obtain a free port and is closed at once, so nothing answers there.
QString HttpClosedAddress() {
  int port = 0;
  const int fd = ListenLoopback(&port);
  if (fd >= 0) ::close(fd);
  return QStringLiteral("http://127.0.0.1:") + QString::number(port);
}
