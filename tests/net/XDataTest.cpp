#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AppState.h"
#include "Archivos.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "Log.h"
#include "Encodings.h"
#include "Nombres.h"
#include "DbRefuse.h"
#include "PayrollTestSupport.h"
#include "Regional.h"
#include "Scrambler.h"
#include "SysInfo.h"
#include "TestSupport.h"
#include "XData.h"
#include "XDataFixture.h"


// ---------------------------------------------------------------- rules without a service

TEST(XDataReglas, ChecksumIsTheSha1OfTheUtf8Text) {
  // Digests worked out with sha1sum.
  EXPECT_EQ(xdtChecksum(QStringLiteral("761234560CNV123202403")),
            QStringLiteral("2e5deaa454ff383c0cda652d3da200ac4945dc14"));
  EXPECT_EQ(xdtChecksum(QStringLiteral("761234560")), QStringLiteral("a4ba20373506b52ba62bd480f081b1822f99b650"));
  EXPECT_EQ(xdtChecksum(QString()), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

TEST(XDataReglas, RejectionReasons) {
  struct Caso {
    int cod;
    long termino;
    QString txt, esperado;
  } casos[] = {
      {1, DiaSerial(2024, 3, 1), QString(), QStringLiteral("01 Finiquito 01/03/2024")},
      {3, 0, QStringLiteral("otra"), QStringLiteral("03 Nunca ha trabajado en la Empresa")},
      {-1, 0, QStringLiteral("&<>"), QStringLiteral("10 &<>")},
      {10, 0, QStringLiteral("  cambio de plan  "), QStringLiteral("10   cambio de plan")},
  };
  for (const Caso& c : casos) {
    XdtNotifRec n;
    n.MotivoCod = static_cast<int16_t>(c.cod);
    n.FTermino = static_cast<int32_t>(c.termino);
    n.MotivoTxt = c.txt;
    EXPECT_EQ(xdtMotivoEnvio(n), c.esperado) << c.cod;
  }
}

TEST(XDataReglas, NoticesStartOnTheFirstOfTheNextMonthOrTheOneAfter) {
  EXPECT_EQ(xdtInicioAvisos(DiaSerial(2024, 3, 14)), DiaSerial(2024, 4, 1));
  EXPECT_EQ(xdtInicioAvisos(DiaSerial(2024, 3, 15)), DiaSerial(2024, 5, 1));
  EXPECT_EQ(xdtInicioAvisos(DiaSerial(2024, 12, 20)), DiaSerial(2025, 2, 1));
  EXPECT_EQ(xdtInicioAvisos(DiaSerial(2024, 11, 30)), DiaSerial(2025, 1, 1));
}

TEST(XDataReglas, PlanOfAnAcceptedNotice) {
  struct Caso {
    double por, uf;
    int pesos;
    bool ok;
    double v, a;
    int m;
  } casos[] = {
      {0, 2.8, 1500, true, 2.8, 1500, 2},  // UF plus pesos
      {7, 0.5, 0, true, 0, 0.5, 3},        // 7 % plus UF
      {7, 0, 2000, true, 0, 2000, 2},      // 7 % plus pesos
      {0, 0, 850, true, 850, 0, 2},        // pesos only
      {0, 120, 0, false, 0, 0, 0},         // a UF amount of 100 or more: no plan
  };
  for (const Caso& c : casos) {
    XdtNotifRec n;
    n.MonPor = c.por;
    n.MonCotUF = c.uf;
    n.MonCotPesos = c.pesos;
    double v = -1, a = -1;
    int m = -1;
    EXPECT_EQ(xdtPlanValores(n, v, a, m), c.ok) << c.uf;
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(v, c.v);
    EXPECT_DOUBLE_EQ(a, c.a);
    EXPECT_EQ(m, c.m);
  }
}

TEST(XDataReglas, LoggedRequestsHideUserAndPassword) {
  const QString req = QStringLiteral("<tem:LoginInfo><tem:Usuario>yo@x.cl</tem:Usuario><TEM:PASSWORD>A1B2-C3D4"
                                     "</TEM:PASSWORD></tem:LoginInfo><tem:checksum>abc</tem:checksum>");
  const QString m = xdtMaskPassw(req);
  EXPECT_FALSE(m.contains(QStringLiteral("yo@x.cl")));
  EXPECT_FALSE(m.contains(QStringLiteral("A1")));
  EXPECT_FALSE(m.contains(QStringLiteral("D4")));
  EXPECT_TRUE(m.contains(QStringLiteral("<tem:Usuario>********</tem:Usuario>")));
  EXPECT_TRUE(m.contains(QStringLiteral("********</TEM:PASSWORD>")));
  EXPECT_TRUE(m.contains(QStringLiteral("<tem:checksum>abc</tem:checksum>")));
}

TEST(XDataReglas, StateBlockRunsFromTheFirstOpeningToTheLastClosing) {
  EXPECT_EQ(xdtGetEstado(QStringLiteral("x<estado><estado>Aprobado</estado></estado>y")),
            QStringLiteral("<estado>Aprobado</estado>"));
  EXPECT_EQ(xdtGetEstado(QStringLiteral("<estado>sin cierre")), QString());
  EXPECT_EQ(xdtGetEstado(QStringLiteral("nada")), QString());
}

// ---------------------------------------------------------------- against a fixture service

class XDataTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(srv_.Start());
    idIsapre_ = XdtPreparaEmpresa(srv_.Base());
    gTraceOn = true;  // trace lines are checked for secrets too
  }
  void TearDown() override {
    gTraceOn = false;
    XdtLimpiaEmpresa();
    PayrollFullDbTest::TearDown();
  }
  long Empleado(int rut, long ingreso, long termino = 0, int activo = 1) {
    return XdtEmpleado(rut, ingreso, termino, activo);
  }
  void Notificaciones(const QList<AvisoFun>& avisos) {
    QByteArray t;
    for (const AvisoFun& a : avisos) t += Tabla(a);
    srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "ObtenerNotificacionesPeriodo", Resp("Aprobado", "", "", t));
  }
  QList<HttpTestServer::Received> Posts(const QByteArray& op) const {
    QList<HttpTestServer::Received> r;
    for (const auto& x : srv_.ReceivedRequests())
      if (x.body.contains(op)) r << x;
    return r;
  }
  // Neither the user nor the password reached the log.
  void LogSinSecretos() {
    const QString log = readLog();
    EXPECT_FALSE(log.contains(kXdtUsuario));
    EXPECT_FALSE(log.contains(kXdtPassw));
    EXPECT_FALSE(log.contains(kXdtPassw.left(4)));
  }
  HttpTestServer srv_;
  int idIsapre_ = 0;
};

