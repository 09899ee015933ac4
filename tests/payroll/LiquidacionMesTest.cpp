// A whole month computed and stored, and a reliquidation over three months,
// on both engines. Company 3, March 2026, month values and AFP rates from the
// fixtures (copied from the public reference data): UF 39,841.72, UTM
// 69,889, minimum income 539,000; Habitat 1.27 %, Modelo 0.58 %, SIS 1.54 %
// (paid by the employer). Caps 90.0 and 135.2 UF from the engine's tables:
// 90 x 39,841.72 = 3,585,755 and 135.2 x 39,841.72 = 5,386,601 pesos. Tax
// brackets of the engine's table at that UTM: up to 13.5 UTM exempt, to 30
// UTM 4 % less 0.54 UTM (37,740.06). Accident insurance 0.93 %; the public
// fund's compensation-fund rate 6.45 % (the expected rate of the month).
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "LiqGuardada.h"
#include "Liquidacion.h"
#include "Marzo2026Fixture.h"
#include "PayrollTestSupport.h"
#include "Reliquidacion.h"
#include "SaveLiq.h"
#include "TestSupport.h"
#include "ValoresMes.h"

namespace {

class LiquidacionMesTest : public Marzo2026Test {
 protected:
  // Every column of the stored payslip of the employee-month, by name.
  static QMap<QString, QVariant> FilaResumen(int idEmpl, int anoMes) {
    QMap<QString, QVariant> fila;
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT * FROM Resumen WHERE idEmpresa=3 AND idEmpl=? AND AnoMes=?"),
                            {idEmpl, anoMes});
    if (rs && !rs->Eof())
      for (int i = 0; i < rs->FieldCount(); ++i) fila.insert(rs->FieldName(i).toLower(), FldVal(rs, i));
    if (rs) CloseRs(rs);
    return fila;
  }
};

TEST_P(LiquidacionMesTest, MonthComputedAndStored) {
  if (IsSkipped()) return;
  RegLiqEmpl r;
  r.idEmpl = 41;
  r.AnoMes = 202603;
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  r.GrabaResumen = true;
  ASSERT_TRUE(SaveLiqResumen(r));
  // 41: taxable 2,000,000 (no cap reached).
  // AFP (0.0127 + 0.1) x 2,000,000 = 225,400; SIS 0.0154 x 2,000,000 =
  // 30,800 by the employer.
  // Plan 4.5 x 39,841.72 = 179,287.74 -> 179,288; 7 % 140,000; additional
  // 39,288.
  // Unemployment 0.6 % 12,000, employer 2.4 % 48,000.
  // Contributions 225,400 + 179,288 + 12,000 = 416,688.
  // Tax base 2,000,000 - 225,400 - 12,000 - 179,288 = 1,583,312 (22.65 UTM):
  // 0.04 x 1,583,312 = 63,332.48 - 37,740.06 = 25,592.42 -> 25,592.
  // Deductions 416,688 + 25,592 = 442,280; net 1,557,720.
  // Accident 0.93 % = 18,600.
  const QString c41 = QStringLiteral("idEmpresa=3 AND idEmpl=41 AND AnoMes=202603");
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("TotTribut"), c41), 2000000);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("ImponPrev"), c41), 2000000);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("AFP"), c41), 225400);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Isapre"), c41), 179288);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("AdicIsapre"), c41), 39288);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("SegCes"), c41), 12000);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("SegCesEmpl"), c41), 48000);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("CotSISEmpr"), c41), 30800);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("BImponImpUnic"), c41), 1583312);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Impto"), c41), 25592);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("TotDescuentos"), c41), 442280);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"), c41), 1557720);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("SegAcc"), c41), 18600);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("CCAF"), c41), 0);

  RegLiqEmpl s;
  s.idEmpl = 42;
  s.AnoMes = 202603;
  ASSERT_TRUE(CalcLiquidacion(s, 0, false, false, false));
  s.GrabaResumen = true;
  ASSERT_TRUE(SaveLiqResumen(s));
  // 42: 800,000. AFP 0.1058 x 800,000 = 84,640; SIS 12,320 by the employer;
  // health 7 % 56,000; compensation fund 6.45 % = 51,600; unemployment
  // 4,800 and 19,200. Contributions 84,640 + 56,000 + 4,800 = 145,440. Tax
  // base 800,000 - 84,640 - 4,800 - 56,000 = 654,560 (below 13.5 UTM): 0.
  // Loan 50,000. Deductions 195,440; net 604,560. Accident 7,440.
  const QString c42 = QStringLiteral("idEmpresa=3 AND idEmpl=42 AND AnoMes=202603");
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("AFP"), c42), 84640);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Isapre"), c42), 56000);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("CCAF"), c42), 51600);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("SegCes"), c42), 4800);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("CotSISEmpr"), c42), 12320);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("BImponImpUnic"), c42), 654560);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Impto"), c42), 0);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Prestamo"), c42), 50000);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("TotDescuentos"), c42), 195440);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("Liquido"), c42), 604560);
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("SegAcc"), c42), 7440);
  EXPECT_EQ(Col(QStringLiteral("Prestamos"), QStringLiteral("Valor"), c42), 50000);
}

