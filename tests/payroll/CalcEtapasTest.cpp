// Stages of the payslip calculation on prepared records: days and hours,
// gratification, bases, pension and social-security contributions and the
// income tax rules that need no table. Expected figures are worked by hand in
// the comments.
#include <gtest/gtest.h>

#include "AnoMesEmpr.h"
#include "CalcEtapas.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"
#include "TestSupport.h"

namespace {

// Company options and the company-month record are process-wide: each test
// starts from the defaults and leaves them so.
class CalcEtapasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEmprOpciones = EmprOpcionesRec{};
    gRegAnoMesEmpr = RegAnoMesEmprT{};
  }
  void TearDown() override {
    gEmprOpciones = EmprOpcionesRec{};
    gRegAnoMesEmpr = RegAnoMesEmprT{};
  }
};

RegLiqEmpl Mensual(double sueldo) {
  RegLiqEmpl r;
  r.AnoMes = 202603;
  r.TSueldo = 1;
  r.SueldoBase = sueldo;
  r.DiasMes = 30;
  r.DiasPagados = 30;
  r.HorasSem = 45;
  r.DiasSemana = 5;
  r.FactorSinLic = 1;
  r.PropMesTrab = 1;
  r.Vigente = true;
  return r;
}

TEST_F(CalcEtapasTest, DaysHoursMealAndTransport) {
  // 600,000 a month, 27 of 30 days paid: (1 - 27/30) x 600,000 = 60,000.
  RegLiqEmpl r = Mensual(600000);
  r.DiasPagados = 27;
  CalcValoresDias(r);
  EXPECT_EQ(r.ValNoTrab, 60000);
  EXPECT_DOUBLE_EQ(r.FactorDiasPag, 0.9);

  // 450,000 a month, 45 hours: 450,000 / 30 x 7 / 45 = 2,333.33 an hour;
  // 10 overtime hours x 2,333.33 x 1.5 = 34,999.95 -> 35,000; 90 minutes
  // late: 2,333.33 / 60 x 90 = 3,499.995 -> 3,500; 2 hours not worked:
  // 4,666.66 -> 4,667 added to the days not worked (0 here).
  r = Mensual(450000);
  const double vh = CalcValoresDias(r);
  EXPECT_DOUBLE_EQ(vh, 2333.33);
  r.nHorasExt = 10;
  r.nHorasExt100 = 1;  // 2,333.33 x 2 = 4,666.66 -> 4,667
  r.MinAtrasos = 90;
  r.HorasNoTrab = 2;
  CalcHorasExtra(r, vh);
  EXPECT_EQ(r.HorasExt, 35000);
  EXPECT_EQ(r.HorasExt100, 4667);
  EXPECT_EQ(r.DescAtraso, 3500);
  EXPECT_EQ(r.ValNoTrab, 4667);

  // A daily wage: (bonuses 0 / days + 20,000 + weekly rest 30,000 / 15) x
  // 5 / 45 = 22,000 x 5 / 45 = 2,444.44; 3 days not worked x 20,000 = 60,000.
  r = Mensual(0);
  r.TSueldo = 2;
  r.SueldoDiario = 20000;
  r.DiasPagados = 15;
  r.DiasTrab = 15;
  r.DiasNoTrab = 3;
  r.ValSemCorr = 30000;
  EXPECT_DOUBLE_EQ(CalcValoresDias(r), 2444.44);
  EXPECT_EQ(r.ValNoTrab, 60000);
}