TEST_P(XDataTest, AgreementQueryOnceADayOnlyAfterThePageWasOpened) {
  if (IsSkipped()) return;
  srv_.SetPostPage(QStringLiteral("/ConveniosEEPC.asmx"), "ConsultarConvenioVigente",
                   Resp("Aprobado", "", "", "<ConsultarConvenioVigenteResult>CNV777</ConsultarConvenioVigenteResult>"));
  QString conv = QStringLiteral("x");
  // Never opened the agreement page: nothing is asked.
  EXPECT_EQ(xdtGetConv(conv, true), 0);
  EXPECT_TRUE(conv.isEmpty());
  EXPECT_TRUE(srv_.ReceivedRequests().isEmpty());

  WriteIniKey(gIniFile, QStringLiteral("X-Data"), QStringLiteral("76123456"), QString::number(DiaSerial(2024, 3, 1)));
  EXPECT_EQ(xdtGetConv(conv, false), 0);
  EXPECT_EQ(conv, QStringLiteral("CNV777"));
  const auto posts = Posts("ConsultarConvenioVigente");
  ASSERT_EQ(posts.size(), 1);
  const QString body = QString::fromUtf8(posts[0].body);
  EXPECT_TRUE(body.contains(QStringLiteral("<tem:RutEmpleador>76123456</tem:RutEmpleador><tem:DvEmpleador>0"
                                           "</tem:DvEmpleador><tem:checksum>a4ba20373506b52ba62bd480f081b1822f99b650"
                                           "</tem:checksum>")));
  EXPECT_TRUE(body.contains(QStringLiteral("<tem:Password>") + kXdtPassw + QStringLiteral("</tem:Password>")));
  EXPECT_TRUE(posts[0].Header("Content-Type").startsWith("text/xml"));
  // The same day again: nothing asked unless forced.
  EXPECT_EQ(xdtGetConv(conv, false), 0);
  EXPECT_TRUE(conv.isEmpty());
  EXPECT_EQ(Posts("ConsultarConvenioVigente").size(), 1);
  EXPECT_EQ(xdtGetConv(conv, true), 0);
  EXPECT_EQ(conv, QStringLiteral("CNV777"));
  EXPECT_EQ(Posts("ConsultarConvenioVigente").size(), 2);
  // The next day it asks again.
  SetHoyDayNumPrueba(DiaSerial(2024, 3, 11));
  EXPECT_EQ(xdtGetConv(conv, false), 0);
  EXPECT_EQ(Posts("ConsultarConvenioVigente").size(), 3);

  // A RUT below 1000 sends nothing.
  gEmprRut = 999;
  EXPECT_EQ(xdtGetConv(conv, true), 0);
  EXPECT_TRUE(conv.isEmpty());
  EXPECT_EQ(srv_.ReceivedRequests().size(), 3);
  LogSinSecretos();
}

