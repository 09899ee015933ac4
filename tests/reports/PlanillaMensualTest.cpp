// The monthly payroll sheet and the report frame, on both engines, on the
// salary book's March 2026 (LibroRemuTestSupport.h) with a cost centre "PLA"
// of two employees whose stored payslips are written here, every figure the
// sheet reads set:
//
// 48 Pino Rojas, Marta: the RUT of 41 (code "B"), owner (Patronal), Habitat,
//    private insurer 3, Regimen 0. Base 1,000,000, taxable 1,000,000,
//    transport 30,000 + meals 20,000 (non-taxable 50,000), total pay
//    1,050,000; AFP 115,400 of which SIS 15,400 (CotSisEmpl); health 90,000
//    of which 5,000 additional; APV 1,900,000 + APVC 200,000 (A = 2,100,000,
//    50 UF = 1,992,086 at 39,841.72: excess E = 107,914); APVC employer
//    10,000, agreed deposit 5,000; compensation fund 2,000 (shown though
//    not on the public fund: the total counts it); unemployment employer 24,000; accident
//    9,300 of which Sanna 300; second account 20,000; fund credits 12,000
//    (CredCaja: type 0 10,000.4 -> 10,000; type 3 2,000.5 -> 2,001); tax
//    10,000 on 800,000; net 700,000.
//    Items: advances "Anticipo" 100,000 and "Anticipo Quincena" 50,000; a
//    loan "Prestamo Auto" of 2 UF (79,683); "BONO NOCHE" 25,000 and again
//    5,000 with Proporc set (one cell: 30,000); the typed bonus "Bono
//    Produccion" 40,000; the deduction "Seguro Vida" 7,000; advanced centres
//    "Proyecto Norte" and "Proyecto Sur" at 50 % each.
//    Pension P = 115,400 - 15,400 = 100,000; health 85,000.
//    Social laws L: 9,300 + 24,000 = 33,300; SIS 0 + 15,400 + 0 when the
//    option NODESCSISPAT is on (48,700; left out when off); no Law 21.227
//    amounts; + 10,000 + 5,000 + 107,914 = 171,614 (off: 156,214).
//    Company cost C = 1,050,000 + 9,300 + 24,000 = 1,083,300.
// 49 Toro Vidal, Ines: public fund (1), Modelo, Regimen 0, Law 21.227 types
//    13 and 15 in March (one row). Base 600,000, taxable 450,000 = total
//    pay; AFP 50,000; health 31,500; CCAF 10,000; SIS employer 7,000;
//    unemployment 2,700 / employer 10,800; accident 1,000 with Sanna 200;
//    Law 21.227: AFP 8,000, SIS 500, health 3,000, CCAF 1,000, accident
//    2,000, unemployment worker 400 / employer 900; net 350,000.
//    P = 50,000 + 8,000 = 58,000; health 31,500 + 3,000 = 34,500; CCAF
//    cell 10,000 + 1,000 = 11,000; accident 1,000 < 200 + 2,000: no employer
//    accident cell. L: 1,000 + 10,800 = 11,800; + 2,000 + 900 = 14,700; not
//    an owner: + 7,000 + 0 + 500 = 22,200; suspension present: + 8,000 +
//    3,000 + 400 = 33,600. C = 450,000 + 7,000 + 500 + 1,000 + 2,000 +
//    10,800 + 900 = 472,200.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTimer>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Ctl.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EmprLink.h"
#include "FlexGrid.h"
#include "FrmPlanillaMensual.h"
#include "GridFill.h"
#include "Ini.h"
#include "LibroRemuTestSupport.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "OpcionesVer.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtObjects.h"

