/*
 * Listens on a kernel-chosen loopback port opened by the constructor, whose thread runs Serve
 * until the destructor sets stop_ and joins it. Serve answers connections one at a time with the
 * fixed status and body, labelled as JSON, whatever was asked. It increments requests_ and stores
 * each request in last_ under m_, which lastRequest reads.
 */
#pragma once
// An HTTP server on 127.0.0.1, in a thread of its own, that answers every
// request with one status line and body (a fixture page the test writes),
// whatever the path; it counts the requests and keeps the last one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

class LocalHttpServer {
 public:
  LocalHttpServer(QByteArray status, QByteArray body) : status_(std::move(status)), body_(std::move(body)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The thread is joined before the listening socket it polls is closed.
  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  int requests() const { return requests_; }
  QByteArray lastRequest() {
    std::lock_guard<std::mutex> l(m_);
    return last_;
  }

 private:
  // Waits up to ms milliseconds for data or a pending connection.
  static bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void Serve() {
    while (!stop_) {
      // The 50 ms poll lets Serve notice stop_ soon after the destructor sets it.
      if (!Readable(fd_, 50)) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      QByteArray req;
      char buf[4096];
      // Reads until the blank line that ends the headers, a close, or 2 seconds of silence; any
      // body beyond what arrived with the headers is not read.
      while (Readable(c, 2000)) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, n);
        if (req.contains("\r\n\r\n")) break;
      }
      {
        std::lock_guard<std::mutex> l(m_);
        last_ = req;
      }
      ++requests_;
      const QByteArray out = "HTTP/1.1 " + status_ + "\r\nContent-Type: application/json\r\nContent-Length: " +
                             QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      ::send(c, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  QByteArray status_, body_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex m_;
  QByteArray last_;
  std::thread thread_;
};

