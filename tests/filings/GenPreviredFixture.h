#pragma once
// The contribution-file tests' month: the payroll tests' March 2026 (company
// 3) with employees 41 (Ana Rojas) and 42 (Luis Soto) computed and stored,
// the family allowance by bracket, the insurers' and funds' Previred codes
// and the work folders of both modes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "EmprActual.h"
#include "GenPrevired.h"
#include "Marzo2026Fixture.h"
#include "PrevLine.h"

inline QByteArray Lee(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
  return f.readAll();
}

class GenPreviredTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    PrevLineDefaults();
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE idEmpresa=3"));
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired) VALUES (1, 'FONASA', '07'), "
                          "(3, 'Colmena', '02')"));
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja IN (1, 2, 4)"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (1, 'Los Andes', '02'), "
                          "(2, 'La Araucana', '01'), (4, 'Sin Codigo', '')"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='12345678', ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA', "
                          "Sexo=1 WHERE idEmpl=41"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Rut='9876543', ApPaterno='SOTO', ApMaterno='DIAZ', Nombres='LUIS', "
                          "Sexo=0 WHERE idEmpl=42"));
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    ExecOk(QStringLiteral("UPDATE Sueldos SET DiasMensuales=30 WHERE idEmpresa=3"));
    QDir().mkpath(gAppPath + QStringLiteral("/Previred"));
    QDir().mkpath(gAppPath + QStringLiteral("/DTrabajo"));
    TestDialogs().clearShown();
  }
  void TearDown() override {
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    Marzo2026Test::TearDown();
  }
  static PrevSeleccion Sel(const QString& modo = QStringLiteral("PREVIRED")) {
    PrevSeleccion s;
    s.modo = modo;
    s.carpetaTrabajo = gAppPath + (modo == QStringLiteral("PREVIRED") ? QStringLiteral("/Previred")
                                                                       : QStringLiteral("/DTrabajo"));
    s.ano = 2026;
    s.mes = 3;
    return s;
  }
  static QByteArray Golden(const char* nombre) { return Lee(FixturePath(QStringLiteral("filings/") + QLatin1String(nombre))); }
};
