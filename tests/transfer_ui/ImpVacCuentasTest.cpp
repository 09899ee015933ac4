// The import of vacations (periods cut at month ends, linked to their first
// row; overlaps, start limits and issued payslips) and of bank accounts.
#include "EmprActual.h"
#include "Fechas.h"
#include "ImportTestSupport.h"

namespace {

class ImpVacCuentasTest : public ImportTest {
 protected:
  // Opens the company's month range at January 2020 and closes it at December 2024. January 2020
  // is the start limit for anyone hired earlier, which StartLimitsDatesAndEmployees checks.
  void SetUp() override {
    ImportTest::SetUp();
    gEmprRangoAnoMes = {202001, 202412};
  }
  // Clears the month range and the vacation option before the base teardown, so that
  // IssuedPayslipsOfThePeriod's DescVacMovCol=1 does not carry into the next test.
  void TearDown() override {
    gEmprRangoAnoMes = {};
    gEmprOpciones.DescVacMovCol = 0;
    ImportTest::TearDown();
  }
  // An employee hired on fIngreso (day number) with FRecVacac.
  long Empleado(long rut, long fIngreso, long fRecVacac = 0, int activo = 1) {
    // The base helper inserts the employee, and this update adds the hiring and recognition days.
    // ColMovFija=0 makes the payslip question apply unless a test sets it to 1 afterwards.
    const long id = ImportTest::Empleado(rut, activo);
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FIngreso=%1, FRecVacac=%2, ColMovFija=0 WHERE idEmpl=%3")
                        .arg(fIngreso)
                        .arg(fRecVacac)
                        .arg(id));
    return id;
  }
  QString Vacaciones(const QStringList& lineas) {
    ImportTest::Archivo(QStringLiteral("Vacaciones.txt"), lineas);
    // Imports in December 2022, the working month that the base SetUp opens. Only the Vacaciones
    // kind is ticked.
    return Importa(202212, {ImpTipo::Vacaciones});
  }
  QString Cuentas(const QStringList& lineas) {
    ImportTest::Archivo(QStringLiteral("Cuentas.txt"), lineas);
    return Importa(202212, {ImpTipo::Cuentas});
  }
  // Counts one row for each month piece stored for the employee. A period that spans three months
  // counts 3.
  long Filas(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1").arg(idEmpl)); }
  // The refused lines of the note (the lines of rows stored left out).
  static QStringList Fallas(const QString& nota) {
    // Errores keeps only the note lines that begin with "línea ". This loop then drops the reports
    // of rows added, updated or deleted, leaving just the refusals.
    QStringList r;
    for (const QString& l : Errores(nota))
      if (!l.contains(QStringLiteral(": se agregan: ")) && !l.contains(QStringLiteral(": se actualizan ")) &&
          !l.contains(QStringLiteral(": se elimina ")))
        r << l;
    return r;
  }
  static QString Notas(const QString& nota) {
    QStringList r;
    for (const QString& l : nota.split(kCrLf))
      if (l.contains(QStringLiteral(": se agregan: "))) r << l.mid(l.indexOf(QStringLiteral(": se agregan: ")) + 14);
    return r.join(QStringLiteral(" | "));
  }
};

// The hiring day of most employees here: 1 January 2020.
long Ingreso() { return DiaSerial(2020, 1, 1); }

// 25/01 to 05/03/2024 splits at month ends into 25–31 January (7 days, 5 weekdays), the whole of
// February (29 days in 2024, 21 weekdays) and 1–5 March (5 days, 3 weekdays). 10–12 April is a
// separate one-month period.
TEST_P(ImpVacCuentasTest, APeriodIsCutAtMonthEndsAndLinkedToItsFirstRow) {
  if (IsSkipped()) return;
  const long a = Empleado(10000001, Ingreso());
  const QString nota = Vacaciones({"RUT\tDesde\tHasta", RutDe(10000001) + "\t25/01/2024\t05/03/2024",
                                   RutDe(10000001) + "\t10/04/2024\t12/04/2024"});
  // Four rows are added: three from the first period and one from the second.
  EXPECT_EQ(Errores(nota).filter(QStringLiteral("se agregan")).size(), 4);
  EXPECT_EQ(Notas(nota), QStringLiteral("7 días (5 hábiles) en Ene 2024. | 29 días (21 hábiles) en Feb 2024. | "
                                        "5 días (3 hábiles) en Mar 2024. | 3 días (3 hábiles) en Abr 2024."));
  // The January row's idDia is what the February and March pieces must carry in IdInicio. The
  // January row itself and the April row carry 0.
  const long primero = Scalar(QStringLiteral("SELECT idDia FROM DiasLibres WHERE idEmpl=%1 AND AnoMes=202401").arg(a));
  struct Fila {
    long anoMes;
    int dia, nDias;
    long idInicio;
  };
  // Each expected row must appear exactly once, with Tipo 1, which the overlap test's messages
  // show as "Vacaciones".
  for (const Fila& f : {Fila{202401, 25, 7, 0}, Fila{202402, 1, 29, primero}, Fila{202403, 1, 5, primero}, Fila{202404, 10, 3, 0}})
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1 AND AnoMes=%2 AND DiaInicio=%3 AND nDias=%4 "
                                    "AND IdInicio=%5 AND Tipo=1")
                         .arg(a)
                         .arg(f.anoMes)
                         .arg(f.dia)
                         .arg(f.nDias)
                         .arg(f.idInicio)),
              1)
        << f.anoMes;
  // The header line counts among the 3 lines read but is not imported. The 2 periods stored as 4
  // rows give "2 de 3 ( 4 reg agregados)".
  EXPECT_TRUE(nota.contains(QStringLiteral("Registros Importados: 2 de 3 ( 4 reg agregados)")));
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("La importación de Vacaciones fue realizada con éxito.")));
}

