// The "_Gratif" contribution file of the month's reliquidations, on both
// engines, and the line filler on its own.
//
// The fixture month is the payroll tests' March 2026 (company 3: fund 1 code
// "02" at 6.45 %, no mutual, accident insurance 0.93 %; Habitat 1.27 % / SIS
// 1.54 %). The expected file (tests/fixtures/filings/previred-202603-gratif.txt)
// was written field by field by hand:
// - 41 Ana Rojas (Habitat, Colmena): row 1, Jan-Feb, DifAFP 11,270 -> base
//   11,270 / 0.1127 = 100,000; Isapre 7,000 in 79/80; SIS 1,540 as stored;
//   unemployment 600 + 2,400 -> base 100,000; no mutual: 64/71 = 100,000 /
//   930; fund: 83/84 = 02 / 100,000. Row 2, Feb, DifAFP 5,635 -> 50,000, SIS
//   Null -> 1.54 % of 50,000 = 770, line type "02".
// - 43 (AFP "Uno" without a Previred code): refused, one observation.
// - 42 Luis Soto as a former-regime worker ("0901", 18.84 %), FONASA, no AFP:
//   base 1,860 / 0.0093 = 200,000; 63 "18,84"; 65 = 37,680; 70 = (7 % -
//   6.45 %) x 200,000 = 1,100; 90 = 6.45 % = 12,900. His second row has
//   FijoMes 0 and is not written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "EmprActual.h"
#include "GenReliqGratif.h"
#include "Marzo2026Fixture.h"
#include "PrevLine.h"
#include "Rut.h"

namespace {

// Checks that GenArchReliqGratif turns the month's Reliquidacion rows into the "_Gratif" Previred
// file on each database engine, and that LlenaLineaReliq fills one line's fields with no database.
// The fixture builds on the March 2026 payroll fixture and adds codes, employees and five
// reliquidation rows. Each test then reads the outcome from the PrevResultado (generado, ruta,
// procesados, noAgregados, obs) and from the messages the test dialogs recorded, clearing those
// messages before each run. The filler tests start from one valid FilaReliq, change a field or two
// per case and compare chosen indices of the PrevLinea.
QByteArray LeeReliq(const QString& ruta) {
  QFile f(ruta);
  // A file that cannot be opened reads as this marker text, not as empty content, so a missing
  // output file cannot match an empty expected file.
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
  return f.readAll();
}

// The difs text goes into the VALUES list unchanged, so it must hold exactly seven comma-separated
// values, DifAFP through DifCCAF in column order, and NULL is allowed. Monto and DifRetenc3P are
// always 0, the company is always 3 and the month is always 202603. The arguments fill %1 to %5 in
// call order, so fijo lands in FijoMes even though it is passed second.
void Reliq(int idEmpl, int fijo, int ini, int fin, const char* difs) {
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, "
                        "AnoMesTermino, FijoMes, DifAFP, DifIsapre, DifSegCesEmpl, DifSegCesEmpr, DifSegAcc, DifSISEmpr, "
                        "DifCCAF, DifRetenc3P) VALUES (3, %1, 202603, 'Reliq', 0, %2, %3, %4, %5, 0)")
             .arg(idEmpl)
             .arg(ini)
             .arg(fin)
             .arg(fijo)
             .arg(QLatin1String(difs)));
}

class GenReliqGratifTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    // When the engine is unavailable the base fixture marks the test skipped, and none of the SQL
    // below may run.
    if (IsSkipped()) return;
    PrevLineDefaults();
    // The two globals are saved before they are overwritten, and TearDown puts them back for the
    // tests that follow.
    validRut_ = OptValidRut;
    verRol_ = gVerRolPrivado;
    OptValidRut = 1;
    gVerRolPrivado = true;
    // The company RUT becomes the start of the output file name that Ruta() expects.
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    // Deleting before inserting makes the rows hold these codes whatever the base fixture already
    // had under these ids.
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired) VALUES (1, 'FONASA', '07'), "
                          "(3, 'Colmena', '02')"));
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja = 1"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (1, 'Los Andes', '02')"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='12345678', ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA', "
                          "Sexo=1 WHERE idEmpl=41"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='9876543', ApPaterno='SOTO', ApMaterno='DIAZ', Nombres='LUIS', "
                          "Sexo=0, PorcRegAnt=0.1884 WHERE idEmpl=42"));
    // Both employees are calculated and saved first; the Resumen and EmplHist rows of 42 for
    // 202603 are then edited in place.
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    // 42 is filed as a worker of the former regime without AFP.
    ExecOk(QStringLiteral("UPDATE Resumen SET Regimen=1 WHERE idEmpresa=3 AND idEmpl=42 AND AnoMes=202603"));
    // With no AFP and this former-regime fund, the filler writes "0901" and "18,84", as the "INP
    // whatever the AFP" case also shows.
    ExecOk(QStringLiteral("UPDATE EmplHist SET idAFP=0, IdExCajaReg=-2 WHERE idEmpresa=3 AND idEmpl=42 AND "
                          "AnoMes=202603"));
    // 43: an AFP without a Previred code.
    ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (93, 'Uno', '')"));
    // AFP 93 gets commissions for the month, so 43 is refused only for the empty Previred code and
    // not for a missing commission.
    ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) VALUES (202603, 93, "
                          "0.0046, 0.0046, 0.0154)"));
    Empleado(43, QStringLiteral("PEDRO UNO"), 93, 1);
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='5555555', ApPaterno='UNO', ApMaterno='UNO', Nombres='PEDRO', "
                          "Sexo=0 WHERE idEmpl=43"));
    Sueldo(43, 202603, 600000, 0);
    // Employee 43 is not calculated, so his Resumen and EmplHist rows for the month are inserted
    // by hand.
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Regimen, Pensionado) VALUES (3, 43, 202603, "
                          "0, 0)"));
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, Regimen, Patronal, SegAccPat, "
                          "Finiquit, SubTrabJoven) VALUES (3, 43, 202603, 93, 0, 0, 0, 0, 0)"));
    // Every month of company 3 gets 30 monthly days, and this is the limit the movement-days
    // warning compares against.
    ExecOk(QStringLiteral("UPDATE Sueldos SET DiasMensuales=30 WHERE idEmpresa=3"));
    // DifAFP, DifIsapre, DifSegCesEmpl, DifSegCesEmpr, DifSegAcc, DifSISEmpr, DifCCAF.
    Reliq(41, 1, 202601, 202602, "11270, 7000, 600, 2400, 930, 1540, NULL");
    Reliq(41, 1, 202602, 202602, "5635, 3500, 0, 0, 465, NULL, NULL");
    Reliq(43, 1, 202602, 202602, "1000, 0, 0, 0, 0, 0, NULL");
    Reliq(42, 1, 202601, 202601, "0, 14000, 0, 0, 1860, 0, NULL");
    // FijoMes 0 keeps this row out of the file and out of procesados.
    Reliq(42, 0, 202602, 202602, "5000, 0, 0, 0, 0, 0, NULL");
    // The file itself goes into a year-month subfolder of this working folder, as Ruta() shows.
    QDir().mkpath(gAppPath + QStringLiteral("/Previred"));
    // The SQL above may have shown dialogs, so the tests start with an empty message list.
    TestDialogs().clearShown();
  }
  void TearDown() override {
    OptValidRut = validRut_;
    gVerRolPrivado = verRol_;
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    Marzo2026Test::TearDown();
  }
  static PrevSeleccion Sel() {
    PrevSeleccion s;
    s.carpetaTrabajo = gAppPath + QStringLiteral("/Previred");
    s.ano = 2026;
    s.mes = 3;
    return s;
  }
  int16_t validRut_ = 0;
  bool verRol_ = false;
  // Working folder, then "2026-03", then the company RUT, "_Gratif_" and the year-month.
  static QString Ruta() { return gAppPath + QStringLiteral("/Previred/2026-03/76543210_Gratif_202603.txt"); }
};

