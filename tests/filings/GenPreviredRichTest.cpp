// The rich March 2026 month, both files byte for byte on both engines.
//
// Nine rows: the two stored payslips of the simple month (41 Ana Rojas, 42
// Luis Soto) with savings, movements, credits and a voluntary affiliate
// added, and seven clones of 42 whose stored amounts are set here column by
// column. The expected files (tests/fixtures/filings/*-202603-rich.*) were
// worked out by hand, field by field, from these inputs and the field
// rules; tests/fixtures/filings/previred-202603-rich-notes.py holds the
// working and lays the fields out. Rows, in RUT order (as text):
//   41 12345678 type 0, Isapre 4.5 UF, three APVI, two APVC, COVID-19 premium
//   43 13131313 type 3 (a man of 65 with an AFP), FONASA, heavy work
//   44 13131313 the same worker's second contract
//   45 15000000 type 1 (pensioner with an AFP), post-settlement payment "12"
//   46 16000000 type 2 (pensioner without AFP), former regime "0901"
//   47 17000000 type 8 (a woman of 60 without AFP), Isapre plan in pesos,
//               unemployment insurance collected by an AFP, family allowance
//   48 18000000 Law 21.227 suspension all month without pay
//   49 19000000 Law 21.227 reduced hours 1-15
//   42 9876543  hire, medical leave and retirement with a voluntary
//               affiliate; credits of the company's fund and of two others
#include <gtest/gtest.h>

#include <QLocale>

#include "GenPreviredFixture.h"

namespace {

class GenPreviredRichTest : public GenPreviredTest {
 protected:
  void SetUp() override {
    GenPreviredTest::SetUp();
    if (IsSkipped()) return;
    MesRico();
    TestDialogs().clearShown();
  }

  static void MesRico() {
    for (int id = 43; id <= 49; ++id) Clona(id);
    // The month's COVID-19 insurer, the third fund, the APV institutions and
    // a cost centre.
    ExecOk(QStringLiteral("INSERT INTO CiasCovid (idCiaCovid, CiaCovid, CodPrevired) VALUES (4, 'Vida Sur', 7)"));
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET idCiaCovid=4 WHERE idEmpresa=3 AND AnoMes=202603"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (5, 'Gabriela Mistral', '03')"));
    ExecOk(QStringLiteral("INSERT INTO NombresAPV (idAPV, APV, CodPrevired) VALUES (51, 'Cuprum APV', '1005'), "
                          "(52, 'Banco APV', '2001'), (53, 'Seguros APV', '3003')"));
    ExecOk(QStringLiteral("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto) VALUES (5, 3, 'Ventas Norte')"));

