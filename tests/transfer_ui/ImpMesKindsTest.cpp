// The import of the month's time clock, absences, medical leaves, health
// plans and centralised bonuses: what each line stores or refuses, and that
// a line's writes (row, movement, absence) are stored together or not at all.
#include <map>

#include "DbStats.h"
#include "DiasTrab.h"
#include "Fechas.h"
#include "ImportTestSupport.h"

namespace {

// Each run writes one kind's file under its default name for the month and imports that kind
// alone; Sueldo and Movs set up and read back the salary rows and movements the tests check.
class ImpMesKindsTest : public ImportTest {
 protected:
  QString Importa(long anoMes, ImpTipo t, const QStringList& lineas) {
    ImportTest::Archivo(ImpArchivoDefecto(t, anoMes), lineas);
    return ImportTest::Importa(anoMes, {t});
  }
  // Every salary row starts with DiasLicenc 7, so a line that leaves column 3 empty can be seen to
  // keep it: the empty case below reads 7 * 1000 + 0 + 0 = 7000.
  long Sueldo(long idEmpl, long anoMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, DiasLicenc) VALUES (1, "
                                         "%1, %2, 500000, 7)")
                              .arg(anoMes)
                              .arg(idEmpl),
                          "idSueldos");
  }
  double Num(const QString& sql) { return Val(sql).toDouble(); }
  // Movements of any type for the employee; a refused line must leave this at 0.
  long Movs(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1").arg(idEmpl)); }
};

// November 2022: 30 days, the 1st a Tuesday.
TEST_P(ImpMesKindsTest, TimeClockIntoTheSalaryRowAndOneAbsence) {
  if (IsSkipped()) return;
  struct Caso {
    std::map<int, QString> campos;
    const char* expr;  // over the employee's Sueldos row
    double valor;
  };
  // Pairs of columns add up: column 5 "1,5" hours with column 9 "30" minutes gives HorasExt 2, and
  // column 4 "10" minutes with column 8 "1.5" hours gives MinAtrasos 10 + 90 = 100. Column 11 is
  // minutes stored as hours, so 45 becomes 0.75; column 8 "0:59" plus column 4 "5" gives 59 + 5 =
  // 64.
  const Caso casos[] = {
      {{{5, "1,5"}, {9, "30"}}, "HorasExt", 2},      {{{6, "1.5"}, {10, "30"}}, "HorasExt100", 2},
      {{{4, "10"}, {8, "1.5"}}, "MinAtrasos", 100},  {{{11, "45"}}, "nOtrasHrsExt", 0.75},
      {{{7, "15000"}}, "OtrasHrsExt", 15000},        {{}, "DiasLicenc * 1000 + MinAtrasos + HorasExt", 7000},
      {{{3, "2"}}, "DiasLicenc", 2},                 {{{5, "1:30"}}, "HorasExt", 1.5},
      // Lateness in hours and minutes: whole minutes, each exact.
      {{{8, "1:20"}}, "MinAtrasos", 80},             {{{8, "2:07"}}, "MinAtrasos", 127},
      {{{4, "5"}, {8, "0:59"}}, "MinAtrasos", 64},   {{{8, "10:00"}}, "MinAtrasos", 600},
  };
  QStringList lineas;
  std::vector<long> ids;
  long rut = 10000000;
  // One employee and one November row per case, so each case's values land on a row of their own.
  for (const Caso& c : casos) {
    ids.push_back(Empleado(++rut));
    Sueldo(ids.back(), 202211);
    lineas << LineaMes(rut, 11, c.campos);
  }
  EXPECT_EQ(Errores(Importa(202211, ImpTipo::Reloj, lineas)), QStringList{});
  for (size_t i = 0; i < std::size(casos); ++i)
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT %1 FROM Sueldos WHERE idEmpl=%2").arg(casos[i].expr).arg(ids[i])), casos[i].valor)
        << casos[i].expr;
  // No case fills column 2, the days not worked, so no absence row is made.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres"), 0);
}

