// The grid payslip's lines, compared with lists written by hand.
#include <gtest/gtest.h>

#include <functional>

#include "EmisionFixture.h"
#include "Fechas.h"
#include "LiqGridRows.h"
#include "LiqGuardada.h"
#include "ReEmision.h"
#include "Regional.h"

namespace {
// Blanks used as indentation; the grid lines use 4, 8 or 12 of them.
QString B(int n) { return QString(n, QLatin1Char(' ')); }
using L = LiqGridLinea;

// Employee 42 of the fixture, March 2026, on the AFP regime with the public
// fund: base salary only, with every amount set by hand.
RegLiqEmpl Fonasa() {
  // The amounts are consistent with one another: 10 % of 800,000 is 80,000; 0.58 % commission is
  // 4,640; AFP is 84,640; 7 % health is 56,000; 0.6 % unemployment insurance is 4,800.
  // Contributions total 145,440, the tax base is 800,000 − 145,440 = 654,560, total deductions are
  // 145,440 + 50,000 = 195,440 and the net is 800,000 − 195,440 = 604,560.
  RegLiqEmpl r;
  r.idEmpl = 42;
  r.AnoMes = 202603;
  r.Nombre = QStringLiteral("Soto Perez Bruno");
  r.RUT = 12000000;
  r.Cargo = QStringLiteral("Vendedor");
  r.Nacional = 0;
  r.SueldoBase = 800000;
  r.TotTribut = 800000;
  r.TotalHaberes = 800000;
  r.Regimen = 0;
  r.idAFP = 92;
  r.NomAFP = QStringLiteral("Modelo");
  r.CotAFP10 = 80000;
  r.ComisAFP = 0.0058;
  r.ComisAFPPs = 4640;
  r.AFP = 84640;
  r.ComSIS = 0.0154;
  // Health id 1 is printed as "Fonasa"; the cases below use id 3 for a private insurer.
  r.idIsapre = 1;
  r.Isapre7 = 56000;
  r.Isapre = 56000;
  r.ImponPrev = 800000;
  r.TasaSegCesEmpl = 0.006f;
  r.ImponSegCesEmpl = 800000;
  r.SegCes = 4800;
  r.CotizTotal = 84640 + 56000 + 4800;
  r.BImponImpUnic = 654560;
  // Matches the fixture's March loan of employee 42 (installment 2 of 10, 50,000), whose line the
  // grid reads from the Prestamos table.
  r.OtrosDescTotal = 50000;
  r.TotDescuentos = 195440;
  r.Liquido = 604560;
  r.ValorUF = 39000;
  r.ValorUTM = 69000;
  return r;
}

// Every line of Fonasa() with the options of a new company (hire date off).
std::vector<L> LineasFonasa() {
  // Headings and totals carry "B" in Fmt; plain lines carry nothing.
  const QString b = QStringLiteral("B");
  return {
      {QStringLiteral("Soto Perez Bruno"), QStringLiteral("RUT: 12.000.000-4"), b},
      {B(12) + QStringLiteral("Cargo: Vendedor"), {}, {}},
      {B(12) + QStringLiteral("Días no Trabajados:   con licencia: 0 - sin licencia: 0 - vacaciones: 0/ 0"), {}, {}},
      {{}, {}, {}},
      {QStringLiteral("Haberes Tributables e Imponibles"), {}, b},
      {B(12) + QStringLiteral("Sueldo Base:"), QStringLiteral("800.000"), {}},
      {B(8) + QStringLiteral("Total Haberes Tributables e Imponibles"), QStringLiteral("800.000"), b},
      {{}, {}, {}},
      {QStringLiteral("Descuentos Varios"), {}, b},
      {B(12) + QStringLiteral("Préstamo Prestamo (2 de 10):"), QStringLiteral("50.000"), {}},
      {B(8) + QStringLiteral("Total Descuentos Varios"), QStringLiteral("(50.000)"), b},
      {QStringLiteral("Descuentos Legales"), {}, b},
      {B(12) + QStringLiteral("Imponible Previsional: $800.000"), {}, {}},
      {B(12) + QStringLiteral("AFP Modelo 10%:"), QStringLiteral("80.000"), {}},
      {B(12) + QStringLiteral("Comisión AFP Modelo 0,58%:"), QStringLiteral("4.640"), {}},
      {B(8) + QStringLiteral("Total AFP"), QStringLiteral("(84.640)"), b},
      {B(4) + QStringLiteral("Fonasa"), {}, b},
      {B(12) + QStringLiteral("Salud 7%"), QStringLiteral("56.000"), {}},
      {B(8) + QStringLiteral("Total Salud"), QStringLiteral("(56.000)"), b},
      {{}, {}, {}},
      {B(12) + QStringLiteral("Seguro de Cesantía 0,6% (Imponible: 800.000)"), QStringLiteral("(4.800)"), {}},
      {B(12) + QStringLiteral("Impuesto Unico: (Base: $654.560)"), QStringLiteral("0"), {}},
      {QStringLiteral("Total Descuentos Legales"), QStringLiteral("(145.440)"), b},
      {{}, {}, {}},
      {QStringLiteral("Total Haberes"), QStringLiteral("800.000"), b},
      {QStringLiteral("Total Descuentos"), QStringLiteral("(195.440)"), b},
      {QStringLiteral("Total Líquido"), QStringLiteral("604.560"), b},
      {{}, {}, {}},
      {QStringLiteral("UF del mes: $39.000,00, UTM del mes: $69.000"), {}, {}},
  };
}

// One bracketed line per entry, Texto|Valor|Fmt, for the failure messages.
QString Dump(const std::vector<L>& v) {
  QString t;
  for (const L& l : v) t += QLatin1Char('[') + l.Texto + QStringLiteral("|") + l.Valor + QStringLiteral("|") + l.Fmt + QStringLiteral("]\n");
  return t;
}

// The line whose text is the one given; a line with an empty text marks "not there".
L Linea(const std::vector<L>& v, const QString& texto) {
  // The first line with exactly that text is returned, so duplicate lines after it are not seen.
  for (const L& l : v)
    if (l.Texto == texto) return l;
  // A default line has an empty text, which the callers read as "not found".
  return {};
}
}  // namespace

