// The monthly legal values a new database starts with, and the windows and the
// month close reading the indicator pages (served from a loopback server):
// "Obtener datos" of the monthly values, "Obtener datos" of the
// family-allowance brackets, and the month close's indicator update.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "AsigFam.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "Schema.h"
#include "FrmAsigFam.h"
#include "FrmValMens.h"
#include "GridLook.h"
#include "HttpTestServer.h"
#include "Indicadores.h"
#include "Ini.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

namespace {
// Builds a 1000-character HTML comment that each Previred page ends with.
QString Relleno() { return QStringLiteral("<!-- ") + QString(1000, QLatin1Char('x')) + QStringLiteral(" -->"); }
// Builds a page whose month cell reads "(Remuneraciones <mesAno>)", followed by the given table.
// Every test passes "Marzo 2024", which is why the April run at the month close takes nothing from
// these pages.
QString Previred(const QString& mesAno, const QString& tabla) {
  return QStringLiteral("<html><h1>Indicadores Previsionales</h1><table><tbody><tr><td>(Remuneraciones ") + mesAno +
         QStringLiteral(")</td></tr></tbody></table>") + tabla + Relleno() + QStringLiteral("</html>");
}
// The amounts are written in the page's format with thousands points; once read, they are expected
// as 460000 and 343249.
const QString kRentas = QStringLiteral(
    "<table><tr><td><strong>RENTAS MÍNIMAS IMPONIBLES</strong></td></tr>"
    "<tr><td>Dependientes e Independientes</td><td><strong>$ 460.000</strong></td></tr>"
    "<tr><td>Menores de 18 y Mayores de 65</td><td><strong>$ 343.249</strong></td></tr></table>");
// Only bracket 1's amount varies, so a test can serve either the same brackets or different ones.
// The limits use the page's ≤ and > signs, and bracket 4 has no upper limit.
QString TablaAsigFam(const QString& m1) {
  return QStringLiteral("<table><tr><td><strong>ASIGNACIÓN FAMILIAR</strong></td></tr><tr><td><strong>MONTO</strong></td></tr>"
                        "<tr><td>1</td><td><strong>$ ") +
         m1 +
         QStringLiteral("</strong></td><td><strong>≤ $ 539.328</strong></td></tr>"
                        "<tr><td>2</td><td><strong>$ 12.475</strong></td><td><strong>> $ 539.328 ≤ $ 787.746</strong></td></tr>"
                        "<tr><td>3</td><td><strong>$ 3.942</strong></td><td><strong>> $ 787.746 ≤ $ 1.228.614</strong></td></tr>"
                        "<tr><td>4</td><td><strong>$ 0</strong></td><td><strong>> $ 1.228.614</strong></td></tr></table>");
}
}  // namespace

class ValoresWebTest : public ParamsDbTest {
 protected:
  // The server is started first, because its Base() address is what gets written as the documents
  // host.
  void SetUp() override {
    ParamsDbTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(srv_.Start());
    WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), srv_.Base());
    InstallIndicadoresWeb();
  }
  void TearDown() override {
    // Both pointers are cleared so that nothing set during this test carries into the next one.
    gPreviredAsigFam = nullptr;
    gSusesoAsigFam = nullptr;
    ParamsDbTest::TearDown();
  }
  // Registers two things for the topic: the redirect to path, and the page body at that path, sent
  // as UTF-8.
  void Sirve(const QString& topico, const QString& path, const QString& body) {
    srv_.SetRedirect(topico, path);
    srv_.SetPage(path, body.toUtf8());
  }
  HttpTestServer srv_;
};

