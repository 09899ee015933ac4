// The month's contribution file from stored payslips, on both engines.
//
// The simple month is the payroll tests' March 2026 (company 3): 41 Ana
// Rojas, Habitat (code 91), Colmena (code 02) with a 4.5 UF plan, 2,000,000;
// 42 Luis Soto, Modelo (92), FONASA (07), 800,000. The company has the
// compensation fund 1 (code 02) and no mutual (accident insurance 0.93 % to
// the ISL). The stored amounts are those worked out by hand in
// tests/payroll/LiquidacionMesTest.cpp. The expected files
// (tests/fixtures/filings/*-202603-simple.*) were written field by field by
// hand from the field rules:
// - 41: fields 27/28/29 = 2,000,000 / 225,400 / 30,800 (SIS by the employer);
//   31 = 2,000,000 (below 90 UF = 3,585,755); 64/71 (no mutual) = 2,000,000 /
//   18,600; 75-81 = 02, blank FUN, 2,000,000, "2" (UF), 4,5, 179,288 - 39,288
//   = 140,000, 39,288; 83/84 = 02 / 2,000,000; 100-102 = 2,000,000 / 12,000 /
//   48,000.
// - 42: 27/28/29 = 800,000 / 84,640 / 12,320; 64/70/71 = 800,000 / 56,000 -
//   51,600 = 4,400 / 7,440; 75 = 07; 83/84/90 = 02 / 800,000 / 51,600;
//   100-102 = 800,000 / 4,800 / 19,200.
// - Both: RUT check digits 12345678-5 and 9876543-3; 30 days; tramo "D";
//   field 32 and 68 00,00; heavy-work fields 35-39 blank on the main line.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "ArchivoNuevo.h"
#include "DbStats.h"
#include "GenPreviredFixture.h"
#include "PlanSqlite.h"

namespace {

// The same month produces two files: the Previred text under Previred/2026-03 named by the company
// RUT, and the DT csv under DTrabajo/2026-03 named by the business name.
TEST_P(GenPreviredTest, SimpleMonthBothFilesByteForByte) {
  if (IsSkipped()) return;
  const PrevResultado r = GenArchPrevired(Sel());
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  EXPECT_EQ(r.ruta, gAppPath + QStringLiteral("/Previred/2026-03/76543210_202603.txt"));
  EXPECT_EQ(Lee(r.ruta), Golden("previred-202603-simple.txt"));
  // Both stored payslips are processed and none is left out.
  EXPECT_EQ(r.procesados, 2);
  EXPECT_EQ(r.noAgregados, 0);
  EXPECT_TRUE(r.obs.empty());
  // On success the last dialog message reports the path of the generated file.
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(
      QStringLiteral("El archivo para Previred ha sido generado en la siguiente ruta: ")));

  PrevSeleccion dt = Sel(QStringLiteral("DT"));
  dt.incluirRut = false;
  const PrevResultado d = GenArchPrevired(dt);
  ASSERT_TRUE(d.generado) << d.error.toStdString();
  EXPECT_EQ(d.ruta, gAppPath + QStringLiteral("/DTrabajo/2026-03/Comercial Sur Ltda_202603.csv"));
  EXPECT_EQ(Lee(d.ruta), Golden("dt-202603-simple.csv"));
}

// Separators and line breaks inside texts never shift the fields.
TEST_P(GenPreviredTest, TextsWithSeparatorsKeepTheFieldCount) {
  if (IsSkipped()) return;
  // Texts holding ';' and line breaks, in a name and in the cost centre of field 105.
  ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='RO;JAS', Nombres='ANA\nMARIA;' WHERE idEmpl=41"));
  ExecOk(QStringLiteral("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto) VALUES (5, 3, 'Ventas;\r\nNorte')"));
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=5 WHERE idEmpresa=3 AND idEmpl=41"));
  const PrevResultado r = GenArchPrevired(Sel());
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  const QList<QByteArray> lineas = Lee(r.ruta).split('\n');
  // Splitting on '\n' gives the two records plus the empty piece after the final CR LF.
  ASSERT_EQ(lineas.size(), 3);  // two records and the empty rest after the last CR LF
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(lineas[i].endsWith('\r'));
    // 104 separators means exactly 105 fields on each record.
    EXPECT_EQ(lineas[i].count(';'), 104) << lineas[i].toStdString();
  }
  // chopped(1) drops the '\r'; campos is 0-based, so campos[2] is field 3.
  const QList<QByteArray> campos = lineas[0].chopped(1).split(';');
  // Each ';', '\r' and '\n' becomes one space: "RO;JAS" gives "RO JAS", the trailing ';' of
  // "ANA\nMARIA;" does not remain, and "Ventas;\r\nNorte" gives three spaces.
  EXPECT_EQ(campos[2], QByteArray("RO JAS"));
  EXPECT_EQ(campos[4], QByteArray("ANA MARIA"));
  EXPECT_EQ(campos[104], QByteArray("Ventas   Norte"));
}

