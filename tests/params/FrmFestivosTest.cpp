// The holidays window: the calendar's layout, marking and saving days, the
// copy of the previous year, the fetch from the holiday service (a local
// server with fixture pages), the one-transaction save and the privilege.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>

#include "Fechas.h"
#include "Feriados.h"
#include "FrmFestivos.h"
#include "Ini.h"
#include "LocalHttpServer.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

namespace {
// The fixture sits in an anonymous namespace. Each test starts with company 7 open at 202603, plus
// four holidays in 2025 and four in 2024, including 29 February.
class FrmFestivosTest : public ParamsDbTest {
 protected:
  void SetUp() override {
    ParamsDbTest::SetUp();
    if (IsSkipped()) return;
    AbreEmpresa(7, 202603);  // years 2016 to 2029 in the year list
    FeriadosReset();
    for (const QDate& d : {QDate(2025, 1, 1), QDate(2025, 5, 1), QDate(2025, 6, 20), QDate(2025, 6, 29),
                           QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2024, 5, 1), QDate(2024, 12, 25)})
      Add(d);
  }
  static void Add(const QDate& d) {
    // Holidays are stored as day serials, not as dates.
    ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(Serial(d)));
  }
  static long Serial(const QDate& d) { return DiaSerial(d.year(), d.month(), d.day()); }
  // The holidays stored in a year, as dates.
  static QList<QDate> DelAno(int ano) {
    QList<QDate> out;
    // The year is read between the serials of 1 January and 31 December and turned back into dates
    // with SerialYmd. A null recordset gives an empty list.
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN %1 AND %2 ORDER BY Fecha")
                                   .arg(DiaSerial(ano, 1, 1))
                                   .arg(DiaSerial(ano, 12, 31)));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      int y = 0, m = 0, d = 0;
      SerialYmd(FldVal(rs, 0).toDouble(), &y, &m, &d);
      out << QDate(y, m, d);
    }
    CloseRs(rs);
    return out;
  }
  // Selecting the year and the month in the lists is enough to load that month.
  static void Muestra(FrmFestivos& f, int ano, int mes) {
    CbSelItemData(f.Cb_Ano, ano);
    CbSelItemData(f.Cb_Mes, mes);
  }
  // Selects the cell, then emits the grid's DblClick signal, as a user's double click would.
  static void DobleClic(FrmFestivos& f, int row, int col) {
    f.Grid->SelectCell(row, col);
    emit f.Grid->DblClick();
  }
  static bool Rojo(FrmFestivos& f, int row, int col) { return f.Grid->CellFore(row, col) == FrmFestivos::kRojo; }
};
}  // namespace

TEST_P(FrmFestivosTest, TheMonthIsLaidOutMondayToSundayWithSundaysInRed) {
  if (IsSkipped()) return;
  FrmFestivos f;
  const QStringList heads = {"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(f.Grid->TextMatrix(0, c), heads[c - 1]);
  // Column 0 is hidden with width 0. Days sit in columns 1 to 7, Monday to Sunday, and in rows 1
  // to 6.
  EXPECT_EQ(f.Grid->ColWidth(0), 0);
  EXPECT_TRUE(Rojo(f, 0, 7));
  struct Caso {
    int ano, mes;
    int firstRow, firstCol;  // day 1
    int lastDay, lastRow, lastCol;
  } casos[] = {
      {2025, 6, 1, 7, 30, 6, 1},  // begins on a Sunday: day 1 alone in the first row
      {2025, 3, 1, 6, 31, 6, 1},  // 31 days from a Saturday: six rows
      {2021, 2, 1, 1, 28, 4, 7},  // 28 days from a Monday: four rows
  };
  // Every month keeps 7 rows: the heading plus six weeks. Dias() is indexed by day of the month
  // and gives that day's row, column and serial.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ano * 100 + c.mes);
    Muestra(f, c.ano, c.mes);
    EXPECT_EQ(f.Grid->Rows(), 7);
    EXPECT_EQ(f.Grid->TextMatrix(c.firstRow, c.firstCol), "1");
    // Cells of the first row before day 1 stay empty, and so do all rows after the last day.
    for (int col = 1; col < c.firstCol; ++col) EXPECT_TRUE(f.Grid->TextMatrix(1, col).isEmpty());
    EXPECT_EQ(f.Grid->TextMatrix(c.lastRow, c.lastCol), QString::number(c.lastDay));
    EXPECT_EQ(f.Dias()[c.lastDay].Fila, c.lastRow);
    EXPECT_EQ(f.Dias()[c.lastDay].Col, c.lastCol);
    EXPECT_EQ(f.Dias()[1].Fecha, DiaSerial(c.ano, c.mes, 1));
    for (int r = c.lastRow + 1; r <= 6; ++r)
      for (int col = 1; col <= 7; ++col) EXPECT_TRUE(f.Grid->TextMatrix(r, col).isEmpty());
    for (int r = 1; r <= c.lastRow; ++r)
      if (!f.Grid->TextMatrix(r, 7).isEmpty()) EXPECT_TRUE(Rojo(f, r, 7)) << r;
  }
  // June 2025's holidays: the 20th (Friday, row 4) and the 29th (Sunday).
  Muestra(f, 2025, 6);
  // Friday 20 June sits at row 4, column 5 and is red and stored. Thursday 19 beside it is
  // neither.
  EXPECT_TRUE(Rojo(f, 4, 5));
  EXPECT_TRUE(f.Dias()[20].Festivo && f.Dias()[20].FestivoOrig);
  EXPECT_FALSE(Rojo(f, 4, 4));
  EXPECT_FALSE(f.Dias()[19].Festivo);
}

