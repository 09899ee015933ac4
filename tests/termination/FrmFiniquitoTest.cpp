// "Propuesta Finiquito" offscreen on both engines: a whole proposal against
// the law worked out by hand, the averages of variable pay, the edits of the
// lines, the one-transaction save and its load, printing, and the ways in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <map>

#include "CamposDoc.h"
#include "DocCampos.h"
#include "EmplCompartido.h"
#include "FechaTxt.h"
#include "FiniqTestSupport.h"
#include "FlexGrid.h"
#include "FrmCausalFin.h"
#include "FrmFiniquitados.h"
#include "FrmFiniquito.h"
#include "FrmListaEmpl.h"
#include "FrmMain.h"
#include "FiniquitoCalc.h"
#include "MainRoutes.h"
#include "GridLook.h"
#include "Msg.h"
#include "Numeros.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {

// Ana Rojas (41): indefinite contract from 31 Aug 2015 to 31 Mar 2026 (10
// years and 7 months), 4,000,000 a month from January to March 2026, the
// payslips of those months computed; dismissed for the needs of the company
// (code 18) with written notice 20 days before the end; 154 vacation days
// taken, Good Friday (3 Apr 2026) a holiday.
class FrmFiniquitoTest : public FiniqDbTest {
 protected:
  void SetUp() override {
    FiniqDbTest::SetUp();
    if (IsSkipped()) return;
    fIngreso = DiaSerial(2015, 8, 31);
    fTermino = DiaSerial(2026, 3, 31);
    ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2, VacaUsadas=154, Cargo='Vendedora', Nombres='ANA', "
                          "ApPaterno='ROJAS', ApMaterno='DIAZ', Nombre='ROJAS DIAZ, ANA' WHERE idEmpl=41")
               .arg(fIngreso)
               .arg(fTermino));
    ExecOk(QStringLiteral("UPDATE Sueldos SET SueldoBase=4000000 WHERE idEmpl=41"));
    ExecOk(QStringLiteral("DELETE FROM Festivos WHERE Fecha=%1").arg(DiaSerial(2026, 4, 3)));
    ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2026, 4, 3)));
    for (int am : {202601, 202602, 202603}) CalculaYGuarda(41, am);
    mov = Mov(41, fTermino);
    causa = Causa(41, mov, 18, fTermino - 20, 202603);
  }
  void TearDown() override {
    gFrmPrtDocEdit = nullptr;
    gFrmFiniquitoView = nullptr;
    FiniqDbTest::TearDown();
  }
  // The window for Ana with the fixed or variable choice made.
  static void Abre(FrmFiniquito& f, int variable = 0) {
    f.Prepara(QStringLiteral("41"));
    f.ck_Variable->SetValue(variable);
  }
  static QString Linea(const FrmFiniquito& f, const QString& titulo) {
    for (int r = 1; r < f.Grid->Rows(); ++r)
      if (f.Grid->TextMatrix(r, 0) == titulo) return f.Grid->TextMatrix(r, 1);
    return QStringLiteral("<sin línea>");
  }
  static bool Negrita(const FrmFiniquito& f, int key) { return GridGetBold(f.Grid, f.FilaLinea(key), 1); }
  static bool Edita(FrmFiniquito& f, int key, const QString& t) { return FiniqEdita(f.Grid, f.FilaLinea(key), 1, t); }
  QString Col(const char* c) const {
    return Txt(QStringLiteral("SELECT %1 FROM CausaFiniq WHERE idCausa=%2").arg(QLatin1String(c)).arg(causa));
  }
  // 2.4 % of the stored employer contributions went 1.6 points to the
  // worker's account.
  static long AfcCuenta() {
    return std::lround(ScalarDbl(QStringLiteral("SELECT Sum(SegCesEmpl) FROM Resumen WHERE idEmpresa=3 AND idEmpl=41")) * 2 / 3);
  }
  // October and November 2026 for the payslips of those months: UF and UTM
  // of the public series (November's UF is not published yet: October's),
  // the minimum income of 553,553 in force from May 2026, the tax brackets
  // of the UTM, March's AFP rates, and the company's month rows.
  static void OctubreNoviembre2026() {
    const struct {
      int am;
      const char *uf, *utm;
    } meses[] = {{202610, "41247.63", "72151"}, {202611, "41247.63", "72440"}};
    for (const auto& m : meses) {
      ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes=%1").arg(m.am));
      ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (%1, %2, %3, 553553, 553553)")
                 .arg(m.am)
                 .arg(QLatin1String(m.uf), QLatin1String(m.utm)));
      GenImpuestosMes(m.am, QString::fromLatin1(m.utm).toDouble());
      ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                            "AsigFamPorTramo, idZona) VALUES (3, %1, 0, 0, 0.0093, 1, 0.0645, 0, 0)")
                 .arg(m.am));
      ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT %1, idAfp, Comision, "
                            "ComPens, ComSIS FROM ComisAFP WHERE AnoMes=202603")
                 .arg(m.am));
    }
  }
  // Luis Soto (42) paid 27,000 a day, Monday to Friday, from 1 September
  // to Friday 13 November 2026 (he resigns, code 4), 12 October a
  // holiday; October (21 days, 5 rest days) and November (10 days, Sundays
  // 1 and 8) attended and their payslips issued.
  static void LuisHastaNoviembre2026() {
    OctubreNoviembre2026();
    Festivo(2026, 10, 12);
    const long hasta = DiaSerial(2026, 11, 13);
    ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2, Indefinido=0, Nombres='LUIS', ApPaterno='SOTO', "
                          "ApMaterno='VERA', Nombre='SOTO VERA, LUIS' WHERE idEmpl=42")
               .arg(DiaSerial(2026, 9, 1))
               .arg(hasta));
    ExecOk(QStringLiteral("DELETE FROM Prestamos WHERE idEmpl=42"));
    for (int am : {202610, 202611}) Sueldo(42, am, 27000, 0);
    ExecOk(QStringLiteral("UPDATE Sueldos SET TSueldo=2 WHERE idEmpl=42 AND AnoMes>=202610"));
    ExecOk(QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202610, 42, "
                          "3, 21, 5, 0), (202611, 42, 3, 10, 2, 0)"));
    for (int am : {202610, 202611}) CalculaYGuarda(42, am);
    Causa(42, Mov(42, hasta), 4, 0, 202611);
  }
  static void Festivo(int y, int m, int d) {
    ExecOk(QStringLiteral("DELETE FROM Festivos WHERE Fecha=%1").arg(DiaSerial(y, m, d)));
    ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(y, m, d)));
  }
  long fIngreso = 0, fTermino = 0, mov = 0, causa = 0;
};

// A variable bonus type of the settlement.
long TipoBonoVariable() {
  return InsertOutputId(gDbConn,
                        QStringLiteral("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, "
                                       "Proporc, bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (3, 'COMIS', 'Comisión', 1, "
                                       "0, 0, 0, 0, 0, 0, 1, 0, 1)"),
                        QStringLiteral("idTBono"));
}

}  // namespace

