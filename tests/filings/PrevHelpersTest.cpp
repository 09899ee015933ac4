// The contribution file's helpers: file names, field texts, the line array's
// free-line search, contribution test and ordering key, the reset and join of
// a line, and the day lookups of movements and medical leave (both engines).
#include <gtest/gtest.h>

#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "PayrollTestSupport.h"
#include "PrevHelpers.h"
#include "PrevLine.h"

namespace {

// Field defaults are loaded first because each row's reset copies them into that row.
PrevLineas LineasVacias() {
  PrevLineDefaults();
  PrevLineas l;
  for (int i = 0; i < kPrevFilas; ++i) ResetPrevLineRow(l, i, true);
  return l;
}

TEST(PrevNombreArch, FolderNameAndExtension) {
  // The company's RUT and name feed the file names; both are cleared at the end so other tests see
  // no company.
  gEmprRut = 12345678;
  gEmprRazonSoc = QStringLiteral("Perez/Soto: Ltda");
  struct Caso {
    const char* modo;
    bool rut;
    long idCC;
    const char* textoCC;
    bool gratif;
    const char* ruta;
  } casos[] = {
      {"PREVIRED", true, -1, "(todos)", false, "/w/Previred/2022-12/12345678_202212.txt"},
      {"PREVIRED", true, 7, "ADM - Administración", true, "/w/Previred/2022-12/12345678_Gratif_ADM_202212.txt"},
      {"PREVIRED", true, 8, "A-1 - Ventas", false, "/w/Previred/2022-12/12345678_A_202212.txt"},
      {"PREVIRED", true, -2, "(sin Centro de Costo)", false, "/w/Previred/2022-12/12345678_202212.txt"},
      {"DT", false, -1, "", false, "/w/Previred/2022-12/PerezSoto Ltda_202212.csv"},
      {"Previred", true, -1, "", false, "/w/Previred/2022-12/12345678_202212.csv"},  // kind compared exactly
  };
  // Traced from the cases: "ADM - Administración" adds ADM and "A-1 - Ventas" adds A; ids -1 and
  // -2 add no cost center; DT drops the slash and colon from the name; only the exact kind
  // PREVIRED gives .txt.
  for (const Caso& c : casos) {
    PrevSeleccion s;
    s.modo = QString::fromLatin1(c.modo);
    s.carpetaTrabajo = QStringLiteral("/w/Previred");
    s.ano = 2022;
    s.mes = 12;
    s.idCCosto = c.idCC;
    s.textoCCosto = QString::fromUtf8(c.textoCC);
    s.incluirRut = c.rut;
    QString carpeta;
    long id = 0;
    // The folder and the cost-center id also come back through the reference arguments.
    EXPECT_EQ(NombreArchPrev(s, carpeta, id, c.gratif), QString::fromUtf8(c.ruta)) << c.textoCC;
    EXPECT_EQ(carpeta, QStringLiteral("/w/Previred/2022-12"));
    EXPECT_EQ(id, c.idCC);
  }
  gEmprRut = 0;
  gEmprRazonSoc.clear();
}

TEST(PrevCampos, TextAndDecimalCommaForms) {
  struct {
    const char* in;
    int len;
    const char* out;
  } textos[] = {
      {"   ", 30, " "},
      {"", 20, " "},
      {"  Soto  ", 30, "Soto"},
      {"abcdefghijklmnopqrstuvwxyz123 56789", 30, "abcdefghijklmnopqrstuvwxyz123 "},
      {"Ventas;Norte\r\nSur", 20, "Ventas Norte  Sur"},  // never splits a record
  };
  // A blank or empty text becomes one space, surrounding blanks are trimmed before the cut to the
  // length, and ";" and CR LF become spaces, so "Ventas;Norte\r\nSur" keeps two spaces where the
  // line break was.
  for (const auto& t : textos) EXPECT_EQ(PrevCampoTxt(QString::fromLatin1(t.in), t.len), QString::fromLatin1(t.out)) << t.in;

  struct {
    double v;
    const char* out;
  } nums[] = {{7.5, "07,50"}, {0, "00,00"}, {12.3, "12,30"}, {-1.5, "-01,50"}, {4.11, "04,11"}, {18.84, "18,84"},
              {100, "100,00"}, {2.005, "02,01"}};
  // The pattern sets two integer digits at least and a decimal comma: -1.5 gives "-01,50" with the
  // sign before the padding, 100 keeps three digits, and 2.005 is expected as "02,01".
  for (const auto& n : nums) EXPECT_EQ(FmtNumComa(n.v, QStringLiteral("00.00")), QString::fromLatin1(n.out)) << n.v;
}

TEST(PrevLineArray, DefaultsTitlesResetAndJoin) {
  PrevLineDefaults();
  PrevLineTitulos();
  // Index 0 holds the line's marker and 1 to 105 the fields, hence 106 entries.
  ASSERT_EQ(PrevDefCampo.size(), 106u);
  EXPECT_EQ(PrevDefCampo[0], QString());
  EXPECT_EQ(PrevDefCampo[1], QStringLiteral("0"));
  EXPECT_EQ(PrevDefCampo[14], QStringLiteral(" "));
  EXPECT_EQ(PrevDefCampo[103], QStringLiteral("0"));
  EXPECT_EQ(PrevDefCampo[105], QStringLiteral(" "));
  EXPECT_EQ(PrevTitCampo[1], QStringLiteral("RUT"));
  EXPECT_EQ(PrevTitCampo[79], QStringLiteral("Cotización pactada"));
  EXPECT_EQ(PrevTitCampo[105], QStringLiteral("Centro de Costo"));

  PrevLinea l;
  ResetPrevLine(l, true);
  l[0] = QStringLiteral("P");
  for (int i = 1; i <= 105; ++i) l[i] = QString::number(i);
  // The join writes fields 1 to 105 with ";" between them (104 separators), leaves the marker out,
  // and resets the line afterwards.
  const QString txt = JoinPrevLine(l, true);
  EXPECT_TRUE(txt.startsWith(QStringLiteral("1;2;3;")));
  EXPECT_TRUE(txt.endsWith(QStringLiteral(";104;105")));
  EXPECT_EQ(txt.count(QLatin1Char(';')), 104);
  // The reset after the join keeps fields 1 to 13 and the marker.
  EXPECT_EQ(l[0], QStringLiteral("P"));
  EXPECT_EQ(l[13], QStringLiteral("13"));
  EXPECT_EQ(l[14], QStringLiteral(" "));
  EXPECT_EQ(l[15], QStringLiteral("0"));
  // A direct reset clears everything, the marker and field 1 included.
  ResetPrevLine(l, true);
  EXPECT_EQ(l[0], QString());
  EXPECT_EQ(l[1], QStringLiteral("0"));
}

TEST(PrevLineArray, FreeLineContributionAndKey) {
  PrevLineas l = LineasVacias();
  for (int i : {1, 2, 3}) l[i][14] = QStringLiteral("02");
  l[4][14] = QStringLiteral("00");
  // The search starts at the given row and takes the first one whose field 14 is not "02"; 0 means
  // none was found, as when starting at 16.
  EXPECT_EQ(NextLineaNo02(l, 1), 4);
  EXPECT_EQ(NextLineaNo02(l, 16), 0);
  for (int i = 4; i < 16; ++i) l[i][14] = QStringLiteral("02");
  EXPECT_EQ(NextLineaNo02(l, 1), 0);

  // Each contribution field alone marks the line; a line of zeros and
  // blanks is left as it was.
  for (int f : {28, 29, 39, 65, 70, 71, 80, 81, 90, 98, 101, 102}) {
    PrevLineas x = LineasVacias();
    x[2][f] = QStringLiteral("1");
    EXPECT_TRUE(LineaTieneCotiz(x, 2)) << f;
    // A line found to carry a contribution is marked with "P".
    EXPECT_EQ(x[2][0], QStringLiteral("P")) << f;
  }
  PrevLineas z = LineasVacias();
  z[3][0] = QStringLiteral("L");
  z[3][38] = QStringLiteral(" ");
  z[3][27] = QStringLiteral("500000");  // a taxable income is no contribution
  EXPECT_FALSE(LineaTieneCotiz(z, 3));
  EXPECT_EQ(z[3][0], QStringLiteral("L"));

  PrevLineas k = LineasVacias();
  k[2][16] = QStringLiteral("05/03/2024");
  k[15][16] = QStringLiteral("05/03/2024");
  // The key is the field-16 date as yyyymmdd, one more digit, then "_" and the row in two digits;
  // that digit is 1 for row 2 against 15 and 0 for row 2 against 0 or for row 15 against itself.
  EXPECT_EQ(KeyOrdenLinea(k, 15, 15), QStringLiteral("202403050_15"));
  EXPECT_EQ(KeyOrdenLinea(k, 2, 15), QStringLiteral("202403051_02"));
  EXPECT_EQ(KeyOrdenLinea(k, 2, 0), QStringLiteral("202403050_02"));
  k[0][13] = QStringLiteral("20");  // days, no marker: last
  // With no date and no marker the key starts with 3, so this row sorts after any dated one.
  EXPECT_EQ(KeyOrdenLinea(k, 0, 0), QStringLiteral("300012120_00"));
  k[0][0] = QStringLiteral("P");
  // A marked row without a date gets all zeros.
  EXPECT_EQ(KeyOrdenLinea(k, 0, 0), QStringLiteral("000000000_00"));
  k[0][13] = QStringLiteral("0");
  k[0][101] = QStringLiteral("4800");  // a contribution alone
  // With the days at 0, the contribution in field 101 alone turns that digit to 1.
  EXPECT_EQ(KeyOrdenLinea(k, 0, 15), QStringLiteral("000000001_00"));
}

class PrevLookupTest : public PayrollFullDbTest {};

TEST_P(PrevLookupTest, MovementAndLeaveDays) {
  if (IsSkipped()) return;
  struct Mov {
    int tipo, dDesde, dHasta;
  };
  struct Caso {
    long anoMes;
    std::vector<Mov> movs;
    int dias;
  } casos[] = {
      {202402, {{2, 20, 29}}, 9},            // leap February: 29 - 20
      {202403, {{2, 31, 31}}, 0},            // not -1
      {202403, {{1, 31, 31}}, 30},           // hired on the 31st
      {202403, {{7, 1, 15}}, 15},            // fixed term 1-15
      {202403, {{7, 1, 31}}, 0},             // fixed term all month
      {202403, {{3, 20, 25}, {1, 10, 10}}, 15},  // 6 leave days + 9 before hiring
      {202403, {{1, 25, 25}, {4, 2, 20}}, 30},   // capped
      {202403, {{5, 2, 20}, {13, 1, 31}}, 0},    // other codes add nothing
  };
  long emp = 500;
  for (const Caso& c : casos) {
    ++emp;
    // The year and month of the case turn the day numbers into serial days of that month.
    const int y = static_cast<int>(c.anoMes / 100), m = static_cast<int>(c.anoMes % 100);
    for (const Mov& mv : c.movs)
      ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (3, %1, %2, "
                            "%3, %4, %5)")
                 .arg(emp)
                 .arg(c.anoMes)
                 .arg(mv.tipo)
                 .arg(DiaSerial(y, m, mv.dDesde))
                 .arg(DiaSerial(y, m, mv.dHasta)));
    // The month's day count is the cap; an empty result would mean the lookup failed.
    const std::optional<int> d = GetMovsPersonal(emp, c.anoMes, DiasDelAnoMes(c.anoMes));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, c.dias) << c.anoMes << " " << emp;
  }

  // Leaves: 4 days and a partial 5 starting in range give 6.5 -> 6; one
  // partial of 5 alone gives 2.5 -> 2; one outside the range is left out.
  ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES "
                        "(3, 600, 202403, 3, 4, 0), (3, 600, 202403, 10, 5, 1), (3, 600, 202403, 25, 3, 0), "
                        "(3, 601, 202403, 10, 5, 1)"));
  EXPECT_EQ(GetDiasLicencia(600, 202403, 1, 20), std::optional<int>(6));
  EXPECT_EQ(GetDiasLicencia(601, 202403, 1, 31), std::optional<int>(2));
  // An employee with no leave gives 0, not an empty result.
  EXPECT_EQ(GetDiasLicencia(602, 202403, 1, 31), std::optional<int>(0));
}

ZDR_INSTANTIATE_DB_ENGINES(PrevLookupTest);

}  // namespace
