// The tax product's bridge on both engines: the DJ 1887 file against golden
// files written by hand from the declaration's field table, the branch file,
// and the run of the import assistant (a stub script in the product's "Bin").
//
// Company 3, RUT 7.654.321-6 ("07654321" in the product's folders). UF 30,000
// and UTM 50,000 every month of 2021 (UTM 52,000 in April, the month the
// reliquidation was made), so the 7 % health cap (81.6 UF) is 171,360 and 50
// UF are 1,500,000. Employees and what each shows (amounts by hand in the
// golden file's comments below):
//   51 ROJAS LAGOS, ANA   11111111-1  C: January plain (family allowance of a
//      payslip stamped 44120 added back); February reliquidated in April with
//      RelImptoCert NULL: tax 12,345 + 52,000 x round((22,345 - 12,345) /
//      50,000, 2) = 22,745; March 60 UF of regime-2 APV (1,800,000): 50 UF
//      lower the base, 300,000 go to "Leyes Sociales"; a regime-1 row and a
//      row of another company do not count.
//   52 SOTO MENA, LUIS    12222222-5  a whole-month leave: no line ("No incluidos").
//   53 DIAZ MORA, JUAN;PABLO (code 7) 13333333-9  A: an owner's salary
//      (Patronal) with the option NODESCSISPAT off (no SIS); March exempt
//      (SinImpto): its tax base joins "NoGravada"; stamped 44119 (no addition).
//   54 VEGA PINO, ROSA    14444444-2  P: January with Law 21.227 movements 13
//      and 15 (one line, the law's contributions in "Leyes Sociales");
//      February type 15 only (they join "Cotiz Leg").
//   55 ALBA RIOS, EVA     15555555-6  agreed deposits of 901 UF (listed).
//   56 BRAVO CRUZ, IVAN   16666666-K  deposits of exactly 900 UF (not listed).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <tuple>
#include <vector>

#include "AppState.h"
#include "EmprActual.h"
#include "Ini.h"
#include "Log.h"
#include "PayrollTestSupport.h"
#include "Topes.h"
#include "VkCert.h"

namespace {

QByteArray LeeCert(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
  return f.readAll();
}

QByteArray Golden(const QString& nombre) { return LeeCert(FixturePath(QStringLiteral("filings/") + nombre)); }

void EmplCert(int id, const char* rut, const char* pat, const char* mat, const char* nom, const char* cod, int tipoTrab,
          int patronal) {
  ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Codigo, Nombres, ApPaterno, ApMaterno, TipoTrab, "
                        "Patronal, NoLibroRemu, RolPrivado, Activo) VALUES (3, %1, '%2', '%3', '%4', '%5', '%6', %7, %8, "
                        "0, 0, 1)")
             .arg(id)
             .arg(QLatin1String(rut), QLatin1String(cod), QString::fromUtf8(nom), QLatin1String(pat), QLatin1String(mat))
             .arg(tipoTrab)
             .arg(patronal));
}

// One stored payslip with its salary row; the columns not given stay NULL.
void Liq(int id, int am, const QMap<QString, double>& r, double horas = 45, double mayorRet = 0, int sinImpto = 0) {
  QStringList cols{QStringLiteral("idEmpresa"), QStringLiteral("idEmpl"), QStringLiteral("AnoMes")};
  QStringList vals{QStringLiteral("3"), QString::number(id), QString::number(am)};
  for (auto it = r.begin(); it != r.end(); ++it) {
    cols << it.key();
    vals << QString::number(it.value(), 'f', 0);
  }
  ExecOk(QStringLiteral("INSERT INTO Resumen (%1) VALUES (%2)").arg(cols.join(','), vals.join(',')));
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, HorasSem, MayorRet, idCCosto, idSucursal) "
                        "VALUES (3, %1, %2, %3, %4, 0, 0)")
             .arg(am)
             .arg(id)
             .arg(horas)
             .arg(mayorRet));
  ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, SinImpto) VALUES (3, %1, %2, %3)")
             .arg(id)
             .arg(am)
             .arg(sinImpto));
}

void UFAno(int ano, double uf, double utm) {
  for (int am = (ano - 1) * 100 + 12, i = 0; i < 13; ++i, am = (am % 100 == 12) ? (am / 100 + 1) * 100 + 1 : am + 1) {
    ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes=%1").arg(am));
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (%1, %2, %3)").arg(am).arg(uf).arg(utm));
  }
}

