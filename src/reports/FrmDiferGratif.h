#pragma once
// "Diferencias de Gratificaciones": employee by employee, the gratification
// paid in a calendar year (months with a base salary) against the yearly cap
// of 4.75 minimum incomes prorated to the months counted. The amounts paid
// are restated in UTM month by month and brought back to pesos at the UTM of
// the employee's last month; cap and UTM are those of that month. It stands
// on the report frame (FrmReporte.h), with a year box of its own, and writes
// nothing.
//
// Menu "&Reportes" > "Diferencias Gratificaciones..." (MR_DifGratif).
#include <QDate>

#include "FrmReporte.h"

class TextBox;

class FrmDiferGratif : public FrmReporte {
  Q_OBJECT
 public:
  // hoy: the day that proposes the year (the year before until March).
  explicit FrmDiferGratif(QWidget* parent = nullptr, const QDate& hoy = QDate::currentDate());

  // bt_Calc: checks the year, then the search.
  void BtCalcClick();
  // The search; false when it stopped on a missing month value.
  bool LoadReport();

  TextBox* tx_Ano = nullptr;
  CommandButton* bt_Calc = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override;
  QStringList LineasCopia() const override;
};

int ShowFrmDiferGratif(QWidget* parent);
