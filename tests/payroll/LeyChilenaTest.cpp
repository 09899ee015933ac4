// A payroll clerk's month worked out by hand from Chilean law and held
// against the engine and the payslip it stores, on both engines.
//
// Month: March 2026, company 3, 31 calendar days. Every legal value comes from
// the seed a new database is given (data/seed, loaded here through its own
// manifest, as the program does when it makes a base):
//   UF at month end 39,841.72; UTM 69,889; minimum monthly income 539,000.
//   AFP commissions: Capital 1.44 %, Habitat 1.27 %, Modelo 0.58 %,
//   ProVida 1.45 %, Uno 0.46 %; SIS 1.54 % (employer, DL 3.500 art. 59).
// Caps (the engine's legal tables, Superintendencia de Pensiones 2026):
//   AFP and health 90.0 UF = 3,585,754.80 -> 3,585,755 pesos;
//   unemployment insurance 135.2 UF = 5,386,600.54 -> 5,386,601 pesos.
// Legal gratification (Labour Code art. 50): 25 % of the month's pay, at most
//   4.75 minimum incomes a year: 4.75 x 539,000 / 12 = 213,354.17 -> 213,354.
// Single second-category tax (Income Tax Law art. 43, brackets in UTM):
//   up to 13.5 UTM (943,501.50) exempt; 13.5-30 UTM 4 % less 0.54 UTM
//   (37,740.06); 30-50 UTM 8 % less 1.74 UTM; 50-70 UTM (3,494,450.01 to
//   4,892,230) 13.5 % less 4.49 UTM (313,801.61).
// Taxable base = taxable pay - pension (10 % + commission) - the worker's
//   unemployment insurance - health (up to 7 % of the capped pay).
// Unemployment insurance (Law 19.728 art. 5): indefinite contract 0.6 %
//   worker + 2.4 % employer; fixed term 3 % employer only.
// Accident insurance (Law 16.744): basic 0.90 % + 0.03 % = 0.93 %, employer.
// Weekly hours 44 (Law 21.561, in force from April 2024 to April 2026).
// Family allowance: the seed holds no brackets (the clerk types them or
//   fetches them into the month's parameters); the brackets typed here are
//   A 22,007 up to 620,251, B 13,505 up to 905,941, C 4,267 up to 1,412,957,
//   D nothing. It is paid on top of the net pay, prorated by the days paid
//   when they are fewer than 25.
#include <gtest/gtest.h>

#include <QMap>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "Liquidacion.h"
#include "PayrollTestSupport.h"
#include "SaveLiq.h"
#include "Schema.h"
#include "TestSupport.h"