TEST_F(CalcEtapasTest, MealAndTransportProration) {
  struct Caso {
    int tipoMov, dias21227;
    double pagados, vacac;
    uint8_t optVac;
    bool fija;
    int colac, moviliz;
  };
  const Caso casos[] = {
      // type 15 for 10 days and 15 days paid: 25/30 of 30,000 and 12,000
      {15, 10, 15, 0, 0, false, 25000, 10000},
      // another movement type does not count its days: 15/30
      {13, 10, 15, 0, 0, false, 15000, 6000},
      // vacation option on: (30 - 5) / 30
      {0, 0, 30, 5, 1, false, 25000, 10000},
      // option off: the vacation days are paid
      {0, 0, 30, 5, 0, false, 30000, 12000},
      // fixed allowances stay whole
      {0, 0, 10, 0, 0, true, 30000, 12000},
      // more than the month is held at the month
      {15, 20, 30, 0, 0, false, 30000, 12000},
  };
  for (const Caso& c : casos) {
    gEmprOpciones.DescVacMovCol = c.optVac;
    RegLiqEmpl r = Mensual(500000);
    r.TipoMov21227 = static_cast<uint8_t>(c.tipoMov);
    r.Dias21227 = static_cast<uint8_t>(c.dias21227);
    r.DiasPagados = c.pagados;
    r.DiasVacac = c.vacac;
    r.ColMovFija = c.fija;
    r.Colac = 30000;
    r.Moviliz = 12000;
    r.BonoNoImp = 1000;
    r.RelMonto = 500;
    CalcValoresDias(r);
    CalcNoTributable(r);
    EXPECT_EQ(r.Colac, c.colac) << c.tipoMov << " " << c.pagados;
    EXPECT_EQ(r.Moviliz, c.moviliz);
    EXPECT_EQ(r.TotNoTribut, c.colac + c.moviliz + 1500);
  }
}

TEST_F(CalcEtapasTest, TypedGratificationCode) {
  struct Caso {
    int gratif, plazo, dias;
    bool siempre;
    int legal;
  };
  // FIngreso 45000; FTermino 45000 + dias - 1 (0 = no end date).
  const Caso casos[] = {
      {-1, 1, 0, false, 1},  {-1, 0, 29, false, 0}, {-1, 0, 30, false, 1}, {-1, 0, 29, true, 1},
      {-1, 0, 0, false, 1},  {-2, 1, 0, false, 0},  {50000, 1, 0, false, 0},
  };
  for (const Caso& c : casos) {
    gEmprOpciones.SiempreGratif = c.siempre;
    RegLiqEmpl r = Mensual(400000);
    r.Gratif = c.gratif;
    r.TipoPlazo = static_cast<uint8_t>(c.plazo);
    r.FIngreso = 45000;
    r.FTermino = c.dias ? 45000 + c.dias - 1 : 0;
    CodGratifDigitada(r);
    EXPECT_EQ(r.GratifLegal, c.legal) << c.gratif << " " << c.plazo << " " << c.dias;
    EXPECT_EQ(r.Gratif, c.gratif < 0 ? 0 : c.gratif);
  }
}

