// The indicator page readers, against hand-written pages served from a
// loopback server: the redirect road and its failures, the tax authority's
// UF, UTM and factor tables, Previred's indicators and the social-security
// authority's family-allowance table.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AppState.h"
#include "Fechas.h"
#include "HttpTestServer.h"
#include "Indicadores.h"
#include "Ini.h"
#include "KovEnv.h"
#include "TestSupport.h"

namespace {
// The page path that every redirect in these tests points at.
const QString kPagina = QStringLiteral("/pagina.html");
QByteArray B(const QString& s) { return s.toUtf8(); }
// Previred's readers refuse pages under 1000 characters.
QString RellenoHtml() { return QStringLiteral("<!-- ") + QString(1000, QLatin1Char('x')) + QStringLiteral(" -->"); }

// A month of the tax authority's UF page: rows 1 to 10 with days r, r+10,
// r+20; row 11 with day 31 in its third cell pair.
QString PaginaUf(const QString& mes, int dias, const QString& celdaDia5 = QString(), bool encabezado = false) {
  // Day d's figure is "35.(100+d),dd": day 5 gives "35.105,05", read as 35105.05, and day 28 gives
  // 35128.28. A non-empty celdaDia5 replaces day 5's cell.
  auto v = [&](int d) {
    if (d == 5 && !celdaDia5.isEmpty()) return celdaDia5;
    return QStringLiteral("35.%1,%2").arg(100 + d).arg(d, 2, 10, QLatin1Char('0'));
  };
  // A one-row December table comes before the requested month's heading, so the reader must find
  // the heading by month name. Asking for March on this page, which holds only December and Enero,
  // gives kIndSinPagina.
  QString t = QStringLiteral("<html><h2>Diciembre</h2><table><tr><th>1</th><td>1,00</td></tr></table><h2>") + mes +
              QStringLiteral("</h2><table>");
  // With encabezado, a heading row goes first; the case that uses it expects kIndSinDatos and no
  // days found.
  if (encabezado) t += QStringLiteral("<tr><th>Día</th><th>Valor</th></tr>");
  // Row r holds days r, r+10 and r+20; the third value is blank when r+20 is past the month's last
  // day, as on rows 9 and 10 for February's 28 days.
  for (int r = 1; r <= 10; ++r)
    t += QStringLiteral("<tr><th><strong>%1</strong></th><td>%2</td><th>%3</th><td>%4</td><th>%5</th><td>%6</td></tr>")
             .arg(r)
             .arg(v(r))
             .arg(r + 10)
             .arg(v(r + 10))
             .arg(r + 20)
             .arg(r + 20 <= dias ? v(r + 20) : QString());
  // Only a 31-day month gets day 31, worth 35287.5, in the third cell pair of row 11; other months
  // get an all-blank row 11.
  t += dias == 31 ? QStringLiteral("<tr><th>&nbsp;</th><td></td><th>&nbsp;</th><td></td><th>31</th><td>35.287,50</td></tr>")
                  : QStringLiteral("<tr><th>&nbsp;</th><td></td><th>&nbsp;</th><td></td><th>&nbsp;</th><td></td></tr>");
  return t + QStringLiteral("</table></html>");
}

// January to October carry 61.701 to 61.710; November and December carry &nbsp;, which the test
// expects to be read as not found.
QString PaginaUtm(int ano) {
  QString t = QStringLiteral("<p>En la siguiente tabla se presenta para los meses del ") + QString::number(ano) +
              QStringLiteral(" el IPC y la UTM.</p><table class='tabla'><tr><th>Mes</th></tr><tr><th>Sub</th></tr>");
  for (int m = 1; m <= 12; ++m)
    t += QStringLiteral("<tr><th>") + KovEnv.NomMeses[m] + QStringLiteral("</th><td>") +
         (m <= 10 ? QStringLiteral("61.%1").arg(700 + m) : QStringLiteral("&nbsp;")) + QStringLiteral("</td></tr>");
  return t + QStringLiteral("</table>");
}

// Update factors: the body's first row has cols filled cells; the month rows
// carry their percentages, January's last one being pctEnero.
QString PaginaFactores(int ano, int cols, const QString& pctEnero) {
  QString t = QStringLiteral("<h3>Porcentajes de Actualizaci&oacute;n Correcci&oacute;n   Monetaria  (T&eacute;rmino de Giro), "
                             "A&ntilde;o ") +
              QString::number(ano) +
              QStringLiteral("</h3><table class='table table-hover table-bordered'><thead></thead><tbody><tr>");
  // The body's first row has cols filled cells. Each month row then holds "c,m" in column c,
  // except January's column cols, which holds pctEnero: with cols 7, July's cell 7 is "7,7",
  // giving 1.077.
  for (int c = 1; c <= 12; ++c) t += QStringLiteral("<td>") + (c <= cols ? QStringLiteral("x") : QString()) + QStringLiteral("</td>");
  t += QStringLiteral("</tr>");
  for (int m = 1; m <= 12; ++m) {
    t += QStringLiteral("<tr><th>") + KovEnv.NomMeses[m] + QStringLiteral("</th>");
    for (int c = 1; c <= 12; ++c)
      t += QStringLiteral("<td>") + (c == cols && m == 1 ? pctEnero : QStringLiteral("%1,%2").arg(c).arg(m)) +
           QStringLiteral("</td>");
    t += QStringLiteral("</tr>");
  }
  return t + QStringLiteral("</tbody></table>");
}

// Previred's indicators page of a month, with the given tables after its heading table.
QString PaginaPrevired(const QString& mesAno, const QString& tablas, const QString& h1 = QStringLiteral("Indicadores Previsionales")) {
  // The month and year sit in the heading table as "Indicadores (Remuneraciones Mes Año)", and the
  // padding keeps the page above Previred's 1000-character minimum.
  return QStringLiteral("<html><body><h1 class='t'>") + h1 +
         QStringLiteral("</h1><table><tbody><tr><td>Indicadores (Remuneraciones ") + mesAno +
         QStringLiteral(")</td></tr></tbody></table>") + tablas + RellenoHtml() + QStringLiteral("</body></html>");
}
// The under-18 and over-65 row is optional, so one case can show a page that gives only the main
// minimum income.
QString TablaRentas(bool conMenores) {
  QString t = QStringLiteral("<table><tr><td><strong>RENTAS MÍNIMAS IMPONIBLES</strong></td></tr>"
                             "<tr><td>Trab. Dependientes e Independientes</td><td><strong>$&nbsp;500.000</strong></td></tr>");
  if (conMenores)
    t += QStringLiteral("<tr><td>Menores de 18 y Mayores de 65:</td><td><strong>$ 372.989</strong></td></tr>");
  return t + QStringLiteral("<tr><td>Trabajadores de Casa Particular</td><td><strong>$ 500.000</strong></td></tr></table>");
}
// The first row's rate is 11,44% and row i's is "10,(50+i)%". Row 2's SIS cell has no strong tag,
// and rows past the seventh are named "Otra i".
QString TablaAfp(int filas) {
  QString t = QStringLiteral("<table><tr><td><strong>TASA COTIZACIÓN OBLIGATORIO AFP</strong></td></tr>"
                             "<tr><td>AFP</td><td><strong>TASA AFP</strong></td><td>SIS</td></tr>");
  const char* nombres[] = {"Capital", "Cuprum", "Habitat", "PlanVital", "ProVida", "Modelo", "Uno"};
  for (int i = 0; i < filas; ++i) {
    const QString n = i < 7 ? QString::fromLatin1(nombres[i]) : QStringLiteral("Otra %1").arg(i);
    const QString sis = i == 2 ? QStringLiteral("1,49%") : QStringLiteral("<strong>1,49%</strong>");
    t += QStringLiteral("<tr><td> ") + n + QStringLiteral(" </td><td><strong>") +
         (i == 0 ? QStringLiteral("11,44%") : QStringLiteral("10,%1%").arg(50 + i)) + QStringLiteral("</strong></td><td>") +
         sis + QStringLiteral("</td></tr>");
  }
  return t + QStringLiteral("</table>");
}
QString TablaAsigFamHtml() {
  return QStringLiteral(
      "<table><tr><td><strong>ASIGNACIÓN FAMILIAR</strong></td></tr>"
      "<tr><td>Tramo</td><td><strong>MONTO</strong></td><td>Requisito</td></tr>"
      "<tr><td>1 (A)</td><td><strong>$ 21.243</strong></td><td><strong>Renta ≤ $ 586.227</strong></td></tr>"
      "<tr><td>2 (B)</td><td><strong>$ 13.036</strong></td><td><strong>Renta > $ 586.227 ≤ $ 856.247</strong></td></tr>"
      "<tr><td>3 (C)</td><td><strong>$ 4.119</strong></td><td><strong>Renta > $ 856.247 ≤ $ 1.335.450</strong></td></tr>"
      "<tr><td>4 (D)</td><td><strong>$ 0</strong></td><td><strong>Renta > $ 1.335.450</strong></td></tr></table>");
}
// The social-security authority's table: two heading rows, then periods of
// four rows, the newest (still in force) first.
QString PaginaSuseso() {
  // The first of a period's four rows is prefixed with law, an X, the start date inside a span and
  // the end date, which is empty for the period still in force.
  auto periodo = [](const QString& desde, const QString& hasta, const QStringList& filas) {
    QString t;
    for (int i = 0; i < 4; ++i)
      t += QStringLiteral("<tr>") +
           (i == 0 ? QStringLiteral("<td>Ley</td><td>X</td><td><span>") + desde + QStringLiteral("</span></td><td>") + hasta +
                         QStringLiteral("</td>")
                   : QString()) +
           filas[i] + QStringLiteral("</tr>");
    return t;
  };
  return RellenoHtml() +
         QStringLiteral("<table class=\"table table-bordered\"><tr><th>Periodo</th></tr><tr><th>Desde</th></tr>") +
         periodo(QStringLiteral("01/05/2025"), QString(),
                 {QStringLiteral("<td>1</td><td>620.251</td><td>22.007</td><td>x</td><td>1</td>"),
                  QStringLiteral("<td>620.252</td><td>905.941</td><td>13.505</td><td>x</td><td>2</td>"),
                  QStringLiteral("<td>905.942</td><td>1.412.957</td><td>4.267</td><td>x</td><td>3</td>"),
                  QStringLiteral("<td>1.412.958</td><td>y más</td><td>0</td><td>x</td><td>4</td>")}) +
         periodo(QStringLiteral("01/07/2023"), QStringLiteral("30/04/2025"),
                 {QStringLiteral("<td><span>1</span></td><td><span>539.328</span></td><td>20.328</td><td>x</td><td>1</td>"),
                  QStringLiteral("<td>539.329</td><td>787.746</td><td>12.475</td><td>x</td><td>2</td>"),
                  QStringLiteral("<td>787.747</td><td>1.228.614</td><td>3.942</td><td>x</td><td>3</td>"),
                  QStringLiteral("<td>1.228.615</td><td></td><td>0</td><td>x</td><td>4</td>")}) +
         QStringLiteral("</table>");
}
}  // namespace

