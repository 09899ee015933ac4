#pragma once
// "Filtro Trabajadores": the open company's employees with a salary row in a
// month who meet one condition: the additional 3% retention of the month
// (with the amount retained and, from two rows on, its total), the COVID-19
// insurance of the month, or affiliation to the unemployment insurance
// (codes 1 and 7). The salary rows of the user's cost centres only; the
// private roll only for a user who may see it. Printed in landscape, copied
// with a title. It stands on the report frame (FrmReporte.h) and writes
// nothing.
//
// Menu "&Reportes" > "Filtro Trabajadores..." (MR_Filtros).
#include "FrmReporte.h"

class TextBox;

class FrmFiltroEmpleados : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmFiltroEmpleados(QWidget* parent = nullptr);

  void LoadFiltroEmpl();
  QString CopyText() const override;

  ComboBox* cb_Filtro = nullptr;
  TextBox* tx_N = nullptr;
  TextBox* tx_Info = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadFiltroEmpl(); }
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;
};

// MR_Filtros: the open company, then the window.
int ShowFrmFiltroEmpleados(QWidget* parent);