// A run that cannot write every employee reports it, names the employee and
// leaves the previous file untouched: the file ok held antes.
void CompruebaFalla(const PrevSeleccion& sel, const PrevResultado& ok, const QByteArray& antes, const char* error) {
  // Checks that the run did not produce a file, that its error starts with the fixed prefix and
  // contains the expected text in any case, that it was shown as a dialog, that the previous
  // file's bytes are unchanged, and that the month folder still holds only that one file.
  const PrevResultado r = GenArchPrevired(sel);
  EXPECT_FALSE(r.generado);
  EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se generó el archivo para Previred"))) << r.error.toStdString();
  EXPECT_TRUE(r.error.contains(QString::fromUtf8(error), Qt::CaseInsensitive)) << r.error.toStdString();
  EXPECT_EQ(Lee(ok.ruta), antes);
  EXPECT_TRUE(TestDialogs().messages().contains(r.error));
  // Comparing the whole listing also shows that the failed run left no other file behind in the
  // folder.
  EXPECT_EQ(QDir(QFileInfo(ok.ruta).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(ok.ruta).fileName()});
}

TEST_P(GenPreviredTest, FailuresLeaveThePreviousFile) {
  if (IsSkipped()) return;
  // A first good run gives each case an existing file whose bytes must survive the failure.
  const PrevResultado ok = GenArchPrevired(Sel());
  ASSERT_TRUE(ok.generado);
  const QByteArray antes = Lee(ok.ruta);

  struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    const char* error;
  };
  const Caso casos[] = {
      // The disk fills up at the file's last write.
      {"full disk",
       [] { ArchivoNuevoFallaUltimaEscritura(ENOSPC); },
       "el disco está lleno"},
      // The main line and the 14 additional lines hold 15 movements; a 16th
      // has no line left.
      {"16 movements",
       [] {
         // One personal movement a day on days 1 to 16 for Ana: one more than the 15 the lines can
         // hold, so the error names her.
         for (int d = 1; d <= 16; ++d)
           ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES "
                                 "(3, 41, 202603, 11, %1, %1)")
                      .arg(DiaSerial(2026, 3, d)));
       },
       "Rojas Perez, Ana"},
      {"broken statement", [] { ExecOk(QStringLiteral("DROP TABLE APVCEmp")); }, "apvcemp"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TestDialogs().clearShown();
    c.prepara();
    CompruebaFalla(Sel(), ok, antes, c.error);
    // Undo for the next case.
    ExecOk(QStringLiteral("DELETE FROM MovPersonal"));
    // APVCEmp is recreated with every column that the APVCEmp inserts in these tests write to.
    if (QString::fromLatin1(c.nombre) == QStringLiteral("broken statement"))
      ExecOk(QStringLiteral("CREATE TABLE APVCEmp (idAPVCEmp INTEGER, AnoMes INTEGER, idEmpresa INTEGER, idEmpl INTEGER, "
                            "idAPV INTEGER, TipoAPV INTEGER, ValorPsEmpleado INTEGER, ValorPsEmpresa INTEGER, NumContrato "
                            "VARCHAR(30), FormaPago INTEGER)"));
  }
}

// A stored value the file cannot convert: a failure as the others. Only
// SQLite keeps such a value.
TEST_P(GenPreviredTest, AnUnconvertibleValueLeavesThePreviousFile) {
  if (IsSkipped()) return;
  // SQLite stores 'x' in the numeric column as text; PostgreSQL rejects the UPDATE itself.
  if (isPg()) GTEST_SKIP() << "PostgreSQL's typed columns refuse a value that is no number on the way in";
  const PrevResultado ok = GenArchPrevired(Sel());
  ASSERT_TRUE(ok.generado);
  const QByteArray antes = Lee(ok.ruta);
  // Only Luis's March heavy-work rate is unreadable, so the error names him.
  ExecOk(QStringLiteral("UPDATE Sueldos SET PTPesado='x' WHERE idEmpresa=3 AND idEmpl=42 AND AnoMes=202603"));
  TestDialogs().clearShown();
  CompruebaFalla(Sel(), ok, antes, "Soto Diaz, Luis");
}