// From 01/06 to 01/08/2024 is 30+31+1 = 62 days, which triggers the question. From 01/01 to
// 01/03/2024 is 31+29+1 = 61 days, which does not.
TEST_P(ImpVacCuentasTest, APeriodOfMoreThanSixtyOneDaysAsks) {
  if (IsSkipped()) return;
  const long a = Empleado(10000001, Ingreso());
  const QStringList lineas = {RutDe(10000001) + "\t01/06/2024\t01/08/2024", RutDe(10000001) + "\t01/01/2024\t01/03/2024"};
  TestDialogs().answer(MsgResult::No);
  const QString nota = Vacaciones(lineas);
  EXPECT_EQ(Errores(nota).filter(QStringLiteral("No se importa")),
            QStringList{QStringLiteral("línea 1: No se importa período de 62 días.")});
  EXPECT_TRUE(TestDialogs().messages().front().startsWith(QStringLiteral("Línea 1: Para el RUT ") + RutDe(10000001) +
                                                          QStringLiteral(" el período es de 62 días.")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1 AND AnoMes<202404").arg(a)), 3)
      << "61 days are imported without a question";
}

TEST_P(ImpVacCuentasTest, StartLimitsDatesAndEmployees) {
  if (IsSkipped()) return;
  // The recognition day comes after hiring, so it becomes the limit: 31/12/2021 is refused and
  // 03/01/2022 is accepted.
  Empleado(10000001, DiaSerial(2021, 1, 1), DiaSerial(2022, 1, 1));  // recognised after hiring
  // The recognition day comes before hiring, so 01/07/2020 is accepted even though the employee
  // was hired in 2021.
  Empleado(10000002, DiaSerial(2021, 1, 1), DiaSerial(2020, 6, 1));  // recognised before hiring
  Empleado(10000003, DiaSerial(2021, 1, 1));
  // Hired in 2019, before the range opened in SetUp, so the limit shown is 1 January 2020.
  Empleado(10000004, DiaSerial(2019, 1, 1));  // hired before the company's first month
  // Inactive, so the import reports this RUT as absent from the company.
  Empleado(10000005, Ingreso(), 0, 0);
  const QStringList lineas = {
      RutDe(10000001) + "\t31/12/2021\t31/12/2021", RutDe(10000001) + "\t03/01/2022\t03/01/2022",
      RutDe(10000002) + "\t01/07/2020\t01/07/2020", RutDe(10000003) + "\t31/12/2020\t31/12/2020",
      RutDe(10000004) + "\t31/12/2019\t31/12/2019", RutDe(10000005) + "\t01/07/2022\t01/07/2022",
      RutDe(10000003) + "\t32/01/2022\t01/02/2022", RutDe(10000003) + "\t01/02/2022\tx",
      RutDe(10000003) + "\t02/02/2022\t01/02/2022", "ab\t01/02/2022\t01/02/2022",
  };
  // Builds the limit message for a RUT with the limit day in long form.
  auto antes = [](long rut, long dia) {
    return QStringLiteral(": Para el RUT ") + RutDe(rut) + QStringLiteral(" no se le pueden agregar vacaciones antes de ") +
           FmtFechaLarga(dia, 0) + QStringLiteral(". Primer mes de la empresa en Tessaly o de la fecha de ingreso.");
  };
  EXPECT_EQ(Fallas(Vacaciones(lineas)),
            (QStringList{"línea 1" + antes(10000001, DiaSerial(2022, 1, 1)), "línea 4" + antes(10000003, DiaSerial(2021, 1, 1)),
                         "línea 5" + antes(10000004, DiaSerial(2020, 1, 1)),
                         "línea 6: El RUT " + RutDe(10000005) + " no existe o no está vigente en la empresa actual.",
                         "línea 7: La fecha desde '32/01/2022' no es válida.", "línea 8: La fecha hasta 'x' no es válida.",
                         "línea 9: período inválido."}));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres"), 2);
}

// A period may not meet a day already off in any of its months: nothing of
// it is stored then. Touching a stored period is not meeting it.
TEST_P(ImpVacCuentasTest, OverlapsAreTrueOverlapsInEveryMonth) {
  if (IsSkipped()) return;
  const long a = Empleado(10000001, Ingreso());
  // Inserts a row directly with IdInicio 0. Tipo 1 is reported as "Vacaciones" and Tipo 6 as
  // "Ausencia sin permiso".
  auto dia = [&](long anoMes, int tipo, int inicio, int n) {
    ExecSql(conn(), QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, Tipo, DiaInicio, nDias, IdInicio) VALUES "
                                   "(1, %1, %2, %3, %4, %5, 0)")
                        .arg(anoMes)
                        .arg(a)
                        .arg(tipo)
                        .arg(inicio)
                        .arg(n));
  };
  dia(202403, 1, 10, 5);  // 10 to 14 March
  dia(202405, 6, 3, 2);   // 3 and 4 May
  const QStringList lineas = {
      RutDe(10000001) + "	15/03/2024	16/03/2024",  // the day after: accepted
      RutDe(10000001) + "	05/03/2024	09/03/2024",  // the day before: accepted
      RutDe(10000001) + "	01/03/2024	31/03/2024",  // encloses the stored row
      RutDe(10000001) + "	20/04/2024	10/05/2024",  // meets 3 May: April not stored either
  };
  // Builds the overlap message from the refused month piece and the stored period it meets.
  auto traslapa = [](const QString& pieza, const QString& existente) {
    return QStringLiteral(": RUT ") + RutDe(10000001) + QStringLiteral(": el período ") + pieza +
           QStringLiteral(" se traslapa período existente: ") + existente + '.';
  };
  EXPECT_EQ(Fallas(Vacaciones(lineas)),
            (QStringList{"línea 3" + traslapa(FmtFechaLarga(DiaSerial(2024, 3, 1)) + " - " + FmtFechaLarga(DiaSerial(2024, 3, 31)),
                                              "Vacaciones " + FmtFechaLarga(DiaSerial(2024, 3, 5)) + " - " +
                                                  FmtFechaLarga(DiaSerial(2024, 3, 9))),
                         "línea 4" + traslapa(FmtFechaLarga(DiaSerial(2024, 5, 1)) + " - " + FmtFechaLarga(DiaSerial(2024, 5, 10)),
                                              "Ausencia sin permiso " + FmtFechaLarga(DiaSerial(2024, 5, 3)) + " - " +
                                                  FmtFechaLarga(DiaSerial(2024, 5, 4)))}));
  EXPECT_EQ(Filas(a), 4);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1 AND AnoMes=202404").arg(a)), 0);
}