namespace {

// Builds the payslip fields handed to ClonaResumen. Every listed figure starts at 0, days worked
// at 30, and the two serial days are set. The caller's map is laid over last, and QMap::insert
// replaces an existing key, so {"AFP", 115400} overrides the zero. Keys that are not in the list,
// such as idAFP and idCCosto, are simply added.
QMap<QString, QVariant> Planilla(const QMap<QString, QVariant>& set) {
  QMap<QString, QVariant> m;
  // Zeroing each listed field means only the figures passed in set differ from zero, so every cell
  // the tests check follows from the header's numbers alone.
  for (const char* c :
       {"SueldoBase", "HorasExt100", "HorasExt", "OtrasHrsExt", "TotTribut", "TotNoTribut", "TotalHaberes", "ImponPrev",
        "Impto", "AFP", "CotTPesado", "Isapre", "AdicIsapre", "Anticipo", "Liquido", "ValSemCorr", "Moviliz", "Colac",
        "Regimen", "APV", "ApvcEmpl", "ApvcEmpr", "SegCes", "SegAcc", "SegAccEmpl", "SegAccSanna", "Prestamo", "Gratif",
        "Bono", "AsigFamiliar", "CargasRetro", "SegCesEmpl", "Comision", "BImponImpUnic", "BononoImp", "ValNoTrab",
        "DescAtraso", "BonoDomingo", "BonoDomingoEx", "CotSisEmpl", "CotSisEmpr", "CredCCAFValor", "AFPCuenta2", "CCAF",
        "DepConv", "CotAfp21227", "CotSIS21227", "CotSalud21227", "CotAcc21227", "CotSCesTrab21227", "CotSCesEmpr21227",
        "CotCCAF21227", "IndemTE", "Retenc3P"})
    m.insert(QString::fromLatin1(c), 0);
  m.insert(QStringLiteral("DiasTrabLib"), 30);
  m.insert(QStringLiteral("Fecha"), static_cast<int>(DiaSerial(2026, 3, 31)));
  m.insert(QStringLiteral("FVersion"), static_cast<int>(DiaSerial(2026, 3, 2)));
  // Applied after the defaults so that the caller's values win over them.
  for (auto it = set.begin(); it != set.end(); ++it) m.insert(it.key(), it.value());
  return m;
}

// Fixture run on each database engine. It adds cost centre PLA holding employees 48 and 49, plus
// the institutions, items and movements the sheet reads. It resets the globals the form consults,
// and TearDown puts back the ones the tests change.
class PlanillaTest : public LibroRemuFixture {
 protected:
  void SetUp() override {
    LibroRemuFixture::SetUp();
    // When the base fixture skips, SetUp stops before touching the database; every test repeats
    // this check before using the data.
    if (IsSkipped()) return;
    // Globals the form reads: names option off, administrator privilege, no user centre filter,
    // and a company period range wide enough for the oldest period searched (201312) and the
    // working month.
    gVerNombAFPIsapre = 0;
    gPrivilegios = kPrivAdministrador;
    gFiltroCCostoUsr.clear();
    gEmprRangoAnoMes = EmprRangoAnoMesRec{201312, 202603};
    // Deleted first so that ids 1 and 3 exist exactly once, with these names, whatever the base
    // data holds.
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'Fonasa')"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (3, 'Colmena')"));
    ExecOk(QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, 'PLA', 'Planta', 1)"));
    // The engine assigns idCCosto, so it is read back by code; ScalarDbl returns a double, hence
    // the cast.
    ccPla = static_cast<int>(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='PLA'")));

    // 48: the RUT of 41, an owner.
    Empleado(48, QStringLiteral("MARTA PINO"), 91, 3);
    Nombre(48, "PINO", "ROJAS", "MARTA");
    // Rut '41' is shared with employee 41. That duplicate is what DupRut reports and what makes
    // 48's name carry "(B)", its code.
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='41', Codigo='B', Patronal=1, Cargo='Gerente', Direc='Los Olmos', "
                          "DirecNro='123', DirecDpto=NULL WHERE idEmpl=48"));
    // 48's health institution for the month is id 3; 49 below gets id 1.
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, 202603, 48, 3, 4, 0, 0)"));
    // 48's stored payslip for 202603, with the header's figures. The centre is ccPla, so a search
    // on PLA finds it.
    ClonaResumen(42, 202603, 48, 202603,
                 Planilla({{"SueldoBase", 1000000}, {"TotTribut", 1000000}, {"Moviliz", 30000}, {"Colac", 20000},
                           {"TotNoTribut", 50000}, {"TotalHaberes", 1050000}, {"ImponPrev", 1000000}, {"AFP", 115400},
                           {"CotSisEmpl", 15400}, {"Isapre", 90000}, {"AdicIsapre", 5000}, {"APV", 1900000},
                           {"ApvcEmpl", 200000}, {"ApvcEmpr", 10000}, {"DepConv", 5000}, {"SegCesEmpl", 24000},
                           {"SegAcc", 9300}, {"SegAccSanna", 300}, {"AFPCuenta2", 20000}, {"CredCCAFValor", 12000}, {"CCAF", 2000},
                           {"Impto", 10000}, {"BImponImpUnic", 800000}, {"Liquido", 700000}, {"idAFP", 91},
                           {"idCCosto", ccPla}}));
    // QString::arg fills every occurrence of its lowest marker, so %2 writes the same fractional
    // value to both ValorCuota and ValorCuotaPs. The test expects 10,000 and 2,001 in the fund's
    // personal-credit and life-insurance columns.
    for (const auto& [tipo, valor] : {std::pair{0, "10000.4"}, std::pair{3, "2000.5"}})
      ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                            "NCuotas, CuotaActual, ValorCuotaPs) VALUES (202603, 3, 48, 1, %1, 2, %2, 10, 1, %2)")
                 .arg(tipo)
                 .arg(QString::fromLatin1(valor)));
    // Two advances with different descriptions; the sheet gives each its own column, headed
    // "Anticipo"/"Anticipo" and "Anticipo"/"Quincena".
    for (const auto& [d, m] : {std::pair{"Anticipo", 100000}, std::pair{"Anticipo Quincena", 50000}})
      ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (3, 202603, 48, "
                            "'%1', 15, %2)")
                 .arg(QString::fromLatin1(d))
                 .arg(m));
    // One loan row; the sheet shows it in the "Prestam." column under its description.
    ExecOk(QStringLiteral("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, "
                          "CuotaActual) VALUES (3, 48, 202603, 'Prestamo Auto', 3, 2, 24, 3)"));
    // Two rows with the same description, the second with Proporc 1. The test expects a single
    // "Bono"/"Noche" column holding 25,000 + 5,000 = 30,000.
    Bono(48, 202603, "BONO NOCHE", 2, 25000, 25000, 0, 0);
    Bono(48, 202603, "BONO NOCHE", 2, 5000, 5000, 0, 1);
    // The typed bonus needs its type (id 7) defined before the BonosAdm row that refers to it. It
    // becomes the "Bono"/"Produccion" column.
    ExecOk(QStringLiteral("INSERT INTO TiposBono (idEmpresa, idTBono, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, "
                          "HExtra, Proporc, CodLRE) VALUES (3, 7, 'T7', 'Bono Produccion', 1, 0, 0, 0, 0, 0)"));
    ExecOk(QStringLiteral("INSERT INTO BonosAdm (idEmpresa, AnoMes, idEmpl, idTBono, TipoValor, Monto, Valor) VALUES (3, "
                          "202603, 48, 7, 2, 40000, 40000)"));
    // Becomes the "Otro Descto."/"Seguro Vida" column with 7,000.
    Descuento(48, 202603, "Seguro Vida", 7000, 7000);
    // Each advanced centre is inserted, then linked to 48 at 50 through INSERT ... SELECT on its
    // description, so the generated IdCCostoAdv never has to be read.
    for (const char* cc : {"Proyecto Norte", "Proyecto Sur"}) {
      ExecOk(QStringLiteral("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nivel, Nombre, Descripcion, Estado) VALUES "
                            "(3, 0, '%1', 1, '%1', '%1', 1)")
                 .arg(QString::fromLatin1(cc)));
      ExecOk(QStringLiteral("INSERT INTO EmplCCostosAdv (idEmpl, IdEmpresa, AnoMes, IdCCostoAdv, Porcentaje) SELECT 48, 3, "
                            "202603, IdCCostoAdv, 50 FROM CCostosAdv WHERE Descripcion='%1'")
                 .arg(QString::fromLatin1(cc)));
    }

    // 49: the public fund, Law 21.227 types 13 and 15.
    Empleado(49, QStringLiteral("INES TORO"), 92, 1);
    Nombre(49, "TORO", "VIDAL", "INES");
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, 202603, 49, 1, 0, 0, 0)"));
    // 49's payslip on the same centre. Taxable pay 450,000 against a base of 600,000, plus the Law
    // 21.227 amounts the header adds up.
    ClonaResumen(42, 202603, 49, 202603,
                 Planilla({{"SueldoBase", 600000}, {"TotTribut", 450000}, {"TotalHaberes", 450000}, {"ImponPrev", 450000},
                           {"AFP", 50000}, {"Isapre", 31500}, {"CCAF", 10000}, {"CotSisEmpr", 7000}, {"SegCes", 2700},
                           {"SegCesEmpl", 10800}, {"SegAcc", 1000}, {"SegAccSanna", 200}, {"CotAfp21227", 8000},
                           {"CotSIS21227", 500}, {"CotSalud21227", 3000}, {"CotCCAF21227", 1000}, {"CotAcc21227", 2000},
                           {"CotSCesTrab21227", 400}, {"CotSCesEmpr21227", 900}, {"Liquido", 350000}, {"idAFP", 92},
                           {"idCCosto", ccPla}}));
    // Two movements of types 13 and 15 cover the whole month. The sheet shows them on 49's one row
    // as "Susp. Autor. / Reducción".
    for (int tipo : {13, 15})
      ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (3, 49, "
                            "202603, %1, %2, %3)")
                 .arg(tipo)
                 .arg(DiaSerial(2026, 3, 1))
                 .arg(DiaSerial(2026, 3, 31)));
  }
  // Restores what the tests change. SetGridMaxCells(0) lifts the cell limit; the cell-limit test
  // relies on 0 making the next search work again.
  void TearDown() override {
    gEmprRangoAnoMes = EmprRangoAnoMesRec{};
    gVerNombAFPIsapre = 0;
    gFiltroCCostoUsr.clear();
    SetGridMaxCells(0);
    LibroRemuFixture::TearDown();
  }

  // Inserts a named bonus for company 3, always taxable (Imponible 1). QString::arg(double) writes
  // with 'g' at precision 6, so amounts must stay below 1,000,000 to avoid an exponent in the SQL.
  static void Bono(int id, int am, const char* d, int tipoValor, double monto, double valor, int semCorrida, int proporc) {
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Imponible, "
                          "SemCorrida, Proporc) VALUES (3, %1, %2, '%3', %4, %5, %6, 1, %7, %8)")
               .arg(am)
               .arg(id)
               .arg(QString::fromLatin1(d))
               .arg(tipoValor)
               .arg(monto)
               .arg(valor)
               .arg(semCorrida)
               .arg(proporc));
  }
  // Inserts a named deduction for company 3, with TipoValor 2 and Proporc 0 fixed. Its amounts go
  // through arg(double) like Bono's.
  static void Descuento(int id, int am, const char* d, double monto, double valor) {
    ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Proporc) "
                          "VALUES (3, %1, %2, '%3', 2, %4, %5, 0)")
               .arg(am)
               .arg(id)
               .arg(QString::fromLatin1(d))
               .arg(monto)
               .arg(valor));
  }

  // Child finders by objectName; findChild returns null when no child has that name.
  static FlexGrid* G(QWidget* f, const char* name = "Grid") { return f->findChild<FlexGrid*>(name); }
  static ComboBox* Cb(QWidget* f, const char* name) { return f->findChild<ComboBox*>(name); }
  static CommandButton* Bt(QWidget* f, const char* name) { return f->findChild<CommandButton*>(name); }
  static CheckBox* Ck(QWidget* f) { return f->findChild<CheckBox*>("ch_VerNombAFPIsapre"); }
  // Picks the combo item whose item data equals data. LstFindItemData gives -1 when there is none,
  // as the restricted-user check relies on.
  static void Sel(QWidget* f, const char* cb, int data) {
    ComboBox* c = Cb(f, cb);
    c->SetListIndex(LstFindItemData(c, data));
  }
  // Year, month (0: "(todos)") and centre, searched.
  static void Busca(QWidget* f, int ano, int mes, int cc) {
    Sel(f, "cb_Ano", ano);
    Sel(f, "cb_Mes", mes);
    Sel(f, "Cb_CCosto", cc);
    if (Bt(f, "bt_Buscar")->isEnabled()) Bt(f, "bt_Buscar")->click();
  }
  // Reads a column's data rows from below the fixed rows, stopping at the first row with an empty
  // name. The filler rows at the bottom are never included.
  static QStringList Col(FlexGrid* g, int col) {
    QStringList l;
    for (int r = g->FixedRows(); r < g->Rows() && !g->TextMatrix(r, 0).isEmpty(); ++r) l << g->TextMatrix(r, col);
    return l;
  }
  // The column whose two headings are these.
  static int ColDe(FlexGrid* g, const QString& h0, const QString& h1) {
    for (int c = 0; c < g->Cols(); ++c)
      if (g->TextMatrix(0, c) == h0 && g->TextMatrix(1, c) == h1) return c;
    return -1;
  }
  static bool Enabled(QWidget* f, const char* b) { return Bt(f, b)->isEnabled(); }

  // Id of cost centre PLA, read in SetUp.
  int ccPla = 0;
};