TEST_P(LiquidacionMesTest, ReliquidationOverThreeMonths) {
  if (IsSkipped()) return;
  // 300,000 paid in 202603 for 202601-202603, contributable only (kind 4):
  // FijoMes 100,000 a month; UTMsMes 300,000 / 69,889 / 3 = 1.4308 -> 1.43.
  // Each month of employee 42, without -> with: ImponPrev 800,000 ->
  // 900,000; AFP 84,640 -> 95,220 (+10,580); health 56,000 -> 63,000
  // (+7,000); compensation fund 51,600 -> 58,050 (+6,450); unemployment
  // worker 4,800 -> 5,400 (+600), employer 19,200 -> 21,600 (+2,400); SIS
  // 12,320 -> 13,860 (+1,540); accident 7,440 -> 8,370 (+930); tax 0 both.
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, "
                        "ImpTrib) VALUES (3, 42, 202603, 'Reajuste', 300000, 202601, 202603, 4)"));
  const int id = static_cast<int>(ScalarDbl(QStringLiteral("SELECT Max(idReliq) FROM Reliquidacion")));
  ASSERT_TRUE(CalcReliquidacion(id, 42, false, QStringLiteral("Luis Soto")));
  const QString cr = QStringLiteral("idReliq=%1").arg(id);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("FijoMes"), cr), 100000);
  EXPECT_DOUBLE_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("UTMsMes"), cr), 1.43);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifAFP"), cr), 31740);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifIsapre"), cr), 21000);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifCCAF"), cr), 19350);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifSegCesEmpl"), cr), 1800);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifSegCesEmpr"), cr), 7200);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifSISEmpr"), cr), 4620);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifSegAcc"), cr), 2790);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifImpuesto"), cr), 0);
  // Saldo 300,000 - 31,740 - 21,000 - 1,800 = 245,460.
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("Saldo"), cr), 245460);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM DetReliq WHERE ") + cr), 3);
  const QString cd = cr + QStringLiteral(" AND AnoMes=202602");
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("TotTrib"), cd), 800000);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("ImponPrev"), cd), 900000);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("Afp"), cd), 95220);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("Salud"), cd), 63000);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("CCAF"), cd), 58050);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("SegCesEmpr"), cd), 21600);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("SegCesEmpl"), cd), 5400);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("SisEmpr"), cd), 13860);
  EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("SegAcc"), cd), 8370);

  // The payment month's calculation loads it: 300,000 not taxable, the
  // worker's differences deducted; the note counts it.
  RegLiqEmpl s;
  s.idEmpl = 42;
  s.AnoMes = 202603;
  ASSERT_TRUE(CalcLiquidacion(s, 0, false, false, false));
  EXPECT_EQ(s.RelMonto, 300000);
  EXPECT_EQ(s.TotNoTribut, 300000);
  EXPECT_EQ(s.RelAfp, 31740);
  EXPECT_TRUE(s.Observ.contains(QStringLiteral("Hay 1 reliquidaciones que afectan este cálculo.")));
  // 604,560 (the month alone) + 300,000 - 31,740 - 21,000 - 1,800.
  EXPECT_EQ(s.Liquido, 850020);

  // A forced recomputation whose second month cannot be computed (its
  // month values are gone) fails and leaves header and rows as they were.
  ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes=202602"));
  ExecOk(QStringLiteral("UPDATE DetReliq SET Afp=1 WHERE ") + cr);
  EXPECT_FALSE(CalcReliquidacion(id, 42, true, QStringLiteral("Luis Soto")));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM DetReliq WHERE Afp=1 AND ") + cr), 3);
  EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifAFP"), cr), 31740);
}

