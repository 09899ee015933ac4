/*
 * Runs the fixture SMTP server script as a child process and reads its results back from files.
 * The constructor passes the TLS mode, certificate, login and refusal count as arguments, then
 * waits for the script to print its port. Each accessor reads the output folder dir_ afresh on
 * every call, and the destructor stops the process.
 */
#include "SmtpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "TestSupport.h"

namespace {
// The system's Python, which carries python3-aiosmtpd (a python3 earlier on
// the PATH may not).
QString Python() {
  return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                               : QStringLiteral("python3");
}
}  // namespace

QString SmtpTestServer::CertFile() {
  return FixturePath(QStringLiteral("smtp-test-cert.pem"));
}

SmtpTestServer::SmtpTestServer(Tls tls, const QString& user, const QString& password, int rechazaDespues) {
  QStringList args{FixturePath(QStringLiteral("smtp_test_server.py")), QStringLiteral("--outdir"),
                   dir_.path(), QStringLiteral("--tls")};
  args << (tls == None       ? QStringLiteral("none")
           : tls == StartTls ? QStringLiteral("starttls")
                             : QStringLiteral("implicit"));
  if (tls != None)
    args << QStringLiteral("--cert") << CertFile() << QStringLiteral("--key")
         << FixturePath(QStringLiteral("smtp-test-key.pem"));
  if (!user.isEmpty()) args << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
  if (rechazaDespues >= 0) args << QStringLiteral("--refuse-after") << QString::number(rechazaDespues);
  proc_.setProcessChannelMode(QProcess::SeparateChannels);
  proc_.start(Python(), args);
  if (!proc_.waitForStarted(5000)) {
    error_ = QStringLiteral("python3 did not start: ") + proc_.errorString();
    return;
  }
  QElapsedTimer t;
  t.start();
  QByteArray out;
  // For up to 15 seconds, in 200 ms waits, stdout is gathered until a complete line "PORT <n>"
  // appears; n becomes port_, and a nonzero port_ is what makes Started true. A script that exits
  // first ends the wait.
  while (t.elapsed() < 15000 && proc_.state() == QProcess::Running) {
    proc_.waitForReadyRead(200);
    out += proc_.readAllStandardOutput();
    const qsizetype p = out.indexOf("PORT ");
    if (p >= 0 && out.indexOf('\n', p) > p) {
      port_ = out.mid(p + 5, out.indexOf('\n', p) - p - 5).trimmed().toInt();
      return;
    }
  }
  // A timeout or an early exit leaves port_ at 0 and records the script's stderr as the reason.
  error_ =
      QStringLiteral("SMTP test server did not come up: ") + QString::fromUtf8(proc_.readAllStandardError());
}

SmtpTestServer::~SmtpTestServer() {
  if (proc_.state() != QProcess::NotRunning) {
    // terminate asks the process to stop; kill follows only if it is still running after 3
    // seconds.
    proc_.terminate();
    if (!proc_.waitForFinished(3000)) {
      proc_.kill();
      proc_.waitForFinished(3000);
    }
  }
}

int SmtpTestServer::Count() const {
  // Each received mail is one mail-*.json file in the output folder.
  return int(QDir(dir_.path()).entryList({QStringLiteral("mail-*.json")}, QDir::Files).size());
}

int SmtpTestServer::Connections() const {
  QFile f(dir_.path() + QStringLiteral("/connections"));
  // Before any connections file is written, the count is 0.
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

QJsonObject SmtpTestServer::Mail(int n) const {
  QFile f(dir_.path() + QStringLiteral("/mail-%1.json").arg(n));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// Unlike Mail, the .eml copy is returned as raw bytes, and it is empty when the file is absent.
QByteArray SmtpTestServer::RawMail(int n) const {
  QFile f(dir_.path() + QStringLiteral("/mail-%1.eml").arg(n));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SilentTcpServer::SilentTcpServer() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd_, 4);  // the kernel completes the connection; nobody answers
  socklen_t len = sizeof a;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
  // Port 0 left the choice of port to the kernel; getsockname reads it back.
  port_ = ntohs(a.sin_port);
}

SilentTcpServer::~SilentTcpServer() {
  if (fd_ >= 0) ::close(fd_);
}
