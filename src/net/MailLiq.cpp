#include "MailLiq.h"

#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"
#include "RegFiles.h"
#include "Archivos.h"
#include "RegLiqEmpl.h"
#include "Rut.h"
#include "SendMail.h"

MailLiqSender gMailLiqSender = [](const MailAccountCfg& acct, const QString& to, const QString& cc,
                                  const QString& subject, const QString& text, const QString& att, bool show,
                                  const QString& att2) {
  return SendMail5(acct, to, cc, subject, text, att, show, att2);
};

QString MailLiqBaseDetalle(const RegLiqEmpl& liq) {
  return gAppPath + "/DetalleLiq/" + QString::number(gEmprRut) + "/" + QString::number(liq.AnoMes) + "_" +
         QString::number(liq.RUT);
}

QString MailLiqTexto(const RegLiqEmpl& liq, const QString& baseDetalle, const QString& extDetalle) {
  QString plantilla = gAppPath + "/Planillas/" + QString::number(gEmprRut) + "/CorreoLiq.txt";
  if (!ExisteArchivo(plantilla)) plantilla = gAppPath + "/Planillas/CorreoLiq.txt";
  QString t;
  if (ExisteArchivo(plantilla)) {
    t = ReadFileAll(plantilla, false);
    if (t.size() < 10) return QString();
  } else {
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

int32_t MailLiqEmpl(const RegLiqEmpl& liq, const QString& archivoLiq, bool conAviso) {
  if (!ChkEmailAddr(liq.email)) return -1;
  const QString base = MailLiqBaseDetalle(liq);
  QString ext;
  for (const char* e : {".pdf", ".xlsx", ".xls", ".docx", ".doc", ".zip"}) {
    if (ExisteArchivo(base + e)) {
      ext = QString::fromLatin1(e);
      break;
    }
  }
  const QString texto = MailLiqTexto(liq, base, ext);
  if (texto.size() < 10) {
    MsgAviso(QStringLiteral("No se pudo generar el texto del correo."), MsgStyle::Exclamation);
    return -2;
  }
  const MailAccountCfg& cta = MailAccountAct;
  const QString cc = (cta.Copy && ChkEmailAddr(cta.eFrom)) ? cta.eFrom : QString();
  const QString asunto = "Liquidación de Sueldo - " + FmtAnoMes(liq.AnoMes, 0);
  return gMailLiqSender(cta, liq.email, cc, asunto, texto, archivoLiq, conAviso,
                        ext.isEmpty() ? QString() : base + ext);
}