// The proposal reads the stored payslips of its months and rewrites none: a
// worker outside the unemployment insurance keeps the 0 stored as his base
// of it, through "Calcular" and "Obtener" (none stored yet: said, nothing
// written).
TEST_P(FrmFiniquitoTest, TheProposalRewritesNoStoredPayslip) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Empleados SET ConSegCes=0 WHERE idEmpl=41"));
  ExecOk(QStringLiteral("UPDATE EmplHist SET OptSegCes=0 WHERE idEmpl=41"));
  ExecOk(QStringLiteral("UPDATE Resumen SET ImponSegCesEmpl=0 WHERE idEmpl=41"));
  ASSERT_GT(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=41")), 0);
  const std::map<QString, QStringList> antes = VolcadoBase();
  FrmFiniquito f;
  Abre(f);
  TestDialogs().setAutoOk(true);
  f.Calcular();
  f.Obtener();
  EXPECT_TRUE(MismaBase(antes));
}

TEST_P(FrmFiniquitoTest, AWholeProposalWorkedOutByHand) {
  if (IsSkipped()) return;
  const long afc = AfcCuenta();
  ASSERT_GT(afc, 0);
  FrmFiniquito f;
  Abre(f);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Propuesta Finiquito"));
  EXPECT_EQ(f.tx_Nombre->Text(), QStringLiteral("Sr. Rojas Diaz, Ana"));
  f.Calcular();
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  // 90 UF of February 2026 (39,790.63) = 3,581,156.7; the gratification cap
  // of March is 4.75 × 539,000 / 12 = 213,354.17; 10 years 7 months count
  // 11; the notice came 20 days before the end: a month's pay at the cap.
  // Vacation: 31 August 2015 to 30 March 2026 is 127 months, and 31 March,
  // the last day served, one day more: 15 × (127 + 1/30) / 12 = 158.79 days
  // accrued, 154 taken: 4.79 owed, 5 working days from 1 April over Good
  // Friday and a weekend: 8 calendar days - 0.21 = 7.79 days at 4,000,000 /
  // 30 = 1,038,666.67.
  const std::map<QString, QString> esperado{
      {"RUT", FmtRut(41)},
      {"Cargo", "Vendedora"},
      {"Fecha Ingreso", FmtFechaLarga(DiaSerial(2015, 8, 31), 0)},
      {"Fecha Término", FmtFechaLarga(DiaSerial(2026, 3, 31), 0)},
      {"Plazo Contrato", "Indefinido"},
      {"Fecha Aviso", FmtFechaLarga(DiaSerial(2026, 3, 11), 0)},
      {"Sueldo Base", "4.000.000"},
      {"Bonos fijos", "0"},
      {"Gratificación", "213.354"},
      {"Colación", "0"},
      {"Movilización", "0"},
      {"Salario Indemnizaciones", "4.213.354"},
      {"Salario Vacaciones", "4.000.000"},
      {"Años de Servicio", "10,586"},  // 127 months and a day
      {"Tope anual indemnización", "3.581.157"},
      {"Años indemnización", "11"},
      {"Indemnización años de servicio", "39.392.727"},
      {"Días adeudados", "5,00"},
      {"Pagar desde", FmtFechaLarga(DiaSerial(2026, 4, 1), 0)},
      {"Días a pagar", "7,79"},
      {"Valor día vacaciones", "133.333,33"},
      {"Indemnización por Feriado Legal", "1.038.667"},
      {"Indemnización mes de aviso previo", "3.581.157"},
      {"Indemnización años de servicio", "39.392.727"},
      {"Descuento AFC aporte Empleador", FmtMontoRegional(-afc, 0)},
      {"Retención Alimentos", ""},
      {"Finiquito a Pagar", FmtMontoRegional(39392727.0 + 3581157 + 1038667 - afc, 0)},
  };
  for (const auto& [titulo, valor] : esperado) EXPECT_EQ(Linea(f, titulo), valor) << titulo.toStdString();
  EXPECT_TRUE(Linea(f, "Causal").startsWith(QStringLiteral("Necesidades de la empresa")));
  EXPECT_EQ(Linea(f, "Mes completo"), QStringLiteral("<sin línea>"));
  EXPECT_EQ(Linea(f, "Semana Corrida"), QStringLiteral("<sin línea>"));
  EXPECT_TRUE(f.bt_Save->isEnabled());
  EXPECT_TRUE(f.Bt_CopyExcel->isEnabled());
  EXPECT_TRUE(f.Bt_PrtFiniq->isEnabled());
  // Saved as computed: only the results, no input column.
  ASSERT_TRUE(f.Guardar());
  EXPECT_FALSE(f.bt_Save->isEnabled());
  EXPECT_EQ(Col("Finiquito").toLong(), 39392727L + 3581157 + 1038667 - afc);
  EXPECT_EQ(Col("IndAnos").toLong(), 39392727L);
  EXPECT_EQ(Col("IndAviso").toLong(), 3581157L);
  EXPECT_EQ(Col("IndFeriado").toLong(), 1038667L);
  EXPECT_EQ(Col("AFC").toLong(), -afc);
  EXPECT_EQ(Col("UAnoMes").toLong(), 202603L);
  EXPECT_EQ(Col("FCalc").toLong(), HoyDayNum());
  EXPECT_EQ(Col("Modif").toLong(), 0);
  EXPECT_EQ(Col("bVar").toLong(), 0);
  for (const char* c : {"SBase", "BFijos", "Gratif", "Colac", "Moviliz", "BVariab", "SemCorr", "TopeAnual", "AnosIndem",
                        "DiasVacPagar", "RetAlimentos"})
    EXPECT_EQ(Col(c), QStringLiteral("<NULL>")) << c;
}