// ROJAS's plain month.
QMap<QString, double> Rojas() {
  return {{"TotTribut", 1000000}, {"TotNoTribut", 50000}, {"AsigFamiliar", 10000}, {"CargasRetro", 2000},
          {"FVersion", 44120},    {"ImponPrev", 1000000}, {"AFP", 100000},         {"SegCes", 6000},
          {"Isapre", 70000},      {"Impto", 12345},       {"Retenc3P", 3000},      {"SegAcc", 9300},
          {"SegCesEmpl", 24000},  {"CotSisEmpr", 15300},  {"BImponImpUnic", 900000}};
}

class VkCertTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    verRol_ = gVerRolPrivado;
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gEmprRut = 7654321;
    gEmprOpciones = EmprOpcionesRec{};
    // The data root one level down, so that the tax product's folder (its
    // parent) is the test's own.
    gAppPath = root() + QStringLiteral("/zdr");
    QDir().mkpath(gAppPath + QStringLiteral("/Log"));
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    gVerRolPrivado = verRol_;
    gEmprRut = 0;
    PayrollFullDbTest::TearDown();
  }

  void Fixture2021() {
    gEmprOpciones.NoDescSisPat = false;
    UFAno(2021, 30000, 50000);
    ExecOk("UPDATE UF SET ValorUTM=52000 WHERE AnoMes=202104");
    EmplCert(51, "11111111", "ROJAS", "LAGOS", "ANA", " ", 2, 0);
    EmplCert(52, "12222222", "SOTO", "MENA", "LUIS", " ", 2, 0);
    EmplCert(53, "13333333", "DIAZ", "MORA", "JUAN;PABLO", "7", 1, 1);
    EmplCert(54, "14444444", "VEGA", "PINO", "ROSA", " ", 2, 0);
    EmplCert(55, "15555555", "ALBA", "RIOS", "EVA", " ", 2, 0);
    EmplCert(56, "16666666", "BRAVO", "CRUZ", "IVAN", " ", 2, 0);
    // 51: January, February (reliquidated) and March (60 UF of APV).
    Liq(51, 202101, Rojas(), 45, 1000);
    Liq(51, 202102, Rojas(), 45, 1000);
    QMap<QString, double> mar = Rojas();
    mar["APV"] = 1900000;
    Liq(51, 202103, mar, 45, 1000);
    ExecOk("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idRegimen, ValorAPVPs, ValorDepConvPs) VALUES "
           "(3, 51, 202103, 2, 1800000, 0), (3, 51, 202103, 1, 100000, 0), (4, 51, 202103, 2, 999999, 0)");
    ExecOk("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (3, 51, 202104, 'Reliq', 100000)");
    ExecOk("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib, ImponPrev, Afp, Salud, Impto, ImptoCert, "
           "SisEmpr, SisEmpl, SegCesEmpr, SegCesEmpl, BaseImpto, RebZona, SegAcc) SELECT Max(idReliq), 3, 202102, 51, "
           "1100000, 1100000, 110000, 77000, 22345, NULL, 16830, 0, 26400, 6600, 990000, 0, 10230 FROM Reliquidacion");
    // 52: a whole month of leave.
    Liq(52, 202101, {{"TotTribut", 0}, {"FVersion", 44120}});
    // 53: an owner's salary, agricultural, code 7; March exempt.
    const QMap<QString, double> diaz{{"TotTribut", 600000}, {"TotNoTribut", 5000}, {"AsigFamiliar", 5000},
                                     {"FVersion", 44119},   {"ImponPrev", 600000},  {"AFP", 60000},
                                     {"Isapre", 42000},     {"SegAcc", 5580},       {"SegCesEmpl", 14400},
                                     {"CotSisEmpr", 9180},  {"BImponImpUnic", 540000}};
    Liq(53, 202101, diaz);
    Liq(53, 202103, diaz, 45, 0, 1);
    // 54: Law 21.227 months, 20 hours a week.
    const QMap<QString, double> vega{{"TotTribut", 300000},    {"ImponPrev", 300000},     {"AFP", 30000},
                                     {"SegCes", 1800},         {"Isapre", 21000},         {"SegAcc", 2790},
                                     {"SegCesEmpl", 7200},     {"CotSisEmpr", 4590},      {"CotAfp21227", 20000},
                                     {"CotSCesTrab21227", 1000}, {"CotSalud21227", 14000}, {"CotSIS21227", 3000},
                                     {"CotAcc21227", 1500},    {"CotSCesEmpr21227", 4000}, {"FVersion", 44120}};
    Liq(54, 202101, vega, 20);
    Liq(54, 202102, vega, 20);
    ExecOk("INSERT INTO MovPersonal (idEmpresa, IdEmpl, AnoMes, TipoMov) VALUES (3, 54, 202101, 13), (3, 54, 202101, 15), "
           "(3, 54, 202102, 15)");
    // 55, 56: agreed deposits of 901 and 900 UF in January.
    const QMap<QString, double> dep{{"TotTribut", 800000}, {"ImponPrev", 800000}, {"AFP", 80000},
                                    {"SegCes", 4800},      {"Isapre", 56000},     {"SegAcc", 7440},
                                    {"SegCesEmpl", 19200}, {"CotSisEmpr", 12240}, {"FVersion", 44120}};
    QMap<QString, double> d55 = dep, d56 = dep;
    d55["DepConv"] = 27030000;
    d56["DepConv"] = 27000000;
    Liq(55, 202101, d55);
    Liq(56, 202101, d56);
    ExecOk("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idRegimen, ValorAPVPs, ValorDepConvPs) VALUES "
           "(3, 55, 202101, 1, 0, 27030000), (3, 56, 202101, 1, 0, 27000000)");
  }

  VkExport Export(int ano, bool nombres) {
    VkExport x;
    x.VKPath = VkCarpeta();
    x.Ano = ano;
    x.Nombres = nombres;
    return x;
  }
  QString Carpeta() const { return root() + QStringLiteral("/RUTS/07654321/ImpRemu"); }

  bool verRol_ = true;
};

