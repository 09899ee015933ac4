#pragma once
// "Detalle Término Relación Laboral": for one employee, the legal cause and
// the written-notice date of each termination movement (table CausaFiniq,
// one row per movement). A row is started by picking the movement's end date,
// then the notice date is typed and the article picked. "Aceptar" checks the
// rows and writes every changed one in one transaction; nothing is deleted
// here (the movement window deletes a movement's cause with the movement).
#include <QDialog>
#include <memory>

#include "ClsCombo.h"
#include "Controls.h"
#include "FEd3Grid.h"

class MesGrid;

class FrmCausalFin : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCausalFin(QWidget* parent = nullptr);
  ~FrmCausalFin() override;

  // Shows the window modally for the employee; new rows get anoMes. 1 when
  // "Aceptar" stored the rows, 2 when the window was closed otherwise.
  int FEdit(long anoMes, long idEmpl);
  // The load of FEdit without showing the window (tests drive it then).
  void Prepara(long anoMes, long idEmpl);
  // "Aceptar": checks and stores; false (window open, edits kept) when it
  // refused or the save failed.
  bool Aceptar();
  int Resultado() const { return resultado_; }

  static constexpr int kColTermino = 0, kColAviso = 1, kColArtic = 2, kColCausal = 3, kColIdMov = 4, kColFAviso = 5,
                       kColCod = 6, kColKey = 7, kColFlag = 8;
  static constexpr int kFila0 = 2;  // first data row

  TextBox* tx_Rut = nullptr;
  TextBox* tx_Nombre = nullptr;
  FEd3Grid* Grid = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;
  TextBoxML* tx_Info = nullptr;

 private:
  void SetupGrid();
  void LoadGrid();
  bool ValidaGrid();
  bool SaveGrid();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  std::unique_ptr<MesGrid> mg_;
  ClsCombo causas_;
  long anoMes_ = 0;
  long idEmpl_ = 0;
  int resultado_ = 2;
};
