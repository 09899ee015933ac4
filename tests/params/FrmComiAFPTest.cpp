// The AFP commission and SIS window: typing rates, the checks of "Aceptar",
// the fetch from Previred's page, copying the month before, removing an AFP,
// and the all-or-nothing save with the deletion of the payslips it makes stale.
#include <gtest/gtest.h>

#include "FrmComiAFP.h"
#include "GridLook.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

namespace {
// These are short names for the grid's column indexes, taken from the window class.
constexpr int cN = FrmComiAFP::cNombre, cC = FrmComiAFP::cComision, cS = FrmComiAFP::cSis;

// Previred's AFP rate table of a month (see IndicadoresTest for the layout).
QByteArray PaginaTasas(const QString& mesAno, const QList<QPair<QString, QString>>& filas) {
  // The page is the heading with the month name and year, then one row per AFP with its rate
  // followed by % and a second column of 1,49%. A 1000-character HTML comment pads the end of the
  // body.
  QString t = QStringLiteral("<html><h1>Indicadores Previsionales</h1><table><tbody><tr><td>(Remuneraciones ") + mesAno +
              QStringLiteral(")</td></tr></tbody></table><table><tr><td><strong>TASA COTIZACIÓN OBLIGATORIO AFP</strong>"
                             "</td></tr><tr><td>AFP</td><td><strong>TASA AFP</strong></td></tr>");
  for (const auto& [n, tasa] : filas)
    t += QStringLiteral("<tr><td>") + n + QStringLiteral("</td><td><strong>") + tasa +
         QStringLiteral("%</strong></td><td><strong>1,49%</strong></td></tr>");
  return (t + QStringLiteral("</table><!-- ") + QString(1000, QLatin1Char('x')) + QStringLiteral(" --></html>")).toUtf8();
}
}  // namespace

class FrmComiAFPTest : public ParamsDbTest {
 protected:
  // All AFP rows are replaced by exactly three known names, so ids and grid rows can be looked up
  // by name. Skipped engines return before the database is touched.
  void SetUp() override {
    ParamsDbTest::SetUp();
    if (IsSkipped()) return;
    ExecOk("DELETE FROM AFP");
    for (const char* n : {"Capital", "Habitat", "Modelo"})
      ExecOk(QStringLiteral("INSERT INTO AFP (AFP) VALUES ('%1')").arg(QString::fromLatin1(n)));
  }
  // The name is pasted into the SQL text, so only the test's own literal names are passed in.
  static long IdAfp(const QString& n) { return ScalarN("SELECT idAFP FROM AFP WHERE AFP='" + n + "'"); }
  // Rates are fractions, and Comision and ComPens get the same value. For example, 0.0127 is the
  // 1,27 the grid shows.
  void Comis(long anoMes, const QString& afp, double com, double sis) {
    ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) VALUES (%1, %2, %3, %3, %4)")
               .arg(anoMes)
               .arg(IdAfp(afp))
               .arg(com)
               .arg(sis));
  }
  // Picks the year and month in the lists, loads that month and checks that it became yyyymm, so
  // 2024 and 3 give 202403. A failing ASSERT here ends only this helper, not the test that called
  // it.
  static void Mes(FrmComiAFP& f, int ano, int mes) {
    LstSelItemData(f.cb_Ano, ano);
    LstSelItemData(f.cb_Mes, mes);
    f.BuscarMes();
    ASSERT_EQ(f.AnoMesCargado(), ano * 100L + mes);
  }
  // Empresas.AnoMes is always 202403; only the AnoMesEmpr row gets anoMes and the cierre flag (0
  // for the open companies here, 1 for the closed one).
  long Empresa(const QString& nombre, long anoMes, int cierre) {
    ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', '" + nombre + "', 202403)");
    const long id = ScalarN("SELECT idEmpresa FROM Empresas WHERE RazonSoc='" + nombre + "'");
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, %2, %3)").arg(id).arg(anoMes).arg(cierre));
    return id;
  }
  // A payslip of the month for an employee whose AFP that month is afp.
  void Liq(long emp, long empl, long anoMes, const QString& afp) {
    // The EmplHist row ties the employee's month to the AFP. That tie is what lets a rate change
    // of one AFP delete only that AFP's payslips.
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (%1, %2, %3)").arg(emp).arg(empl).arg(anoMes));
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (%1, %2, %3, %4)")
               .arg(emp)
               .arg(empl)
               .arg(anoMes)
               .arg(IdAfp(afp)));
  }
};