namespace {

constexpr int kMesLey = 202603;

struct Empleado {
  int id;
  const char* nombre;
  const char* afp;     // as the seed names it
  const char* isapre;  // nullptr: FONASA
  double planUf;
  int indefinido;  // 1 indefinite, 0 fixed term
  int ingreso;  // hire date as yyyymmdd
  int sueldo;
  double horasExt;
  int colac, moviliz;
  int cargas, tramo;
  int horasSem = 44;
};

struct Esperado {
  int id;
  const char* que;
  QMap<QString, double> cols;  // stored payslip (Resumen) columns
};

class LeyChilenaTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    gAnoMesActual = kMesLey;
    // The monthly legal values a new database is given.
    QString err;
    QSqlDatabase db = conn()->Database();
    ASSERT_GT(SchemaLoadManifest(db, QStringLiteral(":/data/seed/indicadores.manifest"), &err), 0) << err.toStdString();
    // No tax brackets yet, as in a new database: the first tax makes them
    // from the seeded UTM.
    // No compensation fund; basic accident-insurance rate 0.93 %; family
    // allowance by bracket.
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                          "AsigFamPorTramo, idZona) VALUES (3, %1, 0, 0, 0.0093, 0, 0, 1, 0)")
               .arg(kMesLey));
    const int tramos[4][3] = {{22007, 0, 620251}, {13505, 620251, 905941}, {4267, 905941, 1412957}, {0, 1412957, 999999999}};
    for (int i = 0; i < 4; ++i)
      ExecOk(QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES "
                            "(%1, %2, %3, %4, %5, 1)")
                 .arg(kMesLey)
                 .arg(i + 1)
                 .arg(tramos[i][0])
                 .arg(tramos[i][1])
                 .arg(tramos[i][2]));
    TestDialogs().setAutoOk(true);
  }
  // Computes and stores employee id's payslip of the month, then holds the
  // stored columns (Resumen) against cols.
  void CalculaYCompara(int id, const QMap<QString, double>& cols) {
    RegLiqEmpl r;
    r.idEmpl = id;
    r.AnoMes = kMesLey;
    TestDialogs().clearShown();
    ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false)) << TestDialogs().messages().join(QStringLiteral(" | ")).toStdString();
    r.GrabaResumen = true;
    ASSERT_TRUE(SaveLiqResumen(r));
    for (auto it = cols.begin(); it != cols.end(); ++it)
      EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT %1 FROM Resumen WHERE idEmpresa=3 AND idEmpl=%2 AND AnoMes=%3")
                              .arg(it.key())
                              .arg(id)
                              .arg(kMesLey)),
                it.value())
          << it.key().toStdString();
  }
  void TearDown() override {
    gAnoMesActual = 0;
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    PayrollFullDbTest::TearDown();
  }

  static int IdDe(const QString& tabla, const QString& idCol, const QString& nomCol, const QString& nombre) {
    return static_cast<int>(
        ScalarDbl(QStringLiteral("SELECT %1 FROM %2 WHERE %3='%4'").arg(idCol, tabla, nomCol, nombre)));
  }

  static void Alta(const Empleado& e) {
    const int afp = IdDe(QStringLiteral("AFP"), QStringLiteral("idAFP"), QStringLiteral("AFP"), QLatin1String(e.afp));
    ASSERT_GT(afp, 0) << e.afp;
    const int isapre = e.isapre ? IdDe(QStringLiteral("Isapres"), QStringLiteral("idIsapre"), QStringLiteral("Isapre"),
                                       QString::fromUtf8(e.isapre))
                                : 1;
    ASSERT_GT(isapre, 0);
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, FIngreso, FTermino, idAFP, idIsapre, "
                          "Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, NoLibroRemu) VALUES (%1, 3, '%1', "
                          "'Sr.', '%2', %3, 0, %4, %5, %6, 0, 1, 0, %7, 0, 0)")
               .arg(e.id)
               .arg(QLatin1String(e.nombre))
               .arg(DiaSerial(e.ingreso / 10000, e.ingreso / 100 % 100, e.ingreso % 100))
               .arg(afp)
               .arg(isapre)
               .arg(e.indefinido)
               .arg(DiaSerial(1988, 4, 12)));
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, %1, %2, %3, %4, 0, 0)")
               .arg(kMesLey)
               .arg(e.id)
               .arg(isapre)
               .arg(e.planUf));
    // Gratific -1: the legal gratification.
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Gratific, Bono, Colac, "
                          "Moviliz, HorasExt, DiasMensuales, HorasSem, DiasSemana, DiasNoTrab, NCargasFam, NCargasMat, "
                          "NCargasInv, TramoAsigFam) VALUES (3, %1, %2, 1, %3, -1, 0, %4, %5, %6, 0, %9, 5, 0, %7, 0, 0, %8)")
               .arg(kMesLey)
               .arg(e.id)
               .arg(e.sueldo)
               .arg(e.colac)
               .arg(e.moviliz)
               .arg(e.horasExt)
               .arg(e.cargas)
               .arg(e.tramo)
               .arg(e.horasSem));
  }
};