// Parameterized per database engine; LiqGridFmt below needs no database.
class LiqGridRowsTest : public EmisionTest {};

TEST(LiqGridFmt, PatternsUnderChileanSigns) {
  // Comma for decimals and period for thousands, as these tests expect everywhere.
  SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), QStringLiteral(".")});
  struct Caso {
    double v;
    const char* pat;
    const char* esperado;
  } casos[] = {
      {52500, "#,###", "52.500"},      {0, "#,###", ""},           {0, "#,##0", "0"},
      {-1234567, "#,###;(#,###)", "(1.234.567)"}, {0, "#,###;(#,###)", ""}, {-5, "#,##0;(#,##0)", "(5)"},
      {-75000, "#,###", "-75.000"},    {2.5, "#,##0.00", "2,50"},  {2.5, "#,##0.0000", "2,5000"},
      {45, "0.0", "45,0"},             {0.07, "0%", "7%"},         {0.0058, "0.00%", "0,58%"},
      {0.006, "0.0%", "0,6%"},         {0.125, "#,##0.00%", "12,50%"},
  };
  // The cases show that a zero is empty under "#" and "0" under "0"; that a negative value takes
  // parentheses only when the pattern has a second section and a minus sign otherwise; and that
  // "%" multiplies by 100 (0.0058 becomes "0,58%").
  for (const Caso& c : casos)
    EXPECT_EQ(FmtPat(c.v, QString::fromLatin1(c.pat)), QString::fromUtf8(c.esperado)) << c.v << " " << c.pat;
  // Trailing decimal zeros are dropped: 2.5 gives "2,5" and 20 gives "20".
  EXPECT_EQ(NumTxt(2.5), QStringLiteral("2,5"));
  EXPECT_EQ(NumTxt(20), QStringLiteral("20"));
  // Type "3" gives the UF amount with two decimals, type "1" the name and the percentage, type "2"
  // only the name and a blank; a zero value of type "3" gives nothing.
  EXPECT_EQ(SufijoTipoValor(QStringLiteral("3"), 2.5, QString()), QStringLiteral(" (2,50 UF)"));
  EXPECT_EQ(SufijoTipoValor(QStringLiteral("1"), 0.03, QStringLiteral("Cuprum")), QStringLiteral(" (Cuprum 3,00%)"));
  EXPECT_EQ(SufijoTipoValor(QStringLiteral("2"), 10000, QStringLiteral("Cuprum")), QStringLiteral("Cuprum "));
  EXPECT_EQ(SufijoTipoValor(QStringLiteral("3"), 0, QString()), QString());
  // The override is removed, so later tests use the system separators.
  SetRegionalSettingsOverride(std::nullopt);
}