// A month piece the database refuses takes the whole period with it.
TEST_P(ImpVacCuentasTest, ARefusedPieceLeavesNothingOfThePeriod) {
  if (IsSkipped()) return;
  Rechaza(QStringLiteral("DiasLibres"), QStringLiteral("NEW.AnoMes=202403"));
  const long a = Empleado(10000001, Ingreso()), b = Empleado(10000002, Ingreso());
  // Only a's line is refused, and the message names the whole period rather than the March piece.
  EXPECT_EQ(Fallas(Vacaciones({RutDe(10000001) + "\t25/01/2024\t05/03/2024", RutDe(10000002) + "\t25/01/2024\t05/02/2024"})),
            QStringList{"línea 1: RUT " + RutDe(10000001) + ": no se pudo agregar el período " +
                        FmtFechaLarga(DiaSerial(2024, 1, 25)) + " - " + FmtFechaLarga(DiaSerial(2024, 3, 5)) +
                        ", puede ser que ya exista."});
  // The January and February rows already inserted for a do not remain.
  EXPECT_EQ(Filas(a), 0);
  EXPECT_EQ(Filas(b), 2);
}

// With the option that vacations reduce meal and transport, issued payslips
// of the period go with it: asked of a user who may change closed months,
// refused to any other.
TEST_P(ImpVacCuentasTest, IssuedPayslipsOfThePeriod) {
  if (IsSkipped()) return;
  // Turns on the option under which issued payslips within a vacation period matter.
  gEmprOpciones.DescVacMovCol = 1;
  const long a = Empleado(10000001, Ingreso()), b = Empleado(10000002, Ingreso());
  // Runs after the helper set ColMovFija=0, so only b has fixed meal and transport.
  ExecSql(conn(), "UPDATE Empleados SET ColMovFija=1 WHERE Rut='10000002'");
  // Both employees get an issued payslip for November 2022, which the period 28/11–02/12/2022
  // reaches.
  for (long id : {a, b})
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, 202211, %1)").arg(id));
  const QStringList lineas = {RutDe(10000001) + "	28/11/2022	02/12/2022", RutDe(10000002) + "	28/11/2022	02/12/2022"};
  // Removes only the right to change closed months, so a's line is refused with a message instead
  // of a question.
  gPrivilegios = kPrivAdministrador & ~long(PrivMesesCerrados);
  QString nota = Vacaciones(lineas);
  EXPECT_EQ(TestDialogs().messages().front(), QStringLiteral("Línea 1: El RUT ") + RutDe(10000001) +
                                                  QStringLiteral(" tiene 1 liquidaciones emitidas para el período informado."));
  EXPECT_EQ(Filas(a), 0);
  EXPECT_EQ(Filas(b), 2) << "fixed meal and transport: no question, the payslip stays";
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Resumen"), 2);
  // Empties DiasLibres so that the second run starts with no rows left by the first.
  ExecSql(conn(), "DELETE FROM DiasLibres");
  gPrivilegios = kPrivAdministrador;
  // Forgets the first run's messages so that front() returns the second run's question.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  // With full rights the same line asks the question. The Yes answer stores both month pieces and
  // deletes a's November payslip.
  nota = Vacaciones({lineas[0]});
  EXPECT_TRUE(TestDialogs().messages().front().endsWith(QStringLiteral("¿ Desea importarlo ?")));
  EXPECT_EQ(Filas(a), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 0);
  EXPECT_TRUE(nota.contains(QStringLiteral(": se elimina liquidación de Nov 2022.")));
}