TEST_P(XDataTest, AgreementRefusedOrServiceDown) {
  if (IsSkipped()) return;
  WriteIniKey(gIniFile, QStringLiteral("X-Data"), QStringLiteral("76123456"), QString::number(DiaSerial(2024, 3, 1)));
  srv_.SetPostPage(QStringLiteral("/ConveniosEEPC.asmx"), "ConsultarConvenioVigente",
                   Resp("Rechazado", "XD01", "Empleador sin convenio"));
  QString conv;
  EXPECT_EQ(xdtGetConv(conv, false), XdtRc::NoAprobado);
  EXPECT_EQ(xdtErrMsg(), QStringLiteral("Error XD01, Empleador sin convenio"));
  // Not approved: the day is not recorded, the next opening asks again.
  EXPECT_EQ(xdtGetConv(conv, false), XdtRc::NoAprobado);
  EXPECT_EQ(Posts("ConsultarConvenioVigente").size(), 2);

  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), HttpClosedAddress());
  EXPECT_EQ(xdtGetConv(conv, false), XdtRc::SinRespuesta);
  EXPECT_EQ(xdtErrMsg(), QStringLiteral("Error, no hay respuesta desde el servicio de FUNes."));
  EXPECT_TRUE(readLog().contains(QStringLiteral("xdtGetConv: Req: [")));
  LogSinSecretos();
}

// Without a usable host nothing is asked, and the error the windows show says
// what is missing and where to set it, instead of blaming the service.
TEST_P(XDataTest, WithoutAnAddressTheErrorSaysWhereToSetIt) {
  if (IsSkipped()) return;
  WriteIniKey(gIniFile, QStringLiteral("X-Data"), QStringLiteral("76123456"), QString::number(DiaSerial(2024, 3, 1)));
  const QString donde = QStringLiteral("la clave Host de la sección [XData] del archivo ") +
                        QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) + QStringLiteral(".");
  struct Caso {
    QString host, esperado;
  };
  const Caso casos[] = {
      {QString(), QStringLiteral("No hay dirección configurada para el servicio de FUNes: indíquela en ") + donde},
      {QStringLiteral("ftp://avisos.example"),
       QStringLiteral("La dirección configurada para el servicio de FUNes (\"ftp://avisos.example\") no es válida: "
                      "corríjala en ") +
           donde},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.host.toStdString());
    WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), c.host);
    std::vector<XdtNotifRec> n;
    int16_t count = 0, pend = 0;
    EXPECT_EQ(xdtGetNotif(202403, n, true, count, pend), XdtRc::SinRespuesta);
    EXPECT_EQ(xdtErrMsg(), c.esperado);
    QString conv;
    EXPECT_EQ(xdtGetConv(conv, true), XdtRc::SinRespuesta);
    EXPECT_EQ(xdtErrMsg(), c.esperado);
    EXPECT_TRUE(readLog().contains(QStringLiteral("xdtGetConv: ") + c.esperado));
  }
  EXPECT_TRUE(srv_.ReceivedRequests().isEmpty());
}

TEST_P(XDataTest, TwoHundredFiftyNoticesAreRead) {
  if (IsSkipped()) return;
  QList<AvisoFun> avisos;
  for (int i = 0; i < 250; ++i) avisos << AvisoFun{1000 + i, 12345678, "5", i % 2 ? "AC" : "pe"};
  avisos[2].estado = "ZZ";  // unknown state
  avisos[4].rut = 10000013;
  avisos[4].dv = "k";  // its digit is K
  Notificaciones(avisos);
  std::vector<XdtNotifRec> n;
  int16_t count = 0, pend = 0;
  ASSERT_EQ(xdtGetNotif(202403, n, false, count, pend), 0);
  EXPECT_EQ(count, 250);
  ASSERT_EQ(n.size(), 250u);
  EXPECT_EQ(pend, 124);  // the even ones but the unknown state
  EXPECT_EQ(n[0].Folio, 1000);
  EXPECT_EQ(n[249].Folio, 1249);
  EXPECT_EQ(n[0].EstadoOrig, kXdtPendiente);
  EXPECT_EQ(n[1].EstadoOrig, kXdtAceptado);
  EXPECT_EQ(n[2].EstadoOrig, 0);
  // Each notice with its own affiliate's name.
  EXPECT_EQ(n[0].ApePat + ' ' + n[0].ApeMat + ' ' + n[0].NomAfi, QStringLiteral("Soto DIAZ LUIS"));
  EXPECT_EQ(n[4].ApePat + ' ' + n[4].ApeMat + ' ' + n[4].NomAfi, QStringLiteral("Rojas VERA CARMEN"));
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("Estado 'ZZ' desconocido.")));
  EXPECT_TRUE(log.contains(QStringLiteral("Empleado : 10000013-k, No calza el DV con K")));
  const auto posts = Posts("ObtenerNotificacionesPeriodo");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_TRUE(posts[0].body.contains("<tem:ConvenioEmpleador>CNV123</tem:ConvenioEmpleador><tem:PeriodoProceso>202403"
                                     "</tem:PeriodoProceso><tem:checksum>2e5deaa454ff383c0cda652d3da200ac4945dc14"));
  LogSinSecretos();
}