TEST_F(CalcEtapasTest, LegalGratification) {
  // Monthly cap 460,000 x 4.75 / 12 = 182,083.33.
  struct Caso {
    double sueldo;
    double horas, diasLic, diasSinLic;
    bool fijaLic, noJornParc;
    int gratif;
    bool nota;
  };
  const Caso casos[] = {
      {400000, 45, 0, 30, false, false, 100000, false},   // 25% of 400,000
      {1000000, 45, 0, 30, false, false, 182083, false},  // 250,000 above the cap
      // 30 hours in March 2026, whose full legal week is 44 hours:
      // cap x 30/44 = 124,147.73 -> 124,148, with the note
      {1000000, 30, 0, 30, false, false, 124148, true},
      {1000000, 30, 0, 30, false, true, 182083, false},   // option: no reduction
      {1000000, 31, 0, 30, false, false, 182083, false},  // 31 hours: none
      // 10 licence days: cap x 20/30 = 121,389, unless GRATFIJALIC
      {1000000, 45, 10, 20, false, false, 121389, false},
      {1000000, 45, 10, 20, true, false, 182083, false},
  };
  for (const Caso& c : casos) {
    gEmprOpciones.GratFijaLic = c.fijaLic;
    gEmprOpciones.GratNoJornParc = c.noJornParc;
    RegLiqEmpl r = Mensual(c.sueldo);
    r.GratifLegal = 1;
    r.IMMGral = 460000;
    r.TopeGratif = 460000 * 4.75 / 12;
    r.HorasSem = c.horas;
    r.DiasLic = c.diasLic;
    r.DiasSinLic = c.diasSinLic;
    int16_t avisos = 3;
    CalcGratificacion(r, 0, avisos);
    EXPECT_EQ(r.Gratif, c.gratif) << c.sueldo << " " << c.horas << " " << c.diasLic;
    EXPECT_EQ(r.Observ, c.nota ? QStringLiteral("Jornada parcial de 30 horas o menos (30).\r\n") : QString());
  }
  // Before May 2024 the full week was 45 hours: cap x 30/45 = 121,388.89 -> 121,389.
  {
    gEmprOpciones.GratFijaLic = false;
    gEmprOpciones.GratNoJornParc = false;
    RegLiqEmpl r = Mensual(1000000);
    r.AnoMes = 202404;
    r.GratifLegal = 1;
    r.IMMGral = 460000;
    r.TopeGratif = 460000 * 4.75 / 12;
    r.HorasSem = 30;
    r.DiasSinLic = 30;
    int16_t avisos = 3;
    CalcGratificacion(r, 0, avisos);
    EXPECT_EQ(r.Gratif, 121389);
  }
  // The base: 400,000 - 40,000 not worked + 10,000 overtime + 2,000 bonuses
  // for the gratification = 372,000; 25% = 93,000.
  RegLiqEmpl r = Mensual(400000);
  r.GratifLegal = 1;
  r.IMMGral = 460000;
  r.TopeGratif = 460000 * 4.75 / 12;
  r.ValNoTrab = 40000;
  r.HorasExt = 10000;
  r.BonoGratif = 2000;
  int16_t avisos = 3;
  CalcGratificacion(r, 0, avisos);
  EXPECT_EQ(r.BaseGratif, 372000);
  EXPECT_EQ(r.Gratif, 93000);
}

TEST_F(CalcEtapasTest, TypedGratificationProration) {
  // 50,000 typed, 5 days outside the contract of 30: (1 - 5/30) x 50,000 =
  // 41,666.67 -> 41,667; GRATFIJA keeps 50,000; DNOTRBGRT with 24 days paid:
  // 24 x 50,000 / 30 = 40,000.
  struct Caso {
    uint8_t fija, dNoTrb;
    int esperado;
  };
  for (const Caso& c : {Caso{0, 0, 41667}, Caso{1, 0, 50000}, Caso{0, 1, 40000}}) {
    gEmprOpciones.GratFija = c.fija;
    gEmprOpciones.DNoTrbGrt = c.dNoTrb;
    RegLiqEmpl r = Mensual(400000);
    r.Gratif = 50000;
    r.DiasFueraContrato = 5;
    r.DiasPagados = 24;
    int16_t avisos = 3;
    CalcGratificacion(r, 0, avisos);
    EXPECT_EQ(r.Gratif, c.esperado);
  }
}

TEST_F(CalcEtapasTest, MissingMinimumWageWarnsThreeTimes) {
  TestDialogs().setAutoOk(true);
  int16_t avisos = 3;
  for (int i = 0; i < 5; ++i) {
    RegLiqEmpl r = Mensual(400000);
    r.GratifLegal = 1;
    CalcGratificacion(r, i == 4 ? 7 : 0, avisos);
    EXPECT_EQ(r.Gratif, 0);
  }
  EXPECT_EQ(avisos, 0);
  ASSERT_EQ(TestDialogs().messages().size(), 3);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("no se puede calcular la Gratificación")));
}

