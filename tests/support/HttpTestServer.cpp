#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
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

HttpTestServer::HttpTestServer() = default;

HttpTestServer::~HttpTestServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool HttpTestServer::Start() {
  listenFd_ = ListenLoopback(&port_);
  if (listenFd_ < 0) return false;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

QString HttpTestServer::Base() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port_); }

void HttpTestServer::SetPage(const QString& pathAndQuery, const QByteArray& body, int status) {
  std::lock_guard<std::mutex> l(mu_);
  pages_[pathAndQuery] = {status, body};
}

void HttpTestServer::SetRedirect(const QString& topicQuery, const QString& path) {
  SetPage(QStringLiteral("/DocsRemu.asp?") + topicQuery, ("##URL=" + Base() + path).toUtf8());
}

QStringList HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_;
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
  QByteArray req;
  char buf[4096];
  while (!req.contains("\r\n\r\n")) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    req.append(buf, n);
  }
  const QList<QByteArray> first = req.left(req.indexOf("\r\n")).split(' ');
  const QString target = first.size() > 1 ? QString::fromUtf8(first[1]) : QString();
  int status = 404;
  QByteArray body = "no existe";
  {
    std::lock_guard<std::mutex> l(mu_);
    requests_ << target;
    auto it = pages_.constFind(target);
    if (it != pages_.constEnd()) {
      status = it->first;
      body = it->second;
    }
  }
  QByteArray out = "HTTP/1.0 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                   "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
  for (qsizetype sent = 0; sent < out.size();) {
    const ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += n;
  }
}

QString HttpClosedAddress() {
  int port = 0;
  const int fd = ListenLoopback(&port);
  if (fd >= 0) ::close(fd);
  return QStringLiteral("http://127.0.0.1:") + QString::number(port);
}
