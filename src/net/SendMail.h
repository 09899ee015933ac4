#pragma once
// Sending one mail over SMTP (libcurl) with a user's account: plain text and
// HTML alternatives, up to two attached files, display name, reply address,
// copy recipients.
//
// Connection: "smtps" (TLS from the start) when SSL is on and the port is
// 465; with SSL on any other port STARTTLS is required; without SSL plain
// SMTP. Certificates are always verified. The password is sent only when
// the account names a user and has one; it is never logged, nor is
// anything libcurl writes while logging in. Every wait for the server is
// bounded by the account's time-out (key "timeout" of section "email" of
// the user INI, default 30 s).
//
// Results: 0 sent; 2 no usable server or port; 1 no recipient; -1 the
// transfer could not start; -2 a login asked of CdoMail without a user
// (SendMail5 asks none then); otherwise one of MailErr (CDO-style codes),
// with ErrMsg holding the server's reply (e.g. "535 5.7.8 Authentication
// credentials invalid") or libcurl's text.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "MailAccount.h"

namespace MailErr {
constexpr int32_t SenderRefused = int32_t(0x8004020EU);      // MAIL FROM refused
constexpr int32_t RecipientsRefused = int32_t(0x8004020FU);  // a recipient refused (often: no login)
constexpr int32_t SendFailed = int32_t(0x80040211U);         // any other refusal or failure of the transfer
constexpr int32_t ConnectFailed = int32_t(0x80040213U);      // no connection, TLS failure, time-out
constexpr int32_t LoginFailed = int32_t(0x80040217U);        // user or password refused
constexpr int32_t BadServerName = int32_t(0x80040218U);      // server name with characters a host cannot have
constexpr int32_t AttachmentUnreadable = int32_t(0x80070002U);  // an attached file cannot be read
}  // namespace MailErr

// One mail's transport settings and sending.
class CdoMail {
 public:
  QString From;  // display name, "<", address, ">"
  QString ReplyTo;
  QString Attachment;  // paths of the files to attach
  QString Attachment2;
  QString SmtpServer;
  int Port = 25;
  int TimeOut = 30;  // seconds; bounds the connection and every wait for a reply
  int32_t SendUsing = 2;
  QString User;
  QString Password;
  int32_t Autenticate = 0;  // 0 anonymous, 1 login with User and Password
  bool bUseSSL = false;
  QString ErrMsg;         // text of the last failure
  int32_t TranspErr = 0;  // transport code found in ErrMsg ("Transport error Code was 0x...")
  QString RcptRechazado;  // the recipient the server refused (RecipientsRefused)

  // 0 on success, else the codes of the header comment. Addresses of to, cc
  // and bcc are separated by ";" or ",".
  int32_t Send(const QString& to, const QString& subject, const QString& message, const QString& htmlMessage,
               const QString& cc, const QString& bcc);
  // What the failure result of Send means, in one line that names what the
  // server refused (the recipient, the login, the sender) or could not be
  // reached, followed by ErrMsg: "el servidor de correo rechazó el
  // destinatario ana@x.cl (550 5.1.1 ...)".
  QString Causa(int32_t result) const;
};

// Sends one mail with the account (see the header comment for the results).
// With showMsgs off nothing is shown; the log lines are written either way.
// A failure's box names the recipients and the cause (CdoMail::Causa); the
// same cause in one line goes to *causa when given ("" after a send). It
// logs in only when the account names a user and has a password
// (MailAccountNeedsLogin): an account with no user sends without one.
int32_t SendMail5(const MailAccountCfg& acct, const QString& to, const QString& cc, const QString& subject,
                  const QString& message, const QString& attachment, bool showMsgs,
                  const QString& attachment2 = QString(), QString* causa = nullptr);
// The failures of SendMail5 that every later mail of the same account would
// meet too (no server, a server name a host cannot have, no connection, a
// refused login or sender, a password without a user): a batch stops mailing
// after one of them.
bool MailFallaDeCuenta(int32_t result);

// The HTML body of a typed message: "<", ">", "&", accented letters and
// quotes escaped, line ends as "<br>" + CR LF, inside <html><body>.
QString MailHtmlBody(const QString& message);
// The transport code after "Transport error Code was " up to the next "."
// ("0x..." hexadecimal, else decimal); 0 when absent.
int32_t MailTransportCode(const QString& errMsg);
// "80040217": a result as eight upper-case hexadecimal digits (no leading zeros).
QString MailHexCode(int32_t code);

// What goes on the wire (headers and MIME body), for CdoMail and tests.
struct MailMessageParts {
  QString fromName, fromAddr, replyTo;
  QStringList to, cc;
  QString subject;  // already encoded for the header
  QString text, html;
  QStringList attachments;  // paths
};
// The message text (CR LF lines, 7-bit). False, with *error set, when an
// attachment cannot be read. No CR or LF of a name, address or subject
// reaches a header.
bool BuildMailMessage(const MailMessageParts& parts, QByteArray* out, QString* error);
// The addresses of a ";"/","-separated list, trimmed, empty ones left out.
QStringList MailAddressList(const QString& list);

// Test-only settings (a local test server): a certificate authority file
// trusted instead of the system's, and a port that speaks TLS from the first
// byte as 465 does. Empty / 0 restore the defaults.
void SetMailTestCaFile(const QString& path);
void SetMailTestImplicitTlsPort(int port);