TEST_F(CalcEtapasTest, TaxableTotalAndBasesWithoutLicence) {
  // 800,000 + 100,000 taxable-not-contributable + 50,000 contributable-not-
  // taxable: TotTribut 900,000, ImponSinTope 850,000.
  RegLiqEmpl r = Mensual(800000);
  r.BonoTribNoImp = 100000;
  r.BonoImpNoTrib = 50000;
  r.TopeImpPs2 = r.TopeImpAFPPs = 3000000;
  r.TopeImpAFCPs = 4500000;
  r.CotizaSIS = r.ConSegCes = true;
  CalcBasesImponibles(r, 0, false);
  EXPECT_EQ(r.TotTribut, 900000);
  EXPECT_EQ(r.ImponSinTope, 850000);
  EXPECT_EQ(r.ImponPrev, 850000);
  EXPECT_EQ(r.ImponSIS, 850000);
  EXPECT_EQ(r.ImpSegCes, 850000);
  EXPECT_EQ(r.ImponSegCes, 850000);

  // Above the cap: ImponPrev the cap, ImponSinTope whole, unemployment base
  // at its own cap; a typed SIS base stays.
  r = Mensual(5000000);
  r.TopeImpPs2 = r.TopeImpAFPPs = 3000000;
  r.TopeImpAFCPs = 4500000;
  r.CotizaSIS = r.ConSegCes = true;
  r.ImponSIS = 1234567;
  r.ReliqFijo = 10000;
  CalcBasesImponibles(r, 0, false);
  EXPECT_EQ(r.ImponSinTope, 5010000);
  EXPECT_EQ(r.ImponPrev, 3000000);
  EXPECT_EQ(r.ImponSIS, 1234567);
  EXPECT_EQ(r.ImpSegCes, 4500000);

  // Over 64 and outside the SIS with a typed base: cleared, with the note.
  r = Mensual(500000);
  r.TopeImpPs2 = r.TopeImpAFPPs = 3000000;
  r.ImponSIS = 500000;
  r.ComSIS = 0.0154;
  r.Edad = 66;
  CalcBasesImponibles(r, 0, false);
  EXPECT_EQ(r.ImponSIS, 0);
  EXPECT_EQ(r.ComSIS, 0);
  EXPECT_EQ(r.Observ, QStringLiteral("No incluye SIS por la Edad. \r\n"));
}

