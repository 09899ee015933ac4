// The employee's merge fields on the payroll tests' March 2026 month, worked
// out by hand: a Chilean employee with an Isapre and one on the public fund
// (payslips of March computed), a foreign employee on a project contract with
// two settlements, a salary of 45,5 UF, and a month before the first payslip.
#include <gtest/gtest.h>

#include <QDate>

#include "DocCampos.h"
#include "DocsTestSupport.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "Marzo2026Fixture.h"

namespace {

// Scans the global field table gCamposDoc, up to gCamposDocN rows, and returns the value of the
// first row whose tag matches exactly. A tag with no row gives "<no row>", so a missing tag fails
// the check with a visible value instead of matching an empty expectation.
QString ValorEtiqueta(const char* tag) {
  for (int i = 0; i < gCamposDocN; ++i)
    if (gCamposDoc[size_t(i)].Tag == QLatin1String(tag)) return gCamposDoc[size_t(i)].Valor;
  return "<no row>";
}
// Builds the placeholder the fill leaves in a tag that has no data, with the tag's own angle
// brackets kept: SinDato("<rut>") gives "<<<rut> SIN DATO>>".
QString SinDato(const char* tag) { return QStringLiteral("<<") + tag + QStringLiteral(" SIN DATO>>"); }

class DocCamposTest : public Marzo2026Test {
 protected:
  // The base setup runs first. Nothing touches the database when the engine is skipped, and env is
  // prepared only then; TearDown restores it.
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    env.Prepara(root());
    // The current month is set to March 2026 before the March payslips of employees 41 and 42 are
    // computed and saved.
    gAnoMesActual = 202603;
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    // The insurer names are renamed so that the expected texts "Fonasa" and "Colmena" come from
    // rows 1 and 3. The assert stops the setup if the rename of row 3 did not take.
    ExecOk("UPDATE Isapres SET Isapre='Fonasa' WHERE idIsapre=1");
    ExecOk("UPDATE Isapres SET Isapre='Colmena' WHERE idIsapre=3");
    ASSERT_EQ(ScalarVar("SELECT Isapre FROM Isapres WHERE idIsapre=3").toString(), "Colmena");
    // Company 3 is deleted and inserted again, so its name, RUT, email and web hold exactly the
    // values that the first test expects.
    ExecOk("DELETE FROM Empresas WHERE idEmpresa=3");
    ExecOk("INSERT INTO Empresas (idEmpresa, Rut, RazonSoc, Email, Web) VALUES (3, '76543210', 'Panadería La Espiga', "
           "'rrhh@espiga.cl', 'www.espiga.cl')");
    // Peru gets a NULL nationality, and employee 43 is expected to show "Extranjera". Chile's text
    // "Chilena" is expected for employee 41.
    ExecOk("INSERT INTO Paises (idPais, Pais, CodPais, Nacionalidad) VALUES (901, 'Perú', 'PX', NULL)");
    ExecOk("INSERT INTO Paises (idPais, Pais, CodPais, Nacionalidad) VALUES (902, 'Chile', 'CX', 'Chilena')");
    ExecOk("INSERT INTO Bancos (idBanco, Banco) VALUES (801, 'Banco Estado')");
    ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (71, 3, 'PRD', 'Producción', 1)");
    // Employee 41 gets an empty mobile and a NULL remark, which the test expects as SIN DATO. The
    // empty apartment leaves "Los Olmos 123". The vacation date, stored as a day serial, is
    // expected as "1 de Marzo de 2021".
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='12345678', Sr='Sra.', Nombres='ANA MARÍA', ApPaterno='ROJAS', "
                          "ApMaterno='DÍAZ', Direc='Los Olmos', DirecNro='123', DirecDpto='', CodComuna=0, "
                          "Comuna='Ñuñoa', CodCiudad=0, Ciudad='Santiago', Tel='221234567', Cel='', email='ana@x.cl', "
                          "EstCivil=2, FRecVacac=%1, Cargo='Panadera', Obs=NULL, idBanco=801, TipoCta=2, "
                          "NroCta='123456', idPais=902 WHERE idEmpl=41")
               .arg(DiaSerial(2021, 3, 1)));
    // With these March salary terms, the expected output is cost centre "PRD", "30.000" for travel
    // and "45.000" for meals.
    ExecOk("UPDATE Sueldos SET idCCosto=71, Moviliz=30000, Colac=45000, DiasMensuales=30 WHERE idEmpl=41 AND "
           "AnoMes=202603");
    // 43: foreign, Peru without a nationality text, a project contract, two settlements (and a later one).
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombres, ApPaterno, ApMaterno, FIngreso, "
                          "FTermino, FRecVacac, idAFP, idIsapre, Indefinido, Regimen, Nacional, idPais, EstCivil, Activo) "
                          "VALUES (43, 3, '23456789', 'Srta.', 'LUCÍA', 'QUISPE', 'MAMANI', %1, %2, 0, 92, 1, 2, 0, 1, "
                          "901, 1, 1)")
               .arg(DiaSerial(2025, 6, 2))
               .arg(DiaSerial(2026, 2, 28)));
    // Settlement 501 belongs to January. Its NULL food retention is expected as SIN DATO, and its
    // total "0" leaves the amount in words empty.
    Finiquito(501, 202601, DiaSerial(2026, 1, 31), DiaSerial(2026, 1, 2), 19, 202512, "12000", "NULL", "500000", "0",
              "123456", "0");
    // Settlement 502 belongs to February. The March fill is expected to show it, with last month
    // 202601 read as "Enero de 2026".
    Finiquito(502, 202602, DiaSerial(2026, 2, 28), DiaSerial(2026, 2, 1), 20, 202601, "15000", "80000", "600000",
              "1800000", "250000", "2535000");
    // Settlement 503 belongs to April and holds dummy ones and 999. It must never appear in a
    // March or January fill, because a settlement from a later month is not chosen.
    Finiquito(503, 202604, DiaSerial(2026, 4, 30), DiaSerial(2026, 4, 1), 19, 202603, "1", "1", "1", "1", "1", "999");
    // 44: a fixed-term contract paid 45,5 UF, its March payslip computed elsewhere.
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombres, ApPaterno, FIngreso, FTermino, "
                          "idAFP, idIsapre, Indefinido, Regimen, Nacional, Activo) VALUES (44, 3, '11111111', 'Sr.', "
                          "'PEDRO', 'SOTO', %1, %2, 92, 3, 0, 0, 0, 1)")
               .arg(DiaSerial(2026, 1, 5))
               .arg(DiaSerial(2026, 6, 30)));
    // TSueldo 1 with base 45.5 is expected as "45,50" in "UF": two decimals, with a comma as the
    // separator. No cost centre is set, so <ccosto> shows SIN DATO.
    ExecOk("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Colac, Moviliz, DiasMensuales, "
           "HorasSem, DiasSemana) VALUES (3, 202603, 44, 1, 45.5, 0, 0, 30, 44, 6)");
    // The March insurer row and history row give employee 44 "Isapre Colmena" and AFP "Modelo" for
    // that month.
    ExecOk("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES (3, 202603, "
           "44, 3, 0, 0, 0)");
    ExecOk("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (3, 44, 202603, 92)");
  }
  void TearDown() override {
    env.Restaura();
    Marzo2026Test::TearDown();
  }
  // Inserts a termination movement of type 2 that starts and ends on the date hasta. The
  // settlement row is linked to it through idMovPersonal. The amounts are passed as SQL text so
  // that "NULL" can be stored. The six-string arg call fills %6 to %11 in order, after the five
  // single calls have filled %1 to %5.
  static void Finiquito(int idMov, int anoMes, long hasta, long aviso, int artic, int uAnoMes, const char* afc,
                        const char* retAlim, const char* indAviso, const char* indAnos, const char* indFer,
                        const char* total) {
    ExecOk(QStringLiteral("INSERT INTO MovPersonal (idMovPersonal, idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) "
                          "VALUES (%1, 3, 43, %2, 2, %3, %3)")
               .arg(idMov)
               .arg(anoMes)
               .arg(hasta));
    ExecOk(QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes, "
                          "UAnoMes, AFC, RetAlimentos, IndAviso, IndAnos, IndFeriado, Finiquito) VALUES (3, 43, %1, %2, "
                          "%3, %4, %5, %6, %7, %8, %9, %10, %11)")
               .arg(idMov)
               .arg(aviso)
               .arg(artic)
               .arg(anoMes)
               .arg(uAnoMes)
               .arg(afc, retAlim, indAviso, indAnos, indFer, total));
  }
  // With limpia false the table is not cleared first, so a test can see which earlier values the
  // fill itself overwrites.
  void Llena(long idEmpl, long anoMes, bool limpia = true) {
    if (limpia) ClearDocFieldValues();
    FillDocFieldsEmpl(idEmpl, anoMes, 1, 1);
  }
  // Prepared in SetUp against root() and restored in TearDown.
  DocsEntorno env;
};