TEST_P(XDataTest, RefusedPeriods) {
  if (IsSkipped()) return;
  std::vector<XdtNotifRec> n(2);
  n[0].Folio = 77;
  int16_t count = 9, pend = 9;
  // XD04: the period has no notices.
  srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "ObtenerNotificacionesPeriodo",
                   Resp("rechazado", "XD04", "Sin notificaciones"));
  EXPECT_EQ(xdtGetNotif(202403, n, true, count, pend), 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(xdtErrMsg().isEmpty());
  EXPECT_EQ(n.size(), 2u);
  // XD09: the user is told to obtain the agreement again.
  HttpTestServer otro;
  ASSERT_TRUE(otro.Start());
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), otro.Base());
  otro.SetPostPage(QStringLiteral("/notificacion.asmx"), "ObtenerNotificacionesPeriodo",
                   Resp("Rechazado", "XD09", "Convenio no vigente"));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(xdtGetNotif(202403, n, true, count, pend), XdtRc::ConvenioInvalido);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            QStringLiteral("Error: Convenio no vigente\r\nPruebe a obtener nuevamente el código de convenio en la "
                           "ventana Empresa."));
  EXPECT_EQ(xdtErrMsg(), QStringLiteral("Error XD09, Convenio no vigente"));
  EXPECT_EQ(n[0].Folio, 77);  // kept
  // Without an agreement number nothing is asked.
  gEmprDatosEncab.xdtConvenio = QStringLiteral("AB");
  EXPECT_EQ(xdtGetNotif(202403, n, true, count, pend), XdtRc::SinConvenio);
  EXPECT_EQ(otro.ReceivedRequests().size(), 1);
  LogSinSecretos();
}

TEST_P(XDataTest, ChecksProposeRejections) {
  if (IsSkipped()) return;
  const long activo = Empleado(11111111, DiaSerial(2020, 1, 1));
  Empleado(15000000, DiaSerial(2024, 4, 2));                             // hired after the period
  Empleado(16000000, DiaSerial(2024, 3, 31));                            // hired on its last day
  Empleado(17000000, DiaSerial(2020, 1, 1), DiaSerial(2024, 2, 29));     // terminated before it
  Empleado(18000000, DiaSerial(2020, 1, 1), DiaSerial(2024, 3, 1));      // terminated on its first day
  Empleado(22222222, DiaSerial(2020, 1, 1), 0, 0);                       // not active
  Empleado(12345678, DiaSerial(2024, 4, 2), DiaSerial(2024, 2, 1));      // inconsistent dates
  ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, AdicSalud, monAdicSalud) "
                        "VALUES (%1, 202403, %2, %3, 3.123456, 1500.4, 2)")
             .arg(gIdEmpresa)
             .arg(activo)
             .arg(idIsapre_));
  Notificaciones({AvisoFun{1, 11111111, "1", "PE", 7.5, 2.1, 1500},  // not supported
                  AvisoFun{2, 11111111, "1", "PE", 7, 0, 0},          // goes through
                  AvisoFun{3, 10000013, "K", "PE", 7},                // not an employee
                  AvisoFun{4, 15000000, "9", "PE", 7},
                  AvisoFun{5, 16000000, "7", "PE", 7},
                  AvisoFun{6, 17000000, "5", "PE", 7},
                  AvisoFun{7, 18000000, "3", "PE", 7},
                  AvisoFun{8, 22222222, "2", "PE", 7},
                  AvisoFun{9, 12345678, "5", "PE", 7},
                  AvisoFun{10, 17000000, "5", "AC", 7, 0, 0, "ZZ"}});  // accepted at the service, unknown insurer
  std::vector<XdtNotifRec> n;
  int16_t count = 0, pend = 0;
  ASSERT_EQ(xdtGetNotif(202403, n, true, count, pend), 0);
  ASSERT_EQ(count, 10);
  struct Esperado {
    int estado, motivo;
    QString txt;
    bool conEmpleado;
  } esperado[] = {
      {3, 10, QStringLiteral("No soportado ( % + UF + $ )"), false},
      {1, 0, QString(), true},
      {3, 3, QStringLiteral("No existe en la empresa."), false},
      {3, 10, QStringLiteral("Fecha ingreso ") + FmtDiaMesAno(DiaSerial(2024, 4, 2)), true},
      {1, 0, QString(), true},
      {3, 1, QStringLiteral("Finiquitado ") + FmtDiaMesAno(DiaSerial(2024, 2, 29)), true},
      {1, 0, QString(), true},
      {3, 10, QStringLiteral("Ya no esta activo."), true},
      {3, 10, QStringLiteral("Fecha ingreso ") + FmtDiaMesAno(DiaSerial(2024, 4, 2)), true},
      {2, 0, QString(), true},
  };
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(n[i].Estado, esperado[i].estado) << i;
    EXPECT_EQ(n[i].MotivoCod, esperado[i].motivo) << i;
    EXPECT_EQ(n[i].MotivoTxt, esperado[i].txt) << i;
    EXPECT_EQ(n[i].idEmpl > 0, esperado[i].conEmpleado) << i;
    EXPECT_FALSE(n[i].Oculto);
  }
  EXPECT_EQ(esperado[3].txt, QStringLiteral("Fecha ingreso 2 abr 2024"));
  EXPECT_EQ(n[1].idIsapre, idIsapre_);
  EXPECT_EQ(n[1].Isapre, QStringLiteral("Isapre Prueba"));
  EXPECT_EQ(n[9].idIsapre, 0);
  // The plan of the period.
  EXPECT_EQ(n[1].idIsapreAct, idIsapre_);
  EXPECT_DOUBLE_EQ(n[1].ValorUFAct, 3.1235);
  EXPECT_EQ(n[1].AdicPesosAct, 1500);
  EXPECT_DOUBLE_EQ(n[1].AdicUFAct, 0);
  EXPECT_EQ(n[4].ValorUFAct, 0);
}