TEST_F(CalcEtapasTest, PensionContributions) {
  struct Caso {
    int anoMes, regimen, rango, idAFP;
    bool adic, patronal, noDescPat;
    double comis, sis;
    int afp, cot10, sisEmpl, sisEmpr, comisPs;
  };
  const Caso casos[] = {
      // 1,000,000 x (0.0144 + 0.1) = 114,400; SIS 0.023 x 1,000,000 by the employer
      {202305, 0, 0, 5, false, false, true, 0.0144, 0.023, 114400, 100000, 0, 23000, 14400},
      // band 1 in 201106: the worker pays the SIS, 114,400 + 23,000
      {201106, 0, 1, 5, false, false, true, 0.0144, 0.023, 137400, 100000, 23000, 0, 14400},
      // employer-side salary in 202305: worker pays unless the option (default)
      {202305, 0, 0, 5, false, true, false, 0.0144, 0.023, 137400, 100000, 23000, 0, 14400},
      {202305, 0, 0, 5, false, true, true, 0.0144, 0.023, 114400, 100000, 0, 23000, 14400},
      // additional 1%: 114,400 + 10,000, commission still 14,400
      {202305, 0, 0, 5, true, false, true, 0.0144, 0.023, 124400, 100000, 0, 23000, 14400},
      // no AFP, in SIS: only the employer's SIS
      {202305, 0, 0, -2, false, false, true, 0.0144, 0.023, 0, 0, 0, 23000, 0},
      // both rates 0
      {202305, 0, 0, 5, false, false, true, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    gEmprOpciones.NoDescSisPat = c.noDescPat;
    gRegAnoMesEmpr.RangoSIS = static_cast<uint8_t>(c.rango);
    RegLiqEmpl r = Mensual(1000000);
    r.AnoMes = c.anoMes;
    r.Regimen = static_cast<uint8_t>(c.regimen);
    r.idAFP = c.idAFP;
    r.AdicAFP = c.adic;
    r.Patronal = c.patronal;
    r.ComisAFP = c.comis;
    r.ComSIS = c.sis;
    r.CotizaSIS = true;
    r.ImponPrev = r.ImponSIS = 1000000;
    ASSERT_TRUE(CalcCotizAFP(r));
    EXPECT_EQ(r.AFP, c.afp) << c.anoMes << " " << c.rango << " " << c.patronal;
    EXPECT_EQ(r.CotAFP10, c.cot10);
    EXPECT_EQ(r.CotSISEmpl, c.sisEmpl);
    EXPECT_EQ(r.CotSISEmpr, c.sisEmpr);
    EXPECT_EQ(r.ComisAFPPs, c.comisPs);
  }
  // Old regime: 0.1884 x 500,000 = 94,200.
  RegLiqEmpl r = Mensual(500000);
  r.Regimen = 1;
  r.PorcRegAnt = 0.1884;
  r.ImponPrev = 500000;
  r.CotizaSIS = true;
  r.ComSIS = 0.023;
  ASSERT_TRUE(CalcCotizAFP(r));
  EXPECT_EQ(r.AFP, 94200);
  EXPECT_EQ(r.ComisAFPPs, 94200);
  EXPECT_EQ(r.CotSISEmpr + r.CotSISEmpl, 0);

  // No band in 201106: warned, false.
  TestDialogs().setAutoOk(true);
  gRegAnoMesEmpr.RangoSIS = 0;
  r = Mensual(500000);
  r.AnoMes = 201106;
  r.idAFP = 5;
  r.ComisAFP = 0.0144;
  r.ComSIS = 0.0149;
  r.CotizaSIS = true;
  r.ImponPrev = 500000;
  EXPECT_FALSE(CalcCotizAFP(r));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            QStringLiteral("Falta definir si la empresa tiene más o menos de 100 trabajadores para ") + FmtAnoMes(201106, 0) +
                QStringLiteral("."));
}

// A worker of an AFP (commission 1%, SIS 2% by the employer) with
// ImponPrev = ImponSinTope = ImpSegCes = 1,000,000, outside the savings
// loaders (simulation or not active).
RegLiqEmpl ConBases() {
  RegLiqEmpl r = Mensual(1000000);
  r.idAFP = 5;
  r.ComisAFP = 0.01;
  r.ImponPrev = r.ImponSinTope = r.ImpSegCes = 1000000;
  r.TotTribut = 1000000;
  r.TopeImpAFPPs = 3000000;
  r.TopeImpAFCPs = 4500000;
  r.ValorUF = 36000;
  r.Vigente = false;
  return r;
}

