#pragma once
// "Listado de trabajadores": the open company's employees, one row each, with
// identity, code, post, contract, address, contact, birth, nationality,
// health insurer, pension fund and union date, and (for active employees)
// the salary, allowances and cost centre of their latest salary month. One
// cost centre (through that month's salary row) or, for a user without a
// cost-centre restriction, the inactive employees too; the private roll only
// for a user who may see it. Printed in landscape, copied with a title. It
// stands on the report frame (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Listado de Trabajadores..." (MR_Empleados).
#include "FrmReporte.h"

class Label;
class TextBox;

class FrmRepEmpleados : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepEmpleados(QWidget* parent = nullptr);

  void LoadRepEmpl();
  QString CopyText() const override;

  CheckBox* ck_Todos = nullptr;
  Label* la_nEmpl = nullptr;
  TextBox* tx_Info = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadRepEmpl(); }
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void GridSelChange();
};

// The latest salary month of each employee, as a table to join:
// (idEmpresa, idEmpl, AnoMes).
QString SqlUltMesSueldo();

// MR_Empleados: the open company and the reports privilege, then the window.
int ShowFrmRepEmpleados(QWidget* parent);
