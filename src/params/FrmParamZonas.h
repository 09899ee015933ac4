#pragma once
// "Parámetros de Rebaja por Zonas Extremas": the rebate percentage and cap of
// each extreme zone for one month (table ParamZonas, shared by every
// company). Changes are written at "Aceptar" in one transaction, together
// with the deletion of the payslips they make stale in every company that
// has not closed the month.
#include <QDialog>
#include <memory>

#include "Controls.h"
#include "FEd3Grid.h"
#include "MesGrid.h"

class FrmParamZonas : public QDialog {
  Q_OBJECT
 public:
  explicit FrmParamZonas(QWidget* parent = nullptr);
  ~FrmParamZonas() override;

  CommandButton* Bt_Zonas = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_Copy = nullptr;
  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  FEd3Grid* Grid = nullptr;

  bool MesCerrado() const;
  long AnoMesCargado() const;
  bool Aceptar();
  void Copiar();
  void Eliminar();
  void Buscar();

 private:
  void LoadZonas();
  void LoadParamZonas(bool copia, long anoMes);
  bool ValidaGrid();
  std::unique_ptr<MesGrid> mg_;
};

// The menu entry "Parámetros de Rebaja por Zona...".
int ShowFrmParamZonas(QWidget* parent);
