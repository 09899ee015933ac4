// The company-month parameters window and the reopening of a closed month.
#include <gtest/gtest.h>

#include <QApplication>

#include "../params/ParamsTestSupport.h"
#include "DbRefuse.h"
#include "FrmEmpresaMes.h"
#include "FrmReOpen.h"
#include "LstUtil.h"
#include "TestSupport.h"

// Fixture on the parameters database. Each test gets two companies in 202403, so it can tell one
// company's payslips from the other's. It also gets a fund id for the fund combo.
class FrmEmpresaMesTest : public ParamsDbTest {
 protected:
  // SetUp returns early when the engine is skipped, which leaves emp, otra and caja at 0. The
  // ASSERT_GT stops the test when the parameters hold no fund. The fund is taken first by name,
  // then by id, so every run picks the same one.
  void SetUp() override {
    ParamsDbTest::SetUp();
    if (IsSkipped()) return;
    emp = NuevaEmpresa("Nueva Empresa SA");
    otra = NuevaEmpresa("Otra Empresa SA");
    caja = ScalarN("SELECT idCaja FROM Cajas ORDER BY Caja, idCaja");
    ASSERT_GT(caja, 0);
  }
  long NuevaEmpresa(const QString& nombre) {
    // The name is concatenated into the SQL, so it must not contain an apostrophe. Both companies
    // share the RUT '1-9'.
    ExecOk("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('1-9', '" + nombre + "', 202403)");
    // The id is read back by name, so the two names must differ; a repeated name would return
    // whichever row the engine gives first.
    return ScalarN("SELECT idEmpresa FROM Empresas WHERE RazonSoc='" + nombre + "'");
  }
  // Stores a month row with no fund (idCaja 0), zone 0, no COVID insurer and RangoSIS 2. porcSeg
  // is the stored fraction, e.g. 0.0095 for the 0,95 a user types. A cierre of 1 makes the month
  // closed.
  void Mes(long id, long anoMes, double porcSeg, long asigFam = 1, long cierre = 0) {
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                          "RangoSIS, AsigFamPorTramo, idZona, idCiaCovid) VALUES (%1, %2, %3, 0, %4, 0, 0, 2, %5, 0, 0)")
               .arg(id)
               .arg(anoMes)
               .arg(cierre)
               .arg(porcSeg)
               .arg(asigFam));
  }
  // Adds one Resumen row per company for the month. A save that deletes payslips can then be
  // checked to touch emp's row and leave otra's.
  void Liqs(long anoMes) {
    for (long id : {emp, otra})
      ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (%1, 1, %2)").arg(id).arg(anoMes));
  }
  // Counts every month of the company, not just the open one.
  long NumLiqs(long id) { return ScalarN(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpresa=%1").arg(id)); }
  // Reads emp's rate only. A missing row gives a null value, which reads as 0.
  double PorcSeg(long anoMes) {
    return Scalar(QStringLiteral("SELECT PorcSeguro FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=%2").arg(emp).arg(anoMes))
        .toDouble();
  }
  // A save that meets a full disk at its statement or at its COMMIT.
  void GrabaConDiscoLleno(bool alCommit);
  long emp = 0, otra = 0, caja = 0;
};

// Two cases on an empty AnoMesEmpr table, so the window opens as a new month (RowId -1, gResForm 2
// until a save sets it to 1). A rate typed with a decimal comma is stored divided by 100: 0,95
// gives 0.0095 with no message. 0,9 gives 0.009, but only after the low-rate notice is answered
// Ok.
TEST_P(FrmEmpresaMesTest, ANewCompanysMonthIsCreatedBySaving) {
  struct Caso {
    QString tasa;
    bool aviso;  // the low-rate notice
    double guardada;
  } casos[] = {{"0,95", false, 0.0095}, {"0,9", true, 0.009}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tasa.toStdString());
    // Clears the month before each case, so each window starts as a new month rather than editing
    // the previous case's save.
    ExecOk("DELETE FROM AnoMesEmpr");
    AbreEmpresa(emp, 202403);
    FrmEmpresaMes f;
    EXPECT_EQ(gResForm, 2);
    EXPECT_EQ(f.RowId(), -1);
    EXPECT_TRUE(f.Op_Seguro0->Value());
    EXPECT_EQ(f.Cb_Cajas->Text(), QStringLiteral("(ninguna)"));
    EXPECT_EQ(f.Tx_PorcSeg->Text(), QString());
    EXPECT_TRUE(f.Tx_PorCaja->Locked());
    f.Tx_PorcSeg->SetText(c.tasa);
    TestDialogs().clearShown();
    // Dialog answers are queued before the call that shows the modal message, and they are
    // consumed in order.
    if (c.aviso) TestDialogs().answer(MsgResult::Ok);
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().size(), c.aviso ? 1 : 0);
    if (c.aviso) EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Verifique que la tasa del seguro")));
    EXPECT_NEAR(PorcSeg(202403), c.guardada, 1e-9);
    // From 202403 on, the SIS range is fixed at 2, so it is stored even though no range was chosen
    // in the window.
    EXPECT_EQ(ScalarN(QStringLiteral("SELECT RangoSIS FROM AnoMesEmpr WHERE idEmpresa=%1").arg(emp)), 2);
    EXPECT_EQ(gResForm, 1);
  }
}