// The month's run computes a reliquidation nobody computed yet; when it spans
// months without a stored payslip the warning names the employee, as the
// reliquidation window's does (a batch of many employees said "La
// reliquidación de  abarca ...", naming nobody).
TEST_P(LiquidacionMesTest, TheRunNamesTheEmployeeOfAReliquidationOverMonthsWithoutPayslips) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, "
                        "ImpTrib) VALUES (3, 42, 202603, 'Reajuste', 300000, 202601, 202602, 4)"));
  TestDialogs().clearShown();
  RegLiqEmpl r;
  r.idEmpl = 42;
  r.AnoMes = 202603;
  ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("Atención\r\nLa reliquidación de Sr. LUIS SOTO abarca meses "
                                                               "que no tienen liquidación.")))
      << TestDialogs().messages().join('\n').toStdString();
}

// The reliquidation's writes are all or nothing: a refused row leaves the
// header and the rows of the last calculation; months of different Fonasa/CCAF
// splits drop the detail and the health differences together, or neither.
TEST_P(LiquidacionMesTest, ReliquidationWritesAllOrNothing) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, "
                        "ImpTrib) VALUES (3, 42, 202603, 'Reajuste', 300000, 202601, 202603, 4)"));
  const int id = static_cast<int>(ScalarDbl(QStringLiteral("SELECT Max(idReliq) FROM Reliquidacion")));
  ASSERT_TRUE(CalcReliquidacion(id, 42, false, QStringLiteral("Luis Soto")));
  const QString cr = QStringLiteral("idReliq=%1").arg(id);
  ExecOk(QStringLiteral("UPDATE DetReliq SET Afp=1 WHERE ") + cr);
  auto filasComoAntes = [&] {
    EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM DetReliq WHERE Afp=1 AND ") + cr), 3);
    EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifAFP"), cr), 31740);
    EXPECT_EQ(Col(QStringLiteral("Reliquidacion"), QStringLiteral("DifIsapre"), cr), 21000);
  };

  // A detail row the database refuses: nothing of the new calculation stays.
  RechazaInsert(QStringLiteral("DetReliq"), isPg());
  TestDialogs().clearShown();
  EXPECT_FALSE(CalcReliquidacion(id, 42, true, QStringLiteral("Luis Soto")));
  filasComoAntes();
  EXPECT_FALSE(TestDialogs().messages().isEmpty());

  // January with another Fonasa/CCAF split: the detail and the health
  // differences go together ...
  ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET PorcCaja=0.04 WHERE idEmpresa=3 AND AnoMes=202601"));
  if (isPg()) {
    ExecOk(QStringLiteral("CREATE FUNCTION rechaza_upd_reliq() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; "
                          "END $$ LANGUAGE plpgsql"));
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_upd BEFORE UPDATE ON Reliquidacion FOR EACH ROW EXECUTE FUNCTION "
                          "rechaza_upd_reliq()"));
  } else {
    ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_upd BEFORE UPDATE ON Reliquidacion BEGIN SELECT RAISE(ABORT, "
                          "'rechazado'); END"));
  }
  // ... or neither, when the header's update is refused.
  TestDialogs().clearShown();
  EXPECT_FALSE(CalcReliquidacion(id, 42, true, QStringLiteral("Luis Soto")));
  filasComoAntes();
  EXPECT_TRUE(TestDialogs().messages().join('|').contains(QStringLiteral("distinta distribución de cotización Fonasa y CCAF")));

  ExecOk(QStringLiteral("DROP TRIGGER tr_rechaza_upd") + (isPg() ? QStringLiteral(" ON Reliquidacion") : QString()));
  EXPECT_FALSE(CalcReliquidacion(id, 42, true, QStringLiteral("Luis Soto")));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM DetReliq WHERE ") + cr), 0);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Reliquidacion WHERE DifIsapre IS NULL AND DifCCAF IS NULL AND ") +
                      cr),
            1);
}

