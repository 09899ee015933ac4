/*
 * Asks the parameter web service for one monthly indicator over SOAP. GetParamWsValor takes the
 * endpoint from ParamWsUrl and builds the request with ParamWsEnvelope. It posts the request
 * through SoapPostXml, with kNsServicio + kOperacion as the action, and reads the number with
 * ParamWsValorDe. Every path that ends without a number returns kSinValor, and each failure is
 * logged or warned in its own way.
 */
#include "ParamWs.h"

#include "EnvUtil.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "Soap.h"
#include "WebHttp.h"

namespace {
// The operation name goes both into the request body's element and into the SOAP action sent with
// it.
const QString kOperacion = QStringLiteral("TraerParamXTipoMesAnio");
// The service's namespace: an ASP.NET web service's default.
const QString kNsServicio = QStringLiteral("http://tempuri.org/");
// Returned in place of a value so that callers can tell a missing indicator from a real one.
constexpr double kSinValor = -7777;
}  // namespace

// The endpoint comes from the ParamWs section of the configuration, with the path given here as
// its default.
QUrl ParamWsUrl() { return CfgWebUrl(QStringLiteral("ParamWs"), QStringLiteral("/webservice/wsparametros/service.asmx")); }

QString ParamWsEnvelope(const QString& tipo, int ano, int mes) {
  // For example, tipo "uf" with mes 3 gives <tns:tipo>UF</tns:tipo> and <tns:mes>3</tns:mes>. The
  // same namespace is declared on the envelope as tns and again on the operation element.
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
                        "<SOAP-ENV:Envelope"
                        " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
                        " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
                        " xmlns:tm=\"http://microsoft.com/wsdl/mime/textMatching/\""
                        " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
                        " xmlns:mime=\"http://schemas.xmlsoap.org/wsdl/mime/\""
                        " xmlns:tns=\"") +
         kNsServicio +
         QStringLiteral("\""
                        " xmlns:s=\"http://www.w3.org/2001/XMLSchema\""
                        " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\""
                        " xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\""
                        " xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
                        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" >"
                        "<SOAP-ENV:Body><tns:") +
         kOperacion + QStringLiteral(" xmlns:tns=\"") + kNsServicio + QStringLiteral("\">") +
         QStringLiteral("<tns:tipo>") + tipo.toUpper() + QStringLiteral("</tns:tipo>") + QStringLiteral("<tns:mes>") +
         QString::number(mes) + QStringLiteral("</tns:mes>") + QStringLiteral("<tns:anio>") + QString::number(ano) +
         QStringLiteral("</tns:anio>") + QStringLiteral("</tns:") + kOperacion + QStringLiteral(">") +
         QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

bool ParamWsValorDe(const QString& reply, double& valor) {
  const qsizetype ini = reply.indexOf(QLatin1String("<Valor>"));
  if (ini < 0) return false;
  const qsizetype fin = reply.indexOf(QLatin1String("</Valor>"));
  if (fin < 0) return false;
  // 7 is the length of "<Valor>", so desde points at the first character of the number.
  const qsizetype desde = ini + 7;
  // "</Valor>" is searched from the start of the reply. When it does not come after "<Valor>", the
  // number text is empty instead of a slice of negative length.
  QString num = fin > desde ? reply.mid(desde, fin - desde) : QString();
  // The service may write the decimal sign as a comma.
  num.replace(QLatin1Char(','), QLatin1Char('.'));
  valor = zdrenv::ValNum(num);
  return true;
}

double GetParamWsValor(const QString& tipo, int ano, int mes) {
  const QUrl url = ParamWsUrl();
  const QString params = QStringLiteral(", Tipo=") + tipo + QStringLiteral(", Año=") + QString::number(ano) +
                         QStringLiteral(", Mes=") + QString::number(mes);
  // With no host configured, the URL is invalid; the call is only logged, with no warning, and no
  // request goes out.
  if (!url.isValid()) {
    WriteLogMes(QStringLiteral("GetParamWsValor: sin dirección del servicio de parámetros ([ParamWs] Host de "
                               "ZdRemu.cfg)") +
                params);
    return kSinValor;
  }
  const QString dir = url.toString();
  const QString resp = SoapPostXml(dir, kNsServicio + kOperacion, ParamWsEnvelope(tipo, ano, mes));
  // A reply beginning with "Error" counts as a failed connection. It is logged with the address,
  // the parameters and the reply, then warned with the address.
  if (resp.startsWith(QLatin1String("Error"))) {
    WriteLogMes(QStringLiteral("Error al conectarse a ") + dir + params + QStringLiteral(", Resp=") + resp);
    MsgAviso(QStringLiteral("Falló la conexión al servidor.") + kCrLf + dir, MsgStyle::Exclamation);
    return kSinValor;
  }
  double valor = 0;
  if (ParamWsValorDe(resp, valor)) return valor;
  // A reply that lacks either Valor tag gets a warning but no log line.
  MsgAviso(QStringLiteral("Servicio no disponible por el momento, intente más tarde."), MsgStyle::Exclamation);
  return kSinValor;
}
