#pragma once
// "Antecedentes Licencia Médicas por Accidente de Trabajo": the leaves after
// accidents of the open company's employees (RH_AccidenteTrabajo): kind and
// classification, the rest period and its days, the discharge and the
// pathology. Menu "Accidentes de Trabajo..." (list mode, rest periods that
// began in the last three months) or FEdit with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CAT_TIPO = 3,   // "Tipo" / "Accidente" (ListaTipoAccidente)
  CAT_TIPOCOD,
  CAT_CLASIF,     // "Clasif." / "Accidente" (ListaClasifAccidente)
  CAT_CLASIFCOD,
  CAT_INICIO,     // "Fecha" / "Inicio Rep."
  CAT_INICION,
  CAT_TERMINO,    // "Fecha" / "Término"
  CAT_TERMINON,
  CAT_ALTA,       // "Fecha" / "Alta"
  CAT_ALTAN,
  CAT_DIAS,       // "Días" / "Reposo"
  CAT_PATOLOGIA,  // "Patología" (the long text)
  CAT_FLAG,
  CAT_NCOLS
};

class FrmAccidenteTrab : public FrmRrHhGrid {
  Q_OBJECT
 public:
  explicit FrmAccidenteTrab(QWidget* parent = nullptr, long idEmpl = 0);
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
  // The days of rest follow the two days of the period.
  bool DespuesEditarRh(int row, int col, QString& text) override;
};

int ShowFrmAccidenteTrab(QWidget* parent);