// The checks before the output stop the run without touching any file; a
// work folder that cannot hold the month's folder gives a clear message.
TEST_P(GenPreviredTest, UpFrontChecksAndFolder) {
  // Each case breaks one precondition, expects the run not to start and the month folder never to
  // be created, and then restores both settings, whichever was changed.
  if (IsSkipped()) return;
  const QString mesDir = gAppPath + QStringLiteral("/Previred/2026-03");
  struct Caso {
    const char* sql;
    const char* mensaje;
  } casos[] = {
      {"UPDATE AnoMesEmpr SET AsigFamPorTramo=0 WHERE idEmpresa=3",
       "Previred requiere que se indique el código del Tramo de Asignación Familiar"},
      {"UPDATE Cajas SET CodPrevired='' WHERE idCaja=1", "Falta ingresar el código de la CCAF (Los Andes)."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    ExecOk(QString::fromLatin1(c.sql));
    TestDialogs().clearShown();
    const PrevResultado r = GenArchPrevired(Sel());
    EXPECT_FALSE(r.iniciado);
    EXPECT_FALSE(r.generado);
    // SetUp creates only Previred, so the absence of 2026-03 shows the run stopped before any
    // output.
    EXPECT_FALSE(QFileInfo::exists(mesDir));
    EXPECT_TRUE(TestDialogs().messages().last().startsWith(QString::fromUtf8(c.mensaje)))
        << TestDialogs().messages().join(QStringLiteral("|")).toStdString();
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE idEmpresa=3"));
    ExecOk(QStringLiteral("UPDATE Cajas SET CodPrevired='02' WHERE idCaja=1"));
  }

  // A plain file where the work folder should be.
  PrevSeleccion s = Sel();
  // With a plain file in place of the work folder, the month folder NoCarpeta/2026-03 cannot be
  // created.
  s.carpetaTrabajo = gAppPath + QStringLiteral("/NoCarpeta");
  QFile bloqueo(s.carpetaTrabajo);
  ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
  bloqueo.close();
  TestDialogs().clearShown();
  const PrevResultado r = GenArchPrevired(s);
  EXPECT_FALSE(r.generado);
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("No se pudo crear la carpeta ")));
}

// A month without stored payslips leaves an empty file and says why.
TEST_P(GenPreviredTest, MonthWithoutPayslips) {
  if (IsSkipped()) return;
  // Removing every stored payslip of the company leaves no row for the month.
  ExecOk(QStringLiteral("DELETE FROM Resumen WHERE idEmpresa=3"));
  const PrevResultado r = GenArchPrevired(Sel());
  // The run still counts as generated; it writes an existing empty file and explains why in the
  // last message.
  EXPECT_TRUE(r.generado);
  EXPECT_EQ(r.procesados, 0);
  EXPECT_EQ(Lee(r.ruta), QByteArray());
  EXPECT_EQ(TestDialogs().messages().last(),
            QStringLiteral("No hay información para generar el archivo.\r\nDebe emitir las liquidaciones de sueldo."));
}


