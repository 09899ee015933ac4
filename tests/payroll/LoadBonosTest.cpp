/*
 * Tests the loaders that fill a payroll record from one employee's rows for company 3 in month
 * 202103. They are LoadBonosLiq for bonuses, LoadAPV, LoadCta2 and LoadCredCCAF for savings and
 * credit rows, and LoadAfVol for voluntary affiliation. Each test inserts rows, builds a record
 * with Rec and calls a loader. With the flag true and an EjecutaMesLiq made from default OpcLiq,
 * the loader writes converted values back into the rows; with it false, the stored-mode checks
 * show the same totals and nothing written. Valores reads a column back to check those writes.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "LoadBonos.h"
#include "PayrollTestSupport.h"

namespace {

class LoadBonosTest : public PayrollFullDbTest {
 protected:
  // Half a month (15 of 30 days) with an odd base of 400,001, so prorated and percentage bonuses
  // show their rounding. ValorUFAnt differs from ValorUF so the test can tell which one a UF bonus
  // uses.
  RegLiqEmpl Rec() {
    RegLiqEmpl r;
    ClearRegLiq(r, 0);
    r.idEmpl = 41;
    r.AnoMes = 202103;
    r.TSueldo = 1;
    r.DiasMes = 30;
    r.DiasPagados = 15;
    r.DiasTrab = 15;
    r.SueldoBase = 400001;
    r.ValorUF = 36000;
    r.ValorUFAnt = 36000.45;
    r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
    return r;
  }
  // The positional arguments follow the Bonos columns TipoValor, Monto, Imponible, SemCorrida,
  // Gratif, HExtra, Proporc, CodLRE and bInverso. Monto is written with four decimals so 0.5 and
  // 1.01 reach the SQL exactly; inverso is raw SQL text, NULL by default.
  void Bono(int tipo, double monto, int clase, int semCorr, int gratif, int hextra, int proporc, int codLre = 0,
            const QString& inverso = QStringLiteral("NULL")) {
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, "
                          "Gratif, HExtra, Proporc, CodLRE, bInverso) VALUES (3, 202103, 41, 'b', %1, %2, %3, %4, %5, "
                          "%6, %7, %8, %9)")
               .arg(tipo)
               .arg(monto, 0, 'f', 4)
               .arg(clase)
               .arg(semCorr)
               .arg(gratif)
               .arg(hextra)
               .arg(proporc)
               .arg(codLre)
               .arg(inverso));
  }
  // Joins one column of a table with commas, in id order; if the query fails to open, the result
  // is an empty string.
  std::string Valores(const QString& table = QStringLiteral("Bonos"), const QString& col = QStringLiteral("Valor"),
                   const QString& id = QStringLiteral("idBono")) {
    QStringList out;
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(col, table, id), false);
    for (; rs && !rs->Eof(); rs->MoveNext()) out << FldVal(rs, 0).toString();
    if (rs) CloseRs(rs);
    return out.join(QLatin1Char(',')).toStdString();
  }
};

TEST_P(LoadBonosTest, ValuesByUnitClassAndBase) {
  if (IsSkipped()) return;
  Bono(2, 100000, 1, 0, 1, 0, 1);          // prorated by 15 of 30 days: 50,000
  Bono(4, 0.5, 2, 0, 1, 0, 0);             // half of 400,001 = 200,000.5 -> 200,000
  // 2 x 36,000.45 = 72,000.9, rounded to 72,001, so UF bonuses use ValorUFAnt rather than ValorUF.
  Bono(3, 2, 3, 1, 1, 1, 0, 2203);         // 2 UF at 36,000.45 = 72,001; gratification base left out by its code
  Bono(2, 20000, 4, 1, 0, 1, 0);           // overtime and weekly rest
  Bono(2, 20000, 4, 1, 0, 1, 0);           // an identical row counts again
  Bono(2, 9999, 1, 0, 0, 0, 0, 0, QStringLiteral("1"));  // inverse
  // A bonus type with its month's row, 1,000 in pesos, which appears in Bono and in
  // BonosAdm.Valor.
  ExecOk(QStringLiteral("INSERT INTO TiposBono (idEmpresa, idTBono, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, "
                        "Proporc, CodLRE) VALUES (3, 7, 'T7', 'Turno', 1, 0, 0, 0, 0, 0)"));
  ExecOk(QStringLiteral("INSERT INTO BonosAdm (idEmpresa, AnoMes, idEmpl, idTBono, TipoValor, Monto) VALUES (3, 202103, "
                        "41, 7, 2, 1000)"));
  RegLiqEmpl r = Rec();
  r.Bono = 5000;  // typed in the salary detail
  // Passed straight through to BonoAjusteSueldoMin.
  r.AjusteSueldoMin = 30000;
  ASSERT_TRUE(LoadBonosLiq(r, EjecutaMesLiq(OpcLiq{}), true));
  // 5,000 typed plus 50,000 prorated plus 1,000 from BonosAdm. The inverse row of 9,999 is left
  // out with the default options.
  EXPECT_EQ(r.Bono, 5000 + 50000 + 1000);
  // The Imponible column selects the total: class 2 goes to BonoNoImp, class 3 to BonoTribNoImp,
  // and the two class 4 rows of 20,000 to BonoImpNoTrib.
  EXPECT_EQ(r.BonoNoImp, 200000);
  EXPECT_EQ(r.BonoTribNoImp, 72001);
  EXPECT_EQ(r.BonoImpNoTrib, 40000);
  // The UF bonus has Gratif set but is left out by its CodLRE 2203, as the comment on its row
  // says.
  EXPECT_EQ(r.BonoGratif, 5000 + 50000 + 200000);
  EXPECT_EQ(r.BonoSemCorr, 72001 + 40000);
  EXPECT_EQ(r.BonoHExtra, 72001 + 40000);
  EXPECT_EQ(r.BonoAjusteSueldoMin, 30000);
  EXPECT_EQ(Valores(), std::string("50000,200000,72001,20000,20000,0"));  // the inverse row untouched (NULL reads 0)
  EXPECT_EQ(Valores(QStringLiteral("BonosAdm"), QStringLiteral("Valor"), QStringLiteral("idBonoAdm")),
            std::string("1000"));

  // Stored mode: same totals, nothing written.
  ExecOk(QStringLiteral("UPDATE Bonos SET Valor=7"));
  RegLiqEmpl s = Rec();
  s.Bono = 5000;
  ASSERT_TRUE(LoadBonosLiq(s, nullptr, false));
  EXPECT_EQ(s.Bono, 5000 + 50000 + 1000 + 9999);  // the inverse row takes part without the option
  EXPECT_EQ(s.BonoImpNoTrib, 40000);
  EXPECT_EQ(Valores(), std::string("7,7,7,7,7,7"));
}

TEST_P(LoadBonosTest, DailyWageAndRefusals) {
  if (IsSkipped()) return;
  // With TSueldo 2, the row marked for weekly rest counts 5,000 x 20 days worked = 100,000, while
  // the other row counts once.
  Bono(2, 5000, 1, 1, 0, 0, 0);
  Bono(2, 5000, 1, 0, 0, 0, 0);
  RegLiqEmpl r = Rec();
  r.TSueldo = 2;
  r.DiasTrab = 20;
  ASSERT_TRUE(LoadBonosLiq(r, nullptr, false));
  EXPECT_EQ(r.Bono, 100000 + 5000);

  ExecOk(QStringLiteral("DELETE FROM Bonos"));
  // A percentage of exactly 100% on an unprorated row gives the whole base of 400,001.
  Bono(4, 1.0, 1, 0, 0, 0, 0);
  r = Rec();
  ASSERT_TRUE(LoadBonosLiq(r, nullptr, false));
  EXPECT_EQ(r.Bono, 400001);
  // Added beside the 100% row; one row above 100% makes the whole load fail.
  Bono(4, 1.01, 1, 0, 0, 0, 0);
  TestDialogs().answer(1);
  r = Rec();
  EXPECT_FALSE(LoadBonosLiq(r, nullptr, false));
  EXPECT_EQ(TestDialogs().messages().back(),
            QStringLiteral("Sr. JUAN PEREZ: el porcentaje del bono no puede ser más de 100%."));

  ExecOk(QStringLiteral("DELETE FROM Bonos"));
  // 1073741825 is 2^30 + 1, refused as too large.
  Bono(2, 1073741825, 1, 0, 0, 0, 0);
  TestDialogs().answer(1);
  r = Rec();
  EXPECT_FALSE(LoadBonosLiq(r, nullptr, false));
  EXPECT_TRUE(TestDialogs().messages().back().startsWith(QStringLiteral("Bono con valor demasiado grande ($")));
}

TEST_P(LoadBonosTest, SavingsConvertedStoredAndReloaded) {
  if (IsSkipped()) return;
  // A 10% savings row in regime 2 and a 15,000-peso deposit row in regime 1: 10% of the 850,000
  // taxable total gives 85,000, which also lands in APVTotalB.
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, idRegimen, TipoAPV, ValorAPV, "
                        "TipoDepConv, ValorDepConv) VALUES (202103, 3, 41, 1, 2, 1, 0.1, 0, 0)"));
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, idRegimen, TipoAPV, ValorAPV, "
                        "TipoDepConv, ValorDepConv) VALUES (202103, 3, 41, 1, 1, 0, 0, 2, 15000)"));
  // Both collective-savings amounts are in UF at 36,000: 0.5 gives 18,000 for the employee and 1
  // gives 36,000 for the employer.
  ExecOk(QStringLiteral("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, idRegimen, TipoAPV, ValorEmpleado, "
                        "ValorEmpresa) VALUES (202103, 3, 41, 1, 1, 3, 0.5, 1)"));
  ExecOk(QStringLiteral("INSERT INTO Cuenta2Emp (idEmpresa, AnoMes, idEmpl, TipoCuenta2, ValorCuenta2) VALUES (3, 202103, "
                        "41, 2, 12345)"));
  ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja) VALUES (901, 'Los Andes')"));
  // Twelve open installments of 1,000 to 12,000 with NCuotas 0.
  for (int i = 1; i <= 12; ++i)
    ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                          "NCuotas, CuotaActual) VALUES (202103, 3, 41, 901, 1, 2, %1, 0, 1)")
               .arg(1000 * i));
  ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                        "NCuotas, CuotaActual) VALUES (202103, 3, 41, 901, 1, 2, 99999, 3, 4)"));  // paid off
  RegLiqEmpl r = Rec();
  r.TotTribut = 850000;
  r.TotNoTribut = 100;
  ASSERT_TRUE(LoadAPV(r, true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.NItemsAPV, 2);
  EXPECT_EQ(r.APV, 85000);
  EXPECT_EQ(r.APVTotalB, 85000);
  EXPECT_EQ(r.DepConv, 15000);
  // The deposit of 15,000 is added to the existing non-taxable 100.
  EXPECT_EQ(r.TotNoTribut, 15100);
  EXPECT_FLOAT_EQ(r.APVCEmpl, 18000);  // 0.5 UF at 36,000
  EXPECT_FLOAT_EQ(r.APVCEmplB, 0);     // regime 1
  EXPECT_FLOAT_EQ(r.APVCEmpr, 36000);
  ASSERT_TRUE(LoadCta2(r, true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.AFPCuenta2, 12345);
  ASSERT_TRUE(LoadCredCCAF(r, true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.NItemsCredCCAF, 12);
  EXPECT_EQ(r.CredCCAFValor, 78000);  // 1,000 + ... + 12,000
  // The converted pesos are written back: 85,000 for the percentage row and 0 for the deposit row.
  EXPECT_EQ(Valores(QStringLiteral("APVEmp"), QStringLiteral("ValorAPVPs"), QStringLiteral("idAPVEmp")),
            std::string("85000,0"));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Sum(ValorCuotaPs) FROM CredCaja")), 78000);

  // Stored mode: the same totals from the stored values, nothing written.
  ExecOk(QStringLiteral("CREATE TABLE Marca (n INTEGER)"));
  const double antes = ScalarDbl(QStringLiteral("SELECT Sum(ValorAPVPs) + Sum(ValorDepConvPs) FROM APVEmp"));
  RegLiqEmpl s = Rec();
  s.TotTribut = 1;  // a different base changes nothing in stored mode
  ASSERT_TRUE(LoadAPV(s, false));
  ASSERT_TRUE(LoadCta2(s, false));
  ASSERT_TRUE(LoadCredCCAF(s, false));
  EXPECT_EQ(s.APV, 85000);
  EXPECT_EQ(s.DepConv, 15000);
  // Stays at the cleared 0: stored mode does not add the deposit to the non-taxable total.
  EXPECT_EQ(s.TotNoTribut, 0);
  EXPECT_FLOAT_EQ(s.APVCEmpr, 36000);
  EXPECT_EQ(s.AFPCuenta2, 12345);
  EXPECT_EQ(s.CredCCAFValor, 78000);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Sum(ValorAPVPs) + Sum(ValorDepConvPs) FROM APVEmp")), antes);
}

TEST_P(LoadBonosTest, UnconvertibleUnitRefusesTheMonth) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja) VALUES (901, 'Los Andes')"));
  // One credit row with TipoValor 1 that the loader cannot convert; the message names the table
  // and the fund.
  ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                        "NCuotas, CuotaActual) VALUES (202103, 3, 41, 901, 1, 1, 0.1, 0, 1)"));
  RegLiqEmpl r = Rec();
  TestDialogs().answer(1);
  EXPECT_FALSE(LoadCredCCAF(r, true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_TRUE(TestDialogs().messages().back().contains(QStringLiteral("CredCaja Los Andes")));
}

TEST_P(LoadBonosTest, PatronalWithoutAfpAndVoluntaryAffiliate) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, TipoAPV, ValorAPV) VALUES (202103, 3, 41, "
                        "1, 2, 1000)"));
  RegLiqEmpl r = Rec();
  r.Patronal = true;
  r.idAFP = 0;
  TestDialogs().answer(1);
  // A patronal salary with no AFP refuses voluntary savings and loads no items.
  EXPECT_FALSE(LoadAPV(r, true, EjecutaMesLiq(OpcLiq{})));
  EXPECT_EQ(r.NItemsAPV, 0);
  EXPECT_EQ(TestDialogs().messages().back(),
            QStringLiteral("No se puede aplicar el APVI porque tiene sueldo patronal y no cotiza AFP."));

  // The AFP row lets the affiliate's AFP name resolve.
  ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (99, 'Modelo', '34')"));
  // ValorCapVol of 1.5 UF at 36,000 gives 54,000.
  ExecOk(QStringLiteral("INSERT INTO AfiliadoVoluntario (idEmpresa, AnoMes, idEmpl, idAFP, ValorCapVol, ValorAhorroVol, "
                        "TipoAfVol, UltimaCotizacion) VALUES (3, 202103, 41, 99, 1.5, 0, 3, 0)"));
  r = Rec();
  r.ValorUF = 36000;
  ASSERT_TRUE(LoadAfVol(r, true));
  EXPECT_EQ(r.AfVolCap, 54000);
  EXPECT_EQ(r.AfVolNombre, QStringLiteral("Modelo"));
}

// Instantiates the parameterized tests through the project's database-engine macro.
ZDR_INSTANTIATE_DB_ENGINES(LoadBonosTest);

}  // namespace
