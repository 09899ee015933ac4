#pragma once
// The payroll tests' March 2026 month (company 3, working month March,
// employees 41 and 42 with salary rows for January to March), with the
// names, RUTs and flags the emission windows list and a third employee:
//   41 ROJAS DIAZ, ANA      RUT  9.000.000-4  Habitat, private insurer 3
//   42 SOTO PEREZ, BRUNO    RUT 12.000.000-4  Modelo, FONASA
//   43 ALVAREZ MENA, CARLA  RUT 10.500.000-6  Habitat, FONASA (March only)

#include <QProcess>
#include <QStringList>

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Marzo2026Fixture.h"
#include "Privilegios.h"
#include "RegLiqEmpl.h"
#include "SaveLiq.h"
#include "Liquidacion.h"

// The standard output of a command-line tool (pdftotext, pdfimages...).
inline QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class EmisionTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gEmprRangoAnoMes = {202601, 202603};
    Persona(41, "9000000", "ANA", "ROJAS", "DIAZ");
    Persona(42, "12000000", "BRUNO", "SOTO", "PEREZ");
    Empleado(43, QStringLiteral("CARLA ALVAREZ"), 91, 1);
    Persona(43, "10500000", "CARLA", "ALVAREZ", "MENA");
    Sueldo(43, 202603, 600000, 0);
    // The year holds its holidays (New Year's Day): the run has nothing to warn of.
    ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2026, 1, 1)));
  }
  void TearDown() override {
    gPrivilegios = 0;
    gVerRolPrivado = false;
    gEmprRangoAnoMes = {};
    gRegLiqEmpl = RegLiqEmpl{};
    Marzo2026Test::TearDown();
  }
  static void Persona(int id, const char* rut, const char* nombres, const char* paterno, const char* materno) {
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='%1', Nombres='%2', ApPaterno='%3', ApMaterno='%4', Codigo=' ', "
                          "Activo=1, RolPrivado=0, Patronal=0, SegAccPat=0 WHERE idEmpl=%5")
               .arg(QString::fromLatin1(rut), QString::fromLatin1(nombres), QString::fromLatin1(paterno),
                    QString::fromLatin1(materno))
               .arg(id));
  }
  // Computes and stores an employee-month directly through the engine.
  static void Guarda(int idEmpl, int anoMes) {
    RegLiqEmpl r;
    r.idEmpl = idEmpl;
    r.AnoMes = anoMes;
    ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false));
    r.GrabaResumen = true;
    ASSERT_TRUE(SaveLiqResumen(r));
  }
  static long Cuenta(const QString& sql) { return static_cast<long>(ScalarDbl(sql)); }
};