TEST_P(ValoresWebTest, ANewDatabaseStartsWithTheShippedMonthlyValues) {
  // Test bases are made without them (they state their own figures); the
  // rows the base creation adds after the code tables.
  ASSERT_EQ(ScalarN("SELECT Count(*) FROM UF"), 0);
  QString err;
  QSqlDatabase db = conn()->Database();
  // Loads the shipped monthly-values manifest; a count of zero or less means failure, with the
  // reason in err.
  const int n = SchemaLoadManifest(db, QStringLiteral(":/data/seed/indicadores.manifest"), &err);
  ASSERT_GT(n, 0) << err.toStdString();
  EXPECT_EQ(ScalarN("SELECT LastDia FROM UF WHERE AnoMes=202301"), 44957);
  EXPECT_DOUBLE_EQ(Scalar("SELECT ValorUF FROM UF WHERE AnoMes=202301").toDouble(), 35287.5);
  EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202301"), 61769);
  EXPECT_EQ(ScalarN("SELECT IMM FROM UF WHERE AnoMes=202301"), 410000);
  // January 2018 has a row, but its UF is NULL.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF WHERE AnoMes=201801 AND ValorUF IS NULL"), 1);
  EXPECT_EQ(ScalarN("SELECT LastDia FROM UF WHERE AnoMes=202402"), 45351);  // 29 Feb 2024
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM AFP WHERE AFP='Capital'"), 1);
  const QString capital = QStringLiteral("(SELECT idAFP FROM AFP WHERE AFP='Capital')");
  EXPECT_DOUBLE_EQ(Scalar("SELECT Comision FROM ComisAFP WHERE AnoMes=201802 AND idAfp=" + capital).toDouble(), 0.0144);
  EXPECT_DOUBLE_EQ(Scalar("SELECT ComSIS FROM ComisAFP WHERE AnoMes=201802 AND idAfp=" + capital).toDouble(), 0.0141);
  // July 2020 keeps a NULL commission for Capital while its SIS rate is set.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP WHERE AnoMes=202007 AND Comision IS NULL AND idAfp=" + capital), 1);
  EXPECT_DOUBLE_EQ(Scalar("SELECT ComSIS FROM ComisAFP WHERE AnoMes=202007 AND idAfp=" + capital).toDouble(), 0.0199);
  // Each set of family-allowance brackets holds until the next (July 2024,
  // May 2025, January 2026, May 2026), the last through the last month with
  // legal values (December 2026); none before.
  ASSERT_EQ(SchemaLoadTramosAsigFam(db, QStringLiteral(":/data/seed/asignacion-familiar.csv"), &err), 30 * 4)
      << err.toStdString();
  // The 30 * 4 above is July 2024 through December 2026 (6 + 12 + 12 months), with four brackets
  // for each month.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes < 202407"), 0);
  struct Juego {
    int mes;
    long want[4][3];  // Monto, RentaDesde, RentaHasta of A to D
  };
  // The months checked are the first and last months of the first set (202407, 202504), one month
  // inside each of the next two sets, and the final month 202612. Bracket D's RentaHasta is always
  // 0.
  for (const Juego& j :
       {Juego{202407, {{21243, 0, 586227}, {13036, 586227, 856247}, {4119, 856247, 1335450}, {0, 1335450, 0}}},
        Juego{202504, {{21243, 0, 586227}, {13036, 586227, 856247}, {4119, 856247, 1335450}, {0, 1335450, 0}}},
        Juego{202507, {{22007, 0, 620251}, {13505, 620251, 905941}, {4267, 905941, 1412957}, {0, 1412957, 0}}},
        Juego{202603, {{22007, 0, 631976}, {13505, 631976, 923067}, {4267, 923067, 1439668}, {0, 1439668, 0}}},
        Juego{202612, {{22601, 0, 649039}, {13870, 649039, 947990}, {4382, 947990, 1478539}, {0, 1478539, 0}}}}) {
    SCOPED_TRACE(j.mes);
    // w is the shared tail of each query; the bracket number n is appended to it.
    const QString w = QStringLiteral(" FROM TramosAsigFam WHERE AnoMes=%1 AND NumTramo=").arg(j.mes);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(ScalarN("SELECT Monto" + w + QString::number(n)), j.want[n - 1][0]) << n;
      EXPECT_EQ(ScalarN("SELECT RentaDesde" + w + QString::number(n)), j.want[n - 1][1]) << n;
      EXPECT_EQ(ScalarN("SELECT RentaHasta" + w + QString::number(n)), j.want[n - 1][2]) << n;
    }
  }
}