// Each test starts a loopback server and points the Docs/Host setting at it. Every message is
// answered Ok automatically and recorded, until TearDown turns this off.
class IndicadoresTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(srv_.Start());
    WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), srv_.Base());
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    TestDialogs().setAutoOk(false);
    DataRootTest::TearDown();
  }
  // The redirect page of the topic points at kPagina, which holds body.
  void Sirve(const QString& topico, const QString& body) {
    // A request for the topic gets a redirect page leading to kPagina, which serves body.
    srv_.SetRedirect(topico, kPagina);
    srv_.SetPage(kPagina, B(body));
  }
  HttpTestServer srv_;
};

TEST_F(IndicadoresTest, UfOfTheMonthsDaysFromItsTable) {
  struct Caso {
    const char* nombre;
    long anoMes;
    QString page;
    int16_t res;
    bool dia31;
    bool dia5;
    const char* aviso;
  } casos[] = {
      {"January: 31 days", 202301, PaginaUf("Enero", 31), kIndLeido, true, true, nullptr},
      {"February: row 11 passed over", 202302, PaginaUf("Febrero", 28), kIndLeido, false, true, nullptr},
      {"a day without a figure is not found", 202301, PaginaUf("Enero", 31, "&nbsp;"), kIndLeido, true, false, nullptr},
      {"a heading row stops at row 1", 202301, PaginaUf("Enero", 31, QString(), true), kIndSinDatos, false, false,
       "No se encontraron datos de UF para el año 2023"},
      {"the month is missing", 202303, PaginaUf("Enero", 31), kIndSinPagina, false, false,
       "No existe la página con los datos de UF de año 2023"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The same UF topic is used for every case; only the page it leads to changes.
    Sirve(QStringLiteral("d=UF&a=2023&u=1"), c.page);
    TestDialogs().clearShown();
    UfDiasArr d{};
    EXPECT_EQ(SII_ValoresUF(c.anoMes, d), c.res);
    EXPECT_EQ(d[31].Encontrado, c.dia31);
    if (c.dia31) EXPECT_DOUBLE_EQ(d[31].ValorDia, 35287.5);
    EXPECT_EQ(d[5].Encontrado, c.dia5);
    if (c.dia5) EXPECT_DOUBLE_EQ(d[5].ValorDia, 35105.05);
    if (c.res == kIndLeido) {
      // Day 28 is checked on every readable page because it exists in both January and February.
      EXPECT_DOUBLE_EQ(d[28].ValorDia, 35128.28);
      EXPECT_TRUE(d[1].Encontrado);
    }
    // Only the two failure cases show a message, and each shows just one.
    EXPECT_EQ(TestDialogs().messages(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
  }
}

TEST_F(IndicadoresTest, UtmOfTheYearsMonths) {
  Sirve(QStringLiteral("d=UTM&a=2024&u=1"), PaginaUtm(2024));
  UtmMesesArr m{};
  EXPECT_EQ(SII_ValoresUTM(2024, m), kIndLeido);
  EXPECT_TRUE(m[1].Encontrado);
  EXPECT_EQ(m[1].UtmMes, 61701);
  EXPECT_EQ(m[10].UtmMes, 61710);
  EXPECT_FALSE(m[11].Encontrado);  // "&nbsp;": not published yet
  EXPECT_FALSE(m[12].Encontrado);
  TestDialogs().clearShown();
  // Nothing is served for the 2023 topic, so the lookup gets a 404, which is reported as no
  // connection with one message.
  EXPECT_EQ(SII_ValoresUTM(2023, m), kIndSinConexion);  // no redirect for 2023: the server answers 404
  EXPECT_EQ(TestDialogs().messages().size(), 1);
}

TEST_F(IndicadoresTest, UpdateFactorsOfTheYear) {
  Sirve(QStringLiteral("d=FCORM&a=2024&u=1"), PaginaFactores(2024, 7, QStringLiteral(" -0,5 ")));
  FactoresArr f{};
  EXPECT_EQ(SII_FactoresAct(2024, f), kIndLeido);
  EXPECT_TRUE(f[1].Encontrado);
  // January's " -0,5 " gives a raw factor of 0.995, while the applied factor is 1.
  EXPECT_NEAR(f[1].FactorBruto, 0.995, 1e-12);
  EXPECT_DOUBLE_EQ(f[1].FactorAplicado, 1);
  EXPECT_NEAR(f[7].FactorBruto, 1.077, 1e-12);  // 7,7 % in the 7th cell of July
  EXPECT_NEAR(f[7].FactorAplicado, 1.077, 1e-12);
  // Even though those month rows hold numbers, August to December are expected to be not found.
  for (int m = 8; m <= 12; ++m) EXPECT_FALSE(f[m].Encontrado) << m;
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // Before 2013 nothing is asked.
  const int pedidos = static_cast<int>(srv_.Requests().size());
  // For a year before 2013 the reader returns kIndAnoAntiguo without a request (the server's count
  // is unchanged) and without a message.
  EXPECT_EQ(SII_FactoresAct(2012, f), kIndAnoAntiguo);
  EXPECT_EQ(srv_.Requests().size(), pedidos);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_F(IndicadoresTest, FailuresOfTheRoadLeaveTheTablesUntouched) {
  const QString conexion = QStringLiteral(
      "No se pudo conectar con la página de los indicadores.\r\nVerifique la conexión a Internet e intente actualizar "
      "nuevamente, o ingrese los valores directamente.");
  const QString cerrado = HttpClosedAddress();
  struct Caso {
    const char* nombre;
    QString redirect;  // the redirect page's body ("" none: 404)
    int paginaStatus;
    QByteArray pagina;
    int16_t uf, utm;
    bool msgConexion;
  } casos[] = {
      {"no redirect page", QString(), 200, "x", kIndSinConexion, kIndSinConexion, true},
      {"a reply without ##URL=", QStringLiteral("<html>Error</html>"), 200, "x", kIndSinConexion, kIndSinConexion, true},
      {"the page answers 500", QStringLiteral("##URL=") + srv_.Base() + kPagina, 500, "error", kIndNoLegible,
       kIndNoLegible, false},
      {"an empty page without error", QStringLiteral("##URL=") + srv_.Base() + kPagina, 200, "", kIndSinPagina,
       kIndNoLegible, false},
      {"a refused connection", QStringLiteral("##URL=") + cerrado + kPagina, 200, "", kIndNoLegible, kIndNoLegible, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Both topics' redirect pages are set directly, so a case can serve a 404 or a body that lacks
    // "##URL=".
    for (const char* t : {"d=UF&a=2023&u=1", "d=UTM&a=2023&u=1"})
      if (c.redirect.isEmpty())
        srv_.SetPage(QStringLiteral("/DocsRemu.asp?") + QString::fromLatin1(t), "no", 404);
      else
        srv_.SetPage(QStringLiteral("/DocsRemu.asp?") + QString::fromLatin1(t), B(c.redirect));
    srv_.SetPage(kPagina, c.pagina, c.paginaStatus);
    TestDialogs().clearShown();
    UfDiasArr d{};
    // Day 3 and month 3 are preset so each case can show that a no-connection or unreadable result
    // leaves the caller's arrays as they were.
    d[3] = {99, true};
    EXPECT_EQ(SII_ValoresUF(202301, d), c.uf);
    UtmMesesArr m{};
    m[3] = {77, true};
    EXPECT_EQ(SII_ValoresUTM(2023, m), c.utm);
    // Every case ends with exactly two messages, one per reader.
    ASSERT_EQ(TestDialogs().messages().size(), 2);
    if (c.msgConexion) EXPECT_EQ(TestDialogs().messages()[0], conexion);
    if (c.utm == kIndNoLegible)
      EXPECT_TRUE(TestDialogs().messages()[1].startsWith(QStringLiteral("Error en la conexión.\r\nNo se puede leer la página")));
    if (c.uf == kIndSinConexion || c.uf == kIndNoLegible) EXPECT_TRUE(d[3].Encontrado && d[3].ValorDia == 99);
    if (c.utm == kIndSinConexion || c.utm == kIndNoLegible) EXPECT_TRUE(m[3].Encontrado && m[3].UtmMes == 77);
  }
  // A documentation host that refuses connections: the same as a missing redirect.
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), cerrado);
  TestDialogs().clearShown();
  UfDiasArr d{};
  EXPECT_EQ(SII_ValoresUF(202301, d), kIndSinConexion);
  EXPECT_EQ(TestDialogs().messages(), QStringList{conexion});
  // No documentation host at all: nothing is asked, and the message says
  // which setting is missing instead of blaming the connection.
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), QString());
  const int pedidos = static_cast<int>(srv_.Requests().size());
  TestDialogs().clearShown();
  EXPECT_EQ(SII_ValoresUF(202301, d), kIndSinConexion);
  EXPECT_EQ(srv_.Requests().size(), pedidos);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("No hay dirección configurada para la página de los indicadores: indíquela en la "
                                       "clave Host de la sección [Docs] del archivo ") +
                        QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) +
                        QStringLiteral(".\r\nMientras tanto, ingrese los valores directamente.")});
}

