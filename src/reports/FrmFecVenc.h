#pragma once
// "Fechas por Vencer": the dates that fall due around the working month (from
// the first day of the month two months before it to the last day of the
// month after it, both bounds excluded): contract ends (not indefinite), the
// end of family dependants, driving licences and medical examinations, each
// with the days to go or gone by since today. Active employees of the open
// company; the private roll only for a user who may see it, and the user's
// cost centres through the employee's latest salary month. It stands on the
// report frame (FrmReporte.h), loads when it opens, copies only and writes
// nothing.
//
// Menu "&Reportes" > "Fechas por Vencer..." (MR_FecVenc).
#include "FrmReporte.h"

class Label;
class TextBox;

class FrmFecVenc : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmFecVenc(QWidget* parent = nullptr);

  void LoadFecVenc();
  QString CopyText() const override;

  Label* la_Fecha = nullptr;
  TextBox* tx_Info = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadFecVenc(); }
};

// The sentence of a date n days away (negative: gone by) after its prefix.
QString FraseVence(const QString& prefijo, long n);

// MR_FecVenc: the open company, then the window.
int ShowFrmFecVenc(QWidget* parent);
