#include <gtest/gtest.h>

#include <QDate>

#include "AppState.h"
#include "Fechas.h"
#include "Feriados.h"
#include "Ini.h"
#include "LocalHttpServer.h"
#include "PayrollTestSupport.h"

namespace {

// The year under test: within the service's window of years.
int Ano() { return QDate::currentDate().year(); }

// n holidays of the year from 1 January on, one a week, none of them the
// fixed dates; extra objects may be appended.
QByteArray Fixture(int n, const QByteArray& extra = QByteArray()) {
  QByteArray b = "[";
  QDate d(Ano(), 1, 1);
  for (int i = 0; i < n; ++i, d = d.addDays(7)) {
    // A comma goes only between objects. That is why extra must bring its own leading comma when n
    // is above zero.
    if (i) b += ",";
    // Every name ends in a blank ("Feriado 0 "), and the parsed record comes back trimmed as
    // "Feriado 0". Only index 0 is irrenunciable, and odd indexes are Religioso.
    b += "{\"nombre\": \"Feriado " + QByteArray::number(i) + " \", \"comentarios\": null, \"fecha\": \"" +
         d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "\", \"irrenunciable\": \"" +
         QByteArray(i == 0 ? "1" : "0") + "\", \"tipo\": \"" + QByteArray(i % 2 ? "Religioso" : "Civil") + "\"}";
  }
  // extra is placed inside the array, just before the closing bracket.
  return b + extra + "]";
}

class FeriadosTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // Clears the remembered years so the first fetch in each test reaches the server.
    FeriadosReset();
  }
  void UseHost(const QString& host) { WriteIniKey(gCfgFile, QStringLiteral("Feriados"), QStringLiteral("Host"), host); }
  double Cuenta() { return ScalarDbl(QStringLiteral("SELECT Count(*) FROM Festivos")); }
};

TEST_P(FeriadosTest, YearStoredWithTheFixedDatesOnce) {
  if (IsSkipped()) return;
  // This year's 6 June row is not in the answer, yet it goes because the year's rows are replaced.
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(Ano(), 6, 6)));  // replaced
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(Ano() - 1, 6, 6)));  // kept
  LocalHttpServer srv("200 OK", Fixture(15));
  UseHost(srv.host());
  int32_t ult = 0;
  // The service's 15 plus three fixed dates gives 18. Festivos then holds 19: those 18 plus last
  // year's row.
  EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, true), 18);
  EXPECT_EQ(Cuenta(), 19);
  // ult receives the last date stored, 1 November.
  EXPECT_EQ(ult, DiaSerial(Ano(), 11, 1));
  EXPECT_TRUE(srv.lastRequest().startsWith("GET /fl/feriados/" + QByteArray::number(Ano()) + " HTTP/1.0"));
  // A second fetch of the year sends no request.
  EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, false), 0);
  EXPECT_EQ(srv.requests(), 1);
}

TEST_P(FeriadosTest, ServiceListingAFixedHolidayIsStoredOnce) {
  if (IsSkipped()) return;
  const QByteArray mayo = ",{\"nombre\":\"Día de las Glorias Navales\",\"comentarios\":\"\",\"fecha\":\"" +
                          QByteArray::number(Ano()) + "-05-21\",\"irrenunciable\":\"0\",\"tipo\":\"Civil\"}";
  // 31 October moved to Friday 2 November in some years: listed by name.
  const QByteArray evang = ",{\"nombre\":\"Día Nacional de las Iglesias Evangélicas y Protestantes\",\"comentarios\":"
                           "null,\"fecha\":\"" + QByteArray::number(Ano()) + "-11-02\",\"irrenunciable\":\"0\",\"tipo\":\"Religioso\"}";
  // mayo appears twice, yet 21 May is counted and stored once.
  LocalHttpServer srv("200 OK", Fixture(15, mayo + evang + mayo));
  UseHost(srv.host());
  std::vector<RegFeriado> f;
  EXPECT_EQ(GetFeriadosWeb(f, static_cast<int16_t>(Ano()), 0, false), 18);  // 15 + May 21 + Nov 2 + Nov 1
  EXPECT_EQ(f.size(), 101u);
  EXPECT_EQ(f[0].Nombre, QStringLiteral("Feriado 0"));
  EXPECT_TRUE(f[0].Irrenunciable);
  // Civil maps to 1 and Religioso to 2: index 0 is Civil and index 1 is Religioso.
  EXPECT_EQ(f[0].Tipo, 1);
  EXPECT_EQ(f[1].Tipo, 2);
  EXPECT_EQ(f[17].Fecha, DiaSerial(Ano(), 11, 1));
  int32_t ult = 0;
  EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, true), 18);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Festivos WHERE Fecha=%1").arg(DiaSerial(Ano(), 5, 21))), 1);
  // Because 2 November is listed under that name, 31 October is not stored.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Festivos WHERE Fecha=%1").arg(DiaSerial(Ano(), 10, 31))), 0);
}