// The employees of the month. 51 earns above the pension cap, 52 has a
// fixed-term contract, 53 an Isapre plan in UF above the 7 %, 54 was hired on
// 16 March, 55 worked ten hours of overtime, 56 earns above both caps and pays
// tax in the 35 % bracket, 57 works part time (30 hours a week), 58 has a
// fixed-term contract whose employer unemployment insurance ends in a half.
const Empleado kEmpleados[] = {
    {51, "MARTA FUENTES", "Capital", nullptr, 0, 1, 20190301, 4500000, 0, 60000, 40000, 0, 0},
    {52, "PEDRO VERA", "Modelo", nullptr, 0, 0, 20260105, 660000, 0, 0, 30000, 1, 2},
    {53, "CLARA MUNOZ", "Habitat", "Isapre Banmédica", 5.2, 1, 20210802, 1800000, 0, 50000, 0, 0, 0},
    {54, "JUAN TAPIA", "Uno", nullptr, 0, 1, 20260316, 900000, 0, 40000, 30000, 2, 1},
    {55, "ROSA DIAZ", "ProVida", nullptr, 0, 1, 20230601, 750000, 10, 0, 20000, 0, 0},
    {56, "ANDRES SOTO", "PlanVital", nullptr, 0, 1, 20150105, 9000000, 0, 0, 0, 0, 0},
    {57, "LUCIA PARRA", "Habitat", nullptr, 0, 1, 20240902, 800000, 0, 0, 0, 0, 0, 30},
    {58, "TOMAS REYES", "Modelo", nullptr, 0, 0, 20250602, 729000, 0, 0, 0, 0, 0},
};

