// The fixed-layout payslip: what the fill shows for the rules of each line
// and the storage of a computed payslip only (its paper, PDF and batches are
// in FrmLiquidSalidaTest).
#include "AnoMesEmpr.h"
#include "FrmLiquid.h"
#include "FrmLiquidFixture.h"

namespace {

// Returns a Label's caption or a TextBox's text, with the Label cast tried first; any other widget
// kind gives an empty string, and a wrong name both fails the test through EXPECT_NE and reads as
// empty.
QString Cap(FrmLiquid& f, const char* name) {
  QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  if (auto* l = qobject_cast<Label*>(w)) return l->Caption();
  if (auto* t = qobject_cast<TextBox*>(w)) return t->Text();
  return QString();
}
// Uses isHidden, the widget's own hidden flag, so it answers even though the form is never shown
// on screen; a missing widget fails the test and counts as not shown.
bool Shown(FrmLiquid& f, const char* name) {
  QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w && !w->isHidden();
}

class FrmLiquidTest : public FrmLiquidFixture {
 protected:
  void SetUp() override {
    FrmLiquidFixture::SetUp();
    if (IsSkipped()) return;
    // Lb_Empresa(2) is later expected as "Santiago, Santiago"; with Comuna and Ciudad equal, that
    // check cannot tell their order apart.
    gEmprDatosEncab.Direccion = QStringLiteral("Av. Matta 100");
    gEmprDatosEncab.Comuna = QStringLiteral("Santiago");
    gEmprDatosEncab.Ciudad = QStringLiteral("Santiago");
  }
  // The record with the AFP amounts the fill's cases start from.
  static RegLiqEmpl Base() {
    // The AFP figures are what the cases add to: CotAdicAfp 5000 on CotAFP10 50000 is expected as
    // "55.000" under "AFP 11%:".
    RegLiqEmpl r = FrmLiquidFixture::Base();
    r.Regimen = 0;
    r.NomAFP = QStringLiteral("Habitat");
    r.CotAFP10 = 50000;
    r.AFP = 56000;
    r.Gratif = 0;
    return r;
  }
};

// Each rule of the fill on a record built by hand.
TEST_P(FrmLiquidTest, FillShowsEachLineByItsRule) {
  if (IsSkipped()) return;
  // prepara edits a fresh copy of Base; textos and visibles name controls with their expected text
  // and visibility; ceroLiq true sets CeroLiq to 1, under which zero lines such as the
  // gratification caption are hidden.
  struct Caso {
    const char* what;
    std::function<void(RegLiqEmpl&)> prepara;
    std::vector<std::pair<const char*, QString>> textos;
    std::vector<std::pair<const char*, bool>> visibles;
    bool ceroLiq = true;
  };
  // Worked cases: Impto 5000 plus MayorRet 10000 shows "15.000*"; 10 normal and 2 double overtime
  // hours show "(10+2)"; a plan of 3.5 UF with GES 0.45 UF shows three and two decimals with a
  // comma; Liquido 1000 reads "mil pesos", while Liquido 0 leaves the receipt line empty.
  const Caso casos[] = {
      {"additional AFP contribution",
       [](RegLiqEmpl& r) { r.CotAdicAfp = 5000; },
       {{"La_AFP1", "AFP 11%:"}, {"La_AFP10", "55.000"}, {"La_AFP3", "Total AFP:"}, {"La_AFP", "AFP Habitat"}},
       {{"La_AFP10", true}}},
      {"former regime",
       [](RegLiqEmpl& r) {
         // With the former regime, the AFP name, APV and commission controls are emptied or
         // hidden, and the total shows AFP 70000 as "70.000".
         r.Regimen = 1;
         r.PorcRegAnt = 0.25f;
         r.AFP = 70000;
       },
       {{"La_AFP1", "Regimen Antiguo:"}, {"La_AFP2", "Com. 25%:"}, {"La_AFP3", "Total"}, {"La_AFP", ""},
        {"La_cAFP", ""}, {"La_NameAPV", ""}, {"La_TotAFP", "70.000"}},
       {{"La_AFP10", false}, {"La_ComAFP", false}, {"La_APV", false}, {"Tx_APV", false}}},
      {"family charges with a bracket",
       [](RegLiqEmpl& r) {
         r.TramoAsigFam = 2;
         r.NCargasFam = 2;
         r.NCargasMat = 1;
       },
       {{"La_NAsig", "F: 2, M: 1"}},
       {}},
      {"family charges without a bracket",
       [](RegLiqEmpl& r) {
         // Bracket 0 blanks the charge count even with two charges, unlike the bracketed case
         // above.
         r.TramoAsigFam = 0;
         r.NCargasFam = 2;
       },
       {{"La_NAsig", ""}},
       {}},
      {"overtime at 100% only",
       [](RegLiqEmpl& r) {
         r.nHorasExt100 = 4;
         r.HorasExt100 = 20000;
       },
       {{"La_DetHEx", "(4)"}, {"La_HorasExt", "20.000"}, {"La_LaHorasExt", "Horas extras:"}},
       {}},
      {"both kinds of overtime",
       [](RegLiqEmpl& r) {
         r.nHorasExt = 10;
         r.nHorasExt100 = 2;
         r.HorasExt = 30000;
       },
       {{"La_DetHEx", "(10+2)"}, {"La_HorasExt", "30.000"}},
       {}},
      {"no overtime with zero lines left out",
       [](RegLiqEmpl&) {},
       {{"La_DetHEx", ""}, {"La_HorasExt", ""}, {"La_LaHorasExt", ""}},
       {}},
      {"public fund",
       [](RegLiqEmpl& r) {
         // idIsapre 1 is shown as "FONASA" with "7%", not by the NomIsapre name used for id 3.
         r.idIsapre = 1;
         r.Isapre7 = 35000;
         r.Isapre = 35000;
       },
       {{"La_Isapre", "FONASA"}, {"La_ufIsapre", "7%"}, {"Tx_Isap7", "35.000"}, {"La_Salud1", "Salud 7%"}},
       {{"La_Isapre", true}}},
      {"plan of 3.5 UF with GES in UF",
       [](RegLiqEmpl& r) {
         r.idIsapre = 3;
         r.NomIsapre = QStringLiteral("Colmena");
         r.IsapreUf = 3.5f;
         r.GES = 17900;
         r.ValGes = 0.45f;
         r.TValGes = 3;
       },
       {{"La_Isapre", "Isapre Colmena"}, {"La_ufIsapre", "UF 3,500 + UF 0,45"}},
       {}},
      {"no health insurer",
       [](RegLiqEmpl& r) { r.idIsapre = 0; },
       {},
       {{"La_Isapre", false}, {"La_TotIsap", false}, {"Tx_Isap7", false}}},
      {"extra withholding",
       [](RegLiqEmpl& r) {
         r.Impto = 5000;
         r.MayorRet = 10000;
       },
       {{"Tx_Impto", "15.000*"}},
       {}},
      {"net pay below 1",
       [](RegLiqEmpl& r) { r.Liquido = 0; },
       {{"Lb_Recibi", ""}, {"Tx_TLiq", "0"}},
       {}},
      {"net pay in words",
       [](RegLiqEmpl& r) { r.Liquido = 1000; },
       {{"Lb_Recibi", "Recibí conforme, la cantidad de mil pesos."}},
       {}},
      {"no gratification, zero lines left out",
       [](RegLiqEmpl&) {},
       {{"Tx_Gratif", ""}},
       {{"La_LaGratif", false}}},
      {"no gratification, zero lines shown",
       [](RegLiqEmpl&) {},
       {{"Tx_Gratif", ""}},
       {{"La_LaGratif", true}},
       false},
      {"gratification",
       [](RegLiqEmpl& r) { r.Gratif = 133000; },
       {{"Tx_Gratif", "133.000"}},
       {{"La_LaGratif", true}}},
      {"account 2 takes the zone slot",
       [](RegLiqEmpl& r) { r.AFPCuenta2 = 12000; },
       {{"La_LaDescZona", "Cuenta 2"}, {"Tx_DescZona", "12.000"}},
       {}},
      {"accident insurance of a patronal employee",
       [](RegLiqEmpl& r) { r.SegAccEmpl = 4650; },
       {{"Lb_SegAcc", "4.650"}},
       {{"La_SegAcc", true}, {"Lb_SegAcc", true}}},
  };
  // CeroLiq is global and must be set before Muestra; each case gets a new record and form, so
  // nothing carries over between cases.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    gEmprOpciones.CeroLiq = c.ceroLiq ? 1 : 0;
    RegLiqEmpl r = Base();
    c.prepara(r);
    FrmLiquid f;
    f.FormLoad();
    f.Muestra(r);
    for (const auto& [name, text] : c.textos) EXPECT_EQ(Cap(f, name), text) << name;
    for (const auto& [name, vis] : c.visibles) EXPECT_EQ(Shown(f, name), vis) << name;
  }
}

