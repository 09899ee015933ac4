// Closing the working month: the next month's row, the expected CCAF rate,
// the SIS band, employees who left, and all or nothing.
#include "AppState.h"
#include "AsigFam.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FrmMain.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "MainRoutes.h"
#include "MainTestSupport.h"

namespace {

// Exact text of the close confirmation for December 2023; the first test compares it character for
// character, so any change to the dialog's wording breaks that test.
const QString kPregunta202312 = QStringLiteral(
    "¡ADVERTENCIA!\r\n\r\nUsted esta cerrando el período Diciembre 2023 para generar el siguiente período.\r\n\r\n"
    "Ya no debería modificar valores de los meses cerrados.\r\n\r\n¿ Desea continuar ?");
// Message shown after a successful close; the tests expect it as the last message, right after the
// confirmation.
const QString kHecho = QStringLiteral(
    "El cierre de mes ya fue realizado.\r\n\r\nRecuerde que para los sueldos, salud, préstamos y otros, puede usar el "
    "botón Copiar Mes Anterior.\r\n\r\nTambién puede actualizar los datos de mantención y parámetros de la empresa.");

// Each test is instantiated once per database engine (see the last line of the file), so every
// expectation must hold on every engine.
class CierreMesTest : public MainDbTest {
 protected:
  // Creates a company whose current month is `month`, with an open AnoMesEmpr row (third argument
  // 0) at rate 0.006; a nonzero `previousClosed` also adds an earlier row with 1 there, and 0 adds
  // none.
  long OpenCompanyAt(long month, long previousClosed = 0) {
    const long id = AddEmpresa(QStringLiteral("Cierre"), QStringLiteral("12345678"), month);
    if (previousClosed) AddMes(id, previousClosed, 1, 0.006, 1);
    AddMes(id, month, 0, 0.006, 1);
    return id;
  }
  // 1 while the employee is active and 0 once the close has made them inactive; the tests add
  // these values to check several employees at once.
  long Activo(long idEmpl) { return Scalar(QStringLiteral("SELECT Activo FROM Empleados WHERE idEmpl=%1").arg(idEmpl)); }
  // Inserts an active employee and returns the id from the idEmpl output column; every employee
  // gets the same Rut '1', so tests tell them apart only by id.
  long AddEmpleado(long idEmpresa) {
    return InsertOutputId(gDbConn,
                          QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Activo) VALUES (%1, '1', 1)").arg(idEmpresa),
                          QStringLiteral("idEmpl"));
  }
};

TEST_P(CierreMesTest, ClosingDecemberOpensJanuaryWithTheExpectedCcafRate) {
  if (IsSkipped()) return;
  // Fixes the clock so the test does not depend on the real date.
  today_ = QDate(2023, 12, 28);
  const long id = OpenCompanyAt(202312);
  FrmMain frm;
  ASSERT_EQ(gAnoMesActual, 202312);
  long webMonth = 0;
  // Records the month the web indicator update receives; it is expected to be the new month
  // 202401, not the closed 202312.
  gUpdIndicadoresWeb = [&webMonth](long m) { webMonth = m; };
  // The answer is queued before the click so the confirmation dialog takes Yes.
  TestDialogs().answer(MsgResult::Yes);
  frm.Click("MP_CierreMes");
  EXPECT_EQ(TestDialogs().messages(), (QStringList{kPregunta202312, kHecho}));
  // The confirmation must be Yes/No with a question icon and the second button, No, as the
  // default.
  for (const DialogRecord& r : TestDialogs().shown())
    if (r.kind == DialogRecord::Message && r.text == kPregunta202312)
      EXPECT_EQ(r.style, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2);
  EXPECT_EQ(gAnoMesActual, 202401);
  EXPECT_EQ(webMonth, 202401);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202312").arg(id)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202401").arg(id)), 0);
  // December was created with 0.006, yet January holds 0.0645, so the January rate is not copied
  // from the closed month.
  EXPECT_NEAR(Real(QStringLiteral("SELECT PorcCaja FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202401").arg(id)),
              0.0645, 1e-9);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RangoSIS FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202401").arg(id)), 2);
  EXPECT_NEAR(Real(QStringLiteral("SELECT PorcSeguro FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202401").arg(id)),
              0.0093, 1e-9);
  EXPECT_EQ(Text(QStringLiteral("SELECT TxBono FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202401").arg(id)), "Bono");
  EXPECT_EQ(frm.findChild<Label*>("lb_AnoMes")->Caption(), "Enero 2024");

  // A restart finds the new month.
  gIdEmpresa = 0;
  // With gIdEmpresa reset, a new main window reopens the company and must read 202401 from the
  // database.
  FrmMain again;
  EXPECT_EQ(gAnoMesActual, 202401);
}

