#pragma once
// "Información de Folios": the open company's folio counters (last printed,
// stamped and used folio, each with its date) corrected under the rules
// used <= stamped <= printed and a date for each counter, or set back to zero
// with "Limpiar datos". "Aceptar" writes them in one transaction (privilege 16).
#include <QDialog>
#include <array>

#include "Controls.h"

class GrabaTx;

class FrmFoliacion : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFoliacion(QWidget* parent = nullptr);

  // Shows the window: 1 saved, 2 "Cancelar", 0 closed otherwise.
  int FEdit();

  TextBox* Tx_UltImpreso = nullptr;
  TextBox* Tx_UltTimbrado = nullptr;
  TextBox* Tx_UltUsado = nullptr;
  TextBox* Tx_FUltImpreso = nullptr;
  TextBox* Tx_FUltTimbrado = nullptr;
  TextBox* Tx_FUltUsado = nullptr;
  std::array<CommandButton*, 3> Bt_SelFecha{};
  CommandButton* Bt_Clear = nullptr;
  CommandButton* Bt_Ok = nullptr;
  CommandButton* Bt_Cancel = nullptr;

  bool ValidaTimbraje();
  // "Aceptar": false when the window stays open.
  bool Aceptar();
  void Limpiar();
  int Resultado() const { return resultado_; }

 private:
  void LoadCampos();
  int resultado_ = 0;
  bool limpio_ = false;
};

// Inside a save: the open company's Timbraje row, inserted when missing.
void TimbrajeAseguraFila(GrabaTx& tx);
