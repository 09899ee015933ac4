#pragma once
// "Parámetros de Rebaja por Zonas Extremas": the rebate percentage and cap of
// each extreme zone for one month (table ParamZonas, shared by every
// company). Changes are written at "Aceptar" in one transaction, together
// with the deletion of the payslips they make stale in every company that
// has not closed the month.
#include <QDialog>
#include <QList>

#include "Controls.h"
#include "FEd3Grid.h"
#include "GridMesParam.h"

class FrmParamZonas : public QDialog {
  Q_OBJECT
 public:
  explicit FrmParamZonas(QWidget* parent = nullptr);

  CommandButton* Bt_Zonas = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_Copy = nullptr;
  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  FEd3Grid* Grid = nullptr;

  bool MesCerrado() const { return mesCerrado_; }
  long AnoMesCargado() const { return anoMes_; }
  bool Aceptar();
  void Copiar();
  void Eliminar();
  void Buscar();

 private:
  void LoadZonas();
  void SetupGrid();
  void LoadMes();
  void LoadParamZonas(bool copia, long anoMes);
  void FijaMes();
  bool ValidaGrid();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  bool mesCerrado_ = false;
  long anoMes_ = 0;
  QList<long> zonasBorrar_;
  GridMesDef gm_;
};

// The menu entry "Parámetros de Rebaja por Zona...".
int ShowFrmParamZonas(QWidget* parent);