TEST_P(FrmFiniquitoTest, VariablePayIsTheAverageOfThreeCalendarMonths) {
  if (IsSkipped()) return;
  const long tipo = TipoBonoVariable();
  const auto bono = [&](long am, long valor) {
    ExecOk(QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) VALUES (3, 41, "
                          "%1, %2, 1, %3, %3)")
               .arg(am)
               .arg(tipo)
               .arg(valor));
  };
  struct Caso {
    const char* nombre;
    int variable;
    std::function<void()> datos;
    std::map<QString, QString> lineas;
    QStringList mensajes;
  };
  const Caso casos[] = {
      {"variable bonuses in the last month", 1, [&] { bono(202603, 90000); },
       {{"Promedio Variable (3 meses)", "30.000"}, {"Salario Vacaciones", "4.030.000"}}, {}},
      {"in the first and the third month", 1,
       [&] {
         bono(202601, 60000);
         bono(202603, 30000);
       },
       {{"Promedio Variable (3 meses)", "30.000"}}, {}},
      {"a bonus before the three months does not count", 1,
       [&] {
         bono(202512, 300000);
         bono(202602, 45000);
       },
       {{"Promedio Variable (3 meses)", "15.000"}}, {}},
      {"none", 1, [] {}, {{"Promedio Variable (3 meses)", "0"}, {"Semana Corrida", "0"}}, {"No hay bonos variables."}},
      {"fixed salary with a variable bonus of the month", 0, [&] { bono(202603, 90000); },
       {{"Promedio Variable (1 meses)", "<sin línea>"}, {"Salario Vacaciones", "4.090.000"}}, {"Hay 1 bonos variables."}},
      {"the last complete month is February", 0,
       [&] {
         ExecOk(QStringLiteral("UPDATE Resumen SET ValNoTrab=5000 WHERE idEmpl=41 AND AnoMes=202603"));
         ExecOk(QStringLiteral("UPDATE Sueldos SET SueldoBase=3000000 WHERE idEmpl=41 AND AnoMes=202602"));
       },
       {{"Mes completo", FmtAnoMes(202602, 0)}, {"Sueldo Base", "3.000.000"}}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ExecOk(QStringLiteral("DELETE FROM BonosAdm"));
    c.datos();
    TestDialogs().clearShown();
    FrmFiniquito f;
    Abre(f, c.variable);
    f.Calcular();
    for (const auto& [titulo, valor] : c.lineas) EXPECT_EQ(Linea(f, titulo), valor) << titulo.toStdString();
    EXPECT_EQ(TestDialogs().messages(), c.mensajes);
  }
}

// Luis Soto (42) paid 27,000 a day on a fixed-term contract from 1 Jan to 31
// Mar 2026, five days a week, every working day of March attended: the 22
// days of Monday to Friday (March 2026 has no holiday) and its 5 Sundays.
// His month (arts. 45, 71 and 172) is the 22 days earned, 594,000, plus the
// weekly rest of 5 Sundays at each week's average of 27,000, 135,000:
// 729,000, never the daily rate. The gratification is 25 % of the month's
// pay, weekly rest included as on the payslip, 182,250 (below March's cap of
// 4.75 x 539,000 / 12 = 213,354): the indemnity salary is 911,250, the
// vacation salary 729,000, a vacation day 729,000 / 30 = 24,300. With the month's payslip the proposal uses it; a
// month under a medical leave is no full month for a daily wage, so the
// month before it is taken.
TEST_P(FrmFiniquitoTest, ADailyWageIsTheMonthItEarned) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2, Indefinido=0, Nombres='LUIS', ApPaterno='SOTO', "
                        "ApMaterno='VERA', Nombre='SOTO VERA, LUIS' WHERE idEmpl=42")
             .arg(DiaSerial(2026, 1, 1))
             .arg(DiaSerial(2026, 3, 31)));
  ExecOk(QStringLiteral("UPDATE Sueldos SET TSueldo=2, SueldoBase=27000 WHERE idEmpl=42"));
  ExecOk(QStringLiteral("DELETE FROM Prestamos WHERE idEmpl=42"));
  ExecOk(QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202602, 42, 3, "
                        "20, 4, 0), (202603, 42, 3, 22, 5, 0)"));
  for (int am : {202602, 202603}) CalculaYGuarda(42, am);
  ASSERT_EQ(Marzo2026Test::Col("Resumen", "SueldoBase", "idEmpl=42 AND AnoMes=202603"), 594000);
  ASSERT_EQ(Marzo2026Test::Col("Resumen", "ValSemCorr", "idEmpl=42 AND AnoMes=202603"), 135000);
  const long mov42 = Mov(42, DiaSerial(2026, 3, 31));
  Causa(42, mov42, 4, 0, 202603);
  FrmFiniquito f;
  f.Prepara(QStringLiteral("42"));
  f.ck_Variable->SetValue(0);
  f.Calcular();
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  const std::map<QString, QString> esperado{
      {"Plazo Contrato", TxtTipoPlazo[0]},
      {"Sueldo Base", "594.000"},
      {"Semana Corrida", "135.000"},
      {"Gratificación", "182.250"},
      {"Salario Indemnizaciones", "911.250"},
      {"Salario Vacaciones", "729.000"},
      {"Valor día vacaciones", "24.300,00"},
      {"Indemnización años de servicio", "0"},
      {"Indemnización mes de aviso previo", ""},
  };
  for (const auto& [titulo, valor] : esperado) EXPECT_EQ(Linea(f, titulo), valor) << titulo.toStdString();
  // Vacation: 1 January to 31 March, three whole months, 15 x 3 / 12 = 3.75
  // days accrued, none taken: 4 working days owed less 0.25. From Wednesday
  // 1 April: 1 and 2, Good Friday 3 a holiday, the weekend of 4 and 5, then 6
  // and 7: 7 calendar days - 0.25 = 6.75 days at 24,300 = 164,025.
  EXPECT_EQ(Linea(f, "Días adeudados"), "4,00");
  EXPECT_EQ(Linea(f, "Días a pagar"), "6,75");
  EXPECT_EQ(Linea(f, "Indemnización por Feriado Legal"), "164.025");

  // "Variable" ticked: "Semana Corrida" is the average of the three calendar
  // months January-March (no January payslip, February 108,000, March
  // 135,000): 243,000 / 3 = 81,000; the gratification still takes the weekly
  // rest of the month used, 25 % of 594,000 + 135,000 = 182,250, never 25 %
  // of the days alone (148,500). Indemnity salary: 594,000 + 81,000 +
  // 182,250 = 857,250.
  TestDialogs().clearShown();
  FrmFiniquito v;
  v.Prepara(QStringLiteral("42"));
  v.ck_Variable->SetValue(1);
  v.Calcular();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"No hay bonos variables."});
  EXPECT_EQ(Linea(v, "Semana Corrida"), "81.000");
  EXPECT_EQ(Linea(v, "Gratificación"), "182.250");
  EXPECT_EQ(Linea(v, "Salario Indemnizaciones"), "857.250");

  // A medical leave in March leaves it short: February is the full month,
  // its 20 working days attended (540,000) and its 4 Sundays at 27,000.
  ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202603, 42, "
                        "16, 5, 0)"));
  ExecOk(QStringLiteral("UPDATE AsistDiario SET DiasTrab=17 WHERE idEmpl=42 AND AnoMes=202603"));
  CalculaYGuarda(42, 202603);
  TestDialogs().clearShown();
  FrmFiniquito g;
  g.Prepara(QStringLiteral("42"));
  g.ck_Variable->SetValue(0);
  g.Calcular();
  EXPECT_EQ(Linea(g, "Mes completo"), FmtAnoMes(202602, 0));
  EXPECT_EQ(Linea(g, "Sueldo Base"), "540.000");
  EXPECT_EQ(Linea(g, "Semana Corrida"), "108.000");
  EXPECT_EQ(Linea(g, "Salario Vacaciones"), "648.000");
}

