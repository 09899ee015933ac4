#pragma once
// "Nivel Máximo Centros de Costo Avanzados": the maximum depth (1 to 5) of
// the open company's tree. Only last-level centres take participations, so
// when the company has some and the depth changes, all of them go, in every
// month, after two questions: the deletion and the new depth are one
// transaction. Opened by the tree window's "Cambiar"; its effect is read
// from gCCostosAdvCfg.NivMax.
#include <QDialog>
#include <cstdint>

class CommandButton;
class TextBox;

class FrmNivMaxCCostosAdv : public QDialog {
  Q_OBJECT
 public:
  explicit FrmNivMaxCCostosAdv(QWidget* parent = nullptr);
  // Aceptar: true when the dialog closed (changed or nothing to change).
  bool Aceptar();
  // Stores the depth (deleting the company's participations first with
  // borraPart) in one transaction, then the settings and the mask. False
  // after the message of a failure.
  bool SetNivMax(int16_t n, bool borraPart = false);

  TextBox* Tx_NivMax = nullptr;
  CommandButton* Bt_OK = nullptr;
  CommandButton* Bt_Cancel = nullptr;
};