// ---------------------------------------------------------------- cells

struct Celda {
  int col;
  const char* texto;
};

// FormLoad runs a first search on the working month over every centre. Busca then narrows it to
// PLA. Row 2 is 48 and row 3 is 49 (sorted by name), and the totals grid has a single row 0.
TEST_P(PlanillaTest, CostCentreSheetMatchesTheHandWorkedTable) {
  if (IsSkipped()) return;
  FrmPlanillaMensual f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Planilla Mensual de Sueldos - Comercial Andes Ltda");
  Busca(&f, 2026, 3, ccPla);
  FlexGrid* g = G(&f);
  FlexGrid* t = G(&f, "GridTot");
  ASSERT_TRUE(f.DupRut());
  // Only 48 carries a code suffix; 49 has no code and shares no RUT.
  EXPECT_EQ(Col(g, ColNombre), (QStringList{"Pino Rojas, Marta (B)", "Toro Vidal, Ines"}));
  EXPECT_EQ(f.NEmpl(), 2);
  // Headings of the period and of the dynamic columns, in group order.
  EXPECT_EQ(g->TextMatrix(1, ColSIS), "Patronal");
  // A single month hides the month column and a single centre hides the centre column. The year
  // search widens the first to 400 and the all-centres search the second to 900.
  EXPECT_EQ(g->ColWidth(ColMes), 0);
  EXPECT_EQ(g->ColWidth(ColCCosto), 0);
  EXPECT_EQ(g->ColWidth(ColCodigo), 600);
  EXPECT_EQ(g->TextMatrix(1, ColCodigo), "Código");
  const std::pair<const char*, const char*> dyn[] = {
      {"Anticipo", "Anticipo"}, {"Anticipo", "Quincena"},    {"Prestam.", "Prestamo Auto"}, {"Bono", "Noche"},
      {"Bono", "Produccion"},   {"Otro Descto.", "Seguro Vida"}, {"C.C. Avanc.", "Proyecto Norte"},
      {"C.C. Avanc.", "Proyecto Sur"}};
  // Eight columns beyond the fixed ones, one per distinct item: two advances, the loan, the merged
  // night bonus, the typed bonus, the deduction and the two advanced centres.
  ASSERT_EQ(g->Cols(), kColsPlanilla + 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(g->TextMatrix(0, kColsPlanilla + k), dyn[k].first) << k;
    EXPECT_EQ(g->TextMatrix(1, kColsPlanilla + k), dyn[k].second) << k;
  }

  // Worked cells for 48: employer accident 9,000 is the 9,300 of SegAcc less its Sanna 300. The
  // fund's total discount 12,000 is CredCCAFValor. Empty cells mark figures that are zero and
  // shown blank.
  const Celda marta[] = {
      {ColRut, "41-8"},           {ColCodigo, "B"},              {ColDiasTrab, "30"},
      {ColCargo, "Gerente"},      {ColPatronal, "Si"},           {ColSueldoBase, "1.000.000"},
      {ColValNoTrab, ""},         {ColTotTribut, "1.000.000"},   {ColMoviliz, "30.000"},
      {ColColac, "20.000"},       {ColTotNoTribut, "50.000"},    {ColTotHaberes, "1.050.000"},
      {ColCotPrev, "100.000"},    {ColRegAntiguo, ""},           {ColCotSalud, "85.000"},
      {ColAdicIsapre, "5.000"},   {ColAPV, "1.900.000"},         {ColAPVCTrab, "200.000"},
      {ColDepConv, "5.000"},      {ColImponPrev, "1.000.000"},   {ColBaseImpUnico, "800.000"},
      {ColImpUnico, "10.000"},    {ColAFPCuenta2, "20.000"},     {ColCCAFCotiz, "2.000"},
      {ColCCAFTotDesc, "12.000"}, {ColCCAFCredPers, "10.000"},   {ColCCAFDental, ""},
      {ColCCAFSegVida, "2.001"},  {ColSegCesantia, ""},          {ColSIS, "15.400"},
      {ColSegAcc, ""},            {ColLiquido, "700.000"},       {ColSegCesEmpr, "24.000"},
      {ColSISEmpr, "0"},          {ColSegAccEmpr, "9.000"},      {ColSanna, "300"},
      {ColAPVCEmpr, "10.000"},    {ColTipoMov21227, ""},         {ColAFP21227, ""},
      {ColCostoEmpresa, "1.083.300"}, {ColLeyesSociales, "171.614"}, {ColFNacim, "1 jun 1985"},
      {ColDireccion, "Los Olmos 123"}, {ColFCalculo, "31 mar 2026"}, {ColFVersion, "2 mar 2026"},
      {kColsPlanilla, "100.000"}, {kColsPlanilla + 1, "50.000"}, {kColsPlanilla + 2, "79.683"},
      {kColsPlanilla + 3, "30.000"}, {kColsPlanilla + 4, "40.000"}, {kColsPlanilla + 5, "7.000"},
      {kColsPlanilla + 6, "50%"}, {kColsPlanilla + 7, "50%"},
  };
  // Worked cells for 49: worker unemployment 3,100 = 2,700 + 400 and employer unemployment 11,700
  // = 10,800 + 900 each add the Law 21.227 share. Employer SIS 7,500 = 7,000 + 500. Its dynamic
  // cells stay empty because the items are 48's.
  const Celda ines[] = {
      {ColRut, "49-3"},           {ColCodigo, ""},               {ColPatronal, ""},
      {ColSueldoBase, "600.000"}, {ColTotTribut, "450.000"},     {ColTotNoTribut, "0"},
      {ColCotPrev, "58.000"},     {ColCotSalud, "34.500"},       {ColImpUnico, "0"},
      {ColCCAFCotiz, "11.000"},   {ColSegCesantia, "3.100"},     {ColSIS, ""},
      {ColSegCesEmpr, "11.700"},  {ColSISEmpr, "7.500"},         {ColSegAccEmpr, ""},
      {ColSanna, "200"},          {ColTipoMov21227, "Susp. Autor. / Reducción"},
      {ColAFP21227, "8.000"},     {ColSIS21227, "500"},          {ColSalud21227, "3.000"},
      {ColCCAF21227, "1.000"},    {ColAccSanna21227, "2.000"},   {ColSCTrab21227, "400"},
      {ColSCEmpr21227, "900"},    {ColCostoEmpresa, "472.200"},  {ColLeyesSociales, "33.600"},
      {ColLiquido, "350.000"},    {kColsPlanilla, ""},           {kColsPlanilla + 6, ""},
  };
  // Totals add both rows: pension 100,000 + 58,000 = 158,000; health 85,000 + 34,500 = 119,500;
  // employer unemployment 24,000 + 11,700 = 35,700; cost 1,083,300 + 472,200 = 1,555,500; social
  // laws 171,614 + 33,600 = 205,214. The percentages of the advanced centres total "0", and the
  // count cell is "2 " with a trailing space.
  const Celda totales[] = {
      {ColNombre, "Totales"},      {ColRut, "2 "},                 {ColSueldoBase, "1.600.000"},
      {ColTotTribut, "1.450.000"}, {ColTotHaberes, "1.500.000"},   {ColTotNoTribut, "50.000"},
      {ColCotPrev, "158.000"},     {ColRegAntiguo, "0"},           {ColCotSalud, "119.500"},
      {ColCCAFCotiz, "13.000"},    {ColCCAFCredPers, "10.000"},    {ColCCAFSegVida, "2.001"},
      {ColSegAccEmpr, "9.000"},    {ColSanna, "500"},              {ColSIS, "15.400"},
      {ColSISEmpr, "7.500"},       {ColSegCesEmpr, "35.700"},      {ColLiquido, "1.050.000"},
      {ColAFP21227, "8.000"},      {ColCostoEmpresa, "1.555.500"}, {ColLeyesSociales, "205.214"},
      {ColTipoMov21227, ""},       {ColFCalculo, ""},              {ColFVersion, ""},
      {ColPatronal, ""},           {kColsPlanilla, "100.000"},     {kColsPlanilla + 3, "30.000"},
      {kColsPlanilla + 6, "0"},    {kColsPlanilla + 7, "0"},
  };
  for (const Celda& c : marta) EXPECT_EQ(g->TextMatrix(2, c.col), c.texto) << "48 col " << c.col;
  for (const Celda& c : ines) EXPECT_EQ(g->TextMatrix(3, c.col), c.texto) << "49 col " << c.col;
  for (const Celda& c : totales) EXPECT_EQ(t->TextMatrix(0, c.col), c.texto) << "total col " << c.col;

  // The owner's SIS leaves the social laws when the option is off.
  gEmprOpciones.NoDescSisPat = false;
  // Moving the month away and back makes the selection differ, so Busca finds Buscar enabled and
  // searches again under the new option.
  Sel(&f, "cb_Mes", 2);
  Busca(&f, 2026, 3, ccPla);
  EXPECT_EQ(g->TextMatrix(2, ColLeyesSociales), "156.214");
  EXPECT_EQ(t->TextMatrix(0, ColLeyesSociales), "189.814");
}

