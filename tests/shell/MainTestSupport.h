#pragma once
// A database at the program's schema, a logged-in user with every privilege,
// today fixed by the test and the main window's hooks cleared.

#include <QDate>

#include "DbTestSupport.h"

class FrmMain;

class MainDbTest : public DbEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A company row; its first AnoMesEmpr rows are added with AddMes.
  long AddEmpresa(const QString& razonSoc, const QString& rut = QStringLiteral("76543210"), long anoMes = 202301);
  void AddMes(long idEmpresa, long anoMes, int cierre, double porcCaja = 0.006, int rangoSis = 1);
  // March 2024's legal values (UF, AFP Habitat and its rates) and employee 7,
  // Ana Rojas, with her salary row and FONASA health plan of that month.
  void AddEmpleadaDelMes(long idEmpresa);
  long Scalar(const QString& sql) const;
  double Real(const QString& sql) const;
  QString Text(const QString& sql) const;

  QDate today_{2024, 3, 15};
};