// The rate prefilled on choosing a fund depends on the month: 0,60 in 202011, 3,10 from 202012
// through 202201, and 6,45 in 202202. Choosing item 0, "(ninguna)", empties the box again, even
// after a value was typed.
TEST_P(FrmEmpresaMesTest, ChoosingAFundPrefillsTheExpectedRate) {
  struct Caso {
    long anoMes;
    QString tasa;
  } casos[] = {{202011, "0,60"}, {202012, "3,10"}, {202201, "3,10"}, {202202, "6,45"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.anoMes);
    AbreEmpresa(emp, c.anoMes);
    FrmEmpresaMes f;
    TestDialogs().answer(MsgResult::Ok);  // "No se consideran aquellos empleados con Sueldo Patronal."
    // Selecting by item data fires the combo's change handler, which fills the rate and unlocks
    // the box.
    LstSelItemData(f.Cb_Cajas, caja);
    EXPECT_EQ(f.Tx_PorCaja->Text(), c.tasa);
    EXPECT_FALSE(f.Tx_PorCaja->Locked());
    f.Tx_PorCaja->SetText(QStringLiteral("2"));
    LstSelItemData(f.Cb_Cajas, 0);
    EXPECT_EQ(f.Tx_PorCaja->Text(), QString());
  }
}

// The fund rate may be at most 7: 7 saves, while 7,01 is refused with a second message. Both cases
// first see the notice that 6,45 is the expected rate for 202403.
TEST_P(FrmEmpresaMesTest, FundRateLimitSevenPercent) {
  struct Caso {
    QString tasa;
    bool guarda;
  } casos[] = {{"7", true}, {"7,01", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tasa.toStdString());
    ExecOk("DELETE FROM AnoMesEmpr");
    AbreEmpresa(emp, 202403);
    FrmEmpresaMes f;
    f.Tx_PorcSeg->SetText(QStringLiteral("0,95"));
    // This Ok is for the message that appears when the fund is chosen. clearShown then drops it,
    // so only the messages from Aceptar are compared.
    TestDialogs().answer(MsgResult::Ok);
    LstSelItemData(f.Cb_Cajas, caja);
    f.Tx_PorCaja->SetText(c.tasa);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    if (!c.guarda) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), c.guarda);
    QStringList esperados{QStringLiteral("El porcentaje de la Caja de Compensación debería ser 6,45%.")};
    if (!c.guarda) esperados << QStringLiteral("El porcentaje de la Caja de Compensación no puede ser más de 7,0%.");
    EXPECT_EQ(TestDialogs().messages(), esperados);
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM AnoMesEmpr"), c.guarda ? 1 : 0);
  }
}