// The field rules of the file, worked by hand, each case on the stored month of
// the fixture changed by a few statements (and put back after), checked on
// the written records: {record, field, expected text}, record i being the
// i-th line of the file.
TEST_P(GenPreviredTest, FieldRulesOnStoredPayslips) {
  // The APV institution codes used by the savings case are inserted once for all cases.
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO NombresAPV (idAPV, APV, CodPrevired) VALUES (51, 'Cuprum APV', '1005'), "
                        "(52, 'Banco APV', '2001'), (53, 'Seguros APV', '3003')"));
  struct Campo {
    // linea is the 0-based record of the file; campo is the 1-based field number.
    int linea, campo;
    const char* valor;
  };
  struct Caso {
    const char* nombre;
    std::vector<const char*> cambios, deshace;
    std::vector<Campo> esperado;
    // The record count is checked as well, because extra movement, savings and fund lines shift
    // the records that follow.
    int lineas;  // records in the file
  };
  // These serial dates of March 2026 are written into the SQL as numbers.
  const double d1 = DiaSerial(2026, 3, 1), d10 = DiaSerial(2026, 3, 10), d20 = DiaSerial(2026, 3, 20),
               d25 = DiaSerial(2026, 3, 25), d31 = DiaSerial(2026, 3, 31);
  // Hire on the 10th and leave from the 20th to the 25th for Luis; ley suspends Ana for the whole
  // month, retiro retires Luis on the 31st, and red reduces Ana's hours from the 1st to the 15th.
  const std::string mov1 = QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) "
                                          "VALUES (3, 42, 202603, 1, %1, %1), (3, 42, 202603, 3, %2, %3)")
                               .arg(d10).arg(d20).arg(d25).toStdString();
  const std::string ley = QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) "
                                         "VALUES (3, 41, 202603, 13, %1, %2)")
                              .arg(d1).arg(d31).toStdString();
  const std::string retiro = QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) "
                                            "VALUES (3, 42, 202603, 2, %1, %1)")
                                 .arg(d31).toStdString();
  const std::string red = QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) "
                                         "VALUES (3, 41, 202603, 15, %1, %2)")
                              .arg(d1).arg(DiaSerial(2026, 3, 15)).toStdString();
  // Age cases: born 31/03/1961, a man turns 65 on the month's last day (type 3); born 01/04/1961
  // he is still 64 (type 0); born 01/03/1966, a woman turns 60 on the 1st (type 8). The undo puts
  // the birth date back to 1985.
  auto nacim = [](int y, int m, int d, int empl) {
    return QStringLiteral("UPDATE Empleados SET FNacim=%1 WHERE idEmpl=%2").arg(DiaSerial(y, m, d)).arg(empl).toStdString();
  };
  const std::string h65 = nacim(1961, 3, 31, 42), h64 = nacim(1961, 4, 1, 42), m60 = nacim(1966, 3, 1, 41),
                    h40 = nacim(1985, 6, 1, 42), m40 = nacim(1985, 6, 1, 41);
  // The cases run in order and share state. An undo may restore what an earlier case set: type 2's
  // undo clears the Pensionado set by type 1. Some changes stay in place, and the last case has no
  // undo. Worked values: heavy work 0.02 gives "02,00" and 2 × 12,345 = 24,690; 18.84 % of 500 =
  // 94.2 gives 94; 7 % of 950 = 66.5 gives 66 (934 left of 1,000), while 7 % of 250 = 17.5 gives
  // 18.
  const Caso casos[] = {
      {"worker type 3: a man of 65 with an AFP", {h65.c_str()}, {h40.c_str()}, {{1, 12, "3"}}, 2},
      {"worker type 0: a man of 64", {h64.c_str()}, {h40.c_str()}, {{1, 12, "0"}}, 2},
      {"worker type 1: a pensioner with an AFP", {"UPDATE Resumen SET Pensionado=1 WHERE idEmpl=42"}, {}, {{1, 12, "1"}}, 2},
      {"worker type 2: a pensioner without AFP (collecting AFP for unemployment)",
       {"UPDATE EmplHist SET IdAFP=0 WHERE idEmpl=42", "UPDATE Empleados SET idAFPRecSegCes=92 WHERE idEmpl=42"},
       {"UPDATE Resumen SET Pensionado=0 WHERE idEmpl=42", "UPDATE EmplHist SET IdAFP=92 WHERE idEmpl=42"},
       {{1, 12, "2"}, {1, 26, "92"}, {1, 27, "800000"}, {1, 28, "0"}, {1, 29, "12320"}},
       2},
      {"worker type 8: a woman of 60 without AFP",
       {m60.c_str(), "UPDATE EmplHist SET IdAFP=0 WHERE idEmpl=41", "UPDATE Empleados SET idAFPRecSegCes=91 WHERE idEmpl=41"},
       {m40.c_str(), "UPDATE EmplHist SET IdAFP=91 WHERE idEmpl=41"},
       {{0, 12, "8"}, {0, 26, "91"}},
       2},
      {"voluntary affiliate of a worker who retires on the 31st",
       {retiro.c_str(),
        "INSERT INTO AfiliadoVoluntario (idEmpresa, AnoMes, idEmpl, idAFP, TipoAfVol) VALUES (3, 202603, 42, 91, 1)",
        "UPDATE Empleados SET RutAfVol='12345678', ApPaternoAfVol='MUÑOZ', ApMaternoAfVol='', NombresAfVol='EVA' WHERE "
        "idEmpl=42"},
       {"DELETE FROM MovPersonal", "DELETE FROM AfiliadoVoluntario"},
       {{1, 15, "2"}, {1, 16, "31/03/2026"}, {1, 50, "12345678"}, {1, 51, "5"}, {1, 52, "MUÑOZ"}, {1, 53, " "},
        {1, 54, "EVA"}, {1, 55, "10"}, {1, 56, "31/03/2026"}, {1, 57, "31/03/2026"}, {1, 58, "91"}, {1, 61, "1"}},
       2},
      {"heavy work: rate 0.02, twice 12,345",
       {"UPDATE Sueldos SET PTPesado=0.02 WHERE idEmpl=42", "UPDATE Resumen SET CotTPesado=12345 WHERE idEmpl=42",
        "UPDATE Empleados SET Cargo='Soldador' WHERE idEmpl=42"},
       {"UPDATE Sueldos SET PTPesado=0 WHERE idEmpl=42", "UPDATE Resumen SET CotTPesado=0 WHERE idEmpl=42"},
       {{1, 37, "Soldador"}, {1, 38, "02,00"}, {1, 39, "24690"}, {0, 38, " "}, {0, 39, " "}},
       2},
      {"severance rate 0.0411",
       {"UPDATE EmplHist SET TasaIndemTE=0.0411 WHERE idEmpl=41", "UPDATE Resumen SET IndemTE=82200 WHERE idEmpl=41"},
       {"UPDATE EmplHist SET TasaIndemTE=0 WHERE idEmpl=41", "UPDATE Resumen SET IndemTE=0 WHERE idEmpl=41"},
       {{0, 32, "04,11"}, {0, 33, "82200"}, {0, 34, "1"}},
       2},
      {"former regime 0901, 18.84 % of 500",
       {"UPDATE Resumen SET Regimen=1, ImponPrev=500 WHERE idEmpl=42", "UPDATE EmplHist SET IdExCajaReg=-2 WHERE idEmpl=42",
        "UPDATE Empleados SET PorcRegAnt=0.1884 WHERE idEmpl=42"},
       {"UPDATE Resumen SET Regimen=0, ImponPrev=800000 WHERE idEmpl=42", "UPDATE EmplHist SET IdExCajaReg=0 WHERE idEmpl=42"},
       {{1, 11, "INP"}, {1, 62, "0901"}, {1, 63, "18,84"}, {1, 64, "500"}, {1, 65, "94"}, {1, 70, "4400"}},
       2},
      {"FONASA without compensation fund; family allowances",
       {"UPDATE AnoMesEmpr SET idCaja=0 WHERE idEmpresa=3", "UPDATE Resumen SET AsigFamiliar=16000, CargasRetro=4000 WHERE idEmpl=42"},
       {"UPDATE AnoMesEmpr SET idCaja=1 WHERE idEmpresa=3", "UPDATE Resumen SET AsigFamiliar=0, CargasRetro=0 WHERE idEmpl=42"},
       {{1, 70, "56000"}, {1, 73, "16000"}, {1, 22, "16000"}, {1, 23, "4000"}, {1, 83, "0"}, {1, 90, "0"}, {1, 91, "0"}},
       2},
      {"family allowances declared to the fund",
       {"UPDATE Resumen SET AsigFamiliar=16000, CargasRetro=4000 WHERE idEmpl=42"},
       {"UPDATE Resumen SET AsigFamiliar=0, CargasRetro=0 WHERE idEmpl=42"},
       {{1, 91, "20000"}, {1, 73, "0"}},
       2},
      {"plan of 100 is in pesos",
       {"UPDATE IsapreEmp SET ValorUf=100 WHERE idEmpl=41"},
       {"UPDATE IsapreEmp SET ValorUf=4.5 WHERE idEmpl=41"},
       {{0, 78, "1"}, {0, 79, "100"}},
       2},
      {"plan of 99.99 is in UF with a decimal comma",
       {"UPDATE IsapreEmp SET ValorUf=99.99 WHERE idEmpl=41"},
       {"UPDATE IsapreEmp SET ValorUf=4.5 WHERE idEmpl=41"},
       {{0, 78, "2"}, {0, 79, "99,99"}},
       2},
      {"mandatory and additional health",
       {"UPDATE Resumen SET Isapre=95000, AdicIsapre=25000 WHERE idEmpl=41"},
       {"UPDATE Resumen SET Isapre=179288, AdicIsapre=39288 WHERE idEmpl=41"},
       {{0, 80, "70000"}, {0, 81, "25000"}},
       2},
      {"Law 21.227 month-long suspension: 7 % of 950 is 66",
       {ley.c_str(), "UPDATE Resumen SET ImponAfp21227=950, CotSalud21227=1000 WHERE idEmpl=41"},
       {"DELETE FROM MovPersonal", "UPDATE Resumen SET ImponAfp21227=0, CotSalud21227=0 WHERE idEmpl=41"},
       {{0, 14, "00"}, {0, 15, "0"}, {0, 16, ""}, {1, 15, "13"}, {1, 16, "01/03/2026"}, {1, 17, "31/03/2026"},
        {1, 13, "30"}, {1, 14, "02"}, {1, 75, "02"}, {1, 77, "950"}, {1, 80, "66"}, {1, 81, "934"}, {1, 105, " "}},
       3},
      {"Law 21.227: 7 % of 250 is 18",
       {ley.c_str(), "UPDATE Resumen SET ImponAfp21227=250, CotSalud21227=1000 WHERE idEmpl=41"},
       {"DELETE FROM MovPersonal", "UPDATE Resumen SET ImponAfp21227=0, CotSalud21227=0 WHERE idEmpl=41"},
       {{1, 80, "18"}, {1, 81, "982"}},
       3},
      {"two contracts of one RUT",
       {"UPDATE Empleados SET Rut='12345678' WHERE idEmpl=42"},
       {"UPDATE Empleados SET Rut='9876543' WHERE idEmpl=42"},
       {{0, 1, "12345678"}, {0, 14, "00"}, {1, 1, "12345678"}, {1, 14, "02"}, {1, 5, "LUIS"}},
       2},
      {"hire on the 10th and leave 20-25: movement lines by date",
       {mov1.c_str()},
       {"DELETE FROM MovPersonal"},
       {{1, 15, "1"}, {1, 16, "10/03/2026"}, {1, 14, "00"}, {2, 15, "3"}, {2, 16, "20/03/2026"}, {2, 17, "25/03/2026"},
        {2, 14, "01"}, {2, 26, "92"}, {2, 28, "0"}, {2, 18, "D"}, {2, 25, "N"}},
       3},
      {"post-settlement payment",
       {"UPDATE EmplHist SET Finiquit=1 WHERE idEmpl=42"},
       {"UPDATE EmplHist SET Finiquit=0 WHERE idEmpl=42"},
       {{1, 15, "12"}, {1, 16, ""}, {1, 17, ""}, {1, 27, "800000"}},
       2},
      {"three APVI, two APVC",
       {"INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, ValorAPVPs, ValorDepConvPs) VALUES "
        "(202603, 3, 41, 51, 'C-1', 1, 10000, 0), (202603, 3, 41, 52, 'C-2', 2, 20000, 500), "
        "(202603, 3, 41, 53, '', 1, 30000, 0)",
        "INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, ValorPsEmpleado, ValorPsEmpresa) "
        "VALUES (202603, 3, 41, 52, 'K-1', 1, 4000, 6000), (202603, 3, 41, 53, 'K-2', 2, 7000, 0)"},
       {"DELETE FROM APVEmp", "DELETE FROM APVCEmp"},
       {{0, 40, "1005"}, {0, 41, "C-1"}, {0, 43, "10000"}, {0, 45, "2001"}, {0, 48, "4000"}, {0, 49, "6000"},
        {1, 40, "2001"}, {1, 42, "2"}, {1, 43, "20000"}, {1, 44, "500"}, {1, 45, "3003"}, {1, 46, "K-2"}, {1, 14, "01"},
        {1, 1, "12345678"}, {2, 40, "3003"}, {2, 41, " "}, {2, 43, "30000"}, {2, 45, "0"}, {2, 14, "01"}, {3, 1, "9876543"}},
       4},
      {"COVID-19 premium without APVI, no insurer chosen",
       {"UPDATE Resumen SET MontoCovid=5000 WHERE idEmpl=42", "UPDATE AnoMesEmpr SET idCiaCovid=0 WHERE idEmpresa=3"},
       {"UPDATE Resumen SET MontoCovid=0 WHERE idEmpl=42"},
       {{1, 40, "000"}, {1, 41, "19"}, {1, 42, "1"}, {1, 43, "0"}, {1, 44, "5000"}},
       2},
      {"credits of the company's fund add up; another fund opens a line",
       {"INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, ValorCuotaPs) VALUES "
        "(202603, 3, 42, 1, 0, 0, 15000, 15000), (202603, 3, 42, 1, 0, 0, 8000, 8000), "
        "(202603, 3, 42, 2, 0, 0, 15000, 15000), (202603, 3, 42, 2, 0, 0, 8000, 8000), "
        "(202603, 3, 42, 2, 3, 0, 1200, 1200)"},
       {"DELETE FROM CredCaja"},
       {{1, 83, "02"}, {1, 85, "23000"}, {2, 83, "01"}, {2, 84, "800000"}, {2, 85, "23000"}, {2, 88, "1200"},
        {2, 14, "01"}},
       3},
      {"credits of two other funds: one line each",
       {"INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (5, 'Gabriela Mistral', '03')",
        "INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, ValorCuotaPs) VALUES "
        "(202603, 3, 42, 5, 1, 0, 3000, 3000), (202603, 3, 42, 2, 0, 0, 15000, 15000), "
        "(202603, 3, 42, 2, 4, 0, 700, 700)"},
       {"DELETE FROM CredCaja", "DELETE FROM Cajas WHERE idCaja=5"},
       {{1, 83, "02"}, {1, 85, "0"}, {2, 83, "01"}, {2, 85, "15000"}, {2, 89, "700"}, {2, 14, "01"}, {3, 83, "03"},
        {3, 86, "3000"}, {3, 84, "800000"}, {3, 14, "01"}, {3, 1, "9876543"}},
       4},
      {"Law 21.227 reduced hours 1-15: the taxable income of the line",
       {red.c_str(), "UPDATE Resumen SET ImponAfp21227=300000, CotAfp21227=31740 WHERE idEmpl=41"},
       {"DELETE FROM MovPersonal", "UPDATE Resumen SET ImponAfp21227=0, CotAfp21227=0 WHERE idEmpl=41"},
       {{1, 15, "15"}, {1, 13, "15"}, {1, 16, "01/03/2026"}, {1, 17, "15/03/2026"}, {1, 26, "91"}, {1, 27, "300000"},
        {1, 28, "31740"}, {1, 31, "0"}, {1, 14, "02"}, {2, 1, "9876543"}},
       3},
      // Last: it leaves Ana's stored month without pay.
      {"Law 21.227 suspension all month, no pay: only the Law line, typed 00, with the main line's allowances",
       {ley.c_str(),
        "UPDATE Resumen SET ImponPrev=0, AFP=0, CotSISEmpr=0, CotSISEmpl=0, SegAcc=0, Isapre=0, AdicIsapre=0, SegCes=0, "
        "SegCesEmpl=0, ImponSegCes=0, ImponSegCesEmpl=0, AsigFamiliar=16000, DiasTrabLib=0, ImponAfp21227=500000, "
        "CotSalud21227=35000 WHERE idEmpl=41 AND AnoMes=202603"},
       {},
       {{0, 1, "12345678"}, {0, 14, "00"}, {0, 15, "13"}, {0, 13, "30"}, {0, 18, "D"}, {0, 22, "16000"},
        {0, 91, "16000"}, {0, 26, "91"}, {0, 27, "0"}, {0, 31, "500000"}, {0, 78, "2"}, {0, 79, "4,5"},
        {0, 80, "35000"}, {0, 84, "500000"}, {0, 25, "N"}, {1, 1, "9876543"}},
       2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case's changes are applied to the stored month before its own run.
    for (const char* sql : c.cambios) ExecOk(QString::fromStdString(sql));
    const PrevResultado r = GenArchPrevired(Sel());
    ASSERT_TRUE(r.generado) << r.error.toStdString();
    QList<QByteArray> lineas = Lee(r.ruta).split('\n');
    // Drops the empty piece after the final CR LF, so lineas holds only records.
    lineas.removeLast();
    EXPECT_EQ(lineas.size(), c.lineas);
    for (const Campo& e : c.esperado) {
      // A record that is missing fails this field only, so the case still checks the rest.
      if (e.linea >= lineas.size()) {
        ADD_FAILURE() << "no record " << e.linea;
        continue;
      }
      const QList<QByteArray> campos = lineas[e.linea].chopped(1).split(';');
      ASSERT_EQ(campos.size(), 105);
      // The file's bytes are read as Latin-1, so "MUÑOZ" matches the UTF-8 literal when the file
      // holds a one-byte Ñ.
      EXPECT_EQ(QString::fromLatin1(campos[e.campo - 1]), QString::fromUtf8(e.valor))  // Windows-1252 = Latin-1 here
          << "record " << e.linea << " field " << e.campo;
    }
    // The undo runs only after every check of the case, including after a failed field check.
    for (const char* sql : c.deshace) ExecOk(QString::fromStdString(sql));
  }
}

