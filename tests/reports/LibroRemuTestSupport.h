#pragma once
// The salary book's month: the payroll tests' March 2026 (company 3, two
// employees computed and stored by the engine) grown to seven employees in two
// cost centres, on both engines.
//
// Computed by the engine, January to March (gAnoMesActual moved month by
// month): 41 Rojas Lagos, Ana (centre ADM; 2,000,000, Habitat, plan 4.5 UF)
// and 42 Soto Mena, Luis (centre VTA; 800,000, Modelo, public fund; a loan of
// 50,000 in March). Then a reliquidation of 300,000 (contributable only) paid
// in March for 42's January to March, and 42's March computed again.
//
// Stored rows written for the cases the engine does not reach here (every
// amount the book reads set, the rest copied from 42's row):
//   43 Diaz Ortiz, Pedro: March, centre ADM, former regime (Regimen 1), a
//      payslip of version 44118 with family allowance 10,000 + 2,000 back
//      pay counted in its non-taxable 12,000; DiasTrabLib NULL;
//      RolPrivado NULL.
//   44 Vega Pino, Rosa: March, centre VTA, version 44119, allowance 8,000,
//      a Law 21.227 type-13 month, days not worked 100,000, bonuses of class
//      3 (20,000) and 4 (15,000).
//   45 Mora Salas, Juan: left on 15 February 2026; February as 42's, March
//      with base 0; no centre.
//   46 Paz Rios, Luz: NoLibroRemu; March.
//   47 Luna Soto, Eva: private roll; March as 42's before the reliquidation;
//      centre ADM; a February salary row without payslip.
#include <QMap>
#include <QVariant>

#include "Marzo2026Fixture.h"

class LibroRemuFixture : public Marzo2026Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  int ccAdm = 0, ccVta = 0;

  // Writes a Resumen row for (idEmpl, anoMes) from the row of (deEmpl,
  // deAnoMes) with the columns of set replaced (names compared without case).
  static void ClonaResumen(int deEmpl, int deAnoMes, int idEmpl, int anoMes, const QMap<QString, QVariant>& set);
  static void Nombre(int id, const char* paterno, const char* materno, const char* nombres);
};