TEST_P(GenReliqGratifTest, FixtureMonthByteForByte) {
  if (IsSkipped()) return;
  const PrevResultado r = GenArchReliqGratif(Sel());
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  EXPECT_EQ(r.ruta, Ruta());
  EXPECT_EQ(LeeReliq(r.ruta), LeeReliq(FixturePath(QStringLiteral("filings/previred-202603-gratif.txt"))));
  // Of the five rows, the one with FijoMes 0 is not counted: 5 - 1 = 4.
  EXPECT_EQ(r.procesados, 4);
  EXPECT_EQ(r.noAgregados, 1);
  ASSERT_EQ(r.obs.size(), 1u);
  EXPECT_EQ(r.obs[0].texto, QStringLiteral("Falta ingresar el código Previred de la AFP 'Uno."));
  EXPECT_TRUE(r.obs[0].trabajador.startsWith(QStringLiteral("Uno Uno, Pedro"))) << r.obs[0].trabajador.toStdString();
  const QStringList m = TestDialogs().messages();
  ASSERT_GE(m.size(), 2);
  // The order is checked: the refusal count comes second to last and the path message comes last.
  EXPECT_EQ(m[m.size() - 2], QStringLiteral("No se agregaron 1 registros, revise las observaciones."));
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("El archivo para Previred ha sido generado en la siguiente ruta: ")));
}

// Runs that stop before the output leave no file; failures later leave the
// previous file as it was; a month where nothing can be written leaves none.
TEST_P(GenReliqGratifTest, RunsThatWriteNothing) {
  if (IsSkipped()) return;
  // Each case applies sql, runs the generator, then applies deshace. The cases share one database,
  // so deshace must bring back exactly the state the next case expects.
  struct Caso {
    const char* nombre;
    std::vector<const char*> sql, deshace;
    const char* mensaje;  // start of the last message
  } casos[] = {
      {"only FijoMes 0", {"UPDATE Reliquidacion SET FijoMes=0"}, {"UPDATE Reliquidacion SET FijoMes=1 WHERE DifAFP<>5000"},
       "No hay Reliquidaciones para este mes que afecten las cotizaciones."},
      {"fund without code", {"UPDATE Cajas SET CodPrevired='' WHERE idCaja=1"},
       {"UPDATE Cajas SET CodPrevired='02' WHERE idCaja=1"},
       "Falta ingresar el código de Previred para la caja de compensación de la empresa."},
      {"mutual without code",
       {"INSERT INTO Mutual (idMutual, Mutual, CodPrevired) VALUES (7, 'Mutual Sin Codigo', '')",
        "UPDATE AnoMesEmpr SET Seguro=7 WHERE idEmpresa=3 AND AnoMes=202603"},
       {"UPDATE AnoMesEmpr SET Seguro=0 WHERE idEmpresa=3", "DELETE FROM Mutual WHERE idMutual=7"},
       "Falta ingresar el código de la mutual según Previred."},
      {"no positive difference",
       {"UPDATE Reliquidacion SET DifAFP=-DifAFP, DifIsapre=-DifIsapre, DifSegCesEmpl=-DifSegCesEmpl, "
        "DifSegCesEmpr=-DifSegCesEmpr, DifSegAcc=-DifSegAcc, DifSISEmpr=-DifSISEmpr"},
       {"UPDATE Reliquidacion SET DifAFP=-DifAFP, DifIsapre=-DifIsapre, DifSegCesEmpl=-DifSegCesEmpl, "
        "DifSegCesEmpr=-DifSegCesEmpr, DifSegAcc=-DifSegAcc, DifSISEmpr=-DifSISEmpr"},
       "No hay registros con diferencias en cotizaciones para generar el archivo."},
      {"every row refused", {"UPDATE AFP SET CodPrevired='' WHERE idAFP=91", "UPDATE EmplHist SET Finiquit=1 WHERE idEmpl=42"},
       {"UPDATE AFP SET CodPrevired='91' WHERE idAFP=91", "UPDATE EmplHist SET Finiquit=0 WHERE idEmpl=42"},
       "No se agregaron 3 registros, revise las observaciones."},
  };
  // No file has been generated yet in this test, so the check on Ruta() shows that no run created
  // one.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Dialogs opened by the setup SQL are cleared, so the last message belongs to the generator.
    for (const char* s : c.sql) ExecOk(QString::fromUtf8(s));
    TestDialogs().clearShown();
    const PrevResultado r = GenArchReliqGratif(Sel());
    EXPECT_FALSE(r.generado);
    EXPECT_FALSE(QFile::exists(Ruta()));
    ASSERT_FALSE(TestDialogs().messages().isEmpty());
    // Only the start of the last message is compared. On failure, all messages are joined with "|"
    // and printed.
    EXPECT_TRUE(TestDialogs().messages().last().startsWith(QString::fromUtf8(c.mensaje)))
        << TestDialogs().messages().join(QStringLiteral("|")).toStdString();
    // No case may report a generated file, even in an earlier message.
    for (const QString& m : TestDialogs().messages())
      EXPECT_FALSE(m.startsWith(QStringLiteral("El archivo para Previred ha sido generado")));
    // In "only FijoMes 0" the undo skips the row with DifAFP 5000, Luis's February row, which had
    // FijoMes 0 from the start. In "no positive difference" the same negation is applied again.
    for (const char* s : c.deshace) ExecOk(QString::fromUtf8(s));
  }
  // After the undoing the month writes its file again.
  EXPECT_TRUE(GenArchReliqGratif(Sel()).generado);
}