// A payment after the settlement carries the month's reliquidation sums in
// the unemployment-insurance fields: base 800,000 + 100,000 = 900,000 (100),
// worker 4,800 + 600 = 5,400 (101), employer 19,200 + 2,400 = 21,600 (102).
TEST_P(GenPreviredTest, PostSettlementReliquidationInTheUnemploymentFields) {
  if (IsSkipped()) return;
  // A settled employee gives the main line movement code "12" in field 15.
  ExecOk(QStringLiteral("UPDATE EmplHist SET Finiquit=1 WHERE idEmpl=42"));
  // The unemployment base and amounts are set explicitly, so the sums rest only on these values
  // and the reliquidation row.
  ExecOk(QStringLiteral("UPDATE Resumen SET ImponSegCes=800000, ImponSegCesEmpl=800000, SegCes=4800, SegCesEmpl=19200 "
                        "WHERE idEmpl=42"));
  // Monto adds to the base in field 100, DifSegCesEmpl to SegCes in field 101 (4,800 + 600), and
  // DifSegCesEmpr to SegCesEmpl in field 102 (19,200 + 2,400).
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, DifSegCesEmpl, "
                        "DifSegCesEmpr) VALUES (3, 42, 202603, 'Bono', 100000, 600, 2400)"));
  const PrevResultado r = GenArchPrevired(Sel());
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  QList<QByteArray> lineas = Lee(r.ruta).split('\n');
  // At least Luis's record must exist before its fields are read.
  ASSERT_GE(lineas.size(), 2);
  const QList<QByteArray> campos = lineas[1].chopped(1).split(';');
  ASSERT_EQ(campos.size(), 105);
  EXPECT_EQ(campos[15 - 1], "12");  // reliquidation, premium, bonus
  EXPECT_EQ(campos[100 - 1], "900000");
  EXPECT_EQ(campos[101 - 1], "5400");
  EXPECT_EQ(campos[102 - 1], "21600");
}