TEST_P(XDataTest, CostCentreRestrictionHidesTheEmployee) {
  if (IsSkipped()) return;
  const long dentro = Empleado(11111111, DiaSerial(2020, 1, 1));
  Empleado(12345678, DiaSerial(2024, 4, 2));
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (%1, 202403, %2, 5)")
             .arg(gIdEmpresa)
             .arg(dentro));
  gFiltroCCostoUsr = QStringLiteral("5");
  Notificaciones({AvisoFun{1, 11111111, "1", "PE", 7}, AvisoFun{2, 12345678, "5", "PE", 7}});
  std::vector<XdtNotifRec> n;
  int16_t count = 0, pend = 0;
  ASSERT_EQ(xdtGetNotif(202403, n, true, count, pend), 0);
  EXPECT_GT(n[0].idEmpl, 0);
  EXPECT_FALSE(n[0].Oculto);
  EXPECT_EQ(n[1].idEmpl, 0);
  EXPECT_TRUE(n[1].Oculto);
  // The date rules still ran.
  EXPECT_EQ(n[1].Estado, kXdtRechazado);
}

TEST_P(XDataTest, DecisionsSent) {
  if (IsSkipped()) return;
  srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "EnviarNotificacionesEmpleador", Resp("Aprobado"));
  std::vector<XdtNotifRec> n(5);
  auto pone = [&n](int i, int folio, int rut, int origen, int estado, bool decidido, int idEmpl) {
    n[i].Folio = folio;
    n[i].RutAfi = rut;
    n[i].DvAfi = QStringLiteral("k");
    n[i].EstadoOrig = static_cast<int16_t>(origen);
    n[i].Estado = static_cast<int16_t>(estado);
    n[i].Decidido = decidido;
    n[i].idEmpl = idEmpl;
  };
  pone(0, 11, 10000013, 1, 2, true, 5);  // accepted: sent with the digit K
  pone(1, 12, 11111111, 1, 3, true, 0);  // rejected, free reason
  n[1].MotivoCod = -1;
  n[1].MotivoTxt = QStringLiteral("&<>");
  pone(2, 13, 11111111, 2, 2, true, 5);  // already accepted at the service
  pone(3, 14, 11111111, 1, 2, true, 0);  // accepted without an employee
  pone(4, 15, 11111111, 1, 3, false, 0); // not decided
  ASSERT_EQ(xdtSendNotif(202403, n, 5), 0);
  const auto posts = Posts("EnviarNotificacionesEmpleador");
  ASSERT_EQ(posts.size(), 1);
  const QString body = QString::fromUtf8(posts[0].body);
  EXPECT_TRUE(body.startsWith(QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"")));
  const QString informante = GetWinUserName().left(10);
  const QString lista =
      QStringLiteral("<tem:TrabajadoresBE><tem:Rut>10000013</tem:Rut><tem:Dv>K</tem:Dv><tem:FolioFun>11</tem:FolioFun>"
                     "<tem:EstadoNotificacion>AC</tem:EstadoNotificacion><tem:MotivoRechazo></tem:MotivoRechazo>"
                     "</tem:TrabajadoresBE>\r\n"
                     "<tem:TrabajadoresBE><tem:Rut>11111111</tem:Rut><tem:Dv>1</tem:Dv><tem:FolioFun>12</tem:FolioFun>"
                     "<tem:EstadoNotificacion>RE</tem:EstadoNotificacion><tem:MotivoRechazo>10 &amp;&lt;&gt;"
                     "</tem:MotivoRechazo></tem:TrabajadoresBE>\r\n");
  EXPECT_TRUE(body.contains(QStringLiteral("<tem:Trabajadores>\r\n") + lista + QStringLiteral("</tem:Trabajadores>\r\n")))
      << body.toStdString();
  const QString chk = QStringLiteral("761234560CNV123202403") + informante +
                      QStringLiteral("10000013KAC11") + QStringLiteral("111111111RE1210 &amp;&lt;&gt;");
  EXPECT_TRUE(body.contains(
      QStringLiteral("<tem:checksum>") +
      QString::fromLatin1(QCryptographicHash::hash(chk.toUtf8(), QCryptographicHash::Sha1).toHex()) +
      QStringLiteral("</tem:checksum>")));
  EXPECT_TRUE(readLog().contains(QStringLiteral("xdtSendNotif: [Rut:10000013-K, Estado:AC, Folio:11")));

  // Nothing qualifies: nothing is sent.
  for (auto& x : n) x.Decidido = false;
  EXPECT_EQ(xdtSendNotif(202403, n, 5), -1);
  EXPECT_EQ(xdtErrMsg(), QStringLiteral("No hay FUNes Aceptados o Rechazados."));
  EXPECT_EQ(Posts("EnviarNotificacionesEmpleador").size(), 1);

  // Some could not be processed.
  n[1].Decidido = true;
  HttpTestServer otro;
  ASSERT_TRUE(otro.Start());
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), otro.Base());
  otro.SetPostPage(QStringLiteral("/notificacion.asmx"), "EnviarNotificacionesEmpleador",
                   Resp("Aprobado", "", "", "<ErrorActualizacionXdata>Folio 12</ErrorActualizacionXdata>"));
  EXPECT_EQ(xdtSendNotif(202403, n, 5), -1);
  EXPECT_EQ(xdtErrMsg(), QStringLiteral("Error, algunos FUNes no pudieron ser procesados.\r\nFolio 12"));
  LogSinSecretos();
}