// Covers the all-centres search done by FormLoad, the private roll, the "(sin Centro de Costo)"
// choice (-2) and a user limited to PLA, who gets a fresh form.
TEST_P(PlanillaTest, AllCentresPrivateRollAndRestrictedUser) {
  if (IsSkipped()) return;
  FrmPlanillaMensual f;
  f.FormLoad();
  FlexGrid* g = G(&f);
  // The first search: the working month, every centre; 47 is on the private
  // roll, 46 (left out of the salary book) is on the sheet.
  EXPECT_EQ(Col(g, ColNombre),
            (QStringList{"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Paz Rios, Luz", "Pino Rojas, Marta (B)", "Rojas Lagos, Ana",
                         "Soto Mena, Luis", "Toro Vidal, Ines", "Vega Pino, Rosa"}));
  // With every centre the centre column is shown, and an employee without a centre shows an empty
  // code.
  EXPECT_EQ(g->ColWidth(ColCCosto), 900);
  EXPECT_EQ(Col(g, ColCCosto), (QStringList{"ADM", "", "ADM", "PLA", "ADM", "VTA", "PLA", "VTA"}));
  // 43's former regime fills the former-regime column only.
  EXPECT_EQ(g->TextMatrix(2, ColCotPrev), "");
  EXPECT_EQ(g->TextMatrix(2, ColRegAntiguo), "113.040");
  // The last row has a single suspension type and shows that label alone, unlike 49's joined
  // label.
  EXPECT_EQ(g->TextMatrix(9, ColTipoMov21227), "Susp. Autor.");

  // The private-roll flag only takes effect on a new search; the month toggle makes Buscar
  // clickable, and -1 selects every centre.
  gVerRolPrivado = true;
  Sel(&f, "cb_Mes", 2);
  Busca(&f, 2026, 3, -1);
  EXPECT_TRUE(Col(g, ColNombre).contains("Luna Soto, Eva"));

  // "(sin Centro de Costo)": 45 alone.
  Busca(&f, 2026, 3, -2);
  EXPECT_EQ(Col(g, ColNombre), QStringList{"Mora Salas, Juan"});

  // A user restricted to PLA sees PLA under "(todos)", and no "(sin Centro de Costo)".
  gFiltroCCostoUsr = QString::number(ccPla);
  // The user filter is applied when the form loads, so a new form is built after setting it. Its
  // own first search already shows only PLA, and the combo has no -2 item.
  FrmPlanillaMensual r;
  r.FormLoad();
  EXPECT_EQ(Col(G(&r), ColNombre), (QStringList{"Pino Rojas, Marta (B)", "Toro Vidal, Ines"}));
  EXPECT_EQ(LstFindItemData(Cb(&r, "Cb_CCosto"), -2), -1);
}