// July 2011 is the boundary. For 201107 a notice shows while the window is built, and the range is
// fixed at 2, with its combo hidden and locked and La_Sis2 shown. For 201106 the combo is visible
// and must be chosen before saving.
TEST_P(FrmEmpresaMesTest, SisRangeIsFixedFromJuly2011) {
  {
    AbreEmpresa(emp, 201107);
    // The notice appears in the constructor, so its answer must be queued before the window
    // exists.
    TestDialogs().answer(MsgResult::Ok);
    FrmEmpresaMes f;
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(
        QStringLiteral("A contar de Jul 2011 todo el costo del SIS pasa a ser de cargo del Empleador.")));
    EXPECT_EQ(LstCurItemData(f.Cb_RangoSIS), 2);
    EXPECT_TRUE(f.Cb_RangoSIS->isHidden());
    EXPECT_FALSE(f.La_Sis2->isHidden());
    EXPECT_TRUE(f.Cb_RangoSIS->Locked());
  }
  {
    AbreEmpresa(emp, 201106);
    TestDialogs().clearShown();
    FrmEmpresaMes f;
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
    EXPECT_FALSE(f.Cb_RangoSIS->isHidden());
    EXPECT_FALSE(f.Cb_RangoSIS->Locked());
    EXPECT_TRUE(f.La_Sis2->isHidden());
    f.Tx_PorcSeg->SetText(QStringLiteral("0,95"));
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());  // no range chosen
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Deber seleccionar el rango de trabajadores SIS."));
  }
}

// Four cases for 202106, where the COVID frame is enabled. Item 255 with a premium of 0 is refused
// because the premium is missing. A premium without an insurer is refused. No insurer and no
// premium saves. A regular insurer with 0,6 warns that the premium is high but still saves.
TEST_P(FrmEmpresaMesTest, CovidInsuranceChecks) {
  // CodPrevired > 0 picks an insurer other than item 255, taking the first by name and then by id.
  const long cia = ScalarN("SELECT idCiaCovid FROM CiasCovid WHERE CodPrevired > 0 ORDER BY CiaCovid, idCiaCovid");
  struct Caso {
    long cia;  // -2 leaves the empty item
    QString prima;
    QStringList msgs;
    bool guarda;
  } casos[] = {
      {255, "0", {"Falta la prima del Seguro COVID-19"}, false},
      {-2, "0,3", {"Falta seleccionar la compañia de seguros para COVID-19"}, false},
      {-2, "", {}, true},
      {cia, "0,6", {"La prima del seguro Covid-19 es muy alta, verifique que sea la correcta."}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prima.toStdString());
    ExecOk("DELETE FROM AnoMesEmpr");
    AbreEmpresa(emp, 202106);
    FrmEmpresaMes f;
    EXPECT_TRUE(f.Fr_Covid->isEnabled());
    f.Tx_PorcSeg->SetText(QStringLiteral("0,95"));
    if (c.cia == 255) TestDialogs().answer(MsgResult::Ok);  // paid to the insurer directly
    if (c.cia != -2) LstSelItemData(f.cb_CiaCovid, c.cia);
    f.tx_PrimaCovid->SetText(c.prima);
    TestDialogs().clearShown();
    // One Ok per expected message, so every modal returns and Aceptar reaches its result.
    for (int i = 0; i < c.msgs.size(); ++i) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), c.guarda);
    EXPECT_EQ(TestDialogs().messages(), c.msgs);
    EXPECT_EQ(ScalarN("SELECT Count(*) FROM AnoMesEmpr"), c.guarda ? 1 : 0);
  }
  EXPECT_EQ(ScalarN("SELECT Count(*) FROM AnoMesEmpr WHERE PrimaCovid IS NULL"), 0);  // the last case stored 0.6
  // The premium is stored as typed (0,6 gives 0.6), not divided by 100 the way 1,5 becomes 0.015
  // for the accident rate.
  EXPECT_NEAR(Scalar("SELECT PrimaCovid FROM AnoMesEmpr").toDouble(), 0.6, 1e-9);
}