TEST_P(ImpVacCuentasTest, BankAccounts) {
  if (IsSkipped()) return;
  // The codes are stored as text: '001' with leading zeros and '12' without.
  const long chile = InsertOutputId(conn(), "INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco de Chile', '001')", "idBanco");
  const long estado = InsertOutputId(conn(), "INSERT INTO Bancos (Banco, CodSBIF) VALUES ('BancoEstado', '12')", "idBanco");
  std::vector<long> e;
  // Five active employees. e[3], 10000004, has every line refused and ends with no bank.
  for (long r = 10000001; r <= 10000005; ++r) e.push_back(ImportTest::Empleado(r));
  ImportTest::Empleado(10000009, 0);
  auto l = [](long rut, const char* cod, const char* tipo, const char* nro) {
    return RutDe(rut) + "	" + cod + "	" + QString::fromUtf8(tipo) + "	" + nro;
  };
  // Codes "1" and "001" both resolve to '001', so the code is compared by its number. Types are
  // accepted in any case, and "Cuenta RUT" is stored with TipoCta 1, the same as Corriente.
  const QStringList lineas = {
      l(10000001, "1", "Corriente", "000123456"), l(10000002, "001", "vista", "55"), l(10000003, "12", "Cuenta RUT", "77"),
      l(10000004, "0", "Vista", "1"),             l(10000004, "1000", "Vista", "1"), l(10000004, "abc", "Vista", "1"),
      l(10000004, "555", "Vista", "1"),           l(10000004, "1", "Ahorro", "1"),   l(10000004, "1", "Vista", "12-345-6"),
      l(10000009, "1", "Vista", "1"),             l(10000005, "1", "Vista", "1"),    l(10000005, "12", "corriente", "2"),
  };
  const QString nota = Cuentas(lineas);
  // "0", "1000" and "abc" fail as codes. "555" is a valid code but no bank has it.
  EXPECT_EQ(Fallas(nota), (QStringList{"línea 4: El código '0' no es válida.", "línea 5: El código '1000' no es válida.",
                                       "línea 6: El código 'abc' no es válida.",
                                       "línea 7: El código SBIF '555' no está registrado en la lista de bancos.",
                                       "línea 8: El tipo 'Ahorro' no es válido, puede ser Corriente o Vista.",
                                       "línea 9: El número de cuenta '12-345-6' no es numérico.",
                                       "línea 10: El RUT " + RutDe(10000009) + " no existe o no está vigente en la empresa actual."}));
  // Returns the account as idBanco/TipoCta/NroCta, for example "<chile>/1/000123456". On
  // PostgreSQL idBanco is cast to text first.
  auto cuenta = [&](long id) {
    return Val(QStringLiteral("SELECT %1 || '/' || TipoCta || '/' || NroCta FROM Empleados WHERE idEmpl=%2")
                   .arg(isPg() ? QStringLiteral("idBanco::text") : QStringLiteral("idBanco"))
                   .arg(id))
        .toString();
  };
  // NroCta keeps its leading zeros.
  EXPECT_EQ(cuenta(e[0]), QStringLiteral("%1/1/000123456").arg(chile));
  EXPECT_EQ(cuenta(e[1]), QStringLiteral("%1/2/55").arg(chile));
  EXPECT_EQ(cuenta(e[2]), QStringLiteral("%1/1/77").arg(estado));
  // The line for BancoEstado and corriente replaces the earlier Banco de Chile and Vista line for
  // the same employee.
  EXPECT_EQ(cuenta(e[4]), QStringLiteral("%1/1/2").arg(estado)) << "the last line of an employee wins";
  // e[0], e[1], e[2] and e[4] have a bank; e[3] does not.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Empleados WHERE idBanco IS NOT NULL")), 4);
  EXPECT_TRUE(nota.contains(QStringLiteral("Registros Importados: 5 de 12")));
}

