#pragma once
// A small HTTP/1.0 server on 127.0.0.1 at a free port, answering GET requests
// from a table of pages on a thread of its own (the readers under test block
// the test's thread while they wait for it). Each request is answered by the
// page whose key is the request's path with its query ("/DocsRemu.asp?d=UF&
// a=2024&u=1"); unknown keys get 404. The requests received are kept.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

class HttpTestServer {
 public:
  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool Start();
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>"
  QString Base() const;
  void SetPage(const QString& pathAndQuery, const QByteArray& body, int status = 200);
  // The redirect page's answer for a topic: "##URL=" + the address of path on
  // this server.
  void SetRedirect(const QString& topicQuery, const QString& path);
  QStringList Requests() const;

 private:
  void Serve();
  void Answer(int fd);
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