TEST_P(DocCamposTest, ChileanEmployeeWithAnIsapreInMarch) {
  if (IsSkipped()) return;
  Llena(41, 202603);
  const QDate hoy = QDate::currentDate();
  // The first three expectations are computed from today's date, so the test does not depend on
  // when it runs.
  const std::pair<const char*, QString> esperado[] = {
      {"<diahoy>", QString::number(hoy.day())},
      {"<meshoy>", KovEnv.NomMeses[hoy.month()]},
      {"<anohoy>", QString::number(hoy.year())},
      {"<razonsoc>", "Panadería La Espiga"},
      {"<rutempr>", "76.543.210-3"},
      {"<direccion>", "AVENIDA MATTA 1234"},
      {"<comuna>", "SANTIAGO"},
      {"<ciudad>", "Santiago"},
      {"<emailempr>", "rrhh@espiga.cl"},
      {"<webempr>", "www.espiga.cl"},
      {"<replegal>", "Rosa Pérez Díaz"},
      {"<rutreplegal>", "9.876.543-3"},
      {"<rut>", "12.345.678-5"},
      {"<sr>", "Sra."},
      {"<nombrecompleto>", "ANA MARÍA ROJAS DÍAZ"},
      {"<direccionempl>", "Los Olmos 123"},
      {"<comunaempl>", "Ñuñoa"},
      {"<ciudadempl>", "Santiago"},
      {"<nacionalidad>", "Chilena"},
      {"<pais>", "Chile"},
      {"<fechanacim>", "1 de Junio de 1985"},
      {"<estcivil>", "Casado"},
      {"<afpempl>", "Habitat"},
      {"<saludempl>", "Isapre Colmena"},
      {"<telempl>", "221234567"},
      {"<celempl>", SinDato("<celempl>")},
      {"<emailempl>", "ana@x.cl"},
      {"<fingreso>", "15 de Enero de 2020"},
      {"<frecvacac>", "1 de Marzo de 2021"},
      {"<plazo>", "Indefinido"},
      {"<plazo2>", "de Duración Indefinida"},
      {"<ftermino>", SinDato("<ftermino>")},
      {"<cargo>", "Panadera"},
      {"<observaciones>", SinDato("<observaciones>")},
      {"<banco>", "Banco Estado"},
      {"<tipocta>", "Cta. Vista"},
      {"<nrocta>", "123456"},
      {"<ffiniquito>", SinDato("<ffiniquito>")},
      {"<articfin>", SinDato("<articfin>")},
      {"<totfiniquito>", SinDato("<totfiniquito>")},
      {"<txtotfiniquito>", SinDato("<txtotfiniquito>")},
      {"<ccosto>", "PRD"},
      {"<dccosto>", "Producción"},
      {"<tiposueldo>", "Mensuales"},
      {"<sueldobase>", "2.000.000"},
      {"<monedasueldo>", "Pesos"},
      {"<txsueldobase>", "dos millones"},
      {"<movilizacion>", "30.000"},
      {"<colacion>", "45.000"},
      {"<diasmes>", "30"},
      {"<horassem>", "45"},
      {"<diassem>", "5"},
  };
  // The tag is streamed into each failure message, so a mismatch names the field.
  for (const auto& [tag, valor] : esperado) EXPECT_EQ(ValorEtiqueta(tag), valor) << tag;
}

