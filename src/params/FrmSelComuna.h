#pragma once
// "Seleccionar Comuna": picks one commune, region by region, and hands back
// its three codes (Previred, payroll book, mass contracts).
#include <QDialog>
#include <cstdint>
#include <memory>

#include "ClsCombo.h"
#include "Controls.h"

class FrmSelComuna : public QDialog {
  Q_OBJECT
 public:
  explicit FrmSelComuna(QWidget* parent = nullptr);

  // Preselects the commune of the given codes (the commune code first, else
  // the LRE code, else the mass-contracts code) and shows the window modally.
  // 1 when a commune was picked (the three codes then hold its codes; a code
  // the commune lacks comes back 0), 2 otherwise (the codes unchanged).
  int16_t FSelect(int32_t& codComuna, int32_t& codDT, int16_t& codDT2);

  ComboBox* cb_Region = nullptr;
  ListBox* ls_Comuna = nullptr;
  CommandButton* bt_Select = nullptr;
  CommandButton* bt_Cancel = nullptr;
  CommandButton* bt_Mant = nullptr;
  Label* la_Previ = nullptr;
  Label* la_CodDT = nullptr;
  Label* la_CodDT2 = nullptr;

  int16_t Resultado = 2;
  int32_t CodComunaSel = 0;
  int32_t CodDTSel = 0;
  int16_t CodDT2Sel = 0;

  // Before FSelect shows the window (tests): runs with the window loaded.
  std::function<void(FrmSelComuna&)> onShown;

 private:
  void LoadRegiones();
  void CambioRegion();
  void MuestraCodigos();
  void Seleccionar();
  void Mantencion();
  std::unique_ptr<ClsCombo> comunas_;
};