// Luis Soto (42) paid 27,000 a day, Monday to Friday, hired Tuesday 1
// September 2026, leaving Friday 13 November 2026, 12 October a holiday;
// the payslips of October and November issued. November is half a month:
// 10 days (2-6 and 9-13) = 270,000 and the weekly rest of Sundays 1 and 8,
// 54,000. The last month the contract covers whole is October: its 22
// weekdays less Monday 12, 21 x 27,000 = 567,000, and the weekly rest of its
// 4 Sundays and the holiday, 5 x 27,000 = 135,000: 702,000. Gratification
// 25 % = 175,500 (the cap, 4.75 x 553,553 / 12 = 219,114, is above it):
// indemnity salary 877,500; a vacation day 702,000 / 30 = 23,400.
// Vacation: 1 September to 13 November, 2 months and 13 days, 15 x (2 +
// 13 / 30) / 12 = 3.04 days: 3 working days owed and 0.04; from Saturday 14:
// the weekend, then Monday 16 to Wednesday 18, 5 calendar days + 0.04 =
// 5.04 days x 23,400 = 117,936. 90 UF of October = 90 x 41,247.63 =
// 3,712,286.7.
TEST_P(FrmFiniquitoTest, ADailyWageTakesTheLastMonthTheContractCoversWhole) {
  if (IsSkipped()) return;
  LuisHastaNoviembre2026();
  const long hasta = DiaSerial(2026, 11, 13);
  ASSERT_EQ(Marzo2026Test::Col("Resumen", "SueldoBase", "idEmpl=42 AND AnoMes=202610"), 567000);
  ASSERT_EQ(Marzo2026Test::Col("Resumen", "ValSemCorr", "idEmpl=42 AND AnoMes=202610"), 135000);
  ASSERT_EQ(Marzo2026Test::Col("Resumen", "SueldoBase", "idEmpl=42 AND AnoMes=202611"), 270000);
  ASSERT_EQ(Marzo2026Test::Col("Resumen", "ValSemCorr", "idEmpl=42 AND AnoMes=202611"), 54000);

  // Which month is whole, by the contract's dates (the payslips of October
  // and November stored): a contract that starts on the first day or ends
  // on the last covers that month; none whole gives 0.
  const struct {
    const char* nombre;
    long ingreso, termino;
    int32_t mes;
  } contratos[] = {
      {"hired 1 Sep, leaving 13 Nov", DiaSerial(2026, 9, 1), hasta, 202610},
      {"hired on October's first day", DiaSerial(2026, 10, 1), hasta, 202610},
      {"hired 2 Oct: no month whole", DiaSerial(2026, 10, 2), hasta, 0},
      {"leaving on November's last day", DiaSerial(2026, 9, 1), DiaSerial(2026, 11, 30), 202611},
      {"no end date", DiaSerial(2026, 9, 1), 0, 202611},
  };
  for (const auto& c : contratos)
    EXPECT_EQ(FiniqUltimoMesCompleto(42, static_cast<int32_t>(c.ingreso), static_cast<int32_t>(c.termino)), c.mes)
        << c.nombre;

  TestDialogs().clearShown();
  FrmFiniquito f;
  f.Prepara(QStringLiteral("42"));
  f.ck_Variable->SetValue(0);
  f.Calcular();
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  const std::map<QString, QString> esperado{
      {"Mes completo", FmtAnoMes(202610, 0)},
      {"Sueldo Base", "567.000"},
      {"Semana Corrida", "135.000"},
      {"Gratificación", "175.500"},
      {"Salario Indemnizaciones", "877.500"},
      {"Salario Vacaciones", "702.000"},
      {"Tope anual indemnización", "3.712.287"},
      {"Valor día vacaciones", "23.400,00"},
      {"Días adeudados", "3,00"},
      {"Días a pagar", "5,04"},
      {"Indemnización por Feriado Legal", "117.936"},
      {"Finiquito a Pagar", "117.936"},
  };
  for (const auto& [titulo, valor] : esperado) EXPECT_EQ(Linea(f, titulo), valor) << titulo.toStdString();

  // Hired on Friday 2 October no month is whole: told, and November's
  // payslip is used as it stands (270,000 and 54,000).
  ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1 WHERE idEmpl=42").arg(DiaSerial(2026, 10, 2)));
  TestDialogs().clearShown();
  FrmFiniquito g;
  g.Prepara(QStringLiteral("42"));
  g.ck_Variable->SetValue(0);
  g.Calcular();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No hay un mes completo para obtener los datos para el cálculo del finiquito, se usará el mes "
                        "actual."});
  EXPECT_EQ(Linea(g, "Mes completo"), QStringLiteral("<sin línea>"));
  EXPECT_EQ(Linea(g, "Sueldo Base"), "270.000");
  EXPECT_EQ(Linea(g, "Semana Corrida"), "54.000");
}

// Ana Rojas (41) earning 400,000 a month (20 hours a week), hired 1 June
// 2025, leaving 30 November 2026 (code 3), 3 vacation days taken, 8 and 25
// December holidays. 1 June 2025 to 30 November 2026, both days served, is
// 18 whole months: 15 + 7.5 = 22.5 days accrued, 19.5 owed, rounded to 20
// working days less 0.5. From Tuesday 1 December: 1-4 (4), 7-11 less 8
// (4, 8), 14-18 (13), 21-24 (17), 28-30 (20): 30 calendar days - 0.5 = 29.5,
// at 400,000 / 30 = 393,333.
TEST_P(FrmFiniquitoTest, TheLastDayOfServiceAccruesVacation) {
  if (IsSkipped()) return;
  OctubreNoviembre2026();
  Festivo(2026, 12, 8);
  Festivo(2026, 12, 25);
  const long hasta = DiaSerial(2026, 11, 30);
  ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2, VacaUsadas=3 WHERE idEmpl=41")
             .arg(DiaSerial(2025, 6, 1))
             .arg(hasta));
  Sueldo(41, 202611, 400000, 4.5);
  ExecOk(QStringLiteral("UPDATE Sueldos SET HorasSem=20 WHERE idEmpl=41 AND AnoMes=202611"));
  CalculaYGuarda(41, 202611);
  Causa(41, Mov(41, hasta), 3, 0, 202611);
  FrmFiniquito f;
  Abre(f);
  f.Calcular();
  const std::map<QString, QString> esperado{
      {"Sueldo Base", "400.000"},
      {"Salario Vacaciones", "400.000"},
      {"Días adeudados", "20,00"},
      {"Pagar desde", FmtFechaLarga(DiaSerial(2026, 12, 1), 0)},
      {"Días a pagar", "29,50"},
      {"Indemnización por Feriado Legal", "393.333"},
  };
  for (const auto& [titulo, valor] : esperado) EXPECT_EQ(Linea(f, titulo), valor) << titulo.toStdString();
}

