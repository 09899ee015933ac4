/*
 * Test fixture that fills a full payroll database with company 3's December 2022 and sets the
 * global company and month state that the payroll book code reads. SetUp runs the base SetUp first
 * and stops if it reports a skip. It then loads the monthly indicators, the tax table, the month's
 * company record and the code catalogs, and adds four employees through the static helpers. Each
 * helper writes one kind of row for company 3 and month 202212. TearDown clears the globals before
 * handing back to the base class, so no later test sees company 3 as current.
 */
#pragma once
// December 2022 of company 3 (RUT 76.543.210-3) with stored payslips written
// straight into Resumen, so that every amount of the payroll book is known
// beforehand (tests/fixtures/filings/lre-202212-notes.py works the book out
// by hand from these rows):
//   51 8765432-K  owner's salary, AFP (Directorate code 34), FONASA, union 3
//   52 12345678-5 terminated on 20/12/2022 with cause 161 and indemnities,
//                 former regime (-2, "S.S.S."), Isapre, a bonus coded 2417,
//                 taxable base 1,000,000 and tax 6,975
//   53 15222333-1 a branch in another region, coded and unclassified bonuses
//                 and deductions, APVI regime B, TasaIndemTE 0.0111
//   54 9876543-3  private roll
// Rates and amounts are test figures, not the month's legal ones (but for
// the UF, UTM and minimum wage, taken from data/seed/indicadores-mensuales.csv).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "EmprLink.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "PayrollTestSupport.h"
#include "TestSupport.h"