// Once the working month moves on, a stored month comes back from its row:
// the reloaded record holds what was computed, and storing it again gives the
// same row (only the date of the payslip changes).
TEST_P(LiquidacionMesTest, StoredMonthReloadsAsComputed) {
  if (IsSkipped()) return;
  for (int id : {41, 42}) {
    SCOPED_TRACE(id);
    const RegLiqEmpl c = CalculaYGuarda(id);
    const QMap<QString, QVariant> antes = FilaResumen(id, 202603);
    ASSERT_FALSE(antes.isEmpty());
    gAnoMesActual = 202604;
    RegLiqEmpl r;
    r.idEmpl = id;
    r.AnoMes = 202603;
    bool guardada = false;
    ASSERT_TRUE(LiqCargaOCalcula(r, QStringLiteral("Liquidación"), guardada, true));
    EXPECT_TRUE(guardada);
    EXPECT_TRUE(r.EmplCargado);
    EXPECT_EQ(r.FechaLiq, c.Fecha);  // the date the payslip was stored
    EXPECT_EQ(r.FVersion, c.FVersion);
#define ZDR_IGUAL(f) EXPECT_EQ(r.f, c.f) << #f
    ZDR_IGUAL(SueldoBase);
    ZDR_IGUAL(TotTribut);
    ZDR_IGUAL(TotNoTribut);
    ZDR_IGUAL(ImponPrev);
    ZDR_IGUAL(AFP);
    ZDR_IGUAL(Isapre);
    ZDR_IGUAL(AdicIsapre);
    ZDR_IGUAL(Isapre7);
    ZDR_IGUAL(SegCes);
    ZDR_IGUAL(SegCesEmpl);
    ZDR_IGUAL(ImponSegCesEmpl);
    ZDR_IGUAL(CotSISEmpr);
    ZDR_IGUAL(ImponSIS);
    ZDR_IGUAL(ImponSegCes);
    ZDR_IGUAL(BImponImpUnic);
    ZDR_IGUAL(Impto);
    ZDR_IGUAL(Prestamo);
    ZDR_IGUAL(CCAF);
    ZDR_IGUAL(SegAcc);
    ZDR_IGUAL(TotalHaberes);
    ZDR_IGUAL(TotDescuentos);
    ZDR_IGUAL(CotizTotal);
    ZDR_IGUAL(OtrosDescTotal);
    ZDR_IGUAL(Liquido);
    ZDR_IGUAL(SubLiquido);
    ZDR_IGUAL(DiasTrab);
    ZDR_IGUAL(DiasTrabLiq);
    ZDR_IGUAL(ComisAFP);
    ZDR_IGUAL(TopeImpAFPPs);
#undef ZDR_IGUAL
    r.GrabaResumen = true;
    ASSERT_TRUE(SaveLiqResumen(r));
    const QMap<QString, QVariant> despues = FilaResumen(id, 202603);
    ASSERT_EQ(despues.keys(), antes.keys());
    for (auto it = antes.begin(); it != antes.end(); ++it) {
      if (it.key() == QStringLiteral("fecha")) continue;
      EXPECT_EQ(despues.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
    gAnoMesActual = 202603;
  }
}

// Which months are reloaded: only a month before the working month that has
// a stored row; the rest are computed.
TEST_P(LiquidacionMesTest, ReloadOrCompute) {
  if (IsSkipped()) return;
  CalculaYGuarda(41);
  struct Caso {
    int actual, anoMes;
    bool guardada;
  };
  for (const Caso& k : {Caso{202603, 202603, false}, Caso{202604, 202603, true}, Caso{202604, 202602, false}}) {
    SCOPED_TRACE(k.actual * 1000000 + k.anoMes);
    gAnoMesActual = k.actual;
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = k.anoMes;
    bool guardada = !k.guardada;
    EXPECT_TRUE(LiqCargaOCalcula(r, QStringLiteral("Liquidación"), guardada, true));
    EXPECT_EQ(guardada, k.guardada);
    if (k.anoMes == 202603) EXPECT_EQ(r.Liquido, 1557720);
    EXPECT_EQ(LiquidoGuardado(r), k.anoMes == 202603 ? 1557720 : -10);
  }
}

// Rows saved by older versions: totals with the family allowance inside,
// missing unemployment base and totals, a zero day count.
TEST_P(LiquidacionMesTest, OlderRowsReloaded) {
  if (IsSkipped()) return;
  CalculaYGuarda(41);
  gAnoMesActual = 202604;
  const QString c41 = QStringLiteral(" WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=202603");
  struct Caso {
    int fVersion;
    int totNoTribut, totalHaberes;  // expected in the record
  };
  // Day 44118 is 2020-10-14: the allowance 10,000 and retroactive 2,000 come
  // out of both totals; from 44119 on they stay.
  for (const Caso& k : {Caso{44118, 0, 2000000}, Caso{44119, 12000, 2012000}}) {
    SCOPED_TRACE(k.fVersion);
    ExecOk(QStringLiteral("UPDATE Resumen SET FVersion=%1, AsigFamiliar=10000, CargasRetro=2000, TotNoTribut=12000, "
                          "TotalHaberes=2012000")
               .arg(k.fVersion) +
           c41);
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = 202603;
    ASSERT_TRUE(LoadLiqGuardada(r, true));
    EXPECT_EQ(r.TotNoTribut, k.totNoTribut);
    EXPECT_EQ(r.TotalHaberes, k.totalHaberes);
  }
  // Missing worker unemployment base (2,000,000 under the 135.2 UF cap) and
  // missing totals are rebuilt in the record only: 2,000,000 earned; tax
  // 25,592 + contributions 416,688 = 442,280 deducted. A stored day count of
  // 0 keeps the days computed from the inputs. A worker outside the
  // unemployment insurance has no such base: his 0 stays, in the record too.
  // Reading writes nothing.
  ExecOk(QStringLiteral("UPDATE Resumen SET FVersion=44119, AsigFamiliar=0, CargasRetro=0, TotNoTribut=0, TotalHaberes=0, "
                        "TotDescuentos=0, ImponSegCesEmpl=0, DiasTrabLiq=0") +
         c41);
  for (const bool seguro : {true, false}) {
    SCOPED_TRACE(seguro ? "insured" : "outside the unemployment insurance");
    ExecOk(QStringLiteral("UPDATE Empleados SET ConSegCes=%1 WHERE idEmpl=41").arg(seguro ? 1 : 0));
    ExecOk(QStringLiteral("UPDATE EmplHist SET OptSegCes=%1 WHERE idEmpl=41").arg(seguro ? 1 : 0));
    const std::map<QString, QStringList> antes = VolcadoBase();
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = 202603;
    ASSERT_TRUE(LoadLiqGuardada(r, true));
    EXPECT_EQ(r.ConSegCes, seguro);
    EXPECT_EQ(r.ImponSegCesEmpl, seguro ? 2000000 : 0);
    EXPECT_EQ(r.TotalHaberes, 2000000);
    EXPECT_EQ(r.TotDescuentos, 442280);
    EXPECT_EQ(r.DiasTrabLiq, 30);
    EXPECT_TRUE(MismaBase(antes));
  }
  RegLiqEmpl r;
  r.idEmpl = 41;
  // No stored row: false, silently; no salary detail: false.
  r.AnoMes = 202602;
  EXPECT_FALSE(LoadLiqGuardada(r, true));
}

// A row stored without the weekly rest pay of a bonus that counts for it gets
// the calculation's value in the record, each time it is read; the stored row
// stays as it was.
TEST_P(LiquidacionMesTest, WeeklyRestPayCompletedInTheRecordOnly) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, "
                        "Gratif, HExtra, Proporc, CodLRE) VALUES (3, 202603, 42, 'Comision ventas', 2, 200000, 1, 1, 0, 0, "
                        "0, 0)"));
  const RegLiqEmpl c = CalculaYGuarda(42);
  ASSERT_GT(c.ValSemCorr, 0);
  const QString c42 = QStringLiteral("idEmpresa=3 AND idEmpl=42 AND AnoMes=202603");
  ExecOk(QStringLiteral("UPDATE Resumen SET ValSemCorr=0 WHERE ") + c42);
  gAnoMesActual = 202604;
  const std::map<QString, QStringList> antes = VolcadoBase();
  for (int vez = 0; vez < 2; ++vez) {
    RegLiqEmpl r;
    r.idEmpl = 42;
    r.AnoMes = 202603;
    ASSERT_TRUE(LoadLiqGuardada(r, true));
    EXPECT_EQ(r.BonoSemCorr, 200000);
    EXPECT_EQ(r.ValSemCorr, c.ValSemCorr);
  }
  EXPECT_EQ(Col(QStringLiteral("Resumen"), QStringLiteral("ValSemCorr"), c42), 0);
  EXPECT_TRUE(MismaBase(antes));
}