TEST_P(ImpMesKindsTest, TimeClockDaysNotWorkedOnceAndAllOrNothing) {
  if (IsSkipped()) return;
  Rechaza(QStringLiteral("DiasLibres"), QStringLiteral("NEW.nDias=5"));
  const long a = Empleado(10000001), b = Empleado(10000002), c = Empleado(10000003), d = Empleado(10000004);
  Empleado(10000005);
  for (long id : {a, b, c, d}) Sueldo(id, 202211);
  const QStringList lineas = {LineaMes(10000001, 11, {{2, "3"}}), LineaMes(10000002, 11, {{2, "2.5"}}),
                              LineaMes(10000003, 11, {{2, "3,5"}}), LineaMes(10000004, 11, {{2, "5"}, {4, "20"}}),
                              LineaMes(10000005, 11, {{2, "1"}}), LineaMes(10000001, 11, {{2, "31"}}),
                              LineaMes(10000002, 11, {{10, "10000"}})};
  const QStringList errores = {"línea 4: Datos inválidos.",
                               "línea 5: El RUT '10000005-" + RutDigito(10000005) +
                                   "' no existe en la planilla de sueldos de Nov 2022.",
                               "línea 6: Los días no trabajados no pueden ser más de los días del mes.",
                               "línea 7: Los minutos extra 100% pueden estar entre 0 y 9999."};
  // The same file runs twice: the second run must give the same four errors and neither duplicate
  // nor lose the absences of the first.
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(Errores(Importa(202211, ImpTipo::Reloj, lineas)), errores) << vez;
    const long desde = DiaSerial(2022, 11, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres d, MovPersonal m WHERE d.idEmpl=%1 AND "
                                    "d.IdMovPersonal=m.idMovPersonal AND m.TipoMov=11 AND m.Desde=%2 AND m.Hasta=%3 AND "
                                    "d.DiaInicio=1 AND d.nDias=3 AND d.Tipo=6 AND d.nHabiles=%4")
                         .arg(a)
                         .arg(desde)
                         .arg(desde + 2)
                         .arg(DiasHabilesEntre(desde, desde + 2))),
              1)
        << vez;
    // A part of a day stays as written.
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT nDias FROM DiasLibres WHERE idEmpl=%1").arg(b)), 2.5);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT nDias FROM DiasLibres WHERE idEmpl=%1").arg(c)), 3.5);
    EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres"), 3) << "the same file again adds no absence";
    // The refused absence takes its salary update and movement with it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MinAtrasos FROM Sueldos WHERE idEmpl=%1").arg(d)), 0);
    EXPECT_EQ(Movs(d), 0);
  }
}

// "15.000" other overtime was stored as 15 pesos and "25.500" as 26; "1.000"
// hours as one hour; "1.01" hours of lateness as 61 minutes; "1000000.0001"
// pesos as a million. Each is refused with its field, the line left whole; so
// is lateness badly written in hours and minutes, and overtime whose
// minutes make more than its two decimals.
TEST_P(ImpMesKindsTest, TimeClockRefusesAThousandsSignAndAFractionOfAPeso) {
  if (IsSkipped()) return;
  std::vector<long> ids;
  // Twelve employees with November rows, one per line, so each line's effect can be read alone.
  for (long r = 10000001; r <= 10000012; ++r) {
    ids.push_back(Empleado(r));
    Sueldo(ids.back(), 202211);
  }
  const QStringList lineas = {LineaMes(10000001, 11, {{7, "15000"}}), LineaMes(10000002, 11, {{7, "15.000"}}),
                              LineaMes(10000003, 11, {{7, "25.500"}}), LineaMes(10000004, 11, {{5, "1.000"}, {4, "10"}}),
                              LineaMes(10000005, 11, {{2, "2,000"}}), LineaMes(10000006, 11, {{8, "1.01"}}),
                              LineaMes(10000007, 11, {{8, "1:60"}}), LineaMes(10000008, 11, {{8, "1:5"}}),
                              LineaMes(10000009, 11, {{8, "-1:20"}}), LineaMes(10000010, 11, {{8, "1:20:00"}}),
                              LineaMes(10000011, 11, {{5, "1:20"}}), LineaMes(10000012, 11, {{7, "1000000.0001"}})};
  // Shared tails of the expected texts: miles follows a value read as having a thousands sign,
  // horas ends the message for columns that take hours, hm follows a lateness value not in h:mm
  // form.
  const QString miles = QStringLiteral("') tiene separador de miles; escriba el número sin separador de miles (");
  const QString horas =
      QStringLiteral("con punto o coma como símbolo decimal y a lo más 2 decimales, o en horas y minutos (1:30)).");
  const QString hm = QStringLiteral(" no está en horas y minutos; escriba las horas, dos puntos y los minutos de 00 a 59, "
                                    "sin signo (1:30).");
  EXPECT_EQ(Errores(Importa(202211, ImpTipo::Reloj, lineas)),
            (QStringList{"línea 2, columna 7: Monto otras horas extra ('15.000" + miles + "sin decimales).",
                         "línea 3, columna 7: Monto otras horas extra ('25.500') parece tener separador de miles; escriba "
                         "el número sin separador de miles (sin decimales).",
                         "línea 4, columna 5: Cantidad Horas Extra al 50% ('1.000" + miles + horas,
                         "línea 5, columna 2: Días no trabajados ('2,000" + miles + horas,
                         "línea 6: Las horas de atraso ('1.01') no suman minutos enteros; escriba los atrasos en minutos.",
                         "línea 7, columna 8: Horas de atrasos ('1:60')" + hm, "línea 8, columna 8: Horas de atrasos ('1:5')" + hm,
                         "línea 9, columna 8: Horas de atrasos ('-1:20')" + hm,
                         "línea 10, columna 8: Horas de atrasos ('1:20:00')" + hm,
                         "línea 11, columna 5: Cantidad Horas Extra al 50% ('1:20') no puede tener más de 2 decimales en "
                         "horas; escriba los minutos de 3 en 3.",
                         "línea 12, columna 7: Monto otras horas extra ('1000000.0001') no puede tener decimales."}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT OtrasHrsExt FROM Sueldos WHERE idEmpl=%1").arg(ids[0])), 15000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE OtrasHrsExt <> 0 OR MinAtrasos <> 0 OR HorasExt <> 0")), 1);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres"), 0);
}