// Ana Rojas (41) hired on the 29th to the 31st, resigning (code 4), no
// vacation taken: a month that lacks the start's day ends its month of
// service on its last day. Years, months and days served; accrued = 1,25 x
// (12 years + months + days / 30), owed rounded half away from zero, laid
// out from the day after the end over Saturdays, Sundays and the holidays
// 3 April, 1 May and 8 December 2026. From Sunday 1 March: 4 owed end on
// Thursday 5 (5 days), 3 on Wednesday 4, 30 on Monday 13 April (31 + 13);
// from Friday 1 May: 4 end on Thursday 7; from Tuesday 1 December: 8 end on
// Friday 11. Days to pay: those calendar days + accrued - owed.
TEST_P(FrmFiniquitoTest, VacationOfAStartLateInTheMonth) {
  if (IsSkipped()) return;
  OctubreNoviembre2026();
  ExecOk("DELETE FROM Festivos");
  for (const QDate d : {QDate(2026, 4, 3), QDate(2026, 5, 1), QDate(2026, 12, 8)}) Festivo(d.year(), d.month(), d.day());
  struct Caso {
    long ingreso, termino;
    int anos, meses, dias;
    const char *adeudados, *pagar;
  } casos[] = {
      {DiaSerial(2025, 11, 29), DiaSerial(2026, 2, 28), 0, 3, 0, "4,00", "4,75"},
      {DiaSerial(2025, 12, 31), DiaSerial(2026, 2, 28), 0, 2, 0, "3,00", "3,50"},
      {DiaSerial(2024, 2, 29), DiaSerial(2026, 2, 28), 2, 0, 0, "30,00", "44,00"},
      {DiaSerial(2026, 1, 31), DiaSerial(2026, 4, 30), 0, 3, 0, "4,00", "6,75"},
      {DiaSerial(2026, 5, 31), DiaSerial(2026, 11, 30), 0, 6, 0, "8,00", "10,50"},
  };
  for (const Caso& c : casos) {
    const QString que = FmtFechaLarga(c.ingreso, 0) + QStringLiteral(" - ") + FmtFechaLarga(c.termino, 0);
    const double dev = RedondeaDec(1.25 * (12 * c.anos + c.meses + c.dias / 30.0), 2);
    const double owed = RedondeaDec(dev, 0);
    EXPECT_EQ(FmtMontoRegional(owed, 2), QLatin1String(c.adeudados)) << que.toStdString();
    ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2, VacaUsadas=0 WHERE idEmpl=41")
               .arg(c.ingreso)
               .arg(c.termino));
    Causa(41, Mov(41, c.termino), 4, 0, AnoMesDeDia(c.termino));
    FrmFiniquito f;
    Abre(f);
    f.Calcular();
    EXPECT_EQ(Linea(f, "Días adeudados"), QLatin1String(c.adeudados)) << que.toStdString();
    EXPECT_EQ(Linea(f, "Pagar desde"), FmtFechaLarga(c.termino + 1, 0)) << que.toStdString();
    EXPECT_EQ(Linea(f, "Días a pagar"), QLatin1String(c.pagar)) << que.toStdString();
  }
}

// Ana dismissed for the needs of the company (code 18) after a start on the
// 30th or 31st: a month of service that meets a month lacking the start's
// day ends on that month's last day, and the termination date is a day
// served, so 30 September 2020 to 20 March 2026 is 65 months and 20 days (5
// years and a fraction under six months: 5 years indemnified, not 6) and 31
// August 2020 to 1 March 2026 is 66 months and a day (a fraction over six
// months: 6).
TEST_P(FrmFiniquitoTest, SeveranceYearsOfAStartLateInTheMonth) {
  if (IsSkipped()) return;
  struct Caso {
    long ingreso, termino;
    const char *anosServicio, *anosIndem;
  } casos[] = {
      {DiaSerial(2020, 9, 30), DiaSerial(2026, 3, 20), "5,472", "5"},
      {DiaSerial(2020, 8, 31), DiaSerial(2026, 3, 1), "5,503", "6"},
      {DiaSerial(2020, 9, 15), DiaSerial(2026, 3, 20), "5,517", "6"},  // 66 months and 6 days
  };
  for (const Caso& c : casos) {
    const QString que = FmtFechaLarga(c.ingreso, 0) + QStringLiteral(" - ") + FmtFechaLarga(c.termino, 0);
    ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2 WHERE idEmpl=41").arg(c.ingreso).arg(c.termino));
    Causa(41, Mov(41, c.termino), 18, c.termino - 30, 202603);
    FrmFiniquito f;
    Abre(f);
    f.Calcular();
    EXPECT_EQ(Linea(f, "Años de Servicio"), QLatin1String(c.anosServicio)) << que.toStdString();
    EXPECT_EQ(Linea(f, "Años indemnización"), QLatin1String(c.anosIndem)) << que.toStdString();
  }
}

// The termination date is the last day served and counts: hired on 13 March
// 2024, last day 12 March 2025, twelve whole months (a month of service from
// the 13th ends on the 12th) and a year indemnified. Each case ends in March
// 2025, its figures taken from February 2025's payslip (computed with the
// month values of February 2026: the years do not depend on them).
TEST_P(FrmFiniquitoTest, YearsOfServiceCountTheLastDayServed) {
  if (IsSkipped()) return;
  for (const auto& [mes, de] : {std::pair{202501, 202601}, std::pair{202502, 202602}}) {
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) SELECT %1, ValorUF, ValorUTM, IMM, IMM18 "
                          "FROM UF WHERE AnoMes=%2")
               .arg(mes)
               .arg(de));
    GenImpuestosMes(mes, ScalarDbl(QStringLiteral("SELECT ValorUTM FROM UF WHERE AnoMes=%1").arg(mes)));
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                          "AsigFamPorTramo, idZona) VALUES (3, %1, 0, 0, 0.0093, 1, 0.0645, 0, 0)")
               .arg(mes));
    ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT %1, idAfp, Comision, "
                          "ComPens, ComSIS FROM ComisAFP WHERE AnoMes=%2")
               .arg(mes)
               .arg(de));
  }
  Sueldo(41, 202502, 4000000, 4.5);
  ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1 WHERE idEmpl=41").arg(DiaSerial(2015, 9, 10)));
  CalculaYGuarda(41, 202502);
  struct Caso {
    long ingreso, termino;
    const char *anosServicio, *anosIndem;
  } casos[] = {
      {DiaSerial(2024, 3, 13), DiaSerial(2025, 3, 12), "1,000", "1"},   // 12 months
      {DiaSerial(2017, 8, 31), DiaSerial(2025, 3, 1), "7,503", "8"},    // 90 months and 1 day
      {DiaSerial(2015, 9, 10), DiaSerial(2025, 3, 10), "9,503", "10"},  // 114 months and 1 day
      {DiaSerial(2015, 9, 10), DiaSerial(2025, 3, 9), "9,500", "9"},    // 114 months
      {DiaSerial(2024, 4, 14), DiaSerial(2025, 3, 14), "0,919", "0"},   // 11 months and 1 day
  };
  for (const Caso& c : casos) {
    const QString que = FmtFechaLarga(c.ingreso, 0) + QStringLiteral(" - ") + FmtFechaLarga(c.termino, 0);
    ExecOk(QStringLiteral("UPDATE Empleados SET FIngreso=%1, FTermino=%2 WHERE idEmpl=41").arg(c.ingreso).arg(c.termino));
    Causa(41, Mov(41, c.termino), 18, c.termino - 30, 202503);
    TestDialogs().clearShown();
    FrmFiniquito f;
    Abre(f);
    f.Calcular();
    EXPECT_EQ(Linea(f, "Años de Servicio"), QLatin1String(c.anosServicio)) << que.toStdString();
    EXPECT_EQ(Linea(f, "Años indemnización"), QLatin1String(c.anosIndem)) << que.toStdString();
  }
}

