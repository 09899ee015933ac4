#pragma once
// "Anexo Caja Compensación": for one month of the open company, the annex
// that goes with the payment to its family compensation fund (CCAF): one row
// per employee with the taxable pay in one of three columns (private health
// insurer; FONASA; former pension regime), the family-allowance bracket,
// dependants and allowance paid; under the grid the totals and the fund's
// contribution at the month's rate, rounded employee by employee. Owners'
// salaries (Patronal) are left out. It stands on the report frame
// (FrmReporte.h), writes nothing and reads the month's company parameters
// into a record of its own.
//
// Menu "&Reportes" > "Anexo Caja Compensación..." (MR_AnexoCaja).
#include "FrmReporte.h"

class FrmAnexoCaja : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmAnexoCaja(QWidget* parent = nullptr);

  // The search.
  void LoadAnexoCaja();
  // The fund's rate of the month shown (0 before a search).
  double PorcCaja() const { return porcCaja_; }

  FlexGrid* GridTot1 = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadAnexoCaja(); }
  QStringList LineasCopia() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;
  QStringList TitulosPrt() const override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Vacia();
  double porcCaja_ = 0;
};

int ShowFrmAnexoCaja(QWidget* parent);
