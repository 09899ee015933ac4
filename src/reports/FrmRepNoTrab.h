#pragma once
// "Reporte de Días No Trabajados": for one employee of the open company, the
// medical leaves and the vacations, leaves and absences recorded, filtered by
// calendar year, vacation year and kind, with the vacation working days used;
// beside it the employee's vacation account up to the end of the working month
// (or the termination date when earlier): days used, accrued and progressive
// (DiasVacacionesDevengados, DiasVacacionesUsados), balance and a text that
// explains them. It stands on the report frame (FrmReporte.h) and writes
// nothing.
//
// Menu "&Reportes" > "Días No Trabajados..." (MR_DiasNoTrab).
#include "FrmReporte.h"

class TextBox;
class TextBoxML;
class Label;

class FrmRepNoTrab : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepNoTrab(QWidget* parent = nullptr);

  void LoadReport();

  ComboBox* Cb_Empleados = nullptr;
  CheckBox* Ck_Activos = nullptr;
  ComboBox* Cb_AnoVac = nullptr;
  ComboBox* Cb_Tipo = nullptr;
  TextBox* Tx_Vac = nullptr;
  TextBox* Tx_UsadoDev = nullptr;
  TextBox* Tx_Saldo = nullptr;
  Label* La_Hasta = nullptr;
  TextBoxML* Tx_Info = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadReport(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void FillEmpleados();
  void LoadCuenta(long idEmpl, int16_t& vacaUsadas);
  long finMes_ = 0;  // last day of the working month
};

int ShowFrmRepNoTrab(QWidget* parent);