TEST_P(VkCertTest, Dj1887Of2021MatchesTheHandWrittenFile) {
  if (IsSkipped()) return;
  Fixture2021();
  VkExport x = Export(2021, true);
  ASSERT_EQ(WriteDj1887Csv(x), 0);
  EXPECT_EQ(x.PathCsv, Carpeta());
  EXPECT_EQ(x.CsvFile, "188721.csv");
  EXPECT_EQ(LeeCert(Carpeta() + "/188721.csv"), Golden("dj1887-2021.csv"));
  EXPECT_EQ(x.Meses, QStringList({"Ene\t5", "Feb\t2", "Mar\t2", "---------\t1887\t2021", "No incluidos\t1"}));
  EXPECT_EQ(x.Ruts, QStringLiteral("Los siguientes trabajadores tienen Depósitos Convenidos anuales que superan las 900 "
                                   "UF:\r\n- Alba Rios, Eva, Rut: 15555555-6, Dep. Conv.: UF 901.-\r\nLos montos que "
                                   "superan las 900 UF deben ser incluidos en forma manual en la DDJJ 1887.\r\nSe generó "
                                   "el archivo ") +
                        Carpeta() + "/188721.csv\r\n");
  EXPECT_TRUE(TestDialogs().messages().contains(
      QStringLiteral("Hay 1 trabajadores que tienen Depósitos Convenidos anuales que superan las 900 UF.\r\nLos montos "
                     "exceden el tope deben ser incluidos en forma manual en el proceso de DDJJ 1887.")));
}

// Health deducted in "Cotiz Leg" is capped at 7 % of the pension cap. Worked
// by hand, February 2021, UF 30.000: the cap is 81,6 UF = 2.448.000, so the
// deductible health is 7 % of it, 171.360; the worker's taxable pay is at
// the cap (7 % of it is the same 171.360) and his Isapre plan costs
// 250.000, above it. "Cotiz Leg" = AFP 248.112 + unemployment insurance
// 14.688 + health 171.360 = 434.160 (the plan's 78.640 above the cap is not
// deducted).
TEST_P(VkCertTest, HealthCappedAtSevenPercentOfThePensionCap) {
  if (IsSkipped()) return;
  UFAno(2021, 30000, 50000);
  EmplCert(51, "11111111", "ROJAS", "LAGOS", "ANA", " ", 2, 0);
  Liq(51, 202102, {{"TotTribut", 2448000}, {"ImponPrev", 2448000}, {"AFP", 248112}, {"SegCes", 14688},
                   {"Isapre", 250000}, {"BImponImpUnic", 2013840}, {"Impto", 20000}, {"FVersion", 44120}});
  VkExport x = Export(2021, true);
  ASSERT_EQ(WriteDj1887Csv(x), 0);
  const QList<QByteArray> lineas = LeeCert(Carpeta() + "/188721.csv").split('\n');
  ASSERT_GE(lineas.size(), 2);
  const QList<QByteArray> titulos = lineas[0].split(';'), campos = lineas[1].split(';');
  const int k = titulos.indexOf("Cotiz Leg");
  ASSERT_GE(k, 0) << lineas[0].constData();
  EXPECT_EQ(campos.value(k), "434160") << lineas[1].constData();
}

