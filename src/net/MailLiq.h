#pragma once
// The payslip mail: the text from the company's template (or the built-in
// one), the optional calculation-detail file, the send through the
// logged-in user's outgoing-mail account, and the mail of a batch of
// payslips (MailLiqLote), which both payslip layouts run.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "MailAccount.h"

struct RegLiqEmpl;

// The mail service the payslip mail goes through: SendMail5 unless a test
// installed a recorder. Arguments as SendMail5's.
using MailLiqSender = std::function<int32_t(const MailAccountCfg&, const QString& to, const QString& cc,
                                            const QString& subject, const QString& text, const QString& attachment,
                                            bool showMsgs, const QString& attachment2, QString* causa)>;
extern MailLiqSender gMailLiqSender;

// Sends the payslip file archivoLiq to the employee: 0 sent; -1 no valid
// address (nothing done); -2 no mail text (after a warning); else the mail
// service's code. A failure of the service is shown (conAviso) naming the
// payslip's month, the employee and the address, with its cause; the cause
// in one line goes to *causa when given.
int32_t MailLiqEmpl(const RegLiqEmpl& liq, const QString& archivoLiq, bool conAviso, QString* causa = nullptr);
// The mail text with its tags replaced; "" when the template is too short.
QString MailLiqTexto(const RegLiqEmpl& liq, const QString& baseDetalle, const QString& extDetalle);
// The detail file's base name: <data root>/DetalleLiq/<company RUT>/<AnoMes>_<RUT>.
QString MailLiqBaseDetalle(const RegLiqEmpl& liq);

// The mail of one batch of payslips. Every payslip goes through Envia, which
// writes its line in the month's log naming the payslip's month and the
// employee: sent, or not sent with the address and why (an address that is
// not valid among them). After a failure that
// every later payslip would meet too (no connection, a refused login, no
// mail text: MailFallaDeCuenta) no more mails are tried; the payslips after
// it count as not sent. Resumen gives the summary's lines about them.
class MailLiqLote {
 public:
  enum Resultado { Enviado, SinEmail, NoEnviado };
  // Mails the payslip file archivo to liq's employee; conAviso shows a failed
  // send's box.
  Resultado Envia(const RegLiqEmpl& liq, const QString& archivo, bool conAviso);
  // Payslips not sent: no valid address, failed or not tried.
  int NoEnviados() const { return static_cast<int>(noEnviados_.size()); }
  // Why mailing stopped; "" while it goes on.
  const QString& Detencion() const { return detencion_; }
  // "" when every payslip was sent; else, each on a line of its own after a
  // CR LF: the count, every payslip not sent (employee, address, month and
  // cause: "sin correo", "correo inválido" or the failure) and, when mailing
  // stopped, why.
  QString Resumen() const;

 private:
  QStringList noEnviados_;
  QString detencion_;
};