TEST_P(XDataTest, DocumentSavedWholeOrNotAtAll) {
  if (IsSkipped()) return;
  XdtNotifRec n;
  n.Folio = 98765;
  n.RutAfi = 11111111;
  n.DescTipoImagen = QStringLiteral("webservice");
  const QString carpeta = root() + QStringLiteral("/FUNes");
  QDir().mkpath(carpeta);
  const QString destino = carpeta + QStringLiteral("/202403_11111111_98765.pdf");
  // 199 characters: damaged.
  srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "SolicitaImagenFun",
                   Resp("Aprobado", "", "", "<Tipo>PDF</Tipo><Archivo>" + QByteArray(199, 'A') + "</Archivo>"));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(xdtOpenDoc(n, 202403, carpeta), XdtRc::Danado);
  EXPECT_EQ(TestDialogs().messages().value(0),
            QStringLiteral("Error, el archivo con la imagen está corrupto, intente nuevamente."));
  EXPECT_FALSE(QFileInfo::exists(destino));
  const auto posts = Posts("SolicitaImagenFun");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_TRUE(posts[0].body.contains("<tem:FolioFun>98765</tem:FolioFun><tem:PeriodoFun>202403</tem:PeriodoFun>"
                                     "<tem:checksum>c1e59fec10abfa1b12d2176a82cde95be02ab28d</tem:checksum>"));

  // A whole document is written and opened.
  const QByteArray pdf = QByteArray("%PDF-1.4 ") + QByteArray(300, 'x');
  HttpTestServer otro;
  ASSERT_TRUE(otro.Start());
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), otro.Base());
  otro.SetPostPage(QStringLiteral("/notificacion.asmx"), "SolicitaImagenFun",
                   Resp("Aprobado", "", "", "<Archivo>" + pdf.toBase64() + "</Archivo>"));
  QList<QUrl> abiertos;
  SetShellOpenHandler([&abiertos](const QUrl& u) {
    abiertos << u;
    return true;
  });
  EXPECT_EQ(xdtOpenDoc(n, 202403, carpeta), 0);
  QFile f(destino);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), pdf + "\r\n");
  ASSERT_EQ(abiertos.size(), 1);
  EXPECT_EQ(abiertos[0], QUrl::fromLocalFile(destino));

  // A folder that cannot be written: a failure, not a success.
  EXPECT_EQ(SaveImg(n, 202403, root() + QStringLiteral("/no-existe/x.pdf")), XdtRc::NoGrabado);
  EXPECT_TRUE(xdtErrMsg().startsWith(QStringLiteral("Error, no se pudo grabar el archivo")));
}