// The Law 20.281 floor of 45 hours (159,000) on a salary of 150,000: a reload
// gives the adjustment of 9,000 exactly when the calculation does, to those
// hired before 2008-07-21; without the salary detail there is no floor.
TEST_P(LiquidacionMesTest, MinimumWageFloorAsCalculated) {
  if (IsSkipped()) return;
  gEmprOpciones.Ley20281 = 1;
  struct Caso {
    int id, dia;
    int32_t ajuste;
  };
  for (const Caso& k : {Caso{43, 20, 9000}, Caso{44, 21, 0}}) {
    SCOPED_TRACE(k.id);
    Empleado(k.id, QStringLiteral("PEDRO ARAYA"), 92, 1);
    ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1 WHERE idEmpl=%2").arg(DiaSerial(2008, 7, k.dia)).arg(k.id));
    Sueldo(k.id, 202603, 150000, 0);
    const RegLiqEmpl c = CalculaYGuarda(k.id);
    EXPECT_EQ(c.AjusteSueldoMin, k.ajuste);
    gAnoMesActual = 202604;
    RegLiqEmpl r;
    r.idEmpl = k.id;
    r.AnoMes = 202603;
    ASSERT_TRUE(LoadLiqGuardada(r, true));
    EXPECT_EQ(r.AjusteSueldoMin, k.ajuste);
    EXPECT_EQ(r.SueldoBase, c.SueldoBase);
    ASSERT_TRUE(LoadLiqGuardada(r, false));
    EXPECT_EQ(r.AjusteSueldoMin, 0);
    gAnoMesActual = 202603;
  }
}