TEST_P(FrmComiAFPTest, TypedRatesAndTheChecksOfAceptar) {
  struct Caso {
    int ano, mes;
    QString sis;
    bool aceptado;
  } casos[] = {{2011, 6, "", true}, {2011, 7, "", false}, {2011, 7, "1,49", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ano * 100 + c.mes);
    ExecOk("DELETE FROM ComisAFP");
    Comis(c.ano * 100 + c.mes, "Habitat", 0.0127, 0);
    // The year list is built from these globals when the window is constructed. gAnoMesActual is
    // reset right after, so only this window sees 2011.
    gAnoMesActual = 201107;  // the year list reaches back to 2011
    gEmprRangoAnoMes = {201107, 201107};
    FrmComiAFP f;
    gAnoMesActual = 0;
    Mes(f, c.ano, c.mes);
    MuestraVentana(f.Grid);
    EXPECT_EQ(f.Grid->TextMatrix(0, cC), QStringLiteral("% Activos"));
    EXPECT_TRUE(f.tx_Info->Text().contains(QStringLiteral("'% Activos' sólo debe ingresar el adicional")));
    // "% SIS" only after "% Activos"; a new row only below a commission.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    // Row 2 has no commission yet, so editing its SIS cell is refused with the message about
    // entering the data column by column.
    EXPECT_EQ(f.Grid->EditCell(2, cS), FEd3Grid::EditNone);
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Debe ingresar ordenadamente por columna los datos")});
    EXPECT_EQ(f.Grid->EditCell(3, cN), FEd3Grid::EditNone);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);  // over 100 %
    TestDialogs().answer(MsgResult::Ok);  // the payslips of this AFP must be generated again
    // Typing 150 shows two dialogs: the over-100 warning first, then the note about payslips. The
    // cell shows 150,00, the row is flagged U and the month list is locked.
    ASSERT_TRUE(EditaCelda(f.Grid, 1, cC, QStringLiteral("150")));
    ASSERT_EQ(TestDialogs().messages().size(), 2);
    EXPECT_EQ(TestDialogs().messages()[0], QStringLiteral("Atención\r\nEl valor ingresado supera el 100%."));
    EXPECT_EQ(f.Grid->TextMatrix(1, cC), QStringLiteral("150,00"));
    EXPECT_EQ(f.Grid->TextMatrix(1, FrmComiAFP::cFlag), QStringLiteral("U"));
    EXPECT_FALSE(f.cb_Mes->isEnabled());
    // The same AFP twice is refused; the row keeps its (empty) AFP.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    // EligeCelda picks a value from the cell's list. Picking the AFP of row 1 again for row 2 is
    // refused, and row 2 keeps no AFP id.
    EXPECT_FALSE(EligeCelda(f.Grid, 2, cN, QStringLiteral("Habitat")));
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Esta AFP ya está en la lista.")});
    EXPECT_TRUE(f.Grid->TextMatrix(2, FrmComiAFP::cIdAfp).isEmpty());
    if (!c.sis.isEmpty()) ASSERT_TRUE(EditaCelda(f.Grid, 1, cS, c.sis));
    TestDialogs().clearShown();
    // Only the refused case shows a dialog, so only it gets an Ok answer queued.
    if (!c.aceptado) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), c.aceptado);
    if (c.aceptado) {
      // The 150 typed as a percent is stored as the fraction 1.5 in both Comision and ComPens, on
      // the same AFP id.
      EXPECT_DOUBLE_EQ(Scalar("SELECT Comision FROM ComisAFP").toDouble(), 1.5);
      EXPECT_DOUBLE_EQ(Scalar("SELECT ComPens FROM ComisAFP").toDouble(), 1.5);
      EXPECT_EQ(ScalarN("SELECT idAfp FROM ComisAFP"), IdAfp("Habitat"));
    } else {
      EXPECT_EQ(TestDialogs().messages(),
                QStringList{QStringLiteral("AFP Habitat: desde Jul 2011 debe ingresar la comisión SIS en forma separada, "
                                           "sin incluirla en la comisión de la AFP.")});
      // A refused Aceptar moves the cursor to the SIS column and writes nothing, so the stored
      // 0.0127 stays.
      EXPECT_EQ(f.Grid->Col(), cS);
      EXPECT_NEAR(Scalar("SELECT Comision FROM ComisAFP").toDouble(), 0.0127, 1e-9);
    }
  }
}

