// The HTTP client and the parameter web service against hand-written pages
// on loopback servers (HTTP, and HTTPS with the test certificate).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <functional>

#include "AppState.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "ParamWs.h"
#include "SmtpTestServer.h"
#include "TestSupport.h"
#include "WebHttp.h"

class WebHttpTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(srv_.Start());
  }
  void TearDown() override {
    SetWebTestCaFile(QString());
    SetWinInetTimeouts(0, 0, 0);
    gTraceOn = false;
    DataRootTest::TearDown();
  }
  QByteArray Archivo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
  }
  HttpTestServer srv_;
};

namespace {

// Sets an environment variable for the scope of a test.
class EnvVar {
 public:
  EnvVar(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~EnvVar() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

}  // namespace

TEST(WebDestinoTest, ReadPageAddresses) {
  struct Caso {
    const char* address;
    const char* path;
    int timeout;
    const char* host;
    int port;
    const char* pathOut;
    int ms;  // send and receive time-out
    const char* trace;
  } casos[] = {
      {"HTTPS://host/a/b", "", -1, "host", 443, "/a/b", 15000,
       "ReadPage: GET https://host/a/b, puerto 443, [host] [/a/b]"},
      {"http://host/x?d=1", "", 0, "host", 80, "/x?d=1", 0, "ReadPage: GET http://host/x?d=1, puerto 80, [host] [/x?d=1]"},
      // A ":port" after the host is that port.
      {"http://127.0.0.1:8080/x", "", 2500, "127.0.0.1", 8080, "/x", 2500,
       "ReadPage: GET http://127.0.0.1:8080/x, puerto 8080, [127.0.0.1] [/x]"},
      // A given path keeps the whole address (less its scheme) as the host.
      {"https://host/a", "/b", -1, "host/a", 443, "/b", 15000,
       "ReadPage: GET https://host/a/b, puerto 443, [host/a] [/b]"},
      {"host", "", 5, "host", 80, "", 5, "ReadPage: GET http://host/, puerto 80, [host] []"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.address);
    const WebDestino d = ReadPageDestino(QString::fromUtf8(c.address), QString::fromUtf8(c.path), c.timeout);
    EXPECT_EQ(d.Host, QString::fromUtf8(c.host));
    EXPECT_EQ(d.Port, c.port);
    EXPECT_EQ(d.Path, QString::fromUtf8(c.pathOut));
    EXPECT_EQ(d.SendMs, c.ms);
    EXPECT_EQ(d.ReceiveMs, c.ms);
    EXPECT_EQ(ReadPageTrace(d), QString::fromUtf8(c.trace));
  }
}

TEST(WebDestinoTest, PostAddresses) {
  struct Caso {
    const char* address;
    const char* host;
    int port;
    const char* path;
    bool secure;
  } casos[] = {
      {"https://h.example:8443/svc/x.asmx", "h.example", 8443, "/svc/x.asmx", true},
      {"http://h/p", "h", 80, "/p", false},
      {"h/p", "h", 0, "/p", false},  // no scheme: the library's default port
      {"HTTPS://h/p", "h", 443, "/p", true},
      {"http://h", "h", 80, "", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.address);
    const WebDestino d = WebPostDestino(QString::fromUtf8(c.address));
    EXPECT_EQ(d.Host, QString::fromUtf8(c.host));
    EXPECT_EQ(d.Port, c.port);
    EXPECT_EQ(d.Path, QString::fromUtf8(c.path));
    EXPECT_EQ(d.Secure, c.secure);
  }
}

TEST_F(WebHttpTest, ErrorTexts) {
  srv_.SetPage(QStringLiteral("/ok"), "bien");
  ASSERT_EQ(ReadPage(srv_.Base() + QStringLiteral("/ok"), QString(), -1), QStringLiteral("bien"));
  // Each code the client gives, in its own words.
  EXPECT_EQ(WinInetErrText(12029), QStringLiteral("12029: no se pudo conectar con el servidor"));
  EXPECT_EQ(WinInetErrText(12002), QStringLiteral("12002: se agotó el tiempo de espera"));
  EXPECT_EQ(WinInetErrText(12003), QStringLiteral("12003: el servidor respondió con un error"));
  EXPECT_EQ(WinInetErrText(12045), QStringLiteral("12045: falló el canal seguro (el certificado del servidor no es de "
                                                  "confianza o no corresponde)"));
  EXPECT_EQ(WinInetErrText(12033), QStringLiteral("12033: sin más detalle"));
  // After a reply refused for its status, 12003 gives the server's status line.
  EXPECT_EQ(ReadPage(srv_.Base() + QStringLiteral("/falta"), QString(), -1), QString());
  EXPECT_EQ(WinInetErrText(12003), QStringLiteral("12003: HTTP/1.0 404 Error"));
}

// What a service without a usable address says: where to set it, and the
// address written there without the user and password it may carry.
TEST_F(WebHttpTest, TheTextOfAMissingOrUnusableAddress) {
  const QString donde = QStringLiteral(" de la sección [Docs] del archivo ") +
                        QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) + QLatin1Char('.');
  struct Caso {
    QString key, valor, texto;
  } casos[] = {
      {"Host", "", "No hay dirección configurada para las páginas: indíquela en la clave Host" + donde},
      {"Host", "file:///etc", "La dirección configurada para las páginas (\"file:///etc\") no es válida: corríjala en "
                              "la clave Host" + donde},
      {"Host", "usuario:clave@docs.example.cl/x",
       "La dirección configurada para las páginas (\"***@docs.example.cl/x\") no es válida: corríjala en la clave Host" +
           donde},
      {"Host", "https://usuario:clave@docs.example.cl/x?y=1",
       "La dirección configurada para las páginas (\"https://***@docs.example.cl/x?y=1\") no es válida: corríjala en la "
       "clave Host" + donde},
      {"Email", "soporte@", "La dirección configurada para las páginas (\"soporte@\") no es válida: corríjala en la "
                            "clave Email" + donde},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor.toStdString());
    WriteIniKey(gCfgFile, QStringLiteral("Docs"), c.key, c.valor);
    EXPECT_EQ(TxtCfgSinDireccion(QStringLiteral("las páginas"), QStringLiteral("Docs"), c.key), c.texto);
  }
}