// "Horas": part time is at most two thirds of the legal week in force on the
// month's first day (Law 21.561: 45 hours up to April 2024, 44 from May 2024,
// 42 from May 2026): 2/3 x 45 = 30, 2/3 x 44 = 29,33, 2/3 x 42 = 28. A
// non-agricultural worker is C (full) or P (part), an agricultural one A or B.
TEST_P(VkCertTest, PartTimeIsTwoThirdsOfTheLegalWeekOfTheMonth) {
  if (IsSkipped()) return;
  EmplCert(51, "11111111", "ROJAS", "LAGOS", "ANA", " ", 2, 0);
  EmplCert(53, "13333333", "DIAZ", "MORA", "JUAN", " ", 1, 0);
  const struct {
    int ano;
    std::vector<std::tuple<int, int, double, const char*>> meses;  // employee, month, hours, letter
  } casos[] = {{2024,
                {{51, 1, 30, "P"},   // 30 <= 30 (45-hour week)
                 {51, 4, 30, "P"},   // April still counts the 45 hours of its first day
                 {51, 5, 30, "C"},   // 30 > 29,33
                 {51, 6, 29, "P"},   // 29 <= 29,33
                 {53, 1, 31, "A"},   // 31 > 30
                 {53, 5, 30, "A"},   // 30 > 29,33
                 {53, 6, 29.5, "A"}}},  // 29,5 > 29,33
               {2026,
                {{51, 4, 29, "P"},   // 29 <= 29,33
                 {51, 5, 29, "C"},   // 29 > 28
                 {51, 6, 28, "P"},   // 28 <= 28
                 {53, 6, 28, "B"}}}};  // 28 <= 28
  for (const auto& c : casos) {
    UFAno(c.ano, 37000, 65000);
    for (const auto& [id, mes, horas, letra] : c.meses) Liq(id, c.ano * 100 + mes, Rojas(), horas);
    VkExport x = Export(c.ano, true);
    ASSERT_EQ(WriteDj1887Csv(x), 0) << c.ano;
    const QList<QByteArray> lineas = LeeCert(Carpeta() + "/" + x.CsvFile).split('\n');
    ASSERT_FALSE(lineas.isEmpty());
    const int kMes = 0, kRut = 1, kHoras = int(lineas[0].split(';').indexOf("Horas"));
    ASSERT_GT(kHoras, 0) << lineas[0].constData();
    for (const auto& [id, mes, horas, letra] : c.meses) {
      const QByteArray rut = id == 51 ? "11111111-1" : "13333333-9";
      QByteArray hallada = "<sin línea>";
      for (const QByteArray& l : lineas) {
        const QList<QByteArray> f = l.split(';');
        if (f.size() > kHoras && f[kMes] == QByteArray::number(mes) && f[kRut] == rut) hallada = f[kHoras];
      }
      EXPECT_EQ(hallada, QByteArray(letra)) << c.ano << "-" << mes << " " << rut.constData() << " " << horas << " h";
    }
  }
}

// The columns of the year: "Renta Exenta" from 2013, "Retenc 3%" from 2021;
// the file name carries the year modulo 100 without a leading zero.
TEST_P(VkCertTest, FieldsAndNameFollowTheYear) {
  if (IsSkipped()) return;
  EmplCert(51, "11111111", "ROJAS", "LAGOS", "ANA", " ", 2, 0);
  const struct {
    int ano;
    const char* archivo;
    const char* golden;
  } casos[] = {{2012, "188712.csv", "dj1887-2012.csv"}, {2013, "188713.csv", "dj1887-2013.csv"},
               {2005, "18875.csv", "dj1887-2005.csv"}};
  for (const auto& c : casos) {
    UFAno(c.ano, 22000, 40000);
    QMap<QString, double> r = Rojas();
    r["FVersion"] = 40000;
    Liq(51, c.ano * 100 + 1, r, 45, 1000);
    VkExport x = Export(c.ano, false);
    ASSERT_EQ(WriteDj1887Csv(x), 0) << c.ano;
    EXPECT_EQ(x.CsvFile, QString::fromLatin1(c.archivo));
    EXPECT_EQ(LeeCert(Carpeta() + "/" + c.archivo), Golden(QString::fromLatin1(c.golden))) << c.ano;
  }
}