TEST_P(FrmFestivosTest, MarksAreWrittenByGrabarAndTheMonthIsHeldUntilThen) {
  if (IsSkipped()) return;
  FrmFestivos f;
  Muestra(f, 2025, 6);
  // A double click toggles the day's mark on screen only. Day 11 ends where it started, and a
  // Sunday stays red and marked.
  DobleClic(f, 3, 2);  // Tuesday 10: marked
  DobleClic(f, 4, 5);  // Friday 20: unmarked
  DobleClic(f, 3, 3);  // Wednesday 11, twice: nothing to write
  DobleClic(f, 3, 3);
  DobleClic(f, 5, 7);  // Sunday 29: cannot be toggled
  EXPECT_TRUE(Rojo(f, 3, 2));
  EXPECT_FALSE(Rojo(f, 4, 5));
  EXPECT_FALSE(Rojo(f, 3, 3));
  EXPECT_TRUE(Rojo(f, 5, 7));
  EXPECT_TRUE(f.Dias()[29].Festivo);
  // While a mark is unsaved, both lists stay locked, so the month cannot be left without saving.
  EXPECT_FALSE(f.Cb_Mes->isEnabled());
  EXPECT_FALSE(f.Cb_Ano->isEnabled());
  const QString nota =
      "Esta modificación puede afectar las liquidaciones emitidas para este mes.\r\nDebe re-generar las liquidaciones "
      "de este mes que tengan bonos afectos a la Semana Corrida.";
  TestDialogs().answer(MsgResult::Ok);
  // Grabar adds the 10th and removes the 20th, then unlocks the lists. The note about payslips is
  // shown even when nothing changed.
  ASSERT_TRUE(f.Grabar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{nota});
  EXPECT_EQ(DelAno(2025), QList<QDate>({QDate(2025, 1, 1), QDate(2025, 5, 1), QDate(2025, 6, 10), QDate(2025, 6, 29)}));
  EXPECT_TRUE(f.Cb_Mes->isEnabled());
  EXPECT_TRUE(f.Cb_Ano->isEnabled());
  // Nothing changed: nothing written, the note all the same.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  ASSERT_TRUE(f.Grabar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{nota});
  EXPECT_EQ(DelAno(2025).size(), 4);
}

