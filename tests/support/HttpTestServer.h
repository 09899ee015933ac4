#pragma once
// A small HTTP/1.0 server on 127.0.0.1 at a free port, answering GET and POST
// requests from a table of pages on a thread of its own (the readers under
// test block the test's thread while they wait for it). Each request is
// answered by the page whose key is the request's path with its query
// ("/DocsRemu.asp?d=UF&a=2024&u=1"); unknown keys get 404. The requests
// received are kept as they came. With Tls::Https it speaks HTTPS with the
// test certificate (SmtpTestServer::CertFile(), issued to 127.0.0.1), which
// the client trusts through SetWebTestCaFile.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

class HttpTestServer {
 public:
  enum class Tls { None, Https };
  // A request as it came: its first line's method and target, its header
  // lines (CR LF kept) and its body.
  struct Received {
    QByteArray method;
    QString target;
    QByteArray version;  // "HTTP/1.0"
    QByteArray headers;
    QByteArray body;
    QByteArray Header(const QByteArray& name) const;  // the first header of that name; "" when absent
  };
  explicit HttpTestServer(Tls tls = Tls::None);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool Start();
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" ("https://" with TLS)
  QString Base() const;
  void SetPage(const QString& pathAndQuery, const QByteArray& body, int status = 200);
  // A POST to pathAndQuery whose body holds bodyPart gets this page (before
  // the page of SetPage); rules are tried in the order set.
  void SetPostPage(const QString& pathAndQuery, const QByteArray& bodyPart, const QByteArray& body, int status = 200);
  // Answers held back this long before the status line (a slow server).
  void SetDelayMs(int ms) { delayMs_ = ms; }
  // The redirect page's answer for a topic: "##URL=" + the address of path on
  // this server.
  void SetRedirect(const QString& topicQuery, const QString& path);
  QStringList Requests() const;
  QList<Received> ReceivedRequests() const;

 private:
  void Serve();
  void Answer(int fd);
  Tls tls_;
  void* ctx_ = nullptr;  // the TLS context (SSL_CTX)
  std::atomic<int> delayMs_{0};
  QList<Received> received_;
  struct PostRule {
    QString target;
    QByteArray part;
    int status;
    QByteArray body;
  };
  QList<PostRule> postRules_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mu_;
  QMap<QString, QPair<int, QByteArray>> pages_;
  QStringList requests_;
};

// The address of a port on 127.0.0.1 where nothing listens.
QString HttpClosedAddress();