// A failing export keeps the earlier file, says why and returns non-zero.
TEST_P(VkCertTest, FailuresKeepTheEarlierFile) {
  if (IsSkipped()) return;
  Fixture2021();
  QDir().mkpath(Carpeta());
  const QString ruta = Carpeta() + "/188721.csv";
  auto viejo = [&ruta] {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("viejo");
  };
  // December without UF: January to November stay out of the file too.
  viejo();
  Liq(51, 202112, Rojas());
  ExecOk("DELETE FROM UF WHERE AnoMes=202112");
  VkExport x = Export(2021, false);
  TestDialogs().clearShown();
  EXPECT_EQ(WriteDj1887Csv(x), -2);
  EXPECT_EQ(LeeCert(ruta), "viejo");
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("Falta la UF  para el mes Dic 2021 y/o el anterior.")));
  // A year without salary records.
  VkExport y = Export(2019, false);
  EXPECT_EQ(WriteDj1887Csv(y), -1);
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("No se encontraron registros de sueldos para el año 2019")));
  EXPECT_FALSE(QFileInfo::exists(Carpeta() + "/188719.csv"));
  // An import folder that cannot be made (a file stands in its place).
  QDir(root() + "/RUTS/07654321").removeRecursively();
  QDir().mkpath(root() + "/RUTS/07654321");
  QFile tapon(Carpeta());
  ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
  tapon.close();
  TestDialogs().clearShown();
  VkExport z = Export(2021, false);
  EXPECT_GT(WriteDj1887Csv(z), 0);
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("Error al abrir el archivo ") + ruta))
      << TestDialogs().messages().last().toStdString();
}

// Each employee counts once, in the branch of most months (the later one
// among equal counts); twelve branches all reach the file, in the order they
// first appear.
TEST_P(VkCertTest, BranchFileCountsEachEmployeeOnce) {
  if (IsSkipped()) return;
  ExecOk("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (13101, 'Santiago', 131), (5101, 'Valparaíso', 51)");
  for (int b = 1; b <= 12; ++b)
    ExecOk(QStringLiteral("INSERT INTO Sucursales (idSucursal, idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, "
                          "Tipo, Vigente) VALUES (%1, 3, 'S%1', %2, '%3-1', 'P%1', %4, 1)")
               .arg(b)
               .arg(b == 2 ? 5101 : 13101)
               .arg(100 + b)
               .arg(b == 1 ? 1 : 2));
  auto sueldo = [](int idEmpl, int am, int suc) {
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idSucursal, idCCosto) VALUES (3, %1, %2, %3, 0)")
               .arg(am)
               .arg(idEmpl)
               .arg(suc));
  };
  // 61: 7 months in 1, 5 in 2 -> 1. 62: 6 and 6, the later in 2 -> 2.
  for (int m = 1; m <= 12; ++m) {
    sueldo(61, 202100 + m, m <= 7 ? 1 : 2);
    sueldo(62, 202100 + m, m % 2 ? 1 : 2);
  }
  // 63 to 72: one month each in branches 3 to 12.
  for (int b = 3; b <= 12; ++b) sueldo(60 + b, 202103, b);
  VkExport x = Export(2021, true);
  ASSERT_EQ(WriteSucursalesCsv(x), 0);
  EXPECT_EQ(x.CsvFile, "180221.csv");
  EXPECT_EQ(LeeCert(Carpeta() + "/180221.csv"), Golden("sucursales-2021.csv"));
  EXPECT_EQ(x.Meses, QStringList({"1802\t2021\t12"}));
}

ZDR_INSTANTIATE_DB_ENGINES(VkCertTest);

// ---------------------------------------------------------------- assistant

