/*
 * Tests the family allowance. CalcAsigFamiliar pays either by the month's brackets or by a typed
 * amount, and prorates short months. AvisoTramoAsigFam warns when taxable income falls outside the
 * chosen bracket. TramosAsigFamEstimados derives brackets from a minimum wage. The database tests
 * drive GenTramosAsigFam through the gSusesoAsigFam source hook, its estimate and a forced insert
 * failure, reading the stored rows back; CalcCargasRetro reads retroactive amounts. Dialog answers
 * are queued on TestDialogs beforehand and consumed in order, and gEmprOpciones.MsgAsigFam, the
 * hooks and the recorded messages are global state that the tests set and restore.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "AsigFam.h"
#include "EmprActual.h"
#include "PayrollTestSupport.h"

namespace {

// The arrays are indexed by bracket number, leaving index 0 unused; bracket 1 covers up to 400,000
// at 13,000 per dependant, and bracket 4 pays nothing.
RegAnoMesEmprT MesConTramos() {
  RegAnoMesEmprT am;
  am.AsigFamPorTramo = true;
  am.Monto = {0, 13000, 8000, 2500, 0};
  am.RentaDesde = {0, 0, 400000, 600000, 900000};
  am.RentaHasta = {0, 400000, 600000, 900000, 99999999};
  return am;
}

// A full 30-day month; the upper-case name comes back in the warning as Sr. Juan Perez.
RegLiqEmpl RecAsig() {
  RegLiqEmpl r;
  r.idEmpl = 41;
  r.AnoMes = 202103;
  r.TSueldo = 1;
  r.DiasPagados = 30;
  r.DiasTrab = 30;
  r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
  return r;
}

TEST(AsigFamiliar, BracketsProrationAndTypedAmount) {
  const RegAnoMesEmprT am = MesConTramos();
  struct Caso {
    uint8_t tSueldo;
    double pagados, trab, lic;
    double tramo;
    int32_t esperado;
    bool nota;
  } casos[] = {
      {1, 30, 30, 0, 1, 52000, false},  // (2 + 2 x 1) x 13,000
      {1, 24, 24, 0, 1, 41600, true},   // 24 / 30 of 52,000
      {1, 25, 25, 0, 1, 52000, false},
      {1, 20, 20, 4, 1, 41600, true},   // licence days count: 24
      {2, 12, 12, 0, 1, 20800, true},   // daily wage: by days worked, 12 / 30
      {1, 30, 30, 0, 5, 0, false},      // bracket 5 is read as 0
  };
  // Below 25 counted days the amount is prorated over 30 and a note is added: 24 days give 52,000
  // x 24 / 30 = 41,600, while 25 days pay in full. Licence days add to the days paid, and a daily
  // wage (type 2) prorates by days worked.
  for (const Caso& c : casos) {
    RegLiqEmpl r = RecAsig();
    r.TSueldo = c.tSueldo;
    r.DiasPagados = c.pagados;
    r.DiasTrab = c.trab;
    r.DiasLic = c.lic;
    // The typed 777 is ignored because the month pays by bracket.
    SueldoAsigFam s{2, 0, 1, c.tramo, 777};
    CalcAsigFamiliar(r, am, s, 0, false);
    EXPECT_EQ(r.AsigFamiliar, c.esperado) << c.pagados << " " << c.tramo;
    EXPECT_EQ(r.Observ.contains(QStringLiteral("Se proporciona la Asignación Familiar porque trabajó menos de 25 días.\r\n")),
              c.nota);
  }
  // A default month does not pay by bracket, so the typed 15,000.5 is paid as 15,001 and the
  // dependant counts are left unread.
  RegAnoMesEmprT sinTramos;
  RegLiqEmpl r = RecAsig();
  CalcAsigFamiliar(r, sinTramos, SueldoAsigFam{2, 0, 1, 1, 15000.5}, 0, false);
  EXPECT_EQ(r.AsigFamiliar, 15001);  // typed amount, rounded half away from zero
  EXPECT_EQ(r.NCargasFam, 0);        // counts not read
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST(AsigFamiliar, SuspensionNoticeAndBracketWarning) {
  const RegAnoMesEmprT am = MesConTramos();
  RegLiqEmpl r = RecAsig();
  // This movement type makes CalcAsigFamiliar show one notice, answered by the queued 1, while the
  // single dependant is still paid 13,000.
  r.TipoMov21227 = 13;
  TestDialogs().answer(1);
  CalcAsigFamiliar(r, am, SueldoAsigFam{1, 0, 0, 1, 0}, 0, false);
  EXPECT_EQ(r.AsigFamiliar, 13000);  // still paid
  EXPECT_EQ(TestDialogs().messages().size(), 1u);
  r = RecAsig();
  r.TipoMov21227 = 13;
  // A non-zero fourth argument marks a reliquidation and suppresses the notice.
  CalcAsigFamiliar(r, am, SueldoAsigFam{1, 0, 0, 1, 0}, 9, false);  // reliquidation: no box
  EXPECT_EQ(TestDialogs().messages().size(), 1u);

  gEmprOpciones.MsgAsigFam = true;
  r.TramoAsigFam = 1;
  r.TotTribut = 402000;  // 2,000 above the bracket: no warning
  AvisoTramoAsigFam(r, am, 0, false);
  EXPECT_EQ(TestDialogs().messages().size(), 1u);
  // One peso more makes the income warnable, yet reliquidation and simulation calls still stay
  // silent.
  r.TotTribut = 402001;
  AvisoTramoAsigFam(r, am, 5, false);  // reliquidation
  AvisoTramoAsigFam(r, am, 0, true);   // simulation
  EXPECT_EQ(TestDialogs().messages().size(), 1u);
  // The queued answer is consumed by the warning that this call finally shows.
  TestDialogs().answer(7);
  AvisoTramoAsigFam(r, am, 0, false);
  EXPECT_EQ(TestDialogs().messages().size(), 2u);
  EXPECT_TRUE(TestDialogs().messages()[1].startsWith(QStringLiteral("El total de haberes de 'Sr. Juan Perez' está fuera")));
  EXPECT_FALSE(gEmprOpciones.MsgAsigFam);  // No: no more warnings in this run
  AvisoTramoAsigFam(r, am, 0, false);
  EXPECT_EQ(TestDialogs().messages().size(), 2u);
  // The flag is global and this test has no fixture, so it is set back for the tests that follow.
  gEmprOpciones.MsgAsigFam = true;
}

TEST(AsigFamiliar, EstimateFromTheMinimumWage) {
  // The last bracket's upper bound is 1,000 times the wage passed in: 460,000,000.
  const TramosAsigFamArr t = TramosAsigFamEstimados(460000);
  const int32_t monto[] = {18986, 11594, 3666, 0};
  const int32_t desde[] = {0, 482681, 705006, 1099571};
  const int32_t hasta[] = {482681, 705006, 1099571, 460000000};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t[i].NumTramo, i);
    EXPECT_EQ(t[i].Monto, monto[i - 1]);
    EXPECT_EQ(t[i].RentaDesde, desde[i - 1]);
    EXPECT_EQ(t[i].RentaHasta, hasta[i - 1]);
  }
}

class AsigFamDbTest : public PayrollFullDbTest {
 protected:
  // Clearing both hooks keeps a source installed by one test from answering in the next.
  void TearDown() override {
    gPreviredAsigFam = nullptr;
    gSusesoAsigFam = nullptr;
    PayrollFullDbTest::TearDown();
  }
  // Returns the month's rows as NumTramo:Monto:RentaDesde:RentaHasta:Estado joined by spaces, or
  // an empty string when the month has none.
  std::string Tramos(int anoMes) {
    QStringList out;
    RsPtr rs = OpenRs(gDbConn,
                      QStringLiteral("SELECT NumTramo, Monto, RentaDesde, RentaHasta, Estado FROM TramosAsigFam WHERE "
                                     "AnoMes=%1 ORDER BY NumTramo")
                          .arg(anoMes),
                      false);
    for (; rs && !rs->Eof(); rs->MoveNext())
      out << QStringLiteral("%1:%2:%3:%4:%5")
                 .arg(FldVal(rs, 0).toInt())
                 .arg(FldVal(rs, 1).toInt())
                 .arg(FldVal(rs, 2).toInt())
                 .arg(FldVal(rs, 3).toInt())
                 .arg(FldVal(rs, 4).toInt());
    if (rs) CloseRs(rs);
    return out.join(QLatin1Char(' ')).toStdString();
  }
};

TEST_P(AsigFamDbTest, SourcesEstimateAndAtomicReplace) {
  if (IsSkipped()) return;
  // The IMM of 460,000 is what the estimate later starts from; its rows equal
  // TramosAsigFamEstimados(460000).
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (203001, 40000, 70000, 460000, "
                        "340000)"));
  // A marker row shows whether the month's brackets were replaced.
  ExecOk(QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES "
                        "(203001, 1, 1, 1, 1, 1)"));
  // Silent and both sources unavailable: nothing changes, nothing asked.
  EXPECT_EQ(GenTramosAsigFam(203001, false), -1);
  // The marker survives the -1 result.
  EXPECT_EQ(Tramos(203001), "1:1:1:1:1");
  // The second source answers.
  gSusesoAsigFam = [](int32_t anoMes, TramosAsigFamArr& t, const QString&, bool) {
    EXPECT_EQ(anoMes, 203001);
    // Bracket i gets amount 1000 i and the range 10 i to 10 i + 9.
    for (int i = 1; i <= 4; ++i) t[i] = {static_cast<uint8_t>(i), 1000 * i, 10 * i, 10 * i + 9};
    return true;
  };
  // The result 2 identifies this source, and every row it writes carries Estado 2.
  EXPECT_EQ(GenTramosAsigFam(203001, false), 2);
  EXPECT_EQ(Tramos(203001), "1:1000:10:19:2 2:2000:20:29:2 3:3000:30:39:2 4:4000:40:49:2");
  // Estimate with the user's consent.
  gSusesoAsigFam = nullptr;
  TestDialogs().answer(6);
  TestDialogs().answer(1);
  // With no hook set, the queued answers let the estimate run; it returns 0 and stores its rows
  // with Estado 0.
  EXPECT_EQ(GenTramosAsigFam(203001, true), 0);
  EXPECT_EQ(Tramos(203001),
            "1:18986:0:482681:0 2:11594:482681:705006:0 3:3666:705006:1099571:0 4:0:1099571:460000000:0");
  EXPECT_EQ(MontoTramoAsigFam(2, 203001), 11594);
  // A bracket number with no row yields 0.
  EXPECT_EQ(MontoTramoAsigFam(5, 203001), 0);
  // A failing insert keeps the previous brackets and says so.
  RechazaInsert(QStringLiteral("TramosAsigFam"), isPg());
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);
  TestDialogs().answer(6);
  EXPECT_EQ(GenTramosAsigFam(203001, true), -1);
  TestDialogs().setAutoOk(false);
  EXPECT_EQ(Tramos(203001),
            "1:18986:0:482681:0 2:11594:482681:705006:0 3:3666:705006:1099571:0 4:0:1099571:460000000:0");
  EXPECT_TRUE(TestDialogs().messages().last().contains(QStringLiteral("se mantienen los anteriores")));
}

TEST_P(AsigFamDbTest, RetroactiveAllowance) {
  if (IsSkipped()) return;
  RegLiqEmpl r = RecAsig();
  // No CargasRetroactivas row matches the record's employee and month, so nothing is added.
  CalcCargasRetro(r);
  EXPECT_EQ(r.CargasRetro, 0);
  ExecOk(QStringLiteral("INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, NumCargas, Monto) VALUES (3, 202103, "
                        "41, 2, 26000)"));
  CalcCargasRetro(r);
  // With a row for employee 41 in 202103, its Monto is what gets read.
  EXPECT_EQ(r.CargasRetro, 26000);
}

// Each test runs once per configured database engine; isPg() tells RechazaInsert which engine is
// in use.
ZDR_INSTANTIATE_DB_ENGINES(AsigFamDbTest);

}  // namespace