// Copies 48's payslip into four older periods, with 15 days and a UF of 30,000 in each. The bonus
// stored with value 0 is recomputed only in 201312: 2 × 30,000 × 15 / 30 = 30,000. The deduction
// stored with value 0 shows its 5,000 only in 202112. The periods also pin where the SIS heading
// changes.
TEST_P(PlanillaTest, PeriodHeadingsWholeYearAndOldRules) {
  if (IsSkipped()) return;
  // 48 in December 2013 and January 2014 with 2 UF of a prorated bonus
  // stored with value 0 (UF 30,000, 15 days); in December 2021 and January
  // 2022 with a deduction of 5,000 stored with value 0.
  for (int am : {201312, 201401, 202112, 202201}) {
    ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes=%1").arg(am));
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (%1, 30000, 40000, 300000, "
                          "300000)")
               .arg(am));
    ClonaResumen(48, 202603, 48, am, {{QStringLiteral("DiasTrab"), 15}});
  }
  for (int am : {201312, 201401}) Bono(48, am, "Bono Turno", 3, 2, 0, 0, 1);
  for (int am : {202112, 202201}) Descuento(48, am, "Cuota Club", 5000, 0);

  FrmPlanillaMensual f;
  f.FormLoad();
  FlexGrid* g = G(&f);
  struct Caso {
    int ano, mes;
    const char* sis;
    const char* tit;       // the dynamic column's lower heading
    const char* esperado;  // 48's cell under it
  } casos[] = {
      {2013, 12, "Trabajador", "Turno", "30.000"}, {2014, 1, "Trabajador", "Turno", ""},
      {2021, 12, "Patronal", "Cuota Club", "5.000"}, {2022, 1, "Patronal", "Cuota Club", ""},
      {2020, 12, "Trabajador", nullptr, nullptr},   {2021, 1, "Patronal", nullptr, nullptr},
  };
  for (const Caso& c : casos) {
    // The month is first set to one different from the target, so the target month is always a
    // change and Buscar gets enabled.
    Sel(&f, "cb_Mes", c.mes == 1 ? 2 : 1);
    Busca(&f, c.ano, c.mes, -1);
    EXPECT_EQ(g->TextMatrix(1, ColSIS), c.sis) << c.ano << c.mes;
    if (!c.tit) continue;
    // Only 48 has payslips in these periods, so its row is row 2.
    ASSERT_EQ(Col(g, ColNombre), QStringList{"Pino Rojas, Marta (B)"}) << c.ano << c.mes;
    // The bonus periods are before 2020 and the deduction periods after, which picks the upper
    // heading to look for.
    const int col = ColDe(g, c.ano < 2020 ? "Bono" : "Otro Descto.", c.tit);
    ASSERT_GE(col, kColsPlanilla) << c.ano << c.mes;
    EXPECT_EQ(g->TextMatrix(2, col), c.esperado) << c.ano << c.mes;
  }

  // The whole year 2026: a row per employee and month, the month shown, the
  // advanced centres of March found.
  Busca(&f, 2026, 0, ccPla);
  EXPECT_EQ(g->TextMatrix(1, ColMes), "Mes");
  EXPECT_EQ(g->ColWidth(ColMes), 400);
  EXPECT_GE(ColDe(g, "C.C. Avanc.", "Proyecto Norte"), kColsPlanilla);
  Busca(&f, 2026, 0, -1);
  const QStringList nombres = Col(g, ColNombre);
  EXPECT_EQ(nombres.count("Rojas Lagos, Ana"), 3);
  EXPECT_EQ(Col(g, ColMes).mid(nombres.indexOf("Rojas Lagos, Ana"), 3), (QStringList{"1", "2", "3"}));
  // NEmpl counts rows, so in the year view an employee with three months counts three times.
  EXPECT_EQ(f.NEmpl(), nombres.size());
}