// A later set of brackets ends the one before it; a set without one of its
// four brackets is refused.
TEST_P(ValoresWebTest, AllowanceBracketSetsHoldUntilTheNextOne) {
  // A December-free month, September 2025, is the last month with legal values here, so the set
  // from 2025-08 lasts through 202509. That gives 4 months × 4 brackets = 16 rows.
  ExecOk("INSERT INTO UF (AnoMes, LastDia) VALUES (202509, 45930)");
  const QString csv = root() + QStringLiteral("/af.csv");
  auto escribe = [&](const QByteArray& body) {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("desde,tramo,ingreso_hasta,monto_por_carga,fuente\n" + body);
  };
  escribe("2025-06,A,100,10,x\n2025-06,B,200,5,x\n2025-06,C,300,1,x\n2025-06,D,,0,x\n"
          "2025-08,A,110,11,y\n2025-08,B,220,6,y\n2025-08,C,330,2,y\n2025-08,D,,0,y\n");
  QString err;
  QSqlDatabase db = conn()->Database();
  ASSERT_EQ(SchemaLoadTramosAsigFam(db, csv, &err), 4 * 4) << err.toStdString();
  // July 2025 still uses the June set, since the next set only starts in August.
  EXPECT_EQ(ScalarN("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202507 AND NumTramo=1"), 10);
  EXPECT_EQ(ScalarN("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202508 AND NumTramo=1"), 11);
  // Bracket C starts at 220, which is bracket B's ingreso_hasta in the 2025-08 set: each bracket
  // starts where the one before it ends.
  EXPECT_EQ(ScalarN("SELECT RentaDesde FROM TramosAsigFam WHERE AnoMes=202509 AND NumTramo=3"), 220);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes=202510"), 0);
  ExecOk("DELETE FROM TramosAsigFam");
  // Bracket C is missing, so the load returns -1 and explains why in err.
  escribe("2025-06,A,100,10,x\n2025-06,B,200,5,x\n2025-06,D,,0,x\n");
  EXPECT_EQ(SchemaLoadTramosAsigFam(db, csv, &err), -1);
  EXPECT_TRUE(err.contains(QStringLiteral("le falta un tramo"))) << err.toStdString();
}

TEST_P(ValoresWebTest, ObtenerDatosFillsAMonthAndAceptarRegeneratesItsBrackets) {
  // Days 1 to 10 have values in the first column; the only day 31 is 37.093,52, and that is the
  // value expected for March.
  QString uf = QStringLiteral("<h2>Marzo</h2><table>");
  for (int r = 1; r <= 10; ++r)
    uf += QStringLiteral("<tr><th>%1</th><td>37.000,%1</td><th></th><td>37.100,00</td><th></th><td>37.200,00</td></tr>").arg(r);
  uf += QStringLiteral("<tr><th></th><td></td><th></th><td></td><th>31</th><td>37.093,52</td></tr></table>");
  Sirve(QStringLiteral("d=UF&a=2024&u=1"), QStringLiteral("/uf.html"), uf);
  // Every month of 2024 lists the same UTM, 64.793, under the month names from KovEnv.NomMeses.
  QString utm = QStringLiteral("En la siguiente tabla se presenta para los meses del 2024<table class='t'><tr></tr><tr></tr>");
  for (int m = 1; m <= 12; ++m)
    utm += QStringLiteral("<tr><th>") + KovEnv.NomMeses[m] + QStringLiteral("</th><td>64.793</td></tr>");
  Sirve(QStringLiteral("d=UTM&a=2024&u=1"), QStringLiteral("/utm.html"), utm + QStringLiteral("</table>"));
  Sirve(QStringLiteral("d=IMM&u=1"), QStringLiteral("/imm.html"), Previred(QStringLiteral("Marzo 2024"), kRentas));
  Sirve(QStringLiteral("d=AFAM&u=1"), QStringLiteral("/afam.html"),
        Previred(QStringLiteral("Marzo 2024"), TablaAsigFam(QStringLiteral("20.328"))));

  FrmValMens f;
  LstSelItemData(f.cb_Ano, 2024);
  // Row 3 is March.
  f.Grid->SetRow(3);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the payslips of March must be generated again
  f.GetData();
  // Exactly one message is expected: the one answered above.
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUTM), QStringLiteral("64.793"));
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUF), QStringLiteral("37.093,52"));
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cIMM), QStringLiteral("460.000"));
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cIMM18), QStringLiteral("343.249"));
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cFlag), QStringLiteral("I"));
  f.Grid->FlxGrid()->SetRow(3);
  f.Grid->FlxGrid()->SetCol(FrmValMens::cIMM);
  EXPECT_EQ(f.Grid->FlxGrid()->CellBackColor(), 0xC0FFFF);  // a fetched minimum income is light yellow

  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);  // keep the month's payslips
  TestDialogs().answer(MsgResult::Ok);  // the brackets came from Previred
  // The queued answers are used in the order the questions come: first whether to keep the
  // payslips, then the notice about where the brackets came from.
  EXPECT_TRUE(f.SaveValMens());
  EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202403"), 64793);
  EXPECT_EQ(ScalarN("SELECT LastDia FROM UF WHERE AnoMes=202403"), 45382);
  EXPECT_GT(ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202403"), 0);
  // 13.5 UTM of 64.793 are exempt: 874.705,5 pesos.
  EXPECT_NEAR(Scalar("SELECT Hasta FROM Impuestos WHERE AnoMes=202403 AND Desde=0").toDouble(), 874705.5, 0.51);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes=202403 AND Estado=1"), 4);
  // The first bracket's upper limit, 539.328 on the page, is stored as a whole number.
  EXPECT_EQ(ScalarN("SELECT RentaHasta FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=1"), 539328);
  EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("www.previred.com")));
}

