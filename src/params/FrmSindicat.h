#pragma once
// "Sindicatos": the open company's trade unions, numbered 1 to 10 (the number
// is what employees and the union-dues items refer to). Ten fixed rows; a RUT
// emptied with its name deletes the union; "Aceptar" checks and writes every
// change in one transaction.
#include <QDialog>
#include <memory>

#include "Controls.h"
#include "FEd3Grid.h"

class MesGrid;

class FrmSindicat : public QDialog {
 public:
  explicit FrmSindicat(QWidget* parent = nullptr);
  ~FrmSindicat() override;

  FEd3Grid* Grid = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;

  static constexpr int kColKey = 3;
  static constexpr int kColFlag = 4;

  // "Aceptar": checks, writes, closes; false when it stopped (window open).
  bool Aceptar();

 private:
  void LoadGrid();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  bool ValidaGrid();
  std::unique_ptr<MesGrid> mg_;
};

// The menu entry: opens the window modally.
int ShowFrmSindicat(QWidget* parent);
