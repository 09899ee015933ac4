#pragma once
// A real SMTP server for the mail tests: tests/fixtures/smtp_test_server.py
// (Debian python3-aiosmtpd) on 127.0.0.1 at a free port, started by the test
// and stopped with it. Each mail received is read back parsed (JSON).

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class SmtpTestServer {
 public:
  enum Tls { None, StartTls, Implicit };
  // Starts the server (login required when user is given; without a user it
  // offers no authentication at all). Started() tells whether it came up;
  // Error() why not. With rechazaDespues of 0 or more, once that many mails
  // were received the server refuses the next recipient (550 5.1.1) and then
  // drops every new connection before its greeting, as a server that went
  // away.
  explicit SmtpTestServer(Tls tls = None, const QString& user = QString(), const QString& password = QString(),
                          int rechazaDespues = -1);
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  bool Started() const { return port_ > 0; }
  QString Error() const { return error_; }
  int Port() const { return port_; }
  // Mails received so far.
  int Count() const;
  // Connections made so far (dropped ones included).
  int Connections() const;
  // The n-th mail received (1-based) as the server parsed it; empty when absent.
  QJsonObject Mail(int n) const;
  // The n-th mail as it came in.
  QByteArray RawMail(int n) const;
  // The certificate the TLS modes present (to trust in tests).
  static QString CertFile();

 private:
  QTemporaryDir dir_;
  QProcess proc_;
  int port_ = 0;
  QString error_;
};

// A server that accepts connections and never says a word.
class SilentTcpServer {
 public:
  SilentTcpServer();
  ~SilentTcpServer();
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};