TEST_P(FrmFiniquitoTest, EditsMarkTheLinesTheSaveStores) {
  if (IsSkipped()) return;
  FrmFiniquito f;
  f.Prepara(QStringLiteral("41"));
  // No choice of fixed or variable yet.
  f.Calcular();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Seleccione si es un finiquito con sueldo Fijo o Variable."});
  EXPECT_TRUE(f.Grid->TextMatrix(1, 0).isEmpty());
  EXPECT_FALSE(f.Bt_CopyExcel->isEnabled());
  f.ck_Variable->SetValue(0);
  f.Calcular();
  const long total = TxtToDbl(Linea(f, "Finiquito a Pagar"));
  EXPECT_TRUE(f.la_Mod->isHidden());
  // Years: 45 becomes 40, more than served: told, kept.
  ASSERT_TRUE(Edita(f, 8, "45"));
  EXPECT_EQ(Linea(f, "Años indemnización"), "40");
  EXPECT_EQ(TestDialogs().messages().last(),
            "Atención\r\nLos años de indemnización ingresados son más que los años de servicio.");
  EXPECT_TRUE(Negrita(f, 8));
  EXPECT_FALSE(f.la_Mod->isHidden());
  EXPECT_EQ(Linea(f, "Indemnización años de servicio"), "143.246.280");  // 40 × 3,581,157
  // Typed back to its first value: no longer marked.
  ASSERT_TRUE(Edita(f, 8, "11"));
  EXPECT_FALSE(Negrita(f, 8));
  EXPECT_FALSE(f.la_Mod->isHidden());
  // Days: 500 becomes 400,00, more than twice the days owed: told, kept.
  ASSERT_TRUE(Edita(f, 10, "500"));
  EXPECT_EQ(Linea(f, "Días a pagar"), "400,00");
  EXPECT_EQ(TestDialogs().messages().last(),
            "Atención\r\nLos días de vacaciones a pagar ingresados son más del doble de los días adeudados.");
  ASSERT_TRUE(Edita(f, 10, "7,79"));
  EXPECT_FALSE(Negrita(f, 10));
  EXPECT_EQ(TxtToDbl(Linea(f, "Finiquito a Pagar")), total);
  // The discount is typed as a positive amount and lowers the total.
  ASSERT_TRUE(Edita(f, 11, "50000"));
  EXPECT_EQ(Linea(f, "Descuento AFC aporte Empleador"), "-50.000");
  const long conAfc = total + AfcCuenta() - 50000;
  EXPECT_EQ(TxtToDbl(Linea(f, "Finiquito a Pagar")), conAfc);
  // Alimony left empty stays empty and counts 0.
  ASSERT_TRUE(Edita(f, 12, ""));
  EXPECT_EQ(Linea(f, "Retención Alimentos"), "");
  EXPECT_EQ(TxtToDbl(Linea(f, "Finiquito a Pagar")), conAfc);
  ASSERT_TRUE(Edita(f, 1, "4100000"));
  EXPECT_TRUE(Negrita(f, 1));
  TestDialogs().answer(MsgResult::Yes);  // saved as changed by the user
  ASSERT_TRUE(f.Guardar());
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(
      "Se guardarán los valores de la propuesta indicando que alguno de ellos fue modificado por usted."));
  EXPECT_EQ(Col("SBase").toLong(), 4100000L);
  for (const char* c : {"BFijos", "Gratif", "Colac", "Moviliz", "BVariab", "SemCorr", "TopeAnual", "AnosIndem",
                        "DiasVacPagar", "RetAlimentos"})
    EXPECT_EQ(Col(c), QStringLiteral("<NULL>")) << c;
  EXPECT_EQ(Col("AFC").toLong(), -50000);
  EXPECT_EQ(Col("Modif").toLong(), 1);
  EXPECT_EQ(Col("Finiquito").toLong(), TxtToDbl(Linea(f, "Finiquito a Pagar")));
  const QString guardado = Col("Finiquito");

  // "Obtener": the saved changes come back marked, and a second save keeps them.
  FrmFiniquito g;
  g.Prepara(QStringLiteral("41"));
  g.Obtener();
  EXPECT_EQ(g.ck_Variable->Value(), 0);
  EXPECT_FALSE(g.la_Mod->isHidden());
  EXPECT_EQ(Linea(g, "Sueldo Base"), "4.100.000");
  EXPECT_TRUE(Negrita(g, 1));
  EXPECT_TRUE(Negrita(g, 11));
  EXPECT_FALSE(Negrita(g, 8));
  EXPECT_EQ(Linea(g, "Finiquito a Pagar"), FmtMontoRegional(guardado.toDouble(), 0));
  EXPECT_FALSE(g.bt_Save->isEnabled());
  ASSERT_TRUE(Edita(g, 4, "10000"));
  TestDialogs().answer(MsgResult::Yes);
  ASSERT_TRUE(g.Guardar());
  EXPECT_EQ(Col("SBase").toLong(), 4100000L);
  EXPECT_EQ(Col("Colac").toLong(), 10000L);
  EXPECT_EQ(Col("AFC").toLong(), -50000);
  // Typing the computed value back clears the mark: the next save stores NULL.
  ASSERT_TRUE(Edita(g, 1, "4000000"));
  EXPECT_FALSE(Negrita(g, 1));
  TestDialogs().answer(MsgResult::Yes);
  ASSERT_TRUE(g.Guardar());
  EXPECT_EQ(Col("SBase"), QStringLiteral("<NULL>"));
  // Copied with its caption, the mark and the name.
  QApplication::clipboard()->clear();
  g.Copiar();
  const QString clip = QApplication::clipboard()->text();
  EXPECT_TRUE(clip.startsWith("Propuesta Finiquito\r\nPropuesta Modificada por el Usuario\r\nSr. Rojas Diaz, Ana")) << clip.toStdString();
  EXPECT_TRUE(clip.contains("Finiquito a Pagar"));
}