// The loan caption and the deductions of the month come from their tables.
TEST_P(FrmLiquidTest, LoanCaptionAndMonthDeductionsFromTheirRows) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM Prestamos");
  struct Caso {
    const char* what;
    QStringList prestamos;  // "NCuotas,CuotaActual,Monto"
    QStringList descuentos; // "TipoValor,Monto"
    QString caption;
    bool desctos;
    QString valorDesc;
  };
  // Two loans give the bare "Préstamo:"; a loan row with Monto 0 is not counted, so that case
  // reads like one loan; the first case's lone type 1 deduction of 5 does not show the deductions
  // line.
  const Caso casos[] = {
      {"one loan with instalments", {"12,3,20000"}, {"1,5"}, "Préstamo 3/ 12:", false, ""},
      {"one loan without a count", {"0,3,20000"}, {}, "Préstamo 3:", false, ""},
      {"two loans", {"12,3,20000", "6,1,10000"}, {}, "Préstamo:", false, ""},
      {"a loan of 0 is not read", {"12,3,20000", "6,1,0"}, {}, "Préstamo 3/ 12:", false, ""},
      // 10.000 pesos and 0,5 UF at 39.841,72 (March 2026): 10.000 + 19.921.
      {"deductions in pesos and UF", {}, {"2,10000", "3,0.5", "1,7"}, "Préstamo:", true, "29.921"},
  };
  // Every case is in March 2026, so the month's company row is loaded into gRegAnoMesEmpr once,
  // before the loop.
  LoadAnoMesEmpr(202603, gRegAnoMesEmpr);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    ExecOk("DELETE FROM Prestamos");
    ExecOk("DELETE FROM Descuentos");
    for (const QString& p : c.prestamos) {
      const QStringList v = p.split(',');
      // The case string's fields go to Monto, NCuotas and CuotaActual as v[2], v[0], v[1]; each
      // loan row is TipoValor 2.
      ExecOk(QStringLiteral("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, "
                            "CuotaActual) VALUES (3, 41, 202603, 'P', 2, %1, %2, %3)")
                 .arg(v[2], v[0], v[1]));
    }
    for (const QString& d : c.descuentos) {
      const QStringList v = d.split(',');
      ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES "
                            "(3, 41, 202603, 'D', %1, %2)")
                 .arg(v[0], v[1]));
    }
    RegLiqEmpl r = Base();
    // The UF deduction is priced with this value: 0.5 × 39841.72 = 19920.86, shown as 19.921; the
    // type 1 row of 7 adds nothing to the expected 29.921.
    r.ValorUF = 39841.72;
    FrmLiquid f;
    f.FormLoad();
    f.Muestra(r);
    EXPECT_EQ(Cap(f, "La_Prestamos"), c.caption);
    EXPECT_EQ(Shown(f, "la_Desctos"), c.desctos);
    EXPECT_EQ(Shown(f, "tx_Desctos"), c.desctos);
    if (c.desctos) EXPECT_EQ(Cap(f, "tx_Desctos"), c.valorDesc);
  }
}