TEST_P(LiqGridRowsTest, PlainAfpFonasaPayslipEveryLine) {
  if (IsSkipped()) return;
  SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), QStringLiteral(".")});
  // FechaIngr 0 leaves the hire date off the heading lines.
  gEmprOpciones.FechaIngr = 0;
  const std::vector<L> got = LiqGridLineas(Fonasa(), true);
  EXPECT_EQ(got, LineasFonasa()) << Dump(got).toStdString();
  // Without the loan the miscellaneous section leaves no trace, heading included.
  ExecOk(QStringLiteral("DELETE FROM Prestamos WHERE idEmpl=42"));
  RegLiqEmpl r = Fonasa();
  r.OtrosDescTotal = 0;
  std::vector<L> sinVarios = LineasFonasa();
  // Entries 8 to 10 are the "Descuentos Varios" heading, the loan and their total.
  sinVarios.erase(sinVarios.begin() + 8, sinVarios.begin() + 11);
  // 195,440 − 50,000 = 145,440, and the net rises to 604,560 + 50,000 = 654,560.
  r.TotDescuentos = 145440;
  r.Liquido = 654560;
  // Counted from the end: the UF line, a blank, "Total Líquido", then "Total Descuentos".
  sinVarios[sinVarios.size() - 4].Valor = QStringLiteral("(145.440)");
  sinVarios[sinVarios.size() - 3].Valor = QStringLiteral("654.560");
  const std::vector<L> got2 = LiqGridLineas(r, true);
  EXPECT_EQ(got2, sinVarios) << Dump(got2).toStdString();
  SetRegionalSettingsOverride(std::nullopt);
}

