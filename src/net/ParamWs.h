#pragma once
// The distributor's parameter web service: one indicator of a month ("UF",
// "UTM") asked with the SOAP 1.2 operation "TraerParamXTipoMesAnio".
//
// Its address is a setting of "ZdRemu.cfg", section "ParamWs": "Host" (none by
// default: nothing is asked) and "Path" (default
// "/webservice/wsparametros/service.asmx").
#include <QString>
#include <QUrl>

// The service's endpoint; invalid while no host is set.
QUrl ParamWsUrl();
// The request for an indicator of a month: the type in capitals, the month
// without a leading zero.
QString ParamWsEnvelope(const QString& tipo, int ano, int mes);
// The number between the reply's first "<Valor>" and "</Valor>" ("." or ","
// as the decimal sign); false when either tag is missing.
bool ParamWsValorDe(const QString& reply, double& valor);
// The indicator's value, or -7777 when none was obtained: without an address
// (logged only), when the service could not be reached (logged and warned)
// or answered no value (warned).
double GetParamWsValor(const QString& tipo, int ano, int mes);