TEST_P(ValoresWebTest, FetchedBracketsThatDifferDeleteThePayslipsWithAnAllowance) {
  ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', 'Abierta SA', 202403)");
  const long emp = ScalarN("SELECT idEmpresa FROM Empresas");
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, 202403, 0)").arg(emp));
  // The Resumen row with an AsigFamiliar amount is the payslip that fetched brackets can delete.
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, AsigFamiliar) VALUES (%1, 1, 202403, 20000)").arg(emp));
  AbreEmpresa(emp, 202403);
  struct Caso {
    const char* monto1;
    long liqs;  // payslips left
  } casos[] = {{"20.000", 0}, {"20.000", 1}, {"21.000", 0}};
  // The first fetch stores brackets where there were none (the payslip goes);
  // a second fetch of the same brackets changes nothing; other brackets do.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.monto1);
    Sirve(QStringLiteral("d=AFAM&u=1"), QStringLiteral("/afam.html"),
          Previred(QStringLiteral("Marzo 2024"), TablaAsigFam(QString::fromLatin1(c.monto1))));
    // The payslip is put back before each case, so each one starts with exactly one.
    ExecOk(QStringLiteral("DELETE FROM Resumen"));
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, AsigFamiliar) VALUES (%1, 1, 202403, 20000)").arg(emp));
    FrmAsigFam f;
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    f.ObtenerDatos();
    EXPECT_EQ(ScalarN("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=1"),
              QString::fromLatin1(c.monto1).remove('.').toLong());
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM Resumen"), c.liqs);
  }
  // The page fails: nothing stored changes and the reason is shown.
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, AsigFamiliar) VALUES (%1, 1, 202403, 20000)").arg(emp));
  // Both sources fail: Previred's page returns 500, and the second source returns 404.
  srv_.SetPage(QStringLiteral("/afam.html"), "corta", 500);
  srv_.SetPage(QStringLiteral("/DocsRemu.asp?d=AFAM2&u=1"), "no", 404);
  FrmAsigFam f;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // Previred's page cannot be read
  TestDialogs().answer(MsgResult::Ok);  // nor the social-security authority's
  TestDialogs().answer(MsgResult::No);  // no estimate
  f.ObtenerDatos();
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes=202403 AND Estado=1"), 4);
  // 21000 is the amount stored by the last case; the failed fetch leaves it in place.
  EXPECT_EQ(ScalarN("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=1"), 21000);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Resumen"), 1);
  EXPECT_TRUE(TestDialogs().messages().join("|").contains(QStringLiteral("No se puede leer la página")));
}

