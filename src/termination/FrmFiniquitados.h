#pragma once
// "Lista de Empleados Finiquitados o Contratados del mes": the employees of
// the open company terminated ("Finiquitados"), hired ("Contratados") or
// either in a month who have a payslip of that month (in a cost centre the
// user may see; the private roll only with that right), with the net pay
// and, for terminations, the cause and the settlement total recorded for the
// termination movement. "Finiquito" opens the settlement proposal of the
// chosen row. It stands on the report frame (FrmReporte.h) and writes
// nothing.
//
// Menu "&Reportes" > "Finiquitados o Contratados..." (MR_Finiquitados).
#include <functional>

#include "FrmReporte.h"

class TextBox;

class FrmFiniquitados : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmFiniquitados(QWidget* parent = nullptr);

  void LoadGrid();
  // "Finiquito": the question, then the settlement window of the row.
  void BtFiniquitoClick();
  // Opens the settlement window for the employee (the id as text); by
  // default ShowFrmFiniquito.
  std::function<void(const QString&)> AbreFiniquito;

  CheckBox* Ck_Finiq = nullptr;
  CheckBox* Ck_Contrat = nullptr;
  CommandButton* bt_Finiquito = nullptr;
  TextBox* tx_N = nullptr;
  TextBox* tx_Info = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadGrid(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void BtBuscarClick();
};

int ShowFrmFiniquitados(QWidget* parent);