TEST_F(WebHttpTest, ReadPageGetsThePageOnTheAddressPort) {
  srv_.SetPage(QStringLiteral("/a?d=1"), "ñandú");
  gTraceOn = true;
  EXPECT_EQ(ReadPage(srv_.Base() + QStringLiteral("/a?d=1"), QString(), -1), QStringLiteral("ñandú"));
  EXPECT_EQ(ReadPageLastError(), 0);
  // The holiday reader's form: host and path apart.
  EXPECT_EQ(ReadPageBytes(srv_.Base(), QStringLiteral("/a?d=1"), 0), QByteArray("ñandú"));
  const QList<HttpTestServer::Received> r = srv_.ReceivedRequests();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].method, "GET");
  EXPECT_EQ(r[0].target, QStringLiteral("/a?d=1"));
  EXPECT_EQ(r[0].version, "HTTP/1.0");
  EXPECT_TRUE(r[0].Header("User-Agent").startsWith("QuorVer")) << r[0].headers.toStdString();
  EXPECT_EQ(r[0].Header("User-Agent").size(), 13);
  EXPECT_TRUE(readLog().contains(QStringLiteral("ReadPage: GET http://127.0.0.1:%1/a?d=1, puerto %1, [127.0.0.1] [/a?d=1]")
                                     .arg(srv_.Port())));
}