// Only a payslip computed now is stored; a stored one is shown as it is, and
// a closed month is stored only for a user the closed-month guard releases.
TEST_P(FrmLiquidTest, StoresOnlyAComputedPayslip) {
  if (IsSkipped()) return;
  // Only the id and month are set on the shared record, so FillLiquidacion must load or compute
  // the rest; the lambda's deduced return type is a plain RegLiqEmpl, so the result is copied
  // before the form is destroyed.
  auto ver = [](int id, int mes) {
    gRegLiqEmpl = RegLiqEmpl{};
    gRegLiqEmpl.idEmpl = id;
    gRegLiqEmpl.AnoMes = mes;
    FrmLiquid f;
    f.FormLoad();
    EXPECT_TRUE(f.FillLiquidacion());
    return f.Liq();
  };
  const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM Resumen WHERE idEmpl=%1 AND AnoMes=%2");
  // The working month: computed and stored.
  const RegLiqEmpl marzo = ver(42, 202603);
  EXPECT_EQ(Cuenta(cuenta.arg(42).arg(202603)), 1);
  // A stored payslip of a past month is reloaded and not written again.
  CalculaYGuarda(42, 202602);
  ExecOk("UPDATE Resumen SET FVersion=1 WHERE idEmpl=42 AND AnoMes=202602");
  ver(42, 202602);
  EXPECT_EQ(Col("Resumen", "FVersion", "idEmpl=42 AND AnoMes=202602"), 1);
  // A closed past month without a stored payslip: stored only with 512,
  // after the closed-month warning.
  ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=202601");
  // With emission privilege alone, no dialog answer is queued and no row is written for the closed
  // January.
  gPrivilegios = PrivEmitirLiq;
  ver(41, 202601);
  EXPECT_EQ(Cuenta(cuenta.arg(41).arg(202601)), 0);
  gPrivilegios = PrivEmitirLiq | PrivMesesCerrados;
  // The Yes answers the closed-month warning; a pending count of 0 afterwards proves that warning
  // was asked.
  TestDialogs().answer(MsgResult::Yes);
  ver(41, 202601);
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_EQ(Cuenta(cuenta.arg(41).arg(202601)), 1);
  // Checks that the March record returned by ver carries a computed net pay.
  EXPECT_GT(marzo.Liquido, 0);
}

