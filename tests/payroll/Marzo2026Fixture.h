/*
 * Builds the March 2026 month from two CSV fixtures and SQL inserts. For each indicator row it
 * replaces the UF row, generates that month's tax table and opens the company month. It then adds
 * two AFPs with their rates, two employees with three months of salary and health-plan rows, and a
 * loan. Tests on top of Marzo2026Test compute and store a payslip with CalculaYGuarda and read
 * stored columns back with Col. TearDown resets the globals that SetUp sets.
 */
#pragma once
// The month of the end-to-end payroll tests: company 3, March 2026, month
// values and AFP rates from the fixtures (copied from the public reference
// data), two employees (41: Habitat, a 4.5 UF plan, 2,000,000; 42: Modelo,
// the public fund, 800,000 and a loan of 50,000) with salary rows for
// January to March.

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTextStream>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "Liquidacion.h"
#include "SaveLiq.h"
#include "PayrollTestSupport.h"
#include "TestSupport.h"

namespace marzo2026 {

// Skips the header and blank lines and splits on bare commas, so no field may contain a comma. A
// file that does not open fails the test and yields no rows.
inline QList<QStringList> LeeCsv(const QString& nombre) {
  QFile f(FixturePath(QStringLiteral("payroll/") + nombre));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << nombre.toStdString();
  QTextStream in(&f);
  QList<QStringList> filas;
  in.readLine();  // header
  while (!in.atEnd()) {
    const QString l = in.readLine();
    if (!l.trimmed().isEmpty()) filas << l.split(QLatin1Char(','));
  }
  return filas;
}

// Reads the year from the first four characters and the month from positions 5–6, so a period like
// 2026-03 gives 202603.
inline int AnoMesDe(const QString& periodo) { return periodo.left(4).toInt() * 100 + periodo.mid(5, 2).toInt(); }

}  // namespace marzo2026

class Marzo2026Test : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    // Clears the company-month and option records, which may still hold another test's values.
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    gAnoMesActual = 202603;
    for (const QStringList& c : marzo2026::LeeCsv(QStringLiteral("indicadores-2026.csv"))) {
      const int am = marzo2026::AnoMesDe(c[0]);
      // Deleting first lets the CSV row replace any UF row of that month.
      ExecOk(QStringLiteral("DELETE FROM UF WHERE AnoMes=%1").arg(am));
      // %4 appears twice, so IMM18 equals IMM; the three-string arg fills %2 to %4 with UF, UTM
      // and IMM.
      ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (%1, %2, %3, %4, %4)")
                 .arg(am)
                 .arg(c[1], c[2], c[3]));
      // The tax brackets are derived from the month's UTM (column 2).
      GenImpuestosMes(am, c[2].toDouble());
      ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                            "AsigFamPorTramo, idZona) VALUES (3, %1, 0, 0, 0.0093, 1, 0.0645, 0, 0)")
                 .arg(am));
    }
    const QMap<QString, int> ids{{QStringLiteral("Habitat"), 91}, {QStringLiteral("Modelo"), 92}};
    // CodPrevired is the id written as text.
    for (auto it = ids.begin(); it != ids.end(); ++it)
      ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (%1, '%2', '%1')").arg(it.value()).arg(it.key()));
    for (const QStringList& c : marzo2026::LeeCsv(QStringLiteral("afp-tasas-2026.csv"))) {
      // Rows for funds not in ids are skipped.
      if (!ids.contains(c[1])) continue;
      // The CSV holds percentages; the commission is used for both Comision and ComPens, and SIS
      // comes from column 3.
      ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) VALUES (%1, %2, %3/100.0, "
                            "%3/100.0, %4/100.0)")
                 .arg(marzo2026::AnoMesDe(c[0]))
                 .arg(ids[c[1]])
                 .arg(c[2], c[3]));
    }
    // 41: Habitat, private insurer 3 with a plan of 4.5 UF, 2,000,000.
    // 42: Modelo, the public fund, 800,000, a loan of 50,000.
    Empleado(41, QStringLiteral("ANA ROJAS"), 91, 3);
    Empleado(42, QStringLiteral("LUIS SOTO"), 92, 1);
    for (int am : {202601, 202602, 202603}) {
      Sueldo(41, am, 2000000, 4.5);
      Sueldo(42, am, 800000, 0);
    }
    ExecOk(QStringLiteral("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, CuotaActual) "
                          "VALUES (3, 42, 202603, 'Prestamo', 2, 50000, 10, 2)"));
    // Message boxes are answered Ok without queued answers.
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    gAnoMesActual = 0;
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    PayrollFullDbTest::TearDown();
  }
  // Rut is the id, hire date 15 Jan 2020, no termination, born 1 Jun 1985.
  static void Empleado(int id, const QString& nombre, int afp, int isapre) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, FIngreso, FTermino, idAFP, idIsapre, "
                          "Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, NoLibroRemu) VALUES (%1, 3, '%1', "
                          "'Sr.', '%2', %3, 0, %4, %5, 1, 0, 1, 0, %6, 0, 0)")
               .arg(id)
               .arg(nombre)
               .arg(DiaSerial(2020, 1, 15))
               .arg(afp)
               .arg(isapre)
               .arg(DiaSerial(1985, 6, 1)));
  }
  // A plan in UF uses insurer 3; no plan uses insurer 1.
  static void Sueldo(int id, int am, int sueldo, double planUf) {
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, %1, %2, %3, %4, 0, 0)")
               .arg(am)
               .arg(id)
               .arg(planUf > 0 ? 3 : 1)
               .arg(planUf));
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, Colac, Moviliz, "
                          "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab) VALUES (3, %1, %2, 1, %3, 0, 0, 0, 0, 45, 5, 0)")
               .arg(am)
               .arg(id)
               .arg(sueldo));
  }
  // Computes and stores the employee's month (March unless told).
  static RegLiqEmpl CalculaYGuarda(int idEmpl, int anoMes = 202603) {
    RegLiqEmpl r;
    r.idEmpl = idEmpl;
    r.AnoMes = anoMes;
    // EXPECT, not ASSERT, so the record is returned and saved even when the calculation fails.
    EXPECT_TRUE(CalcLiquidacion(r, 0, false, false, false)) << idEmpl << " " << anoMes;
    // Set before SaveLiqResumen is called.
    r.GrabaResumen = true;
    EXPECT_TRUE(SaveLiqResumen(r)) << idEmpl << " " << anoMes;
    return r;
  }
  // cond is raw SQL; a NULL or missing value reads as -99999 through ScalarDbl.
  static double Col(const QString& tabla, const QString& col, const QString& cond) {
    return ScalarDbl(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + cond);
  }
};
