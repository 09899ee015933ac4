#pragma once
// "Tabla de Impuestos 2da Categoría": the month's income-tax brackets (table
// Impuestos), shown and regenerated from the month's UTM ("Actualizar", which
// needs privilege 256 and an open month, and writes in one transaction).
#include <QDialog>
#include <memory>

#include "Controls.h"
#include "FEd3Grid.h"

class MesGrid;

class FrmImpuesto : public QDialog {
 public:
  explicit FrmImpuesto(QWidget* parent = nullptr);
  ~FrmImpuesto() override;

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  CommandButton* Bt_Upd = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

  long AnoMes() const;
  void Buscar();
  void Actualizar();
  bool ValidaImpuestos();

 private:
  void SetupGrid();
  void LoadImpuestos();
  void SetGridActivo(bool cargado);
  std::unique_ptr<MesGrid> mg_;
};

// The menu entry "&Impuestos...".
int ShowFrmImpuesto(QWidget* parent);
