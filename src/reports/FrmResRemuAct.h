#pragma once
// "Resumen Rentas Actualizadas (F 1887)": one row per worker of the open
// company for a calendar year with the year's incomes, taxes and
// contributions summed from the stored payslips, each beside its sum updated
// by the months' monetary update factors (FactorAct of the month's UF row),
// the working-time code and net income of each month, and the year's days
// off. It stands on the report frame (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Rentas Actualizadas según Factor..." (MR_RentaAct).
#include <QString>

#include "FrmReporte.h"

class CheckBox;
class Label;

class FrmResRemuAct : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmResRemuAct(QWidget* parent = nullptr);

  // The search.
  void CalcRentasAct();
  int NFilas() const { return nFilas_; }

  CheckBox* ck_AgrupRut = nullptr;
  Label* La_Fact = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { CalcRentasAct(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void ImprimirOficio();
  int nFilas_ = 0;
};

int ShowFrmResRemuAct(QWidget* parent);