// The close fills the new month's values from the parameter service and
// Previred's page (served on loopback).
TEST_P(CierreMesTest, ClosingFetchesTheNewMonthsIndicators) {
  if (IsSkipped()) return;
  // Serves the indicator requests on loopback; both hosts below point at it.
  HttpTestServer srv;
  ASSERT_TRUE(srv.Start());
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), srv.Base());
  WriteIniKey(gCfgFile, QStringLiteral("ParamWs"), QStringLiteral("Host"), srv.Base());
  const QString servicio = QStringLiteral("/webservice/wsparametros/service.asmx");
  // POST answers are chosen by a fragment of the request body; the decimal comma in 36789,5 must
  // be read as 36789.5.
  srv.SetPostPage(servicio, "<tns:tipo>UF</tns:tipo><tns:mes>1</tns:mes>", "<r><Valor>36789,5</Valor></r>");
  srv.SetPostPage(servicio, "<tns:tipo>UTM</tns:tipo><tns:mes>1</tns:mes>", "<r><Valor>64666</Valor></r>");
  srv.SetRedirect(QStringLiteral("d=IMM&u=1"), QStringLiteral("/imm.html"));
  // The amount "$ 460.000" must end up as 460000, with the dot read as a thousands separator.
  srv.SetPage(QStringLiteral("/imm.html"),
              "<html><h1>Indicadores Previsionales</h1><table><tbody><tr><td>(Remuneraciones Enero 2024)</td></tr>"
              "</tbody></table><table><tr><td><strong>RENTAS M\xC3\x8DNIMAS IMPONIBLES</strong></td></tr>"
              "<tr><td>Dependientes e Independientes</td><td><strong>$ 460.000</strong></td></tr>"
              "<tr><td>Menores de 18 y Mayores de 65</td><td><strong>$ 343.249</strong></td></tr></table><!-- " +
                  QByteArray(1000, 'x') + " --></html>");
  InstallIndicadoresHooks();
  today_ = QDate(2023, 12, 28);
  OpenCompanyAt(202312);
  FrmMain frm;
  TestDialogs().answer(MsgResult::Yes);
  frm.Click("MP_CierreMes");
  // The global hooks are cleared once the close is done, so they are not left set after this test.
  gPreviredAsigFam = nullptr;
  gSusesoAsigFam = nullptr;
  EXPECT_EQ(gAnoMesActual, 202401);
  EXPECT_NEAR(Real("SELECT ValorUF FROM UF WHERE AnoMes=202401"), 36789.5, 1e-6);
  EXPECT_EQ(Scalar("SELECT ValorUTM FROM UF WHERE AnoMes=202401"), 64666);
  EXPECT_EQ(Scalar("SELECT IMM FROM UF WHERE AnoMes=202401"), 460000);
  // Only requires at least one tax row for the new month, not any particular values.
  EXPECT_GT(Scalar("SELECT Count(*) FROM Impuestos WHERE AnoMes=202401"), 0);
  EXPECT_EQ(TestDialogs().messages().last(), kHecho);
}

TEST_P(CierreMesTest, SisBandFromJuly2011) {
  if (IsSkipped()) return;
  struct Case {
    long month, next;
    long rangoSis;
    bool sisNotice;
  };
  // Closing June 2011 opens July with band 2 and the employer notice; closing December 2010 opens
  // January 2011 with band 1 and no notice.
  for (const Case& c : {Case{201106, 201107, 2, true}, Case{201012, 201101, 1, false}}) {
    SCOPED_TRACE(c.month);
    // Both tables are emptied so each case starts with a single company.
    ExecSql(gDbConn, QStringLiteral("DELETE FROM Empresas"));
    ExecSql(gDbConn, QStringLiteral("DELETE FROM AnoMesEmpr"));
    // The date comes from the month: 201106 / 100 = 2011 and 201106 % 100 = 6, which gives 20 June
    // 2011.
    today_ = QDate(c.month / 100, c.month % 100, 20);
    const long id = OpenCompanyAt(c.month);
    FrmMain frm;
    ASSERT_EQ(gAnoMesActual, c.month);
    // Clears earlier dialogs so the notice check sees only this case.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);
    frm.MP_CierreMes_Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RangoSIS FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=%2").arg(id).arg(c.next)),
              c.rangoSis);
    // In both cases the new month keeps the 0.006 rate that OpenCompanyAt set.
    EXPECT_NEAR(Real(QStringLiteral("SELECT PorcCaja FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=%2").arg(id).arg(c.next)),
                0.006, 1e-9);
    EXPECT_EQ(TestDialogs().messages().contains(
                  "Atención\r\n\r\nA contar de Jul 2011 todo el costo del SIS pasa a ser de cargo del Empleador."),
              c.sisNotice);
    // Reset so the next case's main window opens its new company.
    gIdEmpresa = 0;
  }
}