TEST_P(FrmFestivosTest, AFailedSaveStoresNothingAndKeepsTheMarks) {
  if (IsSkipped()) return;
  // The database refuses any INSERT into Festivos during this test.
  RechazaEn("Festivos", "INSERT", isPg());
  FrmFestivos f;
  Muestra(f, 2025, 6);
  DobleClic(f, 4, 5);  // 20 removed: runs first, undone
  DobleClic(f, 5, 1);  // 23 added: refused
  TestDialogs().answer(MsgResult::Ok);
  // The deletion of the 20th runs before the refused insert of the 23rd and is undone with it. The
  // screen keeps the marks, FestivoOrig keeps the stored state, and the month stays locked so the
  // save can be tried again.
  EXPECT_FALSE(f.Grabar());
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(DelAno(2025).size(), 4);
  EXPECT_TRUE(f.Dias()[23].Festivo);
  EXPECT_FALSE(f.Dias()[23].FestivoOrig);
  EXPECT_TRUE(f.Dias()[20].FestivoOrig);
  EXPECT_TRUE(Rojo(f, 5, 1));
  EXPECT_FALSE(f.Cb_Mes->isEnabled());
}

TEST_P(FrmFestivosTest, TheYearCopyAddsOnlyTheMissingDates) {
  if (IsSkipped()) return;
  FrmFestivos f;
  Muestra(f, 2025, 3);
  // Answering No copies nothing. Answering Yes then copies each 2024 date to the same day and
  // month of 2025, skipping dates already stored and leaving 2024 untouched.
  TestDialogs().answer(MsgResult::No);
  f.Bt_CopiarAnoAnt->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"¿ Desea copiar los festivos del año 2024 al año 2025 ?"});
  EXPECT_EQ(DelAno(2025).size(), 4);
  TestDialogs().answer(MsgResult::Yes);
  f.Bt_CopiarAnoAnt->click();
  // 1 January and 1 May were there already; 29 February lands on 1 March.
  EXPECT_EQ(DelAno(2025), QList<QDate>({QDate(2025, 1, 1), QDate(2025, 3, 1), QDate(2025, 5, 1), QDate(2025, 6, 20),
                                        QDate(2025, 6, 29), QDate(2025, 12, 25)}));
  EXPECT_EQ(DelAno(2024).size(), 4);
  // The month shown is read again: 1 March 2025 was a Saturday.
  EXPECT_TRUE(Rojo(f, 1, 6));
  EXPECT_TRUE(f.Dias()[1].FestivoOrig);
}

TEST_P(FrmFestivosTest, FetchingTheYearReplacesItsHolidays) {
  if (IsSkipped()) return;
  const int y = QDate::currentDate().year();
  const QByteArray ys = QByteArray::number(y);
  Add(QDate(y, 3, 10));     // typed by hand: replaced
  Add(QDate(y - 1, 6, 6));  // another year: kept
  const QList<QDate> anterior = DelAno(y - 1);
  // The fake service answers with three dates of the current year. The hand-typed 10 March is
  // replaced, and last year's 6 June stays.
  LocalHttpServer srv("200 OK", "[{\"nombre\":\"Año Nuevo\",\"fecha\":\"" + ys +
                                    "-01-01\",\"tipo\":\"Civil\",\"irrenunciable\":\"1\"},"
                                    "{\"nombre\":\"Glorias Navales\",\"fecha\":\"" + ys + "-05-21\",\"tipo\":\"Civil\"},"
                                    "{\"nombre\":\"Navidad\",\"fecha\":\"" + ys + "-12-25\",\"tipo\":\"Religioso\"}]");
  WriteIniKey(gCfgFile, QStringLiteral("Feriados"), QStringLiteral("Host"), srv.host());
  FrmFestivos f;
  Muestra(f, y, 3);
  EXPECT_TRUE(Rojo(f, f.Dias()[10].Fila, f.Dias()[10].Col));
  // Yes answers the replace question and Ok answers the summary.
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  f.bt_Obtener->click();
  // The two fixed dates the service left out (31 October, 1 November) are added.
  EXPECT_EQ(TestDialogs().messages(),
            QStringList({"¿Desea cargar en el sistema todos los feriados del año " + QString::number(y) +
                             " y reemplazar las actuales?",
                         "Se obtuvieron 5 fechas, hasta el 25 de Diciembre de " + QString::number(y) +
                             ". Se reemplazaron las anteriores."}));
  EXPECT_EQ(DelAno(y), QList<QDate>({QDate(y, 1, 1), QDate(y, 5, 21), QDate(y, 10, 31), QDate(y, 11, 1),
                                     QDate(y, 12, 25)}));
  EXPECT_EQ(DelAno(y - 1), anterior);
  // The shown month is drawn again after the fetch, so 10 March is no longer red.
  EXPECT_FALSE(Rojo(f, f.Dias()[10].Fila, f.Dias()[10].Col));
  EXPECT_TRUE(f.bt_Obtener->isEnabled());
}