// A line whose salary row the store does not write (another workstation
// deleted it between the search and the update, as a trigger that skips the
// row's update does here) is named with the store's words; nothing of it is
// written, not its absence either; the lines around it are.
TEST_P(ImpMesKindsTest, TimeClockLineTheSalaryStoreDoesNotWriteIsNamed) {
  if (IsSkipped()) return;
  const long a = Empleado(10000001), b = Empleado(10000002), c = Empleado(10000003);
  for (long id : {a, b, c}) Sueldo(id, 202211);
  // The update of employee b's row is skipped without an error: on PostgreSQL a BEFORE trigger
  // returning NULL drops the row's update, on SQLite RAISE(IGNORE) does, so the store meets an
  // update that wrote no row.
  if (isPg()) {
    ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE FUNCTION salta_sueldo() RETURNS trigger AS $$ BEGIN IF OLD.idEmpl=%1 "
                                             "THEN RETURN NULL; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                                  .arg(b)),
              0);
    ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER tr_salta BEFORE UPDATE ON Sueldos FOR EACH ROW EXECUTE FUNCTION "
                                             "salta_sueldo()")),
              0);
  } else {
    ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER tr_salta BEFORE UPDATE ON Sueldos WHEN OLD.idEmpl=%1 BEGIN "
                                             "SELECT RAISE(IGNORE); END")
                                  .arg(b)),
              0);
  }
  // Each line carries days not worked and lateness, so a salary update, an absence and its
  // movement are at stake on each line.
  const QStringList lineas = {LineaMes(10000001, 11, {{2, "2"}, {4, "10"}}), LineaMes(10000002, 11, {{2, "3"}, {4, "20"}}),
                              LineaMes(10000003, 11, {{2, "1"}, {4, "30"}})};
  // The skipped update is reported with the same text as a missing salary row.
  EXPECT_EQ(Errores(Importa(202211, ImpTipo::Reloj, lineas)),
            QStringList{"línea 2: El RUT '10000002-" + RutDigito(10000002) +
                        "' no existe en la planilla de sueldos de Nov 2022."});
  // a and c keep their 10 and 30 minutes; b's 20 never reach its row.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MinAtrasos FROM Sueldos WHERE idEmpl=%1").arg(a)), 10);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MinAtrasos FROM Sueldos WHERE idEmpl=%1").arg(b)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MinAtrasos FROM Sueldos WHERE idEmpl=%1").arg(c)), 30);
  // Nor are b's 3 days written: its absence and movement are not stored either.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1").arg(b)), 0);
  EXPECT_EQ(Movs(b), 0);
  // The other two lines each still have their absence and movement.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres"), 2);
  EXPECT_EQ(Movs(a) + Movs(c), 2);
}

