#pragma once
// "Centros de Costo": the open company's cost centres (code as registered
// with Previred, description, current flag). Rows are typed top-down, toggled
// current or not by a click on "Vig.", marked for deletion when no salary
// row uses them; "Aceptar" writes every change in one transaction.
#include <QDialog>
#include <memory>
#include <cstdint>
#include <vector>

#include "Controls.h"
#include "FEd3Grid.h"

class MesGrid;

class FrmCCostos : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCCostos(QWidget* parent = nullptr);
  ~FrmCCostos() override;

  FEd3Grid* Grid = nullptr;
  TextBoxML* tx_Info = nullptr;
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;

  static constexpr int kColKey = 3;
  static constexpr int kColFlag = 4;

  // "Aceptar": writes and closes; false when the save stopped (window open).
  bool Aceptar();
  void Eliminar();

 private:
  void LoadCCostos();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  std::vector<uint8_t> maxLens_;
  std::unique_ptr<MesGrid> mg_;
};

// The menu entry: opens the window modally.
int ShowFrmCCostos(QWidget* parent);