TEST_P(FrmComiAFPTest, RatesFetchedFromPreviredAndCopiedFromTheMonthBefore) {
  // A local server plays the documentation host. The request whose URL carries d=CAFP&u=1 is
  // redirected to the fixture page.
  HttpTestServer srv;
  ASSERT_TRUE(srv.Start());
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), srv.Base());
  srv.SetRedirect(QStringLiteral("d=CAFP&u=1"), QStringLiteral("/cafp.html"));
  srv.SetPage(QStringLiteral("/cafp.html"),
              PaginaTasas(QStringLiteral("Marzo 2024"), {{"CAPITAL", "11,44"}, {"Habitat", "11,27"}}));
  Comis(202402, "Capital", 0.0144, 0.0149);
  Comis(202402, "Modelo", 0.0058, 0.0149);
  Comis(202403, "Habitat", 0.0127, 0.0149);
  // The id of March's only row is kept, to prove later that the save deleted that row rather than
  // reusing it.
  const long idHabitat = ScalarN("SELECT idComisAFP FROM ComisAFP WHERE AnoMes=202403");
  FrmComiAFP f;
  Mes(f, 2024, 3);
  ASSERT_EQ(f.Grid->TextMatrix(1, cN), QStringLiteral("Habitat"));
  // Habitat's page rates equal its stored ones: nothing is marked or coloured.
  TestDialogs().clearShown();
  // The page rate is the commission plus 10 points, as 11,27 against the stored 1,27. Because they
  // match, nothing is flagged and the month list stays free.
  f.GetTasasPrevired();
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(f.Grid->TextMatrix(1, FrmComiAFP::cFlag).isEmpty());
  EXPECT_TRUE(f.cb_Mes->isEnabled());

  // Copy over the stored month: Capital matches "CAPITAL" (1.44 unchanged), Modelo is not on the page.
  TestDialogs().answer(MsgResult::Yes);  // the month's rows will be lost
  TestDialogs().answer(MsgResult::Ok);   // Modelo not found
  f.Copiar();
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[1].startsWith(QStringLiteral("El nombre de la AFP 'Modelo' no se encontró")));
  const int cap = FilaCon(f.Grid, cN, QStringLiteral("Capital")), mod = FilaCon(f.Grid, cN, QStringLiteral("Modelo"));
  ASSERT_GT(cap, 0);
  ASSERT_GT(mod, 0);
  EXPECT_EQ(f.Grid->TextMatrix(cap, cC), QStringLiteral("1,44"));
  EXPECT_EQ(f.Grid->TextMatrix(mod, cC), QStringLiteral("0,58"));
  EXPECT_EQ(f.Grid->TextMatrix(cap, FrmComiAFP::cFlag), QStringLiteral("I"));
  // FilaCon returns -1 when no row holds the value: March's own AFP is gone from the grid after
  // the copy.
  EXPECT_EQ(FilaCon(f.Grid, cN, QStringLiteral("Habitat")), -1);
  EXPECT_FALSE(f.cb_Mes->isEnabled());

  // A page rate that differs: 11.50 % gives 1,50 in a light yellow cell.
  srv.SetPage(QStringLiteral("/cafp.html"), PaginaTasas(QStringLiteral("Marzo 2024"), {{"Capital", "11,50"}, {"Modelo", "10,58"}}));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the payslips of the month must be generated again
  f.GetTasasPrevired();
  EXPECT_EQ(f.Grid->TextMatrix(cap, cC), QStringLiteral("1,50"));
  // CellBackColor reads the current cell, so the row and column are set on the inner grid first.
  f.Grid->FlxGrid()->SetRow(cap);
  f.Grid->FlxGrid()->SetCol(cC);
  EXPECT_EQ(f.Grid->FlxGrid()->CellBackColor(), 0xC0FFFF);
  f.Grid->FlxGrid()->SetCol(cS);
  EXPECT_EQ(f.Grid->FlxGrid()->CellBackColor(), 0);  // 1,49 unchanged

  // The save leaves March with the two copied rows and removes its old row. The rate typed as 1,50
  // is stored as 0.015, SIS stays 0.0149, and February's two rows are untouched.
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP WHERE AnoMes=202403"), 2);
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM ComisAFP WHERE idComisAFP=%1").arg(idHabitat)), 0);
  EXPECT_NEAR(Scalar(QStringLiteral("SELECT Comision FROM ComisAFP WHERE AnoMes=202403 AND idAfp=%1").arg(IdAfp("Capital")))
                  .toDouble(),
              0.015, 1e-9);
  EXPECT_NEAR(Scalar(QStringLiteral("SELECT ComSIS FROM ComisAFP WHERE AnoMes=202403 AND idAfp=%1").arg(IdAfp("Capital")))
                  .toDouble(),
              0.0149, 1e-9);
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP WHERE AnoMes=202402"), 2);
}

