#pragma once
// "Vacaciones": the vacation balance of every employee on the payroll of a
// month (a salary row of that month in a cost centre the user may see),
// worked out up to the month's last day, or to the termination date when
// earlier: days accrued and progressive days (DiasVacacionesDevengados), the
// days used before the company's records (VacaUsadas) and since
// (DiasVacacionesUsados), and the balance. It stands on the report frame
// (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Vacaciones..." (MR_Vacaciones).
#include "FrmReporte.h"

class CheckBox;
class Label;

class FrmVacaciones : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmVacaciones(QWidget* parent = nullptr);

  void LoadReport();

  CheckBox* ck_Vig = nullptr;
  Label* La_Vacac = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadReport(); }
  QStringList LineasCopia() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void BtPrtClick();
};

int ShowFrmVacaciones(QWidget* parent);