// The file reads the month in a few statements; each finds the month's rows
// and every employee's rows through an index, so the run grows linearly with
// the headcount (SQLite's plan; PostgreSQL plans by its own statistics).
TEST_P(GenPreviredTest, NoStatementScansATableThatGrows) {
  if (IsSkipped()) return;
  if (isPg()) GTEST_SKIP() << "the plans checked are SQLite's; PostgreSQL plans by its own statistics";
  QStringList sentencias;
  // Every statement the run sends is collected; the hook is removed right after the run.
  DbStatsTrace([&](const QString& sql) { sentencias << sql; });
  const PrevResultado r = GenArchPrevired(Sel());
  DbStatsTrace(nullptr);
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  // Each distinct statement is planned once, however many employees repeat it.
  sentencias.removeDuplicates();
  int revisadas = 0;
  for (const QString& sql : sentencias) {
    if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) continue;
    const std::optional<QString> plan = PlanSqlite(sql);
    // Each collected SELECT must yield a SQLite plan.
    ASSERT_TRUE(plan) << sql.toStdString();
    ++revisadas;
    EXPECT_FALSE(EscaneaTablaQueCrece(*plan)) << sql.toStdString() << "\n  " << plan->toStdString();
  }
  // More than five checked statements shows the trace really captured the run's reads.
  EXPECT_GT(revisadas, 5);
}