TEST_P(FrmComiAFPTest, FetchedRateIsStoredAsAFraction) {
  HttpTestServer srv;
  ASSERT_TRUE(srv.Start());
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), srv.Base());
  srv.SetRedirect(QStringLiteral("d=CAFP&u=1"), QStringLiteral("/cafp.html"));
  srv.SetPage(QStringLiteral("/cafp.html"), PaginaTasas(QStringLiteral("Abril 2024"), {{"Capital", "11,44"}}));
  // The stored rate is 1,00; the page's 11,44 gives 1,44, which flags the row U.
  Comis(202404, "Capital", 0.0100, 0.0149);
  FrmComiAFP f;
  Mes(f, 2024, 4);
  TestDialogs().answer(MsgResult::Ok);  // the payslips of the month must be generated again
  f.GetTasasPrevired();
  EXPECT_EQ(f.Grid->TextMatrix(1, cC), QStringLiteral("1,44"));
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmComiAFP::cFlag), QStringLiteral("U"));
  EXPECT_TRUE(f.Aceptar());
  // The fetched 1,44 is written as the fraction 0.0144, not 1.44, in both columns.
  EXPECT_NEAR(Scalar("SELECT Comision FROM ComisAFP").toDouble(), 0.0144, 1e-9);
  EXPECT_NEAR(Scalar("SELECT ComPens FROM ComisAFP").toDouble(), 0.0144, 1e-9);
}

