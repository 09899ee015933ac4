#pragma once
// The payslip mail: the text from the company's template (or the built-in
// one), the optional calculation-detail file, and the send through the
// logged-in user's outgoing-mail account.
#include <QString>
#include <cstdint>
#include <functional>

#include "MailAccount.h"

struct RegLiqEmpl;

// The mail service the payslip mail goes through: SendMail5 unless a test
// installed a recorder. Arguments as SendMail5's.
using MailLiqSender = std::function<int32_t(const MailAccountCfg&, const QString& to, const QString& cc,
                                            const QString& subject, const QString& text, const QString& attachment,
                                            bool showMsgs, const QString& attachment2)>;
extern MailLiqSender gMailLiqSender;

// Sends the payslip file archivoLiq to the employee: 0 sent; -1 no valid
// address (nothing done); -2 no mail text (after a warning); else the mail
// service's code.
int32_t MailLiqEmpl(const RegLiqEmpl& liq, const QString& archivoLiq, bool conAviso);
// The mail text with its tags replaced; "" when the template is too short.
QString MailLiqTexto(const RegLiqEmpl& liq, const QString& baseDetalle, const QString& extDetalle);
// The detail file's base name: <data root>/DetalleLiq/<company RUT>/<AnoMes>_<RUT>.
QString MailLiqBaseDetalle(const RegLiqEmpl& liq);