TEST_P(ImpMesKindsTest, AbsencesByCodeDaysAndHours) {
  if (IsSkipped()) return;
  Rechaza(QStringLiteral("DiasLibres"), QStringLiteral("NEW.DiaInicio=9"));
  std::vector<long> e;
  for (long r = 10000001; r <= 10000012; ++r) e.push_back(Empleado(r));
  const QStringList lineas = {
      LineaMes(10000001, 6, {{2, "pss"}, {3, "1"}, {4, "2"}}),
      LineaMes(10000002, 6, {{2, "PSSX"}, {3, "1"}, {4, "1"}}),
      LineaMes(10000003, 6, {{2, "VACACIONES"}, {3, "10"}, {4, "5"}}),
      LineaMes(10000004, 6, {{2, "ASP"}, {3, "5"}, {4, "2"}}),
      LineaMes(10000005, 6, {{2, "PCS"}, {3, "3"}, {4, "0"}, {6, "4"}}),
      LineaMes(10000006, 6, {{2, "PCS"}, {3, "3"}, {4, "0"}}),
      LineaMes(10000007, 6, {{2, "PSS"}, {3, "28"}, {4, "5"}}),
      LineaMes(10000008, 6, {{2, "PSS"}, {3, "26"}, {4, "5"}}),
      LineaMes(10000008, 6, {{2, "PCS"}, {3, "26"}, {4, "1"}}),
      LineaMes(10000009, 6, {{2, "PCS"}, {3, "2"}, {4, "1"}, {6, "24,5"}}),
      LineaMes(10000010, 6, {{2, "XYZ"}, {3, "2"}, {4, "1"}}),
      LineaMes(10000011, 6, {{2, "ASP"}, {3, "9"}, {4, "2"}}),
      LineaMes(10000012, 6, {{2, "PCS"}, {3, "2"}, {4, "1"}, {6, "24"}}),
  };
  EXPECT_EQ(Errores(Importa(202211, ImpTipo::Ausencias, lineas)),
            (QStringList{"línea 6: la cantidad de días y horas es cero.", "línea 7: la cantidad de días supera los días del mes.",
                         "línea 9: ya hay una ausencia para este empleado con el mismo día de inicio.",
                         "línea 10: la cantidad de horas debe estar entre 0 y 24.", "línea 11: el tipo 'XYZ' es inválido.",
                         "línea 12: Datos inválidos."}));
  auto tipo = [&](long id) { return Scalar(QStringLiteral("SELECT Tipo FROM DiasLibres WHERE idEmpl=%1").arg(id)); };
  // TipoMov * 1000 plus the start's day of the month, counted from the serial of November 0, so a
  // movement of type 4 starting on the 1st reads 4001.
  auto mov = [&](long id) {
    return Scalar(QStringLiteral("SELECT m.TipoMov * 1000 + m.Desde - %2 FROM DiasLibres d, MovPersonal m WHERE d.idEmpl=%1 "
                                 "AND d.IdMovPersonal=m.idMovPersonal")
                      .arg(id)
                      .arg(DiaSerial(2022, 11, 0)));
  };
  EXPECT_EQ(tipo(e[0]), 4);
  EXPECT_EQ(mov(e[0]), 4001);
  EXPECT_EQ(tipo(e[1]), 4);
  EXPECT_EQ(tipo(e[2]), 1);
  // Holds only if IdMovPersonal is 0, since a five-day span has far fewer than 100 working days:
  // vacations from day 10 keep no movement and count the working days from the 10th to the 14th.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT IdMovPersonal * 100 + nHabiles FROM DiasLibres WHERE idEmpl=%1").arg(e[2])),
            DiasHabilesEntre(DiaSerial(2022, 11, 10), DiaSerial(2022, 11, 14)));
  // ASP from day 5 is a type 11 movement starting on the 5th, and its 2 days span Desde to Desde +
  // 1.
  EXPECT_EQ(mov(e[3]), 11005);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Hasta - Desde FROM MovPersonal WHERE idEmpl=%1").arg(e[3])), 1);
  // With column 6's 4 hours, 40 leaves IdMovPersonal 0: a PCS of zero days and only hours has no
  // movement.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT nHoras * 10 + IdMovPersonal FROM DiasLibres WHERE idEmpl=%1").arg(e[4])), 40);
  EXPECT_EQ(tipo(e[7]), 4);
  EXPECT_EQ(Movs(e[10]), 0) << "the refused row takes its movement with it";
  // 24 hours is the upper bound and is still accepted.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT nHoras FROM DiasLibres WHERE idEmpl=%1").arg(e[11])), 24);
}