TEST_P(GenReliqGratifTest, BrokenQueryAndUnwritableFolderKeepThePreviousFile) {
  if (IsSkipped()) return;
  const PrevResultado ok = GenArchReliqGratif(Sel());
  ASSERT_TRUE(ok.generado);
  // The good file's bytes are kept for comparison after the failing run.
  const QByteArray antes = LeeReliq(ok.ruta);
  // Dropping this table makes the generator's query fail after a good file already exists.
  ExecOk(QStringLiteral("DROP TABLE ExCajasReg"));
  TestDialogs().clearShown();
  const PrevResultado r = GenArchReliqGratif(Sel());
  EXPECT_FALSE(r.generado);
  EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se generó el archivo para Previred"))) << r.error.toStdString();
  EXPECT_EQ(LeeReliq(ok.ruta), antes);
  // The output folder must hold only the earlier file, so the failed run left no second or partial
  // file next to it.
  EXPECT_EQ(QDir(QFileInfo(ok.ruta).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(ok.ruta).fileName()});

  PrevSeleccion s = Sel();
  // A plain file is created at the working-folder path, so the year-month folder cannot be created
  // under it and the output cannot be opened.
  s.carpetaTrabajo = gAppPath + QStringLiteral("/NoCarpeta");
  QFile bloqueo(s.carpetaTrabajo);
  ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
  bloqueo.close();
  TestDialogs().clearShown();
  const PrevResultado u = GenArchReliqGratif(s);
  EXPECT_FALSE(u.generado);
  // Only this run's messages are looked at, because the dialogs were cleared just before it.
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("Error al abrir el archivo ")))
      << TestDialogs().messages().join(QStringLiteral("|")).toStdString();
}

// The month's movements count for their own employee only: Ana is hired on
// the 10th (9 days) and on leave from the 20th to the 25th (6 days), 15 days
// over her 10 monthly days on each of her two rows; Luis's movement of
// February and Pedro's of another company do not count.
TEST_P(GenReliqGratifTest, MovementDaysOfTheEmployeeAndMonth) {
  if (IsSkipped()) return;
  // Only March gets 10 monthly days, so the warning says "mayor que 10".
  ExecOk(QStringLiteral("UPDATE Sueldos SET DiasMensuales=10 WHERE idEmpresa=3 AND AnoMes=202603"));
  // Ana's leave from the 20th to the 25th counts 6 days and her start on the 10th counts 9 days,
  // 15 in all. Luis's rows are for February and for company 4, so neither counts.
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES "
                        "(3, 41, 202603, 3, %1, %2), (3, 41, 202603, 1, %3, %3), (3, 42, 202602, 3, %4, %5), "
                        "(4, 42, 202603, 3, %1, %2)")
             .arg(DiaSerial(2026, 3, 20))
             .arg(DiaSerial(2026, 3, 25))
             .arg(DiaSerial(2026, 3, 10))
             .arg(DiaSerial(2026, 2, 1))
             .arg(DiaSerial(2026, 2, 28)));
  const PrevResultado r = GenArchReliqGratif(Sel());
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  // Zero days worked plus 15 movement days is more than 10, which gives this exact warning text.
  const QString adv = QStringLiteral("Adv: La suma de días trabajados (0) más los movimientos de personal (15) es mayor "
                                     "que 10, Previred podría rechazar este registro.");
  int deAna = 0;
  for (const PrevObs& o : r.obs) {
    if (!o.texto.startsWith(QStringLiteral("Adv"))) continue;
    EXPECT_EQ(o.texto, adv);
    EXPECT_TRUE(o.trabajador.startsWith(QStringLiteral("Rojas Perez, Ana"))) << o.trabajador.toStdString();
    ++deAna;
  }
  // One warning for each of Ana's two written rows, and none for Luis.
  EXPECT_EQ(deAna, 2);
}