// One line of a payslip after a change of the record, the options or the month's data.
TEST_P(LiqGridRowsTest, LinesAfterEachChange) {
  if (IsSkipped()) return;
  SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), QStringLiteral(".")});
  // Placeholders: description, value type, amount, stored Valor (NULL when none) and SemCorrida.
  const QString bonoSql = QStringLiteral(
      "INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Imponible, SemCorrida, Proporc) "
      "VALUES (3, 202603, 42, '%1', %2, %3, %4, 1, %5, 0)");
  // Each case changes the record or the tables, then looks for one line and, when present, its
  // value.
  struct Caso {
    const char* nombre;
    std::function<void(RegLiqEmpl&)> prepara;
    // Passed on as LiqGridLineas' second argument; false hides the reliquidation lines and
    // amounts.
    bool verReliq;
    QString texto;   // the line looked for
    QString valor;   // its value; ignored when presente is false
    bool presente;
  } casos[] = {
      {"bono de 1,5 UF sin valor guardado",
       [&](RegLiqEmpl& r) {
         // 1.5 UF × 35,000 gives the 52,500 listed.
         r.ValorUF = 35000;
         ExecOk(bonoSql.arg(QStringLiteral("Bono UF")).arg(3).arg(1.5).arg(QStringLiteral("NULL")).arg(0));
       },
       true, B(12) + QStringLiteral("Bono UF: (UF 1,50)"), QStringLiteral("52.500"), true},
      {"bono de 1,5 UF con 50.000 guardado",
       [&](RegLiqEmpl& r) {
         r.ValorUF = 35000;
         // A stored Valor of 50,000 is listed in place of the 52,500 the UF would give.
         ExecOk(bonoSql.arg(QStringLiteral("Bono UF")).arg(3).arg(1.5).arg(50000).arg(0));
       },
       true, B(12) + QStringLiteral("Bono UF: (UF 1,50)"), QStringLiteral("50.000"), true},
      {"semana corrida diaria de un sueldo diario",
       [&](RegLiqEmpl& r) {
         // Daily wage: 20 days × 10,000 gives 200,000, while the text shows the daily amount
         // unformatted.
         r.TSueldo = 2;
         r.DiasTrab = 20;
         ExecOk(bonoSql.arg(QStringLiteral("Diario")).arg(2).arg(10000).arg(QStringLiteral("NULL")).arg(1));
       },
       true, B(12) + QStringLiteral("Diario: ($10000 diario)"), QStringLiteral("200.000"), true},
      {"bono con valor guardado 0 se lista vacío",
       [&](RegLiqEmpl&) { ExecOk(bonoSql.arg(QStringLiteral("Cero")).arg(2).arg(10000).arg(0).arg(0)); }, true,
       B(12) + QStringLiteral("Cero:"), QString(), true},
      {"préstamo en UF con cuotas",
       [&](RegLiqEmpl& r) {
         // 2.5 UF × 30,000 gives 75,000.
         r.ValorUF = 30000;
         ExecOk(QStringLiteral("UPDATE Prestamos SET Descrip='Auto', TipoValor=3, Monto=2.5, CuotaActual=3, NCuotas=12 "
                               "WHERE idEmpl=42"));
       },
       true, B(12) + QStringLiteral("Préstamo Auto (3 de 12): (UF 2,50)"), QStringLiteral("75.000"), true},
      {"préstamo sin número de cuotas",
       [&](RegLiqEmpl&) { ExecOk(QStringLiteral("UPDATE Prestamos SET CuotaActual=3, NCuotas=0 WHERE idEmpl=42")); }, true,
       B(12) + QStringLiteral("Préstamo Prestamo (3):"), QStringLiteral("50.000"), true},
      {"préstamo con la cuota más allá de su número",
       [&](RegLiqEmpl&) { ExecOk(QStringLiteral("UPDATE Prestamos SET CuotaActual=11 WHERE idEmpl=42")); }, true,
       B(12) + QStringLiteral("Préstamo Prestamo (11 de 10):"), {}, false},
      {"tres reliquidaciones",
       [](RegLiqEmpl& r) {
         // With more than one reliquidation the heading is plural and carries the count.
         r.NReliq = 3;
         r.RelMonto = 30000;
       },
       true, QStringLiteral("Reliquidaciones (3):"), QStringLiteral("30.000"), true},
      {"una reliquidación",
       [](RegLiqEmpl& r) {
         // Exactly one gives the singular heading without a count.
         r.NReliq = 1;
         r.RelMonto = 30000;
       },
       true, QStringLiteral("Reliquidación:"), QStringLiteral("30.000"), true},
      {"sin reliquidaciones a la vista",
       [](RegLiqEmpl& r) {
         // Same data as the previous case, but hidden because verReliq is false.
         r.NReliq = 1;
         r.RelMonto = 30000;
       },
       false, QStringLiteral("Reliquidación:"), {}, false},
      {"la rebaja de zona se muestra con CEROLIQ",
       [](RegLiqEmpl& r) { r.RebZona = 5000; }, true, QStringLiteral("Descuento zona $ 5.000"), QString(), true},
      {"afiliado voluntario vacío sin CEROLIQ",
       [](RegLiqEmpl&) { gEmprOpciones.CeroLiq = 0; }, true, B(12) + QStringLiteral("Afiliado Voluntario Ahorro"), QString(),
       true},
      {"afiliado voluntario vacío con CEROLIQ",
       [](RegLiqEmpl&) {}, true, B(12) + QStringLiteral("Afiliado Voluntario Ahorro"), {}, false},
      {"crédito CCAF de tipo fuera de la lista",
       [](RegLiqEmpl& r) {
         // Tipo 7 has no name of its own, so the line shows "CCAF 7".
         RegItemLiq it;
         it.TipoDesc = 7;
         it.Tipo = 2;
         it.Valor = 12000;
         it.ValorPs = 12000;
         // The item sits at index 13, and the count covers it.
         r.ItemsCredCCAF.assign(14, RegItemLiq{});
         r.ItemsCredCCAF[13] = it;
         r.NItemsCredCCAF = 14;
       },
       true, B(12) + QStringLiteral("CCAF 7"), QStringLiteral("12.000"), true},
      {"isapre con plan en UF",
       [](RegLiqEmpl& r) {
         // A plan of 2.5 is shown in UF with four decimals; 120 below is shown in pesos; a plan of
         // 0 shows 7 %.
         r.idIsapre = 3;
         r.NomIsapre = QStringLiteral("Cruz");
         r.IsapreUf = 2.5f;
       },
       true, B(4) + QStringLiteral("Isapre Cruz (UF 2,5000)"), QString(), true},
      {"isapre con plan en pesos",
       [](RegLiqEmpl& r) {
         r.idIsapre = 3;
         r.NomIsapre = QStringLiteral("Cruz");
         r.IsapreUf = 120;
       },
       true, B(4) + QStringLiteral("Isapre Cruz ($120)"), QString(), true},
      {"isapre al 7%",
       [](RegLiqEmpl& r) {
         r.idIsapre = 3;
         r.NomIsapre = QStringLiteral("Cruz");
       },
       true, B(4) + QStringLiteral("Isapre Cruz (7%)"), QString(), true},
      {"isapre cuyo nombre ya lo dice",
       [](RegLiqEmpl& r) {
         r.idIsapre = 3;
         // A name that already starts with the word "Isapre" is not prefixed again.
         r.NomIsapre = QStringLiteral("Isapre Colmena");
       },
       true, B(4) + QStringLiteral("Isapre Colmena (7%)"), QString(), true},
      {"isapre cuyo nombre ya lo dice, régimen antiguo",
       [](RegLiqEmpl& r) {
         // Under the former regime the line has 12 blanks and no parentheses, and the prefix check
         // also matches "ISAPRE" in capitals.
         r.Regimen = 1;
         r.idIsapre = 3;
         r.NomIsapre = QStringLiteral("ISAPRE Colmena");
         r.IsapreUf = 2.5f;
       },
       true, B(12) + QStringLiteral("ISAPRE Colmena 2,5000 UF"), QString(), true},
      {"isapre cuyo nombre empieza como la palabra",
       [](RegLiqEmpl& r) {
         r.idIsapre = 3;
         // "Isaprevida" only starts with the letters, not the word, so it is prefixed.
         r.NomIsapre = QStringLiteral("Isaprevida");
       },
       true, B(4) + QStringLiteral("Isapre Isaprevida (7%)"), QString(), true},
      {"anticipo cuya descripción ya lo dice",
       [&](RegLiqEmpl&) {
         // The description already starts with "Anticipo", so the word is not repeated.
         ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES "
                               "(3, 202603, 42, 'Anticipo quincena', 100000)"));
       },
       true, B(12) + QStringLiteral("Anticipo quincena:"), QStringLiteral("100.000"), true},
      {"anticipo con otra descripción",
       [&](RegLiqEmpl&) {
         ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES "
                               "(3, 202603, 42, 'Quincena', 100000)"));
       },
       true, B(12) + QStringLiteral("Anticipo Quincena:"), QStringLiteral("100.000"), true},
      {"GES en UF",
       [](RegLiqEmpl& r) {
         // Value type 3 is UF: 0.5 UF with a GES amount of 19,500.
         r.idIsapre = 3;
         r.ValGes = 0.5f;
         r.TValGes = 3;
         r.GES = 19500;
       },
       true, B(12) + QStringLiteral("Ges:  UF 0,5000"), QStringLiteral("19.500"), true},
      {"régimen antiguo",
       [](RegLiqEmpl& r) {
         r.Regimen = 1;
         // 18.84 % of 800,000 is 150,720, shown with the former fund's name.
         r.PorcRegAnt = 0.1884;
         r.ExCajaReg = QStringLiteral("EMPART");
         r.ComisAFPPs = 150720;
       },
       true, B(12) + QStringLiteral("Regimen Antiguo: (Com. 18,84% EMPART)"), QStringLiteral("150.720"), true},
      {"sin AFP",
       [](RegLiqEmpl& r) { r.idAFP = -2; }, true, B(8) + QStringLiteral("Total AFP"), {}, false},
      {"total líquido sin reliquidaciones",
       [](RegLiqEmpl& r) {
         // With reliquidations hidden, the net loses their effect: 629,460 − 30,000 + 3,000 +
         // 2,100 = 604,560.
         r.NReliq = 1;
         r.RelMonto = 30000;
         r.RelAfp = 3000;
         r.RelSalud = 2100;
         r.TotalHaberes = 830000;
         r.TotDescuentos = 200540;
         r.Liquido = 629460;
       },
       false, QStringLiteral("Total Líquido"), QStringLiteral("604.560"), true},
      {"total descuentos sin reliquidaciones",
       [](RegLiqEmpl& r) {
         // 200,540 − 3,000 − 2,100 = 195,440 when the reliquidations are hidden.
         r.RelAfp = 3000;
         r.RelSalud = 2100;
         r.TotDescuentos = 200540;
       },
       false, QStringLiteral("Total Descuentos"), QStringLiteral("(195.440)"), true},
      {"total AFP con reliquidación",
       [](RegLiqEmpl& r) { r.RelAfp = 3000; }, true, B(8) + QStringLiteral("Total AFP"), QStringLiteral("(87.640)"), true},
      {"ajuste Ley 20.281",
       [](RegLiqEmpl& r) {
         // 529,000 − 29,000 gives the agreed 500,000 shown on its own line.
         r.SueldoBase = 529000;
         r.AjusteSueldoMin = 29000;
       },
       true, B(12) + QStringLiteral("Sueldo Base pactado:"), QStringLiteral("500.000"), true},
      {"días no trabajados del ejemplo",
       [](RegLiqEmpl& r) {
         // With these fields the line reads "5 - 3" under licence, "2 (+4 hr)" without licence and
         // "7/ 5" for vacations.
         r.DiasLicOrig = 5;
         r.DiasLic = 5;
         r.DiasLicenc = 3;
         r.DiasNoTrab = 2;
         r.HorasNoTrab = 4;
         r.DiasVacac = 7;
         r.DiasVacacHab = 5;
       },
       true,
       B(12) + QStringLiteral("Días no Trabajados:   con licencia: 5 - 3 - sin licencia: 2 (+4 hr) - vacaciones: 7/ 5"),
       QString(), true},
  };
  // A case may change the options and the tables, so both are reset on each pass.
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(gDbConn->BeginTrans());
    // Cases such as the CeroLiq one change the global options; each pass starts from the defaults.
    gEmprOpciones = EmprOpcionesRec{};
    RegLiqEmpl r = Fonasa();
    // This may write to the tables as well as the record; the rollback below undoes the table
    // changes.
    c.prepara(r);
    const std::vector<L> got = LiqGridLineas(r, c.verReliq);
    const L l = Linea(got, c.texto);
    if (c.presente) {
      EXPECT_EQ(l.Texto, c.texto) << Dump(got).toStdString();
      EXPECT_EQ(l.Valor, c.valor);
    } else {
      EXPECT_TRUE(l.Texto.isEmpty()) << Dump(got).toStdString();
    }
    gDbConn->RollbackTrans();
  }
  // The options and separators are set back after the loop for the tests that follow.
  gEmprOpciones = EmprOpcionesRec{};
  SetRegionalSettingsOverride(std::nullopt);
}