    // 41: savings and the COVID-19 premium on her stored payslip.
    ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, ValorAPVPs, "
                          "ValorDepConvPs) VALUES (202603, 3, 41, 51, 'C-1', 1, 10000, 0), "
                          "(202603, 3, 41, 52, 'C-2', 2, 20000, 500), (202603, 3, 41, 53, '', 1, 30000, 0)"));
    ExecOk(QStringLiteral("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, "
                          "ValorPsEmpleado, ValorPsEmpresa) VALUES (202603, 3, 41, 52, 'K-1', 1, 4000, 6000), "
                          "(202603, 3, 41, 53, 'K-2', 2, 7000, 0)"));
    Mes("Resumen", 41, "MontoCovid=5000");
    Mes("IsapreEmp", 41, "NumContrato='FUN 884213'");

    // 42: hired on the 10th, on leave 20-25, retired on the 31st; a
    // voluntary affiliate; credits of three funds; cost centre 5.
    Mov(42, 1, 10, 10);
    Mov(42, 3, 20, 25);
    Mov(42, 2, 31, 31);
    ExecOk(QStringLiteral("INSERT INTO AfiliadoVoluntario (idEmpresa, AnoMes, idEmpl, idAFP, TipoAfVol) VALUES "
                          "(3, 202603, 42, 91, 1)"));
    Empl(42, QStringLiteral("RutAfVol='12345678', ApPaternoAfVol='MUÑOZ', ApMaternoAfVol='', NombresAfVol='EVA'"));
    Mes("Resumen", 42, "AfVolCap=3000, AfVolAhorro=2000, DiasTrabLib=16");
    Mes("Sueldos", 42, "idCCosto=5");
    ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                          "ValorCuotaPs) VALUES (202603, 3, 42, 2, 0, 0, 15000, 15000), "
                          "(202603, 3, 42, 1, 0, 0, 15000, 15000), (202603, 3, 42, 5, 1, 0, 3000, 3000), "
                          "(202603, 3, 42, 2, 0, 0, 8000, 8000), (202603, 3, 42, 1, 0, 0, 8000, 8000), "
                          "(202603, 3, 42, 2, 3, 0, 1200, 1200)"));

    // 43 and 44: one worker of 65, two contracts; heavy work on the first.
    const QString pedro = QStringLiteral("Rut='13131313', ApPaterno='VERA', ApMaterno='LAGOS', Nombres='PEDRO', "
                                         "Sexo=0, FNacim=%1, Cargo='Soldador'")
                              .arg(DiaSerial(1961, 3, 31));
    Empl(43, pedro);
    Empl(44, pedro + QStringLiteral(", FIngreso=%1").arg(DiaSerial(2025, 6, 1)));
    Mes("EmplHist", 43, "IdAFP=91");
    Mes("EmplHist", 44, "IdAFP=91");
    Mes("Sueldos", 43, "PTPesado=0.02");
    Resumen(43, "ImponPrev=1000000, AFP=114400, Isapre=70000, CCAF=43000, SegAcc=9300, CotTPesado=12345, "
                "TotalHaberes=1000000");
    Resumen(44, "ImponPrev=300000, AFP=34320, Isapre=21000, CCAF=12900, SegAcc=2790, TotalHaberes=300000");

    // 45: a pensioner with an AFP paid after his settlement.
    Empl(45, QStringLiteral("Rut='15000000', ApPaterno='MORA', ApMaterno='SILVA', Nombres='JUAN'"));
    Mes("EmplHist", 45, "Finiquit=1");
    Resumen(45, "Pensionado=1, ImponPrev=600000, Isapre=42000, CCAF=25800, SegAcc=5580, DiasTrabLib=0, "
                "TotalHaberes=600000");

    // 46: a pensioner of the former regime, ex-caja -2 at 18.84 %.
    Empl(46, QStringLiteral("Rut='16000000', ApPaterno='PEÑA', ApMaterno='ROJAS', Nombres='RAUL', PorcRegAnt=0.1884"));
    Mes("EmplHist", 46, "IdAFP=0, IdExCajaReg=-2");
    Resumen(46, "Pensionado=1, Regimen=1, ImponPrev=500000, Isapre=35000, CCAF=21500, SegAcc=4650, "
                "TotalHaberes=500000");

    // 47: a woman of 60 without AFP, unemployment insurance collected by
    // Habitat, a Colmena plan of 60,000 pesos, two charges of bracket B.
    Empl(47, QStringLiteral("Rut='17000000', ApPaterno='LARA', ApMaterno='', Nombres='MARTA', Sexo=1, FNacim=%1, "
                            "idAFPRecSegCes=91")
                 .arg(DiaSerial(1966, 3, 1)));
    Mes("EmplHist", 47, "IdAFP=0");
    Mes("IsapreEmp", 47, "idIsapre=3, ValorUf=60000, NumContrato=''");
    Mes("Sueldos", 47, "TramoAsigFam=2, NCargasFam=2");
    Resumen(47, "ImponPrev=700000, Isapre=60000, AdicIsapre=11000, SegAcc=6510, ImponSegCes=700000, SegCes=4200, "
                "SegCesEmpl=16800, AsigFamiliar=13000, TotalHaberes=713000");

    // 48: suspended all month under Law 21.227, no pay.
    Empl(48, QStringLiteral("Rut='18000000', ApPaterno='CRUZ', ApMaterno='TAPIA', Nombres='DIEGO'"));
    Mov(48, 13, 1, 31, 350000);
    Mes("Sueldos", 48, "TramoAsigFam=1, NCargasFam=1");
    Resumen(48, "AsigFamiliar=16000, DiasTrabLib=0, TotalHaberes=16000, ImponAfp21227=500000, CotAfp21227=57200, "
                "CotSis21227=7700, CotSalud21227=35000, CotCCAF21227=15000, CotAcc21227=4650, ImponSC21227=500000, "
                "CotSCesEmpr21227=12000");

    // 49: reduced hours 1-15 under Law 21.227.
    Empl(49, QStringLiteral("Rut='19000000', ApPaterno='NUÑEZ', ApMaterno='ORTIZ', Nombres='TOMAS'"));
    Mov(49, 15, 1, 15);
    Resumen(49, "ImponPrev=400000, AFP=45760, CotSISEmpr=6160, Isapre=28000, CCAF=17200, SegAcc=3720, "
                "ImponSegCes=400000, SegCes=2400, SegCesEmpl=9600, TotalHaberes=400000, ImponAfp21227=300000, "
                "CotAfp21227=34320, CotSis21227=4620, CotSalud21227=21000, CotCCAF21227=12900, CotAcc21227=2790, "
                "ImponSC21227=300000, CotSCesTrab21227=1800, CotSCesEmpr21227=7200");
  }
};

