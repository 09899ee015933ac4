#pragma once
// "Empleados en C. Costo Avanzados": one month's participations of the open
// company's employees in the advanced cost centres, one row per employee and
// centre (RUT, name, centre, percentage), by name, RUT and the centre's
// description. Employees of the private roll only for a user who may see
// them; the salary rows of the user's cost centres only. It stands on the
// report frame (src/reports/FrmReporte.h) and writes nothing.
//
// Menu "C. Costos Avanzado" > "Reporte por Empleados..." (MCA_RepEmpleados).
#include "FrmReporte.h"

class FrmEmplCCAdv : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmEmplCCAdv(QWidget* parent = nullptr);

  void LoadEmplCCAdv();

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadEmplCCAdv(); }
  QString TituloCtrlC() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void BtPrtClick();
};

// MCA_RepEmpleados: the check of ChkAbreRepCCostosAdv, then the window.
int ShowFrmEmplCCAdv(QWidget* parent);