const Esperado kEsperados[] = {
    // 51, above the cap, indefinite, Capital 1.44 %, FONASA.
    // Gratification: 25 % x 4,500,000 = 1,125,000 > 213,354 -> 213,354.
    // Taxable 4,500,000 + 213,354 = 4,713,354; capped 3,585,755.
    // AFP 11.44 % x 3,585,755 = 410,210.37 -> 410,210.
    // Health 7 % x 3,585,755 = 251,002.85 -> 251,003.
    // Unemployment base min(4,713,354; 5,386,601) = 4,713,354:
    //   worker 0.6 % = 28,280.12 -> 28,280; employer 2.4 % = 113,120.50 -> 113,120.
    // SIS 1.54 % x 3,585,755 = 55,220.63 -> 55,221 (employer).
    // Tax base 4,713,354 - 410,210 - 28,280 - 251,003 = 4,023,861 (57.6 UTM):
    //   13.5 % = 543,221.24 - 313,801.61 = 229,419.63 -> 229,420.
    // Non-taxable 60,000 + 40,000 = 100,000; total earnings 4,813,354.
    // Deductions 410,210 + 251,003 + 28,280 + 229,420 = 918,913; net 3,894,441.
    // Accident 0.93 % x 3,585,755 = 33,347.52 -> 33,348.
    {51,
     "sobre el tope",
     {{"Gratif", 213354},
      {"TotTribut", 4713354},
      {"ImponPrev", 3585755},
      {"AFP", 410210},
      {"Isapre", 251003},
      {"AdicIsapre", 0},
      {"ImponSegCes", 4713354},
      {"SegCes", 28280},
      {"SegCesEmpl", 113120},
      {"ImponSIS", 3585755},
      {"CotSISEmpr", 55221},
      {"CotSISEmpl", 0},
      {"BImponImpUnic", 4023861},
      {"Impto", 229420},
      {"TotNoTribut", 100000},
      {"TotalHaberes", 4813354},
      {"TotDescuentos", 918913},
      {"AsigFamiliar", 0},
      {"Liquido", 3894441},
      {"SegAcc", 33348}}},
    // 52, fixed term, Modelo 0.58 %, FONASA, one dependant in bracket B.
    // Gratification 25 % x 660,000 = 165,000; taxable 825,000.
    // AFP 10.58 % = 87,285. Health 7 % = 57,750.
    // Unemployment: worker nothing, employer 3 % = 24,750.
    // SIS 1.54 % = 12,705.
    // Tax base 825,000 - 87,285 - 57,750 = 679,965 (9.7 UTM): exempt.
    // Earnings 825,000 + 30,000 = 855,000; deductions 145,035;
    // sub-total 709,965 + family allowance 13,505 = 723,470.
    // Accident 0.93 % = 7,672.50 -> 7,673 (a half goes up).
    {52,
     "plazo fijo",
     {{"Gratif", 165000},
      {"TotTribut", 825000},
      {"ImponPrev", 825000},
      {"AFP", 87285},
      {"Isapre", 57750},
      {"SegCes", 0},
      {"SegCesEmpl", 24750},
      {"CotSISEmpr", 12705},
      {"BImponImpUnic", 679965},
      {"Impto", 0},
      {"TotalHaberes", 855000},
      {"TotDescuentos", 145035},
      {"SubLiquido", 709965},
      {"AsigFamiliar", 13505},
      {"Liquido", 723470},
      {"SegAcc", 7673}}},
    // 53, Isapre plan of 5.2 UF, indefinite, Habitat 1.27 %.
    // Gratification 25 % x 1,800,000 = 450,000 > 213,354 -> 213,354;
    // taxable 2,013,354 (below the cap).
    // AFP 11.27 % = 226,905.00 -> 226,905.
    // Plan 5.2 x 39,841.72 = 207,176.94 -> 207,177; 7 % = 140,934.78 ->
    //   140,935; additional 66,242 (the worker pays the whole plan).
    // Unemployment 0.6 % = 12,080.12 -> 12,080; employer 2.4 % = 48,320.50 -> 48,320.
    // SIS 1.54 % = 31,005.65 -> 31,006.
    // Health deducted for tax: the whole plan (below 7 % of the cap, 251,003).
    // Tax base 2,013,354 - 226,905 - 12,080 - 207,177 = 1,567,192 (22.4 UTM):
    //   4 % = 62,687.68 - 37,740.06 = 24,947.62 -> 24,948.
    // Earnings 2,013,354 + 50,000 = 2,063,354;
    // deductions 226,905 + 207,177 + 12,080 + 24,948 = 471,110; net 1,592,244.
    // Accident 0.93 % = 18,724.19 -> 18,724.
    {53,
     "isapre en UF",
     {{"Gratif", 213354},
      {"TotTribut", 2013354},
      {"ImponPrev", 2013354},
      {"AFP", 226905},
      {"Isapre", 207177},
      {"AdicIsapre", 66242},
      {"SegCes", 12080},
      {"SegCesEmpl", 48320},
      {"CotSISEmpr", 31006},
      {"BImponImpUnic", 1567192},
      {"Impto", 24948},
      {"TotalHaberes", 2063354},
      {"TotDescuentos", 471110},
      {"Liquido", 1592244},
      {"SegAcc", 18724}}},
    // 54, hired on 16 March: 16 days (16 to 31 March) of the 30-day month
    // paid, indefinite, Uno 0.46 %, FONASA, two dependants in bracket A.
    // Days not worked 15; pay 900,000 / 30 x 16 = 480,000 (420,000 less).
    // Gratification 25 % x 480,000 = 120,000; taxable 600,000.
    // Meal 40,000 x 16/30 = 21,333.33 -> 21,333; transport 30,000 x 16/30 = 16,000.
    // AFP 10.46 % = 62,760. Health 7 % = 42,000.
    // Unemployment 0.6 % = 3,600; employer 2.4 % = 14,400. SIS 1.54 % = 9,240.
    // Tax base 600,000 - 62,760 - 3,600 - 42,000 = 491,640: exempt.
    // Earnings 600,000 + 37,333 = 637,333; deductions 108,360; sub-total 528,973.
    // Family allowance 2 x 22,007 = 44,014, prorated (16 days < 25):
    //   44,014 / 30 x 16 = 23,474.13 -> 23,474; net 552,447.
    // Accident 0.93 % = 5,580.
    {54,
     "ingreso a mitad de mes",
     {{"SueldoBase", 900000},
      {"ValNoTrab", 420000},
      {"DiasTrabLib", 16},
      {"Gratif", 120000},
      {"TotTribut", 600000},
      {"Colac", 21333},
      {"Moviliz", 16000},
      {"AFP", 62760},
      {"Isapre", 42000},
      {"SegCes", 3600},
      {"SegCesEmpl", 14400},
      {"CotSISEmpr", 9240},
      {"BImponImpUnic", 491640},
      {"Impto", 0},
      {"TotalHaberes", 637333},
      {"TotDescuentos", 108360},
      {"SubLiquido", 528973},
      {"AsigFamiliar", 23474},
      {"Liquido", 552447},
      {"SegAcc", 5580}}},
    // 55, ten hours of overtime, 44-hour week, ProVida 1.45 %, FONASA.
    // Hour: 750,000 / 30 x 28 / (4 x 44) = 3,977.27; overtime 50 % on top:
    //   10 x 3,977.27 x 1.5 = 59,659.05 -> 59,659.
    // Gratification 25 % x (750,000 + 59,659) = 202,414.75 -> 202,415.
    // Taxable 750,000 + 59,659 + 202,415 = 1,012,074.
    // AFP 11.45 % = 115,882.47 -> 115,882. Health 7 % = 70,845.18 -> 70,845.
    // Unemployment 0.6 % = 6,072.44 -> 6,072; employer 2.4 % = 24,289.78 -> 24,290.
    // SIS 1.54 % = 15,585.94 -> 15,586.
    // Tax base 1,012,074 - 115,882 - 6,072 - 70,845 = 819,275 (11.7 UTM): exempt.
    // Earnings 1,032,074; deductions 192,799; net 839,275.
    // Accident 0.93 % = 9,412.29 -> 9,412.
    {55,
     "horas extra",
     {{"HorasExt", 59659},
      {"Gratif", 202415},
      {"TotTribut", 1012074},
      {"AFP", 115882},
      {"Isapre", 70845},
      {"SegCes", 6072},
      {"SegCesEmpl", 24290},
      {"CotSISEmpr", 15586},
      {"BImponImpUnic", 819275},
      {"Impto", 0},
      {"TotalHaberes", 1032074},
      {"TotDescuentos", 192799},
      {"Liquido", 839275},
      {"SegAcc", 9412}}},
    // 56, above both caps, indefinite, PlanVital 1.16 %, FONASA.
    // Gratification capped at 213,354; taxable 9,213,354.
    // AFP 11.16 % x 3,585,755 = 400,170.26 -> 400,170. Health 251,003.
    // Unemployment on the cap of 5,386,601: worker 0.6 % = 32,319.61 ->
    //   32,320; employer 2.4 % = 129,278.42 -> 129,278.
    // Tax base 9,213,354 - 400,170 - 32,320 - 251,003 = 8,529,861 (122.0 UTM,
    //   bracket 120-310 UTM): 35 % = 2,985,451.35 - 23.32 UTM (1,629,811.48)
    //   = 1,355,639.87 -> 1,355,640.
    // Deductions 400,170 + 251,003 + 32,320 + 1,355,640 = 2,039,133; net 7,174,221.
    {56,
     "sobre ambos topes",
     {{"TotTribut", 9213354},
      {"ImponPrev", 3585755},
      {"AFP", 400170},
      {"Isapre", 251003},
      {"ImponSegCes", 5386601},
      {"SegCes", 32320},
      {"SegCesEmpl", 129278},
      {"CotSISEmpr", 55221},
      {"BImponImpUnic", 8529861},
      {"Impto", 1355640},
      {"TotalHaberes", 9213354},
      {"TotDescuentos", 2039133},
      {"Liquido", 7174221},
      {"SegAcc", 33348}}},
    // 57, part time: 30 of the 44 hours of the full legal week, Habitat
    // 1.27 %, FONASA. The gratification cap is that of the part-time week:
    //   213,354.17 x 30/44 = 145,468.75 -> 145,469, below 25 % of 800,000.
    // Taxable 945,469. AFP 11.27 % = 106,554.36 -> 106,554.
    // Health 7 % = 66,182.83 -> 66,183. Unemployment 0.6 % = 5,672.81 ->
    //   5,673; employer 2.4 % = 22,691.26 -> 22,691. SIS 1.54 % = 14,560.22 -> 14,560.
    // Tax base 945,469 - 106,554 - 5,673 - 66,183 = 767,059: exempt.
    // Deductions 178,410; net 767,059.
    {57,
     "jornada parcial",
     {{"Gratif", 145469},
      {"TotTribut", 945469},
      {"AFP", 106554},
      {"Isapre", 66183},
      {"SegCes", 5673},
      {"SegCesEmpl", 22691},
      {"CotSISEmpr", 14560},
      {"BImponImpUnic", 767059},
      {"Impto", 0},
      {"TotDescuentos", 178410},
      {"Liquido", 767059}}},
    // 58, fixed term, Modelo, FONASA. Gratification 25 % x 729,000 = 182,250;
    // taxable 911,250. Unemployment: worker nothing, employer 3 % x 911,250
    // = 27,337.50 -> 27,338 (a half goes up: the rate is exactly 3 %).
    {58,
     "plazo fijo, seguro de cesantía en medio peso",
     {{"Gratif", 182250}, {"TotTribut", 911250}, {"ImponSegCes", 911250}, {"SegCes", 0}, {"SegCesEmpl", 27338}}},
};

