#pragma once
// "Anexo Mutual": for one month of the open company, the annex that goes with
// the payment of the work-accident insurance to its Mutual: one row per
// employee with an accident-insurance contribution, the taxable pay split
// between ordinary employees and owners insured as independents (SegAccPat),
// the Ley Sanna base and contribution; under the grid the totals, the
// Mutual's contributions at the month's rate and the Law 21.227
// contributions. "Incluir empleados que tuvieron licencia todo el mes." adds
// the employees on leave the whole month. It stands on the report frame
// (FrmReporte.h), writes nothing and reads the month's company parameters
// into a record of its own.
//
// Menu "&Reportes" > "Anexo Mutual..." (MR_AnexoMutual), for a company with a
// Mutual in the working month.
#include "FrmReporte.h"

class FrmAnexoMutual : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmAnexoMutual(QWidget* parent = nullptr);

  // The search.
  void LoadAnexoMutual();
  QString CopyText() const override;

  CheckBox* Ck_Lic = nullptr;
  FlexGrid* GridTot1 = nullptr;
  FlexGrid* gr_21227 = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadAnexoMutual(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Vacia();
};

int ShowFrmAnexoMutual(QWidget* parent);
