/*
 * Builds and sends one employee's payslip mail, and runs a batch of them. MailLiqEmpl looks for an
 * optional detail file under MailLiqBaseDetalle's base name, takes the text from MailLiqTexto and
 * passes everything to gMailLiqSender with MailAccountAct. MailLiqLote::Envia wraps MailLiqEmpl
 * for a batch: it logs each outcome and collects a line for every payslip not sent. After a
 * failure tied to the account rather than the employee, it keeps that cause in detencion_ and
 * stops calling the sender. Resumen reports the collected lines and the stop cause.
 */
#include "MailLiq.h"

#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "RegFiles.h"
#include "Archivos.h"
#include "RegLiqEmpl.h"
#include "Rut.h"
#include "SendMail.h"

// The default sender passes every argument unchanged to SendMail5. Replacing this global redirects
// every payslip mail, batch ones included.
MailLiqSender gMailLiqSender = [](const MailAccountCfg& acct, const QString& to, const QString& cc,
                                  const QString& subject, const QString& text, const QString& att, bool show,
                                  const QString& att2, QString* causa) {
  return SendMail5(acct, to, cc, subject, text, att, show, att2, causa);
};

QString MailLiqBaseDetalle(const RegLiqEmpl& liq) {
  return gAppPath + "/DetalleLiq/" + QString::number(gEmprRut) + "/" + QString::number(liq.AnoMes) + "_" +
         QString::number(liq.RUT);
}

QString MailLiqTexto(const RegLiqEmpl& liq, const QString& baseDetalle, const QString& extDetalle) {
  QString plantilla = gAppPath + "/Planillas/" + QString::number(gEmprRut) + "/CorreoLiq.txt";
  // The company's own template under its RUT folder is tried first, then the shared one in
  // Planillas. The built-in text below is used only when neither exists.
  if (!ExisteArchivo(plantilla)) plantilla = gAppPath + "/Planillas/CorreoLiq.txt";
  QString t;
  if (ExisteArchivo(plantilla)) {
    t = ReadFileAll(plantilla, false);
    // A template that exists but holds fewer than 10 characters gives "". MailLiqEmpl treats that
    // as no text and returns -2.
    if (t.size() < 10) return QString();
  } else {
    // Only the built-in text mentions the detail file, and only when an extension was found. A
    // template file's wording does not change with extDetalle.
    t = "Estimad<oa> <Nombre>" + kCrLf + kCrLf + "Adjunto encontrará su liquidación de sueldo de <AnoMes>" +
        (extDetalle.isEmpty() ? QStringLiteral(".") : QStringLiteral(" y el detalle del cálculo.")) + kCrLf + kCrLf +
        kCrLf + "Atentamente," + kCrLf + kCrLf + "<Empresa>" + kCrLf;
  }
  Q_UNUSED(baseDetalle);
  t.replace("<Nombre>", liq.Nombre);
  t.replace("<Rut>", FmtRut(liq.RUT));
  t.replace("<oa>", liq.Sexo == 0 ? QStringLiteral("o") : QStringLiteral("a"));
  t.replace("<AnoMes>", FmtAnoMes(liq.AnoMes, 1));
  t.replace("<Empresa>", gEmprRazonSoc);
  t.replace("<RutEmpr>", FmtRut(gEmprRut));
  return t;
}

int32_t MailLiqEmpl(const RegLiqEmpl& liq, const QString& archivoLiq, bool conAviso, QString* causa) {
  if (causa) causa->clear();
  if (!ChkEmailAddr(liq.email)) return -1;
  const QString base = MailLiqBaseDetalle(liq);
  QString ext;
  // The extensions are tried in this order and the first file found is attached. With both a .pdf
  // and a .zip present, only the .pdf goes.
  for (const char* e : {".pdf", ".xlsx", ".xls", ".docx", ".doc", ".zip"}) {
    if (ExisteArchivo(base + e)) {
      ext = QString::fromLatin1(e);
      break;
    }
  }
  const QString texto = MailLiqTexto(liq, base, ext);
  if (texto.size() < 10) {
    MsgAviso(QStringLiteral("No se pudo generar el texto del correo."), MsgStyle::Exclamation);
    if (causa) *causa = QStringLiteral("no se pudo generar el texto del correo");
    return -2;
  }
  const MailAccountCfg& cta = MailAccountAct;
  // The sender gets a copy only when the account asks for one and its own address passes
  // ChkEmailAddr.
  const QString cc = (cta.Copy && ChkEmailAddr(cta.eFrom)) ? cta.eFrom : QString();
  const QString asunto = "Liquidación de Sueldo - " + FmtAnoMes(liq.AnoMes, 0);
  // The service's own box would name neither the employee nor the payslip.
  QString porque;
  // With showMsgs false, SendMail5 shows nothing itself. Its cause comes back in porque and is
  // shown below with the payslip's details when conAviso is set.
  const int32_t r = gMailLiqSender(cta, liq.email, cc, asunto, texto, archivoLiq, false,
                                   ext.isEmpty() ? QString() : base + ext, &porque);
  if (r != 0 && conAviso) {
    QString linea = porque;
    // The cause arrives as an in-line phrase in lower case; its first letter is raised so it can
    // stand as a line of its own.
    if (!linea.isEmpty()) linea[0] = linea[0].toUpper();
    MsgAviso(QStringLiteral("No se pudo enviar la liquidación de ") + FmtAnoMes(liq.AnoMes, 1) +
                 QStringLiteral(" a ") + liq.Nombre + QStringLiteral(" (") + liq.email + QStringLiteral(").") +
                 kCrLf + linea,
             MsgStyle::Exclamation);
  }
  if (causa) *causa = porque;
  return r;
}