// ---------------------------------------------------------------- the month close's update

namespace {
const QString kServicio = QStringLiteral("/webservice/wsparametros/service.asmx");
// Wraps a value in the SOAP response that the parameters service returns. The UF comes with a
// decimal comma ("37093,52").
QByteArray ValorWs(const QByteArray& v) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<TraerParamXTipoMesAnioResponse xmlns=\"http://tempuri.org/\"><TraerParamXTipoMesAnioResult><Valor>" +
         v + "</Valor></TraerParamXTipoMesAnioResult></TraerParamXTipoMesAnioResponse></soap:Body></soap:Envelope>";
}
// Capital's 11,44 % is stored as 0.0144 once the mandatory 10 % is taken off, and its 1,49 % SIS
// becomes 0.0149. Nueva is not in the AFP table, so it is only logged.
const QString kTasasAfp = QStringLiteral(
    "<table><tr><td><strong>TASA COTIZACIÓN OBLIGATORIO AFP</strong></td></tr><tr><td><strong>TASA AFP</strong></td></tr>"
    "<tr><td>Capital</td><td><strong>11,44%</strong></td><td><strong>1,49%</strong></td></tr>"
    "<tr><td>Nueva</td><td><strong>10,46%</strong></td><td><strong>1,49%</strong></td></tr></table>");
// Selects March 2024 rates by AFP name; each use appends a quoted name.
const QString kAfpDe = QStringLiteral(" FROM ComisAFP c JOIN AFP a ON a.idAFP=c.idAfp WHERE c.AnoMes=202403 AND a.AFP=");
}  // namespace

class UpdIndicadoresTest : public ValoresWebTest {
 protected:
  void SetUp() override {
    ValoresWebTest::SetUp();
    if (IsSkipped()) return;
    WriteIniKey(gCfgFile, QStringLiteral("ParamWs"), QStringLiteral("Host"), srv_.Base());
    // Each POST answer is picked by a fragment of the request body, so UF and UTM get different
    // values at the same address.
    srv_.SetPostPage(kServicio, "<tns:tipo>UF</tns:tipo>", ValorWs("37093,52"));
    srv_.SetPostPage(kServicio, "<tns:tipo>UTM</tns:tipo>", ValorWs("64793"));
    Sirve(QStringLiteral("d=IMM&u=1"), QStringLiteral("/imm.html"), Previred(QStringLiteral("Marzo 2024"), kRentas));
    Sirve(QStringLiteral("d=CAFP&u=1"), QStringLiteral("/cafp.html"), Previred(QStringLiteral("Marzo 2024"), kTasasAfp));
    Sirve(QStringLiteral("d=AFAM&u=1"), QStringLiteral("/afam.html"),
          Previred(QStringLiteral("Marzo 2024"), TablaAsigFam(QStringLiteral("20.328"))));
    // The AFP table is left with just Capital and Modelo, both with February rates, so that
    // March's rates are copied from 202402.
    ExecOk("DELETE FROM AFP");
    ExecOk("INSERT INTO AFP (AFP) VALUES ('Capital')");
    ExecOk("INSERT INTO AFP (AFP) VALUES ('Modelo')");
    ExecOk("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT 202402, idAFP, 0.0127, 0.0127, "
           "0.0154 FROM AFP");
  }
  // The requests made to the service, as "UF" / "UTM".
  QStringList Pedidos() {
    QStringList t;
    for (const HttpTestServer::Received& r : srv_.ReceivedRequests())
      if (r.method == "POST") t << (r.body.contains("<tns:tipo>UF</tns:tipo>") ? QStringLiteral("UF") : QStringLiteral("UTM"));
    return t;
  }
  double Real(const QString& sql) { return Scalar(sql).toDouble(); }
};