// Totals the 32-bit fields cannot hold stop the payslip with a message naming
// the total: nothing is stored, nothing wraps to a negative.
TEST_P(LiquidacionMesTest, TotalsBeyondTheColumnsStopThePayslip) {
  if (IsSkipped()) return;
  ExecOk("UPDATE Sueldos SET SueldoBase=2000000000, Bono=500000000 WHERE idEmpl=41 AND AnoMes=202603");
  TestDialogs().clearShown();
  RegLiqEmpl r;
  r.idEmpl = 41;
  r.AnoMes = 202603;
  EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false));
  const QStringList m = TestDialogs().messages().filter("supera el máximo que se puede guardar (2147483647)");
  ASSERT_EQ(m.size(), 1) << TestDialogs().messages().join('\n').toStdString();
  EXPECT_TRUE(m[0].contains("el total imponible supera el máximo")) << m[0].toStdString();
  EXPECT_TRUE(m[0].contains("Ana Rojas")) << m[0].toStdString();
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Resumen WHERE idEmpl=41"), 0);
}

// Month inputs outside what their columns may hold, as an older database may
// keep them, stop the payslip naming the row, as totals beyond the columns
// do: nothing is stored. An advance of 3.000.000.000 used to be read as
// 2.147.483.647 and reported as a negative net ("negativo ( -2.146.915.737 )").
// Two advances each within the column still stop it when their sum is not.
TEST_P(LiquidacionMesTest, StoredRowsOutsideTheirDomainsStopThePayslip) {
  if (IsSkipped()) return;
  const QString tope = QStringLiteral(") supera el máximo que se puede guardar (2147483647).");
  const struct {
    const char* filas;
    QString msg;
  } casos[] = {
      {"INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (3, 202603, 41, 'Q', 15, 3000000000)",
       "Anticipos, registro %1: El valor de Monto ($) (3000000000" + tope},
      {"INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, Monto) VALUES (3, 202603, 41, "
       "'Enero', 1, -5000)",
       "CargasRetroactivas, registro %1: El valor de Monto ($) no puede ser negativo."},
      {"INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf) VALUES (3, 202603, 41, 3, -5000)",
       "IsapreEmp, registro %1: El valor de Plan en UF no puede ser negativo."},
      {"INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible) VALUES (3, 202603, 41, 'B', 4, "
       "1.5, 1)",
       "Bonos, registro %1: El porcentaje no puede ser más de 100%."},
      {"INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (3, 202603, 41, 'Q', 15, "
       "2000000000), (3, 202603, 41, 'Q', 16, 2000000000)",
       "el total de anticipos, préstamos y otros descuentos supera el máximo que se puede guardar (2147483647)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.filas);
    for (const char* t : {"Anticipos", "CargasRetroactivas", "IsapreEmp", "Bonos"})
      ExecOk(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE idEmpl=41"));
    ExecOk(QString::fromUtf8(c.filas));
    const QString tabla = QString::fromUtf8(c.filas).section(' ', 2, 2);
    const QString id = tabla == "Anticipos" ? "idAnticip" : tabla == "Bonos" ? "idBono"
                       : tabla == "IsapreEmp" ? "idIsapreEmp" : "idCargaRetroactiva";
    const long fila = static_cast<long>(ScalarDbl("SELECT Min(" + id + ") FROM " + tabla + " WHERE idEmpl=41"));
    // One payslip reads the employee's rows; a run of many, the month's once.
    for (const bool corrida : {false, true}) {
      SCOPED_TRACE(corrida ? "run of many" : "one payslip");
      ValoresMesLiq mes;
      if (corrida) ASSERT_TRUE(LeeValoresMesLiq(202603, mes));
      TestDialogs().clearShown();
      RegLiqEmpl r;
      r.idEmpl = 41;
      r.AnoMes = 202603;
      EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false, corrida ? &mes : nullptr));
      const QStringList m = TestDialogs().messages();
      ASSERT_EQ(m.filter(c.msg.arg(fila)).size(), 1) << m.join('\n').toStdString();
      EXPECT_TRUE(m.filter(c.msg.arg(fila))[0].startsWith("No se puede calcular la liquidación de Sr. Ana Rojas para Marzo de 2026: "))
          << m.join('\n').toStdString();
      EXPECT_TRUE(m.filter("negativo (").isEmpty()) << m.join('\n').toStdString();
      EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Resumen WHERE idEmpl=41"), 0);
    }
  }
}

