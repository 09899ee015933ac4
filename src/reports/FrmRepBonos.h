#pragma once
// "Reporte de Bonos" and "Reporte de Descuentos Varios": the bonuses
// (Bonos and the bonuses by type of BonosAdm, both listed) or the
// miscellaneous deductions (Descuentos) entered for a month or the twelve
// months of a year, for one employee or all and one cost centre or all,
// ordered (and subtotalled) by employee or by description, with a total.
// Amounts not worked out in pesos make their group "no calculado". Employees
// of the private roll only for a user who may see them; the cost centre is
// that of the row's month salary row. Choosing an employee and an order
// needs privilege 16. They stand on the report frame (FrmReporte.h) and
// write nothing.
//
// Menu "&Reportes" > "Bonos..." (MR_Bonos), "Descuentos Varios..." (MR_Desctos).
#include <memory>

#include "FrmReporte.h"

class ClsCombo;
class Label;

class FrmRepBonos : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepBonos(QWidget* parent = nullptr);
  ~FrmRepBonos() override;

  // Rebuilds the employee list for the period and cost centre chosen.
  void FillCbEmpl();
  void LoadRepBonos();

  ComboBox* cb_Empl = nullptr;
  ComboBox* cb_Order = nullptr;
  Label* La_nRec = nullptr;

 protected:
  FrmRepBonos(bool desctos, QWidget* parent);
  void SetupGrid() override;
  void Cargar() override { LoadRepBonos(); }
  void AjustaPrt(ClsPrtFlxGrid& prt) override;

 private:
  void EnabBotones(bool shown);
  QString Sql(long periodo, bool anual, int orden, long idCCosto, long idEmpl) const;

  bool desctos_ = false;
  std::unique_ptr<ClsCombo> empl_;
};

class FrmRepDesctos : public FrmRepBonos {
  Q_OBJECT
 public:
  explicit FrmRepDesctos(QWidget* parent = nullptr) : FrmRepBonos(true, parent) {}
};

// MR_Bonos, MR_Desctos: the open company, then the window.
int ShowFrmRepBonos(QWidget* parent);
int ShowFrmRepDesctos(QWidget* parent);