TEST_P(ImpVacCuentasTest, BankAccountsNeedTheRightToChangeEmployees) {
  if (IsSkipped()) return;
  InsertOutputId(conn(), "INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco de Chile', '001')", "idBanco");
  ImportTest::Empleado(10000001);
  // Takes away only PrivAdmEmpleados from the administrator's rights.
  gPrivilegios = kPrivAdministrador & ~long(PrivAdmEmpleados);
  Cuentas({RutDe(10000001) + "	1	Vista	1"});
  // The refusal is the only message shown, and nothing is stored.
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Usted no tiene autorización para crear o modificar empleados.")});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE idBanco IS NOT NULL"), 0);
}

// A user restricted to some cost centres: the employee's centre of the
// working month decides, for vacations and accounts as for the monthly kinds.
TEST_P(ImpVacCuentasTest, CostCentresOfTheWorkingMonth) {
  if (IsSkipped()) return;
  InsertOutputId(conn(), "INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco de Chile', '001')", "idBanco");
  const long a = Empleado(10000001, Ingreso()), b = Empleado(10000002, Ingreso());
  // Employee a is in cost centre 12 for December 2022 and b is in centre 1.
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, 202212, %1, 12)").arg(a));
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, 202212, %1, 1)").arg(b));
  // The user may see centres 3 and 12, so a passes and b is refused in both imports.
  gFiltroCCostoUsr = QStringLiteral("3,12");
  const QString rechazo = ": El usuario no tiene asignado el C. Costo del RUT " + RutDe(10000002) + '.';
  EXPECT_EQ(Fallas(Vacaciones({RutDe(10000001) + "	01/02/2024	02/02/2024", RutDe(10000002) + "	01/02/2024	02/02/2024"})),
            QStringList{"línea 2" + rechazo});
  EXPECT_EQ(Fallas(Cuentas({RutDe(10000001) + "	1	Vista	1", RutDe(10000002) + "	1	Vista	1"})),
            QStringList{"línea 2" + rechazo});
  // Packs both counts into one number: one row for a (a single February period) and none for b
  // gives 10.
  EXPECT_EQ(Filas(a) * 10 + Filas(b), 10);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE idBanco IS NOT NULL"), 1);
}

// Runs every test once for each database engine. Each test returns early when IsSkipped reports
// that its engine is unavailable.
ZDR_INSTANTIATE_DB_ENGINES(ImpVacCuentasTest);

}  // namespace