TEST_P(LeyChilenaTest, TheMonthsPayslipsAgreeWithTheLaw) {
  if (IsSkipped()) return;
  for (const Empleado& e : kEmpleados) Alta(e);
  for (const Esperado& x : kEsperados) {
    SCOPED_TRACE(std::string(x.que));
    CalculaYCompara(x.id, x.cols);
  }
}

// Half-peso cases: a rate or a plan in UF held in single precision, or a
// product held a hair below its half, lands on the wrong peso. Each figure
// is worked by hand on the decimal rate; the month's UF is 39,841.72.
struct MedioPeso {
  const char* que;
  int id;
  int sueldo;           // base pay; the legal gratification adds a quarter
  double porcSeguro;    // accident insurance, a fraction
  double porcCaja;      // compensation fund, a fraction (0: none)
  const char* isapre;   // nullptr: FONASA
  double planUf;
  QMap<QString, double> cols;  // stored payslip (Resumen) columns
};

const MedioPeso kMediosPesos[] = {
    // 800,400 + 200,100 = 1,000,500; 0.90 % = 9,004.50 -> 9,005.
    {"seguro de accidentes 0,90 % de 1.000.500", 61, 800400, 0.009, 0, nullptr, 0,
     {{"ImponPrev", 1000500}, {"SegAcc", 9005}}},
    // 800,800 + 200,200 = 1,001,000; 0.95 % = 9,509.50 -> 9,510.
    {"seguro de accidentes 0,95 % de 1.001.000", 62, 800800, 0.0095, 0, nullptr, 0,
     {{"ImponPrev", 1001000}, {"SegAcc", 9510}}},
    // 564,000 + 141,000 = 705,000; 0.93 % = 6,556.50 -> 6,557.
    {"seguro de accidentes 0,93 % de 705.000", 63, 564000, 0.0093, 0, nullptr, 0,
     {{"ImponPrev", 705000}, {"SegAcc", 6557}}},
    // FONASA with a compensation fund: 6.45 % of 1,001,000 = 64,564.50 -> 64,565.
    {"CCAF 6,45 % de 1.001.000", 64, 800800, 0.0093, 0.0645, nullptr, 0,
     {{"ImponPrev", 1001000}, {"CCAF", 64565}, {"SegAcc", 9309}}},
    // Plan 3.478 x 39,841.72 = 138,569.50216 -> 138,570; 7 % of 1,000,500 =
    // 70,035; additional 68,535.
    {"plan de 3,478 UF", 65, 800400, 0.0093, 0, "Isapre Banmédica", 3.478,
     {{"Isapre", 138570}, {"AdicIsapre", 68535}}},
    // Plan 4.451 x 39,841.72 = 177,335.49572 -> 177,335; additional 107,300.
    {"plan de 4,451 UF", 66, 800400, 0.0093, 0, "Isapre Banmédica", 4.451,
     {{"Isapre", 177335}, {"AdicIsapre", 107300}}},
};

TEST_P(LeyChilenaTest, HalfPesoCasesRoundAsWorkedByHand) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja) VALUES (901, 'Los Andes')"));
  for (const MedioPeso& x : kMediosPesos) {
    SCOPED_TRACE(std::string(x.que));
    Alta({x.id, "MEDIO PESO", "Habitat", x.isapre, x.planUf, 1, 20210802, x.sueldo, 0, 0, 0, 0, 0});
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET PorcSeguro=%1, idCaja=%2, PorcCaja=%3 WHERE idEmpresa=3 AND AnoMes=%4")
               .arg(x.porcSeguro, 0, 'g', 17)
               .arg(x.porcCaja > 0 ? 901 : 0)
               .arg(x.porcCaja, 0, 'g', 17)
               .arg(kMesLey));
    gRegAnoMesEmpr = RegAnoMesEmprT{};  // the month's parameters read again
    CalculaYCompara(x.id, x.cols);
  }
}

}  // namespace

ZDR_INSTANTIATE_DB_ENGINES(LeyChilenaTest);