TEST_P(UpdIndicadoresTest, ANewMonthGetsItsValuesRatesAndBrackets) {
  EXPECT_TRUE(UpdIndicadoresWeb(202403));
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join("|").toStdString();
  // At the month close the UF is asked before the UTM; "Obtener datos" at 661 asks in the opposite
  // order.
  EXPECT_EQ(Pedidos(), (QStringList{QStringLiteral("UF"), QStringLiteral("UTM")}));
  EXPECT_NEAR(Real("SELECT ValorUF FROM UF WHERE AnoMes=202403"), 37093.52, 1e-6);
  EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202403"), 64793);
  EXPECT_EQ(ScalarN("SELECT IMM FROM UF WHERE AnoMes=202403"), 460000);
  EXPECT_EQ(ScalarN("SELECT IMM18 FROM UF WHERE AnoMes=202403"), 343249);
  EXPECT_EQ(ScalarN("SELECT LastDia FROM UF WHERE AnoMes=202403"), 45382);
  // The page's whole rate less the mandatory 10 %; an AFP the page lacks keeps last month's.
  EXPECT_NEAR(Real("SELECT Comision" + kAfpDe + "'Capital'"), 0.0144, 1e-9);
  EXPECT_NEAR(Real("SELECT ComSIS" + kAfpDe + "'Capital'"), 0.0149, 1e-9);
  // Modelo is not on the page, so it keeps the rates copied from 202402.
  EXPECT_NEAR(Real("SELECT Comision" + kAfpDe + "'Modelo'"), 0.0127, 1e-9);
  EXPECT_NEAR(Real("SELECT ComSIS" + kAfpDe + "'Modelo'"), 0.0154, 1e-9);
  EXPECT_TRUE(readLog().contains(QStringLiteral("la AFP 'Nueva' de Previred no está en la tabla AFP")));
  // 13.5 UTM of 64.793 are exempt.
  EXPECT_NEAR(Real("SELECT Hasta FROM Impuestos WHERE AnoMes=202403 AND Desde=0"), 874705.5, 0.51);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM TramosAsigFam WHERE AnoMes=202403 AND Estado=1"), 4);
  EXPECT_EQ(ScalarN("SELECT Monto FROM TramosAsigFam WHERE AnoMes=202403 AND NumTramo=1"), 20328);
  // The monthly values window after the close, to look at.
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    FrmValMens f;
    LstSelItemData(f.cb_Ano, 2024);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/FrmValMens-cierre.png")));
  }
}

TEST_P(UpdIndicadoresTest, StoredValuesAreNotAskedAgain) {
  struct Caso {
    const char* nombre;
    // The %1 at 538 is filled with these three values; IMM18 is fixed at 343249.
    const char* fila;  // the month's stored row: ValorUF, ValorUTM, IMM
    QStringList pedidos;
    double uf;
    bool immLeido;
  } casos[] = {
      {"a UF of 80 is missing", "80, 63000, 460000", {QStringLiteral("UF")}, 37093.52, false},
      {"a full row", "35000.5, 63000, 460000", {}, 35000.5, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ExecOk("DELETE FROM UF");
    ExecOk("DELETE FROM ComisAFP WHERE AnoMes=202403");
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 45382, %1, "
                          "343249)")
               .arg(QString::fromLatin1(c.fila)));
    // Requests are counted before the call, so only the ones made by this case are checked.
    const qsizetype antes = srv_.ReceivedRequests().size();
    const QStringList previos = Pedidos();
    EXPECT_TRUE(UpdIndicadoresWeb(202403));
    EXPECT_EQ(Pedidos().mid(previos.size()), c.pedidos);
    EXPECT_NEAR(Real("SELECT ValorUF FROM UF WHERE AnoMes=202403"), c.uf, 1e-6);
    EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202403"), 63000);
    EXPECT_EQ(ScalarN("SELECT IMM FROM UF WHERE AnoMes=202403"), 460000);
    // The minimum-incomes page is not read when the month already has them.
    EXPECT_FALSE(srv_.Requests().mid(antes).contains(QStringLiteral("/imm.html")));
    // The UTM was not fetched: no brackets are made for it.
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202403"), 0);
    // The AFP rates are copied and updated all the same.
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP WHERE AnoMes=202403"), 2);
    EXPECT_NEAR(Real("SELECT Comision" + kAfpDe + "'Capital'"), 0.0144, 1e-9);
  }
}