// Sets a grid cell limit. Stopping mid-fill keeps the rows written so far and shows the message
// once; a limit reached while building the columns leaves no rows. After each case, the next
// search starts its count afresh.
TEST_P(PlanillaTest, CellLimitKeepsTheRowsSoFarAndTheNextSearchWorks) {
  if (IsSkipped()) return;
  FrmPlanillaMensual f;
  f.FormLoad();
  // The full month has 8 rows x 80 columns: a limit of 5 rows.
  const int cols = G(&f)->Cols();
  SetGridMaxCells(long(cols) * 6);
  TestDialogs().clearShown();
  Sel(&f, "cb_Mes", 2);
  Busca(&f, 2026, 3, -1);
  const QString msg = QStringLiteral(
      "La cantidad de celdas supera el máximo que soporta este objeto, seleccione un centro de costo y presione Buscar.");
  EXPECT_EQ(TestDialogs().messages().count(msg), 1);
  EXPECT_EQ(f.NEmpl(), 5);
  // The totals count matches the five rows kept, not the eight of the full month.
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, ColRut), "5 ");
  EXPECT_EQ(Col(G(&f), ColNombre).size(), 5);
  // The next search counts its own rows.
  TestDialogs().clearShown();
  // A change of centre enables Buscar, so no month toggle is needed here.
  Busca(&f, 2026, 3, ccPla);
  EXPECT_FALSE(TestDialogs().messages().contains(msg));
  EXPECT_EQ(f.NEmpl(), 2);

  // Refused while building the columns (two heading rows x 73 columns is
  // past 145 cells at the second advance): the message, no rows.
  SetGridMaxCells(145);
  TestDialogs().clearShown();
  Sel(&f, "cb_Mes", 2);
  Busca(&f, 2026, 3, ccPla);
  EXPECT_EQ(TestDialogs().messages().count(msg), 1);
  // With no rows written, both the data grid and the totals stay empty.
  EXPECT_EQ(f.NEmpl(), 0);
  EXPECT_EQ(G(&f)->TextMatrix(2, ColNombre), "");
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, ColSueldoBase), "");
  // Without a limit, the same search fills both PLA rows again.
  SetGridMaxCells(0);
  Sel(&f, "cb_Mes", 2);
  Busca(&f, 2026, 3, ccPla);
  EXPECT_EQ(f.NEmpl(), 2);
}

// ---------------------------------------------------------------- option, summary

TEST_P(PlanillaTest, NamesOptionSummaryAndIniKey) {
  if (IsSkipped()) return;
  // Key and global are set before the form exists, so FormLoad starts with the box ticked and the
  // name columns at width 1200.
  WriteIniKey(gIniFile, "Opciones", "VerNombAFPIsapre", "1");
  gVerNombAFPIsapre = 1;
  {
    FrmPlanillaMensual f;
    f.FormLoad();
    Busca(&f, 2026, 3, ccPla);
    FlexGrid* g = G(&f);
    EXPECT_EQ(Ck(&f)->Value(), 1);
    EXPECT_EQ(g->ColWidth(ColNombAFP), 1200);
    EXPECT_EQ(Col(g, ColNombAFP), (QStringList{"Habitat", "Modelo"}));
    EXPECT_EQ(Col(g, ColNombIsapre), (QStringList{"Colmena", "Fonasa"}));
    // Each summary entry is a label and a value. The first is the employee count, then one entry
    // per sheet column, then the institutions.
    const ResLibConceptos t = f.Conceptos();
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0][0], "Número de empleados");
    EXPECT_EQ(t[0][1], "2");
    EXPECT_EQ(t[1][0], " Sueldo Base");
    EXPECT_EQ(t[1][1], "1.600.000");
    EXPECT_EQ(t[2][0], "Valor Días No Trabajado");
    EXPECT_EQ(t[2][1], "0");
    // The institutions after the columns: separators of two blanks, FONASA by name.
    QStringList tail;
    // The last nine entries: a blank-separated block for pension funds, one for health, one for
    // the second account, and a final empty pair.
    for (size_t i = t.size() - 9; i < t.size(); ++i) tail << t[i][0] + "=" + t[i][1];
    EXPECT_EQ(tail, (QStringList{"  =", "AFP Habitat  (1)=100.000", "AFP Modelo  (1)=58.000", "  =",
                                 "Isapre Colmena  (1)=90.000", "Fonasa  (1)=31.500", "  =", "Cta2 Habitat  (1)=20.000",
                                 "="}));
    // Ticking makes the result pending; unticking hides the names at once.
    Ck(&f)->SetValue(0);
    EXPECT_EQ(g->ColWidth(ColNombAFP), 0);
    EXPECT_TRUE(Enabled(&f, "Bt_Resumen"));
    EXPECT_EQ(ReadIniKey(gIniFile, "Opciones", "VerNombAFPIsapre", "x"), "0");
    // Ticking needs names a search has not loaded yet. The result goes pending: copy, print and
    // summary disabled, Buscar enabled.
    Ck(&f)->SetValue(1);
    for (const char* b : {"Bt_CopyExcel", "bt_Prt", "Bt_Resumen"}) EXPECT_FALSE(Enabled(&f, b)) << b;
    EXPECT_TRUE(Enabled(&f, "bt_Buscar"));
  }
  // The last SetValue(1) is what the ini holds and what the global keeps after the form is gone.
  EXPECT_EQ(ReadIniKey(gIniFile, "Opciones", "VerNombAFPIsapre", "x"), "1");
  EXPECT_EQ(gVerNombAFPIsapre, 1);

  // A year's sums pass the 32-bit range in 64 bits.
  std::vector<InstResumenRec> acc(11);
  // Eleven empty slots and twelve ids with zero amounts: none is stored, so slot 0 keeps Id 0.
  for (int k = 0; k < 12; ++k) FrmPlanillaMensual::AddInstResumen(acc, k + 1, QString::number(k), 0);
  EXPECT_EQ(acc[0].Id, 0) << "amounts of 0 make no slot";
  // Twelve ids with amounts fill the eleven slots, and the vector ends at 22 entries. Id 12 lands
  // at index 11, showing slots are taken in order of arrival.
  for (int k = 0; k < 12; ++k) FrmPlanillaMensual::AddInstResumen(acc, k + 1, QString::number(k), 2000000000);
  FrmPlanillaMensual::AddInstResumen(acc, 1, "0", 2000000000);
  EXPECT_EQ(acc.size(), 22u);
  // A second 2,000,000,000 for id 1 gives 4,000,000,000, past 2,147,483,647, so Monto must be
  // 64-bit; Cantidad counts both additions.
  EXPECT_EQ(acc[0].Monto, 4000000000LL);
  EXPECT_EQ(acc[0].Cantidad, 2);
  EXPECT_EQ(acc[11].Id, 12);
}

// A modal window would block the click, so a zero-delay timer queued beforehand runs inside the
// modal's event loop. It records the window's title and closes it.
TEST_P(PlanillaTest, SummaryButtonOpensTheSummaryWindow) {
  if (IsSkipped()) return;
  FrmPlanillaMensual f;
  f.FormLoad();
  QString titulo;
  QTimer::singleShot(0, [&titulo] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      titulo = w->windowTitle();
      w->close();
    }
  });
  // FormLoad's search leaves the result shown, so the summary button is enabled without a further
  // search.
  Bt(&f, "Bt_Resumen")->click();
  EXPECT_EQ(titulo, "Resumen Planilla Mensual de Sueldos - Comercial Andes Ltda");
}

// ---------------------------------------------------------------- the frame