// "Yes" to the replace question deletes only what the file can write: leaves,
// absences and vacations within the month, not the pieces of longer periods.
TEST_P(ImpMesKindsTest, AbsencesReplaceKeepsVacationPeriodsOfSeveralMonths) {
  if (IsSkipped()) return;
  const long a = Empleado(10000001);
  // Each row made here lasts 2 days; IdInicio links a row to the first row of the period it
  // continues, and is 0 for a first row.
  auto dia = [&](long anoMes, int tipo, int inicio, long idInicio) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, Tipo, DiaInicio, nDias, IdInicio) "
                                         "VALUES (1, %1, %2, %3, %4, 2, %5)")
                              .arg(anoMes)
                              .arg(a)
                              .arg(tipo)
                              .arg(inicio)
                              .arg(idInicio),
                          "idDia");
  };
  // Three rows lying wholly in November, of types 4, 6 and 1: these are what the replace may
  // delete.
  dia(202211, 4, 2, 0);
  dia(202211, 6, 5, 0);
  dia(202211, 1, 20, 0);
  // A vacation from November 29 continues into December, and one from October 30 continues into
  // November; both November rows belong to longer periods.
  const long primero = dia(202211, 1, 29, 0);
  dia(202212, 1, 1, primero);
  const long octubre = dia(202210, 1, 30, 0);
  const long pieza = dia(202211, 1, 1, octubre);
  // Answers Yes to the question the run asks before importing over existing absences.
  TestDialogs().answer(MsgResult::Yes);
  EXPECT_EQ(Errores(Importa(202211, ImpTipo::Ausencias, {LineaMes(10000001, 6, {{2, "PCS"}, {3, "10"}, {4, "1"}})})),
            QStringList{});
  // The question counts 3, not the month's 5 rows: the two pieces of longer periods are left out.
  EXPECT_TRUE(TestDialogs().messages().front().startsWith(QStringLiteral("Ya hay 3 registros de Ausencias")));
  // The two kept pieces plus the line's new absence.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres WHERE AnoMes=202211"), 3);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idDia IN (%1, %2)").arg(primero).arg(pieza)), 2);
}

// December 2022: 31 days.
TEST_P(ImpMesKindsTest, MedicalLeaves) {
  if (IsSkipped()) return;
  Rechaza(QStringLiteral("Licencias"), QStringLiteral("NEW.DiaInicio=3"));
  const long a = Empleado(10000001), b = Empleado(10000002), c = Empleado(10000003);
  const QStringList lineas = {
      LineaMes(10000001, 6, {{2, "25"}, {3, "7"}, {4, "SI"}, {6, "123456789012345"}}),
      LineaMes(10000002, 6, {{2, "25"}, {3, "8"}}),
      LineaMes(10000002, 6, {{2, "1"}, {3, "2"}, {4, "no"}, {5, "2"}}),
      LineaMes(10000002, 6, {{2, "1"}, {3, "2"}}),
      LineaMes(10000003, 6, {{2, "3"}, {3, "2"}}),
      // "1.000" was read as yes: a thousands sign, neither yes nor no.
      LineaMes(10000003, 6, {{2, "10"}, {3, "2"}, {4, "1.000"}}),
  };
  EXPECT_EQ(Errores(Importa(202212, ImpTipo::Licencias, lineas)),
            (QStringList{"línea 2: la cantidad de días supera los días del mes.",
                         "línea 4: ya hay una licencia para este empleado con el mismo día de inicio.",
                         "línea 5: Datos inválidos.",
                         "línea 6, columna 4: Parcial ('1.000') tiene separador de miles; escriba el número sin "
                         "separador de miles (sin decimales)."}));
  // The 15-digit leave number reads back as the same text, with no digit lost.
  EXPECT_EQ(Val(QStringLiteral("SELECT NumLicencia FROM Licencias WHERE idEmpl=%1").arg(a)).toString(),
            QStringLiteral("123456789012345"));
  // 10 is Parcial 1 for "SI" and AccidenteTrabajo 0.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Parcial * 10 + AccidenteTrabajo FROM Licencias WHERE idEmpl=%1").arg(a)), 10);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Parcial * 10 + AccidenteTrabajo FROM Licencias WHERE idEmpl=%1").arg(b)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT m.Hasta - m.Desde FROM Licencias l, MovPersonal m WHERE l.idEmpl=%1 AND "
                                  "l.IdMovPersonal=m.idMovPersonal AND m.TipoMov=3")
                       .arg(a)),
            6);
  EXPECT_EQ(Movs(c), 0) << "the refused leave takes its movement with it";
}