TEST_P(UpdIndicadoresTest, TheServiceDownOrNotSet) {
  // Out of reach: a warning for each value; the minimum incomes make the row.
  const QString cerrado = HttpClosedAddress();
  WriteIniKey(gCfgFile, QStringLiteral("ParamWs"), QStringLiteral("Host"), cerrado);
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_TRUE(UpdIndicadoresWeb(202403));
  // The warning names the host followed by the service path, after a CRLF.
  const QString aviso = QStringLiteral("Falló la conexión al servidor.\r\n") + cerrado + kServicio;
  EXPECT_EQ(TestDialogs().messages(), (QStringList{aviso, aviso}));
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF WHERE AnoMes=202403 AND ValorUF IS NULL AND ValorUTM IS NULL"), 1);
  EXPECT_EQ(ScalarN("SELECT IMM FROM UF WHERE AnoMes=202403"), 460000);
  // April: nor the minimum incomes (the page is March's): no row; the rates are copied.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Ok);
  // April: the service is still unreachable, and the pages are March's, so no UF row is written.
  EXPECT_TRUE(UpdIndicadoresWeb(202404));
  EXPECT_EQ(TestDialogs().messages().size(), 2);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF WHERE AnoMes=202404"), 0);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP WHERE AnoMes=202404"), 2);

  // No address: a log line, nothing asked, no message.
  WriteIniKey(gCfgFile, QStringLiteral("ParamWs"), QStringLiteral("Host"), QString());
  TestDialogs().clearShown();
  EXPECT_TRUE(UpdIndicadoresWeb(202405));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(Pedidos().isEmpty());
  EXPECT_TRUE(readLog().contains(QStringLiteral("UpdIndicadoresWeb: sin dirección del servicio de parámetros")));
}

TEST_P(UpdIndicadoresTest, AFailedWriteLeavesTheMonthAsItWas) {
  // Every INSERT into TramosAsigFam is made to fail, on either engine.
  RechazaEn(QStringLiteral("TramosAsigFam"), QStringLiteral("INSERT"), isPg());
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(UpdIndicadoresWeb(202403));
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  // Although the brackets are written after the UF row, the rates and the tax table, none of those
  // remain.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF WHERE AnoMes=202403"), 0);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP WHERE AnoMes=202403"), 0);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM Impuestos WHERE AnoMes=202403"), 0);
  EXPECT_TRUE(readLog().contains(QStringLiteral("UpdIndicadoresWeb: no se guardaron los indicadores de 202403")));
}

// A UF or UTM far from the nearest stored month's is not taken, at the month
// close nor in "Obtener datos"; a plausible one that replaces a typed value
// shows both in the question.
TEST_P(UpdIndicadoresTest, ImplausibleValuesFromTheWebAreRefused) {
  // February 2024 is the nearest stored month, with a UF of 36800; a value of 3709352 is far
  // outside 20 % of it.
  ExecOk("DELETE FROM UF WHERE AnoMes BETWEEN 202402 AND 202404");
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM) VALUES (202402, 45351, 36800, 64666)");
  srv_.SetPostPage(kServicio, "<tns:tipo>UF</tns:tipo>", ValorWs("3709352"));  // the decimal sign lost
  srv_.SetPostPage(kServicio, "<tns:tipo>UTM</tns:tipo>", ValorWs("64793"));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_TRUE(UpdIndicadoresWeb(202403));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            QStringLiteral("La UF de ") + FmtAnoMes(202403, 1) + QStringLiteral(" obtenida de internet (3.709.352,00) se aleja "
                                                                               "en más de un 20 % de la de ") +
                FmtAnoMes(202402, 1) + QStringLiteral(" (36.800,00), por lo que no se usa.\r\nVerifique el valor e "
                                                       "ingréselo directamente."));
  // The row is still written: its UF is NULL, and the UTM, which fell inside the band, is stored.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM UF WHERE AnoMes=202403 AND ValorUF IS NULL"), 1);
  EXPECT_EQ(ScalarN("SELECT ValorUTM FROM UF WHERE AnoMes=202403"), 64793);
  EXPECT_TRUE(readLog().contains(QStringLiteral("UpdIndicadoresWeb: La UF de ")));

  // The window: the wild UF is told and not put in the grid; the UTM, 1 %
  // above the typed one, is asked with both values.
  ExecOk("UPDATE UF SET ValorUTM=64150 WHERE AnoMes=202403");
  FrmValMens f;
  LstSelItemData(f.cb_Ano, 2024);
  f.Grid->SetRow(3);
  const QString ufAntes = f.Grid->TextMatrix(3, FrmValMens::cUF);
  TestDialogs().clearShown();
  // The answers follow the order of the messages: the UTM question, the notice about the refused
  // UF, then the payslip notice.
  TestDialogs().answer(MsgResult::Yes);  // replace the UTM
  TestDialogs().answer(MsgResult::Ok);   // the wild UF
  TestDialogs().answer(MsgResult::Ok);   // the payslips of March must be generated again
  f.GetData();
  ASSERT_GE(TestDialogs().messages().size(), 2);
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(QStringLiteral(" ?\r\n\r\nValor actual: 64.150\r\nValor obtenido: 64.793")))
      << TestDialogs().messages()[0].toStdString();
  EXPECT_TRUE(TestDialogs().messages()[1].startsWith(QStringLiteral("La UF de "))) << TestDialogs().messages()[1].toStdString();
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUTM), QStringLiteral("64.793"));
  // The refused UF leaves the cell exactly as it was.
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUF), ufAntes);
}

