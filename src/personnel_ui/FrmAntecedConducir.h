#pragma once
// "Antecedentes de Conducir": the driving licence of the open company's
// employees (RH_AntecedConducir, one record per employee): class,
// municipality, last control, expiry, the driver's record sheet and the
// restrictions. Menu "Antecedentes de Conducir..." (list mode, expiry in the
// last three months) or FEdit with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CAC_TIPO = 3,     // "Tipo" / "Licencia" (ListaTipoLicencia)
  CAC_TIPOCOD,      // its code
  CAC_MUNI,         // "Municipalidad" (values typed before)
  CAC_CONTROLN,     // last control, day number
  CAC_CONTROL,      // "Fecha" / "Ült. Control"
  CAC_VENCN,        // expiry, day number
  CAC_VENC,         // "Fecha" / "Vencimiento"
  CAC_HOJAVIDA,     // "Hoja Vida" / "Conducir" (yes/no)
  CAC_RESTRIC,      // "Restricciones" (the long text)
  CAC_FLAG,
  CAC_NCOLS
};

class FrmAntecedConducir : public FrmRrHhGrid {
  Q_OBJECT
 public:
  // idEmpl 0: all employees (list mode).
  explicit FrmAntecedConducir(QWidget* parent = nullptr, long idEmpl = 0);
  // Opens the window modally for one employee (0: all).
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
};

int ShowFrmAntecedConducir(QWidget* parent);