TEST_P(FrmEmpresaMesTest, ChangesToStoredRatesAskBeforeThePayslipsGo) {
  // The month before, at 0.012, is what Copiar loads later; it is shown as 1,2000.
  Mes(emp, 202402, 0.012);
  Mes(emp, 202403, 0.0095);
  Liqs(202403);
  AbreEmpresa(emp, 202403);
  // Caption and zone only: no question, the payslips stay.
  {
    FrmEmpresaMes f;
    // Changing only the caption saves without the payslip question and keeps emp's one payslip.
    f.Cb_TxBono->SetText(QStringLiteral("Navidad"));
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(NumLiqs(emp), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TxBono FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202403").arg(emp)).toString(),
              QStringLiteral("Navidad"));
  }
  const QString preg = QStringLiteral("Los cambios hechos obligan a eliminar las remuneraciones calculadas para este mes.");
  // A COVID refusal comes before the question: nothing asked, nothing deleted.
  {
    FrmEmpresaMes f;
    f.Tx_PorcSeg->SetText(QStringLiteral("1,5"));
    // Answers the notice raised by choosing item 255 on the next line.
    TestDialogs().answer(MsgResult::Ok);
    LstSelItemData(f.cb_CiaCovid, 255);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Falta la prima del Seguro COVID-19")});
    EXPECT_EQ(NumLiqs(emp), 1);
  }
  // The accident rate: No leaves everything as it was; Yes saves and deletes this company's payslips.
  for (int resp : {MsgResult::No, MsgResult::Yes}) {
    // A fresh window on each pass, so after No the stored 0.0095 is read again before Yes is
    // tried.
    FrmEmpresaMes f;
    f.Tx_PorcSeg->SetText(QStringLiteral("1,5"));
    TestDialogs().clearShown();
    TestDialogs().answer(resp);
    EXPECT_EQ(f.Aceptar(), resp == MsgResult::Yes);
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(preg));
    // 1,5 typed is stored as 0.015 only on Yes; on No the earlier 0.0095 stays.
    EXPECT_NEAR(PorcSeg(202403), resp == MsgResult::Yes ? 0.015 : 0.0095, 1e-9);
    EXPECT_EQ(NumLiqs(emp), resp == MsgResult::Yes ? 0 : 1);
    // Only the open company's payslips are deleted; otra's row for the same month survives both
    // answers.
    EXPECT_EQ(NumLiqs(otra), 1);
  }
  // Copying the month before over a stored month asks too.
  ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (%1, 1, 202403)").arg(emp));
  {
    FrmEmpresaMes f;
    // Copiar fills the boxes from 202402, so the save differs from the stored month and the
    // question is asked again.
    f.Copiar();
    EXPECT_EQ(f.Tx_PorcSeg->Text(), QStringLiteral("1,2000"));
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_NEAR(PorcSeg(202403), 0.012, 1e-9);
    EXPECT_EQ(NumLiqs(emp), 0);
  }
}

// The UPDATE of the month row is made to fail. The answers are Yes to the payslip question, then
// Ok to the error. Afterwards the rate is unchanged, the payslip deleted on Yes is back, gResForm
// stays 2 and the typed 1,5 stays in the box for another try.
TEST_P(FrmEmpresaMesTest, AFailedSaveKeepsTheMonthAndItsPayslips) {
  Mes(emp, 202403, 0.0095);
  Liqs(202403);
  RechazaEn(QStringLiteral("AnoMesEmpr"), QStringLiteral("UPDATE"), isPg());
  AbreEmpresa(emp, 202403);
  FrmEmpresaMes f;
  f.Tx_PorcSeg->SetText(QStringLiteral("1,5"));
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("No se pudieron grabar")));
  EXPECT_EQ(gResForm, 2);
  EXPECT_NEAR(PorcSeg(202403), 0.0095, 1e-9);
  EXPECT_EQ(NumLiqs(emp), 1);
  EXPECT_EQ(f.Tx_PorcSeg->Text(), QStringLiteral("1,5"));
}