TEST_P(DocCamposTest, PublicFundUfSalaryAndAMonthBeforeThePayslips) {
  if (IsSkipped()) return;
  Llena(42, 202603);
  // Employee 42 is on the public fund, and its name is shown alone, without an "Isapre" prefix.
  EXPECT_EQ(ValorEtiqueta("<saludempl>"), "Fonasa");
  EXPECT_EQ(ValorEtiqueta("<afpempl>"), "Modelo");
  EXPECT_EQ(ValorEtiqueta("<sueldobase>"), "800.000");

  Llena(44, 202603);
  // The UF salary keeps its decimals, while peso amounts use thousands dots: "800.000".
  EXPECT_EQ(ValorEtiqueta("<sueldobase>"), "45,50");
  EXPECT_EQ(ValorEtiqueta("<monedasueldo>"), "UF");
  EXPECT_EQ(ValorEtiqueta("<txsueldobase>"), "cuarenta y cinco coma cinco");
  EXPECT_EQ(ValorEtiqueta("<plazo>"), "Fijo");
  EXPECT_EQ(ValorEtiqueta("<plazo2>"), "a Plazo Fijo");
  EXPECT_EQ(ValorEtiqueta("<ftermino>"), "30 de Junio de 2026");
  EXPECT_EQ(ValorEtiqueta("<saludempl>"), "Isapre Colmena");
  EXPECT_EQ(ValorEtiqueta("<afpempl>"), "Modelo");
  // Employee 44's salary row has no cost centre, so the tag shows SIN DATO. A month with no salary
  // terms gives "" instead.
  EXPECT_EQ(ValorEtiqueta("<ccosto>"), SinDato("<ccosto>"));
  EXPECT_EQ(ValorEtiqueta("<diassem>"), "6");
  // An insurer whose name already says "Isapre" is not named twice.
  ExecOk("UPDATE Isapres SET Isapre='ISAPRE Colmena' WHERE idIsapre=3");
  Llena(44, 202603);
  // The stored name already contains "ISAPRE", so it is shown unchanged. The next line restores
  // "Colmena" for the checks that follow.
  EXPECT_EQ(ValorEtiqueta("<saludempl>"), "ISAPRE Colmena");
  ExecOk("UPDATE Isapres SET Isapre='Colmena' WHERE idIsapre=3");

  // February: no payslip computed up to it; the present institutions stay.
  Llena(41, 202602);
  EXPECT_EQ(ValorEtiqueta("<afpempl>"), "Habitat");
  // Only the plain current name "Colmena" is shown, without the "Isapre" prefix of the March fill.
  EXPECT_EQ(ValorEtiqueta("<saludempl>"), "Colmena");
  // Both salary tags are empty strings rather than SIN DATO, since no salary terms are filled for
  // this month.
  EXPECT_EQ(ValorEtiqueta("<sueldobase>"), "");
  EXPECT_EQ(ValorEtiqueta("<ccosto>"), "");
  // A month below 101 skips the salary terms too.
  Llena(41, 0);
  EXPECT_EQ(ValorEtiqueta("<sueldobase>"), "");
  // Employee data is still filled when the month is skipped.
  EXPECT_EQ(ValorEtiqueta("<rut>"), "12.345.678-5");
}