// A computed payslip is stored once, a stored one is never written again, and
// a closed month without the closed-month privilege keeps what it had.
TEST_P(LiqGridRowsTest, ViewStoresOnlyWhatItMay) {
  if (IsSkipped()) return;
  // Counts the stored summaries of employee 42 for a given month.
  const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM Resumen WHERE idEmpl=42 AND AnoMes=%1");
  RegLiqEmpl r;
  r.idEmpl = 42;
  r.AnoMes = 202603;
  // Starts true, so the false result shows that Obtiene itself reported a payslip that was not
  // already stored.
  bool guardada = true;
  // March has no stored summary, so it is computed and stored once: the count becomes 1.
  ASSERT_TRUE(LiqMesesCerrados().Obtiene(r, QStringLiteral("FrmLiqGrid"), guardada));
  EXPECT_FALSE(guardada);
  EXPECT_EQ(Cuenta(cuenta.arg(202603)), 1);

  Guarda(42, 202602);
  // A marker value; if February were computed and written again, Liquido would no longer be 1.
  ExecOk(QStringLiteral("UPDATE Resumen SET Liquido=1 WHERE idEmpl=42 AND AnoMes=202602"));
  RegLiqEmpl f;
  f.idEmpl = 42;
  f.AnoMes = 202602;
  ASSERT_TRUE(LiqMesesCerrados().Obtiene(f, QStringLiteral("FrmLiqGrid"), guardada));
  EXPECT_TRUE(guardada);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Liquido FROM Resumen WHERE idEmpl=42 AND AnoMes=202602")), 1);

  // The administrator set with bit 512 cleared, while March is closed and its stored row is
  // deleted.
  gPrivilegios = kPrivAdministrador & ~512L;
  ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603"));
  ExecOk(QStringLiteral("DELETE FROM Resumen WHERE idEmpl=42 AND AnoMes=202603"));
  RegLiqEmpl c;
  c.idEmpl = 42;
  c.AnoMes = 202603;
  // The payslip is still computed (Liquido > 0) but nothing is stored: the count stays 0.
  ASSERT_TRUE(LiqMesesCerrados().Obtiene(c, QStringLiteral("FrmLiqGrid"), guardada));
  EXPECT_FALSE(guardada);
  EXPECT_GT(c.Liquido, 0);
  EXPECT_EQ(Cuenta(cuenta.arg(202603)), 0);
}

