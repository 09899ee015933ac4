// The checks before a payslip is computed: the month's company-wide values
// and each employee's data, as tables of cases over the fixture month.
#include "EmisionFixture.h"
#include "FrmEmitirLiq.h"

namespace {

const QString kAna = QStringLiteral("Ana Rojas Diaz (9.000.000-4)");
// Label for employee 42. Bruno is the employee whose base salary and public-fund health row the
// cases change.
const QString kBruno = QStringLiteral("Bruno Soto Perez (12.000.000-4)");

class EmitirLiqChequeosTest : public EmisionTest {
 protected:
  // Runs one case inside a transaction rolled back afterwards.
  template <class F>
  void EnCaso(const QStringList& sql, F&& prueba) {
    // ASSERT_TRUE inside this helper only leaves the helper. If the transaction fails to open, the
    // case body is skipped, but the calling loop keeps going.
    ASSERT_TRUE(gDbConn->BeginTrans());
    for (const QString& s : sql) ExecOk(s);
    gRegAnoMesEmpr.idEmpresa = -1;
    // Loaded after the case's SQL, so the global month record reflects columns such as
    // AsigFamPorTramo and PorcSeguro that the case has just changed.
    LoadAnoMesEmpr(202603, gRegAnoMesEmpr);
    // Drops any box raised while loading, so a case's expected messages hold only what the checked
    // call shows.
    TestDialogs().clearShown();
    prueba();
    // Undoes the case's SQL, so each row of the table starts from the same fixture month.
    gDbConn->RollbackTrans();
  }
};

TEST_P(EmitirLiqChequeosTest, CompanyWideChecksOfTheMonth) {
  if (IsSkipped()) return;
  struct Caso {
    const char* what;
    QStringList sql;
    bool ok;
    QStringList mensajes;
    QString registro;  // a line the log must hold
  };
  // One message covers all three values. A UF or UTM of 1 fails the same way as an IMM of 0, and
  // so does a missing UF row.
  const QString uf = QStringLiteral("Falta el valor de la UF, de la UTM o el IMM del mes Mar 2026");
  // Three brackets with zero ranges. They are too few only when the month pays by bracket and some
  // employee has a bracket set.
  const QString tramos3 = QStringLiteral(
      "INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202603, 1, 1, 0, 0), "
      "(202603, 2, 1, 0, 0), (202603, 3, 1, 0, 0)");
  // The case that deletes both UF and AFP rows expects two messages, so the checks go on after the
  // first failure. Missing tax brackets pass when they can be built from the month's UTM; with UTM
  // 0 they cannot, and both messages appear.
  const Caso casos[] = {
      {"every value present", {}, true, {}, {}},
      {"UF of 1", {"UPDATE UF SET ValorUF=1 WHERE AnoMes=202603"}, false, {uf}, "VaidaDatosGen: " + uf},
      {"UTM of 1", {"UPDATE UF SET ValorUTM=1 WHERE AnoMes=202603"}, false, {uf}, {}},
      {"minimum income of 0", {"UPDATE UF SET IMM=0 WHERE AnoMes=202603"}, false, {uf}, {}},
      {"no UF row and no AFP rates: the later check still runs",
       {"DELETE FROM UF WHERE AnoMes=202603", "DELETE FROM ComisAFP WHERE AnoMes=202603"},
       false,
       {uf, "Faltan valores en Comisión AFP para Mar 2026"},
       {}},
      {"no tax brackets: made from the month's UTM", {"DELETE FROM Impuestos WHERE AnoMes=202603"}, true, {}, {}},
      {"no tax brackets and no UTM to make them from",
       {"DELETE FROM Impuestos WHERE AnoMes=202603", "UPDATE UF SET ValorUTM=0 WHERE AnoMes=202603"},
       false,
       {uf, "Faltan datos para Impuesto para Mar 2026"},
       "VaidaDatosGen: Faltan datos para Impuesto para Mar 2026"},
      {"three allowance brackets and an employee with dependants",
       {"UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE AnoMes=202603",
        "UPDATE Sueldos SET TramoAsigFam=1 WHERE idEmpl=41 AND AnoMes=202603", tramos3},
       false,
       {"Faltan los tramos de Asignación Familiar para Mar 2026"},
       {}},
      {"three allowance brackets, nobody with dependants",
       {"UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE AnoMes=202603", tramos3},
       true,
       {},
       {}},
      {"no accident-insurance rate",
       {"UPDATE AnoMesEmpr SET PorcSeguro=0 WHERE AnoMes=202603"},
       false,
       {"Falta el porcentaje del Seguro de Accidentes para Mar 2026"},
       {}},
      {"no rate needed when every employee is the employer without the insurance",
       {"UPDATE AnoMesEmpr SET PorcSeguro=0 WHERE AnoMes=202603", "UPDATE Empleados SET Patronal=1, SegAccPat=0"},
       true,
       {},
       {}},
  };
  // One form serves every case. Each case's state lives in the database and in the globals that
  // EnCaso reloads.
  FrmEmitirLiq f;
  gRegLiqEmpl.AnoMes = 202603;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    EnCaso(c.sql, [&] {
      EXPECT_EQ(f.VaidaDatosGen(), c.ok);
      EXPECT_EQ(TestDialogs().messages(), c.mensajes);
    });
    // Read after the rollback, because the log lies outside the transaction and keeps its lines.
    if (!c.registro.isEmpty()) EXPECT_TRUE(readLog().contains(c.registro));
  }
}

