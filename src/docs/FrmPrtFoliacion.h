#pragma once
// "Foliar Hojas para Timbraje": prints one sheet per folio with the company's
// identification, checked against the folio counters, and records the end of
// the range as the last printed folio once the sheets were printed (never
// lowering it). "Modificar..." opens the counters (FrmFoliacion).
#include <QDialog>

#include "Controls.h"

class PrintSurface;

class FrmPrtFoliacion : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrtFoliacion(QWidget* parent = nullptr);

  OptionButton* Op_Orientacion1 = nullptr;  // "Op_Orientacion(1)"
  OptionButton* Op_Orientacion2 = nullptr;  // "Op_Orientacion(2)"
  TextBox* Tx_Desde = nullptr;
  TextBox* Tx_Hasta = nullptr;
  CheckBox* Ch_Prt = nullptr;
  TextBox* Tx_UltImpreso = nullptr;
  TextBox* Tx_FUltImpreso = nullptr;
  TextBox* Tx_UltTimbrado = nullptr;
  TextBox* Tx_FUltTimbrado = nullptr;
  TextBox* Tx_UltUsado = nullptr;
  TextBox* Tx_FUltUsado = nullptr;
  CommandButton* Bt_Mod = nullptr;
  CommandButton* Bt_Print = nullptr;
  CommandButton* Bt_Cancel = nullptr;

  void LoadFolios();
  bool ValidaFolios();
  // Prints the range on the program's printer after its dialog; true when
  // every sheet went out.
  bool PrtFolios();
  // "&Imprimir": false when the window stays open.
  bool Imprimir();
  void Modificar();
  int Orientacion() const { return orientacion_; }

 private:
  int orientacion_ = 1;
};

// One folio sheet on the surface at its current page.
void PrtHojaFolio(PrintSurface& p, long folio);

// The menu entry "Imprimir Folios...".
int ShowFrmPrtFoliacion(QWidget* parent);