// Offline, one action (a window's "Obtener datos", its save) tells the user
// once, tries each page once and logs one line per failure; a new action
// tries again, and an outer action (the window's own) keeps what its finished
// inner action found.
TEST_F(IndicadoresTest, OneActionOffline) {
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), HttpClosedAddress());
  // The log is one file per month under the application path; lineas counts its "Indicadores: "
  // entries, and a missing file counts as 0.
  const QString log = gAppPath + QStringLiteral("/Log/ZDR") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) +
                      QStringLiteral(".log");
  auto lineas = [&] {
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(QString::fromUtf8(f.readAll()).count(QStringLiteral("Indicadores: ")));
  };
  const int antes = lineas();
  TestDialogs().clearShown();
  {
    // Nested LecturaIndicadores objects scope actions: the inner one stands for "Obtener datos"
    // and the outer one for the window's own action.
    LecturaIndicadores ventana;
    {
      LecturaIndicadores obtener;
      UtmMesesArr m{};
      UfDiasArr d{};
      int32_t imm = 0, imm18 = 0;
      EXPECT_EQ(SII_ValoresUTM(2023, m), kIndSinConexion);
      EXPECT_EQ(SII_ValoresUF(202301, d), kIndSinConexion);
      EXPECT_FALSE(Previred_RentasMinImp(DiaSerial(2023, 1, 1), imm, imm18, QString(), true));
      // After the first failed try, SinConexion stays true for the rest of the action, so the UF
      // and Previred readers do not try: one message and one log line in total.
      EXPECT_TRUE(LecturaIndicadores::SinConexion());
    }
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_FALSE(TestDialogs().messages()[0].contains(QStringLiteral("Explorer")));
    EXPECT_EQ(lineas() - antes, 1);  // the other readers did not try
    // The window's save: no new try, no new message.
    TramosAsigFamArr t{};
    // The outer action keeps the state its finished inner action left, so the save neither tries
    // nor warns again.
    EXPECT_FALSE(Previred_AsigFamWeb(DiaSerial(2023, 1, 1), t, QString(), true));
    EXPECT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(lineas() - antes, 1);
    // A new click on "Obtener datos" tries again, and says it again.
    LecturaIndicadores otra;
    UtmMesesArr m{};
    EXPECT_EQ(SII_ValoresUTM(2023, m), kIndSinConexion);
    EXPECT_EQ(TestDialogs().messages().size(), 2);
    EXPECT_EQ(lineas() - antes, 2);
  }
  // Once every action has ended, the offline state is cleared.
  EXPECT_FALSE(LecturaIndicadores::SinConexion());
}