// A month without the AFP's commission names the employee and the AFP (by
// its code when the AFP itself is missing).
TEST_P(LiquidacionMesTest, MissingAfpCommissionNamesTheEmployeeAndTheAfp) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM ComisAFP WHERE AnoMes=202603 AND idAfp=91");
  ExecOk("UPDATE Empleados SET idAFP=95 WHERE idEmpl=42");
  const struct {
    int idEmpl;
    const char* esperado;
  } cases[] = {
      {41, "¡ADVERTENCIA! falta comisión AFP Habitat (Sr. ANA ROJAS) en el período Mar 2026"},
      {42, "¡ADVERTENCIA! falta comisión AFP de código 95 (Sr. LUIS SOTO) en el período Mar 2026"},
  };
  for (const auto& c : cases) {
    TestDialogs().clearShown();
    RegLiqEmpl r;
    r.idEmpl = c.idEmpl;
    r.AnoMes = 202603;
    EXPECT_FALSE(CalcLiquidacion(r, 0, false, false, false)) << c.idEmpl;
    const QStringList m = TestDialogs().messages();
    EXPECT_EQ(m.filter(QString::fromUtf8(c.esperado)).size(), 1) << m.join('\n').toStdString();
  }
}

ZDR_INSTANTIATE_DB_ENGINES(LiquidacionMesTest);

}  // namespace