// The engine's payslip of the fixture: loan of 2 of 10 and the public fund.
TEST_P(FrmLiquidTest, EnginePayslipOfTheFixture) {
  if (IsSkipped()) return;
  // The engine's stored payslip is the reference: the form's Liquido must match it.
  const RegLiqEmpl r = CalculaYGuarda(42);
  gRegLiqEmpl = RegLiqEmpl{};
  gRegLiqEmpl.idEmpl = 42;
  gRegLiqEmpl.AnoMes = 202603;
  FrmLiquid f;
  f.FormLoad();
  ASSERT_TRUE(f.FillLiquidacion());
  EXPECT_EQ(Cap(f, "La_Prestamos"), "Préstamo 2/ 10:");
  EXPECT_EQ(Cap(f, "tx_Prestamos"), "50.000");
  EXPECT_EQ(Cap(f, "La_Isapre"), "FONASA");
  EXPECT_EQ(Cap(f, "La_ufIsapre"), "7%");
  EXPECT_EQ(Cap(f, "Tx_SBase"), "800.000");
  // Employee and company RUTs are printed with thousands dots and a verifier digit after the
  // hyphen.
  EXPECT_EQ(Cap(f, "La_ERut"), "RUT: 12.000.000-4");
  EXPECT_EQ(Cap(f, "Lb_Empresa(3)"), "RUT: 76.123.456-0");
  EXPECT_EQ(Cap(f, "Lb_Empresa(2)"), "Santiago, Santiago");
  EXPECT_EQ(f.Liq().Liquido, r.Liquido);
  // The PDF name under DirLiq joins the month, the RUT, the paternal surname and the first names.
  EXPECT_TRUE(f.ArchivoPdf().endsWith("/Liquidaciones/76123456/202603_12000000 SOTO BRUNO.pdf"))
      << f.ArchivoPdf().toStdString();
}

// TEST_P cases run only for the parameters an instantiation supplies; this line supplies them for
// this suite.
ZDR_INSTANTIATE_DB_ENGINES(FrmLiquidTest);

}  // namespace