TEST_F(IndicadoresTest, PreviredMinimumIncomes) {
  const double enero = DiaSerial(2024, 1, 1);
  struct Caso {
    const char* nombre;
    QString page;
    bool res;
    int32_t imm, imm18;
    const char* aviso;
  } casos[] = {
      {"both incomes", PaginaPrevired("Enero 2024", TablaRentas(true)), true, 500000, 372989, nullptr},
      {"no under-18 row", PaginaPrevired("Enero 2024", TablaRentas(false)), false, 500000, -1, nullptr},
      {"December's page", PaginaPrevired("Diciembre 2023", TablaRentas(true)), false, -1, -1,
       "La página de Previred no tiene datos para Enero 2024\r\n\r\nPuede ingresarlos directamente."},
      {"heading in other letter case", PaginaPrevired("Enero 2024", TablaRentas(true), "INDICADORES PREVISIONALES"), false,
       -1, -1,
       "Error al tratar de leer la información.\r\nUtilice el link de abajo para abrir la página de Previred, obtener los "
       "datos e ingresarlos en forma manual."},
      {"a page under 1000 characters", QStringLiteral("<h1>x</h1>"), false, -1, -1, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Sirve(QStringLiteral("d=IMM&u=1"), c.page);
    TestDialogs().clearShown();
    int32_t imm = -1, imm18 = -1;
    EXPECT_EQ(Previred_RentasMinImp(enero, imm, imm18, QStringLiteral("\r\nPuede ingresarlos directamente."), true), c.res);
    EXPECT_EQ(imm, c.imm);
    EXPECT_EQ(imm18, c.imm18);
    if (c.aviso) EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(c.aviso)});
  }
  // The month in course adds when its data appear; messages off shows nothing.
  const QDate hoy = QDate::currentDate();
  Sirve(QStringLiteral("d=IMM&u=1"), PaginaPrevired("Diciembre 1999", TablaRentas(true)));
  TestDialogs().clearShown();
  int32_t imm = 0, imm18 = 0;
  // Asking for the 10th of the current month on a page for another month gives a message saying
  // the data should appear after the 15th; passing false as the last argument shows no message.
  EXPECT_FALSE(Previred_RentasMinImp(DiaSerial(hoy.year(), hoy.month(), 10), imm, imm18, QString(), true));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral(", deberían estar disponibles después del día 15.")));
  TestDialogs().clearShown();
  EXPECT_FALSE(Previred_RentasMinImp(DiaSerial(hoy.year(), hoy.month(), 10), imm, imm18, QString(), false));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_F(IndicadoresTest, PreviredAfpRates) {
  Sirve(QStringLiteral("d=CAFP&u=1"), PaginaPrevired("Marzo 2024", TablaAfp(25)));
  // The page has 25 rows but the vector holds 21, so only the first 21 are filled: t[0] is 0.1144
  // total with 0.0149 SIS, and t[2]'s SIS cell without a strong tag reads as 0.
  std::vector<TasaAfpPrevRec> t(21);
  EXPECT_TRUE(Previred_TasasAFP(DiaSerial(2024, 3, 1), t, QString(), true));
  EXPECT_EQ(t[0].NombreAfp, QStringLiteral("Capital"));
  EXPECT_FLOAT_EQ(t[0].TasaTotal, 0.1144f);
  EXPECT_FLOAT_EQ(t[0].TasaSis, 0.0149f);
  EXPECT_FLOAT_EQ(t[2].TasaSis, 0);  // a rate cell without "strong"
  EXPECT_EQ(t[20].NombreAfp, QStringLiteral("Otra 20"));  // the first 21 of 25 rows
  // A page of another month fills nothing and says so with the default extra text.
  Sirve(QStringLiteral("d=CAFP&u=1"), PaginaPrevired("Febrero 2024", TablaAfp(3)));
  TestDialogs().clearShown();
  // A page for another month clears the names; with no extra text given, "Tasas AFP" is appended
  // to the message.
  EXPECT_FALSE(Previred_TasasAFP(DiaSerial(2024, 3, 1), t, QString(), true));
  EXPECT_TRUE(t[0].NombreAfp.isEmpty());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("La página de Previred no tiene datos para Marzo 2024\r\nTasas AFP")});
}

