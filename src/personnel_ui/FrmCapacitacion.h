#pragma once
// "Capacitación": the training courses of the open company's employees
// (RH_Capacitacion, any number per employee): description, hours,
// institution, start and end days and the "Sence" mark. Menu
// "Capacitación..." (list mode, courses begun in the last three months) or
// FEdit with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CCA_DESC = 3,   // "Descripción" (the long text shown in the box)
  CCA_HORAS,      // "Horas", "#,##0"
  CCA_INST,       // "Institución"
  CCA_INICIO,     // "Fecha" / "Inicio"
  CCA_INICION,    // its day number
  CCA_TERMINO,    // "Fecha" / "Término"
  CCA_TERMINON,   // its day number
  CCA_SENCE,      // "Sence" (yes/no)
  CCA_FLAG,
  CCA_NCOLS
};

class FrmCapacitacion : public FrmRrHhGrid {
  Q_OBJECT
 public:
  // idEmpl 0: all employees (list mode).
  explicit FrmCapacitacion(QWidget* parent = nullptr, long idEmpl = 0);
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
  bool DespuesEditarRh(int row, int col, QString& text) override;
};

int ShowFrmCapacitacion(QWidget* parent);