TEST_P(GenPreviredRichTest, RichMonthBothFilesByteForByte) {
  if (IsSkipped()) return;
  const PrevResultado r = GenArchPrevired(Sel());
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  EXPECT_EQ(r.ruta, gAppPath + QStringLiteral("/Previred/2026-03/76543210_202603.txt"));
  EXPECT_EQ(Lee(r.ruta), Golden("previred-202603-rich.txt"));
  EXPECT_EQ(r.procesados, 9);
  EXPECT_EQ(r.noAgregados, 0);
  // Warnings only (display names carry the empty employee code in
  // parentheses): the two Law 21.227 workers; Luis's 16 days plus 15 days
  // of movements (9 before the hire, 6 of leave, none after the 31st) above
  // his 30 monthly days; each instalment of another fund.
  const QString adv = QStringLiteral("Adv. Previred podría no aceptar descuentos de una CCAF que no sea la de la "
                                     "empresa ($%1), debe verificar directamente con Previred.");
  const QString ley = QStringLiteral("Acogido a Ley 21.227, podría tener advertencias al cargar el archivo en Previred.");
  auto monto = [](int v) { return QLocale().toString(v); };
  const std::vector<std::pair<QString, QString>> obs{
      {QStringLiteral("Cruz Tapia, Diego"), ley},
      {QStringLiteral("Nuñez Ortiz, Tomas"), ley},
      {QStringLiteral("Soto Diaz, Luis"),
       QStringLiteral("Adv: La suma de días trabajados (16) más los movimientos de personal (15) es mayor que 30, "
                      "Previred podría rechazar este registro.")},
      {QStringLiteral("Soto Diaz, Luis"), adv.arg(monto(15000))},
      {QStringLiteral("Soto Diaz, Luis"), adv.arg(monto(8000))},
      {QStringLiteral("Soto Diaz, Luis"), adv.arg(monto(1200))},
      {QStringLiteral("Soto Diaz, Luis"), adv.arg(monto(3000))},
  };
  ASSERT_EQ(r.obs.size(), obs.size());
  for (size_t i = 0; i < obs.size(); ++i) {
    EXPECT_EQ(r.obs[i].trabajador, obs[i].first) << i;
    EXPECT_EQ(r.obs[i].texto, obs[i].second) << i;
  }

  PrevSeleccion dt = Sel(QStringLiteral("DT"));
  dt.incluirRut = false;
  const PrevResultado d = GenArchPrevired(dt);
  ASSERT_TRUE(d.generado) << d.error.toStdString();
  EXPECT_EQ(d.ruta, gAppPath + QStringLiteral("/DTrabajo/2026-03/Comercial Sur Ltda_202603.csv"));
  EXPECT_EQ(Lee(d.ruta), Golden("dt-202603-rich.csv"));
}

ZDR_INSTANTIATE_DB_ENGINES(GenPreviredRichTest);

}  // namespace