TEST_P(FeriadosTest, FailuresLeaveTheRows) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(Ano(), 6, 6)));
  int32_t ult = 0;
  {
    LocalHttpServer srv("200 OK", "{\"error\":404,\"message\":\"No encontrado\"}");
    UseHost(srv.host());
    // Scripts the Ok for the error message this call shows.
    TestDialogs().answer(1);
    // An error object gives -1 and shows its message after the word "Error".
    EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, true), -1);
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(TestDialogs().messages()[0], QStringLiteral("Error No encontrado"));
  }
  {
    LocalHttpServer srv("500 Internal Server Error", Fixture(15));
    UseHost(srv.host());
    // An HTTP 500 counts as nothing fetched. It returns 0, not -1, and shows no message.
    EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, true), 0);
    EXPECT_EQ(srv.requests(), 1);
  }
  {
    LocalHttpServer srv("200 OK", "<html>mantención</html>");
    UseHost(srv.host());
    // A body that is not JSON also gives 0.
    EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, true), 0);
  }
  // Only the 6 June row remains, since no failure deleted anything.
  EXPECT_EQ(Cuenta(), 1);
  // A year outside the service's window: no request at all.
  LocalHttpServer srv("200 OK", Fixture(15));
  UseHost(srv.host());
  // Eleven years back is outside the window, so the call returns 0 before any request is made.
  EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano() - 11), ult, true), 0);
  EXPECT_EQ(srv.requests(), 0);
  // One month: only the service's count.
  std::vector<RegFeriado> f;
  // A month query counts only what the service sent, adds no fixed dates, and puts the month as
  // "/03" in the path.
  EXPECT_EQ(GetFeriadosWeb(f, static_cast<int16_t>(Ano()), 3, false), 15);
  EXPECT_TRUE(srv.lastRequest().startsWith("GET /fl/feriados/" + QByteArray::number(Ano()) + "/03 HTTP/1.0"));
}

// An answer holding a date that is not a real date of the year asked (a
// month's answer too) is refused whole, with a message; what was stored stays.
TEST_P(FeriadosTest, AnswersWithDatesOfAnotherYearOrImpossibleOnesAreRefused) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(Ano(), 6, 6)));
  const QByteArray y = QByteArray::number(Ano());
  struct Caso {
    QByteArray fecha;
    int mes;
  } casos[] = {{y + "-02-31", 0}, {QByteArray::number(Ano() - 1) + "-12-25", 0}, {"mañana", 0}, {QByteArray::number(Ano() + 1) + "-03-01", 3}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fecha.toStdString());
    // In the year cases the odd object follows five good ones and needs a comma; in the month case
    // it is sent alone.
    LocalHttpServer srv("200 OK", Fixture(c.mes ? 0 : 5, QByteArray(c.mes ? "" : ",") +
                                                           "{\"nombre\":\"Raro\",\"fecha\":\"" + c.fecha +
                                                           "\",\"irrenunciable\":\"0\",\"tipo\":\"Civil\"}"));
    UseHost(srv.host());
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    std::vector<RegFeriado> f;
    if (c.mes) {
      EXPECT_EQ(GetFeriadosWeb(f, static_cast<int16_t>(Ano()), static_cast<int16_t>(c.mes), true), -1);
    } else {
      int32_t ult = 0;
      EXPECT_EQ(ActualizaFestivosAno(static_cast<int16_t>(Ano()), ult, true), -1);
    }
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("El servicio de feriados entregó la fecha \"") +
                                                        QString::fromUtf8(c.fecha) + QStringLiteral("\"")))
        << TestDialogs().messages()[0].toStdString();
    // The refused answer leaves the stored 6 June row in place.
    EXPECT_EQ(Cuenta(), 1);
  }
}

TEST(FeriadosJson, PlainValueReader) {
  const QString err = QStringLiteral("{\"error\":404,\"message\":\"No hay datos\"}");
  // A quoted value that starts right after the colon comes back without its quotes, and a number
  // comes back as its text.
  EXPECT_EQ(JsonValorTexto(err, QStringLiteral("message")), QStringLiteral("No hay datos"));
  EXPECT_EQ(JsonValorTexto(err, QStringLiteral("error")), QStringLiteral("404"));
  // With a blank after the colon, the blank and the quotes are kept.
  EXPECT_EQ(JsonValorTexto(QStringLiteral("{\"a\": \"x\"}"), QStringLiteral("a")), QStringLiteral(" \"x\""));
  // Keys match with case: "Error" does not find "error" and gives an empty string.
  EXPECT_EQ(JsonValorTexto(err, QStringLiteral("Error")), QString());
}

ZDR_INSTANTIATE_DB_ENGINES(FeriadosTest);

}  // namespace