class VkAsistenteTest : public VkCertTest {
 protected:
  // A stub assistant for the 2024 tax year that records its argument and
  // ends as told.
  void Stub(const QString& cuerpo) {
    const QString bin = root() + "/Bin";
    QDir().mkpath(bin);
    QFile f(bin + "/Wizard25Ext.exe");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("#!/bin/sh\necho \"$1\" > '" + root() + "/asistente.txt'\n" + cuerpo + "\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void Fixture2024() {
    UFAno(2024, 37000, 65000);
    EmplCert(51, "11111111", "ROJAS", "LAGOS", "ANA", " ", 2, 0);
    Liq(51, 202401, Rojas(), 45, 1000);
  }
  QString Log() const {
    QFile f(LogMesPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_P(VkAsistenteTest, RunsTheAssistantOnTheFileWritten) {
  if (IsSkipped()) return;
  Fixture2024();
  Stub("exit 0");
  WriteIniKey(gCfgFile, "WCert", "TOut", "5");
  VkExport x = Export(2024, false);
  TestDialogs().clearShown();
  RunVkCertWizard(x, VkDj1887);
  EXPECT_EQ(LeeCert(root() + "/asistente.txt"), "188724.csv|07654321-6|1\n");
  const QString prog = root() + "/Bin/Wizard25Ext.exe";
  EXPECT_TRUE(Log().contains("Export VK: Cmd: [" + prog + " 188724.csv|07654321-6|1], TOut=5[s], Rc=1000")) << Log().toStdString();
  for (const QString& m : TestDialogs().messages()) EXPECT_FALSE(m.contains("asistente")) << m.toStdString();
}

// How the run ends, told to the user (and logged) in each case.
TEST_P(VkAsistenteTest, TellsHowTheAssistantEnded) {
  if (IsSkipped()) return;
  Fixture2024();
  const struct {
    const char* stub;  // nullptr: no assistant
    const char* tout;
    const char* mensaje;
    const char* log;
  } casos[] = {
      {nullptr, "5", "No se encontró el programa importador de VK-Certificados que debería ser", nullptr},
      {"exit 3", "5", "terminó con el código 3", "Export VK: el asistente terminó con el código 3"},
      {"sleep 3", "1", "sigue en ejecución después de 1 segundos", "Export VK: el asistente sigue en ejecución después de 1[s]"},
  };
  for (const auto& c : casos) {
    QDir(root() + "/Bin").removeRecursively();
    if (c.stub) Stub(QString::fromLatin1(c.stub));
    WriteIniKey(gCfgFile, "WCert", "TOut", QString::fromLatin1(c.tout));
    TestDialogs().clearShown();
    VkExport x = Export(2024, false);
    RunVkCertWizard(x, VkDj1887);
    ASSERT_FALSE(TestDialogs().messages().isEmpty()) << c.mensaje;
    EXPECT_TRUE(TestDialogs().messages().last().contains(QString::fromUtf8(c.mensaje)))
        << TestDialogs().messages().last().toStdString();
    if (c.log) EXPECT_TRUE(Log().contains(QString::fromUtf8(c.log))) << c.log;
  }
  // The file stays for a manual import when there is no assistant.
  EXPECT_TRUE(QFileInfo::exists(Carpeta() + "/188724.csv"));
}

// A failed export runs no assistant.
TEST_P(VkAsistenteTest, NoAssistantAfterAFailedExport) {
  if (IsSkipped()) return;
  Fixture2024();
  Stub("exit 0");
  ExecOk("DELETE FROM UF WHERE AnoMes=202312");  // January needs December's UF too
  VkExport x = Export(2024, false);
  RunVkCertWizard(x, VkDj1887);
  EXPECT_FALSE(QFileInfo::exists(root() + "/asistente.txt"));
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("Falta la UF  para el mes Ene 2024 y/o el anterior.")));
}

// The product's folders and names, and the time-out setting.
TEST(VkRutas, NamesOfTheProductsFiles) {
  EXPECT_EQ(VkDbCert("/vk", 2025), "/vk/PAR/ZARID25.mdb");
  EXPECT_EQ(VkAsistente("/vk", 2024), "/vk/Bin/Wizard25Ext.exe");
  EXPECT_EQ(VkRut8(7654321), "07654321");
  EXPECT_EQ(VkPathCsv("/vk", 7654321), "/vk/RUTS/07654321/ImpRemu");
  EXPECT_EQ(VkArgAsistente("180224.csv", 76543210, 76), "180224.csv|76543210-3|76");
}

ZDR_INSTANTIATE_DB_ENGINES(VkAsistenteTest);

}  // namespace