// A save that meets a full disk says so in the user's words, once, and
// keeps everything as it was.
void FrmEmpresaMesTest::GrabaConDiscoLleno(bool alCommit) {
  // DiscoLlenoEn returns an empty string when it has set up the full-disk failure, or otherwise
  // the reason it could not. alCommit moves the failure from the UPDATE statement to the COMMIT.
  Mes(emp, 202403, 0.0095);
  Liqs(202403);
  const QString falla = DiscoLlenoEn(QStringLiteral("AnoMesEmpr"), QStringLiteral("UPDATE"), isPg(),
                                     QStringLiteral("1 = 1"), alCommit);
  ASSERT_TRUE(falla.isEmpty()) << falla.toStdString();
  AbreEmpresa(emp, 202403);
  FrmEmpresaMes f;
  f.Tx_PorcSeg->SetText(QStringLiteral("1,5"));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Ok);
  const bool grabo = f.Aceptar();
  // The cleanup runs before any assertion, so the ASSERT_EQ below cannot return and leave the
  // trigger that fails every UPDATE of AnoMesEmpr. PostgreSQL also needs its trigger function
  // dropped.
  DiscoLlenoFin(isPg());
  ExecOk(isPg() ? QStringLiteral("DROP TRIGGER tr_lleno_anomesempr_update ON AnoMesEmpr")
                : QStringLiteral("DROP TRIGGER tr_lleno_anomesempr_update"));
  if (isPg()) ExecOk(QStringLiteral("DROP FUNCTION lleno_anomesempr_update()"));
  EXPECT_FALSE(grabo);
  const QStringList m = TestDialogs().messages();
  // Two messages: the payslip question, then the single error that names the full disk.
  ASSERT_EQ(m.size(), 2) << m.join('\n').toStdString();
  EXPECT_EQ(m[1], QString::fromUtf8("No se pudieron grabar los cambios; no se guardó ninguno.\r\n"
                                    "el disco está lleno (no queda espacio)"));
  EXPECT_NEAR(PorcSeg(202403), 0.0095, 1e-9);
  EXPECT_EQ(NumLiqs(emp), 1);
  EXPECT_EQ(f.Tx_PorcSeg->Text(), QStringLiteral("1,5"));
}

TEST_P(FrmEmpresaMesTest, AFullDiskAtAStatementIsNamedAsTheCauseOfAFailedSave) {
  GrabaConDiscoLleno(false);
}

TEST_P(FrmEmpresaMesTest, AFullDiskAtTheCommitIsNamedAsTheCauseOfAFailedSave) {
  // A failure at COMMIT is only set up on PostgreSQL; SQLite runs the statement-level case alone.
  if (!isPg()) GTEST_SKIP() << kLlenoAlCommitSoloPg;
  GrabaConDiscoLleno(true);
}