TEST_F(IndicadoresTest, FamilyAllowanceBracketsFromBothSources) {
  Sirve(QStringLiteral("d=AFAM&u=1"), PaginaPrevired("Julio 2024", TablaAsigFamHtml()));
  TramosAsigFamArr t{};
  EXPECT_TRUE(Previred_AsigFamWeb(DiaSerial(2024, 7, 1), t, QString(), true));
  // Previred's brackets start where the previous one ends: bracket 1 starts at 0, and bracket 4
  // has a RentaHasta of 0 for "no upper limit".
  const TramoAsigFamRec previred[] = {{1, 21243, 0, 586227}, {2, 13036, 586227, 856247}, {3, 4119, 856247, 1335450},
                                      {4, 0, 1335450, 0}};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].NumTramo, previred[i - 1].NumTramo);
    EXPECT_EQ(t[i].Monto, previred[i - 1].Monto);
    EXPECT_EQ(t[i].RentaDesde, previred[i - 1].RentaDesde);
    EXPECT_EQ(t[i].RentaHasta, previred[i - 1].RentaHasta);
  }
  Sirve(QStringLiteral("d=AFAM2&u=1"), PaginaSuseso());
  struct Caso {
    int32_t anoMes;
    bool res;
    TramoAsigFamRec b1, b4;
  } casos[] = {
      {202403, true, {1, 20328, 0, 539328}, {4, 0, 1228614, 0}},   // the period that ended
      {202506, true, {1, 22007, 0, 620251}, {4, 0, 1412957, 0}},   // the one in force
      {202001, false, {}, {}},                                      // before every period
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.anoMes);
    TramosAsigFamArr s{};
    EXPECT_EQ(Suseso_AsigFamWeb(c.anoMes, s, QString(), true), c.res);
    if (!c.res) continue;
    EXPECT_EQ(s[1].Monto, c.b1.Monto);
    EXPECT_EQ(s[1].RentaDesde, c.b1.RentaDesde);  // the page's 1 less one peso
    EXPECT_EQ(s[1].RentaHasta, c.b1.RentaHasta);
    EXPECT_EQ(s[4].RentaDesde, c.b4.RentaDesde);
    EXPECT_EQ(s[4].RentaHasta, 0);
    EXPECT_EQ(s[2].NumTramo, 2);
  }
}

TEST(ValTexto, NumbersAtTheStartOfATextAsThePagesWriteThem) {
  const struct {
    const char* t;
    double v;
  } casos[] = {{"12.5", 12.5}, {" 1 2 3x", 123}, {"-0.5", -0.5}, {"\t7\n8", 78}, {"abc", 0}, {"", 0}, {"3.1.4", 3.1}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(ValTexto(QString::fromUtf8(c.t)), c.v) << c.t;
}
