#pragma once
// "Reporte por Centro de Costo Avanzado": one month's stored payslips of the
// open company totalled over the advanced cost centres of one level. Each
// employee's amounts count for a centre of the level with the sum of his
// participations in it and below it (the level's code prefix). Base salary,
// variable pay, earnings, deductions, net pay and the employer's total cost;
// the totals row adds the cells as shown (whole pesos). Employees of the
// private roll count only for a user who may see them, and only the salary
// rows of the user's cost centres. The sums run in one statement: nothing is
// written. It stands on the report frame (src/reports/FrmReporte.h).
//
// Menu "C. Costos Avanzado" > "Reporte por Centro de Costos..."
// (MCA_RepCCostos).
#include "FrmReporte.h"

class Label;

class FrmRepCCostosAdv : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepCCostosAdv(QWidget* parent = nullptr);

  void CalcTotCCostoAdv();

  ComboBox* Cb_Nivel = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Calculadora = nullptr;
  CommandButton* Bt_CCostos = nullptr;
  Label* La_nRec = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { CalcTotCCostoAdv(); }
  QString CopyText() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void CbNivelClick();
};

// The check of the reports of "C. Costos Avanzado" when they open: an open
// company and a user who is not limited to the personnel records (8192).
bool ChkAbreRepCCostosAdv();
// MCA_RepCCostos: the check, then the window.
int ShowFrmRepCCostosAdv(QWidget* parent);