TEST_F(WebHttpTest, ReadPageFailuresAreLoggedAndEmpty) {
  struct Caso {
    const char* nombre;
    std::function<QString()> lee;
    const char* log;
  };
  srv_.SetPage(QStringLiteral("/grande"), QByteArray(5 * 1024 * 1024 + 1, 'x'));
  HttpTestServer lento;
  ASSERT_TRUE(lento.Start());
  lento.SetPage(QStringLiteral("/p"), "tarde");
  lento.SetDelayMs(2500);
  const Caso casos[] = {
      {"refused port", [] { return ReadPage(HttpClosedAddress() + QStringLiteral("/p"), QString(), -1); },
       "ReadPage: GET sin respuesta, código 12029: no se pudo conectar con el servidor, "},
      {"error status", [this] { return ReadPage(srv_.Base(), QStringLiteral("/nada"), -1); },
       "ReadPage: GET respondido con error, código 12003: HTTP/1.0 404 Error, "},
      {"over 5 MB", [this] { return ReadPage(srv_.Base() + QStringLiteral("/grande"), QString(), -1); },
       "la respuesta pasa de 5 MB y se descarta"},
      {"time-out", [&lento] { return ReadPage(lento.Base() + QStringLiteral("/p"), QString(), 1000); },
       "ReadPage: GET sin respuesta, código 12002: se agotó el tiempo de espera, "},
      {"host with a path", [this] { return ReadPage(srv_.Base() + QStringLiteral("/x"), QStringLiteral("/y"), -1); },
       "ReadPage: dirección no válida, código 12005: la dirección no es válida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(c.lee(), QString());
    EXPECT_LT(t.elapsed(), 2400);
    EXPECT_EQ(ReadPageLastError(), 2);
    EXPECT_TRUE(readLog().contains(QString::fromUtf8(c.log))) << readLog().toStdString();
  }
  // Nothing was asked of the server for the host holding a path.
  EXPECT_FALSE(srv_.Requests().contains(QStringLiteral("/y")));
  // The log says what the client did, not the names of another system's calls.
  for (const char* ajeno : {"HttpSendRequest", "InternetReadFile", "InternetConnect", "InternetOpen", "OpenFlags"})
    EXPECT_FALSE(readLog().contains(QLatin1String(ajeno))) << ajeno;
}

TEST_F(WebHttpTest, HttpsWithTheTrustedCertificateOnly) {
  HttpTestServer tls(HttpTestServer::Tls::Https);
  ASSERT_TRUE(tls.Start());
  tls.SetPage(QStringLiteral("/p"), "seguro");
  tls.SetPage(QStringLiteral("/svc"), "<r>ok</r>");
  EXPECT_EQ(ReadPage(tls.Base() + QStringLiteral("/p"), QString(), -1), QString());
  EXPECT_TRUE(readLog().contains(QStringLiteral("ReadPage: GET sin respuesta, código 12045: falló el canal seguro")))
      << readLog().toStdString();
  SetWebTestCaFile(SmtpTestServer::CertFile());
  EXPECT_EQ(ReadPage(tls.Base() + QStringLiteral("/p"), QString(), -1), QStringLiteral("seguro"));
  QString tipo = QStringLiteral("text/xml");
  EXPECT_EQ(WebPostPage(tls.Base() + QStringLiteral("/svc"), QStringLiteral("<q/>"), tipo), QStringLiteral("<r>ok</r>"));
  EXPECT_EQ(tls.ReceivedRequests().size(), 2);
}

TEST_F(WebHttpTest, WebPostPageSendsItsHeadersAndBody) {
  srv_.SetPage(QStringLiteral("/svc/x.asmx"), "<r>hola</r>");
  srv_.SetPage(QStringLiteral("/falla"), "<fault>no</fault>", 500);
  QString tipo = QStringLiteral("text/xml");
  EXPECT_EQ(WebPostPage(srv_.Base() + QStringLiteral("/svc/x.asmx"), QStringLiteral("<q>año</q>"), tipo),
            QStringLiteral("<r>hola</r>"));
  QString vacio;
  // A reply with an error status still comes back: the caller reads the fault.
  EXPECT_EQ(WebPostPage(srv_.Base() + QStringLiteral("/falla"), QStringLiteral("a=1&b=2"), vacio),
            QStringLiteral("<fault>no</fault>"));
  EXPECT_EQ(vacio, QStringLiteral("application/x-www-form-urlencoded"));
  const QList<HttpTestServer::Received> r = srv_.ReceivedRequests();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].method, "POST");
  EXPECT_EQ(r[0].Header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(r[0].Header("POST"), "/svc/x.asmx");
  EXPECT_EQ(r[0].body, QByteArray("<q>año</q>"));
  EXPECT_EQ(r[1].Header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(r[1].body, "a=1&b=2");
  // Nothing listening: an empty reply.
  QString t2 = QStringLiteral("text/xml");
  EXPECT_EQ(WebPostPage(HttpClosedAddress() + QStringLiteral("/svc"), QStringLiteral("x"), t2), QString());
  EXPECT_EQ(WebPostPage(QStringLiteral("https:///svc"), QStringLiteral("x"), t2), QString());
}

// The environment's proxy serves ReadPage alone; the posts connect directly.
TEST_F(WebHttpTest, OnlyReadPageGoesThroughTheEnvironmentsProxy) {
  srv_.SetPage(QStringLiteral("/p"), "directo");
  const QByteArray proxy = HttpClosedAddress().toUtf8();
  EnvVar a("http_proxy", proxy), b("HTTP_PROXY", QByteArray()), c("no_proxy", QByteArray()),
      d("NO_PROXY", QByteArray());
  EXPECT_EQ(ReadPage(srv_.Base() + QStringLiteral("/p"), QString(), -1), QString());
  QString tipo;
  EXPECT_EQ(WebPostPage(srv_.Base() + QStringLiteral("/p"), QStringLiteral("x"), tipo), QStringLiteral("directo"));
  EXPECT_GT(QvWebSaveFile(srv_.Base() + QStringLiteral("/p"), QStringLiteral("x"), root() + QStringLiteral("/p.txt")), 0);
  EXPECT_EQ(srv_.Requests().size(), 2);
}

TEST_F(WebHttpTest, QvWebSaveFileRefusesErrorPages) {
  const QByteArray largo = "MZ" + QByteArray(9998, 'b');
  const QByteArray tituloTarde = QByteArray(5000, ' ') + "<title>Page not found</title>";
  struct Caso {
    const char* nombre;
    QByteArray page;
    const char* target;
    int32_t result;
    QByteArray file;  // what the target holds afterwards
  } casos[] = {
      {"an IIS 404 page", "<html>HTTP Error 404 - File or directory not found.</html>", "a.txt", -404,
       "<html>HTTP Error 404 - File or directory not found.</html>"},
      {"a page for a program", "<html>hola</html>", "setup.exe", -404, "<html>hola</html>"},
      {"a program", largo, "setup.exe", 10000, largo},
      {"upper-case extension is not checked", "<html>hola</html>", "setup.EXE", 17, "<html>hola</html>"},
      {"title in other case, with blanks", "<html><title> page NOT found </title></html>", "a.txt", -20,
       "<html><title> page NOT found </title></html>"},
      {"the Spanish title", "<title>No se encuentra la página</title>", "a.txt", -20,
       "<title>No se encuentra la página</title>"},
      {"a title past the first block", tituloTarde, "a.txt", int32_t(tituloTarde.size()), tituloTarde},
      {"a long 404 page keeps its first block", "HTTP Error 404 " + QByteArray(6000, 'z'), "b.txt", -404,
       ("HTTP Error 404 " + QByteArray(6000, 'z')).left(4096)},
      {"an empty reply", "", "setup.exe", 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString target = root() + QLatin1Char('/') + QString::fromUtf8(c.target);
    QFile::remove(target);
    srv_.SetPage(QStringLiteral("/bajar"), c.page);
    EXPECT_EQ(QvWebSaveFile(srv_.Base() + QStringLiteral("/bajar"), QStringLiteral("Hd_Prod=uZdRemuMs"), target),
              c.result);
    EXPECT_EQ(Archivo(target), c.file);
  }
  const HttpTestServer::Received r = srv_.ReceivedRequests().last();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(r.Header("POST"), "/bajar");
  EXPECT_EQ(r.body, "Hd_Prod=uZdRemuMs");
}

TEST_F(WebHttpTest, QvWebSaveFileReplacesTheFileOrFails) {
  const QString target = root() + QStringLiteral("/setup.exe");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(20000, 'v'));
  }
  srv_.SetPage(QStringLiteral("/bajar"), "MZ nuevo");
  EXPECT_EQ(QvWebSaveFile(srv_.Base() + QStringLiteral("/bajar"), QString(), target), 8);
  EXPECT_EQ(Archivo(target), "MZ nuevo");
  EXPECT_EQ(WinInetState().LastError, 0);
  // Nothing listening: -1, the code kept, the file as it was.
  EXPECT_EQ(QvWebSaveFile(HttpClosedAddress() + QStringLiteral("/bajar"), QString(), target), -1);
  EXPECT_EQ(WinInetState().LastError, 12029);
  EXPECT_TRUE(readLog().contains(QStringLiteral("QvWebSaveFile: Error 12029: no se pudo conectar con el servidor en el POST. ")));
  EXPECT_EQ(Archivo(target), "MZ nuevo");
  // A folder that does not exist.
  EXPECT_EQ(QvWebSaveFile(srv_.Base() + QStringLiteral("/bajar"), QString(), root() + QStringLiteral("/no/x.exe")), -1);
  EXPECT_TRUE(readLog().contains(QStringLiteral("QvWebSaveFile: Error 76, ")));
  EXPECT_TRUE(readLog().contains(QStringLiteral(" al abrir ") + root() + QStringLiteral("/no/x.exe")));
  // A reply that stalls past the receive time-out is not kept.
  HttpTestServer lento;
  ASSERT_TRUE(lento.Start());
  lento.SetPage(QStringLiteral("/bajar"), "MZ tarde");
  lento.SetDelayMs(2500);
  SetWinInetTimeouts(0, 0, 1000);
  EXPECT_EQ(QvWebSaveFile(lento.Base() + QStringLiteral("/bajar"), QString(), target), -1);
  EXPECT_EQ(WinInetState().LastError, 12002);
  EXPECT_EQ(Archivo(target), "MZ nuevo");
}

