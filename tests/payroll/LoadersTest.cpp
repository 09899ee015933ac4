/*
 * Exercises the employee-month loaders on a database with the full schema: the employee master,
 * the month snapshot that overrides it, the month's UF, UTM and minimum wage, years of service,
 * salary type, reliquidations, Sunday hours and daily attendance. Each test seeds rows with
 * ExecOk, builds a record for employee 41 with Rec, calls one loader and checks the record's
 * fields and the messages TestDialogs recorded. Company 3 is opened by PayrollFullDbTest, so rows
 * of other companies must be ignored. A test that expects a message box queues an answer with
 * TestDialogs().answer before the call.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "Fechas.h"
#include "Loaders.h"
#include "PayrollTestSupport.h"

namespace {

// Takes the database and the open company 3 from PayrollFullDbTest and adds two helpers: one
// writes the master row, the other makes the record the loaders fill.
class LoadersTest : public PayrollFullDbTest {
 protected:
  // Employee 41 of company 3 with every column the loader reads.
  void Empleado(const QString& sr, int tipoTrab, const QString& email, double tasaIndem, int codSind = 2) {
    // The placeholders fill, in order: Sr (quoted, or SQL NULL for a null string), hire date,
    // birth date, worker type, email, vacation date, union code and the rate with six decimals.
    // FTermino 0 leaves the contract running.
    ExecOk(QStringLiteral(
               "INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
               "Cargo, FTermino, idAFP, idIsapre, Indefinido, Regimen, PorcRegAnt, AnosPrevios, MesesPrevios, "
               "ConSegCes, Pensionado, FNacim, ColMovFija, NoLibroRemu, IdExCajaReg, Patronal, SegAccPat, Nacional, "
               "Sexo, idAFPRecSegCes, SubTrabJoven, TipoTrab, email, FRecVacac, VacaUsadas, AjVacaProg, SinImpto, "
               "TipoJorn, TipoDiscap, CodSind, TasaIndemTE, BaseVacaAnual) VALUES (41, 3, '12345678', %1, 'JUAN "
               "PEREZ', 'JUAN', 'PEREZ', 'SOTO', %2, 'Bodeguero', 0, 5, 1, 1, 0, 0.1884, 2, 3, 7, 1, %3, 1, 0, -2, "
               "1, 0, 3, 1, 6, 1, %4, %5, %6, 4, -1, 1, 2, 1, %7, %8, 15)")
               .arg(sr.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + sr + QLatin1Char('\''))
               .arg(DiaSerial(2020, 1, 15))
               .arg(DiaSerial(1990, 6, 1))
               .arg(tipoTrab)
               .arg(QLatin1Char('\'') + email + QLatin1Char('\''))
               .arg(DiaSerial(2020, 1, 15))
               .arg(codSind)
               .arg(tasaIndem, 0, 'f', 6));
  }
  // Only the key is set, and every other field keeps RegLiqEmpl's default, so a test sees only
  // what the loader itself writes.
  RegLiqEmpl Rec(int anoMes = 202101) {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = anoMes;
    return r;
  }
};

TEST_P(LoadersTest, EmployeeMaster) {
  if (IsSkipped()) return;
  // A NULL title, worker type 3, an address without an @ and a rate with six decimals, to check
  // what the loader keeps, drops or rounds.
  Empleado(QString(), 3, QStringLiteral("no es correo"), 2.123456);
  RegLiqEmpl r = Rec();
  ASSERT_TRUE(LoadEmplLiq(r));
  EXPECT_EQ(r.RUT, 12345678);
  EXPECT_EQ(r.Nombre, QStringLiteral("JUAN PEREZ"));  // no courtesy title: no blank in front
  EXPECT_EQ(r.Nombres, QStringLiteral("JUAN"));
  EXPECT_EQ(r.ApMaterno, QStringLiteral("SOTO"));
  EXPECT_EQ(r.TipoTrab, 0);  // 3 is not a worker type of the tax
  // The address as stored, valid or not: the mail checks it and logs it as written.
  EXPECT_EQ(r.email, QStringLiteral("no es correo"));
  // The stored 2.123456 comes back rounded to five decimals; the month snapshot keeps all six.
  EXPECT_DOUBLE_EQ(r.TasaIndemTE, 2.12346);
  EXPECT_EQ(r.FIngreso, DiaSerial(2020, 1, 15));
  EXPECT_NEAR(r.AnosServicio, 13.0 / 12.0, 1e-6);  // 15 Jan 2020 to the end of January 2021: 13 months
  // The row's Indefinido is 1.
  EXPECT_EQ(r.TipoPlazo, 1);
  EXPECT_EQ(r.idAFP, 5);
  EXPECT_FLOAT_EQ(r.PorcRegAnt, 0.1884f);
  // Filled from the row's ConSegCes column (7).
  EXPECT_EQ(r.OptSegCes, 7);
  EXPECT_TRUE(r.Pensionado);
  EXPECT_TRUE(r.ColMovFija);
  EXPECT_FALSE(r.NoLibroRemu);
  EXPECT_EQ(r.IdExCajaReg, -2);
  EXPECT_TRUE(r.Patronal);
  EXPECT_FALSE(r.SegAccPat);
  EXPECT_EQ(r.Nacional, 3);
  // Filled from idAFPRecSegCes (6).
  EXPECT_EQ(r.idAFPSegCes, 6);
  EXPECT_EQ(r.AnosPrevios, 2);
  EXPECT_EQ(r.MesesPrevios, 3);
  EXPECT_EQ(r.VacaUsadas, 4);
  EXPECT_EQ(r.AjVacaProg, -1);
  EXPECT_TRUE(r.SinImpto);
  EXPECT_EQ(r.TipoJorn, 2);
  EXPECT_EQ(r.TipoDiscap, 1);
  EXPECT_EQ(r.CodSind, 2);
  EXPECT_EQ(r.BaseVacaAnual, 15);
  // Neither the NULL title nor the malformed address raises a message.
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(LoadersTest, TitleAndValidMail) {
  if (IsSkipped()) return;
  Empleado(QStringLiteral("Sr."), 2, QStringLiteral("juan@example.cl"), 0);
  RegLiqEmpl r = Rec();
  ASSERT_TRUE(LoadEmplLiq(r));
  EXPECT_EQ(r.Nombre, QStringLiteral("Sr. JUAN PEREZ"));
  EXPECT_EQ(r.TipoTrab, 2);
  EXPECT_EQ(r.email, QStringLiteral("juan@example.cl"));
}

TEST_P(LoadersTest, UnknownEmployeeIsFalseSilently) {
  if (IsSkipped()) return;
  Empleado(QStringLiteral("Sr."), 1, QString(), 0);
  RegLiqEmpl r = Rec();
  r.RUT = 5;
  r.Nombre = QStringLiteral("otro");
  // With idEmpl 0 no row matches: the loader returns false and clears RUT and Nombre instead of
  // leaving the earlier values.
  r.idEmpl = 0;
  EXPECT_FALSE(LoadEmplLiq(r));
  EXPECT_EQ(r.RUT, 0);
  EXPECT_TRUE(r.Nombre.isEmpty());
  r.idEmpl = 41;
  // The fixture's TearDown sets gIdEmpresa back to 0, so the change does not reach other tests.
  gIdEmpresa = 4;  // the employee belongs to company 3
  EXPECT_FALSE(LoadEmplLiq(r));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(LoadersTest, CodeTooLargeForItsFieldIsRefused) {
  if (IsSkipped()) return;
  // Union code 300 does not fit a byte: the loader must refuse the row, not store 300 % 256 = 44.
  Empleado(QStringLiteral("Sr."), 1, QString(), 0, 300);  // union code beyond a byte
  RegLiqEmpl r = Rec();
  // Queues the reply to the one message box the loader shows.
  TestDialogs().answer(1);
  EXPECT_FALSE(LoadEmplLiq(r));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("CodSind = 300")));
  EXPECT_NE(r.CodSind, 300 % 256);
}

TEST_P(LoadersTest, MonthSnapshotOverridesTheMaster) {
  if (IsSkipped()) return;
  Empleado(QStringLiteral("Sr."), 1, QString(), 2.123456);
  RegLiqEmpl r = Rec();
  ASSERT_TRUE(LoadEmplLiq(r));
  // There is no EmplHist row yet: false, ConEmplHist false, and the master's AFP 5 stays.
  EXPECT_FALSE(LoadEmplHistMes(r));
  EXPECT_FALSE(r.ConEmplHist);
  EXPECT_EQ(r.idAFP, 5);
  ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, Regimen, TipoPlazo, PorcRegAnt, "
                        "OptSegCes, Pensionado, Patronal, SegAccPat, IdExCajaReg, idAFPSegCes, ColMovFija, Finiquit, "
                        "SubTrabJoven, SinImpto, TasaIndemTE, CodSind) VALUES (3, 41, 202101, 8, 1, 2, 0.21, 1, 0, 0, "
                        "NULL, 4, 9, 0, 1, 0, 0, 2.123456, 5)"));
  // Set before the load, so the snapshot's NULL SegAccPat shows that the field is left alone.
  r.SegAccPat = true;
  EXPECT_TRUE(LoadEmplHistMes(r));
  EXPECT_TRUE(r.ConEmplHist);
  EXPECT_EQ(r.idAFP, 8);
  EXPECT_EQ(r.Regimen, 1);
  EXPECT_EQ(r.TipoPlazo, 2);
  EXPECT_FLOAT_EQ(r.PorcRegAnt, 0.21f);
  EXPECT_EQ(r.OptSegCes, 1);
  EXPECT_FALSE(r.Pensionado);
  EXPECT_FALSE(r.Patronal);
  EXPECT_TRUE(r.SegAccPat);  // NULL in the snapshot: the master's value stays
  EXPECT_EQ(r.IdExCajaReg, 4);
  EXPECT_EQ(r.idAFPSegCes, 9);
  EXPECT_FALSE(r.Vigente);  // Finiquit 1
  EXPECT_DOUBLE_EQ(r.TasaIndemTE, 2.123456);  // as stored
  EXPECT_EQ(r.CodSind, 5);
  // A second pass: Finiquit 0 makes the employee Vigente again, and a non-NULL SegAccPat of 0
  // overrides the true.
  ExecOk(QStringLiteral("UPDATE EmplHist SET Finiquit=0, SegAccPat=0"));
  EXPECT_TRUE(LoadEmplHistMes(r));
  EXPECT_TRUE(r.Vigente);
  EXPECT_FALSE(r.SegAccPat);
}

TEST_P(LoadersTest, MonthValuesAndTheMinimumWageByAge) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202401, 36789.36, 64666, 460000, 343000)"));
  struct Caso {
    int edad;
    double imm;
  };
  // IMM18 (343000) applies under 18 and over 65; the bounds 18 and 65, and an age of 0, get the
  // general IMM (460000).
  for (const Caso& c : {Caso{17, 343000}, {66, 343000}, {18, 460000}, {65, 460000}, {0, 460000}}) {
    RegLiqEmpl r = Rec(202401);
    r.Edad = static_cast<uint8_t>(c.edad);
    ASSERT_TRUE(LoadValoresMes(r)) << c.edad;
    EXPECT_DOUBLE_EQ(r.IMM, c.imm) << c.edad;
    EXPECT_DOUBLE_EQ(r.IMMGral, 460000);
    EXPECT_DOUBLE_EQ(r.ValorUF, 36789.36);
    // With no Regimen set, ValorUFAnt is the same month's UF.
    EXPECT_DOUBLE_EQ(r.ValorUFAnt, 36789.36);
    EXPECT_DOUBLE_EQ(r.ValorUTM, 64666);
  }
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_P(LoadersTest, MissingMonthValues) {
  if (IsSkipped()) return;
  struct Caso {
    const char* fila;  // UF row of 202402 ("" none)
    bool ok;
    const char* aviso;
  };
  // No row gives the warning about the month's last-day UF; a NULL or zero UF and a UTM of 100 are
  // reported as missing and fail; a NULL IMM only warns and the load still succeeds.
  const Caso casos[] = {
      {"", false, "¡ADVERTENCIA!\r\nNo se puede calcular liquidación, porque falta valor de la UF del último día del mes de Feb 2024"},
      {"NULL, 64666, 460000", false, "Falta el valor de la UF para Feb 2024."},
      {"0, 64666, 460000", false, "Falta el valor de la UF para Feb 2024."},
      {"36800, 100, 460000", false, "Falta el valor de la UTM para Feb 2024."},
      {"36800, 64666, NULL", true, "Falta el valor del IMM para Feb 2024."},
  };
  for (const Caso& c : casos) {
    ExecOk(QStringLiteral("DELETE FROM UF"));
    // An empty fila leaves the table empty.
    if (*c.fila)
      ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202402, %1)").arg(QLatin1String(c.fila)));
    // Each case must see only its own message.
    TestDialogs().clearShown();
    TestDialogs().answer(1);
    RegLiqEmpl r = Rec(202402);
    r.Edad = 30;
    EXPECT_EQ(LoadValoresMes(r), c.ok) << c.fila;
    EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(c.aviso)}) << c.fila;
  }
}

TEST_P(LoadersTest, OldRegimeTakesThePreviousMonthsUf) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202401, 36789.36, 64666, 460000)"));
  RegLiqEmpl r = Rec(202401);
  r.Regimen = 1;
  TestDialogs().answer(1);
  EXPECT_FALSE(LoadValoresMes(r));  // December 2023 has no UF yet
  // Regimen 1 takes the month before: 202401 goes back across the year to 202312, set even when
  // the load fails.
  EXPECT_EQ(r.AnoMesAnt, 202312);
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(QStringLiteral("mes de Dic 2023")));
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (202312, 36789.36)"));
  ExecOk(QStringLiteral("UPDATE UF SET ValorUF=36850.5 WHERE AnoMes=202401"));
  // Cleared so the second call shows AnoMesAnt is worked out again.
  r.AnoMesAnt = 0;
  EXPECT_TRUE(LoadValoresMes(r));
  EXPECT_EQ(r.AnoMesAnt, 202312);
  EXPECT_DOUBLE_EQ(r.ValorUF, 36850.5);
  EXPECT_DOUBLE_EQ(r.ValorUFAnt, 36789.36);
}

TEST_P(LoadersTest, YearsOfService) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec(202101);
  r.FIngreso = DiaSerial(2020, 1, 15);
  // 15 Jan 2020 to January 2021 counts 13 whole months: 13 / 12 years.
  EXPECT_NEAR(AnosServicioEmpl(r), 13.0 / 12.0, 1e-6);
  r.AnoMes = 202002;
  r.FIngreso = DiaSerial(2020, 1, 31);
  r.FTermino = DiaSerial(2020, 2, 1);  // ends on the 1st of the next month: one month
  EXPECT_NEAR(AnosServicioEmpl(r), 1.0 / 12.0, 1e-6);
  // The termination date is a day served: one on the month's last day counts
  // the month, as the month of a contract that goes on does.
  r.FTermino = DiaSerial(2020, 2, 29);
  EXPECT_NEAR(AnosServicioEmpl(r), 2.0 / 12.0, 1e-6);
  // With no termination the count runs to the end of February 2020: January and February, 2 / 12.
  r.FTermino = 0;
  EXPECT_NEAR(AnosServicioEmpl(r), 2.0 / 12.0, 1e-6);
}

TEST_P(LoadersTest, SalaryTypeOfTheMonth) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo) VALUES (3, 202101, 41, 2)"));
  EXPECT_EQ(TipoSueldoEmplMes(41, 202101), 2);
  // No Sueldos row for 202102 gives 0.
  EXPECT_EQ(TipoSueldoEmplMes(41, 202102), 0);
}

TEST_P(LoadersTest, ReliquidationsPaidInTheMonth) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec(202105);
  // A leftover total that the empty month must reset to 0.
  r.RelMonto = 9;
  EXPECT_TRUE(LoadReliqMes(r));
  EXPECT_EQ(r.NReliq, 0);
  EXPECT_EQ(r.RelMonto, 0);
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Monto, DifImpuesto, DifAFP, DifIsapre, "
                        "DifSegCesEmpl, DifSegCesEmpr, DifSISEmpr, DifSegAcc, DifCCAF, DifRetenc3P) VALUES (3, 41, 202105, "
                        "100000, 1000, 11000, 7000, 600, 2400, 2300, 930, 600, 3000)"));
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Monto, DifImpuesto, DifAFP, DifIsapre, "
                        "DifSegCesEmpl, DifSegCesEmpr, DifSISEmpr, DifSegAcc, DifCCAF, DifRetenc3P) VALUES (3, 41, 202105, "
                        "50000, 500, 5500, 3500, 300, 1200, 1150, 465, NULL, 0)"));
  // Company 4's 777 must not be added.
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Monto) VALUES (4, 41, 202105, 777)"));
  EXPECT_TRUE(LoadReliqMes(r));
  EXPECT_EQ(r.NReliq, 2);
  // The two company 3 rows: 100000 + 50000.
  EXPECT_EQ(r.RelMonto, 150000);
  EXPECT_EQ(r.RelImpto, 1500);
  EXPECT_EQ(r.RelAfp, 16500);
  EXPECT_EQ(r.RelSalud, 10500);
  EXPECT_EQ(r.RelSegCesEmpl, 900);
  EXPECT_EQ(r.RelSegCesEmpr, 3600);
  EXPECT_EQ(r.RelSIS, 3450);
  EXPECT_EQ(r.RelSegAcc, 1395);
  EXPECT_EQ(r.RelCCAF, 600);  // the NULL counts as 0
  EXPECT_EQ(r.RelRetenc3P, 3000);
}

TEST_P(LoadersTest, SundayHours) {
  if (IsSkipped()) return;
  const auto fila = [](int dia, double h, double hx, double adic, double extra) {
    ExecOk(QStringLiteral("INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, "
                          "PorcExtra) VALUES (3, 202103, 41, %1, %2, %3, %4, %5)")
               .arg(dia)
               .arg(h)
               .arg(hx)
               .arg(adic)
               .arg(extra));
  };
  fila(7, 4, 0, 0.3, 0.5);
  fila(14, 6, 2, 0.3, 0.5);
  RegLiqEmpl r = Rec(202103);
  // The hour value is passed in: 4 + 6 = 10 ordinary hours on 0.3, and only day 14 has overtime (2
  // h).
  LoadHorasDomingo(r, 5000);
  EXPECT_EQ(r.BonoDomingo, 15000);    // 10 h x 0.3 x 5000
  EXPECT_EQ(r.BonoDomingoEx, 19500);  // 2 h x 1.3 x 1.5 x 5000
  EXPECT_FLOAT_EQ(r.HorasDomingo, 10);
  EXPECT_FLOAT_EQ(r.HorasDomingoEx, 2);

}

TEST_P(LoadersTest, SundayHoursOfTwoGroupsOfHalfPesos) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) "
                        "VALUES (3, 202103, 41, 7, 1, 0, 0.25, 0)"));
  ExecOk(QStringLiteral("INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) "
                        "VALUES (3, 202103, 41, 14, 2, 0, 0.125, 0)"));
  RegLiqEmpl r = Rec(202103);
  LoadHorasDomingo(r, 402);  // 1 x 0.25 x 402 = 100.5 and 2 x 0.125 x 402 = 100.5: 101 each
  // Each group is rounded before the sum: 101 + 101 = 202, where rounding the total 201 would give
  // 201.
  EXPECT_EQ(r.BonoDomingo, 202);
}

TEST_P(LoadersTest, DailyAttendance) {
  if (IsSkipped()) return;
  RegLiqEmpl r = Rec(202103);
  r.Nombre = QStringLiteral("Sr. JUAN PEREZ");
  r.DiasTrab = 3;
  ExecOk(QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202103, 41, 3, 20, NULL, 0)"));
  TestDialogs().answer(1);
  // A NULL DiasFest counts as attendance not entered: false, one message naming the record's
  // Nombre, and DiasTrab keeps its 3.
  EXPECT_FALSE(LoadAsistDiario(r));
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("No se ha ingresado la asistencia diaria de Sr. JUAN PEREZ\r\nEsto debe hacerlo en "
                                       "el menú Empleados >> Asistencia Sueldos Diarios.")});
  EXPECT_FLOAT_EQ(r.DiasTrab, 3);
  ExecOk(QStringLiteral("UPDATE AsistDiario SET DiasFest=5, DiasTrab=21.5"));
  // Once DiasFest is filled, the fractional 21.5 days are loaded.
  EXPECT_TRUE(LoadAsistDiario(r));
  EXPECT_FLOAT_EQ(r.DiasTrab, 21.5f);
  EXPECT_EQ(r.DiasFest, 5);
}

ZDR_INSTANTIATE_DB_ENGINES(LoadersTest);

}  // namespace