// The band widens by 20 % for each year between the months compared.
TEST_P(UpdIndicadoresTest, ThePlausibleBandGrowsWithTheDistance) {
  ExecOk("DELETE FROM UF");
  EXPECT_TRUE(ChkIndicadorWeb(QStringLiteral("UF"), QStringLiteral("ValorUF"), 202403, 1).isEmpty());  // nothing to compare
  // Against January 2020's 28300, the band is 20 % for up to 12 months. 33900 (+19.8 %) passes in
  // 202012 but 34000 (+20.1 %) does not. At 13 months (202102) the band is 40 %, so 39600 passes
  // and 39700 does not. Below, 201912's 22600 falls under 80 % of the reference (22640).
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF) VALUES (202001, 43861, 28300)");
  // With a UF of 80, March 2024 is skipped as a reference, so 202403 is compared with 2020; 39000
  // is +37.8 %.
  ExecOk("INSERT INTO UF (AnoMes, LastDia, ValorUF) VALUES (202403, 45382, 80)");  // no value: left out
  struct Caso {
    long mes;
    double uf;
    bool ok;
  } casos[] = {{202012, 33900, true}, {202012, 34000, false}, {202102, 39600, true},
               {202102, 39700, false}, {202403, 39000, true}, {201912, 22600, false}};
  for (const Caso& c : casos)
    EXPECT_EQ(ChkIndicadorWeb(QStringLiteral("UF"), QStringLiteral("ValorUF"), c.mes, c.uf).isEmpty(), c.ok)
        << c.mes << " " << c.uf;
}

// "Obtener datos" of the monthly values asks the service for the UTM.
TEST_P(UpdIndicadoresTest, ObtenerDatosGetsTheUtmFromTheService) {
  FrmValMens f;
  LstSelItemData(f.cb_Ano, 2024);
  f.Grid->SetRow(3);
  TestDialogs().answer(MsgResult::Ok);  // the payslips of March must be generated again
  f.GetData();
  // Both values come from the service, UTM first.
  EXPECT_EQ(Pedidos(), (QStringList{QStringLiteral("UTM"), QStringLiteral("UF")}));
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUTM), QStringLiteral("64.793"));
  EXPECT_EQ(f.Grid->TextMatrix(3, FrmValMens::cUF), QStringLiteral("37.093,52"));
  // The tax authority's pages were not needed.
  EXPECT_FALSE(srv_.Requests().join('|').contains(QStringLiteral("d=UTM")));
}

ZDR_INSTANTIATE_DB_ENGINES(UpdIndicadoresTest);

ZDR_INSTANTIATE_DB_ENGINES(ValoresWebTest);