TEST_P(XDataTest, LinksOpenOnlyWebAddresses) {
  if (IsSkipped()) return;
  QList<QUrl> abiertos;
  SetShellOpenHandler([&abiertos](const QUrl& u) {
    abiertos << u;
    return true;
  });
  XdtNotifRec n;
  n.DescTipoImagen = QStringLiteral("link");
  n.ImgFun = QStringLiteral("https://docs.ejemplo.cl/fun?id=5");
  EXPECT_EQ(xdtOpenDoc(n, 202403, root()), 0);
  n.DescTipoImagen = QStringLiteral("URL");
  n.ImgFun = QStringLiteral("file:///etc/passwd");
  EXPECT_NE(xdtOpenDoc(n, 202403, root()), 0);
  n.ImgFun = QStringLiteral("calc.exe");
  EXPECT_NE(xdtOpenDoc(n, 202403, root()), 0);
  ASSERT_EQ(abiertos.size(), 1);
  EXPECT_EQ(abiertos[0].toString(), QStringLiteral("https://docs.ejemplo.cl/fun?id=5"));
  n.DescTipoImagen.clear();
  EXPECT_EQ(xdtOpenDoc(n, 202403, root()), XdtRc::TipoNoSoportado);
  EXPECT_EQ(xdtErrMsg(), QStringLiteral("Tipo no soportado."));
}

TEST_P(XDataTest, ReminderThreeTimesADay) {
  if (IsSkipped()) return;
  Notificaciones({AvisoFun{1, 11111111, "1", "PE", 7}, AvisoFun{2, 11111111, "1", "PE", 7}, AvisoFun{3, 11111111, "1", "AC", 7}});
  const QString aviso = QStringLiteral(
      "ATENCIÓN\r\n\r\nEsta empresa tiene 2 FUNes pendientes de Aprobación o Rechazo. Tiene hasta el día 25 de este mes "
      "para procesarlos, de lo contrario se entienden como Aceptados.\r\nUtilice el menú Procesos >> Procesar FUNes.");
  for (int i = 0; i < 3; ++i) TestDialogs().answer(MsgResult::Ok);
  for (int i = 0; i < 4; ++i) xdtCheck(202403);
  EXPECT_EQ(TestDialogs().messages(), QStringList({aviso, aviso, aviso}));
  EXPECT_EQ(Posts("ObtenerNotificacionesPeriodo").size(), 3);
  // The next day it shows again.
  SetHoyDayNumPrueba(DiaSerial(2024, 3, 11));
  TestDialogs().answer(MsgResult::Ok);
  xdtCheck(202403);
  EXPECT_EQ(TestDialogs().messages().size(), 4);
  EXPECT_TRUE(readLog().contains(QStringLiteral("[s], nPend: 2")));
  // A two-character agreement: no check, no log line.
  gEmprDatosEncab.xdtConvenio = QStringLiteral("AB");
  const int lineas = static_cast<int>(readLog().count(QStringLiteral("xdtCheck:")));
  xdtCheck(202403);
  EXPECT_EQ(readLog().count(QStringLiteral("xdtCheck:")), lineas);
  LogSinSecretos();
}

TEST_P(XDataTest, ReminderWithTheServiceDownRecordsNothing) {
  if (IsSkipped()) return;
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), HttpClosedAddress());
  xdtCheck(202403);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(ReadIniKey(gIniFile, QStringLiteral("76123456"), QStringLiteral("xdtChk"), QString()).isEmpty());
  // None pending: nothing shown, but the check counts.
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), srv_.Base());
  Notificaciones({AvisoFun{3, 11111111, "1", "AC", 7}});
  xdtCheck(202403);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(ReadIniKey(gIniFile, QStringLiteral("76123456"), QStringLiteral("xdtMsg"), QString()), QStringLiteral("1"));
}