// ---------------------------------------------------------------- parameter service

namespace {
const QString kServicio = QStringLiteral("/webservice/wsparametros/service.asmx");
QByteArray Respuesta(const QByteArray& valor) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
         "soap-envelope\"><soap:Body><TraerParamXTipoMesAnioResponse xmlns=\"http://tempuri.org/\">"
         "<TraerParamXTipoMesAnioResult><Valor>" +
         valor + "</Valor></TraerParamXTipoMesAnioResult></TraerParamXTipoMesAnioResponse></soap:Body></soap:Envelope>";
}
}  // namespace

TEST(ParamWsTest, TheEnvelopeAsksTheTypeMonthAndYear) {
  const QString e = ParamWsEnvelope(QStringLiteral("utm"), 2024, 3);
  EXPECT_TRUE(e.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><SOAP-ENV:Envelope "
                                          "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"")));
  EXPECT_TRUE(e.contains(QStringLiteral("<SOAP-ENV:Body><tns:TraerParamXTipoMesAnio xmlns:tns=\"http://tempuri.org/\">"
                                        "<tns:tipo>UTM</tns:tipo><tns:mes>3</tns:mes><tns:anio>2024</tns:anio>"
                                        "</tns:TraerParamXTipoMesAnio></SOAP-ENV:Body></SOAP-ENV:Envelope>")))
      << e.toStdString();
  EXPECT_FALSE(e.contains(QLatin1Char('\n')));
}

TEST(ParamWsTest, TheValueBetweenTheTags) {
  struct Caso {
    const char* reply;
    bool found;
    double value;
  } casos[] = {
      {"<r><Valor>64793</Valor></r>", true, 64793},
      {"<Valor>35123.45</Valor>", true, 35123.45},
      {"<Valor>35123,45</Valor>", true, 35123.45},  // a decimal comma
      {"<Valor></Valor>", true, 0},
      {"<Valor>37000", false, 0},
      {"<valor>1</valor>", false, 0},
      {"", false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.reply);
    double v = -1;
    EXPECT_EQ(ParamWsValorDe(QString::fromUtf8(c.reply), v), c.found);
    if (c.found) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
}

TEST_F(WebHttpTest, GetParamWsValorAsksTheService) {
  // Without an address nothing is asked: a log line.
  EXPECT_EQ(GetParamWsValor(QStringLiteral("UTM"), 2024, 3), -7777);
  EXPECT_TRUE(readLog().contains(QStringLiteral("GetParamWsValor: sin dirección del servicio de parámetros")));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());

  WriteIniKey(gCfgFile, QStringLiteral("ParamWs"), QStringLiteral("Host"), srv_.Base());
  srv_.SetPostPage(kServicio, "<tns:tipo>UTM</tns:tipo>", Respuesta("64793"));
  srv_.SetPostPage(kServicio, "<tns:tipo>UF</tns:tipo>", "<Respuesta>sin datos</Respuesta>");
  EXPECT_EQ(GetParamWsValor(QStringLiteral("utm"), 2024, 3), 64793);
  const HttpTestServer::Received r = srv_.ReceivedRequests().last();
  EXPECT_EQ(r.target, kServicio);
  EXPECT_EQ(r.Header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(r.Header("SOAPAction"), "http://tempuri.org/TraerParamXTipoMesAnio");
  EXPECT_TRUE(r.body.contains("<tns:tipo>UTM</tns:tipo><tns:mes>3</tns:mes><tns:anio>2024</tns:anio>"));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());

  // A reply without the value: a warning.
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(GetParamWsValor(QStringLiteral("UF"), 2024, 3), -7777);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Servicio no disponible por el momento, intente más tarde.")});

  // The service out of reach: logged and warned.
  const QString cerrado = HttpClosedAddress();
  WriteIniKey(gCfgFile, QStringLiteral("ParamWs"), QStringLiteral("Host"), cerrado);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(GetParamWsValor(QStringLiteral("UF"), 2024, 3), -7777);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Falló la conexión al servidor.\r\n") + cerrado + kServicio});
  EXPECT_TRUE(readLog().contains(QStringLiteral("Error al conectarse a ") + cerrado + kServicio +
                                 QStringLiteral(", Tipo=UF, Año=2024, Mes=3, Resp=Error: ")));
}