// A frame window of three columns whose loader writes what the test gives.
class FrmDemo : public FrmReporte {
 public:
  // Keeps the rows the loader will write; each is "name|RUT|amount".
  FrmDemo(const ReporteDef& d, QStringList filas) : FrmReporte("FrmDemo", d, nullptr), filas_(std::move(filas)) {}
  // Counts loader calls, so tests can see whether a load or search ran.
  int cargas = 0;

 protected:
  // Three columns and their headings, set up once before any load.
  void SetupGrid() override {
    grid_->SetCols(3);
    gridTot_->SetCols(3);
    const char* enc[] = {"Nombre", "RUT", "Monto"};
    for (int c = 0; c < 3; ++c) grid_->SetTextMatrix(0, c, enc[c]);
    grid_->SetColWidth(2, 1200);
  }
  // Each call resets to the heading row and appends one row per string. c.value(k) gives an empty
  // cell for a missing field. The two blank rows at the end let tests check that copies skip
  // filler rows.
  void Cargar() override {
    ++cargas;
    grid_->SetRows(1);
    for (const QString& f : filas_) {
      grid_->SetRows(grid_->Rows() + 1);
      const QStringList c = f.split('|');
      for (int k = 0; k < 3; ++k) grid_->SetTextMatrix(grid_->Rows() - 1, k, c.value(k));
    }
    grid_->SetRows(grid_->Rows() + 2);  // empty filler rows
    // Fixed totals, so the copy text always ends with the same totals line.
    gridTot_->SetTextMatrix(0, 0, "Totales");
    gridTot_->SetTextMatrix(0, 2, "300");
  }

 private:
  QStringList filas_;
};

// Swaps the global printer for a RecordingSurface so the tests can read the printed documents.
// SetPrinter takes ownership and returns the previous surface, which TearDown puts back; the raw
// pointer stays valid while the swap lasts. The print dialog global points at the fixture's own
// dialog.
class ReporteFrameTest : public PlanillaTest {
 protected:
  void SetUp() override {
    PlanillaTest::SetUp();
    if (IsSkipped()) return;
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    PlanillaTest::TearDown();
  }
  // Seeds the clipboard with "nada" before the key press, so getting "nada" back means nothing was
  // copied. The event goes to the grid, and processEvents lets queued work finish before reading.
  static QString Tecla(QWidget* f, Qt::Key k, Qt::KeyboardModifiers m) {
    QApplication::clipboard()->setText("nada");
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(G(f), &e);
    QCoreApplication::processEvents();
    return QApplication::clipboard()->text();
  }
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

// For each Ctrl+C mode: the copy button's text leaves out the row without a RUT and the filler
// rows, and adds a title block and a totals line, with tab-ended cells and CRLF line ends. Modes
// A, AEnBusca and P copy that same text on Ctrl+C and Ctrl+Insert. Mode G copies the grid alone
// under the caption, keeping the RUT-less row and dropping the totals. Ctrl+Shift+C copies nothing
// in any mode, and so does Ctrl+C while the result is pending.
TEST_P(ReporteFrameTest, StatesCopyAndCtrlCModes) {
  if (IsSkipped()) return;
  ReporteDef d;
  d.caption = "Demo";
  const QStringList filas{"Ana|11-1|100", "sin clave||200"};
  const QString copia =
      "Demo\r\nCOMERCIAL ANDES LTDA\r\nMes: \tMarzo 2026\r\nC. Costo: \t(todos)\r\n"
      "Nombre\tRUT\tMonto\t\r\nAna\t11-1\t100\t\r\nTotales\t\t300\t\r\n";
  struct Caso {
    CtrlCopia modo;
    bool pendienteCopia;  // Ctrl+C copies while the result is pending
    const char* texto;    // what Ctrl+C copies while shown
  } casos[] = {
      {CtrlCopia::A, false, nullptr},
      {CtrlCopia::AEnBusca, false, nullptr},
      {CtrlCopia::P, false, nullptr},
      {CtrlCopia::G, false, "Demo\r\nNombre\tRUT\tMonto\t\r\nAna\t11-1\t100\t\r\nsin clave\t\t200\t\r\n"},
  };
  for (const Caso& c : casos) {
    d.ctrlC = c.modo;
    FrmDemo f(d, filas);
    f.FormLoad();
    f.show();  // a posted click reaches only a visible button
    EXPECT_EQ(f.windowTitle(), "Demo - Comercial Andes Ltda");
    EXPECT_EQ(f.cargas, 1);
    // Shown after the load.
    EXPECT_TRUE(Enabled(&f, "Bt_CopyExcel"));
    EXPECT_TRUE(Enabled(&f, "bt_Prt"));
    // Right after a load nothing is pending, so Buscar stays disabled until a selector changes.
    EXPECT_FALSE(Enabled(&f, "bt_Buscar"));
    EXPECT_EQ(f.CopyText(), copia);
    const QString esperado = c.texto ? QString(c.texto) : copia;
    EXPECT_EQ(Tecla(&f, Qt::Key_C, Qt::ControlModifier), esperado) << int(c.modo);
    EXPECT_EQ(Tecla(&f, Qt::Key_Insert, Qt::ControlModifier), esperado) << int(c.modo);
    EXPECT_EQ(Tecla(&f, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier), "nada") << int(c.modo);
    // Pending: a selector changed; the rows stay until the search.
    Sel(&f, "cb_Mes", 2);
    EXPECT_FALSE(Enabled(&f, "Bt_CopyExcel"));
    EXPECT_FALSE(Enabled(&f, "bt_Prt"));
    EXPECT_TRUE(Enabled(&f, "bt_Buscar"));
    EXPECT_EQ(G(&f)->TextMatrix(1, 0), "Ana");
    TestDialogs().clearShown();
    EXPECT_EQ(Tecla(&f, Qt::Key_C, Qt::ControlModifier), "nada") << int(c.modo);
    // The click runs the loader a second time and restores the shown state.
    Bt(&f, "bt_Buscar")->click();
    EXPECT_EQ(f.cargas, 2);
    EXPECT_TRUE(Enabled(&f, "Bt_CopyExcel"));
  }
  // The copy button's text.
  d.ctrlC = CtrlCopia::A;
  FrmDemo f(d, filas);
  f.FormLoad();
  QApplication::clipboard()->setText("nada");
  Bt(&f, "Bt_CopyExcel")->click();
  EXPECT_EQ(QApplication::clipboard()->text(), copia);
}

// A landscape report prints on a landscape page and the printer's own orientation is put back
// after. A cancelled printer dialog prints nothing and shows no message. An empty grid with
// beepSinDatos only beeps. The sheet refuses to open without a company or without the privilege.
TEST_P(ReporteFrameTest, PrintLandscapeRestoredEmptyGridAndOpeningChecks) {
  if (IsSkipped()) return;
  ReporteDef d;
  d.caption = "Demo";
  d.apaisado = true;
  d.beepSinDatos = true;
  // Set before printing, so the check after the print shows the value was restored.
  Printer().SetOrientation(1);
  {
    FrmDemo f(d, {"Ana|11-1|100"});
    f.FormLoad();
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);  // printer dialog
    Bt(&f, "bt_Prt")->click();
    ASSERT_EQ(printer->Documents().size(), 1u);
    const PrtDoc& doc = printer->Documents().back();
    EXPECT_GT(doc.width, doc.height) << "landscape";
    EXPECT_TRUE(RecordingSurface::FindText(doc, "Demo - Comercial Andes Ltda"));
    EXPECT_TRUE(RecordingSurface::FindText(doc, "Marzo 2026"));
    EXPECT_EQ(Printer().Orientation(), 1) << "put back";
    // One totals line was printed, and the format column is back to -1 after printing.
    EXPECT_EQ(gPrtGrid->NTotLines, 1);
    EXPECT_EQ(gPrtGrid->FmtCol, -1) << "reset";
    // Cancelled: nothing printed, nothing said.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Cancel);
    Bt(&f, "bt_Prt")->click();
    EXPECT_EQ(printer->Documents().size(), 1u);
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
  }
  {
    FrmDemo f(d, {});
    f.FormLoad();
    TestDialogs().clearShown();
    // The grid has only filler rows, so the beep comes before any printer dialog.
    Bt(&f, "bt_Prt")->click();  // no dialog queued: a printer dialog would fail the test
    ASSERT_EQ(TestDialogs().shown().size(), 1u);
    EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
    EXPECT_EQ(printer->Documents().size(), 1u);
  }
  // Opening: no company, or no privilege 64: the message and no window.
  const long emp = gIdEmpresa;
  struct Caso {
    long id, priv;
    const char* msg;
  } casos[] = {{0, kPrivAdministrador, "Debe abrir una empresa."},
               {3, PrivVerRemun, "Este usuario no tiene privilegio para ver reportes y planillas."}};
  for (const Caso& c : casos) {
    gIdEmpresa = c.id;
    gPrivilegios = c.priv;
    TestDialogs().clearShown();
    // ShowFrmPlanillaMensual returns -1 on refusal and shows exactly one message.
    EXPECT_EQ(ShowFrmPlanillaMensual(nullptr), -1);
    EXPECT_EQ(TestDialogs().messages(), QStringList{c.msg});
  }
  gIdEmpresa = emp;
  gPrivilegios = kPrivAdministrador;
}

