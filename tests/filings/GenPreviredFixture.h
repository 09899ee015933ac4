/*
 * Prepares the March 2026 month that the contribution-file tests read, and provides helpers to
 * build more employees on top of it. SetUp first runs the base fixture and returns early when it
 * is skipped. It then fixes the company identity, replaces the insurer and fund rows with known
 * codes, stores both payslips and creates the two work folders. Sel then points a run at the
 * folder that matches its mode. Because Resumen, Empl and Mes only UPDATE existing rows, Clona
 * must run first for each new id. Mov adds movements on days of March 2026.
 */
#pragma once
// The contribution-file tests' month: the payroll tests' March 2026 (company
// 3) with employees 41 (Ana Rojas) and 42 (Luis Soto) computed and stored,
// the family allowance by bracket, the insurers' and funds' Previred codes
// and the work folders of both modes; and the helpers that clone employee 42
// and set a clone's stored amounts, master data, month rows and movements.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "GenPrevired.h"
#include "Marzo2026Fixture.h"
#include "PrevLine.h"

// A file that cannot be opened reads as the marker text and not as empty bytes, so a missing
// output differs from an existing empty file (MonthWithoutPayslips expects QByteArray()).
inline QByteArray Lee(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
  return f.readAll();
}

class GenPreviredTest : public Marzo2026Test {
 protected:
  // The base SetUp must run first; when the base is skipped, none of this month's changes are
  // made.
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    PrevLineDefaults();
    // The company RUT is the prefix of the Previred file name (76543210_202603.txt) and the
    // business name is the name of the DT csv (Comercial Sur Ltda_202603.csv); TearDown clears
    // both.
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    // Without the family allowance by bracket the run stops before any output, as
    // UpFrontChecksAndFolder shows by setting it to 0.
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE idEmpresa=3"));
    // Deleting before inserting lets these ids be inserted with known codes whatever the base
    // month already holds, without clashing with existing rows.
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired) VALUES (1, 'FONASA', '07'), "
                          "(3, 'Colmena', '02')"));
    // Fund 1 with code 02 is the company's fund; UpFrontChecksAndFolder blanks its code to get the
    // missing-code message. Fund 4 is left with an empty code.
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja IN (1, 2, 4)"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (1, 'Los Andes', '02'), "
                          "(2, 'La Araucana', '01'), (4, 'Sin Codigo', '')"));
    // Display names in errors and observations are built from these fields, for example "Rojas
    // Perez, Ana" and "Soto Diaz, Luis".
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='12345678', ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA', "
                          "Sexo=1 WHERE idEmpl=41"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='9876543', ApPaterno='SOTO', ApMaterno='DIAZ', Nombres='LUIS', "
                          "Sexo=0 WHERE idEmpl=42"));
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    // The 30 monthly days are set after the payslips are stored; 30 is the limit that the rich
    // month's days-plus-movements warning compares against (16 + 15 > 30).
    ExecOk(QStringLiteral("UPDATE Sueldos SET DiasMensuales=30 WHERE idEmpresa=3"));
    // Only the mode folders are created here; the run itself must create the month subfolder
    // 2026-03, which UpFrontChecksAndFolder expects to be absent after a stopped run.
    QDir().mkpath(gAppPath + QStringLiteral("/Previred"));
    QDir().mkpath(gAppPath + QStringLiteral("/DTrabajo"));
    // Clears the dialogs shown during setup, so a test's message checks see only its own run.
    TestDialogs().clearShown();
  }
  void TearDown() override {
    // The company globals are reset before the base teardown, so the next test does not inherit
    // this company's RUT or name.
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    Marzo2026Test::TearDown();
  }
  // "PREVIRED" selects the Previred folder; any other mode, such as "DT", selects DTrabajo. The
  // period is always March 2026.
  static PrevSeleccion Sel(const QString& modo = QStringLiteral("PREVIRED")) {
    PrevSeleccion s;
    s.modo = modo;
    s.carpetaTrabajo = gAppPath + (modo == QStringLiteral("PREVIRED") ? QStringLiteral("/Previred")
                                                                       : QStringLiteral("/DTrabajo"));
    s.ano = 2026;
    s.mes = 3;
    return s;
  }
  // Copies employee 42's master row and March rows to a new employee.
  static void Clona(int nuevo) {
    // The key columns (idEmpl, id<table>, idSueldos, idIsapreEmp) are left out of the copied list,
    // so the new id takes the place of idEmpl and the remaining keys are not copied. A failed
    // ASSERT returns only from Clona.
    for (const char* t : {"Empleados", "Sueldos", "IsapreEmp", "Resumen", "EmplHist"}) {
      const QString tabla = QString::fromLatin1(t);
      RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE idEmpl=42"), false);
      ASSERT_TRUE(rs) << t;
      QStringList cols;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString c = rs->FieldName(i);
        if (c.compare(QStringLiteral("idEmpl"), Qt::CaseInsensitive) != 0 &&
            c.compare(QStringLiteral("id") + tabla, Qt::CaseInsensitive) != 0 &&
            c.compare(QStringLiteral("idSueldos"), Qt::CaseInsensitive) != 0 &&
            c.compare(QStringLiteral("idIsapreEmp"), Qt::CaseInsensitive) != 0)
          cols << c;
      }
      CloseRs(rs);
      const QString lista = cols.join(QStringLiteral(", "));
      // For example, Clona(43) on Sueldos runs INSERT INTO Sueldos (idEmpl, a, b) SELECT 43, a, b
      // FROM Sueldos WHERE idEmpl=42 AND AnoMes=202603. Empleados has no month filter.
      ExecOk(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (idEmpl, ") + lista + QStringLiteral(") SELECT ") +
             QString::number(nuevo) + QStringLiteral(", ") + lista + QStringLiteral(" FROM ") + tabla +
             QStringLiteral(" WHERE idEmpl=42") +
             (tabla == QStringLiteral("Empleados") ? QString() : QStringLiteral(" AND AnoMes=202603")));
    }
  }
  // The stored payslip of a clone: every amount the file reads, zero unless
  // given.
  static void Resumen(int id, const char* valores) {
    // The first UPDATE zeroes every amount the file reads and sets 30 days, so nothing copied from
    // employee 42 survives. The second then applies only the given assignments; for example,
    // Resumen(44, "ImponPrev=300000, …") leaves every other column at 0.
    ExecOk(QStringLiteral(
               "UPDATE Resumen SET ImponPrev=0, AFP=0, CotSISEmpr=0, CotSISEmpl=0, AFPCuenta2=0, Isapre=0, "
               "AdicIsapre=0, CCAF=0, SegAcc=0, SegAccEmpl=0, SegAccSanna=0, ImponSanna=0, ImponSegCes=0, "
               "ImponSegCesEmpl=0, SegCes=0, SegCesEmpl=0, AsigFamiliar=0, CargasRetro=0, Pensionado=0, Regimen=0, "
               "TotalHaberes=0, CotTPesado=0, IndemTE=0, MontoCovid=0, AfVolCap=0, AfVolAhorro=0, ImponAfp21227=0, "
               "CotAfp21227=0, CotSis21227=0, CotSalud21227=0, CotCCAF21227=0, CotAcc21227=0, ImponAcc21227=0, "
               "ImponSC21227=0, CotSCesTrab21227=0, CotSCesEmpr21227=0, DiasTrabLib=30 WHERE idEmpresa=3 AND "
               "AnoMes=202603 AND idEmpl=%1")
               .arg(id));
    // valores is a raw SET list read as UTF-8, so names with Ñ reach the database as written.
    ExecOk(QStringLiteral("UPDATE Resumen SET ") + QString::fromUtf8(valores) +
           QStringLiteral(" WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=%1").arg(id));
  }
  // Empleados is not filtered by company or month; each employee's row is changed as a whole.
  static void Empl(int id, const QString& valores) {
    ExecOk(QStringLiteral("UPDATE Empleados SET ") + valores + QStringLiteral(" WHERE idEmpl=%1").arg(id));
  }
  // Any month table keyed by company, month and employee; the change applies only to company 3's
  // March 2026 row.
  static void Mes(const char* tabla, int id, const char* valores) {
    ExecOk(QStringLiteral("UPDATE ") + QLatin1String(tabla) + QStringLiteral(" SET ") + QString::fromUtf8(valores) +
           QStringLiteral(" WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=%1").arg(id));
  }
  // desde and hasta are days of March 2026, turned into serial dates; for example, Mov(48, 13, 1,
  // 31, 350000) covers the whole month with 350,000 in PagoAFC21227. pagoAfc is 0 unless given.
  static void Mov(int id, int tipo, int desde, int hasta, int pagoAfc = 0) {
    ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, PagoAFC21227) "
                          "VALUES (3, %1, 202603, %2, %3, %4, %5)")
               .arg(id)
               .arg(tipo)
               .arg(DiaSerial(2026, 3, desde))
               .arg(DiaSerial(2026, 3, hasta))
               .arg(pagoAfc));
  }

  // Expected files are read from the fixture folder's filings/ subfolder; a missing one reads as
  // the marker text.
  static QByteArray Golden(const char* nombre) { return Lee(FixturePath(QStringLiteral("filings/") + QLatin1String(nombre))); }
};
