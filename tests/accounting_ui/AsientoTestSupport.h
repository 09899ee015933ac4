#pragma once
// The journal entry's month: the payroll tests' March 2026 (company 3; 41 and
// 42 computed and stored by the engine) grown to eight payslips in two cost
// centres, with every amount the entry reads written by hand:
//
//   id  name                 RUT         centre  AFP       health plan
//   41  Rojas Lagos, Ana     12.345.678  ADM     Habitat   Banmedica (3)
//   42  Soto Mena, Luis      9.876.543   VTA     Modelo    Fonasa, CCAF part 20,000
//   43  Diaz Ortiz, Pedro    15.000.000  ADM     former regime (-1)  Fonasa
//   44  Vega Pino, Rosa      11.111.111  VTA     Habitat   Colmena Golden Cross (4)
//   45  Mora Salas, Juan     20.000.000  none    Modelo    no plan row
//   46  Paz Rios, Luz        7.000.000   ADM     Habitat   Fonasa; private roll
//   47  Luna Soto, Eva       16.000.000  VTA     Modelo    two rows: Banmedica, then Fonasa
//   48  Araya Bravo, Mario   10.000.000  ADM     Habitat   Fonasa
//
// 41: base 1,000,000, overtime 20,000 + 5,000, gratification 100,000, a bonus
//     of 50,000 (class 1) and a managed bonus of 10,000 (class 2), AFP
//     112,500, health 90,000, unemployment 6,000 / employer 24,000, SIS
//     employer 15,000, accident insurance 9,000, tax 12,000.
// 42: base 800,000, meal 40,000, transport 30,000, allowance 10,000, back
//     allowance 5,000, AFP 80,000, health 56,000 of which CCAF 20,000,
//     unemployment 4,800 / 19,200, CCAF credit 15,000, loan 50,000.
// 43: base 600,000, Sunday pay 12,000 + 3,000, commission 50,000, old-system
//     pension 110,000, health 42,000, days not worked 20,000, lateness 2,000.
// 44: base 900,000, weekly rest 25,000, AFP 99,000 of which SIS 9,000, second
//     account 20,000, health 75,000, APVI 30,000 (20,000 AFP Capital, 10,000
//     Principal), heavy work 5,000, tax 8,000.
// 45: base 300,000, a reduced-hours pact (type 15) with agreed pay 150,000
//     from the 1st (and a second one, 70,000, from the 20th, which the month
//     does not count), AFP 33,000, health 21,000, advance 400,000: SubLiquido
//     -154,000.
// 46: base 2,000,000, AFP 220,000, health 140,000, tax 50,000.
// 47: base 700,000, a suspension (type 13) with employer-paid AFP 7,000,
//     health 3,000 and unemployment 1,000 (employer part 2,000), AFP 70,000,
//     health 60,000, APVC 15,000 / employer 25,000 (Principal), advance 100,000.
// 48: base 1,200,000, AFP 132,000, health 84,000, deductions 100,000 (30,000
//     "@Fin de contrato", 70,000 "Casino"), extra withholding 20,000, 3%
//     retention 6,000, COVID insurance 4,000, employer accident 3,000, tax 30,000.
//
// Annual summaries: 48 also has June 2020 (base 500,000, deductions 80,000 of
// which "@Fin" 2 UF at 28,000 = 56,000) and June 2021 (base 500,000,
// deductions 50,000 of which "@Fin" 40,000 pesos).
#include <QStringList>
#include <memory>
#include <vector>

#include "Marzo2026Fixture.h"

class FrmAsientoContable;
class FlexGrid;

// One journal line as the grid shows it.
struct LineaAsiento {
  QString code, texto, debe, haber, rut, anoMes;
  bool operator==(const LineaAsiento&) const = default;
};
void PrintTo(const LineaAsiento& l, std::ostream* os);

class AsientoFixture : public Marzo2026Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  int ccAdm = 0, ccVta = 0;

  // The window loaded on the working month (its first entry generated).
  std::unique_ptr<FrmAsientoContable> Abre();
  template <class T>
  static T* Ctl(QWidget* f, const char* name) {
    T* c = f->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void Marca(QWidget* f, const char* check, bool on);
  static void Elige(QWidget* f, const char* combo, const QString& texto);
  // Clicks the search button (the choices must have changed).
  static void Genera(QWidget* f);
  // The lines of the grid (rows up to the first without a code) and the totals.
  static std::vector<LineaAsiento> Lineas(QWidget* f);
  static std::pair<QString, QString> Totales(QWidget* f);

 private:
  // A copy of the March row of employee de for employee id and month anoMes.
  static void Clona(const QString& tabla, int de, int id, int anoMes = 202603);
};