TEST_P(FrmFiniquitoTest, WritesNeedThePrivilegeAndAFailureStoresNothing) {
  if (IsSkipped()) return;
  {
    SCOPED_TRACE("without the privilege to enter pay data");
    gPrivilegios = kPrivAdministrador & ~PrivIngRemun;
    FrmFiniquito f;
    Abre(f);
    f.Calcular();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Guardar());
    EXPECT_EQ(TestDialogs().messages().last(), "Este usuario no tiene privilegio para modificar estos datos.");
    // Printing saves first: refused too, and the document is not opened.
    int abierto = 0;
    gFrmPrtDocEdit = [&](const QString&, long, long, int, bool, const QString&) { return ++abierto; };
    TestDialogs().answer(MsgResult::Yes);
    TestDialogs().answer(MsgResult::Ok);
    f.ImprimirFiniquito();
    EXPECT_EQ(abierto, 0);
    EXPECT_EQ(Col("FCalc"), QStringLiteral("<NULL>"));
    gPrivilegios = kPrivAdministrador;
  }
  {
    SCOPED_TRACE("a statement that fails");
    TestDialogs().clearShown();
    Rechaza(QStringLiteral("CausaFiniq"), QStringLiteral("UPDATE"));
    FrmFiniquito f;
    Abre(f);
    f.Calcular();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Guardar());
    EXPECT_EQ(TestDialogs().messages().size(), 1) << TestDialogs().messages().join('|').toStdString();
    EXPECT_TRUE(f.bt_Save->isEnabled());
    EXPECT_EQ(Col("FCalc"), QStringLiteral("<NULL>"));
    EXPECT_EQ(Col("Finiquito"), QStringLiteral("<NULL>"));
  }
}

TEST_P(FrmFiniquitoTest, PrintingSavesFirstAndOpensTheSettlementDocument) {
  if (IsSkipped()) return;
  struct Llamada {
    QString nombre;
    long idEmpl = 0, anoMes = 0;
    int tipo = 0;
    bool limpia = false;
    QString total, enPalabras;
  };
  std::vector<Llamada> llamadas;
  InitCamposPlantilla();
  gFrmPrtDocEdit = [&](const QString& nombre, long idEmpl, long anoMes, int tipo, bool limpia, const QString&) {
    // What the document dialog merges: the saved row.
    ClearDocFieldValues();
    FillDocFieldsEmpl(idEmpl, anoMes, 1, tipo);
    Llamada l{nombre, idEmpl, anoMes, tipo, limpia};
    for (int i = 0; i < gCamposDocN; ++i) {
      const QString& tag = gCamposDoc[size_t(i)].Tag;
      if (tag.compare(QLatin1String("<TotFiniquito>"), Qt::CaseInsensitive) == 0) l.total = gCamposDoc[size_t(i)].Valor;
      if (tag.compare(QLatin1String("<TxTotFiniquito>"), Qt::CaseInsensitive) == 0) l.enPalabras = gCamposDoc[size_t(i)].Valor;
    }
    llamadas.push_back(l);
    return 0;
  };
  FrmFiniquito f;
  Abre(f);
  f.Calcular();
  // Right after "Calcular" the data must be saved first; No prints nothing.
  TestDialogs().answer(MsgResult::No);
  f.ImprimirFiniquito();
  EXPECT_EQ(TestDialogs().messages().last(),
            "Antes de imprimir el finiquito, es necesario grabar los datos.\r\n\r\n¿Desea continuar?");
  EXPECT_TRUE(llamadas.empty());
  EXPECT_EQ(Col("FCalc"), QStringLiteral("<NULL>"));
  TestDialogs().answer(MsgResult::Yes);
  f.ImprimirFiniquito();
  ASSERT_EQ(llamadas.size(), 1u);
  const Llamada& l = llamadas[0];
  EXPECT_EQ(l.nombre, "Rojas Diaz, Ana");
  EXPECT_EQ(l.idEmpl, 41);
  EXPECT_EQ(l.anoMes, 202603);
  EXPECT_EQ(l.tipo, 2);
  EXPECT_TRUE(l.limpia);
  EXPECT_EQ(l.total, Linea(f, "Finiquito a Pagar"));
  EXPECT_TRUE(l.enPalabras.contains(QStringLiteral("millones"), Qt::CaseInsensitive)) << l.enPalabras.toStdString();
  EXPECT_FALSE(Col("FCalc").startsWith('<'));
  // Once saved (or after "Obtener") it opens the document at once.
  const int antes = TestDialogs().messages().size();
  f.ImprimirFiniquito();
  EXPECT_EQ(llamadas.size(), 2u);
  EXPECT_EQ(TestDialogs().messages().size(), antes);
}

// What the proposal cannot do without: each stops with its message and
// computes nothing (each case keeps what the cases before it removed).
TEST_P(FrmFiniquitoTest, MissingDataStopsTheProposal) {
  if (IsSkipped()) return;
  struct Caso {
    const char* nombre;
    QString sql;
    bool obtener;
    QString mensaje;
  };
  const Caso casos[] = {
      {"no saved proposal to load", QString(), true,
       QStringLiteral("No se encontró el cálculo de finiquito, recuerde que debe guardarlo después de calcular o hacer "
                      "modificaciones.")},
      {"no termination movement", QStringLiteral("DELETE FROM MovPersonal"), false,
       QStringLiteral("Falta el movimiento de Retiro, debe haber sido eliminado por error. Para ingresarlo puede usar el "
                      "menú Empleados >> Movimiento Personal.")},
      {"no UF for the month before the termination", QStringLiteral("DELETE FROM UF WHERE AnoMes=202602"), false,
       QStringLiteral("Falta el valor de la UF de ") + FmtAnoMes(202602, 0) + QStringLiteral(".")},
      {"termination before the hire date (a stray import)",
       QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=41").arg(DiaSerial(2015, 8, 16)), false,
       QStringLiteral("La fecha de término (") + FmtFechaLarga(DiaSerial(2015, 8, 16), 0) +
           QStringLiteral(") es anterior a la fecha de ingreso (") + FmtFechaLarga(DiaSerial(2015, 8, 31), 0) +
           QStringLiteral("). Corrija las fechas en la ficha del empleado para calcular el finiquito.")},
      {"no termination date", QStringLiteral("UPDATE Empleados SET FTermino=0 WHERE idEmpl=41"), false,
       QStringLiteral("Este trabajador no está finiquitado.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.sql.isEmpty()) ExecOk(c.sql);
    TestDialogs().clearShown();
    FrmFiniquito f;
    Abre(f);
    if (c.obtener) f.Obtener();
    else f.Calcular();
    EXPECT_EQ(TestDialogs().messages(), QStringList{c.mensaje});
    EXPECT_TRUE(f.Grid->TextMatrix(1, 0).isEmpty());
    EXPECT_FALSE(f.bt_Save->isEnabled());
  }
}

TEST_P(FrmFiniquitoTest, AMissingCauseIsEnteredInTheCauseEditor) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("DELETE FROM CausaFiniq"));
  FrmFiniquito f;
  Abre(f);
  // No: nothing computed.
  TestDialogs().answer(MsgResult::No);
  f.Calcular();
  EXPECT_EQ(TestDialogs().messages().last(), "Falta indicar la causal de término de contrato.\r\n¿Desea ingresarla?");
  EXPECT_TRUE(f.Grid->TextMatrix(1, 0).isEmpty());
  // Yes: the cause editor opens for the movement's month and the employee.
  TestDialogs().answer(MsgResult::Yes);
  bool visto = false;
  QTimer::singleShot(0, [&] {
    auto* c = qobject_cast<FrmCausalFin*>(QApplication::activeModalWidget());
    if (!c) return;
    visto = true;
    const int r = FrmCausalFin::kFila0;
    EXPECT_TRUE(FiniqElige(c->Grid, r, 0, FmtFechaLarga(fTermino, 0)));
    EXPECT_TRUE(FiniqElige(c->Grid, r, 2, QStringLiteral("Art. 161 Inciso Segundo")));
    EXPECT_TRUE(c->Aceptar());
  });
  f.Calcular();
  EXPECT_TRUE(visto);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT AnoMes FROM CausaFiniq WHERE idEmpl=41")), 202603);
  EXPECT_TRUE(Linea(f, "Causal").startsWith(QStringLiteral("Desahucio")));
  EXPECT_EQ(Linea(f, "Fecha Aviso"), "");
  EXPECT_EQ(Linea(f, "Años indemnización"), "11");
}

