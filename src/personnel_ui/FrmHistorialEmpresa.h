#pragma once
// "Historial en la Empresa": the periods of the open company's employees
// within it (RH_HistorialEmpresa, any number per employee): site, cost
// centre, start and end days, position, cause of termination and how far the
// employee complies with the safety rules. Menu "Historial en la
// Empresa..." (list mode, periods begun in the last three months) or FEdit
// with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CHE_OBRA = 3,   // "Nombre Obra" (values typed before)
  CHE_CCOSTOCOD,  // IdCCosto
  CHE_CCOSTO,     // "Centro de Costo" (the open company's cost centres)
  CHE_INICIO,     // "Fecha" / "Inicio"
  CHE_INICION,    // its day number
  CHE_TERMINO,    // "Fecha" / "Término"
  CHE_TERMINON,   // its day number
  CHE_CARGO,      // "Cargo" (values typed before)
  CHE_CAUSAL,     // "Causal de" / "Finiquito" (values typed before; the box)
  CHE_NORMASCOD,  // CumpleNormas
  CHE_NORMAS,     // "Cumple Normas" / "de Seguridad" (ListaCumpleNormas)
  CHE_FLAG,
  CHE_NCOLS
};

class FrmHistorialEmpresa : public FrmRrHhGrid {
  Q_OBJECT
 public:
  // idEmpl 0: all employees (list mode).
  explicit FrmHistorialEmpresa(QWidget* parent = nullptr, long idEmpl = 0);
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
};

int ShowFrmHistorialEmpresa(QWidget* parent);