TEST_P(XDataTest, NewAgreementNumber) {
  if (IsSkipped()) return;
  SetHoyDayNumPrueba(DiaSerial(2024, 3, 14));
  // The maker's page answers the notice whose check value is CalcHashClave
  // of its first keys with the day as the key.
  const QString claves = QStringLiteral("p=ZdRemuMs&f=Edit&r=76.123.456-0&c=CNV900&u=") + PlainAsciiText(GetWinUserName()) +
                         QStringLiteral("&e=ZD");
  srv_.SetPage(QStringLiteral("/AvisoXData.asp?") + claves + QStringLiteral("&o=&pn=") + GetPcName() +
                   QStringLiteral("&pc=&k=") + QString::number(CalcHashClave(claves, DiaSerial(2024, 3, 14))),
               "Rc=0");
  // The number the company has: nothing asked.
  EXPECT_TRUE(AvisoXData(QStringLiteral("Open"), QStringLiteral("CNV123")));
  EXPECT_TRUE(TestDialogs().shown().empty());
  // Declined: nothing stored.
  TestDialogs().answer(MsgResult::No);
  EXPECT_FALSE(AvisoXData(QStringLiteral("Open"), QStringLiteral("CNV900")));
  EXPECT_EQ(gEmprDatosEncab.xdtConvenio, QStringLiteral("CNV123"));
  EXPECT_TRUE(ScalarVar(QStringLiteral("SELECT xdtConvenio FROM Empresas WHERE idEmpresa=%1").arg(gIdEmpresa))
                  .toString()
                  .isEmpty());
  // Accepted: stored with today's date, the maker told, the start day shown.
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_TRUE(AvisoXData(QStringLiteral("Edit"), QStringLiteral("CNV900")));
  EXPECT_EQ(gEmprDatosEncab.xdtConvenio, QStringLiteral("CNV900"));
  EXPECT_EQ(ScalarVar(QStringLiteral("SELECT xdtConvenio FROM Empresas WHERE idEmpresa=%1").arg(gIdEmpresa)).toString(),
            QStringLiteral("CNV900"));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT xdtFecConv FROM Empresas WHERE idEmpresa=%1").arg(gIdEmpresa)),
            DiaSerial(2024, 3, 14));
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 3);
  EXPECT_TRUE(m[1].startsWith(QStringLiteral("Se ha recibido el número de convenio entregado por la empresa X-Data, "
                                             "para el proceso de FUNes de 'Comercial Prueba'.")));
  EXPECT_EQ(m[2], QStringLiteral("A contar del día 1 de Abril de 2024 se empezarán a recibir Notificaciones de FUNes."));
  const QStringList req = srv_.Requests();
  ASSERT_EQ(req.size(), 1);
  EXPECT_TRUE(req[0].contains(QStringLiteral("/AvisoXData.asp?p=ZdRemuMs&f=Edit&r=76.123.456-0&c=CNV900&u=")));
  EXPECT_TRUE(req[0].contains(QStringLiteral("&e=ZD&o=&pn=")));
  const QString log = readLog();
  EXPECT_TRUE(log.contains(QStringLiteral("ha aceptado el número de convenio 'CNV900'")));
  EXPECT_FALSE(log.contains(QStringLiteral("AvisoXData:")));
}

TEST_P(XDataTest, NewAgreementNumberThatCannotBeStored) {
  if (IsSkipped()) return;
  RefuseStatements(QStringLiteral("Empresas"), QStringLiteral("UPDATE"), GetParam() == DbEngine::PostgreSQL,
                   QStringLiteral("xdt_rechaza"), QStringLiteral("xdt_rechaza_t"));
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(AvisoXData(QStringLiteral("Open"), QStringLiteral("CNV900")));
  EXPECT_EQ(gEmprDatosEncab.xdtConvenio, QStringLiteral("CNV123"));
  EXPECT_TRUE(TestDialogs().messages().value(1).startsWith(
      QStringLiteral("No se pudo guardar el número de convenio en los datos de la empresa.")));
  EXPECT_TRUE(srv_.Requests().isEmpty());
}

TEST_P(XDataTest, AgreementPageCarriesTheCompanyAndRecordsTheDay) {
  if (IsSkipped()) return;
  WriteIniKey(gCfgFile, QStringLiteral("XDataConv"), QStringLiteral("Host"), QStringLiteral("http://convenios.ejemplo.cl"));
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Token"), QStringLiteral("tok%2Fen"));
  gEmprRazonSoc = QStringLiteral("Peña & Hijos #1");
  gEmprDatosEncab.Direccion = QStringLiteral("Av. Sur 10");
  gEmprDatosEncab.RutRep = 12345678;
  gEmprDatosEncab.NomRep = QStringLiteral("Ana Muñoz");
  QList<QUrl> abiertos;
  SetShellOpenHandler([&abiertos](const QUrl& u) {
    abiertos << u;
    return true;
  });
  ASSERT_TRUE(xdtOpenConvPage());
  ASSERT_EQ(abiertos.size(), 1);
  const QString url = abiertos[0].toString(QUrl::FullyEncoded);
  EXPECT_TRUE(url.startsWith(QStringLiteral("http://convenios.ejemplo.cl/XDATA/ConvenioEEPCMantencion.aspx?Var=tok%2Fen"
                                            "&TipoSus=WE&TipoERP=ZD&RutEmp=76123456-0&RazSoc=Pe%F1a%20%26%20Hijos%20%231"
                                            "&NomFan=Pe%F1a%20%26%20Hijos%20%231&DirEmp=Av.%20Sur%2010"
                                            "&RutRep=12345678-5&NomRep=Ana%20Mu%F1oz")))
      << url.toStdString();
  EXPECT_EQ(ReadIniKey(gIniFile, QStringLiteral("X-Data"), QStringLiteral("76123456"), QString()),
            QString::number(DiaSerial(2024, 3, 10)));
  // Without the page's host nothing is opened or recorded.
  WriteIniKey(gCfgFile, QStringLiteral("XDataConv"), QStringLiteral("Host"), QString());
  WriteIniKey(gIniFile, QStringLiteral("X-Data"), QStringLiteral("76123456"), QString());
  EXPECT_FALSE(xdtOpenConvPage());
  EXPECT_EQ(abiertos.size(), 1);
}

ZDR_INSTANTIATE_DB_ENGINES(XDataTest);
