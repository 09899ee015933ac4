#pragma once
// "Regiones, Provincias y Comunas": the three geography tables, one level at
// a time, filtered by the region and province chosen above the grid. Rows are
// added and changed (never deleted); "Guardar" writes the changed rows of the
// level in one transaction.
#include <QDialog>

#include "Controls.h"
#include "FEd3Grid.h"

class FrmRegiones : public QDialog {
  Q_OBJECT
 public:
  explicit FrmRegiones(QWidget* parent = nullptr);

  ComboBox* cb_Tipo = nullptr;
  ComboBox* cb_Region = nullptr;
  ComboBox* cb_Provinc = nullptr;
  FEd3Grid* Grid = nullptr;
  CommandButton* bt_Close = nullptr;
  CommandButton* bt_Save = nullptr;
  TextBox* tx_N = nullptr;

  bool HayCambios() const { return hayCambios_; }
  // True once a save has stored rows in this opening.
  bool Guardado() const { return guardado_; }
  bool SaveRegionesGrid();
  int Nivel() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void SetupGrid();
  void CambioNivel();
  void CambioRegion();
  void LoadRegionesGrid(int nivel);
  void FillCbPadre(int cual, long cod);
  bool ChkRepetido(int nivel, int row, long id, long cod, const QString& nombre);
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  void LockCombos(bool on);
  bool PuedeCerrar();
  bool hayCambios_ = false;
  bool guardado_ = false;
  bool cerrando_ = false;
};

// Opens the editor modally (menu "Regiones, Provincias y Comunas...", the
// company window's "Provincias y Comunas...", the commune picker's
// "Mantención..."): 1 when rows were stored, 2 otherwise.
int ShowFrmRegiones(QWidget* parent);
