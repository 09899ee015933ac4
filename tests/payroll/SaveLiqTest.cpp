/*
 * Checks SaveLiqResumen, which writes one payroll record into a Resumen row and an EmplHist row,
 * read back here under idEmpresa 3, employee 41 and month 202403. Two X-macro lists map each
 * column to the field written into it. They expand into Par entries whose put gives the field a
 * value and whose esperado says what the column must then hold. Distinto fills a record with one
 * distinct value per field, SaveLiqResumen stores it, and Compara reads each column back through
 * Col. The failure fixture adds triggers that make EmplHist writes fail, to check that a failed
 * save undoes only its own writes; every test runs once per database engine.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <functional>

#include "AppState.h"
#include "KovEnv.h"
#include "PayrollTestSupport.h"
#include "ResumenCols.h"
#include "SaveLiq.h"
#include "Upgrade.h"

namespace {

// Column written from each field, as the save's tables give them.
#define ZDR_RESUMEN_PAIRS \
  P("SueldoBase", SueldoBase) \
  P("Fecha", Fecha) \
  P("Gratif", Gratif) \
  P("TotTribut", TotTribut) \
  P("Moviliz", Moviliz) \
  P("Colac", Colac) \
  P("TotNoTribut", TotNoTribut) \
  P("ImponPrev", ImponPrev) \
  P("ImponSegCes", ImponSegCes) \
  P("AFP", AFP) \
  P("CotAdicAfp", CotAdicAfp) \
  P("Isapre", Isapre) \
  P("AdicIsapre", AdicIsapre) \
  P("BImponImpUnic", BImponImpUnic) \
  P("Liquido", Liquido) \
  P("SubLiquido", SubLiquido) \
  P("DiasTrab", DiasTrab) \
  P("DiasTrabLib", DiasTrabLib) \
  P("DiasTrabLiq", DiasTrabLiq) \
  P("DiasNoTrab", DiasNoTrab) \
  P("DiasLic", DiasLic) \
  P("Bono", Bono) \
  P("Comision", Comision) \
  P("Impto", Impto) \
  P("HorasExt", HorasExt) \
  P("HorasExt100", HorasExt100) \
  P("OtrasHrsExt", OtrasHrsExt) \
  P("Anticipo", Anticipo) \
  P("Prestamo", Prestamo) \
  P("OtrosDesc", OtrosDesc) \
  P("AsigFamiliar", AsigFamiliar) \
  P("APV", APV) \
  P("DepConv", DepConv) \
  P("SegCes", SegCes) \
  P("SegCesEmpl", SegCesEmpl) \
  P("SegAcc", SegAcc) \
  P("SegAccSanna", SegAccSanna) \
  P("ImponSanna", ImponSanna) \
  P("BononoImp", BonoNoImp) \
  P("ValNoTrab", ValNoTrab) \
  P("DescAtraso", DescAtraso) \
  P("idCCosto", idCCosto) \
  P("RebZona", RebZona) \
  P("ImponSIS", ImponSIS) \
  P("CotSISEmpl", CotSISEmpl) \
  P("CotSISEmpr", CotSISEmpr) \
  P("APVCEmpr", APVCEmpr) \
  P("APVCEmpl", APVCEmpl) \
  P("AFPCuenta2", AFPCuenta2) \
  P("AfVolCodAFP", AfVolCodAFP) \
  P("AfVolCap", AfVolCap) \
  P("AfVolAhorro", AfVolAhorro) \
  P("AfVolUltCoti", AfVolUltCoti) \
  P("CredCCAFValor", CredCCAFValor) \
  P("CargasRetro", CargasRetro) \
  P("CCAF", CCAF) \
  P("idAFP", idAFP) \
  P("Regimen", Regimen) \
  P("ContrIndef", TipoPlazo) \
  P("PorcRegAnt", PorcRegAnt) \
  P("OptSegCes", OptSegCes) \
  P("Pensionado", Pensionado) \
  P("RelAfp", RelAfp) \
  P("RelSalud", RelSalud) \
  P("RelImpto", RelImpto) \
  P("TotalHaberes", TotalHaberes) \
  P("TotDescuentos", TotDescuentos) \
  P("DiasTrabReal", DiasTrabReal) \
  P("ValSemCorr", ValSemCorr) \
  P("ImponSegCesEmpl", ImponSegCesEmpl) \
  P("CotTPesado", CotTPesado) \
  P("SegAccEmpl", SegAccEmpl) \
  P("BonoDomingo", BonoDomingo) \
  P("BonoDomingoEx", BonoDomingoEx) \
  P("ImponAfp21227", ImponAfp21227) \
  P("ImponSC21227", ImponSC21227) \
  P("CotAfp21227", CotAfp21227) \
  P("CotSalud21227", CotSalud21227) \
  P("CotSis21227", CotSis21227) \
  P("CotAcc21227", CotAcc21227) \
  P("CotSCesTrab21227", CotSCesTrab21227) \
  P("CotSCesEmpr21227", CotSCesEmpr21227) \
  P("CotCCAF21227", CotCCAF21227) \
  P("ImponPactado21227", ImponPactado21227) \
  P("ImponAcc21227", ImponAcc21227) \
  P("ValNoTrab21227", ValNoTrab21227) \
  P("IndemTE", IndemTE) \
  P("MontoCovid", MontoCovid) \
  P("Retenc3P", Retenc3P) \
  P("RelRetenc3P", RelRetenc3P) \
  V("FVersion")

// Finiquit is an N entry holding the negation of Vigente: a Vigente record stores 0 and any other
// stores 1. idAFP, Regimen, PorcRegAnt, OptSegCes, Pensionado and TipoPlazo also appear in the
// Resumen list, where TipoPlazo goes to the ContrIndef column.
#define ZDR_EMPLHIST_PAIRS \
  P("idAFP", idAFP) \
  P("Regimen", Regimen) \
  P("IdExCajaReg", IdExCajaReg) \
  P("PorcRegAnt", PorcRegAnt) \
  P("OptSegCes", OptSegCes) \
  P("Pensionado", Pensionado) \
  P("Patronal", Patronal) \
  P("SegAccPat", SegAccPat) \
  P("idAFPSegCes", idAFPSegCes) \
  P("TipoPlazo", TipoPlazo) \
  P("ColMovFija", ColMovFija) \
  N("Finiquit", Vigente) \
  V("FVersion") \
  P("SubTrabJoven", SubTrabJoven) \
  P("SinImpto", SinImpto) \
  P("TasaIndemTE", TasaIndemTE) \
  P("CodSind", CodSind)

// One entry per column. field is the record field's name, empty for V entries, which have no
// field.
struct Par {
  const char* col;
  const char* field;
  std::function<void(RegLiqEmpl&, int)> put;       // gives the field a value of its own
  std::function<QVariant(const RegLiqEmpl&)> esperado;  // what the column must hold
};

// Every flag gets true whatever k is, so flags differ from their false default but not from each
// other.
void Put(bool& b, int) { b = true; }
// Texts get "C" followed by k, e.g. "C62" for k = 62.
void Put(QString& s, int k) { s = QStringLiteral("C%1").arg(k); }
template <typename T>
void Put(T& x, int k) {
  // k is a small integer, so it is exact in any numeric field type.
  x = static_cast<T>(k);
}
QVariant Get(bool b) { return b ? 1.0 : 0.0; }
QVariant Get(const QString& s) { return s; }
template <typename T>
QVariant Get(T x) {
  return static_cast<double>(x);
}

// P copies the field. N sets the field true and expects the opposite. V has nothing to set and
// expects 45123, the value SetUp gives KovEnv.VersionFecha.
#define P(col, f) Par{col, #f, [](RegLiqEmpl& r, int k) { Put(r.f, k); }, [](const RegLiqEmpl& r) { return Get(r.f); }},
#define N(col, f) Par{col, #f, [](RegLiqEmpl& r, int) { r.f = true; }, [](const RegLiqEmpl& r) { return QVariant(r.f ? 0.0 : 1.0); }},
#define V(col) Par{col, "", [](RegLiqEmpl&, int) {}, [](const RegLiqEmpl&) { return QVariant(45123.0); }},
// Each list is its macro expanded, in order, into one Par per column.
const std::vector<Par> kResumen = {ZDR_RESUMEN_PAIRS};
const std::vector<Par> kEmplHist = {ZDR_EMPLHIST_PAIRS};
#undef P
#undef N
#undef V

class SaveLiqTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // Fixes the version date so the FVersion columns of both tables have a known value to compare
    // with.
    KovEnv.VersionFecha = 45123;
  }

  // A record whose saved fields each hold a value of their own.
  RegLiqEmpl Distinto() {
    RegLiqEmpl r;
    // The key that Col and Filas select.
    r.idEmpl = 41;
    r.AnoMes = 202403;
    // A field listed in both tables is set only once, so each field holds a single value k and no
    // two fields share one.
    QSet<QString> puestos;
    // Values start at 11 and rise by one per field: SueldoBase gets 11, Fecha 12, Gratif 13, on
    // through the Resumen list, then the EmplHist-only fields.
    int k = 11;
    for (const auto* lista : {&kResumen, &kEmplHist})
      for (const Par& p : *lista)
        if (*p.field && !puestos.contains(QLatin1String(p.field))) {
          puestos.insert(QLatin1String(p.field));
          p.put(r, k++);
        }
    // Without GrabaResumen the save writes nothing and returns false, as NotToBeSavedWritesNothing
    // checks.
    r.GrabaResumen = true;
    return r;
  }

  QVariant Col(const QString& tabla, const char* col) {
    // Table and column names are pasted into the SQL text, and the key is fixed to the record
    // Distinto builds.
    return ScalarVar(QStringLiteral("SELECT %1 FROM %2 WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=202403")
                         .arg(QLatin1String(col), tabla));
  }

  // Expected values are taken from r at call time. Called after changing r, it checks the new
  // save; called with an earlier copy, it checks that nothing changed.
  void Compara(const RegLiqEmpl& r) {
    for (const auto& [tabla, lista] : {std::pair{QStringLiteral("Resumen"), &kResumen}, {QStringLiteral("EmplHist"), &kEmplHist}})
      for (const Par& p : *lista) {
        const QVariant got = Col(tabla, p.col);
        QVariant want = p.esperado(r);
        // The save caps DiasTrabLib at 30, so a record holding 31 must show 30.
        if (QLatin1String(p.col) == QLatin1String("DiasTrabLib")) want = std::min(want.toDouble(), 30.0);
        // Example of the tolerance below: for 1234567.25 it is about 1.23, and for any value under
        // 1 it is 1e-6.
        if (want.typeId() == QMetaType::QString)
          EXPECT_EQ(got.toString(), want.toString()) << tabla.toStdString() << "." << p.col;
        else
          // single-precision fields hold their decimal only to about 7 digits
          EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-6 * std::max(1.0, std::fabs(want.toDouble())))
              << tabla.toStdString() << "." << p.col << " <- " << p.field;
      }
  }

  double Filas(const QString& tabla) {
    // A count of 1 after a second save shows the save updated the existing row instead of adding
    // one.
    return ScalarDbl(QStringLiteral("SELECT Count(*) FROM %1 WHERE idEmpresa=3 AND idEmpl=41 AND AnoMes=202403").arg(tabla));
  }
};

TEST_P(SaveLiqTest, EveryColumnHoldsItsField) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  EXPECT_TRUE(SaveLiqResumen(r));
  // A successful save marks the record as saved.
  EXPECT_TRUE(r.ResumenGrabado);
  Compara(r);
  EXPECT_EQ(Filas(QStringLiteral("Resumen")), 1);
  EXPECT_EQ(Filas(QStringLiteral("EmplHist")), 1);
}

// One map serves the save and the reload: every column the save writes is
// read back into the field it came from, but for the columns the reload
// takes from elsewhere (the employee, the month's snapshot, the salary
// detail, the month's reliquidation) or does not show.
TEST_P(SaveLiqTest, EverySavedColumnReloads) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  ASSERT_TRUE(SaveLiqResumen(r));
  // A fresh record, filled only from the saved columns.
  RegLiqEmpl l;
  l.DiaDesde21227 = 1;  // a month with a law 21.227 suspension reads its columns
  for (const ColResumen& c : ResumenColumnas())
    if (c.carga) c.carga(l, Col(QStringLiteral("Resumen"), c.col));
  // The columns that have no loader, in the order ResumenColumnas gives them; the final check
  // compares ordered lists, so order matters here.
  const QStringList sinLector = {"Bono",        "DepConv",     "SegAccSanna",   "ImponSanna",     "APVCEmpl",
                                 "CredCCAFValor", "idAFP",     "Regimen",       "ContrIndef",     "PorcRegAnt",
                                 "OptSegCes",   "Pensionado",  "RelAfp",        "RelSalud",       "RelImpto",
                                 "ImponAcc21227", "ValNoTrab21227", "RelRetenc3P"};
  QStringList guardadas, sinLeer;
  for (const ColResumen& c : ResumenColumnas()) {
    const QString col = QLatin1String(c.col);
    guardadas << col;
    if (!c.carga) {
      sinLeer << col;
      continue;
    }
    const QVariant enFila = Col(QStringLiteral("Resumen"), c.col);
    // The stored date of the payslip comes back as its date; the record's
    // own date is the day of the reload.
    const QVariant leido = col == QLatin1String("Fecha") ? QVariant(double(l.FechaLiq)) : c.guarda(l);
    // c.texto marks columns compared as text; all others are compared as numbers with the same
    // relative tolerance as Compara.
    if (c.texto)
      EXPECT_EQ(leido.toString(), enFila.toString()) << c.col;
    else
      EXPECT_NEAR(leido.toDouble(), enFila.toDouble(), 1e-6 * std::max(1.0, std::fabs(enFila.toDouble()))) << c.col;
  }
  // Adding or removing a loader in ResumenColumnas changes this list and fails the test.
  EXPECT_EQ(sinLeer, sinLector);
  // The map is the save's whole column list.
  QStringList pares;
  for (const Par& p : kResumen) pares << QLatin1String(p.col);
  // The count includes kResumen's V entry for FVersion.
  EXPECT_EQ(guardadas.size(), pares.size());
}

TEST_P(SaveLiqTest, SecondSaveUpdatesTheSameRows) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  ASSERT_TRUE(SaveLiqResumen(r));
  // Flags now False, fractions, the days over 30 and an empty text.
  r.Pensionado = r.Patronal = r.SegAccPat = r.ColMovFija = r.SubTrabJoven = r.SinImpto = false;
  r.Vigente = false;
  // 31 days must be stored as 30, 22.5 checks that fractions survive, and 0.1884 must be stored
  // exactly in both tables.
  r.DiasTrabLib = 31;
  r.DiasTrab = 22.5f;
  r.PorcRegAnt = 0.1884;
  r.SueldoBase = 1234567.25;
  r.AfVolCodAFP.clear();
  r.Liquido = 812345;
  EXPECT_TRUE(SaveLiqResumen(r));
  Compara(r);
  EXPECT_EQ(Filas(QStringLiteral("Resumen")), 1);
  EXPECT_EQ(Filas(QStringLiteral("EmplHist")), 1);
  EXPECT_DOUBLE_EQ(Col(QStringLiteral("Resumen"), "DiasTrabLib").toDouble(), 30);
  EXPECT_DOUBLE_EQ(Col(QStringLiteral("EmplHist"), "Finiquit").toDouble(), 1);
  EXPECT_DOUBLE_EQ(Col(QStringLiteral("Resumen"), "PorcRegAnt").toDouble(), 0.1884);
  EXPECT_DOUBLE_EQ(Col(QStringLiteral("EmplHist"), "PorcRegAnt").toDouble(), 0.1884);
  // The cleared text is stored as a single space, which this count finds.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=41 AND AfVolCodAFP=' '")), 1);
}

TEST_P(SaveLiqTest, NotToBeSavedWritesNothing) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  // With a negative net pay no dialog appears, so the GrabaResumen check comes before the net-pay
  // warning.
  r.GrabaResumen = false;
  r.Liquido = -5;
  EXPECT_FALSE(SaveLiqResumen(r));
  EXPECT_FALSE(r.ResumenGrabado);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(Filas(QStringLiteral("Resumen")), 0);
  EXPECT_EQ(Filas(QStringLiteral("EmplHist")), 0);
}

TEST_P(SaveLiqTest, NetPayOfZeroIsWarnedAndSaved) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  r.Liquido = 0;
  r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
  // With answer 1 queued, the save goes on after the warning and stores the zero.
  TestDialogs().answer(1);
  EXPECT_TRUE(SaveLiqResumen(r));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  // The name, given in capitals, is shown with only each word's first letter capitalised.
  EXPECT_EQ(TestDialogs().messages()[0], QStringLiteral("Atención\r\nEl monto líquido de Sr. Juan Perez es menor o igual a cero."));
  EXPECT_EQ(Col(QStringLiteral("Resumen"), "Liquido").toDouble(), 0);
}

class SaveLiqFallaTest : public SaveLiqTest {
 protected:
  // Makes every later change of an EmplHist row fail.
  // EmplHist refuses its updates (and its new rows with nuevas too).
  void RechazaEmplHist(bool nuevas = false) {
    // PostgreSQL needs the trigger function first; one trigger then covers UPDATE and, with
    // nuevas, INSERT as well.
    if (isPg()) {
      ExecOk(QStringLiteral("CREATE FUNCTION rechaza_emplhist() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                            "'EmplHist rechazado'; END $$ LANGUAGE plpgsql"));
      ExecOk(QStringLiteral(
                 "CREATE TRIGGER tr_rechaza BEFORE UPDATE%1 ON EmplHist FOR EACH ROW EXECUTE FUNCTION "
                 "rechaza_emplhist()")
                 .arg(nuevas ? QStringLiteral(" OR INSERT") : QString()));
    } else {
      // In this form each trigger covers one statement kind, so INSERT gets its own trigger only
      // when nuevas is set.
      for (const char* que : {"UPDATE", "INSERT"}) {
        if (!nuevas && QLatin1String(que) == QLatin1String("INSERT")) continue;
        ExecOk(QStringLiteral("CREATE TRIGGER tr_rechaza_%1 BEFORE %1 ON EmplHist BEGIN SELECT RAISE(ABORT, "
                              "'EmplHist rechazado'); END")
                   .arg(QLatin1String(que)));
      }
    }
  }
};

TEST_P(SaveLiqFallaTest, FailedSaveLeavesThePreviousRows) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  ASSERT_TRUE(SaveLiqResumen(r));
  // A copy of the record as first saved, which the rows must still match after the failed save.
  const RegLiqEmpl antes = r;
  RechazaEmplHist();
  r.Liquido = 999999;
  r.Impto = 77777;
  r.idAFP = 9;
  // Cleared so the test sees that the failed save does not set it.
  r.ResumenGrabado = false;
  TestDialogs().answer(1);  // the database error
  EXPECT_FALSE(SaveLiqResumen(r));
  EXPECT_FALSE(r.ResumenGrabado);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  // The one message carries the error raised by the trigger and, in brackets, the statement that
  // failed.
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("EmplHist rechazado")));
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("[UPDATE EmplHist SET")));
  // Resumen also keeps the first save's values (Liquido, Impto, idAFP), so the failed save's
  // Resumen write is undone along with EmplHist.
  Compara(antes);
}

TEST_P(SaveLiqFallaTest, FailedFirstSaveLeavesNoRows) {
  if (IsSkipped()) return;
  // Inserts are refused too, so even a first save into empty tables fails.
  RechazaEmplHist(true);
  RegLiqEmpl r = Distinto();
  TestDialogs().answer(1);
  EXPECT_FALSE(SaveLiqResumen(r));
  EXPECT_EQ(Filas(QStringLiteral("Resumen")), 0);
  EXPECT_EQ(Filas(QStringLiteral("EmplHist")), 0);
}

TEST_P(SaveLiqFallaTest, InsideACallersTransactionOnlyTheSaveIsUndone) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  ASSERT_TRUE(gDbConn->BeginTrans());
  // A row of the caller's own; it must survive the save's later failure.
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (202403, 37000)"));
  ASSERT_TRUE(SaveLiqResumen(r));  // a savepoint inside the open transaction
  EXPECT_TRUE(gDbConn->InTrans());
  r.idEmpl = 42;
  RechazaEmplHist();
  // An existing EmplHist row for employee 42 makes the save update it, which the trigger refuses.
  // Without it the save would insert, which this trigger lets through.
  ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes) VALUES (3, 42, 202403)"));
  TestDialogs().answer(1);
  EXPECT_FALSE(SaveLiqResumen(r));  // rolled back to its savepoint
  EXPECT_TRUE(gDbConn->InTrans());
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (202404, 37100)"));  // the transaction still works
  ASSERT_TRUE(gDbConn->CommitTrans());
  // Both of the caller's inserts were committed, around the failed save.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM UF WHERE AnoMes IN (202403, 202404)")), 2);
  EXPECT_EQ(Filas(QStringLiteral("Resumen")), 1);  // employee 41, saved inside the transaction
  // Nothing of employee 42's failed save remains after the commit.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=42")), 0);
}

// The save does not commit the caller's transaction: rolling that transaction back removes both
// rows.
TEST_P(SaveLiqFallaTest, CallersRollbackUndoesTheSave) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Distinto();
  ASSERT_TRUE(gDbConn->BeginTrans());
  ASSERT_TRUE(SaveLiqResumen(r));
  ASSERT_TRUE(gDbConn->RollbackTrans());
  EXPECT_EQ(Filas(QStringLiteral("Resumen")), 0);
  EXPECT_EQ(Filas(QStringLiteral("EmplHist")), 0);
}

// Runs every SaveLiqTest test once per database engine; each test returns at once when IsSkipped
// reports true.
ZDR_INSTANTIATE_DB_ENGINES(SaveLiqTest);
ZDR_INSTANTIATE_DB_ENGINES(SaveLiqFallaTest);

}  // namespace