// Runs every TEST_P above once for each supported database engine.
ZDR_INSTANTIATE_DB_ENGINES(GenReliqGratifTest);

// The line filler on the rules' edge cases, no database.
TEST(LlenaLineaReliq, FieldRules) {
  PrevLineDefaults();
  // Some cases switch VALIDRUT off; the saved value is restored after the loop.
  const int16_t validRut = OptValidRut;
  struct Caso {
    const char* nombre;
    std::function<void(FilaReliq&, CtxReliq&)> prepara;
    int movDias;
    std::vector<std::pair<int, const char*>> campos;
    bool escribe;
    const char* obs;  // "" none
  };
  // The base row passes every rule: it has an AFP with a code and commission, FONASA, a December
  // 2023 to January 2024 period and a 0.93 % accident rate. It is written with no observation.
  const auto base = [] {
    FilaReliq f;
    f.idEmpl = 1;
    f.rut = QStringLiteral("12.345.678-5");
    f.apPaterno = QStringLiteral("ROJAS");
    f.nombres = QStringLiteral("ANA");
    f.nombre = QStringLiteral("ROJAS, ANA (1)");
    f.sexo = 1;
    f.fNacim = DiaSerial(1990, 1, 1);
    f.idAfp = 5;
    f.afp = QStringLiteral("Habitat");
    f.codAfp = QStringLiteral("05");
    f.comAfp = 0.0127;
    f.comSis = 0.0154;
    f.idIsapre = 1;
    f.codIsapre = QStringLiteral("07");
    f.anoMesInicio = 202312;
    f.anoMesTermino = 202401;
    f.porcSeguro = 0.0093;
    return f;
  };
  // Each case lists field index and expected text pairs, whether the line is written, and the one
  // observation expected, or "" for none.
  const Caso casos[] = {
      {"RUT with dots, VALIDRUT off", [](FilaReliq&, CtxReliq&) { OptValidRut = 0; }, 0,
       {{1, "12345678"}, {2, "5"}, {9, "122023"}, {10, "012024"}, {11, "AFP"}, {8, "02"}}, true, ""},
      {"RUT as a number, VALIDRUT on", [](FilaReliq& f, CtxReliq&) { f.rut = QStringLiteral("10000013"); }, 0,
       {{1, "10000013"}, {2, "K"}}, true, ""},
      {"SIP and INP", [](FilaReliq& f, CtxReliq&) { f.idAfp = -2; }, 0, {{11, "SIP"}, {26, "0"}, {27, "0"}}, true, ""},
      {"INP whatever the AFP", [](FilaReliq& f, CtxReliq&) { f.regimen = 1; f.idExCajaReg = -2; f.porcRegAnt = 0.1884; f.difSegAcc = 930; }, 0,
       {{11, "INP"}, {62, "0901"}, {63, "18,84"}}, true, ""},
      {"woman of 60 with AFP", [](FilaReliq& f, CtxReliq&) { f.fNacim = DiaSerial(1964, 1, 31); }, 0, {{12, "3"}}, true, ""},
      {"woman of 60 without AFP", [](FilaReliq& f, CtxReliq&) { f.fNacim = DiaSerial(1964, 1, 31); f.idAfp = 0; }, 0,
       {{12, "8"}}, true, ""},
      {"man of 64", [](FilaReliq& f, CtxReliq&) { f.sexo = 0; f.fNacim = DiaSerial(1960, 2, 1); }, 0, {{12, "0"}}, true, ""},
      {"man of 65", [](FilaReliq& f, CtxReliq&) { f.sexo = 0; f.fNacim = DiaSerial(1959, 2, 28); }, 0, {{12, "3"}}, true, ""},
      {"pensioner with and without AFP", [](FilaReliq& f, CtxReliq&) { f.pensionado = true; }, 0, {{12, "1"}}, true, ""},
      {"pensioner without AFP", [](FilaReliq& f, CtxReliq&) { f.pensionado = true; f.idAfp = 0; }, 0, {{12, "2"}}, true, ""},
      {"no birth date", [](FilaReliq& f, CtxReliq&) { f.fNacim = 0; }, 0, {{12, "0"}}, true, ""},
      // 11,270 / 0.1127 = 100,000; halves go to the even neighbour: 5 / 2 -> 2, 7 / 2 -> 4.
      {"base from the AFP", [](FilaReliq& f, CtxReliq&) { f.difAfp = 11270; }, 0, {{27, "100000"}, {28, "11270"}, {29, "1540"}}, true, ""},
      {"base 2.5", [](FilaReliq& f, CtxReliq&) { f.idAfp = 0; f.porcSeguro = 2.0; f.difSegAcc = 5; }, 0, {{64, "2"}}, true, ""},
      {"base 3.5", [](FilaReliq& f, CtxReliq&) { f.idAfp = 0; f.porcSeguro = 2.0; f.difSegAcc = 7; }, 0, {{64, "4"}}, true, ""},
      {"negative differences keep their sign", [](FilaReliq& f, CtxReliq&) { f.difAfp = -11270; f.difSegCesEmpl = -300; }, 0,
       {{27, "-100000"}, {28, "-11270"}, {100, "0"}, {101, "0"}}, true, ""},
      {"stored SIS also 0", [](FilaReliq& f, CtxReliq&) { f.difAfp = 11270; f.difSisEmpr = 0.0; }, 0, {{29, "0"}}, true, ""},
      // FONASA: 7 % of 100,000 without fund; 7 % - 6.45 % with it; 6.45 % to the fund.
      {"FONASA without fund", [](FilaReliq& f, CtxReliq&) { f.difAfp = 11270; }, 0,
       {{70, "7000"}, {83, "0"}, {84, "0"}, {90, "0"}, {64, "100000"}}, true, ""},
      {"FONASA with fund", [](FilaReliq& f, CtxReliq& c) { f.difAfp = 11270; f.porcCaja = 0.0645; c.idCaja = 1; c.codCaja = QStringLiteral("02"); }, 0,
       {{70, "550"}, {83, "02"}, {84, "100000"}, {90, "6450"}}, true, ""},
      {"FONASA with stored CCAF difference", [](FilaReliq& f, CtxReliq& c) { f.difIsapre = 7000; f.difCcaf = 6450.0; c.idCaja = 1; c.codCaja = QStringLiteral("02"); }, 0,
       {{70, "550"}, {90, "6450"}}, true, ""},
      {"without mutual", [](FilaReliq& f, CtxReliq&) { f.difSegAcc = 930; }, 0, {{71, "930"}, {96, "0"}, {97, "0"}, {98, "0"}}, true, ""},
      {"with mutual", [](FilaReliq& f, CtxReliq& c) { f.difAfp = 11270; f.idIsapre = 3; f.codIsapre = QStringLiteral("02"); f.difSegAcc = 930; c.idMutual = 2; c.codMutual = QStringLiteral("02"); }, 0,
       {{64, "0"}, {71, "0"}, {96, "02"}, {97, "100000"}, {98, "930"}, {77, "100000"}, {78, "1"}}, true, ""},
      {"collecting AFP", [](FilaReliq& f, CtxReliq&) { f.idAfp = 0; f.difSegCesEmpl = 600; f.difSegCesEmpr = 2400; f.codAfpRec = QStringLiteral("08"); }, 0,
       {{26, "08"}, {100, "100000"}, {101, "600"}, {102, "2400"}}, true, ""},
      {"collecting AFP without code", [](FilaReliq& f, CtxReliq&) { f.idAfp = 0; f.difSegCesEmpl = 600; f.afpRec = QStringLiteral("Modelo"); }, 0,
       {{26, "0"}}, false, "Falta el código de la AFP recaudadora del Seguro de Cesantía (Modelo)."},
      {"Isapre without code", [](FilaReliq& f, CtxReliq&) { f.idIsapre = 3; f.codIsapre.clear(); }, 0, {{75, "00"}}, false,
       "Falta ingresar el código Previred de una Isapre."},
      {"AFP without commission", [](FilaReliq& f, CtxReliq&) { f.comAfp.reset(); }, 0, {}, false,
       "Falta la comisión de la AFP 'Habitat' para el mes, no se puede calcular la renta imponible."},
      {"no accident rate", [](FilaReliq& f, CtxReliq&) { f.idAfp = 0; f.porcSeguro = 0.0; }, 0, {}, false,
       "Falta la tasa del Seguro de Accidentes del mes (Parámetros Mensuales), no se puede calcular la renta imponible."},
      {"movements beyond the month", [](FilaReliq&, CtxReliq&) {}, 31, {}, true,
       "Adv: La suma de días trabajados (0) más los movimientos de personal (31) es mayor que 30, Previred podría "
       "rechazar este registro."},
      {"second surname blank", [](FilaReliq& f, CtxReliq&) { f.nacional = 1; }, 0, {{4, "   "}}, true, ""},
  };
  // The cases run in order; OptValidRut is set to 1 again each time because the first case
  // switches it off.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    OptValidRut = 1;
    FilaReliq f = base();
    CtxReliq ctx;
    // The context is February 2024; ages are taken on its leap day, so a woman born on 31 January
    // 1964 is 60 and a man born on 28 February 1959 is 65.
    ctx.anoMes = 202402;
    ctx.ultDia = DiaSerial(2024, 2, 29);
    ctx.diasMes = 29;
    c.prepara(f, ctx);
    // With VALIDRUT on, a dotted RUT is replaced by bare digits, so only the case that switches
    // VALIDRUT off sends the dotted form to the filler.
    if (f.rut.contains(QLatin1Char('.')) && OptValidRut != 0) f.rut = QStringLiteral("12345678");
    PrevLinea l;
    ResetPrevLine(l, true);
    std::vector<PrevObs> obs;
    QString ant;
    // The return value says whether the line is written; refused lines still fill the fields the
    // case checks.
    EXPECT_EQ(LlenaLineaReliq(f, ctx, c.movDias, l, obs, ant), c.escribe);
    for (const auto& [campo, valor] : c.campos) EXPECT_EQ(l[campo], QString::fromUtf8(valor)) << "field " << campo;
    if (*c.obs) {
      ASSERT_EQ(obs.size(), 1u);
      EXPECT_EQ(obs[0].texto, QString::fromUtf8(c.obs));
      // The observation gives the worker in capitalised form, "Rojas, Ana (1)", although the row's
      // name is in upper case.
      EXPECT_EQ(obs[0].trabajador, QStringLiteral("Rojas, Ana (1)"));
    } else {
      EXPECT_TRUE(obs.empty());
    }
    // ant takes the row's RUT after every call, refused or written; the next test relies on this
    // for its line types.
    EXPECT_EQ(ant, f.rut);
  }
  OptValidRut = validRut;
}

