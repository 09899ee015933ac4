#pragma once
// "Exámenes Mutual": the occupational health examinations of the open
// company's employees (RH_ExamenMutual): type, day, expiry and the protective
// measures. Menu "Exámenes Mutual..." (list mode, examinations of the last
// three months) or FEdit with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CEM_TIPO = 3,  // "Tipo" / "Examen" (values typed before)
  CEM_FECHAN,
  CEM_FECHA,     // "Fecha" / "Exámen"
  CEM_VENCN,
  CEM_VENC,      // "Fecha" / "Vencim."
  CEM_MEDIDAS,   // "Medidas de Protección" (the long text)
  CEM_FLAG,
  CEM_NCOLS
};

class FrmExamenMutual : public FrmRrHhGrid {
  Q_OBJECT
 public:
  explicit FrmExamenMutual(QWidget* parent = nullptr, long idEmpl = 0);
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
  // Portrait: the name, the type and the measures narrower.
  void AnchosPrtRh(std::vector<double>& anchos, bool horizontal) override;
};

int ShowFrmExamenMutual(QWidget* parent);