// Timing of a 10,000-employee month (not a test: run it with
// --gtest_also_run_disabled_tests, ZDR_BENCH_N sets the number; SQLite only
// unless ZDR_BENCH_PG is set). Employee
// 42's stored rows are copied for every clone, so each clone goes through
// every step of the pass. Prints the CPU time of the run and of reading the
// month's rows alone.
TEST_P(GenPreviredTest, DISABLED_BenchMonth) {
  if (IsSkipped()) return;
  if (isPg() && !qEnvironmentVariableIsSet("ZDR_BENCH_PG")) GTEST_SKIP() << "timed on PostgreSQL only when ZDR_BENCH_PG is set";
  // ZDR_BENCH_N sets the headcount when it is positive; otherwise 10,000 clones are made.
  const int n = qEnvironmentVariableIntValue("ZDR_BENCH_N") > 0 ? qEnvironmentVariableIntValue("ZDR_BENCH_N") : 10000;
  // The same key-column exclusion as Clona; if the table cannot be opened, the list is left empty.
  auto columnas = [](const QString& tabla) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE idEmpl=42"), false);
    QStringList cols;
    for (int i = 0; rs && i < rs->FieldCount(); ++i) {
      const QString c = rs->FieldName(i);
      if (c.compare(QStringLiteral("idEmpl"), Qt::CaseInsensitive) != 0 &&
          c.compare(QStringLiteral("id") + tabla, Qt::CaseInsensitive) != 0 &&
          c.compare(QStringLiteral("idSueldos"), Qt::CaseInsensitive) != 0 &&
          c.compare(QStringLiteral("idIsapreEmp"), Qt::CaseInsensitive) != 0)
        cols << c;
    }
    if (rs) CloseRs(rs);
    return cols.join(QStringLiteral(", "));
  };
  // Employee 42 (and so every clone) has a leave, an individual and a
  // collective savings plan and a fund credit: each employee has rows in every
  // per-employee table the pass reads.
  ExecOk(QStringLiteral("INSERT INTO NombresAPV (idAPV, APV, CodPrevired) VALUES (51, 'Cuprum APV', '1005')"));
  // These rows are added to employee 42 before cloning, so each copy carries a movement, both
  // savings plans and a fund credit.
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES "
                        "(3, 42, 202603, 3, %1, %2)")
             .arg(DiaSerial(2026, 3, 20))
             .arg(DiaSerial(2026, 3, 25)));
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, ValorAPVPs, "
                        "ValorDepConvPs) VALUES (202603, 3, 42, 51, 'C-1', 1, 10000, 0)"));
  ExecOk(QStringLiteral("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, ValorPsEmpleado, "
                        "ValorPsEmpresa) VALUES (202603, 3, 42, 51, 'K-1', 1, 4000, 6000)"));
  ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                        "ValorCuotaPs) VALUES (202603, 3, 42, 1, 0, 0, 15000, 15000)"));
  // All the clone inserts run in one transaction.
  ASSERT_TRUE(gDbConn->BeginTrans());
  for (const char* t : {"Empleados", "Sueldos", "IsapreEmp", "Resumen", "EmplHist", "MovPersonal", "APVEmp", "APVCEmp",
                        "CredCaja"}) {
    const QString tabla = QString::fromLatin1(t), cols = columnas(tabla);
    const QString sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (idEmpl, ") + cols +
                        QStringLiteral(") SELECT ?, ") + cols + QStringLiteral(" FROM ") + tabla +
                        QStringLiteral(" WHERE idEmpl=42") +
                        (tabla == QStringLiteral("Empleados") ? QString() : QStringLiteral(" AND AnoMes=202603"));
    // Clone ids start at 100,000; each statement must insert at least one row for the bound id.
    for (int i = 0; i < n; ++i) ASSERT_GE(ExecSqlParams(gDbConn, sql, {100000 + i}, false), 1) << gDbErrDesc.toStdString();
  }
  ASSERT_TRUE(gDbConn->CommitTrans());
  // Statistics as a database in use has them (the engine's own collection
  // runs later than a bulk insert).
  if (isPg()) ExecSql(gDbConn, QStringLiteral("ANALYZE"), false);
  // std::clock measures process CPU time; the QElapsedTimer below measures wall time.
  auto cpu = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
  double c0 = cpu();
  // The month's main join read alone gives a baseline to compare with the full run.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM Sueldos INNER JOIN Resumen as r ON Sueldos.IdEmpresa = "
                                            "r.IdEmpresa AND Sueldos.IdEmpl = r.IdEmpl And Sueldos.AnoMes = r.AnoMes "
                                            "INNER JOIN Empleados ON Sueldos.IdEmpresa=Empleados.IdEmpresa AND "
                                            "Sueldos.IdEmpl=Empleados.IdEmpl WHERE Sueldos.AnoMes=202603"));
  long filas = 0;
  for (; rs && !rs->Eof(); rs->MoveNext()) ++filas;
  if (rs) CloseRs(rs);
  const double lectura = cpu() - c0;
  c0 = cpu();
  QElapsedTimer t;
  t.start();
  const PrevResultado r = GenArchPrevired(Sel());
  const double corrida = cpu() - c0;
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  // Every clone is processed, plus the two original employees 41 and 42.
  EXPECT_EQ(r.procesados, n + 2);
  std::printf("employees %d  rows read alone %.2f s CPU (%ld rows)  file run %.2f s CPU, %.2f s wall  %.3f ms per "
              "employee\n",
              n, lectura, filas, corrida, t.elapsed() / 1000.0, corrida * 1000.0 / n);
}

// Each test of this file is instantiated once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(GenPreviredTest);

}  // namespace