// Each test starts from a fresh database in which all book amounts come from the stored Resumen
// rows. The derived LreTest runs as a parameterised test across database engines.
class Lre2022Test : public PayrollFullDbTest {
 protected:
  // Month key in year*100+month form. It is also the upper end of the company's month range and
  // the current month.
  static constexpr int kMes = 202212;
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    // The globals are reset before use because they persist across tests in the same process.
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    gAnoMesActual = kMes;
    // The company's month range runs from January to December 2022.
    gEmprRangoAnoMes = EmprRangoAnoMesRec{202201, kMes};
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    gEmprDatosEncab = EmprDatosEncabRec{};
    gEmprDatosEncab.CodRegion = 13;
    gEmprDatosEncab.CodComuna = 13101;
    // With the private roll hidden, the tests expect three book rows (51 to 53). Setting it to
    // true brings in 54, for four rows.
    gVerRolPrivado = false;
    // Rows for both months are deleted first, so the inserts do not collide with any seeded UF
    // rows.
    ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes IN (202211, 202212)"));
    ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202211, 34911.39, 60853, 400000, "
                          "400000), (202212, 35110.98, 61157, 400000, 400000)"));
    // Builds the month's tax table from the same UTM, 61157, that was inserted for 202212 just
    // above.
    GenImpuestosMes(kMes, 61157);
    // Cierre 0 leaves December open. One test later sets it to 1 to check that a closed month's
    // payslips are not rewritten.
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                          "AsigFamPorTramo, RangoSIS, idZona) VALUES (3, 202212, 0, 2, 0.0093, 1, 0.0, 0, 2, 0)"));
    // Each catalog row is deleted and reinserted so its CodPrevired and CodDT are fixed, whatever
    // the seed data held.
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja=1"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired, CodDT) VALUES (1, 'Los Andes', '02', 2)"));
    ExecOk(QStringLiteral("DELETE FROM Mutual WHERE idMutual=2"));
    ExecOk(QStringLiteral("INSERT INTO Mutual (idMutual, Mutual, CodPrevired, CodDT) VALUES (2, 'Mutual Norte', '02', 3)"));
    ExecOk(QStringLiteral("DELETE FROM AFP WHERE idAFP=91"));
    ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired, CodDT) VALUES (91, 'Modelo', '34', 34)"));
    // Commissions exist only for AFP 91 in 202212.
    ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) VALUES (202212, 91, 0.01, 0.01, "
                          "0.015)"));
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired, CodDT) VALUES (1, 'FONASA', '07', 0), "
                          "(3, 'Colmena', '02', 4)"));
    // Commune 5101 belongs to city 51 in region 5, while the company header uses region 13. This
    // places branch 7 in another region.
    ExecOk(QStringLiteral("DELETE FROM Comunas WHERE CodComuna IN (13101, 5101)"));
    ExecOk(QStringLiteral("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad, CodDT) VALUES (13101, 'Santiago', 131, 13101), "
                          "(5101, 'Valparaíso', 51, 5101)"));
    ExecOk(QStringLiteral("DELETE FROM Ciudades WHERE CodCiudad IN (131, 51)"));
    ExecOk(QStringLiteral("INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (131, 'Santiago', 13), "
                          "(51, 'Valparaíso', 5)"));
    ExecOk(QStringLiteral("INSERT INTO Sucursales (idSucursal, idEmpresa, Sucursal, CodComuna, Tipo, Vigente) VALUES "
                          "(7, 3, 'Puerto', 5101, 2, 1)"));
    // Company 4's union reuses union code 3. Only company 3's row, with RUT 65111222, belongs to
    // employee 51's company.
    ExecOk(QStringLiteral("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (3, 65111222, 3, "
                          "'Sindicato Uno'), (4, 11222333, 3, 'Otra empresa')"));

    // 51: owner's salary.
    Empleado(51, QStringLiteral("8765432"), QStringLiteral("PEDRO PATRON"), DiaSerial(2015, 3, 1), 0, 91, 1);
    // These flags are written to Empleados after insertion because the Empleado helper always
    // stores Patronal=0, ConSegCes=1 and no union.
    ExecOk(QStringLiteral("UPDATE Empleados SET Patronal=1, ConSegCes=0, CodSind=3 WHERE idEmpl=51"));
    Hist(51, 91, 0, 0, 0, 0, 1, 0, 3);
    Sueldo(51, 1, 0, 0, 0);
    Resumen(51, {{"SueldoBase", 800000}, {"TotTribut", 800000}, {"ImponPrev", 800000}, {"ImponSegCes", 800000},
                 {"ImponSegCesEmpl", 800000}, {"ImponSIS", 800000}, {"BImponImpUnic", 700000}, {"Impto", 0},
                 {"Isapre", 56000}, {"SegAcc", 7440}, {"TotalHaberes", 800000}, {"TotDescuentos", 144000},
                 {"Liquido", 656000}, {"DiasTrabLib", 30}, {"DiasTrab", 30}});

    // 52: terminated in the month, former regime.
    Empleado(52, QStringLiteral("12345678"), QStringLiteral("ANA TERMINA"), DiaSerial(2019, 7, 15), DiaSerial(2022, 12, 20),
             -2, 3);
    // The former regime is set on both Empleados and EmplHist.
    ExecOk(QStringLiteral("UPDATE Empleados SET Regimen=1, IdExCajaReg=-2, PorcRegAnt=0.2, ConSegCes=0 WHERE idEmpl=52"));
    Hist(52, -2, 1, -2, 0.2, 0, 0, 0, 0);
    Sueldo(52, 3, 0, 0, 0);
    // The movement's Desde and Hasta both fall on the termination day, 20/12/2022. The CausaFiniq
    // rows below refer to it as movement 801.
    ExecOk(QStringLiteral("INSERT INTO MovPersonal (idMovPersonal, idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES "
                          "(801, 3, 52, 202212, 2, %1, %1)")
               .arg(DiaSerial(2022, 12, 20)));
    ExecOk(QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic, AnoMes, IndAviso, IndAnos, "
                          "IndFeriado) VALUES (3, 52, 801, 161, 202212, 500000, 1000000, 100000)"));
    // A second cause, 159, with amounts of 1 is attached to the same movement 801.
    ExecOk(QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic, AnoMes, IndAviso, IndAnos, "
                          "IndFeriado) VALUES (3, 52, 801, 159, 202212, 1, 1, 1)"));
    Bono(52, 2417, 3, 200000);
    // Two leaves, days 1 to 3 and days 5 to 6, add up to 3 + 2 = 5 days. This matches DiasLic 5
    // below.
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial) VALUES "
                          "(3, 202212, 52, 1, 3, 0), (3, 202212, 52, 5, 2, 0)"));
    ExecOk(QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, Tipo) VALUES "
                          "(3, 202212, 52, 12, 4, 2.5, 1), (3, 202212, 52, 18, 1, 1, 2)"));
    Resumen(52, {{"SueldoBase", 900000}, {"ValNoTrab", 300000}, {"TotTribut", 800000}, {"ImponPrev", 600000},
                 {"ImponSegCes", 600000}, {"ImponSegCesEmpl", 600000}, {"BImponImpUnic", 1000000}, {"Impto", 6975},
                 {"Isapre", 70000}, {"AdicIsapre", 14000}, {"SegAcc", 5580}, {"TotalHaberes", 800000},
                 {"TotDescuentos", 196975}, {"Liquido", 603025}, {"DiasTrabLib", 20}, {"DiasTrab", 20}, {"DiasLic", 5}});

    // 53: branch, bonuses and deductions, savings, severance rate.
    Empleado(53, QStringLiteral("15222333"), QStringLiteral("LUIS BONOS"), DiaSerial(2021, 1, 4), 0, 91, 3);
    Hist(53, 91, 0, 0, 0, 1, 0, 0.0111, 0);
    // The branch is 7, with a fixed bonus of 40000 coded 3186.
    Sueldo(53, 3, 7, 40000, 3186);
    ExecOk(QStringLiteral("UPDATE Sueldos SET NCargasFam=2, TramoAsigFam=2 WHERE idEmpl=53"));
    Bono(53, 2110, 1, 30000);
    Bono(53, 0, 2, 20000);
    Bono(53, 3181, 1, 5000);
    // This bonus type has CodLRE 0, so the BonosAdm amount of 12000 below carries no book code.
    ExecOk(QStringLiteral("INSERT INTO TiposBono (idTBono, idEmpresa, CodTBono, Descrip, ImponTrib, CodLRE) VALUES "
                          "(61, 3, 'PREMIO', 'Premio', 4, 0)"));
    ExecOk(QStringLiteral("INSERT INTO BonosAdm (idBonoAdm, idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) "
                          "VALUES (1, 3, 53, 202212, 61, 2, 12000, 12000)"));
    Descuento(53, 3186, 15000);
    Descuento(53, 0, 10000);
    Descuento(53, 2110, 7000);
    // The APV of 50000 matches the APV field of the Resumen row below.
    ExecOk(QStringLiteral("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, ValorAPVPs, idRegimen, "
                          "TipoDepConv, ValorDepConv, ValorDepConvPs) VALUES (3, 202212, 53, 1, 2, 50000, 50000, 2, 0, 0, 0)"));
    Resumen(53, {{"SueldoBase", 900000}, {"TotTribut", 975000}, {"TotNoTribut", 20000}, {"ImponPrev", 987000},
                 {"ImponSegCes", 987000}, {"ImponSegCesEmpl", 987000}, {"ImponSIS", 987000}, {"BImponImpUnic", 800000},
                 {"Impto", 0}, {"Isapre", 90000}, {"AdicIsapre", 27000}, {"SegCes", 5400}, {"SegCesEmpl", 21600},
                 {"SegAcc", 9180}, {"IndemTE", 9990}, {"OtrosDesc", 32000}, {"APV", 50000}, {"TotalHaberes", 1007000},
                 {"TotDescuentos", 285970}, {"Liquido", 721030}, {"DiasTrabLib", 30.5}, {"DiasTrab", 30}});

    // 54: private roll.
    Empleado(54, QStringLiteral("9876543"), QStringLiteral("EVA PRIVADA"), DiaSerial(2020, 2, 1), 0, 91, 1);
    ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=54"));
    Hist(54, 91, 0, 0, 0, 1, 0, 0, 0);
    Sueldo(54, 1, 0, 0, 0);
    // Only a few fields are given. Every other Resumen column takes the table default.
    Resumen(54, {{"SueldoBase", 500000}, {"TotTribut", 500000}, {"ImponPrev", 500000}, {"TotalHaberes", 500000},
                 {"ImponSegCesEmpl", 500000}, {"DiasTrabLib", 30}});
    // Dialogs confirm themselves, and the shown list is emptied. The messages a test counts are
    // then only those raised during that test.
    TestDialogs().setAutoOk(true);
    TestDialogs().clearShown();
  }
  // Clears the globals in roughly the reverse order of SetUp, then calls the base TearDown last.
  void TearDown() override {
    gAnoMesActual = 0;
    gEmprRangoAnoMes = EmprRangoAnoMesRec{};
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    gEmprDatosEncab = EmprDatosEncabRec{};
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gVerRolPrivado = false;
    PayrollFullDbTest::TearDown();
  }
  // Inserts a company 3 employee. FTermino 0 means the employee has no termination date. TipoJorn
  // is set to 101; one test sets it to 0 to provoke warnings. Values are spliced into the SQL
  // unquoted-escaped, so a name must not contain a single quote. With "PEDRO PATRON", Nombre holds
  // the full name and ApPaterno gets "PATRON", the second word.
  static void Empleado(int id, const QString& rut, const QString& nombre, long fIngreso, long fTermino, int afp,
                       int isapre) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, ApPaterno, ApMaterno, Nombres, "
                          "FIngreso, FTermino, idAFP, idIsapre, Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, "
                          "NoLibroRemu, RolPrivado, Patronal, TipoJorn, TipoDiscap, TipoTrab, Cargo) VALUES (%1, 3, "
                          "'%2', 'Sr.', '%3', '%4', 'X', 'Y', %5, %6, %7, %8, 1, 0, 1, 0, %9, 0, 0, 0, 0, 101, 0, 0, "
                          "'Operario')")
               .arg(id)
               .arg(rut, nombre, nombre.section(QLatin1Char(' '), 1))
               .arg(fIngreso)
               .arg(fTermino)
               .arg(afp)
               .arg(isapre)
               .arg(DiaSerial(1980, 6, 1)));
  }
  // Writes the employee's December EmplHist row. The arguments fill the columns in the order
  // listed, and the remaining columns are fixed at 0 or 1.
  static void Hist(int id, int afp, int regimen, int exCaja, double porcRegAnt, int optSegCes, int patronal, double tasaTE,
                   int codSind) {
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, Regimen, IdExCajaReg, PorcRegAnt, "
                          "OptSegCes, Pensionado, Patronal, SegAccPat, idAFPSegCes, TipoPlazo, ColMovFija, Finiquit, "
                          "SubTrabJoven, TasaIndemTE, CodSind) VALUES (3, %1, 202212, %2, %3, %4, %5, %6, 0, %7, 0, 0, 1, 0, "
                          "0, 0, %8, %9)")
               .arg(id)
               .arg(afp)
               .arg(regimen)
               .arg(exCaja)
               .arg(porcRegAnt)
               .arg(optSegCes)
               .arg(patronal)
               .arg(tasaTE)
               .arg(codSind));
  }
  // Writes two rows: the month's health insurer, with zero values, and a Sueldos row with
  // SueldoBase 0. The amounts come from Resumen instead. The fixed bonus and its code, and the
  // branch, are taken from the arguments.
  static void Sueldo(int id, int isapre, int sucursal, int bono, int codBono) {
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, 202212, %1, %2, 0, 0, 0)")
               .arg(id)
               .arg(isapre));
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, CodBonoLRE, Colac, "
                          "Moviliz, DiasMensuales, HorasSem, DiasSemana, DiasNoTrab, idSucursal) VALUES (3, 202212, %1, 1, "
                          "0, %2, %3, 0, 0, 30, 45, 5, 0, %4)")
               .arg(id)
               .arg(bono)
               .arg(codBono)
               .arg(sucursal));
  }
  // Monto and Valor both receive valor. clase is stored as Imponible and cod as CodLRE, where 0
  // leaves the bonus without a code.
  static void Bono(int id, int cod, int clase, int valor) {
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Imponible, "
                          "SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE) VALUES (3, 202212, %1, 'Bono', 2, %2, %2, "
                          "%3, 0, 0, 0, 0, 0, %4)")
               .arg(id)
               .arg(valor)
               .arg(clase)
               .arg(cod));
  }
  // Same layout as Bono, with no Imponible column. A cod of 0 leaves the deduction uncoded.
  static void Descuento(int id, int cod, int valor) {
    ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, CodLRE) "
                          "VALUES (3, 202212, %1, 'Desc', 2, %2, %2, %3)")
               .arg(id)
               .arg(valor)
               .arg(cod));
  }
  // Always writes company 3 and 202212, with Fecha and FVersion set to 31/12/2022. Column names
  // are spliced unchanged, so each must be a real Resumen column. Every value is written with two
  // decimals: 30.5 becomes "30.50" and 800000 becomes "800000.00".
  static void Resumen(int id, std::initializer_list<std::pair<const char*, double>> campos) {
    QString cols = QStringLiteral("idEmpresa, idEmpl, AnoMes, Fecha, FVersion");
    QString vals = QStringLiteral("3, %1, 202212, %2, %2").arg(id).arg(DiaSerial(2022, 12, 31));
    for (const auto& [c, v] : campos) {
      cols += QStringLiteral(", ") + QLatin1String(c);
      vals += QStringLiteral(", ") + QString::number(v, 'f', 2);
    }
    ExecOk(QStringLiteral("INSERT INTO Resumen (") + cols + QStringLiteral(") VALUES (") + vals + QStringLiteral(")"));
  }
  // A missing golden file returns the marker text. The comparison then fails with a readable
  // difference instead of stopping the test.
  static QByteArray Golden(const char* nombre) {
    QFile f(FixturePath(QStringLiteral("filings/") + QLatin1String(nombre)));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
    return f.readAll();
  }
};