TEST_P(ImpMesKindsTest, HealthPlans) {
  if (IsSkipped()) return;
  // Fonasa must have id 1 for the sum checked on employee a to decode: idIsapre * 100 is then 100.
  const long fonasa = Scalar("SELECT idIsapre FROM Isapres WHERE CodPrevired='07'");
  ASSERT_EQ(fonasa, 1);
  // The ten lines below name the insurer by its name as stored, read here instead of written out.
  const QString banmedica = Val("SELECT Isapre FROM Isapres WHERE CodPrevired='01'").toString();
  QStringList lineas;
  for (long r = 10000001; r <= 10000010; ++r) {
    Empleado(r);
    lineas << LineaMes(r, 8, {{2, banmedica}, {3, "2,5"}});
  }
  const long a = Empleado(20000001), b = Empleado(20000002);
  for (long r = 20000003; r <= 20000006; ++r) Empleado(r);
  lineas << LineaMes(20000001, 8, {{2, "7"}, {3, "0"}, {4, "1,5"}, {5, "3"}, {8, "1234567890123456"}})
         << LineaMes(20000002, 8, {{2, banmedica}, {3, "3"}, {6, "0,5"}, {7, "3"}, {5, "9"}})
         << LineaMes(20000003, 8, {{2, "107"}, {3, "1"}}) << LineaMes(20000004, 8, {{2, banmedica}, {3, "abc"}})
         << LineaMes(20000005, 8, {{2, banmedica}, {3, "1"}, {4, "1,5"}, {5, "3"}})
         << LineaMes(20000006, 8, {{2, "7"}, {3, ""}}) << LineaMes(20000001, 8, {{2, "7"}, {3, "0"}});
  int lookups = 0;
  // Counts each statement that reads Isapres while the import runs; the empty callback after it
  // stops the counting.
  DbStatsTrace([&](const QString& sql) {
    if (sql.contains(QStringLiteral("FROM Isapres"))) ++lookups;
  });
  const QString nota = Importa(202212, ImpTipo::Salud, lineas);
  DbStatsTrace({});
  EXPECT_EQ(Errores(nota), (QStringList{"línea 13: Falta agregar '107' a la lista de Isapres del sistema.",
                                        "línea 14, columna 3: Valor Plan en UF, para Fonasa cero ('abc') no es un número "
                                        "(sin separador de miles, con punto o coma como símbolo decimal).",
                                        "línea 15: Sólo Fonasa puede tener un adicional.",
                                        "línea 16: Falta el monto del valor del plan.",
                                        "línea 17: Salud del Rut " + RutDe(20000001) + " ya estaba definido, no se importa."}));
  // The file's 17 lines issue only 5 reads of Isapres, so the ten lines naming one insurer cannot
  // each look it up.
  EXPECT_EQ(lookups, 5) << "ten lines of one insurer: one look-up";
  EXPECT_EQ(Scalar("SELECT Count(*) FROM IsapreEmp"), 12);
  EXPECT_EQ(Val(QStringLiteral("SELECT NumContrato FROM IsapreEmp WHERE idEmpl=%1").arg(a)).toString(),
            QStringLiteral("1234567890123456"));
  // 118 is idIsapre 1 (100), AdicSalud 1.5 (15) and monAdicSalud 3.
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT AdicSalud * 10 + monAdicSalud + idIsapre * 100 FROM IsapreEmp WHERE idEmpl=%1").arg(a)),
                   118);
  // 308 fits ValorUf 3 from column 3 (300), Valor 0.5 from column 6 (5) and TipoValor 3 from
  // column 7, with no additional amount stored.
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Valor * 10 + TipoValor + ValorUf * 100 + COALESCE(monAdicSalud, 0) FROM IsapreEmp "
                                      "WHERE idEmpl=%1")
                           .arg(b)),
                   308);
}