// The real sheet: its copy text, its Ctrl+C text, a landscape print with the name on the page, and
// a RUT column wide enough both on screen and on paper.
TEST_P(ReporteFrameTest, SheetPrintsInLandscapeAndCopiesByRut) {
  if (IsSkipped()) return;
  Printer().SetOrientation(1);
  FrmPlanillaMensual f;
  // Size set before loading, so the grid lays out at this window size.
  f.resize(1200, 600);
  f.FormLoad();
  Busca(&f, 2026, 3, ccPla);
  // Copy: title, the two heading rows, the rows with a RUT, the totals.
  const QStringList l = f.CopyText().split("\r\n");
  EXPECT_EQ(l.mid(0, 4), (QStringList{"Planilla Mensual de Sueldos", "COMERCIAL ANDES LTDA", "Mes: \tMarzo 2026",
                                      "C. Costo: \tPla - Planta"}));
  ASSERT_GE(l.size(), 10);
  EXPECT_TRUE(l[5].startsWith("Nombre\tRUT\tCódigo\tTrab.\tCargo\tPatronal\tSueldo Base\t")) << l[5].toStdString();
  EXPECT_TRUE(l[6].startsWith("Pino Rojas, Marta (B)\t41-8\tB\t30\tGerente\tSi\t1.000.000\t")) << l[6].toStdString();
  EXPECT_TRUE(l[7].startsWith("Toro Vidal, Ines\t49-3\t\t30\t\t\t600.000\t")) << l[7].toStdString();
  EXPECT_TRUE(l[8].startsWith("Totales\t2 \t\t\t\t\t1.600.000\t")) << l[8].toStdString();
  // Ctrl+C: the grid alone under the window's own title.
  const QString g = Tecla(&f, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(g.startsWith("Planilla Mensual de Sueldos\r\nMes:\tMarzo 2026\t\tC. Costo:\tPla - Planta\r\n"))
      << g.toStdString();

  TestDialogs().clearShown();
  // Answers are queued in the order the dialogs come up: printer, width warning, then repeating
  // the name column.
  TestDialogs().answer(MsgResult::Ok);   // printer dialog
  TestDialogs().answer(MsgResult::Yes);  // wider than the page
  TestDialogs().answer(MsgResult::Yes);  // the name column on every page
  Bt(&f, "bt_Prt")->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& doc = printer->Documents().back();
  EXPECT_GT(doc.width, doc.height);
  bool fila = false;
  for (const PrtItem* i : RecordingSurface::Texts(doc)) fila = fila || i->text.trimmed() == "Pino Rojas, Marta (B)";
  EXPECT_TRUE(fila);
  EXPECT_EQ(Printer().Orientation(), 1);
  // The widest RUT fits its column, on screen at the grid's font and on
  // paper at the font its rows print in (neither digit cut off).
  const QString rutMax = QStringLiteral("99.999.999-K");
  FlexGrid* grid = f.findChild<FlexGrid*>("Grid");
  // The screen width is measured in the grid's font and converted to twips, with 60 twips of room,
  // against the column width.
  EXPECT_LE(PxToTwips(QFontMetrics(grid->font()).horizontalAdvance(rutMax)) + 60, grid->ColWidth(ColRut));
  const PrtItem* rut = nullptr;
  for (const PrtItem* i : RecordingSurface::Texts(doc))
    if (!rut && i->text.trimmed() == "41-8") rut = i;
  ASSERT_NE(rut, nullptr);
  ASSERT_GT(static_cast<int>(gPrtGrid->ColWidths().size()), ColRut);
  // On paper, the check uses the font the RUT cell was printed in, against the printed column
  // width.
  EXPECT_LE(QFontMetricsF(PrtQFont(rut->font)).horizontalAdvance(rutMax) + 60, gPrtGrid->ColWidths()[ColRut]);

  // A screenshot is saved only when the environment variable names a directory.
  if (const QByteArray dir = qgetenv("ZDR_SCREENSHOT_DIR"); !dir.isEmpty()) {
    f.show();
    QCoreApplication::processEvents();
    f.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("FrmPlanillaMensual.png"));
  }
}

// Each fixture runs once for every database engine.
ZDR_INSTANTIATE_DB_ENGINES(PlanillaTest);
ZDR_INSTANTIATE_DB_ENGINES(ReporteFrameTest);

}  // namespace