TEST_F(CalcEtapasTest, UnemploymentInsurance) {
  struct Caso {
    int plazo, opt, dPlazoFijo;
    int seg, segEmpr, imponEmpl;
    const char* nota;
  };
  const Caso casos[] = {
      // indefinite: 0.6% of 1,000,000 and 2.4%
      {1, 1, 0, 6000, 24000, 1000000, ""},
      // over 11 years (option 7): only the employer part
      {1, 7, 0, 0, 24000, 1000000, ""},
      // fixed term: only the employer part
      {0, 1, 0, 0, 24000, 1000000, ""},
      // changed on day 11: the employer pays 1,000,000/30 x 10 x 0.006 +
      // 24,000 = 26,000; the worker's base 20/30 = 666,667, x 0.006 = 4,000
      {1, 1, 10, 4000, 26000, 666667, "Hubo cambio de contrato de Fijo a Indefinido desde el día 11.\r\n"},
  };
  for (const Caso& c : casos) {
    RegLiqEmpl r = ConBases();
    r.ConSegCes = true;
    r.TipoPlazo = static_cast<uint8_t>(c.plazo);
    r.OptSegCes = static_cast<uint8_t>(c.opt);
    r.DiasPlazoFijo = static_cast<uint8_t>(c.dPlazoFijo);
    r.TasaSegCesEmpl = c.plazo == 1 ? 0.006 : 0;
    r.TasaSegCesEmpr = 0.024;
    ASSERT_TRUE(CalcCotizaciones(r, OpcEtapa(0, true)));
    EXPECT_EQ(r.SegCes, c.seg) << c.plazo << " " << c.opt << " " << c.dPlazoFijo;
    EXPECT_EQ(r.SegCesEmpl, c.segEmpr);
    EXPECT_EQ(r.ImponSegCesEmpl, c.imponEmpl);
    EXPECT_EQ(r.Observ, QString::fromUtf8(c.nota));
    EXPECT_EQ(r.CotizTotal, 110000 + c.seg);
  }
}

TEST_F(CalcEtapasTest, AgriculturalAndExemptTax) {
  // Agricultural (2018 on): 10 UTM of 50,000 + 100,000 taxable: base
  // 100,000, tax 3.5% = 3,500; the retention on the general base
  // 600,000 - 0 = 600,000: 18,000.
  RegLiqEmpl r = Mensual(600000);
  r.TipoTrab = 1;
  r.ValorUTM = 50000;
  r.TotTribut = 600000;
  r.AplicaRetenc3P = true;
  ASSERT_TRUE(CalcImpuestoLiq(r, OpcLiq{}));
  EXPECT_EQ(r.BImponImpUnic, 100000);
  EXPECT_EQ(r.Impto, 3500);
  EXPECT_EQ(r.Retenc3P, 18000);
  // An agricultural worker before 2018 pays no tax.
  r = Mensual(600000);
  r.AnoMes = 201706;
  r.TipoTrab = 1;
  r.TotTribut = 600000;
  ASSERT_TRUE(CalcImpuestoLiq(r, OpcLiq{}));
  EXPECT_EQ(r.Impto, 0);
  EXPECT_EQ(r.BImponImpUnic, 0);
  // Exempt: base and tax 0, so is the retention.
  r = Mensual(900000);
  r.TotTribut = 900000;
  r.SinImpto = true;
  r.AplicaRetenc3P = true;
  ASSERT_TRUE(CalcImpuestoLiq(r, OpcLiq{}));
  EXPECT_EQ(r.Impto, 0);
  EXPECT_EQ(r.BImponImpUnic, 0);
  EXPECT_EQ(r.Retenc3P, 0);
  // Savings above the base: refused.
  TestDialogs().setAutoOk(true);
  r = Mensual(500000);
  r.TotTribut = 500000;
  r.ValorUFAnt = 36000;
  r.APVTotalB = 600000;
  r.SinImpto = true;
  EXPECT_FALSE(CalcImpuestoLiq(r, OpcLiq{}));
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith(QStringLiteral("El monto del APV supera la Base")));
}

TEST_F(CalcEtapasTest, RegimeBSavingsCappedAt50UF) {
  // 60 UF of regime B at 36,000 = 2,160,000, capped at 50 UF = 1,800,000:
  // general base 3,000,000 - 1,800,000 = 1,200,000, seen through the 3%
  // retention of an agricultural worker (3% of the general base) = 36,000.
  RegLiqEmpl r = Mensual(3000000);
  r.TipoTrab = 1;
  r.TotTribut = 3000000;
  r.ValorUTM = 50000;
  r.ValorUFAnt = 36000;
  r.APVTotalB = 2160000;
  r.AplicaRetenc3P = true;
  ASSERT_TRUE(CalcImpuestoLiq(r, OpcLiq{}));
  EXPECT_EQ(r.Retenc3P, 36000);
}

}  // namespace