// Rows of one RUT: "00" then "02", also when the first was refused.
TEST(LlenaLineaReliq, LineTypeOfFurtherRows) {
  PrevLineDefaults();
  // Only the last day is set; the month and day count keep their defaults.
  CtxReliq ctx;
  ctx.ultDia = DiaSerial(2024, 2, 29);
  FilaReliq f;
  f.rut = QStringLiteral("12345678");
  f.idAfp = 5;
  f.comAfp = 0.0127;
  f.idIsapre = 1;
  f.porcSeguro = 0.0093;
  QString ant;
  std::vector<PrevObs> obs;
  PrevLinea l;
  ResetPrevLine(l, true);
  // Refused because codAfp is empty; ant still becomes this RUT, so the next row counts as a
  // further row.
  EXPECT_FALSE(LlenaLineaReliq(f, ctx, 0, l, obs, ant));  // no AFP code: refused
  EXPECT_EQ(l[14], QStringLiteral("00"));
  f.codAfp = QStringLiteral("05");
  ResetPrevLine(l, true);
  // Same RUT as the refused row, so the line type is "02".
  EXPECT_TRUE(LlenaLineaReliq(f, ctx, 0, l, obs, ant));
  EXPECT_EQ(l[14], QStringLiteral("02"));
  // A new RUT differs from ant, so the line type goes back to "00".
  f.rut = QStringLiteral("9876543");
  ResetPrevLine(l, true);
  EXPECT_TRUE(LlenaLineaReliq(f, ctx, 0, l, obs, ant));
  EXPECT_EQ(l[14], QStringLiteral("00"));
}

}  // namespace