TEST_P(CierreMesTest, EmployeesWhoLeftBecomeInactiveOnlyWithTheOption) {
  if (IsSkipped()) return;
  today_ = QDate(2024, 3, 20);
  const long id = OpenCompanyAt(202403);
  // TipoMov 2 in March for `leaves`, 1 in March for `stays`, and 2 in February for `leftBefore`.
  const long leaves = AddEmpleado(id), stays = AddEmpleado(id), leftBefore = AddEmpleado(id);
  ExecSql(gDbConn, QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov) VALUES (%1, %2, 202403, 2)")
                       .arg(id)
                       .arg(leaves));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov) VALUES (%1, %2, 202403, 1)")
                       .arg(id)
                       .arg(stays));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov) VALUES (%1, %2, 202402, 2)")
                       .arg(id)
                       .arg(leftBefore));
  FrmMain frm;
  // Option off: everybody stays active.
  TestDialogs().answer(MsgResult::Yes);
  frm.MP_CierreMes_Click();
  EXPECT_EQ(gAnoMesActual, 202404);
  // A sum of 3 means all three employees are still active.
  EXPECT_EQ(Activo(leaves) + Activo(stays) + Activo(leftBefore), 3);
  // Option on, closing April: nobody left in April.
  gEmprOpciones.NoVigAuto = true;
  TestDialogs().answer(MsgResult::Yes);
  // Closing April looks only at April moves, and there are none.
  frm.MP_CierreMes_Click();
  EXPECT_EQ(Activo(leaves) + Activo(stays) + Activo(leftBefore), 3);
  // Reopen March and close it again with the option on.
  ExecSql(gDbConn, QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=%1 AND AnoMes=202403").arg(id));
  // Marks April with 0.01 so the test can tell whether closing March again overwrites the existing
  // next month.
  ExecSql(gDbConn, QStringLiteral("UPDATE AnoMesEmpr SET PorcCaja=0.01 WHERE idEmpresa=%1 AND AnoMes=202404").arg(id));
  gAnoMesActual = 202403;
  TestDialogs().answer(MsgResult::Yes);
  frm.MP_CierreMes_Click();
  // Only a TipoMov 2 in the month being closed makes an employee inactive; the February exit and
  // the TipoMov 1 are ignored.
  EXPECT_EQ(Activo(leaves), 0);
  EXPECT_EQ(Activo(stays), 1);
  EXPECT_EQ(Activo(leftBefore), 1);
  // The successor kept its own parameters.
  EXPECT_NEAR(Real(QStringLiteral("SELECT PorcCaja FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202404").arg(id)), 0.01,
              1e-9);
  // Closing again must not add a second April row.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202404").arg(id)), 1);
  // The option is global, so it is reset for the tests that follow.
  gEmprOpciones.NoVigAuto = false;
}

TEST_P(CierreMesTest, AFailureLeavesTheMonthOpenAndSaysSo) {
  if (IsSkipped()) return;
  today_ = QDate(2024, 3, 20);
  const long id = OpenCompanyAt(202403);
  FrmMain frm;
  // With the option on, the close runs the statement on employees that joins MovPersonal.
  gEmprOpciones.NoVigAuto = true;
  // The statement on the employees fails: the table it joins is gone.
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("ALTER TABLE MovPersonal RENAME TO MovPersonalOld")), 0);
  TestDialogs().answer(MsgResult::Yes);
  frm.MP_CierreMes_Click();
  // Nothing changed: March is still current and open, and no April row exists.
  EXPECT_EQ(gAnoMesActual, 202403);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202403").arg(id)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202404").arg(id)), 0);
  // The two messages are the confirmation and the error.
  ASSERT_EQ(TestDialogs().messages().size(), 2);
  EXPECT_TRUE(TestDialogs().messages()[1].startsWith("No se pudo cerrar el período Marzo 2024."));
  EXPECT_TRUE(TestDialogs().messages()[1].endsWith("No se realizó ningún cambio."));
  EXPECT_TRUE(readLog().contains("MP_CierreMes: no se cerró el mes 202403"));
  gEmprOpciones.NoVigAuto = false;
  // Answering No changes nothing either.
  ExecSql(gDbConn, QStringLiteral("ALTER TABLE MovPersonalOld RENAME TO MovPersonal"));
  TestDialogs().clearShown();
  // Answering No at the confirmation ends the close with no other dialog.
  TestDialogs().answer(MsgResult::No);
  frm.MP_CierreMes_Click();
  EXPECT_EQ(gAnoMesActual, 202403);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
}

// Registers every test of the fixture once for each database engine.
ZDR_INSTANTIATE_DB_ENGINES(CierreMesTest);

}  // namespace