// Values the engine derives from the month's inputs for the grid: the day of
// a change to an indefinite contract, the share of the plan charged, a
// suspension base typed in the movement and the vacation days inside a
// reduction of hours. Each payslip is computed, stored and reloaded, and both
// records print the same lines.
TEST_P(LiqGridRowsTest, EngineValuesTheGridPrints) {
  if (IsSkipped()) return;
  // The grid figures below are written with comma decimals.
  SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), QStringLiteral(".")});
  // Builds a personnel movement for March 2026 of employee 42, from day desde to day hasta, with
  // PRenta and PlanUF always 0.
  const auto mov = [](int tipo, int desde, int hasta, double reduc, int pactado, int pago) {
    return QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, Reduc21227, "
                          "ImponPactado, PRenta21227, PlanUF21227, PagoAFC21227) VALUES (3, %1, 202603, %2, %3, %4, %5, %6, "
                          "0, 0, %7)")
        .arg(42)
        .arg(tipo)
        .arg(DiaSerial(2026, 3, desde))
        .arg(DiaSerial(2026, 3, hasta))
        .arg(reduc)
        .arg(pactado)
        .arg(pago);
  };
  // A vacation row: start day, calendar days and working days, with no hours.
  const QString vacac = QStringLiteral(
      "INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, nHoras, Tipo) VALUES (3, 202603, "
      "42, %1, %2, %3, 0, 1)");
  // The suspension heading line, which the two suspension cases extend.
  const QString susp = B(12) + QStringLiteral("Suspensión por acto de autoridad.") + B(10);
  // One expected line; conValor false skips the value check.
  struct Esperada {
    QString texto;
    QString valor;
    bool conValor;
  };
  struct Caso {
    const char* nombre;
    int idEmpl;
    QStringList sql;
    std::function<void(const RegLiqEmpl&)> campos;
    std::vector<Esperada> lineas;  // consecutive lines of the grid
  } casos[] = {
      {"cambio a contrato indefinido el día 11",
       42,
       {mov(8, 11, 11, 0, 0, 0)},
       [](const RegLiqEmpl& r) {
         // A change on day 11 leaves days 1 to 10 on the fixed-term contract.
         EXPECT_EQ(r.DiaIngresoMes, 11);
         EXPECT_EQ(r.DiasPlazoFijo, 10);
       },
       {{QString(), QString(), true},
        {QStringLiteral("Cambio Tipo Contrato de Fijo a Indefinido el día 11"), QString(), true},
        {QString(), QString(), true}}},
      {"cambio a contrato indefinido el día 1: ningún día a plazo fijo",
       42,
       {mov(8, 1, 1, 0, 0, 0)},
       [](const RegLiqEmpl& r) {
         // A change on day 1 leaves no fixed-term day.
         EXPECT_EQ(r.DiaIngresoMes, 1);
         EXPECT_EQ(r.DiasPlazoFijo, 0);
       },
       {{QStringLiteral("Cambio Tipo Contrato de Fijo a Indefinido el día 1"), QString(), true}}},
      // 10 licence days on a 30-day basis: (30 - 10) / 30 of the 4.5 UF plan and of the GES.
      {"plan de isapre con 10 días de licencia",
       41,
       {QStringLiteral("UPDATE Isapres SET Isapre='Cruz' WHERE idIsapre=3"),
        QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202603, "
                       "41, 5, 10, 0)")},
       [](const RegLiqEmpl& r) { EXPECT_NEAR(r.PropPlanSalud, 20.0 / 30, 1e-6); },
       {{B(4) + QStringLiteral("Isapre Cruz (UF 4,5000  [66,7%])"), QString(), true}}},
      {"GES con 10 días de licencia",
       41,
       {QStringLiteral("UPDATE IsapreEmp SET Valor=0.5, TipoValor=3 WHERE idEmpl=41 AND AnoMes=202603"),
        QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES (3, 202603, "
                       "41, 5, 10, 0)")},
       [](const RegLiqEmpl& r) { EXPECT_NEAR(r.PropPlanSalud, 20.0 / 30, 1e-6); },
       {{B(12) + QStringLiteral("Ges:  UF 0,5000  [66,7%]"), QString(), false}}},
      {"plan de isapre sin licencias",
       41,
       {QStringLiteral("UPDATE Isapres SET Isapre='Cruz' WHERE idIsapre=3")},
       [](const RegLiqEmpl& r) { EXPECT_EQ(r.PropPlanSalud, 1); },
       {{B(4) + QStringLiteral("Isapre Cruz (UF 4,5000)"), QString(), true}}},
      // 700,000 typed for days 16 to 31: 700,000 x 16/30 = 373,333.
      {"suspensión con imponible ingresado",
       42,
       {mov(13, 16, 31, 0, 700000, 400000)},
       [](const RegLiqEmpl& r) { EXPECT_EQ(r.ImponAntManual, 1); },
       {{susp + QStringLiteral("Imponible mes anterior (ingresado) "), QStringLiteral("373.333"), true},
        {B(12) + QStringLiteral("Pagado por la AFC al trabajador."), QStringLiteral("400.000"), true}}},
      {"suspensión con el imponible de los meses anteriores",
       42,
       {mov(13, 16, 31, 0, 0, 400000)},
       [](const RegLiqEmpl& r) { EXPECT_EQ(r.ImponAntManual, 0); },
       {{susp + QStringLiteral("Imponible mes anterior"), QString(), false}}},
      // Days 16 to 31 reduced: 16 days not worked; vacations of 3 (2 working) before and 5 (3) inside.
      {"vacaciones dentro de una reducción de jornada",
       42,
       {mov(15, 16, 31, 0.5, 400000, 0), vacac.arg(2).arg(3).arg(2), vacac.arg(20).arg(5).arg(3)},
       [](const RegLiqEmpl& r) {
         // Vacation 1, from day 2 with 3 days (2 working), is before the reduction that starts on
         // day 16; vacation 2, from day 20 with 5 days (3 working), is inside it. The line adds
         // them: 3 + 5 = 8 and 2 + 3 = 5.
         EXPECT_EQ(r.DiasVacac, 3);
         EXPECT_EQ(r.DiasVacacHab, 2);
         EXPECT_EQ(r.DiasVacac21227, 5);
         EXPECT_EQ(r.DiasVacacHab21227, 3);
       },
       {{B(12) + QStringLiteral("Días no Trabajados:   con licencia: 0 - sin licencia: 16 - vacaciones: 8/ 5"), QString(),
         true}}},
  };
  // Looks for the expected lines as a consecutive run anywhere in the grid.
  const auto compara = [](const std::vector<L>& got, const std::vector<Esperada>& esp) {
    for (size_t i = 0; i + esp.size() <= got.size(); ++i) {
      bool igual = true;
      for (size_t k = 0; k < esp.size() && igual; ++k)
        igual = got[i + k].Texto == esp[k].texto && (!esp[k].conValor || got[i + k].Valor == esp[k].valor);
      // A single empty expected line would match any blank line, so such a run alone does not
      // count.
      if (igual && (esp.size() > 1 || !esp[0].texto.isEmpty())) return true;
    }
    return false;
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(gDbConn->BeginTrans());
    gEmprOpciones = EmprOpcionesRec{};
    for (const QString& q : c.sql) ExecOk(q);
    RegLiqEmpl r;
    r.idEmpl = c.idEmpl;
    r.AnoMes = 202603;
    // The payslip is computed from the tables, which fills the derived fields that the case
    // checks.
    ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
    c.campos(r);
    const std::vector<L> got = LiqGridLineas(r, true);
    EXPECT_TRUE(compara(got, c.lineas)) << Dump(got).toStdString();
    // The summary is only saved with GrabaResumen set.
    r.GrabaResumen = true;
    ASSERT_TRUE(SaveLiqResumen(r));
    RegLiqEmpl g;
    g.idEmpl = c.idEmpl;
    g.AnoMes = 202603;
    // Reloaded into a fresh record, so the second comparison sees only what was stored.
    ASSERT_TRUE(LoadLiqGuardada(g, true));
    // The derived fields must survive the store-and-reload round trip as well as the grid lines.
    c.campos(g);
    const std::vector<L> gotG = LiqGridLineas(g, true);
    EXPECT_TRUE(compara(gotG, c.lineas)) << "reloaded\n" << Dump(gotG).toStdString();
    // The movements, licences and the stored summary are undone before the next case.
    gDbConn->RollbackTrans();
  }
  gEmprOpciones = EmprOpcionesRec{};
  SetRegionalSettingsOverride(std::nullopt);
}

ZDR_INSTANTIATE_DB_ENGINES(LiqGridRowsTest);
