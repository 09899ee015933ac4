#pragma once
// "Listado de Rentas": for one month, every active employee of the open
// company with hire date, position, the cost centre and base salary ("Renta")
// of the month's stored payslip (empty without one), with the count and the
// sum of the base salaries. "(Sub Totales)" lists the centres one after the
// other, each closed by a bold subtotal row. It stands on the report frame
// (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Listado de Rentas..." (MR_RepRentas).
#include "FrmReporte.h"

class FrmRepRenta : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepRenta(QWidget* parent = nullptr);

  // The item data of "(Sub Totales)" in the cost-centre list.
  static constexpr long kSubTotales = -3;

  // The search.
  void LoadRentas();

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadRentas(); }
  QString TituloCtrlC() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;
};

int ShowFrmRepRenta(QWidget* parent);