TEST_P(EmitirLiqChequeosTest, EmployeeChecks) {
  if (IsSkipped()) return;
  struct Caso {
    const char* what;
    QStringList sql;
    long idEmpl;
    long mes;
    bool reliq;
    bool ok;
    QStringList mensajes;
  };
  // Expected whenever Bruno's base salary is 0 or his salary row is missing, and he has not left
  // before March.
  const QString sinBase = QStringLiteral("No hay Sueldo Base para ") + kBruno + " del período Marzo-2026";
  // The cases show that only a base of 0 fails; -1 and -2 both pass.
  const QString baseBruno = QStringLiteral("UPDATE Sueldos SET SueldoBase=%1 WHERE idEmpl=42 AND AnoMes=202603");
  const Caso casos[] = {
      {"left before the month, without base salary",
       {baseBruno.arg(0),
        QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=42").arg(DiaSerial(2026, 2, 15))},
       42,
       202603,
       false,
       true,
       {}},
      {"leaving within the month still needs it",
       {baseBruno.arg(0),
        QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=42").arg(DiaSerial(2026, 3, 15))},
       42,
       202603,
       false,
       false,
       {sinBase}},
      {"base salary -1", {baseBruno.arg(-1)}, 42, 202603, false, true, {}},
      {"base salary -2", {baseBruno.arg(-2)}, 42, 202603, false, true, {}},
      {"base salary 0", {baseBruno.arg(0)}, 42, 202603, false, false, {sinBase}},
      {"no salary row",
       {"DELETE FROM Sueldos WHERE idEmpl=42 AND AnoMes=202603"},
       42,
       202603,
       false,
       false,
       {sinBase}},
      {"public fund without health row: added",
       {"DELETE FROM IsapreEmp WHERE idEmpl=42 AND AnoMes=202603"},
       42,
       202603,
       false,
       true,
       {"Se agregó la Imposición de FONASA del empleado " + kBruno + "\r\npara el período Mar 2026"}},
      {"private insurer without health row",
       {"DELETE FROM IsapreEmp WHERE idEmpl=41 AND AnoMes=202603"},
       41,
       202603,
       false,
       false,
       {"Falta ingresar el valor de la imposición de salud del empleado " + kAna +
        " para el período Mar 2026"}},
      {"another insurer in the open month",
       {"UPDATE IsapreEmp SET idIsapre=5 WHERE idEmpl=41 AND AnoMes=202603"},
       41,
       202603,
       false,
       false,
       {"La institución de salud de " + kAna + " no corresponde a la seleccionada para el período Mar 2026"}},
      {"a second health row in the month: the first stored counts",
       {"INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf) VALUES (3, 202603, 41, 5, 0)"},
       41,
       202603,
       false,
       true,
       {}},
      {"another insurer in a closed month",
       {"UPDATE IsapreEmp SET idIsapre=5 WHERE idEmpl=41 AND AnoMes=202602"},
       41,
       202602,
       false,
       true,
       {}},
      {"reliquidation list: no salary or health checks",
       {baseBruno.arg(0), "DELETE FROM IsapreEmp WHERE idEmpl=42 AND AnoMes=202603"},
       42,
       202603,
       true,
       true,
       {}},
      {"alerts with line marks, in their order",
       {"INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 41, "
        "'Primera\\nSegunda')",
        "INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 41, 'Uno\\NDos')",
        "INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 42, 'De Bruno')"},
       41,
       202603,
       false,
       true,
       {"Alertas para " + kAna + ":\r\n\r\nPrimera\r\nSegunda\r\nUno\r\nDos"}},
  };
  // Each case checked with the employee's own reads, then with the data a
  // run reads once for the whole selection.
  for (const bool deCorrida : {false, true}) {
    // The outer loop runs the whole table twice. On the second pass the month's checks are read
    // through LeeChequeosMes and passed in, so both paths must give the same result and the same
    // messages for each case.
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.what) + (deCorrida ? " (run's reads)" : ""));
      EnCaso(c.sql, [&] {
        FrmEmitirLiq f;
        // A ticked reliquidation box skips the salary and health checks, as the reliquidation case
        // shows.
        f.findChild<CheckBox*>("ck_Reliq")->SetValue(c.reliq ? 1 : 0);
        // Cleared after the form is built, so boxes raised while it is constructed are not
        // counted.
        TestDialogs().clearShown();
        const QString label = c.idEmpl == 41 ? kAna : kBruno;
        gRegLiqEmpl.idEmpl = static_cast<int32_t>(c.idEmpl);
        gRegLiqEmpl.AnoMes = static_cast<int32_t>(c.mes);
        gRegLiqEmpl.Nombre = label;
        // Read inside EnCaso after the case's SQL, then indexed by employee id, so the data passed
        // in already holds the case's changes.
        const bool ok = deCorrida ? f.ValidaDatosEmpl(c.idEmpl, label, true, LeeChequeosMes(c.mes)[c.idEmpl])
                                  : f.ValidaDatosEmpl(c.idEmpl, label, true);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(TestDialogs().messages(), c.mensajes);
      });
    }
  }
  // The run's alerts, read once for the month: each employee's in their order.
  EnCaso(
      {"INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 41, 'Primera\\nSegunda')",
       "INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 42, 'De Bruno')",
       "INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 41, 'Uno')",
       "INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202602, 41, 'Otro mes')"},
      [&] {
        // Alerts are grouped by employee and kept in insert order. The 202602 row is left out
        // because only 202603 is read.
        FrmEmitirLiq f;
        const auto alertas = LeeAlertasMes(202603);
        TestDialogs().clearShown();
        gRegLiqEmpl.Nombre = kAna;
        f.MuestraAlertasEmpl(41, alertas.value(41));
        gRegLiqEmpl.Nombre = kBruno;
        f.MuestraAlertasEmpl(42, alertas.value(42));
        // Employee 43 has no alerts. value() gives an empty entry, and the expected list shows
        // that no box is raised for it.
        f.MuestraAlertasEmpl(43, alertas.value(43));
        EXPECT_EQ(TestDialogs().messages(),
                  (QStringList{"Alertas para " + kAna + ":\r\n\r\nPrimera\r\nSegunda\r\nUno",
                               "Alertas para " + kBruno + ":\r\n\r\nDe Bruno"}));
      });
  // Written by the private-insurer case. The line survives that case's rollback, with the method
  // name as prefix.
  EXPECT_TRUE(readLog().contains("ValidaDatosEmpl: Falta ingresar el valor de la imposición de salud del empleado " +
                                 kAna + " para el período Mar 2026"));
  // The public fund's row was added with insurer 1 and value 0 (and rolled
  // back with its case).
  ASSERT_TRUE(gDbConn->BeginTrans());
  ExecOk("DELETE FROM IsapreEmp WHERE idEmpl=42 AND AnoMes=202603");
  {
    FrmEmitirLiq f;
    gRegLiqEmpl.idEmpl = 42;
    gRegLiqEmpl.AnoMes = 202603;
    // The third argument is false here, unlike the table's true.
    EXPECT_TRUE(f.ValidaDatosEmpl(42, kBruno, false));
  }
  // Exactly one row must exist: company 3, insurer 1, value 0.
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM IsapreEmp WHERE idEmpresa=3 AND idEmpl=42 AND AnoMes=202603 AND idIsapre=1 "
                   "AND ValorUf=0"),
            1);
  gDbConn->RollbackTrans();
}

// The company-wide alerts show once per window, before the first employee.
TEST_P(EmitirLiqChequeosTest, CompanyAlertsShowOncePerWindow) {
  if (IsSkipped()) return;
  ExecOk("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 0, 'Revisar bonos')");
  FrmEmitirLiq f;
  gRegLiqEmpl.AnoMes = 202603;
  // Two employees are validated in the same window, yet the company box appears only once, before
  // the first.
  for (long id : {41, 42}) {
    gRegLiqEmpl.idEmpl = static_cast<int32_t>(id);
    EXPECT_TRUE(f.ValidaDatosEmpl(id, id == 41 ? kAna : kBruno, true));
  }
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Alertas para (todos):\r\n\r\nRevisar bonos"});
  // An employee without alerts gets no box; a new window shows them again.
  FrmEmitirLiq g;
  TestDialogs().clearShown();
  gRegLiqEmpl.idEmpl = 42;
  EXPECT_TRUE(g.ValidaDatosEmpl(42, kBruno, true));
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Alertas para (todos):\r\n\r\nRevisar bonos"});
}

// Creates one instance of each test per database engine the fixture supports.
ZDR_INSTANTIATE_DB_ENGINES(EmitirLiqChequeosTest);

}  // namespace