TEST_P(DocCamposTest, ForeignEmployeeOnAProjectWithTwoSettlements) {
  if (IsSkipped()) return;
  Llena(43, 202603);
  // For March 2026 the latest settlement dated on or before the month is 502 (February); 503 in
  // April is passed over.
  const std::pair<const char*, QString> marzo[] = {
      {"<sr>", "Srta."},
      {"<nacionalidad>", "Extranjera"},
      {"<pais>", "Perú"},
      {"<estcivil>", "Soltero"},
      {"<plazo>", "Proyecto"},
      {"<plazo2>", "Por Proyecto"},
      {"<fingreso>", "2 de Junio de 2025"},
      {"<frecvacac>", "2 de Junio de 2025"},
      {"<ftermino>", "28 de Febrero de 2026"},
      {"<saludempl>", "Fonasa"},
      {"<afpempl>", "Modelo"},
      {"<banco>", SinDato("<banco>")},
      {"<tipocta>", SinDato("<tipocta>")},
      {"<ffiniquito>", "28 de Febrero de 2026"},
      {"<favisoescr>", "1 de Febrero de 2026"},
      {"<articfin>", "Art. 163 Bis"},
      {"<causalfin>", "Procedimiento Concursal de Liquidación"},
      {"<mesfiniq>", "Enero de 2026"},
      {"<aporteafc>", "-15.000"},
      {"<retalim>", "-80.000"},
      {"<indaviso>", "600.000"},
      {"<indanos>", "1.800.000"},
      {"<indferiado>", "250.000"},
      {"<totfiniquito>", "2.535.000"},
      {"<txtotfiniquito>", "dos millones quinientos treinta y cinco mil"},
      {"<sueldobase>", ""},
  };
  for (const auto& [tag, valor] : marzo) EXPECT_EQ(ValorEtiqueta(tag), valor) << tag;

  // January: the earlier settlement; a total of 0 gives no amount in words.
  Llena(43, 202601, false);
  const std::pair<const char*, QString> enero[] = {
      {"<ffiniquito>", "31 de Enero de 2026"},
      {"<articfin>", "Art. 161 Inciso Segundo"},
      {"<causalfin>", "Desahucio Escrito del Empleador"},
      {"<mesfiniq>", "Diciembre de 2025"},
      {"<aporteafc>", "-12.000"},
      {"<retalim>", SinDato("<retalim>")},
      {"<indanos>", "0"},
      {"<indferiado>", "123.456"},
      {"<totfiniquito>", "0"},
      {"<txtotfiniquito>", ""},
  };
  for (const auto& [tag, valor] : enero) EXPECT_EQ(ValorEtiqueta(tag), valor) << tag;

  // Before any termination: every settlement tag shows its "SIN DATO".
  Llena(43, 202512);
  for (const char* t : {"<ffiniquito>", "<favisoescr>", "<articfin>", "<causalfin>", "<mesfiniq>", "<aporteafc>",
                        "<retalim>", "<indaviso>", "<indanos>", "<indferiado>", "<totfiniquito>", "<txtotfiniquito>"})
    EXPECT_EQ(ValorEtiqueta(t), SinDato(t)) << t;
}