MailLiqLote::Resultado MailLiqLote::Envia(const RegLiqEmpl& liq, const QString& archivo, bool conAviso) {
  const QString liquidacion = QStringLiteral("Liquidación de ") + FmtAnoMes(liq.AnoMes, 0);
  // An invalid address is logged and listed without calling MailLiqEmpl. The list says "sin
  // correo" when the trimmed address is blank and "correo inválido" otherwise.
  if (!ChkEmailAddr(liq.email)) {
    WriteLogMes(QStringLiteral("SendLiq: ") + liquidacion + QStringLiteral(" no enviada a ") + liq.Nombre +
                QStringLiteral(": tiene correo inválido '") + liq.email + QStringLiteral("'."));
    noEnviados_ << (liq.email.trimmed().isEmpty()
                        ? liq.Nombre + QStringLiteral(", ") + FmtAnoMes(liq.AnoMes, 0) + QStringLiteral(": sin correo")
                        : liq.Nombre + QStringLiteral(" (") + liq.email + QStringLiteral("), ") +
                              FmtAnoMes(liq.AnoMes, 0) + QStringLiteral(": correo inválido"));
    return SinEmail;
  }
  QString causa;
  // Once a stop cause is set, every later payslip skips the send and is recorded as not tried.
  if (!detencion_.isEmpty()) {
    causa = QStringLiteral("no se intentó, el envío de correos se detuvo");
  } else {
    const int32_t r = MailLiqEmpl(liq, archivo, conAviso, &causa);
    if (r == 0) {
      WriteLogMes(QStringLiteral("SendLiq: ") + liquidacion + QStringLiteral(" enviada a ") + liq.Nombre +
                  QStringLiteral(" al correo '") + liq.email + QStringLiteral("'."));
      return Enviado;
    }
    // A failure with no cause text is described by its code; for example, r = -1 gives "error
    // 0xFFFFFFFF".
    if (causa.isEmpty()) causa = QStringLiteral("error 0x") + MailHexCode(r);
    // Only account-wide failures (MailFallaDeCuenta) set detencion_, so a refused recipient still
    // lets the next payslip be tried. The first cause stays, because later calls take the branch
    // above.
    if (MailFallaDeCuenta(r)) detencion_ = causa;
  }
  WriteLogMes(QStringLiteral("SendLiq: ") + liquidacion + QStringLiteral(" no enviada a ") + liq.Nombre +
              QStringLiteral(" al correo '") + liq.email + QStringLiteral("': ") + causa + u'.');
  noEnviados_ << liq.Nombre + QStringLiteral(" (") + liq.email + QStringLiteral("), ") + FmtAnoMes(liq.AnoMes, 0) +
                     QStringLiteral(": ") + causa;
  return NoEnviado;
}

QString MailLiqLote::Resumen() const {
  if (noEnviados_.isEmpty()) return QString();
  const int n = NoEnviados();
  QString s = kCrLf + StrNum(n) +
              (n == 1 ? QStringLiteral(" correo no enviado:") : QStringLiteral(" correos no enviados:"));
  for (const QString& l : noEnviados_) s += kCrLf + l;
  if (!detencion_.isEmpty())
    s += kCrLf + QStringLiteral("Se dejó de enviar correos (los PDF se siguieron generando): ") + detencion_ + u'.';
  return s;
}
