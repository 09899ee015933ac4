#pragma once
// "Listado de Centros de Costo Avanzados": the open company's centres down
// to a chosen level, ordered by code and indented by level, first-level
// centres in bold and each first-level branch after an empty line; printed
// on the shared grid printer or copied to the clipboard. Reads only.
#include <QDialog>

class ComboBox;
class CommandButton;
class FlexGrid;
class PrintTarget;

class FrmLstCCostosAdv : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLstCCostosAdv(QWidget* parent = nullptr);
  void LoadLstCCostosAdv();
  // Prints on target (the printer for Bt_Print); the printer's result.
  int Imprime(PrintTarget& target);

  ComboBox* Cb_Nivel = nullptr;
  CommandButton* Bt_Print = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* Bt_Cancel = nullptr;
  FlexGrid* Grid = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetupGrid();
  void SetPrtLstCC();
};