// Certificates fill their own fields and do not clear the table: an earlier
// employee's salary and settlement must not reach the next one's document.
TEST_P(DocCamposTest, WithoutClearingNoEarlierEmployeeValueStays) {
  if (IsSkipped()) return;
  ClearDocFieldValues();
  // A certificate field that the employee fill does not set. It is checked at the end to show that
  // it survives every later fill.
  SetDocField("<ndiasvacaciones>", "15");
  Llena(41, 202603, false);
  EXPECT_EQ(ValorEtiqueta("<sueldobase>"), "2.000.000");
  Llena(43, 202603, false);
  // Employee 43 has no March salary row, so the fill must blank the base salary and cost centre
  // left by employee 41.
  EXPECT_EQ(ValorEtiqueta("<sueldobase>"), "");
  EXPECT_EQ(ValorEtiqueta("<ccosto>"), "");
  EXPECT_EQ(ValorEtiqueta("<txtotfiniquito>"), "dos millones quinientos treinta y cinco mil");
  Llena(43, 202601, false);
  // January's total of 0 must clear the March amount in words rather than keep it.
  EXPECT_EQ(ValorEtiqueta("<txtotfiniquito>"), "");
  EXPECT_EQ(ValorEtiqueta("<ndiasvacaciones>"), "15");
  // An employee of another company, or none: nothing is set.
  Llena(42, 202603, false);
  ExecOk("UPDATE Empleados SET idEmpresa=4 WHERE idEmpl=41");
  Llena(41, 202603, false);
  EXPECT_EQ(ValorEtiqueta("<saludempl>"), "Fonasa");
  EXPECT_EQ(ValorEtiqueta("<ndiasvacaciones>"), "15");
}

// The parameterized cases run only through this instantiation, once for each parameter it
// supplies.
ZDR_INSTANTIATE_DB_ENGINES(DocCamposTest);

}  // namespace
