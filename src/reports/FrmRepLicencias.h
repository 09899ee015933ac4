#pragma once
// "Reporte de Días": the medical leaves, or the days off of one kind (leave
// without pay, leave with pay, absence), that lie wholly within a period,
// one row per stored row with its days and working days, and the totals of
// employees (a RUT next to the same RUT counts once), days and working days.
// The private roll only for a user who may see it; the user's cost centres
// through the salary row of the row's month. It stands on the report frame
// (FrmReporte.h), copies only and writes nothing.
//
// Menu "&Reportes" > "Licencias y Ausencias..." (MR_Dias).
#include "FrmReporte.h"

class TextBox;

class FrmRepLicencias : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepLicencias(QWidget* parent = nullptr);

  void LoadRepDias();
  QString CopyText() const override;

  TextBox* tx_Fecha[2] = {nullptr, nullptr};
  CommandButton* Bt_Fecha[2] = {nullptr, nullptr};
  ComboBox* cb_TList = nullptr;
  TextBox* tx_nEmpl = nullptr;
  TextBox* tx_nDias = nullptr;
  TextBox* tx_nHab = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadRepDias(); }
};

// MR_Dias: the open company, then the window.
int ShowFrmRepLicencias(QWidget* parent);
