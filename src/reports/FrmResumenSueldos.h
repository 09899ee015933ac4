#pragma once
// "Remuneraciones  mensuales": one employee's stored pay for one calendar
// year of the open company, a row per month (base salary, other taxable pay,
// total taxable pay, pension base, contributions, the single tax's base and
// tax, exempt and non-taxable pay, days worked) and a totals row. It stands
// on the report frame (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Remuneraciones mensuales..." (MR_ResSueldos).
#include "FrmReporte.h"

class TextBox;

class FrmResumenSueldos : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmResumenSueldos(QWidget* parent = nullptr);

  // The search.
  void LoadResSueldosAno();

  ComboBox* cb_Empleados = nullptr;
  CheckBox* Ck_Activos = nullptr;
  TextBox* Tx_RUT = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadResSueldosAno(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;

 private:
  void FillEmpleados(long ano, bool inclNoLibro);
  void MuestraRut();
  bool cambioAno_ = false, cambioActivos_ = false;
  bool ocupado_ = false;
};

int ShowFrmResumenSueldos(QWidget* parent);