// A value the health plans' store refuses (beyond what its column holds)
// refuses its line with the store's words; nothing of it is written and the
// lines around it go in.
TEST_P(ImpMesKindsTest, HealthPlanLineTheStoreRefusesIsNamedWithItsWords) {
  if (IsSkipped()) return;
  const QString banmedica = Val("SELECT Isapre FROM Isapres WHERE CodPrevired='01'").toString();
  for (long r = 30000001; r <= 30000004; ++r) Empleado(r);
  const QStringList lineas = {LineaMes(30000001, 8, {{2, banmedica}, {3, "2,5"}}),
                              LineaMes(30000002, 8, {{2, banmedica}, {3, "2"}, {6, "2147483648"}, {7, "2"}}),
                              LineaMes(30000003, 8, {{2, banmedica}, {3, "3000000000"}}),
                              LineaMes(30000004, 8, {{2, banmedica}, {3, "3"}})};
  const QString nota = Importa(202212, ImpTipo::Salud, lineas);
  EXPECT_EQ(Errores(nota),
            (QStringList{"línea 2: El valor de GES (2147483648) supera el máximo que se puede guardar (2147483647).",
                         "línea 3: El valor de Plan en UF (3000000000) supera el máximo que se puede guardar (2147483647)."}));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM IsapreEmp"), 2);
  // No oversized value reached the table.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM IsapreEmp WHERE Valor > 1000 OR ValorUf > 1000"), 0);
}

TEST_P(ImpMesKindsTest, CentralisedBonuses) {
  if (IsSkipped()) return;
  const long tipo = InsertOutputId(conn(), "INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip) VALUES (1, 'PROD', 'Producción')",
                                   "idTBono");
  ExecSql(conn(), "INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip) VALUES (2, 'OTRO', 'Otro')");
  const long a = Empleado(10000001);
  // RUT, code, amount and value type, with the instalment as an optional fifth column.
  auto linea = [](const char* cod, const char* monto, const char* tipoValor, const char* cuota = nullptr) {
    QString l = RutDe(10000001) + "\t" + cod + "\t" + monto + "\t" + tipoValor;
    return cuota ? l + "\t" + cuota : l;
  };
  const QStringList lineas = {"RUT\tCodigo\tMonto",          "RUT\tCodigo\tMonto\tTipo", linea("PROD", "1000", "2"),
                              linea("PROD", "-500", "2", "0"), linea("PROD", "1", "1"),      linea("PROD", "1", "5"),
                              linea("PROD", "1", "3", "100"), linea("OTRO", "1", "2"),       linea("PROD", "x", "2"),
                              RutDe(10000001) + "\tPROD\t1", linea("PROD", "500", "2", "0")};
  EXPECT_EQ(Errores(Importa(202212, ImpTipo::BonosCentr, lineas)),
            (QStringList{"línea 1: faltan columnas.",
                         "línea 4, columna 3: Debe ingresar un monto positivo para el bono, mayor que cero.",
                         "línea 5: el tipo del valor es inválido.",
                         "línea 6: el tipo del valor es inválido.", "línea 7: el número de cuota no puede ser más de 99.",
                         "línea 8: El bono 'OTRO' no existe en la empresa.", "línea 9, columna 3: Monto o Valor ('x') no es un número (sin separador de miles, sin decimales).",
                         "línea 10: faltan columnas."}));
  // Two bonuses stored, both of type PROD.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM BonosAdm WHERE idEmpl=%1 AND idTBono=%2").arg(a).arg(tipo)), 2);
  // A missing instalment is stored as NULL and an instalment of 0 as 0, so the two stay apart.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM BonosAdm WHERE Cuota IS NULL AND Monto=1000"), 1);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM BonosAdm WHERE Cuota=0 AND Monto=500"), 1);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM BonosAdm WHERE Monto < 0"), 0);
}

// Each TEST_P here runs once per engine the macro registers.
ZDR_INSTANTIATE_DB_ENGINES(ImpMesKindsTest);

}  // namespace
