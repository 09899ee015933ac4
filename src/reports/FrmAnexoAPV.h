#pragma once
// "Anexo Ahorro Previsional Voluntario": for one month of the open company,
// one row per voluntary-savings registration of the month (APVEmp) whose
// employee has a stored payslip, ordered by institution, with the savings
// (APV) and agreed deposit ("Dep. Conv.") in pesos of that registration, and
// one total line. "(Todas)" or one institution. It stands on the report
// frame (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Anexo APV..." (MR_AnexoAPV).
#include "FrmReporte.h"

class FrmAnexoAPV : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmAnexoAPV(QWidget* parent = nullptr);

  // The search.
  void LoadAnexoApv();

  ComboBox* Cb_APV = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadAnexoApv(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;
};

int ShowFrmAnexoAPV(QWidget* parent);