TEST_P(FrmFestivosTest, AFailingServiceChangesNothing) {
  if (IsSkipped()) return;
  const int y = QDate::currentDate().year();
  const QString ninguno = "No se encontraron nuevos feriados para el año " + QString::number(y) + ".";
  Add(QDate(y, 3, 10));
  struct Caso {
    const char* what;
    QByteArray status, body;
    QStringList msgs;  // after the question
  } casos[] = {
      {"error answer", "200 OK", "{\"error\":true,\"message\":\"Servicio no disponible\"}",
       {"Error Servicio no disponible", ninguno}},
      {"server error", "500 Internal Server Error", "", {ninguno}},
      {"unreadable reply", "200 OK", "<html>mantención</html>", {ninguno}},
      {"empty year", "200 OK", "[]", {ninguno}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    TestDialogs().clearShown();
    LocalHttpServer srv(c.status, c.body);
    WriteIniKey(gCfgFile, QStringLiteral("Feriados"), QStringLiteral("Host"), srv.host());
    FrmFestivos f;
    Muestra(f, y, 3);
    TestDialogs().answer(MsgResult::Yes);
    // The question is answered Yes, then one Ok is queued for each expected message. mid(1) skips
    // the question when comparing.
    for (int i = 0; i < c.msgs.size(); ++i) TestDialogs().answer(MsgResult::Ok);
    f.ObtenerFeriados();
    EXPECT_EQ(TestDialogs().messages().mid(1), c.msgs);
    // Whatever the failure, the year still holds only the hand-typed 10 March, and the button is
    // enabled again.
    EXPECT_EQ(DelAno(y), QList<QDate>{QDate(y, 3, 10)});
    EXPECT_TRUE(f.bt_Obtener->isEnabled());
  }
}

TEST_P(FrmFestivosTest, WithoutThePrivilegeMarksStayOnScreen) {
  if (IsSkipped()) return;
  // Without the right privilege, every button but Cancel is disabled, but days can still be marked
  // on screen and the lists still lock.
  gPrivilegios = PrivAdmEmpresas;
  FrmFestivos f;
  Muestra(f, 2025, 6);
  EXPECT_FALSE(f.Bt_OK->isEnabled());
  EXPECT_FALSE(f.Bt_CopiarAnoAnt->isEnabled());
  EXPECT_FALSE(f.bt_Obtener->isEnabled());
  EXPECT_TRUE(f.Bt_Cancel->isEnabled());
  DobleClic(f, 3, 2);
  EXPECT_TRUE(Rojo(f, 3, 2));
  EXPECT_FALSE(f.Cb_Mes->isEnabled());
  EXPECT_FALSE(f.Cb_Ano->isEnabled());
  // Each action checks the right itself.
  for (int i = 0; i < 3; ++i) TestDialogs().answer(MsgResult::Ok);
  // Calling each action directly shows the same privilege message three times and stores nothing.
  EXPECT_FALSE(f.Grabar());
  f.CopiarAnoAnterior();
  f.ObtenerFeriados();
  const QString sinPriv = "Este usuario no tiene privilegio para modificar estos datos.";
  EXPECT_EQ(TestDialogs().messages(), QStringList({sinPriv, sinPriv, sinPriv}));
  EXPECT_EQ(DelAno(2025).size(), 4);
  EXPECT_FALSE(f.Cb_Mes->isEnabled());
  // Ctrl+C copies the calendar under the caption, the month and the year.
  QApplication::clipboard()->clear();
  int key = 67;
  f.Grid->keys.onKeyDown(key, 2);
  const QString clip = QApplication::clipboard()->text();
  // The copy starts with the caption and a CRLF, then the month name, a tab and the year. Day 30
  // is present, so the whole month was copied.
  EXPECT_TRUE(clip.startsWith("Días Festivos\r\nJunio\t2025")) << clip.toStdString();
  EXPECT_NE(clip.indexOf("30"), -1);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmFestivosTest);