TEST_P(FrmFiniquitoTest, TheEmployeeListOpensTheProposal) {
  if (IsSkipped()) return;
  InstallEmployeeForms();
  FrmListaEmpl l;
  l.FormLoad();
  l.ch_Inactivos->SetValue(1);
  l.bt_Buscar->click();
  int fila = -1;
  for (int r = l.Grid->FixedRows(); r < l.Grid->Rows(); ++r)
    if (l.Grid->TextMatrix(r, FrmListaEmpl::C_ID) == QStringLiteral("41")) fila = r;
  ASSERT_GT(fila, 0);
  l.Grid->SetRow(fila);
  TestDialogs().answer(MsgResult::Yes);
  QString nombre;
  QTimer::singleShot(0, [&] {
    auto* f = qobject_cast<FrmFiniquito*>(QApplication::activeModalWidget());
    if (!f) return;
    nombre = f->tx_Nombre->Text();
    f->bt_Close->click();
  });
  l.bt_Finiquito->click();
  EXPECT_EQ(nombre, QStringLiteral("Sr. Rojas Diaz, Ana"));
}

// Pictures of both windows when ZDR_SCREENSHOT_DIR names a folder.
TEST_P(FrmFiniquitoTest, Pictures) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  const auto foto = [](QWidget& w, const QString& file) {
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(file);
    w.hide();
  };
  {
    FrmFiniquito f;
    Abre(f);
    f.show();
    f.Calcular();
    ASSERT_TRUE(Edita(f, 1, "4100000"));
    f.Grid->SetRow(f.FilaLinea(1));
    foto(f, dir + QStringLiteral("/FrmFiniquito.png"));
  }
  {
    Causa(41, Mov(41, DiaSerial(2024, 5, 31)), 3, DiaSerial(2024, 5, 1), 202405);
    FrmCausalFin c;
    c.Prepara(202603, 41);
    c.show();
    FiniqEdita(c.Grid, FrmCausalFin::kFila0, 1, QStringLiteral("05/03/2026"));
    foto(c, dir + QStringLiteral("/FrmCausalFin.png"));
  }
}

// A clerk's look at the November case under a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb) when ZDR_SCREENSHOT_DIR names a folder: the main
// window's "Reportes" menu, "Finiquitados o Contratados..." on November 2026
// with "Finiquitados", Luis's row, "Finiquito", "Fijo" and "Calcular"; the
// whole screen is saved at each step.
TEST_P(FrmFiniquitoTest, ClerkTrialOfADailyWageLeavingInNovember) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one trial is enough";
  QDir().mkpath(dir);
  LuisHastaNoviembre2026();
  gAnoMesActual = 202611;
  gEmprRazonSoc = QStringLiteral("COMERCIAL SUR LTDA");
  InstallEmployeeForms();
  const auto pantalla = [&](const QString& nombre) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + nombre)) << nombre.toStdString();
  };
  FrmMain frm;
  frm.EnableMainButtons(true);  // company 3 open, as after choosing it
  frm.show();
  auto* menu = frm.findChild<QMenu*>(QStringLiteral("MR__Reportes"));
  ASSERT_NE(menu, nullptr);
  menu->popup(frm.mapToGlobal(QPoint(200, 30)));
  pantalla(QStringLiteral("1-menu-reportes.png"));
  menu->hide();
  auto* entrada = frm.findChild<QAction*>(QStringLiteral("MR_Finiquitados"));
  ASSERT_NE(entrada, nullptr);
  int etapa = 0;
  QMap<QString, QString> lineas;
  QTimer paso;
  paso.setInterval(50);
  QObject::connect(&paso, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (etapa == 0 && w->objectName() == QStringLiteral("FrmFiniquitados")) {
      etapa = 1;
      auto* f = static_cast<FrmFiniquitados*>(w);
      if (f->Ck_Finiq->Value() == 0) f->Ck_Finiq->click();
      f->findChild<CommandButton*>(QStringLiteral("bt_Buscar"))->click();
      auto* g = f->findChild<FlexGrid*>(QStringLiteral("Grid"));
      for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1).contains(QStringLiteral("Soto"), Qt::CaseInsensitive)) g->SetRow(r);
      pantalla(QStringLiteral("2-finiquitados-noviembre.png"));
      TestDialogs().answer(MsgResult::Yes);  // the Art. 9 notice
      QTimer::singleShot(0, f->bt_Finiquito, &QPushButton::click);
    } else if (etapa == 1 && w->objectName() == QStringLiteral("FrmFiniquito")) {
      etapa = 2;
      auto* f = static_cast<FrmFiniquito*>(w);
      f->ck_Variable->SetValue(0);
      f->bt_Calc->click();
      for (int r = 1; r < f->Grid->Rows(); ++r) lineas[f->Grid->TextMatrix(r, 0)] = f->Grid->TextMatrix(r, 1);
      pantalla(QStringLiteral("3-propuesta-finiquito.png"));
      f->Grid->SetTopRow(std::max(1, f->Grid->Rows() - 20));
      pantalla(QStringLiteral("4-propuesta-finiquito-final.png"));
      f->bt_Close->click();
    } else if (etapa == 2 && w->objectName() == QStringLiteral("FrmFiniquitados")) {
      etapa = 3;
      w->close();
    }
  });
  paso.start();
  ASSERT_TRUE(entrada->isEnabled());
  entrada->trigger();
  paso.stop();
  EXPECT_EQ(etapa, 3);
  EXPECT_EQ(lineas.value(QStringLiteral("Mes completo")), FmtAnoMes(202610, 0));
  EXPECT_EQ(lineas.value(QStringLiteral("Sueldo Base")), QStringLiteral("567.000"));
  EXPECT_EQ(lineas.value(QStringLiteral("Salario Indemnizaciones")), QStringLiteral("877.500"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmFiniquitoTest);