TEST_P(FrmComiAFPTest, ARateChangeDeletesThePayslipsOfOpenMonthsOnlyAndAllOrNothing) {
  Comis(202403, "Capital", 0.0144, 0.0149);
  Comis(202403, "Habitat", 0.0127, 0.0149);
  // Both companies hold March 2024, and only the second one has closed it. Each has payslips for
  // employees whose AFP is set per month by Liq.
  const long abierta = Empresa("Abierta SA", 202403, 0), cerrada = Empresa("Cerrada SA", 202403, 1);
  Liq(abierta, 1, 202403, "Capital");
  Liq(abierta, 2, 202403, "Habitat");
  Liq(cerrada, 3, 202403, "Capital");
  // The failing pass runs first, and the passing pass then uses the same rows. This shows that the
  // failed save left both the rates and the payslips as they were.
  for (bool falla : {true, false}) {
    SCOPED_TRACE(falla ? "failing write" : "write");
    // RechazaEn makes the database refuse UPDATE on ComisAFP. The trigger is dropped at the end of
    // the failing pass.
    if (falla) RechazaEn(QStringLiteral("ComisAFP"), QStringLiteral("UPDATE"), isPg());
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);  // modify the month some company closed
    FrmComiAFP f;
    Mes(f, 2024, 3);
    // One company closing the month does not make the window treat the month as closed.
    ASSERT_FALSE(f.MesCerrado());
    const int cap = FilaCon(f.Grid, cN, QStringLiteral("Capital"));
    TestDialogs().answer(MsgResult::Ok);  // the payslips of the employees of this AFP go
    // Only the commission of the first AFP of March is changed, so only its employees' payslips
    // are affected.
    ASSERT_TRUE(EditaCelda(f.Grid, cap, cC, QStringLiteral("1,50")));
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), !falla);
    if (falla) {
      // After the refusal, the old 0.0144 is still the highest rate, and all three payslips
      // remain, so the deletion was undone together with the update.
      EXPECT_NEAR(Scalar("SELECT Comision FROM ComisAFP WHERE Comision > 0.014 ORDER BY Comision DESC").toDouble(), 0.0144,
                  1e-9);
      EXPECT_EQ(ScalarN("SELECT Count(*) FROM Resumen"), 3);
      // A failed save leaves the window open or at least not accepted.
      EXPECT_TRUE(f.isVisible() || f.result() != QDialog::Accepted);
      ExecOk(isPg() ? "DROP TRIGGER tr_rechaza_comisafp_update ON ComisAFP" : "DROP TRIGGER tr_rechaza_comisafp_update");
    } else {
      // The last message names the closed company. Its payslip stays, while in the open company
      // only employee 1, whose AFP changed rate, loses theirs.
      EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("Cerrada SA")));
      EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(abierta)), 1);
      EXPECT_EQ(ScalarN(QStringLiteral("SELECT idEmpl FROM Resumen WHERE idEmpresa=%1").arg(abierta)), 2);
      EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(cerrada)), 1);
    }
  }
}

TEST_P(FrmComiAFPTest, RemovingAnAfpAndWithoutThePrivilege) {
  Comis(202403, "Capital", 0.0144, 0.0149);
  Comis(202403, "Habitat", 0.0127, 0.0149);
  const long emp = Empresa("Abierta SA", 202403, 0);
  Liq(emp, 1, 202403, "Habitat");
  Liq(emp, 2, 202403, "Capital");
  {
    FrmComiAFP f;
    Mes(f, 2024, 3);
    const int hab = FilaCon(f.Grid, cN, QStringLiteral("Habitat"));
    f.Grid->SetRow(hab);
    TestDialogs().answer(MsgResult::Yes);
    // Eliminar, confirmed with Yes, hides the row with height 0 and flags it D instead of removing
    // it from the grid.
    f.Eliminar();
    EXPECT_EQ(f.Grid->FlxGrid()->RowHeight(hab), 0);
    EXPECT_EQ(f.Grid->TextMatrix(hab, FrmComiAFP::cFlag), QStringLiteral("D"));
    EXPECT_TRUE(f.Aceptar());
  }
  // The save deletes that AFP's rate row and employee 1's payslip, which belonged to that AFP;
  // employee 2's payslip stays.
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM ComisAFP"), 1);
  EXPECT_EQ(ScalarN("SELECT idEmpl FROM Resumen"), 2);

  // An administrator without the closed-months privilege gets a disabled OK button and a read-only
  // grid. Calling Aceptar directly is refused with a message too.
  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  FrmComiAFP f;
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_TRUE(f.Grid->ReadOnly());
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Este usuario no tiene privilegio para modificar estos datos."));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmComiAFPTest);