// For a closed month the window asks whether to open it. No keeps OK and Copy disabled and Aceptar
// refused, while Yes enables OK. Without PrivMesesCerrados it does not ask and stays disabled.
// Without PrivAdmEmpresas even an open month cannot be saved, and Aceptar names the missing
// privilege.
TEST_P(FrmEmpresaMesTest, ClosedMonthsAndPrivileges) {
  Mes(emp, 202403, 0.0095, 1, 1);
  AbreEmpresa(emp, 202403);
  {
    TestDialogs().answer(MsgResult::No);  // keep the closed month closed
    FrmEmpresaMes f;
    EXPECT_EQ(f.Tx_Cierre->Text(), QStringLiteral("Cerrado"));
    EXPECT_FALSE(f.Bt_OK->isEnabled());
    EXPECT_FALSE(f.Bt_Copy->isEnabled());
    EXPECT_FALSE(f.Aceptar());
  }
  {
    // Yes to the question the constructor asks about the closed month.
    TestDialogs().answer(MsgResult::Yes);
    FrmEmpresaMes f;
    EXPECT_TRUE(f.Bt_OK->isEnabled());
  }
  {
    gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;  // no question: closed
    FrmEmpresaMes f;
    EXPECT_FALSE(f.Bt_OK->isEnabled());
  }
  {
    gPrivilegios = kPrivAdministrador & ~PrivAdmEmpresas;
    // Opens the month again, so the missing privilege is the only thing left that blocks the save.
    ExecOk("UPDATE AnoMesEmpr SET Cierre=0");
    FrmEmpresaMes f;
    EXPECT_FALSE(f.Bt_OK->isEnabled());
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Este usuario no tiene privilegio para modificar estos datos."));
  }
}

// emp has 202203, 202204 and 202205 closed, and otra has 202206 closed. The list shows only emp's
// latest closed month, so reopening May 2022 makes the next window offer Abr 2022, and 202203
// stays closed. otra's closed month is never offered or changed.
TEST_P(FrmEmpresaMesTest, ReopeningStepsBackOneMonthAtATime) {
  for (long m : {202203, 202204, 202205}) Mes(emp, m, 0.0095, 1, 1);
  Mes(otra, 202206, 0.0095, 1, 1);
  AbreEmpresa(emp, 202206);
  for (const char* mes : {"May 2022", "Abr 2022"}) {
    FrmReOpen f;
    ASSERT_EQ(f.ls_Mes->ListCount(), 1);
    EXPECT_EQ(f.ls_Mes->List(0), QString::fromUtf8(mes));
    EXPECT_FALSE(f.ReAbrir());  // nothing chosen: nothing happens
    f.ls_Mes->SetListIndex(0);
    TestDialogs().clearShown();
    // Ok for the notice that the company must be opened again before the reopening takes effect.
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_TRUE(f.ReAbrir());
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QStringLiteral("Para que la Re Apertura del Mes tenga efecto debe volver a abrir la empresa.")});
  }
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=%1 AND Cierre=1").arg(emp)), 1);
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=%1 AND Cierre=1").arg(otra)), 1);

  // Without privilege 512 the month is shown but not reopened.
  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  {
    FrmReOpen f;
    EXPECT_EQ(f.ls_Mes->List(0), QStringLiteral("Mar 2022"));
    // The button is disabled; calling ReAbrir directly is still refused, with a message answered
    // by the queued Ok.
    EXPECT_FALSE(f.bt_ReOpen->isEnabled());
    f.ls_Mes->SetListIndex(0);
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.ReAbrir());
  }
  // A failing update says so and the month stays closed.
  gPrivilegios = kPrivAdministrador;
  // With the UPDATE refused, ReAbrir reports the month by name and Cierre stays 1.
  RechazaEn(QStringLiteral("AnoMesEmpr"), QStringLiteral("UPDATE"), isPg());
  {
    FrmReOpen f;
    f.ls_Mes->SetListIndex(0);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.ReAbrir());
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudo re abrir el mes Mar 2022.")));
  }
  EXPECT_EQ(ScalarN(QStringLiteral("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=202203").arg(emp)), 1);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmEmpresaMesTest);

// Renders the two windows into PNG files when ZDR_SCREENSHOT_DIR names a folder.
TEST_P(FrmEmpresaMesTest, WritesPngs) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // The closed 202205 gives FrmReOpen a month to list, and 202403 gives FrmEmpresaMes a stored
  // rate to show.
  Mes(emp, 202205, 0.0095, 1, 1);
  Mes(emp, 202403, 0.0093);
  AbreEmpresa(emp, 202403);
  {
    FrmEmpresaMes f;
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/FrmEmpresaMes.png"));
  }
  {
    FrmReOpen f;
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/FrmReOpen.png"));
  }
}
